// The theme library: contrast and colour arithmetic, surface and pill
// brushes, theme listeners on any user widget, the font-coverage test and
// the entrance and exit animations.

#include "Theme/ThemeTestSupport.h"
#include "Theme/ThemeTestTypes.h"

#include "Misc/CoreFrame.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Rendering/SlateRenderer.h"
#include "Theme/NorvaSettingsCoreUIThemeColors.h"
#include "Theme/NorvaSettingsCoreUIThemeLibrary.h"

namespace
{
using namespace ThemeTesting;
using ERole = ENorvaSettingsCoreUIColorRole;

// Adds nothing to its base. It gives these tests a suite name of their own, which googletest takes
// from the fixture class.
class FThemeLibraryTest : public FThemeEngineTest
{
};
} // namespace

TEST(NorvaSettingsCoreUIThemeColors, ContrastFollowsWcagAndCompositesOverTheGround)
{
	using namespace NorvaSettingsCoreUI;
	// White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21. The swapped
	// call below must give the same, since the lighter colour goes on top whichever argument it
	// is.
	EXPECT_DOUBLE_EQ(ContrastRatio(FLinearColor::White, FLinearColor::Black), 21.0);
	EXPECT_DOUBLE_EQ(ContrastRatio(FLinearColor::Black, FLinearColor::White), 21.0);
	const FLinearColor Accent = MakeColorFromHex("FF6000");
	EXPECT_DOUBLE_EQ(ContrastRatio(Accent, Accent), 1.0);
	EXPECT_DOUBLE_EQ(ContrastRatio(Accent, FLinearColor::Black), ContrastRatio(FLinearColor::Black, Accent));
	EXPECT_DOUBLE_EQ(ContrastRatio(FLinearColor(1.f, 1.f, 1.f, 0.f), FLinearColor::Black), 21.0) << "alpha is ignored";
	// A transparent foreground is the ground itself; alphas above 1 count as 1.
	EXPECT_DOUBLE_EQ(ContrastRatioOver(FLinearColor(1.f, 1.f, 1.f, 0.f), FLinearColor::Black, FLinearColor::White), 1.0);
	// If the alpha of 3 were not limited, the white behind would be weighted by 1 - 3 = -2.
	// Counted as 1, it leaves the black ground opaque and the ratio at 21.
	EXPECT_DOUBLE_EQ(ContrastRatioOver(FLinearColor::White, FLinearColor(0.f, 0.f, 0.f, 3.f), FLinearColor::White), 21.0);
	// High contrast: black surfaces on either scene, black key caps, so white reads at 21.
	EXPECT_DOUBLE_EQ(GetKeyCapContrast(UNorvaSettingsCoreUIThemeSubsystem::MakePresetTheme(FName("HighContrast")), FLinearColor::White), 21.0);

	// The base is half transparent, yet both blends below come out with alpha 1: the result is an
	// opaque colour whatever the base's own alpha.
	const FLinearColor Base(0.2f, 0.4f, 0.6f, 0.5f);
	EXPECT_EQ(BlendColorOver(FLinearColor(1.f, 0.f, 0.f, 0.f), Base), FLinearColor(0.2f, 0.4f, 0.6f, 1.f));
	EXPECT_EQ(BlendColorOver(FLinearColor(1.f, 0.f, 0.f, 1.f), Base), FLinearColor(1.f, 0.f, 0.f, 1.f));

	// An amount of 0 still goes through a conversion that may round, so the two colours are
	// compared as 8-bit values and not as floats.
	const FLinearColor Same = LightenColor(Accent, 0.f);
	EXPECT_EQ(Same.ToFColorSRGB(), Accent.ToFColorSRGB()) << "unchanged up to 8-bit rounding";
	EXPECT_EQ(LightenColor(FLinearColor(0.1f, 0.2f, 0.3f, 0.25f), 1.f), FLinearColor(1.f, 1.f, 1.f, 0.25f));
	// Half of 255 is 127.5, rounded to 128. The step is taken on the encoded sRGB values; half of
	// the way in linear light would encode to about 188.
	EXPECT_EQ(LightenColor(MakeColorFromHex("000000"), 0.5f).ToFColorSRGB(), FColor(128, 128, 128)) << "half of the way, rounded";
	EXPECT_EQ(LightenColor(MakeColorFromHex("000000"), 7.f), LightenColor(MakeColorFromHex("000000"), 1.f)) << "the amount is clamped";
}

