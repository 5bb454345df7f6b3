#pragma once
// The object array, the name hash and the construction context: state the
// object system shares between its source files.

#include "UObject/Object.h"

#include <deque>
#include <shared_mutex>
#include <unordered_map>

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
	size_t operator()(const FOuterNameKey& K) const { return std::hash<const void*>()(K.Outer) ^ (size_t(GetTypeHash(K.Name)) * 0x9E3779B97F4A7C15ull); }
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
	std::unordered_map<FOuterNameKey, UObject*, FOuterNameKeyHash> ByOuterName;
	std::unordered_map<FName, TArray<UObject*>> ByName;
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
