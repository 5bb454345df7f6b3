/*
 * Two kinds of setting binding get their base behaviour here. Custom bindings forward each
 * interface call to a Receive event whose default does nothing or returns a fixed answer. Bindings
 * on the engine's game user settings work in batches: they mark kinds of work as bits in a shared
 * state object, and FinishApplying later takes those bits, hands the matching values to the engine
 * and saves the file once. The same state carries the preview depth that holds back saving, the
 * flag of a failed save, and the handle of a viewport callback that must be removed again.
 */
#include "Bindings/NorvaSettingBindingBases.h"

#include "Bindings/NorvaSettingDisplayBindings.h"

#include "ComponentRecreateRenderStateContext.h"
#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "GameFramework/GameUserSettings.h"
#include "HAL/FileManager.h"
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Definitions/NorvaSetting.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Scalability.h"
#include "Storage/NorvaSettingsFileProblems.h"
#include "UnrealEngine.h"

namespace
{

// The state lives in the module's state object instead of in statics here, so the functions below
// and the preview scopes all work on the same instance.
FNorvaSettingsGameUserSettingsState& GameUserSettingsState()
{
	return FNorvaSettingsModuleState::Get().GameUserSettings;
}
} // namespace

// ---------------------------------------------------------------------------
// UNorvaSettingCustomBinding: the interface's operations go to the events.

bool UNorvaSettingCustomBinding::IsSavedElsewhere() const
{
	return bSavedElsewhere;
}

bool UNorvaSettingCustomBinding::ReadValue(const FNorvaSettingContext& Context, FString& OutValue)
{
	// The result of the event is passed on unchanged. With the default event that is false with
	// OutValue untouched, so a caller must test the result before it uses the text.
	return ReceiveReadValue(Context, OutValue);
}

void UNorvaSettingCustomBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	ReceiveApplyValue(Context, Value);
}

bool UNorvaSettingCustomBinding::GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue)
{
	return ReceiveGetDefaultValue(Context, OutValue);
}

bool UNorvaSettingCustomBinding::IsSupported(const FNorvaSettingContext& Context)
{
	return ReceiveIsSupported(Context);
}

bool UNorvaSettingCustomBinding::GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions)
{
	return ReceiveGetOptions(Context, OutOptions);
}

bool UNorvaSettingCustomBinding::StoreValueForNextStart(const FNorvaSettingContext& Context, const FString& Value)
{
	return ReceiveStoreValueForNextStart(Context, Value);
}

bool UNorvaSettingCustomBinding::HasSavedValue(const FNorvaSettingContext& Context)
{
	return ReceiveHasSavedValue(Context);
}

void UNorvaSettingCustomBinding::ProposeValues(
	const FNorvaSettingContext& Context, const TArray<UNorvaSetting*>& Settings, TMap<FGameplayTag, FString>& OutValues)
{
	// A copy: the event's parameter block holds its own array.
	const TArray<UNorvaSetting*> SettingsCopy(Settings);
	ReceiveProposeValues(Context, SettingsCopy, OutValues);
}

void UNorvaSettingCustomBinding::FinishApplying(const FNorvaSettingContext& Context)
{
	ReceiveFinishApplying(Context);
}

void UNorvaSettingCustomBinding::ResetValues(const FNorvaSettingContext& Context)
{
	ReceiveResetValues(Context);
}

void UNorvaSettingCustomBinding::ValueSaved(const FNorvaSettingContext& Context, const FString& Value)
{
	ReceiveValueSaved(Context, Value);
}

void UNorvaSettingCustomBinding::GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	ReceiveGetFacts(Context, Value, InOutFacts);
}

FText UNorvaSettingCustomBinding::GetRestartText(const FNorvaSettingContext& Context, const FString& Value)
{
	return ReceiveGetRestartText(Context, Value);
}

bool UNorvaSettingCustomBinding::IsRestartNeeded(const FNorvaSettingContext& Context)
{
	return ReceiveIsRestartNeeded(Context);
}

bool UNorvaSettingCustomBinding::GetLockReason(const FNorvaSettingContext& Context, FText& OutReason)
{
	return ReceiveGetLockReason(Context, OutReason);
}

// From here on come the defaults used when a subclass leaves an event alone. Those without a
// result do nothing, so a subclass implements just the events it needs.
void UNorvaSettingCustomBinding::ReceiveValueSaved_Implementation(const FNorvaSettingContext&, const FString&) const
{
}

bool UNorvaSettingCustomBinding::ReceiveGetLockReason_Implementation(const FNorvaSettingContext&, FText&) const
{
	return false;
}

bool UNorvaSettingCustomBinding::ReceiveIsRestartNeeded_Implementation(const FNorvaSettingContext&) const
{
	return false;
}

