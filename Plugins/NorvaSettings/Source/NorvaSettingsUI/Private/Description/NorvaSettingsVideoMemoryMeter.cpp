/*
 * Shows video memory use as a heading with an amount, a painted bar, a sentence that may carry a
 * warning icon, and an optional editor note. SetMeter stores the data and RefreshMeter spreads it
 * over the widgets, hiding the parts that have no text. The fractions are limited there, before
 * the bar is repainted, because the bar's paint setup copies them as they stand. A theme pass
 * closes each refresh, since the sentence's colour depends on the stored warning flag.
 */
#include "Description/NorvaSettingsVideoMemoryMeter.h"

#include "Blueprint/WidgetTree.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Description/NorvaSettingsDescriptionPaint.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

namespace
{
using ERole = ENorvaSettingsCoreUIColorRole;

/** Sizes before density. */
constexpr float BarHeight = 16.f;
// Half the bar's height, so the projected marker, which takes the full height, sticks out 4 units
// above and below the track.
constexpr float TrackThickness = 8.f;
constexpr float MarkerWidth = 2.f;
constexpr float SegmentGap = 2.f;

/** Hidden without text, shown (and not hit-tested) with it. */
void ShowForText(UWidget* Widget, const FText& Text)
{
	if (Widget)
	{
		Widget->SetVisibility(Text.IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::SelfHitTestInvisible);
	}
}

void SetTextOf(UTextBlock* Block, const FText& Text)
{
	if (Block)
	{
		Block->SetText(Text);
	}
}

/** The icon's size and its right padding within its line. */
void StyleLineIcon(UWidget* Widget, float Space)
{
	// The cast yields null for a null widget or one of another class, so callers can pass whatever
	// they find.
	if (UNorvaSettingsCoreUIIcon* Icon = Cast<UNorvaSettingsCoreUIIcon>(Widget))
	{
		Icon->SetSize(20.f);
		if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(Icon->Slot))
		{
			Slot->SetPadding(FMargin(0.f, 0.f, Space, 0.f));
		}
	}
}
} // namespace

UNorvaSettingsVideoMemoryBar::UNorvaSettingsVideoMemoryBar() { SetVisibility(ESlateVisibility::HitTestInvisible); }

// Copies colours, sizes and fractions into the callback, so a changed fraction needs a new setup
// before it shows.
void UNorvaSettingsVideoMemoryBar::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	// Asks for no width of its own; the bar is as wide as its slot makes it, which is why it is
	// added with a filling alignment.
	InCanvas.SetDesiredSize(FVector2D(0.0, BarHeight * D));
	const FLinearColor Track = NorvaSettingsUI::GetSunkenOnSurfaceColor(View);
	const FLinearColor Used = View.GetColor(ERole::Control);
	const FLinearColor Other = View.GetColor(ERole::TextMuted);
	const FLinearColor Marker = View.GetColor(ERole::Pending);
	const double Thickness = TrackThickness * D;
	const double MarkerH = BarHeight * D;
	const double MarkerW = MarkerWidth * D;
	const double Gap = SegmentGap * D;
	const double UsedPart = UsedFraction;
	const double OtherPart = OtherFraction;
	const TOptional<float> Projected = ProjectedFraction;
	InCanvas.SetOnPaint([Track, Used, Other, Marker, Thickness, MarkerH, MarkerW, Gap, UsedPart, OtherPart, Projected](const FGeometry& Geometry,
							FSlateWindowElementList& Elements, int32 Layer, const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FLinearColor& Tint = Style.GetColorAndOpacityTint();
		const FVector2D Size = Geometry.GetLocalSize();
		const double W = Size.X;
		const double Top = (Size.Y - Thickness) / 2.0;
		// Draws one strip centred on the bar's height. Widths of zero or less are skipped, and the
		// segment maths below relies on that. Capturing by reference is fine here because the
		// helper lives only within this paint call.
		const auto Pill = [&](int32 OnLayer, double X, double Width, const FLinearColor& Colour) {
			if (Width > 0.0)
			{
				NorvaSettingsCoreUI::DrawRoundedBox(Elements, OnLayer, Geometry.ToPaintGeometry(FVector2D(X, Top), FVector2D(Width, Thickness)), Colour,
					0.f, false, Tint, Effects);
			}
		};
		// The track covers the full width on the base layer, and the segments lie one layer above
		// it.
		Pill(Layer, 0.0, W, Track);
		const double U = W * UsedPart;
		Pill(Layer + 1, 0.0, U, Used);
		if (OtherPart > 0.0)
		{
			// The gap is left only when there is a used part to separate from. With W 200, used
			// 0.5 and other 0.3 at density 1, the used part ends at 100 and the other one runs
			// from 102 to 162.
			const double Start = U > 0.0 ? U + Gap : 0.0;
			// Cuts the segment at the bar's end, as the gap shifts it right: used 0.5 and other
			// 0.5 of 200 leave 98 units instead of 100. If the gap already passes the end, the
			// width is negative and nothing is drawn.
			Pill(Layer + 1, Start, FMath::Min(W - Start, W * OtherPart), Other);
		}
		if (Projected.IsSet() && W > 0.0)
		{
			// Centres the marker on the projected value, then keeps it inside the bar. With W 200
			// and a marker of 2, a fraction of 0.75 gives 149, while 1.0 gives 199 and is pulled
			// back to 198. The inner Max keeps the upper bound from going negative on a bar
			// narrower than the marker.
			const double X = FMath::Clamp(W * Projected.GetValue() - MarkerW / 2.0, 0.0, FMath::Max(W - MarkerW, 0.0));
			NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer + 1,
				Geometry.ToPaintGeometry(FVector2D(X, (Size.Y - MarkerH) / 2.0), FVector2D(FMath::Min(MarkerW, W), MarkerH)), Marker, 0.f, true,
				Tint, Effects);
		}
	});
}

