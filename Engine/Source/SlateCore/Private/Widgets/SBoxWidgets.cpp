/*
 * Implements the simple content widgets: a box that limits the size of its child, a border that
 * draws a brush behind its child, a spacer and an image. Measuring comes first: ComputeDesiredSize
 * works from the size the child has already measured, and the arrange step then places the child
 * in the room the parent granted. Brushes are copied into the widget, so painting reads only its
 * own state. A changed value invalidates Layout when it feeds measuring and Paint when it only
 * alters what is drawn.
 */
#include "Widgets/SBoxWidgets.h"

#include "Layout/LayoutUtils.h"

// --- SBox ---

void SBox::Construct(const FArguments& InArgs)
{
	// Get() samples each argument once, so a bound attribute passed at construction is not
	// followed afterwards; later changes come through the setters.
	WidthOverride = InArgs._WidthOverride.Get();
	HeightOverride = InArgs._HeightOverride.Get();
	MinDesiredWidth = InArgs._MinDesiredWidth.Get();
	MinDesiredHeight = InArgs._MinDesiredHeight.Get();
	MaxDesiredWidth = InArgs._MaxDesiredWidth.Get();
	MaxDesiredHeight = InArgs._MaxDesiredHeight.Get();
	MinAspectRatio = InArgs._MinAspectRatio.Get();
	MaxAspectRatio = InArgs._MaxAspectRatio.Get();
	ChildSlot.SetHorizontalAlignment(InArgs._HAlign);
	ChildSlot.SetVerticalAlignment(InArgs._VAlign);
	ChildSlot.SetPadding(InArgs._Padding.Get());
	// Without content the slot keeps the shared null widget, which measures as zero.
	if (InArgs._Content)
	{
		ChildSlot.AttachWidget(InArgs._Content);
	}
}

void SBox::SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot.AttachWidget(InContent); }
void SBox::SetHAlign(EHorizontalAlignment HAlign) { ChildSlot.SetHorizontalAlignment(HAlign); }
void SBox::SetVAlign(EVerticalAlignment VAlign) { ChildSlot.SetVerticalAlignment(VAlign); }
void SBox::SetPadding(const FMargin& InPadding) { ChildSlot.SetPadding(InPadding); }

// The size and aspect setters all pass through here, so an equal value costs no new layout.
// Passing an unset value removes that limit.
void SBox::SetSize(FOptionalSize& Target, FOptionalSize Value)
{
	if (!(Target == Value))
	{
		Target = Value;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
}

void SBox::SetWidthOverride(FOptionalSize In) { SetSize(WidthOverride, In); }
void SBox::SetHeightOverride(FOptionalSize In) { SetSize(HeightOverride, In); }
void SBox::SetMinDesiredWidth(FOptionalSize In) { SetSize(MinDesiredWidth, In); }
void SBox::SetMinDesiredHeight(FOptionalSize In) { SetSize(MinDesiredHeight, In); }
void SBox::SetMaxDesiredWidth(FOptionalSize In) { SetSize(MaxDesiredWidth, In); }
void SBox::SetMaxDesiredHeight(FOptionalSize In) { SetSize(MaxDesiredHeight, In); }
void SBox::SetMinAspectRatio(FOptionalSize In) { SetSize(MinAspectRatio, In); }
void SBox::SetMaxAspectRatio(FOptionalSize In) { SetSize(MaxAspectRatio, In); }

namespace
{
/** Override wins; else the content clamped to min, then max (a max below the min wins, as in the engine). */
float SizeOnAxis(float Content, const FOptionalSize& Override, const FOptionalSize& Min, const FOptionalSize& Max)
{
	if (Override.IsSet())
	{
		return Override.Get();
	}
	// The order of the two clamps matters: content 50 with min 80 and max 60 rises to 80 and then
	// drops to 60.
	float Size = Content;
	if (Min.IsSet())
	{
		Size = FMath::Max(Size, Min.Get());
	}
	if (Max.IsSet())
	{
		Size = FMath::Min(Size, Max.Get());
	}
	return Size;
}
} // namespace

// The limits apply to the content plus its padding. A collapsed child gives neither size nor
// padding, yet overrides and minimums still hold: a box with a width override of 100 still asks
// for 100.
FVector2D SBox::ComputeDesiredSize(float) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const FVector2D Content = Child->GetVisibility().IsCollapsed()
		? FVector2D::ZeroVector
		: Child->GetDesiredSize() + ChildSlot.GetPadding().GetDesiredSize();
	float Width = SizeOnAxis(float(Content.X), WidthOverride, MinDesiredWidth, MaxDesiredWidth);
	float Height = SizeOnAxis(float(Content.Y), HeightOverride, MinDesiredHeight, MaxDesiredHeight);
	// A box without height has no aspect ratio, and this test also keeps the division below from
	// dividing by zero.
	if (Height > 0.f)
	{
		// Only the width is adjusted, never the height. A 100 by 100 box becomes 150 wide under a
		// minimum ratio of 1.5, or 50 wide under a maximum of 0.5. This runs after SizeOnAxis, so
		// the ratio has the last word on the width. A maximum of zero or less is ignored.
		const float Aspect = Width / Height;
		if (MinAspectRatio.IsSet() && Aspect < MinAspectRatio.Get())
		{
			Width = Height * MinAspectRatio.Get();
		}
		else if (MaxAspectRatio.IsSet() && MaxAspectRatio.Get() > 0.f && Aspect > MaxAspectRatio.Get())
		{
			Width = Height * MaxAspectRatio.Get();
		}
	}
	return FVector2D(Width, Height);
}

