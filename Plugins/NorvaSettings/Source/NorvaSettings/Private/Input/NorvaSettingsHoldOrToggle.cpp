/*
 * Lets a player setting decide whether an action is held, toggled by a press, or fired on the
 * press. The trigger reads that mode at each evaluation and, for a toggle, records an entry under
 * its setting tag in the player's toggle states. While entries exist, a ticker feeds a zero value
 * and a keeper trigger into the matching action; the keeper reports the entry's state, so the
 * action stays active with the key up. The remaining code picks a save slot per platform user and
 * tells whether a player has a controller.
 */
#include "Input/NorvaSettingsHoldOrToggle.h"

#include "EnhancedInputDeveloperSettings.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Input/NorvaSettingsPlayerSettingsSource.h"
#include "InputAction.h"
#include "Definitions/NorvaSettingKinds.h"

namespace
{

// Gives null when the input has no local player or that player has no settings source; callers
// then carry on without toggles.
FNorvaSettingsToggleStates* ToggleStatesOf(const UEnhancedPlayerInput* PlayerInput)
{
	const TSharedPtr<INorvaSettingsPlayerSettingsSource> Source = NorvaSettingsInput::FindPlayerSettings(NorvaSettingsInput::GetLocalPlayerOf(PlayerInput));
	return Source ? Source->GetToggleStates() : nullptr;
}

/** The state a toggle entry gives its action. */
ETriggerState EntryState(const FNorvaSettingsToggleStates::FEntry* Entry)
{
	if (!Entry)
	{
		return ETriggerState::None;
	}
	// An entry without a hold time counts as triggered from the start; one with a hold time stays
	// ongoing until the keeper sets bDone.
	return !(Entry->HoldTime > 0.0f) || Entry->bDone ? ETriggerState::Triggered : ETriggerState::Ongoing;
}

template <class TList>
bool HasTriggerFor(const TList& Triggers, const FGameplayTag& Tag)
{
	return Triggers.ContainsByPredicate([&Tag](const auto& Trigger) {
		const UNorvaSettingsHoldOrToggleTrigger* HoldOrToggle = Cast<UNorvaSettingsHoldOrToggleTrigger>(Trigger.Get());
		return HoldOrToggle && HoldOrToggle->SettingTag == Tag;
	});
}

NorvaSettings::FInputDeviceListFunction& DeviceListFunction()
{
	static NorvaSettings::FInputDeviceListFunction Function;
	return Function;
}
} // namespace

// Modes --------------------------------------------------------------------------

namespace NorvaSettings
{
FString HoldModeToText(ENorvaSettingsHoldMode Mode)
{
	switch (Mode)
	{
	case ENorvaSettingsHoldMode::Toggle: return "Toggle";
	case ENorvaSettingsHoldMode::Press: return "Press";
	// Hold is also the text for a value outside the enum.
	default: return "Hold";
	}
}

// Compares with HoldModeToText, so each mode's text is defined in one place. Outer spaces and
// letter case are ignored, so " toggle " matches Toggle. Without a match, OutMode keeps the
// caller's value.
bool ParseHoldMode(const FString& Text, ENorvaSettingsHoldMode& OutMode)
{
	const FString Trimmed = Text.TrimStartAndEnd();
	for (const ENorvaSettingsHoldMode Mode : {ENorvaSettingsHoldMode::Hold, ENorvaSettingsHoldMode::Toggle, ENorvaSettingsHoldMode::Press})
	{
		if (Trimmed.Equals(HoldModeToText(Mode), ESearchCase::IgnoreCase))
		{
			OutMode = Mode;
			return true;
		}
	}
	return false;
}

// Without a hold time, Toggle is offered whatever bAllowToggle says, and Press is not. With a hold
// time of 0.5, Press is offered and Toggle depends on bAllowToggle. ReadMode uses the same list to
// turn down stored modes.
TArray<ENorvaSettingsHoldMode> GetAllowedHoldModes(float HoldTime, bool bAllowToggle)
{
	// The negated test also sends a NaN hold time down this branch.
	if (!(HoldTime > 0.0f))
	{
		return {ENorvaSettingsHoldMode::Hold, ENorvaSettingsHoldMode::Toggle};
	}
	TArray<ENorvaSettingsHoldMode> Modes{ENorvaSettingsHoldMode::Hold, ENorvaSettingsHoldMode::Press};
	if (bAllowToggle)
	{
		Modes.Add(ENorvaSettingsHoldMode::Toggle);
	}
	return Modes;
}
} // namespace NorvaSettings

