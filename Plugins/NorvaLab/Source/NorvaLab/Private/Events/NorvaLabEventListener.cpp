/*
 * Turns a firing of a reflected multicast event into an event record. Bind attaches HandleFired to
 * the event by name; when the event fires, ProcessEvent catches that call, reads the parameters
 * through the event's signature and hands the record to OnFired, so the empty body of HandleFired
 * does not matter. Unbind ends the link.
 */
#include "Events/NorvaLabEventListener.h"

#include "Engine/LocalPlayer.h"
#include "NorvaLabFunctions.h"
#include "UObject/UnrealType.h"

namespace
{
const FName HandleFiredName("HandleFired");
}

bool UNorvaLabEventListener::Bind(UObject* Object, FMulticastDelegateProperty* InProperty, int32 InPlayerIndex, ULocalPlayer* InPlayer,
	FNorvaLabOnListenerFired InOnFired)
{
	Unbind();
	if (!Object || !InProperty || !InProperty->SignatureFunction)
	{
		return false;
	}
	const UClass* Declaring = InProperty->GetOwnerClass();
	// The property finds its delegate inside the object by class layout, so an object of another
	// class would give it the wrong memory.
	if (!Declaring || !Object->GetClass()->IsChildOf(Declaring))
	{
		return false;
	}
	Target = Object;
	Property = InProperty;
	PlayerIndex = InPlayerIndex;
	Player = InPlayer;
	OnFired = MoveTemp(InOnFired);
	HandleFiredBinding.BindUFunction(this, HandleFiredName);
	if (!Property->AddDelegate(HandleFiredBinding, Object))
	{
		Unbind();
		return false;
	}
	return true;
}

void UNorvaLabEventListener::Unbind()
{
	// Bind also comes here, first and after a failed AddDelegate, so this must cope with fields
	// that are not set.
	if (Property && Target.IsValid() && HandleFiredBinding.IsBound())
	{
		Property->RemoveDelegate(HandleFiredBinding, Target.Get());
	}
	HandleFiredBinding.Clear();
	Target.Reset();
	Property = nullptr;
	Player.Reset();
	OnFired.Unbind();
}

void UNorvaLabEventListener::BeginDestroy()
{
	Unbind();
	Super::BeginDestroy();
}

bool UNorvaLabEventListener::IsForPlayer(const ULocalPlayer* InPlayer) const { return InPlayer && Player.Get() == InPlayer; }

int32 UNorvaLabEventListener::ResolvePlayerIndex() const
{
	// Indices shift when an earlier player leaves: a listener bound to player 1 reports 0 once
	// player 0 is gone. Without a player, the index given to Bind stands.
	if (!Player.IsExplicitlyNull())
	{
		return NorvaLab::GetLocalPlayerIndex(Player);
	}
	return PlayerIndex;
}

void UNorvaLabEventListener::HandleFired() {}

void UNorvaLabEventListener::ProcessEvent(UFunction* Function, void* Parms)
{
	// HandleFired takes no parameters, but the event calls it with its own block: read it through the event's signature.
	if (!Function || Function->GetFName() != HandleFiredName || !Property)
	{
		Super::ProcessEvent(Function, Parms);
		return;
	}
	if (!Player.IsExplicitlyNull() && !Player.IsValid())
	{
		// The player this listener watched for has left: nobody is left to show the record to.
		return;
	}
	FNorvaLabEventRecord Record;
	Record.Owner = Property->GetOwnerClass() ? Property->GetOwnerClass()->GetFName() : NAME_None;
	Record.Member = Property->GetFName();
	Record.Kind = ENorvaLabCardKind::Event;
	Record.PlayerIndex = ResolvePlayerIndex();
	Record.Source = Target;
	Record.Count = 1;
	if (Parms && Property->SignatureFunction)
	{
		NorvaLab::MakePinsFromParameters(Property->SignatureFunction, Parms, Record.Pins);
	}
	OnFired.ExecuteIfBound(Record);
}
