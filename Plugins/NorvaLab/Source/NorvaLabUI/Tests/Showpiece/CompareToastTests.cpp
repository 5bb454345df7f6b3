// The compare toast: where it goes among the open screen's parts, the focused
// element, the prompt bar and other toasts (forms 0 to 4, the gap finder and
// the clearance test), how many look lines the change line leaves it, and
// where it sits before it has been laid out.

#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "NorvaLabTextFitting.h"
#include "Showpiece/ShowpieceTestFixture.h"

namespace
{
using FCompareToastTest = FShowpieceTest;
using FPart = FNorvaSettingsCoreUIScreenPartRect;

// Only a part with the header flag gives the toast something to go below. Two cases further down
// use the same rectangle with and without it.
FPart MakePart(const FSlateRect& Rect, bool bHeader)
{
	FPart Part;
	Part.Rect = Rect;
	Part.Flags = bHeader ? FPart::HeaderFlag : 0;
	return Part;
}

/** A 1920 x 1080 area, a 420 x 120 toast, a 300 x 48 compact one, margin 24, gap 8. */
FNorvaLabToastPlaceInput FullHd()
{
	// Focus, parts, other toasts and prompt bar stay at their defaults, so a case adds just what
	// it is about. The right column of the full form runs from 1920 - 24 - 420 = 1476 to 1896,
	// that of the compact form from 1920 - 24 - 300 = 1596 to 1896.
	FNorvaLabToastPlaceInput Input;
	Input.Width = 1920.f;
	Input.Height = 1080.f;
	Input.FullSize = FVector2D(420.0, 120.0);
	Input.CompactSize = FVector2D(300.0, 48.0);
	Input.Margin = 24.f;
	Input.Gap = 8.f;
	return Input;
}

// Rectangles are compared as text: a failure prints readable edges, and %g keeps six significant
// digits, so a smaller float difference does not fail a test.
FString Str(const FSlateRect& R) { return FString::Printf(TEXT("(%g, %g, %g, %g)"), R.Left, R.Top, R.Right, R.Bottom); }

FSlateFontInfo Bold(const FNorvaSettingsCoreUIThemeView& View)
{
	FSlateFontInfo Font = View.GetFont(ENorvaSettingsCoreUITextRole::Label);
	Font.TypefaceFontName = FName("Bold");
	return Font;
}

int32 WrapCount(const FString& String, float Width, const FSlateFontInfo& Font)
{
	return NorvaLabUI::WrapWords(String, Width, [&Font](const FString& S) { return NorvaLabUI::MeasureStringWidth(S, Font); }).Num();
}

/** The longest run of the word that, after the prefix, wraps into the lines at the width. */
FString LongestIn(int32 Lines, const TCHAR* Word, float Width, const FSlateFontInfo& Font, const FString& Prefix = FString())
{
	// The first word is taken untested, even if it is too wide by itself. A further word is added
	// only while the result still fits, so one more would need another line. The prefix counts in
	// the measuring but is not returned.
	FString Text = Word;
	while (WrapCount(Prefix + Text + TEXT(" ") + Word, Width, Font) <= Lines)
	{
		Text += FString(TEXT(" ")) + Word;
	}
	return Text;
}
} // namespace

