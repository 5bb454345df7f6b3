// The last four chapters as data, the swap phrase, and the chapter list.

#include "ChapterStepTestTypes.h"
#include "Chapters/NorvaLabSettingsChapters.h"
#include "Conditions/NorvaLabSettingsConditions.h"
#include "Conditions/NorvaLabSettingsValueCondition.h"
#include "Definitions/NorvaSettingsTags.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchScreen.h"
#include "Game/NorvaLabGameSettings.h"
#include "Guide/NorvaLabScreenCondition.h"
#include "Menus/NorvaLabMenuScreens.h"
#include "NorvaLabSettingsProduct.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Tester/NorvaLabInputTester.h"

using namespace ChapterTestText;
using Lines = std::vector<std::string>;

namespace
{
// Binds to the one set that MakeKeyboard hands out on each call, so nothing here may change a key
// through it.
const FNorvaLabSettingsTourKeys& KB() { return FNorvaLabSettingsTourKeys::MakeKeyboard(); }
const FNorvaLabSettingsTourKeys& GP() { return FNorvaLabSettingsTourKeys::MakeGamepad(); }

// Spells out the keyboard text of AddOpenSettings by hand instead of calling it, so a change to
// that phrase fails the chapter tests that use this helper. The r and f numbers are part of the
// compared text too. Down comes before Up, which is the opposite of the order used when coming
// back from another screen.
Lines OpenSettingsKeys()
{
	return {"PressUntil(Escape Shown Entry.Settings r3 f4)", "PressUntil(Down Focused Entry.Settings r25 f2)", "PressUntil(Up Focused Entry.Settings r25 f2)",
		"Press(Enter f2 r1)"};
}

// Gives the keyboard text of AddGoToRow. The category line stays the same and bFromBottom only
// swaps the two searches: false gives Down then Up, true gives Up then Down. The key names are
// fixed, so a gamepad script can't be compared with this.
Lines GoToRowKeys(const std::string& Row, bool bFromBottom)
{
	return {"PressUntil(E Shown Row." + Row + " r12 f2)", std::string("PressUntil(") + (bFromBottom ? "Up" : "Down") + " Focused Row." + Row + " r30 f2)",
		std::string("PressUntil(") + (bFromBottom ? "Down" : "Up") + " Focused Row." + Row + " r30 f2)"};
}

// This is the keyboard text of AddLeaveSettings. It opens the scripts of steps that are played in
// the room, such as sprinting and walking to the mark, because an earlier step may have left a
// menu open.
const Lines KeyboardLeave{"Press(F f2 r1)", "PressUntil(Escape Shown Entry.Resume r4 f4)", "Press(Escape f2 r1)", "Wait(15)"};
} // namespace

TEST(NorvaLabSettingsTourScripts, SwapJumpKeyStepsRightOnlyForTheVariant)
{
	// Both variants must begin with these lines, which end with the focus on Jump's row.
	const Lines Head = Concat({OpenSettingsKeys(), GoToRowKeys("NorvaLab_Jump", false)});
	// C is the Crouch key of the keyboard set, so pressing it for Jump causes the conflict that
	// the swap answers. The last three lines are the keyboard text of AddConfirmDialog.
	const Lines Tail{"Press(Enter f2 r1)", "Wait(10)", "Press(C f2 r1)", "Wait(10)", "PressUntil(Right Focused Part.ConfirmButton r2 f2)",
		"PressUntil(Left Focused Part.ConfirmButton r2 f2)", "Press(Enter f2 r1)"};
	FNorvaLabInputScript Base;
	NorvaLabSettings::AddSwapJumpKey(Base, KB(), false);
	EXPECT_EQ(Describe(Base), Concat({Head, Tail}));
	// A fresh script is needed because the phrase appends: reusing Base would put the second
	// expansion after the first and the comparison would fail.
	FNorvaLabInputScript Stepped;
	NorvaLabSettings::AddSwapJumpKey(Stepped, KB(), true);
	// With true, one Right press falls between reaching the row and the first Enter, and nothing
	// else changes. If it came after Enter, it would no longer be a move along the row.
	EXPECT_EQ(Describe(Stepped), Concat({Head, {"Press(Right f2 r1)"}, Tail}));
}

