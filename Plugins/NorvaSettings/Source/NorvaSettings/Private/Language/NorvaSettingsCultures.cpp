/*
 * Serves language settings: it lists, sorts and names cultures, applies and saves the chosen one,
 * and translates single texts into a language other than the current one. The entry points go
 * through one default reader for engine queries and one default writer for changes. Cached
 * localization resources, and the reverse indices built from them, live in a process-wide state
 * keyed by lower-cased culture code. A cache entry is filled on first use and then kept until
 * module shutdown clears it. The startup culture state must be captured before a setting is
 * applied, since until then startup queries answer from the live state.
 */
#include "Language/NorvaSettingsCultures.h"
#include "Language/NorvaSettingsCulturesPrivate.h"

#include "HAL/FileManager.h"
#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"
#include "Internationalization/TextLocalizationResource.h"
#include "Logging/MessageLog.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "Misc/StringUtils.h"
#include "NorvaSettingsCoreSetupProblem.h"

#include <string>

#define LOCTEXT_NAMESPACE "NorvaSettingsCultures"

namespace
{
// ---- UTF-8 and UTF-16 ----

/** Sorting compares UTF-16 code units, so names order as they do on the engine's strings. */
std::u16string ToUtf16(const FString& Text)
{
	// Len() counts code units, which bound the code points, so one reserve covers text without
	// surrogate pairs.
	std::u16string Out;
	Out.reserve(size_t(Text.Len()));
	for (size_t Pos = 0; Pos < size_t(Text.Len());)
	{
		size_t Length = 0;
		const char32_t CodePoint = StringUtils::DecodeCodePointAt(Text, Pos, Length);
		if (CodePoint >= 0x10000)
		{
			// Code points above the basic plane become a surrogate pair. U+1F600 minus 0x10000 is
			// 0xF600: its top ten bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give
			// 0xDE00.
			Out += char16_t(0xD800 + ((CodePoint - 0x10000) >> 10));
			Out += char16_t(0xDC00 + ((CodePoint - 0x10000) & 0x3FF));
		}
		else
		{
			Out += char16_t(CodePoint);
		}
		// A decode that reports no length still moves on by one unit, otherwise the loop would not
		// end.
		Pos += Length ? Length : 1;
	}
	return Out;
}

// ---- Sort folding ----

struct FFoldRange
{
	// Both ends are inclusive. Only lower-case letters are listed, so a character has to be
	// lower-cased before it is looked up.
	char32_t First;
	char32_t Last;
	char Plain;
};

// Accented Latin letters that sort with their plain letter.
constexpr FFoldRange FoldRanges[] = {
	{0x00E0, 0x00E6, 'a'}, {0x0101, 0x0101, 'a'}, {0x0103, 0x0103, 'a'}, {0x0105, 0x0105, 'a'},
	{0x00E7, 0x00E7, 'c'}, {0x0107, 0x0107, 'c'}, {0x0109, 0x0109, 'c'}, {0x010B, 0x010B, 'c'}, {0x010D, 0x010D, 'c'},
	{0x010F, 0x010F, 'd'}, {0x0111, 0x0111, 'd'},
	{0x00E8, 0x00EB, 'e'}, {0x0113, 0x0113, 'e'}, {0x0115, 0x0115, 'e'}, {0x0117, 0x0117, 'e'}, {0x0119, 0x0119, 'e'},
	{0x011B, 0x011B, 'e'},
	{0x011D, 0x011D, 'g'}, {0x011F, 0x011F, 'g'}, {0x0121, 0x0121, 'g'}, {0x0123, 0x0123, 'g'},
	{0x0125, 0x0125, 'h'}, {0x0127, 0x0127, 'h'},
	{0x00EC, 0x00EF, 'i'}, {0x0129, 0x0129, 'i'}, {0x012B, 0x012B, 'i'}, {0x012D, 0x012D, 'i'}, {0x012F, 0x012F, 'i'},
	{0x0131, 0x0131, 'i'},
	{0x0135, 0x0135, 'j'},
	{0x0137, 0x0137, 'k'},
	{0x013A, 0x013A, 'l'}, {0x013C, 0x013C, 'l'}, {0x013E, 0x013E, 'l'}, {0x0140, 0x0140, 'l'}, {0x0142, 0x0142, 'l'},
	{0x00F1, 0x00F1, 'n'}, {0x0144, 0x0144, 'n'}, {0x0146, 0x0146, 'n'}, {0x0148, 0x0148, 'n'},
	{0x00F2, 0x00F6, 'o'}, {0x00F8, 0x00F8, 'o'}, {0x014D, 0x014D, 'o'}, {0x014F, 0x014F, 'o'}, {0x0151, 0x0151, 'o'},
	{0x0153, 0x0153, 'o'},
	{0x0155, 0x0155, 'r'}, {0x0157, 0x0157, 'r'}, {0x0159, 0x0159, 'r'},
	{0x00DF, 0x00DF, 's'}, {0x015B, 0x015B, 's'}, {0x015D, 0x015D, 's'}, {0x015F, 0x015F, 's'}, {0x0161, 0x0161, 's'},
	{0x0163, 0x0163, 't'}, {0x0165, 0x0165, 't'}, {0x0167, 0x0167, 't'},
	{0x00F9, 0x00FC, 'u'}, {0x0169, 0x0169, 'u'}, {0x016B, 0x016B, 'u'}, {0x016D, 0x016D, 'u'}, {0x016F, 0x016F, 'u'},
	{0x0171, 0x0171, 'u'}, {0x0173, 0x0173, 'u'},
	{0x0175, 0x0175, 'w'},
	{0x00FD, 0x00FD, 'y'}, {0x00FF, 0x00FF, 'y'}, {0x0177, 0x0177, 'y'},
	{0x017A, 0x017A, 'z'}, {0x017C, 0x017C, 'z'}, {0x017E, 0x017E, 'z'},
};

/** The letter a character sorts as; 0 drops it (combining marks). */
char32_t FoldForSort(char32_t CodePoint)
{
	// Dropping the marks makes a letter followed by a combining accent sort the same as its
	// single-character form.
	if (CodePoint >= 0x0300 && CodePoint <= 0x036F)
	{
		return 0;
	}
	// A linear scan is enough, and the order of the ranges does not matter because they do not
	// overlap. U+00E9 falls in 0x00E8 to 0x00EB and returns 'e'.
	for (const FFoldRange& Range : FoldRanges)
	{
		if (CodePoint >= Range.First && CodePoint <= Range.Last)
		{
			return char32_t(Range.Plain);
		}
	}
	// Characters outside the table, such as plain ASCII or other scripts, sort by their own code
	// point.
	return CodePoint;
}

// ---- Process-wide state ----

using FReverseIndex = TMap<FString, FTextId>;

// The maps hold shared pointers, so a resource or index stays at its address when another culture
// is added and the map grows. The accessors below rely on this when they return references.
struct FCulturesState
{
	FNorvaSettingsCultures::FFontCheck FontCheck;
	// Keyed by the lower-cased culture code: a code is looked up ignoring case.
	TMap<FString, TSharedPtr<const FTextLocalizationResource>> Localizations;
	// Each index is derived from the entry of the same key in Localizations, so the two maps have
	// to be cleared together.
	TMap<FString, TSharedPtr<const FReverseIndex>> ReverseIndices;
};

FCulturesState& GetState()
{
	// Built on first call, so it does not depend on the order in which static objects are
	// initialized.
	static FCulturesState State;
	return State;
}

bool IsDisplayable(const FString& String)
{
	// With no check set, each string counts as displayable and names are shown natively.
	const FNorvaSettingsCultures::FFontCheck& Check = GetState().FontCheck;
	return !Check || Check(String);
}

bool ContainsIgnoreCase(const TArray<FString>& Names, std::string_view Name)
{
	return Names.ContainsByPredicate([Name](const FString& Entry) { return Entry.Equals(Name, ESearchCase::IgnoreCase); });
}

/** The engine's culture for a code; null for an empty code or one that names no culture. */
FCulturePtr FindCulture(const FString& CultureCode)
{
	if (CultureCode.IsEmpty())
	{
		return nullptr;
	}
	FCulturePtr Culture = FInternationalization::Get().GetCultureByName(CultureCode);
	// The invariant culture stands for no real language, so it is treated as not found.
	return (Culture && !Culture->IsInvariant()) ? Culture : nullptr;
}

FString GetNativeDisplayName(const FString& CultureCode)
{
	const FCulturePtr Culture = FindCulture(CultureCode);
	if (!Culture)
	{
		// An unknown culture shows its raw code, so a list entry still has something to display
		// and to sort by.
		return CultureCode;
	}
	return NorvaSettingsCulturesPrivate::CapitalizeNativeName(Culture->GetNativeName(), Culture->GetTwoLetterISOLanguageName());
}

/** Empty when the culture is unknown or its English name is just its code. */
FString GetEnglishName(const FString& CultureCode)
{
	const FCulturePtr Culture = FindCulture(CultureCode);
	if (!Culture)
	{
		return {};
	}
	FString English = Culture->GetEnglishName();
	return English.Equals(CultureCode, ESearchCase::IgnoreCase) ? FString() : English;
}

/** The game's localization folders and those other modules add. */
TArray<FString> GetLocalizationPaths()
{
	// Game folders come first and additional ones are appended. The order matters because the
	// loader lets the earlier folder win among files of one culture name.
	TArray<FString> Paths = FTextLocalizationManager::GetGameLocalizationPaths();
	TArray<FString> Additional;
	FTextLocalizationManager::GatherAdditionalLocResPathsCallback.Broadcast(Additional);
	for (const FString& Path : Additional)
	{
		// Paths from the callback may be relative; they are taken from the project folder and
		// normalized so that the duplicate test below compares like with like.
		FString Full = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir(), Path);
		FPaths::NormalizeDirectoryName(Full);
		if (!Full.IsEmpty() && !Paths.Contains(Full))
		{
			Paths.Add(MoveTemp(Full));
		}
	}
	return Paths;
}

