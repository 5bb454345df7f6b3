/*
 * Reaches Common UI through class paths, function names and a console variable name, so nothing
 * here includes a Common UI header. IsAvailable and HasRequiredNames tell whether it can be used,
 * LoadHostClass and FindHostPanel supply the host widget and its panel, and SetWidgetActive
 * switches such a widget on or off. The virtual accept override is a counter shared by its users,
 * so pushes and pops must be paired. Two helpers besides the bridge ask other subsystems about
 * open screens and create widgets for a local player.
 */
#include "Screens/NorvaSettingsCoreUICommonUI.h"

#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsCoreUIFunctionCalls.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Screens/NorvaSettingsCoreUISharedSubsystem.h"
#include "UObject/UnrealType.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUICommonUI"

namespace
{
// Finds a class that is already in memory and does not load one, so null also means that the
// module holding it is not loaded.
UClass* FindClass(const FString& Path) { return FindObject<UClass>(nullptr, *Path); }

IConsoleVariable* FindVirtualAcceptVariable()
{
	return IConsoleManager::Get().FindConsoleVariable(*FNorvaSettingsCoreUICommonUIBridge::Get().VirtualAcceptVariable, false);
}

// Keeps the missing names problem to one report, however often HasRequiredNames is called.
bool bMissingNamesReported = false;
int32 OverrideCount = 0;
// The value from before the first push; it has a meaning only while OverrideCount is above 0.
int32 SavedVirtualAccept = 0;
} // namespace

const FNorvaSettingsCoreUICommonUIBridge& FNorvaSettingsCoreUICommonUIBridge::Get()
{
	static const FNorvaSettingsCoreUICommonUIBridge Bridge;
	return Bridge;
}

bool FNorvaSettingsCoreUICommonUIBridge::IsAvailable(const UGameInstance* GameInstance)
{
	if (UNorvaSettingsCoreUISettings::Get()->CommonUI == ENorvaSettingsCoreUICommonUIMode::Off)
	{
		return false;
	}
	const UClass* CommonViewport = FindClass(Get().ViewportClientClass);
	if (!CommonViewport)
	{
		return false;
	}
	// A running game is judged by the viewport client it really has. Without one, the class
	// configured in the engine decides.
	if (const UGameViewportClient* Client = GameInstance ? GameInstance->GetGameViewportClient() : nullptr)
	{
		return Client->GetClass()->IsChildOf(CommonViewport);
	}
	const UClass* Configured = GEngine ? GEngine->GameViewportClientClass.Get() : nullptr;
	return Configured && Configured->IsChildOf(CommonViewport);
}

bool FNorvaSettingsCoreUICommonUIBridge::HasRequiredNames()
{
	const FNorvaSettingsCoreUICommonUIBridge& Names = Get();
	if (!FindClass(Names.ViewportClientClass))
	{
		// Without Common UI's viewport class there is nothing to compare the names with, so this
		// is not reported as a problem.
		return true;
	}
	TArray<FString> Missing;
	const auto CheckClass = [&Missing](const FString& Path, std::initializer_list<FName> Functions) {
		const UClass* Class = FindClass(Path);
		if (!Class)
		{
			// A missing class is listed by its path alone, since its functions cannot be looked
			// up.
			Missing.Add(Path);
			return;
		}
		for (const FName& Function : Functions)
		{
			if (!Class->FindFunctionByName(Function))
			{
				Missing.Add(FString::Printf(TEXT("%s::%s"), *Path, *Function.ToString()));
			}
		}
	};
	CheckClass(Names.ActivatableWidgetClass, {Names.ActivateWidget, Names.DeactivateWidget, Names.IsActivated});
	CheckClass(Names.ContainerClass, {Names.AddWidget, Names.RemoveWidget});
	if (!FindVirtualAcceptVariable())
	{
		Missing.Add(Names.VirtualAcceptVariable);
	}
	if (Missing.Num() == 0)
	{
		return true;
	}
	if (!bMissingNamesReported)
	{
		bMissingNamesReported = true;
		NorvaSettingsCore::ReportSetupProblem(UNorvaSettingsCoreUISettings::Get(), EMessageSeverity::Error,
			FText::Format(LOCTEXT("MissingNames", "Common UI in this engine lacks {0}, so Norva screens are hosted without Common UI's activatable widgets."),
				FText::FromString(FString::Join(Missing, TEXT(", ")))),
			LOCTEXT("MissingNamesFix",
				"Update Norva to the version made for this engine, or set Project Settings > Plugins > Norva Settings Core UI > Common UI to Off."));
	}
	return false;
}

UClass* FNorvaSettingsCoreUICommonUIBridge::LoadHostClass()
{
	// The fallback can be null itself when the activatable widget class is not in memory, so
	// callers must handle a null result.
	UClass* Fallback = FindClass(Get().ActivatableWidgetClass);
	const UNorvaSettingsCoreUISettings* Settings = UNorvaSettingsCoreUISettings::Get();
	if (Settings->CommonUIHostClass.IsNull())
	{
		return Fallback;
	}
	UClass* Configured = Settings->CommonUIHostClass.LoadSynchronous();
	// An abstract class is turned down because it cannot be instantiated. A class that fails here
	// is reported and replaced by the fallback.
	if (Configured && Fallback && Configured->IsChildOf(Fallback) && !Configured->HasAnyClassFlags(CLASS_Abstract))
	{
		return Configured;
	}
	NorvaSettingsCore::ReportSetupProblem(Settings, EMessageSeverity::Error,
		FText::Format(LOCTEXT("BadHostClass", "The Common UI Host Class {0} cannot be loaded or is no Common Activatable Widget, so Common UI's own activatable widget hosts the screens."),
			FText::FromString(Settings->CommonUIHostClass.ToString())),
		LOCTEXT("BadHostClassFix",
			"Pick a Widget Blueprint whose parent is Common Activatable Widget, or clear Project Settings > Plugins > Norva Settings Core UI > Common UI Host Class."));
	return Fallback;
}

