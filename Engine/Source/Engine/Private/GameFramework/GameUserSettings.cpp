/*
 * Carries the player's video and quality settings between the config file, its own members and the
 * running engine. Most setters change only members; ApplySettings validates them, pushes them to
 * the engine, tells the UI and saves, while LoadSettings reads the file and validates the result.
 * A second copy of resolution and window mode holds the last confirmed state: ConfirmVideoMode
 * fills it and RevertVideoMode brings it back. Calls to the main steps are counted for tests.
 */
#include "GameFramework/GameUserSettings.h"

#include "DisplayMetrics.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "EngineLogs.h"
#include "HAL/IConsoleManager.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"
#include "RHI.h"
#include "UnrealEngine.h"

#include "EngineTesting.h"

#include <algorithm>

namespace
{
EngineTesting::FGameUserSettingsCallCounts& CallCounts()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static EngineTesting::FGameUserSettingsCallCounts* const Counts = new EngineTesting::FGameUserSettingsCallCounts();
	return *Counts;
}
} // namespace

const EngineTesting::FGameUserSettingsCallCounts& EngineTesting::GetGameUserSettingsCallCounts() { return CallCounts(); }
void EngineTesting::ResetGameUserSettingsCallCounts() { CallCounts() = FGameUserSettingsCallCounts(); }

UGameUserSettings::UGameUserSettings() { SetToDefaults(); }

UGameUserSettings* UGameUserSettings::GetGameUserSettings() { return GEngine ? GEngine->GetGameUserSettings() : nullptr; }

// Applying and saving -------------------------------------------------------------

void UGameUserSettings::ApplySettings(bool bCheckForCommandLineOverrides)
{
	++CallCounts().ApplySettings;
	ApplyResolutionSettings(bCheckForCommandLineOverrides);
	ApplyNonResolutionSettings();
	RequestUIUpdate();
	// Saving comes last because SaveSettings writes the quality levels in effect, and
	// ApplyNonResolutionSettings has only just put the edited ones into effect.
	SaveSettings();
}

void UGameUserSettings::ApplyResolutionSettings(bool bCheckForCommandLineOverrides)
{
	++CallCounts().ApplyResolutionSettings;
	ValidateSettings();

	// Command line overrides go into these locals and not into the members, so they shape this one
	// request and are not saved as the player's choice.
	int32 ResX = ResolutionSizeX;
	int32 ResY = ResolutionSizeY;
	EWindowMode::Type Mode = GetFullscreenMode();
	if (bCheckForCommandLineOverrides)
	{
		const TCHAR* CommandLine = FCommandLine::Get();
		// FParse::Value leaves its target alone when the key is absent, so the validated size
		// stays.
		FParse::Value(CommandLine, TEXT("ResX="), ResX);
		FParse::Value(CommandLine, TEXT("ResY="), ResY);
		// FULLSCREEN wins when both switches are given; with neither, the stored mode stands.
		if (FParse::Param(CommandLine, TEXT("FULLSCREEN")))
		{
			Mode = EWindowMode::Fullscreen;
		}
		else if (FParse::Param(CommandLine, TEXT("WINDOWED")))
		{
			Mode = EWindowMode::Windowed;
		}
	}
	// A zero can still arrive from the command line, or from a desktop size that could not be
	// read. Then no change is requested.
	if (ResX > 0 && ResY > 0)
	{
		FSystemResolution::RequestResolutionChange(ResX, ResY, Mode);
	}
	// Runs the sinks now, so that code watching console variables reacts within this call and not
	// at a later update.
	IConsoleManager::Get().CallAllConsoleVariableSinks();
}

void UGameUserSettings::ApplyNonResolutionSettings()
{
	++CallCounts().ApplyNonResolutionSettings;
	ValidateSettings();

	// A value in the engine configuration's SystemSettings rules vertical sync.
	int32 ConfigVSync = 0;
	// What counts is that the key exists, not its value: the number read is not used, and the
	// player's setting is simply not applied.
	const bool bVSyncFromConfig = GConfig && GConfig->GetInt("SystemSettings", "r.Vsync", ConfigVSync, GEngineIni);
	if (!bVSyncFromConfig)
	{
		if (IConsoleVariable* VSync = IConsoleManager::Get().FindConsoleVariable(TEXT("r.VSync")))
		{
			// The game setting priority is low, so a value set from the console, for example,
			// stays in force.
			VSync->Set(IsVSyncEnabled() ? 1 : 0, ECVF_SetByGameSetting);
		}
	}

	Scalability::SetQualityLevels(ScalabilityQuality);

	if (GEngine)
	{
		GEngine->SetMaxFPS(FrameRateLimit);
	}

	// Only a change of the HDR switch reaches the display; asking again for what
	// runs would log the same refusal every time.
	const IConsoleVariable* HDROutput = IConsoleManager::Get().FindConsoleVariable(TEXT("r.HDR.EnableHDROutput"));
	// Also entered when the setting is off but the output still runs, which turns it off. A
	// refused request resets bUseHDRDisplayOutput, so the next apply finds both off and skips
	// this.
	if (bUseHDRDisplayOutput || (HDROutput && HDROutput->GetInt() != 0))
	{
		EnableHDRDisplayOutput(bUseHDRDisplayOutput, HDRDisplayOutputNits);
	}

	IConsoleManager::Get().CallAllConsoleVariableSinks();
}

