/*
 * Gives a test its own project folder on disk and points the engine's paths, configuration and
 * command line at it. Construction writes the files and activates the project; destruction returns
 * to the enclosing project or the program's defaults and deletes the folder. Instances form a
 * stack through Previous, so they have to be destroyed in reverse order of creation.
 */
#include "TestSupport/ScopedTestProject.h"

#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace
{
/** The project in effect; projects nest, the innermost wins. */
FScopedTestProject* GActiveProject = nullptr;

FString MakeTemporaryFolder()
{
	std::error_code Error;
	std::filesystem::path Base = std::filesystem::temp_directory_path(Error);
	if (Error)
	{
		Base = "/tmp";
	}
	FString Pattern = (Base / "norva-test-XXXXXX").string();
	// mkdtemp creates the folder and writes its unique name over the X characters in Pattern's own
	// buffer.
	if (!::mkdtemp(Pattern.data()))
	{
		throw std::runtime_error("FScopedTestProject: no temporary folder could be made below " + Base.string());
	}
	// FullPath joins by plain concatenation, so the root has to end in a slash.
	return Pattern + "/";
}
} // namespace

FScopedTestProject::FScopedTestProject(const TArray<TPair<FString, FString>>& Files)
	: Root(MakeTemporaryFolder())
	, Previous(GActiveProject)
{
	std::filesystem::create_directories(std::filesystem::path(GetProjectConfigDir()));
	std::filesystem::create_directories(std::filesystem::path(GetSavedDir()));
	for (const auto& File : Files)
	{
		// Files are written before Activate, which is when the configuration is loaded.
		WriteFile(File.Key, File.Value);
	}
	GActiveProject = this;
	FCommandLine::Set(TEXT(""));
	Activate();
}

FScopedTestProject::~FScopedTestProject()
{
	GActiveProject = Previous;
	FCommandLine::Set(TEXT(""));
	if (Previous)
	{
		Previous->Activate();
	}
	else
	{
		// The program's own defaults: nothing of this project stays reachable.
		FPaths::SetProjectDir(FString());
		FPaths::SetProjectSavedDir(FString());
		FConfigCacheIni::InitializeConfigSystem();
	}
	std::error_code Error;
	// The error code overload does not throw on file system errors, which matters in a destructor.
	std::filesystem::remove_all(std::filesystem::path(std::string_view(Root)), Error);
}

void FScopedTestProject::Activate() const
{
	FPaths::SetProjectDir(GetProjectDir());
	FPaths::SetProjectSavedDir(GetSavedDir());
	FConfigCacheIni::InitializeConfigSystem();
}

void FScopedTestProject::ReloadConfig() const { FConfigCacheIni::InitializeConfigSystem(); }

void FScopedTestProject::SetCommandLine(const FString& CommandLine) const
{
	// The command line is set before the reload so that the configuration is built with it in
	// place.
	FCommandLine::Set(CommandLine.c_str());
	ReloadConfig();
}

FString FScopedTestProject::FullPath(const FString& RelativeOrFullPath) const
{
	return FPaths::IsRelative(RelativeOrFullPath) ? Root + RelativeOrFullPath : RelativeOrFullPath;
}

bool FScopedTestProject::WriteFile(const FString& RelativePath, const FString& Text) const
{
	const std::filesystem::path File(FullPath(RelativePath));
	std::error_code Error;
	std::filesystem::create_directories(File.parent_path(), Error);
	std::ofstream Out(File, std::ios::binary | std::ios::trunc);
	Out << Text;
	// False if the file could not be opened or written, which also covers a failure to create its
	// folder above.
	return bool(Out.flush());
}

// A missing file reads as empty text; FileExists tells the two apart.
FString FScopedTestProject::ReadFile(const FString& RelativeOrFullPath) const
{
	std::ifstream In(std::filesystem::path(FullPath(RelativeOrFullPath)), std::ios::binary);
	std::stringstream Text;
	Text << In.rdbuf();
	return Text.str();
}

// Directories and paths that cannot be queried answer false.
bool FScopedTestProject::FileExists(const FString& RelativeOrFullPath) const
{
	std::error_code Error;
	return std::filesystem::is_regular_file(std::filesystem::path(FullPath(RelativeOrFullPath)), Error);
}
