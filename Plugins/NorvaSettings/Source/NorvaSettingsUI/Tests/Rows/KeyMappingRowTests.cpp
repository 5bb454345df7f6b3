// The key-mapping row: picking columns, key capture requests from Accept
// and column clicks, read-only and missing slots, the column facts and
// narration, and the title row.

#include "RowTestSupport.h"

#include "Components/Button.h"
#include "Components/TextBlock.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Rows/NorvaSettingsKeyMappingRow.h"

namespace
{
using EColumn = ENorvaSettingsKeyColumn;

// Makes a slot that has a key. A default-constructed FNorvaSettingsKeySlot is used further down
// for a column without one.
FNorvaSettingsKeySlot KeySlot(const FKey& Current, const FKey& Default)
{
	FNorvaSettingsKeySlot Slot;
	Slot.bAvailable = true;
	Slot.CurrentKey = Current;
	Slot.DefaultKey = Default;
	return Slot;
}

// A control with both columns filled and both keys at their defaults, so it has no warnings and no
// changes. Tests copy it and alter single fields, and a new fact then comes from that field.
FNorvaSettingsControlRow Jump()
{
	FNorvaSettingsControlRow Row;
	Row.MappingName = FName("Jump");
	Row.DisplayName = FText::FromString("Jump");
	Row.DisplayCategory = FText::FromString("Movement");
	Row.KeyboardMouse = KeySlot(EKeys::SpaceBar, EKeys::SpaceBar);
	Row.Gamepad = KeySlot(EKeys::Gamepad_FaceButton_Bottom, EKeys::Gamepad_FaceButton_Bottom);
	return Row;
}

class FKeyMappingRowTest : public FRowTest
{
protected:
	UNorvaSettingsKeyMappingRow* MakeMappingRow(const FNorvaSettingsControlRow& Control)
	{
		// The tag is empty because this row takes its content from the control row set next, not
		// from a setting.
		UNorvaSettingsKeyMappingRow* Row = MakeRow<UNorvaSettingsKeyMappingRow>(FGameplayTag());
		Row->SetControlRow(Control);
		Row->OnKeyChangeRequested.AddLambda([this](UNorvaSettingsRow*, EColumn Column) { Requests.Add(Column); });
		return Row;
	}
	// Columns asked for, in order, by all rows made with MakeMappingRow. A test with two rows sees
	// both in one list.
	TArray<EColumn> Requests;
};
} // namespace

// Step returns true even at the edge, so Left and Right stay with the row and do not move the
// focus away.
TEST_F(FKeyMappingRowTest, LeftAndRightPickAColumnAndAcceptAsksForItsKey)
{
	UNorvaSettingsKeyMappingRow* Row = MakeMappingRow(Jump());
	// Taking the sounds also empties the record, so the next check sees only what the following
	// step plays.
	TakeSounds();
	EXPECT_TRUE(Row->Step(-1)) << "always handled";
	EXPECT_TRUE(TakeSounds().IsEmpty()) << "the keyboard column is already picked";
	EXPECT_TRUE(Row->Step(1));
	EXPECT_EQ(Row->SelectedColumn, EColumn::Gamepad);
	// Picking another column plays two sounds, while the step that changed nothing above played
	// none.
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Navigate", "Change"}));
	Row->Activate();
	EXPECT_EQ(Requests, TArray<EColumn>({EColumn::Gamepad}));
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Accept"}));
	// The value is spoken as column, comma and key name, so a player who listens knows which of
	// the two keys Accept would change.
	EXPECT_EQ(Row->GetValueText().ToString(), "Gamepad, " + NorvaSettingsCoreUI::GetSpokenKeyText(EKeys::Gamepad_FaceButton_Bottom, Settings->GetGamepadFamily()).ToString());

	// A new control row keeps the pick.
	Row->SetControlRow(Jump());
	EXPECT_EQ(Row->SelectedColumn, EColumn::Gamepad);
}

