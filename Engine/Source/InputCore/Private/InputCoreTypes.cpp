/*
 * Holds the table of known keys with their names, flags and categories, and turns platform key and
 * character codes into those keys. The table fills itself with the engine's keys on first use, and
 * more can be added later. FKey is little more than a name, so its questions are answered by
 * looking up the matching FKeyDetails. FInputKeyManager builds two code maps from the static lists
 * here and the current keyboard layout, registers keys the engine lacks, and rebuilds both when
 * the layout changes. The table and the maps have separate locks.
 */
#include "InputCoreTypes.h"

#include "Misc/StringUtils.h"

#include "HAL/PlatformKeyboardLayout.h"

#include <atomic>
#include <shared_mutex>

namespace
{
struct FKeyTable
{
	// Guards the other three members: shared for lookups, exclusive for adding keys and for
	// linking axes to a paired key.
	std::shared_mutex Mutex;
	// The entries are shared pointers, so details handed to a caller stay alive without the lock.
	// They are the table's own objects, not copies.
	std::unordered_map<FName, TSharedPtr<FKeyDetails>> Details;
	TArray<FKey> Order; // keys in the order they were added
	bool bInitialized = false;
};

FKeyTable& Table()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FKeyTable* const Instance = new FKeyTable();
	return *Instance;
}

// One flag drives both the accept and the back key, so the two swap together. It is atomic because
// the getters read it without a lock.
std::atomic<bool> GAcceptAndBackSwapped{false};

FText KeyText(const char* Key, const char* Source) { return NSLOCTEXT("InputKeys", Key, Source); }

FString CharacterToUtf8(uint32 Code)
{
	FString Out;
	StringUtils::AppendCodePoint(Out, char32_t(Code));
	return Out;
}

// The printable characters that have keys of their own, as the engine maps them.
struct FCharKey
{
	// Matched exactly, without case folding or any other conversion.
	uint32 Code;
	// An address rather than a copy, so that building this list at program start does not read a
	// key that may not have been constructed yet.
	const FKey* Key;
};
const FCharKey GCharKeys[] = {
	{' ', &EKeys::SpaceBar}, {'!', &EKeys::Exclamation}, {'"', &EKeys::Quote}, {'$', &EKeys::Dollar},
	{'&', &EKeys::Ampersand}, {'\'', &EKeys::Apostrophe}, {'(', &EKeys::LeftParantheses},
	{')', &EKeys::RightParantheses}, {'*', &EKeys::Asterix}, {',', &EKeys::Comma}, {'-', &EKeys::Hyphen},
	{'.', &EKeys::Period}, {'/', &EKeys::Slash}, {':', &EKeys::Colon}, {';', &EKeys::Semicolon},
	{'=', &EKeys::Equals}, {'[', &EKeys::LeftBracket}, {'\\', &EKeys::Backslash}, {']', &EKeys::RightBracket},
	{'^', &EKeys::Caret}, {'_', &EKeys::Underscore}, {'`', &EKeys::Tilde}, {167, &EKeys::Section},
	{224, &EKeys::A_AccentGrave}, {231, &EKeys::C_Cedille}, {232, &EKeys::E_AccentGrave}, {233, &EKeys::E_AccentAigu},
};
// Indexed by the digit's value, so the order must stay zero to nine. Both the table setup and
// GetKeyFromCharCode rely on it.
const FKey* GDigitKeys[] = {&EKeys::Zero, &EKeys::One, &EKeys::Two, &EKeys::Three, &EKeys::Four, &EKeys::Five,
	&EKeys::Six, &EKeys::Seven, &EKeys::Eight, &EKeys::Nine};

