// Menu entries into behaviour: which entries a menu shows and with which
// label, the products' and extensions' own entries in place of the
// placeholders, the confirmation first, and what each action does.

#include "Dock/NorvaLabDockSubsystem.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "Game/NorvaLabPlayerController.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetSystemLibrary.h"
#include "Menus/NorvaLabMenuDefinition.h"
#include "Menus/NorvaLabMenuScreens.h"
#include "Menus/NorvaLabMenuSubsystem.h"
#include "NorvaLabProjectSettings.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Products/NorvaLabProduct.h"
#include "Products/NorvaLabProductSubsystem.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"

#define LOCTEXT_NAMESPACE "NorvaLabMenuSubsystem"

// Runs an entry, first asking for confirmation where the entry wants it. Both paths end in
// ExecuteMenuEntry, which asks nothing itself, so menus and buttons should come through here.
void UNorvaLabMenuSubsystem::RunMenuEntry(const FNorvaLabMenuEntry& Entry)
{
	UNorvaSettingsCoreUIStackSubsystem* Stack = GetStack();
	// Runs at once when no question is wanted or there is no stack to show one on. Main Menu also
	// skips the question when no main menu level is set, because ExecuteMenuEntry then opens no
	// level and the warning about lost progress would not apply.
	if (!Entry.bAskFirst || !Stack || (Entry.Action == ENorvaLabMenuAction::MainMenu && UNorvaLabProjectSettings::Get()->MainMenuLevel.IsNull()))
	{
		ExecuteMenuEntry(Entry);
		return;
	}
	FNorvaSettingsCoreUIDialogOptions Options;
	switch (Entry.Action)
	{
	case ENorvaLabMenuAction::MainMenu:
		Options.Title = LOCTEXT("MainMenuTitle", "Return to the main menu?");
		Options.Message = LOCTEXT("ProgressLost", "Progress since your last save is lost.");
		Options.ConfirmVariant = ENorvaSettingsCoreUIButtonVariant::Danger;
		break;
	case ENorvaLabMenuAction::Quit:
		Options.Title = LOCTEXT("QuitTitle", "Quit the game?");
		Options.Message = LOCTEXT("ProgressLost", "Progress since your last save is lost.");
		Options.ConfirmVariant = ENorvaSettingsCoreUIButtonVariant::Danger;
		break;
	default:
		Options.Title = FText::Format(LOCTEXT("AskTitle", "{0}?"), Entry.Label);
		Options.ConfirmVariant = ENorvaSettingsCoreUIButtonVariant::Primary;
		break;
	}
	// The entry's own question replaces the title and drops the standard message, but the confirm
	// button keeps the style chosen above. A Quit entry with its own question is still styled as
	// Danger, without the progress warning.
	if (!Entry.Question.IsEmpty())
	{
		Options.Title = Entry.Question;
		Options.Message = FText::GetEmpty();
	}
	Options.ConfirmText = Entry.Label;
	Options.CancelText = LOCTEXT("Cancel", "Cancel");
	Options.CancelVariant = ENorvaSettingsCoreUIButtonVariant::Secondary;
	Options.CountdownSeconds = 0.f;
	Options.TimeoutResult = ENorvaSettingsCoreUIDialogResult::Cancelled;
	UNorvaSettingsCoreUIDialog* Dialog = Stack->ShowDialog(Options);
	if (!Dialog)
	{
		// If the dialog cannot be shown the action is dropped rather than run unconfirmed.
		return;
	}
	// The entry as it was when asked: later menu changes do not change what is confirmed.
	TWeakObjectPtr<UNorvaLabMenuSubsystem> WeakThis(this);
	Dialog->OnDialogResultNative.AddLambda([WeakThis, Copy = Entry](ENorvaSettingsCoreUIDialogResult Result) {
		UNorvaLabMenuSubsystem* Menus = WeakThis.Get();
		if (Menus && Result == ENorvaSettingsCoreUIDialogResult::Confirmed)
		{
			Menus->ExecuteMenuEntry(Copy);
		}
	});
}