TEST_F(FThemeLibraryTest, SurfaceBrushesOutlineInHighContrastAndDrawNothingWhenInvisible)
{
	UNorvaSettingsCoreUIThemeSubsystem* Subsystem = StartEngine();
	ASSERT_NE(Subsystem, nullptr);
	UNorvaSettingsCoreUITheme* Theme = NewTheme();
	// Both palettes get a fully transparent fill, so whatever is drawn below comes from the
	// outline and not from the surface.
	Theme->Colors.SurfaceSunken = FLinearColor(0.f, 0.f, 0.f, 0.f);
	Theme->HighContrastColors.SurfaceSunken = FLinearColor(0.f, 0.f, 0.f, 0.f);
	Subsystem->SetTheme(Theme);

	// With no outline asked for and an invisible fill, the brush must draw nothing at all, not an
	// empty rounded box.
	const FSlateBrush Invisible = UNorvaSettingsCoreUIThemeLibrary::MakeSurfaceBrush(ERole::SurfaceSunken, ENorvaSettingsCoreUIRadius::Medium, false);
	EXPECT_EQ(Invisible.DrawAs, ESlateBrushDrawType::NoDrawType);
	const FSlateBrush Outlined = UNorvaSettingsCoreUIThemeLibrary::MakeSurfaceBrush(ERole::SurfaceSunken, ENorvaSettingsCoreUIRadius::Medium, true);
	EXPECT_EQ(Outlined.DrawAs, ESlateBrushDrawType::RoundedBox);
	EXPECT_EQ(Outlined.OutlineSettings.Color.GetSpecifiedColor(), Theme->Colors.Outline);
	EXPECT_FLOAT_EQ(Outlined.OutlineSettings.Width, Theme->Shape.HairlineWidth);
	EXPECT_EQ(Outlined.OutlineSettings.CornerRadii, FVector4(Theme->Shape.RadiusMedium));

	// The same invisible surface, again without asking for an outline, now gets one: high contrast
	// forces a width of 2 in the high-contrast palette's outline colour. The pill radius is
	// expressed by the rounding type and not by corner radii.
	Subsystem->SetHighContrast(true);
	const FSlateBrush Contrast = UNorvaSettingsCoreUIThemeLibrary::MakeSurfaceBrush(ERole::SurfaceSunken, ENorvaSettingsCoreUIRadius::Pill, false);
	EXPECT_EQ(Contrast.DrawAs, ESlateBrushDrawType::RoundedBox);
	EXPECT_EQ(Contrast.OutlineSettings.Color.GetSpecifiedColor(), Theme->HighContrastColors.Outline);
	EXPECT_FLOAT_EQ(Contrast.OutlineSettings.Width, 2.f);
	EXPECT_EQ(Contrast.OutlineSettings.RoundingType, ESlateBrushRoundingType::HalfHeightRadius);
	EXPECT_EQ(UNorvaSettingsCoreUIThemeLibrary::GetThemeColor(ERole::Text), Theme->HighContrastColors.Text);

	// A negative outline width counts as no outline, so an opaque outline colour does not make the
	// brush visible. The next brush is the opposite case: its fill alone is enough to draw.
	EXPECT_EQ(NorvaSettingsCoreUI::MakePillBrush(FLinearColor::Transparent, FLinearColor::White, -1.f).DrawAs, ESlateBrushDrawType::NoDrawType);
	const FSlateBrush Pill = NorvaSettingsCoreUI::MakePillBrush(FLinearColor::Red, FLinearColor::Transparent, 0.f);
	EXPECT_EQ(Pill.TintColor.GetSpecifiedColor(), FLinearColor::Red);
	EXPECT_EQ(Pill.OutlineSettings.RoundingType, ESlateBrushRoundingType::HalfHeightRadius);
}

