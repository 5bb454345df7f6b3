#pragma once
// Facts about the machine and the engine that the framework asks: Steam
// Deck, the operating system's accessibility preferences, the on-screen
// touch interface, the rule by which framework subsystems step aside for a
// game's own subclass, and text counted and cut by code points.

#include "CoreMinimal.h"
#include "Misc/CoreDelegates.h"

class UClass;

namespace NorvaSettingsCore
{
/**
 * norvasettingscore.steamdeck 1 or 0 answers at once; any other value uses
 * a detection made once per process (the SteamDeck environment variable,
 * the engine's handheld check, the processor's name). Any thread.
 */
bool IsSteamDeck();

/** The operating system's high-contrast mode is on. */
bool IsSystemHighContrastOn();
/** The operating system asks for no client-area animation (false when the query fails). */
bool IsSystemAnimationOff();
/** A screen reader is running. */
bool IsSystemScreenReaderRunning();

/** Slate runs and the engine would show its touch interface (always shown by the input settings, or Slate fakes touch). */
bool IsTouchInterfaceShown();

/** Platform facts changed; listeners re-apply platform defaults. Nothing in the framework broadcasts it. */
FSimpleMulticastDelegate& OnPlatformChanged();

/**
 * Whether some class derived from Class, directly or not, can stand in for
 * it: not abstract, deprecated or replaced by a newer version, and not a
 * Blueprint's skeleton or reinstancing class ("SKEL_", "REINST_").
 */
bool HasConcreteSubclass(const UClass* Class);

/**
 * Code points of the text. A character outside the Basic Multilingual Plane
 * is one code point; a lone encoded surrogate counts as one, and an encoded
 * high surrogate followed by an encoded low one counts as one together.
 */
int32 CountCodePoints(const FString& Text);
/** The first Count code points (a negative count counts as 0); never splits a character. */
FString LeftCodePoints(const FString& Text, int32 Count);
/** How many UTF-16 units the last code point takes: 0 for empty text, else 1 or 2. */
int32 GetLastCodePointLength(const FString& Text);
} // namespace NorvaSettingsCore
