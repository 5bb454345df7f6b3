#pragma once
// How a sound's loudness falls off with the listener's distance from it.
// Only the sphere shape with the linear falloff is modelled: full volume
// within the sphere's radius (AttenuationShapeExtents.X), then a straight
// fall to silence over FalloffDistance.

#include "CoreMinimal.h"
#include "Math/Transform.h"
#include "UObject/Object.h"
#include "SoundAttenuation.generated.h"

namespace EAttenuationShape
{
enum Type
{
	Sphere,
	Capsule,
	Box,
	Cone,
};
}

enum class EAttenuationDistanceModel : uint8
{
	Linear,
	Logarithmic,
	Inverse,
	LogReverse,
	NaturalSound,
	Custom,
};

struct FSoundAttenuationSettings
{
	/** Loudness falls off with distance; off: heard at full volume everywhere. */
	bool bAttenuate = true;
	/** Placed in space (panning is not modelled). */
	bool bSpatialize = true;
	EAttenuationShape::Type AttenuationShape = EAttenuationShape::Sphere;
	/** X: the radius of full volume. */
	FVector AttenuationShapeExtents = FVector(400.0, 0.0, 0.0);
	/** Distance beyond the radius over which the sound fades to silence. */
	float FalloffDistance = 3600.0f;
	/** Only Linear is modelled; the others fall off as Linear does. */
	EAttenuationDistanceModel DistanceAlgorithm = EAttenuationDistanceModel::Linear;

	/** The volume factor (0 to 1) of a sound at Origin heard at Location. */
	float Evaluate(const FTransform& Origin, const FVector& Location, float DistanceScale = 1.0f) const;
};

UCLASS()
class USoundAttenuation : public UObject
{
	GENERATED_BODY()

public:
	FSoundAttenuationSettings Attenuation;
};
