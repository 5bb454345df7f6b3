/*
 * Decides which frame generation and latency reduction options players get, and switches them on
 * and off through the settings in vendor profiles. A frame generation mode is offered when its
 * profile is available, can use the swap chain, has its own upscaler active if it needs that, and
 * the mode's own check passes; ApplyValue repeats these tests, since a saved value may no longer
 * qualify. The two settings are linked: a chosen frame generation mode that needs latency
 * reduction removes Off from the other list. Both ApplyValue methods write at once and, while the
 * game instance has no viewport, also queue a second write that a shared ticker runs when the
 * viewport appears.
 */
#include "Bindings/NorvaSettingFramePacingBindings.h"

#include "Bindings/NorvaSettingDisplayBindings.h"
#include "Containers/Ticker.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Misc/StringUtils.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Bindings/NorvaSettingsEngineServices.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Vendor/NorvaSettingsVendorDetection.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsFramePacingBindings"

namespace
{
using FProfiles = TArray<FNorvaSettingsVendorProfile>;
using EState = ENorvaSettingsVendorState;

// These names are the option Ids that are stored and compared. FName comparison ignores case, so
// "off" counts as Off too.
const FName OffOption("Off");
const FName OnOption("On");
const FName BoostOption("Boost");

// The queue and its ticker handle live in the module state, so both bindings share one ticker.
FNorvaSettingsDeferredReapplyState& ReapplyState()
{
	return FNorvaSettingsModuleState::Get().DeferredReapply;
}

// The game instance must not be null; callers check that first. The client can exist before its
// viewport does, so both are tested.
bool HasViewport(const UGameInstance* GameInstance)
{
	const UGameViewportClient* Client = GameInstance->GetGameViewportClient();
	return Client && Client->Viewport;
}

// Sorts the queue on each tick: an entry whose game instance is gone is dropped without a call,
// one whose viewport exists is taken out and run, and the others wait. Returning true keeps the
// ticker alive.
bool TickDeferredReapplies(float)
{
	FNorvaSettingsDeferredReapplyState& State = ReapplyState();
	TArray<TFunction<void()>> Ready;
	// Runs backwards so that RemoveAt does not shift entries still to be visited. As a result,
	// callbacks that become ready in the same tick run in the reverse of their queue order.
	for (int32 Index = State.Entries.Num() - 1; Index >= 0; --Index)
	{
		FNorvaSettingsDeferredReapplyState::FEntry& Entry = State.Entries[Index];
		const UGameInstance* GameInstance = Cast<UGameInstance>(Entry.GameInstance.Get());
		if (!GameInstance)
		{
			State.Entries.RemoveAt(Index);
		}
		else if (HasViewport(GameInstance))
		{
			// The callback is moved out before RemoveAt destroys its entry. Running it here
			// instead would let it change the array during the visit.
			Ready.Add(MoveTemp(Entry.Callback));
			State.Entries.RemoveAt(Index);
		}
	}
	// After the visit, with this ticker still registered: a callback that defers again joins this ticker.
	for (const TFunction<void()>& Callback : Ready)
	{
		// Calling an empty TFunction is an error, so an entry queued without a callback is passed
		// over.
		if (Callback)
		{
			Callback();
		}
	}
	// Checked after the callbacks, so an entry that one of them has just added also keeps the
	// ticker going.
	if (!ReapplyState().Entries.IsEmpty())
	{
		return true;
	}
	// Returning false makes the core ticker drop this function. The handle must be cleared with
	// it, or DeferReapply would take the ticker for running and later entries would never be
	// visited.
	ReapplyState().TickerHandle.Reset();
	return false;
}

// Two separate conditions: the vendor's own check must report Available, and the profile must be
// able to use the swap chain given who holds it now.
bool IsFrameGenerationUsable(const FNorvaSettingsVendorProfile& Profile, const FNorvaSettingsSwapChainHolder& Holder)
{
	return NorvaSettings::CheckVendorFrameGeneration(Profile).State == EState::Available && NorvaSettings::IsSwapChainUsable(Profile, Holder);
}

/** The profile takes part in the options: usable, and its own upscaler is the upscaler when it needs that. */
bool IsProfileOffered(const FNorvaSettingsVendorProfile& Profile, const FNorvaSettingsSwapChainHolder& Holder,
	const FNorvaSettingsVendorProfile* ActiveUpscaler)
{
	return IsFrameGenerationUsable(Profile, Holder) &&
		(!Profile.FrameGeneration.bNeedsOwnUpscaler || (ActiveUpscaler && ActiveUpscaler->Id == Profile.Id));
}

// Compares Ids and not addresses. A null upscaler means that no profile's upscaler is active, so
// the answer is false.
bool IsActiveUpscaler(const FNorvaSettingsVendorProfile& Profile, const FNorvaSettingsVendorProfile* ActiveUpscaler)
{
	return ActiveUpscaler && ActiveUpscaler->Id == Profile.Id;
}

/** The frame-generation lock: a usable profile needs its own upscaler and no usable profile offers a mode. */
const FNorvaSettingsVendorProfile* FindOwnUpscalerLock(
	const FProfiles& Profiles, const FNorvaSettingsSwapChainHolder& Holder, const FNorvaSettingsVendorProfile* ActiveUpscaler)
{
	// A candidate only: it is returned if the whole list is searched without finding a mode the
	// player could choose.
	const FNorvaSettingsVendorProfile* Remembered = nullptr;
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		if (!IsFrameGenerationUsable(Profile, Holder))
		{
			continue;
		}
		if (Profile.FrameGeneration.bNeedsOwnUpscaler && !IsActiveUpscaler(Profile, ActiveUpscaler))
		{
			// Keeps the first candidate, so the lock text names the earliest such profile in the
			// list.
			Remembered = Remembered ? Remembered : &Profile;
			continue;
		}
		const TArray<FNorvaSettingsVendorFrameGenerationMode>& Modes = Profile.FrameGeneration.Modes;
		// A single mode that passes its check ends the search, because the player then has a real
		// choice. If profile A lacks its upscaler and profile B has a passing mode, there is no
		// lock; if B's modes all fail, A is the lock.
		if (Modes.ContainsByPredicate([](const FNorvaSettingsVendorFrameGenerationMode& Mode) { return NorvaSettings::EvaluateVendorCheck(Mode.Check); }))
		{
			return nullptr;
		}
	}
	return Remembered;
}

