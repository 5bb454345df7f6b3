/*
 * Checks the layout arithmetic of Slate panels and text widgets against rectangles worked out by
 * hand. The panel tests build trees of fixed-size spacers and pass them to Arrange, which measures
 * the tree and returns one rectangle per arranged child, in slot order, with the root at the
 * origin. The plain tests need no running application, while the two on the SlateWidgetTest
 * fixture show a window and drive it with ticks or key events. The console variable test changes
 * process-wide state and undoes it before it ends.
 */
#include "SlateWidgetTestSupport.h"

#include "HAL/IConsoleManager.h"
#include "Widgets/Input/SEditableText.h"
#include "Widgets/Layout/SLayoutWidgets.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

using ::testing::ElementsAre;

namespace
{
// A leaf with a fixed desired size, so whatever else a rectangle shows comes from the panel under
// test.
TSharedRef<SSpacer> Spacer(double W, double H) { return SNew(SSpacer).Size(FVector2D(W, H)); }

/** Where every child goes, those a scroll box leaves out of its arrangement for lying out of view included. */
TArray<FSlateRect> Arrange(const TSharedRef<SWidget>& Root, const FVector2D& Size)
{
	// Desired sizes must be computed first, since the arrangement is worked out from them.
	Root->SlatePrepass();
	TArray<FSlateRect> Out;
	// An identity transform at the root makes the resulting rectangles local to the root.
	const TSharedRef<const TArray<FArrangedWidget>> Arranged = Root->GetWholeArrangement(FGeometry::MakeRoot(Size, FSlateLayoutTransform()), false);
	for (const FArrangedWidget& A : *Arranged)
	{
		Out.push_back(A.Geometry.GetRenderBoundingRect());
	}
	return Out;
}
} // namespace

// Ten rows of 40 make 400 of content in a view of 100, so the furthest offset is 400 - 100 = 300.
TEST(SlateWidgets, ScrollBoxOffsetsClampAndScrollIntoView)
{
	// Without its bar, the content has the whole width (the bar's own layout is tested with the bar).
	TSharedRef<SScrollBox> Scroll = SNew(SScrollBox).ScrollBarVisibility(EVisibility::Collapsed);
	TArray<TSharedRef<SSpacer>> Rows;
	for (int32 I = 0; I < 10; ++I)
	{
		Rows.push_back(Spacer(50, 40));
		Scroll->AddSlot()[Rows.back()];
	}
	// Row 2 starts at 2 * 40 = 80 and ends at 120, past the view, and its 50 of width is stretched
	// to 100.
	EXPECT_EQ(Arrange(Scroll, {100, 100})[2], FSlateRect(0, 80, 100, 120));
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffsetOfEnd(), 300.f);
	Scroll->SetScrollOffset(1000.f);
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 300.f);
	// At offset 300 the last row, which starts at 360, lands at 60.
	EXPECT_EQ(Arrange(Scroll, {100, 100})[9], FSlateRect(0, 60, 100, 100));

	struct FCase
	{
		float Start;
		int32 Row;
		EDescendantScrollDestination Dest;
		float Expected;
	};
	// IntoView scrolls as little as it can: row 5 covers 200 to 240, so its end meets the view's
	// end at 140; row 1 lies above the view and goes to its own start, 40; row 3 covers 120 to 160
	// and is already visible from 100, so nothing moves. Center puts the middle of row 4, 180, at
	// the view's middle: 180 - 50 = 130.
	for (const FCase& C : {FCase{0.f, 5, EDescendantScrollDestination::IntoView, 140.f}, FCase{300.f, 1, EDescendantScrollDestination::IntoView, 40.f},
			 FCase{100.f, 3, EDescendantScrollDestination::IntoView, 100.f}, FCase{0.f, 4, EDescendantScrollDestination::TopOrLeft, 160.f},
			 FCase{0.f, 4, EDescendantScrollDestination::Center, 130.f}})
	{
		// Each case sets its own start, so no case depends on the result of the one before.
		Scroll->SetScrollOffset(C.Start);
		Arrange(Scroll, {100, 100});
		Scroll->ScrollDescendantIntoView(Rows[size_t(C.Row)], false, C.Dest);
		EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), C.Expected) << "row " << C.Row << " from " << C.Start;
	}
}

