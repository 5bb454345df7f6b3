#pragma once
// Flags of objects, classes, properties and functions, and the header
// markers the engine's code writes. A reflected type is declared in a header:
//
//   #include "UObject/Object.h"
//   #include "MyThing.generated.h"            // the last include
//
//   UCLASS(Config = Game)
//   class UMyThing : public UObject
//   {
//       GENERATED_BODY()
//   public:
//       UPROPERTY(Config, EditAnywhere) TArray<FString> Items;
//       UFUNCTION(BlueprintCallable) int32 Count(int32 Extra) const;
//   };
//
// and the header tool writes its registration (see Engine/README.md).

#include "CoreTypes.h"

#include <type_traits>

#define NORVA_UOBJECT_ENUM_FLAGS(Enum) \
	constexpr Enum operator|(Enum A, Enum B) { return Enum(std::underlying_type_t<Enum>(A) | std::underlying_type_t<Enum>(B)); } \
	constexpr Enum operator&(Enum A, Enum B) { return Enum(std::underlying_type_t<Enum>(A) & std::underlying_type_t<Enum>(B)); } \
	constexpr Enum operator^(Enum A, Enum B) { return Enum(std::underlying_type_t<Enum>(A) ^ std::underlying_type_t<Enum>(B)); } \
	constexpr Enum operator~(Enum A) { return Enum(~std::underlying_type_t<Enum>(A)); } \
	constexpr Enum& operator|=(Enum& A, Enum B) { return A = A | B; } \
	constexpr Enum& operator&=(Enum& A, Enum B) { return A = A & B; }

enum EObjectFlags : uint32
{
	RF_NoFlags = 0,
	RF_Public = 0x00000001,
	RF_Standalone = 0x00000002,
	RF_MarkAsNative = 0x00000004,
	RF_Transactional = 0x00000008,
	RF_ClassDefaultObject = 0x00000010,
	RF_ArchetypeObject = 0x00000020,
	RF_Transient = 0x00000040,
	RF_MarkAsRootSet = 0x00000080,
	RF_TagGarbageTemp = 0x00000100,
	RF_NeedInitialization = 0x00000200,
	RF_NeedLoad = 0x00000400,
	RF_NeedPostLoad = 0x00001000,
	RF_NewerVersionExists = 0x00004000,
	RF_BeginDestroyed = 0x00008000,
	RF_FinishDestroyed = 0x00010000,
	RF_DefaultSubObject = 0x00040000,
	RF_WasLoaded = 0x00080000,
	RF_TextExportTransient = 0x00100000,
	RF_LoadCompleted = 0x00200000,
	RF_DuplicateTransient = 0x00800000,
	RF_StrongRefOnFrame = 0x01000000,
};
NORVA_UOBJECT_ENUM_FLAGS(EObjectFlags)

#define RF_AllFlags EObjectFlags(0xffffffffu)
// Games collect everything unreachable; only the editor keeps standalone objects.
#define GARBAGE_COLLECTION_KEEPFLAGS RF_NoFlags

enum EClassFlags : uint32
{
	CLASS_None = 0,
	CLASS_Abstract = 0x00000001,
	CLASS_DefaultConfig = 0x00000002,
	CLASS_Config = 0x00000004,
	CLASS_Transient = 0x00000008,
	CLASS_Optional = 0x00000010,
	CLASS_Native = 0x00000080,
	CLASS_NotPlaceable = 0x00000200,
	CLASS_PerObjectConfig = 0x00000400,
	CLASS_EditInlineNew = 0x00001000,
	CLASS_CollapseCategories = 0x00002000,
	CLASS_Interface = 0x00004000,
	CLASS_Const = 0x00010000,
	CLASS_MinimalAPI = 0x00080000,
	CLASS_RequiredAPI = 0x00100000,
	CLASS_DefaultToInstanced = 0x00200000,
	CLASS_HideDropDown = 0x00400000,
	CLASS_Deprecated = 0x02000000,
	CLASS_GlobalUserConfig = 0x08000000,
	CLASS_Intrinsic = 0x10000000,
	CLASS_ProjectUserConfig = 0x40000000,
	CLASS_NewerVersionExists = 0x80000000,
};
NORVA_UOBJECT_ENUM_FLAGS(EClassFlags)

// Flags a subclass takes over from its super class.
#define CLASS_Inherit (CLASS_Transient | CLASS_Optional | CLASS_DefaultConfig | CLASS_Config | CLASS_PerObjectConfig | CLASS_Const | CLASS_GlobalUserConfig | CLASS_ProjectUserConfig | CLASS_DefaultToInstanced)

