#pragma once
// Making, finding and loading objects; the collector; casts; class
// references. Included through "UObject/Object.h" only.

#include "UObject/Internal/Properties.h"

#include <functional>

/** The package every object without a better home lives in ("/Engine/Transient"). */
UPackage* GetTransientPackage();
/** The package of that name, made when missing; null for a bad name. */
UPackage* CreatePackage(std::string_view PackageName);
UPackage* FindPackage(UObject* InOuter, std::string_view PackageName);

/** A name no object in Outer has yet: "<BaseName or class name>_<n>". */
FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);

struct FStaticConstructObjectParameters
{
	explicit FStaticConstructObjectParameters(const UClass* InClass) : Class(InClass) {}
	const UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags SetFlags = RF_NoFlags;
	UObject* Template = nullptr;
};

/**
 * Makes an object. Fails (null, with an error in the log) for a missing or
 * abstract class, a name already used in Outer, a name with '.' or ':', or
 * an outer that is being destroyed. A null Outer means the transient package.
 */
UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);

namespace NorvaUObject
{
void ReportNewObjectClassMismatch(const UClass* Class, const UClass* Expected);
}

template <class T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr, bool bCopyTransientsFromClassDefaults = false, void* InInstanceGraph = nullptr)
{
	(void)bCopyTransientsFromClassDefaults;
	(void)InInstanceGraph;
	if (Class && !Class->IsChildOf(T::StaticClass()))
	{
		NorvaUObject::ReportNewObjectClassMismatch(Class, T::StaticClass());
		return nullptr;
	}
	FStaticConstructObjectParameters Params(Class);
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	Params.Template = Template;
	return static_cast<T*>(StaticConstructObject_Internal(Params));
}

template <class T>
T* NewObject(UObject* Outer = (UObject*)GetTransientPackage())
{
	return NewObject<T>(Outer, T::StaticClass());
}

template <class T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr)
{
	return NewObject<T>(Outer, T::StaticClass(), Name, Flags, Template);
}

/**
 * Finds a loaded object. With no Outer, Name is a path ("/Script/Module.Class",
 * "/Game/Path/Asset.Asset", "/Engine/Transient.Obj:Sub"); with one, a name
 * (or dotted sub path) inside it.
 */
UObject* StaticFindObject(const UClass* Class, UObject* InOuter, std::string_view Name, bool bExactClass = false);
UObject* StaticFindObjectFast(const UClass* Class, UObject* InOuter, FName InName, bool bExactClass = false);

template <class T>
T* FindObject(UObject* Outer, std::string_view Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, bExactClass));
}
template <class T>
T* FindObjectFast(UObject* Outer, FName Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObjectFast(T::StaticClass(), Outer, Name, bExactClass));
}
template <class T>
T* FindObjectChecked(UObject* Outer, std::string_view Name, bool bExactClass = false)
{
	T* Result = FindObject<T>(Outer, Name, bExactClass);
	check(Result);
	return Result;
}

enum class EFindFirstObjectOptions : uint32
{
	None = 0,
	ExactClass = 1,
	NativeFirst = 2,
	EnsureIfAmbiguous = 4,
};

/** A path finds that object; a short name finds the first live object of that name and class. */
UObject* StaticFindFirstObject(const UClass* Class, std::string_view Name, EFindFirstObjectOptions Options = EFindFirstObjectOptions::None,
	ELogVerbosity::Type AmbiguousMessageVerbosity = ELogVerbosity::NoLogging, const TCHAR* InCurrentOperation = nullptr);

template <class T>
T* FindFirstObject(std::string_view Name, EFindFirstObjectOptions Options = EFindFirstObjectOptions::None,
	ELogVerbosity::Type AmbiguousMessageVerbosity = ELogVerbosity::NoLogging, const TCHAR* InCurrentOperation = nullptr)
{
	return static_cast<T*>(StaticFindFirstObject(T::StaticClass(), Name, Options, AmbiguousMessageVerbosity, InCurrentOperation));
}

template <class T>
T* UClass::TryFindTypeSlow(std::string_view Name)
{
	return FindFirstObject<T>(Name);
}

enum ELoadFlags : uint32
{
	LOAD_None = 0,
	LOAD_Quiet = 0x00002000,
	LOAD_NoWarn = 0x00000008,
};

/**
 * A loaded object by path, else one made by the asset store; null (with a
 * warning unless LOAD_Quiet / LOAD_NoWarn) when there is none.
 */
UObject* StaticLoadObject(const UClass* Class, UObject* InOuter, std::string_view Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None, void* Sandbox = nullptr, bool bAllowObjectReconciliation = true, void* InstancingContext = nullptr);
UClass* StaticLoadClass(const UClass* BaseClass, UObject* InOuter, std::string_view Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None, void* Sandbox = nullptr);

