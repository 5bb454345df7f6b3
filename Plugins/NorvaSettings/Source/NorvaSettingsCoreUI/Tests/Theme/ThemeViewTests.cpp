// The theme view's answers (colours and focus in high contrast, durations,
// radii, fonts) and the theme binding without a subsystem.

#include "Theme/ThemeTestSupport.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"

namespace
{
using namespace ThemeTesting;
using ERole = ENorvaSettingsCoreUIColorRole;
using EFocus = ENorvaSettingsCoreUIFocusStyle;

// Fills a view by hand, so these tests need no engine or subsystem. The view keeps a pointer to
// the theme, and later edits of the theme show through it.
FNorvaSettingsCoreUIThemeView ViewOf(const UNorvaSettingsCoreUITheme* Theme, bool bHighContrast, float DensityScale = 1.f, float MotionScale = 1.f)
{
	FNorvaSettingsCoreUIThemeView View;
	View.Theme = Theme;
	View.bHighContrast = bHighContrast;
	View.DensityScale = DensityScale;
	View.MotionScale = MotionScale;
	return View;
}
} // namespace

TEST(NorvaSettingsCoreUIThemeView, HighContrastAnswersFromItsPaletteWithAThickRing)
{
	const UNorvaSettingsCoreUITheme* Paper = UNorvaSettingsCoreUIThemeSubsystem::MakePresetTheme(FName("Paper"));
	const FNorvaSettingsCoreUIThemeView Contrast = ViewOf(Paper, true);
	const FNorvaSettingsCoreUIThemeView Normal = ViewOf(Paper, false);
	// Roles are walked by number from 0 to 21; one added beyond that is not compared until this
	// bound grows.
	for (int32 Role = 0; Role < 22; ++Role)
	{
		EXPECT_EQ(Contrast.GetColor(ERole(Role)), Paper->HighContrastColors.GetColor(ERole(Role))) << Role;
		EXPECT_EQ(Normal.GetColor(ERole(Role)), Paper->Colors.GetColor(ERole(Role))) << Role;
	}
	// High contrast puts its own ring of width 3 in place of Paper's bar of width 4.
	EXPECT_EQ(Contrast.GetFocusStyle(), EFocus::Ring);
	EXPECT_FLOAT_EQ(Contrast.GetFocusWidth(), 3.f);
	EXPECT_EQ(Normal.GetFocusStyle(), EFocus::Bar);
	EXPECT_FLOAT_EQ(Normal.GetFocusWidth(), 4.f);
	EXPECT_FLOAT_EQ(Normal.GetColorWithOpacity(ERole::Text, 2.f).A, 2.f) << "opacity is not clamped";

	UNorvaSettingsCoreUITheme* Filled = NewTheme();
	Filled->Shape.FocusStyle = EFocus::Fill;
	// A filled focus changes the text role along with the background. In high contrast the ring
	// replaces the fill, so the role passed in comes back unchanged.
	EXPECT_EQ(ViewOf(Filled, false).GetFocusedFillRole(), ERole::Accent);
	EXPECT_EQ(ViewOf(Filled, false).GetFocusedTextRole(ERole::TextMuted), ERole::OnAccent);
	EXPECT_EQ(ViewOf(Filled, true).GetFocusedFillRole(), ERole::FocusFill) << "high contrast always rings";
	EXPECT_EQ(ViewOf(Filled, true).GetFocusedTextRole(ERole::TextMuted), ERole::TextMuted);

	Filled->Behaviour.ShowOptionDots = ENorvaSettingsCoreUIOptionDots::Never;
	// The argument is the template's own wish: Never overrules it, TemplateDefault passes it on.
	EXPECT_FALSE(ViewOf(Filled, false).ShouldShowOptionDots(true));
	Filled->Behaviour.ShowOptionDots = ENorvaSettingsCoreUIOptionDots::TemplateDefault;
	EXPECT_TRUE(ViewOf(Filled, false).ShouldShowOptionDots(true));
	Filled->MarkAsGarbage();
}

