// The tour's two key sets and what each script phrase appends, with either set.

#include "ChapterTestText.h"
#include "Chapters/NorvaLabSettingsChapters.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Guide/NorvaLabGuideStep.h"

#include <gtest/gtest.h>

using namespace ChapterTestText;
using FKeys = FNorvaLabSettingsTourKeys;
using Lines = std::vector<std::string>;

namespace
{
// Runs the phrase on a new, empty script, so the result holds just the lines that this phrase
// appended and no leftovers from an earlier check.
Lines Expand(const TFunction<void(FNorvaLabInputScript&)>& Phrase)
{
	FNorvaLabInputScript Script;
	Phrase(Script);
	return Describe(Script);
}

// Returns a reference to the shared set, which the address checks in the first test depend on;
// returning a copy would break them.
const FKeys& KB() { return FKeys::MakeKeyboard(); }
const FKeys& GP() { return FKeys::MakeGamepad(); }
} // namespace

TEST(NorvaLabSettingsTourKeys, BothSetsNameEveryKey)
{
	struct FRow
	{
		const char* Field;
		// A pointer to a data member lets one row read the same field from both sets, so a field
		// is listed once with its two expected names.
		FKey FKeys::*Member;
		const char* Keyboard;
		const char* Gamepad;
	};
	// Some keys serve two fields. On the keyboard, Escape is both Menu and Back, and E is both
	// NextCategory and Interact, so what a press does depends on the screen that is open when the
	// script sends it.
	const FRow Rows[] = {
		{"Menu", &FKeys::Menu, "Escape", "Gamepad_Special_Right"},
		{"Up", &FKeys::Up, "Up", "Gamepad_DPad_Up"},
		{"Down", &FKeys::Down, "Down", "Gamepad_DPad_Down"},
		{"Left", &FKeys::Left, "Left", "Gamepad_DPad_Left"},
		{"Right", &FKeys::Right, "Right", "Gamepad_DPad_Right"},
		{"Accept", &FKeys::Accept, "Enter", "Gamepad_FaceButton_Bottom"},
		{"Back", &FKeys::Back, "Escape", "Gamepad_FaceButton_Right"},
		{"Apply", &FKeys::Apply, "F", "Gamepad_FaceButton_Left"},
		{"NextCategory", &FKeys::NextCategory, "E", "Gamepad_RightShoulder"},
		{"Profiles", &FKeys::Profiles, "P", "Gamepad_LeftTrigger"},
		{"Next", &FKeys::Next, "Enter", "Gamepad_FaceButton_Top"},
		{"Lab", &FKeys::Lab, "F6", "Gamepad_RightTrigger"},
		{"Interact", &FKeys::Interact, "E", "Gamepad_FaceButton_Left"},
		{"Sprint", &FKeys::Sprint, "LeftShift", "Gamepad_LeftThumbstick"},
		{"Crouch", &FKeys::Crouch, "C", "Gamepad_FaceButton_Right"},
		{"MoveForward", &FKeys::MoveForward, "W", "Gamepad_LeftY"},
		{"MoveRight", &FKeys::MoveRight, "D", "Gamepad_LeftX"},
		{"Look", &FKeys::Look, "MouseY", "Gamepad_RightY"},
	};
	for (const FRow& Row : Rows)
	{
		// Row.Member is resolved before the .* operator is applied, so no extra parentheses are
		// needed around it. The field name is added to the message because the key names alone
		// don't identify the row.
		EXPECT_EQ(std::string(*(KB().*Row.Member).ToString()), Row.Keyboard) << Row.Field;
		EXPECT_EQ(std::string(*(GP().*Row.Member).ToString()), Row.Gamepad) << Row.Field;
	}
	EXPECT_FALSE(KB().bGamepad);
	EXPECT_TRUE(GP().bGamepad);
	// The scales differ because the mouse reports a movement and the stick a position from -1 to
	// 1. Both are negative, so the look goes the same way with either set.
	EXPECT_FLOAT_EQ(KB().LookValue, -100.f);
	EXPECT_FLOAT_EQ(GP().LookValue, -1.f);
	// Built once: every call hands out the same set.
	EXPECT_EQ(&KB(), &FKeys::MakeKeyboard());
	EXPECT_EQ(&GP(), &FKeys::MakeGamepad());
}

