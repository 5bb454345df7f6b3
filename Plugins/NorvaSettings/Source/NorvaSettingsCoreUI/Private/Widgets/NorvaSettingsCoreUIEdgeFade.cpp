/*
 * Draws gradients at the ends of a scroll box where content continues past the edge, and scrolls a
 * newly focused row into view with room around it. The Slate widget paints its child first and
 * lays the fades on the layer above, using the colour, length and scroll box handed to it through
 * SetFade and SetContent. It holds the scroll box weakly, so a missing box simply means no fades.
 * The UMG widget builds that Slate widget, passes its child on and sends themed values through
 * Refresh.
 */
#include "Widgets/NorvaSettingsCoreUIEdgeFade.h"

#include "Components/PanelSlot.h"
#include "Framework/Application/SlateApplication.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/Layout/SLayoutWidgets.h"
#include "Widgets/NorvaSettingsCoreUICanvas.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

namespace
{
/** The coordinate along the scroll box's axis. */
double Along(const FVector2D& V, bool bVertical) { return bVertical ? V.Y : V.X; }
} // namespace

// --- Slate edge fade ---

void SNorvaSettingsCoreUIEdgeFade::Construct(const FArguments&)
{
	// Works from paint, arrangement and focus changes only.
	SetCanTick(false);
}

void SNorvaSettingsCoreUIEdgeFade::SetFade(const FLinearColor& InColor, float InLength)
{
	FadeColor = InColor;
	// A negative length becomes 0, which OnPaint treats as no fade at all.
	FadeLength = FMath::Max(InLength, 0.f);
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SNorvaSettingsCoreUIEdgeFade::SetContent(const TSharedRef<SWidget>& InWidget, const TSharedPtr<SScrollBox>& InScrollBox)
{
	ChildSlot.AttachWidget(InWidget);
	ScrollBox = InScrollBox;
	Invalidate(EInvalidateWidgetReason::Paint);
}

int32 SNorvaSettingsCoreUIEdgeFade::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const int32 MaxLayer = SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	// Cleared before the early return below, so a paint without fades reports 0 for both. OnPaint
	// is const, so these fields have to stay mutable.
	LastStartFade = LastEndFade = 0.f;
	const TSharedPtr<SScrollBox> Box = ScrollBox.Pin();
	const FLinearColor Color = FadeColor * InWidgetStyle.GetColorAndOpacityTint();
	if (!Box || Color.A <= 0.f || FadeLength <= 0.f)
	{
		return MaxLayer;
	}
	const bool bVertical = Box->GetOrientation() == Orient_Vertical;
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const double Extent = Along(Size, bVertical);
	// Each fade gets at most half the extent so that the two can't overlap: with an extent of 60
	// and a length of 40, both stop at 30.
	const double Longest = FMath::Min(Extent / 2.0, double(FadeLength));
	const double Offset = Box->GetScrollOffset();
	// The half-unit tolerance keeps a small remainder in the scroll offset from showing a fade at
	// an end that has been reached.
	double Start = Offset > 0.5 ? Longest : 0.0;
	double End = Box->GetScrollOffsetOfEnd() - Offset > 0.5 ? Longest : 0.0;

	// Keep the fades off the focused row.
	if (FSlateApplication::IsInitialized())
	{
		const FSlateApplication& App = FSlateApplication::Get();
		for (int32 UserIndex = 0; UserIndex < App.GetNumUsers(); ++UserIndex)
		{
			const FSlateUser* User = App.GetUser(UserIndex);
			const TSharedPtr<SWidget> Focused = User ? User->GetFocusedWidget() : nullptr;
			if (!Focused || !User->IsWidgetInFocusPath(this))
			{
				continue;
			}
			const FGeometry& FocusedGeometry = Focused->GetCachedGeometry();
			// The focused widget has its own nested geometry, so its corners go through absolute
			// space into this widget's local units. A and B are its near and far edges along the
			// scroll axis.
			const double A = Along(AllottedGeometry.AbsoluteToLocal(FocusedGeometry.LocalToAbsolute(FVector2D::ZeroVector)), bVertical);
			const double B = Along(AllottedGeometry.AbsoluteToLocal(FocusedGeometry.LocalToAbsolute(FocusedGeometry.GetLocalSize())), bVertical);
			// A row with no length, or one wholly outside the visible extent, leaves the fades at
			// full length.
			if (A < B && B > 0.0 && A < Extent)
			{
				// Each fade may use only the room between the row and its edge. With an extent of
				// 400, fades of 24 and a row from 10 to 60, the start fade shrinks to 10 and the
				// end fade stays 24. A row crossing an edge leaves negative room there, which
				// becomes 0.
				End = FMath::Max(FMath::Min(Extent - B, End), 0.0);
				Start = FMath::Max(FMath::Min(A, Start), 0.0);
			}
			// Only the first user whose focus path holds this widget shortens the fades.
			break;
		}
	}

	const int32 FadeLayer = MaxLayer + 1;
	const ESlateDrawEffect Effects = GetDrawEffects(bParentEnabled);
	// Keeps the fade's own red, green and blue, so the gradient changes only in opacity.
	const FLinearColor Clear = Color.CopyWithNewOpacity(0.f);
	if (Start > 0.5)
	{
		const FVector2D FadeSize = bVertical ? FVector2D(Size.X, Start) : FVector2D(Start, Size.Y);
		NorvaSettingsCoreUI::DrawGradientBox(OutDrawElements, FadeLayer, AllottedGeometry, FVector2D::ZeroVector, FadeSize, Color, Clear, !bVertical, Effects);
	}
	if (End > 0.5)
	{
		// The colours are swapped compared with the start fade, which puts the opaque side on the
		// outer edge here too.
		const FVector2D FadeAt = bVertical ? FVector2D(0.0, Extent - End) : FVector2D(Extent - End, 0.0);
		const FVector2D FadeSize = bVertical ? FVector2D(Size.X, End) : FVector2D(End, Size.Y);
		NorvaSettingsCoreUI::DrawGradientBox(OutDrawElements, FadeLayer, AllottedGeometry, FadeAt, FadeSize, Clear, Color, !bVertical, Effects);
	}
	LastStartFade = float(Start);
	LastEndFade = float(End);
	return FadeLayer;
}

