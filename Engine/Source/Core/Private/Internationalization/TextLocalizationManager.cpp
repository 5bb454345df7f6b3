/*
 * Keeps the translated texts of each culture in memory and finds the one for a namespace, key and
 * source text. Entries come from code through the AddDisplayString methods and
 * UpdateFromLocalizationResource, or from .locres files in the game's and additional localisation
 * folders. LoadCurrentLanguageResources walks the current language and its parents and calls
 * LoadCultureResources for those not yet in CulturesReadFromFiles. Mutex guards Tables,
 * CulturesReadFromFiles and NativeCultureByPaths. A change to the texts is followed by
 * BumpTextRevision once the lock is released; LoadCultureResources leaves that call to its caller.
 */
#include "Internationalization/TextLocalizationManager.h"

#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationResource.h"

#include "HAL/FileManager.h"
#include "Logging/LogMacros.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/StringUtils.h"

#include <algorithm>
#include <array>

namespace
{
// Table for a byte-wise CRC-32 with the reflected polynomial: each slot is its index after eight
// single-bit steps. For index 128, seven shifts leave 1, and the eighth step turns that into
// 0xEDB88320.
std::array<uint32, 256> MakeCrcTable()
{
	std::array<uint32, 256> Table{};
	for (uint32 I = 0; I < 256; ++I)
	{
		uint32 C = I;
		for (int32 Bit = 0; Bit < 8; ++Bit)
		{
			C = (C & 1) ? (0xEDB88320u ^ (C >> 1)) : (C >> 1);
		}
		Table[I] = C;
	}
	return Table;
}

/** The canonical name of a culture, or empty when the name is unknown. */
std::string CanonicalCultureName(std::string_view Culture, bool& bOutValid)
{
	const FCulturePtr Found = FInternationalization::Get().GetCultureByName(Culture);
	// The flag is separate from the name so that callers can tell an unknown culture from a known
	// one whose name is empty.
	bOutValid = Found != nullptr;
	return Found ? Found->GetName() : FString();
}
} // namespace

FTextLocalizationManager& FTextLocalizationManager::Get()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FTextLocalizationManager* const Instance = new FTextLocalizationManager();
	return *Instance;
}

uint32 FTextLocalizationManager::HashSourceString(std::string_view Source)
{
	static const std::array<uint32, 256> Table = MakeCrcTable();
	// Starting from all ones and inverting at the end is the usual CRC-32 form; "123456789" gives
	// 0xCBF43926. Resource files store these hashes, so another algorithm here would make
	// FindDisplayString reject their entries.
	uint32 Crc = 0xFFFFFFFFu;
	for (char C : Source)
	{
		Crc = Table[(Crc ^ uint8(C)) & 0xFF] ^ (Crc >> 8);
	}
	return Crc ^ 0xFFFFFFFFu;
}

bool FTextLocalizationManager::AddDisplayString(std::string_view Culture, std::string_view Namespace, std::string_view Key,
	std::string_view SourceString, std::string_view Translation)
{
	return AddDisplayStringWithHash(Culture, Namespace, Key, HashSourceString(SourceString), Translation);
}

bool FTextLocalizationManager::AddDisplayStringWithHash(std::string_view Culture, std::string_view Namespace, std::string_view Key,
	uint32 SourceStringHash, std::string_view Translation)
{
	bool bValid = false;
	const std::string Name = CanonicalCultureName(Culture, bValid);
	if (!bValid)
	{
		return false;
	}
	{
		std::lock_guard Lock(Mutex);
		// Creates the culture's table on first use and replaces an earlier entry with the same
		// namespace and key.
		FEntry& Entry = Tables[Name][{FString(Namespace), FString(Key)}];
		Entry.SourceHash = SourceStringHash;
		Entry.Translation = FString(Translation);
	}
	BumpTextRevision();
	return true;
}

