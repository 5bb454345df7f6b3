// A settings card in the Ember theme with a strip of category icons, a
// column of rows (plain, focused, pending, restart, error, server and
// locked) and two prompt bars, one with keyboard glyphs and one with a
// PlayStation controller's, rendered at 1920 x 1080 and 1280 x 720 (the
// 1080p layout under the viewport's DPI scale). Chosen pixels of icons,
// rows and glyphs carry the theme's colours. Set NORVA_SCREENSHOT_DIR to
// keep the pictures.

#include "Widgets/ControlTestSupport.h"
#include "Widgets/ControlTestTypes.h"
#include "Widgets/ScreenshotTestSupport.h"

#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Glyphs/SNorvaSettingsCoreUIGlyph.h"
#include "HAL/PlatformMisc.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Icons/SNorvaSettingsCoreUIIcon.h"
#include "SlateCairoRenderer.h"
#include "Widgets/Layout/SDPIScaler.h"
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUISurface.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/SOverlay.h"

namespace
{
using namespace ControlTesting;
using namespace ScreenshotTesting;
using ERole = ENorvaSettingsCoreUIColorRole;
using EIcon = ENorvaSettingsCoreUIIcon;

// Runs once per shot size with a real renderer behind the control fixture. The helpers build
// widgets with known state, and the PixelAt functions turn a point in a widget's own units into a
// window pixel, so the same points serve both sizes.
class FControlsScreenshot : public WidgetTesting::TRenderedTest<FControlTest>, public ::testing::WithParamInterface<FShot>
{
protected:
	void SetUp() override
	{
		// The base goes first: it creates the theme subsystem's test setup and installs the theme
		// with the sounds, which the call below then replaces.
		TRenderedTest::SetUp();
		// The class defaults are Ember.
		Theme->SetTheme(nullptr);
	}

	UTestRow* Row(const char* Name, int32 Option, ENorvaSettingsCoreUIRowNotice Notice = ENorvaSettingsCoreUIRowNotice::None)
	{
		UTestRow* Made = Create<UTestRow>();
		Made->Name = FText::FromString(Name);
		Made->Option = Option;
		Made->Notice = Notice;
		// The fields above are written directly, without a setter that would tell the row, so
		// Refresh carries them into it.
		Made->Refresh();
		return Made;
	}
	// The second keys default to an invalid FKey, which leaves the prompt with one key per device.
	// Change passes both Left and Right.
	static FNorvaSettingsCoreUIPromptEntry Prompt(const char* Id, const char* Label, const FKey& Keyboard, const FKey& Gamepad,
		const FKey& SecondKeyboard = FKey(), const FKey& SecondGamepad = FKey())
	{
		FNorvaSettingsCoreUIPromptEntry Entry;
		Entry.Id = FName(Id);
		Entry.Label = FText::FromString(Label);
		Entry.KeyboardKey = Keyboard;
		Entry.GamepadKey = Gamepad;
		Entry.SecondKeyboardKey = SecondKeyboard;
		Entry.SecondGamepadKey = SecondGamepad;
		return Entry;
	}
	UNorvaSettingsCoreUIPromptBar* Bar(bool bGamepad)
	{
		UNorvaSettingsCoreUIPromptBar* Made = Create<UNorvaSettingsCoreUIPromptBar>();
		if (bGamepad)
		{
			FNorvaSettingsCoreUIThemePreview Preview;
			Preview.InputMethod = ENorvaSettingsCoreInputMethod::Gamepad;
			Preview.GamepadFamily = ENorvaSettingsCoreGamepadFamily::PlayStation;
			// The preview is set for this bar alone, so the keyboard bar in the same window still
			// shows Enter where this one shows the PlayStation cross.
			Theme->SetPreview(Made, Preview);
		}
		// Built outside the list below because it has to be disabled first; the end of the test
		// expects its glyph to be dimmed.
		FNorvaSettingsCoreUIPromptEntry Reset = Prompt("Reset", "Reset", EKeys::Delete, EKeys::Gamepad_FaceButton_Left);
		Reset.bEnabled = false;
		Made->SetPrompts({Prompt("Change", "Change", EKeys::Left, EKeys::Gamepad_DPad_Left, EKeys::Right, EKeys::Gamepad_DPad_Right),
			Prompt("Apply", "Apply", EKeys::F, EKeys::Gamepad_FaceButton_Top), Reset,
			Prompt("Back", "Back", EKeys::Escape, EKeys::Gamepad_FaceButton_Right),
			Prompt("Accept", "Select", EKeys::Enter, EKeys::Gamepad_FaceButton_Bottom)});
		// The width inside the card: 1100 less 40 of padding on each side. Change it together with
		// the card's width or padding in the test.
		Made->SetAvailableWidth(1020.f);
		return Made;
	}
	UNorvaSettingsCoreUIIcon* Icon(EIcon Shape)
	{
		UNorvaSettingsCoreUIIcon* Made = Make<UNorvaSettingsCoreUIIcon>();
		Made->SetIcon(Shape);
		// At 48 units one step of the 24-step icon grid is 2 units, or about 1.3 pixels in the
		// 720p shot.
		Made->SetSize(48.f);
		Made->SetColorRole(ERole::Accent);
		return Made;
	}
	UNorvaSettingsCoreUIText* Text(const char* Words, ENorvaSettingsCoreUITextRole Role)
	{
		UNorvaSettingsCoreUIText* Block = Make<UNorvaSettingsCoreUIText>();
		Block->SetText(FText::FromString(Words));
		Block->SetRoles(Role, ERole::Text);
		return Block;
	}