// Windows virtual-key codes of the keys that do not depend on the layout.
struct FVirtualKeyKey
{
	uint32 Code;
	const FKey* Key;
};
// Letters and the digits of the main row are left out on purpose of lookup: GetKeyFromCodes misses
// here and finds them by character instead. The number pad is listed, which keeps its keys apart
// from the main row.
const FVirtualKeyKey GVirtualKeyKeys[] = {
	{VK_LBUTTON, &EKeys::LeftMouseButton}, {VK_RBUTTON, &EKeys::RightMouseButton}, {VK_MBUTTON, &EKeys::MiddleMouseButton},
	{VK_XBUTTON1, &EKeys::ThumbMouseButton}, {VK_XBUTTON2, &EKeys::ThumbMouseButton2},
	{VK_BACK, &EKeys::BackSpace}, {VK_TAB, &EKeys::Tab}, {VK_RETURN, &EKeys::Enter}, {VK_PAUSE, &EKeys::Pause},
	{VK_CAPITAL, &EKeys::CapsLock}, {VK_ESCAPE, &EKeys::Escape}, {VK_SPACE, &EKeys::SpaceBar},
	{VK_PRIOR, &EKeys::PageUp}, {VK_NEXT, &EKeys::PageDown}, {VK_END, &EKeys::End}, {VK_HOME, &EKeys::Home},
	{VK_LEFT, &EKeys::Left}, {VK_UP, &EKeys::Up}, {VK_RIGHT, &EKeys::Right}, {VK_DOWN, &EKeys::Down},
	{VK_INSERT, &EKeys::Insert}, {VK_DELETE, &EKeys::Delete},
	{VK_NUMPAD0, &EKeys::NumPadZero}, {VK_NUMPAD1, &EKeys::NumPadOne}, {VK_NUMPAD2, &EKeys::NumPadTwo},
	{VK_NUMPAD3, &EKeys::NumPadThree}, {VK_NUMPAD4, &EKeys::NumPadFour}, {VK_NUMPAD5, &EKeys::NumPadFive},
	{VK_NUMPAD6, &EKeys::NumPadSix}, {VK_NUMPAD7, &EKeys::NumPadSeven}, {VK_NUMPAD8, &EKeys::NumPadEight},
	{VK_NUMPAD9, &EKeys::NumPadNine}, {VK_MULTIPLY, &EKeys::Multiply}, {VK_ADD, &EKeys::Add},
	{VK_SUBTRACT, &EKeys::Subtract}, {VK_DECIMAL, &EKeys::Decimal}, {VK_DIVIDE, &EKeys::Divide},
	{VK_F1, &EKeys::F1}, {VK_F2, &EKeys::F2}, {VK_F3, &EKeys::F3}, {VK_F4, &EKeys::F4}, {VK_F5, &EKeys::F5},
	{VK_F6, &EKeys::F6}, {VK_F7, &EKeys::F7}, {VK_F8, &EKeys::F8}, {VK_F9, &EKeys::F9}, {VK_F10, &EKeys::F10},
	{VK_F11, &EKeys::F11}, {VK_F12, &EKeys::F12}, {VK_NUMLOCK, &EKeys::NumLock}, {VK_SCROLL, &EKeys::ScrollLock},
	{VK_LSHIFT, &EKeys::LeftShift}, {VK_RSHIFT, &EKeys::RightShift}, {VK_LCONTROL, &EKeys::LeftControl},
	{VK_RCONTROL, &EKeys::RightControl}, {VK_LMENU, &EKeys::LeftAlt}, {VK_RMENU, &EKeys::RightAlt},
	{VK_LWIN, &EKeys::LeftCommand}, {VK_RWIN, &EKeys::RightCommand},
};
// Keys whose meaning the keyboard layout decides.
const uint32 GOemVirtualKeys[] = {VK_OEM_1, VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_2, VK_OEM_3,
	VK_OEM_4, VK_OEM_5, VK_OEM_6, VK_OEM_7, VK_OEM_8, VK_OEM_102};

// The caller must hold the exclusive lock. The first registration of a name wins: adding it again
// changes neither its details nor its place in the order, and a key without a name is ignored.
void AddKeyLocked(FKeyTable& T, const FKeyDetails& KeyDetails)
{
	const FName Name = KeyDetails.GetKey().GetFName();
	if (Name.IsNone() || T.Details.count(Name) != 0)
	{
		return;
	}
	T.Details.emplace(Name, std::make_shared<FKeyDetails>(KeyDetails));
	T.Order.push_back(KeyDetails.GetKey());
}

