/*
 * Resolves culture names to shared FCulture objects through ICU and keeps the language, locale and
 * asset-group cultures in use. Canonicalize brings different spellings of a name to one form, so
 * each culture has one object and can be compared by pointer. Mutex guards the shared state:
 * setters look the name up, change the state under the lock, release it and then call
 * BroadcastCultureChanged. The culture lists come from ICU's locales and from folders that hold
 * locres files, and the config decides which cultures are allowed.
 */
#include "Internationalization/Culture.h"
#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"

#include "IcuUtils.h"

#include "HAL/FileManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Misc/StringUtils.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <cstring>

// InName is the IETF form such as "zh-Hant-TW", InIcuLocaleId ICU's own such as "zh_Hant_TW". Both
// are empty for the invariant culture.
FCulture::FCulture(FString InName, FString InIcuLocaleId) : Name(std::move(InName)), IcuLocaleId(std::move(InIcuLocaleId)) {}

// A language without a two-letter code gives its three-letter one, such as "fil".
FString FCulture::GetTwoLetterISOLanguageName() const { return IsInvariant() ? std::string() : NorvaIcu::LocaleOf(*this).getLanguage(); }
FString FCulture::GetThreeLetterISOLanguageName() const { return IsInvariant() ? std::string() : NorvaIcu::LocaleOf(*this).getISO3Language(); }
FString FCulture::GetRegion() const { return NorvaIcu::LocaleOf(*this).getCountry(); }
FString FCulture::GetScript() const { return NorvaIcu::LocaleOf(*this).getScript(); }

namespace
{
const char* const InvariantDisplayName = "Invariant Language (Invariant Country)";

// In is the language the name is written in: "de" is "German" in English and "Deutsch" in German.
std::string DisplayNameIn(const FCulture& Culture, const icu::Locale& In)
{
	if (Culture.IsInvariant())
	{
		return InvariantDisplayName;
	}
	icu::UnicodeString Out;
	NorvaIcu::LocaleOf(Culture).getDisplayName(In, Out);
	return NorvaIcu::ToUtf8(Out);
}

// List ends with a null pointer, as ICU's code lists do, and a null List counts as empty. Case
// matters, so Code must already be in canonical form.
bool IsInList(const char* const* List, const char* Code)
{
	for (; List && *List; ++List)
	{
		if (std::strcmp(*List, Code) == 0)
		{
			return true;
		}
	}
	return false;
}

bool IsKnownRegion(const char* Region)
{
	// A culture need not name a region.
	if (Region[0] == '\0')
	{
		return true;
	}
	// Accepted by shape alone, because ICU's country list holds two-letter codes.
	if (std::strlen(Region) == 3 && Region[0] >= '0' && Region[0] <= '9')
	{
		return true; // UN M.49 area codes such as "419"
	}
	return IsInList(uloc_getISOCountries(), Region);
}

/** ICU id and canonical IETF name for a culture name, or false when it names no known language. */
bool Canonicalize(std::string_view Name, std::string& OutIcuId, std::string& OutName)
{
	if (Name.size() > 128)
	{
		return false;
	}
	std::string Tag(Name);
	// The tag parser wants hyphens, so "pt_BR" becomes "pt-BR". A zero byte would cut the C string
	// short and is refused.
	for (char& C : Tag)
	{
		if (C == '_')
		{
			C = '-';
		}
		else if (C == '\0')
		{
			return false;
		}
	}
	char Buffer[ULOC_FULLNAME_CAPACITY] = {};
	int32_t Parsed = 0;
	UErrorCode Status = U_ZERO_ERROR;
	uloc_forLanguageTag(Tag.c_str(), Buffer, int32_t(sizeof(Buffer)), &Parsed, &Status);
	if (U_FAILURE(Status) || Status == U_STRING_NOT_TERMINATED_WARNING || Parsed != int32_t(Tag.size()))
	{
		return false;
	}
	// Canonical form maps retired codes to today's ones ("iw" -> "he").
	const icu::Locale Locale = icu::Locale::createCanonical(Buffer);
	// A well-formed tag can still name nothing real, so language and region are looked up in ICU's
	// lists. This happens after canonicalisation, so that retired codes are judged by their
	// replacements.
	if (Locale.isBogus() || Locale.getLanguage()[0] == '\0' || !IsInList(icu::Locale::getISOLanguages(), Locale.getLanguage()) ||
		!IsKnownRegion(Locale.getCountry()))
	{
		return false;
	}
	UErrorCode TagStatus = U_ZERO_ERROR;
	const std::string Canonical = Locale.toLanguageTag<std::string>(TagStatus);
	if (U_FAILURE(TagStatus) || Canonical.empty())
	{
		return false;
	}
	// The outputs are written only once every check has passed. "EN_us" and "en-US" both end as
	// the name "en-US", the key used in CulturesByName.
	OutIcuId = Locale.getName();
	OutName = Canonical;
	return true;
}
} // namespace

