#pragma once
// UObject itself, object pointers (weak, TObjectPtr), the reference
// collector and FGCObject. Included through "UObject/Object.h" only, in a
// fixed order with the other parts of the object system.

#include "CoreMinimal.h"
#include "Misc/OutputDevice.h"
#include "UObject/ObjectMacros.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

class UObject;
class UClass;
class UStruct;
class UPackage;
class UFunction;
class UWorld;
class FProperty;
class FReferenceCollector;
class FObjectInitializer;

DECLARE_LOG_CATEGORY_EXTERN(LogUObjectGlobals, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogGarbage, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogClass, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogProperty, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogScript, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogStreaming, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogConfig, Log, All)

/** A virtual that reflected classes must not leave pure (their default objects are made): stops when called. */
#define PURE_VIRTUAL(Function, ...) \
	{ \
		UE_LOG(LogUObjectGlobals, Fatal, "Pure virtual function called: %s", #Function); \
		__VA_ARGS__ \
	}

namespace NorvaUObject
{
/**
 * The class of the reflected C++ class T. Each class's generated code (or an
 * intrinsic class's registration) defines it, so that code which only
 * declares T can still name its class.
 */
template <class T> UClass* StaticClassOf();

struct FObjectInternals;
struct FClassAccess;
template <class TClass> class TClassBuilder;
} // namespace NorvaUObject

/**
 * The reflected parts of a class, which its GENERATED_BODY() expands to:
 * StaticClass(), ThisClass/Super, the module whose "/Script/<Module>" package
 * holds the class, and the registration function the header tool writes.
 * Leaves access public.
 */
#define NORVA_CLASS_BODY(TClass, TSuperClass, ModuleName) \
public: \
	using ThisClass = TClass; \
	using Super = TSuperClass; \
	static UClass* StaticClass(); \
	static constexpr const char* StaticModuleName() { return ModuleName; } \
	static void NorvaRegisterReflection(::NorvaUObject::TClassBuilder<TClass>& Builder); \
	friend struct ::NorvaUObject::FClassAccess; \
public:

namespace NorvaUObject
{
/** Range-for over one of the engine's iterators (an operator bool, ++ and * that ends itself). */
template <class TIterator, class T>
struct TIteratorRange
{
	template <class... ArgTs>
	explicit TIteratorRange(ArgTs&&... Args) : Iter(std::forward<ArgTs>(Args)...) {}
	struct FIt
	{
		TIterator* It;
		bool operator!=(const FIt&) const { return bool(*It); }
		void operator++() { ++*It; }
		T* operator*() const { return **It; }
	};
	FIt begin() { return {&Iter}; }
	FIt end() { return {&Iter}; }
	TIterator Iter;
};
} // namespace NorvaUObject

/** Everything a UObject knows about itself, and the engine's object API. */
class UObject
{
public:
	using ThisClass = UObject;
	static UClass* StaticClass();
	static constexpr const char* StaticModuleName() { return "CoreUObject"; }
	static void NorvaRegisterReflection(NorvaUObject::TClassBuilder<UObject>& Builder);

	/** Objects are made by NewObject (or CreateDefaultSubobject), never directly. */
	UObject();
	explicit UObject(const FObjectInitializer& ObjectInitializer);
	virtual ~UObject();
	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	// Identity -------------------------------------------------------------
	UClass* GetClass() const { return ClassPrivate; }
	UObject* GetOuter() const { return OuterPrivate; }
	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	/** "/Engine/Transient.GameEngine_0:MySubsystem_0"; "None" when this is StopOuter. */
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	/** "ClassName PathName". */
	FString GetFullName(const UObject* StopOuter = nullptr) const;
	UPackage* GetPackage() const;
	UPackage* GetOutermost() const { return GetPackage(); }
	UObject* GetOutermostObject() const;
	/** The nearest outer that is a Target (or derives from it). */
	UObject* GetTypedOuter(const UClass* Target) const;
	template <class T> T* GetTypedOuter() const { return static_cast<T*>(GetTypedOuter(T::StaticClass())); }
	/** Whether SomeOuter is somewhere in this object's outer chain. */
	bool IsIn(const UObject* SomeOuter) const;
	bool IsA(const UClass* SomeBase) const;
	template <class T> bool IsA() const { return IsA(T::StaticClass()); }
	/** Whether the class implements the interface whose U-class is T. */
	template <class T> bool Implements() const { return ImplementsInterfaceClass(T::StaticClass()); }
	bool ImplementsInterfaceClass(const UClass* InterfaceClass) const;
	/** Moves the object to another name and/or outer; false when the name is taken. */
	bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr, uint32 Flags = 0);
	/** Slot in the object array (stable for the object's life). */
	int32 GetUniqueID() const { return InternalIndex; }

	// Flags ------------------------------------------------------------------
	EObjectFlags GetFlags() const { return ObjectFlags; }
	void SetFlags(EObjectFlags NewFlags);
	void ClearFlags(EObjectFlags FlagsToClear);
	bool HasAnyFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) != 0; }
	bool HasAllFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) == Flags; }
	bool IsTemplate(EObjectFlags TemplateTypes = RF_ArchetypeObject | RF_ClassDefaultObject) const;
	/** The object new instances copy from: the class default object. */
	UObject* GetArchetype() const;

	// Lifetime ---------------------------------------------------------------
	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const;
	/** Destroyed at the next collection whatever refers to it; weak references empty now. */
	void MarkAsGarbage();
	void ClearGarbage();
	/** True only during the collection that destroys the object. */
	bool IsUnreachable() const;
	bool IsValidLowLevel() const;
	bool IsValidLowLevelFast(bool = true) const { return IsValidLowLevel(); }

	/** Called once after construction (and config/default values). */
	virtual void PostInitProperties();
	/** Called by the collector before any memory is released; always call Super. */
	virtual void BeginDestroy();
	virtual bool IsReadyForFinishDestroy() { return true; }
	virtual void FinishDestroy();
	bool HasAnyBeginDestroyed() const { return HasAnyFlags(RF_BeginDestroyed); }
	virtual void PostRename(UObject* OldOuter, const FName OldName) { (void)OldOuter; (void)OldName; }
	/** The world this object lives in; by default the outer's. */
	virtual UWorld* GetWorld() const;
	/** Whether a dedicated server loads this object (the engine's cooking question; the asset store makes assets on request). */
	virtual bool NeedsLoadForServer() const { return true; }
	/** Extra references a class reports to the collector; overrides call Super's. */
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	// Reflection ---------------------------------------------------------------
	/** The function of this name in the class or its super classes (script overrides first). */
	UFunction* FindFunction(FName InName) const;
	UFunction* FindFunctionChecked(FName InName) const;
	/** Runs a reflected function with a parameter block laid out by its parameter list. */
	virtual void ProcessEvent(UFunction* Function, void* Parms);
	/** Where a call of a network function runs (FunctionCallspace flags); objects outside networking run it here. */
	virtual int32 GetFunctionCallspace(UFunction* Function, void* Stack) { (void)Function; (void)Stack; return FunctionCallspace::Local; }
	/**
	 * Sends a call of a network function to the peer, where Invoke runs it on
	 * that peer's copy of the object (false from Invoke: the call failed its
	 * validation). False when nothing was sent.
	 */
	virtual bool CallRemoteFunction(UFunction* Function, std::function<bool(UObject*)> Invoke) { (void)Function; (void)Invoke; return false; }

	// Config -----------------------------------------------------------------
	/** Loads the config properties from the class's section of its config file. */
	void LoadConfig(UClass* ConfigClass = nullptr, const TCHAR* Filename = nullptr, uint32 PropagationFlags = 0, FProperty* PropertyToLoad = nullptr);
	/** Writes the config properties to the class's section (and saves the file). */
	void SaveConfig(EPropertyFlags Flags = CPF_Config, const TCHAR* Filename = nullptr);
	void ReloadConfig(UClass* ConfigClass = nullptr, const TCHAR* Filename = nullptr) { LoadConfig(ConfigClass, Filename); }
	/** The project's default file of the class's config ("<Project>/Config/Default<Name>.ini"). */
	FString GetDefaultConfigFilename() const;
	/** Where the class's config is read from (the config system's file name). */
	FString GetConfigFilename() const;

	// Subobjects ---------------------------------------------------------------
	UObject* CreateDefaultSubobject(FName SubobjectName, UClass* ReturnType, UClass* ClassToCreate, bool bIsRequired = true, bool bIsTransient = false);
	template <class T>
	T* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		return static_cast<T*>(CreateDefaultSubobject(SubobjectName, T::StaticClass(), T::StaticClass(), true, bTransient));
	}

