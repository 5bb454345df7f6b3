/*
 * Provides two camera effects: a modifier that narrows the view while aiming, and a short pitch
 * dip shaken in on landing.
 */
#include "Game/NorvaLabCameraEffects.h"

UNorvaLabAimModifier::UNorvaLabAimModifier()
{
	Priority = 253;
	AlphaInTime = 0.12f;
	AlphaOutTime = 0.12f;
	// Aiming enables it.
	bDisabled = true;
}

bool UNorvaLabAimModifier::ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV)
{
	Super::ModifyCamera(DeltaTime, InOutPOV);
	// The parent call has just advanced Alpha. With an AimShare of 0.8 and Alpha at 0.5, a 90
	// degree view becomes 81.
	InOutPOV.FOV *= 1.f + (AimShare - 1.f) * Alpha;
	return false;
}

void UNorvaLabLandingShakePattern::GetShakePatternInfoImpl(FCameraShakeInfo& OutInfo) const { OutInfo.Duration = FCameraShakeDuration(Duration); }

void UNorvaLabLandingShakePattern::StartShakePatternImpl(const FCameraShakePatternStartParams&) { Elapsed = 0.f; }

void UNorvaLabLandingShakePattern::UpdateShakePatternImpl(const FCameraShakePatternUpdateParams& Params, FCameraShakePatternUpdateResult& OutResult)
{
	Elapsed += Params.DeltaTime;
	// The floor on Duration avoids dividing by zero. The dip is deepest at T = 0.5 and back at
	// zero when T reaches 1.
	const float T = FMath::Clamp(Elapsed / FMath::Max(Duration, 0.0001f), 0.f, 1.f);
	// Down and back up again.
	OutResult.Rotation.Pitch = -FMath::Sin(T * UE_PI) * PitchDegrees;
}

bool UNorvaLabLandingShakePattern::IsFinishedImpl() const { return Elapsed >= Duration; }

UNorvaLabLandingShake::UNorvaLabLandingShake()
{
	bSingleInstance = true;
	RootShakePattern = CreateDefaultSubobject<UNorvaLabLandingShakePattern>(TEXT("Pattern"));
}
