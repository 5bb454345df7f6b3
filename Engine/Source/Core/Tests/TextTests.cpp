/*
 * Checks how texts are compared, formatted, translated, case-converted and split into words, and
 * how cultures are looked up by name. The current language, the current locale and the table of
 * translations are process-wide, so the fixture puts them back around each test. A text keeps what
 * it was made from, such as a key, a number or a pattern with its arguments, and ToString gives
 * the result for the culture in force; several tests therefore make a text once and read it again
 * after a switch. The last two tests work on plain strings instead, through collation and word
 * breaking.
 */
#include "Internationalization/BreakIterator.h"
#include "Internationalization/Internationalization.h"
#include "Internationalization/Text.h"
#include "Internationalization/TextLocalizationManager.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#define LOCTEXT_NAMESPACE "TextTests"

namespace
{
// Every test starts and ends in English with an empty localisation table.
class TextTest : public ::testing::Test
{
protected:
	// Resetting before as well as after keeps a test independent of whatever ran earlier in the
	// same process, including code outside this fixture.
	void SetUp() override { Reset(); }
	void TearDown() override { Reset(); }
	static void Reset()
	{
		// Setting the culture sets both language and locale, so this also undoes a test that
		// changed just one of them with SetCurrentLocale or SetCurrentLanguage.
		FInternationalization::Get().SetCurrentCulture("en");
		FTextLocalizationManager::Get().ClearDisplayStrings();
	}
	// ASSERT_TRUE leaves only this helper when it fails. The calling test goes on in the culture
	// it had before, so later failures there may merely follow from this one.
	static void SetCulture(const char* Name) { ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(Name)) << Name; }
};

// The UTF-8 bytes of U+00A0 and, below, U+202F. They look like plain spaces in a failure message
// but do not compare equal to one.
const char* const Nbsp = "\xC2\xA0";
const char* const NarrowNbsp = "\xE2\x80\xAF";
} // namespace

TEST_F(TextTest, EmptyIdentityAndEquality)
{
	EXPECT_TRUE(FText().IsEmpty());
	EXPECT_TRUE(FText().IdenticalTo(FText::GetEmpty()));

	const FText A = FText::FromString("Apply");
	const FText Copy = A;
	const FText B = FText::FromString("Apply");
	EXPECT_TRUE(A.IdenticalTo(Copy));
	// Identity is about shared origin, not content: a copy is identical to its source, while two
	// texts made separately from the same string are only equal.
	EXPECT_FALSE(A.IdenticalTo(B));
	EXPECT_TRUE(A.EqualTo(B));
	EXPECT_FALSE(A.EqualTo(FText::FromString("apply")));
	EXPECT_TRUE(A.IsCultureInvariant());
	EXPECT_TRUE(A.IsInitializedFromString());
	EXPECT_TRUE(INVTEXT("x").IsCultureInvariant());
	// Both kinds are culture invariant, but only FromString marks a text as initialized from a
	// string, so the two flags cannot stand in for each other.
	EXPECT_FALSE(INVTEXT("x").IsInitializedFromString());

	// One localisation entry, however many times the macro runs.
	EXPECT_TRUE(NSLOCTEXT("Menu", "Play", "Play").IdenticalTo(NSLOCTEXT("Menu", "Play", "Play")));
	// The key is part of the identity, so two entries with the same source string stay distinct
	// and can be translated differently.
	EXPECT_FALSE(NSLOCTEXT("Menu", "Play", "Play").IdenticalTo(NSLOCTEXT("Menu", "Start", "Play")));
	EXPECT_FALSE(NSLOCTEXT("Menu", "Play", "Play").IdenticalTo(FText::FromString("Play")));

	// LOCTEXT takes its namespace from the LOCTEXT_NAMESPACE macro, so this check depends on the
	// define at the top of the file.
	const FText Loc = LOCTEXT("Quit", "Quit game");
	EXPECT_EQ(FTextInspector::GetNamespace(Loc).value_or("?"), "TextTests");
	EXPECT_EQ(FTextInspector::GetKey(Loc).value_or("?"), "Quit");
	EXPECT_EQ(FTextInspector::GetSourceString(Loc), "Quit game");
	EXPECT_FALSE(FTextInspector::GetNamespace(A).has_value());
}

