/*
 * Connects player settings for window mode, resolution, monitor, VSync, frame-rate limit and
 * resolution scale to the engine's own state. Each binding reads text from UGameUserSettings or
 * the scalability levels, and its ApplyValue parses text back and stores it there. Five of the
 * bindings then call MarkPendingWork with the kind of work that is due, while resolution scale
 * goes through the pending quality levels. The helpers in NorvaSettings turn display metrics and
 * configuration into monitors, sizes and presets. Monitor, mode and resolution depend on each
 * other, so the resolution binding looks up the other two choices before it builds its list or
 * default.
 */
#include "Bindings/NorvaSettingDisplayBindings.h"

#include "Bindings/NorvaSettingsFramesPerSecondCheck.h"

#include "DisplayMetrics.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "GameFramework/GameUserSettings.h"
#include "GameWindowFacts.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/StringUtils.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Display/NorvaSettingsDisplay.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Vendor/NorvaSettingsVendorTypes.h"
#include "RHI.h"
#include "UnrealClient.h"
#include "Vendor/NorvaSettingsVendorDetection.h"

// LOCTEXT takes its namespace from this macro, so it must stay defined for the whole body and is
// undefined again at the end.
#define LOCTEXT_NAMESPACE "NorvaSettingsDisplayBindings"

