/*
 * Runs the settings UI of one local player: it opens the settings, profiles, calibration and key
 * capture screens on that player's screen stack and answers events from the stack and the settings
 * subsystem. Stack events switch the menu input mode, the frame rate cap and the touch controls,
 * while settings events drive the keep-or-revert dialog, toasts and area refreshes. Screens are
 * often created first, prepared, and pushed last, and then checked for their place on the stack,
 * because a push may not leave them visible. Work that follows a new player controller waits one
 * tick through RunNextTick.
 */
#include "NorvaSettingsUISubsystem.h"

#include "Bindings/NorvaSettingAccessibilityBindings.h"
#include "Calibration/NorvaSettingsBrightnessCalibrationScreen.h"
#include "Calibration/NorvaSettingsCalibrationScreen.h"
#include "Calibration/NorvaSettingsHDRCalibrationScreen.h"
#include "Calibration/NorvaSettingsScreenMarginsScreen.h"
#include "Calibration/NorvaSettingsStickTestScreen.h"
#include "KeyCapture/NorvaSettingsKeyCaptureScreen.h"
#include "Profiles/NorvaSettingsProfilesScreen.h"
#include "Definitions/NorvaSetting.h"
#include "Dialogs/NorvaSettingsKeepDialog.h"
#include "Dialogs/NorvaSettingsLanguageQuestion.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchSubsystem.h"
#include "GameFramework/PlayerController.h"
#include "Templates/UnrealTemplate.h"
#include "EnhancedInputSubsystems.h"
#include "Input/NorvaSettingsTouchInterface.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Network/NorvaSettingsSharedValuesSender.h"
#include "NorvaSettingsCorePlatform.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Profiles/NorvaSettingsProfilesScreen.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "TimerManager.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsUISubsystem"

namespace
{
// Every path that would ask to keep or revert honours the project's switch.
void ShowKeepSettingsDialogIfEnabled(UNorvaSettingsUISubsystem& Self)
{
	// With the switch off nothing is shown, and this code neither confirms nor reverts; the
	// pending state stays with the settings subsystem.
	if (UNorvaSettingsUIProjectSettings::Get()->bShowConfirmationDialog)
	{
		Self.ShowKeepSettingsDialog();
	}
}
} // namespace

// Accepts null, so a caller can pass on the result of a player lookup that found nothing.
UNorvaSettingsUISubsystem* UNorvaSettingsUISubsystem::Get(const ULocalPlayer* LocalPlayer)
{
	return LocalPlayer ? LocalPlayer->GetSubsystem<UNorvaSettingsUISubsystem>() : nullptr;
}

bool UNorvaSettingsUISubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const ULocalPlayer* Player = Cast<ULocalPlayer>(Outer);
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	// The class steps aside when a concrete subclass exists, so a project's own version takes its
	// place instead of running beside it.
	return GameInstance && !GameInstance->IsDedicatedServerInstance() && !NorvaSettingsCore::HasConcreteSubclass(GetClass());
}

void UNorvaSettingsUISubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	Collection.InitializeDependency<UNorvaSettingsSubsystem>();
	// Without a stack the settings events are still bound; the methods that need Stack test it and
	// return early.
	if (UNorvaSettingsCoreUIStackSubsystem* Found = Collection.InitializeDependency<UNorvaSettingsCoreUIStackSubsystem>())
	{
		Stack = Found;
		GameInputHandle = Found->OnGameInputBlockedChanged.AddUObject(this, &UNorvaSettingsUISubsystem::HandleGameInputBlockedChanged);
		ScreensDroppedHandle = Found->OnAllScreensClosing.AddUObject(this, &UNorvaSettingsUISubsystem::HandleScreensDropped);
	}
	BindSettingsEvents();
}

void UNorvaSettingsUISubsystem::Deinitialize()
{
	// Undo what an open menu has set for the player now, since no further unblock event arrives
	// once the handlers below are removed.
	SetMenuInputMode(false);
	SetMenuFrameRateCap(false);
	if (UNorvaSettingsCoreUIStackSubsystem* Found = Stack.Get())
	{
		Found->OnGameInputBlockedChanged.Remove(GameInputHandle);
		Found->OnAllScreensClosing.Remove(ScreensDroppedHandle);
	}
	GameInputHandle.Reset();
	ScreensDroppedHandle.Reset();
	Stack.Reset();
	// Unbinding finds its target through BoundSettings, so that pointer may only be cleared
	// afterwards.
	UnbindSettingsEvents();
	BoundSettings.Reset();
	Super::Deinitialize();
}

