/*
 * Turns a system keyboard layout into a table from scan code to engine key, and answers questions
 * about keys from that table. A layout id leads to a table, built through the layout source on
 * first request and then kept by the process-wide monitor. Questions about the current layout
 * fetch the id first, at most one system query per frame unless a refresh forces another. Adding
 * the first listener hooks the application's window messages; a layout message schedules a refresh
 * on the core ticker, and listeners are called only if the id really changed. The character and
 * position look-ups at the end work without a layout and supply the keys that the tables hold.
 */
#include "NorvaSettingsCoreKeyboardLayout.h"

#include "NorvaSettingsCoreKeyboardLayoutMonitor.h"

#include "Containers/Ticker.h"
#include "CoreGlobals.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Misc/StringUtils.h"

namespace
{
// The key is held by address and read only at look-up, so filling the table does not depend on the
// engine's key statics being constructed first.
struct FCharacterKey
{
	uint32 Character;
	const FKey* Key;
};

// Characters other than A-Z and digits that have an engine key of their own.
const FCharacterKey GCharacterKeys[] = {
	{32, &EKeys::SpaceBar},
	{33, &EKeys::Exclamation},
	{34, &EKeys::Quote},
	{36, &EKeys::Dollar},
	{38, &EKeys::Ampersand},
	{39, &EKeys::Apostrophe},
	{40, &EKeys::LeftParantheses},
	{41, &EKeys::RightParantheses},
	{42, &EKeys::Asterix},
	{44, &EKeys::Comma},
	{45, &EKeys::Hyphen},
	{46, &EKeys::Period},
	{47, &EKeys::Slash},
	{58, &EKeys::Colon},
	{59, &EKeys::Semicolon},
	{61, &EKeys::Equals},
	{91, &EKeys::LeftBracket},
	{92, &EKeys::Backslash},
	{93, &EKeys::RightBracket},
	{94, &EKeys::Caret},
	{95, &EKeys::Underscore},
	{96, &EKeys::Tilde},
	{167, &EKeys::Section},
	{224, &EKeys::A_AccentGrave},
	{231, &EKeys::C_Cedille},
	{232, &EKeys::E_AccentGrave},
	{233, &EKeys::E_AccentAigu},
};

// Indexed by the digit's value, so Zero has to stay first: '7' - '0' = 7 picks Seven.
const FKey* const GDigitKeys[] = {&EKeys::Zero, &EKeys::One, &EKeys::Two, &EKeys::Three, &EKeys::Four, &EKeys::Five,
	&EKeys::Six, &EKeys::Seven, &EKeys::Eight, &EKeys::Nine};

// Position is a scan code and indexes a layout table's entries directly. No key may be given
// position 0, because GetPhysicalKeyIndex returns 0 for a key that is not listed.
struct FPhysicalKey
{
	const FKey* Key;
	int32 Position;
};

// Where the keys of the typing block sit on a US keyboard.
const FPhysicalKey GPhysicalKeys[] = {
	{&EKeys::One, 2}, {&EKeys::Two, 3}, {&EKeys::Three, 4}, {&EKeys::Four, 5}, {&EKeys::Five, 6},
	{&EKeys::Six, 7}, {&EKeys::Seven, 8}, {&EKeys::Eight, 9}, {&EKeys::Nine, 10}, {&EKeys::Zero, 11},
	{&EKeys::Hyphen, 12}, {&EKeys::Equals, 13},
	{&EKeys::Q, 16}, {&EKeys::W, 17}, {&EKeys::E, 18}, {&EKeys::R, 19}, {&EKeys::T, 20},
	{&EKeys::Y, 21}, {&EKeys::U, 22}, {&EKeys::I, 23}, {&EKeys::O, 24}, {&EKeys::P, 25},
	{&EKeys::LeftBracket, 26}, {&EKeys::RightBracket, 27},
	{&EKeys::A, 30}, {&EKeys::S, 31}, {&EKeys::D, 32}, {&EKeys::F, 33}, {&EKeys::G, 34},
	{&EKeys::H, 35}, {&EKeys::J, 36}, {&EKeys::K, 37}, {&EKeys::L, 38},
	{&EKeys::Semicolon, 39}, {&EKeys::Apostrophe, 40}, {&EKeys::Tilde, 41},
	{&EKeys::Backslash, 43},
	{&EKeys::Z, 44}, {&EKeys::X, 45}, {&EKeys::C, 46}, {&EKeys::V, 47}, {&EKeys::B, 48},
	{&EKeys::N, 49}, {&EKeys::M, 50},
	{&EKeys::Comma, 51}, {&EKeys::Period, 52}, {&EKeys::Slash, 53},
};

// Characters whose keys count as layout keys although their names are longer than one character.
const uint32 GLayoutCharacters[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ';', '=', ',', '-', '.', '/', '`',
	'[', '\\', ']', '\'', '&', '*', '^', ':', '$', '!', '(', ')', '"', '_', 224, 231, 233, 232, 167};

/** Virtual keys the system names OEM 1 to OEM 8 and OEM 102. */
bool IsOemVirtualKey(uint32 VirtualKey)
{
	return (VirtualKey >= 186 && VirtualKey <= 192) || (VirtualKey >= 219 && VirtualKey <= 223) || VirtualKey == 226;
}

/** UTF-8 of one code point; empty for a code point that has none (surrogates, out of range). */
FString CharacterToUtf8(uint32 Character)
{
	FString Out;
	// Zero stands for no character and must give an empty name, on which Build leaves the entry
	// without a key.
	if (Character != 0)
	{
		StringUtils::AppendCodePoint(Out, char32_t(Character));
	}
	return Out;
}

FText CharacterText(uint32 Character) { return FText::AsCultureInvariant(CharacterToUtf8(Character)); }
} // namespace

