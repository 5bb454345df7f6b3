/*
 * Runs the settings of one local player and passes Blueprint-style calls by gameplay tag on to the
 * objects that do the work. Initialize builds those objects in dependency order around the shared
 * subsystem's model and storage: key controls first, then the player's model, then a view that
 * joins the shared and the player model. Tag calls go through that view, and its change events
 * come back through the handlers here and leave as this class's own delegates. Key bindings are
 * joined later, when a player controller arrives and Enhanced Input has its user settings. If
 * Initialize stops early, the members stay null, so the public calls test them first, and
 * Deinitialize takes everything down again.
 */
#include "Subsystems/NorvaSettingsSubsystem.h"

#include "Bindings/NorvaSettingControlBindings.h"
#include "Controls/NorvaSettingsControls.h"
#include "Controls/NorvaSettingsPlayerInput.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "GameFramework/PlayerController.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "HAL/PlatformTime.h"
#include "Input/NorvaSettingsHoldOrToggle.h"
#include "Input/NorvaSettingsModifierSettingReader.h"
#include "Input/NorvaSettingsPlayerSettingsSource.h"
#include "Input/NorvaSettingsTouchInterface.h"
#include "Input/NorvaSettingsVibrationPreview.h"
#include "Network/NorvaSettingsSharedValuesSender.h"
#include "InputMappingContext.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCorePlatform.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Language/NorvaSettingsCultures.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Model/NorvaSettingsModel.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Storage/NorvaSettingsStorage.h"
#include "Storage/NorvaSettingsStorageKey.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Camera/NorvaSettingsCameraSubsystem.h"
#include "Subsystems/NorvaSettingsSharedSubsystem.h"
#include "UserSettings/EnhancedInputUserSettings.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsSubsystem"

/** What input objects and key bindings find through the local player and its subsystem. */
class FNorvaSettingsPlayerSettingsAccess : public INorvaSettingsPlayerSettingsSource, public INorvaSettingsPlayerInput
{
public:
	// The owner is held weakly because GetPlayerSettings hands out shared pointers to this object,
	// and a holder may keep one after the subsystem is gone. From then on the getters below answer
	// null.
	explicit FNorvaSettingsPlayerSettingsAccess(UNorvaSettingsSubsystem* InOwner) : Owner(InOwner) {}

	FNorvaSettingsPlayerView* GetPlayerView() const override { return Owner.IsValid() ? Owner->GetPlayerView() : nullptr; }
	// With the owner gone this falls back to 0, which is also the count before the first change.
	int32 GetSettingsChangeCount() const override { return Owner.IsValid() ? Owner->GetChangeCount() : 0; }
	FNorvaSettingsToggleStates* GetToggleStates() const override { return Owner.IsValid() ? Owner->GetToggleStates() : nullptr; }

	ULocalPlayer* GetPlayerInputOwner() const override { return Owner.IsValid() ? Owner->GetLocalPlayer() : nullptr; }
	FNorvaSettingsControls* GetPlayerControls() const override { return Owner.IsValid() ? Owner->GetControls() : nullptr; }
	FNorvaSettingsTouchInterface* GetPlayerTouchInterface() const override { return Owner.IsValid() ? Owner->GetTouchInterface() : nullptr; }
	FNorvaSettingsVibrationPreview* GetPlayerVibrationPreview() const override { return Owner.IsValid() ? Owner->GetVibrationPreview() : nullptr; }
	FNorvaSettingsModifierSettingReader* GetPlayerModifierReader() const override
	{
		return Owner.IsValid() ? Owner->GetModifierSettingReader() : nullptr;
	}

private:
	TWeakObjectPtr<UNorvaSettingsSubsystem> Owner;
};

namespace
{
// Platform name that ComputeDevicePlatformName reports on a Steam Deck; other devices report
// NAME_None.
const FName SteamDeckName("SteamDeck");
// These two names are the keys under which the player's meta section stores the key map texts.
// RestoreControlsState reads and writes by the same names, so renaming one would leave text that
// is already saved unread.
const FName KeyboardLayoutKey("KeyboardLayout");
const FName KeySwapsKey("KeySwaps");

// Each text needs its own LOCTEXT with literal arguments, because text gathering reads them from
// the source; a key passed in a variable could not be gathered. A key that matches no branch, such
// as SettingWithValue, gets the last text.
FText KindText(const TCHAR* Key)
{
	if (FString(Key) == "ToggleKind")
	{
		return LOCTEXT("ToggleKind", "Toggle");
	}
	if (FString(Key) == "SliderKind")
	{
		return LOCTEXT("SliderKind", "Slider");
	}
	if (FString(Key) == "ChoiceKind")
	{
		return LOCTEXT("ChoiceKind", "Choice");
	}
	if (FString(Key) == "ActionKind")
	{
		return LOCTEXT("ActionKind", "Action");
	}
	return LOCTEXT("SettingWithValue", "setting with a value (use Execute Action)");
}

const UNorvaSettingsProjectSettings* ProjectSettings() { return UNorvaSettingsProjectSettings::Get(); }
} // namespace

// Constructor and destructor are defaulted here and not in the class declaration, since destroying
// a TUniquePtr member needs the complete type it holds, and the includes above supply those types.
UNorvaSettingsSubsystem::UNorvaSettingsSubsystem() = default;
UNorvaSettingsSubsystem::~UNorvaSettingsSubsystem() = default;

// Returns null for a null player and also where ShouldCreateSubsystem refused, for example on a
// dedicated server, so callers have to test the result.
UNorvaSettingsSubsystem* UNorvaSettingsSubsystem::Get(const ULocalPlayer* LocalPlayer)
{
	return LocalPlayer ? LocalPlayer->GetSubsystem<UNorvaSettingsSubsystem>() : nullptr;
}

// Context provider ---------------------------------------------------------------------------

void UNorvaSettingsSubsystem::GetContext(FNorvaSettingContext& OutContext) const
{
	// Cleared first, so a reused context keeps no pointers from an earlier call when the outer is
	// not a local player.
	OutContext = FNorvaSettingContext();
	if (ULocalPlayer* Player = Cast<ULocalPlayer>(GetOuter()))
	{
		OutContext.LocalPlayer = Player;
		OutContext.GameInstance = Player->GetGameInstance();
		// The controller is looked up on each call and not stored, so after a controller change
		// the models get the new one. With a null world the engine returns the player's current
		// controller whatever world it is in. It can be null early on, before a controller exists.
		OutContext.PlayerController = Player->GetPlayerController(nullptr);
	}
}

// Platform time and not world time, so pausing the game, time dilation or a level change does not
// stop or bend whatever the model times with it.
double UNorvaSettingsSubsystem::GetTimeSeconds() const { return FPlatformTime::Seconds(); }

// Life ---------------------------------------------------------------------------------------

bool UNorvaSettingsSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const ULocalPlayer* Player = Cast<ULocalPlayer>(Outer);
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	// When a project derives its own concrete class from this one, this class steps aside, so a
	// player gets the derived subsystem alone and not two that would both load and save the same
	// values.
	return GameInstance && !GameInstance->IsDedicatedServerInstance() && !NorvaSettingsCore::HasConcreteSubclass(GetClass());
}

FName UNorvaSettingsSubsystem::ComputeDevicePlatformName() const { return NorvaSettingsCore::IsSteamDeck() ? SteamDeckName : NAME_None; }

