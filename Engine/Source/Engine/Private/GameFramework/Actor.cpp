/*
 * Gives an actor its place in the world, its life cycle and its network role. The transform
 * belongs to RootComponent, so without a root the getters return neutral values and the setters do
 * nothing. PlayState runs from NotBegun through BeginningPlay and HasBegunPlay to Ended;
 * DispatchBeginPlay and RouteEndPlay guard those steps and call BeginPlay and EndPlay. The life
 * cycle and tick loops walk a copy of OwnedComponents, because the component code they call may
 * add or remove components. For remote functions, GetFunctionCallspace decides where a call runs
 * and CallRemoteFunction hands it to the net driver.
 */
#include "GameFramework/Actor.h"

#include "Camera/CameraTypes.h"
#include "Components/ActorComponent.h"
#include "Components/CameraComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "Net/UnrealNetwork.h"

#include <algorithm>

AActor::AActor() = default;

AActor::AActor(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer) {}

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	// Null is accepted and clears the root; a component of another actor is refused and the old
	// root stays.
	if (NewRootComponent && NewRootComponent->GetOwner() != this)
	{
		return false;
	}
	RootComponent = NewRootComponent;
	return true;
}

FVector AActor::GetActorLocation() const { return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector; }
FRotator AActor::GetActorRotation() const { return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator; }
FQuat AActor::GetActorQuat() const { return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity; }
FVector AActor::GetActorScale3D() const { return RootComponent ? RootComponent->GetComponentScale() : FVector::OneVector; }
FTransform AActor::GetActorTransform() const { return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity; }
FVector AActor::GetActorForwardVector() const { return GetActorQuat().GetForwardVector(); }
FVector AActor::GetActorRightVector() const { return GetActorQuat().GetRightVector(); }
FVector AActor::GetActorUpVector() const { return GetActorQuat().GetUpVector(); }

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		// Reset even though nothing moves, so that the caller doesn't read a hit from an earlier
		// call.
		if (OutSweepHitResult)
		{
			*OutSweepHitResult = FHitResult();
		}
		return false;
	}
	// MoveComponent takes an offset, not a target: going from X 10 to X 30 passes 20. With bSweep
	// set the move may end short of NewLocation.
	const FVector Delta = NewLocation - GetActorLocation();
	return RootComponent->MoveComponent(Delta, GetActorQuat(), bSweep, OutSweepHitResult, Teleport);
}

bool AActor::SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport)
{
	return SetActorRotation(NewRotation.Quaternion(), Teleport);
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	// The result of the move is dropped: true from this method means that there was a root to
	// turn, not that the rotation changed.
	RootComponent->MoveComponent(FVector::ZeroVector, NewRotation, false, nullptr, Teleport);
	return true;
}

