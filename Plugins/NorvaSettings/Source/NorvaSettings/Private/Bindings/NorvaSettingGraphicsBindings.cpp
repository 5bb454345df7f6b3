/*
 * Ties graphics settings to the engine: the anti-aliasing method, console variables, anisotropic
 * filtering, post-process toggles, show flags and hardware ray tracing. A binding's ApplyValue
 * turns the setting's text into a console variable write or a show-flag override, and GetFacts
 * adds the notes a player reads beside the value. Show-flag overrides share one process-wide list;
 * an override set before the game view has its viewport waits for the viewport-created delegate
 * and is applied there. Ray tracing takes one of two routes: ApplyValue switches it live where the
 * engine allows that, otherwise ValueSaved writes the choice to the engine configuration for the
 * next start.
 */
#include "Bindings/NorvaSettingGraphicsBindings.h"

#include "Bindings/NorvaSettingUpscalerBindings.h"
#include "Bindings/NorvaSettingsBindingFacts.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/StringUtils.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Display/NorvaSettingsDisplay.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "RHI.h"
#include "RenderUtils.h"
#include "Scalability.h"
#include "ShowFlags.h"
#include "Vendor/NorvaSettingsVendorDetection.h"

namespace
{
using NorvaSettings::Private::AddFact;

void AddOption(TArray<FNorvaSettingOption>& Options, const char* Id, const FText& Label)
{
	FNorvaSettingOption Option;
	Option.Id = FName(Id);
	Option.DisplayName = Label;
	Options.Add(Option);
}

bool ReadToggle(const FString& Value, bool& bOutOn)
{
	return NorvaSettings::ParseBoolText(Value, bOutOn);
}

// Serves both as the console variable that ApplyValue switches live and as the SystemSettings key
// that ValueSaved writes, so the two routes stay on the same name.
const TCHAR* const RayTracingEnableName = TEXT("r.RayTracing.Enable");

// ---------------------------------------------------------------------------
// Show-flag overrides

/** One flag the framework holds off for one game instance. */
struct FShowFlagOverride
{
	// Weak, so a record never keeps a game instance alive; DropRecordsOfGoneOwners clears out the
	// records whose owner has gone.
	TWeakObjectPtr<UGameInstance> Owner;
	uint32 FlagIndex = 0;
	/** The view the flag was last turned off in, and its state there before. */
	TWeakObjectPtr<UGameViewportClient> Client;
	// Holds a real state only once Client is set. Until ApplyOverride has run for a view there is
	// nothing to restore.
	bool bPreviousState = true;
};

struct FShowFlagOverrides
{
	// Holds at most one record per owner and flag, because SetShowFlagOverride looks for an
	// existing one before it adds.
	TArray<FShowFlagOverride> Records;
	// Valid exactly while OnViewportCreated is registered, so it also answers whether an override
	// is waiting. Removing the handler and resetting the handle must go together, or a later
	// override would believe that it is already registered.
	FDelegateHandle ViewportCreatedHandle;
};

FShowFlagOverrides& ShowFlagOverrides()
{
	static FShowFlagOverrides State;
	return State;
}

/** The owner's game view once it has its viewport; before that, flags wait for the viewport's creation. */
UGameViewportClient* FindReadyClient(const UGameInstance* Owner)
{
	UGameViewportClient* Client = Owner ? Owner->GetGameViewportClient() : nullptr;
	return Client && Client->Viewport ? Client : nullptr;
}

// The result points into the Records array, so it must not be kept across anything that adds or
// removes records.
FShowFlagOverride* FindOverride(const UGameInstance* Owner, uint32 FlagIndex)
{
	for (FShowFlagOverride& Record : ShowFlagOverrides().Records)
	{
		if (Record.Owner.Get() == Owner && Record.FlagIndex == FlagIndex)
		{
			return &Record;
		}
	}
	return nullptr;
}

// Turns the flag off in the given view and, the first time it meets that view, remembers the state
// to give back. It may be called repeatedly for the same record, as OnViewportCreated does
// whenever some view gets its viewport.
void ApplyOverride(FShowFlagOverride& Record, UGameViewportClient& Client)
{
	// The old state is read only when the view is new to this record. A flag that was on gives
	// bPreviousState true and is then turned off; reading it again on a second call would store
	// false, and releasing the override would leave the flag off.
	if (Record.Client.Get() != &Client)
	{
		Record.Client = &Client;
		Record.bPreviousState = Client.EngineShowFlags.GetSingleFlag(Record.FlagIndex);
	}
	Client.EngineShowFlags.SetSingleFlag(Record.FlagIndex, false);
}

void DropRecordsOfGoneOwners()
{
	TArray<FShowFlagOverride>& Records = ShowFlagOverrides().Records;
	Records.RemoveAll([](const FShowFlagOverride& Record) { return !Record.Owner.IsValid(); });
}

void OnViewportCreated()
{
	// Each owner whose view is ready now gets its flags; the handler stays
	// while another owner's view is still missing.
	FShowFlagOverrides& State = ShowFlagOverrides();
	// Must run before the loop: a record whose owner is gone never finds a view, so it would keep
	// bWaiting true and the handler registered for good.
	DropRecordsOfGoneOwners();
	bool bWaiting = false;
	for (FShowFlagOverride& Record : State.Records)
	{
		// A record already applied to this view passes through here again without harm, since
		// ApplyOverride keeps its remembered state.
		if (UGameViewportClient* Client = FindReadyClient(Record.Owner.Get()))
		{
			ApplyOverride(Record, *Client);
		}
		else
		{
			bWaiting = true;
		}
	}
	if (!bWaiting)
	{
		// Reached when no record is left or every owner has a ready view. The next override that
		// finds no view registers the handler again.
		UGameViewportClient::OnViewportCreated().Remove(State.ViewportCreatedHandle);
		State.ViewportCreatedHandle.Reset();
	}
}
} // namespace