private:
	friend struct NorvaUObject::FObjectInternals;
	void InitFromConstructionContext();

	UClass* ClassPrivate = nullptr;
	UObject* OuterPrivate = nullptr;
	FName NamePrivate;
	EObjectFlags ObjectFlags = RF_NoFlags;
	int32 InternalIndex = INDEX_NONE;
};

/** What NewObject hands a class's constructor (the engine's FObjectInitializer). */
class FObjectInitializer
{
public:
	/** The initializer of the object under construction (valid inside its constructor). */
	static FObjectInitializer& Get();
	UObject* GetObj() const { return Obj; }
	UClass* GetClass() const;
	template <class T>
	T* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		return Outer ? Outer->CreateDefaultSubobject<T>(SubobjectName, bTransient) : nullptr;
	}
	/**
	 * Makes the default sub-object of that name (created by a base class's
	 * constructor) of class T instead; T must derive from the class the base
	 * asks for. Passed up the constructor chain: Super(ObjectInitializer.SetDefaultSubobjectClass<T>(Name)).
	 */
	template <class T>
	const FObjectInitializer& SetDefaultSubobjectClass(FName SubobjectName) const
	{
		SetDefaultSubobjectClassByName(SubobjectName, T::StaticClass());
		return *this;
	}
	/** The class set for that sub-object, or null. */
	UClass* GetDefaultSubobjectClassOverride(FName SubobjectName) const;

