#include "HAL/IConsoleManager.h"
#include "Rendering/DrawElements.h"
#include "RendererTestSupport.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Layout/SBackgroundBlur.h"
#include "Widgets/Layout/SLayoutWidgets.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#include <cmath>
#include <cstring>

namespace
{
const FColor Red(255, 0, 0), Green(0, 255, 0), Blue(0, 0, 255), White(255, 255, 255), Black(0, 0, 0);
} // namespace

TEST_F(RendererTest, TexturedBrushesDrawTheTexturesPixels)
{
	// Four texels: red, green / blue, white at half alpha.
	UTexture2D* Quad = MakeTexture(2, 2, [](int32 X, int32 Y) {
		return Y == 0 ? (X == 0 ? Red : Green) : (X == 0 ? Blue : FColor(255, 255, 255, 128));
	});
	const FSlateImageBrush Image(Quad, FVector2D(40, 40));
	FSlateImageBrush TopRight(Quad, FVector2D(40, 40));
	TopRight.SetUVRegion(FBox2f(FVector2D(0.5, 0.0), FVector2D(1.0, 0.5)));
	UTexture2D* NoResource = UTexture2D::CreateTransient(1, 1);
	const FSlateImageBrush Unuploaded(NoResource, FVector2D(40, 40));
	// A 1 x 1 half-float texture holding linear 0.5 grey (half 0x3800), as calibration marks are made.
	UTexture2D* Half = UTexture2D::CreateTransient(1, 1, PF_FloatRGBA);
	const uint16 Bits[4] = {0x3800, 0x3800, 0x3800, 0x3C00};
	std::memcpy(Half->GetPlatformData()->Mips[0].BulkData.Lock(LOCK_READ_WRITE), Bits, sizeof(Bits));
	Half->GetPlatformData()->Mips[0].BulkData.Unlock();
	Half->UpdateResource();
	const FSlateImageBrush HalfGrey(Half, FVector2D(40, 40));
	UTexture2D* Ramp = MakeTexture(2, 1, [](int32 X, int32) { return X == 0 ? Black : White; }, TF_Bilinear);
	const FSlateImageBrush Smooth(Ramp, FVector2D(100, 20));

	Draw(FVector2D(300, 60), SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth()[Sized(40, 40, SNew(SImage).Image(&Image))]
		+ SHorizontalBox::Slot().AutoWidth()[Sized(40, 40, SNew(SImage).Image(&Image).ColorAndOpacity(FLinearColor(1.f, 0.f, 0.f)))]
		+ SHorizontalBox::Slot().AutoWidth()[Sized(40, 40, SNew(SImage).Image(&TopRight))]
		+ SHorizontalBox::Slot().AutoWidth()[Sized(40, 40, SNew(SImage).Image(&Unuploaded))]
		+ SHorizontalBox::Slot().AutoWidth()[Sized(40, 40, SNew(SImage).Image(&HalfGrey))]
		+ SHorizontalBox::Slot().AutoWidth()[Sized(100, 20, SNew(SImage).Image(&Smooth))]);

	EXPECT_EQ(Renderer->GetPixel(10, 10), FColor(255, 0, 0, 255));
	EXPECT_EQ(Renderer->GetPixel(30, 10), FColor(0, 255, 0, 255));
	EXPECT_EQ(Renderer->GetPixel(10, 30), FColor(0, 0, 255, 255));
	EXPECT_NEAR(Grey(30, 30), 128, 1) << "half-transparent white over black";
	// Tinted red: red stays, green goes black.
	EXPECT_EQ(Renderer->GetPixel(50, 10), FColor(255, 0, 0, 255));
	EXPECT_EQ(Renderer->GetPixel(70, 10), FColor(0, 0, 0, 255));
	// The UV region shows the top-right texel over the whole box.
	EXPECT_EQ(Renderer->GetPixel(82, 2), FColor(0, 255, 0, 255));
	EXPECT_EQ(Renderer->GetPixel(118, 38), FColor(0, 255, 0, 255));
	EXPECT_EQ(Renderer->GetPixel(140, 20), FColor(0, 0, 0, 255)) << "no resource: nothing drawn";
	EXPECT_EQ(Renderer->GetPixel(180, 20), FColor(188, 188, 188, 255)) << "linear 0.5 is sRGB 188";
	// Bilinear filtering ramps from black to white across the box.
	EXPECT_LT(Grey(202, 10), 10);
	EXPECT_NEAR(Grey(250, 10), 128, 6);
	EXPECT_GT(Grey(298, 10), 245);
	EXPECT_LT(Grey(230, 10), Grey(240, 10));

	// New pixels show after UpdateResource, not before.
	uint8* Data = static_cast<uint8*>(Quad->GetPlatformData()->Mips[0].BulkData.Lock(LOCK_READ_WRITE));
	Data[0] = 255; // texel (0, 0): blue 255, red 255
	Quad->GetPlatformData()->Mips[0].BulkData.Unlock();
	Redraw();
	EXPECT_EQ(Renderer->GetPixel(10, 10), FColor(255, 0, 0, 255));
	Quad->UpdateResource();
	Redraw();
	EXPECT_EQ(Renderer->GetPixel(10, 10), FColor(255, 0, 255, 255));
}

