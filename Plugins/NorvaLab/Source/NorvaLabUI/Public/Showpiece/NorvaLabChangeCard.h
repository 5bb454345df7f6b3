#pragma once
// The change card of the setting showcase: a setting's old and new value, what
// to watch, the tour's stop counter and its key hints.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabChangeCard.generated.h"

UENUM()
enum class ENorvaLabCardMode : uint8
{
	Change = 0,
	/** A compare runs. */
	Before = 1,
	/** A compare ended. */
	Now = 2,
};

UCLASS()
class UNorvaLabChangeCard : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** Shows the texts, the mode and the stop counter. */
	void Refresh();

	ENorvaLabCardMode Mode = ENorvaLabCardMode::Change;
	/** The stop on show and the number of stops; 0 outside a tour. */
	int32 Number = 0;
	int32 Count = 0;
};