private:
	friend struct NorvaUObject::FObjectInternals;
	FObjectInitializer() = default;
	void SetDefaultSubobjectClassByName(FName SubobjectName, UClass* Class) const;
	struct FSubobjectOverride
	{
		FName Name;
		UClass* Class = nullptr;
	};
	UObject* Obj = nullptr;
	mutable TArray<FSubobjectOverride> SubobjectOverrides;
};

/** Not null and not marked as garbage (nor being destroyed). */
bool IsValid(const UObject* Test);
/** "None" for null. */
FString GetNameSafe(const UObject* Object);
FString GetPathNameSafe(const UObject* Object);
FString GetFullNameSafe(const UObject* Object);

/** The delegates' weak binding for objects: dead once the object is marked or collected. */
FDelegateWeakRef DelegateWeakRefOf(const UObject* Object);

// ---------------------------------------------------------------------------
// Weak references: an index into the object array plus the serial number the
// slot had, so a reused slot never revives an old reference.

struct FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(const UObject* Object) { *this = Object; }
	FWeakObjectPtr& operator=(const UObject* Object);

	/** The object, or null once it is marked as garbage, unreachable or gone. */
	UObject* Get() const;
	UObject* Get(bool bEvenIfPendingKill) const;
	/** Also while it is marked as garbage or unreachable (until its memory goes). */
	UObject* GetEvenIfUnreachable() const;
	bool IsValid() const { return Get() != nullptr; }
	bool IsValid(bool bEvenIfPendingKill, bool = false) const { return Get(bEvenIfPendingKill) != nullptr; }
	/** Was set to an object that is no longer valid. */
	bool IsStale(bool bIncludingIfPendingKill = true, bool = false) const;
	bool IsExplicitlyNull() const { return ObjectIndex == INDEX_NONE; }
	void Reset() { ObjectIndex = INDEX_NONE; ObjectSerialNumber = 0; }

	bool operator==(const FWeakObjectPtr& Other) const
	{
		return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber;
	}
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }
	bool HasSameIndexAndSerialNumber(const FWeakObjectPtr& Other) const { return *this == Other; }
	friend uint32 GetTypeHash(const FWeakObjectPtr& Ptr) { return uint32(Ptr.ObjectIndex) ^ (uint32(Ptr.ObjectSerialNumber) * 0x9E3779B1u); }

	int32 ObjectIndex = INDEX_NONE;
	int32 ObjectSerialNumber = 0;
};

