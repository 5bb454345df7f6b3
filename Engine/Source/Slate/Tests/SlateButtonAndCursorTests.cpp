// The button (click, touch and press methods, disabled, hover, the brush of
// each state), the cursor query and lock, and the DPI scaler.
#include "SlateWidgetTestSupport.h"

#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SDPIScaler.h"
#include "Widgets/SOverlay.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace
{
// Shares one laid-out button between the tests. Its callbacks append their names to Log in the
// order they fire, so a test can check the order of events as well as their presence. Drain the
// log with Take before a new step, or the earlier events show up in the next expectation.
class SlateButtonTest : public SlateWidgetTest
{
protected:
	void SetUp() override
	{
		SlateWidgetTest::SetUp();
		FButtonStyle Style;
		// Gives the states different colours so that comparing brushes tells them apart. Both
		// paddings add up to 4 vertically (2 + 2 against 4 + 0), so a press shifts the content by
		// 2 without resizing the button.
		Style.SetNormal(FSlateColorBrush(FLinearColor::Gray))
			.SetHovered(FSlateColorBrush(FLinearColor::White))
			.SetPressed(FSlateColorBrush(FLinearColor::Black))
			.SetDisabled(FSlateColorBrush(FLinearColor::Red))
			.SetNormalPadding(FMargin(2.f))
			.SetPressedPadding(FMargin(2.f, 4.f, 2.f, 0.f));
		// The button is 112 x 48 at the window's top left: content 100 x 40, padding 4+2 by 2+2.
		Button = SNew(SButton)
					 .ButtonStyle(&Style)
					 .ContentPadding(FMargin(4.f, 2.f))
					 .OnClicked_Lambda([this] {
						 Log.push_back("Clicked");
						 return FReply::Handled();
					 })
					 .OnPressed_Lambda([this] { Log.push_back("Pressed"); })
					 .OnReleased_Lambda([this] { Log.push_back("Released"); })
					 .OnHovered_Lambda([this] { Log.push_back("Hovered"); })
					 .OnUnhovered_Lambda([this] { Log.push_back("Unhovered"); })[SAssignNew(Content, SSpacer).Size(FVector2D(100, 40))];
		Window = Show(SNew(SOverlay) + SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top)[Button]);
		// Lays the window out before a test sends input, since pointer events need the button's
		// geometry to find it.
		FSlateApplication::Get().Tick(0.f);
	}
	// Returns the events since the last call and leaves the log empty.
	TArray<FString> Take() { return std::exchange(Log, {}); }
	// At is where the finger is now and Last where it was before; a touch that has not moved
	// passes the same point twice.
	static FPointerEvent Touch(FVector2D At, FVector2D Last)
	{
		return FPointerEvent(0u, 0u, At, Last, 1.f, true);
	}

	TSharedPtr<SButton> Button;
	TSharedPtr<SSpacer> Content;
	TSharedPtr<SWindow> Window;
	TArray<FString> Log;
	// Inside lies within the 112 x 48 button, Outside beyond both its right and bottom edges.
	const FVector2D Inside = FVector2D(50, 20), Outside = FVector2D(300, 200);
};

