/*
 * Checks the keyboard layouts through the process-wide IPlatformKeyboardLayout: names to handles,
 * the current setting, scan code and virtual key mapping, typed text and dead keys. Most checks
 * are tables of expected values per layout, with handles looked up by name so that the current
 * layout need not change. Two kinds of shared state matter: the layout setting, which the fixture
 * puts back to US around each test, and a pending dead key, which ToUnicodeEx keeps between calls
 * when its flags are 0.
 */
#include "HAL/PlatformKeyboardLayout.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
class KeyboardLayoutTest : public ::testing::Test
{
protected:
	// A fatal failure here makes GoogleTest skip the test body, so no test runs from an unknown
	// layout.
	void SetUp() override { ASSERT_TRUE(Layouts().SetKeyboardLayoutSetting("us")); }
	void TearDown() override { Layouts().SetKeyboardLayoutSetting("us"); }

	static IPlatformKeyboardLayout& Layouts() { return IPlatformKeyboardLayout::Get(); }

	// Uses EXPECT because ASSERT needs a function returning void; after a failed lookup the test
	// goes on with whatever Found holds, normally null.
	static HKL Layout(const char* Name)
	{
		HKL Found = nullptr;
		EXPECT_TRUE(Layouts().FindKeyboardLayout(Name, Found)) << Name;
		return Found;
	}

	/** What the key types; Count receives ToUnicodeEx's answer. */
	static std::u16string Type(const char* LayoutName, uint32 VirtualKey, std::initializer_list<uint32> Held,
		int32& Count, uint32 Flags = TOUNICODE_NOSTATECHANGE)
	{
		// All zero means no key is held and caps lock is off.
		std::array<uint8, 256> KeyState{};
		for (uint32 Key : Held)
		{
			// 0x80 is the high bit, which marks a key as down.
			KeyState[Key] = 0x80;
		}
		const HKL L = Layout(LayoutName);
		// The scan code comes from the same layout as the virtual key, so the two arguments
		// describe one physical key.
		const uint32 Scan = Layouts().MapVirtualKeyEx(VirtualKey, MAPVK_VK_TO_VSC, L);
		char16_t Buffer[4] = {};
		Count = Layouts().ToUnicodeEx(VirtualKey, Scan, KeyState.data(), Buffer, 4, Flags, L);
		// A dead key answers -1 yet writes its spacing character, so one unit is taken; converting
		// -1 to size_t would ask for a huge length. A count of 0 gives an empty string.
		return std::u16string(Buffer, Count < 0 ? 1 : size_t(Count));
	}
	// For callers that need only the text; it goes through the default flags and so leaves no dead
	// key waiting.
	static std::u16string Type(const char* LayoutName, uint32 VirtualKey, std::initializer_list<uint32> Held = {})
	{
		int32 Count = 0;
		return Type(LayoutName, VirtualKey, Held, Count);
	}
};

// Short names, culture names with '-' or '_', layout ids, mixed case and surrounding spaces must
// all reach the same handles.
TEST_F(KeyboardLayoutTest, SettingNamesResolveToWindowsHandles)
{
	struct FCase
	{
		const char* Name;
		// Low word language, high word layout. The two differ for Spanish: 0x040A0C0A. Zero stands
		// for "none", a valid name whose handle is null.
		uint64 Handle;
	} Cases[] = {
		{"us", 0x04090409}, {"en-GB", 0x08090809}, {"uk", 0x08090809}, {"DE", 0x04070407}, {"fr-FR", 0x040C040C},
		{"es", 0x040A0C0A}, {"0000040A", 0x040A0C0A}, {"it_IT", 0x04100410}, {"sv", 0x041D041D}, {"nb", 0x04140414},
		{"da-DK", 0x04060406}, {"fi", 0x040B040B}, {" de ", 0x04070407}, {"none", 0},
	};
	for (const FCase& C : Cases)
	{
		// Starts as a non-null value so that "none" passes only if the lookup really writes null.
		HKL Found = reinterpret_cast<HKL>(uintptr_t(1));
		EXPECT_TRUE(Layouts().FindKeyboardLayout(C.Name, Found)) << C.Name;
		EXPECT_EQ(KeyboardLayoutHandleValue(Found), C.Handle) << C.Name;
	}
	HKL Unused = nullptr;
	EXPECT_FALSE(Layouts().FindKeyboardLayout("klingon", Unused));
	EXPECT_FALSE(Layouts().FindKeyboardLayout("", Unused));
	// The table above holds ten distinct non-null handles; "none" is not a layout and is not
	// counted.
	EXPECT_EQ(Layouts().GetKeyboardLayoutList().size(), 10u);
}

