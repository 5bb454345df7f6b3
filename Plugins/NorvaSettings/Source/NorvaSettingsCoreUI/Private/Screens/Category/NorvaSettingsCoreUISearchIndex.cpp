/*
 * Prepares the setting entries for text search and answers queries with scored results. Build
 * folds each text and cuts it into words once, so Match only has to compare the query's words with
 * these parts. Spaced languages match from the start of a word, unspaced ones anywhere in the
 * text, and both ignore case and accents. Results refer to entries by index, so they hold only
 * until the next Build. The prepared texts also supply the letters for an on-screen keyboard and
 * the captions that tell where a result was found.
 */
#include "Screens/Category/NorvaSettingsCoreUISearchIndex.h"

#include "Algo/Sort.h"
#include "Internationalization/BreakIterator.h"
#include "Internationalization/Culture.h"
#include "Internationalization/Internationalization.h"
#include "Misc/StringUtils.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUICategoryScreen"

namespace
{
/** Beyond this many letters the keyboard takes them all, without the accent check. */
constexpr int32 MaxLettersToMerge = 240;

// Tells words from the spaces and punctuation that a word break also returns as pieces.
bool HasLetterOrDigit(const FString& Text)
{
	for (size_t Pos = 0; Pos < size_t(Text.Len());)
	{
		size_t Length = 0;
		const char32_t Char = StringUtils::DecodeCodePointAt(Text, Pos, Length);
		if (FChar::IsAlpha(Char) || FChar::IsDigit(Char))
		{
			return true;
		}
		// Moves on by at least one byte, so a sequence that decodes to length 0 can't stop the
		// loop. The other loops over code points do the same.
		Pos += FMath::Max<size_t>(Length, 1);
	}
	return false;
}

/** Byte offsets where each code point of Text ends, in order. */
TArray<int32> CodePointEnds(const FString& Text)
{
	TArray<int32> Ends;
	for (size_t Pos = 0; Pos < size_t(Text.Len());)
	{
		Pos += FMath::Max<size_t>(StringUtils::CodePointLengthAt(Text, Pos), 1);
		Ends.Add(int32(Pos));
	}
	return Ends;
}

// Primary level compares base letters only, so "é" equals "E".
bool PrimaryEqual(const FString& A, const FString& B) { return FTextComparison::EqualTo(A, B, ETextComparisonLevel::Primary); }

/** Some prefix of Word, one code point or longer, equals Query with accents and case ignored. */
bool MatchesPrefix(const FString& Query, const FString& Word)
{
	if (Query.IsEmpty())
	{
		return false;
	}
	// Tries each prefix instead of cutting Word to the query's length, since equal texts can
	// differ in length: "é" may be one code point or two. For "ecr" and "écran" the third prefix,
	// "écr", matches.
	for (const int32 End : CodePointEnds(Word))
	{
		if (PrimaryEqual(Query, Word.Left(End)))
		{
			return true;
		}
	}
	return false;
}

/** Unspaced languages: the folded string holds Query anywhere, accents and case ignored. */
bool ContainsPart(const FString& Query, const FString& Folded)
{
	if (Query.IsEmpty() || Folded.Len() < Query.Len())
	{
		return false;
	}
	// The cheap plain search settles most direct hits; only a miss goes on to the slower
	// comparison that ignores accents.
	if (Folded.Contains(Query, ESearchCase::IgnoreCase))
	{
		return true;
	}
	const int32 QueryPoints = int32(StringUtils::CodePointCount(Query));
	const TArray<int32> Ends = CodePointEnds(Folded);
	// Slides a window as many code points wide as the query: a query of 2 over a text of 5 tries 4
	// places. Windows start and end at code point borders, so no character is split.
	for (int32 First = 0; First + QueryPoints <= Ends.Num(); ++First)
	{
		const int32 Start = First == 0 ? 0 : Ends[First - 1];
		if (PrimaryEqual(Query, Folded.Mid(Start, Ends[First + QueryPoints - 1] - Start)))
		{
			return true;
		}
	}
	return false;
}

/** An already folded text cut into words (see MakeWords). */
TArray<FString> WordsOfFolded(const FString& Folded)
{
	TArray<FString> Words;
	if (Folded.IsEmpty())
	{
		return Words;
	}
	const TSharedRef<IBreakIterator> Iterator = FBreakIterator::CreateWordBreakIterator();
	Iterator->SetString(Folded);
	int32 Start = Iterator->ResetToBeginning();
	// Each piece lies between two neighbouring breaks, so Start takes over the old End before the
	// iterator moves.
	for (int32 End = Iterator->MoveToNext(); End != INDEX_NONE; Start = End, End = Iterator->MoveToNext())
	{
		const FString Piece = Folded.Mid(Start, End - Start);
		if (!HasLetterOrDigit(Piece))
		{
			continue;
		}
		Words.Add(Piece);
		// "l'écran" is found by "écran" too.
		for (size_t Pos = 0; Pos < size_t(Piece.Len());)
		{
			size_t Length = 0;
			const char32_t Char = StringUtils::DecodeCodePointAt(Piece, Pos, Length);
			Pos += FMath::Max<size_t>(Length, 1);
			// Pos is already past the apostrophe, so the rest of the piece becomes a word of its
			// own: "rock'n'roll" also gives "n'roll" and "roll". An apostrophe at the very end
			// adds nothing.
			if ((Char == U'\'' || Char == U'\u2019') && Pos < size_t(Piece.Len()))
			{
				Words.Add(Piece.Mid(int32(Pos)));
			}
		}
	}
	return Words;
}

// Text is kept as written for captions, Folded serves the unspaced search, the letters and the
// name check, and Words serves the spaced search.
FNorvaSettingsCoreUISearchIndex::FPart MakePart(const FText& Text)
{
	FNorvaSettingsCoreUISearchIndex::FPart Part;
	Part.Text = Text;
	Part.Folded = FNorvaSettingsCoreUISearchIndex::Fold(Text.ToString());
	Part.Words = WordsOfFolded(Part.Folded);
	return Part;
}
} // namespace

