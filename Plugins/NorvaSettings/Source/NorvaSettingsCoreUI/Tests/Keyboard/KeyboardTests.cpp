// The on-screen keyboard typing into its field: letter case in Name mode with
// the one-shot Shift, the field's limit and what the keyboard then does not
// do, held Delete repeating on time, key sizes, and moving between keys of
// centred rows.

#include "Widgets/TextEntryTestSupport.h"

#include "Components/Border.h"
#include "Containers/Ticker.h"
#include "GenericPlatform/GenericAccessibleInterfaces.h"
#include "HAL/IConsoleManager.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Keyboard/NorvaSettingsCoreUIKeyboard.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"

namespace
{
using namespace TextEntryTesting;
using EKind = ENorvaSettingsCoreUIKeyboardKeyKind;

class FKeyboardTest : public FTextEntryTest
{
protected:
	// Puts a field above a keyboard that types into it and shows both in a 1200 x 700 window. A
	// MaxLength of 0 sets no limit, which the Delete test needs for its 26 letters. A test that
	// wants its own theme has to set it before calling this.
	void Build(ENorvaSettingsCoreUIKeyboardMode Mode, int32 MaxLength = 0)
	{
		Field = Create<UNorvaSettingsCoreUITextField>();
		Field->MaxLength = MaxLength;
		Keyboard = Create<UNorvaSettingsCoreUIKeyboard>();
		Keyboard->SetMode(Mode);
		Keyboard->SetRows(NorvaSettingsCoreUI::BuildKeyboardRows("en-US", {}));
		Keyboard->SetTarget(Field);
		Keyboard->OnEdited.AddLambda([this] { ++Edits; });
		Show(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Field->TakeWidget()] + SVerticalBox::Slot().AutoHeight()[Keyboard->TakeWidget()],
			FVector2D(1200.0, 700.0));
	}
	// Searches by BaseCharacter, which stays "a" while the key shows "A", so a key is found in
	// either case. Returns null when no key has that character.
	UNorvaSettingsCoreUIKeyboardKey* KeyOf(const char* BaseCharacter) const
	{
		for (const TArray<UNorvaSettingsCoreUIKeyboardKey*>& Row : Keyboard->GetRowKeys())
		{
			for (UNorvaSettingsCoreUIKeyboardKey* Key : Row)
			{
				if (Key->BaseCharacter == BaseCharacter)
				{
					return Key;
				}
			}
		}
		return nullptr;
	}
	FString Text() const { return Field->GetText().ToString(); }
	// Moves the core ticker on by the given time without waiting, which is how the tests drive the
	// held Delete.
	static void Tick(float Seconds) { FTSTicker::GetCoreTicker().Tick(Seconds); }

	UNorvaSettingsCoreUITextField* Field = nullptr;
	UNorvaSettingsCoreUIKeyboard* Keyboard = nullptr;
	// Counts OnEdited, which the keyboard raises for its own edits; text set directly on the field
	// does not add to it.
	int32 Edits = 0;
};
} // namespace

