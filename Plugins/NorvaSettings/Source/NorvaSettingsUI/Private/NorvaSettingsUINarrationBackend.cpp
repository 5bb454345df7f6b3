#include "NorvaSettingsUINarrationBackend.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Internationalization/Culture.h"
#include "Internationalization/Internationalization.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsUISubsystem.h"

namespace NorvaSettingsUI
{
namespace
{
/** The voice in use as the voice list names it: the entry of its Id, or for a Windows voice the installed voice that speaks. */
FNorvaSettingsCoreUINarrationVoice DescribeVoiceInUse(
	const UNorvaSettingsCoreUINarrationSubsystem& Narration, const FNorvaSettingsCoreUIVoiceBackend& Voice, const TArray<FNorvaSettingsCoreUINarrationVoice>& Voices)
{
	FNorvaSettingsCoreUINarrationVoice InUse;
	InUse.Id = Voice.GetId().ToString();
	InUse.Name = Narration.GetVoiceInUse();
	InUse.bOwnVoice = Voice.HasOwnVoice();
	InUse.bHasRate = Voice.HasRate();
	InUse.bHasVolume = Voice.HasVolume();
	const FString WindowsToken =
		InUse.Id == TEXT("Windows") ? Narration.ResolveWindowsToken(FInternationalization::Get().GetCurrentCulture()->GetName()) : FString();
	const FNorvaSettingsCoreUINarrationVoice* Listed = Voices.FindByPredicate([&](const FNorvaSettingsCoreUINarrationVoice& Entry) {
		return WindowsToken.IsEmpty() ? Entry.Id.Equals(InUse.Id, ESearchCase::IgnoreCase)
									  : Entry.Id.StartsWith(TEXT("Windows:"), ESearchCase::IgnoreCase) && Entry.Id.EndsWith(WindowsToken, ESearchCase::IgnoreCase);
	});
	if (Listed)
	{
		InUse.Id = Listed->Id;
		InUse.Culture = Listed->Culture;
	}
	return InUse;
}
} // namespace

bool QueryNarration(UGameInstance* GameInstance, FNorvaSettingsNarrationStatus& OutStatus)
{
	const UNorvaSettingsCoreUINarrationSubsystem* Narration = GameInstance ? UNorvaSettingsCoreUINarrationSubsystem::Get(GameInstance) : nullptr;
	if (!Narration)
	{
		return false;
	}
	OutStatus.Voices = Narration->GetVoices();
	if (const TSharedPtr<FNorvaSettingsCoreUIVoiceBackend> Active = Narration->GetActiveVoice())
	{
		OutStatus.VoiceInUse = DescribeVoiceInUse(*Narration, *Active, OutStatus.Voices);
	}
	OutStatus.bScreenReaderRunning = Narration->IsScreenReaderRunning();
	OutStatus.bHasOwnVoice = Narration->HasOwnVoice();
	// The player who has the settings screen open, else the first one.
	const TArray<ULocalPlayer*>& Players = GameInstance->GetLocalPlayers();
	ULocalPlayer* const* InSettings = Players.FindByPredicate([](const ULocalPlayer* Player) {
		const UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(Player);
		return UI && UI->IsSettingsOpen();
	});
	const ULocalPlayer* Player = InSettings ? *InSettings : GameInstance->GetFirstGamePlayer();
	if (const UNorvaSettingsCoreInputDeviceSubsystem* Input = Player ? UNorvaSettingsCoreInputDeviceSubsystem::Get(Player) : nullptr)
	{
		OutStatus.InputMethod = Input->GetInputMethod();
	}
	return true;
}
} // namespace NorvaSettingsUI
