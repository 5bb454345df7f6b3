#pragma once
// What a brush or a mesh can name as its material: a material itself (or,
// on the engine, an instance of one). Code asks it for the material behind
// it to read the material's settings. There are no shaders: nothing here
// compiles or renders a material.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MaterialInterface.generated.h"

class UMaterial;

UCLASS(Abstract)
class UMaterialInterface : public UObject
{
	GENERATED_BODY()

public:
	/** The material whose settings apply; null when there is none behind it. */
	virtual const UMaterial* GetMaterial() const { return nullptr; }
};
