/*
 * Turns a key into localizable text, in one form to show on screen and another to be spoken.
 * Static tables hold names for gamepad controls, arrows, mouse buttons and modifiers, with gamepad
 * buttons named by family; other keys take their text from the keyboard layout or the engine's own
 * key name. GetKeyDisplayName asks an installed provider first and falls back to
 * GetDefaultKeyDisplayName, while GetSpokenKeyName does not consult the provider. Invalid keys
 * give empty text.
 */
#include "NorvaSettingsCoreKeyNames.h"

#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreKeyboardLayout.h"
#include "NorvaSettingsCoreKeyboardLayoutMonitor.h"

namespace
{
// Two namespaces let one text key have both a shown and a spoken form: "LeftStick" is "Left Stick"
// in the first and "left stick" in the second.
constexpr const char* DisplayNamespace = "NorvaSettingsCoreKeyNames";
constexpr const char* SpokenNamespace = "NorvaSettingsCoreSpokenKeyNames";

// One localizable name. Within a namespace a key must stand for a single source text, or
// translations of the two would collide.
struct FNameText
{
	const char* Key;
	// The English text, shown when no translation is found for the key.
	const char* Source;
};

FText DisplayText(const FNameText& Name) { return FText::AsLocalizable_Advanced(DisplayNamespace, Name.Key, Name.Source); }
FText SpokenText(const FNameText& Name) { return FText::AsLocalizable_Advanced(SpokenNamespace, Name.Key, Name.Source); }

// Family columns in the order of the family's values: Generic, Xbox, PlayStation, Nintendo.
constexpr int32 NumFamilies = 4;

// Gives the index into FButtonName::ByFamily. The default case keeps a value outside the
// enumeration, such as 7, from reading past the four columns.
int32 FamilyColumn(ENorvaSettingsCoreGamepadFamily Family)
{
	switch (uint8(Family))
	{
	case 1: return 1;
	case 2: return 2;
	case 3: return 3;
	default: return 0; // Generic, and any value outside the enumeration
	}
}

// A name that is the same for all gamepad families. TextKey serves both forms, each in its own
// namespace.
struct FDirectionName
{
	// Held by address, so the table does not copy an engine key that static initialization may not
	// have constructed yet; the key is read at lookup.
	const FKey* Key;
	const char* TextKey;
	const char* Display;
	const char* Spoken;
};

// clang-format off
const FDirectionName GDirectionNames[] = {
	{&EKeys::Gamepad_DPad_Up, "DPadUp", "D-pad Up", "D-pad up"},
	{&EKeys::Gamepad_DPad_Down, "DPadDown", "D-pad Down", "D-pad down"},
	{&EKeys::Gamepad_DPad_Left, "DPadLeft", "D-pad Left", "D-pad left"},
	{&EKeys::Gamepad_DPad_Right, "DPadRight", "D-pad Right", "D-pad right"},
	{&EKeys::Gamepad_LeftStick_Up, "LeftStickUp", "Left Stick Up", "left stick up"},
	{&EKeys::Gamepad_LeftStick_Down, "LeftStickDown", "Left Stick Down", "left stick down"},
	{&EKeys::Gamepad_LeftStick_Left, "LeftStickLeft", "Left Stick Left", "left stick left"},
	{&EKeys::Gamepad_LeftStick_Right, "LeftStickRight", "Left Stick Right", "left stick right"},
	{&EKeys::Gamepad_RightStick_Up, "RightStickUp", "Right Stick Up", "right stick up"},
	{&EKeys::Gamepad_RightStick_Down, "RightStickDown", "Right Stick Down", "right stick down"},
	{&EKeys::Gamepad_RightStick_Left, "RightStickLeft", "Right Stick Left", "right stick left"},
	{&EKeys::Gamepad_RightStick_Right, "RightStickRight", "Right Stick Right", "right stick right"},
};

// Unlike a direction, a stick has separate text keys for its two forms, because several entries
// share one spoken name: the X and Y axes are shown as "Left Stick X" and "Left Stick Y" but both
// are spoken as "left stick".
struct FStickName
{
	const FKey* Key;
	FNameText Display;
	FNameText Spoken;
};

const FStickName GStickNames[] = {
	{&EKeys::Gamepad_Left2D, {"LeftStick", "Left Stick"}, {"LeftStick", "left stick"}},
	{&EKeys::Gamepad_Right2D, {"RightStick", "Right Stick"}, {"RightStick", "right stick"}},
	{&EKeys::Gamepad_LeftX, {"LeftStickX", "Left Stick X"}, {"LeftStick", "left stick"}},
	{&EKeys::Gamepad_LeftY, {"LeftStickY", "Left Stick Y"}, {"LeftStick", "left stick"}},
	{&EKeys::Gamepad_RightX, {"RightStickX", "Right Stick X"}, {"RightStick", "right stick"}},
	{&EKeys::Gamepad_RightY, {"RightStickY", "Right Stick Y"}, {"RightStick", "right stick"}},
};

// A button whose name depends on the gamepad family. FamilyColumn picks the column, so the order
// of the names in each row must follow it.
struct FButtonName
{
	const FKey* Key;
	FNameText ByFamily[NumFamilies]; // Generic, Xbox, PlayStation, Nintendo
};

// Rows go by position on the pad, not by letter: the right face button is B on Xbox, Circle on
// PlayStation and A on Nintendo. Text keys carry the family, so equal letters can still be
// translated apart.
const FButtonName GButtonDisplayNames[] = {
	{&EKeys::Gamepad_FaceButton_Bottom, {{"GenericA", "A"}, {"XboxA", "A"}, {"PSCross", "Cross"}, {"NintendoB", "B"}}},
	{&EKeys::Gamepad_FaceButton_Right, {{"GenericB", "B"}, {"XboxB", "B"}, {"PSCircle", "Circle"}, {"NintendoA", "A"}}},
	{&EKeys::Gamepad_FaceButton_Left, {{"GenericX", "X"}, {"XboxX", "X"}, {"PSSquare", "Square"}, {"NintendoY", "Y"}}},
	{&EKeys::Gamepad_FaceButton_Top, {{"GenericY", "Y"}, {"XboxY", "Y"}, {"PSTriangle", "Triangle"}, {"NintendoX", "X"}}},
	{&EKeys::Gamepad_LeftShoulder, {{"GenericLB", "LB"}, {"XboxLB", "LB"}, {"PSL1", "L1"}, {"NintendoL", "L"}}},
	{&EKeys::Gamepad_RightShoulder, {{"GenericRB", "RB"}, {"XboxRB", "RB"}, {"PSR1", "R1"}, {"NintendoR", "R"}}},
	{&EKeys::Gamepad_LeftTrigger, {{"GenericLT", "LT"}, {"XboxLT", "LT"}, {"PSL2", "L2"}, {"NintendoZL", "ZL"}}},
	{&EKeys::Gamepad_RightTrigger, {{"GenericRT", "RT"}, {"XboxRT", "RT"}, {"PSR2", "R2"}, {"NintendoZR", "ZR"}}},
	{&EKeys::Gamepad_LeftThumbstick, {{"GenericLS", "LS"}, {"XboxLS", "LS"}, {"PSL3", "L3"}, {"NintendoLS", "LS"}}},
	{&EKeys::Gamepad_RightThumbstick, {{"GenericRS", "RS"}, {"XboxRS", "RS"}, {"PSR3", "R3"}, {"NintendoRS", "RS"}}},
	{&EKeys::Gamepad_Special_Left, {{"GenericBack", "Back"}, {"XboxView", "View"}, {"PSCreate", "Create"}, {"NintendoMinus", "Minus"}}},
	{&EKeys::Gamepad_Special_Right, {{"GenericStart", "Start"}, {"XboxMenu", "Menu"}, {"PSOptions", "Options"}, {"NintendoPlus", "Plus"}}},
};

// The generic column speaks of face buttons by position, as in "bottom button", where the shown
// name is a letter. Families with the same wording share a text key, as the stick buttons do. A
// row added to the display table needs one here too, or speech falls back to the engine's name.
const FButtonName GButtonSpokenNames[] = {
	{&EKeys::Gamepad_FaceButton_Bottom, {{"GenericBottom", "bottom button"}, {"XboxA", "A button"}, {"PSCross", "Cross button"}, {"NintendoB", "B button"}}},
	{&EKeys::Gamepad_FaceButton_Right, {{"GenericRight", "right button"}, {"XboxB", "B button"}, {"PSCircle", "Circle button"}, {"NintendoA", "A button"}}},
	{&EKeys::Gamepad_FaceButton_Left, {{"GenericLeft", "left button"}, {"XboxX", "X button"}, {"PSSquare", "Square button"}, {"NintendoY", "Y button"}}},
	{&EKeys::Gamepad_FaceButton_Top, {{"GenericTop", "top button"}, {"XboxY", "Y button"}, {"PSTriangle", "Triangle button"}, {"NintendoX", "X button"}}},
	{&EKeys::Gamepad_LeftShoulder, {{"GenericLB", "left shoulder"}, {"XboxLB", "left bumper"}, {"PSL1", "L1"}, {"NintendoL", "L button"}}},
	{&EKeys::Gamepad_RightShoulder, {{"GenericRB", "right shoulder"}, {"XboxRB", "right bumper"}, {"PSR1", "R1"}, {"NintendoR", "R button"}}},
	{&EKeys::Gamepad_LeftTrigger, {{"GenericLT", "left trigger"}, {"XboxLT", "left trigger"}, {"PSL2", "L2"}, {"NintendoZL", "ZL"}}},
	{&EKeys::Gamepad_RightTrigger, {{"GenericRT", "right trigger"}, {"XboxRT", "right trigger"}, {"PSR2", "R2"}, {"NintendoZR", "ZR"}}},
	{&EKeys::Gamepad_LeftThumbstick, {{"LeftStickButton", "left stick button"}, {"LeftStickButton", "left stick button"}, {"PSL3", "L3"}, {"LeftStickButton", "left stick button"}}},
	{&EKeys::Gamepad_RightThumbstick, {{"RightStickButton", "right stick button"}, {"RightStickButton", "right stick button"}, {"PSR3", "R3"}, {"RightStickButton", "right stick button"}}},
	{&EKeys::Gamepad_Special_Left, {{"GenericSelect", "select button"}, {"XboxView", "View button"}, {"PSCreate", "Create button"}, {"NintendoMinus", "minus button"}}},
	{&EKeys::Gamepad_Special_Right, {{"GenericStart", "start button"}, {"XboxMenu", "Menu button"}, {"PSOptions", "Options button"}, {"NintendoPlus", "plus button"}}},
};

// A name for a keyboard or mouse key that depends on neither gamepad family nor keyboard layout.
struct FFixedName
{
	const FKey* Key;
	const char* TextKey;
	const char* Display;
	const char* Spoken;
};

// Looked up before the layout's character text, so these names win over whatever the layout would
// give.
const FFixedName GFixedNames[] = {
	{&EKeys::Up, "ArrowUp", "Up Arrow", "Up arrow"},
	{&EKeys::Down, "ArrowDown", "Down Arrow", "Down arrow"},
	{&EKeys::Left, "ArrowLeft", "Left Arrow", "Left arrow"},
	{&EKeys::Right, "ArrowRight", "Right Arrow", "Right arrow"},
	{&EKeys::LeftMouseButton, "MouseLeft", "Left Click", "left click"},
	{&EKeys::RightMouseButton, "MouseRight", "Right Click", "right click"},
	{&EKeys::MiddleMouseButton, "MouseMiddle", "Middle Click", "middle click"},
	{&EKeys::ThumbMouseButton, "MouseFour", "Mouse 4", "mouse button 4"},
	{&EKeys::ThumbMouseButton2, "MouseFive", "Mouse 5", "mouse button 5"},
	{&EKeys::MouseScrollUp, "WheelUp", "Wheel Up", "mouse wheel up"},
	{&EKeys::MouseScrollDown, "WheelDown", "Wheel Down", "mouse wheel down"},
};

// The left and right keys of a modifier share one name, so the text does not tell the side.
struct FModifierName
{
	const FKey* Left;
	const FKey* Right;
	FNameText Name;
};

const FModifierName GModifierNames[] = {
	{&EKeys::LeftControl, &EKeys::RightControl, {"ModifierControl", "Ctrl"}},
	{&EKeys::LeftShift, &EKeys::RightShift, {"ModifierShift", "Shift"}},
	{&EKeys::LeftAlt, &EKeys::RightAlt, {"ModifierAlt", "Alt"}},
	{&EKeys::LeftCommand, &EKeys::RightCommand, {"ModifierCommand", "Cmd"}},
};
// clang-format on

template <class TEntry, size_t N>
const TEntry* FindByKey(const TEntry (&Table)[N], const FKey& Key)
{
	// A linear search that returns the first match. The result points into a static table, so
	// callers may keep it without owning it.
	for (const TEntry& Entry : Table)
	{
		if (*Entry.Key == Key)
		{
			return &Entry;
		}
	}
	return nullptr;
}

/** The trigger axes are named as their triggers. */
FKey ButtonKeyOf(const FKey& Key)
{
	// The button tables list only the trigger buttons; without this step an axis would miss them
	// and fall back to the engine's name.
	if (Key == EKeys::Gamepad_LeftTriggerAxis)
	{
		return EKeys::Gamepad_LeftTrigger;
	}
	if (Key == EKeys::Gamepad_RightTriggerAxis)
	{
		return EKeys::Gamepad_RightTrigger;
	}
	return Key;
}

// The virtual keys that are not tied to the gamepad. PlatformKeyOf leaves them as they are, so
// both naming functions test for them by name.
const FName NAME_VirtualAccept("Virtual_Accept");
const FName NAME_VirtualBack("Virtual_Back");

/** The gamepad's virtual accept and back keys stand for the platform's face buttons; names are those of the buttons. */
const FKey& PlatformKeyOf(const FKey& Key)
{
	// A key that is not virtual comes back as a reference to the argument itself, so the argument
	// must outlive the result.
	if (Key == EKeys::Virtual_Gamepad_Accept)
	{
		return EKeys::GetGamepadAcceptKey();
	}
	if (Key == EKeys::Virtual_Gamepad_Back)
	{
		return EKeys::GetGamepadBackKey();
	}
	return Key;
}

/**
 * A letter or digit among the characters key labels show: ASCII letters and
 * digits, and the letters of Latin-1 and Latin Extended-A/B (with the
 * ordinal indicators, micro sign and schwa).
 */
bool IsLetterOrDigit(uint32 Character)
{
	if ((Character >= '0' && Character <= '9') || (Character >= 'A' && Character <= 'Z') || (Character >= 'a' && Character <= 'z'))
	{
		return true;
	}
	// These four lie outside the range tested below and have to be named one by one.
	if (Character == 0xAA || Character == 0xB5 || Character == 0xBA || Character == 0x259)
	{
		return true;
	}
	// 0xD7 and 0xF7 are the multiplication and division signs, which sit in the middle of the
	// Latin-1 letters. So 0xE9 (e with acute) passes and 0xD7 does not.
	return Character >= 0xC0 && Character <= 0x24F && Character != 0xD7 && Character != 0xF7;
}

// The single provider slot of the process, made on first use and returned by reference so that
// SetKeyDisplayNameProvider can replace or empty it.
TSharedPtr<const FNorvaSettingsCoreKeyDisplayNameProvider>& ProviderSlot()
{
	// Never destroyed: an engine torn down by the program's statics still removes its provider here.
	static TSharedPtr<const FNorvaSettingsCoreKeyDisplayNameProvider>* const Provider = new TSharedPtr<const FNorvaSettingsCoreKeyDisplayNameProvider>();
	return *Provider;
}
} // namespace