// Hold-or-toggle trigger ------------------------------------------------------------

ENorvaSettingsHoldMode UNorvaSettingsHoldOrToggleTrigger::ReadMode(const UEnhancedPlayerInput* PlayerInput)
{
	ENorvaSettingsHoldMode Mode = ENorvaSettingsHoldMode::Hold;
	if (!SettingRead.Read(PlayerInput, SettingTag, UNorvaSettingChoice::StaticClass(), this) ||
		!NorvaSettings::ParseHoldMode(SettingRead.ValueText, Mode))
	{
		return ENorvaSettingsHoldMode::Hold;
	}
	const TArray<ENorvaSettingsHoldMode> Allowed = NorvaSettings::GetAllowedHoldModes(HoldTime, bAllowToggle);
	// A stored mode this trigger does not allow, such as Press without a hold time, acts as Hold.
	return Allowed.Contains(Mode) ? Mode : ENorvaSettingsHoldMode::Hold;
}

ETriggerState UNorvaSettingsHoldOrToggleTrigger::UpdateState(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime)
{
	const bool bActuated = IsActuated(ModifiedValue);
	// LastValue still holds the previous evaluation's value here, so this is true just for the
	// evaluation in which the input becomes actuated.
	const bool bPressed = bActuated && !IsActuated(LastValue);
	CurrentMode = ReadMode(PlayerInput);
	FNorvaSettingsToggleStates* Toggles = ToggleStatesOf(PlayerInput);

	// Without toggle states, Toggle mode falls through to the hold logic below.
	if (CurrentMode == ENorvaSettingsHoldMode::Toggle && Toggles)
	{
		if (bPressed)
		{
			if (Toggles->FindToggle(SettingTag))
			{
				Toggles->ReleaseToggle(SettingTag);
				return ETriggerState::None;
			}
			Toggles->AddToggle(SettingTag, HoldTime);
		}
		// The keeper alone advances the entry's time. Counting it here as well would make a timed
		// toggle finish early.
		return EntryState(Toggles->FindEntry(SettingTag));
	}
	if (CurrentMode == ENorvaSettingsHoldMode::Press)
	{
		return bPressed ? ETriggerState::Triggered : ETriggerState::None;
	}
	if (!(HoldTime > 0.0f))
	{
		return bActuated ? ETriggerState::Triggered : ETriggerState::None;
	}
	// Letting go resets both the time and the fired flag, which arms the trigger for the next
	// press.
	if (!bActuated)
	{
		HeldTime = 0.0f;
		bHoldFired = false;
		return ETriggerState::None;
	}
	if (bHoldFired)
	{
		return ETriggerState::None;
	}
	HeldTime += DeltaTime;
	// With a hold time of 0.5 and frames of 0.2, HeldTime goes 0.2, 0.4, 0.6: two ongoing results,
	// then one triggered. bHoldFired then keeps a key that stays down from firing again.
	if (HeldTime >= HoldTime)
	{
		bHoldFired = true;
		return ETriggerState::Triggered;
	}
	return ETriggerState::Ongoing;
}

void UNorvaSettingsHoldOrToggleTrigger::GetUsedSettingTags(TArray<FGameplayTag>& InOutTags) const
{
	NorvaSettingsInput::AddUsedTag(InOutTags, SettingTag);
}

// Carries the hold progress over, so a hold in progress does not start again from zero in this
// instance. CurrentMode needs no copy because UpdateState reads it anew.
void UNorvaSettingsHoldOrToggleTrigger::CopyStateFrom(const UInputTrigger* Other)
{
	Super::CopyStateFrom(Other);
	if (const UNorvaSettingsHoldOrToggleTrigger* Same = Cast<UNorvaSettingsHoldOrToggleTrigger>(Other))
	{
		HeldTime = Same->HeldTime;
		bHoldFired = Same->bHoldFired;
	}
}

