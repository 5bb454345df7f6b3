#pragma once
// UI preferences shared by every Norva product in the game: eight console
// variables whose names begin with "norva.ui.". Each is registered only if
// nobody registered it first, so several products, the game's own code and
// the console all see the same values. The variables are not clamped; the
// readers here apply the limits. Game thread.

#include "CoreMinimal.h"
#include "Misc/CoreDelegates.h"

/** A snapshot of the five narration preferences. */
struct FNorvaSettingsCoreNarrationPreferences
{
	bool bEnabled = false;
	FString Voice = TEXT("Auto");
	float Rate = 1.0f;
	float Volume = 1.0f;
	bool bBrief = false;
};

namespace NorvaSettingsCore
{
/** norva.ui.theme trimmed; empty when missing. */
FString GetUITheme();
/** norva.ui.motion limited to 0..1; 1 when missing. */
float GetUIMotion();
bool IsUIMotionReduced();
/** norva.ui.contrast is not 0; false when missing. */
bool IsUIHighContrast();
/** norva.ui.narration is not 0; false when missing. */
bool IsNarrationEnabled();
/** norva.ui.narration.voice trimmed; "Auto" when empty or missing. */
FString GetNarrationVoice();
/** norva.ui.narration.rate limited to 0.5..3; 1 when missing. */
float GetNarrationRate();
/** norva.ui.narration.volume limited to 0..1; 1 when missing. */
float GetNarrationVolume();
/** norva.ui.narration.detail is exactly 1; false when missing. */
bool IsNarrationBrief();
FNorvaSettingsCoreNarrationPreferences GetNarrationPreferences();
/** The project's shared theme, [NorvaUI] Theme of the game's configuration, trimmed; empty when absent. */
FString GetProjectTheme();

/** Sets norva.ui.contrast to 1 or 0 at the GameOverride layer; nothing when the variable is missing. */
void SetUIHighContrast(bool bHighContrast);
/** Sets norva.ui.motion to 0 (reduce) or 1 at the GameOverride layer; nothing when the variable is missing. */
void SetUIReduceMotion(bool bReduceMotion);

/** Fires on every change notification of norva.ui.theme. */
FSimpleMulticastDelegate& OnUIThemeChanged();
/** Fires when the limited motion or the high-contrast flag really changed. */
FSimpleMulticastDelegate& OnUIMotionOrContrastChanged();
/** Fires when one of the five narration preferences really changed (the voice ignoring case). */
FSimpleMulticastDelegate& OnUINarrationChanged();

/** Module start: finds or registers the eight variables and listens to them. A second call does nothing. */
void RegisterUIPreferences();
/** Module stop: stops listening and forgets the variables, which stay registered with their values. */
void UnbindUIPreferences();
} // namespace NorvaSettingsCore
