/*
 * Shows a card about one change, with its old and new value, a counter and key hints, and paints a
 * fading frame around the subject in the world. Refresh copies the mode, texts and counts into the
 * widgets and ends in Layout, which sizes and places the card within FreeArea. UpdateAvoid adds a
 * downward offset when other rectangles are in the way. Presses try the tour hints first and then
 * a compare hold, which the showpiece subsystem begins and ends. The bPressed flags carry that
 * hold from press to release or lost capture.
 */
#include "Showpiece/NorvaLabChangeCard.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Dock/NorvaLabKeyHint.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "NorvaLabHighlightDrawing.h"
#include "NorvaLabProjection.h"
#include "Showpiece/NorvaLabShowpieceSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "NorvaLabShowpieceWidgets.h"

using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;

using NorvaLabShowpiece::BoldLabelFont;
using NorvaLabShowpiece::SetBoxPadding;

namespace
{
// Both widths are before density scaling. Between them the card shrinks with its area; below the
// minimum it is not shown at all.
constexpr float CardMaxWidth = 440.f;
constexpr float CardMinWidth = 240.f;
/** Room the card keeps beside the area it sits in, both sides together. */
constexpr float SideRoom = 72.f;
constexpr float ArrowSize = 16.f;
// Counted from the moment of showing, so the fade-in is included but the fade-out comes on top.
constexpr float HighlightSeconds = 3.f;

// The default state lets the pointer through the widget itself but not through its children.
// Collapsed also gives up the layout space, and null is accepted.
void SetShown(UWidget* Widget, bool bShown, ESlateVisibility Shown = ESlateVisibility::SelfHitTestInvisible)
{
	if (Widget)
	{
		Widget->SetVisibility(bShown ? Shown : ESlateVisibility::Collapsed);
	}
}

bool IsShown(const UWidget* Widget)
{
	// Looks at the widget's own visibility only, not at its parents'.
	return Widget && Widget->GetVisibility() != ESlateVisibility::Collapsed && Widget->GetVisibility() != ESlateVisibility::Hidden;
}

/** The pointer lies on the shown widget. */
bool IsPressOn(const UWidget* Widget, const FPointerEvent& Event)
{
	// The hints are hit-test invisible and get no events of their own, so the position is compared
	// with their geometry by hand. The cached Slate widget is required because there is no usable
	// geometry before it exists.
	return IsShown(Widget) && Widget->GetCachedWidget() && Widget->GetCachedGeometry().IsUnderLocation(Event.GetScreenSpacePosition());
}

} // namespace

#define LOCTEXT_NAMESPACE "NorvaLabChangeCard"

// An area without height means no limit, so the card fits. At density 1, a width of 312 less the
// side room of 72 leaves 240 and just fits, while 311 does not.
bool UNorvaLabChangeCard::CardFits(const FSlateRect& Area, float Density)
{
	if (Area.Top >= Area.Bottom)
	{
		return true;
	}
	return FMath::Min(Area.Right - Area.Left - SideRoom * Density, CardMaxWidth * Density) >= CardMinWidth * Density;
}

// Returns how far R must move down to clear the rectangles. With R from 48 to 148, a rectangle
// from 100 to 200 and a gap of 16, the offset is 200 + 16 - 48 = 168, which puts R at 216. Edges
// that merely touch do not count as overlap. Rects is a copy, so sorting leaves the caller's array
// alone.
float UNorvaLabChangeCard::PushDown(const FSlateRect& R, TArray<FSlateRect> Rects, float Gap)
{
	// Sorting by top makes one pass enough: in R's columns, a rectangle passed over before a push
	// lies wholly above R, and R only moves down from there.
	Rects.Sort([](const FSlateRect& A, const FSlateRect& B) { return A.Top < B.Top; });
	float Offset = 0.f;
	for (const FSlateRect& P : Rects)
	{
		if (R.Left < P.Right && R.Right > P.Left && R.Top + Offset < P.Bottom && R.Bottom + Offset > P.Top)
		{
			Offset = P.Bottom + Gap - R.Top;
		}
	}
	return Offset;
}

