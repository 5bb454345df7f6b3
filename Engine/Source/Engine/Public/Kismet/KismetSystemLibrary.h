#pragma once
// System functions for Blueprints: leaving the game.

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "KismetSystemLibrary.generated.h"

class APlayerController;

namespace EQuitPreference
{
enum Type : int
{
	/** Exit the application. */
	Quit,
	/** Send the application to the background where the platform allows it; a desktop quits. */
	Background,
};
} // namespace EQuitPreference

UCLASS()
class UKismetSystemLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/**
	 * Asks the engine to exit at the end of the frame, as the player's "quit"
	 * console command does; without a world context nothing happens.
	 */
	static void QuitGame(const UObject* WorldContextObject, APlayerController* SpecificPlayer, TEnumAsByte<EQuitPreference::Type> QuitPreference,
		bool bIgnorePlatformRestrictions);
};
