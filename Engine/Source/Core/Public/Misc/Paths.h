#pragma once
// The project's folders and path text helpers. Folders come back as full
// paths with '/' separators and a trailing '/'.
//
// The project folder defaults to the current directory; the demo sets it to
// the game's folder (SetProjectDir) before it loads the config.

#include "CoreTypes.h"
#include "Containers/Aliases.h"

#include <string_view>

class FPaths
{
public:
	// Folders ---------------------------------------------------------------
	/** The program's folder; relative paths are taken from here. */
	static FString BaseDir();
	/** The current folder when the program started (read on the first call, which start-up makes). */
	static FString LaunchDir();
	static FString ProjectDir();
	/** <ProjectDir>Config/: the project's Default*.ini files. */
	static FString ProjectConfigDir();
	/** <ProjectDir>Saved/ (Saved<suffix>/ with -saveddirsuffix=<suffix> on the command line) unless set otherwise. */
	static FString ProjectSavedDir();
	/** <ProjectSavedDir>Config/: the player's ini files go below it, in Windows/. */
	static FString GeneratedConfigDir();
	static FString ProjectContentDir();
	static FString ProjectPluginsDir();

	/** Sets the project folder (a relative path is taken from BaseDir). */
	static void SetProjectDir(const FString& Dir);
	/** Sets the saved folder; empty goes back to <ProjectDir>Saved/. */
	static void SetProjectSavedDir(const FString& Dir);

	// Path text -------------------------------------------------------------
	/** Joins parts with one '/' between them; empty parts are skipped. */
	template <class... ArgTypes>
	static FString Combine(const ArgTypes&... Parts)
	{
		FString Out;
		(AppendPart(Out, std::string_view(Parts)), ...);
		return Out;
	}
	/** "Dir/Name.ext" -> "Name.ext". */
	static FString GetCleanFilename(std::string_view Path);
	/** "Dir/Name.ext" -> "Name" (or "Dir/Name" when !bRemovePath). */
	static FString GetBaseFilename(std::string_view Path, bool bRemovePath = true);
	/** "Dir/Name.ext" -> "ext" (".ext" with bIncludeDot); empty when there is none. */
	static FString GetExtension(std::string_view Path, bool bIncludeDot = false);
	/** "Dir/Name.ext" -> "Dir"; empty when there is no folder. */
	static FString GetPath(std::string_view Path);
	/** Replaces (or adds) the extension; NewExtension with or without its dot. */
	static FString ChangeExtension(std::string_view Path, std::string_view NewExtension);

	static bool IsRelative(std::string_view Path);
	/** Backslashes become '/'. */
	static void NormalizeFilename(FString& InPath);
	/** As NormalizeFilename, and no trailing '/' (except the root). */
	static void NormalizeDirectoryName(FString& InPath);
	/** Resolves "." and ".." parts; false (path unchanged) when ".." would climb above the start. */
	static bool CollapseRelativeDirectories(FString& InPath);
	/** A relative path is taken from BaseDir; separators normalised, "." and ".." resolved. */
	static FString ConvertRelativePathToFull(const FString& InPath);
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);
	/** The one spelling used for file keys: the full, normalised path. */
	static void MakeStandardFilename(FString& InPath);

	// Disk ------------------------------------------------------------------
	static bool FileExists(const FString& InPath);
	static bool DirectoryExists(const FString& InPath);

private:
	static void AppendPart(FString& Out, std::string_view Part);
};
