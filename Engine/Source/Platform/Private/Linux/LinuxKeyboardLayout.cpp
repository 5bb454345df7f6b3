// Keyboard layouts over xkbcommon. Characters come from the real xkb
// layouts; virtual-key codes follow the Windows layouts of the same
// countries (letters and digits by what they type, the OEM keys from each
// layout's own table), so that code written against the Windows calls sees
// what it would see there. evdev keycodes of the main block are the set-1
// scan code plus 8.

#include "HAL/PlatformKeyboardLayout.h"

#include "HAL/PlatformMisc.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Misc/StringUtils.h"

#include <xkbcommon/xkbcommon.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>

DEFINE_LOG_CATEGORY_STATIC(LogKeyboardLayout, Log, All);

namespace
{
struct FOemKey
{
	// Set-1 position of the key, and below it the virtual key that the layout gives that position.
	uint8 ScanCode;
	uint8 VirtualKey;
};

struct FLayoutDesc
{
	const char* XkbLayout;
	// The language and the layout id can differ, as for Spanish with 0x0C0A and 0x040A. The handle
	// is made from both, while names and text ids use LayoutId alone.
	uint16 LanguageId;
	uint16 LayoutId;
	// Unused places are null, and the name search skips them.
	std::array<const char*, 5> Names; // accepted setting names besides the layout id
	std::array<FOemKey, 13> Oem;      // positions that type neither a letter nor a digit
	// 0 means no alias. Only the typed character is borrowed: on the US layout 0x56 types what
	// 0x2B types but keeps VK_OEM_102 as its virtual key.
	uint8 AliasScanCode = 0;          // a position that types what another one types
	uint8 AliasOfScanCode = 0;
};

// clang-format off
const FLayoutDesc GLayouts[] = {
	{"us", 0x0409, 0x0409, {"us", "en-us", "en", "english", nullptr},
		{{{0x0C, VK_OEM_MINUS}, {0x0D, VK_OEM_PLUS}, {0x1A, VK_OEM_4}, {0x1B, VK_OEM_6}, {0x27, VK_OEM_1}, {0x28, VK_OEM_7},
		  {0x29, VK_OEM_3}, {0x2B, VK_OEM_5}, {0x33, VK_OEM_COMMA}, {0x34, VK_OEM_PERIOD}, {0x35, VK_OEM_2}, {0x56, VK_OEM_102}}},
		// The US layout's extra ISO key types what the backslash key types.
		0x56, 0x2B},
	{"gb", 0x0809, 0x0809, {"gb", "uk", "en-gb", nullptr, nullptr},
		{{{0x0C, VK_OEM_MINUS}, {0x0D, VK_OEM_PLUS}, {0x1A, VK_OEM_4}, {0x1B, VK_OEM_6}, {0x27, VK_OEM_1}, {0x28, VK_OEM_3},
		  {0x29, VK_OEM_8}, {0x2B, VK_OEM_7}, {0x33, VK_OEM_COMMA}, {0x34, VK_OEM_PERIOD}, {0x35, VK_OEM_2}, {0x56, VK_OEM_5}}}},
	{"de", 0x0407, 0x0407, {"de", "de-de", "german", nullptr, nullptr},
		{{{0x0C, VK_OEM_4}, {0x0D, VK_OEM_6}, {0x1A, VK_OEM_1}, {0x1B, VK_OEM_PLUS}, {0x27, VK_OEM_3}, {0x28, VK_OEM_7},
		  {0x29, VK_OEM_5}, {0x2B, VK_OEM_2}, {0x33, VK_OEM_COMMA}, {0x34, VK_OEM_PERIOD}, {0x35, VK_OEM_MINUS}, {0x56, VK_OEM_102}}}},
	{"fr", 0x040C, 0x040C, {"fr", "fr-fr", "french", nullptr, nullptr},
		{{{0x0C, VK_OEM_4}, {0x0D, VK_OEM_PLUS}, {0x1A, VK_OEM_6}, {0x1B, VK_OEM_1}, {0x28, VK_OEM_3}, {0x29, VK_OEM_7},
		  {0x2B, VK_OEM_5}, {0x32, VK_OEM_COMMA}, {0x33, VK_OEM_PERIOD}, {0x34, VK_OEM_2}, {0x35, VK_OEM_8}, {0x56, VK_OEM_102}}}},
	{"es", 0x0C0A, 0x040A, {"es", "es-es", "spanish", nullptr, nullptr},
		{{{0x0C, VK_OEM_4}, {0x0D, VK_OEM_6}, {0x1A, VK_OEM_1}, {0x1B, VK_OEM_PLUS}, {0x27, VK_OEM_3}, {0x28, VK_OEM_7},
		  {0x29, VK_OEM_5}, {0x2B, VK_OEM_2}, {0x33, VK_OEM_COMMA}, {0x34, VK_OEM_PERIOD}, {0x35, VK_OEM_MINUS}, {0x56, VK_OEM_102}}}},
	{"it", 0x0410, 0x0410, {"it", "it-it", "italian", nullptr, nullptr},
		{{{0x0C, VK_OEM_4}, {0x0D, VK_OEM_6}, {0x1A, VK_OEM_1}, {0x1B, VK_OEM_PLUS}, {0x27, VK_OEM_3}, {0x28, VK_OEM_7},
		  {0x29, VK_OEM_5}, {0x2B, VK_OEM_2}, {0x33, VK_OEM_COMMA}, {0x34, VK_OEM_PERIOD}, {0x35, VK_OEM_MINUS}, {0x56, VK_OEM_102}}}},
	{"se", 0x041D, 0x041D, {"se", "sv", "sv-se", "swedish", nullptr},
		{{{0x0C, VK_OEM_PLUS}, {0x0D, VK_OEM_4}, {0x1A, VK_OEM_6}, {0x1B, VK_OEM_1}, {0x27, VK_OEM_3}, {0x28, VK_OEM_7},
		  {0x29, VK_OEM_5}, {0x2B, VK_OEM_2}, {0x33, VK_OEM_COMMA}, {0x34, VK_OEM_PERIOD}, {0x35, VK_OEM_MINUS}, {0x56, VK_OEM_102}}}},
	{"no", 0x0414, 0x0414, {"no", "nb", "nb-no", "no-no", "norwegian"},
		{{{0x0C, VK_OEM_PLUS}, {0x0D, VK_OEM_4}, {0x1A, VK_OEM_6}, {0x1B, VK_OEM_1}, {0x27, VK_OEM_3}, {0x28, VK_OEM_7},
		  {0x29, VK_OEM_5}, {0x2B, VK_OEM_2}, {0x33, VK_OEM_COMMA}, {0x34, VK_OEM_PERIOD}, {0x35, VK_OEM_MINUS}, {0x56, VK_OEM_102}}}},
	{"dk", 0x0406, 0x0406, {"dk", "da", "da-dk", "danish", nullptr},
		{{{0x0C, VK_OEM_PLUS}, {0x0D, VK_OEM_4}, {0x1A, VK_OEM_6}, {0x1B, VK_OEM_1}, {0x27, VK_OEM_3}, {0x28, VK_OEM_7},
		  {0x29, VK_OEM_5}, {0x2B, VK_OEM_2}, {0x33, VK_OEM_COMMA}, {0x34, VK_OEM_PERIOD}, {0x35, VK_OEM_MINUS}, {0x56, VK_OEM_102}}}},
	{"fi", 0x040B, 0x040B, {"fi", "fi-fi", "finnish", nullptr, nullptr},
		{{{0x0C, VK_OEM_PLUS}, {0x0D, VK_OEM_4}, {0x1A, VK_OEM_6}, {0x1B, VK_OEM_1}, {0x27, VK_OEM_3}, {0x28, VK_OEM_7},
		  {0x29, VK_OEM_5}, {0x2B, VK_OEM_2}, {0x33, VK_OEM_COMMA}, {0x34, VK_OEM_PERIOD}, {0x35, VK_OEM_MINUS}, {0x56, VK_OEM_102}}}},
};

// Keys outside the typing block; the same on every layout. Scan code (0xE0
// prefix for extended keys), the virtual key that tells left from right,
// and the one that does not.
struct FFixedKey
{
	// Extended keys hold the prefix in the high byte, so the keypad's Enter, 0xE01C, stays apart
	// from the main one, 0x1C.
	uint32 ScanCode;
	uint8 VirtualKeyEx;
	uint8 VirtualKey;
};
const FFixedKey GFixedKeys[] = {
	{0x01, VK_ESCAPE, VK_ESCAPE}, {0x0E, VK_BACK, VK_BACK}, {0x0F, VK_TAB, VK_TAB}, {0x1C, VK_RETURN, VK_RETURN},
	{0x1D, VK_LCONTROL, VK_CONTROL}, {0x2A, VK_LSHIFT, VK_SHIFT}, {0x36, VK_RSHIFT, VK_SHIFT}, {0x37, VK_MULTIPLY, VK_MULTIPLY},
	{0x38, VK_LMENU, VK_MENU}, {0x39, VK_SPACE, VK_SPACE}, {0x3A, VK_CAPITAL, VK_CAPITAL},
	{0x3B, VK_F1, VK_F1}, {0x3C, VK_F2, VK_F2}, {0x3D, VK_F3, VK_F3}, {0x3E, VK_F4, VK_F4}, {0x3F, VK_F5, VK_F5},
	{0x40, VK_F6, VK_F6}, {0x41, VK_F7, VK_F7}, {0x42, VK_F8, VK_F8}, {0x43, VK_F9, VK_F9}, {0x44, VK_F10, VK_F10},
	{0x45, VK_NUMLOCK, VK_NUMLOCK}, {0x46, VK_SCROLL, VK_SCROLL},
	// The numeric keypad reports its navigation meaning by scan code.
	{0x47, VK_HOME, VK_HOME}, {0x48, VK_UP, VK_UP}, {0x49, VK_PRIOR, VK_PRIOR}, {0x4A, VK_SUBTRACT, VK_SUBTRACT},
	{0x4B, VK_LEFT, VK_LEFT}, {0x4C, VK_CLEAR, VK_CLEAR}, {0x4D, VK_RIGHT, VK_RIGHT}, {0x4E, VK_ADD, VK_ADD},
	{0x4F, VK_END, VK_END}, {0x50, VK_DOWN, VK_DOWN}, {0x51, VK_NEXT, VK_NEXT}, {0x52, VK_INSERT, VK_INSERT},
	{0x53, VK_DELETE, VK_DELETE}, {0x57, VK_F11, VK_F11}, {0x58, VK_F12, VK_F12},
	{0xE01C, VK_RETURN, VK_RETURN}, {0xE01D, VK_RCONTROL, VK_CONTROL}, {0xE035, VK_DIVIDE, VK_DIVIDE},
	{0xE037, VK_SNAPSHOT, VK_SNAPSHOT}, {0xE038, VK_RMENU, VK_MENU},
	{0xE047, VK_HOME, VK_HOME}, {0xE048, VK_UP, VK_UP}, {0xE049, VK_PRIOR, VK_PRIOR}, {0xE04B, VK_LEFT, VK_LEFT},
	{0xE04D, VK_RIGHT, VK_RIGHT}, {0xE04F, VK_END, VK_END}, {0xE050, VK_DOWN, VK_DOWN}, {0xE051, VK_NEXT, VK_NEXT},
	{0xE052, VK_INSERT, VK_INSERT}, {0xE053, VK_DELETE, VK_DELETE},
	{0xE05B, VK_LWIN, VK_LWIN}, {0xE05C, VK_RWIN, VK_RWIN}, {0xE05D, VK_APPS, VK_APPS},
};

// Virtual keys whose scan code is not the first one listed above for them.
struct FVirtualKeyScan
{
	uint8 VirtualKey;
	uint32 ScanCode;
};
// Searched before GFixedKeys. Without it VK_HOME would give 0x47 on the keypad instead of 0xE047,
// and VK_NUMPAD0 to VK_NUMPAD9 would give nothing, as the table above lists the keypad by its
// navigation keys.
const FVirtualKeyScan GVirtualKeyScans[] = {
	{VK_SHIFT, 0x2A}, {VK_CONTROL, 0x1D}, {VK_MENU, 0x38}, {VK_RETURN, 0x1C},
	{VK_HOME, 0xE047}, {VK_UP, 0xE048}, {VK_PRIOR, 0xE049}, {VK_LEFT, 0xE04B}, {VK_RIGHT, 0xE04D}, {VK_END, 0xE04F},
	{VK_DOWN, 0xE050}, {VK_NEXT, 0xE051}, {VK_INSERT, 0xE052}, {VK_DELETE, 0xE053},
	{VK_NUMPAD0, 0x52}, {VK_NUMPAD1, 0x4F}, {VK_NUMPAD2, 0x50}, {VK_NUMPAD3, 0x51}, {VK_NUMPAD4, 0x4B},
	{VK_NUMPAD5, 0x4C}, {VK_NUMPAD6, 0x4D}, {VK_NUMPAD7, 0x47}, {VK_NUMPAD8, 0x48}, {VK_NUMPAD9, 0x49}, {VK_DECIMAL, 0x53},
};

// What keys outside the typing block type, on every layout.
struct FFixedCharacter
{
	uint8 VirtualKey;
	char16_t Character;
};
const FFixedCharacter GFixedCharacters[] = {
	{VK_BACK, 0x08}, {VK_TAB, 0x09}, {VK_RETURN, 0x0D}, {VK_ESCAPE, 0x1B}, {VK_SPACE, u' '},
	{VK_NUMPAD0, u'0'}, {VK_NUMPAD1, u'1'}, {VK_NUMPAD2, u'2'}, {VK_NUMPAD3, u'3'}, {VK_NUMPAD4, u'4'},
	{VK_NUMPAD5, u'5'}, {VK_NUMPAD6, u'6'}, {VK_NUMPAD7, u'7'}, {VK_NUMPAD8, u'8'}, {VK_NUMPAD9, u'9'},
	{VK_MULTIPLY, u'*'}, {VK_ADD, u'+'}, {VK_SUBTRACT, u'-'}, {VK_DECIMAL, u'.'}, {VK_DIVIDE, u'/'},
};

// Dead keys: the character the key shows alone, and the combining mark it puts on the next letter.
struct FDeadKey
{
	xkb_keysym_t Keysym;
	char32_t Spacing;
	char32_t Combining;
};
// For example the dead circumflex shows as 0x5E when typed alone and puts U+0302 on the next
// letter, so that e becomes U+00EA.
const FDeadKey GDeadKeys[] = {
	{XKB_KEY_dead_grave, 0x60, 0x300}, {XKB_KEY_dead_acute, 0xB4, 0x301}, {XKB_KEY_dead_circumflex, 0x5E, 0x302},
	{XKB_KEY_dead_tilde, 0x7E, 0x303}, {XKB_KEY_dead_macron, 0xAF, 0x304}, {XKB_KEY_dead_breve, 0x2D8, 0x306},
	{XKB_KEY_dead_abovedot, 0x2D9, 0x307}, {XKB_KEY_dead_diaeresis, 0xA8, 0x308}, {XKB_KEY_dead_abovering, 0xB0, 0x30A},
	{XKB_KEY_dead_doubleacute, 0x2DD, 0x30B}, {XKB_KEY_dead_caron, 0x2C7, 0x30C}, {XKB_KEY_dead_cedilla, 0xB8, 0x327},
	{XKB_KEY_dead_ogonek, 0x2DB, 0x328},
};
// clang-format on

const FDeadKey* FindDeadKey(xkb_keysym_t Keysym)
{
	for (const FDeadKey& Dead : GDeadKeys)
	{
		if (Dead.Keysym == Keysym)
		{
			return &Dead;
		}
	}
	// Null tells the caller that the key types an ordinary character or nothing.
	return nullptr;
}

bool IsTypingBlock(uint32 ScanCode)
{
	// The gaps are keys that GFixedKeys handles: 0x0E Backspace, 0x0F Tab, 0x1C Enter, 0x1D Ctrl,
	// 0x2A and 0x36 the Shift keys. 0x56 is the extra key of ISO keyboards, beyond the main run.
	return (ScanCode >= 0x02 && ScanCode <= 0x0D) || (ScanCode >= 0x10 && ScanCode <= 0x1B)
		|| (ScanCode >= 0x1E && ScanCode <= 0x29) || (ScanCode >= 0x2B && ScanCode <= 0x35) || ScanCode == 0x56;
}

constexpr xkb_keycode_t EvdevOffset = 8;
// These start from evdev codes. For Shift and Caps Lock they equal the scan codes 0x2A and 0x3A,
// but right Alt is 100 in evdev while its scan code is 0xE038, so adding the offset to a scan code
// works for the main block alone.
constexpr xkb_keycode_t KeycodeLeftShift = 42 + EvdevOffset;
constexpr xkb_keycode_t KeycodeCapsLock = 58 + EvdevOffset;
constexpr xkb_keycode_t KeycodeRightAlt = 100 + EvdevOffset; // AltGr

// KeyState is indexed by virtual key, as in the Windows calls: bit 0x80 means held, bit 0x01 means
// switched on.
bool IsDown(const uint8* KeyState, uint32 VirtualKey) { return (KeyState[VirtualKey] & 0x80) != 0; }

/** One layout's compiled keymap and its virtual-key tables. */
struct FBuiltLayout
{
	const FLayoutDesc* Desc = nullptr;
	// Owned and released by the destructor. A copy would release it twice, so built layouts are
	// held by unique pointer.
	xkb_keymap* Keymap = nullptr;
	// In both tables 0 means no entry. Build fills them together, so a position and its virtual
	// key always point at each other.
	std::array<uint8, 0x80> TypingVirtualKeys{}; // by scan code, typing block only
	std::array<uint8, 0x100> TypingScanCodes{};   // by virtual key, typing block only