template <class T>
class TObjectPtr;

template <class T = UObject>
class TWeakObjectPtr
{
public:
	using ElementType = T;
	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TWeakObjectPtr(U* Object) : Weak(static_cast<const UObject*>(ToUObject(static_cast<T*>(Object)))) {}
	template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : Weak(Other.GetWeakPtr()) {}
	template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TWeakObjectPtr(const TObjectPtr<U>& Other) : TWeakObjectPtr(Other.Get()) {}

	template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TWeakObjectPtr& operator=(U* Object)
	{
		Weak = ToUObject(static_cast<T*>(Object));
		return *this;
	}
	TWeakObjectPtr& operator=(std::nullptr_t)
	{
		Weak.Reset();
		return *this;
	}

	T* Get() const { return FromUObject(Weak.Get()); }
	T* Get(bool bEvenIfPendingKill) const { return FromUObject(Weak.Get(bEvenIfPendingKill)); }
	T* GetEvenIfUnreachable() const { return FromUObject(Weak.GetEvenIfUnreachable()); }
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	explicit operator bool() const { return Weak.IsValid(); }
	bool IsValid() const { return Weak.IsValid(); }
	bool IsValid(bool bEvenIfPendingKill, bool = false) const { return Weak.IsValid(bEvenIfPendingKill); }
	bool IsStale(bool bIncludingIfPendingKill = true, bool = false) const { return Weak.IsStale(bIncludingIfPendingKill); }
	bool IsExplicitlyNull() const { return Weak.IsExplicitlyNull(); }
	void Reset() { Weak.Reset(); }
	const FWeakObjectPtr& GetWeakPtr() const { return Weak; }

	template <class U>
	bool operator==(const TWeakObjectPtr<U>& Other) const { return Weak == Other.GetWeakPtr(); }
	template <class U>
	bool operator!=(const TWeakObjectPtr<U>& Other) const { return !(Weak == Other.GetWeakPtr()); }
	template <class U, std::enable_if_t<std::is_convertible_v<U*, const T*> || std::is_convertible_v<T*, const U*>, int> = 0>
	bool operator==(const U* Object) const { return Get() == Object; }
	template <class U, std::enable_if_t<std::is_convertible_v<U*, const T*> || std::is_convertible_v<T*, const U*>, int> = 0>
	bool operator!=(const U* Object) const { return Get() != Object; }
	bool operator==(std::nullptr_t) const { return !IsValid(); }
	bool operator!=(std::nullptr_t) const { return IsValid(); }
	friend uint32 GetTypeHash(const TWeakObjectPtr& Ptr) { return GetTypeHash(Ptr.Weak); }

private:
	// Interfaces reach their object through a cross cast; objects convert directly.
	static const UObject* ToUObject(const T* Object)
	{
		if constexpr (std::is_base_of_v<UObject, T>)
		{
			return Object;
		}
		else
		{
			return Object ? dynamic_cast<const UObject*>(Object) : nullptr;
		}
	}
	static T* FromUObject(UObject* Object)
	{
		if constexpr (std::is_base_of_v<UObject, T>)
		{
			return static_cast<T*>(Object);
		}
		else
		{
			return Object ? dynamic_cast<T*>(Object) : nullptr;
		}
	}

