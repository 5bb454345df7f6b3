#include "Storage/NorvaSettingsStorage.h"

#include "Algo/AnyOf.h"
#include "Algo/BinarySearch.h"
#include "Algo/Sort.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Logging/MessageLog.h"
#include "Misc/FileHelper.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/ConfigLock.h"
#include "Misc/Paths.h"
#include "Misc/StringUtils.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Storage/NorvaSettingsFileProblems.h"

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

/**
 * A key's place in the writer's order (KeyLess) without the name table, which
 * a comparison of two names asks for both spellings: the spelling case-folded,
 * each byte's top bit flipped so that comparing bytes orders as the name
 * comparison's signed characters do, then the number.
 */
struct FKeyOrder
{
	FString Folded;
	int32 Number = 0;

	FKeyOrder() = default;
	FKeyOrder(FString Spelling, int32 InNumber) : Folded(MoveTemp(Spelling)), Number(InNumber)
	{
		for (char& C : Folded)
		{
			C = char(uint8(StringUtils::FoldAscii(C)) ^ 0x80u);
		}
	}
	bool operator<(const FKeyOrder& Other) const
	{
		const int32 Order = Folded.Compare(Other.Folded, ESearchCase::CaseSensitive);
		return Order != 0 ? Order < 0 : Number < Other.Number;
	}
};

/** The header section as a flush writes it. */
const FString& CanonicalHeaderText()
{
	static const FString Text = [] {
		FConfigFile Header;
		{
			FConfigWriteScopeLock Lock(FConfigCacheIni::GetConfigLock());
			Header.SetString(HeaderSection, VersionKey, TEXT("1"));
		}
		FString HeaderText;
		Header.WriteToString(HeaderText);
		return HeaderText;
	}();
	return Text;
}

