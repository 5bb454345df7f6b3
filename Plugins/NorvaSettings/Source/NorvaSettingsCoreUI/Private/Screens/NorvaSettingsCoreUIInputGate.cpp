/*
 * Takes input from the game while players have screens open and hands it back afterwards. The base
 * class keeps one state per player with open screens, and changes to them run Update, which calls
 * StartStep for the first takeover, ApplyStep while states remain, and GiveBack once none are left
 * and no other product shows screens. One flavour saves and overrides the viewport's input
 * settings and the cursor; the other pushes an override through the Common UI bridge. If another
 * product already held input at the start, this gate saves nothing and gives nothing back.
 */
#include "Screens/NorvaSettingsCoreUIInputGate.h"

#include "Algo/AllOf.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "Widgets/SViewport.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Screens/NorvaSettingsCoreUICommonUI.h"

namespace
{
APlayerController* ControllerOf(const ULocalPlayer* Player)
{
	return Player ? Player->GetPlayerController(Player->GetWorld()) : nullptr;
}

void FlushAllPressedKeys(const UGameInstance* GameInstance)
{
	for (ULocalPlayer* Player : GameInstance->GetLocalPlayers())
	{
		if (APlayerController* Controller = ControllerOf(Player))
		{
			Controller->FlushPressedKeys();
		}
	}
}

/** Shows or hides the first player's cursor; the jump it makes is no mouse use, and Slate asks again. */
void ChangeCursor(ULocalPlayer* Player, bool bShow)
{
	APlayerController* Controller = ControllerOf(Player);
	// Leaving early matters when the cursor already has the wanted state: no jump follows, so the
	// mark below would swallow a real mouse move.
	if (!Controller || Controller->bShowMouseCursor == bShow)
	{
		return;
	}
	Controller->SetShowMouseCursor(bShow);
	if (UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(Player))
	{
		Devices->IgnoreNextMouseMove();
	}
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().QueryCursor();
	}
}
} // namespace

// The ticker's lambda captures this gate, so it must not outlive it.
FNorvaSettingsCoreUIInputGate::~FNorvaSettingsCoreUIInputGate() { StopTicker(); }

void FNorvaSettingsCoreUIInputGate::SetPlayerState(ULocalPlayer* LocalPlayer, const FNorvaSettingsCoreUIStackInputState& State)
{
	// Players without open screens are removed, not stored, so the size of the map tells whether
	// any screen is open.
	if (State.bAnyOpen)
	{
		States.Add(LocalPlayer, State);
	}
	else
	{
		States.Remove(LocalPlayer);
	}
	Update();
}

void FNorvaSettingsCoreUIInputGate::RemovePlayer(ULocalPlayer* LocalPlayer)
{
	if (States.Remove(LocalPlayer) > 0)
	{
		Update();
	}
}

ULocalPlayer* FNorvaSettingsCoreUIInputGate::GetFirstLocalPlayer() const
{
	const UGameInstance* Instance = GameInstance.Get();
	return Instance ? Instance->GetFirstGamePlayer() : nullptr;
}

const FNorvaSettingsCoreUIStackInputState* FNorvaSettingsCoreUIInputGate::FindFirstPlayerState() const
{
	ULocalPlayer* First = GetFirstLocalPlayer();
	return First ? States.Find(First) : nullptr;
}

void FNorvaSettingsCoreUIInputGate::StopTicker()
{
	if (TickerHandle.IsValid())
	{
		FTSTicker::GetCoreTicker().RemoveTicker(TickerHandle);
		TickerHandle.Reset();
	}
}

void FNorvaSettingsCoreUIInputGate::Update()
{
	// Keys are weak. An entry of a player who is gone would keep the map from becoming empty, and
	// input would never go back.
	for (auto It = States.CreateIterator(); It; ++It)
	{
		if (!It->Key.IsValid())
		{
			It.RemoveCurrent();
		}
	}
	UGameInstance* Instance = GameInstance.Get();
	if (States.Num() > 0 && Instance)
	{
		// A screen that opens while the gate waits to give input back cancels the wait. The
		// takeover still stands, so StartStep does not run again and cannot save the gate's own
		// settings as the game's.
		StopTicker();
		if (!HasTakenOver() && !bHeldElsewhere)
		{
			StartStep();
		}
		const TArray<ULocalPlayer*>& Players = Instance->GetLocalPlayers();
		// The game is blocked only if each local player has a blocking screen. With two players
		// and one in a menu, the other has no state, so the result is false and play goes on.
		// AllOf is true for an empty list, hence the count check.
		bBlocked = Players.Num() > 0 && Algo::AllOf(Players, [this](ULocalPlayer* Player) {
			const FNorvaSettingsCoreUIStackInputState* State = States.Find(Player);
			return State && State->bBlocking;
		});
		ApplyStep();
		return;
	}
	bBlocked = false;
	// The other product took input before this gate did, so returning it is left to that product.
	if (bHeldElsewhere)
	{
		bHeldElsewhere = false;
		return;
	}
	if (!HasTakenOver())
	{
		return;
	}
	if (!Instance || !NorvaSettingsCoreUI::AreOtherScreensOpen(Instance))
	{
		GiveBack();
		return;
	}
	// One ticker is enough: further updates during the wait find the handle valid.
	if (!TickerHandle.IsValid())
	{
		// Another product still shows screens: input goes back once it is done.
		TickerHandle = FTSTicker::GetCoreTicker().AddTicker(
			FTickerDelegate::CreateLambda([this](float DeltaSeconds) { return TickGiveBack(DeltaSeconds); }), 0.1f);
	}
}

