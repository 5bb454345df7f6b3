/*
 * Supplies the default keys for changing tabs, applying and resetting, and moves their keyboard
 * keys to match a keyboard layout; gamepad keys stay as they are.
 */
#include "Screens/NorvaSettingsCoreUIKeySets.h"

#include "NorvaSettingsCoreKeyboardLayout.h"

namespace NorvaSettingsCoreUI
{
TArray<FKey> DefaultPreviousTabKeys() { return {EKeys::Gamepad_LeftShoulder, EKeys::Q}; }
TArray<FKey> DefaultNextTabKeys() { return {EKeys::Gamepad_RightShoulder, EKeys::E}; }
TArray<FKey> DefaultApplyKeys() { return {EKeys::Gamepad_FaceButton_Left, EKeys::F}; }
TArray<FKey> DefaultResetKeys() { return {EKeys::Gamepad_FaceButton_Top, EKeys::R}; }

TArray<FKey> ResolveKeySet(const TArray<FKey>& Keys)
{
	return ResolveKeySet(Keys, NorvaSettingsCore::GetKeyboardLayoutId());
}

TArray<FKey> ResolveKeySet(const TArray<FKey>& Keys, const FString& LayoutId)
{
	TArray<FKey> Result = Keys;
	if (LayoutId.IsEmpty())
	{
		return Result;
	}
	const TArray<FKey> Defaults[] = {DefaultPreviousTabKeys(), DefaultNextTabKeys(), DefaultApplyKeys(), DefaultResetKeys()};
	bool bDefault = false;
	for (const TArray<FKey>& Set : Defaults)
	{
		// Arrays compare element by element in order, so a default set with its two keys swapped
		// already counts as changed.
		bDefault = bDefault || Set == Keys;
	}
	if (!bDefault)
	{
		// A set the game changed is its own choice: used as it stands.
		return Result;
	}
	for (FKey& Key : Result)
	{
		if (!Key.IsGamepadKey())
		{
			FKey Placed;
			// When no key is found for the layout, the default key stays in the set.
			if (NorvaSettingsCore::GetKeyForLayout(Key, LayoutId, Placed))
			{
				Key = Placed;
			}
		}
	}
	return Result;
}
} // namespace NorvaSettingsCoreUI
