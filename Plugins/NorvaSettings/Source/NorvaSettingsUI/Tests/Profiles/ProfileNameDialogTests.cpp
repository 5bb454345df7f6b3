// The profile name dialog: what can be typed and pasted, the cleaned name
// it answers with, its one answer through every path, and its layout by
// input method, culture and area.

#include "ProfilesTestFixture.h"

#include "Components/TextBlock.h"
#include "Components/WrapBox.h"
#include "Framework/Application/SlateApplication.h"
#include "Internationalization/Internationalization.h"
#include "Profiles/NorvaSettingsProfileNameDialog.h"
#include "Widgets/Keyboard/NorvaSettingsCoreUIKeyboard.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIEditableText.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"
#include "Misc/StringUtils.h"

namespace
{
// Sends the character through Slate to whatever holds the keyboard focus, so it tests the real
// typing path. Text reaches the field only if the field has the focus.
bool Type(uint32 CodePoint) { return FSlateApplication::Get().ProcessKeyCharEvent(FCharacterEvent(CodePoint, FModifierKeysState(), 0, false)); }
bool Press(const FKey& Key)
{
	// The key is released as well, so the next Press starts from a key that is up. The result
	// tells only whether the key down was handled.
	const FKeyEvent Event(Key, FModifierKeysState(), 0, false, 0, 0);
	const bool bHandled = FSlateApplication::Get().ProcessKeyDownEvent(Event);
	FSlateApplication::Get().ProcessKeyUpEvent(Event);
	return bHandled;
}
FString Chars(int32 Count, char Character = 'a') { return FString::ChrN(Count, Character); }
/** The three-byte form a lone UTF-16 half takes when it is written into UTF-8 text. */
FString EncodedHalf(uint32 Unit)
{
	// For 0xD83C the three bytes are ED A0 BC: the top four bits D go into E0, the middle six
	// (0x20) and the low six (0x3C) into 80. Strict UTF-8 forbids this form, which makes it the
	// ill-formed input the cleaning tests need.
	FString Out;
	Out.AppendChar(char(0xE0 | (Unit >> 12)));
	Out.AppendChar(char(0x80 | ((Unit >> 6) & 0x3F)));
	Out.AppendChar(char(0x80 | (Unit & 0x3F)));
	return Out;
}

// Answers are gathered in the fixture and not read from the dialog, so they can be checked after
// it has closed. Make creates and wires a dialog, Show also puts it on the screen stack. Confirmed
// and Cancels keep growing within one test, so a test that shows several dialogs clears them in
// between.
class FProfileNameDialogTest : public FProfilesUITest
{
protected:
	void SetUp() override
	{
		FProfilesUITest::SetUp();
		ASSERT_TRUE(StartUI());
	}
	void TearDown() override
	{
		// The culture belongs to the whole process. Without this reset the test that switches to
		// Japanese would change the texts and keyboard layout of the tests after it.
		FInternationalization::Get().SetCurrentCulture("en");
		FProfilesUITest::TearDown();
	}
	/** A dialog whose validator refuses an empty name, answering into Confirmed and Cancels. */
	UNorvaSettingsProfileNameDialog* Make(const FString& Initial, int32 MaxLength = 24)
	{
		UNorvaSettingsProfileNameDialog* Dialog = Create<UNorvaSettingsProfileNameDialog>();
		// The validator answers with the error to show; an empty text means the name is accepted.
		Dialog->Setup(FText::FromString("New Profile"), Initial, FText::FromString("Create"), MaxLength,
			[](const FString& Name) { return Name.IsEmpty() ? FText::FromString("Type a name.") : FText::GetEmpty(); });
		Dialog->OnConfirmed.AddLambda([this](const FString& Name) { Confirmed.Add(Name); });
		Dialog->OnCancelled.AddLambda([this] { ++Cancels; });
		return Dialog;
	}
	UNorvaSettingsProfileNameDialog* Show(const FString& Initial, int32 MaxLength = 24)
	{
		UNorvaSettingsProfileNameDialog* Dialog = Make(Initial, MaxLength);
		Push(Dialog);
		return Dialog;
	}
	static FString Text(const UNorvaSettingsProfileNameDialog* Dialog) { return Dialog->NameField->GetText().ToString(); }
	/** Text set from outside the typing (a paste, the on-screen keyboard, the host) goes through the field. */
	static void Paste(UNorvaSettingsProfileNameDialog* Dialog, const FString& Pasted) { Dialog->NameField->SetText(FText::FromString(Pasted)); }

