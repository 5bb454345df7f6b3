// Spoken lines as narration composes them: an element's full and brief
// line, sentences and their joining, plural forms, the state phrases and
// the capitalised hints.

#include "Internationalization/Internationalization.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"

#include <gtest/gtest.h>

namespace
{
namespace Phrases = NorvaSettingsCoreUINarrationPhrases;
using ERole = ENorvaSettingsCoreUINarrationRole;

FText T(const char* Text) { return FText::FromString(FString(Text)); }
FString S(const FText& Text) { return Text.ToString(); }

class FNarrationPhraseTest : public ::testing::Test
{
protected:
	// The plural forms, the grouping in "1,500" and the English words depend on the culture. It is
	// set before each test and again after it, so no test inherits another language.
	void SetUp() override { FInternationalization::Get().SetCurrentCulture("en"); }
	void TearDown() override { FInternationalization::Get().SetCurrentCulture("en"); }
};
} // namespace

TEST_F(FNarrationPhraseTest, ComposeLineSpeaksEachPartOnceInOrderInTheFullAndBriefForms)
{
	const auto Item = [](const char* Name, ERole Role, const char* Value) {
		FNorvaSettingsCoreUINarrationItem Result;
		Result.Name = T(Name);
		Result.Role = Role;
		Result.Value = T(Value);
		return Result;
	};
	FNorvaSettingsCoreUINarrationItem Volume = Item("Volume", ERole::Slider, "50");
	Volume.PositionIndex = 3;
	Volume.PositionCount = 8;
	// The parts arrive with final periods and one state is empty. The line joins them with commas,
	// so each period must go first, or it would read "On., changed", and the empty state must
	// leave no stray comma.
	FNorvaSettingsCoreUINarrationItem Everything = Item("Subtitles.", ERole::Switch, "On.");
	Everything.States = {T("changed"), T(""), T("restart needed.")};
	Everything.Caption = T("Shown under speech.");
	Everything.Heading = T("Accessibility.");
	FNorvaSettingsCoreUINarrationItem Tab = Item("Audio", ERole::Tab, "");
	Tab.ChangeCount = 2;
	FNorvaSettingsCoreUINarrationItem OneChange = Tab;
	OneChange.ChangeCount = 1;
	FNorvaSettingsCoreUINarrationItem NoPlace = Item("Quality", ERole::Choice, "High");
	// Positions count from 1, so index 0 means that the place is unknown, and it is left out even
	// though a count is given.
	NoPlace.PositionIndex = 0;
	NoPlace.PositionCount = 5;
	// The heading is spoken in the full form alone, so the brief line is empty. The full line
	// keeps the space after the heading's sentence although nothing follows.
	FNorvaSettingsCoreUINarrationItem HeadingOnly;
	HeadingOnly.Heading = T("Display");
	// The name ends in a question mark, which already closes the sentence, so no period is added.
	FNorvaSettingsCoreUINarrationItem Question = Item("Quit now?", ERole::None, "");

	const struct
	{
		const FNorvaSettingsCoreUINarrationItem* Item;
		const char* Full;
		// The brief form leaves out the heading, role, caption and position, and keeps the name,
		// value, states and number of changes.
		const char* Brief;
	} Cases[] = {
		{&Volume, "Volume, slider, 50, 3 of 8.", "Volume, 50."},
		{&Everything, "Accessibility, heading. Subtitles, switch, On, changed, restart needed, Shown under speech.", "Subtitles, On, changed, restart needed."},
		{&Tab, "Audio, tab, 2 changes.", "Audio, 2 changes."},
		{&OneChange, "Audio, tab, 1 change.", "Audio, 1 change."},
		{&NoPlace, "Quality, choice, High.", "Quality, High."},
		{&HeadingOnly, "Display, heading. ", ""},
		{&Question, "Quit now?", "Quit now?"},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(S(Phrases::ComposeLine(*Case.Item, false)), Case.Full);
		EXPECT_EQ(S(Phrases::ComposeLine(*Case.Item, true)), Case.Brief);
	}
}

