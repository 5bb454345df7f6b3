/*
 * Supplies the default entries of the main and pause menus, in the order they are shown, and the
 * title text. The constructor adds entries without an Id, and NameByAction then names them after
 * their actions. GetTitle falls back to the project's own title when none is set.
 */
#include "Menus/NorvaLabMenuDefinition.h"

#include "GeneralProjectSettings.h"
#include "Misc/App.h"

#define LOCTEXT_NAMESPACE "NorvaLabMenuDefinition"

namespace
{
// Leaves Id unset for NameByAction to fill. AlternateLabel is the text BuildMenuEntries swaps in
// for some actions when their state calls for it.
FNorvaLabMenuEntry MakeEntry(const FText& Label, ENorvaLabMenuAction Action, bool bAskFirst = false, const FText& AlternateLabel = FText::GetEmpty())
{
	FNorvaLabMenuEntry Entry;
	Entry.Label = Label;
	Entry.Action = Action;
	Entry.bAskFirst = bAskFirst;
	Entry.AlternateLabel = AlternateLabel;
	return Entry;
}

/** The enumerator's short name. */
FName ActionName(ENorvaLabMenuAction Action)
{
	const UEnum* Enum = StaticEnum<ENorvaLabMenuAction>();
	return FName(*Enum->GetNameStringByValue(static_cast<int64>(Action)));
}

// Gives an entry without an Id its action's name, so the Quit entry gets the Id "Quit". An Id
// already set is kept. Two unnamed entries with the same action in one list would end up with the
// same Id.
void NameByAction(TArray<FNorvaLabMenuEntry>& Entries)
{
	for (FNorvaLabMenuEntry& Entry : Entries)
	{
		// The placeholders stand for other entries and keep no identity of their own.
		if (Entry.Id.IsNone() && Entry.Action != ENorvaLabMenuAction::ProductEntries && Entry.Action != ENorvaLabMenuAction::ExtensionEntries)
		{
			Entry.Id = ActionName(Entry.Action);
		}
	}
}
} // namespace

UNorvaLabMenuDefinition::UNorvaLabMenuDefinition()
{
	using A = ENorvaLabMenuAction;
	Title = LOCTEXT("Title", "Norva");
	PauseTitle = LOCTEXT("PauseTitle", "Paused");
	const FText StartGuide = LOCTEXT("StartGuide", "Start Guide");
	const FText ContinueGuide = LOCTEXT("ContinueGuide", "Continue Guide");
	const FText Chapters = LOCTEXT("Chapters", "Chapters");
	const FText ProductEntries = LOCTEXT("ProductEntries", "Product Entries");
	const FText Look = LOCTEXT("Look", "Layout and Theme");
	const FText Players = LOCTEXT("Players", "Players");

	MainMenuEntries.Add(MakeEntry(LOCTEXT("Explore", "Explore"), A::Explore));
	MainMenuEntries.Add(MakeEntry(StartGuide, A::StartGuide, false, ContinueGuide));
	MainMenuEntries.Add(MakeEntry(Chapters, A::Chapters));
	// Marks the place where the products' own entries go; BuildMenuEntries replaces it, so this
	// label does not appear in the built menu.
	MainMenuEntries.Add(MakeEntry(ProductEntries, A::ProductEntries));
	MainMenuEntries.Add(MakeEntry(Look, A::Look));
	MainMenuEntries.Add(MakeEntry(Players, A::Players));
	MainMenuEntries.Add(MakeEntry(LOCTEXT("Quit", "Quit"), A::Quit, true));

	PauseMenuEntries.Add(MakeEntry(LOCTEXT("Resume", "Resume"), A::Resume));
	// BuildMenuEntries puts the guide's current choices directly before this entry, so moving it
	// moves them as well.
	PauseMenuEntries.Add(MakeEntry(LOCTEXT("SkipStep", "Skip Step"), A::SkipStep));
	PauseMenuEntries.Add(MakeEntry(LOCTEXT("SkipChapter", "Skip Chapter"), A::SkipChapter));
	PauseMenuEntries.Add(MakeEntry(StartGuide, A::StartGuide, false, ContinueGuide));
	PauseMenuEntries.Add(MakeEntry(ProductEntries, A::ProductEntries));
	PauseMenuEntries.Add(MakeEntry(Chapters, A::Chapters));
	PauseMenuEntries.Add(MakeEntry(LOCTEXT("InputTester", "Input Tester"), A::InputTester, false, LOCTEXT("HideInputTester", "Hide Input Tester")));
	PauseMenuEntries.Add(MakeEntry(Look, A::Look));
	PauseMenuEntries.Add(MakeEntry(Players, A::Players));
	PauseMenuEntries.Add(MakeEntry(LOCTEXT("HideGuide", "Hide Guide and Panel"), A::ToggleGuide, false, LOCTEXT("ShowGuide", "Show Guide and Panel")));
	PauseMenuEntries.Add(MakeEntry(LOCTEXT("ExtensionEntries", "Extension Entries"), A::ExtensionEntries));
	PauseMenuEntries.Add(MakeEntry(LOCTEXT("MainMenu", "Main Menu"), A::MainMenu, true, LOCTEXT("AllProducts", "All Products")));
	PauseMenuEntries.Add(MakeEntry(LOCTEXT("QuitGame", "Quit Game"), A::Quit, true));

	// Runs after the lists are complete, since entries added later would be left without an Id.
	NameByAction(MainMenuEntries);
	NameByAction(PauseMenuEntries);
}

// A title that is set wins. Otherwise the project's displayed title serves as a format pattern, so
// "{GameName} Demo" in a project named Sample becomes "Sample Demo"; if that is empty too, the
// result is the project name alone.
FText UNorvaLabMenuDefinition::GetTitle() const
{
	if (!Title.IsEmpty())
	{
		return Title;
	}
	const UGeneralProjectSettings* Project = GetDefault<UGeneralProjectSettings>();
	FFormatNamedArguments Arguments;
	Arguments.Add(TEXT("GameName"), FText::FromString(FApp::GetProjectName()));
	const FText Format = Project && !Project->ProjectDisplayedTitle.IsEmpty() ? Project->ProjectDisplayedTitle : LOCTEXT("DefaultTitle", "{GameName}");
	return FText::Format(Format, Arguments);
}

#undef LOCTEXT_NAMESPACE
