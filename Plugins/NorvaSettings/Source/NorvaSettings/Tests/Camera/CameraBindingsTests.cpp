// The field-of-view and camera-shake bindings: values kept per local player
// and reaching each player's camera, what they refuse, the facts the field
// of view shows and the setup checks.

#include "Subsystems/SharedSubsystemTestTypes.h"
#include "Bindings/NorvaSettingCameraBindings.h"
#include "Camera/NorvaSettingsCameraSubsystem.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "GameFramework/PlayerController.h"
#include "Definitions/NorvaSettingKinds.h"
#include "StereoRendering.h"
#include "Support/EngineTestFixture.h"

namespace
{
// Reports stereo rendering as on without any device behind it, which is enough to make the
// field-of-view binding call itself unsupported.
struct FStereoDisplay : IStereoRendering
{
	bool IsStereoEnabled() const override { return true; }
};

// Runs the two camera bindings without a settings model: each test builds a context for a player,
// calls the binding with it, and reads the result from that player's camera subsystem or camera
// manager.
class FCameraBindingsTest : public FEngineTestFixture
{
protected:
	// The pieces are driven by hand here: no player's settings start on their own.
	FScopedNoSettingsSubsystems NoSettingsSubsystems;
	void SetUp() override
	{
		FEngineTestFixture::SetUp();
		// The camera feature is registered before the engine starts, so that it is already there
		// when the first local player comes up. TearDown takes it away again before the base class
		// ends the engine.
		NorvaSettings::RegisterCameraFeature();
		StartEngine();
		FieldOfView = NewObject<UNorvaSettingFieldOfViewBinding>();
		Shake = NewObject<UNorvaSettingCameraShakeBinding>();
		Kept = {TStrongObjectPtr<UObject>(FieldOfView), TStrongObjectPtr<UObject>(Shake)};
	}
	void TearDown() override
	{
		NorvaSettings::UnregisterCameraFeature();
		FEngineTestFixture::TearDown();
	}

	// A null player gives a context without player and controller, which the tests use to show
	// that applying a value for nobody does no harm.
	FNorvaSettingContext ContextOf(ULocalPlayer* Player) const
	{
		FNorvaSettingContext Context;
		Context.GameInstance = GameInstance();
		Context.LocalPlayer = Player;
		Context.PlayerController = Player ? Player->GetPlayerController(World()) : nullptr;
		return Context;
	}

	TArray<FString> FactsFor(ULocalPlayer* Player, const FString& Value)
	{
		TArray<FNorvaSettingFact> Facts;
		FieldOfView->CallGetFacts(ContextOf(Player), Value, Facts);
		TArray<FString> Texts;
		for (const FNorvaSettingFact& Fact : Facts)
		{
			Texts.Add(Fact.Text.ToString());
		}
		return Texts;
	}

	UNorvaSettingFieldOfViewBinding* FieldOfView = nullptr;
	UNorvaSettingCameraShakeBinding* Shake = nullptr;
	// The fixture is not a UObject, so the garbage collector does not see the two raw pointers
	// above. These strong references keep both bindings alive while frames run.
	TArray<TStrongObjectPtr<UObject>> Kept;
};
} // namespace

TEST_F(FCameraBindingsTest, EachLocalPlayerKeepsItsOwnFieldOfViewAndShake)
{
	ULocalPlayer* First = Loop->GetFirstLocalPlayer();
	FString Error;
	// The last argument asks for a player controller to be spawned as well. ContextOf and the
	// camera checks at the end of the test need one for the second player.
	ULocalPlayer* Second = GameInstance()->CreateLocalPlayer(1, Error, true);
	ASSERT_NE(Second, nullptr) << Error;
	UNorvaSettingsCameraSubsystem* FirstCamera = UNorvaSettingsCameraSubsystem::Get(First);
	UNorvaSettingsCameraSubsystem* SecondCamera = UNorvaSettingsCameraSubsystem::Get(Second);
	ASSERT_NE(FirstCamera, SecondCamera);

	FieldOfView->CallApplyValue(ContextOf(First), "110");
	Shake->CallApplyValue(ContextOf(First), "0");
	FieldOfView->CallApplyValue(ContextOf(Second), "70");
	Shake->CallApplyValue(ContextOf(Second), "0.5");
	EXPECT_FLOAT_EQ(FirstCamera->GetFieldOfView(), 110.0f);
	EXPECT_FLOAT_EQ(SecondCamera->GetFieldOfView(), 70.0f);
	EXPECT_FLOAT_EQ(FirstCamera->GetCameraShakeScale(), 0.0f);
	EXPECT_FLOAT_EQ(SecondCamera->GetCameraShakeScale(), 0.5f);

	// Each player's camera follows that player's value (game cameras at the design value of 90, full-screen 16:9 views).
	Second->Size = First->Size;
	// The camera managers work out their cached view while the world ticks, so the new angles can
	// be read there only after frames have run.
	Loop->RunFrames(2, 1.0 / 60.0);
	const APlayerCameraManager* FirstView = First->GetPlayerController(World())->PlayerCameraManager;
	const APlayerCameraManager* SecondView = Second->GetPlayerController(World())->PlayerCameraManager;
	ASSERT_NE(FirstView, nullptr);
	ASSERT_NE(SecondView, nullptr);
	EXPECT_NEAR(FirstView->GetCameraCacheView().FOV, 110.0f, 1e-3f);
	EXPECT_NEAR(SecondView->GetCameraCacheView().FOV, 70.0f, 1e-3f);
}

