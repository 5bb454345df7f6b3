/*
 * Decides when the first launch setup is due, shows it, and tells listeners when it is over.
 * ShowScreen creates the screen and pushes it on the player's stack; HandleScreenEnded then stores
 * the outcome, and HandleScreenClosed announces it or goes on to the accessibility settings. The
 * flags for requested, interrupted, opening and done carry the state between these calls, and
 * IsFirstLaunchPending combines them with the project mode and the stored record. The async action
 * at the end waits for OnFirstLaunchDone and fires its output on a later tick.
 */
#include "FirstLaunch/NorvaSettingsFirstLaunchSubsystem.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Definitions/NorvaSettingsTags.h"
#include "NorvaSettingsUISubsystem.h"

#include "Containers/Ticker.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchScreen.h"
#include "GameFramework/PlayerController.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "Profiles/NorvaSettingsFirstLaunch.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSharedSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "TimerManager.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsFirstLaunchSubsystem"

UNorvaSettingsFirstLaunchSubsystem* UNorvaSettingsFirstLaunchSubsystem::Get(const UGameInstance* GameInstance)
{
	return GameInstance ? GameInstance->GetSubsystem<UNorvaSettingsFirstLaunchSubsystem>() : nullptr;
}

bool UNorvaSettingsFirstLaunchSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	// A dedicated server has no local player to show a setup to, so Get returns null there and
	// callers must check for it.
	return GameInstance && !GameInstance->IsDedicatedServerInstance();
}

void UNorvaSettingsFirstLaunchSubsystem::Deinitialize()
{
	// Has to run before Screen is reset, because it finds the screen to unbind from through that
	// pointer.
	UnbindScreen();
	for (const TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem>& Weak : BoundStacks)
	{
		if (UNorvaSettingsCoreUIStackSubsystem* Stack = Weak.Get())
		{
			Stack->OnScreenClosed.RemoveDynamic(this, &UNorvaSettingsFirstLaunchSubsystem::HandleScreenClosed);
		}
	}
	BoundStacks.Reset();
	Screen.Reset();
	MoreSettingsScreen.Reset();
	Super::Deinitialize();
}

bool UNorvaSettingsFirstLaunchSubsystem::IsInEditor() const
{
	const UGameInstance* GameInstance = GetGameInstance();
	const UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
	return World && World->IsPlayInEditor();
}

bool UNorvaSettingsFirstLaunchSubsystem::HasLiveScreen() const
{
	const UNorvaSettingsFirstLaunchScreen* Live = Screen.Get();
	// A screen that has ended may still be open for a while, so both flags are checked; either one
	// means that it no longer counts.
	return Live && !Live->bClosed && !Live->HasEnded();
}

bool UNorvaSettingsFirstLaunchSubsystem::IsFirstLaunchPending() const
{
	if (HasLiveScreen() && !Screen->IsFromSettings())
	{
		return true;
	}
	const UNorvaSettingsCoreUIScreen* More = MoreSettingsScreen.Get();
	// bOpeningMoreSettings bridges the tick between the setup closing and the settings opening.
	// Without it, a caller asking in that gap would be told that the first launch is over.
	if ((More && !More->bClosed) || bOpeningMoreSettings || bInterrupted)
	{
		return true;
	}
	if (bDoneThisSession)
	{
		return false;
	}
	const UNorvaSettingsProjectSettings* Project = UNorvaSettingsProjectSettings::Get();
	if (Project->FirstLaunchMode == ENorvaSettingsFirstLaunchMode::Off)
	{
		return false;
	}
	// In the editor the project option alone decides and the stored record is not read. This
	// matches HandleScreenEnded, which does not write the record there.
	if (IsInEditor())
	{
		return Project->FirstLaunchInEditor == ENorvaSettingsFirstLaunchInEditor::Always;
	}
	const UNorvaSettingsSharedSubsystem* Shared = UNorvaSettingsSharedSubsystem::Get(GetGameInstance());
	return Shared && Shared->GetStorage() && FNorvaSettingsFirstLaunchRecord::IsDue(Shared->GetStorage());
}

