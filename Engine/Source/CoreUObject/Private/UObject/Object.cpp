/*
 * Keeps the object registry and implements the base object's life within it. A constructor takes
 * its class, outer and name from the top of the construction stack, claims an item slot with a
 * fresh serial number and enters the name tables; the destructor gives the slot back. Root,
 * garbage and unreachable states are flags on the slot, not on the object. Weak pointers store a
 * slot index and serial, so they can tell that their object is gone without touching its memory.
 * Slot changes take a lock for the sake of readers on other threads.
 */
#include "ObjectInternals.h"

#include "CoreGlobals.h"
#include "Misc/OutputDevice.h"

DEFINE_LOG_CATEGORY(LogUObjectGlobals)
DEFINE_LOG_CATEGORY(LogGarbage)
DEFINE_LOG_CATEGORY(LogClass)
DEFINE_LOG_CATEGORY(LogProperty)
DEFINE_LOG_CATEGORY(LogScript)
DEFINE_LOG_CATEGORY(LogStreaming)
DEFINE_LOG_CATEGORY(LogConfig)

namespace NorvaUObject
{
FRegistry& Registry()
{
	// Never freed, so objects destroyed during static destruction still find a registry.
	static FRegistry* Instance = new FRegistry();
	return *Instance;
}

std::deque<FConstructionContext>& ConstructionStack()
{
	// One stack per thread, so a construction on one thread cannot take up a context pushed by
	// another.
	thread_local std::deque<FConstructionContext> Stack;
	return Stack;
}

// Returns the slot only if it points back at this very object, so an index that was never assigned
// or has been given up yields null. The index is read from the object itself, so its memory must
// still be allocated.
FObjectItem* FObjectInternals::Item(const UObject* Object)
{
	if (!Object)
	{
		return nullptr;
	}
	FRegistry& R = Registry();
	const int32 Index = Object->InternalIndex;
	if (Index < 0 || size_t(Index) >= R.Items.size() || R.Items[size_t(Index)].Object != Object)
	{
		return nullptr;
	}
	return &R.Items[size_t(Index)];
}

void FObjectInternals::Hash(UObject* Object)
{
	if (Object->NamePrivate.IsNone())
	{
		return;
	}
	FRegistry& R = Registry();
	// The last object hashed under an outer and name replaces any earlier entry, so callers check
	// for a clash beforehand. The table by name alone keeps every object.
	R.ByOuterName.FindOrAdd({Object->OuterPrivate, Object->NamePrivate}) = Object;
	FNameObjects& Named = R.ByName.FindOrAdd(Object->NamePrivate);
	if (!Named.First)
	{
		Named.First = Object;
	}
	else
	{
		Named.Later.push_back(Object);
	}
}

// Can run twice on one object: the collector unhashes doomed objects early, and FreeSlot does so
// again from the destructor.
void FObjectInternals::Unhash(UObject* Object)
{
	if (Object->NamePrivate.IsNone())
	{
		return;
	}
	FRegistry& R = Registry();
	const FOuterNameKey Key{Object->OuterPrivate, Object->NamePrivate};
	// A new object may have taken over this key since the first removal, so the entry goes only if
	// it still belongs to Object.
	if (UObject** Found = R.ByOuterName.Find(Key); Found && *Found == Object)
	{
		R.ByOuterName.Remove(Key);
	}
	FNameObjects* Named = R.ByName.Find(Object->NamePrivate);
	if (!Named)
	{
		return;
	}
	TArray<UObject*>& Later = Named->Later;
	if (Named->First == Object)
	{
		if (Later.empty())
		{
			R.ByName.Remove(Object->NamePrivate);
			return;
		}
		// The next oldest moves up, which keeps hashing order: with First A and Later B, C,
		// removing A leaves First B and Later C.
		Named->First = Later.front();
		Later.erase(Later.begin());
		return;
	}
	Later.erase(std::remove(Later.begin(), Later.end(), Object), Later.end());
}

void FObjectInternals::SetOuterAndName(UObject* Object, UObject* NewOuter, FName NewName)
{
	const bool bWasHashed = IsLive(Object);
	if (bWasHashed)
	{
		// The table keys are built from the current outer and name, so the old entries must go
		// before those fields change.
		Unhash(Object);
	}
	Object->OuterPrivate = NewOuter;
	Object->NamePrivate = NewName;
	if (bWasHashed)
	{
		Hash(Object);
	}
}

// Empties the slot and offers it for reuse. A second call does nothing, because Item no longer
// finds the object.
void FObjectInternals::FreeSlot(UObject* Object)
{
	FObjectItem* Entry = Item(Object);
	if (!Entry)
	{
		return;
	}
	Unhash(Object);
	FRegistry& R = Registry();
	// Exclusive, because weak pointers on other threads read the slots under a shared lock.
	std::unique_lock SlotsLock(R.SlotsMutex);
	Entry->Object = nullptr;
	Entry->Serial = 0;
	Entry->Flags = IF_None;
	// The index is needed here, so it is reset on the object only afterwards.
	R.FreeSlots.push_back(Object->InternalIndex);
	--R.NumLive;
	Object->InternalIndex = INDEX_NONE;
}

void FObjectInternals::RegisterGCObject(FGCObject* Object)
{
	FRegistry& R = Registry();
	Object->GCObjectIndex = int32(R.GCObjects.size());
	R.GCObjects.push_back(Object);
}

void FObjectInternals::UnregisterGCObject(FGCObject* Object)
{
	FRegistry& R = Registry();
	const int32 Index = Object->GCObjectIndex;
	if (Index < 0 || size_t(Index) >= R.GCObjects.size() || R.GCObjects[size_t(Index)] != Object)
	{
		return;
	}
	// The last entry fills the gap, which avoids shifting the others: removing index 1 of 4 moves
	// entry 3 to 1. If Object is itself the last entry, it is given its own index again and then
	// INDEX_NONE, so that reset must stay at the end.
	FGCObject* Last = R.GCObjects.back();
	R.GCObjects[size_t(Index)] = Last;
	Last->GCObjectIndex = Index;
	R.GCObjects.pop_back();
	Object->GCObjectIndex = INDEX_NONE;
}

// Rejects characters that have a meaning in object paths, such as the separators '.' and ':' and
// the quotes that StripPathDecoration removes. A slash is allowed, because package names contain
// it.
bool IsValidObjectName(FName Name, FString* OutReason)
{
	const FString Text = Name.ToString();
	for (char C : Text)
	{
		if (C == '.' || C == ':' || C == ',' || C == '\'' || C == '"' || C == '\n' || C == '\r' || C == '\t')
		{
			if (OutReason)
			{
				*OutReason = "the name contains '" + FString(1, C) + "'";
			}
			return false;
		}
	}
	return true;
}

FString StripCppPrefix(std::string_view CppName)
{
	const size_t Colons = CppName.rfind("::");
	if (Colons != std::string_view::npos)
	{
		CppName = CppName.substr(Colons + 2);
	}
	// The second letter must be a capital, so that ordinary words keep their first letter:
	// Game::UFoo becomes Foo, while Undo stays as it is.
	if (CppName.size() > 1 && (CppName[0] == 'U' || CppName[0] == 'A' || CppName[0] == 'F' || CppName[0] == 'I' || CppName[0] == 'S') &&
		CppName[1] >= 'A' && CppName[1] <= 'Z')
	{
		CppName.remove_prefix(1);
	}
	return FString(CppName);
}

bool RegisterInterfaceCast(UClass* InterfaceClass, UClass::InterfaceCastType Caster)
{
	if (InterfaceClass)
	{
		InterfaceClass->InterfaceCast = Caster;
	}
	// The result is constant, and a null class is passed over without an error.
	return true;
}
} // namespace NorvaUObject

