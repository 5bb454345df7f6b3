// The settings screen's answers to the category screen's search: one item
// per setting row and per key mapping, in the list's order and under the
// list's headings; result rows made like list rows; the key column carried
// from a result to its row; a running search kept in step with settings
// that appear or disappear; and the search texts.

#include "Screen/NorvaSettingsScreen.h"

#include "Blueprint/WidgetTree.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "GameplayTagContainer.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Rows/NorvaSettingsKeyMappingRow.h"
#include "Rows/NorvaSettingsRow.h"
#include "Rows/NorvaSettingsRowClasses.h"
#include "Screen/NorvaSettingsScreenList.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsScreen"

namespace
{
/** The first key-mappings setting of the category; null without one. */
const UNorvaSetting* FindKeyList(const FNorvaSettingsCategory& Category)
{
	for (const UNorvaSetting* Setting : Category.Settings)
	{
		if (Setting && Setting->IsA<UNorvaSettingKeyMappings>())
		{
			return Setting;
		}
	}
	return nullptr;
}

/**
 * The items in the list's order: per shown category, every visible setting
 * that has a row class, and the key mappings of every shown key list once
 * the controls are ready. Without texts only categories and Ids are filled.
 */
void CollectSearchItems(const UNorvaSettingsScreen& Screen, TArray<FNorvaSettingsCoreUISearchEntry>& OutEntries, bool bWithTexts)
{
	UNorvaSettingsSubsystem* Settings = Screen.IsBound() ? Screen.FindSettingsSubsystem() : nullptr;
	FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	const UNorvaSettingsCollection* Collection = View ? View->GetCollection() : nullptr;
	if (!Collection)
	{
		return;
	}
	const TArray<FNorvaSettingsRowClassLayer> Layers = Screen.GetRowClassLayers();
	const bool bControlsReady = Settings->AreControlsReady();
	const TArray<FNorvaSettingsControlRow> Controls = bControlsReady ? Settings->GetControlRows() : TArray<FNorvaSettingsControlRow>();
	const TArray<int32>& CategoryIndices = Screen.GetCategoryIndices();
	for (int32 ScreenIndex = 0; ScreenIndex < CategoryIndices.Num(); ++ScreenIndex)
	{
		if (!Collection->Categories.IsValidIndex(CategoryIndices[ScreenIndex]))
		{
			continue;
		}
		NorvaSettingsUI::FSettingsScreenSections Headings;
		for (const UNorvaSetting* Setting : Collection->Categories[CategoryIndices[ScreenIndex]].Settings)
		{
			if (!Setting)
			{
				continue;
			}
			if (Setting->IsA<UNorvaSettingKeyMappings>())
			{
				// As in the list: a shown key list ends the heading before it, whether its rows are there yet or not.
				const bool bShown = NorvaSettingsUI::IsShownSetting(*View, Setting);
				Headings.AfterKeyList(bShown);
				for (int32 Index = 0; bShown && Index < Controls.Num(); ++Index)
				{
					FNorvaSettingsCoreUISearchEntry& Entry = OutEntries.AddDefaulted_GetRef();
					Entry.CategoryIndex = ScreenIndex;
					Entry.Key = Controls[Index].MappingName;
					if (bWithTexts)
					{
						Entry.Name = Controls[Index].DisplayName;
						Entry.Section = Controls[Index].DisplayCategory;
					}
				}
				continue;
			}
			FText Heading;
			Headings.StartsAt(*Setting, Heading);
			if (!NorvaSettingsUI::IsShownSetting(*View, Setting)
				|| !NorvaSettingsUI::ResolveRowClass(Layers, Setting->GetClass(), UNorvaSettingsSettingRow::StaticClass()))
			{
				continue;
			}
			FNorvaSettingsCoreUISearchEntry& Entry = OutEntries.AddDefaulted_GetRef();
			Entry.CategoryIndex = ScreenIndex;
			Entry.Key = Setting->Tag.GetTagName();
			if (!bWithTexts)
			{
				continue;
			}
			Entry.Name = View->GetDisplayName(Setting);
			Entry.Description = View->GetDescription(Setting);
			Entry.Section = Headings.GetCurrent();
			TArray<FNorvaSettingOption> Options;
			View->GetOptions(Setting, Options);
			for (const FNorvaSettingOption& Option : Options)
			{
				Entry.Options.Add(Option.DisplayName);
			}
			Entry.Keywords = Setting->GetKeywordList();
		}
	}
}
} // namespace

void UNorvaSettingsScreen::BuildSearchEntries(TArray<FNorvaSettingsCoreUISearchEntry>& OutEntries) const
{
	// Counting needs the same entries, not their names, descriptions and option lists.
	CollectSearchItems(*this, OutEntries, !IsCountingSearchEntries());
}

