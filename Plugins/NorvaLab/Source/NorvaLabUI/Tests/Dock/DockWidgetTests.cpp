// The dock widget's layers and labels for a layout, the places of its layers
// on wide and narrow views, and the key hints: the key of each role on
// keyboard and gamepad, the pause key from the player's mappings.

#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Dock/DockTestFixture.h"
#include "Dock/NorvaLabKeyHint.h"
#include "Dock/NorvaLabPlayHints.h"
#include "EnhancedInputSubsystems.h"
#include "Game/NorvaLabGameSettings.h"
#include "Guide/NorvaLabGuideStrip.h"
#include "Guide/NorvaLabStartNote.h"
#include "Guide/NorvaLabStepCard.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "Panel/NorvaLabPanel.h"
#include "Screens/NorvaSettingsCoreUIArea.h"

namespace
{
class NorvaLabDockWidgetTest : public FDockTest
{
};

// The cast fails hard if a layer is not a direct child of an overlay, as the tests read each
// layer's place from that slot.
FMargin PaddingOf(const UWidget* Widget) { return CastChecked<UOverlaySlot>(Widget->Slot)->Padding; }

/** The showcase's pause action for one test. */
struct FScopedPauseAction
{
	// The old action is saved before the body overwrites it. The settings are the class's default
	// object, shared by the whole process, so the destructor puts it back even when an ASSERT
	// leaves the test early.
	explicit FScopedPauseAction(UInputAction* Action) : Saved(UNorvaLabGameSettings::Get()->PauseAction)
	{
		GetMutableDefault<UNorvaLabGameSettings>()->PauseAction = Action;
	}
	~FScopedPauseAction() { GetMutableDefault<UNorvaLabGameSettings>()->PauseAction = Saved; }
	TSoftObjectPtr<UInputAction> Saved;
};

// Collapsed alone counts as not shown; the two hit-test-invisible states are still drawn and keep
// their room.
bool Shown(const UWidget* Widget) { return Widget->GetVisibility() != ESlateVisibility::Collapsed; }
} // namespace

