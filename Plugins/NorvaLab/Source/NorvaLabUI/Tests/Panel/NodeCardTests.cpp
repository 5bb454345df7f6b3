// The node card filled from records and value nodes (titles, labels, badge,
// icons and exec pins by kind), its row budget and dotted paths, the scope
// line, expanding by Accept and click; its row texts in the real fonts; the
// pin colours; and what the pin icon and dash line paint.

#include "Panel/NorvaLabNodeCard.h"

#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Fonts/FontMeasure.h"
#include "NorvaLabTextFitting.h"
#include "Panel/NorvaLabDashLine.h"
#include "Panel/NorvaLabPinIcon.h"
#include "Rendering/SlateRenderer.h"
#include "Widgets/NorvaSettingsCoreUIFocusFrame.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/WidgetTestSupport.h"

namespace
{
using ERole = ENorvaSettingsCoreUIColorRole;

// A pin is an output unless the caller passes true for bInput, so event parameters and return
// values need no fourth argument, while call inputs such as "NewValue" state it.
FNorvaLabPin Pin(const char* Name, ENorvaLabPinFamily Family, const char* Value, bool bInput = false)
{
	FNorvaLabPin Made;
	Made.Name = FName(Name);
	Made.Family = Family;
	Made.Value = Value;
	Made.bInput = bInput;
	return Made;
}

// Owner and member are fixed, so a record shown without a catalog card takes its title from
// "OnSettingChanged" and reads "On Setting Changed". Tests vary just the kind, the count and the
// pins. The pins are taken by value and moved into the record.
FNorvaLabEventRecord Record(ENorvaLabCardKind Kind, int32 Count, TArray<FNorvaLabPin> Pins)
{
	FNorvaLabEventRecord Made;
	Made.Owner = FName("NorvaSettingsSubsystem");
	Made.Member = FName("OnSettingChanged");
	Made.Kind = Kind;
	Made.Count = Count;
	Made.Pins = MoveTemp(Pins);
	return Made;
}

// Member and kind match an event made by Record, and the title "Setting Changed" differs from the
// member's display name, so a test can tell which of the two was used. The first pin has a
// description and the second has none, which covers both sources of a label. It returns by value:
// keep the result in a named local before passing its address to SetRecord.
FNorvaLabCard Card()
{
	return FNorvaLabCard(FName("NorvaSettingsSubsystem"), FName("OnSettingChanged"), ENorvaLabCardKind::Event, FText::FromString("Setting Changed"),
		FText::FromString("Norva Settings"), FText(), FText(), FString(),
		{FNorvaLabCardPin(FName("Tag"), ENorvaLabPinFamily::Struct, false, FText::FromString("Setting")),
			FNorvaLabCardPin(FName("bApplied"), ENorvaLabPinFamily::Boolean, false)});
}

// Null counts as not shown, so optional widgets can be tested without a check first. Collapsed is
// the one visibility treated as absent; a widget that is merely Hidden still counts as shown.
// Parents are not looked at, so a shown child of a collapsed box gives true.
bool Shown(const UWidget* Widget) { return Widget && Widget->GetVisibility() != ESlateVisibility::Collapsed; }

FString TextOf(const UTextBlock* Text) { return Text ? Text->GetText().ToString() : FString("<none>"); }

// Gives 0 when the card has no exec row. Otherwise it searches the card's whole widget tree, not
// just ExecBox, for icons of the Exec shape.
int32 ExecIcons(const UNorvaLabNodeCard* Card)
{
	int32 Count = 0;
	if (Card->ExecBox)
	{
		Card->WidgetTree->ForEachWidget([&Count](UWidget* Widget) {
			const UNorvaLabPinIcon* Icon = Cast<UNorvaLabPinIcon>(Widget);
			// The conditional covers the whole && chain, so a widget adds 1 when it is a pin icon,
			// has the Exec shape and sits in a panel. An icon without a parent is not counted.
			Count += Icon && Icon->Shape == ENorvaLabCardShape::Exec && Icon->GetParent() ? 1 : 0;
		});
	}
	return Count;
}

class FNodeCardTest : public WidgetTesting::FWidgetTest
{
protected:
	// The tests work with raw pointers, which do not keep a widget alive; the strong pointer in
	// Held stops garbage collection from taking the card in the middle of a test.
	UNorvaLabNodeCard* NewCard()
	{
		UNorvaLabNodeCard* Made = CreateWidget<UNorvaLabNodeCard>(Loop.GetGameInstance());
		Held.Add(TStrongObjectPtr<UObject>(Made));
		return Made;
	}
	FNorvaSettingsCoreUIThemeView ViewOf(const UObject* Widget) const { return UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Widget); }
	/** The elements the widget paints in an area of that size at the window's top left. */
	TArray<FSlateDrawElement> Paint(UWidget* Widget, const FVector2D& Area)
	{
		// The outer box aligns to the top left so that the inner box keeps its overridden size
		// instead of filling the 400 x 200 window. Points in the widget's own space then equal
		// window points, which the expected coordinates rely on. Area has to fit within that
		// window.
		Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[SNew(SBox).WidthOverride(float(Area.X)).HeightOverride(float(Area.Y))[Widget->TakeWidget()]],
			FVector2D(400.0, 200.0));
		return Elements();
	}
};
} // namespace