void SNorvaSettingsCoreUIEdgeFade::OnFocusChanging(
	const TArray<TWeakPtr<SWidget>>& PreviousFocusPath, const TArray<TWeakPtr<SWidget>>& NewWidgetPath, const FFocusEvent& InFocusEvent)
{
	SCompoundWidget::OnFocusChanging(PreviousFocusPath, NewWidgetPath, InFocusEvent);
	const TSharedPtr<SScrollBox> Box = ScrollBox.Pin();
	const TSharedPtr<SWidget> Focused = NewWidgetPath.Num() > 0 ? NewWidgetPath.Last().Pin() : nullptr;
	// The new path has to run through the scroll box. When focus leaves the list it doesn't, and
	// nothing scrolls.
	const bool bInList = Box && Focused && NewWidgetPath.ContainsByPredicate([&Box](const TWeakPtr<SWidget>& W) { return W.Pin() == Box; });
	if (!bInList)
	{
		return;
	}
	Invalidate(EInvalidateWidgetReason::Paint);
	// Focus gained by mouse scrolls only if ScrollOnPointerFocus allows it; other causes depend on
	// bScrollFocusedIntoView alone.
	if (!bScrollFocusedIntoView || (InFocusEvent.GetCause() == EFocusCause::Mouse && !ScrollOnPointerFocus.Get()))
	{
		return;
	}
	const bool bVertical = Box->GetOrientation() == Orient_Vertical;
	// A row scrolled out of view was never painted and has no arranged size yet: its desired size stands in.
	double RowLength = Along(Focused->GetCachedGeometry().GetLocalSize(), bVertical);
	if (RowLength <= 0.0)
	{
		RowLength = Along(Focused->GetDesiredSize(), bVertical);
	}
	const double ListLength = Along(Box->GetCachedGeometry().GetLocalSize(), bVertical);
	// Half the spare room is the most padding that fits on both sides of the row. A list of 400
	// and a row of 50 give 175, then capped by MaxScrollPadding; a row longer than the list gives
	// 0.
	const float Padding = RowLength > 0.0 && ListLength > 0.0 ? float(FMath::Clamp((ListLength - RowLength) / 2.0, 0.0, double(MaxScrollPadding))) : 0.f;
	Box->ScrollDescendantIntoView(Focused, bAnimateScroll, EDescendantScrollDestination::IntoView, Padding);
}

// --- UMG edge fade ---

TSharedRef<SWidget> UNorvaSettingsCoreUIEdgeFade::RebuildWidget()
{
	SlateFade = SNew(SNorvaSettingsCoreUIEdgeFade);
	// ShowChild ignores children added while no Slate widget exists, so the current content is
	// attached now.
	ShowChild(GetContent());
	NorvaSettingsCoreUI::BindRestyle(ThemeBinding, this, &UNorvaSettingsCoreUIEdgeFade::Refresh);
	return SlateFade.ToSharedRef();
}

void UNorvaSettingsCoreUIEdgeFade::ShowChild(UWidget* Child)
{
	if (!SlateFade)
	{
		return;
	}
	if (!Child)
	{
		SlateFade->SetContent(SNullWidget::NullWidget, nullptr);
		return;
	}
	const TSharedRef<SWidget> ChildWidget = Child->TakeWidget();
	// The static cast below does no checking of its own, so it depends on this exact type name.
	// Other widgets are shown with no scroll box and get no fades.
	const bool bScrollBox = ChildWidget->GetType() == FName("SScrollBox");
	SlateFade->SetContent(ChildWidget, bScrollBox ? TSharedPtr<SScrollBox>(StaticCastSharedRef<SScrollBox>(ChildWidget)) : TSharedPtr<SScrollBox>());
}

void UNorvaSettingsCoreUIEdgeFade::OnSlotAdded(UPanelSlot* InSlot) { ShowChild(InSlot ? InSlot->Content : nullptr); }

void UNorvaSettingsCoreUIEdgeFade::OnSlotRemoved(UPanelSlot*) { ShowChild(nullptr); }

void UNorvaSettingsCoreUIEdgeFade::SetFade(ENorvaSettingsCoreUIColorRole InRole, float InLength)
{
	FadeRole = InRole;
	FadeLength = FMath::Max(InLength, 0.f);
	Refresh();
}

void UNorvaSettingsCoreUIEdgeFade::Refresh()
{
	ThemeBinding.MarkCurrent();
	if (SlateFade)
	{
		// Opacity is forced to 1 so that the fade covers the content fully at the edge, whatever
		// alpha the theme colour has.
		const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(this);
		SlateFade->SetFade(View.GetColor(FadeRole).CopyWithNewOpacity(1.f), FadeLength * View.DensityScale);
	}
}

void UNorvaSettingsCoreUIEdgeFade::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	Refresh();
}

void UNorvaSettingsCoreUIEdgeFade::ReleaseSlateResources(bool bReleaseChildren)
{
	ThemeBinding.Unbind();
	Super::ReleaseSlateResources(bReleaseChildren);
	SlateFade.Reset();
}
