#include "Storage/NorvaSettingsStorage.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Logging/MessageLog.h"
#include "Misc/FileHelper.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/ConfigLock.h"
#include "Misc/Paths.h"
#include "NorvaSettingsCoreSetupProblem.h"

#include <algorithm>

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

namespace
{
/** Long enough for another copy of the game to finish its save, short enough not to stall a frame for long. */
constexpr double LockWaitSeconds = 2.0;

/** One section of the file as written: its header line and the lines up to the next header. */
struct FFileBlock
{
	/** The name in the header; empty for the lines before the first header and after a broken one. */
	std::string_view Name;
	bool bNamed = false;
	std::string_view Text;
};

/** Cuts the text at each line the ini reader takes for a section header (a broken one included). */
TArray<FFileBlock> SplitIntoBlocks(std::string_view Text)
{
	TArray<FFileBlock> Blocks;
	Blocks.push_back({});
	size_t BlockStart = 0;
	for (size_t Pos = 0; Pos < Text.size();)
	{
		size_t End = Text.find('\n', Pos);
		End = End == std::string_view::npos ? Text.size() : End + 1;
		const std::string_view Line = StringUtils::TrimView(Text.substr(Pos, End - Pos));
		if (!Line.empty() && Line.front() == '[')
		{
			Blocks.back().Text = Text.substr(BlockStart, Pos - BlockStart);
			FFileBlock Block;
			Block.bNamed = Line.size() >= 2 && Line.back() == ']';
			Block.Name = Block.bNamed ? Line.substr(1, Line.size() - 2) : std::string_view();
			Blocks.push_back(Block);
			BlockStart = Pos;
		}
		Pos = End;
	}
	Blocks.back().Text = Text.substr(BlockStart);
	return Blocks;
}

/** Ours to read and rewrite: the header and the data sections. Everything else goes back line for line. */
bool IsOwnedBlock(const FFileBlock& Block)
{
	return Block.bNamed && (Block.Name == HeaderSection || IsDataSectionName(Block.Name));
}

void AppendBlock(FString& Out, std::string_view Text, bool bSeparate)
{
	if (Text.empty())
	{
		return;
	}
	if (!Out.empty() && Out.back() != '\n')
	{
		Out += '\n';
	}
	if (bSeparate && !Out.empty() && !Out.ends_with("\n\n"))
	{
		Out += '\n';
	}
	Out += Text;
}
} // namespace

FString UNorvaSettingsIniStorage::GetFilePath()
{
	if (FilePath.empty())
	{
		FilePath = FConfigCacheIni::GetDestIniFilename(SettingsBaseName);
		FPaths::MakeStandardFilename(FilePath);
	}
	return FilePath;
}

bool UNorvaSettingsIniStorage::ReadImage(const FFileStatData& Version, FConfigFile& OutParsed, int32& OutFormatVersion)
{
	Image = FFileImage();
	FString Text;
	if (Version.bIsDirectory || !FFileHelper::LoadFileToString(Text, GetFilePath()))
	{
		return false;
	}
	// Only our sections go through the reader, in one pass; the rest is kept as text.
	const TArray<FFileBlock> Blocks = SplitIntoBlocks(Text);
	if (std::all_of(Blocks.begin() + 1, Blocks.end(), IsOwnedBlock))
	{
		OutParsed.ProcessInputFileContents(Text); // lines before the first header belong nowhere anyway
	}
	else
	{
		FString Owned;
		for (const FFileBlock& Block : Blocks)
		{
			if (IsOwnedBlock(Block))
			{
				AppendBlock(Owned, Block.Text, false);
			}
		}
		OutParsed.ProcessInputFileContents(Owned);
	}

	{
		FConfigReadScopeLock Lock(FConfigCacheIni::GetConfigLock());
		OutFormatVersion = ReadFormatVersion(OutParsed);
		for (const FConfigFile::FSectionPair& Section : OutParsed)
		{
			if (IsDataSectionName(Section.Key))
			{
				bool& bHas = Image.HasEntries.FindOrAdd(Section.Key);
				bHas = bHas || !Section.Value.IsEmpty();
			}
		}
	}
	Image.bValid = true;
	Image.Version = Version;
	Image.Text = std::move(Text);
	return true;
}

