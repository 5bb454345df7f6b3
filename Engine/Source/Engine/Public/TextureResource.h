#pragma once
// What a texture hands drawing: a copy of mip 0 taken by UpdateResource, with
// the sampling settings of that moment. Each resource has its own serial, so
// a renderer can keep converted copies without ever mistaking one texture's
// pixels for another's.

#include "CoreMinimal.h"
#include "Engine/Texture.h"

class FTextureResource
{
public:
	FTextureResource(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat, TArray<uint8> InPixels, bool bInSRGB,
		TextureFilter InFilter, TextureAddress InAddressX, TextureAddress InAddressY);

	uint32 GetSizeX() const { return uint32(SizeX); }
	uint32 GetSizeY() const { return uint32(SizeY); }
	EPixelFormat GetPixelFormat() const { return Format; }
	/** Mip 0, rows top to bottom, without padding. */
	const TArray<uint8>& GetPixels() const { return Pixels; }
	bool IsSRGB() const { return bSRGB; }
	TextureFilter GetFilter() const { return Filter; }
	TextureAddress GetAddressX() const { return AddressX; }
	TextureAddress GetAddressY() const { return AddressY; }
	/** Unique among all resources this process made. */
	uint64 GetSerial() const { return Serial; }
	/** The linear colour of one pixel (sRGB values decoded); transparent black outside. */
	FLinearColor GetLinearPixel(int32 X, int32 Y) const;

	/** Bytes of one pixel of the format; 0 when it is not known. */
	static int32 GetBytesPerPixel(EPixelFormat InFormat);

private:
	int32 SizeX = 0;
	int32 SizeY = 0;
	EPixelFormat Format = PF_Unknown;
	TArray<uint8> Pixels;
	bool bSRGB = true;
	TextureFilter Filter = TF_Default;
	TextureAddress AddressX = TA_Wrap;
	TextureAddress AddressY = TA_Wrap;
	uint64 Serial = 0;
};
