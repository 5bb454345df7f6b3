// The first-launch subsystem over runs of the game (each run a fresh engine on
// the same saved folder) and the first-launch screen's steps and endings.

#include "../Calibration/CalibrationTestSupport.h"

#include "Definitions/NorvaSettingsTags.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchScreen.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Components/SizeBox.h"
#include "NorvaSettingsCoreUIPreferences.h"
#include "Previews/NorvaSettingsSubtitlePreview.h"
#include "Subtitles/NorvaSettingsSubtitleLine.h"
#include "Screens/NorvaSettingsCoreUIArea.h"
#include "Screen/NorvaSettingsScreen.h"
#include "NorvaSettingsUISubsystem.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchSubsystem.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Profiles/NorvaSettingsFirstLaunch.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Screens/NorvaSettingsCoreUIHost.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "Subsystems/NorvaSettingsSharedSubsystem.h"

#include "FirstLaunchTestTypes.h"

// The fixture writes to the class default object of the project settings, which the whole process
// shares. What a test changes there would leak into later tests without the save and restore
// around it. A test sets the project values it needs, calls Run() and then uses FirstLaunch, Stack
// and Player.
class FFirstLaunchTest : public FCalibrationTest
{
protected:
	void SetUp() override
	{
		// The project values are copied before the mode is overwritten, so TearDown() puts back
		// what stood there before the test.
		FCalibrationTest::SetUp();
		UNorvaSettingsProjectSettings* Project = GetMutableDefault<UNorvaSettingsProjectSettings>();
		SavedSteps = Project->FirstLaunchSteps;
		SavedVersion = Project->FirstLaunchVersion;
		SavedMode = Project->FirstLaunchMode;
		// Shown on request unless a test wants the automatic start.
		Project->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Manual;
	}
	void TearDown() override
	{
		// The strong reference goes before the base class tears down, so the counter is not kept
		// alive past the engine run it was created in.
		Counter.Reset();
		UNorvaSettingsProjectSettings* Project = GetMutableDefault<UNorvaSettingsProjectSettings>();
		Project->FirstLaunchSteps = SavedSteps;
		Project->FirstLaunchVersion = SavedVersion;
		Project->FirstLaunchMode = SavedMode;
		FCalibrationTest::TearDown();
	}

	/** A run of the game: the first starts the engine, later ones restart it on the same saved folder. */
	bool Run()
	{
		// Dropped before the engine exits, for the same reason as in TearDown(). It also makes the
		// counts relative to the latest run.
		Counter.Reset();
		if (bStarted)
		{
			// Exit and Init replace the game instance, so the player, stack and settings pointers
			// of the previous run are stale and have to be fetched again. Pointers a test took
			// from an earlier run must not be used after this either.
			Loop.Exit();
			if (!Loop.Init())
			{
				return false;
			}
			Player = GameInstance()->GetFirstGamePlayer();
			Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
			Settings = UNorvaSettingsSubsystem::Get(Player);
		}
		else if (!StartPlayer())
		{
			return false;
		}
		bStarted = true;
		Frames(2);
		// Fetched after two frames, when an automatic setup may already be on screen. An event
		// sent before the binding below is not counted.
		FirstLaunch = UNorvaSettingsFirstLaunchSubsystem::Get(GameInstance());
		if (!FirstLaunch)
		{
			return false;
		}
		// The dynamic delegate holds its target weakly, so this strong pointer is what keeps the
		// counter from being garbage collected. Count() has to be a UFUNCTION because AddDynamic
		// binds it by name.
		Counter.Reset(NewObject<UFirstLaunchTestCounter>());
		FirstLaunch->OnFirstLaunchDone.AddDynamic(Counter.Get(), &UFirstLaunchTestCounter::Count);
		return true;
	}
	int32 StoredVersion() const
	{
		const UNorvaSettingsSharedSubsystem* Shared = UNorvaSettingsSharedSubsystem::Get(GameInstance());
		// -1 means that there is no shared subsystem, which keeps a broken start apart from 0, the
		// value the tests expect while no setup has been recorded.
		return Shared ? FNorvaSettingsFirstLaunchRecord::ReadVersion(Shared->GetStorage()) : -1;
	}
	// Counts since the last successful Run(), not over the whole test.
	int32 DoneCount() const { return Counter ? Counter->Calls : 0; }
	int32 ToastCount() const
	{
		// A missing stack, host or layer also gives 0, so an expected 0 does not prove that toasts
		// could have been shown.
		const UNorvaSettingsCoreUIHost* Host = Stack ? Stack->GetHost() : nullptr;
		const UNorvaSettingsCoreUIToastLayer* Layer = Host ? Host->GetToastLayer() : nullptr;
		return Layer ? Layer->GetToasts().Num() : 0;
	}
	// Needs a successful Run() first, since FirstLaunch is used without a check. The result can be
	// null, so callers assert on it before use. The frames let the new screen settle before keys
	// or focus are tested, and clearing the sounds drops those of the opening.
	UNorvaSettingsFirstLaunchScreen* Show()
	{
		UNorvaSettingsFirstLaunchScreen* Screen = FirstLaunch->ShowFirstLaunch();
		Frames(3);
		FSlateApplication::Get().ClearPlayedSounds();
		return Screen;
	}

