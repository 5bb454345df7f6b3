// The Camera section of the built-in library: two per-player sliders whose
// values reach each local player's camera settings apart, with their ranges,
// texts and registered tags.

#include "Library/NorvaSettingsDefaultLibrary.h"

#include "Bindings/NorvaSettingCameraBindings.h"
#include "Camera/NorvaSettingsCameraSubsystem.h"
#include "GameplayTagsManager.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Model/NorvaSettingsModel.h"
#include "Storage/NorvaSettingsStorage.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Support/EngineTestFixture.h"
#include "UObject/StrongObjectPtr.h"

namespace
{
/** The context of one local player's settings model. */
class FPlayerContext : public INorvaSettingsContextProvider
{
public:
	// Stores the two pointers as given. Neither is checked here, so the caller must pass objects
	// that outlive this provider.
	FPlayerContext(UGameInstance* InGameInstance, ULocalPlayer* InPlayer) : GameInstance(InGameInstance), Player(InPlayer) {}
	void GetContext(FNorvaSettingContext& OutContext) const override
	{
		// Clears whatever the caller left in the struct, so the fields this provider does not fill
		// come out at their defaults and not with values from an earlier use.
		OutContext = FNorvaSettingContext();
		OutContext.GameInstance = GameInstance;
		OutContext.LocalPlayer = Player;
	}
	// Time stands still at zero, so nothing in these tests can depend on elapsed time.
	double GetTimeSeconds() const override { return 0.0; }

private:
	UGameInstance* GameInstance;
	ULocalPlayer* Player;
};

FString KeyOf(const FText& Text)
{
	return FTextInspector::GetKey(Text).Get("<none>");
}

class FDefaultLibraryCameraTest : public FEngineTestFixture
{
protected:
	void SetUp() override
	{
		// The base fixture and the engine come up before the settings objects are created. The
		// game instance and the first local player used by the tests come from that running
		// engine.
		FEngineTestFixture::SetUp();
		StartEngine();
		Collection.Reset(FNorvaSettingsDefaultLibrary::BuildCollection());
		Storage.Reset(NewObject<UNorvaSettingsMemoryStorage>());
	}
	void TearDown() override
	{
		// Models go first because each was handed a raw pointer to its context. The contexts go
		// next, before the base fixture tears down the engine that their game instance and player
		// pointers refer to.
		Models.Reset();
		Contexts.Reset();
		FEngineTestFixture::TearDown();
	}

	// Builds and loads a per-player model. The player reaches it through the context, while Index
	// only picks the section of the shared storage, so both must name the same player. The
	// returned reference survives later calls because the array holds pointers to models, not the
	// models themselves.
	FNorvaSettingsModel& MakePlayerModel(ULocalPlayer* Player, int32 Index)
	{
		Contexts.Add(MakeUnique<FPlayerContext>(GameInstance(), Player));
		FNorvaSettingsModelConfig Config;
		Config.Scope = ENorvaSettingScope::PerPlayer;
		Config.StorageKey.bPerPlayer = true;
		Config.StorageKey.PlayerIndex = Index;
		Config.Storage = Storage.Get();
		Config.PlatformName = FName("Windows");
		Models.Add(MakeUnique<FNorvaSettingsModel>(Collection.Get(), Contexts.Last().Get(), Config));
		Models.Last()->Load();
		return *Models.Last();
	}

	// Also gives null when the setting found is not a slider, which is why the tests assert on the
	// result before using it.
	UNorvaSettingSlider* Slider(const FGameplayTag& Tag) const { return Cast<UNorvaSettingSlider>(Collection->FindSetting(Tag)); }

	// Strong pointers keep the collection and the storage from garbage collection while the models
	// work with them through raw pointers.
	TStrongObjectPtr<UNorvaSettingsCollection> Collection;
	TStrongObjectPtr<UNorvaSettingsMemoryStorage> Storage;
	TArray<TUniquePtr<FPlayerContext>> Contexts;
	TArray<TUniquePtr<FNorvaSettingsModel>> Models;
};
} // namespace

TEST_F(FDefaultLibraryCameraTest, TwoLocalPlayersKeepTheirOwnCameraSettings)
{
	ULocalPlayer* First = Loop->GetFirstLocalPlayer();
	FString Error;
	// The last argument asks the engine to spawn a player controller too. On failure the result is
	// null and Error holds the reason, which the assertion prints.
	ULocalPlayer* Second = GameInstance()->CreateLocalPlayer(1, Error, true);
	ASSERT_NE(Second, nullptr) << Error;
	FNorvaSettingsModel& FirstModel = MakePlayerModel(First, 0);
	FNorvaSettingsModel& SecondModel = MakePlayerModel(Second, 1);
	UNorvaSettingSlider* FieldOfView = Slider(NorvaSettingsTags::Gameplay_FieldOfView);
	UNorvaSettingSlider* Shake = Slider(NorvaSettingsTags::Camera_Shake);
	ASSERT_NE(FieldOfView, nullptr);
	ASSERT_NE(Shake, nullptr);

	// Both apply at once (Immediate), each to its own player's camera.
	EXPECT_TRUE(FirstModel.SetValue(FieldOfView, "110"));
	// Only the first player's shake is changed. The second player's is left alone on purpose, so
	// the checks below can show it still at 1 and absent from storage.
	EXPECT_TRUE(FirstModel.SetValue(Shake, "0"));
	EXPECT_TRUE(SecondModel.SetValue(FieldOfView, "75"));
	UNorvaSettingsCameraSubsystem* FirstCamera = UNorvaSettingsCameraSubsystem::Get(First);
	UNorvaSettingsCameraSubsystem* SecondCamera = UNorvaSettingsCameraSubsystem::Get(Second);
	EXPECT_FLOAT_EQ(FirstCamera->GetFieldOfView(), 110.0f);
	EXPECT_FLOAT_EQ(FirstCamera->GetCameraShakeScale(), 0.0f);
	EXPECT_FLOAT_EQ(SecondCamera->GetFieldOfView(), 75.0f);
	EXPECT_FLOAT_EQ(SecondCamera->GetCameraShakeScale(), 1.0f);

	FString Value;
	ASSERT_TRUE(SecondModel.GetValue(Shake, Value));
	EXPECT_EQ(Value, "1") << "the second player's shake stayed at its default";
	ASSERT_TRUE(FirstModel.GetValue(FieldOfView, Value));
	EXPECT_EQ(Value, "110");
	// Each player's section of the settings file holds that player's values.
	FNorvaSettingsStorageKey SecondKey;
	SecondKey.bPerPlayer = true;
	SecondKey.PlayerIndex = 1;
	TMap<FName, FString> Section;
	Storage->ReadSection(SecondKey, Section);
	// FindOrAdd yields an empty string for a missing entry, so an unsaved value shows up as a
	// failed comparison and not as a bad access.
	EXPECT_EQ(Section.FindOrAdd(NorvaSettingsTags::Gameplay_FieldOfView.GetTag().GetTagName()), "75");
	EXPECT_EQ(Section.Contains(NorvaSettingsTags::Camera_Shake.GetTag().GetTagName()), 0u) << "never changed by that player";
}

