// Text blocks: case transforms, ellipsis on overflow, drop shadows, the line
// height of the last line and bound attributes. Fixed metrics, size 20: ten
// units a code point, lines thirty high.

#include "SlateWidgetTestSupport.h"

#include "Internationalization/Internationalization.h"
#include "Misc/StringUtils.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/SRichTextBlock.h"
#include "Widgets/Text/STextBlock.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{
// Checks what a text block measures and what it puts in the window's draw list under fixed font
// metrics. A test builds a block with the Text helper or SNew, places it with ShowAt where a
// window is needed, ticks the application through Frame, and reads the result back with Drawn or
// DrawnStrings. Those readers see what painting left in the window's element list, so a Frame has
// to come between a change and its check. The Slate application and the current culture are shared
// by the whole process, which is why windows are destroyed inside loops and the culture is reset
// in TearDown.
class SlateTextBlockTest : public SlateWidgetTest
{
protected:
	// The transform test finishes with the Turkish culture current. Without this reset, later
	// tests in the same process would upper-case and format by Turkish rules.
	void TearDown() override
	{
		FInternationalization::Get().SetCurrentCulture("en");
		SlateWidgetTest::TearDown();
	}
	static TSharedRef<STextBlock> Text(const FString& S) { return SNew(STextBlock).Text(FText::FromString(S)).Font(FSlateFontInfo(nullptr, 20.f)); }
	// The outer box aligns left and top so the inner one keeps exactly Size at the window's origin
	// instead of being stretched to 400 by 400. Expected rectangles can therefore be written from
	// (0, 0).
	TSharedRef<SWindow> ShowAt(const TSharedRef<SWidget>& Widget, FVector2D Size)
	{
		return Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[SNew(SBox).WidthOverride(float(Size.X)).HeightOverride(float(Size.Y))[Widget]],
			FVector2D(400, 400));
	}
	static void Frame() { FSlateApplication::Get().Tick(1.f / 60.f); }
	struct FDrawnText
	{
		FString Text;
		FSlateRect Rect;
		int32 Layer;
		FLinearColor Color;
	};
	// Keeps the order of the element list, which the shadow test relies on when it takes entry 0
	// as the shadow and entry 1 as the text.
	static TArray<FDrawnText> Drawn(const TSharedRef<SWindow>& Window)
	{
		TArray<FDrawnText> Out;
		for (const FSlateDrawElement& E : Window->GetElementList().GetDrawElements())
		{
			if (E.GetElementType() == EElementType::ET_Text)
			{
				Out.push_back({E.GetText(), E.GetRenderBoundingRect(), E.GetLayer(), E.GetTint()});
			}
		}
		return Out;
	}
	static TArray<FString> DrawnStrings(const TSharedRef<SWindow>& Window)
	{
		TArray<FString> Out;
		for (const FDrawnText& D : Drawn(Window))
		{
			Out.push_back(D.Text);
		}
		return Out;
	}
};

// Three bytes but one code point, so it takes ten units of width like a letter.
const char* const Ellipsis = "\xE2\x80\xA6";
} // namespace