// Gives the card's place without AvoidOffset, so UpdateAvoid measures from the home position and
// the offset does not feed back into itself. It also sets bNarrow, which Layout reads right
// afterwards.
FSlateRect UNorvaLabChangeCard::GetCardRect(float Density)
{
	const float D = Density;
	FSlateRect Area = FreeArea;
	float Available = Area.Right - Area.Left - SideRoom * D;
	if (Area.Top >= Area.Bottom)
	{
		// Nothing open beside the card: no limit, from the view's corner.
		Available = TNumericLimits<float>::Max();
		Area = FSlateRect(0.f, 0.f, 0.f, 0.f);
	}
	// At density 1, an area 480 wide leaves 408, so the card is narrow with a margin of 24 and a
	// width of 408. An area of 600 leaves 528, giving a margin of 48 and the full 440.
	bNarrow = Available < CardMaxWidth * D;
	const float Margin = (bNarrow ? 24.f : 48.f) * D;
	const float Left = Area.Left + Margin;
	const float Top = Area.Top + Margin;
	const float Width = FMath::Min(CardMaxWidth * D, Available);
	// Comes from the last measured size of the box. The floor of 1 keeps the rectangle from being
	// empty before the first measurement.
	const float Height = FMath::Max(CardBox ? float(CardBox->GetDesiredSize().Y) : 0.f, 1.f);
	return FSlateRect(Left, Top, Left + Width, Top + Height);
}

// Ramps up, holds and ramps down. With a fade of 0.18, alpha is 0.5 at 0.09 seconds, 1 until 3
// seconds, 0.5 again at 3.09 and 0 from 3.18 on. A motion scale of zero shortens the fade to 0.1,
// and a clock behind ShownAt gives 0.
float UNorvaLabChangeCard::GetHighlightAlpha(float MotionScale) const
{
	const double T = LastTime - ShownAt;
	const double Fade = MotionScale <= 0.f ? 0.1 : 0.18;
	if (T < 0.0 || T >= HighlightSeconds + Fade)
	{
		return 0.f;
	}
	if (T < Fade)
	{
		return float(T / Fade);
	}
	if (T <= HighlightSeconds)
	{
		return 1.f;
	}
	return float(1.0 - (T - HighlightSeconds) / Fade);
}

void UNorvaLabChangeCard::BuildDefaultWidgetTree()
{
	// Lets the pointer through around the card; the plate below is the part that takes presses.
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	const auto MakeText = [this](const TCHAR* Name) { return WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(Name)); };
	const auto MakeHint = [this](const TCHAR* Name, ENorvaLabHintKey Key, const FText& Label) {
		UNorvaLabKeyHint* Hint = WidgetTree->ConstructWidget<UNorvaLabKeyHint>(UNorvaLabKeyHint::StaticClass(), FName(Name));
		Hint->SetKey(Key, Label);
		return Hint;
	};

	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), TEXT("Root"));
	WidgetTree->RootWidget = Root;
	CardBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), TEXT("CardBox"));
	if (UOverlaySlot* Slot = Root->AddChildToOverlay(CardBox))
	{
		Slot->SetPadding(FMargin(0.f));
		Slot->SetHorizontalAlignment(HAlign_Left);
		Slot->SetVerticalAlignment(VAlign_Top);
	}
	Plate = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), TEXT("Plate"));
	// Visible: the card takes the pointer for the hold and the tour's hints.
	Plate->SetVisibility(ESlateVisibility::Visible);
	CardBox->AddChild(Plate);
	UVerticalBox* Lines = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("Lines"));
	Plate->AddChild(Lines);

	UHorizontalBox* Header = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), TEXT("Header"));
	LookText = MakeText(TEXT("LookText"));
	PromptRow = WidgetTree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), TEXT("PromptRow"));
	// The wrap width comes from SetWrapSize in Layout and not from the width the box happens to be
	// given.
	PromptRow->SetExplicitWrapSize(true);
	NorvaSettingsCoreUI::AddToVerticalBox(Lines, Header, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	NorvaSettingsCoreUI::AddToVerticalBox(Lines, LookText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	NorvaSettingsCoreUI::AddToVerticalBox(Lines, PromptRow, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Fill);

	FirstLine = WidgetTree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), TEXT("FirstLine"));
	FirstLine->SetExplicitWrapSize(true);
	CountText = MakeText(TEXT("CountText"));
	NorvaSettingsCoreUI::AddToHorizontalBox(Header, FirstLine, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Top);
	NorvaSettingsCoreUI::AddToHorizontalBox(Header, CountText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Top);

	FirstText = MakeText(TEXT("FirstText"));
	// The arrow and the new value are one child of the wrap box, so they move to the next line
	// together and the arrow is not left behind.
	NowGroup = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), TEXT("NowGroup"));
	for (UWidget* Child : {static_cast<UWidget*>(FirstText.Get()), static_cast<UWidget*>(NowGroup.Get())})
	{
		if (UWrapBoxSlot* Slot = FirstLine->AddChildToWrapBox(Child))
		{
			Slot->SetVerticalAlignment(VAlign_Center);
		}
	}
	Arrow = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), TEXT("Arrow"));
	Arrow->SetIcon(ENorvaSettingsCoreUIIcon::ArrowRight);
	Arrow->SetSize(ArrowSize);
	SecondText = MakeText(TEXT("SecondText"));
	NorvaSettingsCoreUI::AddToHorizontalBox(NowGroup, Arrow, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	NorvaSettingsCoreUI::AddToHorizontalBox(NowGroup, SecondText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);

	AcceptHint = MakeHint(TEXT("AcceptHint"), ENorvaLabHintKey::Accept, LOCTEXT("Next", "Next"));
	CompareHint = MakeHint(TEXT("CompareHint"), ENorvaLabHintKey::Lab, LOCTEXT("HoldToCompare", "Hold to compare"));
	BackHint = MakeHint(TEXT("BackHint"), ENorvaLabHintKey::Back, LOCTEXT("BackToPlay", "Back to play"));
	for (UWidget* Hint : {static_cast<UWidget*>(AcceptHint.Get()), static_cast<UWidget*>(CompareHint.Get()), static_cast<UWidget*>(BackHint.Get())})
	{
		PromptRow->AddChildToWrapBox(Hint);
	}
	// Fills the new widgets from the mode, texts and counts already held, so values set before the
	// tree existed still show.
	Refresh();
}

