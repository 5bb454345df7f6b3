// The profiles screen with the player's profile store: the list and its
// limit note, create, use, rename and delete through the screens (the
// settings file holds the result), the apply-first question, the name
// check, and the rows.

#include "ProfilesTestFixture.h"

#include "Components/ScrollBox.h"
#include "Components/TextBlock.h"
#include "Profiles/NorvaSettingsChoiceDialog.h"
#include "Profiles/NorvaSettingsProfileNameDialog.h"
#include "Profiles/NorvaSettingsProfileRow.h"
#include "Profiles/NorvaSettingsProfilesScreen.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Screens/NorvaSettingsCoreUIHost.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Widgets/NorvaSettingsCoreUIPlayerBadge.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Misc/StringUtils.h"

namespace
{
// Goes through Slate from the focused widget as user 0, so the screen's own navigation decides
// which row is reached.
bool Navigate(EUINavigation Direction) { return FSlateApplication::Get().NavigateFromWidget(0, Direction, ENavigationGenesis::Keyboard); }

// The helpers work from two sides. Open, RowOf, Choose and Name go through the screens as a player
// would, while Make, ActiveName and Value talk to the store directly and FileHas reads the saved
// file. A test usually acts on one side and checks on the other.
class FProfilesScreenTest : public FProfilesUITest
{
protected:
	void SetUp() override
	{
		FProfilesUITest::SetUp();
		ASSERT_TRUE(StartUI());
		ASSERT_TRUE(Settings()->AreProfilesEnabled());
	}

	UNorvaSettingsProfilesScreen* Open()
	{
		UNorvaSettingsProfilesScreen* Screen = Create<UNorvaSettingsProfilesScreen>();
		Push(Screen);
		return Screen;
	}
	template <class T>
	T* Top() const
	{
		// The cast gives null when the top screen is of another type or the stack is empty, so Top
		// also answers which screen is open.
		return Cast<T>(Stack()->GetTopScreen());
	}
	/** The row of the profile with that display name (the "New Profile" row for an empty name). */
	static UNorvaSettingsProfileRow* RowOf(const UNorvaSettingsProfilesScreen* Screen, const FString& Name)
	{
		for (UNorvaSettingsProfileRow* Row : Screen->Rows)
		{
			// The New row is found by its flag and not by its label, so a profile that happens to
			// be called "New Profile" is not taken for it. The result is null when no row matches,
			// and most tests use it unchecked.
			if (Name.IsEmpty() ? Row->bNewProfileRow : (!Row->bNewProfileRow && Row->ProfileName.ToString() == Name))
			{
				return Row;
			}
		}
		return nullptr;
	}
	static TArray<FString> RowNames(const UNorvaSettingsProfilesScreen* Screen)
	{
		TArray<FString> Names;
		for (const UNorvaSettingsProfileRow* Row : Screen->Rows)
		{
			Names.Add(Row->GetRowName().ToString());
		}
		return Names;
	}
	/** Clicks the choice with that Id on the choice dialog on top. */
	bool Choose(FName Id)
	{
		UNorvaSettingsChoiceDialog* Dialog = Top<UNorvaSettingsChoiceDialog>();
		if (!Dialog)
		{
			return false;
		}
		for (int32 Index = 0; Index < Dialog->Choices.Num(); ++Index)
		{
			if (Dialog->Choices[Index].Id == Id)
			{
				// Buttons and Choices share their index. The function returns right after the
				// click, because the click may close this dialog and put another on top. False
				// means that no choice dialog was on top or that it has no such Id, so asserting
				// the result checks both.
				Dialog->Buttons[Index]->Activate();
				Frames(1);
				return true;
			}
		}
		return false;
	}
	TArray<FName> ChoiceIds() const
	{
		// The Ids come in the order shown, so tests can check the order as well as the content.
		// The list is empty when another kind of screen is on top.
		TArray<FName> Ids;
		if (const UNorvaSettingsChoiceDialog* Dialog = Top<UNorvaSettingsChoiceDialog>())
		{
			for (const FNorvaSettingsDialogChoice& Choice : Dialog->Choices)
			{
				Ids.Add(Choice.Id);
			}
		}
		return Ids;
	}
	/** Types a name into the name dialog on top and confirms it. */
	bool Name(const FString& Text)
	{
		UNorvaSettingsProfileNameDialog* Dialog = Top<UNorvaSettingsProfileNameDialog>();
		if (!Dialog)
		{
			return false;
		}
		// SetText replaces the suggested name. True only means that a name dialog was there, not
		// that the name was accepted; callers check the outcome themselves.
		Dialog->NameField->SetText(FText::FromString(Text));
		Dialog->ConfirmButton->Activate();
		Frames(1);
		return true;
	}
	TArray<FString> Toasts() const
	{
		TArray<FString> Messages;
		const UNorvaSettingsCoreUIHost* Host = Stack()->GetHost();
		if (const UNorvaSettingsCoreUIToastLayer* Layer = Host ? Host->GetToastLayer() : nullptr)
		{
			for (const UNorvaSettingsCoreUIToast* Toast : Layer->GetToasts())
			{
				Messages.Add(Toast->GetOptions().Message.ToString());
			}
		}
		return Messages;
	}
	FString Newest() const
	{
		const TArray<FString> All = Toasts();
		// The layer lists its newest toast first.
		return All.Num() > 0 ? All[0] : FString();
	}
	FString ActiveName() const { return Settings()->GetActiveProfile().Name.ToString(); }
	// Creates the profile past the screens, asks nothing and drops waiting changes. The new
	// profile becomes the active one, which decides what the rows offer afterwards.
	FName Make(const FString& ProfileName) const { return Settings()->CreateProfile(ProfileName, ENorvaSettingsProfileWaiting::Discard); }
	// Tests pass the equals sign and the line end along with a name, so "=Kids\n" matches the
	// whole value and not the start of a longer one. Case counts.
	bool FileHas(const FString& Line) const { return SettingsFile().Contains(Line, ESearchCase::CaseSensitive); }
	// The value is read for the active profile, so a test has to switch to a profile before it can
	// read what that profile keeps.
	FString Value(const UNorvaSetting* Setting) const
	{
		FString Text;
		Settings()->GetPlayerView()->GetValue(Setting, Text);
		return Text;
	}
};
} // namespace

