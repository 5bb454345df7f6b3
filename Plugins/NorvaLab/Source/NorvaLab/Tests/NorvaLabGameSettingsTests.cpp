/*
 * Checks the showcase's settings object and its save object: which input content the defaults
 * name, how references resolve or get reported, and how a save travels through its slot. The
 * settings tests work on the one shared settings object, so the test that changes it holds a
 * scoped copy that puts the values back. Reported problems gather in a captured list, and each
 * expected count depends on the calls before it in the same test. The save tests write either into
 * a scoped project directory or to a save system that refuses to write.
 */
#include "Game/NorvaLabGameSettings.h"
#include "Game/NorvaLabPlayerController.h"
#include "Game/NorvaLabSave.h"
#include "NorvaLabGameTestFixture.h"
#include "NorvaLabTestTypes.h"

#include "InputAction.h"
#include "InputMappingContext.h"
#include "Kismet/GameplayStatics.h"
#include "Logging/MessageLog.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
/** A platform whose save games cannot be written. */
class FFailingSaveGameSystem : public FMemorySaveGameSystem
{
public:
	// Only the write is replaced. Loads and existence checks keep the base class's behaviour, so a
	// test can still ask whether a slot exists after the refused write.
	bool SaveGame(bool, const TCHAR*, const int32, const TArray<uint8>&) override { return false; }
};

// Installs a save system for the enclosing scope without owning it, so the system must be declared
// first and outlive this object. The end of the scope sets null instead of the earlier system, so
// an inner scope would also end an outer one.
struct FScopedSaveGameSystem
{
	explicit FScopedSaveGameSystem(ISaveGameSystem* System) { IPlatformFeaturesModule::Get().SetSaveGameSystem(System); }
	~FScopedSaveGameSystem() { IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr); }
};

// Action and key must match in the same mapping. Actions are compared by address, so the caller
// passes the loaded asset, not a copy of it.
bool Maps(const UInputMappingContext& Context, const UInputAction* Action, const FKey& Key)
{
	for (const FEnhancedActionKeyMapping& Mapping : Context.GetMappings())
	{
		if (Mapping.Action == Action && Mapping.Key == Key)
		{
			return true;
		}
	}
	return false;
}
} // namespace

