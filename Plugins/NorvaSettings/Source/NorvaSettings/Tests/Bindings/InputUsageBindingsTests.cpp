/*
 * Checks how four input bindings (hold or toggle, input modifier, vibration and touch) turn a
 * setting's text into state on the player's controller or touch interface, and when they offer
 * themselves. Most tests make a setting and its binding with MakeBinding, then call the binding
 * directly with Context; the touch batch test sends its values through a real model instead. The
 * bindings and tests meet in Objects: its Reader says which tags the input side reads, and its
 * Touch holds the current touch values. Clearing Objects plays the case of a player whose objects
 * are gone.
 */
#include "Bindings/NorvaSettingInputUsageBindings.h"
#include "Bindings/ScriptedTestBinding.h"
#include "EngineTesting.h"
#include "Input/TouchAndVibrationTestFixture.h"
#include "Input/TouchTestTypes.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Model/NorvaSettingsModel.h"
#include "Storage/NorvaSettingsStorage.h"
#include "Widgets/Input/SVirtualJoystick.h"

namespace
{
// Entries are in the order the pulses were played, so index 0 is the first one of the test.
const TArray<EngineTesting::FForceFeedbackPlay>& Plays() { return EngineTesting::GetForceFeedbackPlays(); }

// Joins id and label into one text, such as "Press=Press", so that a single array comparison
// checks which options there are, their order and their labels.
TArray<FString> Ids(const TArray<FNorvaSettingOption>& Options)
{
	TArray<FString> Out;
	for (const FNorvaSettingOption& Option : Options)
	{
		Out.Add(Option.Id.ToString() + "=" + Option.DisplayName.ToString());
	}
	return Out;
}

// Puts the severity in front of the text, so one comparison covers both. Whatever is not a warning
// is written as "error: ".
TArray<FString> Messages(const TArray<FNorvaSettingsCoreSetupProblem>& Problems)
{
	TArray<FString> Out;
	for (const FNorvaSettingsCoreSetupProblem& Problem : Problems)
	{
		Out.Add(FString(Problem.Severity == EMessageSeverity::Warning ? "warning: " : "error: ") + Problem.Message.ToString());
	}
	return Out;
}
} // namespace

/** The input-usage bindings of the first player, over its registered touch interface, vibration preview and modifier reader. */
class FInputUsageBindingsTest : public FTouchAndVibrationTest
{
protected:
	void SetUp() override
	{
		// The base goes first and the player's objects are registered next, because the context is
		// then filled from what Player() and Controller() return.
		FTouchAndVibrationTest::SetUp();
		RegisterPlayerObjects();
		Context.LocalPlayer = Player();
		Context.PlayerController = Controller();
	}

	template <class TKind, class TBinding>
	TBinding* MakeBinding(const FString& TagName, ENorvaSettingScope Scope = ENorvaSettingScope::PerPlayer)
	{
		TKind* Setting = NewObject<TKind>(GetTransientPackage());
		Setting->Tag = MakeTestTag(TagName);
		Setting->Scope = Scope;
		// The setting is the outer of its binding, which is how GetOwningSetting finds it later; a
		// binding made elsewhere has no owning setting.
		TBinding* Binding = NewObject<TBinding>(Setting);
		Setting->SetBinding(Binding);
		// Just the setting goes into Keep, which holds it for the test; the binding hangs off it
		// through SetBinding.
		Keep.Emplace(Setting);
		return Binding;
	}

	/** The reader's entry for a hold-mode setting, as a trigger with these fields makes it. */
	void AddHoldModeUser(const UNorvaSetting* Setting, float HoldTime, bool bAllowToggle, const FString& ActionName)
	{
		// The reference points into the Users array, so it must not be used after another entry is
		// added.
		FNorvaSettingsHoldModeUser& User = Objects->Reader->Users.AddDefaulted_GetRef();
		User.SettingTag = Setting->Tag;
		User.HoldTime = HoldTime;
		User.bAllowToggle = bAllowToggle;
		User.DisplayName = FText::FromString(ActionName);
		// Both lists are filled: Users carries the trigger's fields, while UsedTags merely says
		// that something reads the tag, which is enough for the input modifier binding.
		Objects->Reader->UsedTags.Add(Setting->Tag);
	}

