// Editable text: caret places in UTF-16 units over UTF-8 text, the typed-
// character check, the key handler, selection and the commit and escape
// options.

#include "SlateWidgetTestSupport.h"

#include "Misc/StringUtils.h"
#include "Widgets/Input/SEditableText.h"
#include "Widgets/SBoxPanel.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{
class SlateEditableTextTest : public SlateWidgetTest
{
protected:
	TSharedRef<SEditableText> Focus(const TSharedRef<SEditableText>& Edit)
	{
		Show(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Edit] + SVerticalBox::Slot().AutoHeight()[Test("Other")]);
		EXPECT_TRUE(FSlateApplication::Get().SetUserFocus(0, Edit));
		return Edit;
	}
	static void Type(uint32 CodePoint) { FSlateApplication::Get().ProcessKeyCharEvent(FCharacterEvent(CodePoint, FModifierKeysState(), 0, false)); }
	static bool Press(FKey K) { return FSlateApplication::Get().ProcessKeyDownEvent(Key(K)); }
};
} // namespace

TEST_F(SlateEditableTextTest, CaretPlacesCountUtf16UnitsAndNeverSplitAPair)
{
	struct FCase
	{
		const char* Name;
		TArray<uint32> CodePoints;
		TArray<int32> Places; // the caret's UTF-16 place after each character
	};
	const FCase Cases[] = {
		{"ASCII", {'a', 'b', 'c'}, {1, 2, 3}},
		{"accented", {0xE9, 0xFC, 'n'}, {1, 2, 3}},	  // é ü: two UTF-8 bytes, one unit each
		{"CJK", {0x65E5, 0x672C}, {1, 2}},			  // 日本: three bytes, one unit each
		{"emoji", {0x1F600, 'x', 0x1F44D}, {2, 3, 5}}, // 😀 x 👍: four bytes, a surrogate pair each
	};
	for (const FCase& C : Cases)
	{
		TArray<int32> Moves;
		TSharedRef<SEditableText> Edit =
			Focus(SNew(SEditableText).OnCursorMoved_Lambda([&Moves](const FTextLocation& At) { Moves.push_back(At.GetOffset()); }));
		for (const uint32 Cp : C.CodePoints)
		{
			Type(Cp);
		}
		EXPECT_THAT(Moves, ElementsAreArray(C.Places)) << C.Name;
		const int32 End = C.Places.back();
		EXPECT_EQ(Edit->GetCursorLocation(), FTextLocation(0, End)) << C.Name;

		// Left steps over the last character whole: a pair is two units, never one.
		Press(EKeys::Left);
		const int32 BeforeLast = C.Places.size() > 1 ? C.Places[C.Places.size() - 2] : 0;
		EXPECT_EQ(Edit->GetCursorLocation().GetOffset(), BeforeLast) << C.Name;
		Edit->GoTo(ETextLocation::EndOfDocument);
		EXPECT_EQ(Edit->GetCursorLocation().GetOffset(), End) << C.Name;
		Press(EKeys::BackSpace);
		EXPECT_EQ(Edit->GetCursorLocation().GetOffset(), BeforeLast) << C.Name << ": Backspace takes the whole character";
		EXPECT_TRUE(StringUtils::IsValidUtf8(Edit->GetText().ToString())) << C.Name;
		FSlateApplication::Get().RequestDestroyWindow(FSlateApplication::Get().GetTopLevelWindows()[0]);
	}

	// A place between the halves of a pair goes to the pair's start.
	TSharedRef<SEditableText> Edit = SNew(SEditableText).Text(FText::FromString("a\xF0\x9F\x98\x80" "b"));
	Edit->GoTo(FTextLocation(0, 2));
	EXPECT_EQ(Edit->GetCursorLocation().GetOffset(), 1);
	EXPECT_EQ(Edit->GetCaretOffset(), 1) << "the byte before the emoji";
	Edit->GoTo(FTextLocation(0, 3));
	EXPECT_EQ(Edit->GetCaretOffset(), 5);
	Edit->SetText(FText::FromString("xy"));
	EXPECT_EQ(Edit->GetCursorLocation().GetOffset(), 2) << "a shorter text keeps the caret at its end";
}