UNorvaSettingsCoreUIRow* UNorvaSettingsScreen::MakeSearchResultRow(const FNorvaSettingsCoreUISearchEntry& Entry)
{
	UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	const UNorvaSettingsCollection* Collection = View ? View->GetCollection() : nullptr;
	if (!Collection || !WidgetTree)
	{
		return nullptr;
	}
	FNorvaSettingsRowContext Context;
	Context.PlayerSettings = Settings;
	Context.PlayerIndex = FMath::Max(OwningPlayerIndex, 0);

	const FGameplayTag Tag = FGameplayTag::RequestGameplayTag(Entry.Key, false);
	if (UNorvaSetting* Setting = Tag.IsValid() ? View->FindSetting(Tag) : nullptr)
	{
		UClass* RowClass = NorvaSettingsUI::ResolveRowClass(GetRowClassLayers(), Setting->GetClass(), UNorvaSettingsSettingRow::StaticClass());
		UNorvaSettingsSettingRow* Row = RowClass ? WidgetTree->ConstructWidget<UNorvaSettingsSettingRow>(RowClass) : nullptr;
		if (!Row)
		{
			return nullptr;
		}
		Row->SetShownSetting(Setting);
		Row->InitRow(Context);
		BindRowRequests(Row);
		return Row;
	}

	// A key mapping: its row class is the one of the key list it belongs to, else of the first key list there is.
	const UNorvaSetting* KeyList = nullptr;
	if (const FNorvaSettingsCategory* Category = FindCollectionCategory(Entry.CategoryIndex))
	{
		KeyList = FindKeyList(*Category);
	}
	for (int32 Index = 0; !KeyList && Index < Collection->Categories.Num(); ++Index)
	{
		KeyList = FindKeyList(Collection->Categories[Index]);
	}
	FNorvaSettingsControlRow Control;
	if (!KeyList || !Settings->FindControlRow(Entry.Key, Control))
	{
		return nullptr;
	}
	UNorvaSettingsKeyMappingRow* Row = WidgetTree->ConstructWidget<UNorvaSettingsKeyMappingRow>(GetRowClassFor(KeyList));
	if (!Row)
	{
		return nullptr;
	}
	Row->InitRow(Context);
	Row->SetControlRow(Control);
	BindRowRequests(Row);
	return Row;
}

void UNorvaSettingsScreen::TransferRowState(UNorvaSettingsCoreUIRow* From, UNorvaSettingsCoreUIRow* To)
{
	const UNorvaSettingsKeyMappingRow* Result = Cast<UNorvaSettingsKeyMappingRow>(From);
	UNorvaSettingsKeyMappingRow* Target = Cast<UNorvaSettingsKeyMappingRow>(To);
	if (Result && Target)
	{
		// Picks only a column the mapping has a key slot in and that is not picked already.
		Target->PickColumn(Result->SelectedColumn);
	}
}

void UNorvaSettingsScreen::SyncSearchItems()
{
	TArray<FNorvaSettingsCoreUISearchEntry> Items;
	CollectSearchItems(*this, Items, false);
	TArray<FName> Ids;
	Ids.Reserve(Items.Num());
	for (const FNorvaSettingsCoreUISearchEntry& Item : Items)
	{
		Ids.Add(Item.Key);
	}
	if (Ids == SearchItemIds)
	{
		return;
	}
	SearchItemIds = MoveTemp(Ids);
	if (IsSearching())
	{
		// The index is built from the items again and the query runs on it.
		RebuildList();
	}
}

FText UNorvaSettingsScreen::GetSearchRuleText(bool bUnspaced) const
{
	return bUnspaced ? LOCTEXT("SearchRuleUnspaced", "What you type has to appear in a setting's name, description, options or other names.")
					 : LOCTEXT("SearchRule",
						   "Each word you type has to start a word in a setting's name, description, options or other names. Capitals and accents don't matter.");
}

FText UNorvaSettingsScreen::GetSearchCountText(int32 Count) const
{
	return FText::Format(LOCTEXT("SearchCount", "{0} {0}|plural(one=setting,other=settings)"), Count);
}

FText UNorvaSettingsScreen::GetSearchAllCountText(int32 Count) const
{
	return FText::Format(LOCTEXT("SearchAllCount", "All {0} {0}|plural(one=setting,other=settings)"), Count);
}

FText UNorvaSettingsScreen::GetSearchEmptyText() const { return LOCTEXT("SearchEmpty", "Type part of a setting's name, or what it changes."); }

FText UNorvaSettingsScreen::GetSearchNoMatchText(const FText& Query) const
{
	return FText::Format(LOCTEXT("SearchNoMatch", "No settings match \"{0}\"."), Query);
}

FText UNorvaSettingsScreen::GetSearchLimitText(int32 Shown, int32 Total) const
{
	return FText::Format(LOCTEXT("SearchLimit", "Showing {0} of {1}. Type more to narrow them down."), Shown, Total);
}

#undef LOCTEXT_NAMESPACE
