// The preview base's refresh order, and the touch preview: its size for a
// room, its shapes from the touch interface and the player's touch values
// (pending ones included), its paint and its narration.

#include "UITestFixture.h"

#include "Definitions/NorvaSettingsTags.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/TouchInterface.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "PreviewTestTypes.h"
#include "Previews/NorvaSettingsTouchPreview.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/SWindow.h"

namespace
{
FTouchInputControl Control(const FVector2D& Center, const FVector2D& Visual, const FVector2D& Thumb, bool bButton)
{
	FTouchInputControl C;
	C.Center = Center;
	C.VisualSize = Visual;
	C.ThumbSize = Thumb;
	// The touch area equals the visual, so tests need to give only the sizes that are drawn.
	C.InteractionSize = Visual;
	C.bTreatAsButton = bButton;
	return C;
}

/** One joystick on the left and three buttons on the right, the engine's usual layout. */
UTouchInterface* MakeStickAndButtons(float ActiveOpacity = 1.f)
{
	UTouchInterface* Interface = NewObject<UTouchInterface>();
	Interface->ActiveOpacity = ActiveOpacity;
	// The values mix the units the preview has to tell apart. Sizes such as 160 are pixels, while
	// 0.2 by 0.1 is a share of the extent, and a negative centre counts from the far edge. A
	// control that is not a button is the joystick, and only it has a thumb size.
	Interface->Controls = {Control(FVector2D(0.15, 0.75), FVector2D(160.0, 160.0), FVector2D(60.0, 60.0), false),
		Control(FVector2D(-0.1, 0.9), FVector2D(80.0, 80.0), FVector2D(), true),
		Control(FVector2D(-0.2, 0.8), FVector2D(80.0, 80.0), FVector2D(), true),
		Control(FVector2D(-0.1, 0.7), FVector2D(0.2, 0.1), FVector2D(), true)};
	return Interface;
}

void ExpectVector(const FVector2D& Actual, double X, double Y, const char* What)
{
	EXPECT_NEAR(Actual.X, X, 0.01) << What;
	EXPECT_NEAR(Actual.Y, Y, 0.01) << What;
}

// Starts the UI with a player whose settings view exists, so tests can change touch values through
// Set and show previews in a window. Changed values and interfaces reach a preview at its next
// refresh.
class FTouchPreviewTest : public FSettingsUIWindowTest
{
protected:
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		ASSERT_TRUE(Start());
		Settings = UNorvaSettingsSubsystem::Get(GameInstance()->GetFirstGamePlayer());
		ASSERT_TRUE(Settings && Settings->GetPlayerView());
	}
	template <class T>
	T* MakePreview()
	{
		// The fixture holds the preview, since some tests never put theirs in a window.
		return Hold(CreateWidget<T>(GameInstance()->GetFirstLocalPlayerController()));
	}
	/** The preview on screen (constructed, so refreshed once) in a window of the size. */
	void Show(UUserWidget* Preview, const FVector2D& Size = FVector2D(800.0, 600.0)) { ShowInWindow(Preview->TakeWidget(), Size); }
	void Set(const FGameplayTag& Tag, const TCHAR* Value) const
	{
		// The value is only set on the view and not applied. This is how tests get the pending
		// values that the preview must include.
		FNorvaSettingsPlayerView* View = Settings->GetPlayerView();
		ASSERT_TRUE(View->SetValue(View->FindSetting(Tag), Value)) << Value;
	}

	UNorvaSettingsSubsystem* Settings = nullptr;
};
} // namespace