bool FTextLocalizationManager::UpdateFromLocalizationResource(std::string_view Culture, const FTextLocalizationResource& Resource)
{
	bool bValid = false;
	const std::string Name = CanonicalCultureName(Culture, bValid);
	// Stricter than AddDisplayStringWithHash: a known culture with an empty name is refused too.
	if (!bValid || Name.empty())
	{
		return false;
	}
	{
		std::lock_guard Lock(Mutex);
		FCultureTable& Table = Tables[Name];
		for (const auto& [Id, Entry] : Resource.Entries)
		{
			// Overwrites what is there, unlike LoadCultureResources, which fills in only missing
			// entries.
			Table[{Id.GetNamespace(), Id.GetKey()}] = FEntry{Entry.SourceStringHash, Entry.LocalizedString};
		}
	}
	BumpTextRevision();
	return true;
}

void FTextLocalizationManager::ClearDisplayStrings(std::string_view Culture)
{
	{
		std::lock_guard Lock(Mutex);
		if (Culture.empty())
		{
			Tables.clear();
			// The read marks must go together with the tables, or LoadCurrentLanguageResources
			// would take the cultures for loaded and not bring their file texts back.
			CulturesReadFromFiles.clear();
		}
		else
		{
			bool bValid = false;
			const std::string Name = CanonicalCultureName(Culture, bValid);
			if (!bValid)
			{
				return;
			}
			Tables.erase(Name);
			CulturesReadFromFiles.erase(Name);
		}
	}
	BumpTextRevision();
}

std::optional<FString> FTextLocalizationManager::FindDisplayString(std::string_view Namespace, std::string_view Key,
	std::string_view Source, std::string_view Culture) const
{
	// "de-DE" falls back to "de": a translation for the language serves each of its regions.
	TArray<FString> Names;
	if (Culture.empty())
	{
		// Every text shown asks this: the current language is at hand, not looked up again by its name.
		Names = FInternationalization::Get().GetCurrentLanguage()->GetPrioritizedParentCultureNames();
	}
	else
	{
		bool bValid = false;
		const std::string Name = CanonicalCultureName(Culture, bValid);
		if (!bValid)
		{
			return std::nullopt;
		}
		Names = FInternationalization::Get().GetPrioritizedCultureNames(Name);
	}
	// The hash and the key are the same for every candidate, so they are built once and before the
	// lock is taken.
	const uint32 SourceHash = HashSourceString(Source);
	const std::pair<FString, FString> EntryKey{FString(Namespace), FString(Key)};
	std::lock_guard Lock(Mutex);
	for (const FString& Candidate : Names)
	{
		const auto Table = Tables.find(Candidate);
		if (Table != Tables.end())
		{
			const auto Entry = Table->second.find(EntryKey);
			// A different hash means the translation was made for another source text. It is
			// passed over and the search goes on, so a stale "de-DE" entry can still give way to a
			// matching "de" one.
			if (Entry != Table->second.end() && Entry->second.SourceHash == SourceHash)
			{
				// Returns a copy, which stays valid after the lock is released and the table
				// changes.
				return Entry->second.Translation;
			}
		}
	}
	// No value means no matching translation, which differs from an entry whose translation is
	// empty.
	return std::nullopt;
}

// ---- The game's localisation folders ----

