#pragma once
// The project's configuration of the showcase game (Project Settings >
// Plugins > Norva Showcase Game): the character's input actions and default
// mapping context, an optional player controller class, and how play starts.

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "UObject/SoftObjectPtr.h"
#include "NorvaLabGameSettings.generated.h"

class ANorvaLabPlayerController;
class UInputAction;
class UInputMappingContext;

UCLASS(Config = Game, DefaultConfig)
class UNorvaLabGameSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UNorvaLabGameSettings();

	/** The settings object (the class default object). */
	static const UNorvaLabGameSettings* Get();

	/** The object path of one of the showcase's input assets: "/NorvaLab/Input/<Name>.<Name>". */
	static FString GetInputAssetPath(const TCHAR* AssetName);

	/** The controller class players get; null when none is named, or (reported) when it does not load or is not the showcase's. */
	UClass* ResolvePlayerControllerClass() const;

	/** The action, loaded when needed; null when the reference is empty or is no input action. */
	static UInputAction* LoadAction(const TSoftObjectPtr<UInputAction>& Action);
	/** LoadAction, reporting a set reference that gives nothing. */
	UInputAction* LoadActionOrReport(const TSoftObjectPtr<UInputAction>& Action) const;

	UPROPERTY(Config, EditAnywhere)
	TSoftObjectPtr<UInputAction> MoveAction;

	UPROPERTY(Config, EditAnywhere)
	TSoftObjectPtr<UInputAction> LookAction;

	UPROPERTY(Config, EditAnywhere)
	TSoftObjectPtr<UInputAction> JumpAction;

	UPROPERTY(Config, EditAnywhere)
	TSoftObjectPtr<UInputAction> CrouchAction;

	UPROPERTY(Config, EditAnywhere)
	TSoftObjectPtr<UInputAction> SprintAction;

	UPROPERTY(Config, EditAnywhere)
	TSoftObjectPtr<UInputAction> AimAction;

	UPROPERTY(Config, EditAnywhere)
	TSoftObjectPtr<UInputAction> InteractAction;

	UPROPERTY(Config, EditAnywhere)
	TSoftObjectPtr<UInputAction> PauseAction;

	/** Added for every player; replaced when products name contexts of their own. */
	UPROPERTY(Config, EditAnywhere)
	TSoftObjectPtr<UInputMappingContext> DefaultContext;

	/** Empty: players get the showcase's own controller. */
	UPROPERTY(Config, EditAnywhere)
	TSoftClassPtr<ANorvaLabPlayerController> PlayerControllerClass;

	/** The first player starts on the level's menu camera when the hub is to be shown. */
	UPROPERTY(Config, EditAnywhere)
	bool bStartInMenu = true;

	/** The tag of the level's menu camera. */
	UPROPERTY(Config, EditAnywhere)
	FName MenuCameraTag = "NorvaLabMenuCamera";

	/** Blend time from the menu camera into play; 0 or less cuts. */
	UPROPERTY(Config, EditAnywhere)
	float EnterPlaySeconds = 0.9f;
};
