/*
 * Draws a scroll thumb on a track and turns drags of it into scroll offsets. The owner hands in
 * offset and thumb size as fractions through SetState, and ComputeThumb turns them into the start
 * and length that painting, hit testing and dragging share. A drag goes the other way: the
 * pointer's place is mapped back to a fraction and sent to OnUserScrolled, and the thumb follows
 * once the owner answers with SetState.
 */
#include "Widgets/Layout/SScrollBar.h"

FScrollBarStyle::FScrollBarStyle()
{
	// A plain grey thumb on no track: what an unstyled scroll box shows.
	const FSlateNoResource None;
	HorizontalBackgroundImage = VerticalBackgroundImage = None;
	VerticalTopSlotImage = HorizontalTopSlotImage = VerticalBottomSlotImage = HorizontalBottomSlotImage = None;
	NormalThumbImage = FSlateRoundedBoxBrush(FLinearColor(0.25f, 0.25f, 0.25f), 4.f);
	HoveredThumbImage = FSlateRoundedBoxBrush(FLinearColor(0.4f, 0.4f, 0.4f), 4.f);
	DraggedThumbImage = FSlateRoundedBoxBrush(FLinearColor(0.55f, 0.55f, 0.55f), 4.f);
}

const FScrollBarStyle& FScrollBarStyle::GetDefault()
{
	static const FScrollBarStyle Default;
	return Default;
}

const FScrollBoxStyle& FScrollBoxStyle::GetDefault()
{
	static const FScrollBoxStyle Default;
	return Default;
}

SScrollBar::SScrollBar() { SetCanTick(false); }

void SScrollBar::Construct(const FArguments& InArgs)
{
	// The style is copied, so later edits to the caller's style show only after SetStyle.
	Style = InArgs._Style ? *InArgs._Style : FScrollBarStyle::GetDefault();
	Orientation = InArgs._Orientation;
	bAlwaysShowScrollbar = InArgs._AlwaysShowScrollbar;
	Thickness = InArgs._Thickness;
	OnUserScrolled = InArgs._OnUserScrolled;
}

void SScrollBar::SetState(float InOffsetFraction, float InThumbSizeFraction)
{
	// The owner calls this from its layout, so a change repaints with it and needs no invalidation of its own.
	ThumbSizeFraction = FMath::Clamp(InThumbSizeFraction, 0.f, 1.f);
	// The size is clamped first because it bounds the offset: a size of 0.25 leaves 0.75 as the
	// largest offset, so 0.9 becomes 0.75.
	OffsetFraction = FMath::Clamp(InOffsetFraction, 0.f, 1.f - ThumbSizeFraction);
}

EVisibility SScrollBar::ShouldBeVisible() const
{
	if (UserVisibility == EVisibility::Collapsed || UserVisibility == EVisibility::Hidden)
	{
		return UserVisibility;
	}
	// A drag keeps the bar up even when scrolling stops being needed, so the thumb doesn't vanish
	// while it holds the mouse.
	return bDraggingThumb || bAlwaysShowScrollbar || IsNeeded() ? EVisibility::Visible : EVisibility::Collapsed;
}

void SScrollBar::SetUserVisibility(EVisibility InVisibility) { SetAndInvalidate(UserVisibility, InVisibility, EInvalidateWidgetReason::Layout); }

void SScrollBar::SetStyle(const FScrollBarStyle* InStyle)
{
	Style = InStyle ? *InStyle : FScrollBarStyle::GetDefault();
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SScrollBar::SetThickness(const FVector2D& InThickness)
{
	SetAndInvalidate(Thickness, FVector2D::Max(InThickness, FVector2D::ZeroVector), EInvalidateWidgetReason::Layout);
}

void SScrollBar::SetAlwaysShowScrollbar(bool bInAlwaysShow)
{
	SetAndInvalidate(bAlwaysShowScrollbar, bInAlwaysShow, EInvalidateWidgetReason::Layout);
}

// Maps the fractions to local units along the bar. With a track of 200, a MinThumbSize of 20, a
// size of 0.25 and an offset of 0.75, Biased is 180, the length 0.25 * 180 + 20 = 65 and the start
// 135, so the thumb ends at 200. On a track shorter than MinThumbSize the thumb fills it and
// starts at 0.
void SScrollBar::ComputeThumb(float TrackLength, float& OutStart, float& OutLength) const
{
	// The track less the shortest thumb is what the fractions map onto, so the thumb ends flush with the track.
	const float MinThumb = FMath::Min(MinThumbSize, TrackLength);
	const float Biased = FMath::Max(0.f, TrackLength - MinThumb);
	OutLength = FMath::Min(TrackLength, ThumbSizeFraction * Biased + MinThumb);
	OutStart = FMath::Clamp(OffsetFraction * Biased, 0.f, FMath::Max(0.f, TrackLength - OutLength));
}

bool SScrollBar::IsOverThumb(const FGeometry& MyGeometry, const FVector2D& ScreenPosition) const
{
	float Start = 0.f, Length = 0.f;
	ComputeThumb(AlongAxis(MyGeometry.GetLocalSize()), Start, Length);
	const float At = AlongAxis(MyGeometry.AbsoluteToLocal(ScreenPosition));
	return MyGeometry.IsUnderLocation(ScreenPosition) && At >= Start && At <= Start + Length;
}

FReply SScrollBar::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !IsNeeded() || !IsOverThumb(MyGeometry, MouseEvent.GetScreenSpacePosition()))
	{
		return FReply::Unhandled();
	}
	float Start = 0.f, Length = 0.f;
	ComputeThumb(AlongAxis(MyGeometry.GetLocalSize()), Start, Length);
	// Remembering where the thumb was grabbed stops it from jumping to the pointer: with a start
	// of 40 and a press at 50 this is 10, so a move to 70 asks for a start of 60.
	DragGrabOffset = AlongAxis(MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition())) - Start;
	bDraggingThumb = true;
	Invalidate(EInvalidateWidgetReason::Paint);
	// Capture keeps moves and the release coming here after the pointer leaves the bar.
	return FReply::Handled().CaptureMouse(AsShared());
}

