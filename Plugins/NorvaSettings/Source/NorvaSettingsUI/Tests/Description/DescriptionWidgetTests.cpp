// The description panel's cost block (panel and single-line forms, no cost,
// nothing costed), the cost marks, the video memory meter's texts and
// visibilities and what its bar paints, with the clamps at both ends. The
// shots put them on a card in the Ember theme at 1920 x 1080 and 1280 x 720
// (the 1080p layout under the viewport's DPI scale): the cost band, blocks
// with two and three resources and with none, and the meter within and over
// budget. Set NORVA_SCREENSHOT_DIR to keep the pictures.

#include "../../../NorvaSettings/Tests/Performance/CostTestSupport.h"
#include "../UITestFixture.h"
// The framework's shot sizes and names, shared with its own screenshot tests.
#include "../../../NorvaSettingsCoreUI/Tests/Widgets/ScreenshotTestSupport.h"

#include "Blueprint/UserWidget.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Description/NorvaSettingsCostBlock.h"
#include "Description/NorvaSettingsVideoMemoryMeter.h"
#include "HAL/PlatformMisc.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Rendering/DrawElements.h"
#include "SlateCairoRenderer.h"
#include "Theme/NorvaSettingsCoreUIThemeColors.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/Layout/SDPIScaler.h"
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"
#include "Widgets/NorvaSettingsCoreUISurface.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SWindow.h"

namespace
{
using ERole = ENorvaSettingsCoreUIColorRole;
using ELevel = ENorvaSettingsCostLevel;


/** A choice option that costs the graphics card much and video memory a little. */
FNorvaSettingCostInfo UltraCost() { return MakeCost(ENorvaSettingCostKind::Option, "Ultra", ELevel::None, ELevel::High, ELevel::Low); }

/** What empty marks and the bar's track are filled with: the sunken colour over the surface over opaque black. */
FLinearColor SunkenOnSurface(const FNorvaSettingsCoreUIThemeView& View)
{
	// The inner blend runs first and makes the surface opaque over black, and the sunken colour
	// then goes on top of that. The tests compare this result with painted fills for exact
	// equality, so the order and the black base have to match what the widgets paint.
	return NorvaSettingsCoreUI::BlendColorOver(
		View.GetColor(ERole::SurfaceSunken), NorvaSettingsCoreUI::BlendColorOver(View.GetColor(ERole::Surface), FLinearColor::Black));
}

/** A box the last paint drew, in the local units of the canvas it lies on. */
struct FDrawnBox
{
	// Converted from the element's absolute bounds, so expected values are plain sizes times the
	// density, wherever the widget stands in the window.
	FSlateRect Rect;
	// The tint of the draw element, not a colour read from its brush.
	FLinearColor Fill;
	// Tells a filled mark, which has no outline, from an empty one.
	float OutlineWidth;
	// Means something only relative to another box of the same paint, such as the bar's track.
	int32 Layer;
};

/** The settings screens' module running; widgets alive until the test ends, in a window of the test's. */
class FDescriptionTest : public FSettingsUIWindowTest
{
protected:
	/** A user widget of the game instance. */
	template <class T>
	T* Make()
	{
		// Hold keeps a reference for the length of the test. Without it a garbage collection could
		// destroy a widget that only the test's raw pointer names.
		return Hold(CreateWidget<T>(GameInstance(), T::StaticClass()));
	}
	/** Any other widget. */
	template <class T>
	T* MakeObject()
	{
		// CreateWidget accepts user widgets only, so plain widgets such as the marks and the card
		// are made with NewObject.
		return Hold(NewObject<T>(GameInstance()));
	}
	// The widget's rectangle in absolute coordinates, taken from the geometry cached by the last
	// paint. It says nothing useful before the widget has been shown and ticked.
	static FSlateRect RectOf(const UWidget* Widget)
	{
		const FGeometry& Geometry = Widget->GetCachedGeometry();
		return FSlateRect(Geometry.GetAbsolutePosition(), Geometry.GetAbsolutePosition() + Geometry.GetAbsoluteSize());
	}
};

class FDescriptionWidgetTest : public FDescriptionTest
{
protected:
	void SetUp() override
	{
		// The base fixture comes first, then Start, and only then the theme subsystem is used. A
		// failed assertion returns from SetUp, so the density is not touched when Start fails.
		FDescriptionTest::SetUp();
		ASSERT_TRUE(Start());
		// Large density: every size must follow the density scale.
		UNorvaSettingsCoreUIThemeSubsystem::Get()->SetDensity(ENorvaSettingsCoreUIDensity::Large);
	}
	/** Shows the widget alone, Width wide at the top of a window, and paints once. */
	void Show(UWidget* Widget, float Width = 600.f)
	{
		// Top alignment leaves the widget its own desired height instead of stretching it to the
		// 400 of the window, while the horizontal fill gives it exactly the width a test asks for.
		ShowInWindow(SNew(SBox).VAlign(VAlign_Top).HAlign(HAlign_Fill)[Widget->TakeWidget()], FVector2D(Width, 400.0));
	}
	// A tick of zero seconds lays out and draws the window again without moving time on. It renews
	// both the cached geometry and the element list, so call it after a change and before BoxesOn.
	void Paint() { FSlateApplication::Get().Tick(0.f); }
	// Expected sizes and colours come from the theme resolved for the widget itself, so the tests
	// hold no colour values of their own.
	FNorvaSettingsCoreUIThemeView View(const UObject* Widget) const { return UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Widget); }

