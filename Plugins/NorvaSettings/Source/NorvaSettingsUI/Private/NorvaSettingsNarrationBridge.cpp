/*
 * Passes each refresh of the narration subsystem on to the shared settings subsystem as a change
 * of availability. One bridge lives in each game instance that is not a dedicated server. It
 * listens from Initialize to Deinitialize and announces once at the start, whatever the state of
 * narration is by then.
 */
#include "NorvaSettingsNarrationBridge.h"

#include "Engine/GameInstance.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "Subsystems/NorvaSettingsSharedSubsystem.h"

bool UNorvaSettingsNarrationBridge::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	return GameInstance && !GameInstance->IsDedicatedServerInstance();
}

void UNorvaSettingsNarrationBridge::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// Both dependencies come before the subscription, because Initialize itself ends with a
	// HandleNarrationChanged call that looks up the shared subsystem.
	Collection.InitializeDependency<UNorvaSettingsSharedSubsystem>();
	UNorvaSettingsCoreUINarrationSubsystem* Found = Collection.InitializeDependency<UNorvaSettingsCoreUINarrationSubsystem>();
	if (!Found)
	{
		return;
	}
	Narration = Found;
	NarrationChangedHandle = Found->OnNarrationRefreshed.AddUObject(this, &UNorvaSettingsNarrationBridge::HandleNarrationChanged);
	// The narration subsystem refreshed before this bridge listened.
	HandleNarrationChanged();
}

void UNorvaSettingsNarrationBridge::Deinitialize()
{
	if (UNorvaSettingsCoreUINarrationSubsystem* Found = Narration.Get())
	{
		Found->OnNarrationRefreshed.Remove(NarrationChangedHandle);
	}
	Narration.Reset();
	NarrationChangedHandle.Reset();
	Super::Deinitialize();
}

void UNorvaSettingsNarrationBridge::HandleNarrationChanged()
{
	if (UNorvaSettingsSharedSubsystem* Shared = UNorvaSettingsSharedSubsystem::Get(GetGameInstance()))
	{
		Shared->NotifyAvailabilityChanged();
	}
}