/** Whether the key of spelling A and number NumberA goes before B in the order of KeyLess. */
bool SpellingLess(const FString& A, int32 NumberA, const FString& B, int32 NumberB)
{
	const int32 Common = FMath::Min(A.Len(), B.Len());
	for (int32 Index = 0; Index < Common; ++Index)
	{
		// Signed characters, as the name comparison takes them.
		const char CharA = StringUtils::FoldAscii(A[Index]);
		const char CharB = StringUtils::FoldAscii(B[Index]);
		if (CharA != CharB)
		{
			return CharA < CharB;
		}
	}
	return A.Len() != B.Len() ? A.Len() < B.Len() : NumberA < NumberB;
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

void UNorvaSettingsStorage::WriteKeys(const FNorvaSettingsStorageKey& Key, const TMap<FName, FString>& Values, const TArray<FName>& RemovedKeys)
{
	TMap<FName, FString> Section;
	const bool bExists = ReadSection(Key, Section);
	if (!bExists && Values.IsEmpty())
	{
		return;
	}
	Section.Append(Values);
	for (const FName& Removed : RemovedKeys)
	{
		Section.Remove(Removed);
	}
	WriteSection(Key, Section);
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

/** Appends the text after a line end (and a blank line when bSeparate); returns where it starts, INDEX_NONE when it is empty. */
int32 AppendBlock(FString& Out, const TCHAR* Text, int32 Length, bool bSeparate)
{
	if (Length <= 0)
	{
		return INDEX_NONE;
	}
	if (!Out.IsEmpty() && !Out.EndsWith(TEXT("\n"), ESearchCase::CaseSensitive))
	{
		Out += '\n';
	}
	if (bSeparate && !Out.IsEmpty() && !Out.EndsWith(TEXT("\n\n"), ESearchCase::CaseSensitive))
	{
		Out += '\n';
	}
	const int32 Start = Out.Len();
	Out.Append(Text, Length);
	return Start;
}

int32 AppendBlock(FString& Out, const FString& Text, bool bSeparate)
{
	return AppendBlock(Out, *Text, Text.Len(), bSeparate);
}

int32 AppendBlock(FString& Out, const FString& Source, const FFileBlock& Block, bool bSeparate)
{
	return AppendBlock(Out, *Source + Block.Start, Block.Length, bSeparate);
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

namespace
{
using FLoadedSections = TMap<FString, TMap<FName, FString>, FDefaultSetAllocator, TIgnoreCaseStringMapKeyFuncs<FString, TMap<FName, FString>>>;

bool IsArrayOperator(char C) { return C == '+' || C == '-' || C == '.' || C == '!'; }

/** A data section whose block is exactly what the writer writes for its values: header, then one line per key in order. */
struct FWriterBlock
{
	FString Name;
	int32 Start = 0;
	int32 HeaderLength = 0;
	TArray<FName> Keys;
	TArray<int32> LineEnds;
};

/**
 * The data sections read straight from their blocks, as the ini reader reads
 * them when every line is a plain "Key=Value": per section name as spelled,
 * in the order the names first appear, a later line of a key winning. False
 * when a line needs more of the reader's rules (an array operator, a quoted
 * value, a byte-order mark, a header the block split took otherwise); the
 * reader then reads the file. OutWriterBlocks gets the sections that stand
 * alone in the file (no other block of their name) as the writer writes them.
 */
bool ReadPlainDataSections(const FString& Text, const TArray<FFileBlock>& Blocks, FLoadedSections& OutSections,
	TMap<FString, bool, FDefaultSetAllocator, TIgnoreCaseStringMapKeyFuncs<FString, bool>>& OutHasEntries, TArray<FWriterBlock>& OutWriterBlocks)
{
	if (Text.StartsWith(TEXT("\xEF\xBB\xBF"), ESearchCase::CaseSensitive))
	{
		return false;
	}
	TArray<const FString*> Names;
	TMap<FString, int32, FDefaultSetAllocator, TIgnoreCaseStringMapKeyFuncs<FString, int32>> BlocksPerName;
	for (const FFileBlock& Block : Blocks)
	{
		if (Block.bNamed && IsDataSectionName(Block.Name))
		{
			++BlocksPerName.FindOrAdd(Block.Name);
			if (!Names.ContainsByPredicate([&Block](const FString* Name) { return *Name == Block.Name; }))
			{
				Names.Add(&Block.Name);
			}
		}
	}
	const std::string_view All(Text);
	for (const FString* Name : Names)
	{
		TMap<FName, FString>& Values = OutSections.FindOrAdd(*Name);
		bool& bHas = OutHasEntries.FindOrAdd(*Name);
		for (const FFileBlock& Block : Blocks)
		{
			if (!Block.bNamed || Block.Name != *Name)
			{
				continue;
			}
			const std::string_view Lines = All.substr(size_t(Block.Start), size_t(Block.Length));
			// Whether the block is still as the writer writes it, and what it has been so far.
			bool bWriters = BlocksPerName.FindRef(*Name) == 1;
			bool bPastEntries = false;
			FWriterBlock Writer;
			FString Previous;
			int32 PreviousNumber = 0;
			bool bHeader = true;
			for (size_t Pos = 0; Pos < Lines.length();)
			{
				size_t End = Lines.find('\n', Pos);
				const bool bLineEnd = End != std::string_view::npos;
				End = bLineEnd ? End : Lines.length();
				const std::string_view Raw = Lines.substr(Pos, End - Pos);
				const std::string_view Line = StringUtils::TrimView(Raw);
				const int32 LineEnd = int32(bLineEnd ? End + 1 : End);
				Pos = End + 1;
				if (bHeader)
				{
					bHeader = false;
					if (Line.length() < 2 || Line.front() != '[' || Line.back() != ']' || Line.substr(1, Line.length() - 2) != std::string_view(*Name))
					{
						return false;
					}
					bWriters = bWriters && bLineEnd && Raw.length() == Line.length();
					Writer.HeaderLength = LineEnd;
					continue;
				}
				if (Line.length() == 0 || Line.front() == ';' || Line.front() == '#')
				{
					// Only the blank lines that part it from the next section.
					bPastEntries = true;
					bWriters = bWriters && Line.length() == 0;
					continue;
				}
				if (Line.front() == '[')
				{
					return false;
				}
				const size_t Equals = Line.find('=');
				if (Equals == std::string_view::npos)
				{
					bWriters = false;
					continue;
				}
				const std::string_view Key = StringUtils::TrimView(Line.substr(0, Equals));
				const std::string_view Value = StringUtils::TrimView(Line.substr(Equals + 1));
				if ((!Key.length() == 0 && IsArrayOperator(Key.front())) || (!Value.length() == 0 && Value.front() == '"'))
				{
					return false;
				}
				if (Key.length() == 0)
				{
					bWriters = false;
					continue;
				}
				const FName KeyName(Key);
				Values.Add(KeyName, FString(Value));
				bHas = true;
				// The writer's line: the key as the name spells it, '=', the value unquoted (it needs no quotes),
				// the line end; keys strictly in order.
				bWriters = bWriters && !bPastEntries && bLineEnd && Raw.length() == Line.length() && Key.length() == Equals
					&& Value.length() == Line.length() - Equals - 1 && Value.find('\r') == std::string_view::npos;
				if (bWriters)
				{
					FString Spelling = KeyName.GetPlainNameString();
					bWriters = KeyName.GetNumber() == 0
						? std::string_view(Spelling) == Key
						: Key.length() > size_t(Spelling.Len()) && Key.substr(0, size_t(Spelling.Len())) == std::string_view(Spelling)
							&& Key.substr(size_t(Spelling.Len())) == std::string_view("_" + FString::FromInt(KeyName.GetNumber() - 1));
					bWriters = bWriters && (Writer.Keys.IsEmpty() || SpellingLess(Previous, PreviousNumber, Spelling, KeyName.GetNumber()));
					Previous = MoveTemp(Spelling);
					PreviousNumber = KeyName.GetNumber();
					Writer.Keys.Add(KeyName);
					Writer.LineEnds.Add(LineEnd - Writer.HeaderLength);
				}
			}
			if (bWriters && !Writer.Keys.IsEmpty())
			{
				Writer.Name = *Name;
				Writer.Start = Block.Start;
				OutWriterBlocks.Add(MoveTemp(Writer));
			}
		}
	}
	return true;
}
} // namespace

bool UNorvaSettingsIniStorage::ReadImage(const FFileStatData& Version, int32& OutFormatVersion, FSectionMap* OutSections)
{
	Image = FFileImage();
	FString Text;
	if (Version.bIsDirectory || !FFileHelper::LoadFileToString(Text, GetFilePath()))
	{
		return false;
	}
	const TArray<FFileBlock> Blocks = SplitIntoBlocks(Text);
	FConfigFile Parsed;
	bool bRead = false;
	if (OutSections)
	{
		// Most files hold only plain lines: those are read without a configuration file in between.
		FSectionMap Direct;
		FSectionFlags HasEntries;
		TArray<FWriterBlock> WriterBlocks;
		if (ReadPlainDataSections(Text, Blocks, Direct, HasEntries, WriterBlocks))
		{
			FString Header;
			int32 HeaderBlocks = 0;
			for (const FFileBlock& Block : Blocks)
			{
				if (Block.bNamed && Block.Name == HeaderSection)
				{
					AppendBlock(Header, Text, Block, false);
					++HeaderBlocks;
				}
			}
			Parsed.ProcessInputFileContents(Header);
			*OutSections = MoveTemp(Direct);
			Image.HasEntries = MoveTemp(HasEntries);
			bRead = true;
			// A file as this storage writes it (the one header last, as written) can have its lines
			// changed in place from the first flush on, as after a write of its own.
			const FFileBlock& Last = Blocks.Last();
			const bool bWritersFile = HeaderBlocks == 1 && Last.bNamed && Last.Name == HeaderSection
				&& std::string_view(Text).substr(size_t(Last.Start)) == std::string_view(CanonicalHeaderText());
			for (FWriterBlock& Block : WriterBlocks)
			{
				if (!bWritersFile)
				{
					break;
				}
				FWrittenSection& Written = Image.Written.Add(Block.Name);
				Written.Start = Block.Start;
				Written.HeaderLength = Block.HeaderLength;
				Written.Keys = MoveTemp(Block.Keys);
				Written.LineEnds = MoveTemp(Block.LineEnds);
			}
		}
	}
	if (!bRead)
	{
		// Only our sections go through the reader, in one pass; the rest is kept as text.
		bool bAllOwned = true;
		for (int32 Index = 1; Index < Blocks.Num(); ++Index)
		{
			bAllOwned = bAllOwned && IsOwnedBlock(Blocks[Index]);
		}
		if (bAllOwned)
		{
			Parsed.ProcessInputFileContents(Text); // lines before the first header belong nowhere anyway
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
			Parsed.ProcessInputFileContents(Owned);
		}
	}

	{
		FConfigReadScopeLock Lock(FConfigCacheIni::GetConfigLock());
		OutFormatVersion = ReadFormatVersion(Parsed);
		// Read straight, the sections hold only the header here.
		for (const FConfigFile::FSectionPair& Section : Parsed)
		{
			if (!IsDataSectionName(Section.Key))
			{
				continue;
			}
			bool& bHas = Image.HasEntries.FindOrAdd(Section.Key);
			bHas = bHas || !Section.Value.IsEmpty();
			if (!OutSections)
			{
				continue;
			}
			TMap<FName, FString>& Values = OutSections->FindOrAdd(Section.Key);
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
	Image.bValid = true;
	Image.Version = Version;
	Image.Text = MoveTemp(Text);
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

	int32 FileVersion = CurrentFormatVersion;
	FSectionMap Loaded;
	if (!ReadImage(Version, FileVersion, &Loaded))
	{
		ReportFileProblem(NSLOCTEXT("NorvaSettingsIniStorage", "ReadFailed",
				"Norva Settings: {0} exists but could not be read, so the settings saved in it are not used. "
				"The file is left as it is and is not written over."),
			NSLOCTEXT("NorvaSettingsIniStorage", "ReadFailedFix",
				"Check that the settings file is a file, not a folder, and that the game may read it."));
		return;
	}
	for (TPair<FString, TMap<FName, FString>>& Section : Loaded)
	{
		TMap<FName, FString>& Values = Sections.FindOrAdd(Section.Key);
		if (Values.IsEmpty())
		{
			Values = MoveTemp(Section.Value);
		}
		else
		{
			Values.Append(MoveTemp(Section.Value));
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
	NorvaSettings::ReportSettingsFileWriteFailure(this, GetFilePath());
}

void UNorvaSettingsIniStorage::ReportFileProblem(const FText& MessageNamingTheFile, const FText& Fix)
{
	ReportProblem(FText::Format(MessageNamingTheFile, FText::FromString(GetFilePath())), Fix);
}

bool UNorvaSettingsIniStorage::ReadSection(const FNorvaSettingsStorageKey& Key, TMap<FName, FString>& OutValues)
{
	LoadIfNeeded();
	const TMap<FName, FString>* Found = Sections.Find(Key.GetSectionName());
	if (!Found)
	{
		return false;
	}
	OutValues = *Found;
	return true;
}

void UNorvaSettingsIniStorage::MarkDirty(const FString& SectionName, const FName& Key)
{
	DirtySections.FindOrAdd(SectionName).Add(Key);
}

void UNorvaSettingsIniStorage::WriteSection(const FNorvaSettingsStorageKey& Key, const TMap<FName, FString>& Values)
{
	LoadIfNeeded();
	const FString SectionName = Key.GetSectionName();
	if (TMap<FName, FString>* Found = Sections.Find(SectionName); Found && Found->Num() == Values.Num())
	{
		// A writer mostly hands back the copy it read, changed in a few values: its
		// keys then stand in the stored section's order, and a walk in step needs
		// no look-up. At the first key out of step the general way below decides.
		auto Stored = Found->begin();
		auto Given = Values.begin();
		for (; Given != Values.end() && Stored->Key == Given->Key; ++Stored, ++Given)
		{
			if (Stored->Value != Given->Value)
			{
				Stored->Value = Given->Value;
				MarkDirty(SectionName, Given->Key);
			}
		}
		if (Given == Values.end())
		{
			// As many keys, each of them stored: the same keys.
			return;
		}
	}
	// The keys the section has and Values lacks go; only keys that change are marked.
	TArray<FName> Removed;
	if (const TMap<FName, FString>* Found = Sections.Find(SectionName))
	{
		for (const TPair<FName, FString>& Stored : *Found)
		{
			if (!Values.Contains(Stored.Key))
			{
				Removed.Add(Stored.Key);
			}
		}
	}
	WriteKeys(Key, Values, Removed);
}

void UNorvaSettingsIniStorage::WriteKeys(const FNorvaSettingsStorageKey& Key, const TMap<FName, FString>& Values, const TArray<FName>& RemovedKeys)
{
	LoadIfNeeded();
	const FString SectionName = Key.GetSectionName();
	TMap<FName, FString>* Found = Sections.Find(SectionName);
	if (!Found)
	{
		if (Values.IsEmpty())
		{
			return;
		}
		Found = &Sections.Add(SectionName);
	}
	// Keys compare as names (ignoring case); values exactly, so that a value
	// changed only in letter case ("alice" to "Alice") is still written.
	for (const TPair<FName, FString>& Entry : Values)
	{
		FString* Stored = Found->Find(Entry.Key);
		if (!Stored)
		{
			Found->Add(Entry.Key, Entry.Value);
			MarkDirty(SectionName, Entry.Key);
		}
		else if (*Stored != Entry.Value)
		{
			*Stored = Entry.Value;
			MarkDirty(SectionName, Entry.Key);
		}
	}
	for (const FName& Removed : RemovedKeys)
	{
		if (Found->Remove(Removed) > 0)
		{
			MarkDirty(SectionName, Removed);
		}
	}
}

namespace
{
bool KeyLess(const FName& A, const FName& B)
{
	return A.LexicalLess(B);
}

/** Sorts keys in the order of KeyLess, each spelling fetched from the name table once. */
void SortKeys(TArray<FName>& Keys)
{
	TArray<TPair<FKeyOrder, FName>> Ordered;
	Ordered.Reserve(Keys.Num());
	for (const FName& Key : Keys)
	{
		Ordered.Add({FKeyOrder(Key.GetPlainNameString(), Key.GetNumber()), Key});
	}
	Algo::Sort(Ordered, [](const TPair<FKeyOrder, FName>& A, const TPair<FKeyOrder, FName>& B) { return A.Key < B.Key; });
	for (int32 Index = 0; Index < Keys.Num(); ++Index)
	{
		Keys[Index] = Ordered[Index].Value;
	}
}

/** The line the engine's writer writes for the entry in a section: "Key=Value\n", quoted and escaped as it needs. */
FString EntryLine(const FString& SectionName, const FString& Key, const FString& Value)
{
	FConfigFile File;
	File.FindOrAddSection(SectionName)->Add(Key, Value);
	FString Text;
	File.WriteToString(Text);
	// Past the header line "[Name]\n".
	return Text.Mid(SectionName.Len() + 3);
}

/**
 * What the file's text has of a data section: its blocks read as the loader
 * reads them, later values winning; unset when the text has no such section.
 */
TOptional<TMap<FName, FString>> ReadSectionFromText(const FString& Text, const TArray<FFileBlock>& Blocks, const FString& SectionName)
{
	FString Own;
	bool bFound = false;
	for (const FFileBlock& Block : Blocks)
	{
		if (IsDataSectionName(Block.Name) && Block.Name.Equals(SectionName, ESearchCase::IgnoreCase))
		{
			AppendBlock(Own, Text, Block, false);
			bFound = true;
		}
	}
	if (!bFound)
	{
		return NullOpt;
	}
	TMap<FName, FString> Values;
	FConfigFile File;
	File.ProcessInputFileContents(Own);
	FConfigReadScopeLock Lock(FConfigCacheIni::GetConfigLock());
	for (const FConfigFile::FSectionPair& Section : File)
	{
		for (const FConfigSection::FPair& Entry : Section.Value)
		{
			if (!Entry.Key.IsEmpty())
			{
				Values.Add(FName(Entry.Key), Entry.Value.GetValue());
			}
		}
	}
	return Values;
}

/** Replaces Length characters at Start with Line, moving the rest of the text once at most. */
void ReplaceRange(FString& Text, int32 Start, int32 Length, const FString& Line)
{
	const int32 Common = FMath::Min(Length, Line.Len());
	for (int32 Index = 0; Index < Common; ++Index)
	{
		Text[Start + Index] = Line[Index];
	}
	if (Line.Len() > Length)
	{
		Text.InsertAt(Start + Length, Line.RightChop(Length));
	}
	else if (Line.Len() < Length)
	{
		Text.RemoveAt(Start + Common, Length - Common);
	}
}

/** One change of a written section's lines: Line replaces Length characters at Start (an insertion when Length is 0, a removal when Line is empty). */
struct FLineEdit
{
	int32 Start = 0;
	int32 Length = 0;
	FString Line;
};

/** Applies edits sorted by Start (insertions before a line they share a start with): in place when few, else in one pass. */
void ApplyEdits(FString& Text, const TArray<FLineEdit>& Edits)
{
	constexpr int32 MaxEditsInPlace = 8;
	if (Edits.Num() <= MaxEditsInPlace)
	{
		// From the back, so that the starts of the edits still to come stay where they were.
		for (int32 Index = Edits.Num() - 1; Index >= 0; --Index)
		{
			ReplaceRange(Text, Edits[Index].Start, Edits[Index].Length, Edits[Index].Line);
		}
		return;
	}
	FString Out;
	Out.Reserve(Text.Len() + 64 * Edits.Num());
	int32 Copied = 0;
	for (const FLineEdit& Edit : Edits)
	{
		Out.Append(*Text + Copied, Edit.Start - Copied);
		Out += Edit.Line;
		Copied = Edit.Start + Edit.Length;
	}
	Out.Append(*Text + Copied, Text.Len() - Copied);
	Text = MoveTemp(Out);
}
} // namespace

bool UNorvaSettingsIniStorage::PatchImage(TArray<FString>& OutUnwritableKeys)
{
	// Everything is planned before the text changes, so that a section that
	// cannot be patched leaves the text as it is.
	struct FSectionPlan
	{
		FWrittenSection* Section = nullptr;
		/** The section's line changes, in the writer's order. */
		struct FChange
		{
			int32 LineIndex = 0;
			FName Key;
			/** How much longer the line gets (a new line: its length; a removed one: minus its length). */
			int32 Delta = 0;
			bool bInsert = false;
			bool bRemove = false;
		};
		TArray<FChange> Changes;
		int32 Delta = 0;
	};
	TArray<FSectionPlan> Plans;
	TArray<FLineEdit> Edits;
	TArray<FString> Unwritable;
	for (const TPair<FString, TSet<FName>>& Dirty : DirtySections)
	{
		FWrittenSection* Section = Image.Written.Find(Dirty.Key);
		if (!Section)
		{
			return false;
		}
		const TMap<FName, FString>* Values = Sections.Find(Dirty.Key);
		TArray<FName> Keys = Dirty.Value.Array();
		SortKeys(Keys);

		FSectionPlan& Plan = Plans.AddDefaulted_GetRef();
		Plan.Section = Section;
		int32 LineCount = Section->Keys.Num();
		for (const FName& Key : Keys)
		{
			const int32 LineIndex = Algo::LowerBound(Section->Keys, Key, KeyLess);
			const bool bListed = LineIndex < Section->Keys.Num() && Section->Keys[LineIndex] == Key;
			const FString* Value = Values ? Values->Find(Key) : nullptr;
			const FString KeyText = Key.ToString();
			if (Value && !FConfigFile::CanWriteKey(KeyText))
			{
				Unwritable.Add(KeyText);
				continue;
			}
			if (!Value && !bListed)
			{
				continue;
			}
			FLineEdit& Edit = Edits.AddDefaulted_GetRef();
			Edit.Start = Section->LineStart(LineIndex);
			Edit.Length = bListed ? Section->LineLength(LineIndex) : 0;
			Edit.Line = Value ? EntryLine(Dirty.Key, KeyText, *Value) : FString();
			Plan.Changes.Add({LineIndex, Key, Edit.Line.Len() - Edit.Length, !bListed, !Value});
			Plan.Delta += Edit.Line.Len() - Edit.Length;
			LineCount += !bListed ? 1 : (Value ? 0 : -1);
		}
		if (LineCount == 0)
		{
			// The section goes from the file, and maybe the header with it.
			return false;
		}
	}

	Algo::StableSort(Edits, [](const FLineEdit& A, const FLineEdit& B) { return A.Start < B.Start; });
	ApplyEdits(Image.Text, Edits);
	for (FSectionPlan& Plan : Plans)
	{
		// Backwards, so that the line numbers of the changes still to come hold.
		FWrittenSection& Section = *Plan.Section;
		for (int32 Index = Plan.Changes.Num() - 1; Index >= 0; --Index)
		{
			const FSectionPlan::FChange& Change = Plan.Changes[Index];
			int32 Shifted = Change.LineIndex;
			if (Change.bInsert)
			{
				Section.Keys.Insert(Change.Key, Change.LineIndex);
				Section.LineEnds.Insert(Change.LineIndex > 0 ? Section.LineEnds[Change.LineIndex - 1] : 0, Change.LineIndex);
			}
			else if (Change.bRemove)
			{
				Section.Keys.RemoveAt(Change.LineIndex);
				Section.LineEnds.RemoveAt(Change.LineIndex);
			}
			for (; Shifted < Section.LineEnds.Num(); ++Shifted)
			{
				Section.LineEnds[Shifted] += Change.Delta;
			}
		}
		for (TPair<FString, FWrittenSection>& Other : Image.Written)
		{
			if (Other.Value.Start > Plan.Section->Start)
			{
				Other.Value.Start += Plan.Delta;
			}
		}
	}
	OutUnwritableKeys.Append(MoveTemp(Unwritable));
	return true;
}

FString UNorvaSettingsIniStorage::ComposeFile(TArray<FString>& OutUnwritableKeys, FSectionFlags& OutHasEntries, FWrittenSections& OutWritten)
{
	const TArray<FFileBlock> Blocks = SplitIntoBlocks(Image.Text);
	FString Out;
	Out.Reserve(Image.Text.Len() + 256);

	// A dirty section as the engine's writer writes it, keys sorted ignoring
	// case: what the file has of it, with this object's changed keys over it;
	// all of it when the file has no such section (any more).
	const auto AppendDirtySection = [&](const FString& SectionName, const TSet<FName>& DirtyKeys) {
		const TMap<FName, FString>* Mine = Sections.Find(SectionName);
		TOptional<TMap<FName, FString>> OnDisk = ReadSectionFromText(Image.Text, Blocks, SectionName);
		TMap<FName, FString> Merged = OnDisk.IsSet() ? MoveTemp(OnDisk.GetValue()) : (Mine ? *Mine : TMap<FName, FString>());
		for (const FName& Key : DirtyKeys)
		{
			const FString* Value = Mine ? Mine->Find(Key) : nullptr;
			if (Value)
			{
				Merged.Add(Key, *Value);
			}
			else
			{
				Merged.Remove(Key);
			}
		}
		TArray<FName> Order;
		Merged.GetKeys(Order);
		SortKeys(Order);
		FWrittenSection Written;
		FConfigFile File;
		FConfigSection* Target = File.FindOrAddSection(SectionName);
		for (const FName& Key : Order)
		{
			const FString KeyText = Key.ToString();
			if (FConfigFile::CanWriteKey(KeyText))
			{
				Target->Add(KeyText, Merged.FindChecked(Key));
				Written.Keys.Add(Key);
			}
			else
			{
				OutUnwritableKeys.Add(KeyText);
			}
		}
		OutHasEntries.Add(SectionName, !Target->IsEmpty());
		if (Target->IsEmpty())
		{
			return;
		}
		FString Text;
		File.WriteToString(Text);
		Written.Start = AppendBlock(Out, Text, true);
		// The writer puts each entry on a line of its own; the line lengths let a later flush change one in place.
		Written.HeaderLength = SectionName.Len() + 3;
		Written.LineEnds.Reserve(Written.Keys.Num());
		int32 LineStart = Written.HeaderLength;
		for (int32 Pos = LineStart; Pos < Text.Len() && Written.LineEnds.Num() < Written.Keys.Num(); ++Pos)
		{
			if (Text[Pos] == '\n')
			{
				Written.LineEnds.Add(Pos + 1 - Written.HeaderLength);
				LineStart = Pos + 1;
			}
		}
		if (Written.LineEnds.Num() == Written.Keys.Num() && LineStart == Text.Len())
		{
			OutWritten.Add(SectionName, MoveTemp(Written));
		}
	};

	FSectionFlags Placed;
	for (const FFileBlock& Block : Blocks)
	{
		if (!IsOwnedBlock(Block))
		{
			AppendBlock(Out, Image.Text, Block, false);
		}
		else if (IsDataSectionName(Block.Name))
		{
			// What load read into a dirty section is replaced at the place of its first block.
			const TSet<FName>* DirtyKeys = DirtySections.Find(Block.Name);
			if (!DirtyKeys)
			{
				const int32 Start = AppendBlock(Out, Image.Text, Block, false);
				const bool* Known = Image.HasEntries.Find(Block.Name);
				bool& bHas = OutHasEntries.FindOrAdd(Block.Name);
				bHas = bHas || (Known && *Known);
				// A section this object wrote keeps its lines, now at another place.
				const FWrittenSection* Written = Image.Written.Find(Block.Name);
				if (Written && Start != INDEX_NONE && !Placed.Contains(Block.Name) && Block.Start == Written->Start)
				{
					FWrittenSection& Moved = OutWritten.Add(Block.Name, *Written);
					Moved.Start = Start;
				}
				Placed.Add(Block.Name, true);
			}
			else if (!Placed.Contains(Block.Name))
			{
				Placed.Add(Block.Name, true);
				AppendDirtySection(Block.Name, *DirtyKeys);
			}
		}
		// The header is written anew below.
	}
	TArray<FString> NewSections;
	for (const TPair<FString, TSet<FName>>& Dirty : DirtySections)
	{
		if (!Placed.Contains(Dirty.Key))
		{
			NewSections.Add(Dirty.Key);
		}
	}
	Algo::Sort(NewSections);
	for (const FString& SectionName : NewSections)
	{
		AppendDirtySection(SectionName, DirtySections.FindChecked(SectionName));
	}

	const bool bHasData = Algo::AnyOf(OutHasEntries, [](const TPair<FString, bool>& Entry) { return Entry.Value; });
	if (bHasData)
	{
		AppendBlock(Out, CanonicalHeaderText(), true);
	}
	return Out;
}

TUniquePtr<IFileLock> UNorvaSettingsIniStorage::LockForFlush(const FString& Path)
{
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	// Kept open only on the machine's own file system: another platform file (a test's) may be gone by the next flush.
	const bool bPhysical = &PlatformFile == &FPlatformFileManager::GetPhysicalPlatformFile();
	if (!LockFile || !bPhysical)
	{
		LockFile = PlatformFile.OpenLockFile(Path + TEXT(".lock"));
	}
	FFileLockError LockError;
	TUniquePtr<IFileLock> Lock = LockFile->Lock(LockWaitSeconds, &LockError);
	const FString Folder = FPaths::GetPath(Path);
	// Try again once the folder is there, whoever made it: another process may have made it just now.
	if (!Lock && LockError.Kind != EFileLockError::Busy
		&& (PlatformFile.GetStatData(Folder).bIsValid || IFileManager::Get().MakeDirectory(Folder, true)))
	{
		Lock = LockFile->Lock(LockWaitSeconds, &LockError);
	}
	if (!Lock && LockError.Kind == EFileLockError::Busy)
	{
		ReportFileProblem(NSLOCTEXT("NorvaSettingsIniStorage", "LockFailed",
				"Norva Settings: {0} is being saved by another program, so the latest settings are not saved yet. "
				"They are kept and written again at the next save."),
			NSLOCTEXT("NorvaSettingsIniStorage", "LockFailedFix",
				"Close other copies of the game that use the same saved folder."));
	}
	else if (!Lock)
	{
		// Not another program: the folder cannot hold the lock file, so no save can work.
		ReportProblem(FText::Format(NSLOCTEXT("NorvaSettingsIniStorage", "LockFileFailed",
						  "Norva Settings: {0} cannot be saved because the lock file beside it could not be made or opened ({1}), "
						  "so the latest settings are not saved yet. They are kept and written again at the next save."),
						  FText::FromString(Path), FText::FromString(LockError.Reason)),
			NSLOCTEXT("NorvaSettingsIniStorage", "LockFileFailedFix",
				"Check that the saved folder is a folder, not a file, and that the game may write to it."));
	}
	return Lock;
}

void UNorvaSettingsIniStorage::Flush()
{
	if (DirtySections.IsEmpty() || bReadOnly)
	{
		return;
	}
	LoadIfNeeded();
	const FString Path = GetFilePath();

	// From the read to the rename no other writer may come between, or one of
	// the two would lose what the other saved.
	TUniquePtr<IFileLock> Lock = LockForFlush(Path);
	if (Lock)
	{
		WriteUnderLock(Path);
	}
	// The lock goes before the file it is on.
	Lock.Reset();
	if (&FPlatformFileManager::Get().GetPlatformFile() != &FPlatformFileManager::GetPhysicalPlatformFile())
	{
		LockFile.Reset();
	}
}

void UNorvaSettingsIniStorage::WriteUnderLock(const FString& Path)
{
	// Read the file again only when someone else wrote it since this object
	// last read or wrote it; then their values are kept, key by key.
	const FFileStatData Now = FPlatformFileManager::Get().GetPlatformFile().GetStatData(Path);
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
			int32 Version = CurrentFormatVersion;
			if (!ReadImage(Now, Version))
			{
				// Writing now would replace a file that could not be read with what
				// is in memory; keep it, and the dirty keys, for the next flush.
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

	// Before the save, so that the save's own first sweep of the file has nothing left to list.
	RemoveStaleTemporaryFiles();
	TArray<FString> UnwritableKeys;
	FFileStatData Saved;
	if (PatchImage(UnwritableKeys))
	{
		if (!NorvaFile::SaveStringToFile(Image.Text, Path, Now, &Saved))
		{
			// The text no longer is the file's: the next flush reads the file again.
			Image.bValid = false;
			ReportWriteFailure();
			return;
		}
	}
	else
	{
		FSectionFlags HasEntries;
		FWrittenSections Written;
		FString Text = ComposeFile(UnwritableKeys, HasEntries, Written);
		if (!NorvaFile::SaveStringToFile(Text, Path, Now, &Saved))
		{
			ReportWriteFailure();
			return;
		}
		Image.Text = MoveTemp(Text);
		Image.HasEntries = MoveTemp(HasEntries);
		Image.Written = MoveTemp(Written);
	}
	Image.Version = Saved;
	Image.bValid = true;
	DirtySections.Empty();
	FormatVersion = CurrentFormatVersion;
	ReportUnwritableKeys(UnwritableKeys);
}

void UNorvaSettingsIniStorage::ReportUnwritableKeys(TArray<FString>& Keys)
{
	if (Keys.IsEmpty())
	{
		return;
	}
	Algo::Sort(Keys);
	FString Joined;
	for (const FString& Key : Keys)
	{
		Joined += (Joined.IsEmpty() ? TEXT("\"") : TEXT(", \"")) + Key + TEXT("\"");
	}
	const FText Message = FText::Format(
		NSLOCTEXT("NorvaSettingsIniStorage", "UnwritableKeys", "Norva Settings: {0} cannot hold the keys {1}, so their values are not saved."),
		FText::FromString(GetFilePath()), FText::FromString(Joined));
	const FText Fix = NSLOCTEXT("NorvaSettingsIniStorage", "UnwritableKeysFix",
		"Give those settings tag names without line breaks, '=' or blanks at either end, that do not begin with "
		"';', '#', '[', '+', '-', '.' or '!'.");
	ReportProblem(Message, Fix);
}

void UNorvaSettingsIniStorage::RemoveStaleTemporaryFiles()
{
	// A save that was killed leaves its temporary file. Under the lock no
	// other save of this file runs, so any left now is stale. Once per object,
	// at its first flush that comes as far as writing.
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
