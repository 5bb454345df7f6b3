/*
 * Checks how keys are matched to the active Windows keyboard layout and how listeners learn that
 * it changed. Lookup tests compare fixed tables, real layouts and a fake source that feeds
 * hand-made key data into the table builder. Notification tests start Slate, switch layouts and
 * count tickers, announcements and message handlers. Layout changes are picked up at a frame
 * boundary, so tests either switch and advance a frame together, or do the two apart to look at
 * the state in between. Layout, Slate, command line and listeners are global, and TearDown puts
 * them back.
 */
#include "NorvaSettingsCoreKeyboardLayout.h"
#include "NorvaSettingsCoreKeyboardLayoutMonitor.h"

#include "Containers/Ticker.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformKeyboardLayout.h"
#include "Misc/CommandLine.h"
#include "Misc/CoreFrame.h"
#include "Windows/WindowsApplication.h"

#include <gtest/gtest.h>

namespace
{
// Taken from the monitor, so counting pending tickers keeps working if the name changes.
const TCHAR* const TickerName = FNorvaSettingsCoreKeyboardLayoutMonitor::LayoutChangedTickerName;

class KeyboardLayoutTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(IPlatformKeyboardLayout::Get().SetKeyboardLayoutSetting("us"));
		NextFrame();
	}

	// The order matters. Listeners refer to counters that were locals of the finished test, so
	// they must go before the layout changes and a frame runs. They also go before Slate shuts
	// down, while there is still an application to take the message hook from.
	void TearDown() override
	{
		for (const FDelegateHandle& Handle : Listeners)
		{
			// Some tests remove listeners themselves and leave the handles in the array, so
			// removing a handle twice has to be harmless.
			NorvaSettingsCore::RemoveKeyboardLayoutListener(Handle);
		}
		FSlateApplication::Shutdown();
		// Drops the -RenderOffScreen switch that one test sets; otherwise later tests would get no
		// message hook.
		FCommandLine::Set("");
		IPlatformKeyboardLayout::Get().SetKeyboardLayoutSetting("us");
		NextFrame();
	}

	/** One engine frame: the core ticker runs and the frame counter moves on. */
	static void NextFrame()
	{
		FCoreFrame::BeginFrame(0.016);
		FCoreFrame::EndFrame();
	}

	// For tests that do not care about the moment between switch and frame. Those that do call
	// SetKeyboardLayoutSetting themselves and run NextFrame later.
	static void UseLayout(const char* Name)
	{
		ASSERT_TRUE(IPlatformKeyboardLayout::Get().SetKeyboardLayoutSetting(Name)) << Name;
		NextFrame();
	}

	/** The layout id this system reads for a layout setting. */
	static FString LayoutIdOf(const char* Name)
	{
		HKL Layout = nullptr;
		// EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
		// functions that return void.
		EXPECT_TRUE(IPlatformKeyboardLayout::Get().FindKeyboardLayout(Name, Layout)) << Name;
		// Upper-case hexadecimal without leading zeros, the form GetKeyboardLayoutId returns:
		// "4090409" for US.
		return FString::Printf(TEXT("%llX"), static_cast<unsigned long long>(KeyboardLayoutHandleValue(Layout)));
	}

	// Count is captured by reference and must stay alive while layout changes can still be
	// announced. The handle is stored for TearDown as well as returned.
	FDelegateHandle Listen(int32& Count)
	{
		Listeners.Add(NorvaSettingsCore::AddKeyboardLayoutListener(FSimpleDelegate::CreateLambda([&Count] { ++Count; })));
		return Listeners.Last();
	}

	static TSharedPtr<FWindowsApplication> StartSlate()
	{
		FSlateApplication::Create();
		// Gives null if the platform application is not the Windows one.
		return std::dynamic_pointer_cast<FWindowsApplication>(FSlateApplication::GetPlatformApplication());
	}

	static FString CharacterText(const FKey& Key) { return NorvaSettingsCore::GetKeyCharacterText(Key).ToString(); }

	TArray<FDelegateHandle> Listeners;
};