// Runs under the exclusive lock taken by InitializedTable, so it must work on T directly. Calling
// EKeys::AddKey or a lookup from here would try to take the same lock again, which
// std::shared_mutex does not allow.
void AddEngineKeys(FKeyTable& T)
{
	using D = FKeyDetails;
	auto Add = [&T](const FKey& Key, const char* Long, uint32 Flags = 0, const char* Short = nullptr) {
		const FString Name = Key.ToString();
		// The key's name doubles as the lookup key of its text: a key named X uses X for the long
		// label and X_Short for the short one. Passing NAME_None lets the FKeyDetails constructor
		// choose the category from the flags.
		AddKeyLocked(T, FKeyDetails(Key, KeyText(Name.c_str(), Long), Flags, NAME_None,
			Short ? KeyText((Name + "_Short").c_str(), Short) : FText()));
	};
	// Adds a two-axis key and points its X and Y keys back at it. Both must be in the table
	// already, since an axis that is not found is skipped without notice.
	auto Paired = [&T](const FKey& Key, const char* Long, uint32 Flags, const FKey& KeyX, const FKey& KeyY) {
		AddKeyLocked(T, FKeyDetails(Key, KeyText(Key.ToString().c_str(), Long), Flags));
		for (const FKey* AxisKey : {&KeyX, &KeyY})
		{
			auto It = T.Details.find(AxisKey->GetFName());
			if (It != T.Details.end())
			{
				EKeys::SetPairedAxis(*It->second, AxisKey == &KeyX ? EPairedAxis::X : EPairedAxis::Y, Key);
			}
		}
	};

	Add(EKeys::AnyKey, "Any Key");

	const uint32 MouseAxis = D::Axis1D | D::MouseButton | D::UpdateAxisWithoutSamples;
	// The single axes have to come before Mouse2D, which looks them up to link them. The same
	// order is kept for the thumbsticks below.
	Add(EKeys::MouseX, "Mouse X", MouseAxis);
	Add(EKeys::MouseY, "Mouse Y", MouseAxis);
	Paired(EKeys::Mouse2D, "Mouse XY 2D-Axis", D::Axis2D | D::MouseButton | D::UpdateAxisWithoutSamples, EKeys::MouseX, EKeys::MouseY);
	Add(EKeys::MouseWheelAxis, "Mouse Wheel Axis", MouseAxis);
	Add(EKeys::MouseScrollUp, "Mouse Wheel Up", D::MouseButton | D::ButtonAxis);
	Add(EKeys::MouseScrollDown, "Mouse Wheel Down", D::MouseButton | D::ButtonAxis);
	Add(EKeys::LeftMouseButton, "Left Mouse Button", D::MouseButton, "LMB");
	Add(EKeys::RightMouseButton, "Right Mouse Button", D::MouseButton, "RMB");
	Add(EKeys::MiddleMouseButton, "Middle Mouse Button", D::MouseButton, "MMB");
	Add(EKeys::ThumbMouseButton, "Thumb Mouse Button", D::MouseButton);
	Add(EKeys::ThumbMouseButton2, "Thumb Mouse Button 2", D::MouseButton);

	Add(EKeys::Tab, "Tab");
	Add(EKeys::Enter, "Enter");
	Add(EKeys::Pause, "Pause");
	Add(EKeys::CapsLock, "Caps Lock", 0, "Caps");
	Add(EKeys::Escape, "Escape", 0, "Esc");
	Add(EKeys::SpaceBar, "Space Bar", 0, "Space");
	Add(EKeys::PageUp, "Page Up", 0, "PgUp");
	Add(EKeys::PageDown, "Page Down", 0, "PgDn");
	Add(EKeys::End, "End");
	Add(EKeys::Home, "Home");
	Add(EKeys::Left, "Left");
	Add(EKeys::Up, "Up");
	Add(EKeys::Right, "Right");
	Add(EKeys::Down, "Down");
	Add(EKeys::Insert, "Insert", 0, "Ins");
	Add(EKeys::BackSpace, "Backspace");
	Add(EKeys::Delete, "Delete", 0, "Del");

	const char* Digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
	for (int32 Index = 0; Index < 10; ++Index)
	{
		Add(*GDigitKeys[Index], Digits[Index]);
	}
	for (char Letter = 'A'; Letter <= 'Z'; ++Letter)
	{
		const char Text[2] = {Letter, 0};
		// A letter key is named by the letter itself. GetKeyFromCharCode builds its keys the same
		// way, so the names must stay equal for its results to be found in the table.
		Add(FKey(Text), Text);
	}

	const FKey* NumPad[] = {&EKeys::NumPadZero, &EKeys::NumPadOne, &EKeys::NumPadTwo, &EKeys::NumPadThree,
		&EKeys::NumPadFour, &EKeys::NumPadFive, &EKeys::NumPadSix, &EKeys::NumPadSeven, &EKeys::NumPadEight, &EKeys::NumPadNine};
	const char* NumPadNames[] = {"Num 0", "Num 1", "Num 2", "Num 3", "Num 4", "Num 5", "Num 6", "Num 7", "Num 8", "Num 9"};
	for (int32 Index = 0; Index < 10; ++Index)
	{
		Add(*NumPad[Index], NumPadNames[Index]);
	}
	Add(EKeys::Multiply, "Num *");
	Add(EKeys::Add, "Num +");
	Add(EKeys::Subtract, "Num -");
	Add(EKeys::Decimal, "Num .");
	Add(EKeys::Divide, "Num /");

	const FKey* Functions[] = {&EKeys::F1, &EKeys::F2, &EKeys::F3, &EKeys::F4, &EKeys::F5, &EKeys::F6, &EKeys::F7,
		&EKeys::F8, &EKeys::F9, &EKeys::F10, &EKeys::F11, &EKeys::F12};
	for (const FKey* Key : Functions)
	{
		Add(*Key, Key->ToString().c_str());
	}
	Add(EKeys::NumLock, "Num Lock");
	Add(EKeys::ScrollLock, "Scroll Lock");

	Add(EKeys::LeftShift, "Left Shift", D::ModifierKey);
	Add(EKeys::RightShift, "Right Shift", D::ModifierKey);
	Add(EKeys::LeftControl, "Left Ctrl", D::ModifierKey);
	Add(EKeys::RightControl, "Right Ctrl", D::ModifierKey);
	Add(EKeys::LeftAlt, "Left Alt", D::ModifierKey);
	Add(EKeys::RightAlt, "Right Alt", D::ModifierKey);
	Add(EKeys::LeftCommand, "Left Cmd", D::ModifierKey);
	Add(EKeys::RightCommand, "Right Cmd", D::ModifierKey);

	// Punctuation: spoken by name, shown as the character.
	Add(EKeys::Semicolon, "Semicolon", 0, ";");
	Add(EKeys::Equals, "Equals", 0, "=");
	Add(EKeys::Comma, "Comma", 0, ",");
	Add(EKeys::Hyphen, "Hyphen", 0, "-");
	Add(EKeys::Underscore, "Underscore", 0, "_");
	Add(EKeys::Period, "Period", 0, ".");
	Add(EKeys::Slash, "Slash", 0, "/");
	Add(EKeys::Tilde, "Tilde", 0, "`");
	Add(EKeys::LeftBracket, "Left Bracket", 0, "[");
	Add(EKeys::Backslash, "Backslash", 0, "\\");
	Add(EKeys::RightBracket, "Right Bracket", 0, "]");
	Add(EKeys::Apostrophe, "Apostrophe", 0, "'");
	Add(EKeys::Quote, "Quote", 0, "\"");
	Add(EKeys::LeftParantheses, "Left Parantheses", 0, "(");
	Add(EKeys::RightParantheses, "Right Parantheses", 0, ")");
	Add(EKeys::Ampersand, "Ampersand", 0, "&");
	Add(EKeys::Asterix, "Asterisk", 0, "*");
	Add(EKeys::Caret, "Caret", 0, "^");
	Add(EKeys::Dollar, "Dollar", 0, "$");
	Add(EKeys::Exclamation, "Exclamation", 0, "!");
	Add(EKeys::Colon, "Colon", 0, ":");
	Add(EKeys::A_AccentGrave, "A Accent Grave", 0, "\xC3\xA0");
	Add(EKeys::E_AccentGrave, "E Accent Grave", 0, "\xC3\xA8");
	Add(EKeys::E_AccentAigu, "E Accent Aigu", 0, "\xC3\xA9");
	Add(EKeys::C_Cedille, "C Cedille", 0, "\xC3\xA7");
	Add(EKeys::Section, "Section", 0, "\xC2\xA7");

	const uint32 Pad = D::GamepadKey;
	const uint32 PadAxis = D::GamepadKey | D::Axis1D;
	Add(EKeys::Gamepad_LeftX, "Gamepad Left Thumbstick X-Axis", PadAxis, "Gamepad Left X");
	Add(EKeys::Gamepad_LeftY, "Gamepad Left Thumbstick Y-Axis", PadAxis, "Gamepad Left Y");
	Paired(EKeys::Gamepad_Left2D, "Gamepad Left Thumbstick 2D-Axis", Pad | D::Axis2D, EKeys::Gamepad_LeftX, EKeys::Gamepad_LeftY);
	Add(EKeys::Gamepad_RightX, "Gamepad Right Thumbstick X-Axis", PadAxis, "Gamepad Right X");
	Add(EKeys::Gamepad_RightY, "Gamepad Right Thumbstick Y-Axis", PadAxis, "Gamepad Right Y");
	Paired(EKeys::Gamepad_Right2D, "Gamepad Right Thumbstick 2D-Axis", Pad | D::Axis2D, EKeys::Gamepad_RightX, EKeys::Gamepad_RightY);
	Add(EKeys::Gamepad_LeftTriggerAxis, "Gamepad Left Trigger Axis", PadAxis, "Gamepad Left Trigger");
	Add(EKeys::Gamepad_RightTriggerAxis, "Gamepad Right Trigger Axis", PadAxis, "Gamepad Right Trigger");

	Add(EKeys::Gamepad_DPad_Up, "Gamepad D-pad Up", Pad, "D-pad Up");
	Add(EKeys::Gamepad_DPad_Down, "Gamepad D-pad Down", Pad, "D-pad Down");
	Add(EKeys::Gamepad_DPad_Right, "Gamepad D-pad Right", Pad, "D-pad Right");
	Add(EKeys::Gamepad_DPad_Left, "Gamepad D-pad Left", Pad, "D-pad Left");
	Add(EKeys::Gamepad_LeftThumbstick, "Gamepad Left Thumbstick Button", Pad, "Left Thumb");
	Add(EKeys::Gamepad_RightThumbstick, "Gamepad Right Thumbstick Button", Pad, "Right Thumb");
	Add(EKeys::Gamepad_Special_Left, "Gamepad Special Left", Pad, "Special Left");
	Add(EKeys::Gamepad_Special_Right, "Gamepad Special Right", Pad, "Special Right");
	Add(EKeys::Gamepad_FaceButton_Bottom, "Gamepad Face Button Bottom", Pad, "Face Bottom");
	Add(EKeys::Gamepad_FaceButton_Right, "Gamepad Face Button Right", Pad, "Face Right");
	Add(EKeys::Gamepad_FaceButton_Left, "Gamepad Face Button Left", Pad, "Face Left");
	Add(EKeys::Gamepad_FaceButton_Top, "Gamepad Face Button Top", Pad, "Face Top");
	Add(EKeys::Gamepad_LeftShoulder, "Gamepad Left Shoulder", Pad, "Left Shoulder");
	Add(EKeys::Gamepad_RightShoulder, "Gamepad Right Shoulder", Pad, "Right Shoulder");
	Add(EKeys::Gamepad_LeftTrigger, "Gamepad Left Trigger", Pad | D::ButtonAxis, "Left Trigger");
	Add(EKeys::Gamepad_RightTrigger, "Gamepad Right Trigger", Pad | D::ButtonAxis, "Right Trigger");
	Add(EKeys::Gamepad_LeftStick_Up, "Gamepad Left Thumbstick Up", Pad | D::ButtonAxis, "Left Stick Up");
	Add(EKeys::Gamepad_LeftStick_Down, "Gamepad Left Thumbstick Down", Pad | D::ButtonAxis, "Left Stick Down");
	Add(EKeys::Gamepad_LeftStick_Right, "Gamepad Left Thumbstick Right", Pad | D::ButtonAxis, "Left Stick Right");
	Add(EKeys::Gamepad_LeftStick_Left, "Gamepad Left Thumbstick Left", Pad | D::ButtonAxis, "Left Stick Left");
	Add(EKeys::Gamepad_RightStick_Up, "Gamepad Right Thumbstick Up", Pad | D::ButtonAxis, "Right Stick Up");
	Add(EKeys::Gamepad_RightStick_Down, "Gamepad Right Thumbstick Down", Pad | D::ButtonAxis, "Right Stick Down");
	Add(EKeys::Gamepad_RightStick_Right, "Gamepad Right Thumbstick Right", Pad | D::ButtonAxis, "Right Stick Right");
	Add(EKeys::Gamepad_RightStick_Left, "Gamepad Right Thumbstick Left", Pad | D::ButtonAxis, "Right Stick Left");

	const char* TouchNames[] = {"Touch 1", "Touch 2", "Touch 3", "Touch 4", "Touch 5", "Touch 6", "Touch 7", "Touch 8",
		"Touch 9", "Touch 10"};
	for (int32 Index = 0; Index < 10; ++Index)
	{
		// TouchKeys must have at least ten entries, as Index runs from 0 to 9.
		Add(EKeys::TouchKeys[Index], TouchNames[Index], D::Touch | D::NotBlueprintBindableKey);
	}
	Add(EKeys::Gesture_Pinch, "Pinch", D::Gesture);
	Add(EKeys::Gesture_Flick, "Flick", D::Gesture);
	Add(EKeys::Gesture_Rotate, "Rotate", D::Gesture);

	Add(EKeys::Virtual_Accept, "Virtual Accept", D::Virtual | D::NotBlueprintBindableKey);
	Add(EKeys::Virtual_Back, "Virtual Back", D::Virtual | D::NotBlueprintBindableKey);
	Add(EKeys::Virtual_Gamepad_Accept, "Virtual Gamepad Accept", D::Virtual | D::GamepadKey | D::NotBlueprintBindableKey);
	Add(EKeys::Virtual_Gamepad_Back, "Virtual Gamepad Back", D::Virtual | D::GamepadKey | D::NotBlueprintBindableKey);
}

