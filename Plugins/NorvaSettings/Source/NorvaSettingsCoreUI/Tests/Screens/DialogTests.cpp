/*
 * Opens dialogs on a running screen stack and checks how they answer, count down, take their
 * place, take focus, narrate and feed the async node. Each test calls Start, gets a dialog from
 * Stack or through the node, lets time pass with Run or Loop.Tick, and then reads the dialog or
 * the shared answer log. Listened binds a native and a script listener to a dialog, so one log
 * shows who heard what and in which order. The log outlives a test, so SetUp empties it, and
 * TearDown puts back the dialog class and the narration variable.
 */
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include <cmath>
#include "DialogTestTypes.h"
#include "GenericPlatform/GenericAccessibleInterfaces.h"
#include "HAL/PlatformTime.h"
#include "ScreenTestSupport.h"
#include "Theme/ThemeTestTypes.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIProgressBar.h"

using namespace ScreenTesting;
using namespace DialogTesting;
using EResult = ENorvaSettingsCoreUIDialogResult;

namespace
{
// Zero seconds means no countdown. The button texts stay at their defaults, which the focus and
// narration tests expect to be "OK" and "Cancel".
FNorvaSettingsCoreUIDialogOptions Question(float CountdownSeconds = 0.f, EResult TimeoutResult = EResult::Cancelled)
{
	FNorvaSettingsCoreUIDialogOptions Options;
	Options.Title = FText::FromString(FString("Discard your changes?"));
	Options.Message = FText::FromString(FString("Some changes are not applied yet."));
	Options.CountdownSeconds = CountdownSeconds;
	Options.TimeoutResult = TimeoutResult;
	return Options;
}
} // namespace

class DialogTest : public FScreenTest
{
protected:
	void SetUp() override
	{
		FScreenTest::SetUp();
		Answers().Empty();
		// Some tests put their own class into the config; this copy goes back in TearDown.
		SavedDialogClass = Config()->DialogClass;
	}
	void TearDown() override
	{
		Listener.Reset();
		FScreenTest::TearDown();
		Config()->DialogClass = SavedDialogClass;
		// Removes only the value NarrationOn set by console, so narration does not carry over into
		// the next test.
		IConsoleManager::Get().FindConsoleVariable(TEXT("norva.ui.narration"), false)->Unset(ECVF_SetByConsole);
	}

	/** Frames of 0.1 s; the test clock moves with them. */
	void Run(double Seconds) { Loop.RunFrames(int32(Seconds / 0.1 + 0.5), 0.1); }
	/** Both kinds of listener write to the answer log. */
	template <class T>
	T* Listened(T* Dialog)
	{
		// A missing dialog is handed back as it came, so the caller's ASSERT_TRUE reports it.
		if (Dialog)
		{
			// The native and the script event are separate delegates, so the order in the log is
			// the order the dialog fires them in, not the order of binding here.
			Dialog->OnDialogResultNative.AddLambda([](EResult Result) { Answers().Add("native " + ResultName(Result)); });
			Listening()->Listen(Dialog);
		}
		return Dialog;
	}
	// One listener serves the whole test. Dynamic delegates do not keep their object alive, so the
	// strong pointer carries it through the garbage collections of the async tests.
	UTestAnswerListener* Listening()
	{
		if (!Listener)
		{
			Listener.Reset(NewObject<UTestAnswerListener>());
		}
		return Listener.Get();
	}
	static FString Shown(const UTextBlock* Text) { return Text ? Text->GetText().ToString() : FString("<none>"); }
	void NarrationOn()
	{
		// The active handler collects the announcements that the screen line test reads; the
		// variable is set at console priority, the one TearDown unsets.
		FSlateApplication::Get().GetAccessibleMessageHandler()->SetActive(true);
		IConsoleManager::Get().FindConsoleVariable(TEXT("norva.ui.narration"), false)->Set(TEXT("1"), ECVF_SetByConsole);
	}

	FScopedTestClock Clock;
	TStrongObjectPtr<UTestAnswerListener> Listener;
	TSoftClassPtr<UNorvaSettingsCoreUIDialog> SavedDialogClass;
};

// --- Answers ---

