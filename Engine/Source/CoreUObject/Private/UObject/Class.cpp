/*
 * Builds the reflection data for classes, structs, enums and functions during registration, and
 * answers queries on it afterwards. A class is allocated bare, linked to its super and then
 * finished; a function is created, given parameters, laid out and published in its owner's map.
 * The steps share a counter, ReflectionGeneration, and each UStruct rebuilds its cached property
 * lists when its own copy of the number differs. A superclass must be linked before its
 * subclasses, which take flags, config name and super functions from it.
 */
#include "ObjectInternals.h"

#include "Misc/OutputDevice.h"
#include "Misc/StringUtils.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

using namespace NorvaUObject;

// The object system's own classes are declared by hand (they exist before
// any generated code runs), as the engine's intrinsic classes are.
#define NORVA_IMPLEMENT_INTRINSIC_CLASS(TClass, Flags) \
	UClass* TClass::StaticClass() \
	{ \
		static UClass* NorvaClass = nullptr; \
		if (!NorvaClass) \
		{ \
			FClassAccess::RegisterClass<TClass>(NorvaClass, #TClass, FClassStaticParams{Flags, nullptr}); \
		} \
		return NorvaClass; \
	} \
	static const FAutoRegister NorvaAutoRegister_##TClass(&TClass::StaticClass); \
	template <> \
	UClass* NorvaUObject::StaticClassOf<TClass>() \
	{ \
		return TClass::StaticClass(); \
	} \
	void TClass::NorvaRegisterReflection(TClassBuilder<TClass>&) {}

// Each use defines StaticClass with its own static slot, which RegisterClass receives and later
// calls return. The reflection hook is empty, so these classes expose no properties or functions
// of their own.
NORVA_IMPLEMENT_INTRINSIC_CLASS(UObject, CLASS_None)
NORVA_IMPLEMENT_INTRINSIC_CLASS(UField, CLASS_None)
NORVA_IMPLEMENT_INTRINSIC_CLASS(UStruct, CLASS_None)
NORVA_IMPLEMENT_INTRINSIC_CLASS(UScriptStruct, CLASS_None)
NORVA_IMPLEMENT_INTRINSIC_CLASS(UEnum, CLASS_None)
NORVA_IMPLEMENT_INTRINSIC_CLASS(UFunction, CLASS_None)
NORVA_IMPLEMENT_INTRINSIC_CLASS(UDelegateFunction, CLASS_None)
NORVA_IMPLEMENT_INTRINSIC_CLASS(UClass, CLASS_None)
NORVA_IMPLEMENT_INTRINSIC_CLASS(UPackage, CLASS_None)
NORVA_IMPLEMENT_INTRINSIC_CLASS(UInterface, CLASS_Interface | CLASS_Abstract)

namespace
{
const FString& EmptyString()
{
	// The metadata getters return references, so a missing key needs a string that outlives the
	// call. It is never deleted, which keeps it valid while other statics are being destroyed.
	static const FString* Empty = new FString();
	return *Empty;
}
} // namespace

// ---------------------------------------------------------------------------
// Import error sink

static void ReportTo(FImportErrors& Errors, ELogVerbosity::Type Verbosity, const char* Format, va_list Args)
{
	char Buffer[1024];
	// vsnprintf cuts the formatted text at 1023 characters plus the terminator; the context is
	// added afterwards and is not subject to that limit.
	std::vsnprintf(Buffer, sizeof(Buffer), Format, Args);
	const FString Message = Errors.Context.empty() ? FString(Buffer) : Errors.Context + ": " + Buffer;
	if (Errors.Sink)
	{
		Errors.Sink->Serialize(Message.c_str(), Verbosity, FName("LogProperty"));
	}
	else
	{
		// Without a sink the verbosity is not used, and errors and warnings both reach the log as
		// warnings.
		UE_LOG(LogProperty, Warning, "%s", Message.c_str());
	}
}

void NorvaUObject::FImportErrors::Report(const char* Format, ...)
{
	// Errors are counted here and Warn leaves Count alone, so the number tells failures apart from
	// mere remarks.
	++Count;
	va_list Args;
	va_start(Args, Format);
	ReportTo(*this, ELogVerbosity::Error, Format, Args);
	va_end(Args);
}

void NorvaUObject::FImportErrors::Warn(const char* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	ReportTo(*this, ELogVerbosity::Warning, Format, Args);
	va_end(Args);
}

// ---------------------------------------------------------------------------

const FString& UField::GetMetaData(FName Key) const
{
	const FString* Value = MetaData.Find(Key);
	return Value ? *Value : EmptyString();
}

FText UField::GetDisplayNameText() const
{
	const FString& Display = GetMetaData("DisplayName");
	return FText::FromString(Display.empty() ? GetName() : Display);
}

const FString& FField::GetMetaData(FName Key) const
{
	const FString* Value = MetaData.Find(Key);
	return Value ? *Value : EmptyString();
}

FText FField::GetDisplayNameText() const
{
	const FString& Display = GetMetaData("DisplayName");
	return FText::FromString(Display.empty() ? GetName() : Display);
}

FString FField::GetPathName() const
{
	// A property Health in a struct whose path is /Script/Game.Unit gives
	// "/Script/Game.Unit:Health"; without an owner only the name remains.
	return (OwnerStruct ? OwnerStruct->GetPathName() + ":" : FString()) + GetName();
}

FString FField::GetFullName() const
{
	const FProperty* AsProperty = dynamic_cast<const FProperty*>(this);
	FString TypeName = "Property";
	if (AsProperty)
	{
		TypeName = AsProperty->GetCPPType();
	}
	return TypeName + " " + GetPathName();
}

// ---------------------------------------------------------------------------

UStruct::~UStruct() = default;

bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	if (!SomeBase)
	{
		return false;
	}
	// The walk starts at this struct itself, so a struct is a child of itself.
	for (const UStruct* S = this; S; S = S->SuperStruct)
	{
		if (S == SomeBase)
		{
			return true;
		}
	}
	return false;
}