// ---------------------------------------------------------------------------
// Tables

bool FNorvaSettingsCoreKeyboardLayout::IsTypingBlockPosition(int32 ScanCode)
{
	// Scan code 86 is accepted although GPhysicalKeys has no key for it. A table can therefore
	// hold a key there that FindKey finds, while GetPhysicalKeyIndex never returns that position.
	return (ScanCode >= 2 && ScanCode <= 13) || (ScanCode >= 16 && ScanCode <= 27) || (ScanCode >= 30 && ScanCode <= 41)
		|| (ScanCode >= 43 && ScanCode <= 53) || ScanCode == 86;
}

// Positions outside the typing block, or for which the source reports nothing, keep their default
// entry. An empty id gives a table with no keys at all, without asking the source.
FNorvaSettingsCoreKeyboardLayout FNorvaSettingsCoreKeyboardLayout::Build(
	INorvaSettingsCoreKeyboardLayoutSource& Source, const FString& LayoutId)
{
	FNorvaSettingsCoreKeyboardLayout Table;
	if (LayoutId.IsEmpty())
	{
		return Table;
	}
	for (int32 ScanCode = 0; ScanCode < NumScanCodes; ++ScanCode)
	{
		if (!IsTypingBlockPosition(ScanCode))
		{
			continue;
		}
		FNorvaSettingsCoreLayoutKeyInfo Info;
		if (!Source.GetKeyInfo(LayoutId, uint32(ScanCode), Info))
		{
			continue;
		}
		FNorvaSettingsCoreKeyboardLayoutEntry& Entry = Table.Entries[ScanCode];
		// Stored before the key is decided, because it is what the key types and may differ from
		// the character used to find the engine key.
		Entry.TypedCharacter = Info.TypedCharacter;
		if (Info.Character == 0)
		{
			continue;
		}
		// A dead key has no engine key of its own, whatever its mark.
		const FKey Found = Info.Character > 0 ? NorvaSettingsCore::GetKeyForCharacter(uint32(Info.Character)) : FKey();
		if (Found.IsValid())
		{
			Entry.State = FNorvaSettingsCoreKeyboardLayoutEntry::StateEngineKey;
			Entry.Key = Found;
		}
		else if (IsOemVirtualKey(Info.VirtualKey))
		{
			// The engine names keys it does not know by the character they type.
			const FString Name = CharacterToUtf8(uint32(Info.Character) & 0xFFFF);
			// The mask above drops the flag that marks a dead key in the top bit: 0x8000005E
			// becomes 0x5E, so the key is named "^". A lone surrogate has no UTF-8 form, so its
			// name is empty and the entry stays without a key.
			if (!Name.IsEmpty())
			{
				Entry.State = FNorvaSettingsCoreKeyboardLayoutEntry::StateCharacterKey;
				Entry.Key = FKey(FName(Name));
			}
		}
	}
	return Table;
}

