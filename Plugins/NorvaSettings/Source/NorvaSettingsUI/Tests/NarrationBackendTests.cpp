// The settings screens' narration back end: installed while the module runs
// and emptied when it stops, it answers from the game instance's narration
// subsystem (voices, the voice in use with its flags, the screen reader, the
// input method of the player in the settings, else of the first player),
// and not at all for a game instance without one; the library's narration
// settings reach the narration subsystem.

#include "NorvaSettingsNarrationBridge.h"
#include "NorvaSettingsUINarrationBackend.h"
#include "UITestFixture.h"

#include "Bindings/NorvaSettingBinding.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformAccessibility.h"
#include "Modules/ModuleManager.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreInputMethodTracker.h"
#include "NorvaSettingsCoreUIPreferences.h"
#include "NorvaSettingsUISubsystem.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "Language/NorvaSettingsCultures.h"
#include "Library/NorvaSettingsDefaultLibrary.h"
#include "Subsystems/NorvaSettingsSharedSubsystem.h"
#include "Theme/NorvaSettingsCoreUIThemeLibrary.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
// Registers the preferences first, so the lookup finds the variable even when a test calls this
// before the engine loop has started. A failed ASSERT leaves just this helper; the calling test
// goes on and its own checks must catch the rest.
void SetPreference(const TCHAR* Name, const TCHAR* Value)
{
	NorvaSettingsCore::RegisterUIPreferences();
	IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name, false);
	ASSERT_NE(Variable, nullptr);
	// Uses the same priority that UnsetPreference clears, so teardown takes away exactly what was
	// set here.
	Variable->Set(Value, ECVF_SetByConsole);
}

void UnsetPreference(const TCHAR* Name)
{
	if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name, false))
	{
		Variable->Unset(ECVF_SetByConsole);
	}
}

// Each test calls Loop.Init itself, because some must arrange the screen reader and the
// preferences before the game instance and its subsystems come up. SetUp therefore stops at Slate
// and the module.
class FNarrationBackendTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The shared preferences, as the core module registers them at start (a test may run first).
		NorvaSettingsCore::RegisterUIPreferences();
		FSlateApplication::Create();
		// A fatal failure here makes the framework skip the test body, so the tests may take the
		// module as loaded.
		ASSERT_NE(FModuleManager::Get().LoadModule("NorvaSettingsUI"), nullptr);
	}
	void TearDown() override
	{
		// The order mirrors the start in reverse: the engine loop with its game instance goes
		// first, then the module, then Slate. The loop must end while the module's code is still
		// loaded.
		Loop.Exit();
		for (const TCHAR* Name : {TEXT("norva.ui.narration"), TEXT("norva.ui.narration.voice"), TEXT("norva.ui.narration.rate"),
				 TEXT("norva.ui.narration.volume"), TEXT("norva.ui.narration.detail")})
		{
			// Values reach these names by two routes, through SetPreference and through the
			// library's setting bindings, so both ways of clearing are run. Console variables
			// belong to the whole process and would otherwise carry over into the next test.
			UnsetPreference(Name);
			NorvaSettings::UnsetConsoleVariable(Name);
		}
		FPlatformAccessibility::ResetToSystemDefaults();
		FModuleManager::Get().UnloadModule("NorvaSettingsUI");
		FSlateApplication::Shutdown();
		EngineTestState::Reset();
	}

	FScopedTestProject Project;
	// Declared after Project and so destroyed before it, which keeps the project in place for as
	// long as the loop exists.
	FEngineLoop Loop;
};

/** Two local players with a screen stack each. */
class FNarrationBackendPlayersTest : public FSettingsUITest
{
protected:
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		ASSERT_TRUE(Start());
		FString Error;
		// The failure text lands in Error and is printed with the assertion. The count of two
		// below also proves that Start had already made the first player.
		ASSERT_NE(GameInstance()->CreateLocalPlayer(1, Error, true), nullptr) << Error;
		Frames(1);
		ASSERT_EQ(GameInstance()->GetLocalPlayers().Num(), 2);
	}
	// Index is the position in the game instance's player list, not a user id. That order decides
	// who counts as first, and it shifts when an earlier player is removed.
	ULocalPlayer* Player(int32 Index) const { return GameInstance()->GetLocalPlayers()[Index]; }
	UNorvaSettingsUISubsystem* UI(int32 Index) const { return UNorvaSettingsUISubsystem::Get(Player(Index)); }
	/** The method the back end reports, Gamepad when it leaves the field alone (asked directly: the runtime's query starts from an empty status). */
	ENorvaSettingsCoreInputMethod ReportedMethod() const
	{
		FNorvaSettingsNarrationStatus Status;
		// Gamepad works as a marker: neither player uses one in this fixture's test, so finding it
		// afterwards means that the back end wrote no method. The checks below use EXPECT because
		// ASSERT cannot be used in a function that returns a value.
		Status.InputMethod = ENorvaSettingsCoreInputMethod::Gamepad;
		EXPECT_TRUE(NorvaSettingsUI::QueryNarration(GameInstance(), Status));
		EXPECT_FALSE(Status.Voices.IsEmpty()) << "filled with or without a player";
		return Status.InputMethod;
	}
};
} // namespace

