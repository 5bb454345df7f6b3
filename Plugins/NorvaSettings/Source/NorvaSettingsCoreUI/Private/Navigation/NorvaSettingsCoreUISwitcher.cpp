/*
 * Builds and updates a switcher that shows one category at a time: its name between two arrow
 * buttons, its position as dots or text, and step-key glyphs at the outer ends. Arrow clicks hand
 * a neighbouring index to ChooseCategory. RefreshSelection rewrites what depends on Categories and
 * Selected and ends by refreshing the glyphs, while ApplyTheme handles sizes, fonts and spacing.
 * The style affects both halves, so a style change has to run both.
 */
#include "Navigation/NorvaSettingsCoreUISwitcher.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Components/Spacer.h"
#include "Components/TextBlock.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Widgets/NorvaSettingsCoreUIDots.h"
#include "Widgets/NorvaSettingsCoreUIPointerButton.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

using ERole = ENorvaSettingsCoreUIColorRole;
using EStyle = ENorvaSettingsCoreUISwitcherStyle;

namespace NorvaSettingsCoreUI
{
// Asks the nav which of the keys to show and passes it on even when it is invalid, so the glyph
// does not keep an old key. The result tells the caller whether there is a key to show and does
// not depend on the glyph, which may be null. The tab strip uses this too.
bool SetStepGlyph(const UNorvaSettingsCoreUICategoryNav& Nav, UNorvaSettingsCoreUIGlyph* Glyph, const TArray<FKey>& Keys)
{
	const FKey Key = Nav.GetStepKey(Keys);
	if (Glyph)
	{
		Glyph->SetKey(Key, ToGlyphFamily(Nav.GetGamepadFamily()));
	}
	return Key.IsValid();
}
} // namespace NorvaSettingsCoreUI

void UNorvaSettingsCoreUISwitcher::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	// The row runs glyph, spacer, centre column, spacer, glyph. Both spacers fill, so they split
	// the spare width evenly and push the glyphs to the ends.
	HeightBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("HeightBox"));
	WidgetTree->RootWidget = HeightBox;
	UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("Row"));
	HeightBox->SetContent(Row);
	PreviousGlyph = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIGlyph>(UNorvaSettingsCoreUIGlyph::StaticClass(), FName("PreviousGlyph"));
	AddToHorizontalBox(Row, PreviousGlyph, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	LeadingSpace = WidgetTree->ConstructWidget<USpacer>(USpacer::StaticClass(), FName("LeadingSpace"));
	AddToHorizontalBox(Row, LeadingSpace, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill);
	UVerticalBox* Center = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Center"));
	AddToHorizontalBox(Row, Center, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Center);
	TrailingSpace = WidgetTree->ConstructWidget<USpacer>(USpacer::StaticClass(), FName("TrailingSpace"));
	AddToHorizontalBox(Row, TrailingSpace, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill);
	NextGlyph = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIGlyph>(UNorvaSettingsCoreUIGlyph::StaticClass(), FName("NextGlyph"));
	AddToHorizontalBox(Row, NextGlyph, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);

	// The centre column stacks the name line, the dots and the position text. RefreshSelection
	// shows at most one of the last two.
	UHorizontalBox* NameLine = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("NameLine"));
	AddToVerticalBox(Center, NameLine, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Fill);
	PositionDots = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIDots>(UNorvaSettingsCoreUIDots::StaticClass(), FName("PositionDots"));
	PositionDots->SetActiveRole(ERole::Accent);
	AddToVerticalBox(Center, PositionDots, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Center);
	PositionText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("PositionText"));
	PositionText->SetJustification(ETextJustify::Center);
	AddToVerticalBox(Center, PositionText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Center);

	// Each call appends its button to NameLine, so the order of the calls is the order on screen:
	// previous arrow, name, next arrow. The icon goes back through OutArrow because the members
	// for both are filled here.
	auto MakeArrowButton = [this, NameLine](FName ButtonName, FName ArrowName, ENorvaSettingsCoreUIIcon Icon, UNorvaSettingsCoreUIIcon*& OutArrow) {
		UNorvaSettingsCoreUIPointerButton* Button =
			WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPointerButton>(UNorvaSettingsCoreUIPointerButton::StaticClass(), ButtonName);
		OutArrow = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), ArrowName);
		OutArrow->SetIcon(Icon);
		OutArrow->SetColorRole(ERole::Control);
		Button->AddChild(OutArrow);
		AddToHorizontalBox(NameLine, Button, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Center);
		return Button;
	};
	PreviousButton = MakeArrowButton(FName("PreviousButton"), FName("PreviousArrow"), ENorvaSettingsCoreUIIcon::ChevronLeft, PreviousArrow);
	NameText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("NameText"));
	NameText->SetJustification(ETextJustify::Center);
	NameText->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	NameText->SetClipping(EWidgetClipping::OnDemand);
	AddToHorizontalBox(NameLine, NameText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Center);
	NextButton = MakeArrowButton(FName("NextButton"), FName("NextArrow"), ENorvaSettingsCoreUIIcon::ChevronRight, NextArrow);
}