/** The culture's localization from files, read once per process. */
const FTextLocalizationResource& GetLoadedLocalization(const FString& CultureCode)
{
	auto& Cache = GetState().Localizations;
	// "de-AT" and "de-at" share one entry, so the files are not read twice for a difference in
	// case.
	const FString CacheKey = CultureCode.ToLower();
	if (const TSharedPtr<const FTextLocalizationResource>* Found = Cache.Find(CacheKey))
	{
		return **Found;
	}
	const TSharedRef<FTextLocalizationResource> Resource = MakeShared<FTextLocalizationResource>();
	// Only names of real cultures reach file paths: the engine lists none for anything else.
	const TArray<FString> Names = FInternationalization::Get().GetPrioritizedCultureNames(CultureCode);
	if (!Names.IsEmpty())
	{
		const TArray<FString> Paths = GetLocalizationPaths();
		IFileManager& FileManager = IFileManager::Get();
		// The most specific name loads first and wins (lower priority); among files of one name the earlier folder stays.
		for (int32 Priority = 0; Priority < Names.Num(); ++Priority)
		{
			for (const FString& Path : Paths)
			{
				// The file is named after its folder: a path ending in "Localization/Game" with
				// the name "de" gives "Localization/Game/de/Game.locres". For "de-AT" the names
				// are "de-AT" at priority 0, then "de" at priority 1, which fills in what the
				// first lacks.
				const FString File = FPaths::Combine(Path, Names[Priority], FPaths::GetCleanFilename(Path) + ".locres");
				if (FileManager.FileExists(File))
				{
					Resource->LoadFromFile(File, Priority);
				}
			}
		}
	}
	// An empty resource is cached as well, so a culture without files is not searched for again.
	// Files added later stay unseen until the cache is cleared.
	Cache.Add(CacheKey, Resource);
	return *Resource;
}