TEST_F(FProfilesScreenTest, TheListEndsWithANewRowUntilTheLimitIsReached)
{
	GetMutableDefault<UNorvaSettingsProjectSettings>()->MaxProfiles = 3;
	// Fills up to two profiles whatever number the store starts with; with one profile the new one
	// is called "Extra 1". The assertion also ends the loop, which would run forever if creating
	// failed.
	while (Settings()->GetProfiles().Num() < 2)
	{
		ASSERT_NE(Make("Extra " + FString::FromInt(Settings()->GetProfiles().Num())), NAME_None);
	}
	UNorvaSettingsProfilesScreen* Screen = Open();
	ASSERT_EQ(Screen->Rows.Num(), 3);
	EXPECT_TRUE(Screen->Rows.Last()->bNewProfileRow);
	EXPECT_EQ(Screen->Rows.Last()->GetRowName().ToString(), "New Profile");
	EXPECT_EQ(Screen->Rows.Last()->GetRowItem(), FName("NorvaSettingsNewProfile"));
	EXPECT_EQ(Screen->LimitText->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Screen->ProfileList->GetChildrenCount(), 3);

	// Created behind the open screen's back, so only the store's event can bring the list up to
	// date. The count stays at three while its meaning changes: two profiles and the New row
	// before, three profiles after.
	ASSERT_NE(Make("Third"), NAME_None);
	ASSERT_EQ(Screen->Rows.Num(), 3) << "the list follows the store: three profiles and no New row";
	EXPECT_FALSE(Screen->Rows.Last()->bNewProfileRow);
	EXPECT_EQ(Screen->LimitText->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Screen->LimitText->GetText().ToString(), "3 of 3 profiles. Delete one to make another.");

	// Up and Down wrap around.
	Screen->FocusForPlayer(Screen->Rows[2]);
	Frames(1);
	ASSERT_TRUE(Screen->Rows[2]->bHasFocus);
	// From the last row Down lands on row 0 and Up returns to row 2. The second Up goes to row 1,
	// an ordinary step that shows the wrap happens only at the ends.
	Navigate(EUINavigation::Down);
	EXPECT_TRUE(Screen->Rows[0]->bHasFocus);
	Navigate(EUINavigation::Up);
	EXPECT_TRUE(Screen->Rows[2]->bHasFocus);
	Navigate(EUINavigation::Up);
	EXPECT_TRUE(Screen->Rows[1]->bHasFocus);
}

