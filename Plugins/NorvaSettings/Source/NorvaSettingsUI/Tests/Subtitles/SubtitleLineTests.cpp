// The subtitle line, text block and border: the line's markup (escaping, speaker lead), the sizes, wrap
// width, outline and box its style gives, the speaker's colour, and which
// content changes restyle it.

#include "UITestFixture.h"

#include "Styling/SlateStyle.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/LocalPlayer.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Subtitles/NorvaSettingsSubtitleLine.h"
#include "Subtitles/NorvaSettingsSubtitleStyle.h"
#include "Subtitles/NorvaSettingsSubtitleTextBlock.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/Text/SRichTextBlock.h"

#include <limits>

namespace
{
// Each test gets one line widget, created only after the engine has started because the game
// instance is its outer object. TakeWidget runs here so that the Slate widget exists before a test
// styles it or measures it through GetCachedWidget.
class FSubtitleLineTest : public FSettingsUITest
{
protected:
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		// A fatal failure here ends SetUp and keeps GoogleTest from running the test body, so a
		// test never sees a null Line. TearDown still runs, and resetting an empty pointer does
		// nothing.
		ASSERT_TRUE(Start());
		Line.Reset(NewObject<UNorvaSettingsSubtitleLine>(GameInstance()));
		Line->TakeWidget();
	}
	void TearDown() override
	{
		// The strong pointer lets go of the line while the engine is still up; the base TearDown
		// then exits the loop and shuts Slate down.
		Line.Reset();
		FSettingsUITest::TearDown();
	}
	TStrongObjectPtr<UNorvaSettingsSubtitleLine> Line;
};
} // namespace

