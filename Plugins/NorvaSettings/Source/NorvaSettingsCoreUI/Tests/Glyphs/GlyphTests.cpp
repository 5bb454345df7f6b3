// Key glyphs: what a key resolves to on each controller family (icons,
// labels, shapes, face tints) and with the theme's overrides, the glyph's
// width and outline rules, its colours when dimmed, picked or tinted, and
// keyboard glyphs that relabel when the keyboard layout changes.

#include "Widgets/WidgetTestSupport.h"

#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Glyphs/SNorvaSettingsCoreUIGlyph.h"
#include "HAL/PlatformKeyboardLayout.h"
#include "Misc/CoreFrame.h"
#include "NorvaSettingsCoreKeyboardLayout.h"
#include "Theme/NorvaSettingsCoreUIThemeColors.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/SBoxPanel.h"

namespace
{
using namespace WidgetTesting;
using EFamily = ENorvaSettingsCoreUIGlyphFamily;
using EShape = ENorvaSettingsCoreUIGlyphShape;
using EIcon = ENorvaSettingsCoreUIIcon;
using ERole = ENorvaSettingsCoreUIColorRole;

// Gives each test a fresh theme asset, already set on Theme, and helpers to make glyphs and step a
// frame. Tests edit Asset in place, so a glyph that already exists shows the edit only after
// RefreshGlyph or a change made through Theme.
class FGlyphTest : public FWidgetTest
{
protected:
	void SetUp() override
	{
		// The base set-up comes first because the lines after it already use Theme.
		FWidgetTest::SetUp();
		Asset = ThemeTesting::NewTheme();
		Theme->SetTheme(Asset);
	}
	void TearDown() override
	{
		// The layout setting outlives a test, so it goes back to "us" here, with a frame to let
		// the change through. Otherwise a test that ended on "fr" would leave the next one with
		// French labels.
		IPlatformKeyboardLayout::Get().SetKeyboardLayoutSetting("us");
		NextFrame();
		FWidgetTest::TearDown();
	}
	// Runs one 16 ms engine frame and then refreshes the plugin's keyboard layout. Tests call it
	// after every layout switch and before they read a label.
	static void NextFrame()
	{
		FCoreFrame::BeginFrame(0.016);
		FCoreFrame::EndFrame();
		NorvaSettingsCore::RefreshKeyboardLayout();
	}
	// Makes a glyph without putting it on screen; that takes TakeWidget and Show. With the default
	// family a keyboard key such as Enter is tested inside an Xbox glyph.
	UNorvaSettingsCoreUIGlyph* Glyph(const FKey& Key, EFamily Family = EFamily::Xbox)
	{
		UNorvaSettingsCoreUIGlyph* Made = Make<UNorvaSettingsCoreUIGlyph>();
		Made->SetKey(Key, Family);
		return Made;
	}
	// Reads what the widget itself holds instead of resolving the key again, so a stale label
	// shows up as stale.
	FString LabelOf(UNorvaSettingsCoreUIGlyph* Shown) const { return Shown->GetResolvedGlyph().Label.ToString(); }

	UNorvaSettingsCoreUITheme* Asset = nullptr;
};
} // namespace

