// Camera settings: the per-player subsystem, the camera feature that gives
// every later camera manager the framework's modifiers, the field-of-view
// rule, and the two modifiers on a running camera.

#include "Subsystems/SharedSubsystemTestTypes.h"
#include "Camera/CameraActor.h"
#include "Camera/CameraModifier_CameraShake.h"
#include "Camera/CameraModularFeature.h"
#include "Camera/NorvaSettingsCameraModifiers.h"
#include "Camera/NorvaSettingsCameraSubsystem.h"
#include "Camera/NorvaSettingsFieldOfView.h"
#include "Camera/PlayerCameraManager.h"
#include "Camera/CameraTestTypes.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Support/EngineTestFixture.h"
#include "Features/IModularFeatures.h"
#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"
#include "Module/NorvaSettingsModuleState.h"
#include "StereoRendering.h"

#include <cmath>

namespace
{
// 16:9 as width over height. Its inverse, 0.5625, turns a horizontal half tangent into the
// vertical one in the expected values below.
constexpr float Wide = 1.7777778f;

// Turns the tangent of half an angle into the full angle in degrees. The factor 360 / pi joins the
// change from radians with the doubling, so a half tangent of 1.0 gives 90.
double Degrees(double HalfTangent)
{
	return FMath::Atan(HalfTangent) * 360.0 / 3.14159265358979323846;
}
// The inverse of Degrees. Fields of view are scaled by this tangent and not by the angle itself:
// 90 degrees gives 1.0 and 110 degrees gives about 1.428.
double HalfTangent(double Degrees)
{
	return FMath::Tan(Degrees * 3.14159265358979323846 / 360.0);
}

// A stereo device that does nothing but report itself as switched on, enough to put the modifier
// into its stereo case.
struct FStereoForTest : IStereoRendering
{
	bool IsStereoEnabled() const override { return true; }
};

// Runs a real player camera and hands out the pieces under test. A test stores values in
// Subsystem, runs a Frame so that the camera applies its modifiers, and then reads the outcome
// from the camera's cached view or from a shake.
class FCameraSettingsTest : public FEngineTestFixture
{
protected:
	// The pieces are driven by hand here: no player's settings start on their own.
	FScopedNoSettingsSubsystems NoSettingsSubsystems;
	// The feature is registered before the engine starts because it reaches only camera managers
	// initialized afterwards. Registered later, the first player's camera would lack both
	// modifiers and the lookups by class in the tests would find nothing.
	void SetUp() override
	{
		FEngineTestFixture::SetUp();
		NorvaSettings::RegisterCameraFeature();
		StartEngine();
		Player = Loop->GetFirstLocalPlayer();
		Subsystem = UNorvaSettingsCameraSubsystem::Get(Player);
		ASSERT_NE(Subsystem, nullptr);
		Camera = World()->GetFirstPlayerController()->PlayerCameraManager;
		ASSERT_NE(Camera, nullptr);
	}
	// Modular features are held in a process-wide registry, so the feature is taken out again
	// before the engine goes down and does not carry over into the next test.
	void TearDown() override
	{
		NorvaSettings::UnregisterCameraFeature();
		FEngineTestFixture::TearDown();
	}
	// Advances the engine by a single frame of 1/60 second. A stored value shows in the view only
	// after this, since the modifiers run during the camera update.
	void Frame() { Loop->RunFrames(1, 1.0 / 60.0); }
	// The field of view of the last camera update with the modifiers already applied, not the
	// camera's own DefaultFOV.
	float ViewFOV() const { return Camera->GetCameraCacheView().FOV; }

	ULocalPlayer* Player = nullptr;
	UNorvaSettingsCameraSubsystem* Subsystem = nullptr;
	APlayerCameraManager* Camera = nullptr;
};
} // namespace

