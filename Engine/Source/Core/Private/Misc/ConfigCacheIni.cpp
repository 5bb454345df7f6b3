#include "Misc/ConfigCacheIni.h"

#include "ConfigIniSyntax.h"
#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Logging/LogMacros.h"
#include "Misc/CommandLine.h"
#include "Misc/FileHelper.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "Misc/StringUtils.h"
#include "ParseNumbers.h"

#include <algorithm>

static FLogCategoryBase LogConfigCache("LogConfig", ELogVerbosity::Log);

FConfigCacheIni* GConfig = nullptr;
FString GEngineIni;
FString GGameIni;
FString GInputIni;
FString GGameUserSettingsIni;
FString GScalabilityIni;

struct FConfigCacheIni::FEntry
{
	FConfigFile File;
	/** Base name of a layered file ("Game"); empty for a file read whole. */
	FString BaseName;
	/** The project's defaults under the player's layer; set for layered files. */
	TOptional<FConfigFile> DefaultsLayer;
	/**
	 * The keys this process changed since the file was last written, by
	 * section in the order first changed: a flush writes these over the file
	 * as it is on disk, so another program's changes to other keys stay.
	 */
	TArray<TPair<FString, TArray<FString>>> ChangedKeys;
	/** Written whole from memory at the next flush: a file handed to the cache whole. */
	bool bWriteWhole = false;

	void NoteChangedKey(std::string_view Section, std::string_view Key)
	{
		auto Found = std::find_if(ChangedKeys.begin(), ChangedKeys.end(), [&](const auto& Pair) { return Pair.Key == Section; });
		if (Found == ChangedKeys.end())
		{
			ChangedKeys.push_back({FString(Section), {}});
			Found = ChangedKeys.end() - 1;
		}
		TArray<FString>& Keys = Found->Value;
		if (std::none_of(Keys.begin(), Keys.end(), [&](const FString& Known) { return StringUtils::EqualsIgnoreCase(Known, Key); }))
		{
			Keys.push_back(FString(Key));
		}
	}
};