// One card is refilled through four records on purpose: each fill must also undo what the last one
// showed, such as the stripe, the category and the badge.
TEST_F(FNodeCardTest, RecordsFillTitleLabelsBadgeIconsAndExecPinsByKind)
{
	UNorvaLabNodeCard* Node = NewCard();
	const FNorvaLabCard Catalog = Card();
	Node->SetRecord(Record(ENorvaLabCardKind::Event, 1, {Pin("Tag", ENorvaLabPinFamily::Struct, "Norva.Settings.Display.Gamma"),
													  Pin("bApplied", ENorvaLabPinFamily::Boolean, "true")}),
		&Catalog, true);
	EXPECT_EQ(TextOf(Node->TitleText), "Setting Changed");
	EXPECT_EQ(TextOf(Node->CategoryText), "Norva Settings");
	ASSERT_EQ(Node->Pins.Num(), 2);
	EXPECT_EQ(Node->Pins[0].Label.ToString(), "Setting") << "the card's pin description";
	EXPECT_EQ(Node->Pins[1].Label.ToString(), "Applied") << "an empty description: the name as the editor shows it";
	EXPECT_FALSE(Shown(Node->Badge)) << "a count of 1 has no badge";
	EXPECT_TRUE(Shown(Node->Stripe)) << "active";
	EXPECT_TRUE(Shown(Node->DelegatePin));
	EXPECT_TRUE(Shown(Node->NodeIcon));
	EXPECT_EQ(Node->NodeIcon->Shape, ENorvaLabCardShape::EventIcon);
	EXPECT_EQ(ExecIcons(Node), 1) << "an event only starts a chain";
	EXPECT_EQ(Node->PinBoxes.Num(), 2);
	EXPECT_EQ(Node->MoreBox, nullptr) << "no row budget, no more line";

	// A call without a catalog card: the member's display name, no category, two exec pins and a repeat badge.
	Node->SetRecord(Record(ENorvaLabCardKind::Call, 3, {Pin("NewValue", ENorvaLabPinFamily::String, "High", true)}), nullptr, false);
	EXPECT_EQ(TextOf(Node->TitleText), "On Setting Changed");
	EXPECT_FALSE(Shown(Node->CategoryText));
	EXPECT_EQ(Node->Pins[0].Label.ToString(), "New Value");
	EXPECT_TRUE(Shown(Node->Badge));
	// The literal is split because a hex escape takes every hex digit that follows it: written in
	// one piece, the 3 would become part of \x97. The two bytes are the UTF-8 form of the
	// multiplication sign.
	EXPECT_EQ(TextOf(Node->BadgeText), "\xC3\x97" "3");
	EXPECT_FALSE(Shown(Node->Stripe));
	EXPECT_FALSE(Shown(Node->DelegatePin));
	EXPECT_EQ(Node->NodeIcon->Shape, ENorvaLabCardShape::FunctionIcon);
	EXPECT_EQ(ExecIcons(Node), 2);
	// The badge is drawn but takes no pointer input, so it does not catch a click meant for the
	// card, which expands on click.
	EXPECT_EQ(Node->Badge->GetVisibility(), ESlateVisibility::HitTestInvisible);
	// With 1 hidden above and 3 shown, 2 fixes the boundary: the badge starts at the first repeat.
	// The empty pin list also covers a call without parameters.
	Node->SetRecord(Record(ENorvaLabCardKind::Call, 2, {}), nullptr, false);
	EXPECT_TRUE(Shown(Node->Badge)) << "a count of 2";

	// A pure card: neither icon nor exec row.
	Node->SetRecord(Record(ENorvaLabCardKind::Pure, 1, {}), nullptr, false);
	EXPECT_FALSE(Shown(Node->NodeIcon));
	EXPECT_EQ(Node->ExecBox, nullptr);
	EXPECT_FALSE(Shown(Node->DelegatePin));
}