TEST_F(RendererTest, NineSliceBoxesKeepCornersAndStretchTheRest)
{
	// 4 x 4: corner texels red, edge texels green, the middle blue.
	UTexture2D* Frame = MakeTexture(4, 4, [](int32 X, int32 Y) {
		const bool bEdgeX = X == 0 || X == 3, bEdgeY = Y == 0 || Y == 3;
		return bEdgeX && bEdgeY ? Red : (bEdgeX || bEdgeY ? Green : Blue);
	});
	const FSlateBoxBrush Box(Frame, FVector2D(16, 16), FMargin(0.25f));
	FSlateBoxBrush Border = Box;
	Border.DrawAs = ESlateBrushDrawType::Border;
	Draw(FVector2D(220, 60), SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth()[Sized(100, 60, SNew(SBorder).Padding(0).BorderImage(&Box))]
		+ SHorizontalBox::Slot().AutoWidth()[Sized(100, 60, SNew(SBorder).Padding(0).BorderImage(&Border))]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Top)[Sized(6, 6, SNew(SBorder).Padding(0).BorderImage(&Box))]);

	struct FProbe
	{
		int32 X, Y;
		FColor Expected;
	};
	// Corners are 4 units (a quarter of the 16-unit image) whatever the box's size.
	for (const FProbe& P : {FProbe{1, 1, Red}, FProbe{3, 3, Red}, FProbe{98, 1, Red}, FProbe{1, 58, Red}, FProbe{98, 58, Red},
			 FProbe{5, 1, Green}, FProbe{50, 1, Green}, FProbe{94, 2, Green}, FProbe{1, 30, Green}, FProbe{98, 30, Green},
			 FProbe{50, 58, Green}, FProbe{5, 5, Blue}, FProbe{50, 30, Blue}, FProbe{95, 55, Blue}})
	{
		EXPECT_EQ(Renderer->GetPixel(P.X, P.Y), P.Expected) << "box at " << P.X << ", " << P.Y;
	}
	// Border: the same frame without the middle.
	EXPECT_EQ(Renderer->GetPixel(101, 1), Red);
	EXPECT_EQ(Renderer->GetPixel(150, 1), Green);
	EXPECT_EQ(Renderer->GetPixel(150, 30), Black);
	// A box smaller than its margins shrinks them together: four 3 x 3 corners.
	EXPECT_EQ(Renderer->GetPixel(201, 1), Red);
	EXPECT_EQ(Renderer->GetPixel(204, 4), Red);
	EXPECT_EQ(Renderer->GetPixel(201, 4), Red);
}