TEST(NorvaLabSettingsChapters, Controls)
{
	const UNorvaLabGuideChapter* Chapter = NorvaLabSettings::BuildControlsChapter(nullptr);
	// The rows are in step order. Those that end in 1 are the steps whose variant scripts are read
	// at index 0 further down; a 0 marks a step for which no variant script is read.
	ExpectSteps(Chapter, {
		{"Give Jump the key Crouch uses, then choose Swap.", "Pick Jump's key, press Crouch's key, then choose Swap.", UNorvaLabSettingsSwapCondition::StaticClass(),
			"NorvaSettingsSubsystem/OnControlsChanged", "PauseEntry Settings > Category Category.Controls > KeyRow NorvaLab_Jump", 1},
		{"Open Input Tester in the pause menu; press Jump.", "Jump's row shows the new key.", UNorvaLabTesterActionCondition::StaticClass(), "/", "PauseEntry InputTester", 0},
		{"Turn Invert Vertical Look on; raise Mouse Sensitivity.", "", UNorvaLabSettingsValueCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingChanged",
			"PauseEntry Settings > Category Category.Controls > Row [Controls.InvertLookY, Controls.MouseSensitivity, Controls.GamepadSensitivity]", 1},
		{"Set Sprint Mode to Toggle.", "", UNorvaLabSettingsValueCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingChanged",
			"PauseEntry Settings > Category Category.Controls > Row [Controls.SprintMode]", 0},
		{"Close Settings, sprint with one press and look up.", "Press Sprint once; press it again to stop.", UNorvaLabSprintLookCondition::StaticClass(), "/", "Widgets 0", 0},
		{"Open Test Sticks in Controls and move both sticks.", "", UNorvaLabSettingsStickTestCondition::StaticClass(), "NorvaSettingsCalibrationScreen/OnCalibrationEnded",
			"PauseEntry Settings > Category Category.Controls > Row [Controls.TestSticks]", 1},
		{"Set Vibration to 50 % and feel the pulse.", "", UNorvaLabSettingsValueCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingChanged",
			"PauseEntry Settings > Category Category.Controls > Row [Controls.Vibration]", 0},
	});
	const UNorvaLabGameSettings* Game = UNorvaLabGameSettings::Get();
	// ConditionOf counts steps from 1, while Chapter->Steps counts from 0. Number 1 here is the
	// swap step, but Steps[1] below is the Input Tester step.
	const UNorvaLabSettingsSwapCondition* Swap = ConditionOf<UNorvaLabSettingsSwapCondition>(Chapter, 1);
	// The pair has a direction: Jump is the mapping being rebound, and Crouch is the one whose key
	// it takes.
	EXPECT_EQ(Swap->MappingName, FName("NorvaLab_Jump"));
	EXPECT_EQ(Swap->OtherMappingName, FName("NorvaLab_Crouch"));
	EXPECT_EQ(std::string(*Swap->GamepadLine.ToString()), "Give Jump the button Crouch uses, then choose Swap.");
	const UNorvaLabTesterActionCondition* Tester = ConditionOf<UNorvaLabTesterActionCondition>(Chapter, 2);
	EXPECT_EQ(Tester->Action, Game->JumpAction);
	// Comparing with the class default shows that the chapter leaves the trigger event alone. A
	// new default in the class passes here, while an override in the chapter fails.
	EXPECT_EQ(Tester->TriggerEvent, GetDefault<UNorvaLabTesterActionCondition>()->TriggerEvent);
	const UNorvaLabSettingsValueCondition* Invert = ConditionOf<UNorvaLabSettingsValueCondition>(Chapter, 3);
	EXPECT_EQ(Invert->Goals.Num(), 2);
	// Asserted rather than expected because index 1 is read next, and a shorter array must stop
	// the test before that read.
	ASSERT_EQ(Invert->GamepadGoals.Num(), 2);
	// On a gamepad the second goal moves from Mouse Sensitivity to Gamepad Sensitivity, which is
	// why the target row lists both settings after InvertLookY.
	EXPECT_EQ(Invert->GamepadGoals[1].Setting, NorvaSettingsTags::Controls_GamepadSensitivity.GetTag());
	EXPECT_EQ(Invert->GamepadGoals[1].Kind, ENorvaLabSettingsGoalKind::Raised);
	EXPECT_FLOAT_EQ(Invert->GamepadGoals[1].Amount, 0.01f);
	EXPECT_EQ(std::string(*Invert->GamepadLine.ToString()), "Turn Invert Vertical Look on; raise Gamepad Sensitivity.");
	// The difference between devices is carried by GamepadGoals and GamepadLine, so Variants stays
	// empty even though the step does have a variant script.
	EXPECT_TRUE(Invert->Variants.IsEmpty());
	// Goal values are compared as text, so the option is named by its id and not by a number.
	EXPECT_EQ(ConditionOf<UNorvaLabSettingsValueCondition>(Chapter, 4)->Goals[0].Value, FString(TEXT("Toggle")));
	const UNorvaLabSprintLookCondition* Sprint = ConditionOf<UNorvaLabSprintLookCondition>(Chapter, 5);
	EXPECT_FLOAT_EQ(Sprint->Seconds, GetDefault<UNorvaLabSprintLookCondition>()->Seconds);
	const UNorvaLabSettingsStickTestCondition* Sticks = ConditionOf<UNorvaLabSettingsStickTestCondition>(Chapter, 6);
	// The step can't be done with keyboard and mouse, so that device gets a line asking for a
	// controller in place of the instruction.
	EXPECT_EQ(std::string(*Sticks->KeyboardLine.ToString()), "Pick up a controller to try Test Sticks.");
	EXPECT_FLOAT_EQ(Sticks->Share, GetDefault<UNorvaLabSettingsStickTestCondition>()->Share);
	const UNorvaLabSettingsValueCondition* Vibration = ConditionOf<UNorvaLabSettingsValueCondition>(Chapter, 7);
	// The 50 % of the step's line is held as a fraction in text form. A goal of "50" would not
	// match this check.
	EXPECT_EQ(Vibration->Goals[0].Value, FString(TEXT("0.5")));
	EXPECT_TRUE(Vibration->bNeedsGamepad);

	// Index 1 is the second step, the one whose condition was read above as number 2.
	const UNorvaLabGuideStep* TesterStep = Chapter->Steps[1];
	EXPECT_EQ(TesterStep->PromptAction, Game->JumpAction);
	EXPECT_EQ(TesterStep->PromptKeyboardKey, EKeys::SpaceBar);
	EXPECT_EQ(TesterStep->PromptGamepadKey, EKeys::Gamepad_FaceButton_Bottom);
	EXPECT_EQ(std::string(*TesterStep->PromptLabel.ToString()), "Jump");
	const UNorvaLabGuideStep* SprintStep = Chapter->Steps[4];
	EXPECT_EQ(SprintStep->PromptAction, Game->SprintAction);
	EXPECT_EQ(SprintStep->PromptKeyboardKey, EKeys::LeftShift);
	EXPECT_EQ(SprintStep->PromptGamepadKey, EKeys::Gamepad_LeftThumbstick);
	EXPECT_EQ(std::string(*SprintStep->PromptLabel.ToString()), "Sprint");

	// The variant is compared with the phrase itself rather than with written lines, because the
	// first test in this file already pins the phrase's text. Passing true picks the form with the
	// extra Right press.
	FNorvaLabInputScript Swapped;
	NorvaLabSettings::AddSwapJumpKey(Swapped, GP(), true);
	EXPECT_EQ(Describe(Chapter->Steps[0]->GamepadVariantScripts[0]), Describe(Swapped));
	// The script ends on C and not on the space bar because the step before has given Jump the key
	// of Crouch. It therefore relies on that swap having been made. The parentheses around
	// Lines{...} keep the macro from splitting its arguments at the commas inside the braces.
	EXPECT_EQ(Describe(TesterStep->KeyboardScript),
		(Lines{"PressIfShown(F Prompt.Apply)", "PressUntil(Escape Shown Entry.InputTester r4 f4)", "PressUntil(Down Focused Entry.InputTester r25 f2)",
			"PressUntil(Up Focused Entry.InputTester r25 f2)", "Press(Enter f2 r1)", "Wait(10)", "PressUntil(C Done - r5 f2)"}));
	// The main script and the variant share this start, which opens Settings, finds InvertLookY
	// and presses Right once on it.
	const Lines InvertHead = Concat({OpenSettingsKeys(), GoToRowKeys("Norva.Settings.Controls.InvertLookY", false), {"Press(Right f2 r1)"}});
	EXPECT_EQ(Describe(Chapter->Steps[2]->KeyboardScript),
		Concat({InvertHead, {"PressUntil(Up Focused Row.Norva.Settings.Controls.MouseSensitivity r20 f2)", "PressUntil(Right Done - r5 f2)"}}));
	// Differs from the main script only in the row it looks for, Gamepad Sensitivity instead of
	// Mouse Sensitivity, to match the second goal of each device.
	EXPECT_EQ(Describe(Chapter->Steps[2]->KeyboardVariantScripts[0]),
		Concat({InvertHead, {"PressUntil(Up Focused Row.Norva.Settings.Controls.GamepadSensitivity r20 f2)", "PressUntil(Right Done - r5 f2)"}}));
	// The mouse moves once and the script waits; the stick is held.
	EXPECT_EQ(Describe(SprintStep->KeyboardScript), Concat({KeyboardLeave, {"Press(LeftShift f2 r1)", "Analog(MouseY -100 f4)", "HoldUntil(- 0 Done f6000)"}}));
	// Kept in a named variable so that both iterators below come from the same vector. Two
	// separate calls to Describe would give iterators into two different temporaries.
	const Lines GamepadSprint = Describe(SprintStep->GamepadScript);
	// Only the last two lines are compared. The lines for leaving Settings with a gamepad are
	// pinned in the test of AddLeaveSettings, and the subtraction needs a script of at least two
	// lines.
	EXPECT_EQ(Lines(GamepadSprint.end() - 2, GamepadSprint.end()), (Lines{"Press(Gamepad_LeftThumbstick f2 r1)", "HoldUntil(Gamepad_RightY -1 Done f6000)"}));
	// Both key sets move the gamepad's sticks, and the variant is the same script.
	const Lines SticksTail{"Press(Enter f2 r1)", "Wait(10)", "Analog(Gamepad_LeftY 0.8 f6)", "Analog(Gamepad_LeftY 0 f2)", "Analog(Gamepad_RightX 0.8 f6)",
		"Analog(Gamepad_RightX 0 f2)", "PressUntil(Escape Done - r3 f2)"};
	// Settings has to be opened again here because the sprint step before it closed the menus. In
	// the tail each stick is pushed to 0.8 and set back to 0 before the next one moves, so that
	// the two movements don't overlap.
	EXPECT_EQ(Describe(Chapter->Steps[5]->KeyboardScript), Concat({OpenSettingsKeys(), GoToRowKeys("Norva.Settings.Controls.TestSticks", false), SticksTail}));
	EXPECT_EQ(Describe(Chapter->Steps[5]->KeyboardVariantScripts[0]), Describe(Chapter->Steps[5]->KeyboardScript));
	EXPECT_EQ(Describe(Chapter->Steps[5]->GamepadVariantScripts[0]), Describe(Chapter->Steps[5]->GamepadScript));
	// Has no opening keys, since it carries on from the Settings screen that the stick step
	// opened. Played on its own, it would have no row to find.
	EXPECT_EQ(Describe(Chapter->Steps[6]->KeyboardScript), Concat({GoToRowKeys("Norva.Settings.Controls.Vibration", false), {"PressUntil(Left Done - r8 f2)"}}));
}

