#pragma once
// The Blueprint latent node that opens a calibration screen for a player and
// leaves by Done when the player finished it, or by Cancelled when they
// cancelled it or no screen could be opened. Its outputs always fire on a
// later tick than the node's own start. Game thread.

#include "Bindings/NorvaSettingCalibrationBindings.h"
#include "CoreMinimal.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "NorvaSettingsOpenCalibrationAction.generated.h"

class APlayerController;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNorvaSettingsCalibrationPin);

UCLASS()
class UNorvaSettingsOpenCalibrationAction : public UBlueprintAsyncActionBase
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, meta = (BlueprintInternalUseOnly = "true"))
	static UNorvaSettingsOpenCalibrationAction* OpenCalibration(APlayerController* PlayerController, ENorvaSettingsCalibration Calibration);

	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsCalibrationPin Done;
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsCalibrationPin Cancelled;

	void Activate() override;

private:
	/** Fires the pin on the next tick, then lets the action go. */
	void FinishNextTick(bool bDone);

	TWeakObjectPtr<APlayerController> PlayerController;
	ENorvaSettingsCalibration Calibration = ENorvaSettingsCalibration::Brightness;
	bool bFinished = false;
};