TEST_F(KeyboardLayoutTest, CurrentLayoutFollowsTheSetting)
{
	FString Id;
	ASSERT_TRUE(Layouts().GetKeyboardLayoutName(Id));
	EXPECT_EQ(Id, "00000409");

	ASSERT_TRUE(Layouts().SetKeyboardLayoutSetting("es-ES"));
	// The handle holds both words, whereas the layout name below is the high word alone, padded to
	// eight digits: 0000040A.
	EXPECT_EQ(KeyboardLayoutHandleValue(Layouts().GetKeyboardLayout()), 0x040A0C0Au);
	ASSERT_TRUE(Layouts().GetKeyboardLayoutName(Id));
	EXPECT_EQ(Id, "0000040A");

	EXPECT_FALSE(Layouts().SetKeyboardLayoutSetting("klingon"));
	// A refused name must leave the Spanish layout in place.
	EXPECT_EQ(KeyboardLayoutHandleValue(Layouts().GetKeyboardLayout()), 0x040A0C0Au);

	ASSERT_TRUE(Layouts().SetKeyboardLayoutSetting("none"));
	// "none" is accepted as a setting, after which there is neither a handle nor a layout id.
	EXPECT_EQ(Layouts().GetKeyboardLayout(), nullptr);
	EXPECT_FALSE(Layouts().GetKeyboardLayoutName(Id));
}

// A scan code names a physical position, so one code gives different virtual keys: 0x10 is 'Q' on
// US and 'A' on French.
TEST_F(KeyboardLayoutTest, ScanCodesMapToEachLayoutsVirtualKeys)
{
	struct FCase
	{
		const char* Layout;
		uint32 Scan;
		uint32 VirtualKey;
	} Cases[] = {
		{"us", 0x10, 'Q'}, {"us", 0x1E, 'A'}, {"us", 0x02, '1'}, {"us", 0x27, VK_OEM_1}, {"us", 0x56, VK_OEM_102},
		{"fr", 0x10, 'A'}, {"fr", 0x1E, 'Q'}, {"fr", 0x11, 'Z'}, {"fr", 0x2C, 'W'}, {"fr", 0x27, 'M'},
		{"fr", 0x32, VK_OEM_COMMA}, {"fr", 0x02, '1'}, {"fr", 0x1A, VK_OEM_6},
		{"de", 0x15, 'Z'}, {"de", 0x2C, 'Y'}, {"de", 0x1A, VK_OEM_1}, {"de", 0x29, VK_OEM_5},
		{"gb", 0x2B, VK_OEM_7}, {"se", 0x1A, VK_OEM_6}, {"es", 0x27, VK_OEM_3}, {"it", 0x28, VK_OEM_7},
		{"de", 0x39, VK_SPACE}, {"de", 0x01, VK_ESCAPE}, {"fr", 0x3B, VK_F1},
	};
	for (const FCase& C : Cases)
	{
		const HKL L = Layout(C.Layout);
		EXPECT_EQ(Layouts().MapVirtualKeyEx(C.Scan, MAPVK_VSC_TO_VK_EX, L), C.VirtualKey) << C.Layout << " " << C.Scan;
		// The reverse mapping must return the same scan code, so a new row needs a key without the
		// 0xE0 prefix, which MAPVK_VK_TO_VSC drops.
		EXPECT_EQ(Layouts().MapVirtualKeyEx(C.VirtualKey, MAPVK_VK_TO_VSC, L), C.Scan) << C.Layout << " " << C.Scan;
	}
}