TEST(NorvaLabSettingsTourScripts, MenuPhrasesExpandExactly)
{
	using namespace NorvaLabSettings;
	// The last argument picks the first direction: true searches Up and then Down. The second
	// search still finds the entry if the first one fails.
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddFocusEntry(S, KB(), FName("Entry.Quit"), true); }),
		(Lines{"PressUntil(Up Focused Entry.Quit r25 f2)", "PressUntil(Down Focused Entry.Quit r25 f2)"}));
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddOpenSettings(S, KB()); }),
		(Lines{"PressUntil(Escape Shown Entry.Settings r3 f4)", "PressUntil(Down Focused Entry.Settings r25 f2)", "PressUntil(Up Focused Entry.Settings r25 f2)",
			"Press(Enter f2 r1)"}));
	// The caller passes the bare name "Look" and the phrase adds the "Entry." prefix, whereas
	// AddFocusEntry above takes the full name.
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddOpenPauseEntry(S, GP(), FName("Look")); }),
		(Lines{"PressUntil(Gamepad_Special_Right Shown Entry.Look r3 f4)", "PressUntil(Gamepad_DPad_Down Focused Entry.Look r25 f2)",
			"PressUntil(Gamepad_DPad_Up Focused Entry.Look r25 f2)", "Press(Gamepad_FaceButton_Bottom f2 r1)"}));
	// Has the same four lines as AddOpenSettings, but with Up before Down.
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddBackToSettings(S, KB()); }),
		(Lines{"PressUntil(Escape Shown Entry.Settings r3 f4)", "PressUntil(Up Focused Entry.Settings r25 f2)", "PressUntil(Down Focused Entry.Settings r25 f2)",
			"Press(Enter f2 r1)"}));
	// The search goes Right and then Left, so the confirm button is found on whichever side the
	// focus starts, and only then is it pressed.
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddConfirmDialog(S, GP()); }),
		(Lines{"PressUntil(Gamepad_DPad_Right Focused Part.ConfirmButton r2 f2)", "PressUntil(Gamepad_DPad_Left Focused Part.ConfirmButton r2 f2)",
			"Press(Gamepad_FaceButton_Bottom f2 r1)"}));
}

TEST(NorvaLabSettingsTourScripts, RowAndValuePhrasesExpandExactly)
{
	using namespace NorvaLabSettings;
	// A setting's tag becomes "Row." plus the full tag name. The next case passes a plain name, as
	// key mappings have no tag, and gets the same prefix.
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddGoToRow(S, KB(), NorvaSettingsTags::Graphics_Shadows, false); }),
		(Lines{"PressUntil(E Shown Row.Norva.Settings.Graphics.Shadows r12 f2)", "PressUntil(Down Focused Row.Norva.Settings.Graphics.Shadows r30 f2)",
			"PressUntil(Up Focused Row.Norva.Settings.Graphics.Shadows r30 f2)"}));
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddGoToRow(S, GP(), FName("NorvaLab_Jump"), true); }),
		(Lines{"PressUntil(Gamepad_RightShoulder Shown Row.NorvaLab_Jump r12 f2)", "PressUntil(Gamepad_DPad_Up Focused Row.NorvaLab_Jump r30 f2)",
			"PressUntil(Gamepad_DPad_Down Focused Row.NorvaLab_Jump r30 f2)"}));
	// The count goes to both directions: 6 gives r6 for Left and r6 for Right.
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddWiggle(S, KB(), 6); }), (Lines{"PressUntil(Left Done - r6 f2)", "PressUntil(Right Done - r6 f2)"}));
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddApply(S, GP()); }), (Lines{"PressUntil(Gamepad_FaceButton_Left Done - r3 f2)"}));
}