	// Belongs to the current game instance and is replaced by the next Run().
	UNorvaSettingsFirstLaunchSubsystem* FirstLaunch = nullptr;
	TStrongObjectPtr<UFirstLaunchTestCounter> Counter;
	bool bStarted = false;
	TArray<FNorvaSettingsFirstLaunchStep> SavedSteps;
	int32 SavedVersion = 1;
	ENorvaSettingsFirstLaunchMode SavedMode = ENorvaSettingsFirstLaunchMode::Automatic;
};

// ---------------------------------------------------------------------------
// The subsystem over runs

TEST_F(FFirstLaunchTest, StatesOverRuns)
{
	// Each row is one run of the game on the same saved folder: what it starts with, what the player does,
	// and what it leaves.
	enum class EDo
	{
		Nothing,
		Done,
		Skip,
		InterruptOnSecondStep,
		MoreSettings,
	};
	// The first fields set up and check the start of a run; those after Do are the expected state
	// once the player has acted.
	struct FRun
	{
		const char* Label;
		int32 ProjectVersion;
		bool bPendingAtStart;
		EDo Do;
		int32 VersionAfter;
		bool bPendingAfter;
		int32 DoneEvents;
		int32 Toasts;
	};
	// The order matters, because each row starts from the version the row before it stored. The
	// stored version goes 0, 1, 1, 1, 2, 3, 3: the skip stores 1, the interruption at project
	// version 2 leaves 1, Done stores 2 and More Settings stores 3. The setup is due at a start
	// while the project version is above the stored one. The skip is the one ending here that
	// leaves a toast.
	const FRun Runs[] = {
		{"first start: due, skipped", 1, true, EDo::Skip, 1, false, 1, 1},
		{"second start: shown once already", 1, false, EDo::Nothing, 1, false, 0, 0},
		{"a raised version is due again; interrupted", 2, true, EDo::InterruptOnSecondStep, 1, true, 0, 0},
		{"the interrupted run is still due next start and resumes; done", 2, true, EDo::Done, 2, false, 1, 0},
		{"raised again; More Settings", 3, true, EDo::MoreSettings, 3, false, 1, 0},
		{"nothing due after More Settings", 3, false, EDo::Nothing, 3, false, 0, 0},
	};
	// Set in the interruption branch and checked after the loop, so the test fails if an edit to
	// the table drops that row.
	bool bResumeExpected = false;
	for (const FRun& Case : Runs)
	{
		// Has to be set before Run(), because the start of the engine already works with the
		// project values.
		GetMutableDefault<UNorvaSettingsProjectSettings>()->FirstLaunchVersion = Case.ProjectVersion;
		ASSERT_TRUE(Run()) << Case.Label;
		EXPECT_EQ(FirstLaunch->IsFirstLaunchPending(), Case.bPendingAtStart) << Case.Label;
		if (Case.Do != EDo::Nothing)
		{
			UNorvaSettingsFirstLaunchScreen* Screen = Show();
			ASSERT_NE(Screen, nullptr) << Case.Label;
			EXPECT_EQ(Stack->GetTopScreen(), Screen) << Case.Label;
			EXPECT_EQ(FirstLaunch->ShowFirstLaunch(), Screen) << Case.Label << ": a live screen is not shown twice";
			// A resumed run only comes in a new run when the stack was closed under it; this engine starts over.
			EXPECT_EQ(Screen->GetCurrentStep(), 0) << Case.Label;
			switch (Case.Do)
			{
			case EDo::Done:
				// NextStep() on the last step ends the setup, so with three steps the third call
				// leaves the loop.
				while (!Screen->HasEnded())
				{
					Screen->NextStep();
				}
				break;
			case EDo::Skip: Screen->Skip(); break;
			case EDo::InterruptOnSecondStep:
				// The screen is closed from outside after one step, without an ending chosen by
				// the player. That is why the stored version stays at 1 and no event comes.
				Screen->NextStep();
				Stack->CloseAllScreens();
				bResumeExpected = true;
				break;
			case EDo::MoreSettings:
				// Stops on the last step, since OpenMoreSettings() does nothing before it. With
				// three steps it moves on at 0 and 1 and stops at 2, where 2 + 1 is no longer
				// below 3.
				while (Screen->GetCurrentStep() + 1 < Screen->GetStepCount())
				{
					Screen->NextStep();
				}
				Screen->OpenMoreSettings();
				Frames(2);
				// The settings open at the accessibility category; the setup is over only when they close.
				ASSERT_NE(Cast<UNorvaSettingsScreen>(Stack->GetTopScreen()), nullptr) << Case.Label;
				EXPECT_EQ(DoneCount(), 0) << Case.Label;
				// Closing the settings is what completes this ending: the count is still 0 just
				// above and has to be 1 after the frames below.
				EXPECT_TRUE(UNorvaSettingsUISubsystem::Get(GameInstance()->GetFirstGamePlayer())->CloseSettings());
				break;
			default: break;
			}
			Frames(3);
		}
		EXPECT_EQ(StoredVersion(), Case.VersionAfter) << Case.Label;
		EXPECT_EQ(FirstLaunch->IsFirstLaunchPending(), Case.bPendingAfter) << Case.Label;
		EXPECT_EQ(DoneCount(), Case.DoneEvents) << Case.Label;
		EXPECT_EQ(ToastCount(), Case.Toasts) << Case.Label;
	}
	EXPECT_TRUE(bResumeExpected);
}

