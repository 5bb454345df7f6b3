#include "NorvaSettingsStorage.h"

#include "Logging/MessageLog.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/ConfigLock.h"
#include "Misc/Paths.h"
#include "NorvaSettingsCoreSetupProblem.h"

#include <algorithm>

IMPLEMENT_CLASS(UNorvaSettingsStorage, CLASS_Abstract)
{
}

IMPLEMENT_CLASS(UNorvaSettingsIniStorage)
{
}

IMPLEMENT_CLASS(UNorvaSettingsMemoryStorage)
{
}

namespace
{
constexpr const TCHAR* SettingsBaseName = TEXT("NorvaSettings");
constexpr const TCHAR* HeaderSection = TEXT("NorvaSettings");
constexpr const TCHAR* VersionKey = TEXT("FormatVersion");
/** Data sections carry this prefix with exactly these letters; any other spelling belongs to someone else. */
constexpr std::string_view DataSectionPrefix = "NorvaSettings.";
constexpr int32 CurrentFormatVersion = 1;

bool IsDataSectionName(std::string_view SectionName)
{
	return SectionName.starts_with(DataSectionPrefix);
}

/** Version 1 unless the header says otherwise; a text without a number reads as 0. Caller holds the config lock. */
int32 ReadFormatVersion(const FConfigFile& File)
{
	FString VersionText;
	if (!File.GetString(HeaderSection, VersionKey, VersionText))
	{
		return CurrentFormatVersion;
	}
	return StringUtils::Atoi(VersionText);
}
} // namespace

// ---- UNorvaSettingsStorage ----

bool UNorvaSettingsStorage::ReadSection(const FNorvaSettingsStorageKey& /*Key*/, TMap<FName, FString>& /*OutValues*/)
{
	return false;
}

void UNorvaSettingsStorage::WriteSection(const FNorvaSettingsStorageKey& /*Key*/, const TMap<FName, FString>& /*Values*/)
{
}

void UNorvaSettingsStorage::Flush()
{
}

// ---- UNorvaSettingsIniStorage ----

FString UNorvaSettingsIniStorage::GetFilePath()
{
	if (FilePath.empty())
	{
		FilePath = FConfigCacheIni::GetDestIniFilename(SettingsBaseName);
		FPaths::MakeStandardFilename(FilePath);
	}
	return FilePath;
}

void UNorvaSettingsIniStorage::LoadIfNeeded()
{
	if (bLoaded)
	{
		return;
	}
	bLoaded = true;
	const FString Path = GetFilePath();
	if (!FPaths::FileExists(Path))
	{
		return;
	}

	FConfigFile File;
	File.Read(Path);

	int32 Version = CurrentFormatVersion;
	{
		FConfigReadScopeLock Lock(FConfigCacheIni::GetConfigLock());
		Version = ReadFormatVersion(File);
		for (const FConfigFile::FSectionPair& Section : File)
		{
			if (!IsDataSectionName(Section.Key))
			{
				continue;
			}
			TMap<FName, FString>& Values = Sections[Section.Key];
			for (const FConfigSection::FPair& Entry : Section.Value)
			{
				// An entry without a key cannot be a name; of a key given twice the later value wins.
				if (!Entry.Key.empty())
				{
					Values.insert_or_assign(FName(Entry.Key), Entry.Value.GetValue());
				}
			}
		}
	}
	FormatVersion = Version;
	if (Version > CurrentFormatVersion)
	{
		HandleNewerFormat(Version);
	}
}

void UNorvaSettingsIniStorage::HandleNewerFormat(int32 Version)
{
	FormatVersion = Version;
	bReadOnly = true;
	const FText Message = FText::Format(
		NSLOCTEXT("NorvaSettingsIniStorage", "NewerFormat",
			"Norva Settings: {0} was written by a newer version of Norva Settings (format {1}; this version writes format {2}). "
			"Its values are read, but the file is not written in this session, so the newer data is kept."),
		FText::FromString(GetFilePath()), Version, CurrentFormatVersion);
	const FText Fix = NSLOCTEXT("NorvaSettingsIniStorage", "NewerFormatFix",
		"Run the newer version of the game, or delete the file to start over with default settings.");
	NorvaSettingsCore::ReportSetupProblem(this, EMessageSeverity::Warning, Message, Fix);
}

void UNorvaSettingsIniStorage::ReportWriteFailure()
{
	// The write is atomic, so the previous file is still whole; the values stay dirty for the next flush.
	const FText Message = FText::Format(
		NSLOCTEXT("NorvaSettingsIniStorage", "WriteFailed",
			"Norva Settings: {0} could not be written, so the latest settings are not saved yet. "
			"They are kept and written again at the next save."),
		FText::FromString(GetFilePath()));
	const FText Fix = NSLOCTEXT("NorvaSettingsIniStorage", "WriteFailedFix",
		"Check that the folder can be written to, that the file is not read-only and that the disk has space.");
	NorvaSettingsCore::ReportSetupProblem(this, EMessageSeverity::Warning, Message, Fix);
}