using namespace NorvaUObject;

// ---------------------------------------------------------------------------

UObject::UObject() { InitFromConstructionContext(); }

// The argument is not read; both constructors take everything from the construction stack.
UObject::UObject(const FObjectInitializer&) { InitFromConstructionContext(); }

// Runs in the base constructor, so class, outer, name and slot are already in place when derived
// constructor bodies execute.
void UObject::InitFromConstructionContext()
{
	std::deque<FConstructionContext>& Stack = ConstructionStack();
	checkf(!Stack.empty() && !Stack.back().bConsumed, "A UObject was constructed outside NewObject");
	FConstructionContext& Context = Stack.back();
	// One context serves one object. A second UObject built directly inside the constructor hits
	// the check above instead of taking the same identity.
	Context.bConsumed = true;
	ClassPrivate = Context.Class;
	OuterPrivate = Context.Outer;
	NamePrivate = Context.Name;
	// The root request becomes a slot flag below and is not kept among the object flags.
	ObjectFlags = Context.Flags & ~RF_MarkAsRootSet;
	if (Context.Initializer)
	{
		FObjectInternals::SetInitializerObject(Context.Initializer, this);
	}

	FRegistry& R = Registry();
	std::unique_lock SlotsLock(R.SlotsMutex);
	int32 Index;
	if (!R.FreeSlots.empty())
	{
		// The slot freed last is reused first.
		Index = R.FreeSlots.back();
		R.FreeSlots.pop_back();
	}
	else
	{
		Index = int32(R.Items.size());
		R.Items.emplace_back();
	}
	FObjectItem& Entry = R.Items[size_t(Index)];
	Entry.Object = this;
	// Each occupant gets its own serial, so a weak pointer to a slot's earlier object does not
	// match the new one.
	Entry.Serial = R.NextSerial++;
	if (R.NextSerial <= 0)
	{
		R.NextSerial = 1;
	}
	Entry.Flags = (Context.Flags & RF_MarkAsRootSet) ? IF_RootSet : IF_None;
	InternalIndex = Index;
	++R.NumLive;
	// The lock covers the slots only; the name tables are not read by weak pointers.
	SlotsLock.unlock();
	FObjectInternals::Hash(this);
	if ((ObjectFlags & RF_ClassDefaultObject) && ClassPrivate)
	{
		// Set before derived constructor bodies run, so the class already knows its default object
		// during them.
		FObjectInternals::ClassDefaultObjectOf(ClassPrivate) = this;
	}
}