FText NorvaSettingsCore::GetKeyDisplayName(const FKey& Key, ENorvaSettingsCoreGamepadFamily Family)
{
	if (!Key.IsValid())
	{
		return FText();
	}
	// Held for the call: a provider may replace itself while it runs.
	if (const TSharedPtr<const FNorvaSettingsCoreKeyDisplayNameProvider> Provider = ProviderSlot())
	{
		// The provider sees the key as the caller gave it, with virtual keys not yet resolved.
		// Empty text means it has no name for this key, and the default is used.
		FText Provided = (*Provider)(Key, Family);
		if (!Provided.IsEmpty())
		{
			return Provided;
		}
	}
	return GetDefaultKeyDisplayName(Key, Family);
}

// Uses the player's current family, including an override set on the subsystem. Without a player
// or subsystem the names are the generic ones.
FText NorvaSettingsCore::GetKeyDisplayNameForPlayer(const FKey& Key, const ULocalPlayer* LocalPlayer)
{
	const UNorvaSettingsCoreInputDeviceSubsystem* InputDevices = UNorvaSettingsCoreInputDeviceSubsystem::Get(LocalPlayer);
	const ENorvaSettingsCoreGamepadFamily Family =
		InputDevices ? InputDevices->GetGamepadFamily() : ENorvaSettingsCoreGamepadFamily::Generic;
	return GetKeyDisplayName(Key, Family);
}

