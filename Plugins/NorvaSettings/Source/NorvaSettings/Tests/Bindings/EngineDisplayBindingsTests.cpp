// The engine display bindings: screen margins scaled by the monitor that
// shows the game window, taken off again layer by layer, and re-applied on
// resize; the frame-rate caps with their facts and option checks; the
// display gamma; the game-speed setup checks and facts; the performance
// overlay following its setting.

#include "Bindings/NorvaSettingEngineDisplayBindings.h"

#include "Bindings/NorvaSettingDisplayBindings.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "GameFramework/WorldSettings.h"
#include "GameWindowFacts.h"
#include "HAL/IConsoleManager.h"
#include "Misc/CoreDelegates.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Library/NorvaSettingsDefaultLibrary.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Performance/PerformanceTestTypes.h"
#include "RHIFacts.h"
#include "Support/ProblemTexts.h"
#include "Support/SettingsModelTestFixture.h"
#include "TestSupport/EngineTestState.h"
#include "UObject/StrongObjectPtr.h"

namespace
{
// The tests address these by position: 0 to 3 are the left, right, top and bottom ratios, and 4 is
// the switch that turns the overrides on. Keep the order when adding entries.
const TCHAR* const SafeZoneNames[] = {TEXT("SafeZone.Ratio.Left"), TEXT("SafeZone.Ratio.Right"), TEXT("SafeZone.Ratio.Top"),
	TEXT("SafeZone.Ratio.Bottom"), TEXT("SafeZone.EnableOverrides")};

// The lookup result is dereferenced unchecked, so the name has to belong to a registered variable.
// Comparing text shows the value exactly as it was written, such as "0.9".
FString ValueOf(const TCHAR* Name)
{
	return NorvaSettings::FindConsoleVariable(Name)->GetString();
}

class FEngineDisplayBindingsTest : public FSettingsModelTest
{
protected:
	void SetUp() override
	{
		FSettingsModelTest::SetUp();
		Loop = MakeUnique<FEngineLoop>();
		ASSERT_TRUE(Loop->Init());
		// Counts each safe-frame broadcast, whoever causes it. Tests therefore compare against a
		// count taken earlier instead of a fixed number.
		SafeFrameHandle = FCoreDelegates::OnSafeFrameChangedEvent.AddLambda([this] { ++SafeFrameChanges; });
	}

	void TearDown() override
	{
		// Margin 0 takes the framework's console layer off while the engine is still alive. The
		// call also creates the binding if the test never asked for it, which is what makes the
		// RemoveFromRoot below valid in every test.
		Margins()->ApplyValue(Context(), "0");
		UNorvaSettingScreenMarginsBinding::RemoveViewportWatch();
		MarginsBinding->RemoveFromRoot();
		// The lambda captures this, so it has to be gone before the fixture is destroyed; a later
		// broadcast would otherwise write to freed memory.
		FCoreDelegates::OnSafeFrameChangedEvent.Remove(SafeFrameHandle);
		for (const TCHAR* Name : SafeZoneNames)
		{
			// One test sets a ratio at game-setting priority. Console variables outlive the
			// fixture, so that layer is removed here to keep it out of the next test.
			NorvaSettings::FindConsoleVariable(Name)->Unset(ECVF_SetByGameSetting);
		}
		Loop.Reset();
		UNorvaSettingsFrameRateSubsystem::ShutdownModule();
		// The frame-rate state belongs to the module and not to the engine loop, so dropping the
		// loop does not clear it. A fresh value keeps caps from one test out of the next.
		FNorvaSettingsModuleState::Get().FrameRate = FNorvaSettingsFrameRateState();
		EngineTestState::Reset();
		FSettingsModelTest::TearDown();
	}

	// Starts from what the provider supplies and then points the context at this fixture's game
	// instance, so bindings can be called directly, without a model in between.
	FNorvaSettingContext Context() const
	{
		FNorvaSettingContext Result;
		Provider.GetContext(Result);
		Result.GameInstance = Loop ? Loop->GetGameInstance() : nullptr;
		return Result;
	}

	UNorvaSettingScreenMarginsBinding* Margins()
	{
		if (!MarginsBinding)
		{
			MarginsBinding = NewObject<UNorvaSettingScreenMarginsBinding>(GetTransientPackage());
			// The fixture is not a UObject, so the garbage collector does not see its raw pointer.
			// Rooting keeps the binding alive until TearDown releases it.
			MarginsBinding->AddToRoot();
		}
		return MarginsBinding;
	}