// Returns the table with the engine's keys in it, but not locked: both locks here end with the
// call, so the caller takes its own before touching the contents.
FKeyTable& InitializedTable()
{
	FKeyTable& T = Table();
	{
		// The usual case after the first call: a shared lock is enough to see that the table is
		// filled, so lookups on several threads do not block one another here.
		std::shared_lock Lock(T.Mutex);
		if (T.bInitialized)
		{
			return T;
		}
	}
	std::unique_lock Lock(T.Mutex);
	// Asked again because another thread may have filled the table between the release of the
	// shared lock and the grant of this one.
	if (!T.bInitialized)
	{
		// Set before the keys are added, yet no other thread can see a half-filled table, since
		// the exclusive lock is held until AddEngineKeys returns.
		T.bInitialized = true;
		AddEngineKeys(T);
	}
	return T;
}
} // namespace

// ---------------------------------------------------------------------------
// FKeyDetails

FKeyDetails::FKeyDetails(const FKey InKey, const FText& InLongDisplayName, const uint32 InKeyFlags,
	const FName InMenuCategory, const FText& InShortDisplayName)
	: Key(InKey), LongDisplayName(InLongDisplayName), ShortDisplayName(InShortDisplayName), Flags(InKeyFlags),
	  MenuCategory(InMenuCategory)
{
	if (MenuCategory.IsNone())
	{
		// The first match decides, so a key that is flagged for both gamepad and touch goes under
		// gamepad. Keys with none of these flags, such as the letters, fall to the keyboard
		// category.
		MenuCategory = IsGamepadKey() ? EKeys::NAME_GamepadCategory
			: IsMouseButton()         ? EKeys::NAME_MouseCategory
			: IsTouch()               ? EKeys::NAME_TouchCategory
			: IsGesture()             ? EKeys::NAME_GestureCategory
									  : EKeys::NAME_KeyboardCategory;
	}
}