namespace
{

/** The fallback list of window sizes, in the order it is offered. */
constexpr FIntPoint StandardWindowSizes[] = {{1280, 720}, {1280, 800}, {1366, 768}, {1440, 900}, {1600, 900}, {1680, 1050}, {1920, 1080},
	{1920, 1200}, {2560, 1080}, {2560, 1440}, {2560, 1600}, {3440, 1440}, {3840, 2160}};

// Null until the engine object exists, so callers check the result before they use it.
UGameUserSettings* FindGameUserSettings()
{
	return GEngine ? GEngine->GetGameUserSettings() : nullptr;
}

// Width decides first and height breaks ties: 1280x720 comes before 1280x800, and both come before
// 1366x768.
bool IsBelow(const FIntPoint& A, const FIntPoint& B)
{
	return A.X != B.X ? A.X < B.X : A.Y < B.Y;
}

void SortSizes(TArray<FIntPoint>& Sizes)
{
	Sizes.StableSort(IsBelow);
}

// Filters out zero or negative sizes, which would otherwise end up as an option or a default such
// as "0x0".
bool BothAtLeastOne(const FIntPoint& Size)
{
	return Size.X >= 1 && Size.Y >= 1;
}

// Left and top can be negative on a desktop with several monitors; the difference still gives the
// size. A rectangle from -1920 to 0 is 1920 wide.
FIntPoint RectSize(const FPlatformRect& Rect)
{
	return FIntPoint(Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
}

/**
 * The scope checks, then: a new window mode, monitor or resolution can leave the screen unreadable, so the
 * keep-or-revert dialog is suggested.
 */
void ValidateScreenChangingSetup(const UNorvaSettingEngineBinding& Binding, const UNorvaSetting* Setting, const FText& SettingName,
	TArray<FNorvaSettingsCoreSetupProblem>& Problems)
{
	// Runs even for a null Setting; only the suggestion below needs the object, because it reads a
	// flag from it.
	Binding.ValidateScope(Setting, SettingName, Problems);
	if (Setting == nullptr || Setting->bNeedsConfirmation)
	{
		return;
	}
	const FText TargetName = Binding.GetTargetName();
	NorvaSettingsCore::AddSetupProblem(Problems,
		FNorvaSettingsCoreSetupProblem(EMessageSeverity::Info,
			FText::Format(LOCTEXT("SuggestConfirmation",
							  "{0}: a new {1} can leave the screen unreadable, and Needs Confirmation is not ticked, so a wrong choice is not "
							  "reverted by itself."),
				SettingName, TargetName),
			LOCTEXT("SuggestConfirmationFix", "Set Apply Mode to On Apply and tick Needs Confirmation."), Setting));
}

/** The value of "Key=Value" inside a configuration structure text, quotes removed; empty when absent. */
FString StructField(const FString& Text, const char* Key)
{
	// Strips the outer brackets, splits at commas and compares the trimmed text before the first
	// equals sign. With (Name="Quality", ResolutionQuality=66.7), the key "ResolutionQuality"
	// gives 66.7 and "Name" gives Quality without its quotes.
	FString Inner = Text.TrimStartAndEnd();
	if (Inner.StartsWith(TEXT("("), ESearchCase::CaseSensitive))
	{
		Inner.RightChopInline(1);
	}
	if (Inner.EndsWith(TEXT(")"), ESearchCase::CaseSensitive))
	{
		Inner.LeftChopInline(1);
	}
	TArray<FString> Parts;
	Inner.ParseIntoArray(Parts, TEXT(","), true);
	for (const FString& Part : Parts)
	{
		int32 Equals = INDEX_NONE;
		// The whole key is compared, not a part of it, so "Name" does not match an entry called
		// "DisplayName". Parts without an equals sign are skipped.
		if (!Part.FindChar('=', Equals) || !Part.Left(Equals).TrimStartAndEnd().Equals(Key, ESearchCase::IgnoreCase))
		{
			continue;
		}
		FString Value = Part.Mid(Equals + 1).TrimStartAndEnd();
		// The length check matters for a value that is one lone quote: it both starts and ends
		// with a quote, but there is no pair to remove.
		if (Value.Len() >= 2 && Value.StartsWith(TEXT("\""), ESearchCase::CaseSensitive) && Value.EndsWith(TEXT("\""), ESearchCase::CaseSensitive))
		{
			Value = Value.Mid(1, Value.Len() - 2);
		}
		return Value;
	}
	return FString();
}
} // namespace

// ---------------------------------------------------------------------------
// Monitors, sizes and presets

TArray<FNorvaSettingsMonitor> NorvaSettings::GetMonitors()
{
	// The metrics are rebuilt on each call, so the list reflects the displays connected at that
	// moment. An index is therefore only meaningful against the list it came from or one with the
	// same order.
	FDisplayMetrics Metrics;
	FDisplayMetrics::RebuildDisplayMetrics(Metrics);
	TArray<FNorvaSettingsMonitor> Monitors;
	for (int32 Index = 0; Index < Metrics.MonitorInfo.Num(); ++Index)
	{
		const FMonitorInfo& Info = Metrics.MonitorInfo[Index];
		FNorvaSettingsMonitor& Monitor = Monitors.AddDefaulted_GetRef();
		// Index equals the position in the array. FindCurrentMonitor and FindGameWindowMonitor
		// return this value and callers use it to index the array, so the list must not be
		// filtered or reordered without renumbering.
		Monitor.Index = Index;
		Monitor.Id = Info.ID;
		// The label falls back from the friendly name to the device name and then to a number. The
		// number counts from 1 for players, so index 0 reads "Monitor 1".
		if (!Info.FriendlyName.IsEmpty())
		{
			Monitor.DisplayName = FText::FromString(Info.FriendlyName);
		}
		else if (!Info.Name.IsEmpty())
		{
			Monitor.DisplayName = FText::FromString(Info.Name);
		}
		else
		{
			Monitor.DisplayName = FText::Format(NSLOCTEXT("NorvaSettingsDisplays", "MonitorNumber", "Monitor {0}"), FText::AsNumber(Index + 1));
		}
		const FIntPoint RectangleSize = RectSize(Info.DisplayRect);
		// When either native dimension is missing, the desktop rectangle stands in for both, so
		// width and height never come from different sources.
		Monitor.NativeSize = Info.NativeWidth < 1 || Info.NativeHeight < 1 ? RectangleSize : FIntPoint(Info.NativeWidth, Info.NativeHeight);
		Monitor.WorkAreaSize = RectSize(Info.WorkArea);
		Monitor.DisplayMin = FIntPoint(Info.DisplayRect.Left, Info.DisplayRect.Top);
		Monitor.DisplayMax = FIntPoint(Info.DisplayRect.Right, Info.DisplayRect.Bottom);
		Monitor.bPrimary = Info.bIsPrimary;
	}
	return Monitors;
}

namespace
{
int32 FirstPrimaryOrZero(const TArray<FNorvaSettingsMonitor>& Monitors)
{
	// INDEX_NONE comes back only for an empty list; otherwise the result is a valid array
	// position, even when no monitor is flagged as primary.
	if (Monitors.IsEmpty())
	{
		return INDEX_NONE;
	}
	const int32 Primary = Monitors.IndexOfByPredicate([](const FNorvaSettingsMonitor& Monitor) { return Monitor.bPrimary; });
	return Primary != INDEX_NONE ? Primary : 0;
}
} // namespace

int32 NorvaSettings::FindCurrentMonitor(const TArray<FNorvaSettingsMonitor>& Monitors)
{
	if (const UGameUserSettings* Settings = FindGameUserSettings())
	{
		// The stored ID is tried before the stored index because an index can point at another
		// monitor once displays are added, removed or reordered.
		if (!Settings->GetDisplayID().IsEmpty())
		{
			for (const FNorvaSettingsMonitor& Monitor : Monitors)
			{
				if (Monitor.Id.Equals(Settings->GetDisplayID(), ESearchCase::IgnoreCase))
				{
					return Monitor.Index;
				}
			}
		}
		// Reached when no ID is stored or that monitor is not in the list. An index outside the
		// list falls through to the primary monitor.
		const int32 DisplayIndex = Settings->GetDisplayIndex();
		if (Monitors.IsValidIndex(DisplayIndex))
		{
			return DisplayIndex;
		}
	}
	return FirstPrimaryOrZero(Monitors);
}

int32 NorvaSettings::FindGameWindowMonitor(const TArray<FNorvaSettingsMonitor>& Monitors)
{
	// Picks the monitor that shows the largest part of the window, going by where the window is
	// and not by the stored setting.
	if (FGameWindowFacts::HasWindow())
	{
		const FVector2D Position = FGameWindowFacts::GetPositionInScreen();
		const FVector2D Size = FGameWindowFacts::GetSizeInScreen();
		const double Left = Position.X;
		const double Top = Position.Y;
		const double Right = Position.X + Size.X;
		const double Bottom = Position.Y + Size.Y;
		int32 Best = INDEX_NONE;
		double BestArea = 0.0;
		for (const FNorvaSettingsMonitor& Monitor : Monitors)
		{
			// Overlap is the smaller far edge minus the larger near edge. A window from 1800 to
			// 2200 across monitors 0 to 1920 and 1920 to 3840 overlaps them by 120 and 280, so
			// with equal heights the second one wins.
			const double Width = FMath::Min(Right, double(Monitor.DisplayMax.X)) - FMath::Max(Left, double(Monitor.DisplayMin.X));
			const double Height = FMath::Min(Bottom, double(Monitor.DisplayMax.Y)) - FMath::Max(Top, double(Monitor.DisplayMin.Y));
			// Both sides must be positive before they are multiplied. A window diagonally off a
			// monitor has two negative overlaps, whose product would look like a real area.
			const double Area = Width > 0.0 && Height > 0.0 ? Width * Height : 0.0;
			// Strictly greater, so an equal split keeps the monitor listed first, and a window
			// outside all monitors leaves Best unset and goes to the primary fallback.
			if (Area > BestArea)
			{
				Best = Monitor.Index;
				BestArea = Area;
			}
		}
		if (Best != INDEX_NONE)
		{
			return Best;
		}
	}
	return FirstPrimaryOrZero(Monitors);
}

TArray<FIntPoint> NorvaSettings::GetFullscreenResolutions(const FNorvaSettingsMonitor& Monitor)
{
	// An empty result means the mode query failed or gave nothing; GetMonitorResolutions then
	// falls back to the standard sizes.
	FScreenResolutionArray Modes;
	TArray<FIntPoint> Sizes;
	if (!RHIGetAvailableResolutions(Monitor.Id, Modes, true))
	{
		return Sizes;
	}
	for (const FScreenResolutionRHI& Mode : Modes)
	{
		// The mode's dimensions are unsigned, so they are capped at the largest int32 before the
		// cast; a bigger value would otherwise turn negative. AddUnique keeps one entry for a size
		// that is reported more than once.
		const FIntPoint Size(int32(FMath::Min<uint32>(Mode.Width, 0x7fffffffu)), int32(FMath::Min<uint32>(Mode.Height, 0x7fffffffu)));
		Sizes.AddUnique(Size);
	}
	// Small modes are for old hardware; keep them only when the display has nothing taller.
	const bool bAnyTall = Sizes.ContainsByPredicate([](const FIntPoint& Size) { return Size.Y >= 720; });
	if (bAnyTall)
	{
		// Only height counts here: 1024x768 stays, while 1280x600 goes as soon as some mode
		// reaches 720.
		Sizes.RemoveAll([](const FIntPoint& Size) { return Size.Y < 720; });
	}
	SortSizes(Sizes);
	return Sizes;
}

TArray<FIntPoint> NorvaSettings::GetMonitorResolutions(const FNorvaSettingsMonitor& Monitor, bool bExclusiveFullscreen)
{
	// Exclusive full screen starts from the modes the display reports. Windowed modes, and a
	// display that reports none, use the standard sizes that fit.
	TArray<FIntPoint> Sizes;
	if (bExclusiveFullscreen)
	{
		Sizes = GetFullscreenResolutions(Monitor);
	}
	if (Sizes.IsEmpty())
	{
		// A window has to fit beside the taskbar, so the work area is the limit unless it is
		// unknown. With a 1920x1080 screen and a 1920x1040 work area, the standard sizes end at
		// 1600x900, because 1680x1050 is 10 pixels too tall.
		const FIntPoint Limit = bExclusiveFullscreen || !BothAtLeastOne(Monitor.WorkAreaSize) ? Monitor.NativeSize : Monitor.WorkAreaSize;
		for (const FIntPoint& Size : StandardWindowSizes)
		{
			if (Size.X <= Limit.X && Size.Y <= Limit.Y)
			{
				Sizes.Add(Size);
			}
		}
	}
	if (BothAtLeastOne(Monitor.NativeSize))
	{
		// The native size is added even when it exceeds the work area, so the list contains the
		// value that GetDefaultValue offers for this monitor. In the 1920x1040 example, 1920x1080
		// comes back here as the sixth size.
		Sizes.AddUnique(Monitor.NativeSize);
	}
	SortSizes(Sizes);
	return Sizes;
}

// This text is both the stored value and the option Id, and ApplyValue hands it to
// ParseResolution, so a change of format must be matched there. It carries no spaces or digit
// grouping, unlike the label shown to players.
FString NorvaSettings::ResolutionToText(const FIntPoint& Size)
{
	return FString::Printf(TEXT("%dx%d"), Size.X, Size.Y);
}

TArray<FNorvaSettingsResolutionPreset> NorvaSettings::GetResolutionPresets()
{
	TArray<FNorvaSettingsResolutionPreset> Presets;
	TArray<FString> Entries;
	// Without the configuration system or a scalability file name the list is empty, which callers
	// accept.
	if (!GConfig || GScalabilityIni.IsEmpty())
	{
		return Presets;
	}
	GConfig->GetArray("ResolutionQuality", "ResolutionPresets", Entries, GScalabilityIni);
	for (const FString& Entry : Entries)
	{
		const FString Name = StructField(Entry, "Name");
		// An entry without a name is dropped, since the name is what gets stored and looked up
		// again.
		if (Name.IsEmpty())
		{
			continue;
		}
		FNorvaSettingsResolutionPreset& Preset = Presets.AddDefaulted_GetRef();
		Preset.Name = FName(Name);
		double Quality = 100.0;
		// A quality that cannot be parsed becomes 100 instead of dropping the preset. The test
		// reads the parse result, so whatever a failed parse leaves in Quality is not used.
		Preset.Quality = NorvaSettings::ParseNumberText(StructField(Entry, "ResolutionQuality"), Quality) ? float(Quality) : 100.0f;
	}
	return Presets;
}

// Without bNearest only a preset within 0.01 counts; with it the closest one wins. For 70 against
// presets 50 and 66.67, the nearest is 66.67 and the exact search gives INDEX_NONE.
int32 NorvaSettings::FindResolutionPreset(const TArray<FNorvaSettingsResolutionPreset>& Presets, float Quality, bool bNearest)
{
	int32 Best = INDEX_NONE;
	double BestDifference = 0.0;
	for (int32 Index = 0; Index < Presets.Num(); ++Index)
	{
		const float PresetQuality = Presets[Index].Quality;
		// Positive qualities are compared only with positive ones, and zero or less only with zero
		// or less. A quality of 5 therefore never resolves to a preset of 0, however near it is.
		if ((PresetQuality > 0.0f) != (Quality > 0.0f))
		{
			continue;
		}
		const double Difference = FMath::Abs(double(PresetQuality) - double(Quality));
		// The tolerance absorbs rounding between configuration text and floats: 66.667 still
		// matches 66.67. On equal differences the earlier preset is kept.
		if ((bNearest || Difference < 0.01) && (Best == INDEX_NONE || Difference < BestDifference))
		{
			Best = Index;
			BestDifference = Difference;
		}
	}
	return Best;
}

bool NorvaSettings::IsVSyncFixedByEngineConfig()
{
	FString Configured;
	// Only the presence of the key counts, not its value. VSync's IsSupported turns this around,
	// so a configured entry makes that setting unsupported.
	return GConfig && GConfig->GetString("SystemSettings", "r.Vsync", Configured, GEngineIni);
}

// ---------------------------------------------------------------------------
// Window mode

FText UNorvaSettingWindowModeBinding::GetTargetName() const
{
	return LOCTEXT("WindowModeTarget", "Window Mode");
}

TSubclassOf<UNorvaSetting> UNorvaSettingWindowModeBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

void UNorvaSettingWindowModeBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScreenChangingSetup(*this, Setting, SettingName, Problems);
}