namespace
{
struct FKnownFile
{
	const char* BaseName;
	FString* Global;
};

const FKnownFile GKnownFiles[] = {
	{"Engine", &GEngineIni},
	{"Game", &GGameIni},
	{"Input", &GInputIni},
	{"GameUserSettings", &GGameUserSettingsIni},
	{"Scalability", &GScalabilityIni},
};

bool IsSharedOnly(const FConfigLock& Lock) { return Lock.IsHeldByCurrentThread() && !Lock.IsWriteHeldByCurrentThread(); }

/**
 * The player's layer of a layered file: per section, the keys whose values
 * differ from the defaults, as plain lines (the first replaces the defaults'
 * values when layered again), and "!Key=ClearArray" for default keys the
 * player no longer has.
 */
int32 AppendPlayerLayer(const FConfigFile& Merged, const FConfigFile& Defaults, FString& Out)
{
	int32 Skipped = 0;
	const auto AppendBlock = [&Out](const FString& Name, const FString& Lines) {
		if (Lines.empty())
		{
			return;
		}
		if (!Out.empty())
		{
			Out += '\n';
		}
		NorvaIni::AppendSectionHeader(Out, Name);
		Out += Lines;
	};
	const auto SectionWritable = [](const FString& Name) {
		FString Probe;
		return NorvaIni::AppendSectionHeader(Probe, Name);
	};

	for (const FConfigFile::FSectionPair& Section : Merged)
	{
		const FConfigSection* DefaultSection = Defaults.FindSection(Section.Key);
		if (!SectionWritable(Section.Key))
		{
			Skipped += std::max(1, Section.Value.Num());
			continue;
		}
		FString Lines;
		for (const FString& Key : Section.Value.GetKeys())
		{
			const TArray<FString> Values = Section.Value.FindAll(Key);
			if (DefaultSection && DefaultSection->FindAll(Key) == Values)
			{
				continue;
			}
			for (const FString& Value : Values)
			{
				Skipped += NorvaIni::AppendEntry(Lines, "", Key, Value) ? 0 : 1;
			}
		}
		if (DefaultSection)
		{
			for (const FString& Key : DefaultSection->GetKeys())
			{
				if (!Section.Value.Contains(Key))
				{
					Skipped += NorvaIni::AppendEntry(Lines, "!", Key, "ClearArray") ? 0 : 1;
				}
			}
		}
		AppendBlock(Section.Key, Lines);
	}
	// Default sections the player removed whole.
	for (const FConfigFile::FSectionPair& Section : Defaults)
	{
		if (Merged.FindSection(Section.Key) || !SectionWritable(Section.Key))
		{
			continue;
		}
		FString Lines;
		for (const FString& Key : Section.Value.GetKeys())
		{
			NorvaIni::AppendEntry(Lines, "!", Key, "ClearArray");
		}
		AppendBlock(Section.Key, Lines);
	}
	return Skipped;
}

/**
 * The lines a changed key has in the file: for a layered file what differs
 * from the defaults (nothing when it equals them, a clear when the defaults
 * have values the player removed), for a plain file its values.
 */
int32 AppendChangedKey(const FConfigFile& Merged, const FConfigFile* Defaults, const FString& Section, const FString& Key, FString& Out)
{
	const FConfigSection* Mine = Merged.FindSection(Section);
	const FConfigSection* Theirs = Defaults ? Defaults->FindSection(Section) : nullptr;
	const TArray<FString> Values = Mine ? Mine->FindAll(Key) : TArray<FString>();
	const TArray<FString> DefaultValues = Theirs ? Theirs->FindAll(Key) : TArray<FString>();
	if (Values == DefaultValues)
	{
		return 0;
	}
	if (Values.empty())
	{
		return NorvaIni::AppendEntry(Out, "!", Key, "ClearArray") ? 0 : 1;
	}
	int32 Skipped = 0;
	for (const FString& Value : Values)
	{
		Skipped += NorvaIni::AppendEntry(Out, "", Key, Value) ? 0 : 1;
	}
	return Skipped;
}

/** One line of a file's text, as the reader sees it. */
struct FIniLine
{
	size_t Start = 0;
	size_t End = 0; // past its line feed, if it has one
	bool bHeader = false;
	/** The section the line is in (or, for a header, opens); empty with no valid header above. */
	FString Section;
	bool bInSection = false;
	/** The key of an entry line, without its array operator. */
	FString Key;
	bool bEntry = false;
	bool bBlank = false;
};

TArray<FIniLine> SplitIniLines(std::string_view Text)
{
	TArray<FIniLine> Lines;
	FString Section;
	bool bInSection = false;
	size_t Pos = 0;
	while (Pos < Text.size())
	{
		size_t End = Text.find('\n', Pos);
		End = End == std::string_view::npos ? Text.size() : End + 1;
		FIniLine Line;
		Line.Start = Pos;
		Line.End = End;
		std::string_view Body = Text.substr(Pos, End - Pos);
		if (Pos == 0 && Body.substr(0, 3) == "\xEF\xBB\xBF")
		{
			Body.remove_prefix(3);
		}
		Body = StringUtils::TrimView(Body);
		Line.bBlank = Body.empty();
		if (!Body.empty() && Body.front() == '[')
		{
			Line.bHeader = true;
			bInSection = Body.size() >= 2 && Body.back() == ']';
			Section = bInSection ? FString(Body.substr(1, Body.size() - 2)) : FString();
		}
		else if (!Body.empty() && Body.front() != ';' && Body.front() != '#')
		{
			const size_t Equals = Body.find('=');
			std::string_view Key = Equals == std::string_view::npos ? std::string_view() : StringUtils::TrimView(Body.substr(0, Equals));
			if (!Key.empty() && (Key.front() == '+' || Key.front() == '-' || Key.front() == '.' || Key.front() == '!'))
			{
				Key = StringUtils::TrimView(Key.substr(1));
			}
			Line.bEntry = !Key.empty();
			Line.Key = FString(Key);
		}
		Line.Section = Section;
		Line.bInSection = bInSection;
		Lines.push_back(std::move(Line));
		Pos = End;
	}
	return Lines;
}

/**
 * The file's text with the changed keys' lines taken out and their lines as
 * this process has them put at the end of their section (its last block when
 * the file has it more than once, a new one at the end when it has none).
 * Every other line stays as it was, comments and order included.
 */
FString MergeChangedKeys(const FString& DiskText, const TArray<TPair<FString, TArray<FString>>>& ChangedKeys, const FConfigFile& Merged,
	const FConfigFile* Defaults, int32& OutSkipped)
{
	const TArray<FIniLine> Lines = SplitIniLines(DiskText);
	const auto FindChanged = [&](const FString& Section) -> const TArray<FString>* {
		for (const auto& Pair : ChangedKeys)
		{
			if (Pair.Key == Section)
			{
				return &Pair.Value;
			}
		}
		return nullptr;
	};

	// Per changed section: its new lines, and the line after which they go.
	struct FInsert
	{
		FString Text;
		size_t AfterLine = size_t(-1);
		bool bPlaced = false;
	};
	TArray<FInsert> Inserts(ChangedKeys.size());
	for (size_t Index = 0; Index < ChangedKeys.size(); ++Index)
	{
		for (const FString& Key : ChangedKeys[Index].Value)
		{
			OutSkipped += AppendChangedKey(Merged, Defaults, ChangedKeys[Index].Key, Key, Inserts[Index].Text);
		}
	}
	TArray<bool> Dropped(Lines.size(), false);
	for (size_t LineIndex = 0; LineIndex < Lines.size(); ++LineIndex)
	{
		const FIniLine& Line = Lines[LineIndex];
		if (!Line.bInSection)
		{
			continue;
		}
		const TArray<FString>* Keys = FindChanged(Line.Section);
		if (!Keys)
		{
			continue;
		}
		if (Line.bEntry
			&& std::any_of(Keys->begin(), Keys->end(), [&](const FString& Key) { return StringUtils::EqualsIgnoreCase(Key, Line.Key); }))
		{
			Dropped[LineIndex] = true;
		}
	}
	// Where each changed section's lines go: after the last line of its last block that is not blank.
	for (size_t Index = 0; Index < ChangedKeys.size(); ++Index)
	{
		for (size_t LineIndex = 0; LineIndex < Lines.size(); ++LineIndex)
		{
			const FIniLine& Line = Lines[LineIndex];
			if (Line.bInSection && Line.Section == ChangedKeys[Index].Key && !Line.bBlank && !Dropped[LineIndex])
			{
				if (Line.bHeader)
				{
					Inserts[Index].AfterLine = LineIndex; // a later block of the section wins
				}
				else if (Inserts[Index].AfterLine != size_t(-1))
				{
					Inserts[Index].AfterLine = LineIndex;
				}
			}
		}
	}

	FString Out;
	Out.reserve(DiskText.size() + 256);
	const auto EndLine = [&Out] {
		if (!Out.empty() && Out.back() != '\n')
		{
			Out += '\n';
		}
	};
	for (size_t LineIndex = 0; LineIndex < Lines.size(); ++LineIndex)
	{
		const FIniLine& Line = Lines[LineIndex];
		if (!Dropped[LineIndex])
		{
			Out.append(DiskText, Line.Start, Line.End - Line.Start);
		}
		for (FInsert& Insert : Inserts)
		{
			if (Insert.AfterLine == LineIndex && !Insert.bPlaced)
			{
				Insert.bPlaced = true;
				if (!Insert.Text.empty())
				{
					EndLine();
					Out += Insert.Text;
				}
			}
		}
	}
	for (size_t Index = 0; Index < ChangedKeys.size(); ++Index)
	{
		FInsert& Insert = Inserts[Index];
		if (Insert.bPlaced || Insert.Text.empty())
		{
			continue;
		}
		FString Block;
		if (!NorvaIni::AppendSectionHeader(Block, ChangedKeys[Index].Key))
		{
			++OutSkipped;
			continue;
		}
		EndLine();
		if (!Out.empty())
		{
			Out += '\n';
		}
		Out += Block;
		Out += Insert.Text;
	}
	return Out;
}

/** Long enough for another copy of the game to finish its save, short enough not to stall a frame for long. */
constexpr double SaveLockWaitSeconds = 2.0;

/**
 * The advisory lock that keeps other processes' saves of the file out from
 * the read to the rename; made beside the file (the folder too, when it is
 * missing). Null, with the reason logged, when it cannot be had.
 */
TUniquePtr<IFileLock> LockForSave(const FString& Filename)
{
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	const FString LockName = Filename + ".lock";
	FFileLockError Error;
	TUniquePtr<IFileLock> Lock = PlatformFile.LockFile(LockName, SaveLockWaitSeconds, &Error);
	const FString Folder = FPaths::GetPath(Filename);
	if (!Lock && Error.Kind != EFileLockError::Busy
		&& (PlatformFile.GetStatData(Folder).bIsValid || IFileManager::Get().MakeDirectory(Folder, true)))
	{
		Lock = PlatformFile.LockFile(LockName, SaveLockWaitSeconds, &Error);
	}
	if (!Lock)
	{
		UE_LOG(LogConfigCache, Warning, "Could not write %s: %s; the file on disk is unchanged.", Filename.c_str(),
			Error.Kind == EFileLockError::Busy ? "another program is saving it" : Error.Reason.c_str());
	}
	return Lock;
}
} // namespace