TEST_F(FCameraSettingsTest, SubsystemStartsEmptyAndStoresWhatBindingsGive)
{
	// 0 stands for no field of view stored. For the shake scale the getter answers a neutral 1.0,
	// so only the optional below tells "nothing stored" from a stored 1.0.
	EXPECT_FLOAT_EQ(Subsystem->GetFieldOfView(), 0.0f);
	EXPECT_FLOAT_EQ(Subsystem->GetCameraShakeScale(), 1.0f);
	EXPECT_FALSE(Subsystem->GetStoredShakeScale().IsSet());
	// Negative scales are raised to 0 when stored, while large ones pass through unchanged.
	Subsystem->SetCameraShakeScale(-2.0f);
	EXPECT_FLOAT_EQ(Subsystem->GetCameraShakeScale(), 0.0f);
	Subsystem->SetCameraShakeScale(2.5f);
	EXPECT_FLOAT_EQ(Subsystem->GetCameraShakeScale(), 2.5f) << "no upper limit";
	// 200 lies above the 170 degrees that the computation allows. The subsystem keeps the raw
	// number, and the limit is applied when the view is computed.
	Subsystem->SetFieldOfView(200.0f, 80.0f, false, true);
	EXPECT_FLOAT_EQ(Subsystem->GetFieldOfView(), 200.0f) << "stored as given";
	EXPECT_FLOAT_EQ(Subsystem->GetFieldOfViewRecord()->DesignFieldOfView, 80.0f);

	EXPECT_EQ(Subsystem->GetAspectRatioAxisConstraint(), Player->AspectRatioAxisConstraint);
	// Size is the player's fraction of the viewport, so half the width must give half the view
	// size. The comparison uses the ratio and needs no fixed viewport resolution.
	Player->Size = FVector2D(0.5, 1.0);
	const FVector2D Half = Subsystem->GetViewSize();
	Player->Size = FVector2D(1.0, 1.0);
	EXPECT_DOUBLE_EQ(Half.X * 2.0, Subsystem->GetViewSize().X) << "the player's share of a split screen";
	// The client is kept and put back because the engine still needs it after this check.
	UGameViewportClient* Client = Player->ViewportClient;
	Player->ViewportClient = nullptr;
	EXPECT_EQ(Subsystem->GetViewSize(), FVector2D(0.0, 0.0)) << "no viewport";
	Player->ViewportClient = Client;

	EXPECT_EQ(UNorvaSettingsCameraSubsystem::Get(nullptr), nullptr);
	EXPECT_EQ(UNorvaSettingsCameraSubsystem::GetForController(Camera), Subsystem);
	EXPECT_EQ(UNorvaSettingsCameraSubsystem::GetForController(nullptr), nullptr);
	// Spawned without InitializeFor, this manager has no controller to lead to a local player. The
	// steps below add a controller that has no local player, and the lookup must answer null in
	// both cases.
	APlayerCameraManager* Loose = World()->SpawnActor<APlayerCameraManager>();
	EXPECT_EQ(UNorvaSettingsCameraSubsystem::GetForController(Loose), nullptr) << "no owning controller";
	APlayerController* Remote = World()->SpawnActor<APlayerController>();
	Loose->InitializeFor(Remote);
	EXPECT_EQ(UNorvaSettingsCameraSubsystem::GetForController(Loose), nullptr) << "a controller without a local player";
}

