/*
 * Describes reflected values at run time: a property object pairs a byte offset inside a container
 * with a table of operations for the value's C++ type, so code holding a bare void pointer can
 * copy, compare, print, parse or trace the value. Callers turn a container address into a value
 * address with ContainerPtrToValuePtr and hand that to the other methods. Array, map and set
 * properties own inner properties for their elements and reach the container itself through tables
 * of function pointers, which the small helper classes wrap. Text import passes one cursor down by
 * reference, so a nested value starts where the previous one stopped. The void pointers carry no
 * type, so the caller must pair each value with the property that describes it.
 */
#pragma once
// Reflected properties (the engine's FProperty family). Included through
// "UObject/Object.h" only.

#include "UObject/Internal/Reflection.h"
#include "Internationalization/Text.h"

#include <limits>
#include <memory>

// Declarations suffice for these three because they appear below as pointers, references, or
// parameter and return types of functions whose bodies are elsewhere. An inline body that reads or
// copies one would need the full type included first.
class FMulticastScriptDelegate;
class FScriptDelegate;
struct FSoftObjectPath;

namespace NorvaUObject
{
/** A read position in import text. */
struct FTextCursor
{
	// The text is the half-open range from Cur up to but not including End. The cursor does not
	// own it, so the buffer must outlive the cursor, and these methods need no terminating zero.
	const char* Cur = nullptr;
	const char* End = nullptr;
	bool AtEnd() const { return Cur >= End; }
	// The zero returned at the end lets a caller compare the next character without a bounds test.
	// A zero byte inside the text looks the same, so use AtEnd where the difference matters.
	char Peek() const { return Cur < End ? *Cur : '\0'; }
	void SkipSpaces()
	{
		// The bound is tested before the character is read, since End may point past readable
		// memory. Exactly these four characters count as blanks.
		while (Cur < End && (*Cur == ' ' || *Cur == '\t' || *Cur == '\r' || *Cur == '\n'))
		{
			++Cur;
		}
	}
	// Steps over C if it is the next character, without skipping blanks first. A mismatch leaves
	// the cursor where it was, so alternatives can be tried in turn: on "(1,2)" Consume('[')
	// returns false and moves nothing, then Consume('(') returns true and leaves "1,2)".
	bool Consume(char C)
	{
		if (Cur < End && *Cur == C)
		{
			++Cur;
			return true;
		}
		return false;
	}
};

// Reads and writes an object reference as a UObject* whatever the stored form, such as a raw
// pointer or a weak reference. FObjectPropertyBase calls both entries without testing them, so
// both must be set before its default accessors are used.
struct FObjectAccess
{
	UObject* (*Get)(const void* Value) = nullptr;
	void (*Set)(void* Value, UObject* Object) = nullptr;
};
// The counterpart of FObjectAccess for values that hold a path: the path itself is exchanged, so
// no object has to exist for a read or a write.
struct FSoftPathAccess
{
	FSoftObjectPath (*Get)(const void* Value) = nullptr;
	void (*Set)(void* Value, const FSoftObjectPath& Path) = nullptr;
};
// A TArray<T> seen without knowing T. The first argument is the address of the array object, not
// of its first element; GetElement gives the latter. An element address is good until an operation
// that may reallocate or shift the elements.
struct FScriptArrayOps
{
	int32 (*Num)(const void* Array) = nullptr;
	void* (*GetElement)(void* Array, int32 Index) = nullptr;
	void (*Resize)(void* Array, int32 NewNum) = nullptr;
	void (*RemoveAt)(void* Array, int32 Index, int32 Count) = nullptr;
};
using FPairVisitor = void (*)(void* Context, const void* Key, void* Value);
using FElementVisitor = void (*)(void* Context, const void* Element);
// A TMap<K, V> seen without its types; keys and values travel as addresses of K and V objects. The
// visitor is a plain function pointer that cannot capture anything, so its state goes through
// Context.
struct FScriptMapOps
{
	int32 (*Num)(const void* Map) = nullptr;
	void (*Clear)(void* Map) = nullptr;
	// The key is passed as const and the value is not: a value may be edited in place, while a
	// changed key would no longer match the hash it was stored under.
	void (*ForEach)(void* Map, FPairVisitor Visitor, void* Context) = nullptr;
	bool (*Add)(void* Map, const void* Key, const void* Value) = nullptr; // replaces an existing value
	bool (*Remove)(void* Map, const void* Key) = nullptr;
	void* (*Find)(void* Map, const void* Key) = nullptr;
};
// The set version of the map table. Its visitor gets const elements and ForEach takes a const set,
// because an element is its own key and must not change while stored.
struct FScriptSetOps
{
	int32 (*Num)(const void* Set) = nullptr;
	void (*Clear)(void* Set) = nullptr;
	void (*ForEach)(const void* Set, FElementVisitor Visitor, void* Context) = nullptr;
	bool (*Add)(void* Set, const void* Element) = nullptr;
	bool (*Remove)(void* Set, const void* Element) = nullptr;
	bool (*Contains)(const void* Set, const void* Element) = nullptr;
};
} // namespace NorvaUObject