FConfigCacheIni::FConfigCacheIni() = default;
FConfigCacheIni::~FConfigCacheIni() = default;

// ---------------------------------------------------------------------------
// Set-up

void FConfigCacheIni::InitializeConfigSystem()
{
	FConfigCacheIni* Previous = GConfig;
	{
		FConfigWriteScopeLock Lock(GetConfigLock());
		GConfig = new FConfigCacheIni();
	}
	delete Previous;
	for (const FKnownFile& Known : GKnownFiles)
	{
		LoadGlobalIniFile(*Known.Global, Known.BaseName);
	}
}

FString FConfigCacheIni::GetDestIniFilename(const TCHAR* BaseIniName, const TCHAR* PlatformName, const TCHAR* GeneratedConfigDir)
{
	const FString Base = BaseIniName ? BaseIniName : "";
	const FString Switch = Base + "INI=";
	FString IniFilename;
	// An empty switch value names no file; the default place is used then. The
	// path runs to the end of the value (file names may hold ',' and ')').
	if (!FParse::Value(FCommandLine::Get(), Switch.c_str(), IniFilename, false) || IniFilename.empty())
	{
		const FString Folder = GeneratedConfigDir ? FString(GeneratedConfigDir) : FPaths::GeneratedConfigDir();
		IniFilename = FPaths::Combine(Folder, PlatformName ? PlatformName : GetPlatformName(), Base + ".ini");
	}
	FPaths::MakeStandardFilename(IniFilename);
	return IniFilename;
}