TEST_F(FFirstLaunchTest, InterruptedSetupResumesAtTheSameStepAndFocusAndEndsOnce)
{
	ASSERT_TRUE(Run());
	UNorvaSettingsFirstLaunchScreen* Screen = Show();
	ASSERT_NE(Screen, nullptr);
	Screen->NextStep();
	Screen->MoveFocus(2);
	// Read before the screens close, as the value that the resume step and both later screens are
	// compared with.
	const int32 ProjectStep = Screen->GetCurrentProjectStep();
	Stack->CloseAllScreens();
	Frames(2);
	EXPECT_EQ(Screen->GetEndReason(), ENorvaSettingsFirstLaunchEnd::Interrupted);
	EXPECT_TRUE(FirstLaunch->IsInterrupted());
	EXPECT_EQ(FirstLaunch->GetResumeStep(), ProjectStep);
	EXPECT_EQ(StoredVersion(), 0) << "an interrupted setup is not recorded";
	// True although the fixture sets the manual mode: an interruption makes the setup come back by
	// itself whatever the mode.
	EXPECT_TRUE(FirstLaunch->ShouldShowAutomatically());

	// Interrupted twice, so the stack has carried two screens: events must still come once.
	UNorvaSettingsFirstLaunchScreen* Second = Show();
	ASSERT_NE(Second, nullptr);
	EXPECT_EQ(Second->GetCurrentProjectStep(), ProjectStep);
	// The focus started on row 0 and was moved by 2 on the second step, so the new screen has to
	// take over the focused row as well as the step.
	EXPECT_EQ(Second->GetStepFocus()[Second->GetCurrentStep()], 2);
	Stack->CloseAllScreens();
	Frames(2);
	UNorvaSettingsFirstLaunchScreen* Third = Show();
	ASSERT_NE(Third, nullptr);
	EXPECT_EQ(Third->GetCurrentProjectStep(), ProjectStep);
	// Showing the setup again clears the interrupted mark, even before this screen has ended.
	EXPECT_FALSE(FirstLaunch->IsInterrupted());
	// The third screen resumed on the second step, so the first call goes back to step 0 and the
	// second one leaves the setup.
	Third->PreviousStep();
	Third->PreviousStep(); // Back on the first step skips
	Frames(3);
	EXPECT_EQ(Third->GetEndReason(), ENorvaSettingsFirstLaunchEnd::Skipped);
	// Neither interruption sent the event, so the single count comes from the skip of the third
	// screen.
	EXPECT_EQ(DoneCount(), 1);
	EXPECT_EQ(ToastCount(), 1);
	EXPECT_EQ(StoredVersion(), 1);
}

TEST_F(FFirstLaunchTest, StepsWithNothingToShowEndTheRunButStayDueForTheNext)
{
	FNorvaSettingsFirstLaunchStep Empty;
	// Passing false lets the request for an unknown tag return an invalid tag instead of raising
	// an error. The row then matches no setting, which leaves the step with nothing to show.
	Empty.Rows.Add(FNorvaSettingsFirstLaunchRow(FGameplayTag::RequestGameplayTag(FName("Norva.Settings.NoSuchSetting"), false), 0.f));
	GetMutableDefault<UNorvaSettingsProjectSettings>()->FirstLaunchSteps = {Empty};
	ASSERT_TRUE(Run());
	EXPECT_TRUE(FirstLaunch->IsFirstLaunchPending());
	// No screen comes, yet the done event is still sent, so a game that waits for it before going
	// on is not held up.
	EXPECT_EQ(FirstLaunch->ShowFirstLaunch(), nullptr);
	EXPECT_EQ(DoneCount(), 1);
	// Not pending for the rest of this session, although the stored version is still 0. The
	// restart below loses the session state and finds the setup due again.
	EXPECT_FALSE(FirstLaunch->IsFirstLaunchPending());
	EXPECT_EQ(Stack->GetScreenCount(), 0);
	ASSERT_TRUE(Run());
	EXPECT_EQ(StoredVersion(), 0);
	EXPECT_TRUE(FirstLaunch->IsFirstLaunchPending()) << "nothing was stored";
}

TEST_F(FFirstLaunchTest, APlayerWithoutSettingsLeavesTheSetupDue)
{
	ASSERT_TRUE(Run());
	// Unlike steps with nothing to show, a missing player neither sends the event nor marks the
	// session as done, so a later call can still show the setup.
	EXPECT_EQ(FirstLaunch->ShowScreen(nullptr, false), nullptr);
	EXPECT_EQ(DoneCount(), 0);
	EXPECT_FALSE(FirstLaunch->IsDoneThisSession());
	EXPECT_TRUE(FirstLaunch->IsFirstLaunchPending());
}