// FName comparison ignores case, so "fullscreen" is accepted too. Unknown text returns false and
// leaves OutMode as it was. These names must stay equal to the ones ReadValue writes and
// GetOptions offers.
bool UNorvaSettingWindowModeBinding::ParseWindowMode(const FString& Value, EWindowMode::Type& OutMode)
{
	const FName Id(Value);
	if (Id == FName("Fullscreen"))
	{
		OutMode = EWindowMode::Fullscreen;
	}
	else if (Id == FName("WindowedFullscreen"))
	{
		OutMode = EWindowMode::WindowedFullscreen;
	}
	else if (Id == FName("Windowed"))
	{
		OutMode = EWindowMode::Windowed;
	}
	else
	{
		return false;
	}
	return true;
}

bool UNorvaSettingWindowModeBinding::ReadValue(const FNorvaSettingContext&, FString& OutValue)
{
	const UGameUserSettings* Settings = FindGameUserSettings();
	if (!Settings)
	{
		return false;
	}
	switch (Settings->GetFullscreenMode())
	{
	case EWindowMode::Fullscreen: OutValue = "Fullscreen"; break;
	case EWindowMode::Windowed: OutValue = "Windowed"; break;
	// Any mode other than the two above reads as WindowedFullscreen, so the value is one that
	// ParseWindowMode accepts.
	default: OutValue = "WindowedFullscreen"; break;
	}
	return true;
}

void UNorvaSettingWindowModeBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	EWindowMode::Type Mode = EWindowMode::WindowedFullscreen;
	UGameUserSettings* Settings = FindGameUserSettings();
	// Text that does not parse changes nothing and marks no work, so the starting value of Mode is
	// never applied.
	if (Settings && ParseWindowMode(Value, Mode))
	{
		Settings->SetFullscreenMode(Mode);
		// Window mode, resolution and monitor all mark the same kind of work, because each of them
		// changes how the game window is placed on screen.
		MarkPendingWork(ENorvaSettingsGameUserSettingsWork::Resolution);
	}
}

bool UNorvaSettingWindowModeBinding::GetOptions(const FNorvaSettingContext&, TArray<FNorvaSettingOption>& OutOptions)
{
	OutOptions.Add({FName("Windowed"), LOCTEXT("Windowed", "Windowed")});
	OutOptions.Add({FName("WindowedFullscreen"), LOCTEXT("WindowedFullscreen", "Windowed Fullscreen")});
	// The engine asks the same viewport before it goes to exclusive full screen.
	const bool bExclusiveUnavailable =
		GEngine && GEngine->GameViewport && GEngine->GameViewport->Viewport && !GEngine->GameViewport->Viewport->IsExclusiveFullscreenSupported();
	// Exclusive full screen is hidden only when a viewport exists and says no. Before there is a
	// viewport, the option is offered.
	if (!bExclusiveUnavailable)
	{
		OutOptions.Add({FName("Fullscreen"), LOCTEXT("Fullscreen", "Fullscreen")});
	}
	return true;
}