/** A layout source that answers from a table and records what it was asked. */
class FFakeLayoutSource : public INorvaSettingsCoreKeyboardLayoutSource
{
public:
	FString GetCurrentLayoutId() override { return "1"; }
	bool GetKeyInfo(const FString& /*LayoutId*/, uint32 ScanCode, FNorvaSettingsCoreLayoutKeyInfo& OutInfo) override
	{
		// Recorded before the lookup, so requests for positions missing from the table are counted
		// too.
		Asked.Add(ScanCode);
		const FNorvaSettingsCoreLayoutKeyInfo* Found = Keys.Find(ScanCode);
		if (!Found)
		{
			return false;
		}
		OutInfo = *Found;
		return true;
	}

	// Keyed by scan code; a position that is not in here is answered with false.
	TMap<uint32, FNorvaSettingsCoreLayoutKeyInfo> Keys;
	TArray<uint32> Asked;
};

TEST_F(KeyboardLayoutTest, LookUpTables)
{
	using namespace NorvaSettingsCore;

	// Letters are found by their capital: 'A' has a key, 'a' does not. Among accented letters à,
	// ç, è and é have engine keys, while ö (0xF6) has none.
	const TPair<uint32, FKey> Characters[] = {{'A', EKeys::A}, {'Z', EKeys::Z}, {'a', FKey()}, {'0', EKeys::Zero},
		{'9', EKeys::Nine}, {' ', EKeys::SpaceBar}, {'`', EKeys::Tilde}, {'~', FKey()}, {'#', FKey()}, {167, EKeys::Section},
		{224, EKeys::A_AccentGrave}, {231, EKeys::C_Cedille}, {232, EKeys::E_AccentGrave}, {233, EKeys::E_AccentAigu},
		{0xF6, FKey()}};
	for (const auto& [Character, Key] : Characters)
	{
		EXPECT_EQ(GetKeyForCharacter(Character), Key) << Character;
	}

	// Positions are the scan codes on a US keyboard, such as 16 for Q. Zero means the key has no
	// fixed place in the typing block; Ampersand is one of these, because US types it with Shift
	// on another key.
	const TPair<FKey, int32> Positions[] = {{EKeys::One, 2}, {EKeys::Nine, 10}, {EKeys::Zero, 11}, {EKeys::Equals, 13},
		{EKeys::Q, 16}, {EKeys::RightBracket, 27}, {EKeys::A, 30}, {EKeys::Semicolon, 39}, {EKeys::Tilde, 41},
		{EKeys::Backslash, 43}, {EKeys::Z, 44}, {EKeys::M, 50}, {EKeys::Slash, 53}, {EKeys::SpaceBar, 0}, {EKeys::F1, 0},
		{EKeys::Ampersand, 0}};
	for (const auto& [Key, Position] : Positions)
	{
		EXPECT_EQ(GetPhysicalKeyIndex(Key), Position) << Key.ToString();
	}

	// Probes both sides of the range edges: 33 to 126 and 161 to 591 pass, with 601 as a lone
	// extra. The soft hyphen, 173, is refused inside the second range.
	const TPair<uint32, bool> Displayable[] = {{32, false}, {33, true}, {126, true}, {127, false}, {160, false},
		{161, true}, {173, false}, {591, true}, {592, false}, {600, false}, {601, true}, {602, false}};
	for (const auto& [Character, bDisplayable] : Displayable)
	{
		EXPECT_EQ(IsDisplayableCharacter(Character), bDisplayable) << Character;
	}

	// Covers places where a simple offset fails. In the pairs around 257 the small letter is odd
	// (257 to 256), around 314 it is even (314 to 313), and 255, 305 and 601 map to distant
	// characters. The division sign 247 and ß (0xDF) stay as they are.
	const TPair<uint32, uint32> Upper[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {';', ';'}, {224, 192}, {246, 214},
		{247, 247}, {248, 216}, {254, 222}, {255, 376}, {305, 73}, {601, 399}, {256, 256}, {257, 256}, {311, 310},
		{313, 313}, {314, 313}, {328, 327}, {331, 330}, {376, 376}, {378, 377}, {382, 381}, {383, 383}, {0xDF, 0xDF}};
	for (const auto& [Character, Expected] : Upper)
	{
		EXPECT_EQ(ToUpperCharacter(Character), Expected) << Character;
	}

	// True for keys whose place or meaning varies with the layout. Space, Enter, function keys,
	// number pad, mouse and gamepad are not among them, nor are invalid keys.
	const TPair<FKey, bool> LayoutKeys[] = {{EKeys::A, true}, {EKeys::One, true}, {EKeys::Semicolon, true},
		{EKeys::Quote, true}, {EKeys::Section, true}, {EKeys::E_AccentAigu, true}, {EKeys::SpaceBar, false},
		{EKeys::F1, false}, {EKeys::Enter, false}, {EKeys::NumPadOne, false}, {EKeys::Gamepad_FaceButton_Bottom, false},
		{EKeys::LeftMouseButton, false}, {EKeys::Touch1, false}, {FKey("NoSuchKey"), false}, {FKey(), false}};
	for (const auto& [Key, bLayoutKey] : LayoutKeys)
	{
		EXPECT_EQ(IsLayoutKey(Key), bLayoutKey) << Key.ToString();
	}
}

