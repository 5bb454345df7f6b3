// The Tabs, Side Rail and Couch Hub templates: their traits by area class,
// where their parts go, and which class a layout id gives.

#include "Templates/TemplateTestSupport.h"
#include "Templates/TemplateTestTypes.h"

#include "Navigation/NorvaSettingsCoreUIRail.h"
#include "Templates/NorvaSettingsCoreUIHubTemplate.h"
#include "Templates/NorvaSettingsCoreUIRailTemplate.h"
#include "Templates/NorvaSettingsCoreUITabsTemplate.h"

namespace
{
using namespace TemplateTesting;
using EDetail = ENorvaSettingsCoreUIDetailForm;
using ESearch = ENorvaSettingsCoreUISearchEntryForm;
using ENav = ENorvaSettingsCoreUINavigationKind;

// Checks column templates from two sides: the numbers and forms GetTraits answers for a context,
// and the widgets that are moved or collapsed once SetContext has run. The trait tests walk tables
// of contexts, where the size classes are set by hand beside the region width, so an expected
// number can depend on both. The placement checks send one widget through several contexts, so a
// later arrangement also has to undo the earlier one. The last test goes from a layout id to a
// class, including settings entries that can't be used.
class FColumnTemplateTest : public FTemplateTest
{
};
} // namespace

