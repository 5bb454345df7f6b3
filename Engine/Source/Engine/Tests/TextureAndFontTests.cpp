/*
 * Checks that bytes written into a texture's mip come out of its resource as the right linear
 * colours, and that a font asset decides which font file text is measured with. The texture tests
 * share one path: CreateTransient makes the mip, WritePixels fills it, UpdateResource builds the
 * resource and GetLinearPixel reads it back. The font test looks at the chosen font data first and
 * then compares line widths, since a different face gives a different width.
 */
#include "Engine/Font.h"
#include "Engine/Texture2D.h"
#include "Fonts/FontMeasure.h"
#include "Misc/OutputDevice.h"
#include "Styling/CoreStyle.h"
#include "TextureResource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
/** Writes mip 0 of a texture. */
void WritePixels(UTexture2D* Texture, const TArray<uint8>& Bytes)
{
	FByteBulkData& Bulk = Texture->GetPlatformData()->Mips[0].BulkData;
	// The sizes must match, or the copy below would run past the mip or leave part of it
	// unwritten. A failed ASSERT returns from this helper only; the calling test goes on.
	ASSERT_EQ(Bulk.GetBulkDataSize(), int64(Bytes.size()));
	void* Data = Bulk.Lock(LOCK_READ_WRITE);
	std::memcpy(Data, Bytes.data(), Bytes.size());
	Bulk.Unlock();
}

// Lays out 16-bit values as raw bytes in the machine's own order, two bytes each, so four values
// fill one PF_FloatRGBA pixel of 8 bytes.
TArray<uint8> Halves(std::initializer_list<uint16> Values)
{
	TArray<uint8> Bytes(Values.size() * 2);
	std::memcpy(Bytes.data(), Values.begin(), Bytes.size());
	return Bytes;
}
} // namespace

TEST(Texture2D, TransientTexturesHoldZeroedPixelsOfTheirFormat)
{
	UTexture2D* Texture = UTexture2D::CreateTransient(3, 2, PF_B8G8R8A8);
	ASSERT_NE(Texture, nullptr);
	EXPECT_TRUE(Texture->HasAnyFlags(RF_Transient));
	EXPECT_EQ(Texture->GetOuter(), GetTransientPackage());
	EXPECT_EQ(Texture->GetSizeX(), 3);
	EXPECT_EQ(Texture->GetSizeY(), 2);
	EXPECT_EQ(Texture->GetSurfaceWidth(), 3.f);
	EXPECT_EQ(Texture->GetPixelFormat(), PF_B8G8R8A8);
	ASSERT_EQ(Texture->GetNumMips(), 1);
	const FTexture2DMipMap& Mip = Texture->GetPlatformData()->Mips[0];
	// Six pixels of 4 bytes make 24. Byte 5, read below, is the green channel of the second pixel.
	EXPECT_EQ(Mip.BulkData.GetBulkDataSize(), 3 * 2 * 4);
	EXPECT_EQ(static_cast<const uint8*>(Mip.BulkData.LockReadOnly())[5], 0);
	Mip.BulkData.Unlock();
	EXPECT_EQ(Texture->GetResource(), nullptr) << "no resource before UpdateResource";
	// Four half floats of 2 bytes make 8 for a single pixel, while PF_G8 takes one byte per pixel,
	// so 4 x 1 gives 4.
	EXPECT_EQ(UTexture2D::CreateTransient(1, 1, PF_FloatRGBA)->GetPlatformData()->Mips[0].BulkData.GetBulkDataSize(), 8);
	EXPECT_EQ(UTexture2D::CreateTransient(4, 1, PF_G8)->GetPlatformData()->Mips[0].BulkData.GetBulkDataSize(), 4);

	FScopedOutputDeviceCapture Log;
	// A zero size, a negative size, one that is too large and an unknown format each return null
	// and log the same message, hence the count of 4.
	EXPECT_EQ(UTexture2D::CreateTransient(0, 4), nullptr);
	EXPECT_EQ(UTexture2D::CreateTransient(4, -1), nullptr);
	EXPECT_EQ(UTexture2D::CreateTransient(16385, 1), nullptr);
	EXPECT_EQ(UTexture2D::CreateTransient(4, 4, PF_Unknown), nullptr);
	EXPECT_EQ(Log.Count("Invalid parameters specified for UTexture2D::CreateTransient()"), 4);
}