namespace NorvaSettings
{
// ---------------------------------------------------------------------------
// Ray tracing

bool IsHardwareRayTracingOn()
{
	// Without support in the RHI the answer is no, whatever the console variables say.
	if (!GRHISupportsRayTracing)
	{
		return false;
	}
	if (IsRayTracingAllowed())
	{
		return true;
	}
	// Reached when the engine does not report ray tracing as allowed. The variables then decide:
	// r.RayTracing must be non-zero, on-demand enabling absent or 0, and ray tracing shaders
	// supported. With r.RayTracing at 1, for example, an on-demand value of 0 can still give true,
	// while 1 gives false.
	const IConsoleVariable* RayTracing = FindConsoleVariable(TEXT("r.RayTracing"));
	const IConsoleVariable* OnDemand = FindConsoleVariable(TEXT("r.RayTracing.EnableOnDemand"));
	return RayTracing && RayTracing->GetInt() != 0 && (!OnDemand || OnDemand->GetInt() == 0) && GRHISupportsRayTracingShaders;
}

// Only the engine's dynamic mode lets ray tracing change while the game runs. The ray tracing
// binding uses this to choose between switching at once and asking for a restart.
bool IsHardwareRayTracingSwitchable()
{
	return GRHISupportsRayTracing && GetRayTracingMode() == ERayTracingMode::Dynamic;
}

bool CanUseHardwareRayTracing()
{
	return IsHardwareRayTracingOn() || IsHardwareRayTracingSwitchable();
}

// ---------------------------------------------------------------------------
// Required variables

void AddRequiredVariableFact(const TArray<FNorvaSettingsVariableMinimum>& Variables, TArray<FNorvaSettingFact>& InOutFacts)
{
	// Stops at the first variable below its minimum, so the player gets at most one reason and the
	// order of the list decides which.
	for (const FNorvaSettingsVariableMinimum& Entry : Variables)
	{
		const IConsoleVariable* Variable = FindConsoleVariable(Entry.Variable);
		// Three cases give no reason to report: the variable does not exist, it already meets its
		// minimum, or the framework set it itself, in which case neither the quality level nor the
		// game is to blame.
		if (!Variable || Variable->GetInt() >= Entry.Minimum || IsConsoleVariableSetByFramework(Entry.Variable))
		{
			continue;
		}
		// The set-by bits name the layer that wrote the current value. With a minimum of 1, a
		// variable at 0 written by Scalability gets the quality text, and the same 0 from another
		// layer gets the game text.
		const bool bByQuality = (Variable->GetFlags() & ECVF_SetByMask) == ECVF_SetByScalability;
		AddFact(InOutFacts, ENorvaSettingFactStyle::Plain,
			bByQuality ? NSLOCTEXT("NorvaSettingsEffectBindings", "OffByQuality", "The current Post Processing quality turns this off.")
					   : NSLOCTEXT("NorvaSettingsEffectBindings", "OffByGame", "The game turns this off."));
		return;
	}
}

// ---------------------------------------------------------------------------
// Show flags

void SetShowFlagOverride(UGameInstance* Owner, uint32 FlagIndex, bool bOff)
{
	// Turning a flag off creates or reuses the record and applies it now or when the viewport
	// appears. Releasing it removes the record and restores what the view had before, so the flag
	// is not simply forced on.
	FShowFlagOverrides& State = ShowFlagOverrides();
	// Game instances that went away leave nothing to give back.
	DropRecordsOfGoneOwners();
	if (!bOff)
	{
		const int32 Found = State.Records.IndexOfByPredicate(
			[&](const FShowFlagOverride& Record) { return Record.Owner.Get() == Owner && Record.FlagIndex == FlagIndex; });
		// Releasing a flag that was never held is normal, for example when a toggle is applied as
		// on for the first time, and leaves the view as it is.
		if (Found == INDEX_NONE)
		{
			return;
		}
		// Copied, not referenced, because RemoveAt shifts the array while the index and the old
		// state are still needed below.
		const FShowFlagOverride Record = State.Records[Found];
		State.Records.RemoveAt(Found);
		// No view here means the override was still waiting, or the view it was applied to is
		// gone; either way no state has to be restored.
		if (UGameViewportClient* Client = Record.Client.Get())
		{
			Client->EngineShowFlags.SetSingleFlag(Record.FlagIndex, Record.bPreviousState);
		}
		return;
	}
	// Reusing the record keeps its remembered state; a second record for the same flag would take
	// the framework's own off state as the one to restore.
	FShowFlagOverride* Record = FindOverride(Owner, FlagIndex);
	if (!Record)
	{
		FShowFlagOverride Added;
		Added.Owner = Owner;
		Added.FlagIndex = FlagIndex;
		// The pointer stays good for the rest of the function, as nothing below adds or removes
		// records.
		Record = &State.Records.Add_GetRef(Added);
	}
	if (UGameViewportClient* Client = FindReadyClient(Owner))
	{
		ApplyOverride(*Record, *Client);
	}
	else if (!State.ViewportCreatedHandle.IsValid())
	{
		// One handler serves the waiting records of all owners, hence the check on the handle
		// before registering.
		State.ViewportCreatedHandle = UGameViewportClient::OnViewportCreated().AddStatic(&OnViewportCreated);
	}
}

// True from the moment the override is requested, even while it still waits for a viewport.
bool HasShowFlagOverride(const UGameInstance* Owner, uint32 FlagIndex)
{
	return FindOverride(Owner, FlagIndex) != nullptr;
}

// Tells whether the viewport handler is registered. It stays true after a waiting override is
// released, until the next viewport creation or the shutdown removes the handler.
bool IsShowFlagOverrideWaiting() { return ShowFlagOverrides().ViewportCreatedHandle.IsValid(); }

// Unregisters the handler and forgets the records without restoring any flag; an override that
// should give its state back has to be released through SetShowFlagOverride first.
void ShutdownShowFlagOverrides()
{
	FShowFlagOverrides& State = ShowFlagOverrides();
	if (State.ViewportCreatedHandle.IsValid())
	{
		UGameViewportClient::OnViewportCreated().Remove(State.ViewportCreatedHandle);
		State.ViewportCreatedHandle.Reset();
	}
	State.Records.Empty();
}
} // namespace NorvaSettings

