#pragma once
// State of the settings module that outlives any one game instance: the
// pending work of the game-user-settings bindings and the frame-rate
// take-over of t.MaxFPS. It belongs to the module and is released at module
// stop (UNorvaSettingGameUserSettingsBinding::RemoveApplyCallback, then
// UNorvaSettingsFrameRateSubsystem::ShutdownModule). Game thread only; the
// fields are plain, unsynchronised state.

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "UObject/WeakObjectPtr.h"

class FNorvaSettingsNarrationBackend;
class IConsoleVariable;
struct FNorvaSettingsVideoMemoryQuery;

/** The game-user-settings bindings' share of the module state. */
struct FNorvaSettingsGameUserSettingsState
{
	/** ENorvaSettingsGameUserSettingsWork flags of the current apply batch. */
	uint8 PendingWork = 0;
	/** Above 0 while a live preview is being applied (FNorvaSettingsApplyBatchScope). */
	int32 PreviewDepth = 0;
	/** HasSettingsFile's answer, computed once per process; none until asked. */
	TOptional<bool> bHasSettingsFile;
	/** The one-shot resolution re-request waiting for the game viewport; none when invalid. */
	FDelegateHandle ResolutionReRequestHandle;
	/** The last save did not reach the disk: the next one writes its values again. */
	bool bSaveFailed = false;
};

/** The module-wide half of the frame-rate subsystems. */
struct FNorvaSettingsFrameRateState
{
	/** The cap last published by any frame-rate subsystem; 0 = none. */
	float PublishedCap = 0.0f;
	/** The game's own frame-rate limit; none before the first SetFrameRateLimit. */
	TOptional<float> GameFrameRateLimit;
	/** The framework owns t.MaxFPS. */
	bool bHoldingMaxFPS = false;
	/** The value t.MaxFPS had when the framework took it over. */
	float SavedMaxFPS = 0.0f;
	/** The value the framework last wrote. */
	float AppliedMaxFPS = 0.0f;
	/** Set while the framework itself writes t.MaxFPS. */
	bool bWritingMaxFPS = false;
	/** The variable the change callback is installed on, and its handle. */
	IConsoleVariable* WatchedMaxFPS = nullptr;
	FDelegateHandle MaxFPSChangedHandle;
	/** The re-assert scheduled for the next core tick; none when invalid. */
	FTSTicker::FDelegateHandle ReassertHandle;
};

/** The background volume: who set it last, and what to give back. */
struct FNorvaSettingsBackgroundVolumeState
{
	/** The audio subsystem that last set the engine's unfocused volume multiplier. */
	TWeakObjectPtr<UObject> Owner;
	/** The engine's multiplier at first use, 0..1. */
	TOptional<float> BaseMultiplier;
	/** The text of [Audio] UnfocusedVolumeMultiplier before the first change; empty when it did not exist. */
	bool bEntryCaptured = false;
	TOptional<FString> EntryText;
};

/** Frame-generation and latency writes waiting for their game instance's viewport (NorvaSettings::DeferReapply). */
struct FNorvaSettingsDeferredReapplyState
{
	struct FEntry
	{
		TWeakObjectPtr<UObject> GameInstance;
		TWeakObjectPtr<UObject> Binding;
		TFunction<void()> Callback;
	};
	TArray<FEntry> Entries;
	/** The every-frame ticker that visits the entries; none when invalid. */
	FTSTicker::FDelegateHandle TickerHandle;
};

struct FNorvaSettingsModuleState
{
	FNorvaSettingsGameUserSettingsState GameUserSettings;
	FNorvaSettingsFrameRateState FrameRate;
	/** The shared video-memory query, made by the first FNorvaSettingsVideoMemory::Get. */
	TSharedPtr<FNorvaSettingsVideoMemoryQuery> VideoMemoryQuery;
	FNorvaSettingsBackgroundVolumeState BackgroundVolume;
	/** The camera feature is registered with the engine. */
	bool bCameraFeatureRegistered = false;
	/** While a launch option fixes the language, the text language's first apply was swallowed. */
	bool bLaunchLanguageApplySwallowed = false;
	FNorvaSettingsDeferredReapplyState DeferredReapply;
	/** The colour-vision deficiency (EColorVisionDeficiency) and its strength 0..1, as the bindings last set them. */
	uint8 ColorVisionType = 0;
	float ColorVisionSeverity = 1.0f;
	/** The narration back end the settings UI installed; null or empty without one. */
	TSharedPtr<FNorvaSettingsNarrationBackend> NarrationBackend;

	/** The process's one module state. */
	static FNorvaSettingsModuleState& Get();
};
