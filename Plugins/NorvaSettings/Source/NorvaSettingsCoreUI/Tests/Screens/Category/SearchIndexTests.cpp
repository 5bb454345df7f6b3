// The category screen's search index: words by the culture's rules, prefix
// matching with accents and case ignored, substring matching in languages
// written without spaces, ranking by where the weakest word matched, the
// captions, the all-entries order and the on-screen keyboard's letters.

#include "Screens/Category/NorvaSettingsCoreUISearchIndex.h"

#include "Internationalization/Internationalization.h"

#include <gtest/gtest.h>

namespace
{
FNorvaSettingsCoreUISearchEntry MakeEntry(int32 Category, const char* Key, const char* Name, const char* Description, const char* Section = "",
	TArray<const char*> Options = {}, TArray<const char*> Keywords = {})
{
	FNorvaSettingsCoreUISearchEntry Entry;
	Entry.CategoryIndex = Category;
	Entry.Key = FName(Key);
	Entry.Name = FText::FromString(Name);
	Entry.Description = FText::FromString(Description);
	Entry.Section = FText::FromString(Section);
	for (const char* Option : Options)
	{
		Entry.Options.Add(FText::FromString(Option));
	}
	for (const char* Keyword : Keywords)
	{
		Entry.Keywords.Add(FText::FromString(Keyword));
	}
	return Entry;
}

class SearchIndexTest : public ::testing::Test
{
protected:
	void TearDown() override { FInternationalization::Get().SetCurrentCulture("en"); }

	void Build(const char* Culture = "en")
	{
		ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(Culture));
		const TArray<FNorvaSettingsCoreUISearchEntry> Entries = {
			MakeEntry(0, "Shadows", "Shadow Quality", "How detailed shadows are.", "Lighting", {"Low", "High", "Épique"}, {"Shade"}),
			MakeEntry(0, "Motion", "Motion Blur", "Smears fast movement.", "", {"Off", "On"}, {"Camera blur"}),
			MakeEntry(1, "Screen", "Luminosité de l'écran", "Rend l'image plus claire.", "Affichage"),
			MakeEntry(1, "Subtitles", "Subtitle Size", "Makes the lines easier to read in a dark scene."),
			MakeEntry(7, "Lost", "Orphan", "Belongs to no category."),
		};
		Index.Build(Entries, {FText::FromString("Graphics"), FText::FromString("Display")});
	}
	/** "Key:Score" per result, in order. */
	FString Run(const char* Query) const
	{
		TArray<FString> Out;
		for (const FNorvaSettingsCoreUISearchResult& Result : Index.Match(Query))
		{
			Out.Add(Index.Entries[Result.EntryIndex].Entry.Key.ToString() + ":" + FString::FromInt(Result.Score));
		}
		return FString::Join(Out, TEXT(" "));
	}

	FNorvaSettingsCoreUISearchIndex Index;
};

TEST_F(SearchIndexTest, MatchingAndRanking)
{
	Build();
	const struct
	{
		const char* Query;
		const char* Expected;
	} Cases[] = {
		{"sha", "Shadows:0"},                       // the name begins with the query
		{"quality", "Shadows:1"},                   // a later word of the name
		{"ality", ""},                              // the end of a word starts nothing
		{"SHADOW qual", "Shadows:0"},               // case ignored, every word in the name
		{"shadow shade", "Shadows:2"},              // one word only in another name
		{"motion camera", "Motion:2"},
		{"high", "Shadows:3"},                      // an option
		{"epique", "Shadows:3"},                    // accents ignored
		{"lighting", "Shadows:4"},                  // the section, part of the place
		{"graphics", "Shadows:4 Motion:4"},         // the category, part of the place
		{"subtitle dark", "Subtitles:5"},           // one word only in the description
		{"écran", "Screen:1"},                      // the word after an elided article
		{"l'écran", "Screen:1"},
		{"ecran lum", "Screen:1"},
		{"blur", "Motion:1"},
		{"shadow blur", ""},                        // no entry holds both
		{"  ,. ", ""},                              // no word
		{"orphan", "Lost:0"},                       // an unknown category is no failure
	};
	for (const auto& Case : Cases)
	{
		EXPECT_STREQ(*Run(Case.Query), Case.Expected) << Case.Query;
	}
	// Equal scores keep the entry order, better scores come first.
	EXPECT_STREQ(*Run("s"), "Shadows:0 Subtitles:0 Motion:5");
}