UObject::~UObject()
{
	// Clears the class's pointer only if it still refers to this object, not to a replacement.
	if (ClassPrivate && (ObjectFlags & RF_ClassDefaultObject) && FObjectInternals::ClassDefaultObjectOf(ClassPrivate) == this)
	{
		FObjectInternals::ClassDefaultObjectOf(ClassPrivate) = nullptr;
	}
	FObjectInternals::FreeSlot(this);
}

// Builds the path from the outermost object inwards, leaving out StopOuter and everything above
// it. Actor in Level in package /Game/Map gives /Game/Map.Level:Actor, and a Mesh inside Actor
// adds .Mesh, since the colon appears only directly below a top-level object.
FString UObject::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter)
	{
		return "None";
	}
	FString Result;
	if (OuterPrivate && OuterPrivate != StopOuter)
	{
		Result = OuterPrivate->GetPathName(StopOuter);
		// A subobject of a top-level object is set off with ':' (as on the engine).
		const bool bOuterIsPackage = OuterPrivate->IsA(UPackage::StaticClass());
		const UObject* OuterOuter = OuterPrivate->GetOuter();
		if (!bOuterIsPackage && OuterOuter && OuterOuter->IsA(UPackage::StaticClass()))
		{
			Result += ':';
		}
		else
		{
			Result += '.';
		}
	}
	Result += NamePrivate.ToString();
	return Result;
}

FString UObject::GetFullName(const UObject* StopOuter) const
{
	return (ClassPrivate ? ClassPrivate->GetName() : FString("Object")) + " " + GetPathName(StopOuter);
}

// Looks only at the very top of the outer chain: a package returns itself, and a chain that ends
// in something else gives null.
UPackage* UObject::GetPackage() const
{
	const UObject* Top = this;
	while (Top->OuterPrivate)
	{
		Top = Top->OuterPrivate;
	}
	return Top->IsA(UPackage::StaticClass()) ? static_cast<UPackage*>(const_cast<UObject*>(Top)) : nullptr;
}

UObject* UObject::GetOutermostObject() const
{
	const UObject* Top = this;
	// Stops just below the package. An object without an outer, such as a package, returns itself.
	while (Top->OuterPrivate && !Top->OuterPrivate->IsA(UPackage::StaticClass()))
	{
		Top = Top->OuterPrivate;
	}
	return const_cast<UObject*>(Top);
}

