#pragma once
// The object array, the name hash and the construction context: state the
// object system shares between its source files.

#include "UObject/Object.h"

#include <deque>
#include <shared_mutex>
#include <vector>

namespace NorvaUObject
{
enum EInternalFlags : uint32
{
	IF_None = 0,
	IF_RootSet = 1 << 0,
	IF_Garbage = 1 << 1,
	IF_Unreachable = 1 << 2,
	IF_Reachable = 1 << 3, // mark bit of the running collection
	IF_BeginDestroyRouted = 1 << 4,
	IF_GarbageChecked = 1 << 5, // the collection worked out IF_GarbageOuter
	IF_GarbageOuter = 1 << 6, // this object or one of its outers is garbage
};

struct FObjectItem
{
	UObject* Object = nullptr;
	int32 Serial = 0;
	uint32 Flags = IF_None;
};

struct FOuterNameKey
{
	const UObject* Outer = nullptr;
	FName Name;
	bool operator==(const FOuterNameKey& O) const { return Outer == O.Outer && Name == O.Name; }
};
struct FOuterNameKeyHash
{
	size_t operator()(const FOuterNameKey& K) const
	{
		uint64 H = uint64(reinterpret_cast<uintptr_t>(K.Outer)) * 0x9E3779B97F4A7C15ull;
		H ^= uint64(GetTypeHash(K.Name)) + 0x632BE59BD9B4E019ull + (H << 6) + (H >> 2);
		H ^= H >> 31;
		H *= 0xBF58476D1CE4E5B9ull;
		return size_t(H ^ (H >> 32));
	}
};
struct FNameKeyHash
{
	size_t operator()(FName Name) const
	{
		uint64 H = uint64(GetTypeHash(Name)) * 0x9E3779B97F4A7C15ull;
		H ^= H >> 29;
		H *= 0xBF58476D1CE4E5B9ull;
		return size_t(H ^ (H >> 32));
	}
};

/**
 * The object system's name look-ups: an open-addressed table (linear probing,
 * deletion by shifting back), so creating an object costs one probe into one
 * array rather than a node allocation and the pointer chase of a bucket list
 * in a table of every named object. Keys are unique; a slot is empty when its
 * bUsed is false.
 */
template <class KeyType, class ValueType, class HashType>
class TObjectNameTable
{
public:
	ValueType* Find(const KeyType& Key)
	{
		if (Count == 0)
		{
			return nullptr;
		}
		const size_t Hash = HashType()(Key);
		for (size_t At = Hash & Mask;; At = (At + 1) & Mask)
		{
			FSlot& Slot = Slots[At];
			if (!Slot.bUsed)
			{
				return nullptr;
			}
			if (Slot.Hash == Hash && Slot.Key == Key)
			{
				return &Slot.Value;
			}
		}
	}
	const ValueType* Find(const KeyType& Key) const { return const_cast<TObjectNameTable*>(this)->Find(Key); }

	/** The value of the key, made (value-initialised) when the key is new. */
	ValueType& FindOrAdd(const KeyType& Key)
	{
		if ((Count + 1) * 2 > Slots.size())
		{
			Grow();
		}
		const size_t Hash = HashType()(Key);
		for (size_t At = Hash & Mask;; At = (At + 1) & Mask)
		{
			FSlot& Slot = Slots[At];
			if (!Slot.bUsed)
			{
				Slot.bUsed = true;
				Slot.Hash = Hash;
				Slot.Key = Key;
				Slot.Value = ValueType();
				++Count;
				return Slot.Value;
			}
			if (Slot.Hash == Hash && Slot.Key == Key)
			{
				return Slot.Value;
			}
		}
	}

	void Remove(const KeyType& Key)
	{
		if (Count == 0)
		{
			return;
		}
		const size_t Hash = HashType()(Key);
		size_t Hole = Hash & Mask;
		for (;; Hole = (Hole + 1) & Mask)
		{
			const FSlot& Slot = Slots[Hole];
			if (!Slot.bUsed)
			{
				return;
			}
			if (Slot.Hash == Hash && Slot.Key == Key)
			{
				break;
			}
		}
		// Later entries of the same run move back into the hole when their own
		// slot does not lie after it, so every key stays reachable from its slot.
		for (size_t Next = (Hole + 1) & Mask; Slots[Next].bUsed; Next = (Next + 1) & Mask)
		{
			const size_t Home = Slots[Next].Hash & Mask;
			const bool bStays = Hole <= Next ? (Hole < Home && Home <= Next) : (Hole < Home || Home <= Next);
			if (!bStays)
			{
				Slots[Hole] = std::move(Slots[Next]);
				Hole = Next;
			}
		}
		Slots[Hole] = FSlot();
		--Count;
	}

