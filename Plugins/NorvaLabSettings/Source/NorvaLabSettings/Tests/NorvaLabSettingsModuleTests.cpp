#include "NorvaLabSettings.h"
#include "NorvaLabSettingsTestTypes.h"

#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

TEST(NorvaLabSettingsModule, IsRegisteredAndStartsAndStops)
{
	// Module start fills the framework defaults; they are put back for the other tests.
	FNorvaLabSettingsScopedDefaults Defaults;
	FModuleManager& Modules = FModuleManager::Get();
	ASSERT_TRUE(Modules.ModuleExists(TEXT("NorvaLabSettings")));
	EXPECT_NE(Modules.LoadModule("NorvaLabSettings"), nullptr);
	EXPECT_TRUE(Modules.IsModuleLoaded("NorvaLabSettings"));
	EXPECT_TRUE(Modules.UnloadModule("NorvaLabSettings"));
	EXPECT_FALSE(Modules.IsModuleLoaded("NorvaLabSettings"));
}
