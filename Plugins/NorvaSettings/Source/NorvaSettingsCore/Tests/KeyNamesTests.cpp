/*
 * Checks the names given to keys in three forms: the label shown on screen, the wording spoken
 * aloud and the short name of a modifier. Most tests walk a table of cases and compare the text
 * that comes back, for gamepad families and for keyboard layouts. The layout and the display name
 * provider are state shared by the whole process, so the fixture sets the layout before a test and
 * resets both afterwards. A layout setting takes effect only once a frame has begun, which is why
 * the layout helper also runs one.
 */
#include "NorvaSettingsCoreKeyNames.h"

#include "HAL/PlatformKeyboardLayout.h"
#include "Internationalization/Text.h"
#include "Misc/CoreFrame.h"

#include <gtest/gtest.h>

namespace
{
using EFamily = ENorvaSettingsCoreGamepadFamily;
// Stands for a family value the naming code has no names for. The table below expects it to be
// named like Generic: "A" on screen, "bottom button" spoken.
const EFamily OutOfRange = EFamily(7);

class KeyNamesTest : public ::testing::Test
{
protected:
	// A fatal failure in here makes gtest skip the test body, so no test runs on an unknown
	// layout.
	void SetUp() override { UseLayout("us"); }
	void TearDown() override
	{
		// A provider left behind would rename keys in later tests, and it may hold references to
		// locals of the test that has just ended.
		NorvaSettingsCore::SetKeyDisplayNameProvider({});
		UseLayout("us");
	}

	static void UseLayout(const char* Name)
	{
		// ASSERT_TRUE leaves just this helper. When a test body calls it, the failure is recorded
		// but the test goes on with the old layout.
		ASSERT_TRUE(IPlatformKeyboardLayout::Get().SetKeyboardLayoutSetting(Name)) << Name;
		// The layout is read once per frame.
		FCoreFrame::BeginFrame(0.016);
		FCoreFrame::EndFrame();
	}