	size_t Num() const { return Count; }

private:
	struct FSlot
	{
		size_t Hash = 0;
		KeyType Key{};
		ValueType Value{};
		bool bUsed = false;
	};

	void Grow()
	{
		std::vector<FSlot> Old = std::move(Slots);
		Slots.assign(Old.empty() ? size_t(1024) : Old.size() * 2, FSlot());
		Mask = Slots.size() - 1;
		for (FSlot& Slot : Old)
		{
			if (!Slot.bUsed)
			{
				continue;
			}
			size_t At = Slot.Hash & Mask;
			while (Slots[At].bUsed)
			{
				At = (At + 1) & Mask;
			}
			Slots[At] = std::move(Slot);
		}
	}

	std::vector<FSlot> Slots;
	size_t Mask = 0;
	size_t Count = 0;
};

/** The objects of one name in the order they took it; the first is kept in place (most names have one object). */
struct FNameObjects
{
	UObject* First = nullptr;
	TArray<UObject*> Later;
};

struct FConstructionContext
{
	UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags Flags = RF_NoFlags;
	bool bConsumed = false;
	FObjectInitializer* Initializer = nullptr;
};

struct FRegistry
{
	TArray<FObjectItem> Items;
	// Objects live on the game thread, but a weak pointer may be made on any
	// thread (a worker reporting a problem about an object): the game thread
	// changes slots under the lock, other threads read them under it.
	mutable std::shared_mutex SlotsMutex;
	TArray<int32> FreeSlots;
	int32 NextSerial = 1;
	int32 NumLive = 0;
	TObjectNameTable<FOuterNameKey, UObject*, FOuterNameKeyHash> ByOuterName;
	TObjectNameTable<FName, FNameObjects, FNameKeyHash> ByName;
	TArray<UClass*> Classes;
	TArray<FGCObject*> GCObjects;
	bool bCollecting = false;
	uint64 ReflectionGeneration = 1;
};

/** Lives for the whole process (never destroyed, so objects stay reachable at exit). */
FRegistry& Registry();
std::deque<FConstructionContext>& ConstructionStack();

struct FObjectInternals
{
	static FObjectItem* Item(const UObject* Object);
	static bool IsLive(const UObject* Object) { return Item(Object) != nullptr; }
	static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }
	static void SetFlagsRaw(UObject* Object, EObjectFlags Flags) { Object->ObjectFlags = Flags; }
	/** Moves an object in the name hash. */
	static void SetOuterAndName(UObject* Object, UObject* NewOuter, FName NewName);
	static void Hash(UObject* Object);
	static void Unhash(UObject* Object);
	static void FreeSlot(UObject* Object);
	static UObject*& ClassDefaultObjectOf(const UClass* Class) { return Class->ClassDefaultObject; }
	static TMap<FName, UFunction*>& FuncMapOf(UClass* Class) { return Class->FuncMap; }
	static void RegisterGCObject(FGCObject* Object);
	static void UnregisterGCObject(FGCObject* Object);
	static FObjectInitializer* NewInitializer() { return new FObjectInitializer(); }
	static void SetInitializerObject(FObjectInitializer* Initializer, UObject* Object) { Initializer->Obj = Object; }
};

/** A name the object system refuses ('.' and ':' separate path parts). */
bool IsValidObjectName(FName Name, FString* OutReason);
/** "UMyClass" -> "MyClass"; "FVector" -> "Vector"; namespaces dropped. */
FString StripCppPrefix(std::string_view CppName);
/** Copies the config properties that Source's class shares with Dest. */
void CopyConfigProperties(UObject* Dest, const UObject* Source, const UClass* Class);
bool ClassHasConfigProperties(const UClass* Class);
/** An object path without its decoration: "Class'/Path'" and "\"/Path\"" give "/Path", trimmed. */
std::string_view StripPathDecoration(std::string_view S);
} // namespace NorvaUObject
