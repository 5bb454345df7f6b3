/*
 * Stores save game bytes by slot name and user index, in one of two ways. The generic system keeps
 * each slot in a .sav file below the project's saved directory, while the memory system keeps them
 * in a map and counts the saves. Callers go through the platform module, which gives the installed
 * system if there is one and otherwise the generic one.
 */
#include "PlatformFeatures/SaveGameSystem.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace
{
// The name becomes part of a file name, so separators, colons, control characters and double dots
// are refused.
bool IsSafeSlotName(const FString& Name)
{
	if (Name.empty() || Name == "." || Name.find("..") != FString::npos)
	{
		return false;
	}
	for (const char C : Name)
	{
		// The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
		// negative there and count as below 0x20.
		if (C == '/' || C == '\\' || C == ':' || static_cast<unsigned char>(C) < 0x20)
		{
			return false;
		}
	}
	return true;
}
} // namespace

// An empty path stands for a refused name or a negative user index; the file operations below then
// return false without touching the disk.
FString FGenericSaveGameSystem::GetSaveGamePath(const TCHAR* Name, const int32 UserIndex)
{
	const FString Slot = Name ? FString(Name) : FString();
	if (!IsSafeSlotName(Slot) || UserIndex < 0)
	{
		return FString();
	}
	// User 0 gets the plain name: Slot1.sav for user 0, Slot1_2.sav for user 2.
	const FString File = UserIndex == 0 ? Slot : Slot + "_" + std::to_string(UserIndex);
	return FPaths::ProjectSavedDir() + "SaveGames/" + File + ".sav";
}

bool FGenericSaveGameSystem::DoesSaveGameExist(const TCHAR* Name, const int32 UserIndex)
{
	const FString Path = GetSaveGamePath(Name, UserIndex);
	return !Path.empty() && IFileManager::Get().FileExists(Path);
}

bool FGenericSaveGameSystem::SaveGame(bool, const TCHAR* Name, const int32 UserIndex, const TArray<uint8>& Data)
{
	const FString Path = GetSaveGamePath(Name, UserIndex);
	return !Path.empty() && FFileHelper::SaveArrayToFile(Data, Path);
}

bool FGenericSaveGameSystem::LoadGame(bool, const TCHAR* Name, const int32 UserIndex, TArray<uint8>& Data)
{
	const FString Path = GetSaveGamePath(Name, UserIndex);
	return !Path.empty() && FFileHelper::LoadFileToArray(Data, Path);
}

bool FGenericSaveGameSystem::DeleteGame(bool, const TCHAR* Name, const int32 UserIndex)
{
	const FString Path = GetSaveGamePath(Name, UserIndex);
	return !Path.empty() && IFileManager::Get().Delete(Path);
}

namespace
{
// The line end keeps keys apart: without it, slot a1 of user 2 and slot a of user 12 would both be
// a12.
FString MemorySlot(const TCHAR* Name, const int32 UserIndex) { return FString(Name ? Name : "") + '\n' + std::to_string(UserIndex); }
} // namespace

bool FMemorySaveGameSystem::DoesSaveGameExist(const TCHAR* Name, const int32 UserIndex) { return Slots.count(MemorySlot(Name, UserIndex)) != 0; }

bool FMemorySaveGameSystem::SaveGame(bool, const TCHAR* Name, const int32 UserIndex, const TArray<uint8>& Data)
{
	++Saves;
	Slots[MemorySlot(Name, UserIndex)] = Data;
	return true;
}

bool FMemorySaveGameSystem::LoadGame(bool, const TCHAR* Name, const int32 UserIndex, TArray<uint8>& Data)
{
	const auto Found = Slots.find(MemorySlot(Name, UserIndex));
	if (Found == Slots.end())
	{
		return false;
	}
	Data = Found->second;
	return true;
}

bool FMemorySaveGameSystem::DeleteGame(bool, const TCHAR* Name, const int32 UserIndex) { return Slots.erase(MemorySlot(Name, UserIndex)) != 0; }

IPlatformFeaturesModule& IPlatformFeaturesModule::Get()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static IPlatformFeaturesModule* const Module = new IPlatformFeaturesModule();
	return *Module;
}

ISaveGameSystem* IPlatformFeaturesModule::GetSaveGameSystem() { return Installed ? Installed : &Generic; }