TEST_F(FColumnTemplateTest, TabsTraitsByArea)
{
	UNorvaSettingsCoreUITabsTemplate* Tabs = Create<UNorvaSettingsCoreUITabsTemplate>();
	struct FCase
	{
		const char* Name;
		FNorvaSettingsCoreUITemplateContext Context;
		EDetail Detail;
		float RowWidth, FooterWidth, ValueShare;
		int32 Lines;
		ESearch Search;
		bool bTitle;
	} Cases[] = {
		// 1640 wide less the 440 detail column, its 24 gap and 20.
		{"not measured", FNorvaSettingsCoreUITemplateContext(), EDetail::Panel, 1156.f, 1640.f, 0.f, 2, ESearch::Field, true},
		{"wide", Area(EWidth::Wide, EHeight::Tall, 1920.f), EDetail::Panel, 1156.f, 1640.f, 0.f, 2, ESearch::Field, true},
		// 900 less the compact margins of 40.
		{"narrow", Area(EWidth::Narrow, EHeight::Tall, 900.f), EDetail::Strip, 800.f, 820.f, 0.45f, 2, ESearch::Field, true},
		{"tiny", Area(EWidth::Tiny, EHeight::Tall, 500.f), EDetail::Strip, 448.f, 468.f, 0.f, 1, ESearch::Button, true},
		{"short", Area(EWidth::Regular, EHeight::Short, 1400.f), EDetail::Strip, 1300.f, 1320.f, 0.f, 2, ESearch::Field, false},
	};
	for (const FCase& C : Cases)
	{
		// GetTraits answers for the context passed in, so the table runs without SetContext and
		// without arranging any widgets.
		const FNorvaSettingsCoreUITemplateTraits T = Tabs->GetTraits(C.Context);
		EXPECT_EQ(T.Navigation, ENav::Tabs) << C.Name;
		EXPECT_EQ(T.DetailForm, C.Detail) << C.Name;
		// With the detail in a strip no side column is taken off, and a row is just 20 narrower
		// than the footer: 820 - 20 = 800, 468 - 20 = 448, 1320 - 20 = 1300.
		EXPECT_FLOAT_EQ(T.RowWidth, C.RowWidth) << C.Name;
		EXPECT_FLOAT_EQ(T.FooterWidth, C.FooterWidth) << C.Name;
		EXPECT_FLOAT_EQ(T.HeaderWidth, C.FooterWidth) << C.Name;
		EXPECT_FLOAT_EQ(T.ValueShare, C.ValueShare) << C.Name;
		EXPECT_EQ(T.DetailLines, C.Lines) << C.Name;
		EXPECT_EQ(T.FooterLines, C.Lines) << C.Name;
		EXPECT_EQ(T.SearchEntryForm, C.Search) << C.Name;
		EXPECT_EQ(T.bShowTitle, C.bTitle) << C.Name;
		// The badge goes to the footer exactly where the title is dropped, which in this table is
		// the short area.
		EXPECT_EQ(T.bBadgeInFooter, !C.bTitle) << C.Name;
		EXPECT_FALSE(T.bCategoryPrompt) << C.Name;
		EXPECT_FALSE(T.bResetNamesCategory) << C.Name;
	}
	EXPECT_TRUE(Tabs->GetTraits(Area(EWidth::Wide, EHeight::Tiny, 1920.f)).bCompactTabs);

	// The detail part moves between the side and the strip.
	Tabs->SetContext(Area(EWidth::Wide, EHeight::Tall, 1920.f));
	EXPECT_EQ(PlaceOf(Tabs, "Detail"), FString("SideDetail"));
	// 28 is the space under a shown title; the same padding has to fall to 0 below, once the title
	// is gone.
	EXPECT_EQ(SlotPadding(Tabs, "Navigation").Top, 28.f);
	// Narrow and Short together cover two rules in one arrangement: the short height drops the
	// title, the narrow width brings the compact margin.
	Tabs->SetContext(Area(EWidth::Narrow, EHeight::Short, 900.f));
	EXPECT_EQ(PlaceOf(Tabs, "Detail"), FString("StripDetail"));
	EXPECT_EQ(Named(Tabs, "SideDetail")->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(SlotPadding(Tabs, "Navigation").Top, 0.f) << "no title";
	EXPECT_EQ(SlotPadding(Tabs, "ContentColumn").Left, 40.f) << "the compact margin";
}

TEST_F(FColumnTemplateTest, RailWidthsAndTraitsByArea)
{
	UNorvaSettingsCoreUIRailTemplate* Rail = Create<UNorvaSettingsCoreUIRailTemplate>();
	// GetWidths is static and has no widget to ask, so the theme's view is handed to it.
	const FNorvaSettingsCoreUIThemeView View = Rail->GetThemeView();
	struct FCase
	{
		const char* Name;
		FNorvaSettingsCoreUITemplateContext Context;
		float Block, RailWidth, List, Side;
		ENav Navigation;
		EDetail Detail;
		ESearch Search;
	} Cases[] = {
		// 300 + 1156 + 440 = 1896: list capped at 1100, the side takes the rest.
		{"not measured", FNorvaSettingsCoreUITemplateContext(), 1896.f, 300.f, 1100.f, 440.f, ENav::Rail, EDetail::Panel, ESearch::RailItem},
		{"wide", Area(EWidth::Wide, EHeight::Tall, 2400.f), 1976.f, 300.f, 1100.f, 520.f, ENav::Rail, EDetail::Panel, ESearch::RailItem},
		{"regular", Area(EWidth::Regular, EHeight::Tall, 1300.f), 1108.f, 260.f, 816.f, 0.f, ENav::Rail, EDetail::Strip, ESearch::RailItem},
		{"narrow", Area(EWidth::Narrow, EHeight::Tall, 800.f), 720.f, 0.f, 720.f, 0.f, ENav::Switcher, EDetail::Strip, ESearch::Button},
	};
	for (const FCase& C : Cases)
	{
		// The widths and the traits are worked out by separate calls from the same area, and the
		// table holds them to each other. Block also contains the gaps: 300 + 1100 + 520 is 1920
		// and the wide block is 1976, so 56 goes to gaps; without the side column it is 1108 - 260
		// - 816 = 32.
		const FNorvaSettingsCoreUIRailWidths W = UNorvaSettingsCoreUIRailTemplate::GetWidths(C.Context.Area, View);
		EXPECT_FLOAT_EQ(W.Block, C.Block) << C.Name;
		EXPECT_FLOAT_EQ(W.Rail, C.RailWidth) << C.Name;
		EXPECT_FLOAT_EQ(W.List, C.List) << C.Name;
		EXPECT_FLOAT_EQ(W.Side, C.Side) << C.Name;
		const FNorvaSettingsCoreUITemplateTraits T = Rail->GetTraits(C.Context);
		const bool bRail = C.Navigation == ENav::Rail;
		EXPECT_EQ(T.Navigation, C.Navigation) << C.Name;
		EXPECT_EQ(T.DetailForm, C.Detail) << C.Name;
		EXPECT_EQ(T.SearchEntryForm, C.Search) << C.Name;
		EXPECT_EQ(T.bTwoLevels, bRail) << C.Name;
		EXPECT_EQ(T.bCategoryTitle, bRail) << C.Name;
		// A row is 20 narrower than its list, rail or not: 1100 - 20 = 1080 on the wide area, 720
		// - 20 = 700 on the narrow one.
		EXPECT_FLOAT_EQ(T.RowWidth, C.List - 20.f) << C.Name;
		EXPECT_FLOAT_EQ(T.FooterWidth, C.Block) << C.Name;
		// The header sits in the rail when there is one and is as wide as the rail, 300 or 260;
		// with the switcher it spans the whole block, 720.
		EXPECT_FLOAT_EQ(T.HeaderWidth, bRail ? C.RailWidth : C.Block) << C.Name;
		EXPECT_EQ(T.BackToCategoriesLabel.ToString(), FString("Categories")) << C.Name;
	}

	// Narrow: one column, header and switcher above the list.
	Rail->SetContext(Area(EWidth::Narrow, EHeight::Tall, 800.f));
	EXPECT_EQ(PlaceOf(Rail, "Header"), FString("ListHeader"));
	EXPECT_EQ(PlaceOf(Rail, "Navigation"), FString("ListNavigation"));
	EXPECT_EQ(Named(Rail, "RailColumnBox")->GetVisibility(), ESlateVisibility::Collapsed);
	// The same widget goes back from one column to three, so the header and navigation must leave
	// the list's holders again and the emptied ones must collapse.
	Rail->SetContext(Area(EWidth::Wide, EHeight::Tall, 2400.f));
	EXPECT_EQ(PlaceOf(Rail, "Header"), FString("RailHeader"));
	EXPECT_EQ(PlaceOf(Rail, "Navigation"), FString("RailNavigation"));
	EXPECT_EQ(PlaceOf(Rail, "Detail"), FString("SideDetail"));
	EXPECT_EQ(Named(Rail, "ListHeader")->GetVisibility(), ESlateVisibility::Collapsed);
	// Callers find out whether a template takes a preview by asking for the slot, so its absence
	// is part of what this template promises.
	EXPECT_FALSE(Rail->HasNamedSlot(FName("Preview")));
}

TEST_F(FColumnTemplateTest, HubColumnsPagesAndPreview)
{
	UNorvaSettingsCoreUIHubTemplate* Hub = Create<UNorvaSettingsCoreUIHubTemplate>();
	FNorvaSettingsCoreUITemplateContext Categories = Area(EWidth::Wide, EHeight::Tall, 1920.f);
	Categories.bCategoryLevel = true;
	// 1656 + 24 + 0.5 over 324 fits 5: Wide caps at 4, Regular at 3, Narrow at 2.
	struct FCase
	{
		EWidth Width;
		int32 Columns;
		// A row of n tiles is n x 324 less the gap of 24 that the last tile doesn't need: 4 x 324
		// - 24 = 1272, 3 gives 948 and 2 gives 624. With 0 columns the header keeps the full 1656.
		float HeaderWidth;
	} Cases[] = {{EWidth::Wide, 4, 1272.f}, {EWidth::Regular, 3, 948.f}, {EWidth::Narrow, 2, 624.f}, {EWidth::Tiny, 0, 1656.f}};
	for (const FCase& C : Cases)
	{
		Categories.Area.Width = C.Width;
		// The region shrinks for Narrow and Tiny so that 1656 stays usable in each case: 1920 less
		// 264, or 1720 less 64. The column count then differs by width class alone.
		Categories.Area.RegionWidth = C.Width == EWidth::Wide || C.Width == EWidth::Regular ? 1920.f : 1720.f;
		const FNorvaSettingsCoreUITemplateTraits T = Hub->GetTraits(Categories);
		EXPECT_EQ(T.TileColumns, C.Columns) << int32(C.Width);
		EXPECT_EQ(T.Navigation, ENav::Tiles);
		EXPECT_EQ(T.Header, ENorvaSettingsCoreUIHeaderStyle::Display);
		EXPECT_FLOAT_EQ(T.HeaderWidth, C.HeaderWidth) << "centred over the tiles, " << int32(C.Width);
	}
	EXPECT_EQ(Hub->GetPreferredDensity(), ENorvaSettingsCoreUIDensity::Large);

	// A page: the switcher at the top right, the preview beside the list on a wide area.
	FNorvaSettingsCoreUITemplateContext Page = Area(EWidth::Wide, EHeight::Tall, 1920.f);
	Page.bHasPreview = true;
	FNorvaSettingsCoreUITemplateTraits T = Hub->GetTraits(Page);
	EXPECT_EQ(T.Navigation, ENav::Switcher);
	EXPECT_EQ(T.SwitcherStyle, ENorvaSettingsCoreUISwitcherStyle::Position);
	EXPECT_TRUE(T.bPreviewColumn);
	// The gap of 24, the preview of 530 and the row's own 20 come off the usable 1656, which
	// leaves 1082.
	EXPECT_FLOAT_EQ(T.RowWidth, 1656.f - 24.f - 530.f - 20.f);
	EXPECT_EQ(T.DetailForm, EDetail::Band);
	EXPECT_EQ(T.Header, ENorvaSettingsCoreUIHeaderStyle::Page);
	EXPECT_EQ(T.BackToCategoriesLabel.ToString(), FString("All settings"));
	Hub->SetContext(Page);
	EXPECT_EQ(PlaceOf(Hub, "Navigation"), FString("PageNavigation"));
	EXPECT_EQ(Named(Hub, "PreviewColumn")->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	EXPECT_EQ(Named(Hub, "Grid")->GetVisibility(), ESlateVisibility::Collapsed);
	// The loop above left this context at Tiny and 1720, so both values are put back before it is
	// arranged.
	Categories.Area.Width = EWidth::Wide;
	Categories.Area.RegionWidth = 1920.f;
	Hub->SetContext(Categories);
	EXPECT_EQ(PlaceOf(Hub, "Navigation"), FString("Grid"));
	EXPECT_EQ(Named(Hub, "PageRow")->GetVisibility(), ESlateVisibility::Collapsed);
	// The top row is inset to line up with the centred tiles: (1656 - 1272) / 2 = 192.
	EXPECT_EQ(SlotPadding(Hub, "TopRow").Left, 192.f);

	// A short layout compacts the page; a tiny one drops the way back's label and spaces at a quarter.
	T = Hub->GetTraits(Area(EWidth::Wide, EHeight::Tall, 1244.f, 700.f));
	// The classes are still Wide and Tall, as for the full page above, so the compact header comes
	// from the measured size and not from the height class.
	EXPECT_EQ(T.Header, ENorvaSettingsCoreUIHeaderStyle::CompactPage);
	EXPECT_EQ(T.DetailLines, 1);
	const FNorvaSettingsCoreUITemplateContext Tiny = Area(EWidth::Regular, EHeight::Tiny, 1244.f, 360.f);
	T = Hub->GetTraits(Tiny);
	EXPECT_EQ(T.DetailForm, EDetail::Strip);
	EXPECT_TRUE(T.BackToCategoriesLabel.IsEmpty());
	EXPECT_FALSE(T.bListPanel);
	Hub->SetContext(Tiny);
	// A quarter of a 24 gap is 6. SlotPadding answers -1 for a missing widget or slot, so a lost
	// part can't pass as a small padding.
	EXPECT_FLOAT_EQ(SlotPadding(Hub, "Detail").Top, 6.f);
}

TEST_F(FColumnTemplateTest, LayoutIdsResolveToTheirTemplatesAndBadEntriesFallBack)
{
	using NorvaSettingsCoreUI::ResolveTemplateClass;
	EXPECT_EQ(ResolveTemplateClass(FName("Tabs")).Get(), UNorvaSettingsCoreUITabsTemplate::StaticClass());
	EXPECT_EQ(ResolveTemplateClass(FName("Rail")).Get(), UNorvaSettingsCoreUIRailTemplate::StaticClass());
	EXPECT_EQ(ResolveTemplateClass(FName("Hub")).Get(), UNorvaSettingsCoreUIHubTemplate::StaticClass());
	// No id and an unknown id both end at Tabs, so a caller gets a usable class either way.
	EXPECT_EQ(ResolveTemplateClass(NAME_None).Get(), UNorvaSettingsCoreUITabsTemplate::StaticClass());
	EXPECT_EQ(ResolveTemplateClass(FName("Unknown")).Get(), UNorvaSettingsCoreUITabsTemplate::StaticClass());

	ThemeTesting::FScopedSettings Settings;
	ThemeTesting::FProblems Problems;
	Settings->TemplateClasses.Add(FName("Mine"), TSoftClassPtr<UUserWidget>(UTestTemplate::StaticClass()));
	// The path names a class that doesn't exist, so the entry is there but can't be loaded;
	// NotATemplate below is the other bad kind, a real widget class that isn't a template.
	Settings->TemplateClasses.Add(FName("Gone"), TSoftClassPtr<UUserWidget>(FSoftObjectPath("/Script/GoneProduct.GoneTemplate")));
	Settings->TemplateClasses.Add(FName("Rail"), TSoftClassPtr<UUserWidget>(FSoftObjectPath("/Script/GoneProduct.GoneRail")));
	Settings->TemplateClasses.Add(FName("NotATemplate"), TSoftClassPtr<UUserWidget>(UNorvaSettingsCoreUIRail::StaticClass()));
	EXPECT_EQ(ResolveTemplateClass(FName("Mine")).Get(), UTestTemplate::StaticClass());
	// Counted after the good entry has resolved. As messages are indexed from zero, Before is also
	// the index of the next one reported.
	const int32 Before = Problems.Num();
	EXPECT_EQ(ResolveTemplateClass(FName("Gone")).Get(), UNorvaSettingsCoreUITabsTemplate::StaticClass());
	// This has to stop the test on failure, because the next lines read the message at that index.
	ASSERT_EQ(Problems.Num(), Before + 1);
	EXPECT_TRUE(Problems.Message(Before).Contains("/Script/GoneProduct.GoneTemplate"));
	EXPECT_TRUE(Problems.Message(Before).Contains("Template Classes > Gone"));
	EXPECT_EQ(ResolveTemplateClass(FName("Gone")).Get(), UNorvaSettingsCoreUITabsTemplate::StaticClass()) << "asked again, the same answer";
	EXPECT_EQ(ResolveTemplateClass(FName("Rail")).Get(), UNorvaSettingsCoreUIRailTemplate::StaticClass()) << "a built-in id keeps its own";
	EXPECT_EQ(ResolveTemplateClass(FName("NotATemplate")).Get(), UNorvaSettingsCoreUITabsTemplate::StaticClass());
	// One problem came from Gone; the later calls must bring at least two more. The lower bound
	// leaves open whether asking for Gone again reports again.
	EXPECT_GE(Problems.Num(), Before + 3);
}