TEST_F(NorvaLabDockWidgetTest, ApplyLayoutShowsTheLayoutsLayersWithTheirLabelsAndRoom)
{
	StartInPlay();
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	// The local name hides the fixture's Dock(), hence this->Dock() wherever the subsystem is
	// meant.
	UNorvaLabDock* Dock = this->Dock()->DockWidget;
	ASSERT_NE(Dock, nullptr);
	ASSERT_TRUE(this->Dock()->Layout.bShowPanel);
	UNorvaLabKeyHint* PanelHint = Dock->Hints->GetPanelHint();
	// The card and the panel let clicks through themselves but not on their children, so their
	// buttons work; the hints take no clicks at all.
	EXPECT_EQ(Dock->PlayStepCard->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	EXPECT_EQ(Dock->Hints->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Dock->Panel->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	EXPECT_EQ(Dock->Strip->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(PanelHint->Label.ToString(), "Close") << "the panel is up";
	EXPECT_EQ(PanelHint->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Dock->Hints->GetMenuHint()->Label.ToString(), "Menu");
	const float D = Dock->GetThemeView().DensityScale;
	// The panel's height already includes the density, so just the margin is multiplied by D. At
	// density 1 the hints stand at 48 + 256 = 304.
	EXPECT_FLOAT_EQ(PaddingOf(Dock->Hints).Bottom, 48.f * D + 256.f) << "the hints stand above the panel";
	EXPECT_FLOAT_EQ(PaddingOf(Dock->Hints).Right, 48.f * D);

	ASSERT_TRUE(this->Dock()->HandleLabKey());
	EXPECT_EQ(PanelHint->Label.ToString(), "Panel");
	EXPECT_FALSE(Shown(Dock->Panel));
	EXPECT_FLOAT_EQ(PaddingOf(Dock->Hints).Bottom, 48.f * D);

	// Another player's guide: the hints without the panel's.
	FNorvaLabDockLayout Layout;
	Layout.bShowHints = true;
	// The flag is a wish and the layout decides: with hints alone the note shows, and adding the
	// step card below hides it though the flag is still set.
	Dock->bStartNoteShown = true;
	Dock->ApplyLayout(Layout, FVector2D(1920.0, 1080.0));
	EXPECT_FALSE(Shown(PanelHint));
	EXPECT_FALSE(Shown(Dock->PlayStepCard));
	EXPECT_EQ(Dock->StartNote->GetVisibility(), ESlateVisibility::HitTestInvisible) << "only the hints: the start note may show";
	Layout.bShowStepCard = true;
	Dock->ApplyLayout(Layout, FVector2D(1920.0, 1080.0));
	EXPECT_FALSE(Shown(Dock->StartNote));

	// The strip and the panel get their flags and sizes.
	Layout = FNorvaLabDockLayout();
	// From a fresh layout, so that no flag of the steps above carries over.
	Layout.bShowStrip = true;
	Layout.bStripInPlay = true;
	Layout.bShowNextChoice = false;
	Layout.bShowStripPanelHint = true;
	Layout.StripHeight = 72.f;
	Layout.bShowPanel = true;
	// This is 256 * 1.3, the panel's height at density 1.3; it must reach the widget unchanged and
	// not be scaled a second time.
	Layout.PanelHeight = 332.8f;
	Dock->ApplyLayout(Layout, FVector2D(1920.0, 1080.0));
	EXPECT_TRUE(Dock->Strip->bInPlay);
	EXPECT_FALSE(Dock->Strip->bShowNextChoice);
	EXPECT_TRUE(Dock->Strip->bShowPanelHint);
	EXPECT_FLOAT_EQ(Dock->Strip->StripHeight, 72.f);
	EXPECT_FLOAT_EQ(Dock->Panel->PanelHeight, 332.8f);
	EXPECT_FLOAT_EQ(PaddingOf(Dock->Panel).Bottom, 72.f) << "the panel sits on the strip";
	EXPECT_FLOAT_EQ(PaddingOf(Dock->Hints).Bottom, 48.f * D) << "no hints, no room for them";
	// A hidden strip is not updated, so the 0 set here does not reach it and it stays at 72.
	Layout.bShowStrip = false;
	Layout.StripHeight = 0.f;
	Dock->ApplyLayout(Layout, FVector2D(1920.0, 1080.0));
	EXPECT_FLOAT_EQ(Dock->Strip->StripHeight, 72.f) << "a hidden strip keeps what it had";
}

TEST_F(NorvaLabDockWidgetTest, OnAWideViewTheStepCardMovesInAndOnANarrowOneTheStartNoteGetsSides)
{
	StartInPlay();
	ASSERT_TRUE(Guide()->StartChapter("Tour", Player(), false));
	UNorvaLabDock* Dock = this->Dock()->DockWidget;
	ASSERT_NE(Dock, nullptr);
	const FNorvaSettingsCoreUIThemeView View = Dock->GetThemeView();
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	FNorvaLabDockLayout Layout;
	Layout.bShowHints = true;
	Layout.bShowStepCard = true;

	Dock->ApplyLayout(Layout, FVector2D(1920.0, 1080.0));
	EXPECT_FLOAT_EQ(PaddingOf(Dock->PlayStepCard).Left, S.ScreenMargin.Left);
	EXPECT_FLOAT_EQ(PaddingOf(Dock->StartNote).Left, 0.f);
	EXPECT_FLOAT_EQ(PaddingOf(Dock->StartNote).Top, 96.f * View.DensityScale);

	const FVector2D Wide(3440.0, 1080.0);
	// The layout region is capped by the widest aspect allowed, and what is left over is split
	// between the two sides. A region of 2440, for example, would leave 500 on each.
	const FNorvaSettingsCoreUIArea Area = NorvaSettingsCoreUI::MakeArea(Wide, S.MaxLayoutAspect, 0.f);
	// Makes sure that the cap applies; otherwise Side would be 0 and the checks below would be
	// those of the normal view again.
	ASSERT_LT(Area.RegionWidth, 3440.f);
	Dock->ApplyLayout(Layout, Wide);
	const float Side = (3440.f - Area.RegionWidth) * 0.5f;
	EXPECT_NEAR(PaddingOf(Dock->PlayStepCard).Left, Side + S.ScreenMargin.Left, 0.01);
	EXPECT_NEAR(PaddingOf(Dock->Hints).Right, Side + 48.f * View.DensityScale, 0.01);

	// On a narrow view the start note gets the same gap left and right, where at 1920 its left
	// padding was 0.
	Dock->ApplyLayout(Layout, FVector2D(560.0, 900.0));
	EXPECT_FLOAT_EQ(PaddingOf(Dock->StartNote).Left, S.Space4 * View.DensityScale);
	EXPECT_FLOAT_EQ(PaddingOf(Dock->StartNote).Right, S.Space4 * View.DensityScale);
}

TEST_F(NorvaLabDockWidgetTest, EachHintHasItsKeyOnKeyboardAndGamepad)
{
	using H = ENorvaLabHintKey;
	struct FCase
	{
		H Hint;
		FKey Keyboard;
		FKey Gamepad;
	};
	// Without a player there are no mappings to read, so these are the fixed keys. Accept and back
	// are asked from EKeys, since a platform may swap them. The last row is a value outside the
	// named roles and falls back to the pause keys.
	const FCase Cases[] = {
		{H::Pause, EKeys::Escape, EKeys::Gamepad_Special_Right},
		{H::Lab, EKeys::F6, EKeys::Gamepad_RightTrigger},
		{H::Accept, EKeys::Enter, EKeys::GetGamepadAcceptKey()},
		{H::Back, EKeys::Escape, EKeys::GetGamepadBackKey()},
		{H::Next, EKeys::Enter, EKeys::Gamepad_FaceButton_Top},
		{H(200), EKeys::Escape, EKeys::Gamepad_Special_Right},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(NorvaLabUI::GetHintKey(Case.Hint, nullptr, false), Case.Keyboard) << int32(Case.Hint);
		EXPECT_EQ(NorvaLabUI::GetHintKey(Case.Hint, nullptr, true), Case.Gamepad) << int32(Case.Hint);
	}
	// Remembered before the swap, because afterwards this same key must come out as back.
	const FKey Accept = EKeys::GetGamepadAcceptKey();
	EKeys::SetGamepadAcceptAndBackSwapped(true);
	EXPECT_EQ(NorvaLabUI::GetHintKey(H::Accept, nullptr, true), EKeys::GetGamepadAcceptKey());
	EXPECT_EQ(NorvaLabUI::GetHintKey(H::Back, nullptr, true), Accept) << "the platform's own back key";
	// The swap is global to the process, so it is undone for the tests that follow.
	EKeys::SetGamepadAcceptAndBackSwapped(false);

	// The pause key comes from the player's mappings, skipping touch keys and the other device's.
	StartInPlay();
	UEnhancedInputLocalPlayerSubsystem* Input = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player());
	ASSERT_NE(Input, nullptr);
	UInputAction* Pause = NewObject<UInputAction>();
	const TStrongObjectPtr<UObject> KeepAction(Pause);
	const FScopedPauseAction Scoped(Pause);
	ASSERT_EQ(UNorvaLabGameSettings::LoadAction(UNorvaLabGameSettings::Get()->PauseAction), Pause);
	UInputMappingContext* Context = NewObject<UInputMappingContext>();
	const TStrongObjectPtr<UObject> Keep(Context);
	// The order is part of the test. Touch1 comes first and must be skipped for both devices; of
	// the two gamepad keys the first one mapped wins.
	Context->MapKey(Pause, EKeys::Touch1);
	Context->MapKey(Pause, EKeys::P);
	Context->MapKey(Pause, EKeys::Gamepad_FaceButton_Left);
	Context->MapKey(Pause, EKeys::Gamepad_Special_Left);
	Input->ClearAllMappings();
	Input->AddMappingContext(Context, 0);
	// Mapping changes are applied later by default; without this call the queries below could
	// still read the old ones.
	Input->RebuildControlMappingsIfPending();
	ASSERT_FALSE(Input->QueryKeysMappedToAction(Pause).IsEmpty());
	EXPECT_EQ(NorvaLabUI::GetHintKey(H::Pause, Player(), false), EKeys::P);
	EXPECT_EQ(NorvaLabUI::GetHintKey(H::Pause, Player(), true), EKeys::Gamepad_FaceButton_Left);

	UInputMappingContext* KeysOnly = NewObject<UInputMappingContext>();
	const TStrongObjectPtr<UObject> KeepKeys(KeysOnly);
	KeysOnly->MapKey(Pause, EKeys::P);
	Input->ClearAllMappings();
	Input->AddMappingContext(KeysOnly, 0);
	Input->RebuildControlMappingsIfPending();
	// A mapping without a gamepad key gives the fixed gamepad key and not P, which a gamepad
	// player could not press.
	EXPECT_EQ(NorvaLabUI::GetHintKey(H::Pause, Player(), true), EKeys::Gamepad_Special_Right) << "mapped to keyboard keys only";
}

TEST_F(NorvaLabDockWidgetTest, KeyHintsFollowThePlayersInputMethod)
{
	StartInPlay();
	UNorvaLabDock* Dock = this->Dock()->DockWidget;
	ASSERT_NE(Dock, nullptr);
	UNorvaLabKeyHint* PanelHint = Dock->Hints->GetPanelHint();
	EXPECT_EQ(PanelHint->Key, EKeys::F6);
	EXPECT_EQ(PanelHint->LabelText->GetText().ToString(), "Panel");

	// Sent through Slate itself, unlike the fixture's KeyDown, because the input method is noticed
	// from events on their normal way. The key-up follows so that no key stays held.
	const FKeyEvent Gamepad(EKeys::Gamepad_FaceButton_Bottom, FModifierKeysState(), FInputDeviceId::CreateFromInternalId(1), false, 0, 0, 0);
	FSlateApplication::Get().ProcessKeyDownEvent(Gamepad);
	FSlateApplication::Get().ProcessKeyUpEvent(Gamepad);
	Frames(1);
	ASSERT_TRUE(PanelHint->IsUsingGamepad());
	EXPECT_EQ(PanelHint->Key, EKeys::Gamepad_RightTrigger);
	EXPECT_EQ(Dock->Hints->GetMenuHint()->Key, EKeys::Gamepad_Special_Right);

	// The new role is resolved at once for the device in use: the gamepad's top face button, where
	// a keyboard would give Enter.
	PanelHint->SetKey(ENorvaLabHintKey::Next, INVTEXT("Next"));
	EXPECT_EQ(PanelHint->Key, EKeys::Gamepad_FaceButton_Top);
	EXPECT_EQ(PanelHint->LabelText->GetText().ToString(), "Next");
}
