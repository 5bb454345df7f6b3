#pragma once
// The asset manager, here only the holder of the game's streamable manager.
// Made on first use and kept for the program's life, as the engine keeps
// its one manager from start-up to exit.

#include "CoreMinimal.h"
#include "Engine/StreamableManager.h"
#include "UObject/Object.h"
#include "AssetManager.generated.h"

UCLASS()
class UAssetManager : public UObject
{
	GENERATED_BODY()

public:
	static UAssetManager& Get();
	static FStreamableManager& GetStreamableManager() { return Get().StreamableManager; }

private:
	FStreamableManager StreamableManager;
};