TEST_F(SlateTextBlockTest, TransformPolicyChangesWhatIsMeasuredAndDrawnButNotTheText)
{
	struct FCase
	{
		const char* Culture;
		const char* Source;
		ETextTransformPolicy Policy;
		const char* Shown;
	};
	const FCase Cases[] = {
		{"en", "Settings", ETextTransformPolicy::ToUpper, "SETTINGS"},
		{"en", "Stra\xC3\x9F" "e", ETextTransformPolicy::ToUpper, "STRASSE"}, // one letter becomes two: the width follows
		{"en", "\xC3\x89" "COLE", ETextTransformPolicy::ToLower, "\xC3\xA9" "cole"},
		{"en", "Title", ETextTransformPolicy::None, "Title"},
		{"tr", "istanbul", ETextTransformPolicy::ToUpper, "\xC4\xB0STANBUL"}, // the current culture's rules
	};
	for (const FCase& C : Cases)
	{
		// Set before the block is built and measured, because the Turkish case expects the dotted
		// capital where English rules would give a plain I.
		FInternationalization::Get().SetCurrentCulture(C.Culture);
		TSharedRef<STextBlock> Block = Text(C.Source);
		Block->SetTransformPolicy(C.Policy);
		Block->SlatePrepass();
		EXPECT_THAT(Block->GetWrappedLinesForTest(), ElementsAre(C.Shown)) << C.Source;
		// The width comes from the shown string: STRASSE has seven code points and measures 70,
		// though its source has six. Counting code points rather than bytes keeps the accented
		// cases right.
		EXPECT_EQ(Block->GetDesiredSize().X, 10.0 * double(StringUtils::CodePointCount(C.Shown))) << C.Source;
		EXPECT_EQ(Block->GetText().ToString(), C.Source) << "the text itself is kept";
	}
}

// The ellipsis uses up part of the width before letters are counted. At 55 it takes 10 and leaves
// 45, room for four letters, so "Hell" and the ellipsis make 50. With the emoji, 35 leaves 25 for
// "ab", while 45 leaves 35, enough for the emoji as a third code point.
TEST_F(SlateTextBlockTest, EllipsisCutsWholeCodePointsAndKeepsTheDesiredSize)
{
	struct FCase
	{
		const char* Source;
		float Width;
		ETextOverflowPolicy Policy;
		FString Shown;
	};
	const FCase Cases[] = {
		{"Hello World", 55.f, ETextOverflowPolicy::Ellipsis, FString("Hell") + Ellipsis},
		{"Hello World", 55.f, ETextOverflowPolicy::Clip, "Hello World"},
		{"Hello World", 200.f, ETextOverflowPolicy::Ellipsis, "Hello World"},
		{"one two three", 45.f, ETextOverflowPolicy::Ellipsis, FString("one") + Ellipsis}, // no space before the ellipsis
		{"ab\xF0\x9F\x98\x80" "cd", 35.f, ETextOverflowPolicy::Ellipsis, FString("ab") + Ellipsis}, // the emoji goes whole
		{"ab\xF0\x9F\x98\x80" "cd", 45.f, ETextOverflowPolicy::Ellipsis, FString("ab\xF0\x9F\x98\x80") + Ellipsis},
		{"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87", 45.f, ETextOverflowPolicy::Ellipsis,
			FString("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E") + Ellipsis},
		{"wide", 5.f, ETextOverflowPolicy::Ellipsis, Ellipsis}, // not even one letter fits
	};
	for (const FCase& C : Cases)
	{
		TSharedRef<STextBlock> Block = Text(C.Source);
		Block->SetOverflowPolicy(C.Policy);
		TSharedRef<SWindow> Window = ShowAt(Block, FVector2D(C.Width, 30));
		Frame();
		EXPECT_THAT(DrawnStrings(Window), ElementsAre(C.Shown)) << C.Source << " in " << C.Width;
		// A cut made by bytes could stop inside the emoji's four-byte sequence or a three-byte
		// Japanese character and leave a malformed string.
		EXPECT_TRUE(StringUtils::IsValidUtf8(DrawnStrings(Window)[0])) << C.Source;
		EXPECT_EQ(Block->GetDesiredSize().X, 10.0 * double(StringUtils::CodePointCount(C.Source))) << "a caller can still tell it overflows";
		FSlateApplication::Get().RequestDestroyWindow(Window);
	}
}