TEST(NorvaLabSettingsChapters, Accessibility)
{
	const UNorvaLabGuideChapter* Chapter = NorvaLabSettings::BuildAccessibilityChapter(nullptr);
	// The target of the third row differs from its neighbours: it points into the setup screen
	// that the second step opens, not at a path from the pause menu.
	ExpectSteps(Chapter, {
		{"Walk to the floor mark at the colour board.", "The board is just inside the room.", UNorvaLabNearActorCondition::StaticClass(), "/", "Actor M3 - 'Floor Mark'", 0},
		{"Start Accessibility Setup in Accessibility.", "", UNorvaLabScreenCondition::StaticClass(), "/",
			"PauseEntry Settings > Category Category.Accessibility > Row [Accessibility.Setup]", 0},
		{"Raise Interface Size, then go on to Done.", "", UNorvaLabSettingsSetupCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingsApplied",
			"SetupRow [Accessibility.UIScale] > SetupPrompt Done", 0},
		{"Turn High Contrast Interface on.", "", UNorvaLabSettingsValueCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingChanged",
			"PauseEntry Settings > Category Category.Accessibility > Row [Accessibility.HighContrast]", 0},
		{"Pick a Colour Vision Deficiency mode; watch the board.", "The colour board is beside the mark.", UNorvaLabSettingsValueCondition::StaticClass(),
			"NorvaSettingsSubsystem/OnSettingChanged", "PauseEntry Settings > Category Category.Accessibility > Row [Accessibility.ColorVisionDeficiency]", 0},
		{"Turn Menu Narration on and move to the next row.", "", UNorvaLabSettingsValueCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingChanged",
			"PauseEntry Settings > Category Category.Accessibility > Row [Accessibility.MenuNarration]", 0},
	});
	// Must be the same tag as in the step's target, "Actor M3", or the guide would point at one
	// place and wait for the player at another.
	EXPECT_EQ(ConditionOf<UNorvaLabNearActorCondition>(Chapter, 1)->ActorTag, FName("M3"));
	const UNorvaLabScreenCondition* Setup = ConditionOf<UNorvaLabScreenCondition>(Chapter, 2);
	EXPECT_EQ(Setup->Screen.Get(), UNorvaSettingsFirstLaunchScreen::StaticClass());
	// The step is reached when the setup screen opens. With true it would wait for the screen to
	// close, and the next step needs it open.
	EXPECT_FALSE(Setup->bWhenClosed);
	EXPECT_EQ(ConditionOf<UNorvaLabSettingsSetupCondition>(Chapter, 3)->RaisedSetting, NorvaSettingsTags::Accessibility_UIScale.GetTag());
	const UNorvaLabSettingsValueCondition* Vision = ConditionOf<UNorvaLabSettingsValueCondition>(Chapter, 5);
	// The goal names the one value that doesn't count, so whichever other mode the player picks
	// will do.
	EXPECT_EQ(Vision->Goals[0].Kind, ENorvaLabSettingsGoalKind::NotEquals);
	EXPECT_EQ(Vision->Goals[0].Value, FString(TEXT("NormalVision")));
	// Turning narration on isn't enough for this step, because the focus must also leave the row,
	// as its line asks. The High Contrast step has no such second part, which the next check
	// confirms.
	EXPECT_TRUE(ConditionOf<UNorvaLabSettingsValueCondition>(Chapter, 6)->bThenFocusAway);
	EXPECT_FALSE(ConditionOf<UNorvaLabSettingsValueCondition>(Chapter, 4)->bThenFocusAway);

	// Leaves the menus first and then holds D, which is the AddWalk phrase with its forward
	// argument false.
	EXPECT_EQ(Describe(Chapter->Steps[0]->KeyboardScript), Concat({KeyboardLeave, {"HoldUntil(D 0 Done f600)"}}));
	// Runs inside the setup screen, so it begins with a wait and no menu keys. It presses Right
	// once on the UIScale row to raise the size, and then uses the accept button to go on until
	// the step is done.
	EXPECT_EQ(Describe(Chapter->Steps[2]->GamepadScript),
		(Lines{"Wait(10)", "PressUntil(Gamepad_DPad_Down Focused Row.Norva.Settings.Accessibility.UIScale r4 f2)",
			"PressUntil(Gamepad_DPad_Up Focused Row.Norva.Settings.Accessibility.UIScale r4 f2)", "Press(Gamepad_DPad_Right f2 r1)",
			"Press(Gamepad_FaceButton_Bottom f2 r1)", "Wait(10)", "Press(Gamepad_DPad_Down f2 r1)",
			"PressUntil(Gamepad_FaceButton_Bottom Done - r4 f2)"}));
	// The search starts upwards because bFromBottom is true. The one Right press changes the
	// toggle, and Down then moves the focus away, which the condition also asks for.
	EXPECT_EQ(Describe(Chapter->Steps[5]->KeyboardScript),
		Concat({GoToRowKeys("Norva.Settings.Accessibility.MenuNarration", true), {"Press(Right f2 r1)", "PressUntil(Down Done - r3 f2)"}}));
}

