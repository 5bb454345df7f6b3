/*
 * Turns C++ types into reflection data at compile time. Registration creates a class or structure
 * object, hands a builder to the type's own registration function, and finishes the object once
 * its members are in. For each member, CreateProperty picks a property class from the C++ type and
 * attaches tables of plain function pointers, so that later code can work on values through void
 * pointers. Functions get their parameters from their signature and a thunk that unpacks a
 * parameter block into a real call. Slots are filled before members are added, because types may
 * refer to each other or to themselves.
 */
#pragma once
// Registration: C++ member types become properties and member functions
// reflected functions. The header tool's generated code (Name.gen.cpp) calls
// these builders for every marked class, structure and enumeration.
// Included through "UObject/Object.h".

#include "Containers/EnumAsByte.h"
#include "UObject/Internal/ScriptDelegates.h"

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace NorvaUObject
{
// These traits recognise wrapper and container types by partial specialisation and expose what
// they hold. CreateProperty chooses its branch by them, so a new container needs a trait here as
// well as an operations table.
template <class T> struct TIsVector : std::false_type {};
template <class E, class A> struct TIsVector<std::vector<E, A>> : std::true_type { using Element = E; };
template <class E, class A> struct TIsVector<TArray<E, A>> : std::true_type { using Element = E; };
template <class T> struct TIsMap : std::false_type {};
template <class K, class V, class H, class E, class A> struct TIsMap<std::unordered_map<K, V, H, E, A>> : std::true_type { using Key = K; using Value = V; };
template <class K, class V, class C, class A> struct TIsMap<std::map<K, V, C, A>> : std::true_type { using Key = K; using Value = V; };
template <class K, class V, class A, class F> struct TIsMap<TMap<K, V, A, F>> : std::true_type { using Key = K; using Value = V; };
template <class T> struct TIsSet : std::false_type {};
template <class K, class H, class E, class A> struct TIsSet<std::unordered_set<K, H, E, A>> : std::true_type { using Element = K; };
template <class K, class C, class A> struct TIsSet<std::set<K, C, A>> : std::true_type { using Element = K; };
template <class K, class F, class A> struct TIsSet<TSet<K, F, A>> : std::true_type { using Element = K; };
template <class T> struct TIsObjectPtr : std::false_type {};
template <class U> struct TIsObjectPtr<TObjectPtr<U>> : std::true_type { using Element = U; };
template <class T> struct TIsSubclassOf : std::false_type {};
template <class U> struct TIsSubclassOf<TSubclassOf<U>> : std::true_type { using Element = U; };
template <class T> struct TIsWeakPtr : std::false_type {};
template <class U> struct TIsWeakPtr<TWeakObjectPtr<U>> : std::true_type { using Element = U; };
template <class T> struct TIsSoftPtr : std::false_type {};
template <class U> struct TIsSoftPtr<TSoftObjectPtr<U>> : std::true_type { using Element = U; };
template <class T> struct TIsEnumAsByte : std::false_type {};
// Has no Element, since CreateProperty reads the enumeration from the wrapper's own EnumType.
template <class E> struct TIsEnumAsByte<TEnumAsByte<E>> : std::true_type {};
template <class T> struct TIsSoftClassPtr : std::false_type {};
template <class U> struct TIsSoftClassPtr<TSoftClassPtr<U>> : std::true_type { using Element = U; };

// The return type must match exactly; a StaticStruct that returns anything else does not make the
// type a reflected structure.
template <class T>
concept CHasStaticStruct = requires { { T::StaticStruct() } -> std::same_as<UScriptStruct*>; };
// For value types that have no StaticStruct member: the structure comes from a TBaseStructure
// specialisation instead.
template <class T>
concept CHasBaseStructure = requires { { TBaseStructure<T>::Get() } -> std::same_as<UScriptStruct*>; };
template <class T>
concept CHasStaticSignature = requires { { T::StaticSignature() } -> std::same_as<UFunction*>; };
// Depends on the template parameter, so a static_assert on it fires only when its branch is really
// instantiated, not whenever the header is read.
template <class>
inline constexpr bool TAlwaysFalse = false;

// Builds one table per array type. The lambdas capture nothing and so convert to plain function
// pointers, and the table is static, so the returned pointer stays valid for properties to keep.
template <class T>
const FScriptArrayOps* ArrayOpsOf()
{
	static const FScriptArrayOps Ops = [] {
		FScriptArrayOps O;
		O.Num = [](const void* A) { return int32(static_cast<const T*>(A)->size()); };
		// The index is not checked, so callers must stay below Num. The address is good only until
		// the array is resized.
		O.GetElement = [](void* A, int32 I) -> void* { return static_cast<T*>(A)->data() + I; };
		O.Resize = [](void* A, int32 N) { static_cast<T*>(A)->resize(size_t(N)); };
		O.RemoveAt = [](void* A, int32 I, int32 Count) {
			T& Arr = *static_cast<T*>(A);
			if (I >= 0 && Count > 0 && size_t(I) < Arr.size())
			{
				// Clamps the range to the end: with 5 elements, I = 3 and Count = 10, Last is
				// min(5, 13) = 5 and elements 3 and 4 go. Adding as size_t keeps a huge Count from
				// overflowing int32.
				const size_t Last = std::min(Arr.size(), size_t(I) + size_t(Count));
				Arr.erase(Arr.begin() + I, Arr.begin() + std::ptrdiff_t(Last));
			}
		};
		return O;
	}();
	return &Ops;
}

template <class T>
const FScriptMapOps* MapOpsOf()
{
	using K = typename TIsMap<T>::Key;
	using V = typename TIsMap<T>::Value;
	// Both branches fill the same table with the same meaning, so FMapProperty need not know which
	// kind of map it works on.
	static const FScriptMapOps Ops = [] {
		FScriptMapOps O;
		// The presence of Num() tells the engine's own map from the standard ones, which offer
		// size() and name their pair members first and second.
		if constexpr (requires(T& Map) { Map.Num(); })
		{
			O.Num = [](const void* M) { return static_cast<const T*>(M)->Num(); };
			O.Clear = [](void* M) { static_cast<T*>(M)->Empty(); };
			O.ForEach = [](void* M, FPairVisitor Visitor, void* Ctx) {
				for (auto& Pair : *static_cast<T*>(M))
				{
					// The visitor gets addresses inside the map. It must not add or remove pairs,
					// since that can invalidate the loop's iterator.
					Visitor(Ctx, &Pair.Key, &Pair.Value);
				}
			};
			O.Add = [](void* M, const void* Key, const void* Value) {
				T& Map = *static_cast<T*>(M);
				// Add does not tell whether the key was new, so this is asked beforehand. The
				// result then means the same as in the other branch: true for a new key, false
				// when a value was replaced.
				const bool bAdded = !Map.Contains(*static_cast<const K*>(Key));
				Map.Add(*static_cast<const K*>(Key), *static_cast<const V*>(Value));
				return bAdded;
			};
			O.Remove = [](void* M, const void* Key) { return static_cast<T*>(M)->Remove(*static_cast<const K*>(Key)) > 0; };
			O.Find = [](void* M, const void* Key) -> void* { return static_cast<T*>(M)->Find(*static_cast<const K*>(Key)); };
		}
		else
		{
			O.Num = [](const void* M) { return int32(static_cast<const T*>(M)->size()); };
			O.Clear = [](void* M) { static_cast<T*>(M)->clear(); };
			O.ForEach = [](void* M, FPairVisitor Visitor, void* Ctx) {
				for (auto& Pair : *static_cast<T*>(M))
				{
					Visitor(Ctx, &Pair.first, &Pair.second);
				}
			};
			O.Add = [](void* M, const void* Key, const void* Value) {
				// Like the branch above, an existing key gets the new value and the call returns
				// false.
				auto [It, bAdded] = static_cast<T*>(M)->insert_or_assign(*static_cast<const K*>(Key), *static_cast<const V*>(Value));
				(void)It;
				return bAdded;
			};
			O.Remove = [](void* M, const void* Key) { return static_cast<T*>(M)->erase(*static_cast<const K*>(Key)) > 0; };
			O.Find = [](void* M, const void* Key) -> void* {
				auto It = static_cast<T*>(M)->find(*static_cast<const K*>(Key));
				// Points into the map itself, so writing through it changes the stored value; a
				// missing key gives null.
				return It == static_cast<T*>(M)->end() ? nullptr : &It->second;
			};
		}
		return O;
	}();
	return &Ops;
}

template <class T>
const FScriptSetOps* SetOpsOf()
{
	using E = typename TIsSet<T>::Element;
	static const FScriptSetOps Ops = [] {
		FScriptSetOps O;
		// Shared by both kinds of set, as both work in a range-based for. Elements are passed as
		// const because changing one in place would break its position by hash or order.
		O.ForEach = [](const void* S, FElementVisitor Visitor, void* Ctx) {
			for (const E& Element : *static_cast<const T*>(S))
			{
				Visitor(Ctx, &Element);
			}
		};
		if constexpr (requires(T& Set) { Set.Num(); })
		{
			O.Num = [](const void* S) { return static_cast<const T*>(S)->Num(); };
			O.Clear = [](void* S) { static_cast<T*>(S)->Empty(); };
			O.Add = [](void* S, const void* Element) {
				bool bAlreadyThere = false;
				// Add reports whether the element was there already; the result is inverted to
				// match insert().second, which is true for a new element.
				static_cast<T*>(S)->Add(*static_cast<const E*>(Element), &bAlreadyThere);
				return !bAlreadyThere;
			};
			O.Remove = [](void* S, const void* Element) { return static_cast<T*>(S)->Remove(*static_cast<const E*>(Element)) > 0; };
			O.Contains = [](const void* S, const void* Element) { return static_cast<const T*>(S)->Contains(*static_cast<const E*>(Element)); };
		}
		else
		{
			O.Num = [](const void* S) { return int32(static_cast<const T*>(S)->size()); };
			O.Clear = [](void* S) { static_cast<T*>(S)->clear(); };
			O.Add = [](void* S, const void* Element) { return static_cast<T*>(S)->insert(*static_cast<const E*>(Element)).second; };
			O.Remove = [](void* S, const void* Element) { return static_cast<T*>(S)->erase(*static_cast<const E*>(Element)) > 0; };
			O.Contains = [](const void* S, const void* Element) { return static_cast<const T*>(S)->count(*static_cast<const E*>(Element)) > 0; };
		}
		return O;
	}();
	return &Ops;
}

// Object references may name classes that are only declared where the
// registration is generated: nothing below needs them complete. Pointers
// convert through the layout every U-class keeps (UObject is its first base,
// at offset 0; CheckObjectLayout enforces it), and the class comes from
// StaticClassOf<U>(), which each class's generated code defines.
template <class U>
constexpr bool TIsComplete = requires { sizeof(U); };

// UObject is asked directly; other classes go through StaticClassOf, for which a declaration of U
// is enough.
template <class U>
UClass* ReferencedClassOf()
{
	if constexpr (std::is_same_v<std::remove_cv_t<U>, UObject>)
	{
		return UObject::StaticClass();
	}
	else
	{
		return StaticClassOf<std::remove_cv_t<U>>();
	}
}

// Gives one pair of functions to read and write an object reference, whatever wrapper T stores it
// in. The setters do not check the class of the object, so the caller must have done so.
template <class T>
FObjectAccess ObjectAccessOf()
{
	FObjectAccess A;
	if constexpr (std::is_pointer_v<T>)
	{
		using U = std::remove_pointer_t<T>;
		// A reinterpret_cast is used because U may only be declared here, and a static_cast
		// between the two classes would need its full definition.
		A.Get = [](const void* V) -> UObject* { return const_cast<UObject*>(reinterpret_cast<const UObject*>(*static_cast<const T*>(V))); };
		A.Set = [](void* V, UObject* O) { *static_cast<T*>(V) = reinterpret_cast<U*>(O); };
	}
	else if constexpr (TIsObjectPtr<T>::value)
	{
		using U = typename TIsObjectPtr<T>::Element;
		A.Get = [](const void* V) -> UObject* { return const_cast<UObject*>(reinterpret_cast<const UObject*>(static_cast<const T*>(V)->Get())); };
		A.Set = [](void* V, UObject* O) { *static_cast<T*>(V) = reinterpret_cast<U*>(O); };
	}
	else if constexpr (TIsSubclassOf<T>::value)
	{
		// The first star reaches the TSubclassOf value, the second reads the class out of it.
		A.Get = [](const void* V) -> UObject* { return **static_cast<const T*>(V); };
		// The object must really be a UClass; the static_cast does not test it.
		A.Set = [](void* V, UObject* O) { *static_cast<T*>(V) = static_cast<UClass*>(O); };
	}
	else if constexpr (TIsWeakPtr<T>::value)
	{
		A.Get = [](const void* V) -> UObject* { return static_cast<const T*>(V)->GetWeakPtr().Get(); };
		// GetWeakPtr gives only const access, so the const is cast away to assign the wrapped weak
		// pointer in place.
		A.Set = [](void* V, UObject* O) { const_cast<FWeakObjectPtr&>(static_cast<T*>(V)->GetWeakPtr()) = O; };
	}
	return A;
}

template <class T>
FSoftPathAccess SoftPathAccessOf()
{
	FSoftPathAccess A;
	if constexpr (std::is_base_of_v<FSoftObjectPath, T>)
	{
		A.Get = [](const void* V) -> FSoftObjectPath { return *static_cast<const T*>(V); };
		// Assigns through the base reference, because a plain FSoftObjectPath is what arrives even
		// when T is a derived path type such as FSoftClassPath.
		A.Set = [](void* V, const FSoftObjectPath& P) { static_cast<FSoftObjectPath&>(*static_cast<T*>(V)) = P; };
	}
	else
	{
		// The typed soft pointers are not paths themselves, so they are converted on reading and
		// assigned from a path on writing.
		A.Get = [](const void* V) -> FSoftObjectPath { return static_cast<const T*>(V)->ToSoftObjectPath(); };
		A.Set = [](void* V, const FSoftObjectPath& P) { *static_cast<T*>(V) = P; };
	}
	return A;
}

FName MakeInnerName(FName Outer, const char* Suffix);

/** The property for a C++ value of type T (a static_assert names what is not reflectable). */
template <class T>
std::unique_ptr<FProperty> CreateProperty(FName Name, int32 Offset, EPropertyFlags Flags)
{
	// The branches below are tried from top to bottom and the first that fits is used. The others
	// are discarded at compile time, which lets each use members that only its own kind of type
	// has.
	const FTypeOps* Ops = TypeOpsOf<T>();
	if constexpr (std::is_same_v<T, bool>) return std::make_unique<FBoolProperty>(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, int8>) return std::make_unique<FInt8Property>(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, int16>) return std::make_unique<FInt16Property>(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, int32>) return std::make_unique<FIntProperty>(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, int64>) return std::make_unique<FInt64Property>(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, uint8>) return std::make_unique<FByteProperty>(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, uint16>) return std::make_unique<FUInt16Property>(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, uint32>) return std::make_unique<FUInt32Property>(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, uint64>) return std::make_unique<FUInt64Property>(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, float>) return std::make_unique<FFloatProperty>(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, double>) return std::make_unique<FDoubleProperty>(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, FString>) return std::make_unique<FStrProperty>(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, FName>) return std::make_unique<FNameProperty>(Name, Offset, Flags, Ops);
	else if constexpr (std::is_same_v<T, FText>) return std::make_unique<FTextProperty>(Name, Offset, Flags, Ops);
	else if constexpr (TIsEnumAsByte<T>::value)
	{
		std::unique_ptr<FByteProperty> Byte = std::make_unique<FByteProperty>(Name, Offset, Flags, Ops);
		// The value stays a byte property, and the enumeration is attached to it for its names.
		Byte->Enum = StaticEnum<typename T::EnumType>();
		return Byte;
	}
	else if constexpr (std::is_enum_v<T>)
	{
		// The inner property sits at offset 0 because it describes the same bytes as the
		// enumeration value. An enumeration based on uint8 gets an FByteProperty here.
		std::unique_ptr<FProperty> Underlying = CreateProperty<std::underlying_type_t<T>>(MakeInnerName(Name, "UnderlyingType"), 0, CPF_None);
		// The cast relies on the property of an integer underlying type being numeric; release()
		// hands its ownership over to the new pointer.
		return std::make_unique<FEnumProperty>(Name, Offset, Flags, Ops, StaticEnum<T>(),
			std::unique_ptr<FNumericProperty>(static_cast<FNumericProperty*>(Underlying.release())));
	}
	else if constexpr (CHasStaticStruct<T>) return std::make_unique<FStructProperty>(Name, Offset, Flags, Ops, T::StaticStruct());
	else if constexpr (CHasBaseStructure<T>) return std::make_unique<FStructProperty>(Name, Offset, Flags, Ops, TBaseStructure<T>::Get());
	else if constexpr (TIsVector<T>::value)
	{
		using E = typename TIsVector<T>::Element;
		static_assert(!std::is_same_v<E, bool>, "TArray<bool> has no element addresses; use TArray<uint8>");
		// The element property has offset 0, as element addresses come from the operations table.
		// It inherits only the listed flags; parameter flags, for example, describe the array and
		// not its elements.
		return std::make_unique<FArrayProperty>(Name, Offset, Flags, Ops,
			CreateProperty<E>(Name, 0, Flags & (CPF_Config | CPF_Edit | CPF_BlueprintVisible | CPF_SaveGame | CPF_Transient)), ArrayOpsOf<T>());
	}
	else if constexpr (TIsMap<T>::value)
	{
		// The key gets a name derived from the map's, while the value keeps the map's own name, so
		// the two inner properties can be told apart.
		return std::make_unique<FMapProperty>(Name, Offset, Flags, Ops, CreateProperty<typename TIsMap<T>::Key>(MakeInnerName(Name, "Key"), 0, CPF_None),
			CreateProperty<typename TIsMap<T>::Value>(Name, 0, CPF_None), MapOpsOf<T>());
	}
	else if constexpr (TIsSet<T>::value)
	{
		return std::make_unique<FSetProperty>(Name, Offset, Flags, Ops, CreateProperty<typename TIsSet<T>::Element>(Name, 0, CPF_None), SetOpsOf<T>());
	}
	else if constexpr (std::is_pointer_v<T> && std::is_class_v<std::remove_pointer_t<T>>)
	{
		using U = std::remove_cv_t<std::remove_pointer_t<T>>;
		// The base class can be checked only where U is fully defined. A class that is merely
		// declared passes here, and its layout is checked when an instance is constructed.
		if constexpr (TIsComplete<U>)
		{
			static_assert(std::is_base_of_v<UObject, U>, "Only pointers to objects can be reflected properties");
		}
		// A pointer to UClass refers to a class, not to an ordinary instance, so it becomes a
		// class property. Nothing narrows it, hence the limit is UObject.
		if constexpr (std::is_same_v<U, UClass>)
		{
			return std::make_unique<FClassProperty>(Name, Offset, Flags, Ops, UObject::StaticClass(), ObjectAccessOf<T>());
		}
		else
		{
			return std::make_unique<FObjectProperty>(Name, Offset, Flags, Ops, ReferencedClassOf<U>(), ObjectAccessOf<T>());
		}
	}
	else if constexpr (TIsObjectPtr<T>::value)
	{
		using U = std::remove_cv_t<typename TIsObjectPtr<T>::Element>;
		if constexpr (std::is_same_v<U, UClass>)
		{
			return std::make_unique<FClassProperty>(Name, Offset, Flags, Ops, UObject::StaticClass(), ObjectAccessOf<T>());
		}
		else
		{
			return std::make_unique<FObjectProperty>(Name, Offset, Flags, Ops, ReferencedClassOf<U>(), ObjectAccessOf<T>());
		}
	}
	else if constexpr (TIsSubclassOf<T>::value)
	{
		// The element type becomes the limit: TSubclassOf<AActor> gives a class property bound to
		// the class of AActor.
		return std::make_unique<FClassProperty>(Name, Offset, Flags, Ops, ReferencedClassOf<typename TIsSubclassOf<T>::Element>(), ObjectAccessOf<T>());
	}
	else if constexpr (TIsWeakPtr<T>::value)
	{
		return std::make_unique<FWeakObjectProperty>(Name, Offset, Flags, Ops, ReferencedClassOf<typename TIsWeakPtr<T>::Element>(), ObjectAccessOf<T>());
	}
	else if constexpr (TIsSoftPtr<T>::value)
	{
		return std::make_unique<FSoftObjectProperty>(Name, Offset, Flags, Ops, ReferencedClassOf<typename TIsSoftPtr<T>::Element>(), SoftPathAccessOf<T>());
	}
	else if constexpr (TIsSoftClassPtr<T>::value)
	{
		return std::make_unique<FSoftClassProperty>(Name, Offset, Flags, Ops, ReferencedClassOf<typename TIsSoftClassPtr<T>::Element>(), SoftPathAccessOf<T>());
	}
	else if constexpr (std::is_same_v<T, FSoftClassPath>)
	{
		// An untyped path names no class to narrow to, so UObject is the limit, unlike the typed
		// soft class pointer above.
		return std::make_unique<FSoftClassProperty>(Name, Offset, Flags, Ops, UObject::StaticClass(), SoftPathAccessOf<T>());
	}
	else if constexpr (std::is_same_v<T, FSoftObjectPath>)
	{
		return std::make_unique<FSoftObjectProperty>(Name, Offset, Flags, Ops, UObject::StaticClass(), SoftPathAccessOf<T>());
	}
	else if constexpr (std::is_base_of_v<FMulticastScriptDelegate, T> && CHasStaticSignature<T>)
	{
		// The signature function describes the parameters a broadcast passes; a delegate type
		// without StaticSignature matches neither delegate branch.
		return std::make_unique<FMulticastDelegateProperty>(Name, Offset, Flags, Ops, T::StaticSignature());
	}
	else if constexpr (std::is_base_of_v<FScriptDelegate, T> && CHasStaticSignature<T>)
	{
		return std::make_unique<FDelegateProperty>(Name, Offset, Flags, Ops, T::StaticSignature());
	}
	else
	{
		static_assert(TAlwaysFalse<T>, "This C++ type cannot be a reflected property");
		return std::unique_ptr<FProperty>();
	}
}

/** Adds the parameters of Sig to Function (return value last, named "ReturnValue"). */
template <class Sig> struct TParamAdder;
// Splits a signature into return type and parameters. For int32(float, const FString&) it adds the
// float, then the string, then the int32 as "ReturnValue".
template <class R, class... A>
struct TParamAdder<R(A...)>
{
	static void Add(UFunction* Function, std::initializer_list<const char*> Names) { Add(Function, TArray<const char*>(Names)); }
	static void Add(UFunction* Function, const TArray<const char*>& NameList)
	{
		// The fold below runs over the comma operator, which evaluates left to right, so Index
		// counts 0, 1, 2 in declaration order. Without parameters nothing reads it, hence the
		// attribute.
		[[maybe_unused]] size_t Index = 0;
		(AddOne<A>(Function, NameList, Index++), ...);
		if constexpr (!std::is_void_v<R>)
		{
			Function->AddCppProperty(CreateProperty<std::remove_cvref_t<R>>(FName("ReturnValue"), 0, CPF_Parm | CPF_OutParm | CPF_ReturnParm));
		}
	}
	template <class P>
	static void AddOne(UFunction* Function, const TArray<const char*>& Names, size_t Index)
	{
		EPropertyFlags Flags = CPF_Parm;
		// An output parameter is marked as out and by reference, any other reference as const and
		// by reference, and a parameter passed by value keeps CPF_Parm alone.
		if constexpr (TIsOutParam<P>)
		{
			Flags |= CPF_OutParm | CPF_ReferenceParm;
		}
		else if constexpr (std::is_reference_v<P>)
		{
			Flags |= CPF_ConstParm | CPF_ReferenceParm;
		}
		// A missing or null name falls back to "Param" with a number counted from 1, which keeps
		// unnamed parameters distinct.
		const FName Name = Index < Names.size() && Names[Index] ? FName(Names[Index]) : FName("Param", int32(Index) + 1);
		// The place in the parameter block is not known yet, so 0 is passed; the thunk asks the
		// function for the real offset at call time.
		Function->AddCppProperty(CreateProperty<TParamStorage<P>>(Name, 0, Flags));
	}
	// Leaves out the return value, so that it can be set against the number of names given.
	static constexpr size_t NumParams = sizeof...(A);
};

/** Runs a member (or static) function with its arguments taken from a parameter block. */
template <auto Fn>
struct TNativeThunk
{
	using Traits = TFnTraits<decltype(Fn)>;
	// Has the same shape for every Fn, so its address fits UFunction::Func. The null pointer is
	// never read; its type lets Dispatch deduce the return and parameter types.
	static void Call(UObject* Context, const UFunction* Function, void* Parms) { Dispatch(Context, Function, static_cast<uint8*>(Parms), static_cast<typename Traits::Signature*>(nullptr)); }

private:
	template <class P>
	static decltype(auto) Arg(uint8* Parms, const UFunction* Function, int32 Index)
	{
		// The block must already hold a constructed value of the storage type at this offset,
		// because the memory is used as such an object straight away.
		TParamStorage<P>& Storage = *reinterpret_cast<TParamStorage<P>*>(Parms + Function->GetParamOffset(Index));
		// An rvalue parameter may take the block's value away. Others get the stored value itself,
		// so what the function writes through a reference stays in the block for the caller to
		// read.
		if constexpr (std::is_rvalue_reference_v<P>)
		{
			return std::move(Storage);
		}
		else
		{
			return static_cast<TParamStorage<P>&>(Storage);
		}
	}
	template <class R, class... A>
	static void Dispatch(UObject* Context, const UFunction* Function, uint8* Parms, R (*)(A...))
	{
		// Pairs each parameter type with its position, which Arg needs to find the offset.
		DispatchIndexed<R, A...>(Context, Function, Parms, std::index_sequence_for<A...>());
	}
	template <class R, class... A, size_t... I>
	static void DispatchIndexed(UObject* Context, const UFunction* Function, uint8* Parms, std::index_sequence<I...>)
	{
		auto Invoke = [&]() -> decltype(auto) {
			if constexpr (Traits::bStatic)
			{
				(void)Context;
				return Fn(Arg<A>(Parms, Function, int32(I))...);
			}
			else
			{
				using C = typename Traits::Class;
				// Context must be a live instance of the function's class: the static_cast checks
				// nothing, and a null would be used for the call.
				return (static_cast<C*>(Context)->*Fn)(Arg<A>(Parms, Function, int32(I))...);
			}
		};
		// A result is stored by assignment, so the slot at ReturnValueOffset must hold a
		// constructed value beforehand. A void function has no such slot.
		if constexpr (std::is_void_v<R>)
		{
			Invoke();
		}
		else
		{
			*reinterpret_cast<std::remove_cvref_t<R>*>(Parms + Function->ReturnValueOffset) = Invoke();
		}
	}
};

UFunction* CreateFunctionObject(UClass* Owner, const char* Name, EFunctionFlags Flags);
void FinishFunction(UClass* Owner, UFunction* Function, size_t NumNames, size_t NumParams);
UFunction* CreateScriptOverride(UClass* Owner, const char* EventName);
void FinishScriptOverride(UClass* Owner, UFunction* Override);
void AddImplementedInterface(UClass* Class, UClass* InterfaceClass);
void ReportBadRegistration(const UStruct* Owner, const char* What);

/** Passed to a class's generated registration function. */
template <class TClass>
class TClassBuilder
{
public:
	explicit TClassBuilder(UClass* InClass) : Class(InClass) {}
	UClass* const Class;

	template <class TMember>
	FProperty* AddProperty(const char* Name, size_t Offset, EPropertyFlags Flags)
	{
		// TMember alone decides the kind of property; the offset must be that of the same member,
		// since nothing here compares the two.
		return Class->AddCppProperty(CreateProperty<TMember>(FName(Name), int32(Offset), Flags));
	}
	template <auto Fn>
	UFunction* AddFunction(const char* Name, EFunctionFlags Flags, std::initializer_list<const char*> ParamNames)
	{
		using Traits = TFnTraits<decltype(Fn)>;
		// Static and const are read from the C++ signature, so the flags passed in need not repeat
		// them.
		if constexpr (Traits::bStatic)
		{
			Flags |= FUNC_Static;
		}
		if constexpr (Traits::bConst)
		{
			Flags |= FUNC_Const;
		}
		UFunction* Function = CreateFunctionObject(Class, Name, Flags | FUNC_Native);
		if (!Function)
		{
			return nullptr;
		}
		// Parameters go in before FinishFunction, which also receives both counts: names given and
		// parameters declared. The thunk later relies on offsets that exist only for a function
		// with all its parameters.
		TParamAdder<typename Traits::Signature>::Add(Function, ParamNames);
		Function->Func = &TNativeThunk<Fn>::Call;
		FinishFunction(Class, Function, ParamNames.size(), TParamAdder<typename Traits::Signature>::NumParams);
		return Function;
	}
	/** A Blueprint event with no native body (BlueprintImplementableEvent): only script overrides run. */
	template <auto Fn>
	UFunction* AddEvent(const char* Name, EFunctionFlags Flags, std::initializer_list<const char*> ParamNames)
	{
		using Traits = TFnTraits<decltype(Fn)>;
		// Removes FUNC_Native even if the caller passed it. Func is not set here, as there is no
		// C++ body for it to run.
		UFunction* Function = CreateFunctionObject(Class, Name, (Flags & ~FUNC_Native) | FUNC_Event | FUNC_BlueprintEvent);
		if (!Function)
		{
			return nullptr;
		}
		TParamAdder<typename Traits::Signature>::Add(Function, ParamNames);
		FinishFunction(Class, Function, ParamNames.size(), TParamAdder<typename Traits::Signature>::NumParams);
		return Function;
	}
	/** A script override of the super class's event EventName, run instead of its native body. */
	template <auto Fn>
	UFunction* AddScriptOverride(const char* EventName)
	{
		using Traits = TFnTraits<decltype(Fn)>;
		UFunction* Function = CreateScriptOverride(Class, EventName);
		if (!Function)
		{
			return nullptr;
		}
		// The override's parameters keep the names the event declared.
		TArray<FString> Names;
		// When no super event is found the list stays empty and the parameters take the "Param"
		// fallback names.
		if (const UFunction* Event = Function->GetSuperFunction())
		{
			for (const FProperty* P : Event->GetParameters())
			{
				Names.push_back(P->GetName());
			}
		}
		// The pointers are taken only after Names is complete; growing it earlier could move the
		// strings and leave pointers to freed text.
		TArray<const char*> NamePtrs;
		for (const FString& N : Names)
		{
			NamePtrs.push_back(N.c_str());
		}
		TParamAdder<typename Traits::Signature>::Add(Function, NamePtrs);
		// Fn here is the override's body, so calling this function runs it and not the body of the
		// event it replaces.
		Function->Func = &TNativeThunk<Fn>::Call;
		FinishScriptOverride(Class, Function);
		return Function;
	}
	template <class TInterface>
	void AddInterface()
	{
		static_assert(std::is_base_of_v<TInterface, TClass>, "the class does not derive from this interface");
		// TInterface is the C++ side of the interface; its UClassType names the reflected class
		// that is recorded.
		AddImplementedInterface(Class, TInterface::UClassType::StaticClass());
	}
	TClassBuilder& SetClassFlags(EClassFlags Flags)
	{
		// Adds to the flags already there and clears none, so several calls accumulate.
		Class->ClassFlags |= Flags;
		return *this;
	}
	TClassBuilder& SetConfigName(const char* ConfigName)
	{
		Class->ClassConfigName = FName(ConfigName);
		return *this;
	}
	TClassBuilder& SetMetaData(const char* Key, const char* Value)
	{
		Class->SetMetaData(FName(Key), Value);
		return *this;
	}
};

/** Passed to a structure's generated registration function. */
template <class TStruct>
class TStructBuilder
{
public:
	explicit TStructBuilder(UScriptStruct* InStruct) : Struct(InStruct) {}
	UScriptStruct* const Struct;

	template <class TMember>
	FProperty* AddProperty(const char* Name, size_t Offset, EPropertyFlags Flags)
	{
		// Structures take the same route to properties as classes do; this builder has no way to
		// add functions.
		return Struct->AddCppProperty(CreateProperty<TMember>(FName(Name), int32(Offset), Flags));
	}
	TStructBuilder& SetMetaData(const char* Key, const char* Value)
	{
		Struct->SetMetaData(FName(Key), Value);
		return *this;
	}
};

// The settings that cannot be worked out from the C++ type and so come from the caller of
// RegisterClass.
struct FClassStaticParams
{
	EClassFlags Flags = CLASS_None;
	const char* ConfigName = nullptr;
};

/** What the registrar needs of a class, computed where the class is complete. */
struct FClassLinkParams
{
	const char* CppName = nullptr;
	const char* ModuleName = nullptr;
	// Stays null for a class that declares no Super, the root of the hierarchy.
	UClass* SuperClass = nullptr;
	FClassStaticParams Static;
	UClass::ClassConstructorType Constructor = nullptr;
	UClass::ClassAddReferencedObjectsType AddReferencedObjects = nullptr;
	// Goes together with a Constructor that returns null, because an abstract C++ class cannot be
	// instantiated.
	bool bCppAbstract = false;
};

UClass* AllocateClassObject();
void LinkClass(UClass* Class, const FClassLinkParams& Params);
void FinishClass(UClass* Class);

void* AllocateObjectMemory(size_t Size, size_t Align);
void CheckObjectLayout(const UObject* AsObject, const void* AsDerived, const char* CppName);
} // namespace NorvaUObject

