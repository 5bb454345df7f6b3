// The settings screen's Apply, Revert, Reset and discard through the
// player's settings subsystem: what counts as waiting, the toast after this
// screen's own Apply only, and the commands refused without a subsystem.

#include "SettingsScreenTestFixture.h"

#include "Definitions/NorvaSettingsTags.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Templates/UnrealTemplate.h"

namespace
{
// The tests drive the screen through UI() and Screen, while Settings() and View() read the
// subsystem's side. Comparing the two shows whether a command really arrived or only changed the
// screen.
class FSettingsScreenApplyTest : public FSettingsScreenTest
{
protected:
	UNorvaSettingsScreen* OpenGraphics()
	{
		// Two frames run before the screen is handed back. The result is not checked here, so each
		// caller has to assert it before use.
		UNorvaSettingsScreen* Screen = UI()->OpenSettingsAt(NorvaSettingsTags::Category_Graphics);
		Frames(2);
		return Screen;
	}
	UNorvaSetting* Find(const FGameplayTag& Tag) const { return View().FindSetting(Tag); }
	FString Value(const UNorvaSetting* Setting) const
	{
		// The return value of GetValue is ignored, so this is whatever text the call left behind.
		// Two spellings of one value can differ in case, which is why comparisons with a default
		// ignore case.
		FString Text;
		View().GetValue(Setting, Text);
		return Text;
	}
};
} // namespace

TEST_F(FSettingsScreenApplyTest, PendingChangesAreCountedOncePerSettingAndOnlyWhileTheSubsystemHasAny)
{
	UNorvaSetting* Bloom = WaitingBloom();
	ASSERT_NE(Bloom, nullptr);
	// An Immediate setting would not wait for an Apply, and every count below would stay at 0.
	ASSERT_NE(Bloom->ApplyMode, ENorvaSettingApplyMode::Immediate);
	// Listed in a second category too: one change for the screen, one in each category's badge.
	FNorvaSettingsCategory& Audio = Collection()->Categories[Collection()->FindCategoryIndex(NorvaSettingsTags::Category_Audio)];
	// Audio refers into the Categories array, so no category may be added while it is in use. The
	// setting is taken out again at the end of the test.
	Audio.Settings.Add(Bloom);
	UNorvaSettingsScreen* Screen = OpenGraphics();
	ASSERT_NE(Screen, nullptr);
	EXPECT_EQ(Screen->GetPendingCount(), 0);

	Flip(Bloom);
	Screen->RefreshAll();
	EXPECT_EQ(Screen->GetPendingCount(), 1);
	int32 Badges = 0;
	// With one flipped setting listed in Graphics and in Audio the badges add up to 1 + 1 = 2,
	// while GetPendingCount stays at 1.
	for (const FNorvaSettingsCoreUICategory& Category : Screen->Categories)
	{
		Badges += Category.PendingCount;
	}
	EXPECT_EQ(Badges, 2);

	EXPECT_TRUE(Screen->RequestRevert());
	EXPECT_EQ(Screen->GetPendingCount(), 0);
	EXPECT_FALSE(Screen->RequestRevert()) << "nothing left to revert";
	EXPECT_FALSE(Screen->RequestApply()) << "nothing to apply is refused without asking the subsystem";
	Audio.Settings.Remove(Bloom);
}

