#pragma once
// A plain screen for the settings UI subsystem's tests (pushing it makes the
// stack block game input, as every menu screen does), and a listener of the
// open-calibration node's outputs.

#include "KeyCapture/NorvaSettingsKeyCaptureScreen.h"
#include "NorvaSettingsOpenCalibrationAction.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "UISubsystemTestTypes.generated.h"

UCLASS()
class UUISubsystemTestScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()
};

/** A key capture that another screen covers as soon as it shows. */
UCLASS()
class UUISubsystemCoveredKeyCapture : public UNorvaSettingsKeyCaptureScreen
{
	GENERATED_BODY()

public:
	void OnShown() override
	{
		Super::OnShown();
		if (GetStack() && !bCovered)
		{
			bCovered = true;
			GetStack()->PushScreen(UUISubsystemTestScreen::StaticClass());
		}
	}
	bool bCovered = false;
};

UCLASS()
class UUISubsystemPinListener : public UObject
{
	GENERATED_BODY()

public:
	void Listen(UNorvaSettingsOpenCalibrationAction* Action)
	{
		Action->Done.AddDynamic(this, &UUISubsystemPinListener::HandleDone);
		Action->Cancelled.AddDynamic(this, &UUISubsystemPinListener::HandleCancelled);
	}
	UFUNCTION()
	void HandleDone() { Pins.Add("Done"); }
	UFUNCTION()
	void HandleCancelled() { Pins.Add("Cancelled"); }

	TArray<FString> Pins;
};
