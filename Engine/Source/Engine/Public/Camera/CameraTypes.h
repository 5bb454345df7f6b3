#pragma once
// What a camera shows: the view the camera manager computes each frame.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "CameraTypes.generated.h"

UENUM()
enum EAspectRatioAxisConstraint : uint8
{
	/** Keep the vertical field of view; the horizontal one follows the aspect ratio. */
	AspectRatio_MaintainYFOV = 0,
	/** Keep the horizontal field of view. */
	AspectRatio_MaintainXFOV = 1,
	/** Keep the field of view of the longer axis. */
	AspectRatio_MajorAxisFOV = 2,
	AspectRatio_MAX UMETA(Hidden),
};

namespace ECameraProjectionMode
{
enum Type : uint8
{
	Perspective,
	Orthographic,
};
}

/** One view: the field of view (horizontal, degrees), the aspect ratio and how the view fits the screen. */
struct FMinimalViewInfo
{
	FVector Location;
	FRotator Rotation;
	float FOV = 90.0f;
	float DesiredFOV = 90.0f;
	float OrthoWidth = 512.0f;
	float AspectRatio = 1.77777779f;
	bool bConstrainAspectRatio = false;
	/** The view's own axis constraint; empty: the local player's. */
	TOptional<EAspectRatioAxisConstraint> AspectRatioAxisConstraint;
	ECameraProjectionMode::Type ProjectionMode = ECameraProjectionMode::Perspective;
};