void UNorvaSettingsIniStorage::LoadIfNeeded()
{
	if (bLoaded)
	{
		return;
	}
	bLoaded = true;
	const FString Path = GetFilePath();
	// The version is taken before the read: a change in between then reads as a change at the next flush.
	const FFileStatData Version = FPlatformFileManager::Get().GetPlatformFile().GetStatData(Path);
	if (!Version.bIsValid)
	{
		Image.bValid = true; // no file: nothing to keep
		Image.Version = Version;
		return;
	}

	FConfigFile File;
	int32 FileVersion = CurrentFormatVersion;
	if (!ReadImage(Version, File, FileVersion))
	{
		ReportFileProblem(NSLOCTEXT("NorvaSettingsIniStorage", "ReadFailed",
				"Norva Settings: {0} exists but could not be read, so the settings saved in it are not used. "
				"The file is left as it is and is not written over."),
			NSLOCTEXT("NorvaSettingsIniStorage", "ReadFailedFix",
				"Check that the settings file is a file, not a folder, and that the game may read it."));
		return;
	}
	{
		FConfigReadScopeLock Lock(FConfigCacheIni::GetConfigLock());
		for (const FConfigFile::FSectionPair& Section : File)
		{
			if (!IsDataSectionName(Section.Key))
			{
				continue;
			}
			TMap<FName, FString>& Values = Sections.FindOrAdd(Section.Key);
			Values.Reserve(Values.Num() + Section.Value.Num());
			for (const FConfigSection::FPair& Entry : Section.Value)
			{
				// An entry without a key cannot be a name; of a key given twice the later value wins.
				if (!Entry.Key.empty())
				{
					Values.Add(FName(Entry.Key), Entry.Value.GetValue());
				}
			}
		}
	}
	FormatVersion = FileVersion;
	if (FileVersion > CurrentFormatVersion)
	{
		HandleNewerFormat(FileVersion);
	}
}

void UNorvaSettingsIniStorage::ReportProblem(const FText& Message, const FText& Fix)
{
	NorvaSettingsCore::ReportSetupProblem(this, EMessageSeverity::Warning, Message, Fix);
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
	ReportProblem(Message, Fix);
}

void UNorvaSettingsIniStorage::ReportWriteFailure()
{
	// The write is atomic, so the previous file is still whole; the values stay dirty for the next flush.
	ReportFileProblem(NSLOCTEXT("NorvaSettingsIniStorage", "WriteFailed",
						  "Norva Settings: {0} could not be written, so the latest settings are not saved yet. "
						  "They are kept and written again at the next save."),
		NSLOCTEXT("NorvaSettingsIniStorage", "WriteFailedFix",
			"Check that the folder can be written to, that the file is not read-only and that the disk has space."));
}

void UNorvaSettingsIniStorage::ReportFileProblem(const FText& MessageNamingTheFile, const FText& Fix)
{
	ReportProblem(FText::Format(MessageNamingTheFile, FText::FromString(GetFilePath())), Fix);
}

bool UNorvaSettingsIniStorage::ReadSection(const FNorvaSettingsStorageKey& Key, TMap<FName, FString>& OutValues)
{
	LoadIfNeeded();
	auto* Found = Sections.Find(Key.GetSectionName());
	if (!Found)
	{
		return false;
	}
	OutValues = *Found;
	return true;
}

void UNorvaSettingsIniStorage::WriteSection(const FNorvaSettingsStorageKey& Key, const TMap<FName, FString>& Values)
{
	LoadIfNeeded();
	const FString SectionName = Key.GetSectionName();
	auto* Found = Sections.Find(SectionName);
	if (!Found)
	{
		if (Values.IsEmpty())
		{
			return;
		}
	}
	else if ((*Found).Num() == Values.Num())
	{
		// Keys compare as names (ignoring case); values exactly, so that a value
		// changed only in letter case ("alice" to "Alice") is still written.
		TArray<std::pair<FString*, const FString*>> Changed;
		const bool bSameKeys = std::all_of((*Found).begin(), (*Found).end(), [&](auto& Stored) {
			auto* Other = Values.Find(Stored.Key);
			if (Other && *Other != Stored.Value)
			{
				Changed.emplace_back(&Stored.Value, &*Other);
			}
			return Other;
		});
		if (bSameKeys)
		{
			// The same keys: change the values in place rather than copy the whole section.
			for (const auto& [Stored, Value] : Changed)
			{
				*Stored = *Value;
			}
			if (!Changed.empty())
			{
				DirtySections.Add(SectionName);
			}
			return;
		}
	}
	Sections.Add(SectionName, Values);
	DirtySections.Add(SectionName);
}