FProperty* UStruct::AddCppProperty(std::unique_ptr<FProperty> Property)
{
	if (!Property)
	{
		return nullptr;
	}
	Property->SetOwnerStruct(this);
	// The raw pointer has to be taken before the move below empties Property. OwnedProperties
	// holds the ownership, and OwnProperties is the plain list used for iteration.
	OwnProperties.push_back(Property.get());
	OwnedProperties.push_back(std::move(Property));
	// One global number is raised rather than this struct's cache being cleared, because structs
	// derived from this one also cache its properties.
	++Registry().ReflectionGeneration;
	return OwnProperties.back();
}

void UStruct::RefreshCaches() const
{
	const uint64 Generation = Registry().ReflectionGeneration;
	if (CacheGeneration == Generation)
	{
		return;
	}
	// Own properties come first, then those of the super, whose getter refreshes its own cache on
	// the way. Both lists are rebuilt in place, so a reference from the getters changes content
	// after later registrations, and iterators into it do not survive a rebuild.
	AllPropertiesCache = OwnProperties;
	if (SuperStruct)
	{
		const TArray<FProperty*>& Inherited = SuperStruct->GetPropertiesIncludingSuper();
		AllPropertiesCache.insert(AllPropertiesCache.end(), Inherited.begin(), Inherited.end());
	}
	ReferencePropertiesCache.clear();
	for (FProperty* P : AllPropertiesCache)
	{
		if (P->ContainsObjectReference())
		{
			ReferencePropertiesCache.push_back(P);
		}
	}
	CacheGeneration = Generation;
}

const TArray<FProperty*>& UStruct::GetPropertiesIncludingSuper() const
{
	RefreshCaches();
	return AllPropertiesCache;
}

const TArray<FProperty*>& UStruct::GetReferenceProperties() const
{
	RefreshCaches();
	return ReferencePropertiesCache;
}

FProperty* UStruct::FindPropertyByName(FName InName) const
{
	// Searching from the most derived struct upwards lets an own property hide an inherited one of
	// the same name.
	for (const UStruct* S = this; S; S = S->SuperStruct)
	{
		for (FProperty* P : S->OwnProperties)
		{
			if (P->GetFName() == InName)
			{
				return P;
			}
		}
	}
	return nullptr;
}

// ---------------------------------------------------------------------------

