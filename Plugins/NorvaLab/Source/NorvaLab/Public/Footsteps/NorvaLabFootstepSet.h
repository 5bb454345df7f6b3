#pragma once
// Which footstep sounds a level plays: a list per physical surface, a
// fallback, stride timing per gait and loudness rules.

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "NorvaLabFootstepSet.generated.h"

class UPhysicalMaterial;
class USoundBase;

UENUM(BlueprintType)
enum class ENorvaLabGait : uint8
{
	Walking = 0,
	Sprinting = 1,
	Crouched = 2,
};

USTRUCT(BlueprintType)
struct FNorvaLabFootstepSurface
{
	GENERATED_BODY()

	/** Copied into the step records. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName Name;

	/** The material that selects this surface. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TObjectPtr<UPhysicalMaterial> PhysicalMaterial;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<TObjectPtr<USoundBase>> Steps;
};

UCLASS(BlueprintType)
class UNorvaLabFootstepSet : public UDataAsset
{
	GENERATED_BODY()

public:
	/** Used when no surface matches. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaLabFootstepSurface Fallback;

	/** Matched by physical material; the first match wins. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaLabFootstepSurface> Surfaces;

	/** Seconds per step at each gait's top speed. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float WalkingStride = 0.55f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float SprintingStride = 0.38f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float CrouchedStride = 0.75f;

	/** Slower horizontal speeds make no steps. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float MinimumSpeed = 50.f;

	/** Loudness in decibels (walking steps play at 0). */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float SprintingVolume = 2.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float CrouchedVolume = -6.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float LandingVolume = 3.f;

	/** Smallest fall height that plays a landing step. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float LandingDrop = 50.f;

	/** Random pitch spread, ± as a factor around 1. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float PitchVariation = 0.03f;
	/** Random loudness spread, ± decibels. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float VolumeVariation = 1.5f;

	/** How many of a surface's last picks are not repeated. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	int32 RecentToSkip = 2;

	/** Other players' steps: full loudness within this radius, then fading out over the falloff. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float OtherPlayersInnerRadius = 100.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float OtherPlayersFalloff = 1900.f;
};
