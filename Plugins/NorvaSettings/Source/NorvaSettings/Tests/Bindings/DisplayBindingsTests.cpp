// The display bindings: the resolution list that follows the chosen window
// mode and monitor, the current-monitor precedence, window-mode and monitor
// options, the frame-rate and resolution-scale values, and the batch step
// reached through the real bindings (one apply and one save, a vertical sync
// fixed by the project, nothing applied once exit is requested).

#include "Bindings/NorvaSettingDisplayBindings.h"

#include "ComponentRecreateRenderStateContext.h"
#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "EngineLoop.h"
#include "EngineTesting.h"
#include "GameFramework/GameUserSettings.h"
#include "HAL/FileManager.h"
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Module/NorvaSettingsModuleState.h"
#include "RHIFacts.h"
#include "Scalability.h"
#include "Bindings/GameUserSettingsTestFixture.h"
#include "Support/BindingTestTexts.h"
#include "Support/SettingsModelTestFixture.h"
#include "TestSupport/EngineTestState.h"
#include "UnrealEngine.h"

namespace
{
/** Pending values of other settings, by binding class, as a model would answer them. */
class FFakeValueSource : public INorvaSettingsValueSource
{
public:
	// A class without an entry means that the player has chosen nothing for it. The tests fill
	// this to imitate a choice that is pending but not yet applied.
	TMap<const UClass*, FString> ByBinding;

	// The lookups by tag and those for running and applied values answer false, so a binding under
	// test can learn of another setting only through the pending value of its binding class.
	bool GetValue(const FGameplayTag&, FString&) override { return false; }
	bool GetValueByBinding(const UClass* BindingClass, FString& OutValue) override
	{
		// Find returns a pointer into the map, or null. On a miss OutValue keeps what the caller
		// had in it.
		auto* Found = ByBinding.Find(BindingClass);
		if (!Found)
		{
			return false;
		}
		OutValue = *Found;
		return true;
	}
	bool GetRunningValue(const FGameplayTag&, FString&) override { return false; }
	bool GetRunningValueByBinding(const UClass*, FString&) override { return false; }
	bool GetAppliedValue(const FGameplayTag&, FString&) override { return false; }
	bool GetAppliedValueByBinding(const UClass*, FString&) override { return false; }
};

// The rectangle is in desktop coordinates shared by all displays, so a second monitor starts where
// the first ends. Work area and friendly name keep their defaults; the tests that need them set
// them afterwards.
FSimulatedDisplay MakeDisplay(const FString& Name, const FIntRect& Rect, bool bPrimary, const FScreenResolutionArray& Modes = {})
{
	FSimulatedDisplay Display;
	Display.Name = Name;
	Display.DesktopRect = Rect;
	Display.bIsPrimary = bPrimary;
	Display.FullscreenModes = Modes;
	return Display;
}

// Adds a fake model to the user-settings fixture, so a binding can be called directly with chosen
// values and without building a collection and a real model.
class FDisplayBindingsTest : public FGameUserSettingsBindingTest
{
protected:
	/** A call context whose model answers with the chosen values in Values. */
	FNorvaSettingContext Context()
	{
		// The context holds a pointer to Values, not a copy. Entries added after this call are
		// still seen, and a context must not outlive the fixture.
		FNorvaSettingContext Result;
		Result.ValueSource = &Values;
		return Result;
	}

	// Creates a binding that belongs to no setting. This suits calls that need only the context;
	// ValidateSetup takes a setting, so the tests for it use Bind on a real one.
	template <class TBinding>
	static TBinding* Loose()
	{
		return NewObject<TBinding>(GetTransientPackage());
	}

	FFakeValueSource Values;
};
} // namespace

