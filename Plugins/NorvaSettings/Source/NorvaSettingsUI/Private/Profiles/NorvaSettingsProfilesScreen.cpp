/*
 * Lists a player's profiles and leads through using, creating, renaming and deleting them.
 * Activating a row opens a menu or the name dialog; their answers come back through weakly bound
 * callbacks, which look up the settings subsystem again before acting. Using or creating a profile
 * first passes AskWaitingChanges, so that unapplied changes are settled before the switch. The
 * rows are a copy of the subsystem's data: OnProfilesChanged rebuilds them all, and Rows,
 * LastChosenProfile and the focus helpers carry the player's place across.
 */
#include "Profiles/NorvaSettingsProfilesScreen.h"

#include "Screens/NorvaSettingsCoreUIDialog.h"

#include "Blueprint/WidgetTree.h"
#include "Components/ScrollBox.h"
#include "Components/ScrollBoxSlot.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Controls/NorvaSettingsControlTypes.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Engine/LocalPlayer.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Profiles/NorvaSettingsChoiceDialog.h"
#include "Profiles/NorvaSettingsProfileNameDialog.h"
#include "Profiles/NorvaSettingsProfileRow.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSharedSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsProfilesScreen"

namespace
{
// Answers and prompts are told apart by these ids, since their labels are translated. A cancel
// answer matches no branch in the handlers and so changes nothing.
const FName ChooseId("Choose");
const FName CloseId("Close");
const FName UseId("Use");
const FName RenameId("Rename");
const FName DeleteId("Delete");
const FName CancelId("Cancel");
const FName DiscardId("Discard");
const FName ApplyId("Apply");

/** Rows show their state beside the name in a column this wide. */
constexpr float StateColumnWidth = 200.f;

FNorvaSettingsDialogChoice MakeChoice(FName Id, const FText& Label, ENorvaSettingsCoreUIButtonVariant Variant)
{
	FNorvaSettingsDialogChoice Choice;
	Choice.Id = Id;
	Choice.Label = Label;
	Choice.Variant = Variant;
	return Choice;
}

// Read on each call, so a list rebuild or a new name dialog works with the limits as they are at
// that moment.
FNorvaSettingsProfileLimits GetLimits() { return FNorvaSettingsProfileLimits::FromProjectSettings(); }
} // namespace

UNorvaSettingsSubsystem* UNorvaSettingsProfilesScreen::FindSettings() const { return UNorvaSettingsSubsystem::Get(GetOwningLocalPlayer()); }

// Copies the match into OutProfile and leaves it untouched on failure. Callers keep an id and ask
// again later, so a profile that has gone in the meantime is noticed.
bool UNorvaSettingsProfilesScreen::FindProfile(FName Id, FNorvaSettingsProfileInfo& OutProfile) const
{
	const UNorvaSettingsSubsystem* Settings = FindSettings();
	if (!Settings || Id.IsNone())
	{
		return false;
	}
	for (const FNorvaSettingsProfileInfo& Profile : Settings->GetProfiles())
	{
		if (Profile.Id == Id)
		{
			OutProfile = Profile;
			return true;
		}
	}
	return false;
}

// --- Tree, theme, area ---

void UNorvaSettingsProfilesScreen::BuildPanelBody(UVerticalBox* InColumn)
{
	using namespace NorvaSettingsCoreUI;
	ProfileList = WidgetTree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName("ProfileList"));
	ProfileList->SetScrollBarVisibility(ESlateVisibility::Collapsed);
	// The list takes the height the other parts leave over and scrolls within it, which keeps the
	// limit text and prompts in view.
	AddToVerticalBox(InColumn, ProfileList, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill);
	UNorvaSettingsCoreUIText* Limit = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("LimitText"));
	Limit->SetAutoWrapText(true);
	Limit->SetVisibility(ESlateVisibility::Collapsed);
	AddToVerticalBox(InColumn, Limit, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	LimitText = Limit;
	PromptBar = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPromptBar>(UNorvaSettingsCoreUIPromptBar::StaticClass(), FName("PromptBar"));
	AddToVerticalBox(InColumn, PromptBar, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Fill);
}