FText UNorvaSettingCustomBinding::ReceiveGetRestartText_Implementation(const FNorvaSettingContext&, const FString&) const
{
	// An empty text stands for having no restart text of its own.
	return FText();
}

void UNorvaSettingCustomBinding::ReceiveGetFacts_Implementation(const FNorvaSettingContext&, const FString&, TArray<FNorvaSettingFact>&) const
{
}

void UNorvaSettingCustomBinding::ReceiveResetValues_Implementation(const FNorvaSettingContext&) const
{
}

void UNorvaSettingCustomBinding::ReceiveFinishApplying_Implementation(const FNorvaSettingContext&) const
{
}

void UNorvaSettingCustomBinding::ReceiveProposeValues_Implementation(
	const FNorvaSettingContext&, const TArray<UNorvaSetting*>&, TMap<FGameplayTag, FString>&) const
{
}

bool UNorvaSettingCustomBinding::ReceiveHasSavedValue_Implementation(const FNorvaSettingContext&) const
{
	// One of two defaults that answer true, the other being ReceiveIsSupported. A binding that can
	// tell whether a value was really stored has to override it.
	return true;
}

bool UNorvaSettingCustomBinding::ReceiveStoreValueForNextStart_Implementation(const FNorvaSettingContext&, const FString&) const
{
	// False reports that nothing was stored, so a binding that can keep a value for the next start
	// must both store it and return true.
	return false;
}

bool UNorvaSettingCustomBinding::ReceiveGetOptions_Implementation(const FNorvaSettingContext&, TArray<FNorvaSettingOption>&) const
{
	return false;
}

bool UNorvaSettingCustomBinding::ReceiveIsSupported_Implementation(const FNorvaSettingContext&) const
{
	// True keeps a custom binding available on every platform and for every player until a
	// subclass narrows it.
	return true;
}

bool UNorvaSettingCustomBinding::ReceiveGetDefaultValue_Implementation(const FNorvaSettingContext&, FString&) const
{
	return false;
}

void UNorvaSettingCustomBinding::ReceiveApplyValue_Implementation(const FNorvaSettingContext&, const FString&) const
{
}

bool UNorvaSettingCustomBinding::ReceiveReadValue_Implementation(const FNorvaSettingContext&, FString&) const
{
	return false;
}

// ---------------------------------------------------------------------------
// UNorvaSettingEngineBinding and the target-name bases

FText UNorvaSettingEngineBinding::GetTargetName() const
{
	// The class name is a fallback that is not localized. Bindings that want a readable name in
	// setup messages override this.
	return FText::FromString(GetClass()->GetName());
}

TSubclassOf<UNorvaSetting> UNorvaSettingEngineBinding::GetRequiredSettingClass() const
{
	// Null means no particular kind of setting is required; CheckBindingKind, for one, accepts any
	// setting when it gets a null class.
	return nullptr;
}

bool UNorvaSettingEngineBinding::ProvidesOptions() const
{
	return false;
}

bool UNorvaSettingEngineBinding::IsPerPlayer() const
{
	return false;
}

void UNorvaSettingEngineBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	// The base checks the scope and nothing else. An override that leaves out the Super call has
	// to call ValidateScope itself, as the brightness calibration does.
	ValidateScope(Setting, SettingName, Problems);
}

FText UNorvaSettingCameraBinding::GetTargetName() const
{
	return FText::FromString(GetClass()->GetName());
}

FText UNorvaSettingInputUsageBinding::GetTargetName() const
{
	return FText::FromString(GetClass()->GetName());
}

// ---------------------------------------------------------------------------
// UNorvaSettingGameUserSettingsBinding