template <class T>
T* LoadObject(UObject* Outer, std::string_view Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None, void* Sandbox = nullptr)
{
	return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox));
}
template <class T>
UClass* LoadClass(UObject* Outer, std::string_view Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None, void* Sandbox = nullptr)
{
	return StaticLoadClass(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox);
}

/**
 * Destroys every object not reachable from the roots (rooted objects, class
 * default objects, objects with KeepFlags, FGCObject referencers and the
 * GetGarbageCollectRoots hook) through reflected properties, outers and
 * AddReferencedObjects; objects marked as garbage go whatever refers to them.
 * BeginDestroy and FinishDestroy run here, before memory is released.
 */
void CollectGarbage(EObjectFlags KeepFlags = GARBAGE_COLLECTION_KEEPFLAGS, bool bPerformFullPurge = true);
bool TryCollectGarbage(EObjectFlags KeepFlags = GARBAGE_COLLECTION_KEEPFLAGS, bool bPerformFullPurge = true);
bool IsGarbageCollecting();
/** Live objects (for tests and diagnostics). */
int32 GetNumLiveObjects();
/**
 * Whether the object system is up: true while the program runs, false once its
 * static objects are being destroyed at exit (code stopping then must not touch
 * classes or objects).
 */
bool UObjectInitialized();

namespace NorvaUObject
{
/** For a test: UObjectInitialized answers false for the life of this object, as after exit. */
struct FScopedObjectSystemExitForTesting
{
	FScopedObjectSystemExitForTesting();
	~FScopedObjectSystemExitForTesting();
	FScopedObjectSystemExitForTesting(const FScopedObjectSystemExitForTesting&) = delete;
	FScopedObjectSystemExitForTesting& operator=(const FScopedObjectSystemExitForTesting&) = delete;

private:
	bool bPrevious;
};
} // namespace NorvaUObject

struct FWorldContext;
class UWorld;

struct FCoreUObjectDelegates
{
	static TMulticastDelegate<void()>& GetPreGarbageCollectDelegate();
	static TMulticastDelegate<void()>& GetPostGarbageCollect();
	/** Modules add roots here (the engine reports its engine object, worlds ...). */
	static TMulticastDelegate<void(FReferenceCollector&)>& GetGarbageCollectRoots();
	/** A map is about to load for a world context (the context, the map's name); the engine's map loading fires it. */
	static inline TMulticastDelegate<void(const FWorldContext&, const FString&)> PreLoadMapWithContext;
	/** A map finished loading: its world has begun play (null when the load failed); the engine's map loading fires it. */
	static inline TMulticastDelegate<void(UWorld*)> PostLoadMapWithWorld;
};

template <class T>
const T* GetDefault()
{
	return static_cast<const T*>(T::StaticClass()->GetDefaultObject(true));
}
template <class T>
const T* GetDefault(const UClass* Class)
{
	return Class ? static_cast<const T*>(Class->GetDefaultObject(true)) : nullptr;
}
template <class T>
T* GetMutableDefault()
{
	return static_cast<T*>(T::StaticClass()->GetDefaultObject(true));
}
template <class T>
T* GetMutableDefault(UClass* Class)
{
	return Class ? static_cast<T*>(Class->GetDefaultObject(true)) : nullptr;
}

/** Live objects of a class (derived ones too by default), without class default objects. */
void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses = true, EObjectFlags ExcludeFlags = RF_ClassDefaultObject);
void ForEachObjectOfClass(const UClass* ClassToLookFor, const std::function<void(UObject*)>& Operation, bool bIncludeDerivedClasses = true, EObjectFlags ExcludeFlags = RF_ClassDefaultObject);
void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects = true, EObjectFlags ExclusionFlags = RF_NoFlags);
void ForEachObjectWithOuter(const UObject* Outer, const std::function<void(UObject*)>& Operation, bool bIncludeNestedObjects = true, EObjectFlags ExclusionFlags = RF_NoFlags);
UObject* FindObjectWithOuter(const UObject* Outer, const UClass* ClassToLookFor = nullptr, FName NameToLookFor = NAME_None);
/** Classes derived from ClassToLookFor (children only unless bRecursive), in registration order. */
void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive = true);
/** Every registered class, in registration order. */
void GetAllClasses(TArray<UClass*>& Results);

namespace NorvaUObject
{
/**
 * Walks a snapshot of objects taken when the iterator is made, skipping the
 * ones that died since (and those TIterator::IsLive refuses), so the loop
 * may create and destroy objects freely.
 */
template <class T, class TIterator>
class TObjectSnapshotIterator
{
public:
	explicit operator bool() const { return Index < Items.size(); }
	bool operator!() const { return Index >= Items.size(); }
	TIterator& operator++()
	{
		++Index;
		Skip();
		return static_cast<TIterator&>(*this);
	}
	T* operator*() const { return static_cast<T*>(Items[Index].Get()); }
	T* operator->() const { return **this; }