TEST_F(FNarrationBackendTest, TheScreenReaderInUseAsTheSettingsSeeIt)
{
	FPlatformAccessibility::SetScreenReaderRunning(true);
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	SetPreference(TEXT("norva.ui.narration.voice"), TEXT("ScreenReader"));
	// The loop starts after the screen reader flag and both preferences are set, so the narration
	// subsystem finds them already in place.
	ASSERT_TRUE(Loop.Init());
	UGameInstance* GameInstance = Loop.GetGameInstance();
	const UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::Get(GameInstance);
	ASSERT_NE(Narration, nullptr);

	FNorvaSettingsNarrationStatus Status;
	ASSERT_TRUE(FNorvaSettingsNarrationBackend::Query(GameInstance, Status)) << "installed by the module";
	// Compared with the subsystem's own list instead of a fixed number, since the voices on offer
	// can differ between platforms.
	ASSERT_EQ(Status.Voices.Num(), Narration->GetVoices().Num());
	ASSERT_NE(Status.FindVoice("ScreenReader"), nullptr);
	EXPECT_TRUE(Status.bScreenReaderRunning);
	EXPECT_EQ(Status.InputMethod, ENorvaSettingsCoreInputMethod::KeyboardMouse);
	// Voices of narration's own are listed beside the screen reader.
	const bool bAnyOwn = Status.Voices.ContainsByPredicate([](const FNorvaSettingsCoreUINarrationVoice& Voice) { return Voice.bOwnVoice; });
	EXPECT_TRUE(bAnyOwn);
	// The flag has to agree with the list it summarises, so the expected value is worked out from
	// the reported voices.
	EXPECT_EQ(Status.bHasOwnVoice, bAnyOwn);
	ASSERT_TRUE(Status.VoiceInUse.IsSet());
	const FNorvaSettingsCoreUINarrationVoice& InUse = Status.VoiceInUse.GetValue();
	EXPECT_EQ(InUse.Id, "ScreenReader");
	EXPECT_EQ(InUse.Name.ToString(), "Screen Reader");
	EXPECT_FALSE(InUse.bOwnVoice) << "the screen reader speaks through the player's own software";
	EXPECT_FALSE(InUse.bHasRate);
	EXPECT_FALSE(InUse.bHasVolume);

	// The screen reader stops: narration falls back, and the status follows.
	FPlatformAccessibility::SetScreenReaderRunning(false);
	SetPreference(TEXT("norva.ui.narration.voice"), TEXT("Auto"));
	// The same Status that still holds the first answer is passed again. That ScreenReader can no
	// longer be found shows that the query replaces the old voices and does not add to them.
	ASSERT_TRUE(FNorvaSettingsNarrationBackend::Query(GameInstance, Status));
	EXPECT_FALSE(Status.bScreenReaderRunning);
	EXPECT_EQ(Status.FindVoice("ScreenReader"), nullptr);
	// No fallback voice is taken for granted: with none, the field must be unset, and with one, it
	// must carry the Id of the subsystem's active voice.
	EXPECT_EQ(Status.VoiceInUse.IsSet(), Narration->GetActiveVoice() != nullptr);
	if (Status.VoiceInUse.IsSet())
	{
		EXPECT_TRUE(Status.VoiceInUse.GetValue().bOwnVoice);
		EXPECT_EQ(Status.VoiceInUse.GetValue().Id, Narration->GetActiveVoice()->GetId().ToString()) << "the source's Id";
		EXPECT_TRUE(Status.VoiceInUse.GetValue().Culture.IsEmpty());
	}
}

TEST_F(FNarrationBackendTest, NoNarrationSubsystemNoAnswerAndTheModulesStopEmptiesIt)
{
	ASSERT_TRUE(Loop.Init());
	FNorvaSettingsNarrationStatus Status;
	EXPECT_FALSE(NorvaSettingsUI::QueryNarration(NewObject<UGameInstance>(), Status)) << "a game instance that never started";
	EXPECT_TRUE(Status.Voices.IsEmpty());
	// A successful query just before the unload matters: the game instance is the same in both
	// calls, so the later failure can come from nothing but the module's stop.
	ASSERT_TRUE(FNorvaSettingsNarrationBackend::Query(Loop.GetGameInstance(), Status));
	FModuleManager::Get().UnloadModule("NorvaSettingsUI");
	EXPECT_FALSE(FNorvaSettingsNarrationBackend::Query(Loop.GetGameInstance(), Status));
}

