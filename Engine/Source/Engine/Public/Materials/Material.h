#pragma once
// A material asset: its settings that code reads (the domain) and the
// defaults of its vector parameters, which materials built in code set.

#include "CoreMinimal.h"
#include "MaterialDomain.h"
#include "Materials/MaterialInterface.h"
#include "Material.generated.h"

UCLASS()
class UMaterial : public UMaterialInterface
{
	GENERATED_BODY()

public:
	/** Where the material may be used; Surface, as on the engine, unless set. */
	EMaterialDomain MaterialDomain = MD_Surface;

	const UMaterial* GetMaterial() const override { return this; }
	bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const override;

	/** Gives the material a vector parameter with this default (replacing an earlier one of the name). */
	void SetVectorParameterDefault(FName ParameterName, const FLinearColor& DefaultValue);

private:
	TMap<FName, FLinearColor> VectorParameterDefaults;
};
