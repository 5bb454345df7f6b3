/*
 * Supplies the subsystems, actors, game mode and game instance whose overrides report to the
 * engine tests. They append short strings to one process-wide event list, which a test compares
 * with the order it expects. A process-wide scenario name decides whether the subsystems that
 * consult it are created, so they stay out of tests that did not ask for them. FScopedScenario
 * therefore has to be opened before the engine or world that should create them.
 */
#include "EngineTestTypes.h"

#include "Misc/StringUtils.h"

namespace EngineTest
{
TArray<FString>& Events()
{
	// Built on first use, so it exists whoever records first. There is no locking, so events are
	// to be recorded from one thread.
	static TArray<FString> List;
	return List;
}

void Record(const FString& Event) { Events().push_back(Event); }

TArray<FString> EventsWith(const FString& Prefix)
{
	TArray<FString> Result;
	for (const FString& Event : Events())
	{
		// Searching backwards from position 0 can match only at the start: "BeginPlay:" finds
		// "BeginPlay:X" but not "ComponentBeginPlay:X".
		if (Event.rfind(Prefix, 0) == 0)
		{
			Result.push_back(Event);
		}
	}
	return Result;
}

FString& Scenario()
{
	static FString Name;
	return Name;
}

bool InScenario(const char* Name) { return Scenario() == Name; }

FScopedScenario::FScopedScenario(const char* Name)
{
	Scenario() = Name;
	Events().clear();
}

FScopedScenario::~FScopedScenario()
{
	// The name is cleared, not put back to a previous one, so scopes must not be nested: the end
	// of an inner one would leave the outer without its scenario.
	Scenario().clear();
	Events().clear();
}

// Looks through the whole tree below the class, so a concrete class under an abstract one still
// counts. Abstract, deprecated and superseded classes are passed over, as are the editor's
// skeleton and reinstancing classes, known by their name prefixes.
bool HasConcreteSubclass(const UClass* Class)
{
	TArray<UClass*> Derived;
	GetDerivedClasses(Class, Derived, true);
	for (UClass* C : Derived)
	{
		if (!C->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated | CLASS_NewerVersionExists)
			&& !StringUtils::StartsWithIgnoreCase(C->GetName(), "SKEL_") && !StringUtils::StartsWithIgnoreCase(C->GetName(), "REINST_"))
		{
			return true;
		}
	}
	return false;
}
} // namespace EngineTest

using EngineTest::Record;

// Game-instance subsystems ------------------------------------------------------

bool UTestGISubsystemBase::ShouldCreateSubsystem(UObject* Outer) const
{
	return Super::ShouldCreateSubsystem(Outer) && EngineTest::InScenario(GetScenario());
}

void UTestGISubsystemBase::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// Dependencies are brought up before this subsystem records itself, so theirs come first in
	// the list. UTestDepA asks for UTestDepB, which asks for UTestDepC, giving the order C, B, A.
	InitializeDependencies(Collection);
	Record("Init:" + GetClass()->GetName());
}

void UTestGISubsystemBase::Deinitialize()
{
	Record("Deinit:" + GetClass()->GetName());
	Super::Deinitialize();
}

void UTestDepA::InitializeDependencies(FSubsystemCollectionBase& Collection)
{
	GotB = Collection.InitializeDependency<UTestDepB>();
	// Uses the overload that takes a class, where the line above uses the template. UTestDepB has
	// already asked for this one, so it is requested twice.
	GotC = Collection.InitializeDependency(UTestDepC::StaticClass());
	// Asks a game-instance collection for a world subsystem and keeps the answer, so that a test
	// can check how a class of the wrong kind is handled.
	GotWrongKind = Collection.InitializeDependency(UTestDefaultWorldSubsystem::StaticClass());
}

void UTestDepB::InitializeDependencies(FSubsystemCollectionBase& Collection) { Collection.InitializeDependency<UTestDepC>(); }

// Refuses in every scenario, without asking the base class.
bool UTestRefuses::ShouldCreateSubsystem(UObject*) const { return false; }

bool UTestStepAside::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	// Gives way to a concrete subclass. GetClass is the class being asked about, so the base finds
	// the subclass and declines, while a subclass with nothing below it is accepted. A dedicated
	// server, or an outer that is not a game instance, gets neither.
	return Super::ShouldCreateSubsystem(Outer) && GameInstance && !GameInstance->IsDedicatedServerInstance()
		&& !EngineTest::HasConcreteSubclass(GetClass());
}

void UTestNeedsStepAside::InitializeDependencies(FSubsystemCollectionBase& Collection)
{
	Got = Collection.InitializeDependency<UTestStepAside>();
}

// Local-player subsystems -----------------------------------------------------------

bool UTestPlayerSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	return Super::ShouldCreateSubsystem(Outer) && EngineTest::InScenario("Players");
}

FString UTestPlayerSubsystem::Tag() const
{
	ULocalPlayer* Player = GetLocalPlayer();
	// The controller id tells players apart in the list, as in "Init:0" and "Init:1"; "?" stands
	// for a subsystem without a player.
	return Player ? std::to_string(Player->GetControllerId()) : FString("?");
}

void UTestPlayerSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	Record("Init:" + Tag());
}

void UTestPlayerSubsystem::Deinitialize()
{
	// Tag needs the local player, so the entry is made before the base class is deinitialised.
	Record("Deinit:" + Tag());
	Super::Deinitialize();
}

