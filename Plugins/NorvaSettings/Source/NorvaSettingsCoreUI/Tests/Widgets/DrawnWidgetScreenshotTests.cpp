// A card of drawn controls in the Ember theme, rendered at 1920 x 1080 and
// 1280 x 720 (the 1080p layout under the viewport's DPI scale): chosen
// pixels of the switch, the slider, the progress ring and the focus frame
// carry the theme's colours. Set NORVA_SCREENSHOT_DIR to keep the pictures.

#include "Widgets/ScreenshotTestSupport.h"
#include "Widgets/WidgetTestSupport.h"

#include "HAL/PlatformMisc.h"
#include "SlateCairoRenderer.h"
#include "Widgets/Layout/SDPIScaler.h"
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"
#include "Widgets/NorvaSettingsCoreUIFocusFrame.h"
#include "Widgets/NorvaSettingsCoreUIProgressRing.h"
#include "Widgets/NorvaSettingsCoreUISlider.h"
#include "Widgets/NorvaSettingsCoreUISurface.h"
#include "Widgets/NorvaSettingsCoreUISwitch.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"

namespace
{
using namespace ScreenshotTesting;
using namespace WidgetTesting;
using ERole = ENorvaSettingsCoreUIColorRole;

class FDrawnWidgetScreenshot : public FRenderedWidgetTest, public ::testing::WithParamInterface<FShot>
{
protected:
	UNorvaSettingsCoreUIText* Text(const char* Words, ENorvaSettingsCoreUITextRole Role, ERole Color = ERole::Text)
	{
		UNorvaSettingsCoreUIText* Block = Make<UNorvaSettingsCoreUIText>();
		Block->SetText(FText::FromString(Words));
		Block->SetRoles(Role, Color);
		return Block;
	}
	/** A settings row: the name on the left, the control on the right. */
	TSharedRef<SWidget> Row(const char* Name, const TSharedRef<SWidget>& Control)
	{
		return SNew(SBox).HeightOverride(72.f)[SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().FillWidth(1.f).VAlign(VAlign_Center).Padding(FMargin(16.f, 0.f))[Text(Name, ENorvaSettingsCoreUITextRole::Label)->TakeWidget()]
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(16.f, 0.f))[Control]];
	}

	/** The window pixel at a point in a widget's local space. */
	FColor PixelAt(const TSharedPtr<SWidget>& Widget, const FVector2D& Local) const
	{
		const FVector2D At = Widget->GetCachedGeometry().LocalToAbsolute(Local);
		return Renderer->GetPixel(int32(At.X), int32(At.Y));
	}
};

/** A line pixel in Ember's orange (focus and accent), which a thin antialiased line may mix with what lies below. */
::testing::AssertionResult Orange(const FColor& Pixel)
{
	if (Pixel.R >= 160 && Pixel.G >= 40 && Pixel.G <= 130 && Pixel.B <= 60)
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << "pixel (" << int32(Pixel.R) << ", " << int32(Pixel.G) << ", " << int32(Pixel.B) << ") is not orange";
}
} // namespace