TEST_F(TextTest, FormatOrderedAndNamedArguments)
{
	EXPECT_EQ(FText::Format(INVTEXT("{0} of {1}"), 3, 10).ToString(), "3 of 10");
	EXPECT_EQ(FText::Format(INVTEXT("{1}{0}{1}"), "a", FString("b")).ToString(), "bab");
	// Numbers given as arguments are formatted as AsNumber would do it, with grouping and at most
	// three fractional digits. The last one is the largest uint64: passing through a double would
	// round it to a value ending in 616.
	EXPECT_EQ(FText::Format(INVTEXT("{0}, {1}, {2}, {3}"), 1234567, 2.5f, 1234.5678, uint64(18446744073709551615ull)).ToString(),
		"1,234,567, 2.5, 1,234.568, 18,446,744,073,709,551,615");

	FFormatNamedArguments Args;
	Args.Add("Name", FText::FromString("Ann"));
	Args.Add("Score", 1234);
	EXPECT_EQ(FText::Format(INVTEXT("{Name} has {Score} points"), Args).ToString(), "Ann has 1,234 points");
	EXPECT_EQ(FText::FormatNamed(INVTEXT("{A}-{B}"), "A", 1, "B", INVTEXT("x")).ToString(), "1-x");

	// Whatever the formatter cannot resolve must come out unchanged. In "{{Name}}" the outer
	// braces are literal and only the inner pair is a placeholder, while an unknown argument also
	// keeps the plural modifier behind it as text.
	struct FCase
	{
		const char* Pattern;
		const char* Expected;
	} Cases[] = {
		{"{Missing} stays", "{Missing} stays"},	// unknown arguments are kept as written
		{"{name}", "{name}"},					// names are case-sensitive
		{"`{Name`} is {Name}", "{Name} is Ann"}, // backtick escapes a brace
		{"``{Name}", "`Ann"},
		{"`x", "`x"},						// other backticks are literal
		{"{Name", "{Name"},				// unclosed: literal
		{"{}", "{}"},
		{"{{Name}}", "{Ann}"},
		{"{Name}|upper(x)", "Ann|upper(x)"}, // unknown modifier is plain text
		{"{Missing}|plural(one=a,other=b)!", "{Missing}|plural(one=a,other=b)!"},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(FText::Format(FText::FromString(C.Pattern), Args).ToString(), C.Expected) << C.Pattern;
	}
	// Ordered arguments are found by index only.
	EXPECT_EQ(FText::Format(INVTEXT("{0}{5}{Name}"), 7).ToString(), "7{5}{Name}");
}

TEST_F(TextTest, PluralFormsFollowTheLanguage)
{
	struct FCase
	{
		const char* Culture;
		// The argument type itself is the column type, so whole numbers and 1.5 can share one
		// table. English uses "one" for 1 but not for 1.5.
		FFormatArgumentValue Count;
		const char* Expected;
	} Cases[] = {
		{"en", 1, "1 item"}, {"en", 2, "2 items"}, {"en", 0, "0 items"}, {"en", 1.5, "1.5 items"},
		{"fr", 0, "0 item"}, // French counts 0 as "one"
		{"fr", 2, "2 items"},
	};
	for (const FCase& C : Cases)
	{
		SetCulture(C.Culture);
		FFormatNamedArguments Args;
		Args.Add("Count", C.Count);
		// The first placeholder prints the number and the second is replaced by the chosen form: a
		// count of 2 gives "2", a space and "items".
		EXPECT_EQ(FText::Format(INVTEXT("{Count} {Count}|plural(one=item,other=items)"), Args).ToString(), C.Expected)
			<< C.Culture;
	}

	// Russian: one / few / many; a form that is missing falls back to "other".
	SetCulture("ru");
	// A chosen form is formatted in turn, so {0} inside the quotes becomes the number: 3 selects
	// "few" and gives "3 files (few)".
	const FText Pattern = INVTEXT("{0}|plural(one=\"{0} file\", few=\"{0} files (few)\", many=\"{0} files (many)\", other=\"{0} files\")");
	EXPECT_EQ(FText::Format(Pattern, 1).ToString(), "1 file");
	EXPECT_EQ(FText::Format(Pattern, 3).ToString(), "3 files (few)");
	EXPECT_EQ(FText::Format(Pattern, 5).ToString(), "5 files (many)");
	EXPECT_EQ(FText::Format(INVTEXT("{0}|plural(one=one,other=other)"), 5).ToString(), "other");

	SetCulture("en");
	// Forms may be quoted, contain commas, escapes and nested plurals.
	EXPECT_EQ(FText::Format(INVTEXT("{0}|plural(one=\"one, only\",other=\"{0} `\"files`\"\")"), 3).ToString(), "3 \"files\"");
	// Without the quotes the comma would end the form after "one".
	EXPECT_EQ(FText::Format(INVTEXT("{0}|plural(one=\"one, only\",other=many)"), 1).ToString(), "one, only");
	// The outer count 1 selects "one", whose value is another plural on {1}; that argument is 2,
	// so the inner one selects "other" and yields "b".
	EXPECT_EQ(FText::Format(INVTEXT("{0}|plural(one={1}|plural(one=a,other=b),other=c)"), 1, 2).ToString(), "b");
	EXPECT_EQ(FText::Format(INVTEXT("{0}|plural(one=`{x`},other=y)"), 1).ToString(), "{x}");
	// Malformed modifiers are left as text.
	EXPECT_EQ(FText::Format(INVTEXT("{0}|plural(single=a)"), 1).ToString(), "1|plural(single=a)");
	// The missing parenthesis spoils only the modifier; the placeholder before it is still
	// replaced.
	EXPECT_EQ(FText::Format(INVTEXT("{0}|plural(one=a"), 1).ToString(), "1|plural(one=a");
}

