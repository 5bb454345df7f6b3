/*
 * Turns the distance from a sound's origin into a linear volume factor between 1 and 0.
 */
#include "Sound/SoundAttenuation.h"

float FSoundAttenuationSettings::Evaluate(const FTransform& Origin, const FVector& Location, float DistanceScale) const
{
	if (!bAttenuate)
	{
		return 1.0f;
	}
	const double Radius = AttenuationShapeExtents.X > 0.0 ? AttenuationShapeExtents.X : 0.0;
	const double Distance = (Location - Origin.GetTranslation()).Size() * double(DistanceScale > 0.0f ? DistanceScale : 1.0f);
	if (Distance <= Radius)
	{
		return 1.0f;
	}
	if (!(FalloffDistance > 0.0f))
	{
		return 0.0f;
	}
	// Radius 100, falloff 400 and distance 200 give 0.25 beyond, so a factor of 0.75.
	const double Beyond = (Distance - Radius) / double(FalloffDistance);
	return Beyond >= 1.0 ? 0.0f : float(1.0 - Beyond);
}