bool AActor::SetActorLocationAndRotation(
	const FVector& NewLocation, const FRotator& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	return SetActorLocationAndRotation(NewLocation, NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

bool AActor::SetActorLocationAndRotation(
	const FVector& NewLocation, const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		if (OutSweepHitResult)
		{
			*OutSweepHitResult = FHitResult();
		}
		return false;
	}
	return RootComponent->MoveComponent(NewLocation - GetActorLocation(), NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void AActor::SetActorScale3D(const FVector& NewScale3D)
{
	if (RootComponent)
	{
		RootComponent->SetWorldScale3D(NewScale3D);
	}
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	// As with the rotation, true only says that a root existed; a sweep may still have stopped the
	// move early.
	RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
	return true;
}

// Checks whether the actor fits at the destination, then jumps there without a sweep, so that
// nothing in between blocks it.
bool AActor::TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest, bool bNoCheck)
{
	UWorld* World = GetWorld();
	if (!RootComponent || !World || bActorIsBeingDestroyed)
	{
		return false;
	}
	FVector NewLocation = DestLocation;
	const UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(RootComponent);
	// The search may shift NewLocation to a nearby free spot. It is skipped with bNoCheck, or when
	// the root has no query collision, and the destination is then taken as given.
	if (!bNoCheck && Primitive && Primitive->IsQueryCollisionEnabled() && !World->FindTeleportSpot(this, NewLocation, DestRotation))
	{
		return false;
	}
	// A test reports whether the teleport would work and leaves the actor where it is.
	if (!bIsATest)
	{
		RootComponent->MoveComponent(NewLocation - GetActorLocation(), DestRotation.Quaternion(), false, nullptr, ETeleportType::TeleportPhysics);
	}
	return true;
}

FBox AActor::GetComponentsBoundingBox(bool bNonColliding, bool bIncludeFromChildActors) const
{
	(void)bIncludeFromChildActors; // This layer has no child actors.
	// Starts out invalid and stays so when no component qualifies; GetActorBounds relies on this
	// to tell an empty result from a box at the origin.
	FBox Box(ForceInit);
	for (const UActorComponent* Component : OwnedComponents)
	{
		const UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component);
		if (Primitive && Primitive->IsRegistered() && (bNonColliding || Primitive->IsCollisionEnabled()))
		{
			Box += Primitive->Bounds.GetBox();
		}
	}
	return Box;
}

void AActor::GetActorBounds(bool bOnlyCollidingComponents, FVector& Origin, FVector& BoxExtent, bool bIncludeFromChildActors) const
{
	// The flag is inverted on the way: asking for colliding components only means leaving the
	// non-colliding ones out.
	const FBox Box = GetComponentsBoundingBox(!bOnlyCollidingComponents, bIncludeFromChildActors);
	if (Box.IsValid)
	{
		Box.GetCenterAndExtents(Origin, BoxExtent);
	}
	else
	{
		Origin = FVector::ZeroVector;
		BoxExtent = FVector::ZeroVector;
	}
}

void AActor::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	OutLocation = GetActorLocation();
	OutRotation = GetActorRotation();
}

void AActor::CalcCamera(float DeltaTime, FMinimalViewInfo& OutResult)
{
	if (bFindCameraComponentWhenViewTarget)
	{
		// The first active camera in the order of OwnedComponents wins. Without one, only location
		// and rotation are filled in from the eyes, and the rest of OutResult stays as the caller
		// set it.
		for (UActorComponent* Component : OwnedComponents)
		{
			UCameraComponent* Camera = Cast<UCameraComponent>(Component);
			if (Camera && Camera->IsActive())
			{
				Camera->GetCameraView(DeltaTime, OutResult);
				return;
			}
		}
	}
	GetActorEyesViewPoint(OutResult.Location, OutResult.Rotation);
}

void AActor::InitializeComponents()
{
	bComponentsInitialized = true;
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		if (Component && Component->IsRegistered() && Component->bWantsInitializeComponent && !Component->HasBeenInitialized())
		{
			// Marked before the call, so that a nested pass over the components doesn't initialize
			// this one twice.
			Component->bHasBeenInitialized = true;
			Component->InitializeComponent();
		}
	}
}

void AActor::UninitializeComponents()
{
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		if (Component && Component->HasBeenInitialized())
		{
			Component->UninitializeComponent();
			// Cleared after the call, so the component still counts as initialized while it cleans
			// up.
			Component->bHasBeenInitialized = false;
		}
	}
}

void AActor::BeginPlay()
{
	// Components registered now begin with their actor.
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		if (Component && Component->IsRegistered() && !Component->HasBegunPlay())
		{
			Component->BeginPlay();
		}
	}
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		// Components that aren't playing are skipped, which lets RouteEndPlay run the same loop
		// again after this one.
		if (Component && Component->HasBegunPlay())
		{
			Component->EndPlay(EndPlayReason);
		}
	}
}

void AActor::Tick(float) {}
void AActor::PostInitializeComponents() {}

void AActor::Destroyed()
{
	// Does nothing if play has already ended by another route, so EndPlay isn't called twice.
	RouteEndPlay(EEndPlayReason::Destroyed);
}