// Only lowers the case; accents stay and are ignored when comparing. Query and entries both have
// to pass through here to be comparable.
FString FNorvaSettingsCoreUISearchIndex::Fold(const FString& Text) { return FText::AsCultureInvariant(Text).ToLower().ToString(); }

TArray<FString> FNorvaSettingsCoreUISearchIndex::MakeWords(const FString& Text) { return WordsOfFolded(Fold(Text)); }

// Replaces the earlier contents and records the culture they were made for, which
// IsBuiltForCurrentCulture checks later.
void FNorvaSettingsCoreUISearchIndex::Build(const TArray<FNorvaSettingsCoreUISearchEntry>& InEntries, const TArray<FText>& InCategoryNames)
{
	const FCultureRef Culture = FInternationalization::Get().GetCurrentCulture();
	CultureName = Culture->GetName();
	const FString Language = Culture->GetTwoLetterISOLanguageName();
	// These languages put no spaces between words, so a match from the start of a word would miss
	// too much.
	bUnspaced = Language == TEXT("zh") || Language == TEXT("ja") || Language == TEXT("th") || Language == TEXT("lo") || Language == TEXT("km") ||
				Language == TEXT("my");
	CategoryNames = InCategoryNames;
	Entries.Reset();
	Entries.Reserve(InEntries.Num());
	for (const FNorvaSettingsCoreUISearchEntry& Entry : InEntries)
	{
		FPreparedEntry& Prepared = Entries.AddDefaulted_GetRef();
		Prepared.Entry = Entry;
		Prepared.Name = MakePart(Entry.Name);
		for (const FText& Keyword : Entry.Keywords)
		{
			Prepared.Keywords.Add(MakePart(Keyword));
		}
		for (const FText& Option : Entry.Options)
		{
			Prepared.Options.Add(MakePart(Option));
		}
		const FText CategoryName = CategoryNames.IsValidIndex(Entry.CategoryIndex) ? CategoryNames[Entry.CategoryIndex] : FText::GetEmpty();
		// Category and section are searched as one text, so a query may name either or both. An
		// invalid category index leaves just the section.
		Prepared.Place = MakePart(FText::FromString(CategoryName.ToString() + TEXT(" ") + Entry.Section.ToString()));
		Prepared.Description = MakePart(Entry.Description);
	}
}

bool FNorvaSettingsCoreUISearchIndex::IsBuiltForCurrentCulture() const
{
	return CultureName == FInternationalization::Get().GetCurrentCulture()->GetName();
}

FString FNorvaSettingsCoreUISearchIndex::LimitQuery(const FString& Query)
{
	if (StringUtils::CodePointCount(Query) <= size_t(MaxQueryCharacters))
	{
		return Query;
	}
	// The limit counts code points but the string is cut by bytes, so the offset is looked up to
	// avoid splitting a character.
	return Query.Left(int32(StringUtils::ByteOffsetOfCodePoint(Query, size_t(MaxQueryCharacters))));
}

