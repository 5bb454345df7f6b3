#pragma once
// The tour's step card, shown by the dock in play.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabStepCard.generated.h"

UCLASS()
class UNorvaLabStepCard : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** Shows the guide's state now. */
	void Refresh() {}
};
