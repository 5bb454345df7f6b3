#pragma once
// The player's video settings as the engine keeps them: window mode,
// resolution, monitor, vertical sync, frame-rate limit, HDR output and the
// scalability levels. Config class of the "GameUserSettings" file (section
// "/Script/Engine.GameUserSettings"); the scalability levels are saved in
// its section "ScalabilityGroups".
//
// Setters change this object only; ApplySettings (or the resolution and
// non-resolution halves) hands the values to the engine, SaveSettings writes
// the file.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GenericPlatform/GenericWindowDefinition.h"
#include "Scalability.h"
#include "GameUserSettings.generated.h"

UCLASS(Config = GameUserSettings)
class UGameUserSettings : public UObject
{
	GENERATED_BODY()

public:
	UGameUserSettings();

	/** The engine's object (GEngine->GetGameUserSettings()); null without an engine. */
	static UGameUserSettings* GetGameUserSettings();

	// Applying and saving ---------------------------------------------------------
	/** ApplyResolutionSettings, ApplyNonResolutionSettings, RequestUIUpdate, SaveSettings. */
	virtual void ApplySettings(bool bCheckForCommandLineOverrides);
	/**
	 * Asks the engine for the resolution and window mode (FSystemResolution;
	 * with bCheckForCommandLineOverrides, -ResX=, -ResY=, -FULLSCREEN and
	 * -WINDOWED win), then runs the console-variable sinks.
	 */
	virtual void ApplyResolutionSettings(bool bCheckForCommandLineOverrides);
	/**
	 * Vertical sync (r.VSync at the GameSetting layer, unless the engine
	 * configuration's "SystemSettings" names r.Vsync), the scalability levels,
	 * the frame-rate limit (GEngine->SetMaxFPS), HDR output; then the sinks.
	 */
	virtual void ApplyNonResolutionSettings();
	/** Writes the config properties and the scalability levels to the GameUserSettings file. */
	virtual void SaveSettings();
	/** Reads them back (the file again with bForceReload); the levels in effect become ScalabilityQuality. */
	virtual void LoadSettings(bool bForceReload = false);
	/** Back to what the engine runs with: the system resolution, its window mode and the scalability levels in effect. */
	virtual void ResetToCurrentSettings();
	virtual void SetToDefaults();
	/** Repairs values the engine cannot use (an outdated version, a resolution below 1). */
	virtual void ValidateSettings();
	/** Broadcasts OnGameUserSettingsUINeedsUpdate. */
	void RequestUIUpdate();

	/** The resolution, window mode or vertical sync differs from what the engine runs with. */
	virtual bool IsDirty() const;
	bool IsVSyncDirty() const;
	bool IsScreenResolutionDirty() const;
	bool IsFullscreenModeDirty() const;

	/** The current resolution and window mode become the last confirmed ones. */
	virtual void ConfirmVideoMode();
	/** The last confirmed resolution and window mode come back. */
	virtual void RevertVideoMode();

	// Resolution and window -------------------------------------------------------
	FIntPoint GetScreenResolution() const { return FIntPoint(ResolutionSizeX, ResolutionSizeY); }
	void SetScreenResolution(FIntPoint Resolution);
	FIntPoint GetLastConfirmedScreenResolution() const
	{
		return FIntPoint(LastUserConfirmedResolutionSizeX, LastUserConfirmedResolutionSizeY);
	}
	/** The primary display's size. */
	FIntPoint GetDesktopResolution() const;
	static FIntPoint GetDefaultResolution() { return FIntPoint(0, 0); }
	static FIntPoint GetDefaultWindowPosition() { return FIntPoint(-1, -1); }
	/** Windowed full screen, the general default for games. */
	static EWindowMode::Type GetDefaultWindowMode() { return EWindowMode::WindowedFullscreen; }

	EWindowMode::Type GetFullscreenMode() const { return EWindowMode::ConvertIntToWindowMode(FullscreenMode); }
	void SetFullscreenMode(EWindowMode::Type InFullscreenMode);
	EWindowMode::Type GetLastConfirmedFullscreenMode() const { return EWindowMode::ConvertIntToWindowMode(LastConfirmedFullscreenMode); }
	EWindowMode::Type GetPreferredFullscreenMode() const { return EWindowMode::ConvertIntToWindowMode(PreferredFullscreenMode); }

	FIntPoint GetWindowPosition() const { return FIntPoint(WindowPosX, WindowPosY); }
	void SetWindowPosition(int32 WindowPosX, int32 WindowPosY);

	/** The monitor the game shows on: the platform's device identifier and the index in the display list. */
	void SetDisplayProperties(const FString& InDisplayID, int32 InDisplayIndex);
	const FString& GetDisplayID() const { return DisplayID; }
	int32 GetDisplayIndex() const { return DisplayIndex; }

	// Frame pacing ------------------------------------------------------------------
	bool IsVSyncEnabled() const { return bUseVSync; }
	void SetVSyncEnabled(bool bEnable) { bUseVSync = bEnable; }
	/** Frames per second; 0 is no limit. */
	float GetFrameRateLimit() const { return FrameRateLimit; }
	void SetFrameRateLimit(float NewLimit) { FrameRateLimit = NewLimit; }

