#pragma once
// The entries of the main and pause menus. The class defaults are the
// built-in menus, and every new definition starts as a copy of them.

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "Menus/NorvaLabMenuTypes.h"
#include "NorvaLabMenuDefinition.generated.h"

UCLASS(BlueprintType)
class UNorvaLabMenuDefinition : public UDataAsset
{
	GENERATED_BODY()

public:
	UNorvaLabMenuDefinition();

	/** Title, else the project's displayed title, else its name. */
	FText GetTitle() const;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Title;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Subtitle;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaLabMenuEntry> MainMenuEntries;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText PauseTitle;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaLabMenuEntry> PauseMenuEntries;
};