	FWeakObjectPtr Weak;
};

template <class T>
struct std::hash<TWeakObjectPtr<T>>
{
	size_t operator()(const TWeakObjectPtr<T>& Ptr) const noexcept { return GetTypeHash(Ptr); }
};
template <>
struct std::hash<FWeakObjectPtr>
{
	size_t operator()(const FWeakObjectPtr& Ptr) const noexcept { return GetTypeHash(Ptr); }
};

/** A plain object pointer with the engine's spelling; layout-identical to T*. */
template <class T>
class TObjectPtr
{
public:
	using ElementType = T;
	TObjectPtr() = default;
	TObjectPtr(std::nullptr_t) {}
	template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TObjectPtr(U* Object) : Ptr(Object) {}
	template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TObjectPtr(const TObjectPtr<U>& Other) : Ptr(Other.Get()) {}
	template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TObjectPtr& operator=(U* Object)
	{
		Ptr = Object;
		return *this;
	}
	TObjectPtr& operator=(std::nullptr_t)
	{
		Ptr = nullptr;
		return *this;
	}

	T* Get() const { return Ptr; }
	operator T*() const { return Ptr; }
	T* operator->() const { return Ptr; }
	T& operator*() const { return *Ptr; }
	explicit operator bool() const { return Ptr != nullptr; }
	bool operator!() const { return Ptr == nullptr; }
	/** Storage for the collector, which may clear it. */
	T*& GetRawRef() { return Ptr; }

	template <class U>
	bool operator==(const TObjectPtr<U>& Other) const { return Ptr == Other.Get(); }
	template <class U>
	bool operator!=(const TObjectPtr<U>& Other) const { return Ptr != Other.Get(); }
	// U* rather than const U*: an exact match, so that comparing with a raw
	// pointer does not tie with the built-in comparison through operator T*.
	template <class U>
	bool operator==(U* Other) const { return Ptr == Other; }
	template <class U>
	bool operator!=(U* Other) const { return Ptr != Other; }
	bool operator==(std::nullptr_t) const { return Ptr == nullptr; }
	bool operator!=(std::nullptr_t) const { return Ptr != nullptr; }
	friend uint32 GetTypeHash(const TObjectPtr& P) { return uint32(reinterpret_cast<uintptr_t>(P.Ptr) >> 4); }

private:
	T* Ptr = nullptr;
};

template <class T>
struct std::hash<TObjectPtr<T>>
{
	size_t operator()(const TObjectPtr<T>& P) const noexcept { return std::hash<T*>()(P.Get()); }
};

// ---------------------------------------------------------------------------
// Garbage collection: what the collector asks of referencers.

class FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;

	/**
	 * Keeps Object alive for this collection. A reference to an object
	 * marked as garbage is cleared (set to null) instead.
	 */
	virtual void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject, const FProperty* ReferencingProperty) = 0;

	void AddReferencedObject(UObject*& Object, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		HandleObjectReference(Object, ReferencingObject, ReferencingProperty);
	}
	template <class T, std::enable_if_t<!std::is_same_v<T, UObject>, int> = 0>
	void AddReferencedObject(T*& Object, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		UObject* Raw = const_cast<UObject*>(static_cast<const UObject*>(Object));
		HandleObjectReference(Raw, ReferencingObject, ReferencingProperty);
		if (!Raw)
		{
			Object = nullptr;
		}
	}
	template <class T>
	void AddReferencedObject(TObjectPtr<T>& Object, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		AddReferencedObject(Object.GetRawRef(), ReferencingObject, ReferencingProperty);
	}
	template <class T>
	void AddReferencedObjects(TArray<T*>& Objects, const UObject* ReferencingObject = nullptr)
	{
		for (T*& Object : Objects)
		{
			AddReferencedObject(Object, ReferencingObject);
		}
	}
	template <class T>
	void AddReferencedObjects(TArray<TObjectPtr<T>>& Objects, const UObject* ReferencingObject = nullptr)
	{
		for (TObjectPtr<T>& Object : Objects)
		{
			AddReferencedObject(Object, ReferencingObject);
		}
	}
	template <class K, class T, class A, class F>
	void AddReferencedObjects(TMap<K, T*, A, F>& Map, const UObject* ReferencingObject = nullptr)
	{
		for (auto& Pair : Map)
		{
			AddReferencedObject(Pair.Value, ReferencingObject);
		}
	}
	template <class K, class T, class A, class F>
	void AddReferencedObjects(TMap<K, TObjectPtr<T>, A, F>& Map, const UObject* ReferencingObject = nullptr)
	{
		for (auto& Pair : Map)
		{
			AddReferencedObject(Pair.Value, ReferencingObject);
		}
	}
};