void UNorvaSettingsUISubsystem::PlayerControllerChanged(APlayerController* NewPlayerController)
{
	Super::PlayerControllerChanged(NewPlayerController);
	// The settings subsystem may have appeared since Initialize.
	BindSettingsEvents();
	if (!NewPlayerController)
	{
		return;
	}
	ShowFirstLaunchNextTick(NewPlayerController);
	// After a map load the question comes back with the new controller.
	RunNextTick(NewPlayerController->GetWorld(), &ShowKeepSettingsDialogIfEnabled);
}

// Runs Work on the next timer tick, unless this subsystem is gone by then. A null world drops the
// work silently, so callers need not test the world they looked up.
void UNorvaSettingsUISubsystem::RunNextTick(UWorld* World, TFunction<void(UNorvaSettingsUISubsystem&)> Work)
{
	if (!World)
	{
		return;
	}
	TWeakObjectPtr<UNorvaSettingsUISubsystem> WeakThis(this);
	World->GetTimerManager().SetTimerForNextTick([WeakThis, Work = MoveTemp(Work)]() {
		if (UNorvaSettingsUISubsystem* Self = WeakThis.Get())
		{
			Work(*Self);
		}
	});
}

void UNorvaSettingsUISubsystem::BindSettingsEvents()
{
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(GetLocalPlayer());
	// Initialize and each controller change call this, so a settings subsystem that is already
	// bound must be left alone, or its handlers would be added twice. A different instance has the
	// old bindings removed first.
	if (!Settings || Settings == BoundSettings.Get())
	{
		return;
	}
	UnbindSettingsEvents();
	Settings->OnConfirmationStarted.AddDynamic(this, &UNorvaSettingsUISubsystem::HandleConfirmationStarted);
	Settings->OnConfirmationEnded.AddDynamic(this, &UNorvaSettingsUISubsystem::HandleConfirmationEnded);
	BoundSettings = Settings;
	if (FNorvaSettingsPlayerView* View = Settings->GetPlayerView())
	{
		SettingChangedHandle = View->OnSettingChanged.AddUObject(this, &UNorvaSettingsUISubsystem::HandleSettingChanged);
		ActionRunHandle = View->OnActionExecuted.AddUObject(this, &UNorvaSettingsUISubsystem::HandleSettingActionRun);
		// HandleSettingChanged can pick out the UI scale, but this event does not say which
		// settings were applied, so the areas are refreshed each time.
		ViewAppliedHandle = View->OnSettingsApplied.AddWeakLambda(this, [this](bool) { RefreshAllPlayerAreas(); });
	}
	if (FNorvaSettingsSharedValuesSender* Sender = Settings->GetSharedValuesSender())
	{
		ValuesReplacedHandle = Sender->OnServerKeptValues.AddUObject(this, &UNorvaSettingsUISubsystem::HandleServerValuesReplaced);
	}
}

void UNorvaSettingsUISubsystem::UnbindSettingsEvents()
{
	// The handles are reset even when the settings subsystem is already gone, so none of them
	// outlives the object it belonged to.
	if (UNorvaSettingsSubsystem* Settings = BoundSettings.Get())
	{
		Settings->OnConfirmationStarted.RemoveAll(this);
		Settings->OnConfirmationEnded.RemoveAll(this);
		if (FNorvaSettingsPlayerView* View = Settings->GetPlayerView())
		{
			View->OnSettingChanged.Remove(SettingChangedHandle);
			View->OnActionExecuted.Remove(ActionRunHandle);
			View->OnSettingsApplied.Remove(ViewAppliedHandle);
		}
		if (FNorvaSettingsSharedValuesSender* Sender = Settings->GetSharedValuesSender())
		{
			Sender->OnServerKeptValues.Remove(ValuesReplacedHandle);
		}
	}
	SettingChangedHandle.Reset();
	ActionRunHandle.Reset();
	ViewAppliedHandle.Reset();
	ValuesReplacedHandle.Reset();
}

// --- Opening screens ---

