#pragma once
// A busy indicator: pieces turning on a circle, once per period. The pieces
// grow along the circle (the first smallest, the last its brush's size), so
// the turn reads as a tail; each frame of its active timer moves it on.

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Widgets/SWidget.h"

class SCircularThrobber : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SCircularThrobber)
		: _PieceImage(nullptr), _NumPieces(6), _Period(0.75f), _Radius(16.0f), _ColorAndOpacity(FLinearColor::White)
	{
	}
		/** Each piece's brush (copied); null: a small white square. */
		SLATE_ARGUMENT(const FSlateBrush*, PieceImage)
		SLATE_ARGUMENT(int32, NumPieces)
		/** Seconds per turn. */
		SLATE_ARGUMENT(float, Period)
		/** Half the widget's size. */
		SLATE_ARGUMENT(float, Radius)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SCircularThrobber"); }

	void SetPieceImage(const FSlateBrush* InPieceImage);
	void SetNumPieces(int32 InNumPieces);
	void SetPeriod(float InPeriod);
	void SetRadius(float InRadius);
	int32 GetNumPieces() const { return NumPieces; }
	float GetPeriod() const { return Period; }
	float GetRadius() const { return Radius; }
	const FSlateBrush& GetPieceImage() const { return PieceImage; }
	/** 0..1: how far into the current turn it is. */
	float GetPhase() const;

protected:
	FVector2D ComputeDesiredSize(float) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	FSlateBrush PieceImage;
	int32 NumPieces = 6;
	float Period = 0.75f;
	float Radius = 16.0f;
	TAttribute<FSlateColor> ColorAndOpacity;
	double Elapsed = 0.0;
};
