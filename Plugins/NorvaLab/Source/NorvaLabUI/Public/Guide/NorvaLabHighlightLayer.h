#pragma once
// The tour's highlight layer over one player's part of the viewport.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabHighlightLayer.generated.h"

UCLASS()
class UNorvaLabHighlightLayer : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()
};