TEST_F(FNodeCardTest, ValueNodesShowTheirScopeLine)
{
	UNorvaLabNodeCard* Node = NewCard();
	Node->SetValueCard(true);
	FNorvaLabValueNode Value;
	Value.Member = FName("GetValue");
	Value.Pins = {Pin("ReturnValue", ENorvaLabPinFamily::String, "Fullscreen")};
	struct FCase
	{
		bool bLive;
		const char* Scope;
		const char* Line;
	};
	// A live node shows its scope unchanged. One that is not live puts "Last focused" in front,
	// joined by a middle dot when there is a scope and alone when there is none. Live with an
	// empty scope has nothing to say, marked here by a null Line.
	const FCase Cases[] = {
		{true, "Display \xC2\xB7 Window mode", "Display \xC2\xB7 Window mode"},
		{false, "", "Last focused"},
		{false, "Display", "Last focused \xC2\xB7 Display"},
		{true, "", nullptr},
	};
	// The case without a line runs last, on a card that has just shown one, so it also proves that
	// the index and the text pointer are reset by a refill.
	for (const FCase& Case : Cases)
	{
		Value.bLive = Case.bLive;
		Value.ScopeLine = FText::FromString(Case.Scope);
		Node->SetValueNode(Value, nullptr);
		EXPECT_EQ(Node->Kind, ENorvaLabCardKind::Pure);
		EXPECT_EQ(TextOf(Node->TitleText), "Get Value");
		EXPECT_FALSE(Shown(Node->NodeIcon));
		if (!Case.Line)
		{
			EXPECT_EQ(Node->ScopeLineIndex, -1) << Case.Scope;
			EXPECT_EQ(Node->ScopeLineText, nullptr);
			continue;
		}
		ASSERT_NE(Node->ScopeLineText, nullptr) << Case.Scope;
		EXPECT_EQ(TextOf(Node->ScopeLineText), Case.Line);
		EXPECT_EQ(Node->ScopeLineRows, 1);
	}

	// A long scope splits into two lines at most, keeping its tail together.
	Value.bLive = true;
	Value.ScopeLine = FText::FromString(
		"Norva Settings \xC2\xB7 Display and Graphics \xC2\xB7 Advanced Options \xC2\xB7 Upscaling \xC2\xB7 Frame Generation Mode");
	Node->SetValueNode(Value, nullptr);
	EXPECT_EQ(Node->ScopeLineRows, 2);
	// From here to the end of the test this array hides the helper function of the same name, so
	// widget visibility cannot be tested with Shown(...) below this point.
	TArray<FString> Shown;
	// Passing false keeps empty parts, so a stray blank line would raise the count and fail the
	// check for two lines.
	TextOf(Node->ScopeLineText).ParseIntoArray(Shown, TEXT("\n"), false);
	ASSERT_EQ(Shown.Num(), 2);
	EXPECT_TRUE(Shown[1].EndsWith("Frame Generation Mode"));
	EXPECT_TRUE(Shown[0].StartsWith("Norva Settings \xC2\xB7 Display and Graphics")) << "everything before the tail shares the first line";
	EXPECT_EQ(Node->ScopeLineText->GetTextOverflowPolicy(), ETextOverflowPolicy::MultilineEllipsis);
}

TEST_F(FNodeCardTest, TheRowBudgetShowsWhatFitsAndCountsTheRest)
{
	UNorvaLabNodeCard* Node = NewCard();
	Node->SetMaxPins(2);
	// Varies the first value alone, so any change in what fits comes from whether that row wraps.
	const auto Pins3 = [](const char* First) {
		return TArray<FNorvaLabPin>{Pin("Tag", ENorvaLabPinFamily::Struct, First), Pin("Value", ENorvaLabPinFamily::String, "High"),
			Pin("bApplied", ENorvaLabPinFamily::Boolean, "true")};
	};
	Node->SetRecord(Record(ENorvaLabCardKind::Event, 1, Pins3("Short")), nullptr, false);
	// Every pin gets a box, even beyond the budget; rows that do not fit are collapsed, not left
	// out. With a budget of 2 and three rows of cost 1, the third is collapsed and counted as "+1
	// more".
	ASSERT_EQ(Node->PinBoxes.Num(), 3);
	EXPECT_TRUE(Shown(Node->PinBoxes[0]));
	EXPECT_TRUE(Shown(Node->PinBoxes[1]));
	EXPECT_FALSE(Shown(Node->PinBoxes[2]));
	ASSERT_NE(Node->MoreBox, nullptr);
	EXPECT_TRUE(Shown(Node->MoreBox));
	EXPECT_EQ(TextOf(Node->MoreText), "+1 more");

	// A dotted path whose last part alone is too wide beside its label wraps, and a wrapped row costs two.
	FString Long = "Norva.Settings.";
	// The last part becomes 8 x 13 = 104 characters without a dot. Cutting whole parts off the
	// head can therefore not make it narrow enough, and the row has to wrap. It then costs 2, uses
	// up the budget of 2, and leaves both other pins for "+2 more".
	for (int32 Index = 0; Index < 8; ++Index)
	{
		Long += "AVeryLongName";
	}
	Node->SetRecord(Record(ENorvaLabCardKind::Event, 1, Pins3(*Long)), nullptr, false);
	EXPECT_TRUE(Shown(Node->PinBoxes[0]));
	EXPECT_TRUE(Shown(Node->WrapBoxes[0])) << "wrapped";
	EXPECT_TRUE(TextOf(Node->ValueTexts[0]).IsEmpty());
	EXPECT_FALSE(Shown(Node->PinBoxes[1])) << "once one is left out, so is every one after it";
	EXPECT_FALSE(Shown(Node->PinBoxes[2]));
	EXPECT_EQ(TextOf(Node->MoreText), "+2 more");

	// Without a budget every row shows and there is no more line.
	Node->SetMaxPins(0);
	EXPECT_EQ(Node->MoreBox, nullptr);
	for (USizeBox* Box : Node->PinBoxes)
	{
		EXPECT_TRUE(Shown(Box));
	}
}