bool FConfigCacheIni::LoadGlobalIniFile(FString& OutFinalIniFilename, const TCHAR* BaseIniName, const TCHAR* Platform,
	bool bForceReload, const TCHAR* SourceConfigDir)
{
	if (!GConfig || !BaseIniName || !*BaseIniName)
	{
		return false;
	}
	OutFinalIniFilename = GetDestIniFilename(BaseIniName, Platform, nullptr);
	const FString DefaultsFilename =
		FPaths::Combine(SourceConfigDir ? FString(SourceConfigDir) : FPaths::ProjectConfigDir(), FString("Default") + BaseIniName + ".ini");

	FConfigWriteScopeLock Lock(GetConfigLock());
	if (!bForceReload && GConfig->FindEntry(OutFinalIniFilename))
	{
		return true;
	}
	auto Entry = std::make_unique<FEntry>();
	Entry->BaseName = BaseIniName;
	FConfigFile Defaults;
	Defaults.Combine(DefaultsFilename);
	Defaults.Dirty = false;
	Entry->File = Defaults;
	Entry->File.Combine(OutFinalIniFilename);
	Entry->File.Dirty = false;
	Entry->DefaultsLayer = std::move(Defaults);
	GConfig->Files.Add(OutFinalIniFilename, std::move(Entry));
	return true;
}