TEST(NorvaLabCompareToast, PlaceTriesTheTopRightAGapBelowTheHeaderThenTheCompactForms)
{
	const FSlateRect HeaderBar(0.f, 0.f, 1920.f, 96.f);
	struct FCase
	{
		const TCHAR* What;
		FNorvaLabToastPlaceInput Input;
		uint8 Form;
		FSlateRect Rect;
	};
	TArray<FCase> Cases;
	Cases.Add({TEXT("nothing open: top right"), FullHd(), 0, FSlateRect(1476.f, 24.f, 1896.f, 144.f)});
	{
		FNorvaLabToastPlaceInput Input = FullHd();
		Input.ToastRects.Add(FSlateRect(1476.f, 24.f, 1896.f, 100.f));
		Cases.Add({TEXT("below a framework toast"), Input, 0, FSlateRect(1476.f, 108.f, 1896.f, 228.f)});
	}
	{
		FNorvaLabToastPlaceInput Input = FullHd();
		// The header leaves 0 to 1200 free on its left and only 20 on its right. The middle of the
		// wide part is 600, and half the toast's width to each side gives 390 and 810.
		Input.Parts.Add(MakePart(FSlateRect(1200.f, 20.f, 1900.f, 80.f), true));
		Cases.Add({TEXT("centred in the free part of the top band"), Input, 1, FSlateRect(390.f, 24.f, 810.f, 144.f)});
	}
	{
		FNorvaLabToastPlaceInput Input = FullHd();
		// Below a header the margin applies, not the gap: 96 + 24 = 120.
		Input.Parts.Add(MakePart(HeaderBar, true));
		Cases.Add({TEXT("a header across the top: below it"), Input, 2, FSlateRect(1476.f, 120.f, 1896.f, 240.f)});
	}
	{
		// The focused row sits in the right top, the header on the left: the band has no room.
		FNorvaLabToastPlaceInput Input = FullHd();
		// Between header and focus only 1480 to 1500 is free. The focus ends at 90, above the
		// toast's new top of 90 + 24 = 114, so it does not block the place below the header.
		Input.Parts.Add(MakePart(FSlateRect(0.f, 0.f, 1480.f, 90.f), true));
		Input.FocusRect = FSlateRect(1500.f, 30.f, 1900.f, 90.f);
		Cases.Add({TEXT("focus in the top right: below the header"), Input, 2, FSlateRect(1476.f, 114.f, 1896.f, 234.f)});
	}
	{
		FNorvaLabToastPlaceInput Input = FullHd();
		// The same rectangle as above without the header flag, so the form below a header drops
		// out. The compact one ends at 1080 - 24 = 1056 and starts 48 higher.
		Input.Parts.Add(MakePart(FSlateRect(0.f, 0.f, 1480.f, 90.f), false));
		Input.FocusRect = FSlateRect(1500.f, 30.f, 1900.f, 90.f);
		Cases.Add({TEXT("no header to go below, focus in the way: compact at the bottom"), Input, 3, FSlateRect(1596.f, 1008.f, 1896.f, 1056.f)});
	}
	{
		FNorvaLabToastPlaceInput Input = FullHd();
		Input.Parts.Add(MakePart(HeaderBar, true));
		// The focus from 150 to 210 cuts through the place below the header, 120 to 240. The
		// prompt bar then sets the lower limit: 1000 - 8 = 992, and 992 - 48 = 944.
		Input.FocusRect = FSlateRect(1300.f, 150.f, 1920.f, 210.f);
		Input.PromptTop = 1000.f;
		Cases.Add({TEXT("focus below the header: compact above the prompt bar"), Input, 3, FSlateRect(1596.f, 944.f, 1896.f, 992.f)});
	}
	{
		// A short view: below the header the toast would leave it.
		FNorvaLabToastPlaceInput Input = FullHd();
		// Below the header the toast would run from 120 to 320, past the view's 300. The compact
		// form at the bottom takes 228 to 276, which the focus crosses in the same column. That
		// leaves the last form, expected even though its 24 to 72 lies on the header.
		Input.Height = 300.f;
		Input.FullSize = FVector2D(420.0, 200.0);
		Input.Parts.Add(MakePart(HeaderBar, true));
		Input.FocusRect = FSlateRect(1300.f, 230.f, 1920.f, 290.f);
		Cases.Add({TEXT("the focus at the bottom right: compact at the top"), Input, 4, FSlateRect(1596.f, 24.f, 1896.f, 72.f)});
		// Each case holds its own copy of the input, so changing the focus here leaves the case
		// above as it was.
		Input.FocusRect = FSlateRect(100.f, 230.f, 600.f, 290.f);
		Cases.Add({TEXT("the focus outside the compact column: compact at the bottom"), Input, 3, FSlateRect(1596.f, 228.f, 1896.f, 276.f)});
		Input.FocusRect.Reset();
		Cases.Add({TEXT("no focus: compact at the bottom"), Input, 3, FSlateRect(1596.f, 228.f, 1896.f, 276.f)});
	}
	for (const FCase& Case : Cases)
	{
		const FNorvaLabToastPlacement Placement = UNorvaLabCompareToast::Place(Case.Input);
		EXPECT_EQ(Placement.Form, Case.Form) << Case.What;
		EXPECT_EQ(Str(Placement.Rect), Str(Case.Rect)) << Case.What;
	}
}