bool UNorvaSettingsFirstLaunchSubsystem::ShouldShowAutomatically() const
{
	if (bInterrupted)
	{
		return true;
	}
	const bool bLive = HasLiveScreen();
	// An explicit request is honoured even if the mode is not Automatic, which is why it is tested
	// before the mode.
	if (bShowRequested && !bLive)
	{
		return true;
	}
	if (UNorvaSettingsProjectSettings::Get()->FirstLaunchMode != ENorvaSettingsFirstLaunchMode::Automatic)
	{
		return false;
	}
	return !bLive && IsFirstLaunchPending();
}

UNorvaSettingsFirstLaunchScreen* UNorvaSettingsFirstLaunchSubsystem::ShowFirstLaunch()
{
	if (HasLiveScreen())
	{
		return Screen.Get();
	}
	// Remembered even if the screen cannot be shown yet, for instance without a player.
	// ShouldShowAutomatically then stays true until ShowScreen succeeds and clears it.
	bShowRequested = true;
	const UGameInstance* GameInstance = GetGameInstance();
	ULocalPlayer* First = GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
	return First ? ShowScreen(First, false) : nullptr;
}

void UNorvaSettingsFirstLaunchSubsystem::BindStack(UNorvaSettingsCoreUIStackSubsystem* Stack)
{
	// Each stack is bound once, however many screens are shown on it. Entries for destroyed stacks
	// are removed first so that the list does not grow.
	BoundStacks.RemoveAll([](const TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem>& Weak) { return !Weak.IsValid(); });
	if (BoundStacks.Contains(Stack))
	{
		return;
	}
	Stack->OnScreenClosed.AddUniqueDynamic(this, &UNorvaSettingsFirstLaunchSubsystem::HandleScreenClosed);
	BoundStacks.Add(Stack);
}

void UNorvaSettingsFirstLaunchSubsystem::UnbindScreen()
{
	if (UNorvaSettingsFirstLaunchScreen* Old = Screen.Get())
	{
		Old->OnEnded.Remove(ScreenEndedHandle);
	}
	ScreenEndedHandle.Reset();
}

UNorvaSettingsFirstLaunchScreen* UNorvaSettingsFirstLaunchSubsystem::ShowScreen(ULocalPlayer* LocalPlayer, bool bFromSettings)
{
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(LocalPlayer);
	UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(LocalPlayer);
	// Settings that are not ready yet leave a due setup due: it is shown once they are.
	if (!Settings || !Stack || !Settings->GetPlayerView())
	{
		return nullptr;
	}
	UClass* ScreenClass = NorvaSettingsUI::ResolveWidgetClass(UNorvaSettingsUIProjectSettings::Get()->FirstLaunchScreenClass,
		UNorvaSettingsFirstLaunchScreen::StaticClass(), LOCTEXT("ScreenField", "Plugins > Norva Settings Screen > First Launch Screen Class"));
	UNorvaSettingsFirstLaunchScreen* NewScreen = Cast<UNorvaSettingsFirstLaunchScreen>(Stack->CreateScreen(ScreenClass));
	if (!NewScreen)
	{
		return nullptr;
	}
	NewScreen->SetFromSettings(bFromSettings);
	// The saved step and row focus are handed over before Begin, so that they are in place when
	// the steps are collected. A setup opened from settings does not take them and leaves them for
	// the first launch.
	if (!bFromSettings && bInterrupted)
	{
		NewScreen->SetResume(ResumeStep, SavedStepFocus);
	}
	if (!NewScreen->Begin(Settings))
	{
		// Only a setup with no step to show ends the first launch of this run; anything else leaves it due.
		if (!bFromSettings && NorvaSettings::GetFirstLaunchStepsToShow(*Settings->GetPlayerView()).IsEmpty())
		{
			bDoneThisSession = true;
			bInterrupted = false;
			OnFirstLaunchDone.Broadcast();
		}
		return nullptr;
	}
	UnbindScreen();
	// The handlers and the Screen pointer are in place before the push, because both handlers
	// compare against Screen and would ignore an end or a closing that happens during it.
	ScreenEndedHandle = NewScreen->OnEnded.AddUObject(this, &UNorvaSettingsFirstLaunchSubsystem::HandleScreenEnded);
	BindStack(Stack);
	Screen = NewScreen;
	Stack->PushScreenInstance(NewScreen);
	// The push may not bring the screen to the top. The request is cleared only when it did;
	// otherwise the screen is cancelled and the request stands for another attempt.
	if (NewScreen->IsTopScreen())
	{
		if (!bFromSettings)
		{
			bInterrupted = false;
			bShowRequested = false;
		}
		return NewScreen;
	}
	NewScreen->CancelCalibration();
	return nullptr;
}