TEST_F(FGlyphTest, KeysResolveToIconsLabelsShapesAndTintsByFamily)
{
	struct FCase
	{
		FKey Key;
		EFamily Family;
		EIcon Icon;
		EShape Shape;
		// 0 stands for no tint. In the table the Xbox bottom, right and left face buttons use 1, 2
		// and 3, and the PlayStation cross, circle and triangle use 5, 6 and 8.
		uint8 TintSlot;
		// Whether the label has text. In every row it is the opposite of having an icon: a key
		// shows one or the other.
		bool bLabel;
	};
	// The same key is repeated across families to show what depends on the family: the bottom face
	// button is an icon on PlayStation, a tinted letter on Xbox and an untinted one on Nintendo.
	// Arrow keys and Enter keep their key cap even when the family is a gamepad's.
	const FCase Cases[] = {
		{EKeys::Gamepad_FaceButton_Bottom, EFamily::PlayStation, EIcon::FaceCross, EShape::Circle, 5, false},
		{EKeys::Gamepad_FaceButton_Top, EFamily::PlayStation, EIcon::FaceTriangle, EShape::Circle, 8, false},
		{EKeys::Gamepad_FaceButton_Bottom, EFamily::Xbox, EIcon::None, EShape::Circle, 1, true},
		{EKeys::Gamepad_FaceButton_Left, EFamily::Xbox, EIcon::None, EShape::Circle, 3, true},
		{EKeys::Gamepad_FaceButton_Bottom, EFamily::KeyboardMouse, EIcon::None, EShape::Circle, 0, true},
		{EKeys::Gamepad_FaceButton_Bottom, EFamily::Nintendo, EIcon::None, EShape::Circle, 0, true},
		{EKeys::Gamepad_Special_Left, EFamily::Nintendo, EIcon::Minus, EShape::Capsule, 0, false},
		{EKeys::Gamepad_Special_Right, EFamily::Nintendo, EIcon::Plus, EShape::Capsule, 0, false},
		{EKeys::Gamepad_Special_Left, EFamily::Xbox, EIcon::None, EShape::Capsule, 0, true},
		{EKeys::Gamepad_LeftShoulder, EFamily::PlayStation, EIcon::None, EShape::Capsule, 0, true},
		{EKeys::Gamepad_DPad_Left, EFamily::Xbox, EIcon::DPadLeft, EShape::Circle, 0, false},
		{EKeys::Gamepad_LeftStick_Up, EFamily::Generic, EIcon::StickUp, EShape::Circle, 0, false},
		{EKeys::Gamepad_RightStick_Up, EFamily::Xbox, EIcon::StickUp, EShape::Circle, 0, false},
		{EKeys::Up, EFamily::Xbox, EIcon::ArrowUp, EShape::KeyCap, 0, false},
		{EKeys::Right, EFamily::KeyboardMouse, EIcon::ArrowRight, EShape::KeyCap, 0, false},
		{EKeys::Enter, EFamily::Xbox, EIcon::None, EShape::KeyCap, 0, true},
		// Virtual keys are drawn as the platform's face buttons on a gamepad, as Enter and Escape on a keyboard.
		{EKeys::Virtual_Accept, EFamily::PlayStation, EIcon::FaceCross, EShape::Circle, 5, false},
		{EKeys::Virtual_Gamepad_Back, EFamily::PlayStation, EIcon::FaceCircle, EShape::Circle, 6, false},
		{EKeys::Virtual_Back, EFamily::Xbox, EIcon::None, EShape::Circle, 2, true},
		{EKeys::Virtual_Accept, EFamily::KeyboardMouse, EIcon::None, EShape::KeyCap, 0, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Key.ToString() + " " + FString::FromInt(int32(Case.Family)));
		const FNorvaSettingsCoreUIResolvedGlyph Resolved = NorvaSettingsCoreUI::ResolveGlyph(Case.Key, Case.Family, Asset);
		EXPECT_EQ(Resolved.Icon, Case.Icon);
		EXPECT_EQ(Resolved.Shape, Case.Shape);
		EXPECT_EQ(Resolved.TintSlot, Case.TintSlot);
		// Only the presence of a label is compared here; the checks after the loop compare a few
		// texts exactly.
		EXPECT_EQ(!Resolved.Label.IsEmpty(), Case.bLabel);
	}
	// An invalid key must resolve to an empty label, not to a placeholder text.
	EXPECT_TRUE(NorvaSettingsCoreUI::ResolveGlyph(FKey(), EFamily::Xbox, Asset).Label.IsEmpty());
	EXPECT_EQ(NorvaSettingsCoreUI::ResolveGlyph(EKeys::Virtual_Back, EFamily::Xbox, Asset).Label.ToString(), "B");
	EXPECT_EQ(NorvaSettingsCoreUI::ResolveGlyph(EKeys::Virtual_Gamepad_Accept, EFamily::Generic, Asset).Label.ToString(), "A");
	EXPECT_EQ(NorvaSettingsCoreUI::ResolveGlyph(EKeys::Virtual_Accept, EFamily::KeyboardMouse, Asset).Label.ToString(), "Enter");
	// The tint is read from the theme asset, so a theme that changes XboxA changes this button.
	EXPECT_EQ(NorvaSettingsCoreUI::ResolveGlyph(EKeys::Gamepad_FaceButton_Bottom, EFamily::Xbox, Asset).Tint, Asset->GlyphTintColors.XboxA);
	EXPECT_EQ(NorvaSettingsCoreUI::ToGlyphFamily(ENorvaSettingsCoreGamepadFamily::Generic), EFamily::Generic);
	EXPECT_EQ(NorvaSettingsCoreUI::ToGlyphFamily(ENorvaSettingsCoreGamepadFamily::Xbox), EFamily::Xbox);
}

