/*
 * Sets facts through FRHIFacts, FGameWindowFacts and the RHI globals, then checks what the public
 * queries report. All of that state is shared by the whole process, so a test that leaves a fact
 * changed would alter the next one. The RHIFactsTest cases rely on their fixture for the reset,
 * while the RHIFullscreenModesTest cases have none and call ResetToDefaults in their own bodies.
 * Within a test the order matters: later checks often build on facts set earlier.
 */
#include "DisplayMetrics.h"
#include "GameWindowFacts.h"
#include "GraphicsAdapters.h"
#include "RHI.h"
#include "RHIFacts.h"

#include "HAL/IConsoleManager.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

namespace
{
// Resets on both sides of a test: before, so that it does not depend on what ran earlier, and
// after, so that nothing leaks out. The command line is cleared as well, because a test may end
// with -nohdr still set.
class RHIFactsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FRHIFacts::ResetToDefaults();
		FCommandLine::Set("");
	}
	void TearDown() override
	{
		FRHIFacts::ResetToDefaults();
		FCommandLine::Set("");
	}

	// Enumerates afresh at each call, which also raises the count that GetAdapterEnumerationCount
	// reports. EXPECT_TRUE is used because gtest's ASSERT macros cannot be used in a function that
	// returns a value.
	static TArray<TSharedPtr<IGraphicsAdapter>> Adapters()
	{
		TArray<TSharedPtr<IGraphicsAdapter>> Out;
		EXPECT_TRUE(IPlatformGraphicsAdapters::Get().EnumAdapters(Out));
		return Out;
	}
};

// Held as uint64 so that products such as 8 * GiB = 8589934592 do not wrap at 32 bits.
constexpr uint64 GiB = 1024ull * 1024 * 1024;
} // namespace

TEST_F(RHIFactsTest, DefaultsAreOnePlainDisplayWithoutHDR)
{
	EXPECT_EQ(RHIGetInterfaceType(), ERHIInterfaceType::D3D12);
	EXPECT_FALSE(GRHISupportsHDROutput);
	EXPECT_FALSE(IsHDRAllowed());
	EXPECT_FALSE(IsRHIDeviceNVIDIA() || IsRHIDeviceAMD() || IsRHIDeviceIntel());

	FTextureMemoryStats Stats;
	RHIGetTextureMemoryStats(Stats);
	// Unknown figures are -1, and AreHardwareStatsValid needs the dedicated and shared ones to be
	// at least 0.
	EXPECT_FALSE(Stats.AreHardwareStatsValid());
	EXPECT_EQ(Stats.DedicatedVideoMemory, -1);

	FDisplayInformationArray Displays;
	RHIGetDisplaysInformation(Displays);
	// The extra parentheses keep the commas inside the braces from splitting the macro's
	// arguments.
	EXPECT_EQ(Displays, (FDisplayInformationArray{{FIntRect(0, 0, 1920, 1080), false}}));

	FDisplayMetrics Metrics;
	FDisplayMetrics::RebuildDisplayMetrics(Metrics);
	ASSERT_EQ(Metrics.MonitorInfo.size(), 1u);
	EXPECT_TRUE(Metrics.MonitorInfo[0].bIsPrimary);
	EXPECT_EQ(Metrics.MonitorInfo[0].NativeWidth, 1920);
	EXPECT_EQ(Metrics.MonitorInfo[0].DPI, 96);
	EXPECT_EQ(Metrics.PrimaryDisplayWidth, 1920u);
	EXPECT_EQ(Metrics.PrimaryDisplayHeight, 1080u);

	const TArray<TSharedPtr<IGraphicsAdapter>> All = Adapters();
	ASSERT_EQ(All.size(), 1u);
	ASSERT_EQ(All[0]->GetOutputs().size(), 1u);
	EXPECT_EQ(All[0]->GetOutputs()[0].DesktopCoordinates, FIntRect(0, 0, 1920, 1080));
	EXPECT_EQ(All[0]->GetOutputs()[0].MaxLuminance, 0.0f);
	FGraphicsVideoMemoryInfo Memory;
	ASSERT_TRUE(All[0]->GetMemoryInterface());
	// The query succeeds and yields a budget of 0, so a zero budget is not the same as a failed
	// query.
	EXPECT_TRUE(All[0]->GetMemoryInterface()->QueryVideoMemoryInfo(0, EGraphicsMemorySegmentGroup::Local, Memory));
	EXPECT_EQ(Memory.Budget, 0u);

	EXPECT_TRUE(FGameWindowFacts::HasWindow());
	EXPECT_EQ(FGameWindowFacts::GetSizeInScreen(), FVector2D(1920, 1080));
}