TEST_F(FFirstLaunchTest, ModesDecideWhatShowsByItself)
{
	struct FCase
	{
		ENorvaSettingsFirstLaunchMode Mode;
		bool bPending;
		bool bAutomatic;
	};
	// The cases share one saved folder, but each ends with an interruption, which stores no
	// version. The setup is therefore still unrecorded at every start, and the pending result
	// depends on the mode alone: with Off it is false even though nothing was recorded.
	for (const FCase& Case : {FCase{ENorvaSettingsFirstLaunchMode::Automatic, true, true},
			 FCase{ENorvaSettingsFirstLaunchMode::Manual, true, false}, FCase{ENorvaSettingsFirstLaunchMode::Off, false, false}})
	{
		GetMutableDefault<UNorvaSettingsProjectSettings>()->FirstLaunchMode = Case.Mode;
		ASSERT_TRUE(Run());
		// The first player's controller came during the start: the automatic setup stands already.
		EXPECT_EQ(Cast<UNorvaSettingsFirstLaunchScreen>(Stack->GetTopScreen()) != nullptr, Case.bAutomatic) << int32(Case.Mode);
		EXPECT_EQ(FirstLaunch->IsFirstLaunchPending(), Case.bPending) << int32(Case.Mode);
		EXPECT_FALSE(FirstLaunch->ShouldShowAutomatically()) << int32(Case.Mode) << ": shown, or not automatic";
		// Asked for, it shows in every mode.
		UNorvaSettingsFirstLaunchScreen* Screen = Show();
		ASSERT_NE(Screen, nullptr) << int32(Case.Mode);
		Stack->CloseAllScreens();
		Frames(2);
		EXPECT_TRUE(FirstLaunch->ShouldShowAutomatically()) << "an interrupted setup waits in every mode";
	}
}

TEST_F(FFirstLaunchTest, FromSettingsNeitherRecordsNorEndsTheFirstLaunch)
{
	ASSERT_TRUE(Run());
	const FGameplayTag Master = FGameplayTag(NorvaSettingsTags::Audio_Master);
	const FString Before = Value(Master);
	// The second argument marks a run opened from the settings. It gives the first step Close in
	// place of Skip and makes leaving restore the values.
	UNorvaSettingsFirstLaunchScreen* Screen = FirstLaunch->ShowScreen(Player, true);
	ASSERT_NE(Screen, nullptr);
	Frames(3);
	EXPECT_EQ(PromptLabels(Screen), (TArray<FString>{"Next", "Close"}));
	EXPECT_TRUE(FirstLaunch->IsFirstLaunchPending()) << "a run from the settings is no first launch";
	Screen->GoToStep(2, false);
	// Changes the focused row of the third step, the master volume, by one step down, so that
	// there is an edit for the closing to undo.
	ASSERT_TRUE(Screen->StepValue(-1));
	EXPECT_NE(Value(Master), Before);
	// PreviousStep() closes the setup only from the first step; from the third it would just go
	// back one.
	Screen->GoToStep(0, false);
	Screen->PreviousStep();
	Frames(3);
	EXPECT_EQ(Screen->GetEndReason(), ENorvaSettingsFirstLaunchEnd::Closed);
	EXPECT_EQ(Value(Master), Before) << "closing from the settings restores";
	EXPECT_EQ(StoredVersion(), 0);
	EXPECT_EQ(DoneCount(), 0);
	EXPECT_EQ(ToastCount(), 0);
}

TEST_F(FFirstLaunchTest, TheAccessibilitySetupActionOpensItFromTheSettingsOnce)
{
	ASSERT_TRUE(Run());
	UNorvaSetting* Setup = Find(FGameplayTag(NorvaSettingsTags::Accessibility_Setup));
	ASSERT_NE(Setup, nullptr);
	ASSERT_TRUE(View().ExecuteAction(Setup));
	UNorvaSettingsFirstLaunchScreen* Screen = Cast<UNorvaSettingsFirstLaunchScreen>(Stack->GetTopScreen());
	ASSERT_NE(Screen, nullptr);
	EXPECT_TRUE(Screen->IsFromSettings());
	// The action still reports success while a setup is open, so the screen count is what shows
	// that no second one was added.
	ASSERT_TRUE(View().ExecuteAction(Setup));
	EXPECT_EQ(Stack->GetScreenCount(), 1) << "not while one is open";
	// The same button ends a first launch as Skipped; opened from the settings it ends as Closed
	// and sends no done event.
	Key(EKeys::Gamepad_Special_Right);
	Frames(2);
	EXPECT_EQ(Screen->GetEndReason(), ENorvaSettingsFirstLaunchEnd::Closed);
	EXPECT_EQ(Stack->GetScreenCount(), 0);
	EXPECT_EQ(DoneCount(), 0);
}

TEST_F(FFirstLaunchTest, AutomaticModeShowsItForTheFirstPlayerAtStart)
{
	// Set before Run(), because the automatic setup is triggered when the player's controller
	// arrives during the start.
	GetMutableDefault<UNorvaSettingsProjectSettings>()->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Automatic;
	ASSERT_TRUE(Run());
	UNorvaSettingsFirstLaunchScreen* Screen = Cast<UNorvaSettingsFirstLaunchScreen>(Stack->GetTopScreen());
	ASSERT_NE(Screen, nullptr);
	EXPECT_FALSE(Screen->IsFromSettings());
	EXPECT_EQ(Stack->GetScreenCount(), 1) << "once";
	Screen->Skip();
	Frames(2);
	// The skip stored the version, so this start, still in the automatic mode, has nothing due.
	ASSERT_TRUE(Run());
	EXPECT_EQ(Stack->GetScreenCount(), 0) << "recorded: not again at the next start";
}