TEST(NorvaLabGameSettings, DefaultsNameTheShowcasesInputContentWhichLoadsWithAFirstPersonsKeys)
{
	// Read without a scoped copy, so these values hold only if tests that change the settings have
	// put them back.
	const UNorvaLabGameSettings* Settings = UNorvaLabGameSettings::Get();
	EXPECT_EQ(Settings->GetCategoryName(), FName("Plugins"));
	EXPECT_TRUE(Settings->bStartInMenu);
	EXPECT_EQ(Settings->MenuCameraTag, FName("NorvaLabMenuCamera"));
	EXPECT_FLOAT_EQ(Settings->EnterPlaySeconds, 0.9f);
	EXPECT_TRUE(Settings->PlayerControllerClass.IsNull());
	EXPECT_EQ(Settings->MoveAction.ToString(), "/NorvaLab/Input/IA_NorvaLab_Move.IA_NorvaLab_Move");
	EXPECT_EQ(Settings->DefaultContext.ToString(), "/NorvaLab/Input/IMC_NorvaLab_Default.IMC_NorvaLab_Default");

	struct FActionCase
	{
		// Points into the settings object, so that a failing check can print the path of the
		// reference.
		const TSoftObjectPtr<UInputAction>* Reference;
		EInputActionValueType ValueType;
		// The keys that must be mapped; a further key in the context does not fail the test.
		TArray<FKey> Keys;
	};
	const FActionCase Cases[] = {
		{&Settings->MoveAction, EInputActionValueType::Axis2D, {EKeys::W, EKeys::A, EKeys::S, EKeys::D, EKeys::Gamepad_Left2D}},
		{&Settings->LookAction, EInputActionValueType::Axis2D, {EKeys::Mouse2D, EKeys::Gamepad_Right2D}},
		{&Settings->JumpAction, EInputActionValueType::Boolean, {EKeys::SpaceBar, EKeys::Gamepad_FaceButton_Bottom}},
		{&Settings->CrouchAction, EInputActionValueType::Boolean, {EKeys::C, EKeys::LeftControl, EKeys::Gamepad_FaceButton_Right}},
		{&Settings->SprintAction, EInputActionValueType::Boolean, {EKeys::LeftShift, EKeys::Gamepad_LeftThumbstick}},
		{&Settings->AimAction, EInputActionValueType::Boolean, {EKeys::RightMouseButton, EKeys::Gamepad_LeftTriggerAxis}},
		{&Settings->InteractAction, EInputActionValueType::Boolean, {EKeys::E, EKeys::Gamepad_FaceButton_Left, EKeys::Gamepad_RightTriggerAxis}},
		{&Settings->PauseAction, EInputActionValueType::Boolean, {EKeys::Escape, EKeys::Gamepad_Special_Right}},
	};
	UInputMappingContext* Context = Settings->DefaultContext.LoadSynchronous();
	ASSERT_TRUE(Context);
	for (const FActionCase& Case : Cases)
	{
		UInputAction* Action = UNorvaLabGameSettings::LoadAction(*Case.Reference);
		// The action is dereferenced right below, so a failed load has to end the test here.
		ASSERT_TRUE(Action) << Case.Reference->ToString();
		EXPECT_EQ(Action->ValueType, Case.ValueType) << Case.Reference->ToString();
		for (const FKey& Key : Case.Keys)
		{
			EXPECT_TRUE(Maps(*Context, Action, Key)) << Case.Reference->ToString() << " " << Key.ToString();
		}
	}
	EXPECT_TRUE(UNorvaLabGameSettings::LoadAction(Settings->PauseAction)->bTriggerWhenPaused) << "the menus hear the pause key while paused";
}

TEST(NorvaLabGameSettings, ActionsAndTheControllerClassResolveOrAreReported)
{
	FScopedGameSettings Settings;
	FNorvaSettingsCoreSetupProblemCapture Problems;
	Problems.Begin();

	// An empty reference counts as a choice and stays silent, while the path set next names an
	// asset that is not there and gives exactly one report.
	Settings->MoveAction.Reset();
	EXPECT_EQ(Settings->LoadActionOrReport(Settings->MoveAction), nullptr);
	EXPECT_EQ(Problems.Problems.Num(), 0) << "an empty action is no problem";
	Settings->MoveAction = TSoftObjectPtr<UInputAction>(FSoftObjectPath("/NorvaLab/Input/IA_Deleted.IA_Deleted"));
	EXPECT_EQ(Settings->LoadActionOrReport(Settings->MoveAction), nullptr);
	ASSERT_EQ(Problems.Problems.Num(), 1);
	EXPECT_EQ(Problems.Problems[0].Message.ToString(),
		"Norva Showcase: the input action /NorvaLab/Input/IA_Deleted.IA_Deleted cannot be loaded, so the player does not respond to it.");
	// This path leads to an asset that does load but has the wrong type, so the null comes from
	// the type and not from a missing asset.
	Settings->MoveAction = TSoftObjectPtr<UInputAction>(Settings->DefaultContext.ToSoftObjectPath());
	EXPECT_EQ(UNorvaLabGameSettings::LoadAction(Settings->MoveAction), nullptr) << "a context is no action";

	// Emptied so that the counts for the controller class start at 0 again.
	Problems.Problems.Reset();
	EXPECT_EQ(Settings->ResolvePlayerControllerClass(), nullptr);
	EXPECT_EQ(Problems.Problems.Num(), 0) << "none named";
	// Going through a path gets the unrelated class past the compiler's type check, so the
	// mismatch can only show when the class is resolved.
	Settings->PlayerControllerClass = TSoftClassPtr<ANorvaLabPlayerController>(FSoftObjectPath(ANorvaLabTestForeignController::StaticClass()));
	EXPECT_EQ(Settings->ResolvePlayerControllerClass(), nullptr);
	ASSERT_EQ(Problems.Problems.Num(), 1);
	EXPECT_TRUE(Problems.Problems[0].Message.ToString().StartsWith("Norva Showcase: the player controller class /Script/"));
	EXPECT_EQ(Problems.Problems[0].Context.Get(), UNorvaLabGameSettings::Get());
	Settings->PlayerControllerClass = TSoftClassPtr<ANorvaLabPlayerController>(FSoftObjectPath("/Game/Missing/BP_Controller.BP_Controller_C"));
	EXPECT_EQ(Settings->ResolvePlayerControllerClass(), nullptr);
	// The list was not emptied in between: one report for the foreign class and one for the
	// missing one.
	EXPECT_EQ(Problems.Problems.Num(), 2);
	Settings->PlayerControllerClass = TSoftClassPtr<ANorvaLabPlayerController>(FSoftObjectPath(ANorvaLabPlayerController::StaticClass()));
	EXPECT_EQ(Settings->ResolvePlayerControllerClass(), ANorvaLabPlayerController::StaticClass());
	Problems.End();
	// The message log is shared by the whole process, so the reports made here must not stay for
	// later tests.
	FMessageLogStore::Get().Clear(NorvaSettingsCore::GetMessageLogName());
}