TEST_F(TextTest, NumbersFollowTheLocale)
{
	FNumberFormattingOptions TwoDigits;
	TwoDigits.SetMaximumFractionalDigits(2);
	// Copied from TwoDigits so that the two sets differ in rounding mode alone, which makes the
	// 0.125 rows a direct comparison.
	FNumberFormattingOptions FromZero = TwoDigits;
	FromZero.SetRoundingMode(ERoundingMode::HalfFromZero);
	FNumberFormattingOptions Padded;
	Padded.SetMinimumFractionalDigits(2).SetMinimumIntegralDigits(3);
	FNumberFormattingOptions LastTwo;
	LastTwo.SetMaximumIntegralDigits(2);
	// 0.125 and 0.375 are exact in binary and therefore true ties at two digits: half to even
	// gives 0.12 and 0.38, half from zero gives 0.13. A limit on integral digits keeps the
	// low-order ones, so 1234 becomes 34.
	struct FCase
	{
		const char* Culture;
		double Value;
		// Null means the default options. The cases hold pointers, so the option objects above
		// must outlive both passes of the loop.
		const FNumberFormattingOptions* Options;
		std::string Expected;
	} Cases[] = {
		{"en", 1234.5, nullptr, "1,234.5"},
		{"de", 1234.5, nullptr, "1.234,5"},
		{"fr", 1234.5, nullptr, std::string("1") + NarrowNbsp + "234,5"},
		{"en", 1234.5, &FNumberFormattingOptions::DefaultNoGrouping(), "1234.5"},
		{"de", 1234.5, &FNumberFormattingOptions::DefaultNoGrouping(), "1234,5"},
		{"en", 0.125, &TwoDigits, "0.12"}, // half to even by default
		{"en", 0.375, &TwoDigits, "0.38"},
		{"en", 0.125, &FromZero, "0.13"},
		{"en", 2.0 / 3.0, nullptr, "0.667"}, // three fractional digits by default
		{"en", 5.0, &Padded, "005.00"},
		{"en", 1234.0, &LastTwo, "34"},
		{"es", 1234.0, nullptr, "1.234"}, // grouping from four digits in every culture
		{"en", -1234.5, nullptr, "-1,234.5"},
	};
	// Twice, the second time backwards: formatters are kept, so each culture and
	// set of options must find its own again after the others.
	for (int32 Pass = 0; Pass < 2; ++Pass)
	{
		for (int32 Index = 0; Index < int32(std::size(Cases)); ++Index)
		{
			// With 13 cases, the second pass starts at index 12 and runs down to 0, so a formatter
			// cached under too coarse a key would surface as a wrong result in one order or the
			// other.
			const FCase& C = Cases[Pass == 0 ? Index : int32(std::size(Cases)) - 1 - Index];
			SetCulture(C.Culture);
			EXPECT_EQ(FText::AsNumber(C.Value, C.Options).ToString(), C.Expected) << C.Culture << " " << C.Value << " pass " << Pass;
		}
	}

	SetCulture("en");
	EXPECT_EQ(FText::AsNumber(1234567).ToString(), "1,234,567");
	EXPECT_EQ(FText::AsPercent(0.5).ToString(), "50%");
	EXPECT_EQ(FText::AsPercent(0.125).ToString(), "12%"); // no fractional digits by default, half to even
	// The limit is a maximum, not padding: 12.5 is not written as 12.50.
	EXPECT_EQ(FText::AsPercent(0.125, &TwoDigits).ToString(), "12.5%");
	FNumberFormattingOptions Signed;
	Signed.SetAlwaysSign(true);
	EXPECT_EQ(FText::AsNumber(5, &Signed).ToString(), "+5");
	SetCulture("de");
	EXPECT_EQ(FText::AsPercent(0.5).ToString(), std::string("50") + Nbsp + "%");

	// An existing number text follows a locale switch; a target culture pins it.
	SetCulture("en");
	const FText Number = FText::AsNumber(1234.5);
	const FText Pinned = FText::AsNumber(1234.5, nullptr, FInternationalization::Get().GetCultureByName("de"));
	EXPECT_EQ(Number.ToString(), "1,234.5");
	EXPECT_EQ(Pinned.ToString(), "1.234,5");
	// Only the locale changes here and the language stays English, which shows that number texts
	// depend on the locale.
	ASSERT_TRUE(FInternationalization::Get().SetCurrentLocale("de"));
	EXPECT_EQ(Number.ToString(), "1.234,5");
	ASSERT_TRUE(FInternationalization::Get().SetCurrentLocale("en"));
	EXPECT_EQ(Pinned.ToString(), "1.234,5");
	EXPECT_EQ(Number.BuildSourceString(), "1,234.5");
}

