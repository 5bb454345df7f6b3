#pragma once
// A sound asset of recorded audio.

#include "Sound/SoundBase.h"
#include "SoundWave.generated.h"

/** What a sound is, for the engine's per-group rules. */
enum ESoundGroup : uint8
{
	SOUNDGROUP_Default,
	SOUNDGROUP_Effects,
	SOUNDGROUP_UI,
	SOUNDGROUP_Music,
	SOUNDGROUP_Voice,
};

UCLASS()
class USoundWave : public USoundBase
{
	GENERATED_BODY()

public:
	int32 NumChannels = 1;
	bool bLooping = false;
	ESoundGroup SoundGroup = SOUNDGROUP_Default;
};