TEST(TouchPreview, SizeFollowsTheRoomInSixteenByNine)
{
	struct FCase
	{
		FVector2D Room;
		float Density;
		double W, H;
	};
	// The width is the room less 48, at most 480, and the height follows as 9/16 of it: 400 gives
	// 352 by 198. A room 300 high allows 150, so the width falls to 266.67. A room of 30 would
	// give a negative width and ends at 1 by 1. Density scales the limit: 480 becomes 600 at 1.25.
	const FCase Cases[] = {
		{FVector2D(0.0, 0.0), 1.f, 480.0, 270.0},
		{FVector2D(1000.0, 0.0), 1.f, 480.0, 270.0},
		{FVector2D(400.0, 0.0), 1.f, 352.0, 198.0},
		{FVector2D(1000.0, 300.0), 1.f, 266.67, 150.0},
		{FVector2D(30.0, 0.0), 1.f, 1.0, 1.0},
		{FVector2D(0.0, 0.0), 1.25f, 600.0, 337.5},
	};
	for (const FCase& Case : Cases)
	{
		ExpectVector(UNorvaSettingsTouchPreview::ComputePreviewSize(Case.Room, Case.Density), Case.W, Case.H, *Case.Room.ToString());
	}
}

TEST(TouchPreview, ShapesResolveFractionsEdgesAndPixels)
{
	TStrongObjectPtr<UTouchInterface> Interface(MakeStickAndButtons(0.8f));
	// This fifth control gives its centre in pixels, one of them negative, which the usual layout
	// does not cover.
	Interface->Controls.Add(Control(FVector2D(100.0, -100.0), FVector2D(50.0, 50.0), FVector2D(), true));
	FNorvaSettingsTouchValues Values;
	FNorvaSettingsTouchInterface::SetTouchValue(Values, ENorvaSettingsTouchValue::Opacity, 0.5f);
	const TArray<FNorvaSettingsTouchPreviewShape> Shapes = UNorvaSettingsTouchPreview::BuildTouchShapes(*Interface, Values, FVector2D(480.0, 270.0));

	// Five controls make six shapes. The thumb takes index 1, so from there on a control's shape
	// has an index one higher than the control.
	ASSERT_EQ(Shapes.Num(), 6) << "a joystick adds its thumb after its visual";
	// Pixel values are scaled by the preview's width over 1024, here 0.46875, on both axes: a
	// visual of 160 becomes 75.
	const double S = 480.0 / 1024.0;
	ExpectVector(Shapes[0].Center, 72.0, 202.5, "fractions of the extent");
	ExpectVector(Shapes[0].Size, 160.0 * S, 160.0 * S, "pixels of a 1024-wide screen");
	EXPECT_FALSE(Shapes[0].bThumb);
	EXPECT_TRUE(Shapes[1].bThumb);
	ExpectVector(Shapes[1].Center, 72.0, 202.5, "the thumb sits on its joystick");
	ExpectVector(Shapes[1].Size, 60.0 * S, 60.0 * S, "thumb");
	// -0.1 of 480 is 48 from the right edge, so x is 432, and 0.9 of 270 is 243.
	ExpectVector(Shapes[2].Center, 432.0, 243.0, "a negative fraction counts from the far edge");
	// Each axis takes its share of its own extent: 0.2 of 480 and 0.1 of 270.
	ExpectVector(Shapes[4].Size, 96.0, 27.0, "fractional sizes");
	// 100 pixels scale to 46.875. The y of -100 counts that distance up from the bottom, which
	// gives 223.125.
	ExpectVector(Shapes[5].Center, 46.875, 270.0 - 46.875, "pixels, and below -1 pixels from the far edge");
	for (const FNorvaSettingsTouchPreviewShape& Shape : Shapes)
	{
		// 0.8 from the interface times 0.5 from the player's values.
		EXPECT_NEAR(Shape.Opacity, 0.4f, 1e-6) << "the interface's active opacity times the touch opacity";
	}

	// Size and hand are applied to a copy of each control, never to the interface.
	FNorvaSettingsTouchInterface::SetTouchValue(Values, ENorvaSettingsTouchValue::Size, 1.5f);
	FNorvaSettingsTouchInterface::SetTouchValue(Values, ENorvaSettingsTouchValue::LeftHanded, 1.f);
	const TArray<FNorvaSettingsTouchPreviewShape> Mirrored = UNorvaSettingsTouchPreview::BuildTouchShapes(*Interface, Values, FVector2D(480.0, 270.0));
	// Mirroring turns x into 480 - x: the joystick goes from 72 to 408, and the first button from
	// 432 to 48. Heights stay as they are.
	ExpectVector(Mirrored[0].Center, 480.0 - 0.15 * 480.0, 202.5, "the joystick moves to the right");
	ExpectVector(Mirrored[0].Size, 240.0 * S, 240.0 * S, "scaled by the size");
	ExpectVector(Mirrored[2].Center, 48.0, 243.0, "a button moves to the left");
	// The same interface served both calls, so a change made to it by the first would have been
	// mirrored or scaled again by the second.
	EXPECT_EQ(Interface->Controls[0].Center, FVector2D(0.15, 0.75));
}

