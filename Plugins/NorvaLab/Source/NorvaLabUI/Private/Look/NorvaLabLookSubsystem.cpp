#include "Look/NorvaLabLookSubsystem.h"

#include "Engine/GameInstance.h"
#include "NorvaLabFunctions.h"

UNorvaLabLookSubsystem* UNorvaLabLookSubsystem::Get(const UObject* WorldContextObject)
{
	const UGameInstance* GameInstance = NorvaLab::FindGameInstance(WorldContextObject);
	return GameInstance ? GameInstance->GetSubsystem<UNorvaLabLookSubsystem>() : nullptr;
}

// The theme and the save are reached by the look screen's own code.
void UNorvaLabLookSubsystem::ApplyLook() {}

void UNorvaLabLookSubsystem::SaveLook() {}