	static bool IsLive(const UObject* Object) { return Object != nullptr; }

protected:
	void Add(const UObject* Object) { Items.push_back(FWeakObjectPtr(Object)); }
	void Skip()
	{
		while (Index < Items.size() && !TIterator::IsLive(Items[Index].Get()))
		{
			++Index;
		}
	}

private:
	TArray<FWeakObjectPtr> Items;
	size_t Index = 0;
};
} // namespace NorvaUObject

/** Iterates live objects of T (snapshot taken at construction; no class default objects). */
template <class T>
class TObjectIterator : public NorvaUObject::TObjectSnapshotIterator<T, TObjectIterator<T>>
{
public:
	explicit TObjectIterator(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject, bool bIncludeDerivedClasses = true)
	{
		TArray<UObject*> Found;
		GetObjectsOfClass(T::StaticClass(), Found, bIncludeDerivedClasses, AdditionalExclusionFlags);
		for (UObject* O : Found)
		{
			this->Add(O);
		}
		this->Skip();
	}
};

template <class T>
struct TObjectRange : NorvaUObject::TIteratorRange<TObjectIterator<T>, T>
{
	explicit TObjectRange(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject)
		: NorvaUObject::TIteratorRange<TObjectIterator<T>, T>(AdditionalExclusionFlags) {}
};

// ---------------------------------------------------------------------------
// Casts

namespace NorvaUObject
{
template <class T>
concept CIInterface = requires { typename T::UClassType; } && !std::is_base_of_v<UObject, T>;
}

template <class To, class From>
To* Cast(From* Src)
{
	if (!Src)
	{
		return nullptr;
	}
	if constexpr (NorvaUObject::CIInterface<To> || !std::is_base_of_v<UObject, From>)
	{
		return dynamic_cast<To*>(Src);
	}
	else if constexpr (std::is_base_of_v<To, From>)
	{
		return Src;
	}
	else
	{
		return Src->IsA(To::StaticClass()) ? static_cast<To*>(static_cast<UObject*>(Src)) : nullptr;
	}
}
template <class To, class From>
const To* Cast(const From* Src)
{
	return Cast<To>(const_cast<From*>(Src));
}
template <class To, class From>
To* Cast(const TObjectPtr<From>& Src)
{
	return Cast<To>(Src.Get());
}
template <class To, class From>
To* Cast(const TWeakObjectPtr<From>& Src)
{
	return Cast<To>(Src.Get());
}
template <class To, class From>
To* CastChecked(From* Src)
{
	To* Result = Cast<To>(Src);
	check(Result);
	return Result;
}
template <class To, class From>
const To* CastChecked(const From* Src)
{
	const To* Result = Cast<To>(Src);
	check(Result);
	return Result;
}
template <class To, class From>
To* CastChecked(const TObjectPtr<From>& Src)
{
	return CastChecked<To>(Src.Get());
}
template <class To, class From>
To* ExactCast(From* Src)
{
	return Src && Src->GetClass() == To::StaticClass() ? static_cast<To*>(static_cast<UObject*>(Src)) : nullptr;
}

// ---------------------------------------------------------------------------
// TSubclassOf

/** A class that is T or derives from it (null otherwise). */
template <class T>
class TSubclassOf
{
public:
	using ElementType = T;
	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* From) : Class(From) {}
	template <class U, std::enable_if_t<std::is_base_of_v<T, U>, int> = 0>
	TSubclassOf(const TSubclassOf<U>& From) : Class(*From) {}
	TSubclassOf& operator=(UClass* From)
	{
		Class = From;
		return *this;
	}

	/** The class, or null when it is not a T. */
	UClass* Get() const { return Class && Class->IsChildOf(::NorvaUObject::StaticClassOf<T>()) ? Class : nullptr; }
	UClass* operator*() const { return Get(); }
	UClass* operator->() const { return Get(); }
	operator UClass*() const { return Get(); }
	explicit operator bool() const { return Get() != nullptr; }
	T* GetDefaultObject() const { return Get() ? static_cast<T*>(Get()->GetDefaultObject()) : nullptr; }
	bool operator==(const TSubclassOf& Other) const { return Class == Other.Class; }
	bool operator!=(const TSubclassOf& Other) const { return Class != Other.Class; }
	bool operator==(const UClass* Other) const { return Class == Other; }
	bool operator==(std::nullptr_t) const { return Get() == nullptr; }
	bool operator!=(std::nullptr_t) const { return Get() != nullptr; }
	/** Storage for the collector. */
	UClass*& GetRawRef() { return Class; }

private:
	UClass* Class = nullptr;
};

template <class T>
struct std::hash<TSubclassOf<T>>
{
	size_t operator()(const TSubclassOf<T>& C) const noexcept { return std::hash<UClass*>()(*C); }
};
