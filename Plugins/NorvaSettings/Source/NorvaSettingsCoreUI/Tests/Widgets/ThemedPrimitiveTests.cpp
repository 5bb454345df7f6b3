// Themed text, surface, shadow and pointer button: what each takes from the
// theme view, the clamps of their setters, and the brush helpers.

#include "Widgets/WidgetTestSupport.h"

#include "Widgets/Input/SButton.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"
#include "Widgets/NorvaSettingsCoreUIPointerButton.h"
#include "Widgets/NorvaSettingsCoreUIShadow.h"
#include "Widgets/NorvaSettingsCoreUISurface.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
using namespace WidgetTesting;
using ERole = ENorvaSettingsCoreUIColorRole;
using ERadius = ENorvaSettingsCoreUIRadius;

// Adds nothing to the shared fixture. It exists because TEST_F takes the suite name from the
// class, so these tests get a suite of their own on the same setup.
class FThemedPrimitiveTest : public FWidgetTest
{
};

// Checks both halves of an empty brush: NoDrawType keeps it from being painted, and a zero image
// size keeps it from asking for room in the layout. A brush that is merely transparent fails this
// check.
bool DrawsNothing(const FSlateBrush& Brush) { return Brush.DrawAs == ESlateBrushDrawType::NoDrawType && Brush.ImageSize.IsZero(); }
} // namespace

TEST(NorvaSettingsCoreUIBrushes, ThemeBoxBrushDrawsNothingOnlyWhenFillAndOutlineAreInvisible)
{
	const FNorvaSettingsCoreUIThemeView View;
	const FLinearColor Clear = FLinearColor::Transparent, Red(1.f, 0.f, 0.f, 1.f);
	EXPECT_TRUE(DrawsNothing(NorvaSettingsCoreUI::MakeNoBrush()));
	// The width of 2 does not count here, because an outline without alpha is as invisible as the
	// fill. The next two cases turn this round: a visible red outline whose width comes out as 0.
	EXPECT_TRUE(DrawsNothing(NorvaSettingsCoreUI::MakeThemeBoxBrush(View, ERadius::Small, Clear, Clear, 2.f)));
	EXPECT_TRUE(DrawsNothing(NorvaSettingsCoreUI::MakeThemeBoxBrush(View, ERadius::Small, Clear, Red, 0.f))) << "an outline of no width";
	EXPECT_TRUE(DrawsNothing(NorvaSettingsCoreUI::MakeThemeBoxBrush(View, ERadius::Small, Clear, Red, -3.f))) << "a negative width is 0";

	// One visible part is enough to get a real box: the fill stays clear, but a red outline 1.5
	// wide has to be drawn, with the corner radius looked up in the view's shape.
	const FSlateBrush Outlined = NorvaSettingsCoreUI::MakeThemeBoxBrush(View, ERadius::Medium, Clear, Red, 1.5f);
	EXPECT_EQ(Outlined.DrawAs, ESlateBrushDrawType::RoundedBox);
	EXPECT_EQ(Outlined.OutlineSettings.Width, 1.5f);
	EXPECT_EQ(Outlined.OutlineSettings.CornerRadii, FVector4(View.GetShape().RadiusMedium));
	EXPECT_EQ(Outlined.OutlineSettings.RoundingType, ESlateBrushRoundingType::FixedRadius);

	// The opposite mix, a fill with no outline. A pill has no radius to look up, so the rounding
	// type carries the shape and follows the height of the widget.
	const FSlateBrush Pill = NorvaSettingsCoreUI::MakeThemeBoxBrush(View, ERadius::Pill, Red, Clear, 0.f);
	EXPECT_EQ(Pill.TintColor.GetSpecifiedColor(), Red);
	EXPECT_EQ(Pill.OutlineSettings.RoundingType, ESlateBrushRoundingType::HalfHeightRadius) << "a pill rounds with half its height";
}