FString FCulture::GetNativeName() const { return DisplayNameIn(*this, NorvaIcu::LocaleOf(*this)); }
FString FCulture::GetEnglishName() const { return DisplayNameIn(*this, icu::Locale::getEnglish()); }
// Written in the current language, so the result changes when that does.
FString FCulture::GetDisplayName() const
{
	return DisplayNameIn(*this, NorvaIcu::LocaleOf(*FInternationalization::Get().GetCurrentLanguage()));
}

// The most specific name comes first, and region goes before script: "zh", "Hant" and "TW" give
// "zh-Hant-TW", "zh-TW", "zh-Hant", "zh". Without a language the list is empty.
TArray<FString> FCulture::GetPrioritizedParentCultureNames(const FString& LanguageCode, const FString& ScriptCode,
	const FString& RegionCode)
{
	TArray<FString> Names;
	if (LanguageCode.empty())
	{
		return Names;
	}
	if (!ScriptCode.empty() && !RegionCode.empty())
	{
		Names.push_back(LanguageCode + "-" + ScriptCode + "-" + RegionCode);
	}
	if (!RegionCode.empty())
	{
		Names.push_back(LanguageCode + "-" + RegionCode);
	}
	if (!ScriptCode.empty())
	{
		Names.push_back(LanguageCode + "-" + ScriptCode);
	}
	Names.push_back(LanguageCode);
	return Names;
}

TArray<FString> FCulture::GetPrioritizedParentCultureNames() const
{
	if (IsInvariant())
	{
		return {};
	}
	const icu::Locale Locale = NorvaIcu::LocaleOf(*this);
	TArray<FString> Names{Name}; // itself first, variants included
	for (FString& Parent : GetPrioritizedParentCultureNames(Locale.getLanguage(), Locale.getScript(), Locale.getCountry()))
	{
		// "en-US" comes back as the first composed name and must not be listed twice. A variant is
		// not among the composed names, so "de-DE-1996" gives itself, then "de-DE" and "de".
		if (std::find(Names.begin(), Names.end(), Parent) == Names.end())
		{
			Names.push_back(std::move(Parent));
		}
	}
	return Names;
}

FInternationalization& FInternationalization::Get()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FInternationalization* const Instance = new FInternationalization();
	return *Instance;
}

FInternationalization::FInternationalization()
{
	// Held outside CulturesByName; GetCultureByName returns it for an empty name.
	InvariantCulture = std::make_shared<FCulture>(std::string(), std::string());
	const FCultureRef English = std::make_shared<FCulture>("en", "en");
	// Stored under its canonical name, so a later lookup of "en" finds this same object.
	CulturesByName.emplace("en", English);
	DefaultLanguage = English;
	DefaultLocale = English;
	CurrentLanguage = English;
	CurrentLocale = English;
}

// An empty name gives the invariant culture and an unknown one null. Each canonical name has a
// single object, which the pointer comparisons in SetCultures and RestoreCultureState rely on.
FCulturePtr FInternationalization::GetCultureByName(std::string_view Name)
{
	if (Name.empty())
	{
		return InvariantCulture;
	}
	std::string IcuId, Canonical;
	if (!Canonicalize(Name, IcuId, Canonical))
	{
		return nullptr;
	}
	std::lock_guard Lock(Mutex);
	// A new name gets an empty slot, filled under the same lock, so two threads asking at once
	// share one object.
	FCultureRef& Slot = CulturesByName[Canonical];
	if (!Slot)
	{
		Slot = std::make_shared<FCulture>(Canonical, IcuId);
	}
	return Slot;
}

FCultureRef FInternationalization::GetCurrentLanguage() const
{
	std::lock_guard Lock(Mutex);
	return CurrentLanguage;
}

FCultureRef FInternationalization::GetCurrentLocale() const
{
	std::lock_guard Lock(Mutex);
	return CurrentLocale;
}

bool FInternationalization::SetCurrentCulture(std::string_view Name) { return SetCultures(Name, true, true); }
bool FInternationalization::SetCurrentLanguage(std::string_view Name) { return SetCultures(Name, true, false); }
bool FInternationalization::SetCurrentLocale(std::string_view Name) { return SetCultures(Name, false, true); }

