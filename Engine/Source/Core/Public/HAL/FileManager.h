#pragma once
// File system operations, as the engine's IFileManager. Paths are UTF-8 with
// '/' separators; nothing here throws.

#include "CoreTypes.h"
#include "Containers/Aliases.h"

#include <chrono>

/** How FFileHelper's saves write. */
enum EFileWrite
{
	FILEWRITE_None = 0x00,
	/** Adds to the end of the file (made when missing) in place of the atomic replace. */
	FILEWRITE_Append = 0x08,
};

class IFileManager
{
public:
	using FTimestamp = std::chrono::system_clock::time_point;

	static IFileManager& Get();
	virtual ~IFileManager() = default;

	virtual bool FileExists(const FString& Filename) = 0;
	virtual bool DirectoryExists(const FString& Directory) = 0;
	/** Creates the folder (and its parents with Tree); true when it exists afterwards. */
	virtual bool MakeDirectory(const FString& Path, bool Tree = false) = 0;
	/** Deletes a file; a missing file is success unless RequireExists. */
	virtual bool Delete(const FString& Filename, bool RequireExists = false, bool EvenReadOnly = false, bool Quiet = false) = 0;
	/** Deletes a folder (with its content when Tree); a missing one is success unless RequireExists. */
	virtual bool DeleteDirectory(const FString& Path, bool RequireExists = false, bool Tree = false) = 0;
	/** Moves a file, replacing Dest when bReplace; creates Dest's folder. */
	virtual bool Move(const FString& Dest, const FString& Src, bool bReplace = true, bool EvenIfReadOnly = false) = 0;
	/**
	 * Appends the clean names of the entries matching a wildcard path such as
	 * "Dir/<pattern>" such as "Config/Default*.ini" ('*' and '?' in the last part only).
	 */
	virtual void FindFiles(TArray<FString>& FoundFiles, const FString& Wildcard, bool Files, bool Directories) = 0;
	/** Files in Directory with that extension ("ini" or ".ini"; empty: all files). */
	virtual void FindFiles(TArray<FString>& FoundFiles, const FString& Directory, const FString& Extension) = 0;
	/** Last modification time; FTimestamp::min() when the file does not exist. */
	virtual FTimestamp GetTimeStamp(const FString& Filename) = 0;
	/** Size in bytes; -1 when the file does not exist. */
	virtual int64 FileSize(const FString& Filename) = 0;
};