TEST_F(FThemedPrimitiveTest, TextTakesFontColourCaseAndLineHeightFromItsRoles)
{
	Theme->SetPreset(FName("Tactical"));
	Theme->SetDensity(ENorvaSettingsCoreUIDensity::Large);
	// All setters run before TakeWidget, so the first styling already has to include the size
	// override and both roles.
	UNorvaSettingsCoreUIText* Text = Make<UNorvaSettingsCoreUIText>();
	Text->SetText(FText::FromString("Apply changes"));
	Text->SetSizeOverrides(18.f, 0.f);
	Text->SetRoles(ENorvaSettingsCoreUITextRole::Button, ERole::Accent);
	Text->TakeWidget();

	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Text);
	// 18 x 1.3 = 23.4, so the density scales the override as well and not just the role's own
	// size. The tolerance allows for float rounding.
	EXPECT_NEAR(Text->Font.Size, 23.4f, 1e-4f) << "the override times the density scale 1.3";
	EXPECT_EQ(Text->LineHeightPercentage, View.GetTextStyle(ENorvaSettingsCoreUITextRole::Button).LineHeight);
	EXPECT_FALSE(Text->ApplyLineHeightToBottomLine);
	EXPECT_EQ(Text->ShadowOffset, FVector2D::ZeroVector);
	EXPECT_EQ(Text->ColorAndOpacity.GetSpecifiedColor(), View.GetColor(ERole::Accent));
	ASSERT_EQ(View.GetTextStyle(ENorvaSettingsCoreUITextRole::Button).Case, ENorvaSettingsCoreUITextCase::Upper) << "Tactical's buttons";
	EXPECT_EQ(Text->GetTextTransformPolicy(), ETextTransformPolicy::ToUpper);
	EXPECT_EQ(Text->GetText().ToString(), "Apply changes") << "the case is shown, not stored";
	// TakeWidget hands back the Slate widget made above, so this reads the live text block. The
	// extension at the bottom widens the culling bounds, so that glyphs reaching below the block's
	// own box are still painted.
	EXPECT_GT(StaticCastSharedRef<STextBlock>(Text->TakeWidget())->GetCullingBoundsExtension().Bottom, 0.f);

	// An opacity above 1 is stored as 1. The 0.5 that follows multiplies the alpha of the role's
	// colour instead of replacing it, so a role with an alpha of 0.8 would show at 0.4.
	Text->SetColorOpacity(1.5f);
	EXPECT_EQ(Text->GetColorOpacity(), 1.f);
	Text->SetColorOpacity(0.5f);
	EXPECT_FLOAT_EQ(Text->ColorAndOpacity.GetSpecifiedColor().A, View.GetColor(ERole::Accent).A * 0.5f);

	// A theme change restyles it.
	Theme->SetPreset(FName("Paper"));
	// Both the case and the colour must come from the new theme, while the opacity of 0.5 set
	// earlier belongs to the widget and has to survive the restyle.
	EXPECT_EQ(Text->GetTextTransformPolicy(), ETextTransformPolicy::None);
	const FNorvaSettingsCoreUIThemeView Paper = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Text);
	EXPECT_EQ(Text->ColorAndOpacity.GetSpecifiedColor(), Paper.GetColorWithOpacity(ERole::Accent, 0.5f));
}

TEST_F(FThemedPrimitiveTest, SurfaceBrushFollowsFillOutlineAndHighContrast)
{
	// No setter is called before the first checks, so they pin down the defaults: filled with the
	// Surface role and rounded with the large radius.
	UNorvaSettingsCoreUISurface* Surface = Make<UNorvaSettingsCoreUISurface>();
	Surface->TakeWidget();
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Surface);
	EXPECT_EQ(Surface->Background.TintColor.GetSpecifiedColor(), View.GetColor(ERole::Surface));
	EXPECT_EQ(Surface->Background.OutlineSettings.CornerRadii, FVector4(View.GetShape().RadiusLarge));

	// Unfilled with an outline: only the outline, a hairline wide.
	Surface->SetFilled(false);
	Surface->SetOutline(true, ERole::OutlineStrong);
	// Only the alpha is compared, since the other channels of an invisible fill do not matter.
	EXPECT_EQ(Surface->Background.TintColor.GetSpecifiedColor().A, 0.f);
	EXPECT_EQ(Surface->Background.OutlineSettings.Color.GetSpecifiedColor(), View.GetColor(ERole::OutlineStrong));
	EXPECT_EQ(Surface->Background.OutlineSettings.Width, View.GetShape().HairlineWidth);

	// The same role on an unfilled surface turns the fill on.
	Surface->SetOutline(false, ERole::Outline);
	// The fill role has been Surface from the start and only the filled flag is off. A setter that
	// returned early because the role is unchanged would leave the surface unfilled.
	Surface->SetFillRole(ERole::Surface);
	EXPECT_TRUE(Surface->IsFilled());

	Theme->SetHighContrast(true);
	// Resolved again because the view above is a copy from before the switch and still carries the
	// normal contrast.
	const FNorvaSettingsCoreUIThemeView Contrast = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Surface);
	ASSERT_TRUE(Contrast.bHighContrast);
	// The surface's own outline was turned off above, so the 2 unit edge seen here can only come
	// from high contrast. The Accent fill that follows must take that edge away again.
	Surface->SetFillRole(ERole::SurfaceRaised);
	EXPECT_EQ(Surface->Background.OutlineSettings.Color.GetSpecifiedColor(), Contrast.GetColor(ERole::Outline)) << "though not outlined";
	EXPECT_EQ(Surface->Background.OutlineSettings.Width, 2.f);
	Surface->SetFillRole(ERole::Accent);
	EXPECT_EQ(Surface->Background.OutlineSettings.Width, 0.f) << "an accent fill keeps its own edge";
}

