// The accessibility bindings: the colour-vision pair reaching the Slate
// renderer (rounding and clamping of the strength, bad values), its option
// check, the interface size laying the game viewport out anew, high contrast
// and reduced motion writing the shared preferences (defaults from the
// system), and the accessibility-setup action's support.

#include "Bindings/NorvaSettingAccessibilityBindings.h"

#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/UserInterfaceSettings.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformAccessibility.h"
#include "Input/NorvaSettingsPlayerSettingsSource.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "NorvaSettingsCoreUIPreferences.h"
#include "Profiles/NorvaSettingsFirstLaunch.h"
#include "Rendering/SlateRenderer.h"
#include "Widgets/SBoxWidgets.h"
#include "Support/BindingTestTexts.h"
#include "Bindings/GameUserSettingsTestFixture.h"

namespace
{
// Adds to the base fixture the state these tests share across the process: the stored
// colour-vision pair, two console variables and the platform's accessibility preferences. Each is
// put back in TearDown, so a test may change them freely. A test that needs Slate creates the
// application itself.
class FAccessibilityBindingsTest : public FGameUserSettingsBindingTest
{
protected:
	void SetUp() override
	{
		FGameUserSettingsBindingTest::SetUp();
		NorvaSettingsCore::RegisterUIPreferences();
		NorvaSettings::ResetColorVision();
	}

	void TearDown() override
	{
		// The bindings under test write these two variables, and a value left set would carry over
		// into the next test.
		for (const TCHAR* Name : {TEXT("norva.ui.contrast"), TEXT("norva.ui.motion")})
		{
			NorvaSettings::UnsetConsoleVariable(Name);
		}
		NorvaSettings::ResetColorVision();
		FPlatformAccessibility::ResetToSystemDefaults();
		FGameUserSettingsBindingTest::TearDown();
		// Some tests run without a Slate application, so there may be nothing to shut down here.
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Shutdown();
		}
	}

	// Needs a live Slate application, so a test calls FSlateApplication::Create() first. Gives a
	// reference to the renderer's own settings, not a copy.
	static const FSlateColorVisionSettings& RendererColorVision() { return FSlateApplication::Get().GetRenderer()->GetColorVisionSettings(); }
};
} // namespace

TEST_F(FAccessibilityBindingsTest, ColourVisionAndItsStrengthReachTheRendererInTenths)
{
	UNorvaSettingColorVisionBinding* Vision = Loose<UNorvaSettingColorVisionBinding>();
	UNorvaSettingColorVisionSeverityBinding* Severity = Loose<UNorvaSettingColorVisionSeverityBinding>();

	// Without a Slate application the choice waits; it reaches the renderer with the next apply.
	Vision->CallApplyValue(Context(), "Protanope");
	// The type is stored at once even though there is no renderer to receive it yet.
	EXPECT_EQ(NorvaSettings::GetColorVisionType(), EColorVisionDeficiency::Protanope);
	FSlateApplication::Create();
	// Creating the application does not push the stored type. The first case below applies just a
	// strength, yet expects Protanope in the renderer, which shows that one apply sends both
	// halves of the pair.
	EXPECT_FALSE(RendererColorVision().IsActive());

	struct FCase
	{
		const char* What;
		UNorvaSettingBinding* Binding;
		const char* Value;
		EColorVisionDeficiency Type;
		// The stored strength runs from 0 to 1, while the renderer takes whole tenths from 0 to
		// 10.
		float StoredSeverity;
		int32 RendererSeverity;
	};
	// The order matters, because each case starts from what the one before left behind. For
	// example, "strong" expects 0 because "-3" was clamped to 0 just before it. In tenths, 0.55
	// gives 5.5 and so 6, 0.45 gives 4.5 and so 5, 0.04 gives 0.4 and so 0, and 1.7 is clamped to
	// 1 and gives 10.
	const FCase Cases[] = {
		{"strength 0.55 rounds half up", Severity, "0.55", EColorVisionDeficiency::Protanope, 0.55f, 6},
		{"0.04 is below half a tenth", Severity, "0.04", EColorVisionDeficiency::Protanope, 0.04f, 0},
		{"above 1 is stored as 1", Severity, "1.7", EColorVisionDeficiency::Protanope, 1.0f, 10},
		{"below 0 is stored as 0", Severity, "-3", EColorVisionDeficiency::Protanope, 0.0f, 0},
		{"no number: nothing changes", Severity, "strong", EColorVisionDeficiency::Protanope, 0.0f, 0},
		{"the deficiency ignores letter case", Vision, "deuteranope", EColorVisionDeficiency::Deuteranope, 0.0f, 0},
		{"0.45 rounds to 5", Severity, "0.45", EColorVisionDeficiency::Deuteranope, 0.45f, 5},
		{"no deficiency name: nothing changes", Vision, "RedGreen", EColorVisionDeficiency::Deuteranope, 0.45f, 5},
		{"Tritanope", Vision, "Tritanope", EColorVisionDeficiency::Tritanope, 0.45f, 5},
		{"normal vision", Vision, "NormalVision", EColorVisionDeficiency::NormalVision, 0.45f, 5},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		Case.Binding->CallApplyValue(Context(), Case.Value);
		EXPECT_EQ(NorvaSettings::GetColorVisionType(), Case.Type);
		EXPECT_FLOAT_EQ(NorvaSettings::GetColorVisionSeverity(), Case.StoredSeverity);
		// For the two refused values the check ends with the stored pair, which must still be what
		// the previous case left.
		if (FCString::Strcmp(Case.Value, "strong") == 0 || FCString::Strcmp(Case.Value, "RedGreen") == 0)
		{
			continue;
		}
		const FSlateColorVisionSettings& Renderer = RendererColorVision();
		EXPECT_EQ(Renderer.Type, Case.Type);
		EXPECT_EQ(Renderer.Severity, Case.RendererSeverity);
		EXPECT_TRUE(Renderer.bCorrectDeficiency) << "the picture is corrected";
		EXPECT_FALSE(Renderer.bShowCorrectionWithDeficiency) << "not simulated";
	}
}

