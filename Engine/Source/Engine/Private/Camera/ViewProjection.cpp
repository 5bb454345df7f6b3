// Projection between the world and a player's part of the screen, from the
// player's last camera view and the viewport's size, as the engine's scene
// view does it (its near plane at 10 units).

#include "Camera/PlayerCameraManager.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "ViewMath.h"

namespace
{
// Depth along the view direction at which a perspective deprojection places its world point.
// Projecting does not test against it, so a point 5 units ahead of the camera still gets a screen
// position.
constexpr double NearClippingPlane = 10.0;

// Filled by GetProjection and valid only when that returns true, since a late failure leaves it
// partly written.
struct FProjection
{
	/** The player's view rectangle in viewport pixels, letterboxed when the view keeps its aspect ratio. */
	FVector2D RectMin;
	FVector2D RectSize;
	FMinimalViewInfo View;
	NorvaViewMath::FAxes Axes;
	/** The projection's axis multipliers over the tangent of half the field of view (perspective). */
	double ScaleX = 1.0;
	double ScaleY = 1.0;
	/** Half the view's width and height in world units (orthographic). */
	double HalfOrthoX = 1.0;
	double HalfOrthoY = 1.0;
};

bool GetProjection(const APlayerController* Player, FProjection& Out)
{
	const ULocalPlayer* LocalPlayer = Player ? Player->GetLocalPlayer() : nullptr;
	const APlayerCameraManager* Camera = Player ? Player->PlayerCameraManager.Get() : nullptr;
	if (!LocalPlayer || !LocalPlayer->ViewportClient || !Camera)
	{
		return false;
	}
	FVector2D ViewportSize;
	LocalPlayer->ViewportClient->GetViewportSize(ViewportSize);
	// Origin and Size are shares of the viewport, cut to whole pixels: half of a width of 1365
	// gives 682.
	FVector2D Min(FMath::TruncToDouble(LocalPlayer->Origin.X * ViewportSize.X), FMath::TruncToDouble(LocalPlayer->Origin.Y * ViewportSize.Y));
	FVector2D Size(FMath::TruncToDouble(LocalPlayer->Size.X * ViewportSize.X), FMath::TruncToDouble(LocalPlayer->Size.Y * ViewportSize.Y));
	if (Size.X <= 0.0 || Size.Y <= 0.0)
	{
		return false;
	}
	Out.View = Camera->GetCameraCacheView();
	// Without a usable ratio the rectangle's own shape is taken, which adds no bars and keeps the
	// division by AspectRatio below valid.
	const double AspectRatio = Out.View.AspectRatio > 0.f ? double(Out.View.AspectRatio) : Size.X / Size.Y;
	double XMultiplier = 1.0, YMultiplier = 1.0;
	if (Out.View.bConstrainAspectRatio)
	{
		// Black bars keep the view's shape inside the player's rectangle.
		const double RectAspect = Size.X / Size.Y;
		// A view wider than the rectangle gets bars above and below. Ratio 2 in 1000 x 1000 gives
		// a height of 500 and moves the top down by 250.
		if (AspectRatio > RectAspect)
		{
			const double Height = FMath::TruncToDouble(Size.X / AspectRatio);
			Min.Y += FMath::TruncToDouble((Size.Y - Height) * 0.5);
			Size.Y = Height;
		}
		else if (AspectRatio < RectAspect)
		{
			const double Width = FMath::TruncToDouble(Size.Y * AspectRatio);
			Min.X += FMath::TruncToDouble((Size.X - Width) * 0.5);
			Size.X = Width;
		}
		// The field of view stays horizontal here, so only the vertical scale takes the ratio.
		YMultiplier = AspectRatio;
	}
	else
	{
		const EAspectRatioAxisConstraint Constraint = Out.View.AspectRatioAxisConstraint.Get(LocalPlayer->AspectRatioAxisConstraint);
		// This branch reads the field of view as horizontal, the other as vertical. At 1600 x 900
		// the first stretches Y by 1.78, the second shrinks X to 0.5625. A square rectangle under
		// the major axis rule takes the second.
		if ((Size.X > Size.Y && Constraint == AspectRatio_MajorAxisFOV) || Constraint == AspectRatio_MaintainXFOV)
		{
			YMultiplier = Size.X / Size.Y;
		}
		else
		{
			XMultiplier = Size.Y / Size.X;
		}
	}
	// Checked again because cutting to whole pixels can leave a letterboxed side at 0, and
	// deprojecting divides by both sides.
	if (Size.X <= 0.0 || Size.Y <= 0.0)
	{
		return false;
	}
	Out.RectMin = Min;
	Out.RectSize = Size;
	Out.Axes = NorvaViewMath::AxesOf(Out.View.Rotation);
	// The limits on the angle keep the tangent above zero and finite. A field of view of 90
	// degrees gives a half angle of 45 and a tangent of 1, so the scales equal the multipliers.
	const double HalfFOV = FMath::DegreesToRadians(FMath::Max(0.001, double(Out.View.FOV))) * 0.5;
	const double TanHalf = FMath::Tan(FMath::Min(HalfFOV, FMath::DegreesToRadians(89.99)));
	Out.ScaleX = XMultiplier / TanHalf;
	Out.ScaleY = YMultiplier / TanHalf;
	Out.HalfOrthoX = FMath::Max(double(Out.View.OrthoWidth), 0.001) * 0.5 / XMultiplier;
	Out.HalfOrthoY = FMath::Max(double(Out.View.OrthoWidth), 0.001) * 0.5 / YMultiplier;
	return true;
}
} // namespace