// ---------------------------------------------------------------------------
// Anti-aliasing

#define LOCTEXT_NAMESPACE "NorvaSettingsGraphicsBindings"

FText UNorvaSettingAntiAliasingBinding::GetTargetName() const
{
	return LOCTEXT("AntiAliasingTarget", "Anti-Aliasing Method");
}

TSubclassOf<UNorvaSetting> UNorvaSettingAntiAliasingBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

bool UNorvaSettingAntiAliasingBinding::ProvidesOptions() const
{
	return true;
}

// Methods the platform cannot run are left out of the list, not shown as locked, so the result
// depends on the running shader platform and feature level.
bool UNorvaSettingAntiAliasingBinding::GetOptions(const FNorvaSettingContext&, TArray<FNorvaSettingOption>& OutOptions)
{
	const EShaderPlatform Platform = GMaxRHIShaderPlatform;
	AddOption(OutOptions, "Default", LOCTEXT("MethodDefault", "Default"));
	AddOption(OutOptions, "Off", LOCTEXT("MethodOff", "Off"));
	AddOption(OutOptions, "FXAA", LOCTEXT("MethodFXAA", "FXAA"));
	AddOption(OutOptions, "TAA", LOCTEXT("MethodTAA", "TAA"));
	if (SupportsGen5TemporalAA(Platform))
	{
		AddOption(OutOptions, "TSR", LOCTEXT("MethodTSR", "TSR"));
	}
	AddOption(OutOptions, "SMAA", LOCTEXT("MethodSMAA", "SMAA"));
	// The deferred renderer cannot multisample; on desktop it takes the forward one.
	const bool bMobile = GMaxRHIFeatureLevel == ERHIFeatureLevel::ES3_1;
	if (RHISupportsMSAA(Platform) && (bMobile || IsForwardShadingEnabled(Platform)))
	{
		AddOption(OutOptions, "MSAA", LOCTEXT("MethodMSAA", "MSAA"));
	}
	return true;
}

