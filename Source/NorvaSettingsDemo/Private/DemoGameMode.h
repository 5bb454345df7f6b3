#pragma once
// The demo's game mode until the showcase brings its own: the engine's
// default pawn for every player, as a project without a game of its own
// plays a level.

#include "GameFramework/GameModeBase.h"
#include "DemoGameMode.generated.h"

UCLASS()
class ANorvaDemoGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	ANorvaDemoGameMode();
};