TEST_F(FProfilesScreenTest, CreatingThroughTheScreensSwitchesToTheNewProfileAndSaysSo)
{
	const FString First = ActiveName();
	UNorvaSettingsProfilesScreen* Screen = Open();
	EXPECT_EQ(Screen->Message.ToString(), "A profile keeps your own settings in Audio and Controls. Everything else is the same for every profile.");
	RowOf(Screen, "")->TryActivate();
	Frames(1);
	UNorvaSettingsProfileNameDialog* Dialog = Top<UNorvaSettingsProfileNameDialog>();
	ASSERT_NE(Dialog, nullptr);
	EXPECT_EQ(Dialog->Title.ToString(), "New Profile");
	EXPECT_EQ(Dialog->ConfirmButton->Label.ToString(), "Create");
	EXPECT_EQ(Dialog->NameField->GetText().ToString(), "Profile 1") << "the first free number; the first profile is " << *First;

	// Without waiting changes no question is asked.
	ASSERT_TRUE(Name("  Racing  "));
	EXPECT_EQ(ActiveName(), "Racing");
	EXPECT_EQ(Stack()->GetScreenCount(), 0) << "creating closes the profiles screen";
	EXPECT_EQ(Toasts(), TArray<FString>({"Now using Racing."}));
	EXPECT_TRUE(FileHas("=Racing\n"));
}

TEST_F(FProfilesScreenTest, UsingAProfileAsksFirstOnlyWhenChangesWait)
{
	const FString First = ActiveName();
	const FName Racing = Make("Racing");
	ASSERT_NE(Racing, NAME_None);

	// No waiting change: the switch happens at once.
	UNorvaSettingsProfilesScreen* Screen = Open();
	// Making Racing also made it active, so First is the profile that can be switched to; the
	// active one has no Use in its menu.
	RowOf(Screen, First)->TryActivate();
	Frames(1);
	EXPECT_EQ(ChoiceIds(), TArray<FName>({"Use", "Rename", "Delete", "Cancel"}));
	EXPECT_EQ(Top<UNorvaSettingsChoiceDialog>()->Title.ToString(), First);
	EXPECT_TRUE(FileHas("Profile=" + Racing.ToString() + "\n"));
	ASSERT_TRUE(Choose("Use"));
	EXPECT_EQ(ActiveName(), First);
	EXPECT_TRUE(FileHas("Profile=" + Settings()->GetActiveProfile().Id.ToString() + "\n")) << "the player's choice is in the file";
	EXPECT_EQ(Stack()->GetScreenCount(), 0);
	EXPECT_EQ(Newest(), "Now using " + First + ".");

	// One waiting change: the question in the singular; Cancel leaves everything as it was.
	Wait(Waiting);
	// A completed switch closes the profiles screen, so it is opened anew for each round.
	Screen = Open();
	RowOf(Screen, "Racing")->TryActivate();
	Frames(1);
	ASSERT_TRUE(Choose("Use"));
	UNorvaSettingsChoiceDialog* Question = Top<UNorvaSettingsChoiceDialog>();
	ASSERT_NE(Question, nullptr);
	EXPECT_EQ(Question->Title.ToString(), "Apply your changes first?");
	EXPECT_EQ(Question->Message.ToString(),
		"1 change to your own settings waits for Apply. Switching to Racing without applying discards it.");
	EXPECT_EQ(ChoiceIds(), TArray<FName>({"Cancel", "Discard", "Apply"}));
	// The focus starts on Cancel, the one choice that changes nothing, so a player who presses
	// accept too quickly neither loses nor applies a change.
	EXPECT_EQ(Question->GetFocusTarget(), Question->Buttons[0]);
	ASSERT_TRUE(Choose("Cancel"));
	// Cancel leads back to the profile list and not to the menu of the row. The change must still
	// be waiting.
	EXPECT_EQ(Stack()->GetTopScreen(), Screen);
	EXPECT_EQ(ActiveName(), First);
	EXPECT_EQ(Settings()->CountProfileWaitingChanges(), 1);

	// Apply and Switch: the change stays with the profile that is left.
	RowOf(Screen, "Racing")->TryActivate();
	Frames(1);
	ASSERT_TRUE(Choose("Use"));
	ASSERT_TRUE(Choose("Apply"));
	EXPECT_EQ(ActiveName(), "Racing");
	EXPECT_EQ(Newest(), "Now using Racing.");
	// The change was applied to First before the switch, so Racing still reads false. First's
	// value can only be read by switching back, which is done in the store to keep the screens out
	// of it.
	EXPECT_EQ(Value(Waiting), "false") << "Racing keeps its own value";
	ASSERT_TRUE(Settings()->SwitchProfile(Settings()->GetProfiles()[0].Id, ENorvaSettingsProfileWaiting::Discard));
	EXPECT_EQ(Value(Waiting), "true") << "the applied change was kept with " << *First;

	// Three waiting changes: the plural forms; Discard and Switch drops them.
	Wait(Waiting, false);
	Wait(SecondWaiting);
	Wait(ThirdWaiting);
	Screen = Open();
	RowOf(Screen, "Racing")->TryActivate();
	Frames(1);
	ASSERT_TRUE(Choose("Use"));
	EXPECT_EQ(Top<UNorvaSettingsChoiceDialog>()->Message.ToString(),
		"3 changes to your own settings wait for Apply. Switching to Racing without applying discards them.");
	ASSERT_TRUE(Choose("Discard"));
	EXPECT_EQ(ActiveName(), "Racing");
	// Back in First, the first setting is still true from the earlier Apply, which shows that
	// Discard dropped only what was waiting and not what had been applied.
	ASSERT_TRUE(Settings()->SwitchProfile(Settings()->GetProfiles()[0].Id, ENorvaSettingsProfileWaiting::Discard));
	EXPECT_EQ(Value(Waiting), "true");
	EXPECT_EQ(Value(SecondWaiting), "false") << "discarded";
}

