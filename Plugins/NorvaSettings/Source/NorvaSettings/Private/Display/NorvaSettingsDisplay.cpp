#include "Display/NorvaSettingsDisplay.h"

#include "DisplayMetrics.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "GameFramework/GameUserSettings.h"
#include "GameWindowFacts.h"
#include "GraphicsAdapters.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/StringUtils.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "RHI.h"


namespace
{
constexpr float StandardDisplayGamma = 2.2f;
constexpr float DefaultPaperWhiteNits = 203.0f;
constexpr int32 DefaultPeakNits = 1000;
/** How long enumerated output luminances stay good. */
constexpr double LuminanceCacheSeconds = 2.0;
/** A side of the largest display mode when no monitor reports one. */
constexpr int32 UnknownDisplayModeSide = 16384;

/** A desktop rectangle; right and bottom exclusive. */
struct FDesktopRect
{
	int32 Left = 0;
	int32 Top = 0;
	int32 Right = 0;
	int32 Bottom = 0;
};

FDesktopRect ToDesktopRect(const FIntRect& Rect)
{
	return {Rect.Min.X, Rect.Min.Y, Rect.Max.X, Rect.Max.Y};
}

/** Rounded to the nearest integer, halves up, kept inside the integer range (a NaN gives 0). */
int32 RoundHalfUpToInt(double Value)
{
	const double Rounded = FMath::RoundToDouble(Value);
	if (!(Rounded == Rounded))
	{
		return 0;
	}
	if (Rounded <= double(MIN_int32))
	{
		return MIN_int32;
	}
	if (Rounded >= double(MAX_int32))
	{
		return MAX_int32;
	}
	return int32(Rounded);
}

int64 OverlapArea(const FDesktopRect& A, const FDesktopRect& B)
{
	const int64 Width = FMath::Max<int64>(0, int64(FMath::Min(A.Right, B.Right)) - FMath::Max(A.Left, B.Left));
	const int64 Height = FMath::Max<int64>(0, int64(FMath::Min(A.Bottom, B.Bottom)) - FMath::Max(A.Top, B.Top));
	return Width * Height;
}

/**
 * Index of the rectangle that overlaps Window most, the earlier one on equal
 * areas; INDEX_NONE for an empty list, or when bMustOverlap and none overlaps.
 */
template <class TItem, class TRectOf>
int32 FindLargestOverlap(const TArray<TItem>& Items, const FDesktopRect& Window, bool bMustOverlap, TRectOf RectOf)
{
	int32 Best = INDEX_NONE;
	int64 BestArea = bMustOverlap ? 0 : -1;
	for (int32 Index = 0; Index < Items.Num(); ++Index)
	{
		const int64 Area = OverlapArea(RectOf(Items[Index]), Window);
		if (Area > BestArea)
		{
			Best = Index;
			BestArea = Area;
		}
	}
	return Best;
}

/** One graphics output as last enumerated. */
struct FOutputLuminance
{
	FDesktopRect Rect;
	float MaxLuminance = 0.0f;
};

struct FLuminanceCache
{
	TArray<FOutputLuminance> Outputs;
	TOptional<double> LastRefreshSeconds;
};

FLuminanceCache& GetLuminanceCache()
{
	static FLuminanceCache Cache;
	return Cache;
}

/** Enumerates the outputs again when the cache was never filled or is older than its lifetime. */
const TArray<FOutputLuminance>& GetOutputLuminances()
{
	FLuminanceCache& Cache = GetLuminanceCache();
	const double Now = FPlatformTime::Seconds();
	// A clock that went back (another clock put in place) counts as stale too.
	if (Cache.LastRefreshSeconds && Now >= *Cache.LastRefreshSeconds && Now - *Cache.LastRefreshSeconds <= LuminanceCacheSeconds)
	{
		return Cache.Outputs;
	}
	Cache.Outputs.Reset();
	Cache.LastRefreshSeconds = Now;
	TArray<TSharedPtr<IGraphicsAdapter>> Adapters;
	if (!IPlatformGraphicsAdapters::Get().EnumAdapters(Adapters))
	{
		return Cache.Outputs;
	}
	for (const TSharedPtr<IGraphicsAdapter>& Adapter : Adapters)
	{
		if (!Adapter)
		{
			continue;
		}
		for (const FGraphicsOutputDesc& Output : Adapter->GetOutputs())
		{
			if (Output.bHasExtendedDesc)
			{
				Cache.Outputs.Add({ToDesktopRect(Output.DesktopCoordinates), Output.MaxLuminance});
			}
		}
	}
	return Cache.Outputs;
}

const UEngine* GetEngineDefaults()
{
	return GEngine ? GetDefault<UEngine>(GEngine->GetClass()) : GetDefault<UEngine>();
}

UGameUserSettings* GetEngineGameUserSettings()
{
	return GEngine ? GEngine->GetGameUserSettings() : nullptr;
}

/** The HDR display's peak when HDR is in effect on a known display that reports HDR and a peak. */
TOptional<int32> GetKnownHDRPeakNits(const FNorvaSettingsHDRDisplayInfo& Info)
{
	if (Info.bHDRAllowed && Info.bHDRSupported && Info.bHDREnabled && Info.bDisplayKnown && Info.bDisplayReportsHDR
		&& Info.DisplayPeakNits > 0.0f)
	{
		return RoundHalfUpToInt(Info.DisplayPeakNits);
	}
	return {};
}

/** The variable's value when it exists. */
TOptional<float> ReadConsoleFloat(const TCHAR* Name)
{
	if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name))
	{
		return Variable->GetFloat();
	}
	return {};
}
} // namespace

