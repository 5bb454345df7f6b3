// The subtitle preview: its normal and compact forms for a room and a row
// height, the player's style on the sample, its narration, and its
// background: a texture or User Interface material shown after an
// asynchronous load, anything else reported once with the drawn scene
// shown instead. Also its screenshots.

#include "UITestFixture.h"

#include "Components/OverlaySlot.h"
#include "Components/SizeBox.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/AssetManager.h"
#include "Engine/LocalPlayer.h"
#include "Engine/Texture2D.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/TouchInterface.h"
#include "HAL/PlatformMisc.h"
#include "Materials/Material.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "Previews/NorvaSettingsSubtitlePreview.h"
#include "SlateCairoRenderer.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Subtitles/NorvaSettingsSubtitleLine.h"
#include "Subtitles/NorvaSettingsSubtitleScene.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/Layout/SDPIScaler.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/SRichTextBlock.h"
#include "../../../NorvaSettingsCoreUI/Tests/Widgets/ScreenshotTestSupport.h"

namespace
{
// An invalid box has no meaningful corners, so validity is asserted first. That assertion leaves
// only this helper: the calling test goes on, and What names the box in its output.
void ExpectBox(const FBox2D& Box, double X0, double Y0, double X1, double Y1, const char* What)
{
	ASSERT_TRUE(Box.bIsValid) << What;
	EXPECT_NEAR(Box.Min.X, X0, 0.01) << What;
	EXPECT_NEAR(Box.Min.Y, Y0, 0.01) << What;
	EXPECT_NEAR(Box.Max.X, X1, 0.01) << What;
	EXPECT_NEAR(Box.Max.Y, Y1, 0.01) << What;
}

// This is the class default object, shared by the whole process. A value written here stays for
// later tests until TearDown puts it back.
UNorvaSettingsUIProjectSettings* ProjectSettings() { return GetMutableDefault<UNorvaSettingsUIProjectSettings>(); }

// Starts the UI, hands out subtitle previews and undoes what a test left outside itself: the
// window, the project settings and the registered assets. Previews read the background and the
// focus from the project settings when they refresh, so a test changes the settings first and
// refreshes after.
class FSubtitlePreviewTest : public FSettingsUITest
{
protected:
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		// Start takes Size as it is now, so a derived fixture must set its own Size before it
		// calls this SetUp.
		ASSERT_TRUE(Start(Size));
		Settings = UNorvaSettingsSubsystem::Get(GameInstance()->GetFirstGamePlayer());
		ASSERT_NE(Settings, nullptr);
	}
	void TearDown() override
	{
		if (Window)
		{
			// The window goes while Keep still holds the previews, so the Slate widgets are let go
			// before the objects behind them can be collected.
			FSlateApplication::Get().RequestDestroyWindow(Window.ToSharedRef());
			Window.reset();
		}
		Keep.Empty();
		// Both fields live on the class default object and would otherwise reach the next test: a
		// leftover background would start a load there, and a leftover focus would shift its
		// picture.
		ProjectSettings()->SubtitlePreviewBackground.Reset();
		ProjectSettings()->SubtitlePreviewFocus = FVector2D(0.5, 0.5);
		for (const char* Path : Registered)
		{
			FAssetStore::Get().Unregister(Path);
		}
		FSettingsUITest::TearDown();
	}
	UNorvaSettingsSubtitlePreview* MakePreview()
	{
		UNorvaSettingsSubtitlePreview* Preview = CreateWidget<UNorvaSettingsSubtitlePreview>(GameInstance()->GetFirstLocalPlayerController());
		// Until its widget is in a window, nothing else here holds the preview. The strong pointer
		// keeps garbage collection from taking it during the test.
		Keep.Add(TStrongObjectPtr<UObject>(Preview));
		return Preview;
	}
	void Show(const TSharedRef<SWidget>& Content)
	{
		Window = SNew(SWindow).ClientSize(Size)[Content];
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
		// One tick without elapsed time runs a layout pass, which gives the widgets the desired
		// sizes and cached geometry that the tests read.
		FSlateApplication::Get().Tick(0.f);
	}
	/** A preview on screen, refreshed for the room and row height. */
	UNorvaSettingsSubtitlePreview* ShowPreview(const FVector2D& Room = FVector2D::ZeroVector, float RowHeight = 0.f)
	{
		UNorvaSettingsSubtitlePreview* Preview = MakePreview();
		Show(SNew(SBox).HAlign(HAlign_Center).VAlign(VAlign_Center)[Preview->TakeWidget()]);
		// Taking the widget has already constructed the preview, and construction refreshes it
		// with the default room. The new values count only from the explicit refresh below, so a
		// preview made here has been refreshed twice.
		Preview->Room = Room;
		Preview->RowHeight = RowHeight;
		Preview->RefreshPreview();
		return Preview;
	}
	static double SampleHeight(const UNorvaSettingsSubtitlePreview* Preview)
	{
		// The height depends on the font measurement, so tests measure it and derive their
		// expected boxes from it instead of fixing a number. Slate returns the size of its last
		// layout pass, so the preview must have been shown first.
		return Preview->GetSample()->TakeWidget()->GetDesiredSize().Y;
	}
	void Register(const char* Path, UObject* Object)
	{
		ASSERT_TRUE(FAssetStore::Get().Register(Path, Object));
		Registered.Add(Path);
	}
	// A null path clears the field. A preview on screen notices the change only at its next
	// refresh.
	void UseBackground(const char* ObjectPath) { ProjectSettings()->SubtitlePreviewBackground = TSoftObjectPtr<UObject>(FSoftObjectPath(ObjectPath)); }