TEST_F(KeyboardLayoutTest, LayoutIdIsTheHandleInHexadecimalAndReadOncePerFrame)
{
	EXPECT_EQ(NorvaSettingsCore::GetKeyboardLayoutId(), "4090409");
	UseLayout("es");
	EXPECT_EQ(NorvaSettingsCore::GetKeyboardLayoutId(), "40A0C0A");

	// A switch becomes visible at the next frame, not within this one.
	ASSERT_TRUE(IPlatformKeyboardLayout::Get().SetKeyboardLayoutSetting("de"));
	// Still the Spanish id, although the German layout has already been set.
	EXPECT_EQ(NorvaSettingsCore::GetKeyboardLayoutId(), "40A0C0A");
	NextFrame();
	EXPECT_EQ(NorvaSettingsCore::GetKeyboardLayoutId(), "4070407");

	UseLayout("none");
	EXPECT_EQ(NorvaSettingsCore::GetKeyboardLayoutId(), "");
}

// Asks which key sits, on another layout, where the given key sits on US. Q is at position 16,
// which types a on French, so the answer is A; Semicolon at 39 becomes M.
TEST_F(KeyboardLayoutTest, FrenchAndGermanLayoutsMoveLettersAndPunctuation)
{
	using namespace NorvaSettingsCore;
	const FString NoLayout;
	const FString French = LayoutIdOf("fr");
	const FString German = LayoutIdOf("de");

	struct FCase
	{
		FKey Key;
		const FString* LayoutId;
		bool bFound;
		// When nothing is found, this is the input key itself.
		FKey Expected;
	} Cases[] = {
		{EKeys::Q, &French, true, EKeys::A},
		{EKeys::A, &French, true, EKeys::Q},
		{EKeys::Semicolon, &French, true, EKeys::M},
		{EKeys::M, &French, true, EKeys::Comma},
		{EKeys::One, &French, true, EKeys::Ampersand},
		{EKeys::Y, &German, true, EKeys::Z},
		{EKeys::Slash, &German, true, EKeys::Hyphen},
		// ö sits right of L: a character without an engine key.
		{EKeys::Semicolon, &German, false, EKeys::Semicolon},
		{EKeys::F1, &German, false, EKeys::F1},
		{EKeys::Q, &NoLayout, false, EKeys::Q},
	};
	for (const FCase& C : Cases)
	{
		// Starts as a key that no case expects, so an output left unwritten shows up as a failure.
		FKey Out = EKeys::Escape;
		EXPECT_EQ(GetKeyForLayout(C.Key, *C.LayoutId, Out), C.bFound) << C.Key.ToString() << " on " << *C.LayoutId;
		EXPECT_EQ(Out, C.Expected) << C.Key.ToString() << " on " << *C.LayoutId;
	}

	// Ids compare ignoring case; each table is built once.
	EXPECT_EQ(&GetKeyboardLayoutTable("40c040c"), &GetKeyboardLayoutTable("40C040C"));

	const FNorvaSettingsCoreKeyboardLayout& GermanTable = GetKeyboardLayoutTable(German);
	// Entries are indexed by scan code; 39 is the US semicolon. StateCharacterKey marks a key
	// named by its character because the engine has no constant for it.
	EXPECT_EQ(GermanTable.Entries[39].State, FNorvaSettingsCoreKeyboardLayoutEntry::StateCharacterKey);
	EXPECT_EQ(GermanTable.Entries[39].Key, FKey("\xC3\xB6")); // ö
	EXPECT_EQ(GermanTable.Entries[39].TypedCharacter, u'\u00F6');
	// The dead circumflex left of 1 is an OEM key: named by its mark.
	EXPECT_EQ(GermanTable.Entries[41].State, FNorvaSettingsCoreKeyboardLayoutEntry::StateCharacterKey);
	EXPECT_EQ(GermanTable.Entries[41].Key, FKey("^"));
	// Outside the typing block nothing is known.
	for (const int32 Position : {0, 1, 14, 15, 28, 29, 42, 54, 85})
	{
		// These positions lie around the typing block, for example 1, 14 and 15 beside the number
		// row, and have neither a key nor a typed character.
		EXPECT_EQ(GermanTable.Entries[Position].State, FNorvaSettingsCoreKeyboardLayoutEntry::StateNone) << Position;
		EXPECT_EQ(GermanTable.Entries[Position].TypedCharacter, 0) << Position;
	}
}