TEST_F(SlateEditableTextTest, TypedCharactersPassTheCheckOneUnitAtATime)
{
	TArray<UTF16CHAR> Asked;
	bool bRefuseLowHalves = false;
	int32 Moves = 0;
	TSharedRef<SEditableText> Edit = Focus(SNew(SEditableText)
			.OnIsTypedCharValid_Lambda([&](const UTF16CHAR Ch) {
				Asked.push_back(Ch);
				return Ch != u'x' && !(bRefuseLowHalves && Ch >= 0xDC00 && Ch <= 0xDFFF);
			})
			.OnCursorMoved_Lambda([&Moves](const FTextLocation&) { ++Moves; }));
	Type('a');
	Type('x');
	EXPECT_EQ(Edit->GetText().ToString(), "a") << "refused";
	EXPECT_EQ(Moves, 1) << "a refused character does not move the caret";

	Asked.clear();
	Type(0x1F600);
	EXPECT_THAT(Asked, ElementsAre(UTF16CHAR(0xD83D), UTF16CHAR(0xDE00))) << "both halves, high first";
	EXPECT_EQ(Edit->GetText().ToString(), "a\xF0\x9F\x98\x80");

	bRefuseLowHalves = true;
	Type(0x1F601);
	EXPECT_EQ(Edit->GetText().ToString(), "a\xF0\x9F\x98\x80") << "half a pair never goes in";
	EXPECT_EQ(Edit->GetCursorLocation().GetOffset(), 3);

	Asked.clear();
	Type('\t');
	Type(0x7F);
	EXPECT_TRUE(Asked.empty()) << "control characters are never typed, so never asked about";
	EXPECT_EQ(Edit->GetText().ToString(), "a\xF0\x9F\x98\x80");
}

TEST_F(SlateEditableTextTest, KeyDownHandlerSeesKeysFirst)
{
	TArray<FString> Keys;
	FString Committed;
	TSharedRef<SEditableText> Edit = Focus(SNew(SEditableText)
			.Text(FText::FromString("ab"))
			.OnKeyDownHandler_Lambda([&Keys](const FGeometry&, const FKeyEvent& E) {
				Keys.push_back(E.GetKey().ToString());
				return E.GetKey() == EKeys::Enter ? FReply::Handled() : FReply::Unhandled();
			})
			.OnTextCommitted_Lambda([&Committed](const FText& T, ETextCommit Commit) {
				if (Commit == ETextCommit::OnEnter)
				{
					Committed = T.ToString();
				}
			}));
	EXPECT_TRUE(Press(EKeys::Enter));
	EXPECT_TRUE(Committed.empty()) << "the handler took Enter: no commit";
	EXPECT_TRUE(Press(EKeys::BackSpace));
	EXPECT_EQ(Edit->GetText().ToString(), "a") << "a key the handler leaves goes on to the text";
	EXPECT_THAT(Keys, ElementsAre("Enter", "BackSpace"));
}

TEST_F(SlateEditableTextTest, SelectionCommitAndEscapeOptions)
{
	FSlateApplication& App = FSlateApplication::Get();
	{
		// Select-all on focus; typing replaces the selection; clearing it types at the caret.
		TSharedRef<SEditableText> Edit = Focus(SNew(SEditableText).Text(FText::FromString("old")).SelectAllTextWhenFocused(true));
		EXPECT_TRUE(Edit->AnyTextSelected());
		EXPECT_EQ(Edit->GetSelectedText().ToString(), "old");
		Type('n');
		EXPECT_EQ(Edit->GetText().ToString(), "n");
		Edit->SelectAllText();
		Edit->ClearSelection();
		Edit->GoTo(ETextLocation::BeginningOfDocument);
		Type('a');
		EXPECT_EQ(Edit->GetText().ToString(), "an");
		// Escape drops the selection first and is taken; then, not reverting, it goes on.
		Edit->SelectAllText();
		EXPECT_TRUE(Press(EKeys::Escape));
		EXPECT_FALSE(Edit->AnyTextSelected());
		EXPECT_FALSE(Press(EKeys::Escape));
		EXPECT_EQ(Edit->GetText().ToString(), "an");
		// Enter commits and keeps the editing going.
		EXPECT_TRUE(Press(EKeys::Enter));
		EXPECT_EQ(App.GetKeyboardFocusedWidget(), Edit);
		App.RequestDestroyWindow(App.GetTopLevelWindows()[0]);
	}
	{
		// Reverting on Escape puts back the text of when focus came (focus by code put the caret at its end);
		// clearing focus on commit ends the editing.
		TArray<FString> Changes;
		TSharedRef<SEditableText> Edit = Focus(SNew(SEditableText)
				.Text(FText::FromString("keep"))
				.RevertTextOnEscape(true)
				.ClearKeyboardFocusOnCommit(true)
				.OnTextChanged_Lambda([&Changes](const FText& T) { Changes.push_back(T.ToString()); }));
		Type('!');
		EXPECT_TRUE(Press(EKeys::Escape));
		EXPECT_EQ(Edit->GetText().ToString(), "keep");
		EXPECT_THAT(Changes, ElementsAre("keep!", "keep"));
		EXPECT_TRUE(Press(EKeys::Enter));
		EXPECT_EQ(App.GetKeyboardFocusedWidget(), nullptr);
	}
}