TEST_F(FNarrationBackendTest, TheLibrarysNarrationSettingsReachTheNarrationSubsystem)
{
	FPlatformAccessibility::SetScreenReaderRunning(true);
	ASSERT_TRUE(Loop.Init());
	UGameInstance* GameInstance = Loop.GetGameInstance();
	UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::Get(GameInstance);
	ASSERT_NE(Narration, nullptr);
	// The strong pointer keeps the collection from being garbage collected while the lambda below
	// looks up settings in it. Each tag handed to that lambda must exist in the library.
	TStrongObjectPtr<UNorvaSettingsCollection> Library(FNorvaSettingsDefaultLibrary::BuildCollection());
	auto Binding = [&](const FGameplayTag& Tag) { return Library->FindSetting(Tag)->GetBinding(); };
	FNorvaSettingContext Context;
	// The context carries the game instance and no local player, which is enough for these
	// bindings.
	Context.GameInstance = GameInstance;

	// The switch is offered (a voice speaks), and turning it on reaches narration at once.
	EXPECT_TRUE(Binding(NorvaSettingsTags::Accessibility_MenuNarration)->CallIsSupported(Context));
	Binding(NorvaSettingsTags::Accessibility_MenuNarration)->CallApplyValue(Context, "true");
	Binding(NorvaSettingsTags::Accessibility_NarrationVoice)->CallApplyValue(Context, "ScreenReader");
	// Values travel as text and are parsed on the way: "2.5" must arrive as a rate of 2.5 and
	// "0.4" as a volume of 0.4. The speed is stored although the setting reports itself locked
	// further down, so the lock does not stop a value applied directly.
	Binding(NorvaSettingsTags::Accessibility_NarrationSpeed)->CallApplyValue(Context, "2.5");
	Binding(NorvaSettingsTags::Audio_MenuNarration)->CallApplyValue(Context, "0.4");
	Binding(NorvaSettingsTags::Accessibility_NarrationDetail)->CallApplyValue(Context, "Brief");
	EXPECT_TRUE(Narration->IsNarrationOn());
	// Holds because two things come together: the voice was chosen above, and the platform reports
	// a running screen reader.
	EXPECT_TRUE(Narration->IsScreenReaderInUse());
	EXPECT_TRUE(Narration->IsBrief());
	EXPECT_FLOAT_EQ(Narration->GetState().VoiceSettings.Rate, 2.5f);
	EXPECT_FLOAT_EQ(Narration->GetState().VoiceSettings.Volume, 0.4f);

	// The screen reader speaks, so the speed is its own.
	FText Reason;
	EXPECT_TRUE(Binding(NorvaSettingsTags::Accessibility_NarrationSpeed)->CallGetLockReason(Context, Reason));
	EXPECT_EQ(Reason.ToString(), "Your screen reader sets its own speed.");
	Binding(NorvaSettingsTags::Accessibility_MenuNarration)->CallApplyValue(Context, "false");
	EXPECT_FALSE(Narration->IsNarrationOn());
}

TEST_F(FNarrationBackendTest, EveryNarrationChangeMakesTheSettingsRecheckAvailabilityOnce)
{
	ASSERT_TRUE(Loop.Init());
	UGameInstance* GameInstance = Loop.GetGameInstance();
	UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::Get(GameInstance);
	UNorvaSettingsSharedSubsystem* Shared = UNorvaSettingsSharedSubsystem::Get(GameInstance);
	ASSERT_NE(Narration, nullptr);
	ASSERT_NE(Shared, nullptr);
	int32 Checks = 0;
	// The lambda refers to the local counter, and the shared subsystem outlives this test body.
	// Both handles must therefore be removed before the function returns, or a broadcast during
	// teardown would write to a dead variable.
	const FDelegateHandle Handle = Shared->OnAvailabilityChanged.AddLambda([&Checks] { ++Checks; });

	// No frame runs before the count is read, so the whole chain, from console variable to
	// narration refresh to availability broadcast, has to finish inside this call.
	SetPreference(TEXT("norva.ui.narration"), TEXT("1"));
	EXPECT_EQ(Checks, 1) << "turning narration on refreshes it once";
	// Raised by hand with nothing changed, which singles out the forwarding: one refresh gives one
	// more recheck, from 1 to 2.
	Narration->OnNarrationRefreshed.Broadcast();
	EXPECT_EQ(Checks, 2);

	// The bridge goes with its game instance and stops listening.
	Shared->OnAvailabilityChanged.Remove(Handle);
	Checks = 0;
	const FDelegateHandle Late = Shared->OnAvailabilityChanged.AddLambda([&Checks] { ++Checks; });
	// Stopped by hand while the narration and shared subsystems are still alive. In an ordinary
	// shutdown there would be no later refresh to show that the bridge had let go.
	GameInstance->GetSubsystem<UNorvaSettingsNarrationBridge>()->Deinitialize();
	Narration->OnNarrationRefreshed.Broadcast();
	EXPECT_EQ(Checks, 0);
	Shared->OnAvailabilityChanged.Remove(Late);
}