TEST_F(RHIFactsTest, FactsAreSettableAndReset)
{
	GRHIVendorId = 0x10DE;
	GRHIDeviceId = 0x2684;
	GRHIAdapterName = "Test GPU";
	GRHIDeviceIsIntegrated = true;
	GRHISupportsHDROutput = true;
	FRHIFacts::SetInterfaceType(ERHIInterfaceType::Vulkan);
	FTextureMemoryStats Stats;
	Stats.DedicatedVideoMemory = int64(8 * GiB);
	// Zero is a known figure, unlike -1, so the stats still count as valid below.
	Stats.DedicatedSystemMemory = 0;
	Stats.SharedSystemMemory = int64(16 * GiB);
	Stats.StreamingMemorySize = 100;
	FRHIFacts::SetTextureMemoryStats(Stats);
	FGameWindowFacts::Set(FVector2D(100.5, 20), FVector2D(800, 600));

	EXPECT_TRUE(IsRHIDeviceNVIDIA());
	EXPECT_FALSE(IsRHIDeviceAMD());
	EXPECT_EQ(RHIGetInterfaceType(), ERHIInterfaceType::Vulkan);
	FTextureMemoryStats Read;
	RHIGetTextureMemoryStats(Read);
	EXPECT_TRUE(Read.AreHardwareStatsValid());
	EXPECT_EQ(Read.SharedSystemMemory, int64(16 * GiB));
	EXPECT_EQ(Read.StreamingMemorySize, 100u);
	EXPECT_EQ(FGameWindowFacts::GetPositionInScreen(), FVector2D(100.5, 20));

	// Id 0 means that no vendor was queried, while an id outside the list, such as 0x1234, gives
	// Unknown.
	struct FVendor
	{
		uint32 Id;
		EGpuVendorId Vendor;
	} Vendors[] = {{0x1002, EGpuVendorId::Amd}, {0x8086, EGpuVendorId::Intel}, {0x1414, EGpuVendorId::Microsoft}, {0, EGpuVendorId::NotQueried},
		{0x1234, EGpuVendorId::Unknown}};
	for (const FVendor& V : Vendors)
	{
		EXPECT_EQ(RHIConvertToGpuVendorId(V.Id), V.Vendor) << V.Id;
	}

	// The back end's name follows its kind.
	const std::pair<ERHIInterfaceType, FString> Names[] = {{ERHIInterfaceType::D3D11, "D3D11"}, {ERHIInterfaceType::D3D12, "D3D12"},
		{ERHIInterfaceType::Vulkan, "Vulkan"}, {ERHIInterfaceType::Metal, "Metal"}, {ERHIInterfaceType::Agx, "AGX"},
		{ERHIInterfaceType::OpenGL, "OpenGL"}, {ERHIInterfaceType::Null, "Null"}};
	for (const auto& [Type, Name] : Names)
	{
		FRHIFacts::SetInterfaceType(Type);
		ASSERT_NE(GDynamicRHI, nullptr);
		EXPECT_EQ(GDynamicRHI->GetName(), Name);
		EXPECT_EQ(GDynamicRHI->GetInterfaceType(), Type);
	}
	// Either a null GDynamicRHI or a false GIsRHIInitialized is enough for Hidden. This part tries
	// the pointer alone, so the running back end is kept and put back afterwards.
	FDynamicRHI* const Running = GDynamicRHI;
	GDynamicRHI = nullptr;
	EXPECT_EQ(RHIGetInterfaceType(), ERHIInterfaceType::Hidden);
	GDynamicRHI = Running;
	// The loop above ended on Null; a real kind is set again so that the Hidden below can come
	// only from the flag.
	FRHIFacts::SetInterfaceType(ERHIInterfaceType::Vulkan);

	// Without a back end there is nothing to report.
	GIsRHIInitialized = false;
	EXPECT_EQ(RHIGetInterfaceType(), ERHIInterfaceType::Hidden);
	// Read still holds the 8 GiB figures from above, so the -1 shows that the call overwrites old
	// contents.
	RHIGetTextureMemoryStats(Read);
	EXPECT_EQ(Read.DedicatedVideoMemory, -1);
	FDisplayInformationArray Displays;
	RHIGetDisplaysInformation(Displays);
	EXPECT_TRUE(Displays.empty());
	FGameWindowFacts::SetNoWindow();
	EXPECT_FALSE(FGameWindowFacts::HasWindow());

	// Cleared again so that the reset has to restore the pointer as well as the plain values.
	GDynamicRHI = nullptr;
	FRHIFacts::ResetToDefaults();
	EXPECT_TRUE(GIsRHIInitialized);
	ASSERT_NE(GDynamicRHI, nullptr);
	// The FString makes this a comparison of text; two raw character pointers would be compared by
	// address.
	EXPECT_EQ(GDynamicRHI->GetName(), FString("D3D12"));
	EXPECT_EQ(GRHIVendorId, 0u);
	EXPECT_EQ(GRHIAdapterName, "Norva Virtual Display Adapter");
	EXPECT_FALSE(GRHIDeviceIsIntegrated);
	EXPECT_FALSE(GRHISupportsHDROutput);
	EXPECT_EQ(RHIGetInterfaceType(), ERHIInterfaceType::D3D12);
	RHIGetTextureMemoryStats(Read);
	EXPECT_EQ(Read.DedicatedVideoMemory, -1);
	EXPECT_TRUE(FGameWindowFacts::HasWindow());
	EXPECT_EQ(FGameWindowFacts::GetPositionInScreen(), FVector2D(0, 0));
}

