#pragma once
// The dialog demo.dialog opens: the framework's dialog, shown above the
// demo's welcome panel (a game widget that covers the view).

#include "CoreMinimal.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "DemoDialog.generated.h"

UCLASS()
class UDemoDialog : public UNorvaSettingsCoreUIDialog
{
	GENERATED_BODY()

public:
	UDemoDialog() { bShowAboveGameWidgets = true; }
};
