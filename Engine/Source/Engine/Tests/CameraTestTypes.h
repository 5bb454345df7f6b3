#pragma once
// Camera modifiers of the camera tests.

#include "Camera/CameraModifier.h"
#include "Camera/CameraShakeBase.h"
#include "Camera/CameraShakePattern.h"
#include "GameFramework/Actor.h"
#include "CameraTestTypes.generated.h"

/** Widens the view by 10 degrees and records each call. */
UCLASS()
class UWidenTestCameraModifier : public UCameraModifier
{
	GENERATED_BODY()

public:
	bool ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV) override
	{
		Super::ModifyCamera(DeltaTime, InOutPOV);
		InOutPOV.FOV += 10.0f;
		++Calls;
		return bStopChain;
	}
	int32 Calls = 0;
	bool bStopChain = false;
};

/** A second kind, to tell the order apart. */
UCLASS()
class UHalveTestCameraModifier : public UWidenTestCameraModifier
{
	GENERATED_BODY()

public:
	bool ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV) override
	{
		UCameraModifier::ModifyCamera(DeltaTime, InOutPOV);
		InOutPOV.FOV *= 0.5f;
		++Calls;
		return false;
	}
};

/** A view target with a view of its own. */
UCLASS()
class ATestViewPointActor : public AActor
{
	GENERATED_BODY()

public:
	void CalcCamera(float DeltaTime, FMinimalViewInfo& OutResult) override
	{
		(void)DeltaTime;
		OutResult.Location = ViewLocation;
		OutResult.Rotation = ViewRotation;
		if (ViewFOV > 0.0f)
		{
			OutResult.FOV = ViewFOV;
		}
	}
	FVector ViewLocation = FVector::ZeroVector;
	FRotator ViewRotation = FRotator::ZeroRotator;
	/** 0: the camera's default. */
	float ViewFOV = 0.0f;
};

/** Dips the view's pitch and comes back over a fixed time; records its calls. */
UCLASS()
class UTestDipShakePattern : public UCameraShakePattern
{
	GENERATED_BODY()

public:
	float Duration = 0.25f;
	float PitchDegrees = 0.6f;
	float Elapsed = 0.0f;
	TArray<FString> Calls;

private:
	void GetShakePatternInfoImpl(FCameraShakeInfo& OutInfo) const override { OutInfo.Duration = FCameraShakeDuration(Duration); }
	void StartShakePatternImpl(const FCameraShakePatternStartParams& Params) override
	{
		Elapsed = 0.0f;
		Calls.push_back(Params.bIsRestarting ? "Restart" : "Start");
	}
	void UpdateShakePatternImpl(const FCameraShakePatternUpdateParams& Params, FCameraShakePatternUpdateResult& OutResult) override
	{
		Elapsed += Params.DeltaTime;
		const float T = FMath::Clamp(Elapsed / FMath::Max(Duration, 0.0001f), 0.0f, 1.0f);
		OutResult.Rotation.Pitch = -FMath::Sin(T * UE_PI) * PitchDegrees;
		Calls.push_back("Update");
	}
	bool IsFinishedImpl() const override { return Elapsed >= Duration; }
	void StopShakePatternImpl(const FCameraShakePatternStopParams& Params) override { Calls.push_back(Params.bImmediately ? "StopNow" : "Stop"); }
	void TeardownShakePatternImpl() override { Calls.push_back("Teardown"); }
};

UCLASS()
class UTestDipShake : public UCameraShakeBase
{
	GENERATED_BODY()

public:
	UTestDipShake()
	{
		bSingleInstance = true;
		SetRootShakePattern(CreateDefaultSubobject<UTestDipShakePattern>(TEXT("Pattern")));
	}
};

/** Fades in and out over 0.25 s and narrows the view by its alpha. */
UCLASS()
class UTestZoomCameraModifier : public UCameraModifier
{
	GENERATED_BODY()

public:
	UTestZoomCameraModifier()
	{
		AlphaInTime = 0.25f;
		AlphaOutTime = 0.25f;
	}
	void ModifyCamera(float DeltaTime, FVector ViewLocation, FRotator ViewRotation, float FOV, FVector& NewViewLocation, FRotator& NewViewRotation,
		float& NewFOV) override
	{
		Super::ModifyCamera(DeltaTime, ViewLocation, ViewRotation, FOV, NewViewLocation, NewViewRotation, NewFOV);
		NewFOV = FOV * (1.0f + (0.5f - 1.0f) * Alpha);
	}
};