TEST_F(FThemedPrimitiveTest, ShadowDrawsFromElevationTwoAndNeverInHighContrast)
{
	UNorvaSettingsCoreUIShadow* Shadow = Make<UNorvaSettingsCoreUIShadow>();
	Shadow->SetContent(Make<UNorvaSettingsCoreUISurface>());
	// The padding leaves 50 units around the content, more than the 24 + 8 = 32 units that the
	// shadow reaches below it.
	Show(SNew(SBox).Padding(FMargin(50.f))[Shadow->TakeWidget()]);
	const TSharedPtr<SNorvaSettingsCoreUIShadowBox> Box = Shadow->GetShadowBox();
	ASSERT_TRUE(Box);

	// Elevation 2: the theme's soft shadow, 24 units around and 8 down, under the content.
	EXPECT_EQ(Box->GetShadowBrush().GetResourceObject(), Theme->GetShadowTexture());
	EXPECT_EQ(Box->GetShadowSpread(), 24.f);
	EXPECT_EQ(Box->GetShadowOffsetY(), 8.f);
	// The first element painted has to be the shadow. If the content came first, the texture check
	// below would fail.
	const FSlateDrawElement& ShadowElement = Elements()[0];
	EXPECT_EQ(ShadowElement.GetBrush().GetResourceObject(), Theme->GetShadowTexture());
	const FSlateRect Bounds = ShadowElement.GetRenderBoundingRect();
	const FSlateRect Content = Box->GetCachedGeometry().GetLayoutBoundingRect();
	// The shadow's box is the content's box grown by the spread and then moved down by the offset.
	// With a content top at 50 it starts at 50 + 8 - 24 = 34, and at the bottom both values add up
	// to 32.
	EXPECT_NEAR(Bounds.Left, Content.Left - 24.0, 1e-3);
	EXPECT_NEAR(Bounds.Top, Content.Top + 8.0 - 24.0, 1e-3);
	EXPECT_NEAR(Bounds.Right, Content.Right + 24.0, 1e-3);
	EXPECT_NEAR(Bounds.Bottom, Content.Bottom + 8.0 + 24.0, 1e-3);
	EXPECT_LT(ShadowElement.GetLayer(), Elements().Last().GetLayer()) << "the content paints above it";

	// Asked is what the setter gets and Stored is what the getter must return: -5 is raised to 0
	// and 7 is lowered to 3.
	struct FCase
	{
		int32 Asked, Stored;
		bool bShadow;
		float Spread;
	};
	// Below elevation 2 the spread stays at 24 and only the colour's alpha drops to 0. The list
	// ends with 2, so the shadow is visible again before the high contrast check; otherwise that
	// check would pass without proving anything.
	for (const FCase& Case : {FCase{-5, 0, false, 24.f}, FCase{1, 1, false, 24.f}, FCase{7, 3, true, 32.f}, FCase{2, 2, true, 24.f}})
	{
		Shadow->SetElevation(Case.Asked);
		EXPECT_EQ(Shadow->GetElevation(), Case.Stored) << Case.Asked;
		EXPECT_EQ(Box->GetShadowColor().A > 0.f, Case.bShadow) << Case.Asked;
		EXPECT_EQ(Box->GetShadowSpread(), Case.Spread) << Case.Asked;
	}
	// No setter of the shadow is called after this, so the box has to follow the theme change by
	// itself.
	Theme->SetHighContrast(true);
	EXPECT_EQ(Box->GetShadowColor().A, 0.f) << "high contrast draws no shadow";
}

TEST_F(FThemedPrimitiveTest, PointerButtonTakesNoFocusAndShowsFillsOnlyWithHoverFill)
{
	UNorvaSettingsCoreUIPointerButton* Button = Make<UNorvaSettingsCoreUIPointerButton>();
	const TSharedRef<SWidget> Slate = Button->TakeWidget();
	// On screen first, so that the refused focus below is the button's own doing and not due to a
	// widget without a window.
	Show(Slate);
	EXPECT_FALSE(Slate->SupportsKeyboardFocus());
	EXPECT_FALSE(FSlateApplication::Get().SetUserFocus(0, Slate, EFocusCause::Navigation));

	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Button);
	EXPECT_TRUE(DrawsNothing(Button->GetStyle().Normal));
	EXPECT_TRUE(DrawsNothing(Button->GetStyle().Disabled));
	EXPECT_EQ(Button->GetStyle().Hovered.TintColor.GetSpecifiedColor(), View.GetColor(ERole::HoverFill));
	EXPECT_EQ(Button->GetStyle().Pressed.TintColor.GetSpecifiedColor(), View.GetColor(ERole::FocusFill));

	// The style's brushes are read after the switch, so this also shows that the setter rebuilds
	// the style at once. Hovered and Pressed had fills before and must lose them.
	Button->SetHoverFill(false);
	for (const FSlateBrush* Brush : {&Button->GetStyle().Normal, &Button->GetStyle().Hovered, &Button->GetStyle().Pressed, &Button->GetStyle().Disabled})
	{
		EXPECT_TRUE(DrawsNothing(*Brush));
	}
}
