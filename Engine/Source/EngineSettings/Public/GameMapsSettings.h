#pragma once
// The project's maps and modes (engine configuration, section
// [/Script/EngineSettings.GameMapsSettings]): the game mode a world uses
// when its world settings name none, and how split screen divides the view.
// A game may change the layouts in memory for the run (the class default
// object); nothing writes them back.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPath.h"
#include "GameMapsSettings.generated.h"

/** How two players share the screen. */
UENUM()
namespace ETwoPlayerSplitScreenType
{
enum Type : uint8
{
	/** One above the other. */
	Horizontal,
	/** Side by side. */
	Vertical,
};
}

/** How three players share the screen. */
UENUM()
namespace EThreePlayerSplitScreenType
{
enum Type : uint8
{
	/** The first player on the whole top half, the others below. */
	FavorTop,
	/** The first player on the whole bottom half. */
	FavorBottom,
	Vertical,
	Horizontal,
};
}

/** How four players share the screen. */
UENUM()
enum class EFourPlayerSplitScreenType : uint8
{
	Grid,
	Vertical,
	Horizontal,
};

UCLASS(Config = Engine, DefaultConfig)
class UGameMapsSettings : public UObject
{
	GENERATED_BODY()

public:
	/** The class default object, which the engine reads. */
	static UGameMapsSettings* GetGameMapsSettings();

	/** The game mode of worlds whose world settings name none. */
	static FString GetGlobalDefaultGameMode();
	static void SetGlobalDefaultGameMode(const FString& NewGameMode);

	/** Local players share one view. */
	UPROPERTY(Config, EditAnywhere)
	bool bUseSplitscreen = true;
	UPROPERTY(Config, EditAnywhere)
	ETwoPlayerSplitScreenType::Type TwoPlayerSplitscreenLayout = ETwoPlayerSplitScreenType::Horizontal;
	UPROPERTY(Config, EditAnywhere)
	EThreePlayerSplitScreenType::Type ThreePlayerSplitscreenLayout = EThreePlayerSplitScreenType::FavorTop;
	UPROPERTY(Config, EditAnywhere)
	EFourPlayerSplitScreenType FourPlayerSplitscreenLayout = EFourPlayerSplitScreenType::Grid;

	/** The map the game opens first. */
	UPROPERTY(Config, EditAnywhere)
	FSoftObjectPath GameDefaultMap;
	/** A class path, as the configuration writes it. */
	UPROPERTY(Config, EditAnywhere)
	FString GlobalDefaultGameMode;
	/** The game instance class. */
	UPROPERTY(Config, EditAnywhere)
	FSoftClassPath GameInstanceClass;
};