/** Base of properties: a name, an owner and meta data. */
class FField
{
public:
	explicit FField(FName InName) : NamePrivate(InName) {}
	// Virtual both for deletion through a base pointer, as the unique_ptr members for inner
	// properties do, and to give the class the run-time type information that CastField's
	// dynamic_cast needs.
	virtual ~FField() = default;
	// Copying is off, so a property is handled by pointer or moved between owners as a unique_ptr.
	// A copy would also be impossible for the classes that own inner properties that way.
	FField(const FField&) = delete;
	FField& operator=(const FField&) = delete;

	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	FString GetAuthoredName() const { return GetName(); }
	/** The structure, class or function that declares the property (also for inner properties). */
	UStruct* GetOwnerStruct() const { return OwnerStruct; }
	// Null when the owner is a plain structure or a function, and also before an owner has been
	// set.
	UClass* GetOwnerClass() const { return dynamic_cast<UClass*>(OwnerStruct); }
	template <class T> T* GetOwner() const { return dynamic_cast<T*>(OwnerStruct); }
	UObject* GetOwnerUObject() const { return OwnerStruct; }
	/** "/Script/Module.Class:Property". */
	FString GetPathName() const;
	FString GetFullName() const;

	bool HasMetaData(FName Key) const { return MetaData.Contains(Key); }
	const FString& GetMetaData(FName Key) const;
	// Setting a key that is already present replaces its text.
	void SetMetaData(FName Key, FString Value) { MetaData.Add(Key, std::move(Value)); }
	/** "DisplayName" meta data, else the name. */
	FText GetDisplayNameText() const;

	// Virtual so that a property with inner properties can pass the owner on to them. Code that
	// sets an owner must go through this method, or the inner ones keep a null OwnerStruct.
	virtual void SetOwnerStruct(UStruct* InOwner) { OwnerStruct = InOwner; }

private:
	FName NamePrivate;
	// Not owned by the property, and null until SetOwnerStruct is called.
	UStruct* OwnerStruct = nullptr;
	TMap<FName, FString> MetaData;
};

// Holds no value itself: one property serves every instance of its container type, and the
// instance address comes in with each call. Methods named InContainer take the address of the
// whole object or structure, the others the address of the value. For a property at offset 0 the
// two coincide, so a mix-up shows only at other offsets.
class FProperty : public FField
{
public:
	// InOps must not be null: size, alignment, construction and copying all read it without a
	// test. The table is kept by pointer and must outlive the property.
	FProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const NorvaUObject::FTypeOps* InOps)
		: FField(InName), Offset(InOffset), PropertyFlags(InFlags), Ops(InOps) {}

	EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
	bool HasAnyPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) != 0; }
	// With Flags equal to 0 this is true, while HasAnyPropertyFlags is false. With several bits,
	// this one needs all of them and the other is content with one.
	bool HasAllPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) == Flags; }
	void SetPropertyFlags(EPropertyFlags Flags) { PropertyFlags |= Flags; }
	void ClearPropertyFlags(EPropertyFlags Flags) { PropertyFlags &= ~Flags; }

	// Number of elements when the member is a fixed C++ array, and 1 for a plain member. Ops
	// describes a single element, so for int32 Values[3] GetElementSize is 4 and GetSize is 4 * 3
	// = 12.
	int32 ArrayDim = 1;
	int32 GetOffset_ForInternal() const { return Offset; }
	void SetOffset_Internal(int32 NewOffset) { Offset = NewOffset; }
	int32 GetSize() const { return Ops->Size * ArrayDim; }
	int32 GetElementSize() const { return Ops->Size; }
	int32 GetMinAlignment() const { return Ops->Align; }
	/** Identifies the C++ type of the value. */
	const NorvaUObject::FTypeOps* GetTypeOps() const { return Ops; }
	// Compares table addresses, not contents, so it relies on equal C++ types sharing one table. A
	// null Other gives false.
	bool HasSameCppType(const FProperty* Other) const { return Other && Ops == Other->Ops; }

	template <class T = void>
	T* ContainerPtrToValuePtr(void* Container, int32 ArrayIndex = 0) const
	{
		// The cast to uint8 makes the arithmetic count bytes. With Offset 16, an element size of 4
		// and ArrayIndex 2, the result is Container + 16 + 8 = Container + 24. Nothing is checked
		// here: Container must be a non-null instance of the owning type, and ArrayIndex must lie
		// from 0 to ArrayDim - 1.
		return reinterpret_cast<T*>(static_cast<uint8*>(Container) + Offset + ArrayIndex * Ops->Size);
	}
	template <class T = void>
	const T* ContainerPtrToValuePtr(const void* Container, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<const T*>(static_cast<const uint8*>(Container) + Offset + ArrayIndex * Ops->Size);
	}

	// Dest is raw storage before the call and a live value after it. Pair each call with
	// DestroyValue, or whatever the value allocated is not released.
	void InitializeValue(void* Dest) const { Ops->Construct(Dest); }
	void DestroyValue(void* Dest) const { Ops->Destruct(Dest); }
	void CopySingleValue(void* Dest, const void* Src) const { Ops->Copy(Dest, Src); }
	void CopyCompleteValue(void* Dest, const void* Src) const { Ops->Copy(Dest, Src); }
	void InitializeValue_InContainer(void* Container) const { InitializeValue(ContainerPtrToValuePtr<void>(Container)); }
	void DestroyValue_InContainer(void* Container) const { DestroyValue(ContainerPtrToValuePtr<void>(Container)); }
	// The same Offset is applied to both sides, so Dest and Src must share the layout this
	// property was made for, as two instances of the owning type or of classes derived from it do.
	void CopyCompleteValue_InContainer(void* Dest, const void* Src) const
	{
		CopyCompleteValue(ContainerPtrToValuePtr<void>(Dest), ContainerPtrToValuePtr<void>(Src));
	}
	/** Same value (by the type's == where it has one, else by text form). */
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const;
	bool Identical_InContainer(const void* A, const void* B, int32 ArrayIndex = 0, uint32 PortFlags = 0) const
	{
		return Identical(ContainerPtrToValuePtr<void>(A, ArrayIndex), ContainerPtrToValuePtr<void>(B, ArrayIndex), PortFlags);
	}

	// The C++ spelling of the type. Containers build theirs from their inner properties, so an
	// FName key with an array of int32 as value gives "TMap<FName, TArray<int32>>".
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const = 0;

	// Text form ------------------------------------------------------------------
	/** Appends the value's text form to ValueStr. */
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const = 0;
	/** Reads one value; returns the text after it, or null (reported to ErrorText) on a bad value. */
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* PropertyPtr, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText = nullptr) const;
	bool ExportText_InContainer(int32 Index, FString& ValueStr, const void* Container, const void* DefaultContainer, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const;
	const TCHAR* ImportText_InContainer(const TCHAR* Buffer, void* Container, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText = nullptr) const;
	/** The whole of Text must be one value (blanks around it allowed); the value is kept on failure. */
	bool ImportTextValue(std::string_view Text, void* PropertyPtr, UObject* OwnerObject = nullptr, int32 PortFlags = PPF_None, FOutputDevice* ErrorText = nullptr) const;
	FString ExportTextValue(const void* PropertyPtr, int32 PortFlags = PPF_None) const;

	/** Reads a value at the cursor into Value; false (reported) when the text is not one. */
	virtual bool ImportValue(NorvaUObject::FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, NorvaUObject::FImportErrors& Errors) const = 0;

	// Collector ------------------------------------------------------------------
	virtual bool ContainsObjectReference() const { return false; }
	/** Reports the objects the value keeps alive; references to garbage are cleared. */
	virtual void CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
	{
		(void)Value;
		(void)Collector;
		(void)Referencer;
	}

protected:
	int32 Offset = 0;
	EPropertyFlags PropertyFlags = CPF_None;
	// Shared and not owned. HasSameCppType uses its address as the identity of the type, so a
	// property must not be given a private copy.
	const NorvaUObject::FTypeOps* Ops = nullptr;
};