FText NeedsOwnUpscalerText(const FNorvaSettingsVendorProfile& Profile)
{
	return FText::Format(LOCTEXT("NeedsOwnUpscaler", "{0} frame generation needs {0} as the Upscaler."), Profile.Name);
}

/** The chosen mode's profile needs latency reduction on. */
bool FrameGenerationNeedsLatency(const UNorvaSettingBinding* Binding, const FNorvaSettingContext& Context)
{
	// Looks at the value of the frame generation setting, so the latency options follow it.
	// Without such a setting, or with Off or an unknown Id, no profile is found and the answer is
	// false.
	FString FrameGeneration;
	if (!Context.GetSettingValueByBinding(UNorvaSettingFrameGenerationBinding::StaticClass(), FrameGeneration))
	{
		return false;
	}
	const FNorvaSettingsFrameGenerationChoice Choice = NorvaSettings::FindFrameGenerationMode(NorvaSettings::GetVendorProfiles(Binding), FrameGeneration);
	return Choice.Profile && Choice.Profile->FrameGeneration.bNeedsLatencyReduction;
}

} // namespace

// ---------------------------------------------------------------------------
// Helpers

FName NorvaSettings::MakeFrameGenerationOptionId(const FNorvaSettingsVendorProfile& Profile, const FNorvaSettingsVendorFrameGenerationMode& Mode)
{
	// Joins both Ids, so a profile "Vendor" with a mode "Double" gives "Vendor_Double". This text
	// is what gets saved: renaming either Id makes older saved values match nothing, and they then
	// count as Off.
	return FName(Profile.Id.ToString() + "_" + Mode.Id.ToString());
}

// Builds each mode's option Id again and compares it, instead of splitting the text, so
// underscores inside an Id do no harm. Both pointers are set or both are null; null stands for Off
// and for unknown Ids. They point into Profiles and must not outlive it.
FNorvaSettingsFrameGenerationChoice NorvaSettings::FindFrameGenerationMode(const FProfiles& Profiles, const FString& Value)
{
	const FName Wanted(Value);
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		for (const FNorvaSettingsVendorFrameGenerationMode& Mode : Profile.FrameGeneration.Modes)
		{
			if (MakeFrameGenerationOptionId(Profile, Mode) == Wanted)
			{
				return {&Profile, &Mode};
			}
		}
	}
	return {};
}

