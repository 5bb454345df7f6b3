// The game viewport and its client: when the viewport is made, its size and
// resize event, the show flags; and the engine's record of input hardware.
#include "EngineSettingsTestFixture.h"
#include "ViewportTestTypes.h"

#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/GameUserSettings.h"
#include "GameFramework/InputDeviceSubsystem.h"
#include "GameWindowFacts.h"
#include "InputCoreTypes.h"


namespace
{
using EngineTest::Events;
using EngineTest::Record;

using ViewportTest = FEngineSettingsTest;

TEST_F(ViewportTest, TheGameViewportComesAfterTheGameInstanceStartedSizedLikeTheWindow)
{
	EngineTest::FScopedScenario Scenario("Viewport");
	// Set before Init, which creates the viewport. The second vector is the size that the viewport
	// is expected to take over.
	FGameWindowFacts::Set(FVector2D(100.0, 50.0), FVector2D(1600.0, 900.0));
	// Records what the engine holds at the moment of the event. If the event came before the
	// client or its viewport was in place, the entry would read Created:none.
	const FDelegateHandle Created = UGameViewportClient::OnViewportCreated().AddLambda([] {
		const FViewport* Viewport = GEngine && GEngine->GameViewport ? GEngine->GameViewport->Viewport : nullptr;
		Record(Viewport ? "Created:" + Viewport->GetSizeXY().ToString() : FString("Created:none"));
	});
	ASSERT_TRUE(Loop.Init());
	// The whole log is compared, so this shows the order, the size and also that the event fired
	// exactly once.
	EXPECT_EQ(Events(), (TArray<FString>{"Init:TestViewportScenarioSubsystem", "Created:X=1600 Y=900"}));
	FVector2D Size;
	GEngine->GameViewport->GetViewportSize(Size);
	EXPECT_EQ(Size, FVector2D(1600.0, 900.0));
	EXPECT_EQ(GEngine->GameViewport->Viewport->GetClient(), GEngine->GameViewport.Get());
	EXPECT_FALSE(GEngine->GameViewport->IsExclusiveFullscreenViewport());
	// The event is static and outlives the test, so a handler left in it would go on recording
	// during later tests.
	UGameViewportClient::OnViewportCreated().Remove(Created);
}

TEST_F(ViewportTest, AWindowSizedFromTheCommandLineIsTheResolutionTheSettingsReport)
{
	struct FCase
	{
		const TCHAR* CommandLine;
		bool bSettingsFollowTheWindow;
	};
	// Without a size on the command line the settings don't report the window's resolution. Either
	// ResX or ResY alone is enough to make them follow it, in both directions.
	for (const FCase& Case : {FCase{TEXT(""), false}, FCase{TEXT("-ResX=800"), true}, FCase{TEXT("-ResY=450"), true},
			 FCase{TEXT("-ResX=800 -ResY=450"), true}})
	{
		FCommandLine::Set(Case.CommandLine);
		// The window measures 800 x 450 in each case, so a different outcome can only come from
		// the command line.
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(800.0, 450.0));
		ASSERT_TRUE(Loop.Init()) << Case.CommandLine;
		const UGameUserSettings* Settings = GEngine->GetGameUserSettings();
		ASSERT_TRUE(Settings);
		EXPECT_EQ(Settings->GetScreenResolution() == FIntPoint(800, 450), Case.bSettingsFollowTheWindow) << Case.CommandLine;
		Loop.Exit();
		// The same Loop is started once per case, so each pass has to end with Exit and a reset
		// before the next Init.
		EngineTestState::Reset();
	}
}