TEST_F(FThemeLibraryTest, AListeningWidgetShownAgainCatchesUpOnceOnPreConstruct)
{
	UNorvaSettingsCoreUIThemeSubsystem* Subsystem = StartEngine();
	ASSERT_NE(Subsystem, nullptr);
	UTestThemedWidget* Widget = CreateWidget<UTestThemedWidget>(Loop.GetGameInstance());
	UTestScriptedThemedWidget* Scripted = CreateWidget<UTestScriptedThemedWidget>(Loop.GetGameInstance());
	EXPECT_EQ(UNorvaSettingsCoreUIThemeLibrary::ListenToTheme(nullptr), nullptr);
	UNorvaSettingsCoreUIThemeListenerExtension* Listener = UNorvaSettingsCoreUIThemeLibrary::ListenToTheme(Widget);
	ASSERT_NE(Listener, nullptr);
	EXPECT_EQ(UNorvaSettingsCoreUIThemeLibrary::ListenToTheme(Widget), Listener) << "one listener per widget";
	UNorvaSettingsCoreUIThemeLibrary::ListenToTheme(Scripted);

	// The Slate widgets are held as a screen would hold them.
	TSharedPtr<SWidget> Shown = Widget->TakeWidget();
	const TSharedRef<SWidget> ScriptedShown = Scripted->TakeWidget();
	// A count of 1 after this change also shows that taking the widget for the first time made no
	// call of its own.
	Subsystem->SetDensity(ENorvaSettingsCoreUIDensity::Large);
	EXPECT_EQ(Widget->CodeCalls, 1);
	EXPECT_EQ(Scripted->ScriptCalls, 1) << "the Blueprint implementation runs instead of the code one";
	EXPECT_EQ(Scripted->CodeCalls, 0);

	// Off screen through two changes, then shown again: one catch-up.
	Widget->ReleaseSlateResources(true);
	// This is the strong reference the test holds. It has to go as well as the widget's own
	// resources, so that the next TakeWidget constructs a new Slate widget and runs PreConstruct
	// again.
	Shown.Reset();
	// The widget last saw Large and the two changes end at Standard, so there is something to
	// catch up with. The count stays at 1 while it is off screen and rises by one, not two, when
	// it is shown.
	Subsystem->SetDensity(ENorvaSettingsCoreUIDensity::Compact);
	Subsystem->SetDensity(ENorvaSettingsCoreUIDensity::Standard);
	EXPECT_EQ(Widget->CodeCalls, 1);
	Shown = Widget->TakeWidget();
	EXPECT_EQ(Widget->CodeCalls, 2);
	Subsystem->SetDensity(ENorvaSettingsCoreUIDensity::Large);
	EXPECT_EQ(Widget->CodeCalls, 3) << "listening again after construct";

	// Added to a widget already on screen: it listens at once.
	UTestThemedWidget* Late = CreateWidget<UTestThemedWidget>(Loop.GetGameInstance());
	// Taken before ListenToTheme, so PreConstruct has already passed and cannot start the
	// listening; attaching has to do it. The final count of 1 comes from the density change alone.
	const TSharedRef<SWidget> LateShown = Late->TakeWidget();
	UNorvaSettingsCoreUIThemeLibrary::ListenToTheme(Late);
	Subsystem->SetDensity(ENorvaSettingsCoreUIDensity::Compact);
	EXPECT_EQ(Late->CodeCalls, 1);
}

