#pragma once
// A widget made of other widgets: its widget tree, the player it belongs to,
// and native hooks for its life (initialised, pre-construct, construct,
// destruct, tick, paint) and for input (focus, keys, pointer, navigation).
// Its Slate widget is an SObjectWidget that forwards events to the hooks.
// Extensions (UUserWidgetExtension) hear the base's pre-construct, construct
// and destruct hooks, so overrides call Super's.
// CreateWidget makes one and initialises it; AddToViewport and
// AddToPlayerScreen show it.

#include "Blueprint/WidgetTree.h"
#include "Components/Widget.h"
#include "Extensions/UserWidgetExtension.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "UserWidget.generated.h"

class APlayerController;
class UGameInstance;
class UWorld;

UCLASS(Abstract, BlueprintType, Blueprintable)
class UUserWidget : public UWidget
{
	GENERATED_BODY()

public:
	UUserWidget();

	UPROPERTY(Transient, DuplicateTransient)
	UWidgetTree* WidgetTree = nullptr;

	/** Whether the widget can take keyboard and gamepad focus. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bIsFocusable = false;

	/** Script (Blueprint) ticks and paints; code-only classes clear them. */
	bool bHasScriptImplementedTick = true;
	bool bHasScriptImplementedPaint = true;

	/** Makes the widget tree (with the class's designer tree, if it has one) and runs NativeOnInitialized; false when already done. */
	virtual bool Initialize();
	bool IsInitialized() const { return bInitialized; }

	/**
	 * A designer layout for a class: the builder fills the tree of every new
	 * widget of exactly that class (as a Blueprint subclass's own layout would).
	 */
	static void SetDesignerTreeForClass(UClass* Class, TFunction<void(UWidgetTree&)> Builder);

	// Screen
	UFUNCTION(BlueprintCallable)
	void AddToViewport(int32 ZOrder = 0);
	/** On the owning local player's part of the screen; false without one. */
	UFUNCTION(BlueprintCallable)
	bool AddToPlayerScreen(int32 ZOrder = 0);
	UFUNCTION(BlueprintCallable)
	bool IsInViewport() const;
	void RemoveFromParent() override;

	// Player
	UFUNCTION(BlueprintCallable)
	void SetOwningPlayer(APlayerController* LocalPlayerController);
	APlayerController* GetOwningPlayer() const override;
	/** The player (even before it has a controller). */
	void SetOwningLocalPlayer(ULocalPlayer* LocalPlayer);
	ULocalPlayer* GetOwningLocalPlayerOfWidget() const;

	UFUNCTION(BlueprintCallable)
	void SetIsFocusable(bool InIsFocusable) { bIsFocusable = InIsFocusable; }
	UFUNCTION(BlueprintCallable)
	bool IsFocusable() const { return bIsFocusable; }
	UFUNCTION(BlueprintCallable)
	UWidget* GetWidgetFromName(const FName& Name) const;

	/** The widget that gets focus when this one is given focus (SetFocus, SetUserFocus); none: this one. */
	void SetDesiredFocusWidget(UWidget* Widget);
	/** The same, by the name of a widget in this one's tree. */
	void SetDesiredFocusWidget(FName WidgetName);
	UFUNCTION(BlueprintCallable)
	UWidget* GetDesiredFocusWidget() const;
	UFUNCTION(BlueprintCallable)
	FName GetDesiredFocusWidgetName() const { return DesiredFocusWidgetName; }
	/** Where focus given to this widget goes; by default the desired focus widget. */
	virtual UWidget* NativeGetDesiredFocusTarget() const { return GetDesiredFocusWidget(); }
	UFUNCTION(BlueprintCallable)
	UWidget* GetRootWidget() const { return WidgetTree ? WidgetTree->RootWidget : nullptr; }

	void ReleaseSlateResources(bool bReleaseChildren) override;
	void SynchronizeProperties() override;

