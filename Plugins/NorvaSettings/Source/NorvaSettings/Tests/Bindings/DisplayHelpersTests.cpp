// Display, HDR and calibration helpers: the calibration arithmetic against
// known values, the display under the game window, the HDR facts built on
// it, the interface luminance, and the scalability levels of a batch.

#include "Bindings/NorvaSettingsCalibration.h"
#include "Display/NorvaSettingsDisplay.h"

#include "Engine/Engine.h"
#include "EngineLoop.h"
#include "GameFramework/GameUserSettings.h"
#include "GameWindowFacts.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "RHIFacts.h"
#include "Support/SimulatedDisplays.h"
#include "Scalability.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace NorvaSettings;

// Ordered comparisons with NaN are false, so a guard written as Gamma <= 0 lets it through. The
// tables feed it in to pin that case down separately from zero and negative input.
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

// Red is compared with a tolerance because a float channel is held against a double. Green and
// blue must then equal red bit for bit, so a tint of even one float step fails, and alpha must be
// exactly opaque.
void ExpectGrey(const FLinearColor& Color, double Expected, const FString& What)
{
	EXPECT_NEAR(Color.R, Expected, 1e-6) << What;
	EXPECT_EQ(Color.G, Color.R) << What;
	EXPECT_EQ(Color.B, Color.R) << What;
	EXPECT_EQ(Color.A, 1.0f) << What;
}

/** A temporary project with an optional engine configuration, and a fresh test clock. */
class DisplayHelpersTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Each test's clock starts far from every earlier one, so no test sees another's luminance cache.
		static double NextClockStart = 1.0e6;
		// The static survives from one fixture object to the next, so the first test starts at
		// 1,010,000 seconds and the second at 1,020,000. Tests advance their clock by a few dozen
		// seconds at most, so the ranges cannot meet.
		NextClockStart += 1.0e4;
		Clock.Emplace(NextClockStart);

		UseProject("");
		EngineTestState::Reset();
	}
	void TearDown() override
	{
		// The engine loop goes first, so it is torn down while the test clock still runs and the
		// project, which lives as long as the fixture, still exists.
		Loop.Reset();
		EngineTestState::Reset();
		// Pending work is held statically by the binding class. A batch left open here would make
		// the next test's first GetPendingQualityLevels skip its copy of the engine's levels.
		UNorvaSettingGameUserSettingsBinding::RemoveApplyCallback();
		Clock.Reset();
	}

	/** Rebuilds the config system over a project whose DefaultEngine.ini holds EngineIni. */
	void UseProject(const FString& EngineIni)
	{
		// The file has to be written before the reload, because the reload is what reads it. A
		// test may call this repeatedly; each call replaces the previous contents.
		Project.WriteFile("Project/Config/DefaultEngine.ini", EngineIni);
		Project.ReloadConfig();
	}

	// The ASSERT macros return from this helper only, not from the calling test. After a failed
	// start the test body therefore still runs on, so the first reported failure is the one to
	// look at.
	void StartEngine()
	{
		Loop = MakeUnique<FEngineLoop>();
		FEngineLoop::FInitOptions Options;
		Options.bCreateInitialPlayer = false;
		ASSERT_TRUE(Loop->Init(Options));
		ASSERT_NE(GEngine->GetGameUserSettings(), nullptr);
	}

	/** HDR allowed, supported by the back end and switched on in the game user settings. */
	void EnableHDR()
	{
		// HDR counts as supported only when it is both allowed and offered by the back end, so
		// both are set before the user's switch. Call StartEngine first: the game user settings
		// are reached through GEngine.
		FRHIFacts::SetHDRAllowed(true);
		GRHISupportsHDROutput = true;
		GEngine->GetGameUserSettings()->EnableHDRDisplayOutput(true);
		ASSERT_TRUE(GEngine->GetGameUserSettings()->IsHDREnabled());
	}

	// Optional, so that SetUp can choose the start time and TearDown can end the test clock at a
	// definite point instead of with the fixture.
	TOptional<FScopedTestClock> Clock;
	FScopedTestProject Project;
	// Stays null until StartEngine, which lets the same fixture serve the tests that need the
	// helpers to work without an engine.
	TUniquePtr<FEngineLoop> Loop;
};
} // namespace

// ---- Calibration arithmetic ---------------------------------------------------------

