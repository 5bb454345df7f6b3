/*
 * Turns a world type into its name for text output; a value outside the listed types gives
 * "Unknown", not null.
 */
#include "Engine/EngineTypes.h"

const TCHAR* EWorldType::ToString(Type WorldType)
{
	switch (WorldType)
	{
	case None: return TEXT("None");
	case Game: return TEXT("Game");
	case Editor: return TEXT("Editor");
	case PIE: return TEXT("PIE");
	case EditorPreview: return TEXT("EditorPreview");
	case GamePreview: return TEXT("GamePreview");
	case GameRPC: return TEXT("GameRPC");
	case Inactive: return TEXT("Inactive");
	}
	return TEXT("Unknown");
}