	TUniquePtr<FEngineLoop> Loop;
	UNorvaSettingScreenMarginsBinding* MarginsBinding = nullptr;
	FDelegateHandle SafeFrameHandle;
	int32 SafeFrameChanges = 0;
};

FSimulatedDisplay Display(const FIntRect& Rect, bool bPrimary)
{
	FSimulatedDisplay Result;
	Result.DesktopRect = Rect;
	Result.bIsPrimary = bPrimary;
	return Result;
}
} // namespace

TEST_F(FEngineDisplayBindingsTest, ScreenMarginRatiosFollowTheWindowsMonitor)
{
	struct FCase
	{
		const char* Name;
		const char* Value;
		/** Empty: no window. */
		TOptional<FIntRect> Window;
		FVector2D Viewport;
		const char* Sides;
		const char* TopAndBottom;
	};
	const FIntRect OnPrimary(0, 0, 1920, 1080);
	const FIntRect OnSecond(1920, 0, 4480, 1440);
	// Each ratio is 1 - 2 * margin * viewport / monitor, worked out per axis, with the margin
	// limited to 0..0.45. 0.6 becomes 0.45 and gives 1 - 0.9 = 0.1. A 1280-wide viewport on the
	// 2560-wide monitor gives 1 - 2 * 0.1 * 0.5 = 0.9 across, while its full height gives 0.8.
	// Without a window, 3840 over the primary's 1920 doubles the margin to give 0.6.
	const TArray<FCase> Cases = {
		{"a window that fills the primary display, 0.6 limited to 0.45", "0.6", OnPrimary, {1920, 1080}, "0.1", "0.1"},
		{"a quarter-size viewport halves the margins", "0.1", FIntRect(0, 0, 960, 540), {960, 540}, "0.9", "0.9"},
		{"a window on the larger second monitor scales by that monitor", "0.1", OnSecond, {2560, 1440}, "0.8", "0.8"},
		{"half the second monitor's width", "0.1", FIntRect(1920, 0, 3200, 1440), {1280, 1440}, "0.9", "0.8"},
		{"no window: the primary display", "0.1", {}, {3840, 2160}, "0.6", "0.6"},
		{"a negative margin is 0 and writes nothing", "-0.2", OnPrimary, {1920, 1080}, nullptr, nullptr},
	};
	FRHIFacts::SetDisplays({Display(FIntRect(0, 0, 1920, 1080), true), Display(OnSecond, false)});
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Takes off the previous case's overrides. The last case expects nothing to be written,
		// which could not be seen over values left from before.
		Margins()->ApplyValue(Context(), "0");
		if (Case.Window)
		{
			FGameWindowFacts::Set(FVector2D(Case.Window->Min.X, Case.Window->Min.Y), FVector2D(Case.Window->Width(), Case.Window->Height()));
		}
		else
		{
			FGameWindowFacts::SetNoWindow();
		}
		// The window decides which monitor is used, and the viewport supplies the size to be
		// scaled, so both must be in place before the margin is applied.
		GEngine->GameViewport->SetViewportSize(Case.Viewport);
		Margins()->ApplyValue(Context(), Case.Value);
		// A null Sides marks the case where no override may be written, so there are no ratios to
		// compare.
		if (!Case.Sides)
		{
			EXPECT_FALSE(UNorvaSettingScreenMarginsBinding::AreOverridesActive());
			EXPECT_FALSE(NorvaSettings::IsConsoleVariableSetByFramework(SafeZoneNames[0]));
			continue;
		}
		EXPECT_EQ(ValueOf(SafeZoneNames[0]), Case.Sides);
		EXPECT_EQ(ValueOf(SafeZoneNames[1]), Case.Sides);
		EXPECT_EQ(ValueOf(SafeZoneNames[2]), Case.TopAndBottom);
		EXPECT_EQ(ValueOf(SafeZoneNames[3]), Case.TopAndBottom);
		EXPECT_EQ(ValueOf(SafeZoneNames[4]), "1");
		EXPECT_TRUE(NorvaSettings::IsConsoleVariableSetByFramework(SafeZoneNames[4]));
	}
}