/** The engine's typed accessors for a property whose C++ value is TValue. */
template <class TBase, class TValue>
class TProperty : public TBase
{
public:
	using TBase::TBase;
	using TCppType = TValue;
	// The static accessors take the address of the value, not of its container, and cast it
	// without a check. TValue must be the type really stored there.
	static const TValue& GetPropertyValue(const void* A) { return *static_cast<const TValue*>(A); }
	// Assigns, so A must already hold a constructed value. On raw storage a type such as FString
	// would try to release memory it never owned; call InitializeValue first.
	static void SetPropertyValue(void* A, const TValue& Value) { *static_cast<TValue*>(A) = Value; }
	static TValue* GetPropertyValuePtr(void* A) { return static_cast<TValue*>(A); }
	static const TValue* GetPropertyValuePtr(const void* A) { return static_cast<const TValue*>(A); }
	TValue GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		// Both "this->" and "template" are needed because TBase is a template parameter: without
		// them the compiler cannot tell that the name is a member template and would read the < as
		// a comparison. The result is returned as a copy.
		return *this->template ContainerPtrToValuePtr<TValue>(Container, ArrayIndex);
	}
	void SetPropertyValue_InContainer(void* Container, const TValue& Value, int32 ArrayIndex = 0) const
	{
		*this->template ContainerPtrToValuePtr<TValue>(Container, ArrayIndex) = Value;
	}
	// Points into the container, so writes through it take effect at once, and it is good only as
	// long as the container stays where it is.
	TValue* GetPropertyValuePtr_InContainer(void* Container, int32 ArrayIndex = 0) const
	{
		return this->template ContainerPtrToValuePtr<TValue>(Container, ArrayIndex);
	}
	const TValue* GetPropertyValuePtr_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		return this->template ContainerPtrToValuePtr<TValue>(Container, ArrayIndex);
	}
};

// The value is a whole bool with its own address, as the inherited accessors cast to bool*. A
// bit-field member cannot be described this way, since it has no address.
class FBoolProperty : public TProperty<FProperty, bool>
{
public:
	using TProperty::TProperty;
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override { return "bool"; }
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool ImportValue(NorvaUObject::FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, NorvaUObject::FImportErrors& Errors) const override;
};

// Access to a number without knowing its width: callers exchange int64, uint64 or double, and the
// concrete class converts to and from the stored type.
class FNumericProperty : public FProperty
{
public:
	using FProperty::FProperty;
	virtual bool IsFloatingPoint() const = 0;
	virtual bool IsInteger() const { return !IsFloatingPoint(); }
	virtual bool IsSigned() const = 0;
	// A plain C++ conversion, so choose the getter by IsSigned and IsFloatingPoint. A uint64 with
	// all bits set comes back from the signed getter as -1.
	virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const = 0;
	virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
	// The two overloads differ only in signedness, so a plain int argument is ambiguous and does
	// not compile. Write int64(5) or uint64(5).
	virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
	// Null unless the number stands for an enumeration value; FByteProperty returns its Enum here.
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
	FString GetNumericPropertyValueToString(const void* Data) const { return ExportTextValue(Data); }
	// A null Value becomes empty text, because a string_view must not be built from a null
	// pointer. The whole text has to be one number, since ImportTextValue accepts nothing after it
	// but blanks.
	bool SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const { return ImportTextValue(Value ? Value : "", Data); }
};