// Minimums play no part here: they only raise what the box asks for in ComputeDesiredSize, and the
// slot's alignment decides what the child does with the extra room.
void SBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	// Content larger than the max or the override shrinks to it; smaller content
	// keeps its size, so the slot's alignment places it.
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const EVisibility Vis = Child->GetVisibility();
	if (Vis.IsCollapsed() || !ArrangedChildren.Accepts(Vis))
	{
		return;
	}
	const FVector2D Allotted = AllottedGeometry.GetLocalSize();
	FVector2D Desired = Child->GetDesiredSize();
	const FMargin& Pad = ChildSlot.GetPadding();
	// Limits describe the box with its padding, while the child's desired size leaves padding out,
	// so the padding is taken off first. An override of 100 with 20 of padding cuts a child of 150
	// to 80. When the padding exceeds the limit, the result stops at zero instead of going
	// negative.
	auto Limit = [](double D, const FOptionalSize& Override, const FOptionalSize& Max, float PadTotal) {
		if (Override.IsSet())
		{
			return FMath::Min(D, FMath::Max(0.0, double(Override.Get()) - PadTotal));
		}
		return Max.IsSet() ? FMath::Min(D, FMath::Max(0.0, double(Max.Get()) - PadTotal)) : D;
	};
	Desired.X = Limit(Desired.X, WidthOverride, MaxDesiredWidth, Pad.GetTotalHorizontal());
	Desired.Y = Limit(Desired.Y, HeightOverride, MaxDesiredHeight, Pad.GetTotalVertical());
	const AlignmentArrangeResult X = AlignChildHorizontal(float(Allotted.X), float(Desired.X), Pad, ChildSlot.GetHorizontalAlignment());
	const AlignmentArrangeResult Y = AlignChildVertical(float(Allotted.Y), float(Desired.Y), Pad, ChildSlot.GetVerticalAlignment());
	ArrangedChildren.AddWidget(Vis, FArrangedWidget(Child, AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset), FVector2D(X.Size, Y.Size))));
}

// --- SBorder ---

void SBorder::Construct(const FArguments& InArgs)
{
	// The setter is used here because it handles a null brush and makes the copy.
	SetBorderImage(InArgs._BorderImage);
	BorderBackgroundColor = InArgs._BorderBackgroundColor.Get();
	ColorAndOpacity = InArgs._ColorAndOpacity.Get();
	// Left unset, the foreground colour of the parent style passes through to the content when
	// SCompoundWidget paints.
	if (InArgs._ForegroundColor.IsSet())
	{
		ForegroundColor = InArgs._ForegroundColor.Get();
	}
	DesiredSizeScale = InArgs._DesiredSizeScale.Get();
	ChildSlot.SetHorizontalAlignment(InArgs._HAlign);
	ChildSlot.SetVerticalAlignment(InArgs._VAlign);
	ChildSlot.SetPadding(InArgs._Padding.Get());
	if (InArgs._Content)
	{
		ChildSlot.AttachWidget(InArgs._Content);
	}
}

void SBorder::SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot.AttachWidget(InContent); }