TEST_F(FEngineDisplayBindingsTest, MarginZeroTakesOnlyTheFrameworksLayerOffOnce)
{
	// What the game set beneath the framework's layer comes back.
	NorvaSettings::FindConsoleVariable(SafeZoneNames[0])->Set(0.95f, ECVF_SetByGameSetting);
	Margins()->ApplyValue(Context(), "0.05");
	// The framework's layer, 1 - 2 * 0.05 = 0.9, covers the game's 0.95 without replacing it,
	// which is why 0.95 can return below.
	EXPECT_EQ(ValueOf(SafeZoneNames[0]), "0.9");
	EXPECT_TRUE(UNorvaSettingScreenMarginsBinding::IsWatchingViewport());
	// Applying may broadcast more than once, so only a lower bound is checked. The count taken
	// here is the base for the exact checks that follow.
	const int32 ChangesAfterApply = SafeFrameChanges;
	EXPECT_GE(ChangesAfterApply, 1);

	Margins()->ApplyValue(Context(), "0");
	EXPECT_FLOAT_EQ(NorvaSettings::FindConsoleVariable(SafeZoneNames[0])->GetFloat(), 0.95f);
	for (const TCHAR* Name : SafeZoneNames)
	{
		EXPECT_FALSE(NorvaSettings::IsConsoleVariableSetByFramework(Name)) << Name;
	}
	EXPECT_EQ(ValueOf(SafeZoneNames[4]), "0");
	EXPECT_FALSE(UNorvaSettingScreenMarginsBinding::IsWatchingViewport());
	// Five variables lose their layer, yet listeners hear about it once.
	EXPECT_EQ(SafeFrameChanges, ChangesAfterApply + 1);

	Margins()->ApplyValue(Context(), "0");
	EXPECT_EQ(SafeFrameChanges, ChangesAfterApply + 1) << "a second 0 does nothing at all";
	// A text that is no number counts as margin 0, so it cannot leave a stale or partial margin
	// behind.
	Margins()->ApplyValue(Context(), "wide");
	EXPECT_FLOAT_EQ(UNorvaSettingScreenMarginsBinding::GetCurrentMargin(), 0.0f);
}

TEST_F(FEngineDisplayBindingsTest, ResizingTheGameViewportRecomputesTheMargins)
{
	Margins()->ApplyValue(Context(), "0.1");
	EXPECT_EQ(ValueOf(SafeZoneNames[0]), "0.8");
	// No ApplyValue follows: the viewport watch set up by the first apply does the work. Only the
	// width is halved, so the side ratio moves to 0.9 while top and bottom stay at 0.8.
	GEngine->GameViewport->SetViewportSize(FVector2D(960, 1080));
	EXPECT_EQ(ValueOf(SafeZoneNames[0]), "0.9");
	EXPECT_EQ(ValueOf(SafeZoneNames[2]), "0.8");

	// Another viewport's resize is not the game's.
	FViewport Other(nullptr, FIntPoint(100, 100));
	// Resize notifications arrive for any viewport. Taking this 1920-wide one for the game's would
	// bring the side ratio back to 0.8.
	Other.SetSizeXY(FIntPoint(1920, 1080));
	EXPECT_EQ(ValueOf(SafeZoneNames[0]), "0.9");
}

