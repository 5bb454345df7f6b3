#pragma once
// Blueprint functions that reach a player's screen stack from its player
// controller, and host the framework's screens inside a Common UI
// activatable-widget container the game already shows.

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "NorvaSettingsCoreUITypes.h"
#include "NorvaSettingsCoreUILibrary.generated.h"

class APlayerController;
class UNorvaSettingsCoreUIScreen;
class UNorvaSettingsCoreUIStackSubsystem;
class UNorvaSettingsCoreUIToast;
class UWidget;

UCLASS()
class UNorvaSettingsCoreUILibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable)
	static void CloseAllScreens(APlayerController* PlayerController);
	/** Null for a controller without a local player (a remote player's). */
	UFUNCTION(BlueprintPure)
	static UNorvaSettingsCoreUIStackSubsystem* GetScreenStack(APlayerController* PlayerController);
	UFUNCTION(BlueprintPure)
	static bool IsAnyScreenOpen(APlayerController* PlayerController);
	UFUNCTION(BlueprintCallable)
	static bool PopScreen(APlayerController* PlayerController);
	UFUNCTION(BlueprintCallable)
	static UNorvaSettingsCoreUIScreen* PushScreen(APlayerController* PlayerController, TSubclassOf<UNorvaSettingsCoreUIScreen> ScreenClass);
	/** The player's stack's toast; null without a local player or stack. */
	UFUNCTION(BlueprintCallable)
	static UNorvaSettingsCoreUIToast* ShowToast(APlayerController* PlayerController, FNorvaSettingsCoreUIToastOptions Options);
	/**
	 * Adds the Common UI host class to the container and hosts the player's
	 * screens in its panel from the next push on (open screens close first).
	 */
	UFUNCTION(BlueprintCallable)
	static bool PushScreensIntoCommonUIStack(APlayerController* PlayerController, UWidget* Stack);
};
