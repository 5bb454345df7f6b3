/*
 * Checks how settings classes get their page names and config values. A scoped project supplies
 * the ini files, stale default objects are reloaded, and then one class that relies on the
 * fallbacks and one that names its own page and file are read through GetDefault.
 */
#include "Engine/DeveloperSettings.h"
#include "DeveloperSettingsTestTypes.h"
#include "Misc/ConfigCacheIni.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>


TEST(DeveloperSettingsTest, PageNamesAndConfigLoadedIntoDefaultObject)
{
	const FScopedTestProject Project({
		{"Project/Config/DefaultGame.ini", "[/Script/DeveloperSettingsTests.TestPluginSettings]\nVolume=8\nNotConfig=9\n"},
		{"Project/Config/DefaultInput.ini", "[/Script/DeveloperSettingsTests.TestInputPageSettings]\nDeadZone=0.5\n"},
	});
	for (UClass* Class : {UTestPluginSettings::StaticClass(), UTestInputPageSettings::StaticClass()})
	{
		// Passing false looks the object up without creating it. One left from an earlier run
		// holds old values and has to read the new files.
		if (UObject* Existing = Class->GetDefaultObject(false)) // a repeated run in one process
		{
			Existing->ReloadConfig();
		}
	}

	const UTestPluginSettings* Plugin = GetDefault<UTestPluginSettings>();
	EXPECT_EQ(Plugin->GetContainerName(), FName("Project"));
	EXPECT_EQ(Plugin->GetCategoryName(), FName("Plugins"));
	EXPECT_EQ(Plugin->GetSectionName(), FName("TestPluginSettings"));
	EXPECT_EQ(Plugin->GetClass()->GetConfigName(), GGameIni);
	EXPECT_EQ(Plugin->Volume, 8);
	EXPECT_EQ(Plugin->Title, "Default") << "a key the file lacks keeps the constructor's value";
	EXPECT_EQ(Plugin->NotConfig, 1) << "only config properties are read";

	const UTestInputPageSettings* Page = GetDefault<UTestInputPageSettings>();
	EXPECT_EQ(Page->GetCategoryName(), FName("Game"));
	EXPECT_EQ(Page->GetSectionName(), FName("Controls"));
	EXPECT_EQ(Page->GetClass()->GetConfigName(), GInputIni);
	EXPECT_FLOAT_EQ(Page->DeadZone, 0.5f);

	// The mutable default object is the same one the readers see.
	GetMutableDefault<UTestPluginSettings>()->Volume = 2;
	EXPECT_EQ(GetDefault<UTestPluginSettings>()->Volume, 2);
	// The default object outlives the test, so the loaded value is put back.
	GetMutableDefault<UTestPluginSettings>()->Volume = 8;
}