TEST(NorvaLabSave, LoadGivesDefaultsWithoutWritingIgnoresAForeignClassAndReadsBackWhatWasSaved)
{
	FScopedTestProject Project;
	const FString File = Project.Path("Saved/SaveGames/NorvaLab.sav");

	UNorvaLabSave* Fresh = UNorvaLabSave::Load();
	ASSERT_TRUE(Fresh);
	EXPECT_TRUE(Fresh->bShowcaseView);
	EXPECT_FALSE(Fresh->bMenuOpened);
	EXPECT_TRUE(Fresh->Layout.IsNone() && Fresh->Theme.IsNone() && Fresh->Density.IsNone());
	EXPECT_FALSE(Project.FileExists(File)) << "nothing is written until Save";

	const TStrongObjectPtr<UNorvaLabTestForeignSave> Foreign(NewObject<UNorvaLabTestForeignSave>());
	// Uses the slot name and user index that the showcase's save uses, so the next Load finds a
	// file, but one holding another class.
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Foreign.Get(), TEXT("NorvaLab"), 0));
	UNorvaLabSave* Ignored = UNorvaLabSave::Load();
	ASSERT_TRUE(Ignored);
	EXPECT_TRUE(Ignored->bShowcaseView) << "a fresh save, not the other class's values";

	// Each value set here differs from its default, so a Load that fell back to a fresh save would
	// fail below. The write also replaces the foreign save in the slot.
	Fresh->Layout = "Drawer";
	Fresh->Density = "Compact";
	Fresh->bMenuOpened = true;
	Fresh->bShowcaseView = false;
	ASSERT_TRUE(UNorvaLabSave::Save(Fresh));
	EXPECT_TRUE(Project.FileExists(File));
	const UNorvaLabSave* Back = UNorvaLabSave::Load();
	ASSERT_TRUE(Back);
	// A different object shows that the values came through the slot and not from the instance
	// still in memory.
	EXPECT_NE(Back, Fresh);
	EXPECT_EQ(Back->Layout, FName("Drawer"));
	EXPECT_EQ(Back->Density, FName("Compact"));
	EXPECT_TRUE(Back->bMenuOpened);
	EXPECT_FALSE(Back->bShowcaseView);
}

TEST(NorvaLabSave, AFailedWriteAnswersFalseAndLeavesTheSlotAsItWas)
{
	FFailingSaveGameSystem System;
	FScopedSaveGameSystem Installed(&System);
	UNorvaLabSave* Save = UNorvaLabSave::Load();
	Save->bMenuOpened = true;
	EXPECT_FALSE(UNorvaLabSave::Save(Save));
	// Asks the failing system too, which has stored nothing, so the refused write has left no slot
	// behind.
	EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(TEXT("NorvaLab"), 0));
	EXPECT_FALSE(UNorvaLabSave::Save(nullptr));
}
