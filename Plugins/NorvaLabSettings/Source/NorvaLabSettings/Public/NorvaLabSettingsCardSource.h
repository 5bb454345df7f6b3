#pragma once
// How the settings product tells the showcase's engine panel what the
// settings framework did.

#include "CoreMinimal.h"
#include "Events/NorvaLabCardSource.h"
#include "NorvaLabSettingsCardSource.generated.h"

UCLASS()
class UNorvaLabSettingsCardSource : public UNorvaLabCardSource
{
	GENERATED_BODY()
};
