#pragma once
// Where saved values live between runs: named sections, each a map from key
// (an engine name, compared ignoring case) to value text. Writers hand over
// a whole section, or only the keys they changed, and read a whole section
// back; a flush makes what was written durable. Game thread only.

#include "CoreMinimal.h"
#include "GenericPlatform/GenericPlatformFile.h"
#include "Misc/StringUtils.h"

class FConfigFile;
#include "Storage/NorvaSettingsStorageKey.h"
#include "UObject/Object.h"
#include "NorvaSettingsStorage.generated.h"

/** The storage interface: the base keeps nothing. */
UCLASS(Abstract)
class UNorvaSettingsStorage : public UObject
{
	GENERATED_BODY()

public:
	/** Replaces OutValues with a copy of the section; false (OutValues untouched) when there is none. */
	virtual bool ReadSection(const FNorvaSettingsStorageKey& Key, TMap<FName, FString>& OutValues);
	/** Replaces the section; an empty map empties it. */
	virtual void WriteSection(const FNorvaSettingsStorageKey& Key, const TMap<FName, FString>& Values);
	/**
	 * Sets the keys of Values and removes RemovedKeys, leaving the section's
	 * other keys as they are. The base reads the section, changes it and
	 * writes it whole, so a storage that only knows whole sections works too.
	 */
	virtual void WriteKeys(const FNorvaSettingsStorageKey& Key, const TMap<FName, FString>& Values, const TArray<FName>& RemovedKeys);
	/** Makes what was written durable. */
	virtual void Flush();
};

/**
 * Keeps the sections in NorvaSettings.ini, read once at first use. A flush
 * writes the keys changed since the last one; the other keys of a section,
 * and the sections of other programs, stay as the file has them at that
 * moment, line for line. A file of a newer format is read but never written
 * by this object.
 *
 * A flush holds an advisory lock on NorvaSettings.ini.lock (opened once per
 * object) from reading the file to replacing it, so that two processes saving
 * into one folder keep each other's values, key by key. It reads the file
 * again only when another writer changed it since this object last read or
 * wrote it; otherwise it changes only the lines of the changed keys in the
 * text it wrote last.
 */
UCLASS()
class UNorvaSettingsIniStorage : public UNorvaSettingsStorage
{
	GENERATED_BODY()

public:
	bool ReadSection(const FNorvaSettingsStorageKey& Key, TMap<FName, FString>& OutValues) override;
	void WriteSection(const FNorvaSettingsStorageKey& Key, const TMap<FName, FString>& Values) override;
	void WriteKeys(const FNorvaSettingsStorageKey& Key, const TMap<FName, FString>& Values, const TArray<FName>& RemovedKeys) override;
	void Flush() override;

	/**
	 * The file's full path: the value of -NorvaSettingsINI= when the command
	 * line has it, else NorvaSettings.ini in the platform folder of the
	 * generated config folder. Computed once per object.
	 */
	FString GetFilePath();

	/** The format of the file as last seen (1 unless a newer one was met). */
	int32 GetFormatVersion() const { return FormatVersion; }
	/** Whether a newer format was met: this object then never writes the file. */
	bool IsReadOnly() const { return bReadOnly; }

private:
	using FSectionMap = TMap<FString, TMap<FName, FString>, FDefaultSetAllocator, TIgnoreCaseStringMapKeyFuncs<FString, TMap<FName, FString>>>;
	using FSectionFlags = TMap<FString, bool, FDefaultSetAllocator, TIgnoreCaseStringMapKeyFuncs<FString, bool>>;
	/** Per section, the keys written since the last successful flush (set when the section has them, removed when not). */
	using FDirtyKeys = TMap<FString, TSet<FName>, FDefaultSetAllocator, TIgnoreCaseStringMapKeyFuncs<FString, TSet<FName>>>;