TEST_F(FProfilesScreenTest, CreatingWithWaitingChangesAsksWithTheNewName)
{
	Wait(Waiting);
	UNorvaSettingsProfilesScreen* Screen = Open();
	RowOf(Screen, "")->TryActivate();
	Frames(1);
	ASSERT_TRUE(Name("Kids"));
	UNorvaSettingsChoiceDialog* Question = Top<UNorvaSettingsChoiceDialog>();
	ASSERT_NE(Question, nullptr);
	EXPECT_EQ(Question->Message.ToString(), "1 change to your own settings waits for Apply. Switching to Kids without applying discards it.");
	// The name was already confirmed at this point. The store still has its one profile
	// afterwards, so creating has to wait for the answer to this question and must not happen when
	// the name dialog closes.
	Question->HandleBack();
	Frames(1);
	EXPECT_EQ(Stack()->GetTopScreen(), Screen) << "Back on the question creates nothing";
	EXPECT_EQ(Settings()->GetProfiles().Num(), 1);

	// Nothing of the abandoned attempt is kept: the player starts again from the New row and types
	// the name again.
	RowOf(Screen, "")->TryActivate();
	Frames(1);
	ASSERT_TRUE(Name("Kids"));
	ASSERT_TRUE(Choose("Apply"));
	EXPECT_EQ(ActiveName(), "Kids");
	EXPECT_EQ(Newest(), "Now using Kids.");
	EXPECT_TRUE(FileHas("=Kids\n"));
}

