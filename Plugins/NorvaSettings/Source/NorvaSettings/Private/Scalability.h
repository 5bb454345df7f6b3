#pragma once
// Stand-in until the engine layer has it: the engine's record of scalability
// levels, one per group after the resolution quality, in the engine's order.

#include "CoreMinimal.h"

namespace Scalability
{
struct FQualityLevels
{
	float ResolutionQuality = 100.0f;
	int32 ViewDistanceQuality = 3;
	int32 AntiAliasingQuality = 3;
	int32 ShadowQuality = 3;
	int32 GlobalIlluminationQuality = 3;
	int32 ReflectionQuality = 3;
	int32 PostProcessQuality = 3;
	int32 TextureQuality = 3;
	int32 EffectsQuality = 3;
	int32 FoliageQuality = 3;
	int32 ShadingQuality = 3;
	int32 LandscapeQuality = 3;
};
} // namespace Scalability
