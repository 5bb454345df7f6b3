/*
 * Creates, names and finds objects on top of the shared registry. StaticConstructObject_Internal
 * checks the request, pushes a construction context that the UObject constructor picks up, then
 * fills in template or config values. Lookups go through the outer-and-name table one path part at
 * a time, through the name table when only a short name is given, or over all item slots for
 * queries by class or outer. Unreachable objects are hidden from all these object lookups, but
 * garbage-marked ones are still found by outer and name until they are collected.
 */
#include "ObjectInternals.h"

#include "Misc/StringUtils.h"

using namespace NorvaUObject;

std::string_view NorvaUObject::StripPathDecoration(std::string_view S)
{
	S = StringUtils::TrimView(S);
	const size_t Quote = S.find('\'');
	// The last test makes sure the opening and closing quotes are different characters; otherwise
	// the length below would wrap under zero. For Class'/Game/A.B' the quote is at 5 and the size
	// is 16, so 9 characters from index 6 remain: /Game/A.B.
	if (Quote != std::string_view::npos && S.size() >= 2 && S.back() == '\'' && Quote < S.size() - 1)
	{
		S = S.substr(Quote + 1, S.size() - Quote - 2);
	}
	if (S.size() >= 2 && S.front() == '"' && S.back() == '"')
	{
		S = S.substr(1, S.size() - 2);
	}
	return StringUtils::TrimView(S);
}

namespace
{
bool ClassMatches(const UObject* Object, const UClass* Class, bool bExactClass)
{
	if (!Class)
	{
		return true;
	}
	return bExactClass ? Object->GetClass() == Class : Object->IsA(Class);
}

// Garbage-marked objects still count as alive here, so they keep their name occupied until a
// collection unhashes them.
bool IsAliveForLookup(const UObject* Object)
{
	const FObjectItem* Entry = FObjectInternals::Item(Object);
	return Entry && !(Entry->Flags & IF_Unreachable);
}
} // namespace

void NorvaUObject::ReportNewObjectClassMismatch(const UClass* Class, const UClass* Expected)
{
	UE_LOG(LogUObjectGlobals, Error, "NewObject: class %s is not a %s", GetNameSafe(Class).c_str(), GetNameSafe(Expected).c_str());
}

UPackage* GetTransientPackage()
{
	static UPackage* Transient = nullptr;
	// A failed creation leaves the pointer null and is tried again on the next call. Building the
	// package does not come back here, because StaticConstructObject_Internal only asks for the
	// transient package when the class is not a package.
	if (!Transient)
	{
		Transient = CreatePackage("/Engine/Transient");
		if (Transient)
		{
			// The root set keeps the package through every collection, which the static pointer
			// relies on.
			Transient->AddToRoot();
			Transient->SetFlags(RF_Transient);
		}
	}
	return Transient;
}

UPackage* FindPackage(UObject* InOuter, std::string_view PackageName)
{
	PackageName = StringUtils::TrimView(PackageName);
	if (PackageName.empty())
	{
		return nullptr;
	}
	// The class filter is what makes the cast below valid: an object of another class under this
	// name gives null.
	UObject* Found = StaticFindObjectFast(UPackage::StaticClass(), InOuter, FName(PackageName));
	return static_cast<UPackage*>(Found);
}

UPackage* CreatePackage(std::string_view PackageName)
{
	UClass* PackageClass = UPackage::StaticClass(); // may make the package below while registering
	PackageName = StringUtils::TrimView(PackageName);
	if (PackageName.empty())
	{
		UE_LOG(LogUObjectGlobals, Error, "CreatePackage: empty package name");
		return nullptr;
	}
	if (UPackage* Existing = FindPackage(nullptr, PackageName))
	{
		return Existing;
	}
	FStaticConstructObjectParameters Params(PackageClass);
	Params.Name = FName(PackageName);
	Params.SetFlags = RF_Public;
	return static_cast<UPackage*>(StaticConstructObject_Internal(Params));
}

