// Player camera managers: the modifiers a camera creates (defaults, then
// what the "Camera" features append, in list order), the per-frame pass over
// the view, the chain stopping at a modifier that answers true, modifiers
// fading in and out; view-target blends and their notice, cuts, fades,
// shakes with their patterns, and projection through the final view.

#include "CameraTestTypes.h"
#include "EngineTestTypes.h"

#include "Camera/CameraActor.h"
#include "Camera/CameraModifier_CameraShake.h"
#include "Components/CameraComponent.h"
#include "Camera/CameraModularFeature.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "Features/IModularFeatures.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

namespace
{
// Stands in for a game feature that contributes modifiers. It inserts at the end of the array it
// is given, so entries already there keep their place in front.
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
	// The registration has to come before Init, because the camera collects its modifiers while it
	// initialises. The registry is global and is handed a pointer to a local, so the feature is
	// taken out again right after Init; the modifiers already created stay with the camera.
	IModularFeatures::Get().RegisterModularFeature(ICameraModularFeature::GetModularFeatureName(), &Feature);
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	IModularFeatures::Get().UnregisterModularFeature(ICameraModularFeature::GetModularFeatureName(), &Feature);
	APlayerCameraManager* Camera = Loop.GetWorld()->GetFirstPlayerController()->PlayerCameraManager;
	ASSERT_NE(Camera, nullptr);
	// The camera's own shake modifier comes first and the feature's classes follow in list order.
	// The plain UObject class between them leaves neither an entry nor a gap, which is why index 1
	// is the halving modifier and index 2 the widening one.
	EXPECT_EQ(ClassesOf(Camera), (TArray<UClass*>{UCameraModifier_CameraShake::StaticClass(), UHalveTestCameraModifier::StaticClass(), UWidenTestCameraModifier::StaticClass()}));
	EXPECT_EQ(Camera->ModifierList[1]->GetCameraOwner(), Camera);

	// (90 / 2) + 10 every frame, from the base view again; the camera's first view was made as it initialised.
	auto* Widen = Cast<UWidenTestCameraModifier>(Camera->ModifierList[2]);
	EXPECT_EQ(Widen->Calls, 1);
	Loop.RunFrames(2, 1.0 / 60.0);
	EXPECT_FLOAT_EQ(Camera->GetCameraCacheView().FOV, 55.0f);
	EXPECT_EQ(Widen->Calls, 3);

	// With the halving modifier disabled, the locked 40 degrees replace the base of 90 and just
	// the widening is left: 40 + 10 = 50. This frame brings Widen's count to 4.
	Camera->LockedFOV = 40.0f;
	Camera->ModifierList[1]->bDisabled = true;
	Loop.RunFrames(1, 1.0 / 60.0);
	EXPECT_FLOAT_EQ(Camera->GetCameraCacheView().FOV, 50.0f);

	// The pending view target gets its own pass.
	FViewTargetTransitionParams Blend;
	Blend.BlendTime = 1.0f;
	Camera->SetViewTarget(Loop.GetWorld()->SpawnActor<AActor>(), Blend);
	Loop.RunFrames(1, 1.0 / 60.0);
	// The one-second blend is still running after a single frame, so both the current and the
	// pending target are passed through the modifiers: 4 + 2 = 6 calls.
	EXPECT_EQ(Widen->Calls, 6);
}

TEST(CameraTest, AModifierThatAnswersTrueStopsTheOnesAfterIt)
{
	const FScopedTestProject Project;
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	APlayerCameraManager* Camera = Loop.GetWorld()->GetFirstPlayerController()->PlayerCameraManager;
	// Two modifiers of the same class make the order visible: the one added first runs first, and
	// the lookup by class at the end returns that one.
	auto* First = Cast<UWidenTestCameraModifier>(Camera->AddNewCameraModifier(UWidenTestCameraModifier::StaticClass()));
	auto* Second = Cast<UWidenTestCameraModifier>(Camera->AddNewCameraModifier(UWidenTestCameraModifier::StaticClass()));
	ASSERT_TRUE(First && Second);
	First->bStopChain = true;
	// Updating the camera directly gives exactly one pass over the modifiers, so the counts of 1
	// and 0 need no allowance for frames.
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
	// Stopping takes effect in the list by the next frame. Active still holds the entry from the
	// earlier query, so finding it empty also shows that GetActiveCameraShakes replaces the
	// array's contents and does not append to them.
	Shake->StopShake();
	Loop.RunFrames(1, 1.0 / 60.0);
	Shakes->GetActiveCameraShakes(Active);
	EXPECT_TRUE(Active.empty());
}

