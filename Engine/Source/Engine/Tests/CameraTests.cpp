// Player camera managers: the modifiers a camera creates (defaults, then
// what the "Camera" features append, in list order), the per-frame pass over
// the view, the chain stopping at a modifier that answers true, and the
// shake modifier's active shakes.

#include "CameraTestTypes.h"
#include "EngineTestTypes.h"

#include "Camera/CameraModifier_CameraShake.h"
#include "Camera/CameraModularFeature.h"
#include "Camera/PlayerCameraManager.h"
#include "Features/IModularFeatures.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

namespace
{
struct FTestCameraFeature : ICameraModularFeature
{
	TArray<TSubclassOf<UCameraModifier>> Classes;
	void GetDefaultModifiers(TArray<TSubclassOf<UCameraModifier>>& ModifierClasses) const override
	{
		ModifierClasses.insert(ModifierClasses.end(), Classes.begin(), Classes.end());
	}
};

TArray<UClass*> ClassesOf(const APlayerCameraManager* Camera)
{
	TArray<UClass*> Classes;
	for (UCameraModifier* Modifier : Camera->ModifierList)
	{
		Classes.push_back(Modifier->GetClass());
	}
	return Classes;
}
} // namespace

TEST(CameraTest, FeaturesAppendModifiersToCamerasThatInitialiseLater)
{
	const FScopedTestProject Project;
	FTestCameraFeature Feature;
	// Not a modifier: skipped.
	Feature.Classes = {UHalveTestCameraModifier::StaticClass(), TSubclassOf<UCameraModifier>(UObject::StaticClass()), UWidenTestCameraModifier::StaticClass()};
	IModularFeatures::Get().RegisterModularFeature(ICameraModularFeature::GetModularFeatureName(), &Feature);
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	IModularFeatures::Get().UnregisterModularFeature(ICameraModularFeature::GetModularFeatureName(), &Feature);
	APlayerCameraManager* Camera = Loop.GetWorld()->GetFirstPlayerController()->PlayerCameraManager;
	ASSERT_NE(Camera, nullptr);
	EXPECT_EQ(ClassesOf(Camera), (TArray<UClass*>{UCameraModifier_CameraShake::StaticClass(), UHalveTestCameraModifier::StaticClass(), UWidenTestCameraModifier::StaticClass()}));
	EXPECT_EQ(Camera->ModifierList[1]->GetCameraOwner(), Camera);

	// (90 / 2) + 10 every frame, from the base view again.
	Loop.RunFrames(2, 1.0 / 60.0);
	EXPECT_FLOAT_EQ(Camera->GetCameraCacheView().FOV, 55.0f);
	auto* Widen = Cast<UWidenTestCameraModifier>(Camera->ModifierList[2]);
	EXPECT_EQ(Widen->Calls, 2);

	Camera->LockedFOV = 40.0f;
	Camera->ModifierList[1]->bDisabled = true;
	Loop.RunFrames(1, 1.0 / 60.0);
	EXPECT_FLOAT_EQ(Camera->GetCameraCacheView().FOV, 50.0f);

	// The pending view target gets its own pass.
	Camera->SetPendingViewTarget(Loop.GetWorld()->SpawnActor<AActor>());
	Loop.RunFrames(1, 1.0 / 60.0);
	EXPECT_EQ(Widen->Calls, 5);
}

TEST(CameraTest, AModifierThatAnswersTrueStopsTheOnesAfterIt)
{
	const FScopedTestProject Project;
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	APlayerCameraManager* Camera = Loop.GetWorld()->GetFirstPlayerController()->PlayerCameraManager;
	auto* First = Cast<UWidenTestCameraModifier>(Camera->AddNewCameraModifier(UWidenTestCameraModifier::StaticClass()));
	auto* Second = Cast<UWidenTestCameraModifier>(Camera->AddNewCameraModifier(UWidenTestCameraModifier::StaticClass()));
	ASSERT_TRUE(First && Second);
	First->bStopChain = true;
	Camera->UpdateCamera(0.0f);
	EXPECT_EQ(First->Calls, 1);
	EXPECT_EQ(Second->Calls, 0);
	EXPECT_EQ(Camera->FindCameraModifierByClass(UWidenTestCameraModifier::StaticClass()), First);
}

TEST(CameraTest, ShakesStayActiveUntilTheyFinish)
{
	const FScopedTestProject Project;
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	APlayerCameraManager* Camera = Loop.GetWorld()->GetFirstPlayerController()->PlayerCameraManager;
	auto* Shakes = Cast<UCameraModifier_CameraShake>(Camera->FindCameraModifierByClass(UCameraModifier_CameraShake::StaticClass()));
	ASSERT_NE(Shakes, nullptr);
	UCameraShakeBase* Shake = Shakes->AddCameraShake(UDefaultCameraShakeBase::StaticClass(), 0.5f);
	ASSERT_NE(Shake, nullptr);
	EXPECT_EQ(Shakes->AddCameraShake(UCameraShakeBase::StaticClass()), nullptr) << "abstract";
	EXPECT_FLOAT_EQ(Shake->ShakeScale, 0.5f);
	Loop.RunFrames(1, 1.0 / 60.0); // collects garbage: the active list keeps the shake
	TArray<FActiveCameraShakeInfo> Active;
	Shakes->GetActiveCameraShakes(Active);
	ASSERT_EQ(Active.size(), 1u);
	EXPECT_EQ(Active[0].ShakeInstance, Shake);
	Shake->StopShake();
	Loop.RunFrames(1, 1.0 / 60.0);
	Shakes->GetActiveCameraShakes(Active);
	EXPECT_TRUE(Active.empty());
}