enum EPropertyFlags : uint64
{
	CPF_None = 0,
	CPF_Edit = 0x0000000000000001,
	CPF_ConstParm = 0x0000000000000002,
	CPF_BlueprintVisible = 0x0000000000000004,
	CPF_ExportObject = 0x0000000000000008,
	CPF_BlueprintReadOnly = 0x0000000000000010,
	CPF_Net = 0x0000000000000020,
	CPF_EditFixedSize = 0x0000000000000040,
	CPF_Parm = 0x0000000000000080,
	CPF_OutParm = 0x0000000000000100,
	CPF_ZeroConstructor = 0x0000000000000200,
	CPF_ReturnParm = 0x0000000000000400,
	CPF_DisableEditOnTemplate = 0x0000000000000800,
	CPF_Transient = 0x0000000000002000,
	CPF_Config = 0x0000000000004000,
	CPF_DisableEditOnInstance = 0x0000000000010000,
	CPF_EditConst = 0x0000000000020000,
	CPF_GlobalConfig = 0x0000000000040000,
	CPF_InstancedReference = 0x0000000000080000,
	CPF_DuplicateTransient = 0x0000000000200000,
	CPF_SaveGame = 0x0000000001000000,
	CPF_NoClear = 0x0000000002000000,
	CPF_ReferenceParm = 0x0000000008000000,
	CPF_BlueprintAssignable = 0x0000000010000000,
	CPF_Deprecated = 0x0000000020000000,
	CPF_RepNotify = 0x0000000100000000,
	CPF_Interp = 0x0000000200000000,
	CPF_NonTransactional = 0x0000000400000000,
	CPF_EditorOnly = 0x0000000800000000,
	CPF_BlueprintCallable = 0x0000000004000000,
	CPF_BlueprintAuthorityOnly = 0x0000002000000000,
	CPF_AdvancedDisplay = 0x0000040000000000,
	CPF_Protected = 0x0000080000000000,
	CPF_NativeAccessSpecifierPublic = 0x0010000000000000,
};
NORVA_UOBJECT_ENUM_FLAGS(EPropertyFlags)

// The usual specifier sets, spelled as the header markers read.
#define CPF_EditAnywhere CPF_Edit
#define CPF_VisibleAnywhere (CPF_Edit | CPF_EditConst)
#define CPF_BlueprintReadWrite CPF_BlueprintVisible

enum EFunctionFlags : uint32
{
	FUNC_None = 0,
	FUNC_Final = 0x00000001,
	FUNC_RequiredAPI = 0x00000002,
	FUNC_BlueprintAuthorityOnly = 0x00000004,
	FUNC_BlueprintCosmetic = 0x00000008,
	FUNC_Net = 0x00000040,
	FUNC_NetReliable = 0x00000080,
	FUNC_Exec = 0x00000200,
	FUNC_Native = 0x00000400,
	FUNC_Event = 0x00000800,
	FUNC_Static = 0x00002000,
	FUNC_MulticastDelegate = 0x00010000,
	FUNC_Public = 0x00020000,
	FUNC_Private = 0x00040000,
	FUNC_Protected = 0x00080000,
	FUNC_Delegate = 0x00100000,
	FUNC_NetServer = 0x00200000,
	FUNC_HasOutParms = 0x00400000,
	FUNC_HasDefaults = 0x00800000,
	FUNC_BlueprintCallable = 0x04000000,
	FUNC_BlueprintEvent = 0x08000000,
	FUNC_BlueprintPure = 0x10000000,
	FUNC_Const = 0x40000000,
	FUNC_NetValidate = 0x80000000,
};
NORVA_UOBJECT_ENUM_FLAGS(EFunctionFlags)

/** Where a call of a network function runs (UObject::GetFunctionCallspace). */
namespace FunctionCallspace
{
enum Type
{
	/** Nowhere: the call is dropped. */
	Absorbed = 0x0,
	/** On the peer that owns the call (the server, for a server call from a client). */
	Remote = 0x1,
	/** Here. */
	Local = 0x2,
};
}

enum EStructFlags : uint32
{
	STRUCT_NoFlags = 0,
	STRUCT_Native = 0x00000001,
	STRUCT_Atomic = 0x00000010,
	STRUCT_Immutable = 0x00000020,
};
NORVA_UOBJECT_ENUM_FLAGS(EStructFlags)

/** Port flags of text export and import. */
enum EPropertyPortFlags : uint32
{
	PPF_None = 0,
	// The value sits inside a structure, array or map: strings and names are quoted.
	PPF_Delimited = 0x00000002,
	PPF_ExportsNotFullyQualified = 0x00000010,
};

// Header markers. The compiler ignores them; the header tool
// (Engine/Programs/NorvaHeaderTool) reads them and writes Name.generated.h
// and Name.gen.cpp, which register the types.
#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UINTERFACE(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UPARAM(...)
#define UMETA(...)
#define UDELEGATE(...)

// The body the header tool wrote for the type declared on this line.
#define GENERATED_BODY() NORVA_GENERATED_BODY_NAME(CURRENT_FILE_ID, __LINE__)
#define NORVA_GENERATED_BODY_NAME(FileId, Line) NORVA_GENERATED_BODY_NAME_INNER(FileId, Line)
#define NORVA_GENERATED_BODY_NAME_INNER(FileId, Line) FileId##_##Line##_GENERATED_BODY

#define NORVA_UOBJECT_CONCAT_INNER(A, B) A##B
#define NORVA_UOBJECT_CONCAT(A, B) NORVA_UOBJECT_CONCAT_INNER(A, B)