TEST_F(FCameraBindingsTest, ValuesThatAreNoNumberAreIgnoredAndShakeStaysAtOrAboveZero)
{
	ULocalPlayer* Player = Loop->GetFirstLocalPlayer();
	UNorvaSettingsCameraSubsystem* Camera = UNorvaSettingsCameraSubsystem::Get(Player);
	// Both options are set before the value is applied, because the record stored for the camera
	// carries them along with the angle.
	FieldOfView->DesignFieldOfView = 80.0f;
	FieldOfView->bApplyToCameraActors = true;
	FieldOfView->CallApplyValue(ContextOf(Player), "200");
	ASSERT_TRUE(Camera->GetFieldOfViewRecord().IsSet());
	EXPECT_FLOAT_EQ(Camera->GetFieldOfView(), 200.0f) << "stored unchanged; the rule limits it when used";
	EXPECT_FLOAT_EQ(Camera->GetFieldOfViewRecord()->DesignFieldOfView, 80.0f);
	EXPECT_TRUE(Camera->GetFieldOfViewRecord()->bApplyToCameraActors);

	// Some of these would pass a lenient parser: "90deg" starts with a number, and "nan" and "1e3"
	// are forms that common float parsers accept. The 200 from above has to stay, and the shake,
	// which has had no valid value yet, has to stay unset.
	for (const char* Bad : {"wide", "", "90deg", "nan", "1e3"})
	{
		FieldOfView->CallApplyValue(ContextOf(Player), Bad);
		Shake->CallApplyValue(ContextOf(Player), Bad);
		EXPECT_FLOAT_EQ(Camera->GetFieldOfView(), 200.0f) << Bad;
		EXPECT_FALSE(Camera->GetStoredShakeScale().IsSet()) << Bad;
	}
	Shake->CallApplyValue(ContextOf(Player), "-0.5");
	EXPECT_FLOAT_EQ(Camera->GetCameraShakeScale(), 0.0f);
	Shake->CallApplyValue(ContextOf(Player), "2.5");
	EXPECT_FLOAT_EQ(Camera->GetCameraShakeScale(), 2.5f) << "no upper limit";

	// No player: nothing to store, nothing breaks.
	FieldOfView->CallApplyValue(ContextOf(nullptr), "100");
	Shake->CallApplyValue(ContextOf(nullptr), "1");
}

