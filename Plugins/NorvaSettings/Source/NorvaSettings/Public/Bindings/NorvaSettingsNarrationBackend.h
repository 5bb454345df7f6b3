#pragma once
// The seam through which the narration settings learn about menu narration:
// which voices the game instance offers, which one speaks, whether a screen
// reader runs and how the player gives input. The settings UI module installs
// a back end at its start (and an empty one at its stop); the settings
// module never reaches the UI itself. Game thread only.

#include "CoreMinimal.h"
#include "Narration/NorvaSettingsCoreUINarrationTypes.h"
#include "NorvaSettingsCoreInputMethod.h"

class UGameInstance;

/** What a narration back end answers for one game instance. */
struct FNorvaSettingsNarrationStatus
{
	/** The voices narration can speak with, in the back end's order. */
	TArray<FNorvaSettingsCoreUINarrationVoice> Voices;
	/** The voice that speaks now; unset when narration has none. */
	TOptional<FNorvaSettingsCoreUINarrationVoice> VoiceInUse;
	bool bScreenReaderRunning = false;
	/** An available voice source speaks with a voice of its own (not the player's screen reader). */
	bool bHasOwnVoice = false;
	/** The input method of the player who has the settings screen open, else of the first local player. */
	ENorvaSettingsCoreInputMethod InputMethod = ENorvaSettingsCoreInputMethod::KeyboardMouse;

	/** The available voice of that Id (ASCII case ignored); null when none. */
	const FNorvaSettingsCoreUINarrationVoice* FindVoice(const FString& Id) const;
};

class FNorvaSettingsNarrationBackend
{
public:
	/** Fills the status for the game instance; false when it cannot (no narration there). */
	using FQueryFunction = TFunction<bool(UGameInstance* GameInstance, FNorvaSettingsNarrationStatus& OutStatus)>;

	/** An empty back end: every query fails. */
	FNorvaSettingsNarrationBackend() = default;
	explicit FNorvaSettingsNarrationBackend(FQueryFunction InQuery) : QueryFunction(MoveTemp(InQuery)) {}

	bool IsEmpty() const { return !QueryFunction; }

	/** Moves the back end into the module's holder; the one there before is released. */
	static void Set(FNorvaSettingsNarrationBackend&& Backend);
	/**
	 * Asks the installed back end, starting from an empty status. False
	 * without a game instance, without a back end, or when it cannot answer;
	 * the status is then empty.
	 */
	static bool Query(UGameInstance* GameInstance, FNorvaSettingsNarrationStatus& OutStatus);

private:
	FQueryFunction QueryFunction;
};