// False means that the name is unknown. Choosing the culture already in use succeeds without a
// broadcast, and an empty name selects the invariant culture.
bool FInternationalization::SetCultures(std::string_view Name, bool bLanguage, bool bLocale)
{
	// GetCultureByName takes Mutex itself, so it has to run before the lock below.
	const FCulturePtr Culture = GetCultureByName(Name);
	if (!Culture)
	{
		return false;
	}
	bool bChanged = false;
	bool bLanguageChanged = false;
	{
		std::lock_guard Lock(Mutex);
		if (bLanguage && CurrentLanguage != Culture)
		{
			CurrentLanguage = Culture;
			bChanged = bLanguageChanged = true;
		}
		if (bLocale && CurrentLocale != Culture)
		{
			CurrentLocale = Culture;
			bChanged = true;
		}
	}
	if (bChanged)
	{
		// Called with the lock released, because listeners may ask for the current culture, which
		// takes Mutex.
		BroadcastCultureChanged(bLanguageChanged);
	}
	return true;
}

void FInternationalization::BroadcastCultureChanged(bool bLanguageChanged)
{
	// The new language's translations are read before anyone is told, so
	// that listeners refreshing their texts already see them.
	if (bLanguageChanged)
	{
		FTextLocalizationManager::Get().LoadCurrentLanguageResources();
	}
	// Runs for locale and asset-group changes too, where no translations are read again.
	FTextLocalizationManager::Get().BumpTextRevision();
	CultureChangedEvent.Broadcast();
}

FCultureRef FInternationalization::GetDefaultLanguage() const
{
	std::lock_guard Lock(Mutex);
	return DefaultLanguage;
}

FCultureRef FInternationalization::GetDefaultLocale() const
{
	std::lock_guard Lock(Mutex);
	return DefaultLocale;
}

bool FInternationalization::SetDefaultLanguageAndLocale(std::string_view Language, std::string_view Locale)
{
	const FCulturePtr NewLanguage = GetCultureByName(Language);
	// An empty locale follows the language: "fr" and "" set both defaults to "fr".
	const FCulturePtr NewLocale = Locale.empty() ? NewLanguage : GetCultureByName(Locale);
	// Either both defaults change or neither does. An empty Language resolves to the invariant
	// culture and so fails here.
	if (!NewLanguage || !NewLocale || NewLanguage->IsInvariant() || NewLocale->IsInvariant())
	{
		return false;
	}
	std::lock_guard Lock(Mutex);
	// The current language and locale stay as they are, so nothing is broadcast.
	DefaultLanguage = NewLanguage;
	DefaultLocale = NewLocale;
	return true;
}

// ---- Asset groups and snapshots ----

FCultureRef FInternationalization::GetCurrentAssetGroupCulture(const FName& AssetGroupName) const
{
	std::lock_guard Lock(Mutex);
	for (const auto& [Group, Culture] : AssetGroupCultures)
	{
		if (Group == AssetGroupName)
		{
			return Culture;
		}
	}
	// A group without an entry of its own follows the current language.
	return CurrentLanguage;
}

bool FInternationalization::SetCurrentAssetGroupCulture(const FName& AssetGroupName, std::string_view Name)
{
	if (AssetGroupName.IsNone())
	{
		return false;
	}
	const FCulturePtr Culture = GetCultureByName(Name);
	if (!Culture)
	{
		return false;
	}
	{
		std::lock_guard Lock(Mutex);
		// A group has at most one entry, so an existing one is changed in place.
		const auto It = std::find_if(AssetGroupCultures.begin(), AssetGroupCultures.end(),
			[&AssetGroupName](const TPair<FName, FCultureRef>& Pair) { return Pair.Key == AssetGroupName; });
		if (It == AssetGroupCultures.end())
		{
			// Added even when Culture is the current language: from then on the group keeps it
			// through later language changes.
			AssetGroupCultures.emplace_back(AssetGroupName, Culture);
		}
		else if (It->Value != Culture)
		{
			It->Value = Culture;
		}
		else
		{
			return true;
		}
	}
	BroadcastCultureChanged(false);
	return true;
}

void FInternationalization::ClearCurrentAssetGroupCulture(const FName& AssetGroupName)
{
	{
		std::lock_guard Lock(Mutex);
		const auto It = std::find_if(AssetGroupCultures.begin(), AssetGroupCultures.end(),
			[&AssetGroupName](const TPair<FName, FCultureRef>& Pair) { return Pair.Key == AssetGroupName; });
		// The group already follows the current language, so nothing changed and no one is told.
		if (It == AssetGroupCultures.end())
		{
			return;
		}
		AssetGroupCultures.erase(It);
	}
	BroadcastCultureChanged(false);
}

