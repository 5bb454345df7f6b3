// The template base: traits with a script's adjustment, the keyboard's two
// places, the detail part hidden exactly while typing, the backdrop step,
// the region's aspect, layout names and densities.

#include "Templates/TemplateTestSupport.h"
#include "Templates/TemplateTestTypes.h"

#include "Blueprint/WidgetTree.h"
#include "Components/NamedSlot.h"
#include "Screens/NorvaSettingsCoreUILayouts.h"
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"
#include "Widgets/NorvaSettingsCoreUIRegion.h"

namespace
{
using namespace TemplateTesting;

// Exercises what the shared template base does on SetContext, using small test templates in place
// of the built-in layouts. A context goes in, the base works out traits and a script may adjust
// them, and the result shows in which holder has the keyboard, whether the detail is hidden, and
// what the backdrop and region were told. Several tests arrange the same widget repeatedly,
// because the base remembers state between arrangements and the order of the calls is what is
// being checked.
class FTemplateBaseTest : public FTemplateTest
{
protected:
	// The region stays 1920 wide whatever the class, so a Tiny area here is tiny by its class
	// alone and the results below can't come from the measured width.
	static FNorvaSettingsCoreUITemplateContext Measured(EWidth Width, EHeight Height) { return Area(Width, Height, 1920.f); }
};
} // namespace