// Tries increasing numbers on the base name until no object in Outer has the result. The counter
// is kept in the class, so later calls carry on where the last one stopped: with ClassUnique at 4
// the first candidate has number 5, and if that is taken, 6. Without a class, counting starts at 1
// on each call. The name is not reserved, so the caller has to use it before asking again.
FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
	// The base as a name without its number, found in the name table once rather than spelt out for each candidate.
	FName Base = BaseName;
	if (Base.IsNone())
	{
		Base = Class ? Class->GetFName() : FName("Object");
		if (Base.GetNumber() != 0)
		{
			// A class name that ends in digits: its whole spelling is the base.
			Base = FName(std::string_view(Class->GetName()), 0);
		}
	}
	Base.SetNumber(0);
	UClass* Counter = const_cast<UClass*>(Class);
	int32 Fallback = 0;
	for (;;)
	{
		int32& Unique = Counter ? Counter->ClassUnique : Fallback;
		FName Candidate = Base;
		Candidate.SetNumber(++Unique);
		// No class filter, because objects of different classes may not share a name within one
		// outer either.
		if (!StaticFindObjectFast(nullptr, Outer, Candidate))
		{
			return Candidate;
		}
	}
}

// Makes one object of the given class, or logs the reason and returns null. Checks come first,
// then the constructor runs under a pushed context, then property values are copied in, and
// PostInitProperties comes last so that it sees the final values.
UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params)
{
	UClass* Class = const_cast<UClass*>(Params.Class);
	if (!Class)
	{
		UE_LOG(LogUObjectGlobals, Error, "NewObject: no class given");
		return nullptr;
	}
	// A class default object may be made even for an abstract class; ordinary instances may not.
	const bool bIsCDO = (Params.SetFlags & RF_ClassDefaultObject) != 0;
	if (!Class->ClassConstructor || (!bIsCDO && Class->HasAnyClassFlags(CLASS_Abstract)))
	{
		UE_LOG(LogUObjectGlobals, Error, "Unable to create new object: %s %s.%s. Creating an instance of an abstract class is not allowed!",
			Class->GetName().c_str(), GetPathNameSafe(Params.Outer).c_str(), Params.Name.ToString().c_str());
		return nullptr;
	}
	UObject* Outer = Params.Outer;
	if (!Outer && !Class->IsChildOf(UPackage::StaticClass()))
	{
		Outer = GetTransientPackage();
	}
	// A child made now would be left pointing at an outer that is about to be deleted.
	if (Outer && (!FObjectInternals::IsLive(Outer) || Outer->IsUnreachable() || Outer->HasAnyFlags(RF_BeginDestroyed)))
	{
		UE_LOG(LogUObjectGlobals, Error, "NewObject: the outer of a new %s is being destroyed", Class->GetName().c_str());
		return nullptr;
	}
	FName Name = Params.Name;
	if (Name.IsNone())
	{
		// A generated name has already been tested against Outer, so the checks in the other
		// branch are not repeated.
		Name = MakeUniqueObjectName(Outer, Class);
	}
	else
	{
		FString Reason;
		if (!IsValidObjectName(Name, &Reason))
		{
			UE_LOG(LogUObjectGlobals, Error, "NewObject: '%s' is not a valid object name: %s", Name.ToString().c_str(), Reason.c_str());
			return nullptr;
		}
		// Hash overwrites the outer-and-name entry, so letting a duplicate through would make the
		// older object impossible to find by path.
		if (UObject* Existing = StaticFindObjectFast(nullptr, Outer, Name))
		{
			UE_LOG(LogUObjectGlobals, Error, "NewObject: cannot make %s %s: %s already exists", Class->GetName().c_str(),
				Name.ToString().c_str(), Existing->GetFullName().c_str());
			return nullptr;
		}
	}
	// Config values reach new instances through the class default object.
	const UObject* CDO = nullptr;
	// The default object is fetched before this construction pushes its context, since fetching it
	// may construct an object of its own.
	if (!bIsCDO && ClassHasConfigProperties(Class))
	{
		CDO = Class->GetDefaultObject(true);
	}

	std::unique_ptr<FObjectInitializer> Initializer(FObjectInternals::NewInitializer());
	FConstructionContext Context;
	Context.Class = Class;
	Context.Outer = Outer;
	Context.Name = Name;
	Context.Flags = Params.SetFlags;
	Context.Initializer = Initializer.get();
	// A deque keeps references to its elements valid when nested constructions push and pop at the
	// back, so the context held by an outer constructor stays usable.
	std::deque<FConstructionContext>& Stack = ConstructionStack();
	Stack.push_back(Context);
	UObject* Object = Class->ClassConstructor();
	// Nested constructions have popped their own entries by now, so the back is this call's
	// context again. The flag has to be read before the pop destroys it.
	const bool bConsumed = Stack.back().bConsumed;
	Stack.pop_back();
	if (!Object || !bConsumed)
	{
		UE_LOG(LogUObjectGlobals, Error, "NewObject: the constructor of %s made no object", Class->GetName().c_str());
		return nullptr;
	}

	if (bIsCDO)
	{
		// Inherited config values go in before LoadConfig, so that what the class loads for itself
		// can replace them.
		if (UClass* Super = Class->GetSuperClass(); Super && ClassHasConfigProperties(Super))
		{
			if (const UObject* SuperCDO = Super->GetDefaultObject(true))
			{
				CopyConfigProperties(Object, SuperCDO, Super);
			}
		}
		if (Class->HasAnyClassFlags(CLASS_Config))
		{
			Object->LoadConfig();
		}
	}
	else if (Params.Template && Params.Template->IsA(Class))
	{
		// The template is an instance of Class or of a subclass, so it has all the properties
		// copied here. A template of an unrelated class is ignored, and the config copy below
		// applies instead.
		for (FProperty* P : Class->GetPropertiesIncludingSuper())
		{
			if (!P->HasAnyPropertyFlags(CPF_Transient))
			{
				P->CopyCompleteValue_InContainer(Object, Params.Template);
			}
		}
	}
	else if (CDO)
	{
		CopyConfigProperties(Object, CDO, Class);
	}
	Object->PostInitProperties();
	return Object;
}