TEST_F(RendererTest, SoftShadowDarkensBelowThePanelAndFadesOut)
{
	// The themes' shadow: a nine-slice of the soft texture (margins 0.5, image 2s), s = 24 units
	// around the panel and 8 units lower, drawn in black at 0.6 under a white panel.
	FSlateBoxBrush Shadow(MakeShadowTexture(), FVector2D(48, 48), FMargin(0.5f), FLinearColor(0.f, 0.f, 0.f, 0.6f));
	static const FSlateColorBrush Backdrop(FLinearColor(0.6f, 0.6f, 0.6f));
	static const FSlateColorBrush Panel(FLinearColor::White);
	const float S = 24.f, Offset = 8.f;
	Draw(FVector2D(200, 170), SNew(SOverlay)
		+ SOverlay::Slot()[SNew(SBorder).BorderImage(&Backdrop)]
		+ SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(FMargin(60 - S, 40 + Offset - S, 0, 0))
			[Sized(80 + 2 * S, 60 + 2 * S, SNew(SBorder).Padding(0).BorderImage(&Shadow))]
		+ SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(FMargin(60, 40, 0, 0))
			[Sized(80, 60, SNew(SBorder).BorderImage(&Panel))]);

	const int32 Background = Grey(5, 5);
	EXPECT_EQ(Grey(100, 70), 255) << "the panel covers its shadow";
	// Below the panel: darkest at its edge, lighter with distance, gone beyond the shadow.
	EXPECT_LT(Grey(100, 102), Background - 60);
	EXPECT_LT(Grey(100, 102), Grey(100, 112));
	EXPECT_LT(Grey(100, 112), Grey(100, 122));
	EXPECT_LT(Grey(100, 122), Background);
	EXPECT_EQ(Grey(100, 150), Background);
	EXPECT_EQ(Grey(180, 70), Background);
	// Offset down: lighter above the panel than below it; left and right alike.
	EXPECT_GT(Grey(100, 37), Grey(100, 103));
	EXPECT_NEAR(Grey(55, 80), Grey(144, 80), 2);
	EXPECT_LT(Grey(55, 80), Background - 20);
	// Corners fade round, not square.
	EXPECT_GT(Grey(40, 128), Grey(55, 110));
}

TEST_F(RendererTest, BackgroundBlurBlursWhatLiesBelowIt)
{
	static const FSlateColorBrush WhiteBrush(FLinearColor::White);
	static const FSlateColorBrush BlackBrush(FLinearColor::Black);
	static const FSlateColorBrush RedBrush(FLinearColor::Red);
	static const FSlateColorBrush BlueBrush(FLinearColor::Blue);
	TSharedPtr<SBackgroundBlur> Blur;
	TSharedPtr<SBackgroundBlur> Rounded;
	// Left half white, right half black; the blur covers x 100..200, y 20..80 with a red mark in its content.
	Draw(FVector2D(300, 100), SNew(SOverlay)
		+ SOverlay::Slot()[SNew(SHorizontalBox) + SHorizontalBox::Slot().FillWidth(1.f)[SNew(SBorder).BorderImage(&WhiteBrush)]
			+ SHorizontalBox::Slot().FillWidth(1.f)[SNew(SBorder).BorderImage(&BlackBrush)]]
		+ SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(FMargin(100, 20, 0, 0))
			[Sized(100, 60, SAssignNew(Blur, SBackgroundBlur).BlurStrength(6.f).LowQualityFallbackBrush(&BlueBrush)
				.HAlign(HAlign_Left).VAlign(VAlign_Top)[Sized(10, 10, SNew(SBorder).BorderImage(&RedBrush))])]
		+ SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(FMargin(140, 85, 0, 0))
			[Sized(40, 15, SAssignNew(Rounded, SBackgroundBlur).BlurStrength(0.f))]);
	// The edge inside the blur becomes a ramp; far from it the colours stay; outside it stays sharp.
	EXPECT_NEAR(Grey(149, 50), 128, 40);
	EXPECT_NEAR(Grey(150, 50), 128, 40);
	EXPECT_GT(Grey(140, 50), Grey(145, 50));
	EXPECT_GT(Grey(145, 50), Grey(155, 50));
	EXPECT_GT(Grey(155, 50), Grey(160, 50));
	EXPECT_EQ(Grey(120, 50), 255);
	EXPECT_EQ(Grey(180, 50), 0);
	EXPECT_EQ(Grey(149, 10), 255);
	EXPECT_EQ(Grey(150, 10), 0);
	EXPECT_EQ(Renderer->GetPixel(105, 25), FColor(255, 0, 0, 255)) << "the content draws sharp above the blur";
	const FColor Blurred = Renderer->GetPixel(149, 50);

	// The recorded pass: strength in pixels and a reach of three times it.
	const FSlateDrawElement* Pass = FindElement(EElementType::ET_PostProcessPass);
	ASSERT_NE(Pass, nullptr) << "strength 0 records no pass";
	EXPECT_EQ(Pass->GetPostProcessParams(), FVector4(37.0, 6.0, 100.0, 60.0));

	// Rounded corners leave what is outside the curve sharp: a blur at x 140..180, y 85..100, 10 units from the edge.
	Rounded->SetBlurStrength(6.f);
	Rounded->SetCornerRadius(FVector4(7.0));
	FSlateApplication::Get().Tick(0.f);
	EXPECT_EQ(Grey(140, 85), 255) << "outside the rounded corner";
	EXPECT_LT(Grey(141, 92), 250) << "inside it, the black beyond the edge blurs in";
	EXPECT_EQ(Renderer->GetPixel(149, 50), Blurred);
	Rounded->SetBlurStrength(0.f);

	// With the alpha applied, a transparent blur does not blur; without it, it does.
	Blur->SetRenderOpacity(0.f);
	FSlateApplication::Get().Tick(0.f);
	EXPECT_EQ(Grey(149, 50), 255);
	Blur->SetApplyAlphaToBlur(false);
	FSlateApplication::Get().Tick(0.f);
	EXPECT_EQ(Renderer->GetPixel(149, 50), Blurred);
	Blur->SetRenderOpacity(1.f);

	// Forced low quality draws the fallback brush instead.
	IConsoleVariable* LowQuality = IConsoleManager::Get().FindConsoleVariable(TEXT("Slate.ForceBackgroundBlurLowQualityOverride"));
	ASSERT_NE(LowQuality, nullptr);
	LowQuality->Set(1);
	Redraw();
	EXPECT_EQ(Renderer->GetPixel(149, 50), FColor(0, 0, 255, 255));
	LowQuality->Set(0);
}