TEST_F(FDefaultLibraryCameraTest, CameraCategoryHoldsFieldOfViewAndShakeAsPerPlayerSliders)
{
	const int32 CameraIndex = 6;
	// Stops the test before the index below could run past the end of the categories. The position
	// is part of what is tested: Camera must be the seventh category.
	ASSERT_GT(int32(Collection->Categories.Num()), CameraIndex);
	const FNorvaSettingsCategory& Category = Collection->Categories[CameraIndex];
	EXPECT_EQ(Category.Tag, NorvaSettingsTags::Category_Camera.GetTag());
	EXPECT_EQ(Category.Icon, FName("Camera"));
	EXPECT_EQ(KeyOf(Category.DisplayName), "CameraCategory");
	// Fatal on a mismatch, because the loop and the checks after it index the first two settings
	// directly.
	ASSERT_EQ(Category.Settings.Num(), 2);

	struct FExpected
	{
		FName Name;
		FGameplayTag Tag;
		UClass* Binding;
		float Min, Max, Step, Default;
		FString ShownAtDefault, ShownAtMin;
	};
	const FExpected Expected[] = {
		{"FieldOfView", NorvaSettingsTags::Gameplay_FieldOfView, UNorvaSettingFieldOfViewBinding::StaticClass(), 60.0f, 120.0f, 1.0f, 90.0f, "90°", "60°"},
		{"CameraShake", NorvaSettingsTags::Camera_Shake, UNorvaSettingCameraShakeBinding::StaticClass(), 0.0f, 1.0f, 0.1f, 1.0f, "100 %", "0 %"},
	};
	for (int32 Index = 0; Index < 2; ++Index)
	{
		const FExpected& Row = Expected[Index];
		const UNorvaSettingSlider* Setting = Cast<UNorvaSettingSlider>(Category.Settings[Index]);
		ASSERT_NE(Setting, nullptr);
		SCOPED_TRACE(Row.Name.ToString());
		EXPECT_EQ(Setting->GetFName(), Row.Name);
		EXPECT_EQ(Setting->Tag, Row.Tag);
		// Passing false makes an unregistered tag come back invalid, without the engine raising an
		// error of its own.
		EXPECT_TRUE(UGameplayTagsManager::Get().RequestGameplayTag(Setting->Tag.GetTagName(), false).IsValid()) << "a registered tag";
		EXPECT_EQ(Setting->GetBinding()->GetClass(), Row.Binding);
		EXPECT_EQ(Setting->Scope, ENorvaSettingScope::PerPlayer);
		EXPECT_EQ(Setting->ApplyMode, ENorvaSettingApplyMode::Immediate);
		EXPECT_FALSE(Setting->bNeedsConfirmation);
		EXPECT_FLOAT_EQ(Setting->MinValue, Row.Min);
		EXPECT_FLOAT_EQ(Setting->MaxValue, Row.Max);
		EXPECT_FLOAT_EQ(Setting->Step, Row.Step);
		EXPECT_FLOAT_EQ(Setting->DefaultValue, Row.Default);
		// Goes from number to stored string to shown text: the field of view default 90 must read
		// "90°", and the shake minimum 0 must read "0 %".
		EXPECT_EQ(Setting->GetValueDisplayText(Setting->FormatValue(Row.Default), {}).ToString(), Row.ShownAtDefault);
		EXPECT_EQ(Setting->GetValueDisplayText(Setting->FormatValue(Row.Min), {}).ToString(), Row.ShownAtMin);
		TArray<FNorvaSettingsCoreSetupProblem> Problems;
		Setting->GetBinding()->ValidateSetup(Setting, Setting->DisplayName, Problems);
		EXPECT_TRUE(Problems.IsEmpty());
	}
	const UNorvaSetting* FieldOfView = Category.Settings[0];
	EXPECT_EQ(FieldOfView->DisplayName.ToString(), "Field of View");
	EXPECT_EQ(KeyOf(FieldOfView->Description), "FieldOfViewDescription");
	EXPECT_EQ(FieldOfView->Keywords.ToString(), "fov");
	EXPECT_TRUE(FieldOfView->Cost.IsSet()) << "processor and graphics card, low";
	EXPECT_EQ(Category.Settings[1]->DisplayName.ToString(), "Camera Shake");
	EXPECT_EQ(KeyOf(Category.Settings[1]->Description), "CameraShakeDescription");
}