// If two positions carry the same key, the lower scan code wins: a key at both 43 and 86 is
// reported at 43. The state is checked first so that an invalid key cannot match the default key
// of an unused entry.
int32 FNorvaSettingsCoreKeyboardLayout::FindKey(const FKey& Key) const
{
	for (int32 Position = 0; Position < NumScanCodes; ++Position)
	{
		const FNorvaSettingsCoreKeyboardLayoutEntry& Entry = Entries[Position];
		if (Entry.State != FNorvaSettingsCoreKeyboardLayoutEntry::StateNone && Entry.Key == Key)
		{
			return Position;
		}
	}
	return INDEX_NONE;
}

// ---------------------------------------------------------------------------
// Monitor

FNorvaSettingsCoreKeyboardLayoutMonitor& FNorvaSettingsCoreKeyboardLayoutMonitor::Get()
{
	// Never destroyed: listeners torn down while the program's statics go may still remove themselves.
	static FNorvaSettingsCoreKeyboardLayoutMonitor* const Monitor = new FNorvaSettingsCoreKeyboardLayoutMonitor();
	return *Monitor;
}

FNorvaSettingsCoreKeyboardLayoutMonitor::FNorvaSettingsCoreKeyboardLayoutMonitor()
	: LayoutSource(NorvaSettingsCore::Private::CreatePlatformKeyboardLayoutSource())
{
}

FNorvaSettingsCoreKeyboardLayoutMonitor::~FNorvaSettingsCoreKeyboardLayoutMonitor()
{
	// The application keeps a plain pointer to the handler.
	RemoveMessageHook();
}

FString FNorvaSettingsCoreKeyboardLayoutMonitor::GetCurrentLayoutId()
{
	// Many keys may be asked about in one frame, so the system is queried once per frame counter
	// value. NoFrame is the largest 64-bit number, which makes the first call, and the one in
	// Refresh, miss the cache.
	if (CachedLayoutFrame != GFrameCounter)
	{
		CachedLayoutId = LayoutSource->GetCurrentLayoutId();
		CachedLayoutFrame = GFrameCounter;
	}
	return CachedLayoutId;
}

// Each table sits behind its own pointer, so a returned reference stays valid when the map grows.
// Tables are not rebuilt on a layout switch; another id simply selects another table.
const FNorvaSettingsCoreKeyboardLayout& FNorvaSettingsCoreKeyboardLayoutMonitor::GetLayoutTable(const FString& LayoutId)
{
	if (const TUniquePtr<FNorvaSettingsCoreKeyboardLayout>* Found = LayoutTables.Find(LayoutId))
	{
		return **Found;
	}
	return *LayoutTables.Add(LayoutId, MakeUnique<FNorvaSettingsCoreKeyboardLayout>(FNorvaSettingsCoreKeyboardLayout::Build(*LayoutSource, LayoutId)));
}

