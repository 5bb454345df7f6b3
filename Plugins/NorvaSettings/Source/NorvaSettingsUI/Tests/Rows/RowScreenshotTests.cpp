// A column of rows of every kind on the built-in collection, in the Ember
// theme, rendered at 1920 x 1080 and 1280 x 720 (the 1080p layout under the
// viewport's DPI scale): a toggle, a focused choice with option dots, a
// pending choice, sliders, actions, a locked row, a restart row, and the
// key-mapping title row with two mappings. Set NORVA_SCREENSHOT_DIR to keep
// the pictures.

#include "RowTestSupport.h"

#include "../../../NorvaSettingsCoreUI/Tests/Widgets/ScreenshotTestSupport.h"
#include "Definitions/NorvaSettingsTags.h"
#include "HAL/PlatformMisc.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Widgets/NorvaSettingsCoreUIDots.h"
#include "Rows/NorvaSettingsKeyMappingRow.h"
#include "Rows/NorvaSettingsKindRows.h"
#include "SlateCairoRenderer.h"
#include "UObject/Package.h"
#include "Templates/UnrealTemplate.h"
#include "Widgets/Layout/SDPIScaler.h"
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"
#include "Widgets/NorvaSettingsCoreUISurface.h"
#include "Widgets/SOverlay.h"

using namespace NorvaSettingsTags;
using ScreenshotTesting::FShot;

namespace
{
// Runs the test once for each picture size, which GetParam returns as an FShot.
class FRowScreenshot : public FRowTest, public ::testing::WithParamInterface<FShot>
{
protected:
	// Makes a mapping with both devices available and each current key equal to its default, so
	// the row starts out unchanged. The caller then sets just the state it wants to show.
	FNorvaSettingsControlRow Mapping(const char* Name, const FKey& Keyboard, const FKey& Gamepad) const
	{
		FNorvaSettingsControlRow Row;
		Row.MappingName = FName(Name);
		Row.DisplayName = FText::FromString(Name);
		Row.DisplayCategory = FText::FromString("Movement");
		Row.KeyboardMouse.bAvailable = true;
		Row.KeyboardMouse.CurrentKey = Keyboard;
		Row.KeyboardMouse.DefaultKey = Keyboard;
		Row.Gamepad.bAvailable = true;
		Row.Gamepad.CurrentKey = Gamepad;
		Row.Gamepad.DefaultKey = Gamepad;
		return Row;
	}
};
} // namespace