TEST_F(FNarrationPhraseTest, PeriodsAreStrippedAddedAndJoinedAsSentencesAre)
{
	// Stripping takes one final period together with the blanks after it, but leaves an ellipsis
	// whole and does not trim text without a period, such as "Apply ". Sentence adds a period
	// unless the last character before any trailing blanks already ends a sentence. Empty or blank
	// text stays as it is.
	const struct
	{
		const char* Text;
		const char* Stripped;
		const char* Sentence;
	} Cases[] = {
		{"", "", ""},
		{".", "", "."},
		{"Saved.  ", "Saved", "Saved.  "},
		{"Wait...", "Wait...", "Wait..."},
		{"Really?", "Really?", "Really?"},
		{"Done!", "Done!", "Done!"},
		{"Apply ", "Apply ", "Apply ."},
		{"   ", "   ", "   "},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(S(Phrases::StripFinalPeriod(T(Case.Text))), Case.Stripped) << Case.Text;
		EXPECT_EQ(S(Phrases::Sentence(T(Case.Text))), Case.Sentence) << Case.Text;
	}
	// The blank part is skipped, so it adds neither a period nor a second space. Of the rest,
	// "Volume" alone needs a period.
	EXPECT_EQ(S(Phrases::JoinSentences({T("Player 2."), T(" "), T("Volume"), T("Ready?")})), "Player 2. Volume. Ready?");
	EXPECT_TRUE(Phrases::JoinSentences({}).IsEmpty());
}

TEST_F(FNarrationPhraseTest, CountsTakeTheirPluralFormsAndStatesDropAFinalPeriod)
{
	// Zero takes the plural form. A blank reason leaves the bare state, "error" or "unavailable",
	// with no comma after it. A question mark in a dialog title is kept, while a final period is
	// dropped before the comma.
	const struct
	{
		FText Phrase;
		const char* Expected;
	} Cases[] = {
		{Phrases::ChangesToApply(1), "1 change to apply."},
		{Phrases::ChangesToApply(3), "3 changes to apply."},
		{Phrases::ResultCount(1), "1 result"},
		{Phrases::ResultCount(0), "0 results"},
		{Phrases::SecondsLeft(1), "1 second left."},
		{Phrases::SecondsLeft(15), "15 seconds left."},
		{Phrases::SecondsLeft(1500), "1,500 seconds left."},
		{Phrases::Position(2, 7), "2 of 7"},
		{Phrases::InUseState(2), "in use by Player 2"},
		{Phrases::PlayerPrefix(3), "Player 3."},
		{Phrases::ErrorState(T("Disk full.")), "error, Disk full"},
		{Phrases::ErrorState(T("  ")), "error"},
		{Phrases::UnavailableState(T("Needs a restart.")), "unavailable, Needs a restart"},
		{Phrases::UnavailableState(T("")), "unavailable"},
		{Phrases::DialogTitle(T("Keep these settings?")), "Keep these settings?, dialog."},
		{Phrases::DialogTitle(T("Reset.")), "Reset, dialog."},
		{Phrases::ServerState(T("Medium.")), "server uses Medium"},
		{Phrases::SharedKeyState(T("Jump and Climb.")), "also used by Jump and Climb"},
		{Phrases::CategoryReset(T("Audio.")), "Audio. reset."},
		{Phrases::Deleted(T("Profile 2")), "Profile 2 deleted."},
		{Phrases::ChangesReverted(), "Changes reverted."},
		{Phrases::RestartNeeded(), "restart needed"},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(S(Case.Phrase), Case.Expected);
	}
}

TEST_F(FNarrationPhraseTest, HintsStartWithACapitalAndRoleWordsFollowTheTable)
{
	// The description's own period is dropped and one is put at the end, so the line does not end
	// in two.
	EXPECT_EQ(S(Phrases::Hint(T("enter"), T("change the value."))), "Enter, change the value.");
	EXPECT_EQ(S(Phrases::PairedHint(T("left"), T("right"), T("step"))), "Left and right, step.");
	// The first character is a digit, so the text stays as it is; the first letter further on is
	// not raised instead.
	EXPECT_EQ(S(Phrases::CapitalizeFirst(T("3 of 4"))), "3 of 4");
	EXPECT_EQ(S(Phrases::CapitalizeFirst(T("élan"))), "Élan");
	EXPECT_EQ(S(Phrases::CapitalizeFirst(T(""))), "");
	const FText Already = T("Already");
	// IdenticalTo compares the text object, not the letters: a text that needs no change must come
	// back as the same FText, not as a copy built from its string.
	EXPECT_TRUE(Phrases::CapitalizeFirst(Already).IdenticalTo(Already));

	// Indexed by the role's number, so the order must match the enum. The loop's upper limit and
	// this array have to grow together, or the loop would read past the end. The first and last
	// roles have no spoken word.
	const char* Words[] = {"", "switch", "choice", "slider", "button", "key binding", "tab", "text field", "heading", "dialog", ""};
	for (int32 Role = 0; Role <= 10; ++Role)
	{
		EXPECT_EQ(S(Phrases::RoleWord(ERole(Role))), Words[Role]) << Role;
	}
}