FDelegateHandle FNorvaSettingsCoreKeyboardLayoutMonitor::AddListener(FSimpleDelegate Listener)
{
	// With a bound listener already present, the baseline id and the message hook are left as they
	// are.
	if (LayoutListeners.IsBound())
	{
		return LayoutListeners.Add(MoveTemp(Listener));
	}

	// The id at this moment becomes the baseline, so the new listener hears only of later changes
	// and gets no call for the layout already in use.
	const FDelegateHandle Handle = LayoutListeners.Add(MoveTemp(Listener));
	AnnouncedLayoutId = GetCurrentLayoutId();
	// A hook left behind by listeners whose objects died is replaced, not doubled.
	RemoveMessageHook();
	// Without Slate, or when rendering off screen, no hook is installed. The listener is still
	// registered and is called when RefreshKeyboardLayout finds a change.
	if (FSlateApplication::IsInitialized() && !FParse::Param(FCommandLine::Get(), TEXT("RenderOffScreen")))
	{
		const TSharedPtr<FWindowsApplication> Application =
			std::dynamic_pointer_cast<FWindowsApplication>(FSlateApplication::GetPlatformApplication());
		if (Application)
		{
			Application->AddMessageHandler(*this);
			// Kept as a weak pointer, so the monitor does not prolong the application's life and
			// can tell later whether there is still something to unhook.
			MessageHookApplication = Application;
		}
	}
	return Handle;
}

// The hook is shared by all listeners, so it goes only once none of them is bound any more.
void FNorvaSettingsCoreKeyboardLayoutMonitor::RemoveListener(FDelegateHandle Handle)
{
	LayoutListeners.Remove(Handle);
	if (LayoutListeners.IsBound())
	{
		return;
	}
	RemoveMessageHook();
}

void FNorvaSettingsCoreKeyboardLayoutMonitor::RemoveMessageHook()
{
	// If the application is already gone there is nothing to unhook. The pointer is cleared either
	// way, so calling this again does nothing.
	if (const TSharedPtr<FWindowsApplication> Application = MessageHookApplication.Pin())
	{
		Application->RemoveMessageHandler(*this);
	}
	MessageHookApplication.Reset();
}

void FNorvaSettingsCoreKeyboardLayoutMonitor::Refresh()
{
	// Without dropping the cached frame, a switch that happened after an earlier query in the same
	// frame would go unnoticed.
	CachedLayoutFrame = NoFrame;
	const FString LayoutId = GetCurrentLayoutId();
	if (!LayoutId.Equals(AnnouncedLayoutId, ESearchCase::IgnoreCase))
	{
		// Recorded before the broadcast, so a listener that refreshes again does not announce the
		// same layout a second time.
		AnnouncedLayoutId = LayoutId;
		LayoutListeners.Broadcast();
	}
}

bool FNorvaSettingsCoreKeyboardLayoutMonitor::ProcessMessage(
	HWND /*Hwnd*/, uint32 Message, WPARAM WParam, LPARAM /*LParam*/, int32& /*OutResult*/)
{
	// The layout is read on the game thread at the next core tick; several
	// switches in one frame thus end in one announcement of the last layout.
	if (Message == WM_INPUTLANGCHANGE || (Message == WM_ACTIVATEAPP && WParam != 0))
	{
		// Returning false from the callback makes it run once. If several were queued, the later
		// ones find the id already announced and stay silent. An activation message counts too,
		// since the layout may have changed while another application was in front.
		FTSTicker::GetCoreTicker().AddTicker(LayoutChangedTickerName, 0.0f, [](float) {
			NorvaSettingsCore::RefreshKeyboardLayout();
			return false;
		});
	}
	// The message is only observed, so it is reported as unhandled and normal processing goes on.
	return false;
}

// ---------------------------------------------------------------------------
// Layout questions

FString NorvaSettingsCore::GetKeyboardLayoutId() { return FNorvaSettingsCoreKeyboardLayoutMonitor::Get().GetCurrentLayoutId(); }

const FNorvaSettingsCoreKeyboardLayout& NorvaSettingsCore::GetKeyboardLayoutTable(const FString& LayoutId)
{
	return FNorvaSettingsCoreKeyboardLayoutMonitor::Get().GetLayoutTable(LayoutId);
}