namespace
{
void AddPathUnique(TArray<FString>& Paths, FString Path)
{
	// Normalised before the comparison, so that two spellings of one folder do not count as two.
	FPaths::NormalizeDirectoryName(Path);
	if (!Path.empty() && std::find(Paths.begin(), Paths.end(), Path) == Paths.end())
	{
		Paths.push_back(std::move(Path));
	}
}

/** <Folder>/<Culture>/<Leaf>.locres, the file of one culture in one localisation folder. */
FString ResourceFileOf(const FString& Folder, const FString& CultureName)
{
	// The file is named after its folder: "Localization/Game" with culture "de" gives
	// "Localization/Game/de/Game.locres".
	return FPaths::Combine(Folder, CultureName, FPaths::GetCleanFilename(Folder) + ".locres");
}

/** The canonical culture of "NativeCulture=<name>" in a .locmeta file; empty when it names none. */
FString ReadNativeCulture(const FString& MetaFile)
{
	FString Content;
	if (!FFileHelper::LoadFileToString(Content, MetaFile))
	{
		return {};
	}
	for (const FString& Line : StringUtils::ParseIntoArray(Content, "\n"))
	{
		const std::string_view Trimmed = StringUtils::TrimView(Line);
		constexpr std::string_view Prefix = "NativeCulture=";
		if (StringUtils::StartsWithIgnoreCase(Trimmed, Prefix))
		{
			const FCulturePtr Culture = FInternationalization::Get().GetCultureByName(StringUtils::TrimView(Trimmed.substr(Prefix.size())));
			// The first matching line decides: if its culture is unknown the result is empty, and
			// later lines are not tried.
			return Culture ? Culture->GetName() : FString();
		}
	}
	return {};
}
} // namespace

TArray<FString> FTextLocalizationManager::GetGameLocalizationPaths()
{
	TArray<FString> Values;
	if (GConfig && !GGameIni.empty())
	{
		GConfig->GetArray("Internationalization", "LocalizationPaths", Values, GGameIni);
	}
	const FString ProjectDir = FPaths::ProjectDir();
	TArray<FString> Paths;
	for (const FString& Value : Values)
	{
		FString Path = StringUtils::TrimStartAndEnd(Value);
		constexpr std::string_view GameDir = "%GAMEDIR%";
		if (StringUtils::StartsWithIgnoreCase(Path, GameDir))
		{
			// The rest is appended as it stands, with no separator put in between.
			Path = ProjectDir + Path.substr(GameDir.size());
		}
		if (!Path.empty())
		{
			AddPathUnique(Paths, FPaths::ConvertRelativePathToFull(ProjectDir, Path));
		}
	}
	// Also reached when entries are configured but all of them are blank.
	if (Paths.empty())
	{
		AddPathUnique(Paths, FPaths::ProjectContentDir() + "Localization/Game");
	}
	return Paths;
}

TArray<FString> FTextLocalizationManager::GetLocalizationPaths(ELocalizationLoadFlags LoadFlags)
{
	TArray<FString> Paths;
	if (EnumHasAnyFlags(LoadFlags, ELocalizationLoadFlags::Game))
	{
		// Game folders go in before the additional ones. LoadCultureResources uses the position as
		// priority, so this order lets the game's texts win.
		for (FString& Path : GetGameLocalizationPaths())
		{
			AddPathUnique(Paths, std::move(Path));
		}
	}
	if (EnumHasAnyFlags(LoadFlags, ELocalizationLoadFlags::Additional))
	{
		TArray<FString> Additional;
		GatherAdditionalLocResPathsCallback.Broadcast(Additional);
		for (FString& Path : Additional)
		{
			AddPathUnique(Paths, FPaths::ConvertRelativePathToFull(FPaths::ProjectDir(), Path));
		}
	}
	return Paths;
}

TArray<FString> FTextLocalizationManager::GetLocalizedCultureNames(ELocalizationLoadFlags LoadFlags)
{
	TArray<FCultureRef> Cultures;
	FInternationalization::Get().GetCulturesWithAvailableLocalization(GetLocalizationPaths(LoadFlags), Cultures, false);
	TArray<FString> Names;
	for (const FCultureRef& Culture : Cultures)
	{
		Names.push_back(Culture->GetName());
	}
	return Names;
}

