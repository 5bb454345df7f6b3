#pragma once
// The engine's system functions that games call from Blueprints.

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "KismetSystemLibrary.generated.h"

class APlayerController;

namespace EQuitPreference
{
enum Type
{
	/** End the game. */
	Quit,
	/** Put the game in the background where the platform does that; nothing ends. */
	Background,
};
}

UCLASS()
class UKismetSystemLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/**
	 * Ends the run after this frame (the engine loop stops; the exit status is
	 * 0 unless one was asked for before). Background ends nothing.
	 */
	static void QuitGame(const UObject* WorldContextObject, APlayerController* SpecificPlayer, EQuitPreference::Type QuitPreference,
		bool bIgnorePlatformRestrictions);
};
