#pragma once
// Reflection objects: fields, structures, classes, functions, enumerations,
// packages and interfaces. Included through "UObject/Object.h" only.

#include "UObject/Internal/ObjectBase.h"

#include <concepts>
#include <initializer_list>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class FText;
class UEnum;
class UScriptStruct;

namespace NorvaUObject
{
/** How to make, copy and compare values of one C++ type; its address identifies the type. */
struct FTypeOps
{
	int32 Size = 0;
	int32 Align = 1;
	void (*Construct)(void* Dest) = nullptr;
	void (*Destruct)(void* Dest) = nullptr;
	void (*Copy)(void* Dest, const void* Src) = nullptr;
	bool (*Equal)(const void* A, const void* B) = nullptr; // null: compared through text
};

/** Whether == works for T; std containers say yes for any element, so look inside them. */
template <class T>
struct TIsComparable
{
	static constexpr bool Value = requires(const T& A, const T& B) { { A == B } -> std::convertible_to<bool>; };
};
template <class E, class A>
struct TIsComparable<std::vector<E, A>>
{
	static constexpr bool Value = TIsComparable<E>::Value;
};
template <class K, class V, class H, class E, class A>
struct TIsComparable<std::unordered_map<K, V, H, E, A>>
{
	static constexpr bool Value = TIsComparable<K>::Value && TIsComparable<V>::Value;
};
template <class K, class V, class C, class A>
struct TIsComparable<std::map<K, V, C, A>>
{
	static constexpr bool Value = TIsComparable<K>::Value && TIsComparable<V>::Value;
};
template <class K, class H, class E, class A>
struct TIsComparable<std::unordered_set<K, H, E, A>>
{
	static constexpr bool Value = TIsComparable<K>::Value;
};
template <class K, class C, class A>
struct TIsComparable<std::set<K, C, A>>
{
	static constexpr bool Value = TIsComparable<K>::Value;
};
template <class E, class A>
struct TIsComparable<TArray<E, A>>
{
	static constexpr bool Value = TIsComparable<E>::Value;
};
template <class K, class V, class A, class F>
struct TIsComparable<TMap<K, V, A, F>>
{
	static constexpr bool Value = TIsComparable<K>::Value && TIsComparable<V>::Value;
};
template <class K, class F, class A>
struct TIsComparable<TSet<K, F, A>>
{
	static constexpr bool Value = TIsComparable<K>::Value;
};
template <class A, class B>
struct TIsComparable<TPair<A, B>>
{
	static constexpr bool Value = TIsComparable<A>::Value && TIsComparable<B>::Value;
};
template <class A, class B>
struct TIsComparable<std::pair<A, B>>
{
	static constexpr bool Value = TIsComparable<A>::Value && TIsComparable<B>::Value;
};

template <class T>
const FTypeOps* TypeOpsOf()
{
	static const FTypeOps Ops = [] {
		FTypeOps O;
		O.Size = int32(sizeof(T));
		O.Align = int32(alignof(T));
		O.Construct = [](void* Dest) { new (Dest) T(); };
		O.Destruct = [](void* Dest) { static_cast<T*>(Dest)->~T(); };
		O.Copy = [](void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); };
		if constexpr (TIsComparable<T>::Value)
		{
			O.Equal = [](const void* A, const void* B) -> bool { return *static_cast<const T*>(A) == *static_cast<const T*>(B); };
		}
		return O;
	}();
	return &Ops;
}

/** Reports import problems to an output device (or the log when there is none). */
struct FImportErrors
{
	FOutputDevice* Sink = nullptr;
	/** Prefixed to messages (the property being imported). */
	FString Context;
	int32 Count = 0;
	/** A failure: the import returns false. */
#if defined(__GNUC__)
	__attribute__((format(printf, 2, 3)))
#endif
	void Report(const char* Format, ...);
	/** Something skipped (an unknown structure member); the import goes on. */
#if defined(__GNUC__)
	__attribute__((format(printf, 2, 3)))
#endif
	void Warn(const char* Format, ...);
};
} // namespace NorvaUObject