TEST_F(FNodeCardTest, DottedPathsLoseTheirHeadInTheDockAndWrapOnTheValueCard)
{
	UNorvaLabNodeCard* Node = NewCard();
	FString Path = "Norva";
	// Builds 32 dotted parts, 211 characters in all. Unlike the long name in the row budget test,
	// the last part is short, so cutting the head leaves something that fits beside the label.
	for (int32 Index = 0; Index < 30; ++Index)
	{
		Path += FString::Printf(".Part%d", Index);
	}
	Path += ".Gamma";
	Node->SetRecord(Record(ENorvaLabCardKind::Event, 1, {Pin("Tag", ENorvaLabPinFamily::Struct, *Path)}), nullptr, false);
	ASSERT_EQ(Node->PathValues.Num(), 1);
	const FString Shown0 = TextOf(Node->ValueTexts[0]);
	EXPECT_TRUE(Shown0.StartsWith("\xE2\x80\xA6")) << *Shown0;
	EXPECT_TRUE(Shown0.EndsWith(".Gamma")) << *Shown0;
	EXPECT_LT(Shown0.Len(), Path.Len());
	EXPECT_FALSE(Shown(Node->WrapBoxes[0])) << "it fits beside its label once cut";
	// The card has already shortened the string and put its ellipsis at the head. Clip keeps the
	// text widget from adding a second one at the tail.
	EXPECT_EQ(Node->ValueTexts[0]->GetTextOverflowPolicy(), ETextOverflowPolicy::Clip);

	// Not a path: spaces, quotes, a trailing dot or another family.
	for (const char* Value : {"Not a.path", "\"a.b\"", "a.b.", "ab"})
	{
		// The same card held a path just before, so this also checks that PathValues is emptied by
		// each fill and does not keep old entries.
		Node->SetRecord(Record(ENorvaLabCardKind::Event, 1, {Pin("Tag", ENorvaLabPinFamily::Struct, Value)}), nullptr, false);
		EXPECT_EQ(Node->PathValues.Num(), 0) << Value;
	}
	// This value has an inner dot and no space, quote or trailing dot, so its String family is
	// what keeps it from being treated as a path.
	Node->SetRecord(Record(ENorvaLabCardKind::Event, 1, {Pin("Tag", ENorvaLabPinFamily::String, "a.b")}), nullptr, false);
	EXPECT_EQ(Node->PathValues.Num(), 0);

	// On a value card the path wraps at its dots, in at most two lines.
	Node->SetValueCard(true);
	FNorvaLabValueNode Value;
	Value.Pins = {Pin("Tag", ENorvaLabPinFamily::Struct, *Path)};
	Node->SetValueNode(Value, nullptr);
	// A wrapped value moves from the text beside the label to the wrap row below; the first is
	// left empty so that the path is not shown twice.
	EXPECT_TRUE(TextOf(Node->ValueTexts[0]).IsEmpty());
	EXPECT_TRUE(Shown(Node->WrapBoxes[0]));
	TArray<FString> Wrapped;
	TextOf(Node->WrapTexts[0]).ParseIntoArray(Wrapped, TEXT("\n"), false);
	EXPECT_EQ(Wrapped.Num(), 2);
	EXPECT_TRUE(Wrapped.Last().EndsWith(".Gamma"));
}

namespace
{
/** Drawn by the renderer, so that texts are laid out in the real fonts. */
class FNodeCardFontTest : public WidgetTesting::TRenderedTest<FNodeCardTest>
{
protected:
	/** From the top of the text's capitals to the bottom of its last line's descenders, in window units. */
	static TPair<float, float> GlyphsOf(const UTextBlock* Text)
	{
		const FSlateRenderer& Renderer = *FSlateApplication::Get().GetRenderer();
		const FSlateFontMeasure& Measure = *Renderer.GetFontMeasureService();
		// Metrics are taken at a scale of 1, so they agree with the cached window positions only
		// while the window is drawn at that scale.
		const float Line = float(Measure.GetMaxCharacterHeight(Text->Font, 1.f));
		// The baseline is given as an offset from the bottom of the line and is normally negative,
		// so adding it to the line height gives the distance from the top to the baseline. A line
		// of 16 with a baseline of -4 gives 12.
		const float Ascent = Line + float(Measure.GetBaseline(Text->Font, 1.f));
		// H and g stand in for the highest capital and the lowest descender, so the result does
		// not depend on which letters the text holds.
		const FCharacterEntry Capital = Renderer.GetFontCache()->GetCharacter(Text->Font, 1.f, 'H');
		const FCharacterEntry Descender = Renderer.GetFontCache()->GetCharacter(Text->Font, 1.f, 'g');
		TArray<FString> Lines;
		Text->GetText().ToString().ParseIntoArray(Lines, TEXT("\n"), false);
		const float Top = float(Text->GetCachedGeometry().GetAbsolutePosition().Y);
		// Distance from the first baseline to the last: nothing for one line, one pitch for two.
		// Max keeps it from going negative if no lines come back.
		const float Pitch = Line * Text->LineHeightPercentage * float(FMath::Max(Lines.Num(), 1) - 1);
		// VerticalOffset runs from the baseline up to the glyph's top. The capital's top is thus
		// the baseline minus its offset, and the descender's bottom is the last baseline plus
		// glyph height minus offset: a g 10 high with an offset of 7 ends 3 below it.
		return {Top + Ascent - Capital.VerticalOffset, Top + Pitch + Ascent + Descender.VSize - Descender.VerticalOffset};
	}
};
} // namespace