// Each case sets the state in use, then the pending choices, and compares the complete list. The
// order counts as well: by width, then by height.
TEST_F(FDisplayBindingsTest, ResolutionListFollowsTheChosenModeAndMonitor)
{
	// 1920x1080 appears at two refresh rates and must be listed once, and 800x600 is below the
	// limit of 720 lines that applies as long as larger modes exist.
	const FScreenResolutionArray MixedModes = {{800, 600, 60}, {1280, 720, 60}, {1920, 1080, 60}, {1920, 1080, 144}, {1024, 768, 60}};
	struct FCase
	{
		const char* Name;
		TArray<FSimulatedDisplay> Displays;
		/** The display's work area, when it differs from the desktop rectangle. */
		TOptional<FIntRect> WorkArea;
		// The Current fields are what the user settings hold; the Chosen fields are pending
		// answers from the model, where null means that no choice was made and the current state
		// counts.
		EWindowMode::Type CurrentMode;
		FIntPoint CurrentSize;
		const char* ChosenMode;
		const char* ChosenMonitor;
		TArray<FString> Expected;
	};
	const FIntRect Main(0, 0, 1920, 1080);
	// 4480 - 1920 gives a width of 2560, so this is a 2560x1440 monitor to the right of the main
	// one.
	const FIntRect Wide(1920, 0, 4480, 1440);
	// In the first case the work area is 1040 high, so 1680x1050 drops out, yet 1920x1080 stays
	// because the native size is added regardless. In the case with index 7, the fallback monitor
	// is 1366x768: 1280x720 fits, 1280x800 is too tall, and the native size closes the list.
	const TArray<FCase> Cases = {
		{"windowed: the standard sizes inside the work area, and the native size", {MakeDisplay("A", Main, true, MixedModes)},
			FIntRect(0, 0, 1920, 1040), EWindowMode::Windowed, {1600, 900}, nullptr, nullptr,
			{"1280x720", "1280x800", "1366x768", "1440x900", "1600x900", "1920x1080"}},
		{"full screen chosen, not applied: the display's modes of 720 lines or more, once each",
			{MakeDisplay("A", Main, true, MixedModes)}, {}, EWindowMode::Windowed, {1600, 900}, "Fullscreen", nullptr,
			{"1024x768", "1280x720", "1920x1080"}},
		{"full screen with only small modes keeps them all, plus the native size",
			{MakeDisplay("A", Main, true, {{800, 600, 60}, {1024, 768, 60}})}, {}, EWindowMode::Fullscreen, {800, 600}, nullptr, nullptr,
			{"800x600", "1024x768", "1920x1080"}},
		{"the size in use is kept when the target is the current one", {MakeDisplay("A", Main, true)}, {}, EWindowMode::Windowed,
			{1000, 700}, "Windowed", "0", {"1000x700", "1280x720", "1280x800", "1366x768", "1440x900", "1600x900", "1680x1050", "1920x1080"}},
		{"the second monitor chosen: its sizes, not the size in use", {MakeDisplay("A", Main, true), MakeDisplay("B", Wide, false)}, {},
			EWindowMode::Windowed, {1000, 700}, nullptr, "1",
			{"1280x720", "1280x800", "1366x768", "1440x900", "1600x900", "1680x1050", "1920x1080", "1920x1200", "2560x1080", "2560x1440"}},
		{"a monitor index out of range falls back to the current monitor", {MakeDisplay("A", FIntRect(0, 0, 1366, 768), true)}, {},
			EWindowMode::Windowed, {1280, 720}, nullptr, "7", {"1280x720", "1366x768"}},
		{"no monitors: only the size in use", {}, {}, EWindowMode::Windowed, {1600, 900}, nullptr, nullptr, {"1600x900"}},
	};
	StartEngine();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<FSimulatedDisplay> Displays = Case.Displays;
		if (Case.WorkArea && !Displays.IsEmpty())
		{
			Displays[0].WorkArea = *Case.WorkArea;
		}
		FRHIFacts::SetDisplays(Displays);
		// The case without monitors clears the monitor list itself, so that it does not depend on
		// what SetDisplays makes of an empty list.
		if (Displays.IsEmpty())
		{
			FRHIFacts::SetMonitors({});
		}
		UserSettings->SetFullscreenMode(Case.CurrentMode);
		UserSettings->SetScreenResolution(Case.CurrentSize);
		// No Id and an index of -1 name no monitor, so the current one is the primary, as the
		// precedence test below shows.
		UserSettings->SetDisplayProperties(FString(), -1);
		// The fake source lives as long as the fixture, so a choice from the case before would
		// otherwise still be pending.
		Values.ByBinding.Empty();
		if (Case.ChosenMode)
		{
			Values.ByBinding.Add(UNorvaSettingWindowModeBinding::StaticClass(), Case.ChosenMode);
		}
		if (Case.ChosenMonitor)
		{
			Values.ByBinding.Add(UNorvaSettingMonitorBinding::StaticClass(), Case.ChosenMonitor);
		}
		TArray<FNorvaSettingOption> Options;
		// The list is built from the chosen mode and monitor in the context, while the size in use
		// comes from the user settings. That is why "full screen chosen, not applied" already
		// lists the display modes although the settings still say windowed.
		const bool bAny = Loose<UNorvaSettingResolutionBinding>()->GetOptions(Context(), Options);
		EXPECT_EQ(OptionIds(Options), Case.Expected);
		EXPECT_EQ(bAny, !Case.Expected.IsEmpty());
	}
}

