// The change card and its presenter: where the card fits and where it sits,
// how it keeps clear of toasts, the compare toast standing in only when the
// card stops fitting, the toast's lifetime paused under the pointer, the
// pointer hold on the card and its end when the capture is lost, the texts
// of its modes and the tour, and the highlight frame's fade in and out.

#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Dock/NorvaLabKeyHint.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "Showpiece/ShowpieceTestFixture.h"

namespace
{
using FChangeCardTest = FShowpieceTest;

// Left, top, right and bottom, for the failure messages.
FString Str(const FSlateRect& R) { return FString::Printf(TEXT("(%g, %g, %g, %g)"), R.Left, R.Top, R.Right, R.Bottom); }
} // namespace

// CardFits() is given only an area and a density, so its limits are tried without a running UI.
TEST(NorvaLabChangeCard, FitsWithRoomFor240BesideTheMargins)
{
	struct FCase
	{
		const TCHAR* What;
		FSlateRect Area;
		float Density;
		bool bFits;
	};
	// The limit is 240 for the card plus margins of 24 and 48, so 312, and it grows with the
	// density: 312 x 1.3 = 405.6. An area without height counts as fitting however narrow it is,
	// while zero width with a height does not.
	const FCase Cases[] = {
		{TEXT("a wide area"), FSlateRect(600.f, 0.f, 1920.f, 1080.f), 1.f, true},
		{TEXT("exactly 312 wide"), FSlateRect(0.f, 0.f, 312.f, 1080.f), 1.f, true},
		{TEXT("just below 312"), FSlateRect(0.f, 0.f, 311.5f, 1080.f), 1.f, false},
		{TEXT("312 at density 1.3 is too narrow"), FSlateRect(0.f, 0.f, 312.f, 1080.f), 1.3f, false},
		{TEXT("405.6 at density 1.3"), FSlateRect(0.f, 0.f, 405.6f, 1080.f), 1.3f, true},
		{TEXT("zero width"), FSlateRect(1920.f, 0.f, 1920.f, 1080.f), 1.f, false},
		{TEXT("no height: nothing beside the card"), FSlateRect(0.f, 0.f, 0.f, 0.f), 1.f, true},
		{TEXT("narrow but without height"), FSlateRect(0.f, 500.f, 100.f, 500.f), 1.f, true},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(UNorvaLabChangeCard::CardFits(Case.Area, Case.Density), Case.bFits) << Case.What;
	}
}

// PushDown() returns how far the rectangle must move down, not its new place. The last argument is
// the gap kept below each rectangle it passes.
TEST(NorvaLabChangeCard, PushDownMovesPastEveryRectangleMetOnTheWay)
{
	const FSlateRect R(100.f, 50.f, 500.f, 250.f);
	struct FCase
	{
		const TCHAR* What;
		TArray<FSlateRect> Rects;
		float Offset;
	};
	// A toast ending at 120 puts the top at 120 + 16 = 136, which is 86 below 50. In the stack the
	// card then covers 136 to 336 and meets the toast ending at 200, so the top goes to 216 and
	// the offset is 166; the card ends at 416, short of the one at 500. In the last case 136 to
	// 336 reaches the rectangle at 300, and 350 + 16 - 50 = 316. Shared edges do not count as an
	// overlap.
	const FCase Cases[] = {
		{TEXT("nothing in the way"), {}, 0.f},
		{TEXT("beside it"), {FSlateRect(600.f, 0.f, 900.f, 400.f)}, 0.f},
		{TEXT("touching edges only"), {FSlateRect(500.f, 50.f, 700.f, 250.f), FSlateRect(100.f, 250.f, 500.f, 300.f)}, 0.f},
		{TEXT("one toast over it"), {FSlateRect(300.f, 40.f, 700.f, 120.f)}, 86.f},
		// The first push lands it on the second, which moves it again; the third lies beyond.
		{TEXT("a stack, given out of order"),
			{FSlateRect(0.f, 500.f, 200.f, 560.f), FSlateRect(300.f, 140.f, 700.f, 200.f), FSlateRect(300.f, 40.f, 700.f, 120.f)}, 166.f},
		{TEXT("a rectangle below it that it reaches only after a push"),
			{FSlateRect(300.f, 300.f, 700.f, 350.f), FSlateRect(300.f, 40.f, 700.f, 120.f)}, 316.f},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_FLOAT_EQ(UNorvaLabChangeCard::PushDown(R, Case.Rects, 16.f), Case.Offset) << Case.What;
	}
}

