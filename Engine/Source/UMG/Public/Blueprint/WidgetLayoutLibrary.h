#pragma once
// Layout helpers for games: the scale the viewport's widgets are drawn at.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "WidgetLayoutLibrary.generated.h"

class UGameViewportClient;

UCLASS()
class UWidgetLayoutLibrary : public UObject
{
	GENERATED_BODY()

public:
	/**
	 * The DPI scale of the game viewport of the object's world: the
	 * user-interface settings' scale for the viewport's size. 1 outside a game
	 * world, without a viewport or with an empty one. (Not reflected on this
	 * layer: the reflection takes one function per name.)
	 */
	static float GetViewportScale(const UObject* WorldContextObject);
	static float GetViewportScale(const UGameViewportClient* ViewportClient);
};