void UNorvaSettingsProfilesScreen::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	Super::ApplyTheme(View);
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	NorvaSettingsCoreUI::StyleText(LimitText, View, ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::TextMuted);
	const TPair<UWidget*, float> Tops[] = {{ProfileList, Sizes.Space5}, {LimitText, Sizes.Space4}, {PromptBar, Sizes.Space5}};
	for (const TPair<UWidget*, float>& Top : Tops)
	{
		if (UVerticalBoxSlot* Slot = Top.Key ? Cast<UVerticalBoxSlot>(Top.Key->Slot) : nullptr)
		{
			Slot->SetPadding(FMargin(0.f, Top.Value * D, 0.f, 0.f));
		}
	}
	// Covers the rows that exist when the theme changes; rows built later get the same layout in
	// HandleProfilesChanged.
	for (UNorvaSettingsProfileRow* Row : Rows)
	{
		if (Row)
		{
			Row->SetValueLayout(false, StateColumnWidth);
		}
	}
}

void UNorvaSettingsProfilesScreen::OnAreaChanged()
{
	Super::OnAreaChanged();
	if (PromptBar)
	{
		PromptBar->SetAvailableWidth(GetPanelWidthForArea());
	}
}

// --- Showing and closing ---

void UNorvaSettingsProfilesScreen::OnShown()
{
	UNorvaSettingsSubsystem* Settings = FindSettings();
	// Binds just when the subsystem differs from the stored one, because adding the same dynamic
	// delegate twice is an error in Unreal. An old subsystem is released first, so its changes no
	// longer rebuild this list.
	if (Settings != SettingsSubsystem.Get())
	{
		if (UNorvaSettingsSubsystem* Old = SettingsSubsystem.Get())
		{
			Old->OnProfilesChanged.RemoveDynamic(this, &UNorvaSettingsProfilesScreen::HandleProfilesChanged);
		}
		if (Settings)
		{
			Settings->OnProfilesChanged.AddDynamic(this, &UNorvaSettingsProfilesScreen::HandleProfilesChanged);
		}
		SettingsSubsystem = Settings;
	}
	if (!bPromptsBound && PromptBar)
	{
		bPromptsBound = true;
		PromptBar->SetOwningPlayerIndex(OwningPlayerIndex);
		PromptBar->OnPromptClickedNative.AddUObject(this, &UNorvaSettingsProfilesScreen::HandlePromptClicked);
	}
	SetTexts(LOCTEXT("Title", "Profiles"), MakeExplainer());
	// The first showing fills the list. On later ones, such as a return from a dialog, the rows
	// stay as they are and keep their focus marks; changes come through OnProfilesChanged.
	if (!bListBuilt)
	{
		bListBuilt = true;
		HandleProfilesChanged();
		SetPrompts();
	}
}

// Unbinds from the stored subsystem and not from a fresh lookup, which might give another one or
// none by now. The reset lets a later OnShown bind again.
void UNorvaSettingsProfilesScreen::OnClosed()
{
	if (UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get())
	{
		Settings->OnProfilesChanged.RemoveDynamic(this, &UNorvaSettingsProfilesScreen::HandleProfilesChanged);
	}
	SettingsSubsystem.Reset();
}

bool UNorvaSettingsProfilesScreen::HandleBack()
{
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
	RemoveFromStack();
	return true;
}