// Builds the player's objects in an order that matters: later objects take references or pointers
// to earlier ones, and loading the model already applies values through them. Deinitialize has to
// release them with the same dependencies in mind.
void UNorvaSettingsSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	ULocalPlayer* Player = GetLocalPlayer();
	SharedSubsystem = UNorvaSettingsSharedSubsystem::Get(Player ? Player->GetGameInstance() : nullptr);
	// Without a shared model there is nothing to build on, so everything below stays null.
	// SharedSubsystem itself may still be set here, so calls that need just that pointer can
	// answer while those that need PlayerView report not ready.
	if (!SharedSubsystem || !SharedSubsystem->GetSharedModel())
	{
		ReportNotReady(TEXT("Initialize"));
		return;
	}

	Controls = MakeUnique<FNorvaSettingsControls>(Player);
	ControlsChangedHandle = Controls->OnChanged.AddUObject(this, &UNorvaSettingsSubsystem::HandleControlsChanged);
	// Built on a reference to Controls, so Controls must outlive it; Deinitialize resets KeyRebind
	// first.
	KeyRebind = MakeUnique<FNorvaSettingsKeyRebind>(*Controls);
	ModifierSettingReader = MakeUnique<FNorvaSettingsModifierSettingReader>();
	// First reading of the modifiers. HandleControlsChanged repeats it whenever the controls
	// change, as the applied contexts can differ by then.
	ModifierSettingReader->Rebuild(CollectMappingContexts());
	ToggleStates = MakeUnique<FNorvaSettingsToggleStates>(Player);
	VibrationPreview = MakeUnique<FNorvaSettingsVibrationPreview>(Player);
	TouchInterface = MakeUnique<FNorvaSettingsTouchInterface>(Player);
	// Found through the player from here on: the values loaded below already reach these objects.
	PlayerAccess = MakeShared<FNorvaSettingsPlayerSettingsAccess>(this);

	// The device mapper belongs to the platform and outlives this player, hence the weak lambda
	// and the removal by handle in Deinitialize.
	DeviceConnectionHandle = IPlatformInputDeviceMapper::Get().GetOnInputDeviceConnectionChange().AddWeakLambda(
		this, [this](EInputDeviceConnectionState, FPlatformUserId User, FInputDeviceId) { HandleDeviceConnection(User); });

	// InitializeDependency brings the other subsystem up before this one goes on, whatever order
	// the collection would have chosen. It gives null if that subsystem is not created, and then
	// no input changes are heard.
	if (UNorvaSettingsCoreInputDeviceSubsystem* InputDevices = Collection.InitializeDependency<UNorvaSettingsCoreInputDeviceSubsystem>())
	{
		InputStateHandle = InputDevices->OnInputStateChanged.AddUObject(this, &UNorvaSettingsSubsystem::HandleInputStateChanged);
	}
	// The returned pointer is not needed; the call makes the camera subsystem start before the
	// model loads its values below.
	Collection.InitializeDependency<UNorvaSettingsCameraSubsystem>();

	FNorvaSettingsStorageKey PlayerKey;
	PlayerKey.bPerPlayer = true;
	// Each player saves under an own index taken from the controller id: the player with
	// controller id 1 uses index 1, so split-screen players do not overwrite each other.
	PlayerKey.PlayerIndex = Player ? Player->GetControllerId() : 0;
	// Has to come before the model loads, so that the keyboard layout and key swaps are already in
	// Controls when values are applied.
	RestoreControlsState(PlayerKey);

	const UNorvaSettingsProjectSettings* Project = ProjectSettings();
	FNorvaSettingsModelConfig Config;
	Config.Scope = ENorvaSettingScope::PerPlayer;
	Config.StorageKey = PlayerKey;
	Config.Storage = SharedSubsystem->GetStorage();
	Config.PlatformName = FName("Windows");
	Config.DevicePlatformName = ComputeDevicePlatformName();
	Config.ConfirmationTimeoutSeconds = Project->GetConfirmationTimeoutSeconds();
	// Settings with no saved value are applied with their default during Load, so the engine does
	// not keep whatever state it had before.
	Config.bApplyDefaultsWhenUnsaved = true;
	PlayerModel = MakeShared<FNorvaSettingsModel>(SharedSubsystem->GetSettingsCollection(), this, Config);
	// No view exists yet, so values applied by this load do not reach HandleSettingChanged or
	// raise OnSettingChanged. Listeners read the starting values instead of waiting for events.
	PlayerModel->Load();
	ModelWatcher = MakeUnique<FNorvaSettingsModelWatcher>(*PlayerModel);

	// Profiles need the shared name list, a player and the project option together. If one is
	// missing ProfileStore stays null, and that null is what the profile functions below take as
	// profiles being off.
	if (SharedSubsystem->GetProfileNames() && Player && Project->bEnableProfiles)
	{
		// Takes a raw pointer to Controls, so it must be gone before Controls is reset. It is made
		// before the view exists, which is why the profile calls below pass PlayerView in each
		// time.
		ProfileStore = MakeUnique<FNorvaSettingsProfileStore>(
			Player, SharedSubsystem->GetProfileNames(), PlayerModel, Controls.Get(), SharedSubsystem->GetStorage());
		ProfilesChangedHandle = ProfileStore->OnProfilesChanged.AddWeakLambda(this, [this] { OnProfilesChanged.Broadcast(); });
		ProfileStore->Start();
	}

	// Joins both models, so a caller need not know whether a tag belongs to the shared or the
	// player scope. It gets the device name as its own argument, so a later change must be told to
	// the model and to the view, as HandleAvailability does.
	PlayerView = MakeShared<FNorvaSettingsPlayerView>(SharedSubsystem->GetSharedModelPtr(), PlayerModel, Config.PlatformName, Config.DevicePlatformName);
	ViewChangedHandle = PlayerView->OnSettingChanged.AddUObject(this, &UNorvaSettingsSubsystem::HandleSettingChanged);
	ViewAppliedHandle = PlayerView->OnSettingsApplied.AddWeakLambda(this, [this](bool bRestart) { OnSettingsApplied.Broadcast(bRestart); });
	ViewStartedHandle = PlayerView->OnConfirmationStarted.AddWeakLambda(this, [this](float Seconds) { OnConfirmationStarted.Broadcast(Seconds); });
	ViewEndedHandle = PlayerView->OnConfirmationEnded.AddWeakLambda(
		this, [this](ENorvaSettingsConfirmationResult Result) { OnConfirmationEnded.Broadcast(Result); });

	AvailabilityHandle = SharedSubsystem->OnAvailabilityChanged.AddUObject(this, &UNorvaSettingsSubsystem::HandleAvailability);

	// Last, because the sender is built on a reference to PlayerView and would dereference null
	// any earlier.
	CreateSharedValuesSender();
}

// Loads the saved keyboard layout and key swaps into Controls, then installs the callback that
// saves them. They live in the player's meta section, beside the setting values and not among
// them.
void UNorvaSettingsSubsystem::RestoreControlsState(const FNorvaSettingsStorageKey& PlayerKey)
{
	UNorvaSettingsStorage* Storage = SharedSubsystem->GetStorage();
	// Without storage nothing is restored and no save callback is set, so layout and swaps last
	// for this session.
	if (!Storage)
	{
		return;
	}
	const FNorvaSettingsStorageKey MetaKey = PlayerKey.ToMeta();
	TMap<FName, FString> Meta;
	Storage->ReadSection(MetaKey, Meta);
	// A missing key reads as empty text, the same form the callback below uses for a value that
	// should not be stored.
	const auto Text = [&Meta](FName Key) {
		auto* Found = Meta.Find(Key);
		return !Found ? FString() : *Found;
	};
	NorvaSettings::ReadKeyMapText(*Controls, Text(KeyboardLayoutKey), Text(KeySwapsKey));
	TWeakObjectPtr<UNorvaSettingsStorage> WeakStorage(Storage);
	// Set after the read above, so restoring cannot trigger a write of what was just read. The
	// lambda captures the storage weakly and the key by value, and not this subsystem, so it stays
	// valid on its own.
	Controls->OnStateChanged = [WeakStorage, MetaKey](const FString& LayoutId, const FString& SwapText) {
		UNorvaSettingsStorage* Target = WeakStorage.Get();
		if (!Target)
		{
			return;
		}
		TMap<FName, FString> Section;
		// The section is read again and changed in place because writing replaces it; starting
		// from an empty map would drop entries that other code keeps there.
		Target->ReadSection(MetaKey, Section);
		for (const auto& [Key, Value] : {TPair<FName, const FString*>{KeyboardLayoutKey, &LayoutId}, {KeySwapsKey, &SwapText}})
		{
			// Empty text removes the key instead of storing an empty entry. With an empty LayoutId
			// and a filled SwapText, KeyboardLayout is removed and KeySwaps is written.
			if (Value->IsEmpty())
			{
				Section.Remove(Key);
			}
			else
			{
				Section.Add(Key, *Value);
			}
		}
		Target->WriteSection(MetaKey, Section);
		// Flushed at once so that a changed layout does not wait for the next save of the
		// settings.
		Target->Flush();
	};
}

