#pragma once
// A full-screen colour with a small spinning throbber and a word in the
// bottom-right corner. It reads nothing of the game while drawn, so the
// movie player may draw it on its own thread.

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Styling/SlateBrush.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SWidget.h"

class SNorvaLabLoadingScreen : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SNorvaLabLoadingScreen)
		: _BackgroundColor(FLinearColor::Black), _TextColor(FLinearColor::White), _AccentColor(FLinearColor::White)
	{
	}
	SLATE_ARGUMENT(FLinearColor, BackgroundColor)
	SLATE_ARGUMENT(FLinearColor, TextColor)
	SLATE_ARGUMENT(FLinearColor, AccentColor)
	SLATE_ARGUMENT(FSlateFontInfo, Font)
	SLATE_ARGUMENT(FText, Text)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	const FSlateBrush& GetBackgroundBrush() const { return BackgroundBrush; }
	const FSlateBrush& GetPieceBrush() const { return PieceBrush; }
	const FText& GetText() const { return Text; }
	const FLinearColor& GetTextColor() const { return TextColor; }

private:
	FSlateColorBrush BackgroundBrush{FLinearColor::Black};
	FSlateRoundedBoxBrush PieceBrush{FLinearColor::White, 3.f};
	FText Text;
	FLinearColor TextColor = FLinearColor::White;
};
