/*
 * Answers the renderer's capability questions from the RHI globals, the command line and the
 * console variables, all read at each call, with nothing cached. The ray tracing answers form a
 * chain: permission decides the mode, and the mode decides whether it is on now. The shader
 * platform answers depend on the platform passed in, not on GMaxRHIShaderPlatform.
 */
#include "RenderUtils.h"

#include "HAL/IConsoleManager.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "RHI.h"

namespace
{
// The renderer's start-up switches live beside the questions that read them,
// so every program that asks registers them.
TAutoConsoleVariable<int32> CVarRayTracing(TEXT("r.RayTracing"), 0,
	TEXT("1: the project uses hardware ray tracing (a project setting, read at start)."), ECVF_ReadOnly);
TAutoConsoleVariable<int32> CVarRayTracingEnableOnDemand(TEXT("r.RayTracing.EnableOnDemand"), 0,
	TEXT("1: ray tracing can be switched on and off while the game runs, through r.RayTracing.Enable."), ECVF_ReadOnly);
TAutoConsoleVariable<int32> CVarRayTracingEnable(TEXT("r.RayTracing.Enable"), 1,
	TEXT("In the on-demand mode: 1 runs ray tracing now, 0 stops it."), ECVF_RenderThreadSafe);
TAutoConsoleVariable<int32> CVarForwardShading(TEXT("r.ForwardShading"), 0,
	TEXT("1: the forward renderer on desktop shader platforms (a project setting, read at start)."), ECVF_ReadOnly);
} // namespace

bool IsRayTracingAllowed()
{
	return GRHISupportsRayTracing && GRHISupportsRayTracingShaders && CVarRayTracing.GetValueOnAnyThread() != 0
		&& !FParse::Param(FCommandLine::Get(), TEXT("noraytracing"));
}

ERayTracingMode GetRayTracingMode()
{
	if (!IsRayTracingAllowed())
	{
		return ERayTracingMode::Disabled;
	}
	// Dynamic is returned even while r.RayTracing.Enable is 0, so it does not mean that ray
	// tracing is on now.
	return CVarRayTracingEnableOnDemand.GetValueOnAnyThread() != 0 ? ERayTracingMode::Dynamic : ERayTracingMode::Enabled;
}

bool IsRayTracingEnabled()
{
	switch (GetRayTracingMode())
	{
	case ERayTracingMode::Enabled:
		return true;
	case ERayTracingMode::Dynamic:
		// Only this mode reads the switch; in Enabled mode, setting it to 0 changes nothing.
		return CVarRayTracingEnable.GetValueOnAnyThread() != 0;
	default:
		return false;
	}
}

bool IsMobilePlatform(EShaderPlatform Platform)
{
	return Platform == SP_PCD3D_ES3_1 || Platform == SP_VULKAN_PCES3_1 || Platform == SP_OPENGL_PCES3_1;
}

bool IsForwardShadingEnabled(EShaderPlatform Platform)
{
	// IsMobilePlatform is false for SP_NumPlatforms too, so without the range check that value
	// would pass as a desktop platform.
	return Platform < SP_NumPlatforms && !IsMobilePlatform(Platform) && CVarForwardShading.GetValueOnAnyThread() != 0;
}

bool RHISupportsMSAA(EShaderPlatform Platform)
{
	// OpenGL's mobile preview resolves no multisampled targets.
	return Platform < SP_NumPlatforms && Platform != SP_OPENGL_PCES3_1;
}

bool SupportsGen5TemporalAA(EShaderPlatform Platform)
{
	return Platform < SP_NumPlatforms && !IsMobilePlatform(Platform);
}
