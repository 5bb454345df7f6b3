#pragma once
// The display bindings of the game-user-settings family: window mode, screen
// resolution, monitor, vertical sync, frame-rate limit and resolution scale.
// Each ApplyValue edits the engine's game user settings in memory and marks
// the batch's pending work; the family's FinishApplying applies and saves
// once per batch. Monitor records and resolution lists are rebuilt on every
// call, so they follow monitors that are plugged in or out. Game thread only.

#include "CoreMinimal.h"
#include "GenericPlatform/GenericWindowDefinition.h"
#include "Math/IntPoint.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "NorvaSettingDisplayBindings.generated.h"

/** One monitor as the display bindings list it. */
struct FNorvaSettingsMonitor
{
	/** Position in the display metrics' list, from 0. */
	int32 Index = 0;
	/** The platform's device identifier (also what the graphics interface lists its modes under). */
	FString Id;
	/** Friendly name, else short name, else "Monitor N". */
	FText DisplayName;
	/** Native size; the display rectangle's size when the platform reports none. */
	FIntPoint NativeSize = FIntPoint(0, 0);
	/** The desktop without task bars. */
	FIntPoint WorkAreaSize = FIntPoint(0, 0);
	/** Where the monitor lies on the desktop (right and bottom exclusive). */
	FIntPoint DisplayMin = FIntPoint(0, 0);
	FIntPoint DisplayMax = FIntPoint(0, 0);
	bool bPrimary = false;
};

/** A named resolution-quality preset of the engine's scalability configuration. */
struct FNorvaSettingsResolutionPreset
{
	FName Name;
	/** Percent. */
	float Quality = 100.0f;
};

namespace NorvaSettings
{
/** The monitors of the engine's display metrics, in their order. */
TArray<FNorvaSettingsMonitor> GetMonitors();
/**
 * The monitor the game user settings name: by display Id (ignoring case),
 * else by display index, else the first primary, else 0; -1 without monitors.
 */
int32 FindCurrentMonitor(const TArray<FNorvaSettingsMonitor>& Monitors);
/**
 * The monitor that shows most of the game window; without a window or
 * overlap the first primary, else 0; -1 without monitors.
 */
int32 FindGameWindowMonitor(const TArray<FNorvaSettingsMonitor>& Monitors);
/** The monitor's exclusive full-screen sizes, refresh rates ignored: unique, 720 lines or more when any is, sorted. */
TArray<FIntPoint> GetFullscreenResolutions(const FNorvaSettingsMonitor& Monitor);
/** The sizes a player can pick on the monitor in that mode (full-screen modes, else the standard sizes that fit), sorted. */
TArray<FIntPoint> GetMonitorResolutions(const FNorvaSettingsMonitor& Monitor, bool bExclusiveFullscreen);
/** "WxH". */
FString ResolutionToText(const FIntPoint& Size);

/** "ResolutionPresets" of section "ResolutionQuality" in the scalability configuration, in order. */
TArray<FNorvaSettingsResolutionPreset> GetResolutionPresets();
/**
 * Index of the preset closest to Quality on the same side of 0, the first on
 * ties; unless bNearest only a difference below 0.01 counts. -1 when none.
 */
int32 FindResolutionPreset(const TArray<FNorvaSettingsResolutionPreset>& Presets, float Quality, bool bNearest);

/** The engine configuration's "SystemSettings" holds r.Vsync: vertical sync is the project's, not the player's. */
bool IsVSyncFixedByEngineConfig();
} // namespace NorvaSettings

/** "Fullscreen", "WindowedFullscreen" or "Windowed". */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingWindowModeBinding : public UNorvaSettingGameUserSettingsBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override { return true; }
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;

	/** The window mode an option Id names; false for any other text. */
	static bool ParseWindowMode(const FString& Value, EWindowMode::Type& OutMode);
};

/** "WxH" of the game user settings' resolution. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingResolutionBinding : public UNorvaSettingGameUserSettingsBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override { return true; }
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;

	/** The list's target: the monitor and window mode chosen (pending values included), else the current ones. */
	struct FTarget
	{
		int32 CurrentMonitor = -1;
		EWindowMode::Type CurrentMode = EWindowMode::WindowedFullscreen;
		int32 WantedMonitor = -1;
		EWindowMode::Type WantedMode = EWindowMode::WindowedFullscreen;
	};
	static FTarget ResolveTarget(const FNorvaSettingContext& Context, const TArray<FNorvaSettingsMonitor>& Monitors);
};

/** The monitor's index in the monitor list. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingMonitorBinding : public UNorvaSettingGameUserSettingsBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override { return true; }
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
};

/** "true" or "false". */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingVSyncBinding : public UNorvaSettingGameUserSettingsBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
};

/** Frames per second; 0 is no limit. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingFrameRateLimitBinding : public UNorvaSettingGameUserSettingsBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
	bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
};

/** The name of a resolution preset, or "Custom". */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingResolutionScaleBinding : public UNorvaSettingGameUserSettingsBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override { return true; }
	bool ReadValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	bool GetLockReason(const FNorvaSettingContext& Context, FText& OutReason) override;
};