UScriptStruct* UScriptStruct::GetSuperScriptStruct() const { return dynamic_cast<UScriptStruct*>(SuperStruct); }

void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		// Elements lie TypeOps->Size bytes apart, so with a size of 12 the third one starts at
		// byte 24. Destroying and copying use the same stride.
		TypeOps->Construct(static_cast<uint8*>(Dest) + I * TypeOps->Size);
	}
}

void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		TypeOps->Destruct(static_cast<uint8*>(Dest) + I * TypeOps->Size);
	}
}

void UScriptStruct::CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim) const
{
	for (int32 I = 0; I < ArrayDim; ++I)
	{
		TypeOps->Copy(static_cast<uint8*>(Dest) + I * TypeOps->Size, static_cast<const uint8*>(Src) + I * TypeOps->Size);
	}
}

bool UScriptStruct::CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const
{
	// The type's own equality decides if there is one, and PortFlags then has no effect. Otherwise
	// only reflected properties are compared, so a difference in an unregistered member goes
	// unnoticed.
	if (TypeOps->Equal)
	{
		return TypeOps->Equal(A, B);
	}
	for (const FProperty* P : GetPropertiesIncludingSuper())
	{
		if (!P->Identical_InContainer(A, B, 0, PortFlags))
		{
			return false;
		}
	}
	return true;
}

// ---------------------------------------------------------------------------

void UEnum::SetEnums(TArray<TPair<FName, int64>> InNames, ECppForm InForm, bool bAddMaxKeyIfMissing)
{
	// The members are set before the loop because GetNameStringByIndex reads both Names and
	// CppForm.
	Names = std::move(InNames);
	CppForm = InForm;
	if (!bAddMaxKeyIfMissing)
	{
		return;
	}
	// Starting at -1 gives an empty enum a maximum entry of 0. Values 0, 1 and 5 give one of 6.
	int64 MaxValue = -1;
	for (int32 I = 0; I < NumEnums(); ++I)
	{
		const FString Short = GetNameStringByIndex(I);
		// An entry that already serves as the maximum ends the method, so no second one is added.
		if (Short == "MAX" || (Short.size() > 4 && Short.compare(Short.size() - 4, 4, "_MAX") == 0))
		{
			return;
		}
		MaxValue = std::max(MaxValue, Names[size_t(I)].Value);
	}
	const FString Prefix = GetName();
	// A regular enum EKind gets "EKind_MAX", and the scoped forms get "EKind::EKind_MAX", matching
	// how their other entries are stored.
	const FString MaxName = CppForm == ECppForm::Regular ? Prefix + "_MAX" : Prefix + "::" + Prefix + "_MAX";
	Names.emplace_back(FName(MaxName), MaxValue + 1);
}

FName UEnum::GetNameByIndex(int32 Index) const
{
	return Index >= 0 && Index < NumEnums() ? Names[size_t(Index)].Key : NAME_None;
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
	if (Index < 0 || Index >= NumEnums())
	{
		return FString();
	}
	FString Full = Names[size_t(Index)].Key.ToString();
	if (CppForm != ECppForm::Regular)
	{
		// Scoped entries are stored in full, so "EKind::Small" is cut to "Small" after the last
		// "::".
		const size_t Colons = Full.rfind("::");
		if (Colons != FString::npos)
		{
			return Full.substr(Colons + 2);
		}
	}
	return Full;
}

int64 UEnum::GetValueByIndex(int32 Index) const
{
	// A bad index yields INDEX_NONE as the value too. A caller whose enum may hold -1 has to check
	// the index instead.
	return Index >= 0 && Index < NumEnums() ? Names[size_t(Index)].Value : INDEX_NONE;
}

int32 UEnum::GetIndexByValue(int64 Value) const
{
	for (int32 I = 0; I < NumEnums(); ++I)
	{
		// When several entries share a value, the first one registered is returned, and the name
		// lookups by value follow it.
		if (Names[size_t(I)].Value == Value)
		{
			return I;
		}
	}
	return INDEX_NONE;
}

FName UEnum::GetNameByValue(int64 Value) const { return GetNameByIndex(GetIndexByValue(Value)); }
FString UEnum::GetNameStringByValue(int64 Value) const { return GetNameStringByIndex(GetIndexByValue(Value)); }

