/*
 * Resolves a material instance by walking up its parents in a loop. The override nearest to the
 * instance wins, and a parent that is no instance ends the walk by answering for itself.
 */
#include "Materials/MaterialInstance.h"

#include "Materials/Material.h"

namespace
{
// Instances are chained through their parents; a chain longer than this is
// taken as a loop and ends there, never recursing without end.
constexpr int32 MaxParentChain = 64;
} // namespace

const UMaterial* UMaterialInstance::GetMaterial() const
{
	const UMaterialInterface* Current = Parent;
	for (int32 Depth = 0; Current && Depth < MaxParentChain; ++Depth)
	{
		const UMaterialInstance* Instance = Cast<UMaterialInstance>(Current);
		if (!Instance)
		{
			return Current->GetMaterial();
		}
		Current = Instance->Parent;
	}
	// Reached when a link has no parent, or after 64 links.
	return nullptr;
}

bool UMaterialInstance::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
	const UMaterialInterface* Current = this;
	// This instance counts as the first of the 64, so its own overrides are searched before those
	// of its parents.
	for (int32 Depth = 0; Current && Depth < MaxParentChain; ++Depth)
	{
		const UMaterialInstance* Instance = Cast<UMaterialInstance>(Current);
		if (!Instance)
		{
			return Current->GetVectorParameterValue(ParameterName, OutValue);
		}
		for (const FVectorParameterValue& Value : Instance->VectorParameterValues)
		{
			if (Value.ParameterName == ParameterName)
			{
				OutValue = Value.ParameterValue;
				return true;
			}
		}
		Current = Instance->Parent;
	}
	return false;
}

// Overwrites in place, so setting a name again adds no second entry that the lookup, which stops
// at the first match, would miss.
void UMaterialInstance::SetVectorParameterValueInternal(FName ParameterName, const FLinearColor& Value)
{
	for (FVectorParameterValue& Existing : VectorParameterValues)
	{
		if (Existing.ParameterName == ParameterName)
		{
			Existing.ParameterValue = Value;
			return;
		}
	}
	VectorParameterValues.Add(FVectorParameterValue{ParameterName, Value});
}
