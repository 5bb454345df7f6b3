/*
 * Works out the program's standard folders and does the text work on paths. The project and Saved
 * folders come from an override if one was set, and are otherwise worked out afresh at each call;
 * the getters built on them append plain names, which is why folders are stored with a trailing
 * '/'. The executable's folder and the launch folder are instead fixed at their first call.
 * Relative paths are resolved against BaseDir, not against the working directory. The path
 * functions work on the text alone, apart from the two existence checks, which ask the file
 * manager.
 */
#include "Misc/Paths.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include <filesystem>
#include <mutex>
#include <system_error>


namespace
{
// Guards the two overrides below. It is not recursive, so no function may call another that locks
// it while holding it.
std::mutex GPathsMutex;
FString GProjectDirOverride;
FString GSavedDirOverride;

bool IsSlash(char C) { return C == '/' || C == '\\'; }

FString WithTrailingSlash(FString Dir)
{
	// An empty folder stays empty, since adding a slash would turn it into the root.
	if (!Dir.empty() && Dir.back() != '/')
	{
		Dir += '/';
	}
	return Dir;
}

FString CurrentDirectory()
{
	// The error_code overload reports failure instead of throwing, for example when the working
	// directory has been deleted.
	std::error_code Error;
	FString Dir = std::filesystem::current_path(Error).string();
	return Error ? FString("/") : WithTrailingSlash(Dir);
}

/** A folder given by a caller, as the full path with a trailing '/'. */
FString FullFolder(const FString& Dir)
{
	// The conversion turns backslashes into '/', so the check for a trailing slash sees one kind
	// only.
	return WithTrailingSlash(FPaths::ConvertRelativePathToFull(Dir));
}
} // namespace

FString FPaths::BaseDir()
{
	static const FString Dir = [] {
		const FString& Exe = FPlatformProcess::ExecutablePath();
		return Exe.empty() ? CurrentDirectory() : WithTrailingSlash(GetPath(Exe));
	}();
	return Dir;
}

FString FPaths::LaunchDir()
{
	// Holds the working directory as it was at the first call; later changes do not show here,
	// though ProjectDir follows them.
	static const FString Dir = CurrentDirectory();
	return Dir;
}

FString FPaths::ProjectDir()
{
	{
		std::lock_guard Lock(GPathsMutex);
		if (!GProjectDirOverride.empty())
		{
			return GProjectDirOverride;
		}
	}
	return CurrentDirectory();
}

FString FPaths::ProjectConfigDir() { return ProjectDir() + "Config/"; }

FString FPaths::ProjectSavedDir()
{
	{
		// The lock ends with this block because ProjectDir, called below, takes the same mutex.
		std::lock_guard Lock(GPathsMutex);
		if (!GSavedDirOverride.empty())
		{
			return GSavedDirOverride;
		}
	}
	// -saveddirsuffix= gives a run a Saved folder of its own beside the usual one.
	FString Suffix;
	// Before the command line is set the suffix stays empty. A suffix of "_2" gives "Saved_2/".
	if (FCommandLine::IsInitialized())
	{
		FParse::Value(FCommandLine::Get(), "-saveddirsuffix=", Suffix);
	}
	return ProjectDir() + "Saved" + Suffix + "/";
}

FString FPaths::GeneratedConfigDir() { return ProjectSavedDir() + "Config/"; }
FString FPaths::ProjectContentDir() { return ProjectDir() + "Content/"; }
FString FPaths::ProjectPluginsDir() { return ProjectDir() + "Plugins/"; }

void FPaths::SetProjectDir(const FString& Dir)
{
	// Resolved before the lock is taken, so the mutex covers just the assignment. An empty Dir
	// clears the override.
	const FString Full = Dir.empty() ? FString() : FullFolder(Dir);
	std::lock_guard Lock(GPathsMutex);
	GProjectDirOverride = Full;
}

void FPaths::SetProjectSavedDir(const FString& Dir)
{
	const FString Full = Dir.empty() ? FString() : FullFolder(Dir);
	std::lock_guard Lock(GPathsMutex);
	GSavedDirOverride = Full;
}

void FPaths::AppendPart(FString& Out, std::string_view Part)
{
	if (Part.empty())
	{
		return;
	}
	if (Out.empty())
	{
		Out.assign(Part);
		return;
	}
	// Leaves one slash at the join: "A/" and "/B" give "A/B", and so do "A" and "B".
	const bool bOutSlash = IsSlash(Out.back());
	const bool bPartSlash = IsSlash(Part.front());
	if (bOutSlash && bPartSlash)
	{
		Part.remove_prefix(1);
	}
	else if (!bOutSlash && !bPartSlash)
	{
		Out += '/';
	}
	Out += Part;
}

FString FPaths::GetCleanFilename(std::string_view Path)
{
	// A path that ends in a slash has an empty file name.
	const size_t Slash = Path.find_last_of("/\\");
	return FString(Slash == std::string_view::npos ? Path : Path.substr(Slash + 1));
}

FString FPaths::GetBaseFilename(std::string_view Path, bool bRemovePath)
{
	const size_t Slash = Path.find_last_of("/\\");
	const size_t Dot = Path.rfind('.');
	std::string_view Work = Path;
	// A dot counts only after the last slash, so "My.Dir/File" keeps its full name.
	if (Dot != std::string_view::npos && (Slash == std::string_view::npos || Dot > Slash))
	{
		Work = Path.substr(0, Dot);
	}
	return bRemovePath ? GetCleanFilename(Work) : FString(Work);
}