int32 UEnum::GetIndexByName(FName InName, EGetByNameFlags Flags) const
{
	return GetIndexByNameString(InName.ToString(), Flags);
}

int32 UEnum::GetIndexByNameString(const FString& SearchString, EGetByNameFlags Flags) const
{
	const bool bCaseSensitive = (uint8(Flags) & uint8(EGetByNameFlags::CaseSensitive)) != 0;
	auto Same = [bCaseSensitive](const FString& A, const FString& B) { return bCaseSensitive ? A == B : StringUtils::EqualsIgnoreCase(A, B); };
	for (int32 I = 0; I < NumEnums(); ++I)
	{
		// Both the stored name and the short one match, so "EKind::Small" and "Small" find the
		// same entry.
		if (Same(Names[size_t(I)].Key.ToString(), SearchString) || Same(GetNameStringByIndex(I), SearchString))
		{
			return I;
		}
	}
	if (uint8(Flags) & uint8(EGetByNameFlags::ErrorIfNotFound))
	{
		UE_LOG(LogClass, Warning, "Enum %s has no entry '%s'", GetName().c_str(), SearchString.c_str());
	}
	return INDEX_NONE;
}

int64 UEnum::GetValueByName(FName InName, EGetByNameFlags Flags) const { return GetValueByIndex(GetIndexByName(InName, Flags)); }
int64 UEnum::GetValueByNameString(const FString& SearchString, EGetByNameFlags Flags) const
{
	return GetValueByIndex(GetIndexByNameString(SearchString, Flags));
}

int64 UEnum::GetMaxEnumValue() const
{
	// Starting at 0 means that an empty enum, or one with only negative values, reports 0. An
	// added _MAX entry is counted as well.
	int64 Max = 0;
	for (const auto& Entry : Names)
	{
		Max = std::max(Max, Entry.Value);
	}
	return Max;
}

bool UEnum::HasMetaData(const TCHAR* Key, int32 NameIndex) const
{
	const TMap<FString, FString>* Entry = EntryMetaData.Find(NameIndex);
	return Key && Entry && Entry->Contains(Key);
}

FString UEnum::GetMetaData(const TCHAR* Key, int32 NameIndex) const
{
	const TMap<FString, FString>* Entry = EntryMetaData.Find(NameIndex);
	if (!Key || !Entry)
	{
		return FString();
	}
	return Entry->FindRef(Key);
}

void UEnum::SetMetaData(const TCHAR* Key, const TCHAR* InValue, int32 NameIndex)
{
	if (Key)
	{
		// A null value is stored as an empty string, so HasMetaData still finds the key; flags
		// such as Hidden need no value.
		EntryMetaData.FindOrAdd(NameIndex).Add(Key, InValue ? InValue : "");
	}
}

bool UEnum::IsHiddenByIndex(int32 Index) const
{
	const FString Short = GetNameStringByIndex(Index);
	// This is the same test as in SetEnums, so the entry added there stays out of the visible
	// names.
	if (Short == "MAX" || (Short.size() > 4 && Short.compare(Short.size() - 4, 4, "_MAX") == 0))
	{
		return true;
	}
	return HasMetaData("Hidden", Index);
}

TArray<FString> UEnum::GetVisibleNameStrings() const
{
	TArray<FString> Out;
	for (int32 I = 0; I < NumEnums(); ++I)
	{
		if (!IsHiddenByIndex(I))
		{
			Out.push_back(GetNameStringByIndex(I));
		}
	}
	return Out;
}

FText UEnum::GetDisplayNameTextByIndex(int32 Index) const
{
	const FString Display = GetMetaData("DisplayName", Index);
	return FText::FromString(Display.empty() ? GetNameStringByIndex(Index) : Display);
}

FText UEnum::GetDisplayNameTextByValue(int64 Value) const { return GetDisplayNameTextByIndex(GetIndexByValue(Value)); }

// ---------------------------------------------------------------------------

UClass* UFunction::GetOuterUClass() const { return dynamic_cast<UClass*>(GetOuter()); }
UFunction* UFunction::GetSuperFunction() const { return dynamic_cast<UFunction*>(SuperStruct); }

