#pragma once
// Maps are built in code: a map is a world made by a function and registered
// in the asset store under its package path ("/Game/Maps/Name"), with the
// engine's World class, so that soft references to it, "does the package
// exist" and the asset registry see a map. Each load makes a fresh world
// (named as the package's short name, inside the package) and calls the
// build function on it after the world is initialised, before it has a game
// mode: the function spawns the map's actors and may set the world
// settings' game mode.

#include "CoreMinimal.h"

class UWorld;

namespace NorvaMaps
{
using FBuildMap = TFunction<void(UWorld& World)>;

/** Registers the map (a package path, or its object path "/Game/Maps/Name.Name"); false for a path the store refuses. */
bool RegisterMap(const FString& PackagePath, FBuildMap Build);
bool UnregisterMap(const FString& PackagePath);
/** The class path the asset store gives maps. */
inline const TCHAR* WorldClassPath() { return TEXT("/Script/Engine.World"); }
/** The package is registered as a map (or holds a loaded world). */
bool IsMapPackage(const FString& PackagePath);
} // namespace NorvaMaps
