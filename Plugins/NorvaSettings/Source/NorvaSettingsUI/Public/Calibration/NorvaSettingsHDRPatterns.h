#pragma once
// The two pictures of the HDR adjuster: a checkerboard of white and grey
// squares whose grey sits at the chosen peak (the player raises the peak
// until the grey squares vanish into the white), and a white page with grey
// heading and text bars for the paper-white level. The screen writes their
// fields and refreshes their canvases. Game thread.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaSettingsHDRPatterns.generated.h"

class UTexture2D;

UCLASS()
class UNorvaSettingsPeakPattern : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsPeakPattern();

	/** The grey squares' colour: a new texture only when it changed. */
	void SetPeakColor(const FLinearColor& Color);
	UTexture2D* GetGreyTexture() const { return GreyTexture; }

	FLinearColor BaseColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
	FLinearColor PeakColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.f);
	float CellSize = 80.f;

	static constexpr int32 Columns = 8;
	static constexpr int32 Rows = 4;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;

private:
	UPROPERTY(Transient)
	TObjectPtr<UTexture2D> GreyTexture;
};

UCLASS()
class UNorvaSettingsPaperWhitePattern : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsPaperWhitePattern();

	float Gamma = 2.2f;
	float Scale = 1.f;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;
};