TEST_F(FDisplayBindingsTest, ResolutionTextsAndDefault)
{
	StartEngine();
	// The second monitor spans 5760 - 1920 = 3840 by 2160, which also makes it the upper limit for
	// the texts tried further down.
	FRHIFacts::SetDisplays({MakeDisplay("A", FIntRect(0, 0, 1920, 1080), true), MakeDisplay("B", FIntRect(1920, 0, 5760, 2160), false)});
	UNorvaSettingResolutionBinding* Binding = Loose<UNorvaSettingResolutionBinding>();
	TArray<FNorvaSettingOption> Options;
	ASSERT_TRUE(Binding->GetOptions(Context(), Options));
	// The list ascends, so the last option is the native size. A number formatted with grouping
	// would read "1,920 x 1,080".
	EXPECT_EQ(Options.Last().DisplayName.ToString(), "1920 x 1080") << "no digit grouping";

	FString Default;
	ASSERT_TRUE(Binding->GetDefaultValue(Context(), Default));
	EXPECT_EQ(Default, "1920x1080");
	// The choice is only pending; the user settings still point at the first monitor. The default
	// must follow the choice nevertheless.
	Values.ByBinding.Add(UNorvaSettingMonitorBinding::StaticClass(), "1");
	ASSERT_TRUE(Binding->GetDefaultValue(Context(), Default));
	EXPECT_EQ(Default, "3840x2160") << "the native size of the chosen monitor";

	// Texts that do not parse change nothing and mark no work.
	UserSettings->SetScreenResolution(FIntPoint(1600, 900));
	// Each text fails in its own way: a zero side, no separator, a letter among the digits,
	// missing numbers, a fraction, one pixel more than the widest monitor, and numbers too large
	// for 32 bits.
	for (const char* Bad : {"0x1080", "1920", "19a0x1080", "x", "", "1920.7x1080", "3841x2160", "99999999999x99999999999"})
	{
		Binding->ApplyValue(Context(), Bad);
		EXPECT_EQ(UserSettings->GetScreenResolution(), FIntPoint(1600, 900)) << Bad;
	}
	// The direct SetScreenResolution call above does not count as work; only a binding's
	// ApplyValue marks it, and it must do so only after the text has parsed.
	EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), 0);
	// The separator may be a capital X. ApplyValue stores the size and marks the Resolution work,
	// but does not change the screen; that is left to the batch step.
	Binding->ApplyValue(Context(), "1280X720");
	EXPECT_EQ(UserSettings->GetScreenResolution(), FIntPoint(1280, 720));
	EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), ENorvaSettingsGameUserSettingsWork::Resolution);
}