// Either side can ask for the restart, so the order of A and B does not matter. Off to a mode of a
// profile with bRestartToSwitch needs one, and so does the way back; two different modes of that
// same profile do too. Off to a mode of a profile without the flag does not.
bool NorvaSettings::IsFrameGenerationRestartNeeded(const FProfiles& Profiles, const FString& A, const FString& B)
{
	if (A == B)
	{
		return false;
	}
	for (const FString* Value : {&A, &B})
	{
		const FNorvaSettingsFrameGenerationChoice Choice = FindFrameGenerationMode(Profiles, *Value);
		if (Choice.Profile && Choice.Profile->FrameGeneration.bRestartToSwitch)
		{
			return true;
		}
	}
	return false;
}

FText NorvaSettings::MakeNeedsText(const FText& Label, const FText& Requirement)
{
	return FText::Format(LOCTEXT("Needs", "{0} needs {1}."), Label, Requirement);
}

// Queues a second application of a value for when the game instance gets its viewport. The caller
// applies the value itself first, as nothing is queued when the viewport already exists.
void NorvaSettings::DeferReapply(UGameInstance* GameInstance, const UNorvaSettingBinding* Binding, TFunction<void()> Callback)
{
	if (!GameInstance || HasViewport(GameInstance))
	{
		return;
	}
	FNorvaSettingsDeferredReapplyState& State = ReapplyState();
	// One entry per game instance and binding. When "Off" and then "On" are applied before the
	// viewport exists, the second callback replaces the first and only "On" is applied again.
	FNorvaSettingsDeferredReapplyState::FEntry* Found = State.Entries.FindByPredicate([&](const FNorvaSettingsDeferredReapplyState::FEntry& Entry) {
		return Entry.GameInstance.Get() == GameInstance && Entry.Binding.Get() == Binding;
	});
	if (Found)
	{
		Found->Callback = MoveTemp(Callback);
	}
	else
	{
		FNorvaSettingsDeferredReapplyState::FEntry& Entry = State.Entries.AddDefaulted_GetRef();
		Entry.GameInstance = GameInstance;
		// The binding serves here only as part of the entry's key and is not called through this
		// pointer. The ticker does not check whether it still exists, so a callback must not
		// depend on it.
		Entry.Binding = const_cast<UNorvaSettingBinding*>(Binding);
		Entry.Callback = MoveTemp(Callback);
	}
	// A valid handle means the ticker is running, which is also the case when a callback defers
	// again from inside the tick. The interval of 0 makes it run every frame.
	if (!State.TickerHandle.IsValid())
	{
		State.TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsDeferredReapply"), 0.0f, &TickDeferredReapplies);
	}
}

// Drops waiting callbacks without running them. The ticker is removed too, so the engine no longer
// holds a pointer to TickDeferredReapplies, and the cleared handle lets a later DeferReapply start
// afresh.
void NorvaSettings::RemoveDeferredReapplies()
{
	FNorvaSettingsDeferredReapplyState& State = ReapplyState();
	if (State.TickerHandle.IsValid())
	{
		FTSTicker::RemoveTicker(State.TickerHandle);
		State.TickerHandle.Reset();
	}
	State.Entries.Empty();
}

// ---------------------------------------------------------------------------
// UNorvaSettingFrameGenerationBinding

FText UNorvaSettingFrameGenerationBinding::GetTargetName() const
{
	return LOCTEXT("FrameGenerationTarget", "Frame Generation");
}

TSubclassOf<UNorvaSetting> UNorvaSettingFrameGenerationBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

bool UNorvaSettingFrameGenerationBinding::IsSupported(const FNorvaSettingContext&)
{
	const FProfiles& Profiles = NorvaSettings::GetVendorProfiles(this);
	// Asking for support also reports problems in the vendor setup, so this query is not free of
	// side effects.
	NorvaSettings::ReportVendorSetupProblems(Profiles, NorvaSettings::GetVendorProfileOwner(this));
	const FNorvaSettingsSwapChainHolder Holder = NorvaSettings::DetectSwapChainHolder(Profiles);
	// A missing own upscaler does not count here. The setting stays supported in that case, and
	// GetLockReason tells the player what to choose.
	return Profiles.ContainsByPredicate([&](const FNorvaSettingsVendorProfile& Profile) { return IsFrameGenerationUsable(Profile, Holder); });
}