	~FBuiltLayout()
	{
		if (Keymap)
		{
			xkb_keymap_unref(Keymap);
		}
	}

	xkb_keycode_t KeycodeFor(uint32 ScanCode) const
	{
		if (Desc->AliasScanCode != 0 && ScanCode == Desc->AliasScanCode)
		{
			// On the US layout 0x56 becomes 0x2B here and so gives keycode 0x2B + 8 = 51.
			ScanCode = Desc->AliasOfScanCode;
		}
		return xkb_keycode_t(ScanCode) + EvdevOffset;
	}

	/** Keysym of a typing-block key with Shift, AltGr and Caps Lock as given; 0 if AltGr changes nothing. */
	xkb_keysym_t Keysym(uint32 ScanCode, bool bShift, bool bAltGr, bool bCapsLock) const
	{
		// A new state for each call, so no modifier is left over from an earlier one.
		xkb_state* State = xkb_state_new(Keymap);
		if (!State)
		{
			return XKB_KEY_NoSymbol;
		}
		const xkb_keycode_t Keycode = KeycodeFor(ScanCode);
		if (bCapsLock)
		{
			// Caps Lock is switched by a press and a release, while Shift and AltGr below have to
			// stay down for the lookup.
			xkb_state_update_key(State, KeycodeCapsLock, XKB_KEY_DOWN);
			xkb_state_update_key(State, KeycodeCapsLock, XKB_KEY_UP);
		}
		if (bShift)
		{
			xkb_state_update_key(State, KeycodeLeftShift, XKB_KEY_DOWN);
		}
		// Taken after Caps Lock and Shift but before AltGr, so that a different level later is due
		// to AltGr alone.
		const xkb_level_index_t LevelWithoutAltGr = xkb_state_key_get_level(State, Keycode, 0);
		if (bAltGr)
		{
			xkb_state_update_key(State, KeycodeRightAlt, XKB_KEY_DOWN);
		}
		xkb_keysym_t Sym = XKB_KEY_NoSymbol;
		// Windows types nothing for Ctrl+Alt on a key that has no AltGr level.
		if (!bAltGr || xkb_state_key_get_level(State, Keycode, 0) != LevelWithoutAltGr)
		{
			Sym = xkb_state_key_get_one_sym(State, Keycode);
		}
		xkb_state_unref(State);
		return Sym;
	}
};

// Writes one character at index At and gives the number of units written, 0 when there is no room.
// A surrogate pair is never split.
int32 WriteUtf16(char32_t Code, char16_t* Buffer, int32 BufferSize, int32 At)
{
	if (Code >= 0x10000)
	{
		if (At + 1 < BufferSize)
		{
			// For U+1F600 the rest is 0xF600: its upper bits, 0x3D, give 0xD83D, and its lower
			// ten, 0x200, give 0xDE00.
			Code -= 0x10000;
			Buffer[At] = char16_t(0xD800 + (Code >> 10));
			Buffer[At + 1] = char16_t(0xDC00 + (Code & 0x3FF));
			return 2;
		}
		return 0;
	}
	if (At < BufferSize)
	{
		Buffer[At] = char16_t(Code);
		return 1;
	}
	return 0;
}

// One mutex guards the current layout, the compiled keymaps and the pending dead key. The layout
// table is constant and is read without it. Public calls take the lock, and the private helpers
// rely on it being held where they touch that state.
class FLinuxKeyboardLayout final : public IPlatformKeyboardLayout
{
public:
	FLinuxKeyboardLayout()
	{
		// The flag keeps xkbcommon from filling in names from its own environment variables, so
		// the table above decides the layout.
		Context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
		if (!Context)
		{
			// The object still works in part: layouts can be named, listed and chosen, but Build
			// gives null and key mappings give 0.
			UE_LOG(LogKeyboardLayout, Error, "xkbcommon could not start; no keyboard layout is available.");
		}
		FString Setting;
		// The command line comes first; the environment variable counts when the switch is missing
		// or empty.
		if (!FParse::Value(FCommandLine::Get(), "KeyboardLayout=", Setting) || Setting.empty())
		{
			Setting = FPlatformMisc::GetEnvironmentVariable("NORVA_KEYBOARD_LAYOUT");
		}
		HKL Found = nullptr;
		// The name "none" is found too, with a null handle, and so starts without a layout and
		// without the warning below.
		if (!Setting.empty() && FindKeyboardLayout(Setting, Found))
		{
			Current = Found;
		}
		else
		{
			if (!Setting.empty())
			{
				UE_LOG(LogKeyboardLayout, Warning, "Unknown keyboard layout '%s'; using US.", Setting.c_str());
			}
			Current = HandleOf(GLayouts[0]);
		}
	}