void UGameUserSettings::SaveSettings()
{
	++CallCounts().SaveSettings;
	if (!GConfig)
	{
		return;
	}
	// Stamped before writing; otherwise ValidateSettings would discard these values after the next
	// load.
	Version = UE_GAMEUSERSETTINGS_VERSION;
	const FString File = GetClass()->GetConfigName();
	// As on the engine: the levels in effect are saved, so an edit that was
	// never applied does not reach the file.
	Scalability::SaveState(File);
	SaveConfig(CPF_Config, File.c_str());
}

void UGameUserSettings::LoadSettings(bool bForceReload)
{
	++CallCounts().LoadSettings;
	if (GConfig)
	{
		if (bForceReload)
		{
			FString Reloaded;
			// Rereads the file into the config cache first, since LoadConfig below reads from that
			// cache and not from disk.
			FConfigCacheIni::LoadGlobalIniFile(Reloaded, TEXT("GameUserSettings"), nullptr, true);
		}
		const FString File = GetClass()->GetConfigName();
		LoadConfig(GetClass(), File.c_str());
		Scalability::LoadState(File);
	}
	// The member follows the levels in effect, which LoadState has just set from the file. Without
	// a config it takes whatever runs now.
	ScalabilityQuality = Scalability::GetQualityLevels();
	// Runs after everything is read, so that bad or outdated file values are corrected before
	// anyone uses them.
	ValidateSettings();
}

// Drops unapplied resolution and mode edits in favour of what runs. While the system resolution is
// still unknown, the members stay as they are, and ConfirmVideoMode then makes them the state to
// revert to.
void UGameUserSettings::ResetToCurrentSettings()
{
	if (GSystemResolution.ResX > 0 && GSystemResolution.ResY > 0)
	{
		SetScreenResolution(FIntPoint(GSystemResolution.ResX, GSystemResolution.ResY));
		SetFullscreenMode(GSystemResolution.WindowMode);
	}
	ConfirmVideoMode();
	ScalabilityQuality = Scalability::GetQualityLevels();
}

// Leaves Version untouched; ValidateSettings relies on its own stamp after calling this.
void UGameUserSettings::SetToDefaults()
{
	ResolutionSizeX = LastUserConfirmedResolutionSizeX = GetDefaultResolution().X;
	ResolutionSizeY = LastUserConfirmedResolutionSizeY = GetDefaultResolution().Y;
	WindowPosX = GetDefaultWindowPosition().X;
	WindowPosY = GetDefaultWindowPosition().Y;
	FullscreenMode = LastConfirmedFullscreenMode = PreferredFullscreenMode = int32(GetDefaultWindowMode());
	bUseVSync = false;
	FrameRateLimit = 0.0f;
	DisplayID.clear();
	DisplayIndex = -1;
	bUseHDRDisplayOutput = false;
	HDRDisplayOutputNits = 1000;
	bHDRCalibrationUsed = false;
	HDRPaperWhiteNits = 0.0f;
	ScalabilityQuality.SetDefaults();
}

