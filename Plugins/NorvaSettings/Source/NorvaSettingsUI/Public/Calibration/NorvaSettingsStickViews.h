#pragma once
// Drawn views of what the stick shaping does to a player's input: a stick's
// travel as a disc (dead zones as rings, a ring where the physical stick is,
// a dot where the game's input is) and the response curve. Each view is an
// overlay of a back and a front canvas; a redraw hands both new paint
// callbacks that hold copies of what they draw, so redraws stay cheap enough
// to run on every stick event.

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Input/NorvaSettingsInputModifiers.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "Widgets/NorvaSettingsCoreUICanvas.h"
#include "NorvaSettingsStickViews.generated.h"

class SOverlay;

namespace NorvaSettingsUI
{
/**
 * A disc of Diameter centred on Centre (local units): a box with corner
 * radius Diameter / 2, its outline only when the outline colour has alpha.
 * Colours are multiplied by Tint. Nothing when the diameter is not positive.
 */
void DrawDisc(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2D& Centre, float Diameter,
	const FLinearColor& Fill, const FLinearColor& Outline, float OutlineWidth, const FLinearColor& Tint, ESlateDrawEffect Effects);
/** One antialiased two-point line; Thickness is in Slate units. */
void DrawLine(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2D& From, const FVector2D& To,
	const FLinearColor& Colour, float Thickness, ESlateDrawEffect Effects);
/**
 * The response curve as points in 0..1: Segments + 1 even samples (at least
 * 2 segments) and the two knees, sorted, near-duplicates dropped, each with
 * its shaped output.
 */
TArray<FVector2D> BuildCurvePoints(const FNorvaSettingsStickShape& Shape, int32 Segments);
} // namespace NorvaSettingsUI

/** A widget drawn on two stacked canvases; subclasses paint both in PaintLayers. */
UCLASS(Abstract, HideDropdown)
class UNorvaSettingsLayeredView : public UWidget
{
	GENERATED_BODY()

public:
	~UNorvaSettingsLayeredView() override;

	/** Hands both canvases new paint callbacks for the current theme view; only stamps the theme while no Slate widget exists. */
	void Redraw();

	TSharedPtr<SNorvaSettingsCoreUICanvas> GetBackCanvas() const { return BackCanvas; }
	TSharedPtr<SNorvaSettingsCoreUICanvas> GetFrontCanvas() const { return FrontCanvas; }

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

	virtual void PaintLayers(
		SNorvaSettingsCoreUICanvas& /*Back*/, SNorvaSettingsCoreUICanvas& /*Front*/, const FNorvaSettingsCoreUIThemeView& /*View*/)
	{
	}
	/** Both canvases ask for a square of Side. */
	static void SetLayerSide(SNorvaSettingsCoreUICanvas& Back, SNorvaSettingsCoreUICanvas& Front, float Side);

private:
	TSharedPtr<SOverlay> Overlay;
	TSharedPtr<SNorvaSettingsCoreUICanvas> BackCanvas;
	TSharedPtr<SNorvaSettingsCoreUICanvas> FrontCanvas;
	FNorvaSettingsCoreUIThemeBinding ThemeBinding;
};

/** A stick's travel: the dead zones, the physical stick (ring) and the game's input after shaping and inversion (dot). */
UCLASS()
class UNorvaSettingsStickView : public UNorvaSettingsLayeredView
{
	GENERATED_BODY()

public:
	/** Side of the square view in Slate units before density. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float Diameter = 200.f;

	FNorvaSettingsStickShape Shape;
	/** The raw stick value, x right, y up. */
	FVector2D StickInput = FVector2D::ZeroVector;
	bool bInvertX = false;
	bool bInvertY = false;
	/** Draw the ring and the dot. */
	bool bLive = true;

	/** At least 48 units. */
	void SetViewSize(float Size);
	void SetStickSettings(const FNorvaSettingsStickShape& InShape, bool bInInvertX, bool bInInvertY);
	void SetGameInput(const FVector2D& InStickInput);
	void SetLive(bool bInLive);

protected:
	void PaintLayers(SNorvaSettingsCoreUICanvas& Back, SNorvaSettingsCoreUICanvas& Front, const FNorvaSettingsCoreUIThemeView& View) override;
};

/** The response curve: input across, output up, a dashed identity line and a marker at the current deflection. */
UCLASS()
class UNorvaSettingsCurveView : public UNorvaSettingsLayeredView
{
	GENERATED_BODY()

public:
	/** Side of the square view in Slate units before density. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float Side = 200.f;

	/** The owner writes these, then calls Redraw. */
	FNorvaSettingsStickShape Shape;
	/** Magnitude (0..1) at which the marker sits. */
	float Input = 0.f;
	bool bShowMarker = true;

protected:
	void PaintLayers(SNorvaSettingsCoreUICanvas& Back, SNorvaSettingsCoreUICanvas& Front, const FNorvaSettingsCoreUIThemeView& View) override;
};
