/*
 * Works out the DPI scale that the UI is laid out at, either from an object that leads to a game
 * world or directly from a viewport client. A lookup that breaks off on the way from context
 * object to viewport gives a scale of 1.
 */
#include "Blueprint/WidgetLayoutLibrary.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/UserInterfaceSettings.h"
#include "Engine/World.h"

float UWidgetLayoutLibrary::GetViewportScale(const UObject* WorldContextObject)
{
	UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull) : nullptr;
	UGameInstance* GameInstance = World && World->IsGameWorld() ? World->GetGameInstance() : nullptr;
	const UGameViewportClient* ViewportClient = GameInstance ? GameInstance->GetGameViewportClient() : nullptr;
	return ViewportClient ? GetViewportScale(ViewportClient) : 1.f;
}

float UWidgetLayoutLibrary::GetViewportScale(const UGameViewportClient* ViewportClient)
{
	FVector2D ViewportSize;
	if (ViewportClient)
	{
		ViewportClient->GetViewportSize(ViewportSize);
	}
	if (ViewportSize.X <= 0.0 || ViewportSize.Y <= 0.0)
	{
		return 1.f;
	}
	// Each axis is rounded to whole pixels first, so 1919.6 x 1080.2 is looked up as 1920 x 1080.
	const float Scale = GetDefault<UUserInterfaceSettings>()->GetDPIScaleBasedOnSize(
		FIntPoint(FMath::RoundToInt(float(ViewportSize.X)), FMath::RoundToInt(float(ViewportSize.Y))));
	return Scale > 0.f ? Scale : 1.f;
}