TEST(NorvaLabSettingsChapters, MakeItYours)
{
	const UNorvaLabGuideChapter* Chapter = NorvaLabSettings::BuildMakeItYoursChapter(nullptr);
	// Written as text and not taken from GetMarkerColourTag, so the row names below check the
	// tag's spelling independently.
	const std::string Marker = "Norva.LabSettings.MarkerColour";
	// The string built with Marker is a temporary that lives until this call ends, so the pointer
	// from c_str is valid during ExpectSteps but must not be stored.
	ExpectSteps(Chapter, {
		{"Open Layout and Theme in the pause menu.", "", UNorvaLabScreenCondition::StaticClass(), "/", "PauseEntry Look", 0},
		{"Change Layout, then try three Themes.", "", UNorvaLabLookCondition::StaticClass(), "NorvaSettingsCoreUIThemeSubsystem/SetTheme", "Look None", 0},
		{"Set Density to Compact, then open Settings.", "", UNorvaLabLookCondition::StaticClass(), "NorvaSettingsCoreUIThemeSubsystem/SetDensity", "Look Settings", 1},
		{"In Gameplay, change Marker Colour: a custom row.", "", UNorvaLabSettingsValueCondition::StaticClass(), "NorvaSettingsSubsystem/OnSettingChanged",
			("PauseEntry Settings > Category Category.Gameplay > Row [" + Marker + "]").c_str(), 0},
		{"Read how to make your own theme, then choose Next.", "", UNorvaLabAcknowledgeCondition::StaticClass(), "/", "Widgets 0", 0},
	});
	// Make It Yours is the only chapter that sets this flag; the test of the whole list checks it
	// for the other eight.
	EXPECT_TRUE(Chapter->bOffersLookDefaults);
	EXPECT_EQ(ConditionOf<UNorvaLabScreenCondition>(Chapter, 1)->Screen.Get(), UNorvaLabLookScreen::StaticClass());
	const UNorvaLabLookCondition* Themes = ConditionOf<UNorvaLabLookCondition>(Chapter, 2);
	// The same condition class serves two steps. Here it wants a changed layout and three themes
	// and ignores density, while the next step turns density on.
	EXPECT_TRUE(Themes->bLayoutChanged);
	EXPECT_EQ(Themes->ThemesToTry, 3);
	EXPECT_FALSE(Themes->bNeedsDensity);
	const UNorvaLabLookCondition* Density = ConditionOf<UNorvaLabLookCondition>(Chapter, 3);
	EXPECT_TRUE(Density->bNeedsDensity);
	EXPECT_EQ(Density->Density, ENorvaSettingsCoreUIDensity::Compact);
	// The step carries a second choice, Standard, with a line of its own. OtherDensity and
	// OtherLine have to be changed together, or the text would ask for a density that the
	// condition doesn't expect.
	EXPECT_TRUE(Density->bOtherDensity);
	EXPECT_EQ(Density->OtherDensity, ENorvaSettingsCoreUIDensity::Standard);
	EXPECT_EQ(std::string(*Density->OtherLine.ToString()), "Set Density to Standard, then open Settings.");
	// Choosing the density is only half of the step: the Settings screen must open afterwards,
	// which is why both of its scripts end with the keys that go back to Settings.
	EXPECT_EQ(Density->ScreenAfter.Get(), UNorvaSettingsScreen::StaticClass());
	const UNorvaLabSettingsValueCondition* Colour = ConditionOf<UNorvaLabSettingsValueCondition>(Chapter, 4);
	EXPECT_EQ(Colour->Goals[0].Setting, NorvaLabSettings::GetMarkerColourTag());
	// Changed needs no target value, so the goal has only a setting and a kind to check.
	EXPECT_EQ(Colour->Goals[0].Kind, ENorvaLabSettingsGoalKind::Changed);

	// Only the second, third and fifth steps carry a note. The empty ones are checked as well, so
	// a note added to the wrong step fails.
	EXPECT_TRUE(Chapter->Steps[0]->Note.IsEmpty());
	EXPECT_EQ(std::string(*Chapter->Steps[1]->Note.ToString()), "In your project: Project Settings > Norva Settings Core UI > Look.");
	EXPECT_EQ(std::string(*Chapter->Steps[2]->Note.ToString()), "Density is a token of the theme asset. Every Norva product follows the theme.");
	EXPECT_TRUE(Chapter->Steps[3]->Note.IsEmpty());
	// The three literals join into one string with a line break after the first and second lines
	// and none at the end.
	EXPECT_EQ(std::string(*Chapter->Steps[4]->Note.ToString()),
		"1. Content Browser: Add > Norva > Norva Settings Core UI Theme, from a preset.\n"
		"2. Edit its tokens; the details panel previews each change.\n"
		"3. Project Settings > Norva Settings Core UI: Theme Source Asset, then the theme.");

	EXPECT_EQ(Describe(Chapter->Steps[0]->KeyboardScript),
		(Lines{"PressUntil(Escape Shown Entry.Look r3 f4)", "PressUntil(Down Focused Entry.Look r25 f2)", "PressUntil(Up Focused Entry.Look r25 f2)", "Press(Enter f2 r1)"}));
	// Begins without opening keys because the step before left the Look screen open. The search
	// for themes goes Right first and then Left, and either direction may finish the step.
	EXPECT_EQ(Describe(Chapter->Steps[1]->KeyboardScript),
		(Lines{"Press(Left f2 r2)", "PressUntil(Down Focused Row.Theme r4 f2)", "PressUntil(Right Done - r4 f2)", "PressUntil(Left Done - r6 f2)"}));
	// Looks for the Settings entry upwards first, unlike OpenSettingsKeys, and is the keyboard
	// text of AddBackToSettings.
	const Lines BackToSettings{"PressUntil(Escape Shown Entry.Settings r3 f4)", "PressUntil(Up Focused Entry.Settings r25 f2)", "PressUntil(Down Focused Entry.Settings r25 f2)",
		"Press(Enter f2 r1)"};
	EXPECT_EQ(Describe(Chapter->Steps[2]->KeyboardScript),
		Concat({{"PressUntil(Down Focused Row.Density r4 f2)", "Press(Left f2 r3)", "Press(Right f2 r1)"}, BackToSettings}));
	// Differs from the main script in one place: after the same Left r3, the Right press has r2
	// instead of r1, so it ends on another density.
	EXPECT_EQ(Describe(Chapter->Steps[2]->KeyboardVariantScripts[0]),
		Concat({{"PressUntil(Down Focused Row.Density r4 f2)", "Press(Left f2 r3)", "Press(Right f2 r2)"}, BackToSettings}));
	// The keys go Left and then Right, as AddWiggle does, so a colour at either end of its choices
	// can still be changed.
	EXPECT_EQ(Describe(Chapter->Steps[3]->KeyboardScript), Concat({GoToRowKeys(Marker, false), {"PressUntil(Left Done - r3 f2)", "PressUntil(Right Done - r3 f2)"}}));
	// The keyboard script clicks the Next button directly, while the gamepad script below has to
	// leave the menus and use the Next key.
	EXPECT_EQ(Describe(Chapter->Steps[4]->KeyboardScript), (Lines{"Click(Choice.Next)"}));
	FNorvaLabInputScript Acknowledge;
	NorvaLabSettings::AddAcknowledgeNext(Acknowledge, GP());
	EXPECT_EQ(Describe(Chapter->Steps[4]->GamepadScript), Describe(Acknowledge));
}