UNorvaSettingsProfilesScreen* UNorvaSettingsUISubsystem::OpenProfiles()
{
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(GetLocalPlayer());
	UNorvaSettingsCoreUIStackSubsystem* Found = Stack.Get();
	if (!Settings || !Found || !Settings->AreProfilesEnabled())
	{
		return nullptr;
	}
	UClass* Class = NorvaSettingsUI::ResolveWidgetClass(UNorvaSettingsUIProjectSettings::Get()->ProfilesScreenClass,
		UNorvaSettingsProfilesScreen::StaticClass(), LOCTEXT("ProfilesScreenClass", "Plugins > Norva Settings Screen > Profiles Screen Class"));
	return Cast<UNorvaSettingsProfilesScreen>(Found->PushScreen(Class ? Class : UNorvaSettingsProfilesScreen::StaticClass()));
}

// Opens a calibration in three steps: create the screen, let it begin, then push it. A screen
// whose Begin refuses is therefore never shown. The caller gets the screen only if it ended up on
// top, and null in all other cases.
UNorvaSettingsCalibrationScreen* UNorvaSettingsUISubsystem::OpenCalibration(ENorvaSettingsCalibration Calibration)
{
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(GetLocalPlayer());
	UNorvaSettingsCoreUIStackSubsystem* Found = Stack.Get();
	// A calibration never opens while values wait for keep-or-revert.
	if (!Settings || !Found || Settings->IsConfirmationPending())
	{
		return nullptr;
	}
	const UNorvaSettingsUIProjectSettings* Project = UNorvaSettingsUIProjectSettings::Get();
	UClass* Class = nullptr;
	switch (Calibration)
	{
	case ENorvaSettingsCalibration::HDR:
		Class = NorvaSettingsUI::ResolveWidgetClass(Project->HDRCalibrationScreenClass, UNorvaSettingsHDRCalibrationScreen::StaticClass(),
			LOCTEXT("HDRCalibrationField", "Plugins > Norva Settings Screen > HDR Calibration Screen Class"));
		break;
	case ENorvaSettingsCalibration::ScreenMargins:
		Class = NorvaSettingsUI::ResolveWidgetClass(Project->ScreenMarginsScreenClass, UNorvaSettingsScreenMarginsScreen::StaticClass(),
			LOCTEXT("ScreenMarginsField", "Plugins > Norva Settings Screen > Screen Margins Screen Class"));
		break;
	case ENorvaSettingsCalibration::Sticks:
		Class = NorvaSettingsUI::ResolveWidgetClass(Project->StickTestScreenClass, UNorvaSettingsStickTestScreen::StaticClass(),
			LOCTEXT("StickTestField", "Plugins > Norva Settings Screen > Stick Test Screen Class"));
		break;
	// Brightness shares the default branch, so a value without a case of its own also opens the
	// brightness screen.
	default:
		Class = NorvaSettingsUI::ResolveWidgetClass(Project->BrightnessCalibrationScreenClass,
			UNorvaSettingsBrightnessCalibrationScreen::StaticClass(),
			LOCTEXT("BrightnessCalibrationField", "Plugins > Norva Settings Screen > Brightness Calibration Screen Class"));
		break;
	}
	UNorvaSettingsCalibrationScreen* Screen = Class ? Cast<UNorvaSettingsCalibrationScreen>(Found->CreateScreen(Class)) : nullptr;
	if (!Screen || !Screen->Begin(Settings))
	{
		return nullptr;
	}
	Found->PushScreenInstance(Screen);
	// Begin has already run at this point. If the push failed or something else lies on top, the
	// calibration is cancelled rather than left running where the player cannot see it.
	if (Found->GetTopScreen() == Screen)
	{
		return Screen;
	}
	Screen->CancelCalibration();
	return nullptr;
}

// Creates and fills the screen but does not push it, so that each caller can first set the fields
// for a mapping or for a setting. PushKeyCapture completes the job.
UNorvaSettingsKeyCaptureScreen* UNorvaSettingsUISubsystem::CreateKeyCapture(ENorvaSettingsKeyColumn Column, const FText& ActionName)
{
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(GetLocalPlayer());
	UNorvaSettingsCoreUIStackSubsystem* Found = Stack.Get();
	if (!Settings || !Found)
	{
		return nullptr;
	}
	UClass* Class = NorvaSettingsUI::ResolveWidgetClass(UNorvaSettingsUIProjectSettings::Get()->KeyCaptureScreenClass,
		UNorvaSettingsKeyCaptureScreen::StaticClass(), LOCTEXT("KeyCaptureField", "Plugins > Norva Settings Screen > Key Capture Screen Class"));
	UNorvaSettingsKeyCaptureScreen* Screen = Cast<UNorvaSettingsKeyCaptureScreen>(Found->CreateScreen(Class));
	if (Screen)
	{
		Screen->Settings = Settings;
		Screen->Column = Column;
		Screen->ActionName = ActionName;
	}
	return Screen;
}