TEST_F(ViewportTest, WithoutAWindowTheViewportWaitsAndResizesAnnounceThemselves)
{
	FGameWindowFacts::SetNoWindow();
	int32 CreatedCount = 0;
	const FDelegateHandle Created = UGameViewportClient::OnViewportCreated().AddLambda([&] { ++CreatedCount; });
	ASSERT_TRUE(Loop.Init());
	UGameViewportClient* Client = GEngine->GameViewport;
	ASSERT_TRUE(Client);
	// Init succeeds without a window: the client exists, but its viewport stays null and the
	// created event has not fired.
	EXPECT_EQ(Client->Viewport, nullptr);
	EXPECT_EQ(CreatedCount, 0);
	// Starts at a value other than zero, so that the zeros expected below must have been written
	// by the call and can't be left over.
	FVector2D Size(1.0, 1.0);
	Client->GetViewportSize(Size);
	EXPECT_EQ(Size, FVector2D(0.0, 0.0));
	Client->SetViewportSize(FVector2D(640.0, 480.0)); // nothing to resize
	// The refusal leaves the client usable: the same call with the same client succeeds below,
	// once a window exists.
	EXPECT_FALSE(GEngine->CreateGameViewport(Client));

	FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1280.0, 720.0));
	ASSERT_TRUE(GEngine->CreateGameViewport(Client));
	EXPECT_EQ(CreatedCount, 1);
	ASSERT_TRUE(Client->Viewport);
	EXPECT_EQ(Client->Viewport->GetSizeXY(), FIntPoint(1280, 720));
	// Creating the viewport also brings the global resolution into line with it, so the two must
	// be read as one size.
	EXPECT_EQ(FIntPoint(GSystemResolution.ResX, GSystemResolution.ResY), FIntPoint(1280, 720));

	TArray<FIntPoint> Resized;
	const FDelegateHandle Handle =
		FViewport::ViewportResizedEvent.AddLambda([&](FViewport* Which, uint32) { Resized.push_back(Which->GetSizeXY()); });
	// Three calls give two events. The first changes 1280 x 720 to 1024 x 768, the second changes
	// nothing and stays silent, and the third keeps the size but switches the mode to fullscreen.
	Client->SetViewportSize(FVector2D(1024.0, 768.0));
	Client->SetViewportSize(FVector2D(1024.0, 768.0));
	Client->Viewport->SetSizeXY(FIntPoint(1024, 768), EWindowMode::Fullscreen);
	EXPECT_EQ(Resized, (TArray<FIntPoint>{FIntPoint(1024, 768), FIntPoint(1024, 768)})) << "a change of size or mode, once each";
	EXPECT_TRUE(Client->IsExclusiveFullscreenViewport());
	// Both events are static and their handlers hold references to locals of this test. Left
	// registered, they would write to dead variables if an event fired after the test returned.
	FViewport::ViewportResizedEvent.Remove(Handle);
	UGameViewportClient::OnViewportCreated().Remove(Created);
}

TEST_F(ViewportTest, ShowFlagsByIndexAndName)
{
	ASSERT_TRUE(Loop.Init());
	// A reference and not a copy, so a change made through it shows when the flags are read
	// through GEngine again below.
	FEngineShowFlags& Flags = GEngine->GameViewport->EngineShowFlags;
	const int32 Vignette = FEngineShowFlags::FindIndexByName(TEXT("Vignette"));
	ASSERT_NE(Vignette, INDEX_NONE);
	// Case doesn't matter, but the whole name has to match: Vignettes, one letter longer, is not
	// found below.
	EXPECT_EQ(FEngineShowFlags::FindIndexByName(TEXT("vignette")), Vignette);
	EXPECT_EQ(FEngineShowFlags::FindNameByIndex(uint32(Vignette)), "Vignette");
	for (const TCHAR* Unknown : {TEXT(""), TEXT("Vignettes"), TEXT("NoSuchFlag")})
	{
		EXPECT_EQ(FEngineShowFlags::FindIndexByName(Unknown), INDEX_NONE) << Unknown;
	}
	EXPECT_EQ(FEngineShowFlags::FindIndexByName(nullptr), INDEX_NONE);

	// A game view starts with the game's defaults: effects on, debug views off.
	EXPECT_TRUE(Flags.GetSingleFlag(uint32(Vignette)));
	EXPECT_TRUE(Flags.GetSingleFlag(uint32(FEngineShowFlags::FindIndexByName(TEXT("PostProcessing")))));
	EXPECT_FALSE(Flags.GetSingleFlag(uint32(FEngineShowFlags::FindIndexByName(TEXT("Collision")))));

	Flags.SetSingleFlag(uint32(Vignette), false);
	EXPECT_FALSE(GEngine->GameViewport->EngineShowFlags.GetSingleFlag(uint32(Vignette)));
	EXPECT_TRUE(Flags.GetSingleFlag(uint32(FEngineShowFlags::FindIndexByName(TEXT("Bloom"))))) << "one flag at a time";
	// Valid indices run from 0 to GetNumFlags() - 1, so GetNumFlags() is the first bad one.
	// Comparing against a copy shows that the write touched no flag, and the read of that index
	// gives false.
	const FEngineShowFlags Before = Flags;
	Flags.SetSingleFlag(FEngineShowFlags::GetNumFlags(), true);
	EXPECT_TRUE(Flags == Before) << "an index out of range changes nothing";
	EXPECT_FALSE(Flags.GetSingleFlag(FEngineShowFlags::GetNumFlags()));

	// With a list passed in, the result is the position among its comma-separated names: A is 0
	// and b is 1. The space before b and its lower case don't prevent the match.
	EXPECT_EQ(FEngineShowFlags::FindIndexByName(TEXT("B"), TEXT("A, b ,C")), 1);
}

// ---- The input-device subsystem ------------------------------------------------------

class InputDeviceSubsystemEngineTest : public FEngineSettingsTest
{
protected:
	// Slate has to exist before Init, since the subsystem's input pre-processor is expected to be
	// in it once the engine runs.
	void SetUp() override
	{
		FEngineSettingsTest::SetUp();
		FSlateApplication::Create();
		ASSERT_TRUE(Loop.Init());
		Subsystem = UInputDeviceSubsystem::Get();
		ASSERT_TRUE(Subsystem);
	}
	// The reverse of SetUp: the base class goes first, so that Slate is still there for anything
	// that it shuts down.
	void TearDown() override
	{
		FEngineSettingsTest::TearDown();
		FSlateApplication::Shutdown();
	}