	~FLinuxKeyboardLayout() override
	{
		for (TUniquePtr<FBuiltLayout>& Built : BuiltLayouts)
		{
			Built.reset();
		}
		if (Context)
		{
			xkb_context_unref(Context);
		}
	}

	HKL GetKeyboardLayout(uint32 /*ThreadId*/) const override
	{
		std::lock_guard Lock(Mutex);
		return Current;
	}

	bool GetKeyboardLayoutName(FString& OutLayoutId) const override
	{
		std::lock_guard Lock(Mutex);
		const FLayoutDesc* Desc = DescOf(Current);
		// With no layout chosen the call fails and leaves OutLayoutId as it was.
		if (!Desc)
		{
			return false;
		}
		char Text[16];
		// Eight hex digits, the way Windows names layouts: 0x0407 becomes "00000407".
		std::snprintf(Text, sizeof(Text), "%08X", uint32(Desc->LayoutId));
		OutLayoutId = Text;
		return true;
	}

	TArray<HKL> GetKeyboardLayoutList() const override
	{
		TArray<HKL> Out;
		// Lists the table's rows even if their keymaps are not compiled, so it needs neither the
		// lock nor the context.
		for (const FLayoutDesc& Desc : GLayouts)
		{
			Out.push_back(HandleOf(Desc));
		}
		return Out;
	}