	/** The window pixel at a point in a widget's local space. */
	FColor PixelAt(const UWidget* Widget, const FVector2D& Local) const
	{
		// The cached geometry includes the DPI scale, so Local stays in 1080p units: 12 units
		// across is 12 pixels at 1080p and 8 at 720p. It is filled in by layout, so the widget has
		// to have been shown and ticked first.
		const FVector2D At = Widget->GetCachedGeometry().LocalToAbsolute(Local);
		return Renderer->GetPixel(int32(At.X), int32(At.Y));
	}
	/** The pixel at a point of a Slate widget. */
	FColor PixelAt(const TSharedPtr<SWidget>& Widget, const FVector2D& Local) const
	{
		const FVector2D At = Widget->GetCachedGeometry().LocalToAbsolute(Local);
		return Renderer->GetPixel(int32(At.X), int32(At.Y));
	}
	/** The pixel at a grid point of an icon's square (the icon fills its widget here). */
	FColor IconPixel(const UNorvaSettingsCoreUIIcon* Shown, const FVector2D& Grid) const
	{
		// The square takes the shorter side and is centred in the widget. At 48 x 48 the offset is
		// 0 and grid point (12, 18) is local (24, 36); at 64 x 48 the square would start 8 units
		// in.
		const FVector2D Size = Shown->GetCachedGeometry().GetLocalSize();
		const double Side = FMath::Min(Size.X, Size.Y);
		return PixelAt(Shown, (Size - FVector2D(Side, Side)) * 0.5 + Grid * (Side / 24.0));
	}
};

} // namespace

