/*
 * Draws one event, call or value node as a card with a header, pin rows and extra text lines.
 * SetRecord and SetValueNode copy their input into fields, then Rebuild replaces the row widgets
 * and asks for a theme pass. ApplyTheme first fits the scope line, then sizes the rows, then lets
 * FitRows choose between a pin's own row and its wrap row, and at last places the glyphs; each
 * step uses results of the one before. The row arrays run in parallel, so one index means the same
 * pin in all of them.
 */
#include "Panel/NorvaLabNodeCard.h"

#include "Blueprint/WidgetTree.h"
#include "UObject/Package.h"
#include "Components/Panels.h"
#include "Components/Spacer.h"
#include "Components/TextBlock.h"
#include "Fonts/FontMeasure.h"
#include "Framework/Application/SlateApplication.h"
#include "NorvaLabTextFitting.h"
#include "Panel/NorvaLabPinIcon.h"
#include "Widgets/NorvaSettingsCoreUIFocusFrame.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Rendering/SlateRenderer.h"

#define LOCTEXT_NAMESPACE "NorvaLabNodeCard"

namespace
{
using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;

const FString ScopeSeparator = TEXT(" \xC2\xB7 ");

// The returned function outlives this call, so it carries its own copy of the font.
FNorvaLabMeasure MeasureIn(const FSlateFontInfo& Font)
{
	return [Font](const FString& String) { return NorvaLabUI::MeasureStringWidth(String, Font); };
}

/** A struct value drawn as a dotted path: a name, dots, no spaces or quotes, not ending in a dot. */
bool IsDottedPath(const FString& Value)
{
	// "Root.Panel" passes. "1.5" fails on its first character, "Root." on its end, and "Root
	// Panel.A" on the space found in the loop. Three characters are the shortest possible path, as
	// in "a.b".
	if (Value.Len() < 3 || !FChar::IsAlpha(Value[0]) || Value.EndsWith(TEXT(".")))
	{
		return false;
	}
	bool bDot = false;
	for (int32 Index = 0; Index < Value.Len(); ++Index)
	{
		const char C = Value[Index];
		if (C == ' ' || C == '"')
		{
			return false;
		}
		bDot = bDot || C == '.';
	}
	return bDot;
}

// The header parts pass HitTestInvisible, so neither they nor their children take clicks meant for
// the card. Pin rows use the default, which leaves their children open to the pointer.
void Show(UWidget* Widget, bool bShown, ESlateVisibility Shown = ESlateVisibility::SelfHitTestInvisible)
{
	if (Widget)
	{
		Widget->SetVisibility(bShown ? Shown : ESlateVisibility::Collapsed);
	}
}

// Null for a missing widget, a widget without a parent, or a slot of another type; callers skip
// their slot settings in those cases.
template <class TSlot>
TSlot* SlotOf(UWidget* Widget)
{
	return Widget ? Cast<TSlot>(Widget->Slot) : nullptr;
}

/** Where a font's glyphs sit in its line, measured down from the line's top: capitals start at Top, descenders end at Bottom. */
struct FGlyphSpan
{
	float Line = 0.f;
	float Top = 0.f;
	float Bottom = 0.f;
};

// Measures 'H' for the top of the capitals and 'g' for the lowest descender. The result is unset
// when Slate or its renderer is not there, or when a glyph cannot be loaded; PlaceByGlyphs then
// uses no vertical offset.
TOptional<FGlyphSpan> MeasureGlyphSpan(const FSlateFontInfo& Font)
{
	const FSlateRenderer* Renderer = FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetRenderer() : nullptr;
	if (!Renderer)
	{
		return {};
	}
	const float Line = float(Renderer->GetFontMeasureService()->GetMaxCharacterHeight(Font, 1.f));
	const FCharacterEntry Capital = Renderer->GetFontCache()->GetCharacter(Font, 1.f, 'H');
	const FCharacterEntry Descender = Renderer->GetFontCache()->GetCharacter(Font, 1.f, 'g');
	if (Line <= 0.f || !Capital.bValid || !Descender.bValid)
	{
		return {};
	}
	// The baseline is negative: the line's top lies Line + Baseline above it.
	const float Ascent = Line + float(Renderer->GetFontMeasureService()->GetBaseline(Font, 1.f));
	// Example: a line of 20 with baseline -5 has an ascent of 15. An 'H' with offset 11 starts at
	// 15 - 11 = 4, and a 'g' of height 12 with offset 8 ends at 15 + 12 - 8 = 19.
	return FGlyphSpan{Line, Ascent - Capital.VerticalOffset, Ascent + Descender.VSize - Descender.VerticalOffset};
}

/**
 * Centres a text's glyphs, from its capitals to the last line's descenders, in a row of a fixed height. A monospace or
 * caption line is taller than the card's rows, and centring the line box pushed the descenders out of the row, where
 * the value's clip cut them and a wrapped path reached into the next row. The slot gives the text its whole line, so
 * nothing of it is cut; only the empty room above the capitals reaches past the row.
 */
void PlaceByGlyphs(UTextBlock* Text, const FSlateFontInfo& Font, float RowHeight)
{
	UPaddedPanelSlot* Slot = Text ? Cast<UPaddedPanelSlot>(Text->Slot) : nullptr;
	if (!Slot)
	{
		return;
	}
	// Left and right padding are kept. Top and bottom start from 0, so offsets of an earlier pass
	// do not remain when the font cannot be measured or the row height is 0.
	FMargin Padding = Slot->Padding;
	Padding.Top = 0.f;
	Padding.Bottom = 0.f;
	const TOptional<FGlyphSpan> Span = MeasureGlyphSpan(Font);
	if (Span && RowHeight > 0.f)
	{
		// Counting newlines gives the number of lines only because the wrap texts have auto wrap
		// turned off and carry their breaks in the text.
		int32 Breaks = 0;
		for (const char C : Text->GetText().ToString())
		{
			Breaks += C == '\n' ? 1 : 0;
		}
		const float Pitch = Span->Line * Text->LineHeightPercentage;
		// The last line can keep its full height while the lines above it use the reduced pitch,
		// so it is added separately.
		const float LineBox = Pitch * float(Breaks) + (Text->ApplyLineHeightToBottomLine ? Pitch : Span->Line);
		const float Glyphs = Pitch * float(Breaks) + Span->Bottom - Span->Top;
		// Example with one line of 20, glyphs from 4 to 19 and a row of 16: the glyphs are 15 high
		// and Above is 4 - 0.5 = 3.5. The padding becomes -3.5 and -0.5, which puts the glyphs at
		// 0.5 to 15.5. Both paddings plus the line box add up to the row height, so the slot
		// neither stretches nor shrinks the row.
		const float Above = Span->Top - (RowHeight - Glyphs) * 0.5f;
		Padding.Top = -Above;
		Padding.Bottom = RowHeight + Above - LineBox;
	}
	Slot->SetPadding(Padding);
}
} // namespace

