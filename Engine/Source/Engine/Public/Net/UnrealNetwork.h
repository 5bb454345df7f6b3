#pragma once
// Replicated properties. A replicated class lists them in
// GetLifetimeReplicatedProps with the DOREPLIFETIME macros; a property whose
// UPROPERTY says ReplicatedUsing=OnRep_X gets its reflected OnRep_X called on
// the client's copy when a replication changed it.

#include "CoreMinimal.h"
#include "Net/Serialization/FastArraySerializer.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

#include <functional>
#include <type_traits>

/** Which connections a property goes to. */
enum ELifetimeCondition
{
	COND_None = 0,
	/** Only the connection that owns the actor. */
	COND_OwnerOnly = 3,
	/** Every connection but the owner's. */
	COND_SkipOwner = 4,
};

/** When the rep-notify runs: only for a changed value (OnChanged), or at every replication that touched it. */
enum ELifetimeRepNotifyCondition
{
	REPNOTIFY_OnChanged = 0,
	REPNOTIFY_Always = 1,
};

/** Maps a server object to the client's copy of it on the connection being replicated to (null when it has none). */
using FNetObjectMapper = std::function<UObject*(const UObject*)>;

/** One replicated property of a class. */
struct FLifetimeProperty
{
	FName PropertyName;
	ELifetimeCondition Condition = COND_None;
	ELifetimeRepNotifyCondition RepNotifyCondition = REPNOTIFY_OnChanged;
	/** Brings the client's copy (To) up to the server's (From); true when To changed. */
	std::function<bool(const UObject* From, UObject* To, const FNetObjectMapper& Map)> Replicate;
};

namespace NorvaNet
{
template <class T>
struct TObjectRef
{
	static constexpr bool bIsRef = false;
};
template <class T>
struct TObjectRef<T*>
{
	static constexpr bool bIsRef = std::is_base_of_v<UObject, T>;
	static UObject* Get(T* P) { return P; }
	static T* From(UObject* O) { return static_cast<T*>(O); }
};
template <class T>
struct TObjectRef<TObjectPtr<T>>
{
	static constexpr bool bIsRef = true;
	static UObject* Get(const TObjectPtr<T>& P) { return P.Get(); }
	static T* From(UObject* O) { return static_cast<T*>(O); }
};

template <class T>
bool ReplicateValue(const T& From, T& To, const FNetObjectMapper& Map)
{
	if constexpr (TObjectRef<T>::bIsRef)
	{
		// A reference goes over as the client's copy of the object.
		UObject* Source = TObjectRef<T>::Get(From);
		UObject* Mapped = Source ? Map(Source) : nullptr;
		if (Mapped == TObjectRef<T>::Get(To))
		{
			return false;
		}
		To = TObjectRef<T>::From(Mapped);
		return true;
	}
	else if constexpr (TStructOpsTypeTraits<T>::WithNetDeltaSerializer)
	{
		FNetDeltaSerializeInfo Info;
		Info.Source = &From;
		To.NetDeltaSerialize(Info);
		return Info.bOutChanged;
	}
	else
	{
		(void)Map;
		if (To == From)
		{
			return false;
		}
		To = From;
		return true;
	}
}

template <class C, class T>
FLifetimeProperty MakeLifetimeProperty(T C::*Member, const char* Name, ELifetimeCondition Condition, ELifetimeRepNotifyCondition Notify)
{
	FLifetimeProperty Property;
	Property.PropertyName = FName(Name);
	Property.Condition = Condition;
	Property.RepNotifyCondition = Notify;
	Property.Replicate = [Member](const UObject* From, UObject* To, const FNetObjectMapper& Map) {
		return ReplicateValue(static_cast<const C*>(From)->*Member, static_cast<C*>(To)->*Member, Map);
	};
	return Property;
}
} // namespace NorvaNet

#define DOREPLIFETIME(c, v) OutLifetimeProps.push_back(::NorvaNet::MakeLifetimeProperty(&c::v, #v, COND_None, REPNOTIFY_OnChanged))
#define DOREPLIFETIME_CONDITION(c, v, cond) OutLifetimeProps.push_back(::NorvaNet::MakeLifetimeProperty(&c::v, #v, cond, REPNOTIFY_OnChanged))
#define DOREPLIFETIME_CONDITION_NOTIFY(c, v, cond, rncond) OutLifetimeProps.push_back(::NorvaNet::MakeLifetimeProperty(&c::v, #v, cond, rncond))