TEST(CalibrationMathTest, LevelToLinearFollowsTheSrgbCurveAndTheDisplayGamma)
{
	struct FCase
	{
		double Level;
		double Gamma;
		double Expected;
	};
	// The level is divided by 255, decoded with the sRGB curve, and raised to Gamma / 2.2. For 128
	// that is 0.50196, which decodes to 0.21586 and stays there at gamma 2.2. Level 10 lies on the
	// straight part: 10 / 255 / 12.92 = 0.0030353. Out-of-range levels are clamped to 0..255, and
	// a NaN level counts as 0.
	const FCase Cases[] = {
		{255.0, 2.2, 1.0},
		{0.0, 2.2, 0.0},
		{0.0, 1.0, 0.0},
		{0.0, 3.0, 0.0},
		{128.0, 2.2, 0.21586050011389926},
		{128.0, 2.4, 0.18777746332686934}, // 0.2158605^(2.4/2.2)
		{10.0, 2.2, 0.003035269835488375}, // the straight part of the curve
		{64.0, 1.8, 0.0879893013917037},
		{128.0, 0.0, 0.21586050011389926}, // gamma 0 behaves like 2.2
		{128.0, -1.0, 0.21586050011389926},
		{128.0, Nan, 0.21586050011389926},
		{300.0, 2.2, 1.0}, // beyond the scale
		{-20.0, 2.2, 0.0},
		{Nan, 2.2, 0.0},
	};
	for (const FCase& Case : Cases)
	{
		// A tolerance of 1e-12 is far finer than float precision, so moving any step of the
		// calculation to float would fail these cases.
		EXPECT_NEAR(CalibrationLevelToLinear(Case.Level, Case.Gamma), Case.Expected, 1e-12)
			<< "level " << Case.Level << " gamma " << Case.Gamma;
	}
}

// The integer level may lie outside 0..255 on either side. Black and white are fixed points of the
// gamma step, so the clamped results are exactly 0 and 1 whatever the gamma.
TEST(CalibrationMathTest, LevelToColorClampsTheLevel)
{
	ExpectGrey(CalibrationLevelToColor(128, 2.2f), 0.21586050011389926, "128");
	ExpectGrey(CalibrationLevelToColor(-5, 2.2f), 0.0, "below the scale");
	ExpectGrey(CalibrationLevelToColor(300, 1.8f), 1.0, "above the scale");
	ExpectGrey(CalibrationLevelToColor(64, 1.8f), 0.0879893013917037, "64 at 1.8");
}

TEST(CalibrationMathTest, OneNitIsLevelFiveAtTheDefaultScale)
{
	// Level 5 decodes with a pure 2.4 power to (5 / 255)^2.4, about 0.00007977, so 1 nit lands
	// there when the range tops out near 12536 nits. The scale is that figure divided by the paper
	// white, which is why the result is the same for each paper white in the list.
	for (const float PaperWhite : {1.0f, 80.0f, 100.0f, 203.0f, 1000.0f, 10000.0f})
	{
		const float Scale = GetHDRCalibrationScale(PaperWhite);
		EXPECT_NEAR(NitsToCalibrationLevel(1.0, PaperWhite, Scale), 5.0, 1e-4) << PaperWhite;
	}
	// 12536.27 / 203 = 61.755. The expectations below are the same quotient with the divisor
	// raised to 1.
	EXPECT_FLOAT_EQ(GetHDRCalibrationScale(203.0f), 61.755036781697555f);
	// Paper white counts as at least 1 nit.
	EXPECT_FLOAT_EQ(GetHDRCalibrationScale(0.5f), 12536.272466684604f);
	EXPECT_FLOAT_EQ(GetHDRCalibrationScale(-10.0f), 12536.272466684604f);
	EXPECT_FLOAT_EQ(GetHDRCalibrationScale(std::numeric_limits<float>::quiet_NaN()), 12536.272466684604f);
}

