/*
 * Registers Core's plain value types as script structs, so that properties can refer to their
 * members by name and offset. Each block below is the body of a Register function, run through a
 * builder when TBaseStructure's Get first creates the struct. A static registrar is also given
 * Get, so registration does not depend on a caller asking for the type.
 */
#include "ObjectInternals.h"

#include <cstddef>

// Core's types sit below the object system and carry no markers, so their
// members are listed here, as the engine lists its "no export" structures.
#define NORVA_BASE_MEMBER(Name) Builder.AddProperty<decltype(ThisClass::Name)>(#Name, offsetof(ThisClass, Name), CPF_Edit)

// The macro ends in the signature of Register, so the braces after each use supply its body.
// __LINE__ keeps the registrar names apart, so two uses must not share a line.
#define NORVA_IMPLEMENT_BASE_STRUCTURE(TStruct, ModuleName) \
	UScriptStruct* TBaseStructure<TStruct>::Get() \
	{ \
		static UScriptStruct* Struct = nullptr; \
		if (!Struct) \
		{ \
			::NorvaUObject::RegisterStructWith<TStruct>(Struct, #TStruct, ModuleName, nullptr, &TBaseStructure<TStruct>::Register); \
		} \
		return Struct; \
	} \
	static const ::NorvaUObject::FAutoRegister NORVA_UOBJECT_CONCAT(NorvaAutoRegisterBase_, __LINE__)(&TBaseStructure<TStruct>::Get); \
	void TBaseStructure<TStruct>::Register([[maybe_unused]] ::NorvaUObject::TStructBuilder<TStruct>& Builder)

NORVA_IMPLEMENT_BASE_STRUCTURE(FVector, "CoreUObject")
{
	NORVA_BASE_MEMBER(X);
	NORVA_BASE_MEMBER(Y);
	NORVA_BASE_MEMBER(Z);
}

NORVA_IMPLEMENT_BASE_STRUCTURE(FVector2D, "CoreUObject")
{
	NORVA_BASE_MEMBER(X);
	NORVA_BASE_MEMBER(Y);
}

NORVA_IMPLEMENT_BASE_STRUCTURE(FRotator, "CoreUObject")
{
	NORVA_BASE_MEMBER(Pitch);
	NORVA_BASE_MEMBER(Yaw);
	NORVA_BASE_MEMBER(Roll);
}

NORVA_IMPLEMENT_BASE_STRUCTURE(FColor, "CoreUObject")
{
	// Offsets come from offsetof, so this order affects the property list and not the memory
	// layout.
	NORVA_BASE_MEMBER(B);
	NORVA_BASE_MEMBER(G);
	NORVA_BASE_MEMBER(R);
	NORVA_BASE_MEMBER(A);
}

NORVA_IMPLEMENT_BASE_STRUCTURE(FLinearColor, "CoreUObject")
{
	NORVA_BASE_MEMBER(R);
	NORVA_BASE_MEMBER(G);
	NORVA_BASE_MEMBER(B);
	NORVA_BASE_MEMBER(A);
}

NORVA_IMPLEMENT_BASE_STRUCTURE(FIntPoint, "CoreUObject")
{
	NORVA_BASE_MEMBER(X);
	NORVA_BASE_MEMBER(Y);
}

NORVA_IMPLEMENT_BASE_STRUCTURE(FIntRect, "CoreUObject")
{
	NORVA_BASE_MEMBER(Min);
	NORVA_BASE_MEMBER(Max);
}

NORVA_IMPLEMENT_BASE_STRUCTURE(FBox2D, "CoreUObject")
{
	NORVA_BASE_MEMBER(Min);
	NORVA_BASE_MEMBER(Max);
	NORVA_BASE_MEMBER(bIsValid);
}

// The engine keeps the margin type with the UI toolkit.
NORVA_IMPLEMENT_BASE_STRUCTURE(FMargin, "SlateCore")
{
	NORVA_BASE_MEMBER(Left);
	NORVA_BASE_MEMBER(Top);
	NORVA_BASE_MEMBER(Right);
	NORVA_BASE_MEMBER(Bottom);
}