FString UNorvaSettingsHoldOrToggleTrigger::GetDebugState() const
{
	FString Text = NorvaSettings::HoldModeToText(CurrentMode);
	if (HeldTime > 0.0f)
	{
		Text += FString::Printf(TEXT(" %.2f/%.2f"), double(HeldTime), double(HoldTime));
	}
	return Text;
}

// Toggle keeper ------------------------------------------------------------------

ETriggerState UNorvaSettingsToggleKeeper::UpdateState(const UEnhancedPlayerInput* PlayerInput, FInputActionValue, float DeltaTime)
{
	FNorvaSettingsToggleStates* Toggles = ToggleStatesOf(PlayerInput);
	FNorvaSettingsToggleStates::FEntry* Entry = Toggles ? Toggles->FindEntry(ModeTag) : nullptr;
	// Runs when the action is evaluated with the injected keeper, whatever the input value is. A
	// finished entry is reported as triggered; the next Tick then removes it, so a timed toggle
	// ends by itself.
	if (Entry && Entry->HoldTime > 0.0f && !Entry->bDone)
	{
		Entry->HeldTime += DeltaTime;
		Entry->bDone = Entry->HeldTime >= Entry->HoldTime;
	}
	return EntryState(Entry);
}

// Toggle states ------------------------------------------------------------------

FNorvaSettingsToggleStates::FNorvaSettingsToggleStates(ULocalPlayer* InLocalPlayer)
	: LocalPlayer(InLocalPlayer)
{
}

FNorvaSettingsToggleStates::~FNorvaSettingsToggleStates()
{
	// The ticker's lambda holds a raw pointer to this object, so it must be unregistered before
	// the object goes away.
	ReleaseAll();
}

FNorvaSettingsToggleStates::FEntry* FNorvaSettingsToggleStates::FindEntry(const FGameplayTag& ModeTag)
{
	return Entries.FindByPredicate([&ModeTag](const FEntry& Entry) { return Entry.ModeTag == ModeTag; });
}

const FNorvaSettingsToggleStates::FEntry* FNorvaSettingsToggleStates::FindEntry(const FGameplayTag& ModeTag) const
{
	return const_cast<FNorvaSettingsToggleStates*>(this)->FindEntry(ModeTag);
}

void FNorvaSettingsToggleStates::AddToggle(const FGameplayTag& ModeTag, float HoldTime)
{
	// One entry per tag: a second add leaves the first entry and its elapsed time as they are.
	if (!ModeTag.IsValid() || FindEntry(ModeTag))
	{
		return;
	}
	FEntry& Entry = Entries.AddDefaulted_GetRef();
	Entry.ModeTag = ModeTag;
	Entry.HoldTime = HoldTime > 0.0f ? HoldTime : 0.0f;
	Entry.Keeper.Reset(NewObject<UNorvaSettingsToggleKeeper>(GetTransientPackage()));
	Entry.Keeper->ModeTag = ModeTag;
	// The first entry starts the ticker, and later ones share it. A delay of 0 makes it run every
	// frame.
	if (!TickerHandle.IsValid())
	{
		TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsToggleStates"), 0.0f, [this](float DeltaTime) { return Tick(DeltaTime); });
	}
}

void FNorvaSettingsToggleStates::ReleaseToggle(const FGameplayTag& ModeTag)
{
	Entries.RemoveAll([&ModeTag](const FEntry& Entry) { return Entry.ModeTag == ModeTag; });
	StopTickerWhenEmpty();
}

void FNorvaSettingsToggleStates::ReleaseAll()
{
	Entries.Empty();
	StopTickerWhenEmpty();
}

void FNorvaSettingsToggleStates::HandleHoldModeChanged(const FGameplayTag& ModeTag, const FString& ValueText)
{
	ENorvaSettingsHoldMode Mode = ENorvaSettingsHoldMode::Hold;
	// An active toggle survives only if the new text still means Toggle; otherwise the action
	// would stay on in a mode that has no second press to release it.
	if (FindToggle(ModeTag) && (!NorvaSettings::ParseHoldMode(ValueText, Mode) || Mode != ENorvaSettingsHoldMode::Toggle))
	{
		ReleaseToggle(ModeTag);
	}
}

void FNorvaSettingsToggleStates::StopTickerWhenEmpty()
{
	if (Entries.IsEmpty() && TickerHandle.IsValid())
	{
		FTSTicker::RemoveTicker(TickerHandle);
		TickerHandle.Reset();
	}
}