// An empty query is blank too.
bool FNorvaSettingsCoreUISearchIndex::IsBlank(const FString& Query)
{
	for (size_t Pos = 0; Pos < size_t(Query.Len());)
	{
		size_t Length = 0;
		const char32_t Char = StringUtils::DecodeCodePointAt(Query, Pos, Length);
		Pos += FMath::Max<size_t>(Length, 1);
		// Code points from 0x80 up are compared with the Unicode spaces directly, because a cast
		// to a narrower TCHAR could lose their upper bits.
		const bool bSpace = (Char < 0x80 && FChar::IsWhitespace(TCHAR(Char))) || Char == 0x85 || Char == 0xA0 || Char == 0x1680
			|| (Char >= 0x2000 && Char <= 0x200A) || Char == 0x2028 || Char == 0x2029 || Char == 0x202F || Char == 0x205F || Char == 0x3000;
		if (!bSpace)
		{
			return false;
		}
	}
	return true;
}

TArray<FString> FNorvaSettingsCoreUISearchIndex::GetQueryWords(const FString& Query) const
{
	TArray<FString> Pieces;
	if (!bUnspaced)
	{
		// An apostrophe adds its tail here as well: "l'écran" becomes "l'écran" and "écran", and
		// an entry has to match both.
		Pieces = MakeWords(LimitQuery(Query));
	}
	else
	{
		Fold(LimitQuery(Query)).ParseIntoArrayWS(Pieces);
		Pieces.RemoveAll([](const FString& Piece) { return !HasLetterOrDigit(Piece); });
	}
	// A repeated word finds nothing more.
	TArray<FString> Words;
	for (const FString& Piece : Pieces)
	{
		// The limit counts different words, as repeats are not added: "a a b" uses up two.
		if (Words.Num() == MaxQueryWords)
		{
			break;
		}
		if (!Words.Contains(Piece))
		{
			Words.Add(Piece);
		}
	}
	return Words;
}

TArray<FNorvaSettingsCoreUISearchResult> FNorvaSettingsCoreUISearchIndex::Match(const FString& Query) const
{
	TArray<FNorvaSettingsCoreUISearchResult> Results;
	const FString Limited = LimitQuery(Query);
	const TArray<FString> Words = GetQueryWords(Limited);
	// Covers blank queries and those made of punctuation alone; without this each entry would
	// pass, having no word to fail.
	if (Words.IsEmpty())
	{
		return Results;
	}
	const FString FoldedQuery = Fold(Limited).TrimStartAndEnd();
	auto Holds = [this](const FString& Word, const FPart& Part) {
		return bUnspaced ? ContainsPart(Word, Part.Folded)
						 : Part.Words.ContainsByPredicate([&Word](const FString& PartWord) { return MatchesPrefix(Word, PartWord); });
	};
	for (int32 EntryIndex = 0; EntryIndex < Entries.Num(); ++EntryIndex)
	{
		const FPreparedEntry& Entry = Entries[EntryIndex];
		// Each word gets the kind of the first part that holds it: 1 name, 2 keyword, 3 option, 4
		// place, 5 description. The entry's score is its worst word, so one word in the name and
		// one in a keyword give 2.
		uint8 Score = 1;
		FText Detail;
		bool bMatched = true;
		for (const FString& Word : Words)
		{
			uint8 Kind = 0;
			FText Noted;
			if (Holds(Word, Entry.Name))
			{
				Kind = 1;
			}
			else if (const FPart* Keyword = Entry.Keywords.FindByPredicate([&](const FPart& Part) { return Holds(Word, Part); }))
			{
				Kind = 2;
				Noted = Keyword->Text;
			}
			else if (const FPart* Option = Entry.Options.FindByPredicate([&](const FPart& Part) { return Holds(Word, Part); }))
			{
				Kind = 3;
				Noted = Option->Text;
			}
			else if (Holds(Word, Entry.Place))
			{
				Kind = 4;
			}
			else if (Holds(Word, Entry.Description))
			{
				Kind = 5;
			}
			else
			{
				bMatched = false;
				break;
			}
			// The detail follows the word that set the score. On a tie the first one stays, and a
			// later word found in the place or description clears it.
			if (Kind > Score)
			{
				Score = Kind;
				Detail = Noted;
			}
		}
		if (!bMatched)
		{
			continue;
		}
		// The whole query at the start of the name ranks first: "master vol" gives "Master Volume"
		// 0, while "vol" leaves it at 1.
		if (Score == 1 && MatchesPrefix(FoldedQuery, Entry.Name.Folded))
		{
			Score = 0;
		}
		FNorvaSettingsCoreUISearchResult& Result = Results.AddDefaulted_GetRef();
		Result.EntryIndex = EntryIndex;
		Result.Score = Score;
		Result.Detail = (Score == 2 || Score == 3) ? Detail : FText::GetEmpty();
	}
	// Lower scores come first; being stable, the sort keeps entries with the same score in the
	// order they were built.
	Algo::StableSort(Results, [](const FNorvaSettingsCoreUISearchResult& A, const FNorvaSettingsCoreUISearchResult& B) { return A.Score < B.Score; });
	return Results;
}

