// The keep-or-revert question: shown while applied values wait for
// confirmation, answered through Keep, Revert or the model's own deadline,
// brought back after the stack lost its screens, and asked in two languages
// when the text language itself changed.

#include "Components/TextBlock.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformAccessibility.h"
#include "NorvaSettingsCoreUIPreferences.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Dialogs/NorvaSettingsLanguageQuestion.h"
#include "Engine/LocalPlayer.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "NorvaSettingsUISubsystem.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "UITestFixture.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"

namespace
{
// Runs the real model, screen stack and question together for one local player. Tests change the
// model and then look at what the stack shows, or answer the question and look at the model.
class FKeepDialogTest : public FSettingsUITest
{
protected:
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		// The player and the three subsystems are looked up only after Start has succeeded.
		ASSERT_TRUE(Start());
		Player = GameInstance()->GetFirstGamePlayer();
		Settings = UNorvaSettingsSubsystem::Get(Player);
		Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
		UI = UNorvaSettingsUISubsystem::Get(Player);
		ASSERT_NE(Settings, nullptr);
		ASSERT_NE(Stack, nullptr);
		ASSERT_NE(UI, nullptr);
		// Read before any change, as the value a revert has to bring back.
		Original = Settings->GetValue(NorvaSettingsTags::Display_WindowMode);
	}
	void TearDown() override
	{
		// The setting lives on the class default object, which all tests of the process share.
		// Putting it back here covers a test that stopped early as well.
		GetMutableDefault<UNorvaSettingsUIProjectSettings>()->bShowConfirmationDialog = true;
		FSettingsUITest::TearDown();
	}
	/** Changes the window mode and applies: a confirmation starts. */
	void ApplyWindowMode(const TCHAR* Value = TEXT("Windowed"))
	{
		// A failed assertion leaves only this helper and not the calling test, which goes on.
		ASSERT_TRUE(Settings->SetValue(NorvaSettingsTags::Display_WindowMode, Value));
		ASSERT_TRUE(Settings->ApplySettings());
		ASSERT_TRUE(Settings->IsConfirmationPending());
	}
	// Null when the stack is empty or another kind of screen is on top.
	UNorvaSettingsCoreUIDialog* TopDialog() const { return Cast<UNorvaSettingsCoreUIDialog>(Stack->GetTopScreen()); }
	// Goes through the whole stack, so a second question lying under the top one is found too.
	int32 DialogsOnStack() const
	{
		int32 Count = 0;
		for (UNorvaSettingsCoreUIScreen* Screen : Stack->GetScreens())
		{
			Count += Cast<UNorvaSettingsCoreUIDialog>(Screen) ? 1 : 0;
		}
		return Count;
	}

	ULocalPlayer* Player = nullptr;
	UNorvaSettingsSubsystem* Settings = nullptr;
	UNorvaSettingsCoreUIStackSubsystem* Stack = nullptr;
	UNorvaSettingsUISubsystem* UI = nullptr;
	FString Original;
};

