#pragma once
// The project's description (game configuration, section
// [/Script/EngineSettings.GeneralProjectSettings]): its name, maker and
// the title windows and menus show.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GeneralProjectSettings.generated.h"

UCLASS(Config = Game, DefaultConfig)
class UGeneralProjectSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Config, EditAnywhere)
	FString CompanyName;
	UPROPERTY(Config, EditAnywhere)
	FString ProjectName;
	UPROPERTY(Config, EditAnywhere)
	FString ProjectVersion = TEXT("1.0.0.0");
	UPROPERTY(Config, EditAnywhere)
	FString Description;
	UPROPERTY(Config, EditAnywhere)
	FString CopyrightNotice;
	/** The title the game shows for itself. */
	UPROPERTY(Config, EditAnywhere)
	FText ProjectDisplayedTitle;
	/** The title of the debug build's window. */
	UPROPERTY(Config, EditAnywhere)
	FText ProjectDebugTitleInfo;
};