// Takes the objects down so that whatever holds a reference goes before what it refers to: the
// sender before the view, the watcher before the model, the rebind and the profile store before
// Controls. It must also work after an Initialize that stopped early, hence the null tests.
void UNorvaSettingsSubsystem::Deinitialize()
{
	DestroySharedValuesSender();
	PlayerAccess.Reset();
	if (PlayerView)
	{
		// Done while the handlers are still bound, so a result reported by the cancelling can
		// still reach OnConfirmationEnded listeners.
		PlayerView->CancelConfirmations();
		PlayerView->OnSettingChanged.Remove(ViewChangedHandle);
		PlayerView->OnSettingsApplied.Remove(ViewAppliedHandle);
		PlayerView->OnConfirmationStarted.Remove(ViewStartedHandle);
		PlayerView->OnConfirmationEnded.Remove(ViewEndedHandle);
		// Releases just this reference; the view is shared, so another holder can keep it alive.
		// That is why its delegates are unbound one by one above.
		PlayerView.Reset();
	}
	// The watcher was made from a reference to the model, so it goes first.
	ModelWatcher.Reset();
	if (PlayerModel)
	{
		PlayerModel->Shutdown();
	}
	if (ProfileStore)
	{
		ProfileStore->OnProfilesChanged.Remove(ProfilesChangedHandle);
		ProfileStore->Stop();
		ProfileStore.Reset();
	}
	PlayerModel.Reset();
	if (KeyRebind)
	{
		KeyRebind->Cancel();
		KeyRebind.Reset();
	}
	// Unbinding comes before Controls is torn down, so that Enhanced Input events can no longer
	// reach the handlers that use it.
	UnbindUserSettings();
	if (UEnhancedInputLocalPlayerSubsystem* EnhancedInput = EnhancedInputSubsystem.Get())
	{
		EnhancedInput->OnUserSettingsInitialized.RemoveDynamic(this, &UNorvaSettingsSubsystem::HandleInputUserSettingsInitialized);
	}
	EnhancedInputSubsystem.Reset();
	if (Controls)
	{
		Controls->OnChanged.Remove(ControlsChangedHandle);
		// The save callback is cleared before Reset, otherwise resetting could write the emptied
		// layout and swaps over the saved ones.
		Controls->OnStateChanged = nullptr;
		Controls->Reset();
		Controls.Reset();
	}
	IPlatformInputDeviceMapper::Get().GetOnInputDeviceConnectionChange().Remove(DeviceConnectionHandle);
	DeviceConnectionHandle.Reset();
	ToggleStates.Reset();
	VibrationPreview.Reset();
	TouchInterface.Reset();
	ModifierSettingReader.Reset();
	if (UNorvaSettingsCoreInputDeviceSubsystem* InputDevices = GetInputDeviceSubsystem())
	{
		InputDevices->OnInputStateChanged.Remove(InputStateHandle);
		// An empty optional lifts the gamepad family override, so a choice made by this player's
		// settings does not stay behind in the input subsystem.
		InputDevices->SetGamepadFamilyOverride(TOptional<ENorvaSettingsCoreGamepadFamily>());
	}
	InputStateHandle.Reset();
	if (SharedSubsystem)
	{
		SharedSubsystem->OnAvailabilityChanged.Remove(AvailabilityHandle);
	}
	AvailabilityHandle.Reset();
	SharedSubsystem = nullptr;
	Super::Deinitialize();
}

// Server values ------------------------------------------------------------------------------

/** The sender works for the local player on the view (which outlives it); its news fires OnServerValuesChanged. */
void UNorvaSettingsSubsystem::CreateSharedValuesSender()
{
	SharedValuesSender = MakeUnique<FNorvaSettingsSharedValuesSender>(GetLocalPlayer(), *PlayerView);
	ServerValuesHandle = SharedValuesSender->OnServerValuesChanged.AddWeakLambda(this, [this] { OnServerValuesChanged.Broadcast(); });
}

/** First of all in Deinitialize, while the view it watches still exists. */
void UNorvaSettingsSubsystem::DestroySharedValuesSender()
{
	if (SharedValuesSender)
	{
		SharedValuesSender->OnServerValuesChanged.Remove(ServerValuesHandle);
		ServerValuesHandle.Reset();
		SharedValuesSender.Reset();
	}
}

/** After a controller change: the sender finds the new player state's component and sends everything again. */
void UNorvaSettingsSubsystem::ResendSharedValues()
{
	if (SharedValuesSender)
	{
		SharedValuesSender->PlayerControllerChanged();
	}
}

// Controller and Enhanced Input ---------------------------------------------------------------

void UNorvaSettingsSubsystem::PlayerControllerChanged(APlayerController* NewPlayerController)
{
	Super::PlayerControllerChanged(NewPlayerController);
	// Both models and controller must exist. The values are applied again because those that act
	// on a controller were applied to the old one, and GetContext now returns the new one.
	if (PlayerModel && NewPlayerController)
	{
		PlayerModel->ReapplyAll();
	}
	// Released even when the new controller is null: a toggle left on would otherwise keep an
	// action held with nobody playing.
	if (ToggleStates)
	{
		ToggleStates->ReleaseAll();
	}
	ResendSharedValues();
	if (!NewPlayerController)
	{
		return;
	}
	// Binding is done here and not in Initialize, since a controller change is the point where
	// Enhanced Input can be looked up together with its player input. Repeated calls are expected
	// and do not bind twice.
	BindInputUserSettings();
	if (Controls)
	{
		// After the binding, so a save that was held back finds the user settings connected.
		Controls->FlushPendingSave();
	}
}

// True when the player's collection holds a key mappings setting or one bound to an Enhanced Input
// key. BindInputUserSettings asks this so that projects without key settings get no setup reports
// about them.
bool UNorvaSettingsSubsystem::UsesKeyBindings() const
{
	if (!PlayerModel)
	{
		return false;
	}
	for (const UNorvaSetting* Setting : PlayerModel->GetSettings())
	{
		if (Setting && (Setting->IsA<UNorvaSettingKeyMappings>() ||
						   (Setting->GetBinding() && Setting->GetBinding()->IsA<UNorvaSettingEnhancedInputKeyBinding>())))
		{
			return true;
		}
	}
	return false;
}

