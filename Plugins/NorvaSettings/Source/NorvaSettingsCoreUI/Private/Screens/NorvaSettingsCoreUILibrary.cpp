/*
 * Gives callers entry points to a player's screen stack, starting from the player controller. A
 * missing controller or stack turns a call into a no-op that returns false or null where it
 * returns a value. PushScreensIntoCommonUIStack goes further: it adds a host widget to a Common UI
 * container by reflection, then points the screen stack at a panel inside that widget.
 */
#include "Screens/NorvaSettingsCoreUILibrary.h"

#include "Blueprint/UserWidget.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsCoreUIFunctionCalls.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Screens/NorvaSettingsCoreUICommonUI.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "UObject/UnrealType.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUILibrary"

UNorvaSettingsCoreUIStackSubsystem* UNorvaSettingsCoreUILibrary::GetScreenStack(APlayerController* PlayerController)
{
	// A controller can lack a local player, as a remote player's does on a server; null is then
	// passed on.
	return PlayerController ? UNorvaSettingsCoreUIStackSubsystem::Get(PlayerController->GetLocalPlayer()) : nullptr;
}

void UNorvaSettingsCoreUILibrary::CloseAllScreens(APlayerController* PlayerController)
{
	if (UNorvaSettingsCoreUIStackSubsystem* Stack = GetScreenStack(PlayerController))
	{
		Stack->CloseAllScreens();
	}
}

bool UNorvaSettingsCoreUILibrary::IsAnyScreenOpen(APlayerController* PlayerController)
{
	const UNorvaSettingsCoreUIStackSubsystem* Stack = GetScreenStack(PlayerController);
	return Stack && Stack->IsAnyScreenOpen();
}

UNorvaSettingsCoreUIToast* UNorvaSettingsCoreUILibrary::ShowToast(APlayerController* PlayerController, FNorvaSettingsCoreUIToastOptions Options)
{
	UNorvaSettingsCoreUIStackSubsystem* Stack = GetScreenStack(PlayerController);
	return Stack ? Stack->ShowToast(Options) : nullptr;
}

bool UNorvaSettingsCoreUILibrary::PopScreen(APlayerController* PlayerController)
{
	UNorvaSettingsCoreUIStackSubsystem* Stack = GetScreenStack(PlayerController);
	return Stack && Stack->PopScreen();
}

UNorvaSettingsCoreUIScreen* UNorvaSettingsCoreUILibrary::PushScreen(APlayerController* PlayerController, TSubclassOf<UNorvaSettingsCoreUIScreen> ScreenClass)
{
	UNorvaSettingsCoreUIStackSubsystem* Stack = GetScreenStack(PlayerController);
	return Stack ? Stack->PushScreen(ScreenClass) : nullptr;
}

bool UNorvaSettingsCoreUILibrary::PushScreensIntoCommonUIStack(APlayerController* PlayerController, UWidget* Stack)
{
	UNorvaSettingsCoreUIStackSubsystem* ScreenStack = GetScreenStack(PlayerController);
	// FindObject sees only classes that are already loaded, so the result is null when the Common
	// UI container class is not, and the call then fails below.
	const UClass* ContainerBase = FindObject<UClass>(nullptr, *FNorvaSettingsCoreUICommonUIBridge::Get().ContainerClass);
	UClass* HostClass = FNorvaSettingsCoreUICommonUIBridge::LoadHostClass();
	if (!ScreenStack || !Stack || !ContainerBase || !HostClass || !Stack->GetClass()->IsChildOf(ContainerBase))
	{
		return false;
	}
	UObject* Added = nullptr;
	NorvaSettingsCoreUI::CallFunctionByName(
		Stack, FNorvaSettingsCoreUICommonUIBridge::Get().AddWidget,
		[HostClass](const UFunction& Function, uint8* Parameters) {
			const TArray<FProperty*>& Parameter = Function.GetParameters();
			// The function is known by name alone, so its signature is checked before the class is
			// written: there must be a first parameter, it must not be the return value, and it
			// must hold an object. A class parameter counts as one in reflection.
			if (Parameter.Num() > 0 && !Parameter[0]->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				if (const FObjectPropertyBase* ClassParameter = CastField<FObjectPropertyBase>(Parameter[0]))
				{
					ClassParameter->SetObjectPropertyValue_InContainer(Parameters, HostClass);
				}
			}
		},
		[&Added](const UFunction& Function, const uint8* Parameters) {
			// Added stays null if the function returns no object.
			if (const FObjectPropertyBase* Result = CastField<FObjectPropertyBase>(Function.GetReturnProperty()))
			{
				Added = Result->GetObjectPropertyValue_InContainer(Parameters);
			}
		});
	UUserWidget* Activatable = Cast<UUserWidget>(Added);
	if (UPanelWidget* Panel = FNorvaSettingsCoreUICommonUIBridge::FindHostPanel(Activatable))
	{
		ScreenStack->SetHostPanel(Panel);
		return true;
	}
	NorvaSettingsCore::ReportSetupProblem(UNorvaSettingsCoreUISettings::Get(), EMessageSeverity::Error,
		LOCTEXT("NoHostPanel", "Push Norva Screens Into Common UI Stack found no panel for the screens in the Common UI Host Class."),
		LOCTEXT("NoHostPanelFix",
			"In Project Settings > Plugins > Norva Settings Core UI, pick a Common UI Host Class (a Widget Blueprint of Common Activatable Widget with an Overlay) and name that Overlay in Common UI Host Panel."));
	// The widget was already added to the container, so it is deactivated instead of staying
	// active with no screens in it.
	if (Activatable)
	{
		FNorvaSettingsCoreUICommonUIBridge::SetWidgetActive(Activatable, false);
	}
	return false;
}

#undef LOCTEXT_NAMESPACE