// ---------------------------------------------------------------------------
// Resolution

FText UNorvaSettingResolutionBinding::GetTargetName() const
{
	return LOCTEXT("ResolutionTarget", "Screen Resolution");
}

TSubclassOf<UNorvaSetting> UNorvaSettingResolutionBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

void UNorvaSettingResolutionBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScreenChangingSetup(*this, Setting, SettingName, Problems);
}

bool UNorvaSettingResolutionBinding::ReadValue(const FNorvaSettingContext&, FString& OutValue)
{
	const UGameUserSettings* Settings = FindGameUserSettings();
	// A stored size of zero or less counts as no value, so it is never shown as a resolution.
	if (!Settings || !BothAtLeastOne(Settings->GetScreenResolution()))
	{
		return false;
	}
	OutValue = NorvaSettings::ResolutionToText(Settings->GetScreenResolution());
	return true;
}

void UNorvaSettingResolutionBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	int32 Width = 0;
	int32 Height = 0;
	UGameUserSettings* Settings = FindGameUserSettings();
	if (Settings && NorvaSettings::ParseResolution(Value, Width, Height))
	{
		Settings->SetScreenResolution(FIntPoint(Width, Height));
		MarkPendingWork(ENorvaSettingsGameUserSettingsWork::Resolution);
	}
}

UNorvaSettingResolutionBinding::FTarget UNorvaSettingResolutionBinding::ResolveTarget(
	const FNorvaSettingContext& Context, const TArray<FNorvaSettingsMonitor>& Monitors)
{
	// Current describes what the engine's settings hold, Wanted what the settings in this context
	// ask for. Wanted starts as a copy, so a project without a window mode or monitor setting
	// still gets a usable target.
	FTarget Target;
	if (const UGameUserSettings* Settings = FindGameUserSettings())
	{
		Target.CurrentMode = Settings->GetFullscreenMode();
	}
	Target.CurrentMonitor = NorvaSettings::FindCurrentMonitor(Monitors);
	Target.WantedMode = Target.CurrentMode;
	Target.WantedMonitor = Target.CurrentMonitor;

	FString Chosen;
	EWindowMode::Type ChosenMode = EWindowMode::WindowedFullscreen;
	if (Context.GetSettingValueByBinding(UNorvaSettingWindowModeBinding::StaticClass(), Chosen)
		&& UNorvaSettingWindowModeBinding::ParseWindowMode(Chosen, ChosenMode))
	{
		Target.WantedMode = ChosenMode;
	}
	double ChosenIndex = 0.0;
	// The range check comes before the cast to int32, so an index stored for a monitor that is now
	// gone, such as 2 with two monitors connected, keeps the current monitor.
	if (Context.GetSettingValueByBinding(UNorvaSettingMonitorBinding::StaticClass(), Chosen) && NorvaSettings::ParseNumberText(Chosen, ChosenIndex)
		&& ChosenIndex >= 0.0 && ChosenIndex < double(Monitors.Num()))
	{
		Target.WantedMonitor = int32(ChosenIndex);
	}
	return Target;
}