TEST_P(FDrawnWidgetScreenshot, SwitchSliderRingAndFocusFrameShowEmbersColours)
{
	const FShot Shot = GetParam();
	UNorvaSettingsCoreUISwitch* Switch = Make<UNorvaSettingsCoreUISwitch>();
	Switch->SetOn(true, false);
	UNorvaSettingsCoreUISwitch* OffSwitch = Make<UNorvaSettingsCoreUISwitch>();
	UNorvaSettingsCoreUISlider* Slider = Make<UNorvaSettingsCoreUISlider>();
	Slider->SetValue(0.6f, false);
	Slider->SetFocused(true);
	UNorvaSettingsCoreUIProgressRing* Ring = Make<UNorvaSettingsCoreUIProgressRing>();
	Ring->SetFraction(0.7f);
	UNorvaSettingsCoreUIFocusFrame* Frame = Make<UNorvaSettingsCoreUIFocusFrame>();
	Frame->SetFocusShown(true);
	UNorvaSettingsCoreUISurface* Card = Make<UNorvaSettingsCoreUISurface>();
	Card->SetFillRole(ERole::SurfaceRaised);
	UNorvaSettingsCoreUISurface* FocusedRow = Make<UNorvaSettingsCoreUISurface>();
	FocusedRow->SetFillRole(ERole::FocusFill);
	FocusedRow->SetRadius(ENorvaSettingsCoreUIRadius::Medium);

	const TSharedRef<SWidget> Rows = SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight().Padding(FMargin(16.f, 0.f, 16.f, 24.f))[Text("Drawn controls", ENorvaSettingsCoreUITextRole::Title)->TakeWidget()]
		+ SVerticalBox::Slot().AutoHeight()[Row("Subtitles", Switch->TakeWidget())]
		+ SVerticalBox::Slot().AutoHeight()[Row("Vibration", OffSwitch->TakeWidget())]
		+ SVerticalBox::Slot().AutoHeight()[Row("Master volume", SNew(SBox).WidthOverride(380.f)[Slider->TakeWidget()])]
		+ SVerticalBox::Slot().AutoHeight()[Row("Downloading voices", Ring->TakeWidget())]
		+ SVerticalBox::Slot().AutoHeight()[SNew(SOverlay)
			+ SOverlay::Slot()[FocusedRow->TakeWidget()]
			+ SOverlay::Slot()[Row("Focused row", Text("Standard", ENorvaSettingsCoreUITextRole::Value, ERole::TextMuted)->TakeWidget())]
			+ SOverlay::Slot()[Frame->TakeWidget()]];
	const TSharedRef<SWidget> Screen = SNew(SOverlay)
		+ SOverlay::Slot()[Make<UNorvaSettingsCoreUIBackdrop>()->TakeWidget()]
		+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)[SNew(SBox).WidthOverride(880.f)[SNew(SOverlay)
			+ SOverlay::Slot()[Card->TakeWidget()]
			+ SOverlay::Slot().Padding(FMargin(40.f))[Rows]]];
	Show(SNew(SDPIScaler).DPIScale(Shot.Height / 1080.f)[Screen], FVector2D(Shot.Width, Shot.Height));

	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	if (!Kept.IsEmpty())
	{
		ASSERT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/drawn-controls-%dx%d.png"), *Kept, Shot.Width, Shot.Height)));
	}

	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Switch);
	ASSERT_EQ(View.Theme->SourcePreset, FName("Ember"));
	const int32 Fill = 6;

	// The switch: on, a light track with the dark knob at its right end; off, a sunken track with a light knob at the left.
	const TSharedPtr<SWidget> SwitchCanvas = Switch->GetCanvas();
	const FVector2D S = SwitchCanvas->GetCachedGeometry().GetLocalSize();
	EXPECT_TRUE(Near(PixelAt(SwitchCanvas, FVector2D(S.X - 14.0, S.Y / 2.0)), View.GetColor(ERole::OnAccent), Fill)) << "knob";
	EXPECT_TRUE(Near(PixelAt(SwitchCanvas, FVector2D(S.X - 42.0, S.Y / 2.0)), View.GetColor(ERole::Control), Fill)) << "track";
	const TSharedPtr<SWidget> OffCanvas = OffSwitch->GetCanvas();
	EXPECT_TRUE(Near(PixelAt(OffCanvas, FVector2D(S.X - 38.0, S.Y / 2.0)), View.GetColor(ERole::Text), Fill)) << "off knob";
	EXPECT_TRUE(Near(PixelAt(OffCanvas, FVector2D(S.X - 8.0, S.Y / 2.0)), View.GetColor(ERole::SurfaceSunken), Fill)) << "off track";

	// The slider: filled from the start to 0.6 of its travel, the sunken track after the knob, the orange ring around the knob.
	const TSharedPtr<SWidget> SliderCanvas = Slider->GetCanvas();
	const double Travel = SliderCanvas->GetCachedGeometry().GetLocalSize().X - 20.0, Cy = SliderCanvas->GetCachedGeometry().GetLocalSize().Y / 2.0;
	EXPECT_TRUE(Near(PixelAt(SliderCanvas, FVector2D(10.0 + 0.3 * Travel, Cy)), View.GetColor(ERole::Control), Fill)) << "fill";
	EXPECT_TRUE(Near(PixelAt(SliderCanvas, FVector2D(10.0 + 0.85 * Travel, Cy)), View.GetColor(ERole::SurfaceSunken), Fill)) << "track";
	EXPECT_TRUE(Orange(PixelAt(SliderCanvas, FVector2D(0.6 * Travel - 3.0, Cy)))) << "focus ring";

	// The ring: the accent arc through the right (90 degrees), the dark track at the left (270, past 0.7 of the turn).
	const TSharedPtr<SWidget> RingCanvas = Ring->GetCanvas();
	const double R = RingCanvas->GetCachedGeometry().GetLocalSize().X / 2.0;
	EXPECT_TRUE(Orange(PixelAt(RingCanvas, FVector2D(2.0 * R - 1.5, R)))) << "arc";
	EXPECT_LT(PixelAt(RingCanvas, FVector2D(1.5, R)).R, 100) << "track, not accent";
	EXPECT_TRUE(Near(PixelAt(RingCanvas, FVector2D(R, R)), View.GetColor(ERole::SurfaceRaised), Fill)) << "inside the ring: the card";

	// The focus frame: Ember's ring, 2 units of orange along the row's edge, the row's fill inside it.
	const TSharedPtr<SWidget> FrameCanvas = Frame->GetCanvas();
	const FVector2D F = FrameCanvas->GetCachedGeometry().GetLocalSize();
	EXPECT_TRUE(Orange(PixelAt(FrameCanvas, FVector2D(1.0, F.Y / 2.0)))) << "ring";
	EXPECT_TRUE(Orange(PixelAt(FrameCanvas, FVector2D(F.X - 1.0, F.Y / 2.0)))) << "ring";
	EXPECT_TRUE(Near(PixelAt(FrameCanvas, FVector2D(8.0, F.Y / 2.0)), View.GetColor(ERole::FocusFill), Fill)) << "inside";
}

INSTANTIATE_TEST_SUITE_P(NorvaSettingsCoreUI, FDrawnWidgetScreenshot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}),
	ScreenshotTesting::ShotName);
