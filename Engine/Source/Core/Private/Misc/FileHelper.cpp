#include "Misc/FileHelper.h"

#include "Misc/StringUtils.h"

#include "ConfigIniSyntax.h"
#include "Misc/Paths.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "HAL/PlatformProcess.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include <dirent.h>
#include <sys/stat.h>

namespace
{
std::atomic<uint64> GTempCounter{0};

/** The temporary files this process's saves have open (by file name), and the targets swept already. */
struct FTemporaryFiles
{
	std::mutex Mutex;
	std::set<FString> Open;
	std::set<FString> Swept;
};

FTemporaryFiles& TemporaryFiles()
{
	// Never destroyed: a save may still run while the program's statics go.
	static FTemporaryFiles* const Instance = new FTemporaryFiles();
	return *Instance;
}

void MarkOpen(const FString& Temp)
{
	FTemporaryFiles& Files = TemporaryFiles();
	const std::lock_guard<std::mutex> Lock(Files.Mutex);
	Files.Open.insert(FPaths::GetCleanFilename(Temp));
}

void MarkClosed(const FString& Temp)
{
	FTemporaryFiles& Files = TemporaryFiles();
	const std::lock_guard<std::mutex> Lock(Files.Mutex);
	Files.Open.erase(FPaths::GetCleanFilename(Temp));
}

bool IsOpenHere(const FString& TempName)
{
	FTemporaryFiles& Files = TemporaryFiles();
	const std::lock_guard<std::mutex> Lock(Files.Mutex);
	return Files.Open.count(TempName) != 0;
}

/** True the first time a process asks for this target. */
bool FirstSweepOf(const FString& Filename)
{
	FTemporaryFiles& Files = TemporaryFiles();
	const std::lock_guard<std::mutex> Lock(Files.Mutex);
	return Files.Swept.insert(Filename).second;
}

/**
 * Reads "<process>_<number>", the end of a temporary name; a process id too
 * large for any process reads as the largest value.
 */
bool ParseTemporarySuffix(std::string_view Suffix, uint64& OutProcess)
{
	const size_t Underscore = Suffix.find('_');
	const auto IsDigits = [](std::string_view Digits) {
		return !Digits.empty() && std::all_of(Digits.begin(), Digits.end(), StringUtils::IsAsciiDigit);
	};
	if (Underscore == std::string_view::npos || !IsDigits(Suffix.substr(0, Underscore)) || !IsDigits(Suffix.substr(Underscore + 1)))
	{
		return false;
	}
	OutProcess = 0;
	for (const char Digit : Suffix.substr(0, Underscore))
	{
		OutProcess = OutProcess > (UINT64_MAX - 9) / 10 ? UINT64_MAX : OutProcess * 10 + uint64(Digit - '0');
	}
	return true;
}

bool ReadWholeFile(const FString& Filename, std::string& Out)
{
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	const TUniquePtr<IFileHandle> File = Filename.empty() ? nullptr : PlatformFile.OpenRead(Filename);
	if (!File)
	{
		return false;
	}
	const FFileStatData Info = File->GetStatData();
	if (!Info.bIsValid || Info.bIsDirectory)
	{
		return false;
	}
	std::string Bytes;
	Bytes.resize(size_t(std::max<int64>(Info.FileSize, 0)) + 1);
	size_t Size = 0;
	for (;;)
	{
		if (Size == Bytes.size())
		{
			Bytes.resize(Bytes.size() * 2);
		}
		const int64 Got = File->Read(reinterpret_cast<uint8*>(Bytes.data() + Size), int64(Bytes.size() - Size));
		if (Got < 0)
		{
			return false;
		}
		if (Got == 0)
		{
			break;
		}
		Size += size_t(Got);
	}
	Bytes.resize(Size);
	Out = std::move(Bytes);
	return true;
}

bool MakeFolderTree(IPlatformFile& PlatformFile, const FString& Folder)
{
	for (size_t Slash = Folder.find('/', 1);; Slash = Folder.find('/', Slash + 1))
	{
		const FString Part = Folder.substr(0, Slash);
		if (!Part.empty() && !PlatformFile.CreateDirectory(Part))
		{
			return false;
		}
		if (Slash == FString::npos)
		{
			return true;
		}
	}
}

/**
 * A new temporary file beside Filename. A name left by a process that died
 * (whose id may have come back) is skipped, never a reason to fail.
 */
TUniquePtr<IFileHandle> OpenTemporary(IPlatformFile& PlatformFile, const FString& Filename, uint32 Permissions, FString& OutTemp)
{
	const FString Stem = Filename + ".tmp" + std::to_string(FPlatformProcess::GetCurrentProcessId()) + "_";
	for (int32 Attempt = 0; Attempt < 64; ++Attempt)
	{
		OutTemp = Stem + std::to_string(GTempCounter.fetch_add(1));
		// Marked before it exists, so that a sweep never takes it from under the save.
		MarkOpen(OutTemp);
		if (TUniquePtr<IFileHandle> File = PlatformFile.OpenWriteNew(OutTemp, Permissions))
		{
			return File;
		}
		MarkClosed(OutTemp);
		if (!PlatformFile.GetStatData(OutTemp).bIsValid)
		{
			break; // not a taken name: the folder cannot hold the file
		}
	}
	OutTemp.clear();
	return nullptr;
}

/**
 * The files in Folder (the current folder when empty) whose names start with
 * Prefix; a link counts as what it points to. One pass over the folder's
 * entries: the sweep runs in the first save of each file, so it stays short.
 */
TArray<FString> FilesStartingWith(const FString& Folder, const FString& Prefix)
{
	TArray<FString> Found;
	FString Path = Folder.empty() ? FString(".") : Folder;
	FPaths::NormalizeFilename(Path);
	DIR* const Dir = ::opendir(Path.c_str());
	if (!Dir)
	{
		return Found;
	}
	while (const dirent* const Entry = ::readdir(Dir))
	{
		const std::string_view Name(Entry->d_name);
		if (!Name.starts_with(Prefix))
		{
			continue;
		}
		bool bFile = Entry->d_type == DT_REG;
		if (Entry->d_type == DT_LNK || Entry->d_type == DT_UNKNOWN)
		{
			struct stat Info;
			bFile = ::fstatat(::dirfd(Dir), Entry->d_name, &Info, 0) == 0 && S_ISREG(Info.st_mode);
		}
		if (bFile)
		{
			Found.push_back(FString(Name));
		}
	}
	::closedir(Dir);
	return Found;
}

/** UTF-16 after its byte-order mark to UTF-8; broken surrogates become U+FFFD. */
std::string Utf16ToUtf8(std::string_view Bytes, bool bBigEndian)
{
	std::string Out;
	Out.reserve(Bytes.size());
	const auto Unit = [&](size_t I) -> uint32 {
		const uint8 A = uint8(Bytes[I]);
		const uint8 B = uint8(Bytes[I + 1]);
		return bBigEndian ? (uint32(A) << 8 | B) : (uint32(B) << 8 | A);
	};
	const size_t Count = Bytes.size() / 2;
	for (size_t I = 0; I < Count; ++I)
	{
		const uint32 U = Unit(I * 2);
		if (U >= 0xD800 && U <= 0xDBFF && I + 1 < Count)
		{
			const uint32 Low = Unit((I + 1) * 2);
			if (Low >= 0xDC00 && Low <= 0xDFFF)
			{
				StringUtils::AppendCodePoint(Out, 0x10000 + ((U - 0xD800) << 10) + (Low - 0xDC00));
				++I;
				continue;
			}
		}
		StringUtils::AppendCodePoint(Out, (U >= 0xD800 && U <= 0xDFFF) ? 0xFFFD : U);
	}
	return Out;
}

} // namespace