	// Borrowed from the running engine. It must not be used after Loop.Exit, when
	// UInputDeviceSubsystem::Get() returns null.
	UInputDeviceSubsystem* Subsystem = nullptr;
};

TEST_F(InputDeviceSubsystemEngineTest, KeepsTheHardwareEachDeviceWasLastSeenAs)
{
	const FPlatformUserId User = IPlatformInputDeviceMapper::Get().AllocateNewUserId();
	const FHardwareDeviceIdentifier Xbox(FName("XInputInterface"), FName("XboxOneController"), EHardwareDevicePrimaryType::Gamepad);
	const FInputDeviceId Pad = IPlatformInputDeviceMapper::Get().ConnectInputDevice(User, Xbox);
	// Connecting a device tells only the mapper about it. The subsystem keeps its own record,
	// which stays invalid until input arrives or hardware is reported.
	EXPECT_EQ(Subsystem->GetInputDeviceHardwareIdentifier(Pad), FHardwareDeviceIdentifier::Invalid) << "not used yet";

	TArray<TPair<FPlatformUserId, FInputDeviceId>> Changes;
	Subsystem->OnInputHardwareDeviceChanged.AddLambda([&](FPlatformUserId Who, FInputDeviceId Device) { Changes.push_back({Who, Device}); });

	// Input through Slate is recorded and still reaches everything after it.
	EXPECT_FALSE(FSlateApplication::Get().ProcessKeyDownEvent(
		FKeyEvent(EKeys::Gamepad_FaceButton_Bottom, FModifierKeysState(), Pad, false, 0, 0)));
	// The key event carries just the device id, so the hardware must come from what
	// ConnectInputDevice was given. One key press sets the device's hardware as well as the user's
	// latest device and latest hardware.
	EXPECT_EQ(Subsystem->GetInputDeviceHardwareIdentifier(Pad), Xbox);
	EXPECT_EQ(Subsystem->GetMostRecentlyUsedInputDeviceId(User), Pad);
	EXPECT_EQ(Subsystem->GetMostRecentlyUsedHardwareDevice(User), Xbox);
	// Analog input is watched too, but the record already says Xbox, so no second notice is sent
	// and the count stays at 1.
	FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(EKeys::Gamepad_LeftX, FModifierKeysState(), Pad, false, 0, 0, 0.5f));
	EXPECT_EQ(Changes.size(), 1u) << "the same hardware again is no change";

	// The platform reports other hardware on the same device: the latest wins.
	const FHardwareDeviceIdentifier DualSense(FName("GameInputInterface"), FName("DualSense"), EHardwareDevicePrimaryType::Gamepad);
	// This way in needs no Slate event. DualSense differs from the stored Xbox, so a second notice
	// goes out.
	Subsystem->RecordInputDeviceHardware(Pad, DualSense);
	EXPECT_EQ(Subsystem->GetInputDeviceHardwareIdentifier(Pad), DualSense);
	ASSERT_EQ(Changes.size(), 2u);
	// RecordInputDeviceHardware was given no user, so the user in the notice has to be found from
	// the device.
	EXPECT_EQ(Changes[1].Key, User) << "the device mapper's user";
	EXPECT_EQ(Changes[1].Value, Pad);

	// Nothing is recorded for a device the mapper knows nothing of, or for invalid input.
	const FInputDeviceId Unknown = FInputDeviceId::CreateFromInternalId(9999);
	FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(EKeys::A, FModifierKeysState(), Unknown, false, 'a', 'A'));
	EXPECT_EQ(Subsystem->GetInputDeviceHardwareIdentifier(Unknown), FHardwareDeviceIdentifier::Invalid);
	// Each of these calls has one bad half, first the device and then the hardware. Neither may
	// replace DualSense or send a notice, so the count stays at 2.
	Subsystem->RecordInputDeviceHardware(INPUTDEVICEID_NONE, Xbox);
	Subsystem->RecordInputDeviceHardware(Pad, FHardwareDeviceIdentifier::Invalid);
	EXPECT_EQ(Subsystem->GetInputDeviceHardwareIdentifier(Pad), DualSense);
	EXPECT_EQ(Changes.size(), 2u);

	// Stopping the engine takes the pre-processor out of Slate.
	EXPECT_TRUE(FSlateApplication::Get().FindInputPreProcessorByDebugName("InputDeviceSubsystem"));
	// Exit runs while Slate is still alive, so the lookup after it shows that the pre-processor
	// was removed and didn't just vanish along with Slate.
	Loop.Exit();
	EXPECT_FALSE(FSlateApplication::Get().FindInputPreProcessorByDebugName("InputDeviceSubsystem"));
	EXPECT_EQ(UInputDeviceSubsystem::Get(), nullptr);
	// The mapper is reached through a global Get() and was not created by this test, so the pad is
	// disconnected to keep it from staying behind for other tests.
	IPlatformInputDeviceMapper::Get().DisconnectInputDevice(Pad);
}
} // namespace
