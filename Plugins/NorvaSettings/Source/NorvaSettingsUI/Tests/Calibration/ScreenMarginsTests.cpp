// The screen-margins screen: steps, finish and cancel with the engine's
// safe-zone ratios before and after, the frame's shades and corner marks at
// the safe rectangle, corner drags (the reach, the cap, the release outside
// the frame, a lost capture, a move without the button), the card's layout,
// and the frame over the whole viewport in split screen.

#include "CalibrationTestSupport.h"

#include "Bindings/NorvaSettingEngineDisplayBindings.h"
#include "Calibration/NorvaSettingsScreenMarginsScreen.h"
#include "Components/Panels.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/GameInstance.h"
#include "HAL/IConsoleManager.h"
#include "NorvaSettingsUIViewport.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "Widgets/NorvaSettingsCoreUISurface.h"

namespace
{
const FGameplayTag Margins() { return FGameplayTag(NorvaSettingsTags::Picture_ScreenMargins); }

// A missing variable reads as -1, which can never pass for the 0.98 that the step test expects.
float SafeZoneRatio(const TCHAR* Side)
{
	const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(*FString::Printf("SafeZone.Ratio.%s", Side));
	return Variable ? Variable->GetFloat() : -1.f;
}

// The same point serves as current and last position, so the event carries no movement. The
// pressed set follows bHeld and not Button: a press names the button and holds it, a release names
// the button with an empty set.
FPointerEvent MouseAt(const FVector2D& At, const FKey& Button, bool bHeld)
{
	TSet<FKey> Pressed;
	if (bHeld)
	{
		Pressed.Add(EKeys::LeftMouseButton);
	}
	return FPointerEvent(0u, 0u, At, At, Pressed, Button, 0.f, FModifierKeysState());
}

class FScreenMarginsTest : public FCalibrationTest
{
protected:
	void SetUp() override
	{
		FCalibrationTest::SetUp();
		ASSERT_TRUE(StartPlayer());
		// Each test starts from no margin, so the steps and drags below count from 0.
		ASSERT_TRUE(SetValue(Margins(), "0"));
	}
	UNorvaSettingsScreenMarginsScreen* OpenMargins() { return Open<UNorvaSettingsScreenMarginsScreen>(); }

	/** The frame's rectangle on the screen (absolute). */
	static FSlateRect FrameRect(const UNorvaSettingsMarginsFrame* Frame)
	{
		// The cached geometry comes from the last layout pass, so tests run some frames before
		// they read it.
		const FGeometry& Geometry = Frame->GetCanvas()->GetCachedGeometry();
		return FSlateRect(Geometry.LocalToAbsolute(FVector2D(0.0, 0.0)), Geometry.LocalToAbsolute(Geometry.GetLocalSize()));
	}
	static bool Down(const FVector2D& At) { return FSlateApplication::Get().ProcessMouseButtonDownEvent(MouseAt(At, EKeys::LeftMouseButton, true)); }
	// With bHeld off the pressed set stays empty, which is how a move looks after a release that
	// the frame never saw.
	static bool Move(const FVector2D& At, bool bHeld = true)
	{
		TSet<FKey> Pressed;
		if (bHeld)
		{
			Pressed.Add(EKeys::LeftMouseButton);
		}
		return FSlateApplication::Get().ProcessMouseMoveEvent(FPointerEvent(0u, 0u, At, At, FVector2D(1.0, 1.0), Pressed, FModifierKeysState()));
	}
	static bool Up(const FVector2D& At) { return FSlateApplication::Get().ProcessMouseButtonUpEvent(MouseAt(At, EKeys::LeftMouseButton, false)); }
};
} // namespace

