#include "CommonUIStandIn.h"

#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"
#include "Interfaces/IPluginManager.h"
#include "UObject/Package.h"
#include "Widgets/SBoxWidgets.h"

namespace
{
const char* const PluginPackage = "/Script/CommonUI";
const TCHAR* const VirtualAcceptName = TEXT("CommonUI.ShouldVirtualAcceptSimulateMouseButton");

struct FMovedClass
{
	UClass* Class = nullptr;
	UObject* DormantOuter = nullptr;
	FString DormantName;
};

// One list serves both plug-ins: an unmount returns every class in it, whichever name it was
// mounted under.
TArray<FMovedClass>& Moved()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static TArray<FMovedClass>* const Classes = new TArray<FMovedClass>();
	return *Classes;
}

void MoveClass(UClass* Class, const TCHAR* Name)
{
	FMovedClass Entry{Class, Class->GetOuter(), Class->GetName()};
	// The class may be its package's only object: kept, the package waits for the class's return.
	Entry.DormantOuter->AddToRoot();
	if (Class->Rename(Name, CreatePackage(PluginPackage)))
	{
		Moved().Add(Entry);
	}
}

void RegisterPlugin(const TCHAR* Name, UClass* Container)
{
	FPluginStandInDescriptor Descriptor;
	Descriptor.Name = Name;
	Descriptor.Mount = [Container] {
		MoveClass(UCommonGameViewportClient::StaticClass(), TEXT("CommonGameViewportClient"));
		MoveClass(UCommonActivatableWidget::StaticClass(), TEXT("CommonActivatableWidget"));
		MoveClass(Container, TEXT("CommonActivatableWidgetContainerBase"));
		IConsoleManager::Get().RegisterConsoleVariable(VirtualAcceptName, 1,
			TEXT("Whether Common UI's virtual Accept also simulates a click of the mouse button under the focused widget."));
	};
	Descriptor.Unmount = [] {
		for (const FMovedClass& Entry : Moved())
		{
			Entry.Class->Rename(Entry.DormantName.c_str(), Entry.DormantOuter);
		}
		Moved().Empty();
		IConsoleManager::Get().UnregisterConsoleObject(VirtualAcceptName, false);
	};
	IPluginManager::Get().RegisterStandIn(std::move(Descriptor));
}

struct FRegistrar
{
	FRegistrar()
	{
		RegisterPlugin(NorvaCommonUIStandIn::PluginName, UCommonActivatableWidgetContainerBase::StaticClass());
		RegisterPlugin(NorvaCommonUIStandIn::MissingNamesPluginName, UCommonActivatableWidgetContainerBaseWithoutAdd::StaticClass());
	}
};
const FRegistrar GRegistrar;
} // namespace

void UCommonActivatableWidget::ActivateWidget()
{
	if (!bIsActive)
	{
		bIsActive = true;
		++NumActivations;
	}
}

void UCommonActivatableWidget::DeactivateWidget()
{
	if (bIsActive)
	{
		// Cleared before the broadcast, so a listener that deactivates the widget again finds it
		// inactive and the broadcast does not recurse.
		bIsActive = false;
		++NumDeactivations;
		OnDeactivated.Broadcast();
	}
}

UCommonActivatableWidget* UCommonActivatableWidgetContainerBase::BP_AddWidget(TSubclassOf<UCommonActivatableWidget> ActivatableWidgetClass)
{
	UClass* Class = ActivatableWidgetClass.Get();
	if (!Class)
	{
		return nullptr;
	}
	// Without an owning player the container itself owns the new widget.
	UObject* Owner = GetOwningPlayer() ? static_cast<UObject*>(GetOwningPlayer()) : static_cast<UObject*>(this);
	UCommonActivatableWidget* Widget = Cast<UCommonActivatableWidget>(CreateWidget(Owner, Class));
	if (!Widget)
	{
		return nullptr;
	}
	Widgets.Add(Widget);
	// The weak pointer keeps the delegate from holding its own widget alive; a widget already gone
	// arrives as null, which RemoveWidget ignores.
	Widget->OnDeactivated.AddWeakLambda(this, [this, Weak = TWeakObjectPtr<UCommonActivatableWidget>(Widget)]() { RemoveWidget(Weak.Get()); });
	Widget->ActivateWidget();
	ShowNewest();
	return Widget;
}

void UCommonActivatableWidgetContainerBase::RemoveWidget(UCommonActivatableWidget* WidgetToRemove)
{
	// Taking the widget out of the list first ends the cycle: DeactivateWidget broadcasts, the
	// handler calls back in here, and Remove then finds 0 entries. If the widget deactivated
	// itself, this is the handler's call and the DeactivateWidget below does nothing.
	if (WidgetToRemove && Widgets.Remove(WidgetToRemove) > 0)
	{
		WidgetToRemove->DeactivateWidget();
		ShowNewest();
	}
}

TSharedRef<SWidget> UCommonActivatableWidgetContainerBase::RebuildWidget()
{
	MyBox = SNew(SBox);
	// Fills the new box with a widget that was added before it existed.
	ShowNewest();
	return MyBox.ToSharedRef();
}

void UCommonActivatableWidgetContainerBase::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyBox.Reset();
}

void UCommonActivatableWidgetContainerBase::ShowNewest()
{
	// There is no box before RebuildWidget or after ReleaseSlateResources; the list alone then
	// keeps the state.
	if (MyBox)
	{
		MyBox->SetContent(Widgets.Num() > 0 ? Widgets.Last()->TakeWidget() : SNullWidget::NullWidget);
	}
}
