// The first five chapters as data: each step's texts, condition and its
// fields, card, target, prompt and scripts.

#include "ChapterStepTestTypes.h"
#include "Chapters/NorvaLabSettingsChapters.h"
#include "Conditions/NorvaLabSettingsConditions.h"
#include "Conditions/NorvaLabSettingsValueCondition.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Game/NorvaLabGameSettings.h"
#include "Guide/NorvaLabScreenCondition.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Showroom/NorvaLabSettingsShowroomProps.h"

using namespace ChapterTestText;
using Lines = std::vector<std::string>;

namespace
{
// Prints each goal as {setting kind 'value' amount}, for example "{Gameplay.FieldOfView 3 '' 10}".
// The kind is the enum's number, so reordering that enum changes the expected strings in these
// tests.
std::string GoalsText(const TArray<FNorvaLabSettingsGoal>& Goals)
{
	std::string Text;
	for (const FNorvaLabSettingsGoal& Goal : Goals)
	{
		FString Name = Goal.Setting.GetTagName().ToString();
		Name.RemoveFromStart(TEXT("Norva.Settings."));
		char Buffer[256];
		snprintf(Buffer, sizeof(Buffer), "{%s %d '%s' %g}", *Name, static_cast<int>(Goal.Kind), *Goal.Value, Goal.Amount);
		Text += Buffer;
	}
	return Text;
}

// Keeps the array's order, so a test also fixes which variant comes first. In the chapters below
// the first variant's line is the same as the step's own line.
std::string VariantsText(const TArray<FNorvaLabSettingsVariant>& Variants)
{
	std::string Text;
	for (const FNorvaLabSettingsVariant& Variant : Variants)
	{
		Text += std::string("{") + *Variant.Value + ": " + *Variant.Line.ToString() + "}";
	}
	return Text;
}

const FNorvaLabSettingsTourKeys& KB() { return FNorvaLabSettingsTourKeys::MakeKeyboard(); }

// The keyboard steps expected wherever a script has to open Settings from the game. Escape is held
// for four frames and the other keys for two, and Down is tried before Up with a limit of 25 each.
Lines OpenSettingsKeys()
{
	return {"PressUntil(Escape Shown Entry.Settings r3 f4)", "PressUntil(Down Focused Entry.Settings r25 f2)", "PressUntil(Up Focused Entry.Settings r25 f2)",
		"Press(Enter f2 r1)"};
}

// Expected steps for reaching a settings row: page through the categories with E until the row is
// shown, then move the focus to it. bFromBottom only swaps which direction is tried first: true
// gives Up and then Down, each with up to 30 presses. Tag is passed without its prefix, which is
// added here because the text of a script step shows targets in full, unlike the text of a path.
Lines GoToRowKeys(const char* Tag, bool bFromBottom)
{
	const std::string Row = std::string("Row.Norva.Settings.") + Tag;
	return {"PressUntil(E Shown " + Row + " r12 f2)", std::string("PressUntil(") + (bFromBottom ? "Up" : "Down") + " Focused " + Row + " r30 f2)",
		std::string("PressUntil(") + (bFromBottom ? "Down" : "Up") + " Focused " + Row + " r30 f2)"};
}
} // namespace