TEST_F(FNarrationBackendTest, LanguageListsShowANativeNameOnlyWhereTheValueFontDrawsIt)
{
	ASSERT_TRUE(Loop.Init());
	// One Latin, one Japanese and one Thai name, so the value font is tried on different scripts.
	// Which of them it can draw is not fixed here.
	const TPair<const TCHAR*, FString> Languages[] = {{TEXT("de"), TEXT("Deutsch")}, {TEXT("ja"), TEXT("日本語")}, {TEXT("th"), TEXT("ไทย")}};
	for (const TPair<const TCHAR*, FString>& Language : Languages)
	{
		const bool bDrawable = NorvaSettingsCoreUI::CanFontShowText(FText::FromString(Language.Value), ENorvaSettingsCoreUITextRole::Value);
		// Tests both directions at once: a drawable name must be shown as it is, and for one that
		// is not drawable something else must appear. If the font lacks Japanese, "ja" must not
		// give 日本語 here, yet must give it after the unload below.
		EXPECT_EQ(FNorvaSettingsCultures::GetLanguageDisplayName(Language.Key).ToString() == Language.Value, bDrawable) << Language.Key;
	}
	// Without the module every native name is shown.
	FModuleManager::Get().UnloadModule("NorvaSettingsUI");
	for (const TPair<const TCHAR*, FString>& Language : Languages)
	{
		EXPECT_EQ(FNorvaSettingsCultures::GetLanguageDisplayName(Language.Key).ToString(), Language.Value) << Language.Key;
	}
}

TEST_F(FNarrationBackendPlayersTest, TheInputMethodIsThePlayersInTheSettingsElseTheFirstPlayers)
{
	using EMethod = ENorvaSettingsCoreInputMethod;
	// The second player touches the screen; the first keeps keyboard and mouse.
	const UNorvaSettingsCoreInputDeviceSubsystem* First = UNorvaSettingsCoreInputDeviceSubsystem::Get(Player(0));
	const UNorvaSettingsCoreInputDeviceSubsystem* Second = UNorvaSettingsCoreInputDeviceSubsystem::Get(Player(1));
	ASSERT_TRUE(First && Second && UI(0) && UI(1));
	// The event carries the tracker's own user id, so it counts for the second player. The two
	// assertions below make sure that it did not reach the first.
	Second->GetTracker()->HandleTouch(Second->GetTracker()->UserId);
	ASSERT_EQ(Second->GetInputMethod(), EMethod::Touch);
	ASSERT_EQ(First->GetInputMethod(), EMethod::KeyboardMouse);
	EXPECT_EQ(ReportedMethod(), EMethod::KeyboardMouse) << "nobody in the settings";

	// The steps build on each other, each starting from the screens the previous one left open. In
	// the second step both players have the settings open and the second opened them earlier, yet
	// KeyboardMouse is expected: the order of the player list decides, not the order of opening.
	const struct
	{
		const char* Step;
		int32 PlayerIndex;
		bool bOpen;
		EMethod Expected;
	} Steps[] = {
		{"the second opens the settings", 1, true, EMethod::Touch},
		{"both have them open: the first in order", 0, true, EMethod::KeyboardMouse},
		{"the first closes them", 0, false, EMethod::Touch},
		{"the second closes them too", 1, false, EMethod::KeyboardMouse},
	};
	for (const auto& Step : Steps)
	{
		SCOPED_TRACE(Step.Step);
		if (Step.bOpen)
		{
			ASSERT_NE(UI(Step.PlayerIndex)->OpenSettings(), nullptr);
		}
		else
		{
			ASSERT_TRUE(UI(Step.PlayerIndex)->CloseSettings());
		}
		// A closed screen counts as closed at once, even while it still exists.
		EXPECT_EQ(ReportedMethod(), Step.Expected);
		// Lets a closing screen finish, then asks again: the answer must be the same before and
		// after the widget has really gone.
		Frames(2);
		EXPECT_EQ(UI(Step.PlayerIndex)->IsSettingsOpen(), Step.bOpen);
		EXPECT_EQ(ReportedMethod(), Step.Expected);
	}

	// Without local players the rest is still reported, the method left as it was.
	ASSERT_TRUE(GameInstance()->RemoveLocalPlayer(Player(1)));
	// The second player was removed first so that index 0 still names the first. The other way
	// round, the list would shift and Player(1) would be out of range.
	ASSERT_TRUE(GameInstance()->RemoveLocalPlayer(Player(0)));
	EXPECT_EQ(ReportedMethod(), EMethod::Gamepad);
}