void UNorvaSettingsFirstLaunchSubsystem::HandleScreenEnded(bool /*bDone*/)
{
	const UNorvaSettingsFirstLaunchScreen* Ended = Screen.Get();
	if (!Ended || Ended->IsFromSettings())
	{
		return;
	}
	switch (Ended->GetEndReason())
	{
	case ENorvaSettingsFirstLaunchEnd::Done:
	case ENorvaSettingsFirstLaunchEnd::Skipped:
	case ENorvaSettingsFirstLaunchEnd::MoreSettings:
		// All three endings count as completed, including Skipped, so the record is written and
		// the setup does not return until it is due again. In the editor only the session flag is
		// set.
		if (!IsInEditor())
		{
			if (const UNorvaSettingsSharedSubsystem* Shared = UNorvaSettingsSharedSubsystem::Get(GetGameInstance()))
			{
				if (Shared->GetStorage())
				{
					FNorvaSettingsFirstLaunchRecord::WriteVersion(Shared->GetStorage(), UNorvaSettingsProjectSettings::Get()->FirstLaunchVersion);
				}
			}
		}
		bDoneThisSession = true;
		break;
	case ENorvaSettingsFirstLaunchEnd::Interrupted:
		// The project index is saved, not the position among shown steps, so it still names the
		// same step if other steps are shown or hidden before the resume.
		ResumeStep = Ended->GetCurrentProjectStep();
		SavedStepFocus = Ended->GetStepFocus();
		bInterrupted = true;
		break;
	default: break;
	}
}

void UNorvaSettingsFirstLaunchSubsystem::HandleScreenClosed(UNorvaSettingsCoreUIScreen* ClosedScreen)
{
	if (!ClosedScreen)
	{
		return;
	}
	if (ClosedScreen == MoreSettingsScreen.Get())
	{
		MoreSettingsScreen.Reset();
		OnFirstLaunchDone.Broadcast();
		return;
	}
	UNorvaSettingsFirstLaunchScreen* Closed = Screen.Get();
	// The order matters: ClosedScreen is not null here, so when it equals Closed, Closed can be
	// used without a check of its own.
	if (ClosedScreen != Closed || Closed->IsFromSettings())
	{
		return;
	}
	ULocalPlayer* Player = Closed->GetOwningLocalPlayer();
	switch (Closed->GetEndReason())
	{
	case ENorvaSettingsFirstLaunchEnd::Done: OnFirstLaunchDone.Broadcast(); break;
	case ENorvaSettingsFirstLaunchEnd::Skipped:
		if (UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player))
		{
			FNorvaSettingsCoreUIToastOptions Toast;
			Toast.Message = LOCTEXT("SkippedToast", "Accessibility Setup is in Settings, under Accessibility.");
			Toast.Kind = ENorvaSettingsCoreUIToastKind::Info;
			Stack->ShowToast(Toast);
		}
		OnFirstLaunchDone.Broadcast();
		break;
	case ENorvaSettingsFirstLaunchEnd::MoreSettings:
	{
		// Set before the wait for the next tick, so the first launch stays pending meanwhile. By
		// then the subsystem or the player may be gone, hence the weak pointers. Without a world
		// there is no timer, and the settings open at once.
		bOpeningMoreSettings = true;
		APlayerController* Controller = Player ? Player->GetPlayerController(nullptr) : nullptr;
		UWorld* World = Controller ? Controller->GetWorld() : nullptr;
		if (World)
		{
			TWeakObjectPtr<UNorvaSettingsFirstLaunchSubsystem> WeakThis(this);
			TWeakObjectPtr<ULocalPlayer> WeakPlayer(Player);
			World->GetTimerManager().SetTimerForNextTick([WeakThis, WeakPlayer]() {
				if (UNorvaSettingsFirstLaunchSubsystem* Alive = WeakThis.Get())
				{
					Alive->OpenAccessibilitySettings(WeakPlayer.Get());
				}
			});
		}
		else
		{
			OpenAccessibilitySettings(Player);
		}
		break;
	}
	default: break;
	}
}

