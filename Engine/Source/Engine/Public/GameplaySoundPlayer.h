#pragma once
// The seam between the engine's sound calls (UGameplayStatics::PlaySound2D,
// PlaySoundAtLocation) and the audio mixer, which lies above the engine
// here: the mixer installs the player when it starts; without it the calls
// play nothing.

#include "CoreMinimal.h"
#include "Math/Vector.h"

class AActor;
class USoundAttenuation;
class USoundBase;
class UWorld;

struct FGameplaySoundPlay
{
	UWorld* World = nullptr;
	USoundBase* Sound = nullptr;
	/** Heard the same everywhere (no location, no attenuation). */
	bool bIs2D = true;
	FVector Location = FVector::ZeroVector;
	float VolumeMultiplier = 1.0f;
	float PitchMultiplier = 1.0f;
	float StartTime = 0.0f;
	/** The attenuation to use; null: the sound's own. */
	USoundAttenuation* AttenuationSettings = nullptr;
	const AActor* OwningActor = nullptr;
	bool bIsUISound = false;
};

namespace NorvaAudio
{
using FGameplaySoundPlayer = void (*)(const FGameplaySoundPlay& Play);
void SetGameplaySoundPlayer(FGameplaySoundPlayer Player);
FGameplaySoundPlayer GetGameplaySoundPlayer();
} // namespace NorvaAudio
