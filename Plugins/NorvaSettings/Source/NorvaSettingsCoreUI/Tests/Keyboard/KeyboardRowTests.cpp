// The rows of the on-screen keyboard for a culture and the letters to offer:
// the built-in layouts, the project's own rows (split by code point), the
// alphabet of other scripts in rows of ten, the extra row of letters the
// layout lacks, and the list for scripts a keyboard cannot type.

#include <gtest/gtest.h>

#include "NorvaSettingsCoreUISettings.h"
#include "Widgets/Keyboard/NorvaSettingsCoreUIKeyboard.h"

namespace
{
/** The project's keyboard layouts for one test, put back afterwards. */
class FScopedKeyboardLayouts
{
public:
	// Settings is the class default object, which the whole process shares, so a layout set here
	// would reach later tests if the destructor did not put it back. Settings is declared before
	// Saved because members are initialised in declaration order and Saved is copied through it.
	FScopedKeyboardLayouts() : Settings(*GetMutableDefault<UNorvaSettingsCoreUISettings>()), Saved(Settings.KeyboardLayouts) {}
	~FScopedKeyboardLayouts() { Settings.KeyboardLayouts = Saved; }
	void Set(const TMap<FString, TArray<FString>>& Layouts)
	{
		// Emptying first makes each call replace the layouts rather than add to them, so an empty
		// map means a project without entries of its own.
		Settings.KeyboardLayouts.Empty();
		for (const TPair<FString, TArray<FString>>& Entry : Layouts)
		{
			FNorvaSettingsCoreUIKeyboardRows Rows;
			Rows.Rows = Entry.Value;
			Settings.KeyboardLayouts.Add(Entry.Key, Rows);
		}
	}

private:
	UNorvaSettingsCoreUISettings& Settings;
	TMap<FString, FNorvaSettingsCoreUIKeyboardRows> Saved;
};

/** Rows as "key key|key key", for comparing whole layouts at a glance. */
FString Describe(const FNorvaSettingsCoreUIKeyboardRowSet& Set)
{
	TArray<FString> Rows;
	for (const TArray<FString>& Row : Set.Rows)
	{
		Rows.Add(FString::Join(Row, TEXT(" ")));
	}
	return FString::Join(Rows, TEXT("|"));
}

TArray<FString> Split(const char* Letters)
{
	TArray<FString> Out;
	// ParseIntoArray culls empty pieces by default, so doubled spaces would not produce empty
	// letters.
	FString(Letters).ParseIntoArray(Out, TEXT(" "));
	return Out;
}

const char* const Digits = "1 2 3 4 5 6 7 8 9 0";

struct FRowCase
{
	const char* Name;
	const char* Culture;
	TMap<FString, TArray<FString>> Project;
	TArray<FString> Letters;
	const char* Layout;
	FString Rows;
	// Counts from the digits row as 0, so a letter row after digits and three rows is 4; -1 means
	// no extra row.
	int32 ExtraRowIndex;
	bool bNoKeyboard;
};
} // namespace