	// The cast gives null for another controller class, and the callers use the result unchecked,
	// so the fixture's controller has to be an ATouchCountingController.
	ATouchCountingController* CountingController() const { return Cast<ATouchCountingController>(Controller()); }

	FNorvaSettingContext Context;
};

TEST_F(FInputUsageBindingsTest, HoldModesFollowTheTriggerAndDescribeThemselves)
{
	UNorvaSettingHoldOrToggleBinding* Binding = MakeBinding<UNorvaSettingChoice, UNorvaSettingHoldOrToggleBinding>("Test.InputUsage.SprintMode");
	const UNorvaSetting* Setting = Binding->GetOwningSetting();
	EXPECT_TRUE(Binding->IsHoldOrToggle());
	struct FCase
	{
		const char* What;
		bool bEntry;
		float HoldTime;
		bool bAllowToggle;
		TArray<FString> Options;
	};
	// With a hold time of 0 the toggle flag makes no difference: Hold and Toggle are listed either
	// way. With 0.3 Press joins them, and Toggle then stays only where the trigger allows it.
	const FCase Cases[] = {
		{"no trigger reads it", false, 0.0f, false, {"Hold=Hold", "Toggle=Toggle"}},
		{"no hold time", true, 0.0f, false, {"Hold=Hold", "Toggle=Toggle"}},
		{"no hold time, toggle allowed", true, 0.0f, true, {"Hold=Hold", "Toggle=Toggle"}},
		{"a hold time with toggle", true, 0.3f, true, {"Hold=Hold", "Press=Press", "Toggle=Toggle"}},
		{"a hold time without toggle", true, 0.3f, false, {"Hold=Hold", "Press=Press"}},
	};
	for (const FCase& Case : Cases)
	{
		// Both lists are emptied so that no case sees the entry of the one before, which matters
		// for cases without an entry of their own.
		Objects->Reader->Users.Reset();
		Objects->Reader->UsedTags.Empty();
		if (Case.bEntry)
		{
			AddHoldModeUser(Setting, Case.HoldTime, Case.bAllowToggle, "Sprint");
		}
		TArray<FNorvaSettingOption> Options;
		EXPECT_TRUE(Binding->CallGetOptions(Context, Options)) << Case.What;
		EXPECT_EQ(Ids(Options), Case.Options) << Case.What;
		// Options and support are separate answers: the two basic modes are listed even when no
		// trigger reads the setting, but the row is then not offered.
		EXPECT_EQ(Binding->CallIsSupported(Context), Case.bEntry) << Case.What;
	}

	// The description explains just the modes on offer, so a hold time of 0 gives Hold and Toggle,
	// and 0.3 without toggle gives Hold and Press. Users is emptied before each so that one entry
	// decides.
	Objects->Reader->Users.Reset();
	AddHoldModeUser(Setting, 0.0f, false, "Sprint");
	EXPECT_EQ(Binding->CallGetFallbackDescription(Context).ToString(),
		"Hold: keep the button down. Toggle: press once to start and again to stop.");
	Objects->Reader->Users.Reset();
	AddHoldModeUser(Setting, 0.3f, false, "Sprint");
	EXPECT_EQ(Binding->CallGetFallbackDescription(Context).ToString(), "Hold: keep the button down. Press: one press does it, without holding.");

	// Without the player's objects: Hold and Toggle, not offered.
	Objects = nullptr;
	TArray<FNorvaSettingOption> Options;
	EXPECT_TRUE(Binding->CallGetOptions(Context, Options));
	EXPECT_EQ(Ids(Options), (TArray<FString>{"Hold=Hold", "Toggle=Toggle"}));
	EXPECT_FALSE(Binding->CallIsSupported(Context));
	EXPECT_TRUE(Binding->CallGetFallbackDisplayName(Context).IsEmpty());
}