TEST_F(TextTest, CultureSwitchChangesLocalizedTexts)
{
	FTextLocalizationManager& Loc = FTextLocalizationManager::Get();
	ASSERT_TRUE(Loc.AddDisplayString("de", "Menu", "Play", "Play", "Spielen"));
	ASSERT_TRUE(Loc.AddDisplayString("fr", "Menu", "Play", "Play", "Jouer"));
	// The source string stored with this translation differs from the one Quit is made with below,
	// so the lookup must reject it although namespace and key match.
	ASSERT_TRUE(Loc.AddDisplayString("de", "Menu", "Quit", "Old source", "Beenden"));
	EXPECT_FALSE(Loc.AddDisplayString("not a culture", "Menu", "Play", "Play", "x"));

	const FText Play = NSLOCTEXT("Menu", "Play", "Play");
	const FText Quit = NSLOCTEXT("Menu", "Quit", "Quit");
	// The pattern has no translation and stays "[{0}]" in every culture used here; only its
	// argument changes, so the label must be rebuilt from the live argument rather than from its
	// string at creation.
	const FText Label = FText::Format(NSLOCTEXT("Menu", "Label", "[{0}]"), Play);
	// Made while the culture is English, yet it must give the German word in capitals later: the
	// conversion applies to the current translation of Play.
	const FText Upper = Play.ToUpper();
	EXPECT_EQ(Play.ToString(), "Play");

	SetCulture("de");
	EXPECT_EQ(Play.ToString(), "Spielen");
	EXPECT_EQ(Quit.ToString(), "Quit"); // made from another source: not used
	EXPECT_EQ(Label.ToString(), "[Spielen]");
	EXPECT_EQ(Upper.ToString(), "SPIELEN");
	// The source form puts the argument's source string into the pattern, whatever the current
	// culture.
	EXPECT_EQ(Label.BuildSourceString(), "[Play]");
	EXPECT_EQ(FTextInspector::GetSourceString(Play), "Play");

	SetCulture("de-AT"); // a region falls back to its language
	EXPECT_EQ(Play.ToString(), "Spielen");
	SetCulture("fr-FR");
	EXPECT_EQ(Play.ToString(), "Jouer");

	// Only the language decides the translation.
	ASSERT_TRUE(FInternationalization::Get().SetCurrentLocale("de"));
	EXPECT_EQ(Play.ToString(), "Jouer");

	// Table edits show at once; hashes are stable.
	ASSERT_TRUE(Loc.AddDisplayStringWithHash("fr", "Menu", "Play", FTextLocalizationManager::HashSourceString("Play"), "Lancer"));
	// The new entry replaces the earlier French one for the same namespace and key, and a text
	// that already exists picks it up. The current language is still fr-FR, reached through the
	// fallback to fr.
	EXPECT_EQ(Play.ToString(), "Lancer");
	EXPECT_EQ(FTextLocalizationManager::HashSourceString("123456789"), 0xCBF43926u); // the CRC-32 check value
	EXPECT_EQ(Loc.FindDisplayString("Menu", "Play", "Play", "de").value_or("?"), "Spielen");
	// The entry exists, but a changed source string makes it stale, so the result is empty instead
	// of an outdated translation.
	EXPECT_FALSE(Loc.FindDisplayString("Menu", "Play", "Changed", "de").has_value());

	Loc.ClearDisplayStrings("fr");
	EXPECT_EQ(Play.ToString(), "Play");
	EXPECT_TRUE(FText::AsCultureInvariant(Play).IsCultureInvariant());
}

