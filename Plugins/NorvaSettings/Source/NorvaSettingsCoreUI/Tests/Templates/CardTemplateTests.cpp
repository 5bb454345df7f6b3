// The centered panel and side drawer: card sizes by area, the drawer's side
// and content rectangle, their traits, and the keyboard's one place.

#include "Templates/TemplateTestSupport.h"

#include "Components/NamedSlot.h"
#include "Components/SizeBox.h"
#include "Templates/NorvaSettingsCoreUICardTemplates.h"
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"

namespace
{
using namespace TemplateTesting;

class FCardTemplateTest : public FTemplateTest
{
protected:
	// Finds the box by its widget name. The result is null if the name or the widget's type
	// changes, so both are part of what these tests rely on.
	static const USizeBox* CardBox(const UNorvaSettingsCoreUITemplate* Template) { return Cast<USizeBox>(Named(Template, "CardBox")); }
};
} // namespace

TEST_F(FCardTemplateTest, PanelSizesItsCardToTheArea)
{
	UNorvaSettingsCoreUIPanelTemplate* Panel = Create<UNorvaSettingsCoreUIPanelTemplate>();
	// The card starts at 880 x 820 and shrinks where the area is too small. In the tall case 918
	// is 85% of 1080, so 820 stays. An unset Height means that the box must have no height
	// override.
	struct FCase
	{
		const char* Name;
		FNorvaSettingsCoreUITemplateContext Context;
		float Width;
		TOptional<float> Height;
	} Cases[] = {
		{"tall 1080", Area(EWidth::Wide, EHeight::Tall, 1920.f, 1080.f), 880.f, 820.f},	// min(820, 918)
		{"short 700", Area(EWidth::Wide, EHeight::Short, 1244.f, 700.f), 880.f, 676.f},	// 700 - 24
		{"tiny width 360", Area(EWidth::Tiny, EHeight::Tall, 360.f, 1080.f), 336.f, 820.f}, // 360 - 24
		{"narrow 600", Area(EWidth::Narrow, EHeight::Tall, 600.f, 1080.f), 552.f, 820.f},	// 600 - 48
		{"not measured", FNorvaSettingsCoreUITemplateContext(), 880.f, TOptional<float>()},
	};
	// One panel goes through all cases in turn. The unmeasured case comes last, so it also shows
	// that a height override from an earlier context is cleared again.
	for (const FCase& C : Cases)
	{
		Panel->SetContext(C.Context);
		EXPECT_FLOAT_EQ(CardBox(Panel)->WidthOverride, C.Width) << C.Name;
		EXPECT_EQ(CardBox(Panel)->bOverride_HeightOverride, C.Height.IsSet()) << C.Name;
		if (C.Height.IsSet())
		{
			EXPECT_FLOAT_EQ(CardBox(Panel)->HeightOverride, C.Height.GetValue()) << C.Name;
		}
		const FNorvaSettingsCoreUITemplateTraits T = Panel->GetTraits(C.Context);
		// Rows get the card's width less 48: 880 gives 832, and the tiny card of 336 gives 288.
		EXPECT_FLOAT_EQ(T.RowWidth, C.Width - 48.f) << C.Name;
		EXPECT_TRUE(T.bPausesGame) << C.Name;
		EXPECT_EQ(T.Backdrop, ENorvaSettingsCoreUIBackdropMode::Dim) << C.Name;
		EXPECT_EQ(T.Navigation, ENorvaSettingsCoreUINavigationKind::Switcher) << C.Name;
		EXPECT_EQ(T.Header, ENorvaSettingsCoreUIHeaderStyle::Overline) << C.Name;
	}
	EXPECT_FALSE(Panel->GetContentRect().IsSet());

	// The keyboard always goes under the content: a card has no place beside it.
	FNorvaSettingsCoreUITemplateContext Typing = Area(EWidth::Wide, EHeight::Short, 1920.f, 700.f);
	Typing.bKeyboard = true;
	Panel->SetContext(Typing);
	EXPECT_FALSE(Panel->IsKeyboardBeside());
	// SelfHitTestInvisible means visible: the container ignores the pointer, while its children
	// can still be hit.
	EXPECT_EQ(Named(Panel, "KeyboardUnder")->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	TArray<UWidget*> Parts;
	Panel->CollectPartWidgets(Parts);
	// The card is the only part reported, with the keyboard showing as well.
	EXPECT_EQ(Parts, TArray<UWidget*>({Named(Panel, "CardBox")}));
}

TEST_F(FCardTemplateTest, DrawerWidthsSideAndContentRectangle)
{
	UNorvaSettingsCoreUIDrawerTemplate* Drawer = Create<UNorvaSettingsCoreUIDrawerTemplate>();
	const FNorvaSettingsCoreUIThemeView View = Drawer->GetThemeView();
	// The regular cases fit 45% of the region with a cap of 560: 1000 gives 450, and 1300 would
	// give 585. The narrow ones fit half the region but at least 480: 1100 gives 550, and 800
	// would give only 400. The tiny one is 500 - 48 = 452.
	struct FCase
	{
		EWidth Width;
		float Region, Expected;
	} Cases[] = {
		{EWidth::Wide, 1920.f, 560.f}, {EWidth::Regular, 1300.f, 560.f}, {EWidth::Regular, 1000.f, 450.f}, {EWidth::Narrow, 800.f, 480.f},
		{EWidth::Narrow, 1100.f, 550.f}, {EWidth::Tiny, 500.f, 452.f},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_FLOAT_EQ(UNorvaSettingsCoreUIDrawerTemplate::GetDrawerWidth(Area(C.Width, EHeight::Tall, C.Region).Area, View), C.Expected)
			<< int32(C.Width) << " " << C.Region;
	}
	EXPECT_FLOAT_EQ(UNorvaSettingsCoreUIDrawerTemplate::GetDrawerWidth(FNorvaSettingsCoreUIArea(), View), 560.f) << "not measured";

	// Docked right on a region of 1600 in a layout of 1920: the region starts at 160.
	UNorvaSettingsCoreUIBackdrop* Backdrop = Make<UNorvaSettingsCoreUIBackdrop>();
	// The backdrop goes into its slot before SetContext, which then sets its mode, side and
	// extent.
	Cast<UNamedSlot>(Named(Drawer, "Backdrop"))->SetContent(Backdrop);
	FNorvaSettingsCoreUITemplateContext Context = Area(EWidth::Wide, EHeight::Tall, 1600.f);
	// The region is centred in the layout: (1920 - 1600) / 2 = 160 on each side.
	Context.Area.LayoutSize = FVector2D(1920.0, 1080.0);
	Drawer->SetContext(Context);
	TOptional<FSlateRect> Rect = Drawer->GetContentRect();
	ASSERT_TRUE(Rect.IsSet());
	// The card runs from 1176 to 1736, which is 24 inside the region's right edge at 1760 and not
	// the layout's edge at 1920.
	EXPECT_FLOAT_EQ(Rect.GetValue().Left, 160.f + 1600.f - 24.f - 560.f);
	EXPECT_FLOAT_EQ(Rect.GetValue().Right, 160.f + 1600.f - 24.f);
	EXPECT_FLOAT_EQ(Rect.GetValue().Top, 24.f);
	EXPECT_FLOAT_EQ(Rect.GetValue().Bottom, 1056.f);
	EXPECT_EQ(Backdrop->Mode, ENorvaSettingsCoreUIBackdropMode::Edge);
	EXPECT_EQ(Backdrop->EdgeSide, ENorvaSettingsCoreUIDrawerSide::Right);
	// 560 + 24 = 584.
	EXPECT_FLOAT_EQ(Backdrop->EdgeExtent, 584.f) << "the drawer and its outer margin";

	Context.DockSide = ENorvaSettingsCoreUIDrawerSide::Left;
	// Docking is applied again with each context, so the same drawer can change sides.
	Drawer->SetContext(Context);
	Rect = Drawer->GetContentRect();
	ASSERT_TRUE(Rect.IsSet());
	EXPECT_FLOAT_EQ(Rect.GetValue().Left, 184.f) << "24 inside the region's left edge";
	EXPECT_EQ(Backdrop->EdgeSide, ENorvaSettingsCoreUIDrawerSide::Left);
	EXPECT_EQ(Cast<UPaddedPanelSlot>(Named(Drawer, "CardBox")->Slot)->HorizontalAlignment, HAlign_Left);

	Context.Area.Scale = 0.9f;
	Drawer->SetContext(Context);
	EXPECT_FALSE(Drawer->GetContentRect().IsSet()) << "a scaled-down area: dialogs sit as over any screen";
	Drawer->SetContext(FNorvaSettingsCoreUITemplateContext());
	EXPECT_FALSE(Drawer->GetContentRect().IsSet());

	// Context still holds the left-docked area at a scale of 0.9, and the row width is
	// nevertheless the unscaled 560 - 48 = 512.
	const FNorvaSettingsCoreUITemplateTraits T = Drawer->GetTraits(Context);
	EXPECT_FALSE(T.bPausesGame);
	EXPECT_FLOAT_EQ(T.ValueShare, 0.5f);
	EXPECT_EQ(T.CloseLabel.ToString(), FString("Close"));
	EXPECT_FLOAT_EQ(T.RowWidth, 560.f - 48.f);
	// These ids are the ones that projects store as their layout, so each must keep leading to its
	// built-in class.
	EXPECT_EQ(NorvaSettingsCoreUI::ResolveTemplateClass(FName("Drawer")).Get(), UNorvaSettingsCoreUIDrawerTemplate::StaticClass());
	EXPECT_EQ(NorvaSettingsCoreUI::ResolveTemplateClass(FName("Panel")).Get(), UNorvaSettingsCoreUIPanelTemplate::StaticClass());
}
