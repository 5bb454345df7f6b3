/*
 * Records what a window is to draw as a flat list of elements. Each Make function goes through
 * Add, which stores the data common to all types together with the current clip, and then fills in
 * the fields of its own type. Clips are pushed and popped around these calls, so an element is
 * bound to the clip in force when it was made. GetSortedDrawElements later gives the drawing order
 * by layer.
 */
#include "Rendering/DrawElements.h"

#include "Styling/WidgetStyle.h"

#include <algorithm>

// Returns the entry inside the list, not a copy, so the Make functions can complete it and their
// callers can still adjust it.
FSlateDrawElement& FSlateDrawElement::Add(FSlateWindowElementList& ElementList, EElementType Type, int32 InLayer,
	const FPaintGeometry& PaintGeometry, ESlateDrawEffect InDrawEffects)
{
	FSlateDrawElement& E = ElementList.Elements.emplace_back();
	E.ElementType = Type;
	E.Layer = InLayer;
	E.Geometry = PaintGeometry;
	E.DrawEffects = InDrawEffects;
	// Taken now and not at drawing time, because the clip stack will have changed by then.
	E.Clip = ElementList.GetCurrentClip();
	return E;
}

FSlateDrawElement& FSlateDrawElement::MakeBox(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
	const FSlateBrush* InBrush, ESlateDrawEffect InDrawEffects, const FLinearColor& InTint)
{
	FSlateDrawElement& E = Add(ElementList, EElementType::ET_Box, InLayer, PaintGeometry, InDrawEffects);
	// The brush is copied, so the element does not depend on the caller's pointer. A null brush
	// still adds an element, marked as drawing nothing, so there is always a reference to return.
	if (InBrush)
	{
		E.Brush = *InBrush;
	}
	else
	{
		E.Brush.DrawAs = ESlateBrushDrawType::NoDrawType;
	}
	// The caller passes the final colour (widget tint times brush tint), as in the engine.
	E.Tint = InTint;
	return E;
}

FSlateDrawElement& FSlateDrawElement::MakeText(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
	const FString& InText, const FSlateFontInfo& InFontInfo, ESlateDrawEffect InDrawEffects, const FLinearColor& InTint)
{
	FSlateDrawElement& E = Add(ElementList, EElementType::ET_Text, InLayer, PaintGeometry, InDrawEffects);
	E.Text = InText;
	E.Font = InFontInfo;
	E.Tint = InTint;
	return E;
}

FSlateDrawElement& FSlateDrawElement::MakeLines(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
	TArray<FVector2D> InPoints, ESlateDrawEffect InDrawEffects, const FLinearColor& InTint, bool bInAntialias, float InThickness)
{
	FSlateDrawElement& E = Add(ElementList, EElementType::ET_Lines, InLayer, PaintGeometry, InDrawEffects);
	// The points arrive by value and are moved on, so a caller that hands over a temporary pays
	// for no copy.
	E.Points = std::move(InPoints);
	E.Tint = InTint;
	E.bAntialias = bInAntialias;
	E.Thickness = InThickness;
	return E;
}

FSlateDrawElement& FSlateDrawElement::MakeGradient(FSlateWindowElementList& ElementList, int32 InLayer,
	const FPaintGeometry& PaintGeometry, TArray<FSlateGradientStop> InGradientStops, EOrientation InGradientType,
	ESlateDrawEffect InDrawEffects, const FVector4& InCornerRadius)
{
	FSlateDrawElement& E = Add(ElementList, EElementType::ET_Gradient, InLayer, PaintGeometry, InDrawEffects);
	E.GradientStops = std::move(InGradientStops);
	E.GradientOrientation = InGradientType;
	E.CornerRadius = InCornerRadius;
	return E;
}

// Takes neither effects nor a tint: the effects are None and the tint keeps its default. The
// current clip still applies through Add.
FSlateDrawElement& FSlateDrawElement::MakePostProcessPass(FSlateWindowElementList& ElementList, int32 InLayer,
	const FPaintGeometry& PaintGeometry, const FVector4& Params, int32 InDownsampleAmount, const FVector4& InCornerRadius)
{
	FSlateDrawElement& E = Add(ElementList, EElementType::ET_PostProcessPass, InLayer, PaintGeometry, ESlateDrawEffect::None);
	E.PostProcessParams = Params;
	E.DownsampleAmount = InDownsampleAmount;
	E.CornerRadius = InCornerRadius;
	return E;
}

// Returns pointers into Elements, so the list must not change while the result is in use.
TArray<const FSlateDrawElement*> FSlateWindowElementList::GetSortedDrawElements() const
{
	TArray<const FSlateDrawElement*> Sorted;
	Sorted.reserve(Elements.size());
	for (const FSlateDrawElement& E : Elements)
	{
		Sorted.push_back(&E);
	}
	// The sort has to be stable: elements of one layer keep the order they were added in, so later
	// ones cover earlier ones. Layers 2, 0, 2 come out as second, first, third.
	std::stable_sort(Sorted.begin(), Sorted.end(),
		[](const FSlateDrawElement* A, const FSlateDrawElement* B) { return A->GetLayer() < B->GetLayer(); });
	return Sorted;
}

void FSlateWindowElementList::PushClip(const FSlateClippingZone& InClipZone)
{
	// Each entry is already cut by the ones below it, so the top alone is the whole clip: 0 to 100
	// followed by 50 to 150 stores 50 to 100.
	ClipStack.push_back(ClipStack.empty() ? InClipZone.Rect : ClipStack.back().IntersectionWith(InClipZone.Rect));
}

void FSlateWindowElementList::PopClip()
{
	// A pop on an empty stack does nothing.
	if (!ClipStack.empty())
	{
		ClipStack.pop_back();
	}
}

// The foreground rules take the colour from the style passed in, so the result can differ between
// widgets; any other rule gives the stored colour.
FLinearColor FSlateColor::GetColor(const FWidgetStyle& InWidgetStyle) const
{
	switch (ColorUseRule)
	{
	case ESlateColorStylingMode::UseColor_Foreground: return InWidgetStyle.GetForegroundColor();
	case ESlateColorStylingMode::UseColor_Foreground_Subdued: return InWidgetStyle.GetSubduedForegroundColor();
	default: return SpecifiedColor;
	}
}
