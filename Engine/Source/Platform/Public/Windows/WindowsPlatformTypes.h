/*
 * Supplies Windows-named integer aliases, opaque handle types, message numbers, key codes and
 * query structures without including any Windows header. The MAPVK and VK values feed the
 * keyboard-layout calls, the WM values go through FWindowsApplication::ProcessMessage, and the SPI
 * values with HIGHCONTRASTW go to FPlatformAccessibility::SystemParametersInfo. The numbers are
 * those Windows itself uses, so they must stay as they are. Code may also index a 256-byte key
 * state by virtual key, which works because each VK code here is below 256.
 */
#pragma once
// The Windows types, messages and codes that the platform seams speak, so
// that code written against the Windows calls reads the same here.

#include "CoreTypes.h"

// The handle structs are declared but not defined here, so a handle can be stored, compared and
// cast but not dereferenced. Two distinct structs make the compiler refuse a window where a layout
// is expected.
struct HWND__;
// An HKL is a packed number rather than the address of an object: MakeKeyboardLayoutHandle turns
// language 0x0C0A and layout 0x040A into 0x040A0C0A.
struct HKL__;
using HWND = HWND__*;
/** Keyboard-layout handle: low word the language id, high word the layout. */
using HKL = HKL__*;
using WPARAM = uint64;
using LPARAM = int64;
using LRESULT = int64;
using BOOL = int32;
using UINT = uint32;

/** A rectangle in screen pixels, right and bottom exclusive (the cursor's clip rectangle). */
struct RECT
{
	// Because right and bottom are exclusive, width is right - left with nothing added: left 10
	// and right 30 span 20 pixels. The zero defaults make an empty rectangle.
	int32 left = 0;
	int32 top = 0;
	int32 right = 0;
	int32 bottom = 0;
};

// WParam is nonzero when the application becomes active and 0 when it loses activation.
inline constexpr uint32 WM_ACTIVATEAPP = 0x001C;
// LParam carries the handle of the new layout.
inline constexpr uint32 WM_INPUTLANGCHANGE = 0x0051;

// MapVirtualKeyEx map types.
inline constexpr uint32 MAPVK_VK_TO_VSC = 0;
// Folds left and right into one code: 0xE01D gives VK_CONTROL.
inline constexpr uint32 MAPVK_VSC_TO_VK = 1;
// A dead key's result has the top bit set, so mask off MAPVK_DEADKEY_FLAG before using the value
// as a character.
inline constexpr uint32 MAPVK_VK_TO_CHAR = 2;
// Keeps the side of a modifier: 0x36 gives VK_RSHIFT and 0xE01D gives VK_RCONTROL.
inline constexpr uint32 MAPVK_VSC_TO_VK_EX = 3;
// Keeps the 0xE0 prefix of extended keys: VK_RCONTROL gives 0xE01D here but 0x1D with
// MAPVK_VK_TO_VSC.
inline constexpr uint32 MAPVK_VK_TO_VSC_EX = 4;