TEST_F(FProfilesScreenTest, RenamingAndDeletingKeepTheScreenOpen)
{
	const FString First = ActiveName();
	// Kids is made last and is therefore active, which leaves Racing as a profile that can be
	// renamed and deleted without a switch.
	ASSERT_NE(Make("Racing"), NAME_None);
	ASSERT_NE(Make("Kids"), NAME_None);
	UNorvaSettingsProfilesScreen* Screen = Open();
	EXPECT_EQ(RowNames(Screen), TArray<FString>({First, "Racing", "Kids", "New Profile"}));

	// Rename Racing: the dialog starts from its name, the list and the file follow.
	RowOf(Screen, "Racing")->TryActivate();
	Frames(1);
	ASSERT_TRUE(Choose("Rename"));
	UNorvaSettingsProfileNameDialog* Dialog = Top<UNorvaSettingsProfileNameDialog>();
	ASSERT_NE(Dialog, nullptr);
	EXPECT_EQ(Dialog->Title.ToString(), "Rename Profile");
	EXPECT_EQ(Dialog->ConfirmButton->Label.ToString(), "Save");
	EXPECT_EQ(Dialog->NameField->GetText().ToString(), "Racing");
	ASSERT_TRUE(Name("Rally"));
	EXPECT_EQ(Stack()->GetTopScreen(), Screen);
	EXPECT_EQ(RowNames(Screen), TArray<FString>({First, "Rally", "Kids", "New Profile"}));
	EXPECT_TRUE(FileHas("=Rally\n"));
	// The old line must be gone, so a rename replaces the name and does not store a second
	// profile.
	EXPECT_FALSE(FileHas("=Racing\n"));

	// Delete another profile: gone from the list and the file, no toast.
	RowOf(Screen, "Rally")->TryActivate();
	Frames(1);
	ASSERT_TRUE(Choose("Delete"));
	UNorvaSettingsCoreUIDialog* Question = Top<UNorvaSettingsCoreUIDialog>();
	ASSERT_NE(Question, nullptr);
	EXPECT_EQ(Question->GetOptions().Title.ToString(), "Delete Rally?");
	EXPECT_EQ(Question->GetOptions().Message.ToString(), "Its settings and keys are deleted.");
	EXPECT_EQ(Question->GetOptions().ConfirmVariant, ENorvaSettingsCoreUIButtonVariant::Danger);
	EXPECT_EQ(Question->GetFocusTarget(), Question->GetCancelButton()) << "focus starts on Cancel";
	// Cancel is tried first and the whole way through the menu is then repeated, since the
	// question has closed. The four rows are three profiles and the New row.
	Question->Answer(ENorvaSettingsCoreUIDialogResult::Cancelled);
	Frames(1);
	EXPECT_EQ(RowNames(Screen).Num(), 4) << "Cancel deletes nothing";
	RowOf(Screen, "Rally")->TryActivate();
	Frames(1);
	ASSERT_TRUE(Choose("Delete"));
	ASSERT_NE(Top<UNorvaSettingsCoreUIDialog>(), nullptr);
	Top<UNorvaSettingsCoreUIDialog>()->Answer(ENorvaSettingsCoreUIDialogResult::Confirmed);
	Frames(1);
	EXPECT_EQ(RowNames(Screen), TArray<FString>({First, "Kids", "New Profile"}));
	EXPECT_FALSE(FileHas("=Rally\n"));
	// Rally was not active, so nothing was switched and there is nothing to announce.
	EXPECT_TRUE(Toasts().IsEmpty());

	// Delete the active profile: the store switches away first and the toast names where it went.
	ASSERT_EQ(ActiveName(), "Kids") << "the profile created last is the active one";
	RowOf(Screen, "Kids")->TryActivate();
	Frames(1);
	EXPECT_EQ(ChoiceIds(), TArray<FName>({"Rename", "Delete", "Cancel"})) << "no Use on the active profile";
	ASSERT_TRUE(Choose("Delete"));
	ASSERT_NE(Top<UNorvaSettingsCoreUIDialog>(), nullptr);
	Top<UNorvaSettingsCoreUIDialog>()->Answer(ENorvaSettingsCoreUIDialogResult::Confirmed);
	Frames(1);
	// Unlike using or creating a profile, deleting the active one switches without closing the
	// screen. The single toast is the first of this test.
	EXPECT_EQ(Stack()->GetTopScreen(), Screen);
	EXPECT_EQ(ActiveName(), First);
	EXPECT_EQ(Toasts(), TArray<FString>({"Now using " + First + "."}));
	EXPECT_EQ(RowNames(Screen), TArray<FString>({First, "New Profile"}));
	EXPECT_FALSE(FileHas("=Kids\n"));
}

