#pragma once
// The asset registry: what assets exist and of which class, answered from
// the asset store (this layer's disk) without loading them.

#include "AssetRegistry/AssetData.h"

class IAssetRegistry
{
public:
	virtual ~IAssetRegistry() = default;

	/** The registry; always there on this layer. */
	static IAssetRegistry* Get();
	static IAssetRegistry& GetChecked() { return *Get(); }

	/**
	 * The asset at ObjectPath: an asset of the store (its registered class, or the class of
	 * the made object once it is loaded), else, unless bIncludeOnlyOnDiskAssets, an object
	 * that is loaded at that path; an invalid data when neither.
	 */
	virtual FAssetData GetAssetByObjectPath(const FSoftObjectPath& ObjectPath, bool bIncludeOnlyOnDiskAssets = false) const = 0;
};