UPanelWidget* FNorvaSettingsCoreUICommonUIBridge::FindHostPanel(UUserWidget* Widget)
{
	const FName PanelName = UNorvaSettingsCoreUISettings::Get()->CommonUIHostPanel;
	if (PanelName.IsNone() || !Widget || !Widget->WidgetTree)
	{
		return nullptr;
	}
	return Cast<UPanelWidget>(Widget->WidgetTree->FindWidget(PanelName));
}

UUserWidget* FNorvaSettingsCoreUICommonUIBridge::GetActivatableWidget(UWidget* Widget)
{
	const UClass* Activatable = FindClass(Get().ActivatableWidgetClass);
	if (!Activatable)
	{
		return nullptr;
	}
	// Starts with the widget itself and climbs its outers. A widget inside a tree has the widget
	// tree as its outer, and that tree has the user widget as its outer, so the nearest
	// activatable owner is found.
	for (UObject* Object = Widget; Object; Object = Object->GetOuter())
	{
		if (Object->GetClass()->IsChildOf(Activatable))
		{
			return Cast<UUserWidget>(Object);
		}
	}
	return nullptr;
}

void FNorvaSettingsCoreUICommonUIBridge::SetWidgetActive(UUserWidget* Widget, bool bActive)
{
	NorvaSettingsCoreUI::CallFunctionByName(Widget, bActive ? Get().ActivateWidget : Get().DeactivateWidget, nullptr);
}

void FNorvaSettingsCoreUICommonUIBridge::PushVirtualAcceptOverride()
{
	// Only the step from 0 to 1 saves and changes the variable. With a value of 1, two pushes save
	// 1 and set 0 once; saving on the second push would store the 0 and lose the 1.
	if (OverrideCount++ == 0)
	{
		if (IConsoleVariable* Variable = FindVirtualAcceptVariable())
		{
			SavedVirtualAccept = Variable->GetInt();
			// A console variable ignores a set with a lower priority than its last one, so the
			// priority it already has is used again.
			Variable->Set(0, EConsoleVariableFlags(Variable->GetFlags() & ECVF_SetByMask));
		}
	}
}

void FNorvaSettingsCoreUICommonUIBridge::PopVirtualAcceptOverride()
{
	// A pop without a push is ignored; a negative count would make the next push miss the step
	// that saves the value.
	if (OverrideCount == 0)
	{
		return;
	}
	// The value comes back with the last pop, so one user leaving does not end the override for
	// another.
	if (--OverrideCount == 0)
	{
		if (IConsoleVariable* Variable = FindVirtualAcceptVariable())
		{
			Variable->Set(SavedVirtualAccept, EConsoleVariableFlags(Variable->GetFlags() & ECVF_SetByMask));
		}
	}
}

int32 FNorvaSettingsCoreUICommonUIBridge::GetVirtualAcceptOverrideCount() { return OverrideCount; }

void FNorvaSettingsCoreUICommonUIBridge::ResetForTests()
{
	// Clears the bookkeeping only: the console variable and SavedVirtualAccept keep their values.
	bMissingNamesReported = false;
	OverrideCount = 0;
}

bool NorvaSettingsCoreUI::AreOtherScreensOpen(const UGameInstance* GameInstance)
{
	if (!GameInstance)
	{
		return false;
	}
	for (UGameInstanceSubsystem* Subsystem : GameInstance->GetSubsystemArray<UGameInstanceSubsystem>())
	{
		// The shared subsystem is skipped, as the question is about screens other than its own.
		if (!Subsystem || Subsystem->IsA<UNorvaSettingsCoreUISharedSubsystem>())
		{
			continue;
		}
		const UFunction* Function = Subsystem->FindFunction(FName("AreNorvaScreensOpen"));
		// Subsystems are matched by function name, not by type. The return value counts as a
		// parameter, so NumParms of 1 with a bool return means there are no arguments to pass.
		if (!Function || !CastField<FBoolProperty>(Function->GetReturnProperty()) || Function->NumParms != 1)
		{
			continue;
		}
		bool bOpen = false;
		CallFunctionByName(Subsystem, Function->GetFName(), nullptr,
			[&bOpen](const UFunction& Called, const uint8* Parameters) { bOpen = ReadBoolResult(Called, Parameters).Get(false); });
		if (bOpen)
		{
			return true;
		}
	}
	return false;
}

UUserWidget* NorvaSettingsCoreUI::CreateWidgetForPlayer(UClass* Class, ULocalPlayer* LocalPlayer)
{
	if (!Class || !LocalPlayer)
	{
		return nullptr;
	}
	// A player controller is the normal owner. Without one, the widget is created under the game
	// instance and tied to the local player by hand.
	if (APlayerController* Controller = LocalPlayer->GetPlayerController(LocalPlayer->GetWorld()))
	{
		return CreateWidget(Controller, Class);
	}
	UGameInstance* GameInstance = LocalPlayer->GetGameInstance();
	UUserWidget* Widget = GameInstance ? NewObject<UUserWidget>(GameInstance, Class) : nullptr;
	if (Widget)
	{
		// The player must be set before Initialize, so that code run by Initialize can already
		// find its owner.
		Widget->SetOwningLocalPlayer(LocalPlayer);
		Widget->Initialize();
	}
	return Widget;
}

#undef LOCTEXT_NAMESPACE