	uint32 MapVirtualKeyEx(uint32 Code, uint32 MapType, HKL Layout) const override
	{
		std::lock_guard Lock(Mutex);
		// May compile the keymap, which is why even a const lookup needs the lock.
		const FBuiltLayout* Built = Build(Layout);
		if (!Built)
		{
			return 0;
		}
		switch (MapType)
		{
		case MAPVK_VSC_TO_VK:
		case MAPVK_VSC_TO_VK_EX:
			return ScanToVirtualKey(*Built, Code, MapType == MAPVK_VSC_TO_VK_EX);
		case MAPVK_VK_TO_VSC:
		case MAPVK_VK_TO_VSC_EX:
		{
			const uint32 Scan = VirtualKeyToScan(*Built, Code);
			// The plain form drops the extended prefix: right Ctrl gives 0x1D, where the extended
			// form gives 0xE01D.
			return MapType == MAPVK_VK_TO_VSC ? (Scan & 0xFF) : Scan;
		}
		case MAPVK_VK_TO_CHAR:
			return VirtualKeyToChar(*Built, Code);
		default:
			return 0;
		}
	}

	// Gives the number of UTF-16 units written, -1 for a dead key that now waits, or 0 when
	// nothing is typed. The waiting dead key is kept between calls, so the order of calls matters.
	int32 ToUnicodeEx(uint32 VirtualKey, uint32 ScanCode, const uint8* KeyState, char16_t* Buffer, int32 BufferSize,
		uint32 Flags, HKL Layout) override
	{
		// Bit 0x8000 of the scan code marks a key release, as in the Windows call, and types
		// nothing. The limit on VirtualKey keeps it inside the tables. The scan code has no other
		// use: the virtual key picks the position.
		if (!KeyState || !Buffer || BufferSize <= 0 || VirtualKey > 0xFF || (ScanCode & 0x8000) != 0)
		{
			return 0;
		}
		std::lock_guard Lock(Mutex);
		const FBuiltLayout* Built = Build(Layout);
		if (!Built)
		{
			return 0;
		}
		// Lets a caller see what a key would type without using up or replacing the waiting dead
		// key.
		const bool bKeepState = (Flags & TOUNICODE_NOSTATECHANGE) != 0;
		// The caller may mark just the general key or just the left or right one, so all three are
		// checked for each modifier.
		const bool bShift = IsDown(KeyState, VK_SHIFT) || IsDown(KeyState, VK_LSHIFT) || IsDown(KeyState, VK_RSHIFT);
		const bool bControl =
			IsDown(KeyState, VK_CONTROL) || IsDown(KeyState, VK_LCONTROL) || IsDown(KeyState, VK_RCONTROL);
		const bool bAlt = IsDown(KeyState, VK_MENU) || IsDown(KeyState, VK_LMENU) || IsDown(KeyState, VK_RMENU);
		// The toggle bit counts here, not whether the key is held down.
		const bool bCapsLock = (KeyState[VK_CAPITAL] & 0x01) != 0;

		char32_t Typed = 0;
		const FDeadKey* Dead = nullptr;
		if (const uint8 Scan = Built->TypingScanCodes[VirtualKey]; Scan != 0)
		{
			// Ctrl together with Alt stands for AltGr and goes to the other branch. Alt alone does
			// not change what is typed.
			if (bControl && !bAlt)
			{
				// Control letters; nothing else types with Ctrl alone.
				Typed = (VirtualKey >= 'A' && VirtualKey <= 'Z') ? char32_t(VirtualKey - 0x40) : 0;
			}
			else
			{
				const xkb_keysym_t Sym = Built->Keysym(Scan, bShift, bControl && bAlt, bCapsLock);
				// Looked up before the conversion to a character, because a dead key must wait for
				// the next letter and not be typed at once.
				Dead = FindDeadKey(Sym);
				if (!Dead)
				{
					Typed = xkb_keysym_to_utf32(Sym);
				}
			}
		}
		else if (!bControl || bAlt)
		{
			// Not reached with Ctrl alone, so Ctrl+Backspace, for one, types nothing here.
			for (const FFixedCharacter& Fixed : GFixedCharacters)
			{
				if (Fixed.VirtualKey == VirtualKey)
				{
					Typed = Fixed.Character;
				}
			}
		}

		if (Dead)
		{
			// The second mark is not kept waiting: circumflex twice types "^^", returns 2 and
			// leaves nothing pending.
			if (PendingDeadKey)
			{
				// Two dead keys in a row type both marks.
				int32 Written = WriteUtf16(PendingDeadKey->Spacing, Buffer, BufferSize, 0);
				Written += WriteUtf16(Dead->Spacing, Buffer, BufferSize, Written);
				if (!bKeepState)
				{
					PendingDeadKey = nullptr;
				}
				return Written;
			}
			// The caller can show the mark already, though -1 says it is not final. It fits in one
			// unit, and the buffer has room for at least one.
			WriteUtf16(Dead->Spacing, Buffer, BufferSize, 0);
			if (!bKeepState)
			{
				PendingDeadKey = Dead;
			}
			return -1;
		}
		if (Typed == 0)
		{
			return 0; // modifier or unmapped key: a pending dead key waits
		}
		if (PendingDeadKey)
		{
			// Kept in a local, since the member may be cleared before the mark is used below.
			const FDeadKey* Pending = PendingDeadKey;
			if (!bKeepState)
			{
				PendingDeadKey = nullptr;
			}
			// A space after a dead key types the mark by itself and no space.
			if (Typed == U' ')
			{
				return WriteUtf16(Pending->Spacing, Buffer, BufferSize, 0);
			}
			UErrorCode Error = U_ZERO_ERROR;
			const UNormalizer2* Nfc = unorm2_getNFCInstance(&Error);
			// The letter goes first and the mark second: e with U+0301 gives U+00E9. A negative
			// result means that the pair has no single character.
			const UChar32 Composed = U_SUCCESS(Error) ? unorm2_composePair(Nfc, UChar32(Typed), UChar32(Pending->Combining)) : -1;
			if (Composed > 0)
			{
				return WriteUtf16(char32_t(Composed), Buffer, BufferSize, 0);
			}
			// The mark does not combine with this key: both are typed.
			int32 Written = WriteUtf16(Pending->Spacing, Buffer, BufferSize, 0);
			// Starts behind the mark: circumflex then q types "^q" and returns 2. In a buffer of
			// one unit just the mark fits.
			Written += WriteUtf16(Typed, Buffer, BufferSize, Written);
			return Written;
		}
		return WriteUtf16(Typed, Buffer, BufferSize, 0);
	}