namespace NorvaUObject
{
// These helpers receive the caller's output string itself, which may already hold earlier
// elements, so they must append to it and not assign.
void ExportNumber(FString& Out, int64 Value);
void ExportNumber(FString& Out, uint64 Value);
// Kept apart from ExportDouble so that the precision of the source type is known. Widened to
// double, 0.1f is about 0.10000000149, and those extra digits would look significant.
void ExportFloat(FString& Out, float Value);
void ExportDouble(FString& Out, double Value);
// Min and Max are the limits of the type that will finally store the number. The helper works in
// 64 bits, so it cannot know them by itself.
bool ImportSigned(FTextCursor& Cursor, int64 Min, int64 Max, int64& Out, FImportErrors& Errors);
bool ImportUnsigned(FTextCursor& Cursor, uint64 Max, uint64& Out, FImportErrors& Errors);
bool ImportFloating(FTextCursor& Cursor, double& Out, bool bSingle, FImportErrors& Errors);
} // namespace NorvaUObject

// Implements the numeric interface once for all stored types; the classes made from it add little
// more than the type's name.
template <class TNumber>
class TProperty_Numeric : public TProperty<FNumericProperty, TNumber>
{
public:
	using TProperty<FNumericProperty, TNumber>::TProperty;
	bool IsFloatingPoint() const override { return std::is_floating_point_v<TNumber>; }
	bool IsSigned() const override { return std::is_signed_v<TNumber>; }
	// Floating-point values lose their fraction toward zero, 2.9 giving 2 and -2.9 giving -2, and
	// must fit the integer type, as C++ leaves the result undefined otherwise.
	int64 GetSignedIntPropertyValue(const void* Data) const override { return int64(*static_cast<const TNumber*>(Data)); }
	uint64 GetUnsignedIntPropertyValue(const void* Data) const override { return uint64(*static_cast<const TNumber*>(Data)); }
	double GetFloatingPointPropertyValue(const void* Data) const override { return double(*static_cast<const TNumber*>(Data)); }
	// Narrows without a range check, unlike ImportValue: 300 written to an int8 is stored as 300 -
	// 256 = 44. Callers that need a limit must apply it beforehand.
	void SetIntPropertyValue(void* Data, int64 Value) const override { *static_cast<TNumber*>(Data) = TNumber(Value); }
	void SetIntPropertyValue(void* Data, uint64 Value) const override { *static_cast<TNumber*>(Data) = TNumber(Value); }
	// An integer target drops the fraction, and Value must lie within its range because the
	// conversion is otherwise undefined.
	void SetFloatingPointPropertyValue(void* Data, double Value) const override { *static_cast<TNumber*>(Data) = TNumber(Value); }

	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject* = nullptr) const override
	{
		const TNumber V = *static_cast<const TNumber*>(PropertyValue);
		// The choice is made at compile time and its order matters: is_signed is also true for
		// float and double, so they have to be taken out before the signed integer branch. Narrow
		// integers are widened to 64 bits, which also keeps int8 from being treated as a
		// character.
		if constexpr (std::is_same_v<TNumber, float>)
		{
			NorvaUObject::ExportFloat(ValueStr, V);
		}
		else if constexpr (std::is_same_v<TNumber, double>)
		{
			NorvaUObject::ExportDouble(ValueStr, V);
		}
		else if constexpr (std::is_signed_v<TNumber>)
		{
			NorvaUObject::ExportNumber(ValueStr, int64(V));
		}
		else
		{
			NorvaUObject::ExportNumber(ValueStr, uint64(V));
		}
	}
	bool ImportValue(NorvaUObject::FTextCursor& Cursor, void* Value, UObject*, int32, NorvaUObject::FImportErrors& Errors) const override
	{
		// Each branch parses into a wide local and writes Value only after success, so a failed
		// import leaves the old number in place.
		if constexpr (std::is_floating_point_v<TNumber>)
		{
			double D = 0;
			// The third argument tells the parser that the result will be stored as a float,
			// because D is a double in either case.
			if (!NorvaUObject::ImportFloating(Cursor, D, std::is_same_v<TNumber, float>, Errors))
			{
				return false;
			}
			*static_cast<TNumber*>(Value) = TNumber(D);
		}
		else if constexpr (std::is_signed_v<TNumber>)
		{
			int64 I = 0;
			// Hands over the bounds of TNumber, -128 and 127 for int8, because the cast below
			// would silently turn 200 into -56.
			if (!NorvaUObject::ImportSigned(Cursor, int64(std::numeric_limits<TNumber>::min()), int64(std::numeric_limits<TNumber>::max()), I, Errors))
			{
				return false;
			}
			*static_cast<TNumber*>(Value) = TNumber(I);
		}
		else
		{
			uint64 U = 0;
			// Only an upper bound is needed, the lower one being 0 for every unsigned type: 255
			// for uint8, 65535 for uint16.
			if (!NorvaUObject::ImportUnsigned(Cursor, uint64(std::numeric_limits<TNumber>::max()), U, Errors))
			{
				return false;
			}
			*static_cast<TNumber*>(Value) = TNumber(U);
		}
		return true;
	}
};

