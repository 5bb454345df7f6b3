#pragma once
// Actors: objects placed in a world. A world spawns them (UWorld::SpawnActor),
// begins their play with its own, ticks them each frame and ends their play
// when they are destroyed or the world goes.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineTypes.h"
#include "Actor.generated.h"

class UActorComponent;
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

	// Components -------------------------------------------------------------
	/** Components of this actor, in the order they were added. */
	const TArray<UActorComponent*>& GetComponents() const { return OwnedComponents; }
	UActorComponent* FindComponentByClass(const TSubclassOf<UActorComponent>& ComponentClass) const;
	template <class T>
	T* FindComponentByClass() const
	{
		return static_cast<T*>(FindComponentByClass(T::StaticClass()));
	}
	/** Called by UActorComponent::RegisterComponent and the world's spawn for default components. */
	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);
	/** Marks a component made at run time (not by the class) as one of the actor's instance components. */
	void AddInstanceComponent(UActorComponent* Component);
	const TArray<UActorComponent*>& GetInstanceComponents() const { return InstanceComponents; }

	/** Ticks the actor (and then its components) for the world. */
	void TickActor(float DeltaSeconds, ELevelTick TickType);

	// View -------------------------------------------------------------------
	/** A view target's view: its first active camera component's (when it looks for one), else its eyes. */
	virtual void CalcCamera(float DeltaTime, struct FMinimalViewInfo& OutResult);
	/** Where the actor sees from and where it looks. */
	virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const;
	/** CalcCamera uses the actor's camera component. */
	UPROPERTY(EditAnywhere)
	bool bFindCameraComponentWhenViewTarget = true;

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
	EPlayState PlayState = EPlayState::NotBegun;
	bool bActorIsBeingDestroyed = false;
	bool bReplicates = false;
	ENetRole Role = ROLE_Authority;
	ENetRole RemoteRole = ROLE_None;
};
