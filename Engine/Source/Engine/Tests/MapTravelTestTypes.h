#pragma once
// Maps and a game mode for the travel tests.

#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "MapTravelTestTypes.generated.h"

/** Marks the map a world was loaded from (its Label). */
UCLASS()
class ATravelTestMarker : public AActor
{
	GENERATED_BODY()

public:
	FString Label;
};

UCLASS()
class ATravelTestGameMode : public AGameModeBase
{
	GENERATED_BODY()
};

UCLASS()
class ATravelTestOtherGameMode : public AGameModeBase
{
	GENERATED_BODY()
};

namespace TravelTest
{
/** "/Game/TravelTest/Hall" (a marker "Hall"), "/Game/TravelTest/Yard" (a marker "Yard"; its world settings name ATravelTestGameMode). */
void RegisterMaps();
/** The label of the world's marker; empty when it has none. */
FString MarkerOf(UWorld* World);
} // namespace TravelTest