TEST_F(SlateButtonTest, ClickMethodsDecideWhichPressAndReleaseClick)
{
	struct FCase
	{
		EButtonClickMethod::Type Method;
		bool bDownInside, bUpInside;
		TArray<FString> Events;
	};
	// The events are in firing order, which is what separates the methods: MouseDown clicks before
	// the release, the others after it. With MouseUp, a press outside and a release inside logs
	// "Clicked" alone, because the button never saw a press. MouseDown still logs "Released" when
	// the pointer is let go outside.
	const FCase Cases[] = {
		{EButtonClickMethod::DownAndUp, true, true, {"Pressed", "Released", "Clicked"}},
		{EButtonClickMethod::DownAndUp, true, false, {"Pressed", "Released"}},
		{EButtonClickMethod::DownAndUp, false, true, {}},
		{EButtonClickMethod::MouseDown, true, true, {"Pressed", "Clicked", "Released"}},
		{EButtonClickMethod::MouseDown, true, false, {"Pressed", "Clicked", "Released"}},
		{EButtonClickMethod::MouseDown, false, true, {}},
		{EButtonClickMethod::MouseUp, true, true, {"Pressed", "Released", "Clicked"}},
		{EButtonClickMethod::MouseUp, true, false, {"Pressed", "Released"}},
		{EButtonClickMethod::MouseUp, false, true, {"Clicked"}},
		{EButtonClickMethod::PreciseClick, true, true, {"Pressed", "Released", "Clicked"}},
		{EButtonClickMethod::PreciseClick, false, true, {}},
	};
	FSlateApplication& App = FSlateApplication::Get();
	for (const FCase& C : Cases)
	{
		Button->SetClickMethod(C.Method);
		const FVector2D Down = C.bDownInside ? Inside : Outside, Up = C.bUpInside ? Inside : Outside;
		// Hover follows the pointer; only the click events are the subject here.
		App.ProcessMouseMoveEvent(Mouse(Down));
		App.ProcessMouseButtonDownEvent(Mouse(Down));
		App.ProcessMouseMoveEvent(Mouse(Up));
		// The release names the left button as the one that changed and passes an empty set of
		// buttons still held.
		App.ProcessMouseButtonUpEvent(FPointerEvent(0u, 0u, Up, Up, TSet<FKey>(), EKeys::LeftMouseButton, 0.f, FModifierKeysState()));
		// Leaves the pointer off the button before the log is taken, so the hover change belongs
		// to this case and the next one starts from the same place.
		App.ProcessMouseMoveEvent(Mouse(Outside));
		TArray<FString> Events = Take();
		std::erase_if(Events, [](const FString& E) { return E == "Hovered" || E == "Unhovered"; });
		EXPECT_THAT(Events, ElementsAreArray(C.Events)) << "method " << int(C.Method) << " down inside " << C.bDownInside
														 << " up inside " << C.bUpInside;
		// The cases share one button, so a press or capture left over here would change the result
		// of the next case.
		EXPECT_FALSE(Button->IsPressed());
		EXPECT_FALSE(App.HasUserMouseCapture(0)) << "no capture is left behind";
	}
}

TEST_F(SlateButtonTest, CapturingMethodsHoldThePointerAndADragCancelsAPreciseClick)
{
	FSlateApplication& App = FSlateApplication::Get();
	// No move comes first, yet the log below starts with "Hovered": the press itself brings the
	// pointer onto the button.
	App.ProcessMouseButtonDownEvent(Mouse(Inside));
	EXPECT_EQ(App.GetMouseCaptor(), Button) << "down and up: the button holds the mouse until the release";
	App.ProcessMouseButtonUpEvent(Mouse(Inside));
	EXPECT_EQ(App.GetMouseCaptor(), nullptr);
	EXPECT_THAT(Take(), ElementsAre("Hovered", "Pressed", "Released", "Clicked"));

	Button->SetClickMethod(EButtonClickMethod::PreciseClick);
	App.ProcessMouseButtonDownEvent(Mouse(Inside));
	EXPECT_EQ(App.GetMouseCaptor(), nullptr) << "a precise click does not capture";
	App.ProcessMouseMoveEvent(Mouse(Inside + FVector2D(3, 0)));
	EXPECT_TRUE(Button->IsPressed()) << "within the drag distance";
	// This is 6 from the press point but just 3 from the previous move, so the cancel shows that
	// the distance is measured from where the press began.
	App.ProcessMouseMoveEvent(Mouse(Inside + FVector2D(6, 0)));
	EXPECT_FALSE(Button->IsPressed()) << "past the drag distance (5)";
	// The release is back at the press point, so its position would allow a click; the press
	// cancelled by the drag is what prevents one.
	App.ProcessMouseButtonUpEvent(Mouse(Inside));
	EXPECT_THAT(Take(), ElementsAre("Pressed", "Released")) << "no click after the drag";

	// Touches follow the touch method: a tap on down, a precise tap cancelled by a drag.
	Button->SetTouchMethod(EButtonTouchMethod::Down);
	App.ProcessTouchStartedEvent(Touch(Inside, Inside));
	App.ProcessTouchEndedEvent(Touch(Inside, Inside));
	// "Hovered" is missing at the start because the mouse was still over the button. The end of
	// the touch takes the hover away, which is why the next touch logs "Hovered" first.
	EXPECT_THAT(Take(), ElementsAre("Pressed", "Clicked", "Released", "Unhovered"));
	Button->SetTouchMethod(EButtonTouchMethod::PreciseTap);
	App.ProcessTouchStartedEvent(Touch(Inside, Inside));
	// Moving down 8 gives y = 28, still inside the 48 high button, so the tap is cancelled by the
	// distance and not by leaving the button.
	App.ProcessTouchMovedEvent(Touch(Inside + FVector2D(0, 8), Inside));
	App.ProcessTouchEndedEvent(Touch(Inside + FVector2D(0, 8), Inside + FVector2D(0, 8)));
	EXPECT_THAT(Take(), ElementsAre("Hovered", "Pressed", "Released", "Unhovered"));
}