void UNorvaSettingsProfilesScreen::SetPrompts()
{
	if (!PromptBar)
	{
		return;
	}
	const auto Prompt = [](FName Id, const FText& Label, const FKey& GamepadKey, const FKey& KeyboardKey) {
		FNorvaSettingsCoreUIPromptEntry Entry;
		Entry.Id = Id;
		Entry.Label = Label;
		Entry.GamepadKey = GamepadKey;
		Entry.KeyboardKey = KeyboardKey;
		Entry.bAlwaysShown = true;
		return Entry;
	};
	const FNorvaSettingsCoreUIPromptEntry Choose = Prompt(ChooseId, LOCTEXT("ChoosePrompt", "Choose"), EKeys::Gamepad_FaceButton_Bottom, EKeys::Enter);
	const FNorvaSettingsCoreUIPromptEntry Close = Prompt(CloseId, LOCTEXT("ClosePrompt", "Close"), EKeys::Gamepad_FaceButton_Right, EKeys::Escape);
	PromptBar->SetPrompts({Choose, Close});
}

void UNorvaSettingsProfilesScreen::HandlePromptClicked(FName PromptId)
{
	if (PromptId == CloseId)
	{
		HandleBack();
		return;
	}
	if (PromptId != ChooseId)
	{
		return;
	}
	// The Choose prompt acts on the focused row, as the key would. With no row in focus, the click
	// does nothing.
	for (UNorvaSettingsProfileRow* Row : Rows)
	{
		if (Row && Row->bHasFocus)
		{
			Row->TryActivate();
			return;
		}
	}
}

// --- Texts ---

FText UNorvaSettingsProfilesScreen::MakeExplainer() const
{
	const UNorvaSettingsSubsystem* Settings = FindSettings();
	const FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	const UNorvaSettingsCollection* Collection = View ? View->GetCollection() : nullptr;
	TArray<FText> Names;
	// Collects the categories that hold at least one visible per-player setting, so the sentence
	// names what a profile really keeps.
	if (Collection)
	{
		for (const FNorvaSettingsCategory& Category : Collection->Categories)
		{
			for (const UNorvaSetting* Setting : Category.Settings)
			{
				if (Setting && Setting->Scope == ENorvaSettingScope::PerPlayer && View->IsSettingVisible(Setting))
				{
					if (!Category.DisplayName.IsEmpty())
					{
						Names.Add(Category.DisplayName);
					}
					// One match is enough: a category with three such settings is still named
					// once. A category without a display name is left out.
					break;
				}
			}
		}
	}
	// Also reached when the subsystem, view or collection is missing, so the text needs no other
	// fallback.
	if (Names.Num() == 0)
	{
		return LOCTEXT("ExplainerKeys", "A profile keeps your own controls. Everything else is the same for every profile.");
	}
	return FText::Format(LOCTEXT("Explainer", "A profile keeps your own settings in {0}. Everything else is the same for every profile."),
		NorvaSettings::FormatNameList(Names));
}

// An empty result means the name is fine, as the name dialog expects. ExceptId leaves out the
// profile being renamed, so it may keep its own name; creating passes NAME_None and so leaves out
// none.
FText UNorvaSettingsProfilesScreen::ValidateProfileName(const FString& Name, FName ExceptId) const
{
	if (Name.IsEmpty())
	{
		return LOCTEXT("TypeName", "Type a name.");
	}
	const UNorvaSettingsSubsystem* Settings = FindSettings();
	if (!Settings || !Settings->IsProfileNameTaken(Name, ExceptId))
	{
		return FText::GetEmpty();
	}
	for (const FNorvaSettingsProfileInfo& Profile : Settings->GetProfiles())
	{
		const FString Stored = Profile.Name.ToString();
		if (Profile.Id != ExceptId && Stored.Len() == Name.Len() && NorvaSettings::AreProfileNamesEqual(Stored, Name))
		{
			// Quotes the stored spelling, so the player can recognise the other profile in the
			// list.
			return FText::Format(LOCTEXT("NameTaken", "Another profile is called {0}."), Profile.Name);
		}
	}
	return FText::GetEmpty();
}

// --- The list ---

