#pragma once
// The engine panel opened as a screen of its own when the view is too small for it in the dock.

#include "CoreMinimal.h"
#include "Screens/NorvaLabPanelScreen.h"
#include "NorvaLabDockPanelScreen.generated.h"

UCLASS()
class UNorvaLabDockPanelScreen : public UNorvaLabPanelScreen
{
	GENERATED_BODY()
};
