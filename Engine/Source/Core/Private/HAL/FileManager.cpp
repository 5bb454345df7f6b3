/*
 * Implements the engine's file manager on std::filesystem. The calls use the error_code overloads,
 * so file-system failures come back as false, -1, the lowest time stamp or a shorter list. Delete,
 * DeleteDirectory and Move first test what kind of entry a path names through FileExists and
 * DirectoryExists, then act on it. The class has no fields, so the one instance that Get hands out
 * carries no state between calls.
 */
#include "HAL/FileManager.h"

#include "Misc/Paths.h"
#include "Misc/StringUtils.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
/** '*' any run, '?' one character; ASCII letters match either case, as on Windows. */
bool MatchesWildcard(std::string_view Name, std::string_view Pattern)
{
	// StarP and StarN remember the last '*' and where in the name it was met. On a mismatch that
	// star takes one more character and matching resumes behind it, so no recursion is needed. For
	// "abcbd" against "a*bd" the star first takes nothing and fails at "c", then grows to "bc",
	// after which "bd" matches.
	size_t N = 0;
	size_t P = 0;
	size_t StarP = std::string_view::npos;
	size_t StarN = 0;
	while (N < Name.size())
	{
		if (P < Pattern.size() && (Pattern[P] == '?' || StringUtils::FoldAscii(Pattern[P]) == StringUtils::FoldAscii(Name[N])))
		{
			++N;
			++P;
		}
		else if (P < Pattern.size() && Pattern[P] == '*')
		{
			StarP = P++;
			StarN = N;
		}
		else if (StarP != std::string_view::npos)
		{
			P = StarP + 1;
			N = ++StarN;
		}
		else
		{
			return false;
		}
	}
	// The name is used up, and of what may be left only stars can match nothing: "abc*" matches
	// "abc", "abc?" does not.
	while (P < Pattern.size() && Pattern[P] == '*')
	{
		++P;
	}
	return P == Pattern.size();
}

class FFileManagerGeneric final : public IFileManager
{
public:
	bool FileExists(const FString& Filename) override
	{
		// Symbolic links are followed, so a link to a regular file counts. A path that cannot be
		// examined reads as absent.
		std::error_code Error;
		return !Filename.empty() && fs::is_regular_file(fs::path(std::string_view(Filename)), Error);
	}

	bool DirectoryExists(const FString& Directory) override
	{
		std::error_code Error;
		return !Directory.empty() && fs::is_directory(fs::path(std::string_view(Directory)), Error);
	}

	bool MakeDirectory(const FString& Path, bool Tree) override
	{
		if (Path.empty())
		{
			return false;
		}
		std::error_code Error;
		if (Tree)
		{
			fs::create_directories(fs::path(std::string_view(Path)), Error);
		}
		else
		{
			fs::create_directory(fs::path(std::string_view(Path)), Error);
		}
		// The create calls return false for a directory that was already there, so success is
		// judged by whether it exists now.
		return DirectoryExists(Path);
	}

	bool Delete(const FString& Filename, bool RequireExists, bool /*EvenReadOnly*/, bool /*Quiet*/) override
	{
		if (!FileExists(Filename))
		{
			// A missing file is a success unless RequireExists is set, but a directory under that
			// name is a failure either way.
			return !RequireExists && !DirectoryExists(Filename);
		}
		std::error_code Error;
		return fs::remove(fs::path(std::string_view(Filename)), Error) && !Error;
	}

	bool DeleteDirectory(const FString& Path, bool RequireExists, bool Tree) override
	{
		if (!DirectoryExists(Path))
		{
			return !RequireExists && !FileExists(Path);
		}
		std::error_code Error;
		if (Tree)
		{
			fs::remove_all(fs::path(std::string_view(Path)), Error);
		}
		else
		{
			// Without Tree only an empty directory goes; one with content sets Error.
			fs::remove(fs::path(std::string_view(Path)), Error);
		}
		return !Error && !DirectoryExists(Path);
	}