/** Localized string -> text identity for one language's loaded localization. */
const FReverseIndex& GetReverseIndex(const FString& CultureCode)
{
	auto& Cache = GetState().ReverseIndices;
	const FString CacheKey = CultureCode.ToLower();
	if (const TSharedPtr<const FReverseIndex>* Found = Cache.Find(CacheKey))
	{
		return **Found;
	}
	const TSharedRef<FReverseIndex> Index = MakeShared<FReverseIndex>();
	// Goes through the loaded localization, so building an index also fills the Localizations
	// cache for this culture.
	for (const auto& [Id, Entry] : GetLoadedLocalization(CultureCode).Entries)
	{
		// Entries iterate by identity, so when two share a string the same one wins on every run.
		if (!Index->Contains(Entry.LocalizedString))
		{
			Index->Add(Entry.LocalizedString, Id);
		}
	}
	Cache.Add(CacheKey, Index);
	return *Index;
}

// ---- Default reader and writer ----

class FNorvaSettingsDefaultCultures final : public FNorvaSettingsCultures
{
public:
	TArray<FString> GetAvailableCultureNames() override
	{
		const uint64 Revision = FTextLocalizationManager::Get().GetLocalizationRevision();
		// The separate flag is needed because the stored revision starts at 0, which could equal
		// the engine's revision before a list was ever built.
		if (!bAvailableCultureNamesBuilt || Revision != AvailableCultureNamesRevision)
		{
			AvailableCultureNames.Reset();
			FInternationalization& I18N = FInternationalization::Get();
			for (FString& Name : FTextLocalizationManager::Get().GetLocalizedCultureNames(ELocalizationLoadFlags::Game))
			{
				// The allowed-culture filter runs only while the list is rebuilt, so a change to
				// it shows after the next localization revision or a reset.
				if (I18N.IsCultureAllowed(Name))
				{
					AvailableCultureNames.Add(MoveTemp(Name));
				}
			}
			AvailableCultureNamesRevision = Revision;
			bAvailableCultureNamesBuilt = true;
		}
		// Returned by value, so callers can sort or edit their list without touching the cached
		// one.
		return AvailableCultureNames;
	}