// Expects a screen from CreateKeyCapture with its mode fields already set. That method returns a
// screen only when Stack is valid, which is why neither pointer is tested here.
UNorvaSettingsKeyCaptureScreen* UNorvaSettingsUISubsystem::PushKeyCapture(UNorvaSettingsKeyCaptureScreen* Screen)
{
	UNorvaSettingsCoreUIStackSubsystem* Found = Stack.Get();
	// The texts are refreshed only now, when the column, the action name and the mapping or
	// setting tag are all in place.
	Screen->RefreshTexts();
	Found->PushScreenInstance(Screen);
	if (Found->GetTopScreen() == Screen)
	{
		return Screen;
	}
	// Not on top: end the rebind it began and take the screen away, so no capture waits unseen.
	if (Screen->bUsesKeyRebind && Screen->Settings.IsValid())
	{
		if (FNorvaSettingsKeyRebind* Rebind = Screen->Settings->GetKeyRebind())
		{
			Rebind->Cancel();
		}
	}
	Screen->RemoveFromStack();
	return nullptr;
}

UNorvaSettingsKeyCaptureScreen* UNorvaSettingsUISubsystem::OpenKeyCaptureForMapping(FName MappingName, ENorvaSettingsKeyColumn Column, const FText& ActionName)
{
	UNorvaSettingsKeyCaptureScreen* Screen = CreateKeyCapture(Column, ActionName);
	FNorvaSettingsKeyRebind* Rebind = Screen ? Screen->Settings->GetKeyRebind() : nullptr;
	// The rebind must accept the mapping before anything is shown. If it refuses, the created
	// screen is simply dropped, as it was never pushed.
	if (!Rebind || !Rebind->Begin(MappingName, Column))
	{
		return nullptr;
	}
	// Set only after Begin has succeeded, because PushKeyCapture relies on this flag to decide
	// whether there is a rebind to cancel.
	Screen->bUsesKeyRebind = true;
	Screen->MappingName = MappingName;
	return PushKeyCapture(Screen);
}

// Captures a key for a setting instead of an input mapping. No rebind is started; the screen
// carries the setting's tag.
UNorvaSettingsKeyCaptureScreen* UNorvaSettingsUISubsystem::OpenKeyCaptureForSetting(FGameplayTag SettingTag, ENorvaSettingsKeyColumn Column, const FText& ActionName)
{
	UNorvaSettingsKeyCaptureScreen* Screen = CreateKeyCapture(Column, ActionName);
	if (!Screen)
	{
		return nullptr;
	}
	Screen->bUsesKeyRebind = false;
	Screen->SettingTag = SettingTag;
	return PushKeyCapture(Screen);
}


// --- Menu state ---

void UNorvaSettingsUISubsystem::HandleGameInputBlockedChanged(bool bBlocked)
{
	// Input mode, frame rate cap and touch controls all take the same flag, so the event that
	// reports game input as free again also undoes all three.
	SetMenuInputMode(bBlocked);
	SetMenuFrameRateCap(bBlocked);
	if (UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(GetLocalPlayer()))
	{
		if (FNorvaSettingsTouchInterface* Touch = Settings->GetTouchInterface())
		{
			Touch->SetHidden(bBlocked);
		}
	}
}

void UNorvaSettingsUISubsystem::SetMenuInputMode(bool bBlocked)
{
	const FGameplayTag& Tag = UNorvaSettingsUIProjectSettings::Get()->MenuInputModeTag;
	UEnhancedInputLocalPlayerSubsystem* Input = GetLocalPlayer() ? GetLocalPlayer()->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>() : nullptr;
	// bMenuInputModeSet records whether the tag was really added. Repeated events with the same
	// state stop here, and a missing input subsystem leaves the flag unchanged, so the tag is
	// removed only after it was added.
	if (!Tag.IsValid() || !Input || bBlocked == bMenuInputModeSet)
	{
		return;
	}
	if (bBlocked)
	{
		Input->AddTagToInputMode(Tag, FModifyContextOptions());
	}
	else
	{
		Input->RemoveTagFromInputMode(Tag, FModifyContextOptions());
	}
	bMenuInputModeSet = bBlocked;
}