TEST_F(FGlyphTest, OnlyTheFirstMatchingOverrideCountsAndALabelReplacesAnIcon)
{
	FNorvaSettingsCoreUIGlyphOverride Stick;
	Stick.Family = EFamily::Generic;
	Stick.Key = EKeys::Gamepad_LeftStick_Up;
	Stick.Label = FText::FromString("LS");
	Stick.Tint = FLinearColor(1.f, 0.f, 0.f, 1.f);
	// Copies the family, key and tint and differs only in its label, so the label alone tells
	// which of the two overrides was taken.
	FNorvaSettingsCoreUIGlyphOverride Later = Stick;
	Later.Label = FText::FromString("Later");
	// Sets only the round flag and leaves the label empty, to show that an override can change the
	// shape and keep the rest.
	FNorvaSettingsCoreUIGlyphOverride Enter;
	Enter.Family = EFamily::KeyboardMouse;
	Enter.Key = EKeys::Enter;
	Enter.bRound = true;
	// The order matters: Stick stands before Later, and the first match wins.
	Asset->GlyphOverrides = {Stick, Later, Enter};

	// Asks for a gamepad key in a keyboard glyph. The Generic override still matches, so such a
	// key is looked up as Generic and not as KeyboardMouse.
	const FNorvaSettingsCoreUIResolvedGlyph Resolved = NorvaSettingsCoreUI::ResolveGlyph(EKeys::Gamepad_LeftStick_Up, EFamily::KeyboardMouse, Asset);
	EXPECT_EQ(Resolved.Label.ToString(), "LS");
	// Without the override this key has the StickUp icon; the override's label must clear it, or
	// both would compete for the glyph.
	EXPECT_EQ(Resolved.Icon, EIcon::None);
	EXPECT_EQ(Resolved.Tint, Stick.Tint);
	EXPECT_EQ(NorvaSettingsCoreUI::ResolveGlyph(EKeys::Gamepad_LeftStick_Up, EFamily::Xbox, Asset).Icon, EIcon::StickUp) << "another family";
	const FNorvaSettingsCoreUIResolvedGlyph Round = NorvaSettingsCoreUI::ResolveGlyph(EKeys::Enter, EFamily::PlayStation, Asset);
	EXPECT_EQ(Round.Shape, EShape::Circle) << "keyboard keys match the keyboard family whatever the glyph's";
	EXPECT_FALSE(Round.Label.IsEmpty()) << "an empty override label keeps the key's";
}

TEST_F(FGlyphTest, WidthIsZeroForNoKeyTheHeightWhenRoundElsePaddingAndLabel)
{
	// Large density scales sizes by 1.3, so a width that forgot the scale would fail the checks
	// below.
	Theme->SetDensity(ENorvaSettingsCoreUIDensity::Large);
	UNorvaSettingsCoreUIGlyph* None = Glyph(FKey());
	UNorvaSettingsCoreUIGlyph* Face = Glyph(EKeys::Gamepad_FaceButton_Bottom);
	UNorvaSettingsCoreUIGlyph* Arrow = Glyph(EKeys::Left);
	UNorvaSettingsCoreUIGlyph* Label = Glyph(EKeys::Escape);
	// Left alignment lets each glyph keep its own width. A stretched slot would make the cached
	// geometry report the column's width instead.
	Show(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left)[Face->TakeWidget()]
		+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left)[Arrow->TakeWidget()]
		+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Left)[Label->TakeWidget()]);
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Face);
	// The glyph's height: 32 x 1.3 = 41.6. It is also the least width of any glyph that has a key.
	const float H = 32.f * 1.3f;
	EXPECT_EQ(None->GetGlyphWidth(View), 0.f);
	EXPECT_FLOAT_EQ(Face->GetGlyphWidth(View), H);
	EXPECT_NEAR(Face->GetCachedGeometry().GetLocalSize().X, H, 1e-3) << "a round glyph is exactly as wide as it is high";
	// An arrow on a key cap is not round, so its width is 2 x 20 x 1.3 = 52, which beats the
	// minimum of 41.6.
	EXPECT_FLOAT_EQ(Arrow->GetGlyphWidth(View), FMath::Max(2.f * 20.f * 1.3f, H));
	const float Measured = NorvaSettingsCoreUI::MeasureTextWidth(Label->GetResolvedGlyph().Label, View.GetFont(ENorvaSettingsCoreUITextRole::KeyCap));
	// The measured width is 0 without Slate or text, and then the next check would no longer cover
	// the label's part.
	ASSERT_GT(Measured, 0.f);
	// Scaled padding of 26 plus the label. A label narrower than 15.6 would leave the cap at the
	// minimum of 41.6.
	EXPECT_FLOAT_EQ(Label->GetGlyphWidth(View), FMath::Max(20.f * 1.3f + Measured, H));
	EXPECT_GE(Label->GetCachedGeometry().GetLocalSize().X, H - 1e-3);
}