	FString GetNativeCultureName() const override
	{
		return FTextLocalizationManager::Get().GetNativeCultureName(ELocalizedTextSourceCategory::Game);
	}

	FString GetDefaultLanguageName() const override { return FInternationalization::Get().GetDefaultLanguage()->GetName(); }

	bool HasCommandLineCulture() const override { return !FNorvaSettingsCultures::GetCommandLineLanguage().IsEmpty(); }

	// A name counts as an asset group when it is a key in the section of either the game or the
	// engine config. Only the key's presence is tested, not its value.
	bool IsAssetGroup(const FName& Name) const override
	{
		if (Name.IsNone() || !GConfig)
		{
			return false;
		}
		const FString Key = Name.ToString();
		for (const FString* File : {&GGameIni, &GEngineIni})
		{
			if (File->IsEmpty())
			{
				continue;
			}
			const TOptional<FConfigSection> Section = GConfig->GetSectionCopy("Internationalization.AssetGroupClasses", *File);
			if (Section && Section->Contains(Key))
			{
				return true;
			}
		}
		return false;
	}

	FString GetStartupAssetGroupCulture(const FName& AssetGroupName) const override
	{
		// Declared outside the branch because State may point to it until the function returns.
		FCultureStateSnapshot Current;
		const FCultureStateSnapshot* State = &StartupState;
		if (!bStartupStateCaptured)
		{
			FInternationalization::Get().BackupCultureState(Current);
			State = &Current;
		}
		for (const auto& [Group, Culture] : State->CurrentAssetGroupCultures)
		{
			if (Group == AssetGroupName)
			{
				return Culture;
			}
		}
		// A group without a culture of its own follows the language, so the language of the same
		// snapshot is the answer.
		return State->Language;
	}

	// Each call overwrites the previous snapshot. Called after a language was applied, it would
	// record that language as the startup one.
	void Capture()
	{
		FInternationalization::Get().BackupCultureState(StartupState);
		bStartupStateCaptured = true;
	}

	// Returns the reader to its initial state: startup queries read the live state again and the
	// next name query rebuilds the list.
	void Reset()
	{
		StartupState = FCultureStateSnapshot();
		bStartupStateCaptured = false;
		AvailableCultureNames.Empty();
		AvailableCultureNamesRevision = 0;
		bAvailableCultureNamesBuilt = false;
	}

private:
	FCultureStateSnapshot StartupState;
	bool bStartupStateCaptured = false;
	TArray<FString> AvailableCultureNames;
	uint64 AvailableCultureNamesRevision = 0;
	bool bAvailableCultureNamesBuilt = false;
};

