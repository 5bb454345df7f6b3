// The editable text under the text field (control characters refused, the
// filter asked, only Enter commits, the caret place kept) and the text field
// itself: limits in code points, never half a pair, the counter, the caret
// measured and held inside the text, and hints only while they help.

#include "Widgets/TextEntryTestSupport.h"

#include "Components/TextBlock.h"
#include "Misc/StringUtils.h"
#include "Widgets/NorvaSettingsCoreUIEditableText.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"

namespace
{
using namespace TextEntryTesting;
using EMethod = ENorvaSettingsCoreInputMethod;

// One code point, two UTF-16 units and four UTF-8 bytes, so a test using it notices when the wrong
// one of these is counted.
const char* const Emoji = "\xF0\x9F\x98\x80"; // U+1F600, a surrogate pair in UTF-16

class FEditableTextTest : public FTextEntryTest
{
protected:
	UNorvaSettingsCoreUIEditableText* ShowFocused()
	{
		UNorvaSettingsCoreUIEditableText* Editable = Make<UNorvaSettingsCoreUIEditableText>();
		Place(Editable);
		// Comes after Place, because focus goes to the Slate widget, and that exists only once the
		// editable text is on screen.
		Editable->SetUserFocus(0);
		return Editable;
	}
};
} // namespace

TEST_F(FEditableTextTest, ControlCharactersAreRefusedEvenWithoutAFilterAndTheFilterDecidesTheRest)
{
	UNorvaSettingsCoreUIEditableText* Editable = ShowFocused();
	ASSERT_TRUE(Editable->HasUserFocus(0));
	// Tab and escape lie below the space, but delete, U+0085 and the line separator U+2028 do not,
	// so a check for small values alone would let them in. Each is tried twice: by asking, and by
	// typing it.
	for (const uint32 Control : {uint32('\t'), 0x1Bu, 0x7Fu, 0x85u, 0x2028u})
	{
		EXPECT_FALSE(Editable->IsTypedCharacterAccepted(UTF16CHAR(Control))) << Control;
		Type(Control);
	}
	Type('a');
	EXPECT_EQ(Editable->GetText().ToString(), "a");

	// The filter comes on top of the control character check. It refuses x and takes b, so the
	// text grows from a to ab.
	Editable->CharacterFilter = [](UTF16CHAR Unit) { return Unit != 'x'; };
	Type('x');
	Type('b');
	EXPECT_EQ(Editable->GetText().ToString(), "ab");
	// The zero-width joiner U+200D is invisible but needed inside joined emoji, so it must not be
	// refused along with the control characters.
	EXPECT_TRUE(Editable->IsTypedCharacterAccepted(0x200D)) << "a joiner is text";
}

TEST_F(FEditableTextTest, OnlyEnterCommitsAndLeavingTheFieldCommitsNothing)
{
	UNorvaSettingsCoreUIEditableText* Editable = ShowFocused();
	TArray<FString> Commits;
	Editable->OnCommittedOnEnter.AddLambda([&Commits](const FText& Text) { Commits.Add(Text.ToString()); });
	Type('o');
	Type('k');
	Press(EKeys::Enter);
	ASSERT_EQ(Commits.Num(), 1);
	EXPECT_EQ(Commits[0], "ok");
	EXPECT_TRUE(Editable->HasUserFocus(0)) << "Enter keeps the focus";
	// Slate's editable text also commits when it loses focus. Such a commit must not reach this
	// delegate, so the count stays 1.
	FSlateApplication::Get().ClearUserFocus(0);
	EXPECT_EQ(Commits.Num(), 1);
}