TEST_F(DialogTest, EveryPathGivesExactlyOneAnswerCodeListenersFirst)
{
	Start();
	struct FCase
	{
		FString Path;
		TFunction<void(UNorvaSettingsCoreUIDialog&)> Act;
		// The whole log expected, in order. It is empty for Dismiss, which closes the dialog
		// without telling a listener.
		TArray<FString> Heard;
	};
	const TArray<FString> Confirmed{"native Confirmed", "script Confirmed"};
	const TArray<FString> Cancelled{"native Cancelled", "script Cancelled"};
	const TArray<FCase> Cases{
		{"confirm button", [](UNorvaSettingsCoreUIDialog& Dialog) { Dialog.GetConfirmButton()->Activate(); }, Confirmed},
		{"cancel button", [](UNorvaSettingsCoreUIDialog& Dialog) { Dialog.GetCancelButton()->Activate(); }, Cancelled},
		{"Back key", [](UNorvaSettingsCoreUIDialog&) { Key(EKeys::Escape); }, Cancelled},
		{"Answer", [](UNorvaSettingsCoreUIDialog& Dialog) { Dialog.Answer(EResult::Confirmed); }, Confirmed},
		// The own countdown is 10 s with Confirmed as its answer.
		{"time-out", [](UNorvaSettingsCoreUIDialog&) {}, Confirmed},
		{"close all", [this](UNorvaSettingsCoreUIDialog&) { Stack->CloseAllScreens(); }, Cancelled},
		{"Dismiss", [](UNorvaSettingsCoreUIDialog& Dialog) { Dialog.Dismiss(); }, {}},
	};
	for (const FCase& Case : Cases)
	{
		Answers().Empty();
		Push("Below");
		// The time-out answers Confirmed, so a countdown that went on after Back or the cancel
		// button would show up as an extra Confirmed pair.
		UNorvaSettingsCoreUIDialog* Dialog = Listened(Stack->ShowDialog(Question(10.f, EResult::Confirmed)));
		ASSERT_TRUE(Dialog);
		Loop.Tick(0.0);
		// Twenty frames of 0.1 s leave 8 s on the countdown. The 10 s run after the act passes the
		// deadline by 2 s, which is where the time-out case gets its answer.
		Run(2.0);
		Case.Act(*Dialog);
		// Past the countdown's end, then every other path once more.
		Run(10.0);
		// From here on the log must not grow: an answer, a button press and Back all reach a
		// dialog that is already done.
		Dialog->Answer(EResult::Cancelled);
		Dialog->GetConfirmButton()->Activate();
		EXPECT_TRUE(Dialog->HandleBack());
		EXPECT_EQ(Answers(), Case.Heard) << *Case.Path;
		// Holds after Dismiss too: the dialog counts as answered although no listener heard a
		// result.
		EXPECT_TRUE(Dialog->IsAnswered()) << *Case.Path;
		EXPECT_EQ(Stack->GetScreenIndex(Dialog), INDEX_NONE) << *Case.Path;
		EXPECT_FALSE(Dialog->IsCountdownTicking()) << *Case.Path;
		Stack->CloseAllScreens();
	}
}

TEST_F(DialogTest, DismissClosesTheScreensAboveAndOffAStackLeavesItsParent)
{
	Start();
	UNorvaSettingsCoreUIDialog* Dialog = Listened(Stack->ShowDialog(Question()));
	ASSERT_TRUE(Dialog);
	Push("Above");
	// Takes "Above" along, so the stack goes from two screens to none, and the log stays empty.
	Dialog->Dismiss();
	EXPECT_EQ(Stack->GetScreenCount(), 0);
	EXPECT_EQ(Answers(), TArray<FString>());

	// Off a stack the answer removes the dialog from the panel holding it.
	UNorvaSettingsCoreUIDialog* Loose = Listened(Stack->CreateDialog(Question()));
	ASSERT_TRUE(Loose);
	UOverlay* Holder = NewObject<UOverlay>(GetTransientPackage());
	// Nothing else refers to the overlay, so the strong pointer keeps it from being collected.
	TStrongObjectPtr<UOverlay> KeepHolder(Holder);
	Holder->AddChild(Loose);
	Loose->Answer(EResult::Confirmed);
	EXPECT_EQ(Loose->GetParent(), nullptr);
	EXPECT_EQ(Answers(), (TArray<FString>{"native Confirmed", "script Confirmed"}));
}