TEST_F(RHIFactsTest, HDRAllowedFollowsCommandLineVariableAndOverride)
{
	EXPECT_FALSE(IsHDRAllowed()); // neither the variable nor the setting exists here
	{
		// Exists only inside this block. The project setting is consulted only when there is no
		// such variable, so it must be gone before the last part of the test.
		TAutoConsoleVariable<int32> AllowHDR(TEXT("r.AllowHDR"), 1, TEXT("test"));
		EXPECT_TRUE(IsHDRAllowed());
		FCommandLine::Set("-NoHDR");
		EXPECT_FALSE(IsHDRAllowed());
		FRHIFacts::SetHDRAllowed(true);
		EXPECT_TRUE(IsHDRAllowed()); // the override wins over every rule
		// An empty optional withdraws the override, whereas false would force HDR off. The command
		// line is cleared next, or -NoHDR would still decide the result.
		FRHIFacts::SetHDRAllowed(std::nullopt);
		FCommandLine::Set("");
		AllowHDR->Set(0, ECVF_SetByConsole);
		EXPECT_FALSE(IsHDRAllowed());
	}
	FRHIFacts::SetHDRAllowed(true);
	FRHIFacts::ResetToDefaults();
	EXPECT_FALSE(IsHDRAllowed());

	// Without the variable, the project setting decides.
	{
		const FScopedTestProject Project({{"Project/Config/DefaultEngine.ini", "[/Script/Engine.RendererSettings]\nr.AllowHDR=True\n"}});
		EXPECT_TRUE(IsHDRAllowed());
		// Written in lower case to show that the switch is matched without regard to case; it
		// beats the project setting too.
		FCommandLine::Set("-nohdr");
		EXPECT_FALSE(IsHDRAllowed());
	}
	EXPECT_FALSE(IsHDRAllowed());
}

