/*
 * Lets maps be built by code and looked up like assets. A map is registered in the asset store
 * under its package name, with a factory that creates a game world and runs Build on it.
 */
#include "Engine/CodeMap.h"

#include "Engine/World.h"
#include "Misc/StringUtils.h"
#include "UObject/Internal/SoftObject.h"
#include "UObject/Package.h"

namespace NorvaMaps
{
bool RegisterMap(const FString& PackagePath, FBuildMap Build)
{
	if (!Build)
	{
		return false;
	}
	const FString Package = FPackageName::ObjectPathToPackageName(PackagePath);
	return FAssetStore::Get().Register(
		Package,
		[Build = MoveTemp(Build)](UPackage* InPackage, FName AssetName) -> UObject* {
			// Not rooted: the world context that takes it holds it, and the world goes when it is left.
			UWorld* World = UWorld::CreateWorld(EWorldType::Game, false, AssetName, InPackage, false);
			if (World)
			{
				Build(*World);
			}
			return World;
		},
		WorldClassPath());
}

bool UnregisterMap(const FString& PackagePath) { return FAssetStore::Get().Unregister(FPackageName::ObjectPathToPackageName(PackagePath)); }

bool IsMapPackage(const FString& PackagePath)
{
	const FString Package = FPackageName::ObjectPathToPackageName(PackagePath);
	if (!FAssetStore::Get().Contains(Package))
	{
		return false;
	}
	// The store can hold assets of other classes, so a known package counts as a map only if its
	// class is the world class.
	return FAssetStore::Get().GetAssetClassPath(Package).Equals(WorldClassPath(), ESearchCase::IgnoreCase);
}
} // namespace NorvaMaps