void UNorvaSettingsCoreUISwitcher::NativeConstruct()
{
	Super::NativeConstruct();
	if (PreviousButton)
	{
		// NativeConstruct can run again when the widget is put back on screen. Adding uniquely
		// keeps one click from stepping twice.
		PreviousButton->OnClicked.AddUniqueDynamic(this, &UNorvaSettingsCoreUISwitcher::HandlePreviousClicked);
	}
	if (NextButton)
	{
		NextButton->OnClicked.AddUniqueDynamic(this, &UNorvaSettingsCoreUISwitcher::HandleNextClicked);
	}
}

void UNorvaSettingsCoreUISwitcher::HandleNextClicked()
{
	// On the last category this passes an index equal to the count, and the previous handler
	// passes -1 on the first. Dealing with the range is left to ChooseCategory.
	ChooseCategory(Selected + 1);
}

void UNorvaSettingsCoreUISwitcher::HandlePreviousClicked()
{
	ChooseCategory(Selected - 1);
}

// Needs both refreshes: ApplyTheme picks the height, text roles and spacer rule from the style,
// and RefreshSelection picks which parts are visible.
void UNorvaSettingsCoreUISwitcher::SetSwitcherStyle(ENorvaSettingsCoreUISwitcherStyle InStyle)
{
	if (NorvaSettingsCoreUI::SetIfChanged(SwitcherStyle, InStyle))
	{
		RefreshTheme();
		RefreshSelection();
	}
}

// Compact changes nothing but the height chosen in ApplyTheme, so the selection does not need
// refreshing.
void UNorvaSettingsCoreUISwitcher::SetCompact(bool bInCompact)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bCompact, bInCompact))
	{
		RefreshTheme();
	}
}

// Dots are used for 2 to 12 categories in the Full style. With 13 the Full style falls back to
// text such as "1 / 13".
bool UNorvaSettingsCoreUISwitcher::UsesDots() const
{
	return SwitcherStyle == EStyle::Full && Categories.Num() >= 2 && Categories.Num() <= 12;
}