TEST_F(FAccessibilityBindingsTest, ColourVisionOptionsMustNameDeficiencies)
{
	// Three of the five Ids are valid and two are not, with a valid one between the wrong ones, so
	// the check has to go on past the first problem.
	UNorvaSettingChoice* Choice = Collection.AddChoice("Test.Access.Vision", {"NormalVision", "Protanope", "RedGreen", "Tritanope", "Blue"});
	Choice->DisplayName = FText::FromString("Colours");
	Bind<UNorvaSettingColorVisionBinding>(Choice);
	TArray<FNorvaSettingsCoreSetupProblem> Found;
	Choice->GetBinding()->ValidateSetup(Choice, Choice->DisplayName, Found);
	ASSERT_EQ(Found.Num(), 2);
	// The problems are expected in the order of the options, and the text quotes the option's Id
	// after the setting's display name.
	EXPECT_EQ(MessagesOf(Found), (TArray<FString>{"Colours: the option Id RedGreen is not a colour vision deficiency.",
									 "Colours: the option Id Blue is not a colour vision deficiency."}));
	for (const FNorvaSettingsCoreSetupProblem& Problem : Found)
	{
		EXPECT_EQ(Problem.Severity, EMessageSeverity::Error);
		EXPECT_EQ(Problem.Fix.ToString(), "Use the Ids NormalVision, Deuteranope, Protanope and Tritanope; the Display Name is what players read.");
		EXPECT_EQ(Problem.Context.Get(), Choice);
	}

	// The scope checks come first: a slider is the wrong kind and names the binding's target.
	UNorvaSettingSlider* Slider = Collection.AddSlider("Test.Access.VisionSlider");
	Slider->DisplayName = FText::FromString("Vision");
	Bind<UNorvaSettingColorVisionBinding>(Slider);
	// Emptied so that the count below covers the slider alone.
	Found.Reset();
	Slider->GetBinding()->ValidateSetup(Slider, Slider->DisplayName, Found);
	// One problem and no more: the option check adds nothing of its own for a setting that has no
	// options.
	ASSERT_EQ(Found.Num(), 1);
	EXPECT_EQ(Found[0].Message.ToString(), "Vision is a Slider, but the Colour Vision Deficiency binding works with a Choice setting.");
}

