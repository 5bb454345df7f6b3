/*
 * Creates transient textures and turns their first mip into a resource that can be read pixel by
 * pixel as linear color. Pixels have to be in mip 0 before UpdateResource runs, because
 * CreateResource copies them; later writes show only after another update. Reading decodes by
 * pixel format, with 8-bit sRGB channels going through a lookup table.
 */
#include "Engine/Texture2D.h"

#include "EngineLogs.h"
#include "TextureResource.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace
{
// Atomic, so resources built on different threads still get distinct serials; counting starts at
// 1.
std::atomic<uint64> NextResourceSerial{1};

/** IEEE 754 half precision to single. */
float HalfToFloat(uint16 H)
{
	const uint32 Sign = uint32(H >> 15) << 31;
	const int32 Exponent = (H >> 10) & 0x1F;
	const uint32 Mantissa = H & 0x3FF;
	float Magnitude;
	if (Exponent == 0)
	{
		// Exponent 0 has no implicit leading bit, so the value is Mantissa * 2^-24, which also
		// covers zero.
		Magnitude = std::ldexp(float(Mantissa), -24);
	}
	else if (Exponent == 31)
	{
		Magnitude = Mantissa ? NAN : INFINITY;
	}
	else
	{
		// 0x400 restores the implicit leading bit, and 25 is the bias of 15 plus 10 mantissa bits.
		// For 0x3C00 the exponent is 15 and the mantissa 0, giving 1024 * 2^-10 = 1.
		Magnitude = std::ldexp(float(Mantissa | 0x400), Exponent - 25);
	}
	return Sign ? -Magnitude : Magnitude;
}

constexpr int32 MaxTextureSize = 16384;

float DecodeSRGB(uint8 V)
{
	// Built once, on the first call; a byte index cannot leave the 256 entries.
	static const auto Table = [] {
		TArray<float> T(256);
		for (int32 I = 0; I < 256; ++I)
		{
			T[size_t(I)] = FLinearColor::sRGBToLinear(float(I) / 255.f);
		}
		return T;
	}();
	return Table[V];
}
} // namespace

void UTexture::UpdateResource() { Resource = CreateResource(); }

void UTexture::BeginDestroy()
{
	ReleaseResource();
	Super::BeginDestroy();
}

UTexture2D* UTexture2D::CreateTransient(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat, const FName InName)
{
	const int32 Bytes = FTextureResource::GetBytesPerPixel(InFormat);
	// Zero bytes per pixel is how GetBytesPerPixel reports a format it does not handle.
	if (InSizeX < 1 || InSizeY < 1 || InSizeX > MaxTextureSize || InSizeY > MaxTextureSize || Bytes == 0)
	{
		UE_LOG(LogEngine, Warning, "Invalid parameters specified for UTexture2D::CreateTransient(): %d x %d, format %d.", InSizeX,
			InSizeY, int32(InFormat));
		return nullptr;
	}
	UTexture2D* Texture = NewObject<UTexture2D>(GetTransientPackage(), InName, RF_Transient);
	TUniquePtr<FTexturePlatformData> Data = std::make_unique<FTexturePlatformData>();
	Data->SizeX = InSizeX;
	Data->SizeY = InSizeY;
	Data->PixelFormat = InFormat;
	FTexture2DMipMap& Mip = Data->Mips.emplace_back();
	Mip.SizeX = InSizeX;
	Mip.SizeY = InSizeY;
	// The product needs 64 bits: 16384 x 16384 pixels of 8 bytes make 2^31 bytes, one more than
	// int32 can hold.
	Mip.BulkData.Realloc(int64(InSizeX) * int64(InSizeY) * int64(Bytes));
	Texture->SetPlatformData(std::move(Data));
	return Texture;
}