TEST_F(FFirstLaunchTest, AutomaticStartWaitsUntilAnOpenDialogIsAnswered)
{
	ASSERT_TRUE(Run());
	// Switched after the start, which ran in the manual mode and so left the stack empty. The
	// dialog can then be open before the automatic setup is triggered.
	GetMutableDefault<UNorvaSettingsProjectSettings>()->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Automatic;
	FNorvaSettingsCoreUIDialogOptions Options;
	Options.Title = FText::FromString("Keep these settings?");
	Options.CountdownSeconds = 15.f;
	UNorvaSettingsCoreUIDialog* Dialog = Stack->ShowDialog(Options);
	ASSERT_NE(Dialog, nullptr);
	// Repeats by hand the notice that triggers the automatic setup at a start. With a null world,
	// GetPlayerController() returns the player's current controller.
	UNorvaSettingsUISubsystem::Get(Player)->PlayerControllerChanged(Player->GetPlayerController(nullptr));
	Frames(3);
	EXPECT_EQ(Stack->GetTopScreen(), Dialog) << "the question stays in view";
	EXPECT_EQ(Stack->GetScreenCount(), 1);

	Dialog->Answer(ENorvaSettingsCoreUIDialogResult::Confirmed);
	Frames(3);
	UNorvaSettingsFirstLaunchScreen* Screen = Cast<UNorvaSettingsFirstLaunchScreen>(Stack->GetTopScreen());
	ASSERT_NE(Screen, nullptr) << "the setup follows the answer";
	// One screen, so the setup took the place of the dialog and was not put on top of it.
	EXPECT_EQ(Stack->GetScreenCount(), 1);
	Screen->Skip();
	Frames(2);
}

TEST_F(FFirstLaunchTest, TheActionsDoneComesOnTheNextTick)
{
	ASSERT_TRUE(Run());
	// Pending: shown, then Done after the setup ended, never inside the ending call.
	UNorvaSettingsShowFirstLaunchAction* Action = UNorvaSettingsShowFirstLaunchAction::ShowFirstLaunch(Player);
	ASSERT_NE(Action, nullptr);
	TStrongObjectPtr<UFirstLaunchTestCounter> Outputs(NewObject<UFirstLaunchTestCounter>());
	Action->Done.AddDynamic(Outputs.Get(), &UFirstLaunchTestCounter::Count);
	// Activated after the binding, in the order a Blueprint node uses, so that no output can be
	// missed.
	Action->Activate();
	UNorvaSettingsFirstLaunchScreen* Screen = FirstLaunch->GetScreen();
	ASSERT_NE(Screen, nullptr);
	Frames(2);
	Screen->Skip();
	// Checked before any frame has run: the setup has ended inside Skip(), but the output has to
	// wait for a tick.
	EXPECT_EQ(Outputs->Calls, 0);
	Frames(2);
	EXPECT_EQ(Outputs->Calls, 1);

	// Nothing pending: Done on the next tick.
	UNorvaSettingsShowFirstLaunchAction* Idle = UNorvaSettingsShowFirstLaunchAction::ShowFirstLaunch(Player);
	TStrongObjectPtr<UFirstLaunchTestCounter> IdleOutputs(NewObject<UFirstLaunchTestCounter>());
	Idle->Done.AddDynamic(IdleOutputs.Get(), &UFirstLaunchTestCounter::Count);
	Idle->Activate();
	EXPECT_EQ(IdleOutputs->Calls, 0);
	Frames(2);
	EXPECT_EQ(IdleOutputs->Calls, 1);
	// Calls the handler a second time directly; an action that has already sent Done must not send
	// it again.
	Idle->HandleDone();
	EXPECT_EQ(IdleOutputs->Calls, 1) << "once";
}

// ---------------------------------------------------------------------------
// The screen

TEST_F(FFirstLaunchTest, PromptsFollowTheStep)
{
	ASSERT_TRUE(Run());
	UNorvaSettingsFirstLaunchScreen* Screen = Show();
	ASSERT_NE(Screen, nullptr);
	ASSERT_EQ(Screen->GetStepCount(), 3);
	EXPECT_EQ(PromptLabels(Screen), (TArray<FString>{"Next", "Skip"}));
	EXPECT_EQ(Screen->GetStepText().ToString(), "Step 1 of 3");
	EXPECT_EQ(Screen->GetInstructionText().ToString(), "You can change these later in Settings, under Accessibility.");
	Screen->NextStep();
	EXPECT_EQ(PromptLabels(Screen), (TArray<FString>{"Next", "Back"}));
	EXPECT_TRUE(Screen->GetInstructionText().IsEmpty());
	// Called on the second of three steps, where it has to be ignored.
	Screen->OpenMoreSettings();
	EXPECT_FALSE(Screen->HasEnded()) << "More Settings only on the last step";
	Screen->NextStep();
	EXPECT_EQ(PromptLabels(Screen), (TArray<FString>{"Done", "More Settings", "Back"}));
	EXPECT_EQ(Screen->GetTitleText().ToString(), "Sound");
}

