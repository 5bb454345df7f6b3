#pragma once
// Where the platform keeps save games: a blob per slot name and user index.
// The generic system keeps files under <ProjectSavedDir>SaveGames/; a test
// installs its own system through IPlatformFeaturesModule.

#include "CoreMinimal.h"

class ISaveGameSystem
{
public:
	virtual ~ISaveGameSystem() = default;

	virtual bool DoesSaveGameExist(const TCHAR* Name, const int32 UserIndex) = 0;
	virtual bool SaveGame(bool bAttemptToUseUI, const TCHAR* Name, const int32 UserIndex, const TArray<uint8>& Data) = 0;
	virtual bool LoadGame(bool bAttemptToUseUI, const TCHAR* Name, const int32 UserIndex, TArray<uint8>& Data) = 0;
	virtual bool DeleteGame(bool bAttemptToUseUI, const TCHAR* Name, const int32 UserIndex) = 0;
};

/**
 * Files "<Name>.sav" for user 0 and "<Name>_<UserIndex>.sav" for others. A
 * slot name is a file name, never a path: names that are empty or hold a
 * path separator, "..", a drive colon or a control character are refused.
 */
class FGenericSaveGameSystem : public ISaveGameSystem
{
public:
	bool DoesSaveGameExist(const TCHAR* Name, const int32 UserIndex) override;
	bool SaveGame(bool bAttemptToUseUI, const TCHAR* Name, const int32 UserIndex, const TArray<uint8>& Data) override;
	bool LoadGame(bool bAttemptToUseUI, const TCHAR* Name, const int32 UserIndex, TArray<uint8>& Data) override;
	bool DeleteGame(bool bAttemptToUseUI, const TCHAR* Name, const int32 UserIndex) override;

	/** The file of a slot; empty for a name that is refused. */
	static FString GetSaveGamePath(const TCHAR* Name, const int32 UserIndex);
};

/** Slots kept in memory for the life of the object (tools and tests); counts its saves. */
class FMemorySaveGameSystem : public ISaveGameSystem
{
public:
	bool DoesSaveGameExist(const TCHAR* Name, const int32 UserIndex) override;
	bool SaveGame(bool bAttemptToUseUI, const TCHAR* Name, const int32 UserIndex, const TArray<uint8>& Data) override;
	bool LoadGame(bool bAttemptToUseUI, const TCHAR* Name, const int32 UserIndex, TArray<uint8>& Data) override;
	bool DeleteGame(bool bAttemptToUseUI, const TCHAR* Name, const int32 UserIndex) override;

	int32 GetSaveCount() const { return Saves; }

private:
	std::unordered_map<FString, TArray<uint8>> Slots;
	int32 Saves = 0;
};

class IPlatformFeaturesModule
{
public:
	static IPlatformFeaturesModule& Get();

	/** The installed save-game system, else the generic one. */
	ISaveGameSystem* GetSaveGameSystem();
	/** Installs a save-game system (null: the generic one again); the caller keeps it alive while installed. */
	void SetSaveGameSystem(ISaveGameSystem* InSystem) { Installed = InSystem; }

private:
	ISaveGameSystem* Installed = nullptr;
	FGenericSaveGameSystem Generic;
};