// Connects to Enhanced Input in two stages. It subscribes to the event that announces the user
// settings, then binds at once if they already exist. Otherwise the event finishes the work
// through HandleInputUserSettingsInitialized, and the rest of this function looks for reasons why
// it may not come.
void UNorvaSettingsSubsystem::BindInputUserSettings()
{
	ULocalPlayer* Player = GetLocalPlayer();
	UEnhancedInputLocalPlayerSubsystem* EnhancedInput = Player ? Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>() : nullptr;
	if (!EnhancedInput || !Controls)
	{
		return;
	}
	// Runs when the subsystem is a new one, which covers the first call. The old one, if still
	// alive, is unsubscribed so that it cannot announce user settings for this player any more.
	if (EnhancedInputSubsystem.Get() != EnhancedInput)
	{
		if (UEnhancedInputLocalPlayerSubsystem* Old = EnhancedInputSubsystem.Get())
		{
			Old->OnUserSettingsInitialized.RemoveDynamic(this, &UNorvaSettingsSubsystem::HandleInputUserSettingsInitialized);
		}
		EnhancedInput->OnUserSettingsInitialized.AddUniqueDynamic(this, &UNorvaSettingsSubsystem::HandleInputUserSettingsInitialized);
		EnhancedInputSubsystem = EnhancedInput;
	}
	if (UEnhancedInputUserSettings* UserSettings = EnhancedInput->GetUserSettings())
	{
		BindToUserSettings(UserSettings);
		return;
	}
	if (!UsesKeyBindings())
	{
		return;
	}
	const UEnhancedInputDeveloperSettings* Developer = GetDefault<UEnhancedInputDeveloperSettings>();
	// With the option off Enhanced Input creates no user settings, so the event would be waited
	// for in vain. The user is told, and the next check is skipped because this cause already
	// explains it.
	if (!Developer->bEnableUserSettings)
	{
		NorvaSettingsCore::ReportSetupProblem(ProjectSettings(), 3,
			LOCTEXT("UserSettingsOff", "Norva Settings: Enhanced Input's user settings are turned off, so the key bindings are hidden and keys cannot be changed."),
			LOCTEXT("UserSettingsOffFix",
				"Tick Project Settings > Engine > Enhanced Input > Enable User Settings, or remove the Key Mappings setting from the collection."));
		return;
	}
	const APlayerController* Controller = Player->GetPlayerController(nullptr);
	// A controller without a player input is no problem here, as it may be created later. The
	// report is for an input object that exists and has the wrong class.
	if (Controller && Controller->PlayerInput && !Cast<UEnhancedPlayerInput>(Controller->PlayerInput))
	{
		NorvaSettingsCore::ReportSetupProblem(ProjectSettings(), 1,
			LOCTEXT("NotEnhancedInput",
				"Norva Settings: the player's input is not an Enhanced Input player input, so the controls list stays empty and keys cannot be changed."),
			LOCTEXT("NotEnhancedInputFix",
				"Set Project Settings > Engine > Input > Default Player Input Class to Enhanced Player Input (or Norva Settings Player Input for split-screen)."));
	}
}

// Reached directly from BindInputUserSettings or from the initialized event, and may run many
// times for the same object. The delegates are bound once per object, while the contexts are
// registered and refreshed on each call.
void UNorvaSettingsSubsystem::BindToUserSettings(UEnhancedInputUserSettings* UserSettings)
{
	if (!UserSettings || !Controls)
	{
		return;
	}
	if (InputUserSettings.Get() != UserSettings)
	{
		// Dynamic delegates must not be bound twice for the same function, and the previous object
		// must stop calling in, so the old bindings go before the new ones are made.
		UnbindUserSettings();
		UserSettings->OnSettingsChanged.AddDynamic(this, &UNorvaSettingsSubsystem::HandleInputUserSettingsChanged);
		UserSettings->OnKeyProfileChanged.AddDynamic(this, &UNorvaSettingsSubsystem::HandleKeyProfileChanged);
		UserSettings->OnMappingContextRegistered.AddDynamic(this, &UNorvaSettingsSubsystem::HandleMappingContextRegistered);
		InputUserSettings = UserSettings;
	}
	// Read before registering and refreshing, since those steps are what can make the controls
	// ready; read afterwards, the first time could not be told from later ones.
	const bool bWasReady = Controls->IsReady();
	Controls->RegisterMappingContexts(UserSettings);
	Controls->Refresh();
	// Runs when the controls were not ready before this call. Listeners must hear that rows can
	// now be read, and the profile store can compare its stored mappings, which it could not do
	// without them.
	if (!bWasReady)
	{
		Controls->NotifyChanged();
		if (ProfileStore)
		{
			ProfileStore->SyncStoredMappings();
		}
	}
}

void UNorvaSettingsSubsystem::UnbindUserSettings()
{
	// The object may already have been destroyed, in which case there is nothing to unbind and the
	// weak pointer is just cleared.
	if (UEnhancedInputUserSettings* Old = InputUserSettings.Get())
	{
		Old->OnSettingsChanged.RemoveDynamic(this, &UNorvaSettingsSubsystem::HandleInputUserSettingsChanged);
		Old->OnKeyProfileChanged.RemoveDynamic(this, &UNorvaSettingsSubsystem::HandleKeyProfileChanged);
		Old->OnMappingContextRegistered.RemoveDynamic(this, &UNorvaSettingsSubsystem::HandleMappingContextRegistered);
	}
	InputUserSettings.Reset();
}

void UNorvaSettingsSubsystem::HandleInputUserSettingsInitialized(UEnhancedInputUserSettings* UserSettings)
{
	const UEnhancedInputLocalPlayerSubsystem* EnhancedInput = EnhancedInputSubsystem.Get();
	// Accepts the object only if the subsystem now in use really owns it, so a late event for
	// other user settings is ignored.
	if (EnhancedInput && Controls && UserSettings && EnhancedInput->GetUserSettings() == UserSettings)
	{
		BindToUserSettings(UserSettings);
	}
}

void UNorvaSettingsSubsystem::HandleInputUserSettingsChanged(UEnhancedInputUserSettings*)
{
	if (Controls)
	{
		// No Refresh here: the change is passed on, while HandleKeyProfileChanged below rebuilds
		// the controls first because a new profile can bring other mappings.
		Controls->NotifyChanged();
	}
}

void UNorvaSettingsSubsystem::HandleKeyProfileChanged(UEnhancedPlayerMappableKeyProfile*)
{
	if (Controls)
	{
		Controls->Refresh();
		Controls->NotifyChanged();
	}
}

// A newly registered context can add mappings just as a profile change can, so it takes the same
// path. The null argument is fine because that handler does not use it.
void UNorvaSettingsSubsystem::HandleMappingContextRegistered(UInputMappingContext*) { HandleKeyProfileChanged(nullptr); }

// Prefers the contexts Enhanced Input has applied for this player, even when that list is empty.
// The project's list is used when there is no Enhanced Input subsystem at all.
TArray<const UInputMappingContext*> UNorvaSettingsSubsystem::CollectMappingContexts() const
{
	TArray<const UInputMappingContext*> Contexts;
	const ULocalPlayer* Player = GetLocalPlayer();
	if (const UEnhancedInputLocalPlayerSubsystem* EnhancedInput = Player ? Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>() : nullptr)
	{
		return EnhancedInput->GetAppliedMappingContexts();
	}
	for (const FNorvaSettingsMappingContextEntry& Entry : ProjectSettings()->MappingContexts)
	{
		// Soft references are loaded on the spot, which can block for a moment. Entries that are
		// unset or fail to load are skipped, and AddUnique drops a context that is listed twice.
		const UInputMappingContext* Context = Entry.Context.LoadSynchronous();
		if (Context)
		{
			Contexts.AddUnique(Context);
		}
	}
	return Contexts;
}

// Handlers -------------------------------------------------------------------------------------

void UNorvaSettingsSubsystem::HandleSettingChanged(UNorvaSetting* Setting, const FString& Value)
{
	// Raised before anyone is told, so a listener that compares the count during the broadcast
	// already sees a new number.
	++ChangeCount;
	const FGameplayTag Tag = Setting ? Setting->Tag : FGameplayTag();
	if (ToggleStates && Tag.IsValid())
	{
		// The toggle states learn of the new mode before the broadcast, so a listener that asks
		// IsToggledOn gets an answer that fits the new value.
		ToggleStates->HandleHoldModeChanged(Tag, Value);
	}
	// Sent for a null setting too, with an empty tag, so listeners should check the tag before
	// using it.
	OnSettingChanged.Broadcast(Tag, Value);
}