TEST(NorvaLabSettingsChapters, FirstSteps)
{
	const UNorvaLabGuideChapter* Chapter = NorvaLabSettings::BuildFirstStepsChapter(nullptr);
	ExpectSteps(Chapter, {
		{"Open Settings.", "Settings is in the pause menu.", UNorvaLabEventCondition::StaticClass(), "NorvaSettingsUISubsystem/OpenSettings", "PauseEntry Settings", 0},
		{"Go to Graphics.", "Graphics comes right after Display.", UNorvaLabSettingsCategoryCondition::StaticClass(), "/", "PauseEntry Settings > Category Category.Graphics", 0},
		{"Set Shadows to Low.", "Shadows is under Quality.", UNorvaLabSettingsValueCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingChanged",
			"PauseEntry Settings > Category Category.Graphics > Row [Graphics.Shadows]", 0},
		{"Apply to keep the new shadows.", "Apply is in the prompts at the bottom.", UNorvaLabEventCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingsApplied",
			"PauseEntry Settings > Category Category.Graphics > Prompt Apply", 0},
	});
	// ConditionOf counts steps from 1, while Chapter->Steps counts from 0: step 3 here is Steps[2]
	// further down.
	const UNorvaLabEventCondition* Open = ConditionOf<UNorvaLabEventCondition>(Chapter, 1);
	EXPECT_EQ(Open->Owner, FName("NorvaSettingsUISubsystem"));
	EXPECT_EQ(Open->Event, FName("OpenSettings"));
	EXPECT_EQ(ConditionOf<UNorvaLabSettingsCategoryCondition>(Chapter, 2)->CategoryTag, NorvaSettingsTags::Category_Graphics.GetTag());
	const UNorvaLabSettingsValueCondition* Shadows = ConditionOf<UNorvaLabSettingsValueCondition>(Chapter, 3);
	// The chosen variant supplies the goal's value when the step begins.
	EXPECT_EQ(GoalsText(Shadows->Goals), "{Graphics.Shadows 0 '' 0}");
	// Low comes first, matching the step's line in the table; Epic is the alternative.
	EXPECT_EQ(VariantsText(Shadows->Variants), "{Low: Set Shadows to Low.}{Epic: Set Shadows to Epic.}");

	const UNorvaLabGuideStep* First = Chapter->Steps[0];
	// The action is read from the game settings instead of being written out, so the test follows
	// whatever is configured there. The two keys are fixed values.
	EXPECT_EQ(First->PromptAction, UNorvaLabGameSettings::Get()->PauseAction);
	EXPECT_EQ(First->PromptKeyboardKey, EKeys::Escape);
	EXPECT_EQ(First->PromptGamepadKey, EKeys::Gamepad_Special_Right);
	EXPECT_EQ(std::string(*First->PromptLabel.ToString()), "Menu");
	// Starts at 1 because the opening step is the one with a prompt; the later steps must leave
	// the label empty.
	for (int32 Index = 1; Index < Chapter->Steps.Num(); ++Index)
	{
		EXPECT_TRUE(Chapter->Steps[Index]->PromptLabel.IsEmpty()) << Index;
	}

	EXPECT_EQ(Describe(Chapter->Steps[0]->KeyboardScript), OpenSettingsKeys());
	EXPECT_EQ(Describe(Chapter->Steps[1]->KeyboardScript), (Lines{"PressUntil(E Done - r12 f2)"}));
	EXPECT_EQ(Describe(Chapter->Steps[1]->GamepadScript), (Lines{"PressUntil(Gamepad_RightShoulder Done - r12 f2)"}));
	// Left is tried before Right, with up to six presses each, so the wanted value can lie on
	// either side of the current one.
	EXPECT_EQ(Describe(Chapter->Steps[2]->KeyboardScript), Concat({GoToRowKeys("Graphics.Shadows", false), {"PressUntil(Left Done - r6 f2)", "PressUntil(Right Done - r6 f2)"}}));
	EXPECT_EQ(Describe(Chapter->Steps[3]->KeyboardScript), (Lines{"PressUntil(F Done - r3 f2)"}));
	EXPECT_EQ(Chapter->bOffersLookDefaults, false);
}

TEST(NorvaLabSettingsChapters, KeepOrRevert)
{
	const UNorvaLabGuideChapter* Chapter = NorvaLabSettings::BuildKeepOrRevertChapter(nullptr);
	ExpectSteps(Chapter, {
		{"Go to Display in Settings.", "", UNorvaLabSettingsCategoryCondition::StaticClass(), "/", "PauseEntry Settings > Category Category.Display", 0},
		{"Set Window Mode to Windowed.", "", UNorvaLabSettingsValueCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingChanged",
			"PauseEntry Settings > Category Category.Display > Row [Display.WindowMode]", 0},
		// The card is the apply, not the countdown the condition waits for.
		{"Apply. A countdown starts.", "", UNorvaLabEventCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingsApplied",
			"PauseEntry Settings > Category Category.Display > Prompt Apply", 0},
		{"Choose Revert, or let the countdown end.", "", UNorvaLabEventCondition::StaticClass(), "NorvaSettingsSubsystem/OnConfirmationEnded", "DialogPart CancelButton", 0},
	});
	// The table compares only the class of a condition, so the event it waits for needs a check of
	// its own.
	EXPECT_EQ(ConditionOf<UNorvaLabEventCondition>(Chapter, 3)->Event, FName("OnConfirmationStarted"));
	// The value and the wording differ in the third variant: the value is WindowedFullscreen in
	// one word, the line shows it as two.
	EXPECT_EQ(VariantsText(ConditionOf<UNorvaLabSettingsValueCondition>(Chapter, 2)->Variants),
		"{Windowed: Set Window Mode to Windowed.}{Fullscreen: Set Window Mode to Fullscreen.}{WindowedFullscreen: Set Window Mode to Windowed Fullscreen.}");
	// Passing true puts Up before Down in the search for the row.
	EXPECT_EQ(Describe(Chapter->Steps[1]->KeyboardScript), Concat({GoToRowKeys("Display.WindowMode", true), {"PressUntil(Left Done - r4 f2)", "PressUntil(Right Done - r4 f2)"}}));
	// An empty hint is an empty text, not a missing one.
	EXPECT_TRUE(Chapter->Steps[0]->Hint.IsEmpty());
}

