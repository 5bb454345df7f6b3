#pragma once
// GConfig: the engine's cache of ini files, keyed by file name.
//
// The global files (Engine, Game, Input, GameUserSettings, Scalability) are
// layered on load: the project's <ProjectConfigDir>Default<Base>.ini, then
// the player's file at GetDestIniFilename(Base) (the player's file wins;
// its array operations apply). G<Base>Ini holds each file's key: the path of
// the player's file. Other ini files given by path are read whole on first
// use.
//
// Flush writes the keys this process changed over the file as it is on disk
// at that moment (for a layered file, what differs from the defaults layer),
// holding the advisory lock <file>.lock from the read to the rename, so that
// two programs saving into one folder keep each other's keys. The file's
// other lines stay as they are. A file handed to the cache whole (Add) is
// written whole.
//
// Every function takes the configuration lock (shared for look-ups,
// exclusive for changes and for loading a file met for the first time). A
// file returned by Find/FindConfigFile is only safe to use while the caller
// holds that lock itself. Under a caller's shared hold nothing is loaded
// (look-ups of files not cached find nothing), and changes must not be made
// (the lock cannot be upgraded; that stops the program).

#include "CoreTypes.h"
#include "Containers/Aliases.h"
#include "Misc/ConfigLock.h"
#include "Misc/ConfigTypes.h"

#include <string_view>

class FConfigCacheIni
{
public:
	FConfigCacheIni();
	~FConfigCacheIni();
	FConfigCacheIni(const FConfigCacheIni&) = delete;
	FConfigCacheIni& operator=(const FConfigCacheIni&) = delete;

	// Set-up ----------------------------------------------------------------
	/** Creates GConfig (replacing any earlier one) and loads the global files. */
	static void InitializeConfigSystem();
	/**
	 * Loads the layered file of a base name into GConfig (again when
	 * bForceReload) and sets OutFinalIniFilename to its key. SourceConfigDir
	 * holds Default<Base>.ini (the project's config folder when null).
	 */
	static bool LoadGlobalIniFile(FString& OutFinalIniFilename, const TCHAR* BaseIniName, const TCHAR* Platform = nullptr,
		bool bForceReload = false, const TCHAR* SourceConfigDir = nullptr);
	/**
	 * Where the player's file of a base name lives: the value of the command
	 * line's -<Base>INI= switch, else <GeneratedConfigDir><Platform>/<Base>.ini;
	 * made a standard file name. Platform defaults to "Windows",
	 * GeneratedConfigDir to FPaths::GeneratedConfigDir().
	 */
	static FString GetDestIniFilename(const TCHAR* BaseIniName, const TCHAR* PlatformName = nullptr,
		const TCHAR* GeneratedConfigDir = nullptr);
	/** The platform folder of the player's files. */
	static const TCHAR* GetPlatformName() { return TEXT("Windows"); }
	static FConfigLock& GetConfigLock() { return FConfigLock::Get(); }

	// Files -----------------------------------------------------------------
	/**
	 * The cached file of that name (a key such as GGameIni, or a known base name
	 * such as "Game"); a file not cached yet is read from disk when it exists.
	 * Null when there is no such file.
	 */
	FConfigFile* Find(const FString& Filename);
	/** The cached file, without touching the disk. */
	FConfigFile* FindConfigFile(const FString& Filename);
	FConfigFile* FindConfigFileWithBaseName(const FString& BaseName);
	/** Reads a file from disk whole into the cache under its name (replacing what was cached); false when absent. */
	bool LoadFile(const FString& Filename);
	/** Adds or replaces a cached file. */
	FConfigFile& Add(const FString& Filename, const FConfigFile& File);
	bool ContainsConfigFile(const FString& Filename) const;
	TArray<FString> GetFilenames() const;
	/** Drops a file from the cache without writing it. */
	void UnloadFile(const FString& Filename);

	/**
	 * Writes every changed file (or only Filename) and, when bRemoveFromCache,
	 * drops the written files from the cache. False when a write failed; the
	 * file then stays changed (and cached) for the next flush.
	 */
	bool Flush(bool bRemoveFromCache, const FString& Filename = FString());

	// Look-ups --------------------------------------------------------------
	bool GetString(std::string_view Section, std::string_view Key, FString& Value, const FString& Filename);
	FString GetStr(std::string_view Section, std::string_view Key, const FString& Filename);
	bool GetInt(std::string_view Section, std::string_view Key, int32& Value, const FString& Filename);
	bool GetInt64(std::string_view Section, std::string_view Key, int64& Value, const FString& Filename);
	bool GetFloat(std::string_view Section, std::string_view Key, float& Value, const FString& Filename);
	bool GetDouble(std::string_view Section, std::string_view Key, double& Value, const FString& Filename);
	bool GetBool(std::string_view Section, std::string_view Key, bool& Value, const FString& Filename);
	/** Replaces Out with every value of the key; returns the count. */
	int32 GetArray(std::string_view Section, std::string_view Key, TArray<FString>& Out, const FString& Filename);
	/** The section as "Key=Value" lines; false when it does not exist. */
	bool GetSection(std::string_view Section, TArray<FString>& Result, const FString& Filename);
	/** A copy of the section, or nothing. */
	TOptional<FConfigSection> GetSectionCopy(std::string_view Section, const FString& Filename);
	bool GetSectionNames(const FString& Filename, TArray<FString>& OutSectionNames);
	bool DoesSectionExist(std::string_view Section, const FString& Filename);

	// Changes (a file not cached yet is created) -----------------------------
	void SetString(std::string_view Section, std::string_view Key, std::string_view Value, const FString& Filename);
	void SetInt(std::string_view Section, std::string_view Key, int32 Value, const FString& Filename);
	void SetInt64(std::string_view Section, std::string_view Key, int64 Value, const FString& Filename);
	void SetFloat(std::string_view Section, std::string_view Key, float Value, const FString& Filename);
	void SetDouble(std::string_view Section, std::string_view Key, double Value, const FString& Filename);
	void SetBool(std::string_view Section, std::string_view Key, bool Value, const FString& Filename);
	void SetArray(std::string_view Section, std::string_view Key, const TArray<FString>& Values, const FString& Filename);
	/** Removes every value of the key; true when it had one. */
	bool RemoveKey(std::string_view Section, std::string_view Key, const FString& Filename);
	/** Removes the section from the file (its defaults too, at the next flush). */
	void EmptySection(std::string_view Section, const FString& Filename);

private:
	struct FEntry;
	FEntry* FindEntry(const FString& Filename);
	const FEntry* FindEntry(const FString& Filename) const;
	FEntry* FindOrLoadEntry(const FString& Filename, bool bCreateIfMissing);
	/** Runs Change on the key of the file (made when missing) under the exclusive lock, noting the key when it changed. */
	template <class FChange>
	void ChangeFile(const FString& Filename, std::string_view Section, std::string_view Key, FChange&& Change);
	/** The file to read, with the lock held by ReadScope, or by WriteScope when it had to be loaded. */
	const FConfigFile* FindForRead(const FString& Filename, FConfigReadScopeLock& ReadScope, FConfigWriteScopeLock& WriteScope);
	bool WriteEntry(const FString& Filename, FEntry& Entry);

	TMap<FString, TUniquePtr<FEntry>> Files;
};

/** The configuration cache; null until FConfigCacheIni::InitializeConfigSystem. */
extern FConfigCacheIni* GConfig;

// Keys of the global files in GConfig (each the path of the player's file).
extern FString GEngineIni;
extern FString GGameIni;
extern FString GInputIni;
extern FString GGameUserSettingsIni;
extern FString GScalabilityIni;