TEST_F(FTouchPreviewTest, ARefreshRunsTheNativePartThenTheBlueprintHook)
{
	UTestRecordingPreview* Recording = MakePreview<UTestRecordingPreview>();
	EXPECT_FALSE(Recording->IsFocusable());
	// A preview only shows something, so it takes neither focus nor pointer input.
	EXPECT_EQ(Recording->GetVisibility(), ESlateVisibility::HitTestInvisible);
	Show(Recording);
	// The comparison is ordered, so it fails if the hook runs before the native part or if
	// construction refreshes more than once.
	EXPECT_EQ(Recording->Turns, TArray<FString>({"native", "script"})) << "construction refreshes";
	Recording->RefreshPreview();
	EXPECT_EQ(Recording->Turns.Num(), 4);

	UTestPlainPreview* Plain = MakePreview<UTestPlainPreview>();
	// This preview was never shown, so a refresh must work without a constructed widget. The
	// values below are what the base gives when nothing is set.
	Plain->RefreshPreview();
	EXPECT_TRUE(Plain->GetNarrationText().IsEmpty());
	EXPECT_EQ(Plain->GetSurfaceRole(), ENorvaSettingsCoreUIColorRole::Surface);
	EXPECT_EQ(Plain->GetPlayerSettings(), nullptr);
}

TEST_F(FTouchPreviewTest, ShapesFollowThePlayersInterfaceAndPendingTouchValues)
{
	UNorvaSettingsTouchPreview* Preview = MakePreview<UNorvaSettingsTouchPreview>();
	Show(Preview);
	UNorvaSettingsTouchLayoutView* View = Preview->GetLayoutView();
	ASSERT_NE(View, nullptr);
	EXPECT_TRUE(View->Shapes.IsEmpty()) << "no player settings: only the background";
	ExpectVector(View->PreviewSize, 480.0, 270.0, "the preview size without room");
	EXPECT_TRUE(Preview->GetNarrationText().IsEmpty());

	Preview->PlayerSettings = Settings;
	Preview->RefreshPreview();
	// Player settings alone are not enough: without an interface there is nothing to draw, and
	// that is no error.
	EXPECT_TRUE(View->Shapes.IsEmpty()) << "the player's controller has no touch interface";

	TStrongObjectPtr<UTouchInterface> Interface(MakeStickAndButtons(0.8f));
	Settings->UseTouchInterface(Interface.Get());
	Preview->Room = FVector2D(400.0, 0.0);
	Preview->RefreshPreview();
	// Four controls and the joystick's thumb.
	ASSERT_EQ(View->Shapes.Num(), 5);
	ExpectVector(View->PreviewSize, 352.0, 198.0, "the room narrows it");
	EXPECT_EQ(Preview->GetNarrationText().ToString(), "Touch controls preview: joystick on the left, 3 buttons.");

	// A changed value shows at the next refresh, whether or not it was applied.
	Set(NorvaSettingsTags::Controls_TouchOpacity, TEXT("0.5"));
	Set(NorvaSettingsTags::Controls_TouchLeftHanded, TEXT("true"));
	Preview->RefreshPreview();
	EXPECT_NEAR(View->Shapes[0].Opacity, 0.4f, 1e-6);
	// Mirrored, the joystick stands at 0.85 of 352, about 299, well past the middle at 176.
	EXPECT_GT(View->Shapes[0].Center.X, 352.0 / 2.0);
	EXPECT_EQ(Preview->GetNarrationText().ToString(), "Touch controls preview: joystick on the right, 3 buttons.");

	// The interface is edited in place and not handed over again, so the preview has to read it
	// anew at each refresh. Two controls remain, and turning the joystick into a button must
	// remove the joystick from the narration.
	Interface->Controls.SetNum(2);
	Interface->Controls[0].bTreatAsButton = true;
	Preview->RefreshPreview();
	EXPECT_EQ(Preview->GetNarrationText().ToString(), "Touch controls preview: 2 buttons.");
	Interface->Controls.SetNum(1);
	Preview->RefreshPreview();
	EXPECT_EQ(Preview->GetNarrationText().ToString(), "Touch controls preview: 1 button.");
	// The subsystem gives up the interface before the local strong pointer to it ends.
	Settings->UseTouchInterface(nullptr);
}