// The search starts at the outer, so the object itself is never the answer, and a null Target
// matches nothing.
UObject* UObject::GetTypedOuter(const UClass* Target) const
{
	for (UObject* Outer = OuterPrivate; Outer; Outer = Outer->OuterPrivate)
	{
		if (Outer->IsA(Target))
		{
			return Outer;
		}
	}
	return nullptr;
}

// Strict containment: an object is not inside itself, and a null SomeOuter gives false.
bool UObject::IsIn(const UObject* SomeOuter) const
{
	for (const UObject* Outer = OuterPrivate; Outer; Outer = Outer->OuterPrivate)
	{
		if (Outer == SomeOuter)
		{
			return true;
		}
	}
	return false;
}

bool UObject::IsA(const UClass* SomeBase) const
{
	return SomeBase && ClassPrivate && ClassPrivate->IsChildOf(SomeBase);
}

bool UObject::ImplementsInterfaceClass(const UClass* InterfaceClass) const
{
	if (!InterfaceClass || !ClassPrivate)
	{
		return false;
	}
	// The registered cast is tried first; if there is none or it fails, the class's own interface
	// information decides.
	if (InterfaceClass->InterfaceCast && InterfaceClass->InterfaceCast(this))
	{
		return true;
	}
	return ClassPrivate->ImplementsInterface(InterfaceClass);
}

// Moves or renames the object, or logs a warning and leaves it unchanged. A null NewOuter keeps
// the present outer. A missing or empty name keeps the present name, swapped for a generated one
// if it is taken in the target; a name the caller asks for is never altered, so a clash there
// fails.
bool UObject::Rename(const TCHAR* InNewName, UObject* NewOuter, uint32 Flags)
{
	(void)Flags;
	UObject* TargetOuter = NewOuter ? NewOuter : OuterPrivate;
	// A loop in the outer chain would keep every walk up the outers, such as GetPathName, from
	// ending.
	if (TargetOuter == this || (TargetOuter && TargetOuter->IsIn(this)))
	{
		UE_LOG(LogUObjectGlobals, Warning, "Rename: %s cannot move into itself", GetFullName().c_str());
		return false;
	}
	if (TargetOuter && (TargetOuter->IsUnreachable() || TargetOuter->HasAnyFlags(RF_BeginDestroyed)))
	{
		UE_LOG(LogUObjectGlobals, Warning, "Rename: %s cannot move into %s, which is being destroyed", GetFullName().c_str(), TargetOuter->GetName().c_str());
		return false;
	}
	FName NewName = InNewName && *InNewName ? FName(InNewName) : NamePrivate;
	if (!InNewName || !*InNewName)
	{
		if (UObject* Existing = StaticFindObjectFast(nullptr, TargetOuter, NewName); Existing && Existing != this)
		{
			NewName = MakeUniqueObjectName(TargetOuter, ClassPrivate);
		}
	}
	FString Reason;
	if (!IsValidObjectName(NewName, &Reason))
	{
		UE_LOG(LogUObjectGlobals, Warning, "Rename: '%s' is not a valid object name: %s", NewName.ToString().c_str(), Reason.c_str());
		return false;
	}
	// Finding the object itself is fine: it means the name and outer stay the same.
	if (UObject* Existing = StaticFindObjectFast(nullptr, TargetOuter, NewName); Existing && Existing != this)
	{
		UE_LOG(LogUObjectGlobals, Warning, "Rename: %s already exists", Existing->GetFullName().c_str());
		return false;
	}
	UObject* OldOuter = OuterPrivate;
	const FName OldName = NamePrivate;
	FObjectInternals::SetOuterAndName(this, TargetOuter, NewName);
	// Called once the tables hold the new name, with the old values passed along because the
	// fields no longer have them.
	PostRename(OldOuter, OldName);
	return true;
}

void UObject::SetFlags(EObjectFlags NewFlags)
{
	if (NewFlags & RF_MarkAsRootSet)
	{
		// The root mark lives on the slot. For the same reason ClearFlags cannot remove it;
		// RemoveFromRoot does.
		AddToRoot();
	}
	ObjectFlags |= (NewFlags & ~RF_MarkAsRootSet);
}

void UObject::ClearFlags(EObjectFlags FlagsToClear)
{
	ObjectFlags &= ~FlagsToClear;
}