TEST_F(FFirstLaunchTest, RowsFocusWrapsAndIsKeptPerStep)
{
	ASSERT_TRUE(Run());
	UNorvaSettingsFirstLaunchScreen* Screen = Show();
	ASSERT_NE(Screen, nullptr);
	const int32 Count = Screen->GetRows().Num();
	// With a single row, wrapping would land on the same row and the checks below would prove
	// nothing.
	ASSERT_GT(Count, 1);
	EXPECT_EQ(Screen->GetFocusTarget(), static_cast<UWidget*>(Screen->GetRows()[0]));
	// The move is relative and wraps: with four rows, -1 from row 0 gives row 3, and +1 from row 3
	// gives row 0.
	Screen->MoveFocus(-1);
	EXPECT_EQ(Screen->GetStepFocus()[0], Count - 1) << "Up on the first row wraps to the last";
	EXPECT_EQ(Screen->GetFocusTarget(), static_cast<UWidget*>(Screen->GetRows()[Count - 1]));
	Screen->NextStep();
	// The first step now stands on its last row, while the second still starts on row 0: the focus
	// is stored per step.
	EXPECT_EQ(Screen->GetStepFocus()[1], 0);
	Screen->PreviousStep();
	EXPECT_EQ(Screen->GetFocusTarget(), static_cast<UWidget*>(Screen->GetRows()[Count - 1])) << "coming back keeps the step's focus";
	EXPECT_TRUE(Key(EKeys::Down));
	EXPECT_EQ(Screen->GetStepFocus()[0], 0) << "Down from the last row wraps to the first";
}

TEST_F(FFirstLaunchTest, LeftAndRightStepByTheStepsSize)
{
	ASSERT_TRUE(Run());
	UNorvaSettingsFirstLaunchScreen* Screen = Show();
	ASSERT_NE(Screen, nullptr);
	const FGameplayTag Scale = FGameplayTag(NorvaSettingsTags::Accessibility_UIScale);
	const FGameplayTag Master = FGameplayTag(NorvaSettingsTags::Audio_Master);
	// The size is asked for while the step that holds the setting is current, hence the move to
	// the third step before the master volume. 0.25 is exact in binary and can be compared
	// directly; 0.1 is not, so it gets a tolerance.
	EXPECT_DOUBLE_EQ(Screen->GetStepSize(Find(Scale)), 0.25);
	Screen->GoToStep(2, false);
	EXPECT_NEAR(Screen->GetStepSize(Find(Master)), 0.1, 1e-6);
	const double Before = FCString::Atod(*Value(Master));
	// Left acts on the focused row, so the master volume has to be the first row for the key to
	// reach it.
	ASSERT_EQ(Screen->GetRows()[0]->GetShownSetting(), Find(Master));
	EXPECT_TRUE(Key(EKeys::Left));
	EXPECT_NEAR(FCString::Atod(*Value(Master)), Before - 0.1, 1e-6);
	EXPECT_TRUE(IsPending(Master)) << "edited live: pending until the setup finishes";
}

TEST_F(FFirstLaunchTest, AcceptOnAFocusedToggleFlipsItAndNextOtherwise)
{
	const FGameplayTag Contrast = FGameplayTag(NorvaSettingsTags::Accessibility_HighContrast);
	ASSERT_TRUE(Run());
	// A known start value, so that the flip has to give "true" whatever the default is.
	ASSERT_TRUE(SetValue(Contrast, "false"));
	UNorvaSettingsFirstLaunchScreen* Screen = Show();
	ASSERT_NE(Screen, nullptr);
	const int32 ToggleIndex = Screen->GetRows().IndexOfByPredicate(
		[this, &Contrast](const UNorvaSettingsSettingRow* Row) { return Row && Row->GetShownSetting() == Find(Contrast); });
	// A search without a match gives -1. Row 0 is ruled out too, because the second half of the
	// test needs a first row that is not a toggle.
	ASSERT_GT(ToggleIndex, 0);
	// The focus starts on row 0, so moving by the index lands on that row, and moving by its
	// negative below returns to row 0.
	Screen->MoveFocus(ToggleIndex);
	Frames(2);
	EXPECT_TRUE(Key(EKeys::Enter));
	Frames(2);
	EXPECT_EQ(Screen->GetCurrentStep(), 0) << "the focused toggle takes Accept";
	EXPECT_EQ(Value(Contrast), "true");
	EXPECT_TRUE(IsPending(Contrast)) << "edited live like every other row of the setup";

	Screen->MoveFocus(-ToggleIndex);
	Frames(2);
	ASSERT_FALSE(Screen->GetRows()[0]->GetShownSetting()->IsToggle());
	EXPECT_TRUE(Key(EKeys::Enter));
	Frames(2);
	EXPECT_EQ(Screen->GetCurrentStep(), 1) << "Accept on any other row is Next";
	EXPECT_EQ(Value(Contrast), "true");
	// Closing from outside keeps the edited value, so the setting is put back and applied by hand.
	Stack->CloseAllScreens();
	SetValue(Contrast, "false");
	View().ApplySettingsOf({Find(Contrast)});
}