FKeyDetails::FKeyDetails(const FKey InKey, const FText& InLongDisplayName, const FText& InShortDisplayName,
	const uint32 InKeyFlags, const FName InMenuCategory)
	: FKeyDetails(InKey, InLongDisplayName, InKeyFlags, InMenuCategory, InShortDisplayName)
{
}

EInputAxisType FKeyDetails::GetAxisType() const
{
	// Tested from one axis upwards, and the first match is returned. A key that is none of the
	// three counts as a button.
	if (IsAxis1D())
	{
		return EInputAxisType::Axis1D;
	}
	if (IsAxis2D())
	{
		return EInputAxisType::Axis2D;
	}
	if (IsAxis3D())
	{
		return EInputAxisType::Axis3D;
	}
	return EInputAxisType::Button;
}

// ---------------------------------------------------------------------------
// FKey

bool FKey::ExportTextItem(FString& ValueStr, const FKey&, UObject*, int32, UObject*) const
{
	// Appends to what the caller has already written, and adds no quotes.
	ValueStr += KeyName.ToString();
	return true;
}

// Reads one key name, quoted or bare, and moves Buffer just past it. From the text SpaceBar) it
// takes SpaceBar and leaves Buffer at the bracket for the caller. On failure both Buffer and the
// key keep their old values, because the work is done on a separate cursor.
bool FKey::ImportTextItem(const TCHAR*& Buffer, int32, UObject*, FOutputDevice* ErrorText)
{
	// An opening bracket is refused without an error message, unlike the malformed names below.
	if (!Buffer || *Buffer == '(')
	{
		return false;
	}
	const TCHAR* Cursor = Buffer;
	FString Name;
	if (*Cursor == '"')
	{
		++Cursor;
		while (*Cursor && *Cursor != '"')
		{
			// A backslash makes the next character literal, so an escaped quote does not end the
			// name. The test of Cursor[1] keeps a backslash at the very end of the text from
			// stepping over the terminator.
			if (*Cursor == '\\' && Cursor[1])
			{
				++Cursor;
			}
			Name += *Cursor++;
		}
		if (*Cursor != '"')
		{
			if (ErrorText)
			{
				ErrorText->Log(TEXT("a key name is missing its closing quote"));
			}
			return false;
		}
		++Cursor;
	}
	else
	{
		// A bare name ends where the enclosing list goes on.
		while (*Cursor && *Cursor != ',' && *Cursor != ')' && *Cursor != '(' && *Cursor != '"' && *Cursor != ' ' && *Cursor != '\t'
			&& *Cursor != '\r' && *Cursor != '\n')
		{
			Name += *Cursor++;
		}
		// Reached when the text starts with a separator, a space or the terminator. Leading blanks
		// are not skipped here, so the caller must do that.
		if (Name.empty())
		{
			if (ErrorText)
			{
				ErrorText->Log(TEXT("expected a key name"));
			}
			return false;
		}
	}
	KeyName = FName(Name);
	Buffer = Cursor;
	return true;
}