bool UNorvaSettingFrameGenerationBinding::GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions)
{
	// Off comes first and does not depend on any profile, so the list is never empty.
	OutOptions.Add({OffOption, LOCTEXT("FrameGenerationOff", "Off")});
	const FProfiles& Profiles = NorvaSettings::GetVendorProfiles(this);
	const FNorvaSettingsSwapChainHolder Holder = NorvaSettings::DetectSwapChainHolder(Profiles);
	// The list depends on the upscaler in use, so it can change when the player picks another
	// upscaler.
	const FNorvaSettingsVendorProfile* ActiveUpscaler = NorvaSettings::FindActiveUpscalerProfile(this, Context);
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		if (!IsProfileOffered(Profile, Holder, ActiveUpscaler))
		{
			continue;
		}
		for (const FNorvaSettingsVendorFrameGenerationMode& Mode : Profile.FrameGeneration.Modes)
		{
			if (NorvaSettings::EvaluateVendorCheck(Mode.Check))
			{
				OutOptions.Add({NorvaSettings::MakeFrameGenerationOptionId(Profile, Mode), Mode.Label});
			}
		}
	}
	return true;
}

void UNorvaSettingFrameGenerationBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	const FProfiles& Profiles = NorvaSettings::GetVendorProfiles(this);
	FNorvaSettingsFrameGenerationChoice Choice = NorvaSettings::FindFrameGenerationMode(Profiles, Value);
	// A saved mode that is not offered now (another card, another swap-chain holder, its upscaler not chosen) would
	// switch on a frame generation that cannot run: it counts as Off, as an unavailable upscaler does.
	if (Choice.Mode &&
		!(IsProfileOffered(*Choice.Profile, NorvaSettings::DetectSwapChainHolder(Profiles), NorvaSettings::FindActiveUpscalerProfile(this, Context)) &&
			NorvaSettings::EvaluateVendorCheck(Choice.Mode->Check)))
	{
		// Clears the profile along with the mode, so the loop below also collects the off values
		// of the profile that was refused.
		Choice = {};
	}

	TArray<FNorvaSettingsVariableValue> Values;
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		// Profiles other than the chosen one are switched off, so that two do not run together. A
		// profile whose detect variable does not exist is skipped, as its plugin is not there to
		// listen.
		if (&Profile != Choice.Profile && NorvaSettings::HasConsoleVariable(Profile.FrameGeneration.DetectVariable))
		{
			Values.Append(Profile.FrameGeneration.OffVariables);
		}
	}
	if (Choice.Mode)
	{
		// Added after the off values, so a variable named in both lists has the chosen mode's
		// value later in the list.
		Values.Append(Choice.Mode->Variables);
	}
	FNorvaSettingsVendorLatency::ApplyConsoleVariables(Values, false);

	if (const UNorvaSetting* Setting = GetOwningSetting())
	{
		// Records the text as requested, even when the mode was turned into Off above. The restart
		// checks below work with the session's start value.
		Context.RecordSessionStartValue(Setting, Value);
	}
	// Copies the finished list into the callback, because the local array, the profiles and this
	// binding may be gone by the time it runs. The flag is the one difference from the call above:
	// false now, true for the later pass.
	NorvaSettings::DeferReapply(Context.GameInstance, this, [Values] { FNorvaSettingsVendorLatency::ApplyConsoleVariables(Values, true); });
}

bool UNorvaSettingFrameGenerationBinding::GetLockReason(const FNorvaSettingContext& Context, FText& OutReason)
{
	const FProfiles& Profiles = NorvaSettings::GetVendorProfiles(this);
	// Locked only when no mode at all could be chosen for want of an upscaler; OutReason is
	// written in that case alone.
	const FNorvaSettingsVendorProfile* Lock =
		FindOwnUpscalerLock(Profiles, NorvaSettings::DetectSwapChainHolder(Profiles), NorvaSettings::FindActiveUpscalerProfile(this, Context));
	if (!Lock)
	{
		return false;
	}
	OutReason = NeedsOwnUpscalerText(*Lock);
	return true;
}

bool UNorvaSettingFrameGenerationBinding::IsRestartNeeded(const FNorvaSettingContext& Context)
{
	const UNorvaSetting* Setting = GetOwningSetting();
	FString Applied;
	FString SessionStart;
	// Compares the applied value with the one the session started with, not with the previous one.
	// Going back to the starting value therefore ends the need for a restart.
	if (!Setting || !Context.GetAppliedSettingValue(Setting->Tag, Applied) || !Context.GetSessionStartValue(Setting, SessionStart) ||
		Applied == SessionStart)
	{
		return false;
	}
	return NorvaSettings::IsFrameGenerationRestartNeeded(NorvaSettings::GetVendorProfiles(this), Applied, SessionStart);
}

