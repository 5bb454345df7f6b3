#pragma once
// The engine panel inside the dock.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabPanel.generated.h"

class UNorvaLabEventGraph;

UCLASS()
class UNorvaLabPanel : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	void UpdateGuideButton() {}
	void RefreshValueCard() {}

	/** Set by the dock; not scaled by density. */
	float PanelHeight = 256.f;

	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabEventGraph> Graph;
};