// Tries the most specific source first: virtual keys, then the gamepad tables, then fixed names,
// the layout's character and at last the engine's name. It does not read the provider slot, so a
// provider can call it for the built-in name without calling itself.
FText NorvaSettingsCore::GetDefaultKeyDisplayName(const FKey& InKey, ENorvaSettingsCoreGamepadFamily Family)
{
	if (!InKey.IsValid())
	{
		return FText();
	}
	const FKey& Key = PlatformKeyOf(InKey);
	// The keyboard's virtual keys are shown as the keys they stand for, as they are spoken.
	if (Key.GetFName() == NAME_VirtualAccept)
	{
		// The recursion ends after one step, since Enter is not itself a virtual key.
		return GetDefaultKeyDisplayName(EKeys::Enter, Family);
	}
	if (Key.GetFName() == NAME_VirtualBack)
	{
		return GetDefaultKeyDisplayName(EKeys::Escape, Family);
	}
	if (Key.IsGamepadKey())
	{
		if (const FDirectionName* Direction = FindByKey(GDirectionNames, Key))
		{
			return DisplayText({Direction->TextKey, Direction->Display});
		}
		if (const FStickName* Stick = FindByKey(GStickNames, Key))
		{
			return DisplayText(Stick->Display);
		}
		// For the left trigger axis and the PlayStation family, ButtonKeyOf gives the left trigger
		// and column 2 holds "L2".
		if (const FButtonName* Button = FindByKey(GButtonDisplayNames, ButtonKeyOf(Key)))
		{
			return DisplayText(Button->ByFamily[FamilyColumn(Family)]);
		}
		// Returning here keeps gamepad keys that no table lists away from the keyboard layout
		// lookup. The argument false asks for the engine's short name.
		return Key.GetDisplayName(false);
	}
	if (const FFixedName* Fixed = FindByKey(GFixedNames, Key))
	{
		return DisplayText({Fixed->TextKey, Fixed->Display});
	}
	// Follows the active keyboard layout, so the same key can show a different character on
	// another layout.
	FText Character = GetKeyCharacterText(Key);
	if (!Character.IsEmpty())
	{
		return Character;
	}
	return Key.GetDisplayName(false);
}

