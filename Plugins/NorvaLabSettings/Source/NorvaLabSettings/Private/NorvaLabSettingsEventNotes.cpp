#include "NorvaLabSettingsEventNotes.h"

#include "Model/NorvaSettingsPlayerView.h"

#define LOCTEXT_NAMESPACE "NorvaLabSettingsNotes"

namespace NorvaLabSettings
{
const FNorvaLabSettingsEventNote* FindEventNote(FName Owner, FName Member)
{
	// The notes of the recorded members come with their handlers.
	static const TArray<FNorvaLabSettingsEventNote> Table;
	return Table.FindByPredicate([Owner, Member](const FNorvaLabSettingsEventNote& Entry) { return Entry.Owner == Owner && Entry.Member == Member; });
}

FText JoinSettingNames(const FNorvaSettingsPlayerView& View, const TArray<UNorvaSetting*>& Settings)
{
	const FString Separator = LOCTEXT("ListSeparator", ", ").ToString();
	FString Joined;
	for (const UNorvaSetting* Setting : Settings)
	{
		if (!Joined.IsEmpty())
		{
			Joined += Separator;
		}
		Joined += View.GetDisplayName(Setting).ToString();
	}
	return FText::FromString(Joined);
}
} // namespace NorvaLabSettings

#undef LOCTEXT_NAMESPACE
