#pragma once
// An instance of a material: a parent (a material or another instance) and
// the parameter values it overrides. What it does not override comes from
// its parent.

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"
#include "MaterialInstance.generated.h"

/** One overridden vector parameter of an instance. */
struct FVectorParameterValue
{
	FName ParameterName;
	FLinearColor ParameterValue;
};

UCLASS(Abstract)
class UMaterialInstance : public UMaterialInterface
{
	GENERATED_BODY()

public:
	/** The material or instance this one overrides; null gives no material behind it. */
	UPROPERTY()
	UMaterialInterface* Parent = nullptr;

	/** The overridden vector parameters, in the order they were first set. */
	TArray<FVectorParameterValue> VectorParameterValues;

	const UMaterial* GetMaterial() const override;
	bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const override;

protected:
	void SetVectorParameterValueInternal(FName ParameterName, const FLinearColor& Value);
};
