/*
 * Builds the surroundings of each test and takes them down again. SetUp prepares the project
 * config, in-memory saves, a game window and Slate, but leaves the engine to StartEngine so a test
 * can still change what it reads. Press, Release and Axis hand events to Slate, the next Frame
 * turns them into action state, and EventOf reads the result.
 */
#include "EnhancedInputTestFixture.h"

#include "EnhancedInputDeveloperSettings.h"
#include "Framework/Application/SlateApplication.h"
#include "GameWindowFacts.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/InputTestObjects.h"

void FEnhancedInputTest::SetUp()
{
	EngineTestState::Reset();
	Project.emplace(TArray<TPair<FString, FString>>{{"Project/Config/DefaultInput.ini",
		"[/Script/Engine.InputSettings]\n"
		"DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"
		"DefaultInputComponentClass=/Script/EnhancedInput.EnhancedInputComponent\n"
		"[/Script/EnhancedInput.EnhancedInputDeveloperSettings]\n"
		"bEnableUserSettings=True\n"}});
	// The default object may hold values read before this project existed, so it is read again.
	GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig();
	IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
	FGameWindowFacts::Set(FVector2D(0, 0), FVector2D(1280, 720));
	FSlateApplication::Create();
}

void FEnhancedInputTest::StartEngine()
{
	ASSERT_TRUE(Loop.Init());
	// The player input is there only after a first frame, and the helpers reach the user settings
	// through the same subsystem.
	Frame();
	ASSERT_NE(Input(), nullptr);
}

void FEnhancedInputTest::TearDown()
{
	Loop.Exit();
	// The strong pointers go first, or the collection would keep the test's actions and contexts.
	Keep.clear();
	CollectGarbage();
	FSlateApplication::Shutdown();
	IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
	Project.reset();
	// Read again once the project is gone, so its values do not stay in the shared default object
	// for the next test.
	GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig();
	EngineTestState::Reset();
}

UInputAction* FEnhancedInputTest::MakeAction(const char* Name, EInputActionValueType Type, const char* MappingName, const char* Description)
{
	return InputTesting::MakeAction(Keep, Name, Type, MappingName, Description);
}

UInputMappingContext* FEnhancedInputTest::MakeContext(const char* Name) { return InputTesting::MakeContext(Keep, Name); }

void FEnhancedInputTest::Press(const FKey& Key)
{
	if (Key.IsMouseButton())
	{
		FSlateApplication::Get().ProcessMouseButtonDownEvent(
			FPointerEvent(0u, 0u, FVector2D(), FVector2D(), TSet<FKey>{Key}, Key, 0.0f, FModifierKeysState()));
	}
	else
	{
		FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), 0, false, 0, 0));
	}
}

void FEnhancedInputTest::Release(const FKey& Key)
{
	FSlateApplication::Get().ProcessKeyUpEvent(FKeyEvent(Key, FModifierKeysState(), 0, false, 0, 0));
}

void FEnhancedInputTest::Axis(const FKey& Key, float Value)
{
	FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(Key, FModifierKeysState(), 0, false, 0, 0, Value));
}

ETriggerEvent FEnhancedInputTest::EventOf(const UInputAction* Action) const
{
	const FInputActionInstance* Instance = Input()->FindActionInstanceData(Action);
	// None also stands for an action the player input has no data for, so callers cannot tell it
	// from an idle one.
	return Instance ? Instance->GetTriggerEvent() : ETriggerEvent::None;
}
