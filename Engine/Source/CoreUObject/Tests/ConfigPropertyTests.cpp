// Config properties: class default objects read their class's section.
#include "CoreUObjectTestTypes.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDevice.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
// Of the three Rows lines the last names a family that ETestFamily lacks, so two rows are
// expected. Title is unquoted, and its comma must not split it.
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
	// The project has to exist before GetDefault first creates a default object, because that is
	// when the object reads its section.
	const FScopedTestProject Project(ProjectFiles);
	FScopedOutputDeviceCapture Log;
	// Passing false returns the default object only if it already exists. One left from an earlier
	// run has already read its config, so it must be reloaded. Log is capturing by now, so the bad
	// row is counted once whether this reload or the GetDefault below reads it.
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
	// The constructor's "a" and "b" are gone: a "+" line in the file does not add to the
	// constructor's entries.
	EXPECT_EQ(Settings->Tags, (TArray<FString>{"x"}));
	EXPECT_EQ(Settings->NotConfig, 5);
	EXPECT_EQ(Log.Count("NoSuchFamily"), 1) << "the bad entry is reported";

	// Neither project file has a section for this class.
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
	// The project file says 3, so reading 9 back proves that the saved value was used.
	Mutable->Volume = 9;
	Mutable->SaveConfig();
	int32 Saved = 0;
	EXPECT_TRUE(GConfig->GetInt("/Script/CoreUObjectTests.TestSettings", "Volume", Saved, GGameIni));
	EXPECT_EQ(Saved, 9);
	// Neither the saved 9 nor the project's 3, so a reload that did nothing would show up as 1.
	Mutable->Volume = 1;
	Mutable->ReloadConfig();
	EXPECT_EQ(Mutable->Volume, 9);
	// Still two rows: the saved rows do not pile up on top of the project's own.
	EXPECT_EQ(Mutable->Rows.size(), 2u);
	EXPECT_EQ(Mutable->GetDefaultConfigFilename(), Project.GetProjectConfigDir() + "DefaultGame.ini");
	// The default object is shared with the other tests of the process, so the project's value is
	// put back.
	Mutable->Volume = 3;
}

TEST(ConfigProperties, TextsWithLeadingBlanksOrQuotesSurviveSaveAndLoad)
{
	const FScopedTestProject Project(ProjectFiles);
	UTestSettings* Settings = GetMutableDefault<UTestSettings>();
	// The last text holds a real backslash followed by the letter n, not a line break, and must
	// come back as those two characters.
	const TArray<FString> Texts = {"  Indented", " \"quoted\" title", "\"starts with a quote", "trailing  ", "\ttab\tinside", "",
		"back\\slash \\n"};
	for (const FString& Text : Texts)
	{
		SCOPED_TRACE(Text);
		Settings->Title = Text;
		// The second entry shows whether the text before it ended where it should.
		Settings->Tags = {Text, "next"};
		Settings->SaveConfig();
		// Read back from the file, not from the cache.
		Project.ReloadConfig();
		// Overwritten so that a match below can only come from the file.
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

// Floats and doubles go into a config file in the engine's fixed form
// ("60.000000"), with more decimals only where six would change the value;
// whatever form a file holds (an older save's shortest or exponent form, a
// hand-written whole number) reads back.
TEST(ConfigProperties, NumbersAreSavedInTheEnginesFixedFormAndReadInAnyForm)
{
	// No project files are given, so the numbers read back can only come from what the test saves
	// or writes.
	const FScopedTestProject Project;
	UTestNumberSettings* Settings = GetMutableDefault<UTestNumberSettings>();
	const FString Section = UTestNumberSettings::StaticClass()->GetPathName();
	// NaN never equals itself, so two NaNs count as the same here. Negative and positive zero also
	// compare equal, which is why the sign is checked separately below.
	const auto Same = [](double A, double B) { return A == B || (std::isnan(A) && std::isnan(B)); };
	struct FSaved
	{
		float Limit;
		double Scale;
		const char* LimitText;
		const char* ScaleText;
	};
	// Six decimals are enough for 0.1f, since "0.100000" reads back as the same float. They would
	// turn 1e-7 into zero, so a seventh is written, and 0.123456789f needs eight to keep its
	// value.
	const FSaved Saved[] = {
		{60.0f, 60.0, "60.000000", "60.000000"},
		{0.1f, 0.1, "0.100000", "0.100000"},
		{-2.5f, -0.0, "-2.500000", "-0.000000"},
		{1e-7f, 1e-7, "0.0000001", "0.0000001"},
		{0.123456789f, 0.30000000000000004, "0.12345679", "0.30000000000000004"},
		{3.4028235e38f, 1e22, "340282346638528859811704183484516925440.000000", "10000000000000000000000.000000"},
		{NAN, -INFINITY, "nan", "-inf"},
	};
	for (const FSaved& Case : Saved)
	{
		SCOPED_TRACE(Case.LimitText);
		Settings->Limit = Case.Limit;
		Settings->Scale = Case.Scale;
		Settings->Steps = {Case.Limit, 1.5f};
		Settings->Point = FVector2D(0.5, 60.0);
		Settings->SaveConfig();
		Project.ReloadConfig(); // from the file, not the cache
		EXPECT_EQ(GConfig->GetStr(Section, "Limit", GGameIni), Case.LimitText);
		EXPECT_EQ(GConfig->GetStr(Section, "Scale", GGameIni), Case.ScaleText);
		TArray<FString> Steps;
		GConfig->GetArray(Section, "Steps", Steps, GGameIni);
		EXPECT_EQ(Steps, (TArray<FString>{Case.LimitText, "1.500000"}));

		// Cleared to positive zero and empty, so a value that was not read cannot pass for a saved
		// one.
		Settings->Limit = 0.0f;
		Settings->Scale = 0.0;
		Settings->Steps.clear();
		Settings->Point = FVector2D();
		Settings->ReloadConfig();
		EXPECT_TRUE(Same(Settings->Limit, Case.Limit)) << Settings->Limit;
		EXPECT_TRUE(Same(Settings->Scale, Case.Scale)) << Settings->Scale;
		// The only check that notices "-0.000000" coming back without its sign.
		EXPECT_EQ(std::signbit(Settings->Scale), std::signbit(Case.Scale));
		ASSERT_EQ(Settings->Steps.size(), 2u);
		EXPECT_TRUE(Same(Settings->Steps[0], Case.Limit));
		EXPECT_EQ(Settings->Point, FVector2D(0.5, 60.0)) << "a structure keeps its property text";
	}

	struct FRead
	{
		const char* Text;
		float Expected;
	};
	const FRead Read[] = {{"6e+01", 60.0f}, {"60", 60.0f}, {"60.000000", 60.0f}, {"6.0E1", 60.0f}, {"0.1", 0.1f}, {"-1.5e-3", -0.0015f}};
	for (const auto& [Text, Expected] : Read)
	{
		SCOPED_TRACE(Text);
		// Written straight to the file, because SaveConfig would turn the text into the fixed form
		// first.
		Project.WriteFile("Saved/Config/Windows/Game.ini", "[" + Section + "]\nLimit=" + Text + "\n");
		Project.ReloadConfig();
		Settings->Limit = 0.0f;
		Settings->ReloadConfig();
		// An exact comparison: each text must give the very float the literal gives, not a close
		// one.
		EXPECT_EQ(Settings->Limit, Expected);
	}
	Settings->Limit = 0.0f;
	std::remove((Project.GetPlayerConfigDir() + "Game.ini").c_str());
	Project.ReloadConfig();
}