TEST_F(FNodeCardFontTest, RowTextsKeepTheirGlyphsInTheirRowsAndTheirLinesWhole)
{
	// The value card of the engine panel and the dock's event card: a monospace line is taller than their rows.
	UNorvaLabNodeCard* Value = NewCard();
	Value->SetValueCard(true);
	FNorvaLabValueNode Node;
	Node.Member = FName("GetSettingValue");
	Node.Pins = {Pin("SettingTag", ENorvaLabPinFamily::Struct, "Norva.LabSettings.MarkerColour", true),
		Pin("ReturnValue", ENorvaLabPinFamily::String, "\"Orange\"")};
	Node.bLive = true;
	Node.ScopeLine = FText::FromString("Shared \xC2\xB7 at once");
	Value->SetValueNode(Node, nullptr);
	UNorvaLabNodeCard* Event = NewCard();
	Event->SetMaxPins(2);
	Event->SetRecord(Record(ENorvaLabCardKind::Call, 1, {Pin("Player", ENorvaLabPinFamily::Integer, "0", true),
		Pin("ReturnValue", ENorvaLabPinFamily::Object, "NorvaSettingsScreen_Gameplay")}), nullptr, false);
	Show(SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Top)[Value->TakeWidget()] +
			SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Top)[Event->TakeWidget()],
		FVector2D(800.0, 400.0));
	// Everything below reads cached geometry, which is filled when a frame is laid out and
	// painted, so a frame has to pass once the cards are in the window.
	FSlateApplication::Get().Tick(0.f);
	// Without a wrapped row the loop below would still pass, but would no longer cover a text of
	// two lines, so the test stops here.
	ASSERT_FALSE(TextOf(Value->WrapTexts[0]).IsEmpty()) << "the path wraps in two lines";

	for (UNorvaLabNodeCard* Card : {Value, Event})
	{
		// Starts far above the window so that the first row passes the check against its upper
		// neighbour.
		float Above = -1e9f;
		for (UWidget* Child : Card->Rows->GetAllChildren())
		{
			USizeBox* Box = Cast<USizeBox>(Child);
			// Measures just the shown pin and wrap rows. Other children of Rows, such as the scope
			// line, are skipped and do not move Above.
			if (!Box || !Shown(Box) || !(Card->PinBoxes.Contains(Box) || Card->WrapBoxes.Contains(Box)))
			{
				continue;
			}
			const float BoxTop = float(Box->GetCachedGeometry().GetAbsolutePosition().Y);
			const float BoxBottom = BoxTop + float(Box->GetCachedGeometry().GetLocalSize().Y);
			// A wrap box may hold its text directly, while a pin row holds a horizontal box with
			// label, value and icon. Both become one list, and the cast in the loop drops what is
			// not text.
			TArray<UWidget*> Texts = {Box->GetContent()};
			if (const UHorizontalBox* Line = Cast<UHorizontalBox>(Box->GetContent()))
			{
				Texts = Line->GetAllChildren();
			}
			float Lowest = BoxTop;
			for (UWidget* Widget : Texts)
			{
				const UTextBlock* Text = Cast<UTextBlock>(Widget);
				if (!Text || TextOf(Text).IsEmpty())
				{
					continue;
				}
				SCOPED_TRACE(TextOf(Text));
				const TPair<float, float> Glyphs = GlyphsOf(Text);
				EXPECT_GE(Glyphs.Key, BoxTop - 0.5f) << "its capitals start in its row";
				EXPECT_LE(Glyphs.Value, BoxBottom + 0.5f) << "its descenders end in its row";
				EXPECT_GE(Glyphs.Key, Above + 1.f) << "clear of the row above";
				EXPECT_GE(Text->GetCachedGeometry().GetLocalSize().Y, Text->GetDesiredSize().Y - 0.5) << "its clip holds its whole line";
				Lowest = FMath::Max(Lowest, Glyphs.Value);
			}
			// Updated after the whole row, so a label and a value side by side are compared with
			// the row above and not with each other.
			Above = Lowest;
		}
	}
}

