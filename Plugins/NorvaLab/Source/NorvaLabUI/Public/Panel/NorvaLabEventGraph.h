#pragma once
// The engine panel's event graph.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabEventGraph.generated.h"

UCLASS()
class UNorvaLabEventGraph : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** Shows the pinned record while the player's records hold it, else the newest. */
	void Refresh() {}
	/** Shows the record of that serial until a newer event arrives. */
	void PinRecord(int32 Serial) { PinnedSerial = Serial; }

	int32 PinnedSerial = 0;
};