/** Friend of every reflected class: constructs instances for the class's factory. */
struct NorvaUObject::FClassAccess
{
	template <class T>
	static UObject* Construct()
	{
		// Lets the address of Construct be taken for abstract classes too; calling it then yields
		// null.
		if constexpr (std::is_abstract_v<T>)
		{
			return nullptr;
		}
		else
		{
			void* Memory = NorvaUObject::AllocateObjectMemory(sizeof(T), alignof(T));
			T* Object;
			// A constructor taking the object initializer is preferred, with the default
			// constructor as the other choice. The object is built in memory that
			// AllocateObjectMemory sized and aligned for T.
			if constexpr (requires { T(FObjectInitializer::Get()); })
			{
				Object = new (Memory) T(FObjectInitializer::Get());
			}
			else
			{
				Object = new (Memory) T();
			}
			// The same pointer is passed twice, once converted to UObject and once to void. The
			// two addresses differ if UObject is not at offset 0, which would break the pointer
			// casts in ObjectAccessOf.
			NorvaUObject::CheckObjectLayout(Object, Object, "class");
			return Object;
		}
	}

	template <class TClass>
	static void RegisterClass(UClass*& Slot, const char* CppName, FClassStaticParams Static)
	{
		// The slot is set before anything else so that classes which refer to
		// each other during registration see this one.
		UClass* Class = NorvaUObject::AllocateClassObject();
		Slot = Class;
		FClassLinkParams Params;
		Params.CppName = CppName;
		Params.ModuleName = TClass::StaticModuleName();
		if constexpr (requires { typename TClass::Super; })
		{
			// Fetched before LinkClass runs, which needs the super class to attach this one to it.
			Params.SuperClass = TClass::Super::StaticClass();
		}
		Params.Static = Static;
		Params.Constructor = &FClassAccess::Construct<TClass>;
		Params.AddReferencedObjects = &TClass::AddReferencedObjects;
		Params.bCppAbstract = std::is_abstract_v<TClass>;
		// The order matters: the class is linked to its super first, then its own members are
		// added, and FinishClass closes it when nothing more will come.
		NorvaUObject::LinkClass(Class, Params);
		TClassBuilder<TClass> Builder(Class);
		TClass::NorvaRegisterReflection(Builder);
		NorvaUObject::FinishClass(Class);
	}
};