TEST_F(FNodeCardTest, AcceptAndClickExpandThePinLabels)
{
	UNorvaLabNodeCard* Node = NewCard();
	Node->SetRecord(Record(ENorvaLabCardKind::Event, 1, {Pin("Then", ENorvaLabPinFamily::Exec, ""), Pin("Tag", ENorvaLabPinFamily::Struct, "X")}),
		nullptr, false);
	Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Node->TakeWidget()], FVector2D(600.0, 400.0));
	FNorvaSettingsCoreUINarrationItem Before;
	Node->DescribeForNarration(Before);
	EXPECT_EQ(Before.Name.ToString(), "On Setting Changed");
	// Each pin reads as label, comma, value, and pins are joined by a full stop and a space. The
	// exec pin has an empty value, which leaves "Then, " before the stop.
	EXPECT_EQ(Before.Value.ToString(), "Then, . Tag, X");
	EXPECT_EQ(Before.Hints.Num(), 0);

	// Key events go to the focused widget, so the card must have focus before Enter is sent.
	Node->FocusForPlayer();
	FSlateApplication::Get().Tick(0.f);
	EXPECT_TRUE(Node->bFocused);
	EXPECT_TRUE(Node->FocusFrame->IsFocusShown());
	EXPECT_TRUE(FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(EKeys::Enter, FModifierKeysState(), 0, false, 0, 0)));
	EXPECT_TRUE(Node->bExpanded);
	EXPECT_EQ(Node->GetPinLabel(Node->Pins[0]).ToString(), "Then (Execution)");
	EXPECT_EQ(Node->GetPinLabel(Node->Pins[1]).ToString(), "Tag (Structure)");
	FNorvaSettingsCoreUINarrationItem Expanded;
	Node->DescribeForNarration(Expanded);
	ASSERT_EQ(Expanded.Hints.Num(), 1);
	EXPECT_EQ(Expanded.Hints[0].ToString(), "expanded");
	// The fourth argument marks the key as held down. Without the check for repeats, holding Enter
	// would fold and unfold the card over and over.
	FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(EKeys::Enter, FModifierKeysState(), 0, true, 0, 0));
	EXPECT_TRUE(Node->bExpanded) << "a repeat does not toggle";

	// The expanded form survives a refill; a click folds it again.
	Node->SetRecord(Record(ENorvaLabCardKind::Event, 1, {Pin("Tag", ENorvaLabPinFamily::Struct, "Y")}), nullptr, false);
	EXPECT_TRUE(Node->bExpanded);
	// The refill changed the number of rows, so a frame must pass before the geometry is read;
	// otherwise the click could aim at the centre of the old layout.
	FSlateApplication::Get().Tick(0.f);
	const FGeometry& Geometry = Node->GetCachedWidget()->GetCachedGeometry();
	const FVector2D Centre = Geometry.LocalToAbsolute(Geometry.GetLocalSize() / 2.0);
	WidgetTesting::Press(Centre);
	WidgetTesting::Release(Centre);
	EXPECT_FALSE(Node->bExpanded);
}