namespace
{
/** A running engine with the first player's camera and two placed view points. */
class CameraViewTest : public ::testing::Test
{
protected:
	// Places two view points whose differences divide evenly: 400 units in X, 90 degrees of yaw
	// and 30 degrees of field of view (90 against 60). The view is cut to First before the
	// completion counter starts, and a frame of zero length then computes that view without using
	// up any time.
	void SetUp() override
	{
		ASSERT_TRUE(Loop.Init());
		Controller = Loop.GetWorld()->GetFirstPlayerController();
		Camera = Controller->PlayerCameraManager;
		ASSERT_NE(Camera, nullptr);
		First = Loop.GetWorld()->SpawnActor<ATestViewPointActor>();
		Second = Loop.GetWorld()->SpawnActor<ATestViewPointActor>();
		First->ViewLocation = FVector(0.0, 0.0, 100.0);
		First->ViewFOV = 90.0f;
		Second->ViewLocation = FVector(400.0, 0.0, 100.0);
		Second->ViewRotation = FRotator(0.0, 90.0, 0.0);
		Second->ViewFOV = 60.0f;
		Camera->SetViewTarget(First);
		Completions = 0;
		// Besides counting, the handler stores the view target as it is at the moment of the
		// notice. This lets a test check that the switch to the new target happens before
		// listeners are told.
		Camera->OnBlendComplete().AddLambda([this] {
			++Completions;
			TargetAtCompletion = Camera->GetViewTarget();
		});
		Step(0.0);
	}
	void TearDown() override { Loop.Exit(); }

	// One engine frame of the given length. Zero refreshes the view without advancing blends,
	// fades or shakes.
	void Step(double Seconds) { Loop.RunFrames(1, Seconds); }
	static FViewTargetTransitionParams Blend(float Seconds, EViewTargetBlendFunction Function = VTBlend_Linear)
	{
		FViewTargetTransitionParams Params;
		Params.BlendTime = Seconds;
		Params.BlendFunction = Function;
		return Params;
	}

	// Members are built in this order and destroyed in reverse, so the project exists before the
	// engine loop and outlives it.
	const FScopedTestProject Project;
	FEngineLoop Loop;
	APlayerController* Controller = nullptr;
	APlayerCameraManager* Camera = nullptr;
	ATestViewPointActor* First = nullptr;
	ATestViewPointActor* Second = nullptr;
	int32 Completions = 0;
	AActor* TargetAtCompletion = nullptr;
};
} // namespace

TEST(CameraBlendTest, BlendFunctionsWeighTheNewView)
{
	struct FCase
	{
		EViewTargetBlendFunction Function;
		float Exponent;
		float TimePct;
		float Expected;
	};
	// Cubic at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. Ease-in raises the time to the
	// exponent (0.5^2 = 0.25) and ease-out to its inverse (0.25^(1/2) = 0.5). Ease-in-out with
	// exponent 3 gives 0.5 * 0.5^3 = 0.0625 at a quarter and mirrors that to 1 - 0.0625 = 0.9375
	// at three quarters. A time of 1.5 is held at 1, and the pre-blended function gives 1 even at
	// 0.1.
	const FCase Cases[] = {
		{VTBlend_Linear, 2.f, 0.25f, 0.25f},
		{VTBlend_Cubic, 2.f, 0.25f, 0.15625f},
		{VTBlend_Cubic, 2.f, 0.5f, 0.5f},
		{VTBlend_EaseIn, 2.f, 0.5f, 0.25f},
		{VTBlend_EaseOut, 2.f, 0.25f, 0.5f},
		{VTBlend_EaseInOut, 3.f, 0.25f, 0.0625f},
		{VTBlend_EaseInOut, 3.f, 0.75f, 0.9375f},
		{VTBlend_EaseInOut, 3.f, 1.5f, 1.f},
		{VTBlend_PreBlended, 2.f, 0.1f, 1.f},
	};
	for (const FCase& Case : Cases)
	{
		FViewTargetTransitionParams Params;
		Params.BlendFunction = Case.Function;
		Params.BlendExp = Case.Exponent;
		EXPECT_NEAR(Params.GetBlendAlpha(Case.TimePct), Case.Expected, 1e-6) << int32(Case.Function) << " at " << Case.TimePct;
	}
}