void UNorvaLabChangeCard::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	if (Plate)
	{
		NorvaSettingsCoreUI::StyleBorder(Plate, View, ENorvaSettingsCoreUIRadius::Large, View.GetColorWithOpacity(ERole::SurfaceRaised, 0.94f),
			View.bHighContrast ? View.GetColor(ERole::Outline) : FLinearColor::Transparent, View.bHighContrast ? 2.f : 0.f);
	}
	for (UTextBlock* Text : {FirstText.Get(), SecondText.Get()})
	{
		if (Text)
		{
			NorvaSettingsCoreUI::StyleText(Text, View, ETextRole::Label, ERole::Text);
			// Must follow StyleText, whose label font this replaces with the bold one.
			Text->SetFont(BoldLabelFont(View));
		}
	}
	NorvaSettingsCoreUI::StyleText(LookText, View, ETextRole::Body, ERole::Text);
	NorvaSettingsCoreUI::StyleText(CountText, View, ETextRole::Caption, ERole::TextMuted);
	if (Arrow)
	{
		Arrow->SetColorRole(ERole::Text);
	}
	if (!bTreeBuilt)
	{
		return;
	}
	SetBoxPadding(Arrow, FMargin(Sizes.Space2 * D, 0.f));
	SetBoxPadding(LookText, FMargin(0.f, Sizes.Space2 * D, 0.f, 0.f));
	SetBoxPadding(PromptRow, FMargin(0.f, Sizes.Space2 * D, 0.f, 0.f));
	SetBoxPadding(CountText, FMargin(Sizes.Space2 * D, 0.f, 0.f, 0.f));
	if (PromptRow)
	{
		PromptRow->SetInnerSlotPadding(FVector2D(24.f * D, 8.f * D));
	}
	for (UNorvaLabKeyHint* Hint : {AcceptHint.Get(), CompareHint.Get(), BackHint.Get()})
	{
		if (Hint)
		{
			Hint->SetOwningPlayerIndex(OwningPlayerIndex);
		}
	}
	// Runs last because widths, padding and the measured counter all depend on the fonts and
	// density set by this pass.
	Layout();
}