// Locks the choice only while the active upscaler needs temporal anti-aliasing. Without an active
// profile, or with one that has no such need, the player can pick freely.
bool UNorvaSettingAntiAliasingBinding::GetLockReason(const FNorvaSettingContext& Context, FText& OutReason)
{
	const FNorvaSettingsVendorProfile* Active = NorvaSettings::FindActiveUpscalerProfile(this, Context);
	if (!Active || !Active->Upscaler.bNeedsTemporalAA)
	{
		return false;
	}
	OutReason = FText::Format(LOCTEXT("UpscalerSmoothsEdges", "{0} smooths edges while it is the Upscaler."), Active->Name);
	return true;
}

// Hands over to the upscalers after the method was applied, since an active one can have its own
// needs for anti-aliasing, as GetLockReason shows.
void UNorvaSettingAntiAliasingBinding::FinishApplying(const FNorvaSettingContext& Context)
{
	NorvaSettings::ApplyUpscalerSettings(Context, NorvaSettings::GetVendorProfiles(this));
}

// ---------------------------------------------------------------------------
// Console variable

FText UNorvaSettingConsoleVariableBinding::GetTargetName() const
{
	return FText::Format(LOCTEXT("ConsoleVariableTarget", "Console Variable ({0})"), FText::FromString(VariableName));
}

void UNorvaSettingConsoleVariableBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	// An empty name can never work and is an error. An unknown name is only a warning, because the
	// variable may belong to a plugin that is not enabled here; IsSupported then returns false.
	if (VariableName.IsEmpty())
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(LOCTEXT("NoVariable", "{0} uses a Console Variable binding without a variable name."), SettingName),
			LOCTEXT("NoVariableFix", "Fill in Variable Name, for example r.ScreenPercentage."), Setting);
	}
	else if (!NorvaSettings::HasConsoleVariable(VariableName))
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(LOCTEXT("UnknownVariable", "{0}: the console variable {1} does not exist here, so the setting is hidden."), SettingName,
				FText::FromString(VariableName)),
			LOCTEXT("UnknownVariableFix", "Check the name. A plugin's variables exist only while the plugin is enabled."), Setting);
	}
}

void UNorvaSettingConsoleVariableBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	// This test has to come before the true/false conversion. With DefaultValue "true", the value
	// "True" withdraws the framework's setting and leaves the variable to the engine's other
	// layers; converted first, it would pin the variable to 1.
	if (!DefaultValue.IsEmpty() && Value.Equals(DefaultValue, ESearchCase::IgnoreCase))
	{
		NorvaSettings::UnsetConsoleVariable(VariableName);
		return;
	}
	// Toggle text becomes a number, "false" giving "0" for instance. Other text, such as a
	// slider's number or a choice's id, is passed on unchanged.
	if (Value.Equals(TEXT("true"), ESearchCase::IgnoreCase) || Value.Equals(TEXT("false"), ESearchCase::IgnoreCase))
	{
		NorvaSettings::SetConsoleVariable(VariableName, Value.Equals(TEXT("true"), ESearchCase::IgnoreCase) ? TEXT("1") : TEXT("0"));
		return;
	}
	NorvaSettings::SetConsoleVariable(VariableName, Value);
}

bool UNorvaSettingConsoleVariableBinding::IsSupported(const FNorvaSettingContext&)
{
	return NorvaSettings::HasConsoleVariable(VariableName);
}

#undef LOCTEXT_NAMESPACE

// ---------------------------------------------------------------------------
// Anisotropy

#define LOCTEXT_NAMESPACE "NorvaSettingsRenderingBindings"

UNorvaSettingAnisotropyBinding::UNorvaSettingAnisotropyBinding()
{
	VariableName = TEXT("r.MaxAnisotropy");
}

FText UNorvaSettingAnisotropyBinding::GetTargetName() const
{
	return LOCTEXT("AnisotropyTarget", "Anisotropic Filtering");
}

TSubclassOf<UNorvaSetting> UNorvaSettingAnisotropyBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

void UNorvaSettingAnisotropyBinding::GetFacts(const FNorvaSettingContext&, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	const UNorvaSetting* Setting = GetOwningSetting();
	// Only the default value leaves the anisotropy to the texture quality, so only then is the
	// level in use worth naming.
	if (Setting && !DefaultValue.IsEmpty() && Value.Equals(DefaultValue, ESearchCase::IgnoreCase) && GConfig)
	{
		// The texture group's section for its current level, as the engine applies it ("@Cine" for the top level).
		constexpr int32 TextureGroup = 6;
		const int32 Level = Scalability::GetQualityLevels().TextureQuality;
		// At least 1, so a level count of 0 still gives a usable top level. With 5 levels, level 4
		// reads "TextureQuality@Cine" and level 3 reads "TextureQuality@3".
		const int32 NumLevels = FMath::Max(NorvaSettings::GetScalabilityLevelCount(TextureGroup), 1);
		const FString Section = FString("TextureQuality@") + (Level >= NumLevels - 1 ? FString("Cine") : FString::FromInt(Level));
		int32 Anisotropy = 0;
		// A section without the key, or with a value of 0 or less, adds no note, as there is no
		// sample count to show.
		if (GConfig->GetInt(Section, "r.MaxAnisotropy", Anisotropy, GScalabilityIni) && Anisotropy > 0)
		{
			AddFact(InOutFacts, ENorvaSettingFactStyle::Plain,
				FText::Format(LOCTEXT("TexturesSetIt", "Textures sets it to {0} now."),
					Setting->GetValueDisplayText(FString::FromInt(Anisotropy), Setting->GetOwnOptions())));
		}
	}
	AddFact(InOutFacts, ENorvaSettingFactStyle::Plain, LOCTEXT("AnisotropyPause", "Applying can pause the game for a moment."));
}

#undef LOCTEXT_NAMESPACE

// ---------------------------------------------------------------------------
// Post-process toggle

#define LOCTEXT_NAMESPACE "NorvaSettingsEffectBindings"

UNorvaSettingPostProcessToggleBinding::UNorvaSettingPostProcessToggleBinding()
{
	// Matches a toggle's on state. Under the rule in the console variable binding's ApplyValue, on
	// then withdraws the framework's value, and off writes 0.
	DefaultValue = TEXT("true");
}

FText UNorvaSettingPostProcessToggleBinding::GetTargetName() const
{
	return FText::Format(LOCTEXT("PostProcessToggleTarget", "Post Process Toggle ({0})"), FText::FromString(VariableName));
}

TSubclassOf<UNorvaSetting> UNorvaSettingPostProcessToggleBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingToggle::StaticClass();
}