// Follows one confirmation from start to Keep: the wording, the count, a repeated start and the
// answer.
TEST_F(FKeepDialogTest, TheQuestionCountsTheModelsSecondsAndKeepKeeps)
{
	ApplyWindowMode();
	UNorvaSettingsCoreUIDialog* Dialog = TopDialog();
	ASSERT_NE(Dialog, nullptr);
	EXPECT_EQ(UI->GetKeepDialog(), Dialog);
	EXPECT_FALSE(Cast<UNorvaSettingsLanguageQuestion>(Dialog)) << "no language change";
	const FNorvaSettingsCoreUIDialogOptions& Options = Dialog->GetOptions();
	EXPECT_STREQ(*Options.Title.ToString(), "Keep these settings?");
	EXPECT_STREQ(*Options.ConfirmText.ToString(), "Keep");
	EXPECT_STREQ(*Options.CancelText.ToString(), "Revert");
	EXPECT_EQ(Options.CancelVariant, ENorvaSettingsCoreUIButtonVariant::Primary) << "Revert is the primary button";
	EXPECT_EQ(Options.ConfirmVariant, ENorvaSettingsCoreUIButtonVariant::Secondary);
	EXPECT_FLOAT_EQ(Dialog->GetBarLength(), 15.f);
	// The countdown text is read after a frame. A little less than 15 seconds are left by then and
	// it still says 15, so the fraction is not simply cut off.
	Frames(1);
	EXPECT_STREQ(*Dialog->GetCountdownText()->GetText().ToString(), "Reverting in 15 s");

	// A second start while the question is up shows no second one.
	UI->HandleConfirmationStarted(15.f);
	EXPECT_EQ(DialogsOnStack(), 1);

	// Lets about five seconds pass, because both counts start at 15 and would agree at once. The
	// small tolerance shows that the dialog keeps to the model's clock.
	Frames(5 * 60);
	EXPECT_NEAR(Dialog->GetSecondsRemaining(), Settings->GetConfirmationSecondsRemaining(), 0.05f);
	// The answer has to reach the model and close the question in the same call, as no frame runs
	// before the checks.
	Dialog->Answer(ENorvaSettingsCoreUIDialogResult::Confirmed);
	EXPECT_FALSE(Settings->IsConfirmationPending());
	EXPECT_STREQ(*Settings->GetValue(NorvaSettingsTags::Display_WindowMode), "Windowed");
	EXPECT_EQ(UI->GetKeepDialog(), nullptr);
	EXPECT_EQ(DialogsOnStack(), 0);
}

// Reaches the original value in two ways, by the Revert answer and by letting the time run out.
// The second confirmation also shows that a new question can come up after an answered one.
TEST_F(FKeepDialogTest, RevertAndTheDeadlineBothGoBack)
{
	ApplyWindowMode();
	ASSERT_NE(TopDialog(), nullptr);
	TopDialog()->Answer(ENorvaSettingsCoreUIDialogResult::Cancelled);
	EXPECT_FALSE(Settings->IsConfirmationPending());
	EXPECT_EQ(Settings->GetValue(NorvaSettingsTags::Display_WindowMode), Original);

	// The model's deadline reverts; the question closes without an answer of its own.
	ApplyWindowMode();
	UNorvaSettingsCoreUIDialog* Dialog = TopDialog();
	ASSERT_NE(Dialog, nullptr);
	int32 Answers = 0;
	// The lambda refers to a local variable, so the dialog must not report a result after the test
	// has returned.
	Dialog->OnDialogResultNative.AddLambda([&Answers](ENorvaSettingsCoreUIDialogResult) { ++Answers; });
	// Sixteen seconds at 60 frames each, one more than the deadline.
	Frames(16 * 60);
	EXPECT_FALSE(Settings->IsConfirmationPending());
	EXPECT_EQ(Settings->GetValue(NorvaSettingsTags::Display_WindowMode), Original);
	EXPECT_EQ(DialogsOnStack(), 0);
	EXPECT_EQ(Answers, 0);
	EXPECT_EQ(UI->GetKeepDialog(), nullptr);
}