void UNorvaLabChangeCard::Refresh()
{
	if (FirstText)
	{
		switch (Mode)
		{
		case ENorvaLabCardMode::Before:
			FirstText->SetText(FText::Format(LOCTEXT("Before", "Before: {0}"), Texts.Before));
			break;
		case ENorvaLabCardMode::Now:
			FirstText->SetText(FText::Format(LOCTEXT("Now", "Now: {0}"), Texts.Now));
			break;
		case ENorvaLabCardMode::Change:
		default:
			// Name and old value only; the arrow and the new value follow in NowGroup. A name of
			// Shadows going from Low to High reads "Shadows: Low", then the arrow, then "High".
			FirstText->SetText(FText::Format(LOCTEXT("Change", "{0}: {1}"), Texts.Name, Texts.Before));
			break;
		}
	}
	// In the Before and Now modes the first text already holds the whole value, so the arrow group
	// is hidden.
	SetShown(NowGroup, Mode == ENorvaLabCardMode::Change);
	if (SecondText)
	{
		SecondText->SetText(Texts.Now);
	}
	if (LookText)
	{
		LookText->SetText(Texts.Look);
	}
	if (CountText)
	{
		// The counter needs at least two stops, as in "2 of 3". The text is set before Layout
		// because Layout measures it to reserve its width.
		CountText->SetText(Count >= 2 ? FText::Format(LOCTEXT("StopOfStops", "{0} of {1}"), FText::AsNumber(Number), FText::AsNumber(Count)) : FText::GetEmpty());
		SetShown(CountText, Count >= 2);
	}
	RefreshPrompts();
	if (bTreeBuilt)
	{
		// The counter takes its width from the first line.
		Layout();
	}
}

void UNorvaLabChangeCard::RefreshPrompts()
{
	// One stop is already a tour: it shows Done and Back but no counter.
	const bool bTour = Count >= 1;
	if (AcceptHint)
	{
		// With three stops, numbers 1 and 2 offer Next and number 3 offers Done.
		const FText Label = Number < Count ? LOCTEXT("Next", "Next") : LOCTEXT("Done", "Done");
		if (!AcceptHint->Label.EqualTo(Label))
		{
			AcceptHint->SetKey(AcceptHint->Hint, Label);
		}
	}
	// Hit-test invisible, so a press on a hint reaches the card, where IsPressOn works out which
	// hint it was.
	SetShown(AcceptHint, bTour, ESlateVisibility::HitTestInvisible);
	SetShown(BackHint, bTour, ESlateVisibility::HitTestInvisible);
	SetShown(CompareHint, bCanCompare, ESlateVisibility::HitTestInvisible);
	// Hides the row when it would be empty, so that its top padding goes too.
	SetShown(PromptRow, bTour || bCanCompare);
}

void UNorvaLabChangeCard::Layout()
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	// Has to come before the padding is chosen, because this call updates bNarrow.
	const FSlateRect R = GetCardRect(D);
	// Kept as a member because NativePaint also leaves out the highlight when the card does not
	// fit.
	bFits = CardFits(FreeArea, D);
	const float Width = FMath::Max(R.Right - R.Left, 0.f);
	const float PadX = (bNarrow ? 16.f : 20.f) * D;
	const float PadY = (bNarrow ? 12.f : 16.f) * D;
	if (CardBox)
	{
		CardBox->SetWidthOverride(Width);
		// The card is positioned purely through slot padding in a top-left aligned overlay, and
		// AvoidOffset enters only here.
		SetBoxPadding(CardBox, FMargin(R.Left, R.Top + AvoidOffset, 0.f, 0.f));
		SetShown(CardBox, bFits);
	}
	if (Plate)
	{
		Plate->SetPadding(FMargin(PadX, PadY));
	}
	// A card of 440 with 20 on each side leaves 400. The floor of 1, here and below, matters
	// because a text block treats a wrap width of zero as no wrapping.
	const float Inner = FMath::Max(Width - 2.f * PadX, 1.f);
	float Counter = 0.f;
	if (Count >= 2 && CountText)
	{
		Counter = NorvaSettingsCoreUI::MeasureTextWidth(CountText->GetText(), CountText->Font) + Sizes.Space2 * D;
	}
	const float First = FMath::Max(Inner - Counter, 1.f);
	if (FirstLine)
	{
		FirstLine->SetWrapSize(First);
	}
	if (FirstText)
	{
		FirstText->SetWrapTextAt(First);
	}
	if (SecondText)
	{
		// The new value shares its line with the arrow, so the arrow's size and the padding
		// ApplyTheme puts on both its sides come off first. If Space2 were 8 at density 1, that
		// would be 32.
		SecondText->SetWrapTextAt(FMath::Max(Inner - Counter - (2.f * Sizes.Space2 * D + ArrowSize * D), 1.f));
	}
	if (LookText)
	{
		LookText->SetWrapTextAt(Inner);
	}
	if (PromptRow)
	{
		PromptRow->SetWrapSize(Inner);
	}
}