	// Goes through the provider if one is set, so this is the label a player would see. Keyboard
	// cases leave the family at Generic.
	static FString Display(const FKey& Key, EFamily Family = EFamily::Generic)
	{
		return NorvaSettingsCore::GetKeyDisplayName(Key, Family).ToString();
	}
	// Spoken names bypass the provider, as TheProviderNamesKeysOnScreenOnly checks.
	static FString Spoken(const FKey& Key, EFamily Family = EFamily::Generic)
	{
		return NorvaSettingsCore::GetSpokenKeyName(Key, Family).ToString();
	}
	static FString TextId(const FText& Text)
	{
		// Joins both parts so that one comparison covers them. A part the text does not have
		// becomes "-", so a text without localisation data gives "-/-" and cannot match an
		// expected id.
		return FTextInspector::GetNamespace(Text).Get("-") + "/" + FTextInspector::GetKey(Text).Get("-");
	}
};

// The same physical button has different names by family: the bottom face button is "A" on Xbox,
// "Cross" on PlayStation and "B" on Nintendo. Generic still shows "A" but speaks the position,
// "bottom button". Stick axes keep the axis on screen, as in "Left Stick Y", and drop it when
// spoken.
TEST_F(KeyNamesTest, GamepadKeysAreNamedAfterTheFamily)
{
	struct FCase
	{
		FKey Key;
		EFamily Family;
		const char* Display;
		const char* Spoken;
	} Cases[] = {
		{EKeys::Gamepad_FaceButton_Bottom, EFamily::Xbox, "A", "A button"},
		{EKeys::Gamepad_FaceButton_Bottom, EFamily::PlayStation, "Cross", "Cross button"},
		{EKeys::Gamepad_FaceButton_Bottom, EFamily::Nintendo, "B", "B button"},
		{EKeys::Gamepad_FaceButton_Bottom, EFamily::Generic, "A", "bottom button"},
		{EKeys::Gamepad_FaceButton_Bottom, OutOfRange, "A", "bottom button"},
		{EKeys::Gamepad_FaceButton_Right, EFamily::Nintendo, "A", "A button"},
		{EKeys::Gamepad_FaceButton_Top, EFamily::Generic, "Y", "top button"},
		{EKeys::Gamepad_LeftShoulder, EFamily::Xbox, "LB", "left bumper"},
		{EKeys::Gamepad_LeftShoulder, EFamily::Generic, "LB", "left shoulder"},
		{EKeys::Gamepad_RightShoulder, EFamily::Nintendo, "R", "R button"},
		{EKeys::Gamepad_LeftThumbstick, EFamily::Xbox, "LS", "left stick button"},
		{EKeys::Gamepad_LeftThumbstick, EFamily::PlayStation, "L3", "L3"},
		{EKeys::Gamepad_LeftThumbstick, EFamily::Nintendo, "LS", "left stick button"},
		{EKeys::Gamepad_LeftThumbstick, EFamily::Generic, "LS", "left stick button"},
		{EKeys::Gamepad_RightThumbstick, EFamily::PlayStation, "R3", "R3"},
		{EKeys::Gamepad_LeftTrigger, EFamily::Nintendo, "ZL", "ZL"},
		{EKeys::Gamepad_LeftTriggerAxis, EFamily::Xbox, "LT", "left trigger"},
		{EKeys::Gamepad_LeftTriggerAxis, EFamily::PlayStation, "L2", "L2"},
		{EKeys::Gamepad_RightTriggerAxis, EFamily::Nintendo, "ZR", "ZR"},
		{EKeys::Gamepad_Special_Left, EFamily::Xbox, "View", "View button"},
		{EKeys::Gamepad_Special_Left, EFamily::Generic, "Back", "select button"},
		{EKeys::Gamepad_Special_Right, EFamily::PlayStation, "Options", "Options button"},
		{EKeys::Gamepad_Special_Right, EFamily::Nintendo, "Plus", "plus button"},
		{EKeys::Gamepad_DPad_Up, EFamily::PlayStation, "D-pad Up", "D-pad up"},
		{EKeys::Gamepad_RightStick_Left, EFamily::Xbox, "Right Stick Left", "right stick left"},
		{EKeys::Gamepad_Left2D, EFamily::Xbox, "Left Stick", "left stick"},
		{EKeys::Gamepad_LeftY, EFamily::Generic, "Left Stick Y", "left stick"},
		{EKeys::Gamepad_RightX, EFamily::Nintendo, "Right Stick X", "right stick"},
		// The virtual keys are named as the face buttons they stand for.
		{EKeys::Virtual_Gamepad_Accept, EFamily::Xbox, "A", "A button"},
		{EKeys::Virtual_Gamepad_Back, EFamily::PlayStation, "Circle", "Circle button"},
		{EKeys::Virtual_Gamepad_Back, EFamily::Nintendo, "A", "A button"},
	};
	for (const FCase& C : Cases)
	{
		// The family is printed as a number because a scoped enum has no stream output of its own;
		// OutOfRange appears as 7.
		EXPECT_EQ(Display(C.Key, C.Family), C.Display) << C.Key.ToString() << " family " << int(C.Family);
		EXPECT_EQ(Spoken(C.Key, C.Family), C.Spoken) << C.Key.ToString() << " family " << int(C.Family);
	}
}

TEST_F(KeyNamesTest, VirtualGamepadKeysFollowThePlatformsFaceButtons)
{
	// A platform that accepts with the right face button shows that button for accept.
	EKeys::SetGamepadAcceptAndBackSwapped(true);
	// Both names are read while the swap is on and compared after it is off again. The swap is
	// global and TearDown does not undo it, so nothing that could leave the test early belongs
	// between the two calls.
	const FString SwappedAccept = Display(EKeys::Virtual_Gamepad_Accept, EFamily::Xbox);
	const FString SwappedBack = Display(EKeys::Virtual_Gamepad_Back, EFamily::Xbox);
	EKeys::SetGamepadAcceptAndBackSwapped(false);
	EXPECT_EQ(SwappedAccept, "B");
	EXPECT_EQ(SwappedBack, "A");
}

// Translations are found by namespace and key, so changing one of these ids would detach the
// existing translations even if the English text stayed the same. Screen and spoken names live in
// separate namespaces, which lets them be translated differently.
TEST_F(KeyNamesTest, NamesAreLocalisableTextsOfTheirNamespaces)
{
	using namespace NorvaSettingsCore;
	EXPECT_EQ(TextId(GetDefaultKeyDisplayName(EKeys::Gamepad_FaceButton_Bottom, EFamily::PlayStation)),
		"NorvaSettingsCoreKeyNames/PSCross");
	EXPECT_EQ(TextId(GetSpokenKeyName(EKeys::Gamepad_FaceButton_Bottom, EFamily::Generic)),
		"NorvaSettingsCoreSpokenKeyNames/GenericBottom");
	EXPECT_EQ(TextId(GetSpokenKeyName(EKeys::Gamepad_LeftThumbstick, EFamily::Xbox)),
		"NorvaSettingsCoreSpokenKeyNames/LeftStickButton");
	EXPECT_EQ(TextId(GetDefaultKeyDisplayName(EKeys::Gamepad_LeftX, EFamily::Xbox)), "NorvaSettingsCoreKeyNames/LeftStickX");
	// The spoken text drops the axis, so its key is LeftStick where the screen name above uses
	// LeftStickX.
	EXPECT_EQ(TextId(GetSpokenKeyName(EKeys::Gamepad_LeftX, EFamily::Xbox)), "NorvaSettingsCoreSpokenKeyNames/LeftStick");
	EXPECT_EQ(TextId(GetDefaultKeyDisplayName(EKeys::Gamepad_DPad_Left, EFamily::Xbox)), "NorvaSettingsCoreKeyNames/DPadLeft");
	EXPECT_EQ(TextId(GetSpokenKeyName(EKeys::ThumbMouseButton2, EFamily::Xbox)), "NorvaSettingsCoreSpokenKeyNames/MouseFive");
	// The key carries no side: right Alt is simply Alt.
	EXPECT_EQ(TextId(GetModifierKeyName(EKeys::RightAlt)), "NorvaSettingsCoreKeyNames/ModifierAlt");
}

// Labels depend on what the layout types. On French the key named Ampersand sits where US has 1,
// so it is shown and spoken as "1", while Q stays "Q" although it has moved.
TEST_F(KeyNamesTest, KeyboardAndMouseKeysFollowTheLayout)
{
	struct FCase
	{
		const char* Layout;
		FKey Key;
		const char* Display;
		const char* Spoken;
	} Cases[] = {
		{"us", EKeys::Up, "Up Arrow", "Up arrow"},
		{"us", EKeys::LeftMouseButton, "Left Click", "left click"},
		{"us", EKeys::ThumbMouseButton, "Mouse 4", "mouse button 4"},
		{"us", EKeys::MouseScrollDown, "Wheel Down", "mouse wheel down"},
		{"us", EKeys::Q, "Q", "Q"},
		{"us", EKeys::Seven, "7", "7"},
		// A punctuation mark is shown as the mark and spoken by its name.
		{"us", EKeys::Semicolon, ";", "Semicolon"},
		{"us", EKeys::Escape, "Esc", "Escape"},
		{"us", EKeys::F1, "F1", "F1"},
		{"us", EKeys::Virtual_Accept, "Enter", "Enter"},
		{"us", EKeys::Virtual_Back, "Esc", "Escape"},
		{"fr", EKeys::Ampersand, "1", "1"},
		{"fr", EKeys::Q, "Q", "Q"},
		{"fr", EKeys::Comma, ",", "Comma"},
		{"de", EKeys::Z, "Z", "Z"},
		// Not typed on German: the engine's names.
		{"de", EKeys::Semicolon, ";", "Semicolon"},
	};
	for (const FCase& C : Cases)
	{
		// Switched for every case, so cases do not depend on their order in the table.
		UseLayout(C.Layout);
		EXPECT_EQ(Display(C.Key), C.Display) << C.Key.ToString() << " on " << C.Layout;
		EXPECT_EQ(Spoken(C.Key), C.Spoken) << C.Key.ToString() << " on " << C.Layout;
	}

	// The engine names the layout's own keys by the character they type: ö is shown and spoken as Ö.
	FInputKeyManager::Get();
	UseLayout("de");
	// The key's name is the character itself, here the UTF-8 bytes of ö.
	const FKey OUmlaut("\xC3\xB6");
	// An unregistered key is invalid and has no name, so the comparisons below would fail for a
	// misleading reason.
	ASSERT_TRUE(OUmlaut.IsValid());
	// These bytes are the capital Ö: the label is in upper case although the key is named by the
	// small letter.
	EXPECT_EQ(Display(OUmlaut), "\xC3\x96");
	EXPECT_EQ(Spoken(OUmlaut), "\xC3\x96");
}

TEST_F(KeyNamesTest, ModifierNames)
{
	// Left and right share one name. Keys that do not count as modifiers, CapsLock among them, and
	// the invalid key have none.
	const TPair<FKey, const char*> Cases[] = {{EKeys::LeftControl, "Ctrl"}, {EKeys::RightControl, "Ctrl"},
		{EKeys::LeftShift, "Shift"}, {EKeys::RightShift, "Shift"}, {EKeys::LeftAlt, "Alt"}, {EKeys::RightAlt, "Alt"},
		{EKeys::LeftCommand, "Cmd"}, {EKeys::RightCommand, "Cmd"}, {EKeys::A, ""}, {EKeys::CapsLock, ""}, {FKey(), ""}};
	for (const auto& [Key, Name] : Cases)
	{
		EXPECT_EQ(NorvaSettingsCore::GetModifierKeyName(Key).ToString(), Name) << Key.ToString();
	}
}

TEST_F(KeyNamesTest, TheProviderNamesKeysOnScreenOnly)
{
	int32 Calls = 0;
	// Counts its calls, so the test can tell a name the provider declined from one it was not
	// asked about.
	NorvaSettingsCore::SetKeyDisplayNameProvider([&Calls](const FKey& Key, EFamily Family) {
		++Calls;
		return Key == EKeys::Gamepad_FaceButton_Bottom && Family == EFamily::Xbox ? FText::FromString("Jump") : FText();
	});

	EXPECT_EQ(Display(EKeys::Gamepad_FaceButton_Bottom, EFamily::Xbox), "Jump");
	// Empty text from the provider leaves the built-in name.
	EXPECT_EQ(Display(EKeys::Gamepad_FaceButton_Bottom, EFamily::PlayStation), "Cross");
	// One call for each Display above, including the one the provider answered with empty text.
	EXPECT_EQ(Calls, 2);
	// The default name and the spoken name ignore the provider: the key is still "A" and "A
	// button" while the screen says "Jump", and the count stays at 2.
	EXPECT_EQ(NorvaSettingsCore::GetDefaultKeyDisplayName(EKeys::Gamepad_FaceButton_Bottom, EFamily::Xbox).ToString(), "A");
	EXPECT_EQ(Spoken(EKeys::Gamepad_FaceButton_Bottom, EFamily::Xbox), "A button");
	EXPECT_EQ(Calls, 2);

	// An invalid key has no name anywhere, and the provider is not asked.
	for (const FKey& Invalid : {FKey(), FKey("NoSuchKey")})
	{
		EXPECT_TRUE(NorvaSettingsCore::GetKeyDisplayName(Invalid, EFamily::Xbox).IsEmpty());
		EXPECT_TRUE(NorvaSettingsCore::GetDefaultKeyDisplayName(Invalid, EFamily::Xbox).IsEmpty());
		EXPECT_TRUE(NorvaSettingsCore::GetSpokenKeyName(Invalid, EFamily::Xbox).IsEmpty());
		EXPECT_TRUE(NorvaSettingsCore::GetKeyDisplayNameForPlayer(Invalid, nullptr).IsEmpty());
	}
	EXPECT_EQ(Calls, 2);

	// A provider may replace itself while it runs.
	NorvaSettingsCore::SetKeyDisplayNameProvider([](const FKey&, EFamily) {
		// Clears the stored provider while that same provider is running, so the calling code must
		// not depend on the stored one once the call returns.
		NorvaSettingsCore::SetKeyDisplayNameProvider({});
		return FText::FromString("Once");
	});
	// The first lookup still gets the text of the provider that removed itself; the second falls
	// back to the built-in name.
	EXPECT_EQ(Display(EKeys::Gamepad_FaceButton_Top, EFamily::Xbox), "Once");
	EXPECT_EQ(Display(EKeys::Gamepad_FaceButton_Top, EFamily::Xbox), "Y");

	// Without a player the family is Generic.
	EXPECT_EQ(NorvaSettingsCore::GetKeyDisplayNameForPlayer(EKeys::Gamepad_Special_Left, nullptr).ToString(), "Back");
}
} // namespace
