#pragma once
// Whole-file reads and writes. Every save is atomic: the bytes go to a
// temporary file in the same folder, which then replaces the target in one
// rename, so a crash or a full disk never leaves half a file.

#include "CoreTypes.h"
#include "Containers/Aliases.h"

#include <string_view>

struct FFileStatData;

struct FFileHelper
{
	enum class EEncodingOptions
	{
		AutoDetect,          // UTF-8 without a byte-order mark
		ForceAnsi,           // the same bytes: strings are UTF-8 already
		ForceUTF8,           // UTF-8 with a byte-order mark
		ForceUTF8WithoutBOM,
	};

	/**
	 * Reads a text file as UTF-8: a UTF-8 byte-order mark is dropped, UTF-16
	 * text with a byte-order mark is converted; other bytes are kept as they
	 * are. False (Result unchanged) when the file cannot be read.
	 */
	static bool LoadFileToString(FString& Result, const FString& Filename);
	/** The file's lines, without line ends; empty lines are dropped (as the engine does). */
	static bool LoadFileToStringArray(TArray<FString>& Result, const FString& Filename);
	static bool LoadFileToArray(TArray<uint8>& Result, const FString& Filename);

	/**
	 * Saves atomically, creating the folders; false when anything failed (the
	 * old file is then untouched) or the file is read-only.
	 */
	static bool SaveStringToFile(std::string_view String, const FString& Filename,
		EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect);
	/**
	 * As above; with FILEWRITE_Append (EFileWrite) the bytes are added to the end of the file
	 * instead, creating it and its folders when missing (a UTF-8 mark only at the start of an
	 * empty file). An append is not atomic: a failure may leave part of the bytes.
	 * FileManager is not used.
	 */
	static bool SaveStringToFile(std::string_view String, const FString& Filename, EEncodingOptions EncodingOptions,
		class IFileManager* FileManager, uint32 WriteFlags);
	static bool SaveArrayToFile(const TArray<uint8>& Array, const FString& Filename);
};

namespace NorvaFile
{
/** Which of the temporary files that killed saves left a sweep takes. */
enum class EStaleTemporaryFiles : uint8
{
	/** Those of processes that are gone, and this process's own that no save of it has open. */
	OfEndedProcesses,
	/** Every one no save of this process has open: the caller holds a lock that keeps other processes' saves out. */
	All,
};

/**
 * Deletes the temporary files "<Filename>.tmp<process>_<number>" that saves of
 * Filename left behind; other names beside it stay. The atomic save does this
 * with OfEndedProcesses after the first save of each file in a process, unless
 * a sweep with All ran for the file before. Returns how many went.
 */
int32 RemoveStaleTemporaryFiles(const FString& Filename, EStaleTemporaryFiles Which);

/**
 * FFileHelper::SaveStringToFile for a caller that has just looked at the
 * file: Target is its stat data, so whether it may be replaced and which
 * permissions the new file keeps are not looked up again. OutWritten (when
 * given) receives the stat data of the file written, as a look at Filename
 * would give it now.
 */
bool SaveStringToFile(std::string_view String, const FString& Filename, const FFileStatData& Target, FFileStatData* OutWritten);
} // namespace NorvaFile
