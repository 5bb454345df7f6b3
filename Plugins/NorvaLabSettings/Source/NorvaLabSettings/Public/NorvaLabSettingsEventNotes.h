#pragma once
// The notes of every framework event and call the showcase records: what it
// means in the player's terms and whether and where its result was saved.

#include "CoreMinimal.h"

class FNorvaSettingsPlayerView;
class UNorvaSetting;
struct FNorvaLabCardNotes;
struct FNorvaLabEventRecord;
struct FNorvaLabSettingsNoteContext;

/** One recorded member and the handler that writes its notes. */
struct FNorvaLabSettingsEventNote
{
	/** The owning class's name without prefix. */
	FName Owner;
	FName Member;
	/** Writes the parts of the notes it knows; false when the notes are to be ignored. */
	bool (*Handler)(const FNorvaLabEventRecord& Record, const FNorvaLabSettingsNoteContext& Context, FNorvaLabCardNotes& OutNotes) = nullptr;
};

namespace NorvaLabSettings
{
/** The entry of the member; null when the product explains no such member. */
const FNorvaLabSettingsEventNote* FindEventNote(FName Owner, FName Member);
/** The settings' display names, in order, joined with ", ". */
FText JoinSettingNames(const FNorvaSettingsPlayerView& View, const TArray<UNorvaSetting*>& Settings);
} // namespace NorvaLabSettings
