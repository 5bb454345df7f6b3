// The subtitle display: lines appearing, replacing and leaving with the
// subtitle queue over time, the per-frame refresh only while lines are
// queued, the conditions that hide it, its pool and spacing, the size
// memory per line Id, and the player's subtitle settings reaching the line.

#include "UITestFixture.h"

#include "Definitions/NorvaSettingsTags.h"
#include "Features/IModularFeatures.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "NorvaSettingsUIViewport.h"
#include "NorvaSettingsUISubsystem.h"
#include "Screens/NorvaSettingsCoreUIHost.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Subtitles/NorvaSettingsSubtitleDisplay.h"
#include "Subtitles/NorvaSettingsSubtitleDisplaySubsystem.h"
#include "Subtitles/NorvaSettingsSubtitleLine.h"
#include "Subtitles/NorvaSettingsSubtitleSubsystem.h"
#include "Subtitles/SubtitlesAndClosedCaptionsDelegates.h"
#include "Components/VerticalBoxSlot.h"
#include "Engine/LocalPlayer.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/Text/SRichTextBlock.h"

namespace
{
// Queues cues and reads back what the display widget shows. The queue and the display are two game
// instance subsystems that the tests never connect themselves, so frames must run between Queue
// and Shown for a cue to arrive.
class FSubtitleDisplayTest : public FSettingsUITest
{
protected:
	void SetUp() override
	{
		FSettingsUITest::SetUp();
		ASSERT_TRUE(Start());
		Subtitles = GameInstance()->GetSubsystem<UNorvaSettingsSubtitleSubsystem>();
		Display = GameInstance()->GetSubsystem<UNorvaSettingsSubtitleDisplaySubsystem>();
		ASSERT_TRUE(Subtitles && Display);
	}
	// Returns what QueueSubtitle returns. An empty speaker, the default, leaves the text without a
	// name in front.
	int32 Queue(const char* Text, float Duration, const char* Speaker = "")
	{
		FNorvaSettingsSubtitleCue Cue;
		Cue.Text = FText::FromString(Text);
		Cue.Speaker = FText::FromString(Speaker);
		return Subtitles->QueueSubtitle(Cue, Duration);
	}
	/** The texts of the lines shown, oldest first. */
	TArray<FString> Shown() const
	{
		TArray<FString> Texts;
		// GetDisplay is null until a first line has come, and a hidden display counts as showing
		// nothing whatever its lines hold.
		if (const UNorvaSettingsSubtitleDisplay* Widget = Display->GetDisplay(); Widget && Display->IsDisplayShown())
		{
			for (const UNorvaSettingsSubtitleLine* Line : Widget->LineWidgets)
			{
				// Widgets of lines that ended stay in the pool collapsed, with their old text, so
				// they must be skipped.
				if (Line->GetVisibility() != ESlateVisibility::Collapsed)
				{
					Texts.Add(Line->GetRichText()->GetText().ToString());
				}
			}
		}
		return Texts;
	}
	FNorvaSettingsPlayerView& View() const
	{
		return *UNorvaSettingsSubsystem::Get(GameInstance()->GetFirstGamePlayer())->GetPlayerView();
	}
	// A failed assertion here returns from Set alone; the calling test is marked as failed but
	// runs on.
	void Set(const FGameplayTag& Tag, const TCHAR* Value) const { ASSERT_TRUE(View().SetValue(View().FindSetting(Tag), Value)) << Value; }

	UNorvaSettingsSubtitleSubsystem* Subtitles = nullptr;
	UNorvaSettingsSubtitleDisplaySubsystem* Display = nullptr;
};

// Has no behavior, as being registered under the feature name is all the test needs from it.
class FOtherSubtitles : public ISubtitlesAndClosedCaptionsModularFeature
{
};
} // namespace