// Null for a key without a name, and for a named key that was never registered. The methods below
// each turn that null into a harmless default.
TSharedPtr<FKeyDetails> FKey::Details() const { return KeyName.IsNone() ? nullptr : EKeys::GetKeyDetails(*this); }

// A key is valid when the table knows it, so a name read by ImportTextItem can give a key that is
// not valid until somebody registers it.
bool FKey::IsValid() const { return Details() != nullptr; }

#define NORVA_KEY_FLAG(Function) \
	bool FKey::Function() const \
	{ \
		const TSharedPtr<FKeyDetails> D = Details(); \
		return D && D->Function(); \
	}
// For an unregistered key each of these answers false, even the ones that look like opposites:
// such a key is neither digital nor analog.
NORVA_KEY_FLAG(IsModifierKey)
NORVA_KEY_FLAG(IsGamepadKey)
NORVA_KEY_FLAG(IsTouch)
NORVA_KEY_FLAG(IsMouseButton)
NORVA_KEY_FLAG(IsButtonAxis)
NORVA_KEY_FLAG(IsAxis1D)
NORVA_KEY_FLAG(IsAxis2D)
NORVA_KEY_FLAG(IsAxis3D)
NORVA_KEY_FLAG(IsDigital)
NORVA_KEY_FLAG(IsAnalog)
NORVA_KEY_FLAG(IsBindableInBlueprints)
NORVA_KEY_FLAG(ShouldUpdateAxisWithoutSamples)
NORVA_KEY_FLAG(IsBindableToActions)
NORVA_KEY_FLAG(IsDeprecated)
NORVA_KEY_FLAG(IsGesture)
NORVA_KEY_FLAG(IsVirtual)
#undef NORVA_KEY_FLAG