void UNorvaSettingsCoreUISwitcher::RefreshSelection()
{
	const int32 Count = Categories.Num();
	const bool bDots = UsesDots();
	const bool bFull = SwitcherStyle == EStyle::Full;
	if (NameText)
	{
		// An index outside the list clears the name instead of leaving the old one.
		NameText->SetText(Categories.IsValidIndex(Selected) ? Categories[Selected].Name : FText::GetEmpty());
		NameText->SetVisibility(bFull ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	}
	if (PositionText)
	{
		// Selected counts from zero and the text from one, so index 2 of 5 reads "3 / 5".
		PositionText->SetText(FText::Format(NSLOCTEXT("NorvaSettingsCoreUISwitcher", "Position", "{0} / {1}"), FText::AsNumber(Selected + 1),
			FText::AsNumber(Count)));
		// UsesDots is true in the Full style alone, so the text appears in the other styles, or in
		// Full when there are too many categories for dots. A single category shows no position.
		PositionText->SetVisibility(Count > 1 && (!bFull || !bDots) ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	}
	if (PositionDots)
	{
		PositionDots->SetDots(Count, Selected);
		PositionDots->SetVisibility(bDots ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	}
	// The arrows are Visible because they must take clicks. The texts, dots and glyphs are
	// HitTestInvisible, so the pointer passes through them.
	const ESlateVisibility Arrows = bFull && Count > 1 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed;
	if (PreviousButton)
	{
		PreviousButton->SetVisibility(Arrows);
	}
	if (NextButton)
	{
		NextButton->SetVisibility(Arrows);
	}
	RefreshStepGlyphs();
}

// A glyph shows when there are at least two categories, touch is not in use and a key was found.
// The key is set before the visibility, even for a glyph that ends up collapsed.
void UNorvaSettingsCoreUISwitcher::RefreshStepGlyphs()
{
	const bool bShown = Categories.Num() >= 2 && !IsUsingTouch();
	const TPair<UNorvaSettingsCoreUIGlyph*, const TArray<FKey>*> Glyphs[] = {{PreviousGlyph, &PreviousKeys}, {NextGlyph, &NextKeys}};
	for (const auto& Entry : Glyphs)
	{
		const bool bValid = NorvaSettingsCoreUI::SetStepGlyph(*this, Entry.Key, *Entry.Value);
		if (Entry.Key)
		{
			Entry.Key->SetVisibility(bValid && bShown ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
		}
	}
}

void UNorvaSettingsCoreUISwitcher::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	using namespace NorvaSettingsCoreUI;
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	const bool bFull = SwitcherStyle == EStyle::Full;
	if (HeightBox)
	{
		if (bFull)
		{
			// At a density of 1.5 this gives 84 for compact and 108 otherwise. The other styles
			// drop the override, so their content sets the height.
			HeightBox->SetHeightOverride((bCompact ? 56.f : 72.f) * D);
		}
		else
		{
			HeightBox->ClearHeightOverride();
		}
	}
	StyleText(NameText, View, ENorvaSettingsCoreUITextRole::Title, ERole::Text, 1.f);
	// In the Full style the position is a small caption under the name. Elsewhere it is the main
	// text, since the name is collapsed, so it gets the larger part.
	if (bFull)
	{
		StyleText(PositionText, View, ENorvaSettingsCoreUITextRole::Caption, ERole::TextMuted, 1.f);
	}
	else
	{
		StyleText(PositionText, View, ENorvaSettingsCoreUITextRole::Tab, ERole::Text, 1.f);
	}
	// Pads the icon out to a 40-unit button: an icon of 24 gets 8 on each side. The lower limit
	// stops an icon above 40 from giving negative padding.
	const float ButtonPad = FMath::Max(0.f, (40.f - S.IconSize) / 2.f);
	for (UNorvaSettingsCoreUIPointerButton* Button : {PreviousButton, NextButton})
	{
		if (Button)
		{
			Button->SetContentPadding(FMargin(ButtonPad));
			Button->Restyle();
		}
	}
	if (bTreeBuilt)
	{
		// The spacers have no size of their own, so under the Automatic rule they shrink to
		// nothing and the glyphs move in beside the position text.
		const FSlateChildSize SpaceSize(bFull ? ESlateSizeRule::Fill : ESlateSizeRule::Automatic);
		for (USpacer* Space : {LeadingSpace, TrailingSpace})
		{
			if (UHorizontalBoxSlot* Slot = Space ? Cast<UHorizontalBoxSlot>(Space->Slot) : nullptr)
			{
				Slot->SetSize(SpaceSize);
			}
		}
		const float E = D * S.Space3;
		SetSlotPadding(NameText, FMargin(E, 0.f, E, 0.f));
		SetSlotPadding(PositionDots, FMargin(0.f, D * S.Space1, 0.f, 0.f));
		// Outside the Full style no spacer keeps the glyphs away from the text, so each gets a gap
		// on its inner side.
		SetSlotPadding(PreviousGlyph, bFull ? FMargin(0.f) : FMargin(0.f, 0.f, E, 0.f));
		SetSlotPadding(NextGlyph, bFull ? FMargin(0.f) : FMargin(E, 0.f, 0.f, 0.f));
	}
}