	/** The boxes of the last paint that lie on the widget, in its local units and paint order. */
	TArray<FDrawnBox> BoxesOn(const UWidget* Widget) const
	{
		// Works on the last paint only: the element list belongs to the whole window, so each
		// element is filtered by type and place and then moved into the widget's local units.
		const FGeometry& Geometry = Widget->GetCachedGeometry();
		const FSlateRect Own = RectOf(Widget);
		TArray<FDrawnBox> Found;
		for (const FSlateDrawElement& Element : Window->GetElementList().GetDrawElements())
		{
			const FSlateRect Bounds = Element.GetRenderBoundingRect();
			const FVector2D Centre = (Bounds.GetTopLeft() + Bounds.GetBottomRight()) * 0.5;
			// A box belongs to the widget when its centre lies inside it, so one that sticks out
			// over an edge still counts. The check goes by place and not by owner: a box of
			// another widget is found too if its centre falls in here. Text and other element
			// types are left out.
			if (Element.GetElementType() != EElementType::ET_Box || Centre.X < Own.Left || Centre.X > Own.Right || Centre.Y < Own.Top ||
				Centre.Y > Own.Bottom)
			{
				continue;
			}
			// The conversion takes out position and scale together, so a box at the widget's own
			// corner comes back as 0, 0.
			const FVector2D TopLeft = Geometry.AbsoluteToLocal(Bounds.GetTopLeft());
			const FVector2D BottomRight = Geometry.AbsoluteToLocal(Bounds.GetBottomRight());
			Found.Add({FSlateRect(TopLeft, BottomRight), Element.GetTint(), Element.GetBrush().OutlineSettings.Width, Element.GetLayer()});
		}
		return Found;
	}
	// Counts boxes with exactly this fill and no outline. The outline check matters because it
	// still tells the two kinds of mark apart if a theme gives them the same colour.
	static int32 FilledMarks(const TArray<FDrawnBox>& Boxes, const FLinearColor& Filled)
	{
		int32 Count = 0;
		for (const FDrawnBox& Box : Boxes)
		{
			Count += Box.Fill == Filled && Box.OutlineWidth == 0.f ? 1 : 0;
		}
		return Count;
	}
	// A null widget or one of another type gives a string no test expects, so a wrong child shows
	// up as a readable mismatch instead of a crash.
	static FString TextOf(UWidget* Widget)
	{
		const UTextBlock* Text = Cast<UTextBlock>(Widget);
		return Text ? Text->GetText().ToString() : FString(TEXT("(not a text)"));
	}
};

// The tolerance takes up the rounding from turning absolute positions back into local ones. What
// names the case in the failure message.
void ExpectRect(const FSlateRect& Actual, double L, double T, double R, double B, const FString& What)
{
	EXPECT_NEAR(Actual.Left, L, 1e-3) << *What;
	EXPECT_NEAR(Actual.Top, T, 1e-3) << *What;
	EXPECT_NEAR(Actual.Right, R, 1e-3) << *What;
	EXPECT_NEAR(Actual.Bottom, B, 1e-3) << *What;
}
} // namespace

// Checks the widget tree first and the painted marks afterwards, for a cost in which one of the
// three resources has no level and must therefore get no line.
TEST_F(FDescriptionWidgetTest, PanelFormListsEachCostedResourceWithItsMarks)
{
	UNorvaSettingsCostBlock* Block = Make<UNorvaSettingsCostBlock>();
	Block->SetCost(UltraCost());
	Show(Block);
	const FNorvaSettingsCoreUIThemeView ThemeView = View(Block);
	const float D = ThemeView.DensityScale;
	// Guards the rest of the test: at a density of 1 a size that ignores the density would pass
	// unnoticed. At 1.3 the minimum line height of 32 has to become 41.6.
	ASSERT_FLOAT_EQ(D, 1.3f);

	EXPECT_EQ(Block->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Block->HeadingText->GetText().ToString(), "Cost at Ultra");
	EXPECT_EQ(Block->RowLine->GetChildrenCount(), 1) << "the heading alone on its line";
	EXPECT_EQ(Block->NoCostText->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Block->Lines->GetVisibility(), ESlateVisibility::HitTestInvisible);

	struct FLine
	{
		ENorvaSettingsCoreUIIcon Icon;
		const char* Resource;
		ELevel Level;
		const char* LevelText;
		// Written out instead of taken from Level, so the painted count is checked against a
		// number of its own.
		int32 Filled;
	};
	// UltraCost passes None for its first resource, which is why three levels lead to two lines,
	// with the graphics card before the video memory.
	const FLine Expected[] = {
		{ENorvaSettingsCoreUIIcon::GraphicsCard, "Graphics card", ELevel::High, "High", 3},
		{ENorvaSettingsCoreUIIcon::VideoMemory, "Video memory", ELevel::Low, "Low", 1},
	};
	// Assertions and not expectations, because the loop below reads both containers by index.
	ASSERT_EQ(Block->Lines->GetChildrenCount(), 2);
	ASSERT_EQ(Block->Marks.Num(), 2);
	// Below zero, so that a first line standing at the very top passes the strict comparison.
	double Above = -1.0;
	for (int32 Index = 0; Index < 2; ++Index)
	{
		const FLine& Line = Expected[Index];
		USizeBox* LineBox = Cast<USizeBox>(Block->Lines->GetChildAt(Index));
		ASSERT_NE(LineBox, nullptr);
		// The size box around the row carries the minimum height, so a row with small content
		// still takes 32 units times the density.
		EXPECT_FLOAT_EQ(LineBox->MinDesiredHeight, 32.f * D);
		UHorizontalBox* Row = Cast<UHorizontalBox>(LineBox->GetChildAt(0));
		ASSERT_NE(Row, nullptr);
		ASSERT_EQ(Row->GetChildrenCount(), 4);
		const UNorvaSettingsCoreUIIcon* Icon = Cast<UNorvaSettingsCoreUIIcon>(Row->GetChildAt(0));
		ASSERT_NE(Icon, nullptr);
		EXPECT_EQ(Icon->Icon, Line.Icon);
		// The icon holds its size without the density, unlike the box sizes around it, which are
		// compared after scaling.
		EXPECT_EQ(Icon->Size, 20.f);
		EXPECT_EQ(TextOf(Row->GetChildAt(1)), Line.Resource);
		EXPECT_EQ(Row->GetChildAt(2), Block->Marks[Index]) << "the block keeps the marks of its lines in order";
		EXPECT_EQ(Block->Marks[Index]->Level, Line.Level);
		const USizeBox* LevelBox = Cast<USizeBox>(Row->GetChildAt(3));
		ASSERT_NE(LevelBox, nullptr);
		// An override and not a minimum: the level word gets 72 x 1.3 = 93.6 units whether it
		// reads High or Low.
		EXPECT_FLOAT_EQ(LevelBox->WidthOverride, 72.f * D);
		EXPECT_EQ(TextOf(LevelBox->GetChildAt(0)), Line.LevelText);
		// Reads the paint made by Show, so the marks have to be in the window by now.
		EXPECT_EQ(FilledMarks(BoxesOn(Block->Marks[Index]), ThemeView.GetColor(ERole::Control)), Line.Filled) << Line.Resource;
		// The lines stand one under the other, in the order of the resources.
		const FGeometry& Geometry = LineBox->GetCachedGeometry();
		EXPECT_GT(Geometry.GetAbsolutePosition().Y, Above) << Line.Resource;
		EXPECT_GE(Geometry.GetAbsoluteSize().Y, 32.0 * D - 1e-3);
		// The end of this line less half a pixel for rounding. A line from 0 to 41.6 leaves 41.1,
		// so the next one may start at 41.6 but not inside this one.
		Above = Geometry.GetAbsolutePosition().Y + Geometry.GetAbsoluteSize().Y - 0.5;
	}
}