// Describes two displays once and reads them back through the monitor metrics, the RHI's display
// list and the adapter outputs. The vendor and device ids are set before SetDisplays, since the
// adapter made there takes them from the globals.
TEST_F(RHIFactsTest, DisplaysDescribedOnceReachEverySeam)
{
	GRHIVendorId = 0x1002;
	GRHIDeviceId = 0x744C;
	FSimulatedDisplay Left;
	Left.Name = "Office";
	// A display to the left of the primary has negative coordinates; its width is 0 - (-1920) =
	// 1920.
	Left.DesktopRect = FIntRect(-1920, 0, 0, 1080);
	Left.WorkArea = FIntRect(-1920, 0, 0, 1040);
	FSimulatedDisplay Right;
	Right.Name = "Living Room";
	Right.DesktopRect = FIntRect(0, 0, 3840, 2160);
	Right.bIsPrimary = true;
	Right.DPI = 144;
	Right.bHDRSupported = true;
	Right.MaxLuminance = 1015.5f;
	FRHIFacts::SetGraphicsAdapters({}); // no adapter yet: one is made from the globals
	FRHIFacts::SetDisplays({Left, Right});

	FDisplayMetrics Metrics;
	FDisplayMetrics::RebuildDisplayMetrics(Metrics);
	ASSERT_EQ(Metrics.MonitorInfo.size(), 2u);
	EXPECT_EQ(Metrics.MonitorInfo[0].Name, "Office");
	// No ID was given, so the displays are numbered by their place in the list, starting at 1.
	EXPECT_EQ(Metrics.MonitorInfo[0].ID, "\\\\.\\DISPLAY1");
	EXPECT_FALSE(Metrics.MonitorInfo[0].bIsPrimary);
	EXPECT_EQ(Metrics.MonitorInfo[0].WorkArea, FPlatformRect(-1920, 0, 0, 1040));
	EXPECT_EQ(Metrics.MonitorInfo[1].DPI, 144);
	EXPECT_EQ(Metrics.PrimaryDisplayWidth, 3840u);
	// Right sets no work area, so its whole desktop rectangle is used.
	EXPECT_EQ(Metrics.PrimaryDisplayWorkAreaRect, FPlatformRect(0, 0, 3840, 2160));
	// The union of both rectangles: left is min(-1920, 0), right is max(0, 3840) and bottom is
	// max(1080, 2160).
	EXPECT_EQ(Metrics.VirtualDisplayRect, FPlatformRect(-1920, 0, 3840, 2160));

	FDisplayInformationArray Displays;
	RHIGetDisplaysInformation(Displays);
	EXPECT_EQ(Displays, (FDisplayInformationArray{{FIntRect(-1920, 0, 0, 1080), false}, {FIntRect(0, 0, 3840, 2160), true}}));

	const TArray<TSharedPtr<IGraphicsAdapter>> All = Adapters();
	ASSERT_EQ(All.size(), 1u);
	EXPECT_EQ(All[0]->GetDesc().VendorId, 0x1002u);
	EXPECT_EQ(All[0]->GetDesc().DeviceId, 0x744Cu);
	const TArray<FGraphicsOutputDesc> Outputs = All[0]->GetOutputs();
	ASSERT_EQ(Outputs.size(), 2u);
	EXPECT_EQ(Outputs[1].DeviceName, "\\\\.\\DISPLAY2");
	EXPECT_EQ(Outputs[1].DesktopCoordinates, FIntRect(0, 0, 3840, 2160));
	EXPECT_EQ(Outputs[1].MaxLuminance, 1015.5f);

	// None marked primary: the first is.
	Right.bIsPrimary = false;
	FRHIFacts::SetDisplays({Left, Right});
	FDisplayMetrics::RebuildDisplayMetrics(Metrics);
	EXPECT_TRUE(Metrics.MonitorInfo[0].bIsPrimary);
	EXPECT_EQ(Metrics.PrimaryDisplayHeight, 1080u);

	// With no monitors the summary must fall to 0 rather than keep the width of 1920 from the
	// previous rebuild.
	FRHIFacts::SetMonitors({});
	FDisplayMetrics::RebuildDisplayMetrics(Metrics);
	EXPECT_TRUE(Metrics.MonitorInfo.empty());
	EXPECT_EQ(Metrics.PrimaryDisplayWidth, 0u);
}

