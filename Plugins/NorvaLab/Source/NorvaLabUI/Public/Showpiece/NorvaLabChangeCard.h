#pragma once
// The change card of the setting showcase: a setting's old and new value and what to watch.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabChangeCard.generated.h"

UCLASS()
class UNorvaLabChangeCard : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()
};
