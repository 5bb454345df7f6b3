#pragma once
// The compare toast of the setting showcase: a change told in a toast, in a
// full or a compact form, placed clear of the open screen.

#include "CoreMinimal.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "NorvaLabCompareToast.generated.h"

UCLASS()
class UNorvaLabCompareToast : public UNorvaSettingsCoreUIToast
{
	GENERATED_BODY()
};