TEST(CalibrationMathTest, NitsToLevelAndColor)
{
	struct FCase
	{
		double Nits;
		double PaperWhite;
		double Scale;
		double Level;
	};
	// Level = 255 * (Nits / (PaperWhite * Scale))^(1 / 2.4), limited to 0..255. With a range of
	// 200 nits, 200 * 0.5^2.4 gives back 0.5 and so 127.5. A range of zero or less has to yield 0
	// before the division is reached.
	const FCase Cases[] = {
		{200.0, 200.0, 1.0, 255.0},                    // at the top of the range
		{400.0, 200.0, 1.0, 255.0},                    // above it
		{200.0 * FMath::Pow(0.5, 2.4), 200.0, 1.0, 127.5}, // halfway in encoded terms
		{0.0, 200.0, 1.0, 0.0},
		{-5.0, 200.0, 1.0, 0.0},
		{100.0, 0.0, 1.0, 0.0}, // no range at all
		{100.0, -200.0, 1.0, 0.0},
		{100.0, 200.0, 0.0, 0.0},
		{100.0, 200.0, -1.0, 0.0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_NEAR(NitsToCalibrationLevel(Case.Nits, Case.PaperWhite, Case.Scale), Case.Level, 1e-9)
			<< Case.Nits << " nits over " << Case.PaperWhite << " x " << Case.Scale;
	}

	ExpectGrey(NitsToCalibrationColor(200.0, 200.0f, 1.0f, 2.2f), 1.0, "top");
	// The level stays fractional on its way to a color. 127.5 decodes to 0.21404, whereas rounding
	// it to 128 first would give 0.21586 and fail.
	ExpectGrey(NitsToCalibrationColor(200.0 * FMath::Pow(0.5, 2.4), 200.0f, 1.0f, 2.2f), 0.21404114048223255, "half");
	// Two exponents are at work. The fixed 2.4 turns nits into a level, while the last argument is
	// the display gamma: 0.21404^(2.4 / 2.2) = 0.18605.
	ExpectGrey(NitsToCalibrationColor(200.0 * FMath::Pow(0.5, 2.4), 200.0f, 1.0f, 2.4f), 0.18605158345746892, "half at 2.4");
	ExpectGrey(NitsToCalibrationColor(200.0 * FMath::Pow(0.5, 2.4), 200.0f, 1.0f, 0.0f), 0.21404114048223255, "gamma 0");
	ExpectGrey(NitsToCalibrationColor(100.0, 0.0f, 1.0f, 2.2f), 0.0, "no range");
}

TEST(CalibrationMathTest, AdjustColorForGamma)
{
	const FLinearColor Input(0.5f, 0.2f, 1.0f, 0.3f);
	// Brightness 1 is neutral, and zero, negative and NaN brightness are treated the same way
	// rather than as an error.
	for (const float Neutral : {1.0f, 0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()})
	{
		// The comparison is exact, so a neutral brightness has to return the input itself. A trip
		// through the curve and back could alter the last bits of a channel.
		const FLinearColor Output = AdjustColorForGamma(Input, Neutral, 2.2f);
		EXPECT_EQ(Output, Input) << "brightness " << Neutral << " changes nothing, alpha included";
	}

	struct FCase
	{
		float Channel;
		float Brightness;
		float Gamma;
		double Expected;
	};
	// The channel is encoded, multiplied by Brightness^(-1 / 2.4) and decoded again, so a larger
	// brightness value darkens. For 0.5 at brightness 2: 0.7354 * 0.7492 = 0.5509, which decodes
	// to 0.2642. On the straight part the factor carries over directly, turning 0.001 into
	// 0.000749.
	const FCase Cases[] = {
		{0.5f, 2.0f, 2.2f, 0.2642094051622757},
		{0.2f, 0.5f, 2.2f, 0.3758893047485994},
		{0.5f, 2.0f, 1.8f, 0.2975788401082328},
		{0.5f, 2.0f, 0.0f, 0.2642094051622757}, // gamma 0 behaves like 2.2
		{0.001f, 2.0f, 2.2f, 0.0007491535384383408}, // the straight part of the curve
		{1.0f, 0.5f, 2.2f, 1.0},                 // brighter than white stays white
		{1.7f, 0.5f, 2.2f, 1.0},                 // channels are clamped first
		{-0.3f, 2.0f, 2.2f, 0.0},
	};
	for (const FCase& Case : Cases)
	{
		// All three channels get the same value, so they must come out identical, while alpha has
		// to pass through untouched even though the color changes.
		const FLinearColor Output = AdjustColorForGamma(FLinearColor(Case.Channel, Case.Channel, Case.Channel, 0.3f), Case.Brightness, Case.Gamma);
		EXPECT_NEAR(Output.R, Case.Expected, 1e-6) << Case.Channel << " at brightness " << Case.Brightness << " gamma " << Case.Gamma;
		EXPECT_EQ(Output.G, Output.R);
		EXPECT_EQ(Output.B, Output.R);
		EXPECT_EQ(Output.A, 0.3f);
	}
}

TEST(CalibrationMathTest, PatchSizeCoversTheShare)
{
	struct FCase
	{
		FVector2D Area;
		int32 Columns;
		int32 Rows;
		float Share;
		double Expected;
	};
	// The patch is a square covering Share of one cell, so its side is the root of cell area times
	// share. For 3 by 2 on 1920 x 1080 a cell is 640 x 540, and sqrt(640 * 540 * 0.5) = 415.69. A
	// negative area must give 0, since its root would be NaN.
	const FCase Cases[] = {
		{FVector2D(1920.0, 1080.0), 3, 2, 0.5f, 415.69219381653056},
		{FVector2D(1920.0, 1080.0), 0, 0, 0.25f, 720.0},  // no columns or rows count as one
		{FVector2D(1920.0, 1080.0), -3, 1, 0.25f, 720.0},
		{FVector2D(1920.0, 1080.0), 1, 1, 2.0f, FMath::Sqrt(1920.0 * 1080.0)}, // a share above 1 counts as 1
		{FVector2D(1920.0, 1080.0), 1, 1, -1.0f, 0.0},
		{FVector2D(-1920.0, 1080.0), 1, 1, 0.5f, 0.0},
		{FVector2D(0.0, 0.0), 4, 4, 0.5f, 0.0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_NEAR(GetCalibrationPatchSize(Case.Area, Case.Columns, Case.Rows, Case.Share), Case.Expected, 1e-3)
			<< Case.Columns << "x" << Case.Rows << " share " << Case.Share;
	}
}

// ---- Display facts -------------------------------------------------------------------

TEST_F(DisplayHelpersTest, DisplayGammaAndSubtitleDefaultsComeFromTheEngineDefaults)
{
	// The class defaults object is shared by the whole process, so both fields changed here are
	// saved now and put back at the end of the test.
	UEngine* Defaults = GetMutableDefault<UEngine>();
	const float SavedGamma = Defaults->DisplayGamma;
	const bool bSavedSubtitles = Defaults->bSubtitlesEnabled;

	// This has to precede StartEngine: the first half of the test covers the helpers while there
	// is no engine object to ask.
	EXPECT_FALSE(HasEngine());
	// A configured gamma that is not above 0 is replaced by 2.2, so callers can divide by the
	// result or use it as an exponent.
	for (const auto& [Configured, Expected] : {TPair{2.2f, 2.2f}, {1.8f, 1.8f}, {0.0f, 2.2f}, {-1.0f, 2.2f}})
	{
		Defaults->DisplayGamma = Configured;
		EXPECT_EQ(GetDisplayGamma(), Expected) << Configured;
	}
	Defaults->bSubtitlesEnabled = false;
	EXPECT_FALSE(GetDefaultSubtitlesEnabled());
	Defaults->bSubtitlesEnabled = true;
	EXPECT_TRUE(GetDefaultSubtitlesEnabled());

	// With an engine: its class's defaults, not the live object's value.
	Defaults->DisplayGamma = 2.4f;
	StartEngine();
	EXPECT_TRUE(HasEngine());
	// The live value is made to differ from the 2.4 in the defaults, otherwise the next check
	// could not tell which of the two was read.
	GEngine->DisplayGamma = 1.0f;
	EXPECT_EQ(GetDisplayGamma(), 2.4f);

	Defaults->DisplayGamma = SavedGamma;
	Defaults->bSubtitlesEnabled = bSavedSubtitles;
}

TEST_F(DisplayHelpersTest, ConfiguredApplicationScale)
{
	// Only a positive number under this exact section and key is used. Zero, a negative number, a
	// word, a missing key and the right key under another section all end at 1.
	const TPair<const char*, float> Cases[] = {
		{"[/Script/Engine.UserInterfaceSettings]\nApplicationScale=1.25\n", 1.25f},
		{"[/Script/Engine.UserInterfaceSettings]\nApplicationScale=0\n", 1.0f},
		{"[/Script/Engine.UserInterfaceSettings]\nApplicationScale=-2\n", 1.0f},
		{"[/Script/Engine.UserInterfaceSettings]\nApplicationScale=large\n", 1.0f},
		{"[/Script/Engine.UserInterfaceSettings]\nOtherKey=3\n", 1.0f},
		{"[/Script/Engine.RendererSettings]\nApplicationScale=2\n", 1.0f},
	};
	for (const auto& [Ini, Expected] : Cases)
	{
		UseProject(Ini);
		EXPECT_EQ(GetConfiguredApplicationScale(), Expected) << Ini;
	}
}

// ---- HDR and the display under the window -------------------------------------------------

TEST_F(DisplayHelpersTest, HDRFlagsWithoutAnEngine)
{
	// No engine: no game user settings and no window to place.
	FRHIFacts::SetHDRAllowed(true);
	// These flags are global and need no engine, which is why support can be reported here while
	// the enabled state, taken from the game user settings, stays false.
	GRHISupportsHDROutput = true;
	const FNorvaSettingsHDRDisplayInfo Info = GetHDRDisplayInfo();
	EXPECT_TRUE(Info.bHDRAllowed);
	EXPECT_TRUE(Info.bHDRSupported);
	EXPECT_FALSE(Info.bHDREnabled);
	EXPECT_FALSE(Info.bDisplayKnown);
	EXPECT_TRUE(IsHDRSupported());
	EXPECT_FALSE(IsHDRInEffect());

	// Support needs both conditions. Each is switched off in turn with the other left on, so
	// neither can stand in for the other.
	FRHIFacts::SetHDRAllowed(false);
	EXPECT_FALSE(IsHDRSupported());
	FRHIFacts::SetHDRAllowed(true);
	GRHISupportsHDROutput = false;
	EXPECT_FALSE(IsHDRSupported());
}

TEST_F(DisplayHelpersTest, DisplayUnderTheWindowIsTheOneOverlappingMost)
{
	StartEngine();
	// Left SDR, right HDR; the outputs report 350 and 1000 nits.
	FRHIFacts::SetDisplays(
		{MakeHDRTestDisplay(FIntRect(0, 0, 1920, 1080), false, 350.0f), MakeHDRTestDisplay(FIntRect(1920, 0, 4480, 1440), true, 1000.0f)});

	// bReportsHDR tells which display was chosen. PeakNits tells which output was matched, and the
	// last case shows that the two can part.
	struct FCase
	{
		const char* What;
		FVector2D Position;
		FVector2D Size;
		bool bReportsHDR;
		float PeakNits;
	};
	// Overlap is measured as area. "Mostly right" spans 1500 to 2780, so 420 columns lie left and
	// 860 right. In "mostly left" the left share is 920 x 1080 = 993,600 pixels against 360 x 1440
	// = 518,400, so the taller display does not win by height. With 500 equal columns on each
	// side, the display listed first is kept.
	const FCase Cases[] = {
		{"on the left", FVector2D(100.0, 100.0), FVector2D(1280.0, 720.0), false, 350.0f},
		{"on the right", FVector2D(2000.0, 100.0), FVector2D(1280.0, 720.0), true, 1000.0f},
		{"mostly right", FVector2D(1500.0, 0.0), FVector2D(1280.0, 720.0), true, 1000.0f},
		{"mostly left, the right display taller", FVector2D(1000.0, 0.0), FVector2D(1280.0, 1440.0), false, 350.0f},
		{"split evenly: the earlier display", FVector2D(1420.0, 0.0), FVector2D(1000.0, 720.0), false, 350.0f},
		{"rounded half up onto the right", FVector2D(1919.5, 10.0), FVector2D(1.0, 1.0), true, 1000.0f},
		{"just below the half stays left", FVector2D(1919.4, 10.0), FVector2D(1.0, 1.0), false, 350.0f},
		{"off every display: the first display, no output under it", FVector2D(-5000.0, -5000.0), FVector2D(100.0, 100.0), false, 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		FGameWindowFacts::Set(Case.Position, Case.Size);
		// Luminance figures are cached for two seconds, so a step of five makes each case
		// enumerate the outputs afresh.
		Clock->Advance(5.0);
		const FNorvaSettingsHDRDisplayInfo Info = GetHDRDisplayInfo();
		EXPECT_TRUE(Info.bDisplayKnown) << Case.What;
		EXPECT_EQ(Info.bDisplayReportsHDR, Case.bReportsHDR) << Case.What;
		EXPECT_EQ(Info.DisplayPeakNits, Case.PeakNits) << Case.What;
	}
}

TEST_F(DisplayHelpersTest, PeakComesFromTheOutputsWithExtendedDescriptions)
{
	StartEngine();
	FGameWindowFacts::Set(FVector2D(2000.0, 100.0), FVector2D(800.0, 600.0));
	// The display list and the graphics adapters are set separately here because they answer
	// different questions: the first decides which display the window is on and whether it reports
	// HDR, the second supplies only the peak luminance.
	FRHIFacts::SetDisplaysInformation({{FIntRect(0, 0, 1920, 1080), false}, {FIntRect(1920, 0, 3840, 1080), true}});

	// Two adapters; the output under the window on the second one, and one without luminance figures.
	FSimulatedGraphicsAdapter First;
	FGraphicsOutputDesc Left;
	Left.DesktopCoordinates = FIntRect(0, 0, 1920, 1080);
	Left.MaxLuminance = 400.0f;
	First.Outputs = {Left};
	FSimulatedGraphicsAdapter Second;
	FGraphicsOutputDesc OldRight;
	OldRight.DesktopCoordinates = FIntRect(1920, 0, 3840, 1080);
	OldRight.bHasExtendedDesc = false;
	// A conspicuous figure that must not surface: without an extended description the luminance
	// field does not count.
	OldRight.MaxLuminance = 9999.0f;
	Second.Outputs = {OldRight};
	FRHIFacts::SetGraphicsAdapters({First, Second});

	// The right output offers no extended description; the left one does not touch the window.
	FNorvaSettingsHDRDisplayInfo Info = GetHDRDisplayInfo();
	EXPECT_TRUE(Info.bDisplayKnown);
	EXPECT_TRUE(Info.bDisplayReportsHDR);
	EXPECT_EQ(Info.DisplayPeakNits, 0.0f) << "no described output under the window";

	// Moved partly onto the left output: its figure.
	FGameWindowFacts::Set(FVector2D(1800.0, 100.0), FVector2D(800.0, 600.0));
	// The window now spans 1800 to 2600, with 120 columns on the left and 680 on the right. The
	// left output supplies the peak although the right one overlaps more, because it is the only
	// one with a description. The clock has not moved, so cached outputs are matched against the
	// window's current position on each call.
	EXPECT_EQ(GetHDRDisplayInfo().DisplayPeakNits, 400.0f);
	FGameWindowFacts::Set(FVector2D(2000.0, 100.0), FVector2D(800.0, 600.0));

	FGraphicsOutputDesc Right = OldRight;
	Right.bHasExtendedDesc = true;
	Right.MaxLuminance = 0.0f;
	Second.Outputs = {Right};
	FRHIFacts::SetGraphicsAdapters({First, Second});
	// Three seconds is past the two-second life of the cached outputs. Without this step the
	// changed adapters would not be looked at.
	Clock->Advance(3.0);
	Info = GetHDRDisplayInfo();
	EXPECT_EQ(Info.DisplayPeakNits, 0.0f) << "an output that reports no luminance";

	Right.MaxLuminance = 1499.6f;
	Second.Outputs = {Right};
	FRHIFacts::SetGraphicsAdapters({First, Second});
	Clock->Advance(3.0);
	// The peak is passed on unrounded at this level. Rounding to whole nits happens in
	// GetDisplayMaxNits and ResolvePeakNits.
	EXPECT_EQ(GetHDRDisplayInfo().DisplayPeakNits, 1499.6f);

	// Enumeration failing leaves no outputs: peak unknown, the display still known.
	FRHIFacts::SetGraphicsAdaptersAvailable(false);
	// Once the cache has expired, the failed enumeration must replace the cached 1499.6 rather
	// than leave it in use.
	Clock->Advance(3.0);
	Info = GetHDRDisplayInfo();
	EXPECT_TRUE(Info.bDisplayKnown);
	EXPECT_EQ(Info.DisplayPeakNits, 0.0f);
}

TEST_F(DisplayHelpersTest, OutputsAreEnumeratedAtMostEveryTwoSeconds)
{
	StartEngine();
	FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1920.0, 1080.0));
	FRHIFacts::SetDisplays({MakeHDRTestDisplay(FIntRect(0, 0, 1920, 1080), true, 600.0f)});
	// The counter keeps running across calls, so the checks compare differences and never absolute
	// values.
	const int32 Before = FRHIFacts::GetAdapterEnumerationCount();

	EXPECT_EQ(GetHDRDisplayInfo().DisplayPeakNits, 600.0f);
	EXPECT_EQ(FRHIFacts::GetAdapterEnumerationCount(), Before + 1);

	// A changed output is not seen within the two seconds.
	FRHIFacts::SetDisplays({MakeHDRTestDisplay(FIntRect(0, 0, 1920, 1080), true, 800.0f)});
	// Read again after the displays are replaced, so that only enumerations caused by
	// GetHDRDisplayInfo enter the comparison below.
	const int32 AfterChange = FRHIFacts::GetAdapterEnumerationCount();
	Clock->Advance(1.5);
	EXPECT_EQ(GetHDRDisplayInfo().DisplayPeakNits, 600.0f);
	// The clock starts at a whole number, and 1.5 and 0.5 are exact in binary, so the age is
	// exactly 2.0 here. That makes the boundary testable without a tolerance: the cache is renewed
	// when its age is greater than two, not equal to it.
	Clock->Advance(0.5);
	EXPECT_EQ(GetHDRDisplayInfo().DisplayPeakNits, 600.0f) << "exactly two seconds is not older than two";
	EXPECT_EQ(FRHIFacts::GetAdapterEnumerationCount(), AfterChange);

	Clock->Advance(0.01);
	EXPECT_EQ(GetHDRDisplayInfo().DisplayPeakNits, 800.0f);
	EXPECT_EQ(FRHIFacts::GetAdapterEnumerationCount(), AfterChange + 1);
}

TEST_F(DisplayHelpersTest, UnknownDisplayWithoutWindowOrDisplays)
{
	StartEngine();
	EnableHDR();
	FRHIFacts::SetDisplays({MakeHDRTestDisplay(FIntRect(0, 0, 1920, 1080), false, 300.0f)});
	// Establishes that the display is known first, so the unknown state further down is caused by
	// the missing window and not by the setup.
	ASSERT_TRUE(GetHDRDisplayInfo().bDisplayKnown);
	EXPECT_TRUE(IsHDROnNonHDRDisplay());
	EXPECT_FALSE(IsHDRInEffect());

	FGameWindowFacts::SetNoWindow();
	FNorvaSettingsHDRDisplayInfo Info = GetHDRDisplayInfo();
	EXPECT_FALSE(Info.bDisplayKnown);
	EXPECT_FALSE(Info.bDisplayReportsHDR);
	EXPECT_EQ(Info.DisplayPeakNits, 0.0f);
	EXPECT_TRUE(IsHDRInEffect()) << "an unknown display does not argue against HDR";
	EXPECT_FALSE(IsHDROnNonHDRDisplay());

	FGameWindowFacts::ResetToDefaults();
	// The second way to lose the display: a window exists again, but the display list is empty.
	// The user's HDR switch does not depend on either and stays on.
	FRHIFacts::SetDisplaysInformation({});
	Info = GetHDRDisplayInfo();
	EXPECT_FALSE(Info.bDisplayKnown);
	EXPECT_TRUE(Info.bHDREnabled);
	EXPECT_FALSE(GetDisplayMaxNits().IsSet());
}

TEST_F(DisplayHelpersTest, HDRStateAndDisplayPeakTable)
{
	StartEngine();
	struct FCase
	{
		const char* What;
		bool bEnabled;
		bool bHDRDisplay;
		float Luminance;
		bool bInEffect;
		bool bOnNonHDR;
		TOptional<int32> MaxNits;
	};
	// A maximum is given only when HDR is in effect and the peak is above 0. The last two cases
	// keep a usable 1000 nits, so an empty result there comes from the state and not from a
	// missing figure. 999.5 becomes 1000 and 600.4 becomes 600.
	const FCase Cases[] = {
		{"HDR display", true, true, 1000.0f, true, false, 1000},
		{"rounds half up", true, true, 999.5f, true, false, 1000},
		{"rounds down below the half", true, true, 600.4f, true, false, 600},
		{"no peak reported", true, true, 0.0f, true, false, {}},
		{"standard display", true, false, 1000.0f, false, true, {}},
		{"switched off", false, true, 1000.0f, false, false, {}},
	};
	for (const FCase& Case : Cases)
	{
		FRHIFacts::SetHDRAllowed(true);
		GRHISupportsHDROutput = true;
		GEngine->GetGameUserSettings()->EnableHDRDisplayOutput(Case.bEnabled);
		FRHIFacts::SetDisplays({MakeHDRTestDisplay(FIntRect(0, 0, 1920, 1080), Case.bHDRDisplay, Case.Luminance)});
		// The luminance differs between cases, so the two-second cache has to expire or a case
		// would see its predecessor's figure.
		Clock->Advance(5.0);
		EXPECT_EQ(IsHDRInEffect(), Case.bInEffect) << Case.What;
		EXPECT_EQ(IsHDROnNonHDRDisplay(), Case.bOnNonHDR) << Case.What;
		EXPECT_EQ(GetDisplayMaxNits(), Case.MaxNits) << Case.What;
	}
}

TEST_F(DisplayHelpersTest, ResolvePeakNits)
{
	StartEngine();
	const auto Resolve = [](const char* Text) { return ResolvePeakNits(Text); };

	// Without a known HDR display, anything but a whole number in range is 1000.
	const TPair<const char*, int32> Fallbacks[] = {
		{"1500", 1500}, {" 2000\t", 2000}, {"100", 100}, {"10000", 10000}, {"+800", 800}, {"0400", 400},
		{"50", 1000}, {"99", 1000}, {"10001", 1000}, {"20000", 1000}, {"99999999999999999999", 1000},
		{"1000.5", 1000}, {"800.", 1000}, {"High", 1000}, {"", 1000}, {"-", 1000}, {"12abc", 1000},
	};
	// The accepted form is a whole number from 100 to 10000, both ends included, with optional
	// surrounding blanks, plus sign or leading zeros. The twenty-digit text exceeds 64 bits and
	// must fall back like any other value out of range, not wrap into it. Out-of-range numbers are
	// replaced, not clamped: 99 gives 1000, not 100.
	for (const auto& [Text, Nits] : Fallbacks)
	{
		EXPECT_EQ(Resolve(Text), Nits) << '"' << Text << '"';
	}

	// On a known HDR display the fallback is its peak.
	EnableHDR();
	// The peak is rounded before it serves as the fallback, so 1399.5 shows up as 1400 in the
	// checks below.
	FRHIFacts::SetDisplays({MakeHDRTestDisplay(FIntRect(0, 0, 1920, 1080), true, 1399.5f)});
	Clock->Advance(5.0);
	for (const char* Text : {"50", "20000", "1000.5", "High"})
	{
		EXPECT_EQ(Resolve(Text), 1400) << Text;
	}
	// The display's peak is a fallback and not a limit: a valid text stands even when it exceeds
	// the 1400 nits of the display.
	EXPECT_EQ(Resolve("1500"), 1500);
}

TEST_F(DisplayHelpersTest, PaperWhiteNits)
{
	// The engine registers the paper white at 0 (not set); the interface luminance is a renderer's.
	IConsoleVariable* PaperWhite = IConsoleManager::Get().FindConsoleVariable(TEXT("r.HDR.PaperWhite"));
	ASSERT_NE(PaperWhite, nullptr);
	ASSERT_EQ(PaperWhite->GetFloat(), 0.0f);
	// The test registers these two variables itself further down, so they must not exist yet.
	// Their absence is also one of the cases being checked.
	ASSERT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("r.HDR.UI.Luminance")), nullptr);
	ASSERT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("r.HDR.UI.Luminance.Mode")), nullptr);
	EXPECT_EQ(GetHDRPaperWhiteNits(), 203.0f) << "no paper white set, no game user settings";

	StartEngine();
	GEngine->GetGameUserSettings()->SetHDRPaperWhiteNits(180.0f);
	EXPECT_EQ(GetHDRPaperWhiteNits(), 180.0f);
	GEngine->GetGameUserSettings()->SetHDRPaperWhiteNits(0.0f);
	EXPECT_EQ(GetHDRPaperWhiteNits(), 203.0f);
	GEngine->GetGameUserSettings()->SetHDRPaperWhiteNits(180.0f);

	{
		// A paper white above 0 set on the console variable takes precedence over the 180 nits in
		// the game user settings.
		PaperWhite->Set(250.0f, ECVF_SetByConsole);
		EXPECT_EQ(GetHDRPaperWhiteNits(), 250.0f);
		PaperWhite->Set(0.0f, ECVF_SetByConsole);
		EXPECT_EQ(GetHDRPaperWhiteNits(), 180.0f) << "not above 0: the game user settings";

		PaperWhite->Set(250.0f, ECVF_SetByConsole);
		// The variable is registered only for the enclosing scope. In mode 1 the paper white of
		// 250 is passed over altogether: with no interface luminance to read, the result goes
		// straight to the game user settings.
		TAutoConsoleVariable<int32> Mode(TEXT("r.HDR.UI.Luminance.Mode"), 1, TEXT("test"));
		EXPECT_EQ(GetHDRPaperWhiteNits(), 180.0f) << "mode 1 reads the interface luminance, which is missing";
		{
			TAutoConsoleVariable<float> UILuminance(TEXT("r.HDR.UI.Luminance"), 300.0f, TEXT("test"));
			EXPECT_EQ(GetHDRPaperWhiteNits(), 300.0f);
			Mode->Set(0, ECVF_SetByConsole);
			EXPECT_EQ(GetHDRPaperWhiteNits(), 250.0f) << "another mode reads the paper white";
		}
	}
	// The console variable belongs to the whole process, so the console layer is taken off again.
	// Its value returns to 0, and the game user settings decide once more.
	PaperWhite->Unset(ECVF_SetByConsole);
	EXPECT_EQ(GetHDRPaperWhiteNits(), 180.0f);
}

