/*
 * Static helpers for gameplay code: save games, removing players, level travel and sounds. A save
 * game becomes text, a class line followed by one Name=Value line for each property flagged
 * CPF_SaveGame, and goes to the platform's save system as bytes; loading checks that text step by
 * step and rebuilds the object from it. Sounds are gathered into one FGameplaySoundPlay and handed
 * to a player function set from outside; until one is set, they are dropped.
 */
#include "Kismet/GameplayStatics.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Engine/LocalPlayer.h"
#include "EngineLogs.h"
#include "GameplaySoundPlayer.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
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
		// The backslash is doubled so that a value holding a plain backslash followed by n does
		// not come back as a line end.
		if (C == '\\') Out += "\\\\";
		else if (C == '\n') Out += "\\n";
		else if (C == '\r') Out += "\\r";
		else Out += C;
	}
	return Out;
}

// Undoes EscapeLine: a backslash takes the next character with it, so a doubled backslash followed
// by n gives one backslash and an n, not a line end. A lone backslash at the very end is kept.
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

// False for a null object or when the save system reports a failure. Properties without the
// CPF_SaveGame flag are not written.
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

// Null without a message when the save system cannot load the slot, and null with a logged reason
// when the content is refused.
USaveGame* UGameplayStatics::LoadGameFromSlot(const FString& SlotName, const int32 UserIndex)
{
	TArray<uint8> Data;
	if (!IPlatformFeaturesModule::Get().GetSaveGameSystem()->LoadGame(false, SlotName.c_str(), UserIndex, Data))
	{
		return nullptr;
	}
	// A file that is not all a save game gives nothing: half of a game is worse than none.
	auto Refuse = [&SlotName, UserIndex](const char* Reason) -> USaveGame* {
		UE_LOG(LogSaveGame, Warning, "The save game in slot %s (user %d) cannot be read: %s", SlotName.c_str(), UserIndex, Reason);
		return nullptr;
	};
	const FString Text(Data.begin(), Data.end());
	if (Text.find('\0') != FString::npos)
	{
		return Refuse("it holds binary data");
	}
	if (!Text.starts_with(ClassLinePrefix))
	{
		return Refuse("it does not start with its class");
	}
	// SaveGameToSlot closes each line with a line end, so a missing last one means that the tail
	// was lost.
	if (!Text.ends_with("\n"))
	{
		return Refuse("it ends in the middle of a line (cut short)");
	}
	TArray<FString> Lines;
	// Empty lines are dropped. Lines[0] is there because the text is known to start with the class
	// prefix.
	Text.ParseIntoArray(Lines, "\n", true);
	const FString ClassPath = Lines[0].substr(std::char_traits<char>::length(ClassLinePrefix));
	UClass* Class = FSoftClassPath(ClassPath).TryLoadClass<UObject>();
	if (!Class)
	{
		return Refuse("its class does not exist in this game");
	}
	// The path comes from the file and may name any class, so it is checked before an object is
	// made from it.
	if (!Class->IsChildOf(USaveGame::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return Refuse("its class is no save game");
	}
	USaveGame* Loaded = CreateSaveGameObject(Class);
	if (!Loaded)
	{
		return Refuse("its object cannot be made");
	}
	for (size_t I = 1; I < Lines.size(); ++I)
	{
		// Splits at the first equals sign, so a value may hold more of them: A=X=1 gives the name
		// A and the value X=1. A sign at position 0 would mean an empty name.
		const size_t Equals = Lines[I].find('=');
		if (Equals == FString::npos || Equals == 0)
		{
			// The caller gets null and no pointer to the half filled object, so it is given up
			// here.
			Loaded->MarkAsGarbage();
			return Refuse("a line holds no value");
		}
		const FName Name(Lines[I].substr(0, Equals));
		// The flag is asked for again: a property that has lost CPF_SaveGame since the save keeps
		// the value the new object gave it.
		for (TFieldIterator<FProperty> It(Class); It; ++It)
		{
			// A property the class no longer has (an older save) is left out.
			if (It->GetFName() == Name && It->HasAnyPropertyFlags(CPF_SaveGame))
			{
				if (!It->ImportTextValue(UnescapeLine(Lines[I].substr(Equals + 1)), It->ContainerPtrToValuePtr<void>(Loaded), Loaded))
				{
					Loaded->MarkAsGarbage();
					return Refuse("a value does not read");
				}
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

// Does nothing for a null player or one already being destroyed. A controller without a
// ULocalPlayer loses at most its pawn here.
void UGameplayStatics::RemovePlayer(APlayerController* Player, bool bDestroyPawn)
{
	if (!Player || Player->IsActorBeingDestroyed())
	{
		return;
	}
	if (bDestroyPawn)
	{
		// Fetched before the player is removed, because the pawn is reached through the
		// controller.
		if (APawn* PlayerPawn = Player->GetPawn())
		{
			PlayerPawn->Destroy();
		}
	}
	ULocalPlayer* LocalPlayer = Player->GetLocalPlayer();
	UGameInstance* GameInstance = LocalPlayer ? LocalPlayer->GetGameInstance() : nullptr;
	if (GameInstance)
	{
		GameInstance->RemoveLocalPlayer(LocalPlayer);
	}
}

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute, FString Options)
{
	UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull) : nullptr;
	if (!World)
	{
		return;
	}
	// Options follow the level name after a question mark: Arena with listen gives Arena?listen.
	FString Cmd = LevelName.ToString();
	if (!Options.IsEmpty())
	{
		Cmd += TEXT("?") + Options;
	}
	GEngine->SetClientTravel(World, *Cmd, bAbsolute ? TRAVEL_Absolute : TRAVEL_Relative);
}

void UGameplayStatics::OpenLevelBySoftObjectPtr(const UObject* WorldContextObject, const TSoftObjectPtr<UWorld>& Level, bool bAbsolute, FString Options)
{
	const FName LevelName(FPackageName::ObjectPathToPackageName(Level.ToString()));
	OpenLevel(WorldContextObject, LevelName, bAbsolute, Options);
}

namespace
{
// Null means that nobody plays sounds; SetGameplaySoundPlayer changes it at any time.
NorvaAudio::FGameplaySoundPlayer GSoundPlayer = nullptr;

// Takes Play by value, so the world filled in here stays out of the caller's copy. Without a
// sound, an engine, a player function or a world, nothing is played.
void PlayGameplaySound(const UObject* WorldContextObject, FGameplaySoundPlay Play)
{
	if (!Play.Sound || !GEngine || !GSoundPlayer)
	{
		return;
	}
	Play.World = GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull);
	if (Play.World)
	{
		GSoundPlayer(Play);
	}
}
} // namespace

void NorvaAudio::SetGameplaySoundPlayer(FGameplaySoundPlayer Player) { GSoundPlayer = Player; }

NorvaAudio::FGameplaySoundPlayer NorvaAudio::GetGameplaySoundPlayer() { return GSoundPlayer; }

// The concurrency settings are accepted but have no effect.
void UGameplayStatics::PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier, float PitchMultiplier, float StartTime,
	USoundConcurrency*, const AActor* OwningActor, bool bIsUISound)
{
	FGameplaySoundPlay Play;
	Play.Sound = Sound;
	Play.VolumeMultiplier = VolumeMultiplier;
	Play.PitchMultiplier = PitchMultiplier;
	Play.StartTime = StartTime;
	Play.OwningActor = OwningActor;
	Play.bIsUISound = bIsUISound;
	PlayGameplaySound(WorldContextObject, Play);
}

// Rotation and concurrency settings are accepted but not passed on to the player function.
void UGameplayStatics::PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, FRotator, float VolumeMultiplier,
	float PitchMultiplier, float StartTime, USoundAttenuation* AttenuationSettings, USoundConcurrency*, const AActor* OwningActor)
{
	FGameplaySoundPlay Play;
	Play.Sound = Sound;
	Play.bIs2D = false;
	Play.Location = Location;
	Play.VolumeMultiplier = VolumeMultiplier;
	Play.PitchMultiplier = PitchMultiplier;
	Play.StartTime = StartTime;
	Play.AttenuationSettings = AttenuationSettings;
	Play.OwningActor = OwningActor;
	PlayGameplaySound(WorldContextObject, Play);
}

void UGameplayStatics::PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, float VolumeMultiplier,
	float PitchMultiplier, float StartTime, USoundAttenuation* AttenuationSettings, USoundConcurrency* ConcurrencySettings)
{
	PlaySoundAtLocation(WorldContextObject, Sound, Location, FRotator::ZeroRotator, VolumeMultiplier, PitchMultiplier, StartTime,
		AttenuationSettings, ConcurrencySettings, nullptr);
}