TEST_F(FChangeCardTest, SitsInTheFreeAreaWithMarginsByItsWidth)
{
	StartShowcase();
	Presenter()->ShowCard(ShadowTexts(), FNorvaLabSubjectBox(), State(1.0, BesideDrawer(1000.f)));
	UNorvaLabChangeCard* Shown = Card();
	ASSERT_NE(Shown, nullptr);
	// The card is laid out once, so that the height it wants is known when its rectangle is asked
	// for.
	Frames(1);
	struct FCase
	{
		const TCHAR* What;
		FSlateRect Area;
		float Density;
		FSlateRect Expected;
		bool bNarrow;
	};
	// A free area 1000 wide starts at 920, so the card runs from 920 + 48 = 968 to 968 + 440 =
	// 1408. With 400 it starts at 1520: 24 in on the left and 48 on the right leave 1544 to 1872.
	// At density 1.3 both margin and width grow, 920 + 62.4 = 982.4 and 982.4 + 572 = 1554.4.
	const FCase Cases[] = {
		{TEXT("wide: 48 from the area, 440 wide"), BesideDrawer(1000.f), 1.f, FSlateRect(968.f, 48.f, 1408.f, 0.f), false},
		{TEXT("narrow: 24 from the area, the width left"), BesideDrawer(400.f), 1.f, FSlateRect(1544.f, 24.f, 1872.f, 0.f), true},
		{TEXT("no area: from the view's corner"), FSlateRect(0.f, 0.f, 0.f, 0.f), 1.f, FSlateRect(48.f, 48.f, 488.f, 0.f), false},
		{TEXT("density 1.3"), BesideDrawer(1000.f), 1.3f, FSlateRect(982.4f, 62.4f, 1554.4f, 0.f), false},
	};
	for (const FCase& Case : Cases)
	{
		// The area is set past the presenter, so bNarrow has to follow from GetCardRect(), the one
		// call made before it is checked.
		Shown->FreeArea = Case.Area;
		const FSlateRect R = Shown->GetCardRect(Case.Density);
		EXPECT_NEAR(R.Left, Case.Expected.Left, 0.01f) << Case.What << " " << *Str(R);
		EXPECT_NEAR(R.Top, Case.Expected.Top, 0.01f) << Case.What;
		EXPECT_NEAR(R.Right, Case.Expected.Right, 0.01f) << Case.What;
		// The expected bottom of 0 is only a filler: the height comes from the card's texts and is
		// not fixed here.
		EXPECT_GT(R.Bottom, R.Top) << Case.What << ": as high as the card wants";
		EXPECT_EQ(Shown->bNarrow, Case.bNarrow) << Case.What;
	}
}

// One presenter goes through the whole sequence, and each step depends on the state the one before
// it left. What brings the toast is the change from fitting to not fitting, not the lack of room
// as such.
TEST_F(FChangeCardTest, TheToastStandsInOnlyWhenTheCardStopsFitting)
{
	StartShowcase();
	UNorvaLabChangePresenter* Shower = Presenter();
	Shower->ShowCard(ShadowTexts(), FNorvaLabSubjectBox(), State(1.0, BesideDrawer(800.f)));
	ASSERT_NE(Card(), nullptr);
	EXPECT_TRUE(Shower->bCardShown);
	EXPECT_TRUE(Card()->bFits);
	EXPECT_TRUE(Shown(Card()->CardBox));
	EXPECT_FALSE(Shower->bToastShown);
	EXPECT_TRUE(Dock()->WidgetHost->IsWidgetShown(Card()));

	// The drawer widens until 311 units are left: the card folds away and the toast comes.
	Shower->Update(State(1.1, BesideDrawer(311.f)));
	EXPECT_FALSE(Card()->bFits);
	EXPECT_FALSE(Shown(Card()->CardBox));
	EXPECT_TRUE(Shower->bCardShown) << "the card stays up, folded";
	ASSERT_TRUE(Shower->bToastShown);
	EXPECT_TRUE(Dock()->WidgetHost->IsWidgetShown(Toast()));
	// The toast shows the texts that were given to ShowCard(); nothing hands them over a second
	// time.
	EXPECT_EQ(Toast()->Texts.Now.ToString(), "Epic");

	// Gone by its lifetime while the card still does not fit: it does not come back.
	Shower->HideToast(false);
	// The card did not fit at the last update either, so there is no change to react to.
	Shower->Update(State(1.2, BesideDrawer(300.f)));
	EXPECT_FALSE(Shower->bToastShown);

	// Room again: the card unfolds; narrow again: the toast again.
	Shower->Update(State(1.3, BesideDrawer(312.f)));
	EXPECT_TRUE(Card()->bFits);
	EXPECT_TRUE(Shown(Card()->CardBox));
	EXPECT_FALSE(Shower->bToastShown);
	Shower->Update(State(1.4, BesideDrawer(200.f)));
	EXPECT_TRUE(Shower->bToastShown);

	// Widening fades the toast out; it leaves the view when the fade ends.
	Shower->Update(State(1.5, BesideDrawer(900.f)));
	// The flag falls as soon as the fade starts, while the widget stays in the view until the fade
	// is over; hence the frames before the next check.
	EXPECT_FALSE(Shower->bToastShown);
	Frames(10);
	EXPECT_FALSE(Dock()->WidgetHost->IsWidgetShown(Toast()));

	// A card that does not fit when it comes up brings the toast at once.
	Shower->HideCard();
	EXPECT_FALSE(Dock()->WidgetHost->IsWidgetShown(Card()));
	Shower->ShowCard(ShadowTexts(), FNorvaLabSubjectBox(), State(2.0, BesideDrawer(250.f)));
	EXPECT_FALSE(Shower->bCardFits);
	EXPECT_TRUE(Shower->bToastShown);
}