// Clicking and the accept key both end in SetExpanded. Owners may turn focus off again, as the
// event graph does in its compact form.
UNorvaLabNodeCard::UNorvaLabNodeCard()
{
	bClickable = true;
	bIsFocusable = true;
}

// Replaces the pin data only and touches no widgets, so callers have to call Rebuild afterwards.
void UNorvaLabNodeCard::FillPins(const TArray<FNorvaLabPin>& RecordPins, const FNorvaLabCard* Card)
{
	Pins.Empty();
	for (const FNorvaLabPin& Pin : RecordPins)
	{
		FNorvaLabNodeCardPin Made;
		Made.Name = Pin.Name;
		Made.Value = Pin.Value;
		Made.Family = Pin.Family;
		Made.bInput = Pin.bInput;
		const FNorvaLabCardPin* Note = Card ? Card->FindPin(Pin.Name) : nullptr;
		// The label is the catalog's description of the pin if it has one, otherwise a display
		// name made from the pin's name. Card may be null.
		Made.Label = Note && !Note->Description.IsEmpty() ? Note->Description : NorvaLabCardCatalog::GetPinDisplayName(Pin.Name);
		Pins.Add(Made);
	}
}

// Copies what it needs, so neither the record nor the catalog card has to outlive the call. The
// expanded state is kept from the former record.
void UNorvaLabNodeCard::SetRecord(const FNorvaLabEventRecord& Record, const FNorvaLabCard* Card, bool bInActive)
{
	Kind = Record.Kind;
	Title = Card && !Card->Title.IsEmpty() ? Card->Title : NorvaLabCardCatalog::GetPinDisplayName(Record.Member);
	Category = Card ? Card->Category : FText();
	RepeatCount = Record.Count;
	bActive = bInActive;
	// Drops the scope line that an earlier SetValueNode may have left.
	Lines.Empty();
	ScopeLineIndex = -1;
	FillPins(Record.Pins, Card);
	Rebuild();
}

void UNorvaLabNodeCard::SetValueNode(const FNorvaLabValueNode& Node, const FNorvaLabCard* Card)
{
	Kind = ENorvaLabCardKind::Pure;
	Title = Card && !Card->Title.IsEmpty() ? Card->Title : NorvaLabCardCatalog::GetPinDisplayName(Node.Member);
	Category = Card ? Card->Category : FText();
	// A count below 2 keeps the repeat badge hidden.
	RepeatCount = 1;
	bActive = false;
	FillPins(Node.Pins, Card);
	Lines.Empty();
	ScopeLineIndex = -1;
	// Three cases: a live node shows its own scope line, a node that is no longer live puts "Last
	// focused" in front of it, and one without a scope shows just "Last focused". A live node with
	// an empty scope gets no line at all.
	const FText Scope = Node.bLive			  ? Node.ScopeLine
		: Node.ScopeLine.IsEmpty() ? LOCTEXT("LastFocused", "Last focused")
								   : FText::Format(LOCTEXT("LastFocusedScope", "Last focused \xC2\xB7 {0}"), Node.ScopeLine);
	if (!Scope.IsEmpty())
	{
		// Taken before the add, so it is the index the new line will have. It stays -1 without a
		// scope line, which matches no line in Rebuild.
		ScopeLineIndex = Lines.Num();
		Lines.Add(Scope);
	}
	Rebuild();
}

// Needs a full rebuild, because the expanded state changes the label text written into each pin
// row.
void UNorvaLabNodeCard::SetExpanded(bool bInExpanded)
{
	if (bExpanded != bInExpanded)
	{
		bExpanded = bInExpanded;
		Rebuild();
	}
}

// Needs a rebuild, because the "more" line exists only while a limit is set. A limit of 0 shows
// all pins.
void UNorvaLabNodeCard::SetMaxPins(int32 InMaxPins)
{
	if (MaxPins != InMaxPins)
	{
		MaxPins = InMaxPins;
		Rebuild();
	}
}

void UNorvaLabNodeCard::SetValueCard(bool bInValueCard)
{
	if (bValueCard != bInValueCard)
	{
		bValueCard = bInValueCard;
		Rebuild();
	}
}

// Changes sizes and line fitting but not which rows exist, so a theme refresh is enough. A width
// of 0 or less selects the default width for the kind of card.
void UNorvaLabNodeCard::SetWidth(float InWidth)
{
	if (Width != InWidth)
	{
		Width = InWidth;
		RefreshTheme();
	}
}

