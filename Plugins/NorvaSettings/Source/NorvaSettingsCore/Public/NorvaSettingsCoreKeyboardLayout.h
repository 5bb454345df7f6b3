#pragma once
// The keyboard layout the player types on. Key labels and rebinding follow
// what each key of the main typing block produces on the current layout, so
// that a French player sees "A" on the key a US player calls Q.
//
// The operating system is reached only through INorvaSettingsCoreKeyboardLayoutSource;
// everything else here is plain tables and rules.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "InputCoreTypes.h"
#include "Internationalization/Text.h"
#include "Misc/CoreDelegates.h"

/** What the layout source reports for one scan code. */
struct FNorvaSettingsCoreLayoutKeyInfo
{
	uint32 ScanCode = 0;
	/** Windows virtual-key code. */
	uint32 VirtualKey = 0;
	/** The unshifted character as the system maps the virtual key; a dead key has the top bit set (negative). */
	int32 Character = 0;
	/** First UTF-16 unit the key types with no modifier held; 0 when it types nothing. */
	char16_t TypedCharacter = 0;
};

/** The operating-system boundary of keyboard layouts. */
class INorvaSettingsCoreKeyboardLayoutSource
{
public:
	virtual ~INorvaSettingsCoreKeyboardLayoutSource() = default;

	/** The current layout handle in upper-case hexadecimal without leading zeros; empty without a layout. */
	virtual FString GetCurrentLayoutId() = 0;

	/** What the scan code produces on the layout; false when the id does not parse or the scan code maps to no key. */
	virtual bool GetKeyInfo(const FString& LayoutId, uint32 ScanCode, FNorvaSettingsCoreLayoutKeyInfo& OutInfo) = 0;
};

/** One scan-code position of a layout table. */
struct FNorvaSettingsCoreKeyboardLayoutEntry
{
	/** Nothing is known of the position. */
	static constexpr uint8 StateNone = 0;
	/** The position types a character the engine has no key for; Key is named by that character. */
	static constexpr uint8 StateCharacterKey = 1;
	/** The position types the character of an existing engine key. */
	static constexpr uint8 StateEngineKey = 2;

	FKey Key;
	uint8 State = StateNone;
	/** UTF-16 unit typed there; 0 when nothing is typed or nothing is known. */
	char16_t TypedCharacter = 0;
};

/** What the 87 scan-code positions of one layout's main typing block produce. */
struct FNorvaSettingsCoreKeyboardLayout
{
	static constexpr int32 NumScanCodes = 87;

	FNorvaSettingsCoreKeyboardLayoutEntry Entries[NumScanCodes];

	/** Scan codes of the main typing block: 2-13, 16-27, 30-41, 43-53 and 86. */
	static bool IsTypingBlockPosition(int32 ScanCode);

	/** Builds the table of a layout from a source; an empty id gives an empty table. */
	static FNorvaSettingsCoreKeyboardLayout Build(INorvaSettingsCoreKeyboardLayoutSource& Source, const FString& LayoutId);

	/** The first position whose state is not none and whose key is Key; INDEX_NONE when there is none. */
	int32 FindKey(const FKey& Key) const;
};

namespace NorvaSettingsCore
{
/** The current layout id, read from the system at most once per frame. */
FString GetKeyboardLayoutId();

/** The table of a layout (ids compare ignoring case), built on first request and kept for the process. */
const FNorvaSettingsCoreKeyboardLayout& GetKeyboardLayoutTable(const FString& LayoutId);

/** The one character the key types on the current layout, upper-cased; empty when it types none. */
FText GetKeyCharacterText(const FKey& Key);

/**
 * The engine key at Key's physical (US) position on the given layout. OutKey
 * is Key unless the answer is true.
 */
bool GetKeyForLayout(const FKey& Key, const FString& LayoutId, FKey& OutKey);

/** Whether the current layout can type the key at all (true for keys that do not depend on the layout). */
bool IsKeyOnCurrentLayout(const FKey& Key);

/**
 * Listens for keyboard-layout switches; the first listener hooks the
 * platform application's messages. Returns the listener's handle.
 */
FDelegateHandle AddKeyboardLayoutListener(FSimpleDelegate Listener);
/** Removes a listener; the last one unhooks the messages. */
void RemoveKeyboardLayoutListener(FDelegateHandle Handle);
/** Re-reads the layout and tells the listeners when it differs from what they were last told. */
void RefreshKeyboardLayout();

/** The engine key of a character code: A-Z, digits and some punctuation; an invalid key otherwise. */
FKey GetKeyForCharacter(uint32 Character);
/** Scan-code position of the key on a US keyboard; 0 for keys outside the 47 of the typing block. */
int32 GetPhysicalKeyIndex(const FKey& Key);
/** Whether the key's meaning depends on the layout. */
bool IsLayoutKey(const FKey& Key);
/** Whether a character is one a key label can show. */
bool IsDisplayableCharacter(uint32 Character);
/** Upper case of the Latin characters key labels show; other codes unchanged. */
uint32 ToUpperCharacter(uint32 Character);
} // namespace NorvaSettingsCore
