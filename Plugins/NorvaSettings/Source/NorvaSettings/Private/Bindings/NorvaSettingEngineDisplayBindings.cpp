/*
 * Turns the saved text of display settings into engine state: gamma, frame-rate caps, game speed,
 * screen margins and the performance overlay. A binding states which kind of setting it accepts,
 * checks a designer's setup, and in ApplyValue parses the text and hands the result to the engine
 * or a subsystem. Text that does not parse leaves the current state alone, except for the
 * frame-rate caps, where it means no cap. Screen margins are the one part with state of its own:
 * one process-wide record links ApplyValue, the viewport resize callback and ApplyScreenMargins,
 * and the margin must be stored there before the callback is updated.
 */
#include "Bindings/NorvaSettingEngineDisplayBindings.h"

#include "Bindings/NorvaSettingDisplayBindings.h"
#include "Bindings/NorvaSettingsFramesPerSecondCheck.h"
#include "CoreGlobals.h"
#include "DisplayMetrics.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "GameSpeed/NorvaSettingsGameSpeedSubsystem.h"
#include "HAL/IConsoleManager.h"
#include "Misc/StringUtils.h"
#include "Misc/CoreDelegates.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "UnrealClient.h"

namespace
{
// The largest margin per side. With a viewport that fills the display, 1 - 2 * 0.45 = 0.1 of each
// axis is left, so the interface keeps some room.
constexpr float MaxScreenMargin = 0.45f;

/** The screen margins' process-wide state. */
struct FScreenMarginsState
{
	// Share cut off at each side, from 0 to MaxScreenMargin; 0 means no margins. It is kept
	// because a resize must apply the same margin again.
	float Margin = 0.0f;
	// True from the moment ApplyScreenMargins writes the safe-zone variables until a margin of 0
	// takes them back. It tells a margin of 0 whether there is anything to undo.
	bool bOverridesActive = false;
	// Valid while OnViewportResized is registered, so it also guards against a second
	// registration.
	FDelegateHandle ResizedHandle;
};

// The function-local static is built on first use and then shared by the free functions and the
// binding's static getters.
FScreenMarginsState& MarginsState()
{
	static FScreenMarginsState State;
	return State;
}

// The order matters: ApplyScreenMargins writes the horizontal ratio to entries 0 and 1 and the
// vertical one to entries 2 and 3.
const TCHAR* const SafeZoneRatioNames[] = {
	TEXT("SafeZone.Ratio.Left"), TEXT("SafeZone.Ratio.Right"), TEXT("SafeZone.Ratio.Top"), TEXT("SafeZone.Ratio.Bottom")};
const TCHAR* const SafeZoneEnableName = TEXT("SafeZone.EnableOverrides");

} // namespace

// ---------------------------------------------------------------------------
// Display gamma

FText UNorvaSettingDisplayGammaBinding::GetTargetName() const
{
	return NSLOCTEXT("NorvaSettingsDisplayBindings", "DisplayGammaTarget", "Brightness");
}

TSubclassOf<UNorvaSetting> UNorvaSettingDisplayGammaBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingSlider::StaticClass();
}

void UNorvaSettingDisplayGammaBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	double Gamma = 0.0;
	// Zero, a negative number or unreadable text keeps the present gamma: "2.2" sets 2.2, "0"
	// changes nothing.
	if (GEngine && NorvaSettings::ParseNumberText(Value, Gamma) && Gamma > 0.0)
	{
		GEngine->DisplayGamma = float(Gamma);
	}
}

bool UNorvaSettingDisplayGammaBinding::IsSupported(const FNorvaSettingContext&)
{
	return GEngine != nullptr;
}

// ---------------------------------------------------------------------------
// Frame-rate caps

FText UNorvaSettingFrameRateCapBinding::GetTargetName() const
{
	return Cap == ENorvaSettingsFrameRateCap::Background
			   ? NSLOCTEXT("NorvaSettingsFrameRateBindings", "BackgroundCapTarget", "Frame Rate Cap (background)")
			   : NSLOCTEXT("NorvaSettingsFrameRateBindings", "MenuCapTarget", "Frame Rate Cap (menus)");
}

TSubclassOf<UNorvaSetting> UNorvaSettingFrameRateCapBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

void UNorvaSettingFrameRateCapBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	NorvaSettings::CheckFramesPerSecondOptions(Setting, SettingName,
		NSLOCTEXT("NorvaSettingsFrameRateBindings", "BadCapOption", "{0}: the option Id {1} is not a number of frames per second."),
		NSLOCTEXT("NorvaSettingsFrameRateBindings", "BadCapOptionFix",
			"Use numbers as option Ids (30, 60) and 0 for no cap; the Display Name is what players read."),
		Problems);
}

void UNorvaSettingFrameRateCapBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	UNorvaSettingsFrameRateSubsystem* FrameRate = UNorvaSettingsFrameRateSubsystem::Get(Context.GameInstance);
	if (!FrameRate)
	{
		return;
	}
	// Anything but a positive number means no cap.
	double FramesPerSecond = 0.0;
	// Both setters below get 0 for no cap: "60" gives 60, while "0", "-5" and "abc" give 0. The
	// old cap is therefore replaced even when the text is unreadable.
	const float CapValue = NorvaSettings::ParseNumberText(Value, FramesPerSecond) && FramesPerSecond > 0.0 ? float(FramesPerSecond) : 0.0f;
	if (Cap == ENorvaSettingsFrameRateCap::Background)
	{
		FrameRate->SetBackgroundCap(CapValue);
	}
	else
	{
		FrameRate->SetMenuCap(CapValue);
	}
}

void UNorvaSettingFrameRateCapBinding::GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	if (GIsEditor)
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Info,
			NSLOCTEXT("NorvaSettingsFrameRateBindings", "CapInEditor", "In the editor this has no effect. Test it in a Standalone Game.")});
	}
	double CapValue = 0.0;
	double Limit = 0.0;
	FString LimitText;
	// Both numbers must be positive, as 0 stands for no cap or no limit. A cap of 60 with a limit
	// of 30 gets the note; a cap of 30 with a limit of 60 does not, because there the cap is the
	// one that bites.
	if (NorvaSettings::ParseNumberText(Value, CapValue) && CapValue > 0.0
		&& Context.GetSettingValueByBinding(UNorvaSettingFrameRateLimitBinding::StaticClass(), LimitText)
		&& NorvaSettings::ParseNumberText(LimitText, Limit) && Limit > 0.0 && CapValue >= Limit)
	{
		InOutFacts.Add(
			{ENorvaSettingFactStyle::Plain, NSLOCTEXT("NorvaSettingsFrameRateBindings", "LimitIsLower", "Frame Rate Limit is lower, so it applies here too.")});
	}
	if (Cap == ENorvaSettingsFrameRateCap::Menu && Context.GameInstance && Context.GameInstance->GetNumLocalPlayers() > 1)
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Plain,
			NSLOCTEXT("NorvaSettingsFrameRateBindings", "SplitScreenMenus", "In split screen it applies only while every player has a menu open.")});
	}
}

// ---------------------------------------------------------------------------
// Game speed

FText UNorvaSettingGameSpeedBinding::GetTargetName() const
{
	return NSLOCTEXT("NorvaSettingsGameSpeedBinding", "GameSpeedTarget", "Game Speed");
}

TSubclassOf<UNorvaSetting> UNorvaSettingGameSpeedBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingSlider::StaticClass();
}

void UNorvaSettingGameSpeedBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	const UNorvaSettingSlider* Slider = Cast<UNorvaSettingSlider>(Setting);
	// The cast also gives null for a null setting, so the range checks below run only on a real
	// slider.
	if (Slider == nullptr)
	{
		return;
	}
	// The range checks are independent: a slider from 0 to 2 gets this error and the warning
	// below.
	if (Slider->MinValue <= 0.0f)
	{
		NorvaSettingsCore::AddSetupError(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsGameSpeedBinding", "SpeedFromZero", "{0} starts at {1}, but a speed of 0 or less would stop the game world."),
				SettingName, FText::AsNumber(Slider->MinValue)),
			NSLOCTEXT("NorvaSettingsGameSpeedBinding", "SpeedFromZeroFix", "Set Min Value above 0, such as 0.25 (25 %) as in the built-in library."),
			Setting);
	}
	if (Slider->MaxValue > 1.0f)
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsGameSpeedBinding", "SpeedAboveOne",
							  "{0} goes up to {1}, but Game Speed only slows the game: values above 1 (100 %) count as 1."),
				SettingName, FText::AsNumber(Slider->MaxValue)),
			NSLOCTEXT("NorvaSettingsGameSpeedBinding", "SpeedAboveOneFix", "Set Max Value to 1."), Setting);
	}
	if (bOfferInThisGame)
	{
		// The minimum is written with as many decimals as it has and then passed through the
		// slider's display text, so the advice shows the speed as the slider would show it.
		NorvaSettingsCore::AddSetupProblem(Problems,
			FNorvaSettingsCoreSetupProblem(EMessageSeverity::Info,
				FText::Format(NSLOCTEXT("NorvaSettingsGameSpeedBinding", "SpeedOffered", "{0} is offered to players."), SettingName),
				FText::Format(NSLOCTEXT("NorvaSettingsGameSpeedBinding", "SpeedOfferedFix",
								  "Try cutscenes and timed events at {0}; sounds and menus keep their speed."),
					Slider->GetValueDisplayText(NorvaSettings::FormatNumber(Slider->MinValue, NorvaSettings::CountDecimals(Slider->MinValue)), {})),
				Setting));
	}
}

void UNorvaSettingGameSpeedBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	double Speed = 1.0;
	UNorvaSettingsGameSpeedSubsystem* GameSpeed = UNorvaSettingsGameSpeedSubsystem::Get(Context.GameInstance.Get());
	// Without the opt-in flag a stored speed is ignored, so a value saved earlier cannot slow a
	// game that does not offer the setting. The number is passed on without a clamp here.
	if (bOfferInThisGame && GameSpeed && NorvaSettings::ParseNumberText(Value, Speed))
	{
		GameSpeed->SetGameSpeed(float(Speed));
	}
}

bool UNorvaSettingGameSpeedBinding::IsSupported(const FNorvaSettingContext& Context)
{
	const UNorvaSettingsGameSpeedSubsystem* GameSpeed = UNorvaSettingsGameSpeedSubsystem::Get(Context.GameInstance.Get());
	// Uses the same opt-in flag as ApplyValue, and also asks the subsystem whether the speed can
	// be changed at present.
	return bOfferInThisGame && GameSpeed && GameSpeed->IsGameSpeedAvailable();
}

void UNorvaSettingGameSpeedBinding::GetFacts(const FNorvaSettingContext&, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	double Speed = 1.0;
	// An empty notice turns the warning off. With a notice set, 0.5 shows it and 1 does not.
	if (!SlowedNotice.IsEmpty() && NorvaSettings::ParseNumberText(Value, Speed) && Speed < 1.0)
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Warning, SlowedNotice});
	}
}

// ---------------------------------------------------------------------------
// Screen margins

namespace
{
// The resize event is shared by all viewports, editor ones included, so the callback must pick out
// the one that belongs to the game. The checks run from left to right, so a missing engine or
// client simply gives false.
bool IsGameViewport(const FViewport* Viewport)
{
	return Viewport && GEngine && GEngine->GameViewport && GEngine->GameViewport->Viewport == Viewport;
}

// The safe-zone ratios depend on the viewport's size in relation to the display, so they go stale
// on a resize and are worked out again from the stored margin.
void OnViewportResized(FViewport* Viewport, uint32)
{
	const float Margin = MarginsState().Margin;
	if (Margin > 0.0f && IsGameViewport(Viewport))
	{
		NorvaSettings::ApplyScreenMargins(Margin);
	}
}

/** The resize callback exists exactly while the margin is above 0. */
void UpdateViewportWatch()
{
	// Compares the stored margin with the handle, so repeated calls with the same margin do
	// nothing: moving from 0.05 to 0.1 keeps the one registration, and moving to 0 removes it.
	FScreenMarginsState& State = MarginsState();
	if (State.Margin > 0.0f && !State.ResizedHandle.IsValid())
	{
		State.ResizedHandle = FViewport::ViewportResizedEvent.AddStatic(&OnViewportResized);
	}
	else if (State.Margin <= 0.0f && State.ResizedHandle.IsValid())
	{
		FViewport::ViewportResizedEvent.Remove(State.ResizedHandle);
		State.ResizedHandle.Reset();
	}
}

/** The size of the monitor that shows the game window; the primary's when none is known. */
FIntPoint GetGameDisplaySize()
{
	const TArray<FNorvaSettingsMonitor> Monitors = NorvaSettings::GetMonitors();
	const int32 Index = NorvaSettings::FindGameWindowMonitor(Monitors);
	// A size of zero tells ApplyScreenMargins that the display is unknown, and it then keeps its
	// scale factors at 1.
	if (Index < 0)
	{
		return FIntPoint(0, 0);
	}
	const FNorvaSettingsMonitor& Monitor = Monitors[size_t(Index)];
	return Monitor.DisplayMax - Monitor.DisplayMin;
}
} // namespace

