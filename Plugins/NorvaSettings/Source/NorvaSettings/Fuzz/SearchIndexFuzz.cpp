// Search queries against an index of the built-in collection, in a culture
// the first byte picks (spaced and unspaced languages): whatever the query
// (any script, control characters, ill-formed UTF-8, very long), matching
// ends, every result names a distinct entry, scores stay in range and in
// order, a detail is noted only for the scores that show one, captions can
// be made, and the same query gives the same results.

#include "NorvaFuzz.h"

#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Internationalization/Internationalization.h"
#include "Library/NorvaSettingsDefaultLibrary.h"
#include "Screens/Category/NorvaSettingsCoreUISearchIndex.h"
#include "UObject/StrongObjectPtr.h"

namespace
{
using NorvaFuzz::Printable;

const char* const Cultures[] = {"en", "fr", "de", "ja", "zh-Hans", "th", "ar", "ru"};

/** The collection's settings as the settings screen lists them, one entry each. */
TArray<FNorvaSettingsCoreUISearchEntry> MakeEntries(const UNorvaSettingsCollection& Collection, TArray<FText>& OutCategoryNames)
{
	TArray<FNorvaSettingsCoreUISearchEntry> Entries;
	for (int32 CategoryIndex = 0; CategoryIndex < Collection.Categories.Num(); ++CategoryIndex)
	{
		const FNorvaSettingsCategory& Category = Collection.Categories[CategoryIndex];
		OutCategoryNames.Add(Category.DisplayName);
		for (const UNorvaSetting* Setting : Category.Settings)
		{
			if (!Setting)
			{
				continue;
			}
			FNorvaSettingsCoreUISearchEntry& Entry = Entries.AddDefaulted_GetRef();
			Entry.CategoryIndex = CategoryIndex;
			Entry.Key = Setting->Tag.GetTagName();
			Entry.Name = Setting->DisplayName;
			Entry.Description = Setting->Description;
			Entry.Section = Setting->Section;
			Entry.Keywords = Setting->GetKeywordList();
			if (const UNorvaSettingChoice* Choice = Cast<UNorvaSettingChoice>(Setting))
			{
				for (const FNorvaSettingOption& Option : Choice->Options)
				{
					Entry.Options.Add(Option.DisplayName);
				}
			}
		}
	}
	return Entries;
}

/** One index per culture, built on first use. */
struct FIndices
{
	TStrongObjectPtr<UNorvaSettingsCollection> Collection;
	TArray<FNorvaSettingsCoreUISearchEntry> Entries;
	TArray<FText> CategoryNames;
	FNorvaSettingsCoreUISearchIndex ByCulture[UE_ARRAY_COUNT(Cultures)];
	bool bBuilt[UE_ARRAY_COUNT(Cultures)] = {};

	FIndices()
		: Collection(FNorvaSettingsDefaultLibrary::BuildCollection())
	{
		Entries = MakeEntries(*Collection, CategoryNames);
	}
	static FIndices& Get()
	{
		static FIndices Instance;
		return Instance;
	}
	const FNorvaSettingsCoreUISearchIndex& For(int32 Culture)
	{
		FInternationalization::Get().SetCurrentCulture(Cultures[Culture]);
		if (!bBuilt[Culture])
		{
			ByCulture[Culture].Build(Entries, CategoryNames);
			bBuilt[Culture] = true;
		}
		return ByCulture[Culture];
	}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	NorvaFuzz::FInput Input(Data, Size);
	const int32 Culture = Input.Byte() % int32(UE_ARRAY_COUNT(Cultures));
	const FString Query(Input.Rest());
	FIndices& Indices = FIndices::Get();
	const FNorvaSettingsCoreUISearchIndex& Index = Indices.For(Culture);
	FUZZ_CHECK(!Index.Entries.IsEmpty(), "the built-in collection has settings");

	const TArray<FNorvaSettingsCoreUISearchResult> Results = Index.Match(Query);
	FUZZ_CHECK(Results.Num() <= Index.Entries.Num(), Printable(*Query));
	TSet<int32> Seen;
	for (int32 At = 0; At < Results.Num(); ++At)
	{
		const FNorvaSettingsCoreUISearchResult& Result = Results[At];
		FUZZ_CHECK(Index.Entries.IsValidIndex(Result.EntryIndex), Printable(*Query));
		bool bAlreadySeen = false;
		Seen.Add(Result.EntryIndex, &bAlreadySeen);
		FUZZ_CHECK(!bAlreadySeen, "an entry twice for " + Printable(*Query));
		FUZZ_CHECK(Result.Score <= 5, Printable(*Query));
		FUZZ_CHECK(At == 0 || Results[At - 1].Score <= Result.Score, "ranked out of order for " + Printable(*Query));
		FUZZ_CHECK(Result.Score == 2 || Result.Score == 3 || Result.Detail.IsEmpty(), Printable(*Query));
		Index.MakeCaption(Result);
	}
	if (Index.GetQueryWords(Query).IsEmpty())
	{
		FUZZ_CHECK(Results.IsEmpty(), "no word, no results: " + Printable(*Query));
	}

	const TArray<FNorvaSettingsCoreUISearchResult> Again = Index.Match(Query);
	FUZZ_CHECK(Again.Num() == Results.Num(), Printable(*Query));
	for (int32 At = 0; At < Again.Num(); ++At)
	{
		FUZZ_CHECK(Again[At].EntryIndex == Results[At].EntryIndex && Again[At].Score == Results[At].Score, Printable(*Query));
	}
	return 0;
}