FText FKey::GetDisplayName(const bool bLongDisplayName) const
{
	const TSharedPtr<FKeyDetails> D = Details();
	// An unregistered key still shows its raw name, whichever length was asked for.
	return D ? D->GetDisplayName(bLongDisplayName) : FText::FromName(KeyName);
}

FName FKey::GetMenuCategory() const
{
	const TSharedPtr<FKeyDetails> D = Details();
	return D ? D->GetMenuCategory() : EKeys::NAME_KeyboardCategory;
}

EPairedAxis FKey::GetPairedAxis() const
{
	const TSharedPtr<FKeyDetails> D = Details();
	return D ? D->GetPairedAxis() : EPairedAxis::Unpaired;
}

FKey FKey::GetPairedAxisKey() const
{
	const TSharedPtr<FKeyDetails> D = Details();
	return D ? D->GetPairedAxisKey() : EKeys::Invalid;
}

// ---------------------------------------------------------------------------
// EKeys

void EKeys::Initialize() { InitializedTable(); }

void EKeys::AddKey(const FKeyDetails& KeyDetails)
{
	FKeyTable& T = InitializedTable();
	std::unique_lock Lock(T.Mutex);
	AddKeyLocked(T, KeyDetails);
}

// Registers the paired key and links its axes under one exclusive lock, so no lookup in the table
// falls between the two steps. KeyX and KeyY should be registered first, because an unknown one is
// passed over. If the paired key exists already its details stay as they are, but the axes are
// linked all the same.
void EKeys::AddPairedKey(const FKeyDetails& PairedKeyDetails, FKey KeyX, FKey KeyY)
{
	FKeyTable& T = InitializedTable();
	std::unique_lock Lock(T.Mutex);
	AddKeyLocked(T, PairedKeyDetails);
	const FKey PairedKey = PairedKeyDetails.GetKey();
	for (const auto& [AxisKey, Axis] : {std::pair{KeyX, EPairedAxis::X}, std::pair{KeyY, EPairedAxis::Y}})
	{
		auto It = T.Details.find(AxisKey.GetFName());
		if (It != T.Details.end())
		{
			SetPairedAxis(*It->second, Axis, PairedKey);
		}
	}
}

void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
	FKeyTable& T = InitializedTable();
	std::shared_lock Lock(T.Mutex);
	// Replaces the caller's array with a copy in the order of registration, so engine keys come
	// before those added later.
	OutKeys = T.Order;
}

TSharedPtr<FKeyDetails> EKeys::GetKeyDetails(const FKey Key)
{
	FKeyTable& T = InitializedTable();
	std::shared_lock Lock(T.Mutex);
	auto It = T.Details.find(Key.GetFName());
	return It == T.Details.end() ? nullptr : It->second;
}

// Finds the engine's own key for a character, or Invalid. Keys registered for a keyboard layout
// are not searched. Only capital letters match: Q gives a key, q does not.
FKey EKeys::GetKeyFromCharCode(uint32 CharCode)
{
	if (CharCode >= 'A' && CharCode <= 'Z')
	{
		const char Text[2] = {char(CharCode), 0};
		return FKey(Text);
	}
	if (CharCode >= '0' && CharCode <= '9')
	{
		// The character codes of the digits are consecutive, so '7' minus '0' is 7, the index of
		// the key Seven.
		return *GDigitKeys[CharCode - '0'];
	}
	for (const FCharKey& Entry : GCharKeys)
	{
		if (Entry.Code == CharCode)
		{
			return *Entry.Key;
		}
	}
	return EKeys::Invalid;
}

const FKey& EKeys::GetGamepadAcceptKey()
{
	// With the flag at its initial false the bottom button accepts and the right one goes back.
	// GetGamepadBackKey mirrors this choice, so for one setting the two never name the same
	// button.
	return GAcceptAndBackSwapped ? EKeys::Gamepad_FaceButton_Right : EKeys::Gamepad_FaceButton_Bottom;
}

