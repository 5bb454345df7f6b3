// The players screen: gamepads of platform users without a local player join
// with a button press (never with an axis, a repeat, a fifth pad or a pad
// nobody owns), the slots say who plays on what, Remove takes players 2 to 4
// out, and the two-player split is chosen for the run without touching the
// configuration.

#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "GameFramework/Pawn.h"
#include "GameMapsSettings.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "Input/Events.h"
#include "Menus/MenuTestFixture.h"
#include "Menus/NorvaLabMenuRow.h"
#include "Misc/ConfigCacheIni.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "Players/NorvaLabPlayersScreen.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPlayerBadge.h"

namespace
{
// Drives the players screen in a running session: gamepads join through key events, players are
// removed by slot, and the two-player split is switched. The fixture starts play and clears the
// screen stack; a test then opens the screen, connects pads for chosen platform users and feeds
// presses to the screen directly or through Slate. Results are read from the game instance's local
// players and from the slot texts and buttons. The device mapper and the default settings object
// outlive a test, so TearDown has to undo what was changed in them.
const TCHAR* const JoinText = TEXT("Press any button on a free controller to join.");
} // namespace

class FPlayersTest : public FMenuTest
{
protected:
	void SetUp() override
	{
		FMenuTest::SetUp();
		// Read before the first ASSERT, so TearDown restores the right value even when the start
		// fails and SetUp returns early.
		SavedLayout = GetDefault<UGameMapsSettings>()->TwoPlayerSplitscreenLayout;
		ASSERT_TRUE(Start());
		Frames(2);
		// Clears whatever the start opened, so that a test's players screen is pushed onto an
		// empty stack.
		Stack()->CloseAllScreens();
	}
	void TearDown() override
	{
		// The default object lasts as long as the process, so a layout left changed here would
		// reach later tests.
		GetMutableDefault<UGameMapsSettings>()->TwoPlayerSplitscreenLayout = SavedLayout;
		FMenuTest::TearDown();
		// The mapper is the process's: the pads leave it belonging to nobody, as devices it never
		// saw, so that other tests' presses on those device ids still reach player 1.
		for (const FInputDeviceId Device : Pads)
		{
			IPlatformInputDeviceMapper::Get().Internal_MapInputDeviceToUser(Device, PLATFORMUSERID_NONE, EInputDeviceConnectionState::Disconnected);
		}
	}

	UNorvaLabPlayersScreen* OpenScreen()
	{
		UNorvaLabPlayersScreen* Screen = Menus()->OpenPlayers();
		// EXPECT and not ASSERT, because ASSERT can only be used in functions that return void;
		// callers assert the returned pointer themselves.
		EXPECT_TRUE(Screen);
		Frames(1);
		return Screen;
	}
	/** A new gamepad of the platform user. */
	FInputDeviceId Pad(int32 User)
	{
		// The mapping to a platform user is what decides joining: the user must exist for the
		// device and must not have a local player yet.
		const FInputDeviceId Device = IPlatformInputDeviceMapper::Get().ConnectInputDevice(FPlatformUserId::CreateFromInternalId(User),
			FHardwareDeviceIdentifier(FName("XInputInterface"), FName("XboxOneController"), EHardwareDevicePrimaryType::Gamepad));
		// Remembered so that TearDown can take the device away from its user again.
		Pads.Add(Device);
		return Device;
	}
	static FKeyEvent Press(const FKey& Key, FInputDeviceId Device, bool bRepeat = false)
	{
		// INPUTDEVICEID_NONE has the id -1, which would wrap to 4294967295 as an unsigned user
		// index, so it is raised to 0. The device id itself is passed on unchanged.
		return FKeyEvent(Key, FModifierKeysState(), Device, bRepeat, 0, 0, uint32(FMath::Max(Device.GetId(), 0)));
	}
	int32 PlayerCount() const { return Loop.GetGameInstance()->GetNumLocalPlayers(); }
	static TArray<FString> Texts(const UNorvaLabPlayersScreen& Screen)
	{
		TArray<FString> Out;
		for (const UTextBlock* Text : Screen.GetSlotTexts())
		{
			// A missing text block becomes a readable entry, so a comparison fails with a message
			// instead of crashing.
			Out.Add(Text ? Text->GetText().ToString() : FString("(none)"));
		}
		return Out;
	}
	/** Which slots show their Remove button, as "-" (no button), "shown" or "hidden". */
	static TArray<FString> Removes(const UNorvaLabPlayersScreen& Screen)
	{
		TArray<FString> Out;
		for (const UNorvaSettingsCoreUIButton* Button : Screen.GetRemoveButtons())
		{
			// A slot may hold no button at all, as player 1's does, so null is tested before the
			// visibility is read.
			Out.Add(!Button ? FString("-") : Button->GetVisibility() == ESlateVisibility::Collapsed ? FString("hidden") : FString("shown"));
		}
		return Out;
	}