// Runs three cues through the queue by counting frames, so the frame numbers and durations depend
// on each other: changing one moves the points where lines replace, join or leave.
TEST_F(FSubtitleDisplayTest, LinesAppearReplaceAndLeaveWithTheQueue)
{
	EXPECT_EQ(Display->GetDisplay(), nullptr) << "nothing is made before a line comes";
	Queue("Keep your head down.", 2.f, "Mara");
	Frames(1);
	EXPECT_EQ(Shown(), TArray<FString>({"<Speaker>Mara: </>Keep your head down."}));
	EXPECT_TRUE(Display->IsTicking());
	EXPECT_TRUE(NorvaSettingsUI::IsOnScreen(Display->GetDisplay()));

	// Just before its end a new cue takes the line's place, and a case-only change still shows.
	Frames(115);
	Queue("KEEP YOUR HEAD DOWN.", 2.f, "Mara");
	Frames(1);
	// Compared as arrays of FString, whose == ignores case, so the test's point rests on the line
	// having been replaced at this time and still being shown.
	EXPECT_EQ(Shown(), TArray<FString>({"<Speaker>Mara: </>KEEP YOUR HEAD DOWN."}));
	Frames(30);
	Queue("Now!", 4.f);
	Frames(1);
	EXPECT_EQ(Shown(), TArray<FString>({"<Speaker>Mara: </>KEEP YOUR HEAD DOWN.", "Now!"}));
	UNorvaSettingsSubtitleDisplay* Widget = Display->GetDisplay();
	ASSERT_EQ(Widget->LineWidgets.Num(), 2);
	const UVerticalBoxSlot* Second = Cast<UVerticalBoxSlot>(Widget->LineWidgets[1]->Slot);
	// With a text size of 26 the gap is 26 / 3, about 8.67; the first line has none.
	EXPECT_NEAR(Second->Padding.Top, 26.f / 3.f, 1e-4) << "lines after the first keep a third of the size apart";
	EXPECT_EQ(Cast<UVerticalBoxSlot>(Widget->LineWidgets[0]->Slot)->Padding.Top, 0.f);
	EXPECT_EQ(Cast<UVerticalBoxSlot>(Widget->Lines->Slot)->Padding.Bottom, 64.f);

	// The first line ends first: the pool keeps its two widgets, the second collapsed.
	Frames(100);
	// The replacing cue was queued 132 frames ago and its 2 seconds are over, while "Now!" is 101
	// frames into its 4 seconds.
	EXPECT_EQ(Shown().Num(), 1);
	EXPECT_EQ(Widget->LineWidgets.Num(), 2);
	Frames(160);
	// By now 261 frames have passed since "Now!" was queued, which is beyond its 4 seconds.
	EXPECT_TRUE(Shown().IsEmpty());
	EXPECT_FALSE(Display->IsDisplayShown());
	EXPECT_FALSE(Display->IsTicking()) << "no per-frame refresh without lines";
	EXPECT_EQ(Display->GetDisplay(), Widget) << "the widget is kept for the next line";
}

TEST_F(FSubtitleDisplayTest, LinesKeepClearOfAnOpenScreensFooter)
{
	ULocalPlayer* Player = GameInstance()->GetFirstGamePlayer();
	ASSERT_NE(UNorvaSettingsUISubsystem::Get(Player)->OpenSettings(), nullptr);
	// The screen needs frames to be laid out before its footer has a place, and so does the line
	// queued next.
	Frames(3);
	Queue("Keep your head down.", 4.f);
	Frames(3);
	ASSERT_EQ(Shown().Num(), 1);
	const UNorvaSettingsCoreUIHost* Host = UNorvaSettingsCoreUIStackSubsystem::Get(Player)->GetHost();
	ASSERT_NE(Host, nullptr);
	TArray<FNorvaSettingsCoreUIScreenPartRect> Rects;
	Host->CollectScreenRects(Rects);
	const FNorvaSettingsCoreUIScreenPartRect* Footer = Rects.FindByPredicate(
		[](const FNorvaSettingsCoreUIScreenPartRect& Part) { return (Part.Flags & FNorvaSettingsCoreUIScreenPartRect::FooterFlag) != 0; });
	ASSERT_NE(Footer, nullptr) << "the settings screen reports its footer";
	const FGeometry& Line = Display->GetDisplay()->LineWidgets[0]->GetCachedGeometry();
	// Y grows downwards, so position plus height is the line's lower edge, which may touch the
	// footer's top but not pass it.
	EXPECT_LE(Line.GetAbsolutePosition().Y + Line.GetAbsoluteSize().Y, Footer->Rect.Top) << "the line stands above the prompts";
	// 64 is the bottom padding with no screen open, as the queue test checks; the footer must
	// raise it.
	EXPECT_GT(Cast<UVerticalBoxSlot>(Display->GetDisplay()->Lines->Slot)->Padding.Bottom, 64.f);
}