TEST_F(FEditableTextTest, TheCaretPlaceCountsUtf16UnitsAndFollowsMovesAndSetText)
{
	UNorvaSettingsCoreUIEditableText* Editable = Make<UNorvaSettingsCoreUIEditableText>();
	// The letter is one unit and the emoji two, so the end of the text is at 3, although it has
	// only two code points.
	Editable->SetText(FText::FromString(FString("a") + Emoji));
	EXPECT_EQ(Editable->GetCaretPosition(), 3) << "stored before any Slate widget";
	Editable->SetText(FText::GetEmpty());
	EXPECT_EQ(Editable->GetCaretPosition(), 0);
	EXPECT_FALSE(Editable->HasUserFocus(0));
	// There is still no Slate widget here, so this call only has to return without one; nothing is
	// checked after it.
	Editable->SelectAll();

	Place(Editable);
	Editable->SetUserFocus(0);
	Editable->SetText(FText::FromString(FString("a") + Emoji));
	// The counter is connected after SetText, so it counts only the move made by the key.
	int32 Moves = 0;
	Editable->OnCaretMoved.AddLambda([&Moves] { ++Moves; });
	// From 3 one step goes to 1. A caret at 2 would stand inside the pair.
	Press(EKeys::Left);
	EXPECT_EQ(Editable->GetCaretPosition(), 1) << "over the whole pair";
	EXPECT_EQ(Moves, 1);
	Editable->MoveCaretToEnd();
	EXPECT_EQ(Editable->GetCaretPosition(), 3);
}

namespace
{
class FTextFieldTest : public FTextEntryTest
{
protected:
	UNorvaSettingsCoreUITextField* ShowField(int32 MaxLength, const FString& Start = FString())
	{
		UNorvaSettingsCoreUITextField* Field = Create<UNorvaSettingsCoreUITextField>();
		Field->FieldName = FText::FromString("Profile name");
		Field->MaxLength = MaxLength;
		Place(Field);
		// Comes after MaxLength is set, because SetText cuts the text to the limit. A MaxLength of
		// 0 sets no limit.
		Field->SetText(FText::FromString(Start));
		return Field;
	}
	static FString Counter(const UNorvaSettingsCoreUITextField* Field)
	{
		// A collapsed counter reads as "hidden", so one string comparison covers both its
		// visibility and its text.
		return Field->CounterText->GetVisibility() == ESlateVisibility::Collapsed ? FString("hidden") : Field->CounterText->GetText().ToString();
	}
};

struct FLimitCase
{
	const char* Name;
	int32 MaxLength;
	FString Start;
	/** Appended when set, else Start was given to SetText. */
	TOptional<FString> Append;
	// The result expected from AppendText, and with it whether an error sound is due. It is not
	// read when Append is unset.
	bool bAppended;
	FString Expected;
	const char* ExpectedCounter;
};
} // namespace

TEST_F(FTextFieldTest, LimitsCountCodePointsAndNeverSplitAPair)
{
	const FString Pair(Emoji);
	// The pair counts as one: ab with the emoji is 3 of 3, though 4 units long. An append that
	// does not fit is refused whole, while SetText cuts, so five code points become four. The last
	// literal is split before the b, which would otherwise be read as part of the hex escape.
	const FLimitCase Cases[] = {
		{"a pair appended at the limit", 3, "ab", Pair, true, "ab" + Pair, "3 / 3"},
		{"two letters past the limit", 3, "ab" + Pair, FString("cd"), false, "ab" + Pair, "3 / 3"},
		{"two letters of three", 3, "ab", {}, true, "ab", "2 / 3"},
		{"SetText cut to four", 4, "abc" + Pair + "e", {}, true, "abc" + Pair, "4 / 4"},
		{"SetText cut before a pair", 3, "ab" + Pair + Pair, {}, true, "ab" + Pair, "3 / 3"},
		{"no limit", 0, "abcdefghijklmnop" + Pair, FString("more"), true, "abcdefghijklmnop" + Pair + "more", "hidden"},
		{"half a pair and controls dropped", 5, FString("a\xED\xA0\x80" "b\tc"), {}, true, "abc", "3 / 5"},
	};
	for (const FLimitCase& Case : Cases)
	{
		UNorvaSettingsCoreUITextField* Field = ShowField(Case.MaxLength, Case.Start);
		// Played counts from the start of the test and the cases share that count, so each
		// compares with its own start value.
		const int32 ErrorsBefore = Played(Sounds->Error);
		if (Case.Append.IsSet())
		{
			EXPECT_EQ(Field->AppendText(Case.Append.GetValue()), Case.bAppended) << Case.Name;
			// A refused append plays Error once and an accepted one does not. One case in the
			// table is refused, so the theme's guard against repeated sounds does not come into
			// play.
			EXPECT_EQ(Played(Sounds->Error) - ErrorsBefore, Case.bAppended ? 0 : 1) << Case.Name;
		}
		EXPECT_EQ(Field->GetText().ToString(), Case.Expected) << Case.Name;
		EXPECT_EQ(Counter(Field), Case.ExpectedCounter) << Case.Name;
	}
}