	TArray<FInputDeviceId> Pads;
	ETwoPlayerSplitScreenType::Type SavedLayout = ETwoPlayerSplitScreenType::Horizontal;
};

TEST_F(FPlayersTest, OnlyAFreshButtonPressOfAFreePlatformUsersPadJoinsAndNeverAFifth)
{
	UNorvaLabPlayersScreen* Screen = OpenScreen();
	ASSERT_TRUE(Screen);
	// Platform users 1 to 4, because user 0 is player 1's. Connecting alone adds nobody: the first
	// steps still expect one player.
	const FInputDeviceId Second = Pad(1), Third = Pad(2), Fourth = Pad(3), Fifth = Pad(4);
	// An id that was never mapped to a user, which is a different case from an event that carries
	// no device.
	const FInputDeviceId Unknown = FInputDeviceId::CreateFromInternalId(100000);
	struct FStep
	{
		const TCHAR* What;
		FKeyEvent Event;
		bool bConsumed;
		int32 Players;
	};
	// The steps build on each other and must stay in this order; Players is the running total.
	// Seven refusals leave it at 1, then it goes 2, 2, 3, 4, 4. The second pad's later press is
	// not consumed, because its user already has a player and the press belongs to the game.
	const FStep Steps[] = {
		{TEXT("a stick's axis"), Press(EKeys::Gamepad_LeftX, Second), false, 1},
		{TEXT("a trigger's axis"), Press(EKeys::Gamepad_RightTriggerAxis, Second), false, 1},
		{TEXT("a held button's repeat"), Press(EKeys::Gamepad_FaceButton_Bottom, Second, true), false, 1},
		{TEXT("a keyboard key"), Press(EKeys::Enter, Second), false, 1},
		{TEXT("a pad of player 1's platform user"), Press(EKeys::Gamepad_FaceButton_Bottom, IPlatformInputDeviceMapper::Get().GetDefaultInputDevice()), false, 1},
		{TEXT("an event without a device"), Press(EKeys::Gamepad_FaceButton_Bottom, INPUTDEVICEID_NONE), false, 1},
		{TEXT("a device nobody owns"), Press(EKeys::Gamepad_FaceButton_Bottom, Unknown), false, 1},
		{TEXT("the second pad's button"), Press(EKeys::Gamepad_FaceButton_Bottom, Second), true, 2},
		{TEXT("the second pad again"), Press(EKeys::Gamepad_FaceButton_Right, Second), false, 2},
		{TEXT("the third pad's d-pad"), Press(EKeys::Gamepad_DPad_Up, Third), true, 3},
		{TEXT("the fourth pad's start"), Press(EKeys::Gamepad_Special_Right, Fourth), true, 4},
		{TEXT("a fifth pad"), Press(EKeys::Gamepad_FaceButton_Bottom, Fifth), false, 4},
	};
	for (const FStep& Step : Steps)
	{
		// The key is handled here, so the count on the next line already includes its effect.
		EXPECT_EQ(Screen->HandleJoinKey(Step.Event), Step.bConsumed) << Step.What;
		EXPECT_EQ(PlayerCount(), Step.Players) << Step.What;
	}
	// Each player joined for its own platform user, with a controller in the world.
	for (int32 Index = 1; Index < 4; ++Index)
	{
		const ULocalPlayer* Joined = Loop.GetGameInstance()->GetLocalPlayerByIndex(Index);
		ASSERT_TRUE(Joined);
		// The pads joined in the order of their users, so the player's index and its platform user
		// id are equal here; after a removal they need not be.
		EXPECT_EQ(Joined->GetPlatformUserId(), FPlatformUserId::CreateFromInternalId(Index));
		EXPECT_TRUE(Joined->PlayerController.Get()) << Index;
	}
}