	bool FindKeyboardLayout(const FString& LayoutName, HKL& OutLayout) const override
	{
		// Tidied before comparing, so " de_DE " becomes "de-DE" and matches "de-de" without regard
		// to case.
		FString Name = LayoutName;
		while (!Name.empty() && (Name.front() == ' ' || Name.front() == '\t'))
		{
			Name.erase(Name.begin());
		}
		while (!Name.empty() && (Name.back() == ' ' || Name.back() == '\t'))
		{
			Name.pop_back();
		}
		std::replace(Name.begin(), Name.end(), '_', '-');
		// Success with a null handle means that no layout is wanted. An unknown name returns false
		// and leaves OutLayout alone.
		if (StringUtils::EqualsIgnoreCase(Name, "none"))
		{
			OutLayout = nullptr;
			return true;
		}
		for (const FLayoutDesc& Desc : GLayouts)
		{
			char LayoutId[16];
			// The eight-digit text from GetKeyboardLayoutName is accepted too, so a stored id can
			// be passed back in.
			std::snprintf(LayoutId, sizeof(LayoutId), "%08X", uint32(Desc.LayoutId));
			bool bMatch = StringUtils::EqualsIgnoreCase(Name, LayoutId);
			for (const char* Alias : Desc.Names)
			{
				bMatch = bMatch || (Alias && StringUtils::EqualsIgnoreCase(Name, Alias));
			}
			if (bMatch)
			{
				OutLayout = HandleOf(Desc);
				return true;
			}
		}
		return false;
	}

