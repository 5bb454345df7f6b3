#pragma once
// What the themed and drawn widgets share: the weak theme-change callback,
// stores that report a real change, and focus entering a control.

#include "CoreMinimal.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "Types/SlateEnums.h"
#include "UObject/WeakObjectPtr.h"

class UNorvaSettingsCoreUIUserWidget;

namespace NorvaSettingsCoreUI
{
/** Binds the widget's theme binding to a callback that runs Restyle while the widget lives. */
template <class WidgetType>
void BindRestyle(FNorvaSettingsCoreUIThemeBinding& Binding, WidgetType* Widget, void (WidgetType::*Restyle)())
{
	TWeakObjectPtr<WidgetType> WeakWidget(Widget);
	Binding.Bind([WeakWidget, Restyle]() {
		if (WidgetType* Alive = WeakWidget.Get())
		{
			(Alive->*Restyle)();
		}
	});
}

/** Stores Value when it moved by more than Tolerance from Stored; true when it did. */
inline bool SetClampedIfMoved(float& Stored, float Value, float Tolerance)
{
	if (FMath::Abs(Stored - Value) <= Tolerance)
	{
		return false;
	}
	Stored = Value;
	return true;
}

/** Stores Value when it differs; true when it did. */
template <class T>
bool SetIfChanged(T& Stored, const T& Value)
{
	if (Stored == Value)
	{
		return false;
	}
	Stored = Value;
	return true;
}

/**
 * Marks a control as in the focus path; true when it was not before. Focus the player
 * moved (mouse or navigation) plays the Navigate sound; focus set by code is silent.
 */
bool EnterFocusPath(UNorvaSettingsCoreUIUserWidget& Widget, bool& bHasFocus, EFocusCause Cause);
} // namespace NorvaSettingsCoreUI
