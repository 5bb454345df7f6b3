#pragma once
// Fast arrays: a replicated array whose items carry an id and a change key,
// so that only added, changed and removed items go over, and the client's
// items hear of it (PostReplicatedAdd, PostReplicatedChange,
// PreReplicatedRemove). The server marks what it changed (MarkItemDirty,
// MarkArrayDirty). A fast array structure declares NetDeltaSerialize and
// the WithNetDeltaSerializer trait, as on the engine.

#include "CoreMinimal.h"

#include <algorithm>
#include <type_traits>

/** What a delta replication works with: the server's copy of the structure being brought over (one machine: read directly). */
struct FNetDeltaSerializeInfo
{
	const void* Source = nullptr;
	/** Set when the client's copy changed. */
	bool bOutChanged = false;
};

/** Type traits of a structure's native operations; a structure specialises them to opt in. */
template <class CPPSTRUCT>
struct TStructOpsTypeTraitsBase2
{
	enum
	{
		WithNetDeltaSerializer = false,
	};
};
template <class CPPSTRUCT>
struct TStructOpsTypeTraits : public TStructOpsTypeTraitsBase2<CPPSTRUCT>
{
};

struct FFastArraySerializer;

struct FFastArraySerializerItem
{
	int32 ReplicationID = INDEX_NONE;
	int32 ReplicationKey = INDEX_NONE;
	int32 MostRecentArrayReplicationKey = INDEX_NONE;

	/** On the client, after the item arrived. */
	void PostReplicatedAdd(const FFastArraySerializer& InArraySerializer) { (void)InArraySerializer; }
	/** On the client, after the item changed. */
	void PostReplicatedChange(const FFastArraySerializer& InArraySerializer) { (void)InArraySerializer; }
	/** On the client, before the item goes. */
	void PreReplicatedRemove(const FFastArraySerializer& InArraySerializer) { (void)InArraySerializer; }
};

struct FFastArraySerializer
{
	int32 IDCounter = 0;
	int32 ArrayReplicationKey = 0;

	/** An item was added or changed: it goes over at the next replication. */
	void MarkItemDirty(FFastArraySerializerItem& Item)
	{
		if (Item.ReplicationID == INDEX_NONE)
		{
			Item.ReplicationID = ++IDCounter;
		}
		++Item.ReplicationKey;
		MarkArrayDirty();
	}
	/** Items were removed (or the array changed as a whole). */
	void MarkArrayDirty() { ++ArrayReplicationKey; }

	/**
	 * The body of a fast array's NetDeltaSerialize: brings Items (of
	 * ArraySerializer, the client's copy) up to the same member of the
	 * server's copy in DeltaParms, by item id and key.
	 */
	template <class Type, class SerializerType>
	static bool FastArrayDeltaSerialize(TArray<Type>& Items, FNetDeltaSerializeInfo& DeltaParms, SerializerType& ArraySerializer)
	{
		static_assert(std::is_base_of_v<FFastArraySerializerItem, Type> && std::is_base_of_v<FFastArraySerializer, SerializerType>);
		const SerializerType* From = static_cast<const SerializerType*>(DeltaParms.Source);
		if (!From || From == &ArraySerializer || From->ArrayReplicationKey == ArraySerializer.ArrayReplicationKey)
		{
			return true;
		}
		const ptrdiff_t ItemsOffset = reinterpret_cast<const char*>(&Items) - reinterpret_cast<const char*>(&ArraySerializer);
		const TArray<Type>& FromItems = *reinterpret_cast<const TArray<Type>*>(reinterpret_cast<const char*>(From) + ItemsOffset);
		const auto HasId = [](const TArray<Type>& List, int32 Id) {
			return std::any_of(List.begin(), List.end(), [Id](const Type& I) { return I.ReplicationID == Id; });
		};
		for (size_t Index = Items.size(); Index-- > 0;)
		{
			if (!HasId(FromItems, Items[Index].ReplicationID))
			{
				Items[Index].PreReplicatedRemove(ArraySerializer);
				Items.erase(Items.begin() + ptrdiff_t(Index));
				DeltaParms.bOutChanged = true;
			}
		}
		for (const Type& Source : FromItems)
		{
			if (Source.ReplicationID == INDEX_NONE)
			{
				continue; // never marked dirty: the server has not sent it
			}
			auto Found = std::find_if(Items.begin(), Items.end(), [&](const Type& I) { return I.ReplicationID == Source.ReplicationID; });
			if (Found == Items.end())
			{
				Items.push_back(Source);
				Items.back().MostRecentArrayReplicationKey = From->ArrayReplicationKey;
				DeltaParms.bOutChanged = true;
				Items.back().PostReplicatedAdd(ArraySerializer);
			}
			else if (Found->ReplicationKey != Source.ReplicationKey)
			{
				const size_t Index = size_t(Found - Items.begin());
				Items[Index] = Source;
				Items[Index].MostRecentArrayReplicationKey = From->ArrayReplicationKey;
				DeltaParms.bOutChanged = true;
				Items[Index].PostReplicatedChange(ArraySerializer);
			}
		}
		ArraySerializer.IDCounter = From->IDCounter;
		ArraySerializer.ArrayReplicationKey = From->ArrayReplicationKey;
		return true;
	}
};