FProperty* UFunction::GetReturnProperty() const
{
	for (FProperty* P : OwnProperties)
	{
		if (P->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return P;
		}
	}
	return nullptr;
}

bool UFunction::IsSignatureCompatibleWith(const UFunction* Other) const
{
	if (!Other)
	{
		return false;
	}
	if (Other == this)
	{
		return true;
	}
	const TArray<FProperty*>& A = GetParameters();
	const TArray<FProperty*>& B = Other->GetParameters();
	if (A.size() != B.size())
	{
		return false;
	}
	for (size_t I = 0; I < A.size(); ++I)
	{
		// Parameters are matched by position, C++ type and these two flags. Names and other flags
		// may differ.
		const EPropertyFlags Kind = CPF_OutParm | CPF_ReturnParm;
		if (!A[I]->HasSameCppType(B[I]) || (A[I]->GetPropertyFlags() & Kind) != (B[I]->GetPropertyFlags() & Kind))
		{
			return false;
		}
	}
	return true;
}

void UFunction::FinishParameters()
{
	// Lays the parameters out like a C++ struct, rounding each offset up to the parameter's
	// alignment. A 1-byte parameter, an 8-byte one aligned to 8 and another 1-byte one land at 0,
	// 8 and 16. The end at 17 is rounded up to a ParmsSize of 24.
	int32 Offset = 0;
	int32 Align = 1;
	ParamOffsets.clear();
	NumParms = 0;
	ReturnValueOffset = INDEX_NONE;
	for (FProperty* P : OwnProperties)
	{
		const int32 A = P->GetMinAlignment();
		Offset = (Offset + A - 1) / A * A;
		P->SetOffset_Internal(Offset);
		ParamOffsets.push_back(Offset);
		if (P->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			ReturnValueOffset = Offset;
		}
		// A return value flagged as an out parameter does not by itself mark the function as
		// having out parameters.
		if (P->HasAnyPropertyFlags(CPF_OutParm) && !P->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			FunctionFlags |= FUNC_HasOutParms;
		}
		Offset += P->GetSize();
		Align = std::max(Align, A);
		++NumParms;
	}
	ParmsSize = (Offset + Align - 1) / Align * Align;
	SetPropertiesSize(ParmsSize, Align);
}

void UFunction::Invoke(UObject* Context, void* Parms) const
{
	// A function with no native body does nothing here and leaves Parms as the caller filled it.
	if (Func)
	{
		Func(Context, this, Parms);
	}
}

// ---------------------------------------------------------------------------

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	// LinkClass leaves ClassConstructor null for classes that are abstract in C++, so they have no
	// default object and callers must expect null.
	if (!ClassDefaultObject && bCreateIfNeeded && ClassConstructor)
	{
		if (UClass* Super = GetSuperClass())
		{
			// The super's default object is made first, so it exists before this class's
			// constructor runs.
			Super->GetDefaultObject(true);
		}
		if (ClassDefaultObject) // made while the super's was
		{
			return ClassDefaultObject;
		}
		FStaticConstructObjectParameters Params(this);
		Params.Outer = GetOuter();
		Params.Name = FName("Default__" + GetName());
		Params.SetFlags = RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject;
		// The result is not used; what counts is ClassDefaultObject, which construction must have
		// set by the time it is returned below.
		StaticConstructObject_Internal(Params);
	}
	return ClassDefaultObject;
}



UFunction* UClass::FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper) const
{
	// Without IncludeSuper the step yields null, so the loop ends after this class.
	for (const UClass* C = this; C; C = IncludeSuper == EIncludeSuperFlag::IncludeSuper ? C->GetSuperClass() : nullptr)
	{
		if (UFunction* const* Found = C->FuncMap.Find(InName))
		{
			return *Found;
		}
	}
	return nullptr;
}

void UClass::AddFunctionToFunctionMap(UFunction* Function, FName FuncName)
{
	if (!Function)
	{
		return;
	}
	// The list gains a function only when its name is new to the map. A later function under the
	// same name replaces just the map entry.
	if (!FuncMap.Contains(FuncName))
	{
		OwnFunctions.push_back(Function);
	}
	FuncMap.Add(FuncName, Function);
}