void UNorvaSettingsProfilesScreen::HandleProfilesChanged()
{
	UNorvaSettingsSubsystem* Settings = FindSettings();
	if (!ProfileList || !Settings)
	{
		return;
	}
	// The rows are about to be thrown away, so focus is remembered by item id and not by pointer.
	FName FocusedItem;
	bool bHadFocus = false;
	for (const UNorvaSettingsProfileRow* Row : Rows)
	{
		if (Row && Row->bHasFocus)
		{
			bHadFocus = true;
			FocusedItem = Row->GetRowItem();
			break;
		}
	}
	ProfileList->ClearChildren();
	Rows.Empty();

	const TArray<FNorvaSettingsProfileInfo> Profiles = Settings->GetProfiles();
	const int32 MaxProfiles = GetLimits().MaxProfiles;
	const auto AddRow = [this](const FNorvaSettingsProfileInfo& Info, bool bNewRow) {
		UNorvaSettingsProfileRow* Row = WidgetTree->ConstructWidget<UNorvaSettingsProfileRow>(UNorvaSettingsProfileRow::StaticClass(), NAME_None);
		// The fields go in before Refresh, since name, state and visibility are all derived from
		// them.
		Row->ProfileId = Info.Id;
		Row->ProfileName = Info.Name;
		Row->bActive = Info.bActive;
		Row->InUseByPlayer = Info.InUseByPlayer;
		Row->bNewProfileRow = bNewRow;
		Row->Refresh();
		Row->SetOwningPlayerIndex(OwningPlayerIndex);
		Row->OnActivated.AddUObject(this, &UNorvaSettingsProfilesScreen::HandleRowActivated);
		// Narrates focus moved by the user. Focus without that flag, as a rebuild may cause, stays
		// silent here.
		Row->OnRowFocusedNative.AddWeakLambda(this, [this](UNorvaSettingsCoreUIRow* Focused) {
			if (Focused && Focused->bFocusedByUser)
			{
				NarrateFocus();
			}
		});
		if (UScrollBoxSlot* Slot = Cast<UScrollBoxSlot>(ProfileList->AddChild(Row)))
		{
			Slot->SetPadding(FMargin(0.f));
			Slot->SetHorizontalAlignment(HAlign_Fill);
			Slot->SetVerticalAlignment(VAlign_Fill);
		}
		Row->SetValueLayout(false, StateColumnWidth);
		Rows.Add(Row);
	};
	for (const FNorvaSettingsProfileInfo& Profile : Profiles)
	{
		AddRow(Profile, false);
	}
	// With a limit of 4, three profiles are followed by the creating row, while four show the
	// limit text in its place.
	const bool bBelowLimit = Profiles.Num() < MaxProfiles;
	if (bBelowLimit)
	{
		AddRow(FNorvaSettingsProfileInfo(), true);
	}
	if (LimitText)
	{
		LimitText->SetVisibility(bBelowLimit ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
		LimitText->SetText(FText::Format(LOCTEXT("Limit", "{0} of {0} profiles. Delete one to make another."), MaxProfiles));
	}
	// Up and Down wrap around the list.
	for (int32 Index = 0; Index < Rows.Num(); ++Index)
	{
		// With four rows, Up from row 0 gives (0 + 4 - 1) % 4 = 3 and Down from row 3 gives 4 % 4
		// = 0. Adding the count first keeps the index from going negative. A single row leads to
		// itself.
		Rows[Index]->SetNavigationRuleExplicit(EUINavigation::Up, Rows[(Index + Rows.Num() - 1) % Rows.Num()]);
		Rows[Index]->SetNavigationRuleExplicit(EUINavigation::Down, Rows[(Index + 1) % Rows.Num()]);
	}
	SetTexts(Title, MakeExplainer());
	// Focus is set again just when the list had it, so a rebuild behind an open dialog does not
	// pull focus away. If the focused item is gone, for instance after a delete, GetFocusTarget
	// picks another row.
	if (bHadFocus)
	{
		UWidget* Target = nullptr;
		for (UNorvaSettingsProfileRow* Row : Rows)
		{
			if (Row->GetRowItem() == FocusedItem)
			{
				Target = Row;
				break;
			}
		}
		FocusForPlayer(Target ? Target : GetFocusTarget());
	}
}

UWidget* UNorvaSettingsProfilesScreen::GetFocusTarget() const
{
	// The order of the rules is the order of preference: the focused row, the one last chosen,
	// then the active profile. The outer loop runs over the rules, so a later row that meets an
	// earlier rule beats the first row that meets a later one.
	const TFunction<bool(const UNorvaSettingsProfileRow*)> Rules[] = {
		[](const UNorvaSettingsProfileRow* Row) { return Row->bHasFocus; },
		[this](const UNorvaSettingsProfileRow* Row) { return !LastChosenProfile.IsNone() && Row->GetRowItem() == LastChosenProfile; },
		[](const UNorvaSettingsProfileRow* Row) { return Row->bActive && !Row->bNewProfileRow; },
	};
	for (const TFunction<bool(const UNorvaSettingsProfileRow*)>& Rule : Rules)
	{
		for (UNorvaSettingsProfileRow* Row : Rows)
		{
			if (Row && Rule(Row))
			{
				return Row;
			}
		}
	}
	return Rows.Num() > 0 && Rows[0] ? Rows[0].Get() : Super::GetFocusTarget();
}

bool UNorvaSettingsProfilesScreen::DescribeFocus(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	// The target may be a base class widget instead of a row; the cast then gives null, the search
	// fails and nothing is described.
	const int32 Index = Rows.Find(Cast<UNorvaSettingsProfileRow>(GetFocusTarget()));
	if (!Rows.IsValidIndex(Index))
	{
		return false;
	}
	Rows[Index]->DescribeForNarration(OutItem);
	// Positions are spoken from one: index 0 in a list of four is 1 of 4. The creating row counts
	// too.
	OutItem.PositionIndex = Index + 1;
	OutItem.PositionCount = Rows.Num();
	return !OutItem.Name.IsEmpty();
}

// --- Choosing ---

void UNorvaSettingsProfilesScreen::HandleRowActivated(UNorvaSettingsProfileRow* Row)
{
	if (!Row)
	{
		return;
	}
	// Stored before a dialog opens, so that GetFocusTarget can lead back to this row afterwards.
	// For the creating row it holds the reserved NewProfileItem id.
	LastChosenProfile = Row->GetRowItem();
	if (Row->bNewProfileRow)
	{
		StartCreating();
	}
	else
	{
		OpenProfileMenu(Row->ProfileId);
	}
}

void UNorvaSettingsProfilesScreen::OpenProfileMenu(FName Id)
{
	UNorvaSettingsSubsystem* Settings = FindSettings();
	UNorvaSettingsCoreUIStackSubsystem* OnStack = GetStack();
	FNorvaSettingsProfileInfo Profile;
	if (!Settings || !OnStack || !FindProfile(Id, Profile))
	{
		return;
	}
	UNorvaSettingsChoiceDialog* Menu = Cast<UNorvaSettingsChoiceDialog>(OnStack->CreateScreen(UNorvaSettingsChoiceDialog::StaticClass()));
	if (!Menu)
	{
		return;
	}
	TArray<FNorvaSettingsDialogChoice> Choices;
	// Switching is offered just for a profile that is neither active nor in use. The active one
	// therefore gets Rename, Cancel and, if the subsystem allows it, Delete.
	if (!Profile.bActive && Profile.InUseByPlayer == 0)
	{
		Choices.Add(MakeChoice(UseId, LOCTEXT("Use", "Use This Profile"), ENorvaSettingsCoreUIButtonVariant::Primary));
	}
	Choices.Add(MakeChoice(RenameId, LOCTEXT("Rename", "Rename"), ENorvaSettingsCoreUIButtonVariant::Secondary));
	if (Settings->CanDeleteProfile(Id))
	{
		Choices.Add(MakeChoice(DeleteId, LOCTEXT("Delete", "Delete"), ENorvaSettingsCoreUIButtonVariant::Danger));
	}
	Choices.Add(MakeChoice(CancelId, LOCTEXT("Cancel", "Cancel"), ENorvaSettingsCoreUIButtonVariant::Secondary));
	Menu->SetChoices(Profile.Name, FText::GetEmpty(), Choices, true, CancelId, 0);
	// Bound before the menu is pushed, so no answer can be missed. It captures the id alone; each
	// Start method fetches the profile's current data.
	Menu->OnChoiceMade.AddWeakLambda(this, [this, Id](FName Answer) {
		if (Answer == UseId)
		{
			StartSwitching(Id);
		}
		else if (Answer == RenameId)
		{
			StartRenaming(Id);
		}
		else if (Answer == DeleteId)
		{
			StartDeleting(Id);
		}
	});
	OnStack->PushScreenInstance(Menu);
}

// Runs Then with the player's decision about unapplied changes. Then may run before this method
// returns, much later, or not at all: a cancel, a missing subsystem or a dialog that could not be
// created ends the action.
void UNorvaSettingsProfilesScreen::AskWaitingChanges(const FText& TargetName, TFunction<void(ENorvaSettingsProfileWaiting)> Then)
{
	UNorvaSettingsSubsystem* Settings = FindSettings();
	if (!Settings)
	{
		return;
	}
	const int32 Waiting = Settings->CountProfileWaitingChanges();
	if (Waiting < 1)
	{
		// With nothing waiting there is nothing to lose, so Discard lets the switch go on without
		// a question.
		Then(ENorvaSettingsProfileWaiting::Discard);
		return;
	}
	UNorvaSettingsCoreUIStackSubsystem* OnStack = GetStack();
	UNorvaSettingsChoiceDialog* Question =
		OnStack ? Cast<UNorvaSettingsChoiceDialog>(OnStack->CreateScreen(UNorvaSettingsChoiceDialog::StaticClass())) : nullptr;
	if (!Question)
	{
		return;
	}
	// The plural forms follow the count: 1 reads "1 change ... waits ... discards it", and 3 reads
	// "3 changes ... wait ... discards them".
	const FText Message = FText::Format(LOCTEXT("WaitingMessage",
		"{0} {0}|plural(one=change,other=changes) to your own settings {0}|plural(one=waits,other=wait) for Apply. Switching to {1} without applying discards {0}|plural(one=it,other=them)."),
		Waiting, TargetName);
	Question->SetChoices(LOCTEXT("WaitingTitle", "Apply your changes first?"), Message,
		{MakeChoice(CancelId, LOCTEXT("Cancel", "Cancel"), ENorvaSettingsCoreUIButtonVariant::Secondary),
			MakeChoice(DiscardId, LOCTEXT("DiscardAndSwitch", "Discard and Switch"), ENorvaSettingsCoreUIButtonVariant::Danger),
			MakeChoice(ApplyId, LOCTEXT("ApplyAndSwitch", "Apply and Switch"), ENorvaSettingsCoreUIButtonVariant::Primary)},
		false, CancelId, 0);
	// Then carries a raw pointer to this screen, captured by its callers. The weak binding to the
	// screen keeps it from running after the screen is gone.
	Question->OnChoiceMade.AddWeakLambda(this, [Then](FName Answer) {
		if (Answer == DiscardId)
		{
			Then(ENorvaSettingsProfileWaiting::Discard);
		}
		else if (Answer == ApplyId)
		{
			Then(ENorvaSettingsProfileWaiting::Apply);
		}
	});
	OnStack->PushScreenInstance(Question);
}

// --- Use, create, rename, delete ---

void UNorvaSettingsProfilesScreen::StartSwitching(FName Id)
{
	FNorvaSettingsProfileInfo Profile;
	if (!FindSettings() || !FindProfile(Id, Profile))
	{
		return;
	}
	// The name is copied now, for the question and for the message after the switch.
	const FText Name = Profile.Name;
	AskWaitingChanges(Name, [this, Id, Name](ENorvaSettingsProfileWaiting Waiting) { SwitchTo(Id, Name, Waiting); });
}

// Success closes the screen and announces the profile. A refusal leaves the screen open with the
// error sound, so another can be chosen.
void UNorvaSettingsProfilesScreen::SwitchTo(FName Id, const FText& Name, ENorvaSettingsProfileWaiting Waiting)
{
	UNorvaSettingsSubsystem* Settings = FindSettings();
	if (Settings && Settings->SwitchProfile(Id, Waiting))
	{
		CloseAndShowNowUsing(Name);
	}
	else
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
	}
}