void UNorvaSettingPostProcessToggleBinding::GetFacts(const FNorvaSettingContext&, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	bool bOn = false;
	// An effect the player turned off needs no explanation, and unreadable text is treated the
	// same way.
	if (!ReadToggle(Value, bOn) || !bOn)
	{
		return;
	}
	TArray<FNorvaSettingsVariableMinimum> Variables;
	// The toggle's own variable goes first because only the first failing entry is reported; the
	// other required variables matter once this one is at least 1.
	Variables.Add({VariableName, 1});
	Variables.Append(RequiredVariables);
	NorvaSettings::AddRequiredVariableFact(Variables, InOutFacts);
}

// ---------------------------------------------------------------------------
// Show flag

FText UNorvaSettingShowFlagBinding::GetTargetName() const
{
	return FText::Format(LOCTEXT("ShowFlagTarget", "Show Flag ({0})"), FText::FromString(ShowFlagName));
}

TSubclassOf<UNorvaSetting> UNorvaSettingShowFlagBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingToggle::StaticClass();
}

// Returns an optional because 0 can be a real flag index. Callers test whether it is set, not
// whether it is non-zero.
TOptional<uint32> UNorvaSettingShowFlagBinding::GetShowFlagIndex() const
{
	const int32 Index = ShowFlagName.IsEmpty() ? INDEX_NONE : FEngineShowFlags::FindIndexByName(*ShowFlagName);
	return Index == INDEX_NONE ? TOptional<uint32>() : TOptional<uint32>(uint32(Index));
}

void UNorvaSettingShowFlagBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	if (!GetShowFlagIndex())
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(LOCTEXT("UnknownShowFlag", "{0}: the engine has no show flag called '{1}', so the setting is hidden."), SettingName,
				FText::FromString(ShowFlagName)),
			LOCTEXT("UnknownShowFlagFix",
				"Write the flag's name as the engine names it, for example Vignette or MotionBlur (the Show menu of a viewport lists them)."),
			Setting);
	}
}

void UNorvaSettingShowFlagBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	bool bOn = false;
	const TOptional<uint32> Index = GetShowFlagIndex();
	if (Context.GameInstance && Index && ReadToggle(Value, bOn))
	{
		// The meaning flips here: the override holds the flag off, so on means releasing it. A
		// flag the game itself turned off therefore stays off, and GetFacts tells the player so.
		NorvaSettings::SetShowFlagOverride(Context.GameInstance, *Index, !bOn);
	}
}

bool UNorvaSettingShowFlagBinding::IsSupported(const FNorvaSettingContext&)
{
	return GetShowFlagIndex().IsSet();
}

void UNorvaSettingShowFlagBinding::GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	bool bOn = false;
	if (!ReadToggle(Value, bOn) || !bOn)
	{
		return;
	}
	const TOptional<uint32> Index = GetShowFlagIndex();
	const UGameViewportClient* Client = FindReadyClient(Context.GameInstance);
	// A flag that is off while no override is held was turned off by something other than this
	// framework. Client is tested first, which also guarantees a game instance for the calls after
	// it.
	if (Client && Index && !NorvaSettings::HasShowFlagOverride(Context.GameInstance, *Index) && !Client->EngineShowFlags.GetSingleFlag(*Index))
	{
		AddFact(InOutFacts, ENorvaSettingFactStyle::Plain, LOCTEXT("OffByGame", "The game turns this off."));
		return;
	}
	// Reached when the flag is not blocked by the game, so a required variable below its minimum
	// is the next possible reason.
	NorvaSettings::AddRequiredVariableFact(RequiredVariables, InOutFacts);
}

#undef LOCTEXT_NAMESPACE

// ---------------------------------------------------------------------------
// Ray tracing

#define LOCTEXT_NAMESPACE "NorvaSettingsRenderingBindings"

FText UNorvaSettingRayTracingBinding::GetTargetName() const
{
	return LOCTEXT("RayTracingTarget", "Hardware Ray Tracing");
}

TSubclassOf<UNorvaSetting> UNorvaSettingRayTracingBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingToggle::StaticClass();
}

void UNorvaSettingRayTracingBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	bool bOn = false;
	// Acts only where ray tracing is on and can change while running. Where it is on but fixed,
	// ValueSaved handles the same value instead.
	if (!ReadToggle(Value, bOn) || !NorvaSettings::IsHardwareRayTracingOn() || !NorvaSettings::IsHardwareRayTracingSwitchable())
	{
		return;
	}
	const IConsoleVariable* Enable = NorvaSettings::FindConsoleVariable(RayTracingEnableName);
	// Writes only on a real change, comparing on and off instead of the raw number: a variable at
	// 2 already counts as on.
	if (Enable && (Enable->GetInt() != 0) != bOn)
	{
		NorvaSettings::SetConsoleVariable(RayTracingEnableName, bOn ? TEXT("1") : TEXT("0"));
	}
}

bool UNorvaSettingRayTracingBinding::IsSupported(const FNorvaSettingContext&)
{
	return NorvaSettings::IsHardwareRayTracingOn();
}

// Runs the upscaler settings again after ray tracing was applied, as the anti-aliasing binding
// does.
void UNorvaSettingRayTracingBinding::FinishApplying(const FNorvaSettingContext& Context)
{
	NorvaSettings::ApplyUpscalerSettings(Context, NorvaSettings::GetVendorProfiles(this));
}

void UNorvaSettingRayTracingBinding::ValueSaved(const FNorvaSettingContext&, const FString& Value)
{
	bool bOn = false;
	// The counterpart of the test in ApplyValue: the configuration is written only where a live
	// switch is impossible.
	if (!ReadToggle(Value, bOn) || !NorvaSettings::IsHardwareRayTracingOn() || NorvaSettings::IsHardwareRayTracingSwitchable() || !GConfig)
	{
		return;
	}
	// The engine reads the choice from its configuration at the next start.
	const FString Wanted = bOn ? TEXT("1") : TEXT("0");
	FString Saved;
	// An unchanged choice returns early and spares the write to disk.
	if (GConfig->GetString("SystemSettings", RayTracingEnableName, Saved, GEngineIni) && Saved.Equals(Wanted, ESearchCase::IgnoreCase))
	{
		return;
	}
	GConfig->SetString("SystemSettings", RayTracingEnableName, Wanted, GEngineIni);
	// Writes the file now, so the choice is on disk for the next start; false keeps the file in
	// the configuration cache.
	GConfig->Flush(false, GEngineIni);
}

void UNorvaSettingRayTracingBinding::GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	const UNorvaSetting* Setting = GetOwningSetting();
	FString Running;
	// The restart note appears only when the shown value differs from the running one and no live
	// switch is possible.
	if (Setting && Context.GetRunningSettingValue(Setting->Tag, Running) && Running != Value && !NorvaSettings::IsHardwareRayTracingSwitchable())
	{
		AddFact(InOutFacts, ENorvaSettingFactStyle::Restart, LOCTEXT("RayTracingRestart", "Takes effect after a restart."));
	}
	AddFact(InOutFacts, ENorvaSettingFactStyle::Plain, LOCTEXT("RayTracingPause", "Applying can pause the game for a moment."));
}

FText UNorvaSettingRayTracingBinding::GetRestartText(const FNorvaSettingContext&, const FString& Value)
{
	bool bOn = false;
	// The conjunction binds before the conditional, so unreadable text gets the turn-off wording.
	return ReadToggle(Value, bOn) && bOn ? LOCTEXT("RestartToTurnOn", "Restart the game to turn hardware ray tracing on.")
										 : LOCTEXT("RestartToTurnOff", "Restart the game to turn hardware ray tracing off.");
}

bool UNorvaSettingRayTracingBinding::IsRestartNeeded(const FNorvaSettingContext& Context)
{
	const UNorvaSetting* Setting = GetOwningSetting();
	FString Applied;
	bool bOn = false;
	if (!Setting || !Context.GetAppliedSettingValue(Setting->Tag, Applied) || !ReadToggle(Applied, bOn)
		|| NorvaSettings::IsHardwareRayTracingSwitchable() || !NorvaSettings::IsHardwareRayTracingOn())
	{
		return false;
	}
	// Compares the applied choice with the engine's actual state. Applied "true" while ray tracing
	// is disabled asks for a restart; once both agree, the answer is false.
	return bOn != IsRayTracingEnabled();
}

#undef LOCTEXT_NAMESPACE