// ---------------------------------------------------------------------------
// Files

FConfigCacheIni::FEntry* FConfigCacheIni::FindEntry(const FString& Filename)
{
	return const_cast<FEntry*>(static_cast<const FConfigCacheIni*>(this)->FindEntry(Filename));
}

const FConfigCacheIni::FEntry* FConfigCacheIni::FindEntry(const FString& Filename) const
{
	if (const TUniquePtr<FEntry>* Found = Files.Find(Filename))
	{
		return Found->get();
	}
	// A base name ("Game") stands for its layered file.
	for (const auto& [Name, Entry] : Files)
	{
		if (!Entry->BaseName.empty() && StringUtils::EqualsIgnoreCase(Entry->BaseName, Filename))
		{
			return Entry.get();
		}
	}
	return nullptr;
}

FConfigCacheIni::FEntry* FConfigCacheIni::FindOrLoadEntry(const FString& Filename, bool bCreateIfMissing)
{
	// Callers hold the lock exclusively.
	if (FEntry* Found = FindEntry(Filename))
	{
		return Found;
	}
	if (Filename.empty())
	{
		return nullptr;
	}
	const bool bOnDisk = FPaths::FileExists(Filename);
	if (!bOnDisk && !bCreateIfMissing)
	{
		return nullptr;
	}
	auto Entry = std::make_unique<FEntry>();
	if (bOnDisk)
	{
		Entry->File.Read(Filename);
	}
	FEntry* Raw = Entry.get();
	Files.Add(Filename, std::move(Entry));
	return Raw;
}

FConfigFile* FConfigCacheIni::Find(const FString& Filename)
{
	FConfigLock& Lock = GetConfigLock();
	if (IsSharedOnly(Lock))
	{
		// Loading would change the cache under the caller's shared hold.
		FEntry* Entry = FindEntry(Filename);
		return Entry ? &Entry->File : nullptr;
	}
	FConfigWriteScopeLock Scope(Lock);
	FEntry* Entry = FindOrLoadEntry(Filename, false);
	return Entry ? &Entry->File : nullptr;
}

FConfigFile* FConfigCacheIni::FindConfigFile(const FString& Filename)
{
	FConfigReadScopeLock Scope(GetConfigLock());
	FEntry* Entry = FindEntry(Filename);
	return Entry ? &Entry->File : nullptr;
}

FConfigFile* FConfigCacheIni::FindConfigFileWithBaseName(const FString& BaseName)
{
	FConfigReadScopeLock Scope(GetConfigLock());
	for (const auto& [Name, Entry] : Files)
	{
		if (!Entry->BaseName.empty() && StringUtils::EqualsIgnoreCase(Entry->BaseName, BaseName))
		{
			return &Entry->File;
		}
	}
	return nullptr;
}

bool FConfigCacheIni::LoadFile(const FString& Filename)
{
	auto Entry = std::make_unique<FEntry>();
	if (!Entry->File.Read(Filename))
	{
		return false;
	}
	FConfigWriteScopeLock Scope(GetConfigLock());
	Files.Add(Filename, std::move(Entry));
	return true;
}

FConfigFile& FConfigCacheIni::Add(const FString& Filename, const FConfigFile& File)
{
	FConfigWriteScopeLock Scope(GetConfigLock());
	auto Entry = std::make_unique<FEntry>();
	Entry->File = File;
	Entry->bWriteWhole = true;
	FConfigFile& Result = Entry->File;
	Files.Add(Filename, std::move(Entry));
	return Result;
}

bool FConfigCacheIni::ContainsConfigFile(const FString& Filename) const
{
	FConfigReadScopeLock Scope(GetConfigLock());
	return FindEntry(Filename) != nullptr;
}

TArray<FString> FConfigCacheIni::GetFilenames() const
{
	FConfigReadScopeLock Scope(GetConfigLock());
	TArray<FString> Names;
	for (const auto& [Name, Entry] : Files)
	{
		Names.push_back(Name);
	}
	std::sort(Names.begin(), Names.end());
	return Names;
}