bool UNorvaSettingsIniStorage::ReadSection(const FNorvaSettingsStorageKey& Key, TMap<FName, FString>& OutValues)
{
	LoadIfNeeded();
	const auto Found = Sections.find(Key.GetSectionName());
	if (Found == Sections.end())
	{
		return false;
	}
	OutValues = Found->second;
	return true;
}

void UNorvaSettingsIniStorage::WriteSection(const FNorvaSettingsStorageKey& Key, const TMap<FName, FString>& Values)
{
	LoadIfNeeded();
	const FString SectionName = Key.GetSectionName();
	const auto Found = Sections.find(SectionName);
	if (Found == Sections.end())
	{
		if (Values.empty())
		{
			return;
		}
	}
	else if (Found->second.size() == Values.size())
	{
		// Keys compare as names (ignoring case); values exactly, so that a value
		// changed only in letter case ("alice" to "Alice") is still written.
		const bool bSame = std::all_of(Found->second.begin(), Found->second.end(), [&Values](const auto& Stored) {
			const auto Other = Values.find(Stored.first);
			return Other != Values.end() && Other->second == Stored.second;
		});
		if (bSame)
		{
			return;
		}
	}
	Sections.insert_or_assign(SectionName, Values);
	DirtySections.insert(SectionName);
}

void UNorvaSettingsIniStorage::Flush()
{
	if (DirtySections.empty() || bReadOnly)
	{
		return;
	}
	const FString Path = GetFilePath();

	// Start from the file as it is now, so that sections of other programs and
	// hand edits of sections this object did not write are kept.
	FConfigFile File;
	if (FPaths::FileExists(Path))
	{
		if (!File.Read(Path))
		{
			// Writing now would replace a file that could not be read with what
			// is in memory; keep it, and the dirty sections, for the next flush.
			ReportWriteFailure();
			return;
		}
		int32 Version = CurrentFormatVersion;
		{
			FConfigReadScopeLock Lock(FConfigCacheIni::GetConfigLock());
			Version = ReadFormatVersion(File);
		}
		if (Version > CurrentFormatVersion)
		{
			// A newer program wrote the file meanwhile.
			HandleNewerFormat(Version);
			return;
		}
	}

	{
		FConfigWriteScopeLock Lock(FConfigCacheIni::GetConfigLock());
		for (const FString& SectionName : DirtySections)
		{
			// Remove what load would have read into this section: its name with the
			// data prefix as written, the rest compared ignoring case. A section
			// whose prefix is spelt otherwise (norvasettings.Shared) is not ours.
			for (const FString& FileSection : File.GetSectionNames())
			{
				if (IsDataSectionName(FileSection) && StringUtils::EqualsIgnoreCase(FileSection, SectionName))
				{
					File.RemoveSection(FileSection);
				}
			}
			const auto Found = Sections.find(SectionName);
			if (Found == Sections.end() || Found->second.empty())
			{
				continue;
			}
			TArray<const TPair<const FName, FString>*> Entries;
			Entries.reserve(Found->second.size());
			for (const auto& Entry : Found->second)
			{
				Entries.push_back(&Entry);
			}
			std::sort(Entries.begin(), Entries.end(), [](const auto* A, const auto* B) { return A->first.LexicalLess(B->first); });
			FConfigSection* Target = File.FindOrAddSection(SectionName);
			for (const auto* Entry : Entries)
			{
				Target->Add(Entry->first.ToString(), Entry->second);
			}
		}
		File.RemoveSection(HeaderSection);
	}

	bool bHasData = false;
	{
		FConfigReadScopeLock Lock(FConfigCacheIni::GetConfigLock());
		for (const FConfigFile::FSectionPair& Section : File)
		{
			if (IsDataSectionName(Section.Key) && !Section.Value.IsEmpty())
			{
				bHasData = true;
				break;
			}
		}
	}
	if (bHasData)
	{
		FConfigWriteScopeLock Lock(FConfigCacheIni::GetConfigLock());
		File.SetString(HeaderSection, VersionKey, TEXT("1"));
	}

	File.Dirty = true;
	if (!File.Write(Path))
	{
		ReportWriteFailure();
		return;
	}
	DirtySections.clear();
	FormatVersion = CurrentFormatVersion;
}

// ---- UNorvaSettingsMemoryStorage ----

bool UNorvaSettingsMemoryStorage::ReadSection(const FNorvaSettingsStorageKey& Key, TMap<FName, FString>& OutValues)
{
	const auto Found = Sections.find(Key.GetKeyText());
	if (Found == Sections.end())
	{
		return false;
	}
	OutValues = Found->second;
	return true;
}

void UNorvaSettingsMemoryStorage::WriteSection(const FNorvaSettingsStorageKey& Key, const TMap<FName, FString>& Values)
{
	Sections.insert_or_assign(Key.GetKeyText(), Values);
}

void UNorvaSettingsMemoryStorage::Flush()
{
}