TEST_F(DialogTest, AnAnswerMayOpenAFollowUpThatStaysOpen)
{
	Start();
	Push("Below");
	UNorvaSettingsCoreUIDialog* First = Listened(Stack->ShowDialog(Question()));
	ASSERT_TRUE(First);
	Push("Above");
	UNorvaSettingsCoreUIDialog* FollowUp = nullptr;
	// Opens the follow-up from inside First's answer, between the native and the script listeners.
	// Taking First and "Above" off the stack must leave this new screen alone, wherever it lies
	// above them.
	First->OnDialogResultNative.AddLambda([this, &FollowUp](EResult) { FollowUp = Listened(Stack->ShowDialog(Question())); });
	First->GetConfirmButton()->Activate();
	ASSERT_TRUE(FollowUp);
	EXPECT_EQ(Stack->GetScreenCount(), 2) << "the screen below and the follow-up; the dialog and the screen above it left";
	EXPECT_EQ(Stack->GetTopScreen(), FollowUp);
	EXPECT_FALSE(FollowUp->IsAnswered());
	EXPECT_EQ(Answers(), (TArray<FString>{"native Confirmed", "script Confirmed"}));
	// This answers the follow-up with Cancelled, which its listeners log too; the log is emptied
	// below before it is read again.
	Stack->CloseAllScreens();

	// The async node's Confirmed output chained into a second node.
	APlayerController* Controller = Loop.GetGameInstance()->GetFirstLocalPlayerController();
	UNorvaSettingsCoreUIShowDialogAction* Ask = UNorvaSettingsCoreUIShowDialogAction::ShowDialog(Controller, Question());
	Listening()->Listen(Ask);
	TStrongObjectPtr<UTestChainingListener> Chain(NewObject<UTestChainingListener>());
	Chain->Controller = Controller;
	// Both nodes report to the same listener, so an early answer of the second one would appear as
	// another entry in the log.
	Chain->Answers = Listening();
	Ask->Confirmed.AddDynamic(Chain.Get(), &UTestChainingListener::HandleConfirmed);
	Ask->Activate();
	Answers().Empty();
	// All of this happens inside Answer: the first node fires Confirmed, HandleConfirmed starts
	// the second node, and its dialog is on top when the call returns.
	Cast<UNorvaSettingsCoreUIDialog>(Stack->GetTopScreen())->Answer(EResult::Confirmed);
	ASSERT_TRUE(Chain->Chained);
	EXPECT_EQ(Answers(), TArray<FString>{"action Confirmed"}) << "the chained dialog waits for its own answer";
	const UNorvaSettingsCoreUIDialog* Second = Cast<UNorvaSettingsCoreUIDialog>(Stack->GetTopScreen());
	ASSERT_TRUE(Second);
	EXPECT_EQ(Second->GetOptions().Title.ToString(), "And this too?");
	Stack->CloseAllScreens();
}

TEST_F(DialogTest, BackOnAnAnsweredDialogStillSoundsAndIsHandled)
{
	Start();
	UNorvaSettingsCoreUITheme* Theme = ThemeTesting::NewTheme();
	// A sound object of its own lets the count below tell Back from the other sounds of the theme.
	Theme->Sounds.Back = FSlateSound(NewObject<UTestSound>());
	UNorvaSettingsCoreUIThemeSubsystem::Get()->SetTheme(Theme);
	const FSlateSound Back = Theme->Sounds.Back;
	UNorvaSettingsCoreUIDialog* Dialog = Listened(Stack->ShowDialog(Question()));
	ASSERT_TRUE(Dialog);
	const auto BackSounds = [&Back] {
		int32 Count = 0;
		for (const FSlatePlayedSound& Played : FSlateApplication::Get().GetPlayedSounds())
		{
			Count += Played.Sound == Back ? 1 : 0;
		}
		return Count;
	};
	EXPECT_TRUE(Dialog->HandleBack());
	Clock.Advance(0.1);
	EXPECT_TRUE(Dialog->HandleBack());
	// Both presses sound, but only the first one answers, so the log holds a single pair.
	EXPECT_EQ(BackSounds(), 2);
	EXPECT_EQ(Answers(), (TArray<FString>{"native Cancelled", "script Cancelled"}));
}

// --- Countdowns ---

