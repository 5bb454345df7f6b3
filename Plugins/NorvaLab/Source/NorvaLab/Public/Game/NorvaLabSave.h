#pragma once
// The player's own save game of the showcase: the look chosen on the Layout
// and Theme screen and two flags, in slot "NorvaLab" for user 0.

#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "NorvaLabSave.generated.h"

UCLASS()
class UNorvaLabSave : public USaveGame
{
	GENERATED_BODY()

public:
	static const TCHAR* GetSlotName() { return TEXT("NorvaLab"); }
	static constexpr int32 UserIndex = 0;

	/** The stored save, or a fresh one with the defaults (not written until Save). */
	static UNorvaLabSave* Load();
	/** Writes the save to its slot; false when the write failed. */
	static bool Save(UNorvaLabSave* SaveObject);

	UPROPERTY(SaveGame, BlueprintReadWrite)
	FName Layout;

	UPROPERTY(SaveGame, BlueprintReadWrite)
	FName Theme;

	/** "Auto", "Compact", "Standard" or "Large". */
	UPROPERTY(SaveGame, BlueprintReadWrite)
	FName Density;

	/** The player has opened the menu after a showcase start. */
	UPROPERTY(SaveGame, BlueprintReadWrite)
	bool bMenuOpened = false;

	/** The setting showcase may move the view to what a setting changes. */
	UPROPERTY(SaveGame, BlueprintReadWrite)
	bool bShowcaseView = true;
};
