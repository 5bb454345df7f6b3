/*
 * Projects a world location to the player's viewport and converts the pixels to unscaled widget
 * units.
 */
#include "NorvaLabProjection.h"

#include "Blueprint/WidgetLayoutLibrary.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"

namespace NorvaLabUI
{
bool ProjectWorldToLayer(const ULocalPlayer* Player, const FVector& WorldLocation, FVector2D& OutPoint)
{
	const APlayerController* Controller = Player ? Player->PlayerController.Get() : nullptr;
	FVector2D Screen;
	if (!Controller || !Controller->ProjectWorldLocationToScreen(WorldLocation, Screen, true))
	{
		return false;
	}
	// At scale 1.5, pixel 1920 becomes 1280. The floor of 0.01 prevents a division by zero.
	const float Scale = FMath::Max(UWidgetLayoutLibrary::GetViewportScale(Player->ViewportClient.Get()), 0.01f);
	OutPoint = Screen / double(Scale);
	return true;
}
} // namespace NorvaLabUI