// The data is kept, not just passed on, because ApplyTheme reads the warning flag again on later
// theme passes.
void UNorvaSettingsVideoMemoryMeter::SetMeter(const FNorvaSettingsVideoMemoryMeter& InMeter)
{
	Meter = InMeter;
	RefreshMeter();
}

void UNorvaSettingsVideoMemoryMeter::BuildDefaultWidgetTree()
{
	const auto Text = [this](const TCHAR* Name) {
		return WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), Name ? FName(Name) : NAME_None);
	};
	const auto Row = [this]() { return WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), NAME_None); };
	const FMargin None(0.f);

	UVerticalBox* Root = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("MeterRoot"));
	WidgetTree->RootWidget = Root;

	UHorizontalBox* Heading = Row();
	NorvaSettingsCoreUI::AddToVerticalBox(Root, Heading, None, ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	LabelText = Text(TEXT("LabelText"));
	// The label fills the spare width, so the amount stays at the right edge.
	NorvaSettingsCoreUI::AddToHorizontalBox(Heading, LabelText, None, ESlateSizeRule::Fill, HAlign_Left, VAlign_Center);
	AmountText = Text(TEXT("AmountText"));
	NorvaSettingsCoreUI::AddToHorizontalBox(Heading, AmountText, None, ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);

	Bar = WidgetTree->ConstructWidget<UNorvaSettingsVideoMemoryBar>(UNorvaSettingsVideoMemoryBar::StaticClass(), FName("Bar"));
	NorvaSettingsCoreUI::AddToVerticalBox(Root, Bar, None, ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);

	UHorizontalBox* Sentence = Row();
	NorvaSettingsCoreUI::AddToVerticalBox(Root, Sentence, None, ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	WarningIcon = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), FName("WarningIcon"));
	WarningIcon->SetIcon(ENorvaSettingsCoreUIIcon::Warning);
	WarningIcon->SetColorRole(ERole::Warning);
	NorvaSettingsCoreUI::AddToHorizontalBox(Sentence, WarningIcon, None, ESlateSizeRule::Automatic, HAlign_Left, VAlign_Top);
	SentenceText = Text(TEXT("SentenceText"));
	SentenceText->SetAutoWrapText(true);
	// The filling slot gives the text a bounded width to wrap in, next to the icon.
	NorvaSettingsCoreUI::AddToHorizontalBox(Sentence, SentenceText, None, ESlateSizeRule::Fill, HAlign_Fill, VAlign_Top);

	// Held as a member so that the note's icon and text can be hidden together. The icon must stay
	// the first child, where ApplyTheme looks for it.
	EditorNoteRow = Row();
	NorvaSettingsCoreUI::AddToVerticalBox(Root, EditorNoteRow, None, ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	UNorvaSettingsCoreUIIcon* NoteIcon = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), NAME_None);
	NoteIcon->SetIcon(ENorvaSettingsCoreUIIcon::Info);
	NoteIcon->SetColorRole(ERole::Accent);
	NorvaSettingsCoreUI::AddToHorizontalBox(EditorNoteRow, NoteIcon, None, ESlateSizeRule::Automatic, HAlign_Left, VAlign_Top);
	EditorNoteText = Text(TEXT("EditorNoteText"));
	EditorNoteText->SetAutoWrapText(true);
	NorvaSettingsCoreUI::AddToHorizontalBox(EditorNoteRow, EditorNoteText, None, ESlateSizeRule::Fill, HAlign_Fill, VAlign_Top);
}