/** Base of every reflection object. */
class UField : public UObject
{
	NORVA_CLASS_BODY(UField, UObject, "CoreUObject")

	bool HasMetaData(FName Key) const { return MetaData.Contains(Key); }
	const FString& GetMetaData(FName Key) const;
	void SetMetaData(FName Key, FString Value) { MetaData.Add(Key, std::move(Value)); }
	/** The display name from meta data, else the name. */
	FText GetDisplayNameText() const;

private:
	TMap<FName, FString> MetaData;
};

namespace EFieldIteratorFlags
{
enum SuperClassFlags { ExcludeSuper = 0, IncludeSuper };
enum DeprecatedPropertyFlags { ExcludeDeprecated = 0, IncludeDeprecated };
enum InterfaceClassFlags { ExcludeInterfaces = 0, IncludeInterfaces };
} // namespace EFieldIteratorFlags

namespace EIncludeSuperFlag
{
enum Type { ExcludeSuper, IncludeSuper };
}

/** A structure with properties: base of classes, script structures and functions. */
class UStruct : public UField
{
	NORVA_CLASS_BODY(UStruct, UField, "CoreUObject")
	~UStruct() override;

	UStruct* GetSuperStruct() const { return SuperStruct; }
	void SetSuperStruct(UStruct* NewSuper) { SuperStruct = NewSuper; }
	bool IsChildOf(const UStruct* SomeBase) const;
	template <class T> bool IsChildOf() const { return IsChildOf(T::StaticClass()); }

	/** A property of this structure or its supers by name (case-insensitive, as names are). */
	FProperty* FindPropertyByName(FName InName) const;
	/** Properties declared here, in declaration order. */
	const TArray<FProperty*>& GetOwnProperties() const { return OwnProperties; }
	/** The engine's property order: this structure's own, then each super's. */
	const TArray<FProperty*>& GetPropertiesIncludingSuper() const;
	/** Properties that hold object references, own and inherited (for the collector). */
	const TArray<FProperty*>& GetReferenceProperties() const;
	/** Takes ownership of a property declared in this structure. */
	/** Takes the property over; returns it. */
	FProperty* AddCppProperty(std::unique_ptr<FProperty> Property);
	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetStructureSize() const { return PropertiesSize; }
	int32 GetMinAlignment() const { return MinAlignment; }
	void SetPropertiesSize(int32 Size, int32 Alignment)
	{
		PropertiesSize = Size;
		MinAlignment = Alignment;
	}

protected:
	UStruct* SuperStruct = nullptr;
	TArray<FProperty*> OwnProperties; // views of OwnedProperties, in declaration order
	TArray<std::unique_ptr<FProperty>> OwnedProperties;
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;

private:
	void RefreshCaches() const;
	mutable TArray<FProperty*> AllPropertiesCache;
	mutable TArray<FProperty*> ReferencePropertiesCache;
	mutable uint64 CacheGeneration = 0;
};

/** A reflected C++ structure (USTRUCT). */
class UScriptStruct : public UStruct
{
	NORVA_CLASS_BODY(UScriptStruct, UStruct, "CoreUObject")

	using FNativeExport = bool (*)(FString& ValueStr, const void* Value, UObject* Parent, int32 PortFlags);
	using FNativeImport = bool (*)(const TCHAR*& Buffer, void* Value, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText);

	const NorvaUObject::FTypeOps* GetTypeOps() const { return TypeOps; }
	UScriptStruct* GetSuperScriptStruct() const;
	void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
	void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;
	void CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const;
	bool CompareScriptStruct(const void* A, const void* B, uint32 PortFlags = 0) const;
	/** "(Name="X",bFlag=True,Family=Xbox)", or the structure's own text form. */
	void ExportText(FString& ValueStr, const void* Value, const void* Defaults, UObject* OwnerObject, int32 PortFlags, UObject* ExportRootScope, bool bAllowNativeOverride = true) const;
	/** Returns the text after the value, or null (reported to ErrorText) when it is not one. */
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText, const FString& StructName, bool bAllowNativeOverride = true) const;

	EStructFlags StructFlags = STRUCT_Native;
	const NorvaUObject::FTypeOps* TypeOps = nullptr;
	FNativeExport NativeExport = nullptr;
	FNativeImport NativeImport = nullptr;
};

