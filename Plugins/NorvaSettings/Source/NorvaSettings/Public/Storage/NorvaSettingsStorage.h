#pragma once
// Where saved values live between runs: named sections, each a map from key
// (an engine name, compared ignoring case) to value text. Writers hand over
// a whole section and read a whole section back; a flush makes what was
// written durable. Game thread only.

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
	/** Makes what was written durable. */
	virtual void Flush();
};

/**
 * Keeps the sections in NorvaSettings.ini, read once at first use and written
 * whole at each flush that has something to write. Sections of other
 * programs in the file are kept as the file has them at that moment, line for
 * line. A file of a newer format is read but never written by this object.
 *
 * A flush holds an advisory lock on NorvaSettings.ini.lock from reading the
 * file to replacing it, so that two processes saving into one folder keep
 * each other's sections. It reads the file again only when another writer
 * changed it since this object last read or wrote it.
 */
UCLASS()
class UNorvaSettingsIniStorage : public UNorvaSettingsStorage
{
	GENERATED_BODY()

public:
	bool ReadSection(const FNorvaSettingsStorageKey& Key, TMap<FName, FString>& OutValues) override;
	void WriteSection(const FNorvaSettingsStorageKey& Key, const TMap<FName, FString>& Values) override;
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
	using FSectionNameSet = TSet<FString, TIgnoreCaseStringSetKeyFuncs<FString>>;
	using FSectionFlags = TMap<FString, bool, FDefaultSetAllocator, TIgnoreCaseStringMapKeyFuncs<FString, bool>>;

	/** The file as this object last read or wrote it. */
	struct FFileImage
	{
		/** Whether Text holds the file of that Version; false before a read or after one failed. */
		bool bValid = false;
		FFileStatData Version;
		FString Text;
		/** Per data section in Text: whether it holds an entry. */
		FSectionFlags HasEntries;
	};

	void LoadIfNeeded();
	/** Reads the file into Image, our sections parsed into OutParsed; false when it cannot be read. */
	bool ReadImage(const FFileStatData& Version, FConfigFile& OutParsed, int32& OutFormatVersion);
	/** The new file text: the image with the dirty sections and the header written anew. */
	FString ComposeFile(TArray<FString>& OutUnwritableKeys, FSectionFlags& OutHasEntries);
	void RemoveStaleTemporaryFiles();
	void HandleNewerFormat(int32 Version);
	void ReportWriteFailure();
	void ReportProblem(const FText& Message, const FText& Fix);
	/** Reports a message whose {0} is the file's path. */
	void ReportFileProblem(const FText& MessageNamingTheFile, const FText& Fix);

	FString FilePath;
	/** Every "NorvaSettings." section, as loaded and as written since. */
	FSectionMap Sections;
	/** Sections written since the last successful flush. */
	FSectionNameSet DirtySections;
	FFileImage Image;
	/** Per section, its keys as last written, in file order with their text: sorted again only when the keys change. */
	TMap<FString, TArray<TPair<FName, FString>>, FDefaultSetAllocator, TIgnoreCaseStringMapKeyFuncs<FString, TArray<TPair<FName, FString>>>> KeyOrder;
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