// Records what is spoken over a whole confirmation that nobody answers, and compares the lines
// after the opening one as an exact list.
TEST_F(FKeepDialogTest, NarrationRemindsAtTenAndFiveToOneAndSaysWhenTheDeadlineReverted)
{
	NorvaSettingsCore::RegisterUIPreferences();
	FPlatformAccessibility::SetScreenReaderRunning(true);
	FSlateApplication::Get().GetAccessibleMessageHandler()->SetActive(true);
	SetVariable(TEXT("norva.ui.narration"), TEXT("1"));
	SetVariable(TEXT("norva.ui.narration.voice"), TEXT("ScreenReader"));
	struct FRestore
	{
		// A destructor, so the screen reader state and the console variables go back even when an
		// assertion leaves the test early.
		~FRestore()
		{
			FPlatformAccessibility::ResetToSystemDefaults();
			for (const TCHAR* Variable : {TEXT("norva.ui.narration"), TEXT("norva.ui.narration.voice")})
			{
				// Unset takes away the value at console priority instead of writing another one,
				// so whatever was set at a lower priority applies again.
				IConsoleManager::Get().FindConsoleVariable(Variable)->Unset(ECVF_SetByConsole);
			}
		}
	} Restore;
	// Whatever is spoken because narration was just switched on comes before From and is left out.
	Frames(2);
	// A reference to the growing list, so lines spoken later can be read through it.
	const TArray<FString>& Spoken = FSlateApplication::Get().GetAccessibleMessageHandler()->GetAnnouncementsForTest();
	const int32 From = Spoken.Num();

	// The opening line is long enough to still be speaking when the first reminder is due.
	ApplyWindowMode();
	// 160 steps of 0.1 seconds make 16, enough to pass the deadline and hear the closing line.
	Frames(16 * 10, 0.1);
	TArray<FString> Lines;
	for (int32 Index = From; Index < Spoken.Num(); ++Index)
	{
		Lines.Add(Spoken[Index]);
	}
	ASSERT_FALSE(Lines.IsEmpty());
	EXPECT_TRUE(Lines[0].StartsWith(TEXT("Keep these settings?"))) << *Lines[0];
	// The opening line is checked only by its start. With it gone, the rest can be compared whole,
	// which also rules out reminders at other seconds.
	Lines.RemoveAt(0);
	EXPECT_EQ(Lines, TArray<FString>({"Reverting in 10 seconds.", "5", "4", "3", "2", "1", "Changes reverted."})) << *FString::Join(Lines, TEXT(" | "));
	EXPECT_EQ(Settings->GetValue(NorvaSettingsTags::Display_WindowMode), Original);
}

TEST_F(FKeepDialogTest, SwitchedOffNoQuestionAndTheDeadlineStillReverts)
{
	// Switched off before the change is applied, since the question comes up when the confirmation
	// starts.
	GetMutableDefault<UNorvaSettingsUIProjectSettings>()->bShowConfirmationDialog = false;
	ApplyWindowMode();
	EXPECT_EQ(DialogsOnStack(), 0);
	// The deadline belongs to the model, so the revert must come without a dialog to count it
	// down.
	Frames(16 * 60);
	EXPECT_EQ(Settings->GetValue(NorvaSettingsTags::Display_WindowMode), Original);
}

// Compares the two ways of clearing the stack: with true the question returns by itself, with
// false it waits for a player controller. The confirmation stays pending throughout.
TEST_F(FKeepDialogTest, LosingTheHostBringsAFreshQuestionOnTheNextTick)
{
	ApplyWindowMode();
	UNorvaSettingsCoreUIDialog* First = TopDialog();
	ASSERT_NE(First, nullptr);
	Stack->CloseAllScreensAndNotify(true);
	EXPECT_TRUE(Settings->IsConfirmationPending()) << "dropping the question is no answer";
	EXPECT_EQ(DialogsOnStack(), 0);
	Frames(2);
	UNorvaSettingsCoreUIDialog* Second = TopDialog();
	ASSERT_NE(Second, nullptr);
	// First is only compared as an address here and no longer used as an object.
	EXPECT_NE(Second, First);
	EXPECT_EQ(UI->GetKeepDialog(), Second);

	// A map load drops it without bringing it back; the next controller does.
	Stack->CloseAllScreensAndNotify(false);
	Frames(2);
	EXPECT_EQ(DialogsOnStack(), 0);
	// Called directly with the player's present controller, standing in for the change that
	// follows a map load.
	UI->PlayerControllerChanged(Player->GetPlayerController(nullptr));
	Frames(2);
	EXPECT_EQ(DialogsOnStack(), 1);
	EXPECT_TRUE(Settings->IsConfirmationPending());
}

