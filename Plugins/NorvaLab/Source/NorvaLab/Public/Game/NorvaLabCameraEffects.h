#pragma once
// The character's camera effects: the aim zoom, a modifier that narrows the
// field of view as it fades in, and the landing shake, a short dip of the
// view after a fall.

#include "CoreMinimal.h"
#include "Camera/CameraModifier.h"
#include "Camera/CameraShakeBase.h"
#include "Camera/CameraShakePattern.h"
#include "NorvaLabCameraEffects.generated.h"

UCLASS()
class UNorvaLabAimModifier : public UCameraModifier
{
	GENERATED_BODY()

public:
	UNorvaLabAimModifier();

	bool ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV) override;

	/** The field of view at full aim as a share of the normal one. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float AimShare = 0.7f;
};

UCLASS()
class UNorvaLabLandingShakePattern : public UCameraShakePattern
{
	GENERATED_BODY()

public:
	/** How far the view dips, degrees. */
	UPROPERTY(EditAnywhere)
	float PitchDegrees = 0.6f;
	UPROPERTY(EditAnywhere)
	float Duration = 0.16f;

private:
	void GetShakePatternInfoImpl(FCameraShakeInfo& OutInfo) const override;
	void StartShakePatternImpl(const FCameraShakePatternStartParams& Params) override;
	void UpdateShakePatternImpl(const FCameraShakePatternUpdateParams& Params, FCameraShakePatternUpdateResult& OutResult) override;
	bool IsFinishedImpl() const override;

	float Elapsed = 0.f;
};

UCLASS()
class UNorvaLabLandingShake : public UCameraShakeBase
{
	GENERATED_BODY()

public:
	UNorvaLabLandingShake();
};