TEST_F(FFirstLaunchTest, TheSampleFollowsTheEditedValues)
{
	const FGameplayTag Size = FGameplayTag(NorvaSettingsTags::Accessibility_SubtitleSize);
	ASSERT_TRUE(Run());
	const FString Before = Value(Size);
	UNorvaSettingsFirstLaunchScreen* Screen = Show();
	ASSERT_NE(Screen, nullptr);
	Screen->GoToStep(1, false);
	const UNorvaSettingsSubtitlePreview* Subtitles = Cast<UNorvaSettingsSubtitlePreview>(Screen->GetPreview());
	ASSERT_NE(Subtitles, nullptr);
	const int32 SizeIndex = Screen->GetRows().IndexOfByPredicate(
		[this, &Size](const UNorvaSettingsSettingRow* Row) { return Row && Row->GetShownSetting() == Find(Size); });
	ASSERT_GE(SizeIndex, 0);
	Screen->MoveFocus(SizeIndex);
	// Copied as a number before the key is pressed, because the same sample object is restyled
	// afterwards.
	const float SizeBefore = Subtitles->GetSample()->GetStyle().Size;
	EXPECT_TRUE(Key(EKeys::Right));
	Frames(2);
	ASSERT_NE(Value(Size), Before);
	// Compared with the style the settings view derives from the edited value, so the sample has
	// to follow a value that has not been applied yet.
	EXPECT_FLOAT_EQ(Subtitles->GetSample()->GetStyle().Size, View().GetSubtitleStyle().Size);
	EXPECT_NE(Subtitles->GetSample()->GetStyle().Size, SizeBefore) << "the sample is drawn at the new size";
	Stack->CloseAllScreens();
	SetValue(Size, Before);
	View().ApplySettingsOf({Find(Size)});
}

TEST_F(FFirstLaunchTest, RowsBesideTheirNamesUseTheThemesValueWidth)
{
	ASSERT_TRUE(Run());
	UNorvaSettingsFirstLaunchScreen* Screen = Show();
	ASSERT_NE(Screen, nullptr);
	const FNorvaSettingsCoreUIThemeView ThemeView = Screen->GetThemeView();
	// Found by name inside the row's widget tree, so renaming that box breaks this test.
	const USizeBox* ValueBox = Cast<USizeBox>(Screen->GetRows()[0]->WidgetTree->FindWidget(FName("ValueBox")));
	ASSERT_NE(ValueBox, nullptr);
	// A size box ignores its width value unless this flag is set, so the number below means
	// nothing without it.
	ASSERT_TRUE(ValueBox->bOverride_WidthOverride) << "1920 x 1080: the value stands beside the name";
	// The theme's width is scaled by the density: a width of 300 at a density of 1.5 would give
	// 450.
	EXPECT_FLOAT_EQ(ValueBox->WidthOverride, ThemeView.GetSizes().ValueWidth * ThemeView.DensityScale);
}

TEST_F(FFirstLaunchTest, EndingsKeepOrRestoreTheValues)
{
	const FGameplayTag Master = FGameplayTag(NorvaSettingsTags::Audio_Master);
	struct FCase
	{
		const char* Label;
		// Called on the last step, where NextStep() means Done and the F key means More Settings.
		TFunction<void(UNorvaSettingsFirstLaunchScreen&)> End;
		ENorvaSettingsFirstLaunchEnd Reason;
		bool bKept;
	};
	const FCase Cases[] = {
		{"Done", [](UNorvaSettingsFirstLaunchScreen& S) { S.NextStep(); }, ENorvaSettingsFirstLaunchEnd::Done, true},
		{"More Settings key", [](UNorvaSettingsFirstLaunchScreen&) { Key(EKeys::F); }, ENorvaSettingsFirstLaunchEnd::MoreSettings, true},
		{"menu button", [](UNorvaSettingsFirstLaunchScreen&) { Key(EKeys::Gamepad_Special_Right); }, ENorvaSettingsFirstLaunchEnd::Skipped,
			true},
		{"closed from outside", [this](UNorvaSettingsFirstLaunchScreen&) { Stack->CloseAllScreens(); },
			ENorvaSettingsFirstLaunchEnd::Interrupted, true},
	};
	for (const FCase& Case : Cases)
	{
		ASSERT_TRUE(Run()) << Case.Label;
		const FString Before = Value(Master);
		// The Done case records the setup, so the later runs no longer have it due. The screen is
		// therefore asked for directly, as a first launch and not as a run from the settings.
		UNorvaSettingsFirstLaunchScreen* Screen = FirstLaunch->ShowScreen(Player, false);
		ASSERT_NE(Screen, nullptr) << Case.Label;
		Frames(3);
		Screen->GoToStep(2, false);
		ASSERT_TRUE(Screen->StepValue(-1)) << Case.Label;
		const FString Changed = Value(Master);
		Case.End(*Screen);
		Frames(2);
		EXPECT_EQ(Screen->GetEndReason(), Case.Reason) << Case.Label;
		EXPECT_EQ(Value(Master), Case.bKept ? Changed : Before) << Case.Label;
		// An interruption also keeps the stepped value but does not finish the setup, so it is
		// left out of the check for applied values.
		if (Case.Reason != ENorvaSettingsFirstLaunchEnd::Interrupted)
		{
			EXPECT_FALSE(IsPending(Master)) << Case.Label << ": applied and saved";
		}
		// More Settings leaves the settings open, so they are closed first. The volume is then put
		// back and applied, since the next case starts on the same saved folder and would
		// otherwise begin one step lower.
		Stack->CloseAllScreens();
		SetValue(Master, Before);
		View().ApplySettingsOf({Find(Master)});
	}
}

