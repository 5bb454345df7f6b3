/*
 * Offers the start note to a player who has not opened the pause menu yet, and takes it away once
 * the player has moved for long enough or opens that menu. Evaluate decides once per controller
 * whether the note is wanted, and TryShow runs again at each dock change until the dock has room.
 * While the note is up, a core ticker adds up moving time in TickNote. Dismiss holds for the
 * current controller, whereas opening the menu also sets a flag in the save that outlasts it.
 */
#include "Guide/NorvaLabStartNoteSubsystem.h"

#include "Dock/NorvaLabDock.h"
#include "Dock/NorvaLabDockSubsystem.h"
#include "Dock/NorvaLabKeyHint.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Game/NorvaLabGameSettings.h"
#include "Game/NorvaLabPlayerController.h"
#include "Game/NorvaLabSave.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Guide/NorvaLabStartNote.h"
#include "InputAction.h"
#include "Menus/NorvaLabMenuListScreen.h"
#include "Menus/NorvaLabMenuSubsystem.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"

#define LOCTEXT_NAMESPACE "NorvaLabStartNote"

namespace
{
/** The action the reference names, only when it is loaded already: the note never loads assets. */
const UInputAction* FindLoadedAction(const TSoftObjectPtr<UInputAction>& Reference)
{
	return Cast<UInputAction>(Reference.Get());
}
} // namespace

bool UNorvaLabStartNoteSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const ULocalPlayer* Player = Cast<ULocalPlayer>(Outer);
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	return Player && !(GameInstance && GameInstance->IsDedicatedServerInstance());
}

void UNorvaLabStartNoteSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// Both must exist before the lookups below, or there would be nothing to bind to.
	Collection.InitializeDependency<UNorvaSettingsCoreUIStackSubsystem>();
	Collection.InitializeDependency<UNorvaLabDockSubsystem>();
	ULocalPlayer* Player = GetLocalPlayer();
	if (UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(Player))
	{
		BoundDock = Dock;
		DockHandle = Dock->OnDockChanged.AddUObject(this, &UNorvaLabStartNoteSubsystem::HandleDockChanged);
	}
	if (UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player))
	{
		BoundStack = Stack;
		Stack->OnScreenOpened.AddUniqueDynamic(this, &UNorvaLabStartNoteSubsystem::HandleScreenOpened);
	}
}

void UNorvaLabStartNoteSubsystem::Deinitialize()
{
	RemoveTicker();
	// Unbinds from the very objects bound in Initialize; a pointer is null here if its object has
	// gone first.
	if (UNorvaLabDockSubsystem* Dock = BoundDock.Get())
	{
		Dock->OnDockChanged.Remove(DockHandle);
	}
	DockHandle.Reset();
	BoundDock.Reset();
	if (UNorvaSettingsCoreUIStackSubsystem* Stack = BoundStack.Get())
	{
		Stack->OnScreenOpened.RemoveDynamic(this, &UNorvaLabStartNoteSubsystem::HandleScreenOpened);
	}
	BoundStack.Reset();
	Super::Deinitialize();
}

void UNorvaLabStartNoteSubsystem::PlayerControllerChanged(APlayerController* NewPlayerController)
{
	Super::PlayerControllerChanged(NewPlayerController);
	// Each controller starts over; only the save remembers a dismissal.
	RemoveTicker();
	MovingSeconds = 0.f;
	bEvaluated = false;
	bWanted = false;
	bDismissed = false;
	bShown = false;
	bSpoken = false;
	Evaluate();
	TryShow();
}

void UNorvaLabStartNoteSubsystem::HandleDockChanged()
{
	// Evaluate settles nothing until it finds a controller of the right class, so each dock change
	// tries again until then.
	if (!bEvaluated)
	{
		Evaluate();
	}
	TryShow();
}

void UNorvaLabStartNoteSubsystem::Evaluate()
{
	ULocalPlayer* Player = GetLocalPlayer();
	const ANorvaLabPlayerController* Controller = Player ? Cast<ANorvaLabPlayerController>(Player->GetPlayerController(nullptr)) : nullptr;
	if (!Controller)
	{
		return;
	}
	bEvaluated = true;
	// A first start has no save file yet: the fresh save's flag is false, so the note shows then too.
	const UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(Player);
	// Three conditions: a showcase start, a menu never opened according to the save, and no guide
	// waiting for a relaunch. A missing guide subsystem counts as not waiting.
	bWanted = Controller->IsShowcaseStart() && !UNorvaLabSave::Load()->bMenuOpened && !(Guide && Guide->IsWaitingForRelaunch());
}

void UNorvaLabStartNoteSubsystem::TryShow()
{
	if (bWanted && !bDismissed && !bShown && CanShowNow())
	{
		ShowNote();
	}
}

// The step card and the strip take precedence over the note, which also waits until the menus
// report that startup is done.
bool UNorvaLabStartNoteSubsystem::CanShowNow() const
{
	ULocalPlayer* Player = GetLocalPlayer();
	const UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(Player);
	if (!Dock || !Dock->Layout.bShowHints || Dock->Layout.bShowStepCard || Dock->Layout.bShowStrip)
	{
		return false;
	}
	const UNorvaLabMenuSubsystem* Menus = Player ? UNorvaLabMenuSubsystem::Get(Player) : nullptr;
	return Menus && Menus->IsStartupDone();
}