// Converts the rectangles from absolute to local space, the space GetCardRect works in, and stores
// the push they call for. With no overlap the offset returns to 0 and the card moves back up.
void UNorvaLabChangeCard::UpdateAvoid(const TArray<FSlateRect>& AbsoluteRects)
{
	if (!bTreeBuilt || !CardBox)
	{
		return;
	}
	const float D = GetThemeView().DensityScale;
	const FGeometry& Geometry = GetCachedGeometry();
	TArray<FSlateRect> Local;
	// Before the widget has a size the conversion means nothing, so the list stays empty and the
	// offset becomes 0.
	if (GetCachedWidget() && Geometry.GetLocalSize().X > 0.0 && Geometry.GetLocalSize().Y > 0.0)
	{
		for (const FSlateRect& Rect : AbsoluteRects)
		{
			const FVector2D TopLeft = Geometry.AbsoluteToLocal(FVector2D(Rect.Left, Rect.Top));
			const FVector2D BottomRight = Geometry.AbsoluteToLocal(FVector2D(Rect.Right, Rect.Bottom));
			Local.Add(FSlateRect(TopLeft, BottomRight));
		}
	}
	const float Offset = PushDown(GetCardRect(D), Local, 16.f * D);
	// Changes of up to half a unit are ignored, so small jitter in the geometry does not cause a
	// new layout.
	if (FMath::Abs(Offset - AvoidOffset) > 0.5f)
	{
		AvoidOffset = Offset;
		Layout();
	}
}

int32 UNorvaLabChangeCard::NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	// The children are painted first. The frame goes one layer above the highest they used, and
	// the returned layer counts it in so that later drawing lands on top.
	const int32 Layer = Super::NativePaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	if (!SubjectBox.bValid || !bFits)
	{
		return Layer;
	}
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const float Alpha = GetHighlightAlpha(View.MotionScale);
	if (Alpha <= 0.f)
	{
		return Layer;
	}
	const ULocalPlayer* Player = GetOwningLocalPlayerOfWidget();
	FVector2D Min, Max;
	const FNorvaLabProjectPoint Project = [Player](const FVector& World, FVector2D& Out) { return NorvaLabUI::ProjectWorldToLayer(Player, World, Out); };
	if (!NorvaLabUI::ProjectBoxToScreen(FBox(SubjectBox.Min, SubjectBox.Max), Project, Min, Max))
	{
		return Layer;
	}
	const FVector2D Centre = (Min + Max) / 2.0;
	const double MinHalf = 24.0 * View.DensityScale;
	// Each half side is at least 24 at density 1, so a subject only 10 wide on screen still gets a
	// frame 48 wide around its centre.
	const FVector2D Half(FMath::Max((Max.X - Min.X) / 2.0, MinHalf), FMath::Max((Max.Y - Min.Y) / 2.0, MinHalf));
	FSlateRect Frame(Centre - Half, Centre + Half);
	const bool bNoArea = FreeArea.Top >= FreeArea.Bottom || FreeArea.Left >= FreeArea.Right;
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	// The frame is cut to the free area, or to the whole widget when there is none.
	const FSlateRect Clip = bNoArea ? FSlateRect(0.f, 0.f, float(Size.X), float(Size.Y)) : FreeArea;
	Frame = FSlateRect(FMath::Max(Frame.Left, Clip.Left), FMath::Max(Frame.Top, Clip.Top), FMath::Min(Frame.Right, Clip.Right),
		FMath::Min(Frame.Bottom, Clip.Bottom));
	// A subject wholly outside the clip ends up with its edges crossed here, and no frame is
	// drawn.
	if (Frame.Right <= Frame.Left || Frame.Bottom <= Frame.Top)
	{
		return Layer;
	}
	NorvaLabUI::PaintHighlightFrame(OutDrawElements, Layer + 1, AllottedGeometry, Frame, View, Alpha);
	return Layer + 2;
}

// Returns what the subsystem answers, so a press it turns down can still become a compare hold in
// the callers.
bool UNorvaLabChangeCard::HandleHintClick(const FPointerEvent& Event)
{
	if (Count <= 0)
	{
		return false;
	}
	UNorvaLabShowpieceSubsystem* Showpiece = UNorvaLabShowpieceSubsystem::Get(GetOwningLocalPlayerOfWidget());
	if (!Showpiece)
	{
		return false;
	}
	if (IsPressOn(AcceptHint, Event))
	{
		return Showpiece->NextStop();
	}
	if (IsPressOn(BackHint, Event))
	{
		return Showpiece->LeaveTour();
	}
	return false;
}