TEST_F(SlateButtonTest, TheAcceptKeyPressesAsThePressMethodSays)
{
	struct FCase
	{
		EButtonPressMethod::Type Method;
		// The log is taken after the key goes down and again after it comes up, so the table fixes
		// which half of the stroke clicks.
		TArray<FString> OnDown, OnUp;
	};
	const FCase Cases[] = {
		{EButtonPressMethod::DownAndUp, {"Pressed"}, {"Released", "Clicked"}},
		{EButtonPressMethod::ButtonPress, {"Pressed", "Clicked"}, {"Released"}},
		{EButtonPressMethod::ButtonRelease, {"Pressed"}, {"Released", "Clicked"}},
	};
	FSlateApplication& App = FSlateApplication::Get();
	// Keys go to the focused widget, so without focus the button would see none of the strokes
	// below.
	ASSERT_TRUE(App.SetUserFocus(0, Button));
	for (const FCase& C : Cases)
	{
		Button->SetPressMethod(C.Method);
		for (const FKey& Accept : {EKeys::Enter, EKeys::SpaceBar, EKeys::Gamepad_FaceButton_Bottom})
		{
			EXPECT_TRUE(App.ProcessKeyDownEvent(Key(Accept)));
			EXPECT_THAT(Take(), ElementsAreArray(C.OnDown)) << Accept.ToString() << " method " << int(C.Method);
			EXPECT_TRUE(App.ProcessKeyUpEvent(Key(Accept)));
			EXPECT_THAT(Take(), ElementsAreArray(C.OnUp)) << Accept.ToString() << " method " << int(C.Method);
		}
	}
	// Down and up clicks only a press it saw; other keys are not the button's.
	Button->SetPressMethod(EButtonPressMethod::DownAndUp);
	// The button handles this release although no press came before it, but logs nothing.
	EXPECT_TRUE(App.ProcessKeyUpEvent(Key(EKeys::Enter)));
	EXPECT_FALSE(App.ProcessKeyDownEvent(Key(EKeys::A)));
	EXPECT_THAT(Take(), IsEmpty());
	// Losing focus while held releases without a click.
	App.ProcessKeyDownEvent(Key(EKeys::Enter));
	App.ClearUserFocus(0);
	EXPECT_THAT(Take(), ElementsAre("Pressed", "Released"));
}

