/*
 * Turns the player's upscaler, quality and denoising choices into console variable values, and
 * builds the options, facts, lock reasons and restart texts shown with those settings. The three
 * bindings here all finish an apply through the same function, which reads the applied values
 * again and works out the whole group of variables from them, so it does not matter which of the
 * settings changed. Applied values must therefore be stored before FinishApplying runs. The shared
 * input is the list of vendor profiles; a vendor is used only while its check reports Available.
 * Variables the choice does not need are mostly released, which lets the game's own configuration
 * apply again.
 */
#include "Bindings/NorvaSettingUpscalerBindings.h"

#include "Bindings/NorvaSettingDisplayBindings.h"
#include "Bindings/NorvaSettingGraphicsBindings.h"
#include "Bindings/NorvaSettingsBindingFacts.h"
#include "DisplayMetrics.h"
#include "GameWindowFacts.h"
#include "Misc/StringUtils.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Bindings/NorvaSettingsEngineServices.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Vendor/NorvaSettingsVendorDetection.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsUpscalerBindings"

namespace
{
// Ids the Upscaler keeps for itself, so no profile may use them. Default hands the variables back
// to the game, while Engine switches the vendors off. FName compares without case, so a saved
// "default" matches too.
const FName DefaultUpscaler("Default");
const FName EngineUpscaler("Engine");

bool IsAvailable(const FNorvaSettingsVendorStatus& Status)
{
	return Status.State == ENorvaSettingsVendorState::Available;
}

/** Sets a variable through the framework's layer unless the name or the value is empty. */
void SetIfNotEmpty(const FString& Name, const FString& Value)
{
	// An empty value in a profile means the variable is left as it is. An upscaler without an
	// OffValue, for example, is not written when another one is chosen.
	if (!Name.IsEmpty() && !Value.IsEmpty())
	{
		NorvaSettings::SetConsoleVariableIfChanged(Name, Value);
	}
}

/** The applied value of the first setting bound by that class, read as a toggle; false without one. */
bool ReadAppliedToggle(const FNorvaSettingContext& Context, const UClass* BindingClass, bool& bOutOn)
{
	FString Value;
	// When no setting uses the binding, bOutOn is not written at all, so the caller has to
	// initialise it to false.
	return Context.GetAppliedSettingValueByBinding(BindingClass, Value) && NorvaSettings::ParseBoolText(Value, bOutOn);
}

/**
 * Whether a denoiser that needs ray tracing can work: with a ray-tracing
 * setting, it must read as on and ray tracing must be on; without one, ray
 * tracing must be possible. HasValue reads that setting's value.
 */
template <class THasValue>
bool IsRayTracingReadyForDenoiser(THasValue&& HasValue)
{
	FString Value;
	// Callers pass their own reader because they ask at different moments: applying reads the
	// applied ray-tracing value, the lock reason reads the current one.
	if (HasValue(Value))
	{
		bool bOn = false;
		// A text that cannot be read as a toggle counts as off. A value of on is not enough by
		// itself either; the engine's state must agree.
		return NorvaSettings::ParseBoolText(Value, bOn) && bOn && NorvaSettings::IsHardwareRayTracingOn();
	}
	return NorvaSettings::CanUseHardwareRayTracing();
}

using NorvaSettings::Private::AddFact;

FText AsPlainNumber(int32 Number)
{
	// Without digit grouping a width shows as 1920 and not as 1,920.
	return FText::AsNumber(Number, &FNumberFormattingOptions::DefaultNoGrouping());
}

void AddInfo(TArray<FNorvaSettingsCoreSetupProblem>& Problems, const FText& Message, const FText& Fix, const UNorvaSetting* Setting)
{
	NorvaSettingsCore::AddSetupProblem(Problems, FNorvaSettingsCoreSetupProblem(EMessageSeverity::Info, Message, Fix, Setting));
}

/** The support classes a profile's checks name, in check order, each text once. */
TArray<FString> CollectSupportClasses(const FNorvaSettingsVendorProfile& Profile)
{
	// The pointers lead into Profile and are used only inside this function. The checks of the
	// frame generation modes follow the four fixed ones.
	TArray<const FNorvaSettingsVendorCheck*> Checks = {
		&Profile.Upscaler.Check, &Profile.Denoiser.Check, &Profile.FrameGeneration.Check, &Profile.Latency.Check};
	for (const FNorvaSettingsVendorFrameGenerationMode& Mode : Profile.FrameGeneration.Modes)
	{
		Checks.Add(&Mode.Check);
	}
	TArray<FString> Classes;
	for (const FNorvaSettingsVendorCheck* Check : Checks)
	{
		if (!Check->SupportClass.IsEmpty())
		{
			// FString compares without case here, so two spellings of one class that differ only
			// in case are kept once, as first written.
			Classes.AddUnique(Check->SupportClass);
		}
	}
	return Classes;
}
} // namespace

