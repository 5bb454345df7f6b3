#pragma once
// The input tester overlay, shown by the dock in play.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabInputTester.generated.h"

UCLASS()
class UNorvaLabInputTester : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** Room the dock needs below the panel; the dock refreshes the theme after setting it. */
	float BottomInset = 0.f;
};