	// Client size of the window in pixels. The screenshot fixture replaces it before the UI
	// starts.
	FVector2D Size = FVector2D(1920.0, 1080.0);
	UNorvaSettingsSubsystem* Settings = nullptr;
	TArray<TStrongObjectPtr<UObject>> Keep;
	// Only the pointers are stored, so each path must outlive the test, as string literals do.
	TArray<const char*> Registered;
	TSharedPtr<SWindow> Window;
};
} // namespace

TEST_F(FSubtitlePreviewTest, TheNormalFormStandsTheSampleFortyAboveTheSceneBottom)
{
	UNorvaSettingsSubtitlePreview* Preview = ShowPreview();
	UNorvaSettingsSubtitleScene* Scene = Preview->GetScene();
	UNorvaSettingsSubtitleLine* Sample = Preview->GetSample();
	ASSERT_TRUE(Scene && Sample && Preview->GetFrame());
	const double M = SampleHeight(Preview);
	ASSERT_GT(M, 0.0);
	// The sample keeps 40 above and 40 below, and the scene is at least 180 high. A sample 60 high
	// gives 140, so 180 is used; one 120 high gives 200.
	const double H = FMath::Max(80.0 + M, 180.0);
	EXPECT_FALSE(Preview->IsCompact());
	EXPECT_FLOAT_EQ(Sample->WrapWidth, 432.f);
	EXPECT_FLOAT_EQ(Preview->GetFrame()->WidthOverride, 480.f);
	EXPECT_NEAR(Preview->GetFrame()->HeightOverride, H, 1e-3);
	EXPECT_EQ(Scene->Size, FVector2D(480.0, H));
	EXPECT_FLOAT_EQ(Cast<UOverlaySlot>(Sample->Slot)->Padding.Bottom, 40.f);
	const double Sw = Sample->TakeWidget()->GetDesiredSize().X;
	// The sample is centred across and ends 40 above the bottom. With a sample 400 wide and 60
	// high in a scene of 480 by 180, the box runs from (40, 80) to (440, 140).
	ExpectBox(Scene->SampleBox, (480.0 - Sw) / 2.0, H - 40.0 - M, (480.0 + Sw) / 2.0, H - 40.0, "sample box");
	EXPECT_FALSE(Scene->PanelBox.bIsValid) << "no panel box in the normal form";
	EXPECT_EQ(Preview->GetNarrationText().ToString(), "Sample subtitle: Mara: Keep your head down. They are right above us.");
	// The rich text wraps the speaker in a style tag, while the narration above must read the same
	// words without markup.
	EXPECT_TRUE(Sample->GetRichText()->GetText().ToString().StartsWith(TEXT("<Speaker>Mara: </>Keep your head down.")))
		<< "the speaker is split off the sample: " << Sample->GetRichText()->GetText().ToString();
}