TEST_F(RendererTest, BlurStrengthFollowsTheLayoutScale)
{
	TSharedPtr<SBackgroundBlur> Blur;
	Draw(FVector2D(200, 200), SNew(SScaleBox).Stretch(EStretch::UserSpecified).UserSpecifiedScale(2.f)
		[Sized(50, 50, SAssignNew(Blur, SBackgroundBlur).BlurStrength(4.f).BlurRadius(TOptional<int32>(5)))]);
	const FSlateDrawElement* Pass = FindElement(EElementType::ET_PostProcessPass);
	ASSERT_NE(Pass, nullptr);
	EXPECT_EQ(Pass->GetPostProcessParams(), FVector4(11.0, 8.0, 100.0, 100.0)) << "deviation 4 units at scale 2; reach as asked";
}

TEST_F(RendererTest, JapaneseAndThaiDrawRealGlyphs)
{
	auto Text = [](const char* S, const char* Typeface = "Regular") {
		return SNew(STextBlock).Text(FText::FromString(S)).Font(FCoreStyle::GetDefaultFontStyle(FName(Typeface), 24.f));
	};
	TSharedRef<STextBlock> Japanese = Text("日本語で検索");
	TSharedRef<STextBlock> Thai = Text("ภาษาไทย");
	TSharedRef<STextBlock> Regular = Text("Settings");
	TSharedRef<STextBlock> Bold = Text("Settings", "Bold");
	Draw(FVector2D(400, 240), SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()[SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[Sized(60, 50, Text("日"))]
			+ SHorizontalBox::Slot().AutoWidth()[Sized(60, 50, Text("本"))] + SHorizontalBox::Slot().AutoWidth()[Sized(60, 50, Text("ก"))]
			+ SHorizontalBox::Slot().AutoWidth()[Sized(60, 50, Text("ม"))] + SHorizontalBox::Slot().AutoWidth()[Sized(60, 50, Text("ᱚ"))]
			+ SHorizontalBox::Slot().AutoWidth()[Sized(60, 50, Text("ᱛ"))]]
		+ SVerticalBox::Slot().AutoHeight()[Sized(400, 50, Japanese)]
		+ SVerticalBox::Slot().AutoHeight()[Sized(400, 50, Thai)]
		+ SVerticalBox::Slot().AutoHeight()[SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[Sized(200, 50, Regular)]
			+ SHorizontalBox::Slot().AutoWidth()[Sized(200, 50, Bold)]]);

	// Ink inside the measured text boxes and nowhere right of them.
	const int32 JapaneseWidth = int32(Japanese->GetDesiredSize().X);
	EXPECT_NEAR(JapaneseWidth, 6 * 32, 2) << "six ideographs of one em";
	EXPECT_GT(InkIn(0, 50, JapaneseWidth, 100), 600);
	EXPECT_EQ(InkIn(JapaneseWidth + 2, 50, 400, 100), 0);
	const int32 ThaiWidth = int32(Thai->GetDesiredSize().X);
	EXPECT_GT(InkIn(0, 100, ThaiWidth, 150), 250);
	EXPECT_EQ(InkIn(ThaiWidth + 2, 100, 400, 150), 0);

	// Different letters draw different shapes; a script no font has draws the same missing-glyph box twice.
	auto Mask = [this](int32 Left) {
		TArray<bool> M;
		for (int32 Y = 0; Y < 50; ++Y)
		{
			for (int32 X = Left; X < Left + 60; ++X)
			{
				M.push_back(Renderer->GetPixel(X, Y).G > 64);
			}
		}
		return M;
	};
	auto Differ = [](const TArray<bool>& A, const TArray<bool>& B) {
		int32 N = 0;
		for (size_t I = 0; I < A.size(); ++I)
		{
			N += A[I] != B[I] ? 1 : 0;
		}
		return N;
	};
	EXPECT_GT(Differ(Mask(0), Mask(60)), 60) << "日 and 本";
	EXPECT_GT(Differ(Mask(120), Mask(180)), 40) << "ก and ม";
	EXPECT_EQ(Differ(Mask(240), Mask(300)), 0) << "Ol Chiki has no font here: two equal boxes";

	// The bold face is wider and darker than the regular one.
	EXPECT_GT(Bold->GetDesiredSize().X, Regular->GetDesiredSize().X);
	EXPECT_GT(InkIn(200, 150, 400, 200), InkIn(0, 150, 200, 200) * 11 / 10);
}

