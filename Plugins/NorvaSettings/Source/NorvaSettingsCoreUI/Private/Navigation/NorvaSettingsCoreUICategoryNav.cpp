/*
 * Holds the categories, the selected index and the previous and next step keys, and calls the
 * refresh methods when one of them changes. A choice goes through ChooseWrapped, which wraps the
 * index, refreshes the selection and then broadcasts it, while SetSelectedCategory does the same
 * without a broadcast. Between construct and destruct it listens for input device and keyboard
 * layout changes, so that the step glyphs follow both.
 */
#include "Navigation/NorvaSettingsCoreUICategoryNav.h"

#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreKeyboardLayout.h"
#include "Screens/NorvaSettingsCoreUIKeySets.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

UNorvaSettingsCoreUICategoryNav::UNorvaSettingsCoreUICategoryNav()
{
	Visibility = ESlateVisibility::SelfHitTestInvisible;
}

// Maps an index past either end back into the list. With five categories, -1 % 5 is -1 and adding
// 5 gives 4, the last one; 5 gives 0. An empty list answers 0.
int32 UNorvaSettingsCoreUICategoryNav::WrapIndex(int32 Index) const
{
	const int32 Count = Categories.Num();
	return Count < 1 ? 0 : ((Index % Count) + Count) % Count;
}

void UNorvaSettingsCoreUICategoryNav::SetSelectedCategory(int32 CategoryIndex)
{
	Selected = WrapIndex(CategoryIndex);
	RefreshSelection();
}

bool UNorvaSettingsCoreUICategoryNav::ChooseWrapped(int32 Index)
{
	if (Categories.Num() == 0)
	{
		return false;
	}
	Selected = WrapIndex(Index);
	RefreshSelection();
	OnCategoryChosen.Broadcast(Selected);
	OnCategoryChosenDynamic.Broadcast(Selected);
	return true;
}

void UNorvaSettingsCoreUICategoryNav::ChooseCategory(int32 CategoryIndex)
{
	ChooseWrapped(CategoryIndex);
}

void UNorvaSettingsCoreUICategoryNav::SetCategories(const TArray<FNorvaSettingsCoreUICategory>& InCategories)
{
	Categories = InCategories;
	// A selection still in range is kept by position, not by identity; otherwise it falls back to
	// 0. Neither case is broadcast.
	if (!Categories.IsValidIndex(Selected))
	{
		Selected = 0;
	}
	RebuildItems();
	RefreshSelection();
	RefreshStepGlyphs();
}

void UNorvaSettingsCoreUICategoryNav::SetStepKeys(const TArray<FKey>& InPreviousKeys, const TArray<FKey>& InNextKeys)
{
	PreviousKeys = InPreviousKeys;
	NextKeys = InNextKeys;
	RefreshStepGlyphs();
}

void UNorvaSettingsCoreUICategoryNav::SetSearching(bool bInSearching)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bSearching, bInSearching))
	{
		RefreshSelection();
		RefreshStepGlyphs();
	}
}

// Returns the first resolved key that fits the input method in use, so the order of the set
// decides; an invalid key when none fits.
FKey UNorvaSettingsCoreUICategoryNav::GetStepKey(const TArray<FKey>& Keys) const
{
	const bool bGamepad = GetInputMethod() == ENorvaSettingsCoreInputMethod::Gamepad;
	for (const FKey& Key : NorvaSettingsCoreUI::ResolveKeySet(Keys))
	{
		if (Key.IsGamepadKey() == bGamepad)
		{
			return Key;
		}
	}
	return FKey();
}

void UNorvaSettingsCoreUICategoryNav::NativeConstruct()
{
	Super::NativeConstruct();
	TWeakObjectPtr<UNorvaSettingsCoreUICategoryNav> WeakThis(this);
	UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetOwningLocalPlayerOfWidget());
	// Construct can run again on the same widget, so comparing first keeps a single registration,
	// moved only when the subsystem differs.
	if (Devices != InputDevices.Get())
	{
		if (UNorvaSettingsCoreInputDeviceSubsystem* Old = InputDevices.Get())
		{
			Old->OnInputStateChanged.Remove(InputStateHandle);
		}
		InputStateHandle.Reset();
		InputDevices = Devices;
		if (Devices)
		{
			InputStateHandle = Devices->OnInputStateChanged.AddLambda([WeakThis]() {
				if (UNorvaSettingsCoreUICategoryNav* Alive = WeakThis.Get())
				{
					Alive->RefreshStepGlyphs();
				}
			});
		}
	}
	if (!KeyboardLayoutHandle.IsValid())
	{
		KeyboardLayoutHandle = NorvaSettingsCore::AddKeyboardLayoutListener(FSimpleDelegate::CreateLambda([WeakThis]() {
			if (UNorvaSettingsCoreUICategoryNav* Alive = WeakThis.Get())
			{
				Alive->RefreshStepGlyphs();
			}
		}));
	}
	RefreshStepGlyphs();
}

void UNorvaSettingsCoreUICategoryNav::NativeDestruct()
{
	if (UNorvaSettingsCoreInputDeviceSubsystem* Devices = InputDevices.Get())
	{
		Devices->OnInputStateChanged.Remove(InputStateHandle);
	}
	InputDevices.Reset();
	InputStateHandle.Reset();
	if (KeyboardLayoutHandle.IsValid())
	{
		NorvaSettingsCore::RemoveKeyboardLayoutListener(KeyboardLayoutHandle);
		KeyboardLayoutHandle.Reset();
	}
	Super::NativeDestruct();
}