TEST_F(FInputUsageBindingsTest, AHoldModeRowIsNamedAfterItsActionOrReportsOnceThatItCannot)
{
	UNorvaSettingHoldOrToggleBinding* Sprint = MakeBinding<UNorvaSettingChoice, UNorvaSettingHoldOrToggleBinding>("Test.InputUsage.SprintMode");
	UNorvaSettingHoldOrToggleBinding* Nameless = MakeBinding<UNorvaSettingChoice, UNorvaSettingHoldOrToggleBinding>("Test.InputUsage.NamelessMode");
	UNorvaSettingHoldOrToggleBinding* Unread = MakeBinding<UNorvaSettingChoice, UNorvaSettingHoldOrToggleBinding>("Test.InputUsage.UnreadMode");
	// The three rows differ in their reader entry: Sprint has an action name, Nameless has an
	// entry with an empty name, and Unread has no entry.
	AddHoldModeUser(Sprint->GetOwningSetting(), 0.0f, false, "Sprint");
	AddHoldModeUser(Nameless->GetOwningSetting(), 0.0f, false, "");

	FNorvaSettingsCoreSetupProblemCapture Capture;
	Capture.Begin();
	EXPECT_EQ(Sprint->CallGetFallbackDisplayName(Context).ToString(), "Sprint Mode");
	// A row that nothing reads gives an empty name and reports nothing, unlike Nameless, which
	// falls back to the general name and warns.
	EXPECT_TRUE(Unread->CallGetFallbackDisplayName(Context).IsEmpty());
	EXPECT_EQ(Nameless->CallGetFallbackDisplayName(Context).ToString(), "Hold or Toggle");
	// The repeated call is deliberate: it must return the same name without adding a second
	// problem to the capture.
	EXPECT_EQ(Nameless->CallGetFallbackDisplayName(Context).ToString(), "Hold or Toggle");
	Capture.End();
	ASSERT_EQ(Capture.Problems.Num(), 1) << "reported once";
	EXPECT_EQ(Capture.Problems[0].Severity, EMessageSeverity::Warning);
	EXPECT_TRUE(Capture.Problems[0].Message.ToString().Contains("Hold or Toggle setting Test.InputUsage.NamelessMode has no Display Name", ESearchCase::CaseSensitive))
		<< Capture.Problems[0].Message.ToString();
	// The problem points to the setting, not to the binding that found it.
	EXPECT_EQ(Capture.Problems[0].Context.Get(), Nameless->GetOwningSetting());
}

TEST_F(FInputUsageBindingsTest, InputModifierSettingsAreOfferedOnlyWhileSomethingReadsThem)
{
	UNorvaSettingInputModifierBinding* Binding = MakeBinding<UNorvaSettingSlider, UNorvaSettingInputModifierBinding>("Test.InputUsage.Sensitivity");
	EXPECT_FALSE(Binding->CallIsSupported(Context));
	// Adding the tag to UsedTags is the one change between the two checks, so it alone decides
	// whether the setting is offered.
	Objects->Reader->UsedTags.Add(Binding->GetOwningSetting()->Tag);
	EXPECT_TRUE(Binding->CallIsSupported(Context));
	EXPECT_EQ(Binding->GetTargetName().ToString(), "Input Modifier");
	// Its outer is the transient package and no setting owns it, so there is no tag to look up
	// among the used ones.
	UNorvaSettingInputModifierBinding* Loose = NewObject<UNorvaSettingInputModifierBinding>(GetTransientPackage());
	Keep.Emplace(Loose);
	EXPECT_FALSE(Loose->CallIsSupported(Context)) << "a binding outside a setting";
}