namespace NorvaSettings
{
float GetDisplayGamma()
{
	const UEngine* Defaults = GetEngineDefaults();
	const float Gamma = Defaults ? Defaults->DisplayGamma : 0.0f;
	return Gamma > 0.0f ? Gamma : StandardDisplayGamma;
}

float GetConfiguredApplicationScale()
{
	float Scale = 0.0f;
	if (!GConfig || GEngineIni.IsEmpty()
		|| !GConfig->GetFloat(TEXT("/Script/Engine.UserInterfaceSettings"), TEXT("ApplicationScale"), Scale, GEngineIni))
	{
		return 1.0f;
	}
	return Scale > 0.0f ? Scale : 1.0f;
}

bool GetDefaultSubtitlesEnabled()
{
	const UEngine* Defaults = GetEngineDefaults();
	return Defaults ? Defaults->bSubtitlesEnabled : true;
}

bool HasEngine()
{
	return GEngine != nullptr;
}

FIntPoint GetLargestDisplayMode()
{
	FDisplayMetrics Metrics;
	FDisplayMetrics::RebuildDisplayMetrics(Metrics);
	FIntPoint Largest(0, 0);
	// Keeps the larger of each side, within the 32-bit range.
	const auto Offer = [&Largest](int64 Width, int64 Height) {
		Largest.X = int32(FMath::Clamp<int64>(Width, Largest.X, 0x7fffffff));
		Largest.Y = int32(FMath::Clamp<int64>(Height, Largest.Y, 0x7fffffff));
	};
	for (const FMonitorInfo& Monitor : Metrics.MonitorInfo)
	{
		Offer(Monitor.MaxResolution.X, Monitor.MaxResolution.Y);
		Offer(Monitor.NativeWidth, Monitor.NativeHeight);
		FScreenResolutionArray Modes;
		if (RHIGetAvailableResolutions(Monitor.ID, Modes, true))
		{
			for (const FScreenResolutionRHI& Mode : Modes)
			{
				Offer(Mode.Width, Mode.Height);
			}
		}
	}
	return FIntPoint(Largest.X > 0 ? Largest.X : UnknownDisplayModeSide, Largest.Y > 0 ? Largest.Y : UnknownDisplayModeSide);
}

FNorvaSettingsHDRDisplayInfo GetHDRDisplayInfo()
{
	FNorvaSettingsHDRDisplayInfo Info;
	Info.bHDRAllowed = IsHDRAllowed();
	Info.bHDRSupported = GRHISupportsHDROutput;
	const UGameUserSettings* UserSettings = GetEngineGameUserSettings();
	Info.bHDREnabled = UserSettings && UserSettings->IsHDREnabled();

	if (!GEngine || !GEngine->GameViewport || !GEngine->GameViewport->Viewport || !FGameWindowFacts::HasWindow())
	{
		return Info;
	}
	FDisplayInformationArray Displays;
	RHIGetDisplaysInformation(Displays);
	if (Displays.IsEmpty())
	{
		return Info;
	}

	const FVector2D Position = FGameWindowFacts::GetPositionInScreen();
	const FVector2D Size = FGameWindowFacts::GetSizeInScreen();
	const FDesktopRect Window{RoundHalfUpToInt(Position.X), RoundHalfUpToInt(Position.Y), RoundHalfUpToInt(Position.X + Size.X),
		RoundHalfUpToInt(Position.Y + Size.Y)};

	// Off every display, the first one stands for the display under the window.
	const int32 DisplayIndex = FindLargestOverlap(Displays, Window, false,
		[](const FDisplayInformation& Display) { return ToDesktopRect(Display.DesktopCoordinates); });
	Info.bDisplayReportsHDR = Displays[size_t(DisplayIndex)].bHDRSupported;

	// An output the window does not touch says nothing about the window's peak.
	const TArray<FOutputLuminance>& Outputs = GetOutputLuminances();
	const int32 OutputIndex = FindLargestOverlap(Outputs, Window, true, [](const FOutputLuminance& Output) { return Output.Rect; });
	if (OutputIndex != INDEX_NONE && Outputs[size_t(OutputIndex)].MaxLuminance > 0.0f)
	{
		Info.DisplayPeakNits = Outputs[size_t(OutputIndex)].MaxLuminance;
	}

	Info.bDisplayKnown = true;
	return Info;
}

bool IsHDRSupported()
{
	// Only the first two facts matter here: no need to look at displays.
	return IsHDRAllowed() && GRHISupportsHDROutput;
}

bool IsHDRInEffect()
{
	const FNorvaSettingsHDRDisplayInfo Info = GetHDRDisplayInfo();
	return Info.bHDRAllowed && Info.bHDRSupported && Info.bHDREnabled && (!Info.bDisplayKnown || Info.bDisplayReportsHDR);
}

bool IsHDROnNonHDRDisplay()
{
	const FNorvaSettingsHDRDisplayInfo Info = GetHDRDisplayInfo();
	return Info.bHDRAllowed && Info.bHDRSupported && Info.bHDREnabled && Info.bDisplayKnown && !Info.bDisplayReportsHDR;
}

TOptional<int32> GetDisplayMaxNits()
{
	return GetKnownHDRPeakNits(GetHDRDisplayInfo());
}

float GetHDRPaperWhiteNits()
{
	const TOptional<float> Mode = ReadConsoleFloat(TEXT("r.HDR.UI.Luminance.Mode"));
	const TCHAR* LuminanceName = Mode && *Mode == 1.0f ? TEXT("r.HDR.UI.Luminance") : TEXT("r.HDR.PaperWhite");
	if (const TOptional<float> Luminance = ReadConsoleFloat(LuminanceName); Luminance && *Luminance > 0.0f)
	{
		return *Luminance;
	}
	if (const UGameUserSettings* UserSettings = GetEngineGameUserSettings(); UserSettings && UserSettings->GetHDRPaperWhiteNits() > 0.0f)
	{
		return UserSettings->GetHDRPaperWhiteNits();
	}
	return DefaultPaperWhiteNits;
}

int32 ResolvePeakNits(const FString& OptionText)
{
	const FString Text = OptionText.TrimStartAndEnd();
	if (Text.IsNumeric() && !Text.Contains(TEXT("."), ESearchCase::CaseSensitive))
	{
		const int64 Nits = FCString::Atoi64(*Text);
		if (Nits >= 100 && Nits <= 10000)
		{
			return int32(Nits);
		}
	}
	if (const TOptional<int32> Peak = GetKnownHDRPeakNits(GetHDRDisplayInfo()))
	{
		return *Peak;
	}
	return DefaultPeakNits;
}

Scalability::FQualityLevels& GetPendingQualityLevels()
{
	if (UGameUserSettings* UserSettings = GetEngineGameUserSettings())
	{
		// Taken once per batch: the bindings of the batch edit single groups in it, the batch's flush applies it.
		if (!UNorvaSettingGameUserSettingsBinding::HasPendingWork(ENorvaSettingsGameUserSettingsWork::QualityLevels))
		{
			UserSettings->ScalabilityQuality = Scalability::GetQualityLevels();
			UNorvaSettingGameUserSettingsBinding::MarkPendingWork(ENorvaSettingsGameUserSettingsWork::QualityLevels);
		}
		return UserSettings->ScalabilityQuality;
	}
	static Scalability::FQualityLevels DefaultLevels;
	return DefaultLevels;
}

int32 GetScalabilityLevelCount(int32 Group)
{
	const Scalability::FQualityLevels Counts = Scalability::GetQualityLevelCounts();
	const int32* Count = Scalability::GetGroupLevel(Counts, Group);
	return FMath::Max(Count ? *Count : 0, 1);
}

FName GetScalabilityLevelName(int32 Level)
{
	switch (Level)
	{
	case 0: return FName(TEXT("Low"));
	case 1: return FName(TEXT("Medium"));
	case 2: return FName(TEXT("High"));
	case 3: return FName(TEXT("Epic"));
	case 4: return FName(TEXT("Cinematic"));
	default: return FName(TEXT("Level") + FString::FromInt(Level));
	}
}
} // namespace NorvaSettings
