/*
 * Opens a calibration screen for a player controller as an asynchronous action and reports the
 * outcome through Done or Cancelled. The factory only stores the inputs; Activate opens the screen
 * through the player's UI subsystem and waits for its OnEnded. A screen that cannot be opened
 * takes the same way out through FinishNextTick, so the caller then gets Cancelled.
 */
#include "NorvaSettingsOpenCalibrationAction.h"

#include "Calibration/NorvaSettingsCalibrationScreen.h"
#include "Containers/Ticker.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "NorvaSettingsUISubsystem.h"
#include "UObject/Package.h"

UNorvaSettingsOpenCalibrationAction* UNorvaSettingsOpenCalibrationAction::OpenCalibration(
	APlayerController* PlayerController, ENorvaSettingsCalibration Calibration)
{
	UNorvaSettingsOpenCalibrationAction* Action = NewObject<UNorvaSettingsOpenCalibrationAction>(GetTransientPackage());
	Action->PlayerController = PlayerController;
	Action->Calibration = Calibration;
	if (PlayerController)
	{
		Action->RegisterWithGameInstance(PlayerController);
	}
	return Action;
}

void UNorvaSettingsOpenCalibrationAction::Activate()
{
	APlayerController* Controller = PlayerController.Get();
	UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(Controller ? Controller->GetLocalPlayer() : nullptr);
	UNorvaSettingsCalibrationScreen* Screen = UI ? UI->OpenCalibration(Calibration) : nullptr;
	if (!Screen)
	{
		FinishNextTick(false);
		return;
	}
	Screen->OnEnded.AddWeakLambda(this, [this](bool bDone) { FinishNextTick(bDone); });
}

void UNorvaSettingsOpenCalibrationAction::FinishNextTick(bool bDone)
{
	// The first result wins; a later one returns here, so the outcome is broadcast no more than
	// once.
	if (bFinished)
	{
		return;
	}
	bFinished = true;
	TWeakObjectPtr<UNorvaSettingsOpenCalibrationAction> WeakThis(this);
	// Returning false takes the ticker away after a single run.
	FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsOpenCalibrationAction"), 0.f, [WeakThis, bDone](float) {
		if (UNorvaSettingsOpenCalibrationAction* Self = WeakThis.Get())
		{
			(bDone ? Self->Done : Self->Cancelled).Broadcast();
			Self->SetReadyToDestroy();
		}
		return false;
	});
}
