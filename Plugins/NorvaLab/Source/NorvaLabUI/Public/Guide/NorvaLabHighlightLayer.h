#pragma once
// A full-viewport overlay that shows where the running tour step points: a
// dashed outline around a widget (the screen dimmed around it when the step
// asks), a round pointer at the edge of a scroll box when the widget is
// scrolled out of sight, a bracket frame with its distance around a thing in
// the level, or a round arrow at the screen edge towards a thing off screen.
// Everything is worked out while painting; only the cross-fade is kept.

#include "CoreMinimal.h"
#include "Guide/NorvaLabGuideTypes.h"
#include "Layout/SlateRect.h"
#include "NorvaLabHighlightDrawing.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabHighlightLayer.generated.h"

/** One computed highlight; rectangles are in the layer's local space. */
struct FNorvaLabHighlightState
{
	/** A dashed outline around FrameRect. */
	bool bFrame = false;
	FSlateRect FrameRect;
	float FrameRadius = 0.f;
	/** Dim DimRect, except the outline's hole. */
	bool bDim = false;
	FSlateRect DimRect;
	bool bScrollPointer = false;
	FVector2D ScrollPointer = FVector2D::ZeroVector;
	/** The scroll pointer's chevron points down (else up). */
	bool bPointDown = false;
	/** A bracket frame around WorldRect with DistanceText under it. */
	bool bWorldFrame = false;
	FSlateRect WorldRect;
	FText DistanceText;
	bool bEdgePointer = false;
	FVector2D EdgePointer = FVector2D::ZeroVector;
	/** Degrees, 0 pointing right, clockwise positive (y down). */
	float EdgeAngle = 0.f;
	/** Drawn beside a pointer. */
	FText Label;
	/** (0, 0, layer width, layer height). */
	FSlateRect Bounds;
	/** Identity of the highlight; empty when nothing is shown. */
	FString Key;

	bool ShowsSomething() const { return bFrame || bScrollPointer || bWorldFrame || bEdgePointer; }
};

/** Maps a desktop point into the layer's local space. */
using FNorvaLabToLocal = TFunction<FVector2D(const FVector2D&)>;

UCLASS()
class UNorvaLabHighlightLayer : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** The highlight of the guide's running step for the owning player now; the empty state when there is none. */
	FNorvaLabHighlightState ComputeHighlight(const FGeometry& Geometry) const;
	/** The highlight of a placement in a layer of LocalSize; ProjectWorld gives layer points, CameraLocation is in world units. */
	FNorvaLabHighlightState BuildHighlightState(const FNorvaLabTargetPlacement& Placement, const FVector2D& LocalSize, const FNorvaLabToLocal& ToLocal,
		const FNorvaLabProjectPoint& ProjectWorld, const FVector& CameraLocation) const;
	/** Paints the state at the opacity on Layer and the two layers above it; nothing when it shows nothing or Opacity is not above 0. */
	void DrawHighlight(const FNorvaLabHighlightState& State, float Opacity, const FGeometry& Geometry, FSlateWindowElementList& Elements,
		int32 Layer) const;

	/** Room the dock keeps at the bottom of the view; written by the dock. */
	float BottomInset = 0.f;

	// The cross-fade between highlights, advanced while painting.
	/** 0 steady, 1 fading the current highlight in, 2 fading the old highlight out. */
	mutable uint8 Phase = 0;
	/** Application time when the phase began. */
	mutable double PhaseStartTime = 0.0;
	/** The opacity the current highlight was last drawn with. */
	mutable float Alpha = 0.f;
	/** Alpha when the highlight changed. */
	mutable float OldAlpha = 0.f;
	mutable FString ShownKey;
	mutable FNorvaLabHighlightState CurrentState;
	/** The highlight being faded out. */
	mutable FNorvaLabHighlightState OldState;

protected:
	int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	/** What one DrawHighlight paints with. */
	struct FDrawContext
	{
		const FNorvaLabHighlightState& State;
		const FNorvaSettingsCoreUIThemeView& View;
		const FGeometry& Geometry;
		FSlateWindowElementList& Elements;
		int32 Layer;
		FLinearColor Accent;
		FLinearColor Text;
		FLinearColor Surface;
	};
	/** A disc with the icon (turned by Angle degrees) and, when the state has one, its label. */
	static void DrawPointer(const FDrawContext& Context, const FVector2D& Centre, float Size, ENorvaSettingsCoreUIIcon Icon, float Angle);
};