// The text and the presence of a key are separate answers. F1 has no character yet counts as
// present, since it does not depend on the layout. Semicolon on German has no text and is absent,
// because its US position types ö there.
TEST_F(KeyboardLayoutTest, CharacterTextFollowsTheCurrentLayout)
{
	struct FCase
	{
		const char* Layout;
		FKey Key;
		const char* Expected;
		bool bOnLayout;
	} Cases[] = {
		{"us", EKeys::Q, "Q", true},
		{"us", EKeys::Semicolon, ";", true},
		{"us", EKeys::One, "1", true},
		{"us", EKeys::Zero, "0", true},
		{"us", EKeys::Ampersand, "", false},
		{"us", EKeys::F1, "", true},
		// The number row types punctuation: labelled by its digits; the digit keys are not typed at all.
		{"fr", EKeys::Ampersand, "1", true},
		{"fr", EKeys::A_AccentGrave, "0", true},
		{"fr", EKeys::One, "", false},
		// Letters keep their letters where they moved.
		{"fr", EKeys::Q, "Q", true},
		{"fr", EKeys::A, "A", true},
		{"fr", EKeys::Exclamation, "!", true},
		{"fr", EKeys::Semicolon, ";", true},
		{"de", EKeys::Z, "Z", true},
		{"de", EKeys::Hyphen, "-", true},
		{"de", EKeys::Semicolon, "", false},
		// Without a layout, every key counts as typed and letters have no character of their own.
		{"none", EKeys::Semicolon, "", true},
		{"none", EKeys::Q, "", true},
	};
	for (const FCase& C : Cases)
	{
		// The functions below read the current layout, so the switch and its frame must come
		// first.
		UseLayout(C.Layout);
		EXPECT_EQ(CharacterText(C.Key), C.Expected) << C.Key.ToString() << " on " << C.Layout;
		EXPECT_EQ(NorvaSettingsCore::IsKeyOnCurrentLayout(C.Key), C.bOnLayout) << C.Key.ToString() << " on " << C.Layout;
	}
}