	bool SetKeyboardLayoutSetting(const FString& LayoutName) override
	{
		HKL NewLayout = nullptr;
		if (!FindKeyboardLayout(LayoutName, NewLayout))
		{
			UE_LOG(LogKeyboardLayout, Warning, "Unknown keyboard layout '%s'; the layout stays.", LayoutName.c_str());
			return false;
		}
		{
			std::lock_guard Lock(Mutex);
			// Choosing the current layout again succeeds, but listeners are not told and a waiting
			// dead key stays.
			if (NewLayout == Current)
			{
				return true;
			}
			Current = NewLayout;
			// A dead key typed on the old layout must not join a letter from the new one.
			PendingDeadKey = nullptr;
		}
		// Outside the lock: listeners ask for the new layout at once.
		LayoutChanged.Broadcast(NewLayout);
		return true;
	}

	FOnKeyboardLayoutChanged& OnKeyboardLayoutChanged() override { return LayoutChanged; }

private:
	static HKL HandleOf(const FLayoutDesc& Desc) { return MakeKeyboardLayoutHandle(Desc.LanguageId, Desc.LayoutId); }

	static const FLayoutDesc* DescOf(HKL Layout)
	{
		if (!Layout)
		{
			return nullptr;
		}
		for (const FLayoutDesc& Desc : GLayouts)
		{
			// Rebuilding each handle for the comparison means that a handle not made from this
			// table is turned away, never dereferenced.
			if (HandleOf(Desc) == Layout)
			{
				return &Desc;
			}
		}
		return nullptr;
	}