// Listens to Controls->OnChanged, which is bound early in Initialize, so it can run while the
// model does not exist yet; hence the null tests.
void UNorvaSettingsSubsystem::HandleControlsChanged()
{
	if (PlayerModel)
	{
		PlayerModel->RefreshFromEngine();
	}
	// Rebuild tells whether the modifiers found have changed. If so, settings that depend on them
	// may appear or vanish, which HandleAvailability passes on; otherwise that wider refresh is
	// saved.
	if (ModifierSettingReader && ModifierSettingReader->Rebuild(CollectMappingContexts()))
	{
		HandleAvailability();
	}
	OnControlsChanged.Broadcast();
}

void UNorvaSettingsSubsystem::HandleInputStateChanged()
{
	if (TouchInterface)
	{
		// Updated before the broadcast, so listeners find the touch controls in the state that
		// fits the new input method.
		TouchInterface->UpdateVisibility();
	}
	OnInputMethodChanged.Broadcast(GetInputMethod(), GetGamepadFamily());
}

// Common end point for everything that can change which settings are offered: the shared
// subsystem's event, a device connecting, changed modifiers or another touch interface. The device
// name is brought up to date first, so the refresh and the listeners work with the new one.
void UNorvaSettingsSubsystem::HandleAvailability()
{
	if (PlayerModel)
	{
		const FName Device = ComputeDevicePlatformName();
		if (Device != PlayerModel->GetDevicePlatformName())
		{
			PlayerModel->SetDevicePlatformName(Device);
			if (PlayerView)
			{
				PlayerView->SetDevicePlatformName(Device);
			}
		}
	}
	if (PlayerView)
	{
		PlayerView->RefreshFromEngine();
	}
	OnSettingsAvailabilityChanged.Broadcast();
}

void UNorvaSettingsSubsystem::HandleDeviceConnection(FPlatformUserId User)
{
	const ULocalPlayer* Player = GetLocalPlayer();
	// An event without an owner may concern any player and is taken; one for another user is not.
	// For a player with platform user 0, an event for user 1 is ignored.
	if (User.GetInternalId() == INDEX_NONE || (Player && Player->GetPlatformUserId() == User))
	{
		HandleAvailability();
	}
}

// Checks ---------------------------------------------------------------------------------------

void UNorvaSettingsSubsystem::ReportNotReady(const TCHAR* FunctionName) const
{
	NorvaSettingsCore::ReportSetupProblem(this, 1,
		FText::Format(LOCTEXT("NotReady",
						  "Norva Settings: {0} was called, but the settings of this player are not ready because the game instance has no Norva "
						  "Settings Shared Subsystem."),
			FText::FromString(FunctionName)),
		LOCTEXT("NotReadyFix",
			"Keep the Norva Settings plugin enabled and do not override Should Create Subsystem to skip the shared subsystem. On a dedicated "
			"server there are no player settings."));
}

// Setting is read without a test and must not be null. Get Bool Value on a slider, for instance,
// gives a message that ends in: not a Toggle.
void UNorvaSettingsSubsystem::ReportWrongKind(const UNorvaSetting* Setting, const TCHAR* FunctionName, const FText& ExpectedKind) const
{
	NorvaSettingsCore::ReportSetupProblem(Setting, 1,
		FText::Format(LOCTEXT("WrongKind", "Norva Settings: {0} was called for '{1}' ({2}), which is a {3}, not a {4}."),
			FText::FromString(FunctionName), Setting->GetDisplayNameOrTag(), FText::FromString(Setting->Tag.GetTagName().ToString()), Setting->GetKindName(),
			ExpectedKind),
		LOCTEXT("WrongKindFix",
			"Use the Get and Set node that matches the setting's kind, or Get Setting Value and Set Setting Value, which work for every kind."));
}

// Finds the setting for a tag and reports why when it cannot. A result that is not null also
// proves that PlayerView exists, and the callers below rely on that when they use the view without
// testing it.
UNorvaSetting* UNorvaSettingsSubsystem::LookUp(const FGameplayTag& SettingTag, const TCHAR* FunctionName) const
{
	if (!PlayerView)
	{
		ReportNotReady(FunctionName);
		return nullptr;
	}
	UNorvaSetting* Setting = PlayerView->FindSetting(SettingTag);
	if (!Setting)
	{
		NorvaSettingsCore::ReportSetupProblem(this, 1,
			FText::Format(LOCTEXT("UnknownTag", "Norva Settings: {0} was called with {1}, but the collection in use has no setting with that tag."),
				FText::FromString(FunctionName), FText::FromString(SettingTag.GetTagName().ToString())),
			LOCTEXT("UnknownTagFix",
				"Check the tag, and check which collection is assigned in Project Settings > Plugins > Norva Settings (the built-in library is "
				"used when none is)."));
	}
	return Setting;
}

UNorvaSetting* UNorvaSettingsSubsystem::LookUpKind(const FGameplayTag& SettingTag, const TCHAR* FunctionName, const UClass* Kind, const FText& Expected) const
{
	UNorvaSetting* Setting = LookUp(SettingTag, FunctionName);
	// IsA also accepts classes derived from the expected kind, so a project's own toggle or slider
	// class works with the typed calls.
	if (Setting && !Setting->IsA(Kind))
	{
		ReportWrongKind(Setting, FunctionName, Expected);
		return nullptr;
	}
	return Setting;
}

// Shared frame of the getters: look the tag up, then let Read take its value from the view. If the
// lookup fails the result is a value-initialised TResult, so text and arrays come back empty and a
// bool comes back false.
template <class TResult, class TRead>
TResult UNorvaSettingsSubsystem::ReadSetting(const FGameplayTag& SettingTag, const TCHAR* FunctionName, TRead&& Read) const
{
	const UNorvaSetting* Setting = LookUp(SettingTag, FunctionName);
	return Setting ? Read(*PlayerView, Setting) : TResult();
}

// Call it after a successful LookUp, as neither Setting nor PlayerView is tested here. The view
// decides whether the text is valid; a refusal is reported and returned as false, and the caller
// needs no report of its own.
bool UNorvaSettingsSubsystem::CheckedSet(UNorvaSetting* Setting, const FString& Value)
{
	if (PlayerView->SetValue(Setting, Value))
	{
		return true;
	}
	NorvaSettingsCore::ReportSetupProblem(Setting, 3,
		FText::Format(LOCTEXT("InvalidValue", "Norva Settings: '{0}' is not a valid value for '{1}' ({2}), so the setting did not change."),
			FText::FromString(Value), Setting->GetDisplayNameOrTag(), Setting->GetKindName()),
		LOCTEXT("InvalidValueFix",
			"Pass the value the way the setting saves it: true or false for a toggle, a number with a dot for a slider, an option Id for a choice."));
	return false;
}

// Apply, confirmation, reset -------------------------------------------------------------------

bool UNorvaSettingsSubsystem::ApplySettings()
{
	if (!PlayerView)
	{
		ReportNotReady(TEXT("Apply Settings"));
		return false;
	}
	return PlayerView->ApplySettings();
}

// Unlike ApplySettings, these answer false without a report when there is no view: with nothing
// loaded there can be no confirmation to settle.
bool UNorvaSettingsSubsystem::ConfirmSettings() { return PlayerView && PlayerView->ConfirmSettings(); }
bool UNorvaSettingsSubsystem::RevertSettings() { return PlayerView && PlayerView->RevertSettings(); }

void UNorvaSettingsSubsystem::DiscardPendingChanges()
{
	if (PlayerView)
	{
		PlayerView->DiscardPendingChanges();
	}
}