const FKey& EKeys::GetGamepadBackKey()
{
	return GAcceptAndBackSwapped ? EKeys::Gamepad_FaceButton_Bottom : EKeys::Gamepad_FaceButton_Right;
}

void EKeys::SetGamepadAcceptAndBackSwapped(bool bSwapped) { GAcceptAndBackSwapped = bSwapped; }

// ---------------------------------------------------------------------------
// FInputKeyManager

FInputKeyManager& FInputKeyManager::Get()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FInputKeyManager* const Instance = new FInputKeyManager();
	return *Instance;
}

FInputKeyManager::FInputKeyManager()
{
	// Done before subscribing, so the maps are filled for the current layout even if it never
	// changes.
	InitKeyMappings();
	// A key that was the layout's may mean another character after a switch.
	LayoutChangedHandle = IPlatformKeyboardLayout::Get().OnKeyboardLayoutChanged().AddLambda([this](HKL) { InitKeyMappings(); });
}

FInputKeyManager::~FInputKeyManager()
{
	// The callback holds a bare pointer to this object and must not outlive it.
	IPlatformKeyboardLayout::Get().OnKeyboardLayoutChanged().Remove(LayoutChangedHandle);
}

// Builds both maps in local variables and swaps them in at the end, so that a lookup on another
// thread sees either the old pair or the new one, and the manager's lock is not held while the
// layout and the key table are queried.
void FInputKeyManager::InitKeyMappings()
{
	std::unordered_map<uint32, FKey> VirtualKeys;
	std::unordered_map<uint32, FKey> Characters;
	for (const FVirtualKeyKey& Entry : GVirtualKeyKeys)
	{
		VirtualKeys.emplace(Entry.Code, *Entry.Key);
	}
	// The layout's own keys: what each types unshifted (a dead key's mark
	// included), named by that character when the engine has no key for it.
	IPlatformKeyboardLayout& Layouts = IPlatformKeyboardLayout::Get();
	const HKL Layout = Layouts.GetKeyboardLayout();
	for (uint32 VirtualKey : GOemVirtualKeys)
	{
		// The mapping sets the top bit of its result for a dead key. The mask removes it, so a
		// dead circumflex returned as 0x8000005E becomes 0x5E and finds the key Caret.
		const uint32 CharCode = Layouts.MapVirtualKeyEx(VirtualKey, MAPVK_VK_TO_CHAR, Layout) & 0xFFFF;
		// The layout types nothing with this key, so it gets no entry and GetKeyFromCodes falls
		// back to the character code.
		if (CharCode == 0)
		{
			continue;
		}
		FKey Key = EKeys::GetKeyFromCharCode(CharCode);
		if (!Key.IsValid())
		{
			const FString Character = CharacterToUtf8(CharCode);
			Key = FKey(FName(Character));
			// Registering makes the new key valid and gives it a label that is not translated.
			// When a later layout brings the same character AddKey ignores the repeat, and keys
			// from earlier layouts stay registered.
			EKeys::AddKey(FKeyDetails(Key, FText::AsCultureInvariant(Character)));
		}
		// Two virtual keys may lead to one key: if the layout types a backslash with both, each
		// maps to Backslash.
		VirtualKeys.emplace(VirtualKey, Key);
	}
	for (char Letter = 'A'; Letter <= 'Z'; ++Letter)
	{
		Characters.emplace(uint32(Letter), EKeys::GetKeyFromCharCode(uint32(Letter)));
	}
	for (uint32 Digit = '0'; Digit <= '9'; ++Digit)
	{
		Characters.emplace(Digit, EKeys::GetKeyFromCharCode(Digit));
	}
	for (const FCharKey& Entry : GCharKeys)
	{
		Characters.emplace(Entry.Code, *Entry.Key);
	}

	std::lock_guard Lock(Mutex);
	// Both maps are replaced under one lock, so GetKeyFromCodes never pairs a new map with an old
	// one.
	KeyMapVirtualToEnum = std::move(VirtualKeys);
	KeyMapCharToEnum = std::move(Characters);
}

FKey FInputKeyManager::GetKeyFromCodes(const uint32 KeyCode, const uint32 CharCode) const
{
	std::lock_guard Lock(Mutex);
	// The virtual key is tried first because it says more than the character: VK_MULTIPLY with '*'
	// gives Multiply, whereas the character alone would give Asterix. A letter has no entry in
	// this map, so its character code decides.
	auto It = KeyMapVirtualToEnum.find(KeyCode);
	if (It != KeyMapVirtualToEnum.end())
	{
		return It->second;
	}
	It = KeyMapCharToEnum.find(CharCode);
	// Neither code is known, so the caller gets Invalid and has to check for it.
	return It != KeyMapCharToEnum.end() ? It->second : EKeys::Invalid;
}
