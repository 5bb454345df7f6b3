// Rich text blocks: markup to runs with escapes, each run drawn in its
// style, wrapping between words across runs, and the multi-line ellipsis.
// Fixed metrics, size 20: ten units a code point, lines thirty high.

#include "SlateWidgetTestSupport.h"

#include "Styling/SlateStyle.h"
#include "Widgets/Text/SRichTextBlock.h"

namespace
{
class SlateRichTextBlockTest : public SlateWidgetTest
{
protected:
	void SetUp() override
	{
		SlateWidgetTest::SetUp();
		Styles.Set(FName("Title"), FTextBlockStyle().SetFont(FSlateFontInfo(nullptr, 20.f, FName("Bold"))).SetColorAndOpacity(FLinearColor::Red));
	}
	TSharedRef<SRichTextBlock> Block(const FString& Markup)
	{
		return SNew(SRichTextBlock)
			.Text(FText::FromString(Markup))
			.TextStyle(&Plain)
			.DecoratorStyleSet(&Styles)
			.AutoWrapText(true)
			.OverflowPolicy(ETextOverflowPolicy::MultilineEllipsis);
	}
	TSharedRef<SWindow> ShowAt(const TSharedRef<SWidget>& Widget, FVector2D Size)
	{
		return Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[SNew(SBox).WidthOverride(float(Size.X)).HeightOverride(float(Size.Y))[Widget]],
			FVector2D(400, 400));
	}
	/** Two frames: the first paint learns the width, the next layout wraps at it. */
	static void Frame()
	{
		FSlateApplication::Get().Tick(1.f / 60.f);
		FSlateApplication::Get().Tick(1.f / 60.f);
	}

	FTextBlockStyle Plain = FTextBlockStyle().SetFont(FSlateFontInfo(nullptr, 20.f)).SetColorAndOpacity(FLinearColor::Green);
	FSlateStyleSet Styles{FName("Test")};
};
} // namespace

TEST_F(SlateRichTextBlockTest, MarkupBecomesRunsWithItsEscapesUndone)
{
	const TArray<SRichTextBlock::FRun> Runs = SRichTextBlock::ParseMarkup("<Title>A &amp; B</> x &lt;y&gt; &quot;z&quot; <b and <Unclosed>w");
	ASSERT_EQ(Runs.Num(), 2);
	EXPECT_EQ(Runs[0].Text, "A & B");
	EXPECT_EQ(Runs[0].Style, FName("Title"));
	EXPECT_EQ(Runs[1].Text, " x <y> \"z\" <b and <Unclosed>w") << "a tag without its end is text";
	EXPECT_TRUE(Runs[1].Style.IsNone());
}

TEST_F(SlateRichTextBlockTest, RunsDrawInTheirStylesAndWrapBetweenWordsAcrossRuns)
{
	const TSharedRef<SRichTextBlock> Text = Block("<Title>Name</> one two three");
	TSharedRef<SWindow> Window = ShowAt(Text, FVector2D(100, 200));
	Frame();
	EXPECT_EQ(Text->GetDrawnLinesForTest(), (TArray<FString>{"Name one ", "two three"}));
	TArray<FLinearColor> Colors;
	for (const FSlateDrawElement& E : Window->GetElementList().GetDrawElements())
	{
		if (E.GetElementType() == EElementType::ET_Text)
		{
			Colors.Add(E.GetTint());
		}
	}
	ASSERT_EQ(Colors.Num(), 3);
	EXPECT_EQ(Colors[0], FLinearColor::Red);
	EXPECT_EQ(Colors[1], FLinearColor::Green);
	EXPECT_NEAR(Text->GetDesiredSize().Y, 60.0, 1e-3) << "two lines of thirty";
}

TEST_F(SlateRichTextBlockTest, TheLastLineThatFitsEndsInAnEllipsisWhenMoreFollow)
{
	const TSharedRef<SRichTextBlock> Text = Block("<Title>Name</> one two three four");
	ShowAt(Text, FVector2D(100, 65));
	Frame();
	EXPECT_EQ(Text->GetDrawnLinesForTest(), (TArray<FString>{"Name one ", "two three\xE2\x80\xA6"}));
	Text->SetOverflowPolicy(TOptional<ETextOverflowPolicy>());
	Frame();
	EXPECT_EQ(Text->GetDrawnLinesForTest().Num(), 3) << "clipped, not cut";
}