TEST_F(CameraViewTest, ABlendMovesTheViewOverItsTimeAndTellsWhenItArrives)
{
	EXPECT_EQ(Camera->GetCameraLocation(), FVector(0.0, 0.0, 100.0));
	Camera->SetViewTarget(Second, Blend(1.0f));
	EXPECT_EQ(Camera->GetViewTarget(), First) << "the old target stays the view target while the blend runs";

	// A quarter of the linear blend: X is 400 * 0.25 = 100, yaw 90 * 0.25 = 22.5 and the field of
	// view 90 - 30 * 0.25 = 82.5.
	Step(0.25);
	EXPECT_NEAR(Camera->GetCameraLocation().X, 100.0, 1e-3);
	EXPECT_NEAR(Camera->GetCameraRotation().Yaw, 22.5, 1e-3);
	EXPECT_NEAR(Camera->GetFOVAngle(), 82.5f, 1e-3);
	Step(0.5);
	EXPECT_NEAR(Camera->GetCameraLocation().X, 300.0, 1e-3);
	EXPECT_EQ(Completions, 0);

	// The steps 0.25, 0.5 and 0.25 add up to exactly 1.0 in binary, so the blend arrives in this
	// frame and not one later through rounding.
	Step(0.25);
	EXPECT_EQ(Completions, 1);
	EXPECT_EQ(TargetAtCompletion, Second) << "the notice comes once the new target is the view target";
	EXPECT_EQ(Camera->GetViewTarget(), Second);
	EXPECT_EQ(Camera->GetCameraLocation(), FVector(400.0, 0.0, 100.0));
	EXPECT_FLOAT_EQ(Camera->GetFOVAngle(), 60.0f);
	// A further frame after the arrival must not send the notice again.
	Step(0.25);
	EXPECT_EQ(Completions, 1);

	// A blend to the target already viewed changes nothing.
	Camera->SetViewTarget(Second, Blend(1.0f));
	EXPECT_FALSE(Camera->PendingViewTarget.Target.IsValid());
}

TEST_F(CameraViewTest, ACutOrANewBlendCancelsTheRunningBlendsNotice)
{
	Camera->SetViewTarget(Second, Blend(1.0f));
	Step(0.5);
	Camera->SetViewTarget(First); // a cut
	EXPECT_EQ(Camera->GetViewTarget(), First);
	EXPECT_FALSE(Camera->PendingViewTarget.Target.IsValid());
	Step(0.1);
	EXPECT_EQ(Camera->GetCameraLocation(), FVector(0.0, 0.0, 100.0)) << "a cut shows the target at once";
	// Two more seconds are twice the length of the cancelled blend, so a notice that was merely
	// postponed would have shown up by now.
	Loop.RunFrames(20, 0.1);
	EXPECT_EQ(Completions, 0);

	// A blend replaced mid-way leaves from the view shown then, without a jump.
	Camera->SetViewTarget(Second, Blend(1.0f));
	Step(0.5);
	ASSERT_NEAR(Camera->GetCameraLocation().X, 200.0, 1e-3);
	Camera->SetViewTarget(First, Blend(1.0f));
	// The zero-length frame shows the starting view of the new blend. It must still be at 200, the
	// point the first blend had reached, and not at Second's 400. Half of the new blend then
	// covers half of the way from 200 to 0, which is 100.
	Step(0.0);
	EXPECT_NEAR(Camera->GetCameraLocation().X, 200.0, 1e-3);
	Step(0.5);
	EXPECT_NEAR(Camera->GetCameraLocation().X, 100.0, 1e-3);
	Step(0.5);
	EXPECT_EQ(Completions, 1) << "only the blend that arrived tells";
	EXPECT_EQ(Camera->GetViewTarget(), First);

	// A target that goes away leaves the view with the controller.
	Camera->SetViewTarget(Second);
	// Destroying the target that is being viewed makes the controller the view target at the next
	// frame. Passing null to SetViewTarget has the same result.
	Second->Destroy();
	Step(0.1);
	EXPECT_EQ(Camera->GetViewTarget(), Controller);
	Camera->SetViewTarget(nullptr);
	EXPECT_EQ(Camera->GetViewTarget(), Controller);
}