TEST_F(FInputUsageBindingsTest, SetupChecksOfEachBinding)
{
	struct FCase
	{
		const char* What;
		UNorvaSettingBinding* Binding;
		TArray<FString> Expected;
	};
	// Two faults in one setup, a shared scope and a slider where a choice is needed, show that the
	// check goes on after its first error.
	auto* HoldOnSlider = MakeBinding<UNorvaSettingSlider, UNorvaSettingHoldOrToggleBinding>("Test.InputUsage.CheckA", ENorvaSettingScope::Shared);
	auto* HoldListed = MakeBinding<UNorvaSettingChoice, UNorvaSettingHoldOrToggleBinding>("Test.InputUsage.CheckB");
	auto* HoldGood = MakeBinding<UNorvaSettingChoice, UNorvaSettingHoldOrToggleBinding>("Test.InputUsage.CheckC");
	// This flag is what sets the row apart from CheckB, so it accounts for the warning there and
	// the empty result here.
	Cast<UNorvaSettingChoice>(HoldGood->GetOwningSetting())->bOptionsFromBinding = true;
	auto* ModifierOnAction = MakeBinding<UNorvaSettingAction, UNorvaSettingInputModifierBinding>("Test.InputUsage.CheckD");
	auto* ModifierOnToggle = MakeBinding<UNorvaSettingToggle, UNorvaSettingInputModifierBinding>("Test.InputUsage.CheckE");
	auto* WideVibration = MakeBinding<UNorvaSettingSlider, UNorvaSettingVibrationBinding>("Test.InputUsage.CheckF");
	// The wide range and the delayed apply are independent and give one warning each. CheckG
	// leaves the slider as it is created and gets none.
	Cast<UNorvaSettingSlider>(WideVibration->GetOwningSetting())->MaxValue = 2.0f;
	WideVibration->GetOwningSetting()->ApplyMode = ENorvaSettingApplyMode::OnApply;
	auto* GoodVibration = MakeBinding<UNorvaSettingSlider, UNorvaSettingVibrationBinding>("Test.InputUsage.CheckG");
	auto* HandOnSlider = MakeBinding<UNorvaSettingSlider, UNorvaSettingTouchBinding>("Test.InputUsage.CheckH", ENorvaSettingScope::Shared);
	// Which kind of setting a touch binding needs depends on its Value: LeftHanded wants a toggle,
	// while Size in the next row is fine on a slider.
	HandOnSlider->Value = ENorvaSettingsTouchValue::LeftHanded;
	auto* SizeOnSlider = MakeBinding<UNorvaSettingSlider, UNorvaSettingTouchBinding>("Test.InputUsage.CheckI");
	SizeOnSlider->Value = ENorvaSettingsTouchValue::Size;
	// Expected is compared in order, so the order in which a check adds its messages counts: Hold
	// or Toggle reports the scope before the kind, Touch Controls the kind before the scope.
	const FCase Cases[] = {
		{"hold or toggle on a shared slider", HoldOnSlider,
			{"error: Row uses the Hold or Toggle binding, which belongs to one player, but its Scope is Shared.",
				"error: Row is a Slider, but the Hold or Toggle binding works with a Choice setting."}},
		{"hold or toggle with listed options", HoldListed,
			{"warning: Row: the Hold or Toggle binding offers the modes the action's trigger allows, but Options From Binding is not ticked, "
			 "so the listed options are used."}},
		{"hold or toggle as it should be", HoldGood, {}},
		{"input modifier on an action", ModifierOnAction,
			{"error: Row is a Action, but the Input Modifier binding works with a Slider, a Toggle or a Choice that a modifier reads."}},
		{"input modifier on a toggle", ModifierOnToggle, {}},
		{"vibration from 0 to 2, on apply", WideVibration,
			{"warning: Row goes from 0 to 2, but a vibration strength is 0 (off) to 1 (the controller's full strength), so values outside are "
			 "clamped.",
				"warning: Row does not apply at once, so the pulse each change plays has the strength from before the change."}},
		{"vibration as it should be", GoodVibration, {}},
		{"left-handed touch on a shared slider", HandOnSlider,
			{"error: Row is a Slider, but the Touch Controls binding works with a Toggle setting.",
				"error: Row uses the Touch Controls binding, which belongs to one player, but its Scope is Shared."}},
		{"touch size on a slider", SizeOnSlider, {}},
	};
	for (const FCase& Case : Cases)
	{
		TArray<FNorvaSettingsCoreSetupProblem> Problems;
		// The name passed in is what the messages call the setting, so the expected texts say
		// "Row" and do not depend on the tag.
		Case.Binding->ValidateSetup(Case.Binding->GetOwningSetting(), FText::FromString("Row"), Problems);
		EXPECT_EQ(Messages(Problems), Case.Expected) << Case.What;
	}
}

