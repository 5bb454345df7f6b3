// The colour-vision filter of the Cairo renderer: a red and a green box
// drawn as they are, corrected for a protanope, as a protanope sees them
// (one hue, only lightness apart) and as a protanope sees the corrected pair
// (apart in hue again); lesser strengths move less; a change repaints. Set
// NORVA_SCREENSHOT_DIR to keep the pictures.

#include "HAL/PlatformMisc.h"
#include "RendererTestSupport.h"
#include "Widgets/SBoxPanel.h"

#include <cmath>

namespace
{
/** Hue in degrees, 0..360. */
double Hue(const FColor& C)
{
	const double R = C.R / 255.0, G = C.G / 255.0, B = C.B / 255.0;
	const double Max = FMath::Max(R, FMath::Max(G, B)), Min = FMath::Min(R, FMath::Min(G, B));
	if (Max - Min < 1e-6)
	{
		return 0.0;
	}
	double H = Max == R ? std::fmod((G - B) / (Max - Min), 6.0) : Max == G ? (B - R) / (Max - Min) + 2.0 : (R - G) / (Max - Min) + 4.0;
	H *= 60.0;
	return H < 0.0 ? H + 360.0 : H;
}

double HueDistance(const FColor& A, const FColor& B)
{
	const double D = std::fabs(Hue(A) - Hue(B));
	return FMath::Min(D, 360.0 - D);
}

class ColorVisionTest : public RendererTest
{
protected:
	void DrawPair()
	{
		static const FSlateColorBrush Red(FLinearColor(1.f, 0.f, 0.f));
		static const FSlateColorBrush Green(FLinearColor(0.f, 1.f, 0.f));
		Draw(FVector2D(200, 100), SNew(SHorizontalBox) + SHorizontalBox::Slot().FillWidth(1.f)[SNew(SBorder).BorderImage(&Red)]
				+ SHorizontalBox::Slot().FillWidth(1.f)[SNew(SBorder).BorderImage(&Green)]);
	}
	void Set(EColorVisionDeficiency Type, int32 Severity, bool bCorrect, bool bShowWithDeficiency)
	{
		Renderer->SetColorVisionDeficiencyType(Type, Severity, bCorrect, bShowWithDeficiency);
		FSlateApplication::Get().Tick(0.f);
	}
	FColor RedBox() const { return Renderer->GetPixel(50, 50); }
	FColor GreenBox() const { return Renderer->GetPixel(150, 50); }
	void Keep(const char* Name) const
	{
		const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
		if (!Kept.empty())
		{
			Renderer->SaveScreenshot(Kept + "/colorvision-" + Name + ".png");
		}
	}
};
} // namespace

TEST_F(ColorVisionTest, ARedGreenPairBeforeAndAfter)
{
	DrawPair();
	Keep("off");
	EXPECT_EQ(RedBox(), FColor(255, 0, 0, 255));
	EXPECT_EQ(GreenBox(), FColor(0, 255, 0, 255));
	const int32 FramesBefore = Renderer->GetFrameCount();

	// As a protanope sees it: the pair becomes one yellowish hue, told apart only by lightness.
	Set(EColorVisionDeficiency::Protanope, 10, false, false);
	Keep("protanope-sees");
	EXPECT_GT(Renderer->GetFrameCount(), FramesBefore) << "a new filter repaints the window";
	const FColor SeenRed = RedBox(), SeenGreen = GreenBox();
	EXPECT_LT(HueDistance(SeenRed, SeenGreen), 5.0) << Hue(SeenRed) << " and " << Hue(SeenGreen);
	EXPECT_LT(SeenRed.B, 10);
	EXPECT_LT(SeenGreen.B, 10);

	// Corrected: the red the protanope misses is moved into green and blue; the pair is no longer plain red and green.
	Set(EColorVisionDeficiency::Protanope, 10, true, false);
	Keep("protanope-corrected");
	const FColor FixedRed = RedBox(), FixedGreen = GreenBox();
	EXPECT_EQ(FixedRed.R, 255);
	EXPECT_GT(FixedRed.B, 150) << "red gains blue";
	EXPECT_LT(FixedGreen.B, 10);
	EXPECT_NE(FixedGreen, FColor(0, 255, 0, 255));

	// The corrected pair as the protanope sees it: apart in hue again.
	Set(EColorVisionDeficiency::Protanope, 10, true, true);
	Keep("protanope-sees-corrected");
	EXPECT_GT(HueDistance(RedBox(), GreenBox()), 60.0) << Hue(RedBox()) << " and " << Hue(GreenBox());

	// Normal vision, or no strength, leaves the frame as drawn.
	for (const TPair<EColorVisionDeficiency, int32>& Off : {TPair<EColorVisionDeficiency, int32>{EColorVisionDeficiency::NormalVision, 10},
			 TPair<EColorVisionDeficiency, int32>{EColorVisionDeficiency::Deuteranope, 0}})
	{
		Set(Off.Key, Off.Value, true, false);
		EXPECT_EQ(RedBox(), FColor(255, 0, 0, 255));
		EXPECT_EQ(GreenBox(), FColor(0, 255, 0, 255));
	}
}

TEST_F(ColorVisionTest, StrengthMovesTheColoursStepByStepAndEachDeficiencyHasItsOwn)
{
	DrawPair();
	// The simulated red moves further from pure red with every step of strength.
	int32 LastRed = 256;
	for (const int32 Severity : {0, 3, 6, 10})
	{
		Set(EColorVisionDeficiency::Deuteranope, Severity, false, false);
		EXPECT_LT(RedBox().R, LastRed) << Severity;
		LastRed = RedBox().R;
	}
	// Out-of-range strengths are held to 0..10.
	Set(EColorVisionDeficiency::Deuteranope, 99, false, false);
	EXPECT_EQ(Renderer->GetColorVisionSettings().Severity, 10);
	EXPECT_EQ(RedBox().R, LastRed);

	// The three deficiencies see red differently.
	TArray<FColor> Reds;
	for (const EColorVisionDeficiency Type : {EColorVisionDeficiency::Deuteranope, EColorVisionDeficiency::Protanope, EColorVisionDeficiency::Tritanope})
	{
		Set(Type, 10, false, false);
		EXPECT_FALSE(Reds.Contains(RedBox())) << int32(Type);
		Reds.Add(RedBox());
	}
}
