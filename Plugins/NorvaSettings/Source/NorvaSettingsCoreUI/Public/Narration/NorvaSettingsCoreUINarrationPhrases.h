#pragma once
// The words narration speaks, so that every screen says things the same
// way: an element is read as its name, role, value and states separated by
// commas and ended with a period; counts have plural forms; sentences are
// joined with single blanks. Every text is localised in the namespace
// "NorvaSettingsCoreUINarrationPhrases". None of these keeps state.

#include "CoreMinimal.h"
#include "Narration/NorvaSettingsCoreUINarrationItem.h"

namespace NorvaSettingsCoreUINarrationPhrases
{
/** Drops one final period (and blanks after it); a text ending in "..." keeps it. */
FText StripFinalPeriod(const FText& Text);
/** Ends the text with a period unless it ends in ".", "?" or "!" (blank texts stay as they are). */
FText Sentence(const FText& Text);
/** Each non-blank text made a sentence, joined with single blanks. */
FText JoinSentences(const TArray<FText>& Texts);
/** The spoken line of a focused element: full, or brief (name, value, states and a tab's changes). */
FText ComposeLine(const FNorvaSettingsCoreUINarrationItem& Item, bool bBrief);

/** The role's spoken word; empty for None and unknown values. */
FText RoleWord(ENorvaSettingsCoreUINarrationRole Role);
/** The first character upper-cased as the current culture does it; the text itself when that changes nothing. */
FText CapitalizeFirst(const FText& Text);

FText ActiveState();
FText Changed();
FText ChangesReverted();
FText Cleared();
FText Empty();
FText Keyboard();
FText Warning();
FText RestartNeeded();

FText CategoryReset(const FText& CategoryName);
FText ChangesToApply(int32 Count);
FText Deleted(const FText& Name);
FText DialogTitle(const FText& Title);
/** "error" for a blank message, else "error, {0}" without the message's final period. */
FText ErrorState(const FText& Message);
/** "unavailable" for a blank reason, else "unavailable, {0}" without the reason's final period. */
FText UnavailableState(const FText& Reason);
FText Hint(const FText& KeyName, const FText& Action);
FText PairedHint(const FText& FirstKeyName, const FText& SecondKeyName, const FText& Action);
FText InUseState(int32 PlayerNumber);
FText Position(int32 Index, int32 Count);
FText ResultCount(int32 Count);
FText SecondsLeft(int32 Seconds);
FText ServerState(const FText& Value);
FText SharedKeyState(const FText& Names);
/** "Player {0}." with the 1-based player number. */
FText PlayerPrefix(int32 PlayerNumber);
} // namespace NorvaSettingsCoreUINarrationPhrases