	TArray<FString> Confirmed;
	int32 Cancels = 0;
};
} // namespace

TEST_F(FProfileNameDialogTest, TypingKeepsTheNameWithinTheRules)
{
	UNorvaSettingsProfileNameDialog* Dialog = Show("");
	ASSERT_TRUE(Dialog->NameField->HasTypingFocus()) << "a keyboard player types at once";
	for (uint32 Character : {uint32('A'), uint32('('), uint32('l'), uint32('"'), uint32('`'), uint32('e'), uint32('<'), uint32('x')})
	{
		Type(Character);
	}
	EXPECT_EQ(Text(Dialog), "Alex") << "brackets, quotes and the back quote cannot be typed";
	EXPECT_FALSE(Dialog->AcceptsTypedUnit(UTF16CHAR('\t')));

	// A character outside the basic plane goes in whole and counts once.
	Type(0x1F3CE);
	EXPECT_EQ(Text(Dialog), "Alex\U0001F3CE");
	// The paste replaces the whole text and leaves room for exactly one more character of the 24.
	// The b takes it, so the c and the pair after it must both be refused, the pair without
	// leaving one of its halves behind.
	Paste(Dialog, Chars(23));
	Type('b');
	EXPECT_EQ(Text(Dialog), Chars(23) + "b");
	Type('c');
	EXPECT_EQ(Text(Dialog), Chars(23) + "b") << "the 25th character cannot be typed";
	Type(0x1F3CE);
	EXPECT_EQ(Text(Dialog), Chars(23) + "b") << "nor half of a pair";
}

TEST_F(FProfileNameDialogTest, TheFilterTakesALowHalfOnlyStraightAfterItsHighHalf)
{
	UNorvaSettingsProfileNameDialog* Dialog = Show("Al");
	// The filter remembers the unit it took last, so the order of these calls matters. 0xD83C
	// followed by 0xDFCE is the UTF-16 pair for U+1F3CE.
	EXPECT_FALSE(Dialog->AcceptsTypedUnit(0xDC00)) << "a lone low half";
	EXPECT_TRUE(Dialog->AcceptsTypedUnit(0xD83C));
	EXPECT_TRUE(Dialog->AcceptsTypedUnit(0xDFCE));
	EXPECT_FALSE(Dialog->AcceptsTypedUnit(0xDFCE)) << "a second low half after the pair is complete";
	EXPECT_TRUE(Dialog->AcceptsTypedUnit(0xD83C));
	// An ordinary character is taken even while a high half waits for its partner, and it ends
	// that wait, so the low half on the next line has nothing to join.
	EXPECT_TRUE(Dialog->AcceptsTypedUnit('x'));
	EXPECT_FALSE(Dialog->AcceptsTypedUnit(0xDFCE)) << "a low half after another character";
}