TEST_F(SlateTextBlockTest, OnDemandClippingCutsOnlyTextThatWantsMoreRoom)
{
	// One width on either side of the text's own 110, so both outcomes of on-demand clipping are
	// covered.
	for (const float Width : {55.f, 200.f})
	{
		TSharedRef<STextBlock> Block = Text("Hello World");
		Block->SetClipping(EWidgetClipping::OnDemand);
		TSharedRef<SWindow> Window = ShowAt(Block, FVector2D(Width, 30));
		Frame();
		const FSlateDrawElement* Drawn = nullptr;
		for (const FSlateDrawElement& E : Window->GetElementList().GetDrawElements())
		{
			// Ends up on the last text element of the list, or stays null if there is none. It
			// points at an element of the window's list, so it is read before the window is
			// destroyed.
			Drawn = E.GetElementType() == EElementType::ET_Text ? &E : Drawn;
		}
		ASSERT_TRUE(Drawn);
		if (Width < 110.f)
		{
			// Must stop the test on failure, since the next line dereferences the optional.
			ASSERT_TRUE(Drawn->GetClip().has_value()) << "110 of text in 55: cut at the widget's edge";
			EXPECT_EQ(*Drawn->GetClip(), FSlateRect(0, 0, 55, 30));
		}
		else
		{
			EXPECT_FALSE(Drawn->GetClip().has_value()) << "it fits: nothing to cut";
		}
		FSlateApplication::Get().RequestDestroyWindow(Window);
	}
}

TEST_F(SlateTextBlockTest, MultilineEllipsisEndsTheLastLineThatFitsTheHeight)
{
	// Wrapped at 55: "aa bb ", "cc dd ", "ee ff"; 60 high holds two lines.
	for (const ETextOverflowPolicy Policy : {ETextOverflowPolicy::MultilineEllipsis, ETextOverflowPolicy::Ellipsis})
	{
		TSharedRef<STextBlock> Block = Text("aa bb cc dd ee ff");
		Block->SetAutoWrapText(true);
		Block->SetOverflowPolicy(Policy);
		TSharedRef<SWindow> Window = ShowAt(Block, FVector2D(55, 60));
		Frame();
		// Auto-wrap works from the width the block was last arranged at, so the first frame
		// supplies the 55 and the second draws the lines wrapped to it.
		Frame();
		if (Policy == ETextOverflowPolicy::MultilineEllipsis)
		{
			// "cc d" with the ellipsis is 50 wide and fits in 55; keeping the second d would make
			// it 60.
			EXPECT_THAT(DrawnStrings(Window), ElementsAre("aa bb ", FString("cc d") + Ellipsis)) << "the third line gives way";
		}
		else
		{
			EXPECT_THAT(DrawnStrings(Window), ElementsAre("aa bb ", "cc dd ", "ee ff")) << "one-line ellipsis leaves the height alone";
		}
		FSlateApplication::Get().RequestDestroyWindow(Window);
	}
}

TEST_F(SlateTextBlockTest, ShadowDrawsBelowAndOffsetWhenItHasColourAndAnOffset)
{
	struct FCase
	{
		FVector2D Offset;
		float Alpha;
		bool bShadow;
	};
	// The second and third cases each take away one of the two conditions, a visible colour and a
	// non-zero offset; either loss leaves a single text element.
	for (const FCase& C : {FCase{FVector2D(2, 3), 1.f, true}, FCase{FVector2D(2, 3), 0.f, false}, FCase{FVector2D(0, 0), 1.f, false}})
	{
		TSharedRef<STextBlock> Block = Text("Shade");
		Block->SetShadowOffset(C.Offset);
		Block->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, C.Alpha));
		TSharedRef<SWindow> Window = ShowAt(Block, FVector2D(100, 30));
		Frame();
		const TArray<FDrawnText> Texts = Drawn(Window);
		ASSERT_EQ(Texts.size(), C.bShadow ? 2u : 1u) << C.Offset.X << " " << C.Alpha;
		if (C.bShadow)
		{
			EXPECT_EQ(Texts[0].Rect.GetTopLeft(), Texts[1].Rect.GetTopLeft() + C.Offset);
			EXPECT_LT(Texts[0].Layer, Texts[1].Layer) << "the shadow is under the text";
			EXPECT_EQ(Texts[0].Color, FLinearColor(0.f, 0.f, 0.f, 1.f));
		}
		FSlateApplication::Get().RequestDestroyWindow(Window);
	}
}