TEST_F(FInputUsageBindingsTest, VibrationStrengthScalesTheControllerAndTheTestPulseIsFeltAtIt)
{
	// The binding multiplies by the scale of the class default object, not by the controller's
	// current one, so repeated applies do not compound: 0.5 x 0.8 = 0.4 now, and full strength is
	// still 0.8 after a 0. The object is shared beyond this test, hence the saved value.
	APlayerController* Default = GetMutableDefault<ATouchCountingController>();
	const float DefaultScale = Default->ForceFeedbackScale;
	Default->ForceFeedbackScale = 0.8f;
	UNorvaSettingVibrationBinding* Binding = MakeBinding<UNorvaSettingSlider, UNorvaSettingVibrationBinding>("Test.InputUsage.Vibration");
	EXPECT_TRUE(Binding->CallIsSupported(Context));

	Binding->CallApplyValue(Context, "0.5");
	EXPECT_FLOAT_EQ(Controller()->ForceFeedbackScale, 0.4f) << "half the class default's scale";
	EXPECT_TRUE(Controller()->bForceFeedbackEnabled);
	FText Label;
	bool bAvailable = false;
	Binding->CallGetValueTest(Context, "0.5", Label, bAvailable);
	EXPECT_EQ(Label.ToString(), "Test");
	ASSERT_TRUE(bAvailable);
	// The pulse plays at the scale already on the controller, so the value has to be applied
	// before it is previewed: 0.5 x 0.8 = 0.4.
	Binding->CallPlayValuePreview(Context, "0.5");
	ASSERT_EQ(Plays().Num(), 1);
	EXPECT_FLOAT_EQ(Plays()[0].StartIntensity, 0.4f) << "the pulse plays at half the class default's scale";

	// Zero does more than set the scale to 0: it also switches off force feedback and haptics, and
	// both must come back with the next value above 0.
	Binding->CallApplyValue(Context, "0");
	EXPECT_EQ(Controller()->ForceFeedbackScale, 0.0f);
	EXPECT_FALSE(Controller()->bForceFeedbackEnabled);
	EXPECT_TRUE(Controller()->AreHapticsDisabled());
	Binding->CallGetValueTest(Context, "0", Label, bAvailable);
	EXPECT_FALSE(bAvailable) << "the test is unavailable while the value is 0";

	// 1.7 is clamped to 1 before it is multiplied, so the result is 1 x 0.8 and not 1.36.
	Binding->CallApplyValue(Context, "1.7");
	EXPECT_FLOAT_EQ(Controller()->ForceFeedbackScale, 0.8f) << "clamped to full strength";
	EXPECT_TRUE(Controller()->bForceFeedbackEnabled);
	EXPECT_FALSE(Controller()->AreHapticsDisabled()) << "back on above 0";
	Binding->CallApplyValue(Context, "loud");
	EXPECT_FLOAT_EQ(Controller()->ForceFeedbackScale, 0.8f) << "an unreadable value changes nothing";

	// Two things must hold for force feedback to be on: a strength above 0 and the flag of the
	// class default object.
	Default->bForceFeedbackEnabled = false;
	Binding->CallApplyValue(Context, "0.5");
	EXPECT_FALSE(Controller()->bForceFeedbackEnabled) << "never on where the class keeps it off";
	Default->bForceFeedbackEnabled = true;
	Default->ForceFeedbackScale = DefaultScale;

	// An empty context has neither player nor controller, so there is nothing whose vibration
	// could be scaled.
	FNorvaSettingContext NoPlayer;
	EXPECT_FALSE(Binding->CallIsSupported(NoPlayer));
}