TEST_F(DialogTest, TheOwnCountdownStartsAtTheFirstShowingAndIsNeverRestarted)
{
	Start();
	// Created without being pushed, so the 5 s that follow pass before the dialog is on the stack.
	UNorvaSettingsCoreUIDialog* Dialog = Listened(Stack->CreateDialog(Question(10.f, EResult::Confirmed)));
	ASSERT_TRUE(Dialog);
	Run(5.0);
	EXPECT_EQ(Shown(Dialog->GetCountdownText()), "10 s left") << "waiting for its first showing";
	// The line is visible but takes no pointer input.
	EXPECT_EQ(Dialog->GetCountdownText()->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_FLOAT_EQ(Dialog->GetCountdownBar()->Fraction, 1.f);
	EXPECT_FALSE(Dialog->IsCountdownTicking());

	double AnsweredAt = 0.0;
	// Notes the moment of the answer itself, since the last Run goes on well past it.
	Dialog->OnDialogResultNative.AddLambda([&AnsweredAt](EResult) { AnsweredAt = FPlatformTime::Seconds(); });
	Stack->PushScreenInstance(Dialog);
	ASSERT_EQ(Stack->GetTopScreen(), Dialog);
	const double FirstShown = FPlatformTime::Seconds();
	EXPECT_TRUE(Dialog->IsCountdownTicking());
	Run(4.0);
	EXPECT_EQ(Shown(Dialog->GetCountdownText()), "6 s left");
	// 6 of 10 s give 0.6. One frame of 0.1 s is 0.01 of the bar, so the tolerance allows a reading
	// one frame old.
	EXPECT_NEAR(Dialog->GetCountdownBar()->Fraction, 0.6f, 0.011f);
	// Covered and shown again: the deadline stays where the first showing put it.
	Push("Over");
	// No frame runs between the push and the pop, so exactly 6 s must remain; a restarted
	// countdown would show 10.
	Stack->PopScreen();
	EXPECT_NEAR(Dialog->GetSecondsRemaining(), 6.f, 0.01f);
	// Ends 14 s after the first showing. The deadline at 10 s falls inside this run, so the
	// recorded time is compared and not the time now.
	Run(10.0);
	EXPECT_EQ(Answers(), (TArray<FString>{"native Confirmed", "script Confirmed"}));
	EXPECT_NEAR(AnsweredAt - FirstShown, 10.0, 0.11) << "one tick of the countdown at most";
	EXPECT_FALSE(Stack->IsAnyScreenOpen());
}

TEST_F(DialogTest, ASecondsSourceIsOnlyShownAndNeverClosesTheDialog)
{
	Start();
	// The source reads this variable by reference, so each change below reaches the dialog on its
	// next tick.
	float Left = 7.5f;
	UNorvaSettingsCoreUIDialog* Dialog = Listened(Stack->CreateDialog(Question()));
	ASSERT_TRUE(Dialog);
	EXPECT_EQ(Dialog->GetCountdownText()->GetVisibility(), ESlateVisibility::Collapsed) << "no countdown yet";
	Dialog->SetSecondsSource([&Left] { return Left; });
	// A source gives only the seconds left; the bar needs the full length as well. With 15 s, the
	// 7.5 left fill half of it, while the text rounds 7.5 up to 8.
	Dialog->SetCountdownLength(15.f);
	Stack->PushScreenInstance(Dialog);
	EXPECT_EQ(Shown(Dialog->GetCountdownText()), "8 s left");
	EXPECT_FLOAT_EQ(Dialog->GetCountdownBar()->Fraction, 0.5f);

	// Below zero, the seconds, the text and the bar all stop at 0.
	Left = -3.f;
	Run(30.0);
	EXPECT_EQ(Stack->GetTopScreen(), Dialog);
	EXPECT_FALSE(Dialog->IsAnswered());
	// Reaching 0 neither answers the dialog nor ends the ticking when the seconds come from a
	// source; here Dismiss ends it.
	EXPECT_TRUE(Dialog->IsCountdownTicking());
	EXPECT_FLOAT_EQ(Dialog->GetSecondsRemaining(), 0.f);
	EXPECT_EQ(Shown(Dialog->GetCountdownText()), "0 s left");
	EXPECT_FLOAT_EQ(Dialog->GetCountdownBar()->Fraction, 0.f);
	EXPECT_EQ(Answers(), TArray<FString>());
	Left = NAN;
	Run(0.2);
	EXPECT_EQ(Shown(Dialog->GetCountdownText()), "0 s left") << "a source that is no number counts as 0";
	Dialog->Dismiss();
	EXPECT_FALSE(Dialog->IsCountdownTicking());
}

TEST_F(DialogTest, CountdownLengthsThatAreNoUsableNumberMeanNoCountdown)
{
	Start();
	for (const float Seconds : {-5.f, float(NAN), float(INFINITY), float(-INFINITY)})
	{
		// The length in the options is checked when the dialog is set up, and the one given to
		// SetCountdownLength below is checked separately; both turn these values into no
		// countdown.
		UNorvaSettingsCoreUIDialog* Dialog = Stack->ShowDialog(Question(Seconds));
		ASSERT_TRUE(Dialog);
		EXPECT_EQ(Dialog->GetCountdownText()->GetVisibility(), ESlateVisibility::Collapsed) << Seconds;
		EXPECT_FALSE(Dialog->IsCountdownTicking()) << Seconds;
		Dialog->SetCountdownLength(Seconds);
		EXPECT_EQ(Dialog->GetBarLength(), 0.f) << Seconds;
		Stack->CloseAllScreens();
	}
	// A huge length still counts down in whole seconds.
	UNorvaSettingsCoreUIDialog* Long = Stack->ShowDialog(Question(1e30f));
	ASSERT_TRUE(Long);
	// 1e30 does not fit an int32. The text shows it cut to one billion, with the thousands
	// grouped.
	EXPECT_EQ(Shown(Long->GetCountdownText()), "1,000,000,000 s left");
}

TEST_F(DialogTest, TwelveSecondsAreRemindedAtTenThenFiveToOneAsBareNumbers)
{
	Start();
	NarrationOn();
	struct FCase
	{
		FString VisibleFormat;
		FString SpokenFormat;
		FString FirstLine;
		TArray<FString> Reminders;
	};
	// Empty formats fall back to the built-in texts. The second case shows that a custom spoken
	// format shapes the reminder at 10, while 5 to 1 remain bare numbers.
	const FCase Cases[] = {
		{"", "", "12 s left", {"10 seconds left.", "5", "4", "3", "2", "1"}},
		{"Reverts in {Seconds}", "{Seconds} seconds to keep them", "Reverts in 12", {"10 seconds to keep them", "5", "4", "3", "2", "1"}},
	};
	for (const FCase& Case : Cases)
	{
		// Created by class instead of through ShowDialog, because the test reads the lines this
		// type records.
		UTestLineDialog* Dialog = Cast<UTestLineDialog>(Stack->CreateScreen(UTestLineDialog::StaticClass()));
		ASSERT_TRUE(Dialog);
		FNorvaSettingsCoreUIDialogOptions Options = Question(12.f);
		Options.CountdownFormat = FText::FromString(Case.VisibleFormat);
		Options.CountdownSpokenFormat = FText::FromString(Case.SpokenFormat);
		Dialog->SetOptions(Options);
		// SetOptions already fills the line, before the dialog is pushed.
		EXPECT_EQ(Shown(Dialog->GetCountdownText()), Case.FirstLine);
		Stack->PushScreenInstance(Dialog);
		// One second more than the countdown, so the run covers every reminder and the time-out.
		Run(13.0);
		TArray<FString> Texts;
		// Reminders are the only lines expected here: neither the opening line nor the focus set
		// by the stack comes through PrepareNarrationLine.
		for (const UTestLineDialog::FLine& Line : Dialog->Lines)
		{
			EXPECT_EQ(Line.Kind, ENorvaSettingsCoreUIDialogLine::CountdownReminder);
			EXPECT_EQ(Line.Class, ENorvaSettingsCoreUINarrationClass::Interrupt) << "a reminder does not wait for quiet";
			EXPECT_FALSE(Line.bHasItem);
			Texts.Add(Line.Text);
		}
		EXPECT_EQ(Texts, Case.Reminders) << *Case.SpokenFormat;
		EXPECT_TRUE(Dialog->IsAnswered());
	}
}

// --- Placement ---

TEST_F(DialogTest, TheDialogSitsOverTheContentBelowOrTakesTheDialogWidths)
{
	Start();
	// The same numbers must come out at both densities: over content, the width follows the
	// content and not the theme.
	for (const ENorvaSettingsCoreUIDensity Density : {ENorvaSettingsCoreUIDensity::Standard, ENorvaSettingsCoreUIDensity::Large})
	{
		Settings->Density = Density;
		UTestContentScreen* Below = Push<UTestContentScreen>("Below");
		// Left, top, right and bottom, so the content is 1000 wide and 900 high.
		Below->Content = FSlateRect(600.f, 100.f, 1600.f, 1000.f);
		UNorvaSettingsCoreUIDialog* Dialog = Stack->ShowDialog(Question());
		ASSERT_TRUE(Dialog);
		Dialog->OnAreaChanged();
		USizeBox* Box = Dialog->GetPanelBox();
		// The content's 1000 less 48. Equal minimum and maximum fix the width.
		EXPECT_FLOAT_EQ(Box->MinDesiredWidth, 952.f);
		EXPECT_FLOAT_EQ(Box->MaxDesiredWidth, 952.f);
		// The padding cuts the 1920 by 1080 area down to the content: 600 and 100 are its left and
		// top, 1920 - 1600 = 320 and 1080 - 1000 = 80 what lies right of it and below.
		EXPECT_EQ(Cast<UOverlaySlot>(Box->Slot)->Padding, FMargin(600.f, 100.f, 320.f, 80.f));
		Loop.Tick(0.0);
		const FGeometry& Placed = Box->GetCachedGeometry();
		const FVector2D Centre = Placed.LocalToAbsolute(Placed.GetLocalSize() * 0.5);
		// Halfway between 600 and 1600; the middle of the whole area would be 960.
		EXPECT_NEAR(Centre.X, 1100.0, 1.0) << "centred over the content";
		EXPECT_NEAR(Placed.GetLocalSize().X, 952.0, 0.5);
		Stack->CloseAllScreens();
	}

	// Without content below: the theme's dialog width within the area, never under 480.
	struct FCase
	{
		ENorvaSettingsCoreUIDensity Density;
		double AreaWidth;
		float MinWidth;
		float MaxWidth;
	};
	// Standard gives 640 to 720, Large 1.3 times and Compact 0.9 times that. The area limits only
	// the minimum, to its width less 48: 600 gives 552, and 400 would give 352 but is held at 480.
	// A width of 0 sets no limit.
	const FCase Cases[] = {
		{ENorvaSettingsCoreUIDensity::Standard, 1920.0, 640.f, 720.f},
		{ENorvaSettingsCoreUIDensity::Large, 1920.0, 832.f, 936.f},
		{ENorvaSettingsCoreUIDensity::Standard, 600.0, 552.f, 720.f},
		{ENorvaSettingsCoreUIDensity::Standard, 400.0, 480.f, 720.f},
		{ENorvaSettingsCoreUIDensity::Compact, 0.0, 576.f, 648.f},
	};
	for (const FCase& Case : Cases)
	{
		Settings->Density = Case.Density;
		UNorvaSettingsCoreUIDialog* Dialog = Stack->ShowDialog(Question());
		ASSERT_TRUE(Dialog);
		// Set by hand and applied with OnAreaChanged; the checks follow without a frame in
		// between, so they see this width.
		Dialog->AreaSize = FVector2D(Case.AreaWidth, 1080.0);
		Dialog->OnAreaChanged();
		EXPECT_NEAR(Dialog->GetPanelBox()->MinDesiredWidth, Case.MinWidth, 0.01f) << Case.AreaWidth << " density " << int32(Case.Density);
		EXPECT_NEAR(Dialog->GetPanelBox()->MaxDesiredWidth, Case.MaxWidth, 0.01f) << Case.AreaWidth << " density " << int32(Case.Density);
		// With no content to sit over, the box gets the whole area and no padding.
		EXPECT_EQ(Cast<UOverlaySlot>(Dialog->GetPanelBox()->Slot)->Padding, FMargin(0.f));
		Stack->CloseAllScreens();
	}
}

// --- Focus, narration, class ---

TEST_F(DialogTest, OneButtonDialogsFocusConfirmAndDescribeItAsTheOnlyButton)
{
	Start();
	FNorvaSettingsCoreUIDialogOptions Options = Question();
	Options.bConfirmOnly = true;
	Options.ConfirmText = FText::FromString(FString("Got it"));
	UNorvaSettingsCoreUIDialog* Dialog = Stack->ShowDialog(Options);
	ASSERT_TRUE(Dialog);
	Loop.Tick(0.0);
	EXPECT_EQ(Dialog->GetFocusTarget(), Dialog->GetConfirmButton());
	// The cancel button still exists but is collapsed, and it is left out of the count of
	// positions below.
	EXPECT_EQ(Dialog->GetCancelButton()->GetVisibility(), ESlateVisibility::Collapsed);
	FNorvaSettingsCoreUINarrationItem Item;
	ASSERT_TRUE(Dialog->DescribeFocus(Item));
	EXPECT_EQ(Item.Name.ToString(), "Got it");
	EXPECT_EQ(Item.PositionIndex, 1);
	EXPECT_EQ(Item.PositionCount, 1);
	Stack->CloseAllScreens();

	// Two buttons: cancel first in focus and place, unless the options ask for confirm.
	Dialog = Stack->ShowDialog(Question());
	Loop.Tick(0.0);
	EXPECT_EQ(Dialog->GetFocusTarget(), Dialog->GetCancelButton());
	ASSERT_TRUE(Dialog->DescribeFocus(Item));
	EXPECT_EQ(Item.Name.ToString(), "Cancel");
	EXPECT_EQ(Item.PositionIndex, 1);
	EXPECT_EQ(Item.PositionCount, 2);
	Options = Question();
	Options.bFocusConfirm = true;
	// Opened over the previous dialog, which is still on the stack; focus goes to the new one.
	Dialog = Stack->ShowDialog(Options);
	Loop.Tick(0.0);
	ASSERT_TRUE(Dialog->DescribeFocus(Item));
	EXPECT_EQ(Item.Name.ToString(), "OK");
	// The position follows the place of the button, not the order of focus: confirm stays second
	// even when it is focused first.
	EXPECT_EQ(Item.PositionIndex, 2);
}

TEST_F(DialogTest, TheScreenLineSaysTitleMessageCountdownAndFocusedButton)
{
	Start();
	NarrationOn();
	// A reference to the handler's own list, so it also shows what is announced after this line.
	const auto& Heard = FSlateApplication::Get().GetAccessibleMessageHandler()->GetAnnouncementsForTest();
	Stack->ShowDialog(Question(15.f));
	Run(0.5);
	ASSERT_GT(Heard.Num(), 0);
	// One announcement holds it all. It is made within the first half second, when at least 14.5 s
	// remain, which rounds up to 15.
	EXPECT_EQ(Heard[0], "Discard your changes?, dialog. Some changes are not applied yet. 15 seconds left. Cancel, button, 1 of 2.") << *Heard[0];
}

TEST_F(DialogTest, UserFocusOnAButtonSpeaksItThroughTheLinePath)
{
	Start();
	NarrationOn();
	UTestLineDialog* Dialog = Cast<UTestLineDialog>(Stack->CreateScreen(UTestLineDialog::StaticClass()));
	ASSERT_TRUE(Dialog);
	Dialog->SetOptions(Question());
	Stack->PushScreenInstance(Dialog);
	Loop.Tick(0.0);
	EXPECT_EQ(Dialog->Lines.Num(), 0) << "focus set by the stack is not spoken";
	EXPECT_TRUE(Dialog->GetCancelButton()->bHasFocus);
	// Moves from cancel, the first button, to confirm. This is focus moved by the user, so it is
	// spoken.
	Key(EKeys::Right);
	EXPECT_TRUE(Dialog->GetConfirmButton()->bHasFocus);
	Loop.Tick(0.0);
	ASSERT_EQ(Dialog->Lines.Num(), 1);
	EXPECT_EQ(Dialog->Lines[0].Kind, ENorvaSettingsCoreUIDialogLine::FocusedButton);
	EXPECT_EQ(Dialog->Lines[0].Class, ENorvaSettingsCoreUINarrationClass::Interrupt);
	// A button line carries the item it describes, unlike a countdown reminder.
	EXPECT_TRUE(Dialog->Lines[0].bHasItem);
	EXPECT_EQ(Dialog->Lines[0].Text, "OK, button, 2 of 2.");
}

TEST_F(DialogTest, OnlyTheFocusedButtonStandsOut)
{
	using EVariant = ENorvaSettingsCoreUIButtonVariant;
	Start();
	for (const EVariant Filled : {EVariant::Primary, EVariant::Danger})
	{
		FNorvaSettingsCoreUIDialogOptions Options = Question();
		// The options hold the look a button may have, while Variant on the button is the look it
		// has now. The two differ for confirm as long as cancel has the focus.
		Options.ConfirmVariant = Filled;
		Options.CancelVariant = EVariant::Secondary;
		UNorvaSettingsCoreUIDialog* Dialog = Stack->ShowDialog(Options);
		ASSERT_TRUE(Dialog);
		Loop.Tick(0.0);
		ASSERT_TRUE(Dialog->GetCancelButton()->bHasFocus);
		EXPECT_EQ(Dialog->GetConfirmButton()->Variant, EVariant::Secondary) << "a filled button is plain while the other has focus";
		Key(EKeys::Right);
		ASSERT_TRUE(Dialog->GetConfirmButton()->bHasFocus);
		// The filled look comes back with the focus, so the dialog has to remember it while the
		// button is plain.
		EXPECT_EQ(Dialog->GetConfirmButton()->Variant, Filled);
		EXPECT_EQ(Dialog->GetCancelButton()->Variant, EVariant::Secondary);
		Stack->CloseAllScreens();
	}
}

TEST_F(DialogTest, AConfiguredClassIsUsedAndOneThatCannotLoadFallsBackWithAProblem)
{
	Start();
	Config()->DialogClass = UTestLineDialog::StaticClass();
	// The cast succeeds only for the configured class or one derived from it, so the built-in
	// dialog would fail here.
	EXPECT_TRUE(Cast<UTestLineDialog>(Stack->ShowDialog(Question())));
	Stack->CloseAllScreens();

	// Made after the first dialog is gone, so the count below covers only the path that cannot
	// load.
	ThemeTesting::FProblems Problems;
	Config()->DialogClass = TSoftClassPtr<UNorvaSettingsCoreUIDialog>(FSoftObjectPath(FString("/Game/UI/WBP_Gone.WBP_Gone_C")));
	UNorvaSettingsCoreUIDialog* Dialog = Stack->ShowDialog(Question());
	ASSERT_TRUE(Dialog);
	// Compares the exact class; a cast to the base would accept a derived dialog too.
	EXPECT_EQ(Dialog->GetClass(), UNorvaSettingsCoreUIDialog::StaticClass());
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_EQ(Problems.Message(0),
		"The class /Game/UI/WBP_Gone.WBP_Gone_C in Project Settings > Plugins > Norva Settings Core UI > Dialog Class cannot be loaded, so the built-in one is used.");
}

// --- The async node ---

TEST_F(DialogTest, TheAsyncNodeLeavesByTheAnswersOutputAndIsHeldOnlyWhileItWaits)
{
	Start();
	APlayerController* Controller = Loop.GetGameInstance()->GetFirstLocalPlayerController();
	ASSERT_TRUE(Controller);
	struct FCase
	{
		FString Path;
		TFunction<void(UNorvaSettingsCoreUIDialog&)> Act;
		FString Heard;
	};
	// The node has no output for a closing without an answer, so Dismiss, which tells a dialog's
	// own listeners nothing, leaves by Cancelled here.
	const TArray<FCase> Cases{
		{"confirm button", [](UNorvaSettingsCoreUIDialog& Dialog) { Dialog.GetConfirmButton()->Activate(); }, "action Confirmed"},
		{"cancel button", [](UNorvaSettingsCoreUIDialog& Dialog) { Dialog.GetCancelButton()->Activate(); }, "action Cancelled"},
		{"Back", [](UNorvaSettingsCoreUIDialog& Dialog) { Dialog.HandleBack(); }, "action Cancelled"},
		{"close all", [this](UNorvaSettingsCoreUIDialog&) { Stack->CloseAllScreens(); }, "action Cancelled"},
		{"dismissed", [](UNorvaSettingsCoreUIDialog& Dialog) { Dialog.Dismiss(); }, "action Cancelled"},
	};
	for (const FCase& Case : Cases)
	{
		Answers().Empty();
		UNorvaSettingsCoreUIShowDialogAction* Action = UNorvaSettingsCoreUIShowDialogAction::ShowDialog(Controller, Question());
		// Watches the node without keeping it alive. The plain Action pointer does not hold it
		// either, so the collections below show who does.
		const TWeakObjectPtr<UNorvaSettingsCoreUIShowDialogAction> Weak(Action);
		Listening()->Listen(Action);
		Action->Activate();
		// Activate opens the dialog before it returns, so no frame is needed to find it on top.
		UNorvaSettingsCoreUIDialog* Dialog = Cast<UNorvaSettingsCoreUIDialog>(Stack->GetTopScreen());
		ASSERT_TRUE(Dialog) << *Case.Path;
		EXPECT_EQ(Dialog->GetOptions().Title.ToString(), "Discard your changes?");
		CollectGarbage();
		EXPECT_TRUE(Weak.IsValid()) << *Case.Path << ": the game instance holds the waiting node";
		Case.Act(*Dialog);
		EXPECT_EQ(Answers(), TArray<FString>{Case.Heard}) << *Case.Path;
		// The answer must have ended the hold of the game instance, or the node would survive this
		// collection.
		CollectGarbage();
		EXPECT_FALSE(Weak.IsValid()) << *Case.Path << ": done, let go";
	}
}

TEST_F(DialogTest, AnAnswerGivenWhileTheAsyncNodesDialogIsPushedLeavesByItsOutput)
{
	Start();
	// This class answers from OnShown, so the result is out before the push returns.
	Config()->DialogClass = UTestAnsweringDialog::StaticClass();
	UNorvaSettingsCoreUIShowDialogAction* Action =
		UNorvaSettingsCoreUIShowDialogAction::ShowDialog(Loop.GetGameInstance()->GetFirstLocalPlayerController(), Question());
	const TWeakObjectPtr<UNorvaSettingsCoreUIShowDialogAction> Weak(Action);
	Listening()->Listen(Action);
	// The node has to listen before it pushes the dialog; bound afterwards, it would miss the
	// answer and go on waiting.
	Action->Activate();
	EXPECT_EQ(Answers(), TArray<FString>{"action Confirmed"});
	EXPECT_FALSE(Stack->IsAnyScreenOpen());
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid()) << "done, let go";
}

