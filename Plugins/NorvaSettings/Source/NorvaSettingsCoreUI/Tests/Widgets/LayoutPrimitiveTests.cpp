// Lists and edge fades (fades only where content lies beyond, clear of the
// focused row; focus scrolling), the region's arrangement, and portals
// showing shelved widgets one at a time.

#include "Widgets/WidgetTestSupport.h"

#include "Components/Button.h"
#include "Components/SizeBox.h"
#include "Components/Spacer.h"
#include "Widgets/Layout/SLayoutWidgets.h"
#include "Widgets/NorvaSettingsCoreUIEdgeFade.h"
#include "Widgets/NorvaSettingsCoreUIList.h"
#include "Widgets/NorvaSettingsCoreUIPortal.h"
#include "Widgets/NorvaSettingsCoreUIRegion.h"
#include "Widgets/NorvaSettingsCoreUIShelf.h"

namespace
{
using namespace WidgetTesting;

class FLayoutTest : public FWidgetTest
{
protected:
	/** Rows of buttons of the height, added to the scroll box. */
	TArray<UButton*> AddRows(UScrollBox* Box, int32 Count, float Height)
	{
		TArray<UButton*> Buttons;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// The size box pins the row's height, so row N starts at N times the height and the
			// tests can work out positions. The buttons are returned, not the rows, because they
			// are what takes the focus.
			USizeBox* Row = Make<USizeBox>();
			Row->SetHeightOverride(Height);
			UButton* Button = Make<UButton>();
			USpacer* Content = Make<USpacer>();
			Content->SetSize(FVector2D(10.0, Height));
			Button->AddChild(Content);
			Row->AddChild(Button);
			Box->AddChild(Row);
			Buttons.Add(Button);
		}
		return Buttons;
	}
	// Each step is a tick of 0.02 seconds, so Frame(30) lets 0.6 seconds pass and gives an
	// animated scroll time to run.
	void Frame(int32 Count = 1)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			FSlateApplication::Get().Tick(0.02f);
		}
	}
};
} // namespace

TEST_F(FLayoutTest, ListFadesOnlyTheEndsWithContentBeyondThem)
{
	UNorvaSettingsCoreUIList* List = Make<UNorvaSettingsCoreUIList>();
	// Ten rows of 50 make 500 units in a view of 200, so 300 lie beyond the lower edge at the
	// start.
	AddRows(List, 10, 50.f);
	Show(List->TakeWidget(), FVector2D(400.0, 200.0));
	const TSharedPtr<SNorvaSettingsCoreUIEdgeFade> Fade = List->GetEdgeFade();
	ASSERT_TRUE(Fade);
	EXPECT_FALSE(List->GetSlateScrollBox()->SupportsKeyboardFocus()) << "the list itself takes no focus";
	EXPECT_EQ(Fade->GetLastStartFade(), 0.f) << "at the top: nothing before";
	EXPECT_EQ(Fade->GetLastEndFade(), 24.f);

	List->SetScrollOffset(List->GetScrollOffsetOfEnd());
	Frame();
	EXPECT_EQ(Fade->GetLastStartFade(), 24.f);
	EXPECT_EQ(Fade->GetLastEndFade(), 0.f) << "at the bottom: nothing after";

	// 30 units high: fades of at most half of it.
	Window->Resize(FVector2D(400.0, 30.0));
	// Back at the start there is content after the view again, so the end fade is wanted and only
	// the height limits it: the smaller of 24 and 30 / 2 gives 15.
	List->ScrollToStart();
	Frame();
	EXPECT_EQ(Fade->GetLastEndFade(), 15.f);

	UNorvaSettingsCoreUIList* Short = Make<UNorvaSettingsCoreUIList>();
	AddRows(Short, 2, 50.f);
	Show(Short->TakeWidget(), FVector2D(400.0, 200.0));
	// Two rows take 100 of the 200 units. The sum covers both ends in one check.
	EXPECT_EQ(Short->GetEdgeFade()->GetLastStartFade() + Short->GetEdgeFade()->GetLastEndFade(), 0.f) << "everything fits: no fades";
}

