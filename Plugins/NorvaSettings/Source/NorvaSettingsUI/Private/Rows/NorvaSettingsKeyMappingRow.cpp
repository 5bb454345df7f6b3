/*
 * Shows the keys of one control in two columns, keyboard and mouse beside gamepad, or, with
 * bColumnTitles set, the two headings instead. SetControlRow stores the data that the rest of the
 * code reads: RefreshValue puts the keys into the glyphs, and RefreshValueVisuals decides which
 * parts of a column are visible. SelectedColumn is the other shared state; left and right steps
 * and clicks move it through PickColumn, while Activate, the facts and the narration read it. The
 * row never writes a key itself: Activate and the click handlers pass the column to
 * RequestKeyChange.
 */
#include "Rows/NorvaSettingsKeyMappingRow.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Button.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Input/NorvaSettingsModifierSettingReader.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIPointerButton.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsKeyMappingRow"

using ERole = ENorvaSettingsCoreUIColorRole;
using EIcon = ENorvaSettingsCoreUIIcon;
using EColumn = ENorvaSettingsKeyColumn;

using NorvaSettingsUI::MakeFact;

void UNorvaSettingsKeyMappingRow::SetControlRow(const FNorvaSettingsControlRow& InControlRow)
{
	ControlRow = InControlRow;
	// The selected column survives new data as long as that column is available. Otherwise the
	// keyboard column is tried first, and the gamepad column is taken even when it is unavailable
	// too; GetSelectedSlot then returns null.
	if (!ControlRow.GetSlot(SelectedColumn).bAvailable)
	{
		SelectedColumn = ControlRow.KeyboardMouse.bAvailable ? EColumn::KeyboardMouse : EColumn::Gamepad;
	}
	Refresh();
}

// The pointer leads into ControlRow, so it must not be kept across SetControlRow. Null means a
// title row or an unavailable column, and callers treat both as nothing to act on.
const FNorvaSettingsKeySlot* UNorvaSettingsKeyMappingRow::GetSelectedSlot() const
{
	const FNorvaSettingsKeySlot& Slot = ControlRow.GetSlot(SelectedColumn);
	return !bColumnTitles && Slot.bAvailable ? &Slot : nullptr;
}

FText UNorvaSettingsKeyMappingRow::GetRowName() const { return bColumnTitles ? FText::GetEmpty() : ControlRow.DisplayName; }

FText UNorvaSettingsKeyMappingRow::GetRowHint() const
{
	return LOCTEXT("Hint", "Pick the keyboard and mouse key or the gamepad button with left and right, select it, then press the new key.");
}

FText UNorvaSettingsKeyMappingRow::GetActionLabel() const
{
	const FNorvaSettingsKeySlot* Slot = GetSelectedSlot();
	return Slot && !Slot->bReadOnly ? LOCTEXT("ChangeKey", "Change Key") : FText::GetEmpty();
}

ESlateVisibility UNorvaSettingsKeyMappingRow::GetRowVisibility() const
{
	// A title row lets the pointer through itself but leaves its children to their own setting, so
	// RefreshValueVisuals has to make the buttons hit test invisible as well.
	return bColumnTitles ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Visible;
}

float UNorvaSettingsKeyMappingRow::GetRowHeight(const FNorvaSettingsCoreUIThemeView& View) const
{
	return bColumnTitles ? View.GetSizes().Space6 * View.DensityScale : Super::GetRowHeight(View);
}

// ---------------------------------------------------------------------------
// Widget tree