// Repairs the members in place and can be called repeatedly: once the values are valid, another
// pass changes nothing. The version check comes first because it may replace everything the later
// checks look at.
void UGameUserSettings::ValidateSettings()
{
	if (Version != UE_GAMEUSERSETTINGS_VERSION)
	{
		// Values written for another version may mean something else: start over.
		const Scalability::FQualityLevels KeptLevels = ScalabilityQuality;
		SetToDefaults();
		// The defaults would overwrite the quality levels as well; LoadSettings takes those from
		// the running state, so they outlive a version change.
		ScalabilityQuality = KeptLevels;
		Version = UE_GAMEUSERSETTINGS_VERSION;
	}
	// One bad dimension replaces both, as half of a stored pair is no usable size. The running
	// resolution is preferred, then the desktop's.
	if (ResolutionSizeX <= 0 || ResolutionSizeY <= 0)
	{
		const FIntPoint Fallback = GSystemResolution.ResX > 0 && GSystemResolution.ResY > 0
			? FIntPoint(GSystemResolution.ResX, GSystemResolution.ResY)
			: GetDesktopResolution();
		SetScreenResolution(Fallback);
		// The fallback also becomes the confirmed state, so that RevertVideoMode cannot bring back
		// a bad size.
		LastUserConfirmedResolutionSizeX = ResolutionSizeX;
		LastUserConfirmedResolutionSizeY = ResolutionSizeY;
		LastConfirmedFullscreenMode = FullscreenMode;
	}
	// The modes are stored as plain integers, and a file can hold any number; the conversion
	// yields one the enum knows.
	FullscreenMode = int32(EWindowMode::ConvertIntToWindowMode(FullscreenMode));
	LastConfirmedFullscreenMode = int32(EWindowMode::ConvertIntToWindowMode(LastConfirmedFullscreenMode));
	// May only name a fullscreen kind: anything but Fullscreen, Windowed included, becomes
	// WindowedFullscreen.
	PreferredFullscreenMode = PreferredFullscreenMode == int32(EWindowMode::Fullscreen) ? int32(EWindowMode::Fullscreen)
																						 : int32(EWindowMode::WindowedFullscreen);
	if (FrameRateLimit < 0.0f)
	{
		FrameRateLimit = 0.0f;
	}
}

void UGameUserSettings::RequestUIUpdate() { OnGameUserSettingsUINeedsUpdate.Broadcast(); }

bool UGameUserSettings::IsDirty() const { return IsScreenResolutionDirty() || IsFullscreenModeDirty() || IsVSyncDirty(); }

// Compares with the console variable, so vertical sync ruled by the engine configuration can keep
// this true even after an apply.
bool UGameUserSettings::IsVSyncDirty() const
{
	const IConsoleVariable* VSync = IConsoleManager::Get().FindConsoleVariable(TEXT("r.VSync"));
	return VSync && bUseVSync != (VSync->GetInt() != 0);
}

// Without a game viewport there is nothing to differ from, so the answer is false.
bool UGameUserSettings::IsScreenResolutionDirty() const
{
	return GEngine && GEngine->GameViewport && GEngine->GameViewport->Viewport
		&& (ResolutionSizeX != GSystemResolution.ResX || ResolutionSizeY != GSystemResolution.ResY);
}

bool UGameUserSettings::IsFullscreenModeDirty() const
{
	// Asks the viewport for its actual mode, which can differ from the one last requested.
	return GEngine && GEngine->GameViewport && GEngine->GameViewport->Viewport
		&& GetFullscreenMode() != GEngine->GameViewport->Viewport->GetWindowMode();
}

void UGameUserSettings::ConfirmVideoMode()
{
	++CallCounts().ConfirmVideoMode;
	LastConfirmedFullscreenMode = FullscreenMode;
	LastUserConfirmedResolutionSizeX = ResolutionSizeX;
	LastUserConfirmedResolutionSizeY = ResolutionSizeY;
}

void UGameUserSettings::RevertVideoMode()
{
	++CallCounts().RevertVideoMode;
	FullscreenMode = LastConfirmedFullscreenMode;
	ResolutionSizeX = LastUserConfirmedResolutionSizeX;
	ResolutionSizeY = LastUserConfirmedResolutionSizeY;
}

// Resolution and window -------------------------------------------------------------

void UGameUserSettings::SetScreenResolution(FIntPoint Resolution)
{
	if (ResolutionSizeX != Resolution.X || ResolutionSizeY != Resolution.Y)
	{
		ResolutionSizeX = Resolution.X;
		ResolutionSizeY = Resolution.Y;
	}
}

FIntPoint UGameUserSettings::GetDesktopResolution() const
{
	FDisplayMetrics Metrics;
	FDisplayMetrics::RebuildDisplayMetrics(Metrics);
	return FIntPoint(int32(Metrics.PrimaryDisplayWidth), int32(Metrics.PrimaryDisplayHeight));
}

void UGameUserSettings::SetFullscreenMode(EWindowMode::Type InFullscreenMode)
{
	FullscreenMode = int32(EWindowMode::ConvertIntToWindowMode(int32(InFullscreenMode)));
	// Windowed does not touch the preferred mode, so the last fullscreen kind is still known when
	// the player leaves the window.
	if (InFullscreenMode == EWindowMode::Fullscreen || InFullscreenMode == EWindowMode::WindowedFullscreen)
	{
		PreferredFullscreenMode = FullscreenMode;
	}
}

void UGameUserSettings::SetWindowPosition(int32 InWindowPosX, int32 InWindowPosY)
{
	WindowPosX = InWindowPosX;
	WindowPosY = InWindowPosY;
}

void UGameUserSettings::SetDisplayProperties(const FString& InDisplayID, int32 InDisplayIndex)
{
	DisplayID = InDisplayID;
	DisplayIndex = InDisplayIndex;
}

// HDR ---------------------------------------------------------------------------------