TEST_F(FKeyboardTest, NameModeCapitalisesAtTheStartAndAfterASpaceAndShiftInvertsForOneLetter)
{
	Build(ENorvaSettingsCoreUIKeyboardMode::Name);
	UNorvaSettingsCoreUIKeyboardKey* A = KeyOf("a");
	ASSERT_TRUE(A);
	ASSERT_TRUE(Keyboard->FindFunctionKey(EKind::Shift));
	EXPECT_FALSE(Keyboard->FindFunctionKey(EKind::Clear)) << "no Clear in Name mode";
	// The field is still empty, and its start counts as the start of a word.
	EXPECT_EQ(A->Character, "A");
	A->Activate();
	EXPECT_EQ(Text(), "A");
	EXPECT_EQ(A->Character, "a");
	Keyboard->FindFunctionKey(EKind::Space)->Activate();
	EXPECT_EQ(A->Character, "A") << "after a space";
	// The key types "B" here because the space before it asked for a capital. The text is then "A
	// B" and lower case is suggested again.
	KeyOf("b")->Activate();
	EXPECT_EQ(A->Character, "a");

	UNorvaSettingsCoreUIKeyboardKey* Shift = Keyboard->FindFunctionKey(EKind::Shift);
	// The suggestion after "A B" is lower case, so the inverted one is upper case. At the start of
	// a word the same Shift would give a lower-case letter.
	Shift->Activate();
	EXPECT_TRUE(Shift->bActive);
	EXPECT_EQ(A->Character, "A") << "Shift inverts the suggestion";
	A->Activate();
	EXPECT_EQ(Text(), "A BA");
	EXPECT_FALSE(Keyboard->IsShiftOn()) << "one letter only";
	EXPECT_FALSE(Shift->bActive);
	EXPECT_EQ(A->Character, "a");

	Field->SetText(FText::GetEmpty());
	EXPECT_EQ(A->Character, "A") << "the field's own changes are followed";
	Keyboard->SetMode(ENorvaSettingsCoreUIKeyboardMode::Search);
	// The key is looked up again instead of reusing A, so the check does not depend on whether the
	// change of mode kept the same key objects.
	EXPECT_EQ(KeyOf("a")->Character, "a") << "Search mode is lower case";
	EXPECT_FALSE(Keyboard->FindFunctionKey(EKind::Shift));
	// The four edits are A, the space, B and the shifted A. Pressing Shift, setting the field's
	// text and changing the mode are not edits.
	EXPECT_EQ(Edits, 4);
}

TEST_F(FKeyboardTest, AKeyboardTakenOffScreenAndShownAgainStillFollowsItsField)
{
	Build(ENorvaSettingsCoreUIKeyboardMode::Name);
	UNorvaSettingsCoreUIKeyboardKey* A = KeyOf("a");
	ASSERT_TRUE(A);
	A->Activate();
	EXPECT_EQ(A->Character, "a");
	// Drops the Slate widgets but not the UObjects, so Field, Keyboard and A stay valid while the
	// keyboard is no longer constructed.
	Keyboard->ReleaseSlateResources(true);
	ASSERT_FALSE(Keyboard->IsConstructed());
	// TakeWidget builds new Slate widgets around the same objects, and the keyboard has to listen
	// to its field again from here.
	Show(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Field->TakeWidget()] + SVerticalBox::Slot().AutoHeight()[Keyboard->TakeWidget()],
		FVector2D(1200.0, 700.0));
	ASSERT_TRUE(Keyboard->IsConstructed());
	Field->SetText(FText::GetEmpty());
	EXPECT_EQ(A->Character, "A") << "the field's changes reach the keyboard again";
	// Checks the opposite direction too. A key that had changed once and then stopped following
	// would still show "A".
	Field->SetText(FText::FromString("B"));
	EXPECT_EQ(A->Character, "a");
}

TEST_F(FKeyboardTest, AKeyAndTheFieldShowTheHoverFillWhileThePointerRestsOnThem)
{
	UNorvaSettingsCoreUITheme* Asset = ThemeTesting::NewTheme();
	// With hover moving focus, the pointer would also focus the widget, and the fill could no
	// longer be put down to hover alone.
	Asset->Behaviour.bHoverMovesFocus = false;
	Theme->SetTheme(Asset);
	Build(ENorvaSettingsCoreUIKeyboardMode::Search);
	SetInputMethod(ENorvaSettingsCoreInputMethod::KeyboardMouse, true);
	UNorvaSettingsCoreUIKeyboardKey* A = KeyOf("a");
	ASSERT_TRUE(A);
	const UBorder* KeyFill = Cast<UBorder>(A->WidgetTree->FindWidget(FName("Background")));
	const UBorder* FieldFill = Cast<UBorder>(Field->WidgetTree->FindWidget(FName("Box")));
	// Cast gives null both for a name that is not found and for a widget that is not a border, so
	// this one check covers both.
	ASSERT_TRUE(KeyFill && FieldFill);
	const FNorvaSettingsCoreUIThemeView View = A->GetThemeView();
	const FLinearColor Hover = View.GetColor(ENorvaSettingsCoreUIColorRole::HoverFill);
	const auto FillOf = [](const UBorder* Border) { return Border->Background.TintColor.GetSpecifiedColor(); };
	struct FCase
	{
		const char* Name;
		UNorvaSettingsCoreUIUserWidget* Widget;
		const UBorder* Fill;
	};
	const FCase Cases[] = {{"key", A, KeyFill}, {"field", Field, FieldFill}};
	for (const FCase& Case : Cases)
	{
		const FLinearColor Before = FillOf(Case.Fill);
		// If the resting fill already had the hover colour, the check after the mouse move would
		// pass without any hover.
		ASSERT_NE(Before, Hover) << Case.Name;
		const FVector2D Centre = Case.Widget->GetCachedGeometry().GetAbsolutePositionAtCoordinates(FVector2D(0.5, 0.5));
		FSlateApplication::Get().ProcessMouseMoveEvent(WidgetTesting::Mouse(Centre));
		ASSERT_TRUE(Case.Widget->bHovered) << Case.Name;
		EXPECT_EQ(FillOf(Case.Fill), Hover) << Case.Name;
		// A point just inside the far corner of the 1200 x 700 window, away from both widgets.
		FSlateApplication::Get().ProcessMouseMoveEvent(WidgetTesting::Mouse(FVector2D(1190.0, 690.0)));
		EXPECT_EQ(FillOf(Case.Fill), Before) << Case.Name << ": back when the pointer leaves";
	}
}