// Each case hides the display in its own way and then undoes it, with the same line queued
// throughout, so its return shows that the line was kept.
TEST_F(FSubtitleDisplayTest, HideConditionsCollapseTheDisplayWhileLinesAreQueued)
{
	struct FCase
	{
		const char* Name;
		TFunction<void()> Hide;
		TFunction<void()> Restore;
	};
	// The strong pointer keeps the holder from being garbage collected between hiding and
	// releasing.
	TStrongObjectPtr<UObject> Holder(NewObject<UNorvaSettingsSubtitleLine>());
	FOtherSubtitles Other;
	const FCase Cases[] = {
		{"subtitles off", [&] { Set(NorvaSettingsTags::Accessibility_Subtitles, TEXT("false")); },
			[&] { Set(NorvaSettingsTags::Accessibility_Subtitles, TEXT("true")); }},
		{"forced off", [] { GEngine->bSubtitlesForcedOff = true; }, [] { GEngine->bSubtitlesForcedOff = false; }},
		{"another display", [&] { IModularFeatures::Get().RegisterModularFeature(ISubtitlesAndClosedCaptionsModularFeature::GetModularFeatureName(), &Other); },
			[&] { IModularFeatures::Get().UnregisterModularFeature(ISubtitlesAndClosedCaptionsModularFeature::GetModularFeatureName(), &Other); }},
		{"held hidden", [&] { Subtitles->HoldSubtitlesHidden(Holder.Get()); }, [&] { Subtitles->ReleaseSubtitlesHidden(Holder.Get()); }},
	};
	// A duration of 0 sets no end within this test, so the line cannot run out while the cases go
	// by.
	Queue("Stay close.", 0.f);
	Frames(2);
	ASSERT_EQ(Shown().Num(), 1);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Case.Hide();
		Frames(2);
		EXPECT_FALSE(Display->IsDisplayShown());
		EXPECT_EQ(Display->GetDisplay()->GetVisibility(), ESlateVisibility::Collapsed);
		// Undone before the next case, so each condition is tested alone. For the modular feature
		// this also unregisters Other before it goes out of scope.
		Case.Restore();
		Frames(2);
		EXPECT_TRUE(Display->IsDisplayShown());
	}
}

TEST_F(FSubtitleDisplayTest, TheSubtitleSettingsReachTheLinesLook)
{
	Set(NorvaSettingsTags::Accessibility_SubtitleSize, TEXT("Large"));
	Set(NorvaSettingsTags::Accessibility_SubtitleColors, TEXT("YellowOnBlack"));
	Set(NorvaSettingsTags::Accessibility_SubtitleBackground, TEXT("0.5"));
	Set(NorvaSettingsTags::Accessibility_SpeakerNames, TEXT("false"));
	// Read after the settings were changed, so the line is compared with the style they produce.
	const FNorvaSettingsSubtitleStyle Style = View().GetSubtitleStyle();
	Queue("Over here.", 0.f, "Mara");
	Frames(2);
	const UNorvaSettingsSubtitleLine* Line = Display->GetDisplay()->LineWidgets[0];
	const FTextBlockStyle& Text = Line->GetRichText()->GetTextStyle();
	EXPECT_FLOAT_EQ(Text.Font.Size, 32.f);
	EXPECT_EQ(Text.ColorAndOpacity.GetSpecifiedColor(), FLinearColor(Style.TextColor.R, Style.TextColor.G, Style.TextColor.B, 1.f));
	EXPECT_GT(Style.TextColor.R, 0.9f);
	EXPECT_LT(Style.TextColor.B, 0.2f) << "yellow letters";
	EXPECT_NEAR(Line->GetBoxBrush().TintColor.GetSpecifiedColor().A, 0.5f, 1e-4);
	// The cue does name Mara as its speaker; it is the setting that keeps the name out of the
	// text.
	EXPECT_EQ(Line->GetRichText()->GetText().ToString(), "Over here.") << "speaker names off";
}

// Calls the widget's layout directly with chosen Ids and text sizes, and runs no frames in
// between, so the display's own refresh cannot lay out the queued line over it.
TEST_F(FSubtitleDisplayTest, BoxesRememberTheirLargestSizePerLineIdUntilTheLayoutChanges)
{
	// Queued only so that the display makes its widget, which does not exist before a first line.
	Queue("warm", 0.f);
	Frames(2);
	UNorvaSettingsSubtitleDisplay* Widget = Display->GetDisplay();
	ASSERT_NE(Widget, nullptr);
	FNorvaSettingsSubtitleStyle Style;
	auto Layout = [&](const char* Text, int32 Id) {
		FNorvaSettingsSubtitleDisplayLine Line;
		Line.Text = FText::FromString(Text);
		Line.LineId = Id;
		Widget->LayoutSubtitleLines({Line}, Style, 1.f);
	};
	Layout("A rather long line of subtitle text", 7);
	const FVector2D Long = Widget->GetLineSizes().FindChecked(7);
	ASSERT_GT(Long.X, 0.0);
	Layout("Short", 7);
	// The shorter text alone would need a smaller box, so an equal size proves the stored one was
	// used.
	EXPECT_EQ(Widget->GetLineSizes().FindChecked(7), Long) << "a replacing cue keeps the larger box";
	EXPECT_EQ(Widget->LineWidgets[0]->GetMinimumSize(), Long);
	// Changes the style that Layout captured by reference, so the next call uses 32.
	Style.Size = 32.f;
	Layout("Short", 7);
	EXPECT_LT(Widget->GetLineSizes().FindChecked(7).X, Long.X) << "a new text size starts afresh";
	Layout("Other", 8);
	EXPECT_FALSE(Widget->GetLineSizes().Contains(7)) << "a line that left forgets its size";
	Layout("No id", 0);
	EXPECT_TRUE(Widget->GetLineSizes().IsEmpty());
	EXPECT_EQ(Widget->LineWidgets[0]->GetMinimumSize(), FVector2D::ZeroVector);
}