// The position on the current layout decides the label. The key's own display name is used only if
// there is no layout id or the layout lacks the key.
FText NorvaSettingsCore::GetKeyCharacterText(const FKey& Key)
{
	if (!IsLayoutKey(Key))
	{
		return FText();
	}

	const FString LayoutId = GetKeyboardLayoutId();
	if (!LayoutId.IsEmpty())
	{
		const FNorvaSettingsCoreKeyboardLayout& Table = GetKeyboardLayoutTable(LayoutId);
		const int32 Position = Table.FindKey(Key);
		if (Position != INDEX_NONE)
		{
			// The number row is labelled by its digits even where it types punctuation unshifted.
			if (Position >= 2 && Position <= 10)
			{
				// Position 4 gives '1' + 2, the label "3".
				return CharacterText(uint32('1' + (Position - 2)));
			}
			if (Position == 11)
			{
				// Zero follows nine on the row, and the sum above would give '1' + 9, which is
				// ':'.
				return CharacterText('0');
			}
			// A key typing 233 is labelled with 201, its capital. A character that cannot be shown
			// gives empty text here instead of trying the display name.
			const uint32 Upper = ToUpperCharacter(Table.Entries[Position].TypedCharacter);
			return IsDisplayableCharacter(Upper) ? CharacterText(Upper) : FText();
		}
	}

	uint32 Character = 0;
	if (Private::GetSingleCharacter(Key.GetDisplayName(false).ToString(), Character) && IsDisplayableCharacter(Character))
	{
		const uint32 Upper = ToUpperCharacter(Character);
		// Text is returned only where upper-casing changes the name: "é" gives "É", while "["
		// gives empty text.
		if (Upper != Character)
		{
			return CharacterText(Upper);
		}
	}
	return FText();
}

// Reads Key as a place on a US keyboard and returns what the given layout has there: Q is position
// 16, so a layout with A at 16 gives A. OutKey is set to Key first and keeps that value whenever
// the result is false.
bool NorvaSettingsCore::GetKeyForLayout(const FKey& Key, const FString& LayoutId, FKey& OutKey)
{
	OutKey = Key;
	const int32 Position = GetPhysicalKeyIndex(Key);
	if (Position == 0 || LayoutId.IsEmpty())
	{
		return false;
	}
	const FNorvaSettingsCoreKeyboardLayoutEntry& Entry = GetKeyboardLayoutTable(LayoutId).Entries[Position];
	// Keys named only by their character are refused too; callers get an engine key or the key
	// they passed in.
	if (Entry.State != FNorvaSettingsCoreKeyboardLayoutEntry::StateEngineKey)
	{
		return false;
	}
	OutKey = Entry.Key;
	return true;
}

bool NorvaSettingsCore::IsKeyOnCurrentLayout(const FKey& Key)
{
	const FString LayoutId = GetKeyboardLayoutId();
	// With no known layout, or for a key that does not depend on one, such as a gamepad button,
	// the answer is yes.
	if (LayoutId.IsEmpty() || !IsLayoutKey(Key))
	{
		return true;
	}
	return GetKeyboardLayoutTable(LayoutId).FindKey(Key) != INDEX_NONE;
}

FDelegateHandle NorvaSettingsCore::AddKeyboardLayoutListener(FSimpleDelegate Listener)
{
	return FNorvaSettingsCoreKeyboardLayoutMonitor::Get().AddListener(MoveTemp(Listener));
}

void NorvaSettingsCore::RemoveKeyboardLayoutListener(FDelegateHandle Handle)
{
	FNorvaSettingsCoreKeyboardLayoutMonitor::Get().RemoveListener(Handle);
}

void NorvaSettingsCore::RefreshKeyboardLayout() { FNorvaSettingsCoreKeyboardLayoutMonitor::Get().Refresh(); }