bool UObject::IsTemplate(EObjectFlags TemplateTypes) const
{
	// The outers count too, so a sub-object of a class default object is a template even without
	// the flag itself.
	for (const UObject* O = this; O; O = O->OuterPrivate)
	{
		if (O->HasAnyFlags(TemplateTypes))
		{
			return true;
		}
	}
	return false;
}

UObject* UObject::GetArchetype() const
{
	if (!ClassPrivate)
	{
		return nullptr;
	}
	// The default object of a class is based on that of the parent class; any other object is
	// based on its own class's.
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		UClass* Super = ClassPrivate->GetSuperClass();
		return Super ? Super->GetDefaultObject() : nullptr;
	}
	return ClassPrivate->GetDefaultObject();
}

void UObject::AddToRoot()
{
	if (FObjectItem* Entry = FObjectInternals::Item(this))
	{
		Entry->Flags |= IF_RootSet;
	}
}

void UObject::RemoveFromRoot()
{
	if (FObjectItem* Entry = FObjectInternals::Item(this))
	{
		Entry->Flags &= ~uint32(IF_RootSet);
	}
}

bool UObject::IsRooted() const
{
	const FObjectItem* Entry = FObjectInternals::Item(this);
	return Entry && (Entry->Flags & IF_RootSet);
}

// Marks the object for the next collection, which destroys it even if it is still referenced and
// nulls the references it visits. Until then the memory stays, but IsValid is already false.
// Rooted objects, class default objects and reflection objects are refused.
void UObject::MarkAsGarbage()
{
	FObjectItem* Entry = FObjectInternals::Item(this);
	if (!Entry)
	{
		return;
	}
	if (Entry->Flags & IF_RootSet)
	{
		UE_LOG(LogGarbage, Error, "MarkAsGarbage: %s is in the root set; remove it from the root first", GetFullName().c_str());
		return;
	}
	if (HasAnyFlags(RF_ClassDefaultObject) || IsA(UField::StaticClass()))
	{
		UE_LOG(LogGarbage, Error, "MarkAsGarbage: %s is a class default object or reflection object", GetFullName().c_str());
		return;
	}
	Entry->Flags |= IF_Garbage;
}

void UObject::ClearGarbage()
{
	if (FObjectItem* Entry = FObjectInternals::Item(this))
	{
		// Takes effect only if it comes before the next collection, as the mark is just a flag
		// until then.
		Entry->Flags &= ~uint32(IF_Garbage);
	}
}

bool UObject::IsUnreachable() const
{
	const FObjectItem* Entry = FObjectInternals::Item(this);
	return Entry && (Entry->Flags & IF_Unreachable);
}

bool UObject::IsValidLowLevel() const { return FObjectInternals::IsLive(this); }

void UObject::PostInitProperties() {}

// Overrides must call up to this version: the collector checks the flag set here and logs an error
// if it is missing.
void UObject::BeginDestroy()
{
	if (FObjectItem* Entry = FObjectInternals::Item(this))
	{
		Entry->Flags |= IF_BeginDestroyRouted;
	}
}

void UObject::FinishDestroy() {}

UWorld* UObject::GetWorld() const
{
	// Each outer is asked in turn, and the chain ends in null. A class default object belongs to
	// no world, whatever its outer.
	if (OuterPrivate && !HasAnyFlags(RF_ClassDefaultObject))
	{
		return OuterPrivate->GetWorld();
	}
	return nullptr;
}

void UObject::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	(void)InThis;
	(void)Collector;
}

UFunction* UObject::FindFunction(FName InName) const
{
	return ClassPrivate ? ClassPrivate->FindFunctionByName(InName) : nullptr;
}

UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* Result = FindFunction(InName);
	if (!Result)
	{
		UE_LOG(LogScript, Fatal, "Failed to find function %s in %s", InName.ToString().c_str(), GetFullName().c_str());
	}
	return Result;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	if (!Function || !Function->Func)
	{
		return;
	}
	const UClass* Owner = Function->GetOuterUClass();
	// The function expects an object of the class that declares it, so calling it on an unrelated
	// one is refused. Static functions do not depend on the instance and skip the test.
	if (!Function->HasAnyFunctionFlags(FUNC_Static) && (!Owner || !IsA(Owner)))
	{
		UE_LOG(LogScript, Error, "ProcessEvent: %s is not a %s; function %s not called", GetFullName().c_str(),
			Owner ? Owner->GetName().c_str() : "class", Function->GetName().c_str());
		return;
	}
	Function->Invoke(this, Parms);
}