// The normal form needs at least 180 of height. A room height of zero sets no limit, row height is
// taken from the room before the comparison, and the host's wish wins over any room.
TEST_F(FSubtitlePreviewTest, ShortRoomsAndTheHostsWishChooseTheCompactForm)
{
	struct FCase
	{
		const char* Name;
		FVector2D Room;
		float RowHeight;
		bool bForce;
		bool bCompact;
	};
	// A room 150 high is below 180 by itself. In the fourth case 400 would do, but rows of 300
	// leave only 100. The last room is tall enough, so only the host's wish can make it compact.
	const FCase Cases[] = {
		{"no room", FVector2D(0.0, 0.0), 0.f, false, false},
		{"tall room", FVector2D(600.0, 400.0), 0.f, false, false},
		{"short room", FVector2D(600.0, 150.0), 0.f, false, true},
		{"rows take the room", FVector2D(600.0, 400.0), 300.f, false, true},
		{"host's wish", FVector2D(600.0, 1000.0), 0.f, true, true},
	};
	// One preview serves all the cases, so they also check that a refresh changes the form of a
	// preview already on screen.
	UNorvaSettingsSubtitlePreview* Preview = ShowPreview();
	const double M = SampleHeight(Preview);
	for (const FCase& Case : Cases)
	{
		Preview->Room = Case.Room;
		Preview->RowHeight = Case.RowHeight;
		Preview->bForceCompact = Case.bForce;
		Preview->RefreshPreview();
		EXPECT_EQ(Preview->IsCompact(), Case.bCompact) << Case.Name;
	}

	// 600 × 150: W = 552, the normal height t = max(80 + m, 180), the sample 8 above the bottom of a 16 + m scene,
	// and the panel box puts the normal-height scene behind the sample.
	Preview->bForceCompact = false;
	Preview->Room = FVector2D(600.0, 150.0);
	Preview->RowHeight = 0.f;
	Preview->RefreshPreview();
	UNorvaSettingsSubtitleScene* Scene = Preview->GetScene();
	const double T = FMath::Max(80.0 + M, 180.0);
	EXPECT_EQ(Scene->Size, FVector2D(552.0, 16.0 + M));
	EXPECT_FLOAT_EQ(Cast<UOverlaySlot>(Preview->GetSample()->Slot)->Padding.Bottom, 8.f);
	const double Sw = Preview->GetSample()->TakeWidget()->GetDesiredSize().X;
	// The compact scene is the sample plus 8 above and 8 below, so the box starts at 8 whatever
	// the sample's height.
	ExpectBox(Scene->SampleBox, (552.0 - Sw) / 2.0, 8.0, (552.0 + Sw) / 2.0, 8.0 + M, "compact sample box");
	// The panel box keeps the sample 40 above its bottom, as in the normal form, and so reaches
	// past the scene. With m = 60 and t = 180 it runs from -72 to 108, while the scene is only 76
	// high.
	ExpectBox(Scene->PanelBox, 0.0, 8.0 + M + 40.0 - T, 552.0, 8.0 + M + 40.0, "panel box");

	// Back to a tall room: the panel box goes.
	Preview->Room = FVector2D(600.0, 400.0);
	Preview->RefreshPreview();
	EXPECT_FALSE(Scene->PanelBox.bIsValid);
	// The width stays 552 in both forms, because it follows the room's width of 600 and not the
	// form.
	EXPECT_EQ(Scene->Size, FVector2D(552.0, T));
}

