#pragma once
// World types, end-play reasons and net roles.

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"

namespace EWorldType
{
enum Type
{
	/** Not a world in use (being made or torn down). */
	None,
	/** The game's world in a game or standalone run. */
	Game,
	/** The editor's world. */
	Editor,
	/** A play-in-editor world. */
	PIE,
	EditorPreview,
	GamePreview,
	GameRPC,
	/** Loaded but not in use. */
	Inactive,
};

/** "None", "Game", "Editor", "PIE", ... */
const TCHAR* ToString(Type WorldType);
} // namespace EWorldType

namespace EEndPlayReason
{
enum Type
{
	/** The actor was destroyed. */
	Destroyed,
	/** The world is changing to another map. */
	LevelTransition,
	EndPlayInEditor,
	/** The actor's world (or level) was taken out of play. */
	RemovedFromWorld,
	/** The application is shutting down. */
	Quit,
};
} // namespace EEndPlayReason

enum ENetRole
{
	ROLE_None,
	ROLE_SimulatedProxy,
	ROLE_AutonomousProxy,
	ROLE_Authority,
	ROLE_MAX,
};