/** A reflected enumeration. Names of enum classes are stored as "EType::Value". */
class UEnum : public UField
{
	NORVA_CLASS_BODY(UEnum, UField, "CoreUObject")

	enum class ECppForm : uint8 { Regular, Namespaced, EnumClass };
	enum class EGetByNameFlags : uint8 { None = 0, ErrorIfNotFound = 1, CaseSensitive = 2, CheckAuthoredName = 4 };

	/** Replaces the entries; a "<Name>_MAX" entry (hidden) is added when the list has no MAX. */
	void SetEnums(TArray<TPair<FName, int64>> InNames, ECppForm InForm, bool bAddMaxKeyIfMissing = true);
	ECppForm GetCppForm() const { return CppForm; }
	/** Entries including the hidden MAX entry, as on the engine. */
	int32 NumEnums() const { return int32(Names.size()); }
	/** Full name ("EType::Value" for enum classes). */
	FName GetNameByIndex(int32 Index) const;
	/** Short name ("Value"). */
	FString GetNameStringByIndex(int32 Index) const;
	FString GetAuthoredNameStringByIndex(int32 Index) const { return GetNameStringByIndex(Index); }
	int64 GetValueByIndex(int32 Index) const;
	FName GetNameByValue(int64 Value) const;
	FString GetNameStringByValue(int64 Value) const;
	FString GetAuthoredNameStringByValue(int64 Value) const { return GetNameStringByValue(Value); }
	/** Accepts the short or the full name; INDEX_NONE when unknown. */
	int32 GetIndexByName(FName InName, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	int32 GetIndexByNameString(const FString& SearchString, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	int64 GetValueByName(FName InName, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	int64 GetValueByNameString(const FString& SearchString, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	int32 GetIndexByValue(int64 Value) const;
	bool IsValidEnumValue(int64 Value) const { return GetIndexByValue(Value) != INDEX_NONE; }
	bool IsValidEnumName(FName InName) const { return GetIndexByName(InName) != INDEX_NONE; }
	int64 GetMaxEnumValue() const;
	/** The short name without the type prefix of a plain enum ("EType_Value" is not changed). */
	FString GetNameStringByValueChecked(int64 Value) const { return GetNameStringByValue(Value); }

	/** Meta data of one entry (Index) or the enumeration itself (INDEX_NONE). */
	bool HasMetaData(const TCHAR* Key, int32 NameIndex = INDEX_NONE) const;
	FString GetMetaData(const TCHAR* Key, int32 NameIndex = INDEX_NONE) const;
	void SetMetaData(const TCHAR* Key, const TCHAR* InValue, int32 NameIndex = INDEX_NONE);
	/** Hidden entries: the MAX entry and those with "Hidden" meta data. */
	bool IsHiddenByIndex(int32 Index) const;
	/** Short names of the visible entries, in order (no MAX, nothing hidden). */
	TArray<FString> GetVisibleNameStrings() const;
	FText GetDisplayNameTextByIndex(int32 Index) const;
	FText GetDisplayNameTextByValue(int64 Value) const;

	/** "EType::Value" for Value of the reflected enum T (StaticEnum<T>). */
	template <class T> static FString GetValueAsString(T EnumValue);
	template <class T> static FString GetValueAsName(T EnumValue);
	template <class T> static FText GetDisplayValueAsText(T EnumValue);

private:
	TArray<TPair<FName, int64>> Names;
	ECppForm CppForm = ECppForm::EnumClass;
	TMap<int32, TMap<FString, FString>> EntryMetaData; // INDEX_NONE: the enumeration's own
};

/** The reflected enumeration of T, defined by the code the header tool writes for its UENUM(). */
template <class T> UEnum* StaticEnum();

/**
 * Reflection of structures declared outside the object system (the math
 * types of Core): a specialisation has static UScriptStruct* Get().
 */
template <class T>
struct TBaseStructure
{
};

/** A reflected function: its parameters are its properties, laid out as the parameter block. */
class UFunction : public UStruct
{
	NORVA_CLASS_BODY(UFunction, UStruct, "CoreUObject")

	/** Runs the function on Context with the block Parms. */
	using FNativeFuncPtr = void (*)(UObject* Context, const UFunction* Function, void* Parms);

	EFunctionFlags FunctionFlags = FUNC_None;
	int32 ParmsSize = 0;
	uint8 NumParms = 0;
	int32 ReturnValueOffset = INDEX_NONE;
	FNativeFuncPtr Func = nullptr;

	EFunctionFlags GetFunctionFlags() const { return FunctionFlags; }
	bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) != 0; }
	bool HasAllFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) == Flags; }
	UClass* GetOuterUClass() const;
	UFunction* GetSuperFunction() const;
	FProperty* GetReturnProperty() const;
	/** Parameters (return value last), in the order of the C++ declaration. */
	const TArray<FProperty*>& GetParameters() const { return OwnProperties; }
	/** Same parameter types and kinds in the same order (names may differ). */
	bool IsSignatureCompatibleWith(const UFunction* Other) const;
	/** Whether the C++ signature Sig (e.g. int32(int32, const FString&)) is this function's. */
	template <class Sig> bool MatchesSignature() const;
	/** Sets up the block layout after the parameters were added. */
	void FinishParameters();
	/** Runs the native (or script override) body; nothing for a delegate signature. */
	void Invoke(UObject* Context, void* Parms) const;
	int32 GetParamOffset(int32 ParamIndex) const { return ParamOffsets[size_t(ParamIndex)]; }

private:
	TArray<int32> ParamOffsets;
};

