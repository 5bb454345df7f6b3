/*
 * Runs a component's life inside its owning actor, from registration to destruction. Registering
 * adds it to the owner and then, as the flags and the owner's progress call for, activates it,
 * initialises it and begins play; unregistering ends play and uninitialises before the owner lets
 * go. The flags bRegistered, bHasBeenInitialized and bHasBegunPlay keep a step from running twice,
 * so overrides of BeginPlay and EndPlay need to call the base. Remote calls and roles are answered
 * through the owner.
 */
#include "Components/ActorComponent.h"

#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "GameFramework/Actor.h"

UActorComponent::UActorComponent() = default;

AActor* UActorComponent::GetOwner() const { return GetTypedOuter<AActor>(); }

UWorld* UActorComponent::GetWorld() const
{
	AActor* Owner = GetOwner();
	return Owner ? Owner->GetWorld() : nullptr;
}

void UActorComponent::RegisterComponent()
{
	AActor* Owner = GetOwner();
	if (bRegistered || !Owner || Owner->IsActorBeingDestroyed())
	{
		return;
	}
	// Set before the hooks run, so a RegisterComponent call made from inside one returns at once.
	bRegistered = true;
	Owner->AddOwnedComponent(this);
	OnRegister();
	if (bAutoActivate && !bIsActive)
	{
		Activate();
	}
	// Registered after its actor's components were initialised: it initialises now.
	if (bWantsInitializeComponent && !bHasBeenInitialized && Owner->bComponentsInitialized)
	{
		// Set before the call, so an override that skips the base still counts as initialised and
		// gets its UninitializeComponent later.
		bHasBeenInitialized = true;
		InitializeComponent();
	}
	if (Owner->HasActorBegunPlay() && !bHasBegunPlay)
	{
		BeginPlay();
	}
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered)
	{
		return;
	}
	if (bHasBegunPlay)
	{
		EndPlay(EEndPlayReason::RemovedFromWorld);
	}
	if (bHasBeenInitialized)
	{
		UninitializeComponent();
		bHasBeenInitialized = false;
	}
	OnUnregister();
	bRegistered = false;
	if (AActor* Owner = GetOwner())
	{
		Owner->RemoveOwnedComponent(this);
	}
}

void UActorComponent::DestroyComponent(bool)
{
	// Play ends here first so that the reason is Destroyed; EndPlay clears bHasBegunPlay, and
	// UnregisterComponent then doesn't end it again as RemovedFromWorld.
	if (bHasBegunPlay)
	{
		EndPlay(EEndPlayReason::Destroyed);
	}
	UnregisterComponent();
	MarkAsGarbage();
}

void UActorComponent::InitializeComponent() { bHasBeenInitialized = true; }
void UActorComponent::UninitializeComponent() { bHasBeenInitialized = false; }
void UActorComponent::OnRegister() {}
void UActorComponent::OnUnregister() {}

void UActorComponent::BeginPlay()
{
	bHasBegunPlay = true;
	PrimaryComponentTick.SetTickFunctionEnable(PrimaryComponentTick.bCanEverTick && PrimaryComponentTick.bStartWithTickEnabled);
}

void UActorComponent::EndPlay(const EEndPlayReason::Type)
{
	bHasBegunPlay = false;
	PrimaryComponentTick.SetTickFunctionEnable(false);
}

void UActorComponent::TickComponent(float, ELevelTick, FActorComponentTickFunction*) {}

void UActorComponent::Activate(bool) { bIsActive = true; }
void UActorComponent::Deactivate() { bIsActive = false; }

void UActorComponent::SetComponentTickEnabled(bool bEnabled)
{
	PrimaryComponentTick.SetTickFunctionEnable(bEnabled && PrimaryComponentTick.bCanEverTick);
}

ENetRole UActorComponent::GetOwnerRole() const
{
	AActor* Owner = GetOwner();
	return Owner ? Owner->GetLocalRole() : ROLE_None;
}

void UActorComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const { (void)OutLifetimeProps; }

int32 UActorComponent::GetFunctionCallspace(UFunction* Function, void* Stack)
{
	AActor* Owner = GetOwner();
	return Owner ? Owner->GetFunctionCallspace(Function, Stack) : FunctionCallspace::Local;
}

// Needs an owner, its connection and that connection's driver; if one is null, it returns false
// and Invoke is not passed on.
bool UActorComponent::CallRemoteFunction(UFunction* Function, std::function<bool(UObject*)> Invoke)
{
	AActor* Owner = GetOwner();
	UNetConnection* Connection = Owner ? Owner->GetNetConnection() : nullptr;
	UNetDriver* Driver = Connection ? Connection->Driver.Get() : nullptr;
	return Driver && Driver->ProcessRemoteFunction(this, Function, Connection, std::move(Invoke));
}
