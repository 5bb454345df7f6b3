#pragma once
// A material asset: here only its settings that code reads (the domain).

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
};