void UNorvaSettingsUISubsystem::SetMenuFrameRateCap(bool bBlocked)
{
	ULocalPlayer* Player = GetLocalPlayer();
	UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	if (UNorvaSettingsFrameRateSubsystem* FrameRate = GameInstance ? GameInstance->GetSubsystem<UNorvaSettingsFrameRateSubsystem>() : nullptr)
	{
		// Opening and closing pass the same player and name, so both calls speak of the same menu;
		// change the name for both or for neither.
		FrameRate->SetMenuOpen(Player, FName(TEXT("NorvaScreens")), bBlocked);
	}
}

// --- UI scale ---

void UNorvaSettingsUISubsystem::RefreshAllPlayerAreas()
{
	const ULocalPlayer* Player = GetLocalPlayer();
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	if (!GameInstance)
	{
		return;
	}
	// Covers all local players, not just the owner. With two players, a scale change by the second
	// also refreshes the area of the first. Players without a stack are skipped.
	for (const ULocalPlayer* Each : GameInstance->GetLocalPlayers())
	{
		if (UNorvaSettingsCoreUIStackSubsystem* EachStack = UNorvaSettingsCoreUIStackSubsystem::Get(Each))
		{
			EachStack->RefreshAreaSize();
		}
	}
}

void UNorvaSettingsUISubsystem::HandleSettingChanged(UNorvaSetting* Setting, const FString& /*Value*/)
{
	// The type of the binding decides, not a tag or name, so the check still holds when a project
	// names its scale setting differently.
	if (Setting && Cast<UNorvaSettingUIScaleBinding>(Setting->GetBinding()))
	{
		RefreshAllPlayerAreas();
	}
}

// --- Keep or revert ---

UNorvaSettingsCoreUIDialog* UNorvaSettingsUISubsystem::GetKeepDialog() const { return KeepDialog.Get(); }

void UNorvaSettingsUISubsystem::HandleConfirmationStarted(float /*TimeoutSeconds*/)
{
	// The countdown reads the model's own deadline, not this figure.
	ShowKeepSettingsDialogIfEnabled(*this);
}

void UNorvaSettingsUISubsystem::HandleConfirmationEnded(ENorvaSettingsConfirmationResult Result)
{
	DismissKeepDialog();
	// The deadline took the values back without a word from the player: narration says so.
	ULocalPlayer* Player = GetLocalPlayer();
	UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::Get(GameInstance);
	// Only a timeout is spoken, since the other results do not come from the deadline running out
	// unnoticed.
	if (Result == ENorvaSettingsConfirmationResult::TimedOut && Narration && Narration->IsNarrating())
	{
		// Find gives the player's position among the local players, so a notice for the second
		// player is spoken with index 1.
		Narration->Speak(NorvaSettingsCoreUINarrationPhrases::ChangesReverted(), ENorvaSettingsCoreUINarrationClass::Notice,
			GameInstance->GetLocalPlayers().Find(Player));
	}
}

void UNorvaSettingsUISubsystem::DismissKeepDialog()
{
	UNorvaSettingsCoreUIDialog* Dialog = KeepDialog.Get();
	// Cleared before Dismiss, so that anything called while the dialog closes already finds no
	// current dialog. When the player has answered, the result handler has emptied the pointer
	// before this runs, and nothing is left to dismiss.
	KeepDialog.Reset();
	if (Dialog && !Dialog->IsAnswered())
	{
		Dialog->Dismiss();
	}
}