FNorvaSettingsDefaultCultures& GetDefaultReader()
{
	// Kept as the concrete type because Capture and Reset are called on it directly, not through
	// the base interface.
	static FNorvaSettingsDefaultCultures Reader;
	return Reader;
}

/** Writes one key by the save rule; true when the stored value changed. */
bool SaveConfigValue(std::string_view Section, std::string_view Key, const FString& Value, const FString& File)
{
	// GConfig is used without a test here, so callers check it first.
	FString Stored;
	const bool bStored = GConfig->GetString(Section, Key, Stored, File);
	// An empty value means "no override": the key is removed rather than stored blank, and
	// removing a key that is absent reports no change.
	if (Value.IsEmpty())
	{
		return bStored && GConfig->RemoveKey(Section, Key, File);
	}
	// Case differences do not count as a change: with "de" stored, saving "DE" leaves the file as
	// it is and returns false, so the caller skips the flush.
	if (bStored && Stored.Equals(Value, ESearchCase::IgnoreCase))
	{
		return false;
	}
	GConfig->SetString(Section, Key, Value, File);
	return true;
}

// Holds no state of its own. The Apply methods change only the running engine and the Save methods
// only the user settings config, so a change meant to take effect now and also persist needs both
// calls.
class FNorvaSettingsDefaultCultureWriter final : public FNorvaSettingsCultureWriter
{
public:
	void ApplyLanguage(const FString& CultureCode, bool bLanguageOnly) override
	{
		// An empty code leaves the running language alone, while SaveLanguage given the same code
		// removes the stored keys.
		if (CultureCode.IsEmpty())
		{
			return;
		}
		FInternationalization& I18N = FInternationalization::Get();
		const FString CurrentLanguage = I18N.GetCurrentLanguage()->GetName();
		const FString CurrentLocale = I18N.GetCurrentLocale()->GetName();
		const bool bLanguageDiffers = !CurrentLanguage.Equals(CultureCode, ESearchCase::IgnoreCase);
		// In language-only mode the locale, and with it number and date formats, stays as it is.
		if (bLanguageOnly)
		{
			if (bLanguageDiffers)
			{
				I18N.SetCurrentLanguage(CultureCode);
			}
		}
		else if (bLanguageDiffers || !CurrentLocale.Equals(CultureCode, ESearchCase::IgnoreCase))
		{
			// Also reached when only the locale differs: with language "de", locale "en-US" and
			// code "de", both are set to "de".
			I18N.SetCurrentLanguageAndLocale(CultureCode);
		}
	}

	void ApplyAssetGroupCulture(const FName& AssetGroupName, const FString& CultureCode) override
	{
		if (AssetGroupName.IsNone())
		{
			return;
		}
		FInternationalization& I18N = FInternationalization::Get();
		// The engine answers the current language for a group without a culture of its own; the snapshot tells them apart.
		FCultureStateSnapshot State;
		I18N.BackupCultureState(State);
		// A group that merely inherits "de" and is asked for "de" must still be pinned to it, or
		// it would follow the next language change. Comparing with the inherited answer would skip
		// that.
		const TPair<FName, FString>* Own = State.CurrentAssetGroupCultures.FindByPredicate(
			[&AssetGroupName](const TPair<FName, FString>& Pair) { return Pair.Key == AssetGroupName; });
		const bool bHasOwn = Own != nullptr;
		if (!CultureCode.IsEmpty())
		{
			if (!bHasOwn || !Own->Value.Equals(CultureCode, ESearchCase::IgnoreCase))
			{
				I18N.SetCurrentAssetGroupCulture(AssetGroupName, CultureCode);
			}
		}
		else if (bHasOwn)
		{
			// An empty code drops the group's own culture, so it follows the current language
			// again. A group without one is left untouched.
			I18N.ClearCurrentAssetGroupCulture(AssetGroupName);
		}
	}