TEST_F(FTouchPreviewTest, PaintDrawsThePanelAndOneOutlinedPillPerShape)
{
	UNorvaSettingsTouchPreview* Preview = MakePreview<UNorvaSettingsTouchPreview>();
	TStrongObjectPtr<UTouchInterface> Interface(MakeStickAndButtons(0.8f));
	// A width of zero leaves nothing to draw, so this control must produce no box although its
	// height is valid.
	Interface->Controls[3].VisualSize = FVector2D(0.0, 40.0);
	Settings->UseTouchInterface(Interface.Get());
	// Everything is set before Show, so the refresh at construction already sees it and no further
	// one is needed.
	Set(NorvaSettingsTags::Controls_TouchOpacity, TEXT("0.5"));
	Preview->PlayerSettings = Settings;
	Show(Preview);

	const FNorvaSettingsCoreUIThemeView Theme = Preview->GetThemeView();
	const TArray<FSlateDrawElement>& Elements = Window->GetElementList().GetDrawElements();
	TArray<const FSlateDrawElement*> Boxes;
	for (const FSlateDrawElement& Element : Elements)
	{
		// Only boxes are counted, so other kinds of draw elements in the window cannot upset the
		// number.
		if (Element.GetElementType() == EElementType::ET_Box)
		{
			Boxes.Add(&Element);
		}
	}
	// The four are the joystick's visual, its thumb and the two remaining buttons. The panel is
	// drawn first, which is why the loop below starts at 1.
	ASSERT_EQ(Boxes.Num(), 1 + 4) << "the panel, then the visuals and the thumb; a control without width is skipped";
	EXPECT_EQ(Boxes[0]->GetBrush().OutlineSettings.Color.GetSpecifiedColor(), Theme.GetColor(ENorvaSettingsCoreUIColorRole::Outline));
	const FLinearColor Text = Theme.GetColor(ENorvaSettingsCoreUIColorRole::Text);
	for (int32 Index = 1; Index < Boxes.Num(); ++Index)
	{
		const FSlateBrush& Brush = Boxes[Index]->GetBrush();
		// The shape's opacity of 0.8 × 0.5 multiplies the alpha that the theme's text colour
		// already has.
		EXPECT_NEAR(Brush.OutlineSettings.Color.GetSpecifiedColor().A, Text.A * 0.4f, 1e-5);
		EXPECT_NEAR(Brush.OutlineSettings.Width, 2.f * Theme.DensityScale, 1e-5);
		// All shapes share one layer directly above the panel, so the panel cannot cover them.
		EXPECT_EQ(Boxes[Index]->GetLayer(), Boxes[0]->GetLayer() + 1);
	}
	Settings->UseTouchInterface(nullptr);
}