namespace
{
/** A white horizontal line across the middle, of the given thickness. */
class SLineWidget : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SLineWidget) : _Thickness(1.f) {}
		SLATE_ARGUMENT(float, Thickness)
	SLATE_END_ARGS()
	void Construct(const FArguments& InArgs) { Thickness = InArgs._Thickness; }

protected:
	FVector2D ComputeDesiredSize(float) const override { return FVector2D(50.0, 20.0); }
	int32 OnPaint(const FPaintArgs&, const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer,
		const FWidgetStyle&, bool) const override
	{
		const double Y = Geometry.GetLocalSize().Y / 2.0;
		FSlateDrawElement::MakeLines(Elements, Layer, Geometry.ToPaintGeometry(), {FVector2D(5.0, Y), FVector2D(45.0, Y)},
			ESlateDrawEffect::None, FLinearColor::White, false, Thickness);
		return Layer;
	}

private:
	float Thickness = 1.f;
};
} // namespace

TEST_F(RendererTest, LineThicknessIsInWindowPixelsAtAnyLayoutScale)
{
	Draw(FVector2D(200, 200), SNew(SScaleBox).Stretch(EStretch::UserSpecified).UserSpecifiedScale(2.f)[Sized(50, 20, SNew(SLineWidget).Thickness(4.f))]);
	// Scaled by 2 around the window's middle: the line runs at y = 100, 4 pixels thick, not 8.
	int32 Rows = 0;
	for (int32 Y = 80; Y < 120; ++Y)
	{
		Rows += Grey(100, Y) > 128 ? 1 : 0;
	}
	EXPECT_EQ(Rows, 4);
}

TEST_F(RendererTest, ARoundedBoxWithATransparentFillStillDrawsItsOutline)
{
	const FSlateRoundedBoxBrush Ring(FLinearColor::Transparent, 0.f, FLinearColor::Red, 4.f);
	Draw(FVector2D(100, 100), Sized(100, 100, SNew(SBorder).BorderImage(&Ring)));
	EXPECT_EQ(Renderer->GetPixel(1, 50), Red) << "the outline, inside the box";
	EXPECT_EQ(Renderer->GetPixel(50, 50), Black) << "no fill";
}