TEST_F(FPlayersTest, TheJoinProcessorListensWhileTheScreenIsConstructedAndLetsOtherPressesThrough)
{
	UNorvaLabPlayersScreen* Screen = OpenScreen();
	ASSERT_TRUE(Screen && Screen->GetJoinProcessor());
	FSlateApplication& Slate = FSlateApplication::Get();
	// Slate must hold the very processor that the screen reports, not just one with the same name.
	EXPECT_EQ(Slate.FindInputPreProcessorByDebugName(TEXT("NorvaLabJoin")), Screen->GetJoinProcessor());
	const FInputDeviceId Second = Pad(1);
	EXPECT_FALSE(Screen->GetJoinProcessor()->HandleKeyUpEvent(Slate, Press(EKeys::Gamepad_FaceButton_Bottom, Second))) << "key-ups are not its business";
	// Goes through Slate's own key routing, so it proves the registration and not only the
	// handler; true means the press was consumed.
	EXPECT_TRUE(Slate.ProcessKeyDownEvent(Press(EKeys::Gamepad_FaceButton_Bottom, Second)));
	EXPECT_EQ(PlayerCount(), 2);

	Stack()->CloseAllScreens();
	// The screen's processor is checked only after a frame has run following the close.
	Frames(1);
	EXPECT_FALSE(Screen->GetJoinProcessor());
	EXPECT_FALSE(Slate.FindInputPreProcessorByDebugName(TEXT("NorvaLabJoin"))) << "gone with the screen";
	// This pad belongs to a free user and would join if the screen were still listening, so the
	// unchanged count is meaningful.
	Slate.ProcessKeyDownEvent(Press(EKeys::Gamepad_FaceButton_Bottom, Pad(2)));
	EXPECT_EQ(PlayerCount(), 2) << "no joining once the screen is closed";
}

