#include "Engine/GameViewportClient.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"

IMPLEMENT_CLASS(UGameViewportClient)
{
}

void UGameViewportClient::Init(FWorldContext& WorldContext, UGameInstance* OwningGameInstance, bool)
{
	GameInstance = OwningGameInstance;
	WorldContext.GameViewport = this;
}

UWorld* UGameViewportClient::GetWorld() const
{
	UGameInstance* Owner = GameInstance.Get();
	return Owner ? Owner->GetWorld() : nullptr;
}

void UGameViewportClient::NotifyPlayerAdded(int32, ULocalPlayer*) {}
void UGameViewportClient::NotifyPlayerRemoved(int32, ULocalPlayer*) {}