TEST_F(FTemplateBaseTest, TheKeyboardGoesBesideOnlyOnLowWideAreasOfTemplatesWithABesidePlace)
{
	UTestTemplate* Template = Create<UTestTemplate>();
	UTestUnderOnlyTemplate* UnderOnly = Create<UTestUnderOnlyTemplate>();
	ASSERT_TRUE(Template->HasNamedSlot(FName("Keyboard")));
	// Beside needs both a low area, Short or Tiny, and a width of Regular or more. Wide and Tall
	// fails on height, Narrow and Short on width.
	struct FCase
	{
		EWidth Width;
		EHeight Height;
		bool bBeside;
	} Cases[] = {
		{EWidth::Wide, EHeight::Tall, false},
		{EWidth::Wide, EHeight::Short, true},
		{EWidth::Regular, EHeight::Tiny, true},
		{EWidth::Narrow, EHeight::Short, false},
		{EWidth::Tiny, EHeight::Tiny, false},
	};
	for (const FCase& C : Cases)
	{
		FNorvaSettingsCoreUITemplateContext Context = Measured(C.Width, C.Height);
		Context.bKeyboard = true;
		// One template goes through the whole table, so the keyboard has to move under, beside and
		// back under again.
		Template->SetContext(Context);
		EXPECT_EQ(Template->IsKeyboardBeside(), C.bBeside) << int32(C.Width) << "/" << int32(C.Height);
		EXPECT_EQ(Named(Template, "KeyboardUnder")->GetVisibility(), C.bBeside ? ESlateVisibility::Collapsed : ESlateVisibility::SelfHitTestInvisible);
		const UNorvaSettingsCoreUIPortal* Shown = UNorvaSettingsCoreUIPortal::FindPortalOf(Named(Template, "Keyboard"));
		// Stops the test if no portal shows the keyboard, since the portal is dereferenced next.
		ASSERT_TRUE(Shown);
		EXPECT_EQ(Shown->GetParent(), Named(Template, C.bBeside ? "KeyboardBeside" : "KeyboardUnder"));

		UnderOnly->SetContext(Context);
		EXPECT_FALSE(UnderOnly->IsKeyboardBeside());
		EXPECT_EQ(Named(UnderOnly, "KeyboardUnder")->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	}
	// Without the keyboard both places are gone.
	Template->SetContext(Measured(EWidth::Wide, EHeight::Short));
	// Wide and Short put the keyboard beside in the table, so here it is the missing bKeyboard
	// that turns both answers.
	EXPECT_EQ(Named(Template, "KeyboardUnder")->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_FALSE(Template->IsKeyboardBeside());
}

TEST_F(FTemplateBaseTest, TypingHidesTheDetailsHolderAndTheNextArrangementRestoresItsVisibility)
{
	UTestTemplate* Template = Create<UTestTemplate>();
	// Visible differs from the SelfHitTestInvisible that arranged parts usually get, so the last
	// check shows that the holder's own value came back and not a default.
	Template->DetailHolder->SetVisibility(ESlateVisibility::Visible);
	FNorvaSettingsCoreUITemplateContext Context = Measured(EWidth::Wide, EHeight::Tall);
	Context.bTyping = true;
	Template->SetContext(Context);
	EXPECT_EQ(Template->DetailHolder->GetVisibility(), ESlateVisibility::Collapsed) << "the portal's holder, not the slot";
	// Arranging twice while typing matters: if the second pass saved the visibility again, it
	// would save Collapsed and the holder would stay hidden after typing ends.
	Template->SetContext(Context);
	EXPECT_EQ(Template->DetailHolder->GetVisibility(), ESlateVisibility::Collapsed) << "still typing";
	Context.bTyping = false;
	Template->SetContext(Context);
	EXPECT_EQ(Template->DetailHolder->GetVisibility(), ESlateVisibility::Visible);

	// Shown by no portal, the slot itself hides.
	Template->DetailPortal->SetTarget(nullptr);
	Context.bTyping = true;
	Template->SetContext(Context);
	EXPECT_EQ(Named(Template, "Detail")->GetVisibility(), ESlateVisibility::Collapsed);
	Context.bTyping = false;
	Template->SetContext(Context);
	EXPECT_EQ(Named(Template, "Detail")->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
}

TEST_F(FTemplateBaseTest, TheBackdropFollowsTheScriptsTraitsAndOtherContentIsLeftAlone)
{
	UTestScriptedTemplate* Scripted = Create<UTestScriptedTemplate>();
	UNorvaSettingsCoreUIBackdrop* Backdrop = Make<UNorvaSettingsCoreUIBackdrop>();
	// The backdrop goes into its slot before SetContext, as that call is what passes the traits on
	// to it.
	Scripted->BackdropSlotForTest()->SetContent(Backdrop);
	FNorvaSettingsCoreUITemplateContext Context = Measured(EWidth::Wide, EHeight::Tall);
	Context.DockSide = ENorvaSettingsCoreUIDrawerSide::Left;
	Context.bKeyboard = true;
	Scripted->SetContext(Context);

	// Asking for the traits is not an arrangement: Arranged still holds a single entry after this
	// call.
	const FNorvaSettingsCoreUITemplateTraits Traits = Scripted->GetTraits(Context);
	EXPECT_EQ(Traits.Backdrop, ENorvaSettingsCoreUIBackdropMode::Dim) << "the script's answer";
	EXPECT_FALSE(Traits.bPausesGame);
	EXPECT_EQ(Traits.BackdropEdgeExtent, 300.f) << "the layout's own value, kept";
	EXPECT_EQ(Backdrop->Mode, ENorvaSettingsCoreUIBackdropMode::Dim);
	EXPECT_EQ(Backdrop->EdgeSide, ENorvaSettingsCoreUIDrawerSide::Left);
	EXPECT_EQ(Backdrop->EdgeExtent, 300.f);
	EXPECT_EQ(Scripted->Arranged, TArray<bool>({true})) << "scripts hear of each new context";
	Scripted->OnThemeChanged();
	EXPECT_EQ(Scripted->Arranged.Num(), 1) << "a theme change re-arranges without telling scripts";

	// Without a script the layout's traits reach the backdrop.
	UTestTemplate* Plain = Create<UTestTemplate>();
	UNorvaSettingsCoreUIBackdrop* PlainBackdrop = Make<UNorvaSettingsCoreUIBackdrop>();
	Plain->BackdropSlotForTest()->SetContent(PlainBackdrop);
	Plain->SetContext(Context);
	// The same context gives Edge here and Dim above, so the difference is the script's doing.
	EXPECT_EQ(PlainBackdrop->Mode, ENorvaSettingsCoreUIBackdropMode::Edge);

	// Something else in the backdrop slot is never touched.
	UTestTemplate* Other = Create<UTestTemplate>();
	UNorvaSettingsCoreUIRegion* NotABackdrop = Make<UNorvaSettingsCoreUIRegion>();
	Other->BackdropSlotForTest()->SetContent(NotABackdrop);
	// Hidden is neither the Collapsed nor the SelfHitTestInvisible that arranging sets elsewhere,
	// so a template that touched this widget would show up.
	NotABackdrop->SetVisibility(ESlateVisibility::Hidden);
	Other->SetContext(Context);
	EXPECT_EQ(NotABackdrop->GetVisibility(), ESlateVisibility::Hidden);
	EXPECT_EQ(Other->FindSlotContent(FName("Backdrop")), NotABackdrop);
	EXPECT_EQ(Other->FindSlotContent(FName("Nothing")), nullptr);
	EXPECT_FALSE(Other->HasNamedSlot(FName("Preview")));
}

TEST_F(FTemplateBaseTest, TheRegionTakesTheAreasAspectElseTheThemes)
{
	UTestTemplate* Template = Create<UTestTemplate>();
	// A default context carries no measured aspect, which leaves the theme's limit in force.
	Template->SetContext(FNorvaSettingsCoreUITemplateContext());
	const UNorvaSettingsCoreUIRegion* Region = Cast<UNorvaSettingsCoreUIRegion>(Named(Template, "TemplateRegion"));
	ASSERT_TRUE(Region);
	EXPECT_FLOAT_EQ(Region->MaxAspect, Template->GetThemeView().GetSizes().MaxLayoutAspect) << "not measured";
	// The same floor of 640 x 360 that Area applies to its layout size.
	EXPECT_EQ(Region->FloorSize, FVector2D(640.0, 360.0));
	FNorvaSettingsCoreUITemplateContext Context = Measured(EWidth::Wide, EHeight::Tall);
	// Area doesn't fill in the aspect, so it is set by hand.
	Context.Area.RegionAspect = 1.5f;
	Template->SetContext(Context);
	EXPECT_FLOAT_EQ(Region->MaxAspect, 1.5f);
}

TEST_F(FTemplateBaseTest, ExtraLayoutsTakeTheirClassesDensityAndOtherIdsShowAsThemselves)
{
	ThemeTesting::FScopedSettings Settings;
	Settings->TemplateClasses.Add(FName("Mine"), TSoftClassPtr<UUserWidget>(UTestTemplate::StaticClass()));
	// The id is known only from the settings entry, so Compact has to come from the class it
	// names; an id with no class falls to Standard below.
	EXPECT_EQ(NorvaSettingsCoreUI::GetLayoutDensity(FName("Mine")), ENorvaSettingsCoreUIDensity::Compact);
	EXPECT_EQ(NorvaSettingsCoreUI::GetLayoutDensity(FName("Hub")), ENorvaSettingsCoreUIDensity::Large);
	EXPECT_EQ(NorvaSettingsCoreUI::GetLayoutDensity(FName("Unknown")), ENorvaSettingsCoreUIDensity::Standard);

	// Couch is no layout id, the built-in one being Hub, so the id itself is shown.
	EXPECT_EQ(NorvaSettingsCoreUI::GetLayoutDisplayName(FName("Couch")).ToString(), FString("Couch"));
	EXPECT_EQ(NorvaSettingsCoreUI::GetLayoutDisplayName(FName("Rail")).ToString(), FString("Side Rail"));
	EXPECT_EQ(NorvaSettingsCoreUI::GetLayoutDisplayName(FName("Drawer")).ToString(), FString("Side Drawer"));
}
