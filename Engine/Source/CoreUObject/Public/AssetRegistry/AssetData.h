#pragma once
// What the asset registry knows of one asset without loading it: its
// package, its name and its class path.

#include "CoreMinimal.h"
#include "UObject/Object.h"

struct FAssetData
{
	FAssetData() = default;
	FAssetData(FName InPackageName, FName InAssetName, const FTopLevelAssetPath& InAssetClassPath)
		: PackageName(InPackageName), AssetName(InAssetName), AssetClassPath(InAssetClassPath)
	{
	}
	/** The data of a loaded asset (an object directly inside a package); invalid for anything else. */
	explicit FAssetData(const UObject* InAsset);

	/** "/Game/Path/Asset". */
	FName PackageName;
	/** "Asset". */
	FName AssetName;
	/** "/Script/Module.Class"; null when the registry does not know the class. */
	FTopLevelAssetPath AssetClassPath;

	bool IsValid() const { return !PackageName.IsNone() && !AssetName.IsNone(); }
	FSoftObjectPath GetSoftObjectPath() const;
	/** "/Game/Path/Asset.Asset". */
	FString GetObjectPathString() const { return GetSoftObjectPath().ToString(); }
	bool IsAssetLoaded() const;
	/** The asset, loaded when it is not; null when it cannot be. */
	UObject* GetAsset() const;
	/** The asset's class when this program has it; null otherwise. */
	UClass* GetClass() const;
};