// Builds the whole card, shows it once, and then reads single pixels from the finished picture.
// The points lie inside flat areas or thick strokes, so antialiased edges don't decide the result.
TEST_P(FControlsScreenshot, IconsRowsAndPromptBarsShowEmbersColours)
{
	const FShot Shot = GetParam();
	// The checks below pick icons by index: 0 is Display, 7 is StickPress and 8 is Plus.
	// Reordering this list means changing them too.
	const TArray<EIcon> Strip = {EIcon::Display, EIcon::Graphics, EIcon::Audio, EIcon::Controls, EIcon::Accessibility, EIcon::Camera,
		EIcon::Language, EIcon::StickPress, EIcon::Plus, EIcon::Server};
	TArray<UNorvaSettingsCoreUIIcon*> Icons;
	TSharedRef<SHorizontalBox> IconRow = SNew(SHorizontalBox);
	for (const EIcon Shape : Strip)
	{
		Icons.Add(Icon(Shape));
		IconRow->AddSlot().SetAutoWidth();
		IconRow->GetSlot(IconRow->NumSlots() - 1).SetPadding(FMargin(0.f, 0.f, 32.f, 0.f));
		IconRow->GetSlot(IconRow->NumSlots() - 1)[Icons.Last()->TakeWidget()];
	}
	UTestRow* Plain = Row("Window mode", 2);
	UTestRow* Focused = Row("Resolution", 1);
	UTestRow* Pending = Row("Frame rate limit", 0);
	// Set after Row has refreshed, but before TakeWidget in the loop below, with no further
	// Refresh here. The same goes for the locked row's bInteractive.
	Pending->bChanged = true;
	UTestRow* Restart = Row("Texture quality", 2, ENorvaSettingsCoreUIRowNotice::Restart);
	UTestRow* Failed = Row("Output device", 1, ENorvaSettingsCoreUIRowNotice::Error);
	UTestRow* Server = Row("Game speed", 1, ENorvaSettingsCoreUIRowNotice::Server);
	UTestRow* Locked = Row("Ray tracing", 0);
	Locked->bInteractive = false;
	Locked->SetCaption(FText::FromString("Needs a graphics card that supports it"));
	const TArray<UTestRow*> Rows = {Plain, Focused, Pending, Restart, Failed, Server, Locked};
	UNorvaSettingsCoreUIPromptBar* Keys = Bar(false);
	UNorvaSettingsCoreUIPromptBar* Pad = Bar(true);

	TSharedRef<SVerticalBox> Content = SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight().Padding(FMargin(0.f, 0.f, 0.f, 24.f))[Text("Settings", ENorvaSettingsCoreUITextRole::Title)->TakeWidget()]
		+ SVerticalBox::Slot().AutoHeight().Padding(FMargin(0.f, 0.f, 0.f, 24.f))[IconRow];
	for (UTestRow* Each : Rows)
	{
		Content->AddSlot().SetAutoHeight();
		Content->GetSlot(Content->NumSlots() - 1).SetPadding(FMargin(0.f, 0.f, 0.f, 2.f));
		Content->GetSlot(Content->NumSlots() - 1)[Each->TakeWidget()];
	}
	Content->AddSlot().SetAutoHeight();
	Content->GetSlot(Content->NumSlots() - 1).SetPadding(FMargin(0.f, 24.f, 0.f, 8.f));
	Content->GetSlot(Content->NumSlots() - 1)[Keys->TakeWidget()];
	Content->AddSlot().SetAutoHeight();
	Content->GetSlot(Content->NumSlots() - 1)[Pad->TakeWidget()];

	UNorvaSettingsCoreUISurface* Card = Make<UNorvaSettingsCoreUISurface>();
	Card->SetFillRole(ERole::SurfaceRaised);
	// Later overlay slots paint over earlier ones: the backdrop, then the card's fill, then the
	// content inset by 40.
	const TSharedRef<SWidget> Screen = SNew(SOverlay)
		+ SOverlay::Slot()[Make<UNorvaSettingsCoreUIBackdrop>()->TakeWidget()]
		+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)[SNew(SBox).WidthOverride(1100.f)[SNew(SOverlay)
			+ SOverlay::Slot()[Card->TakeWidget()]
			+ SOverlay::Slot().Padding(FMargin(40.f))[Content]]];
	// The scale is 1 at 1080p and 2/3 at 720p. Since 1280 / (2/3) is 1920, the content is laid out
	// in 1920 x 1080 units both times and only the pixels differ.
	Show(SNew(SDPIScaler).DPIScale(Shot.Height / 1080.f)[Screen], FVector2D(Shot.Width, Shot.Height));
	// Focus needs the row to be in a shown window, so this follows Show. The Tick then paints
	// again with the focus fill in place.
	Focused->FocusForPlayer();
	FSlateApplication::Get().Tick(0.f);

	// The picture is saved before the colour checks, so a failing check still leaves one to look
	// at. The 720p shot becomes controls-1280x720.png.
	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	if (!Kept.IsEmpty())
	{
		ASSERT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/controls-%dx%d.png"), *Kept, Shot.Width, Shot.Height)));
	}

	const FNorvaSettingsCoreUIThemeView View = Plain->GetThemeView();
	// Stops the test under another theme, where the colours compared below would mean nothing.
	ASSERT_EQ(View.Theme->SourcePreset, FName("Ember"));
	// The tolerance passed to Near in every colour check of this test.
	const int32 Fill = 8;

	// Icons: the display's stand, the stick's pressed dot and the plus's crossing in the accent; the card between strokes.
	const FLinearColor Accent = View.GetColor(ERole::Accent);
	EXPECT_TRUE(Near(IconPixel(Icons[0], FVector2D(12.0, 18.0)), Accent, Fill)) << "display stand";
	EXPECT_TRUE(Near(IconPixel(Icons[7], FVector2D(12.0, 12.0)), Accent, Fill)) << "stick press dot";
	EXPECT_TRUE(Near(IconPixel(Icons[8], FVector2D(12.0, 12.0)), Accent, Fill)) << "plus";
	// Between the pressed dot at the centre and the ring around it, where nothing of the icon is
	// drawn and the card's fill shows through.
	EXPECT_TRUE(Near(IconPixel(Icons[7], FVector2D(12.0, 6.5)), View.GetColor(ERole::SurfaceRaised), Fill)) << "inside the stick's ring";

	// Rows: the focused one filled with the focus fill; a plain one shows the card; status icons in their roles.
	EXPECT_TRUE(Near(PixelAt(Focused, FVector2D(12.0, Focused->GetCachedGeometry().GetLocalSize().Y / 2.0)),
		View.GetColor(View.GetFocusedFillRole()), Fill)) << "focused row";
	EXPECT_TRUE(Near(PixelAt(Plain, FVector2D(12.0, Plain->GetCachedGeometry().GetLocalSize().Y / 2.0)), View.GetColor(ERole::SurfaceRaised), Fill))
		<< "plain row";
	const auto DotCentre = [](UNorvaSettingsCoreUIIcon* Dot) { return Dot->GetCachedGeometry().GetLocalSize() * 0.5; };
	EXPECT_TRUE(Near(PixelAt(Pending->PendingDot, DotCentre(Pending->PendingDot)), View.GetColor(ERole::Pending), Fill)) << "pending dot";
	// A hidden dot is not arranged: look at the plain row where the pending row has its dot.
	const FVector2D DotInRow =
		Pending->GetCachedGeometry().AbsoluteToLocal(Pending->PendingDot->GetCachedGeometry().LocalToAbsolute(DotCentre(Pending->PendingDot)));
	// The point is carried over in row units. It lands on the matching place because both rows
	// have the same layout: neither has a caption or a notice.
	EXPECT_TRUE(Near(PixelAt(Plain, DotInRow), View.GetColor(ERole::SurfaceRaised), Fill)) << "no dot";
	// These two compare the chosen icon, not its pixels. The restart and server rows are drawn for
	// the picture but have no check of their own.
	EXPECT_EQ(Failed->StatusIcon->Icon, EIcon::Warning);
	EXPECT_EQ(Locked->StatusIcon->Icon, EIcon::Lock);
	// Local size leaves out the DPI scale, so one bound serves both shots; the small allowance
	// absorbs rounding.
	EXPECT_GE(Locked->GetCachedGeometry().GetLocalSize().Y, 72.0 - 1e-3) << "a caption makes the row taller";

	// Glyphs: the keyboard Enter key cap in KeyCap; the PlayStation cross drawn in KeyCapText over a round cap.
	const UNorvaSettingsCoreUIGlyph* Enter = Keys->FindPrompt("Accept")->Glyph;
	EXPECT_EQ(Enter->Key, EKeys::Enter);
	// Four units in from the left at half height: inside the cap but clear of its label.
	EXPECT_TRUE(Near(PixelAt(Enter, FVector2D(4.0, Enter->GetCachedGeometry().GetLocalSize().Y / 2.0)), View.GetColor(ERole::KeyCap), Fill))
		<< "key cap";
	const UNorvaSettingsCoreUIGlyph* Cross = Pad->FindPrompt("Accept")->Glyph;
	// Stops here if the pad resolved to another icon, since the centre pixel below is meaningful
	// for a cross, whose strokes meet there.
	ASSERT_EQ(Cross->GetResolvedGlyph().Icon, EIcon::FaceCross);
	const TSharedPtr<SWidget> CrossIcon(Cross->GetSlateGlyph()->GetIconLayer());
	EXPECT_TRUE(Near(PixelAt(CrossIcon, CrossIcon->GetCachedGeometry().GetLocalSize() * 0.5), View.GetColor(ERole::KeyCapText), Fill))
		<< "the cross's centre";
	// Three units below the top edge, where the round cap shows above the cross.
	EXPECT_TRUE(Near(PixelAt(Cross, FVector2D(Cross->GetCachedGeometry().GetLocalSize().X / 2.0, 3.0)), View.GetColor(ERole::KeyCap), Fill))
		<< "the round cap above the cross";
	EXPECT_TRUE(Keys->IsPromptShown("Accept"));
	EXPECT_TRUE(Pad->IsPromptShown("Accept"));
	EXPECT_TRUE(Pad->FindPrompt("Reset")->Glyph->IsDimmed());
}

INSTANTIATE_TEST_SUITE_P(NorvaSettingsCoreUI, FControlsScreenshot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}),
	ScreenshotTesting::ShotName);
