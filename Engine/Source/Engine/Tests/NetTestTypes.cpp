/*
 * Gives the replication tests something to observe: the callbacks that run when a value or list
 * item arrives append a line to the component's Heard list. List items reach that list through the
 * Owner pointer of the array holding them.
 */
#include "NetTestTypes.h"

#include "Net/UnrealNetwork.h"

void FNetTestItem::PostReplicatedAdd(const FNetTestList& InArraySerializer)
{
	InArraySerializer.Owner->Heard.push_back("Add " + std::to_string(Value));
}

void FNetTestItem::PostReplicatedChange(const FNetTestList& InArraySerializer)
{
	InArraySerializer.Owner->Heard.push_back("Change " + std::to_string(Value));
}

void FNetTestItem::PreReplicatedRemove(const FNetTestList& InArraySerializer)
{
	InArraySerializer.Owner->Heard.push_back("Remove " + std::to_string(Value));
}

UNetTestComponent::UNetTestComponent()
{
	SetIsReplicatedByDefault(true);
	// Each component, on the server or a client, points its list at itself here; the item
	// callbacks dereference Owner without a check.
	List.Owner = this;
}

void UNetTestComponent::OnRep_Counter() { Heard.push_back("Counter " + std::to_string(Counter)); }

void UNetTestComponent::ServerSetCounter_Implementation(int32 Value) { Counter = Value; }

bool UNetTestComponent::ServerSetCounter_Validate(int32 Value) { return Value >= 0; }

void UNetTestComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(UNetTestComponent, Counter);
	DOREPLIFETIME_CONDITION(UNetTestComponent, OwnerNote, COND_OwnerOnly);
	DOREPLIFETIME_CONDITION(UNetTestComponent, OthersNote, COND_SkipOwner);
	DOREPLIFETIME(UNetTestComponent, List);
}