void UNorvaSettingsVideoMemoryMeter::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const ENorvaSettingsCoreUITextRole Caption = ENorvaSettingsCoreUITextRole::Caption;
	NorvaSettingsCoreUI::StyleText(LabelText, View, Caption, ERole::Text);
	NorvaSettingsCoreUI::StyleText(AmountText, View, Caption, ERole::Text);
	NorvaSettingsCoreUI::StyleText(EditorNoteText, View, Caption, ERole::Text);
	// The sentence is muted unless it is a warning, so a change of the flag takes a theme pass to
	// show.
	NorvaSettingsCoreUI::StyleText(SentenceText, View, Caption, Meter.bWarning ? ERole::Text : ERole::TextMuted);
	const float Space = View.GetSizes().Space2 * View.DensityScale;
	StyleLineIcon(WarningIcon, Space);
	StyleLineIcon(EditorNoteRow && EditorNoteRow->GetChildrenCount() > 0 ? EditorNoteRow->GetChildAt(0) : nullptr, Space);
	NorvaSettingsUI::PadAboveInVerticalBox(Bar, Space);
	// The padding goes to the row around the sentence: the text itself sits in a horizontal slot,
	// which the helper would ignore.
	NorvaSettingsUI::PadAboveInVerticalBox(SentenceText ? SentenceText->GetParent() : nullptr, Space);
	NorvaSettingsUI::PadAboveInVerticalBox(EditorNoteRow, Space);
}

// Widgets that are absent are skipped one by one, so a layout may leave some of them out.
void UNorvaSettingsVideoMemoryMeter::RefreshMeter()
{
	SetTextOf(LabelText, Meter.Title);
	SetTextOf(AmountText, Meter.AmountText);
	SetTextOf(SentenceText, Meter.DetailText);
	SetTextOf(EditorNoteText, Meter.EditorNote);
	if (Bar)
	{
		Bar->UsedFraction = FMath::Clamp(Meter.UsedFraction, 0.f, 1.f);
		// Depends on the used fraction being clamped first, as the other part gets at most what is
		// left. Used 0.7 with other 0.5 becomes 0.3, and a negative input becomes 0.
		Bar->OtherFraction = FMath::Max(FMath::Min(1.f - Bar->UsedFraction, Meter.OtherFraction), 0.f);
		// Cleared first, so a marker from the previous data does not stay when the new data has
		// none.
		Bar->ProjectedFraction.Reset();
		if (Meter.bHasProjectedFraction)
		{
			Bar->ProjectedFraction = FMath::Clamp(Meter.ProjectedFraction, 0.f, 1.f);
		}
		// Has to follow the assignments above, because the paint setup copies the fractions.
		Bar->Repaint();
	}
	if (WarningIcon)
	{
		WarningIcon->SetVisibility(Meter.bWarning ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
	}
	ShowForText(SentenceText, Meter.DetailText);
	// Hides the whole row so the info icon goes with its text, and falls back to the text alone
	// when there is no row.
	ShowForText(EditorNoteRow ? static_cast<UWidget*>(EditorNoteRow.Get()) : EditorNoteText.Get(), Meter.EditorNote);
	RefreshTheme();
}