// Follows the order of GetDefaultKeyDisplayName but takes the spoken texts, and the engine's long
// names as the fallback. The left shoulder on Xbox is shown as "LB" and spoken as "left bumper".
FText NorvaSettingsCore::GetSpokenKeyName(const FKey& InKey, ENorvaSettingsCoreGamepadFamily Family)
{
	if (!InKey.IsValid())
	{
		return FText();
	}
	const FKey& Key = PlatformKeyOf(InKey);
	const FKey& AcceptKey = EKeys::GetGamepadAcceptKey();
	const FKey& BackKey = EKeys::GetGamepadBackKey();
	// The accept and back keys are compared as well, so they take the gamepad path even on a
	// platform where they do not count as gamepad keys.
	if (Key.IsGamepadKey() || Key == AcceptKey || Key == BackKey)
	{
		if (const FDirectionName* Direction = FindByKey(GDirectionNames, Key))
		{
			return SpokenText({Direction->TextKey, Direction->Spoken});
		}
		if (const FStickName* Stick = FindByKey(GStickNames, Key))
		{
			return SpokenText(Stick->Spoken);
		}
		FKey ButtonKey = ButtonKeyOf(Key);
		if (Key == AcceptKey || Key.GetFName() == NAME_VirtualAccept)
		{
			ButtonKey = EKeys::Gamepad_FaceButton_Bottom;
		}
		else if (Key == BackKey || Key.GetFName() == NAME_VirtualBack)
		{
			ButtonKey = EKeys::Gamepad_FaceButton_Right;
		}
		if (const FButtonName* Button = FindByKey(GButtonSpokenNames, ButtonKey))
		{
			return SpokenText(Button->ByFamily[FamilyColumn(Family)]);
		}
		return Key.GetDisplayName(true);
	}

	if (const FFixedName* Fixed = FindByKey(GFixedNames, Key))
	{
		return SpokenText({Fixed->TextKey, Fixed->Spoken});
	}
	// Reached only when the virtual key does not count as a gamepad key; it is then spoken as the
	// keyboard key it stands for.
	if (Key.GetFName() == NAME_VirtualAccept)
	{
		return EKeys::Enter.GetDisplayName(true);
	}
	if (Key.GetFName() == NAME_VirtualBack)
	{
		return EKeys::Escape.GetDisplayName(true);
	}
	// A typed punctuation mark reads better by its name ("Semicolon") than as the mark.
	const FText Character = GetKeyCharacterText(Key);
	uint32 Code = 0;
	// The layout's text is spoken only when it is a single letter or digit. Empty text and longer
	// labels go on to the engine's long name, as punctuation does.
	if (NorvaSettingsCore::Private::GetSingleCharacter(Character.ToString(), Code) && IsLetterOrDigit(Code))
	{
		return Character;
	}
	return Key.GetDisplayName(true);
}

// Either side gives the same text: the right shift key gives "Shift". Empty text tells the caller
// that the key is not one of the listed modifiers.
FText NorvaSettingsCore::GetModifierKeyName(const FKey& Key)
{
	for (const FModifierName& Modifier : GModifierNames)
	{
		if (*Modifier.Left == Key || *Modifier.Right == Key)
		{
			return DisplayText(Modifier.Name);
		}
	}
	return FText();
}

void NorvaSettingsCore::SetKeyDisplayNameProvider(FNorvaSettingsCoreKeyDisplayNameProvider Provider)
{
	if (Provider)
	{
		// A new object replaces the old one instead of changing it, so a GetKeyDisplayName call
		// still running keeps the provider it started with.
		ProviderSlot() = MakeShared<const FNorvaSettingsCoreKeyDisplayNameProvider>(MoveTemp(Provider));
	}
	else
	{
		// An empty function removes the provider, and later calls use the built-in names.
		ProviderSlot().Reset();
	}
}
