// The vendor stand-ins are off until mounted, show exactly their pieces
// while mounted (variables, classes at their vendor paths, modular features)
// and take them all away again; the project's plug-in list mounts them and
// its [SystemSettings] values reach their variables.

#include "Features/IModularFeatures.h"
#include "HAL/IConsoleManager.h"
#include "IDXGISwapchainProvider.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Performance/MaxTickRateHandlerModule.h"
#include "RHIFacts.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Class.h"
#include "VendorStandIns.h"

#include <gtest/gtest.h>

namespace
{
bool HasVariable(const char* Name)
{
	return IConsoleManager::Get().FindConsoleVariable(Name) != nullptr;
}

// Searches by full path with no outer, so a class still in its dormant package is not found under
// the vendor's path.
UClass* ClassAt(const char* Path)
{
	return FindObject<UClass>(nullptr, Path);
}

// Lists the providers of every mounted plug-in, so comparing the whole array also proves that no
// unexpected one is registered.
TArray<FString> SwapchainProviders()
{
	TArray<FString> Names;
	for (IDXGISwapchainProvider* Provider :
		IModularFeatures::Get().GetModularFeatureImplementations<IDXGISwapchainProvider>(IDXGISwapchainProvider::GetModularFeatureName()))
	{
		Names.push_back(Provider->GetProviderName());
	}
	return Names;
}
} // namespace

TEST(VendorStandInsTest, EveryStandInIsOffUntilMounted)
{
	for (const FString& Name : NorvaVendorStandIns::GetPluginNames())
	{
		const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(Name);
		// Stops the test on an unknown name, because the next line dereferences the plug-in.
		ASSERT_TRUE(Plugin) << Name;
		EXPECT_FALSE(Plugin->IsEnabled()) << Name;
	}
	EXPECT_FALSE(HasVariable("r.NGX.DLSS.Enable"));
	EXPECT_EQ(ClassAt("/Script/DLSSBlueprint.DLSSLibrary"), nullptr);
	EXPECT_FALSE(IModularFeatures::Get().IsModularFeatureAvailable(IMaxTickRateHandlerModule::GetModularFeatureName()));
}

TEST(VendorStandInsTest, MountShowsThePiecesAndUnmountTakesThemAway)
{
	{
		// Lower case on purpose: the mount has to find DLSS whatever the case, and the second
		// mount below, spelled in capitals, must be refused as the same plug-in.
		FScopedPluginMount DLSS("dlss");
		FScopedPluginMount Reflex("StreamlineReflex");
		FScopedPluginMount Frames("StreamlineDLSSG");
		ASSERT_TRUE(DLSS.IsMounted());
		EXPECT_FALSE(IPluginManager::Get().MountPlugin("DLSS")) << "mounted already";
		EXPECT_EQ(IPluginManager::Get().GetEnabledPlugins().size(), 3u);
		EXPECT_TRUE(HasVariable("r.NGX.DLSS.Enable"));
		EXPECT_TRUE(HasVariable("t.Streamline.Reflex.Mode"));
		UClass* Library = ClassAt("/Script/DLSSBlueprint.DLSSLibrary");
		ASSERT_NE(Library, nullptr);
		// Looks the function up by name through reflection, as a caller without the vendor's
		// header would.
		EXPECT_NE(Library->FindFunctionByName(FName("IsDLSSSupported")), nullptr);
		EXPECT_EQ(IModularFeatures::Get().GetModularFeatureImplementationCount(IMaxTickRateHandlerModule::GetModularFeatureName()), 1);
		// Reflex is mounted too but brings no swap-chain provider, so exactly one name is
		// expected.
		EXPECT_EQ(SwapchainProviders(), TArray<FString>({"FStreamlineD3D12DXGISwapchainProvider"}));
	}
	// The mounts ended with the block above, so from here on each piece must be gone.
	EXPECT_FALSE(HasVariable("r.NGX.DLSS.Enable"));
	EXPECT_FALSE(HasVariable("t.Streamline.Reflex.Enable"));
	EXPECT_EQ(ClassAt("/Script/DLSSBlueprint.DLSSLibrary"), nullptr);
	EXPECT_TRUE(SwapchainProviders().empty());
	EXPECT_TRUE(IPluginManager::Get().GetEnabledPlugins().empty());
	// Both refusals are plain false results: one for a known plug-in that is no longer mounted,
	// one for a name that was never registered.
	EXPECT_FALSE(IPluginManager::Get().UnmountPlugin("DLSS"));
	EXPECT_FALSE(IPluginManager::Get().MountPlugin("NoSuchPlugin"));
}

TEST(VendorStandInsTest, TheProjectListMountsAndSystemSettingsReachTheVariables)
{
	const FScopedTestProject Project({{"Project/Config/DefaultEngine.ini",
		"[Plugins]\n+EnabledPlugins=FSR\n+EnabledPlugins=XeSS\n+EnabledPlugins=Unknown\n"
		"[SystemSettings]\nr.FidelityFX.FI.OverrideSwapChainDX12=0\nr.XeFG.OverrideSwapChain=1\n"}});
	// Has to come before the mount, since r.XeSS.Supported is computed then and would keep a value
	// based on facts left by another test.
	FRHIFacts::ResetToDefaults();

	IPluginManager::Get().MountProjectPlugins();
	EXPECT_TRUE(IPluginManager::Get().FindPlugin("FSR")->IsEnabled());
	EXPECT_TRUE(IPluginManager::Get().FindPlugin("XeSS")->IsEnabled());
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable("r.XeFG.OverrideSwapChain")->GetInt(), 1);
	EXPECT_EQ(SwapchainProviders(), TArray<FString>({"XeFGSwapchainProvider"})) << "FSR's own swap chain is off";
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable("r.XeSS.Supported")->GetInt(), 1) << "Direct3D 12 by default";

	// MountProjectPlugins leaves no scoped object behind to undo it, so the test unmounts by hand;
	// otherwise later tests would start with FSR and XeSS mounted.
	IPluginManager::Get().UnmountAllPlugins();
	EXPECT_FALSE(HasVariable("r.XeSS.Enabled"));
}