namespace
{
bool HasReadyGameViewport()
{
	// Tested from the outside in, because early in startup the engine object, its viewport client
	// or the client's viewport may not exist yet.
	return GEngine && GEngine->GameViewport && GEngine->GameViewport->Viewport;
}

/** Once the game viewport exists, the engine is asked for its system resolution again, so the new viewport gets it. */
void ReRequestResolution()
{
	// The callback is meant for one viewport only, so it unregisters itself first. Resetting the
	// handle also lets FinishApplying register it again later.
	FNorvaSettingsGameUserSettingsState& State = GameUserSettingsState();
	UGameViewportClient::OnViewportCreated().Remove(State.ResolutionReRequestHandle);
	State.ResolutionReRequestHandle.Reset();
	FSystemResolution::RequestResolutionChange(GSystemResolution.ResX, GSystemResolution.ResY, GSystemResolution.WindowMode);
	// The request repeats the size and window mode the engine already holds, so without a forced
	// refresh it could pass as no change at all.
	GSystemResolution.ForceRefresh();
}

/** Hands the batch's edited scalability levels to the engine without touching the framework's screen percentage. */
void ApplyEditedQualityLevels(UGameUserSettings& Settings)
{
	static const FString ScreenPercentage = TEXT("r.ScreenPercentage");
	const float ResolutionQuality = Settings.ScalabilityQuality.ResolutionQuality;
	// The comparison is with the level in force now, and a quality of zero or less never counts as
	// a change. For example, 75 in the settings against 100 in the engine hands over; 100 against
	// 100 leaves the framework's value in place.
	const bool bHandOverScreenPercentage =
		ResolutionQuality > 0.0f && FMath::Abs(double(ResolutionQuality) - double(Scalability::GetQualityLevels().ResolutionQuality)) > 1e-8;

	// The levels write the screen percentage at the Scalability layer; a framework value on top would hide the new
	// resolution quality until it is written again, so it steps aside while the levels are applied.
	TOptional<FString> FrameworkScreenPercentage;
	if (bHandOverScreenPercentage && NorvaSettings::IsConsoleVariableSetByFramework(ScreenPercentage))
	{
		// The text must be copied before the unset, since afterwards the variable reports the
		// value of a lower layer.
		FrameworkScreenPercentage = NorvaSettings::FindConsoleVariable(ScreenPercentage)->GetString();
		NorvaSettings::UnsetConsoleVariable(ScreenPercentage);
	}

	Scalability::SetQualityLevels(Settings.ScalabilityQuality);

	if (FrameworkScreenPercentage)
	{
		// Written back after the levels, so the framework's value ends up on top again with the
		// new resolution quality stored beneath it.
		NorvaSettings::SetConsoleVariable(ScreenPercentage, *FrameworkScreenPercentage);
	}
	// Zero or less means the levels carry no resolution quality, so the value at the Scalability
	// layer is taken away and the screen percentage falls back to whatever another layer set.
	if (ResolutionQuality <= 0.0f)
	{
		if (IConsoleVariable* Variable = NorvaSettings::FindConsoleVariable(ScreenPercentage))
		{
			Variable->Unset(ECVF_SetByScalability);
		}
	}
}
} // namespace

bool UNorvaSettingGameUserSettingsBinding::IsSavedElsewhere() const
{
	return true;
}

bool UNorvaSettingGameUserSettingsBinding::HasSavedValue(const FNorvaSettingContext&)
{
	return HasSettingsFile();
}

bool UNorvaSettingGameUserSettingsBinding::HasSettingsFile()
{
	FNorvaSettingsGameUserSettingsState& State = GameUserSettingsState();
	// The disk is asked only while no answer is stored. Later calls repeat the first answer, even
	// if a save has created the file in the meantime.
	if (!State.bHasSettingsFile)
	{
		const FString Filename = FConfigCacheIni::GetDestIniFilename(
			TEXT("GameUserSettings"), FConfigCacheIni::GetPlatformName(), *FPaths::GeneratedConfigDir());
		State.bHasSettingsFile = IFileManager::Get().FileExists(Filename);
	}
	return *State.bHasSettingsFile;
}

void UNorvaSettingGameUserSettingsBinding::MarkPendingWork(uint8 Work)
{
	// Bits are only added, so several settings of one batch can mark the same work and it still
	// runs once in FinishApplying.
	GameUserSettingsState().PendingWork |= Work;
}

uint8 UNorvaSettingGameUserSettingsBinding::GetPendingWork()
{
	return GameUserSettingsState().PendingWork;
}

bool UNorvaSettingGameUserSettingsBinding::HasPendingWork(uint8 Work)
{
	// True when at least one of the given bits is pending, not only when all of them are.
	return (GameUserSettingsState().PendingWork & Work) != 0;
}

namespace
{
/**
 * Saves the game user settings. A save whose file is still unwritten after
 * it is reported as the settings file's failures are; the config cache keeps
 * the changed values, and the next save writes them.
 */
void SaveGameUserSettings(UGameUserSettings& Settings)
{
	Settings.SaveSettings();
	const FString Filename = Settings.GetClass()->GetConfigName();
	bool bUnwritten = false;
	{
		// The lock covers just the look at the dirty flag and ends with this block, so the failure
		// is reported without holding it. A missing config or file entry counts as written.
		FConfigReadScopeLock Lock(FConfigCacheIni::GetConfigLock());
		const FConfigFile* File = GConfig ? GConfig->FindConfigFile(Filename) : nullptr;
		bUnwritten = File && File->Dirty;
	}
	// Set on every save, so a later save that succeeds also clears an earlier failure and
	// SaveAgainIfFailed stops trying.
	GameUserSettingsState().bSaveFailed = bUnwritten;
	if (bUnwritten)
	{
		NorvaSettings::ReportSettingsFileWriteFailure(&Settings, Filename);
	}
}
} // namespace

