/*
 * Checks the key table and the lookups built on it: flags, categories, display names, paired axes,
 * and the ways from a character or a virtual-key code to a key. Most checks run from tables of
 * cases, one row per key or code. The tests share state that lasts as long as the process: the key
 * table, the swap of the accept and back buttons, and the current keyboard layout. Tests that
 * change the swap or the layout put them back at the end, while the key added by the lookup test
 * stays in the table.
 */
#include "HAL/PlatformKeyboardLayout.h"
#include "InputCoreTypes.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
TEST(KeyTest, FlagsAndCategoriesOfEachKindOfKey)
{
	// The flags stand in the order of the checks below. A 2D axis also counts as analog:
	// Gamepad_Left2D and Mouse2D set both columns, while Gamepad_LeftTriggerAxis is analog alone.
	struct FCase
	{
		FKey Key;
		bool bGamepad, bMouse, bAnalog, bAxis2D, bTouch, bGesture, bModifier;
		const char* Category;
	} Cases[] = {
		{EKeys::Gamepad_FaceButton_Bottom, true, false, false, false, false, false, false, "Gamepad"},
		{EKeys::Gamepad_LeftTriggerAxis, true, false, true, false, false, false, false, "Gamepad"},
		{EKeys::Gamepad_Left2D, true, false, true, true, false, false, false, "Gamepad"},
		{EKeys::Gamepad_LeftStick_Up, true, false, false, false, false, false, false, "Gamepad"},
		{EKeys::LeftMouseButton, false, true, false, false, false, false, false, "Mouse"},
		{EKeys::Mouse2D, false, true, true, true, false, false, false, "Mouse"},
		{EKeys::MouseScrollUp, false, true, false, false, false, false, false, "Mouse"},
		{EKeys::Touch3, false, false, false, false, true, false, false, "Touch"},
		{EKeys::Gesture_Pinch, false, false, false, false, false, true, false, "Gesture"},
		{EKeys::RightCommand, false, false, false, false, false, false, true, "Keyboard"},
		{EKeys::SpaceBar, false, false, false, false, false, false, false, "Keyboard"},
	};
	for (const FCase& C : Cases)
	{
		// Names the key in a failure message, since the checks are the same for each row.
		SCOPED_TRACE(C.Key.ToString());
		EXPECT_TRUE(C.Key.IsValid());
		EXPECT_EQ(C.Key.IsGamepadKey(), C.bGamepad);
		EXPECT_EQ(C.Key.IsMouseButton(), C.bMouse);
		EXPECT_EQ(C.Key.IsAnalog(), C.bAnalog);
		// Digital has no column of its own because it is expected to be the exact opposite of
		// analog.
		EXPECT_EQ(C.Key.IsDigital(), !C.bAnalog);
		EXPECT_EQ(C.Key.IsAxis2D(), C.bAxis2D);
		EXPECT_EQ(C.Key.IsTouch(), C.bTouch);
		EXPECT_EQ(C.Key.IsGesture(), C.bGesture);
		EXPECT_EQ(C.Key.IsModifierKey(), C.bModifier);
		EXPECT_EQ(C.Key.GetMenuCategory(), FName(C.Category));
	}

	// Being virtual and being a gamepad key are separate flags: Virtual_Gamepad_Accept has both,
	// Virtual_Accept just the first.
	EXPECT_TRUE(EKeys::Virtual_Gamepad_Accept.IsVirtual());
	EXPECT_TRUE(EKeys::Virtual_Gamepad_Accept.IsGamepadKey());
	EXPECT_TRUE(EKeys::Virtual_Accept.IsVirtual());
	EXPECT_FALSE(EKeys::Virtual_Accept.IsGamepadKey());
	EXPECT_FALSE(EKeys::Enter.IsVirtual());
}

TEST(KeyTest, LongAndShortDisplayNames)
{
	// Rows with the same text twice, such as Left Shift, are keys whose short name equals the long
	// one. The bytes C3 A0 are the UTF-8 form of U+00E0, an a with a grave accent.
	struct FCase
	{
		FKey Key;
		const char* Long;
		const char* Short;
	} Cases[] = {
		{EKeys::SpaceBar, "Space Bar", "Space"},
		{EKeys::LeftShift, "Left Shift", "Left Shift"},
		{EKeys::Gamepad_FaceButton_Bottom, "Gamepad Face Button Bottom", "Face Bottom"},
		{EKeys::LeftMouseButton, "Left Mouse Button", "LMB"},
		{EKeys::Semicolon, "Semicolon", ";"},
		{EKeys::A_AccentGrave, "A Accent Grave", "\xC3\xA0"},
		{EKeys::NumPadFive, "Num 5", "Num 5"},
		{EKeys::Q, "Q", "Q"},
		{EKeys::Zero, "0", "0"},
	};
	for (const FCase& C : Cases)
	{
		// Without an argument the long name is returned; passing false asks for the short one.
		EXPECT_EQ(C.Key.GetDisplayName().ToString(), C.Long) << C.Key.ToString();
		EXPECT_EQ(C.Key.GetDisplayName(false).ToString(), C.Short) << C.Key.ToString();
	}
	// A key the table does not know shows its name and is not valid.
	EXPECT_FALSE(FKey("NotAKey").IsValid());
	EXPECT_EQ(FKey("NotAKey").GetDisplayName().ToString(), "NotAKey");
	EXPECT_FALSE(EKeys::Invalid.IsValid());
	EXPECT_FALSE(EKeys::Invalid.IsGamepadKey());
}