// Keeps a copy of the brush, so the caller's brush need not outlive this call, and later edits to
// it show only after another call. Null clears the image. The comparison is by value: another
// pointer to an equal brush changes nothing. Paint is enough, since the brush takes no part in the
// border's desired size.
void SBorder::SetBorderImage(const FSlateBrush* InBrush)
{
	TOptional<FSlateBrush> New;
	if (InBrush)
	{
		New = *InBrush;
	}
	if (New != BorderImage)
	{
		BorderImage = New;
		Invalidate(EInvalidateWidgetReason::Paint);
	}
}

void SBorder::SetBorderBackgroundColor(const FSlateColor& InColor)
{
	SetAndInvalidate(BorderBackgroundColor, InColor, EInvalidateWidgetReason::Paint);
}

void SBorder::SetPadding(const FMargin& InPadding) { ChildSlot.SetPadding(InPadding); }
void SBorder::SetHAlign(EHorizontalAlignment HAlign) { ChildSlot.SetHorizontalAlignment(HAlign); }
void SBorder::SetVAlign(EVerticalAlignment VAlign) { ChildSlot.SetVerticalAlignment(VAlign); }

void SBorder::SetDesiredSizeScale(const FVector2D& InScale)
{
	SetAndInvalidate(DesiredSizeScale, InScale, EInvalidateWidgetReason::Layout);
}

// The scale covers the padding too: a child of 80 with 20 of padding at a scale of 0.5 asks for
// 50.
FVector2D SBorder::ComputeDesiredSize(float Scale) const { return SCompoundWidget::ComputeDesiredSize(Scale) * DesiredSizeScale; }

// The brush goes on LayerId and the base class paints the content from LayerId + 1, so the content
// covers the background. The content gets the incoming style, not the background tint.
int32 SBorder::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	if (BorderImage && BorderImage->DrawAs != ESlateBrushDrawType::NoDrawType)
	{
		// The colours multiply channel by channel, so an inherited alpha of 0.5 and a background
		// alpha of 0.5 give 0.25 before the brush's own tint.
		const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint() * BorderBackgroundColor.GetColor(InWidgetStyle)
			* BorderImage->GetTint(InWidgetStyle);
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &*BorderImage,
			GetDrawEffects(bParentEnabled), Tint);
	}
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

// --- SSpacer, SImage ---

void SSpacer::SetSize(const FVector2D& InSize)
{
	SetAndInvalidate(SpacerSize, InSize, EInvalidateWidgetReason::Layout);
}

void SImage::Construct(const FArguments& InArgs)
{
	SetImage(InArgs._Image);
	ColorAndOpacity = InArgs._ColorAndOpacity.Get();
	DesiredSizeOverride = InArgs._DesiredSizeOverride.Get();
}

// Copies the brush by value, and null removes the image, as in SBorder::SetBorderImage.
void SImage::SetImage(const FSlateBrush* InBrush)
{
	TOptional<FSlateBrush> New;
	if (InBrush)
	{
		New = *InBrush;
	}
	if (New != Image)
	{
		// Worked out before Image is overwritten. Swapping two brushes of 32 by 32 only repaints;
		// an image that appears, disappears or changes size needs a new layout.
		const bool bSizeChanged = !New || !Image || New->ImageSize != Image->ImageSize;
		Image = New;
		Invalidate(bSizeChanged ? EInvalidateWidgetReason::Layout : EInvalidateWidgetReason::Paint);
	}
}

void SImage::SetColorAndOpacity(const FSlateColor& InColor)
{
	SetAndInvalidate(ColorAndOpacity, InColor, EInvalidateWidgetReason::Paint);
}

void SImage::SetDesiredSizeOverride(const TOptional<FVector2D>& InSize)
{
	SetAndInvalidate(DesiredSizeOverride, InSize, EInvalidateWidgetReason::Layout);
}

// The override replaces the brush size on both axes at once. With neither an override nor an image
// the widget takes no room.
FVector2D SImage::ComputeDesiredSize(float) const
{
	if (DesiredSizeOverride)
	{
		return *DesiredSizeOverride;
	}
	return Image ? Image->ImageSize : FVector2D::ZeroVector;
}

// With no children to paint, the image stays within the one layer it was given and returns it
// unchanged.
int32 SImage::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	if (Image && Image->DrawAs != ESlateBrushDrawType::NoDrawType)
	{
		const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint() * ColorAndOpacity.GetColor(InWidgetStyle) * Image->GetTint(InWidgetStyle);
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &*Image, GetDrawEffects(bParentEnabled), Tint);
	}
	return LayerId;
}