TEST_F(FCameraSettingsTest, TheFeatureAddsTheModifiersAfterTheGamesOwnOnce)
{
	// SetUp has already registered the feature. This second call must leave the count at 1, or
	// each new camera manager would be given the modifiers twice.
	NorvaSettings::RegisterCameraFeature();
	EXPECT_EQ(IModularFeatures::Get().GetModularFeatureImplementationCount(ICameraModularFeature::GetModularFeatureName()), 1);
	// This class lists a game modifier of its own in its defaults, which shows that the
	// framework's modifiers are placed behind the engine's and the game's.
	APlayerCameraManager* Made = World()->SpawnActor<AGameCameraManagerForTest>();
	Made->InitializeFor(World()->GetFirstPlayerController());
	TArray<UClass*> Classes;
	for (UCameraModifier* Modifier : Made->ModifierList)
	{
		Classes.Add(Modifier->GetClass());
	}
	// The whole list is compared, so a duplicate, a missing entry or a changed order fails here.
	EXPECT_EQ(Classes, (TArray<UClass*>{UCameraModifier_CameraShake::StaticClass(), UGameCameraModifierForTest::StaticClass(),
						   UNorvaSettingsShakeScaleModifier::StaticClass(), UNorvaSettingsFieldOfViewModifier::StaticClass()}));
	EXPECT_EQ(Made->ModifierList[2]->Priority, 120);
	EXPECT_EQ(Made->ModifierList[3]->Priority, 252);

	NorvaSettings::UnregisterCameraFeature();
	// Unregistering twice must be harmless. TearDown relies on that too, as it makes yet another
	// call after this test.
	NorvaSettings::UnregisterCameraFeature();
	EXPECT_EQ(IModularFeatures::Get().GetModularFeatureImplementationCount(ICameraModularFeature::GetModularFeatureName()), 0);
	APlayerCameraManager* Later = World()->SpawnActor<APlayerCameraManager>();
	Later->InitializeFor(World()->GetFirstPlayerController());
	EXPECT_EQ(Later->ModifierList.Num(), 1) << "only the engine's shake modifier";
}

