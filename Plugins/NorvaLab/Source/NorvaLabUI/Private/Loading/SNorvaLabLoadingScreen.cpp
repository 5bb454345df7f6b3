/*
 * Builds the loading screen's widget tree once, from the colours, font and text handed in, so
 * drawing it later needs no lookup elsewhere.
 */
#include "Loading/SNorvaLabLoadingScreen.h"

#include "Widgets/Images/SThrobber.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

void SNorvaLabLoadingScreen::Construct(const FArguments& InArgs)
{
	// The border and the throbber keep pointers to these brushes, so the brushes are members that
	// live as long as the widget, and they are filled before the children are built.
	BackgroundBrush = FSlateColorBrush(InArgs._BackgroundColor);
	PieceBrush = FSlateRoundedBoxBrush(InArgs._AccentColor, 3.f, FLinearColor::Transparent, 0.f, FVector2D(6.0, 6.0));
	Text = InArgs._Text;
	TextColor = InArgs._TextColor;
	ChildSlot.AttachWidget(SNew(SBorder).BorderImage(&BackgroundBrush).Padding(FMargin(0.f))
		[SNew(SOverlay)
			+ SOverlay::Slot().HAlign(HAlign_Right).VAlign(VAlign_Bottom).Padding(FMargin(0.f, 0.f, 96.f, 72.f))
				  [SNew(SHorizontalBox)
					  + SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(0.f, 0.f, 18.f, 0.f))
							[SNew(SCircularThrobber).PieceImage(&PieceBrush).NumPieces(8).Period(0.9f).Radius(14.f)]
					  + SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[SNew(STextBlock).Text(Text).Font(InArgs._Font).ColorAndOpacity(TextColor)]]]);
}