bool NorvaFile::SaveBytesAtomically(std::string_view Bytes, const FString& Filename)
{
	return SaveStringToFile(Bytes, Filename, FPlatformFileManager::Get().GetPlatformFile().GetStatData(Filename), nullptr);
}

bool NorvaFile::SaveStringToFile(std::string_view Bytes, const FString& Filename, const FFileStatData& Existing, FFileStatData* OutWritten)
{
	if (Filename.empty() || Filename.back() == '/' || Filename.back() == '\\')
	{
		return false;
	}
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	FString Folder = FPaths::GetPath(Filename);
	FPaths::NormalizeFilename(Folder);

	// A read-only file is the player's choice: it is not replaced.
	if (Existing.bIsValid && (Existing.bIsDirectory || Existing.bIsReadOnly))
	{
		return false;
	}
	const uint32 Permissions = Existing.bIsValid ? Existing.Permissions : 0644;

	// The temporary file sits beside the target so that the rename stays on
	// one file system and replaces the target in one step. Folders are made
	// only when the first attempt finds them missing.
	FString Temp;
	TUniquePtr<IFileHandle> File = OpenTemporary(PlatformFile, Filename, Permissions, Temp);
	if (!File && !Folder.empty() && !PlatformFile.GetStatData(Folder).bIsValid && MakeFolderTree(PlatformFile, Folder))
	{
		File = OpenTemporary(PlatformFile, Filename, Permissions, Temp);
	}
	if (!File)
	{
		return false;
	}
	bool bOk = File->Write(reinterpret_cast<const uint8*>(Bytes.data()), int64(Bytes.size())) && File->Flush(true);
	if (bOk && OutWritten)
	{
		// The rename keeps the file's identity, size and time: what a look at the target will see.
		*OutWritten = File->GetStatData();
	}
	bOk = File->Close() && bOk;
	if (bOk && !PlatformFile.MoveFile(Filename, Temp))
	{
		bOk = false;
	}
	if (!bOk)
	{
		PlatformFile.DeleteFile(Temp);
	}
	MarkClosed(Temp);
	if (!bOk)
	{
		return false;
	}
	// Make the rename itself durable; failing here leaves a whole file either way.
	(void)PlatformFile.FlushDirectory(Folder);
	// A save that was killed leaves its temporary file; the first save of a file in a run clears those.
	if (FirstSweepOf(Filename))
	{
		NorvaFile::RemoveStaleTemporaryFiles(Filename, NorvaFile::EStaleTemporaryFiles::OfEndedProcesses);
	}
	return true;
}

