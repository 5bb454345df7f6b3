/*
 * Declares the subsystems, actors, game mode and game instance that the engine tests put into a
 * running FEngineLoop to see which of them are made and in what order they are called. A test
 * opens an EngineTest::FScopedScenario with a name before it starts the loop, and the classes
 * report to one shared event list that the test reads back. Most game-instance subsystems share
 * one abstract base that holds the creation check and asks the derived class for its scenario.
 * Subsystems of other kinds derive straight from the engine's own bases and override the check
 * themselves. Classes that are ticked or called often also keep plain counters.
 */
#pragma once
// Classes the framework tests use. Every test subsystem takes part only in
// its own scenario (EngineTest::FScopedScenario), so one test's classes never
// show up in another test's game.

#include "Components/ActorComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Subsystems/EngineSubsystem.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "Subsystems/WorldSubsystem.h"
#include "EngineTestTypes.generated.h"

namespace EngineTest
{
/** What the test classes did, in order. */
TArray<FString>& Events();
// Tests compare the exact text, such as "Timer:" followed by an actor's name, so changing an
// event's wording also means changing the expectations.
void Record(const FString& Event);
/** Events that start with Prefix, in order. */
TArray<FString> EventsWith(const FString& Prefix);
// The reference is mutable, so a caller can change the current name as well as read it.
FString& Scenario();
bool InScenario(const char* Name);

// Declare it before the FEngineLoop it applies to. Locals are destroyed in reverse order, so the
// name then stays set until the loop and its subsystems are gone.
struct FScopedScenario
{
	explicit FScopedScenario(const char* Name);
	~FScopedScenario();
};

/** Whether a loaded class derived from Class is concrete (the framework's "step aside" test). */
bool HasConcreteSubclass(const UClass* Class);
} // namespace EngineTest

// Game-instance subsystems ------------------------------------------------------

UCLASS(Abstract)
class UTestGISubsystemBase : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	// Each class derived from this base overrides it to name its scenario, so the lifecycle
	// methods above need not be repeated per class.
	virtual const char* GetScenario() const { return ""; }
	// Does nothing here, so only a class that needs other subsystems has to override it.
	virtual void InitializeDependencies(FSubsystemCollectionBase&) {}
};

// Dependencies: A needs B and C, B needs C.
UCLASS()
class UTestDepA : public UTestGISubsystemBase
{
	GENERATED_BODY()
public:
	const char* GetScenario() const override { return "Deps"; }
	void InitializeDependencies(FSubsystemCollectionBase& Collection) override;
	// These are raw pointers without UPROPERTY. The garbage collector does not see them, so they
	// keep nothing alive and must not be used after the subsystems are gone.
	USubsystem* GotB = nullptr;
	USubsystem* GotC = nullptr;
	USubsystem* GotWrongKind = nullptr;
};

// C is needed both by A and by B, so a valid order is C, B, A, whichever class is come upon first.
UCLASS()
class UTestDepB : public UTestGISubsystemBase
{
	GENERATED_BODY()
public:
	const char* GetScenario() const override { return "Deps"; }
	void InitializeDependencies(FSubsystemCollectionBase& Collection) override;
};

// It asks for nothing itself, which ends the chain and keeps the dependencies free of cycles.
UCLASS()
class UTestDepC : public UTestGISubsystemBase
{
	GENERATED_BODY()
public:
	const char* GetScenario() const override { return "Deps"; }
};

// Creation rules.
UCLASS()
class UTestRefuses : public UTestGISubsystemBase
{
	GENERATED_BODY()
public:
	const char* GetScenario() const override { return "Rules"; }
	// This runs instead of the check in UTestGISubsystemBase, so the scenario name counts here
	// only if the override looks at it too.
	bool ShouldCreateSubsystem(UObject* Outer) const override;
};

// The Abstract specifier is not inherited: this class cannot be instanced, while
// UTestAbstractChild can.
UCLASS(Abstract)
class UTestAbstractBase : public UTestGISubsystemBase
{
	GENERATED_BODY()
public:
	const char* GetScenario() const override { return "Rules"; }
};

UCLASS()
class UTestAbstractChild : public UTestAbstractBase
{
	GENERATED_BODY()
public:
	const char* GetScenario() const override { return "Rules"; }
};

UCLASS()
class UTestConcreteParent : public UTestGISubsystemBase
{
	GENERATED_BODY()
public:
	const char* GetScenario() const override { return "Rules"; }
};

// Parent and child are both concrete and neither overrides the creation check, unlike the
// step-aside pair below.
UCLASS()
class UTestConcreteChild : public UTestConcreteParent
{
	GENERATED_BODY()
public:
	const char* GetScenario() const override { return "Rules"; }
};