namespace
{
TEST_F(FFirstLaunchTest, AStepWithAPreviewShowsItAboveTheRowsOrBesideThemInAShortWideArea)
{
	ASSERT_TRUE(Run());
	UNorvaSettingsFirstLaunchScreen* Screen = Show();
	ASSERT_NE(Screen, nullptr);
	EXPECT_EQ(Screen->GetPreview(), nullptr) << "no setting of the first step has a preview";

	Screen->GoToStep(1, false);
	UNorvaSettingsSubtitlePreview* Subtitles = Cast<UNorvaSettingsSubtitlePreview>(Screen->GetPreview());
	ASSERT_NE(Subtitles, nullptr) << "the subtitle settings show the subtitle sample";
	EXPECT_EQ(Subtitles->SurfaceRole, ENorvaSettingsCoreUIColorRole::Backdrop);
	EXPECT_EQ(Subtitles->GetPlayerSettings(), Screen->GetPlayerSettings());
	ASSERT_NE(Subtitles->GetParent(), nullptr);
	EXPECT_EQ(Subtitles->GetParent()->GetVisibility(), ESlateVisibility::SelfHitTestInvisible) << "the slot shows it";

	// This local hides the fixture's View() for the rest of the test.
	const FNorvaSettingsCoreUIThemeView View = Screen->GetThemeView();
	// The areas are passed in directly, so the layout is tested without resizing a window. Height
	// comes first: 1080 stacks at any of the widths tried here, while at 600 the width decides,
	// with 1600 placing the preview beside the rows and 1000 stacking it. At 600 the sample keeps
	// its normal form; at 400 it is compact.
	Screen->LayoutForArea(NorvaSettingsCoreUI::MakeArea(FVector2D(1920.0, 1080.0), 0.f, 0.f), View);
	EXPECT_FALSE(Screen->IsPreviewBeside()) << "a tall area stacks the preview above the rows";
	Screen->LayoutForArea(NorvaSettingsCoreUI::MakeArea(FVector2D(1600.0, 600.0), 0.f, 0.f), View);
	EXPECT_TRUE(Screen->IsPreviewBeside());
	EXPECT_FALSE(Subtitles->bForceCompact);
	Screen->LayoutForArea(NorvaSettingsCoreUI::MakeArea(FVector2D(1000.0, 600.0), 0.f, 0.f), View);
	EXPECT_FALSE(Screen->IsPreviewBeside()) << "a narrow short area stacks them";
	Screen->LayoutForArea(NorvaSettingsCoreUI::MakeArea(FVector2D(1280.0, 400.0), 0.f, 0.f), View);
	EXPECT_TRUE(Subtitles->bForceCompact) << "a tiny height forces the compact sample";

	// Going to the step that is already current sets it up again, and the preview widget has to be
	// the same object as before.
	Screen->GoToStep(1, false);
	EXPECT_EQ(Screen->GetPreview(), Subtitles) << "the same class keeps its preview";
	Screen->GoToStep(2, false);
	EXPECT_EQ(Screen->GetPreview(), nullptr);
}
} // namespace

namespace
{
TEST_F(FFirstLaunchTest, MenuNarrationIsOfferedWhileItIsOffAndTheKeySwitchesItOn)
{
	// The shared preferences, as the core module registers them at start; the switch is put back after.
	NorvaSettingsCore::RegisterUIPreferences();
	// The destructor puts the console variable back however the test body ends, including a failed
	// ASSERT or the early return below, and does so before TearDown() runs.
	struct FNarrationOffAfter
	{
		~FNarrationOffAfter() { NorvaSettings::UnsetConsoleVariable(TEXT("norva.ui.narration")); }
	} NarrationOffAfter;
	ASSERT_TRUE(Run());
	UNorvaSettingsFirstLaunchScreen* Screen = Show();
	ASSERT_NE(Screen, nullptr);
	UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::Get(GameInstance());
	ASSERT_NE(Narration, nullptr);
	ASSERT_FALSE(NorvaSettingsCore::IsNarrationEnabled());
	// Offered only with a voice of narration's own to speak the offer.
	EXPECT_EQ(Screen->IsNarrationOffered(), Narration->HasOwnVoice());
	// Without a voice of its own there is no offer to accept, so the rest of the test does not
	// apply.
	if (!Screen->IsNarrationOffered())
	{
		return;
	}
	// The offer belongs to user 0, so the key of user 1 is refused and changes nothing. The next
	// call goes through the narration subsystem, to show that the key pressed there is passed on
	// to the screen.
	EXPECT_FALSE(Screen->HandleNarrationToggleKey(1)) << "another player's key";
	EXPECT_TRUE(Narration->HandleNarrationKey(0)) << "the narration key reaches the offer";
	EXPECT_EQ(Value(FGameplayTag(NorvaSettingsTags::Accessibility_MenuNarration)), FString("true"));
	EXPECT_TRUE(NorvaSettingsCore::IsNarrationEnabled()) << "narration speaks from now on, not from Done";
	EXPECT_FALSE(Screen->IsNarrationOffered()) << "withdrawn once narration is on";
	// With the offer withdrawn the screen no longer takes the key, even from its own player.
	EXPECT_FALSE(Screen->HandleNarrationToggleKey(0));
}
} // namespace
