// The inline text: a lead and a body as escaped markup, the lead in the
// theme's bold "Title" style, and a line limit that cuts with an ellipsis
// and caps the height.

#include "Widgets/WidgetTestSupport.h"

#include "Widgets/NorvaSettingsCoreUIInlineText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/Text/SRichTextBlock.h"

namespace
{
using FInlineTextTest = WidgetTesting::FWidgetTest;
// The bytes are written as escapes, so the comparison does not depend on the encoding the source
// file is saved in.
const char* const Ellipsis = "\xE2\x80\xA6";
} // namespace

TEST(InlineMarkup, LeadAndBodyAreEscapedAndTheLeadTagged)
{
	using UText = UNorvaSettingsCoreUIInlineText;
	// Ampersands, angle brackets and quotes become entities in both parts, while the lead's own
	// tag stays real markup. One space joins the two.
	EXPECT_EQ(UText::MakeInlineMarkup(FText::FromString("Sound & music"), FText::FromString("Volume < 50 \"quiet\"")),
		"<Title>Sound &amp; music</> Volume &lt; 50 &quot;quiet&quot;");
	// With no lead there is neither an empty tag nor a leading space. The tags inside the body are
	// plain text and get escaped.
	EXPECT_EQ(UText::MakeInlineMarkup(FText::GetEmpty(), FText::FromString("a <b>c</> & d")), "a &lt;b&gt;c&lt;/&gt; &amp; d");
	// With no body the joining space is left out as well.
	EXPECT_EQ(UText::MakeInlineMarkup(FText::FromString("Lead"), FText::GetEmpty()), "<Title>Lead</>");
	// A round trip: the parser has to undo the escaping, so a lead that looks like a tag comes
	// back as the text of the first run instead of being read as one.
	EXPECT_EQ(SRichTextBlock::ParseMarkup(UText::MakeInlineMarkup(FText::FromString("<Title>x</>"), FText::FromString("&amp;")))[0].Text,
		"<Title>x</>") << "what was typed shows as typed";
}

TEST_F(FInlineTextTest, TheLeadIsBoldInTextColourAndTheLinesAreCutWithAnEllipsis)
{
	UNorvaSettingsCoreUIInlineText* Inline = Make<UNorvaSettingsCoreUIInlineText>();
	// The body is long enough to need more than two lines at the 240 units set below, so the
	// default limit has something to cut. The unlimited case at the end relies on the same length.
	Inline->SetTexts(FText::FromString("Brightness"),
		FText::FromString("How light the picture is overall, from the darkest shadows to the brightest highlights, on every screen."));
	Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[SNew(SBox).WidthOverride(240.f)[Inline->TakeWidget()]], FVector2D(400.0, 400.0));
	FSlateApplication::Get().Tick(0.f);
	FSlateApplication::Get().Tick(0.f);

	const TSharedPtr<SRichTextBlock> Block = Inline->GetRichTextBlock();
	ASSERT_TRUE(Block);
	const TArray<SRichTextBlock::FRun>& Runs = Block->GetRuns();
	// One run for the lead and one for the body. The assertion stops the test before an index goes
	// out of range.
	ASSERT_EQ(Runs.Num(), 2);
	EXPECT_EQ(Runs[0].Style, FName("Title"));
	const TArray<FString> Lines = Block->GetDrawnLinesForTest();
	ASSERT_EQ(Lines.Num(), 2) << "two lines by default";
	EXPECT_TRUE(Lines[1].EndsWith(Ellipsis, ESearchCase::CaseSensitive)) << *Lines[1];
	EXPECT_EQ(Block->GetOverflowPolicy(), ETextOverflowPolicy::MultilineEllipsis);

	const FNorvaSettingsCoreUIThemeView View = Theme->ResolveThemeView(Inline, ENorvaSettingsCoreUIDensity::Auto);
	const FSlateFontInfo Body = View.GetFont(ENorvaSettingsCoreUITextRole::Body);
	const float LineHeight = View.GetTextStyle(ENorvaSettingsCoreUITextRole::Body).LineHeight;
	// The expected height is worked out from the theme's own Body font and line height for two
	// lines, so the check follows the theme instead of a fixed number.
	EXPECT_NEAR(Inline->GetBox()->GetDesiredSize().Y, NorvaSettingsCoreUI::GetLinesHeight(Body, LineHeight, 2), 0.5) << "the height is capped";

	TArray<FLinearColor> Colors;
	TArray<FName> Faces;
	// Colours and faces are collected in step, in paint order, so index 0 is the lead and index 1
	// the start of the body. Wrapped lines may add more text elements, hence at least two.
	for (const FSlateDrawElement& Element : Elements())
	{
		if (Element.GetElementType() == EElementType::ET_Text)
		{
			Colors.Add(Element.GetTint());
			Faces.Add(Element.GetFont().TypefaceFontName);
		}
	}
	ASSERT_GE(Colors.Num(), 2);
	EXPECT_EQ(Faces[0], FName("Bold"));
	EXPECT_EQ(Colors[0], View.GetColor(ENorvaSettingsCoreUIColorRole::Text));
	EXPECT_EQ(Colors[1], View.GetColor(ENorvaSettingsCoreUIColorRole::TextMuted));

	// A negative limit is stored as 0, which means no limit: the same block then draws the whole
	// text over more than two lines.
	Inline->SetMaxLines(-3);
	EXPECT_EQ(Inline->GetMaxLines(), 0);
	FSlateApplication::Get().Tick(0.f);
	FSlateApplication::Get().Tick(0.f);
	EXPECT_EQ(Block->GetOverflowPolicy(), ETextOverflowPolicy::Clip) << "no limit: no ellipsis";
	EXPECT_GT(Block->GetDrawnLinesForTest().Num(), 2);
	EXPECT_FALSE(Block->GetDrawnLinesForTest().Last().EndsWith(Ellipsis, ESearchCase::CaseSensitive));
}