	void SaveLanguage(const FString& CultureCode, bool bLanguageOnly) override
	{
		if (!GConfig || GGameUserSettingsIni.IsEmpty())
		{
			return;
		}
		bool bChanged = SaveConfigValue("Internationalization", "Language", CultureCode, GGameUserSettingsIni);
		// The operator does not short-circuit, so the locale is written even when the language
		// already changed. In language-only mode the empty value removes a Locale key left by an
		// earlier save.
		bChanged |= SaveConfigValue("Internationalization", "Locale", bLanguageOnly ? FString() : CultureCode, GGameUserSettingsIni);
		if (bChanged)
		{
			// One flush covers both keys, and the disk is not touched when neither changed.
			GConfig->Flush(false, GGameUserSettingsIni);
		}
	}

	void SaveAssetGroupCulture(const FName& AssetGroupName, const FString& CultureCode) override
	{
		if (AssetGroupName.IsNone() || !GConfig || GGameUserSettingsIni.IsEmpty())
		{
			return;
		}
		if (SaveConfigValue("Internationalization.AssetGroupCultures", AssetGroupName.ToString(), CultureCode, GGameUserSettingsIni))
		{
			GConfig->Flush(false, GGameUserSettingsIni);
		}
	}
};
} // namespace

// ---- Entry points ----

FNorvaSettingsCultures& FNorvaSettingsCultures::Get() { return GetDefaultReader(); }

FNorvaSettingsCultureWriter& FNorvaSettingsCultures::GetWriter()
{
	static FNorvaSettingsDefaultCultureWriter Writer;
	return Writer;
}

TArray<FString> FNorvaSettingsCultures::GetAvailableCultures()
{
	// Sorted on each call, since the display names' order is not part of the reader's cache.
	TArray<FString> Names = Get().GetAvailableCultureNames();
	SortByDisplayName(Names);
	return Names;
}

void FNorvaSettingsCultures::SortByDisplayName(TArray<FString>& CultureCodes)
{
	// Keys are computed once per culture rather than in each comparison, as building one needs a
	// culture lookup and text folding.
	struct FKeyed
	{
		std::u16string Key;
		std::u16string Code;
		FString Original;
	};
	TArray<FKeyed> Keyed;
	Keyed.Reserve(CultureCodes.Num());
	for (FString& Code : CultureCodes)
	{
		// Braced initializers run left to right, so Code is read for both keys before it is moved
		// out. Reordering the fields would build a key from an emptied string.
		FKeyed Entry{ToUtf16(NorvaSettingsCulturesPrivate::MakeSortKey(GetNativeDisplayName(Code))), ToUtf16(Code), MoveTemp(Code)};
		Keyed.Add(MoveTemp(Entry));
	}
	// "Čeština" has the key "cestina" and so comes before "dansk"; by raw code units it would land
	// after "z". Names with equal keys are ordered by code, which keeps the result independent of
	// the input order.
	Keyed.StableSort([](const FKeyed& A, const FKeyed& B) {
		if (A.Key != B.Key)
		{
			return A.Key < B.Key;
		}
		return A.Code < B.Code;
	});
	for (int32 Index = 0; Index < Keyed.Num(); ++Index)
	{
		CultureCodes[Index] = MoveTemp(Keyed[Index].Original);
	}
}

FText FNorvaSettingsCultures::GetLanguageDisplayName(const FString& CultureCode)
{
	const FString Native = GetNativeDisplayName(CultureCode);
	if (IsDisplayable(Native))
	{
		// Culture-invariant text keeps a language's name the same when the current language
		// changes.
		return FText::AsCultureInvariant(Native);
	}
	const FString English = GetEnglishName(CultureCode);
	// For Japanese without suitable glyphs this gives "Japanese (ja)". If the English name is
	// missing or cannot be displayed either, the bare code is used without another font check.
	const FString Fallback = (!English.IsEmpty() && IsDisplayable(English)) ? English + " (" + CultureCode + ")" : CultureCode;
	NorvaSettingsCore::ReportSetupProblem(nullptr, EMessageSeverity::Warning,
		FText::Format(LOCTEXT("NoCharactersForLanguage",
						  "Norva Settings: the theme's Primary Font has no characters for {0} ({1}), so language lists show '{2}'."),
			FText::AsCultureInvariant(Native), FText::AsCultureInvariant(CultureCode), FText::AsCultureInvariant(Fallback)),
		LOCTEXT("NoCharactersForLanguageFix", "Add a font with this script to the theme's Primary Font."));
	return FText::AsCultureInvariant(Fallback);
}