namespace NorvaUObject
{
struct FAutoRegister
{
	// Runs Register in the constructor, so a static object of this type performs a registration
	// during program start-up. The result is dropped, which allows functions of any return type.
	template <class F>
	explicit FAutoRegister(F* Register) { (void)Register(); }
};

UScriptStruct* CreateStructObject(const char* CppName, const char* ModuleName, UScriptStruct* Super, const FTypeOps* Ops);
void FinishStruct(UScriptStruct* Struct);

// The general form serves an empty argument list, which is what the body macro passes when no base
// is named: no super type and a null structure.
template <class... T> struct TSuperStructOf
{
	using Type = void;
	static UScriptStruct* Get() { return nullptr; }
};
/** A structure's super structure is its first base when that base is reflected. */
template <class T> struct TSuperStructOf<T>
{
	using Type = std::conditional_t<CHasStaticStruct<T>, T, void>;
	static UScriptStruct* Get()
	{
		// A base that is not reflected is treated like no base at all, so its members do not
		// appear through a super structure.
		if constexpr (CHasStaticStruct<T>)
		{
			return T::StaticStruct();
		}
		else
		{
			return nullptr;
		}
	}
};

/** Records a further base of a class as an implemented interface when it is the I-side of one. */
template <class TBase, class TClass>
void AddInterfaceIfReflected(TClassBuilder<TClass>& Builder)
{
	// A base without UClassType is skipped silently, so this may be called for a base without
	// knowing whether it is an interface.
	if constexpr (requires { typename TBase::UClassType; })
	{
		Builder.template AddInterface<TBase>();
	}
}

/** Registers a structure: Register(TStructBuilder<TStruct>&) adds its properties. */
template <class TStruct, class F>
void RegisterStructWith(UScriptStruct*& Slot, const char* CppName, const char* ModuleName, UScriptStruct* Super, F&& Register)
{
	UScriptStruct* Struct = CreateStructObject(CppName, ModuleName, Super, TypeOpsOf<TStruct>());
	// Set before Register runs, so that a member whose type leads back to this structure, such as
	// an array of itself, can find it.
	Slot = Struct;
	// Detects a usable ExportTextItem by trying the call on a const value. Types without one leave
	// NativeExport as it was.
	if constexpr (requires(const TStruct& V, FString& S, UObject* P) { { V.ExportTextItem(S, V, P, int32(0), P) } -> std::convertible_to<bool>; })
	{
		Struct->NativeExport = [](FString& ValueStr, const void* Value, UObject* Parent, int32 PortFlags) -> bool {
			const TStruct& V = *static_cast<const TStruct*>(Value);
			// The value is also passed as its own default, and there is no root scope to give.
			return V.ExportTextItem(ValueStr, V, Parent, PortFlags, nullptr);
		};
	}
	// Asked separately from the export, so a structure may have only one of the two. Buffer is
	// passed on by reference so the importer can move it past what it read.
	if constexpr (requires(TStruct& V, const TCHAR*& B, UObject* P, FOutputDevice* E) { { V.ImportTextItem(B, int32(0), P, E) } -> std::convertible_to<bool>; })
	{
		Struct->NativeImport = [](const TCHAR*& Buffer, void* Value, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText) -> bool {
			return static_cast<TStruct*>(Value)->ImportTextItem(Buffer, PortFlags, Parent, ErrorText);
		};
	}
	TStructBuilder<TStruct> Builder(Struct);
	Register(Builder);
	FinishStruct(Struct);
}

template <class TStruct>
void RegisterStruct(UScriptStruct*& Slot, const char* CppName)
{
	// Shortcut for structures that carry the members of NORVA_STRUCT_BODY. Types that cannot be
	// given members can call RegisterStructWith with their own function.
	RegisterStructWith<TStruct>(Slot, CppName, TStruct::StaticModuleName(), TStruct::NorvaStaticSuperStruct(),
		[](TStructBuilder<TStruct>& Builder) { TStruct::NorvaRegisterReflection(Builder); });
}

struct FEnumEntry
{
	// Only the pointer is held, so the text has to outlive the entry; a string literal does.
	const char* Name;
	int64 Value;
};
void RegisterEnum(UEnum*& Slot, const char* CppName, const char* ModuleName, std::initializer_list<FEnumEntry> Entries, UEnum::ECppForm Form);
template <class T>
constexpr UEnum::ECppForm EnumFormOf(const char* CppName)
{
	// A scoped enumeration does not convert to its underlying type by itself, which tells it from
	// the two older forms.
	if constexpr (!std::is_convertible_v<T, std::underlying_type_t<T>>)
	{
		return UEnum::ECppForm::EnumClass;
	}
	else
	{
		for (const char* C = CppName; *C; ++C)
		{
			// A plain enumeration wrapped in a namespace shows only in its name: "EFoo::Type" is
			// Namespaced, "EFoo" is Regular. Reading C[1] on the last character meets the
			// terminator, so the loop stays inside the text.
			if (C[0] == ':' && C[1] == ':')
			{
				return UEnum::ECppForm::Namespaced;
			}
		}
		return UEnum::ECppForm::Regular;
	}
}

UFunction* CreateDelegateSignatureObject(const char* DelegateTypeName, bool bMulticast);

template <class Sig>
UFunction* MakeDelegateSignature(const char* DelegateTypeName, std::initializer_list<const char*> ParamNames, bool bMulticast)
{
	UFunction* Function = CreateDelegateSignatureObject(DelegateTypeName, bMulticast);
	// A signature has parameters but no body, so Func is left alone. It belongs to no class here,
	// which is why FinishParameters is called directly instead of FinishFunction.
	TParamAdder<Sig>::Add(Function, ParamNames);
	Function->FinishParameters();
	return Function;
}
} // namespace NorvaUObject