TEST_F(FNodeCardTest, PinColoursFollowContrastAndTheSurfacesLuminance)
{
	// Reads the value as 0xRRGGBB, so 0xE5484D gives 229, 72, 77. Going through FColor matters:
	// building a linear colour from it converts from sRGB, and dividing the bytes by 255 would not
	// match.
	const auto Hex = [](uint32 Value) { return FLinearColor(FColor(uint8(Value >> 16), uint8(Value >> 8), uint8(Value), 255)); };
	FNorvaSettingsCoreUIThemeView Dark = ViewOf(nullptr);
	Dark.bHighContrast = false;
	ASSERT_LE(Dark.GetColor(ERole::Surface).GetLuminance(), 0.5f) << "the default theme is dark";
	UNorvaSettingsCoreUITheme* Paper = UNorvaSettingsCoreUIThemeSubsystem::MakePresetTheme(FName("Paper"));
	Held.Add(TStrongObjectPtr<UObject>(Paper));
	// Each view changes one thing from the one before: Light swaps the theme of Dark, and Contrast
	// turns on high contrast over Light. As Contrast still has a light surface, its cases show
	// that the flag wins over luminance.
	FNorvaSettingsCoreUIThemeView Light = Dark;
	Light.Theme = Paper;
	ASSERT_GT(Light.GetColor(ERole::Surface).GetLuminance(), 0.5f);
	FNorvaSettingsCoreUIThemeView Contrast = Light;
	Contrast.bHighContrast = true;
	struct FCase
	{
		ENorvaLabPinFamily Family;
		uint32 HighContrast, DarkSurface, LightSurface;
	};
	const FCase Cases[] = {
		{ENorvaLabPinFamily::Boolean, 0xFF8A8F, 0xE5484D, 0xC42B33},
		{ENorvaLabPinFamily::String, 0xF3A6FB, 0xE879F9, 0xA62EB8},
		{ENorvaLabPinFamily::Struct, 0x9CC4FF, 0x5B9BF0, 0x2563C9},
		{ENorvaLabPinFamily::Object, 0x8AD8FF, 0x4FC3F7, 0x0B78A8},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(NorvaLabUI::GetPinFamilyColor(Case.Family, Contrast), Hex(Case.HighContrast)) << int32(Case.Family);
		EXPECT_EQ(NorvaLabUI::GetPinFamilyColor(Case.Family, Dark), Hex(Case.DarkSurface)) << int32(Case.Family);
		EXPECT_EQ(NorvaLabUI::GetPinFamilyColor(Case.Family, Light), Hex(Case.LightSurface)) << int32(Case.Family);
	}
	// Exec and delegate pins have no fixed colour of their own: they follow the theme's Text and
	// TextMuted roles, and both turn white in high contrast.
	EXPECT_EQ(NorvaLabUI::GetPinFamilyColor(ENorvaLabPinFamily::Exec, Dark), Dark.GetColor(ERole::Text));
	EXPECT_EQ(NorvaLabUI::GetPinFamilyColor(ENorvaLabPinFamily::Delegate, Light), Light.GetColor(ERole::TextMuted));
	EXPECT_EQ(NorvaLabUI::GetPinFamilyColor(ENorvaLabPinFamily::Exec, Contrast), FLinearColor::White);
	EXPECT_EQ(NorvaLabUI::GetPinFamilyColor(ENorvaLabPinFamily::Delegate, Contrast), FLinearColor::White);
}

TEST_F(FNodeCardTest, IconsPaintTheirShapeInTheCentredSquareAndDashesRepeat)
{
	UNorvaLabPinIcon* Icon = Make<UNorvaLabPinIcon>();
	Icon->Shape = ENorvaLabCardShape::Delegate;
	TArray<FSlateDrawElement> Painted = Paint(Icon, FVector2D(40.0, 20.0));
	ASSERT_EQ(Painted.Num(), 1);
	// A 20-unit square centred in 40 x 20: its corner is at (10, 0).
	const TArray<FVector2D> Expected = {{11.0, 1.0}, {29.0, 1.0}, {29.0, 19.0}, {11.0, 19.0}, {11.0, 1.0}};
	EXPECT_EQ(Painted[0].GetPoints(), Expected);
	EXPECT_FLOAT_EQ(Painted[0].GetThickness(), 1.5f);
	EXPECT_EQ(Painted[0].GetTint(), NorvaLabUI::GetPinFamilyColor(ENorvaLabPinFamily::Delegate, ViewOf(Icon)));

	Icon->Shape = ENorvaLabCardShape::Exec;
	// The icon has already painted another shape, so it has to be told to redraw after Shape is
	// set directly.
	Icon->RefreshCanvas();
	Painted = Paint(Icon, FVector2D(40.0, 20.0));
	ASSERT_GT(Painted.Num(), 2);
	EXPECT_EQ(Painted[0].GetElementType(), EElementType::ET_Box) << "the exec pin's body";
	const FSlateRect Body = Painted[0].GetPaintGeometry().GetRenderBoundingRect();
	EXPECT_NEAR(Body.Left, 10.0, 1e-3);
	EXPECT_NEAR(Body.Top, 2.0, 1e-3);
	EXPECT_NEAR(Body.Right, 21.0, 1e-3);
	EXPECT_NEAR(Body.Bottom, 18.0, 1e-3);
	// The head: one-unit lines from y 2.5 to 17.5, from x 21 to the edges meeting at (30, 10).
	ASSERT_EQ(Painted.Num(), 1 + 16);
	for (int32 Index = 1; Index < Painted.Num(); ++Index)
	{
		const TArray<FVector2D>& Line = Painted[Index].GetPoints();
		const double Y = 2.5 + (Index - 1);
		EXPECT_NEAR(Line[0].Y, Y, 1e-6);
		EXPECT_NEAR(Line[0].X, 21.0, 1e-6);
		// The width shrinks evenly from the middle at y 10 to nothing 8 units away. The first
		// line, at y 2.5, ends at 21 + 9 x 0.0625 = 21.5625; the eighth, at 9.5, ends at 29.4375.
		// As the lines sit on half units, none quite reaches the tip at 30.
		EXPECT_NEAR(Line[1].X, 21.0 + 9.0 * (1.0 - FMath::Abs(Y - 10.0) / 8.0), 1e-6);
		EXPECT_FLOAT_EQ(Painted[Index].GetThickness(), 1.f);
	}

	UNorvaLabDashLine* Dashes = Make<UNorvaLabDashLine>();
	Painted = Paint(Dashes, FVector2D(26.0, 4.0));
	// Dashes are 4 long and start every 8. In a width of 26 the fourth starts at 24 and is cut to
	// 2 units. They run along y 2, the middle of the height of 4.
	const double Starts[] = {0.0, 8.0, 16.0, 24.0};
	ASSERT_EQ(Painted.Num(), 4);
	for (int32 Index = 0; Index < 4; ++Index)
	{
		EXPECT_EQ(Painted[Index].GetPoints()[0], FVector2D(Starts[Index], 2.0));
		EXPECT_EQ(Painted[Index].GetPoints()[1], FVector2D(FMath::Min(Starts[Index] + 4.0, 26.0), 2.0)) << "the last dash stops at the edge";
		EXPECT_FLOAT_EQ(Painted[Index].GetThickness(), 1.5f);
	}
	EXPECT_EQ(Painted[0].GetTint(), ViewOf(Dashes).GetColor(ERole::TextMuted));
}