// Carries out the action without asking. The subsystems looked up here may be missing, so the
// cases that use them check first and otherwise do nothing.
void UNorvaLabMenuSubsystem::ExecuteMenuEntry(const FNorvaLabMenuEntry& Entry)
{
	using A = ENorvaLabMenuAction;
	ULocalPlayer* Player = GetLocalPlayer();
	UWorld* World = Player ? Player->GetWorld() : nullptr;
	UNorvaSettingsCoreUIStackSubsystem* Stack = GetStack();
	UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(Player);
	UNorvaLabProductSubsystem* Products = UNorvaLabProductSubsystem::Get(Player);
	const UNorvaLabProjectSettings* Settings = UNorvaLabProjectSettings::Get();
	switch (Entry.Action)
	{
	case A::Resume:
		CloseScreens();
		return;
	case A::Explore:
		Explore();
		return;
	case A::Look:
		OpenLook();
		return;
	case A::Players:
		OpenPlayers();
		return;
	case A::OpenScreen:
		// A class that cannot be loaded is reported as a setup problem. One that loads while there
		// is no stack ends quietly.
		if (UClass* Class = NorvaLabUI::LoadSettingClass(Entry.Screen.ToSoftObjectPath(), UNorvaSettingsCoreUIScreen::StaticClass()))
		{
			if (Stack)
			{
				Stack->PushScreen(Class);
			}
			return;
		}
		NorvaSettingsCore::ReportSetupProblem(GetMenuDefinition(), 1,
			FText::Format(LOCTEXT("MissingEntryScreen", "Norva Showcase: the menu entry {0} opens the screen {1}, which cannot be loaded, so it does nothing."),
				Entry.Label, FText::FromString(Entry.Screen.ToString())),
			LOCTEXT("MissingEntryScreenFix", "Pick the entry's Screen again in the menu definition (the Blueprint may have been renamed or deleted)."));
		return;
	case A::OpenLevel:
		CloseScreens();
		if (World)
		{
			// An entry without a level of its own opens the project's PlayLevel; IsEntryShown
			// hides the entry when neither is set.
			UGameplayStatics::OpenLevelBySoftObjectPtr(World, Entry.Level.IsNull() ? Settings->PlayLevel : Entry.Level, true, FString());
		}
		return;
	case A::MainMenu:
		CloseScreens();
		// With a main menu level set, going back means loading that level. Without one the player
		// stays in the current level and ReturnToMainMenu does the work.
		if (!Settings->MainMenuLevel.IsNull())
		{
			if (World)
			{
				UGameplayStatics::OpenLevelBySoftObjectPtr(World, Settings->MainMenuLevel, true, FString());
			}
			return;
		}
		ReturnToMainMenu();
		return;
	case A::Quit:
		if (World)
		{
			// Player needs no check of its own, because World is only non-null when it was taken
			// from a player.
			UKismetSystemLibrary::QuitGame(World, Player->GetPlayerController(World), EQuitPreference::Quit, false);
		}
		return;
	case A::StartGuide:
		if (Guide && Player)
		{
			Explore();
			Guide->Continue(Player);
		}
		return;
	case A::Chapters:
		if (Stack)
		{
			Stack->PushScreen(UNorvaLabChaptersScreen::StaticClass());
		}
		return;
	case A::SkipStep:
		if (Guide)
		{
			// Screens are closed before the guide acts, so a screen the guide might open in
			// response is not closed along with the menu. The other guide cases keep the same
			// order.
			CloseScreens();
			Guide->SkipStep();
		}
		return;
	case A::SkipChapter:
		if (Guide)
		{
			CloseScreens();
			Guide->SkipChapter();
		}
		return;
	case A::InputTester:
		if (UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(Player))
		{
			CloseScreens();
			// BuildMenuEntries reads the same flag to choose between the entry's two labels.
			Dock->bShowTester = !Dock->bShowTester;
			Dock->Refresh();
		}
		return;
	case A::ToggleGuide:
		if (Guide)
		{
			CloseScreens();
			Guide->SetHidden(!Guide->IsHidden());
		}
		return;
	case A::Extension:
		// ProductId holds the extension's id here, as AddOwn stores it. The screens are not
		// closed, so whether the menu stays open is left to the extension; product entries work
		// the same way.
		if (UNorvaLabExtension* Extension = Products ? Products->FindExtension(Entry.ProductId) : nullptr; Extension && Player)
		{
			Extension->RunMenuEntry(Entry.Id, Player);
		}
		return;
	case A::Product:
		if (UNorvaLabProduct* Product = Products ? Products->FindProduct(Entry.ProductId) : nullptr; Product && Player)
		{
			Product->RunMenuEntry(Entry.Id, Player);
		}
		return;
	case A::GuideChoice:
		if (Guide)
		{
			CloseScreens();
			Guide->HandleChoice(Entry.Id);
		}
		return;
	default:
		// Actions without a case above only announce their Id, and whatever they do is up to the
		// listeners.
		OnMenuEntrySelected.Broadcast(Entry.Id);
		return;
	}
}