TEST_F(FSettingsScreenApplyTest, ApplyFromTheScreenToastsOnceAndAnApplyFromElsewhereDoesNot)
{
	UNorvaSetting* Bloom = WaitingBloom();
	ASSERT_NE(Bloom, nullptr);
	struct FCase
	{
		const char* Name;
		ENorvaSettingApplyMode Mode;
		bool bConfirm;
		// The complete list of toasts, so an empty array means that none may appear.
		TArray<FString> Expected;
	};
	const FCase Cases[] = {
		{"plain", ENorvaSettingApplyMode::OnApply, false, {"Settings applied."}},
		{"restart", ENorvaSettingApplyMode::RequiresRestart, false, {"Settings applied. Some take effect after a restart."}},
		// The keep-or-revert dialog asks instead.
		{"confirmation", ENorvaSettingApplyMode::OnApply, true, {}},
	};
	for (const FCase& Case : Cases)
	{
		// Both guards put the setting's own values back at the end of each round, also when an
		// ASSERT leaves the test early. No case therefore inherits the mode of the one before.
		TGuardValue<ENorvaSettingApplyMode> Mode(Bloom->ApplyMode, Case.Mode);
		TGuardValue<bool> Confirm(Bloom->bNeedsConfirmation, Case.bConfirm);
		UNorvaSettingsScreen* Screen = OpenGraphics();
		ASSERT_NE(Screen, nullptr) << Case.Name;
		Flip(Bloom);
		Screen->ApplyChanges();
		// The request must be over once ApplyChanges returns. A request left standing would make
		// the next applied event look like this screen's own.
		EXPECT_FALSE(Screen->IsApplyRequested()) << Case.Name;
		EXPECT_EQ(Toasts(), Case.Expected) << Case.Name;
		EXPECT_EQ(Settings()->IsConfirmationPending(), Case.bConfirm) << Case.Name;
		// The pending confirmation is answered here so that the second Apply below starts without
		// one open.
		if (Case.bConfirm)
		{
			Settings()->ConfirmSettings();
		}
		// 600 frames of 0.05 seconds are 30 seconds, enough for the toast to run out. The list has
		// to be empty before the silent Apply can be judged.
		Frames(600, 0.05);
		ASSERT_TRUE(Toasts().IsEmpty()) << Case.Name;

		// The same from the subsystem while the screen is open: it refreshes, but says nothing.
		Flip(Bloom);
		// Only an increase is required, so the test does not depend on how many refreshes one
		// Apply causes.
		const int32 Before = Screen->GetRefreshCount();
		Settings()->ApplySettings();
		if (Case.bConfirm)
		{
			Settings()->ConfirmSettings();
		}
		EXPECT_GT(Screen->GetRefreshCount(), Before) << Case.Name;
		EXPECT_TRUE(Toasts().IsEmpty()) << Case.Name;
		ASSERT_TRUE(UI()->CloseSettings());
		// The next round opens the screen anew, and these frames let the closed one finish first.
		Frames(600, 0.05);
	}
}

TEST_F(FSettingsScreenApplyTest, AnApplyThatNeverReachesTheScreenLeavesNoToastForLater)
{
	UNorvaSetting* Bloom = WaitingBloom();
	UNorvaSettingsScreen* Screen = OpenGraphics();
	ASSERT_TRUE(Bloom && Screen);
	Flip(Bloom);
	// The applied event does not come back to this screen, as when the subsystem fails to apply.
	Settings()->OnSettingsApplied.RemoveAll(Screen);
	// The request counts as accepted although no event returns. The flag therefore has to be
	// cleared by the request itself and not only by HandleSettingsApplied.
	EXPECT_TRUE(Screen->RequestApply());
	EXPECT_FALSE(Screen->IsApplyRequested());

	// With the handler bound again, a flag left over from the first Apply would show here as a
	// toast for an Apply the screen did not ask for.
	Settings()->OnSettingsApplied.AddDynamic(Screen, &UNorvaSettingsScreen::HandleSettingsApplied);
	Flip(Bloom);
	Settings()->ApplySettings();
	EXPECT_TRUE(Toasts().IsEmpty());
}

TEST_F(FSettingsScreenApplyTest, ResetAndDiscardGoThroughTheSubsystem)
{
	UNorvaSetting* Bloom = WaitingBloom();
	UNorvaSettingsScreen* Screen = OpenGraphics();
	ASSERT_TRUE(Bloom && Screen);
	const FString Default = Bloom->GetDefaultValueText();
	Flip(Bloom);
	// The changed value is applied first, so the reset has to undo a stored value and not merely
	// drop a waiting one.
	View().ApplySettings();
	ASSERT_FALSE(Value(Bloom).Equals(Default, ESearchCase::IgnoreCase));

	// The reset question, confirmed, puts the category back to its defaults.
	Screen->RequestReset();
	UNorvaSettingsCoreUIDialog* Dialog = Cast<UNorvaSettingsCoreUIDialog>(Stack()->GetTopScreen());
	// The cast gives null when the top screen is not a dialog, which here means that the question
	// was never asked.
	ASSERT_NE(Dialog, nullptr);
	Dialog->Answer(ENorvaSettingsCoreUIDialogResult::Confirmed);
	Frames(2);
	EXPECT_TRUE(Value(Bloom).Equals(Default, ESearchCase::IgnoreCase));
	EXPECT_EQ(Screen->GetPendingCount(), 0);

	// Discarding drops whatever waits.
	Flip(Bloom);
	ASSERT_EQ(Screen->GetPendingCount(), 1);
	Screen->DiscardPendingChanges();
	EXPECT_TRUE(Value(Bloom).Equals(Default, ESearchCase::IgnoreCase));
	EXPECT_FALSE(Settings()->HasPendingChanges());
}