TEST(ProfileNameCleaningTest, ForbiddenCharactersAndUnpairedHalvesGo)
{
	struct FCase
	{
		FString Text;
		FString Kept;
		const char* Why;
	};
	const FString Pair = "\U0001F3CE";
	// The inputs are UTF-8 bytes. C2 85 is one control character, U+0085, written in two bytes, so
	// a check of single bytes against the ASCII control range would miss it. The ill-formed case
	// is split into two literals because a hex escape would otherwise take the B as one more
	// digit; its last two bytes begin a three-byte sequence that never ends.
	const FCase Cases[] = {
		{"[Team] (Alex) {2} <B> \"Q\" 'x' `y`", "Team Alex 2 B Q x y", "no bracket of any kind, no quote"},
		{"Al\tex\x7F\xC2\x85", "Alex", "no control character"},
		{"A" + EncodedHalf(0xD83C) + "B", "AB", "an unpaired high half goes"},
		{"A" + EncodedHalf(0xDFCE) + "B", "AB", "an unpaired low half goes"},
		{"A" + EncodedHalf(0xDFCE) + EncodedHalf(0xD83C) + "B", "AB", "halves in the wrong order go"},
		{"A" + EncodedHalf(0xD83C) + EncodedHalf(0xD83C) + EncodedHalf(0xDFCE), "A" + Pair, "a high half followed by a pair"},
		{"A" + EncodedHalf(0xD83C) + EncodedHalf(0xDFCE), "A" + Pair, "a pair written as two halves becomes its character"},
		{"A\xFF\xC3" "B\xED\xA0", "AB", "no other ill-formed byte, none cut short at the end"},
		{"  two  spaces  " + Pair, "  two  spaces  " + Pair, "spaces and whole characters stay"},
	};
	for (const FCase& Case : Cases)
	{
		const FString Kept = NorvaSettingsUI::RemoveForbiddenNameCharacters(Case.Text);
		EXPECT_EQ(Kept, Case.Kept) << Case.Why;
		EXPECT_TRUE(StringUtils::IsValidUtf8(Kept)) << Case.Why;
	}
}

TEST_F(FProfileNameDialogTest, TextSetFromOutsideIsCleanedAsItComes)
{
	UNorvaSettingsProfileNameDialog* Dialog = Show("");
	Paste(Dialog, Chars(30));
	EXPECT_EQ(Text(Dialog), Chars(24)) << "pasting 30 leaves the first 24";
	Paste(Dialog, "(Alex) [2]");
	EXPECT_EQ(Text(Dialog), "Alex 2");
	Paste(Dialog, "A" + EncodedHalf(0xD83C) + "B");
	EXPECT_EQ(Text(Dialog), "AB");
	// These are 25 characters. The first car is the 24th and stays whole although it needs two
	// UTF-16 units; the second is cut.
	Paste(Dialog, Chars(23) + "\U0001F3CE\U0001F3CE");
	EXPECT_EQ(Text(Dialog), Chars(23) + "\U0001F3CE") << "the cut never splits a pair";

	// A name given to Setup is cleaned the same way, then trimmed.
	UNorvaSettingsProfileNameDialog* Given = Show("  <Alex>" + EncodedHalf(0xD83C) + EncodedHalf(0xDFCE) + "  ");
	EXPECT_EQ(Text(Given), "Alex\U0001F3CE");
}

TEST_F(FProfileNameDialogTest, ALimitOfZeroOrLessIsNoLimit)
{
	// 40 characters are well past the default of 24, so a limit read as "nothing allowed" or
	// replaced by the default would show. Each limit goes through all three places where it could
	// cut: Setup, typing and Confirm.
	for (int32 Limit : {0, -5})
	{
		UNorvaSettingsProfileNameDialog* Dialog = Show(Chars(40), Limit);
		EXPECT_EQ(Text(Dialog), Chars(40)) << Limit;
		Dialog->NameField->SetTyping(true, true, false);
		Type('b');
		EXPECT_EQ(Text(Dialog), Chars(40) + "b") << "typing goes on too";
		Dialog->Confirm();
		ASSERT_EQ(Confirmed.Num(), 1);
		EXPECT_EQ(Confirmed.Last(), Chars(40) + "b");
		// Cleared so that the count of one also holds for the next limit.
		Confirmed.Empty();
	}
}

