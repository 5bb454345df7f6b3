// A settings screen as the framework draws one: a picture behind, a blurred
// and dimmed backdrop, a card with a soft shadow, a language list in several
// scripts, a Japanese search field, keyboard keys, calibration marks of
// one-pixel textures and a glow. Drawn at 1920 x 1080 and at 1280 x 720 (the
// 1080p layout scaled to fit), saved as PNG and read back. Set
// NORVA_SCREENSHOT_DIR to keep the pictures there for a look.

#include "HAL/PlatformMisc.h"
#include "RendererTestSupport.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Layout/SBackgroundBlur.h"
#include "Widgets/Layout/SLayoutWidgets.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#include <cmath>

namespace
{
FSlateFontInfo Font(const char* Typeface, float Size) { return FCoreStyle::GetDefaultFontStyle(FName(Typeface), Size); }

TSharedRef<STextBlock> Label(const char* Text, const char* Typeface, float Size, const FLinearColor& Color = FLinearColor::White)
{
	return SNew(STextBlock).Text(FText::FromString(Text)).Font(Font(Typeface, Size)).ColorAndOpacity(Color);
}

FColor Lerp(const FColor& A, const FColor& B, double T)
{
	auto L = [T](uint8 X, uint8 Y) { return uint8(std::lround(X + (Y - X) * FMath::Clamp(T, 0.0, 1.0))); };
	return FColor(L(A.R, B.R), L(A.G, B.G), L(A.B, B.B), 255);
}

/** A dusk picture: sky, a bright band at the horizon, dark hills with a sharp ridge. */
UTexture2D* MakePicture()
{
	return RendererTest::MakeTexture(
		96, 54,
		[](int32 X, int32 Y) {
			const double Ridge = 34.0 + 5.0 * std::sin(X * 0.21) + 3.0 * std::sin(X * 0.53 + 1.0);
			if (Y > Ridge)
			{
				return FColor(18, 22, 34);
			}
			const double T = Y / Ridge;
			return T < 0.7 ? Lerp(FColor(24, 42, 92), FColor(120, 96, 140), T / 0.7) : Lerp(FColor(120, 96, 140), FColor(250, 180, 110), (T - 0.7) / 0.3);
		},
		TF_Bilinear);
}

UTexture2D* MakeGlow()
{
	return RendererTest::MakeTexture(
		128, 128,
		[](int32 C, int32 R) {
			const double X = (C + 0.5) / 64.0 - 1.0, Y = (R + 0.5) / 64.0 - 1.0;
			const double D = FMath::Clamp(std::sqrt(X * X + Y * Y), 0.0, 1.0);
			return FColor(255, 255, 255, uint8(std::lround(255.0 * (1.0 - D * D * D))));
		},
		TF_Bilinear, false);
}

/** One pixel of a grey level (0..255 sRGB), as the calibration marks are made. */
UTexture2D* MakeMark(uint8 Level)
{
	return RendererTest::MakeTexture(1, 1, [Level](int32, int32) { return FColor(Level, Level, Level); });
}


struct FGallery
{
	FSlateImageBrush Picture{MakePicture(), FVector2D(1920, 1080)};
	FSlateBoxBrush Shadow{RendererTest::MakeShadowTexture(), FVector2D(64, 64), FMargin(0.5f), FLinearColor(0.f, 0.f, 0.f, 0.6f)};
	FSlateImageBrush Glow{MakeGlow(), FVector2D(128, 128), FLinearColor(1.f, 0.85f, 0.6f, 0.9f)};
	FSlateImageBrush Marks[3] = {{MakeMark(40), FVector2D(96, 96)}, {MakeMark(90), FVector2D(96, 96)}, {MakeMark(160), FVector2D(96, 96)}};
	FSlateColorBrush Wash{FLinearColor(0.f, 0.f, 0.02f, 0.35f)};
	FSlateRoundedBoxBrush Card{FLinearColor(0.035f, 0.04f, 0.05f, 0.92f), 16.f, FLinearColor(1.f, 1.f, 1.f, 0.12f), 1.f};
	FSlateRoundedBoxBrush Selected{FLinearColor(0.9f, 0.45f, 0.1f, 0.35f), 8.f, FLinearColor(1.f, 0.6f, 0.2f, 1.f), 2.f};
	FSlateRoundedBoxBrush Field{FLinearColor(0.f, 0.f, 0.f, 0.5f), 8.f, FLinearColor(1.f, 1.f, 1.f, 0.3f), 1.f};
	FSlateRoundedBoxBrush Key{FLinearColor(0.12f, 0.13f, 0.15f, 1.f), 6.f, FLinearColor(1.f, 1.f, 1.f, 0.25f), 1.f};
	const FLinearColor Muted{0.6f, 0.62f, 0.66f, 1.f};

	TSharedRef<SWidget> Row(const char* Name, const char* Native, bool bSelected) const
	{
		return SNew(SBorder).Padding(FMargin(16, 6)).BorderImage(bSelected ? &Selected : nullptr)
			[SNew(SHorizontalBox) + SHorizontalBox::Slot().FillWidth(1.f)[Label(Native, "Regular", 22)]
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[Label(Name, "Italic", 16, Muted)]];
	}