bool UClass::ImplementsInterface(const UClass* SomeInterface) const
{
	if (!SomeInterface)
	{
		return false;
	}
	for (const UClass* C = this; C; C = C->GetSuperClass())
	{
		for (const FImplementedInterface& I : C->Interfaces)
		{
			if (I.Class && I.Class->IsChildOf(SomeInterface))
			{
				return true;
			}
		}
	}
	// Covers a class that inherits the interface in C++ without having registered it: the cast is
	// tried on the default object. The query can therefore create that object as a side effect.
	if (SomeInterface->InterfaceCast && !HasAnyClassFlags(CLASS_Interface))
	{
		const UObject* CDO = GetDefaultObject(true);
		return CDO && SomeInterface->InterfaceCast(CDO);
	}
	return false;
}

// ---------------------------------------------------------------------------
// Registration

void* NorvaUObject::AllocateObjectMemory(size_t Size, size_t Align)
{
	// Zeroed, as the engine's allocator hands objects out.
	void* Memory = Align > __STDCPP_DEFAULT_NEW_ALIGNMENT__ ? ::operator new(Size, std::align_val_t(Align)) : ::operator new(Size);
	// Memory with extended alignment comes from the aligned operator new, so it must be released
	// with the matching aligned delete.
	std::memset(Memory, 0, Size);
	return Memory;
}

void NorvaUObject::CheckObjectLayout(const UObject* AsObject, const void* AsDerived, const char* CppName)
{
	// Equal addresses let one pointer serve as both the object and its derived type, without
	// adjustment. A class listing another non-empty base before UObject would fail this.
	checkf(static_cast<const void*>(AsObject) == AsDerived, "UObject must be the first base of a reflected class");
	(void)CppName;
}

UClass* NorvaUObject::AllocateClassObject()
{
	FConstructionContext Context;
	Context.Flags = RF_Public | RF_Standalone | RF_MarkAsNative | RF_MarkAsRootSet;
	std::deque<FConstructionContext>& Stack = ConstructionStack();
	// The context must be on the stack while the constructor runs and off again afterwards. It
	// carries only flags, since LinkClass sets the class, outer and name later.
	Stack.push_back(Context);
	UObject* Object = FClassAccess::Construct<UClass>();
	Stack.pop_back();
	return static_cast<UClass*>(Object);
}

void NorvaUObject::LinkClass(UClass* Class, const FClassLinkParams& Params)
{
	UClass* Super = Params.SuperClass;
	Class->SetSuperStruct(Super);
	Class->ClassConstructor = Params.bCppAbstract ? nullptr : Params.Constructor;
	Class->ClassAddReferencedObjects = Params.AddReferencedObjects;
	EClassFlags Flags = Params.Static.Flags | CLASS_Native;
	if (Super)
	{
		// Only the flags in CLASS_Inherit pass down here. Being an interface is handled separately
		// below, and it makes the subclass abstract as well.
		Flags |= Super->ClassFlags & EClassFlags(CLASS_Inherit);
		if (Super->HasAnyClassFlags(CLASS_Interface))
		{
			Flags |= CLASS_Interface | CLASS_Abstract;
		}
	}
	if (Params.bCppAbstract)
	{
		Flags |= CLASS_Abstract;
	}
	Class->ClassFlags = Flags;
	// The class's own non-empty config name comes first, then the super's, and "Engine" for a root
	// class.
	if (Params.Static.ConfigName && *Params.Static.ConfigName)
	{
		Class->ClassConfigName = FName(Params.Static.ConfigName);
	}
	else if (Super)
	{
		Class->ClassConfigName = Super->ClassConfigName;
	}
	else
	{
		Class->ClassConfigName = FName("Engine");
	}
	FObjectInternals::SetClass(Class, UClass::StaticClass());
	UPackage* Package = CreatePackage(FString("/Script/") + Params.ModuleName);
	const FName Name(StripCppPrefix(Params.CppName));
	// A name clash is logged but not fatal: the later class gets a unique name, and both stay
	// registered.
	if (StaticFindObjectFast(nullptr, Package, Name))
	{
		UE_LOG(LogClass, Error, "Two classes named %s in /Script/%s", Name.ToString().c_str(), Params.ModuleName);
		FObjectInternals::SetOuterAndName(Class, Package, MakeUniqueObjectName(Package, UClass::StaticClass(), Name));
	}
	else
	{
		FObjectInternals::SetOuterAndName(Class, Package, Name);
	}
	Registry().Classes.push_back(Class);
	++Registry().ReflectionGeneration;
}

