/*
 * Fills a status snapshot for the narration settings from one game instance: its voices, the voice
 * in use, the screen reader state and one player's input method. QueryNarration returns false and
 * leaves the status untouched when narration cannot be found. Otherwise it returns true, even if
 * no voice is active or no input subsystem exists; those fields then keep what the caller passed
 * in.
 */
#include "NorvaSettingsUINarrationBackend.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsUISubsystem.h"

namespace NorvaSettingsUI
{
namespace
{
/** The voice in use: the source's Id and the name narration gives it; no culture (the voice list has those). */
FNorvaSettingsCoreUINarrationVoice DescribeVoiceInUse(const UNorvaSettingsCoreUINarrationSubsystem& Narration, const FNorvaSettingsCoreUIVoiceBackend& Voice)
{
	FNorvaSettingsCoreUINarrationVoice InUse;
	InUse.Id = Voice.GetId().ToString();
	InUse.Name = Narration.GetVoiceInUse();
	InUse.bOwnVoice = Voice.HasOwnVoice();
	InUse.bHasRate = Voice.HasRate();
	InUse.bHasVolume = Voice.HasVolume();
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
		OutStatus.VoiceInUse = DescribeVoiceInUse(*Narration, *Active);
	}
	OutStatus.bScreenReaderRunning = Narration->IsScreenReaderRunning();
	OutStatus.bHasOwnVoice = Narration->HasOwnVoice();
	// The player who has the settings screen open, else the first one.
	const TArray<ULocalPlayer*>& Players = GameInstance->GetLocalPlayers();
	// The search yields a pointer to the array element, hence the second dereference below, or
	// null when nobody has settings open. If only the second of two players has them open, that
	// player's input method is reported.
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