TEST_F(FThemeLibraryTest, EntranceAndExitAnimationsAreTimedByTheTheme)
{
	UNorvaSettingsCoreUIThemeSubsystem* Subsystem = StartEngine();
	ASSERT_NE(Subsystem, nullptr);
	UTestThemedWidget* Widget = CreateWidget<UTestThemedWidget>(Loop.GetGameInstance());
	NorvaSettingsCoreUI::PlayEnterFromBelow(Widget);
	EXPECT_FLOAT_EQ(Widget->GetRenderOpacity(), 0.f) << "the start shows at once";
	EXPECT_DOUBLE_EQ(Widget->RenderTransform.Translation.Y, 16.0);
	// 0.09 s is half of the 0.18 s duration, so both values must lie between their start and end.
	// The second frame of 0.09 s reaches the end exactly.
	Loop.RunFrames(1, 0.09);
	EXPECT_GT(Widget->GetRenderOpacity(), 0.f);
	EXPECT_LT(Widget->RenderTransform.Translation.Y, 16.0);
	Loop.RunFrames(1, 0.09);
	EXPECT_FLOAT_EQ(Widget->GetRenderOpacity(), 1.f) << "Ember's standard duration, 0.18 s";
	EXPECT_DOUBLE_EQ(Widget->RenderTransform.Translation.Y, 0.0);
	// A finished animation must leave the shared list, or it would go on being stepped and affect
	// later counts.
	EXPECT_EQ(FNorvaSettingsCoreUITweens::Get().Num(), 0);

	Subsystem->SetDensity(ENorvaSettingsCoreUIDensity::Large);
	NorvaSettingsCoreUI::PlayEnterFromAbove(Widget);
	// From above means a negative offset, and Large scales it: 16 * 1.3 = 20.8. The factor is
	// written as a float because its rounding survives in the double; 1.3 as a double would miss
	// this comparison.
	EXPECT_DOUBLE_EQ(Widget->RenderTransform.Translation.Y, -16.0 * 1.3f);
	// 0.2 s is more than the 0.18 s duration, so this entrance is over before the next one starts
	// on the same widget.
	Loop.RunFrames(2, 0.1);

	// Reduced motion: the movement jumps, the fade still runs, at most 0.1 s.
	Preference(TEXT("norva.ui.motion")).Set(TEXT("0"), ECVF_SetByConsole);
	NorvaSettingsCoreUI::PlayEnterFromBelow(Widget);
	EXPECT_DOUBLE_EQ(Widget->RenderTransform.Translation.Y, 0.0);
	EXPECT_FLOAT_EQ(Widget->GetRenderOpacity(), 0.f);
	// One frame of 0.1 s is just the limit for a reduced fade. With the full 0.18 s the opacity
	// would still be below 1 here.
	Loop.RunFrames(1, 0.1);
	EXPECT_FLOAT_EQ(Widget->GetRenderOpacity(), 1.f);

	int32 Calls = 0;
	// The exit has to start from the opacity the widget has, so a value other than 1 is set to
	// reveal a jump at its start.
	Widget->SetRenderOpacity(0.8f);
	NorvaSettingsCoreUI::PlayExitThen(Widget, [&Calls] { ++Calls; });
	EXPECT_FLOAT_EQ(Widget->GetRenderOpacity(), 0.8f);
	Loop.RunFrames(1, 0.05);
	// Reduced motion is still set, so 0.05 s is half of the 0.1 s fade. CubicIn cubes the time:
	// 0.5 gives 0.125, and 0.8 - 0.8 * 0.125 = 0.7.
	EXPECT_NEAR(Widget->GetRenderOpacity(), 0.8f - 0.8f * NorvaSettingsCoreUI::Ease(ENorvaSettingsCoreUIEase::CubicIn, 0.5f), 1e-5);
	EXPECT_EQ(Calls, 0);
	Loop.RunFrames(1, 0.05);
	EXPECT_EQ(Calls, 1);
	EXPECT_FLOAT_EQ(Widget->GetRenderOpacity(), 0.f);

	// A widget that goes during its exit still runs the callback, once.
	UTestThemedWidget* Leaving = CreateWidget<UTestThemedWidget>(Loop.GetGameInstance());
	NorvaSettingsCoreUI::PlayExitThen(Leaving, [&Calls] { ++Calls; });
	Loop.RunFrames(1, 0.02);
	// The widget is destroyed 0.02 s into its exit. The callback holds Calls by reference, so the
	// frames below also make sure it has run before this function returns.
	Leaving->MarkAsGarbage();
	CollectGarbage();
	// More frames than the fade needs, so that a callback run a second time would show as 3.
	Loop.RunFrames(3, 0.1);
	EXPECT_EQ(Calls, 2) << "the callback outlives the widget";
	EXPECT_EQ(FNorvaSettingsCoreUITweens::Get().Num(), 0);
}

// Uses no engine fixture, because the first check needs a process state in which Slate is not yet
// running.
TEST(NorvaSettingsCoreUIThemeFonts, CoverageIsAskedOfTheFontOnlyOnceSlateRuns)
{
	const FText Latin = FText::FromString("Deutsch");
	const FText Unknown = FText::FromString("\xF3\xB0\x80\x80"); // U+F0000, private use: no face has it
	// Without Slate there is no font to ask, and the answer is then yes. The last line of the test
	// asks the same question again and gets no.
	EXPECT_TRUE(NorvaSettingsCoreUI::CanFontShowText(Unknown, ENorvaSettingsCoreUITextRole::Value)) << "before Slate runs";
	const FScopedSlate Slate;
	// Slate has to exist before it can be given a renderer, and the checks below need both to
	// reach the font's faces.
	FSlateApplication::Get().SetRenderer(MakeShared<FSlateRenderer>());
	EXPECT_TRUE(NorvaSettingsCoreUI::CanFontShowText(Latin, ENorvaSettingsCoreUITextRole::Value));
	EXPECT_TRUE(NorvaSettingsCoreUI::CanFontShowText(FText::FromString(" \t\xE3\x80\x80"), ENorvaSettingsCoreUITextRole::Value))
		<< "white space only, an ideographic space too";
	EXPECT_TRUE(NorvaSettingsCoreUI::CanFontShowText(FText::FromString("\xE6\x97\xA5\xE6\x9C\xAC"), ENorvaSettingsCoreUITextRole::Value))
		<< "Japanese through the default font's fallback";
	EXPECT_FALSE(NorvaSettingsCoreUI::CanFontShowText(Unknown, ENorvaSettingsCoreUITextRole::Value));
}