TEST_F(CameraViewTest, APlacedCameraShowsItsComponentsView)
{
	ACameraActor* Placed = Loop.GetWorld()->SpawnActor<ACameraActor>(FVector(10.0, 20.0, 30.0), FRotator(-15.0, 120.0, 0.0));
	ASSERT_NE(Placed, nullptr);
	ASSERT_NE(Placed->GetCameraComponent(), nullptr);
	Placed->GetCameraComponent()->SetFieldOfView(55.0f);
	// The target is set through the controller this time, which must hand it on to the camera
	// manager. Position, rotation and field of view all differ from the fixture's two view points,
	// so a view left over from them cannot pass.
	Controller->SetViewTarget(Placed);
	Step(0.1);
	EXPECT_EQ(Controller->GetViewTarget(), Placed);
	EXPECT_TRUE(Camera->GetCameraLocation().Equals(FVector(10.0, 20.0, 30.0), 1e-6));
	EXPECT_TRUE(Camera->GetCameraRotation().Equals(FRotator(-15.0, 120.0, 0.0), 1e-6));
	EXPECT_FLOAT_EQ(Camera->GetFOVAngle(), 55.0f);
}

TEST_F(CameraViewTest, FadesRunToTheirEndAmountOrHoldThere)
{
	Camera->StartCameraFade(1.0f, 0.0f, 0.5f, FLinearColor::Black);
	EXPECT_TRUE(Camera->bEnableFading);
	EXPECT_FLOAT_EQ(Camera->FadeAmount, 1.0f) << "fully black until the first frame";
	// 0.125 s is a quarter of the 0.5 s fade, so the amount falls from 1 to 0.75. The next 0.375 s
	// completes the fade exactly.
	Step(0.125);
	EXPECT_NEAR(Camera->FadeAmount, 0.75f, 1e-5);
	Step(0.375);
	EXPECT_FLOAT_EQ(Camera->FadeAmount, 0.0f);
	EXPECT_FALSE(Camera->bEnableFading) << "a fade that does not hold ends with its time";

	// The last argument asks the fade to hold. Four frames of 0.125 s run for twice its 0.25 s, so
	// the amount is checked well after the end and must still be 1.
	Camera->StartCameraFade(0.0f, 1.0f, 0.25f, FLinearColor(1.0f, 0.0f, 0.0f), false, true);
	Loop.RunFrames(4, 0.125);
	EXPECT_FLOAT_EQ(Camera->FadeAmount, 1.0f);
	EXPECT_TRUE(Camera->bEnableFading) << "held";
	EXPECT_EQ(Camera->FadeColor, FLinearColor(1.0f, 0.0f, 0.0f));
	Camera->StopCameraFade();
	EXPECT_FALSE(Camera->bEnableFading);

	Camera->StartCameraFade(0.2f, 0.8f, 0.0f, FLinearColor::Black);
	Step(0.0);
	EXPECT_FLOAT_EQ(Camera->FadeAmount, 0.8f) << "no time: at the end amount at once";
}