void FInternationalization::BackupCultureState(FCultureStateSnapshot& OutSnapshot) const
{
	// One lock covers all the fields, so the snapshot shows a single moment.
	std::lock_guard Lock(Mutex);
	OutSnapshot.Language = CurrentLanguage->GetName();
	OutSnapshot.Locale = CurrentLocale->GetName();
	OutSnapshot.CurrentAssetGroupCultures.clear();
	for (const auto& [Group, Culture] : AssetGroupCultures)
	{
		OutSnapshot.CurrentAssetGroupCultures.emplace_back(Group, Culture->GetName());
	}
}

// A language or locale name that is empty or unknown leaves the present one in place. The
// asset-group list is replaced as a whole, so a group missing from the snapshot goes back to
// following the language.
void FInternationalization::RestoreCultureState(const FCultureStateSnapshot& Snapshot)
{
	// Emptiness is tested first because GetCultureByName would answer an empty name with the
	// invariant culture.
	const FCulturePtr Language = Snapshot.Language.empty() ? nullptr : GetCultureByName(Snapshot.Language);
	const FCulturePtr Locale = Snapshot.Locale.empty() ? nullptr : GetCultureByName(Snapshot.Locale);
	TArray<TPair<FName, FCultureRef>> Groups;
	for (const auto& Entry : Snapshot.CurrentAssetGroupCultures)
	{
		const FName& Group = Entry.Key;
		const FCulturePtr Culture = Group.IsNone() ? nullptr : GetCultureByName(Entry.Value);
		// The first usable entry for a group wins. One with an unknown culture is not recorded, so
		// a later entry for the same group can still count.
		const bool bSeen = std::any_of(Groups.begin(), Groups.end(), [&Group](const auto& Pair) { return Pair.Key == Group; });
		if (Culture && !bSeen)
		{
			Groups.emplace_back(Group, Culture);
		}
	}
	bool bChanged = false;
	bool bLanguageChanged = false;
	{
		std::lock_guard Lock(Mutex);
		if (Language && Language != CurrentLanguage)
		{
			CurrentLanguage = Language;
			bChanged = bLanguageChanged = true;
		}
		if (Locale && Locale != CurrentLocale)
		{
			CurrentLocale = Locale;
			bChanged = true;
		}
		if (Groups != AssetGroupCultures)
		{
			AssetGroupCultures = std::move(Groups);
			bChanged = true;
		}
	}
	if (bChanged)
	{
		// One broadcast covers all the changes, so listeners see the restored state complete.
		BroadcastCultureChanged(bLanguageChanged);
	}
}

bool FInternationalization::HasCommandLineCultureOverride() const
{
	std::lock_guard Lock(Mutex);
	return bCommandLineCultureOverride;
}

// ---- Culture lists ----

namespace
{
// unique drops only neighbours, so the sort must come first. Equal names share one object, which
// lets the pointers be compared.
void SortAndDedupe(TArray<FCultureRef>& Cultures)
{
	std::sort(Cultures.begin(), Cultures.end(), [](const FCultureRef& A, const FCultureRef& B) { return A->GetName() < B->GetName(); });
	Cultures.erase(std::unique(Cultures.begin(), Cultures.end()), Cultures.end());
}

// The list starts with the culture itself: "en" has one entry and is not derived, "en-US" has "en"
// behind it and is.
bool IsDerivedCulture(const FCulture& Culture) { return Culture.GetPrioritizedParentCultureNames().size() > 1; }
} // namespace

// ICU's list is built on first use and kept in AvailableCultures with derived cultures included.
// They are filtered on the way out, so both settings share the stored list.
void FInternationalization::GetAvailableCultures(TArray<FCultureRef>& OutAvailableCultures, bool bIncludeDerivedCultures)
{
	TArray<FCultureRef> All;
	{
		std::lock_guard Lock(Mutex);
		All = AvailableCultures;
	}
	// Filled without the lock, because GetCultureByName takes it. Two threads may both do the
	// work, but they store the same list.
	if (All.empty())
	{
		int32_t Count = 0;
		const icu::Locale* Locales = icu::Locale::getAvailableLocales(Count);
		for (int32_t I = 0; Locales && I < Count; ++I)
		{
			if (Locales[I].getVariant()[0] != '\0')
			{
				continue; // such as "en_US_POSIX": a convention, not a culture players choose
			}
			if (const FCulturePtr Culture = GetCultureByName(Locales[I].getName()); Culture && !Culture->IsInvariant())
			{
				All.push_back(Culture);
			}
		}
		SortAndDedupe(All);
		std::lock_guard Lock(Mutex);
		AvailableCultures = All;
	}
	OutAvailableCultures.clear();
	for (const FCultureRef& Culture : All)
	{
		if (bIncludeDerivedCultures || !IsDerivedCulture(*Culture))
		{
			OutAvailableCultures.push_back(Culture);
		}
	}
}

