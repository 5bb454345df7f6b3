#pragma once
// Bindings of rendering features: the anti-aliasing method and hardware ray
// tracing. Both take part in the upscaler step at the end of each batch,
// because an active vendor upscaler and its denoiser depend on them. Game
// thread only.

#include "CoreMinimal.h"
#include "NorvaSettingBindingBases.h"
#include "NorvaSettingGraphicsBindings.generated.h"

/** The engine's anti-aliasing method ("Default", "Off", "FXAA", "TAA", "TSR", "SMAA", "MSAA"). */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingAntiAliasingBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	/** The upscaler step applies the method, since a temporal vendor upscaler overrides it. */
	void FinishApplying(const FNorvaSettingContext& Context) override;
};

/** Hardware ray tracing on or off. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingRayTracingBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	/** The upscaler step, whose denoiser may need ray tracing. */
	void FinishApplying(const FNorvaSettingContext& Context) override;
};

namespace NorvaSettings
{
/**
 * Ray tracing is on in this run: the back end supports it and the engine
 * allows it, or the project asks for it (r.RayTracing) without on-demand
 * switching and the back end can run its shaders.
 */
bool IsHardwareRayTracingOn();
/** Ray tracing runs on demand, so r.RayTracing.Enable switches it while the game runs. */
bool IsHardwareRayTracingSwitchable();
/** Ray tracing can be had in this run: it is on, or it can be switched on. */
bool CanUseHardwareRayTracing();
} // namespace NorvaSettings