TEST_F(RHIFactsTest, AdapterMemoryQueriesAndFailures)
{
	FSimulatedGraphicsAdapter Software;
	Software.Desc.Description = "Basic Render Driver";
	Software.Desc.VendorId = 0x1414;
	Software.bHasMemoryInterface = false;
	FSimulatedGraphicsAdapter Card;
	Card.Desc.VendorId = 0x10DE;
	Card.Desc.DeviceId = 0x2684;
	Card.Desc.DedicatedVideoMemory = 8 * GiB;
	Card.Desc.SharedSystemMemory = 16 * GiB;
	Card.LocalMemory = FGraphicsVideoMemoryInfo{7 * GiB, 3 * GiB, 0, 0};
	// The fourth value, false, is bHasExtendedDesc: this output stands for an older system without
	// luminance data.
	Card.Outputs = {FGraphicsOutputDesc{"\\\\.\\DISPLAY1", FIntRect(0, 0, 2560, 1440), true, false, 0, 0, 0}};
	FRHIFacts::SetGraphicsAdapters({Software, Card});

	// Measured as a difference around exactly one call to Adapters(), since each enumeration
	// counts.
	const int32 Before = FRHIFacts::GetAdapterEnumerationCount();
	const TArray<TSharedPtr<IGraphicsAdapter>> All = Adapters();
	EXPECT_EQ(FRHIFacts::GetAdapterEnumerationCount(), Before + 1);
	ASSERT_EQ(All.size(), 2u);
	EXPECT_FALSE(All[0]->GetMemoryInterface());
	EXPECT_FALSE(All[1]->GetOutputs()[0].bHasExtendedDesc);
	const TSharedPtr<IGraphicsAdapterMemory> Memory = All[1]->GetMemoryInterface();
	ASSERT_TRUE(Memory);
	FGraphicsVideoMemoryInfo Info;
	ASSERT_TRUE(Memory->QueryVideoMemoryInfo(0, EGraphicsMemorySegmentGroup::Local, Info));
	EXPECT_EQ(Info.Budget, 7 * GiB);
	EXPECT_EQ(Info.CurrentUsage, 3 * GiB);
	EXPECT_FALSE(Memory->QueryVideoMemoryInfo(1, EGraphicsMemorySegmentGroup::Local, Info)); // only node 0 exists

	// A held query sees later figures, and fails once its adapter is gone.
	ASSERT_TRUE(FRHIFacts::SetAdapterVideoMemory(1, EGraphicsMemorySegmentGroup::Local, FGraphicsVideoMemoryInfo{7 * GiB, 5 * GiB, 0, 0}));
	// Two adapters exist, so index 1 is Card, and 2 and -1 fall just outside the list at either
	// end.
	EXPECT_FALSE(FRHIFacts::SetAdapterVideoMemory(2, EGraphicsMemorySegmentGroup::Local, {}));
	EXPECT_FALSE(FRHIFacts::SetAdapterVideoMemory(-1, EGraphicsMemorySegmentGroup::Local, {}));
	ASSERT_TRUE(Memory->QueryVideoMemoryInfo(0, EGraphicsMemorySegmentGroup::Local, Info));
	EXPECT_EQ(Info.CurrentUsage, 5 * GiB);
	Card.bMemoryQueryFails = true;
	FRHIFacts::SetGraphicsAdapters({Card});
	// The two failures differ: the held query lost its adapter when the list was replaced, while
	// the new adapter still offers a query that fails because of bMemoryQueryFails.
	EXPECT_FALSE(Memory->QueryVideoMemoryInfo(0, EGraphicsMemorySegmentGroup::Local, Info));
	EXPECT_FALSE(Adapters()[0]->GetMemoryInterface()->QueryVideoMemoryInfo(0, EGraphicsMemorySegmentGroup::Local, Info));

	FRHIFacts::SetGraphicsAdaptersAvailable(false);
	// Starts with one null entry so that the empty result proves the list is cleared even when
	// enumeration fails.
	TArray<TSharedPtr<IGraphicsAdapter>> None{nullptr};
	EXPECT_FALSE(IPlatformGraphicsAdapters::Get().EnumAdapters(None));
	EXPECT_TRUE(None.empty());
	FRHIFacts::ResetToDefaults();
	// Must come before the next call to Adapters(), which would raise the count to 1.
	EXPECT_EQ(FRHIFacts::GetAdapterEnumerationCount(), 0);
	EXPECT_EQ(Adapters().size(), 1u);
}

