#include "Look/NorvaLabLookSubsystem.h"

#include "Engine/GameInstance.h"
#include "NorvaLabFunctions.h"

UNorvaLabLookSubsystem* UNorvaLabLookSubsystem::Get(const UObject* WorldContextObject)
{
	const UGameInstance* GameInstance = NorvaLab::FindGameInstance(WorldContextObject);
	return GameInstance ? GameInstance->GetSubsystem<UNorvaLabLookSubsystem>() : nullptr;
}

// Until the look screen brings the theme and the save in, the look lives in these fields only.
void UNorvaLabLookSubsystem::ApplyLook() {}

void UNorvaLabLookSubsystem::SaveLook() {}
