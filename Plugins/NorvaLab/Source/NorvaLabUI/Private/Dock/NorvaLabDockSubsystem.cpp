#include "Dock/NorvaLabDockSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"

UNorvaLabDockSubsystem* UNorvaLabDockSubsystem::Get(const ULocalPlayer* LocalPlayer)
{
	return LocalPlayer ? LocalPlayer->GetSubsystem<UNorvaLabDockSubsystem>() : nullptr;
}

bool UNorvaLabDockSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const ULocalPlayer* Player = Cast<ULocalPlayer>(Outer);
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	return GameInstance && !GameInstance->IsDedicatedServerInstance();
}

void UNorvaLabDockSubsystem::Refresh() { OnDockChanged.Broadcast(); }