// ---- Scalability ----------------------------------------------------------------------------

TEST(ScalabilityHelpersTest, LevelNamesAndCounts)
{
	const TPair<int32, const char*> Names[] = {
		{0, "Low"}, {1, "Medium"}, {2, "High"}, {3, "Epic"}, {4, "Cinematic"}, {5, "Level5"}, {7, "Level7"}, {12, "Level12"},
	};
	// Five levels have names of their own. From 5 on the name is "Level" followed by the number,
	// so a project with extra levels still gets distinct names.
	for (const auto& [Level, Name] : Names)
	{
		EXPECT_EQ(GetScalabilityLevelName(Level).ToString(), Name) << Level;
	}

	// GetGroupLevel returns a pointer into the counts it is given, which is dereferenced within
	// the same expression while the temporary counts still exist.
	for (int32 Group = 0; Group < Scalability::NumGroups; ++Group)
	{
		EXPECT_EQ(GetScalabilityLevelCount(Group), *Scalability::GetGroupLevel(Scalability::GetQualityLevelCounts(), Group)) << Group;
	}
	// An index past the last group or below zero must not reach the lookup. It yields 1, so
	// callers can subtract 1 for a highest level without going negative.
	EXPECT_EQ(GetScalabilityLevelCount(11), 1) << "no such group: at least 1";
	EXPECT_EQ(GetScalabilityLevelCount(-1), 1);
}