TEST_F(FAccessibilityBindingsTest, InterfaceSizeScalesTheViewportLayoutAtTheNextFrame)
{
	FSlateApplication::Create();
	StartEngine();
	TSharedRef<SBox> Box = SNew(SBox).WidthOverride(200.f).HeightOverride(100.f);
	// The outer box aligns its content to the top left instead of stretching it, so the inner box
	// keeps its 200 by 100 units and its geometry shows the scale alone.
	GEngine->GameViewport->AddViewportWidgetContent(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Box]);
	Loop->RunFrames(1, 0.016);
	// Measured before any size is applied, since the viewport may already have a scale of its own.
	// The cases below are compared with this value, so it has to be taken while the application
	// scale is still 1.
	const double BaseScale = Box->GetCachedGeometry().Scale;
	// With a base of zero the comparisons below would be 0 against 0 and would prove nothing.
	ASSERT_GT(BaseScale, 0.0);

	UNorvaSettingUIScaleBinding* Size = Loose<UNorvaSettingUIScaleBinding>();
	// The refused values follow 1.5 and must leave it in place: zero, a negative, a word and
	// "nan". The valid 0.75 at the end shows that the binding still takes values after refusing
	// some.
	const TPair<const char*, float> Cases[] = {{"1.5", 1.5f}, {"0", 1.5f}, {"-2", 1.5f}, {"big", 1.5f}, {"nan", 1.5f}, {"0.75", 0.75f}};
	for (const auto& [Value, Scale] : Cases)
	{
		SCOPED_TRACE(Value);
		Size->CallApplyValue(Context(), Value);
		// The setting changes at once, but the widgets' geometry is measured after the frame run
		// below.
		EXPECT_FLOAT_EQ(GetDefault<UUserInterfaceSettings>()->ApplicationScale, Scale);
		Loop->RunFrames(1, 0.016);
		EXPECT_NEAR(Box->GetCachedGeometry().Scale, BaseScale * Scale, 1e-4) << "every widget of the view grows with it";
	}
	// After the last case the scale is 0.75, so the box is 200 * 0.75 = 150 base units wide,
	// within half a pixel.
	EXPECT_NEAR(Box->GetCachedGeometry().GetAbsoluteSize().X, 200.0 * BaseScale * 0.75, 0.5);
}

TEST_F(FAccessibilityBindingsTest, ContrastAndMotionWriteTheSharedPreferences)
{
	UNorvaSettingHighContrastBinding* Contrast = Loose<UNorvaSettingHighContrastBinding>();
	UNorvaSettingReduceMotionBinding* Motion = Loose<UNorvaSettingReduceMotionBinding>();
	struct FCase
	{
		const char* Value;
		const char* ContrastAfter;
		const char* MotionAfter;
	};
	// The two columns run opposite ways: "true" turns contrast on (1) but, as it asks for less
	// motion, turns motion off (0). "maybe" and the empty text come after "TRUE" and expect its
	// result, so a value read as false by mistake would show up as 0 and 1.
	const FCase Cases[] = {
		{"true", "1", "0"}, {"false", "0", "1"}, {"1", "1", "0"}, {"0", "0", "1"}, {"TRUE", "1", "0"}, {"maybe", "1", "0"}, {"", "1", "0"}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Value);
		Contrast->CallApplyValue(Context(), Case.Value);
		Motion->CallApplyValue(Context(), Case.Value);
		EXPECT_EQ(ConsoleValueOf(TEXT("norva.ui.contrast")), Case.ContrastAfter);
		EXPECT_EQ(ConsoleValueOf(TEXT("norva.ui.motion")), Case.MotionAfter);
		EXPECT_TRUE(NorvaSettings::IsConsoleVariableSetByFramework(TEXT("norva.ui.contrast")));
	}
	// The last case leaves contrast at 1 and motion at 0, which the shared preferences report as
	// high contrast on and motion reduced.
	EXPECT_TRUE(NorvaSettingsCore::IsUIHighContrast());
	EXPECT_TRUE(NorvaSettingsCore::IsUIMotionReduced());
}

TEST_F(FAccessibilityBindingsTest, ContrastAndMotionDefaultToTheSystemsPreferences)
{
	UNorvaSettingHighContrastBinding* Contrast = Loose<UNorvaSettingHighContrastBinding>();
	UNorvaSettingReduceMotionBinding* Motion = Loose<UNorvaSettingReduceMotionBinding>();
	// Asks both bindings afresh on every call, so a change in the system's preferences must show
	// without making new bindings. The result holds contrast first, then motion.
	auto Defaults = [&] {
		FString ContrastDefault;
		FString MotionDefault;
		EXPECT_TRUE(Contrast->CallGetDefaultValue(Context(), ContrastDefault));
		EXPECT_TRUE(Motion->CallGetDefaultValue(Context(), MotionDefault));
		return TArray<FString>{ContrastDefault, MotionDefault};
	};
	FPlatformAccessibility::SetHighContrastOn(true);
	// The system's flag says that animation is on, the setting says that motion is reduced, so off
	// here means a default of "true".
	FPlatformAccessibility::SetClientAreaAnimationOn(false);
	EXPECT_EQ(Defaults(), (TArray<FString>{"true", "true"}));
	FPlatformAccessibility::SetHighContrastOn(false);
	FPlatformAccessibility::SetClientAreaAnimationOn(true);
	EXPECT_EQ(Defaults(), (TArray<FString>{"false", "false"}));
	// In the two pairs above both answers are equal, so bindings that read each other's preference
	// would pass unnoticed. Here they differ.
	FPlatformAccessibility::SetHighContrastOn(true);
	EXPECT_EQ(Defaults(), (TArray<FString>{"true", "false"}));
}