TEST_F(FEngineDisplayBindingsTest, FrameRateCapsAndTheirFacts)
{
	UNorvaSettingsFrameRateSubsystem* FrameRate = UNorvaSettingsFrameRateSubsystem::Get(Loop->GetGameInstance());
	ASSERT_NE(FrameRate, nullptr);
	UNorvaSettingFrameRateCapBinding* Menu = NewObject<UNorvaSettingFrameRateCapBinding>(GetTransientPackage());
	UNorvaSettingFrameRateCapBinding* Background = NewObject<UNorvaSettingFrameRateCapBinding>(GetTransientPackage());
	// Both caps share one binding class. The untouched binding drives the menu cap, and this
	// property redirects the second one to the background cap.
	Background->Cap = ENorvaSettingsFrameRateCap::Background;
	Menu->ApplyValue(Context(), "30");
	Background->ApplyValue(Context(), "15");
	EXPECT_FLOAT_EQ(FrameRate->GetMenuCap(), 30.0f);
	EXPECT_FLOAT_EQ(FrameRate->GetBackgroundCap(), 15.0f);
	Menu->ApplyValue(Context(), "abc");
	EXPECT_FLOAT_EQ(FrameRate->GetMenuCap(), 0.0f) << "a text that is no number removes the cap";
	EXPECT_EQ(Background->GetTargetName().ToString(), "Frame Rate Cap (background)");

	// Facts: the frame-rate limit of the calling model, and split screen.
	UNorvaSettingChoice* LimitSetting = Collection.AddChoice("Test.EngineDisplay.Limit", {"0", "30", "60"});
	LimitSetting->SetBinding(NewObject<UNorvaSettingFrameRateLimitBinding>(LimitSetting));
	UNorvaSettingChoice* CapSetting = Collection.AddChoice("Test.EngineDisplay.Cap", {"0", "30", "60"});
	CapSetting->SetBinding(Menu);
	// The provider has to know the game instance before the model loads, since the model's
	// bindings get their context from it.
	Provider.GameInstance = Loop->GetGameInstance();
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();
	Model->SetValue(LimitSetting, "30");
	struct FCase
	{
		const char* Cap;
		bool bLimitIsLower;
	};
	// The limit is 30. It applies when the cap is the same or higher, so 60 and 30 both get the
	// notice and 20 does not. A cap of 0 means no cap, so there is nothing to compare it with.
	for (const FCase& Case : {FCase{"60", true}, FCase{"30", true}, FCase{"20", false}, FCase{"0", false}})
	{
		Model->SetValue(CapSetting, Case.Cap);
		FNorvaSettingContext WithModel = Context();
		// The fact depends on another setting's value, which the binding can only learn through
		// the model placed in the context.
		WithModel.ValueSource = Model.Get();
		TArray<FNorvaSettingFact> Facts;
		Menu->GetFacts(WithModel, Case.Cap, Facts);
		const bool bFound = Facts.ContainsByPredicate([](const FNorvaSettingFact& Fact) {
			return Fact.Style == ENorvaSettingFactStyle::Plain && Fact.Text.ToString() == "Frame Rate Limit is lower, so it applies here too.";
		});
		EXPECT_EQ(bFound, Case.bLimitIsLower) << Case.Cap;
	}

	UNorvaSettingChoice* Bad = Collection.AddChoice("Test.EngineDisplay.BadCap", {"30", "Off", "0"});
	TArray<FNorvaSettingsCoreSetupProblem> Problems;
	Background->ValidateSetup(Bad, FText::FromString("Background Cap"), Problems);
	// "30" and "0" pass, 0 being the way to say no cap. Only the word is reported, because
	// applying it would remove the cap without a message.
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_EQ(Problems[0].Message.ToString(), "Background Cap: the option Id Off is not a number of frames per second.");
}

TEST_F(FEngineDisplayBindingsTest, DisplayGammaTakesPositiveNumbersOnly)
{
	UNorvaSettingDisplayGammaBinding* Gamma = NewObject<UNorvaSettingDisplayGammaBinding>(GetTransientPackage());
	EXPECT_TRUE(Gamma->IsSupported(Context()));
	Gamma->ApplyValue(Context(), "1.8");
	EXPECT_FLOAT_EQ(GEngine->DisplayGamma, 1.8f);
	// Unusable values leave the last good gamma in place instead of resetting it to a default, so
	// 1.8 must survive the whole list.
	for (const char* Ignored : {"0", "-1", "bright", ""})
	{
		Gamma->ApplyValue(Context(), Ignored);
		EXPECT_FLOAT_EQ(GEngine->DisplayGamma, 1.8f) << Ignored;
	}
	FString Read;
	// The binding declines to read the gamma back, so a value changed elsewhere in the engine does
	// not override the saved one.
	EXPECT_FALSE(Gamma->ReadValue(Context(), Read)) << "the model keeps the value it saved";
}