TEST_F(FProfilesScreenTest, NamesAreRefusedWithTheirReasons)
{
	ASSERT_NE(Make("Racing"), NAME_None);
	const FName Kids = Make("Kids");
	ASSERT_NE(Kids, NAME_None);
	UNorvaSettingsProfilesScreen* Screen = Open();
	// ExceptId is the profile being renamed, which may keep its own name; NAME_None stands for a
	// new profile, which has no such exception. Saved is checked only for accepted names.
	struct FCase
	{
		FString Typed;
		FName ExceptId;
		FString Error;
		FString Saved;
	};
	// Names are cleaned and trimmed first, then compared without regard to case, and the error
	// quotes the name as stored: "  RACING " meets Racing. KIDS is fine for Kids itself but Kids
	// is refused for a new profile, and an accent makes a different name. ED A0 BC and ED B3 8E
	// are lone UTF-16 halves (0xD83C and 0xDCCE) written as UTF-8; the second is all there is, so
	// nothing is left and the name counts as empty.
	const FCase Cases[] = {
		{"", NAME_None, "Type a name.", ""},
		{"   ", NAME_None, "Type a name.", ""},
		{"\t\x7F", NAME_None, "Type a name.", ""},
		{"racing", NAME_None, "Another profile is called Racing.", ""},
		{"  RACING ", Kids, "Another profile is called Racing.", ""},
		{"KIDS", Kids, "", "KIDS"},
		{"Kids", NAME_None, "Another profile is called Kids.", ""},
		{"Kïds", NAME_None, "", "Kïds"},
		{FString::ChrN(30, 'x'), NAME_None, "", FString::ChrN(24, 'x')},
		{"Al\tex\x01", NAME_None, "", "Alex"},
		{"Race (2)", NAME_None, "", "Race 2"},
		{"A\xED\xA0\xBC", NAME_None, "", "A"},
		{"\xED\xB3\x8E", NAME_None, "Type a name.", ""},
	};
	for (const FCase& Case : Cases)
	{
		UNorvaSettingsProfileNameDialog* Dialog = Create<UNorvaSettingsProfileNameDialog>();
		// A real dialog runs the screen's own validator, so cleaning, trimming and the check for
		// duplicates are tested together. The lambda holds a plain pointer to the screen, which
		// stays open below the dialogs for the whole loop.
		Dialog->Setup(FText::FromString("Rename Profile"), Case.Typed, FText::FromString("Save"), 24,
			[Screen, Except = Case.ExceptId](const FString& Typed) { return Screen->ValidateProfileName(Typed, Except); });
		Push(Dialog);
		EXPECT_EQ(Dialog->ErrorText.ToString(), Case.Error) << *Case.Typed;
		EXPECT_EQ(Dialog->ConfirmButton->IsButtonEnabled(), Case.Error.IsEmpty()) << *Case.Typed;
		if (Case.Error.IsEmpty())
		{
			EXPECT_EQ(Dialog->GetCleanedName(), Case.Saved) << *Case.Typed;
		}
		// Checked for refused names too, since a bad byte must not survive in either case.
		EXPECT_TRUE(StringUtils::IsValidUtf8(Dialog->GetCleanedName())) << *Case.Typed;
		// Closes the dialog so that the next case starts from the profiles screen.
		Dialog->HandleBack();
	}
}

