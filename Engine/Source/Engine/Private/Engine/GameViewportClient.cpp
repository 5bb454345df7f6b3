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

UGameInstance* UGameViewportClient::GetGameInstance() const { return GameInstance.Get(); }

UWorld* UGameViewportClient::GetWorld() const
{
	UGameInstance* Owner = GameInstance.Get();
	return Owner ? Owner->GetWorld() : nullptr;
}

void UGameViewportClient::BeginDestroy()
{
	Viewport = nullptr;
	OwnedViewport.reset();
	Super::BeginDestroy();
}

void UGameViewportClient::NotifyPlayerAdded(int32, ULocalPlayer*) {}
void UGameViewportClient::NotifyPlayerRemoved(int32, ULocalPlayer*) {}

void UGameViewportClient::GetViewportSize(FVector2D& OutViewportSize) const
{
	OutViewportSize = Viewport ? FVector2D(Viewport->GetSizeXY()) : FVector2D(0.0, 0.0);
}

void UGameViewportClient::SetViewportSize(const FVector2D& InViewportSize)
{
	if (Viewport)
	{
		Viewport->SetSizeXY(FIntPoint(int32(InViewportSize.X + 0.5), int32(InViewportSize.Y + 0.5)));
	}
}

void UGameViewportClient::SetViewport(TUniquePtr<FViewport> InViewport)
{
	OwnedViewport = std::move(InViewport);
	Viewport = OwnedViewport.get();
}
