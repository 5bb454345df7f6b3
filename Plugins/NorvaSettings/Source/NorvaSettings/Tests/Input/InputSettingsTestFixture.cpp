/*
 * Sets up real Enhanced Input for a test in two stages. SetUp prepares config, an in-memory save
 * system, a window and Slate; Start, called once the test has filled Collection, builds model,
 * view and settings, then starts the engine and hands the settings to the player's subsystem.
 * Press, Release and Axis go in through Slate, so a Frame has to run before EventOf shows their
 * effect.
 */
#include "Input/InputSettingsTestFixture.h"

#include "EnhancedInputDeveloperSettings.h"
#include "Framework/Application/SlateApplication.h"
#include "GameWindowFacts.h"
#include "Support/ProblemTexts.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/InputTestObjects.h"

FTestPlayerSettings::FTestPlayerSettings(FNorvaSettingsPlayerView* InView)
	: View(InView)
{
	// The lambda captures a raw this, so the handle is kept for the destructor to remove. View
	// must outlive this object.
	ChangedHandle = View->OnSettingChanged.AddLambda([this](UNorvaSetting*, const FString&) { ++ChangeCount; });
}

FTestPlayerSettings::~FTestPlayerSettings()
{
	View->OnSettingChanged.Remove(ChangedHandle);
}

void FInputSettingsTest::SetUp()
{
	EngineTestState::Reset();
	Project.Emplace(TArray<TPair<FString, FString>>{{"Project/Config/DefaultInput.ini",
		"[/Script/Engine.InputSettings]\n"
		"DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"}});
	// Reloaded now that the scoped project's config is in place, and again in TearDown once it is
	// gone, because the default object outlives the test.
	GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig();
	IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
	FGameWindowFacts::Set(FVector2D(0, 0), FVector2D(1280, 720));
	FSlateApplication::Create();
	Storage.Reset(NewObject<UNorvaSettingsMemoryStorage>());
	Problems.Begin();
}

void FInputSettingsTest::Start()
{
	FNorvaSettingsModelConfig Config;
	Config.Storage = Storage.Get();
	Config.PlatformName = FName("Windows");
	Model = MakeShared<FNorvaSettingsModel>(Collection.Get(), &Provider, Config);
	Model->Load();
	View = MakeShared<FNorvaSettingsPlayerView>(Model, nullptr, FName("Windows"), NAME_None);
	Settings = MakeShared<FTestPlayerSettings>(View.Get());
	ASSERT_TRUE(Loop.Init());
	// A frame runs before the player's input object is asked for.
	Frame();
	ASSERT_NE(Input(), nullptr);
	UTestGamePlayerSettingsSubsystem::SetTestPlayerSettings(Player(), Settings);
}

void FInputSettingsTest::TearDown()
{
	// Capture ends first, so problems raised during shutdown are not counted.
	Problems.End();
	// Player() comes from Loop, so this has to happen before Loop.Exit().
	UTestGamePlayerSettingsSubsystem::SetTestPlayerSettings(Player(), nullptr);
	Loop.Exit();
	Keep.Empty();
	CollectGarbage();
	// The settings unsubscribe from View as they are destroyed, so they go before it.
	Settings.Reset();
	View.Reset();
	Model.Reset();
	FSlateApplication::Shutdown();
	IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
	Project.Reset();
	GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig();
	EngineTestState::Reset();
}

UInputAction* FInputSettingsTest::MakeAction(const char* Name, EInputActionValueType Type, const char* MappingName, const char* Description)
{
	return InputTesting::MakeAction(Keep, Name, Type, MappingName, Description);
}

UInputMappingContext* FInputSettingsTest::MakeContext(const char* Name) { return InputTesting::MakeContext(Keep, Name); }

bool FInputSettingsTest::Set(const UNorvaSetting* Setting, const FString& Value)
{
	return View->SetValue(Setting, Value);
}

void FInputSettingsTest::Press(const FKey& Key)
{
	FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), 0, false, 0, 0));
}

void FInputSettingsTest::Release(const FKey& Key)
{
	FSlateApplication::Get().ProcessKeyUpEvent(FKeyEvent(Key, FModifierKeysState(), 0, false, 0, 0));
}

void FInputSettingsTest::Axis(const FKey& Key, float Value)
{
	FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(Key, FModifierKeysState(), 0, false, 0, 0, Value));
}

ETriggerEvent FInputSettingsTest::EventOf(const UInputAction* Action) const
{
	// An action without instance data reads as None, the same as one that did not trigger.
	const FInputActionInstance* Instance = Input()->FindActionInstanceData(Action);
	return Instance ? Instance->GetTriggerEvent() : ETriggerEvent::None;
}

int32 FInputSettingsTest::CountProblems(const FString& Part) const
{
	return CountProblemsWith(Problems.Problems, Part);
}
