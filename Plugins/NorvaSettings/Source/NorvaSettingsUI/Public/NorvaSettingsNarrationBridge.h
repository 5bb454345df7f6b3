#pragma once
// Tells the settings runtime to re-check which settings are available
// whenever the game instance's menu narration changes (voices appear, a
// screen reader starts), so the narration settings follow what the UI can
// actually do. Game thread.

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaSettingsNarrationBridge.generated.h"

class UNorvaSettingsCoreUINarrationSubsystem;

UCLASS()
class UNorvaSettingsNarrationBridge : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

private:
	void HandleNarrationChanged();

	TWeakObjectPtr<UNorvaSettingsCoreUINarrationSubsystem> Narration;
	FDelegateHandle NarrationChangedHandle;
};