// ---------------------------------------------------------------------------
// The upscaler application

namespace NorvaSettings
{
// Recomputes everything from the applied values on each call and keeps nothing between calls.
// Profiles must not change while it runs, because the chosen profile and quality are held as
// pointers and the loops recognise the chosen profile by its address.
void ApplyUpscalerSettings(const FNorvaSettingContext& Context, const TArray<FNorvaSettingsVendorProfile>& Profiles)
{
	// 1. The chosen upscaler and profile.
	FString UpscalerValue;
	// A game without an Upscaler setting behaves as if the player had picked Default.
	if (!Context.GetAppliedSettingValueByBinding(UNorvaSettingUpscalerBinding::StaticClass(), UpscalerValue))
	{
		UpscalerValue = DefaultUpscaler.ToString();
	}
	const FName Chosen(UpscalerValue.TrimStartAndEnd());
	const FNorvaSettingsVendorProfile* ChosenProfile = FindVendorProfile(Profiles, Chosen);
	// A choice saved on another computer, or before a plugin was removed, may name a vendor that
	// cannot run. Only the local pointer is dropped; the stored setting value is not touched.
	if (ChosenProfile && !IsAvailable(CheckVendorUpscaler(*ChosenProfile)))
	{
		ChosenProfile = nullptr;
	}
	// A vendor that is not available here counts as "Default": the game's own configuration applies.
	const bool bGameDefault = !ChosenProfile && Chosen != EngineUpscaler;

	// 2. The chosen quality.
	const FNorvaSettingsVendorQuality* Quality = nullptr;
	// Quality stays null for Default and Engine. A null Quality also makes step 7 release the
	// screen percentage.
	if (ChosenProfile)
	{
		FString QualityValue;
		Context.GetAppliedSettingValueByBinding(UNorvaSettingUpscalerQualityBinding::StaticClass(), QualityValue);
		Quality = ChosenProfile->FindQuality(FName(QualityValue.TrimStartAndEnd()));
	}

	// 3. Every profile's extra variables: the chosen profile's values win, the others are released.
	struct FExtraVariable
	{
		// One variable named by one or more profiles. Value stays unset unless the chosen profile
		// names the variable, and unset means release.
		FString Name;
		TOptional<FString> Value;
	};
	// All names are gathered before anything is written because profiles may share a variable.
	// Handled one profile at a time, a later unchosen profile would release what the chosen one
	// had just set. With A chosen and both A and B naming the same variable, the list holds one
	// entry with A's value.
	TArray<FExtraVariable> Extras;
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		// Comparing addresses works only because FindVendorProfile hands back an element of this
		// same array.
		const bool bChosen = &Profile == ChosenProfile;
		for (const FNorvaSettingsVariableValue& Entry : Profile.Upscaler.Variables)
		{
			// Console variable names ignore case, so entries that differ only in case must merge
			// into one.
			FExtraVariable* Found =
				Extras.FindByPredicate([&Entry](const FExtraVariable& Extra) { return Extra.Name.Equals(Entry.Variable, ESearchCase::IgnoreCase); });
			if (!Found)
			{
				// The reference points into Extras and would dangle after another Add. It is used
				// only until the end of this pass.
				Found = &Extras.Add_GetRef({Entry.Variable, {}});
			}
			// If the chosen profile lists a variable twice, its first entry wins.
			if (bChosen && !Found->Value)
			{
				Found->Value = Entry.Value;
			}
		}
	}
	for (const FExtraVariable& Extra : Extras)
	{
		if (Extra.Value)
		{
			// An empty value from the chosen profile still counts as a value, so that variable is
			// neither written nor released.
			SetIfNotEmpty(Extra.Name, *Extra.Value);
		}
		else
		{
			ReleaseConsoleVariable(Extra.Name);
		}
	}