TEST_F(FKeepDialogTest, ALanguageChangeIsAskedInBothLanguages)
{
	// A second change beside the language, so that the message has something else to name.
	ASSERT_TRUE(Settings->SetValue(NorvaSettingsTags::Display_WindowMode, TEXT("Windowed")));
	ASSERT_TRUE(Settings->SetValue(NorvaSettingsTags::Language_Text, TEXT("fr")));
	ASSERT_TRUE(Settings->ApplySettings());
	UNorvaSettingsLanguageQuestion* Question = Cast<UNorvaSettingsLanguageQuestion>(TopDialog());
	ASSERT_NE(Question, nullptr);
	EXPECT_EQ(Question->NewCulture, FString("fr"));
	EXPECT_EQ(Question->PreviousCulture, FString("en"));
	const FNorvaSettingsCoreUIDialogOptions& Options = Question->GetOptions();
	EXPECT_STREQ(*Options.Title.ToString(), "Keep this language?");
	// Each button carries the name of the language it leads to: Keep the new one, Revert the one
	// before.
	EXPECT_STREQ(*Options.ConfirmText.ToString(), "Français");
	EXPECT_STREQ(*Options.CancelText.ToString(), "English");
	// Without translations both languages read the same: each line once.
	EXPECT_STREQ(*Options.Message.ToString(), "Also kept or reverted: Window Mode.");
	// Two lines with the same text become one, and it is spoken in the new culture.
	ASSERT_EQ(Question->SpokenLines.Num(), 1);
	EXPECT_EQ(Question->SpokenLines[0].Culture, FString("fr"));

	// Revert puts both back.
	Question->Answer(ENorvaSettingsCoreUIDialogResult::Cancelled);
	EXPECT_STREQ(*Settings->GetValue(NorvaSettingsTags::Language_Text), "en");
}

TEST_F(FKeepDialogTest, TheLanguageQuestionSpeaksEachLineInItsOwnLanguage)
{
	// Created without showing it or starting a confirmation, because the test calls
	// PrepareNarrationLine itself.
	UNorvaSettingsLanguageQuestion* Question = Cast<UNorvaSettingsLanguageQuestion>(Stack->CreateScreen(UNorvaSettingsLanguageQuestion::StaticClass()));
	ASSERT_NE(Question, nullptr);
	FNorvaSettingsCoreUIDialogOptions Options;
	Options.ConfirmText = FText::FromString("Deutsch");
	Options.CancelText = FText::FromString("English");
	Question->SetOptions(Options);

	FNorvaSettingsCoreUINarrationItem Revert;
	Revert.Name = Options.CancelText;
	Revert.PositionIndex = 1;
	Revert.PositionCount = 2;
	// Copies the count of 2 from the other button, so only the name and position are changed.
	FNorvaSettingsCoreUINarrationItem Keep = Revert;
	Keep.Name = Options.ConfirmText;
	Keep.PositionIndex = 2;

	// Without both cultures it is the ordinary dialog.
	FNorvaSettingsCoreUINarrationLine Line;
	Line.Text = FText::FromString("unchanged");
	Question->PrepareNarrationLine(ENorvaSettingsCoreUIDialogLine::FocusedButton, &Keep, Line);
	EXPECT_STREQ(*Line.Text.ToString(), "unchanged");
	EXPECT_TRUE(Line.Culture.IsEmpty());

	Question->NewCulture = TEXT("de");
	Question->PreviousCulture = TEXT("en");
	// A reminder keeps its text and takes the previous culture. A focused button takes the culture
	// of the language it leads to, and its text is built from name, kind and position. Without an
	// item the line stays as it was.
	const struct
	{
		ENorvaSettingsCoreUIDialogLine Kind;
		const FNorvaSettingsCoreUINarrationItem* Item;
		const char* Culture;
		const char* Text;
	} Cases[] = {
		{ENorvaSettingsCoreUIDialogLine::CountdownReminder, nullptr, "en", "5"},
		{ENorvaSettingsCoreUIDialogLine::FocusedButton, &Revert, "en", "English, button, 1 of 2."},
		{ENorvaSettingsCoreUIDialogLine::FocusedButton, &Keep, "de", "Deutsch, button, 2 of 2."},
		{ENorvaSettingsCoreUIDialogLine::FocusedButton, nullptr, "", "5"},
	};
	for (const auto& Case : Cases)
	{
		// A fresh line for each case, so a culture set by one cannot pass for the result of the
		// next.
		FNorvaSettingsCoreUINarrationLine Each;
		Each.Text = FText::FromString("5");
		Question->PrepareNarrationLine(Case.Kind, Case.Item, Each);
		EXPECT_STREQ(*Each.Culture, Case.Culture) << Case.Text;
		EXPECT_STREQ(*Each.Text.ToString(), Case.Text);
	}
}
} // namespace