bool UNorvaSettingsSubsystem::HasPendingChanges() const { return PlayerView && PlayerView->HasPendingChanges(); }
bool UNorvaSettingsSubsystem::IsConfirmationPending() const { return PlayerView && PlayerView->IsConfirmationPending(); }
float UNorvaSettingsSubsystem::GetConfirmationSecondsRemaining() const { return PlayerView ? PlayerView->GetConfirmationSecondsRemaining() : 0.0f; }

TArray<FNorvaSettingsAwaitingConfirmation> UNorvaSettingsSubsystem::GetSettingsAwaitingConfirmation() const
{
	TArray<FNorvaSettingsAwaitingConfirmation> Rows;
	if (PlayerView)
	{
		PlayerView->GetSettingsAwaitingConfirmation(Rows);
	}
	return Rows;
}

bool UNorvaSettingsSubsystem::IsRestartRequired() const { return PlayerView && PlayerView->IsRestartRequired(); }

void UNorvaSettingsSubsystem::RefreshValues()
{
	if (PlayerView)
	{
		PlayerView->RefreshFromEngine();
	}
}

bool UNorvaSettingsSubsystem::ResetAllToDefaults()
{
	if (!PlayerView)
	{
		ReportNotReady(TEXT("Reset All To Defaults"));
		return false;
	}
	return PlayerView->ResetAllToDefaults();
}

bool UNorvaSettingsSubsystem::ResetCategoryToDefaults(FGameplayTag CategoryTag)
{
	if (!PlayerView)
	{
		ReportNotReady(TEXT("Reset Category To Defaults"));
		return false;
	}
	const UNorvaSettingsCollection* Collection = PlayerView->GetCollection();
	// A category without a tag cannot be reset this way: an invalid tag is turned away before the
	// search, so it never matches such a category by accident.
	const int32 Index = Collection && CategoryTag.IsValid() ? Collection->FindCategoryIndex(CategoryTag) : INDEX_NONE;
	if (Index == INDEX_NONE)
	{
		NorvaSettingsCore::ReportSetupProblem(this, 1,
			FText::Format(LOCTEXT("UnknownCategory",
							  "Norva Settings: Reset Category To Defaults was called with {0}, but no category of the collection in use has that tag."),
				FText::FromString(CategoryTag.GetTagName().ToString())),
			LOCTEXT("UnknownCategoryFix", "Give the category a tag in the collection asset, or pass the tag it already has."));
		return false;
	}
	return PlayerView->ResetCategoryToDefaults(Index);
}

// Settings -------------------------------------------------------------------------------------

UNorvaSettingsCollection* UNorvaSettingsSubsystem::GetSettingsCollection() const
{
	return SharedSubsystem ? SharedSubsystem->GetSettingsCollection() : nullptr;
}

UNorvaSetting* UNorvaSettingsSubsystem::FindSetting(FGameplayTag SettingTag) const
{
	// The quiet counterpart of LookUp: an unknown tag gives null and no report, which suits code
	// that merely asks whether a setting exists.
	return PlayerView ? PlayerView->FindSetting(SettingTag) : nullptr;
}

FString UNorvaSettingsSubsystem::GetValue(FGameplayTag SettingTag) const
{
	return ReadSetting<FString>(SettingTag, TEXT("Get Setting Value"), [](const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting) {
		FString Value;
		View.GetValue(Setting, Value);
		return Value;
	});
}

bool UNorvaSettingsSubsystem::SetValue(FGameplayTag SettingTag, const FString& Value)
{
	UNorvaSetting* Setting = LookUp(SettingTag, TEXT("Set Setting Value"));
	if (!Setting)
	{
		return false;
	}
	// Settings without a value are actions, which have nothing to set; ExecuteAction makes the
	// opposite test. Between them each setting has one of the two ways in.
	if (!Setting->HasValue())
	{
		ReportWrongKind(Setting, TEXT("Set Setting Value"), KindText(TEXT("SettingWithValue")));
		return false;
	}
	return CheckedSet(Setting, Value);
}

bool UNorvaSettingsSubsystem::GetBoolValue(FGameplayTag SettingTag) const
{
	const UNorvaSetting* Setting = LookUpKind(SettingTag, TEXT("Get Bool Value"), UNorvaSettingToggle::StaticClass(), KindText(TEXT("ToggleKind")));
	FString Value;
	bool bValue = false;
	// False can mean the setting is off, the tag is unknown, the kind is wrong or the text cannot
	// be read as a bool. Callers that must tell these apart should use FindSetting first.
	return Setting && PlayerView->GetValue(Setting, Value) && NorvaSettings::ParseBoolText(Value, bValue) && bValue;
}

bool UNorvaSettingsSubsystem::SetBoolValue(FGameplayTag SettingTag, bool bValue)
{
	UNorvaSetting* Setting = LookUpKind(SettingTag, TEXT("Set Bool Value"), UNorvaSettingToggle::StaticClass(), KindText(TEXT("ToggleKind")));
	return Setting && CheckedSet(Setting, NorvaSettings::BoolToText(bValue));
}

float UNorvaSettingsSubsystem::GetFloatValue(FGameplayTag SettingTag) const
{
	const UNorvaSetting* Setting = LookUpKind(SettingTag, TEXT("Get Float Value"), UNorvaSettingSlider::StaticClass(), KindText(TEXT("SliderKind")));
	FString Value;
	double Number = 0.0;
	// Setting->GetNumericValue turns the stored text into a number. Any failing step gives 0.0,
	// which may lie outside the slider's own range.
	return Setting && PlayerView->GetValue(Setting, Value) && Setting->GetNumericValue(Value, Number) ? float(Number) : 0.0f;
}

bool UNorvaSettingsSubsystem::SetFloatValue(FGameplayTag SettingTag, float Value)
{
	UNorvaSetting* Setting = LookUpKind(SettingTag, TEXT("Set Float Value"), UNorvaSettingSlider::StaticClass(), KindText(TEXT("SliderKind")));
	// The number is turned into text because the view takes each value in its saved form. That
	// keeps one path, CheckedSet, for checking and reporting.
	return Setting && CheckedSet(Setting, NorvaSettings::FormatNumber(double(Value), 6));
}

FName UNorvaSettingsSubsystem::GetOptionValue(FGameplayTag SettingTag) const
{
	const UNorvaSetting* Setting = LookUpKind(SettingTag, TEXT("Get Option Value"), UNorvaSettingChoice::StaticClass(), KindText(TEXT("ChoiceKind")));
	FString Value;
	// NAME_None stands for no option: an unknown tag, another kind of setting, no value or an
	// empty one.
	return Setting && PlayerView->GetValue(Setting, Value) && !Value.IsEmpty() ? FName(*Value) : NAME_None;
}

bool UNorvaSettingsSubsystem::SetOptionValue(FGameplayTag SettingTag, FName OptionId)
{
	UNorvaSetting* Setting = LookUpKind(SettingTag, TEXT("Set Option Value"), UNorvaSettingChoice::StaticClass(), KindText(TEXT("ChoiceKind")));
	// NAME_None turns into the text None here, so it does not clear the choice; it is handed to
	// the view as an option Id like any other.
	return Setting && CheckedSet(Setting, OptionId.ToString());
}

bool UNorvaSettingsSubsystem::ExecuteAction(FGameplayTag SettingTag)
{
	const UNorvaSetting* Setting = LookUp(SettingTag, TEXT("Execute Action"));
	if (!Setting)
	{
		return false;
	}
	if (Setting->HasValue())
	{
		ReportWrongKind(Setting, TEXT("Execute Action"), KindText(TEXT("ActionKind")));
		return false;
	}
	return PlayerView->ExecuteAction(Setting);
}

FString UNorvaSettingsSubsystem::GetDefaultValue(FGameplayTag SettingTag) const
{
	return ReadSetting<FString>(SettingTag, TEXT("Get Default Value"), [](const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting) { return View.GetDefaultValue(Setting); });
}