FText FNorvaSettingsCultures::GetLanguageGlossaryText(const FString& CultureCode)
{
	const FString Native = GetNativeDisplayName(CultureCode);
	const FString English = GetEnglishName(CultureCode);
	// A glossary line helps only when it tells the reader something: "Deutsch is German." is
	// useful, while "English is English." is suppressed by the name comparison.
	if (English.IsEmpty() || English.Equals(Native, ESearchCase::IgnoreCase) || !IsDisplayable(Native))
	{
		return FText::GetEmpty();
	}
	return FText::FormatNamed(LOCTEXT("Glossary", "{Native} is {Name}."), "Native", FText::AsCultureInvariant(Native), "Name",
		FText::AsCultureInvariant(English));
}

FString FNorvaSettingsCultures::GetCommandLineLanguage()
{
	// The engine starts in LANGUAGE= before CULTURE=.
	const TCHAR* CommandLine = FCommandLine::Get();
	FString Value;
	// A LANGUAGE= switch with an empty value does not count, so CULTURE= is still consulted.
	if (FParse::Value(CommandLine, TEXT("LANGUAGE="), Value) && !Value.IsEmpty())
	{
		return Value;
	}
	Value.Reset();
	FParse::Value(CommandLine, TEXT("CULTURE="), Value);
	// Empty when neither switch gives a value, which is what HasCommandLineCulture tests.
	return Value;
}

FString FNorvaSettingsCultures::PickBestCulture(const TArray<FString>& SupportedCultureCodes)
{
	FNorvaSettingsCultures& Reader = Get();
	const FString DefaultLanguage = Reader.GetDefaultLanguageName();
	// Tries the default language from most to least specific: with "de-AT" as default and "en" and
	// "de" supported, "de-AT" fails and "de" is returned. The result has the engine's spelling,
	// which may differ in case from the list's.
	for (const FString& Name : FInternationalization::Get().GetPrioritizedCultureNames(DefaultLanguage))
	{
		if (ContainsIgnoreCase(SupportedCultureCodes, Name))
		{
			return Name;
		}
	}
	// This return also guarantees that the list has a first element for the last fallback.
	if (SupportedCultureCodes.IsEmpty())
	{
		return DefaultLanguage;
	}
	const FString Native = Reader.GetNativeCultureName();
	if (!Native.IsEmpty() && ContainsIgnoreCase(SupportedCultureCodes, Native))
	{
		return Native;
	}
	return SupportedCultureCodes[0];
}

// Tries the target's localization first, then the source string if the target falls back to the
// native culture, and otherwise returns the text unchanged. Texts made from a string carry no key,
// so a translated result does not follow later language changes.
FText FNorvaSettingsCultures::TranslateText(const FText& Text, const FString& CultureCode)
{
	FInternationalization& I18N = FInternationalization::Get();
	const FTextId Id = FTextInspector::GetTextId(Text);
	if (Id.IsEmpty() && !CultureCode.IsEmpty() && !Text.IsEmpty())
	{
		// A text without a key (a label built from a string) is found by what it shows in the current language.
		const FString Language = I18N.GetCurrentLanguage()->GetName();
		const FString Shown = Text.ToString();
		const FReverseIndex& Reverse = GetReverseIndex(Language);
		if (const FTextId* Found = Reverse.Find(Shown))
		{
			// When the current language is in the target's fallback chain, for example "de" for
			// "de-AT", the shown string already serves the target and is returned without a lookup
			// there.
			if (ContainsIgnoreCase(I18N.GetPrioritizedCultureNames(CultureCode), Language))
			{
				return FText::FromString(Shown);
			}
			const FTextLocalizationResource::FEntry* Current = GetLoadedLocalization(Language).FindEntry(*Found);
			// Loading the target may add to the cache, but Current stays valid because the
			// resource it points into does not move.
			const FTextLocalizationResource::FEntry* Target = GetLoadedLocalization(CultureCode).FindEntry(*Found);
			// Both translations must come from the same source, or the text would mix versions.
			if (Current && Target && Current->SourceStringHash == Target->SourceStringHash)
			{
				return FText::FromString(Target->LocalizedString);
			}
		}
		return Text;
	}

	// Reached by texts with a key, and by keyless ones when the code or the text is empty.
	const FString Source = FTextInspector::GetSourceString(Text);
	if (Source.IsEmpty())
	{
		return Text;
	}
	if (!CultureCode.IsEmpty() && !Id.IsEmpty())
	{
		const FTextLocalizationResource::FEntry* Entry = GetLoadedLocalization(CultureCode).FindEntry(Id);
		// The hash ties a translation to the source it was made from. If the source text has been
		// edited since, the entry is out of date and is passed over.
		if (Entry && Entry->SourceStringHash == FTextLocalizationResource::HashString(Source))
		{
			return FText::FromString(Entry->LocalizedString);
		}
	}
	if (!Id.IsEmpty())
	{
		const FString Native = Get().GetNativeCultureName();
		// The source string is written in the native culture, so it is the right text for a target
		// that falls back to it: with native "en", the target "en-GB" gets the source.
		if (!Native.IsEmpty() && ContainsIgnoreCase(I18N.GetPrioritizedCultureNames(CultureCode), Native))
		{
			return FText::FromString(Source);
		}
	}
	return Text;
}

