#include "EnhancedInputTestFixture.h"

#include "EnhancedInputDeveloperSettings.h"
#include "Framework/Application/SlateApplication.h"
#include "GameWindowFacts.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"

#include <fstream>
#include <unistd.h>

void FEnhancedInputTest::SetUp()
{
	static int32 Counter = 0;
	Dir = std::filesystem::temp_directory_path() / ("norva-enhanced-input-" + std::to_string(getpid()) + "-" + std::to_string(++Counter));
	std::filesystem::create_directories(Dir / "Config");
	std::ofstream(Dir / "Config" / "DefaultInput.ini") << "[/Script/Engine.InputSettings]\n"
														   "DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"
														   "[/Script/EnhancedInput.EnhancedInputDeveloperSettings]\n"
														   "bEnableUserSettings=True\n";
	FCommandLine::Set("");
	FConfigCacheIni::InitializeForTest(Dir.string() + "/", (Dir / "Saved").string() + "/");
	GetMutableDefault<UEnhancedInputDeveloperSettings>()->LoadConfig();
	IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
	FGameWindowFacts::Set(FVector2D(0, 0), FVector2D(1280, 720));
	FSlateApplication::Create();
}

void FEnhancedInputTest::StartEngine()
{
	ASSERT_TRUE(Loop.Init());
	Frame();
	ASSERT_NE(Input(), nullptr);
}

void FEnhancedInputTest::TearDown()
{
	Loop.Exit();
	Keep.clear();
	CollectGarbage();
	FSlateApplication::Shutdown();
	IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
	std::filesystem::remove_all(Dir);
}

UInputAction* FEnhancedInputTest::MakeAction(const char* Name, EInputActionValueType Type, const char* MappingName, const char* Description)
{
	UInputAction* Action = NewObject<UInputAction>(GetTransientPackage(), FName(Name));
	Action->ValueType = Type;
	Action->ActionDescription = FText::FromString(Description);
	if (MappingName)
	{
		Action->PlayerMappableKeySettings = NewObject<UPlayerMappableKeySettings>(Action);
		Action->PlayerMappableKeySettings->Name = FName(MappingName);
		Action->PlayerMappableKeySettings->DisplayName = FText::FromString(MappingName);
	}
	Keep.emplace_back(Action);
	return Action;
}

UInputMappingContext* FEnhancedInputTest::MakeContext(const char* Name)
{
	UInputMappingContext* Context = NewObject<UInputMappingContext>(GetTransientPackage(), FName(Name));
	Keep.emplace_back(Context);
	return Context;
}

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
	return Instance ? Instance->GetTriggerEvent() : ETriggerEvent::None;
}