// Covers what the plain and _EX map types do differently: the side of a modifier and the 0xE0
// prefix.
TEST_F(KeyboardLayoutTest, LeftRightAndExtendedKeys)
{
	const HKL L = Layout("us");
	EXPECT_EQ(Layouts().MapVirtualKeyEx(0x2A, MAPVK_VSC_TO_VK, L), VK_SHIFT);
	EXPECT_EQ(Layouts().MapVirtualKeyEx(0x36, MAPVK_VSC_TO_VK_EX, L), VK_RSHIFT);
	EXPECT_EQ(Layouts().MapVirtualKeyEx(0xE01D, MAPVK_VSC_TO_VK_EX, L), VK_RCONTROL);
	EXPECT_EQ(Layouts().MapVirtualKeyEx(0xE01D, MAPVK_VSC_TO_VK, L), VK_CONTROL);
	EXPECT_EQ(Layouts().MapVirtualKeyEx(VK_RCONTROL, MAPVK_VK_TO_VSC_EX, L), 0xE01Du);
	EXPECT_EQ(Layouts().MapVirtualKeyEx(VK_RCONTROL, MAPVK_VK_TO_VSC, L), 0x1Du);
	// The up arrow and numpad 8 share the code 0x48; only the prefix tells them apart.
	EXPECT_EQ(Layouts().MapVirtualKeyEx(VK_UP, MAPVK_VK_TO_VSC_EX, L), 0xE048u);
	EXPECT_EQ(Layouts().MapVirtualKeyEx(VK_NUMPAD8, MAPVK_VK_TO_VSC_EX, L), 0x48u);
	// Unknown codes, map types and layouts map to nothing.
	EXPECT_EQ(Layouts().MapVirtualKeyEx(0x7F, MAPVK_VSC_TO_VK_EX, L), 0u);
	// 9 is none of the map types, so even a key that exists maps to 0.
	EXPECT_EQ(Layouts().MapVirtualKeyEx('A', 9, L), 0u);
	// A non-null handle that belongs to no layout gives 0 instead of falling back to the current
	// layout.
	EXPECT_EQ(Layouts().MapVirtualKeyEx('A', MAPVK_VK_TO_VSC, reinterpret_cast<HKL>(uintptr_t(0x12341234))), 0u);
	EXPECT_EQ(Layouts().MapVirtualKeyEx('A', MAPVK_VK_TO_VSC, nullptr), 0u);
}

// Letters come back in upper case though no shift is involved, and keys that type nothing, such as
// F1, give 0.
TEST_F(KeyboardLayoutTest, VirtualKeyToUnshiftedCharacter)
{
	struct FCase
	{
		const char* Layout;
		uint32 VirtualKey;
		// A dead key carries the flag on top of its character: for '^' (0x5E) that is 0x8000005E.
		uint32 Character;
	} Cases[] = {
		{"us", 'A', 'A'}, {"us", VK_OEM_1, ';'}, {"us", VK_OEM_102, '\\'}, {"us", VK_SPACE, ' '},
		{"fr", '1', '&'}, {"fr", '0', 0xE0}, {"fr", VK_OEM_COMMA, ','}, {"fr", VK_OEM_PERIOD, ';'},
		{"fr", VK_OEM_6, MAPVK_DEADKEY_FLAG | '^'}, {"de", VK_OEM_5, MAPVK_DEADKEY_FLAG | '^'},
		{"de", VK_OEM_6, MAPVK_DEADKEY_FLAG | 0xB4}, {"de", VK_OEM_3, 0xF6}, {"de", VK_OEM_4, 0xDF},
		{"se", VK_OEM_5, 0xA7}, {"dk", VK_OEM_3, 0xE6}, {"no", VK_OEM_3, 0xF8}, {"es", VK_OEM_3, 0xF1},
		{"it", VK_OEM_1, 0xE8}, {"gb", VK_OEM_7, '#'}, {"us", VK_F1, 0},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(Layouts().MapVirtualKeyEx(C.VirtualKey, MAPVK_VK_TO_CHAR, Layout(C.Layout)), C.Character)
			<< C.Layout << " " << C.VirtualKey;
	}
}