TEST_F(FScreenMarginsTest, StepsMoveTheSafeZoneThatFinishKeepsAndCancelPutsBack)
{
	// Read before the screen opens, since this is the ratio that cancel has to bring back.
	const float Start = SafeZoneRatio(TEXT("Left"));
	struct FCase
	{
		const char* Name;
		bool bFinish;
		// Two steps from 0 make 0.01, so one step is 0.005. The margin lies on both sides, so the
		// engine's ratio becomes 1 - 2 * 0.01 = 0.98.
		FString After;
	} Cases[] = {{"finish", true, "0.01"}, {"cancel", false, "0"}};
	for (const FCase& C : Cases)
	{
		// The finish case leaves 0.01 behind. Without this line the cancel case would start there,
		// and would neither step to 0.01 nor return to 0.
		ASSERT_TRUE(SetValue(Margins(), "0")) << C.Name;
		UNorvaSettingsScreenMarginsScreen* Screen = OpenMargins();
		ASSERT_NE(Screen, nullptr) << C.Name;
		EXPECT_EQ(Screen->GetCalibrationKind(), ENorvaSettingsCalibration::ScreenMargins);
		ASSERT_TRUE(Screen->StepValue(1)) << C.Name;
		Frames(2);
		ASSERT_TRUE(Screen->StepValue(1)) << C.Name;
		EXPECT_EQ(Value(Margins()), "0.01") << C.Name;
		EXPECT_FLOAT_EQ(UNorvaSettingScreenMarginsBinding::GetCurrentMargin(), 0.01f) << C.Name;
		EXPECT_NEAR(SafeZoneRatio(TEXT("Left")), 0.98f, 1e-4) << C.Name << ": the engine keeps 98 % of the width";
		EXPECT_NEAR(SafeZoneRatio(TEXT("Bottom")), 0.98f, 1e-4) << C.Name;
		if (C.bFinish)
		{
			Screen->FinishCalibration();
		}
		else
		{
			Screen->CancelCalibration();
		}
		EXPECT_EQ(Value(Margins()), C.After) << C.Name;
		EXPECT_EQ(Applied(Margins()), C.After) << C.Name;
		EXPECT_NEAR(SafeZoneRatio(TEXT("Left")), C.bFinish ? 0.98f : Start, 1e-4) << C.Name;
		EXPECT_EQ(Stack->GetScreenCount(), 0) << C.Name;
	}
}

TEST_F(FScreenMarginsTest, TheFrameShadesOutsideTheSafeRectangleAndMarksItsCorners)
{
	ASSERT_TRUE(SetValue(Margins(), "0.05"));
	UNorvaSettingsScreenMarginsScreen* Screen = OpenMargins();
	ASSERT_NE(Screen, nullptr);
	UNorvaSettingsMarginsFrame* Frame = Screen->GetFrame();
	ASSERT_NE(Frame, nullptr);
	EXPECT_TRUE(Frame->bInteractive);
	EXPECT_EQ(Frame->GetVisibility(), ESlateVisibility::Visible);
	Frames(2);

	const FGeometry& Geometry = Frame->GetCanvas()->GetCachedGeometry();
	const FVector2D Size = Geometry.GetLocalSize();
	// The helper is given the size in pixels (local size times scale) together with the scale. The
	// insets are compared with shares of the local size: on a canvas 1920 units wide, 0.05 gives
	// 96.
	const FMargin Insets = NorvaSettingsUI::GetSafeZoneMargin(Size * Geometry.Scale, Geometry.Scale);
	EXPECT_NEAR(Insets.Left, Size.X * 0.05, 1.0) << "a 5 % margin on each side";
	EXPECT_NEAR(Insets.Top, Size.Y * 0.05, 1.0);

	// Shades (4), edges (4), then four halo and four mark corners of two bars each.
	FSlateWindowElementList Elements;
	// Painting the canvas by hand into a list of its own keeps other widgets' elements out of the
	// count.
	Frame->GetCanvas()->Paint(FPaintArgs(), Geometry, FSlateRect(0.f, 0.f, 4000.f, 4000.f), Elements, 0, FWidgetStyle(), true);
	TArray<FSlateRect> Boxes;
	for (const FSlateDrawElement& Element : Elements.GetDrawElements())
	{
		Boxes.Add(Element.GetRenderBoundingRect());
	}
	// The checks below pick boxes by paint order: 0 to 3 are shades, 4 to 7 edges, 8 to 15 halo
	// bars and 16 to 23 mark bars. A change in that order or in the counts moves the indices, so
	// the test stops here if the total isn't 24.
	ASSERT_EQ(Boxes.Num(), 4 + 4 + 8 + 8);
	// The painted boxes are in absolute coordinates, so the local corner is converted before it is
	// compared.
	const FVector2D TopLeft = Geometry.LocalToAbsolute(FVector2D(Insets.Left, Insets.Top));
	const FSlateRect& TopShade = Boxes[0];
	EXPECT_NEAR(TopShade.Bottom, TopLeft.Y, 0.5) << "the top shade ends at the safe rectangle";
	const FSlateRect& FirstMark = Boxes[16];
	EXPECT_NEAR(FirstMark.Left, TopLeft.X, 0.5) << "the top-left mark starts at the corner and points inward";
	EXPECT_NEAR(FirstMark.Top, TopLeft.Y, 0.5);
	EXPECT_GT(FirstMark.Right - FirstMark.Left, FirstMark.Bottom - FirstMark.Top) << "its first bar is the horizontal one";

	// Without a margin there are no shades: the edges and marks sit at the border.
	Screen->CancelCalibration();
	// This has to follow the cancel, which puts back the 0.05 the screen opened with and would
	// overwrite a 0 set before it.
	ASSERT_TRUE(SetValue(Margins(), "0"));
	Screen = OpenMargins();
	ASSERT_NE(Screen, nullptr);
	Frames(2);
	FSlateWindowElementList Bare;
	Screen->GetFrame()->GetCanvas()->Paint(FPaintArgs(), Screen->GetFrame()->GetCanvas()->GetCachedGeometry(), FSlateRect(0.f, 0.f, 4000.f, 4000.f),
		Bare, 0, FWidgetStyle(), true);
	// 20 elements and not 24: the four shades are left out altogether, not painted with an empty
	// size.
	EXPECT_EQ(Bare.GetDrawElements().Num(), 4 + 8 + 8);
}