void UNorvaSettingsProfilesScreen::StartCreating()
{
	UNorvaSettingsSubsystem* Settings = FindSettings();
	UNorvaSettingsCoreUIStackSubsystem* OnStack = GetStack();
	UNorvaSettingsProfileNameDialog* Dialog =
		Settings && OnStack ? Cast<UNorvaSettingsProfileNameDialog>(OnStack->CreateScreen(UNorvaSettingsProfileNameDialog::StaticClass())) : nullptr;
	if (!Dialog)
	{
		return;
	}
	FString DefaultName;
	// Suggests a name built from the translated pattern, starting the count at 1. If the shared
	// names are not available, the field starts empty and the validator asks for a name.
	if (const UNorvaSettingsSharedSubsystem* Shared = Settings->GetSharedSubsystem(); Shared && Shared->GetProfileNames())
	{
		DefaultName = Shared->GetProfileNames()->MakeUniqueName(LOCTEXT("NewName", "Profile {0}").ToString(), 1);
	}
	// The dialog stores the validator and may outlive this screen, so it holds the screen weakly.
	// With the screen gone, the validator raises no error, and the weak OnConfirmed binding does
	// not fire either.
	TWeakObjectPtr<UNorvaSettingsProfilesScreen> WeakThis(this);
	Dialog->Setup(LOCTEXT("NewTitle", "New Profile"), DefaultName, LOCTEXT("Create", "Create"), GetLimits().NameLength,
		[WeakThis](const FString& Name) { return WeakThis.IsValid() ? WeakThis->ValidateProfileName(Name, NAME_None) : FText::GetEmpty(); });
	// The question about waiting changes comes after the name, and the profile is made last.
	// Cancelling at either step creates nothing.
	Dialog->OnConfirmed.AddWeakLambda(this, [this](const FString& Name) {
		AskWaitingChanges(FText::FromString(Name), [this, Name](ENorvaSettingsProfileWaiting Waiting) { CreateNamed(Name, Waiting); });
	});
	OnStack->PushScreenInstance(Dialog);
}