TEST_F(FEngineDisplayBindingsTest, GameSpeedSetupChecksAndSlowedNotice)
{
	struct FCase
	{
		const char* Name;
		float Min;
		float Max;
		bool bOffer;
		TArray<FString> Messages;
	};
	const TArray<FCase> Cases = {
		{"the built-in range, not offered", 0.25f, 1.0f, false, {}},
		{"from zero", 0.0f, 1.0f, false, {"Game Speed starts at 0, but a speed of 0 or less would stop the game world."}},
		{"above one", 0.5f, 1.5f, false, {"Game Speed goes up to 1.5, but Game Speed only slows the game: values above 1 (100 %) count as 1."}},
		{"offered", 0.25f, 1.0f, true, {"Game Speed is offered to players."}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UNorvaSettingSlider* Slider = Collection.AddSlider("");
		Slider->MinValue = Case.Min;
		Slider->MaxValue = Case.Max;
		// Limits are stored as fractions and shown as percentages. The 25 % in the expected hint
		// below is the slider's minimum, 0.25 * 100.
		Slider->DisplayMultiplier = 100.0f;
		Slider->DisplayFormat = FText::FromString("{Value} %");
		UNorvaSettingGameSpeedBinding* Binding = NewObject<UNorvaSettingGameSpeedBinding>(Slider);
		Binding->bOfferInThisGame = Case.bOffer;
		TArray<FNorvaSettingsCoreSetupProblem> Problems;
		Binding->ValidateSetup(Slider, FText::FromString("Game Speed"), Problems);
		EXPECT_EQ(MessagesOf(Problems), Case.Messages);
		if (Case.bOffer)
		{
			ASSERT_EQ(Problems.Num(), 1);
			// Offering game speed is a legitimate choice, so this is a reminder to test the game
			// and not an error in the setup.
			EXPECT_EQ(Problems[0].Severity, EMessageSeverity::Info);
			EXPECT_EQ(Problems[0].Fix.ToString(), "Try cutscenes and timed events at 25 %; sounds and menus keep their speed.");
		}
	}

	UNorvaSettingGameSpeedBinding* Binding = NewObject<UNorvaSettingGameSpeedBinding>(GetTransientPackage());
	TArray<FNorvaSettingFact> Facts;
	Binding->GetFacts(Context(), "0.5", Facts);
	EXPECT_TRUE(Facts.IsEmpty()) << "no notice set";
	Binding->SlowedNotice = FText::FromString("Timed events are easier.");
	// The notice is for a slowed game only. 1 and anything above it run at normal speed, and a
	// text that is no number slows nothing. The array is not cleared between calls, so a single
	// stray fact would show up after the loop.
	for (const char* Value : {"1", "1.5", "fast"})
	{
		Binding->GetFacts(Context(), Value, Facts);
	}
	EXPECT_TRUE(Facts.IsEmpty());
	Binding->GetFacts(Context(), "0.5", Facts);
	ASSERT_EQ(Facts.Num(), 1);
	EXPECT_EQ(Facts[0].Style, ENorvaSettingFactStyle::Warning);
	EXPECT_FALSE(Binding->IsSupported(Context())) << "not offered";
}

TEST_F(FEngineDisplayBindingsTest, GameSpeedFromTheModelBecomesTheWorldsTimeDilation)
{
	// The strong pointer is what keeps the freshly built collection, and with it the setting and
	// its binding, from being garbage collected during the test.
	TStrongObjectPtr<UNorvaSettingsCollection> Library(FNorvaSettingsDefaultLibrary::BuildCollection());
	UNorvaSetting* GameSpeed = Library->FindSetting(NorvaSettingsTags::Gameplay_GameSpeed);
	ASSERT_NE(GameSpeed, nullptr);
	UNorvaSettingGameSpeedBinding* Binding = Cast<UNorvaSettingGameSpeedBinding>(GameSpeed->GetBinding());
	ASSERT_NE(Binding, nullptr);
	Provider.GameInstance = Loop->GetGameInstance();
	// Looks the world settings up anew on each call, so the checks see the world's present state
	// and not a copy.
	const auto Dilation = [this] { return Loop->GetGameInstance()->GetWorld()->GetWorldSettings()->TimeDilation; };

	{
		FNorvaSettingsModel Model(Library.Get(), &Provider, MakeConfig(MemoryStorage.Get()));
		Model.Load();
		EXPECT_FALSE(Binding->IsSupported(Context())) << "the game has not offered it";
		Model.SetValue(GameSpeed, "0.5");
		EXPECT_FLOAT_EQ(Dilation(), 1.0f) << "not offered: nothing applied";
		// Shut down before the second model is built over the same library and storage, so the two
		// never handle the setting side by side.
		Model.Shutdown();
	}

	// The flag sits on the binding inside the library. The second model uses that same library, so
	// the flag is the one difference between the two halves.
	Binding->bOfferInThisGame = true;
	FNorvaSettingsModel Model(Library.Get(), &Provider, MakeConfig(MemoryStorage.Get()));
	Model.Load();
	EXPECT_TRUE(Binding->IsSupported(Context()));
	EXPECT_TRUE(Model.SetValue(GameSpeed, "0.25"));
	EXPECT_FLOAT_EQ(Dilation(), 0.25f) << "an Immediate setting reaches the world at once";
	Model.SetValue(GameSpeed, "1");
	EXPECT_FLOAT_EQ(Dilation(), 1.0f);
	Model.Shutdown();
}

TEST_F(FEngineDisplayBindingsTest, PerformanceOverlayFollowsItsSetting)
{
	using ELevel = ENorvaSettingsOverlayLevel;
	UNorvaSettingsPerformanceSubsystem* Performance = UNorvaSettingsPerformanceSubsystem::Get(Loop->GetGameInstance());
	ASSERT_NE(Performance, nullptr);
	// The listener is a UObject because a dynamic delegate binds to reflected functions. The
	// delegate does not keep it alive, so the strong pointer has to.
	TStrongObjectPtr<UOverlayLevelListenerForTest> Overlay(NewObject<UOverlayLevelListenerForTest>());
	Performance->OnOverlayLevelChanged.AddDynamic(Overlay.Get(), &UOverlayLevelListenerForTest::HandleLevel);
	UNorvaSettingChoice* Setting = Collection.AddChoice("Test.EngineDisplay.Overlay", {"Off", "FrameRate", "FrameTimes", "Detailed"});
	UNorvaSettingPerformanceOverlayBinding* Binding = NewObject<UNorvaSettingPerformanceOverlayBinding>(Setting);
	Setting->SetBinding(Binding);
	Provider.GameInstance = Loop->GetGameInstance();
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();

	struct FCase
	{
		const char* Value;
		ELevel Level;
	};
	// A text that names no level, or the MAX entry, leaves the level as it was.
	for (const FCase& Case : {FCase{"FrameTimes", ELevel::FrameTimes}, FCase{"detailed", ELevel::Detailed}, FCase{"Bogus", ELevel::Detailed},
			 FCase{"ENorvaSettingsOverlayLevel_MAX", ELevel::Detailed}, FCase{"Detailed", ELevel::Detailed}, FCase{"Off", ELevel::Off}})
	{
		// Calls the binding directly, past the model, so texts that are not among the setting's
		// options can be tried. "detailed" shows that letter case does not matter.
		Binding->CallApplyValue(Context(), Case.Value);
		EXPECT_EQ(Performance->GetOverlayLevel(), Case.Level) << Case.Value;
	}
	// Six values were applied but only three changed the level. "Bogus" and the MAX entry are
	// refused, and the second "Detailed" finds the level already set.
	EXPECT_EQ(Overlay->Levels, (TArray<ELevel>{ELevel::FrameTimes, ELevel::Detailed, ELevel::Off})) << "an unchanged level is not announced";

	// Clears the record so that the next check covers only the change that comes through the
	// model.
	Overlay->Levels.Reset();
	EXPECT_TRUE(Model->SetValue(Setting, "FrameRate"));
	EXPECT_EQ(Performance->GetOverlayLevel(), ELevel::FrameRate) << "the model's value reaches the overlay";
	EXPECT_EQ(Overlay->Levels, TArray<ELevel>{ELevel::FrameRate});
	Model->Shutdown();

	UNorvaSettingChoice* Bad = Collection.AddChoice("Test.EngineDisplay.BadOverlay", {"Off", "Fps", "Detailed"});
	TArray<FNorvaSettingsCoreSetupProblem> Problems;
	Binding->ValidateSetup(Bad, FText::FromString("Overlay"), Problems);
	// "Off" and "Detailed" name levels and pass. The check catches at setup what would otherwise
	// go unnoticed, since applying an unknown name simply leaves the level alone.
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_EQ(Problems[0].Severity, EMessageSeverity::Error);
	EXPECT_EQ(Problems[0].Message.ToString(), "Overlay: the option Id Fps is not an overlay level, so choosing it shows nothing.");
	EXPECT_EQ(Binding->GetTargetName().ToString(), "Performance Overlay");
}