TEST(KeyTest, LookUpIterationAndPairedAxes)
{
	// Key names ignore letter case.
	EXPECT_EQ(FKey("spacebar"), EKeys::SpaceBar);
	// The differently cased name must find an entry, and an unknown name must give null rather
	// than a placeholder entry.
	ASSERT_NE(EKeys::GetKeyDetails(FKey("GAMEPAD_LEFTX")), nullptr);
	EXPECT_EQ(EKeys::GetKeyDetails(EKeys::Gamepad_LeftX)->GetKey(), EKeys::Gamepad_LeftX);
	EXPECT_EQ(EKeys::GetKeyDetails(FKey("NotAKey")), nullptr);

	EXPECT_EQ(EKeys::Gamepad_LeftY.GetPairedAxis(), EPairedAxis::Y);
	EXPECT_EQ(EKeys::Gamepad_LeftY.GetPairedAxisKey(), EKeys::Gamepad_Left2D);
	EXPECT_EQ(EKeys::MouseX.GetPairedAxis(), EPairedAxis::X);
	EXPECT_EQ(EKeys::MouseX.GetPairedAxisKey(), EKeys::Mouse2D);
	// LeftTrigger is the button, not an axis, so it has no partner and its paired key is the
	// invalid key.
	EXPECT_EQ(EKeys::Gamepad_LeftTrigger.GetPairedAxis(), EPairedAxis::Unpaired);
	EXPECT_FALSE(EKeys::Gamepad_LeftTrigger.GetPairedAxisKey().IsValid());

	TArray<FKey> All;
	EKeys::GetAllKeys(All);
	// A set drops duplicates, so equal sizes prove that no key is listed twice.
	std::set<FKey> Unique(All.begin(), All.end());
	EXPECT_EQ(Unique.size(), All.size());
	// A sample from several groups of keys, to show that the list covers more than the plain
	// keyboard.
	for (const FKey& Key : {EKeys::AnyKey, EKeys::Touch10, EKeys::Gesture_Rotate, EKeys::Virtual_Back, EKeys::F12,
			 EKeys::Gamepad_RightStick_Left, EKeys::ThumbMouseButton2, EKeys::Section, EKeys::Z})
	{
		EXPECT_EQ(Unique.count(Key), 1u) << Key.ToString();
	}
	EXPECT_EQ(Unique.count(EKeys::Invalid), 0u);

	// A key added twice keeps its first details.
	EKeys::AddKey(FKeyDetails(FKey("TestOnlyKey"), FText::FromString("First"), FKeyDetails::GamepadKey));
	// The second call differs in both name and flags, so the two checks below would notice either
	// being overwritten.
	EKeys::AddKey(FKeyDetails(FKey("TestOnlyKey"), FText::FromString("Second")));
	EXPECT_EQ(FKey("TestOnlyKey").GetDisplayName().ToString(), "First");
	EXPECT_TRUE(FKey("TestOnlyKey").IsGamepadKey());
}

TEST(KeyTest, KeysFromCharacters)
{
	// The codes are Unicode values: 167 is the section sign, and 224, 231, 232 and 233 are
	// accented letters. Lower-case 'a', '#' and 0xF6 have no key and must give Invalid, though 'A'
	// has one.
	struct FCase
	{
		uint32 Code;
		FKey Key;
	} Cases[] = {
		{'A', EKeys::A}, {'Z', EKeys::Z}, {'0', EKeys::Zero}, {'7', EKeys::Seven}, {' ', EKeys::SpaceBar},
		{';', EKeys::Semicolon}, {'=', EKeys::Equals}, {',', EKeys::Comma}, {'-', EKeys::Hyphen}, {'.', EKeys::Period},
		{'/', EKeys::Slash}, {'`', EKeys::Tilde}, {'[', EKeys::LeftBracket}, {'\\', EKeys::Backslash},
		{']', EKeys::RightBracket}, {'\'', EKeys::Apostrophe}, {'"', EKeys::Quote}, {'_', EKeys::Underscore},
		{'&', EKeys::Ampersand}, {'*', EKeys::Asterix}, {'^', EKeys::Caret}, {':', EKeys::Colon}, {'$', EKeys::Dollar},
		{'!', EKeys::Exclamation}, {'(', EKeys::LeftParantheses}, {')', EKeys::RightParantheses},
		{167, EKeys::Section}, {224, EKeys::A_AccentGrave}, {231, EKeys::C_Cedille}, {232, EKeys::E_AccentGrave},
		{233, EKeys::E_AccentAigu}, {'a', EKeys::Invalid}, {'#', EKeys::Invalid}, {0xF6, EKeys::Invalid},
	};
	for (const FCase& C : Cases)
	{
		// Code is an integer, so a failure prints its number and not the character.
		EXPECT_EQ(EKeys::GetKeyFromCharCode(C.Code), C.Key) << C.Code;
	}
}