FText UNorvaSettingFrameGenerationBinding::GetRestartText(const FNorvaSettingContext& Context, const FString& Value)
{
	// Picks the sentence by both ends of the change: to Off says turn off, from Off or an unknown
	// start says turn on, and from one mode to another names the new mode.
	if (FName(Value) == OffOption)
	{
		return LOCTEXT("RestartToTurnOff", "Restart the game to turn off frame generation.");
	}
	const UNorvaSetting* Setting = GetOwningSetting();
	FString SessionStart;
	if (!Setting || !Context.GetSessionStartValue(Setting, SessionStart) || FName(SessionStart) == OffOption)
	{
		return LOCTEXT("RestartToTurnOn", "Restart the game to turn on frame generation.");
	}
	const FNorvaSettingsFrameGenerationChoice Choice = NorvaSettings::FindFrameGenerationMode(NorvaSettings::GetVendorProfiles(this), Value);
	// A value that matches no mode gives an empty text, since there is no label to name.
	return Choice.Mode ? FText::Format(LOCTEXT("RestartToUse", "Restart the game to use {0}."), Choice.Mode->Label) : FText();
}

void UNorvaSettingFrameGenerationBinding::GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	const FProfiles& Profiles = NorvaSettings::GetVendorProfiles(this);
	const UNorvaSetting* Setting = GetOwningSetting();

	FString Running;
	FString SessionStart;
	// Shown only if the value is not running already and the change from the session's start
	// involves a profile that needs a restart. If any of the lookups fails, nothing is claimed.
	if (Setting && Context.GetRunningSettingValue(Setting->Tag, Running) && Running != Value && Context.GetSessionStartValue(Setting, SessionStart) &&
		NorvaSettings::IsFrameGenerationRestartNeeded(Profiles, SessionStart, Value))
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Restart, LOCTEXT("FrameGenerationRestart", "Takes effect after a restart.")});
	}

	const FNorvaSettingsFrameGenerationChoice Choice = NorvaSettings::FindFrameGenerationMode(Profiles, Value);
	if (Choice.Mode)
	{
		// Choice.Profile needs no check of its own, because FindFrameGenerationMode sets both
		// pointers together.
		if (FNorvaSettingsVendorFacts::IsRunningInEditor() && !Choice.Profile->FrameGeneration.Check.bRunsInEditor)
		{
			InOutFacts.Add({ENorvaSettingFactStyle::Info,
				LOCTEXT("FrameGenerationInEditor", "In the editor this has no effect. Test it in a Standalone Game.")});
		}
		InOutFacts.Add({ENorvaSettingFactStyle::Plain,
			LOCTEXT("SixtyFrames", "Works best when the game already runs at 60 frames per second or more.")});
		FString Limit;
		double LimitNumber = 0.0;
		// The note needs a real limit: with "60" it appears, with "0" or no such setting it does
		// not.
		if (Context.GetSettingValueByBinding(UNorvaSettingFrameRateLimitBinding::StaticClass(), Limit) &&
			NorvaSettings::ParseNumberText(Limit, LimitNumber) && LimitNumber > 0.0)
		{
			InOutFacts.Add({ENorvaSettingFactStyle::Plain,
				LOCTEXT("LimitCountsRendered", "Frame Rate Limit counts the pictures the game renders; generated ones come on top.")});
		}
	}

	const FNorvaSettingsSwapChainHolder Holder = NorvaSettings::DetectSwapChainHolder(Profiles);
	const FNorvaSettingsVendorProfile* ActiveUpscaler = NorvaSettings::FindActiveUpscalerProfile(this, Context);
	// While the setting is locked, GetLockReason already tells the player which upscaler is
	// needed, so the loop leaves that sentence out.
	const bool bLocked = FindOwnUpscalerLock(Profiles, Holder, ActiveUpscaler) != nullptr;
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		// A profile that cannot use the swap chain adds no facts, since meeting its other
		// requirements would not make its modes available.
		if (!NorvaSettings::IsSwapChainUsable(Profile, Holder))
		{
			continue;
		}
		const FNorvaSettingsVendorFrameGeneration& FrameGeneration = Profile.FrameGeneration;
		const EState State = NorvaSettings::CheckVendorFrameGeneration(Profile).State;
		if (State == EState::Available)
		{
			// The same upscaler rule as in IsProfileOffered. Here the modes that GetOptions leaves
			// out are explained, provided they have a requirement text; a mode without one is
			// simply absent from the list.
			if (!FrameGeneration.bNeedsOwnUpscaler || IsActiveUpscaler(Profile, ActiveUpscaler))
			{
				for (const FNorvaSettingsVendorFrameGenerationMode& Mode : FrameGeneration.Modes)
				{
					if (!Mode.Requirement.IsEmpty() && !NorvaSettings::EvaluateVendorCheck(Mode.Check))
					{
						InOutFacts.Add({ENorvaSettingFactStyle::Plain, NorvaSettings::MakeNeedsText(Mode.Label, Mode.Requirement)});
					}
				}
			}
			else if (!bLocked)
			{
				InOutFacts.Add({ENorvaSettingFactStyle::Plain, NeedsOwnUpscalerText(Profile)});
			}
		}
		else if (State == EState::RequirementNotMet)
		{
			// The first mode with a requirement text speaks for the whole profile, which avoids
			// one line per mode. Without such a text, a general sentence names the profile.
			const FNorvaSettingsVendorFrameGenerationMode* WithRequirement = FrameGeneration.Modes.FindByPredicate(
				[](const FNorvaSettingsVendorFrameGenerationMode& Mode) { return !Mode.Requirement.IsEmpty(); });
			InOutFacts.Add({ENorvaSettingFactStyle::Plain, WithRequirement
					? NorvaSettings::MakeNeedsText(WithRequirement->Label, WithRequirement->Requirement)
					: FText::Format(LOCTEXT("DoesNotRun", "{0} frame generation does not run on this computer."), Profile.Name)});
		}
	}
}

void UNorvaSettingFrameGenerationBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	const FProfiles& Profiles = NorvaSettings::GetVendorProfiles(this);
	const UObject* Owner = NorvaSettings::GetVendorProfileOwner(this);
	bool bAnyConfigured = false;
	for (const FNorvaSettingsVendorProfile& Profile : Profiles)
	{
		// Starts empty and is filled by the call below. It is then rebuilt with Owner, so the
		// message points to the object that holds the profiles and not to the setting.
		FNorvaSettingsCoreSetupProblem Problem(EMessageSeverity::Warning, FText(), FText());
		if (NorvaSettings::DescribeFrameGenerationConfigProblem(Profiles, Profile, Problem))
		{
			NorvaSettingsCore::AddSetupProblem(Problems, FNorvaSettingsCoreSetupProblem(Problem.Severity, Problem.Message, Problem.Fix, Owner));
		}
		// Relies on the order of the enum: MissingConfigLine and the states after it count as
		// having a plugin. Moving or inserting states changes which setups get the info message
		// below.
		bAnyConfigured |= NorvaSettings::CheckVendorFrameGeneration(Profile).State >= EState::MissingConfigLine;
	}
	FText Message;
	FText Fix;
	// The contest concerns the profiles as a group, so it is checked once, after the loop.
	if (NorvaSettings::DescribeSwapChainContest(Profiles, Message, Fix))
	{
		NorvaSettingsCore::AddSetupProblem(Problems, FNorvaSettingsCoreSetupProblem(EMessageSeverity::Warning, Message, Fix, Owner));
	}
	if (!bAnyConfigured)
	{
		NorvaSettingsCore::AddSetupProblem(Problems,
			FNorvaSettingsCoreSetupProblem(EMessageSeverity::Info,
				FText::Format(LOCTEXT("NoFrameGeneration", "{0} finds no frame generation plugin, so it stays hidden."), SettingName),
				LOCTEXT("NoFrameGenerationFix",
					"Enable a frame generation plugin (NVIDIA DLSS Frame Generation, AMD FSR or Intel XeSS) to offer it."),
				Setting));
	}
}

// ---------------------------------------------------------------------------
// UNorvaSettingLatencyReductionBinding

FText UNorvaSettingLatencyReductionBinding::GetTargetName() const
{
	return LOCTEXT("LatencyTarget", "Latency Reduction");
}

TSubclassOf<UNorvaSetting> UNorvaSettingLatencyReductionBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