void UNorvaSettingsProfilesScreen::CreateNamed(const FString& Name, ENorvaSettingsProfileWaiting Waiting)
{
	UNorvaSettingsSubsystem* Settings = FindSettings();
	// A None id means that creation failed. The message takes the name from the subsystem's active
	// profile, so it shows the name as stored and not as typed.
	if (Settings && !Settings->CreateProfile(Name, Waiting).IsNone())
	{
		CloseAndShowNowUsing(Settings->GetActiveProfile().Name);
	}
	else
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
	}
}

void UNorvaSettingsProfilesScreen::StartRenaming(FName Id)
{
	UNorvaSettingsCoreUIStackSubsystem* OnStack = GetStack();
	UNorvaSettingsProfileNameDialog* Dialog =
		OnStack ? Cast<UNorvaSettingsProfileNameDialog>(OnStack->CreateScreen(UNorvaSettingsProfileNameDialog::StaticClass())) : nullptr;
	FNorvaSettingsProfileInfo Profile;
	if (!Dialog || !FindProfile(Id, Profile))
	{
		return;
	}
	TWeakObjectPtr<UNorvaSettingsProfilesScreen> WeakThis(this);
	// Passing Id to the validator exempts this profile from the check for taken names, so saving
	// the unchanged name is not refused as a duplicate.
	Dialog->Setup(LOCTEXT("RenameTitle", "Rename Profile"), Profile.Name.ToString(), LOCTEXT("Save", "Save"), GetLimits().NameLength,
		[WeakThis, Id](const FString& Name) { return WeakThis.IsValid() ? WeakThis->ValidateProfileName(Name, Id) : FText::GetEmpty(); });
	// Renaming switches nothing, so there is no question about waiting changes and the screen
	// stays open. A failure is just heard.
	Dialog->OnConfirmed.AddWeakLambda(this, [this, Id](const FString& Name) {
		UNorvaSettingsSubsystem* Settings = FindSettings();
		if (!Settings || !Settings->RenameProfile(Id, Name))
		{
			PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
		}
	});
	OnStack->PushScreenInstance(Dialog);
}