// Tests the parser on its own: which spellings count as whole numbers, and where the upper limits
// come from.
TEST_F(FDisplayBindingsTest, ResolutionTextsAreWholeSizesThatSomeMonitorOffers)
{
	StartEngine();
	// A portrait monitor with a full-screen mode beyond its desktop: the widest and the tallest offer count.
	FRHIFacts::SetDisplays({MakeDisplay("A", FIntRect(0, 0, 1920, 1080), true),
		MakeDisplay("B", FIntRect(1920, 0, 3360, 2560), false, {{1440, 2560, 60}, {5120, 2880, 60}})});
	struct FCase
	{
		const char* Text;
		// Unset means that the text must be refused.
		TOptional<FIntPoint> Expected;
	};
	// The limits are taken per side over desktops and full-screen modes together, here 5120 wide
	// and 2880 high, so one pixel more on either side is refused. Blanks around the separator and
	// a leading plus are accepted. 2147483648 is one more than an int32 can hold and must be
	// refused, not wrapped.
	const FCase Cases[] = {
		{"1920x1080", FIntPoint(1920, 1080)},
		{"1440 X 2560", FIntPoint(1440, 2560)},
		{"5120x2880", FIntPoint(5120, 2880)},
		{"+800x600", FIntPoint(800, 600)},
		{"5121x2880", {}},
		{"5120x2881", {}},
		{"1920.7x1080", {}},
		{"1920x1080.0", {}},
		{"99999999999x99999999999", {}},
		{"2147483648x1080", {}},
		{"-1920x1080", {}},
		{"1e3x600", {}},
	};
	for (const FCase& Case : Cases)
	{
		// -7 is a value no parse can produce, so the comparison below also shows that a refused
		// text leaves both outputs untouched.
		int32 Width = -7;
		int32 Height = -7;
		EXPECT_EQ(NorvaSettings::ParseResolution(Case.Text, Width, Height), Case.Expected.IsSet()) << Case.Text;
		EXPECT_EQ(FIntPoint(Width, Height), Case.Expected.Get(FIntPoint(-7, -7))) << Case.Text;
	}

	// Without a monitor that tells its size, a fixed cap stands in.
	FRHIFacts::SetMonitors({});
	// The cap is 16384 for each side and includes that value, so one more on either side is
	// refused.
	int32 Width = 0;
	int32 Height = 0;
	EXPECT_TRUE(NorvaSettings::ParseResolution("16384x16384", Width, Height));
	EXPECT_FALSE(NorvaSettings::ParseResolution("16385x1080", Width, Height));
	EXPECT_FALSE(NorvaSettings::ParseResolution("1920x16385", Width, Height));
}

// The current monitor is found in four steps: the stored display Id, then the stored index, then
// the primary monitor, then the first in the list. Each case makes the steps before the expected
// one fail.
TEST_F(FDisplayBindingsTest, CurrentMonitorPrecedence)
{
	struct FCase
	{
		const char* Name;
		bool bSecondPrimary;
		FString DisplayId;
		int32 DisplayIndex;
		int32 Expected;
	};
	// The simulated displays get Ids that end in a number counted from 1, while the values read
	// count from 0. So display3 gives 2, even though the stored index says 1, and DISPLAY9 matches
	// none of the three and leaves the decision to the index.
	const TArray<FCase> Cases = {
		{"the display Id wins, ignoring case", false, "\\\\.\\display3", 1, 2},
		{"an unknown Id falls back to the index", false, "\\\\.\\DISPLAY9", 1, 1},
		{"no Id: the index", false, "", 2, 2},
		{"an index out of range: the primary", true, "", 3, 1},
		{"a negative index and no primary: the first", false, "", -1, 0},
	};
	StartEngine();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<FSimulatedDisplay> Displays = {MakeDisplay("A", FIntRect(0, 0, 1920, 1080), false),
			MakeDisplay("B", FIntRect(1920, 0, 3840, 1080), Case.bSecondPrimary), MakeDisplay("C", FIntRect(3840, 0, 5760, 1080), false)};
		FRHIFacts::SetDisplays(Displays);
		if (!Case.bSecondPrimary)
		{
			// SetDisplays makes the first primary when none is; take that back for the no-primary cases.
			TArray<FMonitorInfo> Monitors;
			// Copies Id and rectangle of every monitor but not the primary flag, so that the list
			// stays the same except that no monitor is primary.
			for (const FNorvaSettingsMonitor& Monitor : NorvaSettings::GetMonitors())
			{
				FMonitorInfo& Info = Monitors.AddDefaulted_GetRef();
				Info.ID = Monitor.Id;
				Info.DisplayRect = FPlatformRect(Monitor.DisplayMin.X, Monitor.DisplayMin.Y, Monitor.DisplayMax.X, Monitor.DisplayMax.Y);
			}
			FRHIFacts::SetMonitors(Monitors);
		}
		// Id and index are stored together, so a case can make the two disagree and show which one
		// wins.
		UserSettings->SetDisplayProperties(Case.DisplayId, Case.DisplayIndex);
		FString Read;
		ASSERT_TRUE(Loose<UNorvaSettingMonitorBinding>()->ReadValue(Context(), Read));
		EXPECT_EQ(Read, FString::FromInt(Case.Expected));
	}
	// With an empty list even the last step has nothing to return, so the read has to fail instead
	// of giving index 0.
	FRHIFacts::SetMonitors({});
	FString Read;
	EXPECT_FALSE(Loose<UNorvaSettingMonitorBinding>()->ReadValue(Context(), Read)) << "no monitors";
}