	// HDR -----------------------------------------------------------------------------
	/** Whether HDR output is switched on. */
	bool IsHDREnabled() const { return bUseHDRDisplayOutput; }
	/**
	 * Switches HDR output at once (r.HDR.EnableHDROutput at the GameSetting
	 * layer). Enabling where the back end cannot or the engine does not allow
	 * HDR output leaves it off, with a warning.
	 */
	void EnableHDRDisplayOutput(bool bEnable, int32 DisplayNits = 1000);
	/** EnableHDRDisplayOutput at the stored output nits. */
	void SetHDREnabled(bool bEnable) { EnableHDRDisplayOutput(bEnable, HDRDisplayOutputNits); }
	/** The peak luminance HDR output is made for, in nits. */
	int32 GetCurrentHDRDisplayNits() const { return HDRDisplayOutputNits; }
	/** The back end supports HDR output and the engine allows it. */
	bool SupportsHDRDisplayOutput() const;
	/** Whether the output nits come from the player's calibration rather than the system's report. */
	bool IsHDRCalibrationUsed() const { return bHDRCalibrationUsed; }
	void SetHDRCalibrationUsed(bool bUsed) { bHDRCalibrationUsed = bUsed; }
	/** The luminance of interface white in HDR (paper white), in nits; 0 when not set. */
	float GetHDRPaperWhiteNits() const { return HDRPaperWhiteNits; }
	void SetHDRPaperWhiteNits(float Nits) { HDRPaperWhiteNits = Nits; }

	// Scalability ------------------------------------------------------------------------
	/** Every group at that level (the resolution quality stays). */
	void SetOverallScalabilityLevel(int32 Value);
	/** The common level of the groups, -1 when they differ. */
	int32 GetOverallScalabilityLevel() const;
	void SetViewDistanceQuality(int32 Value);
	int32 GetViewDistanceQuality() const { return ScalabilityQuality.ViewDistanceQuality; }
	void SetAntiAliasingQuality(int32 Value);
	int32 GetAntiAliasingQuality() const { return ScalabilityQuality.AntiAliasingQuality; }
	void SetShadowQuality(int32 Value);
	int32 GetShadowQuality() const { return ScalabilityQuality.ShadowQuality; }
	void SetGlobalIlluminationQuality(int32 Value);
	int32 GetGlobalIlluminationQuality() const { return ScalabilityQuality.GlobalIlluminationQuality; }
	void SetReflectionQuality(int32 Value);
	int32 GetReflectionQuality() const { return ScalabilityQuality.ReflectionQuality; }
	void SetPostProcessingQuality(int32 Value);
	int32 GetPostProcessingQuality() const { return ScalabilityQuality.PostProcessQuality; }
	void SetTextureQuality(int32 Value);
	int32 GetTextureQuality() const { return ScalabilityQuality.TextureQuality; }
	void SetVisualEffectQuality(int32 Value);
	int32 GetVisualEffectQuality() const { return ScalabilityQuality.EffectsQuality; }
	void SetFoliageQuality(int32 Value);
	int32 GetFoliageQuality() const { return ScalabilityQuality.FoliageQuality; }
	void SetShadingQuality(int32 Value);
	int32 GetShadingQuality() const { return ScalabilityQuality.ShadingQuality; }
	void SetLandscapeQuality(int32 Value);
	int32 GetLandscapeQuality() const { return ScalabilityQuality.LandscapeQuality; }

	/** The resolution quality, kept within 0..100. */
	void SetResolutionScaleValueEx(float NewScaleValue);
	void GetResolutionScaleInformationEx(float& CurrentScaleNormalized, float& CurrentScaleValue, float& MinScaleValue,
		float& MaxScaleValue) const;

	/**
	 * The levels this object holds, applied by ApplyNonResolutionSettings and
	 * saved by SaveSettings. Public so that a settings front end can edit the
	 * levels of a batch in place.
	 */
	Scalability::FQualityLevels ScalabilityQuality;

	/** The settings screen should read the values again (broadcast by RequestUIUpdate). */
	DECLARE_MULTICAST_DELEGATE(FOnGameUserSettingsUINeedsUpdate);
	FOnGameUserSettingsUINeedsUpdate OnGameUserSettingsUINeedsUpdate;

	// Tests ------------------------------------------------------------------------------
	/** The version the values are written for; older files are reset to the defaults. */
	static constexpr uint32 UE_GAMEUSERSETTINGS_VERSION = 5;

	// Config properties (the file's keys) ------------------------------------------------
	UPROPERTY(Config)
	uint32 Version = 0;
	UPROPERTY(Config)
	bool bUseVSync = false;
	UPROPERTY(Config)
	int32 ResolutionSizeX = 0;
	UPROPERTY(Config)
	int32 ResolutionSizeY = 0;
	UPROPERTY(Config)
	int32 LastUserConfirmedResolutionSizeX = 0;
	UPROPERTY(Config)
	int32 LastUserConfirmedResolutionSizeY = 0;
	UPROPERTY(Config)
	int32 WindowPosX = -1;
	UPROPERTY(Config)
	int32 WindowPosY = -1;
	/** EWindowMode as a number. */
	UPROPERTY(Config)
	int32 FullscreenMode = 1;
	UPROPERTY(Config)
	int32 LastConfirmedFullscreenMode = 1;
	/** The full-screen mode to use when going full screen from a window. */
	UPROPERTY(Config)
	int32 PreferredFullscreenMode = 1;
	UPROPERTY(Config)
	float FrameRateLimit = 0.0f;
	UPROPERTY(Config)
	FString DisplayID;
	UPROPERTY(Config)
	int32 DisplayIndex = -1;
	UPROPERTY(Config)
	bool bUseHDRDisplayOutput = false;
	UPROPERTY(Config)
	int32 HDRDisplayOutputNits = 1000;
	UPROPERTY(Config)
	bool bHDRCalibrationUsed = false;
	UPROPERTY(Config)
	float HDRPaperWhiteNits = 0.0f;

private:
};