void NorvaUObject::FinishClass(UClass* Class)
{
	(void)Class;
	// Raising the number once more makes lists cached during registration count as stale.
	++Registry().ReflectionGeneration;
}

void NorvaUObject::ReportBadRegistration(const UStruct* Owner, const char* What)
{
	UE_LOG(LogClass, Error, "%s: %s", GetPathNameSafe(Owner).c_str(), What);
}

FName NorvaUObject::MakeInnerName(FName Outer, const char* Suffix)
{
	return FName(Outer.ToString() + "_" + Suffix);
}

UFunction* NorvaUObject::CreateFunctionObject(UClass* Owner, const char* Name, EFunctionFlags Flags)
{
	const FName FunctionName(Name);
	// The first registration of a name stays in place. The second gets null, which the caller has
	// to handle before adding parameters.
	if (FObjectInternals::FuncMapOf(Owner).Contains(FunctionName))
	{
		ReportBadRegistration(Owner, (FString("function registered twice: ") + Name).c_str());
		return nullptr;
	}
	UFunction* Function = NewObject<UFunction>(Owner, UFunction::StaticClass(), FunctionName, RF_Public | RF_MarkAsRootSet);
	if (!Function)
	{
		return nullptr;
	}
	Function->FunctionFlags = Flags;
	if (UClass* Super = Owner->GetSuperClass())
	{
		// The super function is found by name, so the superclass must have registered its
		// functions by now. Without a match the link is null.
		Function->SetSuperStruct(Super->FindFunctionByName(FunctionName));
	}
	return Function;
}

void NorvaUObject::FinishFunction(UClass* Owner, UFunction* Function, size_t NumNames, size_t NumParams)
{
	// A wrong number of names only draws a warning; layout and publishing still go ahead.
	if (NumNames != NumParams)
	{
		UE_LOG(LogClass, Warning, "%s: %d parameter names given for %d parameters", Function->GetPathName().c_str(), int32(NumNames), int32(NumParams));
	}
	// The layout is computed before the function enters the map, so a lookup does not find one
	// without offsets.
	Function->FinishParameters();
	Owner->AddFunctionToFunctionMap(Function, Function->GetFName());
	++Registry().ReflectionGeneration;
}

UFunction* NorvaUObject::CreateScriptOverride(UClass* Owner, const char* EventName)
{
	UClass* Super = Owner->GetSuperClass();
	UFunction* Event = Super ? Super->FindFunctionByName(FName(EventName)) : nullptr;
	if (!Event)
	{
		ReportBadRegistration(Owner, (FString("script override of an unknown event ") + EventName).c_str());
		return nullptr;
	}
	UFunction* Function = NewObject<UFunction>(Owner, UFunction::StaticClass(), FName(EventName), RF_Public | RF_MarkAsRootSet);
	if (!Function)
	{
		return nullptr;
	}
	// The override keeps the event's other flags but loses FUNC_Native, and it is marked as a
	// Blueprint event even if the parent was not.
	Function->FunctionFlags = (Event->FunctionFlags & ~FUNC_Native) | FUNC_Event | FUNC_BlueprintEvent;
	Function->SetSuperStruct(Event);
	return Function;
}

void NorvaUObject::FinishScriptOverride(UClass* Owner, UFunction* Override)
{
	Override->FinishParameters();
	// On a mismatch the override is reported and kept out of the map, so a lookup by name does not
	// return it.
	if (!Override->IsSignatureCompatibleWith(Override->GetSuperFunction()))
	{
		ReportBadRegistration(Owner, (FString("the script override's signature differs from the event ") + Override->GetName()).c_str());
		return;
	}
	Owner->AddFunctionToFunctionMap(Override, Override->GetFName());
	++Registry().ReflectionGeneration;
}