FString UNorvaSettingsIniStorage::ComposeFile(TArray<FString>& OutUnwritableKeys, FSectionFlags& OutHasEntries)
{
	// A dirty section as the engine's writer writes it, keys sorted ignoring case.
	const auto WriteSectionText = [&](const FString& SectionName) {
		FString Text;
		auto* Found = Sections.Find(SectionName);
		if (!Found || (*Found).IsEmpty())
		{
			OutHasEntries.Add(SectionName, false);
			return Text;
		}
		const TMap<FName, FString>& Values = *Found;
		TArray<TPair<FName, FString>>& Order = KeyOrder.FindOrAdd(SectionName);
		TArray<const FString*> InOrder;
		InOrder.reserve(Values.Num());
		const bool bSameKeys = Order.size() == Values.Num() && std::all_of(Order.begin(), Order.end(), [&](const auto& Key) {
			auto* Value = Values.Find(Key.Key);
			InOrder.push_back(!Value ? nullptr : &*Value);
			return Value;
		});
		if (!bSameKeys)
		{
			Order.clear();
			Order.reserve(Values.Num());
			for (const auto& Entry : Values)
			{
				Order.emplace_back(Entry.Key, FString());
			}
			std::sort(Order.begin(), Order.end(), [](const auto& A, const auto& B) { return A.Key.LexicalLess(B.Key); });
			InOrder.clear();
			for (auto& Key : Order)
			{
				Key.Value = Key.Key.ToString();
				InOrder.push_back(&Values.FindChecked(Key.Key));
			}
		}
		FConfigFile File;
		FConfigSection* Target = File.FindOrAddSection(SectionName);
		for (size_t I = 0; I < Order.size(); ++I)
		{
			const FString& Key = Order[I].Value;
			if (FConfigFile::CanWriteKey(Key))
			{
				Target->Add(Key, *InOrder[I]);
			}
			else
			{
				OutUnwritableKeys.push_back(Key);
			}
		}
		OutHasEntries.Add(SectionName, !Target->IsEmpty());
		if (!Target->IsEmpty())
		{
			File.WriteToString(Text);
		}
		return Text;
	};

	FString Out;
	Out.reserve(Image.Text.size() + 256);
	FSectionNameSet Written;
	for (const FFileBlock& Block : SplitIntoBlocks(Image.Text))
	{
		if (!IsOwnedBlock(Block))
		{
			AppendBlock(Out, Block.Text, false);
		}
		else if (IsDataSectionName(Block.Name))
		{
			// What load read into a dirty section is replaced at the place of its first block.
			auto* Dirty = DirtySections.Find(FString(Block.Name));
			if (!Dirty)
			{
				AppendBlock(Out, Block.Text, false);
				auto* Known = Image.HasEntries.Find(FString(Block.Name));
				bool& bHas = OutHasEntries.FindOrAdd(FString(Block.Name));
				bHas = bHas || (Known && *Known);
			}
			else if (!Written.Contains(*Dirty))
			{
				Written.Add(*Dirty);
				AppendBlock(Out, WriteSectionText(*Dirty), true);
			}
		}
		// The header is written anew below.
	}
	TArray<FString> NewSections;
	for (const FString& SectionName : DirtySections)
	{
		if (!Written.Contains(SectionName))
		{
			NewSections.push_back(SectionName);
		}
	}
	std::sort(NewSections.begin(), NewSections.end());
	for (const FString& SectionName : NewSections)
	{
		AppendBlock(Out, WriteSectionText(SectionName), true);
	}

	const bool bHasData = std::any_of(OutHasEntries.begin(), OutHasEntries.end(), [](const auto& Entry) { return Entry.Value; });
	if (bHasData)
	{
		FConfigFile Header;
		{
			FConfigWriteScopeLock Lock(FConfigCacheIni::GetConfigLock());
			Header.SetString(HeaderSection, VersionKey, TEXT("1"));
		}
		FString HeaderText;
		Header.WriteToString(HeaderText);
		AppendBlock(Out, HeaderText, true);
	}
	return Out;
}

