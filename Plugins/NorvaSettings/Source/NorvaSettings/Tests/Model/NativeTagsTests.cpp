/*
 * Pins the gameplay tags that the NorvaSettings module registers natively. ModuleTags picks them
 * out of the engine-wide registry by module name, and the first two tests walk that list: one
 * checks that each tag is valid and carries its comment, the other checks order, name shape and
 * the count per category. The last test reaches a few tags through their code constants instead.
 * Nothing is set up first, because the registrations already exist when the tests run.
 */
#include "Definitions/NorvaSettingsTags.h"

#include "GameplayTagsManager.h"
#include "Misc/StringUtils.h"

#include <gtest/gtest.h>


namespace
{
TArray<const FNativeGameplayTag*> ModuleTags()
{
	TArray<const FNativeGameplayTag*> Tags;
	for (const FNativeGameplayTag* Tag : FNativeGameplayTag::GetRegisteredNativeTags())
	{
		// The registry also lists native tags of other modules, so without this filter the counts
		// would depend on what else is linked in.
		if (Tag->GetModuleName() == FName("NorvaSettings"))
		{
			Tags.Add(Tag);
		}
	}
	return Tags;
}
} // namespace

TEST(NorvaSettingsNativeTags, AllHundredAndTwentyAreValidWithoutATagTable)
{
	// This program reads no tag table at all: only the native registrations make these tags exist.
	const TArray<const FNativeGameplayTag*> Tags = ModuleTags();
	ASSERT_EQ(Tags.Num(), 120);
	for (const FNativeGameplayTag* Native : Tags)
	{
		const FGameplayTag Tag = Native->GetTag();
		ASSERT_TRUE(Tag.IsValid());
		// With false as second argument, an unknown name gives an empty tag instead of an error,
		// so a missing registration shows up as a failed comparison.
		EXPECT_EQ(FGameplayTag::RequestGameplayTag(Tag.GetTagName(), false), Tag);
		EXPECT_TRUE(FGameplayTag::IsValidGameplayTagString(Tag.ToString()));
		EXPECT_EQ(Native->GetPluginName(), FName("NorvaSettings"));
		EXPECT_TRUE(Native->GetDevComment().StartsWith(TEXT("Norva Settings: "), ESearchCase::CaseSensitive)) << Tag.ToString();
		EXPECT_EQ(UGameplayTagsManager::Get().GetTagDevComment(Tag), Native->GetDevComment());
	}
	// Parents come with them, so hierarchy queries work.
	EXPECT_TRUE(FGameplayTag(NorvaSettingsTags::Controls_InvertLookY).MatchesTag(FGameplayTag::RequestGameplayTag(FName("Norva.Settings.Controls"), false)));
}

TEST(NorvaSettingsNativeTags, NineCategoriesAndTheSettingCountsPerCategory)
{
	TMap<FString, int32> SettingsPerArea;
	TArray<FString> Categories;
	FString Previous;
	for (const FNativeGameplayTag* Native : ModuleTags())
	{
		const FString Name = Native->GetTag().ToString();
		// Registered in the module's order: by tag name, byte by byte.
		EXPECT_LT(Previous, Name);
		// Previous starts empty, so the first name passes; the strict comparison also rejects a
		// duplicate.
		Previous = Name;
		TArray<FString> Parts;
		Name.ParseIntoArray(Parts, TEXT("."));
		// Stops the test before Parts is indexed, since a shorter name would read past the end.
		ASSERT_EQ(Parts.Num(), 4) << Name;
		ASSERT_EQ(Parts[0], "Norva");
		ASSERT_EQ(Parts[1], "Settings");
		if (Parts[2] == "Category")
		{
			Categories.Add(Parts[3]);
			EXPECT_EQ(Native->GetDevComment(), "Norva Settings: the " + Parts[3] + " category of the built-in library.");
		}
		else
		{
			++SettingsPerArea.FindOrAdd(Parts[2]);
		}
	}
	EXPECT_EQ(Categories, (TArray<FString>{"Accessibility", "Audio", "Camera", "Controls", "Display", "Gameplay", "Graphics", "Language", "Picture"}));
	// These counts add up to 111; with the nine category tags that makes the 120 expected above,
	// so a new setting changes both numbers.
	const TMap<FString, int32> Expected = {{"Accessibility", 16}, {"Audio", 14}, {"Camera", 1}, {"Controls", 30}, {"Display", 11},
		{"Gameplay", 2}, {"Graphics", 28}, {"Language", 3}, {"Picture", 6}};
	EXPECT_EQ(SettingsPerArea, Expected);
}

TEST(NorvaSettingsNativeTags, CodeNamesTheTagsDirectly)
{
	EXPECT_EQ(FGameplayTag(NorvaSettingsTags::Controls_InvertLookY).ToString(), "Norva.Settings.Controls.InvertLookY");
	EXPECT_EQ(FGameplayTag(NorvaSettingsTags::Category_Graphics).ToString(), "Norva.Settings.Category.Graphics");
	EXPECT_EQ(FGameplayTag(NorvaSettingsTags::Camera_Shake).ToString(), "Norva.Settings.Camera.Shake");
	EXPECT_EQ(NorvaSettingsTags::Display_Resolution.GetDevComment(), "Norva Settings: screen resolution (1920x1080).");
	// Names compare ignoring case, as tags are names.
	EXPECT_EQ(FGameplayTag::RequestGameplayTag(FName("norva.settings.audio.master"), false), FGameplayTag(NorvaSettingsTags::Audio_Master));
}
