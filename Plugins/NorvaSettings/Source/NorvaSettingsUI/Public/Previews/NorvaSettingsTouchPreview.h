#pragma once
// The touch controls preview: the player's on-screen controls as they will
// look with the touch settings' current values, pending ones included, so
// an unapplied change of opacity, size, hand or sensitivity shows at once.
// Each control's visual, and a joystick's thumb, is an outlined circle or
// pill on a sunken panel in the proportions of a 16:9 screen.

#include "CoreMinimal.h"
#include "Input/NorvaSettingsTouchInterface.h"
#include "Previews/NorvaSettingsPreview.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaSettingsTouchPreview.generated.h"

class UTouchInterface;

/** One drawn shape of the touch preview, in preview units. */
USTRUCT(BlueprintType)
struct FNorvaSettingsTouchPreviewShape
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector2D Center = FVector2D::ZeroVector;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FVector2D Size = FVector2D::ZeroVector;
	/** Multiplies the alpha of the outline colour. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float Opacity = 1.f;
	/** A joystick's thumb rather than a control's visual. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bThumb = false;
};

/** Draws the shapes over a sunken rounded panel; the shapes are scaled from PreviewSize to the allotted size. */
UCLASS()
class UNorvaSettingsTouchLayoutView : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsTouchLayoutView();

	/** The size the shapes are laid out in; also the desired size. */
	FVector2D PreviewSize = FVector2D::ZeroVector;
	TArray<FNorvaSettingsTouchPreviewShape> Shapes;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;
};

UCLASS()
class UNorvaSettingsTouchPreview : public UNorvaSettingsPreview
{
	GENERATED_BODY()

public:
	/**
	 * The shapes of an interface's controls under the values in a preview of Size:
	 * each control's visual, then for a joystick its thumb. Positions and sizes up
	 * to 1 are fractions of the extent (negative ones from the far edge), larger
	 * ones pixels of a 1024-wide screen.
	 */
	static TArray<FNorvaSettingsTouchPreviewShape> BuildTouchShapes(
		const UTouchInterface& Interface, const FNorvaSettingsTouchValues& Values, const FVector2D& Size);
	/** The preview's size for a room at a density: 16:9, 480 wide unless the room is narrower or half its height is lower. */
	static FVector2D ComputePreviewSize(const FVector2D& Room, float Density);

	UNorvaSettingsTouchLayoutView* GetLayoutView() const { return LayoutView; }

	void BuildDefaultWidgetTree() override;
	void NativeRefreshPreview() override;
	FText GetNarrationText_Implementation() const override;

protected:
	UPROPERTY(BlueprintReadOnly, Instanced)
	TObjectPtr<UNorvaSettingsTouchLayoutView> LayoutView;

private:
	/** The touch settings' current values (pending ones included) of the player's collection. */
	FNorvaSettingsTouchValues ReadTouchValues() const;
};