TEST(SlateWidgets, WrapBoxWrapsAtWidthWithPadding)
{
	TSharedRef<SWrapBox> Wrap = SNew(SWrapBox).UseAllottedSize(true).InnerSlotPadding(FVector2D(10, 5))
		+ SWrapBox::Slot()[Spacer(40, 10)] + SWrapBox::Slot()[Spacer(40, 20)] + SWrapBox::Slot()[Spacer(40, 10)]
		+ SWrapBox::Slot().ForceNewLine(true)[Spacer(10, 10)] + SWrapBox::Slot().FillEmptySpace(true)[Spacer(20, 10)];
	// Two spacers and the gap take 40 + 10 + 40 = 90, and a third would need 140. The second line
	// starts at 20 + 5 = 25, the third at 35 + 5 = 40, and the filling slot runs from 10 + 10 = 20
	// to the edge at 100.
	const TArray<FSlateRect> R = Arrange(Wrap, {100, 200});
	ASSERT_EQ(R.size(), 5u);
	EXPECT_EQ(R[0], FSlateRect(0, 0, 40, 10));
	EXPECT_EQ(R[1], FSlateRect(50, 0, 90, 20));
	EXPECT_EQ(R[2], FSlateRect(0, 25, 40, 35)) << "no room for 40 more: next line below the tallest";
	EXPECT_EQ(R[3], FSlateRect(0, 40, 10, 50)) << "forced onto a new line";
	EXPECT_EQ(R[4], FSlateRect(20, 40, 100, 50)) << "the last one fills the line";
}

TEST(SlateWidgets, WrapBoxAlignsEachLineInTheAllottedWidth)
{
	// Wraps at 100 (explicit size) inside a box 200 wide: each line moves right, or to the middle.
	TSharedRef<SWrapBox> Wrap = SNew(SWrapBox).PreferredSize(100.f).InnerSlotPadding(FVector2D(10, 0)).HAlign(HAlign_Right)
		+ SWrapBox::Slot()[Spacer(40, 10)] + SWrapBox::Slot()[Spacer(40, 10)] + SWrapBox::Slot()[Spacer(30, 10)];
	// The first line is 90 wide and starts at 200 - 90 = 110; the second is 30 wide and starts at
	// 170.
	TArray<FSlateRect> R = Arrange(Wrap, {200, 100});
	EXPECT_EQ(R[0], FSlateRect(110, 0, 150, 10));
	EXPECT_EQ(R[1], FSlateRect(160, 0, 200, 10));
	EXPECT_EQ(R[2], FSlateRect(170, 10, 200, 20)) << "the second line on its own";
	Wrap->SlatePrepass();
	EXPECT_EQ(Wrap->GetDesiredSize(), FVector2D(90, 20)) << "alignment does not change the desired size";
	Wrap->SetHorizontalAlignment(HAlign_Center);
	R = Arrange(Wrap, {200, 100});
	// Centring halves the spare width of each line: (200 - 90) / 2 = 55 and (200 - 30) / 2 = 85.
	EXPECT_EQ(R[0], FSlateRect(55, 0, 95, 10));
	EXPECT_EQ(R[2], FSlateRect(85, 10, 115, 20));
}

TEST(SlateWidgets, GridSpansAndFills)
{
	TSharedRef<SGridPanel> Grid = SNew(SGridPanel) + SGridPanel::Slot(0, 0)[Spacer(30, 10)] + SGridPanel::Slot(1, 0)[Spacer(50, 20)]
		+ SGridPanel::Slot(0, 1).ColumnSpan(2)[Spacer(100, 10)];
	Grid->SlatePrepass();
	EXPECT_EQ(Grid->GetDesiredSize(), FVector2D(100, 30)) << "the span widens both columns to 50";
	// Column 0 keeps its 50, so column 1 gets 200 - 50 = 150.
	Grid->SetColumnFill(1, 1.f);
	const TArray<FSlateRect> R = Arrange(Grid, {200, 30});
	EXPECT_EQ(R[1], FSlateRect(50, 0, 200, 20)) << "the filled column takes the rest";
	EXPECT_EQ(R[2], FSlateRect(0, 20, 200, 30));
}

TEST(SlateWidgets, SwitcherScaleBoxAndSafeZone)
{
	TSharedRef<SWidgetSwitcher> Switcher = SNew(SWidgetSwitcher) + SWidgetSwitcher::Slot()[Spacer(10, 10)] + SWidgetSwitcher::Slot()[Spacer(30, 40)];
	Switcher->SetActiveWidgetIndex(1);
	Switcher->SlatePrepass();
	EXPECT_EQ(Switcher->GetDesiredSize(), FVector2D(30, 40));
	EXPECT_EQ(Arrange(Switcher, {100, 100}).size(), 1u);
	// An index past the last slot is kept out of range rather than clamped, so no child is
	// arranged.
	Switcher->SetActiveWidgetIndex(7);
	EXPECT_TRUE(Arrange(Switcher, {100, 100}).empty());

	TSharedRef<SScaleBox> Scale = SNew(SScaleBox)[Spacer(100, 50)];
	// The smaller of 400 / 100 and 400 / 50 wins: a scale of 4 gives 400 by 200, with 100 left
	// above and below.
	EXPECT_EQ(Arrange(Scale, {400, 400})[0], FSlateRect(0, 100, 400, 300)) << "fit keeps the aspect, centred";
	// DownOnly caps the scale at 1, so the child stays 100 by 50 in the middle.
	Scale->SetStretchDirection(EStretchDirection::DownOnly);
	EXPECT_EQ(Arrange(Scale, {400, 400})[0], FSlateRect(150, 175, 250, 225));
}

