#pragma once
// The paint element list: what a frame draws, in order, each element with its
// layer, window-space geometry, clip and draw effects. Widgets record into it
// in OnPaint; a renderer (or a test) reads it back.

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Geometry.h"
#include "Styling/SlateBrush.h"
#include "Types/SlateEnums.h"

enum class EElementType : uint8
{
	ET_Box,
	ET_Text,
	ET_Lines,
	ET_Gradient,
	/** Blurs what was drawn below it inside its box (the background blur). */
	ET_PostProcessPass,
};

struct FSlateGradientStop
{
	FSlateGradientStop(const FVector2D& InPosition, const FLinearColor& InColor) : Position(InPosition), Color(InColor) {}
	/** Local position of the stop; only the axis across the gradient counts. */
	FVector2D Position;
	FLinearColor Color;
};

class FSlateDrawElement
{
public:
	/** A box drawn with a brush in the colour InTint (callers multiply in the brush's tint). */
	static FSlateDrawElement& MakeBox(class FSlateWindowElementList& ElementList, int32 InLayer,
		const FPaintGeometry& PaintGeometry, const FSlateBrush* InBrush,
		ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None, const FLinearColor& InTint = FLinearColor::White);
	/** One line of text whose top-left is the geometry's origin. */
	static FSlateDrawElement& MakeText(class FSlateWindowElementList& ElementList, int32 InLayer,
		const FPaintGeometry& PaintGeometry, const FString& InText, const FSlateFontInfo& InFontInfo,
		ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None, const FLinearColor& InTint = FLinearColor::White);
	static FSlateDrawElement& MakeText(class FSlateWindowElementList& ElementList, int32 InLayer,
		const FPaintGeometry& PaintGeometry, const FText& InText, const FSlateFontInfo& InFontInfo,
		ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None, const FLinearColor& InTint = FLinearColor::White)
	{
		return MakeText(ElementList, InLayer, PaintGeometry, InText.ToString(), InFontInfo, InDrawEffects, InTint);
	}
	/** A polyline through local points. */
	static FSlateDrawElement& MakeLines(class FSlateWindowElementList& ElementList, int32 InLayer,
		const FPaintGeometry& PaintGeometry, TArray<FVector2D> Points, ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None,
		const FLinearColor& InTint = FLinearColor::White, bool bAntialias = true, float Thickness = 1.f);
	/** A linear gradient across the box (stops along X for a vertical orientation, as the engine has it). */
	static FSlateDrawElement& MakeGradient(class FSlateWindowElementList& ElementList, int32 InLayer,
		const FPaintGeometry& PaintGeometry, TArray<FSlateGradientStop> InGradientStops, EOrientation InGradientType,
		ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None, const FVector4& CornerRadius = FVector4(0.0));

	/**
	 * Blurs what is already drawn inside the box. Params: X the kernel size in pixels (odd; how
	 * far the blur reaches is half of it), Y the strength (the Gaussian's deviation in pixels),
	 * Z and W the target size the widget asked for. CornerRadius rounds the blurred area.
	 */
	static FSlateDrawElement& MakePostProcessPass(class FSlateWindowElementList& ElementList, int32 InLayer,
		const FPaintGeometry& PaintGeometry, const FVector4& Params, int32 DownsampleAmount,
		const FVector4& CornerRadius = FVector4(0.0));

	EElementType GetElementType() const { return ElementType; }
	int32 GetLayer() const { return Layer; }
	const FPaintGeometry& GetPaintGeometry() const { return Geometry; }
	ESlateDrawEffect GetDrawEffects() const { return DrawEffects; }
	/** The element's colour. */
	const FLinearColor& GetTint() const { return Tint; }
	/** Boxes: a copy of the brush. */
	const FSlateBrush& GetBrush() const { return Brush; }
	const FString& GetText() const { return Text; }
	const FSlateFontInfo& GetFont() const { return Font; }
	const TArray<FVector2D>& GetPoints() const { return Points; }
	float GetThickness() const { return Thickness; }
	bool IsAntialiased() const { return bAntialias; }
	const TArray<FSlateGradientStop>& GetGradientStops() const { return GradientStops; }
	EOrientation GetGradientOrientation() const { return GradientOrientation; }
	const FVector4& GetCornerRadius() const { return CornerRadius; }
	/** Post-process passes: the parameters and downsampling they were made with. */
	const FVector4& GetPostProcessParams() const { return PostProcessParams; }
	int32 GetDownsampleAmount() const { return DownsampleAmount; }
	/** Window-space clip in effect when the element was made; unset when nothing clips. */
	const TOptional<FSlateRect>& GetClip() const { return Clip; }
	/** Window-space bounds of the element. */
	FSlateRect GetRenderBoundingRect() const { return Geometry.GetRenderBoundingRect(); }

private:
	EElementType ElementType = EElementType::ET_Box;
	int32 Layer = 0;
	FPaintGeometry Geometry;
	ESlateDrawEffect DrawEffects = ESlateDrawEffect::None;
	FLinearColor Tint = FLinearColor::White;
	FSlateBrush Brush;
	FString Text;
	FSlateFontInfo Font;
	TArray<FVector2D> Points;
	float Thickness = 1.f;
	bool bAntialias = true;
	TArray<FSlateGradientStop> GradientStops;
	EOrientation GradientOrientation = Orient_Vertical;
	FVector4 CornerRadius;
	FVector4 PostProcessParams;
	int32 DownsampleAmount = 0;
	TOptional<FSlateRect> Clip;

	static FSlateDrawElement& Add(class FSlateWindowElementList& ElementList, EElementType Type, int32 InLayer,
		const FPaintGeometry& PaintGeometry, ESlateDrawEffect InDrawEffects);
	friend class FSlateWindowElementList;
};

/** A clip rectangle in window space. Clips nest by intersection. */
struct FSlateClippingZone
{
	explicit FSlateClippingZone(const FSlateRect& InRect) : Rect(InRect) {}
	explicit FSlateClippingZone(const FGeometry& Geometry) : Rect(Geometry.GetRenderBoundingRect()) {}
	FSlateRect Rect;
};

class FSlateWindowElementList
{
public:
	FSlateWindowElementList() = default;
	/** The elements in the order they were made (a renderer sorts them by layer, keeping that order within one). */
	const TArray<FSlateDrawElement>& GetDrawElements() const { return Elements; }
	/** The elements sorted by layer, stable within a layer: the order they are drawn in. */
	TArray<const FSlateDrawElement*> GetSortedDrawElements() const;
	void ResetElementList()
	{
		Elements.clear();
		ClipStack.clear();
	}
	void PushClip(const FSlateClippingZone& InClipZone);
	void PopClip();
	/** The clip in effect; unset when none. */
	TOptional<FSlateRect> GetCurrentClip() const
	{
		return ClipStack.empty() ? TOptional<FSlateRect>() : TOptional<FSlateRect>(ClipStack.back());
	}

private:
	TArray<FSlateDrawElement> Elements;
	TArray<FSlateRect> ClipStack;
	friend class FSlateDrawElement;
};
