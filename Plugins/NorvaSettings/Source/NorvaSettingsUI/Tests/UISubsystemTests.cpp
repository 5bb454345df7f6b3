// The settings UI subsystem: the menu state that follows the stack's
// blocking of game input, and the notice when a server kept its own values.

#include "NorvaSettingsUISubsystem.h"

#include "Definitions/NorvaSettingsTags.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputSubsystems.h"
#include "Input/NorvaSettingsTouchInterface.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Network/NorvaSettingsSharedValuesSender.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "Screens/NorvaSettingsCoreUIHost.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "UISubsystemTestTypes.h"
#include "UITestFixture.h"

namespace
{
// The fixture keeps raw pointers to the first player and two of its subsystems. The running game
// owns them, so they are good from Start until the base TearDown exits the engine loop.
class FUISubsystemTest : public FSettingsUITest
{
protected:
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		ASSERT_TRUE(Start());
		Player = GameInstance()->GetFirstGamePlayer();
		ASSERT_NE(Player, nullptr);
		Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
		Settings = UNorvaSettingsSubsystem::Get(Player);
		// The UI subsystem is only checked, not stored; the tests fetch it again and use the
		// result without a null check.
		ASSERT_NE(UNorvaSettingsUISubsystem::Get(Player), nullptr);
		ASSERT_NE(Stack, nullptr);
		ASSERT_NE(Settings, nullptr);
	}
	void TearDown() override
	{
		// The tag sits on a shared default object, so it is cleared here even when a test fails
		// halfway. Otherwise the next test would start with a menu input mode already set.
		GetMutableDefault<UNorvaSettingsUIProjectSettings>()->MenuInputModeTag = FGameplayTag();
		FSettingsUITest::TearDown();
	}
	// This overload hides the base's static function of the same name, so the base version has to
	// be called with its class name.
	TArray<FString> ToastMessages() const { return FSettingsUITest::ToastMessages(Stack); }

	ULocalPlayer* Player = nullptr;
	UNorvaSettingsCoreUIStackSubsystem* Stack = nullptr;
	UNorvaSettingsSubsystem* Settings = nullptr;
};

TEST_F(FUISubsystemTest, OpenScreensAddTheMenuInputModeOnceAndHideTheTouchInterface)
{
	// The test needs just a registered tag to recognise; that it names an audio setting has no
	// bearing here.
	const FGameplayTag Tag = FGameplayTag(NorvaSettingsTags::Audio_Master);
	// The tag has to be in the project settings before the first push, because that push is what
	// starts the menu state.
	GetMutableDefault<UNorvaSettingsUIProjectSettings>()->MenuInputModeTag = Tag;
	UEnhancedInputLocalPlayerSubsystem* Input = Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>();
	ASSERT_NE(Input, nullptr);
	FNorvaSettingsTouchInterface* Touch = Settings->GetTouchInterface();
	ASSERT_NE(Touch, nullptr);

	UNorvaSettingsCoreUIScreen* First = Stack->PushScreen(UUISubsystemTestScreen::StaticClass());
	ASSERT_NE(First, nullptr);
	UNorvaSettingsCoreUIScreen* Second = Stack->PushScreen(UUISubsystemTestScreen::StaticClass());
	ASSERT_NE(Second, nullptr);
	EXPECT_TRUE(Input->GetInputMode().HasTagExact(Tag));
	EXPECT_EQ(Input->GetInputMode().Num(), 1) << "a second screen adds nothing";
	EXPECT_TRUE(UNorvaSettingsUISubsystem::Get(Player)->IsMenuInputModeSet());
	EXPECT_TRUE(Touch->IsHidden());

	// The screens close one at a time to show that the state follows whether game input is still
	// blocked, not each single close.
	Stack->CloseScreen(Second);
	EXPECT_TRUE(Input->GetInputMode().HasTagExact(Tag)) << "one screen still blocks game input";
	Stack->CloseScreen(First);
	EXPECT_FALSE(Input->GetInputMode().HasTagExact(Tag));
	EXPECT_FALSE(UNorvaSettingsUISubsystem::Get(Player)->IsMenuInputModeSet());
	EXPECT_FALSE(Touch->IsHidden());
}