// Modifiers are passed in the key state, not read from a real keyboard, so each combination can be
// tried directly.
TEST_F(KeyboardLayoutTest, TypedCharactersFollowTheLayoutAndModifiers)
{
	// Finds what French has at the US Q position, then types that key: the position gives 'A',
	// which types "a".
	const uint32 FrenchAtUsQ = Layouts().MapVirtualKeyEx(0x10, MAPVK_VSC_TO_VK_EX, Layout("fr"));
	EXPECT_EQ(FrenchAtUsQ, uint32('A'));
	EXPECT_EQ(Type("fr", FrenchAtUsQ), u"a");
	EXPECT_EQ(Type("us", 'Q'), u"q");
	EXPECT_EQ(Type("fr", 'A', {VK_SHIFT}), u"A");
	EXPECT_EQ(Type("fr", '1'), u"&");
	// The left-side code alone must count as shift. French digits are shifted characters, so the
	// result is "1" instead of "&".
	EXPECT_EQ(Type("fr", '1', {VK_LSHIFT}), u"1");
	EXPECT_EQ(Type("de", 'Y'), u"y");
	// Control and Alt together act as AltGr, which selects the third character of the key.
	EXPECT_EQ(Type("de", 'Q', {VK_CONTROL, VK_MENU}), u"@");
	EXPECT_EQ(Type("de", VK_OEM_3), u"ö");
	// Control with a letter types a control character, 1 for A; control with a digit, below, types
	// nothing.
	EXPECT_EQ(Type("us", 'A', {VK_CONTROL}), u"\x01");
	EXPECT_EQ(Type("us", '1', {VK_CONTROL}), u"");
	EXPECT_EQ(Type("us", VK_RETURN), u"\r");
	EXPECT_EQ(Type("us", VK_F5), u"");

	std::array<uint8, 256> CapsLock{};
	// Only the low bit is set: caps lock is on but the key is not held.
	CapsLock[VK_CAPITAL] = 0x01;
	char16_t Buffer[4] = {};
	ASSERT_EQ(Layouts().ToUnicodeEx('A', 0x1E, CapsLock.data(), Buffer, 4, TOUNICODE_NOSTATECHANGE, Layout("us")), 1);
	EXPECT_EQ(Buffer[0], u'A');
	// A missing key state or buffer types nothing.
	EXPECT_EQ(Layouts().ToUnicodeEx('A', 0x1E, nullptr, Buffer, 4, 0, Layout("us")), 0);
	// The key state is valid here, so the 0 is due to the missing buffer alone.
	EXPECT_EQ(Layouts().ToUnicodeEx('A', 0x1E, CapsLock.data(), nullptr, 4, 0, Layout("us")), 0);
}

// Flags decide the outcome: with TOUNICODE_NOSTATECHANGE a dead key is only reported, with 0 it
// also waits for the next key.
TEST_F(KeyboardLayoutTest, DeadKeysReportAndCombine)
{
	int32 Count = 0;
	// Without changing the state: reported as dead, and the next key is plain.
	EXPECT_EQ(Type("fr", VK_OEM_6, {}, Count), u"^");
	EXPECT_EQ(Count, -1);
	// A plain "e" shows that the '^' before it was not kept.
	EXPECT_EQ(Type("fr", 'E', {}, Count), u"e");
	EXPECT_EQ(Type("de", VK_OEM_5, {}, Count), u"^");
	EXPECT_EQ(Count, -1);

	// Typing: the mark combines with the next letter, or both are typed.
	struct FCase
	{
		const char* Layout;
		uint32 DeadKey;
		std::u16string Mark;
		uint32 NextKey;
		std::u16string Typed;
	} Cases[] = {
		{"fr", VK_OEM_6, u"^", 'E', u"ê"}, {"de", VK_OEM_6, u"´", 'A', u"á"}, {"se", VK_OEM_1, u"¨", 'U', u"ü"},
		{"fr", VK_OEM_6, u"^", 'X', u"^x"}, {"fr", VK_OEM_6, u"^", VK_SPACE, u"^"}, {"de", VK_OEM_5, u"^", VK_OEM_5, u"^^"},
	};
	for (const FCase& C : Cases)
	{
		// Flags are 0, so the mark now waits inside the layouts. The next call must follow
		// directly and use it up, or it would spill into the next row.
		EXPECT_EQ(Type(C.Layout, C.DeadKey, {}, Count, 0), C.Mark) << C.Layout;
		EXPECT_EQ(Count, -1);
		// E combines into one character, X has no accented form and gives "^x", space gives the
		// mark alone, and a second dead key gives both marks.
		EXPECT_EQ(Type(C.Layout, C.NextKey, {}, Count, 0), C.Typed) << C.Layout;
		// Counts UTF-16 units: 2 for "^x", 1 for "ê".
		EXPECT_EQ(Count, int32(C.Typed.size()));
	}
	// A modifier in between keeps the mark waiting.
	Type("fr", VK_OEM_6, {}, Count, 0);
	// Shift types nothing and must not use up the mark; the shifted E after it still gives "Ê".
	EXPECT_EQ(Type("fr", VK_SHIFT, {}, Count, 0), u"");
	EXPECT_EQ(Type("fr", 'E', {VK_SHIFT}, Count, 0), u"Ê");
}
} // namespace
