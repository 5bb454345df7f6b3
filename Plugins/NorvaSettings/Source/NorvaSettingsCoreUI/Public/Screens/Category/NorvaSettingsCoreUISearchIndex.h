#pragma once
// What a category screen's search matches against: one prepared entry per
// searchable item, its texts folded to lower case by the current culture and
// cut into words at the culture's word boundaries. In languages written with
// spaces each typed word must start a word of the entry; in Chinese,
// Japanese, Thai, Lao, Khmer and Burmese each typed part must appear
// anywhere. Capitals and accents never matter (primary-strength collation).
// Results rank by where the weakest word matched: name, other names,
// options, place, description. Game thread.

#include "CoreMinimal.h"
#include "NorvaSettingsCoreUISearchIndex.generated.h"

/** One searchable item, as a category screen's subclass describes it. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUISearchEntry
{
	GENERATED_BODY()

	/** Index of the entry's category in the screen's categories. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 CategoryIndex = -1;
	/** Identifies the item (the settings screen uses the setting's tag). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Key;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Name;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Description;
	/** The heading of the section it sits in; may be empty. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Section;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FText> Options;
	/** Other names it is known by. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FText> Keywords;
};

USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUISearchResult
{
	GENERATED_BODY()

	/** Index into the index's entries. */
	UPROPERTY(BlueprintReadOnly) int32 EntryIndex = -1;
	/** 0 (the name begins with the query) to 5 (found only in the description). */
	UPROPERTY(BlueprintReadOnly) uint8 Score = 5;
	/** The other name or option that matched, for scores 2 and 3. */
	UPROPERTY(BlueprintReadOnly) FText Detail;
};

struct FNorvaSettingsCoreUISearchIndex
{
	/** A text prepared for matching: its words and its folded whole. */
	struct FPart
	{
		FText Text;
		FString Folded;
		TArray<FString> Words;
	};
	struct FPreparedEntry
	{
		FNorvaSettingsCoreUISearchEntry Entry;
		FPart Name;
		TArray<FPart> Keywords;
		TArray<FPart> Options;
		/** The category's name, a blank, then the section. */
		FPart Place;
		FPart Description;
	};

	/** Prepares the entries in the current culture; CategoryNames by category index. */
	void Build(const TArray<FNorvaSettingsCoreUISearchEntry>& InEntries, const TArray<FText>& InCategoryNames);
	/** Built in the culture that is current now. */
	bool IsBuiltForCurrentCulture() const;

	/** The query's words by this index's rules, each once, at most MaxQueryWords; no word, no results. */
	TArray<FString> GetQueryWords(const FString& Query) const;
	/** The matching entries, best first (equal scores keep the entry order). */
	TArray<FNorvaSettingsCoreUISearchResult> Match(const FString& Query) const;
	/** Every entry with score 0, by name: for a script the on-screen keyboard cannot type. */
	TArray<FNorvaSettingsCoreUISearchResult> GetAllEntries() const;
	/** The letters the entries use, one per string by code, for the on-screen keyboard. */
	TArray<FString> CollectLetters() const;

	/** Where the result lives and why it matched ("Graphics, Shadows · Option: High"). */
	FText MakeCaption(const FNorvaSettingsCoreUISearchResult& Result) const;
	/** The category's name, or "{category}, {section}"; an unknown category counts as an empty name. */
	FText MakePlace(const FNorvaSettingsCoreUISearchEntry& Entry) const;

	/** A query of any length is cut to this many characters before it is matched (and in the field). */
	static constexpr int32 MaxQueryCharacters = 100;
	/** Words after these are not looked for: a pasted text would cost a pass over every entry per word. */
	static constexpr int32 MaxQueryWords = 8;
	/** The query's first MaxQueryCharacters characters (a character is never split). */
	static FString LimitQuery(const FString& Query);
	/** Nothing but white space (tabs, line ends, and the wide and no-break spaces): the same as nothing typed. */
	static bool IsBlank(const FString& Query);

	/** The folded text cut into words (an elided article and the word after its apostrophe both count). */
	static TArray<FString> MakeWords(const FString& Text);
	static FString Fold(const FString& Text);

	TArray<FPreparedEntry> Entries;
	TArray<FText> CategoryNames;
	FString CultureName;
	bool bUnspaced = false;
};