void NorvaUObject::AddImplementedInterface(UClass* Class, UClass* InterfaceClass)
{
	if (InterfaceClass)
	{
		Class->Interfaces.push_back({InterfaceClass});
	}
}

UScriptStruct* NorvaUObject::CreateStructObject(const char* CppName, const char* ModuleName, UScriptStruct* Super, const FTypeOps* Ops)
{
	UPackage* Package = CreatePackage(FString("/Script/") + ModuleName);
	FName Name(StripCppPrefix(CppName));
	if (StaticFindObjectFast(nullptr, Package, Name))
	{
		UE_LOG(LogClass, Error, "Two types named %s in /Script/%s", Name.ToString().c_str(), ModuleName);
		Name = MakeUniqueObjectName(Package, UScriptStruct::StaticClass(), Name);
	}
	UScriptStruct* Struct = NewObject<UScriptStruct>(Package, UScriptStruct::StaticClass(), Name, RF_Public | RF_MarkAsRootSet);
	check(Struct);
	Struct->SetSuperStruct(Super);
	Struct->TypeOps = Ops;
	// Size and alignment come from the C++ type and not from the properties, so unreflected
	// members and padding are included.
	Struct->SetPropertiesSize(Ops->Size, Ops->Align);
	return Struct;
}

void NorvaUObject::FinishStruct(UScriptStruct* Struct)
{
	(void)Struct;
	++Registry().ReflectionGeneration;
}

void NorvaUObject::RegisterEnum(UEnum*& Slot, const char* CppName, const char* ModuleName, std::initializer_list<FEnumEntry> Entries, UEnum::ECppForm Form)
{
	std::string_view Cpp(CppName);
	FString EnumName;
	if (Form == UEnum::ECppForm::Namespaced)
	{
		// The namespaced form takes the part before the first "::", so "EKind::Type" gives
		// "EKind". The other forms take the part after the last one, so "Game::EKind" also gives
		// "EKind".
		EnumName = FString(Cpp.substr(0, Cpp.find("::")));
	}
	else
	{
		const size_t Colons = Cpp.rfind("::");
		EnumName = FString(Colons == std::string_view::npos ? Cpp : Cpp.substr(Colons + 2));
	}
	UPackage* Package = CreatePackage(FString("/Script/") + ModuleName);
	FName Name(EnumName);
	if (StaticFindObjectFast(nullptr, Package, Name))
	{
		UE_LOG(LogClass, Error, "Two types named %s in /Script/%s", EnumName.c_str(), ModuleName);
		Name = MakeUniqueObjectName(Package, UEnum::StaticClass(), Name);
	}
	UEnum* Enum = NewObject<UEnum>(Package, UEnum::StaticClass(), Name, RF_Public | RF_MarkAsRootSet);
	check(Enum);
	Slot = Enum;
	TArray<TPair<FName, int64>> Names;
	for (const FEnumEntry& Entry : Entries)
	{
		// Regular entries keep their bare name, while the scoped forms are stored as
		// "EKind::Small", the shape GetNameStringByIndex expects.
		const FString Full = Form == UEnum::ECppForm::Regular ? FString(Entry.Name) : EnumName + "::" + Entry.Name;
		Names.emplace_back(FName(Full), Entry.Value);
	}
	Enum->SetEnums(std::move(Names), Form, true);
}

UFunction* NorvaUObject::CreateDelegateSignatureObject(const char* DelegateTypeName, bool bMulticast)
{
	UPackage* Package = CreatePackage("/Script/CoreUObject");
	FName Name(StripCppPrefix(DelegateTypeName) + "__DelegateSignature");
	// Signatures share one package whatever module declares them, so equal names are resolved
	// quietly with a unique name, not logged as for structs and enums.
	if (StaticFindObjectFast(nullptr, Package, Name))
	{
		Name = MakeUniqueObjectName(Package, UDelegateFunction::StaticClass(), Name);
	}
	UFunction* Function = NewObject<UDelegateFunction>(Package, UDelegateFunction::StaticClass(), Name, RF_Public | RF_MarkAsRootSet);
	check(Function);
	Function->FunctionFlags = FUNC_Delegate | FUNC_Public | (bMulticast ? FUNC_MulticastDelegate : FUNC_None);
	return Function;
}
