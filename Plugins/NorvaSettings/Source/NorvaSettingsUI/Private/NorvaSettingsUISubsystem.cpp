#include "NorvaSettingsUISubsystem.h"

#include "Bindings/NorvaSettingAccessibilityBindings.h"
#include "Definitions/NorvaSetting.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputSubsystems.h"
#include "Input/NorvaSettingsTouchInterface.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Network/NorvaSettingsSharedValuesSender.h"
#include "NorvaSettingsCorePlatform.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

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
	}
	GameInputHandle.Reset();
	Stack.Reset();
	UnbindSettingsEvents();
	BoundSettings.Reset();
	Super::Deinitialize();
}

void UNorvaSettingsUISubsystem::PlayerControllerChanged(APlayerController* NewPlayerController)
{
	Super::PlayerControllerChanged(NewPlayerController);
	// The settings subsystem may have appeared since Initialize.
	BindSettingsEvents();
}

void UNorvaSettingsUISubsystem::BindSettingsEvents()
{
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(GetLocalPlayer());
	if (!Settings || Settings == BoundSettings.Get())
	{
		return;
	}
	UnbindSettingsEvents();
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

#undef LOCTEXT_NAMESPACE