// Several paths lead here: the start of a confirmation, a new controller and dropped screens. The
// first test lets them overlap, because a call does nothing while a dialog is up or when no values
// are waiting.
void UNorvaSettingsUISubsystem::ShowKeepSettingsDialog()
{
	UNorvaSettingsSubsystem* Settings = BoundSettings.Get();
	UNorvaSettingsCoreUIStackSubsystem* Found = Stack.Get();
	if (KeepDialog.IsValid() || !Settings || !Found || !Settings->IsConfirmationPending())
	{
		return;
	}
	FNorvaSettingsCoreUIDialogOptions Options = NorvaSettingsUI::MakeKeepDialogOptions();
	FNorvaSettingsLanguageKeepData Language;
	const bool bLanguage = NorvaSettingsUI::PrepareLanguageKeepDialog(*Settings, Options, Language);

	UNorvaSettingsCoreUIDialog* Dialog = nullptr;
	// The special language question appears only if the project has set no dialog class of its
	// own. In the other case, or when the question cannot be created, the ordinary dialog is built
	// from the same options.
	if (bLanguage && UNorvaSettingsCoreUISettings::Get()->DialogClass.IsNull())
	{
		if (UNorvaSettingsLanguageQuestion* Question = Cast<UNorvaSettingsLanguageQuestion>(Found->CreateScreen(UNorvaSettingsLanguageQuestion::StaticClass())))
		{
			Question->NewCulture = Language.NewCulture;
			Question->PreviousCulture = Language.PreviousCulture;
			Question->SpokenLines = Language.Lines;
			Question->SetOptions(Options);
			Dialog = Question;
		}
	}
	if (!Dialog)
	{
		Dialog = Found->CreateDialog(Options);
	}
	if (!Dialog)
	{
		return;
	}
	TWeakObjectPtr<UNorvaSettingsSubsystem> WeakSettings(Settings);
	// The dialog asks for the remaining time instead of counting by itself, so one that is shown
	// again goes on from the real deadline. If the timeout is 15 seconds and 6 have passed, the
	// new dialog starts at 9 of 15. A settings subsystem that is gone counts as 0.
	Dialog->SetSecondsSource([WeakSettings] {
		const UNorvaSettingsSubsystem* Alive = WeakSettings.Get();
		return Alive ? Alive->GetConfirmationSecondsRemaining() : 0.f;
	});
	Dialog->SetCountdownLength(UNorvaSettingsProjectSettings::Get()->GetConfirmationTimeoutSeconds());
	Dialog->OnDialogResultNative.AddWeakLambda(this, [this, WeakSettings](ENorvaSettingsCoreUIDialogResult Result) {
		// The pointer is emptied before confirming or reverting, because either may end the
		// confirmation and lead to DismissKeepDialog, which must not touch a dialog that is just
		// giving its answer.
		KeepDialog.Reset();
		if (UNorvaSettingsSubsystem* Alive = WeakSettings.Get())
		{
			// Any result other than Confirmed reverts, so values are kept only on an explicit yes.
			if (Result == ENorvaSettingsCoreUIDialogResult::Confirmed)
			{
				Alive->ConfirmSettings();
			}
			else
			{
				Alive->RevertSettings();
			}
		}
	});
	Found->PushScreenInstance(Dialog);
	// Being somewhere on the stack is enough, as another screen may lie on top. If the push was
	// refused, KeepDialog stays empty and a later call can try again.
	if (Found->GetScreenIndex(Dialog) != INDEX_NONE)
	{
		KeepDialog = Dialog;
	}
}

void UNorvaSettingsUISubsystem::HandleScreensDropped(bool bHostLost)
{
	// The dialog goes with the other screens. Were the pointer kept, its validity could stop
	// ShowKeepSettingsDialog from asking again.
	DismissKeepDialog();
	// After a map load the new player controller brings the question back.
	if (bHostLost)
	{
		ShowKeepSettingsDialogNextTick();
	}
}

void UNorvaSettingsUISubsystem::ShowKeepSettingsDialogNextTick()
{
	ULocalPlayer* Player = GetLocalPlayer();
	APlayerController* Controller = Player ? Player->GetPlayerController(nullptr) : nullptr;
	UWorld* World = Controller ? Controller->GetWorld() : nullptr;
	const UNorvaSettingsSubsystem* Settings = BoundSettings.Get();
	// In a world that is being torn down a new dialog would be lost as well, so nothing is
	// scheduled there. In one that lives on, the question returns on the next tick as long as
	// values are still pending.
	if (!World || World->IsTearingDown() || !Settings || !Settings->IsConfirmationPending())
	{
		return;
	}
	RunNextTick(World, &ShowKeepSettingsDialogIfEnabled);
}

// --- Server values ---

