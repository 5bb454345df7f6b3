#pragma once
// A condition for the autoplay's tests: reached when its key goes down in
// Slate (the test's input pre-processor tells it), as a real step is reached
// by the player's input.

#include "CoreMinimal.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "InputCoreTypes.h"
#include "NorvaLabAutoplayTestTypes.generated.h"

UCLASS()
class UNorvaLabAutoplayTestCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	int32 GetScriptVariant() const override { return Variant; }
	bool WaitsForRelaunch() const override { return bWaitsForRelaunch; }
	FString GetStatusText() const override { return StatusText; }

	/** Reaches the condition when the key is the one it waits for. */
	void HandleKeyDown(const FKey& Key)
	{
		if (Key == ReachKey)
		{
			MarkReached();
		}
	}

	FKey ReachKey;
	int32 Variant = 0;
	bool bWaitsForRelaunch = false;
	FString StatusText;
};