TEST_F(FProfilesScreenTest, RowsShowTheirStateAndOnlyUsableOnesCanBeChosen)
{
	UNorvaSettingsProfilesScreen* Screen = Open();
	UNorvaSettingsProfileRow* Active = Screen->Rows[0];
	EXPECT_EQ(Active->GetStateText().ToString(), "Active");
	// The two icons divide the rows between them: the state icon belongs to the active profile and
	// the leading icon to the New row, and each is collapsed on the other.
	EXPECT_EQ(Active->StateIcon->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Active->LeadingIcon->GetVisibility(), ESlateVisibility::Collapsed);
	UNorvaSettingsProfileRow* New = RowOf(Screen, "");
	EXPECT_EQ(New->GetStateText().ToString(), "");
	EXPECT_EQ(New->LeadingIcon->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(New->StateIcon->GetVisibility(), ESlateVisibility::Collapsed);

	FNorvaSettingsCoreUINarrationItem Item;
	Active->DescribeForNarration(Item);
	EXPECT_EQ(Item.Role, ENorvaSettingsCoreUINarrationRole::Button);
	ASSERT_EQ(Item.States.Num(), 1);
	EXPECT_EQ(Item.States[0].ToString(), NorvaSettingsCoreUINarrationPhrases::ActiveState().ToString());
	EXPECT_TRUE(Item.Hints.IsEmpty());

	// A profile another local player uses: shown with the player's badge, and refused with the Error sound.
	Active->bActive = false;
	Active->InUseByPlayer = 2;
	Active->Refresh();
	EXPECT_EQ(Active->GetStateText().ToString(), "In use");
	EXPECT_EQ(Active->StateBadge->GetVisibility(), ESlateVisibility::HitTestInvisible);
	FNorvaSettingsCoreUINarrationItem InUse;
	Active->DescribeForNarration(InUse);
	ASSERT_EQ(InUse.States.Num(), 1);
	EXPECT_EQ(InUse.States[0].ToString(), NorvaSettingsCoreUINarrationPhrases::InUseState(2).ToString());
	const int32 Errors = Played(ENorvaSettingsCoreUISoundRole::Error);
	Active->TryActivate();
	Frames(1);
	EXPECT_EQ(Played(ENorvaSettingsCoreUISoundRole::Error), Errors + 1);
	// Refusing must happen in the row itself: the profiles screen is still on top, so the
	// activation did not reach the menu.
	EXPECT_EQ(Stack()->GetTopScreen(), Screen) << "no menu opens";

	// The focused row tells its place in the list.
	Screen->FocusForPlayer(New);
	Frames(1);
	FNorvaSettingsCoreUINarrationItem Focused;
	ASSERT_TRUE(Screen->DescribeFocus(Focused));
	EXPECT_EQ(Focused.Name.ToString(), "New Profile");
	// Positions count from one and include the New row: one profile and the New row make this the
	// second of two.
	EXPECT_EQ(Focused.PositionIndex, 2);
	EXPECT_EQ(Focused.PositionCount, 2);
}

TEST_F(FProfilesScreenTest, FocusStaysOnItsRowThroughARebuild)
{
	ASSERT_NE(Make("Racing"), NAME_None);
	const FName Kids = Make("Kids");
	UNorvaSettingsProfilesScreen* Screen = Open();
	Screen->FocusForPlayer(RowOf(Screen, "Kids"));
	Frames(1);
	// Profile 1 is Racing, so the list is rebuilt for a change to a row that does not have the
	// focus. The Kids row is looked up again afterwards because the rebuild may have replaced the
	// widget.
	ASSERT_TRUE(Settings()->RenameProfile(Settings()->GetProfiles()[1].Id, "Rally"));
	EXPECT_TRUE(RowOf(Screen, "Kids")->bHasFocus) << "the row with the same item kept the focus";
	// Kids is the active profile and holds the focus, so deleting it takes away both at once. The
	// store switches to the remaining profile, and the focus has to follow to that row.
	ASSERT_TRUE(Settings()->DeleteProfile(Kids));
	EXPECT_TRUE(Screen->Rows[0]->bHasFocus) << "when the row is gone the screen's target takes it: the active profile, " << *ActiveName();

	// Choose and Close on the prompt bar.
	Screen->FocusForPlayer(Screen->Rows.Last());
	Frames(1);
	Screen->PromptBar->OnPromptClickedNative.Broadcast(FName("Choose"));
	Frames(1);
	EXPECT_NE(Top<UNorvaSettingsProfileNameDialog>(), nullptr) << "Choose activated the focused row";
	Top<UNorvaSettingsProfileNameDialog>()->HandleBack();
	Frames(1);
	Screen->PromptBar->OnPromptClickedNative.Broadcast(FName("Close"));
	EXPECT_EQ(Stack()->GetScreenCount(), 0);
	// IsBound covers every listener of the store and not just this screen, so the name dialog and
	// the rows must not leave a binding behind either.
	EXPECT_FALSE(Settings()->OnProfilesChanged.IsBound()) << "a closed screen stops listening";
}

TEST_F(FProfilesScreenTest, WithoutOwnSettingsTheExplainerSpeaksOfControls)
{
	for (FNorvaSettingsCategory& Category : Collection->Categories)
	{
		for (UNorvaSetting* Setting : Category.Settings)
		{
			// Every setting becomes shared, so no category has anything of the player's own to
			// list and the text falls back to controls. This has to be done before the screen
			// opens.
			Setting->Scope = ENorvaSettingScope::Shared;
		}
	}
	EXPECT_EQ(Open()->Message.ToString(), "A profile keeps your own controls. Everything else is the same for every profile.");
	// The text is checked on a freshly opened screen each time, so the first one is closed before
	// the settings change again.
	Stack()->CloseAllScreens();
	// One setting of the player's own would normally put its category into the text. With the name
	// emptied there is nothing to print, and the text must fall back in the same way and not show
	// a gap.
	Collection->Categories[0].Settings[0]->Scope = ENorvaSettingScope::PerPlayer;
	Collection->Categories[0].DisplayName = FText::GetEmpty();
	EXPECT_EQ(Open()->Message.ToString(), "A profile keeps your own controls. Everything else is the same for every profile.")
		<< "a category without a name is not listed";
}