bool UNorvaSettingResolutionBinding::GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue)
{
	const TArray<FNorvaSettingsMonitor> Monitors = NorvaSettings::GetMonitors();
	const FTarget Target = ResolveTarget(Context, Monitors);
	// The index is INDEX_NONE when no monitors were found, so it has to be checked before the
	// array is read.
	if (!Monitors.IsValidIndex(Target.WantedMonitor) || !BothAtLeastOne(Monitors[Target.WantedMonitor].NativeSize))
	{
		return false;
	}
	OutValue = NorvaSettings::ResolutionToText(Monitors[Target.WantedMonitor].NativeSize);
	return true;
}

bool UNorvaSettingResolutionBinding::GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions)
{
	const TArray<FNorvaSettingsMonitor> Monitors = NorvaSettings::GetMonitors();
	const FTarget Target = ResolveTarget(Context, Monitors);
	TArray<FIntPoint> Sizes;
	if (Monitors.IsValidIndex(Target.WantedMonitor))
	{
		// The wanted mode decides the source of the sizes: picking Fullscreen switches to display
		// modes even while the game still runs in a window.
		Sizes = NorvaSettings::GetMonitorResolutions(Monitors[Target.WantedMonitor], Target.WantedMode == EWindowMode::Fullscreen);
	}
	// The size in use stays pickable where it belongs (or when nothing else is known).
	if (const UGameUserSettings* Settings = FindGameUserSettings())
	{
		const FIntPoint Current = Settings->GetScreenResolution();
		// The current size belongs to the current mode and monitor. A custom 1500x850 window stays
		// in the list until the player picks another mode or monitor, then it drops out unless the
		// list would be empty.
		const bool bSameTarget = Target.WantedMode == Target.CurrentMode && Target.WantedMonitor == Target.CurrentMonitor;
		if (BothAtLeastOne(Current) && !Sizes.Contains(Current) && (bSameTarget || Sizes.IsEmpty()))
		{
			Sizes.Add(Current);
		}
	}
	// Sorted again because the current size was appended at the end.
	SortSizes(Sizes);
	for (const FIntPoint& Size : Sizes)
	{
		// The Id uses the parseable form and the label turns grouping off, so players read "1920 x
		// 1080" and not "1,920 x 1,080".
		OutOptions.Add({FName(NorvaSettings::ResolutionToText(Size)),
			FText::Format(NSLOCTEXT("NorvaSettingsDisplays", "ResolutionText", "{0} x {1}"), FText::AsNumber(Size.X, &FNumberFormattingOptions::DefaultNoGrouping()),
				FText::AsNumber(Size.Y, &FNumberFormattingOptions::DefaultNoGrouping()))});
	}
	return !Sizes.IsEmpty();
}

// ---------------------------------------------------------------------------
// Monitor

FText UNorvaSettingMonitorBinding::GetTargetName() const
{
	return LOCTEXT("MonitorTarget", "Monitor");
}

TSubclassOf<UNorvaSetting> UNorvaSettingMonitorBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

void UNorvaSettingMonitorBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScreenChangingSetup(*this, Setting, SettingName, Problems);
}

bool UNorvaSettingMonitorBinding::ReadValue(const FNorvaSettingContext&, FString& OutValue)
{
	const int32 Current = NorvaSettings::FindCurrentMonitor(NorvaSettings::GetMonitors());
	// Negative only when there are no monitors, since FindCurrentMonitor otherwise ends at the
	// primary or the first one.
	if (Current < 0)
	{
		return false;
	}
	OutValue = FString::FromInt(Current);
	return true;
}

void UNorvaSettingMonitorBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	UGameUserSettings* Settings = FindGameUserSettings();
	double Index = 0.0;
	if (!Settings || !NorvaSettings::ParseNumberText(Value, Index))
	{
		return;
	}
	const TArray<FNorvaSettingsMonitor> Monitors = NorvaSettings::GetMonitors();
	// The index must be a whole number inside the fresh list: with two monitors, 0 and 1 pass
	// while 1.5 and 2 are ignored.
	if (Index >= 0.0 && Index < double(Monitors.Num()) && Index == FMath::FloorToDouble(Index))
	{
		const FNorvaSettingsMonitor& Monitor = Monitors[int32(Index)];
		// The ID and the index are stored together, which gives FindCurrentMonitor its fallback
		// when the ID no longer matches.
		Settings->SetDisplayProperties(Monitor.Id, Monitor.Index);
		MarkPendingWork(ENorvaSettingsGameUserSettingsWork::Resolution);
	}
}

