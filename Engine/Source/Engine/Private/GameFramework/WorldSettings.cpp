#include "GameFramework/WorldSettings.h"

#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"

#include <algorithm>

AWorldSettings::AWorldSettings()
{
	// The world's time keeps running in a paused game's settings actor.
	PrimaryActorTick.bTickEvenWhenPaused = true;
}

float AWorldSettings::GetEffectiveTimeDilation() const
{
	if (!(TimeDilation == TimeDilation))
	{
		return 1.f; // not a number: normal speed rather than a frozen or broken clock
	}
	return std::clamp(TimeDilation, MinGlobalTimeDilation, MaxGlobalTimeDilation);
}

float AWorldSettings::SetTimeDilation(float NewTimeDilation)
{
	if (NewTimeDilation == NewTimeDilation)
	{
		TimeDilation = std::clamp(NewTimeDilation, MinGlobalTimeDilation, MaxGlobalTimeDilation);
	}
	return TimeDilation;
}

void AWorldSettings::NotifyBeginPlay()
{
	UWorld* World = GetWorld();
	if (!World || World->bBegunPlay)
	{
		return;
	}
	// Set first, so that actors spawned by others' BeginPlay begin at once.
	World->bBegunPlay = true;
	for (AActor* Actor : World->GetActorsSnapshot())
	{
		if (Actor && !Actor->IsActorBeingDestroyed())
		{
			Actor->DispatchBeginPlay();
		}
	}
}
