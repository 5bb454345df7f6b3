#pragma once
// Readers and comparison of value texts. Every setting value travels as text
// ("true"/"false", a number written with '.', an option Id, a key name); the
// setting kinds, the bindings and the screens all read it through these
// functions, so every part of the framework accepts the same spellings.
// All of them trim white space at both ends first and keep no state.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "NorvaSettingsCoreSettings.h"

struct FNorvaSettingsVendorProfile;

namespace NorvaSettings
{
/** "true" (any case) or "1" give true, "false" (any case) or "0" false; anything else fails and leaves OutValue alone. */
bool ParseBoolText(const FString& Text, bool& OutValue);

/**
 * A culture-invariant number taking up the whole trimmed text: an optional
 * sign, digits, optionally '.' and digits. No grouping, no exponent, and the
 * result must be finite. OutValue is left alone on failure.
 */
bool ParseNumberText(const FString& Text, double& OutValue);

/** ParseNumberText and the number is 0 or more, narrowed to float. */
bool ParseNonNegativeNumberText(const FString& Text, float& OutValue);

/**
 * Empty or "None" (any case) give the invalid key and succeed; otherwise a
 * name of fewer than 1024 characters that the engine's key table knows.
 */
bool ParseKeyText(const FString& Text, FKey& OutKey);

/**
 * "W x H": split at the first 'x' or 'X', each side trimmed, each a whole
 * number (an optional '+', then digits) of at least 1 and at most that side
 * of the largest mode any monitor offers (NorvaSettings::GetLargestDisplayMode).
 * Outputs are left alone on failure.
 */
bool ParseResolution(const FString& Text, int32& OutWidth, int32& OutHeight);

/** "Off" 0, "FXAA" 1, "TAA" 2, "MSAA" 3, "TSR" 4, "SMAA" 5 (ignoring case). */
bool ParseAntiAliasingMethod(FName OptionId, int32& OutMethod);

/** "r.Mobile.AntiAliasing" when the renderer runs at a mobile feature level, else "r.AntiAliasingMethod". */
FString GetAntiAliasingVariableName();

/** "Xbox", "PlayStation", "Nintendo", "Generic" (ignoring case), tried in that order. */
bool ParseGamepadFamily(const FString& Text, ENorvaSettingsCoreGamepadFamily& OutFamily);

/** "Mute" for 0 or less, "Play" for 1 or more, "Lower" in between. */
FName GetBackgroundAudioOption(float VolumeFactor);

/**
 * Equality of two value texts as engine values: both are normalised as
 * booleans (NormalizeBoolText), then compared as numbers within 1e-8 when
 * both are numeric, otherwise as texts ignoring case.
 */
bool AreValuesEqual(const FString& A, const FString& B);

/** The key's name for a valid key, otherwise the empty text (how key settings store their value). */
FString KeyToText(const FKey& Key);

/** The first profile whose Id equals ProfileId; null for None or when none matches. */
const FNorvaSettingsVendorProfile* FindVendorProfile(const TArray<FNorvaSettingsVendorProfile>& Profiles, FName ProfileId);
} // namespace NorvaSettings