FText UNorvaSettingsSubsystem::GetDisplayValue(FGameplayTag SettingTag) const
{
	return ReadSetting<FText>(SettingTag, TEXT("Get Display Value"), [](const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting) { return View.GetDisplayValue(Setting); });
}

TArray<FNorvaSettingOption> UNorvaSettingsSubsystem::GetOptions(FGameplayTag SettingTag) const
{
	return ReadSetting<TArray<FNorvaSettingOption>>(SettingTag, TEXT("Get Options"), [](const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting) {
		TArray<FNorvaSettingOption> Options;
		View.GetOptions(Setting, Options);
		return Options;
	});
}

FText UNorvaSettingsSubsystem::GetSettingDisplayName(FGameplayTag SettingTag) const
{
	return ReadSetting<FText>(SettingTag, TEXT("Get Setting Display Name"), [](const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting) { return View.GetDisplayName(Setting); });
}

FText UNorvaSettingsSubsystem::GetSettingDescription(FGameplayTag SettingTag) const
{
	return ReadSetting<FText>(SettingTag, TEXT("Get Setting Description"), [](const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting) { return View.GetDescription(Setting); });
}

FText UNorvaSettingsSubsystem::GetSettingLockReason(FGameplayTag SettingTag) const
{
	return ReadSetting<FText>(SettingTag, TEXT("Get Setting Lock Reason"), [](const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting) {
		FText Reason;
		View.GetLockReason(Setting, Reason);
		return Reason;
	});
}

bool UNorvaSettingsSubsystem::IsSettingVisible(FGameplayTag SettingTag) const
{
	return ReadSetting<bool>(SettingTag, TEXT("Is Setting Visible"), [](const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting) { return View.IsSettingVisible(Setting); });
}

bool UNorvaSettingsSubsystem::IsSettingEnabled(FGameplayTag SettingTag) const
{
	return ReadSetting<bool>(SettingTag, TEXT("Is Setting Enabled"), [](const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting) { return View.IsSettingEnabled(Setting); });
}

bool UNorvaSettingsSubsystem::IsSettingInUse(FGameplayTag SettingTag) const
{
	// Users are counted in the shared subsystem, so a user registered through one player makes the
	// setting count as in use for all players of the game instance.
	return SharedSubsystem && SharedSubsystem->GetSettingUsers().IsInUse(SettingTag);
}

void UNorvaSettingsSubsystem::RegisterSettingUser(FGameplayTag SettingTag, UObject* User)
{
	if (!SharedSubsystem)
	{
		ReportNotReady(TEXT("Register Setting User"));
		return;
	}
	SharedSubsystem->GetSettingUsers().Add(SettingTag, User);
}

// Silent without a shared subsystem, unlike registering: during shutdown users may sign off after
// Deinitialize has cleared the pointer, and there is then nothing left to remove.
void UNorvaSettingsSubsystem::UnregisterSettingUser(FGameplayTag SettingTag, UObject* User)
{
	if (SharedSubsystem)
	{
		SharedSubsystem->GetSettingUsers().Remove(SettingTag, User);
	}
}

// Translates a text into the subtitle language if some setting is bound to one. The binding's
// class finds the setting, not a tag, so it works with any collection; the player's model is
// searched before the shared one, and the first applied value wins.
FText UNorvaSettingsSubsystem::ResolveSubtitleText(const FText& Text) const
{
	FString Culture;
	bool bFound = false;
	for (const FNorvaSettingsModel* Model : {PlayerModel.Get(), SharedSubsystem ? SharedSubsystem->GetSharedModel() : nullptr})
	{
		if (!Model || bFound)
		{
			continue;
		}
		for (const UNorvaSetting* Setting : Model->GetSettings())
		{
			// A setting whose applied value cannot be read does not end the search; the next one
			// with such a binding still gets its turn.
			if (Setting && Setting->GetBinding() && Setting->GetBinding()->IsA<UNorvaSettingSubtitleLanguageBinding>() && Model->GetAppliedValue(Setting, Culture))
			{
				bFound = true;
				break;
			}
		}
	}
	// MatchText means that subtitles follow the text language, so the text goes back untouched.
	// FName comparison ignores case, so matchtext counts as well.
	if (!bFound || Culture.IsEmpty() || FName(*Culture) == FName("MatchText"))
	{
		return Text;
	}
	return FNorvaSettingsCultures::TranslateText(Text, Culture);
}

// Input ----------------------------------------------------------------------------------------

UNorvaSettingsCoreInputDeviceSubsystem* UNorvaSettingsSubsystem::GetInputDeviceSubsystem() const
{
	return UNorvaSettingsCoreInputDeviceSubsystem::Get(Cast<ULocalPlayer>(GetOuter()));
}

ENorvaSettingsCoreInputMethod UNorvaSettingsSubsystem::GetInputMethod() const
{
	const UNorvaSettingsCoreInputDeviceSubsystem* InputDevices = GetInputDeviceSubsystem();
	// Keyboard and mouse is the answer when no input subsystem exists, so prompts have something
	// to show.
	return InputDevices ? InputDevices->GetInputMethod() : ENorvaSettingsCoreInputMethod::KeyboardMouse;
}

ENorvaSettingsCoreGamepadFamily UNorvaSettingsSubsystem::GetGamepadFamily() const
{
	const UNorvaSettingsCoreInputDeviceSubsystem* InputDevices = GetInputDeviceSubsystem();
	return InputDevices ? InputDevices->GetGamepadFamily() : ENorvaSettingsCoreGamepadFamily::Generic;
}

void UNorvaSettingsSubsystem::GetInputDeviceNames(FName& InputClassName, FName& HardwareName) const
{
	// Both outputs are cleared first, so without an input subsystem the caller gets NAME_None and
	// not its own old values.
	InputClassName = NAME_None;
	HardwareName = NAME_None;
	if (const UNorvaSettingsCoreInputDeviceSubsystem* InputDevices = GetInputDeviceSubsystem())
	{
		InputDevices->GetInputDeviceNames(InputClassName, HardwareName);
	}
}

void UNorvaSettingsSubsystem::IgnoreNextMouseMove()
{
	if (UNorvaSettingsCoreInputDeviceSubsystem* InputDevices = GetInputDeviceSubsystem())
	{
		InputDevices->IgnoreNextMouseMove();
	}
}

// A plain pointer that loses its backing when Deinitialize drops PlayerAccess. Code that wants to
// keep hold of the object should take the shared pointer from GetPlayerSettings.
INorvaSettingsPlayerInput* UNorvaSettingsSubsystem::GetPlayerInput() const { return PlayerAccess.Get(); }

TSharedPtr<INorvaSettingsPlayerSettingsSource> UNorvaSettingsSubsystem::GetPlayerSettings() const { return PlayerAccess; }

bool UNorvaSettingsSubsystem::HasController() const { return NorvaSettings::HasControllerForPlayer(GetLocalPlayer()); }

void UNorvaSettingsSubsystem::ApplyControllerPrompts(const FString& PromptsId)
{
	if (PlayerAccess)
	{
		// The access class above does not define this call itself; it comes from an interface that
		// it implements and works through the getters there.
		PlayerAccess->ApplyControllerPrompts(PromptsId);
	}
}

// Controls -------------------------------------------------------------------------------------

bool UNorvaSettingsSubsystem::AreControlsReady() const { return Controls && Controls->IsReady(); }

TArray<FNorvaSettingsControlRow> UNorvaSettingsSubsystem::GetControlRows() const
{
	return Controls ? Controls->GetControlRows(false) : TArray<FNorvaSettingsControlRow>();
}

bool UNorvaSettingsSubsystem::FindControlRow(FName MappingName, FNorvaSettingsControlRow& Row) const
{
	return Controls && Controls->FindControlRow(MappingName, Row);
}