TEST_F(FUISubsystemTest, WithoutATagNothingReachesEnhancedInputAndTheSubsystemsEndLeavesNoTag)
{
	UEnhancedInputLocalPlayerSubsystem* Input = Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>();
	ASSERT_NE(Stack->PushScreen(UUISubsystemTestScreen::StaticClass()), nullptr);
	// No tag is configured at this point, so even an open screen must leave the player's input
	// mode empty.
	EXPECT_EQ(Input->GetInputMode().Num(), 0);
	EXPECT_FALSE(UNorvaSettingsUISubsystem::Get(Player)->IsMenuInputModeSet());
	// Closing the screens ends the first menu state, so the next push starts a new one with the
	// tag now configured.
	Stack->CloseAllScreens();

	const FGameplayTag Tag = FGameplayTag(NorvaSettingsTags::Audio_Master);
	GetMutableDefault<UNorvaSettingsUIProjectSettings>()->MenuInputModeTag = Tag;
	ASSERT_NE(Stack->PushScreen(UUISubsystemTestScreen::StaticClass()), nullptr);
	ASSERT_TRUE(Input->GetInputMode().HasTagExact(Tag));
	// The screen is still open here, so Deinitialize itself has to take the tag out; no closing
	// screen does it.
	UNorvaSettingsUISubsystem::Get(Player)->Deinitialize();
	EXPECT_FALSE(Input->GetInputMode().HasTagExact(Tag)) << "the tag goes with the subsystem";
}

TEST_F(FUISubsystemTest, OpenScreensHoldTheMenuFrameRateForTheirPlayerUntilTheyClose)
{
	FString Error;
	// A controller id of -1 lets the engine pick a free one for the second player.
	ULocalPlayer* Second = GameInstance()->CreateLocalPlayer(-1, Error, true);
	ASSERT_NE(Second, nullptr) << *Error;
	UNorvaSettingsFrameRateSubsystem* FrameRate = GameInstance()->GetSubsystem<UNorvaSettingsFrameRateSubsystem>();
	ASSERT_NE(FrameRate, nullptr);
	// With two players the game counts as in a menu only while each holds one.
	FrameRate->SetMenuOpen(Second, FName("Game"), true);
	// Only the second player holds a menu so far, so the game does not count as in one.
	EXPECT_FALSE(FrameRate->IsInMenu());
	// The stack belongs to the first player. Pushing a screen there adds the missing hold without
	// a direct call to SetMenuOpen for that player.
	UNorvaSettingsCoreUIScreen* Screen = Stack->PushScreen(UUISubsystemTestScreen::StaticClass());
	ASSERT_NE(Screen, nullptr);
	EXPECT_TRUE(FrameRate->IsInMenu()) << "the first player's screens hold it";
	Stack->CloseScreen(Screen);
	EXPECT_FALSE(FrameRate->IsInMenu()) << "released with the last screen";
	// The hold set by hand is released under the same player and name it was taken with.
	FrameRate->SetMenuOpen(Second, FName("Game"), false);
}

// The test broadcasts the sender's event itself, so it needs no server or connection. What it
// checks is the step from that event to the toast and the number in its message.
TEST_F(FUISubsystemTest, AServerThatKeptValuesIsToldInAToast)
{
	FNorvaSettingsPlayerView* View = Settings->GetPlayerView();
	FNorvaSettingsSharedValuesSender* Sender = Settings->GetSharedValuesSender();
	ASSERT_NE(View, nullptr);
	ASSERT_NE(Sender, nullptr);
	UNorvaSetting* Master = View->FindSetting(NorvaSettingsTags::Audio_Master);
	UNorvaSetting* Music = View->FindSetting(NorvaSettingsTags::Audio_Music);
	ASSERT_NE(Master, nullptr);
	ASSERT_NE(Music, nullptr);

	// An empty list must stay silent, or the player would read a notice about 0 settings.
	Sender->OnServerKeptValues.Broadcast({});
	EXPECT_TRUE(ToastMessages().IsEmpty()) << "no setting, no notice";
	// The number in the message is the length of the list: two settings here give 2, and the
	// single one below gives 1. The broadcasts make separate toasts, as the second does not
	// replace the first.
	Sender->OnServerKeptValues.Broadcast({Master, Music});
	// One setting whose server value cannot be read back counts like several.
	Sender->OnServerKeptValues.Broadcast({Master});
	// The layer lists the newest toast first.
	EXPECT_STREQ(*FString::Join(ToastMessages(), TEXT("|")), "This server uses its own values for 1 of your settings. Settings shows which.|"
															 "This server uses its own values for 2 of your settings. Settings shows which.");
}
} // namespace