TEST(Texture2D, UpdateResourceTakesTheCurrentPixelsAndSettings)
{
	UTexture2D* Texture = UTexture2D::CreateTransient(2, 1, PF_B8G8R8A8);
	ASSERT_NE(Texture, nullptr);
	WritePixels(Texture, {0, 0, 255, 255, 255, 128, 0, 64}); // red; then blue 255, green 128, alpha 64
	// With SRGB off a byte maps straight to byte / 255, so 128 reads as about 0.502; the colours
	// expected below rely on this.
	Texture->SRGB = false;
	Texture->Filter = TF_Bilinear;
	Texture->AddressX = TA_Clamp;
	Texture->UpdateResource();
	const FTextureResource* First = Texture->GetResource();
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(First->GetSizeX(), 2u);
	EXPECT_FALSE(First->IsSRGB());
	EXPECT_EQ(First->GetFilter(), TF_Bilinear);
	EXPECT_EQ(First->GetAddressX(), TA_Clamp);
	EXPECT_TRUE(First->GetLinearPixel(0, 0).Equals(FLinearColor(1.f, 0.f, 0.f, 1.f)));
	EXPECT_TRUE(First->GetLinearPixel(1, 0).Equals(FLinearColor(0.f, 128.f / 255.f, 1.f, 64.f / 255.f)));
	// Valid x is 0 and 1. One past the end gives transparent and not the nearest pixel, although
	// AddressX is set to clamp: the address mode plays no part in this lookup.
	EXPECT_EQ(First->GetLinearPixel(2, 0), FLinearColor::Transparent) << "outside";
	// Kept as a number, because the resource behind First may be replaced by the next
	// UpdateResource and First should not be read after it.
	const uint64 FirstSerial = First->GetSerial();

	// New pixels reach drawing only through the next UpdateResource.
	WritePixels(Texture, {0, 255, 0, 255, 0, 0, 0, 0});
	EXPECT_TRUE(Texture->GetResource()->GetLinearPixel(0, 0).Equals(FLinearColor(1.f, 0.f, 0.f, 1.f)));
	Texture->SRGB = true;
	Texture->UpdateResource();
	EXPECT_NE(Texture->GetResource()->GetSerial(), FirstSerial);
	// 0 and 1 stay the same on the sRGB curve, so pure green reads alike with SRGB on; the next
	// check needs a middle value to see the curve.
	EXPECT_TRUE(Texture->GetResource()->GetLinearPixel(0, 0).Equals(FLinearColor(0.f, 1.f, 0.f, 1.f)));

	// sRGB values decode on the curve: 188 is about half the light.
	WritePixels(Texture, {188, 188, 188, 255, 0, 0, 0, 0});
	Texture->UpdateResource();
	// 188 / 255 is about 0.737, and ((0.737 + 0.055) / 1.055) ^ 2.4 is about 0.503. Without the
	// curve the result would stay at 0.737.
	EXPECT_NEAR(Texture->GetResource()->GetLinearPixel(0, 0).R, 0.5f, 0.01f);

	// A mip whose bytes are too few for its size gives no resource instead of reading past them.
	Texture->GetPlatformData()->Mips[0].BulkData.Realloc(3);
	FScopedOutputDeviceCapture Log;
	Texture->UpdateResource();
	// Two pixels need 8 bytes and the mip now holds 3. The resource of the previous update is
	// dropped as well, so stale pixels can't be drawn in its place.
	EXPECT_EQ(Texture->GetResource(), nullptr);
	EXPECT_EQ(Log.Count("the texture draws nothing"), 1);
}