// The three displays cover the three sources of a name: the friendly name, the plain name, and a
// number when there is neither.
TEST_F(FDisplayBindingsTest, MonitorOptionsNamesAndSupport)
{
	StartEngine();
	UNorvaSettingMonitorBinding* Binding = Loose<UNorvaSettingMonitorBinding>();
	// This runs before SetDisplays, so it sees the single monitor that the fixture starts with.
	EXPECT_FALSE(Binding->IsSupported(Context())) << "one monitor hides the setting";

	FSimulatedDisplay Friendly = MakeDisplay("DELL U2720Q", FIntRect(0, 0, 3840, 2160), false);
	Friendly.FriendlyName = "Desk Monitor";
	FSimulatedDisplay Nameless = MakeDisplay("", FIntRect(3840, 0, 5760, 1080), true);
	FRHIFacts::SetDisplays({Friendly, MakeDisplay("LG TV", FIntRect(-1920, 0, 0, 1080), false), Nameless});
	EXPECT_TRUE(Binding->IsSupported(Context()));
	TArray<FNorvaSettingOption> Options;
	ASSERT_TRUE(Binding->GetOptions(Context(), Options));
	ASSERT_EQ(Options.Num(), 3);
	// Option Ids are positions in the monitor list counted from 0, while the made-up name counts
	// from 1: the option with Id "2" is shown as "Monitor 3".
	EXPECT_EQ(OptionIds(Options), (TArray<FString>{"0", "1", "2"}));
	EXPECT_EQ(Options[0].DisplayName.ToString(), "Desk Monitor");
	EXPECT_EQ(Options[1].DisplayName.ToString(), "LG TV");
	EXPECT_EQ(Options[2].DisplayName.ToString(), "Monitor 3 (main)");
	FString Default;
	// The default is the primary monitor, here the third, not the first in the list.
	ASSERT_TRUE(Binding->GetDefaultValue(Context(), Default));
	EXPECT_EQ(Default, "2");

	// Applying stores the Id along with the index. Since the Id is looked up first, the choice
	// still finds its monitor when the order of the list changes.
	Binding->ApplyValue(Context(), "1");
	EXPECT_EQ(UserSettings->GetDisplayIndex(), 1);
	EXPECT_EQ(UserSettings->GetDisplayID(), "\\\\.\\DISPLAY2");
	// With three monitors the highest index is 2, so "3" is just out of range. None of these texts
	// may move the index away from 1.
	for (const char* Ignored : {"3", "-1", "one", "1.5"})
	{
		Binding->ApplyValue(Context(), Ignored);
		EXPECT_EQ(UserSettings->GetDisplayIndex(), 1) << Ignored;
	}
}

TEST_F(FDisplayBindingsTest, WindowModeValuesAndExclusiveFullscreen)
{
	StartEngine();
	UNorvaSettingWindowModeBinding* Binding = Loose<UNorvaSettingWindowModeBinding>();
	TArray<FNorvaSettingOption> Options;
	EXPECT_TRUE(Binding->GetOptions(Context(), Options));
	EXPECT_EQ(OptionIds(Options), (TArray<FString>{"Windowed", "WindowedFullscreen", "Fullscreen"}));
	EXPECT_EQ(Options[1].DisplayName.ToString(), "Windowed Fullscreen");

	// Without exclusive full screen only the option goes away. The loop below still applies
	// "Fullscreen" in this state and expects it to be stored, so a value from an older
	// configuration is not rewritten.
	EngineTesting::SetExclusiveFullscreenSupported(false);
	Options.Reset();
	EXPECT_TRUE(Binding->GetOptions(Context(), Options));
	EXPECT_EQ(OptionIds(Options), (TArray<FString>{"Windowed", "WindowedFullscreen"}));

	struct FCase
	{
		const char* Value;
		EWindowMode::Type Mode;
		const char* Read;
	};
	// The lower-case "windowed" must be accepted and read back in the standard spelling.
	// WindowedFullscreen comes last because the check after the loop expects that mode to be still
	// in place.
	for (const FCase& Case : {FCase{"Fullscreen", EWindowMode::Fullscreen, "Fullscreen"}, FCase{"windowed", EWindowMode::Windowed, "Windowed"},
			 FCase{"WindowedFullscreen", EWindowMode::WindowedFullscreen, "WindowedFullscreen"}})
	{
		Binding->ApplyValue(Context(), Case.Value);
		EXPECT_EQ(UserSettings->GetFullscreenMode(), Case.Mode) << Case.Value;
		FString Read;
		ASSERT_TRUE(Binding->ReadValue(Context(), Read));
		EXPECT_EQ(Read, Case.Read);
	}
	// Drops the work that the applies in the loop left pending, so that the zero below speaks for
	// the unknown mode alone.
	UNorvaSettingGameUserSettingsBinding::RemoveApplyCallback();
	Binding->ApplyValue(Context(), "Borderless");
	EXPECT_EQ(UserSettings->GetFullscreenMode(), EWindowMode::WindowedFullscreen);
	EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), 0) << "an unknown mode marks no work";
}

