/*
 * Runs an engine with a touch-counting controller and lets the test own the player's touch,
 * vibration and modifier objects. These register themselves with the player's settings subsystem
 * when built and withdraw when destroyed, so they may live only while the engine does. The
 * subsystem is suppressed before the engine starts, and TearDown lifts that again for later tests.
 */
#include "Input/TouchAndVibrationTestFixture.h"

#include "Framework/Application/SlateApplication.h"
#include "Input/TouchTestTypes.h"
#include "NorvaSettingsCoreInputMethodTracker.h"
#include "TestSupport/EngineTestState.h"

FTestPlayerObjects::FTestPlayerObjects(ULocalPlayer* InPlayer)
	: Player(InPlayer), Touch(MakeUnique<FNorvaSettingsTouchInterface>(InPlayer)),
	  Vibration(MakeUnique<FNorvaSettingsVibrationPreview>(InPlayer)), Reader(MakeUnique<FNorvaSettingsModifierSettingReader>())
{
	UTestGamePlayerSettingsSubsystem::SetTestPlayerInput(Player, this);
}

FTestPlayerObjects::~FTestPlayerObjects()
{
	const UTestGamePlayerSettingsSubsystem* Subsystem = UTestGamePlayerSettingsSubsystem::Get(Player);
	// Withdraws only its own registration. A second RegisterPlayerObjects call builds and
	// registers the new set before the old one is destroyed, and the old one must not clear it.
	if (Subsystem && Subsystem->GetPlayerInput() == this)
	{
		UTestGamePlayerSettingsSubsystem::SetTestPlayerInput(Player, nullptr);
	}
}

FTestPlayerObjects& FTouchAndVibrationTest::RegisterPlayerObjects()
{
	Objects = MakeUnique<FTestPlayerObjects>(Player());
	return *Objects;
}

void FTouchAndVibrationTest::SetUp()
{
	EngineTestState::Reset();
	Project.Emplace(TArray<TPair<FString, FString>>{{"Project/Config/DefaultInput.ini",
		"[/Script/Engine.InputSettings]\n"
		"bAlwaysShowTouchInterface=True\n"}});
	Clock.Emplace();
	FSlateApplication::Create();
	// The player's objects are the test's own: its settings subsystem keeps none.
	UTestGamePlayerSettingsSubsystem::bSuppressed = true;
	FEngineLoop::FInitOptions Options;
	Options.GameModeClass = ATouchCountingGameMode::StaticClass();
	ASSERT_TRUE(Loop.Init(Options));
	ASSERT_NE(Controller(), nullptr);
	ASSERT_NE(UNorvaSettingsCoreInputDeviceSubsystem::Get(Player()), nullptr);
}

void FTouchAndVibrationTest::TearDown()
{
	// The destructor looks up the subsystem through the player, so the objects go before the
	// engine exits.
	Objects.Reset();
	Loop.Exit();
	UTestGamePlayerSettingsSubsystem::bSuppressed = false;
	Keep.Empty();
	CollectGarbage();
	FSlateApplication::Shutdown();
	Clock.Reset();
	Project.Reset();
	EngineTestState::Reset();
}

void FTouchAndVibrationTest::SetInputMethod(ENorvaSettingsCoreInputMethod Method)
{
	UNorvaSettingsCoreInputDeviceSubsystem::Get(Player())->GetTracker()->SetInputMethod(Method, FInputDeviceId::CreateFromInternalId(0), false);
}

UTouchInterface* FTouchAndVibrationTest::MakeInterface(const TArray<FTouchInputControl>& Controls)
{
	UTouchInterface* Interface = NewObject<UTouchInterface>();
	Interface->Controls = Controls;
	Interface->ActiveOpacity = 0.8f;
	Interface->InactiveOpacity = 0.4f;
	Interface->TimeUntilReset = 3.0f;
	// The strong reference carries the interface through a CollectGarbage call in the middle of a
	// test.
	Keep.Emplace(Interface);
	return Interface;
}

FTouchInputControl FTouchAndVibrationTest::MakeControl(double CenterX, double VisualSize, const FKey& Key)
{
	FTouchInputControl Control;
	Control.Center = FVector2D(CenterX, 0.8);
	Control.VisualSize = FVector2D(VisualSize, VisualSize);
	Control.ThumbSize = FVector2D(VisualSize / 2, VisualSize / 2);
	Control.InteractionSize = FVector2D(VisualSize, VisualSize);
	// At a scale of 1, a look sensitivity of 3 shows up as exactly 3.
	Control.InputScale = FVector2D(1.0, 1.0);
	Control.MainInputKey = Key;
	return Control;
}