TEST_F(FKeyboardTest, TheFieldsLimitRefusesAKeyAndDeleteOrClearOnNothingDoesNothing)
{
	Build(ENorvaSettingsCoreUIKeyboardMode::Search, 2);
	int32 Done = 0;
	Keyboard->OnDone.AddLambda([&Done] { ++Done; });
	KeyOf("q")->Activate();
	Later();
	KeyOf("w")->Activate();
	Later();
	EXPECT_EQ(Played(Sounds->Change), 2);
	// The field already holds its two characters. The refusal shows in three places: the text
	// stays "qw", the Error sound plays, and Edits does not grow.
	KeyOf("e")->Activate();
	EXPECT_EQ(Text(), "qw");
	EXPECT_EQ(Played(Sounds->Change), 2) << "refused: no Change sound";
	EXPECT_EQ(Played(Sounds->Error), 1) << "the field's Error sound";
	EXPECT_EQ(Edits, 2);
	Later();

	// Clear removes both characters but is one edit, and it plays the Back sound instead of
	// Change.
	Keyboard->FindFunctionKey(EKind::Clear)->Activate();
	EXPECT_EQ(Text(), "");
	EXPECT_EQ(Played(Sounds->Back), 1);
	EXPECT_EQ(Edits, 3);
	Later();
	Keyboard->FindFunctionKey(EKind::Delete)->Activate();
	EXPECT_EQ(Played(Sounds->Error), 2) << "nothing to delete";
	EXPECT_EQ(Edits, 3);
	Keyboard->FindFunctionKey(EKind::Done)->Activate();
	EXPECT_EQ(Done, 1);

	// The field is empty again and has room, so the q can be refused here only because the
	// keyboard has no target.
	Keyboard->SetTarget(nullptr);
	KeyOf("q")->Activate();
	EXPECT_EQ(Text(), "") << "no target, no typing";
}

