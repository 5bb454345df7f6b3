#pragma once
// The engine's static helpers that games call; here the save-game ones. A
// save game is written as its class path and one "Property=Value" line per
// SaveGame property in the engine's text form.

#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "Templates/SubclassOf.h"
#include "GameplayStatics.generated.h"

UCLASS()
class UGameplayStatics : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable)
	static USaveGame* CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass);
	/** False for a null object or when the platform could not write it. */
	UFUNCTION(BlueprintCallable)
	static bool SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex);
	UFUNCTION(BlueprintCallable)
	static bool DoesSaveGameExist(const FString& SlotName, const int32 UserIndex);
	/** A new object of the saved class with the saved values; null when there is none or it does not read. */
	UFUNCTION(BlueprintCallable)
	static USaveGame* LoadGameFromSlot(const FString& SlotName, const int32 UserIndex);
	UFUNCTION(BlueprintCallable)
	static bool DeleteGameInSlot(const FString& SlotName, const int32 UserIndex);
};
