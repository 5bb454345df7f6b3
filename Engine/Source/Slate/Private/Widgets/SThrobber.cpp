/*
 * Draws a ring of pieces that grow in size around the circle and turn as time passes. An active
 * timer adds each frame's time to Elapsed and asks for a repaint; OnPaint gets the turn from
 * GetPhase and works out every position afresh.
 */
#include "Widgets/Images/SThrobber.h"

#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"

void SCircularThrobber::Construct(const FArguments& InArgs)
{
	SetPieceImage(InArgs._PieceImage);
	// At least one piece, because OnPaint divides by this count.
	NumPieces = FMath::Max(InArgs._NumPieces, 1);
	Period = InArgs._Period;
	Radius = InArgs._Radius;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	// The lambda holds a bare this, so the timer must not outlive the widget.
	RegisterActiveTimer(0.0f, FWidgetActiveTimerDelegate::CreateLambda([this](double, float DeltaTime) {
		Elapsed += DeltaTime;
		Invalidate(EInvalidateWidgetReason::Paint);
		return EActiveTimerReturnType::Continue;
	}));
}

void SCircularThrobber::SetPieceImage(const FSlateBrush* InPieceImage)
{
	if (InPieceImage)
	{
		PieceImage = *InPieceImage;
	}
	else
	{
		PieceImage = FSlateBrush();
		PieceImage.ImageSize = FVector2D(8.0, 8.0);
	}
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SCircularThrobber::SetNumPieces(int32 InNumPieces)
{
	NumPieces = FMath::Max(InNumPieces, 1);
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SCircularThrobber::SetPeriod(float InPeriod)
{
	Period = InPeriod;
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SCircularThrobber::SetRadius(float InRadius)
{
	Radius = InRadius;
	// The desired size is twice the radius, so this needs a layout and not just a repaint.
	Invalidate(EInvalidateWidgetReason::Layout);
}

float SCircularThrobber::GetPhase() const
{
	// The part of the current turn that has passed, from 0 up to 1: 2.5 seconds at a period of 2
	// give 0.25. A period of 0 or less holds the ring still.
	return Period > 0.0f ? float(FMath::Fmod(Elapsed, double(Period)) / double(Period)) : 0.0f;
}

FVector2D SCircularThrobber::ComputeDesiredSize(float) const
{
	return FVector2D(Radius * 2.0f, Radius * 2.0f);
}

int32 SCircularThrobber::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	if (PieceImage.DrawAs == ESlateBrushDrawType::NoDrawType)
	{
		return LayerId;
	}
	const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint() * ColorAndOpacity.Get().GetColor(InWidgetStyle) * PieceImage.GetTint(InWidgetStyle);
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const FVector2D Centre = Size * 0.5;
	// The pieces' centres lie on the circle that keeps the largest piece inside the widget.
	const double Orbit = FMath::Max(0.0, FMath::Min(Size.X, Size.Y) * 0.5 - FMath::Max(PieceImage.ImageSize.X, PieceImage.ImageSize.Y) * 0.5);
	const double Step = 2.0 * UE_PI / double(NumPieces);
	const double Phase = double(GetPhase()) * 2.0 * UE_PI;
	for (int32 Piece = 0; Piece < NumPieces; ++Piece)
	{
		const double Angle = Step * Piece + Phase;
		// With 4 pieces the sizes are 0.25, 0.5, 0.75 and 1 times the image size.
		const FVector2D PieceSize = PieceImage.ImageSize * (double(Piece + 1) / double(NumPieces));
		// Y points down, so angle 0 is at the top and growing angles run clockwise.
		const FVector2D PieceCentre = Centre + FVector2D(FMath::Sin(Angle), -FMath::Cos(Angle)) * Orbit;
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(PieceCentre - PieceSize * 0.5, PieceSize), &PieceImage,
			GetDrawEffects(bParentEnabled), Tint);
	}
	return LayerId;
}