TEST_F(DialogTest, WithoutAControllerOrADialogTheAsyncNodeCancelsAtOnce)
{
	Start();
	// Without a controller there is no player whose stack could open the dialog. ShowDialog still
	// returns a node, and the cancel comes from Activate, which leaves time to bind the outputs.
	UNorvaSettingsCoreUIShowDialogAction* Alone = UNorvaSettingsCoreUIShowDialogAction::ShowDialog(nullptr, Question());
	Listening()->Listen(Alone);
	Alone->Activate();
	EXPECT_EQ(Answers(), TArray<FString>{"action Cancelled"});

	// A configured class that cannot be opened gives no dialog.
	ThemeTesting::FProblems Problems;
	// An abstract class loads but cannot be instantiated. Unlike a path that cannot load, it does
	// not fall back to the built-in dialog.
	Config()->DialogClass = UTestAbstractDialog::StaticClass();
	Answers().Empty();
	UNorvaSettingsCoreUIShowDialogAction* Refused =
		UNorvaSettingsCoreUIShowDialogAction::ShowDialog(Loop.GetGameInstance()->GetFirstLocalPlayerController(), Question());
	Listening()->Listen(Refused);
	Refused->Activate();
	EXPECT_EQ(Answers(), TArray<FString>{"action Cancelled"});
	EXPECT_FALSE(Stack->IsAnyScreenOpen());
	// One refused dialog gives one problem, counted before CreateDialog is tried with the same
	// class.
	EXPECT_EQ(Problems.Num(), 1);
	// CreateDialog returns null for such a class, so its callers must check the result.
	EXPECT_FALSE(Stack->CreateDialog(Question()));
}
