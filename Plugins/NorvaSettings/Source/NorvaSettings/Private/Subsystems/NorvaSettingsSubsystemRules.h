#pragma once
// When the framework's game-instance feature subsystems exist.

#include "Engine/GameInstance.h"

namespace NorvaSettings
{
/** The outer is a game instance that is not a dedicated server (nobody plays there). */
inline bool IsPlayedGameInstance(const UObject* Outer)
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	return GameInstance && !GameInstance->IsDedicatedServerInstance();
}
} // namespace NorvaSettings