// Feeds the builder entries that real layouts rarely combine, to separate three things: the key
// chosen, the state recorded and the typed character, which is kept even where no key results.
TEST_F(KeyboardLayoutTest, TablesKeepDeadKeysOnlyInOemPositions)
{
	FFakeLayoutSource Source;
	// The top bit flags a dead key and the low part, 0x60, is its mark, the grave accent. The cast
	// is needed because the value does not fit a positive int32.
	const int32 DeadGrave = int32(0x80000060u);
	Source.Keys.Add(16, FNorvaSettingsCoreLayoutKeyInfo{16, 'Q', 'Q', u'a'});              // types another letter than its own
	Source.Keys.Add(26, FNorvaSettingsCoreLayoutKeyInfo{26, 219 /* OEM 4 */, DeadGrave, u'`'});
	Source.Keys.Add(27, FNorvaSettingsCoreLayoutKeyInfo{27, 'X', DeadGrave, u'`'});         // a dead key outside the OEM keys
	Source.Keys.Add(39, FNorvaSettingsCoreLayoutKeyInfo{39, 192 /* OEM 3 */, 0xF1, u'\u00F1'});
	Source.Keys.Add(40, FNorvaSettingsCoreLayoutKeyInfo{40, 'K', 0xF1, u'\u00F1'});         // no engine key and no OEM key
	Source.Keys.Add(41, FNorvaSettingsCoreLayoutKeyInfo{41, 220, 0, u'x'});                 // no character: typed text kept, nothing else
	Source.Keys.Add(1, FNorvaSettingsCoreLayoutKeyInfo{1, 27, 27, 27});                     // outside the block: never asked

	const FNorvaSettingsCoreKeyboardLayout Table = FNorvaSettingsCoreKeyboardLayout::Build(Source, "1");

	// The fake knows seven positions, yet 48 are asked for: the builder goes through the typing
	// block whether or not the source has an answer.
	EXPECT_EQ(Source.Asked.Num(), 48);
	for (const uint32 ScanCode : Source.Asked)
	{
		EXPECT_TRUE(FNorvaSettingsCoreKeyboardLayout::IsTypingBlockPosition(int32(ScanCode))) << ScanCode;
	}
	using E = FNorvaSettingsCoreKeyboardLayoutEntry;
	// The engine key comes from the key's own character, Q, and not from the typed a, which is
	// stored beside it.
	EXPECT_EQ(Table.Entries[16].State, E::StateEngineKey);
	EXPECT_EQ(Table.Entries[16].Key, EKeys::Q);
	EXPECT_EQ(Table.Entries[16].TypedCharacter, u'a');
	EXPECT_EQ(Table.Entries[26].State, E::StateCharacterKey);
	// The dead flag is stripped and the key is named by its mark. It is not EKeys::Tilde, which is
	// what GetKeyForCharacter returns for a plain grave.
	EXPECT_EQ(Table.Entries[26].Key, FKey("`"));
	// The same dead grave as at 26, but on a virtual key outside the OEM range, so no key is
	// recorded.
	EXPECT_EQ(Table.Entries[27].State, E::StateNone);
	EXPECT_EQ(Table.Entries[27].TypedCharacter, u'`');
	EXPECT_EQ(Table.Entries[39].State, E::StateCharacterKey);
	EXPECT_EQ(Table.Entries[39].Key, FKey("\xC3\xB1")); // ñ
	// ñ gets a key at 39 but not here: without an engine key for the character, the position must
	// be an OEM one.
	EXPECT_EQ(Table.Entries[40].State, E::StateNone);
	EXPECT_EQ(Table.Entries[41].State, E::StateNone);
	EXPECT_EQ(Table.Entries[41].TypedCharacter, u'x');
	EXPECT_EQ(Table.Entries[1].State, E::StateNone);
	EXPECT_EQ(Table.FindKey(EKeys::Q), 16);
	// An invalid key must not match the positions that hold no key.
	EXPECT_EQ(Table.FindKey(FKey()), INDEX_NONE);

	// Cleared so that the check below sees just the requests of the second build.
	Source.Asked.Reset();
	// With an empty layout id the source is not consulted at all, even though it has answers, and
	// the table has no keys.
	const FNorvaSettingsCoreKeyboardLayout Empty = FNorvaSettingsCoreKeyboardLayout::Build(Source, "");
	EXPECT_TRUE(Source.Asked.IsEmpty());
	EXPECT_EQ(Empty.FindKey(EKeys::Q), INDEX_NONE);
}

