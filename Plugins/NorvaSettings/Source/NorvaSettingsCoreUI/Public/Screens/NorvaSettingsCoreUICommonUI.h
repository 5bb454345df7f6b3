#pragma once
// Common UI is an optional engine plug-in the framework never links: its
// classes, functions and console variable are found by name at run time.
// This bridge decides whether Common UI can host the screens, loads the host
// class and panel named in the project settings, and activates Common UI
// widgets by reflection. Game thread.

#include "CoreMinimal.h"

class UClass;
class UGameInstance;
class ULocalPlayer;
class UPanelWidget;
class UUserWidget;
class UWidget;

struct FNorvaSettingsCoreUICommonUIBridge
{
	FString ViewportClientClass = TEXT("/Script/CommonUI.CommonGameViewportClient");
	FString ActivatableWidgetClass = TEXT("/Script/CommonUI.CommonActivatableWidget");
	FString ContainerClass = TEXT("/Script/CommonUI.CommonActivatableWidgetContainerBase");
	FName ActivateWidget = TEXT("ActivateWidget");
	FName DeactivateWidget = TEXT("DeactivateWidget");
	FName IsActivated = TEXT("IsActivated");
	FName AddWidget = TEXT("BP_AddWidget");
	FName RemoveWidget = TEXT("RemoveWidget");
	FString VirtualAcceptVariable = TEXT("CommonUI.ShouldVirtualAcceptSimulateMouseButton");

	/** The names, made once per process. */
	static const FNorvaSettingsCoreUICommonUIBridge& Get();

	/** Not switched off, Common UI loaded, and the game's viewport client is Common UI's. */
	static bool IsAvailable(const UGameInstance* GameInstance);
	/** Every class, function and variable the framework calls exists; reports what is missing once per process. */
	static bool HasRequiredNames();
	/** The configured host class when usable (reported otherwise), else Common UI's activatable widget. */
	static UClass* LoadHostClass();
	/** The panel named in the project settings inside the widget's tree. */
	static UPanelWidget* FindHostPanel(UUserWidget* Widget);
	/** The activatable widget the widget lies in (itself included). */
	static UUserWidget* GetActivatableWidget(UWidget* Widget);
	static void SetWidgetActive(UUserWidget* Widget, bool bActive);
	/** Counted: the variable is held at 0 from the first push to the last pop. */
	static void PushVirtualAcceptOverride();
	static void PopVirtualAcceptOverride();
	static int32 GetVirtualAcceptOverrideCount();
	/** Forgets that MissingNames was reported (tests start every case as a new process). */
	static void ResetForTests();
};

namespace NorvaSettingsCoreUI
{
/** Reflected "AreNorvaScreensOpen" of another product's game-instance subsystem answered true. */
bool AreOtherScreensOpen(const UGameInstance* GameInstance);
/** A user widget of the class for the local player: through its controller when it has one, else its game instance. */
UUserWidget* CreateWidgetForPlayer(UClass* Class, ULocalPlayer* LocalPlayer);
} // namespace NorvaSettingsCoreUI