UWidget* UNorvaSettingsKeyMappingRow::BuildValueWidget()
{
	UHorizontalBox* Box = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
	// Builds one column and hands its parts back through the reference parameters, so both columns
	// share one layout. Widget names join the prefix and the suffix: "Gamepad" and "Glyph" give
	// "GamepadGlyph".
	const auto MakeColumn = [&](const TCHAR* Prefix, const FMargin& Padding, UButton*& OutButton, UNorvaSettingsCoreUIGlyph*& OutGlyph,
								UWidget*& OutChanged, UWidget*& OutWarning, UTextBlock*& OutTitle) {
		const auto Named = [Prefix](const TCHAR* Suffix) { return FName(*(FString(Prefix) + Suffix)); };
		OutButton = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPointerButton>(UNorvaSettingsCoreUIPointerButton::StaticClass(), Named(TEXT("Button")));
		NorvaSettingsCoreUI::AddToHorizontalBox(Box, OutButton, Padding, ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill);
		UOverlay* Outer = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass());
		if (UPaddedPanelSlot* ButtonSlot = Cast<UPaddedPanelSlot>(OutButton->SetContent(Outer)))
		{
			ButtonSlot->SetHorizontalAlignment(HAlign_Fill);
			ButtonSlot->SetVerticalAlignment(VAlign_Fill);
		}
		// The outer overlay fills the button and centres the title. The inner one is centred and
		// shrinks to its content, so marks aligned to its corners sit at the glyph's corners and
		// not at the far edges of the button.
		UOverlay* Inner = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass());
		UOverlaySlot* InnerSlot = Outer->AddChildToOverlay(Inner);
		InnerSlot->SetHorizontalAlignment(HAlign_Center);
		InnerSlot->SetVerticalAlignment(VAlign_Center);

		OutGlyph = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIGlyph>(UNorvaSettingsCoreUIGlyph::StaticClass(), Named(TEXT("Glyph")));
		OutGlyph->SetOutlined(true);
		UOverlaySlot* GlyphSlot = Inner->AddChildToOverlay(OutGlyph);
		GlyphSlot->SetHorizontalAlignment(HAlign_Center);
		GlyphSlot->SetVerticalAlignment(VAlign_Center);

		// Marks are added after the glyph, and an overlay draws later children on top, so they
		// stay visible where they overlap it.
		const auto MakeMark = [&](const TCHAR* Suffix, EIcon Icon, ERole Role, float Size, EHorizontalAlignment Corner) {
			UNorvaSettingsCoreUIIcon* Mark = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), Named(Suffix));
			Mark->SetIcon(Icon);
			Mark->SetColorRole(Role);
			Mark->SetSize(Size);
			UOverlaySlot* MarkSlot = Inner->AddChildToOverlay(Mark);
			MarkSlot->SetHorizontalAlignment(Corner);
			MarkSlot->SetVerticalAlignment(VAlign_Top);
			return Mark;
		};
		OutChanged = MakeMark(TEXT("Changed"), EIcon::Dot, ERole::Pending, 8.f, HAlign_Right);
		OutWarning = MakeMark(TEXT("Warning"), EIcon::Warning, ERole::Warning, 16.f, HAlign_Left);

		UNorvaSettingsCoreUIText* Title = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), Named(TEXT("Title")));
		Title->SetJustification(ETextJustify::Center);
		// Titles start collapsed, and RefreshValueVisuals shows them only when bColumnTitles is
		// set.
		Title->SetVisibility(ESlateVisibility::Collapsed);
		UOverlaySlot* TitleSlot = Outer->AddChildToOverlay(Title);
		TitleSlot->SetHorizontalAlignment(HAlign_Center);
		TitleSlot->SetVerticalAlignment(VAlign_Center);
		OutTitle = Title;
	};
	MakeColumn(TEXT("Keyboard"), FMargin(0.f, 0.f, 6.f, 0.f), KeyboardButton, KeyboardGlyph, KeyboardChanged, KeyboardWarning, KeyboardTitle);
	MakeColumn(TEXT("Gamepad"), FMargin(6.f, 0.f, 0.f, 0.f), GamepadButton, GamepadGlyph, GamepadChanged, GamepadWarning, GamepadTitle);
	BindColumns();
	return Box;
}

void UNorvaSettingsKeyMappingRow::NativeConstruct()
{
	Super::NativeConstruct();
	// Binding here as well covers buttons that BuildValueWidget did not make. AddUniqueDynamic
	// ignores a handler that is already bound, so running BindColumns twice does not make one
	// click fire twice.
	BindColumns();
}

void UNorvaSettingsKeyMappingRow::BindColumns()
{
	if (KeyboardButton)
	{
		KeyboardButton->OnClicked.AddUniqueDynamic(this, &UNorvaSettingsKeyMappingRow::HandleKeyboardClicked);
	}
	if (GamepadButton)
	{
		GamepadButton->OnClicked.AddUniqueDynamic(this, &UNorvaSettingsKeyMappingRow::HandleGamepadClicked);
	}
}