// One click does the work of a step and an Accept, so its sounds are those of both in a row:
// Navigate and Change for the pick, then Accept.
TEST_F(FKeyMappingRowTest, ClickingTheOtherColumnPicksItAndOpensKeyCapture)
{
	UNorvaSettingsKeyMappingRow* Row = MakeMappingRow(Jump());
	ShowColumn({Row});
	TakeSounds();
	Row->GamepadButton->OnClicked.Broadcast();
	EXPECT_EQ(Row->SelectedColumn, EColumn::Gamepad);
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Navigate", "Change", "Accept"}));
	EXPECT_EQ(Requests, TArray<EColumn>({EColumn::Gamepad}));
	// The focus goes to the row and not to the clicked button, so that keys and gamepad keep
	// working on the row afterwards.
	EXPECT_EQ(FSlateApplication::Get().GetUserFocusedWidget(0), Row->GetCachedWidget());
	EXPECT_TRUE(Row->GamepadGlyph->IsPicked());
	EXPECT_FALSE(Row->KeyboardGlyph->IsPicked());
}

TEST_F(FKeyMappingRowTest, MissingAndReadOnlySlotsRefuseKeyCapture)
{
	// Only a gamepad button: the row starts on it and Left cannot leave it.
	FNorvaSettingsControlRow PadOnly = Jump();
	// An empty slot is not available: its glyph collapses and its column can be neither picked nor
	// asked for.
	PadOnly.KeyboardMouse = FNorvaSettingsKeySlot();
	UNorvaSettingsKeyMappingRow* Row = MakeMappingRow(PadOnly);
	EXPECT_EQ(Row->SelectedColumn, EColumn::Gamepad);
	EXPECT_TRUE(Row->Step(-1));
	EXPECT_EQ(Row->SelectedColumn, EColumn::Gamepad);
	EXPECT_EQ(Row->KeyboardGlyph->GetVisibility(), ESlateVisibility::Collapsed);
	Row->KeyboardButton->OnClicked.Broadcast();
	EXPECT_TRUE(Requests.IsEmpty()) << "a click on a column without a key only focuses the row";

	// A read-only key: dimmed, never picked, Accept plays Error, and the fact says why.
	FNorvaSettingsControlRow Fixed = Jump();
	// The key is still there but fixed. Unlike the missing slot above it stays visible, and Accept
	// answers with a sound instead of doing nothing.
	Fixed.KeyboardMouse.bReadOnly = true;
	UNorvaSettingsKeyMappingRow* Locked = MakeMappingRow(Fixed);
	TakeSounds();
	Locked->Activate();
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Error"}));
	EXPECT_TRUE(Requests.IsEmpty());
	EXPECT_TRUE(Locked->GetActionLabel().IsEmpty());
	EXPECT_TRUE(Locked->KeyboardGlyph->IsDimmed());
	EXPECT_TRUE(FactTexts(Locked).Contains("This one cannot be changed."));
	FNorvaSettingsCoreUINarrationItem Item;
	Locked->DescribeForNarration(Item);
	// One state only: the read-only key is narrated as unavailable, with no reason given in the
	// state itself.
	ASSERT_EQ(Item.States.Num(), 1);
	EXPECT_EQ(Item.States[0].ToString(), NorvaSettingsCoreUINarrationPhrases::UnavailableState(FText::GetEmpty()).ToString());
}