TEST_F(SlateButtonTest, ADisabledButtonIgnoresInputAndDrawsItsDisabledBrush)
{
	FSlateApplication& App = FSlateApplication::Get();
	const FButtonStyle& Style = Button->GetButtonStyle();
	EXPECT_EQ(Button->GetStateBrush(), Style.Normal);
	App.ProcessMouseMoveEvent(Mouse(Inside));
	EXPECT_EQ(Button->GetStateBrush(), Style.Hovered);
	App.ProcessMouseButtonDownEvent(Mouse(Inside));
	EXPECT_EQ(Button->GetStateBrush(), Style.Pressed);
	// The pressed padding moves the content at the next layout, so the position is read after a
	// tick. Its top is 2 (content padding) + 4 (pressed) = 6, and 2 + 2 = 4 once released; the
	// left stays at 4 + 2 = 6.
	App.Tick(0.f);
	EXPECT_EQ(Content->GetCachedGeometry().GetAbsolutePosition(), FVector2D(6, 6)) << "pressed padding moves the content down";
	App.ProcessMouseButtonUpEvent(Mouse(Inside));
	App.Tick(0.f);
	EXPECT_EQ(Content->GetCachedGeometry().GetAbsolutePosition(), FVector2D(6, 4));
	// The argument is the parent's enabled state; the button itself is still enabled here.
	EXPECT_EQ(Button->GetStateBrush(false), Style.Disabled) << "under a disabled parent";
	// Drops the events of the enabled part, so the empty log expected below speaks for the
	// disabled button alone.
	Take();

	Button->SetEnabled(false);
	EXPECT_EQ(Button->GetStateBrush(), Style.Disabled);
	EXPECT_FALSE(App.ProcessMouseButtonDownEvent(Mouse(Inside)));
	EXPECT_FALSE(App.ProcessMouseButtonUpEvent(Mouse(Inside)));
	// A disabled button can still be given focus, so the unhandled keys below come from its being
	// disabled and not from a lack of focus.
	ASSERT_TRUE(App.SetUserFocus(0, Button));
	EXPECT_FALSE(App.ProcessKeyDownEvent(Key(EKeys::Enter))) << "not handled: the key goes on to the game";
	EXPECT_FALSE(App.ProcessKeyUpEvent(Key(EKeys::Enter)));
	EXPECT_THAT(Take(), IsEmpty());
	App.Tick(0.f);
	const FSlateDrawElement* Box = nullptr;
	for (const FSlateDrawElement& E : Window->GetElementList().GetDrawElements())
	{
		// Keeps the first box drawn: once Box is set, later boxes no longer match.
		Box = E.GetElementType() == EElementType::ET_Box && !Box ? &E : Box;
	}
	ASSERT_TRUE(Box);
	EXPECT_EQ(Box->GetBrush().TintColor, Style.Disabled.TintColor);

	// Without content the button is as large as its brush.
	TSharedRef<SButton> Empty = SNew(SButton);
	Empty->SlatePrepass();
	EXPECT_EQ(Empty->GetDesiredSize(), FButtonStyle::GetDefault().Normal.ImageSize);
	const TSharedRef<SButton> PointerOnly = SNew(SButton).IsFocusable(false);
	EXPECT_FALSE(PointerOnly->SupportsKeyboardFocus());
}

TEST_F(SlateWidgetTest, TheCursorComesFromTheWidgetsUnderItOrTheirCaptor)
{
	FSlateApplication& App = FSlateApplication::Get();
	TSharedRef<STestWidget> Hand = Test("Hand"), Plain = Test("Plain");
	Hand->SetCursor(EMouseCursor::Hand);
	TSharedRef<SBox> Beam = SNew(SBox)[Plain];
	Beam->SetCursor(EMouseCursor::TextEditBeam);
	Show(SNew(SOverlay) + SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top)[Hand]
		+ SOverlay::Slot().HAlign(HAlign_Right).VAlign(VAlign_Bottom)[Beam]);
	const TSharedPtr<ICursor> Cursor = FSlateApplication::GetPlatformApplication()->Cursor;
	App.Tick(0.f);

	struct FCase
	{
		FVector2D At;
		EMouseCursor::Type Expected;
	};
	// The second point is over Plain, which sets no cursor, so its parent Beam answers. The third
	// is over neither corner widget and gets the default.
	for (const FCase& C : {FCase{{10, 10}, EMouseCursor::Hand}, FCase{{390, 290}, EMouseCursor::TextEditBeam}, FCase{{200, 150}, EMouseCursor::Default}})
	{
		App.ProcessMouseMoveEvent(Mouse(C.At));
		App.Tick(0.f);
		EXPECT_EQ(Cursor->GetType(), C.Expected) << "the leaf asks first, then its parents; at " << C.At.ToString();
	}
	// Makes Plain capture the mouse on the press. The pointer then moves over Hand, but the beam
	// stays, supplied by the captor's parent.
	Plain->bCaptureOnDown = true;
	Plain->bHandlePointer = true;
	App.ProcessMouseButtonDownEvent(Mouse({390, 290}));
	App.ProcessMouseMoveEvent(Mouse({10, 10}));
	App.Tick(0.f);
	EXPECT_EQ(Cursor->GetType(), EMouseCursor::TextEditBeam) << "the captor's path decides wherever the pointer is";
	App.ProcessMouseButtonUpEvent(Mouse({10, 10}));
	// Asks for the cursor directly instead of through a tick; with the capture gone, the widget
	// under the pointer decides again.
	App.QueryCursor();
	EXPECT_EQ(Cursor->GetType(), EMouseCursor::Hand);
}