	// 4. Enable and quality variables.
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		const FNorvaSettingsVendorUpscaler& Upscaler = Profile.Upscaler;
		// Without its enable variable the upscaler cannot be switched from here, so its quality
		// variable is skipped as well.
		if (!HasConsoleVariable(Upscaler.EnableVariable))
		{
			continue;
		}
		if (&Profile == ChosenProfile)
		{
			SetIfNotEmpty(Upscaler.EnableVariable, Upscaler.OnValue);
			if (Quality && HasConsoleVariable(Upscaler.QualityVariable))
			{
				SetIfNotEmpty(Upscaler.QualityVariable, Quality->Value);
			}
			continue;
		}
		// Default releases the switch, so an upscaler the game's configuration turned on may keep
		// running. In the other cases OffValue is written, which stops two upscalers from being on
		// together: with DLSS chosen FSR is switched off, and with Engine chosen both are.
		if (bGameDefault)
		{
			ReleaseConsoleVariable(Upscaler.EnableVariable);
		}
		else
		{
			SetIfNotEmpty(Upscaler.EnableVariable, Upscaler.OffValue);
		}
		// The quality of an upscaler that is not chosen is released in both cases, so no earlier
		// choice of the player stays behind in it.
		if (!Upscaler.QualityVariable.IsEmpty())
		{
			ReleaseConsoleVariable(Upscaler.QualityVariable);
		}
	}

	// 5. Denoisers: only the chosen profile's, and only when it can run.
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		const FNorvaSettingsVendorDenoiser& Denoiser = Profile.Denoiser;
		if (!HasConsoleVariable(Denoiser.Variable))
		{
			continue;
		}
		// Releasing also covers a chosen vendor whose upscaler runs here but whose denoiser does
		// not.
		if (&Profile != ChosenProfile || !IsAvailable(CheckVendorDenoiser(Profile)))
		{
			ReleaseConsoleVariable(Denoiser.Variable);
			continue;
		}
		// Stays false when the game has no denoising setting, which leads to OffValue below.
		bool bOn = false;
		ReadAppliedToggle(Context, UNorvaSettingUpscalerDenoisingBinding::StaticClass(), bOn);
		// Ray tracing is looked at only when the player wants the denoiser and the denoiser
		// depends on it. The applied ray-tracing value is used, since this changes the running
		// game.
		if (bOn && Denoiser.bNeedsRayTracing)
		{
			bOn = IsRayTracingReadyForDenoiser([&Context](FString& Value) {
				return Context.GetAppliedSettingValueByBinding(UNorvaSettingRayTracingBinding::StaticClass(), Value);
			});
		}
		// For the chosen profile, off is written as a value and not released, so the player's
		// toggle decides and not the game's configuration.
		SetIfNotEmpty(Denoiser.Variable, bOn ? Denoiser.OnValue : Denoiser.OffValue);
	}

	// 6. The temporal upscaler slot.
	if (bGameDefault)
	{
		ReleaseConsoleVariable(TEXT("r.TemporalAA.Upscaler"));
	}
	else
	{
		// With 1 the renderer lets a plugin take over temporal upscaling, with 0 it keeps its own.
		// Engine therefore gives 0, and so does a vendor that does not work through temporal
		// anti-aliasing.
		SetConsoleVariableIfChanged(TEXT("r.TemporalAA.Upscaler"), ChosenProfile && ChosenProfile->Upscaler.bNeedsTemporalAA ? TEXT("1") : TEXT("0"));
	}

	// 7. The render size, unless the vendor sets it itself.
	if (ChosenProfile && Quality && Quality->HasRenderSize() && !ChosenProfile->Upscaler.bSetsScreenPercentage)
	{
		SetConsoleVariableIfChanged(TEXT("r.ScreenPercentage"), FormatNumber(Quality->ScreenPercentage, 2));
	}
	else
	{
		ReleaseConsoleVariable(TEXT("r.ScreenPercentage"));
	}

	// 8. The anti-aliasing method.
	ApplyAntiAliasingForUpscaler(Context, ChosenProfile);
}

