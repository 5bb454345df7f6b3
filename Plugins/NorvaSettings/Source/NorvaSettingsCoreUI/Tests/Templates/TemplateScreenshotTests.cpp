// The five layouts around a placeholder list in the Ember theme, rendered
// at 1920 x 1080 and 1280 x 720 (the 1080p layout under the viewport's DPI
// scale), with the navigation widget each layout asks for: the parts land
// where the layout puts them, inside the screen. Set NORVA_SCREENSHOT_DIR
// to keep the pictures.

#include "Templates/TemplateTestSupport.h"
#include "Widgets/ScreenshotTestSupport.h"

#include "Components/NamedSlot.h"
#include "Components/Panels.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformMisc.h"
#include "Navigation/NorvaSettingsCoreUIRail.h"
#include "Navigation/NorvaSettingsCoreUISwitcher.h"
#include "Navigation/NorvaSettingsCoreUITabStrip.h"
#include "Navigation/NorvaSettingsCoreUITiles.h"
#include "Screens/NorvaSettingsCoreUIKeySets.h"
#include "SlateCairoRenderer.h"
#include "Widgets/Layout/SDPIScaler.h"
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"
#include "Widgets/NorvaSettingsCoreUIList.h"
#include "Widgets/NorvaSettingsCoreUISurface.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

namespace
{
using namespace TemplateTesting;
using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;

using ScreenshotTesting::FShot;

// Builds whole settings screens from real templates, fills their slots with placeholder parts and
// checks where those parts land once Slate has laid them out and drawn them. Screen asks the
// template for its traits first, picks the matching navigation and text styles from them, fills
// the slots and then sets the context. The test scales that 1080p layout into each window size and
// reads the cached geometry in window pixels. The renderer is shared by the layouts of a run, and
// the window is replaced for each one.
class FTemplateScreenshot : public FTemplateTest, public ::testing::WithParamInterface<FShot>
{
protected:
	// The base set-up runs first because the renderer is installed into the Slate application. A
	// failed ASSERT here keeps the test body from running, so nothing is drawn without a renderer.
	void SetUp() override
	{
		FTemplateTest::SetUp();
		Renderer = FSlateCairoRenderer::Create();
		ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
		FSlateApplication::Get().SetRenderer(Renderer);
	}
	// Takes down in reverse: the base finishes before this fixture lets go of its reference to the
	// renderer.
	void TearDown() override
	{
		FTemplateTest::TearDown();
		Renderer.reset();
	}

