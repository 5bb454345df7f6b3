/*
 * Moves the editor flag and the RHI facts away from their defaults, then checks that one Reset
 * restores them, including a GDynamicRHI that had been set to null.
 */
#include "TestSupport/EngineTestState.h"

#include "CoreGlobals.h"
#include "RHI.h"
#include "RHIFacts.h"

#include <gtest/gtest.h>

TEST(EngineTestState, ResetGivesBackTheMachineAGameStartsOn)
{
	GIsEditor = true;
	GRHIVendorId = uint32(EGpuVendorId::Amd);
	FRHIFacts::SetInterfaceType(ERHIInterfaceType::Vulkan);
	GDynamicRHI = nullptr;

	EngineTestState::Reset();
	EXPECT_FALSE(GIsEditor);
	EXPECT_EQ(GRHIVendorId, 0u);
	ASSERT_NE(GDynamicRHI, nullptr);
	EXPECT_EQ(FString(GDynamicRHI->GetName()), "D3D12");
	EXPECT_EQ(RHIGetInterfaceType(), ERHIInterfaceType::D3D12);
}