TEST(NorvaLabCompareToast, IsFreeKeepsTheMarginBesideButNotAboveOrBelow)
{
	// With a margin of 24 the toast claims 76 to 224 sideways but just 100 to 200 in height. A
	// part starting at 224 is therefore fine and one at 223 is not, while a part touching the
	// lower edge at 200 is allowed.
	const FSlateRect R(100.f, 100.f, 200.f, 200.f);
	struct FCase
	{
		const TCHAR* What;
		TOptional<FSlateRect> Focus;
		TArray<FSlateRect> Parts;
		bool bFree;
	};
	const FCase Cases[] = {
		{TEXT("nothing near"), {}, {FSlateRect(500.f, 0.f, 600.f, 900.f)}, true},
		{TEXT("a part just beyond the margin on the right"), {}, {FSlateRect(224.f, 150.f, 300.f, 160.f)}, true},
		{TEXT("a part within the margin on the right"), {}, {FSlateRect(223.f, 150.f, 300.f, 160.f)}, false},
		{TEXT("a part within the margin on the left"), {}, {FSlateRect(0.f, 150.f, 77.f, 160.f)}, false},
		{TEXT("a part right below"), {}, {FSlateRect(100.f, 200.f, 200.f, 260.f)}, true},
		{TEXT("the focus over it"), FSlateRect(150.f, 150.f, 160.f, 160.f), {}, false},
		{TEXT("the focus beside, in the margin"), FSlateRect(210.f, 120.f, 260.f, 140.f), {}, false},
	};
	for (const FCase& Case : Cases)
	{
		FNorvaLabToastPlaceInput Input = FullHd();
		Input.FocusRect = Case.Focus;
		for (const FSlateRect& Rect : Case.Parts)
		{
			Input.Parts.Add(MakePart(Rect, false));
		}
		EXPECT_EQ(UNorvaLabCompareToast::IsFree(R, Input), Case.bFree) << Case.What;
	}
}

TEST(NorvaLabCompareToast, FindGapGivesTheFirstWidestGapInTheBand)
{
	struct FCase
	{
		const TCHAR* What;
		TArray<FSlateRect> Parts;
		TOptional<FSlateRect> Focus;
		// X is the left edge of the gap and Y its right edge, not a width and a height.
		FVector2D Gap;
	};
	// In the clamped case -50 to 100 counts as 0 to 100 and the focus as 700 to 1000; of the gaps
	// 100 to 400 and 500 to 700 the first is wider. In the nested case the inner part ends at 300,
	// which must not open a gap before the outer one ends at 600.
	const FCase Cases[] = {
		{TEXT("an empty band"), {}, {}, FVector2D(0.0, 1000.0)},
		{TEXT("a part outside the band"), {FSlateRect(200.f, 200.f, 300.f, 300.f)}, {}, FVector2D(0.0, 1000.0)},
		{TEXT("the wider side"), {FSlateRect(200.f, 30.f, 300.f, 60.f)}, {}, FVector2D(300.0, 1000.0)},
		{TEXT("clamped parts and the focus"), {FSlateRect(-50.f, 0.f, 100.f, 40.f), FSlateRect(400.f, 100.f, 500.f, 200.f)},
			FSlateRect(700.f, 50.f, 1200.f, 90.f), FVector2D(100.0, 400.0)},
		{TEXT("two as wide: the first"), {FSlateRect(700.f, 0.f, 1000.f, 40.f), FSlateRect(300.f, 0.f, 400.f, 40.f)}, {}, FVector2D(0.0, 300.0)},
		{TEXT("a part inside another"), {FSlateRect(100.f, 0.f, 600.f, 40.f), FSlateRect(200.f, 0.f, 300.f, 40.f)}, {}, FVector2D(600.0, 1000.0)},
		{TEXT("covered wall to wall"), {FSlateRect(0.f, 0.f, 1000.f, 40.f)}, {}, FVector2D(0.0, 0.0)},
	};
	for (const FCase& Case : Cases)
	{
		FNorvaLabToastPlaceInput Input;
		Input.FocusRect = Case.Focus;
		for (const FSlateRect& Rect : Case.Parts)
		{
			Input.Parts.Add(MakePart(Rect, false));
		}
		EXPECT_EQ(UNorvaLabCompareToast::FindGap(1000.f, 24.f, 144.f, Input), Case.Gap) << Case.What;
	}
}