// The same cost as in the panel form, now with every part a direct child of the heading's row. The
// test checks the order and padding of the children first and then where the layout put them.
TEST_F(FDescriptionWidgetTest, SingleLineFormPutsEveryResourceAfterTheHeading)
{
	UNorvaSettingsCostBlock* Block = Make<UNorvaSettingsCostBlock>();
	// The form is chosen before the cost here. The next test switches the form of a block that
	// already has a cost.
	Block->SetSingleLine(true);
	Block->SetCost(UltraCost());
	Show(Block, 900.f);
	const FNorvaSettingsCoreUIThemeView ThemeView = View(Block);
	const float D = ThemeView.DensityScale;
	const float Space = ThemeView.GetSizes().Space2 * D;

	EXPECT_EQ(Block->Lines->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Block->Lines->GetChildrenCount(), 0);
	EXPECT_EQ(Block->NoCostText->GetVisibility(), ESlateVisibility::Collapsed);
	UHorizontalBox* Line = Block->RowLine;
	// One heading and three parts for each of two resources: 1 + 2 x 3 = 7.
	ASSERT_EQ(Line->GetChildrenCount(), 7) << "heading, then icon, marks and level for each resource";
	EXPECT_EQ(Line->GetChildAt(0), Block->HeadingText);
	EXPECT_EQ(TextOf(Line->GetChildAt(0)), "Cost at Ultra");
	ASSERT_EQ(Block->Marks.Num(), 2);
	const ENorvaSettingsCoreUIIcon Icons[] = {ENorvaSettingsCoreUIIcon::GraphicsCard, ENorvaSettingsCoreUIIcon::VideoMemory};
	const char* Levels[] = {"High", "Low"};
	const int32 Filled[] = {3, 1};
	for (int32 Index = 0; Index < 2; ++Index)
	{
		// Each resource takes three children after the heading: icons are at 1 and 4, marks at 2
		// and 5, level words at 3 and 6.
		const UNorvaSettingsCoreUIIcon* Icon = Cast<UNorvaSettingsCoreUIIcon>(Line->GetChildAt(1 + 3 * Index));
		ASSERT_NE(Icon, nullptr);
		EXPECT_EQ(Icon->Icon, Icons[Index]);
		// The wide left padding, 24 x 1.3 = 31.2 units, sets a resource apart from what stands
		// before it, and the smaller one keeps the icon close to its marks.
		EXPECT_EQ(Cast<UHorizontalBoxSlot>(Icon->Slot)->Padding, FMargin(24.f * D, 0.f, Space, 0.f));
		EXPECT_EQ(Line->GetChildAt(2 + 3 * Index), Block->Marks[Index]);
		EXPECT_EQ(Cast<UHorizontalBoxSlot>(Block->Marks[Index]->Slot)->Padding, FMargin(0.f, 0.f, Space, 0.f));
		EXPECT_EQ(FilledMarks(BoxesOn(Block->Marks[Index]), ThemeView.GetColor(ERole::Control)), Filled[Index]);
		EXPECT_EQ(TextOf(Line->GetChildAt(3 + 3 * Index)), Levels[Index]);
	}
	// One line: each part starts where the one before it ends, and all share the line's height.
	const FGeometry& LineGeometry = Line->GetCachedGeometry();
	// Starts at the left edge of the row and then moves to the right edge of each part in turn.
	double Right = LineGeometry.GetAbsolutePosition().X;
	for (int32 Index = 0; Index < Line->GetChildrenCount(); ++Index)
	{
		const FGeometry& Geometry = Line->GetChildAt(Index)->GetCachedGeometry();
		// Greater or equal, because the padding between parts lies outside their own geometry.
		// Half a pixel is allowed for rounding.
		EXPECT_GE(Geometry.GetAbsolutePosition().X, Right - 0.5) << Index;
		EXPECT_GE(Geometry.GetAbsolutePosition().Y, LineGeometry.GetAbsolutePosition().Y - 0.5) << Index;
		EXPECT_LE(Geometry.GetAbsolutePosition().Y + Geometry.GetAbsoluteSize().Y,
			LineGeometry.GetAbsolutePosition().Y + LineGeometry.GetAbsoluteSize().Y + 0.5) << Index;
		Right = Geometry.GetAbsolutePosition().X + Geometry.GetAbsoluteSize().X;
	}
	// Right is now the end of the last level word, so this shows that the whole line fits the
	// width given to Show.
	EXPECT_LE(Right, 900.0);
}