/** A framework subsystem that steps aside for a game's concrete subclass, and is not made on a server. */
UCLASS()
class UTestStepAside : public UTestGISubsystemBase
{
	GENERATED_BODY()
public:
	const char* GetScenario() const override { return "Rules"; }
	bool ShouldCreateSubsystem(UObject* Outer) const override;
};

// Inherits the creation check of UTestStepAside, so that check runs for this class as well and has
// to tell the two apart.
UCLASS()
class UTestGameReplacement : public UTestStepAside
{
	GENERATED_BODY()
public:
	const char* GetScenario() const override { return "Rules"; }
};

UCLASS()
class UTestNeedsStepAside : public UTestGISubsystemBase
{
	GENERATED_BODY()
public:
	const char* GetScenario() const override { return "Rules"; }
	void InitializeDependencies(FSubsystemCollectionBase& Collection) override;
	USubsystem* Got = nullptr;
};

// Local-player subsystems -----------------------------------------------------------

UCLASS()
class UTestPlayerSubsystem : public ULocalPlayerSubsystem
{
	GENERATED_BODY()

public:
	// ULocalPlayerSubsystem is a separate engine base, so nothing from UTestGISubsystemBase
	// applies here, the scenario check included.
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	void PlayerControllerChanged(APlayerController* NewPlayerController) override;
	FString Tag() const;
};

// World subsystems ----------------------------------------------------------------

UCLASS()
class UTestGameOnlyWorldSubsystem : public UWorldSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	bool DoesSupportWorldType(const EWorldType::Type WorldType) const override;
	void OnWorldBeginPlay(UWorld& InWorld) override;
	void Deinitialize() override;
};

// Leaves DoesSupportWorldType alone, so the engine's default choice of world types applies, in
// contrast to the class above.
UCLASS()
class UTestDefaultWorldSubsystem : public UWorldSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
};

UCLASS()
class UTestTickableWorldSubsystem : public UTickableWorldSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Tick(float DeltaTime) override;
	int32 Ticks = 0;
	float TickedSeconds = 0.f;
};

// One subsystem of each kind, for lifetime checks.
UCLASS()
class UTestLifetimeEngineSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Deinitialize() override;
};

UCLASS()
class UTestLifetimeGISubsystem : public UTestGISubsystemBase
{
	GENERATED_BODY()
public:
	const char* GetScenario() const override { return "Lifetime"; }
};

// Actors and game mode ------------------------------------------------------------

UCLASS()
class UTestComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UTestComponent();
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type Reason) override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
	int32 Ticks = 0;
};

UCLASS()
class ATestActor : public AActor
{
	GENERATED_BODY()

public:
	ATestActor();
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type Reason) override;
	void Tick(float DeltaSeconds) override;
	void Destroyed() override;
	void OnTimer() { Record("Timer:" + GetName()); }
	// Forwards to the namespace function, so that members such as OnTimer can call Record without
	// qualifying it.
	static void Record(const FString& Event) { EngineTest::Record(Event); }

	// UPROPERTY makes this reference visible to the garbage collector.
	UPROPERTY()
	TObjectPtr<UTestComponent> Component;
	int32 Ticks = 0;
	// Kept apart from Ticks because dilation changes it: four frames of 0.25 s at a dilation of
	// 0.5 give 4 ticks but 0.5 seconds.
	float TickedSeconds = 0.f;
};

UCLASS()
class ATestPlayerController : public APlayerController
{
	GENERATED_BODY()

public:
	void ReceivedPlayer() override;
};

UCLASS()
class ATestGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	ATestGameMode();
	void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
	// A refusal reaches the caller as a null player and the text in ErrorMessage. bRefuseLogins is
	// static and outlives the game mode, so a test that sets it has to set it back.
	APlayerController* Login(UPlayer* NewPlayer, ENetRole InRemoteRole, const FString& Portal, const FString& Options, FString& ErrorMessage) override;
	void PostLogin(APlayerController* NewPlayer) override;
	void Logout(AController* Exiting) override;
	/** Refuses logins while set. */
	static inline bool bRefuseLogins = false;
};

UCLASS()
class UTestGameInstance : public UGameInstance
{
	GENERATED_BODY()

public:
	void Init() override;
	void OnStart() override;
	void Shutdown() override;
};

/** Something with a method a timer can call, that can die. */
UCLASS()
class UTestTimerTarget : public UObject
{
	GENERATED_BODY()

public:
	void Fire() { ++Calls; }
	int32 Calls = 0;
};

/** Records BeginDestroy: shows when the collector ran. */
UCLASS()
class UTestCollected : public UObject
{
	GENERATED_BODY()

public:
	void BeginDestroy() override;
};