// Decides whether the header and the wrap rows may become taller than their usual height or must
// cut their text.
void UNorvaLabNodeCard::SetAllowGrow(bool bInAllowGrow)
{
	if (bAllowGrow != bInAllowGrow)
	{
		bAllowGrow = bInAllowGrow;
		RefreshTheme();
	}
}

// The expanded form adds the family's name in brackets. This makes the label longer and can push a
// value that fitted beside it into its wrap row.
FText UNorvaLabNodeCard::GetPinLabel(const FNorvaLabNodeCardPin& Pin) const
{
	return bExpanded ? FText::Format(LOCTEXT("PinWithType", "{0} ({1})"), Pin.Label, NorvaLabCardCatalog::GetPinFamilyText(Pin.Family)) : Pin.Label;
}

// An explicit width wins over the defaults. For example, a width of 440 at density 1.5 gives 660,
// while an unset width on a value card gives 450.
float UNorvaLabNodeCard::GetCardWidth(float DensityScale) const
{
	const float Unscaled = Width > 0.f ? Width : bValueCard ? 300.f : IsPure() ? 280.f : 320.f;
	return Unscaled * DensityScale;
}

// Tells whether AddPinRow took the row's value for a dotted path; in value cards such rows get
// other heights than the rest.
bool UNorvaLabNodeCard::HasPathValue(int32 RowIndex) const
{
	return PathValues.ContainsByPredicate([RowIndex](const FNorvaLabNodeCardPathValue& Path) { return Path.RowIndex == RowIndex; });
}