// Settles the anti-aliasing method in two ways. With an anti-aliasing setting the player's method
// is used unless the upscaler cannot work with it; without one the game's method is kept where
// possible. A null Profile means no vendor upscaler is active.
void ApplyAntiAliasingForUpscaler(const FNorvaSettingContext& Context, const FNorvaSettingsVendorProfile* Profile)
{
	const FString Variable = GetAntiAliasingVariableName();
	const bool bTemporal = Profile && Profile->Upscaler.bNeedsTemporalAA;
	FString Value;
	if (Context.GetAppliedSettingValueByBinding(UNorvaSettingAntiAliasingBinding::StaticClass(), Value))
	{
		const FName Method(Value.TrimStartAndEnd());
		int32 Number = 0;
		// The override touches only the variable. A player on FXAA gets 4 (TSR) while a temporal
		// upscaler runs, and the next apply without that upscaler writes FXAA's number again,
		// because the setting still says FXAA.
		if (bTemporal && Method != FName("TAA") && Method != FName("TSR"))
		{
			SetConsoleVariableIfChanged(Variable, TEXT("4"));
		}
		else if (ParseAntiAliasingMethod(Method, Number))
		{
			SetConsoleVariableIfChanged(Variable, FString::FromInt(Number));
		}
		else
		{
			// A text that names no known method leaves the choice to the game.
			ReleaseConsoleVariable(Variable);
		}
		return;
	}
	if (bTemporal)
	{
		// A temporal upscaler needs a temporal method; one the game chose (TAA or TSR) stays.
		const IConsoleVariable* Current = FindConsoleVariable(Variable);
		// A 2 or 4 counts as the game's choice only if the framework did not write it. A 2 from
		// the game's configuration stays, while a 2 the framework set earlier is replaced by 4.
		if (!Current || (Current->GetInt() != 2 && Current->GetInt() != 4) || IsConsoleVariableSetByFramework(Variable))
		{
			SetConsoleVariableIfChanged(Variable, TEXT("4"));
		}
		return;
	}
	// Nothing asks for a method any more, so a 4 forced for an earlier temporal upscaler is
	// dropped here.
	ReleaseConsoleVariable(Variable);
}

// Reads the live console variables and not the settings, because under Default it is the game's
// configuration that decides what runs.
FText GetUpscalerInUseText(const TArray<FNorvaSettingsVendorProfile>& Profiles)
{
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		const IConsoleVariable* Enable = FindConsoleVariable(Profile.Upscaler.EnableVariable);
		// The first match in profile order is reported. Availability is checked too, since an
		// enable variable can be on for an upscaler that cannot run here. Texts compare without
		// case, so "True" matches "true".
		if (Enable && IsAvailable(CheckVendorUpscaler(Profile)) && Enable->GetString().Equals(Profile.Upscaler.OnValue, ESearchCase::IgnoreCase))
		{
			return Profile.Name;
		}
	}
	// 2 is TAA and 4 is TSR, the engine's own temporal methods. With another method no upscaler is
	// reported.
	if (const IConsoleVariable* AntiAliasing = FindConsoleVariable(GetAntiAliasingVariableName());
		AntiAliasing && (AntiAliasing->GetInt() == 2 || AntiAliasing->GetInt() == 4))
	{
		return LOCTEXT("BuiltInInUse", "the built-in upscaler");
	}
	return LOCTEXT("NoneInUse", "none");
}

// The direction does not matter: if either side restarts to switch, both entering and leaving it
// need one. Default and Engine normally have no profile, so between them no restart is asked for.
bool IsUpscalerRestartNeeded(const TArray<FNorvaSettingsVendorProfile>& Profiles, const FString& A, const FString& B)
{
	if (A == B)
	{
		return false;
	}
	const auto RestartsToSwitch = [&Profiles](const FString& Id) {
		const FNorvaSettingsVendorProfile* Profile = FindVendorProfile(Profiles, FName(Id));
		return Profile && Profile->Upscaler.bRestartToSwitch;
	};
	return RestartsToSwitch(A) || RestartsToSwitch(B);
}

