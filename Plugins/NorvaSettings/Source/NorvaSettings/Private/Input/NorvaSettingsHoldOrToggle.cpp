#include "Input/NorvaSettingsHoldOrToggle.h"

#include "EnhancedInputDeveloperSettings.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Input/NorvaSettingsPlayerSettingsSource.h"
#include "InputAction.h"
#include "Misc/StringUtils.h"
#include "Definitions/NorvaSettingKinds.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{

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
	return !(Entry->HoldTime > 0.0f) || Entry->bDone ? ETriggerState::Triggered : ETriggerState::Ongoing;
}

template <class TList>
bool HasTriggerFor(const TList& Triggers, const FGameplayTag& Tag)
{
	return std::any_of(Triggers.begin(), Triggers.end(), [&Tag](const auto& Trigger) {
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
	default: return "Hold";
	}
}

bool ParseHoldMode(const FString& Text, ENorvaSettingsHoldMode& OutMode)
{
	const std::string Trimmed = StringUtils::TrimStartAndEnd(Text);
	for (const ENorvaSettingsHoldMode Mode : {ENorvaSettingsHoldMode::Hold, ENorvaSettingsHoldMode::Toggle, ENorvaSettingsHoldMode::Press})
	{
		if (StringUtils::EqualsIgnoreCase(Trimmed, HoldModeToText(Mode)))
		{
			OutMode = Mode;
			return true;
		}
	}
	return false;
}

TArray<ENorvaSettingsHoldMode> GetAllowedHoldModes(float HoldTime, bool bAllowToggle)
{
	if (!(HoldTime > 0.0f))
	{
		return {ENorvaSettingsHoldMode::Hold, ENorvaSettingsHoldMode::Toggle};
	}
	TArray<ENorvaSettingsHoldMode> Modes{ENorvaSettingsHoldMode::Hold, ENorvaSettingsHoldMode::Press};
	if (bAllowToggle)
	{
		Modes.push_back(ENorvaSettingsHoldMode::Toggle);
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
	return std::find(Allowed.begin(), Allowed.end(), Mode) != Allowed.end() ? Mode : ENorvaSettingsHoldMode::Hold;
}

ETriggerState UNorvaSettingsHoldOrToggleTrigger::UpdateState(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime)
{
	const bool bActuated = IsActuated(ModifiedValue);
	const bool bPressed = bActuated && !IsActuated(LastValue);
	CurrentMode = ReadMode(PlayerInput);
	FNorvaSettingsToggleStates* Toggles = ToggleStatesOf(PlayerInput);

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
		char Progress[64];
		std::snprintf(Progress, sizeof(Progress), " %.2f/%.2f", double(HeldTime), double(HoldTime));
		Text += Progress;
	}
	return Text;
}

// Toggle keeper ------------------------------------------------------------------

ETriggerState UNorvaSettingsToggleKeeper::UpdateState(const UEnhancedPlayerInput* PlayerInput, FInputActionValue, float DeltaTime)
{
	FNorvaSettingsToggleStates* Toggles = ToggleStatesOf(PlayerInput);
	FNorvaSettingsToggleStates::FEntry* Entry = Toggles ? Toggles->FindEntry(ModeTag) : nullptr;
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
	ReleaseAll();
}

FNorvaSettingsToggleStates::FEntry* FNorvaSettingsToggleStates::FindEntry(const FGameplayTag& ModeTag)
{
	const auto Found = std::find_if(Entries.begin(), Entries.end(), [&ModeTag](const FEntry& Entry) { return Entry.ModeTag == ModeTag; });
	return Found == Entries.end() ? nullptr : &*Found;
}

const FNorvaSettingsToggleStates::FEntry* FNorvaSettingsToggleStates::FindEntry(const FGameplayTag& ModeTag) const
{
	return const_cast<FNorvaSettingsToggleStates*>(this)->FindEntry(ModeTag);
}

void FNorvaSettingsToggleStates::AddToggle(const FGameplayTag& ModeTag, float HoldTime)
{
	if (!ModeTag.IsValid() || FindEntry(ModeTag))
	{
		return;
	}
	FEntry& Entry = Entries.emplace_back();
	Entry.ModeTag = ModeTag;
	Entry.HoldTime = HoldTime > 0.0f ? HoldTime : 0.0f;
	Entry.Keeper.Reset(NewObject<UNorvaSettingsToggleKeeper>(GetTransientPackage()));
	Entry.Keeper->ModeTag = ModeTag;
	if (!TickerHandle.IsValid())
	{
		TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsToggleStates"), 0.0f, [this](float DeltaTime) { return Tick(DeltaTime); });
	}
}

void FNorvaSettingsToggleStates::ReleaseToggle(const FGameplayTag& ModeTag)
{
	std::erase_if(Entries, [&ModeTag](const FEntry& Entry) { return Entry.ModeTag == ModeTag; });
	StopTickerWhenEmpty();
}

void FNorvaSettingsToggleStates::ReleaseAll()
{
	Entries.clear();
	StopTickerWhenEmpty();
}

void FNorvaSettingsToggleStates::HandleHoldModeChanged(const FGameplayTag& ModeTag, const FString& ValueText)
{
	ENorvaSettingsHoldMode Mode = ENorvaSettingsHoldMode::Hold;
	if (FindToggle(ModeTag) && (!NorvaSettings::ParseHoldMode(ValueText, Mode) || Mode != ENorvaSettingsHoldMode::Toggle))
	{
		ReleaseToggle(ModeTag);
	}
}

void FNorvaSettingsToggleStates::StopTickerWhenEmpty()
{
	if (Entries.empty() && TickerHandle.IsValid())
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
		Entries.clear();
	}
	for (size_t Index = Entries.size(); Index-- > 0;)
	{
		FEntry& Entry = Entries[Index];
		const UInputAction* Action = nullptr;
		if (!Entry.bDone)
		{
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
		if (!Action)
		{
			Entries.erase(Entries.begin() + std::ptrdiff_t(Index));
			continue;
		}
		Input->InjectInputForAction(Action, FInputActionValue(Action->ValueType, FVector::ZeroVector), {}, {Entry.Keeper.Get()});
	}
	if (Entries.empty())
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
	return User > 0 ? Base + "_" + std::to_string(User) : Base;
}

// Controllers --------------------------------------------------------------------

namespace NorvaSettings
{
void SetInputDeviceListFunction(FInputDeviceListFunction Function)
{
	DeviceListFunction() = std::move(Function);
}

bool HasControllerForPlayer(const ULocalPlayer* LocalPlayer)
{
	if (!LocalPlayer)
	{
		return false;
	}
	TArray<FInputDeviceId> Devices;
	FInputDeviceId Default = INPUTDEVICEID_NONE;
	if (const FInputDeviceListFunction& Function = DeviceListFunction())
	{
		Function(LocalPlayer->GetPlatformUserId(), Devices, Default);
	}
	else
	{
		const IPlatformInputDeviceMapper& Mapper = IPlatformInputDeviceMapper::Get();
		Mapper.GetAllInputDevicesForUser(LocalPlayer->GetPlatformUserId(), Devices);
		Default = Mapper.GetDefaultInputDevice();
	}
	return std::any_of(Devices.begin(), Devices.end(), [&Default](const FInputDeviceId& Device) { return Device.GetId() >= 0 && Device != Default; });
}
} // namespace NorvaSettings