// Makes a concrete class for one number type. #Type turns the macro argument into text, so the
// spelling used in the list below is exactly what GetCPPType returns.
#define NORVA_NUMERIC_PROPERTY(Name, Type) \
	class Name : public TProperty_Numeric<Type> \
	{ \
	public: \
		using TProperty_Numeric<Type>::TProperty_Numeric; \
		FString GetCPPType(FString* = nullptr, uint32 = 0) const override { return #Type; } \
	};
// The macro text already ends in a semicolon, so these lines carry none. There is no uint8 entry
// because FByteProperty covers that type and adds the enumeration.
NORVA_NUMERIC_PROPERTY(FInt8Property, int8)
NORVA_NUMERIC_PROPERTY(FInt16Property, int16)
NORVA_NUMERIC_PROPERTY(FIntProperty, int32)
NORVA_NUMERIC_PROPERTY(FInt64Property, int64)
NORVA_NUMERIC_PROPERTY(FUInt16Property, uint16)
NORVA_NUMERIC_PROPERTY(FUInt32Property, uint32)
NORVA_NUMERIC_PROPERTY(FUInt64Property, uint64)
NORVA_NUMERIC_PROPERTY(FFloatProperty, float)
NORVA_NUMERIC_PROPERTY(FDoubleProperty, double)
#undef NORVA_NUMERIC_PROPERTY

/** uint8, optionally holding a value of an enumeration (TEnumAsByte). */
class FByteProperty : public TProperty_Numeric<uint8>
{
public:
	using TProperty_Numeric<uint8>::TProperty_Numeric;
	// Null for a plain uint8. The inherited constructors do not take it, so whoever makes the
	// property sets it afterwards.
	UEnum* Enum = nullptr;
	UEnum* GetIntPropertyEnum() const override { return Enum; }
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool ImportValue(NorvaUObject::FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, NorvaUObject::FImportErrors& Errors) const override;
};

class FStrProperty : public TProperty<FProperty, FString>
{
public:
	using TProperty::TProperty;
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override { return "FString"; }
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool ImportValue(NorvaUObject::FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, NorvaUObject::FImportErrors& Errors) const override;
};

class FNameProperty : public TProperty<FProperty, FName>
{
public:
	using TProperty::TProperty;
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override { return "FName"; }
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool ImportValue(NorvaUObject::FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, NorvaUObject::FImportErrors& Errors) const override;
};

/** FText: exported as NSLOCTEXT("Namespace", "Key", "Source") or INVTEXT("Text"). */
class FTextProperty : public TProperty<FProperty, FText>
{
public:
	using TProperty::TProperty;
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override { return "FText"; }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool ImportValue(NorvaUObject::FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, NorvaUObject::FImportErrors& Errors) const override;
};

/** An enum class (or enum) value, exported by name. */
class FEnumProperty : public FProperty
{
public:
	// Takes over InUnderlying, the property for the integer type that stores the enumeration.
	FEnumProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const NorvaUObject::FTypeOps* InOps, UEnum* InEnum, std::unique_ptr<FNumericProperty> InUnderlying);
	UEnum* GetEnum() const { return Enum; }
	// A borrowed pointer: the enum property keeps ownership, so do not delete it or use it after
	// this property is gone.
	FNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp.get(); }
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool ImportValue(NorvaUObject::FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, NorvaUObject::FImportErrors& Errors) const override;
	void SetOwnerStruct(UStruct* InOwner) override;

private:
	UEnum* Enum = nullptr;
	std::unique_ptr<FNumericProperty> UnderlyingProp;
};

// A structure stored by value inside its container. Struct describes its members, while the
// inherited Ops table handles the value as one whole.
class FStructProperty : public FProperty
{
public:
	FStructProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const NorvaUObject::FTypeOps* InOps, UScriptStruct* InStruct)
		: FProperty(InName, InOffset, InFlags, InOps), Struct(InStruct) {}
	UScriptStruct* Struct = nullptr;
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool ImportValue(NorvaUObject::FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, NorvaUObject::FImportErrors& Errors) const override;
	bool ContainsObjectReference() const override;
	void CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const override;
};

/** TArray<T>: exported as (a,b,c). */
class FArrayProperty : public FProperty
{
public:
	// Takes ownership of InInner but only refers to InArrayOps. Both must describe the same
	// element type, since the table finds an element's address and Inner interprets the bytes
	// there.
	FArrayProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const NorvaUObject::FTypeOps* InOps, std::unique_ptr<FProperty> InInner, const NorvaUObject::FScriptArrayOps* InArrayOps)
		: FProperty(InName, InOffset, InFlags, InOps), Inner(std::move(InInner)), ArrayOps(InArrayOps) {}
	std::unique_ptr<FProperty> Inner;
	const NorvaUObject::FScriptArrayOps* ArrayOps = nullptr;
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override { return "TArray<" + Inner->GetCPPType() + ">"; }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool ImportValue(NorvaUObject::FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, NorvaUObject::FImportErrors& Errors) const override;
	// Asks about the type, not the present contents: an empty array of object pointers still
	// answers true, and an array of int32 answers false. Nested arrays are resolved by repeating
	// the question inward.
	bool ContainsObjectReference() const override { return Inner->ContainsObjectReference(); }
	void CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const override;
	void SetOwnerStruct(UStruct* InOwner) override
	{
		// The base call sets only this property's owner. The second call is needed so that Inner,
		// which may be asked for its owner too, does not keep a null one.
		FProperty::SetOwnerStruct(InOwner);
		Inner->SetOwnerStruct(InOwner);
	}
};