TSharedPtr<FTextureResource> UTexture2D::CreateResource()
{
	if (!PlatformData || PlatformData->Mips.empty())
	{
		return nullptr;
	}
	const FTexture2DMipMap& Mip = PlatformData->Mips[0];
	const int32 Bytes = FTextureResource::GetBytesPerPixel(PlatformData->PixelFormat);
	const int64 Needed = int64(Mip.SizeX) * int64(Mip.SizeY) * int64(Bytes);
	// The platform data may have been set or changed by other code since creation, so it is
	// checked again. Too few bytes would make the copy below read past the buffer; surplus bytes
	// are ignored.
	if (Bytes == 0 || Mip.SizeX < 1 || Mip.SizeY < 1 || Mip.SizeX > MaxTextureSize || Mip.SizeY > MaxTextureSize
		|| Mip.BulkData.GetBulkDataSize() < Needed)
	{
		UE_LOG(LogEngine, Warning, "%s: mip 0 holds %lld bytes where %d x %d pixels need %lld; the texture draws nothing.",
			GetName().c_str(), (long long)Mip.BulkData.GetBulkDataSize(), Mip.SizeX, Mip.SizeY, (long long)Needed);
		return nullptr;
	}
	const uint8* Source = static_cast<const uint8*>(Mip.BulkData.LockReadOnly());
	TArray<uint8> Pixels(Source, Source + Needed);
	Mip.BulkData.Unlock();
	return std::make_shared<FTextureResource>(
		Mip.SizeX, Mip.SizeY, PlatformData->PixelFormat, std::move(Pixels), bool(SRGB), Filter, AddressX, AddressY);
}

FTextureResource::FTextureResource(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat, TArray<uint8> InPixels, bool bInSRGB,
	TextureFilter InFilter, TextureAddress InAddressX, TextureAddress InAddressY)
	: SizeX(InSizeX)
	, SizeY(InSizeY)
	, Format(InFormat)
	, Pixels(std::move(InPixels))
	, bSRGB(bInSRGB)
	, Filter(InFilter)
	, AddressX(InAddressX)
	, AddressY(InAddressY)
	, Serial(NextResourceSerial.fetch_add(1))
{
}

int32 FTextureResource::GetBytesPerPixel(EPixelFormat InFormat)
{
	switch (InFormat)
	{
	case PF_B8G8R8A8:
	case PF_R8G8B8A8: return 4;
	case PF_G8: return 1;
	case PF_FloatRGBA: return 8;
	default: return 0;
	}
}

FLinearColor FTextureResource::GetLinearPixel(int32 X, int32 Y) const
{
	if (X < 0 || Y < 0 || X >= SizeX || Y >= SizeY)
	{
		return FLinearColor::Transparent;
	}
	// Rows are packed without padding: in a 4-pixel-wide BGRA image, pixel (1, 2) starts at byte
	// (2 * 4 + 1) * 4 = 36.
	const size_t At = (size_t(Y) * size_t(SizeX) + size_t(X)) * size_t(GetBytesPerPixel(Format));
	const uint8* P = Pixels.data() + At;
	// Only color channels go through here; alpha is linear even in an sRGB texture.
	auto Channel = [this](uint8 V) { return bSRGB ? DecodeSRGB(V) : float(V) / 255.f; };
	switch (Format)
	{
	case PF_B8G8R8A8: return FLinearColor(Channel(P[2]), Channel(P[1]), Channel(P[0]), float(P[3]) / 255.f);
	case PF_R8G8B8A8: return FLinearColor(Channel(P[0]), Channel(P[1]), Channel(P[2]), float(P[3]) / 255.f);
	case PF_G8:
	{
		const float G = Channel(P[0]);
		return FLinearColor(G, G, G, 1.f);
	}
	case PF_FloatRGBA:
	{
		uint16 H[4];
		// Copied rather than cast, since a byte pointer promises no uint16 alignment. Half floats
		// are taken as linear, whatever bSRGB says.
		std::memcpy(H, P, sizeof(H));
		return FLinearColor(HalfToFloat(H[0]), HalfToFloat(H[1]), HalfToFloat(H[2]), HalfToFloat(H[3]));
	}
	default: return FLinearColor::Transparent;
	}
}