// Separates two states that are easy to mix up: a cost whose levels are all None keeps the block
// and says so in a sentence, while an unset cost collapses the block. The block is not put in a
// window, as the checks read only the widget tree, which is up to date when each setter returns.
TEST_F(FDescriptionWidgetTest, NothingCostedSaysSoAndNoCostHidesTheBlock)
{
	UNorvaSettingsCostBlock* Block = Make<UNorvaSettingsCostBlock>();
	const float D = View(Block).DensityScale;
	// The Toggle kind leads to the heading "Cost when on" instead of one that names an option.
	const FNorvaSettingCostInfo Free = MakeCost(ENorvaSettingCostKind::Toggle, "", ELevel::None, ELevel::None, ELevel::None);

	// A costed value first: the next refresh must start from nothing.
	Block->SetCost(UltraCost());
	// The two lines and two marks of the cost before must be gone, or they would stand beside the
	// sentence.
	Block->SetCost(Free);
	EXPECT_EQ(Block->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Block->HeadingText->GetText().ToString(), "Cost when on");
	EXPECT_EQ(Block->NoCostText->GetText().ToString(), "No noticeable cost.");
	EXPECT_EQ(Block->NoCostText->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Block->Lines->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Block->Lines->GetChildrenCount(), 0);
	EXPECT_EQ(Block->Marks.Num(), 0);
	EXPECT_EQ(Block->RowLine->GetChildrenCount(), 1);

	// Single-line: the sentence follows the heading on its line.
	Block->SetSingleLine(true);
	// The form changes without a new SetCost, so the block has to rebuild itself from the cost it
	// kept. NoCostText collapses because the sentence is now a child of the heading's row.
	EXPECT_EQ(Block->NoCostText->GetVisibility(), ESlateVisibility::Collapsed);
	ASSERT_EQ(Block->RowLine->GetChildrenCount(), 2);
	UWidget* Sentence = Block->RowLine->GetChildAt(1);
	EXPECT_EQ(TextOf(Sentence), "No noticeable cost.");
	// The same gap that stands before each resource's icon in the single-line form.
	EXPECT_EQ(Cast<UHorizontalBoxSlot>(Sentence->Slot)->Padding, FMargin(24.f * D, 0.f, 0.f, 0.f));
	Block->SetSingleLine(true);
	EXPECT_EQ(Block->RowLine->GetChildrenCount(), 2) << "the same form again rebuilds nothing";

	// Back to a costed value in single-line form, then no cost at all.
	Block->SetCost(UltraCost());
	EXPECT_EQ(Block->RowLine->GetChildrenCount(), 7);
	// An unset optional, not a cost with empty levels. The heading stays as a child of the row,
	// but the collapsed block hides it.
	Block->SetCost(TOptional<FNorvaSettingCostInfo>());
	EXPECT_EQ(Block->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Block->RowLine->GetChildrenCount(), 1);
	EXPECT_EQ(Block->Marks.Num(), 0);
}

// Drives the marks widget without a cost block, through every level, and checks the place, fill
// and outline of each box it paints.
TEST_F(FDescriptionWidgetTest, MarksFillUpToTheLevel)
{
	UNorvaSettingsCostMarks* Marks = MakeObject<UNorvaSettingsCostMarks>();
	// Checked before Show, so it has to be the widget's own default.
	EXPECT_EQ(Marks->GetVisibility(), ESlateVisibility::HitTestInvisible);
	Show(Marks);
	const FNorvaSettingsCoreUIThemeView ThemeView = View(Marks);
	const float D = ThemeView.DensityScale;
	// Three marks of 20 with two gaps of 4 make 68, and the density turns that into 88.4 wide and
	// 10.4 high.
	EXPECT_NEAR(Marks->GetCanvas()->GetStoredDesiredSize().X, 68.0 * D, 1e-4);
	EXPECT_NEAR(Marks->GetCanvas()->GetStoredDesiredSize().Y, 8.0 * D, 1e-4);
	const FLinearColor Filled = ThemeView.GetColor(ERole::Control);
	const FLinearColor Empty = SunkenOnSurface(ThemeView);

	const ELevel Levels[] = {ELevel::None, ELevel::Low, ELevel::Medium, ELevel::High};
	for (const ELevel Level : Levels)
	{
		Marks->Level = Level;
		// Level is written as a plain field, so the canvas has to be told to refresh before the
		// paint.
		Marks->RefreshCanvas();
		Paint();
		const TArray<FDrawnBox> Boxes = BoxesOn(Marks);
		// Three boxes at each level, None included: an empty mark is drawn and not left out.
		ASSERT_EQ(Boxes.Num(), 3) << int32(Level);
		for (int32 Index = 0; Index < 3; ++Index)
		{
			const FString What = FString::Printf(TEXT("level %d, mark %d"), int32(Level), Index);
			// Marks start every 24 units and are 20 wide. At 1.3 the second one runs from 31.2 to
			// 57.2, with the same bounds whether it is filled or outlined.
			ExpectRect(Boxes[Index].Rect, Index * 24.0 * D, 0.0, Index * 24.0 * D + 20.0 * D, 8.0 * D, What);
			// Uses the level's number as the count of filled marks: Medium fills marks 0 and 1 and
			// leaves mark 2 empty. Giving the enum other values would break this.
			const bool bFilled = Index < int32(Level);
			EXPECT_EQ(Boxes[Index].Fill, bFilled ? Filled : Empty) << *What;
			// The outline of an empty mark follows the density but does not get thinner than 1, so
			// a density below 1 would still give 1.
			EXPECT_FLOAT_EQ(Boxes[Index].OutlineWidth, bFilled ? 0.f : FMath::Max(D, 1.f)) << *What;
		}
	}
}

