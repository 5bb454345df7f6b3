#pragma once
// Actors: objects placed in a world. A world spawns them (UWorld::SpawnActor),
// begins their play with its own, ticks them each frame and ends their play
// when they are destroyed or the world goes.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineTypes.h"
#include "Engine/HitResult.h"
#include "Actor.generated.h"

class UActorComponent;
class UInputComponent;
class USceneComponent;
class UPrimitiveComponent;
struct FMinimalViewInfo;
class UGameInstance;
class UNetConnection;
class FTimerManager;
struct FLifetimeProperty;

UCLASS()
class AActor : public UObject
{
	GENERATED_BODY()

public:
	AActor();
	explicit AActor(const FObjectInitializer& ObjectInitializer);

	/** Ticking of this actor: off unless a subclass sets bCanEverTick. */
	FActorTickFunction PrimaryActorTick;
	/** Scales the world's delta time for this actor. */
	UPROPERTY()
	float CustomTimeDilation = 1.f;
	/** Free-form tags (ActorHasTag). */
	UPROPERTY(EditAnywhere)
	TArray<FName> Tags;

	// Play -----------------------------------------------------------------
	/** Called once when play begins for this actor; call Super (it begins the components' play). */
	virtual void BeginPlay();
	/** Called once when play ends; call Super (it ends the components' play). */
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	/** Each frame while ticking is enabled. */
	virtual void Tick(float DeltaSeconds);
	/** After the actor and its default components exist, before BeginPlay. */
	virtual void PostInitializeComponents();
	/** Called when the actor is being destroyed (before EndPlay). */
	virtual void Destroyed();

	/** Begins play unless it has; the world calls it. */
	void DispatchBeginPlay();
	/** Ends play when it had begun; clears the actor's world timers. */
	void RouteEndPlay(const EEndPlayReason::Type EndPlayReason);
	bool HasActorBegunPlay() const { return PlayState == EPlayState::HasBegunPlay; }
	bool IsActorBeginningPlay() const { return PlayState == EPlayState::BeginningPlay; }