bool UGameUserSettings::SupportsHDRDisplayOutput() const { return GRHISupportsHDROutput && IsHDRAllowed(); }

// Takes effect at once, unlike most setters here. When support is missing, a request to enable
// becomes one to disable, while the brightness is stored either way.
void UGameUserSettings::EnableHDRDisplayOutput(bool bEnable, int32 DisplayNits)
{
	if (bEnable && !SupportsHDRDisplayOutput())
	{
		UE_LOG(LogEngine, Warning,
			"HDR display output was asked for, but the graphics back end does not support it or the engine does not allow it; it stays off.");
		bEnable = false;
	}
	if (IConsoleVariable* HDROutput = IConsoleManager::Get().FindConsoleVariable(TEXT("r.HDR.EnableHDROutput")))
	{
		HDROutput->Set(bEnable ? 1 : 0, ECVF_SetByGameSetting);
	}
	// Stores what was granted, not what was asked for, so the member agrees with the refusal.
	bUseHDRDisplayOutput = bEnable;
	HDRDisplayOutputNits = DisplayNits;
}

// Scalability ------------------------------------------------------------------------------

void UGameUserSettings::SetOverallScalabilityLevel(int32 Value) { ScalabilityQuality.SetFromSingleQualityLevel(Value); }

int32 UGameUserSettings::GetOverallScalabilityLevel() const { return ScalabilityQuality.GetSingleQualityLevel(); }

namespace
{
int32 ClampGroupLevel(int32 Group, int32 Value)
{
	const Scalability::FQualityLevels Counts = Scalability::GetQualityLevelCounts();
	// Levels run from 0 to the group's count minus one: with a count of 5, 7 becomes 4 and -1
	// becomes 0. The inner max keeps the upper bound at 0 for an empty group, since std::clamp
	// needs its bounds in order.
	return std::clamp(Value, 0, std::max(*Scalability::GetGroupLevel(Counts, Group) - 1, 0));
}
} // namespace

// The index in each of these setters selects the group whose count limits the value. It must match
// the order used by Scalability::GetGroupLevel, or a level would be clamped by another group's
// range.
void UGameUserSettings::SetViewDistanceQuality(int32 Value) { ScalabilityQuality.ViewDistanceQuality = ClampGroupLevel(0, Value); }
void UGameUserSettings::SetAntiAliasingQuality(int32 Value) { ScalabilityQuality.AntiAliasingQuality = ClampGroupLevel(1, Value); }
void UGameUserSettings::SetShadowQuality(int32 Value) { ScalabilityQuality.ShadowQuality = ClampGroupLevel(2, Value); }
void UGameUserSettings::SetGlobalIlluminationQuality(int32 Value) { ScalabilityQuality.GlobalIlluminationQuality = ClampGroupLevel(3, Value); }
void UGameUserSettings::SetReflectionQuality(int32 Value) { ScalabilityQuality.ReflectionQuality = ClampGroupLevel(4, Value); }
void UGameUserSettings::SetPostProcessingQuality(int32 Value) { ScalabilityQuality.PostProcessQuality = ClampGroupLevel(5, Value); }
void UGameUserSettings::SetTextureQuality(int32 Value) { ScalabilityQuality.TextureQuality = ClampGroupLevel(6, Value); }
void UGameUserSettings::SetVisualEffectQuality(int32 Value) { ScalabilityQuality.EffectsQuality = ClampGroupLevel(7, Value); }
void UGameUserSettings::SetFoliageQuality(int32 Value) { ScalabilityQuality.FoliageQuality = ClampGroupLevel(8, Value); }
void UGameUserSettings::SetShadingQuality(int32 Value) { ScalabilityQuality.ShadingQuality = ClampGroupLevel(9, Value); }
void UGameUserSettings::SetLandscapeQuality(int32 Value) { ScalabilityQuality.LandscapeQuality = ClampGroupLevel(10, Value); }

void UGameUserSettings::SetResolutionScaleValueEx(float NewScaleValue)
{
	ScalabilityQuality.ResolutionQuality = std::clamp(NewScaleValue, 0.0f, 100.0f);
}

void UGameUserSettings::GetResolutionScaleInformationEx(
	float& CurrentScaleNormalized, float& CurrentScaleValue, float& MinScaleValue, float& MaxScaleValue) const
{
	MinScaleValue = 0.0f;
	MaxScaleValue = 100.0f;
	CurrentScaleValue = std::clamp(ScalabilityQuality.ResolutionQuality, MinScaleValue, MaxScaleValue);
	// A stored value of 75 gives 0.75; the fixed bounds keep the divisor at 100.
	CurrentScaleNormalized = (CurrentScaleValue - MinScaleValue) / (MaxScaleValue - MinScaleValue);
}
