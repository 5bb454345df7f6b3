#pragma once
// The on-screen side of the guided tour: what the dock reads of its done moment.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabGuideUISubsystem.generated.h"

class UNorvaLabGuideChapter;

UCLASS()
class UNorvaLabGuideUISubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	/** The subsystem of the object's game instance (a local player, a world or the game instance); null when none. */
	static UNorvaLabGuideUISubsystem* Get(const UObject* WorldContext)
	{
		const UGameInstance* GameInstance = Cast<UGameInstance>(WorldContext);
		if (!GameInstance)
		{
			if (const ULocalPlayer* Player = Cast<ULocalPlayer>(WorldContext))
			{
				GameInstance = Player->GetGameInstance();
			}
			else if (const UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr)
			{
				GameInstance = World->GetGameInstance();
			}
		}
		return GameInstance ? GameInstance->GetSubsystem<UNorvaLabGuideUISubsystem>() : nullptr;
	}

	/** The step in its done moment; -1 when none runs. */
	TWeakObjectPtr<UNorvaLabGuideChapter> DoneChapter;
	int32 DoneStepIndex = -1;
	/** The guide player when the step was reached. */
	TWeakObjectPtr<ULocalPlayer> DonePlayer;

	/** Fired when a done moment begins or ends. */
	TMulticastDelegate<void()> OnDoneMomentChanged;
};