/**
 * A plain C++ owner of objects: registered with the collector for its
 * lifetime, it reports what it keeps through AddReferencedObjects.
 */
class FGCObject
{
public:
	FGCObject();
	FGCObject(const FGCObject&);
	FGCObject(FGCObject&&);
	FGCObject& operator=(const FGCObject&) { return *this; }
	FGCObject& operator=(FGCObject&&) { return *this; }
	virtual ~FGCObject();

	virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
	virtual FString GetReferencerName() const = 0;
	virtual bool GetReferencerPropertyName(UObject* Object, FString& OutPropertyName) const
	{
		(void)Object;
		(void)OutPropertyName;
		return false;
	}

private:
	friend struct NorvaUObject::FObjectInternals;
	int32 GCObjectIndex = INDEX_NONE;
};

namespace NorvaUObject
{
/** Keeps one object alive for a strong pointer. */
class FStrongReferencer final : public FGCObject
{
public:
	explicit FStrongReferencer(UObject* InObject) : Object(InObject) {}
	void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObject(Object); }
	FString GetReferencerName() const override { return "TStrongObjectPtr"; }
	UObject* Object;
};
} // namespace NorvaUObject

/** Owns a reference that keeps the object alive (unless it is marked as garbage). */
template <class T>
class TStrongObjectPtr
{
public:
	TStrongObjectPtr() = default;
	TStrongObjectPtr(std::nullptr_t) {}
	explicit TStrongObjectPtr(T* Object) { Reset(Object); }
	TStrongObjectPtr(const TStrongObjectPtr& Other) { Reset(Other.Get()); }
	TStrongObjectPtr(TStrongObjectPtr&& Other) noexcept = default;
	template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TStrongObjectPtr(const TStrongObjectPtr<U>& Other) { Reset(Other.Get()); }
	TStrongObjectPtr& operator=(const TStrongObjectPtr& Other)
	{
		if (this != &Other)
		{
			Reset(Other.Get());
		}
		return *this;
	}
	TStrongObjectPtr& operator=(TStrongObjectPtr&& Other) noexcept = default;

	T* Get() const { return Referencer ? static_cast<T*>(Referencer->Object) : nullptr; }
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	explicit operator bool() const { return Get() != nullptr; }
	bool IsValid() const { return Get() != nullptr; }
	void Reset(T* Object = nullptr)
	{
		if (!Object)
		{
			Referencer.reset();
		}
		else if (Referencer)
		{
			Referencer->Object = Object;
		}
		else
		{
			Referencer = std::make_unique<NorvaUObject::FStrongReferencer>(Object);
		}
	}
	bool operator==(const TStrongObjectPtr& Other) const { return Get() == Other.Get(); }
	bool operator!=(const TStrongObjectPtr& Other) const { return Get() != Other.Get(); }

private:
	std::unique_ptr<NorvaUObject::FStrongReferencer> Referencer;
};