TEST_F(FSubtitlePreviewTest, TheSampleTakesThePlayersStyleAndTheSurfaceRole)
{
	UNorvaSettingsSubtitlePreview* Preview = ShowPreview();
	EXPECT_FLOAT_EQ(Preview->GetSample()->GetStyle().Size, 26.f) << "the default style without player settings";
	FNorvaSettingsPlayerView* View = Settings->GetPlayerView();
	// The value is set on the view and not applied by the test. The preview must show it at its
	// next refresh all the same.
	ASSERT_TRUE(View->SetValue(View->FindSetting(NorvaSettingsTags::Accessibility_SubtitleSize), TEXT("Large")));
	Preview->PlayerSettings = Settings;
	Preview->SurfaceRole = ENorvaSettingsCoreUIColorRole::Backdrop;
	Preview->RefreshPreview();
	EXPECT_FLOAT_EQ(Preview->GetSample()->GetStyle().Size, View->GetSubtitleStyle().Size);
	// Without this the comparison above would also hold if the setting had changed nothing and
	// both sizes were still 26.
	EXPECT_GT(Preview->GetSample()->GetStyle().Size, 26.f);
	EXPECT_EQ(Preview->GetScene()->SurfaceRole, ENorvaSettingsCoreUIColorRole::Backdrop);
}

// Each case gets a new preview and goes through the same steps: set the field, show, let the load
// finish, refresh again, then compare the picture and the reported problems.
TEST_F(FSubtitlePreviewTest, BackgroundsAreLoadedAsynchronouslyAndJudged)
{
	// Packages on "disk": made only when loaded.
	auto Material = [](EMaterialDomain Domain) {
		return [Domain](UPackage*, FName) -> UObject* {
			// The inner function runs later, when the package is loaded, so it holds Domain by
			// value: the outer call has returned by then.
			UMaterial* Made = NewObject<UMaterial>();
			Made->MaterialDomain = Domain;
			return Made;
		};
	};
	// A factory that returns null stands for a package that exists but yields no asset. The
	// Nowhere path among the cases is left out here, so it covers a package that does not exist;
	// both must give the same reason.
	const TPair<const char*, FAssetStore::FFactory> Packages[] = {
		{"/Game/PreviewTests/Backdrop", [](UPackage*, FName) -> UObject* { return UTexture2D::CreateTransient(64, 36); }},
		{"/Game/PreviewTests/MenuMaterial", Material(MD_UI)},
		{"/Game/PreviewTests/SurfaceMaterial", Material(MD_Surface)},
		{"/Game/PreviewTests/Controls", [](UPackage*, FName) -> UObject* { return NewObject<UTouchInterface>(); }},
		{"/Game/PreviewTests/Broken", [](UPackage*, FName) -> UObject* { return nullptr; }},
	};
	for (const auto& Package : Packages)
	{
		ASSERT_TRUE(FAssetStore::Get().Register(Package.Key, Package.Value));
		Registered.Add(Package.Key);
	}
	struct FCase
	{
		const char* Path;
		const char* Reason;
	};
	// A null Reason marks a background that must be accepted without a report. Any other text is
	// the exact ending of the expected warning.
	const FCase Cases[] = {
		{"/Game/PreviewTests/Backdrop.Backdrop", nullptr},
		{"/Game/PreviewTests/MenuMaterial.MenuMaterial", nullptr},
		{"/Game/PreviewTests/SurfaceMaterial.SurfaceMaterial", "it is a material outside the User Interface domain, which menus cannot draw"},
		{"/Game/PreviewTests/Controls.Controls", "it is neither a texture nor a material"},
		{"/Game/PreviewTests/Broken.Broken", "the asset does not exist or did not load"},
		{"/Game/PreviewTests/Nowhere.Nowhere", "the asset does not exist or did not load"},
	};
	for (const FCase& Case : Cases)
	{
		// Capturing starts before the preview is made, because its first refresh happens during
		// construction and could already report something.
		FNorvaSettingsCoreSetupProblemCapture Problems;
		Problems.Begin();
		UseBackground(Case.Path);
		UNorvaSettingsSubtitlePreview* Preview = ShowPreview();
		EXPECT_EQ(Preview->GetScene()->GetPicture(), nullptr) << Case.Path << ": the drawn scene shows until the picture is there";
		// This frame lets the load finish. The refresh after it meets the same setting again, so a
		// rejected background gets the chance to be reported twice, which the count below rules
		// out.
		Frames(1);
		Preview->RefreshPreview();
		Frames(1);
		EXPECT_FALSE(Preview->IsBackgroundLoading()) << Case.Path;
		const UObject* Shown = Preview->GetScene()->GetPicture();
		// One comparison covers both outcomes: an accepted asset must be the very object at the
		// path, and a rejected one must leave no picture, which reads as an empty string on both
		// sides.
		EXPECT_EQ(Shown ? Shown->GetPathName() : FString(), Case.Reason ? FString() : FString(Case.Path));
		Problems.End();
		if (!Case.Reason)
		{
			EXPECT_TRUE(Problems.Problems.IsEmpty()) << Case.Path;
			continue;
		}
		// This has to be an assertion, since the next line reads the first entry and would run
		// past an empty array.
		ASSERT_EQ(Problems.Problems.Num(), 1) << Case.Path << ": one warning, repeats dropped";
		const FNorvaSettingsCoreSetupProblem& Problem = Problems.Problems[0];
		EXPECT_EQ(Problem.Severity, EMessageSeverity::Warning);
		EXPECT_EQ(Problem.Message.ToString(),
			FString::Printf(TEXT("Norva Settings: the subtitle sample shows its built-in scene instead of %s, because %s."), Case.Path, Case.Reason));
		EXPECT_TRUE(Problem.Fix.ToString().StartsWith(TEXT("Pick a texture, or a material whose Material Domain is User Interface")));
		// The problem points to the project settings, where the field can be changed, and not to
		// the rejected asset.
		EXPECT_EQ(Problem.Context.Get(), UNorvaSettingsUIProjectSettings::Get());
	}
}

