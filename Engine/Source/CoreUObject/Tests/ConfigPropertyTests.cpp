// Config properties: class default objects read their class's section.
#include "CoreUObjectTestTypes.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDevice.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
const TArray<TPair<FString, FString>> ProjectFiles = {
	{"Project/Config/DefaultGame.ini", "[/Script/CoreUObjectTests.TestSettings]\n"
									   "Volume=3\n"
									   "Title=A title, with a comma\n"
									   "+Rows=(Name=\"XInputController\",bMatchPartOfName=False,Family=Xbox)\n"
									   "+Rows=(Name=\"DualSense\",bMatchPartOfName=True,Family=PlayStation)\n"
									   "+Rows=(Name=\"Broken\",Family=NoSuchFamily)\n"
									   "+Tags=x\n"},
	{"Project/Config/DefaultInput.ini", "[/Script/CoreUObjectTests.TestInputSettings]\nDeadZone=0.4\n"},
};
} // namespace

TEST(ConfigProperties, DefaultObjectsReadTheirSectionAndKeepDefaultsWithoutOne)
{
	const FScopedTestProject Project(ProjectFiles);
	FScopedOutputDeviceCapture Log;
	if (UObject* Existing = UTestSettings::StaticClass()->GetDefaultObject(false)) // a repeated run
	{
		Existing->ReloadConfig();
	}

	const UTestSettings* Settings = GetDefault<UTestSettings>();
	EXPECT_EQ(Settings->Volume, 3);
	EXPECT_EQ(Settings->Title, "A title, with a comma");
	ASSERT_EQ(Settings->Rows.size(), 2u) << "the file's entries replace the array; a bad one is left out";
	EXPECT_EQ(Settings->Rows[0], (FTestDeviceRow{FName("XInputController"), false, ETestFamily::Xbox, FString()}));
	EXPECT_EQ(Settings->Rows[1], (FTestDeviceRow{FName("DualSense"), true, ETestFamily::PlayStation, FString()}));
	EXPECT_EQ(Settings->Tags, (TArray<FString>{"x"}));
	EXPECT_EQ(Settings->NotConfig, 5);
	EXPECT_EQ(Log.Count("NoSuchFamily"), 1) << "the bad entry is reported";

	const UTestUnsetSettings* Unset = GetDefault<UTestUnsetSettings>();
	EXPECT_EQ(Unset->Volume, 7);
	EXPECT_EQ(Unset->Title, "Default Title");
	ASSERT_EQ(Unset->Rows.size(), 1u);
	EXPECT_EQ(Unset->Rows[0].Name, FName("ConstructorRow"));
	EXPECT_EQ(GetDefault<UTestDerivedSettings>()->Volume, 3) << "a subclass starts from its super class's values";

	EXPECT_FLOAT_EQ(GetDefault<UTestInputSettings>()->DeadZone, 0.4f);
	EXPECT_EQ(UTestInputSettings::StaticClass()->GetConfigName(), GInputIni);

	// New instances take the config values through the default object.
	UTestSettings* Instance = NewObject<UTestSettings>();
	EXPECT_EQ(Instance->Volume, 3);
	EXPECT_EQ(Instance->Rows.size(), 2u);

	// Saving writes the section of the player's file.
	UTestSettings* Mutable = GetMutableDefault<UTestSettings>();
	Mutable->Volume = 9;
	Mutable->SaveConfig();
	int32 Saved = 0;
	EXPECT_TRUE(GConfig->GetInt("/Script/CoreUObjectTests.TestSettings", "Volume", Saved, GGameIni));
	EXPECT_EQ(Saved, 9);
	Mutable->Volume = 1;
	Mutable->ReloadConfig();
	EXPECT_EQ(Mutable->Volume, 9);
	EXPECT_EQ(Mutable->Rows.size(), 2u);
	EXPECT_EQ(Mutable->GetDefaultConfigFilename(), Project.GetProjectConfigDir() + "DefaultGame.ini");
	Mutable->Volume = 3;
}

TEST(ConfigProperties, TextsWithLeadingBlanksOrQuotesSurviveSaveAndLoad)
{
	const FScopedTestProject Project(ProjectFiles);
	UTestSettings* Settings = GetMutableDefault<UTestSettings>();
	const TArray<FString> Texts = {"  Indented", " \"quoted\" title", "\"starts with a quote", "trailing  ", "\ttab\tinside", "",
		"back\\slash \\n"};
	for (const FString& Text : Texts)
	{
		SCOPED_TRACE(Text);
		Settings->Title = Text;
		Settings->Tags = {Text, "next"};
		Settings->SaveConfig();
		// Read back from the file, not from the cache.
		Project.ReloadConfig();
		Settings->Title = "changed";
		Settings->Tags.clear();
		Settings->ReloadConfig();
		EXPECT_EQ(Settings->Title, Text);
		EXPECT_EQ(Settings->Tags, (TArray<FString>{Text, "next"}));
	}
	// Back to the project's own values for the other tests.
	std::remove((Project.GetPlayerConfigDir() + "Game.ini").c_str());
	Project.ReloadConfig();
	Settings->ReloadConfig();
}