TEST_F(SlateTextBlockTest, LineHeightAppliesToTheLastLineOnlyWhenAsked)
{
	for (const bool bApply : {true, false})
	{
		TSharedRef<STextBlock> Block = Text("a\nb\nc");
		Block->SetLineHeightPercentage(1.5f);
		Block->SetApplyLineHeightToBottomLine(bApply);
		TSharedRef<SWindow> Window = ShowAt(Block, FVector2D(100, 200));
		Frame();
		// Lines of 30 spaced 45 apart: the last adds 45 with the percentage applied, its own 30 without.
		EXPECT_EQ(Block->GetDesiredSize().Y, bApply ? 135.0 : 120.0);
		TArray<float> Tops;
		for (const FDrawnText& D : Drawn(Window))
		{
			Tops.push_back(D.Rect.Top);
		}
		// The tops are the same in both passes: the flag changes the height the block asks for,
		// not where its lines start.
		EXPECT_THAT(Tops, ElementsAre(0.f, 45.f, 90.f));
		FSlateApplication::Get().RequestDestroyWindow(Window);
	}
}

TEST_F(SlateTextBlockTest, CullingBoundsExtensionKeepsTextThatReachesIntoViewPainted)
{
	// A 100 high clipping box; the text starts 4 below its bottom edge.
	TSharedRef<STextBlock> Block = Text("Tail");
	// The spacer of 104 puts the text at 104 to 134, while the view ends at 100.
	TSharedRef<SWindow> Window = ShowAt(SNew(SBox).Clipping(EWidgetClipping::ClipToBounds)
			[SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[SNew(SSpacer).Size(FVector2D(10, 104))] + SVerticalBox::Slot().AutoHeight()[Block]],
		FVector2D(100, 100));
	Frame();
	EXPECT_TRUE(Drawn(Window).empty()) << "wholly outside the view: culled";
	const int32 Layouts = Block->GetLayoutInvalidationCount();
	// The second margin value is the top one: it lifts the upper edge of the culling box from 104
	// to 99, one unit inside the view.
	Block->SetCullingBoundsExtension(FMargin(0.f, 5.f, 0.f, 0.f));
	EXPECT_GT(Block->GetLayoutInvalidationCount(), Layouts);
	Block->SetCullingBoundsExtension(FMargin(0.f, 5.f, 0.f, 0.f));
	EXPECT_EQ(Block->GetLayoutInvalidationCount(), Layouts + 1) << "the same extension is no change";
	Frame();
	EXPECT_THAT(DrawnStrings(Window), ElementsAre("Tail")) << "its extended box reaches into view";
}