TEST_F(FSubtitlePreviewTest, AFocusChangeShowsAtTheNextRefreshAndAClosedPreviewStopsItsLoad)
{
	UTexture2D* Texture = UTexture2D::CreateTransient(64, 36);
	// The texture is registered as a finished object, not through a factory, so it exists before
	// any preview asks for it. That makes the immediate display further down possible.
	Register("/Game/PreviewTests/Backdrop", Texture);
	UseBackground("/Game/PreviewTests/Backdrop.Backdrop");
	UNorvaSettingsSubtitlePreview* Preview = ShowPreview();
	Frames(1);
	ASSERT_EQ(Preview->GetScene()->GetPicture(), Texture);
	ProjectSettings()->SubtitlePreviewFocus = FVector2D(0.25, 0.8);
	Preview->RefreshPreview();
	// The picture is unchanged, so this shows that a refresh passes on the focus even when there
	// is nothing new to load.
	EXPECT_EQ(Preview->GetScene()->Focus, FVector2D(0.25, 0.8));

	// An already loaded picture shows at once; one being loaded is dropped when the preview leaves the screen.
	UseBackground(nullptr);
	Preview->RefreshPreview();
	EXPECT_EQ(Preview->GetScene()->GetPicture(), nullptr) << "an empty field draws the built-in scene";
	UseBackground("/Game/PreviewTests/Backdrop.Backdrop");
	Preview->RefreshPreview();
	// No frame has run since the field was set, so the picture was taken within the refresh
	// itself.
	EXPECT_EQ(Preview->GetScene()->GetPicture(), Texture);

	// The factory makes the material only when it is loaded, so the refresh below has to start a
	// real request and leaves it pending.
	FAssetStore::Get().Register("/Game/PreviewTests/LateMaterial", [](UPackage*, FName) -> UObject* {
		UMaterial* Made = NewObject<UMaterial>();
		Made->MaterialDomain = MD_UI;
		return Made;
	});
	Registered.Add("/Game/PreviewTests/LateMaterial");
	UseBackground("/Game/PreviewTests/LateMaterial.LateMaterial");
	Preview->RefreshPreview();
	ASSERT_TRUE(Preview->IsBackgroundLoading());
	// Both holders of the Slate widget must let go, the window here and the preview in the next
	// line. Only then is the widget destroyed and the destruct hook called.
	Window->SetContent(SNullWidget::NullWidget);
	Preview->ReleaseSlateResources(true);
	FSlateApplication::Get().Tick(0.f);
	EXPECT_FALSE(Preview->IsBackgroundLoading()) << "the destruct hook cancels the load";
	EXPECT_EQ(UAssetManager::GetStreamableManager().GetNumPendingRequests(), 0);
	// A load that was still alive would finish in this frame and set its material, so the empty
	// picture afterwards proves the cancellation.
	Frames(1);
	EXPECT_EQ(Preview->GetScene()->GetPicture(), nullptr);
}

