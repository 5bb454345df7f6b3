/*
 * Works out the field of view a camera should use from a stored angle, the camera's own angle and
 * the design angle. Angles become half-angle tangents, the axis constraint and aspect ratios
 * select a horizontal or vertical tangent, and the result is turned back into degrees from 1 to
 * 170.
 */
#include "Camera/NorvaSettingsFieldOfView.h"

namespace
{
constexpr double MinAngle = 1.0;
constexpr double MaxAngle = 170.0;
/** The vertical half-angle tangent of a 16:9 picture per unit of its horizontal one. */
constexpr double SixteenByNine = 0.5625;
/** Narrower than 16:9 (with a little room for rounding). */
constexpr double NarrowLimit = 1.777677777780304;
constexpr double DegreesToHalfRadians = 0.008726646259971648;
constexpr double HalfRadiansToDegrees = 114.59155902616465;

double HalfTangent(double Degrees)
{
	return FMath::Tan(FMath::Clamp(Degrees, MinAngle, MaxAngle) * DegreesToHalfRadians);
}
} // namespace

namespace NorvaSettings
{
FNorvaSettingsFieldOfViewResult ComputeFieldOfView(const FNorvaSettingsFieldOfViewRecord& Record, const FNorvaSettingsFieldOfViewInput& Input)
{
	FNorvaSettingsFieldOfViewResult Result;
	// NaN angles count as the smallest angle.
	const auto Angle = [](float Degrees) { return FMath::IsNaN(Degrees) ? MinAngle : double(Degrees); };
	// Stored 100, camera 45 and design 90 give 1.192 * 0.414 / 1.0 = 0.494, about 52.5 degrees.
	// The clamp in HalfTangent keeps the divisor above zero.
	const double Horizontal = HalfTangent(Angle(Record.FieldOfView)) * HalfTangent(Angle(Input.CameraFieldOfView)) / HalfTangent(Angle(Record.DesignFieldOfView));
	const double Vertical = Horizontal * SixteenByNine;
	const EAspectRatioAxisConstraint Constraint = Input.AxisConstraint;
	const bool bKeepNarrow = Record.bKeepHorizontalOnNarrowViews && !Input.bConstraintOverridden && Constraint == AspectRatio_MaintainYFOV;
	double Tangent = 0.0;
	if (Input.bConstrainAspectRatio && Input.ViewAspectRatio > 0.0f)
	{
		const double Aspect = Input.ViewAspectRatio;
		const bool bHorizontal = Constraint == AspectRatio_MaintainXFOV || (Constraint == AspectRatio_MajorAxisFOV && Aspect > 1.0) ||
			(bKeepNarrow && Aspect < NarrowLimit);
		Tangent = bHorizontal ? Horizontal : Aspect * Vertical;
	}
	else
	{
		const double Screen = Input.ScreenAspectRatio;
		if (bKeepNarrow && Screen > 0.0 && Screen < NarrowLimit)
		{
			Tangent = Horizontal;
			Result.AxisConstraint = AspectRatio_MaintainXFOV;
		}
		else if (Constraint == AspectRatio_MaintainXFOV || (Constraint == AspectRatio_MajorAxisFOV && (Screen > 1.0 || !(Screen > 0.0))))
		{
			// The negated comparison sends a zero, negative or NaN screen ratio here under the
			// major-axis constraint.
			Tangent = Horizontal;
		}
		else
		{
			// Without the legacy matrix, the vertical tangent is widened by the view's ratio when
			// that is known.
			Tangent = !Input.bLegacyVerticalMatrix && Input.ViewAspectRatio > 0.0f ? Vertical * Input.ViewAspectRatio : Vertical;
		}
	}
	Result.FieldOfView = float(FMath::Clamp(FMath::Atan(Tangent) * HalfRadiansToDegrees, MinAngle, MaxAngle));
	return Result;
}
} // namespace NorvaSettings
