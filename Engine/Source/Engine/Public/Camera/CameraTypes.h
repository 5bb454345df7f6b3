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

/** Where a camera shake's offsets are expressed. */
UENUM()
enum class ECameraShakePlaySpace : uint8
{
	/** Relative to the camera: forward is the view's forward. */
	CameraLocal,
	/** In world axes. */
	World,
	/** In the axes of a rotation the caller gives. */
	UserDefined,
};

/**
 * One view: where the camera is, where it looks, the field of view
 * (horizontal, degrees), the aspect ratio and how the view fits the screen.
 */
struct FMinimalViewInfo
{
	FVector Location = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	float FOV = 90.0f;
	float DesiredFOV = 90.0f;
	float OrthoWidth = 512.0f;
	float AspectRatio = 1.77777779f;
	bool bConstrainAspectRatio = false;
	/** The view's own axis constraint; empty: the local player's. */
	TOptional<EAspectRatioAxisConstraint> AspectRatioAxisConstraint;
	ECameraProjectionMode::Type ProjectionMode = ECameraProjectionMode::Perspective;

	/**
	 * Moves this view towards the other by OtherWeight (0 keeps this one, 1
	 * takes the other): location, field of view, ortho width and aspect
	 * ratio linearly, rotation along the shortest way of each axis; the
	 * aspect ratio stays constrained when either view constrains it.
	 */
	void BlendViewInfo(const FMinimalViewInfo& OtherInfo, float OtherWeight);
};