// Looks up one outer-and-name key, so there is at most one candidate; if its class does not match,
// the result is null and no further search is made. A null InOuter finds only objects without an
// outer.
UObject* StaticFindObjectFast(const UClass* Class, UObject* InOuter, FName InName, bool bExactClass)
{
	if (InName.IsNone())
	{
		return nullptr;
	}
	FRegistry& R = Registry();
	UObject* const* Found = R.ByOuterName.Find({InOuter, InName});
	if (!Found || !IsAliveForLookup(*Found) || !ClassMatches(*Found, Class, bExactClass))
	{
		return nullptr;
	}
	return *Found;
}

// Walks a path from outer to inner. For /Game/Map.Level:Actor with no InOuter it finds the package
// /Game/Map, then Level inside it, then Actor inside Level. With InOuter the whole path is
// relative to that object. Parts on the way may be of any class; only the final object is tested
// against Class.
UObject* StaticFindObject(const UClass* Class, UObject* InOuter, std::string_view InName, bool bExactClass)
{
	std::string_view Path = StripPathDecoration(InName);
	if (Path.empty() || Path == "None")
	{
		return nullptr;
	}
	UObject* Current = InOuter;
	size_t Start = 0;
	if (!InOuter)
	{
		// The first part (up to '.' or ':') is the package.
		size_t End = Path.find_first_of(".:");
		const std::string_view PackagePart = Path.substr(0, End);
		Current = StaticFindObjectFast(nullptr, nullptr, FName(PackagePart));
		if (!Current)
		{
			return nullptr;
		}
		if (End == std::string_view::npos)
		{
			return ClassMatches(Current, Class, bExactClass) ? Current : nullptr;
		}
		Start = End + 1;
	}
	// The comparison includes the end of the string so that a trailing separator fails. For "A."
	// Start becomes 2, equal to the size, the loop runs once more, and the empty part returns
	// null.
	while (Start <= Path.size())
	{
		size_t End = Path.find_first_of(".:", Start);
		const std::string_view Part = Path.substr(Start, End == std::string_view::npos ? std::string_view::npos : End - Start);
		if (Part.empty())
		{
			return nullptr;
		}
		Current = StaticFindObjectFast(nullptr, Current, FName(Part));
		if (!Current)
		{
			return nullptr;
		}
		if (End == std::string_view::npos)
		{
			break;
		}
		Start = End + 1;
	}
	return Current && ClassMatches(Current, Class, bExactClass) ? Current : nullptr;
}

