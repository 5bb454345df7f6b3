#pragma once
// What a brush or a mesh can name as its material: a material itself or an
// instance of one. Code asks it for the material behind it to read the
// material's settings, and for its parameter values (the picture of the world
// reads the base colour, the vector parameter "Colour"). There are no
// shaders: nothing here compiles a material.

#include "CoreMinimal.h"
#include "Math/Color.h"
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

	/**
	 * The value of a vector parameter: an instance's own, else what its parent
	 * gives, else the material's default. False when no one has it (OutValue
	 * is left as it was).
	 */
	virtual bool GetVectorParameterValue(FName /*ParameterName*/, FLinearColor& /*OutValue*/) const { return false; }
};
