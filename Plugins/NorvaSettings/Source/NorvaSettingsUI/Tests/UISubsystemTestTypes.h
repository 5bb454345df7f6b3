#pragma once
// A plain screen for the settings UI subsystem's tests: pushing it makes the
// stack block game input, as every menu screen does.

#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "UISubsystemTestTypes.generated.h"

UCLASS()
class UUISubsystemTestScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()
};