TEST_F(FPlayersTest, SlotsSayWhoPlaysOnWhatAndOfferRemoveForPlayersTwoToFour)
{
	UNorvaLabPlayersScreen* Screen = OpenScreen();
	ASSERT_TRUE(Screen);
	ASSERT_EQ(Screen->GetSlotTexts().Num(), 4);
	ASSERT_EQ(Screen->GetBadges().Num(), 4);
	for (int32 Index = 0; Index < 4; ++Index)
	{
		// Badges count players from 1 while slots are indexed from 0.
		EXPECT_EQ(Screen->GetBadges()[Index]->GetPlayerNumber(), Index + 1);
	}
	EXPECT_EQ(Screen->GetMouseNote()->GetText().ToString(), "Only player 1 uses the mouse.");
	EXPECT_EQ(Screen->GetFocusTarget(), Screen->GetSplitRow()) << "nobody to remove yet";

	// Row Count - 1 describes the slots with Count players, and the button table below uses the
	// same index: with two players, row 1 expects "Controller" in slot 1 and one Remove button
	// shown.
	const TArray<FString> Expected[] = {
		{"Keyboard and mouse", JoinText, JoinText, JoinText},
		{"Keyboard and mouse", "Controller", JoinText, JoinText},
		{"Keyboard and mouse", "Controller", "Controller", JoinText},
		{"Keyboard and mouse", "Controller", "Controller", "Controller"},
	};
	const TArray<FString> Buttons[] = {
		{"-", "hidden", "hidden", "hidden"},
		{"-", "shown", "hidden", "hidden"},
		{"-", "shown", "shown", "hidden"},
		{"-", "shown", "shown", "shown"},
	};
	for (int32 Count = 1; Count <= 4; ++Count)
	{
		// The first pass checks player 1 alone. Later passes add one player each, so Count 2
		// connects a pad for platform user 1.
		if (Count > 1)
		{
			ASSERT_TRUE(Screen->HandleJoinKey(Press(EKeys::Gamepad_FaceButton_Bottom, Pad(Count - 1))));
		}
		EXPECT_EQ(Texts(*Screen), Expected[Count - 1]) << Count << " players";
		EXPECT_EQ(Removes(*Screen), Buttons[Count - 1]) << Count << " players";
	}
	// With someone to remove, focus starts at the first Remove button, at index 1 because slot 0
	// has none.
	EXPECT_EQ(Screen->GetFocusTarget(), Screen->GetRemoveButtons()[1]);

	// Player 1 on a gamepad reads "Controller" at the next refresh.
	ASSERT_FALSE(Screen->HandleJoinKey(Press(EKeys::Gamepad_FaceButton_Bottom, IPlatformInputDeviceMapper::Get().GetDefaultInputDevice())));
	// The same device is sent through Slate this time, since the call above reached only the
	// screen's join handler.
	FSlateApplication::Get().ProcessKeyDownEvent(Press(EKeys::Gamepad_DPad_Down, IPlatformInputDeviceMapper::Get().GetDefaultInputDevice()));
	// Makes sure the input method has changed, so the old text below can only mean that the slot
	// has not been refreshed.
	ASSERT_EQ(UNorvaSettingsCoreInputDeviceSubsystem::Get(Player())->GetInputMethod(), ENorvaSettingsCoreInputMethod::Gamepad);
	EXPECT_EQ(Texts(*Screen)[0], "Keyboard and mouse") << "not followed until a refresh";
	Screen->RefreshSlots();
	EXPECT_EQ(Texts(*Screen)[0], "Controller");

	// The theme pass gives every slot a row's height.
	const float D = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Screen).DensityScale;
	for (const USizeBox* Row : Screen->GetSlotRows())
	{
		// The height follows the density scale: at a scale of 1.25 it would be 56 * 1.25 = 70.
		EXPECT_FLOAT_EQ(Row->MinDesiredHeight, 56.f * D);
	}
}

TEST_F(FPlayersTest, RemovingPlayerTwoOfFourLeavesThreeAndNeverTakesPlayerOneOrTheScreensOwnPlayer)
{
	UNorvaLabPlayersScreen* Screen = OpenScreen();
	ASSERT_TRUE(Screen);
	for (int32 User = 1; User <= 3; ++User)
	{
		ASSERT_TRUE(Screen->HandleJoinKey(Press(EKeys::Gamepad_FaceButton_Bottom, Pad(User))));
	}
	ASSERT_EQ(PlayerCount(), 4);
	// Taken before the removal, because index 1 belongs to another player afterwards.
	APawn* SecondPawn = Loop.GetGameInstance()->GetLocalPlayerByIndex(1)->PlayerController->GetPawn();

	// Arguments are player indices from 0: 0 is player 1, 4 lies just past the four players, and
	// -1 lies before them.
	Screen->RemovePlayer(0);
	Screen->RemovePlayer(4);
	Screen->RemovePlayer(-1);
	EXPECT_EQ(PlayerCount(), 4) << "player 1 and slots without a player are refused";

	Screen->GetRemoveButtons()[1]->Activate();
	ASSERT_EQ(PlayerCount(), 3);
	// A player may have had no pawn to begin with, which is accepted.
	EXPECT_TRUE(!SecondPawn || SecondPawn->IsActorBeingDestroyed()) << "its pawn goes with it";
	// The players behind the removed one move up: platform users 0, 1, 2, 3 become 0, 2, 3. The
	// user id stays with its player, so index and user id no longer match.
	EXPECT_EQ(Loop.GetGameInstance()->GetLocalPlayerByIndex(1)->GetPlatformUserId(), FPlatformUserId::CreateFromInternalId(2));
	EXPECT_EQ(Loop.GetGameInstance()->GetLocalPlayerByIndex(2)->GetPlatformUserId(), FPlatformUserId::CreateFromInternalId(3));
	// The slots close the gap as well, so the free one is the last and not the one that was
	// emptied.
	EXPECT_EQ(Texts(*Screen), (TArray<FString>{"Keyboard and mouse", "Controller", "Controller", JoinText}));
	EXPECT_EQ(Removes(*Screen), (TArray<FString>{"-", "shown", "shown", "hidden"}));

	// The players screen of player 2 will not remove player 2.
	ULocalPlayer* Second = Loop.GetGameInstance()->GetLocalPlayerByIndex(1);
	// Opened through the second player's own menu subsystem, so this screen belongs to the player
	// at index 1.
	UNorvaLabPlayersScreen* SecondsScreen = UNorvaLabMenuSubsystem::Get(Second)->OpenPlayers();
	ASSERT_TRUE(SecondsScreen);
	Frames(1);
	SecondsScreen->RemovePlayer(1);
	EXPECT_EQ(PlayerCount(), 3);
	// Index 2 is neither player 1 nor the owner of this screen, so both refusals are shown to be
	// about the person and not the screen.
	SecondsScreen->RemovePlayer(2);
	EXPECT_EQ(PlayerCount(), 2) << "another player is removed";
}

