// What a chapter of the settings tour changed: the rows its steps point at,
// their values when it started, and the ones that differ now.

#include "NorvaLabSettingsProduct.h"

#include "Engine/LocalPlayer.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Targets/NorvaLabSettingsPathTarget.h"

// Keeps the text values of a chapter's rows from its start and later turns the ones that differ
// into display lines. HandleChapterStarted fills ChapterValues for one chapter and one player, and
// GetChapterChanges compares that record with the current view, so the start has to run first and
// a later start replaces the record. With no view to read from, neither of them does more.
#define LOCTEXT_NAMESPACE "NorvaLabSettingsProduct"

namespace
{
const FNorvaSettingsPlayerView* GetView(const ULocalPlayer* Player)
{
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player);
	return Settings ? Settings->GetPlayerView() : nullptr;
}

/** The rows the chapter's path targets name, first seen first, each once. */
TArray<FGameplayTag> CollectChapterRows(const UNorvaLabGuideChapter& Chapter)
{
	TArray<FGameplayTag> Tags;
	for (const UNorvaLabGuideStep* Step : Chapter.Steps)
	{
		// Steps that point at something else, such as a floor mark, add no rows.
		const UNorvaLabSettingsPathTarget* Target = Step ? Cast<UNorvaLabSettingsPathTarget>(Step->Target) : nullptr;
		if (!Target)
		{
			continue;
		}
		for (const FNorvaLabSettingsPathPart& Part : Target->Parts)
		{
			if (Part.Kind != ENorvaLabSettingsPathPartKind::Row)
			{
				continue;
			}
			for (const FGameplayTag& Tag : Part.Rows)
			{
				Tags.AddUnique(Tag);
			}
		}
	}
	return Tags;
}
} // namespace

void UNorvaLabSettingsProduct::HandleChapterStarted(ULocalPlayer* Player, FName InChapterId)
{
	ChapterId = InChapterId;
	ChapterPlayer = Player;
	// Emptied before the lookups, so a missing view or chapter never leaves the previous chapter's
	// values under the new id.
	ChapterValues.Empty();
	const FNorvaSettingsPlayerView* View = GetView(Player);
	UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(Player);
	const UNorvaLabGuideChapter* Chapter = Guide ? Guide->FindChapter(InChapterId) : nullptr;
	if (!View || !Chapter)
	{
		return;
	}
	for (const FGameplayTag& Tag : CollectChapterRows(*Chapter))
	{
		const UNorvaSetting* Setting = View->FindSetting(Tag);
		FString Value;
		// A row whose value can't be read gets no entry and so is never listed as changed.
		if (Setting && Setting->HasValue() && View->GetValue(Setting, Value))
		{
			ChapterValues.Add({Tag, Value});
		}
	}
}

void UNorvaLabSettingsProduct::GetChapterChanges(ULocalPlayer* Player, FName InChapterId, TArray<FText>& InOutChanges)
{
	// The null test is needed as well: a player that is gone also makes ChapterPlayer.Get() null,
	// and two nulls would match.
	if (InChapterId != ChapterId || !Player || Player != ChapterPlayer.Get())
	{
		return;
	}
	const FNorvaSettingsPlayerView* View = GetView(Player);
	if (!View)
	{
		return;
	}
	for (const FNorvaLabSettingsChapterValue& Entry : ChapterValues)
	{
		const UNorvaSetting* Setting = View->FindSetting(Entry.Tag);
		FString Value;
		if (!Setting || !View->GetValue(Setting, Value))
		{
			continue;
		}
		// Changed and changed back, in any letter case, is no change.
		if (Value.Equals(Entry.Value, ESearchCase::IgnoreCase))
		{
			continue;
		}
		InOutChanges.Add(FText::Format(LOCTEXT("Change", "{0} ({1})"), View->GetDisplayName(Setting), View->GetDisplayValue(Setting)));
	}
}

#undef LOCTEXT_NAMESPACE