TEST_F(FInputUsageBindingsTest, DraggingTheVibrationSliderPulsesEveryIntervalAtTheLatestStrength)
{
	UNorvaSettingVibrationBinding* Binding = MakeBinding<UNorvaSettingSlider, UNorvaSettingVibrationBinding>("Test.InputUsage.Vibration");
	// An Immediate slider: each step is applied, then previewed, one step a frame.
	for (const char* Step : {"0.2", "0.4", "0.6", "0.8", "0.9"})
	{
		// The steps fall at 0, 0.05, 0.10, 0.15 and 0.20 s. The first plays at once at 0.2; 0.4
		// and then 0.6 wait, and 0.6 plays when the interval ends at 0.15. The last step, 0.9,
		// replaces 0.8 and plays at 0.30.
		Binding->CallApplyValue(Context, Step);
		Binding->CallPreviewPendingValue(Context, Step);
		Frames(1, 0.05);
	}
	// The loop ends at 0.25 s, and these frames go on to 0.45 s: time for the pulse due at 0.30,
	// and for a fourth one to show if anything were still waiting.
	Frames(4, 0.05);
	ASSERT_EQ(Plays().Num(), 3) << "at 0, 0.15 and 0.30 s";
	EXPECT_NEAR(Plays()[1].Seconds - Plays()[0].Seconds, 0.15, 1e-9);
	EXPECT_NEAR(Plays()[2].Seconds - Plays()[1].Seconds, 0.15, 1e-9);
	// The strengths equal the slider values, so this test counts on a class default scale of 1.
	EXPECT_FLOAT_EQ(Plays()[0].StartIntensity, 0.2f);
	EXPECT_FLOAT_EQ(Plays()[1].StartIntensity, 0.6f) << "the value waiting when the interval ended";
	EXPECT_FLOAT_EQ(Plays()[2].StartIntensity, 0.9f) << "the last pulse has the latest strength";
}

TEST_F(FInputUsageBindingsTest, TouchValuesAreClampedAndTheControlsRebuiltOncePerBatch)
{
	// An interface has to be active before the support checks below. The first control shows the
	// size and the mirroring, the second the look sensitivity.
	Controller()->ActivateTouchInterface(MakeInterface({MakeControl(0.25, 120.0, EKeys::Gamepad_LeftX), MakeControl(0.75, 120.0)}));
	FScriptedTestCollection Collection;
	struct FRow
	{
		ENorvaSettingsTouchValue Value;
		const char* Text;
	};
	// Settings is filled in this order, so both arrays share their indexes, and index 2 is the
	// left-handed toggle used again near the end.
	const FRow Rows[] = {
		{ENorvaSettingsTouchValue::Opacity, "0.5"},
		{ENorvaSettingsTouchValue::Size, "0.01"},
		{ENorvaSettingsTouchValue::LeftHanded, "true"},
		{ENorvaSettingsTouchValue::LookSensitivity, "0.8"},
	};
	TArray<UNorvaSetting*> Settings;
	for (const FRow& Row : Rows)
	{
		// Left-handed needs a toggle and the others a slider; the cast gives both branches one
		// common type. The tag's last letter comes from the count so far, so the four tags run
		// from TouchA to TouchD. OnApply holds the values back until Apply.
		UNorvaSetting* Setting = Row.Value == ENorvaSettingsTouchValue::LeftHanded
			? static_cast<UNorvaSetting*>(Collection.Add<UNorvaSettingToggle>(
				  "Test.InputUsage.Touch" + FString(1, char('A' + Settings.Num())), ENorvaSettingApplyMode::OnApply, ENorvaSettingScope::PerPlayer, 0, false))
			: Collection.Add<UNorvaSettingSlider>(
				  "Test.InputUsage.Touch" + FString(1, char('A' + Settings.Num())), ENorvaSettingApplyMode::OnApply, ENorvaSettingScope::PerPlayer, 0, false);
		UNorvaSettingTouchBinding* Binding = NewObject<UNorvaSettingTouchBinding>(Setting);
		Binding->Value = Row.Value;
		Setting->SetBinding(Binding);
		Settings.Add(Setting);
	}
	FScriptedContextProvider Provider;
	Provider.LocalPlayer = Player();
	Provider.PlayerController = Controller();
	// The strong pointer keeps the storage object for the whole test, as the config is handed a
	// plain pointer.
	TStrongObjectPtr<UNorvaSettingsMemoryStorage> Storage(NewObject<UNorvaSettingsMemoryStorage>());
	FNorvaSettingsModelConfig Config;
	Config.Scope = ENorvaSettingScope::PerPlayer;
	Config.Storage = Storage.Get();
	Config.PlatformName = FName("Windows");
	FNorvaSettingsModel Model(Collection.Get(), &Provider, Config);
	Model.Load();
	for (UNorvaSetting* Setting : Settings)
	{
		EXPECT_TRUE(Model.IsSupported(Setting)) << Setting->Tag.ToString();
	}

	// Taken after the load, so activations from the set-up above do not count.
	const int32 Before = CountingController()->Activations;
	for (int32 Index = 0; Index < Settings.Num(); ++Index)
	{
		ASSERT_TRUE(Model.SetValue(Settings[Index], Rows[Index].Text));
	}
	EXPECT_EQ(CountingController()->Activations, Before) << "nothing changes before the apply";
	// The four values are stored first and the controls are rebuilt once afterwards, which is why
	// the count rises by 1 and not by 4.
	Model.Apply({}, nullptr, false);
	EXPECT_EQ(CountingController()->Activations, Before + 1) << "one rebuild for the batch of four values";
	const FNorvaSettingsTouchValues& Values = Objects->Touch->GetValues();
	EXPECT_FLOAT_EQ(Values.Opacity, 0.5f);
	EXPECT_FLOAT_EQ(Values.Size, 0.05f) << "clamped";
	EXPECT_TRUE(Values.bLeftHanded);
	EXPECT_FLOAT_EQ(Values.LookSensitivity, 0.8f);
	const UTouchInterface* Copy = Objects->Touch->GetActiveCopy();
	ASSERT_NE(Copy, nullptr);
	EXPECT_NEAR(Copy->Controls[0].VisualSize.X, 6.0, 1e-6) << "120 pixels at the clamped 0.05";
	// Left-handed flips the sign of the centre. A negative position counts from the opposite edge,
	// so -0.25 lies a quarter in from the right.
	EXPECT_EQ(Copy->Controls[0].Center.X, -0.25);
	EXPECT_NEAR(Copy->Controls[1].InputScale.X, 0.8, 1e-6);

	ASSERT_TRUE(Model.SetValue(Settings[2], "false"));
	Model.Apply({}, nullptr, false);
	EXPECT_EQ(CountingController()->Activations, Before + 2);
	EXPECT_FALSE(Objects->Touch->GetValues().bLeftHanded) << "\"false\" stores 0";
	// Nothing is pending here, so the count must stay where the last change left it.
	Model.Apply({}, nullptr, false);
	EXPECT_EQ(CountingController()->Activations, Before + 2) << "an apply with nothing changed rebuilds nothing";
}