void UTestPlayerSubsystem::PlayerControllerChanged(APlayerController* NewPlayerController)
{
	Super::PlayerControllerChanged(NewPlayerController);
	// GetNameSafe accepts null, so losing a controller can be recorded too.
	Record("Controller:" + Tag() + ":" + GetNameSafe(NewPlayerController));
}

// World subsystems ----------------------------------------------------------------

bool UTestGameOnlyWorldSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	return EngineTest::InScenario("Worlds") && Super::ShouldCreateSubsystem(Outer);
}

// Accepts exactly Game, so play-in-editor and editor worlds do not get this subsystem.
bool UTestGameOnlyWorldSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const { return WorldType == EWorldType::Game; }

void UTestGameOnlyWorldSubsystem::OnWorldBeginPlay(UWorld& InWorld)
{
	Super::OnWorldBeginPlay(InWorld);
	Record("WorldBeginPlay");
}

void UTestGameOnlyWorldSubsystem::Deinitialize()
{
	Record("Deinit:GameOnly");
	Super::Deinitialize();
}

bool UTestDefaultWorldSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	return EngineTest::InScenario("Worlds") && Super::ShouldCreateSubsystem(Outer);
}

bool UTestTickableWorldSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	return EngineTest::InScenario("Worlds") && Super::ShouldCreateSubsystem(Outer);
}

void UTestTickableWorldSubsystem::Tick(float DeltaTime)
{
	// Count and summed time are kept apart, so a test can tell a wrong number of ticks from a
	// wrong delta.
	++Ticks;
	TickedSeconds += DeltaTime;
}

bool UTestLifetimeEngineSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	return Super::ShouldCreateSubsystem(Outer) && EngineTest::InScenario("Lifetime");
}

void UTestLifetimeEngineSubsystem::Deinitialize()
{
	Record("Deinit:Engine");
	Super::Deinitialize();
}

// Actors and game mode ------------------------------------------------------------

UTestComponent::UTestComponent() { PrimaryComponentTick.bCanEverTick = true; }

void UTestComponent::BeginPlay()
{
	Super::BeginPlay();
	Record("ComponentBeginPlay:" + GetOwner()->GetName());
}

void UTestComponent::EndPlay(const EEndPlayReason::Type Reason)
{
	// The reason is written as its enum number, so expected strings depend on the order of
	// EEndPlayReason.
	Record("ComponentEndPlay:" + GetOwner()->GetName() + ":" + std::to_string(int32(Reason)));
	Super::EndPlay(Reason);
}

void UTestComponent::TickComponent(float, ELevelTick, FActorComponentTickFunction*) { ++Ticks; }

ATestActor::ATestActor()
{
	// Without this flag the actor's tick is never registered and "ActorTick" would be missing from
	// the list.
	PrimaryActorTick.bCanEverTick = true;
	Component = CreateDefaultSubobject<UTestComponent>("Component");
}

void ATestActor::BeginPlay()
{
	// Recorded before the base call, which begins play on the components, so the actor's entry
	// precedes "ComponentBeginPlay:".
	Record("BeginPlay:" + GetName());
	Super::BeginPlay();
}

void ATestActor::EndPlay(const EEndPlayReason::Type Reason)
{
	Record("EndPlay:" + GetName() + ":" + std::to_string(int32(Reason)));
	Super::EndPlay(Reason);
}

void ATestActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	++Ticks;
	TickedSeconds += DeltaSeconds;
	// Carries no actor name: two ticking actors give two identical entries per frame.
	Record("ActorTick");
}

void ATestActor::Destroyed()
{
	Record("Destroyed:" + GetName());
	Super::Destroyed();
}

void ATestPlayerController::ReceivedPlayer()
{
	Super::ReceivedPlayer();
	Record("ReceivedPlayer");
}

ATestGameMode::ATestGameMode() { PlayerControllerClass = ATestPlayerController::StaticClass(); }

void ATestGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
	Super::InitGame(MapName, Options, ErrorMessage);
	Record("InitGame");
}

APlayerController* ATestGameMode::Login(UPlayer* NewPlayer, ENetRole InRemoteRole, const FString& Portal, const FString& Options, FString& ErrorMessage)
{
	// Recorded before the refusal check, so a refused login still appears. Refusing means a null
	// controller with the reason in ErrorMessage.
	Record("Login");
	if (bRefuseLogins)
	{
		ErrorMessage = "Server full";
		return nullptr;
	}
	return Super::Login(NewPlayer, InRemoteRole, Portal, Options, ErrorMessage);
}

void ATestGameMode::PostLogin(APlayerController* NewPlayer)
{
	Super::PostLogin(NewPlayer);
	// NewPlayer is dereferenced and must not be null; its Player may be, as GetNameSafe copes with
	// that.
	Record("PostLogin:" + GetNameSafe(NewPlayer->Player.Get()));
}

void ATestGameMode::Logout(AController* Exiting)
{
	Record("Logout");
	Super::Logout(Exiting);
}

void UTestGameInstance::Init()
{
	// The base Init creates the game-instance subsystems, so this entry comes before their "Init:"
	// entries. Shutdown likewise records before the base call that takes them down.
	Record("GameInstance:Init");
	Super::Init();
}

void UTestGameInstance::OnStart()
{
	Super::OnStart();
	Record("GameInstance:OnStart");
}

void UTestGameInstance::Shutdown()
{
	Record("GameInstance:Shutdown");
	Super::Shutdown();
}

void UTestCollected::BeginDestroy()
{
	// BeginDestroy runs when the collector takes the object, so this entry marks the point in the
	// frame where garbage collection happened.
	Record("Collected");
	Super::BeginDestroy();
}
