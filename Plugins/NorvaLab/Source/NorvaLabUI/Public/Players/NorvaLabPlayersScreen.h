#pragma once
// The screen where local players join from free gamepads and are removed.

#include "CoreMinimal.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "NorvaLabPlayersScreen.generated.h"

UCLASS()
class UNorvaLabPlayersScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()
};