namespace
{
// One record for the bar and what has to be painted for it. The inputs may lie outside 0 to 1,
// while the expected spans are written as they stand after the clamps.
struct FBarCase
{
	const char* Name;
	float Used;
	float Other;
	// Unset means the record has no projection, and then no marker is expected.
	TOptional<float> Projected;
	/** Left and right of each segment in fractions of the width, before the gap; none when not drawn. */
	TOptional<FVector2D> UsedSpan;
	// Written before the gap as well: the test moves it to the right when the game's share is
	// drawn in front of it.
	TOptional<FVector2D> OtherSpan;
	/** The marker's left in fractions of the width, less this many marker widths. */
	TOptional<FVector2D> Marker;
};
} // namespace

// Feeds one meter a series of records and follows the painted boxes in order: track, game share,
// other programs, marker. The same meter serves all cases, so nothing of an earlier one may
// remain.
TEST_F(FDescriptionWidgetTest, BarPaintsTheSharesAndTheMarkerWithinTheTrack)
{
	UNorvaSettingsVideoMemoryMeter* Meter = Make<UNorvaSettingsVideoMemoryMeter>();
	Show(Meter, 500.f);
	UNorvaSettingsVideoMemoryBar* Bar = Meter->Bar;
	ASSERT_NE(Bar, nullptr);
	EXPECT_EQ(Bar->GetVisibility(), ESlateVisibility::HitTestInvisible);
	const FNorvaSettingsCoreUIThemeView ThemeView = View(Bar);
	const double D = ThemeView.DensityScale;
	EXPECT_DOUBLE_EQ(Bar->GetCanvas()->GetStoredDesiredSize().Y, 16.0 * D);

	// In the first case 0.9 and 0.3 add up to 1.2, so others keep only 0.1. In the last, 1.5 is
	// cut to 1 and leaves others nothing, and a projection of -0.3 becomes 0. The second number of
	// a marker is how far it is pulled back: 0 at the left end, 0.5 in the middle, 1 at the right
	// end.
	const FBarCase Cases[] = {
		// Other programs' share is cut to what the game leaves; it ends flush with the track.
		{"others cut", 0.9f, 0.3f, {}, FVector2D(0.0, 0.9), FVector2D(0.9, 1.0), {}},
		{"no game share: no gap", 0.f, 0.4f, {}, {}, FVector2D(0.0, 0.4), {}},
		{"projection at the end", 0.5f, 0.f, 1.f, FVector2D(0.0, 0.5), {}, FVector2D(1.0, 1.0)},
		{"projection centred", 0.25f, 0.25f, 0.5f, FVector2D(0.0, 0.25), FVector2D(0.25, 0.5), FVector2D(0.5, 0.5)},
		{"out of range", 1.5f, 0.2f, -0.3f, FVector2D(0.0, 1.0), {}, FVector2D(0.0, 0.0)},
	};
	for (const FBarCase& Case : Cases)
	{
		FNorvaSettingsVideoMemoryMeter Record;
		Record.bKnown = true;
		Record.UsedFraction = Case.Used;
		Record.OtherFraction = Case.Other;
		// The record keeps a flag beside the number, so an unset projection goes in as 0 with the
		// flag off and must not draw a marker at the left end.
		Record.bHasProjectedFraction = Case.Projected.IsSet();
		Record.ProjectedFraction = Case.Projected.Get(0.f);
		Meter->SetMeter(Record);
		Paint();
		// Read after the paint, since the bar's width comes from the meter's layout and every
		// expected position is a fraction of it.
		const double W = Bar->GetCachedGeometry().GetLocalSize().X;
		const double H = Bar->GetCachedGeometry().GetLocalSize().Y;
		// With a width near zero the expected rectangles would shrink together and prove nothing.
		ASSERT_GT(W, 100.0);
		ASSERT_NEAR(H, 16.0 * D, 1e-3);
		const TArray<FDrawnBox> Boxes = BoxesOn(Bar);
		// The next box not yet accounted for. Each expected part takes one, and the check at the
		// end of the loop finds any left over.
		int32 Next = 0;
		ASSERT_GE(Boxes.Num(), 1) << Case.Name;
		// The track is half as high as the bar and centred: at 1.3 the bar is 20.8 high, the track
		// 10.4, and its top lies at 5.2.
		const double TrackTop = (H - 8.0 * D) / 2.0;
		ExpectRect(Boxes[Next].Rect, 0.0, TrackTop, W, TrackTop + 8.0 * D, FString::Printf(TEXT("%s: track"), Case.Name));
		EXPECT_EQ(Boxes[Next].Fill, SunkenOnSurface(ThemeView));
		const int32 Base = Boxes[Next++].Layer;
		// An assertion in here leaves only the lambda, not the test. Next then stays where it was,
		// so later checks of the same case can fail as a consequence.
		const auto ExpectSegment = [&](const TOptional<FVector2D>& Span, double Gap, ERole Role, const TCHAR* Part) {
			// An unset span takes no box. If the bar painted one all the same, it would be
			// compared with the next expected part or be left over at the end.
			if (!Span.IsSet())
			{
				return;
			}
			ASSERT_LT(Next, Boxes.Num()) << Case.Name << " " << Part;
			const FDrawnBox& Box = Boxes[Next++];
			// The gap shifts the whole segment. For others from 0.25 to 0.5 both ends move by 2.6,
			// while for 0.9 to 1.0 the right end would pass the track and is cut to W.
			const double Left = W * Span.GetValue().X + Gap;
			// The segment keeps its width after the gap, cut at the end of the track.
			ExpectRect(Box.Rect, Left, TrackTop, FMath::Min(W, W * Span.GetValue().Y + Gap), TrackTop + 8.0 * D, FString::Printf(TEXT("%s: %s"), Case.Name, Part));
			EXPECT_EQ(Box.Fill, ThemeView.GetColor(Role)) << Case.Name << " " << Part;
			EXPECT_EQ(Box.Layer, Base + 1) << Case.Name << " " << Part;
		};
		ExpectSegment(Case.UsedSpan, 0.0, ERole::Control, TEXT("used"));
		// The gap of 2 x 1.3 = 2.6 separates two shares, so it goes away when the game's share is
		// zero and the others start at the left end.
		ExpectSegment(Case.OtherSpan, Case.Used > 0.f ? 2.0 * D : 0.0, ERole::TextMuted, TEXT("other"));
		if (Case.Marker.IsSet())
		{
			ASSERT_LT(Next, Boxes.Num()) << Case.Name << " marker";
			const FDrawnBox& Box = Boxes[Next++];
			// The marker is 2 units wide before the density. At a projection of 1 it is pulled
			// back by its full width and ends at W, at 0.5 by half of it, so that it sits centred
			// on the value.
			const double Left = W * Case.Marker.GetValue().X - 2.0 * D * Case.Marker.GetValue().Y;
			// It covers the bar's full height and so stands out above and below the track.
			ExpectRect(Box.Rect, Left, 0.0, Left + 2.0 * D, 16.0 * D, FString::Printf(TEXT("%s: marker"), Case.Name));
			EXPECT_EQ(Box.Fill, ThemeView.GetColor(ERole::Pending)) << Case.Name;
			EXPECT_EQ(Box.Layer, Base + 1) << Case.Name;
		}
		EXPECT_EQ(Next, Boxes.Num()) << Case.Name << ": nothing else is drawn";
	}
	// Looks at the state left by the last case, so a case added after it changes what is expected
	// here.
	EXPECT_FLOAT_EQ(Bar->OtherFraction, 0.f) << "the last case's game share leaves nothing";
}