void UNorvaSettingsUISubsystem::HandleServerValuesReplaced(const TArray<UNorvaSetting*>& Settings)
{
	UNorvaSettingsSubsystem* Bound = BoundSettings.Get();
	FNorvaSettingsPlayerView* View = Bound ? Bound->GetPlayerView() : nullptr;
	FNorvaSettingsSharedValuesSender* Sender = Bound ? Bound->GetSharedValuesSender() : nullptr;
	UNorvaSettingsCoreUIStackSubsystem* Found = Stack.Get();
	if (!View || !Sender || !Found || Settings.IsEmpty())
	{
		return;
	}
	FNorvaSettingsCoreUIToastOptions Toast;
	Toast.Kind = ENorvaSettingsCoreUIToastKind::Info;
	FString ServerValue;
	FText Reason;
	// A single setting is named together with the server's value. If its override cannot be found,
	// even one setting gets the counted message, with 1 as the number.
	if (Settings.Num() == 1 && Settings[0] && Sender->FindServerOverride(Settings[0], ServerValue, Reason))
	{
		TArray<FNorvaSettingOption> Options;
		// ServerValue is a plain string; the options are handed over with it so that the toast can
		// show the value's display text.
		View->GetOptions(Settings[0], Options);
		Toast.Message = FText::Format(LOCTEXT("JoinOne", "This server uses its own value for {0}: {1}."), View->GetDisplayName(Settings[0]),
			Settings[0]->GetValueDisplayText(ServerValue, Options));
	}
	else
	{
		Toast.Message = FText::Format(
			LOCTEXT("JoinMany", "This server uses its own values for {0} of your settings. Settings shows which."), FText::AsNumber(Settings.Num()));
	}
	Found->ShowToast(Toast);
}

void UNorvaSettingsUISubsystem::ShowFirstLaunchNextTick(APlayerController* NewPlayerController)
{
	ULocalPlayer* Player = GetLocalPlayer();
	UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	UNorvaSettingsFirstLaunchSubsystem* FirstLaunch = UNorvaSettingsFirstLaunchSubsystem::Get(GameInstance);
	// Only the first local player gets the automatic setup, so a second player who joins does not
	// bring up another one.
	if (!FirstLaunch || GameInstance->GetFirstGamePlayer() != Player || !FirstLaunch->ShouldShowAutomatically())
	{
		return;
	}
	RunNextTick(NewPlayerController->GetWorld(), [](UNorvaSettingsUISubsystem& Self) { Self.ShowFirstLaunchOnceNoDialogIsOpen(); });
}

// Tries again tick by tick: while a dialog is open it schedules itself once more, and it stops
// when the setup has been shown or is no longer due. ShouldShowAutomatically is asked on each
// round, because the answer can change during the wait. Without a controller the world is null and
// the chain ends; the next controller change can start a new one.
void UNorvaSettingsUISubsystem::ShowFirstLaunchOnceNoDialogIsOpen()
{
	ULocalPlayer* Alive = GetLocalPlayer();
	UNorvaSettingsFirstLaunchSubsystem* FirstLaunch = UNorvaSettingsFirstLaunchSubsystem::Get(Alive ? Alive->GetGameInstance() : nullptr);
	if (!FirstLaunch || !FirstLaunch->ShouldShowAutomatically())
	{
		return;
	}
	// A question on the stack (a keep-or-revert countdown, say) is answered first: the setup would hide it.
	const UNorvaSettingsCoreUIStackSubsystem* Found = Stack.Get();
	bool bDialogOpen = false;
	// The whole stack is searched, not just its top, because a dialog may lie beneath another
	// screen.
	for (UNorvaSettingsCoreUIScreen* Screen : Found ? Found->GetScreens() : TArray<UNorvaSettingsCoreUIScreen*>())
	{
		bDialogOpen = bDialogOpen || Cast<UNorvaSettingsCoreUIDialog>(Screen) != nullptr;
	}
	if (bDialogOpen)
	{
		APlayerController* Controller = Alive->GetPlayerController(nullptr);
		RunNextTick(Controller ? Controller->GetWorld() : nullptr, [](UNorvaSettingsUISubsystem& Self) { Self.ShowFirstLaunchOnceNoDialogIsOpen(); });
		return;
	}
	FirstLaunch->ShowScreen(Alive, false);
}

// Chooses the screen by the type of the setting's binding: a calibration binding names the
// calibration to open, an accessibility setup binding opens the setup, and other actions are
// ignored here.
void UNorvaSettingsUISubsystem::HandleSettingActionRun(UNorvaSetting* Setting)
{
	if (const UNorvaSettingCalibrationBinding* Calibration = Setting ? Cast<UNorvaSettingCalibrationBinding>(Setting->GetBinding()) : nullptr)
	{
		OpenCalibration(Calibration->GetCalibration());
		return;
	}
	if (!Setting || !Cast<UNorvaSettingAccessibilitySetupBinding>(Setting->GetBinding()))
	{
		return;
	}
	ULocalPlayer* Player = GetLocalPlayer();
	UNorvaSettingsFirstLaunchSubsystem* FirstLaunch = UNorvaSettingsFirstLaunchSubsystem::Get(Player ? Player->GetGameInstance() : nullptr);
	// The player asked for the setup, so ShouldShowAutomatically has no say here, and ShowScreen
	// gets true where the automatic path passes false. The test for a live screen keeps a second
	// one from opening.
	if (FirstLaunch && !FirstLaunch->HasLiveScreen())
	{
		FirstLaunch->ShowScreen(Player, true);
	}
}