void AActor::DispatchBeginPlay()
{
	// Lets only the first call through; an actor that has ended can't begin again here.
	if (PlayState != EPlayState::NotBegun || bActorIsBeingDestroyed)
	{
		return;
	}
	// A state of its own for the time inside BeginPlay: RouteEndPlay accepts it, so an actor can
	// be destroyed from its own BeginPlay and still get EndPlay.
	PlayState = EPlayState::BeginningPlay;
	// Done before BeginPlay, so that an override which switches the tick on or off has the last
	// word.
	PrimaryActorTick.SetTickFunctionEnable(PrimaryActorTick.bCanEverTick && PrimaryActorTick.bStartWithTickEnabled);
	BeginPlay();
	// If BeginPlay ended the actor, the state is Ended by now and must not be set back to playing.
	if (PlayState == EPlayState::BeginningPlay)
	{
		PlayState = EPlayState::HasBegunPlay;
	}
	// A subclass that forgot Super::BeginPlay still gets its components started.
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		// PlayState is tested on each pass, because the BeginPlay of one component may end the
		// actor before the next one starts.
		if (Component && Component->IsRegistered() && !Component->HasBegunPlay() && PlayState == EPlayState::HasBegunPlay)
		{
			Component->BeginPlay();
		}
	}
}

void AActor::RouteEndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (PlayState != EPlayState::HasBegunPlay && PlayState != EPlayState::BeginningPlay)
	{
		return;
	}
	// Set before the callbacks, so that a nested call returns at the check above.
	PlayState = EPlayState::Ended;
	EndPlay(EndPlayReason);
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		// Ends the components that an EndPlay override left playing by not calling the base
		// method.
		if (Component && Component->HasBegunPlay())
		{
			Component->EndPlay(EndPlayReason);
		}
	}
	PrimaryActorTick.SetTickFunctionEnable(false);
	if (UWorld* World = GetWorld())
	{
		// Timers that call this object must not fire once its play is over.
		World->GetTimerManager().ClearAllTimersForObject(this);
	}
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	if (bActorIsBeingDestroyed)
	{
		// Also true while the destruction is still under way, so repeated calls are harmless.
		return true;
	}
	UWorld* World = GetWorld();
	if (!World)
	{
		// Not in a world: nothing plays; let the collector have it.
		bActorIsBeingDestroyed = true;
		MarkAsGarbage();
		return true;
	}
	return World->DestroyActor(this, bNetForce, bShouldModifyLevel);
}

void AActor::SetActorTickEnabled(bool bEnabled)
{
	// Can't switch on an actor that is set up never to tick or that is being destroyed; such a
	// request turns the tick off.
	PrimaryActorTick.SetTickFunctionEnable(bEnabled && PrimaryActorTick.bCanEverTick && !bActorIsBeingDestroyed);
}

UWorld* AActor::GetWorld() const
{
	// The world is found by climbing the outers rather than stored, so an actor created outside a
	// world gets null.
	return GetTypedOuter<UWorld>();
}

FTimerManager& AActor::GetWorldTimerManager() const
{
	UWorld* World = GetWorld();
	// Callers must know that the actor is in a world, since a reference can't be null.
	checkf(World, "the actor is not in a world");
	return World->GetTimerManager();
}

UGameInstance* AActor::GetGameInstance() const
{
	UWorld* World = GetWorld();
	return World ? World->GetGameInstance() : nullptr;
}

void AActor::AddInstanceComponent(UActorComponent* Component)
{
	if (Component && std::find(InstanceComponents.begin(), InstanceComponents.end(), Component) == InstanceComponents.end())
	{
		InstanceComponents.push_back(Component);
	}
}

void AActor::SetReplicates(bool bInReplicates)
{
	bReplicates = bInReplicates;
	if (Role == ROLE_Authority)
	{
		// Switching replication on resets the remote role to simulated proxy, so
		// SetAutonomousProxy has to be called after this, not before.
		RemoteRole = bInReplicates ? ROLE_SimulatedProxy : ROLE_None;
	}
}