	/** A data section as this object wrote it into the file's text: its header line, then one line per key in the writer's order. */
	struct FWrittenSection
	{
		/** Where its header line starts in the text. */
		int32 Start = 0;
		int32 HeaderLength = 0;
		/** The keys of its lines ("Key=Value\n"), in order. */
		TArray<FName> Keys;
		/** Per line, where it ends, counted from the start of the first line. */
		TArray<int32> LineEnds;

		int32 LineStart(int32 Line) const { return Start + HeaderLength + (Line > 0 ? LineEnds[Line - 1] : 0); }
		int32 LineLength(int32 Line) const { return LineEnds[Line] - (Line > 0 ? LineEnds[Line - 1] : 0); }
	};
	using FWrittenSections = TMap<FString, FWrittenSection, FDefaultSetAllocator, TIgnoreCaseStringMapKeyFuncs<FString, FWrittenSection>>;

	/** The file as this object last read or wrote it. */
	struct FFileImage
	{
		/** Whether Text holds the file of that Version; false before a read or after one failed. */
		bool bValid = false;
		FFileStatData Version;
		FString Text;
		/** Per data section in Text: whether it holds an entry. */
		FSectionFlags HasEntries;
		/** The sections of Text that are this object's writing, whose lines a flush may change in place. */
		FWrittenSections Written;
	};

	void LoadIfNeeded();
	/**
	 * Reads the file into Image and its format version; false when it cannot
	 * be read. With OutSections, the data sections are read into it as well.
	 */
	bool ReadImage(const FFileStatData& Version, int32& OutFormatVersion, FSectionMap* OutSections = nullptr);
	/** Records that Key of the section changed. */
	void MarkDirty(const FString& SectionName, const FName& Key);
	/** The flush's lock; null when there is none (the reason is reported). */
	TUniquePtr<IFileLock> LockForFlush(const FString& Path);
	/** The flush once the lock is held: the file read again when another writer changed it, then written. */
	void WriteUnderLock(const FString& Path);
	/**
	 * The new file text: the image with each dirty section written anew (what
	 * the image has of it with the dirty keys over it) and the header.
	 */
	FString ComposeFile(TArray<FString>& OutUnwritableKeys, FSectionFlags& OutHasEntries, FWrittenSections& OutWritten);
	/**
	 * Changes the lines of the dirty keys in the image's text in place, when
	 * every dirty section is one this object wrote there and keeps an entry;
	 * false, with nothing changed, otherwise.
	 */
	bool PatchImage(TArray<FString>& OutUnwritableKeys);
	void RemoveStaleTemporaryFiles();
	void HandleNewerFormat(int32 Version);
	void ReportWriteFailure();
	void ReportUnwritableKeys(TArray<FString>& Keys);
	void ReportProblem(const FText& Message, const FText& Fix);
	/** Reports a message whose {0} is the file's path. */
	void ReportFileProblem(const FText& MessageNamingTheFile, const FText& Fix);

	FString FilePath;
	/** Every "NorvaSettings." section, as loaded and as written since. */
	FSectionMap Sections;
	/** The keys written since the last successful flush, by section. */
	FDirtyKeys DirtySections;
	FFileImage Image;
	/** NorvaSettings.ini.lock, kept open between flushes on the physical file system. */
	TUniquePtr<IFileLockFile> LockFile;
	int32 FormatVersion = 1;
	bool bReadOnly = false;
	bool bLoaded = false;
	bool bSweptTemporaryFiles = false;
};

/** Keeps the sections in memory only: nothing outlives the run. */
UCLASS()
class UNorvaSettingsMemoryStorage : public UNorvaSettingsStorage
{
	GENERATED_BODY()

public:
	bool ReadSection(const FNorvaSettingsStorageKey& Key, TMap<FName, FString>& OutValues) override;
	void WriteSection(const FNorvaSettingsStorageKey& Key, const TMap<FName, FString>& Values) override;
	void Flush() override;

private:
	/** By key text (without the "NorvaSettings." prefix). */
	TMap<FString, TMap<FName, FString>> Sections;
};