// Checks the rule as a pure function, without an engine or a camera. Each case gives the stored
// record and the facts about the view, and expects the horizontal field in degrees plus the axis
// constraint the view should switch to, if there is one.
TEST(FieldOfViewTest, ComputationTable)
{
	using EConstraint = EAspectRatioAxisConstraint;
	// One row of the table. Override stays unset where the result must leave the view's axis
	// constraint alone.
	struct FCase
	{
		const char* Name;
		FNorvaSettingsFieldOfViewRecord Record;
		FNorvaSettingsFieldOfViewInput Input;
		double Expected;
		TOptional<EConstraint> Override;
	};
	// The first two numbers are the player's choice and the design value. Equal values give a
	// factor of 1 and leave the camera's field as it is; the third enables the rule for narrow
	// screens.
	const FNorvaSettingsFieldOfViewRecord At90{90, 90, true, false};
	// The factor here is tan(55) / tan(45), about 1.428. A camera at 60 degrees has a half tangent
	// of 0.577, so the product 0.825 gives about 79 degrees, where scaling the angle itself would
	// give 73.3.
	const FNorvaSettingsFieldOfViewRecord At110{110, 90, true, false};
	// Builds the input for a view without a fixed aspect ratio. Screen is the aspect ratio of the
	// player's area, 0 when there is no view size, and bOverridden says that the view brings its
	// own axis constraint, which turns the narrow-screen rule off.
	const auto Unconstrained = [](float Camera, float ViewAspect, float Screen, EConstraint Constraint, bool bOverridden = false, bool bLegacy = false) {
		return FNorvaSettingsFieldOfViewInput{Camera, ViewAspect, false, Screen, Constraint, bOverridden, bLegacy};
	};
	// Builds the input for a view with a fixed aspect ratio on a 16:9 screen, so that the view's
	// shape and the screen's shape can differ.
	const auto Constrained = [](float Camera, float ViewAspect, EConstraint Constraint) {
		return FNorvaSettingsFieldOfViewInput{Camera, ViewAspect, true, Wide, Constraint, false, false};
	};
	// With the vertical field kept, the horizontal half tangent grows with the width: 0.5625 * 21
	// / 9 is 1.3125, about 105.4 degrees instead of 90.
	const double TwentyOneByNine = 21.0 / 9.0;
	// The last four cases hold the limits of 1 and 170 degrees. A choice of 300 has to be limited
	// before the tangent is taken, because tan(150) is negative and limiting the final angle alone
	// would give 1 and not 170. A design value of 0 ends at 170, and a choice that is not a number
	// ends at 1. On 4:3 the narrow rule keeps 110 by asking for the horizontal constraint; without
	// it the half tangent 1.428 * 0.75 gives about 93.9.
	const TArray<FCase> Cases = {
		{"design value keeps the camera", {75, 75, true, false}, Unconstrained(60, Wide, Wide, AspectRatio_MaintainXFOV), 60, {}},
		{"16:9 keeps 90", At90, Unconstrained(90, Wide, Wide, AspectRatio_MaintainYFOV), 90, {}},
		{"16:9 becomes 110", At110, Unconstrained(90, Wide, Wide, AspectRatio_MaintainYFOV), 110, {}},
		{"camera 60 is tan-scaled", At110, Unconstrained(60, Wide, Wide, AspectRatio_MaintainXFOV), Degrees(HalfTangent(60) * HalfTangent(110)), {}},
		{"21:9 widens the horizontal field", At90, Unconstrained(90, float(TwentyOneByNine), float(TwentyOneByNine), AspectRatio_MaintainYFOV),
			Degrees(0.5625 * TwentyOneByNine), {}},
		{"4:3 keeps the horizontal field", At110, Unconstrained(90, Wide, 4.0f / 3.0f, AspectRatio_MaintainYFOV), 110, AspectRatio_MaintainXFOV},
		{"4:3 with the view's own constraint", At110, Unconstrained(90, 4.0f / 3.0f, 4.0f / 3.0f, AspectRatio_MaintainYFOV, true),
			Degrees(HalfTangent(110) * 0.5625 * 4.0 / 3.0), {}},
		{"4:3 without the narrow rule", {110, 90, false, false}, Unconstrained(90, 4.0f / 3.0f, 4.0f / 3.0f, AspectRatio_MaintainYFOV),
			Degrees(HalfTangent(110) * 0.5625 * 4.0 / 3.0), {}},
		{"legacy vertical matrix", At110, Unconstrained(90, Wide, Wide, AspectRatio_MaintainYFOV, false, true), Degrees(HalfTangent(110) * 0.5625), {}},
		{"zero view size, major axis", At110, Unconstrained(90, Wide, 0, AspectRatio_MajorAxisFOV), 110, {}},
		{"zero view size, vertical", At110, Unconstrained(90, Wide, 0, AspectRatio_MaintainYFOV), 110, {}},
		{"major axis on a tall screen", At110, Unconstrained(90, 0.5f, 0.5f, AspectRatio_MajorAxisFOV), Degrees(HalfTangent(110) * 0.5625 * 0.5), {}},
		{"constrained 4:3 keeps the horizontal", At110, Constrained(90, 4.0f / 3.0f, AspectRatio_MaintainYFOV), 110, {}},
		{"constrained 21:9 vertical", At90, Constrained(90, float(TwentyOneByNine), AspectRatio_MaintainYFOV), Degrees(0.5625 * TwentyOneByNine), {}},
		{"constrained major axis", At110, Constrained(90, float(TwentyOneByNine), AspectRatio_MajorAxisFOV), 110, {}},
		{"chosen above 170", {300, 90, true, false}, Unconstrained(90, Wide, Wide, AspectRatio_MaintainXFOV), 170, {}},
		{"camera below 1", At90, Unconstrained(-5, Wide, Wide, AspectRatio_MaintainXFOV), 1, {}},
		{"design of 0", {90, 0, true, false}, Unconstrained(90, Wide, Wide, AspectRatio_MaintainXFOV), 170, {}},
		{"not a number", {std::nanf(""), 90, true, false}, Unconstrained(90, Wide, Wide, AspectRatio_MaintainXFOV), 1, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FNorvaSettingsFieldOfViewResult Result = NorvaSettings::ComputeFieldOfView(Case.Record, Case.Input);
		EXPECT_NEAR(Result.FieldOfView, Case.Expected, 1e-3);
		// Compared for each case, so an override that nobody asked for fails as well as a missing
		// one.
		EXPECT_EQ(Result.AxisConstraint, Case.Override);
	}
}

TEST_F(FCameraSettingsTest, FieldOfViewModifierScalesTheGamesViewsOnly)
{
	Frame();
	EXPECT_FLOAT_EQ(ViewFOV(), 90.0f) << "nothing stored: the camera is left alone";
	Player->AspectRatioAxisConstraint = AspectRatio_MaintainYFOV;
	ASSERT_NE(Player->ViewportClient, nullptr);
	// 1920 by 1080 is 16:9, where keeping the vertical field leaves the horizontal 110 unchanged
	// and the narrow-screen rule does not apply.
	Player->ViewportClient->SetViewportSize(FVector2D(1920, 1080));
	Subsystem->SetFieldOfView(110.0f, 90.0f, true, false);
	Frame();
	EXPECT_NEAR(ViewFOV(), 110.0f, 1e-3);

	// A 4:3 split of the screen keeps the horizontal field and says so.
	Player->ViewportClient->SetViewportSize(FVector2D(1440, 1080));
	Frame();
	EXPECT_NEAR(ViewFOV(), 110.0f, 1e-3);
	EXPECT_EQ(Camera->GetCameraCacheView().AspectRatioAxisConstraint, TOptional<EAspectRatioAxisConstraint>(AspectRatio_MaintainXFOV));
	// Back to 16:9, so that the checks below depend on the view target alone.
	Player->ViewportClient->SetViewportSize(FVector2D(1920, 1080));

	// A placed camera has a field of view chosen for its shot. With the last argument of
	// SetFieldOfView false, the modifier leaves such a view alone.
	ACameraActor* Placed = World()->SpawnActor<ACameraActor>();
	Camera->SetViewTarget(Placed);
	Frame();
	EXPECT_FLOAT_EQ(ViewFOV(), 90.0f) << "a camera actor's view";
	Subsystem->SetFieldOfView(110.0f, 90.0f, true, true);
	Frame();
	EXPECT_NEAR(ViewFOV(), 110.0f, 1e-3) << "unless the binding asks for camera actors too";

	// The camera actor option is still on here, so the return to 90 can only come from the stereo
	// check. The device belongs to the global engine object and is removed again right after.
	GEngine->StereoRenderingDevice = MakeShared<FStereoForTest>();
	Frame();
	EXPECT_FLOAT_EQ(ViewFOV(), 90.0f) << "stereo";
	GEngine->StereoRenderingDevice.Reset();

	// Orthographic views are never changed.
	FMinimalViewInfo Ortho;
	Ortho.ProjectionMode = ECameraProjectionMode::Orthographic;
	// Called directly because the running camera is a perspective one. The stored 110 is still in
	// force and stereo is off again, so the untouched 90 shows the effect of the projection mode
	// alone.
	Camera->FindCameraModifierByClass(UNorvaSettingsFieldOfViewModifier::StaticClass())->ModifyCamera(0.0f, Ortho);
	EXPECT_FLOAT_EQ(Ortho.FOV, 90.0f);
}

// Changes one input at a time, namely the choice, the design value, the camera, the console
// variable and the viewport, and expects the very next frame to show it. A result reused from an
// earlier frame must therefore depend on all of these.
TEST_F(FCameraSettingsTest, FieldOfViewFollowsEachChangeOnTheNextFrame)
{
	Player->AspectRatioAxisConstraint = AspectRatio_MaintainYFOV;
	ASSERT_NE(Player->ViewportClient, nullptr);
	Player->ViewportClient->SetViewportSize(FVector2D(1920, 1080));
	Subsystem->SetFieldOfView(110.0f, 90.0f, true, false);
	Frame();
	// The second frame has the same inputs. Scaling the already scaled 110 once more would give
	// about 127.8 degrees.
	Frame();
	EXPECT_NEAR(ViewFOV(), 110.0f, 1e-3) << "an unchanged frame";
	Subsystem->SetFieldOfView(100.0f, 90.0f, true, false);
	Frame();
	EXPECT_NEAR(ViewFOV(), 100.0f, 1e-3) << "the player's choice";
	// Choice and design value are now equal, so the factor is 1 and the camera's own 90 comes back
	// although 100 is stored.
	Subsystem->SetFieldOfView(100.0f, 100.0f, true, false);
	Frame();
	EXPECT_NEAR(ViewFOV(), 90.0f, 1e-3) << "the design value";
	Camera->DefaultFOV = 80.0f;
	Frame();
	EXPECT_NEAR(ViewFOV(), 80.0f, 1e-3) << "the game's camera";

	IConsoleVariable* Legacy = IConsoleManager::Get().FindConsoleVariable(TEXT("r.UseLegacyMaintainYFOVViewMatrix"));
	ASSERT_NE(Legacy, nullptr);
	// Console variables outlive the test, which is why the value is set back to 0 below.
	Legacy->Set(1);
	Frame();
	// The half tangent of 80 degrees is 0.839, and 0.839 * 0.5625 is 0.472, which gives about 50.5
	// degrees.
	EXPECT_NEAR(ViewFOV(), Degrees(HalfTangent(80.0) * 0.5625), 1e-3) << "the legacy vertical matrix";
	Legacy->Set(0);
	Frame();
	EXPECT_NEAR(ViewFOV(), 80.0f, 1e-3);

	// A 4:3 split of the screen keeps the horizontal field, and the wide screen again does not.
	Player->ViewportClient->SetViewportSize(FVector2D(1440, 1080));
	Frame();
	EXPECT_EQ(Camera->GetCameraCacheView().AspectRatioAxisConstraint, TOptional<EAspectRatioAxisConstraint>(AspectRatio_MaintainXFOV));
	Player->ViewportClient->SetViewportSize(FVector2D(1920, 1080));
	Frame();
	// The override has to vanish from the view with its cause; a leftover one would keep the
	// horizontal field on the wide screen.
	EXPECT_FALSE(Camera->GetCameraCacheView().AspectRatioAxisConstraint.IsSet());
}

// The modifier writes its product into the same ShakeScale that the game sets, so it has to tell
// its own last value from a new one by the game and remember the game's base.
TEST_F(FCameraSettingsTest, ShakeScaleFollowsTheGamesBaseWithoutCompounding)
{
	auto* Shakes = Cast<UCameraModifier_CameraShake>(Camera->FindCameraModifierByClass(UCameraModifier_CameraShake::StaticClass()));
	auto* ScaleModifier = Cast<UNorvaSettingsShakeScaleModifier>(Camera->FindCameraModifierByClass(UNorvaSettingsShakeScaleModifier::StaticClass()));
	ASSERT_TRUE(Shakes && ScaleModifier);
	UCameraShakeBase* Shake = Shakes->AddCameraShake(UDefaultCameraShakeBase::StaticClass(), 0.8f);
	Frame();
	EXPECT_FLOAT_EQ(Shake->ShakeScale, 0.8f) << "no scale stored yet";

	// One frame's worth of input. An unset member means that nobody writes that value before the
	// frame.
	struct FStep
	{
		TOptional<float> PlayerScale;
		TOptional<float> GameSets;
		float Expected;
	};
	// The base is 0.8, so a scale of 0.5 gives 0.4, and the two idle frames must stay there
	// instead of falling to 0.2 and 0.1. The game then writes 2.0, which becomes the new base and
	// gives 1.0. A scale of 0 silences the shake without losing the base, so 1.5 afterwards gives
	// 3.0.
	for (const FStep& Step : {FStep{0.5f, {}, 0.4f}, FStep{{}, {}, 0.4f}, FStep{{}, {}, 0.4f}, FStep{{}, 2.0f, 1.0f}, FStep{0.0f, {}, 0.0f},
			 FStep{1.5f, {}, 3.0f}})
	{
		if (Step.PlayerScale)
		{
			Subsystem->SetCameraShakeScale(*Step.PlayerScale);
		}
		if (Step.GameSets)
		{
			Shake->ShakeScale = *Step.GameSets;
		}
		Frame();
		EXPECT_FLOAT_EQ(Shake->ShakeScale, Step.Expected);
	}
	EXPECT_EQ(ScaleModifier->GetTrackedShakeCount(), 1);
	Shake->StopShake();
	Frame();
	Frame();
	EXPECT_EQ(ScaleModifier->GetTrackedShakeCount(), 0) << "a finished shake is forgotten";
}

TEST_F(FCameraSettingsTest, TheModifiersFollowChangesOfTheViewTargetAndTheModifierList)
{
	Player->AspectRatioAxisConstraint = AspectRatio_MaintainYFOV;
	ASSERT_NE(Player->ViewportClient, nullptr);
	Player->ViewportClient->SetViewportSize(FVector2D(1920, 1080));
	Subsystem->SetFieldOfView(110.0f, 90.0f, true, false);
	Frame();
	EXPECT_NEAR(ViewFOV(), 110.0f, 1e-3);
	Camera->SetViewTarget(World()->SpawnActor<ACameraActor>());
	Frame();
	EXPECT_FLOAT_EQ(ViewFOV(), 90.0f) << "a camera actor's view";
	Camera->SetViewTarget(nullptr);
	Frame();
	EXPECT_NEAR(ViewFOV(), 110.0f, 1e-3) << "the player's own view again";
	// A different camera actor from the first, so the answer must come from the current target and
	// not from one seen earlier.
	Camera->SetViewTarget(World()->SpawnActor<ACameraActor>());
	Frame();
	EXPECT_FLOAT_EQ(ViewFOV(), 90.0f) << "another camera actor";

	Subsystem->SetCameraShakeScale(0.5f);
	auto* First = Cast<UCameraModifier_CameraShake>(Camera->FindCameraModifierByClass(UCameraModifier_CameraShake::StaticClass()));
	ASSERT_NE(First, nullptr);
	UCameraShakeBase* FirstShake = First->AddCameraShake(UDefaultCameraShakeBase::StaticClass(), 1.0f);
	Frame();
	EXPECT_FLOAT_EQ(FirstShake->ShakeScale, 0.5f);
	// Added while the camera runs, so the scale modifier has to notice the longer list and pick up
	// this modifier's shakes too.
	auto* Second = Cast<UCameraModifier_CameraShake>(Camera->AddNewCameraModifier(UCameraModifier_CameraShake::StaticClass()));
	ASSERT_NE(Second, nullptr);
	UCameraShakeBase* SecondShake = Second->AddCameraShake(UDefaultCameraShakeBase::StaticClass(), 2.0f);
	Frame();
	// Noticing the new list must not take the scaled 0.5 as a fresh base, which would turn it into
	// 0.25.
	EXPECT_FLOAT_EQ(FirstShake->ShakeScale, 0.5f);
	EXPECT_FLOAT_EQ(SecondShake->ShakeScale, 1.0f) << "a shake modifier added later";

	// A list of the same length whose last entry is no longer a shake modifier.
	const int32 Listed = Camera->ModifierList.Num();
	// One modifier goes and another comes, so the length alone does not reveal the change.
	ASSERT_TRUE(Camera->RemoveCameraModifier(Second));
	ASSERT_NE(Camera->AddNewCameraModifier(UCameraModifier::StaticClass()), nullptr);
	ASSERT_EQ(Camera->ModifierList.Num(), Listed);
	// A new scale makes a wrongly kept shake visible: SecondShake has the base 2.0 and would drop
	// to 0.5 if it were still followed.
	Subsystem->SetCameraShakeScale(0.25f);
	Frame();
	EXPECT_FLOAT_EQ(FirstShake->ShakeScale, 0.25f);
	EXPECT_FLOAT_EQ(SecondShake->ShakeScale, 1.0f) << "the removed modifier's shake is left alone";
}
