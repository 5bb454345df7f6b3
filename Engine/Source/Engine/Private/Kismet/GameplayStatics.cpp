#include "Kismet/GameplayStatics.h"

#include "Misc/StringUtils.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "UObject/UnrealType.h"

namespace
{
constexpr const char* ClassLinePrefix = "Class=";

// One value per line: line ends and the escape character itself are escaped.
FString EscapeLine(const FString& Value)
{
	FString Out;
	for (const char C : Value)
	{
		if (C == '\\') Out += "\\\\";
		else if (C == '\n') Out += "\\n";
		else if (C == '\r') Out += "\\r";
		else Out += C;
	}
	return Out;
}

FString UnescapeLine(const FString& Value)
{
	FString Out;
	for (size_t I = 0; I < Value.size(); ++I)
	{
		if (Value[I] == '\\' && I + 1 < Value.size())
		{
			const char N = Value[++I];
			Out += N == 'n' ? '\n' : N == 'r' ? '\r' : N;
		}
		else
		{
			Out += Value[I];
		}
	}
	return Out;
}
} // namespace

USaveGame* UGameplayStatics::CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass)
{
	UClass* Class = SaveGameClass.Get();
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	return NewObject<USaveGame>(GetTransientPackage(), Class);
}

bool UGameplayStatics::SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex)
{
	if (!SaveGameObject)
	{
		return false;
	}
	FString Text = FString(ClassLinePrefix) + SaveGameObject->GetClass()->GetPathName() + "\n";
	for (TFieldIterator<FProperty> It(SaveGameObject->GetClass()); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_SaveGame))
		{
			const FString Value = It->ExportTextValue(It->ContainerPtrToValuePtr<void>(SaveGameObject));
			Text += It->GetName() + "=" + EscapeLine(Value) + "\n";
		}
	}
	const TArray<uint8> Data(Text.begin(), Text.end());
	return IPlatformFeaturesModule::Get().GetSaveGameSystem()->SaveGame(false, SlotName.c_str(), UserIndex, Data);
}

bool UGameplayStatics::DoesSaveGameExist(const FString& SlotName, const int32 UserIndex)
{
	return IPlatformFeaturesModule::Get().GetSaveGameSystem()->DoesSaveGameExist(SlotName.c_str(), UserIndex);
}

USaveGame* UGameplayStatics::LoadGameFromSlot(const FString& SlotName, const int32 UserIndex)
{
	TArray<uint8> Data;
	if (!IPlatformFeaturesModule::Get().GetSaveGameSystem()->LoadGame(false, SlotName.c_str(), UserIndex, Data))
	{
		return nullptr;
	}
	TArray<FString> Lines;
	FString(Data.begin(), Data.end()).ParseIntoArray(Lines, "\n", true);
	if (Lines.empty() || !Lines[0].starts_with(ClassLinePrefix))
	{
		return nullptr;
	}
	UClass* Class = FSoftClassPath(Lines[0].substr(std::char_traits<char>::length(ClassLinePrefix))).TryLoadClass<USaveGame>();
	USaveGame* Loaded = CreateSaveGameObject(Class);
	if (!Loaded)
	{
		return nullptr;
	}
	for (size_t I = 1; I < Lines.size(); ++I)
	{
		const size_t Equals = Lines[I].find('=');
		if (Equals == FString::npos)
		{
			continue;
		}
		const FName Name(Lines[I].substr(0, Equals));
		for (TFieldIterator<FProperty> It(Class); It; ++It)
		{
			// A value that does not read keeps the object's default.
			if (It->GetFName() == Name && It->HasAnyPropertyFlags(CPF_SaveGame))
			{
				It->ImportTextValue(UnescapeLine(Lines[I].substr(Equals + 1)), It->ContainerPtrToValuePtr<void>(Loaded), Loaded);
				break;
			}
		}
	}
	return Loaded;
}

bool UGameplayStatics::DeleteGameInSlot(const FString& SlotName, const int32 UserIndex)
{
	return IPlatformFeaturesModule::Get().GetSaveGameSystem()->DeleteGame(false, SlotName.c_str(), UserIndex);
}