TEST_F(FKeyboardTest, HeldDeleteRepeatsAfterFourTenthsThenEveryEightHundredthsUntilReleasedOrFocusLeaves)
{
	Build(ENorvaSettingsCoreUIKeyboardMode::Search);
	Field->SetText(FText::FromString("abcdefghijklmnopqrstuvwxyz"));
	// Button presses go to the focused widget, so a key must have focus before Press can reach the
	// keyboard. The first key is q, not the 1 in the digits row above.
	Keyboard->FocusFirstKey();
	ASSERT_EQ(Keyboard->FindFocusedKey(), KeyOf("q"));
	const auto Length = [this] { return Text().Len(); };

	Press(EKeys::Gamepad_FaceButton_Left);
	EXPECT_EQ(Length(), 25) << "once at once";
	// The second argument marks the press as a system repeat. If those counted, the speed of
	// deleting would depend on the system's settings as well as on the ticker.
	Press(EKeys::Gamepad_FaceButton_Left, true);
	EXPECT_EQ(Length(), 25) << "the system's repeats are not the keyboard's";
	Tick(0.3f);
	EXPECT_EQ(Length(), 25);
	Tick(0.1f);
	EXPECT_EQ(Length(), 24) << "at 0.4 s";
	Tick(0.05f);
	EXPECT_EQ(Length(), 24);
	// 0.05 s and 0.03 s add up to one interval, so time left over from a tick is carried into the
	// next.
	Tick(0.03f);
	EXPECT_EQ(Length(), 23) << "0.08 s later";
	// 0.4 s holds five intervals of 0.08 s, so five letters go in one tick, from 23 to 18.
	Tick(0.4f);
	EXPECT_EQ(Length(), 18) << "a long frame owes five";
	Lift(EKeys::Gamepad_FaceButton_Left);
	EXPECT_FALSE(Keyboard->IsDeleteRepeating());
	Tick(1.f);
	EXPECT_EQ(Length(), 18);

	Press(EKeys::Gamepad_FaceButton_Left);
	EXPECT_EQ(Length(), 17);
	// The button is still held, so it is the loss of focus, not a release, that must end the
	// repeat.
	FSlateApplication::Get().ClearUserFocus(0);
	Tick(1.f);
	EXPECT_EQ(Length(), 17) << "no key has focus: the repeat ends";
	EXPECT_FALSE(Keyboard->IsDeleteRepeating());

	Keyboard->FocusFirstKey();
	Press(EKeys::Gamepad_FaceButton_Left);
	// 16 letters are left after the press, while 60 s owes more than 700 deletions. The repeat has
	// to stop on the empty field, or each surplus deletion could sound the Error.
	Tick(60.f);
	EXPECT_EQ(Text(), "") << "a very long frame empties the field and stops there";
	EXPECT_LE(Played(Sounds->Error), 1);
}

TEST_F(FKeyboardTest, KeysShrinkToTheRoomAndFunctionKeysSpanTheirUnits)
{
	Build(ENorvaSettingsCoreUIKeyboardMode::Search);
	EXPECT_FLOAT_EQ(Keyboard->GetKeyWidth(), 64.f);
	EXPECT_FLOAT_EQ(Keyboard->GetKeyGap(), 8.f);
	// Ten keys of 44 and nine gaps of 4 take 476 units, so a full row still fits into 500 at the
	// least width.
	Keyboard->SetAvailableWidth(500.f);
	EXPECT_FLOAT_EQ(Keyboard->GetKeyWidth(), 44.f) << "43.2 raised to the least width";
	EXPECT_FLOAT_EQ(Keyboard->GetKeyGap(), 4.f);
	// A span includes the gaps between its units: 4 x 44 + 3 x 4 = 188 for Space and 2 x 44 + 4 =
	// 92 for Done. Without the gaps the function keys would not line up with the letters above.
	EXPECT_FLOAT_EQ(Keyboard->FindFunctionKey(EKind::Space)->KeyWidth, 4.f * 44.f + 3.f * 4.f);
	EXPECT_FLOAT_EQ(Keyboard->FindFunctionKey(EKind::Done)->KeyWidth, 2.f * 44.f + 4.f);
	Keyboard->SetCompact(true);
	EXPECT_FLOAT_EQ(KeyOf("a")->KeyHeight, 44.f);
}