TEST(NorvaLabSettingsChapters, ForDevelopers)
{
	const UNorvaLabGuideChapter* Chapter = NorvaLabSettings::BuildForDevelopersChapter(nullptr);
	const std::string Marker = "Norva.LabSettings.MarkerColour";
	// Marker Colour appears with its full tag, whereas Field of View is shortened to
	// "Gameplay.FieldOfView". In these rows the shortened names are those whose tags begin with
	// "Norva.Settings.".
	ExpectSteps(Chapter, {
		{"Focus Marker Colour to see its definition.", "", UNorvaLabSettingsFocusCondition::StaticClass(), "NorvaSettingsSubsystem/FindSetting",
			("PauseEntry Settings > Category Category.Gameplay > Row [" + Marker + "]").c_str(), 0},
		{"Open Profiles from the person icon; make a new profile.", "", UNorvaLabSettingsProfileCondition::StaticClass(), "NorvaSettingsSubsystem/OnProfilesChanged",
			"PauseEntry Settings > Figure ProfileChip > ProfilesRow NorvaSettingsNewProfile", 0},
		{"Raise Field of View in Camera: the server checks it.", "", UNorvaLabEventCondition::StaticClass(), "NorvaSettingsServerValuesComponent/OnServerValueChanged",
			"PauseEntry Settings > Category Category.Camera > Row [Gameplay.FieldOfView]", 0},
		{"Copy a C++ line from the panel.", "", UNorvaLabPanelCopyCondition::StaticClass(), "/", "Widgets 0", 1},
	});
	const UNorvaLabSettingsFocusCondition* Focus = ConditionOf<UNorvaLabSettingsFocusCondition>(Chapter, 1);
	EXPECT_EQ(Focus->SettingTag, NorvaLabSettings::GetMarkerColourTag());
	// The two flags are separate: the step records the setting's definition and leaves the reading
	// of its value out.
	EXPECT_TRUE(Focus->bRecordDefinition);
	EXPECT_FALSE(Focus->bRecordRead);
	// The event is matched by the full tag text, not by the shortened name that the target row
	// shows. Without this value, a change to another server setting could not be told apart.
	EXPECT_EQ(ConditionOf<UNorvaLabEventCondition>(Chapter, 3)->FirstPinValue, FString(TEXT("Norva.Settings.Gameplay.FieldOfView")));
	// The gamepad line asks the player to read and choose Next, not to copy, so it differs from
	// the main line in what is to be done.
	EXPECT_EQ(std::string(*ConditionOf<UNorvaLabPanelCopyCondition>(Chapter, 4)->GamepadLine.ToString()), "Read the C++ line in the panel, then choose Next.");

	// Ends as soon as the row has the focus, because focusing is the whole goal and a further
	// press could change the colour.
	EXPECT_EQ(Describe(Chapter->Steps[0]->KeyboardScript), Concat({OpenSettingsKeys(), GoToRowKeys(Marker, false)}));
	// P is the Profiles key of the keyboard set. There are no opening keys, since Settings is
	// still open from the step before.
	const Lines ProfileHead{"Press(P f2 r1)", "Wait(10)", "PressUntil(Down Focused Row.NorvaSettingsNewProfile r10 f2)", "Press(Enter f2 r1)", "Wait(10)"};
	EXPECT_EQ(Describe(Chapter->Steps[1]->KeyboardScript), Concat({ProfileHead, {"Type(Evening)", "Wait(5)", "PressUntil(Enter Done - r3 f2)"}}));
	// Nothing is typed with a gamepad. Where the keyboard script enters a name and confirms with
	// Enter, this one goes straight to Gamepad_Special_Right.
	EXPECT_EQ(Describe(Chapter->Steps[1]->GamepadScript),
		(Lines{"Press(Gamepad_LeftTrigger f2 r1)", "Wait(10)", "PressUntil(Gamepad_DPad_Down Focused Row.NorvaSettingsNewProfile r10 f2)",
			"Press(Gamepad_FaceButton_Bottom f2 r1)", "Wait(10)", "PressUntil(Gamepad_Special_Right Done - r3 f2)"}));
	// After the one Right press, the script holds no key and only waits for the step to finish,
	// because the answer arrives from the server some time after the change.
	EXPECT_EQ(Describe(Chapter->Steps[2]->KeyboardScript),
		Concat({GoToRowKeys("Norva.Settings.Gameplay.FieldOfView", true), {"Press(Right f2 r1)", "HoldUntil(- 0 Done f1200)"}}));
	// Opens the panel with the Lab key before the click, since the copy button has to be shown
	// first.
	EXPECT_EQ(Describe(Chapter->Steps[3]->GamepadScript), (Lines{"PressUntil(Gamepad_RightTrigger Shown Panel.Copy r2 f4)", "Click(Panel.Copy)"}));
	FNorvaLabInputScript Acknowledge;
	// The variant has nothing to copy, so it must be exactly the phrase that acknowledges with
	// Next.
	NorvaLabSettings::AddAcknowledgeNext(Acknowledge, KB());
	EXPECT_EQ(Describe(Chapter->Steps[3]->KeyboardVariantScripts[0]), Describe(Acknowledge));
}

