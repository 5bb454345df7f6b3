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

namespace EngineTest
{
/** What the test classes did, in order. */
TArray<FString>& Events();
void Record(const FString& Event);
/** Events that start with Prefix, in order. */
TArray<FString> EventsWith(const FString& Prefix);
FString& Scenario();
bool InScenario(const char* Name);

struct FScopedScenario
{
	explicit FScopedScenario(const char* Name);
	~FScopedScenario();
};

/** Whether a loaded class derived from Class is concrete (the framework's "step aside" test). */
bool HasConcreteSubclass(const UClass* Class);
} // namespace EngineTest

// Game-instance subsystems ------------------------------------------------------

class UTestGISubsystemBase : public UGameInstanceSubsystem
{
	UCLASS_BODY(UTestGISubsystemBase, UGameInstanceSubsystem, "EngineTests")

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	virtual const char* GetScenario() const { return ""; }
	virtual void InitializeDependencies(FSubsystemCollectionBase&) {}
};

#define NORVA_TEST_GI_SUBSYSTEM(Name, Base, ScenarioName) \
	class Name : public Base \
	{ \
		UCLASS_BODY(Name, Base, "EngineTests") \
	public: \
		const char* GetScenario() const override { return ScenarioName; }

// Dependencies: A needs B and C, B needs C.
NORVA_TEST_GI_SUBSYSTEM(UTestDepA, UTestGISubsystemBase, "Deps")
	void InitializeDependencies(FSubsystemCollectionBase& Collection) override;
	USubsystem* GotB = nullptr;
	USubsystem* GotC = nullptr;
	USubsystem* GotWrongKind = nullptr;
};
NORVA_TEST_GI_SUBSYSTEM(UTestDepB, UTestGISubsystemBase, "Deps")
	void InitializeDependencies(FSubsystemCollectionBase& Collection) override;
};
NORVA_TEST_GI_SUBSYSTEM(UTestDepC, UTestGISubsystemBase, "Deps")
};

// Creation rules.
NORVA_TEST_GI_SUBSYSTEM(UTestRefuses, UTestGISubsystemBase, "Rules")
	bool ShouldCreateSubsystem(UObject* Outer) const override;
};
NORVA_TEST_GI_SUBSYSTEM(UTestAbstractBase, UTestGISubsystemBase, "Rules")
};
NORVA_TEST_GI_SUBSYSTEM(UTestAbstractChild, UTestAbstractBase, "Rules")
};
NORVA_TEST_GI_SUBSYSTEM(UTestConcreteParent, UTestGISubsystemBase, "Rules")
};
NORVA_TEST_GI_SUBSYSTEM(UTestConcreteChild, UTestConcreteParent, "Rules")
};
/** A framework subsystem that steps aside for a game's concrete subclass, and is not made on a server. */
NORVA_TEST_GI_SUBSYSTEM(UTestStepAside, UTestGISubsystemBase, "Rules")
	bool ShouldCreateSubsystem(UObject* Outer) const override;
};
NORVA_TEST_GI_SUBSYSTEM(UTestGameReplacement, UTestStepAside, "Rules")
};
NORVA_TEST_GI_SUBSYSTEM(UTestNeedsStepAside, UTestGISubsystemBase, "Rules")
	void InitializeDependencies(FSubsystemCollectionBase& Collection) override;
	USubsystem* Got = nullptr;
};

// Local-player subsystems -----------------------------------------------------------

class UTestPlayerSubsystem : public ULocalPlayerSubsystem
{
	UCLASS_BODY(UTestPlayerSubsystem, ULocalPlayerSubsystem, "EngineTests")

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	void PlayerControllerChanged(APlayerController* NewPlayerController) override;
	FString Tag() const;
};

// World subsystems ----------------------------------------------------------------

class UTestGameOnlyWorldSubsystem : public UWorldSubsystem
{
	UCLASS_BODY(UTestGameOnlyWorldSubsystem, UWorldSubsystem, "EngineTests")

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	bool DoesSupportWorldType(const EWorldType::Type WorldType) const override;
	void OnWorldBeginPlay(UWorld& InWorld) override;
	void Deinitialize() override;
};

class UTestDefaultWorldSubsystem : public UWorldSubsystem
{
	UCLASS_BODY(UTestDefaultWorldSubsystem, UWorldSubsystem, "EngineTests")

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
};

class UTestTickableWorldSubsystem : public UTickableWorldSubsystem
{
	UCLASS_BODY(UTestTickableWorldSubsystem, UTickableWorldSubsystem, "EngineTests")

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Tick(float DeltaTime) override;
	int32 Ticks = 0;
	float TickedSeconds = 0.f;
};

// One subsystem of each kind, for lifetime checks.
class UTestLifetimeEngineSubsystem : public UEngineSubsystem
{
	UCLASS_BODY(UTestLifetimeEngineSubsystem, UEngineSubsystem, "EngineTests")

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Deinitialize() override;
};
NORVA_TEST_GI_SUBSYSTEM(UTestLifetimeGISubsystem, UTestGISubsystemBase, "Lifetime")
};

// Actors and game mode ------------------------------------------------------------

class UTestComponent : public UActorComponent
{
	UCLASS_BODY(UTestComponent, UActorComponent, "EngineTests")

public:
	UTestComponent();
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type Reason) override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
	int32 Ticks = 0;
};

class ATestActor : public AActor
{
	UCLASS_BODY(ATestActor, AActor, "EngineTests")

public:
	ATestActor();
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type Reason) override;
	void Tick(float DeltaSeconds) override;
	void Destroyed() override;
	void OnTimer() { Record("Timer:" + GetName()); }
	static void Record(const FString& Event) { EngineTest::Record(Event); }

	UPROPERTY()
	TObjectPtr<UTestComponent> Component;
	int32 Ticks = 0;
	float TickedSeconds = 0.f;
};

class ATestPlayerController : public APlayerController
{
	UCLASS_BODY(ATestPlayerController, APlayerController, "EngineTests")

public:
	void ReceivedPlayer() override;
};

class ATestGameMode : public AGameModeBase
{
	UCLASS_BODY(ATestGameMode, AGameModeBase, "EngineTests")

public:
	ATestGameMode();
	void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
	APlayerController* Login(UPlayer* NewPlayer, ENetRole InRemoteRole, const FString& Portal, const FString& Options, FString& ErrorMessage) override;
	void PostLogin(APlayerController* NewPlayer) override;
	void Logout(AController* Exiting) override;
	/** Refuses logins while set. */
	static inline bool bRefuseLogins = false;
};

class UTestGameInstance : public UGameInstance
{
	UCLASS_BODY(UTestGameInstance, UGameInstance, "EngineTests")

public:
	void Init() override;
	void OnStart() override;
	void Shutdown() override;
};

/** Something with a method a timer can call, that can die. */
class UTestTimerTarget : public UObject
{
	UCLASS_BODY(UTestTimerTarget, UObject, "EngineTests")

public:
	void Fire() { ++Calls; }
	int32 Calls = 0;
};

/** Records BeginDestroy: shows when the collector ran. */
class UTestCollected : public UObject
{
	UCLASS_BODY(UTestCollected, UObject, "EngineTests")

public:
	void BeginDestroy() override;
};