TEST_F(FSettingsScreenApplyTest, ResetTabResetsEverySettingOfTheCategoryAndAsksToKeepWhatNeedsIt)
{
	UNorvaSetting* WindowMode = Find(NorvaSettingsTags::Display_WindowMode);
	ASSERT_NE(WindowMode, nullptr);
	const FString Default = WindowMode->GetDefaultValueText();
	// Picks a mode that surely differs from the default: a default of Windowed gives Fullscreen,
	// anything else gives Windowed.
	const FString Other = Default.Equals("Windowed", ESearchCase::IgnoreCase) ? FString("Fullscreen") : FString("Windowed");
	ASSERT_TRUE(Settings()->SetValue(NorvaSettingsTags::Display_WindowMode, Other));
	ASSERT_TRUE(Settings()->ApplySettings());
	// Keeping the mode now leaves no confirmation open, so the one found later can only come from
	// the reset.
	ASSERT_TRUE(Settings()->ConfirmSettings());
	ASSERT_TRUE(Value(WindowMode).Equals(Other, ESearchCase::IgnoreCase));

	UNorvaSettingsScreen* Screen = UI()->OpenSettingsAt(NorvaSettingsTags::Category_Display);
	Frames(2);
	ASSERT_NE(Screen, nullptr);
	Screen->RequestReset();
	UNorvaSettingsCoreUIDialog* Question = Cast<UNorvaSettingsCoreUIDialog>(Stack()->GetTopScreen());
	ASSERT_NE(Question, nullptr);
	Question->Answer(ENorvaSettingsCoreUIDialogResult::Confirmed);
	Frames(2);
	EXPECT_TRUE(Value(WindowMode).Equals(Default, ESearchCase::IgnoreCase)) << *Value(WindowMode);
	// The default is already in force at this point. Only the decision to keep it is outstanding,
	// and that is the answer given below.
	ASSERT_TRUE(Settings()->IsConfirmationPending()) << "the window mode waits to be kept";
	UNorvaSettingsCoreUIDialog* Keep = UI()->GetKeepDialog();
	ASSERT_NE(Keep, nullptr) << "the keep-or-revert question follows the reset";
	EXPECT_EQ(Stack()->GetTopScreen(), Keep);
	Keep->Answer(ENorvaSettingsCoreUIDialogResult::Confirmed);
	EXPECT_TRUE(Value(WindowMode).Equals(Default, ESearchCase::IgnoreCase));
}

TEST_F(FSettingsScreenApplyTest, AScreenWithoutASubsystemCountsNothingAndRefusesEveryCommand)
{
	UNorvaSettingsScreen* Screen = CreateWidget<UNorvaSettingsScreen>(GameInstance(), UNorvaSettingsScreen::StaticClass());
	ASSERT_NE(Screen, nullptr);
	// A real change waits in the subsystem, so the refusals below cannot come from having nothing
	// to apply or revert.
	Flip(WaitingBloom());
	// Never shown: not bound, so none of the commands reaches the subsystem.
	EXPECT_FALSE(Screen->RequestApply());
	EXPECT_FALSE(Screen->RequestRevert());
	Screen->DiscardPendingChanges();
	Screen->ResetCategory(0);
	EXPECT_FALSE(Screen->NeedsRestart());
	// The change is still there, which shows that neither the discard nor the category reset got
	// through.
	EXPECT_TRUE(Settings()->HasPendingChanges());
}

TEST_F(FSettingsScreenApplyTest, LeavingWithChangesAsksAndDiscardsThemOnlyWhenConfirmed)
{
	UNorvaSetting* Bloom = WaitingBloom();
	UNorvaSettingsScreen* Screen = OpenGraphics();
	ASSERT_TRUE(Bloom && Screen);
	const FString Before = Value(Bloom);
	// The order matters: Cancelled leaves the screen open with its change waiting, so the second
	// round can ask again. Confirmed closes the screen and has to come last.
	for (const ENorvaSettingsCoreUIDialogResult Answer : {ENorvaSettingsCoreUIDialogResult::Cancelled, ENorvaSettingsCoreUIDialogResult::Confirmed})
	{
		// After the cancelled round the change still waits. Flipping again could bring the old
		// value back and leave nothing to ask about.
		if (!Settings()->HasPendingChanges())
		{
			Flip(Bloom);
		}
		Screen->RequestClose();
		UNorvaSettingsCoreUIDialog* Dialog = Cast<UNorvaSettingsCoreUIDialog>(Stack()->GetTopScreen());
		ASSERT_NE(Dialog, nullptr);
		Dialog->Answer(Answer);
		Frames(2);
		const bool bConfirmed = Answer == ENorvaSettingsCoreUIDialogResult::Confirmed;
		EXPECT_EQ(UI()->IsSettingsOpen(), !bConfirmed);
		EXPECT_EQ(Settings()->HasPendingChanges(), !bConfirmed);
		// Cancelled keeps the flipped value, which differs from Before; Confirmed brings Before
		// back.
		EXPECT_EQ(Value(Bloom) == Before, bConfirmed);
	}
}
