// What the renderer can do: ray tracing allowed, its on-demand mode and the
// run-time switch; forward shading, multisampling and temporal super
// resolution per shader platform.

#include "RHI.h"
#include "RHIFacts.h"
#include "RenderUtils.h"

#include "HAL/IConsoleManager.h"
#include "Misc/CommandLine.h"

#include <gtest/gtest.h>

namespace
{
// Sets at project-setting priority, which is one of the two that TearDown clears. Name must be a
// registered variable, since the lookup's result is used directly.
void SetProjectSetting(const char* Name, const char* Value)
{
	IConsoleManager::Get().FindConsoleVariable(Name)->Set(Value, ECVF_SetByProjectSetting);
}

class RenderUtilsTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		// Console variables outlive a test, so a variable that a test here sets has to be in this
		// list or its value carries over into the next one.
		for (const char* Name : {"r.RayTracing", "r.RayTracing.EnableOnDemand", "r.RayTracing.Enable", "r.ForwardShading"})
		{
			// Both priorities are cleared because r.RayTracing.Enable is set by code and the
			// others as project settings.
			IConsoleManager::Get().FindConsoleVariable(Name)->Unset(ECVF_SetByProjectSetting);
			IConsoleManager::Get().FindConsoleVariable(Name)->Unset(ECVF_SetByCode);
		}
		FRHIFacts::ResetToDefaults();
		FCommandLine::Set("");
	}
};
} // namespace

TEST_F(RenderUtilsTest, RayTracingNeedsTheBackEndAndTheProjectAndRunsOnDemandWhenAsked)
{
	EXPECT_EQ(GetRayTracingMode(), ERayTracingMode::Disabled) << "off by default";
	SetProjectSetting("r.RayTracing", "1");
	EXPECT_FALSE(IsRayTracingAllowed()) << "the back end has none";
	// The conditions are met one at a time; the mode leaves Disabled only once the setting and
	// both back-end flags are on.
	GRHISupportsRayTracing = true;
	EXPECT_FALSE(IsRayTracingAllowed()) << "nor can it run the shaders";
	GRHISupportsRayTracingShaders = true;
	EXPECT_EQ(GetRayTracingMode(), ERayTracingMode::Enabled);
	EXPECT_TRUE(IsRayTracingEnabled());

	SetProjectSetting("r.RayTracing.EnableOnDemand", "1");
	EXPECT_EQ(GetRayTracingMode(), ERayTracingMode::Dynamic);
	IConsoleManager::Get().FindConsoleVariable("r.RayTracing.Enable")->Set("0", ECVF_SetByCode);
	EXPECT_FALSE(IsRayTracingEnabled()) << "switched off at run time";
	EXPECT_TRUE(IsRayTracingAllowed());

	// The command line wins over what is still in place here: the project setting, on-demand mode
	// and both back-end flags all say yes, yet the mode is Disabled.
	FCommandLine::Set("-noraytracing");
	EXPECT_EQ(GetRayTracingMode(), ERayTracingMode::Disabled);
}

TEST_F(RenderUtilsTest, MultisamplingAndTemporalSuperResolutionFollowTheShaderPlatform)
{
	EXPECT_TRUE(SupportsGen5TemporalAA(SP_PCD3D_SM5));
	EXPECT_FALSE(SupportsGen5TemporalAA(SP_VULKAN_PCES3_1));
	EXPECT_TRUE(RHISupportsMSAA(SP_PCD3D_SM6));
	EXPECT_FALSE(RHISupportsMSAA(SP_OPENGL_PCES3_1));
	EXPECT_FALSE(IsForwardShadingEnabled(SP_PCD3D_SM5));
	SetProjectSetting("r.ForwardShading", "1");
	EXPECT_TRUE(IsForwardShadingEnabled(SP_PCD3D_SM5));
	EXPECT_FALSE(IsForwardShadingEnabled(SP_PCD3D_ES3_1)) << "the mobile renderer has its own";
}
