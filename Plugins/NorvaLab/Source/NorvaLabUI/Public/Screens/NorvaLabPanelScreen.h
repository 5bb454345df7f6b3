#pragma once
// The base of the showcase's panel-shaped screens.

#include "CoreMinimal.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "NorvaLabPanelScreen.generated.h"

UCLASS(Abstract)
class UNorvaLabPanelScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()
};