	/** Takes the actor out of its world: Destroyed, EndPlay, then it is collected. */
	bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }

	void SetActorTickEnabled(bool bEnabled);
	bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }

	// World ------------------------------------------------------------------
	UWorld* GetWorld() const override;
	FTimerManager& GetWorldTimerManager() const;
	UGameInstance* GetGameInstance() const;
	template <class T>
	T* GetGameInstance() const
	{
		return Cast<T>(GetGameInstance());
	}
	ENetMode GetNetMode() const;
	/** Authority where the actor was spawned; a client's copy of a server actor is a proxy. */
	ENetRole GetLocalRole() const { return Role; }
	ENetRole GetRemoteRole() const { return RemoteRole; }
	bool HasAuthority() const { return GetLocalRole() == ROLE_Authority; }

	// Networking ---------------------------------------------------------------
	/** Whether the server gives clients a copy of this actor (and keeps its replicated properties up to date). */
	bool GetIsReplicated() const { return bReplicates; }
	void SetReplicates(bool bInReplicates);
	/** On the server: the owning client's copy acts for its player (a remote player's controller). */
	void SetAutonomousProxy(bool bInAutonomousProxy);
	/** Goes only to the connection that owns it (see GetNetConnection). */
	bool bOnlyRelevantToOwner = false;
	/** Asks for the actor to be replicated soon; every server tick replicates here, so it changes nothing. */
	void ForceNetUpdate() {}
	/** The connection that owns this actor: its owner's (a player controller's own, at the end of the chain). */
	virtual UNetConnection* GetNetConnection() const;
	/** The replicated properties of the class (DOREPLIFETIME); overrides call Super. */
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const;
	/** A client's server call goes to the server when the client owns the actor, and nowhere when it does not. */
	int32 GetFunctionCallspace(UFunction* Function, void* Stack) override;
	bool CallRemoteFunction(UFunction* Function, std::function<bool(UObject*)> Invoke) override;

	AActor* GetOwner() const { return Owner; }
	virtual void SetOwner(AActor* NewOwner) { Owner = NewOwner; }
	bool ActorHasTag(FName Tag) const;

	// Place in the world ----------------------------------------------------------
	/** The component that gives the actor its transform (null: the actor has no place; its location is zero). */
	USceneComponent* GetRootComponent() const { return RootComponent; }
	/** False when the component belongs to another actor. */
	bool SetRootComponent(USceneComponent* NewRootComponent);
	FVector GetActorLocation() const;
	FRotator GetActorRotation() const;
	FQuat GetActorQuat() const;
	FVector GetActorScale3D() const;
	FTransform GetActorTransform() const;
	FVector GetActorForwardVector() const;
	FVector GetActorRightVector() const;
	FVector GetActorUpVector() const;
	/** Moves the root; with bSweep it stops at the first blocking primitive (OutSweepHitResult). False without a root. */
	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(const FVector& NewScale3D);
	bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	/**
	 * Moves the actor to DestLocation, turned to DestRotation. Where its
	 * collision would stand inside something blocking, the nearest free spot
	 * close by is taken; false (and the actor stays) when there is none.
	 * bIsATest only finds out; bNoCheck skips the check.
	 */
	virtual bool TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest = false, bool bNoCheck = false);
	/** The box around the actor's primitives (only colliding ones unless bNonColliding); child actors never count. */
	virtual FBox GetComponentsBoundingBox(bool bNonColliding = false, bool bIncludeFromChildActors = false) const;
	/** Origin and half size of GetComponentsBoundingBox (zero when it holds nothing). */
	void GetActorBounds(bool bOnlyCollidingComponents, FVector& Origin, FVector& BoxExtent, bool bIncludeFromChildActors = false) const;
	/** Where the actor sees from: its location and rotation (a pawn: its eyes and control rotation). */
	virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const;
	/** The view of the actor as a view target: its first active camera component's, else its eyes'. */
	virtual void CalcCamera(float DeltaTime, FMinimalViewInfo& OutResult);
	/** As a view target, look through the first camera component (when there is one). */
	bool bFindCameraComponentWhenViewTarget = true;
	/** What a spawn of this class does when the actor would stand in something blocking (a spawn's own setting wins). */
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingMethod = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	/** The actor this one is a child actor of (a child actor component's); never so here. */
	AActor* GetParentActor() const { return nullptr; }

	// Components -------------------------------------------------------------
	/** Components of this actor, in the order they were added. */
	const TArray<UActorComponent*>& GetComponents() const { return OwnedComponents; }
	UActorComponent* FindComponentByClass(const TSubclassOf<UActorComponent>& ComponentClass) const;
	template <class T>
	T* FindComponentByClass() const
	{
		return static_cast<T*>(FindComponentByClass(T::StaticClass()));
	}
	template <class T>
	void GetComponents(TArray<T*>& OutComponents, bool bIncludeFromChildActors = false) const
	{
		(void)bIncludeFromChildActors;
		OutComponents.clear();
		for (UActorComponent* Component : OwnedComponents)
		{
			if (T* Typed = Cast<T>(Component))
			{
				OutComponents.push_back(Typed);
			}
		}
	}
	/** Runs InitializeComponent on the registered components that want it and have not had it. */
	void InitializeComponents();
	void UninitializeComponents();
	/** Called by UActorComponent::RegisterComponent and the world's spawn for default components. */
	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);
	/** Marks a component made at run time (not by the class) as one of the actor's instance components. */
	void AddInstanceComponent(UActorComponent* Component);
	const TArray<UActorComponent*>& GetInstanceComponents() const { return InstanceComponents; }

	/** Ticks the actor (and then its components) for the world. */
	void TickActor(float DeltaSeconds, ELevelTick TickType);

	/** The actor's input bindings: a player controller's own, or a possessed pawn's (made for its local player). */
	UPROPERTY(Transient)
	TObjectPtr<UInputComponent> InputComponent;

private:
	enum class EPlayState : uint8
	{
		NotBegun,
		BeginningPlay,
		HasBegunPlay,
		Ended,
	};

	friend class UWorld;
	friend class UNetDriver;
	UPROPERTY()
	AActor* Owner = nullptr;
	UPROPERTY(Transient)
	TArray<UActorComponent*> OwnedComponents;
	UPROPERTY(Transient)
	TArray<UActorComponent*> InstanceComponents;

protected:
	UPROPERTY()
	USceneComponent* RootComponent = nullptr;

private:
	EPlayState PlayState = EPlayState::NotBegun;
	friend class UActorComponent;
	bool bComponentsInitialized = false;
	bool bActorIsBeingDestroyed = false;
	bool bReplicates = false;
	ENetRole Role = ROLE_Authority;
	ENetRole RemoteRole = ROLE_None;
};
