/*
 * Builds a modal-style panel over a backdrop and sizes it to the area the screen gets.
 * BuildDefaultWidgetTree creates the backdrop, the panel, the title and the message, then lets a
 * subclass add its own body through BuildPanelBody. ApplyTheme sets colours and fonts and ends in
 * OnAreaChanged, which does all sizing and placement and depends on the theme's density.
 * Subclasses steer the result through the width, wide-panel and scroll hooks.
 */
#include "Profiles/NorvaSettingsPanelScreen.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/Overlay.h"
#include "Components/OverlaySlot.h"
#include "Components/ScrollBox.h"
#include "Components/ScrollBoxSlot.h"
#include "Components/SizeBox.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Theme/NorvaSettingsCoreUIThemeLibrary.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

namespace
{
/** The outer margin the panel keeps in a normal area. */
float AreaMargin(const FVector2D& Area) { return Area.Y >= 800.0 || Area.X >= 1100.0 ? 48.f : 24.f; }
} // namespace

UNorvaSettingsPanelScreen::UNorvaSettingsPanelScreen() { bKeepScreenBelowVisible = true; }

void UNorvaSettingsPanelScreen::SetTexts(const FText& InTitle, const FText& InMessage)
{
	Title = InTitle;
	Message = InMessage;
	RefreshTexts();
}

// The null checks let SetTexts run before the widgets exist. The stored texts are applied later,
// because ApplyTheme calls this again.
void UNorvaSettingsPanelScreen::RefreshTexts()
{
	if (TitleText)
	{
		TitleText->SetText(Title);
	}
	if (MessageText)
	{
		MessageText->SetText(Message);
		// An empty message is collapsed, so the padding above it takes no room either.
		MessageText->SetVisibility(Message.IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
	}
}

float UNorvaSettingsPanelScreen::GetPanelWidth(const FNorvaSettingsCoreUIThemeView& View) const
{
	return (UsesWidePanel() ? WidePanelWidth : View.GetSizes().DialogWidth) * View.DensityScale;
}

// An area of 0 on either axis means the size is not known yet and counts as normal. Both limits
// must be met to avoid compact mode: 700 by 440 is normal, while 699 by 900 and 1000 by 400 are
// compact.
bool UNorvaSettingsPanelScreen::IsCompactArea() const
{
	const FVector2D Area = GetAreaSize();
	return Area.X > 0.0 && Area.Y > 0.0 && !(Area.X >= 700.0 && Area.Y >= 440.0);
}

// In a compact area the panel takes the full width less the theme's tiny margins, ignoring its
// preferred width. Otherwise the preferred width is capped: an area of 800 by 600 has a margin of
// 24 in total, so the panel gets at most 776, leaving 12 on each side when centred.
float UNorvaSettingsPanelScreen::GetPanelWidthForArea() const
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const FVector2D Area = GetAreaSize();
	if (Area.X <= 0.0)
	{
		return GetPanelWidth(View);
	}
	if (IsCompactArea())
	{
		const FMargin& Tiny = View.GetSizes().TinyScreenMargin;
		return FMath::Max(float(Area.X) - Tiny.Left - Tiny.Right, 0.f);
	}
	return FMath::Min(float(Area.X) - AreaMargin(Area), GetPanelWidth(View));
}

void UNorvaSettingsPanelScreen::BuildDefaultWidgetTree()
{
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), NAME_None);
	WidgetTree->RootWidget = Root;

	Backdrop = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Backdrop"));
	// Being hit-testable, the backdrop receives pointer hits beside the panel, so they do not land
	// on the screen that stays visible below. It is added first so that the panel draws over it.
	Backdrop->SetVisibility(ESlateVisibility::Visible);
	if (UOverlaySlot* BackdropSlot = Root->AddChildToOverlay(Backdrop))
	{
		BackdropSlot->SetHorizontalAlignment(HAlign_Fill);
		BackdropSlot->SetVerticalAlignment(VAlign_Fill);
	}

	PanelBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), NAME_None);
	if (UOverlaySlot* BoxSlot = Root->AddChildToOverlay(PanelBox))
	{
		BoxSlot->SetHorizontalAlignment(HAlign_Center);
		BoxSlot->SetVerticalAlignment(VAlign_Center);
	}
	Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Panel"));
	PanelBox->AddChild(Panel);

	Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), NAME_None);
	// Whether PanelScroll exists is decided once here. OnAreaChanged later tests the pointer, not
	// the hook, to choose the padding.
	if (UsesPanelScroll())
	{
		PanelScroll = WidgetTree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), NAME_None);
		PanelScroll->SetScrollBarVisibility(ESlateVisibility::Collapsed);
		PanelScroll->SetScrollWhenFocusChanges(EScrollWhenFocusChanges::InstantScroll);
		Panel->SetContent(PanelScroll);
		PanelScroll->AddChild(Column);
	}
	else
	{
		Panel->SetContent(Column);
	}

	// Iterates over the addresses of the two members, so the same code can fill both and pick the
	// name by comparing addresses. The order puts the title above the message, and BuildPanelBody
	// appends below them.
	for (TObjectPtr<UTextBlock>* Text : {&TitleText, &MessageText})
	{
		UNorvaSettingsCoreUIText* Block = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(),
			Text == &TitleText ? FName("TitleText") : FName("MessageText"));
		Block->SetAutoWrapText(true);
		NorvaSettingsCoreUI::AddToVerticalBox(Column, Block, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
		*Text = Block;
	}
	BuildPanelBody(Column);
}