TEST_F(FKeyMappingRowTest, FactsWarnAboutSharedKeysAndNameWhatMovedThem)
{
	const FString Space = NorvaSettingsCore::GetKeyDisplayName(EKeys::SpaceBar, Settings->GetGamepadFamily()).ToString();
	FNorvaSettingsControlRow Shared = Jump();
	Shared.KeyboardMouse.SharedWith = {FText::FromString("Crouch"), FText::FromString("Interact")};
	UNorvaSettingsKeyMappingRow* Row = MakeMappingRow(Shared);
	const FString Names = NorvaSettings::FormatNameList(Shared.KeyboardMouse.SharedWith).ToString();
	// The order counts, as the whole list is compared: the warning comes first and the default key
	// last.
	EXPECT_EQ(FactTexts(Row), TArray<FString>({Space + " is also used by " + Names + ".", "Default: " + Space + "."}));
	// The warning mark belongs to a column, so the gamepad column, which shares nothing, shows
	// none.
	EXPECT_EQ(Row->KeyboardWarning->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Row->GamepadWarning->GetVisibility(), ESlateVisibility::Collapsed);
	FNorvaSettingsCoreUINarrationItem Item;
	Row->DescribeForNarration(Item);
	ASSERT_EQ(Item.States.Num(), 1);
	EXPECT_EQ(Item.States[0].ToString(), NorvaSettingsCoreUINarrationPhrases::SharedKeyState(FText::FromString(Names)).ToString());

	// A key the player chose that Swap Sticks also moved says only that it changed.
	FNorvaSettingsControlRow Moved = Jump();
	// Three flags at once show which wins: the player's own change hides the Swap Sticks line,
	// while the missing-key warning still comes first.
	Moved.KeyboardMouse.bCustomized = true;
	Moved.KeyboardMouse.MovedBy = ENorvaSettingsKeyMove::SwapSticks;
	Moved.KeyboardMouse.bNotOnKeyboard = true;
	UNorvaSettingsKeyMappingRow* Custom = MakeMappingRow(Moved);
	EXPECT_EQ(FactTexts(Custom), TArray<FString>({Space + " is not on this keyboard. Change it to a key you have.", "Changed from the default.",
									 "Default: " + Space + "."}));
	EXPECT_EQ(Custom->KeyboardChanged->GetVisibility(), ESlateVisibility::HitTestInvisible);
	// With only this flag cleared, the same slot names Swap Sticks as the cause.
	Moved.KeyboardMouse.bCustomized = false;
	Custom->SetControlRow(Moved);
	EXPECT_TRUE(FactTexts(Custom).Contains("Swap Sticks moved this."));
	// The hints carry the short form: no sharing, read-only or changed lines.
	TArray<FText> Hints;
	Custom->AppendNarrationHints(Hints);
	// The row's own hint comes first and the lines about the slot follow, which puts the Swap
	// Sticks line at index 2.
	ASSERT_EQ(Hints.Num(), 4);
	EXPECT_EQ(Hints[0].ToString(), Custom->GetRowHint().ToString());
	EXPECT_EQ(Hints[2].ToString(), "Swap Sticks moved this.");
}

TEST_F(FKeyMappingRowTest, TheTitleRowShowsTheColumnTitlesOnly)
{
	// Built by hand because bColumnTitles has to be set before InitRow fills the row.
	UNorvaSettingsKeyMappingRow* Title = CreateWidget<UNorvaSettingsKeyMappingRow>(GameInstance(), UNorvaSettingsKeyMappingRow::StaticClass());
	// Held keeps a strong reference, so the widget is not garbage collected during the test.
	Held.Add(TStrongObjectPtr<UObject>(Title));
	Title->bColumnTitles = true;
	Title->SetIsFocusable(false);
	Title->Refresh();
	FNorvaSettingsRowContext Context;
	Context.PlayerSettings = Settings;
	Title->InitRow(Context);
	EXPECT_TRUE(Title->GetRowName().IsEmpty());
	EXPECT_TRUE(Title->GetValueText().IsEmpty());
	EXPECT_TRUE(FactTexts(Title).IsEmpty());
	// The row itself takes no pointer input, so a title cannot be hovered or clicked like a
	// control.
	EXPECT_EQ(Title->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	EXPECT_EQ(Title->KeyboardTitle->GetText().ToString(), "Keyboard & Mouse");
	EXPECT_EQ(Title->GamepadTitle->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Title->KeyboardGlyph->GetVisibility(), ESlateVisibility::Collapsed);
	const FNorvaSettingsCoreUIThemeView ThemeView = Title->GetThemeView();
	// The height follows the theme's spacing and density, not the height of a normal row.
	EXPECT_NEAR(Title->GetRowHeight(ThemeView), ThemeView.GetSizes().Space6 * ThemeView.DensityScale, 1e-4);
	Title->Activate();
	EXPECT_TRUE(Requests.IsEmpty());
}