void UNorvaSettingsProfilesScreen::StartDeleting(FName Id)
{
	UNorvaSettingsCoreUIStackSubsystem* OnStack = GetStack();
	FNorvaSettingsProfileInfo Profile;
	if (!OnStack || !FindProfile(Id, Profile))
	{
		return;
	}
	FNorvaSettingsCoreUIDialogOptions Options;
	Options.Title = FText::Format(LOCTEXT("DeleteTitle", "Delete {0}?"), Profile.Name);
	Options.Message = LOCTEXT("DeleteMessage", "Its settings and keys are deleted.");
	Options.ConfirmText = LOCTEXT("DeleteConfirm", "Delete");
	Options.CancelText = LOCTEXT("Cancel", "Cancel");
	Options.ConfirmVariant = ENorvaSettingsCoreUIButtonVariant::Danger;
	UNorvaSettingsCoreUIDialog* Question = OnStack->ShowDialog(Options);
	if (!Question)
	{
		return;
	}
	// Noted before the delete, because the profile's own entry can no longer be asked afterwards.
	const bool bWasActive = Profile.bActive;
	Question->OnDialogResultNative.AddWeakLambda(this, [this, Id, bWasActive](ENorvaSettingsCoreUIDialogResult Result) {
		if (Result != ENorvaSettingsCoreUIDialogResult::Confirmed)
		{
			return;
		}
		UNorvaSettingsSubsystem* Settings = FindSettings();
		if (!Settings || !Settings->DeleteProfile(Id))
		{
			PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
			return;
		}
		// Deleting the active profile leaves another one in use, which the player is told.
		// Deleting any other changes nothing for them, so no message appears. The screen stays
		// open in both cases.
		if (bWasActive)
		{
			ShowNowUsing(GetStack(), Settings->GetActiveProfile().Name);
		}
	});
}

void UNorvaSettingsProfilesScreen::CloseAndShowNowUsing(const FText& Name)
{
	// The stack is fetched before this screen leaves it, so the message does not depend on a
	// lookup from a removed screen.
	UNorvaSettingsCoreUIStackSubsystem* OnStack = GetStack();
	RemoveFromStack();
	ShowNowUsing(OnStack, Name);
}

void UNorvaSettingsProfilesScreen::ShowNowUsing(UNorvaSettingsCoreUIStackSubsystem* OnStack, const FText& Name)
{
	// Without a stack the message is dropped; the profile change that led here has already been
	// made.
	if (!OnStack)
	{
		return;
	}
	FNorvaSettingsCoreUIToastOptions Options;
	Options.Message = FText::Format(LOCTEXT("NowUsing", "Now using {0}."), Name);
	Options.Kind = ENorvaSettingsCoreUIToastKind::Success;
	OnStack->ShowToast(Options);
}

#undef LOCTEXT_NAMESPACE