// Builds a named object with this one as its outer. It goes through StaticConstructObject_Internal
// with a context of its own, so a name already used in this object logs an error and returns null.
UObject* UObject::CreateDefaultSubobject(FName SubobjectName, UClass* ReturnType, UClass* ClassToCreate, bool bIsRequired, bool bIsTransient)
{
	(void)bIsRequired;
	if (!ClassToCreate || (ReturnType && !ClassToCreate->IsChildOf(ReturnType)))
	{
		UE_LOG(LogUObjectGlobals, Error, "CreateDefaultSubobject %s: class %s is not a %s", SubobjectName.ToString().c_str(),
			GetNameSafe(ClassToCreate).c_str(), GetNameSafe(ReturnType).c_str());
		return nullptr;
	}
	// A derived class may have asked, up its constructor chain, for another class of this sub-object.
	if (std::deque<FConstructionContext>& Stack = ConstructionStack(); !Stack.empty() && Stack.back().Initializer
		&& Stack.back().Initializer->GetObj() == this)
	{
		if (UClass* Override = Stack.back().Initializer->GetDefaultSubobjectClassOverride(SubobjectName))
		{
			// Callers expect at least the class they asked for, so an override has to derive from
			// it. A wrong one is reported, and the requested class is made instead.
			if (Override->IsChildOf(ClassToCreate) && !Override->HasAnyClassFlags(CLASS_Abstract))
			{
				ClassToCreate = Override;
			}
			else
			{
				UE_LOG(LogUObjectGlobals, Error, "CreateDefaultSubobject %s: the class asked for, %s, is not a %s; made a %s",
					SubobjectName.ToString().c_str(), Override->GetName().c_str(), ClassToCreate->GetName().c_str(),
					ClassToCreate->GetName().c_str());
			}
		}
	}
	EObjectFlags Flags = RF_Public | RF_DefaultSubObject;
	if (bIsTransient)
	{
		Flags |= RF_Transient;
	}
	// Sub-objects of a template are templates too, and the whole outer chain is considered.
	if (IsTemplate())
	{
		Flags |= RF_ArchetypeObject;
	}
	FStaticConstructObjectParameters Params(ClassToCreate);
	Params.Outer = this;
	Params.Name = SubobjectName;
	Params.SetFlags = Flags;
	return StaticConstructObject_Internal(Params);
}

FObjectInitializer& FObjectInitializer::Get()
{
	std::deque<FConstructionContext>& Stack = ConstructionStack();
	checkf(!Stack.empty() && Stack.back().Initializer, "FObjectInitializer::Get() outside an object constructor");
	return *Stack.back().Initializer;
}

UClass* FObjectInitializer::GetClass() const { return Obj ? Obj->GetClass() : nullptr; }

void FObjectInitializer::SetDefaultSubobjectClassByName(FName SubobjectName, UClass* Class) const
{
	for (FSubobjectOverride& Entry : SubobjectOverrides)
	{
		// The most derived constructor runs its initializer expression first, so its choice stands.
		if (Entry.Name == SubobjectName)
		{
			return;
		}
	}
	SubobjectOverrides.push_back({SubobjectName, Class});
}

UClass* FObjectInitializer::GetDefaultSubobjectClassOverride(FName SubobjectName) const
{
	for (const FSubobjectOverride& Entry : SubobjectOverrides)
	{
		if (Entry.Name == SubobjectName)
		{
			// An entry recorded with a null class reads the same as no entry:
			// CreateDefaultSubobject then keeps the class it was given.
			return Entry.Class;
		}
	}
	return nullptr;
}

// Null and unregistered objects are invalid. Only the object's own flags are read, so an object
// inside a garbage outer stays valid until the collection that destroys it.
bool IsValid(const UObject* Test)
{
	const FObjectItem* Entry = FObjectInternals::Item(Test);
	return Entry && !(Entry->Flags & (IF_Garbage | IF_Unreachable));
}