TEST_F(FTextFieldTest, RemovingTheLastCharacterTakesBothUnitsOfAPair)
{
	UNorvaSettingsCoreUITextField* Field = ShowField(0, FString("x") + Emoji);
	TArray<FString> Changes;
	// Connected after the field has its first text, so only the removals are listed. The expected
	// list has no entry with half of the emoji in it.
	Field->OnTextChanged.AddLambda([&Changes](const FText& Text) { Changes.Add(Text.ToString()); });
	EXPECT_EQ(Field->RemoveLastCharacter(), Emoji);
	EXPECT_EQ(Field->RemoveLastCharacter(), "x");
	EXPECT_EQ(Field->RemoveLastCharacter(), "");
	EXPECT_EQ(Changes, (TArray<FString>{"x", ""})) << "an empty text changes nothing";
}

TEST_F(FTextFieldTest, TypedUnitsKeepTheLimitAndALowHalfGoesInOnlyAfterItsHighHalf)
{
	UNorvaSettingsCoreUITextField* Field = ShowField(3, "ab");
	// The second argument moves focus to the editable part, which the typed characters below need.
	Field->SetTyping(true, true, false);
	ASSERT_TRUE(Field->HasTypingFocus());
	// Two of three code points are used, so the pair still fits. Its high half must be let in as
	// the start of one code point, and its low half must not count as a fourth.
	Type(0x1F600);
	EXPECT_EQ(Field->GetText().ToString(), FString("ab") + Emoji);
	Type('c');
	// The high half is refused because the field is full. The low half behind it must be refused
	// as well, or half a pair would enter the text.
	Type(0x1F600);
	EXPECT_EQ(Field->GetText().ToString(), FString("ab") + Emoji) << "full: neither a letter nor a pair";
	EXPECT_FALSE(Field->AcceptsTypedUnit(0xDE00)) << "a low half after a refused high half";

	Field->SetText(FText::FromString("a"));
	EXPECT_FALSE(Field->AcceptsTypedUnit(0xDC00)) << "a low half alone";
	// The answers depend on the calls before: an accepted high half opens the way for one low
	// half, and that one uses it up. Calls in another order would give other results.
	EXPECT_TRUE(Field->AcceptsTypedUnit(0xD83D));
	EXPECT_TRUE(Field->AcceptsTypedUnit(0xDE00));
	EXPECT_FALSE(Field->AcceptsTypedUnit(0xDE00)) << "only one low half per high half";
}

TEST_F(FTextFieldTest, EnterInTheEditablePartCommitsAndClickOrAcceptWhileNotTypingActivates)
{
	UNorvaSettingsCoreUITextField* Field = ShowField(0, "name");
	TArray<FString> Commits;
	int32 Activations = 0;
	Field->OnTextCommitted.AddLambda([&Commits](const FText& Text) { Commits.Add(Text.ToString()); });
	Field->OnActivated.AddLambda([&Activations] { ++Activations; });
	Field->SetFocusable(true);
	// Focus is on the field itself and not on its editable part, so Enter activates the field and
	// commits nothing.
	FSlateApplication::Get().SetUserFocus(0, Field->GetCachedWidget(), EFocusCause::SetDirectly);
	Press(EKeys::Enter);
	EXPECT_EQ(Activations, 1);
	EXPECT_EQ(Played(Sounds->Accept), 1);

	Field->SetTyping(true, true, false);
	Press(EKeys::Enter);
	EXPECT_EQ(Commits, TArray<FString>{"name"});
	EXPECT_EQ(Activations, 1) << "typing: Enter is the editable part's";
	// The filter is asked first, and true means that it has used up the key. Enter then reaches
	// neither the commit nor the activation.
	Field->KeyFilter = [](const FKeyEvent& Event) { return Event.GetKey() == EKeys::Enter; };
	Press(EKeys::Enter);
	EXPECT_EQ(Commits.Num(), 1) << "the filter consumed it";
}