/** Element access to an array property's value. */
class FScriptArrayHelper
{
public:
	// The const_cast lets one helper serve readers and writers. Someone who passes an array that
	// is really const must use only the reading methods.
	FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
		: Property(InProperty), Array(const_cast<void*>(InArray)) {}
	int32 Num() const { return Property->ArrayOps->Num(Array); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	// Index is passed on unchecked, so test it with IsValidIndex first. Fetch the pointer again
	// after Resize, AddValue or RemoveValues, which can move the elements.
	uint8* GetRawPtr(int32 Index = 0) const { return static_cast<uint8*>(Property->ArrayOps->GetElement(Array, Index)); }
	// A negative count is treated as 0 and so empties the array.
	void Resize(int32 NewNum) const { Property->ArrayOps->Resize(Array, NewNum < 0 ? 0 : NewNum); }
	int32 AddValue() const
	{
		const int32 Index = Num();
		Resize(Index + 1);
		return Index;
	}
	// Returns the index of the first new element: with 3 elements and a Count of 2 the array grows
	// to 5, and 3 is returned for the new elements 3 and 4. Count should not be negative, since
	// the new size is a plain sum.
	int32 AddValues(int32 Count) const
	{
		const int32 Index = Num();
		Resize(Index + Count);
		return Index;
	}
	// The range is not checked here. Elements behind the removed ones move down, so a loop that
	// removes while walking should run from the end.
	void RemoveValues(int32 Index, int32 Count = 1) const { Property->ArrayOps->RemoveAt(Array, Index, Count); }
	void EmptyValues() const { Resize(0); }

private:
	// The helper borrows both the property and the array, so it is meant for short local use and
	// must not outlive either.
	const FArrayProperty* Property;
	void* Array;
};

/** TMap<K, V>: exported as ((Key,Value),(Key,Value)), sorted by key text. */
class FMapProperty : public FProperty
{
public:
	// InKey and InValue are taken over, while InMapOps is only referred to. The table must have
	// been made for the same K and V that the two properties describe, as addresses pass between
	// them untyped.
	FMapProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const NorvaUObject::FTypeOps* InOps, std::unique_ptr<FProperty> InKey, std::unique_ptr<FProperty> InValue,
		const NorvaUObject::FScriptMapOps* InMapOps)
		: FProperty(InName, InOffset, InFlags, InOps), KeyProp(std::move(InKey)), ValueProp(std::move(InValue)), MapOps(InMapOps) {}
	std::unique_ptr<FProperty> KeyProp;
	std::unique_ptr<FProperty> ValueProp;
	const NorvaUObject::FScriptMapOps* MapOps = nullptr;
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override { return "TMap<" + KeyProp->GetCPPType() + ", " + ValueProp->GetCPPType() + ">"; }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool ImportValue(NorvaUObject::FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, NorvaUObject::FImportErrors& Errors) const override;
	// One side is enough: a map from FName to object pointers must be visited although its keys
	// refer to nothing.
	bool ContainsObjectReference() const override { return KeyProp->ContainsObjectReference() || ValueProp->ContainsObjectReference(); }
	void CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const override;
	void SetOwnerStruct(UStruct* InOwner) override
	{
		// All three calls are needed, as the base method knows nothing of the key and value
		// properties.
		FProperty::SetOwnerStruct(InOwner);
		KeyProp->SetOwnerStruct(InOwner);
		ValueProp->SetOwnerStruct(InOwner);
	}
};

// Typeless access to a map value. Like the array helper it borrows the property and the map, and
// it casts away const so that reading and writing share one class.
class FScriptMapHelper
{
public:
	FScriptMapHelper(const FMapProperty* InProperty, const void* InMap) : Property(InProperty), Map(const_cast<void*>(InMap)) {}
	int32 Num() const { return Property->MapOps->Num(Map); }
	/** Calls Fn(const void* Key, void* Value) for every pair. */
	template <class F>
	void ForEachPair(F&& Fn) const
	{
		// A lambda without captures converts to the plain function pointer the table wants, and
		// the address of Fn goes along as Context to be cast back inside. That address is good
		// only during this call, so the table must not keep it. The visitor returns nothing, so Fn
		// cannot stop the walk early.
		Property->MapOps->ForEach(Map, [](void* Ctx, const void* K, void* V) { (*static_cast<F*>(Ctx))(K, V); }, &Fn);
	}
	// Key is the address of a live K object, not its text form, and the result is an address
	// inside the map. Do not hold on to it across AddPair or RemovePair, which may move the
	// entries.
	void* FindValueFromKey(const void* Key) const { return Property->MapOps->Find(Map, Key); }
	// Key and Value are addresses of constructed objects of the map's own types. A key that is
	// present already has its value replaced, so this serves for updates as well.
	bool AddPair(const void* Key, const void* Value) const { return Property->MapOps->Add(Map, Key, Value); }
	bool RemovePair(const void* Key) const { return Property->MapOps->Remove(Map, Key); }
	void EmptyValues() const { Property->MapOps->Clear(Map); }

private:
	const FMapProperty* Property;
	void* Map;
};

