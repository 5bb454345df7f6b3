#include "NorvaSettingsUISubsystem.h"

#include "Bindings/NorvaSettingAccessibilityBindings.h"
#include "Definitions/NorvaSetting.h"
#include "Dialogs/NorvaSettingsKeepDialog.h"
#include "Dialogs/NorvaSettingsLanguageQuestion.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Templates/UnrealTemplate.h"
#include "EnhancedInputSubsystems.h"
#include "Input/NorvaSettingsTouchInterface.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Network/NorvaSettingsSharedValuesSender.h"
#include "NorvaSettingsCorePlatform.h"
#include "NorvaSettingsCoreUISettings.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Profiles/NorvaSettingsProfilesScreen.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "TimerManager.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsUISubsystem"

UNorvaSettingsUISubsystem* UNorvaSettingsUISubsystem::Get(const ULocalPlayer* LocalPlayer)
{
	return LocalPlayer ? LocalPlayer->GetSubsystem<UNorvaSettingsUISubsystem>() : nullptr;
}

bool UNorvaSettingsUISubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const ULocalPlayer* Player = Cast<ULocalPlayer>(Outer);
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	return GameInstance && !GameInstance->IsDedicatedServerInstance() && !NorvaSettingsCore::HasConcreteSubclass(GetClass());
}

void UNorvaSettingsUISubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	Collection.InitializeDependency<UNorvaSettingsSubsystem>();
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
	UnbindSettingsEvents();
	if (UNorvaSettingsSubsystem* Settings = BoundSettings.Get())
	{
		Settings->OnConfirmationStarted.RemoveAll(this);
		Settings->OnConfirmationEnded.RemoveAll(this);
	}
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
	// After a map load the question comes back with the new controller.
	RunNextTick(NewPlayerController->GetWorld(), [](UNorvaSettingsUISubsystem& Self) {
		if (UNorvaSettingsUIProjectSettings::Get()->bShowConfirmationDialog)
		{
			Self.ShowKeepSettingsDialog();
		}
	});
}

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
	if (!Settings || Settings == BoundSettings.Get())
	{
		return;
	}
	UnbindSettingsEvents();
	if (UNorvaSettingsSubsystem* Old = BoundSettings.Get())
	{
		Old->OnConfirmationStarted.RemoveAll(this);
		Old->OnConfirmationEnded.RemoveAll(this);
	}
	Settings->OnConfirmationStarted.AddDynamic(this, &UNorvaSettingsUISubsystem::HandleConfirmationStarted);
	Settings->OnConfirmationEnded.AddDynamic(this, &UNorvaSettingsUISubsystem::HandleConfirmationEnded);
	BoundSettings = Settings;
	if (FNorvaSettingsPlayerView* View = Settings->GetPlayerView())
	{
		SettingChangedHandle = View->OnSettingChanged.AddUObject(this, &UNorvaSettingsUISubsystem::HandleSettingChanged);
		ViewAppliedHandle = View->OnSettingsApplied.AddWeakLambda(this, [this](bool) { RefreshAllPlayerAreas(); });
	}
	if (FNorvaSettingsSharedValuesSender* Sender = Settings->GetSharedValuesSender())
	{
		ValuesReplacedHandle = Sender->OnServerKeptValues.AddUObject(this, &UNorvaSettingsUISubsystem::HandleServerValuesReplaced);
	}
}

void UNorvaSettingsUISubsystem::UnbindSettingsEvents()
{
	if (UNorvaSettingsSubsystem* Settings = BoundSettings.Get())
	{
		if (FNorvaSettingsPlayerView* View = Settings->GetPlayerView())
		{
			View->OnSettingChanged.Remove(SettingChangedHandle);
			View->OnSettingsApplied.Remove(ViewAppliedHandle);
		}
		if (FNorvaSettingsSharedValuesSender* Sender = Settings->GetSharedValuesSender())
		{
			Sender->OnServerKeptValues.Remove(ValuesReplacedHandle);
		}
	}
	SettingChangedHandle.Reset();
	ViewAppliedHandle.Reset();
	ValuesReplacedHandle.Reset();
}

// --- Menu state ---

void UNorvaSettingsUISubsystem::HandleGameInputBlockedChanged(bool bBlocked)
{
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
	if (UNorvaSettingsUIProjectSettings::Get()->bShowConfirmationDialog)
	{
		ShowKeepSettingsDialog();
	}
}