// A point outside the view rectangle still succeeds, with coordinates beyond its edges. Without a
// projection the output is zeroed, but for a point behind a perspective camera it keeps the
// caller's value.
bool UGameplayStatics::ProjectWorldToScreen(APlayerController const* Player, const FVector& WorldPosition, FVector2D& ScreenPosition,
	bool bPlayerViewportRelative)
{
	FProjection Projection;
	if (!GetProjection(Player, Projection))
	{
		ScreenPosition = FVector2D(0.0, 0.0);
		return false;
	}
	const FVector Delta = WorldPosition - Projection.View.Location;
	const double Forward = Delta | Projection.Axes.Forward;
	double NdcX, NdcY;
	if (Projection.View.ProjectionMode == ECameraProjectionMode::Orthographic)
	{
		NdcX = (Delta | Projection.Axes.Right) / Projection.HalfOrthoX;
		NdcY = (Delta | Projection.Axes.Up) / Projection.HalfOrthoY;
	}
	else
	{
		// Dividing by a zero or negative depth would give no position or a mirrored one.
		if (Forward <= 0.0)
		{
			return false;
		}
		NdcX = (Delta | Projection.Axes.Right) / Forward * Projection.ScaleX;
		NdcY = (Delta | Projection.Axes.Up) / Forward * Projection.ScaleY;
	}
	ScreenPosition.X = Projection.RectMin.X + (0.5 + NdcX * 0.5) * Projection.RectSize.X;
	// Screen Y grows downwards while NdcY grows upwards, hence the minus: NdcY 0.5 in a height of
	// 1080 lies 270 pixels below the top.
	ScreenPosition.Y = Projection.RectMin.Y + (0.5 - NdcY * 0.5) * Projection.RectSize.Y;
	if (bPlayerViewportRelative)
	{
		ScreenPosition.X -= Projection.RectMin.X;
		ScreenPosition.Y -= Projection.RectMin.Y;
	}
	return true;
}

bool UGameplayStatics::DeprojectScreenToWorld(APlayerController const* Player, const FVector2D& ScreenPosition, FVector& WorldPosition,
	FVector& WorldDirection)
{
	FProjection Projection;
	if (!GetProjection(Player, Projection))
	{
		WorldPosition = FVector::ZeroVector;
		WorldDirection = FVector::ZeroVector;
		return false;
	}
	// Undoes the mapping of ProjectWorldToScreen. The input must be in whole-viewport pixels, not
	// relative to the player's rectangle, because RectMin is subtracted here.
	const double NdcX = ((ScreenPosition.X - Projection.RectMin.X) / Projection.RectSize.X - 0.5) * 2.0;
	const double NdcY = (0.5 - (ScreenPosition.Y - Projection.RectMin.Y) / Projection.RectSize.Y) * 2.0;
	const NorvaViewMath::FAxes& Axes = Projection.Axes;
	if (Projection.View.ProjectionMode == ECameraProjectionMode::Orthographic)
	{
		// Orthographic rays are parallel, so the pixel shifts the start point and leaves the
		// direction alone.
		WorldPosition = Projection.View.Location + Axes.Right * (NdcX * Projection.HalfOrthoX) + Axes.Up * (NdcY * Projection.HalfOrthoY);
		WorldDirection = Axes.Forward;
		return true;
	}
	// Forward has a weight of exactly 1, so the scaled ray ends at depth 10, not at distance 10.
	// With ScaleX 1, the right edge at mid height gives a point 10 ahead and 10 to the right.
	const FVector Ray = Axes.Forward + Axes.Right * (NdcX / Projection.ScaleX) + Axes.Up * (NdcY / Projection.ScaleY);
	WorldPosition = Projection.View.Location + Ray * NearClippingPlane;
	WorldDirection = Ray / Ray.Size();
	return true;
}

bool APlayerController::ProjectWorldLocationToScreen(FVector WorldLocation, FVector2D& ScreenLocation, bool bPlayerViewportRelative) const
{
	return UGameplayStatics::ProjectWorldToScreen(this, WorldLocation, ScreenLocation, bPlayerViewportRelative);
}

bool APlayerController::DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation, FVector& WorldDirection) const
{
	return UGameplayStatics::DeprojectScreenToWorld(this, FVector2D(ScreenX, ScreenY), WorldLocation, WorldDirection);
}