TEST_F(CameraViewTest, ACameraCutLastsTheFrameItWasAskedFor)
{
	Camera->SetGameCameraCutThisFrame();
	EXPECT_TRUE(Camera->GetGameCameraCutThisFrame());
	Step(0.1);
	EXPECT_FALSE(Camera->GetGameCameraCutThisFrame()) << "the next frame starts without it";

	// Asked for during a frame's actors, it is there for that frame's view.
	bool bSeenAtViewTime = false;
	// The handler asks for a cut after the actors have ticked, and the blend's notice reads the
	// flag during the view update of the same frame. The blend lasts 0.05 s and the step 0.1 s, so
	// the notice is certain to come in that one step.
	const FDelegateHandle Tick = FWorldDelegates::OnWorldPostActorTick.AddLambda([&](UWorld*, ELevelTick, float) { Camera->SetGameCameraCutThisFrame(); });
	const FDelegateHandle Seen = Camera->OnBlendComplete().AddLambda([&] { bSeenAtViewTime = Camera->GetGameCameraCutThisFrame(); });
	Camera->SetViewTarget(Second, Blend(0.05f));
	Step(0.1);
	// Both handlers capture locals by reference, and the world delegate is static, so they are
	// removed before those locals go out of scope.
	FWorldDelegates::OnWorldPostActorTick.Remove(Tick);
	Camera->OnBlendComplete().Remove(Seen);
	EXPECT_TRUE(bSeenAtViewTime);
}

TEST_F(CameraViewTest, AShakePatternLivesItsDurationAndMovesTheViewByItsScale)
{
	UCameraShakeBase* Shake = Camera->StartCameraShake(UTestDipShake::StaticClass(), 2.0f);
	ASSERT_NE(Shake, nullptr);
	auto* Pattern = Cast<UTestDipShakePattern>(Shake->GetRootShakePattern());
	ASSERT_NE(Pattern, nullptr);
	EXPECT_EQ(Pattern->GetShakeInstance(), Shake);
	EXPECT_EQ(Pattern->Calls, (TArray<FString>{"Start"}));

	Step(0.0625);
	// A quarter of its 0.25 s: the dip is sin(45°) of 0.6 degrees, times the scale of 2.
	EXPECT_NEAR(Camera->GetCameraRotation().Pitch, -FMath::Sin(UE_PI * 0.25) * 0.6 * 2.0, 1e-4);
	// Half of the duration is the deepest point: sin(90°) * 0.6 degrees * scale 2 = 1.2, negative
	// because the view dips.
	Step(0.0625);
	EXPECT_NEAR(Camera->GetCameraRotation().Pitch, -1.2, 1e-4);

	// A single-instance shake started again restarts the one playing.
	EXPECT_EQ(Camera->StartCameraShake(UTestDipShake::StaticClass(), 1.0f), Shake);
	EXPECT_EQ(Pattern->Calls.Last(), "Restart");
	Loop.RunFrames(3, 0.0625);
	TArray<FActiveCameraShakeInfo> Active;
	Camera->CachedCameraShakeMod->GetActiveCameraShakes(Active);
	ASSERT_EQ(Active.Num(), 1) << "0.1875 s of its 0.25 s";
	Step(0.0625);
	Camera->CachedCameraShakeMod->GetActiveCameraShakes(Active);
	EXPECT_TRUE(Active.IsEmpty());
	// The frame its time ran out in ends it without another update.
	EXPECT_EQ(Pattern->Calls, (TArray<FString>{"Start", "Update", "Update", "Restart", "Update", "Update", "Update", "Teardown"}));
	EXPECT_NEAR(Camera->GetCameraRotation().Pitch, 0.0, 1e-4) << "back where it started";

	// Stopped early: gone at once.
	UCameraShakeBase* Again = Camera->StartCameraShake(UTestDipShake::StaticClass());
	ASSERT_NE(Again, nullptr);
	// No frame runs between the stop and the query, so the stop itself has to take the shake off
	// the active list.
	Camera->StopCameraShake(Again);
	Camera->CachedCameraShakeMod->GetActiveCameraShakes(Active);
	EXPECT_TRUE(Active.IsEmpty());
	EXPECT_EQ(Camera->StartCameraShake(UCameraShakeBase::StaticClass()), nullptr) << "abstract";
}

