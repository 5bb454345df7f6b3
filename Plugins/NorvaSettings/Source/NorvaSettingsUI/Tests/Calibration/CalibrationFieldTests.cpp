// The calibration field and its one-pixel textures: the colour kept in half
// floats, a new texture only for a new colour, and the gradient form.

#include "Calibration/NorvaSettingsCalibrationField.h"

#include "Engine/Texture2D.h"
#include "TextureResource.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(CalibrationFieldTest, SolidTexturesHoldTheColourInHalfFloats)
{
	// 0.1 is no half: the nearest one, 0.0999755859375, comes back; 1e6 is beyond the range.
	const FLinearColor Color(0.1f, 0.5f, 1.e6f, 1.f);
	// The strong pointer keeps the texture from garbage collection, as nothing else in the test
	// refers to it.
	TStrongObjectPtr<UTexture2D> Texture(NorvaSettingsUI::MakeSolidTexture(Color));
	ASSERT_TRUE(Texture);
	EXPECT_EQ(Texture->GetSizeX(), 1);
	EXPECT_EQ(Texture->GetSizeY(), 1);
	EXPECT_EQ(Texture->GetPixelFormat(), PF_FloatRGBA);
	ASSERT_NE(Texture->GetResource(), nullptr) << "the resource is up to date";
	const FLinearColor Read = Texture->GetResource()->GetLinearPixel(0, 0);
	// Between 0.0625 and 0.125 halves lie 1/16384 apart; 0.1 * 16384 = 1638.4 rounds to 1638, and
	// 1638 / 16384 is exactly this value.
	EXPECT_EQ(Read.R, 0.0999755859375f);
	EXPECT_EQ(Read.G, 0.5f);
	// The largest finite half is 65504; a larger value must become infinity and not be held at
	// that limit.
	EXPECT_TRUE(std::isinf(Read.B));
	EXPECT_EQ(Read.A, 1.f);
}

TEST(CalibrationFieldTest, TheFieldMakesATextureOnlyForANewColour)
{
	TStrongObjectPtr<UNorvaSettingsCalibrationField> Field(NewObject<UNorvaSettingsCalibrationField>(GetTransientPackage()));
	EXPECT_EQ(Field->GetVisibility(), ESlateVisibility::HitTestInvisible);
	// No texture exists until a first colour is set.
	EXPECT_EQ(Field->GetSolidTexture(), nullptr);
	const FLinearColor Grey(0.02f, 0.02f, 0.02f, 1.f);
	Field->SetColor(Grey);
	UTexture2D* First = Field->GetSolidTexture();
	ASSERT_NE(First, nullptr);
	Field->SetColor(Grey);
	EXPECT_EQ(Field->GetSolidTexture(), First) << "the same colour keeps its texture";
	Field->SetColor(FLinearColor(0.03f, 0.03f, 0.03f, 1.f));
	EXPECT_NE(Field->GetSolidTexture(), First);

	Field->SetGradient(FLinearColor(0.2f, 0.2f, 0.2f, 1.f), FLinearColor(0.05f, 0.05f, 0.05f, 1.f));
	EXPECT_TRUE(Field->IsGradient());
	// Switching to a gradient gives up the solid texture, so the return to Grey below has to
	// produce one again.
	EXPECT_EQ(Field->GetSolidTexture(), nullptr);
	Field->SetColor(Grey);
	EXPECT_FALSE(Field->IsGradient());
	EXPECT_NE(Field->GetSolidTexture(), nullptr) << "back from a gradient the field is solid again";
	// Both ends take the solid colour, so neither keeps its value from the gradient.
	EXPECT_EQ(Field->ColorA, Grey);
	EXPECT_EQ(Field->ColorB, Grey);
}
