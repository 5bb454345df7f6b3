#pragma once
// The project theme: the theme the project's configuration names, in the
// framework's project settings, the shared console value norva.ui.theme or
// the shared entry [NorvaUI] Theme (several products of one maker share a
// look). A theme may be an asset of another product's theme class, whose
// values are copied into a theme of this one. Every reference that fails is
// a setup problem; resolution always ends with a usable theme, at worst Ember.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UNorvaSettingsCoreUISettings;
class UNorvaSettingsCoreUITheme;

/** What a setting names: a preset, an asset path, or nothing. */
struct FNorvaSettingsCoreUIThemeReference
{
	FName PresetId;
	FSoftObjectPath Path;

	bool NamesNothing() const { return PresetId.IsNone() && Path.IsNull(); }
};

/** Where the project theme came from. */
enum class ENorvaSettingsCoreUIThemeResolutionKind : uint8
{
	/** Nothing names a theme (Ember). */
	Nothing = 0,
	ProjectSettings = 1,
	ConsoleValue = 2,
	SharedEntry = 3,
	/** Ember because what was named was not usable. */
	Fallback = 4,
};

/** The result the theme subsystem keeps; it holds Theme and Source alive. */
struct FNorvaSettingsCoreUIThemeResolution
{
	UNorvaSettingsCoreUITheme* Theme = nullptr;
	/** The named object when it is not a theme of this framework's class (its values were copied into Theme). */
	UObject* Source = nullptr;
	FName PresetId;
	FSoftObjectPath Path;
	ENorvaSettingsCoreUIThemeResolutionKind Kind = ENorvaSettingsCoreUIThemeResolutionKind::Nothing;
};

namespace NorvaSettingsCoreUI
{
/**
 * Reads a theme reference: outer blanks and one pair of double quotes go;
 * "Preset:<id>" (any case) names a preset; Class'path' keeps the path; a text
 * starting with "/" is an asset path (a package path names its asset of the
 * same name); any other text is a preset id. Existence is not checked.
 */
FNorvaSettingsCoreUIThemeReference ParseThemeReference(const FString& Text);

/**
 * The theme a reference names: a new transient preset theme, a loaded or
 * loadable theme asset, or a copy of another product's theme; null on
 * failure, with the message and fix (Where names the setting in them).
 */
UNorvaSettingsCoreUITheme* ResolveThemeReference(const FNorvaSettingsCoreUIThemeReference& Reference, const FText& Where,
	UObject*& OutSource, FText& OutMessage, FText& OutFix);

/**
 * The project theme from the settings' Theme Source and the two shared
 * texts, reporting each failing candidate and falling back in order. An
 * equal previous resolution is returned unchanged, so a preset or copied
 * theme is not made again.
 */
FNorvaSettingsCoreUIThemeResolution ResolveProjectTheme(const UNorvaSettingsCoreUISettings& Settings, const FString& ConsoleValue,
	const FString& SharedEntry, const FNorvaSettingsCoreUIThemeResolution* Previous);

/**
 * Copies the source's reflected values into the target's properties of the
 * same name and element count: by value when both are exactly the same C++
 * type, else through the engine's text form (values that do not read are
 * dropped); other properties keep the target's values.
 */
void CopyThemeProperties(const UObject* Source, UNorvaSettingsCoreUITheme* Target);

/** The path's package is loaded or exists in the asset store. */
bool DoesAssetPackageExist(const FSoftObjectPath& Path);
} // namespace NorvaSettingsCoreUI
