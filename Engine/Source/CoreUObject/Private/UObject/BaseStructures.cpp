#include "ObjectInternals.h"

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
	UPROPERTY_REG(X, CPF_Edit);
	UPROPERTY_REG(Y, CPF_Edit);
	UPROPERTY_REG(Z, CPF_Edit);
}

NORVA_IMPLEMENT_BASE_STRUCTURE(FVector2D, "CoreUObject")
{
	UPROPERTY_REG(X, CPF_Edit);
	UPROPERTY_REG(Y, CPF_Edit);
}

NORVA_IMPLEMENT_BASE_STRUCTURE(FRotator, "CoreUObject")
{
	UPROPERTY_REG(Pitch, CPF_Edit);
	UPROPERTY_REG(Yaw, CPF_Edit);
	UPROPERTY_REG(Roll, CPF_Edit);
}

NORVA_IMPLEMENT_BASE_STRUCTURE(FColor, "CoreUObject")
{
	UPROPERTY_REG(B, CPF_Edit);
	UPROPERTY_REG(G, CPF_Edit);
	UPROPERTY_REG(R, CPF_Edit);
	UPROPERTY_REG(A, CPF_Edit);
}

NORVA_IMPLEMENT_BASE_STRUCTURE(FLinearColor, "CoreUObject")
{
	UPROPERTY_REG(R, CPF_Edit);
	UPROPERTY_REG(G, CPF_Edit);
	UPROPERTY_REG(B, CPF_Edit);
	UPROPERTY_REG(A, CPF_Edit);
}

NORVA_IMPLEMENT_BASE_STRUCTURE(FIntPoint, "CoreUObject")
{
	UPROPERTY_REG(X, CPF_Edit);
	UPROPERTY_REG(Y, CPF_Edit);
}

NORVA_IMPLEMENT_BASE_STRUCTURE(FIntRect, "CoreUObject")
{
	UPROPERTY_REG(Min, CPF_Edit);
	UPROPERTY_REG(Max, CPF_Edit);
}

NORVA_IMPLEMENT_BASE_STRUCTURE(FBox2D, "CoreUObject")
{
	UPROPERTY_REG(Min, CPF_Edit);
	UPROPERTY_REG(Max, CPF_Edit);
	UPROPERTY_REG(bIsValid, CPF_Edit);
}

// The engine keeps the margin type with the UI toolkit.
NORVA_IMPLEMENT_BASE_STRUCTURE(FMargin, "SlateCore")
{
	UPROPERTY_REG(Left, CPF_Edit);
	UPROPERTY_REG(Top, CPF_Edit);
	UPROPERTY_REG(Right, CPF_Edit);
	UPROPERTY_REG(Bottom, CPF_Edit);
}