TEST_F(KeyboardLayoutTest, SwitchesAnnounceTheLastLayoutOncePerFrame)
{
	const TSharedPtr<FWindowsApplication> Application = StartSlate();
	ASSERT_TRUE(Application);
	int32 Announced = 0;
	Listen(Announced);
	// Slate was running when the first listener was added, so the hook is in place. The ticker
	// counts below depend on it.
	ASSERT_EQ(Application->GetMessageHandlerCount(), 1);

	IPlatformKeyboardLayout& Layouts = IPlatformKeyboardLayout::Get();
	ASSERT_TRUE(Layouts.SetKeyboardLayoutSetting("fr"));
	ASSERT_TRUE(Layouts.SetKeyboardLayoutSetting("de"));
	// Each switch schedules its own ticker; they are not merged, and nothing is announced until
	// the frame runs.
	EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(TickerName), 2);
	EXPECT_EQ(Announced, 0);
	NextFrame();
	// Two tickers but one announcement: by the time they run, the layout is German, and the second
	// has nothing new to report.
	EXPECT_EQ(Announced, 1);
	EXPECT_EQ(NorvaSettingsCore::GetKeyboardLayoutId(), "4070407");
	// The tickers run once and are gone.
	EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(TickerName), 0);

	// Away and back within one frame: nothing new to tell.
	ASSERT_TRUE(Layouts.SetKeyboardLayoutSetting("fr"));
	ASSERT_TRUE(Layouts.SetKeyboardLayoutSetting("de"));
	NextFrame();
	EXPECT_EQ(Announced, 1);

	// Losing focus schedules nothing; regaining it re-reads the layout.
	Application->ProcessMessage(nullptr, WM_ACTIVATEAPP, 0, 0);
	EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(TickerName), 0);
	Application->ProcessMessage(nullptr, WM_ACTIVATEAPP, 1, 0);
	EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(TickerName), 1);
	NextFrame();
	// Regaining focus led to a fresh look at the layout, but it was still German, so the count
	// does not move.
	EXPECT_EQ(Announced, 1);
	// The handler never consumes a message.
	EXPECT_EQ(Application->ProcessMessage(nullptr, WM_INPUTLANGCHANGE, 0, 0), 0);
	// Lets anything scheduled by the last message run before TearDown.
	NextFrame();
}

TEST_F(KeyboardLayoutTest, TheMessageHookLivesWithTheFirstBoundListener)
{
	int32 Count = 0;
	// Before Slate runs: no hook, and later listeners add none while the first stays.
	const FDelegateHandle First = Listen(Count);
	const TSharedPtr<FWindowsApplication> Application = StartSlate();
	const FDelegateHandle Second = Listen(Count);
	// The hook is attempted just when the first listener arrives. That was before Slate existed,
	// and starting Slate afterwards does not make up for it.
	EXPECT_EQ(Application->GetMessageHandlerCount(), 0);

	NorvaSettingsCore::RemoveKeyboardLayoutListener(First);
	NorvaSettingsCore::RemoveKeyboardLayoutListener(Second);
	// With the list empty again, this counts as a first listener, and now there is an application
	// to hook.
	const FDelegateHandle Third = Listen(Count);
	EXPECT_EQ(Application->GetMessageHandlerCount(), 1);
	const FDelegateHandle Fourth = Listen(Count);
	EXPECT_EQ(Application->GetMessageHandlerCount(), 1);

	// An empty handle matches no listener and must not disturb the hook.
	NorvaSettingsCore::RemoveKeyboardLayoutListener(FDelegateHandle());
	NorvaSettingsCore::RemoveKeyboardLayoutListener(Third);
	// The listener that brought the hook is gone, but Fourth still needs it. The hook goes with
	// the last listener, not with the one that installed it.
	EXPECT_EQ(Application->GetMessageHandlerCount(), 1);
	NorvaSettingsCore::RemoveKeyboardLayoutListener(Fourth);
	EXPECT_EQ(Application->GetMessageHandlerCount(), 0);

	// Rendering off screen there is no window to hook.
	FCommandLine::Set("-RenderOffScreen");
	// A first listener once more, with Slate running, so the command line switch is the one thing
	// that keeps the hook away.
	Listen(Count);
	EXPECT_EQ(Application->GetMessageHandlerCount(), 0);
}
} // namespace