TEST_F(FPlayersTest, TheSplitChoiceStartsFromTheSettingAndChangesItForTheRunOnly)
{
	// Set before the screen opens, because its row takes the starting choice from this setting.
	GetMutableDefault<UGameMapsSettings>()->TwoPlayerSplitscreenLayout = ETwoPlayerSplitScreenType::Vertical;
	UNorvaLabPlayersScreen* Screen = OpenScreen();
	ASSERT_TRUE(Screen && Screen->GetSplitRow());
	EXPECT_EQ(Screen->GetSplitRow()->GetSelectedId(), FName("Vertical"));
	ASSERT_TRUE(Screen->HandleJoinKey(Press(EKeys::Gamepad_FaceButton_Bottom, Pad(1))));
	// The viewport shares are read only after a frame has run since the join.
	Frames(1);
	ULocalPlayer* Second = Loop.GetGameInstance()->GetLocalPlayerByIndex(1);
	// Size and origin are fractions of the viewport: player 1 gets the left half at full height,
	// and the second player starts at x = 0.5.
	EXPECT_EQ(Player()->Size, FVector2D(0.5, 1.0)) << "side by side";
	EXPECT_EQ(Second->Origin, FVector2D(0.5, 0.0));

	// Horizontal comes just before Vertical in the row, so -1 selects it and +1 returns to
	// Vertical.
	ASSERT_TRUE(Screen->GetSplitRow()->Step(-1));
	// The setting changes at once with the step; the players' sizes are checked a frame later.
	EXPECT_EQ(GetDefault<UGameMapsSettings>()->TwoPlayerSplitscreenLayout, ETwoPlayerSplitScreenType::Horizontal);
	Frames(1);
	EXPECT_EQ(Player()->Size, FVector2D(1.0, 0.5)) << "one above the other";
	EXPECT_EQ(Second->Origin, FVector2D(0.0, 0.5));
	ASSERT_TRUE(Screen->GetSplitRow()->Step(1));
	EXPECT_EQ(GetDefault<UGameMapsSettings>()->TwoPlayerSplitscreenLayout, ETwoPlayerSplitScreenType::Vertical);

	// Pending configuration changes are flushed first, then the key is looked up. It must be
	// absent altogether, so this also relies on the project's engine configuration not setting it.
	GConfig->Flush(false);
	FString Written;
	EXPECT_FALSE(GConfig->GetString(TEXT("/Script/EngineSettings.GameMapsSettings"), TEXT("TwoPlayerSplitscreenLayout"), Written, GEngineIni))
		<< "nothing is written to configuration";
}