TEST_F(FLayoutTest, FadesStayClearOfTheFocusedRow)
{
	UNorvaSettingsCoreUIEdgeFade* Fade = Make<UNorvaSettingsCoreUIEdgeFade>();
	UScrollBox* Box = Make<UScrollBox>();
	// Rows of 45 do not divide the view of 200 evenly: the fourth ends at 180, leaving 20 units,
	// less than the full fade of 24. The fifth runs from 180 to 225 and crosses the edge.
	const TArray<UButton*> Rows = AddRows(Box, 10, 45.f);
	Fade->SetContent(Box);
	Show(Fade->TakeWidget(), FVector2D(400.0, 200.0));
	const TSharedPtr<SNorvaSettingsCoreUIEdgeFade> Slate = Fade->GetSlateFade();
	ASSERT_TRUE(Slate->GetScrollBox());
	EXPECT_EQ(Slate->GetLastEndFade(), 24.f);

	// The last row wholly in view ends at 180: the end fade stops at its lower edge.
	ASSERT_TRUE(FSlateApplication::Get().SetUserFocus(0, Rows[3]->TakeWidget(), EFocusCause::Navigation));
	Frame();
	EXPECT_FLOAT_EQ(Slate->GetLastEndFade(), 20.f);
	// A row cut by the bottom edge leaves no room for a fade.
	FSlateApplication::Get().SetUserFocus(0, Rows[4]->TakeWidget(), EFocusCause::Navigation);
	Frame();
	EXPECT_EQ(Slate->GetLastEndFade(), 0.f);

	// Around anything but a scroll box there are no fades.
	UNorvaSettingsCoreUIEdgeFade* Plain = Make<UNorvaSettingsCoreUIEdgeFade>();
	Plain->SetContent(Make<USpacer>());
	Show(Plain->TakeWidget());
	EXPECT_FALSE(Plain->GetSlateFade()->GetScrollBox());
}

TEST_F(FLayoutTest, PointerFocusScrollsTheListOnlyWhenTheProjectSaysSo)
{
	UNorvaSettingsCoreUIList* List = Make<UNorvaSettingsCoreUIList>();
	const TArray<UButton*> Rows = AddRows(List, 10, 50.f);
	Show(List->TakeWidget(), FVector2D(400.0, 200.0));
	// The hover check below means something only while this setting is off, so the test stops here
	// if the project turns it on.
	ASSERT_FALSE(UNorvaSettingsCoreUISettings::Get()->bScrollListsOnHover);

	// This row spans 200 to 250, wholly below the view, so any scrolling towards it would show as
	// an offset above zero.
	FSlateApplication::Get().SetUserFocus(0, Rows[4]->TakeWidget(), EFocusCause::Mouse);
	Frame(30);
	EXPECT_EQ(List->GetScrollOffset(), 0.f) << "hovering rows does not scroll";

	// Navigation does, with room around the row: half the rest of the view, at most a row and its gap.
	FSlateApplication::Get().SetUserFocus(0, Rows[5]->TakeWidget(), EFocusCause::Navigation);
	Frame(60);
	const FNorvaSettingsCoreUISizes& Sizes = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(List).GetSizes();
	// The sixth row ends at 300. The room below it is the smaller of (200 - 50) / 2 = 75 and a row
	// plus its gap; the expected value uses the latter, so it holds while the theme's row and gap
	// come to at most 75.
	EXPECT_NEAR(List->GetScrollOffset(), 300.0 + Sizes.RowHeight + Sizes.RowGap - 200.0, 0.5);
}