void UNorvaSettingsPanelScreen::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	if (Backdrop)
	{
		NorvaSettingsCoreUI::StyleBorder(Backdrop, View, ENorvaSettingsCoreUIRadius::None, View.GetColor(ENorvaSettingsCoreUIColorRole::Scrim),
			FLinearColor::Transparent, 0.f);
	}
	if (Panel)
	{
		const bool bContrast = View.bHighContrast;
		NorvaSettingsCoreUI::StyleBorder(Panel, View, ENorvaSettingsCoreUIRadius::Large, View.GetColor(ENorvaSettingsCoreUIColorRole::SurfaceRaised),
			bContrast ? View.GetColor(ENorvaSettingsCoreUIColorRole::Outline) : FLinearColor::Transparent, bContrast ? 2.f : 0.f);
	}
	NorvaSettingsCoreUI::StyleText(TitleText, View, ENorvaSettingsCoreUITextRole::Title, ENorvaSettingsCoreUIColorRole::Text, 1.f);
	NorvaSettingsCoreUI::StyleText(MessageText, View, ENorvaSettingsCoreUITextRole::Body, ENorvaSettingsCoreUIColorRole::TextMuted, 1.f);
	if (MessageText)
	{
		if (UVerticalBoxSlot* MessageSlot = Cast<UVerticalBoxSlot>(MessageText->Slot))
		{
			MessageSlot->SetPadding(FMargin(0.f, View.GetSizes().Space3 * D, 0.f, 0.f));
		}
	}
	RefreshTexts();
	// Padding and panel width scale with density, so a theme change needs a new layout even when
	// the area stays the same.
	OnAreaChanged();
}

FText UNorvaSettingsPanelScreen::GetScreenTitle() const
{
	return NorvaSettingsCoreUINarrationPhrases::JoinSentences({NorvaSettingsCoreUINarrationPhrases::DialogTitle(Title), Message});
}

void UNorvaSettingsPanelScreen::PlayEnterAnimation() { NorvaSettingsCoreUI::PlayPanelEnter(Backdrop, Panel); }

// Recomputes size, padding and placement from scratch, so it can run repeatedly. It does nothing
// until the tree is built.
void UNorvaSettingsPanelScreen::OnAreaChanged()
{
	if (!PanelBox)
	{
		return;
	}
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const float D = View.DensityScale;
	const FMargin& Tiny = View.GetSizes().TinyScreenMargin;
	const FVector2D Area = GetAreaSize();
	const float X = float(Area.X);
	const float Y = float(Area.Y);
	const bool bCompact = IsCompactArea();

	float Width = GetPanelWidthForArea();
	// Equal minimum and maximum pin the width, so the panel does not shrink to short texts or grow
	// with long ones.
	PanelBox->SetMinDesiredWidth(Width);
	PanelBox->SetMaxDesiredWidth(Width);
	const float VerticalMargin = bCompact ? Tiny.Top + Tiny.Bottom : AreaMargin(Area);
	if (Y > 0.f)
	{
		PanelBox->SetMaxDesiredHeight(FMath::Max(Y - VerticalMargin, 0.f));
	}
	// In a compact area the minimum equals the maximum set above, so the panel fills the height.
	// With tiny margins adding up to 16, a height of 400 pins it to 384. In a normal area the
	// content decides, up to the maximum.
	PanelBox->SetMinDesiredHeight(bCompact && Y > 0.f ? Y - VerticalMargin : 0.f);

	// With a scroll box, 5 units of the padding move from the panel to the slot inside the scroll
	// area. The sum stays the same: at density 1 the normal side padding is 35 outside plus 5
	// inside. This leaves some room around the content before the scroll box clips it.
	const float Inset = PanelScroll ? 5.f * D : 0.f;
	if (Panel)
	{
		const float Side = (bCompact ? View.GetSizes().Space4 : 40.f) * D - Inset;
		const float Bottom = (bCompact ? View.GetSizes().Space4 : 32.f) * D - Inset;
		Panel->SetPadding(FMargin(Side, Side, Side, Bottom));
	}
	if (PanelScroll && Column)
	{
		if (UScrollBoxSlot* ColumnSlot = Cast<UScrollBoxSlot>(Column->Slot))
		{
			ColumnSlot->SetPadding(FMargin(Inset));
		}
	}

	// Halfway between the screen's centre and the centre of the content below.
	FMargin Placement(0.f);
	const TOptional<FSlateRect> Below = FindContentRectBelow();
	if (Below.IsSet() && X > 0.f && Y > 0.f)
	{
		const FSlateRect& Rect = Below.GetValue();
		// Narrows the panel to the content below less 48, but never widens it, and the limits set
		// earlier must be replaced on the box.
		Width = FMath::Min(FMath::Max(Rect.Right - Rect.Left - 48.f, 0.f), Width);
		PanelBox->SetMinDesiredWidth(Width);
		PanelBox->SetMaxDesiredWidth(Width);
		// Halving the free space on each side moves the centre half the way. With X = 1000 and
		// content from 400 to 1000, the left padding is 200 and the right 0, so the panel centres
		// on 600, between the screen's 500 and the content's 700.
		Placement = FMargin(FMath::Max(Rect.Left, 0.f) * 0.5f, FMath::Max(Rect.Top, 0.f) * 0.5f, FMath::Max(X - Rect.Right, 0.f) * 0.5f,
			FMath::Max(Y - Rect.Bottom, 0.f) * 0.5f);
	}
	if (UOverlaySlot* BoxSlot = Cast<UOverlaySlot>(PanelBox->Slot))
	{
		// Also applied when nothing was found below, where the zero padding clears an offset left
		// from an earlier layout.
		BoxSlot->SetPadding(Placement);
	}
}