// Writes the margin into the engine's safe-zone console variables, or takes them back when it is
// 0. It does not store the margin or touch the resize callback;
// UNorvaSettingScreenMarginsBinding::ApplyValue does both first, and OnViewportResized calls this
// again with the stored value.
void NorvaSettings::ApplyScreenMargins(float Margin)
{
	FScreenMarginsState& State = MarginsState();
	if (Margin > 0.0f)
	{
		const FIntPoint Display = GetGameDisplaySize();
		FVector2D Viewport(0.0, 0.0);
		if (GEngine && GEngine->GameViewport)
		{
			GEngine->GameViewport->GetViewportSize(Viewport);
		}
		// The fallback when the viewport or the display has no known size: the viewport is treated
		// as filling the display.
		double Horizontal = 1.0;
		double Vertical = 1.0;
		if (Viewport.X > 0.0 && Viewport.Y > 0.0 && Display.X > 0 && Display.Y > 0)
		{
			Horizontal = Viewport.X / double(Display.X);
			Vertical = Viewport.Y / double(Display.Y);
		}
		// Each axis loses the margin twice, scaled by the viewport's share of the display. With a
		// margin of 0.1, a viewport as wide as a 1920 pixel display gives 1 - 2 * 0.1 * 1 = 0.8; a
		// 960 pixel window gives 1 - 2 * 0.1 * 0.5 = 0.9. The clamp matters when the viewport is
		// larger than the display: a margin of 0.45 at twice the width would give -0.8 and becomes
		// 0.
		const FString Sides = NorvaSettings::FormatNumber(FMath::Clamp(1.0 - 2.0 * double(Margin) * Horizontal, 0.0, 1.0), 6);
		const FString TopAndBottom = NorvaSettings::FormatNumber(FMath::Clamp(1.0 - 2.0 * double(Margin) * Vertical, 0.0, 1.0), 6);
		NorvaSettings::SetConsoleVariable(SafeZoneRatioNames[0], Sides);
		NorvaSettings::SetConsoleVariable(SafeZoneRatioNames[1], Sides);
		NorvaSettings::SetConsoleVariable(SafeZoneRatioNames[2], TopAndBottom);
		NorvaSettings::SetConsoleVariable(SafeZoneRatioNames[3], TopAndBottom);
		// Comes after the ratios, so they already hold their new values when the overrides are
		// first switched on.
		NorvaSettings::SetConsoleVariable(SafeZoneEnableName, TEXT("1"));
		State.bOverridesActive = true;
	}
	else
	{
		// With nothing to undo, a margin of 0 returns before the broadcast as well, so applying
		// the default does not make the widgets lay out again.
		if (!State.bOverridesActive)
		{
			return;
		}
		// Only the framework's own layer comes off: what the game or the player set beneath stays.
		for (const TCHAR* Name : {SafeZoneRatioNames[0], SafeZoneRatioNames[1], SafeZoneRatioNames[2], SafeZoneRatioNames[3], SafeZoneEnableName})
		{
			if (NorvaSettings::IsConsoleVariableSetByFramework(Name))
			{
				NorvaSettings::UnsetConsoleVariable(Name);
			}
		}
		State.bOverridesActive = false;
	}
	// The display metrics are read afresh on every query here, so telling the safe-zone widgets is what is left.
	FCoreDelegates::OnSafeFrameChangedEvent.Broadcast();
}

FText UNorvaSettingScreenMarginsBinding::GetTargetName() const
{
	return NSLOCTEXT("NorvaSettingsScreenMarginsBinding", "ScreenMarginsTarget", "Screen Margins");
}

TSubclassOf<UNorvaSetting> UNorvaSettingScreenMarginsBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingSlider::StaticClass();
}

void UNorvaSettingScreenMarginsBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	const UNorvaSettingSlider* Slider = Cast<UNorvaSettingSlider>(Setting);
	// At 0.25 per side, 1 - 2 * 0.25 = 0.5 of the width and of the height is left. A larger
	// maximum is a warning and not an error, since ApplyValue accepts up to MaxScreenMargin.
	if (Slider != nullptr && Slider->MaxValue > 0.25f)
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(NSLOCTEXT("NorvaSettingsScreenMarginsBinding", "MarginsTooWide",
							  "{0} goes up to {1} per side, which leaves the interface less than half of the screen."),
				SettingName, FText::AsNumber(Slider->MaxValue)),
			NSLOCTEXT("NorvaSettingsScreenMarginsBinding", "MarginsTooWideFix",
				"The value is the margin of each side as a share of the screen: keep Max Value at 0.25 or below. 0.1 (10 %) covers the TVs "
				"that cut off the most."),
			Setting);
	}
}

void UNorvaSettingScreenMarginsBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	double Margin = 0.0;
	// Unreadable text keeps the last margin, its overrides and the callback.
	if (!NorvaSettings::ParseNumberText(Value, Margin))
	{
		return;
	}
	// Must be stored first, because UpdateViewportWatch reads it from the shared state. "0.6" is
	// stored as 0.45 and "-1" as 0.
	MarginsState().Margin = float(FMath::Clamp(Margin, 0.0, double(MaxScreenMargin)));
	UpdateViewportWatch();
	NorvaSettings::ApplyScreenMargins(MarginsState().Margin);
}

float UNorvaSettingScreenMarginsBinding::GetCurrentMargin()
{
	return MarginsState().Margin;
}

bool UNorvaSettingScreenMarginsBinding::AreOverridesActive()
{
	return MarginsState().bOverridesActive;
}

bool UNorvaSettingScreenMarginsBinding::IsWatchingViewport()
{
	return MarginsState().ResizedHandle.IsValid();
}

// Takes only the callback away; the stored margin and the console variables stay. Resetting the
// handle lets a later ApplyValue with a margin above 0 register again.
void UNorvaSettingScreenMarginsBinding::RemoveViewportWatch()
{
	FScreenMarginsState& State = MarginsState();
	if (State.ResizedHandle.IsValid())
	{
		FViewport::ViewportResizedEvent.Remove(State.ResizedHandle);
		State.ResizedHandle.Reset();
	}
}

// ---------------------------------------------------------------------------
// Performance overlay

FText UNorvaSettingPerformanceOverlayBinding::GetTargetName() const
{
	return NSLOCTEXT("NorvaSettingsPerformanceOverlayBinding", "Target", "Performance Overlay");
}

TSubclassOf<UNorvaSetting> UNorvaSettingPerformanceOverlayBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

// Matches the text against the enum's entry names, ignoring case and outer spaces, so " frametimes
// " finds FrameTimes. OutLevel is written only when the result is true.
bool UNorvaSettingPerformanceOverlayBinding::ParseOverlayLevel(const FString& Text, ENorvaSettingsOverlayLevel& OutLevel)
{
	const UEnum* Levels = StaticEnum<ENorvaSettingsOverlayLevel>();
	const FString Name = Text.TrimStartAndEnd();
	for (int32 Index = 0; Levels && Index < Levels->NumEnums(); ++Index)
	{
		// The hidden MAX entry is no level.
		const int64 Value = Levels->GetValueByIndex(Index);
		// The bound relies on Detailed having the highest value of the real levels. A level added
		// above it would be refused here until the bound moves too.
		if (Value <= int64(ENorvaSettingsOverlayLevel::Detailed) && Levels->GetNameStringByIndex(Index).Equals(Name, ESearchCase::IgnoreCase))
		{
			OutLevel = ENorvaSettingsOverlayLevel(Value);
			return true;
		}
	}
	return false;
}

void UNorvaSettingPerformanceOverlayBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	if (Setting == nullptr)
	{
		return;
	}
	for (const FNorvaSettingOption& Option : Setting->GetOwnOptions())
	{
		// Only whether the Id parses counts here; the level itself is not used.
		ENorvaSettingsOverlayLevel Level;
		if (!ParseOverlayLevel(Option.Id.ToString(), Level))
		{
			NorvaSettingsCore::AddSetupError(Problems,
				FText::Format(NSLOCTEXT("NorvaSettingsPerformanceOverlayBinding", "BadLevel",
								  "{0}: the option Id {1} is not an overlay level, so choosing it shows nothing."),
					SettingName, FText::FromName(Option.Id)),
				NSLOCTEXT("NorvaSettingsPerformanceOverlayBinding", "BadLevelFix",
					"Use the Ids Off, FrameRate, FrameTimes and Detailed; the Display Name is what players read."),
				Setting);
		}
	}
}

void UNorvaSettingPerformanceOverlayBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	UNorvaSettingsPerformanceSubsystem* Performance = UNorvaSettingsPerformanceSubsystem::Get(Context.GameInstance.Get());
	ENorvaSettingsOverlayLevel Level;
	// Level has no value until the parse succeeds, so it may be read only inside this branch.
	// Unknown text leaves the overlay as it is.
	if (Performance && ParseOverlayLevel(Value, Level))
	{
		Performance->SetOverlayLevel(Level);
	}
}
