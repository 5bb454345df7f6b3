#pragma once
// What the renderer can do with the running back end and shader platform:
// hardware ray tracing (allowed in this run, enabled, and whether it runs in
// the on-demand mode that r.RayTracing.Enable switches at run time), forward
// shading, multisampling and temporal super resolution. The answers follow
// the RHI facts (GRHISupportsRayTracing, GRHISupportsRayTracingShaders,
// GMaxRHIShaderPlatform) and the renderer's start-up variables at the time
// of the question:
//   r.RayTracing               project setting, read-only: the project uses ray tracing
//   r.RayTracing.EnableOnDemand read-only: ray tracing can be switched while the game runs
//   r.RayTracing.Enable        the run-time switch of the on-demand mode
//   r.ForwardShading           project setting, read-only: the forward renderer on desktop

#include "CoreMinimal.h"
#include "RHIDefinitions.h"

/** How the renderer runs hardware ray tracing in this run. */
enum class ERayTracingMode : uint8
{
	/** Not allowed: the back end lacks it, the project does not use it, or -noraytracing was given. */
	Disabled,
	/** On for the whole run. */
	Enabled,
	/** On demand: r.RayTracing.Enable switches it while the game runs. */
	Dynamic,
};

/**
 * The run may use ray tracing: the back end supports it and can run its
 * shaders, the project uses it (r.RayTracing), and -noraytracing is not on
 * the command line.
 */
bool IsRayTracingAllowed();
ERayTracingMode GetRayTracingMode();
/** Ray tracing is on now: allowed, and in the on-demand mode switched on by r.RayTracing.Enable. */
bool IsRayTracingEnabled();

/** Desktop shader platforms run the deferred renderer unless r.ForwardShading is on; mobile ones never count. */
bool IsForwardShadingEnabled(EShaderPlatform Platform);
/** The platform can render with multisampling. */
bool RHISupportsMSAA(EShaderPlatform Platform);
/** The platform runs temporal super resolution (the desktop shader models). */
bool SupportsGen5TemporalAA(EShaderPlatform Platform);
/** The mobile shader platforms. */
bool IsMobilePlatform(EShaderPlatform Platform);