// MakeMarkup is static and works on plain values, so this test runs without the engine fixture.
TEST(SubtitleLineMarkup, EscapesTheTextAndLeadsWithTheSpeakerOnlyWhenNamed)
{
	FNorvaSettingsSubtitleStyle Named;
	FNorvaSettingsSubtitleStyle Unnamed;
	// Named keeps the default, which shows speaker names; only this copy turns them off.
	Unnamed.bSpeakerNames = false;
	struct FCase
	{
		const char* Speaker;
		const FNorvaSettingsSubtitleStyle* Style;
		const char* Markup;
	};
	// The name is escaped like the text, so a speaker called "<b>" cannot open a tag of its own.
	// The colon and space belong to the Speaker run. A name made only of spaces counts as no name
	// and leaves no lead behind.
	const FCase Cases[] = {
		{"Mara", &Named, "<Speaker>Mara: </>Tom &amp; &quot;Jo&quot; &lt;3 &gt;"},
		{"<b>", &Named, "<Speaker>&lt;b&gt;: </>Tom &amp; &quot;Jo&quot; &lt;3 &gt;"},
		{"Mara", &Unnamed, "Tom &amp; &quot;Jo&quot; &lt;3 &gt;"},
		{"   ", &Named, "Tom &amp; &quot;Jo&quot; &lt;3 &gt;"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(UNorvaSettingsSubtitleLine::MakeMarkup(FText::FromString(Case.Speaker), FText::FromString("Tom & \"Jo\" <3 >"), *Case.Style),
			Case.Markup);
	}
	// The rich text shows the escaped characters as characters.
	const TArray<SRichTextBlock::FRun> Runs = SRichTextBlock::ParseMarkup(Cases[0].Markup);
	// One run is the speaker's lead and the other the text. The count is asserted because the next
	// check reads index 1.
	ASSERT_EQ(Runs.Num(), 2);
	EXPECT_EQ(Runs[1].Text, "Tom & \"Jo\" <3 >");
}

TEST_F(FSubtitleLineTest, StyleGivesSizesWrapOutlineAndBox)
{
	FNorvaSettingsSubtitleStyle Style; // size 26, white on black at 0.75
	Line->SetLineStyle(Style, 1.f);
	Line->SetLineContent(FText::FromString("Mara"), FText::FromString("Down!"), FLinearColor(0.f, 0.f, 0.f, 0.f));
	// This pointer is fetched once and read again after each later restyle, so restyling has to
	// update the same rich text widget and not replace it.
	const TSharedPtr<SRichTextBlock> Rich = Line->GetRichText();
	ASSERT_TRUE(Rich);
	const FSlateFontInfo& Font = Rich->GetTextStyle().Font;
	EXPECT_FLOAT_EQ(Font.Size, 26.f);
	EXPECT_EQ(Font.OutlineSettings.OutlineSize, 2);
	EXPECT_EQ(Font.OutlineSettings.OutlineColor, FLinearColor(0.f, 0.f, 0.f, 1.f));
	// Font sizes are points at 96 DPI, so 26 points are 26 * 4/3, about 34.67 units high, and
	// twenty of those give a wrap width of about 693.33.
	EXPECT_NEAR(Rich->GetWrapTextAt(), 20.0 * 26.0 * 4.0 / 3.0, 1e-3) << "no wrap width: twenty font heights";
	EXPECT_EQ(Line->GetBoxBrush().DrawAs, ESlateBrushDrawType::RoundedBox);
	EXPECT_EQ(Line->GetBoxBrush().TintColor.GetSpecifiedColor(), FLinearColor(0.f, 0.f, 0.f, 0.75f));
	// A speaker without a colour of its own takes the text's colour.
	EXPECT_EQ(Rich->GetText().ToString(), "<Speaker>Mara: </>Down!");

	// The test writes the field directly, so ApplyLineStyle has to run before the new width shows.
	Line->WrapWidth = 300.f;
	Line->ApplyLineStyle();
	// A set width loses 0.8 of a font height: 300 - 0.8 * 34.67 leaves about 272.27 for the text.
	EXPECT_NEAR(Rich->GetWrapTextAt(), 300.0 - 0.8 * 26.0 * 4.0 / 3.0, 1e-3);

	// Zero opacity must give no box at all, not a box with a clear tint. 1.5 lies past the range
	// and must still draw.
	for (const auto& [Opacity, Drawn] : {std::pair(0.f, false), std::pair(1.5f, true)})
	{
		Style.BoxOpacity = Opacity;
		Line->SetLineStyle(Style, 1.f);
		EXPECT_EQ(Line->GetBoxBrush().DrawAs == ESlateBrushDrawType::RoundedBox, Drawn) << Opacity;
		if (Drawn)
		{
			EXPECT_EQ(Line->GetBoxBrush().TintColor.GetSpecifiedColor().A, 1.f) << "opacity is clamped to 1";
		}
	}
	// Half the default size at twice the scale lands on the same 26 as the first check.
	Style.Size = 13.f;
	Line->SetLineStyle(Style, 2.f);
	EXPECT_FLOAT_EQ(Rich->GetTextStyle().Font.Size, 26.f) << "size times scale";
}

// Sizes a project's size rows may give, and scales, that the display cannot
// draw as they stand: each line is drawn within the display's range, with a
// finite font, outline, wrap width and measure.
TEST_F(FSubtitleLineTest, SizesAndScalesBeyondWhatTheDisplayDrawsAreHeldWithinIt)
{
	const float Infinity = std::numeric_limits<float>::infinity();
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	struct FCase
	{
		float Size;
		float Scale;
		float FontSize;
	};
	// The size is bounded before the scale is applied, and each has its own limit. A size of 3e38
	// becomes 200, a scale of 6e8 acts as 10 (26 * 10 = 260), and both together give 200 * 10 =
	// 2000. A NaN or negative size falls back to 26 and a NaN scale to 1. A zero scale still
	// leaves a font of size 1.
	const FCase Cases[] = {
		{3e38f, 1.f, 200.f},
		{26.f, 6e8f, 260.f},
		{Infinity, 1.f, 200.f},
		{26.f, Infinity, 260.f},
		{Infinity, Infinity, 2000.f},
		{NaN, 1.f, 26.f},
		{26.f, NaN, 26.f},
		{-4.f, 1.f, 26.f},
		{26.f, 0.f, 1.f},
	};
	FNorvaSettingsSubtitleStyle Style;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString::Printf("size %g scale %g", double(Case.Size), double(Case.Scale)));
		// Style is shared by the cases, but each one sets its own Size, so nothing carries over.
		Style.Size = Case.Size;
		Line->SetLineStyle(Style, Case.Scale);
		Line->SetLineContent(FText::FromString("Mara"), FText::FromString("Keep your head down."), FLinearColor(0.f, 0.f, 0.f, 0.f));
		const TSharedPtr<SRichTextBlock> Rich = Line->GetRichText();
		ASSERT_TRUE(Rich);
		const FSlateFontInfo& Font = Rich->GetTextStyle().Font;
		EXPECT_FLOAT_EQ(Font.Size, Case.FontSize);
		// The outline keeps at least 1 even at font size 1 and stays within 200 even at font size
		// 2000.
		EXPECT_GE(Font.OutlineSettings.OutlineSize, 1);
		EXPECT_LE(Font.OutlineSettings.OutlineSize, 200);
		EXPECT_TRUE(FMath::IsFinite(Rich->GetWrapTextAt()));
		// GetDesiredSize returns what the last prepass cached, so the prepass has to come after
		// the new style and content.
		Line->GetCachedWidget()->SlatePrepass(1.f);
		const FVector2D Measured = Line->GetCachedWidget()->GetDesiredSize();
		EXPECT_TRUE(FMath::IsFinite(Measured.X) && FMath::IsFinite(Measured.Y)) << Measured.X << " x " << Measured.Y;
	}

	// The project's size rows: any positive size is taken, and held at what the display draws.
	UNorvaSettingSubtitleSizeBinding* Sizes = NewObject<UNorvaSettingSubtitleSizeBinding>();
	// Infinity counts as a positive size here: it is clamped like 3e38, not rejected. The ordinary
	// 32 passes through unchanged.
	Sizes->Sizes = {{FName("Huge"), 3e38f}, {FName("Endless"), Infinity}, {FName("Large"), 32.f}};
	EXPECT_FLOAT_EQ(Sizes->FindSize(FName("Huge")), NorvaSettings::MaxSubtitleSize);
	EXPECT_FLOAT_EQ(Sizes->FindSize(FName("Endless")), NorvaSettings::MaxSubtitleSize);
	EXPECT_FLOAT_EQ(Sizes->FindSize(FName("Large")), 32.f);
	// No strong pointer holds this object, so it is handed to the garbage collector once the
	// checks are done.
	Sizes->MarkAsGarbage();
}

