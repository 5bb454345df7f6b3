/*
 * Keeps a default color for each named vector parameter; a lookup that finds none returns false
 * and leaves OutValue untouched.
 */
#include "Materials/Material.h"

bool UMaterial::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
	if (const FLinearColor* Value = VectorParameterDefaults.Find(ParameterName))
	{
		OutValue = *Value;
		return true;
	}
	return false;
}

void UMaterial::SetVectorParameterDefault(FName ParameterName, const FLinearColor& DefaultValue)
{
	VectorParameterDefaults.Add(ParameterName, DefaultValue);
}