	// Extensions
	/** Makes an extension of that class for this widget; null for an abstract class or one that is no extension. */
	UUserWidgetExtension* AddExtension(TSubclassOf<UUserWidgetExtension> InExtensionType);
	template <class ExtensionType>
	ExtensionType* AddExtension()
	{
		return static_cast<ExtensionType*>(AddExtension(ExtensionType::StaticClass()));
	}
	void RemoveExtension(UUserWidgetExtension* InExtension);
	void RemoveExtensions(TSubclassOf<UUserWidgetExtension> InExtensionType);
	/** The first extension that is of that class (or derives from it); null when none. */
	UUserWidgetExtension* GetExtension(TSubclassOf<UUserWidgetExtension> ExtensionType) const;
	template <class ExtensionType>
	ExtensionType* GetExtension() const
	{
		return static_cast<ExtensionType*>(GetExtension(ExtensionType::StaticClass()));
	}
	TArray<UUserWidgetExtension*> GetExtensions(TSubclassOf<UUserWidgetExtension> ExtensionType) const;

	// Life (the base bodies tell the extensions)
	virtual void NativeOnInitialized() {}
	virtual void NativePreConstruct();
	virtual void NativeConstruct();
	virtual void NativeDestruct();
	virtual void NativeTick(const FGeometry& /*MyGeometry*/, float /*InDeltaTime*/) {}
	/** Paints over the tree; the base paints nothing. */
	virtual int32 NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const;

	// Input
	virtual bool NativeSupportsKeyboardFocus() const { return bIsFocusable; }
	virtual FReply NativeOnFocusReceived(const FGeometry& InGeometry, const FFocusEvent& InFocusEvent);
	virtual void NativeOnFocusLost(const FFocusEvent& InFocusEvent);
	virtual void NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent);
	virtual void NativeOnRemovedFromFocusPath(const FFocusEvent& InFocusEvent);
	virtual FNavigationReply NativeOnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent,
		const FNavigationReply& InDefaultReply);
	virtual FReply NativeOnKeyChar(const FGeometry& InGeometry, const FCharacterEvent& InCharEvent);
	virtual FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply NativeOnKeyUp(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply NativeOnAnalogValueChanged(const FGeometry& InGeometry, const FAnalogInputEvent& InAnalogEvent);
	virtual FReply NativeOnPreviewMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
	virtual FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
	virtual FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
	virtual FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
	virtual FReply NativeOnMouseButtonDoubleClick(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
	virtual FReply NativeOnMouseWheel(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
	virtual void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
	virtual void NativeOnMouseLeave(const FPointerEvent& InMouseEvent);
	virtual void NativeOnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent);
	virtual FReply NativeOnTouchStarted(const FGeometry& InGeometry, const FPointerEvent& InGestureEvent);
	virtual FReply NativeOnTouchMoved(const FGeometry& InGeometry, const FPointerEvent& InGestureEvent);
	virtual FReply NativeOnTouchEnded(const FGeometry& InGeometry, const FPointerEvent& InGestureEvent);

	/** The Slate wrapper destroys or releases: the widget destructs once per construct. */
	void ConditionalDestruct();

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	void OnWidgetRebuilt() override;

private:
	FName DesiredFocusWidgetName;
	UPROPERTY(Transient)
	TArray<UUserWidgetExtension*> Extensions;

	bool bInitialized = false;
	bool bConstructed = false;
	TWeakObjectPtr<APlayerController> OwningPlayer;
	TWeakObjectPtr<ULocalPlayer> OwningLocalPlayer;
};

/** Makes a user widget of the class for a world, player controller or game instance, and initialises it; null for a bad class. */
UUserWidget* CreateWidget(UObject* OwningObject, UClass* UserWidgetClass, FName WidgetName = NAME_None);
template <class T = UUserWidget>
T* CreateWidget(UObject* OwningObject, UClass* UserWidgetClass = T::StaticClass(), FName WidgetName = NAME_None)
{
	return Cast<T>(CreateWidget(OwningObject, UserWidgetClass, WidgetName));
}
