#pragma once
// Bound to one Blueprint-assignable event of a watched object: every firing
// becomes a record with the event's parameters.

#include "CoreMinimal.h"
#include "Engine/LocalPlayer.h"
#include "Delegates/Delegate.h"
#include "UObject/Object.h"
#include "UObject/ScriptDelegates.h"
#include "Events/NorvaLabEventRecord.h"
#include "NorvaLabEventListener.generated.h"

class FMulticastDelegateProperty;

DECLARE_DELEGATE_OneParam(FNorvaLabOnListenerFired, const FNorvaLabEventRecord&);

UCLASS(Transient)
class UNorvaLabEventListener : public UObject
{
	GENERATED_BODY()

public:
	/**
	 * Unbinds, then binds to Property on Object. Refused when the object is
	 * not of the property's class or the event has no signature. Player, when
	 * given, names the player whose current index the records carry.
	 */
	bool Bind(UObject* Object, FMulticastDelegateProperty* InProperty, int32 InPlayerIndex, ULocalPlayer* InPlayer, FNorvaLabOnListenerFired InOnFired);
	void Unbind();

	void BeginDestroy() override;
	void ProcessEvent(UFunction* Function, void* Parms) override;

	UObject* GetTarget() const { return Target.Get(); }
	bool HasTarget() const { return Target.IsValid(); }
	ULocalPlayer* GetPlayer() const { return Player.Get(); }
	bool IsForPlayer(const ULocalPlayer* InPlayer) const;
	const FMulticastDelegateProperty* GetProperty() const { return Property; }

	TWeakObjectPtr<UObject> Target;
	FMulticastDelegateProperty* Property = nullptr;
	FScriptDelegate HandleFiredBinding;
	int32 PlayerIndex = -1;
	/** The player the listener watches for, kept by identity so that records follow it when indices shift. */
	TWeakObjectPtr<ULocalPlayer> Player;
	FNorvaLabOnListenerFired OnFired;

private:
	/** The event's binding; it runs with the event's parameters, read in ProcessEvent. */
	UFUNCTION()
	void HandleFired();

	/** The player's current index, or the index given when no player was. */
	int32 ResolvePlayerIndex() const;
};