	/** Compiles a layout on first use; null for an unknown handle. Call with the lock held. */
	const FBuiltLayout* Build(HKL Layout) const
	{
		const FLayoutDesc* Desc = DescOf(Layout);
		if (!Desc || !Context)
		{
			return nullptr;
		}
		// Desc points into GLayouts, so its distance from the start is also the slot in
		// BuiltLayouts.
		const size_t Index = size_t(Desc - GLayouts);
		if (BuiltLayouts[Index])
		{
			return BuiltLayouts[Index].get();
		}
		// The evdev rules give the keycodes that KeycodeFor counts on, scan code plus 8, and pc105
		// is the keyboard model with the extra key at 0x56.
		xkb_rule_names Names{"evdev", "pc105", Desc->XkbLayout, "", ""};
		xkb_keymap* Keymap = xkb_keymap_new_from_names(Context, &Names, XKB_KEYMAP_COMPILE_NO_FLAGS);
		// A failure is not remembered, so the next call for this layout tries again and logs
		// again.
		if (!Keymap)
		{
			UE_LOG(LogKeyboardLayout, Error, "The keyboard layout '%s' could not be compiled.", Desc->XkbLayout);
			return nullptr;
		}
		auto Built = std::make_unique<FBuiltLayout>();
		// Both have to be set before the loop, because Keysym uses them.
		Built->Desc = Desc;
		Built->Keymap = Keymap;
		for (uint32 Scan = 0; Scan < Built->TypingVirtualKeys.size(); ++Scan)
		{
			if (!IsTypingBlock(Scan))
			{
				continue;
			}
			uint8 VirtualKey = 0;
			// The number row goes by position, since some layouts, such as the French, type other
			// characters there without Shift. Scan code 0x05 gives '1' + 3, which is '4', and 0x0B
			// gives '0'.
			if (Scan >= 0x02 && Scan <= 0x0B)
			{
				VirtualKey = uint8(Scan == 0x0B ? '0' : '1' + (Scan - 0x02));
			}
			else
			{
				// The character typed without modifiers decides the letter: position 0x10 becomes
				// 'Q' on the US layout but 'A' on the French one.
				const char32_t Base = xkb_keysym_to_utf32(Built->Keysym(Scan, false, false, false));
				if (Base >= U'a' && Base <= U'z')
				{
					VirtualKey = uint8(Base - U'a' + 'A');
				}
			}
			for (const FOemKey& Oem : Desc->Oem)
			{
				// The table fills in only what is neither digit nor letter, so it cannot replace
				// one of those.
				if (VirtualKey == 0 && Oem.ScanCode == Scan)
				{
					VirtualKey = Oem.VirtualKey;
				}
			}
			// The first position to claim a virtual key keeps it. A later one with the same key
			// stays 0 in both tables, so the two remain each other's inverse.
			if (VirtualKey != 0 && Built->TypingScanCodes[VirtualKey] == 0)
			{
				Built->TypingVirtualKeys[Scan] = VirtualKey;
				Built->TypingScanCodes[VirtualKey] = uint8(Scan);
			}
		}
		// Stored after both tables are complete, so a filled slot is always ready for use.
		BuiltLayouts[Index] = std::move(Built);
		return BuiltLayouts[Index].get();
	}

