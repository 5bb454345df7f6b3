#pragma once
// The full-screen coloured field behind a calibration picture: one solid
// colour held in a one-pixel half-float texture (so dark greys keep their
// exact level), or a left-to-right gradient of two colours. Game thread.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaSettingsCalibrationField.generated.h"

class UTexture2D;

namespace NorvaSettingsUI
{
/**
 * A new transient 1 x 1 texture in 16-bit floating-point RGBA holding the
 * colour (each channel rounded to the nearest half, ties to even; beyond the
 * half range infinity), its resource updated. Null when the engine cannot
 * make the texture.
 */
UTexture2D* MakeSolidTexture(const FLinearColor& Color);

/** An image brush of the texture drawn as it is (white tint). */
FSlateBrush MakeTextureBrush(UTexture2D* Texture);
} // namespace NorvaSettingsUI

UCLASS()
class UNorvaSettingsCalibrationField : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCalibrationField();

	/** A solid field of the colour; a new texture only when the colour (or the mode) changed. */
	void SetColor(const FLinearColor& Color);
	/** A left-to-right gradient from A to B (no texture). */
	void SetGradient(const FLinearColor& A, const FLinearColor& B);

	UTexture2D* GetSolidTexture() const { return SolidTexture; }
	bool IsGradient() const { return bGradient; }

	FLinearColor ColorA = FLinearColor(0.f, 0.f, 0.f, 1.f);
	FLinearColor ColorB = FLinearColor(0.f, 0.f, 0.f, 1.f);
	bool bGradient = false;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;

private:
	UPROPERTY(Transient)
	TObjectPtr<UTexture2D> SolidTexture;
};