TEST(RHIFullscreenModesTest, ModesPerDisplayWithRefreshRatesIgnoredOnRequest)
{
	FSimulatedDisplay Main;
	Main.ID = "\\\\.\\DISPLAY1";
	Main.FullscreenModes = {{1920, 1080, 60}, {1920, 1080, 144}, {1280, 720, 60}};
	FSimulatedDisplay Side;
	Side.ID = "\\\\.\\DISPLAY2";
	Side.DesktopRect = FIntRect(1920, 0, 4480, 1440);
	FRHIFacts::SetDisplays({Main, Side});

	FScreenResolutionArray Modes;
	// Neither display is marked primary, so the first one, Main, answers the overload without an
	// identifier.
	ASSERT_TRUE(RHIGetAvailableResolutions(Modes, true));
	ASSERT_EQ(Modes.size(), 3u);
	EXPECT_EQ(Modes[1].Width, 1920u);
	EXPECT_EQ(Modes[1].RefreshRate, 0u) << "refresh rates ignored; the size repeats";
	ASSERT_TRUE(RHIGetAvailableResolutions("\\\\.\\DISPLAY2", Modes, false));
	ASSERT_EQ(Modes.size(), 1u) << "a display without listed modes offers its desktop size";
	// Side spans x from 1920 to 4480, which gives 4480 - 1920 = 2560; the refresh rate of its
	// single mode is 60.
	EXPECT_EQ(Modes[0].Width, 2560u);
	EXPECT_EQ(Modes[0].RefreshRate, 60u);
	// An unknown identifier returns false and also empties the array, which still held Side's
	// mode.
	EXPECT_FALSE(RHIGetAvailableResolutions("\\\\.\\DISPLAY7", Modes, true));
	EXPECT_TRUE(Modes.empty());

	FRHIFacts::ResetToDefaults();
	EXPECT_TRUE(RHIGetAvailableResolutions(Modes, false));
}

TEST(RHIFullscreenModesTest, DisplaysFromTheProjectsEngineConfiguration)
{
	{
		const FScopedTestProject Project({{"Project/Config/DefaultEngine.ini",
			"[Displays]\n"
			"+Display=(Name=\"DELL U2720Q\",FriendlyName=\"Desk, left\",X=0,Y=0,Width=3840,Height=2160,WorkAreaHeight=2100,Modes=\"3840x2160@60 "
			"1920x1080@144\")\n"
			"+Display=(Name=\"LG TV\",X=3840,Y=0,Width=1920,Height=1080,Primary=True)\n"}});
		// Has to run while Project is alive, because the [Displays] section comes from its
		// configuration file.
		RHIInit();
		FDisplayMetrics Metrics;
		FDisplayMetrics::RebuildDisplayMetrics(Metrics);
		ASSERT_EQ(Metrics.MonitorInfo.size(), 2u);
		const FMonitorInfo& Desk = Metrics.MonitorInfo[0];
		EXPECT_EQ(Desk.Name, "DELL U2720Q");
		EXPECT_EQ(Desk.FriendlyName, "Desk, left") << "a comma inside quotes stays in the value";
		// WorkAreaHeight=2100 lowers only the bottom edge; the width keeps the display's full
		// 3840.
		EXPECT_EQ(Desk.WorkArea, FPlatformRect(0, 0, 3840, 2100));
		EXPECT_FALSE(Desk.bIsPrimary);
		// Primary=True on the second line wins over the rule that makes the first display primary
		// when none is marked.
		EXPECT_TRUE(Metrics.MonitorInfo[1].bIsPrimary);
		EXPECT_EQ(Metrics.PrimaryDisplayWidth, 1920u);
		FScreenResolutionArray Modes;
		ASSERT_TRUE(RHIGetAvailableResolutions(Desk.ID, Modes, false));
		ASSERT_EQ(Modes.size(), 2u);
		// Modes are separated by spaces and the refresh rate follows the @, so 1920x1080@144 is
		// the second entry.
		EXPECT_EQ(Modes[1].RefreshRate, 144u);
	}
	// The project is gone by now, but the two displays would remain; the reset returns to one,
	// which the RHIInit below must leave alone.
	FRHIFacts::ResetToDefaults();
	// Without the section the displays stay as they are.
	RHIInit();
	FDisplayMetrics Metrics;
	FDisplayMetrics::RebuildDisplayMetrics(Metrics);
	EXPECT_EQ(Metrics.MonitorInfo.size(), 1u);
}