TEST(KeyTest, GamepadAcceptAndBackFollowThePlatform)
{
	EXPECT_EQ(EKeys::GetGamepadAcceptKey(), EKeys::Gamepad_FaceButton_Bottom);
	EXPECT_EQ(EKeys::GetGamepadBackKey(), EKeys::Gamepad_FaceButton_Right);
	EKeys::SetGamepadAcceptAndBackSwapped(true);
	EXPECT_EQ(EKeys::GetGamepadAcceptKey(), EKeys::Gamepad_FaceButton_Right);
	EXPECT_EQ(EKeys::GetGamepadBackKey(), EKeys::Gamepad_FaceButton_Bottom);
	// The swap is global, so leaving it on would change the accept and back keys for later tests.
	EKeys::SetGamepadAcceptAndBackSwapped(false);
}

TEST(KeyTest, KeyManagerMapsCodesOnTheCurrentLayout)
{
	IPlatformKeyboardLayout& Layouts = IPlatformKeyboardLayout::Get();
	// The US layout is chosen explicitly, because the expectations for the OEM keys hold for that
	// layout and the starting one depends on the machine's setting.
	ASSERT_TRUE(Layouts.SetKeyboardLayoutSetting("us"));
	FInputKeyManager& Manager = FInputKeyManager::Get();
	EXPECT_EQ(Manager.GetKeyFromCodes(VK_LSHIFT, 0), EKeys::LeftShift);
	EXPECT_EQ(Manager.GetKeyFromCodes(VK_SPACE, ' '), EKeys::SpaceBar);
	EXPECT_EQ(Manager.GetKeyFromCodes(VK_RETURN, '\r'), EKeys::Enter);
	EXPECT_EQ(Manager.GetKeyFromCodes('Q', 'Q'), EKeys::Q);
	// With character 0 the virtual key alone must lead to the key, through the character it types
	// on the current layout.
	EXPECT_EQ(Manager.GetKeyFromCodes(VK_OEM_1, 0), EKeys::Semicolon);
	// With virtual key 0 the character decides. In the next line neither helps: 0xFF is no known
	// key, and 'a' has no key.
	EXPECT_EQ(Manager.GetKeyFromCodes(0, '7'), EKeys::Seven);
	EXPECT_EQ(Manager.GetKeyFromCodes(0xFF, 'a'), EKeys::Invalid);

	// On a German layout the OEM keys type other characters; one the engine
	// has no key for becomes a key named by it.
	ASSERT_TRUE(Layouts.SetKeyboardLayoutSetting("de"));
	// VK_OEM_3 sits on the o-umlaut key of the German layout. The bytes C3 B6 are the UTF-8 form
	// of that letter, U+00F6, the same character that GetKeyFromCharCode has no key for.
	const FKey OUmlaut = Manager.GetKeyFromCodes(VK_OEM_3, 0);
	EXPECT_EQ(OUmlaut.ToString(), "\xC3\xB6");
	EXPECT_TRUE(OUmlaut.IsValid());
	EXPECT_FALSE(OUmlaut.IsGamepadKey());
	EXPECT_EQ(OUmlaut.GetDisplayName(false).ToString(), "\xC3\xB6");
	EXPECT_EQ(Manager.GetKeyFromCodes(VK_OEM_5, 0), EKeys::Caret); // the dead circumflex
	EXPECT_EQ(Manager.GetKeyFromCodes(VK_OEM_MINUS, 0), EKeys::Hyphen);
	EXPECT_EQ(Manager.GetKeyFromCodes(VK_OEM_2, 0).ToString(), "#");
	// Going back to US shows that the manager follows a second change as well, with VK_OEM_3 now
	// giving Tilde, and leaves the layout as later tests expect it.
	ASSERT_TRUE(Layouts.SetKeyboardLayoutSetting("us"));
	EXPECT_EQ(Manager.GetKeyFromCodes(VK_OEM_3, 0), EKeys::Tilde);
}
} // namespace