TEST(NorvaLabSettingsChapters, TheListInTourOrderWithNewObjectsEachCall)
{
	UObject* Outer = NewObject<UNorvaLabGuideChapter>();
	// The same array goes into both calls, which is how the test tells appending from replacing.
	TArray<UNorvaLabGuideChapter*> Chapters;
	NorvaLabSettings::AddProductChapters(Outer, Chapters);
	struct FRow
	{
		const char* Id;
		const char* Title;
		const char* Summary;
		int32 Steps;
	};
	// The order of the rows is the order of the tour. The last four step counts, 7, 6, 5 and 4,
	// match the rows listed in the chapter tests above, so adding a step means changing both
	// places.
	const FRow Rows[] = {
		{"NorvaSettings.FirstSteps", "First Steps", "Open Settings, change a setting and apply it.", 4},
		{"NorvaSettings.KeepOrRevert", "Keep or Revert", "Change the window mode and answer the countdown.", 4},
		{"NorvaSettings.Saved", "Saved", "Change a setting, restart the game and find it kept.", 5},
		{"NorvaSettings.GraphicsAndComfort", "Graphics and Comfort", "Quality, video memory, upscalers, field of view and calibration.", 5},
		{"NorvaSettings.AudioAndLanguage", "Audio and Language", "Channel volumes at the speaker posts, subtitles and language.", 6},
		{"NorvaSettings.Controls", "Controls", "Rebind with a swap, hold or toggle, sensitivity, sticks and vibration.", 7},
		{"NorvaSettings.Accessibility", "Accessibility", "The setup screen, text size, contrast, colour filters and narration.", 6},
		{"NorvaSettings.MakeItYours", "Make It Yours", "Layouts, themes, density and a custom row.", 5},
		{"NorvaSettings.ForDevelopers", "For Developers", "A setting's definition, profiles, server-shared values and C++.", 4},
	};
	// Must stop the test on a wrong count, because the loop reads nine entries by index.
	ASSERT_EQ(Chapters.Num(), 9);
	for (int32 Index = 0; Index < 9; ++Index)
	{
		const UNorvaLabGuideChapter* Chapter = Chapters[Index];
		// Adds the chapter's id to a failure message from this pass, which would otherwise not say
		// which row was being checked.
		SCOPED_TRACE(Rows[Index].Id);
		ASSERT_NE(Chapter, nullptr);
		EXPECT_EQ(Chapter->GetOuter(), Outer);
		EXPECT_EQ(Chapter->ChapterId, FName(Rows[Index].Id));
		EXPECT_EQ(std::string(*Chapter->Title.ToString()), Rows[Index].Title);
		EXPECT_EQ(std::string(*Chapter->Summary.ToString()), Rows[Index].Summary);
		EXPECT_EQ(std::string(*Chapter->Duration.ToString()), "2 min");
		EXPECT_EQ(Chapter->Steps.Num(), Rows[Index].Steps);
		// The builders leave the product id unset, so it isn't something a chapter may rely on at
		// this point.
		EXPECT_TRUE(Chapter->ProductId.IsNone());
		// Indexes 7 and 8 are Make It Yours and For Developers. Moving a chapter in the list means
		// changing these numbers, and the 7 in the next check, as well as the rows.
		const bool bPanelChapter = Index == 7 || Index == 8;
		EXPECT_EQ(Chapter->bOffersLookDefaults, Index == 7);
		for (const UNorvaLabGuideStep* Step : Chapter->Steps)
		{
			EXPECT_EQ(Step->bOpensPanel, bPanelChapter);
		}
	}

	// A second call appends nine new chapters with new steps, conditions and targets, and the same content.
	NorvaLabSettings::AddProductChapters(Outer, Chapters);
	// Nine from the first call and nine more. A call that emptied the array first would leave 9
	// and stop here.
	ASSERT_EQ(Chapters.Num(), 18);
	for (int32 Index = 0; Index < 9; ++Index)
	{
		const UNorvaLabGuideChapter* First = Chapters[Index];
		// Pairs each chapter with its copy nine places later, for example index 0 with index 9,
		// both of them First Steps.
		const UNorvaLabGuideChapter* Second = Chapters[Index + 9];
		EXPECT_NE(First, Second);
		EXPECT_EQ(First->ChapterId, Second->ChapterId);
		// The inner loop runs to the first chapter's count but reads both arrays, so unequal
		// lengths must end the test here.
		ASSERT_EQ(First->Steps.Num(), Second->Steps.Num());
		for (int32 StepIndex = 0; StepIndex < First->Steps.Num(); ++StepIndex)
		{
			const UNorvaLabGuideStep* A = First->Steps[StepIndex];
			const UNorvaLabGuideStep* B = Second->Steps[StepIndex];
			EXPECT_NE(A, B);
			// Two null pointers would compare equal, so this also fails if both steps lack a
			// condition. The check of the targets works the same way.
			EXPECT_NE(A->Condition, B->Condition);
			EXPECT_NE(A->Target, B->Target);
			// A step must belong to its own chapter. Sharing steps between two calls would leave
			// one chapter holding objects owned by the other.
			EXPECT_EQ(B->GetOuter(), Second);
			EXPECT_TRUE(A->Line.EqualTo(B->Line));
			EXPECT_EQ(Describe(A->KeyboardScript), Describe(B->KeyboardScript));
			EXPECT_EQ(DescribeTarget(A->Target), DescribeTarget(B->Target));
		}
	}
}