TEST_F(CameraViewTest, ModifiersFadeInAndOutBeforeTheyAreDisabled)
{
	auto* Zoom = Cast<UTestZoomCameraModifier>(Camera->AddNewCameraModifier(UTestZoomCameraModifier::StaticClass()));
	ASSERT_NE(Zoom, nullptr);
	// Passing true skips the fade-out, so the next frame already shows the unmodified 90 degrees.
	// The fade-in below therefore starts from an alpha of 0.
	Zoom->DisableModifier(true);
	Step(0.1);
	EXPECT_FLOAT_EQ(Camera->GetFOVAngle(), 90.0f);

	Zoom->EnableModifier();
	// Half of the 0.25 s fade gives an alpha of 0.5, and the modifier scales the view by 1 - 0.5 *
	// alpha: 90 * 0.75 = 67.5. The following 0.25 s would overshoot, but alpha stops at 1 and the
	// view at 45.
	Step(0.125);
	EXPECT_NEAR(Zoom->Alpha, 0.5f, 1e-5);
	EXPECT_NEAR(Camera->GetFOVAngle(), 67.5f, 1e-3);
	Step(0.25);
	EXPECT_NEAR(Camera->GetFOVAngle(), 45.0f, 1e-3);

	// Without the immediate flag the modifier stays enabled while alpha runs back from 1 to 0,
	// passing the same 67.5 halfway. It counts as disabled once alpha reaches 0.
	Zoom->DisableModifier();
	EXPECT_FALSE(Zoom->IsDisabled()) << "it fades out first";
	Step(0.125);
	EXPECT_NEAR(Camera->GetFOVAngle(), 67.5f, 1e-3);
	Step(0.125);
	EXPECT_TRUE(Zoom->IsDisabled());
	EXPECT_FLOAT_EQ(Camera->GetFOVAngle(), 90.0f);
	EXPECT_TRUE(Camera->RemoveCameraModifier(Zoom));
	// The modifier has already left the list, so a second removal reports false.
	EXPECT_FALSE(Camera->RemoveCameraModifier(Zoom));
}