bool NorvaSettingsCore::Private::GetSingleCharacter(const FString& Text, uint32& OutCharacter)
{
	// The decoding below relies on this check for well-formed bytes. OutCharacter is left
	// untouched on failure.
	if (Text.IsEmpty() || !StringUtils::IsValidUtf8(Text) || StringUtils::CodePointCount(Text) != 1)
	{
		return false;
	}
	const uint8 Lead = uint8(Text[0]);
	uint32 Character = 0;
	size_t Length = 1;
	if (Lead < 0x80)
	{
		Character = Lead;
	}
	else if ((Lead & 0xE0) == 0xC0)
	{
		Character = Lead & 0x1F;
		Length = 2;
	}
	else if ((Lead & 0xF0) == 0xE0)
	{
		Character = Lead & 0x0F;
		Length = 3;
	}
	else
	{
		Character = Lead & 0x07;
		Length = 4;
	}
	// Each further byte adds six bits: for C3 A9 the lead leaves 3, and (3 << 6) | 0x29 is 233.
	for (size_t I = 1; I < Length && I < size_t(Text.Len()); ++I)
	{
		Character = (Character << 6) | (uint8(Text[I]) & 0x3F);
	}
	OutCharacter = Character;
	return true;
}

// ---------------------------------------------------------------------------
// Look-ups

FKey NorvaSettingsCore::GetKeyForCharacter(uint32 Character)
{
	// Only capitals match: 'a' falls through to the invalid key at the end, which callers test
	// for.
	if (Character >= 'A' && Character <= 'Z')
	{
		const char Name[2] = {char(Character), 0};
		return FKey(Name);
	}
	if (Character >= '0' && Character <= '9')
	{
		return *GDigitKeys[Character - '0'];
	}
	for (const FCharacterKey& Entry : GCharacterKeys)
	{
		if (Entry.Character == Character)
		{
			return *Entry.Key;
		}
	}
	return FKey();
}

// The position is the US one, whatever layout is active.
int32 NorvaSettingsCore::GetPhysicalKeyIndex(const FKey& Key)
{
	for (const FPhysicalKey& Entry : GPhysicalKeys)
	{
		if (*Entry.Key == Key)
		{
			return Entry.Position;
		}
	}
	return 0;
}

bool NorvaSettingsCore::IsLayoutKey(const FKey& Key)
{
	if (!Key.IsValid() || Key.IsGamepadKey() || Key.IsMouseButton() || Key.IsTouch() || Key == EKeys::SpaceBar)
	{
		return false;
	}
	// Covers the letters and the keys that Build names by their character. Keys with longer names,
	// such as Semicolon, are found through the list below.
	if (StringUtils::CodePointCount(Key.ToString()) == 1)
	{
		return true;
	}
	for (const uint32 Character : GLayoutCharacters)
	{
		if (GetKeyForCharacter(Character) == Key)
		{
			return true;
		}
	}
	return false;
}

// Leaves out the space, the control characters, the no-break space (160) and the soft hyphen
// (173), none of which would make a visible label.
bool NorvaSettingsCore::IsDisplayableCharacter(uint32 Character)
{
	return (Character >= 33 && Character <= 126) || (Character >= 161 && Character <= 591 && Character != 173)
		|| Character == 601;
}

uint32 NorvaSettingsCore::ToUpperCharacter(uint32 Character)
{
	// 247 is skipped because it is the division sign; subtracting 32 would turn it into the
	// multiplication sign.
	if ((Character >= 97 && Character <= 122) || (Character >= 224 && Character <= 246) || (Character >= 248 && Character <= 254))
	{
		return Character - 32;
	}
	switch (Character)
	{
	case 255: return 376;
	// Has to come before the odd-number rule below, which would give 304 instead of the plain I.
	case 305: return 73;
	case 601: return 399;
	default: break;
	}
	// In these ranges the capital is the even number just before: 281 becomes 280.
	if (((Character >= 256 && Character <= 311) || (Character >= 330 && Character <= 376)) && (Character % 2) == 1)
	{
		return Character - 1;
	}
	// Here the capital is the odd number, so 322 becomes 321.
	if (((Character >= 313 && Character <= 328) || (Character >= 377 && Character <= 382)) && (Character % 2) == 0)
	{
		return Character - 1;
	}
	return Character;
}
