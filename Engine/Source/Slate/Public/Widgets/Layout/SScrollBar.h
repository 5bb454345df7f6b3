#pragma once
// A scroll bar: a track along one axis with a thumb whose length is the
// visible fraction of the content and whose place is the scroll offset.
// Dragging the thumb reports the new offset fraction (OnUserScrolled). It
// shows only while the content is longer than the view, and not at all when
// its user visibility is collapsed or hidden.

#include "Styling/SlateTypes.h"
#include "Widgets/SWidget.h"

DECLARE_DELEGATE_OneParam(FOnUserScrolled, float /*ScrollOffsetFraction*/);

class SScrollBar : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SScrollBar)
		: _Style(&FScrollBarStyle::GetDefault()), _Orientation(Orient_Vertical), _AlwaysShowScrollbar(false),
		  _Thickness(FVector2D(FScrollBarStyle::GetDefault().Thickness))
	{
	}
		SLATE_STYLE_ARGUMENT(FScrollBarStyle, Style)
		SLATE_ARGUMENT(EOrientation, Orientation)
		SLATE_ARGUMENT(bool, AlwaysShowScrollbar)
		/** X is the width of a vertical bar, Y the height of a horizontal one. */
		SLATE_ARGUMENT(FVector2D, Thickness)
		SLATE_EVENT(FOnUserScrolled, OnUserScrolled)
	SLATE_END_ARGS()

	SScrollBar();
	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SScrollBar"); }

	/**
	 * The thumb's place and length as fractions of the content: the offset fraction is the scroll offset
	 * over the content length, the size fraction the view length over it (1 or more: nothing to scroll).
	 */
	void SetState(float InOffsetFraction, float InThumbSizeFraction);
	float DistanceFromTop() const { return OffsetFraction; }
	float DistanceFromBottom() const { return 1.f - (OffsetFraction + ThumbSizeFraction); }
	float GetThumbSizeFraction() const { return ThumbSizeFraction; }
	/** The content is longer than the view. */
	bool IsNeeded() const { return ThumbSizeFraction < 1.f - 1e-4f; }
	/** Collapsed while not needed (unless always shown), else the user's visibility. */
	EVisibility ShouldBeVisible() const;
	/** The visibility its owner asks for: Visible lets it show when needed; Hidden and Collapsed never show it. */
	void SetUserVisibility(EVisibility InVisibility);
	EVisibility GetUserVisibility() const { return UserVisibility; }
	void SetStyle(const FScrollBarStyle* InStyle);
	const FScrollBarStyle& GetStyle() const { return Style; }
	void SetThickness(const FVector2D& InThickness);
	FVector2D GetThickness() const { return Thickness; }
	void SetAlwaysShowScrollbar(bool bInAlwaysShow);
	EOrientation GetOrientation() const { return Orientation; }
	void SetOrientation(EOrientation InOrientation) { SetAndInvalidate(Orientation, InOrientation, EInvalidateWidgetReason::Layout); }
	/** The thumb's start and length along the track, for a track of the given length. */
	void ComputeThumb(float TrackLength, float& OutStart, float& OutLength) const;
	bool IsDraggingThumb() const { return bDraggingThumb; }

	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseLeave(const FPointerEvent& MouseEvent) override;
	void OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent) override;

	/** The shortest thumb, so that a long list keeps a thumb one can grab. */
	static constexpr float MinThumbSize = 35.f;

protected:
	FVector2D ComputeDesiredSize(float) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	float AlongAxis(const FVector2D& V) const { return float(Orientation == Orient_Vertical ? V.Y : V.X); }
	bool IsOverThumb(const FGeometry& MyGeometry, const FVector2D& ScreenPosition) const;

	FScrollBarStyle Style;
	EOrientation Orientation = Orient_Vertical;
	FVector2D Thickness = FVector2D(9.0, 9.0);
	EVisibility UserVisibility = EVisibility::Visible;
	bool bAlwaysShowScrollbar = false;
	float OffsetFraction = 0.f;
	float ThumbSizeFraction = 1.f;
	bool bDraggingThumb = false;
	bool bThumbHovered = false;
	/** Where along the thumb the drag took hold, in slate units from the thumb's start. */
	float DragGrabOffset = 0.f;
	FOnUserScrolled OnUserScrolled;
};