TEST_F(CameraViewTest, ProjectionFollowsTheViewFieldOfViewAndPlayerRectangle)
{
	// Looking along +X from the origin with a 90-degree field of view on a 1920x1080 view.
	First->ViewLocation = FVector::ZeroVector;
	Step(0.0);
	FVector2D ViewportSize;
	Controller->GetLocalPlayer()->ViewportClient->GetViewportSize(ViewportSize);
	// The pixel values below are worked out for this size, so the test stops here if the viewport
	// has another one.
	ASSERT_EQ(ViewportSize, FVector2D(1920.0, 1080.0));

	struct FCase
	{
		FVector World;
		bool bOnScreen;
		FVector2D Screen;
	};
	// At 90 degrees a sideways offset equal to the distance lands half the width, 960 pixels, from
	// the centre. So (200, -50) gives 960 - 0.25 * 960 = 720. The vertical direction uses the same
	// 960 pixels per unit of slope because the horizontal field of view is the one kept: a rise of
	// 50 at distance 100 gives 540 - 480 = 60. Points behind the camera or on its plane have no
	// screen position.
	const FCase Cases[] = {
		{FVector(100.0, 0.0, 0.0), true, FVector2D(960.0, 540.0)},
		{FVector(100.0, 100.0, 0.0), true, FVector2D(1920.0, 540.0)}, // 45 degrees right: the edge
		{FVector(200.0, -50.0, 0.0), true, FVector2D(720.0, 540.0)},
		{FVector(100.0, 0.0, 50.0), true, FVector2D(960.0, 540.0 - 0.5 * (1920.0 / 1080.0) * 540.0)},
		{FVector(-100.0, 0.0, 0.0), false, FVector2D(-1.0, -1.0)}, // behind the camera
		{FVector(0.0, 100.0, 0.0), false, FVector2D(-1.0, -1.0)},  // on the camera plane
	};
	for (const FCase& Case : Cases)
	{
		FVector2D Screen(-1.0, -1.0);
		EXPECT_EQ(UGameplayStatics::ProjectWorldToScreen(Controller, Case.World, Screen), Case.bOnScreen) << Case.World.ToString();
		EXPECT_NEAR(Screen.X, Case.Screen.X, 1e-6) << Case.World.ToString();
		EXPECT_NEAR(Screen.Y, Case.Screen.Y, 1e-6) << Case.World.ToString();
	}

	// The ray under a pixel goes back through the point.
	FVector Origin, Direction;
	// The pixel (720, 540) is where (200, -50, 0) landed above, so the direction must be that
	// vector scaled to length 1, about (0.970, -0.243, 0).
	ASSERT_TRUE(Controller->DeprojectScreenPositionToWorld(720.0f, 540.0f, Origin, Direction));
	EXPECT_NEAR(Direction.X, 200.0 / FMath::Sqrt(200.0 * 200.0 + 50.0 * 50.0), 1e-6);
	EXPECT_NEAR(Direction.Y, -50.0 / FMath::Sqrt(200.0 * 200.0 + 50.0 * 50.0), 1e-6);
	EXPECT_NEAR(Origin.X, 10.0, 1e-6) << "the ray starts on the near plane";

	// The lower half of a split screen: the same view in its own rectangle.
	ULocalPlayer* LocalPlayer = Controller->GetLocalPlayer();
	// The player's rectangle is now 1920x540, starting 540 pixels down. A point with slope 0.5 to
	// the right lands at 960 + 480 = 1440, and the vertical centre lies at 540 + 270 = 810.
	LocalPlayer->Origin = FVector2D(0.0, 0.5);
	LocalPlayer->Size = FVector2D(1.0, 0.5);
	FVector2D Screen;
	ASSERT_TRUE(Controller->ProjectWorldLocationToScreen(FVector(100.0, 50.0, 0.0), Screen));
	EXPECT_NEAR(Screen.X, 960.0 + 0.5 * 960.0, 1e-6);
	EXPECT_NEAR(Screen.Y, 540.0 + 270.0, 1e-6);
	// The extra true asks for a position relative to the player's own rectangle, which takes the
	// 540 offset off again: 810 - 540 = 270.
	ASSERT_TRUE(Controller->ProjectWorldLocationToScreen(FVector(100.0, 50.0, 0.0), Screen, true));
	EXPECT_NEAR(Screen.Y, 270.0, 1e-6);
	LocalPlayer->Origin = FVector2D(0.0, 0.0);
	LocalPlayer->Size = FVector2D(1.0, 1.0);

	// Keeping the vertical field of view instead: 45 degrees up is the top edge.
	LocalPlayer->AspectRatioAxisConstraint = AspectRatio_MaintainYFOV;
	// With 90 degrees kept vertically, a slope of 1 spans half the height: 540 - 540 = 0. Keeping
	// the horizontal angle would put the same point at 540 - 960 = -420, above the screen.
	ASSERT_TRUE(UGameplayStatics::ProjectWorldToScreen(Controller, FVector(100.0, 0.0, 100.0), Screen));
	EXPECT_NEAR(Screen.Y, 0.0, 1e-6);
	LocalPlayer->AspectRatioAxisConstraint = AspectRatio_MaintainXFOV;

	// Starting from (5, 5) shows that a call without a player does write the output: it returns
	// false and sets the position to zero.
	FVector2D Untouched(5.0, 5.0);
	EXPECT_FALSE(UGameplayStatics::ProjectWorldToScreen(nullptr, FVector::ZeroVector, Untouched));
	EXPECT_EQ(Untouched, FVector2D(0.0, 0.0));
}
