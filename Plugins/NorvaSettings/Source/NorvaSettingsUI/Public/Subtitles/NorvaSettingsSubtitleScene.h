#pragma once
// What stands behind the subtitle sample: the project's background picture,
// cropped to cover the scene around a focus point, or a drawn dusk scene
// with a bright glow behind the left of the sample and a dark mass behind
// its right, so one line is seen over light and dark at once. Corners are
// masked in the colour of the surface behind, and a thin outline frames it.

#include "CoreMinimal.h"
#include "Math/Box2D.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaSettingsSubtitleScene.generated.h"

UCLASS()
class UNorvaSettingsSubtitleScene : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsSubtitleScene();

	/** The UV region of a picture of PictureSize that covers an area of AreaSize around Focus (fractions); all of it when a size is not positive. */
	static FBox2D CoverRegion(const FVector2D& PictureSize, const FVector2D& AreaSize, const FVector2D& Focus);
	/** The sample box used for Size when none is set: the middle half, 40 above the bottom, a third of the height high. */
	static FBox2D DefaultSampleBox(const FVector2D& Size);

	/** The design size; also the desired size. */
	FVector2D Size = FVector2D(480.0, 180.0);
	/** Where the sample stands, in scene units. */
	FBox2D SampleBox;
	/** Compact form: where the built-in scene is drawn. */
	FBox2D PanelBox;
	FVector2D Focus = FVector2D(0.5, 0.5);
	ENorvaSettingsCoreUIColorRole SurfaceRole = ENorvaSettingsCoreUIColorRole::Surface;

	void SetPicture(UObject* InPicture) { Picture = InPicture; }
	UObject* GetPicture() const { return Picture; }

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;

private:
	/** A texture, or a material of the User Interface domain. */
	UPROPERTY(Transient)
	TObjectPtr<UObject> Picture;
};