TEST_F(SearchIndexTest, PastedQueriesAreBoundedAndRepeatedWordsCountOnce)
{
	Build();
	EXPECT_EQ(Index.GetQueryWords("shadow Shadow SHADOW qual shadow"), (TArray<FString>{"shadow", "qual"}));

	// Five thousand one-letter words, and fifty thousand letters of one word.
	FString Letters;
	for (int32 Word = 0; Word < 5000; ++Word)
	{
		Letters += Word > 0 ? TEXT(" ") : TEXT("");
		Letters.AppendChar(TCHAR('a' + Word % 26));
	}
	const TArray<FString> Words = Index.GetQueryWords(Letters);
	ASSERT_FALSE(Words.IsEmpty());
	EXPECT_LT(Words.Num(), 26) << "capped below the distinct words given";
	EXPECT_EQ(Words[0], "a");
	EXPECT_EQ(Words[1], "b");
	const TArray<FString> Long = Index.GetQueryWords(FString::ChrN(50000, TCHAR('s')));
	ASSERT_EQ(Long.Num(), 1);
	EXPECT_LT(Long[0].Len(), 1000);
	EXPECT_STREQ(*Run(*("sha" + FString::ChrN(50000, TCHAR('x')))), "") << "the cut query still has to match";
}

TEST_F(SearchIndexTest, CaptionsSayWhereAndWhy)
{
	Build();
	auto CaptionOf = [this](const char* Query) {
		const TArray<FNorvaSettingsCoreUISearchResult> Results = Index.Match(Query);
		return Results.IsEmpty() ? FString("<none>") : Index.MakeCaption(Results[0]).ToString();
	};
	EXPECT_STREQ(*CaptionOf("shadow"), "Graphics, Lighting");
	EXPECT_STREQ(*CaptionOf("motion"), "Graphics");
	EXPECT_STREQ(*CaptionOf("shadow shade"), "Graphics, Lighting · Also called Shade");
	EXPECT_STREQ(*CaptionOf("shadow high"), "Graphics, Lighting · Option: High");
	EXPECT_STREQ(*CaptionOf("subtitle dark"), "Display · Found in the description");
	EXPECT_STREQ(*CaptionOf("orphan"), "");
}

TEST_F(SearchIndexTest, UnspacedLanguagesMatchPartsAnywhere)
{
	ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture("ja"));
	Index.Build({MakeEntry(0, "Brightness", "画面の明るさ", "暗い場面を見やすくします。"), MakeEntry(0, "Volume", "音量", "全体の音の大きさ。")},
		{FText::FromString("表示")});
	EXPECT_TRUE(Index.bUnspaced);
	EXPECT_STREQ(*Run("明るさ"), "Brightness:1") << "inside the name, not at a word start";
	EXPECT_STREQ(*Run("画面"), "Brightness:0");
	EXPECT_STREQ(*Run("大きさ"), "Volume:5");
	EXPECT_STREQ(*Run("画面 見やすく"), "Brightness:5") << "parts split at white space";
	EXPECT_STREQ(*Run("表示"), "Brightness:4 Volume:4");

	ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture("en"));
	EXPECT_FALSE(Index.IsBuiltForCurrentCulture());
}

TEST_F(SearchIndexTest, AllEntriesByNameAndTheKeyboardsLetters)
{
	Build();
	TArray<FString> Names;
	for (const FNorvaSettingsCoreUISearchResult& Result : Index.GetAllEntries())
	{
		EXPECT_EQ(Result.Score, 0);
		Names.Add(Index.Entries[Result.EntryIndex].Entry.Name.ToString());
	}
	EXPECT_STREQ(*FString::Join(Names, TEXT("|")), "Luminosité de l'écran|Motion Blur|Orphan|Shadow Quality|Subtitle Size");

	// Lower-cased, by code, one of each base letter: "é" goes with "e".
	const TArray<FString> Letters = Index.CollectLetters();
	EXPECT_TRUE(Letters.Contains(FString("e")));
	EXPECT_FALSE(Letters.Contains(FString("é")));
	EXPECT_FALSE(Letters.Contains(FString("S")));
	EXPECT_FALSE(Letters.ContainsByPredicate([](const FString& Letter) { return Letter == "'" || Letter == " " || Letter == "."; }));
	for (int32 Index2 = 1; Index2 < Letters.Num(); ++Index2)
	{
		EXPECT_LT(Letters[Index2 - 1], Letters[Index2]);
	}
}
} // namespace