void UNorvaSettingsUISubsystem::HandleConfirmationEnded(ENorvaSettingsConfirmationResult /*Result*/)
{
	UNorvaSettingsCoreUIDialog* Dialog = KeepDialog.Get();
	KeepDialog.Reset();
	if (Dialog && !Dialog->IsAnswered())
	{
		Dialog->Dismiss();
	}
}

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
	Dialog->SetSecondsSource([WeakSettings] {
		const UNorvaSettingsSubsystem* Alive = WeakSettings.Get();
		return Alive ? Alive->GetConfirmationSecondsRemaining() : 0.f;
	});
	Dialog->SetCountdownLength(UNorvaSettingsProjectSettings::Get()->ConfirmationTimeoutSeconds);
	Dialog->OnDialogResultNative.AddWeakLambda(this, [this, WeakSettings](ENorvaSettingsCoreUIDialogResult Result) {
		KeepDialog.Reset();
		if (UNorvaSettingsSubsystem* Alive = WeakSettings.Get())
		{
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
	if (Found->GetScreenIndex(Dialog) != INDEX_NONE)
	{
		KeepDialog = Dialog;
	}
}

void UNorvaSettingsUISubsystem::HandleScreensDropped(bool bHostLost)
{
	UNorvaSettingsCoreUIDialog* Dialog = KeepDialog.Get();
	KeepDialog.Reset();
	if (Dialog && !Dialog->IsAnswered())
	{
		Dialog->Dismiss();
	}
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
	if (!World || World->IsTearingDown() || !Settings || !Settings->IsConfirmationPending())
	{
		return;
	}
	RunNextTick(World, [](UNorvaSettingsUISubsystem& Self) {
		if (UNorvaSettingsUIProjectSettings::Get()->bShowConfirmationDialog)
		{
			Self.ShowKeepSettingsDialog();
		}
	});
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
	if (Settings.Num() == 1 && Settings[0] && Sender->FindServerOverride(Settings[0], ServerValue, Reason))
	{
		TArray<FNorvaSettingOption> Options;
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

UClass* UNorvaSettingsUISubsystem::ResolveSettingsScreenClass()
{
	const UNorvaSettingsUIProjectSettings* Project = UNorvaSettingsUIProjectSettings::Get();
	return NorvaSettingsUI::ResolveWidgetClass(TSoftClassPtr<UUserWidget>(Project->SettingsScreenClass.ToSoftObjectPath()),
		UNorvaSettingsScreen::StaticClass(), LOCTEXT("SettingsScreenField", "Plugins > Norva Settings Screen > Settings Screen Class"));
}

bool UNorvaSettingsUISubsystem::IsSettingsOpen() const
{
	const UNorvaSettingsScreen* Screen = SettingsScreen.Get();
	return Screen && !Screen->bClosed;
}

UNorvaSettingsScreen* UNorvaSettingsUISubsystem::GetSettingsScreen() const { return IsSettingsOpen() ? SettingsScreen.Get() : nullptr; }

UNorvaSettingsScreen* UNorvaSettingsUISubsystem::OpenSettings()
{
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

UNorvaSettingsScreen* UNorvaSettingsUISubsystem::OpenSettingsAt(FGameplayTag CategoryTag)
{
	UNorvaSettingsScreen* Screen = OpenSettings();
	if (Screen)
	{
		Screen->OpenCategoryWithTag(CategoryTag);
	}
	return Screen;
}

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
		if (Screens->GetTopScreen() != Screen)
		{
			return nullptr;
		}
		SettingsScreen = Screen;
	}
	Screen->OpenCategoryWithTag(CategoryTag);
	return Screen;
}

bool UNorvaSettingsUISubsystem::CloseSettings()
{
	UNorvaSettingsScreen* Screen = GetSettingsScreen();
	UNorvaSettingsCoreUIStackSubsystem* Screens = UNorvaSettingsCoreUIStackSubsystem::Get(GetLocalPlayer());
	return Screen && Screens && Screens->CloseScreen(Screen);
}

UNorvaSettingsProfilesScreen* UNorvaSettingsUISubsystem::OpenProfiles()
{
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(GetLocalPlayer());
	UNorvaSettingsCoreUIStackSubsystem* Screens = UNorvaSettingsCoreUIStackSubsystem::Get(GetLocalPlayer());
	if (!Settings || !Screens || !Settings->AreProfilesEnabled())
	{
		return nullptr;
	}
	UClass* ScreenClass = NorvaSettingsUI::ResolveWidgetClass(UNorvaSettingsUIProjectSettings::Get()->ProfilesScreenClass,
		UNorvaSettingsProfilesScreen::StaticClass(), LOCTEXT("ProfilesScreenClass", "Plugins > Norva Settings Screen > Profiles Screen Class"));
	return Cast<UNorvaSettingsProfilesScreen>(Screens->PushScreen(ScreenClass ? ScreenClass : UNorvaSettingsProfilesScreen::StaticClass()));
}

#undef LOCTEXT_NAMESPACE
