/*
 * Declares the log categories as externs, so any source that includes it can log to the same ones.
 */
#pragma once
// Log categories of the game framework.

#include "CoreMinimal.h"

// Each category also needs one matching DEFINE_LOG_CATEGORY in a source file, or its uses fail to
// link; Verbose messages are compiled in (All) but hidden by default (Log).
DECLARE_LOG_CATEGORY_EXTERN(LogEngine, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogPlayerManagement, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogSpawn, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogWorld, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogGameMode, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogSubsystemCollection, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogNet, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogPlayerController, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogViewport, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogSaveGame, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogController, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogLoad, Log, All)