/** TSet<T>: exported as (a,b), sorted by text. */
class FSetProperty : public FProperty
{
public:
	// Takes ownership of InElement and refers to InSetOps, which must be built for the same
	// element type.
	FSetProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const NorvaUObject::FTypeOps* InOps, std::unique_ptr<FProperty> InElement,
		const NorvaUObject::FScriptSetOps* InSetOps)
		: FProperty(InName, InOffset, InFlags, InOps), ElementProp(std::move(InElement)), SetOps(InSetOps) {}
	std::unique_ptr<FProperty> ElementProp;
	const NorvaUObject::FScriptSetOps* SetOps = nullptr;
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override { return "TSet<" + ElementProp->GetCPPType() + ">"; }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool ImportValue(NorvaUObject::FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, NorvaUObject::FImportErrors& Errors) const override;
	bool ContainsObjectReference() const override { return ElementProp->ContainsObjectReference(); }
	void CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const override;
	void SetOwnerStruct(UStruct* InOwner) override
	{
		FProperty::SetOwnerStruct(InOwner);
		ElementProp->SetOwnerStruct(InOwner);
	}
};

// The set counterpart of FScriptMapHelper, with the same borrowing rules. An element cannot be
// edited in place: remove the old one and add the changed one, so that it is stored under its new
// hash.
class FScriptSetHelper
{
public:
	FScriptSetHelper(const FSetProperty* InProperty, const void* InSet) : Property(InProperty), Set(const_cast<void*>(InSet)) {}
	int32 Num() const { return Property->SetOps->Num(Set); }
	template <class F>
	void ForEachElement(F&& Fn) const
	{
		// Uses the same bridge as ForEachPair: the lambda recovers Fn from the context pointer and
		// passes it one element at a time.
		Property->SetOps->ForEach(Set, [](void* Ctx, const void* E) { (*static_cast<F*>(Ctx))(E); }, &Fn);
	}
	bool AddElement(const void* Element) const { return Property->SetOps->Add(Set, Element); }
	bool RemoveElement(const void* Element) const { return Property->SetOps->Remove(Set, Element); }
	bool Contains(const void* Element) const { return Property->SetOps->Contains(Set, Element); }
	void EmptyElements() const { Property->SetOps->Clear(Set); }

private:
	const FSetProperty* Property;
	void* Set;
};

/** Base of object, class, weak and soft references. */
class FObjectPropertyBase : public FProperty
{
public:
	// InAccess is just two function pointers and is stored by value, so the caller's copy need not
	// survive the call.
	FObjectPropertyBase(FName InName, int32 InOffset, EPropertyFlags InFlags, const NorvaUObject::FTypeOps* InOps, UClass* InClass, NorvaUObject::FObjectAccess InAccess)
		: FProperty(InName, InOffset, InFlags, InOps), PropertyClass(InClass), Access(InAccess) {}
	/** The declared class of the referenced object. */
	UClass* PropertyClass = nullptr;
	void SetPropertyClass(UClass* NewClass) { PropertyClass = NewClass; }
	/** The referenced object (soft references: only when it is loaded). */
	virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const { return Access.Get(PropertyValueAddress); }
	// Stores Value as it is, without asking AllowObject, so the caller must make sure that the
	// object fits the declared class.
	virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const { Access.Set(PropertyValueAddress, Value); }
	UObject* GetObjectPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		// Goes through the virtual method and not straight to Access, so a soft reference, which
		// overrides it, is read correctly by this container form too.
		return GetObjectPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex));
	}
	void SetObjectPropertyValue_InContainer(void* Container, UObject* Value, int32 ArrayIndex = 0) const
	{
		SetObjectPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex), Value);
	}
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool ImportValue(NorvaUObject::FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, NorvaUObject::FImportErrors& Errors) const override;

protected:
	/** The class an assigned object (or class, for class references) must be. */
	virtual bool AllowObject(UObject* Object, NorvaUObject::FImportErrors& Errors) const;
	NorvaUObject::FObjectAccess Access;
};

/** A strong reference (T*, TObjectPtr<T>): followed by the collector. */
class FObjectProperty : public FObjectPropertyBase
{
public:
	using FObjectPropertyBase::FObjectPropertyBase;
	// Tells the collector side that values of this type need a visit, even if the pointer is null
	// at the moment. The base class answers false, which is why weak and soft references, which do
	// not override it, are not reported.
	bool ContainsObjectReference() const override { return true; }
	void CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const override;
};

/** UClass* or TSubclassOf<T>: a class that is MetaClass or derives from it. */
class FClassProperty : public FObjectProperty
{
public:
	FClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const NorvaUObject::FTypeOps* InOps, UClass* InMetaClass, NorvaUObject::FObjectAccess InAccess);
	// The class that a stored class must be or derive from. PropertyClass, by contrast, is the
	// class of the referenced object, which here is itself a class.
	UClass* MetaClass = nullptr;
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override;

