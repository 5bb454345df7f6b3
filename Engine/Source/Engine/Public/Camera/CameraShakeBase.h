#pragma once
// A camera shake playing on a camera: its root pattern moves the view, the
// shake scales what the pattern gives, blends it in and out and applies it
// in its play space. A fixed-duration shake ends when its time is up, a
// custom one when its pattern says so, an infinite one only when stopped.

#include "Camera/CameraShakePattern.h"
#include "Camera/CameraTypes.h"
#include "UObject/Object.h"
#include "CameraShakeBase.generated.h"

class APlayerCameraManager;

UCLASS(Abstract, Blueprintable)
class UCameraShakeBase : public UObject
{
	GENERATED_BODY()

public:
	/** One instance of the class plays at a time: starting it again restarts the playing one. */
	UPROPERTY(EditAnywhere)
	bool bSingleInstance = false;
	/** How strong this shake plays (1 as authored). */
	UPROPERTY(BlueprintReadWrite, Transient)
	float ShakeScale = 1.0f;

	UCameraShakePattern* GetRootShakePattern() const { return RootShakePattern; }
	void SetRootShakePattern(UCameraShakePattern* InPattern) { RootShakePattern = InPattern; }

	/** The duration and blend times of the root pattern (a fixed 0 without one). */
	void GetShakeInfo(FCameraShakeInfo& OutInfo) const;
	/** Starts (or, while playing, restarts) the shake on that camera. */
	void StartShake(APlayerCameraManager* Camera, float Scale, ECameraShakePlaySpace InPlaySpace, FRotator UserPlaySpaceRot = FRotator::ZeroRotator);
	/** Advances the shake and adds its offsets to the view, weighted by Alpha. */
	void UpdateAndApplyCameraShake(float DeltaTime, float Alpha, FMinimalViewInfo& InOutPOV);
	/** Stops it: at once, or through its blend out. */
	void StopShake(bool bImmediately = true);
	/** After it finished and left the camera. */
	void TeardownShake();
	bool IsFinished() const;
	bool IsActive() const { return bIsActive; }
	/** Seconds since it started. */
	float GetElapsedTime() const { return ElapsedTime; }
	ECameraShakePlaySpace GetPlaySpace() const { return PlaySpace; }
	APlayerCameraManager* GetCameraManager() const { return CameraManager; }

protected:
	UPROPERTY(EditAnywhere, Instanced)
	TObjectPtr<UCameraShakePattern> RootShakePattern;

private:
	UPROPERTY(Transient)
	TObjectPtr<APlayerCameraManager> CameraManager;
	FCameraShakeInfo ActiveInfo;
	ECameraShakePlaySpace PlaySpace = ECameraShakePlaySpace::CameraLocal;
	FRotator UserPlaySpaceRotation = FRotator::ZeroRotator;
	float ElapsedTime = 0.f;
	/** Seconds left of the blend out a stop started. */
	float StopBlendOutLeft = 0.f;
	bool bBlendingOutAfterStop = false;
	bool bIsActive = false;
	bool bStopped = false;
};

/** A plain shake class for games and tests that need one: no pattern, plays until stopped. */
UCLASS()
class UDefaultCameraShakeBase : public UCameraShakeBase
{
	GENERATED_BODY()
};