void UNorvaSettingGameUserSettingsBinding::SaveAgainIfFailed()
{
	FNorvaSettingsGameUserSettingsState& State = GameUserSettingsState();
	// The settings object is fetched only after a failure; otherwise the pointer stays null and
	// the call does nothing.
	UGameUserSettings* Settings = State.bSaveFailed ? UGameUserSettings::GetGameUserSettings() : nullptr;
	// Not during a live preview: that one leaves the file alone.
	if (Settings && State.PreviewDepth < 1)
	{
		SaveGameUserSettings(*Settings);
	}
}

void UNorvaSettingGameUserSettingsBinding::FinishApplying(const FNorvaSettingContext&)
{
	using namespace ENorvaSettingsGameUserSettingsWork;

	FNorvaSettingsGameUserSettingsState& State = GameUserSettingsState();
	const uint8 Work = State.PendingWork;
	// The bits are cleared before any work starts, so work marked by something called below is
	// kept for the next run instead of being wiped at the end.
	State.PendingWork = None;
	UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
	if (Work == None || !Settings)
	{
		return;
	}

	if (Work & (FramePacing | QualityLevels))
	{
		// Components drop their render state here and get it back when the block ends. One scope
		// around both steps does this once for frame pacing and quality together.
		FGlobalComponentRecreateRenderStateContext RecreateRenderState;
		if (Work & FramePacing)
		{
			// A project that fixes vertical sync in its engine configuration keeps it.
			if (!NorvaSettings::IsVSyncFixedByEngineConfig())
			{
				if (IConsoleVariable* VSync = NorvaSettings::FindConsoleVariable(TEXT("r.VSync")))
				{
					VSync->Set(Settings->IsVSyncEnabled(), ECVF_SetByGameSetting);
				}
			}
			UNorvaSettingsFrameRateSubsystem::SetFrameRateLimit(Settings->GetFrameRateLimit());
		}
		if (Work & QualityLevels)
		{
			ApplyEditedQualityLevels(*Settings);
		}
	}

	// Skipped once exit has been requested, so a closing game does not change its window any more.
	if ((Work & Resolution) && !IsEngineExitRequested())
	{
		Settings->ApplyResolutionSettings(false);
		// Without a viewport the new size has nothing to act on, so it is asked for again when one
		// is created. The handle test keeps a second batch from registering the callback twice.
		if (!State.ResolutionReRequestHandle.IsValid() && !HasReadyGameViewport())
		{
			State.ResolutionReRequestHandle = UGameViewportClient::OnViewportCreated().AddStatic(&ReRequestResolution);
		}
	}

	// The variable sinks run now, before the save, so code that reacts to changed variables sees
	// the whole batch at once.
	IConsoleManager::Get().CallAllConsoleVariableSinks();

	// A live preview shows the change but leaves the file alone; the real Apply saves.
	if (State.PreviewDepth < 1)
	{
		SaveGameUserSettings(*Settings);
	}
}

// Undoes what FinishApplying may have left behind. The engine's delegate holds a plain pointer to
// a function of this module, so it has to be removed before the module's code goes away. Calling
// this twice does no harm.
void UNorvaSettingGameUserSettingsBinding::RemoveApplyCallback()
{
	FNorvaSettingsGameUserSettingsState& State = GameUserSettingsState();
	if (State.ResolutionReRequestHandle.IsValid())
	{
		UGameViewportClient::OnViewportCreated().Remove(State.ResolutionReRequestHandle);
		State.ResolutionReRequestHandle.Reset();
	}
	State.PendingWork = ENorvaSettingsGameUserSettingsWork::None;
}

bool UNorvaSettingGameUserSettingsBinding::IsApplyCallbackRegistered()
{
	return GameUserSettingsState().ResolutionReRequestHandle.IsValid();
}

// ---------------------------------------------------------------------------
// FNorvaSettingsApplyBatchScope

FNorvaSettingsApplyBatchScope::FNorvaSettingsApplyBatchScope()
{
	// A counter instead of a flag, so scopes can nest: with two open the depth is 2, closing the
	// inner one leaves 1, and saving stays off until the outer one closes too.
	++GameUserSettingsState().PreviewDepth;
}

FNorvaSettingsApplyBatchScope::~FNorvaSettingsApplyBatchScope()
{
	--GameUserSettingsState().PreviewDepth;
}

int32 FNorvaSettingsApplyBatchScope::GetPreviewDepth()
{
	return GameUserSettingsState().PreviewDepth;
}