bool FNorvaSettingsToggleStates::Tick(float)
{
	const ULocalPlayer* Player = LocalPlayer.Get();
	const APlayerController* Controller = Player ? Player->PlayerController.Get() : nullptr;
	UEnhancedPlayerInput* Input = Controller ? Cast<UEnhancedPlayerInput>(Controller->PlayerInput.Get()) : nullptr;
	if (!Input)
	{
		// Without an enhanced player input there is nothing to feed, so all toggles are dropped
		// and the ticker ends below.
		Entries.Empty();
	}
	// Runs backwards because RemoveAt shifts the later entries down.
	for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
	{
		FEntry& Entry = Entries[Index];
		const UInputAction* Action = nullptr;
		if (!Entry.bDone)
		{
			// The trigger may sit on the mapping or on the action itself. The first action found
			// is the one fed, even if others use the same tag.
			for (const FEnhancedActionKeyMapping& Mapping : Input->GetEnhancedActionMappings())
			{
				const UInputAction* MappedAction = Mapping.Action.Get();
				if (MappedAction && (HasTriggerFor(Mapping.Triggers, Entry.ModeTag) || HasTriggerFor(MappedAction->Triggers, Entry.ModeTag)))
				{
					Action = MappedAction;
					break;
				}
			}
		}
		// Reached by a finished entry and by one whose action is no longer in the current
		// mappings, for example after its mapping context was removed.
		if (!Action)
		{
			Entries.RemoveAt(Index);
			continue;
		}
		// The value is zero because the keeper ignores it; the injection is there to have the
		// action evaluated this frame with the key up.
		Input->InjectInputForAction(Action, FInputActionValue(Action->ValueType, FVector::ZeroVector), {}, {Entry.Keeper.Get()});
	}
	if (Entries.IsEmpty())
	{
		// Returning false unregisters this ticker.
		TickerHandle.Reset();
		return false;
	}
	return true;
}

// Player input -------------------------------------------------------------------

FString UNorvaSettingsPlayerInput::GetUserSettingsSaveSlotName() const
{
	const FString Base = UEnhancedPlayerInput::GetUserSettingsSaveSlotName();
	const ULocalPlayer* Player = NorvaSettingsInput::GetLocalPlayerOf(this);
	const int32 User = Player ? Player->GetPlatformUserId().GetInternalId() : 0;
	// User 2 gets the base name plus "_2". User 0, an invalid id and a missing player all share
	// the plain base name.
	return User > 0 ? Base + "_" + FString::FromInt(User) : Base;
}

// Controllers --------------------------------------------------------------------

namespace NorvaSettings
{
void SetInputDeviceListFunction(FInputDeviceListFunction Function)
{
	DeviceListFunction() = MoveTemp(Function);
}

bool HasControllerForPlayer(const ULocalPlayer* LocalPlayer)
{
	if (!LocalPlayer)
	{
		return false;
	}
	TArray<FInputDeviceId> Devices;
	FInputDeviceId Default = INPUTDEVICEID_NONE;
	// A function that has been set replaces the platform mapper entirely, including its connection
	// check, so it must list just the devices that count as present.
	if (const FInputDeviceListFunction& Function = DeviceListFunction())
	{
		Function(LocalPlayer->GetPlatformUserId(), Devices, Default);
	}
	else
	{
		const IPlatformInputDeviceMapper& Mapper = IPlatformInputDeviceMapper::Get();
		Mapper.GetAllInputDevicesForUser(LocalPlayer->GetPlatformUserId(), Devices);
		Default = Mapper.GetDefaultInputDevice();
		// An unplugged device stays mapped to its user; only one that is connected is there.
		Devices.RemoveAll([&Mapper](const FInputDeviceId& Device) {
			return Mapper.GetInputDeviceConnectionState(Device) != EInputDeviceConnectionState::Connected;
		});
	}
	// The default device is left out because it stands for keyboard and mouse, not a controller.
	// If Default stays INPUTDEVICEID_NONE, no valid id is left out.
	return Devices.ContainsByPredicate([&Default](const FInputDeviceId& Device) { return Device.GetId() >= 0 && Device != Default; });
}
} // namespace NorvaSettings
