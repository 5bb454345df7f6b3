// The value condition and the functions the settings conditions share: the
// value rule, each goal kind at its boundary, latching with and without
// order, variants, the order of the unavailable reasons, gamepad goals,
// waiting for the focus to leave the last goal's row, and the player filter.

#include "Conditions/ConditionTestFixture.h"
#include "Conditions/NorvaLabSettingsConditionFunctions.h"

namespace
{
using EKind = ENorvaLabSettingsGoalKind;

// Two texts that both read as numbers are compared as numbers, and others as texts without regard
// to case.
TEST(LabValueRule, NumbersWithinAThousandthAndTextsIgnoringCase)
{
	// The pairs sit on both sides of the limit: 0.0004 apart is equal, and so is 0.001, while
	// 0.0011 and 0.002 are not. A number against a word falls back to the text comparison.
	const struct
	{
		const char* A;
		const char* B;
		bool bEqual;
	} Cases[] = {
		{"0.5", "0.5004", true},
		{"0.5", "0.502", false},
		{"Low", "low", true},
		{"", "", true},
		{"10", "10.001", true},
		{"-1", "-1.0011", false},
		{"10", "ten", false},
		{"true", "TRUE", true},
		{"1", "", false},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(NorvaLabSettings::ValuesEqual(Case.A, Case.B), Case.bEqual) << Case.A << " / " << Case.B;
	}
}

// Distance is counted in positions of the option list, here Low 0, Medium 1, High 2, Epic 3. The
// result is an index into the variants, not into the options, and -1 when no variant can be used.
TEST(LabValueRule, VariantFarthestFromTheCurrentOptionWins)
{
	TArray<FNorvaSettingOption> Options;
	for (const char* Id : {"Low", "Medium", "High", "Epic"})
	{
		FNorvaSettingOption Option;
		Option.Id = FName(Id);
		Options.Add(Option);
	}
	FNorvaLabSettingsVariant Low;
	Low.Value = "Low";
	FNorvaLabSettingsVariant Epic;
	Epic.Value = "Epic";
	FNorvaLabSettingsVariant Ultra;
	Ultra.Value = "Ultra";
	const TArray<FNorvaLabSettingsVariant> Variants = {Low, Epic};
	EXPECT_EQ(NorvaLabSettings::ChooseVariant(Variants, Options, "Medium"), 1) << "Epic is 2 away, Low 1";
	// The current value is matched without regard to case, so Low is ruled out although it is
	// written differently.
	EXPECT_EQ(NorvaLabSettings::ChooseVariant(Variants, Options, "low"), 1) << "never the current value";
	EXPECT_EQ(NorvaLabSettings::ChooseVariant(Variants, Options, "Epic"), 0);
	EXPECT_EQ(NorvaLabSettings::ChooseVariant(Variants, Options, "Custom"), 0) << "not an option: the first offered one";
	// Ultra comes first in the list but is no option, so the answer is 1, Low's place among the
	// variants.
	EXPECT_EQ(NorvaLabSettings::ChooseVariant({Ultra, Low}, Options, "Medium"), 1) << "a value not offered is never chosen";
	// Ultra is not offered and Low is the current value, which leaves nothing to choose.
	EXPECT_EQ(NorvaLabSettings::ChooseVariant({Ultra, Low}, Options, "Low"), -1);
	EXPECT_EQ(NorvaLabSettings::FindOptionIndex(Options, "HIGH"), 2);
	// The text is matched against ids only; it is not taken as a position, which would have given
	// High.
	EXPECT_EQ(NorvaLabSettings::FindOptionIndex(Options, "2"), -1);
}

TEST_F(FLabConditionTest, EachGoalKindIsMetAtItsBoundary)
{
	// The rows show that the slack differs by kind. AtLeast 10 accepts 9.99995 and refuses 9.9998,
	// and Above 0 needs more than 0.00005. Raised is looser: from 50 by 10 the goal is 60, and
	// 59.9995 still meets it while 59.99 does not.
	const struct
	{
		EKind Kind;
		const char* Setting;
		const char* Start;
		const char* Now;
		const char* Target;
		float Amount;
		bool bMet;
	} Cases[] = {
		{EKind::Equals, "Flag", "false", "true", "true", 0.f, true},
		{EKind::Equals, "Level", "0", "0.5004", "0.5", 0.f, true},
		{EKind::Equals, "Level", "0", "0.502", "0.5", 0.f, false},
		{EKind::AtLeast, "Level", "0", "9.99995", "10", 0.f, true},
		{EKind::AtLeast, "Level", "0", "9.9998", "10", 0.f, false},
		{EKind::Above, "Level", "0", "0.0002", "0", 0.f, true},
		{EKind::Above, "Level", "0", "0.00005", "0", 0.f, false},
		// 95 + 10 lies past the slider's end: the goal is its maximum.
		{EKind::Raised, "Volume", "95", "100", "", 10.f, true},
		{EKind::Raised, "Volume", "95", "99.9995", "", 10.f, true},
		{EKind::Raised, "Volume", "95", "99.99", "", 10.f, false},
		{EKind::Raised, "Volume", "50", "59.9995", "", 10.f, true},
		{EKind::Raised, "Volume", "50", "59.99", "", 10.f, false},
		{EKind::Changed, "Quality", "Medium", "High", "", 0.f, true},
		{EKind::Changed, "Quality", "Medium", "Medium", "", 0.f, false},
		{EKind::NotEquals, "Quality", "Low", "High", "Low", 0.f, true},
		{EKind::NotEquals, "Quality", "low", "Low", "low", 0.f, false},
	};
	for (const auto& Case : Cases)
	{
		// Has to come before Begin, because Raised and Changed measure from the value found there.
		ASSERT_TRUE(Set(Case.Setting, Case.Start));
		UNorvaLabSettingsValueCondition* Condition = Make<UNorvaLabSettingsValueCondition>();
		Condition->Goals = {Goal(Case.Setting, Case.Kind, Case.Target, Case.Amount)};
		Begin(Condition);
		// Reached goals latch, so a start value that already met its goal would make the check
		// after the change meaningless.
		EXPECT_FALSE(Condition->bReached) << Case.Setting << " at Begin";
		ASSERT_TRUE(Set(Case.Setting, Case.Now));
		// Setting the value does not make the condition look; a record does.
		Record();
		EXPECT_EQ(Condition->bReached, Case.bMet) << int32(Case.Kind) << " " << Case.Setting << " " << Case.Start << " -> " << Case.Now;
		Condition->End();
	}

	// A goal that already holds at Begin reaches the step at once.
	ASSERT_TRUE(Set("Flag", "true"));
	UNorvaLabSettingsValueCondition* Already = Make<UNorvaLabSettingsValueCondition>();
	Already->Goals = {Goal("Flag", EKind::Equals, "true")};
	Begin(Already);
	EXPECT_TRUE(Already->bReached);

	// Without goals a value condition is never reached.
	UNorvaLabSettingsValueCondition* Empty = Make<UNorvaLabSettingsValueCondition>();
	// An empty list must not pass as "no goal left open", neither at Begin nor on a record.
	Begin(Empty);
	Record();
	EXPECT_FALSE(Empty->bReached);
}

// Both rounds send Volume through 50, 0.2, 0 and 0.2. In any order, "above 0" already holds at 50,
// so reaching 0 completes the step. In order, that goal is not looked at until 0 has been reached,
// so the last 0.2 is needed as well.
TEST_F(FLabConditionTest, GoalsLatchInOrderOrInAnyOrder)
{
	for (const bool bInOrder : {true, false})
	{
		ASSERT_TRUE(Set("Volume", "50"));
		UNorvaLabSettingsValueCondition* Condition = Make<UNorvaLabSettingsValueCondition>();
		Condition->Goals = {Goal("Volume", EKind::Equals, "0"), Goal("Volume", EKind::Above, "0")};
		Condition->bInOrder = bInOrder;
		Begin(Condition);
		ASSERT_TRUE(Set("Volume", "0.2"));
		Record();
		EXPECT_FALSE(Condition->IsGoalReached(0));
		EXPECT_EQ(Condition->IsGoalReached(1), !bInOrder) << "in order, the second goal waits for the first";
		ASSERT_TRUE(Set("Volume", "0"));
		Record();
		EXPECT_TRUE(Condition->IsGoalReached(0));
		EXPECT_EQ(Condition->bReached, !bInOrder);
		ASSERT_TRUE(Set("Volume", "0.2"));
		Record();
		EXPECT_TRUE(Condition->bReached);
		Condition->End();
	}

	// Changed stays met when the value goes back.
	UNorvaLabSettingsValueCondition* Changed = Make<UNorvaLabSettingsValueCondition>();
	Changed->Goals = {Goal("Quality", EKind::Changed), Goal("Flag", EKind::Equals, "true")};
	// The open Flag goal keeps the condition running while Quality goes away and comes back;
	// otherwise the first change would complete it.
	ASSERT_TRUE(Set("Flag", "false"));
	Begin(Changed);
	ASSERT_TRUE(Set("Quality", "High"));
	Record();
	ASSERT_TRUE(Set("Quality", "Medium"));
	Record();
	EXPECT_TRUE(Changed->IsGoalReached(0));
	// Find gives INDEX_NONE when the text is absent, so this expects the open goal to be named and
	// the next line expects the met one to be gone.
	EXPECT_NE(Changed->GetStatusText().Find("Flag is false, waiting for true"), INDEX_NONE) << *Changed->GetStatusText();
	EXPECT_EQ(Changed->GetStatusText().Find("Quality"), INDEX_NONE) << "met goals leave the status";
	ASSERT_TRUE(Set("Flag", "true"));
	Record();
	EXPECT_TRUE(Changed->bReached);
}

// The variant chosen at Begin decides three things together: the value to reach, the line and the
// script variant, which is its index in Variants. From Medium, Epic is farther away than Low; from
// either end, the other end is the one left.
TEST_F(FLabConditionTest, VariantsPickTheTargetLineAndScript)
{
	FNorvaLabSettingsVariant Low;
	Low.Value = "Low";
	Low.Line = INVTEXT("Lower it.");
	FNorvaLabSettingsVariant Epic;
	Epic.Value = "Epic";
	Epic.Line = INVTEXT("Raise it.");
	const struct
	{
		const char* Current;
		const char* Target;
	} Cases[] = {{"Medium", "Epic"}, {"Low", "Epic"}, {"Epic", "Low"}};
	for (const auto& Case : Cases)
	{
		ASSERT_TRUE(Set("Quality", Case.Current));
		UNorvaLabSettingsValueCondition* Condition = Make<UNorvaLabSettingsValueCondition>();
		// Medium is a placeholder that the chosen variant's value has to replace.
		Condition->Goals = {Goal("Quality", EKind::Equals, "Medium")};
		Condition->Variants = {Low, Epic};
		FText Reason;
		EXPECT_TRUE(Condition->IsAvailable(Context, Reason));
		Begin(Condition);
		const bool bEpic = FString(Case.Target) == "Epic";
		EXPECT_EQ(Condition->GetLine().ToString(), bEpic ? "Raise it." : "Lower it.") << Case.Current;
		EXPECT_EQ(Condition->GetScriptVariant(), bEpic ? 1 : 0);
		// Meets the goal as it was written above, so a condition that still used that target would
		// be reached here.
		ASSERT_TRUE(Set("Quality", "Medium"));
		Record();
		EXPECT_FALSE(Condition->bReached) << "the variant's value replaced the goal's";
		ASSERT_TRUE(Set("Quality", Case.Target));
		Record();
		EXPECT_TRUE(Condition->bReached) << Case.Current;
		Condition->End();
	}

	// A toggle offers false and true whatever its view says.
	const TArray<FNorvaSettingOption> Offered = NorvaLabSettings::GetOfferedOptions(Settings, Goal("Flag", EKind::Equals));
	// Asserted before indexing. The order matters too, with false first.
	ASSERT_EQ(Offered.Num(), 2);
	EXPECT_EQ(Offered[0].Id, FName("false"));
	EXPECT_EQ(Offered[1].Id, FName("true"));
}

// The first condition has several obstacles at once, and they are taken away one by one. Each call
// therefore shows which reason wins while the later ones still apply.
TEST_F(FLabConditionTest, UnavailableReasonsComeInTheirOrder)
{
	FNorvaLabSettingsVariant Ultra;
	Ultra.Value = "Ultra";
	auto ReasonOf = [this](UNorvaLabSettingsValueCondition* Condition, const FNorvaLabConditionContext& With) {
		FText Reason;
		return Condition->IsAvailable(With, Reason) ? FString("available") : Reason.ToString();
	};
	UNorvaLabSettingsValueCondition* Condition = Make<UNorvaLabSettingsValueCondition>();
	Condition->Goals = {Goal("Hidden", EKind::Equals, "true")};
	Condition->Variants = {Ultra};
	Condition->bNeedsGamepad = true;
	// A default context has no settings to ask, which comes before the missing gamepad, the hidden
	// setting and the variant that is not offered.
	EXPECT_EQ(ReasonOf(Condition, FNorvaLabConditionContext()), "no settings for this player");
	EXPECT_EQ(ReasonOf(Condition, Context), "no controller");
	Condition->bNeedsGamepad = false;
	EXPECT_EQ(ReasonOf(Condition, Context), "not shown on this machine");
	Condition->Goals = {Goal(nullptr, EKind::Equals, "true")};
	EXPECT_EQ(ReasonOf(Condition, Context), "not shown on this machine") << "a goal without a tag";
	// Quality is shown, so the variant's turn comes: Ultra is not among its options.
	Condition->Goals = {Goal("Quality", EKind::Equals, "High")};
	EXPECT_EQ(ReasonOf(Condition, Context), "no other value offered here");
	Condition->Variants.Empty();
	EXPECT_EQ(ReasonOf(Condition, Context), "available");
}

// Both sets of goals are filled in on the same condition, and the input device in use at Begin
// decides between them. The gamepad goals then replace the normal goals together with their
// variant and line.
TEST_F(FLabConditionTest, GamepadGoalsAreUsedOnAGamepadOnly)
{
	FNorvaLabSettingsVariant High;
	High.Value = "High";
	High.Line = INVTEXT("Go high.");
	for (const bool bGamepad : {false, true})
	{
		UseGamepad(bGamepad);
		ASSERT_TRUE(Set("Quality", "Medium"));
		ASSERT_TRUE(Set("Flag", "false"));
		UNorvaLabSettingsValueCondition* Condition = Make<UNorvaLabSettingsValueCondition>();
		Condition->Goals = {Goal("Quality", EKind::Equals, "Low")};
		Condition->Variants = {High};
		Condition->GamepadGoals = {Goal("Flag", EKind::Equals, "true")};
		Condition->GamepadLine = INVTEXT("Use the pad.");
		Begin(Condition);
		EXPECT_EQ(Condition->GetLine().ToString(), bGamepad ? "Use the pad." : "Go high.");
		// The single variant has index 0, so the gamepad's script gets the number after it.
		EXPECT_EQ(Condition->GetScriptVariant(), bGamepad ? 1 : 0);
		// Meets the gamepad goal alone. Without a gamepad the goal is Quality at High, and that is
		// still Medium.
		ASSERT_TRUE(Set("Flag", "true"));
		Record();
		EXPECT_EQ(Condition->bReached, bGamepad);
		Condition->End();
	}
}

TEST_F(FLabConditionTest, RecordsOfAnotherPlayerAreNotHeard)
{
	ASSERT_TRUE(Set("Flag", "false"));
	UNorvaLabSettingsValueCondition* Condition = Make<UNorvaLabSettingsValueCondition>();
	Condition->Goals = {Goal("Flag", EKind::Equals, "true")};
	Begin(Condition);
	ASSERT_TRUE(Set("Flag", "true"));
	// The goal already holds by now, so the player index is all that keeps the step unreached. An
	// index of -1, as below, is heard although it is not the player's own.
	Record(1);
	EXPECT_FALSE(Condition->bReached);
	Record(-1);
	EXPECT_TRUE(Condition->bReached);
}

TEST_F(FLabConditionTest, FocusAwayWaitsUntilTheFocusLeavesTheLastGoalsRow)
{
	UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(Player);
	ASSERT_NE(UI, nullptr);
	UNorvaSettingsScreen* Screen = UI->OpenSettings();
	ASSERT_NE(Screen, nullptr);
	Tick();
	UNorvaSettingsCoreUIRow* VolumeRow = Screen->FindRow(T("Volume").GetTagName());
	UNorvaSettingsCoreUIRow* LevelRow = Screen->FindRow(T("Level").GetTagName());
	ASSERT_TRUE(VolumeRow && LevelRow);
	// Focus has to be on Volume before the condition begins, or there would be no row for it to
	// leave.
	Screen->FocusRow(VolumeRow, EFocusCause::SetDirectly);
	Tick();
	ASSERT_EQ(Screen->GetFocusedRow(), VolumeRow);

	// Set to 50 so that the goal of 40 is open at Begin and is met while the row still has the
	// focus.
	ASSERT_TRUE(Set("Volume", "50"));
	UNorvaLabSettingsValueCondition* Condition = Make<UNorvaLabSettingsValueCondition>();
	Condition->Goals = {Goal("Volume", EKind::Equals, "40")};
	Condition->bThenFocusAway = true;
	Begin(Condition);
	ASSERT_TRUE(Set("Volume", "40"));
	Record();
	EXPECT_FALSE(Condition->bReached);
	EXPECT_EQ(Condition->GetStatusText(), "the goals are reached, waiting for focus to leave Test.LabCond.Volume");

	Screen->FocusRow(LevelRow, EFocusCause::SetDirectly);
	Tick();
	EXPECT_FALSE(Condition->bReached) << "heard only through the cards-changed notification";
	// The test sends the notification itself; moving the focus and ticking did not make the
	// condition look again.
	Events->OnCardsChanged.Broadcast();
	EXPECT_TRUE(Condition->bReached);

	// Closing the settings screen leaves the row too.
	Screen->FocusRow(VolumeRow, EFocusCause::SetDirectly);
	Tick();
	UNorvaLabSettingsValueCondition* Again = Make<UNorvaLabSettingsValueCondition>();
	// Volume is still 40 from the first half, so this goal holds from the start and the focus is
	// all that keeps the step waiting.
	Again->Goals = {Goal("Volume", EKind::Equals, "40")};
	Again->bThenFocusAway = true;
	Begin(Again);
	EXPECT_FALSE(Again->bReached);
	Screen->CloseScreen();
	Tick();
	Events->OnCardsChanged.Broadcast();
	EXPECT_TRUE(Again->bReached);
}
} // namespace