/** The signature function of a dynamic delegate type. */
class UDelegateFunction : public UFunction
{
	NORVA_CLASS_BODY(UDelegateFunction, UFunction, "CoreUObject")
};

/** A reflected class. */
class UClass : public UStruct
{
	NORVA_CLASS_BODY(UClass, UStruct, "CoreUObject")

	using ClassConstructorType = UObject* (*)();
	using ClassAddReferencedObjectsType = void (*)(UObject*, FReferenceCollector&);
	using InterfaceCastType = bool (*)(const UObject*);
	struct FImplementedInterface
	{
		UClass* Class = nullptr;
	};

	UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }
	EClassFlags GetClassFlags() const { return ClassFlags; }
	bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != 0; }
	bool HasAllClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) == Flags; }
	bool IsNative() const { return true; }

	/** The one default object of the class, made (and configured) on first use. */
	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template <class T> T* GetDefaultObject() const { return static_cast<T*>(GetDefaultObject(true)); }

	/** The config file name ("Game", "Input", "Engine" ...) as declared, inherited when not. */
	FName ClassConfigName;
	/** The file the config system reads for this class (GGameIni ...). */
	FString GetConfigName() const;

	UFunction* FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper = EIncludeSuperFlag::IncludeSuper) const;
	void AddFunctionToFunctionMap(UFunction* Function, FName FuncName);
	/** Functions declared in this class, in registration order. */
	const TArray<UFunction*>& GetOwnFunctions() const { return OwnFunctions; }

	bool ImplementsInterface(const UClass* SomeInterface) const;
	void CallAddReferencedObjects(UObject* Object, FReferenceCollector& Collector) const
	{
		if (ClassAddReferencedObjects)
		{
			ClassAddReferencedObjects(Object, Collector);
		}
	}
	/** The class (or object) of that path or short name, as FindFirstObject finds it. */
	template <class T> static T* TryFindTypeSlow(std::string_view Name);

	EClassFlags ClassFlags = CLASS_None;
	ClassConstructorType ClassConstructor = nullptr;
	ClassAddReferencedObjectsType ClassAddReferencedObjects = nullptr;
	InterfaceCastType InterfaceCast = nullptr; // interface classes: whether an object implements it
	TArray<FImplementedInterface> Interfaces;
	/** Counter for MakeUniqueObjectName. */
	int32 ClassUnique = 0;