bool UNorvaLabChangeCard::PressHold(bool bTouch)
{
	UNorvaLabShowpieceSubsystem* Showpiece = UNorvaLabShowpieceSubsystem::Get(GetOwningLocalPlayerOfWidget());
	if (!Showpiece || !Showpiece->BeginHold(bTouch ? ENorvaLabHoldKind::Touch : ENorvaLabHoldKind::Mouse))
	{
		return false;
	}
	// Set only after the subsystem has accepted the hold, so ReleaseHold does not end one that was
	// not begun.
	bPressed = true;
	bPressedTouch = bTouch;
	return true;
}

bool UNorvaLabChangeCard::ReleaseHold()
{
	// Makes repeated calls harmless: if a lost capture follows a normal release, the flag is
	// already clear and EndHold is not called twice.
	if (!bPressed)
	{
		return false;
	}
	bPressed = false;
	// Read before bPressedTouch is cleared, because EndHold must name the same kind that BeginHold
	// was given.
	const ENorvaLabHoldKind Kind = bPressedTouch ? ENorvaLabHoldKind::Touch : ENorvaLabHoldKind::Mouse;
	bPressedTouch = false;
	if (UNorvaLabShowpieceSubsystem* Showpiece = UNorvaLabShowpieceSubsystem::Get(GetOwningLocalPlayerOfWidget()))
	{
		Showpiece->EndHold(Kind);
	}
	return true;
}

FReply UNorvaLabChangeCard::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	// The tour hints come first, or a touch on Next would start a hold instead.
	if (HandleHintClick(InMouseEvent))
	{
		return FReply::Handled();
	}
	const bool bTouch = InMouseEvent.IsTouchEvent();
	// A mouse has to press the compare hint itself with the left button, while a touch may hold
	// anywhere on the card.
	const bool bOnHint = InMouseEvent.GetEffectingButton() == EKeys::LeftMouseButton && bCanCompare && IsPressOn(CompareHint, InMouseEvent);
	if ((bTouch || bOnHint) && PressHold(bTouch))
	{
		FReply Reply = FReply::Handled();
		if (const TSharedPtr<SWidget> Slate = GetCachedWidget())
		{
			// With the pointer captured, the release comes back here even after it has slid off
			// the card; without that the hold could stay on.
			Reply.CaptureMouse(Slate.ToSharedRef());
		}
		return Reply;
	}
	return Super::NativeOnMouseButtonDown(InGeometry, InMouseEvent);
}

FReply UNorvaLabChangeCard::NativeOnTouchStarted(const FGeometry& InGeometry, const FPointerEvent& InGestureEvent)
{
	if (HandleHintClick(InGestureEvent))
	{
		return FReply::Handled();
	}
	// Nothing is checked here beforehand: whether a touch may start a hold is left to BeginHold,
	// and a refusal falls through to the base class.
	if (PressHold(true))
	{
		FReply Reply = FReply::Handled();
		if (const TSharedPtr<SWidget> Slate = GetCachedWidget())
		{
			Reply.CaptureMouse(Slate.ToSharedRef());
		}
		return Reply;
	}
	return Super::NativeOnTouchStarted(InGeometry, InGestureEvent);
}

FReply UNorvaLabChangeCard::NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	// A release without a hold of this card goes on to the base class, and no capture is given up.
	if (ReleaseHold())
	{
		return FReply::Handled().ReleaseMouseCapture();
	}
	return Super::NativeOnMouseButtonUp(InGeometry, InMouseEvent);
}

FReply UNorvaLabChangeCard::NativeOnTouchEnded(const FGeometry& InGeometry, const FPointerEvent& InGestureEvent)
{
	if (ReleaseHold())
	{
		return FReply::Handled().ReleaseMouseCapture();
	}
	return Super::NativeOnTouchEnded(InGeometry, InGestureEvent);
}

void UNorvaLabChangeCard::NativeOnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent)
{
	// A hold whose release never arrives (the window lost the pointer) ends here.
	ReleaseHold();
	Super::NativeOnMouseCaptureLost(CaptureLostEvent);
}

#undef LOCTEXT_NAMESPACE
