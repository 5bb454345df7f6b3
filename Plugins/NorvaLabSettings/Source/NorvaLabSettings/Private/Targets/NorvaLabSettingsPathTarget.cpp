/*
 * Translates a tour step's path, written in terms of pause entries, categories, setting rows and
 * dialogs, into the widget parts that the general path target can resolve. Resolve builds the list
 * through BuildWidgetParts and hands it to ResolveParts. Two kinds depend on the player's current
 * state: a category is looked up as a tab of the settings screen, and a row is picked from its
 * candidates by visibility and by the goals of the active step's condition. The remaining kinds
 * map directly to a screen class and a part kind.
 */
#include "Targets/NorvaLabSettingsPathTarget.h"

#include "Conditions/NorvaLabSettingsValueCondition.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Engine/LocalPlayer.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchScreen.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Menus/NorvaLabMenuScreens.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "NorvaSettingsUISubsystem.h"
#include "Profiles/NorvaSettingsProfilesScreen.h"
#include "Screen/NorvaSettingsScreen.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

#define LOCTEXT_NAMESPACE "NorvaLabSettingsPathTarget"

namespace
{
/** The Id of the settings screen's tab that shows the category, and the category's display name. */
FName FindCategoryTab(const ULocalPlayer* Player, const FGameplayTag& CategoryTag, FText& OutDisplayName)
{
	OutDisplayName = FText::GetEmpty();
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player);
	const UNorvaSettingsCollection* Collection = Settings ? Settings->GetSettingsCollection() : nullptr;
	const int32 Index = Collection
		? Collection->Categories.IndexOfByPredicate([&CategoryTag](const FNorvaSettingsCategory& Category) { return Category.Tag == CategoryTag; })
		: INDEX_NONE;
	// An unknown category leaves the name empty as well, so the caller adds no hint for it.
	if (Index == INDEX_NONE)
	{
		return NAME_None;
	}
	// Set before the screen is looked up, so the hint can name the category even while there is no
	// settings screen to find a tab on.
	OutDisplayName = Collection->Categories[Index].DisplayName;
	const UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(Player);
	const UNorvaSettingsScreen* Screen = UI ? UI->GetSettingsScreen() : nullptr;
	if (!Screen)
	{
		return NAME_None;
	}
	const TArray<int32>& Indices = Screen->GetCategoryIndices();
	for (int32 Tab = 0; Tab < Screen->Categories.Num(); ++Tab)
	{
		// Indices runs parallel to the screen's tabs and holds each tab's place in the collection,
		// so the two numberings can differ. With Indices 0, 2, 3 and a category at collection
		// index 2, the match is tab 1.
		if (Indices.IsValidIndex(Tab) && Indices[Tab] == Index)
		{
			return Screen->Categories[Tab].Id;
		}
	}
	return NAME_None;
}

/** The first visible row whose goal is still open; past the last open goal, the last visible row. */
FName ChooseRow(const ULocalPlayer* Player, const TArray<FGameplayTag>& Rows, const UNorvaLabSettingsValueCondition* Guided)
{
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player);
	const FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	FName Candidate = NAME_None;
	for (const FGameplayTag& Tag : Rows)
	{
		const UNorvaSetting* Setting = View ? View->FindSetting(Tag) : nullptr;
		// Hidden rows are passed over, as there is nothing on screen to point at; if no row is
		// visible the result stays NAME_None.
		if (!Setting || !View->IsSettingVisible(Setting))
		{
			continue;
		}
		// Stored before the goal is checked, so a loop that finds no open goal ends with the last
		// visible row. For rows A, B, C with goals on A and B, the choice is A, then B once A is
		// reached, then C.
		Candidate = Tag.GetTagName();
		// Without a value condition there are no goals to follow, so the first visible row wins.
		if (!Guided)
		{
			break;
		}
		const TArray<FNorvaLabSettingsGoal>& Goals = Guided->GetActiveGoals();
		const int32 GoalIndex = Goals.IndexOfByPredicate([&Tag](const FNorvaLabSettingsGoal& Goal) { return Goal.Setting == Tag; });
		// A row without an active goal does not stop the search; it is kept just as a fallback.
		if (GoalIndex != INDEX_NONE && !Guided->IsGoalReached(GoalIndex))
		{
			break;
		}
	}
	return Candidate;
}
} // namespace

// The parts are rebuilt on each call, so the path follows rows that appear or hide, goals that are
// reached and a screen that opens.
bool UNorvaLabSettingsPathTarget::Resolve(const FNorvaLabConditionContext& Context, FNorvaLabTargetPlacement& OutPlacement) const
{
	const TArray<FNorvaLabWidgetPart> WidgetParts = BuildWidgetParts(Context.Player);
	return UNorvaLabWidgetPathTarget::ResolveParts(WidgetParts, Context.Player, OutPlacement);
}