TEST_F(TextTest, CaseConversionIsCultureAware)
{
	const FText Word = FText::FromString("istanbul \xC4\xB1I");
	EXPECT_EQ(Word.ToUpper().ToString(), "ISTANBUL II");
	SetCulture("tr");
	EXPECT_EQ(Word.ToUpper().ToString(), "\xC4\xB0STANBUL II");
	EXPECT_EQ(FText::FromString("I\xC4\xB0").ToLower().ToString(), "\xC4\xB1i");
	SetCulture("en");
	EXPECT_EQ(FText::FromString("I").ToLower().ToString(), "i");
	// The sharp s becomes two letters, so conversion cannot work character by character in place.
	// The literal is split because the hex escape would otherwise take the following e as another
	// digit.
	EXPECT_EQ(FText::FromString("stra\xC3\x9F" "e").ToUpper().ToString(), "STRASSE");
	EXPECT_EQ(FText::FromString("bad \xFF").ToUpper().ToString(), "BAD \xEF\xBF\xBD"); // ill-formed input becomes U+FFFD
}

TEST_F(TextTest, CulturesByName)
{
	FInternationalization& I18N = FInternationalization::Get();
	const FCulturePtr German = I18N.GetCultureByName("de_DE");
	// Fatal on purpose, since the lines below dereference the pointer.
	ASSERT_TRUE(German);
	EXPECT_EQ(German->GetName(), "de-DE");
	EXPECT_EQ(German, I18N.GetCultureByName("de-DE"));
	EXPECT_EQ(German->GetTwoLetterISOLanguageName(), "de");
	EXPECT_EQ(German->GetThreeLetterISOLanguageName(), "deu");
	EXPECT_EQ(German->GetRegion(), "DE");
	EXPECT_EQ(German->GetEnglishName(), "German (Germany)");
	EXPECT_EQ(German->GetNativeName(), "Deutsch (Deutschland)");
	// The display name is given in the current language, so it equals the English name only while
	// English is set and changes once the language is French.
	EXPECT_EQ(German->GetDisplayName(), "German (Germany)");
	ASSERT_TRUE(I18N.SetCurrentLanguage("fr"));
	EXPECT_EQ(German->GetDisplayName(), "allemand (Allemagne)");
	EXPECT_EQ(I18N.GetCultureByName("zh-Hans-CN")->GetScript(), "Hans");
	EXPECT_EQ(I18N.GetCultureByName("ja")->GetName(), "ja");

	for (const char* Name : {"es", "tr", "pt-BR", "es-419", "fil"})
	{
		EXPECT_TRUE(I18N.GetCultureByName(Name)) << Name;
	}
	// Well-formed names with an unknown language or region must fail just like malformed ones.
	for (const char* Name : {"xx", "not a culture", "de--DE", "en-QQ", "-", "de-", "english", "und"})
	{
		EXPECT_FALSE(I18N.GetCultureByName(Name)) << Name;
	}
	EXPECT_TRUE(I18N.GetCultureByName("")->IsInvariant());
	EXPECT_EQ(I18N.GetInvariantCulture()->GetName(), "");

	// A bad name changes nothing; a change fires once.
	SetCulture("en");
	int32 Changes = 0;
	const FDelegateHandle Handle = I18N.OnCultureChanged().AddLambda([&Changes] { ++Changes; });
	EXPECT_FALSE(I18N.SetCurrentCulture("xx"));
	EXPECT_EQ(I18N.GetCurrentCulture()->GetName(), "en");
	// Setting the culture already in force succeeds but fires nothing, hence the count of 0 below.
	EXPECT_TRUE(I18N.SetCurrentCulture("en"));
	EXPECT_EQ(Changes, 0);
	EXPECT_TRUE(I18N.SetCurrentCulture("de"));
	EXPECT_EQ(Changes, 1);
	EXPECT_EQ(I18N.GetCurrentLanguage()->GetName(), "de");
	EXPECT_EQ(I18N.GetCurrentLocale()->GetName(), "de");
	// The lambda refers to the local counter. Left bound, it would write to a dead variable when
	// TearDown switches back to English.
	I18N.OnCultureChanged().Remove(Handle);
}