TEST_F(SlateTextBlockTest, BoundAttributesAreReadEachFrameAndChangeOnlyWhatChanged)
{
	FString Value = "One";
	FLinearColor Color = FLinearColor::White;
	// The lambdas capture the locals by reference, so assigning to Value or Color is enough for
	// the next frame to pick it up without calling a setter.
	TSharedRef<STextBlock> Block = SNew(STextBlock)
									   .Font(FSlateFontInfo(nullptr, 20.f))
									   .Text_Lambda([&Value] { return FText::FromString(Value); })
									   .ColorAndOpacity_Lambda([&Color] { return FSlateColor(Color); });
	TSharedRef<SWindow> Window = ShowAt(Block, FVector2D(200, 30));
	FSlateApplication& App = FSlateApplication::Get();
	Frame();
	EXPECT_THAT(DrawnStrings(Window), ElementsAre("One"));

	// Taken after the first frame, so the initial paint is not counted.
	const int32 Paints = App.GetPaintCount();
	Frame();
	Frame();
	EXPECT_EQ(App.GetPaintCount(), Paints) << "unchanged bindings repaint nothing";

	const int32 Layouts = Block->GetLayoutInvalidationCount();
	Value = "Three";
	Frame();
	EXPECT_THAT(DrawnStrings(Window), ElementsAre("Three"));
	EXPECT_EQ(Block->GetDesiredSize().X, 50.0);
	EXPECT_GT(Block->GetLayoutInvalidationCount(), Layouts) << "a new text needs a new layout";

	// Read again because the text change has already raised the count; the colour change is
	// measured from here.
	const int32 LayoutsBeforeColor = Block->GetLayoutInvalidationCount();
	Color = FLinearColor(1.f, 0.f, 0.f);
	Frame();
	EXPECT_EQ(Drawn(Window)[0].Color, FLinearColor(1.f, 0.f, 0.f));
	EXPECT_EQ(Block->GetLayoutInvalidationCount(), LayoutsBeforeColor) << "a new colour only repaints";

	// Setting a plain value replaces the binding. Both attributes must be replaced before the
	// block has no timer left, and after that a change to Value no longer reaches it.
	Block->SetText(FText::FromString("Fixed"));
	Block->SetColorAndOpacity(FLinearColor::White);
	EXPECT_FALSE(Block->HasActiveTimers()) << "without bindings nothing is read each frame";
	Value = "Ignored";
	Frame();
	EXPECT_THAT(DrawnStrings(Window), ElementsAre("Fixed"));
}

TEST(SlateRichText, MarkupRunsTakeTheirStylesAndWrapTogether)
{
	// The empty closing tag ends the styled run, and text outside a tag gets a run with no style
	// name. Entities are decoded into the run's text, so an escaped bracket does not open a tag.
	const TArray<SRichTextBlock::FRun> Runs = SRichTextBlock::ParseMarkup("<Speaker>Mara: </>a &lt;b&gt; &amp; &quot;c&quot;");
	ASSERT_EQ(Runs.size(), 2u);
	EXPECT_EQ(Runs[0].Style, FName("Speaker"));
	EXPECT_EQ(Runs[0].Text, "Mara: ");
	EXPECT_TRUE(Runs[1].Style.IsNone());
	EXPECT_EQ(Runs[1].Text, "a <b> & \"c\"");

	// Fixed metrics: ten pixels a character at size 20, thirty a line; the speaker's font is twice as wide.
	FSlateStyleSet Styles("Test");
	FTextBlockStyle Speaker;
	Speaker.SetFont(FSlateFontInfo(nullptr, 40.f));
	// The key has to match the tag name in the markup, as that is how the run finds its font.
	Styles.Set("Speaker", Speaker);
	FTextBlockStyle Body;
	Body.SetFont(FSlateFontInfo(nullptr, 20.f));
	TSharedRef<SRichTextBlock> Text = SNew(SRichTextBlock).TextStyle(&Body).DecoratorStyleSet(&Styles)
		.Text(FText::FromString("<Speaker>Al: </>one two three"));
	Text->SlatePrepass();
	ASSERT_EQ(Text->GetLines().size(), 1u);
	EXPECT_FLOAT_EQ(Text->GetLines()[0].Width, 80.f + 130.f) << "trailing spaces of the line do not count";
	// The speaker's four characters take 80 and "one" 30, 110 in all. Adding a space and "two"
	// would reach 150, past 140, so the break falls before "two".
	Text->SetWrapTextAt(140.f);
	Text->SlatePrepass();
	ASSERT_EQ(Text->GetLines().size(), 2u);
	EXPECT_EQ(Text->GetLines()[0].Runs.size(), 2u) << "the speaker and the first word share the line";
	EXPECT_EQ(Text->GetLines()[1].Runs[0].Text, "two three");
	Text->SetText(FText::FromString("a\nb"));
	Text->SetLineHeightPercentage(1.5f);
	Text->SetApplyLineHeightToBottomLine(false);
	Text->SlatePrepass();
	EXPECT_EQ(Text->GetDesiredSize(), FVector2D(10, 45 + 30)) << "a line break, the bottom line at font height";
}
