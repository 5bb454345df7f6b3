#pragma once
// Components: parts of an actor (its outer), begun, ticked and ended with it.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineTypes.h"
#include "ActorComponent.generated.h"

class AActor;
struct FLifetimeProperty;

UCLASS(Abstract)
class UActorComponent : public UObject
{
	GENERATED_BODY()

public:
	UActorComponent();

	/** Ticking of this component: off unless a subclass sets bCanEverTick. */
	FActorComponentTickFunction PrimaryComponentTick;
	/** Activates itself when registered. */
	bool bAutoActivate = true;
	/** InitializeComponent runs for it when its actor's components are initialised (spawn, or registering later). */
	bool bWantsInitializeComponent = false;

	/** The actor this component belongs to (its outer). */
	AActor* GetOwner() const;
	UWorld* GetWorld() const override;

	/** Joins the owner's components; begins play at once when the owner already has. */
	void RegisterComponent();
	void UnregisterComponent();
	bool IsRegistered() const { return bRegistered; }
	/** Unregisters the component and lets the collector take it. */
	void DestroyComponent(bool bPromoteChildren = false);

	/** Once, after registration, for components that want it (before BeginPlay). */
	virtual void InitializeComponent();
	virtual void UninitializeComponent();
	bool HasBeenInitialized() const { return bHasBeenInitialized; }
	/** Joined (or left) its owner's components in the world. */
	virtual void OnRegister();
	virtual void OnUnregister();

	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);
	bool HasBegunPlay() const { return bHasBegunPlay; }

	virtual void Activate(bool bReset = false);
	virtual void Deactivate();
	bool IsActive() const { return bIsActive; }

	// Networking -------------------------------------------------------------
	/** Whether the component's copy goes to clients with its actor's. */
	bool GetIsReplicated() const { return bReplicates; }
	void SetIsReplicated(bool bShouldReplicate) { bReplicates = bShouldReplicate; }
	/** For constructors: the class replicates unless told otherwise. */
	void SetIsReplicatedByDefault(bool bNewReplicates) { bReplicates = bNewReplicates; }
	ENetRole GetOwnerRole() const;
	/** The replicated properties of the class (DOREPLIFETIME); overrides call Super. */
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const;
	/** Network calls go where the owner's would. */
	int32 GetFunctionCallspace(UFunction* Function, void* Stack) override;
	bool CallRemoteFunction(UFunction* Function, std::function<bool(UObject*)> Invoke) override;

	void SetComponentTickEnabled(bool bEnabled);
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }

private:
	friend class AActor;
	bool bRegistered = false;
	bool bHasBeenInitialized = false;
	bool bHasBegunPlay = false;
	bool bIsActive = false;
	bool bReplicates = false;
};
