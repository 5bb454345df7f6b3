/*
 * Describes assets by package, name and class path, and turns such a description back into an
 * object or class. The registry answers path lookups from the package store first, then from
 * objects already resolved in memory. The lookup itself calls only ResolveObject, while
 * FAssetData::GetAsset goes through TryLoad.
 */
#include "AssetRegistry/IAssetRegistry.h"

#include "Misc/PackageName.h"

FAssetData::FAssetData(const UObject* InAsset)
{
	// Only an object directly inside a package counts; for null or a nested object the fields keep
	// their defaults.
	if (InAsset && InAsset->GetOuter() && InAsset->GetOuter()->IsA(UPackage::StaticClass()))
	{
		PackageName = InAsset->GetOuter()->GetFName();
		AssetName = InAsset->GetFName();
		AssetClassPath = FTopLevelAssetPath(InAsset->GetClass()->GetPathName());
	}
}

FSoftObjectPath FAssetData::GetSoftObjectPath() const
{
	return IsValid() ? FSoftObjectPath(FString(PackageName.ToString() + "." + AssetName.ToString())) : FSoftObjectPath();
}

bool FAssetData::IsAssetLoaded() const { return IsValid() && GetSoftObjectPath().ResolveObject() != nullptr; }

UObject* FAssetData::GetAsset() const { return IsValid() ? GetSoftObjectPath().TryLoad() : nullptr; }

UClass* FAssetData::GetClass() const
{
	return AssetClassPath.IsValid() ? FindObject<UClass>(nullptr, AssetClassPath.ToString()) : nullptr;
}

namespace
{
class FStoreAssetRegistry final : public IAssetRegistry
{
public:
	FAssetData GetAssetByObjectPath(const FSoftObjectPath& ObjectPath, bool bIncludeOnlyOnDiskAssets) const override
	{
		if (ObjectPath.IsNull() || ObjectPath.IsSubobject())
		{
			return FAssetData();
		}
		const FString Package = ObjectPath.GetLongPackageName();
		const FString AssetName = ObjectPath.GetAssetName();
		UObject* Loaded = ObjectPath.ResolveObject();
		// A package of the store holds one asset, named after the package.
		if (FAssetStore::Get().Contains(Package) && AssetName == FPackageName::GetShortName(Package))
		{
			// A live object's own class takes precedence over the class path recorded in the
			// store.
			const FString ClassPath = Loaded ? Loaded->GetClass()->GetPathName() : FAssetStore::Get().GetAssetClassPath(Package);
			return FAssetData(FName(Package), FName(AssetName), FTopLevelAssetPath(ClassPath));
		}
		// An object outside the store is known only from memory, so callers asking for on-disk
		// assets get an empty result.
		return bIncludeOnlyOnDiskAssets ? FAssetData() : FAssetData(Loaded);
	}
};
} // namespace

IAssetRegistry* IAssetRegistry::Get()
{
	static FStoreAssetRegistry* Registry = new FStoreAssetRegistry();
	return Registry;
}