// Covers both directions for the limit, text to number and back, then the setup check for option
// Ids, and last the vertical sync values and when that setting is offered.
TEST_F(FDisplayBindingsTest, FrameRateLimitAndVSyncValues)
{
	StartEngine();
	UNorvaSettingFrameRateLimitBinding* Limit = Loose<UNorvaSettingFrameRateLimitBinding>();
	for (const char* Ignored : {"-30", "fast", ""})
	{
		Limit->ApplyValue(Context(), Ignored);
	}
	EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), 0);
	struct FCase
	{
		const char* Value;
		const char* Read;
	};
	// The number must come back without padding or float noise: "59.94" and not "59.940002", "60"
	// and not "60.0". "0" stands for no limit.
	for (const FCase& Case : {FCase{"59.94", "59.94"}, FCase{"60", "60"}, FCase{"0", "0"}})
	{
		Limit->ApplyValue(Context(), Case.Value);
		FString Read;
		ASSERT_TRUE(Limit->ReadValue(Context(), Read));
		EXPECT_EQ(Read, Case.Read);
	}
	// Set on the user settings directly, because the binding refuses negative numbers; such a
	// value can still be there from elsewhere.
	UserSettings->SetFrameRateLimit(-5.0f);
	FString Read;
	ASSERT_TRUE(Limit->ReadValue(Context(), Read));
	EXPECT_EQ(Read, "0") << "a negative limit reads as no limit";

	// "30" and "0" are fine. "Unlimited" is not a number and "-1" is negative, which makes the two
	// problems expected below, in the order of the options.
	UNorvaSettingChoice* Choice = Collection.AddChoice("Test.Display.FrameRate", {"30", "0", "Unlimited", "-1"});
	Bind<UNorvaSettingFrameRateLimitBinding>(Choice);
	TArray<FNorvaSettingsCoreSetupProblem> Problems;
	Choice->GetBinding()->ValidateSetup(Choice, FText::FromString("Frame Rate"), Problems);
	ASSERT_EQ(Problems.Num(), 2);
	EXPECT_EQ(Problems[0].Message.ToString(), "Frame Rate: the option Id Unlimited is not a number of frames per second.");
	EXPECT_EQ(Problems[1].Severity, EMessageSeverity::Error);

	UNorvaSettingVSyncBinding* VSync = Loose<UNorvaSettingVSyncBinding>();
	EXPECT_TRUE(VSync->IsSupported(Context()));
	VSync->ApplyValue(Context(), "1");
	EXPECT_TRUE(UserSettings->IsVSyncEnabled());
	// An unreadable text must keep the current state. It is tried while vertical sync is on,
	// because reading it as false would then show.
	VSync->ApplyValue(Context(), "maybe");
	EXPECT_TRUE(UserSettings->IsVSyncEnabled());
	// An entry for the variable in this section is enough to withdraw the setting, since the
	// player's choice could not win against it.
	GConfig->SetString("SystemSettings", "r.Vsync", "0", GEngineIni);
	EXPECT_FALSE(VSync->IsSupported(Context())) << "the project's engine configuration rules vertical sync";
}