// Works out the output size the player would get, in this order: the covered display for windowed
// full screen, the Resolution setting, then the window's present size. It reads current setting
// values and not the applied ones.
FIntPoint GetRenderTargetResolution(const FNorvaSettingContext& Context)
{
	FString WindowMode;
	const bool bWindowedFullscreen = Context.GetSettingValueByBinding(UNorvaSettingWindowModeBinding::StaticClass(), WindowMode)
		&& WindowMode.TrimStartAndEnd().Equals(TEXT("WindowedFullscreen"), ESearchCase::IgnoreCase);
	FString Resolution;
	int32 Width = 0;
	int32 Height = 0;
	// Windowed full screen skips the Resolution setting because the window takes the display's
	// size. A resolution text that does not parse falls through to the window.
	if (!bWindowedFullscreen && Context.GetSettingValueByBinding(UNorvaSettingResolutionBinding::StaticClass(), Resolution)
		&& ParseResolution(Resolution, Width, Height))
	{
		return FIntPoint(Width, Height);
	}
	if (!FGameWindowFacts::HasWindow())
	{
		// Zero by zero means the size is unknown; the quality facts then show nothing.
		return FIntPoint(0, 0);
	}
	const FVector2D Position = FGameWindowFacts::GetPositionInScreen();
	const FVector2D Size = FGameWindowFacts::GetSizeInScreen();
	if (bWindowedFullscreen)
	{
		// Windowed full screen covers the display that holds the window's centre (the primary when none does).
		FDisplayMetrics Metrics;
		FDisplayMetrics::RebuildDisplayMetrics(Metrics);
		// A window at X 1800 that is 400 wide has its centre at 2000, so it belongs to a second
		// display that starts at 1920, although its left edge is on the first.
		const double CentreX = Position.X + Size.X / 2.0;
		const double CentreY = Position.Y + Size.Y / 2.0;
		for (const FMonitorInfo& Monitor : Metrics.MonitorInfo)
		{
			const FPlatformRect& Rect = Monitor.DisplayRect;
			// Right and bottom edges are excluded, so a centre exactly on the border of two
			// adjoining displays matches one of them and not both.
			if (CentreX >= Rect.Left && CentreX < Rect.Right && CentreY >= Rect.Top && CentreY < Rect.Bottom)
			{
				return FIntPoint(Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
			}
		}
		return FIntPoint(int32(Metrics.PrimaryDisplayWidth), int32(Metrics.PrimaryDisplayHeight));
	}
	// The window size may carry fractions; halves round away from zero, so 1279.5 becomes 1280.
	return FIntPoint(int32(FMath::RoundHalfFromZero(Size.X)), int32(FMath::RoundHalfFromZero(Size.Y)));
}
} // namespace NorvaSettings

// ---------------------------------------------------------------------------
// Upscaler

FText UNorvaSettingUpscalerBinding::GetTargetName() const
{
	return LOCTEXT("UpscalerTarget", "Upscaler");
}

TSubclassOf<UNorvaSetting> UNorvaSettingUpscalerBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

bool UNorvaSettingUpscalerBinding::ProvidesOptions() const
{
	return true;
}

// Checks the profiles stored on this binding one by one and collects every problem instead of
// stopping at the first. The last check looks at the profiles in use, which come from
// GetVendorProfiles.
void UNorvaSettingUpscalerBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	TArray<FName> SeenIds;
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		// Looked up before this Id is added, so of two profiles with the same Id the first passes
		// and the second is reported.
		const bool bRepeated = SeenIds.Contains(Profile.Id);
		if (Profile.Id.IsNone() || Profile.Id == DefaultUpscaler || Profile.Id == EngineUpscaler || bRepeated)
		{
			NorvaSettingsCore::AddSetupError(Problems,
				FText::Format(LOCTEXT("BadProfileId",
								  "{0}: the vendor profile '{1}' has no Id, repeats one, or uses Default or Engine, which the Upscaler keeps for itself."),
					SettingName, Profile.Name),
				LOCTEXT("BadProfileIdFix", "Give every profile its own short Id, such as DLSS or FSR. Players' saved choices use it."), Setting);
		}
		SeenIds.Add(Profile.Id);
		// Several features often name the same class, so a bad path is reported once per profile
		// and not once per check.
		for (const FString& SupportClass : CollectSupportClasses(Profile))
		{
			if (!NorvaSettings::IsObjectPathText(SupportClass))
			{
				NorvaSettingsCore::AddSetupError(Problems,
					FText::Format(LOCTEXT("BadSupportClass",
									  "{0}: the vendor profile '{1}' names the support class '{2}', which is not a full class path, so that feature counts as not installed."),
						SettingName, Profile.Name, FText::FromString(SupportClass)),
					LOCTEXT("BadSupportClassFix", "Write it as /Script/<Module>.<Class>, for example /Script/DLSSBlueprint.DLSSLibrary."), Setting);
			}
		}
		for (const FNorvaSettingsVendorQuality& Quality : Profile.Upscaler.Qualities)
		{
			if (!Quality.HasRenderSize())
			{
				NorvaSettingsCore::AddSetupError(Problems,
					FText::Format(LOCTEXT("NoRenderSize",
									  "{0}: the vendor profile '{1}' gives the quality '{2}' the Screen Percentage {3}, which is no size to render at, so "
									  "choosing it leaves the screen percentage as it is."),
						SettingName, Profile.Name, Quality.Label, FText::AsCultureInvariant(StringUtils::SanitizeFloat(Quality.ScreenPercentage, 0))),
					LOCTEXT("NoRenderSizeFix", "Give every quality a Screen Percentage above 0, such as 66.67 for a quality that renders at two thirds of the width."),
					Setting);
			}
		}
	}
	// Asks for an installed upscaler, whereas IsSupported asks for an available one.
	if (!NorvaSettings::FindInstalledUpscalerProfile(NorvaSettings::GetVendorProfiles(this)))
	{
		AddInfo(Problems, FText::Format(LOCTEXT("NoUpscaler", "{0} finds no upscaler plugin, so it stays hidden."), SettingName),
			LOCTEXT("NoUpscalerFix",
				"Enable an upscaler plugin (NVIDIA DLSS, AMD FSR, Intel XeSS or NVIDIA Image Scaling) to offer it; nothing else is needed."),
			Setting);
	}
}

