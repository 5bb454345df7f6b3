#pragma once
// A material instance made at run time, whose parameters code changes while
// the game runs (a primitive's slot recoloured without touching the material
// other slots and primitives share).

#include "CoreMinimal.h"
#include "Materials/MaterialInstance.h"
#include "MaterialInstanceDynamic.generated.h"

UCLASS()
class UMaterialInstanceDynamic : public UMaterialInstance
{
	GENERATED_BODY()

public:
	/** A new instance of ParentMaterial inside InOuter (the transient package when null). */
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter);
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name);

	/** Overrides the parameter in this instance alone; the parent keeps its value. */
	void SetVectorParameterValue(FName ParameterName, FLinearColor Value);
};
