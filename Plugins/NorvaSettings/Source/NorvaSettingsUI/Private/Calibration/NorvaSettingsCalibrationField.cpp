#include "Calibration/NorvaSettingsCalibrationField.h"

#include "Engine/Texture2D.h"
#include "Math/Float16.h"
#include "Rendering/DrawElements.h"
#include "TextureResource.h"

namespace NorvaSettingsUI
{
UTexture2D* MakeSolidTexture(const FLinearColor& Color)
{
	UTexture2D* Texture = UTexture2D::CreateTransient(1, 1, PF_FloatRGBA);
	if (!Texture || !Texture->GetPlatformData() || Texture->GetPlatformData()->Mips.Num() == 0)
	{
		return nullptr;
	}
	// Linear values: the half-float pixel is read as it is, never sRGB-decoded.
	Texture->SRGB = false;
	const FFloat16 Channels[4] = {FFloat16(Color.R), FFloat16(Color.G), FFloat16(Color.B), FFloat16(Color.A)};
	FByteBulkData& Bulk = Texture->GetPlatformData()->Mips[0].BulkData;
	if (uint16* Pixel = static_cast<uint16*>(Bulk.Lock(LOCK_READ_WRITE)))
	{
		for (int32 Channel = 0; Channel < 4; ++Channel)
		{
			Pixel[Channel] = Channels[Channel].Encoded;
		}
	}
	Bulk.Unlock();
	Texture->UpdateResource();
	return Texture;
}

FSlateBrush MakeTextureBrush(UTexture2D* Texture)
{
	FSlateBrush Brush;
	Brush.SetResourceObject(Texture);
	Brush.DrawAs = ESlateBrushDrawType::Image;
	Brush.TintColor = FLinearColor::White;
	Brush.SetImageSize(FVector2D(1.0, 1.0));
	return Brush;
}
} // namespace NorvaSettingsUI

UNorvaSettingsCalibrationField::UNorvaSettingsCalibrationField() { SetVisibility(ESlateVisibility::HitTestInvisible); }

void UNorvaSettingsCalibrationField::SetColor(const FLinearColor& Color)
{
	// Every refresh of a calibration screen repaints its field: only a new colour is worth a new texture.
	if (!bGradient && SolidTexture && ColorA == Color && ColorB == Color)
	{
		return;
	}
	bGradient = false;
	ColorA = Color;
	ColorB = Color;
	SolidTexture = NorvaSettingsUI::MakeSolidTexture(Color);
	RefreshCanvas();
}

void UNorvaSettingsCalibrationField::SetGradient(const FLinearColor& A, const FLinearColor& B)
{
	bGradient = true;
	ColorA = A;
	ColorB = B;
	SolidTexture = nullptr;
	RefreshCanvas();
}

void UNorvaSettingsCalibrationField::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& /*View*/)
{
	InCanvas.SetLayerCount(1);
	if (bGradient)
	{
		const FLinearColor A = ColorA;
		const FLinearColor B = ColorB;
		InCanvas.SetOnPaint([A, B](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FWidgetStyle& Style,
								ESlateDrawEffect Effects) {
			const FLinearColor& Tint = Style.GetColorAndOpacityTint();
			NorvaSettingsCoreUI::DrawGradientBox(Elements, Layer, Geometry, FVector2D::ZeroVector, Geometry.GetLocalSize(), A * Tint, B * Tint,
				true, Effects);
		});
		return;
	}
	if (!SolidTexture)
	{
		InCanvas.SetOnPaint(nullptr);
		return;
	}
	// The brush holds the texture only weakly; the field's property keeps it alive while it is drawn.
	const FSlateBrush Brush = NorvaSettingsUI::MakeTextureBrush(SolidTexture);
	InCanvas.SetOnPaint([Brush](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FWidgetStyle& /*Style*/,
							ESlateDrawEffect Effects) { FSlateDrawElement::MakeBox(Elements, Layer, Geometry.ToPaintGeometry(), &Brush, Effects); });
}
