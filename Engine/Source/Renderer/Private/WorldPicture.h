#pragma once
// The picture of the world under the UI: each local player's final camera view
// in its part of the viewport, the level's static meshes as flat-shaded solids
// through a depth buffer (one directional light and an ambient term), over a
// sky and a floor colour. It shows what the game does to the view (camera,
// field of view, materials, screen percentage, display gamma); it is not a
// renderer for anything else.

#include "CoreMinimal.h"
#include "Math/Color.h"

class UGameViewportClient;
class UWorld;

namespace NorvaWorldPicture
{
/** A solid box of the level: its corners in the world (bit 0, 1, 2 of the index: +X, +Y, +Z of the mesh) and its base colour. */
struct FSceneBox
{
	FVector Corners[8];
	FLinearColor Colour;
};

/** One player's view, and where it lands in the picture (pixels). */
struct FView
{
	FVector Location = FVector::ZeroVector;
	FVector Forward = FVector(1.0, 0.0, 0.0);
	FVector Right = FVector(0.0, 1.0, 0.0);
	FVector Up = FVector(0.0, 0.0, 1.0);
	/** The projection's multipliers over the tangent of half the field of view, as the engine's projection has them. */
	double ScaleX = 1.0;
	double ScaleY = 1.0;
	int32 X = 0;
	int32 Y = 0;
	int32 Width = 0;
	int32 Height = 0;
};

/** What the engine's settings make of the picture. */
struct FPictureSettings
{
	/** Share of the view's resolution the world is drawn at, in percent (r.ScreenPercentage). */
	float ScreenPercentage = 100.f;
	/** The gamma the picture is shown with (the engine's DisplayGamma); 2.2 shows colours as they are. */
	float DisplayGamma = 2.2f;
};

/** A 32-bit ARGB image (Cairo's, opaque) the world is drawn into. */
struct FTarget
{
	uint8* Data = nullptr;
	int32 Width = 0;
	int32 Height = 0;
	int32 Stride = 0;
};

/** The boxes of a world's static meshes that show: registered, not hidden in game, with a mesh; slot 0's "Colour" colours each. */
void GatherScene(const UWorld* World, TArray<FSceneBox>& OutBoxes);
/** The players' views of the viewport, clipped to a picture of that size; empty when no player has a camera. */
void GatherViews(const UGameViewportClient& Client, int32 PictureWidth, int32 PictureHeight, TArray<FView>& OutViews);
/** The engine's settings in effect now. */
FPictureSettings GetPictureSettings();

/** Draws views of a scene; keeps its buffers between frames. */
class FPainter
{
public:
	FPainter();
	~FPainter();
	FPainter(const FPainter&) = delete;
	FPainter& operator=(const FPainter&) = delete;

	/** Draws the viewport's world as its players see it; false (nothing drawn) when there is no view to draw. */
	bool DrawViewport(const UGameViewportClient& Client, const FTarget& Target);
	/** Draws one view of the boxes into its rectangle of the target. */
	void DrawView(const FView& View, const TArray<FSceneBox>& Boxes, const FPictureSettings& Settings, const FTarget& Target);

private:
	struct FImpl;
	TUniquePtr<FImpl> Impl;
};
} // namespace NorvaWorldPicture