TEST_F(FDisplayBindingsTest, ConfirmationIsSuggestedForTheScreenChangingBindings)
{
	UNorvaSettingChoice* Mode = Collection.AddChoice("Test.Display.Mode", {});
	// The choice has no options of its own, so they have to come from the binding. That leaves the
	// missing confirmation as the only problem to report.
	Mode->bOptionsFromBinding = true;
	Bind<UNorvaSettingWindowModeBinding>(Mode);
	TArray<FNorvaSettingsCoreSetupProblem> Problems;
	Mode->GetBinding()->ValidateSetup(Mode, FText::FromString("Window Mode"), Problems);
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_EQ(Problems[0].Severity, EMessageSeverity::Info);
	EXPECT_EQ(Problems[0].Message.ToString(),
		"Window Mode: a new Window Mode can leave the screen unreadable, and Needs Confirmation is not ticked, so a wrong choice is not "
		"reverted by itself.");
	// ValidateSetup adds to the array it is given, so the earlier problem has to be removed before
	// the second run.
	Problems.Reset();
	Mode->bNeedsConfirmation = true;
	Mode->GetBinding()->ValidateSetup(Mode, FText::FromString("Window Mode"), Problems);
	EXPECT_TRUE(Problems.IsEmpty());
}

// Checks the preset list read from the configuration, the search in it, and then the binding,
// which names the current scale by its preset or as "Custom".
TEST_F(FDisplayBindingsTest, ResolutionScalePresets)
{
	// "Studio" has no quality and therefore gets 100, the same as "Native". This produces the tie
	// that the search below has to settle.
	GConfig->SetArray("ResolutionQuality", "ResolutionPresets",
		{"(Name=\"Performance\",ResolutionQuality=50)", "(Name=\"Balanced\",ResolutionQuality=58)", "(Name=\"Native\",ResolutionQuality=100)",
			"(Name=\"Studio\")"},
		GScalabilityIni);
	const TArray<FNorvaSettingsResolutionPreset> Presets = NorvaSettings::GetResolutionPresets();
	ASSERT_EQ(Presets.Num(), 4);
	EXPECT_FLOAT_EQ(Presets[3].Quality, 100.0f) << "an entry without a quality is 100 %";
	// The last argument says whether a preset may stand in for a value that none matches exactly.
	// For 67 the distances are 17, 9, 33 and 33, so the strict search finds nothing and the loose
	// one gives index 1, the 58 of "Balanced".
	EXPECT_EQ(NorvaSettings::FindResolutionPreset(Presets, 100.0f, false), 2) << "ties keep the first";
	EXPECT_EQ(NorvaSettings::FindResolutionPreset(Presets, 67.0f, false), -1);
	EXPECT_EQ(NorvaSettings::FindResolutionPreset(Presets, 67.0f, true), 1);
	EXPECT_EQ(NorvaSettings::FindResolutionPreset(Presets, 0.0f, true), -1) << "no preset at or below 0";

	StartEngine();
	// The levels are read, changed in one field and written back, so the other quality groups keep
	// their values.
	Scalability::FQualityLevels Levels = Scalability::GetQualityLevels();
	Levels.ResolutionQuality = 67.0f;
	Scalability::SetQualityLevels(Levels);
	UNorvaSettingResolutionScaleBinding* Binding = Loose<UNorvaSettingResolutionScaleBinding>();
	FString Read;
	ASSERT_TRUE(Binding->ReadValue(Context(), Read));
	EXPECT_EQ(Read, "Custom");
	TArray<FNorvaSettingOption> Options;
	ASSERT_TRUE(Binding->GetOptions(Context(), Options));
	// "Custom" joins the list because 67 matches no preset; its name shows the value in use.
	EXPECT_EQ(OptionIds(Options), (TArray<FString>{"Performance", "Balanced", "Native", "Studio", "Custom"}));
	EXPECT_EQ(Options[3].DisplayName.ToString(), "Studio");
	EXPECT_EQ(Options[4].DisplayName.ToString(), "Custom (67 %)");

	// "Custom" describes the scale in use and carries no number to set, so applying it must not
	// mark work.
	Binding->ApplyValue(Context(), "Custom");
	EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), 0);
	// Preset names match regardless of case. The quality goes into the user settings at once,
	// while the QualityLevels mark leaves the engine's own levels to the batch step.
	Binding->ApplyValue(Context(), "balanced");
	EXPECT_FLOAT_EQ(UserSettings->ScalabilityQuality.ResolutionQuality, 58.0f);
	EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), ENorvaSettingsGameUserSettingsWork::QualityLevels);
	FText Reason;
	EXPECT_FALSE(Binding->GetLockReason(Context(), Reason)) << "no vendor upscaler is active";
}

