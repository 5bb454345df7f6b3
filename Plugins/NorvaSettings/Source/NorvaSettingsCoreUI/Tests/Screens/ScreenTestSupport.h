/*
 * Gives screen tests a running engine whose shared state starts clean for each test. SetUp clears
 * the global event log and the static counters and keeps a copy of the project settings that
 * TearDown writes back. A test calls Start first, because Push, Shared and AddPlayer work on the
 * game instance or stack that it brings up. Screens and the recorder write to the same log, so a
 * test can check the order of their events against each other.
 */
#pragma once
// An engine with Slate, a 1920 x 1080 game viewport and the theme, the
// player's stack and the shared screen subsystem, and screens pushed with a
// label so that the event log names them.

#include "Blueprint/GameViewportSubsystem.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "GameWindowFacts.h"
#include "Screens/NorvaSettingsCoreUIHost.h"
#include "Screens/NorvaSettingsCoreUIInputGate.h"
#include "Screens/NorvaSettingsCoreUISharedSubsystem.h"
#include "ScreenTestTypes.h"
#include "Theme/ThemeTestSupport.h"

namespace ScreenTesting
{
class FScreenTest : public ThemeTesting::FThemeEngineTest
{
protected:
	void SetUp() override
	{
		FThemeEngineTest::SetUp();
		// The log and the counters below are static and outlive a test, so leftovers would show up
		// in the next test's expectations.
		Events().Empty();
		ATestStubbornGameMode::Refusals = 0;
		ATestStubbornGameMode::Asked = 0;
		UTestOtherProductSubsystem::bOpen = false;
		UTestOtherProductSubsystem::Asked = 0;
		const UNorvaSettingsCoreUISettings* Live = Config();
		// The order must match FSavedSettings. Live is the class default object, shared by the
		// whole process. A setting outside this list, such as ToastClass, needs its own guard in
		// the test.
		Saved = {Live->ScreenLayer, Live->InputAfterScreens, Live->Pausing, Live->CommonUI, Live->CommonUIHostClass, Live->CommonUIHostPanel};
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1920.0, 1080.0));
		FSlateApplication::Create();
	}
	void TearDown() override
	{
		Recorder.Reset();
		FThemeEngineTest::TearDown();
		FSlateApplication::Shutdown();
		UNorvaSettingsCoreUISettings* Live = GetMutableDefault<UNorvaSettingsCoreUISettings>();
		Live->ScreenLayer = Saved.ScreenLayer;
		Live->InputAfterScreens = Saved.InputAfterScreens;
		Live->Pausing = Saved.Pausing;
		Live->CommonUI = Saved.CommonUI;
		Live->CommonUIHostClass = Saved.CommonUIHostClass;
		Live->CommonUIHostPanel = Saved.CommonUIHostPanel;
	}

	void Start(const FEngineLoop::FInitOptions& Options = FEngineLoop::FInitOptions())
	{
		ASSERT_TRUE(Loop.Init(Options));
		Stack = StackOf(Loop.GetGameInstance()->GetFirstGamePlayer());
		ASSERT_TRUE(Stack);
		Recorder.Reset(NewObject<UTestStackRecorder>());
		// Listening starts before the first tick, so events from that tick are logged too.
		Recorder->Listen(Stack);
		Loop.Tick(0.0);
	}

	static UNorvaSettingsCoreUIStackSubsystem* StackOf(const ULocalPlayer* Player) { return UNorvaSettingsCoreUIStackSubsystem::Get(Player); }
	UNorvaSettingsCoreUISharedSubsystem* Shared() const { return UNorvaSettingsCoreUISharedSubsystem::Get(Loop.GetGameInstance()); }
	static UNorvaSettingsCoreUISettings* Config() { return GetMutableDefault<UNorvaSettingsCoreUISettings>(); }

	template <class T = UTestScreen>
	T* Push(const FString& Label, UNorvaSettingsCoreUIStackSubsystem* On = nullptr)
	{
		UNorvaSettingsCoreUIStackSubsystem* Target = On ? On : Stack;
		T* Screen = Cast<T>(Target->CreateScreen(T::StaticClass()));
		if (Screen)
		{
			// The label is set between creating and pushing, because the push already logs events
			// that carry it.
			Screen->Label = Label;
			Target->PushScreenInstance(Screen);
		}
		return Screen;
	}
	ULocalPlayer* AddPlayer()
	{
		FString Error;
		ULocalPlayer* Player = Loop.GetGameInstance()->CreateLocalPlayer(1, Error, true);
		Loop.Tick(0.0);
		return Player;
	}
	// Sends a key down and its release; the answer is whether the down event was handled, and
	// bRepeat marks only the down event.
	static bool Key(const FKey& Key, uint32 User = 0, bool bRepeat = false)
	{
		const bool bHandled = FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), User, bRepeat, 0, 0));
		FSlateApplication::Get().ProcessKeyUpEvent(FKeyEvent(Key, FModifierKeysState(), User, false, 0, 0));
		return bHandled;
	}

	struct FSavedSettings
	{
		ENorvaSettingsCoreUIScreenLayer ScreenLayer;
		ENorvaSettingsCoreUIInputRestore InputAfterScreens;
		ENorvaSettingsCoreUIPausing Pausing;
		ENorvaSettingsCoreUICommonUIMode CommonUI;
		TSoftClassPtr<UUserWidget> CommonUIHostClass;
		FName CommonUIHostPanel;
	} Saved;
	UNorvaSettingsCoreUIStackSubsystem* Stack = nullptr;
	TStrongObjectPtr<UTestStackRecorder> Recorder;
};
} // namespace ScreenTesting