TEST_F(FCompareToastTest, TheChangeLineLeavesTheLookWhatRemainsOfFourLines)
{
	StartShowcase();
	UNorvaLabCompareToast* Made = CreateWidget<UNorvaLabCompareToast>(Controller());
	ASSERT_NE(Made, nullptr);
	const FNorvaSettingsCoreUIThemeView View = Made->GetThemeView();
	// The strings below are built to this width, so the expected line counts do not hang on
	// particular font metrics or a density.
	const float E = Made->GetTextWidth(View) - 2.f;
	const float ArrowRoom = 2.f * View.GetSizes().Space2 * View.DensityScale + 16.f * View.DensityScale;
	const FSlateFontInfo Label = Bold(View);
	const FSlateFontInfo Body = View.GetFont(ENorvaSettingsCoreUITextRole::Body);
	const FString LongLook = LongestIn(9, TEXT("reflection"), E, Body);

	// One line of change: three look lines, the long look cut to them.
	FNorvaLabChangeTexts Texts = ShadowTexts();
	Texts.Look = FText::FromString(LongLook);
	Made->SetTexts(Texts);
	EXPECT_EQ(Made->LookLines, 3);
	EXPECT_TRUE(Shown(Made->LookBox));
	const FString Fitted = Made->LookText->GetText().ToString();
	EXPECT_TRUE(Fitted.EndsWith(TEXT("\u2026"))) << *Fitted;
	EXPECT_LE(WrapCount(Fitted, E, Body), 3);
	EXPECT_GT(Made->LookBox->MaxDesiredHeight, 0.f);

	// A look that fits keeps its own text.
	Texts = ShadowTexts();
	Made->SetTexts(Texts);
	// IdenticalTo asks for more than equal characters, so a look rebuilt from its string would
	// fail here.
	EXPECT_TRUE(Made->LookText->GetText().IdenticalTo(Texts.Look));

	// The old value fills the line: the new one goes below it, two look lines remain.
	Texts.Before = FText::FromString(LongestIn(1, TEXT("Ultra"), E, Label, TEXT("Shadow Quality: ")));
	Made->SetTexts(Texts);
	const FString Change = Made->ChangeText->GetText().ToString();
	// These two checks guard the set-up: the old value still fits on one line, but not together
	// with the arrow and the new value. That makes two lines of change, and 4 - 2 = 2 are left.
	ASSERT_EQ(WrapCount(Change, E, Label), 1);
	ASSERT_LT(E, NorvaLabUI::MeasureStringWidth(Change, Label) + ArrowRoom + NorvaLabUI::MeasureStringWidth(TEXT("Epic"), Label));
	EXPECT_EQ(Made->LookLines, 2);

	// Two lines of change and the new value below: one look line, a long word cut behind it.
	Texts.Name = FText::FromString(LongestIn(1, TEXT("Anisotropic"), E, Label) + TEXT(" Sampling"));
	Texts.Before = INVTEXT("Low");
	// Fills the width the arrow leaves, so the new value cannot share a line with the old one: 2 +
	// 1 lines of change leave one.
	Texts.Now = FText::FromString(LongestIn(1, TEXT("Cinematic"), E - ArrowRoom, Label));
	Texts.Look = INVTEXT("Supercalifragilisticexpialidocious reflections");
	Made->SetTexts(Texts);
	ASSERT_EQ(WrapCount(Made->ChangeText->GetText().ToString(), E, Label), 2);
	EXPECT_EQ(Made->LookLines, 1);
	EXPECT_EQ(Made->LookText->GetText().ToString(), FString(TEXT("Supercalifragilisticexpialidocious\u2026")));

	// Four lines of change: no look at all.
	Texts.Name = FText::FromString(LongestIn(4, TEXT("Anisotropic"), E, Label));
	// The name and the old value already take four lines or more, so the short new value cannot
	// matter. The count for the look stops at zero and does not go negative.
	Texts.Now = INVTEXT("On");
	Made->SetTexts(Texts);
	ASSERT_GE(WrapCount(Made->ChangeText->GetText().ToString(), E, Label), 4);
	EXPECT_EQ(Made->LookLines, 0);
	EXPECT_FALSE(Shown(Made->LookBox));
	EXPECT_TRUE(Made->LookText->GetText().IsEmpty());

	EXPECT_EQ(Made->GetOptions().Message.ToString().Left(16), "Anisotropic Anis") << "the message tells the change for narration";
}

