// Custom bindings through a real model: a Blueprint's out parameters
// (default, options, proposals) and results reach the model, applied values
// come with the player's context, a script override may call the native
// default, and a native subclass may replace one.

#include "Bindings/CustomBindingTestTypes.h"

#include "Definitions/NorvaSettingKinds.h"
#include "Support/SettingsModelTestFixture.h"

TEST_F(FSettingsModelTest, CustomBindingOutParametersReachTheModel)
{
	UNorvaSettingChoice* Difficulty = Collection.AddChoice("Test.Custom.Difficulty", {}, ENorvaSettingApplyMode::OnApply, ENorvaSettingScope::PerPlayer);
	Difficulty->bOptionsFromBinding = true;
	UCustomTestDifficultyBinding* Binding = NewObject<UCustomTestDifficultyBinding>(Difficulty);
	Difficulty->SetBinding(Binding);
	UNorvaSettingAction* Suggest = Collection.AddAction("Test.Custom.Suggest", ENorvaSettingScope::PerPlayer);
	Suggest->SetBinding(NewObject<UCustomTestDifficultyBinding>(Suggest));
	ULocalPlayer* Player = NewObject<ULocalPlayer>();
	Provider.LocalPlayer = Player;
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel(nullptr, ENorvaSettingScope::PerPlayer);
	Model->Load();

	TArray<FNorvaSettingOption> Options;
	Model->GetOptions(Difficulty, Options);
	ASSERT_EQ(Options.Num(), 3);
	EXPECT_EQ(Options[2].Id, FName("Hard"));
	EXPECT_FALSE(Binding->bParentAnswered) << "the native default gives no options";
	EXPECT_EQ(Model->GetDefaultValue(Difficulty), "Hard");
	EXPECT_EQ(EntryOf(*Model, Difficulty).Value, "Hard");

	// Applied values arrive as text with the player's context.
	Binding->Applied.Reset();
	ASSERT_TRUE(Model->SetValue(Difficulty, "normal"));
	Model->Apply({}, nullptr, false);
	ASSERT_EQ(Binding->Applied.Num(), 1);
	EXPECT_EQ(Binding->Applied[0].Value, "Normal");
	EXPECT_EQ(Binding->Applied[0].Player, Player);
	EXPECT_TRUE(Model->IsRestartNeeded(Difficulty));
	EXPECT_EQ(Model->GetRestartText(Difficulty).ToString(), "Restart to play on Normal");

	// The action's Blueprint fills the proposals; the model takes them as new values.
	ASSERT_TRUE(Model->ExecuteAction(Suggest));
	EXPECT_EQ(EntryOf(*Model, Difficulty).Value, "Normal") << "the action proposes only for its own setting";
	Suggest->SetBinding(Binding);
	ASSERT_TRUE(Model->ExecuteAction(Suggest));
	EXPECT_EQ(EntryOf(*Model, Difficulty).Value, "Easy");
	Model->Shutdown();
}

TEST_F(FSettingsModelTest, CustomBindingNativeSubclassReplacesOneDefault)
{
	UNorvaSettingToggle* Missing = Collection.AddToggle("Test.Custom.Missing", ENorvaSettingApplyMode::OnApply);
	Missing->SetBinding(NewObject<UCustomTestMissingFeatureBinding>(Missing));
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel();
	Model->Load();

	EXPECT_FALSE(Model->IsSupported(Missing));
	FText Reason;
	EXPECT_FALSE(Model->GetLockReason(Missing, Reason)) << "the other events keep their defaults";
	EXPECT_FALSE(Model->IsRestartNeeded(Missing));
	EXPECT_TRUE(Missing->GetBinding()->CallHasSavedValue(Model->MakeContext()));
	Model->Shutdown();
}
