#include "EngineTestTypes.h"

#include "Misc/StringUtils.h"

namespace EngineTest
{
TArray<FString>& Events()
{
	static TArray<FString> List;
	return List;
}

void Record(const FString& Event) { Events().push_back(Event); }

TArray<FString> EventsWith(const FString& Prefix)
{
	TArray<FString> Result;
	for (const FString& Event : Events())
	{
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
	Scenario().clear();
	Events().clear();
}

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

IMPLEMENT_CLASS(UTestGISubsystemBase, CLASS_Abstract)
{
}

bool UTestGISubsystemBase::ShouldCreateSubsystem(UObject* Outer) const
{
	return Super::ShouldCreateSubsystem(Outer) && EngineTest::InScenario(GetScenario());
}

void UTestGISubsystemBase::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	InitializeDependencies(Collection);
	Record("Init:" + GetClass()->GetName());
}

void UTestGISubsystemBase::Deinitialize()
{
	Record("Deinit:" + GetClass()->GetName());
	Super::Deinitialize();
}

IMPLEMENT_CLASS(UTestDepA)
{
}

void UTestDepA::InitializeDependencies(FSubsystemCollectionBase& Collection)
{
	GotB = Collection.InitializeDependency<UTestDepB>();
	GotC = Collection.InitializeDependency(UTestDepC::StaticClass());
	GotWrongKind = Collection.InitializeDependency(UTestDefaultWorldSubsystem::StaticClass());
}

IMPLEMENT_CLASS(UTestDepB)
{
}

void UTestDepB::InitializeDependencies(FSubsystemCollectionBase& Collection) { Collection.InitializeDependency<UTestDepC>(); }

IMPLEMENT_CLASS(UTestDepC)
{
}

IMPLEMENT_CLASS(UTestRefuses)
{
}

bool UTestRefuses::ShouldCreateSubsystem(UObject*) const { return false; }

IMPLEMENT_CLASS(UTestAbstractBase, CLASS_Abstract)
{
}

IMPLEMENT_CLASS(UTestAbstractChild)
{
}

IMPLEMENT_CLASS(UTestConcreteParent)
{
}

IMPLEMENT_CLASS(UTestConcreteChild)
{
}

IMPLEMENT_CLASS(UTestStepAside)
{
}

bool UTestStepAside::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	return Super::ShouldCreateSubsystem(Outer) && GameInstance && !GameInstance->IsDedicatedServerInstance()
		&& !EngineTest::HasConcreteSubclass(GetClass());
}

IMPLEMENT_CLASS(UTestGameReplacement)
{
}

IMPLEMENT_CLASS(UTestNeedsStepAside)
{
}

void UTestNeedsStepAside::InitializeDependencies(FSubsystemCollectionBase& Collection)
{
	Got = Collection.InitializeDependency<UTestStepAside>();
}

// Local-player subsystems -----------------------------------------------------------

IMPLEMENT_CLASS(UTestPlayerSubsystem)
{
}

bool UTestPlayerSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	return Super::ShouldCreateSubsystem(Outer) && EngineTest::InScenario("Players");
}

FString UTestPlayerSubsystem::Tag() const
{
	ULocalPlayer* Player = GetLocalPlayer();
	return Player ? std::to_string(Player->GetControllerId()) : FString("?");
}

void UTestPlayerSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	Record("Init:" + Tag());
}

void UTestPlayerSubsystem::Deinitialize()
{
	Record("Deinit:" + Tag());
	Super::Deinitialize();
}

void UTestPlayerSubsystem::PlayerControllerChanged(APlayerController* NewPlayerController)
{
	Super::PlayerControllerChanged(NewPlayerController);
	Record("Controller:" + Tag() + ":" + GetNameSafe(NewPlayerController));
}

// World subsystems ----------------------------------------------------------------

IMPLEMENT_CLASS(UTestGameOnlyWorldSubsystem)
{
}

bool UTestGameOnlyWorldSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	return EngineTest::InScenario("Worlds") && Super::ShouldCreateSubsystem(Outer);
}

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

IMPLEMENT_CLASS(UTestDefaultWorldSubsystem)
{
}

bool UTestDefaultWorldSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	return EngineTest::InScenario("Worlds") && Super::ShouldCreateSubsystem(Outer);
}

IMPLEMENT_CLASS(UTestTickableWorldSubsystem)
{
}

bool UTestTickableWorldSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	return EngineTest::InScenario("Worlds") && Super::ShouldCreateSubsystem(Outer);
}

void UTestTickableWorldSubsystem::Tick(float DeltaTime)
{
	++Ticks;
	TickedSeconds += DeltaTime;
}

IMPLEMENT_CLASS(UTestLifetimeEngineSubsystem)
{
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

IMPLEMENT_CLASS(UTestLifetimeGISubsystem)
{
}

// Actors and game mode ------------------------------------------------------------

IMPLEMENT_CLASS(UTestComponent)
{
}

UTestComponent::UTestComponent() { PrimaryComponentTick.bCanEverTick = true; }

void UTestComponent::BeginPlay()
{
	Super::BeginPlay();
	Record("ComponentBeginPlay:" + GetOwner()->GetName());
}

void UTestComponent::EndPlay(const EEndPlayReason::Type Reason)
{
	Record("ComponentEndPlay:" + GetOwner()->GetName() + ":" + std::to_string(int32(Reason)));
	Super::EndPlay(Reason);
}

void UTestComponent::TickComponent(float, ELevelTick, FActorComponentTickFunction*) { ++Ticks; }

IMPLEMENT_CLASS(ATestActor)
{
	UPROPERTY_REG(Component, CPF_None);
}

ATestActor::ATestActor()
{
	PrimaryActorTick.bCanEverTick = true;
	Component = CreateDefaultSubobject<UTestComponent>("Component");
}

void ATestActor::BeginPlay()
{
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
	Record("ActorTick");
}

void ATestActor::Destroyed()
{
	Record("Destroyed:" + GetName());
	Super::Destroyed();
}

IMPLEMENT_CLASS(ATestPlayerController)
{
}

void ATestPlayerController::ReceivedPlayer()
{
	Super::ReceivedPlayer();
	Record("ReceivedPlayer");
}

IMPLEMENT_CLASS(ATestGameMode)
{
}

ATestGameMode::ATestGameMode() { PlayerControllerClass = ATestPlayerController::StaticClass(); }

void ATestGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
	Super::InitGame(MapName, Options, ErrorMessage);
	Record("InitGame");
}

APlayerController* ATestGameMode::Login(UPlayer* NewPlayer, ENetRole InRemoteRole, const FString& Portal, const FString& Options, FString& ErrorMessage)
{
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
	Record("PostLogin:" + GetNameSafe(NewPlayer->Player.Get()));
}

void ATestGameMode::Logout(AController* Exiting)
{
	Record("Logout");
	Super::Logout(Exiting);
}

IMPLEMENT_CLASS(UTestGameInstance)
{
}

void UTestGameInstance::Init()
{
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

IMPLEMENT_CLASS(UTestTimerTarget)
{
}

IMPLEMENT_CLASS(UTestCollected)
{
}

void UTestCollected::BeginDestroy()
{
	Record("Collected");
	Super::BeginDestroy();
}