TArray<FNorvaSettingsCoreUISearchResult> FNorvaSettingsCoreUISearchIndex::GetAllEntries() const
{
	TArray<FNorvaSettingsCoreUISearchResult> Results;
	for (int32 EntryIndex = 0; EntryIndex < Entries.Num(); ++EntryIndex)
	{
		FNorvaSettingsCoreUISearchResult& Result = Results.AddDefaulted_GetRef();
		Result.EntryIndex = EntryIndex;
		// Nothing was searched for, so the score of 0 makes MakeCaption show the place alone.
		Result.Score = 0;
	}
	Algo::StableSort(Results, [this](const FNorvaSettingsCoreUISearchResult& A, const FNorvaSettingsCoreUISearchResult& B) {
		return Entries[A.EntryIndex].Entry.Name.CompareTo(Entries[B.EntryIndex].Entry.Name) < 0;
	});
	return Results;
}

TArray<FString> FNorvaSettingsCoreUISearchIndex::CollectLetters() const
{
	TSet<char32_t> Found;
	auto Collect = [&Found](const FPart& Part) {
		// Reads the folded text, so capitals don't add letters of their own.
		for (size_t Pos = 0; Pos < size_t(Part.Folded.Len());)
		{
			size_t Length = 0;
			const char32_t Char = StringUtils::DecodeCodePointAt(Part.Folded, Pos, Length);
			Pos += FMath::Max<size_t>(Length, 1);
			if (FChar::IsAlpha(Char))
			{
				Found.Add(Char);
			}
		}
	};
	for (const FPreparedEntry& Entry : Entries)
	{
		Collect(Entry.Name);
		for (const FPart& Part : Entry.Keywords)
		{
			Collect(Part);
		}
		for (const FPart& Part : Entry.Options)
		{
			Collect(Part);
		}
		Collect(Entry.Place);
		Collect(Entry.Description);
	}
	TArray<char32_t> Sorted = Found.Array();
	// Code point order puts a plain letter before its accented forms: "e" is taken first and "é"
	// is then skipped as equal. If only "é" occurs, it stays.
	Sorted.Sort();
	// Each letter is compared with all those taken so far, which grows costly for large scripts.
	// 240 letters are still merged, 241 are not.
	const bool bMerge = Sorted.Num() <= MaxLettersToMerge;
	TArray<FString> Letters;
	for (const char32_t Char : Sorted)
	{
		FString Letter;
		StringUtils::AppendCodePoint(Letter, Char);
		if (bMerge && Letters.ContainsByPredicate([&Letter](const FString& Taken) { return PrimaryEqual(Taken, Letter); }))
		{
			continue;
		}
		Letters.Add(Letter);
	}
	return Letters;
}

FText FNorvaSettingsCoreUISearchIndex::MakePlace(const FNorvaSettingsCoreUISearchEntry& Entry) const
{
	const FText Category = CategoryNames.IsValidIndex(Entry.CategoryIndex) ? CategoryNames[Entry.CategoryIndex] : FText::GetEmpty();
	// Without a section the category stands alone, with no comma after it.
	return Entry.Section.IsEmpty() ? Category : FText::Format(LOCTEXT("SearchPlace", "{0}, {1}"), Category, Entry.Section);
}

FText FNorvaSettingsCoreUISearchIndex::MakeCaption(const FNorvaSettingsCoreUISearchResult& Result) const
{
	if (!Entries.IsValidIndex(Result.EntryIndex))
	{
		return FText::GetEmpty();
	}
	const FText Place = MakePlace(Entries[Result.EntryIndex].Entry);
	// Names the match only where the row itself wouldn't show it. Scores 0 and 1 are visible in
	// the name and 4 in the place, so these get the place alone.
	switch (Result.Score)
	{
	case 2:
		return FText::Format(LOCTEXT("SearchCaptionKeyword", "{0} · Also called {1}"), Place, Result.Detail);
	case 3:
		return FText::Format(LOCTEXT("SearchCaptionOption", "{0} · Option: {1}"), Place, Result.Detail);
	case 5:
		return FText::Format(LOCTEXT("SearchCaptionDescription", "{0} · Found in the description"), Place);
	default:
		return Place;
	}
}

#undef LOCTEXT_NAMESPACE