// Virtual-key codes.
inline constexpr uint32 VK_LBUTTON = 0x01;
inline constexpr uint32 VK_RBUTTON = 0x02;
inline constexpr uint32 VK_MBUTTON = 0x04;
inline constexpr uint32 VK_XBUTTON1 = 0x05;
inline constexpr uint32 VK_XBUTTON2 = 0x06;
inline constexpr uint32 VK_BACK = 0x08;
inline constexpr uint32 VK_TAB = 0x09;
inline constexpr uint32 VK_CLEAR = 0x0C;
inline constexpr uint32 VK_RETURN = 0x0D;
// Shift, control and menu (Alt) have these side-neutral codes as well as the left and right codes
// from 0xA0 on; code that compares keys must decide which set it expects.
inline constexpr uint32 VK_SHIFT = 0x10;
inline constexpr uint32 VK_CONTROL = 0x11;
inline constexpr uint32 VK_MENU = 0x12;
inline constexpr uint32 VK_PAUSE = 0x13;
// Caps lock is a toggle: in a key state its low bit means "on", while the high bit means "held
// down".
inline constexpr uint32 VK_CAPITAL = 0x14;
inline constexpr uint32 VK_ESCAPE = 0x1B;
inline constexpr uint32 VK_SPACE = 0x20;
inline constexpr uint32 VK_PRIOR = 0x21;
inline constexpr uint32 VK_NEXT = 0x22;
inline constexpr uint32 VK_END = 0x23;
inline constexpr uint32 VK_HOME = 0x24;
inline constexpr uint32 VK_LEFT = 0x25;
inline constexpr uint32 VK_UP = 0x26;
inline constexpr uint32 VK_RIGHT = 0x27;
inline constexpr uint32 VK_DOWN = 0x28;
inline constexpr uint32 VK_SNAPSHOT = 0x2C;
inline constexpr uint32 VK_INSERT = 0x2D;
inline constexpr uint32 VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their own virtual-key codes.
inline constexpr uint32 VK_LWIN = 0x5B;
inline constexpr uint32 VK_RWIN = 0x5C;
inline constexpr uint32 VK_APPS = 0x5D;
// Numpad digits differ from the top-row digits, whose codes are '0'..'9' (0x30..0x39).
inline constexpr uint32 VK_NUMPAD0 = 0x60;
inline constexpr uint32 VK_NUMPAD1 = 0x61;
inline constexpr uint32 VK_NUMPAD2 = 0x62;
inline constexpr uint32 VK_NUMPAD3 = 0x63;
inline constexpr uint32 VK_NUMPAD4 = 0x64;
inline constexpr uint32 VK_NUMPAD5 = 0x65;
inline constexpr uint32 VK_NUMPAD6 = 0x66;
inline constexpr uint32 VK_NUMPAD7 = 0x67;
inline constexpr uint32 VK_NUMPAD8 = 0x68;
inline constexpr uint32 VK_NUMPAD9 = 0x69;
inline constexpr uint32 VK_MULTIPLY = 0x6A;
inline constexpr uint32 VK_ADD = 0x6B;
inline constexpr uint32 VK_SUBTRACT = 0x6D;
inline constexpr uint32 VK_DECIMAL = 0x6E;
inline constexpr uint32 VK_DIVIDE = 0x6F;
// F1 to F12 are consecutive, so Fn is VK_F1 + n - 1: F5 is 0x70 + 4 = 0x74.
inline constexpr uint32 VK_F1 = 0x70;
inline constexpr uint32 VK_F2 = 0x71;
inline constexpr uint32 VK_F3 = 0x72;
inline constexpr uint32 VK_F4 = 0x73;
inline constexpr uint32 VK_F5 = 0x74;
inline constexpr uint32 VK_F6 = 0x75;
inline constexpr uint32 VK_F7 = 0x76;
inline constexpr uint32 VK_F8 = 0x77;
inline constexpr uint32 VK_F9 = 0x78;
inline constexpr uint32 VK_F10 = 0x79;
inline constexpr uint32 VK_F11 = 0x7A;
inline constexpr uint32 VK_F12 = 0x7B;
inline constexpr uint32 VK_NUMLOCK = 0x90;
inline constexpr uint32 VK_SCROLL = 0x91;
inline constexpr uint32 VK_LSHIFT = 0xA0;
inline constexpr uint32 VK_RSHIFT = 0xA1;
inline constexpr uint32 VK_LCONTROL = 0xA2;
inline constexpr uint32 VK_RCONTROL = 0xA3;
inline constexpr uint32 VK_LMENU = 0xA4;
inline constexpr uint32 VK_RMENU = 0xA5;
// What an OEM key types, and where it sits, depends on the layout: VK_OEM_1 is ';' at scan code
// 0x27 on US, but sits at 0x1A on German. Labels must therefore come from the layout, not from the
// code.
inline constexpr uint32 VK_OEM_1 = 0xBA;
inline constexpr uint32 VK_OEM_PLUS = 0xBB;
inline constexpr uint32 VK_OEM_COMMA = 0xBC;
inline constexpr uint32 VK_OEM_MINUS = 0xBD;
inline constexpr uint32 VK_OEM_PERIOD = 0xBE;
inline constexpr uint32 VK_OEM_2 = 0xBF;
inline constexpr uint32 VK_OEM_3 = 0xC0;
inline constexpr uint32 VK_OEM_4 = 0xDB;
inline constexpr uint32 VK_OEM_5 = 0xDC;
inline constexpr uint32 VK_OEM_6 = 0xDD;
inline constexpr uint32 VK_OEM_7 = 0xDE;
inline constexpr uint32 VK_OEM_8 = 0xDF;
inline constexpr uint32 VK_OEM_102 = 0xE2;

// SystemParametersInfo actions and flags.
inline constexpr uint32 SPI_GETHIGHCONTRAST = 0x0042;
inline constexpr uint32 SPI_GETSCREENREADER = 0x0046;
inline constexpr uint32 SPI_GETCLIENTAREAANIMATION = 0x1042;
inline constexpr uint32 HCF_HIGHCONTRASTON = 0x00000001;

/** The high-contrast query's structure; cbSize must be sizeof(HIGHCONTRASTW) (16). */
struct HIGHCONTRASTW
{
	// Starts at 0, which the query refuses, so the caller must set it before asking.
	uint32 cbSize = 0;
	// A set of flag bits: test it with & HCF_HIGHCONTRASTON instead of comparing the whole value.
	uint32 dwFlags = 0;
	char16_t* lpszDefaultScheme = nullptr;
};
// The size is 4 + 4 + 8 only with 8-byte pointers; a 32-bit build would get 12 and stop here.
static_assert(sizeof(HIGHCONTRASTW) == 16, "the query's size field is checked against 16");