int32 NorvaFile::RemoveStaleTemporaryFiles(const FString& Filename, EStaleTemporaryFiles Which)
{
	const FString Folder = FPaths::GetPath(Filename);
	const FString Stem = FPaths::GetCleanFilename(Filename) + ".tmp";
	if (Stem.size() == 4)
	{
		return 0; // no file name
	}
	if (Which == EStaleTemporaryFiles::All)
	{
		// Takes what the atomic save's own first sweep would: that one need not list the folder again.
		(void)FirstSweepOf(Filename);
	}
	const TArray<FString> Found = FilesStartingWith(Folder, Stem);
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	const uint32 Self = FPlatformProcess::GetCurrentProcessId();
	int32 Removed = 0;
	for (const FString& Name : Found)
	{
		uint64 Process = 0;
		if (!Name.starts_with(Stem) || !ParseTemporarySuffix(std::string_view(Name).substr(Stem.size()), Process))
		{
			continue;
		}
		// A running process may be in the middle of its save. An id the system
		// gave again to another program keeps that file until a locked sweep.
		const bool bOtherRunning = Process != Self && Process <= UINT32_MAX && FPlatformProcess::IsApplicationRunning(uint32(Process));
		if ((Which == EStaleTemporaryFiles::OfEndedProcesses && bOtherRunning) || IsOpenHere(Name))
		{
			continue;
		}
		Removed += PlatformFile.DeleteFile(FPaths::Combine(Folder, Name)) ? 1 : 0;
	}
	return Removed;
}

