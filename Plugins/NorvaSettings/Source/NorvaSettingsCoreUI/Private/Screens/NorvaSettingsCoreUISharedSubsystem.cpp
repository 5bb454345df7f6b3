/*
 * Holds what the stacks of one game instance share: the input gate and the pause keeper. Stacks
 * ask for a pause through the keeper, which pauses the game for the first request and lets it
 * resume when the list is empty. The shared subsystem picks the kind of gate at start, and clears
 * both objects before a map load and at shutdown.
 */
#include "Screens/NorvaSettingsCoreUISharedSubsystem.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "NorvaSettingsCorePlatform.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Screens/NorvaSettingsCoreUICommonUI.h"
#include "Screens/NorvaSettingsCoreUIInputGate.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"

// --- Pause keeper ---

bool FNorvaSettingsCoreUIPauseKeeper::AddPauseRequest(UNorvaSettingsCoreUIStackSubsystem* Stack, APlayerController* Controller)
{
	UWorld* World = Controller ? Controller->GetWorld() : nullptr;
	// Pausing is limited to standalone games, so a networked session keeps running whatever the
	// screens ask for.
	if (UNorvaSettingsCoreUISettings::Get()->Pausing == ENorvaSettingsCoreUIPausing::Never || !World || World->GetNetMode() != NM_Standalone)
	{
		return false;
	}
	// A stack repeats its request on each refresh; AddUnique keeps that to one entry, so one
	// removal is enough.
	Requests->AddUnique(Stack);
	// Further stacks only join the list while a pause is held. If SetPause was refused, PausedBy
	// is still unset and the next request tries again.
	if (!PausedBy.IsValid())
	{
		if (AGameModeBase* GameMode = World->GetAuthGameMode())
		{
			// The pause may end only once no stack asks for it any more.
			const TWeakPtr<TArray<TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem>>> WeakRequests = Requests;
			const FCanUnpause CanUnpause = FCanUnpause::CreateLambda([WeakRequests]() {
				const TSharedPtr<TArray<TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem>>> Pinned = WeakRequests.Pin();
				return !Pinned || Pinned->Num() == 0;
			});
			if (GameMode->SetPause(Controller, CanUnpause))
			{
				PausedBy = GameMode;
			}
		}
	}
	// A pause made by something else does not count: both this keeper's own pause and a paused
	// world are needed.
	return PausedBy.IsValid() && World->IsPaused();
}

void FNorvaSettingsCoreUIPauseKeeper::RemovePauseRequest(UNorvaSettingsCoreUIStackSubsystem* Stack)
{
	// Entries of destroyed stacks are dropped too, since one left behind would hold the pause
	// forever.
	Requests->RemoveAll([Stack](const TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem>& Entry) { return !Entry.IsValid() || Entry.Get() == Stack; });
	if (Requests->Num() == 0)
	{
		Unpause();
	}
}

void FNorvaSettingsCoreUIPauseKeeper::ClearPauseRequests()
{
	// The list must be empty before Unpause, because ClearPause asks the CanUnpause delegate,
	// which refuses while requests remain.
	Requests->Empty();
	Unpause();
}

void FNorvaSettingsCoreUIPauseKeeper::Unpause()
{
	if (AGameModeBase* GameMode = PausedBy.Get())
	{
		GameMode->ClearPause();
	}
	PausedBy.Reset();
}

// --- Shared subsystem ---

UNorvaSettingsCoreUISharedSubsystem* UNorvaSettingsCoreUISharedSubsystem::Get(const UGameInstance* GameInstance)
{
	return GameInstance ? GameInstance->GetSubsystem<UNorvaSettingsCoreUISharedSubsystem>() : nullptr;
}

bool UNorvaSettingsCoreUISharedSubsystem::AreNorvaScreensOpen() const { return InputGate && InputGate->HasOpenScreens(); }

bool UNorvaSettingsCoreUISharedSubsystem::IsGameInputBlockedByScreens() const { return InputGate && InputGate->IsGameInputBlocked(); }

bool UNorvaSettingsCoreUISharedSubsystem::IsPausedByScreens() const { return PauseKeeper && PauseKeeper->IsPaused(); }

bool UNorvaSettingsCoreUISharedSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	// A concrete subclass makes this class step aside, so the two do not exist side by side.
	return GameInstance && !GameInstance->IsDedicatedServerInstance() && !NorvaSettingsCore::HasConcreteSubclass(GetClass());
}

void UNorvaSettingsCoreUISharedSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	UGameInstance* GameInstance = GetGameInstance();
	if (FNorvaSettingsCoreUICommonUIBridge::IsAvailable(GameInstance) && FNorvaSettingsCoreUICommonUIBridge::HasRequiredNames())
	{
		InputGate = MakeShared<FNorvaSettingsCoreUICommonUIInputGate>(GameInstance);
	}
	else
	{
		InputGate = MakeShared<FNorvaSettingsCoreUIViewportInputGate>(GameInstance);
	}
	PauseKeeper = MakeUnique<FNorvaSettingsCoreUIPauseKeeper>();
	PreLoadMapHandle = FCoreUObjectDelegates::PreLoadMapWithContext.AddUObject(this, &UNorvaSettingsCoreUISharedSubsystem::HandlePreLoadMap);
}

void UNorvaSettingsCoreUISharedSubsystem::Deinitialize()
{
	// The handler uses both objects without a null check, so it has to be unbound before they are
	// reset.
	FCoreUObjectDelegates::PreLoadMapWithContext.Remove(PreLoadMapHandle);
	PauseKeeper->ClearPauseRequests();
	InputGate->ResetGate();
	PauseKeeper.Reset();
	InputGate.Reset();
	Super::Deinitialize();
}

void UNorvaSettingsCoreUISharedSubsystem::HandlePreLoadMap(const FWorldContext& Context, const FString& /*MapName*/)
{
	// The delegate is global. In the editor several game instances can run in one process, and a
	// map load in another must not end this one's pause.
	if (Context.OwningGameInstance == GetGameInstance())
	{
		PauseKeeper->ClearPauseRequests();
		InputGate->ResetGate();
	}
}