TEST_F(FProfileNameDialogTest, TheNameIsTrimmedAndAnEmptyOneIsRefused)
{
	UNorvaSettingsProfileNameDialog* Dialog = Show("Profile 3");
	EXPECT_TRUE(Dialog->ConfirmButton->IsButtonEnabled());
	// The field itself keeps the three spaces; it is the trimmed name that is empty and refused.
	Paste(Dialog, "   ");
	EXPECT_EQ(Dialog->ErrorText.ToString(), "Type a name.");
	EXPECT_EQ(Dialog->NameField->ErrorMessage.ToString(), "Type a name.");
	EXPECT_FALSE(Dialog->ConfirmButton->IsButtonEnabled());
	const int32 Errors = Played(ENorvaSettingsCoreUISoundRole::Error);
	// Confirm is called directly, past the disabled button, because the dialog has to refuse a bad
	// name by itself. The sound is compared with the count taken just before, so earlier sounds do
	// not matter.
	Dialog->Confirm();
	EXPECT_EQ(Played(ENorvaSettingsCoreUISoundRole::Error), Errors + 1);
	EXPECT_TRUE(Confirmed.IsEmpty());
	EXPECT_EQ(Stack()->GetTopScreen(), Dialog) << "a refused name leaves the dialog open";

	Paste(Dialog, "  Alex  ");
	EXPECT_TRUE(Dialog->ConfirmButton->IsButtonEnabled());
	Dialog->ConfirmButton->Activate();
	EXPECT_EQ(Confirmed, TArray<FString>({"Alex"}));
	EXPECT_EQ(Stack()->GetScreenCount(), 0);

	// The default name is confirmed unchanged at once.
	Confirmed.Empty();
	Show("Profile 3");
	// No focus is set first: the field has the typing focus as soon as the dialog opens, so Enter
	// reaches it.
	Press(EKeys::Enter);
	EXPECT_EQ(Confirmed, TArray<FString>({"Profile 3"}));
}

TEST_F(FProfileNameDialogTest, TheDialogAnswersExactlyOnceThroughEveryPath)
{
	// One way out of the dialog: Leave takes it, and bConfirms tells which of the two events it
	// must raise.
	struct FPath
	{
		const char* Name;
		TFunction<void(UNorvaSettingsProfileNameDialog*)> Leave;
		bool bConfirms;
	};
	const FPath Paths[] = {
		{"confirm button", [](UNorvaSettingsProfileNameDialog* D) { D->ConfirmButton->Activate(); }, true},
		{"Enter in the field", [](UNorvaSettingsProfileNameDialog*) { Press(EKeys::Enter); }, true},
		{"keyboard Done", [](UNorvaSettingsProfileNameDialog* D) { D->Keyboard->OnDone.Broadcast(); }, true},
		{"Cancel button", [](UNorvaSettingsProfileNameDialog* D) { D->CancelButton->Activate(); }, false},
		{"Escape while typing", [](UNorvaSettingsProfileNameDialog*) { Press(EKeys::Escape); }, false},
		{"Back", [](UNorvaSettingsProfileNameDialog* D) { D->HandleBack(); }, false},
		{"closed from outside", [this](UNorvaSettingsProfileNameDialog*) { Stack()->CloseAllScreens(); }, false},
	};
	for (const FPath& Path : Paths)
	{
		Confirmed.Empty();
		Cancels = 0;
		UNorvaSettingsProfileNameDialog* Dialog = Show("Alex");
		ASSERT_EQ(Stack()->GetTopScreen(), Dialog) << Path.Name;
		Path.Leave(Dialog);
		// Every other path afterwards is ignored.
		Dialog->Confirm();
		Dialog->Cancel();
		Dialog->HandleBack();
		Dialog->OnClosed();
		EXPECT_EQ(Confirmed.Num(), Path.bConfirms ? 1 : 0) << Path.Name;
		EXPECT_EQ(Cancels, Path.bConfirms ? 0 : 1) << Path.Name;
		EXPECT_EQ(Stack()->GetScreenCount(), 0) << Path.Name;
	}
}