void UNorvaSettingsKeyMappingRow::RefreshValue()
{
	const ENorvaSettingsCoreGamepadFamily Family = GetPlayerGamepadFamily();
	if (KeyboardGlyph)
	{
		// Keys are set without looking at bAvailable or bColumnTitles, because RefreshValueVisuals
		// hides the glyphs that should not be seen.
		KeyboardGlyph->SetKeyForGamepad(ControlRow.KeyboardMouse.CurrentKey, Family);
	}
	if (GamepadGlyph)
	{
		GamepadGlyph->SetKeyForGamepad(ControlRow.Gamepad.CurrentKey, Family);
	}
	if (KeyboardTitle)
	{
		KeyboardTitle->SetText(LOCTEXT("KeyboardTitle", "Keyboard & Mouse"));
	}
	if (GamepadTitle)
	{
		GamepadTitle->SetText(LOCTEXT("GamepadTitle", "Gamepad"));
	}
}

void UNorvaSettingsKeyMappingRow::RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const bool bInteractive = IsInteractive();
	struct FColumnWidgets
	{
		EColumn Column;
		UButton* Button;
		UNorvaSettingsCoreUIGlyph* Glyph;
		UWidget* Changed;
		UWidget* Warning;
		UTextBlock* Title;
	};
	for (const FColumnWidgets& Widgets : {FColumnWidgets{EColumn::KeyboardMouse, KeyboardButton, KeyboardGlyph, KeyboardChanged, KeyboardWarning, KeyboardTitle},
			 FColumnWidgets{EColumn::Gamepad, GamepadButton, GamepadGlyph, GamepadChanged, GamepadWarning, GamepadTitle}})
	{
		const FNorvaSettingsKeySlot& Slot = ControlRow.GetSlot(Widgets.Column);
		// Decides for the whole column: a title row or an unavailable slot hides the glyph and
		// both marks.
		const bool bShown = !bColumnTitles && Slot.bAvailable;
		if (Widgets.Button)
		{
			// The button of an unavailable column stays Visible and only loses its hover fill. A
			// click there still reaches HandleColumnClicked, which focuses the row and requests no
			// key.
			Widgets.Button->SetVisibility(bColumnTitles ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Visible);
			if (UNorvaSettingsCoreUIPointerButton* Pointer = Cast<UNorvaSettingsCoreUIPointerButton>(Widgets.Button))
			{
				Pointer->SetHoverFill(bShown);
			}
		}
		if (Widgets.Glyph)
		{
			Widgets.Glyph->SetVisibility(bShown ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
			Widgets.Glyph->SetDimmed(Slot.bReadOnly || !bInteractive);
			// Picked marks the key that Activate would change, so a read-only slot is never
			// picked, even with the row focused and its column selected.
			Widgets.Glyph->SetPicked(bShown && bHasFocus && SelectedColumn == Widgets.Column && !Slot.bReadOnly && bInteractive);
		}
		if (Widgets.Changed)
		{
			Widgets.Changed->SetVisibility(bShown && Slot.bCustomized ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
			// Pushes the dot outwards past the glyph's corner, up and to the right. A render
			// translation leaves the layout alone, so the glyph does not move; at a density scale
			// of 1.5 the offset is 6 and -6.
			Widgets.Changed->SetRenderTranslation(FVector2D(4.0, -4.0) * D);
		}
		if (Widgets.Warning)
		{
			// One warning icon stands for two problems, a key shared with other controls and a key
			// missing from the keyboard. CollectColumnFacts tells them apart in words.
			const bool bWarn = bShown && (!Slot.SharedWith.IsEmpty() || Slot.bNotOnKeyboard);
			Widgets.Warning->SetVisibility(bWarn ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
			Widgets.Warning->SetRenderTranslation(FVector2D(-8.0, -8.0) * D);
		}
		if (Widgets.Title)
		{
			NorvaSettingsCoreUI::StyleText(Widgets.Title, View, ENorvaSettingsCoreUITextRole::Caption, ERole::TextMuted);
			Widgets.Title->SetVisibility(bColumnTitles ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
		}
	}
}

// ---------------------------------------------------------------------------
// Input

bool UNorvaSettingsKeyMappingRow::PickColumn(EColumn Column)
{
	// Returns false, with no sound or notification, when the column is unavailable or already
	// selected.
	if (!ControlRow.GetSlot(Column).bAvailable || Column == SelectedColumn)
	{
		return false;
	}
	// The new column is stored before the refresh and the notification, so whatever runs from them
	// reads the new selection.
	SelectedColumn = Column;
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Navigate);
	RefreshTheme();
	NotifyValueChanged();
	return true;
}

bool UNorvaSettingsKeyMappingRow::Step(int32 Direction)
{
	// Columns do not wrap: a negative direction selects keyboard and mouse, anything else the
	// gamepad. The result is true even when PickColumn changed nothing, as with a step right on
	// the gamepad column.
	PickColumn(Direction < 0 ? EColumn::KeyboardMouse : EColumn::Gamepad);
	return true;
}

void UNorvaSettingsKeyMappingRow::Activate()
{
	const FNorvaSettingsKeySlot* Slot = GetSelectedSlot();
	// A title row, an unavailable column and a read-only key all end in the error sound.
	if (Slot && !Slot->bReadOnly)
	{
		RequestKeyChange(SelectedColumn);
		return;
	}
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
}

void UNorvaSettingsKeyMappingRow::HandleColumnClicked(EColumn Column)
{
	FocusForPlayer(nullptr, EFocusCause::Mouse);
	// The result is ignored on purpose: clicking the column that is already selected makes
	// PickColumn return false, yet it must still ask for a new key.
	PickColumn(Column);
	// Reads the clicked column's slot, not the selected one, because PickColumn leaves the
	// selection where it was when the clicked column is unavailable.
	const FNorvaSettingsKeySlot& Slot = ControlRow.GetSlot(Column);
	if (IsInteractive() && !bColumnTitles && Slot.bAvailable && !Slot.bReadOnly)
	{
		RequestKeyChange(Column);
	}
}

void UNorvaSettingsKeyMappingRow::HandleKeyboardClicked() { HandleColumnClicked(EColumn::KeyboardMouse); }
void UNorvaSettingsKeyMappingRow::HandleGamepadClicked() { HandleColumnClicked(EColumn::Gamepad); }

// ---------------------------------------------------------------------------
// Facts and narration

void UNorvaSettingsKeyMappingRow::CollectColumnFacts(bool bShortForm, TArray<FNorvaSettingsCoreUIFact>& OutFacts) const
{
	// Facts describe the selected column only, so a title row or an unavailable column adds none.
	const FNorvaSettingsKeySlot* Slot = GetSelectedSlot();
	if (!Slot)
	{
		return;
	}
	const ENorvaSettingsCoreGamepadFamily Family = GetPlayerGamepadFamily();
	const FText Key = NorvaSettingsCore::GetKeyDisplayName(Slot->CurrentKey, Family);
	if (Slot->bNotOnKeyboard)
	{
		OutFacts.Add(MakeFact(EIcon::Warning, ERole::Warning,
			FText::Format(LOCTEXT("NotOnKeyboard", "{0} is not on this keyboard. Change it to a key you have."), Key), ERole::Text, true));
	}
	// The short form serves AppendNarrationHints. It leaves out sharing, read-only and customized
	// because DescribeForNarration already reports those as states, and the listener would hear
	// them twice.
	if (!bShortForm)
	{
		if (!Slot->SharedWith.IsEmpty())
		{
			OutFacts.Add(MakeFact(EIcon::Warning, ERole::Warning,
				FText::Format(LOCTEXT("SharedKey", "{0} is also used by {1}."), Key, NorvaSettings::FormatNameList(Slot->SharedWith)), ERole::Text, true));
		}
		// Read-only wins over customized, the same order as in DescribeForNarration.
		if (Slot->bReadOnly)
		{
			OutFacts.Add(MakeFact(EIcon::Lock, ERole::TextMuted, LOCTEXT("ReadOnly", "This one cannot be changed."), ERole::TextMuted));
		}
		else if (Slot->bCustomized)
		{
			OutFacts.Add(MakeFact(EIcon::Dot, ERole::Pending, LOCTEXT("Customized", "Changed from the default."), ERole::Text));
		}
	}
	// A swap explains the key only while the player has not customized it, so a customized slot
	// never gets either of these two facts.
	if (!Slot->bCustomized && Slot->MovedBy == ENorvaSettingsKeyMove::SwapSticks)
	{
		OutFacts.Add(MakeFact(EIcon::None, ERole::TextMuted, LOCTEXT("MovedBySticks", "Swap Sticks moved this."), ERole::TextMuted));
	}
	else if (!Slot->bCustomized && Slot->MovedBy == ENorvaSettingsKeyMove::SwapShoulderButtons)
	{
		OutFacts.Add(MakeFact(EIcon::None, ERole::TextMuted, LOCTEXT("MovedByShoulders", "Swap Shoulder Buttons moved this."), ERole::TextMuted));
	}
	const UNorvaSettingsSubsystem* Settings = GetPlayerSettings();
	const FNorvaSettingsModifierSettingReader* Reader = Settings ? Settings->GetModifierSettingReader() : nullptr;
	const FNorvaSettingsPlayerView* View = GetPlayerView();
	// FindUser runs only when the reader, the view and the control's action all exist. The setting
	// it leads to is mentioned only if it is found and visible to this player.
	if (const FNorvaSettingsHoldModeUser* User = Reader && View && ControlRow.Action ? Reader->FindUser(ControlRow.Action) : nullptr)
	{
		const UNorvaSetting* Mode = View->FindSetting(User->SettingTag);
		if (Mode && View->IsSettingVisible(Mode))
		{
			OutFacts.Add(MakeFact(EIcon::None, ERole::TextMuted,
				FText::Format(LOCTEXT("ModeFact", "{0}: {1}."), View->GetDisplayName(Mode), View->GetDisplayValue(Mode)), ERole::TextMuted));
		}
	}
	if (Slot->DefaultKey.IsValid())
	{
		OutFacts.Add(MakeFact(EIcon::None, ERole::TextMuted,
			FText::Format(LOCTEXT("Default", "Default: {0}."), NorvaSettingsCore::GetKeyDisplayName(Slot->DefaultKey, Family)), ERole::TextMuted, true));
	}
}

void UNorvaSettingsKeyMappingRow::CollectFacts(TArray<FNorvaSettingsCoreUIFact>& OutFacts) const { CollectColumnFacts(false, OutFacts); }

FText UNorvaSettingsKeyMappingRow::GetValueText() const
{
	if (bColumnTitles)
	{
		return FText::GetEmpty();
	}
	const FText Column = SelectedColumn == EColumn::Gamepad ? LOCTEXT("SpokenGamepad", "Gamepad") : LOCTEXT("SpokenKeyboard", "Keyboard and mouse");
	// Reads the slot directly because GetSelectedSlot gives null for an unavailable column, while
	// the text still has to name that column. An unavailable gamepad column yields "Gamepad, no
	// key".
	const FNorvaSettingsKeySlot& Slot = ControlRow.GetSlot(SelectedColumn);
	const FText Key = Slot.bAvailable && Slot.CurrentKey.IsValid() ? NorvaSettingsCoreUI::GetSpokenKeyText(Slot.CurrentKey, GetPlayerGamepadFamily())
																   : LOCTEXT("NoKey", "no key");
	return FText::Format(LOCTEXT("ColumnAndKey", "{0}, {1}"), Column, Key);
}

void UNorvaSettingsKeyMappingRow::AppendNarrationHints(TArray<FText>& Hints) const
{
	Super::AppendNarrationHints(Hints);
	TArray<FNorvaSettingsCoreUIFact> Facts;
	CollectColumnFacts(true, Facts);
	for (const FNorvaSettingsCoreUIFact& Fact : Facts)
	{
		Hints.Add(Fact.Text);
	}
}

void UNorvaSettingsKeyMappingRow::DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	Super::DescribeForNarration(OutItem);
	const FNorvaSettingsKeySlot* Slot = GetSelectedSlot();
	if (!Slot)
	{
		return;
	}
	// Only the selected column is described. Sharing is tested separately below, so a read-only or
	// customized key can carry that state too.
	if (Slot->bReadOnly)
	{
		OutItem.States.Add(NorvaSettingsCoreUINarrationPhrases::UnavailableState(FText::GetEmpty()));
	}
	else if (Slot->bCustomized)
	{
		OutItem.States.Add(NorvaSettingsCoreUINarrationPhrases::Changed());
	}
	if (!Slot->SharedWith.IsEmpty())
	{
		OutItem.States.Add(NorvaSettingsCoreUINarrationPhrases::SharedKeyState(NorvaSettings::FormatNameList(Slot->SharedWith)));
	}
}

#undef LOCTEXT_NAMESPACE