TEST(NorvaLabSettingsTourScripts, LeavingSettingsDiffersByKeySet)
{
	using namespace NorvaLabSettings;
	const Lines KeyboardLeave{"Press(F f2 r1)", "PressUntil(Escape Shown Entry.Resume r4 f4)", "Press(Escape f2 r1)", "Wait(15)"};
	// The gamepad presses Apply only if its prompt is shown and then goes back until no screen is
	// left on top. The keyboard instead looks for the Resume entry and closes the pause menu with
	// one more Escape.
	const Lines GamepadLeave{"PressIfShown(Gamepad_FaceButton_Left Prompt.Apply)", "PressUntil(Gamepad_FaceButton_Right Gone Screen.Top r6 f4)", "Wait(15)"};
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddLeaveSettings(S, KB()); }), KeyboardLeave);
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddLeaveSettings(S, GP()); }), GamepadLeave);
	// Acknowledging starts with the whole phrase for leaving Settings, then closes the tour card
	// and presses Next until the step is done. The gamepad text below shows that the card is
	// closed with Back and not Menu; on the keyboard both are Escape.
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddAcknowledgeNext(S, KB()); }),
		Concat({KeyboardLeave, {"Wait(10)", "PressUntil(Escape Gone Tour.Card r3 f2)", "Wait(40)", "PressUntil(Enter Done - r3 f2)"}}));
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddAcknowledgeNext(S, GP()); }),
		Concat({GamepadLeave, {"Wait(10)", "PressUntil(Gamepad_FaceButton_Right Gone Tour.Card r3 f2)", "Wait(40)", "PressUntil(Gamepad_FaceButton_Top Done - r3 f2)"}}));
}

TEST(NorvaLabSettingsTourScripts, WalkingHoldsAKeyOrAnAxis)
{
	using namespace NorvaLabSettings;
	// True walks forward and false walks right. A key is held with the value 0, while a stick axis
	// needs 1, since an axis held at 0 would not move the player.
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddWalk(S, KB(), true); }), (Lines{"HoldUntil(W 0 Done f600)"}));
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddWalk(S, KB(), false); }), (Lines{"HoldUntil(D 0 Done f600)"}));
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddWalk(S, GP(), true); }), (Lines{"HoldUntil(Gamepad_LeftY 1 Done f600)"}));
	EXPECT_EQ(Expand([](FNorvaLabInputScript& S) { AddWalk(S, GP(), false); }), (Lines{"HoldUntil(Gamepad_LeftX 1 Done f600)"}));
}

TEST(NorvaLabSettingsTourScripts, VariantScriptsAreBuiltOncePerKeySet)
{
	UNorvaLabGuideStep* Step = NewObject<UNorvaLabGuideStep>();
	// The phrase gets the key set as an argument and runs once for each set, so it must use K and
	// not a fixed set.
	NorvaLabSettings::AddVariantScripts(Step, [](FNorvaLabInputScript& S, const FKeys& K) { NorvaLabSettings::AddApply(S, K); });
	ASSERT_EQ(Step->KeyboardVariantScripts.Num(), 1);
	ASSERT_EQ(Step->GamepadVariantScripts.Num(), 1);
	EXPECT_EQ(Describe(Step->KeyboardVariantScripts[0]), (Lines{"PressUntil(F Done - r3 f2)"}));
	EXPECT_EQ(Describe(Step->GamepadVariantScripts[0]), (Lines{"PressUntil(Gamepad_FaceButton_Left Done - r3 f2)"}));
	// The step's main scripts must stay untouched, as the phrase fills only the variant arrays.
	EXPECT_TRUE(Step->KeyboardScript.Steps.IsEmpty());
	// No step, no phrase: nothing happens.
	NorvaLabSettings::AddVariantScripts(nullptr, [](FNorvaLabInputScript&, const FKeys&) {});
	// The step already has one script here, so the count below shows that an empty phrase adds
	// nothing, not even an empty script.
	NorvaLabSettings::AddVariantScripts(Step, nullptr);
	EXPECT_EQ(Step->KeyboardVariantScripts.Num(), 1);
}