TEST_F(FScreenMarginsTest, ACornerDragSetsTheMarginOnlyWhileTheLeftButtonIsHeld)
{
	UNorvaSettingsScreenMarginsScreen* Screen = OpenMargins();
	ASSERT_NE(Screen, nullptr);
	UNorvaSettingsMarginsFrame* Frame = Screen->GetFrame();
	Frames(2);
	const FSlateRect Rect = FrameRect(Frame);
	const FVector2D Size(Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
	const FVector2D Corner(Rect.Left, Rect.Top);
	// Far from every corner nothing starts.
	EXPECT_FALSE(Frame->bDragging);
	// 200 units away on both axes is beyond the reach of a corner, while the press at 10 units
	// below is within it.
	Down(Corner + FVector2D(200.0, 200.0));
	EXPECT_FALSE(Frame->bDragging);
	Up(Corner + FVector2D(200.0, 200.0));

	// From the corner towards the centre the margin rises to the share of the farther axis, snapped.
	Down(Corner + FVector2D(10.0, 10.0));
	EXPECT_TRUE(Frame->bDragging);
	// The shares are 0.04 across and 0.02 down, and the larger one wins. They come from the
	// pointer's place in the frame, not from the distance moved since the press at (10, 10).
	Move(Corner + FVector2D(Size.X * 0.04, Size.Y * 0.02));
	EXPECT_EQ(Value(Margins()), "0.04");
	// Taking the sounds also empties the record, so the next check sees only what the second move
	// adds.
	EXPECT_EQ(TakeSounds(), TArray<ENorvaSettingsCoreUISoundRole>({ENorvaSettingsCoreUISoundRole::Change}));
	Move(Corner + FVector2D(Size.X * 0.04, Size.Y * 0.02));
	EXPECT_TRUE(TakeSounds().IsEmpty()) << "the same margin again changes nothing";
	// The shares here are 0.3 and 0.45, both far above the setting's maximum, so the value stops
	// at 0.1.
	Move(Corner + FVector2D(Size.X * 0.3, Size.Y * 0.45));
	EXPECT_EQ(Value(Margins()), "0.1") << "capped at the slider's maximum";

	// The release comes outside the frame (it was captured on the press): the drag ends there.
	Up(FVector2D(Rect.Right + 50.0, Rect.Bottom + 50.0));
	EXPECT_FALSE(Frame->bDragging);
	// If the drag were still alive, this position would set 0.02.
	Move(Corner + FVector2D(Size.X * 0.02, Size.Y * 0.02), false);
	EXPECT_EQ(Value(Margins()), "0.1") << "a move after the release changes nothing";

	// A capture taken away ends the drag as well.
	ASSERT_TRUE(View().SetValueLive(Find(Margins()), "0", false));
	Frames(2);
	Down(Corner + FVector2D(5.0, 5.0));
	ASSERT_TRUE(Frame->bDragging);
	// No button event comes with this, so the drag has to end on the lost capture alone.
	FSlateApplication::Get().ReleaseAllPointerCapture();
	EXPECT_FALSE(Frame->bDragging);
	Move(Corner + FVector2D(Size.X * 0.05, Size.Y * 0.05));
	EXPECT_EQ(Value(Margins()), "0");

	// A move that comes without the button held (its release was lost) ends the drag and changes nothing.
	Down(Corner + FVector2D(5.0, 5.0));
	ASSERT_TRUE(Frame->bDragging);
	// Here the capture is still held when the move arrives, so ending the drag also has to release
	// it, or the frame would go on receiving the mouse.
	Move(Corner + FVector2D(Size.X * 0.05, Size.Y * 0.05), false);
	EXPECT_FALSE(Frame->bDragging);
	EXPECT_EQ(Value(Margins()), "0");
	EXPECT_FALSE(FSlateApplication::Get().DoesWidgetHaveMouseCapture(Frame->GetCanvas())) << "and gives the mouse back";
}

TEST_F(FScreenMarginsTest, DragSharesMeasureFromTheNearerEdge)
{
	const FVector2D Size(1000.0, 500.0);
	struct FCase
	{
		FVector2D At;
		float Share;
	} Cases[] = {
		{{10.0, 10.0}, 0.02f}, {{990.0, 10.0}, 0.02f}, {{30.0, 490.0}, 0.03f}, {{500.0, 250.0}, 0.45f}, {{-20.0, -20.0}, 0.f},
	};
	// Each axis is measured from its nearer edge and divided by its size, and the larger share
	// counts. (990, 10) gives 10 / 1000 = 0.01 and 10 / 500 = 0.02, so 0.02; (30, 490) gives 0.03
	// and 0.02, so 0.03. The centre would be 0.5 but stops at 0.45, and a point outside the frame
	// gives 0.
	for (const FCase& C : Cases)
	{
		EXPECT_FLOAT_EQ(UNorvaSettingsMarginsFrame::GetDragShare(C.At, Size), C.Share) << *C.At.ToString();
	}
	// A frame without a width has no share to divide by, so the result is 0.
	EXPECT_EQ(UNorvaSettingsMarginsFrame::GetDragShare(FVector2D(5.0, 5.0), FVector2D(0.0, 100.0)), 0.f);
}

TEST_F(FScreenMarginsTest, TheCardFollowsTheArea)
{
	UNorvaSettingsScreenMarginsScreen* Screen = OpenMargins();
	ASSERT_NE(Screen, nullptr);
	// Taken from the theme, so the wide case holds for whatever dialog width the theme sets.
	const float Dialog = Screen->GetThemeView().GetSizes().DialogWidth;
	struct FCase
	{
		FVector2D Area;
		// The wide card is the dialog's width less two paddings of 40. The narrow one is 800 less
		// 32 around the card and less two paddings of 16, which leaves 736.
		float Inner;
		float Padding;
	} Cases[] = {
		{{1920, 1080}, Dialog - 80.f, 40.f},
		{{800, 400}, 800.f - 32.f - 32.f, 16.f},
	};
	for (const FCase& C : Cases)
	{
		// The area is set by hand and the layout called directly, so no window has to be resized.
		Screen->AreaSize = C.Area;
		Screen->OnAreaChanged();
		const FString At = C.Area.ToString();
		EXPECT_FLOAT_EQ(Screen->GetCardBox()->WidthOverride, C.Inner) << *At;
		const UNorvaSettingsCoreUISurface* Card = Cast<UNorvaSettingsCoreUISurface>(Screen->WidgetTree->FindWidget(FName("Card")));
		ASSERT_NE(Card, nullptr);
		EXPECT_FLOAT_EQ(Card->Padding.Left, C.Padding) << *At;
		// The value moves below its label only when the inner width is under 640; the narrow case
		// has 736 and keeps them side by side.
		EXPECT_EQ(Screen->GetRowWidget()->bStackedValue, C.Inner < 640.f) << *At;
	}
}

TEST_F(FScreenMarginsTest, InSplitScreenTheFrameCoversTheViewportAndIgnoresTheMouse)
{
	FString Error;
	// A second local player is what makes this split screen. It joins before the screen opens, so
	// the frame's place is decided with both players present.
	ASSERT_NE(GameInstance()->CreateLocalPlayer(-1, Error, true), nullptr) << *Error;
	Frames(2);
	UNorvaSettingsScreenMarginsScreen* Screen = OpenMargins();
	ASSERT_NE(Screen, nullptr);
	UNorvaSettingsMarginsFrame* Frame = Screen->GetFrame();
	EXPECT_TRUE(Screen->IsFrameOnViewport());
	EXPECT_TRUE(NorvaSettingsUI::IsOnScreen(Frame));
	EXPECT_FALSE(Frame->bInteractive);
	// HitTestInvisible lets the mouse through to whatever lies beneath, the counterpart of the
	// Visible frame that a single player can drag.
	EXPECT_EQ(Frame->GetVisibility(), ESlateVisibility::HitTestInvisible);
	Screen->CancelCalibration();
	EXPECT_FALSE(NorvaSettingsUI::IsOnScreen(Frame)) << "leaving takes it off again";
	EXPECT_FALSE(Screen->IsFrameOnViewport());
}