bool UNorvaSettingUpscalerBinding::IsSupported(const FNorvaSettingContext&)
{
	const TArray<FNorvaSettingsVendorProfile>& InUse = NorvaSettings::GetVendorProfiles(this);
	// Reported before the check below, so the problems come up even when they are the reason the
	// setting is hidden.
	NorvaSettings::ReportVendorSetupProblems(InUse, NorvaSettings::GetVendorProfileOwner(this));
	// Default and Built-in alone do not justify showing the setting; at least one vendor must be
	// available.
	return NorvaSettings::FindAvailableUpscalerProfile(InUse) != nullptr;
}

bool UNorvaSettingUpscalerBinding::GetOptions(const FNorvaSettingContext&, TArray<FNorvaSettingOption>& OutOptions)
{
	FNorvaSettingOption Option;
	Option.Id = DefaultUpscaler;
	Option.DisplayName = LOCTEXT("UpscalerDefault", "Default");
	OutOptions.Add(Option);
	// The same Option object is refilled for each entry, which works because Add stores a copy.
	Option.Id = EngineUpscaler;
	Option.DisplayName = LOCTEXT("UpscalerBuiltIn", "Built-in");
	OutOptions.Add(Option);
	for (const FNorvaSettingsVendorProfile& Profile : NorvaSettings::GetVendorProfiles(this))
	{
		// A vendor that cannot run here is left out of the list. If a saved value still names it,
		// applying treats that value as Default.
		if (IsAvailable(NorvaSettings::CheckVendorUpscaler(Profile)))
		{
			Option.Id = Profile.Id;
			Option.DisplayName = Profile.Name;
			OutOptions.Add(Option);
		}
	}
	return true;
}

void UNorvaSettingUpscalerBinding::FinishApplying(const FNorvaSettingContext& Context)
{
	NorvaSettings::ApplyUpscalerSettings(Context, NorvaSettings::GetVendorProfiles(this));
	const UNorvaSetting* Setting = GetOwningSetting();
	FString Applied;
	if (Setting && Context.GetAppliedSettingValue(Setting->Tag, Applied))
	{
		// Runs after every apply, and the restart checks compare against what the session began
		// with. They rely on the first recorded value being kept when later ones are passed in.
		Context.RecordSessionStartValue(Setting, Applied);
	}
}

void UNorvaSettingUpscalerBinding::GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	const TArray<FNorvaSettingsVendorProfile>& InUse = NorvaSettings::GetVendorProfiles(this);
	// Default does not tell the player what is running, so the upscaler found in the live
	// variables is named.
	if (FName(Value.TrimStartAndEnd()) == DefaultUpscaler)
	{
		AddFact(InOutFacts, ENorvaSettingFactStyle::Info, FText::Format(LOCTEXT("InUse", "In use: {0}."), NorvaSettings::GetUpscalerInUseText(InUse)));
	}
	const UNorvaSetting* Setting = GetOwningSetting();
	FString Running;
	FString FirstApplied;
	// The note needs a value that differs both from the running one and from the session's first.
	// If the session began with a vendor that restarts to switch, picking another shows the note,
	// and picking the first again removes it.
	if (Setting && Context.GetRunningSettingValue(Setting->Tag, Running) && Running != Value && Context.GetSessionStartValue(Setting, FirstApplied)
		&& NorvaSettings::IsUpscalerRestartNeeded(InUse, FirstApplied, Value))
	{
		AddFact(InOutFacts, ENorvaSettingFactStyle::Restart, LOCTEXT("UpscalerRestart", "Takes effect after a restart."));
	}
	for (const FNorvaSettingsVendorProfile& Profile : InUse)
	{
		// Explains why a vendor is absent from the options. Other states stay silent, so plugins
		// the game does not have are not mentioned.
		if (NorvaSettings::CheckVendorUpscaler(Profile).State != ENorvaSettingsVendorState::RequirementNotMet)
		{
			continue;
		}
		AddFact(InOutFacts, ENorvaSettingFactStyle::Plain,
			Profile.Requirement.IsEmpty() ? FText::Format(LOCTEXT("DoesNotRun", "{0} does not run on this computer."), Profile.Name)
										  : FText::Format(LOCTEXT("Needs", "{0} needs {1}."), Profile.Name, Profile.Requirement));
	}
}