FString FPaths::GetExtension(std::string_view Path, bool bIncludeDot)
{
	const FString Clean = GetCleanFilename(Path);
	const size_t Dot = Clean.rfind('.');
	if (Dot == FString::npos)
	{
		return FString();
	}
	return Clean.substr(bIncludeDot ? Dot : Dot + 1);
}

FString FPaths::GetPath(std::string_view Path)
{
	const size_t Slash = Path.find_last_of("/\\");
	return Slash == std::string_view::npos ? FString() : FString(Path.substr(0, Slash));
}

FString FPaths::ChangeExtension(std::string_view Path, std::string_view NewExtension)
{
	const size_t Slash = Path.find_last_of("/\\");
	const size_t Dot = Path.rfind('.');
	FString Out(Path);
	if (Dot != std::string_view::npos && (Slash == std::string_view::npos || Dot > Slash))
	{
		Out.resize(Dot);
	}
	// An empty extension just strips the old one; "txt" and ".txt" give the same result.
	if (!NewExtension.empty())
	{
		if (NewExtension.front() != '.')
		{
			Out += '.';
		}
		Out += NewExtension;
	}
	return Out;
}

bool FPaths::IsRelative(std::string_view Path)
{
	// Empty counts as relative, so resolving it gives the base folder.
	if (Path.empty())
	{
		return true;
	}
	if (IsSlash(Path.front()))
	{
		return false;
	}
	const bool bDrive = Path.size() >= 2 && Path[1] == ':'
		&& ((Path[0] >= 'A' && Path[0] <= 'Z') || (Path[0] >= 'a' && Path[0] <= 'z'));
	return !bDrive;
}

void FPaths::NormalizeFilename(FString& InPath)
{
	for (char& C : InPath)
	{
		if (C == '\\')
		{
			C = '/';
		}
	}
}

void FPaths::NormalizeDirectoryName(FString& InPath)
{
	NormalizeFilename(InPath);
	// Strips repeated slashes but keeps the roots "/" and "C:/", which would mean something else
	// without theirs.
	while (InPath.size() > 1 && InPath.back() == '/' && !(InPath.size() == 3 && InPath[1] == ':'))
	{
		InPath.pop_back();
	}
}

bool FPaths::CollapseRelativeDirectories(FString& InPath)
{
	if (InPath.empty())
	{
		return true;
	}
	// Works on a copy, so a failure leaves InPath exactly as it was.
	FString Path = InPath;
	NormalizeFilename(Path);
	const bool bAbsolute = Path.front() == '/';
	const bool bTrailingSlash = Path.back() == '/';

	TArray<FString> Parts;
	size_t Pos = 0;
	while (Pos <= Path.size())
	{
		size_t End = Path.find('/', Pos);
		if (End == FString::npos)
		{
			End = Path.size();
		}
		const FString Part = Path.substr(Pos, End - Pos);
		Pos = End + 1;
		if (Part.empty() || Part == ".")
		{
			continue;
		}
		if (Part == "..")
		{
			// A ".." may not climb above the start of the path or remove a drive. "A/B/../C/"
			// becomes "A/C/", while "../A" and "C:/.." fail.
			const bool bCanPop = !Parts.empty() && Parts.back() != ".." && !(Parts.size() == 1 && Parts[0].size() == 2 && Parts[0][1] == ':');
			if (!bCanPop)
			{
				return false;
			}
			Parts.pop_back();
			continue;
		}
		Parts.push_back(Part);
	}

	FString Out = bAbsolute ? "/" : "";
	for (size_t I = 0; I < Parts.size(); ++I)
	{
		if (I > 0)
		{
			Out += '/';
		}
		Out += Parts[I];
	}
	if (bTrailingSlash && !Parts.empty())
	{
		Out += '/';
	}
	// A relative path that cancels out, such as "A/..", becomes "."; "/A/.." becomes "/".
	InPath = Out.empty() ? FString(".") : Out;
	return true;
}

FString FPaths::ConvertRelativePathToFull(const FString& InPath)
{
	return ConvertRelativePathToFull(BaseDir(), InPath);
}

FString FPaths::ConvertRelativePathToFull(const FString& BasePath, const FString& InPath)
{
	FString Path = InPath;
	NormalizeFilename(Path);
	if (IsRelative(Path))
	{
		FString Base = BasePath;
		NormalizeFilename(Base);
		Path = Combine(Base, Path);
	}
	// If the collapse fails, the joined path is returned with its ".." parts still in it.
	CollapseRelativeDirectories(Path);
	return Path;
}

void FPaths::MakeStandardFilename(FString& InPath)
{
	// An empty path is left alone; converting it would yield the base folder.
	if (!InPath.empty())
	{
		InPath = ConvertRelativePathToFull(InPath);
	}
}

bool FPaths::FileExists(const FString& InPath) { return IFileManager::Get().FileExists(InPath); }
bool FPaths::DirectoryExists(const FString& InPath) { return IFileManager::Get().DirectoryExists(InPath); }