void FNorvaSettingsCultures::PreloadCulture(const FString& CultureCode)
{
	if (!CultureCode.IsEmpty())
	{
		// Called for its side effect of filling the cache, so that a later translation does not
		// read files. The reverse index is still built on first need.
		GetLoadedLocalization(CultureCode);
	}
}

// Takes effect with the next name query, since no cached data depends on the check. An empty
// function lifts the restriction.
void FNorvaSettingsCultures::SetFontCheck(FFontCheck FontCheck) { GetState().FontCheck = MoveTemp(FontCheck); }

void FNorvaSettingsCultures::CaptureStartupState() { GetDefaultReader().Capture(); }

// ---- Helpers ----

FString NorvaSettingsCulturesPrivate::CapitalizeNativeName(const FString& NativeName, const FString& TwoLetterLanguageCode)
{
	if (NativeName.IsEmpty())
	{
		return NativeName;
	}
	// The first character may take several code units, as in "ελληνικά"; cutting after one unit
	// would split it.
	const int32 FirstLength = int32(StringUtils::CodePointLengthAt(NativeName, 0));
	const FString First = NativeName.Left(FirstLength);
	FString Upper;
	// Handled apart because the engine's upper-casing can depend on the current language:
	// "italiano" must become "Italiano" even while the game runs in Turkish.
	if (First == "i")
	{
		// Turkic languages write the capital of i with a dot, whatever the current language is.
		const bool bTurkic = TwoLetterLanguageCode.Equals(TEXT("tr"), ESearchCase::IgnoreCase) || TwoLetterLanguageCode.Equals(TEXT("az"), ESearchCase::IgnoreCase);
		// The two bytes are the UTF-8 form of U+0130.
		Upper = bTurkic ? FString("\xC4\xB0") : FString("I");
	}
	else
	{
		Upper = FText::FromString(First).ToUpper().ToString();
	}
	return Upper + NativeName.Mid(FirstLength);
}

FString NorvaSettingsCulturesPrivate::MakeSortKey(const FString& DisplayName)
{
	// Lower-casing has to come before folding, because the fold table lists lower-case letters
	// only. "Français" becomes "français" and then "francais".
	const FString Lower = FText::FromString(DisplayName).ToLower().ToString();
	FString Key;
	Key.Reserve(Lower.Len());
	for (size_t Pos = 0; Pos < size_t(Lower.Len());)
	{
		size_t Length = 0;
		const char32_t Folded = FoldForSort(StringUtils::DecodeCodePointAt(Lower, Pos, Length));
		if (Folded != 0)
		{
			StringUtils::AppendCodePoint(Key, Folded);
		}
		Pos += Length ? Length : 1;
	}
	return Key;
}

// Frees the font check and the cached data while the state object itself remains. References
// handed out by the cache accessors end here, and a later query would load its files again.
void FNorvaSettingsCultures::ShutdownModule()
{
	FCulturesState& State = GetState();
	State.FontCheck = nullptr;
	State.Localizations.Empty();
	State.ReverseIndices.Empty();
	GetDefaultReader().Reset();
}

#undef LOCTEXT_NAMESPACE
