#pragma once
// A clickable content widget over SButton: a style per state, its click,
// touch and press methods, and events for clicks, presses and hover.

#include "Components/PanelWidget.h"
#include "Styling/SlateTypes.h"
#include "Types/SlateEnums.h"
#include "Button.generated.h"

class SButton;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonClickedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonPressedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonReleasedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonHoverEvent);

/** The button's content: padding inside the button and the content's alignments. */
UCLASS()
class UButtonSlot : public UPanelSlot
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FMargin Padding = FMargin(4.f, 2.f);
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	EHorizontalAlignment HorizontalAlignment = HAlign_Center;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	EVerticalAlignment VerticalAlignment = VAlign_Center;

	UFUNCTION(BlueprintCallable)
	void SetPadding(FMargin InPadding);
	UFUNCTION(BlueprintCallable)
	void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
	UFUNCTION(BlueprintCallable)
	void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);

	/** Puts the content into the button and applies the layout. */
	void BuildSlot(TSharedRef<SButton> InButton);
	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

private:
	TWeakPtr<SButton> Button;
};

UCLASS()
class UButton : public UContentWidget
{
	GENERATED_BODY()

public:
	UButton();

	/** The look of each state (a plain value: brushes are not reflected on this layer). */
	FButtonStyle WidgetStyle;
	/** Tints the content. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FLinearColor ColorAndOpacity = FLinearColor::White;
	/** Tints the button's brushes. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FLinearColor BackgroundColor = FLinearColor::White;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	EButtonClickMethod::Type ClickMethod = EButtonClickMethod::DownAndUp;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	EButtonTouchMethod::Type TouchMethod = EButtonTouchMethod::DownAndUp;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	EButtonPressMethod::Type PressMethod = EButtonPressMethod::DownAndUp;
	/** Whether keyboard and gamepad focus can land on the button (read when its Slate widget is built). */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool IsFocusable = true;

	UPROPERTY(BlueprintAssignable)
	FOnButtonClickedEvent OnClicked;
	UPROPERTY(BlueprintAssignable)
	FOnButtonPressedEvent OnPressed;
	UPROPERTY(BlueprintAssignable)
	FOnButtonReleasedEvent OnReleased;
	UPROPERTY(BlueprintAssignable)
	FOnButtonHoverEvent OnHovered;
	UPROPERTY(BlueprintAssignable)
	FOnButtonHoverEvent OnUnhovered;

	void SetStyle(const FButtonStyle& InStyle);
	const FButtonStyle& GetStyle() const { return WidgetStyle; }
	UFUNCTION(BlueprintCallable)
	void SetColorAndOpacity(FLinearColor InColorAndOpacity);
	UFUNCTION(BlueprintCallable)
	void SetBackgroundColor(FLinearColor InBackgroundColor);
	/** Whether the player holds the button down. */
	UFUNCTION(BlueprintCallable)
	bool IsPressed() const;
	UFUNCTION(BlueprintCallable)
	void SetClickMethod(EButtonClickMethod::Type InClickMethod);
	UFUNCTION(BlueprintCallable)
	void SetTouchMethod(EButtonTouchMethod::Type InTouchMethod);
	UFUNCTION(BlueprintCallable)
	void SetPressMethod(EButtonPressMethod::Type InPressMethod);

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

	FReply SlateHandleClicked();
	void SlateHandlePressed();
	void SlateHandleReleased();
	void SlateHandleHovered();
	void SlateHandleUnhovered();

	TSharedPtr<SButton> MyButton;
};
