/*
 * Pawns, controllers and game modes whose overridden hooks each add a line to a shared event
 * record, so that tests can compare the order of the engine's start-of-play steps. Most hooks call
 * the base first and record afterwards. OnPossess and SpawnDefaultPawnFor record first, because
 * their base calls set off further recorded steps, which then follow them in the list.
 */
#include "StartOfPlayTestTypes.h"

#include "Engine/LocalPlayer.h"
#include "EngineTestTypes.h"
#include "GameFramework/PlayerStart.h"

using EngineTest::Record;

namespace
{
// Gives "?" for a null controller, one that is no player controller, or one without a local
// player.
FString TagOf(const AController* Controller)
{
	const APlayerController* PC = Cast<APlayerController>(Controller);
	const ULocalPlayer* Player = PC ? PC->GetLocalPlayer() : nullptr;
	return Player ? std::to_string(Player->GetControllerId()) : FString("?");
}
} // namespace

ATestStartPawn::ATestStartPawn()
{
	Capsule = CreateDefaultSubobject<UCapsuleComponent>(TEXT("Capsule"));
	Capsule->InitCapsuleSize(34.f, 88.f);
	RootComponent = Capsule;
	Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("Camera"));
	Camera->SetupAttachment(Capsule);
	// 70 above the capsule's centre: a pawn at height 92 is seen from 162.
	Camera->SetRelativeLocation(FVector(0.0, 0.0, 70.0));
	Camera->FieldOfView = 75.f;
	Camera->bUsePawnControlRotation = true;
}

void ATestStartPawn::PossessedBy(AController* NewController)
{
	Super::PossessedBy(NewController);
	Record("PossessedBy:" + TagOf(NewController));
}

void ATestStartPawn::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	Super::SetupPlayerInputComponent(PlayerInputComponent);
	// A null input component is marked with ":none".
	Record(FString("SetupPlayerInputComponent:") + TagOf(GetController()) + (PlayerInputComponent ? "" : ":none"));
}

void ATestStartPawn::BeginPlay()
{
	Super::BeginPlay();
	// A pawn spawned into a world already in play gets here before it is possessed, so its tag is
	// then "?".
	Record("PawnBeginPlay:" + TagOf(GetController()));
}

ATestStartPawnWithoutCamera::ATestStartPawnWithoutCamera()
{
	Capsule = CreateDefaultSubobject<UCapsuleComponent>(TEXT("Capsule"));
	Capsule->InitCapsuleSize(34.f, 88.f);
	RootComponent = Capsule;
	// The view height without a camera: a pawn at height 92 sees from 152.
	BaseEyeHeight = 60.f;
}

FString ATestStartController::Tag() const { return TagOf(this); }

void ATestStartController::ReceivedPlayer()
{
	Super::ReceivedPlayer();
	Record("ReceivedPlayer:" + Tag());
}

void ATestStartController::SetupInputComponent()
{
	Super::SetupInputComponent();
	Record("SetupInputComponent:" + Tag());
}

void ATestStartController::OnPossess(APawn* InPawn)
{
	Record("OnPossess:" + Tag());
	Super::OnPossess(InPawn);
}

void ATestStartController::AcknowledgePossession(APawn* P)
{
	Super::AcknowledgePossession(P);
	Record("AcknowledgePossession:" + Tag());
}

void ATestStartController::AutoManageActiveCameraTarget(AActor* SuggestedTarget)
{
	Super::AutoManageActiveCameraTarget(SuggestedTarget);
	Record(FString("AutoManageActiveCameraTarget:") + Tag() + (SuggestedTarget == GetPawn() ? ":pawn" : ":other"));
}

ATestStartGameMode::ATestStartGameMode()
{
	DefaultPawnClass = ATestStartPawn::StaticClass();
	PlayerControllerClass = ATestStartController::StaticClass();
}

void ATestStartGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
	Super::InitGame(MapName, Options, ErrorMessage);
	Record("InitGame");
}

APawn* ATestStartGameMode::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
	// Any spot that is not a player start, such as the world settings, counts as ":other".
	Record("SpawnDefaultPawnFor:" + TagOf(NewPlayer) + (Cast<APlayerStart>(StartSpot) ? ":start" : ":other"));
	return Super::SpawnDefaultPawnFor(NewPlayer, StartSpot);
}

// The base constructor has already run, so only the pawn class is replaced and the recording
// controller stays.
ATestStartEyesGameMode::ATestStartEyesGameMode() { DefaultPawnClass = ATestStartPawnWithoutCamera::StaticClass(); }