protected:
	// Replaces the base check because the assigned object is a class, and the question is what
	// that class derives from.
	bool AllowObject(UObject* Object, NorvaUObject::FImportErrors& Errors) const override;
};

/** TWeakObjectPtr<T>: not followed by the collector. */
class FWeakObjectProperty : public FObjectPropertyBase
{
public:
	using FObjectPropertyBase::FObjectPropertyBase;
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override;
};

/** TSoftObjectPtr<T> / FSoftObjectPath: a path, resolved only when loaded. */
class FSoftObjectProperty : public FObjectPropertyBase
{
public:
	// Takes path accessors in place of object accessors, because the stored value is a path and
	// not a pointer.
	FSoftObjectProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const NorvaUObject::FTypeOps* InOps, UClass* InClass, NorvaUObject::FSoftPathAccess InPathAccess);
	FSoftObjectPath GetSoftObjectPath(const void* PropertyValueAddress) const;
	void SetSoftObjectPath(void* PropertyValueAddress, const FSoftObjectPath& Path) const;
	// Overridden together with the setter below, as the base versions go through Access while this
	// value is reached through PathAccess. A null result can therefore mean a path whose object is
	// not loaded as well as an empty one; GetSoftObjectPath shows the path itself.
	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override;
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool ImportValue(NorvaUObject::FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, NorvaUObject::FImportErrors& Errors) const override;

protected:
	NorvaUObject::FSoftPathAccess PathAccess;
};

/** TSoftClassPtr<T>: a class path. */
class FSoftClassProperty : public FSoftObjectProperty
{
public:
	// Declares just the class limit and the type's spelling of its own. Reading, writing,
	// comparing and the text form are inherited from FSoftObjectProperty, so a change there
	// affects class paths too.
	FSoftClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const NorvaUObject::FTypeOps* InOps, UClass* InMetaClass, NorvaUObject::FSoftPathAccess InPathAccess);
	UClass* MetaClass = nullptr;
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override;
};

/** A dynamic multicast delegate (Blueprint-assignable event) with its signature function. */
class FMulticastDelegateProperty : public FProperty
{
public:
	// Neither delegate property class overrides CollectReferences, so the base's empty version
	// applies and a bound object is not kept alive through the property.
	FMulticastDelegateProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const NorvaUObject::FTypeOps* InOps, UFunction* InSignature)
		: FProperty(InName, InOffset, InFlags, InOps), SignatureFunction(InSignature) {}
	UFunction* SignatureFunction = nullptr;
	// The overload is picked by the constness of the pointer passed in, so read-only code gets a
	// delegate it cannot change.
	const FMulticastScriptDelegate* GetMulticastDelegate(const void* PropertyValue) const;
	FMulticastScriptDelegate* GetMulticastDelegate(void* PropertyValue) const;
	/** Binds by object and function name (add-unique); refuses a function of other parameters (one without any may listen to every event). */
	bool AddDelegate(FScriptDelegate ScriptDelegate, UObject* Parent, void* PropertyValue = nullptr) const;
	bool RemoveDelegate(const FScriptDelegate& ScriptDelegate, UObject* Parent, void* PropertyValue = nullptr) const;
	void ClearDelegate(UObject* Parent, void* PropertyValue = nullptr) const;
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool ImportValue(NorvaUObject::FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, NorvaUObject::FImportErrors& Errors) const override;
};
using FMulticastInlineDelegateProperty = FMulticastDelegateProperty;

/** A dynamic single-cast delegate. */
class FDelegateProperty : public FProperty
{
public:
	FDelegateProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, const NorvaUObject::FTypeOps* InOps, UFunction* InSignature)
		: FProperty(InName, InOffset, InFlags, InOps), SignatureFunction(InSignature) {}
	// Describes the parameters a bound function is called with. It is a plain pointer that the
	// property does not own.
	UFunction* SignatureFunction = nullptr;
	FString GetCPPType(FString* = nullptr, uint32 = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool ImportValue(NorvaUObject::FTextCursor& Cursor, void* Value, UObject* Owner, int32 PortFlags, NorvaUObject::FImportErrors& Errors) const override;
};

// Null for a null Field and for a property of another kind. Derived kinds match as well: asking
// for FObjectProperty also accepts an FClassProperty, so test the most derived kind first when
// they are to be told apart.
template <class T>
T* CastField(FField* Field) { return dynamic_cast<T*>(Field); }
template <class T>
const T* CastField(const FField* Field) { return dynamic_cast<const T*>(Field); }
// For callers that already know the kind. A null Field fails the check just as a wrong kind does,
// so it is no substitute for CastField where either can happen.
template <class T>
T* CastFieldChecked(FField* Field)
{
	T* Result = dynamic_cast<T*>(Field);
	check(Result);
	return Result;
}
template <class T>
const T* CastFieldChecked(const FField* Field)
{
	const T* Result = dynamic_cast<const T*>(Field);
	check(Result);
	return Result;
}

/** Looks a property up by name in a structure and its supers. */
template <class T = FProperty>
T* FindFProperty(const UStruct* Owner, FName FieldName)
{
	// A null Owner and a property that exists but is not a T both give null. To tell a wrong type
	// from a wrong name, look the name up as FProperty first.
	return Owner ? dynamic_cast<T*>(Owner->FindPropertyByName(FieldName)) : nullptr;
}