// The times handed to State() act as the clock, so the test can let seconds pass without waiting.
// Each update takes the time since the one before it off the toast's remaining seconds.
TEST_F(FChangeCardTest, TheToastsLifetimeWaitsWhileThePointerRestsOnIt)
{
	StartShowcase();
	UNorvaLabChangePresenter* Shower = Presenter();
	// ShowCompareToast() receives only a state, and ShowCard() is not called here, so the texts
	// must be in place first.
	Shower->Texts = ShadowTexts();
	Shower->ShowCompareToast(State(10.0, FSlateRect(0.f, 0.f, 0.f, 0.f)));
	ASSERT_TRUE(Shower->bToastShown);
	const float Full = Toast()->RemainingSeconds;
	// The steps below use up 1.5 seconds before the toast is meant to go, so a lifetime of at
	// least 2 keeps it up until then.
	EXPECT_GE(Full, 2.f);
	EXPECT_FLOAT_EQ(Full, Toast()->GetDisplaySeconds());

	Shower->Update(State(11.0, FSlateRect(0.f, 0.f, 0.f, 0.f)));
	EXPECT_NEAR(Toast()->RemainingSeconds, Full - 1.f, 1e-4f);

	Toast()->bHovered = true;
	Shower->Update(State(50.0, FSlateRect(0.f, 0.f, 0.f, 0.f)));
	EXPECT_NEAR(Toast()->RemainingSeconds, Full - 1.f, 1e-4f) << "paused under the pointer";
	EXPECT_TRUE(Shower->bToastShown);

	Toast()->bHovered = false;
	// Only 50.5 - 50.0 = 0.5 is taken off. The clock must move on during the pause as well, or the
	// 39 hovered seconds would be charged at this update.
	Shower->Update(State(50.5, FSlateRect(0.f, 0.f, 0.f, 0.f)));
	EXPECT_NEAR(Toast()->RemainingSeconds, Full - 1.5f, 1e-4f) << "the hovered time does not count afterwards";
	Shower->Update(State(50.4, FSlateRect(0.f, 0.f, 0.f, 0.f)));
	EXPECT_NEAR(Toast()->RemainingSeconds, Full - 1.5f, 1e-4f) << "time going back counts as none";
	// Full - 1.5 seconds are left, and this step is longer than that whether it is counted from
	// 50.4 or from 50.5.
	Shower->Update(State(50.4 + Full, FSlateRect(0.f, 0.f, 0.f, 0.f)));
	EXPECT_FALSE(Shower->bToastShown);
}