bool FNorvaSettingsCoreUIInputGate::TickGiveBack(float /*DeltaSeconds*/)
{
	// Returning false removes the ticker. The handle is cleared as well, so that a later Update
	// can start a new one.
	if (States.Num() > 0)
	{
		TickerHandle.Reset();
		return false;
	}
	const UGameInstance* Instance = GameInstance.Get();
	if (Instance && NorvaSettingsCoreUI::AreOtherScreensOpen(Instance))
	{
		return true;
	}
	TickerHandle.Reset();
	GiveBack();
	return false;
}

// --- Viewport flavour ---

void FNorvaSettingsCoreUIViewportInputGate::StartStep()
{
	UGameInstance* Instance = GameInstance.Get();
	// Saving has to come before ApplyStep, which overwrites these same settings.
	if (NorvaSettingsCoreUI::AreOtherScreensOpen(Instance))
	{
		bHeldElsewhere = true;
	}
	else
	{
		if (UGameViewportClient* Viewport = Instance->GetGameViewportClient())
		{
			bSavedIgnoreInput = Viewport->IgnoreInput();
			SavedCaptureMode = Viewport->GetMouseCaptureMode();
			SavedLockMode = Viewport->GetMouseLockMode();
			bSavedHideCursorDuringCapture = Viewport->HideCursorDuringCapture();
		}
		const APlayerController* Controller = ControllerOf(GetFirstLocalPlayer());
		bSavedShowCursor = Controller && Controller->bShowMouseCursor;
		bSaved = true;
	}
	// Keys held at this moment would otherwise seem stuck, as their release may no longer reach
	// the game. This applies in both cases above.
	FlushAllPressedKeys(Instance);
}

void FNorvaSettingsCoreUIViewportInputGate::PutSavedViewportBack() const
{
	const UGameInstance* Instance = GameInstance.Get();
	if (UGameViewportClient* Viewport = Instance ? Instance->GetGameViewportClient() : nullptr)
	{
		Viewport->SetIgnoreInput(bSavedIgnoreInput);
		Viewport->SetMouseCaptureMode(SavedCaptureMode);
		Viewport->SetMouseLockMode(SavedLockMode);
		Viewport->SetHideCursorDuringCapture(bSavedHideCursorDuringCapture);
	}
}

void FNorvaSettingsCoreUIViewportInputGate::SetCursor(bool bShow) const { ChangeCursor(GetFirstLocalPlayer(), bShow); }

void FNorvaSettingsCoreUIViewportInputGate::ApplyStep()
{
	const UGameInstance* Instance = GameInstance.Get();
	if (UGameViewportClient* Viewport = Instance ? Instance->GetGameViewportClient() : nullptr)
	{
		if (bBlocked)
		{
			if (APlayerController* Controller = ControllerOf(GetFirstLocalPlayer()))
			{
				// Setting the input mode changes viewport settings too, so the explicit values
				// follow it and win.
				FInputModeUIOnly Mode;
				Mode.SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock);
				Controller->SetInputMode(Mode);
			}
			Viewport->SetIgnoreInput(true);
			Viewport->SetMouseCaptureMode(EMouseCaptureMode::NoCapture);
			Viewport->SetMouseLockMode(EMouseLockMode::DoNotLock);
		}
		else if (bSaved)
		{
			// Screens are open but do not block, for example because another player is still
			// playing. The game's settings return while bSaved stays set for the final GiveBack.
			PutSavedViewportBack();
		}
	}
	if (const FNorvaSettingsCoreUIStackInputState* First = FindFirstPlayerState())
	{
		// The cursor follows the first player's state and is hidden on a gamepad. If only other
		// players have screens open, it returns to its saved state.
		SetCursor(First->bShowCursor && !First->bGamepad);
	}
	else if (bSaved)
	{
		SetCursor(bSavedShowCursor);
	}
}

