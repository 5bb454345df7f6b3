#include "Bindings/NorvaSettingGraphicsBindings.h"

#include "Bindings/NorvaSettingUpscalerBindings.h"
#include "HAL/IConsoleManager.h"
#include "RHI.h"
#include "RenderUtils.h"
#include "Vendor/NorvaSettingsVendorDetection.h"

namespace NorvaSettings
{
bool IsHardwareRayTracingOn()
{
	if (!GRHISupportsRayTracing)
	{
		return false;
	}
	if (IsRayTracingAllowed())
	{
		return true;
	}
	const IConsoleVariable* RayTracing = IConsoleManager::Get().FindConsoleVariable(TEXT("r.RayTracing"));
	const IConsoleVariable* OnDemand = IConsoleManager::Get().FindConsoleVariable(TEXT("r.RayTracing.EnableOnDemand"));
	return RayTracing && RayTracing->GetInt() != 0 && (!OnDemand || OnDemand->GetInt() == 0) && GRHISupportsRayTracingShaders;
}

bool IsHardwareRayTracingSwitchable()
{
	return GRHISupportsRayTracing && GetRayTracingMode() == ERayTracingMode::Dynamic;
}

bool CanUseHardwareRayTracing()
{
	return IsHardwareRayTracingOn() || IsHardwareRayTracingSwitchable();
}
} // namespace NorvaSettings

// ---------------------------------------------------------------------------
// Anti-aliasing

void UNorvaSettingAntiAliasingBinding::FinishApplying(const FNorvaSettingContext& Context)
{
	NorvaSettings::ApplyUpscalerSettings(Context, NorvaSettings::GetVendorProfiles(this));
}

// ---------------------------------------------------------------------------
// Ray tracing

void UNorvaSettingRayTracingBinding::FinishApplying(const FNorvaSettingContext& Context)
{
	NorvaSettings::ApplyUpscalerSettings(Context, NorvaSettings::GetVendorProfiles(this));
}