void UNorvaSettingsIniStorage::Flush()
{
	if (DirtySections.IsEmpty() || bReadOnly)
	{
		return;
	}
	LoadIfNeeded();
	const FString Path = GetFilePath();
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();

	// From the read to the rename no other writer may come between, or one of
	// the two would lose what the other saved.
	FFileLockError LockError;
	TUniquePtr<IFileLock> Lock = PlatformFile.LockFile(Path + TEXT(".lock"), LockWaitSeconds, &LockError);
	if (!Lock && !PlatformFile.GetStatData(FPaths::GetPath(Path)).bIsValid
		&& IFileManager::Get().MakeDirectory(FPaths::GetPath(Path), true))
	{
		Lock = PlatformFile.LockFile(Path + TEXT(".lock"), LockWaitSeconds, &LockError);
	}
	if (!Lock && LockError.Kind == EFileLockError::Busy)
	{
		ReportFileProblem(NSLOCTEXT("NorvaSettingsIniStorage", "LockFailed",
				"Norva Settings: {0} is being saved by another program, so the latest settings are not saved yet. "
				"They are kept and written again at the next save."),
			NSLOCTEXT("NorvaSettingsIniStorage", "LockFailedFix",
				"Close other copies of the game that use the same saved folder."));
		return;
	}
	if (!Lock)
	{
		// Not another program: the folder cannot hold the lock file, so no save can work.
		ReportProblem(FText::Format(NSLOCTEXT("NorvaSettingsIniStorage", "LockFileFailed",
						  "Norva Settings: {0} cannot be saved because the lock file beside it could not be made or opened ({1}), "
						  "so the latest settings are not saved yet. They are kept and written again at the next save."),
						  FText::FromString(Path), FText::FromString(LockError.Reason)),
			NSLOCTEXT("NorvaSettingsIniStorage", "LockFileFailedFix",
				"Check that the saved folder is a folder, not a file, and that the game may write to it."));
		return;
	}

	// Read the file again only when someone else wrote it since this object
	// last read or wrote it; then their sections are kept.
	const FFileStatData Now = PlatformFile.GetStatData(Path);
	if (!Image.bValid || !Now.IsSameVersion(Image.Version))
	{
		if (!Now.bIsValid)
		{
			Image = FFileImage();
			Image.bValid = true;
			Image.Version = Now;
		}
		else
		{
			FConfigFile Parsed;
			int32 Version = CurrentFormatVersion;
			if (!ReadImage(Now, Parsed, Version))
			{
				// Writing now would replace a file that could not be read with what
				// is in memory; keep it, and the dirty sections, for the next flush.
				ReportWriteFailure();
				return;
			}
			if (Version > CurrentFormatVersion)
			{
				// A newer program wrote the file meanwhile.
				HandleNewerFormat(Version);
				return;
			}
		}
	}

	TArray<FString> UnwritableKeys;
	FSectionFlags HasEntries;
	FString Text = ComposeFile(UnwritableKeys, HasEntries);
	if (!FFileHelper::SaveStringToFile(Text, Path))
	{
		ReportWriteFailure();
		return;
	}
	Image.Version = PlatformFile.GetStatData(Path);
	Image.Text = std::move(Text);
	Image.HasEntries = std::move(HasEntries);
	Image.bValid = true;
	DirtySections.Empty();
	FormatVersion = CurrentFormatVersion;
	RemoveStaleTemporaryFiles();
	Lock.reset();

	if (!UnwritableKeys.empty())
	{
		std::sort(UnwritableKeys.begin(), UnwritableKeys.end());
		FString Joined;
		for (const FString& Key : UnwritableKeys)
		{
			Joined += (Joined.empty() ? "\"" : ", \"") + Key + "\"";
		}
		const FText Message = FText::Format(
			NSLOCTEXT("NorvaSettingsIniStorage", "UnwritableKeys",
				"Norva Settings: {0} cannot hold the keys {1}, so their values are not saved."),
			FText::FromString(Path), FText::FromString(Joined));
		const FText Fix = NSLOCTEXT("NorvaSettingsIniStorage", "UnwritableKeysFix",
			"Give those settings tag names without line breaks, '=' or blanks at either end, that do not begin with "
			"';', '#', '[', '+', '-', '.' or '!'.");
		ReportProblem(Message, Fix);
	}
}

void UNorvaSettingsIniStorage::RemoveStaleTemporaryFiles()
{
	// A save that was killed leaves its temporary file. Under the lock no
	// other save of this file runs, so any left now is stale. Once per object.
	if (bSweptTemporaryFiles)
	{
		return;
	}
	bSweptTemporaryFiles = true;
	NorvaFile::RemoveStaleTemporaryFiles(GetFilePath(), NorvaFile::EStaleTemporaryFiles::All);
}

// ---- UNorvaSettingsMemoryStorage ----

bool UNorvaSettingsMemoryStorage::ReadSection(const FNorvaSettingsStorageKey& Key, TMap<FName, FString>& OutValues)
{
	auto* Found = Sections.Find(Key.GetKeyText());
	if (!Found)
	{
		return false;
	}
	OutValues = *Found;
	return true;
}

void UNorvaSettingsMemoryStorage::WriteSection(const FNorvaSettingsStorageKey& Key, const TMap<FName, FString>& Values)
{
	Sections.Add(Key.GetKeyText(), Values);
}

void UNorvaSettingsMemoryStorage::Flush()
{
}
