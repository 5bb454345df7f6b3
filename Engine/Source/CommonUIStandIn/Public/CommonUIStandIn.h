#pragma once
// Stand-in of the engine's optional Common UI plug-in, off until the project
// enables it ([Plugins] +EnabledPlugins=CommonUI) or a test mounts it.
// Mounted, its classes are found under /Script/CommonUI: the game viewport
// client CommonGameViewportClient, the user widget CommonActivatableWidget
// (ActivateWidget, DeactivateWidget, IsActivated) and the container
// CommonActivatableWidgetContainerBase (BP_AddWidget, RemoveWidget), and the
// console variable CommonUI.ShouldVirtualAcceptSimulateMouseButton (1)
// exists. "CommonUIMissingNames" mounts a version whose container lacks
// BP_AddWidget. Mount one at a time.

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "Engine/GameViewportClient.h"
#include "CommonUIStandIn.generated.h"

namespace NorvaCommonUIStandIn
{
inline constexpr const TCHAR* PluginName = TEXT("CommonUI");
inline constexpr const TCHAR* MissingNamesPluginName = TEXT("CommonUIMissingNames");
} // namespace NorvaCommonUIStandIn

UCLASS()
class UCommonGameViewportClient : public UGameViewportClient
{
	GENERATED_BODY()
};

/** A user widget that is active or not; a container shows it while it is active. */
UCLASS()
class UCommonActivatableWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable)
	void ActivateWidget();
	UFUNCTION(BlueprintCallable)
	void DeactivateWidget();
	UFUNCTION(BlueprintPure)
	bool IsActivated() const { return bIsActive; }

	/** Activations and deactivations so far (a test's count). */
	int32 NumActivations = 0;
	int32 NumDeactivations = 0;
	TMulticastDelegate<void()> OnDeactivated;

private:
	bool bIsActive = false;
};

/** Shows the newest of its activatable widgets; a widget that deactivates leaves it. */
UCLASS()
class UCommonActivatableWidgetContainerBase : public UWidget
{
	GENERATED_BODY()

public:
	/** Makes a widget of the class for the container's player, adds and activates it. */
	UFUNCTION(BlueprintCallable)
	UCommonActivatableWidget* BP_AddWidget(TSubclassOf<UCommonActivatableWidget> ActivatableWidgetClass);
	UFUNCTION(BlueprintCallable)
	void RemoveWidget(UCommonActivatableWidget* WidgetToRemove);
	const TArray<TObjectPtr<UCommonActivatableWidget>>& GetWidgets() const { return Widgets; }

	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	void ShowNewest();

	UPROPERTY(Transient)
	TArray<TObjectPtr<UCommonActivatableWidget>> Widgets;
	TSharedPtr<class SBox> MyBox;
};

/** The container of the version whose names are incomplete: no BP_AddWidget. */
UCLASS()
class UCommonActivatableWidgetContainerBaseWithoutAdd : public UWidget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable)
	void RemoveWidget(UCommonActivatableWidget* WidgetToRemove) { (void)WidgetToRemove; }
};