namespace
{
class FSubtitlePreviewScreenshot : public FSubtitlePreviewTest, public ::testing::WithParamInterface<ScreenshotTesting::FShot>
{
protected:
	void SetUp() override
	{
		// The size goes in first, because the base SetUp opens the UI with it.
		Size = FVector2D(GetParam().Width, GetParam().Height);
		FSubtitlePreviewTest::SetUp();
	}
};
} // namespace

// The normal form above the compact form, at 1080p and 720p. Set NORVA_SCREENSHOT_DIR to keep the pictures.
TEST_P(FSubtitlePreviewScreenshot, NormalAndCompactForms)
{
	TSharedPtr<FSlateCairoRenderer> Renderer = FSlateCairoRenderer::Create();
	ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
	// The renderer is in place before the previews are made, so their text is measured and drawn
	// with the same fonts.
	FSlateApplication::Get().SetRenderer(Renderer);
	UNorvaSettingsSubtitlePreview* Normal = MakePreview();
	UNorvaSettingsSubtitlePreview* Compact = MakePreview();
	Normal->PlayerSettings = Settings;
	Compact->PlayerSettings = Settings;
	Compact->bForceCompact = true;
	// The scale makes both shots lay out the same 1920 by 1080 units. At 720 high it is 2/3, so
	// the gap of 48 between the forms becomes 32 pixels.
	Show(SNew(SDPIScaler).DPIScale(Size.Y / 1080.f)[SNew(SBox).HAlign(HAlign_Center).VAlign(VAlign_Center)
			[SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center)[Normal->TakeWidget()]
				+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center).Padding(0.f, 48.f, 0.f, 0.f)[Compact->TakeWidget()]]]);
	for (UNorvaSettingsSubtitlePreview* Preview : {Normal, Compact})
	{
		// The height of zero sets no limit, so the normal preview stays normal and the other is
		// compact only through bForceCompact.
		Preview->Room = FVector2D(720.0, 0.0);
		Preview->RefreshPreview();
	}
	// The refreshes changed sizes after the last layout. Two ticks let them settle before the
	// picture is saved and the cached geometry is read.
	FSlateApplication::Get().Tick(0.f);
	FSlateApplication::Get().Tick(0.f);
	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	if (!Kept.IsEmpty())
	{
		ASSERT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/subtitle-preview-%dx%d.png"), *Kept, GetParam().Width, GetParam().Height)));
	}
	// The sample stands inside its scene in both forms.
	for (UNorvaSettingsSubtitlePreview* Preview : {Normal, Compact})
	{
		// Absolute geometry includes the DPI scale, so scene and sample are compared in the same
		// space. The half pixel of tolerance below absorbs rounding.
		const FGeometry Scene = Preview->GetScene()->GetCanvas()->GetCachedGeometry();
		const FGeometry Sample = Preview->GetSample()->TakeWidget()->GetCachedGeometry();
		const FVector2D SceneMin = Scene.GetAbsolutePosition(), SceneMax = SceneMin + Scene.GetAbsoluteSize();
		const FVector2D SampleMin = Sample.GetAbsolutePosition(), SampleMax = SampleMin + Sample.GetAbsoluteSize();
		EXPECT_GE(SampleMin.X, SceneMin.X - 0.5);
		EXPECT_GE(SampleMin.Y, SceneMin.Y - 0.5);
		EXPECT_LE(SampleMax.X, SceneMax.X + 0.5);
		EXPECT_LE(SampleMax.Y, SceneMax.Y + 0.5);
	}
	// The application outlives this test, so it must not keep the renderer made here.
	FSlateApplication::Get().SetRenderer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(NorvaSettingsUI, FSubtitlePreviewScreenshot,
	::testing::Values(ScreenshotTesting::FShot{1920, 1080}, ScreenshotTesting::FShot{1280, 720}), ScreenshotTesting::ShotName);