UClass* UNorvaSettingsUISubsystem::ResolveSettingsScreenClass()
{
	const UNorvaSettingsUIProjectSettings* Project = UNorvaSettingsUIProjectSettings::Get();
	return NorvaSettingsUI::ResolveWidgetClass(Project->SettingsScreenClass,
		UNorvaSettingsScreen::StaticClass(), LOCTEXT("SettingsScreenField", "Plugins > Norva Settings Screen > Settings Screen Class"));
}

// A closed screen can stay in memory until it is garbage collected, so a valid pointer alone does
// not mean open; bClosed settles it.
bool UNorvaSettingsUISubsystem::IsSettingsOpen() const
{
	const UNorvaSettingsScreen* Screen = SettingsScreen.Get();
	return Screen && !Screen->bClosed;
}

UNorvaSettingsScreen* UNorvaSettingsUISubsystem::GetSettingsScreen() const { return IsSettingsOpen() ? SettingsScreen.Get() : nullptr; }

UNorvaSettingsScreen* UNorvaSettingsUISubsystem::OpenSettings()
{
	// A screen that is already open is returned as it is, so calling this twice does not stack two
	// settings screens.
	if (IsSettingsOpen())
	{
		return SettingsScreen.Get();
	}
	UNorvaSettingsCoreUIStackSubsystem* Screens = UNorvaSettingsCoreUIStackSubsystem::Get(GetLocalPlayer());
	if (!Screens)
	{
		return nullptr;
	}
	UNorvaSettingsScreen* Screen = Cast<UNorvaSettingsScreen>(Screens->PushScreen(ResolveSettingsScreenClass()));
	if (Screen)
	{
		SettingsScreen = Screen;
	}
	return Screen;
}

// When settings are already open, this only switches the existing screen to the category.
UNorvaSettingsScreen* UNorvaSettingsUISubsystem::OpenSettingsAt(FGameplayTag CategoryTag)
{
	UNorvaSettingsScreen* Screen = OpenSettings();
	if (Screen)
	{
		Screen->OpenCategoryWithTag(CategoryTag);
	}
	return Screen;
}

// Reuses an open settings screen as it stands, without changing how it is layered. A new one is
// created and pushed in separate steps, because bShowAboveGameWidgets has to be set before the
// push. Null means that the new screen did not end up on top, yet it may still be open beneath
// another one.
UNorvaSettingsScreen* UNorvaSettingsUISubsystem::OpenSettingsAboveGame(FGameplayTag CategoryTag)
{
	UNorvaSettingsScreen* Screen = GetSettingsScreen();
	if (!Screen)
	{
		UNorvaSettingsCoreUIStackSubsystem* Screens = UNorvaSettingsCoreUIStackSubsystem::Get(GetLocalPlayer());
		if (!Screens)
		{
			return nullptr;
		}
		Screen = Cast<UNorvaSettingsScreen>(Screens->CreateScreen(ResolveSettingsScreenClass()));
		if (!Screen)
		{
			return nullptr;
		}
		Screen->bShowAboveGameWidgets = true;
		Screens->PushScreenInstance(Screen);
		if (Screens->GetScreenIndex(Screen) != INDEX_NONE)
		{
			// Open, even when something opened over it at once: a later OpenSettings must find this one.
			SettingsScreen = Screen;
		}
		if (Screens->GetTopScreen() != Screen)
		{
			return nullptr;
		}
	}
	Screen->OpenCategoryWithTag(CategoryTag);
	return Screen;
}

// Returns false when no settings screen is open or the stack does not close it. SettingsScreen is
// not cleared here, as IsSettingsOpen recognises a closed screen by its flag.
bool UNorvaSettingsUISubsystem::CloseSettings()
{
	UNorvaSettingsScreen* Screen = GetSettingsScreen();
	UNorvaSettingsCoreUIStackSubsystem* Screens = UNorvaSettingsCoreUIStackSubsystem::Get(GetLocalPlayer());
	return Screen && Screens && Screens->CloseScreen(Screen);
}

#undef LOCTEXT_NAMESPACE