FReply SScrollBar::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (!bDraggingThumb || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	// Cleared before the capture is released, so OnMouseCaptureLost finds no drag left to end.
	bDraggingThumb = false;
	Invalidate(EInvalidateWidgetReason::Paint);
	return FReply::Handled().ReleaseMouseCapture();
}

FReply SScrollBar::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!bDraggingThumb)
	{
		const bool bOver = IsOverThumb(MyGeometry, MouseEvent.GetScreenSpacePosition());
		// Moves arrive far more often than hover flips, so only a flip repaints.
		if (bOver != bThumbHovered)
		{
			bThumbHovered = bOver;
			Invalidate(EInvalidateWidgetReason::Paint);
		}
		return FReply::Unhandled();
	}
	const float TrackLength = AlongAxis(MyGeometry.GetLocalSize());
	float Start = 0.f, Length = 0.f;
	ComputeThumb(TrackLength, Start, Length);
	const float Biased = TrackLength - Length;
	// A thumb that fills the track has nowhere to go, and the division below would be by zero.
	if (Biased > 0.f)
	{
		// Where the grabbed point now is, as a place of the thumb's start on the free part of the track.
		const float NewStart = FMath::Clamp(AlongAxis(MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition())) - DragGrabOffset, 0.f, Biased);
		// The inverse of ComputeThumb: a track of 200 with a thumb of 65 leaves 135 free, so a
		// start of 135 gives 1 * 0.75, the largest offset SetState keeps. OffsetFraction itself is
		// not written here.
		OnUserScrolled.ExecuteIfBound(NewStart / Biased * (1.f - ThumbSizeFraction));
	}
	return FReply::Handled();
}

void SScrollBar::OnMouseLeave(const FPointerEvent& MouseEvent)
{
	SLeafWidget::OnMouseLeave(MouseEvent);
	if (bThumbHovered)
	{
		bThumbHovered = false;
		Invalidate(EInvalidateWidgetReason::Paint);
	}
}

void SScrollBar::OnMouseCaptureLost(const FCaptureLostEvent&)
{
	// Capture can go without a button release; the thumb would then keep following the pointer.
	if (bDraggingThumb)
	{
		bDraggingThumb = false;
		Invalidate(EInvalidateWidgetReason::Paint);
	}
}

FVector2D SScrollBar::ComputeDesiredSize(float) const
{
	// Only the thickness is asked for; the length is whatever the parent allots.
	return Orientation == Orient_Vertical ? FVector2D(Thickness.X, 0.0) : FVector2D(0.0, Thickness.Y);
}

int32 SScrollBar::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const bool bVertical = Orientation == Orient_Vertical;
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const float Track = AlongAxis(Size);
	float Start = 0.f, Length = 0.f;
	ComputeThumb(Track, Start, Length);
	const ESlateDrawEffect Effects = GetDrawEffects(bParentEnabled);
	auto Draw = [&](const FSlateBrush& Brush, int32 Layer, float From, float To) {
		// Empty stretches are skipped too, such as the top slot while the thumb starts at 0.
		if (Brush.DrawAs == ESlateBrushDrawType::NoDrawType || To - From <= 0.f)
		{
			return;
		}
		const FVector2D Offset = bVertical ? FVector2D(0.0, From) : FVector2D(From, 0.0);
		const FVector2D Extent = bVertical ? FVector2D(Size.X, To - From) : FVector2D(To - From, Size.Y);
		FSlateDrawElement::MakeBox(OutDrawElements, Layer, AllottedGeometry.ToPaintGeometry(Offset, Extent), &Brush, Effects,
			InWidgetStyle.GetColorAndOpacityTint() * Brush.GetTint(InWidgetStyle));
	};
	Draw(bVertical ? Style.VerticalBackgroundImage : Style.HorizontalBackgroundImage, LayerId, 0.f, Track);
	Draw(bVertical ? Style.VerticalTopSlotImage : Style.HorizontalTopSlotImage, LayerId, 0.f, Start);
	Draw(bVertical ? Style.VerticalBottomSlotImage : Style.HorizontalBottomSlotImage, LayerId, Start + Length, Track);
	const FSlateBrush& Thumb = bDraggingThumb ? Style.DraggedThumbImage : bThumbHovered ? Style.HoveredThumbImage : Style.NormalThumbImage;
	Draw(Thumb, LayerId + 1, Start, Start + Length);
	return LayerId + 1;
}