// The handlers are called directly with made-up events, so each reply can be checked and the loss
// of the capture can be triggered at a chosen moment. The hold itself is kept by the showpiece
// subsystem, the pressed flags by the card; both must end together.
TEST_F(FChangeCardTest, APointerHoldOnTheCardComparesUntilReleasedOrTheCaptureIsLost)
{
	StartShowcase();
	MakeComparable();
	Presenter()->ShowCard(ShadowTexts(), FNorvaLabSubjectBox(), State(1.0, BesideDrawer(800.f), true));
	UNorvaLabChangeCard* Held = Card();
	ASSERT_NE(Held, nullptr);
	// The positions below are taken from cached geometry, which is filled in only once the card
	// has been laid out and painted.
	Frames(2);
	ASSERT_TRUE(Shown(Held->CompareHint));
	UNorvaLabShowpieceSubsystem* Showcase = Showpiece();
	const FGeometry& Geometry = Held->GetCachedGeometry();
	const FGeometry& HintGeometry = Held->CompareHint->GetCachedGeometry();
	const FVector2D OnHint = HintGeometry.LocalToAbsolute(HintGeometry.GetLocalSize() / 2.0);
	const FGeometry& PlateGeometry = Held->Plate->GetCachedGeometry();
	// Just inside the plate's corner, away from the hint, to tell a press on the card from a press
	// on the hint.
	const FVector2D OnPlate = PlateGeometry.LocalToAbsolute(FVector2D(4.0, 4.0));
	const auto Mouse = [](const FVector2D& At) {
		return FPointerEvent(0u, 0u, At, At, TSet<FKey>{EKeys::LeftMouseButton}, EKeys::LeftMouseButton, 0.f, FModifierKeysState());
	};
	const auto Touch = [](const FVector2D& At) { return FPointerEvent(0u, 1u, At, At, 1.f, true); };

	EXPECT_TRUE(Held->NativeOnMouseButtonDown(Geometry, Mouse(OnHint)).IsEventHandled());
	EXPECT_EQ(Showcase->HoldKind, ENorvaLabHoldKind::Mouse);
	EXPECT_TRUE(Held->bPressed);
	EXPECT_TRUE(Held->NativeOnMouseButtonUp(Geometry, Mouse(OnHint)).IsEventHandled());
	EXPECT_EQ(Showcase->HoldKind, ENorvaLabHoldKind::None);
	EXPECT_FALSE(Held->bPressed);

	// The window loses the pointer mid-hold: the hold ends all the same.
	ASSERT_TRUE(Held->NativeOnMouseButtonDown(Geometry, Mouse(OnHint)).IsEventHandled());
	Held->NativeOnMouseCaptureLost(FCaptureLostEvent(0, 0));
	EXPECT_EQ(Showcase->HoldKind, ENorvaLabHoldKind::None);
	EXPECT_FALSE(Held->bPressed);
	// The lost capture has already ended the hold, so a late button-up is left for others to
	// handle.
	EXPECT_FALSE(Held->NativeOnMouseButtonUp(Geometry, Mouse(OnHint)).IsEventHandled()) << "nothing left to release";

	// The mouse holds only on the hint; a touch anywhere on the card.
	Held->NativeOnMouseButtonDown(Geometry, Mouse(OnPlate));
	EXPECT_EQ(Showcase->HoldKind, ENorvaLabHoldKind::None);
	EXPECT_FALSE(Held->bPressed);
	EXPECT_TRUE(Held->NativeOnTouchStarted(Geometry, Touch(OnPlate)).IsEventHandled());
	EXPECT_EQ(Showcase->HoldKind, ENorvaLabHoldKind::Touch);
	EXPECT_TRUE(Held->bPressedTouch);
	EXPECT_TRUE(Held->NativeOnTouchEnded(Geometry, Touch(OnPlate)).IsEventHandled());
	EXPECT_EQ(Showcase->HoldKind, ENorvaLabHoldKind::None);
	EXPECT_FALSE(Held->bPressedTouch);

	// Nothing to compare: the hint's press starts no hold.
	Held->bCanCompare = false;
	Held->NativeOnMouseButtonDown(Geometry, Mouse(OnHint));
	EXPECT_EQ(Showcase->HoldKind, ENorvaLabHoldKind::None);
	// Comparing is allowed again, so the refusal below can come only from the value having
	// returned to its starting point.
	Held->bCanCompare = true;
	Showcase->Current.Value = TEXT("low");
	EXPECT_FALSE(Held->NativeOnTouchStarted(Geometry, Touch(OnPlate)).IsEventHandled()) << "the value is back where it was";
	EXPECT_EQ(Showcase->HoldKind, ENorvaLabHoldKind::None);
}