// Tells whether an entry makes sense right now for this player. BuildMenuEntries and the hub's
// shared row both filter with it.
bool UNorvaLabMenuSubsystem::IsEntryShown(const FNorvaLabMenuEntry& Entry)
{
	using A = ENorvaLabMenuAction;
	ULocalPlayer* Player = GetLocalPlayer();
	UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(Player);
	const UNorvaLabProjectSettings* Settings = UNorvaLabProjectSettings::Get();
	switch (Entry.Action)
	{
	// The placeholders are not entries themselves; BuildMenuEntries expands them before it gets to
	// this check.
	case A::ProductEntries:
	case A::ExtensionEntries:
		return false;
	case A::OpenScreen:
		return !Entry.Screen.IsNull();
	case A::OpenLevel:
		return !Entry.Level.IsNull() || !Settings->PlayLevel.IsNull();
	case A::MainMenu:
	{
		// A main menu level can be loaded from anywhere. Without one, the entry needs a menu
		// camera to return to in the current level.
		if (!Settings->MainMenuLevel.IsNull())
		{
			return true;
		}
		const ANorvaLabPlayerController* Controller = GetShowcaseController();
		return Controller && Controller->FindMenuCamera();
	}
	case A::StartGuide:
	case A::Chapters:
		return Guide && Guide->GetChapters().Num() > 0;
	case A::SkipStep:
	case A::SkipChapter:
	case A::GuideChoice:
		// Needs a running chapter and this player as the guide's player, so with several local
		// players the others are not offered its skips and choices.
		return Guide && Guide->GetActiveChapter() && Player && Guide->GetGuidePlayer() == Player;
	case A::InputTester:
	{
		const ANorvaLabPlayerController* Controller = GetShowcaseController();
		return Controller && !Controller->IsInMenu();
	}
	case A::ToggleGuide:
	{
		// The toggle covers the guide and the panel, so either chapters or card sources are reason
		// enough to show it.
		if (Guide && Guide->GetChapters().Num() > 0)
		{
			return true;
		}
		UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(Player);
		return Events && Events->GetCardSources().Num() > 0;
	}
	default:
		return true;
	}
}