UNorvaLabDock* UNorvaLabStartNoteSubsystem::GetDockWidget() const
{
	const UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(GetLocalPlayer());
	return Dock ? Dock->DockWidget.Get() : nullptr;
}

// Without a dock widget nothing is marked, so a later dock change tries again. bShown is set
// before the dock is told, so a dock change raised by that call would not show the note a second
// time.
void UNorvaLabStartNoteSubsystem::ShowNote()
{
	UNorvaLabDock* DockWidget = GetDockWidget();
	if (!DockWidget)
	{
		return;
	}
	bShown = true;
	DockWidget->SetStartNoteShown(true);
	if (!NoteTicker.IsValid())
	{
		TWeakObjectPtr<UNorvaLabStartNoteSubsystem> WeakThis(this);
		NoteTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaLabStartNote"), 0.f, [WeakThis](float DeltaSeconds) {
			// Gone with its player: the callback goes too.
			UNorvaLabStartNoteSubsystem* This = WeakThis.Get();
			return This && This->TickNote(DeltaSeconds);
		});
	}
	ULocalPlayer* Player = GetLocalPlayer();
	UNorvaSettingsCoreUINarrationSubsystem* Narration = Player ? UNorvaSettingsCoreUINarrationSubsystem::Get(Player) : nullptr;
	UNorvaLabStartNote* Note = DockWidget->StartNote;
	// bSpoken is reset only with a new controller, so the note is read out at most once for each.
	if (!bSpoken && Narration && Note)
	{
		bSpoken = true;
		const UNorvaLabKeyHint* Hint = Note->GetKeyHint();
		const FText KeyName = Hint ? NorvaSettingsCore::GetSpokenKeyName(Hint->Key, Note->GetGamepadFamily()) : FText::GetEmpty();
		Narration->Speak(FText::Format(LOCTEXT("Spoken", "{0} {1}"), KeyName, Note->GetNoteText()), ENorvaSettingsCoreUINarrationClass::Notice,
			Player->GetLocalPlayerIndex());
	}
}

// Time adds up across pauses: with a limit of 4 seconds, 3 of walking, a stop and 1 more dismiss
// the note. Dismiss removes the ticker through its handle, so the return value can stay true.
bool UNorvaLabStartNoteSubsystem::TickNote(float DeltaSeconds)
{
	// Time behind the step card or the strip, or standing still, does not count.
	if (CanShowNow() && IsPlayerMoving() && bShown && !bDismissed && DeltaSeconds > 0.f)
	{
		MovingSeconds += DeltaSeconds;
		if (MovingSeconds >= DismissAfterMovingSeconds)
		{
			Dismiss();
		}
	}
	return true;
}

// Moving and looking around both count, and an action that is not loaded counts as no input. The
// limit of 1e-8 on the squared length means a length of 0.0001.
bool UNorvaLabStartNoteSubsystem::IsPlayerMoving() const
{
	const ULocalPlayer* Player = GetLocalPlayer();
	const UEnhancedInputLocalPlayerSubsystem* Input = Player ? ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player) : nullptr;
	const UEnhancedPlayerInput* PlayerInput = Input ? Input->GetPlayerInput() : nullptr;
	if (!PlayerInput)
	{
		return false;
	}
	const UNorvaLabGameSettings* Settings = UNorvaLabGameSettings::Get();
	for (const TSoftObjectPtr<UInputAction>* Reference : {&Settings->MoveAction, &Settings->LookAction})
	{
		const UInputAction* Action = FindLoadedAction(*Reference);
		if (Action && PlayerInput->GetActionValue(Action).GetAxis3D().SizeSquared() >= 1e-8)
		{
			return true;
		}
	}
	return false;
}

void UNorvaLabStartNoteSubsystem::Dismiss()
{
	// Set first, so a dock change raised by hiding the note cannot bring it back through TryShow.
	bDismissed = true;
	RemoveTicker();
	if (bShown)
	{
		bShown = false;
		if (UNorvaLabDock* DockWidget = GetDockWidget())
		{
			DockWidget->SetStartNoteShown(false);
		}
	}
}

void UNorvaLabStartNoteSubsystem::RemoveTicker()
{
	if (NoteTicker.IsValid())
	{
		FTSTicker::RemoveTicker(NoteTicker);
		NoteTicker.Reset();
	}
}

// Dismisses even if the note was never shown, which blocks it for as long as this controller
// stays. Outside a showcase start, opening the menu neither touches the save nor dismisses the
// note.
void UNorvaLabStartNoteSubsystem::HandleScreenOpened(UNorvaSettingsCoreUIScreen* Screen)
{
	if (!Cast<UNorvaLabPauseMenu>(Screen))
	{
		return;
	}
	if (!bEvaluated)
	{
		Evaluate();
	}
	ULocalPlayer* Player = GetLocalPlayer();
	const ANorvaLabPlayerController* Controller = Player ? Cast<ANorvaLabPlayerController>(Player->GetPlayerController(nullptr)) : nullptr;
	if (!Controller || !Controller->IsShowcaseStart())
	{
		return;
	}
	// Load, change, write: the save also holds the look, which must survive this.
	UNorvaLabSave* Save = UNorvaLabSave::Load();
	// Written at the first opening; later ones find the flag set and skip the write.
	if (!Save->bMenuOpened)
	{
		Save->bMenuOpened = true;
		UNorvaLabSave::Save(Save);
	}
	Dismiss();
}

#undef LOCTEXT_NAMESPACE