TEST_F(DisplayHelpersTest, PendingQualityLevelsWithoutGameUserSettingsAreOneRecord)
{
	UNorvaSettingGameUserSettingsBinding::RemoveApplyCallback();
	Scalability::FQualityLevels& First = GetPendingQualityLevels();
	First.ShadowQuality = 1;
	Scalability::FQualityLevels& Second = GetPendingQualityLevels();
	EXPECT_EQ(&First, &Second);
	EXPECT_EQ(Second.ShadowQuality, 1);
	EXPECT_EQ(UNorvaSettingGameUserSettingsBinding::GetPendingWork(), 0) << "nothing for a flush to apply";
	// The same record is handed out again on later calls, so the edit to 1 is not left behind in
	// it.
	First.ShadowQuality = 3;
}

TEST_F(DisplayHelpersTest, PendingQualityLevelsAreTakenOncePerBatch)
{
	StartEngine();
	UGameUserSettings* UserSettings = GEngine->GetGameUserSettings();
	Scalability::FQualityLevels EngineLevels = Scalability::GetQualityLevels();
	EngineLevels.ShadowQuality = 1;
	EngineLevels.TextureQuality = 2;
	Scalability::SetQualityLevels(EngineLevels);
	// The user settings are made to disagree with the engine, 0 against 1, so that the copy made
	// by the first taking becomes visible.
	UserSettings->ScalabilityQuality.ShadowQuality = 0;
	UNorvaSettingGameUserSettingsBinding::RemoveApplyCallback();

	// The first taking copies the engine's levels into the game user settings and marks the batch.
	Scalability::FQualityLevels& Levels = GetPendingQualityLevels();
	EXPECT_EQ(&Levels, &UserSettings->ScalabilityQuality);
	EXPECT_EQ(Levels.ShadowQuality, 1);
	EXPECT_EQ(Levels.TextureQuality, 2);
	EXPECT_TRUE(UNorvaSettingGameUserSettingsBinding::HasPendingWork(ENorvaSettingsGameUserSettingsWork::QualityLevels));

	// Later takings in the same batch keep the edits of the earlier ones.
	Levels.ShadowQuality = 0;
	// If this second call copied the engine's levels again, ShadowQuality would jump from the
	// edited 0 back to 1.
	GetPendingQualityLevels().TextureQuality = 0;
	EXPECT_EQ(UserSettings->ScalabilityQuality.ShadowQuality, 0);
	EXPECT_EQ(UserSettings->ScalabilityQuality.TextureQuality, 0);

	// A new batch starts from the engine's levels again.
	UNorvaSettingGameUserSettingsBinding::RemoveApplyCallback();
	// The edits were never applied to the engine, so its shadow level is still 1, and the copy
	// overwrites the 0 left in the user settings.
	EXPECT_EQ(GetPendingQualityLevels().ShadowQuality, 1);
}