FText UNorvaSettingUpscalerBinding::GetRestartText(const FNorvaSettingContext& Context, const FString& Value)
{
	FText Shown = FText::FromString(Value);
	if (const UNorvaSetting* Setting = GetOwningSetting())
	{
		// The options are built only to turn the stored Id into its display name. Without an
		// owning setting the raw value is shown.
		TArray<FNorvaSettingOption> Options;
		GetOptions(Context, Options);
		Shown = Setting->GetValueDisplayText(Value, Options);
	}
	return FText::Format(LOCTEXT("RestartToUse", "Restart the game to use {0}."), Shown);
}

bool UNorvaSettingUpscalerBinding::IsRestartNeeded(const FNorvaSettingContext& Context)
{
	const UNorvaSetting* Setting = GetOwningSetting();
	FString Applied;
	FString FirstApplied;
	// Compares with the session's first value and not the previous one, so going from A to B and
	// back to A needs no restart. A value that cannot be read counts as no restart.
	if (!Setting || !Context.GetAppliedSettingValue(Setting->Tag, Applied) || !Context.GetSessionStartValue(Setting, FirstApplied)
		|| Applied == FirstApplied)
	{
		return false;
	}
	return NorvaSettings::IsUpscalerRestartNeeded(NorvaSettings::GetVendorProfiles(this), FirstApplied, Applied);
}

// ---------------------------------------------------------------------------
// Upscaling quality

FText UNorvaSettingUpscalerQualityBinding::GetTargetName() const
{
	return LOCTEXT("QualityTarget", "Upscaling Quality");
}

TSubclassOf<UNorvaSetting> UNorvaSettingUpscalerQualityBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

bool UNorvaSettingUpscalerQualityBinding::ProvidesOptions() const
{
	return true;
}

void UNorvaSettingUpscalerQualityBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	if (!NorvaSettings::FindInstalledUpscalerProfile(NorvaSettings::GetVendorProfiles(this)))
	{
		AddInfo(Problems, FText::Format(LOCTEXT("NoUpscalerForQuality", "{0} finds no upscaler plugin, so it stays hidden."), SettingName),
			LOCTEXT("NoUpscalerForQualityFix", "Enable an upscaler plugin to offer its quality modes; they show while it is the Upscaler."), Setting);
	}
}

bool UNorvaSettingUpscalerQualityBinding::IsSupported(const FNorvaSettingContext& Context)
{
	const FNorvaSettingsVendorProfile* Active = NorvaSettings::FindActiveUpscalerProfile(this, Context);
	// An upscaler without quality modes leaves nothing to choose, so the setting hides for it too.
	return Active && !Active->Upscaler.Qualities.IsEmpty();
}

bool UNorvaSettingUpscalerQualityBinding::GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions)
{
	const FNorvaSettingsVendorProfile* Active = NorvaSettings::FindActiveUpscalerProfile(this, Context);
	if (!Active)
	{
		return false;
	}
	for (const FNorvaSettingsVendorQuality& Quality : Active->Upscaler.Qualities)
	{
		FNorvaSettingOption Option;
		Option.Id = Quality.Id;
		Option.DisplayName = Quality.Label;
		OutOptions.Add(Option);
	}
	// False for an empty list, which matches the condition in IsSupported.
	return !Active->Upscaler.Qualities.IsEmpty();
}

void UNorvaSettingUpscalerQualityBinding::FinishApplying(const FNorvaSettingContext& Context)
{
	// Quality cannot be applied alone: which variable it goes to, and whether the screen
	// percentage is set, depend on the chosen upscaler.
	NorvaSettings::ApplyUpscalerSettings(Context, NorvaSettings::GetVendorProfiles(this));
}