TEST_F(FNodeCardTest, EveryShapeKeepsToTheCentredSquareInItsColour)
{
	// A 40 x 20 area: the square is 20 units with its corner at (10, 0).
	const FNorvaSettingsCoreUIThemeView View = ViewOf(nullptr);
	UNorvaLabPinIcon* Icon = Make<UNorvaLabPinIcon>();
	// Stays set for every case although just the Pin shape is expected in this colour; the others
	// must take theirs from the theme whatever the family is.
	Icon->Family = ENorvaLabPinFamily::Boolean;
	struct FCase
	{
		ENorvaLabCardShape Shape;
		FLinearColor Colour;
		/** Filled boxes: a circle filling the square; else the first line's points. */
		TArray<FVector2D> Points;
	};
	// Only the first painted element of each shape is compared, so the function icon's points are
	// its first stroke, not the whole drawing. The event icon is a closed diamond, 1 unit inside
	// the square.
	const FCase Cases[] = {
		{ENorvaLabCardShape::Pin, NorvaLabUI::GetPinFamilyColor(ENorvaLabPinFamily::Boolean, View), {}},
		{ENorvaLabCardShape::ActiveDot, View.GetColor(ERole::Accent), {}},
		{ENorvaLabCardShape::IdleRing, View.GetColor(ERole::OutlineStrong), {}},
		{ENorvaLabCardShape::EventIcon, View.GetColor(ERole::Text), {{20.0, 1.0}, {29.0, 10.0}, {20.0, 19.0}, {11.0, 10.0}, {20.0, 1.0}}},
		{ENorvaLabCardShape::FunctionIcon, View.GetColor(ERole::Text), {{25.0, 3.0}, {21.0, 1.6}, {18.4, 4.0}, {17.2, 18.4}}},
	};
	for (const FCase& Case : Cases)
	{
		Icon->Shape = Case.Shape;
		Icon->RefreshCanvas();
		const TArray<FSlateDrawElement> Painted = Paint(Icon, FVector2D(40.0, 20.0));
		ASSERT_FALSE(Painted.IsEmpty()) << int32(Case.Shape);
		const FSlateDrawElement& First = Painted[0];
		if (Case.Points.IsEmpty())
		{
			ASSERT_EQ(First.GetElementType(), EElementType::ET_Box) << int32(Case.Shape);
			const FSlateRect Bounds = First.GetPaintGeometry().GetRenderBoundingRect();
			EXPECT_NEAR(Bounds.Left, 10.0, 1e-3);
			EXPECT_NEAR(Bounds.Top, 0.0, 1e-3);
			EXPECT_NEAR(Bounds.Right, 30.0, 1e-3);
			EXPECT_NEAR(Bounds.Bottom, 20.0, 1e-3);
			// The ring is the reverse of the filled circles: its fill is transparent and its
			// colour sits in the brush outline. Checking both tint and outline tells the idle ring
			// from the active dot, as their bounds are the same.
			const bool bRing = Case.Shape == ENorvaLabCardShape::IdleRing;
			EXPECT_EQ(First.GetTint(), bRing ? FLinearColor::Transparent : Case.Colour) << int32(Case.Shape);
			EXPECT_EQ(First.GetBrush().OutlineSettings.Color.GetSpecifiedColor(), bRing ? Case.Colour : FLinearColor::Transparent) << int32(Case.Shape);
			continue;
		}
		const TArray<FVector2D>& Points = First.GetPoints();
		ASSERT_EQ(Points.Num(), Case.Points.Num()) << int32(Case.Shape);
		for (int32 Index = 0; Index < Points.Num(); ++Index)
		{
			EXPECT_NEAR(Points[Index].X, Case.Points[Index].X, 1e-4) << int32(Case.Shape) << " point " << Index;
			EXPECT_NEAR(Points[Index].Y, Case.Points[Index].Y, 1e-4) << int32(Case.Shape) << " point " << Index;
		}
		EXPECT_EQ(First.GetTint(), Case.Colour) << int32(Case.Shape);
	}
}