UObject* StaticFindFirstObject(const UClass* Class, std::string_view InName, EFindFirstObjectOptions Options,
	ELogVerbosity::Type AmbiguousMessageVerbosity, const TCHAR* InCurrentOperation)
{
	const bool bExact = (uint32(Options) & uint32(EFindFirstObjectOptions::ExactClass)) != 0;
	std::string_view Name = StripPathDecoration(InName);
	if (Name.empty() || Name == "None")
	{
		return nullptr;
	}
	// Any path character sends the request to the full path search, because the name table holds
	// single object names.
	if (Name.find_first_of("/.:") != std::string_view::npos)
	{
		return StaticFindObject(Class, nullptr, Name, bExact);
	}
	FRegistry& R = Registry();
	const FNameObjects* Named = R.ByName.Find(FName(Name));
	if (!Named)
	{
		return nullptr;
	}
	UObject* First = nullptr;
	int32 Matches = 0;
	const auto Consider = [&](UObject* Candidate)
	{
		// IsValid also rejects garbage-marked objects, which the path search above would still
		// return.
		if (IsValid(Candidate) && ClassMatches(Candidate, Class, bExact))
		{
			// The earliest hashed valid match wins, because First and Later keep the order in
			// which objects were hashed.
			First = First ? First : Candidate;
			++Matches;
		}
	};
	Consider(Named->First);
	for (UObject* Candidate : Named->Later)
	{
		Consider(Candidate);
	}
	if (Matches > 1 && AmbiguousMessageVerbosity != ELogVerbosity::NoLogging)
	{
		NorvaCore::LogF(LogUObjectGlobals, AmbiguousMessageVerbosity, "%s: '%s' names %d objects; using %s",
			InCurrentOperation ? InCurrentOperation : "FindFirstObject", FString(Name).c_str(), Matches, First->GetPathName().c_str());
	}
	return First;
}

int32 GetNumLiveObjects() { return Registry().NumLive; }

namespace
{
// Constant-initialised, so it reads right before any static constructor and after every destructor.
bool GObjectSystemUp = true;

// Its destructor runs during static destruction, and from then on UObjectInitialized reports
// false.
struct FObjectSystemExitMark
{
	~FObjectSystemExitMark() { GObjectSystemUp = false; }
};
FObjectSystemExitMark GObjectSystemExitMark;
} // namespace

bool UObjectInitialized() { return GObjectSystemUp; }

// Remembers the earlier value instead of assuming true, so nested scopes restore correctly.
NorvaUObject::FScopedObjectSystemExitForTesting::FScopedObjectSystemExitForTesting() : bPrevious(GObjectSystemUp) { GObjectSystemUp = false; }
NorvaUObject::FScopedObjectSystemExitForTesting::~FScopedObjectSystemExitForTesting() { GObjectSystemUp = bPrevious; }

void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags)
{
	ForEachObjectOfClass(ClassToLookFor, [&Results](UObject* O) { Results.push_back(O); }, bIncludeDerivedClasses, ExcludeFlags);
}