TEST_P(FRowScreenshot, EveryKindOfRowDrawsInAColumn)
{
	const FShot Shot = GetParam();
	// The renderer is set before the rows are built, so that their text is measured and drawn with
	// the same fonts. Create gives null when the font files are not installed.
	TSharedPtr<FSlateCairoRenderer> Renderer = FSlateCairoRenderer::Create();
	ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
	FSlateApplication::Get().SetRenderer(Renderer);
	// The class defaults are Ember.
	UNorvaSettingsCoreUIThemeSubsystem::Get()->SetTheme(nullptr);

	UNorvaSetting* Bloom = Find(Graphics_Bloom);
	// The mode is changed on the setting itself, so the guard puts the old one back when the test
	// ends, also when an assertion returns early.
	TGuardValue<ENorvaSettingApplyMode> Restart(Bloom->ApplyMode, ENorvaSettingApplyMode::RequiresRestart);
	UNorvaSettingsToggleRow* Subtitles = MakeRow<UNorvaSettingsToggleRow>(Accessibility_Subtitles);
	UNorvaSettingsChoiceRow* Shadows = MakeRow<UNorvaSettingsChoiceRow>(Graphics_Shadows);
	Shadows->bTemplateOptionDots = true;
	UNorvaSettingsChoiceRow* Textures = MakeRow<UNorvaSettingsChoiceRow>(Graphics_Textures);
	UNorvaSettingsSliderRow* Volume = MakeRow<UNorvaSettingsSliderRow>(Audio_Master);
	Volume->CommitValue("0.65");
	UNorvaSettingsActionRow* Detect = MakeRow<UNorvaSettingsActionRow>(Graphics_AutoDetect);
	UNorvaSettingsActionRow* Margins = MakeRow<UNorvaSettingsActionRow>(Picture_AdjustScreenMargins);
	// Bloom, on in effect, is turned off for the next start: it waits for a restart, and Lens Flares, which need it, lock.
	UNorvaSettingsToggleRow* BloomRow = MakeRow<UNorvaSettingsToggleRow>(Graphics_Bloom);
	// If Bloom were off already, committing false would change nothing, and neither the restart
	// notice nor the lock on Lens Flares would appear.
	ASSERT_TRUE(BloomRow->IsOn());
	BloomRow->CommitValue("false");
	// This applies everything that is pending, so it must come before the step on Textures, whose
	// dot needs a change that has not been applied.
	View().ApplySettings();
	UNorvaSettingsToggleRow* LensFlares = MakeRow<UNorvaSettingsToggleRow>(Graphics_LensFlares);
	// A change that waits for Apply.
	Textures->StepOption(-1, true);
	// The empty tag is fine here: MakeRow looks up a setting only for rows that derive from
	// UNorvaSettingsSettingRow.
	UNorvaSettingsKeyMappingRow* Titles = MakeRow<UNorvaSettingsKeyMappingRow>(FGameplayTag());
	Titles->bColumnTitles = true;
	Titles->SetIsFocusable(false);
	UNorvaSettingsKeyMappingRow* Jump = MakeRow<UNorvaSettingsKeyMappingRow>(FGameplayTag());
	FNorvaSettingsControlRow JumpKeys = Mapping("Jump", EKeys::SpaceBar, EKeys::Gamepad_FaceButton_Bottom);
	// Only the flag marks the key as customized; the current key still equals the default.
	JumpKeys.Gamepad.bCustomized = true;
	Jump->SetControlRow(JumpKeys);
	UNorvaSettingsKeyMappingRow* Sprint = MakeRow<UNorvaSettingsKeyMappingRow>(FGameplayTag());
	FNorvaSettingsControlRow SprintKeys = Mapping("Sprint", EKeys::LeftShift, EKeys::Gamepad_LeftThumbstick);
	// Walk is just a text for the shared-key state and has no row of its own in the column.
	SprintKeys.KeyboardMouse.SharedWith = {FText::FromString("Walk")};
	Sprint->SetControlRow(SprintKeys);
	// The layout check at the end walks this list from top to bottom, so the order here must be
	// the order on screen.
	const TArray<UNorvaSettingsRow*> Rows = {Subtitles, Shadows, Textures, Volume, Detect, Margins, BloomRow, LensFlares, Titles, Jump, Sprint};

	TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
	for (UNorvaSettingsRow* Row : Rows)
	{
		Row->Refresh();
		Column->AddSlot().SetAutoHeight();
		Column->GetSlot(Column->NumSlots() - 1).SetPadding(FMargin(0.f, 0.f, 0.f, 2.f));
		Column->GetSlot(Column->NumSlots() - 1)[Row->TakeWidget()];
	}
	UNorvaSettingsCoreUISurface* Card = NewObject<UNorvaSettingsCoreUISurface>(GetTransientPackage());
	UNorvaSettingsCoreUIBackdrop* Backdrop = NewObject<UNorvaSettingsCoreUIBackdrop>(GetTransientPackage());
	// Nothing else owns these two objects, so Held keeps them from garbage collection until
	// TearDown empties it.
	Held.Add(TStrongObjectPtr<UObject>(Card));
	Held.Add(TStrongObjectPtr<UObject>(Backdrop));
	Card->SetFillRole(ENorvaSettingsCoreUIColorRole::SurfaceRaised);
	// The backdrop fills the window and the card lies beneath the column. The padding of 32 on
	// both sides leaves the rows 1200 - 64 = 1136 units wide.
	const TSharedRef<SWidget> Screen = SNew(SOverlay) + SOverlay::Slot()[Backdrop->TakeWidget()]
		+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)[SNew(SBox).WidthOverride(1200.f)[SNew(SOverlay)
			+ SOverlay::Slot()[Card->TakeWidget()] + SOverlay::Slot().Padding(FMargin(32.f))[Column]]];
	// At 720 pixels the scale is 720 / 1080, about 0.667, so 1280 x 720 pixels hold the same 1920
	// x 1080 units of layout as the larger shot.
	Window = SNew(SWindow).ClientSize(FVector2D(Shot.Width, Shot.Height))[SNew(SDPIScaler).DPIScale(Shot.Height / 1080.f)[Screen]];
	FSlateApplication::Get().AddWindow(Window.ToSharedRef());
	FSlateApplication::Get().Tick(0.f);
	// Focus needs widgets that are already in a window, so this waits until the window has been
	// added and ticked once.
	Shadows->FocusForPlayer();
	Jump->Step(1);
	for (UNorvaSettingsRow* Row : Rows)
	{
		Row->Refresh();
	}
	// The checks below read cached geometry, which is as old as the last tick, so the refreshed
	// rows must be ticked before they are measured.
	FSlateApplication::Get().Tick(0.f);
	FSlateApplication::Get().Tick(0.f);

	// The variable reads as empty when it is not set, and then no file is written. Saving comes
	// before the layout checks, so a failed layout still leaves its picture, such as
	// rows-1280x720.png.
	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	if (!Kept.IsEmpty())
	{
		ASSERT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/rows-%dx%d.png"), *Kept, Shot.Width, Shot.Height)));
	}

	// Every row lies inside the window, one under the other, and its value box fits the row.
	double Bottom = 0.0;
	for (UNorvaSettingsRow* Row : Rows)
	{
		const FGeometry& Geometry = Row->GetCachedGeometry();
		// Absolute positions already include the DPI scale, so they compare directly with
		// Shot.Height in pixels.
		const FVector2D TopLeft = Geometry.LocalToAbsolute(FVector2D::ZeroVector);
		const FVector2D BottomRight = Geometry.LocalToAbsolute(Geometry.GetLocalSize());
		// Half a pixel of slack absorbs rounding at the fractional scale; a larger overlap with
		// the row above fails.
		EXPECT_GE(TopLeft.Y, Bottom - 0.5) << Row->GetRowName().ToString();
		EXPECT_LE(BottomRight.Y, Shot.Height) << Row->GetRowName().ToString();
		const FGeometry& Value = Row->ValueBox->GetCachedGeometry();
		EXPECT_LE(Value.LocalToAbsolute(Value.GetLocalSize()).X, BottomRight.X + 0.5) << Row->GetRowName().ToString();
		Bottom = BottomRight.Y;
	}
	// HitTestInvisible means drawn but ignored by the pointer, so this and the Textures check
	// below prove that the dots are showing.
	EXPECT_EQ(Shadows->OptionDots->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(BloomRow->StatusIcon->Icon, ENorvaSettingsCoreUIIcon::Restart);
	EXPECT_EQ(LensFlares->StatusIcon->Icon, ENorvaSettingsCoreUIIcon::Lock);
	EXPECT_EQ(Textures->PendingDot->GetVisibility(), ESlateVisibility::HitTestInvisible);
	// The step on Textures is still pending and is dropped here instead of being left in the view.
	View().DiscardPendingChanges();
}

INSTANTIATE_TEST_SUITE_P(NorvaSettingsUI, FRowScreenshot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