TEST_F(FProfileNameDialogTest, AcceptOnTheDisabledConfirmButtonSpeaksTheError)
{
	UNorvaSettingsProfileNameDialog* Dialog = Show("");
	// The empty name has disabled the button, yet it still has to take the focus, so that a player
	// who presses it hears why nothing happens. Enter then goes to the button and not to the
	// field.
	Dialog->FocusForPlayer(Dialog->ConfirmButton);
	Frames(1);
	ASSERT_TRUE(Dialog->ConfirmButton->bHasFocus);
	const int32 Errors = Played(ENorvaSettingsCoreUISoundRole::Error);
	EXPECT_TRUE(Press(EKeys::Enter));
	EXPECT_EQ(Played(ENorvaSettingsCoreUISoundRole::Error), Errors + 1);
	EXPECT_TRUE(Confirmed.IsEmpty());
	EXPECT_EQ(Stack()->GetTopScreen(), Dialog);
}

TEST_F(FProfileNameDialogTest, GamepadPlayersGetTheOnScreenKeyboard)
{
	// The method is set before the dialog is made, so the dialog opens in its gamepad form.
	SetInputMethod(ENorvaSettingsCoreInputMethod::Gamepad);
	UNorvaSettingsProfileNameDialog* Dialog = Show("Alex");
	EXPECT_TRUE(Dialog->IsKeyboardShown());
	EXPECT_TRUE(Dialog->UsesWidePanel());
	// The field is in typing mode without holding the focus: the focus sits on a key of the
	// on-screen keyboard, which writes into the field.
	EXPECT_FALSE(Dialog->NameField->HasTypingFocus());
	EXPECT_TRUE(Dialog->NameField->IsTyping());
	EXPECT_EQ(Dialog->NoKeyboardText->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_TRUE(Cast<UNorvaSettingsCoreUIKeyboardKey>(Dialog->GetFocusTarget())) << "focus on a key";
	EXPECT_EQ(Dialog->ButtonRow->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	EXPECT_EQ(Dialog->TitleText->GetVisibility(), ESlateVisibility::HitTestInvisible) << "1080 high: room for the title";

	// A compact area with the keyboard shown: no title, no button row; Done confirms.
	Dialog->AreaSize = FVector2D(690.0, 420.0);
	Dialog->OnAreaChanged();
	EXPECT_EQ(Dialog->TitleText->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Dialog->ButtonRow->GetVisibility(), ESlateVisibility::Collapsed);
	// Less than 800 high: the title goes while the keyboard shows.
	Dialog->AreaSize = FVector2D(1280.0, 720.0);
	Dialog->OnAreaChanged();
	EXPECT_EQ(Dialog->TitleText->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Dialog->ButtonRow->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	Dialog->Keyboard->OnDone.Broadcast();
	EXPECT_EQ(Confirmed, TArray<FString>({"Alex"}));
}

TEST_F(FProfileNameDialogTest, WithoutAKeyboardLayoutGamepadPlayersAreToldToConnectOne)
{
	// The culture must be set before the dialog opens. It is asserted because the rest would prove
	// nothing if the culture could not be set.
	ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture("ja-JP"));
	SetInputMethod(ENorvaSettingsCoreInputMethod::Gamepad);
	UNorvaSettingsProfileNameDialog* Dialog = Show("Alex");
	EXPECT_TRUE(Dialog->bNoOnScreenKeyboard);
	EXPECT_FALSE(Dialog->IsKeyboardShown());
	EXPECT_EQ(Dialog->NoKeyboardText->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Dialog->NoKeyboardText->GetText().ToString(), "Connect a keyboard to type a name.");
	// With no key to focus, the focus falls on Confirm, so the name already in the field can be
	// accepted from the pad.
	EXPECT_EQ(Dialog->GetFocusTarget(), Dialog->ConfirmButton);
}