TEST_F(FCompareToastTest, BeforeItsAreaHasASizeItSitsTopRightInsideTheMargins)
{
	StartShowcase();
	UNorvaLabCompareToast* Made = CreateWidget<UNorvaLabCompareToast>(Controller());
	ASSERT_NE(Made, nullptr);
	Made->SetTexts(ShadowTexts());
	// The widget was never added to the view, so its area has no size to place the toast against.
	Made->Layout();
	const FNorvaSettingsCoreUIThemeView View = Made->GetThemeView();
	const float M = View.GetSizes().Space5 * View.DensityScale;
	EXPECT_EQ(Made->Placement.Form, 0);
	// Without sizes the rectangle starts at 0 and is 1 high; the slot's right alignment and
	// padding, checked below, are what put the toast in the corner.
	EXPECT_EQ(Str(Made->Placement.Rect), Str(FSlateRect(0.f, M, Made->GetToastWidth(View), M + 1.f)));
	const UOverlaySlot* Slot = Cast<UOverlaySlot>(Made->ToastBox->Slot);
	ASSERT_NE(Slot, nullptr);
	EXPECT_EQ(Slot->HorizontalAlignment, HAlign_Right);
	EXPECT_EQ(Slot->Padding, FMargin(0.f, M, M, 0.f));
	EXPECT_TRUE(Shown(Made->ToastBox));
	EXPECT_FALSE(Shown(Made->CompactBox));

	// A view narrower than the toast: the toast keeps the margins on both sides.
	Made->ViewSize = FVector2D(300.0, 600.0);
	EXPECT_FLOAT_EQ(Made->GetToastWidth(View), 300.f - 2.f * M);
	// When two margins use up the view, the width stops at 1 and does not go negative.
	Made->ViewSize = FVector2D(10.0, 600.0);
	EXPECT_FLOAT_EQ(Made->GetToastWidth(View), 1.f);
}

TEST_F(FCompareToastTest, TheCompactFormStaysWhileTheFullOneIsFolded)
{
	StartShowcase();
	UNorvaLabCompareToast* Made = CreateWidget<UNorvaLabCompareToast>(Controller());
	ASSERT_NE(Made, nullptr);
	Made->SetTexts(ShadowTexts());
	ASSERT_TRUE(Dock()->WidgetHost->AddWidget(Made, Player(), 15));
	Frames(2);
	const FGeometry& Area = Made->ToastArea->GetCachedGeometry();
	const FVector2D Size = Area.GetLocalSize();
	ASSERT_GT(Size.X, 0.0);
	const auto Absolute = [&Area](const FSlateRect& Local) {
		return FSlateRect(Area.LocalToAbsolute(FVector2D(Local.Left, Local.Top)), Area.LocalToAbsolute(FVector2D(Local.Right, Local.Bottom)));
	};
	// A header across the top and the focused row right below it in the right column: no room but the compact form.
	Made->ScreenParts = {MakePart(Absolute(FSlateRect(0.f, 0.f, float(Size.X), 96.f)), true)};
	Made->FocusRect = Absolute(FSlateRect(float(Size.X) - 700.f, 150.f, float(Size.X), 210.f));
	// After the first pass the full form is folded. A layout that then took its size as zero would
	// find room for it and switch back, so the compact form has to hold over several rounds.
	for (int32 Pass = 0; Pass < 4; ++Pass)
	{
		Made->Layout();
		EXPECT_EQ(Made->Placement.Form, 3) << "pass " << Pass;
		Frames(1);
	}
	EXPECT_TRUE(Shown(Made->CompactBox));
	EXPECT_FALSE(Shown(Made->ToastBox));
	EXPECT_GT(Made->Placement.Rect.Bottom - Made->Placement.Rect.Top, 20.f) << "the compact form's own height";
	Dock()->WidgetHost->RemoveWidget(Made);
}