TEST(Texture2D, HalfFloatPixelsDecodeExactly)
{
	UTexture2D* Texture = UTexture2D::CreateTransient(3, 1, PF_FloatRGBA);
	ASSERT_NE(Texture, nullptr);
	// (0.5, 1, 65504, 1), (2^-24, -2, +inf, 0), (0.25, 0, 0, 1); half bits as IEEE 754 has them.
	WritePixels(Texture, Halves({0x3800, 0x3C00, 0x7BFF, 0x3C00, 0x0001, 0xC000, 0x7C00, 0x0000, 0x3400, 0x0000, 0x0000, 0x3C00}));
	Texture->UpdateResource();
	const FTextureResource* R = Texture->GetResource();
	ASSERT_NE(R, nullptr);
	// Plain equality is fair here, as every finite half has an exact 32-bit float. 0x7BFF is the
	// largest finite half.
	EXPECT_EQ(R->GetLinearPixel(0, 0), FLinearColor(0.5f, 1.f, 65504.f, 1.f));
	const FLinearColor Small = R->GetLinearPixel(1, 0);
	// 0x0001 is the smallest subnormal half. It has no implicit leading 1, so a decoder that knows
	// only normal numbers would get it wrong.
	EXPECT_EQ(Small.R, std::ldexp(1.f, -24));
	EXPECT_EQ(Small.G, -2.f);
	EXPECT_TRUE(std::isinf(Small.B));
	EXPECT_EQ(R->GetLinearPixel(2, 0), FLinearColor(0.25f, 0.f, 0.f, 1.f));
}

TEST(FontAsset, TheFontObjectChoosesTheFamily)
{
	UFont* Font = NewObject<UFont>(GetTransientPackage());
	const FString Bold = FCoreStyle::GetDefaultFont()->DefaultTypeface.Fonts[1].Font.GetFontFilename();
	// The bold face is picked by its position in the default typeface. If that order changes, the
	// test stops here and not at a puzzling width further down.
	ASSERT_NE(Bold.find("Roboto-Bold"), FString::npos);
	// The bold file is entered under the name Regular, so text using this asset gets bold widths
	// and can be told from text in the default font.
	Font->CompositeFont.DefaultTypeface.AppendFont(FName("Regular"), Bold);

	const FSlateFontInfo Info(Font, 20.f);
	EXPECT_EQ(Info.GetCompositeFont(), &Font->CompositeFont);
	EXPECT_EQ(FSlateFontInfo(nullptr, 20.f).GetCompositeFont(), nullptr) << "no family: the default UI font";
	EXPECT_EQ(FCoreStyle::GetDefaultFontStyle(FName("Bold"), 20.f).GetCompositeFont(), &*FCoreStyle::GetDefaultFont());

	const FSlateFontCache Cache(FSlateFontMeasure::CreateFixed());
	float Scale = 0.f;
	EXPECT_EQ(Cache.GetFontDataForCodepoint(Info, 'a', Scale).GetFontFilename(), Bold);
	// The lookup still returns font data for a character that the asset doesn't cover;
	// CanLoadCodepoint is what tells the caller that the glyph is missing.
	EXPECT_FALSE(Cache.CanLoadCodepoint(Cache.GetFontDataForCodepoint(Info, 0x65E5, Scale), 0x65E5))
		<< "the asset has no sub-font for Japanese";

	const TSharedPtr<FSlateFontMeasure> FreeType = FSlateFontMeasure::CreateFreeType();
	ASSERT_TRUE(FreeType);
	EXPECT_NEAR(FreeType->MeasureLineWidth("Settings", Info), FreeType->MeasureLineWidth("Settings", FCoreStyle::GetDefaultFontStyle(FName("Bold"), 20.f)), 0.01)
		<< "its Regular is Roboto Bold";
	// If the font object were ignored, both widths would come from the default font and be equal,
	// so the strict comparison rules that out.
	EXPECT_GT(FreeType->MeasureLineWidth("Settings", Info), FreeType->MeasureLineWidth("Settings", FSlateFontInfo(nullptr, 20.f)));

	// An asset without fonts draws in the default UI font rather than not at all.
	UFont* Empty = NewObject<UFont>(GetTransientPackage());
	EXPECT_NEAR(FreeType->MeasureLineWidth("Settings", FSlateFontInfo(Empty, 20.f)), FreeType->MeasureLineWidth("Settings", FSlateFontInfo(nullptr, 20.f)), 0.01);
}
