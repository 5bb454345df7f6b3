#pragma once
// A sound asset of recorded audio.

#include "Sound/SoundBase.h"
#include "SoundWave.generated.h"

UCLASS()
class USoundWave : public USoundBase
{
	GENERATED_BODY()
};