namespace
{
/** A player's settings that give the view they were handed. */
class FViewOnlyPlayerSettings : public INorvaSettingsPlayerSettingsSource
{
public:
	FNorvaSettingsPlayerView* GetPlayerView() const override { return View; }
	int32 GetSettingsChangeCount() const override { return 0; }
	// Not owned: the view must outlive its use here. Null stands for a player without a settings
	// view.
	FNorvaSettingsPlayerView* View = nullptr;
};
} // namespace

TEST_F(FAccessibilityBindingsTest, SetupIsOfferedWhileAFirstLaunchStepHasSomethingToShow)
{
	UNorvaSettingAction* Setup = Collection.AddAction("Test.Access.Setup", ENorvaSettingScope::PerPlayer);
	UNorvaSettingAccessibilitySetupBinding* Binding = Bind<UNorvaSettingAccessibilitySetupBinding>(Setup);
	UNorvaSettingToggle* Contrast = Collection.AddToggle("Test.Access.Contrast");
	EXPECT_TRUE(Binding->IsPerPlayer());
	EXPECT_EQ(Binding->GetTargetName().ToString(), "Accessibility Setup");
	EXPECT_EQ(Binding->GetRequiredSettingClass(), UNorvaSettingAction::StaticClass());

	StartEngine();
	TSharedPtr<FNorvaSettingsModel> Model = MakeShared<FNorvaSettingsModel>(Collection.Get(), &Provider, MakeConfig(MemoryStorage.Get()));
	Model->Load();
	FNorvaSettingsPlayerView View(Model, nullptr, FName("Windows"), NAME_None);
	const TSharedPtr<FViewOnlyPlayerSettings> PlayerSettings = MakeShared<FViewOnlyPlayerSettings>();
	PlayerSettings->View = &View;
	// The shared context with a player added; the plain Context() is used further down as the case
	// without one.
	FNorvaSettingContext Ctx = Context();
	Ctx.LocalPlayer = Loop->GetFirstLocalPlayer();
	ASSERT_NE(Ctx.LocalPlayer, nullptr);
	EXPECT_FALSE(Binding->CallIsSupported(Ctx)) << "no player settings";
	UTestGamePlayerSettingsSubsystem::SetTestPlayerSettings(Ctx.LocalPlayer, PlayerSettings);

	// A reference into the project settings' default object, so assigning to it changes what the
	// whole process sees. The end of the test restores it from the copy, so checks from here on
	// must be EXPECT: a failing ASSERT would return before that.
	TArray<FNorvaSettingsFirstLaunchStep>& Steps = GetMutableDefault<UNorvaSettingsProjectSettings>()->FirstLaunchSteps;
	const TArray<FNorvaSettingsFirstLaunchStep> SavedSteps = Steps;
	FNorvaSettingsFirstLaunchStep OnlySetup;
	OnlySetup.Rows.Add(FNorvaSettingsFirstLaunchRow(Setup->Tag, 0.0f));
	FNorvaSettingsFirstLaunchStep WithContrast;
	WithContrast.Rows.Add(FNorvaSettingsFirstLaunchRow(Contrast->Tag, 0.0f));

	Steps = {};
	EXPECT_FALSE(Binding->CallIsSupported(Ctx)) << "no steps";
	Steps = {OnlySetup};
	EXPECT_FALSE(Binding->CallIsSupported(Ctx)) << "the setup action itself is never shown in a step";
	// One step with something to show is enough, even behind a step that has nothing.
	Steps = {OnlySetup, WithContrast};
	EXPECT_TRUE(Binding->CallIsSupported(Ctx));
	PlayerSettings->View = nullptr;
	EXPECT_FALSE(Binding->CallIsSupported(Ctx)) << "no settings view for the player";
	// Put back so that the missing player is the one reason left for the next refusal.
	PlayerSettings->View = &View;
	EXPECT_FALSE(Binding->CallIsSupported(Context())) << "a shared context has no player";

	// Taken out before the test ends, because the registered object points to View, which lives on
	// this function's stack.
	UTestGamePlayerSettingsSubsystem::SetTestPlayerSettings(Ctx.LocalPlayer, nullptr);
	Steps = SavedSteps;
}

