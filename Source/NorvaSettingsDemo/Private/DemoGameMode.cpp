/*
 * Chooses the pawn class at construction, so the class defaults hold it.
 */
#include "DemoGameMode.h"

#include "GameFramework/DefaultPawn.h"

ANorvaDemoGameMode::ANorvaDemoGameMode() { DefaultPawnClass = ADefaultPawn::StaticClass(); }
