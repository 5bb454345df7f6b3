#pragma once
// UMG's widgets: objects that build and own Slate widgets. A widget builds
// its Slate widget on the first TakeWidget (RebuildWidget), then pushes its
// properties into it (SynchronizeProperties); ReleaseSlateResources drops it.
// Panels hold their children through slots (UPanelSlot), which carry the
// per-child layout and build the Slate slot.

#include "Components/SlateWrapperTypes.h"
#include "CoreMinimal.h"
#include "Rendering/SlateRenderTransform.h"
#include "UObject/Object.h"
#include "Widgets/SWidget.h"
#include "Widget.generated.h"

// Getters a widget property can be bound to (the engine's property bindings): read again every frame.
DECLARE_DYNAMIC_DELEGATE_RetVal(FText, FGetText);
DECLARE_DYNAMIC_DELEGATE_RetVal(FLinearColor, FGetLinearColor);

class APlayerController;
class UPanelSlot;
class UPanelWidget;
class UWidgetTree;
class UUserWidget;
class ULocalPlayer;

/** The base of widgets and slots. */
UCLASS(Abstract)
class UVisual : public UObject
{
	GENERATED_BODY()

public:
	/** Drops the Slate objects this owns (and its children's when bReleaseChildren). */
	virtual void ReleaseSlateResources(bool bReleaseChildren);
	void BeginDestroy() override;
};

UCLASS(Abstract, BlueprintType)
class UWidget : public UVisual
{
	GENERATED_BODY()

public:
	/** The slot that holds this widget in its parent panel; null at the root. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
	UPanelSlot* Slot = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bIsEnabled = true;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ESlateVisibility Visibility = ESlateVisibility::Visible;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float RenderOpacity = 1.f;

	/** Whether the widget cuts its drawing at its bounds (OnDemand: only when its content wants more room than it has). */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	EWidgetClipping Clipping = EWidgetClipping::Inherit;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FVector2D RenderTransformPivot = FVector2D(0.5, 0.5);

	/** Translation, scale, shear and angle applied at paint and hit-testing only. */
	FWidgetTransform RenderTransform;

	/** Custom: a screen reader reads AccessibleText for the widget. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ESlateAccessibleBehavior AccessibleBehavior = ESlateAccessibleBehavior::NotAccessible;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText AccessibleText;
	/**
	 * What a screen reader reads for the widget: empty while it has no Slate widget; AccessibleText
	 * when the behaviour is Custom; empty for the other behaviours (the layer has no tool tips and
	 * widgets no text of their own for it).
	 */
	UFUNCTION(BlueprintCallable)
	FText GetAccessibleText() const;
	UFUNCTION(BlueprintCallable)
	void SetAccessibleText(const FText& InAccessibleText) { AccessibleText = InAccessibleText; }

	/** The Slate widget, built on first use. */
	TSharedRef<SWidget> TakeWidget();
	/** The Slate widget if built. */
	TSharedPtr<SWidget> GetCachedWidget() const { return MyWidget.lock(); }
	/** Pushes every property into the Slate widget. */
	virtual void SynchronizeProperties();
	/** Forgets the Slate widget: the next TakeWidget builds a new one. */
	void ReleaseSlateResources(bool bReleaseChildren) override;

	UFUNCTION(BlueprintCallable)
	void SetVisibility(ESlateVisibility InVisibility);
	UFUNCTION(BlueprintCallable)
	ESlateVisibility GetVisibility() const { return Visibility; }
	UFUNCTION(BlueprintCallable)
	void SetIsEnabled(bool bInIsEnabled);
	UFUNCTION(BlueprintCallable)
	bool GetIsEnabled() const { return bIsEnabled; }
	UFUNCTION(BlueprintCallable)
	void SetRenderOpacity(float InOpacity);
	UFUNCTION(BlueprintCallable)
	float GetRenderOpacity() const { return RenderOpacity; }
	UFUNCTION(BlueprintCallable)
	void SetClipping(EWidgetClipping InClipping);
	UFUNCTION(BlueprintCallable)
	EWidgetClipping GetClipping() const { return Clipping; }
	void SetRenderTransform(const FWidgetTransform& InTransform);
	UFUNCTION(BlueprintCallable)
	void SetRenderScale(FVector2D Scale);
	UFUNCTION(BlueprintCallable)
	void SetRenderTranslation(FVector2D Translation);
	UFUNCTION(BlueprintCallable)
	void SetRenderTransformAngle(float Angle);
	UFUNCTION(BlueprintCallable)
	void SetRenderTransformPivot(FVector2D Pivot);
	/** The desired size from the last prepass (zero before one). */
	UFUNCTION(BlueprintCallable)
	FVector2D GetDesiredSize() const;
	UFUNCTION(BlueprintCallable)
	void ForceLayoutPrepass();
	/** The geometry of the last paint. */
	const FGeometry& GetCachedGeometry() const;
	UFUNCTION(BlueprintCallable)
	bool IsHovered() const;

	/** Focus for the player's Slate user (the owning player of the nearest user widget, else user 0). */
	UFUNCTION(BlueprintCallable)
	void SetFocus();
	UFUNCTION(BlueprintCallable)
	void SetUserFocus(APlayerController* PlayerController);
	UFUNCTION(BlueprintCallable)
	bool HasKeyboardFocus() const;
	UFUNCTION(BlueprintCallable)
	bool HasUserFocus(APlayerController* PlayerController) const;
	UFUNCTION(BlueprintCallable)
	bool HasAnyUserFocus() const;
	UFUNCTION(BlueprintCallable)
	bool HasFocusedDescendants() const;
	bool HasUserFocusedDescendants(APlayerController* PlayerController) const;

	/** Navigation rules, as the engine's navigation settings of a widget. */
	void SetNavigationRuleExplicit(EUINavigation Direction, UWidget* InWidget);
	void SetNavigationRuleBase(EUINavigation Direction, EUINavigationRule Rule);

	UFUNCTION(BlueprintCallable)
	UPanelWidget* GetParent() const;
	/** Takes the widget out of its panel or off the screen. */
	UFUNCTION(BlueprintCallable)
	virtual void RemoveFromParent();
	/** The user widget whose tree holds this widget (or this one); null when none. */
	UUserWidget* GetTypedOuterUserWidget() const;
	/** The player of the nearest owning user widget; null when none. */
	virtual APlayerController* GetOwningPlayer() const;
	ULocalPlayer* GetOwningLocalPlayer() const;
	bool IsConstructed() const { return !MyWidget.expired(); }

protected:
	/** Builds the Slate widget (once per TakeWidget after a release). */
	virtual TSharedRef<SWidget> RebuildWidget();
	/** After the Slate widget was built (user widgets construct here). */
	virtual void OnWidgetRebuilt() {}
	int32 SlateUserIndexFor(APlayerController* PlayerController) const;

	TWeakPtr<SWidget> MyWidget;

private:
	TWeakObjectPtr<UWidget> ExplicitNavigation[size_t(EUINavigation::Num)];
	EUINavigationRule NavigationRules[size_t(EUINavigation::Num)] = {};
	bool bHasNavigation = false;
	void ApplyNavigation(SWidget& Widget);
};