TEST(NorvaSettingsCoreUIThemeView, DurationsRadiiAndFontsFollowMotionAndDensity)
{
	const UNorvaSettingsCoreUITheme* Ember = GetDefault<UNorvaSettingsCoreUITheme>();
	// At motion 0 a duration is capped at 0.1 s, not removed: 0.28 becomes 0.1, while 0.05 is
	// already shorter and stays. Otherwise it is multiplied, 0.28 * 0.5 = 0.14.
	const struct
	{
		float MotionScale, Seconds, Expected;
	} Durations[] = {{0.f, 0.28f, 0.1f}, {0.f, 0.05f, 0.05f}, {0.5f, 0.28f, 0.14f}, {1.f, 0.18f, 0.18f}};
	for (const auto& Case : Durations)
	{
		EXPECT_FLOAT_EQ(ViewOf(Ember, false, 1.f, Case.MotionScale).ScaleDuration(Case.Seconds), Case.Expected) << Case.MotionScale;
	}

	const FNorvaSettingsCoreUIThemeView Large = ViewOf(Ember, false, 1.3f);
	// A fixed radius grows with density, 8 * 1.3 = 10.4, whereas a pill is half its height, 48 / 2
	// = 24. A negative height and a value outside the enum both give 0.
	EXPECT_FLOAT_EQ(Large.GetRadius(ENorvaSettingsCoreUIRadius::Large), 8.f * 1.3f);
	EXPECT_FLOAT_EQ(Large.GetRadius(ENorvaSettingsCoreUIRadius::Pill, 48.f), 24.f) << "half the height at any density";
	EXPECT_FLOAT_EQ(Large.GetRadius(ENorvaSettingsCoreUIRadius::Pill, -4.f), 0.f);
	EXPECT_FLOAT_EQ(Large.GetRadius(ENorvaSettingsCoreUIRadius::None, 48.f), 0.f);
	EXPECT_FLOAT_EQ(Large.GetRadius(ENorvaSettingsCoreUIRadius(9)), 0.f);

	const FSlateFontInfo Display = Large.GetFont(ENorvaSettingsCoreUITextRole::Display);
	EXPECT_EQ(Display.FontObject, nullptr) << "no font asset: the engine's default font";
	EXPECT_EQ(Display.TypefaceFontName, FName("Black"));
	// The size scales, 40 * 1.3 = 52; the letter spacing below stays at 20.
	EXPECT_FLOAT_EQ(Display.Size, 40.f * 1.3f);
	EXPECT_EQ(Display.LetterSpacing, 20);

	UNorvaSettingsCoreUITheme* Theme = NewTheme();
	// Chosen to fall under the minimum: 0.5 * 0.9 = 0.45, which is raised to 1.
	Theme->TextRoles.Caption.Size = 0.5f;
	Theme->TextRoles.Value.Slot = ENorvaSettingsCoreUIFontSlot::Mono;
	Theme->TextRoles.Label.Typeface = NAME_None;
	UFont* Primary = NewObject<UFont>();
	Theme->PrimaryFont = Primary;
	const FNorvaSettingsCoreUIThemeView Compact = ViewOf(Theme, false, 0.9f);
	EXPECT_FLOAT_EQ(Compact.GetFont(ENorvaSettingsCoreUITextRole::Caption).Size, 1.f) << "never below 1";
	EXPECT_EQ(Compact.GetFont(ENorvaSettingsCoreUITextRole::Caption).FontObject, Primary);
	EXPECT_EQ(Compact.GetFont(ENorvaSettingsCoreUITextRole::Value).TypefaceFontName, FName("Mono")) << "no mono font: the default's mono face";
	// Compact is not rebuilt: it sees the cleared font through its theme pointer. With neither a
	// font nor a typeface name, Label falls back to Regular.
	Theme->PrimaryFont = nullptr;
	EXPECT_EQ(Compact.GetFont(ENorvaSettingsCoreUITextRole::Label).TypefaceFontName, FName("Regular"));
	Theme->MarkAsGarbage();
}

TEST(NorvaSettingsCoreUIThemeView, WithoutASubsystemABindingStaysEmpty)
{
	// A precondition: an engine left running by an earlier test would make the binding succeed.
	ASSERT_EQ(UNorvaSettingsCoreUIThemeSubsystem::Get(), nullptr);
	FNorvaSettingsCoreUIThemeBinding Binding;
	// A stale number, so that the 0 after MarkCurrent is visibly written and not just the initial
	// value.
	Binding.Generation = 7;
	Binding.Bind([] {});
	EXPECT_FALSE(Binding.IsBound());
	Binding.MarkCurrent();
	EXPECT_EQ(Binding.Generation, 0);
	EXPECT_EQ(UNorvaSettingsCoreUIThemeSubsystem::GetActiveTheme(), GetDefault<UNorvaSettingsCoreUITheme>());
	EXPECT_EQ(UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView().Layout, FName("Tabs"));
}