bool FFileHelper::LoadFileToString(FString& Result, const FString& Filename)
{
	std::string Bytes;
	if (!ReadWholeFile(Filename, Bytes))
	{
		return false;
	}
	if (Bytes.size() >= 3 && Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
	{
		Result = Bytes.substr(3);
	}
	else if (Bytes.size() >= 2 && uint8(Bytes[0]) == 0xFF && uint8(Bytes[1]) == 0xFE)
	{
		Result = Utf16ToUtf8(std::string_view(Bytes).substr(2), false);
	}
	else if (Bytes.size() >= 2 && uint8(Bytes[0]) == 0xFE && uint8(Bytes[1]) == 0xFF)
	{
		Result = Utf16ToUtf8(std::string_view(Bytes).substr(2), true);
	}
	else
	{
		Result = std::move(Bytes);
	}
	return true;
}

bool FFileHelper::LoadFileToStringArray(TArray<FString>& Result, const FString& Filename)
{
	FString Text;
	if (!LoadFileToString(Text, Filename))
	{
		return false;
	}
	Result.clear();
	size_t Pos = 0;
	while (Pos <= Text.size())
	{
		size_t End = Text.find('\n', Pos);
		if (End == FString::npos)
		{
			End = Text.size();
		}
		size_t LineEnd = End;
		if (LineEnd > Pos && Text[LineEnd - 1] == '\r')
		{
			--LineEnd;
		}
		if (LineEnd > Pos)
		{
			Result.push_back(Text.substr(Pos, LineEnd - Pos));
		}
		Pos = End + 1;
	}
	return true;
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const FString& Filename)
{
	std::string Bytes;
	if (!ReadWholeFile(Filename, Bytes))
	{
		return false;
	}
	Result.assign(Bytes.begin(), Bytes.end());
	return true;
}

bool FFileHelper::SaveStringToFile(std::string_view String, const FString& Filename, EEncodingOptions EncodingOptions)
{
	if (EncodingOptions == EEncodingOptions::ForceUTF8)
	{
		std::string WithMark = "\xEF\xBB\xBF";
		WithMark += String;
		return NorvaFile::SaveBytesAtomically(WithMark, Filename);
	}
	return NorvaFile::SaveBytesAtomically(String, Filename);
}

bool FFileHelper::SaveStringToFile(std::string_view String, const FString& Filename, EEncodingOptions EncodingOptions,
	IFileManager* FileManager, uint32 WriteFlags)
{
	(void)FileManager;
	if (!(WriteFlags & FILEWRITE_Append))
	{
		return SaveStringToFile(String, Filename, EncodingOptions);
	}
	if (Filename.empty() || Filename.back() == '/' || Filename.back() == '\\')
	{
		return false;
	}
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	FString Folder = FPaths::GetPath(Filename);
	FPaths::NormalizeFilename(Folder);
	const FFileStatData Existing = PlatformFile.GetStatData(Filename);
	if (Existing.bIsValid && (Existing.bIsDirectory || Existing.bIsReadOnly))
	{
		return false;
	}
	TUniquePtr<IFileHandle> File = PlatformFile.OpenWrite(Filename, true);
	if (!File && !Folder.empty() && !PlatformFile.GetStatData(Folder).bIsValid && MakeFolderTree(PlatformFile, Folder))
	{
		File = PlatformFile.OpenWrite(Filename, true);
	}
	if (!File)
	{
		return false;
	}
	bool bOk = true;
	if (EncodingOptions == EEncodingOptions::ForceUTF8 && (!Existing.bIsValid || Existing.FileSize == 0))
	{
		static const uint8 Mark[] = {0xEF, 0xBB, 0xBF};
		bOk = File->Write(Mark, 3);
	}
	bOk = bOk && File->Write(reinterpret_cast<const uint8*>(String.data()), int64(String.size()));
	return File->Close() && bOk;
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Array, const FString& Filename)
{
	return NorvaFile::SaveBytesAtomically(
		std::string_view(reinterpret_cast<const char*>(Array.data()), Array.size()), Filename);
}
