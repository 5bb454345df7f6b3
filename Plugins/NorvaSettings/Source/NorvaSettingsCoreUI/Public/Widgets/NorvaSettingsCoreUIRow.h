#pragma once
// The base of every list row: a name with an optional caption, a status
// icon, a value area and a pending dot on a themed background with a focus
// ring. Everything lists, narration and the description column ask of a
// row is a virtual operation with a harmless answer; derived rows supply the
// value widget and step it with Left and Right. Rows handle their own
// presses: a touch that slides more than a few units is no tap.

#include "CoreMinimal.h"
#include "Narration/NorvaSettingsCoreUINarrationItem.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsCoreUIRow.generated.h"

class UBorder;
class UHorizontalBox;
class UNorvaSettingsCoreUIFocusFrame;
class UNorvaSettingsCoreUIIcon;
class USizeBox;
class UTextBlock;
class UVerticalBox;
class UNorvaSettingsCoreUIRow;

DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaSettingsCoreUIRowEvent, UNorvaSettingsCoreUIRow* /*Row*/);

UCLASS(Abstract)
class UNorvaSettingsCoreUIRow : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIRow();

	// What the row shows and answers (derived rows override).
	/** Identifies what the row shows; lists find rows by it. */
	virtual FName GetRowItem() const { return NAME_None; }
	virtual FText GetRowName() const { return FText::GetEmpty(); }
	/** The row's explanation, for the description column and spoken hints. */
	virtual FText GetRowHint() const { return FText::GetEmpty(); }
	/** The label of the row's Accept action. */
	virtual FText GetActionLabel() const { return FText::GetEmpty(); }
	/** Whether prompts and spoken hints offer Accept for this row. */
	virtual bool ShowsAcceptHint() const { return true; }
	/** False makes the row unavailable: it shows a lock and answers presses with the Error sound. */
	virtual bool IsInteractive() const { return true; }
	virtual bool IsRowVisible() const { return true; }
	/** The row holds a pending change. */
	virtual bool IsChanged() const { return false; }
	virtual ENorvaSettingsCoreUIRowNotice GetNotice() const { return ENorvaSettingsCoreUIRowNotice::None; }
	virtual FText GetCaption() const { return Caption; }
	/** Button when the row has an action label, else None. */
	virtual ENorvaSettingsCoreUINarrationRole GetNarrationRole() const;
	/** The text of the "ValueText" block while it is shown. */
	virtual FText GetValueText() const;
	/** What is spoken after a value change. */
	virtual FText GetSpokenValue() const { return GetValueText(); }
	virtual FText GetUnavailableReason() const { return FText::GetEmpty(); }
	/** Appends the row's hint when it has one. */
	virtual void AppendNarrationHints(TArray<FText>& Hints) const;
	/** The full value text when the shown "ValueText" cuts it with an ellipsis; else empty. */
	virtual FText GetOverflowText() const;
	/** The value widget of the default tree. */
	virtual UWidget* BuildValueWidget() { return nullptr; }
	/** The visibility of a shown row. */
	virtual ESlateVisibility GetRowVisibility() const { return ESlateVisibility::Visible; }
	/** The theme's row height, at least 72 (times density) while the row has a caption. */
	virtual float GetRowHeight(const FNorvaSettingsCoreUIThemeView& View) const;
	virtual EHorizontalAlignment GetValueAlignment() const { return HAlign_Fill; }
	virtual bool AllowStackedValue() const { return true; }
	/** Re-reads the value into the value widgets. */
	virtual void RefreshValue() {}
	/** Colours and states of the value widgets; the last step of the state visuals. */
	virtual void RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& /*View*/) {}
	/** Steps the value (-1 or +1); true when the row handled it (navigation stops there). */
	virtual bool Step(int32 /*Direction*/) { return false; }
	virtual void Activate() {}
	/** A mouse click released on the row. */
	virtual void OnRowClicked() {}
	/** A touch tap released on the row; the tap's geometry is GetTapGeometry during the call. */
	virtual void OnRowTapped(const FGeometry& /*TapGeometry*/, const FVector2D& /*TapPosition*/) { OnRowClicked(); }

	/** Activate when interactive, else the Error sound. */
	void TryActivate();
	/** Step when interactive; else the Error sound, and handled. */
	bool TryStep(int32 Direction);
	/** The Change sound, then OnValueChangedNative. */
	void NotifyValueChanged();
	/** Visibility, name, caption, value and state visuals brought up to date. */
	void Refresh();
	void SetCaption(const FText& InCaption);
	/** Stacks the value under the name (when the row allows it) and sets the value column's width (0: the theme's). */
	void SetValueLayout(bool bStacked, float Width);
	/** Puts the value box beside the name, or under it while stacked; only in the tree built in code. */
	void PlaceValueBox();
	/** Background, focus ring, pending dot, status icon and text colours from the state. */
	void RefreshStateVisuals(const FNorvaSettingsCoreUIThemeView& View);
	/** The colour role of a derived row's value texts. */
	ENorvaSettingsCoreUIColorRole GetTextColorRole() const;
	/** Focused (or the screen's current item) and not on touch. */
	bool ShouldShowFocus() const;
	/** Whether the screen point lies on the value box; OutLeftHalf tells which half. */
	bool HitTestValue(const FVector2D& ScreenPosition, bool& OutLeftHalf) const;
	/** The geometry of the tap being handled; unset outside OnRowTapped. */
	const TOptional<FGeometry>& GetTapGeometry() const { return TapGeometry; }

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	void OnHoverChanged(bool /*bInHovered*/) override { RefreshStateVisuals(GetThemeView()); }
	/** Name, role, value and caption; then "unavailable" (with the reason), "changed", "restart needed" or "error", and the hints. */
	void DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const override;

	UPROPERTY(BlueprintReadOnly) UBorder* Background = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIFocusFrame* FocusFrame = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIIcon* PendingDot = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* NameText = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* CaptionText = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIIcon* StatusIcon = nullptr;
	UPROPERTY(BlueprintReadOnly) USizeBox* ValueBox = nullptr;
	UPROPERTY(Transient) USizeBox* HeightBox = nullptr;
	UPROPERTY(Transient) USizeBox* NameBox = nullptr;
	UPROPERTY(Transient) UVerticalBox* Lines = nullptr;
	/** "NameLine" of the built tree, where the value box sits beside the name. */
	UPROPERTY(Transient) UHorizontalBox* NameLine = nullptr;

	FText Caption;
	bool bRowPressPending = false;
	bool bPressWasTouch = false;
	FVector2D PressPosition = FVector2D::ZeroVector;
	float ValueColumnWidth = 0.f;
	bool bStackedValue = false;
	/** The template's default for rows that show option dots (the category screen sets it). */
	bool bTemplateOptionDots = false;
	/** The row is in the focus path. */
	bool bHasFocus = false;
	FNorvaSettingsCoreUIRowEvent OnRowFocusedNative;
	FNorvaSettingsCoreUIRowEvent OnValueChangedNative;

protected:
	FNavigationReply NativeOnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent,
		const FNavigationReply& InDefaultReply) override;
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
	void NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent) override;
	void NativeOnRemovedFromFocusPath(const FFocusEvent& InFocusEvent) override;
	FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) override;

private:
	/** A press (mouse or touch) on the row. */
	FReply HandlePress(const FPointerEvent& Event);
	/** The release of a pending press. */
	FReply HandleRelease(const FGeometry& InGeometry, const FPointerEvent& Event);
	/** Farther than the slop (12 units times the geometry's scale) from the press. */
	bool IsBeyondSlop(const FGeometry& InGeometry, const FVector2D& ScreenPosition) const;
	/** The value column beside the name: its width, and its gap before the name, from what the value shows. */
	void FitValueColumn(const FNorvaSettingsCoreUIThemeView& View);

	TOptional<FGeometry> TapGeometry;
};
