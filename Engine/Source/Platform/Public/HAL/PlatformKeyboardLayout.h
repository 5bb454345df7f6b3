#pragma once
// The operating system's keyboard layouts, behind the three Windows calls
// that key labels and rebinding need: the current layout, scan code and
// virtual key mapping, and what a key types (dead keys included).
//
// The layout in use is a platform setting, read when the layouts are first
// used: the command-line switch -KeyboardLayout=<name>, else the
// environment variable NORVA_KEYBOARD_LAYOUT, else US. Names are short ("de"), culture ("de-DE"),
// Windows layout ids ("00000407") or "none" (no layout at all). Changing the
// setting while running delivers WM_INPUTLANGCHANGE to every live Windows
// application object, as the system does when the player switches layouts.

#include "CoreMinimal.h"
#include "Windows/WindowsPlatformTypes.h"

/** Flag of ToUnicodeEx: translate without changing the keyboard (dead-key) state. */
inline constexpr uint32 TOUNICODE_NOSTATECHANGE = 0x4;

/** Bit that MAPVK_VK_TO_CHAR sets on the character of a dead key. */
inline constexpr uint32 MAPVK_DEADKEY_FLAG = 0x80000000u;

class IPlatformKeyboardLayout
{
public:
	/** The process's keyboard layouts, created on first use. */
	static IPlatformKeyboardLayout& Get();

	virtual ~IPlatformKeyboardLayout() = default;

	/** Current layout handle (as GetKeyboardLayout); null when no layout is in use. */
	virtual HKL GetKeyboardLayout(uint32 ThreadId = 0) const = 0;

	/** Windows layout id of the current layout, e.g. "00000407" (as GetKeyboardLayoutName); false without one. */
	virtual bool GetKeyboardLayoutName(FString& OutLayoutId) const = 0;

	/** Handles of every layout this machine can switch to. */
	virtual TArray<HKL> GetKeyboardLayoutList() const = 0;

	/**
	 * As MapVirtualKeyEx: scan code (set 1; 0xE0 in the high byte for
	 * extended keys) to virtual key and back, or a virtual key to the
	 * character it types unshifted (letters in upper case; MAPVK_DEADKEY_FLAG
	 * set for a dead key). 0 when there is no mapping or the layout is unknown.
	 */
	virtual uint32 MapVirtualKeyEx(uint32 Code, uint32 MapType, HKL Layout) const = 0;

	/**
	 * As ToUnicodeEx: what the virtual key types with the given 256-byte key
	 * state (high bit: key down; low bit of VK_CAPITAL: caps lock on). Returns
	 * the number of UTF-16 units written, -1 for a dead key (its spacing
	 * character written), 0 when nothing is typed. A dead key is kept and
	 * combined with the next key unless TOUNICODE_NOSTATECHANGE is in Flags.
	 */
	virtual int32 ToUnicodeEx(uint32 VirtualKey, uint32 ScanCode, const uint8* KeyState, char16_t* Buffer,
		int32 BufferSize, uint32 Flags, HKL Layout) = 0;

	/** Changes the layout setting; false (nothing changes) for a name no layout answers to. */
	virtual bool SetKeyboardLayoutSetting(const FString& LayoutName) = 0;

	/** Layout handle a setting names, without changing anything; false when none. */
	virtual bool FindKeyboardLayout(const FString& LayoutName, HKL& OutLayout) const = 0;

	/** Fired with the new handle whenever the current layout changes. */
	DECLARE_EVENT_OneParam(IPlatformKeyboardLayout, FOnKeyboardLayoutChanged, HKL);
	virtual FOnKeyboardLayoutChanged& OnKeyboardLayoutChanged() = 0;
};

/** Layout handles as Windows forms them: MAKELONG(language id, layout id). */
inline HKL MakeKeyboardLayoutHandle(uint16 LanguageId, uint16 LayoutId)
{
	return reinterpret_cast<HKL>(static_cast<uintptr_t>((uint32(LayoutId) << 16) | LanguageId));
}
inline uint64 KeyboardLayoutHandleValue(HKL Layout) { return uint64(reinterpret_cast<uintptr_t>(Layout)); }