TEST(KeyboardRows, EachCultureAndLetterSetGivesItsLayout)
{
	const FString Qwerty = FString(Digits) + "|q w e r t y u i o p|a s d f g h j k l|z x c v b n m";
	const FString Azerty = FString(Digits) + "|a z e r t y u i o p|q s d f g h j k l m|w x c v b n";
	// ข stands before ก on purpose: the expected rows begin with ก, which shows that the alphabet
	// is sorted and not kept in the order given. Twelve letters fill one row of ten and leave two.
	const TArray<FString> Thai = Split("ข ก ค ง จ ฉ ช ซ ฌ ญ ฎ ฏ");
	// Some rows prove more than their name. The "FR-ca" key shows that letter case does not matter
	// when a culture is looked up. In the German row Z and 1 are keys already, and Ä and ä become
	// one key, spelled as the first one given. The Japanese row also has a project entry, which
	// the list overrides.
	const FRowCase Cases[] = {
		{"fr-CA without a project entry", "fr-CA", {}, {}, "AZERTY", Azerty, -1, false},
		{"fr-CA with the project's fr rows", "fr-CA", {{"fr", {"abc", "def"}}}, {}, "Project", FString(Digits) + "|a b c|d e f", -1, false},
		{"the full culture name first", "fr-CA", {{"fr", {"abc"}}, {"FR-ca", {"xyz"}}}, {}, "Project", FString(Digits) + "|x y z", -1, false},
		{"an empty project entry is ignored", "en-US", {{"en", {}}}, {}, "QWERTY", Qwerty, -1, false},
		{"ja-JP is a list whatever the letters", "ja-JP", {{"ja", {"abc"}}}, Split("a b"), "List", "", -1, true},
		{"a Thai letter gives the alphabet in rows of ten", "th-TH", {}, Thai, "Alphabet",
			FString(Digits) + "|ก ข ค ง จ ฉ ช ซ ฌ ญ|ฎ ฏ", -1, false},
		{"é is offered in a row of its own", "en-US", {}, Split("a é b"), "QWERTY", Qwerty + "|é", 4, false},
		{"a to z need no extra row", "en-US", {}, Split("a b c d e f g h i j k l m n o p q r s t u v w x y z"), "QWERTY", Qwerty, -1, false},
		{"letters already keys in either case", "de-DE", {}, Split("Z Ä ä 1"), "QWERTZ",
			FString(Digits) + "|q w e r t z u i o p|a s d f g h j k l|y x c v b n m|Ä", 4, false},
		{"a character outside the basic plane is one key", "en-US", {{"en", {"a\xF0\x9D\x90\x80 b"}}}, {}, "Project",
			FString(Digits) + "|a \xF0\x9D\x90\x80 b", -1, false},
		{"Russian", "ru-RU", {}, {}, "Russian", FString(Digits) + "|й ц у к е н г ш щ з х ъ|ф ы в а п р о л д ж э|я ч с м и т ь б ю", -1, false},
		{"Greek", "el", {}, {}, "Greek", FString(Digits) + "|ε ρ τ υ θ ι ο π|α σ δ φ γ η ξ κ λ|ζ χ ψ ω β ν μ", -1, false},
	};
	for (const FRowCase& Case : Cases)
	{
		// Built inside the loop, so the project's own layouts are back before the next case
		// starts.
		FScopedKeyboardLayouts Layouts;
		Layouts.Set(Case.Project);
		const FNorvaSettingsCoreUIKeyboardRowSet Set = NorvaSettingsCoreUI::BuildKeyboardRows(Case.Culture, Case.Letters);
		EXPECT_EQ(Set.LayoutName, FName(Case.Layout)) << Case.Name;
		EXPECT_EQ(Describe(Set), Case.Rows) << Case.Name;
		EXPECT_EQ(Set.ExtraRowIndex, Case.ExtraRowIndex) << Case.Name;
		EXPECT_EQ(Set.bNoOnScreenKeyboard, Case.bNoKeyboard) << Case.Name;
	}
}

TEST(KeyboardRows, SixtyLettersStillMakeAKeyboardAndSixtyOneAList)
{
	FScopedKeyboardLayouts Layouts;
	Layouts.Set({});
	TArray<FString> Letters;
	for (int32 Index = 0; Index < 60; ++Index)
	{
		// The letters wrap round after z, so the 60 entries hold just 26 different letters.
		Letters.Add(FString(1, char('a' + Index % 26)));
	}
	EXPECT_EQ(NorvaSettingsCoreUI::BuildKeyboardRows("en-GB", Letters).LayoutName, FName("QWERTY"));
	// This 61st entry repeats a letter already there, and still turns the keyboard into a list:
	// the limit counts entries, not distinct letters.
	Letters.Add("a");
	const FNorvaSettingsCoreUIKeyboardRowSet Set = NorvaSettingsCoreUI::BuildKeyboardRows("en-GB", Letters);
	EXPECT_TRUE(Set.bNoOnScreenKeyboard);
	EXPECT_EQ(Set.LayoutName, FName("List"));
	EXPECT_EQ(Set.Rows.Num(), 0);
}