	// Create makes widgets for the game instance; this one makes them for the first local player's
	// controller. Class lets a caller ask for a subclass while T stays the base type, which is how
	// Screen makes a template it knows only by its resolved class. Held keeps the widget from
	// being garbage collected during the test.
	template <class T>
	T* MakeForPlayer(UClass* Class = T::StaticClass())
	{
		T* Widget = CreateWidget<T>(Loop.GetGameInstance()->GetFirstLocalPlayerController(), Class);
		Held.Add(TStrongObjectPtr<UObject>(Widget));
		return Widget;
	}
	UNorvaSettingsCoreUIText* Text(const FString& Words, ETextRole Role, ERole Color = ERole::Text)
	{
		UNorvaSettingsCoreUIText* Block = Make<UNorvaSettingsCoreUIText>();
		Block->SetText(FText::FromString(Words));
		Block->SetRoles(Role, Color);
		// Wrapping makes the height depend on the width, which is why the test ticks Slate again
		// before it measures.
		Block->SetAutoWrapText(true);
		return Block;
	}
	static TArray<FNorvaSettingsCoreUICategory> Categories()
	{
		const struct
		{
			const char* Name;
			ENorvaSettingsCoreUIIcon Icon;
			const char* Summary;
			// Two rows have changes pending, so the pictures show categories with and without
			// them.
			int32 Pending;
		} Rows[] = {
			{"Display", ENorvaSettingsCoreUIIcon::Display, "1920 x 1080 · Fullscreen · 144 Hz", 0},
			{"Graphics", ENorvaSettingsCoreUIIcon::Graphics, "High quality · Upscaling off", 2},
			{"Audio", ENorvaSettingsCoreUIIcon::Audio, "Master 80% · Speakers", 0},
			{"Controls", ENorvaSettingsCoreUIIcon::Controls, "Keyboard and mouse · Gamepad", 1},
			{"Accessibility", ENorvaSettingsCoreUIIcon::Accessibility, "Subtitles on · Large text", 0},
			{"Picture", ENorvaSettingsCoreUIIcon::Picture, "Brightness 50 · HDR off", 0},
		};
		TArray<FNorvaSettingsCoreUICategory> List;
		for (const auto& Row : Rows)
		{
			FNorvaSettingsCoreUICategory Category;
			Category.Name = FText::FromString(Row.Name);
			Category.Icon = Row.Icon;
			Category.Summary = FText::FromString(Row.Summary);
			Category.PendingCount = Row.Pending;
			List.Add(Category);
		}
		return List;
	}
	/** A placeholder of the category screen's list: rows of a name and a value, the second one focused. */
	UWidget* PlaceholderList(bool bPanel)
	{
		UNorvaSettingsCoreUIList* List = Make<UNorvaSettingsCoreUIList>();
		// The fade has to match what lies behind the list: the panel's surface or the open
		// backdrop.
		List->FadeRole = bPanel ? ERole::Surface : ERole::Backdrop;
		UVerticalBox* Rows = Make<UVerticalBox>();
		const char* Names[][2] = {{"Window mode", "Fullscreen"}, {"Resolution", "1920 x 1080"}, {"Frame rate limit", "144"}, {"Vertical sync", "Off"},
			{"Field of view", "90"}, {"Brightness", "50"}, {"Motion blur", "Low"}, {"Film grain", "Off"}, {"Screen margins", "100%"}};
		// The bound must match the number of pairs in Names. Nine rows of 56 with eight gaps of 2
		// come to 520 high.
		for (int32 Index = 0; Index < 9; ++Index)
		{
			UOverlay* Row = Make<UOverlay>();
			UNorvaSettingsCoreUISurface* Fill = Make<UNorvaSettingsCoreUISurface>();
			Fill->SetFillRole(Index == 1 ? ERole::FocusFill : ERole::Surface);
			Fill->SetRadius(ENorvaSettingsCoreUIRadius::Medium);
			// Overlay children are drawn in the order they are added, so the fill goes in before
			// the text that lies on it.
			Row->AddChildToOverlay(Fill);
			UHorizontalBox* Line = Make<UHorizontalBox>();
			// The name fills what is left of the line after the value has taken its own width.
			NorvaSettingsCoreUI::AddToHorizontalBox(Line, Text(Names[Index][0], ETextRole::Label), FMargin(20.f, 0.f), ESlateSizeRule::Fill, HAlign_Fill,
				VAlign_Center);
			NorvaSettingsCoreUI::AddToHorizontalBox(Line, Text(Names[Index][1], ETextRole::Value, ERole::TextMuted), FMargin(20.f, 0.f),
				ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
			UOverlaySlot* LineSlot = Row->AddChildToOverlay(Line);
			LineSlot->SetVerticalAlignment(VAlign_Center);
			USizeBox* Height = Make<USizeBox>();
			Height->SetHeightOverride(56.f);
			Height->SetContent(Row);
			NorvaSettingsCoreUI::AddToVerticalBox(Rows, Height, FMargin(0.f, Index > 0 ? 2.f : 0.f, 0.f, 0.f), ESlateSizeRule::Automatic, HAlign_Fill,
				VAlign_Top);
		}
		List->AddChild(Rows);
		return List;
	}
	/** The navigation widget the traits ask for, filled with the categories. */
	UWidget* Navigation(const FNorvaSettingsCoreUITemplateTraits& Traits)
	{
		// The default branch makes a tab strip, so each path through the switch sets this before
		// it is used.
		UNorvaSettingsCoreUICategoryNav* Nav = nullptr;
		switch (Traits.Navigation)
		{
		case ENorvaSettingsCoreUINavigationKind::Rail:
		{
			UNorvaSettingsCoreUIRail* Rail = MakeForPlayer<UNorvaSettingsCoreUIRail>();
			Rail->SetCompact(Traits.bCompactNavigation);
			Nav = Rail;
			break;
		}
		case ENorvaSettingsCoreUINavigationKind::Switcher:
		{
			UNorvaSettingsCoreUISwitcher* Switcher = MakeForPlayer<UNorvaSettingsCoreUISwitcher>();
			Switcher->SetSwitcherStyle(Traits.SwitcherStyle);
			Switcher->SetCompact(Traits.bCompactNavigation);
			Nav = Switcher;
			break;
		}
		case ENorvaSettingsCoreUINavigationKind::Tiles:
		{
			UNorvaSettingsCoreUITiles* Tiles = MakeForPlayer<UNorvaSettingsCoreUITiles>();
			// Fewer than one column means no fixed count, and the second argument says so: 4 gives
			// (4, false), 0 gives (0, true).
			Tiles->SetTileColumns(Traits.TileColumns, Traits.TileColumns < 1);
			Tiles->SetShowSummaries(Traits.bTileSummaries);
			Nav = Tiles;
			break;
		}
		default: Nav = MakeForPlayer<UNorvaSettingsCoreUITabStrip>(); break;
		}
		// The steps common to the navigation kinds go through the base class. The categories come
		// before the selection so that index 0 has something to select.
		Nav->SetStepKeys(NorvaSettingsCoreUI::DefaultPreviousTabKeys(), NorvaSettingsCoreUI::DefaultNextTabKeys());
		Nav->SetCategories(Categories());
		Nav->SetSelectedCategory(0);
		return Nav;
	}
	// Skips a slot the template doesn't have, so Screen can offer the same parts to each layout. A
	// slot that is there must be a UNamedSlot in the widget tree, because the cast is used
	// unchecked.
	void Fill(UNorvaSettingsCoreUITemplate* Template, const char* Name, UWidget* Part)
	{
		if (Template->HasNamedSlot(FName(Name)))
		{
			Cast<UNamedSlot>(Named(Template, Name))->SetContent(Part);
		}
	}
	/** The layout's template with every part in its slot, laid out for a measured 1080p area. */
	UNorvaSettingsCoreUITemplate* Screen(FName LayoutId, bool bCategoryLevel, bool bPreview)
	{
		UNorvaSettingsCoreUITemplate* Template = MakeForPlayer<UNorvaSettingsCoreUITemplate>(NorvaSettingsCoreUI::ResolveTemplateClass(LayoutId).Get());
		// The context stays 1920 x 1080 for the smaller window too; the DPI scale does the
		// shrinking, not the template.
		FNorvaSettingsCoreUITemplateContext Context = Area(EWidth::Wide, EHeight::Tall, 1920.f, 1080.f);
		Context.bCategoryLevel = bCategoryLevel;
		Context.bHasPreview = bPreview;
		// Read before the slots are filled, as the header's role, the navigation kind and the
		// list's fade all depend on the answer.
		const FNorvaSettingsCoreUITemplateTraits Traits = Template->GetTraits(Context);
		const bool bCard = LayoutId == FName("Panel") || LayoutId == FName("Drawer");
		Fill(Template, "Backdrop", Make<UNorvaSettingsCoreUIBackdrop>());
		Fill(Template, "Header",
			Text(bCard ? "SETTINGS" : "Settings", Traits.Header == ENorvaSettingsCoreUIHeaderStyle::Display ? ETextRole::Display : ETextRole::Title,
				bCard ? ERole::TextMuted : ERole::Text));
		Fill(Template, "Navigation", Navigation(Traits));
		Fill(Template, "Content", PlaceholderList(Traits.bListPanel));
		Fill(Template, "Detail", Text("How many pixels the game draws.", ETextRole::Body, ERole::TextMuted));
		Fill(Template, "Footer", Text("Enter  Select        Esc  Back        F  Apply        R  Reset", ETextRole::Caption, ERole::TextMuted));
		if (bPreview)
		{
			UOverlay* Preview = Make<UOverlay>();
			UNorvaSettingsCoreUISurface* Card = Make<UNorvaSettingsCoreUISurface>();
			Card->SetFillRole(ERole::SurfaceRaised);
			Preview->AddChildToOverlay(Card);
			USizeBox* Height = Make<USizeBox>();
			// With the padding of 24 above and below, the content asks for 300 + 48 = 348.
			Height->SetHeightOverride(300.f);
			Height->SetContent(Text("Preview", ETextRole::Title, ERole::TextMuted));
			UOverlaySlot* Inner = Preview->AddChildToOverlay(Height);
			Inner->SetPadding(FMargin(24.f));
			Fill(Template, "Preview", Preview);
		}
		// Comes after the filling so that the arrangement finds the parts, the backdrop among
		// them, already in their slots.
		Template->SetContext(Context);
		return Template;
	}

	TSharedPtr<FSlateCairoRenderer> Renderer;
};
} // namespace

TEST_P(FTemplateScreenshot, EveryLayoutPlacesItsPartsInsideTheScreen)
{
	const FShot Shot = GetParam();
	// 720 / 1080 is about 0.667, and 1280 divided by that is 1920 again, the width the context
	// claims.
	const float Scale = Shot.Height / 1080.f;
	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	const struct
	{
		const char* File;
		FName Id;
		bool bCategoryLevel, bPreview;
	} Layouts[] = {
		{"tabs", FName("Tabs"), false, false}, {"rail", FName("Rail"), false, false}, {"hub", FName("Hub"), false, true},
		{"hub-categories", FName("Hub"), true, false}, {"panel", FName("Panel"), false, false}, {"drawer", FName("Drawer"), false, false},
	};
	for (const auto& Layout : Layouts)
	{
		UNorvaSettingsCoreUITemplate* Template = Screen(Layout.Id, Layout.bCategoryLevel, Layout.bPreview);
		if (Window)
		{
			// One window at a time: the picture is the last window drawn.
			FSlateApplication::Get().RequestDestroyWindow(Window.ToSharedRef());
		}
		Show(SNew(SDPIScaler).DPIScale(Scale)[Template->TakeWidget()], FVector2D(Shot.Width, Shot.Height));
		// Wrapped texts take their height once they know their width.
		FSlateApplication::Get().Tick(0.f);
		FSlateApplication::Get().Tick(0.f);
		// Pictures are written only when the variable is set, for example as
		// template-tabs-1920x1080.png; the geometry is checked either way.
		if (!Kept.IsEmpty())
		{
			ASSERT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/template-%s-%dx%d.png"), *Kept, Layout.File, Shot.Width, Shot.Height)));
		}
		// Every part that is shown lies inside the window and has room.
		for (const char* Part : {"Header", "Navigation", "Content", "Footer"})
		{
			const UWidget* Slot = Named(Template, Part);
			// At the category level the hub shows its tiles in place of the list.
			const bool bHidden = Layout.bCategoryLevel && FString(Part) == "Content";
			// A template may lack the slot, and a slot that was never built into a Slate widget
			// has no geometry to check.
			if (bHidden || !Slot || !Slot->GetCachedWidget())
			{
				continue;
			}
			const FGeometry& Geometry = Slot->GetCachedGeometry();
			const FVector2D TopLeft = Geometry.GetAbsolutePosition();
			const FVector2D Size = Geometry.GetAbsoluteSize();
			// The half pixel on each side allows for rounding after scaling.
			EXPECT_GE(TopLeft.X, -0.5) << Layout.File << " " << Part;
			EXPECT_GE(TopLeft.Y, -0.5) << Layout.File << " " << Part;
			EXPECT_LE(TopLeft.X + Size.X, Shot.Width + 0.5) << Layout.File << " " << Part;
			EXPECT_LE(TopLeft.Y + Size.Y, Shot.Height + 0.5) << Layout.File << " " << Part;
			// A part squeezed to nothing would still lie inside the window, so its area is checked
			// as well.
			EXPECT_GT(Size.X * Size.Y, 0.0) << Layout.File << " " << Part;
		}
		if (Layout.Id == FName("Drawer") || Layout.Id == FName("Panel"))
		{
			const FGeometry& Card = Named(Template, "CardBox")->GetCachedGeometry();
			const double Left = Card.GetAbsolutePosition().X, Width = Card.GetAbsoluteSize().X;
			// The card's width is in layout units and is scaled to pixels: at 720p the drawer is
			// about 373 wide and the panel about 587.
			EXPECT_NEAR(Width, (Layout.Id == FName("Drawer") ? 560.0 : 880.0) * Scale, 1.0) << Layout.File;
			if (Layout.Id == FName("Drawer"))
			{
				// At 720p the margin of 24 shrinks to 16, so the drawer's right edge is expected
				// at 1264.
				EXPECT_NEAR(Left + Width, Shot.Width - 24.0 * Scale, 1.0) << "docked 24 from the right edge";
			}
			else
			{
				EXPECT_NEAR(Left + Width / 2.0, Shot.Width / 2.0, 1.0) << "centred";
			}
		}
	}
}

// Both sizes are 16:9. The scale is taken from the height alone, so a size of another shape would
// no longer give the 1920 units of width the context states.
INSTANTIATE_TEST_SUITE_P(NorvaSettingsCoreUI, FTemplateScreenshot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}),
	ScreenshotTesting::ShotName);