// Goes from a full record to a reduced one and then to an empty one on the same meter, so each
// step also shows that the texts and visibilities of the step before are taken back.
TEST_F(FDescriptionWidgetTest, MeterShowsItsTextsAndHidesEmptyLines)
{
	UNorvaSettingsVideoMemoryMeter* Meter = Make<UNorvaSettingsVideoMemoryMeter>();
	Show(Meter, 500.f);

	FNorvaSettingsVideoMemoryMeter Over;
	Over.bKnown = true;
	Over.Title = FText::FromString("Video memory");
	Over.AmountText = FText::FromString("7.1 of 8.0 GB");
	Over.DetailText = FText::FromString("After Apply the game would need more video memory than the graphics card has.");
	Over.EditorNote = FText::FromString("In the editor, the editor's own use counts as the game's.");
	Over.bWarning = Over.bOverBudget = true;
	Over.UsedFraction = 0.6f;
	Over.OtherFraction = 0.2f;
	// More than the whole track. The bar is expected to hold it as 1, while the record keeps 1.2.
	Over.ProjectedFraction = 1.2f;
	Over.bHasProjectedFraction = true;
	Meter->SetMeter(Over);
	EXPECT_EQ(Meter->LabelText->GetText().ToString(), "Video memory");
	EXPECT_EQ(Meter->AmountText->GetText().ToString(), "7.1 of 8.0 GB");
	EXPECT_EQ(Meter->SentenceText->GetText().ToString(), Over.DetailText.ToString());
	EXPECT_EQ(Meter->EditorNoteText->GetText().ToString(), Over.EditorNote.ToString());
	EXPECT_EQ(Meter->WarningIcon->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	EXPECT_EQ(Meter->WarningIcon->Icon, ENorvaSettingsCoreUIIcon::Warning);
	EXPECT_EQ(Meter->SentenceText->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	EXPECT_EQ(Meter->EditorNoteRow->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	// The role belongs to the theme's text class, so the cast stops the test if the sentence is
	// ever made from another one.
	EXPECT_EQ(CastChecked<UNorvaSettingsCoreUIText>(Meter->SentenceText)->GetColorRole(), ERole::Text) << "a warning reads in full colour";
	ASSERT_TRUE(Meter->Bar->ProjectedFraction.IsSet());
	EXPECT_FLOAT_EQ(Meter->Bar->ProjectedFraction.GetValue(), 1.f);

	// Within budget, no note: the sentence is muted and the note's line goes.
	FNorvaSettingsVideoMemoryMeter Within = Over;
	Within.bWarning = Within.bOverBudget = false;
	Within.EditorNote = FText::GetEmpty();
	// Only the flag is cleared and the number stays at 1.2 from the copy, so the flag alone has to
	// decide whether the bar gets a projection.
	Within.bHasProjectedFraction = false;
	Meter->SetMeter(Within);
	EXPECT_EQ(Meter->WarningIcon->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Meter->EditorNoteRow->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(CastChecked<UNorvaSettingsCoreUIText>(Meter->SentenceText)->GetColorRole(), ERole::TextMuted);
	EXPECT_FALSE(Meter->Bar->ProjectedFraction.IsSet());

	// A record with nothing in it: empty label and amount, no sentence or note, an empty bar.
	Meter->SetMeter(FNorvaSettingsVideoMemoryMeter());
	// The texts and visibilities can be read at once, but the box count below needs a new paint.
	Paint();
	EXPECT_TRUE(Meter->LabelText->GetText().IsEmpty());
	EXPECT_TRUE(Meter->AmountText->GetText().IsEmpty());
	EXPECT_EQ(Meter->SentenceText->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Meter->EditorNoteRow->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Meter->WarningIcon->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(BoxesOn(Meter->Bar).Num(), 1) << "the track alone";
}

namespace
{
using ScreenshotTesting::FShot;

// Fills a record for the shots. A projection is always set, and the one warning flag stands for
// over budget as well.
FNorvaSettingsVideoMemoryMeter MeterRecord(const char* Amount, const char* Sentence, const char* Note, float Used, float Other, float Projected, bool bWarning)
{
	FNorvaSettingsVideoMemoryMeter Meter;
	Meter.bKnown = true;
	Meter.Title = FText::FromString("Video memory");
	Meter.AmountText = FText::FromString(Amount);
	Meter.DetailText = FText::FromString(Sentence);
	Meter.EditorNote = FText::FromString(Note);
	Meter.UsedFraction = Used;
	Meter.OtherFraction = Other;
	Meter.ProjectedFraction = Projected;
	Meter.bHasProjectedFraction = true;
	Meter.bWarning = Meter.bOverBudget = bWarning;
	return Meter;
}

// Builds on the shared fixture and not on FDescriptionWidgetTest, so these shots do not get the
// Large density. The parameter is the window size.
class FDescriptionWidgetShot : public FDescriptionTest, public ::testing::WithParamInterface<FShot>
{
protected:
	void SetUp() override
	{
		FDescriptionTest::SetUp();
		const FShot Shot = GetParam();
		ASSERT_TRUE(Start(FVector2D(Shot.Width, Shot.Height)));
		Renderer = FSlateCairoRenderer::Create();
		ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
		FSlateApplication::Get().SetRenderer(Renderer);
		// The class defaults are Ember.
		UNorvaSettingsCoreUIThemeSubsystem::Get()->SetTheme(nullptr);
	}
	void TearDown() override
	{
		// TearDown also runs after a failed SetUp, so Slate may not be there. Otherwise the
		// renderer is taken out of Slate first, then released, and the base fixture shuts down
		// last.
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().SetRenderer(nullptr);
		}
		Renderer.reset();
		FDescriptionTest::TearDown();
	}
	/** A column of the widgets, each with space under it. */
	static TSharedRef<SWidget> Column(const TArray<UWidget*>& Widgets)
	{
		TSharedRef<SVerticalBox> Box = SNew(SVerticalBox);
		for (UWidget* Widget : Widgets)
		{
			// The new slot is then reached by its index, which is the last one. Automatic height
			// keeps each widget at its desired height instead of sharing out the column.
			Box->AddSlot().SetAutoHeight();
			Box->GetSlot(Box->NumSlots() - 1).SetPadding(FMargin(0.f, 0.f, 0.f, 32.f));
			Box->GetSlot(Box->NumSlots() - 1)[Widget->TakeWidget()];
		}
		return Box;
	}
	/** The widget has a size and lies inside the window. */
	void ExpectInside(const UWidget* Widget, const char* What) const
	{
		// Compares absolute coordinates with the window size, with half a pixel of slack on each
		// side. A widget that was never laid out fails on its empty size.
		const FShot Shot = GetParam();
		const FSlateRect Rect = RectOf(Widget);
		EXPECT_GT(Rect.Right - Rect.Left, 0.0) << What;
		EXPECT_GT(Rect.Bottom - Rect.Top, 0.0) << What;
		EXPECT_GE(Rect.Left, -0.5) << What;
		EXPECT_GE(Rect.Top, -0.5) << What;
		EXPECT_LE(Rect.Right, Shot.Width + 0.5) << What;
		EXPECT_LE(Rect.Bottom, Shot.Height + 0.5) << What;
	}
	/** The shown children of a box do not overlap along the box's direction. */
	static void ExpectInOrder(const UPanelWidget* Box, bool bAcross, const char* What)
	{
		// Far enough to the left or top that the first shown child always passes.
		double End = -1e9;
		for (int32 Index = 0; Index < Box->GetChildrenCount(); ++Index)
		{
			const UWidget* Child = Box->GetChildAt(Index);
			// A collapsed child is not arranged, so its cached geometry does not belong to this
			// layout.
			if (Child->GetVisibility() == ESlateVisibility::Collapsed)
			{
				continue;
			}
			const FSlateRect Rect = RectOf(Child);
			EXPECT_GE(bAcross ? Rect.Left : Rect.Top, End - 0.5) << What << ", part " << Index;
			End = bAcross ? Rect.Right : Rect.Bottom;
		}
	}

	// The test keeps its own reference to save the picture after the tick.
	TSharedPtr<FSlateCairoRenderer> Renderer;
};
} // namespace

// Lays out the cost block and meter variants together at one window size, keeps a picture on
// request and then checks the layout by geometry, not by comparing images.
TEST_P(FDescriptionWidgetShot, CostBlocksAndVideoMemoryMeters)
{
	const FShot Shot = GetParam();
	const FNorvaSettingCostInfo Free = MakeCost(ENorvaSettingCostKind::Option, "Off", ELevel::None, ELevel::None, ELevel::None);
	UNorvaSettingsCostBlock* Band = Make<UNorvaSettingsCostBlock>();
	Band->SetSingleLine(true);
	Band->SetCost(UltraCost());
	UNorvaSettingsCostBlock* TwoLines = Make<UNorvaSettingsCostBlock>();
	TwoLines->SetCost(UltraCost());
	UNorvaSettingsCostBlock* ThreeLines = Make<UNorvaSettingsCostBlock>();
	// The one cost here with a level for all three resources, so it gives the tallest block.
	ThreeLines->SetCost(MakeCost(ENorvaSettingCostKind::Option, "Epic", ELevel::Medium, ELevel::High, ELevel::Medium));
	UNorvaSettingsCostBlock* Nothing = Make<UNorvaSettingsCostBlock>();
	Nothing->SetCost(Free);
	UNorvaSettingsCostBlock* NothingBand = Make<UNorvaSettingsCostBlock>();
	NothingBand->SetSingleLine(true);
	NothingBand->SetCost(Free);
	UNorvaSettingsVideoMemoryMeter* Within = Make<UNorvaSettingsVideoMemoryMeter>();
	// The fractions go with the texts: 4.2 of 8.0 is about 0.52 and 5.1 of 8.0 about 0.64. In the
	// second record others ask for 0.3 but only 0.14 is left, and the projection of 1.07 lies past
	// the end of the track.
	Within->SetMeter(MeterRecord("4.2 of 8.0 GB", "After Apply the game would use about 5.1 GB, within the budget.", "", 0.52f, 0.18f, 0.64f, false));
	UNorvaSettingsVideoMemoryMeter* Over = Make<UNorvaSettingsVideoMemoryMeter>();
	Over->SetMeter(MeterRecord("6.9 of 8.0 GB", "After Apply the game would need about 8.6 GB, more than the graphics card has: expect stutter.",
		"In the editor, the editor's own use counts as the game's.", 0.86f, 0.3f, 1.07f, true));

	UNorvaSettingsCoreUISurface* Card = MakeObject<UNorvaSettingsCoreUISurface>();
	Card->SetFillRole(ENorvaSettingsCoreUIColorRole::SurfaceRaised);
	UNorvaSettingsCoreUIBackdrop* Backdrop = MakeObject<UNorvaSettingsCoreUIBackdrop>();
	// Two columns of 480 with 48 between them are 1008 wide, and the card's padding of 40 on each
	// side makes 1088 of the 1920 units.
	const TSharedRef<SWidget> Columns = SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().Padding(FMargin(0.f, 0.f, 48.f, 0.f))
			  [SNew(SBox).WidthOverride(480.f)[Column({Band, TwoLines, ThreeLines, Nothing, NothingBand})]]
		+ SHorizontalBox::Slot().AutoWidth()[SNew(SBox).WidthOverride(480.f)[Column({Within, Over})]];
	// Overlay slots are drawn in the order they are added: backdrop, card, columns. The card's
	// slot has no size of its own to set and fills the area that the padded columns ask for.
	const TSharedRef<SWidget> Screen = SNew(SOverlay) + SOverlay::Slot()[Backdrop->TakeWidget()]
		+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)
			  [SNew(SOverlay) + SOverlay::Slot()[Card->TakeWidget()] + SOverlay::Slot().Padding(FMargin(40.f))[Columns]];
	// At 720 the scale is 720 / 1080 = 0.667, so the screen is laid out in 1920 x 1080 units at
	// both sizes.
	ShowInWindow(SNew(SDPIScaler).DPIScale(Shot.Height / 1080.f)[Screen], FVector2D(Shot.Width, Shot.Height));
	FSlateApplication::Get().Tick(0.f);

	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	// The picture is saved before the layout checks, so a layout that fails them still leaves its
	// picture behind.
	if (!Kept.IsEmpty())
	{
		ASSERT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/description-widgets-%dx%d.png"), *Kept, Shot.Width, Shot.Height)));
	}

	const TArray<const UNorvaSettingsCostBlock*> Blocks = {Band, TwoLines, ThreeLines, Nothing, NothingBand};
	for (const UNorvaSettingsCostBlock* Block : Blocks)
	{
		ExpectInside(Block, "cost block");
		// The last child is the heading itself, the sentence or the last level word, whichever
		// ends the line in this form.
		ExpectInside(Block->RowLine->GetChildAt(Block->RowLine->GetChildrenCount() - 1), "the end of the heading line");
		ExpectInOrder(Block->RowLine, true, "heading line");
		ExpectInOrder(Cast<UPanelWidget>(Block->GetRootWidget()), false, "cost block");
		// Runs only for blocks in panel form with a costed resource, as the others have no
		// children here.
		for (int32 Index = 0; Index < Block->Lines->GetChildrenCount(); ++Index)
		{
			// Two steps down: the size box of the line and then the row inside it.
			const UPanelWidget* Line = Cast<UPanelWidget>(Cast<UPanelWidget>(Block->Lines->GetChildAt(Index))->GetChildAt(0));
			ExpectInOrder(Line, true, "cost line");
			ExpectInside(Line->GetChildAt(Line->GetChildrenCount() - 1), "level word");
		}
		ExpectInOrder(Block->Lines, false, "cost lines");
	}
	EXPECT_EQ(ThreeLines->Lines->GetChildrenCount(), 3);
	const TArray<const UNorvaSettingsVideoMemoryMeter*> Meters = {Within, Over};
	for (const UNorvaSettingsVideoMemoryMeter* Meter : Meters)
	{
		ExpectInside(Meter, "meter");
		ExpectInOrder(Cast<UPanelWidget>(Meter->GetRootWidget()), false, "meter");
		ExpectInside(Meter->AmountText, "amount");
		ExpectInside(Meter->SentenceText, "sentence");
	}
	ExpectInside(Over->EditorNoteText, "editor note");
	EXPECT_EQ(Within->WarningIcon->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Over->WarningIcon->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
}

// Runs the test once at a scale of 1 and once at two thirds, each under a name made by ShotName.
INSTANTIATE_TEST_SUITE_P(NorvaSettingsUI, FDescriptionWidgetShot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