TEST_F(FChangeCardTest, TextsOfEachModeAndTheTourCounter)
{
	StartShowcase();
	Presenter()->ShowCard(ShadowTexts(), FNorvaLabSubjectBox(), State(1.0, BesideDrawer(800.f)));
	// This local hides the fixture's Shown() function, which is why the visibility checks below
	// name it through FShowpieceTest.
	UNorvaLabChangeCard* Shown = Card();
	ASSERT_NE(Shown, nullptr);
	EXPECT_EQ(Shown->FirstText->GetText().ToString(), "Shadow Quality: Low");
	EXPECT_EQ(Shown->SecondText->GetText().ToString(), "Epic");
	EXPECT_TRUE(FShowpieceTest::Shown(Shown->NowGroup));
	EXPECT_FALSE(FShowpieceTest::Shown(Shown->CountText));
	EXPECT_FALSE(FShowpieceTest::Shown(Shown->PromptRow)) << "no tour and nothing to compare";

	// Changing the mode, number or count does nothing to the widgets until Refresh() is called.
	Shown->Mode = ENorvaLabCardMode::Before;
	Shown->Refresh();
	EXPECT_EQ(Shown->FirstText->GetText().ToString(), "Before: Low");
	EXPECT_FALSE(FShowpieceTest::Shown(Shown->NowGroup));
	Shown->Mode = ENorvaLabCardMode::Now;
	Shown->Refresh();
	EXPECT_EQ(Shown->FirstText->GetText().ToString(), "Now: Epic");

	// A count above 0 puts the card into a tour. The accept hint reads Next while stops remain, as
	// at 2 of 3, and Done at the last one. The compare hint stays hidden because the state passed
	// above did not allow comparing.
	Shown->Number = 2;
	Shown->Count = 3;
	Shown->Refresh();
	EXPECT_EQ(Shown->CountText->GetText().ToString(), "2 of 3");
	EXPECT_EQ(Shown->AcceptHint->Label.ToString(), "Next");
	EXPECT_TRUE(FShowpieceTest::Shown(Shown->AcceptHint));
	EXPECT_TRUE(FShowpieceTest::Shown(Shown->BackHint));
	EXPECT_FALSE(FShowpieceTest::Shown(Shown->CompareHint));
	Shown->Number = 3;
	Shown->Refresh();
	EXPECT_EQ(Shown->AcceptHint->Label.ToString(), "Done");

	// One stop: no counter, but the tour's hints.
	Shown->Number = 1;
	Shown->Count = 1;
	Shown->Refresh();
	EXPECT_FALSE(FShowpieceTest::Shown(Shown->CountText));
	EXPECT_EQ(Shown->AcceptHint->Label.ToString(), "Done");
	EXPECT_TRUE(FShowpieceTest::Shown(Shown->PromptRow));
}

TEST_F(FChangeCardTest, TheHighlightFadesInHoldsThreeSecondsAndFadesOut)
{
	StartShowcase();
	Presenter()->ShowCard(ShadowTexts(), FNorvaLabSubjectBox(), State(100.0, BesideDrawer(800.f)));
	UNorvaLabChangeCard* Shown = Card();
	ASSERT_NE(Shown, nullptr);
	// The highlight is timed from the state's time and not from a clock of the card's own, so the
	// cases below can set any moment.
	EXPECT_DOUBLE_EQ(Shown->ShownAt, 100.0);
	Presenter()->Update(State(101.25, BesideDrawer(800.f)));
	EXPECT_DOUBLE_EQ(Shown->LastTime, 101.25) << "the presenter passes the time on";
	struct FCase
	{
		double Seconds;
		float MotionScale;
		float Alpha;
	};
	// Each fade takes 0.18 seconds at full motion: 0.09 / 0.18 = 0.5 on the way in. The fade out
	// begins 3 seconds after the card was shown, not after the fade in, so 3.09 is half-way and
	// 3.18 the end. A time before the showing gives 0.
	const FCase Cases[] = {
		{-0.05, 1.f, 0.f}, {0.0, 1.f, 0.f}, {0.09, 1.f, 0.5f}, {0.18, 1.f, 1.f}, {1.5, 1.f, 1.f}, {3.0, 1.f, 1.f}, {3.09, 1.f, 0.5f},
		{3.18, 1.f, 0.f}, {5.0, 1.f, 0.f},
		// Reduced motion: 0.1 s each way.
		{0.05, 0.f, 0.5f}, {0.1, 0.f, 1.f}, {3.05, 0.f, 0.5f}, {3.1, 0.f, 0.f},
	};
	for (const FCase& Case : Cases)
	{
		Shown->LastTime = Shown->ShownAt + Case.Seconds;
		EXPECT_NEAR(Shown->GetHighlightAlpha(Case.MotionScale), Case.Alpha, 1e-3f) << Case.Seconds << " s, motion " << Case.MotionScale;
	}
}

