// Rich text blocks: markup to runs with escapes, each run drawn in its
// style, wrapping between words across runs, the multi-line ellipsis and a
// later font service measuring the runs again.
// Fixed metrics, size 20: ten units a code point, lines thirty high.

#include "SlateWidgetTestSupport.h"

#include "Rendering/SlateRenderer.h"
#include "Styling/SlateStyle.h"
#include "Widgets/Text/SRichTextBlock.h"

namespace
{
/** Metrics twice as wide as the fixed ones: a code point advances its font size. */
class FWideFontMeasure : public FSlateFontMeasure
{
public:
	FWideFontMeasure() : Fixed(CreateFixed()) {}
	float MeasureLineWidth(const FString& Line, const FSlateFontInfo& Font, float FontScale) const override
	{
		return 2.f * Fixed->MeasureLineWidth(Line, Font, FontScale);
	}
	uint16 GetMaxCharacterHeight(const FSlateFontInfo& Font, float FontScale) const override { return Fixed->GetMaxCharacterHeight(Font, FontScale); }
	int16 GetBaseline(const FSlateFontInfo& Font, float FontScale) const override { return Fixed->GetBaseline(Font, FontScale); }
	FCharacterEntry GetCharacterEntry(uint32 Character, const FSlateFontInfo& Font, float FontScale) const override
	{
		FCharacterEntry Entry = Fixed->GetCharacterEntry(Character, Font, FontScale);
		Entry.XAdvance *= 2.f;
		return Entry;
	}

private:
	TSharedRef<FSlateFontMeasure> Fixed;
};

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

TEST_F(SlateRichTextBlockTest, ARendererInstalledAfterTheFirstLayoutMeasuresTheRunsAgain)
{
	// A block laid out before the screenshot renderer exists must not keep the first measurer's widths:
	// the styled lead would stay as wide as before and the next run would be drawn over its end.
	const TSharedRef<SRichTextBlock> Text = Block("<Title>Mara: </>Keep down");
	TSharedRef<SWindow> Window = ShowAt(Text, FVector2D(400, 200));
	Frame();
	ASSERT_EQ(Text->GetLines().Num(), 1);
	EXPECT_NEAR(Text->GetLines()[0].Runs[0].Width, 60.f, 1e-3f);

	FSlateApplication::Get().SetRenderer(MakeShared<FSlateRenderer>(MakeShared<FWideFontMeasure>()));
	Frame();
	EXPECT_EQ(Text->GetDrawnLinesForTest(), (TArray<FString>{"Mara: Keep down"}));
	TArray<double> Starts;
	for (const FSlateDrawElement& E : Window->GetElementList().GetDrawElements())
	{
		if (E.GetElementType() == EElementType::ET_Text)
		{
			Starts.Add(E.GetPaintGeometry().Transform.GetTranslation().X);
		}
	}
	ASSERT_EQ(Starts.Num(), 2);
	EXPECT_NEAR(Starts[1] - Starts[0], 120.0, 1e-3) << "the plain run starts after the lead at its new width, \": \" included";
	EXPECT_NEAR(Text->GetDesiredSize().X, 300.0, 1e-3);
}