TEST(SlateWidgets, GlobalSafeZoneScaleOnlyOnceSet)
{
	IConsoleVariable* Scale = IConsoleManager::Get().FindConsoleVariable(TEXT("SafeZone.Scale"));
	ASSERT_NE(Scale, nullptr);
	EXPECT_FALSE(SSafeZone::GetGlobalSafeZoneScale().IsSet()) << "the default is no scale";
	Scale->Set(TEXT("0.5"), ECVF_SetByConsole);
	ASSERT_TRUE(SSafeZone::GetGlobalSafeZoneScale().IsSet());
	EXPECT_FLOAT_EQ(SSafeZone::GetGlobalSafeZoneScale().GetValue(), 0.5f);
	// Takes back the value under the same priority it was set with; the variable outlives this
	// test, and a scale left behind would reach others in the process.
	Scale->Unset(ECVF_SetByConsole);
	EXPECT_FALSE(SSafeZone::GetGlobalSafeZoneScale().IsSet());
}

TEST(SlateWidgets, TextBlockMeasuresAndWrapsWithFixedMetrics)
{
	// Fixed metrics, size 20: ten pixels a character, thirty a line.
	TSharedRef<STextBlock> Text = SNew(STextBlock).Text(FText::FromString("one two three")).Font(FSlateFontInfo(nullptr, 20.f));
	Text->SlatePrepass();
	EXPECT_EQ(Text->GetDesiredSize(), FVector2D(130, 30));
	Text->SetWrapTextAt(75.f);
	Text->SlatePrepass();
	// "one two" is 70 wide and fits in 75; adding "three" would make 130. The blank before the
	// break stays in the line's text but not in its width.
	EXPECT_EQ(Text->GetDesiredSize(), FVector2D(70, 60));
	EXPECT_THAT(Text->GetWrappedLinesForTest(), ElementsAre("one two ", "three"));
	const int32 Before = Text->GetInvalidationCount();
	Text->SetText(FText::FromString("one two three"));
	EXPECT_EQ(Text->GetInvalidationCount(), Before) << "the same text is no change";
}

TEST_F(SlateWidgetTest, AutoWrapFollowsTheAllottedWidthAndPaintsEachLine)
{
	TSharedRef<STextBlock> Text = SNew(STextBlock).Text(FText::FromString("aa bb cc")).Font(FSlateFontInfo(nullptr, 20.f)).AutoWrapText(true);
	TSharedRef<SWindow> Window = Show(SNew(SBox).WidthOverride(55.f).HAlign(HAlign_Left)[Text]);
	FSlateApplication::Get().Tick(0.f);
	// The second tick gives the text a frame in which the width allotted by the first is already
	// known.
	FSlateApplication::Get().Tick(0.f);
	TArray<FString> Drawn;
	for (const FSlateDrawElement& E : Window->GetElementList().GetDrawElements())
	{
		if (E.GetElementType() == EElementType::ET_Text)
		{
			Drawn.push_back(E.GetText());
		}
	}
	EXPECT_THAT(Drawn, ElementsAre("aa bb ", "cc"));
}

TEST_F(SlateWidgetTest, EditableTextTypesAndCommits)
{
	FString Committed;
	TSharedRef<SEditableText> Edit = SNew(SEditableText).OnTextCommitted_Lambda([&Committed](const FText& T, ETextCommit) { Committed = T.ToString(); });
	Show(Edit);
	FSlateApplication& App = FSlateApplication::Get();
	// Key and character events go to the focused widget, so focus has to be set before any typing.
	ASSERT_TRUE(App.SetUserFocus(0, Edit));
	for (const uint32 Ch : {uint32('a'), uint32(0xE9), uint32('b')})
	{
		App.ProcessKeyCharEvent(FCharacterEvent(Ch, FModifierKeysState(), 0, false));
	}
	// Moves the caret between the second and third characters, so Backspace deletes 0xE9, which is
	// two bytes in UTF-8.
	App.ProcessKeyDownEvent(Key(EKeys::Left));
	App.ProcessKeyDownEvent(Key(EKeys::BackSpace));
	EXPECT_EQ(Edit->GetText().ToString(), "ab") << "Backspace removes the whole two-byte character";
	App.ProcessKeyDownEvent(Key(EKeys::Enter));
	EXPECT_EQ(Committed, "ab");
}
