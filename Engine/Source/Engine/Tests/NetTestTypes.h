/*
 * Declares a component whose properties cover the ways a value can reach a client: to everyone, to
 * the owner only, to everyone but the owner, and as a list sent item by item. Arrivals are noted
 * in Heard, so a test can compare what was notified and in which order.
 */
#pragma once
// A replicated component with one property per replication condition, a
// fast array and a validated server call, for the replication tests.

#include "Components/ActorComponent.h"
#include "Net/Serialization/FastArraySerializer.h"
#include "NetTestTypes.generated.h"

class UNetTestComponent;

USTRUCT()
struct FNetTestItem : public FFastArraySerializerItem
{
	GENERATED_BODY()

	UPROPERTY()
	int32 Value = 0;

	void PostReplicatedAdd(const struct FNetTestList& InArraySerializer);
	void PostReplicatedChange(const struct FNetTestList& InArraySerializer);
	void PreReplicatedRemove(const struct FNetTestList& InArraySerializer);
};

USTRUCT()
struct FNetTestList : public FFastArraySerializer
{
	GENERATED_BODY()

	UPROPERTY()
	TArray<FNetTestItem> Items;

	// Not a UPROPERTY, so it is not replicated and each copy keeps the pointer its own constructor
	// set.
	UNetTestComponent* Owner = nullptr;

	bool NetDeltaSerialize(FNetDeltaSerializeInfo& DeltaParms)
	{
		return FFastArraySerializer::FastArrayDeltaSerialize<FNetTestItem, FNetTestList>(Items, DeltaParms, *this);
	}
};

template <>
struct TStructOpsTypeTraits<FNetTestList> : public TStructOpsTypeTraitsBase2<FNetTestList>
{
	enum
	{
		// Tells the engine that the struct has its own NetDeltaSerialize; without it the list
		// would replicate as a plain property and the item callbacks would not run.
		WithNetDeltaSerializer = true,
	};
};

UCLASS()
class UNetTestComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UNetTestComponent();

	UPROPERTY(ReplicatedUsing = OnRep_Counter)
	int32 Counter = 0;
	UPROPERTY(Replicated)
	FString OwnerNote;
	UPROPERTY(Replicated)
	FString OthersNote;
	UPROPERTY(Replicated)
	FNetTestList List;

	/** What the client's copy heard, in order. */
	TArray<FString> Heard;

	UFUNCTION()
	void OnRep_Counter();

	/** Negative values fail validation. */
	UFUNCTION(Server, Reliable, WithValidation)
	void ServerSetCounter(int32 Value);
	void ServerSetCounter_Implementation(int32 Value);
	bool ServerSetCounter_Validate(int32 Value);

	void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
};