FString FTextLocalizationManager::GetNativeCultureName(ELocalizedTextSourceCategory Category)
{
	// Only the game's native culture is read from .locmeta files; other categories have a fixed
	// one.
	if (Category != ELocalizedTextSourceCategory::Game)
	{
		return "en";
	}
	const TArray<FString> Paths = GetLocalizationPaths(ELocalizationLoadFlags::Game);
	// The cache is keyed by the whole folder list, so a changed list is looked up afresh. The line
	// break keeps the folders apart: without it "a", "bc" and "ab", "c" would share a key.
	FString CacheKey;
	for (const FString& Path : Paths)
	{
		CacheKey += Path;
		CacheKey += '\n';
	}
	{
		std::lock_guard Lock(Mutex);
		if (const auto It = NativeCultureByPaths.find(CacheKey); It != NativeCultureByPaths.end())
		{
			return It->second;
		}
	}
	FString Native;
	for (const FString& Path : Paths)
	{
		// Files are read without the lock. Two threads may both get here and read the same files,
		// and the later one just stores its result again.
		Native = ReadNativeCulture(FPaths::Combine(Path, FPaths::GetCleanFilename(Path) + ".locmeta"));
		if (!Native.empty())
		{
			break;
		}
	}
	std::lock_guard Lock(Mutex);
	// An empty result is stored as well, so folders that name no native culture are not searched
	// again until RefreshResources clears the cache.
	NativeCultureByPaths[CacheKey] = Native;
	return Native;
}

void FTextLocalizationManager::LoadCultureResources(const FString& CultureName)
{
	// Earlier folders win over later ones: each folder's index is its priority.
	FTextLocalizationResource Resource;
	const TArray<FString> Paths = GetLocalizationPaths(ELocalizationLoadFlags::Game | ELocalizationLoadFlags::Additional);
	for (size_t Index = 0; Index < Paths.size(); ++Index)
	{
		const FString File = ResourceFileOf(Paths[Index], CultureName);
		// A folder without a file for this culture is skipped quietly; its index stays unused and
		// the order of the others does not change.
		if (IFileManager::Get().FileExists(File))
		{
			Resource.LoadFromFile(File, int32(Index));
		}
	}
	std::lock_guard Lock(Mutex);
	// Marked even when no file was found, so that later loads do not search the folders again for
	// nothing.
	CulturesReadFromFiles.insert(CultureName);
	if (Resource.IsEmpty())
	{
		return;
	}
	FCultureTable& Table = Tables[CultureName];
	for (const auto& [Id, Entry] : Resource.Entries)
	{
		// Entries added in code stay: they were made after the files.
		const auto [Slot, bAdded] = Table.try_emplace({Id.GetNamespace(), Id.GetKey()});
		if (bAdded)
		{
			Slot->second = FEntry{Entry.SourceStringHash, Entry.LocalizedString};
		}
	}
}

void FTextLocalizationManager::LoadCurrentLanguageResources()
{
	const FCultureRef Language = FInternationalization::Get().GetCurrentLanguage();
	// The same list that FindDisplayString walks for the current language, so each culture it may
	// fall back to is loaded: for "de-DE" also "de".
	for (const FString& Name : Language->GetPrioritizedParentCultureNames())
	{
		bool bRead = false;
		{
			std::lock_guard Lock(Mutex);
			// The lock covers just this check. LoadCultureResources takes it itself, after its
			// file reads, so lookups need not wait for the disk.
			bRead = CulturesReadFromFiles.count(Name) != 0;
		}
		if (!bRead)
		{
			LoadCultureResources(Name);
		}
	}
	// Needed even if nothing was read: the language may have switched to one whose tables were
	// already loaded.
	BumpTextRevision();
}

void FTextLocalizationManager::RefreshResources()
{
	{
		std::lock_guard Lock(Mutex);
		for (const FString& Name : CulturesReadFromFiles)
		{
			// LoadCultureResources does not replace existing entries, so the old tables must go
			// first or changed file texts would not show up.
			Tables.erase(Name);
		}
		CulturesReadFromFiles.clear();
		NativeCultureByPaths.clear();
	}
	// Reads back the current language and its parents; other cultures are read again once a later
	// load needs them.
	LoadCurrentLanguageResources();
}