void ForEachObjectOfClass(const UClass* ClassToLookFor, const std::function<void(UObject*)>& Operation, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags)
{
	// Matches are gathered before any callback runs, because Operation may create objects and so
	// change the item list. The pointers are not checked again, so Operation must not cause
	// objects still waiting here to be freed.
	TArray<UObject*> Found;
	for (const FObjectItem& Entry : Registry().Items)
	{
		UObject* O = Entry.Object;
		if (!O || (Entry.Flags & (IF_Garbage | IF_Unreachable)) || O->HasAnyFlags(ExcludeFlags))
		{
			continue;
		}
		if (!ClassToLookFor || (bIncludeDerivedClasses ? O->IsA(ClassToLookFor) : O->GetClass() == ClassToLookFor))
		{
			Found.push_back(O);
		}
	}
	for (UObject* O : Found)
	{
		Operation(O);
	}
}

void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects, EObjectFlags ExclusionFlags)
{
	ForEachObjectWithOuter(Outer, [&Results](UObject* O) { Results.push_back(O); }, bIncludeNestedObjects, ExclusionFlags);
}

void ForEachObjectWithOuter(const UObject* Outer, const std::function<void(UObject*)>& Operation, bool bIncludeNestedObjects, EObjectFlags ExclusionFlags)
{
	// A null outer yields nothing here; it does not mean objects without an outer.
	if (!Outer)
	{
		return;
	}
	TArray<UObject*> Found;
	for (const FObjectItem& Entry : Registry().Items)
	{
		UObject* O = Entry.Object;
		if (!O || (Entry.Flags & (IF_Garbage | IF_Unreachable)) || O->HasAnyFlags(ExclusionFlags))
		{
			continue;
		}
		if (bIncludeNestedObjects ? O->IsIn(Outer) : O->GetOuter() == Outer)
		{
			Found.push_back(O);
		}
	}
	for (UObject* O : Found)
	{
		Operation(O);
	}
}

// With a name this is a direct table lookup, which can return a garbage-marked object. Without one
// it scans the slots and returns the first valid match in slot order, which need not be the oldest
// object. In both cases a null Outer means objects that have no outer.
UObject* FindObjectWithOuter(const UObject* Outer, const UClass* ClassToLookFor, FName NameToLookFor)
{
	if (!NameToLookFor.IsNone())
	{
		return StaticFindObjectFast(ClassToLookFor, const_cast<UObject*>(Outer), NameToLookFor);
	}
	UObject* Result = nullptr;
	for (const FObjectItem& Entry : Registry().Items)
	{
		if (Entry.Object && Entry.Object->GetOuter() == Outer && !(Entry.Flags & (IF_Garbage | IF_Unreachable)) &&
			(!ClassToLookFor || Entry.Object->IsA(ClassToLookFor)))
		{
			Result = Entry.Object;
			break;
		}
	}
	return Result;
}

void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive)
{
	if (!ClassToLookFor)
	{
		return;
	}
	for (UClass* C : Registry().Classes)
	{
		// A class is never listed among its own derived classes.
		if (C == ClassToLookFor)
		{
			continue;
		}
		if (bRecursive ? C->IsChildOf(ClassToLookFor) : C->GetSuperClass() == ClassToLookFor)
		{
			Results.push_back(C);
		}
	}
}

void GetAllClasses(TArray<UClass*>& Results)
{
	const TArray<UClass*>& Classes = Registry().Classes;
	// Appends, so whatever the caller already has in Results is kept.
	Results.insert(Results.end(), Classes.begin(), Classes.end());
}

TMulticastDelegate<void()>& FCoreUObjectDelegates::GetPreGarbageCollectDelegate()
{
	// Allocated on first use and never freed, so static destructors can still reach the delegate
	// at exit. The two below work the same way.
	static auto* D = new TMulticastDelegate<void()>();
	return *D;
}

TMulticastDelegate<void()>& FCoreUObjectDelegates::GetPostGarbageCollect()
{
	static auto* D = new TMulticastDelegate<void()>();
	return *D;
}

TMulticastDelegate<void(FReferenceCollector&)>& FCoreUObjectDelegates::GetGarbageCollectRoots()
{
	static auto* D = new TMulticastDelegate<void(FReferenceCollector&)>();
	return *D;
}