TEST_F(FTextFieldTest, TheCaretIsMeasuredUpToItsPlaceAndNeverPassesTheText)
{
	UNorvaSettingsCoreUITextField* Field = ShowField(0, "abcd");
	Field->SetTyping(true, true, false);
	FSlateApplication::Get().Tick(0.f);
	const FSlateFontInfo Font = Field->Editable->GetFont();
	const float Desired = float(Field->Editable->GetDesiredSize().X);
	// The caret is held 2 units before the end of the editable part. If the text and the desired
	// width were both 40, the caret would stand at 38 and not at 40.
	EXPECT_NEAR(Field->GetCaretOffset(), FMath::Min(NorvaSettingsCoreUI::MeasureTextWidth(FText::FromString("abcd"), Font), Desired - 2.f), 1e-3);
	Press(EKeys::Left);
	Press(EKeys::Left);
	// Two steps left from the end of abcd put the caret at place 2, so its offset is the width of
	// ab.
	EXPECT_NEAR(Field->GetCaretOffset(), NorvaSettingsCoreUI::MeasureTextWidth(FText::FromString("ab"), Font), 1e-3);
	Press(EKeys::Home);
	EXPECT_EQ(Field->GetCaretOffset(), 0.f);
	EXPECT_EQ(Field->Caret->GetVisibility(), ESlateVisibility::HitTestInvisible);
	Field->SetTyping(false, false, false);
	EXPECT_EQ(Field->Caret->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_LE(Field->GetCaretOffset(), Desired - 2.f + 1e-3f) << "without focus the caret stands at the end";
}

TEST_F(FTextFieldTest, TypedFromOutsideTheCaretStandsAfterTheWholeText)
{
	// The on-screen keyboard types while focus is on its keys, between frames.
	UNorvaSettingsCoreUITextField* Field = ShowField(0, "");
	// Typing is on, but the second argument leaves focus where it is, as when another widget
	// supplies the letters.
	Field->SetTyping(true, false, false);
	FSlateApplication::Get().Tick(0.f);
	const FSlateFontInfo Font = Field->Editable->GetFont();
	FString Typed;
	for (const TCHAR* Letter : {TEXT("a"), TEXT("s"), TEXT("d")})
	{
		ASSERT_TRUE(Field->AppendText(Letter));
		Typed += Letter;
		// Checked before the tick, so the offset must already count the letter just added and not
		// rest on the last frame's layout. The tolerance of 2 allows for the caret being held
		// inside the text's end.
		EXPECT_NEAR(Field->GetCaretOffset(), NorvaSettingsCoreUI::MeasureTextWidth(FText::FromString(Typed), Font), 2.f + 1e-3f) << *Typed;
		FSlateApplication::Get().Tick(0.f);
	}
	Field->RemoveLastCharacter();
	// A removal has to move the caret back at once too, before a new frame.
	EXPECT_NEAR(Field->GetCaretOffset(), NorvaSettingsCoreUI::MeasureTextWidth(FText::FromString("as"), Font), 2.f + 1e-3f);
}

TEST_F(FTextFieldTest, HintsShowOnlyWhileEmptyNotTypingAndWithoutTouchOrPointer)
{
	UNorvaSettingsCoreUITextField* Field = ShowField(0);
	// The first key is the hint for a gamepad; the pair is a combination for the keyboard, shown
	// as two hints.
	Field->SetKeyHints(EKeys::Gamepad_FaceButton_Top, {EKeys::LeftControl, EKeys::F});
	struct FHintCase
	{
		EMethod Method;
		bool bPointer;
		const char* Text;
		bool bTyping;
		FKey First, Second;
	};
	// The first two cases show a hint. Each of the others breaks one condition: a mouse pointer in
	// use, touch, typing, or text in the field. A default FKey is not valid and stands for no
	// hint.
	const FHintCase Cases[] = {
		{EMethod::Gamepad, false, "", false, EKeys::Gamepad_FaceButton_Top, FKey()},
		{EMethod::KeyboardMouse, false, "", false, EKeys::LeftControl, EKeys::F},
		{EMethod::KeyboardMouse, true, "", false, FKey(), FKey()},
		{EMethod::Touch, false, "", false, FKey(), FKey()},
		{EMethod::Gamepad, false, "", true, FKey(), FKey()},
		{EMethod::Gamepad, false, "x", false, FKey(), FKey()},
	};
	for (const FHintCase& Case : Cases)
	{
		SetInputMethod(Case.Method, Case.bPointer);
		Field->SetText(FText::FromString(Case.Text));
		Field->SetTyping(Case.bTyping, false, false);
		const FString Where = FString::Printf("method %d pointer %d text '%s' typing %d", int32(Case.Method), Case.bPointer, Case.Text, Case.bTyping);
		EXPECT_EQ(Field->GetShownHint(0), Case.First) << *Where;
		EXPECT_EQ(Field->GetShownHint(1), Case.Second) << *Where;
		// The first glyph is visible exactly when there is a first key to show.
		EXPECT_EQ(Field->KeyGlyph->GetVisibility() == ESlateVisibility::Collapsed, !Case.First.IsValid()) << *Where;
		const bool bEmpty = FString(Case.Text).IsEmpty();
		// The placeholder and the clear button depend only on the text: one shows while it is
		// empty and the other while it is not. Typing alone does not remove the placeholder.
		EXPECT_EQ(Field->Placeholder->GetVisibility(), bEmpty ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed) << *Where;
		EXPECT_EQ(Field->ClearButton->GetVisibility(), bEmpty ? ESlateVisibility::Collapsed : ESlateVisibility::Visible) << *Where;
	}
	// The loop ended on a gamepad with text in the field, so both are put back to bring out the
	// keyboard hint.
	SetInputMethod(EMethod::KeyboardMouse);
	Field->SetText(FText::GetEmpty());
	EXPECT_EQ(Field->KeyGlyph->GetResolvedGlyph().Label.ToString(), "Ctrl") << "a modifier shows its short name";
}

TEST_F(FTextFieldTest, TheFieldDescribesItsNameRoleValueAndError)
{
	UNorvaSettingsCoreUITextField* Field = ShowField(0);
	FNorvaSettingsCoreUINarrationItem Item;
	Field->DescribeForNarration(Item);
	EXPECT_EQ(Item.Name.ToString(), "Profile name");
	EXPECT_EQ(Item.Role, ENorvaSettingsCoreUINarrationRole::TextField);
	// An empty field is read out as a word, so the listener does not hear a name with nothing
	// after it.
	EXPECT_EQ(Item.Value.ToString(), "empty");
	EXPECT_EQ(Item.States.Num(), 0);

	Field->SetText(FText::FromString("Ann"));
	Field->SetError(FText::FromString("That name is taken."));
	EXPECT_EQ(Field->ErrorText->GetVisibility(), ESlateVisibility::HitTestInvisible);
	// A new item, so the state count below comes from this call alone.
	FNorvaSettingsCoreUINarrationItem WithError;
	Field->DescribeForNarration(WithError);
	EXPECT_EQ(WithError.Value.ToString(), "Ann");
	ASSERT_EQ(WithError.States.Num(), 1);
	EXPECT_EQ(WithError.States[0].ToString(), "error, That name is taken") << "the phrase drops the final period";
	Field->SetError(FText::GetEmpty());
	EXPECT_EQ(Field->ErrorText->GetVisibility(), ESlateVisibility::Collapsed);
}