TEST_F(FCameraBindingsTest, FactsShowTheLockAndTheAnglesOnThisScreen)
{
	ULocalPlayer* Player = Loop->GetFirstLocalPlayer();
	Player->ViewportClient->SetViewportSize(FVector2D(1920.0, 1080.0));
	Player->Size = FVector2D(1.0, 1.0);
	Player->AspectRatioAxisConstraint = AspectRatio_MaintainYFOV;
	// At 16:9 the vertical angle is 2 * atan(tan(45°) * 1080 / 1920), about 58.7, shown as 59.
	EXPECT_EQ(FactsFor(Player, "90"), (TArray<FString>{"On this screen: 90° across, 59° up and down."}));

	// 4:3 keeps the horizontal angle; without that flag it keeps the vertical one.
	Player->ViewportClient->SetViewportSize(FVector2D(1024.0, 768.0));
	// With 90 across kept at 4:3, the vertical angle is 2 * atan(0.75), about 73.7, shown as 74.
	// With the flag off, the 58.7 up and down stays instead, and the width becomes 2 * atan(0.5625
	// * 4 / 3), again about 74.
	EXPECT_EQ(FactsFor(Player, "90"), (TArray<FString>{"On this screen: 90° across, 74° up and down."}));
	FieldOfView->bKeepHorizontalOnNarrowViews = false;
	EXPECT_EQ(FactsFor(Player, "90"), (TArray<FString>{"On this screen: 74° across, 59° up and down."}));

	APlayerCameraManager* Camera = Player->GetPlayerController(World())->PlayerCameraManager;
	Camera->LockedFOV = 60.0f;
	const TArray<FString> Locked = FactsFor(Player, "90");
	ASSERT_EQ(Locked.Num(), 2);
	EXPECT_EQ(Locked[0], "The game sets the field of view itself right now.");
	// The camera is still locked here, so a value that is no number suppresses the lock line too
	// and not just the angles.
	EXPECT_TRUE(FactsFor(Player, "wide").IsEmpty());

	// No view to measure: only the lock.
	UGameViewportClient* Client = Player->ViewportClient;
	Player->ViewportClient = nullptr;
	EXPECT_EQ(FactsFor(Player, "90").Num(), 1);
	// The client is put back because the player still needs it in the rest of the test and when
	// the engine shuts down.
	Player->ViewportClient = Client;

	EXPECT_TRUE(FieldOfView->CallIsSupported(ContextOf(Player)));
	GEngine->StereoRenderingDevice = MakeShared<FStereoDisplay>();
	EXPECT_FALSE(FieldOfView->CallIsSupported(ContextOf(Player))) << "not while a head-mounted display renders";
	// GEngine is global, so the device has to be removed again or stereo would still count as on
	// for whatever runs next.
	GEngine->StereoRenderingDevice.Reset();
}

TEST_F(FCameraBindingsTest, SetupChecksWantAPerPlayerSlider)
{
	struct FCase
	{
		UClass* Kind;
		ENorvaSettingScope Scope;
		TArray<FString> Expected;
	};
	// The two checks are independent, and the one for the scope comes first: a shared Choice fails
	// both and gets two messages in that order, while a per-player Slider gets none.
	const TArray<FCase> Cases = {
		{UNorvaSettingSlider::StaticClass(), ENorvaSettingScope::PerPlayer, {}},
		{UNorvaSettingSlider::StaticClass(), ENorvaSettingScope::Shared,
			{"View uses the Field of View binding, which changes one player's camera, but its Scope is Shared, so no camera follows it."}},
		{UNorvaSettingToggle::StaticClass(), ENorvaSettingScope::PerPlayer, {"View is a Toggle, but the Field of View binding works with a Slider setting."}},
		{UNorvaSettingChoice::StaticClass(), ENorvaSettingScope::Shared,
			{"View uses the Field of View binding, which changes one player's camera, but its Scope is Shared, so no camera follows it.",
				"View is a Choice, but the Field of View binding works with a Slider setting."}},
	};
	for (const FCase& Case : Cases)
	{
		UNorvaSetting* Setting = NewObject<UNorvaSetting>(GetTransientPackage(), Case.Kind);
		Setting->Scope = Case.Scope;
		TArray<FNorvaSettingsCoreSetupProblem> Problems;
		FieldOfView->ValidateSetup(Setting, FText::FromString("View"), Problems);
		TArray<FString> Messages;
		for (const FNorvaSettingsCoreSetupProblem& Problem : Problems)
		{
			Messages.Add(Problem.Message.ToString());
			EXPECT_EQ(Problem.Severity, EMessageSeverity::Error);
			EXPECT_EQ(Problem.Context.Get(), Setting);
		}
		EXPECT_EQ(Messages, Case.Expected) << Case.Kind->GetName();
	}
	// The kind is right and the Scope is left at its default, so a single problem is expected, and
	// its text has to name the shake binding rather than the field-of-view one.
	UNorvaSetting* Shared = NewObject<UNorvaSettingSlider>();
	TArray<FNorvaSettingsCoreSetupProblem> Problems;
	Shake->ValidateSetup(Shared, FText::FromString("Shake"), Problems);
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_TRUE(Problems[0].Message.ToString().Contains("the Camera Shake binding", ESearchCase::CaseSensitive));
}
