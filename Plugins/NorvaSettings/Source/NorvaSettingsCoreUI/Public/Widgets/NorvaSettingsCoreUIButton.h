#pragma once
// The framework's themed button: a label, an optional icon, a busy spinner,
// four variants and a focus ring, with one activation path for mouse,
// keyboard and gamepad. Buttons linked in a row or column navigate among
// themselves, wrapping at the ends when the theme says so. Icon-only
// buttons are square.

#include "CoreMinimal.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsCoreUIButton.generated.h"

class UBorder;
class UNorvaSettingsCoreUIFocusFrame;
class UNorvaSettingsCoreUIIcon;
class UNorvaSettingsCoreUISpinner;
class USizeBox;
class UTextBlock;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNorvaSettingsCoreUIOnButtonClicked);
DECLARE_MULTICAST_DELEGATE(FNorvaSettingsCoreUIButtonEvent);

UCLASS()
class UNorvaSettingsCoreUIButton : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIButton();

	/** Disabled or busy: the Error sound and nothing else. Otherwise Accept, then the native event, then OnButtonClicked. */
	UFUNCTION(BlueprintCallable)
	void Activate();
	UFUNCTION(BlueprintPure)
	bool IsBusy() const { return bBusy; }
	UFUNCTION(BlueprintPure)
	bool IsButtonEnabled() const { return bEnabled; }
	UFUNCTION(BlueprintCallable)
	void SetBusy(bool bInBusy);
	UFUNCTION(BlueprintCallable)
	void SetButtonEnabled(bool bInEnabled);
	UFUNCTION(BlueprintCallable)
	void SetIcon(ENorvaSettingsCoreUIIcon InIcon);
	/** Shows the label at once; no restyle. */
	UFUNCTION(BlueprintCallable)
	void SetLabel(FText InLabel);
	UFUNCTION(BlueprintCallable)
	void SetVariant(ENorvaSettingsCoreUIButtonVariant InVariant);
	/** Above 0: a square icon button of that side (times density); 0 a normal button. Negative counts as 0. */
	void SetSquareSize(float InSize);

	/**
	 * Links the buttons that are not null, in order, for navigation along one axis
	 * (0 horizontal, else vertical): each gets its neighbours and the two ends.
	 * Returns how many were linked.
	 */
	static int32 LinkNavigation(const TArray<UNorvaSettingsCoreUIButton*>& Buttons, int32 Orientation);

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	void HandleClicked() override;
	void OnHoverChanged(bool /*bInHovered*/) override { RefreshTheme(); }
	/** The label (else NarrationLabel), the Button role, and "unavailable" while disabled. */
	void DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Label;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIButtonVariant Variant = ENorvaSettingsCoreUIButtonVariant::Secondary;
	/** Shown before the label; None for no icon. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIIcon Icon = ENorvaSettingsCoreUIIcon::None;
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsCoreUIOnButtonClicked OnButtonClicked;

	UPROPERTY(BlueprintReadOnly) USizeBox* Box = nullptr;
	UPROPERTY(BlueprintReadOnly) UBorder* Background = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIFocusFrame* FocusFrame = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* LabelText = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIIcon* IconImage = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUISpinner* BusySpinner = nullptr;

	TWeakObjectPtr<UNorvaSettingsCoreUIButton> PreviousButton;
	TWeakObjectPtr<UNorvaSettingsCoreUIButton> NextButton;
	TWeakObjectPtr<UNorvaSettingsCoreUIButton> FirstButton;
	TWeakObjectPtr<UNorvaSettingsCoreUIButton> LastButton;
	/** 0 horizontal, 1 vertical. */
	int32 LinkOrientation = 0;
	bool bLinkedNavigation = false;
	bool bEnabled = true;
	bool bBusy = false;
	/** The button is in the focus path. */
	bool bHasFocus = false;
	FNorvaSettingsCoreUIButtonEvent OnClickedNative;
	/** Focus entered the button's path while it had none. */
	FNorvaSettingsCoreUIButtonEvent OnFocusedNative;
	float SquareSize = 0.f;
	/** Spoken when Label is empty (icon-only buttons). */
	FText NarrationLabel;

protected:
	void NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent) override;
	void NativeOnRemovedFromFocusPath(const FFocusEvent& InFocusEvent) override;
	FNavigationReply NativeOnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent,
		const FNavigationReply& InDefaultReply) override;
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
	FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	void NativeOnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent) override;
};

namespace NorvaSettingsCoreUI
{
/**
 * Press feedback: with motion, the widget's render scale tweens from where it is to
 * 0.98 (pressed) or 1 over the theme's fast duration; with reduced motion it is 1 at once.
 */
void TweenPressScale(UWidget* Widget, bool bPressed);
} // namespace NorvaSettingsCoreUI