void FNorvaSettingsCoreUIViewportInputGate::GiveBack()
{
	// Only the flags are cleared; the saved values are still needed for the Previous case.
	bSaved = false;
	bBlocked = false;
	const UGameInstance* Instance = GameInstance.Get();
	UGameViewportClient* Viewport = Instance ? Instance->GetGameViewportClient() : nullptr;
	APlayerController* Controller = ControllerOf(GetFirstLocalPlayer());
	switch (UNorvaSettingsCoreUISettings::Get()->InputAfterScreens)
	{
	case ENorvaSettingsCoreUIInputRestore::Previous:
		PutSavedViewportBack();
		SetCursor(bSavedShowCursor);
		if (Viewport && Viewport->GetGameViewportWidget() && FSlateApplication::IsInitialized())
		{
			for (ULocalPlayer* Player : Instance->GetLocalPlayers())
			{
				// A controller without a Slate user has no focus to move and is skipped.
				const TOptional<int32> User = FSlateApplication::Get().GetUserIndexForController(Player->GetControllerId());
				if (User.IsSet())
				{
					FSlateApplication::Get().SetUserFocus(uint32(User.GetValue()), TSharedPtr<SWidget>(Viewport->GetGameViewportWidget()), EFocusCause::SetDirectly);
				}
			}
		}
		break;
	case ENorvaSettingsCoreUIInputRestore::GameOnly:
		if (Controller)
		{
			// As in ApplyStep, the input mode comes first and the explicit viewport settings after
			// it.
			Controller->SetInputMode(FInputModeGameOnly());
		}
		if (Viewport)
		{
			Viewport->SetIgnoreInput(false);
			Viewport->SetMouseCaptureMode(EMouseCaptureMode::CapturePermanently);
			Viewport->SetMouseLockMode(EMouseLockMode::LockOnCapture);
		}
		SetCursor(false);
		break;
	case ENorvaSettingsCoreUIInputRestore::GameAndUI:
		if (Controller)
		{
			Controller->SetInputMode(FInputModeGameAndUI());
		}
		if (Viewport)
		{
			Viewport->SetIgnoreInput(false);
			Viewport->SetMouseCaptureMode(EMouseCaptureMode::CaptureDuringMouseDown);
			Viewport->SetMouseLockMode(EMouseLockMode::DoNotLock);
		}
		SetCursor(true);
		break;
	case ENorvaSettingsCoreUIInputRestore::Custom:
		// Viewport, cursor and focus are left to the game; only the key flush below still runs.
		break;
	}
	if (Instance)
	{
		FlushAllPressedKeys(Instance);
	}
}

void FNorvaSettingsCoreUIViewportInputGate::ResetGate()
{
	States.Empty();
	StopTicker();
	bBlocked = false;
	bHeldElsewhere = false;
	// Gives input back at once, without waiting for other products' screens as Update does.
	if (bSaved)
	{
		GiveBack();
	}
}

// --- Common UI flavour ---

void FNorvaSettingsCoreUICommonUIInputGate::StartStep()
{
	if (NorvaSettingsCoreUI::AreOtherScreensOpen(GameInstance.Get()))
	{
		bHeldElsewhere = true;
		return;
	}
	// The flag pairs each push with one pop: ResetGate pops only while it is set.
	bOverridePushed = true;
	FNorvaSettingsCoreUICommonUIBridge::PushVirtualAcceptOverride();
}

void FNorvaSettingsCoreUICommonUIInputGate::ApplyStep()
{
	ULocalPlayer* First = GetFirstLocalPlayer();
	const FNorvaSettingsCoreUIStackInputState* State = FindFirstPlayerState();
	const APlayerController* Controller = ControllerOf(First);
	// This flavour only ever hides the cursor, and only for a first player on a gamepad.
	if (State && State->bGamepad && Controller && Controller->bShowMouseCursor)
	{
		ChangeCursor(First, false);
	}
}

void FNorvaSettingsCoreUICommonUIInputGate::GiveBack()
{
	bOverridePushed = false;
	FNorvaSettingsCoreUICommonUIBridge::PopVirtualAcceptOverride();
}

void FNorvaSettingsCoreUICommonUIInputGate::ResetGate()
{
	States.Empty();
	bBlocked = false;
	bHeldElsewhere = false;
	StopTicker();
	if (bOverridePushed)
	{
		GiveBack();
	}
}
