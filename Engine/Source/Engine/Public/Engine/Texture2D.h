#pragma once
// A two-dimensional texture. Code-made ones come from CreateTransient and are
// filled through their platform data: lock mip 0's bulk data, write the
// pixels, unlock, then UpdateResource.

#include "CoreMinimal.h"
#include "Engine/Texture.h"
#include "Serialization/BulkData.h"
#include "Texture2D.generated.h"

struct FTexture2DMipMap
{
	int32 SizeX = 0;
	int32 SizeY = 0;
	int32 SizeZ = 1;
	FByteBulkData BulkData;
};

/** The pixels of a texture in its pixel format, largest mip first. */
struct FTexturePlatformData
{
	int32 SizeX = 0;
	int32 SizeY = 0;
	EPixelFormat PixelFormat = PF_Unknown;
	TArray<FTexture2DMipMap> Mips;
};

UCLASS()
class UTexture2D : public UTexture
{
	GENERATED_BODY()

public:
	TextureAddress AddressX = TA_Wrap;
	TextureAddress AddressY = TA_Wrap;

	/**
	 * A new texture in the transient package with one mip of zeroed pixels. Null (with a
	 * warning) for a size below 1, above 16384 or a format that is not known.
	 */
	static UTexture2D* CreateTransient(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat = PF_B8G8R8A8,
		const FName InName = NAME_None);

	FTexturePlatformData* GetPlatformData() { return PlatformData.get(); }
	const FTexturePlatformData* GetPlatformData() const { return PlatformData.get(); }
	void SetPlatformData(TUniquePtr<FTexturePlatformData> InPlatformData) { PlatformData = std::move(InPlatformData); }
	int32 GetSizeX() const { return PlatformData ? PlatformData->SizeX : 0; }
	int32 GetSizeY() const { return PlatformData ? PlatformData->SizeY : 0; }
	int32 GetNumMips() const { return PlatformData ? int32(PlatformData->Mips.size()) : 0; }
	EPixelFormat GetPixelFormat(int32 /*LayerIndex*/ = 0) const { return PlatformData ? PlatformData->PixelFormat : PF_Unknown; }
	float GetSurfaceWidth() const override { return float(GetSizeX()); }
	float GetSurfaceHeight() const override { return float(GetSizeY()); }

protected:
	TSharedPtr<FTextureResource> CreateResource() override;

private:
	TUniquePtr<FTexturePlatformData> PlatformData;
};