void UNorvaSettingsFirstLaunchSubsystem::OpenAccessibilitySettings(ULocalPlayer* LocalPlayer)
{
	bOpeningMoreSettings = false;
	UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(LocalPlayer);
	UNorvaSettingsCoreUIScreen* Opened = UI ? UI->OpenSettingsAboveGame(NorvaSettingsTags::Category_Accessibility) : nullptr;
	MoreSettingsScreen = Opened;
	// If the settings could not be opened, no closing will follow, so done is announced now.
	// Otherwise HandleScreenClosed does it when that screen closes.
	if (!Opened)
	{
		OnFirstLaunchDone.Broadcast();
	}
}

// ---------------------------------------------------------------------------
// The async action

UNorvaSettingsShowFirstLaunchAction* UNorvaSettingsShowFirstLaunchAction::ShowFirstLaunch(UObject* WorldContextObject)
{
	UNorvaSettingsShowFirstLaunchAction* Action = NewObject<UNorvaSettingsShowFirstLaunchAction>(GetTransientPackage());
	Action->WorldContext = WorldContextObject;
	// Registration keeps the action alive while it waits. SetReadyToDestroy in HandleDone ends
	// that, so each path has to arrive there.
	Action->RegisterWithGameInstance(WorldContextObject);
	return Action;
}

void UNorvaSettingsShowFirstLaunchAction::Activate()
{
	const UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContext.Get(), EGetWorldErrorMode::ReturnNull) : nullptr;
	UNorvaSettingsFirstLaunchSubsystem* Subsystem = UNorvaSettingsFirstLaunchSubsystem::Get(World ? World->GetGameInstance() : nullptr);
	if (Subsystem && Subsystem->IsFirstLaunchPending())
	{
		// Binding and bWaiting come before ShowFirstLaunch because the answer can arrive inside
		// that call, when a setup turns out to have no step to show.
		Subsystem->OnFirstLaunchDone.AddUniqueDynamic(this, &UNorvaSettingsShowFirstLaunchAction::HandleDone);
		bWaiting = true;
		Subsystem->ShowFirstLaunch();
		return;
	}
	FinishNextTick();
}

void UNorvaSettingsShowFirstLaunchAction::FinishNextTick()
{
	TWeakObjectPtr<UNorvaSettingsShowFirstLaunchAction> WeakThis(this);
	FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsShowFirstLaunch"), 0.f, [WeakThis](float) {
		if (UNorvaSettingsShowFirstLaunchAction* Alive = WeakThis.Get())
		{
			Alive->HandleDone();
		}
		// Returning false removes the ticker, so it runs once.
		return false;
	});
}

void UNorvaSettingsShowFirstLaunchAction::HandleDone()
{
	// After a wait this runs twice: the first call clears bWaiting and schedules the second, which
	// sets bFinished and fires the output. If nothing was pending, bWaiting is false and the one
	// scheduled call fires directly. Further calls stop here.
	if (bFinished)
	{
		return;
	}
	const UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContext.Get(), EGetWorldErrorMode::ReturnNull) : nullptr;
	if (UNorvaSettingsFirstLaunchSubsystem* Subsystem = UNorvaSettingsFirstLaunchSubsystem::Get(World ? World->GetGameInstance() : nullptr))
	{
		Subsystem->OnFirstLaunchDone.RemoveDynamic(this, &UNorvaSettingsShowFirstLaunchAction::HandleDone);
	}
	// The subsystem may say done inside the call that started the setup; the output fires on the next tick
	// either way, so a boot flow never sees it before the node returned.
	if (bWaiting)
	{
		bWaiting = false;
		FinishNextTick();
		return;
	}
	bFinished = true;
	Done.Broadcast();
	SetReadyToDestroy();
}

#undef LOCTEXT_NAMESPACE
