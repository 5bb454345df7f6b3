#pragma once
// The settings product's panel in the showcase's input tester.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabSettingsStickPanel.generated.h"

UCLASS()
class UNorvaLabSettingsStickPanel : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()
};
