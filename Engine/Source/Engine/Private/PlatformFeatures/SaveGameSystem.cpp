#include "PlatformFeatures/SaveGameSystem.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace
{
bool IsSafeSlotName(const FString& Name)
{
	if (Name.empty() || Name == "." || Name.find("..") != FString::npos)
	{
		return false;
	}
	for (const char C : Name)
	{
		if (C == '/' || C == '\\' || C == ':' || static_cast<unsigned char>(C) < 0x20)
		{
			return false;
		}
	}
	return true;
}
} // namespace

FString FGenericSaveGameSystem::GetSaveGamePath(const TCHAR* Name, const int32 UserIndex)
{
	const FString Slot = Name ? FString(Name) : FString();
	if (!IsSafeSlotName(Slot) || UserIndex < 0)
	{
		return FString();
	}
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

IPlatformFeaturesModule& IPlatformFeaturesModule::Get()
{
	static IPlatformFeaturesModule Module;
	return Module;
}

ISaveGameSystem* IPlatformFeaturesModule::GetSaveGameSystem() { return Installed ? Installed : &Generic; }