TEST(NorvaSettingsCoreUIRegion, BelowTheFloorTheChildIsScaledAndAboveItTheAspectIsLimited)
{
	const TSharedRef<SNorvaSettingsCoreUIRegion> Region = SNew(SNorvaSettingsCoreUIRegion)[SNew(SSpacer)];
	Region->SetFloorSize(FVector2D(640.0, 360.0));
	struct FCase
	{
		FVector2D Allotted;
		float MaxAspect;
		FVector2D Size, Offset;
		float Scale;
	};
	for (const FCase& Case : {
			 // The first case scales by 320 / 640 = 0.5 and keeps the whole floor size, although
			 // its aspect of 1.78 is above the limit. The second is cut to 1080 * 1.5 = 1620 wide,
			 // and half of the remaining 300 is the offset. In the third a limit of 0 means none.
			 // The last takes the smaller ratio, 180 / 360 = 0.5, so the child covers 320 of 640
			 // units and starts at 160.
			 FCase{FVector2D(320.0, 180.0), 1.5f, FVector2D(640.0, 360.0), FVector2D(0.0, 0.0), 0.5f},
			 FCase{FVector2D(1920.0, 1080.0), 1.5f, FVector2D(1620.0, 1080.0), FVector2D(150.0, 0.0), 1.f},
			 FCase{FVector2D(1920.0, 1080.0), 0.f, FVector2D(1920.0, 1080.0), FVector2D(0.0, 0.0), 1.f},
			 FCase{FVector2D(640.0, 180.0), 0.f, FVector2D(640.0, 360.0), FVector2D(160.0, 0.0), 0.5f},
		 })
	{
		Region->SetMaxAspect(Case.MaxAspect);
		FArrangedChildren Arranged(EVisibility::All);
		Region->ArrangeChildren(FGeometry::MakeRoot(Case.Allotted, FSlateLayoutTransform()), Arranged);
		ASSERT_EQ(Arranged.Num(), 1);
		const FGeometry& Child = Arranged[0].Geometry;
		EXPECT_EQ(Child.GetLocalSize(), Case.Size) << Case.Allotted.X << " x " << Case.Allotted.Y;
		EXPECT_FLOAT_EQ(Child.Scale, Case.Scale);
		EXPECT_NEAR(Child.AbsolutePosition.X, Case.Offset.X, 1e-6) << "centred";
		EXPECT_NEAR(Child.AbsolutePosition.Y, Case.Offset.Y, 1e-6);
	}
	// Changes within the tolerances leave the layout alone.
	const int32 Layouts = Region->GetLayoutInvalidationCount();
	// The last case already left the aspect limit at 0, and the floor width moves by only 0.00005,
	// so neither call may count as a change.
	Region->SetMaxAspect(0.f);
	Region->SetFloorSize(FVector2D(640.00005, 360.0));
	EXPECT_EQ(Region->GetLayoutInvalidationCount(), Layouts);
}

TEST_F(FLayoutTest, ATargetShowsInOnePortalAtATime)
{
	UNorvaSettingsCoreUIShelf* Shelf = Make<UNorvaSettingsCoreUIShelf>();
	USpacer* Part = Make<USpacer>();
	// Adding the same child twice keeps one entry, and a null on either side is ignored, so the
	// count below is 1.
	NorvaSettingsCoreUI::EnsureChild(Shelf, Part);
	NorvaSettingsCoreUI::EnsureChild(Shelf, Part);
	NorvaSettingsCoreUI::EnsureChild(Shelf, nullptr);
	NorvaSettingsCoreUI::EnsureChild(nullptr, Part);
	EXPECT_EQ(Shelf->GetChildrenCount(), 1);
	EXPECT_EQ(Shelf->TakeWidget()->GetType(), FName("SSpacer")) << "the shelf shows none of its children";

	UNorvaSettingsCoreUIPortal* First = Make<UNorvaSettingsCoreUIPortal>();
	// The Slate box is held on to so that its slot can be looked at again after the target has
	// moved away.
	const TSharedRef<SWidget> FirstBox = First->TakeWidget();
	First->SetTarget(Part);
	EXPECT_EQ(UNorvaSettingsCoreUIPortal::FindPortalOf(Part), First);
	EXPECT_EQ(FirstBox->GetChildren()->GetChildAt(0), Part->TakeWidget());

	// Only a raw local pointer refers to this portal here, which does not keep it alive, so the
	// collection at the end can destroy it.
	UNorvaSettingsCoreUIPortal* Second = NewObject<UNorvaSettingsCoreUIPortal>(GetTransientPackage());
	Second->TakeWidget();
	// Taking the target has to empty the first portal on both sides: its target pointer and the
	// slot in its Slate box.
	Second->SetTarget(Part);
	EXPECT_EQ(UNorvaSettingsCoreUIPortal::FindPortalOf(Part), Second);
	EXPECT_EQ(First->GetTarget(), nullptr) << "the first portal went empty";
	EXPECT_EQ(FirstBox->GetChildren()->GetChildAt(0), SNullWidget::NullWidget);

	// A portal rebuilt after another took its target forgets it.
	First->ReleaseSlateResources(true);
	// First takes the target while its Slate side is released, Second takes it back, and only then
	// is First rebuilt. A rebuild that still went by the old target would pull the part out of
	// Second.
	First->SetTarget(Part);
	Second->SetTarget(Part);
	First->TakeWidget();
	EXPECT_EQ(First->GetTarget(), nullptr);

	// Marking alone does not destroy the object; the collection does. Afterwards the lookup has to
	// give null, not a stale pointer.
	Second->MarkAsGarbage();
	CollectGarbage();
	EXPECT_EQ(UNorvaSettingsCoreUIPortal::FindPortalOf(Part), nullptr) << "a destroyed portal leaves the registry";
	EXPECT_EQ(Shelf->GetChildAt(0), Part) << "the shelf still holds its part";
}