TEST_F(FChangeCardTest, TheCardKeepsBelowAFrameworkToast)
{
	StartShowcase();
	FNorvaSettingsCoreUIToastOptions Options;
	Options.Message = INVTEXT("Copied.");
	ASSERT_NE(Stack()->ShowToast(Options), nullptr);
	// The toast needs a layout before it has a rectangle to collect.
	Frames(2);
	const TArray<FSlateRect> Toasts = Presenter()->CollectToastRects();
	ASSERT_EQ(Toasts.Num(), 1);

	// The free area at the right, where the framework's toasts come down.
	const FSlateRect Right(1400.f, 0.f, 1920.f, 1080.f);
	Presenter()->ShowCard(ShadowTexts(), FNorvaLabSubjectBox(), State(1.0, Right));
	ASSERT_NE(Card(), nullptr);
	Frames(2);
	// A second update is needed once the card has been laid out, because toast rectangles can be
	// turned into the card's coordinates only with its geometry.
	Presenter()->Update(State(1.1, Right));
	const FGeometry& Geometry = Card()->GetCachedGeometry();
	const FSlateRect R = Card()->GetCardRect(1.f);
	// The collected rectangles are in absolute coordinates and the card's is in its own, so both
	// corners are converted before they are compared.
	const FSlateRect Framework(Geometry.AbsoluteToLocal(FVector2D(Toasts[0].Left, Toasts[0].Top)),
		Geometry.AbsoluteToLocal(FVector2D(Toasts[0].Right, Toasts[0].Bottom)));
	ASSERT_GT(Card()->AvoidOffset, 0.f) << "the toast " << *Str(Framework) << " lies over the card " << *Str(R);
	// The same sum as in PushDown(): the toast's bottom plus the gap of 16, less the card's top.
	EXPECT_NEAR(Card()->AvoidOffset, Framework.Bottom + 16.f - R.Top, 0.01f);
	const UOverlaySlot* Slot = Cast<UOverlaySlot>(Card()->CardBox->Slot);
	ASSERT_NE(Slot, nullptr);
	EXPECT_NEAR(Slot->Padding.Top, R.Top + Card()->AvoidOffset, 0.01f);

	// An empty list passed directly plays the part of a toast that has gone, without waiting for
	// the real one. GetCardRect() leaves the offset out, so R.Top is where the card must return
	// to.
	Card()->UpdateAvoid({});
	EXPECT_FLOAT_EQ(Card()->AvoidOffset, 0.f) << "back up when the toast has gone";
	EXPECT_NEAR(Slot->Padding.Top, R.Top, 0.01f);
}

TEST_F(FChangeCardTest, TheToastsCompareHintsShowOnlyWhenComparingCanBeDoneByKey)
{
	StartShowcase();
	UNorvaLabChangePresenter* Shower = Presenter();
	Shower->Texts = ShadowTexts();
	Shower->ShowCompareToast(State(1.0, FSlateRect(0.f, 0.f, 0.f, 0.f), true));
	ASSERT_NE(Toast(), nullptr);
	EXPECT_TRUE(Toast()->bShowHint);
	EXPECT_TRUE(Shown(Toast()->CompareHint));
	EXPECT_TRUE(Shown(Toast()->CompactHint));
	// The hints follow each update, so they go when the value stops being comparable although the
	// toast stays up.
	Shower->Update(State(1.1, FSlateRect(0.f, 0.f, 0.f, 0.f), false));
	EXPECT_FALSE(Shown(Toast()->CompareHint)) << "nothing to compare";
	EXPECT_FALSE(Shown(Toast()->CompactHint));

	// A touch: no key to hold, so no hint (a touch on the card compares).
	const FPointerEvent Touch(0u, 1u, FVector2D(300.0, 300.0), FVector2D(300.0, 300.0), 1.f, true);
	// The touch goes through the Slate application so that the input device subsystem notices it;
	// calling a widget's handler would not change the input method.
	FSlateApplication::Get().ProcessTouchStartedEvent(Touch);
	FSlateApplication::Get().ProcessTouchEndedEvent(Touch);
	ASSERT_EQ(UNorvaSettingsCoreInputDeviceSubsystem::Get(Player())->GetInputMethod(), ENorvaSettingsCoreInputMethod::Touch);
	// Comparing is allowed in this state, so only the input method can be what hides the hint.
	Shower->Update(State(1.2, FSlateRect(0.f, 0.f, 0.f, 0.f), true));
	EXPECT_FALSE(Toast()->bShowHint);
	EXPECT_FALSE(Shown(Toast()->CompareHint));
}