TEST_F(FSubtitleLineTest, ContentThatChangesOnlyInLetterCaseStillShows)
{
	// The two texts differ only in case. If the line compared them without regard to case, it
	// would take the second as unchanged and keep showing the first.
	Line->SetLineContent(FText::GetEmpty(), FText::FromString("they are above us"), FLinearColor(0.f, 0.f, 0.f, 0.f));
	ASSERT_EQ(Line->GetRichText()->GetText().ToString(), "they are above us");
	Line->SetLineContent(FText::GetEmpty(), FText::FromString("THEY ARE ABOVE US"), FLinearColor(0.f, 0.f, 0.f, 0.f));
	EXPECT_EQ(Line->GetRichText()->GetText().ToString(), "THEY ARE ABOVE US");

	// The value is planted by hand as a marker: a restyle would reset it, so finding it intact
	// shows that repeated content was skipped.
	Line->MeasuredScale = 1.f;
	Line->SetLineContent(FText::GetEmpty(), FText::FromString("THEY ARE ABOVE US"), FLinearColor(0.f, 0.f, 0.f, 0.f));
	EXPECT_EQ(Line->MeasuredScale, 1.f) << "the same content does not restyle";
	// Each axis is held at zero or above by itself: -5 becomes 0 while 40 stays.
	Line->SetMinimumSize(FVector2D(-5.0, 40.0));
	EXPECT_EQ(Line->GetMinimumSize(), FVector2D(0.0, 40.0));
}

TEST_F(FSubtitleLineTest, TextBlocksReformatTheSpeakerPrefixAndFollowThePlayersSettings)
{
	UNorvaSettingsProjectSettings* Project = GetMutableDefault<UNorvaSettingsProjectSettings>();
	// The project settings are a default object shared with other tests, so the old value is kept
	// here and put back on the last line.
	const bool bSaved = Project->bSpeakerPrefixInText;
	Project->bSpeakerPrefixInText = true;
	TStrongObjectPtr<UNorvaSettingsSubtitleBorder> Border(NewObject<UNorvaSettingsSubtitleBorder>(GameInstance()));
	UNorvaSettingsSubtitleTextBlock* Block = NewObject<UNorvaSettingsSubtitleTextBlock>(Border.Get());
	// The block goes into the border before TakeWidget, so that one call builds both and the block
	// is live afterwards.
	Border->SetContent(Block);
	Border->TakeWidget();
	EXPECT_TRUE(Block->IsLive());

	// The text is split into speaker and words, then joined again with a colon and one space,
	// which is why the three spaces shrink to one.
	Block->SetText(FText::FromString("MARA:   Keep down."));
	EXPECT_EQ(Block->GetText().ToString(), "MARA: Keep down.") << "the prefix is rebuilt through the speaker lead";
	EXPECT_FLOAT_EQ(Block->Font.Size, 26.f);
	// The border takes its alpha from the default box opacity of 0.75.
	EXPECT_NEAR(Border->BrushColor.A, 0.75f, 1e-4);

	FNorvaSettingsPlayerView& View = *UNorvaSettingsSubsystem::Get(GameInstance()->GetFirstGamePlayer())->GetPlayerView();
	// The test does not touch the block between this change and the check, so the change has to
	// reach it through the player's view. With names off the lead is dropped and only the words
	// remain.
	ASSERT_TRUE(View.SetValue(View.FindSetting(NorvaSettingsTags::Accessibility_SpeakerNames), TEXT("false")));
	EXPECT_EQ(Block->GetText().ToString(), "Keep down.") << "a settings change restyles the text by itself";
	ASSERT_TRUE(View.SetValue(View.FindSetting(NorvaSettingsTags::Accessibility_SubtitleSize), TEXT("Large")));
	EXPECT_FLOAT_EQ(Block->Font.Size, 32.f);
	// Passing true releases the children as well, which is what ends the block's live state.
	Border->ReleaseSlateResources(true);
	EXPECT_FALSE(Block->IsLive());
	Project->bSpeakerPrefixInText = bSaved;
}