	TSharedRef<SWidget> Build() const
	{
		TSharedRef<SVerticalBox> List = SNew(SVerticalBox);
		const char* const Languages[][2] = {{"English", "English"}, {"German", "Deutsch"}, {"Japanese", "日本語"}, {"Thai", "ภาษาไทย"},
			{"Arabic", "العربية"}, {"Hindi", "हिन्दी"}, {"Korean", "한국어"}};
		for (int32 I = 0; I < 7; ++I)
		{
			List->AddSlot().AutoHeight().Padding(0, 2)[Row(Languages[I][0], Languages[I][1], I == 2)];
		}
		TSharedRef<SHorizontalBox> Keys = SNew(SHorizontalBox);
		for (const char* K : {"あ", "い", "う", "え", "お", "か", "き", "く"})
		{
			Keys->AddSlot().AutoWidth().Padding(0, 0, 8, 0)
				[Sized(52, 52, SNew(SBorder).BorderImage(&Key).HAlign(HAlign_Center).VAlign(VAlign_Center)[Label(K, "Bold", 20)])];
		}
		TSharedRef<SHorizontalBox> MarkRow = SNew(SHorizontalBox);
		const char* const Words[] = {"Not visible", "Barely visible", "Visible"};
		for (int32 I = 0; I < 3; ++I)
		{
			MarkRow->AddSlot().AutoWidth().Padding(0, 0, 40, 0)[SNew(SVerticalBox)
				+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center)[Sized(96, 96, SNew(SImage).Image(&Marks[I]))]
				+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center).Padding(0, 8, 0, 0)[Label(Words[I], "Medium", 16, Muted)]];
		}
		const TSharedRef<SWidget> CardContent = SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight()[Label("Language", "Bold", 36)]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 4, 0, 16)[Label("Choose the language of menus and subtitles.", "Regular", 18, Muted)]
			+ SVerticalBox::Slot().AutoHeight()[List]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 20, 0, 0)[SNew(SBorder).Padding(FMargin(16, 10)).BorderImage(&Field)
				[Label("検索: 字幕の設定", "Regular", 22)]]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 16, 0, 0)[Keys]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 24, 0, 0)[MarkRow]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 16, 0, 0)[Label("r.HDR.UI.Level 1.0", "Mono", 16, Muted)];

		return SNew(SOverlay)
			+ SOverlay::Slot()[SNew(SImage).Image(&Picture)]
			+ SOverlay::Slot().HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(FMargin(1500, 60, 0, 0))[Sized(300, 300, SNew(SImage).Image(&Glow))]
			+ SOverlay::Slot()[SNew(SBackgroundBlur).BlurStrength(14.f)[SNew(SBorder).BorderImage(&Wash)]]
			+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)[SNew(SOverlay)
				// The card's shadow: 32 units around it and 12 lower.
				+ SOverlay::Slot().Padding(FMargin(0, 12 + 24, 0, 0))[SNew(SBorder).Padding(FMargin(32, 8, 32, 32)).BorderImage(&Shadow)
					[Sized(860, 920, SNew(SSpacer))]]
				+ SOverlay::Slot().Padding(FMargin(32, 32, 32, 44))[Sized(860, 920,
					SNew(SBorder).Padding(FMargin(40, 32)).BorderImage(&Card)[CardContent])]];
	}
};

struct FShot
{
	int32 Width, Height;
};

class ScreenGallery : public RendererTest, public ::testing::WithParamInterface<FShot>
{
};
} // namespace

TEST_P(ScreenGallery, DrawsTheScreenAndReadsItBackFromThePng)
{
	const FShot Shot = GetParam();
	const FGallery Gallery;
	Draw(FVector2D(Shot.Width, Shot.Height), SNew(SScaleBox).Stretch(EStretch::ScaleToFit)[Sized(1920, 1080, Gallery.Build())]);
	const double Scale = Shot.Height / 1080.0;
	auto At = [Scale](double X, double Y) { return FIntPoint(int32(X * Scale), int32(Y * Scale)); };

	const FScopedShotFolder Shots;
	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	const FString File = Kept.empty() ? Shots.File("gallery.png") : Kept + "/gallery-" + std::to_string(Shot.Width) + "x" + std::to_string(Shot.Height) + ".png";
	ASSERT_TRUE(Renderer->SaveScreenshot(File));

	// The file holds the frame: every probe (corners, the blurred picture, the card, text, the marks) equals it.
	const FPngImage Png(File);
	ASSERT_EQ(Png.GetWidth(), Shot.Width);
	ASSERT_EQ(Png.GetHeight(), Shot.Height);
	for (int32 I = 0; I < 256; ++I)
	{
		const int32 X = (I * 7919) % Shot.Width, Y = (I * 104729) % Shot.Height;
		ASSERT_EQ(Png.GetPixel(X, Y), Renderer->GetPixel(X, Y)) << X << ", " << Y;
	}
	// The middle mark is its one-pixel texture's grey, level 90, over the whole square.
	const FIntPoint Mark = At(774, 792);
	EXPECT_EQ(Png.GetPixel(Mark.X, Mark.Y), FColor(90, 90, 90, 255));
	// The picture's sharp ridge is blurred behind the backdrop: no jump of more than a few levels between
	// neighbouring pixels along a column through it, left of the card.
	int32 MaxStep = 0;
	for (int32 Y = int32(500 * Scale); Y < int32(1000 * Scale); ++Y)
	{
		const FIntPoint P = At(200, 0);
		MaxStep = FMath::Max(MaxStep, FMath::Abs(int32(Renderer->GetPixel(P.X, Y).R) - int32(Renderer->GetPixel(P.X, Y + 1).R)));
	}
	EXPECT_LT(MaxStep, 12) << "a sharp ridge jumps by about 100 levels";
	// The glow brightens the picture behind it.
	EXPECT_GT(Renderer->GetPixel(At(1650, 210).X, At(1650, 210).Y).R, Renderer->GetPixel(At(1650, 400).X, At(1650, 400).Y).R);
}

INSTANTIATE_TEST_SUITE_P(Renderer, ScreenGallery, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}),
	[](const ::testing::TestParamInfo<FShot>& Info) { return std::to_string(Info.param.Width) + "x" + std::to_string(Info.param.Height); });