template <class T>
FString UEnum::GetValueAsString(T EnumValue)
{
	UEnum* Enum = StaticEnum<T>();
	// An enumeration that is not registered gives an empty text. The value is widened to int64,
	// the form in which entries are stored.
	return Enum ? Enum->GetNameByValue(int64(EnumValue)).ToString() : FString();
}
template <class T>
FString UEnum::GetValueAsName(T EnumValue)
{
	return GetValueAsString(EnumValue);
}
template <class T>
FText UEnum::GetDisplayValueAsText(T EnumValue)
{
	UEnum* Enum = StaticEnum<T>();
	// Same lookup as GetValueAsString but for the display name, with an empty text when there is
	// no enumeration object.
	return Enum ? Enum->GetDisplayNameTextByValue(int64(EnumValue)) : FText();
}

// ---------------------------------------------------------------------------
// What GENERATED_BODY() expands to in a structure (see NORVA_CLASS_BODY for
// classes); an optional third argument names the first base.

#define NORVA_STRUCT_BODY(TStruct, ModuleName, ...) \
public: \
	using ThisClass = TStruct; \
	using Super = typename ::NorvaUObject::TSuperStructOf<__VA_ARGS__>::Type; \
	static UScriptStruct* StaticStruct(); \
	static constexpr const char* StaticModuleName() { return ModuleName; } \
	static UScriptStruct* NorvaStaticSuperStruct() { return ::NorvaUObject::TSuperStructOf<__VA_ARGS__>::Get(); } \
	static void NorvaRegisterReflection(::NorvaUObject::TStructBuilder<TStruct>& Builder); \
public:
