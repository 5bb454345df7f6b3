// The start note in a running showcase: shown and read aloud once on a first
// start in play, gone for good once the pause menu opened, gone for this run
// after 20 s of moving (time behind the step card does not count), the
// Continue text, no note while a relaunch is awaited, and the save keeping
// the look and the menu flag whichever writes last.

#include "Dock/DockTestFixture.h"
#include "Components/TextBlock.h"
#include "Dock/NorvaLabKeyHint.h"
#include "EnhancedInputSubsystems.h"
#include "Game/NorvaLabSave.h"
#include "Guide/NorvaLabGuideSave.h"
#include "Guide/NorvaLabStartNote.h"
#include "Guide/NorvaLabStartNoteSubsystem.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "InputAction.h"
#include "Kismet/GameplayStatics.h"
#include "UObject/Package.h"
#include "Look/NorvaLabLookScreen.h"
#include "Look/NorvaLabLookSubsystem.h"
#include "Menus/NorvaLabMenuRow.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"

namespace
{
// Starts in mid-sentence because the key is drawn by a separate key hint; read aloud, the two join
// to "Escape opens the menu. ..."
const TCHAR* const StartText = TEXT("opens the menu. Pick Start Guide there for a guided tour.");

class NorvaLabStartNoteTest : public FDockTest
{
protected:
	UNorvaLabStartNoteSubsystem* Notes() const { return ULocalPlayer::GetSubsystem<UNorvaLabStartNoteSubsystem>(Player()); }
	// Null until the dock has made its widget, so the helpers below check it before use.
	UNorvaLabStartNote* Note() const { return Dock()->DockWidget ? Dock()->DockWidget->StartNote.Get() : nullptr; }
	// The note shows as HitTestInvisible, drawn but taking no clicks, so any other visibility
	// counts as not shown here.
	bool NoteVisible() const { return Note() && Note()->GetVisibility() == ESlateVisibility::HitTestInvisible; }
	FString NoteText() const { return Note() && Note()->GetNoteTextBlock() ? Note()->GetNoteTextBlock()->GetText().ToString() : FString(); }

	/** The engine stopped and started again, as in a later run of the program; the saves stay. */
	void Restart()
	{
		Loop.Exit();
		ASSERT_TRUE(Start());
		// One frame runs first, so that screens the start brings up are there to be closed and the
		// test continues in plain play.
		Frames(1);
		Stack()->CloseAllScreens();
	}
	// Both files bear on whether the note is wanted: the menu flag is in the first, the awaited
	// relaunch and the active chapter in the second.
	static void DeleteSaves()
	{
		UGameplayStatics::DeleteGameInSlot(UNorvaLabSave::GetSlotName(), UNorvaLabSave::UserIndex);
		UGameplayStatics::DeleteGameInSlot(TEXT("NorvaLabGuide"), 0);
	}
	static void WriteSave(bool bMenuOpened)
	{
		UNorvaLabSave* Save = NewObject<UNorvaLabSave>();
		Save->bMenuOpened = bMenuOpened;
		ASSERT_TRUE(UNorvaLabSave::Save(Save));
	}
	static void WriteGuideSave(FName ActiveChapter, int32 ActiveStep, bool bWaitingForRelaunch)
	{
		UNorvaLabGuideSave* Save = NewObject<UNorvaLabGuideSave>();
		Save->ActiveChapter = ActiveChapter;
		Save->ActiveStep = ActiveStep;
		Save->bWaitingForRelaunch = bWaitingForRelaunch;
		ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Save, TEXT("NorvaLabGuide"), 0));
	}

	/** Frames of 0.1 s, with the move (or look) action held in each when Action is set. */
	void Play(int32 Count, const UInputAction* Action = nullptr)
	{
		UEnhancedInputLocalPlayerSubsystem* Input = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player());
		for (int32 Frame = 0; Frame < Count; ++Frame)
		{
			if (Action)
			{
				// An injected value lasts for one input tick, so it is given again before each
				// frame to act like a held stick.
				Input->InjectInputForAction(Action, FInputActionValue(FVector2D(1.0, 0.0)), {}, {});
			}
			Frames(1);
		}
	}
};
} // namespace

TEST_F(NorvaLabStartNoteTest, AFirstStartInPlayShowsTheNoteAndReadsTheKeyAndTheTextOnce)
{
	FScopedTestClock Clock;
	IConsoleVariable* NarrationOn = IConsoleManager::Get().FindConsoleVariable(TEXT("norva.ui.narration"), false);
	ASSERT_TRUE(NarrationOn);
	// Narration has to be on before StartInPlay, or the note's first showing would pass unheard.
	FSlateApplication::Get().GetAccessibleMessageHandler()->SetActive(true);
	NarrationOn->Set(TEXT("1"), ECVF_SetByConsole);
	StartInPlay();
	UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::Get(Loop.GetGameInstance());
	ASSERT_TRUE(Narration);
	for (int32 Frame = 0; Frame < 20; ++Frame)
	{
		// The test clock moves only by hand, so it is advanced along with each frame; 20 rounds of
		// 0.1 make 2 s for the line to be spoken.
		Clock.Advance(0.1);
		Frames(1);
	}
	// Hiding behind a screen and coming back is the same showing: nothing more is said.
	ASSERT_TRUE(Menus()->OpenLook());
	EXPECT_FALSE(NoteVisible());
	Stack()->CloseAllScreens();
	for (int32 Frame = 0; Frame < 20; ++Frame)
	{
		Clock.Advance(0.1);
		Frames(1);
	}
	// Copied out before narration is switched off again. The clean-up comes ahead of the checks
	// below, so a failing ASSERT there cannot leave narration on for later tests.
	const TArray<FString> Heard = FSlateApplication::Get().GetAccessibleMessageHandler()->GetAnnouncementsForTest();
	NarrationOn->Unset(ECVF_SetByConsole);
	FSlateApplication::Get().GetAccessibleMessageHandler()->SetActive(false);
	Narration->RefreshFromPreferences();

	ASSERT_TRUE(Notes()->bShown);
	EXPECT_TRUE(NoteVisible());
	EXPECT_EQ(NoteText(), StartText);
	ASSERT_TRUE(Note()->GetKeyHint());
	EXPECT_EQ(Note()->GetKeyHint()->Key, EKeys::Escape);
	int32 NoteLines = 0;
	for (const FString& Line : Heard)
	{
		// Counts each announcement that holds the note's words, so a second reading after the Look
		// screen closed would make this 2.
		NoteLines += Line.Contains(TEXT("opens the menu")) ? 1 : 0;
	}
	ASSERT_FALSE(Heard.IsEmpty());
	EXPECT_EQ(Heard[0], FString(TEXT("Escape ")) + StartText);
	EXPECT_EQ(NoteLines, 1);
	EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(UNorvaLabSave::GetSlotName(), UNorvaLabSave::UserIndex)) << "showing writes nothing";
}

TEST_F(NorvaLabStartNoteTest, TheNoteIsWantedOnlyOnAShowcaseStartWithoutMenuOpenedOrAwaitedRelaunch)
{
	struct FCase
	{
		const TCHAR* Name;
		int32 Save; // -1 no file, 0 or 1 the saved menu flag
		bool bAwaitRelaunch;
		bool bStartInMenu;
		bool bWant;
	};
	const FCase Cases[] = {
		{TEXT("no save file"), -1, false, true, true},
		{TEXT("menu never opened"), 0, false, true, true},
		{TEXT("menu opened before"), 1, false, true, false},
		{TEXT("a relaunch awaited"), -1, true, true, false},
		{TEXT("not a showcase start"), -1, false, false, false},
	};
	// Starts once up front because Restart begins by stopping a running loop.
	StartInPlay();
	for (const FCase& Case : Cases)
	{
		// Each case begins with no files, so a flag or a wait written for the case before cannot
		// decide this one.
		DeleteSaves();
		if (Case.Save >= 0)
		{
			WriteSave(Case.Save == 1);
		}
		if (Case.bAwaitRelaunch)
		{
			// A chapter that is gone: nothing resumes, and the wait stays.
			WriteGuideSave("Gone", 0, true);
		}
		// Set before Restart, since the subsystem settles whether it wants the note as the program
		// starts.
		GetMutableDefault<UNorvaLabGameSettings>()->bStartInMenu = Case.bStartInMenu;
		Restart();
		Frames(2);
		EXPECT_EQ(Notes()->bWanted, Case.bWant) << Case.Name;
		EXPECT_EQ(NoteVisible(), Case.bWant) << Case.Name;
	}
}

TEST_F(NorvaLabStartNoteTest, OpeningThePauseMenuPutsTheNoteAwayForGood)
{
	StartInPlay();
	ASSERT_TRUE(NoteVisible());
	ASSERT_TRUE(Menus()->OpenPauseMenu());
	EXPECT_TRUE(Notes()->bDismissed);
	// The dock drops its flag at once, while the widget stays up for its fade; that is why
	// NoteVisible is checked only after five more frames.
	EXPECT_FALSE(Dock()->DockWidget->bStartNoteShown);
	EXPECT_TRUE(UNorvaLabSave::Load()->bMenuOpened);
	Stack()->CloseAllScreens();
	Frames(5);
	EXPECT_FALSE(NoteVisible()) << "faded out and collapsed";

	// The second run has only the saved flag to go by, so this shows that the file and not the
	// memory of the first run keeps the note away.
	Restart();
	Frames(2);
	EXPECT_FALSE(Notes()->bWanted);
	EXPECT_FALSE(NoteVisible());
}

TEST_F(NorvaLabStartNoteTest, TwentySecondsOfMovingPutTheNoteAwayForThisRunWithTimeBehindTheStepCardNotCounted)
{
	// Actions of the test's own: the showcase's input assets are not part of this program.
	UNorvaLabGameSettings* Settings = GetMutableDefault<UNorvaLabGameSettings>();
	// Copies both actions when it is made and puts them back when it goes out of scope, also when
	// an ASSERT leaves the test early. Settings must stay the first member, because the
	// initialisers of Move and Look read through it.
	struct FPutBack
	{
		UNorvaLabGameSettings* Settings;
		TSoftObjectPtr<UInputAction> Move = Settings->MoveAction;
		TSoftObjectPtr<UInputAction> Look = Settings->LookAction;
		~FPutBack()
		{
			Settings->MoveAction = Move;
			Settings->LookAction = Look;
		}
	} PutBack{Settings};
	// The strong pointers keep the two actions from being garbage collected while the frames run.
	const TStrongObjectPtr<UInputAction> Move(NewObject<UInputAction>(GetTransientPackage(), TEXT("TestMove")));
	const TStrongObjectPtr<UInputAction> Look(NewObject<UInputAction>(GetTransientPackage(), TEXT("TestLook")));
	// Matches the two-axis value that Play injects.
	Move->ValueType = Look->ValueType = EInputActionValueType::Axis2D;
	Settings->MoveAction = Move.Get();
	Settings->LookAction = Look.Get();
	StartInPlay();
	// 600 frames of 0.1 s are 60 s, three times the limit, so the note would be gone if mere time
	// counted.
	Play(600);
	EXPECT_TRUE(NoteVisible()) << "standing still for a minute";
	EXPECT_FLOAT_EQ(Notes()->MovingSeconds, 0.f);

	Play(100, Move.Get());
	// 100 frames of 0.1 s give 10 s; the tolerance leaves room for one frame more or less at the
	// edges.
	EXPECT_NEAR(Notes()->MovingSeconds, 10.f, 0.15f);
	// Behind the step card the note is hidden and moving does not count.
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	ASSERT_TRUE(Dock()->Layout.bShowStepCard);
	EXPECT_FALSE(NoteVisible());
	// 15 s of looking: if it counted, the total would be 25 s and the note would already be
	// dismissed.
	Play(150, Look.Get());
	EXPECT_NEAR(Notes()->MovingSeconds, 10.f, 0.15f);
	Guide()->StopChapter();
	EXPECT_TRUE(NoteVisible()) << "back with the plain play layout";

	// Brings the total to about 10 + 9.5 = 19.5 s, just short of the limit. The ten frames after
	// it bring about 20.5 s, and mixing both actions shows that they add to one total.
	Play(95, Look.Get());
	EXPECT_FALSE(Notes()->bDismissed) << "not yet 20 s";
	Play(10, Move.Get());
	EXPECT_TRUE(Notes()->bDismissed);
	EXPECT_FALSE(Notes()->bShown);
	Frames(5);
	EXPECT_FALSE(NoteVisible());
	EXPECT_FALSE(UNorvaLabSave::Load()->bMenuOpened) << "for this run only";
}

TEST_F(NorvaLabStartNoteTest, ASavedChapterThatCanGoOnGivesTheContinueTextWithItsNumber)
{
	UNorvaLabGuideChapter* Second = NewObject<UNorvaLabGuideChapter>();
	Kept.Emplace(Second);
	Second->ChapterId = "More";
	Second->Title = INVTEXT("More");
	UNorvaLabGuideStep* Step = NewObject<UNorvaLabGuideStep>(Second);
	Step->Line = INVTEXT("More step.");
	Step->Condition = NewObject<UMenuTestCondition>(Step);
	Second->Steps.Add(Step);
	// Added, like the guide save below, before StartInPlay, so both are in place when the note
	// picks its text. The chapter comes after "Tour", hence number 2 in the text.
	MoreChapters.Add(Second);
	WriteGuideSave("More", 0, false);
	StartInPlay();
	EXPECT_EQ(NoteText(), TEXT("opens the menu. Pick Continue Guide there to go on with chapter 2."));
}

TEST_F(NorvaLabStartNoteTest, TheSaveKeepsTheMenuFlagAndTheThemeWhicheverIsWrittenLast)
{
	StartInPlay();
	// Runs both orders, since a writer that saved a fresh object instead of changing the stored
	// one would lose the other's field in just one of them.
	for (const bool bPauseFirst : {true, false})
	{
		DeleteSaves();
		Restart();
		FName Theme;
		// An ASSERT in here leaves only the lambda; Theme then stays empty and the comparison with
		// the saved theme is what ends up judging it.
		auto ChangeTheme = [&] {
			UNorvaLabLookScreen* Screen = Menus()->OpenLook();
			ASSERT_TRUE(Screen && Screen->GetThemeRow());
			ASSERT_TRUE(Screen->GetThemeRow()->Step(1));
			Theme = Screen->GetThemeRow()->GetSelectedId();
			Stack()->CloseAllScreens();
		};
		if (!bPauseFirst)
		{
			ChangeTheme();
			EXPECT_FALSE(Notes()->bDismissed) << "only the pause menu puts the note away";
		}
		ASSERT_TRUE(Menus()->OpenPauseMenu());
		Stack()->CloseAllScreens();
		if (bPauseFirst)
		{
			ChangeTheme();
		}
		const UNorvaLabSave* Reloaded = UNorvaLabSave::Load();
		EXPECT_TRUE(Reloaded->bMenuOpened) << bPauseFirst;
		EXPECT_EQ(Reloaded->Theme, Theme) << bPauseFirst;
		// Makes sure that the step really moved the theme off "Ember"; otherwise the match above
		// could hold without any change having been saved.
		EXPECT_NE(Theme, FName("Ember"));
	}
}