TEST_F(FInputUsageBindingsTest, TouchSettingsAreOfferedWhereTouchControlsExistTheLookSensitivityWithALookControl)
{
	// This binding keeps the Value it is created with; Look is the one that is switched to another
	// value.
	UNorvaSettingTouchBinding* Opacity = MakeBinding<UNorvaSettingSlider, UNorvaSettingTouchBinding>("Test.InputUsage.TouchOpacity");
	UNorvaSettingTouchBinding* Look = MakeBinding<UNorvaSettingSlider, UNorvaSettingTouchBinding>("Test.InputUsage.TouchLook");
	Look->Value = ENorvaSettingsTouchValue::LookSensitivity;
	EXPECT_FALSE(Opacity->CallIsSupported(Context)) << "no interface";
	Controller()->ActivateTouchInterface(MakeInterface({MakeControl(0.25, 0.3, EKeys::Gamepad_LeftX)}));
	EXPECT_TRUE(Opacity->CallIsSupported(Context));
	EXPECT_FALSE(Look->CallIsSupported(Context)) << "hidden without a look control";
	// Swapping in an interface with a Gamepad_RightX control is what makes the look sensitivity
	// appear; the Gamepad_LeftX control alone was enough for the opacity.
	Objects->Touch->UseTouchInterface(MakeInterface({MakeControl(0.25, 0.3, EKeys::Gamepad_LeftX), MakeControl(0.75, 0.3, EKeys::Gamepad_RightX)}));
	EXPECT_TRUE(Look->CallIsSupported(Context));

	Opacity->CallApplyValue(Context, "translucent");
	EXPECT_EQ(Objects->Touch->GetValues().Opacity, 1.0f) << "an unreadable value changes nothing";
	Objects = nullptr;
	EXPECT_FALSE(Opacity->CallIsSupported(Context)) << "without the player's touch interface";
	// These two calls have no expectation of their own: they must simply return when the player's
	// objects are gone.
	Opacity->CallApplyValue(Context, "0.5");
	Opacity->CallFinishApplying(Context);
}
