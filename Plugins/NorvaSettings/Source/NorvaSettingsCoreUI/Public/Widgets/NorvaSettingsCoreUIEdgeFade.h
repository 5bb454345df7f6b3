#pragma once
// Fades the ends of a scroll box into the background where there is more
// content beyond them, never over the focused row, and scrolls a newly
// focused row into view with room around it.

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "Widgets/SWidget.h"
#include "NorvaSettingsCoreUIEdgeFade.generated.h"

class SScrollBox;

class SNorvaSettingsCoreUIEdgeFade : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SNorvaSettingsCoreUIEdgeFade) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SNorvaSettingsCoreUIEdgeFade"); }

	/** The colour the content fades into and the length of a fade (at least 0); invalidates paint. */
	void SetFade(const FLinearColor& InColor, float InLength);
	/** The child, and the scroll box whose offsets decide the fades (none: no fades). */
	void SetContent(const TSharedRef<SWidget>& InWidget, const TSharedPtr<SScrollBox>& InScrollBox);

	/** The largest margin kept around a focused row scrolled into view. */
	float MaxScrollPadding = 0.f;
	bool bScrollFocusedIntoView = false;
	bool bAnimateScroll = true;
	/** Whether focus the pointer caused scrolls too. */
	TAttribute<bool> ScrollOnPointerFocus = true;

	/** The fade lengths of the last paint. */
	float GetLastStartFade() const { return LastStartFade; }
	float GetLastEndFade() const { return LastEndFade; }
	TSharedPtr<SScrollBox> GetScrollBox() const { return ScrollBox.Pin(); }

	void OnFocusChanging(const TArray<TWeakPtr<SWidget>>& PreviousFocusPath, const TArray<TWeakPtr<SWidget>>& NewWidgetPath,
		const FFocusEvent& InFocusEvent) override;

protected:
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	TWeakPtr<SScrollBox> ScrollBox;
	FLinearColor FadeColor = FLinearColor::Transparent;
	float FadeLength = 0.f;
	mutable float LastStartFade = 0.f;
	mutable float LastEndFade = 0.f;
};

/** Puts the fades around the scroll box given as its child. */
UCLASS()
class UNorvaSettingsCoreUIEdgeFade : public UContentWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIEdgeFade() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

	/** The fade colour's role and the fade length before scaling (at least 0). */
	UFUNCTION(BlueprintCallable)
	void SetFade(ENorvaSettingsCoreUIColorRole InRole, float InLength);

	TSharedPtr<SNorvaSettingsCoreUIEdgeFade> GetSlateFade() const { return SlateFade; }

	void Refresh();

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIColorRole FadeRole = ENorvaSettingsCoreUIColorRole::Surface;
	/** Before scaling. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float FadeLength = 24.f;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

private:
	void ShowChild(UWidget* Child);

	TSharedPtr<SNorvaSettingsCoreUIEdgeFade> SlateFade;
	FNorvaSettingsCoreUIThemeBinding ThemeBinding;
};