TEST_F(FGlyphTest, OutlinesFollowContrastPickingAndDimming)
{
	// Caps that stand out from the surface need no outline unless asked.
	Asset->Colors.KeyCap = FLinearColor(0.8f, 0.8f, 0.8f, 1.f);
	Asset->Colors.Surface = FLinearColor(0.02f, 0.02f, 0.02f, 1.f);
	struct FCase
	{
		const char* Name;
		bool bHighContrast, bPicked, bDimmed, bOutlined, bLowContrast, bOutline;
	};
	// The rows fix an order of precedence. High contrast outlines even a picked glyph; otherwise
	// picking removes the outline, even one asked for or due to low contrast; after that any one
	// of dimmed, asked or low contrast is enough.
	const FCase Cases[] = {
		{"plain", false, false, false, false, false, false},
		{"asked", false, false, false, true, false, true},
		{"low contrast", false, false, false, false, true, true},
		{"dimmed", false, false, true, false, false, true},
		{"picked", false, true, false, true, true, false},
		{"picked and dimmed", false, true, true, false, false, false},
		{"high contrast", true, false, false, false, false, true},
		{"high contrast and picked", true, true, false, false, false, true},
	};
	// One glyph serves all rows, so every pass sets every flag; a flag left out would carry over
	// from the row before.
	UNorvaSettingsCoreUIGlyph* Key = Glyph(EKeys::Enter);
	Show(Key->TakeWidget());
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Low contrast is made by giving the surface the cap's own colour, so the cap would vanish
		// without an outline.
		Asset->Colors.Surface = Case.bLowContrast ? Asset->Colors.KeyCap : FLinearColor(0.02f, 0.02f, 0.02f, 1.f);
		Theme->SetHighContrast(Case.bHighContrast);
		Key->SetPicked(Case.bPicked);
		Key->SetDimmed(Case.bDimmed);
		Key->SetOutlined(Case.bOutlined);
		// The surface colour was edited directly in the asset, which tells the glyph nothing, so
		// it is restyled by hand.
		Key->RefreshGlyph();
		const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Key);
		EXPECT_EQ(Key->NeedsOutline(View), Case.bOutline);
		// The rule and the style that is drawn are checked separately, so they cannot drift apart.
		EXPECT_EQ(Key->GetGlyphStyle().OutlineWidth > 0.f, Case.bOutline);
	}

	// A dimmed drawn glyph: no cap fill, its text and outline in TextDisabled; picked: Accent and OnAccent.
	Theme->SetHighContrast(false);
	Key->SetPicked(false);
	Key->SetDimmed(true);
	// The last row left high contrast on, so the view is resolved again after it is switched off;
	// a view from before would carry other colours.
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Key);
	EXPECT_EQ(Key->GetGlyphStyle().Fill.A, 0.f);
	EXPECT_EQ(Key->GetGlyphStyle().TextColor, View.GetColor(ERole::TextDisabled));
	EXPECT_EQ(Key->GetGlyphStyle().OutlineColor, View.GetColor(ERole::TextDisabled));
	EXPECT_EQ(Key->GetRenderOpacity(), 1.f) << "only a dimmed picture is drawn at half opacity";
	Key->SetDimmed(false);
	Key->SetPicked(true);
	EXPECT_EQ(Key->GetGlyphStyle().Fill, View.GetColor(ERole::Accent));
	EXPECT_EQ(Key->GetGlyphStyle().TextColor, View.GetColor(ERole::OnAccent));
}

