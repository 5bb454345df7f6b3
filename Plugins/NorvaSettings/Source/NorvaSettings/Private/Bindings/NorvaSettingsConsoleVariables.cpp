/*
 * Reads and writes console variables by name, keeping the framework's values in one priority
 * layer, FrameworkConsoleVariableLayer, so that they can be withdrawn without touching values set
 * by others. Each call looks the variable up again, and the setters return false when the name is
 * empty or unknown. ApplyLatencyMode builds on this: it either hands the mode to the engine's
 * latency interfaces or writes one of the vendor's variable lists.
 */
#include "Bindings/NorvaSettingsConsoleVariables.h"

#include "Definitions/NorvaSettingsValueText.h"

namespace NorvaSettings
{
IConsoleVariable* FindConsoleVariable(const FString& Name)
{
	if (Name.IsEmpty())
	{
		return nullptr;
	}
	return IConsoleManager::Get().FindConsoleVariable(*Name);
}

bool HasConsoleVariable(const FString& Name)
{
	return FindConsoleVariable(Name) != nullptr;
}

namespace
{
bool IsFrameworkLayerInEffect(const IConsoleVariable& Variable)
{
	// The set-by bits of the flags tell which layer supplied the current value.
	return (Variable.GetFlags() & ECVF_SetByMask) == FrameworkConsoleVariableLayer;
}
} // namespace

bool IsConsoleVariableSetByFramework(const FString& Name)
{
	const IConsoleVariable* Variable = FindConsoleVariable(Name);
	return Variable && IsFrameworkLayerInEffect(*Variable);
}

bool SetConsoleVariable(const FString& Name, const FString& Value)
{
	IConsoleVariable* Variable = FindConsoleVariable(Name);
	if (!Variable)
	{
		return false;
	}
	Variable->Set(*Value, FrameworkConsoleVariableLayer);
	return true;
}

bool UnsetConsoleVariable(const FString& Name)
{
	IConsoleVariable* Variable = FindConsoleVariable(Name);
	if (!Variable)
	{
		return false;
	}
	Variable->Unset(FrameworkConsoleVariableLayer);
	return true;
}

bool ReleaseConsoleVariable(const FString& Name)
{
	IConsoleVariable* Variable = FindConsoleVariable(Name);
	if (!Variable)
	{
		return false;
	}
	// When another layer is in effect nothing is unset, yet the result is still true because the
	// variable exists.
	if (IsFrameworkLayerInEffect(*Variable))
	{
		Variable->Unset(FrameworkConsoleVariableLayer);
	}
	return true;
}

bool SetConsoleVariableIfChanged(const FString& Name, const FString& Value)
{
	IConsoleVariable* Variable = FindConsoleVariable(Name);
	if (!Variable)
	{
		return false;
	}
	// An equal value from another layer is not enough: it must still be written, or it would
	// vanish when that layer is unset.
	if (IsFrameworkLayerInEffect(*Variable) && AreValuesEqual(Variable->GetString(), Value))
	{
		return true;
	}
	return SetConsoleVariable(Name, Value);
}

void ApplyLatencyMode(const FNorvaSettingsVendorLatency& Latency, FName Mode, bool bForce)
{
	const bool bBoost = Mode == FName("Boost");
	if (Latency.Driver == ENorvaSettingsLatencyDriver::EngineInterfaces)
	{
		SetEngineLatencyMode(bBoost ? 2 : (Mode == FName("On") ? 1 : 0));
		return;
	}
	// Boost with no variables of its own falls through to the On list.
	if (bBoost && !Latency.BoostVariables.IsEmpty())
	{
		FNorvaSettingsVendorLatency::ApplyConsoleVariables(Latency.BoostVariables, bForce);
	}
	else if (Mode == FName("Off"))
	{
		FNorvaSettingsVendorLatency::ApplyConsoleVariables(Latency.OffVariables, bForce);
	}
	else
	{
		FNorvaSettingsVendorLatency::ApplyConsoleVariables(Latency.OnVariables, bForce);
	}
}
} // namespace NorvaSettings

void FNorvaSettingsVendorLatency::ApplyConsoleVariables(const TArray<FNorvaSettingsVariableValue>& Values, bool bForce)
{
	for (const FNorvaSettingsVariableValue& Entry : Values)
	{
		// Entries whose variable this engine does not have are skipped, and the rest still apply.
		if (Entry.Variable.IsEmpty() || !NorvaSettings::HasConsoleVariable(Entry.Variable))
		{
			continue;
		}
		if (bForce)
		{
			NorvaSettings::SetConsoleVariable(Entry.Variable, Entry.Value);
		}
		else
		{
			NorvaSettings::SetConsoleVariableIfChanged(Entry.Variable, Entry.Value);
		}
	}
}
