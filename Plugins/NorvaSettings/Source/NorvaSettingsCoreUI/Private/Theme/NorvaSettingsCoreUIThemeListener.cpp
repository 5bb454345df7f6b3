/*
 * Tells widgets when the theme changes. The extension binds to theme changes while its widget is
 * constructed and remembers the last generation it handled, so a widget that was off screen can
 * catch up when it returns. Each notice goes first to the widget's own theme event, if it
 * implements the interface, and then to the delegate.
 */
#include "Theme/NorvaSettingsCoreUIThemeListener.h"

#include "Blueprint/UserWidget.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

namespace
{
int32 CurrentGeneration()
{
	const UNorvaSettingsCoreUIThemeSubsystem* Subsystem = UNorvaSettingsCoreUIThemeSubsystem::Get();
	return Subsystem ? Subsystem->GetGeneration() : 0;
}
} // namespace

void INorvaSettingsCoreUIThemeAware::Execute_OnNorvaThemeChanged(UObject* Object)
{
	if (!Object)
	{
		return;
	}
	static const FName EventName("OnNorvaThemeChanged");
	// Calling through the reflected function lets a Blueprint override run; the direct native call
	// serves classes without such a function.
	if (UFunction* ScriptEvent = Object->FindFunction(EventName))
	{
		Object->ProcessEvent(ScriptEvent, nullptr);
	}
	else if (INorvaSettingsCoreUIThemeAware* Aware = Cast<INorvaSettingsCoreUIThemeAware>(Object))
	{
		Aware->OnNorvaThemeChanged_Implementation();
	}
}

void UNorvaSettingsCoreUIThemeListenerExtension::PreConstruct(bool bIsDesignTime)
{
	Super::PreConstruct(bIsDesignTime);
	// A widget shown again catches up on the changes it missed while it was off screen.
	if (bWasConstructed && CurrentGeneration() != LastGeneration)
	{
		// One notice covers all missed changes: a widget last notified at generation 3 and shown
		// again at 5 is told once.
		Notify();
	}
}

void UNorvaSettingsCoreUIThemeListenerExtension::Construct()
{
	Super::Construct();
	bWasConstructed = true;
	LastGeneration = CurrentGeneration();
	TWeakObjectPtr<UNorvaSettingsCoreUIThemeListenerExtension> WeakThis(this);
	// The weak pointer keeps the binding from calling a listener that has been destroyed.
	ThemeBinding.Bind([WeakThis] {
		if (UNorvaSettingsCoreUIThemeListenerExtension* Listener = WeakThis.Get())
		{
			Listener->Notify();
		}
	});
}

void UNorvaSettingsCoreUIThemeListenerExtension::Destruct()
{
	ThemeBinding.Unbind();
	Super::Destruct();
}

void UNorvaSettingsCoreUIThemeListenerExtension::Notify()
{
	// Recorded before any handler runs, so a PreConstruct that a handler triggers does not notify
	// again for the same generation.
	LastGeneration = CurrentGeneration();
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		return;
	}
	UUserWidget* Widget = GetUserWidget();
	if (Widget && Widget->Implements<UNorvaSettingsCoreUIThemeAware>())
	{
		INorvaSettingsCoreUIThemeAware::Execute_OnNorvaThemeChanged(Widget);
	}
	OnThemeChanged.Broadcast();
}
