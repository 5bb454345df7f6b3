#pragma once
// A project of its own for one test: a fresh temporary folder holding the
// project (Project/, with its Config/) and the player's saved folder
// (Saved/), the command line emptied, FPaths pointed there and GConfig
// rebuilt from it. When the object goes, the command line, the paths and
// GConfig go back to what they were before it (an enclosing project, or the
// program's defaults) and the folder is removed with everything in it.
//
// Files are named relative to the temporary folder: "Project/Config/
// DefaultGame.ini", "Saved/Config/Windows/GameUserSettings.ini".

#include "CoreTypes.h"
#include "Containers/Aliases.h"

#include <initializer_list>

class FScopedTestProject
{
public:
	/** Writes Files (relative name, text) before the config is loaded. */
	explicit FScopedTestProject(const TArray<TPair<FString, FString>>& Files = {});
	FScopedTestProject(std::initializer_list<TPair<FString, FString>> Files)
		: FScopedTestProject(TArray<TPair<FString, FString>>(Files))
	{
	}
	~FScopedTestProject();
	FScopedTestProject(const FScopedTestProject&) = delete;
	FScopedTestProject& operator=(const FScopedTestProject&) = delete;

	/** The temporary folder, a full path with a trailing '/'. */
	const FString& GetRoot() const { return Root; }
	/** <Root>Project/, the project folder. */
	FString GetProjectDir() const { return Root + "Project/"; }
	/** <Root>Project/Config/, the project's Default*.ini files. */
	FString GetProjectConfigDir() const { return Root + "Project/Config/"; }
	/** <Root>Saved/, the player's saved folder. */
	FString GetSavedDir() const { return Root + "Saved/"; }
	/** <Root>Saved/Config/Windows/, the player's ini files. */
	FString GetPlayerConfigDir() const { return Root + "Saved/Config/Windows/"; }

	/** The full path of a name relative to the temporary folder. */
	FString Path(const FString& RelativePath) const { return Root + RelativePath; }
	/** Writes a file below the temporary folder, making its folders; false when it cannot. */
	bool WriteFile(const FString& RelativePath, const FString& Text) const;
	/** A file's text below the temporary folder (or at a full path); empty when it cannot be read. */
	FString ReadFile(const FString& RelativeOrFullPath) const;
	/** Whether a file exists below the temporary folder (or at a full path). */
	bool FileExists(const FString& RelativeOrFullPath) const;

	/** Rebuilds GConfig from the project's files and the current command line. */
	void ReloadConfig() const;
	/** Replaces the command line, then rebuilds GConfig (switches such as -GameUserSettingsINI= apply). */
	void SetCommandLine(const FString& CommandLine) const;

private:
	FString FullPath(const FString& RelativeOrFullPath) const;
	/** Makes the paths and the config those of this project. */
	void Activate() const;

	FString Root;
	FScopedTestProject* Previous = nullptr;
};
