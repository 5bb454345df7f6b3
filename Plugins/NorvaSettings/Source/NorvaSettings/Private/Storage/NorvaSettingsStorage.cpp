#include "Storage/NorvaSettingsStorage.h"

#include "Algo/AnyOf.h"
#include "Algo/Sort.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Logging/MessageLog.h"
#include "Misc/FileHelper.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/ConfigLock.h"
#include "Misc/Paths.h"
#include "NorvaSettingsCoreSetupProblem.h"

namespace
{
constexpr const TCHAR* SettingsBaseName = TEXT("NorvaSettings");
constexpr const TCHAR* HeaderSection = TEXT("NorvaSettings");
constexpr const TCHAR* VersionKey = TEXT("FormatVersion");
/** Data sections carry this prefix with exactly these letters; any other spelling belongs to someone else. */
constexpr const TCHAR* DataSectionPrefix = TEXT("NorvaSettings.");
constexpr int32 CurrentFormatVersion = 1;

bool IsDataSectionName(const FString& SectionName)
{
	return SectionName.StartsWith(DataSectionPrefix, ESearchCase::CaseSensitive);
}

/** Version 1 unless the header says otherwise; a text without a number reads as 0. Caller holds the config lock. */
int32 ReadFormatVersion(const FConfigFile& File)
{
	FString VersionText;
	if (!File.GetString(HeaderSection, VersionKey, VersionText))
	{
		return CurrentFormatVersion;
	}
	return FCString::Atoi(*VersionText);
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

/** One section of the file as written: its header line and the lines up to the next header, as a range of the file's text. */
struct FFileBlock
{
	/** The name in the header; empty for the lines before the first header and after a broken one. */
	FString Name;
	bool bNamed = false;
	int32 Start = 0;
	int32 Length = 0;
};

/** Cuts the text at each line the ini reader takes for a section header (a broken one included). */
TArray<FFileBlock> SplitIntoBlocks(const FString& Text)
{
	TArray<FFileBlock> Blocks;
	Blocks.AddDefaulted();
	const int32 Size = Text.Len();
	for (int32 Pos = 0; Pos < Size;)
	{
		int32 End = Pos;
		while (End < Size && Text[End] != '\n')
		{
			++End;
		}
		End = End < Size ? End + 1 : Size;
		// The line without blanks at either end.
		int32 First = Pos;
		int32 Last = End;
		while (First < Last && FChar::IsWhitespace(Text[First]))
		{
			++First;
		}
		while (Last > First && FChar::IsWhitespace(Text[Last - 1]))
		{
			--Last;
		}
		if (First < Last && Text[First] == '[')
		{
			Blocks.Last().Length = Pos - Blocks.Last().Start;
			FFileBlock& Block = Blocks.AddDefaulted_GetRef();
			Block.bNamed = Last - First >= 2 && Text[Last - 1] == ']';
			if (Block.bNamed)
			{
				Block.Name = Text.Mid(First + 1, Last - First - 2);
			}
			Block.Start = Pos;
		}
		Pos = End;
	}
	Blocks.Last().Length = Size - Blocks.Last().Start;
	return Blocks;
}

/** Ours to read and rewrite: the header and the data sections. Everything else goes back line for line. */
bool IsOwnedBlock(const FFileBlock& Block)
{
	return Block.bNamed && (Block.Name == HeaderSection || IsDataSectionName(Block.Name));
}

void AppendBlock(FString& Out, const TCHAR* Text, int32 Length, bool bSeparate)
{
	if (Length <= 0)
	{
		return;
	}
	if (!Out.IsEmpty() && !Out.EndsWith(TEXT("\n"), ESearchCase::CaseSensitive))
	{
		Out += '\n';
	}
	if (bSeparate && !Out.IsEmpty() && !Out.EndsWith(TEXT("\n\n"), ESearchCase::CaseSensitive))
	{
		Out += '\n';
	}
	Out.Append(Text, Length);
}

void AppendBlock(FString& Out, const FString& Text, bool bSeparate)
{
	AppendBlock(Out, *Text, Text.Len(), bSeparate);
}

void AppendBlock(FString& Out, const FString& Source, const FFileBlock& Block, bool bSeparate)
{
	AppendBlock(Out, *Source + Block.Start, Block.Length, bSeparate);
}
} // namespace

FString UNorvaSettingsIniStorage::GetFilePath()
{
	if (FilePath.IsEmpty())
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
	bool bAllOwned = true;
	for (int32 Index = 1; Index < Blocks.Num(); ++Index)
	{
		bAllOwned = bAllOwned && IsOwnedBlock(Blocks[Index]);
	}
	if (bAllOwned)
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
				AppendBlock(Owned, Text, Block, false);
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
				if (!Entry.Key.IsEmpty())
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
		TArray<TPair<FString*, const FString*>> Changed;
		bool bSameKeys = true;
		for (auto& Stored : *Found)
		{
			const FString* Other = Values.Find(Stored.Key);
			if (!Other)
			{
				bSameKeys = false;
				break;
			}
			if (*Other != Stored.Value)
			{
				Changed.Emplace(&Stored.Value, Other);
			}
		}
		if (bSameKeys)
		{
			// The same keys: change the values in place rather than copy the whole section.
			for (const auto& [Stored, Value] : Changed)
			{
				*Stored = *Value;
			}
			if (!Changed.IsEmpty())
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
		InOrder.Reserve(Values.Num());
		bool bSameKeys = Order.Num() == Values.Num();
		for (int32 Index = 0; bSameKeys && Index < Order.Num(); ++Index)
		{
			const FString* Value = Values.Find(Order[Index].Key);
			InOrder.Add(Value);
			bSameKeys = Value != nullptr;
		}
		if (!bSameKeys)
		{
			Order.Reset();
			Order.Reserve(Values.Num());
			for (const auto& Entry : Values)
			{
				Order.Emplace(Entry.Key, FString());
			}
			Algo::Sort(Order, [](const TPair<FName, FString>& A, const TPair<FName, FString>& B) { return A.Key.LexicalLess(B.Key); });
			InOrder.Reset();
			for (TPair<FName, FString>& Key : Order)
			{
				Key.Value = Key.Key.ToString();
				InOrder.Add(&Values.FindChecked(Key.Key));
			}
		}
		FConfigFile File;
		FConfigSection* Target = File.FindOrAddSection(SectionName);
		for (int32 Index = 0; Index < Order.Num(); ++Index)
		{
			const FString& Key = Order[Index].Value;
			if (FConfigFile::CanWriteKey(Key))
			{
				Target->Add(Key, *InOrder[Index]);
			}
			else
			{
				OutUnwritableKeys.Add(Key);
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
	Out.Reserve(Image.Text.Len() + 256);
	FSectionNameSet Written;
	for (const FFileBlock& Block : SplitIntoBlocks(Image.Text))
	{
		if (!IsOwnedBlock(Block))
		{
			AppendBlock(Out, Image.Text, Block, false);
		}
		else if (IsDataSectionName(Block.Name))
		{
			// What load read into a dirty section is replaced at the place of its first block.
			const FString* Dirty = DirtySections.Find(Block.Name);
			if (!Dirty)
			{
				AppendBlock(Out, Image.Text, Block, false);
				const bool* Known = Image.HasEntries.Find(Block.Name);
				bool& bHas = OutHasEntries.FindOrAdd(Block.Name);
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
			NewSections.Add(SectionName);
		}
	}
	Algo::Sort(NewSections);
	for (const FString& SectionName : NewSections)
	{
		AppendBlock(Out, WriteSectionText(SectionName), true);
	}

	const bool bHasData = Algo::AnyOf(OutHasEntries, [](const TPair<FString, bool>& Entry) { return Entry.Value; });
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
	Lock.Reset();

	if (!UnwritableKeys.IsEmpty())
	{
		Algo::Sort(UnwritableKeys);
		FString Joined;
		for (const FString& Key : UnwritableKeys)
		{
			Joined += (Joined.IsEmpty() ? TEXT("\"") : TEXT(", \"")) + Key + TEXT("\"");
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
