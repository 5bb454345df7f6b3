#pragma once
// A running engine with Slate, the settings screens' module and a game
// viewport of a chosen size, in a project of its own; time moves with the
// frames.

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "GameWindowFacts.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Modules/ModuleManager.h"
#include "Screens/NorvaSettingsCoreUIHost.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/SWindow.h"

#include <gtest/gtest.h>

class FSettingsUITest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EngineTestState::Reset();
		Project = MakeUnique<FScopedTestProject>();
		Clock = MakeUnique<FScopedTestClock>();
		// A fresh saved folder makes the first-launch setup due; it would cover the screens under test.
		FirstLaunchMode = GetMutableDefault<UNorvaSettingsProjectSettings>()->FirstLaunchMode;
		GetMutableDefault<UNorvaSettingsProjectSettings>()->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Off;
	}
	void TearDown() override
	{
		Loop.Exit();
		FModuleManager::Get().UnloadModule("NorvaSettingsUI");
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Shutdown();
		}
		for (const TCHAR* Name : {TEXT("SafeZone.EnableOverrides"), TEXT("SafeZone.Ratio.Left"), TEXT("SafeZone.Ratio.Right"),
				 TEXT("SafeZone.Ratio.Top"), TEXT("SafeZone.Ratio.Bottom"), TEXT("SafeZone.Scale")})
		{
			if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name))
			{
				Variable->Unset(ECVF_SetByConsole);
			}
		}
		GetMutableDefault<UNorvaSettingsProjectSettings>()->FirstLaunchMode = FirstLaunchMode;
		Clock.Reset();
		Project.Reset();
		EngineTestState::Reset();
	}

	/** Starts the engine with a viewport of Size; false when it could not. */
	bool Start(const FVector2D& Size = FVector2D(1920.0, 1080.0))
	{
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), Size);
		FSlateApplication::Create();
		if (!FModuleManager::Get().LoadModule("NorvaSettingsUI"))
		{
			return false;
		}
		return Loop.Init();
	}
	UGameInstance* GameInstance() const { return Loop.GetGameInstance(); }
	void Frames(int32 Count, double Delta = 1.0 / 60.0) { Loop.RunFrames(Count, Delta); }
	/** The messages of the toasts the stack shows now, oldest first. */
	static TArray<FString> ToastMessages(const UNorvaSettingsCoreUIStackSubsystem* Stack)
	{
		TArray<FString> Messages;
		const UNorvaSettingsCoreUIToastLayer* Layer = Stack && Stack->GetHost() ? Stack->GetHost()->GetToastLayer() : nullptr;
		for (const UNorvaSettingsCoreUIToast* Toast : Layer ? Layer->GetToasts() : TArray<TObjectPtr<UNorvaSettingsCoreUIToast>>())
		{
			Messages.Add(Toast->GetOptions().Message.ToString());
		}
		return Messages;
	}
	static void SetVariable(const TCHAR* Name, const TCHAR* Value)
	{
		IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name);
		ASSERT_NE(Variable, nullptr) << Name;
		Variable->Set(Value, ECVF_SetByConsole);
	}

	TUniquePtr<FScopedTestProject> Project;
	ENorvaSettingsFirstLaunchMode FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Automatic;
	TUniquePtr<FScopedTestClock> Clock;
	FEngineLoop Loop;
};

/** Keeps the widgets it makes alive until the test ends, and shows one alone in a window of its own. */
class FSettingsUIWindowTest : public FSettingsUITest
{
protected:
	void TearDown() override
	{
		if (Window)
		{
			FSlateApplication::Get().RequestDestroyWindow(Window.ToSharedRef());
			Window.reset();
		}
		Held.Empty();
		FSettingsUITest::TearDown();
	}
	/** Kept alive until the test ends. */
	template <class T>
	T* Hold(T* Object)
	{
		Held.Add(TStrongObjectPtr<UObject>(Object));
		return Object;
	}
	/** Puts the content in a window of the size and paints once. */
	void ShowInWindow(const TSharedRef<SWidget>& Content, const FVector2D& Size)
	{
		Window = SNew(SWindow).ClientSize(Size)[Content];
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
		FSlateApplication::Get().Tick(0.f);
	}

	TArray<TStrongObjectPtr<UObject>> Held;
	TSharedPtr<SWindow> Window;
};