TEST_F(SlateWidgetTest, ACursorLockedToAWidgetStaysInsideIt)
{
	FSlateApplication& App = FSlateApplication::Get();
	TSharedRef<STestWidget> Area = Test("Area", FVector2D(100, 50));
	Show(SNew(SOverlay) + SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)[Area]);
	App.Tick(0.f);
	const TSharedPtr<ICursor> Cursor = FSlateApplication::GetPlatformApplication()->Cursor;
	// Hands the lock request to the application as a reply, with an empty path and no event behind
	// it.
	App.ProcessReply(FWidgetPath(), FReply::Handled().LockMouseToWidget(Area), nullptr, nullptr, 0);
	EXPECT_EQ(App.GetCursorLockWidget(), Area);
	Cursor->SetPosition(0, 0);
	// The 100 x 50 area is centred in a 400 x 300 window: (400 - 100) / 2 = 150 and (300 - 50) / 2
	// = 125. The far edges are at 250 and 175, so the last positions inside are 249 and 174.
	EXPECT_EQ(Cursor->GetPosition(), FVector2D(150, 125)) << "the rectangle's top left";
	Cursor->SetPosition(1000, 1000);
	EXPECT_EQ(Cursor->GetPosition(), FVector2D(249, 174)) << "right and bottom edges are outside";
	App.ProcessReply(FWidgetPath(), FReply::Handled().ReleaseMouseLock(), nullptr, nullptr, 0);
	EXPECT_EQ(App.GetCursorLockWidget(), nullptr);
	Cursor->SetPosition(1000, 1000);
	EXPECT_EQ(Cursor->GetPosition(), FVector2D(1000, 1000));
	App.LockCursor(SNew(SSpacer));
	EXPECT_EQ(App.GetCursorLockWidget(), nullptr) << "a widget not on screen locks nothing";
}

TEST_F(SlateWidgetTest, TheDPIScalerLaysItsContentOutInScaledUnits)
{
	TSharedRef<STestWidget> Child = Test("Child", FVector2D(50, 20));
	TSharedRef<SDPIScaler> Scaler = SNew(SDPIScaler).DPIScale(2.f)[SNew(SOverlay) + SOverlay::Slot().HAlign(HAlign_Right).VAlign(VAlign_Bottom)[Child]];
	Show(Scaler);
	FSlateApplication::Get().Tick(0.f);
	EXPECT_EQ(Scaler->GetDesiredSize(), FVector2D(100, 40));
	EXPECT_EQ(Child->GetCachedGeometry().GetLocalSize(), FVector2D(50, 20));
	// The child's corner is at (200 - 50, 150 - 20) = (150, 130) in scaled units, which is (300,
	// 260) on screen at scale 2. The desired size doubles in the same way, from 50 x 20 to 100 x
	// 40.
	EXPECT_EQ(Child->GetCachedGeometry().GetAbsolutePosition(), FVector2D(300, 260)) << "in a 200 x 150 unit area, drawn twice as large";
	// A scale of zero is not kept: it reads back as 1, not as the earlier 2.
	Scaler->SetDPIScale(0.f);
	EXPECT_FLOAT_EQ(Scaler->GetDPIScale(), 1.f) << "no scale below zero";
}
} // namespace
