#pragma once
// The Slate leaf that every drawn widget paints through: it calls one paint
// callback (which holds copies of everything it draws) and forwards pointer
// presses, drags and releases, capturing the mouse between press and
// release. Also the paint functions the drawn widgets share.

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

/** Draws the widget: allotted geometry, element list, layer, widget style (its tint multiplies every colour), draw effects. */
using FNorvaSettingsCoreUIPaintCallback =
	TFunction<void(const FGeometry&, FSlateWindowElementList&, int32, const FWidgetStyle&, ESlateDrawEffect)>;
/** A pointer press, move or release on the canvas. */
using FNorvaSettingsCoreUIPointerHandler = TFunction<FReply(const FGeometry&, const FPointerEvent&)>;

class SNorvaSettingsCoreUICanvas : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SNorvaSettingsCoreUICanvas) : _DesiredSize(FVector2D::ZeroVector) {}
		SLATE_ARGUMENT(FVector2D, DesiredSize)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SNorvaSettingsCoreUICanvas"); }

	/** Replaces the paint callback and invalidates paint. */
	void SetOnPaint(FNorvaSettingsCoreUIPaintCallback Callback);
	/** Replaces the three pointer handlers (no invalidation). */
	void SetPointerHandlers(FNorvaSettingsCoreUIPointerHandler Press, FNorvaSettingsCoreUIPointerHandler Move,
		FNorvaSettingsCoreUIPointerHandler Release);
	/** Called when the mouse capture of a press is taken away before its release. */
	void SetCaptureLostHandler(TFunction<void()> Handler) { CaptureLostHandler = MoveTemp(Handler); }
	/** Invalidates layout only when an axis moved by more than 0.0001. */
	void SetDesiredSize(const FVector2D& Size);
	/** How many layers the callback draws on (at least 1); paint reports them all to the widgets painted after. */
	void SetLayerCount(int32 Count);

	const FVector2D& GetStoredDesiredSize() const { return DesiredSize; }
	int32 GetLayerCount() const { return LayerCount; }
	bool IsPressed() const { return bPressed; }

	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent) override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	FNorvaSettingsCoreUIPaintCallback PaintCallback;
	FNorvaSettingsCoreUIPointerHandler PressHandler;
	FNorvaSettingsCoreUIPointerHandler MoveHandler;
	FNorvaSettingsCoreUIPointerHandler ReleaseHandler;
	TFunction<void()> CaptureLostHandler;
	FVector2D DesiredSize = FVector2D::ZeroVector;
	int32 LayerCount = 2;
	bool bPressed = false;
};

namespace NorvaSettingsCoreUI
{
/**
 * One box: Fill times Tint, rounded with max(Radius, 0) when bFixedRadius,
 * else with half its height (a pill); the outline (times Tint) only when it
 * has alpha, its width clamped at 0.
 */
void DrawRoundedBox(FSlateWindowElementList& ElementList, int32 Layer, const FPaintGeometry& PaintGeometry, const FLinearColor& Fill,
	float Radius, bool bFixedRadius, const FLinearColor& Tint, ESlateDrawEffect DrawEffects,
	const FLinearColor& Outline = FLinearColor::Transparent, float OutlineWidth = 0.f);

/**
 * A two-colour gradient over the rectangle at Offset with Size (local units),
 * from StartColour to EndColour left to right (bAlongX) or top to bottom.
 * Nothing when both colours are transparent or the size is empty.
 */
void DrawGradientBox(FSlateWindowElementList& ElementList, int32 Layer, const FGeometry& Geometry, const FVector2D& Offset,
	const FVector2D& Size, const FLinearColor& StartColour, const FLinearColor& EndColour, bool bAlongX, ESlateDrawEffect DrawEffects);

/**
 * The points of a dial arc: angle 0 is straight up and angles grow
 * clockwise, one segment per 7.5 degrees, at least 2.
 */
TArray<FVector2D> GetArcPoints(const FVector2D& Centre, float Radius, float StartDegrees, float EndDegrees);

/**
 * The points of an icon arc: angle 0 points right and angles grow
 * counter-clockwise, one segment per 9 degrees, at least 2.
 */
TArray<FVector2D> GetIconArcPoints(const FVector2D& Centre, float Radius, float FromDegrees, float ToDegrees);

/**
 * A dial arc (GetArcPoints) as one antialiased line of Thickness times the
 * geometry's scale. Nothing when the colour is transparent, the radius is
 * not positive or the sweep is empty.
 */
void DrawArc(FSlateWindowElementList& ElementList, int32 Layer, const FGeometry& Geometry, const FVector2D& Centre, float Radius,
	float StartDegrees, float EndDegrees, float Thickness, const FLinearColor& Colour, ESlateDrawEffect DrawEffects);
} // namespace NorvaSettingsCoreUI