TArray<FKey> UNorvaSettingsSubsystem::GetKeysForAction(const UInputAction* Action, ENorvaSettingsKeyColumn Column) const
{
	return Controls ? Controls->GetKeysForAction(Action, Column) : TArray<FKey>();
}

FKey UNorvaSettingsSubsystem::GetPromptKeyForAction(const UInputAction* Action) const
{
	// Every method other than Gamepad uses the keyboard and mouse column. If the action has
	// several keys in the column the first is shown, and if it has none the result is an invalid
	// FKey, which callers should test with IsValid.
	const ENorvaSettingsKeyColumn Column =
		GetInputMethod() == ENorvaSettingsCoreInputMethod::Gamepad ? ENorvaSettingsKeyColumn::Gamepad : ENorvaSettingsKeyColumn::KeyboardMouse;
	const TArray<FKey> Keys = GetKeysForAction(Action, Column);
	return Keys.IsEmpty() ? FKey() : Keys[0];
}

// Read from the project settings and not from Controls, so the list is there even when the
// player's settings are not ready.
TArray<FKey> UNorvaSettingsSubsystem::GetReservedKeys() const { return ProjectSettings()->ReservedKeys; }

FNorvaSettingsKeyCheckResult UNorvaSettingsSubsystem::CheckKey(FName MappingName, ENorvaSettingsKeyColumn Column, FKey Key) const
{
	return Controls ? Controls->CheckKey(MappingName, Column, Key) : FNorvaSettingsKeyCheckResult();
}

TArray<FNorvaSettingsKeyConflict> UNorvaSettingsSubsystem::FindKeyConflicts() const
{
	return Controls ? Controls->FindKeyConflicts() : TArray<FNorvaSettingsKeyConflict>();
}

FNorvaSettingsKeyCheckResult UNorvaSettingsSubsystem::RebindKey(FName MappingName, ENorvaSettingsKeyColumn Column, FKey Key, bool bSwapWhenTaken)
{
	return Controls ? Controls->RebindKey(MappingName, Column, Key, bSwapWhenTaken) : FNorvaSettingsKeyCheckResult();
}

bool UNorvaSettingsSubsystem::ResetControlRow(FName MappingName) { return Controls && Controls->ResetControlRow(MappingName); }
bool UNorvaSettingsSubsystem::ResetAllControls() { return Controls && Controls->ResetAllControls(); }
bool UNorvaSettingsSubsystem::BeginKeyRebind(FName MappingName, ENorvaSettingsKeyColumn Column) { return KeyRebind && KeyRebind->Begin(MappingName, Column); }

FNorvaSettingsKeyCheckResult UNorvaSettingsSubsystem::FinishKeyRebind(FKey Key)
{
	if (KeyRebind)
	{
		return KeyRebind->Finish(Key);
	}
	// Without a rebind object the result is set to NotRebindable explicitly, so the caller sees a
	// refusal. CheckKey and RebindKey return a default-constructed result in the same situation.
	FNorvaSettingsKeyCheckResult Result;
	Result.Result = ENorvaSettingsKeyCheck::NotRebindable;
	return Result;
}

bool UNorvaSettingsSubsystem::ConfirmKeySwap() { return KeyRebind && KeyRebind->ConfirmSwap(); }

void UNorvaSettingsSubsystem::CancelKeyRebind()
{
	if (KeyRebind)
	{
		KeyRebind->Cancel();
	}
}

bool UNorvaSettingsSubsystem::IsKeyRebindActive() const { return KeyRebind && KeyRebind->IsActive(); }

// Toggles, vibration, menus --------------------------------------------------------------------

bool UNorvaSettingsSubsystem::IsToggledOn(FGameplayTag ModeTag) const { return ToggleStates && ToggleStates->FindToggle(ModeTag); }

void UNorvaSettingsSubsystem::ReleaseToggles()
{
	if (ToggleStates)
	{
		ToggleStates->ReleaseAll();
	}
}

void UNorvaSettingsSubsystem::PlayVibrationTest()
{
	if (!PlayerModel || !PlayerView)
	{
		return;
	}
	// The vibration setting is found by its binding class, so the test works whatever tag the
	// project gave it, and does nothing if the player's collection has no such setting.
	if (const UNorvaSetting* Setting = PlayerModel->FindSettingByBindingClass(UNorvaSettingVibrationBinding::StaticClass()))
	{
		PlayerView->RunValueTest(Setting);
	}
}

void UNorvaSettingsSubsystem::UseTouchInterface(UTouchInterface* Interface)
{
	if (TouchInterface)
	{
		TouchInterface->UseTouchInterface(Interface);
	}
	// Called even without a touch object, since a different interface can change which touch
	// settings apply and menus have to ask again.
	HandleAvailability();
}

void UNorvaSettingsSubsystem::SetMenuOpen(bool bOpen)
{
	ULocalPlayer* Player = GetLocalPlayer();
	if (UNorvaSettingsFrameRateSubsystem* FrameRate = UNorvaSettingsFrameRateSubsystem::Get(Player ? Player->GetGameInstance() : nullptr))
	{
		// The frame rate subsystem belongs to the game instance, so the player is passed along
		// with the state. Opening and closing use the same player and the same fixed name, so a
		// close cancels the matching open.
		FrameRate->SetMenuOpen(Player, FName("Game"), bOpen);
	}
}

// Profiles -------------------------------------------------------------------------------------

bool UNorvaSettingsSubsystem::AreProfilesEnabled() const { return ProfileStore != nullptr; }

TArray<FNorvaSettingsProfileInfo> UNorvaSettingsSubsystem::GetProfiles() const
{
	TArray<FNorvaSettingsProfileInfo> Profiles;
	if (ProfileStore)
	{
		ProfileStore->GetProfiles(Profiles);
	}
	return Profiles;
}

FNorvaSettingsProfileInfo UNorvaSettingsSubsystem::GetActiveProfile() const
{
	return ProfileStore ? ProfileStore->GetActiveProfile() : FNorvaSettingsProfileInfo();
}

FName UNorvaSettingsSubsystem::CreateProfile(const FString& Name, ENorvaSettingsProfileWaiting WaitingChanges)
{
	// The view is handed in because the changes not yet applied are reached through it, and
	// WaitingChanges says what becomes of them. NAME_None means that no profile was made.
	return ProfileStore ? ProfileStore->CreateProfile(PlayerView.Get(), Name, WaitingChanges) : NAME_None;
}

bool UNorvaSettingsSubsystem::SwitchProfile(FName ProfileId, ENorvaSettingsProfileWaiting WaitingChanges)
{
	return ProfileStore && ProfileStore->SwitchProfile(PlayerView.Get(), ProfileId, WaitingChanges);
}

bool UNorvaSettingsSubsystem::RenameProfile(FName ProfileId, const FString& Name) { return ProfileStore && ProfileStore->Rename(ProfileId, Name); }
bool UNorvaSettingsSubsystem::DeleteProfile(FName ProfileId) { return ProfileStore && ProfileStore->DeleteProfile(PlayerView.Get(), ProfileId); }
bool UNorvaSettingsSubsystem::CanDeleteProfile(FName ProfileId) const { return ProfileStore && ProfileStore->CanDelete(ProfileId); }

bool UNorvaSettingsSubsystem::IsProfileNameTaken(const FString& Name, FName IgnoredProfileId) const
{
	// Asks the shared list directly and not ProfileStore, so it can answer for this player even
	// while ProfileStore is null.
	return SharedSubsystem && SharedSubsystem->GetProfileNames() && SharedSubsystem->GetProfileNames()->IsNameTaken(Name, IgnoredProfileId);
}

int32 UNorvaSettingsSubsystem::CountProfileWaitingChanges() const { return ProfileStore ? ProfileStore->CountWaitingChanges() : 0; }

#undef LOCTEXT_NAMESPACE