void FConfigCacheIni::UnloadFile(const FString& Filename)
{
	FConfigWriteScopeLock Scope(GetConfigLock());
	Files.Remove(Filename);
}

bool FConfigCacheIni::WriteEntry(const FString& Filename, FEntry& Entry)
{
	// From the read to the rename no other program's save may come between,
	// or one of the two would lose what the other wrote.
	TUniquePtr<IFileLock> Lock = LockForSave(Filename);
	if (!Lock)
	{
		return false;
	}
	FString Text;
	int32 Skipped = 0;
	const FFileStatData OnDisk = FPlatformFileManager::Get().GetPlatformFile().GetStatData(Filename);
	if (Entry.bWriteWhole)
	{
		if (Entry.DefaultsLayer)
		{
			Skipped = AppendPlayerLayer(Entry.File, *Entry.DefaultsLayer, Text);
		}
		else
		{
			Entry.File.WriteToString(Text);
		}
	}
	else
	{
		FString DiskText;
		if (OnDisk.bIsValid && (OnDisk.bIsDirectory || !FFileHelper::LoadFileToString(DiskText, Filename)))
		{
			// Writing now would replace what could not be read.
			UE_LOG(LogConfigCache, Warning, "Could not read %s to save into it; the file on disk is unchanged.", Filename.c_str());
			return false;
		}
		Text = MergeChangedKeys(DiskText, Entry.ChangedKeys, Entry.File, Entry.DefaultsLayer ? &*Entry.DefaultsLayer : nullptr, Skipped);
	}
	NorvaIni::ReportUnwritable(Filename, Skipped);
	// Nothing to keep and no file: none is made.
	if ((OnDisk.bIsValid || !Text.empty()) && !NorvaFile::SaveStringToFile(Text, Filename, OnDisk, nullptr))
	{
		UE_LOG(LogConfigCache, Warning, "Could not write %s; the file on disk is unchanged.", Filename.c_str());
		return false;
	}
	Entry.File.Dirty = false;
	Entry.ChangedKeys.clear();
	Entry.bWriteWhole = false;
	return true;
}

bool FConfigCacheIni::Flush(bool bRemoveFromCache, const FString& Filename)
{
	FConfigWriteScopeLock Scope(GetConfigLock());
	bool bAllWritten = true;
	TArray<FString> Names;
	if (Filename.empty())
	{
		for (const auto& [Name, Entry] : Files)
		{
			Names.push_back(Name);
		}
		std::sort(Names.begin(), Names.end());
	}
	else
	{
		for (const auto& [Name, Entry] : Files)
		{
			if (Entry.get() == FindEntry(Filename))
			{
				Names.push_back(Name);
			}
		}
	}
	for (const FString& Name : Names)
	{
		FEntry& Entry = *Files.FindChecked(Name);
		if (Entry.File.Dirty && !WriteEntry(Name, Entry))
		{
			bAllWritten = false;
		}
		// Layered files stay: read again alone, the player's file would lose
		// the project's defaults. A file that failed to write stays to be retried.
		if (bRemoveFromCache && !Entry.DefaultsLayer && !Entry.File.Dirty)
		{
			Files.Remove(Name);
		}
	}
	return bAllWritten;
}

// ---------------------------------------------------------------------------
// Look-ups

const FConfigFile* FConfigCacheIni::FindForRead(const FString& Filename, FConfigReadScopeLock& ReadScope, FConfigWriteScopeLock& WriteScope)
{
	// Cached files are read under the shared lock; a file met for the first
	// time is loaded under the exclusive one.
	FConfigLock& Lock = GetConfigLock();
	ReadScope = FConfigReadScopeLock(Lock);
	if (const FEntry* Entry = FindEntry(Filename))
	{
		return &Entry->File;
	}
	ReadScope.unlock();
	if (IsSharedOnly(Lock))
	{
		return nullptr; // loading would change the cache under the caller's shared hold
	}
	WriteScope = FConfigWriteScopeLock(Lock);
	const FEntry* Entry = FindOrLoadEntry(Filename, false);
	return Entry ? &Entry->File : nullptr;
}

