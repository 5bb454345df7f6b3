/*
 * Shows one glyph as a text label, a line icon or an image, stacked in a single overlay inside a
 * border and a size box. Construct creates all the layers once; SetGlyphStyle then shows one of
 * them, collapses the other two and rebuilds the cap behind them. The cap and image brushes are
 * members that Slate holds by address, so they are rewritten in place and must outlive the widgets
 * that draw them.
 */
#include "Glyphs/SNorvaSettingsCoreUIGlyph.h"

#include "Icons/SNorvaSettingsCoreUIIcon.h"
#include "Theme/NorvaSettingsCoreUIThemeLibrary.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

void SNorvaSettingsCoreUIGlyph::Construct(const FArguments&)
{
	ChildSlot[SAssignNew(Box, SBox)[SAssignNew(Cap, SBorder).BorderImage(&CapBrush).HAlign(HAlign_Center).VAlign(VAlign_Center)
			.Padding(FMargin(0.f))[SNew(SOverlay)
				+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)[SAssignNew(Label, STextBlock)]
				+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)[SAssignNew(IconLayer, SNorvaSettingsCoreUIIcon)]
				+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)[SAssignNew(Image, SImage).Image(&ImageBrush)]]]];
}

void SNorvaSettingsCoreUIGlyph::SetGlyphStyle(const FNorvaSettingsCoreUIGlyphStyle& Style)
{
	const FNorvaSettingsCoreUIResolvedGlyph& Glyph = Style.Glyph;
	// An image wins over an icon and an icon over the label, so exactly one layer is visible.
	const bool bImage = Glyph.ShowsImage();
	const bool bIcon = !bImage && Glyph.Icon != ENorvaSettingsCoreUIIcon::None;
	const bool bRound = Glyph.IsRound();
	const float Height = FMath::Max(Style.Height, 0.f);

	Box->SetMinDesiredWidth(Height);
	Box->SetMinDesiredHeight(Height);
	// A round glyph is fixed as wide as its height; the others clear the override and may grow
	// with their content from that minimum.
	Box->SetWidthOverride(bRound ? FOptionalSize(Height) : FOptionalSize());

	if (bImage)
	{
		CapBrush = FSlateNoResource();
	}
	else if (Glyph.Shape == ENorvaSettingsCoreUIGlyphShape::KeyCap)
	{
		CapBrush = FSlateRoundedBoxBrush(Style.Fill, FMath::Max(Style.CornerRadius, 0.f), Style.OutlineColor, FMath::Max(Style.OutlineWidth, 0.f));
	}
	else
	{
		CapBrush = NorvaSettingsCoreUI::MakePillBrush(Style.Fill, Style.OutlineColor, Style.OutlineWidth);
	}
	Cap->SetBorderImage(&CapBrush);
	Cap->SetPadding(!bImage && !bRound ? FMargin(Style.HorizontalPadding, 0.f) : FMargin(0.f));

	Label->SetText(Glyph.Label);
	Label->SetFont(Style.Font);
	Label->SetColorAndOpacity(FSlateColor(Style.TextColor));
	Label->SetVisibility(!bImage && !bIcon ? EVisibility::HitTestInvisible : EVisibility::Collapsed);

	IconLayer->SetIcon(bIcon ? Glyph.Icon : ENorvaSettingsCoreUIIcon::None);
	IconLayer->SetSize(FMath::Max(Style.IconSize, 0.f));
	IconLayer->SetColor(Style.TextColor);
	IconLayer->SetVisibility(bIcon ? EVisibility::HitTestInvisible : EVisibility::Collapsed);

	// Without an image the brush is emptied, so the collapsed layer does not hang on to the
	// previous glyph's picture.
	ImageBrush = bImage ? Glyph.Brush : FSlateBrush(FSlateNoResource());
	Image->SetImage(&ImageBrush);
	Image->SetDesiredSizeOverride(FVector2D(Height, Height));
	Image->SetVisibility(bImage ? EVisibility::HitTestInvisible : EVisibility::Collapsed);
}