// Random patterns and arguments: the formatter must stay within its input.
TEST_F(TextTest, RandomPatternsFormatSafely)
{
	// The fixed seed gives the same patterns on each run, so a failure can be reproduced.
	std::mt19937 Random(7);
	// The pieces favour syntax over plain text so that unclosed and nested constructs come up
	// often. One is a UTF-8 sequence cut off after two of its three bytes. Lengths run from 0 to
	// 15 pieces, and nothing is checked but that formatting finishes.
	const char* Pieces[] = {"{", "}", "`", "0", "1", "Name", "|plural(", "one=", "other=", "\"", ",", ")", "(", "x", "\xE2\x82", "="};
	FFormatNamedArguments Named;
	Named.Add("Name", 1);
	Named.Add("0", FText::FromString("t"));
	for (int32 Iteration = 0; Iteration < 3000; ++Iteration)
	{
		std::string Pattern;
		const int32 Length = int32(Random() % 16);
		for (int32 I = 0; I < Length; ++I)
		{
			Pattern += Pieces[Random() % UE_ARRAY_COUNT(Pieces)];
		}
		(void)FText::Format(FText::FromString(Pattern), Named).ToString();
		(void)FText::Format(FText::FromString(Pattern), 1, 2.5).ToString();
	}
}

#undef LOCTEXT_NAMESPACE

TEST_F(TextTest, CollationLevelsDecideWhetherAccentsAndCaseCount)
{
	// Primary looks at base letters only, Secondary adds accents and Default also tells case
	// apart. The sharp s counts as "ss" at the primary level, whereas an extra letter makes a
	// difference at any level.
	const struct
	{
		const char* A;
		const char* B;
		ETextComparisonLevel::Type Level;
		bool bEqual;
	} Cases[] = {
		{"Resume", "résumé", ETextComparisonLevel::Primary, true},
		{"Resume", "résumé", ETextComparisonLevel::Secondary, false},
		{"resume", "RESUME", ETextComparisonLevel::Secondary, true},
		{"resume", "RESUME", ETextComparisonLevel::Default, false},
		{"Straße", "STRASSE", ETextComparisonLevel::Primary, true},
		{"shadow", "shadows", ETextComparisonLevel::Primary, false},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(FTextComparison::EqualTo(Case.A, Case.B, Case.Level), Case.bEqual) << Case.A << " / " << Case.B << " at " << int(Case.Level);
	}
	// Comparing character codes would put "Banana" first, because capitals precede small letters
	// there.
	EXPECT_LT(FTextComparison::CompareTo("apple", "Banana", ETextComparisonLevel::Primary), 0);
}

TEST_F(TextTest, WordBoundariesFollowTheLanguageAndIndexTheStoredString)
{
	// Cuts the text at each boundary and joins the pieces with bars. The offsets go straight into
	// Mid, so they must count the stored string's own units; offsets in other units would cut
	// "l'écran" short after the accented letter.
	auto Pieces = [](const FString& Text) {
		TArray<FString> Out;
		// Created anew in each call, so it follows the culture set just before the call.
		TSharedRef<IBreakIterator> Iterator = FBreakIterator::CreateWordBreakIterator();
		Iterator->SetString(Text);
		int32 Start = Iterator->ResetToBeginning();
		for (int32 End = Iterator->MoveToNext(); End != INDEX_NONE; End = Iterator->MoveToNext())
		{
			Out.Add(Text.Mid(Start, End - Start));
			Start = End;
		}
		return FString::Join(Out, TEXT("|"));
	};
	EXPECT_EQ(Pieces("Motion blur, l'écran"), FString("Motion| |blur|,| |l'écran"));
	EXPECT_EQ(Pieces(""), FString(""));
	SetCulture("ja");
	// Dictionary-based: a Japanese phrase falls into words without spaces.
	const FString Japanese = Pieces("画面の明るさ");
	// A longer result proves that at least one break was found without fixing where the dictionary
	// puts it; removing the bars must then restore the phrase, so nothing was lost or repeated.
	EXPECT_GT(Japanese.Len(), FString("画面の明るさ").Len()) << *Japanese;
	EXPECT_EQ(Japanese.Replace(TEXT("|"), TEXT("")), FString("画面の明るさ"));
}