// Turns a menu definition's entries into the list to display, keeping their order and expanding
// placeholders in place. MenuPlacement 1 is the pause menu and any other value counts as the main
// menu. A given Product limits the product entries to its own; null takes them from all products.
TArray<FNorvaLabMenuEntry> UNorvaLabMenuSubsystem::BuildMenuEntries(const TArray<FNorvaLabMenuEntry>& SourceEntries, int32 MenuPlacement, UNorvaLabProduct* Product)
{
	using A = ENorvaLabMenuAction;
	ULocalPlayer* Player = GetLocalPlayer();
	UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(Player);
	UNorvaLabProductSubsystem* Products = UNorvaLabProductSubsystem::Get(Player);
	UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(Player);
	const bool bPause = MenuPlacement == 1;
	const auto IsForThisMenu = [bPause](const FNorvaLabProductEntry& Own) { return bPause ? Own.bPauseMenu : Own.bMainMenu; };
	// Turns a product's or extension's own entries into menu entries, leaving out those not meant
	// for this menu. OwnerId goes into ProductId, by which ExecuteMenuEntry finds the owner again.
	// They never ask first here.
	const auto AddOwn = [&IsForThisMenu](TArray<FNorvaLabMenuEntry>& Out, const TArray<FNorvaLabProductEntry>& Own, A Action, FName OwnerId) {
		for (const FNorvaLabProductEntry& Item : Own)
		{
			if (!IsForThisMenu(Item))
			{
				continue;
			}
			FNorvaLabMenuEntry Made;
			Made.Label = Item.Label;
			Made.Action = Action;
			Made.Id = Item.Id;
			Made.ProductId = OwnerId;
			Made.bAskFirst = false;
			Out.Add(Made);
		}
	};

	TArray<FNorvaLabMenuEntry> Result;
	for (const FNorvaLabMenuEntry& Source : SourceEntries)
	{
		if (Source.Action == A::ExtensionEntries)
		{
			if (Products)
			{
				for (const UNorvaLabExtension* Extension : Products->Extensions)
				{
					if (Extension)
					{
						TArray<FNorvaLabProductEntry> Own;
						Extension->AddMenuEntries(Own);
						AddOwn(Result, Own, A::Extension, Extension->GetExtensionId());
					}
				}
			}
			continue;
		}
		if (Source.Action == A::ProductEntries)
		{
			TArray<UNorvaLabProduct*> List;
			if (Product)
			{
				List.Add(Product);
			}
			else if (Products)
			{
				List = Products->GetProducts();
			}
			for (const UNorvaLabProduct* Each : List)
			{
				if (Each)
				{
					TArray<FNorvaLabProductEntry> Own;
					Each->AddMenuEntries(Own);
					AddOwn(Result, Own, A::Product, Each->GetProductId());
				}
			}
			continue;
		}
		if (!IsEntryShown(Source))
		{
			continue;
		}
		if (bPause)
		{
			// A guide already in a chapter needs no start or continue entry in the pause menu.
			if (Source.Action == A::StartGuide && Guide && Guide->GetActiveChapter())
			{
				continue;
			}
			// IsEntryShown has already confirmed a running chapter for this player. With two
			// choices the menu reads choice, choice, Skip Step; if Skip Step is not in the source
			// list, the choices do not appear either.
			if (Source.Action == A::SkipStep && Guide)
			{
				for (const FNorvaLabGuideChoice& Choice : Guide->GetChoices())
				{
					FNorvaLabMenuEntry Made;
					Made.Label = Choice.Label;
					Made.Action = A::GuideChoice;
					Made.Id = Choice.Id;
					Result.Add(Made);
				}
			}
		}
		// Label and caption are changed on a copy, so the definition keeps its original texts for
		// the next build.
		FNorvaLabMenuEntry Copy = Source;
		if (!Source.AlternateLabel.IsEmpty())
		{
			// Set when the entry's second label fits the current state, such as a guide that can
			// be continued or a tester already showing. Other actions keep their normal label even
			// if they have an alternate.
			bool bAlternate = false;
			switch (Source.Action)
			{
			case A::StartGuide:
				bAlternate = Guide && Guide->CanContinue();
				break;
			case A::InputTester:
				bAlternate = Dock && Dock->bShowTester;
				break;
			case A::ToggleGuide:
				bAlternate = Guide && Guide->IsHidden();
				break;
			case A::MainMenu:
				bAlternate = Products && Products->ShouldShowHub();
				break;
			default:
				break;
			}
			if (bAlternate)
			{
				Copy.Label = Source.AlternateLabel;
			}
		}
		if (Source.Action == A::StartGuide)
		{
			Copy.Caption = Guide ? Guide->GetContinueCaption() : FText::GetEmpty();
		}
		Result.Add(Copy);
	}
	return Result;
}

#undef LOCTEXT_NAMESPACE