FString GetNameSafe(const UObject* Object) { return Object ? Object->GetName() : FString("None"); }
FString GetPathNameSafe(const UObject* Object) { return Object ? Object->GetPathName() : FString("None"); }
FString GetFullNameSafe(const UObject* Object) { return Object ? Object->GetFullName() : FString("None"); }

FDelegateWeakRef DelegateWeakRefOf(const UObject* Object)
{
	FDelegateWeakRef Ref;
	Ref.Object = Object;
	const FWeakObjectPtr Weak(Object);
	// The lambda holds its own weak pointer, so the check never touches the object through the raw
	// pointer stored beside it.
	Ref.IsAlive = [Weak] { return Weak.IsValid(); };
	return Ref;
}

// ---------------------------------------------------------------------------

namespace
{
// Another thread (the audio thread checking a hook's object) reads the slots under their lock;
// the game thread reads them without it.
std::shared_lock<std::shared_mutex> LockSlotsOffGameThread()
{
	// A default-constructed shared_lock holds no mutex, so on the game thread this costs no
	// locking.
	return IsInGameThread() ? std::shared_lock<std::shared_mutex>() : std::shared_lock<std::shared_mutex>(Registry().SlotsMutex);
}
} // namespace

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	// Slots change only on the game thread, so it reads them without the lock.
	const std::shared_lock<std::shared_mutex> SlotsLock = LockSlotsOffGameThread();
	if (const FObjectItem* Entry = FObjectInternals::Item(Object))
	{
		ObjectIndex = Object->GetUniqueID();
		ObjectSerialNumber = Entry->Serial;
	}
	else
	{
		// Null and unregistered objects both leave the pointer empty.
		Reset();
	}
	return *this;
}

// Finds the slot only if the same occupant is still there. If a weak pointer saved slot 3 with
// serial 7 and the slot now holds an object with serial 12, the result is null.
static FObjectItem* WeakItem(int32 Index, int32 Serial)
{
	FRegistry& R = Registry();
	if (Index < 0 || size_t(Index) >= R.Items.size())
	{
		return nullptr;
	}
	FObjectItem& Entry = R.Items[size_t(Index)];
	return Entry.Object && Entry.Serial == Serial ? &Entry : nullptr;
}

UObject* FWeakObjectPtr::Get() const { return Get(false); }

UObject* FWeakObjectPtr::Get(bool bEvenIfPendingKill) const
{
	const std::shared_lock<std::shared_mutex> SlotsLock = LockSlotsOffGameThread();
	const FObjectItem* Entry = WeakItem(ObjectIndex, ObjectSerialNumber);
	// Unreachable objects are hidden in either case; the parameter only decides about
	// garbage-marked ones.
	if (!Entry || (Entry->Flags & IF_Unreachable) || (!bEvenIfPendingKill && (Entry->Flags & IF_Garbage)))
	{
		return nullptr;
	}
	return Entry->Object;
}

// Still returns a doomed object during BeginDestroy and FinishDestroy, up to the moment its
// destructor frees the slot.
UObject* FWeakObjectPtr::GetEvenIfUnreachable() const
{
	const std::shared_lock<std::shared_mutex> SlotsLock = LockSlotsOffGameThread();
	const FObjectItem* Entry = WeakItem(ObjectIndex, ObjectSerialNumber);
	return Entry ? Entry->Object : nullptr;
}

bool FWeakObjectPtr::IsStale(bool bIncludingIfPendingKill, bool) const
{
	// A pointer that never had an object is empty, not stale.
	if (ObjectIndex == INDEX_NONE)
	{
		return false;
	}
	return bIncludingIfPendingKill ? Get() == nullptr : Get(true) == nullptr;
}

// ---------------------------------------------------------------------------

FGCObject::FGCObject() { FObjectInternals::RegisterGCObject(this); }
// Copies and moves register their own address and do not take over the source's index. A
// moved-from object stays registered until its own destructor runs.
FGCObject::FGCObject(const FGCObject&) { FObjectInternals::RegisterGCObject(this); }
FGCObject::FGCObject(FGCObject&&) { FObjectInternals::RegisterGCObject(this); }
FGCObject::~FGCObject() { FObjectInternals::UnregisterGCObject(this); }
