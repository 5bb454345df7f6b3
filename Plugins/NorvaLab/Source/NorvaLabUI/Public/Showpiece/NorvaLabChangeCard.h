#pragma once
// The change card of the setting showcase: a setting's old and new value,
// what to watch, the tour's stop counter and its key hints, placed in the
// part of the view the open screen leaves free and kept clear of toasts.
// For a few seconds after it comes up it frames the object the setting
// changes. Held (mouse on the compare hint, or a touch) it compares the old
// value. Game thread.

#include "CoreMinimal.h"
#include "Layout/SlateRect.h"
#include "Showpiece/NorvaLabChangePresenter.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabChangeCard.generated.h"

class UBorder;
class UHorizontalBox;
class UNorvaLabKeyHint;
class UNorvaSettingsCoreUIIcon;
class USizeBox;
class UTextBlock;
class UWrapBox;

UENUM()
enum class ENorvaLabCardMode : uint8
{
	Change = 0,
	/** A compare runs. */
	Before = 1,
	/** A compare ended. */
	Now = 2,
};

UCLASS()
class UNorvaLabChangeCard : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** Shows the texts, the mode and the stop counter, then the prompts. */
	void Refresh();
	/** Next or Done, and which hints show. */
	void RefreshPrompts();
	/** Places and sizes the card in FreeArea. */
	void Layout();
	/** Moves the card below the absolute rectangles it would cover. */
	void UpdateAvoid(const TArray<FSlateRect>& AbsoluteRects);
	/** The card's rectangle in FreeArea at the density (sets bNarrow). */
	FSlateRect GetCardRect(float Density);
	/** The highlight frame's opacity now; 0 outside its time. */
	float GetHighlightAlpha(float MotionScale) const;

	/** The card fits an area with room for 240 units (times density) beside 72 of margins; an area without height always does. */
	static bool CardFits(const FSlateRect& Area, float Density);
	/** How far R must move down to clear the rectangles it meets on its way, each passed with the gap. */
	static float PushDown(const FSlateRect& R, TArray<FSlateRect> Rects, float Gap);

	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<USizeBox> CardBox;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UBorder> Plate;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UWrapBox> FirstLine;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> FirstText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UHorizontalBox> NowGroup;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIIcon> Arrow;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> SecondText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> LookText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaLabKeyHint> CompareHint;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> CountText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UWrapBox> PromptRow;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaLabKeyHint> AcceptHint;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaLabKeyHint> BackHint;

	FNorvaLabChangeTexts Texts;
	ENorvaLabCardMode Mode = ENorvaLabCardMode::Change;
	bool bCanCompare = false;
	/** The stop on show and the number of stops; 0 outside a tour. */
	int32 Number = 0;
	int32 Count = 0;
	FNorvaLabSubjectBox SubjectBox;
	double ShownAt = 0.0;
	double LastTime = 0.0;
	/** The part of the view the open screen leaves free (left, top, right, bottom). */
	FSlateRect FreeArea = FSlateRect(0.f, 0.f, 0.f, 0.f);
	/** How far the card moved down to keep clear of toasts. */
	float AvoidOffset = 0.f;
	bool bFits = true;
	bool bNarrow = false;
	/** The press that holds came from a touch (bPressed is the base's). */
	bool bPressedTouch = false;

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

	int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;
	FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	FReply NativeOnTouchStarted(const FGeometry& InGeometry, const FPointerEvent& InGestureEvent) override;
	FReply NativeOnTouchEnded(const FGeometry& InGeometry, const FPointerEvent& InGestureEvent) override;
	void NativeOnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent) override;

private:
	/** Next or Back pressed during the tour; handled when the showcase did it. */
	bool HandleHintClick(const FPointerEvent& Event);
	/** Starts a hold of the showcase; true when it runs. */
	bool PressHold(bool bTouch);
	/** Ends the hold this card started; false when none runs. */
	bool ReleaseHold();
};