// Builds the frame and the header. Rows stays empty here and is filled by Rebuild, since its
// content depends on the record.
void UNorvaLabNodeCard::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	WidthBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("WidthBox"));
	WidgetTree->RootWidget = WidthBox;
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("Root"));
	WidthBox->SetContent(Root);
	Body = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Body"));
	Outline = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Outline"));
	// The outline covers the whole card, so it must let the pointer through to what lies beneath.
	Outline->SetVisibility(ESlateVisibility::HitTestInvisible);
	FocusFrame = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIFocusFrame>(UNorvaSettingsCoreUIFocusFrame::StaticClass(), FName("FocusFrame"));
	FocusFrame->SetRadius(ENorvaSettingsCoreUIRadius::Medium);
	// The order sets the layering: the outline paints over the body, and the focus frame over
	// both.
	for (UWidget* Layer : TArray<UWidget*>{Body, Outline, FocusFrame})
	{
		UOverlaySlot* Slot = Root->AddChildToOverlay(Layer);
		Slot->SetHorizontalAlignment(HAlign_Fill);
		Slot->SetVerticalAlignment(VAlign_Fill);
	}

	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Column"));
	Body->SetContent(Column);
	Header = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Header"));
	AddToVerticalBox(Column, Header, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	Rows = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Rows"));
	AddToVerticalBox(Column, Rows, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);

	HeaderBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("HeaderBox"));
	Header->SetContent(HeaderBox);
	UOverlay* HeaderLayers = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("HeaderLayers"));
	HeaderBox->SetContent(HeaderLayers);
	UHorizontalBox* HeaderRow = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("HeaderRow"));
	UOverlaySlot* RowSlot = HeaderLayers->AddChildToOverlay(HeaderRow);
	RowSlot->SetHorizontalAlignment(HAlign_Fill);
	RowSlot->SetVerticalAlignment(VAlign_Center);
	Stripe = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Stripe"));
	// The stripe lies over the header row instead of above it, so switching it on does not change
	// the header's height.
	UOverlaySlot* StripeSlot = HeaderLayers->AddChildToOverlay(Stripe);
	StripeSlot->SetHorizontalAlignment(HAlign_Fill);
	StripeSlot->SetVerticalAlignment(VAlign_Top);

	NodeIcon = WidgetTree->ConstructWidget<UNorvaLabPinIcon>(UNorvaLabPinIcon::StaticClass(), FName("NodeIcon"));
	AddToHorizontalBox(HeaderRow, NodeIcon, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
	UVerticalBox* Titles = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Titles"));
	AddToHorizontalBox(HeaderRow, Titles, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	TitleText = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("TitleText"));
	CategoryText = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("CategoryText"));
	for (UNorvaSettingsCoreUIText* Text : {TitleText, CategoryText})
	{
		Text->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
		Text->SetClipping(EWidgetClipping::OnDemand);
		AddToVerticalBox(Titles, Text, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	}
	Badge = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Badge"));
	AddToHorizontalBox(HeaderRow, Badge, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
	BadgeText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("BadgeText"));
	Badge->SetContent(BadgeText);
	DelegatePin = WidgetTree->ConstructWidget<UNorvaLabPinIcon>(UNorvaLabPinIcon::StaticClass(), FName("DelegatePin"));
	DelegatePin->Shape = ENorvaLabCardShape::Delegate;
	AddToHorizontalBox(HeaderRow, DelegatePin, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
}

void UNorvaLabNodeCard::Rebuild()
{
	// The setters may run before the tree exists. Their data is already stored in the fields by
	// then, so nothing is lost by leaving here.
	if (!Rows || !WidgetTree)
	{
		return;
	}
	// A designed tree may leave out any of the header's widgets.
	if (TitleText)
	{
		TitleText->SetText(Title);
	}
	if (CategoryText)
	{
		CategoryText->SetText(Category);
	}
	Show(CategoryText, !Category.IsEmpty(), ESlateVisibility::HitTestInvisible);
	Show(Stripe, bActive, ESlateVisibility::HitTestInvisible);
	if (BadgeText)
	{
		BadgeText->SetText(FText::Format(LOCTEXT("Merged", "\xC3\x97{0}"), FText::AsNumber(RepeatCount)));
	}
	Show(Badge, RepeatCount >= 2, ESlateVisibility::HitTestInvisible);
	Show(DelegatePin, Kind == ENorvaLabCardKind::Event, ESlateVisibility::HitTestInvisible);
	Show(NodeIcon, !IsPure(), ESlateVisibility::HitTestInvisible);
	if (NodeIcon)
	{
		NodeIcon->Shape = Kind == ENorvaLabCardKind::Event ? ENorvaLabCardShape::EventIcon : ENorvaLabCardShape::FunctionIcon;
		NodeIcon->Family = ENorvaLabPinFamily::String;
		NodeIcon->RefreshCanvas();
	}

	// The old rows leave the tree, and free their names for the new ones.
	TArray<UWidget*> Dropped;
	// The widgets are collected before the rows are cleared, because afterwards they can no longer
	// be reached through Rows. Rows itself is left out, since it stays in use.
	WidgetTree->ForWidgetAndChildren(Rows, [this, &Dropped](UWidget* Widget) {
		if (Widget != Rows)
		{
			Dropped.Add(Widget);
		}
	});
	Rows->ClearChildren();
	for (UWidget* Widget : Dropped)
	{
		// New rows reuse names such as PinBox0. Moving the old widgets to the transient package
		// keeps the names from clashing within the widget tree.
		Widget->Rename(nullptr, GetTransientPackage());
	}
	// These arrays and pointers refer to the dropped widgets. They must be empty before new rows
	// are added, because AddPinRow and AddLine take the next row number from the array sizes.
	MonoTexts.Empty();
	PathValues.Empty();
	LineBoxes.Empty();
	PinBoxes.Empty();
	WrapBoxes.Empty();
	ValueTexts.Empty();
	WrapTexts.Empty();
	MoreBox = nullptr;
	MoreText = nullptr;
	ExecBox = nullptr;
	ScopeLineBox = nullptr;
	ScopeLineText = nullptr;
	LastLineLabel = nullptr;

	using namespace NorvaSettingsCoreUI;
	if (!IsPure())
	{
		ExecBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("ExecBox"));
		AddToVerticalBox(Rows, ExecBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
		UHorizontalBox* ExecRow = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("ExecRow"));
		ExecBox->SetContent(ExecRow);
		const auto ExecIcon = [this](const TCHAR* Name) {
			UNorvaLabPinIcon* Icon = WidgetTree->ConstructWidget<UNorvaLabPinIcon>(UNorvaLabPinIcon::StaticClass(), FName(Name));
			Icon->Shape = ENorvaLabCardShape::Exec;
			Icon->Size = 12.f;
			return Icon;
		};
		// An event only starts a chain; a call is a link in one.
		if (Kind == ENorvaLabCardKind::Call)
		{
			AddToHorizontalBox(ExecRow, ExecIcon(TEXT("ExecIn")), FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
		}
		// The spacer fills the row and so pushes the outgoing exec icon to the right edge, whether
		// or not there is an incoming one.
		AddToHorizontalBox(ExecRow, WidgetTree->ConstructWidget<USpacer>(USpacer::StaticClass(), FName("ExecSpace")), FMargin(0.f), ESlateSizeRule::Fill,
			HAlign_Fill, VAlign_Center);
		AddToHorizontalBox(ExecRow, ExecIcon(TEXT("ExecOut")), FMargin(0.f, 0.f, 6.f, 0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
	}
	for (const FNorvaLabNodeCardPin& Pin : Pins)
	{
		AddPinRow(Pin);
	}
	// The line is created empty. FitRows writes its number and hides it when no pin had to be left
	// out.
	if (MaxPins > 0 && !IsPure())
	{
		const TPair<USizeBox*, UNorvaSettingsCoreUIText*> More = AddLine(FText());
		MoreBox = More.Key;
		MoreText = More.Value;
	}
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		const TPair<USizeBox*, UNorvaSettingsCoreUIText*> Line = AddLine(Lines[Index]);
		// ScopeLineIndex counts in Lines, not in LineBoxes, where the "more" line may already hold
		// the first place. The widgets are therefore remembered directly.
		if (Index == ScopeLineIndex)
		{
			ScopeLineBox = Line.Key;
			ScopeLineText = Line.Value;
		}
	}
	// The new rows have neither heights nor a mono font yet; the theme pass supplies both and fits
	// the values.
	RefreshTheme();
}

void UNorvaLabNodeCard::AddPinRow(const FNorvaLabNodeCardPin& Pin)
{
	using namespace NorvaSettingsCoreUI;
	// Rebuild adds the pins in order, so this number is also the index in Pins. The box, value and
	// wrap arrays get one entry each per call and must stay in step.
	const int32 Row = PinBoxes.Num();
	USizeBox* PinBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(*FString::Printf("PinBox%d", Row)));
	PinBoxes.Add(PinBox);
	AddToVerticalBox(Rows, PinBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	UHorizontalBox* Line = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(*FString::Printf("PinRow%d", Row)));
	PinBox->SetContent(Line);

	UNorvaLabPinIcon* Icon = WidgetTree->ConstructWidget<UNorvaLabPinIcon>(UNorvaLabPinIcon::StaticClass(), FName(*FString::Printf("PinIcon%d", Row)));
	Icon->Family = Pin.Family;
	const bool bDelegate = Pin.Family == ENorvaLabPinFamily::Delegate;
	Icon->Shape = bDelegate ? ENorvaLabCardShape::Delegate : ENorvaLabCardShape::Pin;
	Icon->Size = bDelegate ? 8.f : 10.f;
	UNorvaSettingsCoreUIText* Label =
		WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName(*FString::Printf("PinLabel%d", Row)));
	Label->SetRoles(ETextRole::Caption, ERole::Text);
	Label->SetText(GetPinLabel(Pin));
	UTextBlock* Value = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(*FString::Printf("PinValue%d", Row)));
	Value->SetText(FText::FromString(Pin.Value));
	Value->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	Value->SetClipping(EWidgetClipping::ClipToBounds);
	MonoTexts.Add(Value);
	ValueTexts.Add(Value);
	if (Pin.Family == ENorvaLabPinFamily::Struct && IsDottedPath(Pin.Value))
	{
		// Fitted at its dots later; a plain ellipsis would cut the tail that tells it apart.
		Value->SetTextOverflowPolicy(ETextOverflowPolicy::Clip);
		// The full path is kept here, because the text widget may later hold a shortened or broken
		// version of it.
		PathValues.Add({Row, Pin.Label, Pin.Value});
	}

	USizeBox* WrapBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(*FString::Printf("WrapBox%d", Row)));
	// Each pin row is followed by its own wrap row, which stays collapsed until FitRows moves a
	// value into it.
	WrapBox->SetVisibility(ESlateVisibility::Collapsed);
	WrapBoxes.Add(WrapBox);
	UTextBlock* Wrap = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(*FString::Printf("WrapText%d", Row)));
	Wrap->SetClipping(EWidgetClipping::ClipToBounds);
	Wrap->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	WrapBox->SetContent(Wrap);
	MonoTexts.Add(Wrap);
	WrapTexts.Add(Wrap);
	AddToVerticalBox(Rows, WrapBox, FMargin(0.f, 0.f, 12.f, 0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);

	// Negative paddings put the icons on the card's edges.
	if (Pin.bInput)
	{
		// At density 1 the rows start 12 units inside the card, so -17 puts the icon 5 units
		// outside, which is half of a 10-unit pin icon. An output needs only -5, because the rows
		// have no padding on the right.
		AddToHorizontalBox(Line, Icon, FMargin(-17.f, 0.f, 6.f, 0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
		AddToHorizontalBox(Line, Label, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
		AddToHorizontalBox(Line, Value, FMargin(6.f, 0.f, 12.f, 0.f), ESlateSizeRule::Fill, HAlign_Right, VAlign_Center);
	}
	else
	{
		AddToHorizontalBox(Line, Label, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
		AddToHorizontalBox(Line, Value, FMargin(6.f, 0.f, 6.f, 0.f), ESlateSizeRule::Fill, HAlign_Right, VAlign_Center);
		AddToHorizontalBox(Line, Icon, FMargin(6.f, 0.f, -5.f, 0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
	}
}

// Adds a muted text row and returns both its box and its label, so the caller can keep them for
// later changes.
TPair<USizeBox*, UNorvaSettingsCoreUIText*> UNorvaLabNodeCard::AddLine(const FText& Text)
{
	using namespace NorvaSettingsCoreUI;
	const int32 Index = LineBoxes.Num();
	USizeBox* Box = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(*FString::Printf("LineBox%d", Index)));
	LineBoxes.Add(Box);
	AddToVerticalBox(Rows, Box, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	UHorizontalBox* Line = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(*FString::Printf("Line%d", Index)));
	Box->SetContent(Line);
	UNorvaSettingsCoreUIText* Label =
		WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName(*FString::Printf("LineLabel%d", Index)));
	Label->SetRoles(ETextRole::Caption, ERole::TextMuted);
	Label->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	Label->SetClipping(EWidgetClipping::OnDemand);
	Label->SetText(Text);
	AddToHorizontalBox(Line, Label, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	LastLineLabel = Label;
	return {Box, Label};
}

void UNorvaLabNodeCard::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	using namespace NorvaSettingsCoreUI;
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	StyleBorder(Body, View, ENorvaSettingsCoreUIRadius::Medium, View.GetColor(ERole::Surface), FLinearColor::Transparent, 0.f);
	StyleBorder(Outline, View, ENorvaSettingsCoreUIRadius::Medium, FLinearColor::Transparent, View.GetColor(ERole::Outline),
		View.bHighContrast ? 2.f : View.GetShape().HairlineWidth);
	StyleBorder(Header, View, ENorvaSettingsCoreUIRadius::Medium, View.GetColor(ERole::SurfaceRaised), FLinearColor::Transparent, 0.f);
	StyleBorder(Stripe, View, ENorvaSettingsCoreUIRadius::None, View.GetColor(ERole::Accent), FLinearColor::Transparent, 0.f);
	StyleBorder(Badge, View, ENorvaSettingsCoreUIRadius::Pill, View.GetColor(ERole::KeyCap), FLinearColor::Transparent, 0.f);
	if (TitleText)
	{
		TitleText->SetRoles(ETextRole::Button, ERole::Text);
	}
	if (CategoryText)
	{
		CategoryText->SetRoles(ETextRole::Caption, ERole::TextMuted);
	}
	StyleText(BadgeText, View, ETextRole::Caption, ERole::KeyCapText);
	const FSlateFontInfo Mono = NorvaLabUI::MakeMonoFont(View, ETextRole::Caption);
	for (UTextBlock* Text : MonoTexts)
	{
		Text->SetFont(Mono);
		Text->SetColorAndOpacity(View.GetColor(ERole::Text));
	}
	// The breaks come from FitRows as newlines. A second, automatic wrap would add lines that the
	// row heights and PlaceByGlyphs do not count.
	for (UTextBlock* Text : WrapTexts)
	{
		Text->SetAutoWrapText(false);
	}
	// Comes before the row heights and FitRows, as both depend on the ScopeLineRows it sets.
	FitScopeLine(View);
	if (FocusFrame)
	{
		// The frame is hidden during touch input even if the card holds the focus.
		FocusFrame->SetFocusShown(bFocused && !IsUsingTouch());
	}
	// Without the default tree the sizes and paddings are left alone, and only the values are
	// fitted to their rows.
	if (!bTreeBuilt || !WidthBox)
	{
		FitRows(View);
		return;
	}

	WidthBox->SetWidthOverride(GetCardWidth(D));
	Body->SetPadding(FMargin(0.f));
	Header->SetPadding(FMargin(12.f * D, 0.f));
	const float HeaderHeight = (bValueCard ? 44.f : IsPure() ? 48.f : 52.f) * D;
	// Both branches also undo the other's setting, since the card can switch between growing and
	// fixed height. A growing header treats the height as a minimum and wraps its texts instead of
	// cutting them.
	if (bAllowGrow)
	{
		HeaderBox->ClearHeightOverride();
		HeaderBox->SetMinDesiredHeight(HeaderHeight);
	}
	else
	{
		HeaderBox->SetHeightOverride(HeaderHeight);
		HeaderBox->ClearMinDesiredHeight();
	}
	for (UNorvaSettingsCoreUIText* Text : {TitleText, CategoryText})
	{
		Text->SetAutoWrapText(bAllowGrow);
		Text->SetTextOverflowPolicy(bAllowGrow ? ETextOverflowPolicy::Clip : ETextOverflowPolicy::Ellipsis);
	}
	// A negative inset reaches over the header's padding.
	const float Inset = View.GetRadius(ENorvaSettingsCoreUIRadius::Medium) - 12.f * D;
	if (UOverlaySlot* StripeSlot = SlotOf<UOverlaySlot>(Stripe))
	{
		StripeSlot->SetPadding(FMargin(Inset, 0.f, Inset, 0.f));
	}
	// The stripe has no content, so its padding alone gives it its height of 3 units.
	Stripe->SetPadding(FMargin(0.f, 1.5f * D));
	NodeIcon->Size = 16.f;
	NodeIcon->RefreshCanvas();
	if (UHorizontalBoxSlot* IconSlot = SlotOf<UHorizontalBoxSlot>(NodeIcon))
	{
		IconSlot->SetPadding(FMargin(0.f, 0.f, Sizes.Space2 * D, 0.f));
	}
	Badge->SetPadding(FMargin(Sizes.Space2 * D, 0.f));
	if (UHorizontalBoxSlot* BadgeSlot = SlotOf<UHorizontalBoxSlot>(Badge))
	{
		BadgeSlot->SetPadding(FMargin(Sizes.Space2 * D, 0.f));
		BadgeSlot->SetVerticalAlignment(VAlign_Center);
	}
	DelegatePin->Size = 8.f;
	DelegatePin->RefreshCanvas();
	// A card with a pin limit has no room above or below its rows; other cards get a small space,
	// or 12 units when pure.
	const float V = (IsPure() ? 12.f : MaxPins == 0 ? Sizes.Space1 : 0.f) * D;
	if (UVerticalBoxSlot* RowsSlot = SlotOf<UVerticalBoxSlot>(Rows))
	{
		RowsSlot->SetPadding(FMargin(12.f * D, V, 0.f, V));
	}

	TArray<TPair<USizeBox*, float>> FixedRows;
	for (UWidget* Child : Rows->GetAllChildren())
	{
		USizeBox* Box = Cast<USizeBox>(Child);
		if (!Box)
		{
			continue;
		}
		// A row's kind is known only from the array that holds its box. Boxes found in none of the
		// cases below keep the default height.
		const int32 WrapRow = WrapBoxes.Find(Box);
		const int32 PinRow = PinBoxes.Find(Box);
		float H = IsPure() ? 26.f : 28.f;
		float PadY = 0.f;
		if (Box == ExecBox)
		{
			H = 12.f;
		}
		else if (LineBoxes.Contains(Box))
		{
			H = Box == ScopeLineBox && bValueCard ? 20.f * ScopeLineRows : 20.f;
		}
		else if (WrapRow != INDEX_NONE)
		{
			// In a value card the scope line and a wrapped path share three lines: one and two, or
			// two and one. FitRows uses the same split when it breaks the path, so the two have to
			// change together.
			H = bValueCard ? 20.f * (HasPathValue(WrapRow) && ScopeLineRows < 2 ? 2.f : 1.f) : IsPure() ? 20.f : 28.f;
		}
		else if (PinRow != INDEX_NONE && bValueCard)
		{
			// A path row shows only its label, as the value sits in the wrap row below, so it is
			// lower and has no padding. Other rows of a value card take 24 plus 6 above and below,
			// which makes 36.
			H = HasPathValue(PinRow) ? 20.f : 24.f;
			PadY = HasPathValue(PinRow) ? 0.f : 6.f;
		}
		H *= D;
		if (WrapRow != INDEX_NONE && bAllowGrow)
		{
			Box->ClearHeightOverride();
			Box->SetMinDesiredHeight(H);
			// A height of 0 tells PlaceByGlyphs to reset the vertical padding and not to centre,
			// because this row has no fixed height to centre in.
			FixedRows.Add({Box, 0.f});
		}
		else
		{
			Box->SetHeightOverride(H);
			Box->ClearMinDesiredHeight();
			if (WrapRow != INDEX_NONE || PinRow != INDEX_NONE)
			{
				FixedRows.Add({Box, H});
			}
		}
		if (UVerticalBoxSlot* Slot = SlotOf<UVerticalBoxSlot>(Box))
		{
			// A wrap row outside a value card keeps the right padding it got in AddPinRow.
			if (WrapRow == INDEX_NONE)
			{
				Slot->SetPadding(FMargin(0.f, PadY * D, 0.f, PadY * D));
			}
			else if (bValueCard)
			{
				Slot->SetPadding(FMargin(0.f, 4.f, 12.f, 0.f));
			}
		}
	}
	FitRows(View);

	// After the fit, which decides how many lines each wrap row holds; a row that grows takes its lines as they are.
	const FSlateFontInfo Caption = View.GetFont(ETextRole::Caption);
	for (const TPair<USizeBox*, float>& Row : FixedRows)
	{
		UWidget* Content = Row.Key->GetContent();
		TArray<UWidget*> Texts = {Content};
		// A pin row holds its texts in a horizontal box, while a wrap box holds its text directly.
		// The icons among the children fail the cast below and are skipped.
		if (const UHorizontalBox* Line = Cast<UHorizontalBox>(Content))
		{
			Texts = Line->GetAllChildren();
		}
		for (UWidget* Widget : Texts)
		{
			if (UTextBlock* Text = Cast<UTextBlock>(Widget))
			{
				PlaceByGlyphs(Text, MonoTexts.Contains(Text) ? Mono : Caption, Row.Value);
			}
		}
	}
}

// Fits the scope line of a value card into one or two lines and records the number in
// ScopeLineRows. It also sets the line height of the wrap texts, which a value card packs more
// tightly.
void UNorvaLabNodeCard::FitScopeLine(const FNorvaSettingsCoreUIThemeView& View)
{
	ScopeLineRows = 1;
	const float D = View.DensityScale;
	if (bValueCard && ScopeLineText)
	{
		// Starts from the stored line where there is one, because the widget may still hold the
		// breaks of an earlier fit for another width.
		const FText Shown = Lines.IsValidIndex(ScopeLineIndex) ? Lines[ScopeLineIndex] : ScopeLineText->GetText();
		const FString T = Shown.ToString();
		// The default width of 300 at density 1 leaves 300 - 24 - 4 = 272 for the text.
		const float W = D * (Width > 0.f ? Width : 300.f) - 24.f * D - 4.f * D;
		const FSlateFontInfo Caption = View.GetFont(ETextRole::Caption);
		TArray<FString> Parts = NorvaLabUI::GroupFromEnd(T, ScopeSeparator, W, MeasureIn(Caption));
		ScopeLineRows = Parts.Num() <= 1 ? 1 : 2;
		// The card has room for two scope lines at most, so three groups A, B and C become "A, B"
		// joined by the separator, and C.
		if (Parts.Num() > 2)
		{
			// The tail keeps its line; everything before it shares the first.
			const FString Last = Parts.Last();
			Parts.Pop();
			Parts = {NorvaLabUI::JoinLines(Parts, ScopeSeparator), Last};
		}
		ScopeLineText->SetText(ScopeLineRows == 1 ? Shown : FText::FromString(NorvaLabUI::JoinLines(Parts, TEXT("\n"))));
		ScopeLineText->SetWrapTextAt(W);
		ScopeLineText->SetTextOverflowPolicy(ScopeLineRows == 1 ? ETextOverflowPolicy::Ellipsis : ETextOverflowPolicy::MultilineEllipsis);
		const float L = NorvaSettingsCoreUI::GetLineHeight(Caption, 1.f);
		// The second value squeezes the line to 20 units: a measured height of 25 at density 1
		// gives 0.8.
		ScopeLineText->SetSizeOverrides(0.f, 20.f * D / FMath::Max(L, 1.f));
		if (UHorizontalBoxSlot* Slot = SlotOf<UHorizontalBoxSlot>(ScopeLineText))
		{
			// A font line taller than 20 units would make the text larger than its row. With a
			// height of 25 the bottom padding is -5, which takes the surplus back.
			Slot->SetPadding(FMargin(0.f, 0.f, 12.f * D, L - 20.f * D > 0.f ? -(L - 20.f * D) : 0.f));
			Slot->SetVerticalAlignment(VAlign_Top);
		}
	}
	const float Lm = NorvaSettingsCoreUI::GetLineHeight(NorvaLabUI::MakeMonoFont(View, ETextRole::Caption), 1.f);
	for (UTextBlock* Text : WrapTexts)
	{
		Text->SetLineHeightPercentage(bValueCard ? 20.f * D / FMath::Max(Lm, 1.f) : 1.f);
		// The last line keeps its full height, so its descenders have room; PlaceByGlyphs takes
		// this into account.
		Text->SetApplyLineHeightToBottomLine(false);
		// In a value card the tight lines reach past their box, so clipping there would cut
		// glyphs.
		Text->SetClipping(bValueCard ? EWidgetClipping::Inherit : EWidgetClipping::ClipToBounds);
	}
}

// Decides for each pin whether its value stands beside the label or in the wrap row below, then
// applies the pin limit. It measures with the fonts that ApplyTheme sets, as other fonts would
// give wrong breaks.
void UNorvaLabNodeCard::FitRows(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const float C = GetCardWidth(D);
	const FNorvaLabMeasure InCaption = MeasureIn(View.GetFont(ETextRole::Caption));
	const FNorvaLabMeasure InMono = MeasureIn(NorvaLabUI::MakeMonoFont(View, ETextRole::Caption));
	// The pins may be set before their widgets exist, so the smallest count bounds each index used
	// below.
	const int32 Count = FMath::Min(Pins.Num(), FMath::Min(ValueTexts.Num(), WrapTexts.Num()));
	TArray<bool> Wrapped;
	Wrapped.SetNum(Count);
	// Moves a value into the wrap row. The value beside the label is emptied, so it does not
	// appear twice.
	const auto WrapRow = [&](int32 Row, const FString& Text) {
		ValueTexts[Row]->SetText(FText());
		WrapTexts[Row]->SetText(FText::FromString(Text));
		Wrapped[Row] = true;
	};
	if (bAllowGrow && (!IsPure() || bValueCard))
	{
		for (int32 Row = 0; Row < Count; ++Row)
		{
			const FString& Value = Pins[Row].Value;
			const float E = InCaption(GetPinLabel(Pins[Row]).ToString());
			// With a card of 440 at density 1 and a label of 100 the value may be 440 - 24 - 100 -
			// 5 - 4 = 307 wide. In the wrap row it no longer shares the line with the label and
			// gets 412.
			if (InMono(Value) > C - 24.f * D - E - 5.f * D - 4.f * D)
			{
				WrapRow(Row, NorvaLabUI::JoinLines(NorvaLabUI::WrapTextToLines(Value, C - 24.f * D - 4.f * D, ENorvaLabBreakMode::Path, InMono), TEXT("\n")));
			}
			else
			{
				ValueTexts[Row]->SetText(FText::FromString(Value));
			}
		}
	}
	else
	{
		// Without growing, only dotted paths are refitted here. Other values keep the text from
		// AddPinRow and end in an ellipsis if they are too long.
		for (const FNorvaLabNodeCardPathValue& Path : PathValues)
		{
			if (Path.RowIndex < 0 || Path.RowIndex >= Count)
			{
				continue;
			}
			if (bValueCard)
			{
				// A value card puts its paths below the label even if they are short. The path may
				// use two lines unless the scope line already took two.
				WrapRow(Path.RowIndex, NorvaLabUI::WrapDottedPath(Path.Value, C - 24.f * D - 4.f * D, ScopeLineRows <= 1 ? 2 : 1, InMono));
				continue;
			}
			const float F = InCaption(Path.Label.ToString());
			bool bFits = true;
			// The head of the path is shortened, because its end tells similar values apart. The
			// row beside the label is tried first, and the wider wrap row only if bFits comes back
			// false.
			const FString Elided = NorvaLabUI::ElideDottedPathHead(Path.Value, C - 24.f * D - F - 5.f * D - 4.f * D, InMono, &bFits);
			if (bFits)
			{
				ValueTexts[Path.RowIndex]->SetText(FText::FromString(Elided));
			}
			else
			{
				WrapRow(Path.RowIndex, NorvaLabUI::ElideDottedPathHead(Path.Value, C - 24.f * D - 4.f * D, InMono));
			}
		}
	}

	// The row budget: a wrapped row costs two; once a row is left out, so is every row after it.
	int32 Used = 0, Hidden = 0;
	for (int32 Row = 0; Row < Count && Row < PinBoxes.Num() && Row < WrapBoxes.Num(); ++Row)
	{
		// Example with a limit of 2 and costs 1, 2, 1: the first row uses 1, the second would
		// reach 3 and is hidden. The third is hidden too although it would fit, so the shown pins
		// stay an unbroken start of the list and the line reads "+2 more".
		const int32 Cost = Wrapped[Row] && !IsPure() ? 2 : 1;
		const bool bHide = Hidden > 0 || (MaxPins > 0 && Used + Cost > MaxPins);
		// Set for shown rows too, because an earlier pass with other widths or values may have
		// hidden them.
		Show(PinBoxes[Row], !bHide);
		Show(WrapBoxes[Row], !bHide && Wrapped[Row]);
		if (bHide)
		{
			++Hidden;
		}
		else
		{
			Used += Cost;
		}
	}
	if (MoreBox)
	{
		Show(MoreBox, Hidden >= 1);
		MoreText->SetText(FText::Format(LOCTEXT("MorePins", "+{0} more"), FText::AsNumber(Hidden)));
	}
}

void UNorvaLabNodeCard::DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	OutItem.Name = Title;
	FText Spoken;
	const auto Append = [&Spoken](const FText& Part) {
		Spoken = Spoken.IsEmpty() ? Part : FText::Format(LOCTEXT("PartSeparator", "{0}. {1}"), Spoken, Part);
	};
	// Reads the stored pins, not the widgets, so pins hidden by the limit and shortened paths are
	// still spoken in full.
	for (const FNorvaLabNodeCardPin& Pin : Pins)
	{
		// Two pins come out as "Health, 50. Armor, 20": a comma between label and value, and a
		// full stop between parts.
		Append(FText::Format(LOCTEXT("PinSpoken", "{0}, {1}"), Pin.Label, FText::FromString(Pin.Value)));
	}
	for (const FText& Line : Lines)
	{
		Append(Line);
	}
	OutItem.Value = Spoken;
	if (bExpanded)
	{
		OutItem.Hints.Add(LOCTEXT("Expanded", "expanded"));
	}
}

void UNorvaLabNodeCard::NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnAddedToFocusPath(InFocusEvent);
	// The flag has to be set before the refresh, as ApplyTheme reads it to show or hide the focus
	// frame.
	bFocused = true;
	RefreshTheme();
}

void UNorvaLabNodeCard::NativeOnRemovedFromFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnRemovedFromFocusPath(InFocusEvent);
	bFocused = false;
	RefreshTheme();
}

FReply UNorvaLabNodeCard::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	// Repeats are left to the base class; otherwise holding the key down would open and close the
	// card over and over.
	if (!InKeyEvent.IsRepeat() && NorvaSettingsCoreUI::GetNavigationAction(InKeyEvent) == EUINavigationAction::Accept)
	{
		SetExpanded(!bExpanded);
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
		return FReply::Handled();
	}
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

// The same toggle as the accept key in NativeOnKeyDown, but without playing a sound itself.
void UNorvaLabNodeCard::HandleClicked() { SetExpanded(!bExpanded); }

#undef LOCTEXT_NAMESPACE
