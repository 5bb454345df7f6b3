#pragma once
// Textures: pictures a brush draws. A texture's pixels reach drawing only
// through its resource, which UpdateResource makes from the current pixels
// (as on the engine, where it uploads them to the graphics card).

#include "CoreMinimal.h"
#include "PixelFormat.h"
#include "UObject/Object.h"
#include "Texture.generated.h"

class FTextureResource;

enum TextureFilter : int
{
	TF_Nearest,
	TF_Bilinear,
	TF_Trilinear,
	/** The texture group's filter; bilinear here. */
	TF_Default,
	TF_MAX,
};

enum TextureAddress : int
{
	TA_Wrap,
	TA_Clamp,
	TA_Mirror,
	TA_MAX,
};

UCLASS(Abstract)
class UTexture : public UObject
{
	GENERATED_BODY()

public:
	/** The 8-bit colour channels hold sRGB-encoded values (alpha is always linear). */
	uint8 SRGB : 1 = true;
	TextureFilter Filter = TF_Default;

	/** Size in pixels, as drawn. */
	virtual float GetSurfaceWidth() const { return 0.f; }
	virtual float GetSurfaceHeight() const { return 0.f; }
	/** Makes the resource again from the current pixels and settings. */
	virtual void UpdateResource();
	/** What drawing uses; null before the first UpdateResource or when the pixels could not be used. */
	FTextureResource* GetResource() { return Resource.get(); }
	const FTextureResource* GetResource() const { return Resource.get(); }
	void ReleaseResource() { Resource.reset(); }
	void BeginDestroy() override;

protected:
	/** The resource of the current pixels; null when there are none. */
	virtual TSharedPtr<FTextureResource> CreateResource() { return nullptr; }

private:
	TSharedPtr<FTextureResource> Resource;
};