bool UNorvaSettingMonitorBinding::GetDefaultValue(const FNorvaSettingContext&, FString& OutValue)
{
	// Unlike FindCurrentMonitor, this does not settle for the first monitor: with no primary
	// flagged there is no default.
	for (const FNorvaSettingsMonitor& Monitor : NorvaSettings::GetMonitors())
	{
		if (Monitor.bPrimary)
		{
			OutValue = FString::FromInt(Monitor.Index);
			return true;
		}
	}
	return false;
}

bool UNorvaSettingMonitorBinding::IsSupported(const FNorvaSettingContext&)
{
	// With a single monitor there is nothing to choose.
	return NorvaSettings::GetMonitors().Num() > 1;
}

bool UNorvaSettingMonitorBinding::GetOptions(const FNorvaSettingContext&, TArray<FNorvaSettingOption>& OutOptions)
{
	const TArray<FNorvaSettingsMonitor> Monitors = NorvaSettings::GetMonitors();
	for (const FNorvaSettingsMonitor& Monitor : Monitors)
	{
		// The Id is the index that ReadValue returns and ApplyValue parses. Two identical monitors
		// can share a label but still have different Ids.
		OutOptions.Add({FName(FString::FromInt(Monitor.Index)),
			Monitor.bPrimary ? FText::Format(LOCTEXT("PrimaryMonitor", "{0} (main)"), Monitor.DisplayName) : Monitor.DisplayName});
	}
	return !Monitors.IsEmpty();
}

// ---------------------------------------------------------------------------
// Vertical sync

FText UNorvaSettingVSyncBinding::GetTargetName() const
{
	return LOCTEXT("VSyncTarget", "VSync");
}

TSubclassOf<UNorvaSetting> UNorvaSettingVSyncBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingToggle::StaticClass();
}

bool UNorvaSettingVSyncBinding::ReadValue(const FNorvaSettingContext&, FString& OutValue)
{
	const UGameUserSettings* Settings = FindGameUserSettings();
	if (!Settings)
	{
		return false;
	}
	// ApplyValue reads this text back through ParseBoolText, so the two must agree on the
	// spelling.
	OutValue = Settings->IsVSyncEnabled() ? "true" : "false";
	return true;
}

void UNorvaSettingVSyncBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	bool bOn = false;
	UGameUserSettings* Settings = FindGameUserSettings();
	if (Settings && NorvaSettings::ParseBoolText(Value, bOn))
	{
		Settings->SetVSyncEnabled(bOn);
		// VSync and the frame-rate limit both mark FramePacing and not Resolution, so changing
		// them does not ask for resolution work.
		MarkPendingWork(ENorvaSettingsGameUserSettingsWork::FramePacing);
	}
}

bool UNorvaSettingVSyncBinding::IsSupported(const FNorvaSettingContext&)
{
	return !NorvaSettings::IsVSyncFixedByEngineConfig();
}

// ---------------------------------------------------------------------------
// Frame-rate limit

FText UNorvaSettingFrameRateLimitBinding::GetTargetName() const
{
	return LOCTEXT("FrameRateTarget", "Frame Rate Limit");
}

TSubclassOf<UNorvaSetting> UNorvaSettingFrameRateLimitBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

void UNorvaSettingFrameRateLimitBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	// Option Ids are what ApplyValue parses as the limit, so an Id that is not a number would be a
	// choice with no effect.
	NorvaSettings::CheckFramesPerSecondOptions(Setting, SettingName,
		LOCTEXT("BadFrameRateOption", "{0}: the option Id {1} is not a number of frames per second."),
		LOCTEXT("BadFrameRateOptionFix", "Use numbers as option Ids (60, 120) and 0 for no limit; the Display Name is what players read."),
		Problems);
}

bool UNorvaSettingFrameRateLimitBinding::ReadValue(const FNorvaSettingContext&, FString& OutValue)
{
	const UGameUserSettings* Settings = FindGameUserSettings();
	if (!Settings)
	{
		return false;
	}
	// A negative stored limit reads as 0, the Id for no limit, so it matches that option and also
	// passes the check in ApplyValue.
	const double Limit = FMath::Max(0.0, double(Settings->GetFrameRateLimit()));
	OutValue = NorvaSettings::FormatNumber(Limit, NorvaSettings::CountDecimals(Limit));
	return true;
}

void UNorvaSettingFrameRateLimitBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	double Limit = 0.0;
	UGameUserSettings* Settings = FindGameUserSettings();
	// Zero is accepted because it removes the limit; negative numbers and text that is not a
	// number leave the stored limit alone.
	if (Settings && NorvaSettings::ParseNumberText(Value, Limit) && Limit >= 0.0)
	{
		Settings->SetFrameRateLimit(float(Limit));
		MarkPendingWork(ENorvaSettingsGameUserSettingsWork::FramePacing);
	}
}

// ---------------------------------------------------------------------------
// Resolution scale

namespace
{
// Reads the scalability levels the engine reports now, not the pending ones, so a preset picked
// but not yet flushed does not show here.
float GetEngineResolutionQuality()
{
	return Scalability::GetQualityLevels().ResolutionQuality;
}

// The preset names in the list get a translated label, whatever their case. A name a project adds
// itself is shown as written in the configuration.
FText PresetText(FName Name)
{
	struct FKnown
	{
		const char* Name;
		FText Text;
	};
	const FKnown Known[] = {{"Default", LOCTEXT("PresetDefault", "Default")}, {"Performance", LOCTEXT("PresetPerformance", "Performance")},
		{"Balanced", LOCTEXT("PresetBalanced", "Balanced")}, {"Quality", LOCTEXT("PresetQuality", "Quality")},
		{"Native", LOCTEXT("PresetNative", "Native")}};
	const FString NameText = Name.ToString();
	for (const FKnown& Entry : Known)
	{
		if (NameText.Equals(Entry.Name, ESearchCase::IgnoreCase))
		{
			return Entry.Text;
		}
	}
	return FText::FromName(Name);
}
} // namespace

FText UNorvaSettingResolutionScaleBinding::GetTargetName() const
{
	return LOCTEXT("ResolutionScaleTarget", "Resolution Scale");
}

TSubclassOf<UNorvaSetting> UNorvaSettingResolutionScaleBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

bool UNorvaSettingResolutionScaleBinding::ReadValue(const FNorvaSettingContext&, FString& OutValue)
{
	const TArray<FNorvaSettingsResolutionPreset> Presets = NorvaSettings::GetResolutionPresets();
	const int32 Found = NorvaSettings::FindResolutionPreset(Presets, GetEngineResolutionQuality(), false);
	// "Custom" stands for a quality that matches no preset. GetOptions runs the same exact search
	// and adds an option with this Id in that case, so the value read has an entry to select.
	OutValue = Found >= 0 ? Presets[Found].Name.ToString() : FString("Custom");
	return true;
}

void UNorvaSettingResolutionScaleBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	UGameUserSettings* Settings = FindGameUserSettings();
	if (!Settings)
	{
		return;
	}
	// The quality is looked up by name at the moment of applying. "Custom" or a removed preset
	// normally matches nothing, and then the quality stays as it is.
	const FName Wanted(Value);
	for (const FNorvaSettingsResolutionPreset& Preset : NorvaSettings::GetResolutionPresets())
	{
		if (Preset.Name == Wanted)
		{
			// The batch's levels first, so the new resolution quality lands in the copy the flush applies.
			NorvaSettings::GetPendingQualityLevels();
			Settings->SetResolutionScaleValueEx(Preset.Quality);
			return;
		}
	}
}

bool UNorvaSettingResolutionScaleBinding::GetOptions(const FNorvaSettingContext&, TArray<FNorvaSettingOption>& OutOptions)
{
	const TArray<FNorvaSettingsResolutionPreset> Presets = NorvaSettings::GetResolutionPresets();
	for (const FNorvaSettingsResolutionPreset& Preset : Presets)
	{
		OutOptions.Add({Preset.Name, PresetText(Preset.Name)});
	}
	const float Current = GetEngineResolutionQuality();
	if (NorvaSettings::FindResolutionPreset(Presets, Current, false) < 0)
	{
		// The label shows the rounded percentage, so 66.7 reads "Custom (67 %)"; the quality
		// itself is not changed.
		OutOptions.Add({FName("Custom"), FText::Format(LOCTEXT("CustomScale", "Custom ({0} %)"), FText::AsNumber(int32(FMath::RoundHalfFromZero(Current))))});
	}
	return !OutOptions.IsEmpty();
}

bool UNorvaSettingResolutionScaleBinding::GetLockReason(const FNorvaSettingContext& Context, FText& OutReason)
{
	// An active upscaler takes over the resolution, so the setting is locked and its name goes
	// into the reason. Null means no upscaler is active and the setting stays open.
	const FNorvaSettingsVendorProfile* Upscaler = NorvaSettings::FindActiveUpscalerProfile(this, Context);
	if (!Upscaler)
	{
		return false;
	}
	OutReason = FText::Format(LOCTEXT("QualitySetsResolution", "Upscaling Quality sets the resolution while {0} is the Upscaler."), Upscaler->Name);
	return true;
}

#undef LOCTEXT_NAMESPACE
