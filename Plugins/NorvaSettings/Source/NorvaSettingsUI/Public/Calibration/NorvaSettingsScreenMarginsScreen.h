#pragma once
// The screen-margins adjuster: a full-screen frame shades everything outside
// the current safe zone, outlines the safe rectangle and marks its four
// corners; a card in the middle holds the texts, the row and the prompts.
// The player raises the margins until all four marks are fully visible; with
// a mouse a corner can also be dragged. In split screen the frame covers the
// whole viewport and cannot be dragged. Game thread.

#include "CoreMinimal.h"
#include "Calibration/NorvaSettingsCalibrationScreen.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "NorvaSettingsScreenMarginsScreen.generated.h"

class UNorvaSettingsCoreUIBackdrop;
class UNorvaSettingsCoreUIRegion;
class UOverlay;
class USizeBox;

/** The safe-zone frame: shades, edges and corner marks; a corner drag asks for a margin. */
UCLASS()
class UNorvaSettingsMarginsFrame : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsMarginsFrame();

	/** The margin share a corner drag asks for (0 to 0.45). */
	TMulticastDelegate<void(float)> OnMarginDragged;

	bool bInteractive = false;
	bool bDragging = false;

	/** How near a corner (local units, both axes) a press starts a drag. */
	static constexpr float CornerReach = 88.f;

	/** The share of the nearer edge on the farther axis for a point of a size: the margin a corner there means. */
	static float GetDragShare(const FVector2D& Local, const FVector2D& Size);

	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;
	void SetupPointer(SNorvaSettingsCoreUICanvas& InCanvas) override;

private:
	FReply HandlePress(const FGeometry& Geometry, const FPointerEvent& Event);
	FReply HandleMove(const FGeometry& Geometry, const FPointerEvent& Event);
	FReply HandleRelease(const FGeometry& Geometry, const FPointerEvent& Event);
	void EndDrag() { bDragging = false; }

	FDelegateHandle SafeFrameHandle;
};

UCLASS()
class UNorvaSettingsScreenMarginsScreen : public UNorvaSettingsCalibrationScreen
{
	GENERATED_BODY()

public:
	ENorvaSettingsCalibration GetCalibrationKind() const override { return ENorvaSettingsCalibration::ScreenMargins; }
	void CollectSettings(const FNorvaSettingsPlayerView& View, TArray<UNorvaSetting*>& OutSettings) override;
	bool CanBegin(const FNorvaSettingsPlayerView& View) const override;
	void LayoutForArea(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View) override;
	void OnShownFirst() override;
	void OnEnding() override;
	FText GetTitleText() const override;
	FText GetInstructionText() const override;
	FText GetTipText() const override;
	void BuildDefaultWidgetTree() override;

	/** A corner drag's margin, clamped and snapped to the slider; Change sound when it moved the value. */
	void HandleMarginDragged(float Share);

	UNorvaSettingsMarginsFrame* GetFrame() const { return Frame; }
	USizeBox* GetCardBox() const { return CardBox; }
	bool IsFrameOnViewport() const { return bFrameOnViewport; }

protected:
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIBackdrop> Backdrop;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsMarginsFrame> Frame;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UWidget> Card;

private:
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> CardBox;
	UPROPERTY(Transient)
	TObjectPtr<UOverlay> ContentFrame;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIRegion> Region;

	FDelegateHandle DragHandle;
	bool bFrameOnViewport = false;
};