	bool Move(const FString& Dest, const FString& Src, bool bReplace, bool /*EvenIfReadOnly*/) override
	{
		// Checked before the destination folder is made, so a move refused here leaves no new
		// folder behind.
		if (!FileExists(Src) || Dest.empty() || (!bReplace && FileExists(Dest)))
		{
			return false;
		}
		const FString Folder = FPaths::GetPath(Dest);
		if (!Folder.empty())
		{
			// The result is not needed: if the folder could not be made, the rename and the copy
			// below fail.
			MakeDirectory(Folder, true);
		}
		std::error_code Error;
		fs::rename(fs::path(std::string_view(Src)), fs::path(std::string_view(Dest)), Error);
		if (!Error)
		{
			return true;
		}
		// Across file systems: copy, then remove the source.
		Error.clear();
		// An existing Dest may be here when bReplace is set, and copy_file would refuse it without
		// overwrite_existing.
		fs::copy_file(fs::path(std::string_view(Src)), fs::path(std::string_view(Dest)), fs::copy_options::overwrite_existing, Error);
		if (Error)
		{
			return false;
		}
		fs::remove(fs::path(std::string_view(Src)), Error);
		return true;
	}

	void FindFiles(TArray<FString>& FoundFiles, const FString& Wildcard, bool Files, bool Directories) override
	{
		FString Normal = Wildcard;
		FPaths::NormalizeFilename(Normal);
		FString Folder = FPaths::GetPath(Normal);
		FString Pattern = FPaths::GetCleanFilename(Normal);
		if (Pattern.empty())
		{
			Pattern = "*";
		}
		if (Folder.empty())
		{
			// A pattern with a leading slash searches the root, a bare one such as "*.ini" the
			// current directory.
			Folder = Normal.rfind('/', 0) == 0 ? "/" : ".";
		}
		TArray<FString> Found;
		std::error_code Error;
		// Opening and advancing both report through Error. A missing folder gives no entries, and
		// a failure midway keeps those already found.
		for (fs::directory_iterator It(fs::path(std::string_view(Folder)), Error), End; !Error && It != End; It.increment(Error))
		{
			// Kept apart from Error, so an entry whose type cannot be read is passed over without
			// ending the loop.
			std::error_code TypeError;
			const bool bIsDirectory = It->is_directory(TypeError);
			const bool bIsFile = It->is_regular_file(TypeError);
			const FString Name = It->path().filename().string();
			if (((Files && bIsFile) || (Directories && bIsDirectory)) && MatchesWildcard(Name, Pattern))
			{
				Found.push_back(Name);
			}
		}
		// The file system's order is arbitrary; a sorted list keeps callers deterministic.
		std::sort(Found.begin(), Found.end());
		// Appended after what the caller already had; only the new names are sorted.
		FoundFiles.insert(FoundFiles.end(), Found.begin(), Found.end());
	}

	void FindFiles(TArray<FString>& FoundFiles, const FString& Directory, const FString& Extension) override
	{
		FString Pattern = "*";
		if (!Extension.empty())
		{
			// "locres" and ".locres" both give "*.locres".
			Pattern += Extension.front() == '.' ? Extension : "." + Extension;
		}
		FindFiles(FoundFiles, FPaths::Combine(Directory, Pattern), true, false);
	}

	FTimestamp GetTimeStamp(const FString& Filename) override
	{
		std::error_code Error;
		if (!FileExists(Filename))
		{
			return FTimestamp::min();
		}
		const fs::file_time_type Time = fs::last_write_time(fs::path(std::string_view(Filename)), Error);
		if (Error)
		{
			return FTimestamp::min();
		}
		// The file clock has its own epoch, so the time is moved to the system clock before it is
		// cast to FTimestamp's resolution.
		return std::chrono::time_point_cast<FTimestamp::duration>(fs::file_time_type::clock::to_sys(Time));
	}

	int64 FileSize(const FString& Filename) override
	{
		if (!FileExists(Filename))
		{
			// Tells a missing file from an empty one, whose size is 0.
			return -1;
		}
		std::error_code Error;
		const uintmax_t Size = fs::file_size(fs::path(std::string_view(Filename)), Error);
		return Error ? -1 : int64(Size);
	}
};
} // namespace

IFileManager& IFileManager::Get()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FFileManagerGeneric* const Instance = new FFileManagerGeneric();
	return *Instance;
}
