#pragma once
// The footsteps of a showcase character: steps by gait and stride while it
// moves on the ground, a louder step when it lands, the sound picked by the
// surface under it. The local player hears its own steps without position;
// other players' steps are placed at their feet.

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Containers/Map.h"
#include "Footsteps/NorvaLabFootstepSet.h"
#include "Math/RandomStream.h"
#include "NorvaLabFootsteps.generated.h"

class USoundAttenuation;
class USoundBase;

/** One played step. */
USTRUCT(BlueprintType)
struct FNorvaLabStep
{
	GENERATED_BODY()

	/** The surface's name (the fallback's when nothing matched). */
	UPROPERTY(BlueprintReadOnly)
	FName Surface;

	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<USoundBase> Sound;

	UPROPERTY(BlueprintReadOnly)
	ENorvaLabGait Gait = ENorvaLabGait::Walking;

	UPROPERTY(BlueprintReadOnly)
	bool bLanding = false;

	/** Loudness after the random spread. */
	UPROPERTY(BlueprintReadOnly)
	float Decibels = 0.f;

	/** The amplitude factor played. */
	UPROPERTY(BlueprintReadOnly)
	float Volume = 1.f;

	UPROPERTY(BlueprintReadOnly)
	float Pitch = 1.f;

	/** Played in 3D (another player's character). */
	UPROPERTY(BlueprintReadOnly)
	bool bSpatial = false;

	/** Where a spatial step was played; zero for the local player. */
	UPROPERTY(BlueprintReadOnly)
	FVector Location = FVector::ZeroVector;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNorvaLabOnStep, const FNorvaLabStep&, Step);

UCLASS(Config = Engine)
class UNorvaLabFootsteps : public UActorComponent
{
	GENERATED_BODY()

public:
	UNorvaLabFootsteps();

	UFUNCTION(BlueprintPure)
	ENorvaLabGait GetGait() const;

	/** Uses another set from now on (the recent picks and the running stride start over). */
	UFUNCTION(BlueprintCallable)
	void SetFootstepSet(UNorvaLabFootstepSet* InSet);

	/** Plays one step now. */
	void PlayStep(ENorvaLabGait Gait, float Decibels, bool bLanding);
	/** The character landed from a fall of that height. */
	void PlayLandingStep(float FallHeight);

	/** Steps played so far. */
	int32 GetStepCount() const { return StepCount; }

	void InitializeComponent() override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	UPROPERTY(EditAnywhere)
	TObjectPtr<UNorvaLabFootstepSet> FootstepSet;

	UPROPERTY(BlueprintAssignable)
	FNorvaLabOnStep OnStep;

	/** Built from the set on first use. */
	UPROPERTY(Transient)
	TObjectPtr<USoundAttenuation> OtherPlayersAttenuation;

	UPROPERTY(Transient, BlueprintReadOnly)
	FNorvaLabStep LastStep;

private:
	/** The set of the product whose level is loaded, else the first product's that loads. */
	UNorvaLabFootstepSet* ChooseSet() const;
	void UpdateTicking();
	/** An index into the set's surfaces, -1 for the fallback. */
	int32 FindSurface() const;

	int32 StepCount = 0;
	/** Last picked sound indices per surface (-1: the fallback). */
	TMap<int32, TArray<int32>> RecentPicks;
	FRandomStream Random;
	bool bStepping = false;
	float Distance = 0.f;
};
