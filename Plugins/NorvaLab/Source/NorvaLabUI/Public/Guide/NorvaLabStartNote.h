#pragma once
// The note on how to open the menu, shown by the dock on a first start in play.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabStartNote.generated.h"

UCLASS()
class UNorvaLabStartNote : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()
};