TEST_F(FGlyphTest, FaceButtonsTakeTheirTintOnlyWhereItStaysReadable)
{
	Asset->bGlyphTints = true;
	// A dark green on a light cap, readable enough to be used as it is.
	Asset->GlyphTintColors.XboxA = FLinearColor(0.f, 0.12f, 0.f, 1.f);
	Asset->Colors.KeyCap = FLinearColor(0.9f, 0.9f, 0.9f, 1.f);
	UNorvaSettingsCoreUIGlyph* A = Glyph(EKeys::Gamepad_FaceButton_Bottom, EFamily::Xbox);
	Show(A->TakeWidget());
	// Tints need a contrast of at least 3 against the cap. This is asserted first, so that a
	// failure below means the tint was not applied and not that the test's colours are unsuitable.
	ASSERT_GE(NorvaSettingsCoreUI::GetKeyCapContrast(Asset, Asset->GlyphTintColors.XboxA), 3.0);
	EXPECT_EQ(A->GetGlyphStyle().TextColor, Asset->GlyphTintColors.XboxA);

	// Almost as light as the cap's 0.9, so the glyph has to fall back to the plain key text
	// colour.
	Asset->GlyphTintColors.XboxA = FLinearColor(0.8f, 0.85f, 0.8f, 1.f);
	A->RefreshGlyph();
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(A);
	EXPECT_EQ(A->GetGlyphStyle().TextColor, View.GetColor(ERole::KeyCapText)) << "too faint on the cap";
	// The readable tint comes back first, so high contrast is the only reason left to refuse it.
	// No RefreshGlyph follows: the theme change itself has to restyle a glyph on screen.
	Asset->GlyphTintColors.XboxA = FLinearColor(0.f, 0.12f, 0.f, 1.f);
	Theme->SetHighContrast(true);
	EXPECT_EQ(A->GetGlyphStyle().TextColor, UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(A).GetColor(ERole::KeyCapText)) << "never in high contrast";
}

TEST_F(FGlyphTest, KeyboardGlyphsRelabelWhenTheLayoutChangesAndControllerGlyphsDoNot)
{
	// Asserted because every label below depends on the layout really being switched.
	ASSERT_TRUE(IPlatformKeyboardLayout::Get().SetKeyboardLayoutSetting("us"));
	NextFrame();
	// Keys are named by what they type: on AZERTY "&" is typed by the key printed 1; Q keeps its letter where it moved.
	UNorvaSettingsCoreUIGlyph* Ampersand = Glyph(EKeys::Ampersand, EFamily::KeyboardMouse);
	UNorvaSettingsCoreUIGlyph* Q = Glyph(EKeys::Q, EFamily::KeyboardMouse);
	UNorvaSettingsCoreUIGlyph* Pad = Glyph(EKeys::Gamepad_FaceButton_Bottom, EFamily::Xbox);
	// Same key as Ampersand, but TakeWidget is never called on it, so it has no Slate widget.
	UNorvaSettingsCoreUIGlyph* Unshown = Glyph(EKeys::Ampersand, EFamily::KeyboardMouse);
	Show(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Ampersand->TakeWidget()] + SVerticalBox::Slot().AutoHeight()[Q->TakeWidget()]
		+ SVerticalBox::Slot().AutoHeight()[Pad->TakeWidget()]);
	const FString UsLabel = LabelOf(Ampersand);
	const FString PadLabel = LabelOf(Pad);
	// If the label were "1" already, the check after the switch would prove nothing.
	ASSERT_NE(UsLabel, "1");

	ASSERT_TRUE(IPlatformKeyboardLayout::Get().SetKeyboardLayoutSetting("fr"));
	NextFrame();
	EXPECT_EQ(LabelOf(Ampersand), "1") << "the AZERTY key that types & is printed 1";
	EXPECT_EQ(LabelOf(Q), "Q");
	EXPECT_EQ(LabelOf(Pad), PadLabel) << "controller glyphs do not follow the keyboard";
	EXPECT_EQ(LabelOf(Unshown), UsLabel) << "a glyph never on screen listens to nothing";

	// Dropping the Slate widget must also end the listening. Back on "us" a listening glyph would
	// return to UsLabel, so a label still at "1" shows that it stopped.
	Ampersand->ReleaseSlateResources(true);
	ASSERT_TRUE(IPlatformKeyboardLayout::Get().SetKeyboardLayoutSetting("us"));
	NextFrame();
	EXPECT_EQ(LabelOf(Ampersand), "1") << "released, it no longer listens";
}