// Runs three settings through a real model. Each binding only stores its value and marks its work;
// the shared step then has to do everything once, not once for each setting.
TEST_F(FDisplayBindingsTest, BatchStepThroughTheDisplayBindings)
{
	struct FCase
	{
		const char* Name;
		bool bVSyncFixedByProject;
		bool bExitRequested;
	};
	// The three settings are created once and used by all cases, while every case builds its own
	// model and engine loop around them.
	UNorvaSettingChoice* Resolution = Collection.AddChoice("Test.Display.Batch.Resolution", {"1280x720", "1366x768"}, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingToggle* VSync = Collection.AddToggle("Test.Display.Batch.VSync", ENorvaSettingApplyMode::OnApply);
	UNorvaSettingChoice* Limit = Collection.AddChoice("Test.Display.Batch.Limit", {"0", "60"}, ENorvaSettingApplyMode::OnApply);
	Bind<UNorvaSettingResolutionBinding>(Resolution);
	Bind<UNorvaSettingVSyncBinding>(VSync);
	Bind<UNorvaSettingFrameRateLimitBinding>(Limit);
	for (const FCase& Case : {FCase{"plain batch", false, false}, FCase{"r.Vsync in SystemSettings", true, false},
			 FCase{"exit requested", false, true}})
	{
		SCOPED_TRACE(Case.Name);
		// The case before has saved its values to this file. If they were loaded again, the values
		// chosen below would be no change.
		IFileManager::Get().Delete(GGameUserSettingsIni);
		if (Case.bVSyncFixedByProject)
		{
			GConfig->SetString("SystemSettings", "r.Vsync", "0", GEngineIni);
		}
		StartEngine();
		TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
		Model->Load();
		// Counted from here, after the engine start and Load, so that whatever those two did is
		// not taken for work of the Apply below.
		EngineTesting::ResetGameUserSettingsCallCounts();
		EngineTesting::ResetResolutionRequests();
		// Starts at 0 so that a 1 afterwards can come only from the batch. SetByConstructor is the
		// lowest priority, so this call does not block a later one.
		NorvaSettings::FindConsoleVariable("r.VSync")->Set(0, ECVF_SetByConstructor);

		Model->SetValue(Resolution, "1366x768");
		Model->SetValue(VSync, "true");
		Model->SetValue(Limit, "60");
		// The exit comes after the values are chosen and before Apply, so the batch has real work
		// waiting when it finds out.
		if (Case.bExitRequested)
		{
			RequestEngineExit(TEXT("test"));
		}
		Model->Apply({}, nullptr, false);

		// With exit requested only the resolution step is left out. The save still happens once,
		// so the choices are kept for the next start, and vertical sync and the frame limit are
		// expected to change as in the plain batch.
		EXPECT_EQ(EngineTesting::GetGameUserSettingsCallCounts().SaveSettings, 1);
		EXPECT_EQ(EngineTesting::GetGameUserSettingsCallCounts().ApplyResolutionSettings, Case.bExitRequested ? 0 : 1);
		EXPECT_EQ(EngineTesting::GetResolutionRequestCount(), Case.bExitRequested ? 0 : 1);
		// When the project fixes the variable, it must stay at 0 although the player chose "true".
		EXPECT_EQ(NorvaSettings::FindConsoleVariable("r.VSync")->GetInt(), Case.bVSyncFixedByProject ? 0 : 1);
		EXPECT_FLOAT_EQ(GEngine->GetMaxFPS(), 60.0f);
		// The work marks are shared by all bindings, so one left over here would be carried into
		// the next batch.
		EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), 0);

		// The model is released while the engine loop it worked with still exists. The exit
		// request, the configuration key and the user settings outlive a case, so each is taken
		// back here; a remaining exit request, for one, would keep later batches from applying a
		// resolution.
		Model.Reset();
		Loop.Reset();
		NorvaCore::ResetEngineExitRequest();
		GConfig->RemoveKey("SystemSettings", "r.Vsync", GEngineIni);
		ResetGameUserSettingsState();
		EngineTestState::Reset();
	}
}
