#pragma once
// The engine's scalability system: one quality level per group, kept in the
// "sg." console variables at the Scalability set-by layer, and a resolution
// quality (percent) that drives r.ScreenPercentage.
//
// Each group has a level count (the read-only "sg.<Group>.NumLevels"
// variables, 5 by default). Setting a group's level also applies the
// console variables of the section "<Group>@<Level>" of the scalability
// configuration ("<Group>@Cine" for the top level) at the Scalability layer.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"

namespace Scalability
{
/** The levels of every group, after the resolution quality, in the engine's group order. */
struct FQualityLevels
{
	/** Percent of the output resolution the scene renders at; 0 or less leaves the screen percentage alone. */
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

	bool operator==(const FQualityLevels& Other) const;
	bool operator!=(const FQualityLevels& Other) const { return !(*this == Other); }

	/** Every group at Value, each limited to its group's levels; the resolution quality is left as it is. */
	void SetFromSingleQualityLevel(int32 Value);
	/** Every group at its top level minus Value (0 is each group's top level). */
	void SetFromSingleQualityLevelRelativeToMax(int32 Value);
	/** The common level when every group has the same one, else -1. */
	int32 GetSingleQualityLevel() const;
	/** The lowest level of any group. */
	int32 GetMinQualityLevel() const;
	/** Epic (3) for every group and full resolution. */
	void SetDefaults();
};

/** The number of groups after the resolution quality. */
inline constexpr int32 NumGroups = 11;

/** The group's level by number, 0 view distance ... 10 landscape; null for any other number. */
int32* GetGroupLevel(FQualityLevels& Levels, int32 Group);
const int32* GetGroupLevel(const FQualityLevels& Levels, int32 Group);
/** "ViewDistanceQuality" ... "LandscapeQuality"; empty for any other number. */
const TCHAR* GetGroupName(int32 Group);

/** The levels in effect (the "sg." variables). */
FQualityLevels GetQualityLevels();

/**
 * Writes the levels (each group limited to its levels, the resolution
 * quality to 0..100) into the "sg." variables at the Scalability layer and
 * announces them (OnScalabilitySettingsChanged) when they differ from the
 * levels in effect, or always with bForce.
 */
void SetQualityLevels(const FQualityLevels& QualityLevels, bool bForce = false);

/** How many levels each group has (the ResolutionQuality field holds 100). */
FQualityLevels GetQualityLevelCounts();

/** The engine's localised name of a level of a group with NumLevels levels ("Low" ... "Cinematic" for five). */
FText GetScalabilityNameFromQualityLevel(int32 QualityLevel, int32 NumLevels = 5);

/** Writes the levels in effect into the section "ScalabilityGroups" of an ini file (not flushed). */
void SaveState(const FString& IniName);
/** Sets the levels saved in that section at the Scalability layer; groups the file lacks keep theirs. */
void LoadState(const FString& IniName);

/**
 * The hardware benchmark's levels for this machine. There is no GPU to
 * measure: every group High at full resolution, unless the machine is
 * described otherwise (tests do).
 */
FQualityLevels BenchmarkQualityLevels(uint32 WorkScale = 10, float CPUMultiplier = 1.0f, float GPUMultiplier = 1.0f);

DECLARE_MULTICAST_DELEGATE_OneParam(FOnScalabilitySettingsChanged, const Scalability::FQualityLevels&);
/** Broadcast by SetQualityLevels when the levels in effect changed. */
extern FOnScalabilitySettingsChanged OnScalabilitySettingsChanged;
} // namespace Scalability