TEST_F(FAccessibilityBindingsTest, ScopeAndKindProblemsNameWhatEachBindingChanges)
{
	struct FCase
	{
		UClass* Binding;
		ENorvaSettingScope Scope;
		// Null marks a scope case, whose expected text is chosen at the end of the loop.
		const char* Message;
	};
	// Each binding on a setting of the wrong kind (an Action) or of the wrong scope.
	const FCase Cases[] = {
		{UNorvaSettingColorVisionBinding::StaticClass(), ENorvaSettingScope::Shared,
			"Row is a Action, but the Colour Vision Deficiency binding works with a Choice setting."},
		{UNorvaSettingColorVisionSeverityBinding::StaticClass(), ENorvaSettingScope::Shared,
			"Row is a Action, but the Colour Vision Deficiency Severity binding works with a Slider setting."},
		{UNorvaSettingUIScaleBinding::StaticClass(), ENorvaSettingScope::Shared, "Row is a Action, but the UI Scale binding works with a Slider setting."},
		{UNorvaSettingHighContrastBinding::StaticClass(), ENorvaSettingScope::Shared,
			"Row is a Action, but the High Contrast Interface binding works with a Toggle setting."},
		{UNorvaSettingReduceMotionBinding::StaticClass(), ENorvaSettingScope::Shared, "Row is a Action, but the Reduce Motion binding works with a Toggle setting."},
		{UNorvaSettingReduceMotionBinding::StaticClass(), ENorvaSettingScope::PerPlayer, nullptr},
		{UNorvaSettingAccessibilitySetupBinding::StaticClass(), ENorvaSettingScope::Shared, nullptr},
	};
	// Gives each setting its own tag, Test.Access.Kind0 and so on; the binding's name would not
	// do, as Reduce Motion appears twice.
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Binding->GetName());
		// The scope cases use a setting of the kind the binding wants, so that only the scope is wrong.
		const FString Tag = FString::Printf("Test.Access.Kind%d", Index++);
		// An Action is the wrong kind for every case with a message, and the right kind for the
		// setup binding. That leaves the per-player Reduce Motion case, which gets a Toggle. The
		// casts give both branches one common pointer type.
		UNorvaSetting* Row = Case.Message || Case.Binding == UNorvaSettingAccessibilitySetupBinding::StaticClass()
			? static_cast<UNorvaSetting*>(Collection.AddAction(Tag, Case.Scope))
			: static_cast<UNorvaSetting*>(Collection.AddToggle(Tag, ENorvaSettingApplyMode::Immediate, false, Case.Scope));
		Row->DisplayName = FText::FromString("Row");
		UNorvaSettingBinding* Binding = NewObject<UNorvaSettingBinding>(Row, Case.Binding);
		Row->SetBinding(Binding);
		TArray<FNorvaSettingsCoreSetupProblem> Found;
		Binding->ValidateSetup(Row, Row->DisplayName, Found);
		const TArray<FString> Messages = MessagesOf(Found);
		if (Case.Message)
		{
			// The message has to be among the problems, so others may stand beside it. On failure
			// the first one found is printed, or "none".
			EXPECT_TRUE(Messages.Contains(Case.Message)) << (Messages.IsEmpty() ? FString("none") : Messages[0]);
			continue;
		}
		// Stops here when the count is wrong, since the lines below read the first element.
		ASSERT_EQ(Messages.Num(), 1);
		EXPECT_EQ(Found[0].Severity, EMessageSeverity::Warning);
		// The two cases are wrong in opposite directions: a binding for one player on a Shared
		// setting, and a binding for the whole game on a Per Player one.
		EXPECT_EQ(Messages[0], Case.Binding == UNorvaSettingAccessibilitySetupBinding::StaticClass()
				? "Row uses the Accessibility Setup binding, which works for one player and their controller, but its Scope is Shared, so it cannot tell which player it is for."
				: "Row uses the Reduce Motion binding, which changes one engine value for the whole game, but its Scope is Per Player, so split-screen players would overwrite each other's choice.");
	}
}