TEST(NorvaLabSettingsChapters, Saved)
{
	const UNorvaLabGuideChapter* Chapter = NorvaLabSettings::BuildSavedChapter(nullptr);
	ExpectSteps(Chapter, {
		{"Turn Bloom off: watch the glow on the panels.", "", UNorvaLabSettingsValueCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingChanged",
			"PauseEntry Settings > Category Category.Graphics > Row [Graphics.Bloom]", 1},
		{"Close Settings.", "", UNorvaLabScreenCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingChanged", "Prompt Back", 0},
		{"Quit the game and start it again.", "", UNorvaLabRelaunchCondition::StaticClass(), "/", "PauseEntry Quit", 0},
		{"Find Bloom in Graphics: still Off.", "", UNorvaLabSettingsFocusCondition::StaticClass(), "NorvaSettingsSubsystem/GetValue",
			"PauseEntry Settings > Category Category.Graphics > Row [Graphics.Bloom]", 0},
		{"Turn Bloom back on.", "", UNorvaLabSettingsValueCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingChanged",
			"PauseEntry Settings > Category Category.Graphics > Row [Graphics.Bloom]", 1},
	});
	// Step five undoes step one, so their lists run in opposite order: false then true here, true
	// then false below. A player who was told to turn Bloom on in step one matches the second
	// entry in both.
	EXPECT_EQ(VariantsText(ConditionOf<UNorvaLabSettingsValueCondition>(Chapter, 1)->Variants),
		"{false: Turn Bloom off: watch the glow on the panels.}{true: Turn Bloom on: watch the glow on the panels.}");
	EXPECT_EQ(VariantsText(ConditionOf<UNorvaLabSettingsValueCondition>(Chapter, 5)->Variants), "{true: Turn Bloom back on.}{false: Turn Bloom back off.}");
	// The class in the table doesn't say which screen is meant or whether it should open or close;
	// these two fields do.
	const UNorvaLabScreenCondition* Closed = ConditionOf<UNorvaLabScreenCondition>(Chapter, 2);
	EXPECT_EQ(Closed->Screen.Get(), UNorvaSettingsScreen::StaticClass());
	EXPECT_TRUE(Closed->bWhenClosed);
	const UNorvaLabSettingsFocusCondition* Find = ConditionOf<UNorvaLabSettingsFocusCondition>(Chapter, 4);
	EXPECT_EQ(Find->SettingTag, NorvaSettingsTags::Graphics_Bloom.GetTag());
	EXPECT_TRUE(Find->bRecordRead);
	EXPECT_FALSE(Find->bRecordDefinition);
	// The toggle is the very setting the step looks for. The step's own line says "still Off" and
	// the variant line says "still On", so the text can fit either outcome of step one.
	EXPECT_EQ(Find->VariantToggle, NorvaSettingsTags::Graphics_Bloom.GetTag());
	EXPECT_EQ(std::string(*Find->VariantLine.ToString()), "Find Bloom in Graphics: still On.");

	// Shared by steps one and five, which work on the same row and differ in what comes before and
	// after it.
	const Lines BloomRow = GoToRowKeys("Graphics.Bloom", false);
	EXPECT_EQ(Describe(Chapter->Steps[0]->KeyboardScript), Concat({OpenSettingsKeys(), BloomRow, {"PressUntil(Left Done - r2 f2)"}}));
	// Entry 0 holds the script of variant 1, since variant 0 is the base script itself. The two
	// differ only in the last key: Left for turning Bloom off, Right for turning it on.
	EXPECT_EQ(Describe(Chapter->Steps[0]->KeyboardVariantScripts[0]), Concat({OpenSettingsKeys(), BloomRow, {"PressUntil(Right Done - r2 f2)"}}));
	EXPECT_EQ(Describe(Chapter->Steps[0]->GamepadVariantScripts[0]).back(), "PressUntil(Gamepad_DPad_Right Done - r2 f2)");
	// Enter appears twice: once on the Quit entry and once on the dialog's confirm button, which
	// has to get the focus first. The parentheses around Lines{...} are needed because the
	// preprocessor doesn't group by braces and would split the macro's arguments at the commas
	// inside.
	EXPECT_EQ(Describe(Chapter->Steps[2]->KeyboardScript),
		(Lines{"PressUntil(Escape Shown Entry.Quit r3 f4)", "PressUntil(Down Focused Entry.Quit r25 f2)", "PressUntil(Up Focused Entry.Quit r25 f2)", "Press(Enter f2 r1)",
			"PressUntil(Right Focused Part.ConfirmButton r2 f2)", "PressUntil(Left Focused Part.ConfirmButton r2 f2)", "Press(Enter f2 r1)"}));
	// Unlike step one, this script has no steps for opening Settings, so it counts on the screen
	// still being open after step four. The keys are the mirror image of step one: Right is the
	// base, Left the variant.
	EXPECT_EQ(Describe(Chapter->Steps[4]->KeyboardScript), Concat({BloomRow, {"PressUntil(Right Done - r2 f2)"}}));
	EXPECT_EQ(Describe(Chapter->Steps[4]->KeyboardVariantScripts[0]), Concat({BloomRow, {"PressUntil(Left Done - r2 f2)"}}));
}

TEST(NorvaLabSettingsChapters, GraphicsAndComfort)
{
	const UNorvaLabGuideChapter* Chapter = NorvaLabSettings::BuildGraphicsAndComfortChapter(nullptr);
	// Steps three to five name two rows in one path part, and the text lists them in the order the
	// chapter stores them, so swapping them would fail the test.
	ExpectSteps(Chapter, {
		{"Set Overall Quality to Low in Graphics.", "Overall Quality is the first row.", UNorvaLabSettingsValueCondition::StaticClass(),
			"NorvaSettingsSubsystem/OnSettingChanged", "PauseEntry Settings > Category Category.Graphics > Row [Graphics.OverallQuality]", 0},
		{"Check Video memory in the detail, then Apply.", "", UNorvaLabEventCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingsApplied",
			"PauseEntry Settings > Category Category.Graphics > Figure DescriptionPanel > Figure VideoMemoryMeter", 0},
		{"No upscaler plugin here: change Anti-Aliasing Method.", "", UNorvaLabSettingsUpscalerCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingChanged",
			"PauseEntry Settings > Category Category.Graphics > Row [Graphics.Upscaler, Graphics.AntiAliasingMethod]", 1},
		{"Add 10° to Field of View, then set Camera Shake to 0 %.", "Jump and land: the shake follows Camera Shake.", UNorvaLabSettingsValueCondition::StaticClass(),
			"NorvaSettingsSubsystem/OnSettingChanged", "PauseEntry Settings > Category Category.Camera > Row [Gameplay.FieldOfView, Camera.Shake]", 0},
		{"Start Calibrate Brightness in Picture.", "", UNorvaLabSettingsEventCondition::StaticClass(), "NorvaSettingsCalibrationScreen/OnCalibrationEnded",
			"PauseEntry Settings > Category Category.Picture > Row [Picture.CalibrateBrightness, Picture.CalibrateHDR]", 1},
	});
	EXPECT_EQ(VariantsText(ConditionOf<UNorvaLabSettingsValueCondition>(Chapter, 1)->Variants),
		"{Low: Set Overall Quality to Low in Graphics.}{Epic: Set Overall Quality to Epic in Graphics.}");
	const UNorvaLabSettingsUpscalerCondition* Upscaler = ConditionOf<UNorvaLabSettingsUpscalerCondition>(Chapter, 3);
	// {0} is a placeholder for text formatting and is still unfilled in the built chapter, so the
	// raw pattern is compared.
	EXPECT_EQ(std::string(*Upscaler->VendorLine.ToString()), "Set Upscaler to {0}, then Apply.");
	// Compared with the step's own line instead of a literal, so the two can't drift apart.
	EXPECT_EQ(std::string(*Upscaler->FallbackLine.ToString()), *Chapter->Steps[2]->Line.ToString());
	const UNorvaLabSettingsValueCondition* View = ConditionOf<UNorvaLabSettingsValueCondition>(Chapter, 4);
	// The two goals carry their numbers in different fields: the 10° to add sits in Amount with an
	// empty value, while the 0 % for Camera Shake is the value '0' with an amount of 0.
	EXPECT_EQ(GoalsText(View->Goals), "{Gameplay.FieldOfView 3 '' 10}{Camera.Shake 0 '0' 0}");
	// Both goals are complete as built, so there is no variant to fill in a value, unlike the
	// Shadows step in FirstSteps.
	EXPECT_TRUE(View->Variants.IsEmpty());
	const UNorvaLabSettingsEventCondition* Calibrate = ConditionOf<UNorvaLabSettingsEventCondition>(Chapter, 5);
	EXPECT_EQ(Calibrate->Owner, FName("NorvaSettingsCalibrationScreen"));
	EXPECT_EQ(Calibrate->Event, FName("OnCalibrationEnded"));
	// The condition pairs each calibration with its own setting: brightness for the base, HDR for
	// the variant, with Display_HDR as the toggle between them. The target row lists both settings
	// in the same order.
	EXPECT_EQ(Calibrate->NeededSetting, NorvaSettingsTags::Picture_CalibrateBrightness.GetTag());
	EXPECT_EQ(Calibrate->VariantToggle, NorvaSettingsTags::Display_HDR.GetTag());
	EXPECT_EQ(Calibrate->VariantNeededSetting, NorvaSettingsTags::Picture_CalibrateHDR.GetTag());
	EXPECT_EQ(std::string(*Calibrate->VariantLine.ToString()), "Start Calibrate HDR in Picture.");

	// The base script works on the Upscaler row although the step's own line is the fallback about
	// Anti-Aliasing Method; the script for that row is the variant. The Left and Right presses
	// have fixed counts, four and two, and only the final F stops on Done.
	EXPECT_EQ(Describe(Chapter->Steps[2]->KeyboardScript),
		Concat({GoToRowKeys("Graphics.Upscaler", false), {"Press(Left f2 r4)", "Press(Right f2 r2)", "PressUntil(F Done - r3 f2)"}}));
	EXPECT_EQ(Describe(Chapter->Steps[2]->KeyboardVariantScripts[0]),
		Concat({GoToRowKeys("Graphics.AntiAliasingMethod", false), {"PressUntil(Left Done - r6 f2)", "PressUntil(Right Done - r6 f2)"}}));
	// One script has to meet both goals. It goes from the first row to the second with at most
	// five Down presses, so it depends on Camera Shake staying a short way below Field of View in
	// the list.
	EXPECT_EQ(Describe(Chapter->Steps[3]->KeyboardScript),
		Concat({GoToRowKeys("Gameplay.FieldOfView", true),
			{"Press(Right f2 r12)", "PressUntil(Down Focused Row.Norva.Settings.Camera.Shake r5 f2)", "PressUntil(Left Done - r12 f2)"}}));
	// The same ending serves both calibrations. The step waits for OnCalibrationEnded, so the
	// script enters the calibration, gives it ten frames and then presses Escape up to three times
	// until the step is done.
	const Lines CalibrateTail{"Press(Enter f2 r1)", "Wait(10)", "PressUntil(Escape Done - r3 f2)"};
	EXPECT_EQ(Describe(Chapter->Steps[4]->KeyboardScript), Concat({GoToRowKeys("Picture.CalibrateBrightness", false), CalibrateTail}));
	EXPECT_EQ(Describe(Chapter->Steps[4]->KeyboardVariantScripts[0]), Concat({GoToRowKeys("Picture.CalibrateHDR", false), CalibrateTail}));
}

TEST(NorvaLabSettingsChapters, AudioAndLanguage)
{
	const UNorvaLabGuideChapter* Chapter = NorvaLabSettings::BuildAudioAndLanguageChapter(nullptr);
	// The two actor targets are found in different ways: the floor mark by its tag M7 with no
	// class, the reading post by its class with no tag.
	ExpectSteps(Chapter, {
		{"Walk to the floor mark between the speaker posts.", "", UNorvaLabNearActorCondition::StaticClass(), "/", "Actor M7 - 'Floor Mark'", 0},
		{"Turn Mono Audio on: the ticking fills both ears.", "", UNorvaLabSettingsValueCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingChanged",
			"PauseEntry Settings > Category Category.Audio > Row [Audio.Mono]", 0},
		{"Lower Effects Volume to 0 %, then raise it again.", "", UNorvaLabSettingsValueCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingChanged",
			"PauseEntry Settings > Category Category.Audio > Row [Audio.Effects]", 0},
		{"Close Settings and use the post to hear a reading.", "", UNorvaLabEventCondition::StaticClass(), "NorvaSettingsSubtitleSubsystem/QueueSubtitle",
			"Actor None class 'Reading Post'", 0},
		{"In Accessibility, change Subtitle Colours and Size.", "", UNorvaLabSettingsValueCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingChanged",
			"PauseEntry Settings > Category Category.Accessibility > Row [Accessibility.SubtitleColors, Accessibility.SubtitleSize]", 0},
		{"Change Text Language and answer the dialog.", "", UNorvaLabSettingsEventCondition::StaticClass(), "NorvaSettingsSubsystem/OnConfirmationEnded",
			"PauseEntry Settings > Category Category.Language > Row [Language.Text]", 0},
	});
	const UNorvaLabNearActorCondition* Near = ConditionOf<UNorvaLabNearActorCondition>(Chapter, 1);
	EXPECT_EQ(Near->ActorTag, FName("M7"));
	// Distances in Unreal are in centimetres by default, so 100 means within one metre.
	EXPECT_FLOAT_EQ(Near->Radius, 100.f);
	const UNorvaLabSettingsValueCondition* Effects = ConditionOf<UNorvaLabSettingsValueCondition>(Chapter, 3);
	// Both goals are on the same setting with the same value '0' and differ only in kind, so their
	// order carries the meaning: down to 0 % first, then up again. That is why bInOrder has to be
	// set as well.
	EXPECT_EQ(GoalsText(Effects->Goals), "{Audio.Effects 0 '0' 0}{Audio.Effects 4 '0' 0}");
	EXPECT_TRUE(Effects->bInOrder);
	// These goals have neither a value nor an amount, as the line asks for a change without naming
	// a result.
	EXPECT_EQ(GoalsText(ConditionOf<UNorvaLabSettingsValueCondition>(Chapter, 5)->Goals), "{Accessibility.SubtitleColors 2 '' 0}{Accessibility.SubtitleSize 2 '' 0}");
	// The table's text only says that a class is set, not which one, so the target is cast here to
	// compare the class itself. The ASSERT has to come before the first use of Post.
	const UNorvaLabActorTarget* Post = Cast<UNorvaLabActorTarget>(Chapter->Steps[3]->Target);
	ASSERT_NE(Post, nullptr);
	EXPECT_EQ(Post->ActorClass.Get(), ANorvaLabSettingsAnnouncementPost::StaticClass());
	const UNorvaLabGuideStep* Reading = Chapter->Steps[3];
	EXPECT_EQ(Reading->PromptAction, UNorvaLabGameSettings::Get()->InteractAction);
	EXPECT_EQ(Reading->PromptKeyboardKey, EKeys::E);
	EXPECT_EQ(Reading->PromptGamepadKey, EKeys::Gamepad_FaceButton_Left);
	EXPECT_EQ(std::string(*Reading->PromptLabel.ToString()), "Play the Reading");
	const UNorvaLabSettingsEventCondition* Language = ConditionOf<UNorvaLabSettingsEventCondition>(Chapter, 6);
	EXPECT_EQ(Language->NeededSetting, NorvaSettingsTags::Language_Text.GetTag());
	// Changing the language takes at least two to choose from; UnavailableReason holds the wording
	// for a build with one.
	EXPECT_EQ(Language->MinOptions, 2);
	EXPECT_EQ(std::string(*Language->UnavailableReason.ToString()), "one language in this build");
	EXPECT_FALSE(Language->VariantToggle.IsValid());

	// The first four steps clear the screen before walking: Escape is pressed until the pause menu
	// shows Resume, and one more Escape follows to leave it. W is then held for at most 600
	// frames, which is ten seconds at 60 frames per second.
	EXPECT_EQ(Describe(Chapter->Steps[0]->KeyboardScript),
		(Lines{"Press(F f2 r1)", "PressUntil(Escape Shown Entry.Resume r4 f4)", "Press(Escape f2 r1)", "Wait(15)", "HoldUntil(W 0 Done f600)"}));
	// A stick axis needs a value, here 1 for fully forward, while the W key above prints 0.
	EXPECT_EQ(Describe(Chapter->Steps[0]->GamepadScript).back(), "HoldUntil(Gamepad_LeftY 1 Done f600)");
	// The left face button is both Apply in Settings and the key for using the post, so the order
	// matters: it is pressed for Apply only if that prompt is shown, then Settings must be gone,
	// and only after the wait is it pressed for the post.
	EXPECT_EQ(Describe(Chapter->Steps[3]->GamepadScript),
		(Lines{"PressIfShown(Gamepad_FaceButton_Left Prompt.Apply)", "PressUntil(Gamepad_FaceButton_Right Gone Screen.Top r6 f4)", "Wait(15)",
			"PressUntil(Gamepad_FaceButton_Left Done - r5 f2)"}));
	// The colours get one press each way, so a row standing at either end of its options still has
	// room to move once. The size row is then reached with Up, which relies on it lying at most
	// five places above the colours row.
	EXPECT_EQ(Describe(Chapter->Steps[4]->KeyboardScript),
		Concat({OpenSettingsKeys(), GoToRowKeys("Accessibility.SubtitleColors", false),
			{"Press(Right f2 r1)", "Press(Left f2 r1)", "PressUntil(Up Focused Row.Norva.Settings.Accessibility.SubtitleSize r5 f2)", "PressUntil(Left Done - r3 f2)",
				"PressUntil(Right Done - r3 f2)"}}));
	// F applies the new language, the wait leaves ten frames for the dialog, and Enter answers it.
	// The step ends with OnConfirmationEnded, so applying alone would not finish it.
	EXPECT_EQ(Describe(Chapter->Steps[5]->KeyboardScript),
		Concat({GoToRowKeys("Language.Text", true), {"Press(Left f2 r1)", "Press(F f2 r1)", "Wait(10)", "PressUntil(Enter Done - r3 f2)"}}));
}

TEST(NorvaLabSettingsChapters, AVariantWithoutItsOwnScriptPlaysTheBaseScript)
{
	UNorvaLabGuideChapter* Saved = NorvaLabSettings::BuildSavedChapter(nullptr);
	// Find Bloom reports variant 1 once Bloom is on, but has no variant scripts.
	UNorvaLabGuideStep* FindBloom = Saved->Steps[3];
	// The flag is set by hand, so the test needs neither a running game nor a real Bloom value.
	Cast<UNorvaLabSettingsFocusCondition>(FindBloom->Condition)->bVariant = true;
	// This must hold for the next two checks to mean anything: with variant 0 the base script
	// would come back anyway and they would pass without testing the fallback.
	ASSERT_EQ(FindBloom->Condition->GetScriptVariant(), 1);
	// Addresses are compared, not contents, so this shows that the base script itself is returned
	// and not an equal copy. The argument picks the device: false for keyboard, true for gamepad.
	EXPECT_EQ(&FindBloom->GetScript(false), &FindBloom->KeyboardScript);
	EXPECT_EQ(&FindBloom->GetScript(true), &FindBloom->GamepadScript);

	// A step with variant scripts plays them for that variant.
	UNorvaLabGuideChapter* Graphics = NorvaLabSettings::BuildGraphicsAndComfortChapter(nullptr);
	UNorvaLabGuideStep* Calibrate = Graphics->Steps[4];
	Cast<UNorvaLabSettingsEventCondition>(Calibrate->Condition)->bVariant = true;
	// Variant 1 maps to index 0, because the base script takes the place of variant 0 and is not
	// in the array.
	EXPECT_EQ(&Calibrate->GetScript(false), &Calibrate->KeyboardVariantScripts[0]);
	EXPECT_EQ(&Calibrate->GetScript(true), &Calibrate->GamepadVariantScripts[0]);
}
