/*
 * Takes the module through one load and unload by name, checking the manager's loaded flag after
 * each step, so both start and shutdown run.
 */
#include "NorvaLabSettings.h"

#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

TEST(NorvaLabSettingsModule, IsRegisteredAndStartsAndStops)
{
	FModuleManager& Modules = FModuleManager::Get();
	ASSERT_TRUE(Modules.ModuleExists(TEXT("NorvaLabSettings")));
	EXPECT_NE(Modules.LoadModule("NorvaLabSettings"), nullptr);
	EXPECT_TRUE(Modules.IsModuleLoaded("NorvaLabSettings"));
	EXPECT_TRUE(Modules.UnloadModule("NorvaLabSettings"));
	EXPECT_FALSE(Modules.IsModuleLoaded("NorvaLabSettings"));
}