// A culture counts when its folder under one of the paths holds at least one locres file. With
// bIncludeDerivedCultures, cultures that fall back to such a one are added: a "fr" folder also
// brings in "fr-CA" if ICU lists it.
void FInternationalization::GetCulturesWithAvailableLocalization(const TArray<FString>& LocalizationPaths,
	TArray<FCultureRef>& OutAvailableCultures, bool bIncludeDerivedCultures)
{
	OutAvailableCultures.clear();
	IFileManager& FileManager = IFileManager::Get();
	for (const FString& Path : LocalizationPaths)
	{
		TArray<FString> Folders;
		FileManager.FindFiles(Folders, FPaths::Combine(Path, "*"), false, true);
		for (const FString& Folder : Folders)
		{
			// Files are looked up under the canonical name, so only a folder spelled so counts.
			const FCulturePtr Culture = GetCultureByName(Folder);
			if (!Culture || Culture->IsInvariant() || Culture->GetName() != Folder)
			{
				continue;
			}
			TArray<FString> Files;
			FileManager.FindFiles(Files, FPaths::Combine(Path, Folder), "locres");
			if (!Files.empty())
			{
				OutAvailableCultures.push_back(Culture);
			}
		}
	}
	// The same culture may have a folder under several paths.
	SortAndDedupe(OutAvailableCultures);
	if (bIncludeDerivedCultures && !OutAvailableCultures.empty())
	{
		// A copy, so candidates are tested against the cultures that have files and not against
		// those added in the loop.
		const TArray<FCultureRef> Localized = OutAvailableCultures;
		TArray<FCultureRef> All;
		GetAvailableCultures(All, true);
		for (const FCultureRef& Candidate : All)
		{
			const TArray<FString> Parents = Candidate->GetPrioritizedParentCultureNames();
			const bool bFallsBackToLocalized = std::any_of(Localized.begin(), Localized.end(), [&Parents](const FCultureRef& Culture) {
				return std::find(Parents.begin(), Parents.end(), Culture->GetName()) != Parents.end();
			});
			if (bFallsBackToLocalized)
			{
				OutAvailableCultures.push_back(Candidate);
			}
		}
		// A culture's own name heads its fallback list, so the localized cultures were added a
		// second time when ICU lists them.
		SortAndDedupe(OutAvailableCultures);
	}
}

TArray<FString> FInternationalization::GetPrioritizedCultureNames(std::string_view Name)
{
	const FCulturePtr Culture = GetCultureByName(Name);
	// An unknown name and the invariant culture both give an empty list.
	return Culture ? Culture->GetPrioritizedParentCultureNames() : TArray<FString>();
}

namespace
{
/** The culture list of the section "Internationalization": the game's when it has one, else the engine's. */
TArray<FString> ReadCultureList(std::string_view Key)
{
	TArray<FString> Values;
	// Without a config the list is empty, which IsCultureAllowed takes as no restriction.
	if (GConfig)
	{
		for (const FString* File : {&GGameIni, &GEngineIni})
		{
			if (!File->empty() && GConfig->GetArray("Internationalization", Key, Values, *File) > 0)
			{
				break;
			}
		}
	}
	return Values;
}

bool ListHasCulture(const TArray<FString>& List, const FCulture& Culture)
{
	return std::any_of(List.begin(), List.end(), [&Culture](const FString& Entry) {
		// Entries are resolved like other names, so " pt_BR " matches "pt-BR". Only the same
		// culture matches: "pt" in the list does not cover "pt-BR".
		const FCulturePtr Listed = FInternationalization::Get().GetCultureByName(StringUtils::TrimView(Entry));
		return Listed && Listed->GetName() == Culture.GetName();
	});
}
} // namespace

bool FInternationalization::IsCultureAllowed(std::string_view Name)
{
	const FCulturePtr Culture = GetCultureByName(Name);
	if (!Culture || Culture->IsInvariant())
	{
		return false;
	}
	const TArray<FString> Enabled = ReadCultureList("EnabledCultures");
	// An empty enabled list lets every known culture through to the next test. The disabled list
	// has the last word: with "fr" and "de" enabled and "de" disabled, only "fr" is allowed.
	if (!Enabled.empty() && !ListHasCulture(Enabled, *Culture))
	{
		return false;
	}
	return !ListHasCulture(ReadCultureList("DisabledCultures"), *Culture);
}
