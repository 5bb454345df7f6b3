/*
 * Small lookups from a player or any object to its platform user, player index, game instance or
 * world state. Null input is accepted throughout and gives an empty answer.
 */
#include "NorvaLabFunctions.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"

FPlatformUserId NorvaLab::GetPlatformUser(const ULocalPlayer* LocalPlayer)
{
	return LocalPlayer ? IPlatformInputDeviceMapper::Get().GetPlatformUserForUserIndex(LocalPlayer->GetControllerId()) : FPlatformUserId();
}

int32 NorvaLab::GetLocalPlayerIndex(const TWeakObjectPtr<ULocalPlayer>& LocalPlayer)
{
	const ULocalPlayer* Player = LocalPlayer.Get();
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	if (!GameInstance)
	{
		return INDEX_NONE;
	}
	// The cast only satisfies the array's element type; Find compares pointers.
	return GameInstance->GetLocalPlayers().Find(const_cast<ULocalPlayer*>(Player));
}

UGameInstance* NorvaLab::FindGameInstance(const UObject* WorldContextObject)
{
	if (!WorldContextObject)
	{
		return nullptr;
	}
	// The world is asked first. A game instance or local player passed in directly may have no
	// world yet, so those types are tried next.
	if (const UWorld* World = WorldContextObject->GetWorld(); World && World->GetGameInstance())
	{
		return World->GetGameInstance();
	}
	if (UGameInstance* GameInstance = Cast<UGameInstance>(const_cast<UObject*>(WorldContextObject)))
	{
		return GameInstance;
	}
	const ULocalPlayer* Player = Cast<ULocalPlayer>(WorldContextObject);
	return Player ? Player->GetGameInstance() : nullptr;
}

bool NorvaLab::IsWorldClosing(const UObject* Object)
{
	const UWorld* World = Object ? Object->GetWorld() : nullptr;
	// An object without a world counts as not closing.
	return World && World->IsTearingDown();
}