bool FConfigCacheIni::GetString(std::string_view Section, std::string_view Key, FString& Value, const FString& Filename)
{
	FConfigReadScopeLock ReadScope;
	FConfigWriteScopeLock WriteScope;
	const FConfigFile* File = FindForRead(Filename, ReadScope, WriteScope);
	return File && File->GetString(Section, Key, Value);
}

FString FConfigCacheIni::GetStr(std::string_view Section, std::string_view Key, const FString& Filename)
{
	FString Value;
	GetString(Section, Key, Value, Filename);
	return Value;
}

bool FConfigCacheIni::GetInt(std::string_view Section, std::string_view Key, int32& Value, const FString& Filename)
{
	FConfigReadScopeLock ReadScope;
	FConfigWriteScopeLock WriteScope;
	const FConfigFile* File = FindForRead(Filename, ReadScope, WriteScope);
	return File && File->GetInt(Section, Key, Value);
}

bool FConfigCacheIni::GetInt64(std::string_view Section, std::string_view Key, int64& Value, const FString& Filename)
{
	FConfigReadScopeLock ReadScope;
	FConfigWriteScopeLock WriteScope;
	const FConfigFile* File = FindForRead(Filename, ReadScope, WriteScope);
	return File && File->GetInt64(Section, Key, Value);
}

bool FConfigCacheIni::GetFloat(std::string_view Section, std::string_view Key, float& Value, const FString& Filename)
{
	FConfigReadScopeLock ReadScope;
	FConfigWriteScopeLock WriteScope;
	const FConfigFile* File = FindForRead(Filename, ReadScope, WriteScope);
	return File && File->GetFloat(Section, Key, Value);
}

bool FConfigCacheIni::GetDouble(std::string_view Section, std::string_view Key, double& Value, const FString& Filename)
{
	FConfigReadScopeLock ReadScope;
	FConfigWriteScopeLock WriteScope;
	const FConfigFile* File = FindForRead(Filename, ReadScope, WriteScope);
	return File && File->GetDouble(Section, Key, Value);
}

bool FConfigCacheIni::GetBool(std::string_view Section, std::string_view Key, bool& Value, const FString& Filename)
{
	FConfigReadScopeLock ReadScope;
	FConfigWriteScopeLock WriteScope;
	const FConfigFile* File = FindForRead(Filename, ReadScope, WriteScope);
	return File && File->GetBool(Section, Key, Value);
}

int32 FConfigCacheIni::GetArray(std::string_view Section, std::string_view Key, TArray<FString>& Out, const FString& Filename)
{
	Out.clear();
	FConfigReadScopeLock ReadScope;
	FConfigWriteScopeLock WriteScope;
	const FConfigFile* File = FindForRead(Filename, ReadScope, WriteScope);
	return File ? File->GetArray(Section, Key, Out) : 0;
}

bool FConfigCacheIni::GetSection(std::string_view Section, TArray<FString>& Result, const FString& Filename)
{
	Result.clear();
	const TOptional<FConfigSection> Copy = GetSectionCopy(Section, Filename);
	if (!Copy)
	{
		return false;
	}
	for (const FConfigSection::FPair& Pair : *Copy)
	{
		Result.push_back(Pair.Key + "=" + Pair.Value.GetValue());
	}
	return true;
}

TOptional<FConfigSection> FConfigCacheIni::GetSectionCopy(std::string_view Section, const FString& Filename)
{
	FConfigReadScopeLock ReadScope;
	FConfigWriteScopeLock WriteScope;
	const FConfigFile* File = FindForRead(Filename, ReadScope, WriteScope);
	const FConfigSection* Found = File ? File->FindSection(Section) : nullptr;
	return Found ? TOptional<FConfigSection>(*Found) : TOptional<FConfigSection>();
}

bool FConfigCacheIni::GetSectionNames(const FString& Filename, TArray<FString>& OutSectionNames)
{
	OutSectionNames.clear();
	FConfigReadScopeLock ReadScope;
	FConfigWriteScopeLock WriteScope;
	const FConfigFile* File = FindForRead(Filename, ReadScope, WriteScope);
	if (!File)
	{
		return false;
	}
	OutSectionNames = File->GetSectionNames();
	return true;
}