void UNorvaSettingUpscalerQualityBinding::GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	const FNorvaSettingsVendorProfile* Active = NorvaSettings::FindActiveUpscalerProfile(this, Context);
	const FNorvaSettingsVendorQuality* Quality = Active ? Active->FindQuality(FName(Value.TrimStartAndEnd())) : nullptr;
	if (!Quality || !Quality->HasRenderSize())
	{
		return;
	}
	const FIntPoint Output = NorvaSettings::GetRenderTargetResolution(Context);
	if (Output.X < 1 || Output.Y < 1)
	{
		return;
	}
	// From 100 percent up there is nothing to upscale, so only the output size is named.
	if (Quality->ScreenPercentage >= 100.0f)
	{
		AddFact(InOutFacts, ENorvaSettingFactStyle::Plain,
			FText::Format(LOCTEXT("NativeFact", "Renders at {0} x {1} and only smooths edges."), AsPlainNumber(Output.X), AsPlainNumber(Output.Y)));
		return;
	}
	// The nearest whole pixel, halves up.
	const auto Scaled = [Quality](int32 Size) { return FMath::RoundToInt(double(Size) * double(Quality->ScreenPercentage) / 100.0); };
	// At 66.67 percent and an output of 2560 x 1440, the width is 1706.75 and rounds to 1707, and
	// the height is 960.05 and rounds to 960. The text then reads "Renders at 1707 x 960 and
	// upscales to 2560 x 1440."
	AddFact(InOutFacts, ENorvaSettingFactStyle::Plain,
		FText::Format(LOCTEXT("RenderFact", "Renders at {0} x {1} and upscales to {2} x {3}."), AsPlainNumber(Scaled(Output.X)),
			AsPlainNumber(Scaled(Output.Y)), AsPlainNumber(Output.X), AsPlainNumber(Output.Y)));
}

// ---------------------------------------------------------------------------
// Upscaler denoising

FText UNorvaSettingUpscalerDenoisingBinding::GetTargetName() const
{
	return LOCTEXT("DenoisingTarget", "Upscaler Denoising");
}

TSubclassOf<UNorvaSetting> UNorvaSettingUpscalerDenoisingBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingToggle::StaticClass();
}

void UNorvaSettingUpscalerDenoisingBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	if (!NorvaSettings::FindInstalledDenoiserProfile(NorvaSettings::GetVendorProfiles(this)))
	{
		AddInfo(Problems, FText::Format(LOCTEXT("NoDenoiser", "{0} finds no upscaler plugin with a denoiser, so it stays hidden."), SettingName),
			LOCTEXT("NoDenoiserFix", "Enable a plugin whose upscaler denoises ray-traced lighting (NVIDIA DLSS Ray Reconstruction) to offer it."),
			Setting);
	}
}

bool UNorvaSettingUpscalerDenoisingBinding::IsSupported(const FNorvaSettingContext& Context)
{
	const FNorvaSettingsVendorProfile* Active = NorvaSettings::FindActiveUpscalerProfile(this, Context);
	// Ray tracing is not asked about here. Missing ray tracing locks the setting with a reason,
	// through GetLockReason, instead of hiding it.
	return Active && IsAvailable(NorvaSettings::CheckVendorDenoiser(*Active));
}

void UNorvaSettingUpscalerDenoisingBinding::FinishApplying(const FNorvaSettingContext& Context)
{
	NorvaSettings::ApplyUpscalerSettings(Context, NorvaSettings::GetVendorProfiles(this));
}

void UNorvaSettingUpscalerDenoisingBinding::GetFacts(const FNorvaSettingContext& Context, const FString&, TArray<FNorvaSettingFact>& InOutFacts)
{
	const FNorvaSettingsVendorProfile* Active = NorvaSettings::FindActiveUpscalerProfile(this, Context);
	if (Active && !Active->Denoiser.Name.IsEmpty())
	{
		AddFact(InOutFacts, ENorvaSettingFactStyle::Plain, FText::Format(LOCTEXT("UsesDenoiser", "Uses {0}."), Active->Denoiser.Name));
	}
}

// True means locked, with OutReason filled; on false OutReason is left alone. It uses the same
// readiness rule as applying, but on the current ray-tracing value, so the lock follows what the
// menu holds.
bool UNorvaSettingUpscalerDenoisingBinding::GetLockReason(const FNorvaSettingContext& Context, FText& OutReason)
{
	const FNorvaSettingsVendorProfile* Active = NorvaSettings::FindActiveUpscalerProfile(this, Context);
	if (!Active || !Active->Denoiser.bNeedsRayTracing)
	{
		return false;
	}
	if (IsRayTracingReadyForDenoiser(
			[&Context](FString& Value) { return Context.GetSettingValueByBinding(UNorvaSettingRayTracingBinding::StaticClass(), Value); }))
	{
		return false;
	}
	OutReason = LOCTEXT("NeedsRayTracing", "Needs Hardware Ray Tracing.");
	return true;
}

#undef LOCTEXT_NAMESPACE