bool UNorvaSettingLatencyReductionBinding::IsSupported(const FNorvaSettingContext&)
{
	const FProfiles& Profiles = NorvaSettings::GetVendorProfiles(this);
	NorvaSettings::ReportVendorSetupProblems(Profiles, NorvaSettings::GetVendorProfileOwner(this));
	// Needs a profile that is available now, while ValidateSetup below is content with an
	// installed one.
	return NorvaSettings::FindAvailableLatencyProfile(Profiles) != nullptr;
}

bool UNorvaSettingLatencyReductionBinding::GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions)
{
	// Off disappears while the chosen frame generation mode needs latency reduction, so this list
	// changes with the other setting. GetFacts makes the same check and gives the player the
	// reason.
	if (!FrameGenerationNeedsLatency(this, Context))
	{
		OutOptions.Add({OffOption, LOCTEXT("LatencyOff", "Off")});
	}
	OutOptions.Add({OnOption, LOCTEXT("LatencyOn", "On")});
	const FNorvaSettingsVendorProfile* Latency = NorvaSettings::FindAvailableLatencyProfile(NorvaSettings::GetVendorProfiles(this));
	// Boost needs something to carry it out: a driver that goes through the engine's interfaces,
	// or console variables listed for boost. Otherwise the choice would do the same as On.
	if (Latency && (Latency->Latency.Driver == ENorvaSettingsLatencyDriver::EngineInterfaces || !Latency->Latency.BoostVariables.IsEmpty()))
	{
		OutOptions.Add({BoostOption, LOCTEXT("LatencyBoost", "On + Boost")});
	}
	return true;
}

void UNorvaSettingLatencyReductionBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	const FNorvaSettingsVendorProfile* Profile = NorvaSettings::FindAvailableLatencyProfile(NorvaSettings::GetVendorProfiles(this));
	if (!Profile)
	{
		return;
	}
	// A copy and not a reference, because the deferred callback below can run many frames later,
	// when the profile pointer may no longer be valid.
	const FNorvaSettingsVendorLatency Latency = Profile->Latency;
	const FName Mode(Value);
	NorvaSettings::ApplyLatencyMode(Latency, Mode, false);
	// Does nothing if the viewport is already there. Otherwise the mode is applied once more when
	// it appears, this time with the flag set to true.
	NorvaSettings::DeferReapply(Context.GameInstance, this, [Latency, Mode] { NorvaSettings::ApplyLatencyMode(Latency, Mode, true); });
}

void UNorvaSettingLatencyReductionBinding::GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	const FNorvaSettingsVendorProfile* Profile = NorvaSettings::FindAvailableLatencyProfile(NorvaSettings::GetVendorProfiles(this));
	if (!Profile)
	{
		return;
	}
	if (FNorvaSettingsVendorFacts::IsRunningInEditor() && !Profile->Latency.Check.bRunsInEditor)
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Info, LOCTEXT("LatencyInEditor", "In the editor this has no effect. Test it in a Standalone Game.")});
	}
	// The technology can have a name of its own; if that is empty, the profile's name stands in.
	InOutFacts.Add({ENorvaSettingFactStyle::Plain,
		FText::Format(LOCTEXT("UsesTechnology", "Uses {0}."), Profile->Latency.Name.IsEmpty() ? Profile->Name : Profile->Latency.Name)});
	if (FName(Value) == BoostOption)
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Plain, LOCTEXT("BoostPower", "Boost keeps the graphics card at full speed, which uses more power.")});
	}
	if (FrameGenerationNeedsLatency(this, Context))
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Plain, LOCTEXT("NeededByFrameGeneration", "Frame Generation needs it, so Off is not offered.")});
	}
}

void UNorvaSettingLatencyReductionBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	// Asks for an installed profile, not an available one, so the message is about a missing
	// plugin and not about a plugin that cannot run at the moment.
	if (!NorvaSettings::FindInstalledLatencyProfile(NorvaSettings::GetVendorProfiles(this)))
	{
		NorvaSettingsCore::AddSetupProblem(Problems,
			FNorvaSettingsCoreSetupProblem(EMessageSeverity::Info,
				FText::Format(LOCTEXT("NoLatency", "{0} finds no latency reduction plugin for this graphics card, so it stays hidden."), SettingName),
				LOCTEXT("NoLatencyFix",
					"Enable the latency reduction plugin of the graphics card's vendor (NVIDIA Reflex, AMD Radeon Anti-Lag 2, Intel Xe Low Latency) "
					"to offer it."),
				Setting));
	}
}

#undef LOCTEXT_NAMESPACE