bool FConfigCacheIni::DoesSectionExist(std::string_view Section, const FString& Filename)
{
	FConfigReadScopeLock ReadScope;
	FConfigWriteScopeLock WriteScope;
	const FConfigFile* File = FindForRead(Filename, ReadScope, WriteScope);
	return File && File->DoesSectionExist(Section);
}

// ---------------------------------------------------------------------------
// Changes

template <class FChange>
void FConfigCacheIni::ChangeFile(const FString& Filename, std::string_view Section, std::string_view Key, FChange&& Change)
{
	FConfigWriteScopeLock Scope(GetConfigLock());
	if (FEntry* Entry = FindOrLoadEntry(Filename, true))
	{
		const bool bWasDirty = Entry->File.Dirty;
		Entry->File.Dirty = false;
		Change(Entry->File);
		// Only a key whose values changed is written over the file on disk.
		if (Entry->File.Dirty)
		{
			Entry->NoteChangedKey(Section, Key);
		}
		Entry->File.Dirty = Entry->File.Dirty || bWasDirty;
	}
}

void FConfigCacheIni::SetString(std::string_view Section, std::string_view Key, std::string_view Value, const FString& Filename)
{
	ChangeFile(Filename, Section, Key, [&](FConfigFile& File) { File.SetString(Section, Key, Value); });
}

void FConfigCacheIni::SetInt(std::string_view Section, std::string_view Key, int32 Value, const FString& Filename)
{
	ChangeFile(Filename, Section, Key, [&](FConfigFile& File) { File.SetInt(Section, Key, Value); });
}

void FConfigCacheIni::SetInt64(std::string_view Section, std::string_view Key, int64 Value, const FString& Filename)
{
	ChangeFile(Filename, Section, Key, [&](FConfigFile& File) { File.SetInt64(Section, Key, Value); });
}

void FConfigCacheIni::SetFloat(std::string_view Section, std::string_view Key, float Value, const FString& Filename)
{
	ChangeFile(Filename, Section, Key, [&](FConfigFile& File) { File.SetFloat(Section, Key, Value); });
}

void FConfigCacheIni::SetDouble(std::string_view Section, std::string_view Key, double Value, const FString& Filename)
{
	ChangeFile(Filename, Section, Key, [&](FConfigFile& File) { File.SetDouble(Section, Key, Value); });
}

void FConfigCacheIni::SetBool(std::string_view Section, std::string_view Key, bool Value, const FString& Filename)
{
	ChangeFile(Filename, Section, Key, [&](FConfigFile& File) { File.SetBool(Section, Key, Value); });
}

void FConfigCacheIni::SetArray(std::string_view Section, std::string_view Key, const TArray<FString>& Values, const FString& Filename)
{
	ChangeFile(Filename, Section, Key, [&](FConfigFile& File) { File.SetArray(Section, Key, Values); });
}

bool FConfigCacheIni::RemoveKey(std::string_view Section, std::string_view Key, const FString& Filename)
{
	FConfigWriteScopeLock WriteScope(GetConfigLock());
	FEntry* Entry = FindOrLoadEntry(Filename, false);
	if (!Entry || !Entry->File.RemoveKey(Section, Key))
	{
		return false;
	}
	Entry->NoteChangedKey(Section, Key);
	return true;
}

void FConfigCacheIni::EmptySection(std::string_view Section, const FString& Filename)
{
	FConfigWriteScopeLock WriteScope(GetConfigLock());
	if (FEntry* Entry = FindOrLoadEntry(Filename, false))
	{
		// Every key it had goes from the file, the defaults' included.
		for (const FConfigFile* Layer : std::initializer_list<const FConfigFile*>{&Entry->File, Entry->DefaultsLayer ? &*Entry->DefaultsLayer : nullptr})
		{
			if (const FConfigSection* Found = Layer ? Layer->FindSection(Section) : nullptr)
			{
				for (const FString& Key : Found->GetKeys())
				{
					Entry->NoteChangedKey(Section, Key);
				}
			}
		}
		Entry->File.RemoveSection(Section);
	}
}
