#pragma once
// A game mode, controller and pawn that record the engine's start-of-play
// steps (through EngineTest::Record) with the local player's controller id.

#include "Components/CameraComponent.h"
#include "Components/CapsuleComponent.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "StartOfPlayTestTypes.generated.h"

UCLASS()
class ATestStartPawn : public APawn
{
	GENERATED_BODY()

public:
	ATestStartPawn();
	void PossessedBy(AController* NewController) override;
	void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
	void BeginPlay() override;

	UPROPERTY()
	TObjectPtr<UCapsuleComponent> Capsule;
	UPROPERTY()
	TObjectPtr<UCameraComponent> Camera;
};

/** The same pawn without a camera: its view is its eyes. */
UCLASS()
class ATestStartPawnWithoutCamera : public APawn
{
	GENERATED_BODY()

public:
	ATestStartPawnWithoutCamera();
	UPROPERTY()
	TObjectPtr<UCapsuleComponent> Capsule;
};

UCLASS()
class ATestStartController : public APlayerController
{
	GENERATED_BODY()

public:
	void ReceivedPlayer() override;
	void SetupInputComponent() override;
	void AcknowledgePossession(APawn* P) override;
	void AutoManageActiveCameraTarget(AActor* SuggestedTarget) override;
	FString Tag() const;

protected:
	void OnPossess(APawn* InPawn) override;
};

UCLASS()
class ATestStartGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	ATestStartGameMode();
	void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
	APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot) override;
};

/** Players get the pawn without a camera. */
UCLASS()
class ATestStartEyesGameMode : public ATestStartGameMode
{
	GENERATED_BODY()

public:
	ATestStartEyesGameMode();
};