void AActor::SetAutonomousProxy(bool bInAutonomousProxy)
{
	if (bReplicates && Role == ROLE_Authority)
	{
		RemoteRole = bInAutonomousProxy ? ROLE_AutonomousProxy : ROLE_SimulatedProxy;
	}
}

// Climbs the owners until an override supplies a connection; an actor at the top without one gives
// null.
UNetConnection* AActor::GetNetConnection() const { return Owner ? Owner->GetNetConnection() : nullptr; }

void AActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const { DOREPLIFETIME(AActor, Owner); }

int32 AActor::GetFunctionCallspace(UFunction* Function, void* Stack)
{
	(void)Stack;
	// Only a net function on a client without authority goes further; everything else runs here.
	if (!Function || !Function->HasAnyFunctionFlags(FUNC_Net) || GetNetMode() != NM_Client || HasAuthority())
	{
		return FunctionCallspace::Local;
	}
	if (Function->HasAnyFunctionFlags(FUNC_NetServer))
	{
		// A server function needs an open connection through the owners. Without one it is dropped
		// with a warning, and net functions of other kinds are dropped silently.
		if (UNetConnection* Connection = GetNetConnection(); Connection && !Connection->IsClosed())
		{
			return FunctionCallspace::Remote;
		}
		UE_LOG(LogNet, Warning, "No owning connection for actor %s. Function %s will not be processed.", GetName().c_str(), Function->GetName().c_str());
	}
	return FunctionCallspace::Absorbed;
}

bool AActor::CallRemoteFunction(UFunction* Function, std::function<bool(UObject*)> Invoke)
{
	UNetConnection* Connection = GetNetConnection();
	UNetDriver* Driver = Connection ? Connection->Driver.Get() : nullptr;
	return Driver && Driver->ProcessRemoteFunction(this, Function, Connection, std::move(Invoke));
}

ENetMode AActor::GetNetMode() const
{
	UWorld* World = GetWorld();
	// An actor outside a world counts as standalone, so its net functions run locally.
	return World ? World->GetNetMode() : NM_Standalone;
}

bool AActor::ActorHasTag(FName Tag) const
{
	return !Tag.IsNone() && std::find(Tags.begin(), Tags.end(), Tag) != Tags.end();
}

UActorComponent* AActor::FindComponentByClass(const TSubclassOf<UActorComponent>& ComponentClass) const
{
	UClass* Class = ComponentClass.Get();
	if (!Class)
	{
		return nullptr;
	}
	// Returns the first match in the order the components were added; subclasses of the class
	// match too.
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component && Component->IsA(Class))
		{
			return Component;
		}
	}
	return nullptr;
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	if (Component && std::find(OwnedComponents.begin(), OwnedComponents.end(), Component) == OwnedComponents.end())
	{
		OwnedComponents.push_back(Component);
	}
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.erase(std::remove(OwnedComponents.begin(), OwnedComponents.end(), Component), OwnedComponents.end());
}

void AActor::TickActor(float DeltaSeconds, ELevelTick TickType)
{
	const bool bPaused = TickType == LEVELTICK_PauseTick;
	// Time dilation reaches the actor and its components alike: a frame of 0.02 seconds with a
	// dilation of 0.5 ticks them with 0.01.
	const float ActorDelta = DeltaSeconds * CustomTimeDilation;
	if (PrimaryActorTick.IsTickFunctionEnabled() && (!bPaused || PrimaryActorTick.bTickEvenWhenPaused))
	{
		Tick(ActorDelta);
	}
	const TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		// Tested on each pass, as the actor's own tick or that of a component may have destroyed
		// the actor.
		if (bActorIsBeingDestroyed)
		{
			break;
		}
		// The actor's own tick switch isn't consulted, so components keep ticking when it is off.
		if (Component && Component->HasBegunPlay() && Component->IsComponentTickEnabled()
			&& (!bPaused || Component->PrimaryComponentTick.bTickEvenWhenPaused))
		{
			Component->TickComponent(ActorDelta, TickType, &Component->PrimaryComponentTick);
		}
	}
}
