#pragma once
// What the navigation widget tests share: widgets made for the first
// player, categories by count, the player's input method, and a record of
// the navigation events in the order they fire.

#include "Navigation/NorvaSettingsCoreUICategoryNav.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreInputMethodTracker.h"
#include "GameFramework/PlayerController.h"
#include "Widgets/WidgetTestSupport.h"

namespace NavigationTesting
{
class FNavigationTest : public WidgetTesting::FWidgetTest
{
protected:
	template <class T>
	T* Create()
	{
		T* Widget = CreateWidget<T>(Loop.GetGameInstance()->GetFirstLocalPlayerController());
		Held.Add(TStrongObjectPtr<UObject>(Widget));
		return Widget;
	}
	static TArray<FNorvaSettingsCoreUICategory> Categories(int32 Count)
	{
		TArray<FNorvaSettingsCoreUICategory> List;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			FNorvaSettingsCoreUICategory Category;
			Category.Name = FText::FromString(FString::Printf(TEXT("Category %d"), Index + 1));
			List.Add(Category);
		}
		return List;
	}
	void UseInput(ENorvaSettingsCoreInputMethod Method)
	{
		UNorvaSettingsCoreInputDeviceSubsystem::Get(Loop.GetFirstLocalPlayer())->GetTracker()->SetInputMethod(Method, INPUTDEVICEID_NONE, false);
	}
	/** Records "Chosen 2", "Focused 0", "Entered 1" as the native events fire. */
	void Listen(UNorvaSettingsCoreUICategoryNav* Nav)
	{
		Nav->OnCategoryChosen.AddLambda([this](int32 Index) { Events.Add(FString::Printf(TEXT("Chosen %d"), Index)); });
		Nav->OnCategoryFocused.AddLambda([this](int32 Index) { Events.Add(FString::Printf(TEXT("Focused %d"), Index)); });
		Nav->OnCategoryEntered.AddLambda([this](int32 Index) { Events.Add(FString::Printf(TEXT("Entered %d"), Index)); });
	}
	TArray<FString> Events;
};
} // namespace NavigationTesting
