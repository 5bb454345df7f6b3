#include "Game/NorvaLabSave.h"

#include "Kismet/GameplayStatics.h"

UNorvaLabSave* UNorvaLabSave::Load()
{
	if (UGameplayStatics::DoesSaveGameExist(GetSlotName(), UserIndex))
	{
		// A slot holding another class is passed over, not replaced: it is written only by Save.
		if (UNorvaLabSave* Stored = Cast<UNorvaLabSave>(UGameplayStatics::LoadGameFromSlot(GetSlotName(), UserIndex)))
		{
			return Stored;
		}
	}
	return NewObject<UNorvaLabSave>();
}

bool UNorvaLabSave::Save(UNorvaLabSave* SaveObject)
{
	return SaveObject && UGameplayStatics::SaveGameToSlot(SaveObject, GetSlotName(), UserIndex);
}