	static uint32 ScanToVirtualKey(const FBuiltLayout& Built, uint32 ScanCode, bool bLeftRight)
	{
		if (ScanCode < Built.TypingVirtualKeys.size() && IsTypingBlock(ScanCode))
		{
			// May be 0: a typing position without a virtual key is not looked for among the fixed
			// keys.
			return Built.TypingVirtualKeys[ScanCode];
		}
		for (const FFixedKey& Fixed : GFixedKeys)
		{
			if (Fixed.ScanCode == ScanCode)
			{
				// Position 0x36 gives VK_RSHIFT when sides are asked for, otherwise VK_SHIFT.
				return bLeftRight ? Fixed.VirtualKeyEx : Fixed.VirtualKey;
			}
		}
		return 0;
	}

	static uint32 VirtualKeyToScan(const FBuiltLayout& Built, uint32 VirtualKey)
	{
		if (VirtualKey > 0xFF)
		{
			return 0;
		}
		// The layout's own positions come first, then the exceptions, then the fixed keys, where
		// the first entry found wins.
		if (const uint8 Scan = Built.TypingScanCodes[VirtualKey]; Scan != 0)
		{
			return Scan;
		}
		for (const FVirtualKeyScan& Entry : GVirtualKeyScans)
		{
			if (Entry.VirtualKey == VirtualKey)
			{
				return Entry.ScanCode;
			}
		}
		for (const FFixedKey& Fixed : GFixedKeys)
		{
			// Compared with the sided key, so VK_RSHIFT finds 0x36; the general VK_SHIFT was
			// already answered by the exceptions.
			if (Fixed.VirtualKeyEx == VirtualKey)
			{
				return Fixed.ScanCode;
			}
		}
		return 0;
	}

	static uint32 VirtualKeyToChar(const FBuiltLayout& Built, uint32 VirtualKey)
	{
		if (VirtualKey > 0xFF)
		{
			return 0;
		}
		if (const uint8 Scan = Built.TypingScanCodes[VirtualKey]; Scan != 0)
		{
			// Letters come back in upper case, as from Windows, although the key types a
			// lower-case one without Shift.
			if (VirtualKey >= 'A' && VirtualKey <= 'Z')
			{
				return VirtualKey;
			}
			const xkb_keysym_t Sym = Built.Keysym(Scan, false, false, false);
			if (const FDeadKey* Dead = FindDeadKey(Sym))
			{
				// The flag marks the character as a dead one: the German VK_OEM_5 gives the flag
				// together with 0x5E.
				return MAPVK_DEADKEY_FLAG | uint32(Dead->Spacing);
			}
			return xkb_keysym_to_utf32(Sym);
		}
		for (const FFixedCharacter& Fixed : GFixedCharacters)
		{
			if (Fixed.VirtualKey == VirtualKey)
			{
				return Fixed.Character;
			}
		}
		return 0;
	}

	// Mutable, like the compiled layouts below, because const lookups lock it and compile on first
	// use.
	mutable std::mutex Mutex;
	xkb_context* Context = nullptr;
	// One slot for each row of GLayouts, empty until Build is first asked for that layout.
	mutable std::array<TUniquePtr<FBuiltLayout>, UE_ARRAY_COUNT(GLayouts)> BuiltLayouts;
	// Null stands for the setting "none".
	HKL Current = nullptr;
	// Points into GDeadKeys, so it is not owned. It is shared by all callers of ToUnicodeEx,
	// whichever layout they pass.
	const FDeadKey* PendingDeadKey = nullptr;
	FOnKeyboardLayoutChanged LayoutChanged;
};
} // namespace

IPlatformKeyboardLayout& IPlatformKeyboardLayout::Get()
{
	// Never destroyed: application objects and key maps that outlive main
	// still unsubscribe from it at exit.
	static FLinuxKeyboardLayout* Instance = new FLinuxKeyboardLayout();
	// The first call makes the object, and its constructor reads the command line and the
	// environment, so a layout setting has to be in place before then.
	return *Instance;
}