TEST_F(FKeyboardTest, NeighboursAreTheNearestKeysOfTheCentredRowsAndNoneBeyondTheEdges)
{
	Build(ENorvaSettingsCoreUIKeyboardMode::Search);
	struct FMove
	{
		const char* From;
		EUINavigation Direction;
		const char* To;
	};
	// With keys of 64 and gaps of 8, one step is 72 units and a row with one key less starts 36
	// further in. Measured from the top row's left edge, w has its centre at 104 and a and s at 68
	// and 140, both 36 away. For l, at 644, the nearest below is m at 572, the last key of its
	// row. A null target means that the move finds no key.
	const FMove Moves[] = {
		{"q", EUINavigation::Down, "a"},
		{"w", EUINavigation::Down, "a"}, // a and s are as near: the earlier wins
		{"e", EUINavigation::Down, "s"},
		{"a", EUINavigation::Up, "q"},
		{"l", EUINavigation::Down, "m"},
		{"q", EUINavigation::Left, nullptr},
		{"p", EUINavigation::Right, nullptr},
		{"1", EUINavigation::Up, nullptr},
		{"s", EUINavigation::Right, "d"},
	};
	for (const FMove& Move : Moves)
	{
		UNorvaSettingsCoreUIKeyboardKey* Found = Keyboard->FindNeighbourKey(KeyOf(Move.From), Move.Direction);
		EXPECT_EQ(Found, Move.To ? KeyOf(Move.To) : nullptr) << Move.From << " " << int32(Move.Direction);
	}
	// The function row: Space spans four units from the left edge, under z, x and c.
	EXPECT_EQ(Keyboard->FindNeighbourKey(KeyOf("x"), EUINavigation::Down), Keyboard->FindFunctionKey(EKind::Space));
	EXPECT_EQ(Keyboard->FindNeighbourKey(Keyboard->FindFunctionKey(EKind::Done), EUINavigation::Down), nullptr);

	// Through Slate: the arrow keys move focus between keys and never out of the keyboard.
	Keyboard->FocusFirstKey();
	Press(EKeys::Down);
	EXPECT_EQ(Keyboard->FindFocusedKey(), KeyOf("a"));
	Press(EKeys::Left);
	EXPECT_EQ(Keyboard->FindFocusedKey(), KeyOf("a"));
	// The one sound belongs to Down. Left found no key and made no sound.
	EXPECT_EQ(Played(Sounds->Navigate), 1) << "navigation focus sounds; focus from code does not";
}

TEST_F(FKeyboardTest, DeletionsClearsAndKeysFocusedByThePlayerAreSpokenOnlyWhileNarrationIsOn)
{
	Build(ENorvaSettingsCoreUIKeyboardMode::Search);
	GenericAccessibleMessageHandler& Handler = *FSlateApplication::Get().GetAccessibleMessageHandler();
	// The handler is made active first, so that the silence below is due to narration being off
	// and not to the handler.
	Handler.SetActive(true);
	const auto Heard = [&Handler] { return FString::Join(Handler.GetAnnouncementsForTest(), TEXT("|")); };
	KeyOf("q")->Activate();
	Keyboard->FindFunctionKey(EKind::Delete)->Activate();
	EXPECT_EQ(Heard(), "") << "narration is off";

	// Set at the console layer and removed from the same layer at the end, so that later tests
	// start without this value.
	IConsoleManager::Get().FindConsoleVariable(TEXT("norva.ui.narration"), false)->Set(TEXT("1"), ECVF_SetByConsole);
	KeyOf("q")->Activate();
	Keyboard->FindFunctionKey(EKind::Space)->Activate();
	Later();
	// The text is "q " here, so the first Delete takes the space and the second the q, and each
	// line names what was removed.
	Keyboard->FindFunctionKey(EKind::Delete)->Activate();
	Later();
	Keyboard->FindFunctionKey(EKind::Delete)->Activate();
	Later();
	KeyOf("w")->Activate();
	Keyboard->FindFunctionKey(EKind::Clear)->Activate();
	Keyboard->FocusFirstKey();
	Press(EKeys::Down);
	// SetFocus from code is silent, while the next line gives focus with the Navigation cause, as
	// a player's move does, and is spoken.
	Keyboard->FindFunctionKey(EKind::Done)->SetFocus();
	FSlateApplication::Get().SetUserFocus(0, Keyboard->FindFunctionKey(EKind::Delete)->GetCachedWidget(), EFocusCause::Navigation);
	// Typing q, the space and w adds nothing to the list. A letter key is read as its character
	// alone, a function key with its role.
	EXPECT_EQ(Heard(), "Space deleted.|q deleted.|Cleared.|a|Delete, button") << "focus from code is not spoken";
	IConsoleManager::Get().FindConsoleVariable(TEXT("norva.ui.narration"), false)->Unset(ECVF_SetByConsole);
}
