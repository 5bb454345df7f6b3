#pragma once
// The player's field of view applied to whatever the game's camera shows:
// the camera's field of view is scaled by the ratio between the player's
// choice and the game's design value (on the tangents of the half angles),
// and kept right on screens of any shape and in split screen.

#include "Camera/CameraTypes.h"
#include "Camera/NorvaSettingsCameraSubsystem.h"

/** What the modifier knows of the view being computed. */
struct FNorvaSettingsFieldOfViewInput
{
	/** The camera's field of view, degrees. */
	float CameraFieldOfView = 90.0f;
	/** The view's aspect ratio. */
	float ViewAspectRatio = 0.0f;
	bool bConstrainAspectRatio = false;
	/** Width / height of the player's view; 0 when the height is 0. */
	float ScreenAspectRatio = 0.0f;
	EAspectRatioAxisConstraint AxisConstraint = AspectRatio_MaintainYFOV;
	/** The view has its own axis constraint. */
	bool bConstraintOverridden = false;
	/** r.UseLegacyMaintainYFOVViewMatrix. */
	bool bLegacyVerticalMatrix = false;
};

struct FNorvaSettingsFieldOfViewResult
{
	float FieldOfView = 90.0f;
	/** Present when the view must keep its horizontal field instead (narrow screens). */
	TOptional<EAspectRatioAxisConstraint> AxisConstraint;
};

namespace NorvaSettings
{
FNorvaSettingsFieldOfViewResult ComputeFieldOfView(const FNorvaSettingsFieldOfViewRecord& Record, const FNorvaSettingsFieldOfViewInput& Input);
}