private:
	friend struct NorvaUObject::FObjectInternals;
	TMap<FName, UFunction*> FuncMap;
	TArray<UFunction*> OwnFunctions;
	mutable UObject* ClassDefaultObject = nullptr;
};

/** A package: the outermost object of a path ("/Game/Maps/Map", "/Script/Engine"). */
class UPackage : public UObject
{
	NORVA_CLASS_BODY(UPackage, UObject, "CoreUObject")

	bool IsDirty() const { return bDirty; }
	void SetDirtyFlag(bool bIsDirty) { bDirty = bIsDirty; }
	bool MarkPackageDirty() { bDirty = true; return true; }

private:
	bool bDirty = false;
};

/** Base of the U-side of interfaces. */
class UInterface : public UObject
{
	NORVA_CLASS_BODY(UInterface, UObject, "CoreUObject")
};

/** The I-side of an interface (its GENERATED_BODY()): declares its U-class and reaches the implementing object. */
#define NORVA_INTERFACE_BODY(TInterface, TUClass) \
public: \
	using UClassType = TUClass; \
	using ThisClass = TInterface; \
	virtual ~TInterface() = default; \
	UObject* _getUObject() const { return const_cast<UObject*>(dynamic_cast<const UObject*>(this)); } \
	static bool NorvaIsImplementedBy(const UObject* Object) { return dynamic_cast<const TInterface*>(Object) != nullptr; } \
	inline static const bool bNorvaInterfaceRegistered = ::NorvaUObject::RegisterInterfaceCast(TUClass::StaticClass(), &TInterface::NorvaIsImplementedBy); \
public:

namespace NorvaUObject
{
bool RegisterInterfaceCast(UClass* InterfaceClass, UClass::InterfaceCastType Caster);
}

/** Iterates properties (or functions) of a structure, own first then each super's. */
template <class T>
class TFieldIterator
{
public:
	explicit TFieldIterator(const UStruct* InStruct,
		EFieldIteratorFlags::SuperClassFlags SuperFlags = EFieldIteratorFlags::IncludeSuper,
		EFieldIteratorFlags::DeprecatedPropertyFlags = EFieldIteratorFlags::IncludeDeprecated,
		EFieldIteratorFlags::InterfaceClassFlags = EFieldIteratorFlags::ExcludeInterfaces)
	{
		if (!InStruct)
		{
			return;
		}
		if constexpr (std::is_base_of_v<UFunction, T>)
		{
			for (const UStruct* S = InStruct; S; S = SuperFlags == EFieldIteratorFlags::IncludeSuper ? S->GetSuperStruct() : nullptr)
			{
				if (const UClass* C = dynamic_cast<const UClass*>(S))
				{
					for (UFunction* F : C->GetOwnFunctions())
					{
						if (T* Typed = dynamic_cast<T*>(F))
						{
							Items.push_back(Typed);
						}
					}
				}
			}
		}
		else
		{
			const TArray<FProperty*>& Source =
				SuperFlags == EFieldIteratorFlags::IncludeSuper ? InStruct->GetPropertiesIncludingSuper() : InStruct->GetOwnProperties();
			for (FProperty* P : Source)
			{
				if (T* Typed = dynamic_cast<T*>(P))
				{
					Items.push_back(Typed);
				}
			}
		}
	}
	explicit operator bool() const { return Index < Items.size(); }
	bool operator!() const { return Index >= Items.size(); }
	TFieldIterator& operator++()
	{
		++Index;
		return *this;
	}
	T* operator*() const { return Items[Index]; }
	T* operator->() const { return Items[Index]; }

private:
	TArray<T*> Items;
	size_t Index = 0;
};

template <class T>
struct TFieldRange : NorvaUObject::TIteratorRange<TFieldIterator<T>, T>
{
	explicit TFieldRange(const UStruct* InStruct, EFieldIteratorFlags::SuperClassFlags SuperFlags = EFieldIteratorFlags::IncludeSuper)
		: NorvaUObject::TIteratorRange<TFieldIterator<T>, T>(InStruct, SuperFlags) {}
};
