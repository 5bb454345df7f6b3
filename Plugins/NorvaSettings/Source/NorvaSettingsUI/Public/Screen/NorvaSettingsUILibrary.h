#pragma once
// Blueprint functions that reach a player's settings screens from its player
// controller; each returns null or false when the controller, its local
// player or the player's settings UI is missing.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "NorvaSettingsUILibrary.generated.h"

class APlayerController;
class UNorvaSettingsScreen;
class UNorvaSettingsUISubsystem;

UCLASS()
class UNorvaSettingsUILibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintPure)
	static UNorvaSettingsUISubsystem* GetSettingsUI(const APlayerController* PlayerController);
	UFUNCTION(BlueprintPure)
	static bool IsSettingsOpen(const APlayerController* PlayerController);
	UFUNCTION(BlueprintCallable)
	static UNorvaSettingsScreen* OpenSettings(APlayerController* PlayerController);
	UFUNCTION(BlueprintCallable)
	static UNorvaSettingsScreen* OpenSettingsAt(APlayerController* PlayerController, FGameplayTag CategoryTag);
	UFUNCTION(BlueprintCallable)
	static bool CloseSettings(APlayerController* PlayerController);
};