TArray<FNorvaLabWidgetPart> UNorvaLabSettingsPathTarget::BuildWidgetParts(const TWeakObjectPtr<ULocalPlayer>& Player) const
{
	TArray<FNorvaLabWidgetPart> WidgetParts;
	const ULocalPlayer* LocalPlayer = Player.Get();
	if (!LocalPlayer)
	{
		return WidgetParts;
	}
	// The step this target belongs to guides its row parts when its condition is a value condition.
	const UNorvaLabSettingsValueCondition* Guided = nullptr;
	const UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(LocalPlayer);
	if (const UNorvaLabGuideStep* Step = Guide ? Guide->GetActiveStep() : nullptr)
	{
		// Another step's goals must not steer this target's rows. When this target is not the
		// active step's, Guided stays null and ChooseRow takes the first visible row.
		if (Step->Target == this)
		{
			Guided = Cast<UNorvaLabSettingsValueCondition>(Step->Condition);
		}
	}

	for (const FNorvaLabSettingsPathPart& PathPart : Parts)
	{
		FNorvaLabWidgetPart& Part = WidgetParts.AddDefaulted_GetRef();
		// The settings screen is the default; the cases for the pause menu, profiles, first launch
		// and dialogs replace it below.
		Part.Screen = UNorvaSettingsScreen::StaticClass();
		Part.Name = PathPart.Name;
		Part.Hint = PathPart.Hint;
		switch (PathPart.Kind)
		{
		case ENorvaLabSettingsPathPartKind::PauseEntry:
			Part.Screen = UNorvaLabPauseMenu::StaticClass();
			Part.Kind = ENorvaLabWidgetPartKind::MenuEntry;
			// A hint given on the path part wins; the stock text fills in just for the Settings
			// entry.
			if (Part.Hint.IsEmpty() && PathPart.Name == FName("Settings"))
			{
				Part.Hint = LOCTEXT("OpenSettings", "Open Settings to continue.");
			}
			break;
		case ENorvaLabSettingsPathPartKind::Category:
		{
			FText DisplayName;
			Part.Kind = ENorvaLabWidgetPartKind::Category;
			// Replaces the name copied above with the tab's Id, which is NAME_None while the
			// screen or a matching tab is missing.
			Part.Name = FindCategoryTab(LocalPlayer, PathPart.Category, DisplayName);
			if (Part.Hint.IsEmpty() && !DisplayName.IsEmpty())
			{
				Part.Hint = FText::Format(LOCTEXT("GoToCategory", "Go to {0} to continue."), DisplayName);
			}
			break;
		}
		case ENorvaLabSettingsPathPartKind::Row:
			Part.Kind = ENorvaLabWidgetPartKind::Row;
			Part.Name = ChooseRow(LocalPlayer, PathPart.Rows, Guided);
			break;
		case ENorvaLabSettingsPathPartKind::Prompt:
			Part.Kind = ENorvaLabWidgetPartKind::Prompt;
			Part.bDim = true;
			break;
		case ENorvaLabSettingsPathPartKind::ScreenPart:
			Part.Kind = ENorvaLabWidgetPartKind::Part;
			Part.bDim = true;
			break;
		// Keeps the part's own Name instead of choosing one from Rows, which suits rows that are
		// not named by a setting tag.
		case ENorvaLabSettingsPathPartKind::KeyRow:
			Part.Kind = ENorvaLabWidgetPartKind::Row;
			break;
		case ENorvaLabSettingsPathPartKind::Figure:
			Part.Kind = ENorvaLabWidgetPartKind::Part;
			break;
		case ENorvaLabSettingsPathPartKind::ProfilesRow:
			Part.Screen = UNorvaSettingsProfilesScreen::StaticClass();
			Part.Kind = ENorvaLabWidgetPartKind::Row;
			break;
		case ENorvaLabSettingsPathPartKind::SetupRow:
			Part.Screen = UNorvaSettingsFirstLaunchScreen::StaticClass();
			Part.Kind = ENorvaLabWidgetPartKind::Row;
			// Takes the first tag as it stands, without the visibility and goal checks that
			// ChooseRow makes for the settings screen; an empty list gives NAME_None.
			Part.Name = PathPart.Rows.Num() > 0 ? PathPart.Rows[0].GetTagName() : NAME_None;
			break;
		case ENorvaLabSettingsPathPartKind::SetupPrompt:
			Part.Screen = UNorvaSettingsFirstLaunchScreen::StaticClass();
			Part.Kind = ENorvaLabWidgetPartKind::Prompt;
			break;
		case ENorvaLabSettingsPathPartKind::DialogPart:
		default:
			// A kind from a newer build of the tour reads as a dialog part.
			Part.Screen = UNorvaSettingsCoreUIDialog::StaticClass();
			Part.Kind = ENorvaLabWidgetPartKind::Part;
			break;
		}
	}
	return WidgetParts;
}

#undef LOCTEXT_NAMESPACE
