/*
 * Measures and places the children of six Slate containers: a scrolling list, a wrapping row, a
 * grid, a scaling box, a safe-zone padder and a switcher that shows one slot. Desired sizes come
 * first, in the prepass; the arrange pass then turns them into child geometries. The bulk of the
 * code serves the scroll box, which caches a measure per row and the running row starts, so that a
 * long list can re-measure just the marked rows and arrange just those in view. These caches count
 * only while AreSlotsMeasured holds, and each arrange stores the lengths that later scrolling is
 * clamped against.
 */
#include "Widgets/Layout/SLayoutWidgets.h"

#include "Framework/Application/NavigationSearch.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "Layout/LayoutUtils.h"

#include <algorithm>
#include <numeric>

namespace
{
// Moves the slots gathered by the declarative arguments into the panel in their given order. The
// panel owns them afterwards and the argument array is left empty, so one set of arguments can
// fill one panel.
template <class SlotType>
void TakeSlots(TPanelChildren<SlotType>& Children, TArray<TUniquePtr<SlotType>>& Slots)
{
	for (TUniquePtr<SlotType>& S : Slots)
	{
		Children.Add(std::move(S));
	}
	Slots.clear();
}
} // namespace

// --- SScrollBox ---

TSharedRef<SWidget> SScrollBox::FScrollBoxChildren::GetChildAt(int32 Index) const
{
	// The bar counts as one more child behind the content: with three slots, indices 0 to 2 give
	// the rows and 3 gives the bar.
	return Index < Box.Children.Num() ? Box.Children.GetChildAt(Index) : TSharedRef<SWidget>(Box.ScrollBar);
}

// A plain bar is made here so that ScrollBar is not null before Construct replaces it with the
// styled one.
SScrollBox::SScrollBox() : ScrollBar(std::make_shared<SScrollBar>()) {}

TSharedRef<SScrollBox> SScrollBox::SharedThisBox() { return std::static_pointer_cast<SScrollBox>(AsShared()); }

void SScrollBox::Construct(const FArguments& InArgs)
{
	Orientation = InArgs._Orientation;
	Style = InArgs._Style ? *InArgs._Style : FScrollBoxStyle::GetDefault();
	ScrollBarVisibility = InArgs._ScrollBarVisibility;
	ScrollBarPadding = InArgs._ScrollBarPadding;
	AllowOverscroll = InArgs._AllowOverscroll;
	NavigationDestination = InArgs._NavigationDestination;
	NavigationScrollPadding = InArgs._NavigationScrollPadding;
	ScrollWhenFocusChanges = InArgs._ScrollWhenFocusChanges;
	ConsumeMouseWheel = InArgs._ConsumeMouseWheel;
	bIsFocusable = InArgs._IsFocusable;
	// The bar is built after the orientation is stored, since it takes it over. Its callback is
	// bound through a shared pointer to this box, so the box must already be owned by one when
	// Construct runs.
	ScrollBar = SNew(SScrollBar)
					.Style(InArgs._ScrollBarStyle)
					.Orientation(Orientation)
					.AlwaysShowScrollbar(InArgs._ScrollBarAlwaysVisible)
					.Thickness(InArgs._ScrollBarThickness)
					.OnUserScrolled(FOnUserScrolled::CreateSP(SharedThisBox(), &SScrollBox::HandleUserScrolled));
	ScrollBar->SetUserVisibility(ScrollBarVisibility);
	// The bar lives outside Children, so its parent link is set by hand.
	ScrollBar->AssignParentWidget(AsShared());
	TakeSlots(Children, InArgs._Slots);
}

SScrollBox::FSlot& SScrollBox::AddSlot()
{
	return InsertChildSlot(Children);
}

void SScrollBox::RemoveSlot(const TSharedRef<SWidget>& WidgetToRemove)
{
	RemoveChildSlot(Children, *WidgetToRemove);
}

void SScrollBox::ClearChildren()
{
	ClearChildSlots(Children);
}

void SScrollBox::SetOrientation(EOrientation InOrientation)
{
	// Turning the box swaps what counts as along and across for each row, so the change marks the
	// box itself and OnLayoutMarked drops the row measures. The bar is turned only when the value
	// really changed.
	if (SetAndInvalidate(Orientation, InOrientation, EInvalidateWidgetReason::Layout))
	{
		ScrollBar->SetOrientation(InOrientation);
	}
}

void SScrollBox::SetStyle(const FScrollBoxStyle* InStyle)
{
	// The style is copied, so the caller's object need not outlive this call; null brings back the
	// default. Repainting is enough because the style's brushes are read in OnPaint and take no
	// part in measuring.
	Style = InStyle ? *InStyle : FScrollBoxStyle::GetDefault();
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SScrollBox::SetScrollBarStyle(const FScrollBarStyle* InBarStyle) { ScrollBar->SetStyle(InBarStyle); }

void SScrollBox::SetScrollBarVisibility(EVisibility InVisibility)
{
	ScrollBarVisibility = InVisibility;
	ScrollBar->SetUserVisibility(InVisibility);
	Invalidate(EInvalidateWidgetReason::Layout);
}

void SScrollBox::SetScrollBarAlwaysVisible(bool InAlwaysVisible)
{
	ScrollBar->SetAlwaysShowScrollbar(InAlwaysVisible);
	Invalidate(EInvalidateWidgetReason::Layout);
}

void SScrollBox::SetScrollBarThickness(FVector2D InThickness)
{
	ScrollBar->SetThickness(InThickness);
	Invalidate(EInvalidateWidgetReason::Layout);
}

void SScrollBox::SetScrollBarPadding(const FMargin& InPadding) { SetAndInvalidate(ScrollBarPadding, InPadding, EInvalidateWidgetReason::Layout); }

bool SScrollBox::IsScrollBarVisible() const { return ScrollBar->ShouldBeVisible() == EVisibility::Visible; }

// The largest useful offset: content of 900 in a view of 300 gives 600. Content shorter than the
// view gives 0, so the offset has nowhere to go.
float SScrollBox::GetScrollOffsetOfEnd() const { return FMath::Max(0.f, ContentLength - ViewportLength); }

// Share of the content that fits in the view, 300 / 900 = 0.33 for example. Empty content counts
// as wholly visible, which also avoids dividing by zero.
float SScrollBox::GetViewFraction() const { return ContentLength > 0.f ? FMath::Min(1.f, ViewportLength / ContentLength) : 1.f; }

// Measured against the whole content and not against the scrollable range: at the end of 900 units
// in a view of 300 it is 600 / 900 = 0.67, not 1. HandleUserScrolled multiplies by the same
// length, so the two must change together.
float SScrollBox::GetViewOffsetFraction() const { return ContentLength > 0.f ? FMath::Clamp(ScrollOffset / ContentLength, 0.f, 1.f) : 0.f; }

// Jumps to an offset at once. A running animation is stopped first, as its next tick would
// otherwise pull the box back towards the old target.
void SScrollBox::SetScrollOffset(float NewScrollOffset)
{
	StopScrollAnimation();
	// Before the first layout the end is unknown: keep the wish, clamp at the next arrange.
	const float Clamped = ContentLength > 0.f || ViewportLength > 0.f ? FMath::Clamp(NewScrollOffset, 0.f, GetScrollOffsetOfEnd())
																	  : FMath::Max(0.f, NewScrollOffset);
	DesiredScrollOffset = Clamped;
	// An unchanged offset causes no layout, so callers may set the same value repeatedly at no
	// cost.
	if (Clamped != ScrollOffset)
	{
		ScrollOffset = Clamped;
		// The rows keep their measure: only where they lie changes.
		bMovingOffset = true;
		Invalidate(EInvalidateWidgetReason::Layout);
		// The flag covers just this one Invalidate. Left on, it would make OnLayoutMarked overlook
		// a later change of the slots and keep outdated measures.
		bMovingOffset = false;
	}
}

// The bar reports a fraction of the whole content length: 0.5 of 900 units asks for offset 450,
// which SetScrollOffset then clamps to the end.
void SScrollBox::HandleUserScrolled(float ScrollOffsetFraction) { SetScrollOffset(ScrollOffsetFraction * ContentLength); }

// Starts a smooth move to the target, or redirects the one under way: AnimateScroll reads
// DesiredScrollOffset anew on each tick, so with a timer already registered the new target is all
// it needs.
void SScrollBox::StartScrollAnimation(float TargetOffset)
{
	DesiredScrollOffset = FMath::Clamp(TargetOffset, 0.f, GetScrollOffsetOfEnd());
	// Half a unit or less is not worth animating; from 100 to 100.4 the box simply jumps.
	if (FMath::Abs(DesiredScrollOffset - ScrollOffset) <= 0.5f)
	{
		StopScrollAnimation();
		SetScrollOffset(DesiredScrollOffset);
		return;
	}
	if (!AnimationTimer)
	{
		// A timer only while moving: an idle scroll box costs nothing per frame.
		AnimationTimer = RegisterActiveTimer(0.f, FWidgetActiveTimerDelegate::CreateSP(SharedThisBox(), &SScrollBox::AnimateScroll));
	}
}

void SScrollBox::StopScrollAnimation()
{
	if (AnimationTimer)
	{
		// The local copy keeps the handle alive after the member is cleared. The member goes
		// first, so that by the time the timer is unregistered the box already counts as not
		// animating.
		const TSharedRef<FActiveTimerHandle> Timer = AnimationTimer;
		AnimationTimer.reset();
		UnRegisterActiveTimer(Timer);
	}
}

// One step of the animation, run by the active timer until the offset arrives.
EActiveTimerReturnType SScrollBox::AnimateScroll(double, float InDeltaTime)
{
	// The target is clamped again on each tick, because the content or the view may have changed
	// length since the animation began.
	const float Target = FMath::Clamp(DesiredScrollOffset, 0.f, GetScrollOffsetOfEnd());
	float Next = FMath::FInterpTo(ScrollOffset, Target, InDeltaTime, AnimatedScrollSpeed);
	// The interpolation covers a share of the remaining distance per step and so slows down near
	// its goal. Snapping within half a unit gives it a definite end.
	const bool bArrived = FMath::Abs(Target - Next) <= 0.5f;
	if (bArrived)
	{
		Next = Target;
	}
	if (Next != ScrollOffset)
	{
		// Written directly and not through SetScrollOffset, which would stop this timer and
		// replace the target with the intermediate offset.
		ScrollOffset = Next;
		bMovingOffset = true;
		Invalidate(EInvalidateWidgetReason::Layout);
		bMovingOffset = false;
	}
	if (bArrived)
	{
		// Returning Stop ends the timer, but the member must be cleared too: StartScrollAnimation
		// registers a new timer only when it finds none.
		AnimationTimer.reset();
		return EActiveTimerReturnType::Stop;
	}
	return EActiveTimerReturnType::Continue;
}

// Scrolls by the wheel and claims the event only if that had an effect, unless the setting says to
// claim it regardless. At either end of the content the event is left unhandled, so an outer
// scroll box can take over.
FReply SScrollBox::OnMouseWheel(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (ConsumeMouseWheel == EConsumeMouseWheel::Never)
	{
		return FReply::Unhandled();
	}
	const float Before = ScrollOffset;
	// A positive delta moves towards the start of the content, hence the minus. The result is
	// clamped, which is why the offsets before and after are compared instead of looking at the
	// delta.
	SetScrollOffset(ScrollOffset - MouseEvent.GetWheelDelta() * WheelScrollMultiplier);
	return Before != ScrollOffset || ConsumeMouseWheel == EConsumeMouseWheel::Always ? FReply::Handled() : FReply::Unhandled();
}

// Moves focus along the scroll axis to the next focusable widget of the content and brings it into
// view first. Moves across the axis, or with no candidate found, go to the base class.
FNavigationReply SScrollBox::OnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent)
{
	const EUINavigation Direction = InNavigationEvent.GetNavigationType();
	const bool bAlongAxis = Orientation == Orient_Vertical ? (Direction == EUINavigation::Up || Direction == EUINavigation::Down)
														   : (Direction == EUINavigation::Left || Direction == EUINavigation::Right);
	const int32 UserIndex = int32(InNavigationEvent.GetUserIndex());
	if (bAlongAxis && FSlateApplication::IsInitialized() && HasUserFocusedDescendants(UserIndex))
	{
		// The nearest focusable widget of the content in the direction, in view or not.
		const TSharedPtr<SWidget> Focused = FSlateApplication::Get().GetUserFocusedWidget(uint32(UserIndex));
		const TOptional<SlateNavigation::FCandidate> Next =
			SlateNavigation::FindNextInContent(FArrangedWidget(AsShared(), MyGeometry), Focused.get(), Direction);
		if (Next)
		{
			// Where it lies in the content: its place in this box plus how far the content is scrolled.
			const bool bVertical = Orientation == Orient_Vertical;
			// The candidate's rectangle is absolute, while scrolling works in content units. A
			// widget at local Y -40 with 200 units scrolled away lies at 160 in the content.
			const FVector2D From = MyGeometry.AbsoluteToLocal(Next->Rect.GetTopLeft());
			const FVector2D To = MyGeometry.AbsoluteToLocal(Next->Rect.GetBottomRight());
			// Clamped just as the arrange pass clamps it, so that the sum matches where the rows
			// were really placed even if ScrollOffset lies past the end.
			const float Shown = FMath::Clamp(ScrollOffset, 0.f, GetScrollOffsetOfEnd());
			ScrollRangeIntoView(float(bVertical ? From.Y : From.X) + Shown, float(bVertical ? To.Y : To.X) + Shown, false, NavigationDestination,
				NavigationScrollPadding);
			return FNavigationReply::Explicit(Next->Widget);
		}
	}
	return SPanel::OnNavigation(MyGeometry, InNavigationEvent);
}

void SScrollBox::OnFocusChanging(const TArray<TWeakPtr<SWidget>>& PreviousFocusPath, const TArray<TWeakPtr<SWidget>>& NewWidgetPath,
	const FFocusEvent& InFocusEvent)
{
	SPanel::OnFocusChanging(PreviousFocusPath, NewWidgetPath, InFocusEvent);
	// The empty-path test must come before back() below, which needs at least one entry.
	if (ScrollWhenFocusChanges == EScrollWhenFocusChanges::NoScroll || NewWidgetPath.empty())
	{
		return;
	}
	// The path runs from the outermost widget to the focused one, so its last entry is the new
	// focus.
	const TSharedPtr<SWidget> NewFocus = NewWidgetPath.back().lock();
	bool bInside = false;
	for (const TWeakPtr<SWidget>& W : NewWidgetPath)
	{
		bInside = bInside || W.lock().get() == this;
	}
	// Focus on the box itself leaves nothing to scroll to, and focus outside it is no concern of
	// this box.
	if (bInside && NewFocus && NewFocus.get() != this)
	{
		ScrollDescendantIntoView(NewFocus, ScrollWhenFocusChanges == EScrollWhenFocusChanges::AnimatedScroll, NavigationDestination,
			NavigationScrollPadding);
	}
}

// Records what the next prepass has to measure again. A null ViaChild stands for the box itself
// and stales every row, unless only the offset moved; a content row is merely noted in MarkedRows.
void SScrollBox::OnLayoutMarked(const SWidget* ViaChild)
{
	if (!ViaChild)
	{
		// A change of the box itself (a slot, its padding, the orientation) may touch any row; the offset touches none.
		if (!bMovingOffset)
		{
			bSlotsStale = true;
			// The slots themselves may differ: no epoch of theirs holds.
			SlotsEpoch = 0;
		}
		return;
	}
	// Once everything is stale, single rows need no note. The bar is left out because
	// PrepassChildren handles it on each run anyway.
	if (bSlotsStale || ViaChild == ScrollBar.get())
	{
		return;
	}
	// Past a quarter of the rows, measuring them all costs no more than finding each.
	if (MarkedRows.Num() > 64 + Children.Num() / 4)
	{
		bSlotsStale = true;
		MarkedRows.clear();
		return;
	}
	// The pointer serves as a lookup key in PrepassChildren and is not dereferenced there, so a
	// row removed in the meantime does no harm. A row noted twice is just measured twice.
	MarkedRows.Add(ViaChild);
}

// Refreshes the cached measure of one row from its desired size, which must be current, and keeps
// the caches derived from it in step. SlotStarts is left to the caller, since one changed length
// shifts all later rows.
void SScrollBox::MeasureSlot(int32 SlotIndex) const
{
	const FSlot& S = Children[SlotIndex];
	const TSharedRef<SWidget>& W = S.GetWidget();
	FSlotMeasure& M = SlotMeasures[size_t(SlotIndex)];
	const double AcrossBefore = M.Across;
	const bool bIrregularBefore = M.bIrregular;
	const bool bVertical = Orientation == Orient_Vertical;
	const FMargin& P = S.GetPadding();
	if (W->GetVisibility().IsCollapsed())
	{
		// A collapsed row takes no room at all, its padding included.
		M.Along = 0.0;
		M.Across = 0.0;
		M.bIrregular = false;
	}
	else
	{
		const FVector2D D = W->GetDesiredSize() + P.GetDesiredSize();
		M.Along = bVertical ? D.Y : D.X;
		M.Across = bVertical ? D.X : D.Y;
		const TOptional<FSlateRenderTransform> Transform = W->GetRenderTransform();
		const FMargin& E = W->GetCullingBoundsExtension();
		// Irregular means the row may show outside its own stretch: through negative padding along
		// the axis, a render transform or a culling extension. Searching by stretch could miss
		// such rows, so OnArrangeChildren arranges them wherever they lie.
		M.bIrregular = (bVertical ? (P.Top < 0.f || P.Bottom < 0.f) : (P.Left < 0.f || P.Right < 0.f)) || (Transform && !Transform->IsIdentity())
			|| E.Left != 0.f || E.Top != 0.f || E.Right != 0.f || E.Bottom != 0.f;
	}
	bIrregularStale = bIrregularStale || M.bIrregular != bIrregularBefore;
	// The maximum can grow at once, but it cannot shrink without a look at the other rows. With
	// widths 80, 100 and 60, a change of 100 to 120 sets 120 directly; a change of 100 to 50 keeps
	// 100 and raises the stale flag, and UpdateSlotSummaries later finds 80.
	if (M.Across >= MaxAcross)
	{
		MaxAcross = M.Across;
	}
	else if (AcrossBefore >= MaxAcross)
	{
		bAcrossStale = true;
	}
	// Its reach is taken again when next needed; until then the box's reach keeps what it had, which is only wider.
	if (M.Reach || M.bIrregular != bIrregularBefore)
	{
		M.Reach.Reset();
		RowsWithoutReach.Add(SlotIndex);
	}
}

// Rebuilds all row caches from the desired sizes, after the rows had their prepass.
void SScrollBox::RemeasureAllSlots() const
{
	const int32 Num = Children.Num();
	SlotMeasures.assign(size_t(Num), FSlotMeasure());
	SlotStarts.assign(size_t(Num) + 1, 0.0);
	MaxAcross = 0.0;
	for (int32 I = 0; I < Num; ++I)
	{
		MeasureSlot(I);
		SlotStarts[size_t(I) + 1] = SlotStarts[size_t(I)] + SlotMeasures[size_t(I)].Along;
	}
	// Filled after the loop on purpose: MeasureSlot may have queued some rows itself, and this
	// replaces that partial list with each row exactly once.
	RowsWithoutReach.resize(size_t(Num));
	std::iota(RowsWithoutReach.begin(), RowsWithoutReach.end(), 0);
	ReachBefore = 0.0;
	ReachAfter = 0.0;
	bIrregularStale = true;
	bAcrossStale = false;
}

// Brings the lazily kept summaries up to date. It must run before IrregularSlots or MaxAcross is
// read, because MeasureSlot only flags them as stale.
void SScrollBox::UpdateSlotSummaries() const
{
	if (bIrregularStale)
	{
		bIrregularStale = false;
		IrregularSlots.clear();
		// Walking the rows in order leaves the indices ascending, which the merge in
		// OnArrangeChildren depends on.
		for (int32 I = 0; I < int32(SlotMeasures.size()); ++I)
		{
			if (SlotMeasures[size_t(I)].bIrregular)
			{
				IrregularSlots.Add(I);
			}
		}
	}
	if (bAcrossStale)
	{
		bAcrossStale = false;
		MaxAcross = 0.0;
		for (const FSlotMeasure& M : SlotMeasures)
		{
			MaxAcross = FMath::Max(MaxAcross, M.Across);
		}
	}
}

// Prepasses the bar and then either all rows or only the marked ones. The full way is taken when
// the box itself changed, when the scale or layout epoch differs from the last full measure, or
// when the number of slots no longer matches.
void SScrollBox::PrepassChildren(float InLayoutScaleMultiplier)
{
	ScrollBar->SlatePrepass(InLayoutScaleMultiplier);
	if (bSlotsStale || SlotsLayoutScale != InLayoutScaleMultiplier || SlotsEpoch != GetLayoutEpoch() || int32(SlotMeasures.size()) != Children.Num())
	{
		// Which slot holds which widget changes only with the slots (not with a new scale or font service).
		if (SlotsEpoch == 0 || int32(SlotOfWidget.size()) != Children.Num())
		{
			SlotOfWidget.clear();
			SlotOfWidget.reserve(size_t(Children.Num()));
			for (int32 I = 0; I < Children.Num(); ++I)
			{
				SlotOfWidget.emplace(Children[I].GetWidget().get(), I);
			}
		}
		// Cleared first: a row that finds itself changed while measured is noted for the next prepass.
		bSlotsStale = false;
		MarkedRows.clear();
		SlotsLayoutScale = InLayoutScaleMultiplier;
		// Noted before the rows are visited: should the epoch move on meanwhile, AreSlotsMeasured
		// stays false and the next prepass measures everything again.
		SlotsEpoch = GetLayoutEpoch();
		for (int32 I = 0; I < Children.Num(); ++I)
		{
			Children[I].GetWidget()->SlatePrepass(InLayoutScaleMultiplier);
		}
		RemeasureAllSlots();
		return;
	}
	// Only the rows marked since: the others' measure still holds.
	TArray<const SWidget*> Marked;
	// Swapped out before the loop, so that a row marked while it is being measured lands in the
	// emptied list and waits for the next prepass instead of changing the array being walked.
	Marked.swap(MarkedRows);
	int32 FirstMoved = INDEX_NONE;
	for (const SWidget* Row : Marked)
	{
		const auto It = SlotOfWidget.find(Row);
		// A mark can come from a widget that holds no slot; it has no measure to refresh.
		if (It == SlotOfWidget.end())
		{
			continue;
		}
		const int32 I = It->second;
		Children[I].GetWidget()->SlatePrepass(InLayoutScaleMultiplier);
		const double AlongBefore = SlotMeasures[size_t(I)].Along;
		MeasureSlot(I);
		if (SlotMeasures[size_t(I)].Along != AlongBefore)
		{
			// Only the lowest row whose length changed matters, since the starts before it still
			// hold. A change across the axis moves no row.
			FirstMoved = FirstMoved == INDEX_NONE ? I : FMath::Min(FirstMoved, I);
		}
	}
	if (FirstMoved != INDEX_NONE)
	{
		// Rows of 20, 30 and 10 start at 0, 20 and 50. If the second grows to 40, the sums are
		// redone from index 1: its own start stays 20, the third row moves to 60 and the content
		// ends at 70.
		for (int32 I = FirstMoved; I < Children.Num(); ++I)
		{
			SlotStarts[size_t(I) + 1] = SlotStarts[size_t(I)] + SlotMeasures[size_t(I)].Along;
		}
	}
}

// The gate for every use of the cached row data. Any pending mark makes it false, even for rows
// that did not change, because one new length can shift all rows after it.
bool SScrollBox::AreSlotsMeasured() const
{
	return !bSlotsStale && MarkedRows.empty() && SlotsEpoch == GetLayoutEpoch() && int32(SlotMeasures.size()) == Children.Num();
}

float SScrollBox::ContentLengthFromDesired() const
{
	if (AreSlotsMeasured())
	{
		return float(SlotStarts.back());
	}
	// Without valid measures the length is summed from the rows directly. It must follow the same
	// rules as MeasureSlot, padding counted and collapsed rows skipped, or the content would
	// change length between the two ways.
	double Along = 0.0;
	for (int32 I = 0; I < Children.Num(); ++I)
	{
		const FSlot& S = Children[I];
		if (!S.GetWidget()->GetVisibility().IsCollapsed())
		{
			const FVector2D D = S.GetWidget()->GetDesiredSize() + S.GetPadding().GetDesiredSize();
			Along += Orientation == Orient_Vertical ? D.Y : D.X;
		}
	}
	return float(Along);
}

// Asks for the whole content along the axis and the widest row across it; the parent decides how
// much of that becomes the view. The room for the bar is not part of the size.
FVector2D SScrollBox::ComputeDesiredSize(float) const
{
	if (AreSlotsMeasured())
	{
		UpdateSlotSummaries();
		return Orientation == Orient_Vertical ? FVector2D(MaxAcross, SlotStarts.back()) : FVector2D(SlotStarts.back(), MaxAcross);
	}
	double Along = 0.0, Across = 0.0;
	for (int32 I = 0; I < Children.Num(); ++I)
	{
		const FSlot& S = Children[I];
		if (S.GetWidget()->GetVisibility().IsCollapsed())
		{
			continue;
		}
		const FVector2D D = S.GetWidget()->GetDesiredSize() + S.GetPadding().GetDesiredSize();
		Along += Orientation == Orient_Vertical ? D.Y : D.X;
		Across = FMath::Max(Across, Orientation == Orient_Vertical ? D.X : D.Y);
	}
	return Orientation == Orient_Vertical ? FVector2D(Across, Along) : FVector2D(Along, Across);
}

// Splits the allotted area between the content and the bar. It also passes the current state on to
// the bar, so it has an effect despite being const.
SScrollBox::FScrollLayout SScrollBox::ComputeLayout(const FVector2D& AllottedSize) const
{
	// The bar's need is known from the content's desired length against the view, so one arrange decides it.
	const bool bVertical = Orientation == Orient_Vertical;
	const float View = float(bVertical ? AllottedSize.Y : AllottedSize.X);
	const float Content = ContentLengthFromDesired();
	// The state is set before the bar is asked about its visibility below, so that the answer fits
	// this size and not the previous one. Empty content is passed as fully in view.
	ScrollBar->SetState(Content > 0.f ? ScrollOffset / Content : 0.f, Content > 0.f ? View / Content : 1.f);
	FScrollLayout Layout;
	Layout.ContentSize = AllottedSize;
	const EVisibility BarVisibility = ScrollBar->ShouldBeVisible();
	// Here the content keeps the whole area. A hidden bar that would be needed goes on below, so
	// that hiding it does not change the width of the rows.
	if (BarVisibility == EVisibility::Collapsed || (BarVisibility == EVisibility::Hidden && !ScrollBar->IsNeeded()))
	{
		return Layout;
	}
	// A hidden bar keeps its room while it would be needed; a shown one takes it beside the content.
	const FVector2D Thickness = ScrollBar->GetThickness();
	if (bVertical)
	{
		// A width of 300 with a bar of 8 and padding of 2 on both sides leaves 288 for the content
		// and puts the bar at 290. Room is taken only across the axis, so the view length used
		// above still holds.
		const float Room = float(Thickness.X) + ScrollBarPadding.GetTotalHorizontal();
		Layout.ContentSize.X = FMath::Max(0.0, AllottedSize.X - Room);
		Layout.BarOffset = FVector2D(Layout.ContentSize.X + ScrollBarPadding.Left, ScrollBarPadding.Top);
		Layout.BarSize = FVector2D(Thickness.X, FMath::Max(0.0, AllottedSize.Y - ScrollBarPadding.GetTotalVertical()));
	}
	else
	{
		const float Room = float(Thickness.Y) + ScrollBarPadding.GetTotalVertical();
		Layout.ContentSize.Y = FMath::Max(0.0, AllottedSize.Y - Room);
		Layout.BarOffset = FVector2D(ScrollBarPadding.Left, Layout.ContentSize.Y + ScrollBarPadding.Top);
		Layout.BarSize = FVector2D(FMath::Max(0.0, AllottedSize.X - ScrollBarPadding.GetTotalHorizontal()), Thickness.Y);
	}
	Layout.bBarShown = BarVisibility == EVisibility::Visible;
	return Layout;
}

// Places one row: its desired length along the axis, and its alignment within Area across it.
// Start is the row's place in the unscrolled content, padding included. A collapsed row adds
// nothing.
void SScrollBox::ArrangeSlot(const FGeometry& Geometry, const FVector2D& Area, float Offset, int32 SlotIndex, double Start,
	FArrangedChildren& ArrangedChildren) const
{
	const FSlot& S = Children[SlotIndex];
	const TSharedRef<SWidget>& W = S.GetWidget();
	const EVisibility Vis = W->GetVisibility();
	if (Vis.IsCollapsed())
	{
		return;
	}
	const FVector2D D = W->GetDesiredSize();
	// Subtracted in double and narrowed afterwards, so that deep in a long list the float holds
	// the small on-screen distance and not two large numbers that have lost their fractions.
	const float Position = float(Start - double(Offset));
	FVector2D ChildOffset, ChildSize;
	if (Orientation == Orient_Vertical)
	{
		const AlignmentArrangeResult X = AlignChildHorizontal(float(Area.X), float(D.X), S.GetPadding(), S.GetHorizontalAlignment());
		ChildOffset = FVector2D(X.Offset, Position + S.GetPadding().Top);
		ChildSize = FVector2D(X.Size, D.Y);
	}
	else
	{
		const AlignmentArrangeResult Y = AlignChildVertical(float(Area.Y), float(D.Y), S.GetPadding(), S.GetVerticalAlignment());
		ChildOffset = FVector2D(Position + S.GetPadding().Left, Y.Offset);
		ChildSize = FVector2D(D.X, Y.Size);
	}
	ArrangedChildren.AddWidget(Vis, FArrangedWidget(W, Geometry.MakeChild(ChildOffset, ChildSize)));
}

// Arranges every row, in view or not. Starts come from the cache if it is valid and otherwise from
// a running sum, which has to skip collapsed rows just as the cache gives them no length.
void SScrollBox::ArrangeContent(const FGeometry& Geometry, const FVector2D& Area, float Offset, FArrangedChildren& ArrangedChildren) const
{
	const bool bMeasured = AreSlotsMeasured();
	double Start = 0.0;
	for (int32 I = 0; I < Children.Num(); ++I)
	{
		if (bMeasured)
		{
			Start = SlotStarts[size_t(I)];
		}
		ArrangeSlot(Geometry, Area, Offset, I, Start, ArrangedChildren);
		if (!bMeasured && !Children[I].GetWidget()->GetVisibility().IsCollapsed())
		{
			const FVector2D D = Children[I].GetWidget()->GetDesiredSize() + Children[I].GetPadding().GetDesiredSize();
			Start += Orientation == Orient_Vertical ? D.Y : D.X;
		}
	}
}

bool SScrollBox::ArrangesOnlyInView(const FVector2D& AllottedSize) const
{
	// Rows out of a clipped view are never drawn nor hit; an unclipped box shows what lies beyond its edges.
	if (!AreSlotsMeasured() || !ClipsContentAt(AllottedSize))
	{
		return false;
	}
	// Refreshed here so that a caller that gets true may read IrregularSlots straight away.
	UpdateSlotSummaries();
	return true;
}

// Places the rows and then the bar, and stores the view and content lengths that scrolling, the
// fractions and the shadows rely on until the next arrange.
void SScrollBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FScrollLayout Layout = ComputeLayout(AllottedGeometry.GetLocalSize());
	const bool bVertical = Orientation == Orient_Vertical;
	LastContentSize = Layout.ContentSize;
	ViewportLength = float(bVertical ? Layout.ContentSize.Y : Layout.ContentSize.X);
	ContentLength = ContentLengthFromDesired();
	// Must follow the two lengths above, as GetScrollOffsetOfEnd reads them. Only this local copy
	// is clamped; ScrollOffset itself keeps its value.
	const float Offset = FMath::Clamp(ScrollOffset, 0.f, GetScrollOffsetOfEnd());
	if (ArrangesOnlyInView(AllottedGeometry.GetLocalSize()))
	{
		// The rows whose stretch meets the view (a unit of slack each way), and those that may lie outside their stretch, in slot order.
		const double ViewStart = double(Offset) - 1.0;
		const double ViewEnd = double(Offset) + (bVertical ? AllottedGeometry.GetLocalSize().Y : AllottedGeometry.GetLocalSize().X) + 1.0;
		const int32 Num = Children.Num();
		// First row whose stretch ends at or after the view's start; last whose stretch starts at or before its end.
		const int32 First = int32(std::lower_bound(SlotStarts.begin() + 1, SlotStarts.end(), ViewStart) - (SlotStarts.begin() + 1));
		const int32 Last = int32(std::upper_bound(SlotStarts.begin(), SlotStarts.begin() + Num, ViewEnd) - SlotStarts.begin()) - 1;
		int32 NextIrregular = 0;
		// Adds the irregular rows below Limit that have not had their turn. With irregular rows 2,
		// 11 and 40 around the range 9 to 13, the order becomes 2, 9, 10, 11, 12, 13, 40.
		auto ArrangeIrregularBefore = [&](int32 Limit) {
			for (; NextIrregular < IrregularSlots.Num() && IrregularSlots[NextIrregular] < Limit; ++NextIrregular)
			{
				const int32 I = IrregularSlots[NextIrregular];
				ArrangeSlot(AllottedGeometry, Layout.ContentSize, Offset, I, SlotStarts[size_t(I)], ArrangedChildren);
			}
		};
		for (int32 I = First; I <= Last; ++I)
		{
			ArrangeIrregularBefore(I);
			// An irregular row inside the range is arranged by this loop, so it is passed over in
			// the other list; otherwise it would be added twice.
			if (NextIrregular < IrregularSlots.Num() && IrregularSlots[NextIrregular] == I)
			{
				++NextIrregular;
			}
			ArrangeSlot(AllottedGeometry, Layout.ContentSize, Offset, I, SlotStarts[size_t(I)], ArrangedChildren);
		}
		ArrangeIrregularBefore(Num);
	}
	else
	{
		ArrangeContent(AllottedGeometry, Layout.ContentSize, Offset, ArrangedChildren);
	}
	if (Layout.bBarShown)
	{
		// Added last, behind all rows in the child order.
		ArrangedChildren.AddWidget(EVisibility::Visible, FArrangedWidget(ScrollBar, AllottedGeometry.MakeChild(Layout.BarOffset, Layout.BarSize)));
	}
}

// Does the same as OnArrangeChildren but with every row, for callers that must also find what is
// scrolled out of view. It stores the same lengths.
void SScrollBox::ArrangeWhole(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FScrollLayout Layout = ComputeLayout(AllottedGeometry.GetLocalSize());
	LastContentSize = Layout.ContentSize;
	ViewportLength = float(Orientation == Orient_Vertical ? Layout.ContentSize.Y : Layout.ContentSize.X);
	ContentLength = ContentLengthFromDesired();
	ArrangeContent(AllottedGeometry, Layout.ContentSize, FMath::Clamp(ScrollOffset, 0.f, GetScrollOffsetOfEnd()), ArrangedChildren);
	if (Layout.bBarShown)
	{
		ArrangedChildren.AddWidget(EVisibility::Visible, FArrangedWidget(ScrollBar, AllottedGeometry.MakeChild(Layout.BarOffset, Layout.BarSize)));
	}
}

// If the normal arrange leaves nothing out, the recorded arrangement is already whole and is
// reused. Otherwise a complete one is built for this call, at a cost that grows with the number of
// rows.
TSharedRef<const TArray<FArrangedWidget>> SScrollBox::GetWholeArrangement(const FGeometry& AllottedGeometry, bool bVisibleOnly) const
{
	if (!ArrangesOnlyInView(AllottedGeometry.GetLocalSize()))
	{
		return GetRecordedArrangement(AllottedGeometry, bVisibleOnly);
	}
	FArrangedChildren Whole(bVisibleOnly ? EVisibility::Visible : EVisibility::All);
	ArrangeWhole(AllottedGeometry, Whole);
	return std::make_shared<TArray<FArrangedWidget>>(std::move(Whole.GetInternalArray()));
}

// Gives the slot of a direct child, by hash lookup while the measures hold and by a linear search
// otherwise. The bar is not content, so it yields INDEX_NONE.
int32 SScrollBox::FindContentSlot(const SWidget& Child) const
{
	if (AreSlotsMeasured())
	{
		const auto It = SlotOfWidget.find(&Child);
		return It == SlotOfWidget.end() ? INDEX_NONE : It->second;
	}
	for (int32 I = 0; I < Children.Num(); ++I)
	{
		if (Children[I].GetWidget().get() && Children[I].GetWidget().get() == &Child)
		{
			return I;
		}
	}
	return INDEX_NONE;
}

// Arranges a single row without touching the others. It needs valid measures, and it clamps the
// offset against the lengths of the last arrange, as it does not refresh them itself.
TOptional<FArrangedWidget> SScrollBox::ArrangeContentSlot(const FGeometry& AllottedGeometry, int32 SlotIndex, bool bVisibleOnly) const
{
	if (SlotIndex < 0 || SlotIndex >= Children.Num() || !AreSlotsMeasured())
	{
		return {};
	}
	const FScrollLayout Layout = ComputeLayout(AllottedGeometry.GetLocalSize());
	FArrangedChildren One(bVisibleOnly ? EVisibility::Visible : EVisibility::All);
	ArrangeSlot(AllottedGeometry, Layout.ContentSize, FMath::Clamp(ScrollOffset, 0.f, GetScrollOffsetOfEnd()), SlotIndex,
		SlotStarts[size_t(SlotIndex)], One);
	// The row is missing if it is collapsed or if the visibility filter turned it away, so the
	// count has to be checked before the entry is read.
	return One.Num() == 1 ? TOptional<FArrangedWidget>(One[0]) : TOptional<FArrangedWidget>();
}

TOptional<FArrangedWidget> SScrollBox::ArrangeChildLeftOutOfView(const FGeometry& AllottedGeometry, const SWidget& Child, bool bVisibleOnly) const
{
	if (!ArrangesOnlyInView(AllottedGeometry.GetLocalSize()))
	{
		return {};
	}
	// For a widget that is not in the content, FindContentSlot gives INDEX_NONE, which
	// ArrangeContentSlot answers with an empty result.
	return ArrangeContentSlot(AllottedGeometry, FindContentSlot(Child), bVisibleOnly);
}

TOptional<FArrangedWidget> SScrollBox::ArrangeScrollBar(const FGeometry& AllottedGeometry) const
{
	const FScrollLayout Layout = ComputeLayout(AllottedGeometry.GetLocalSize());
	if (!Layout.bBarShown)
	{
		return {};
	}
	return FArrangedWidget(ScrollBar, AllottedGeometry.MakeChild(Layout.BarOffset, Layout.BarSize));
}

// Tells whether the rows can be walked in order by their spans in window space. GetContentSlotSpan
// and the reach methods build on the conditions tested here.
bool SScrollBox::CanWalkContent(const FGeometry& AllottedGeometry) const
{
	if (!AreSlotsMeasured())
	{
		return false;
	}
	UpdateSlotSummaries();
	// Stretches in order: every slot takes room forward (only a negative padding could take it back, and such a row is irregular).
	for (const int32 I : IrregularSlots)
	{
		if (SlotMeasures[size_t(I)].Along < 0.0)
		{
			return false;
		}
	}
	// Placed by a scale and a move only, so that along the orientation window space follows the content's.
	const FSlateRenderTransform& T = AllottedGeometry.GetAccumulatedRenderTransform();
	// Zero off-diagonal entries rule out rotation and shear, and positive scales rule out
	// mirroring, so a later row lies further along. UpdateContentReach also divides by this scale.
	return T.GetMatrix(0, 1) == 0.f && T.GetMatrix(1, 0) == 0.f && T.GetMatrix(0, 0) > 0.f && T.GetMatrix(1, 1) > 0.f;
}

bool SScrollBox::IsContentSlotIrregular(int32 SlotIndex) const
{
	return SlotIndex >= 0 && SlotIndex < int32(SlotMeasures.size()) && SlotMeasures[size_t(SlotIndex)].bIrregular;
}

// Turns a row's stretch into window space. A start of 500 at offset 450, with scale 2 and origin
// 30, gives 30 + 2 * 50 = 130. The index is not checked here: it must be a valid row and the
// measures must exist.
void SScrollBox::GetContentSlotSpan(const FGeometry& AllottedGeometry, int32 SlotIndex, double& OutStart, double& OutEnd) const
{
	const bool bVertical = Orientation == Orient_Vertical;
	const double Offset = double(FMath::Clamp(ScrollOffset, 0.f, GetScrollOffsetOfEnd()));
	const FSlateRenderTransform& T = AllottedGeometry.GetAccumulatedRenderTransform();
	const double Scale = bVertical ? T.GetMatrix(1, 1) : T.GetMatrix(0, 0);
	const double Origin = bVertical ? T.GetTranslation().Y : T.GetTranslation().X;
	OutStart = Origin + Scale * (SlotStarts[size_t(SlotIndex)] - Offset);
	OutEnd = Origin + Scale * (SlotStarts[size_t(SlotIndex) + 1] - Offset);
}

// Learns how far the painted contents of the rows stick out before and after their own stretch,
// and keeps the largest of each. Only rows queued since the last call are looked at, unless the
// area or scale changed.
void SScrollBox::UpdateContentReach(const FGeometry& AllottedGeometry) const
{
	const bool bVertical = Orientation == Orient_Vertical;
	const FSlateRenderTransform& T = AllottedGeometry.GetAccumulatedRenderTransform();
	const double Scale = bVertical ? T.GetMatrix(1, 1) : T.GetMatrix(0, 0);
	const FVector2D Area = ComputeLayout(AllottedGeometry.GetLocalSize()).ContentSize;
	if (Area != ReachArea || Scale != ReachScale)
	{
		// Rows arranged at another width or scale may reach elsewhere.
		ReachArea = Area;
		ReachScale = Scale;
		RowsWithoutReach.resize(SlotMeasures.size());
		std::iota(RowsWithoutReach.begin(), RowsWithoutReach.end(), 0);
		ReachBefore = 0.0;
		ReachAfter = 0.0;
	}
	if (RowsWithoutReach.empty())
	{
		return;
	}
	// Rows arranged anew only to learn their reach: not worth recording.
	const FTransientArrangementScope Transient;
	TArray<int32> Rows;
	Rows.swap(RowsWithoutReach);
	for (const int32 I : Rows)
	{
		if (I < 0 || I >= int32(SlotMeasures.size()))
		{
			continue;
		}
		FSlotMeasure& M = SlotMeasures[size_t(I)];
		// A row drawn anywhere by its own transform is always looked at, so its reach does not count.
		if (M.bIrregular)
		{
			continue;
		}
		// Set before arranging, so that a row that yields nothing, such as a collapsed one, counts
		// as known with no reach.
		M.Reach = std::pair<double, double>(0.0, 0.0);
		const TOptional<FArrangedWidget> Row = ArrangeContentSlot(AllottedGeometry, I);
		if (!Row)
		{
			continue;
		}
		const FSlateRect Bounds = Row->Widget->GetSubtreeBounds(Row->Geometry);
		double Start = 0.0, End = 0.0;
		GetContentSlotSpan(AllottedGeometry, I, Start, End);
		const double Min = bVertical ? Bounds.Top : Bounds.Left;
		const double Max = bVertical ? Bounds.Bottom : Bounds.Right;
		// Stored without the scale. A row spanning 130 to 170 whose contents cover 126 to 180 at
		// scale 2 reaches (130 - 126) / 2 = 2 before and (180 - 170) / 2 = 5 after. Contents that
		// stay inside give 0, not a negative reach.
		M.Reach = std::pair<double, double>(FMath::Max(0.0, (Start - Min) / Scale), FMath::Max(0.0, (Max - End) / Scale));
		// The totals only grow here; a row whose reach shrank leaves them wider than needed until
		// they are reset.
		ReachBefore = FMath::Max(ReachBefore, M.Reach->first);
		ReachAfter = FMath::Max(ReachAfter, M.Reach->second);
	}
}

// Returns the reach in window units, with the scale applied again: a stored 2 at scale 2 becomes 2
// * 2 + 1 = 5.
void SScrollBox::GetContentReach(const FGeometry& AllottedGeometry, double& OutBefore, double& OutAfter) const
{
	UpdateContentReach(AllottedGeometry);
	const FSlateRenderTransform& T = AllottedGeometry.GetAccumulatedRenderTransform();
	const double Scale = Orientation == Orient_Vertical ? T.GetMatrix(1, 1) : T.GetMatrix(0, 0);
	// A little more for what rounding moves differently.
	OutBefore = ReachBefore * Scale + 1.0;
	OutAfter = ReachAfter * Scale + 1.0;
}

// Lets the base class paint rows and bar, then lays a fading shadow over each edge that hides
// content.
int32 SScrollBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const int32 ContentLayer = SPanel::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	// An edge with content beyond it gets its shadow over the content, stronger the more is hidden there (full at 32 units).
	const bool bVertical = Orientation == Orient_Vertical;
	// The content area of the last arrange leaves out the bar's room, so the shadows end beside
	// the bar.
	const FVector2D Area = LastContentSize;
	int32 MaxLayer = ContentLayer;
	auto Shadow = [&](const FSlateBrush& Brush, float HiddenLength, bool bStart) {
		// With 8 units hidden the shadow has a quarter of its strength, and with nothing hidden it
		// is not drawn.
		const float Strength = FMath::Clamp(HiddenLength / 32.f, 0.f, 1.f);
		if (Brush.DrawAs == ESlateBrushDrawType::NoDrawType || Strength <= 0.f)
		{
			return;
		}
		// A view shorter than the brush gets a thinner shadow, so it does not run past the
		// opposite edge.
		const double Depth = FMath::Min(bVertical ? Brush.ImageSize.Y : Brush.ImageSize.X, bVertical ? Area.Y : Area.X);
		const FVector2D Size = bVertical ? FVector2D(Area.X, Depth) : FVector2D(Depth, Area.Y);
		const FVector2D Offset = bStart ? FVector2D::ZeroVector : (bVertical ? FVector2D(0.0, Area.Y - Depth) : FVector2D(Area.X - Depth, 0.0));
		FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint() * Brush.GetTint(InWidgetStyle);
		Tint.A *= Strength;
		FSlateDrawElement::MakeBox(OutDrawElements, ContentLayer + 1, AllottedGeometry.ToPaintGeometry(Offset, Size), &Brush,
			GetDrawEffects(bParentEnabled), Tint);
		// Both shadows share the one layer above the content. It is reported only if a shadow was
		// drawn, so that whatever is painted next goes on top.
		MaxLayer = ContentLayer + 1;
	};
	Shadow(bVertical ? Style.TopShadowBrush : Style.LeftShadowBrush, ScrollOffset, true);
	Shadow(bVertical ? Style.BottomShadowBrush : Style.RightShadowBrush, GetScrollOffsetOfEnd() - ScrollOffset, false);
	return MaxLayer;
}

// Finds where a descendant at any depth lies in the unscrolled content and scrolls to that range.
// Null, or a widget that is not found, leaves the offset alone.
void SScrollBox::ScrollDescendantIntoView(const TSharedPtr<SWidget>& WidgetToFind, bool InAnimateScroll, EDescendantScrollDestination Destination,
	float Padding)
{
	if (!WidgetToFind)
	{
		return;
	}
	// Brings desired sizes and row measures up to date first, so that a row added or changed just
	// before this call is placed correctly.
	SlatePrepass();
	// Lay the content out from offset 0 in the last content area and find the descendant there.
	const bool bVertical = Orientation == Orient_Vertical;
	FVector2D Area = LastContentSize;
	// Before the first arrange there is no content area yet; the cached geometry and then the
	// desired size serve instead.
	if (Area.IsZero())
	{
		const FVector2D Cached = GetCachedGeometry().GetLocalSize();
		Area = Cached.IsZero() ? GetDesiredSize() : Cached;
	}
	FArrangedChildren Arranged(EVisibility::All);
	// An identity root and offset 0 make each rectangle found below a position in the content
	// itself, which is what ScrollRangeIntoView expects.
	const FGeometry Unscrolled = FGeometry::MakeRoot(Area, FSlateLayoutTransform());
	// The row holding it, found along its parents, is the only one to lay out; else every row is looked through.
	int32 RowIndex = INDEX_NONE;
	// Climbs from the widget until the parent is this box. If it runs out of parents, or the child
	// reached is no content row, the index stays INDEX_NONE.
	for (TSharedPtr<SWidget> W = WidgetToFind; W && RowIndex == INDEX_NONE; W = W->GetParentWidget())
	{
		RowIndex = W->GetParentWidget().get() == this ? FindContentSlot(*W) : INDEX_NONE;
	}
	if (RowIndex != INDEX_NONE && AreSlotsMeasured())
	{
		ArrangeSlot(Unscrolled, Area, 0.f, RowIndex, SlotStarts[size_t(RowIndex)], Arranged);
	}
	if (Arranged.Num() == 0)
	{
		ArrangeContent(Unscrolled, Area, 0.f, Arranged);
	}
	// The content at an imagined place: the rows keep their recorded arrangements.
	const FTransientArrangementScope Transient;

	// Searches depth first and stops at the first match. It is held in a named TFunction so that
	// the lambda can call itself.
	TFunction<bool(const FArrangedWidget&, FSlateRect&)> Find = [&](const FArrangedWidget& A, FSlateRect& Out) {
		if (A.Widget == WidgetToFind)
		{
			Out = A.Geometry.GetLayoutBoundingRect();
			return true;
		}
		// A scroll box inside gives its rows out of view too.
		const TSharedRef<const TArray<FArrangedWidget>> Sub = A.Widget->GetWholeArrangement(A.Geometry, false);
		for (const FArrangedWidget& C : *Sub)
		{
			if (Find(C, Out))
			{
				return true;
			}
		}
		return false;
	};
	FSlateRect Rect;
	bool bFound = false;
	for (int32 Attempt = 0; Attempt < 2 && !bFound; ++Attempt)
	{
		if (Attempt == 1)
		{
			// Without a known row the first pass already went through all of them, so a second
			// pass would find nothing new.
			if (RowIndex == INDEX_NONE)
			{
				break;
			}
			// Not where its parents said: look through every row.
			Arranged.GetInternalArray().clear();
			ArrangeContent(Unscrolled, Area, 0.f, Arranged);
		}
		for (const FArrangedWidget& A : Arranged)
		{
			if (Find(A, Rect))
			{
				bFound = true;
				break;
			}
		}
	}
	if (!bFound)
	{
		return;
	}
	ScrollRangeIntoView(bVertical ? Rect.Top : Rect.Left, bVertical ? Rect.Bottom : Rect.Right, InAnimateScroll, Destination, Padding);
}

// Works out the offset that shows a range of the content. The result may lie outside the valid
// range; both ways of applying it clamp.
void SScrollBox::ScrollRangeIntoView(float RangeStart, float RangeEnd, bool InAnimateScroll, EDescendantScrollDestination Destination, float Padding)
{
	const float Start = RangeStart - Padding;
	const float End = RangeEnd + Padding;
	// An animation under way already heads for its target: the least movement counts from there.
	const float From = AnimationTimer ? DesiredScrollOffset : ScrollOffset;
	float NewOffset = From;
	switch (Destination)
	{
	case EDescendantScrollDestination::TopOrLeft: NewOffset = Start; break;
	// Puts the middle of the range in the middle of the view: a range of 370 to 430 in a view of
	// 300 gives 400 - 150 = 250.
	case EDescendantScrollDestination::Center: NewOffset = (Start + End) * 0.5f - ViewportLength * 0.5f; break;
	case EDescendantScrollDestination::BottomOrRight: NewOffset = End - ViewportLength; break;
	default:
		// Moves as little as possible. At offset 100 with a view of 300, a padded end of 430 lies
		// past 400 and gives offset 130. The start is tested first, and a range already in view
		// changes nothing.
		if (Start < From)
		{
			NewOffset = Start;
		}
		else if (End > From + ViewportLength)
		{
			NewOffset = End - ViewportLength;
		}
		break;
	}
	if (InAnimateScroll)
	{
		StartScrollAnimation(NewOffset);
	}
	else
	{
		SetScrollOffset(NewOffset);
	}
}

// --- SWrapBox ---

void SWrapBox::Construct(const FArguments& InArgs)
{
	// Falls back to a wrap width of 100 if none was given. The value is read once here; later
	// changes go through SetWrapSize.
	PreferredSize = InArgs._PreferredSize.Get(100.f);
	InnerSlotPadding = InArgs._InnerSlotPadding;
	bUseAllottedSize = InArgs._UseAllottedSize;
	HAlign = InArgs._HAlign;
	TakeSlots(Children, InArgs._Slots);
}

SWrapBox::FSlot& SWrapBox::AddSlot()
{
	return InsertChildSlot(Children);
}

int32 SWrapBox::RemoveSlot(const TSharedRef<SWidget>& SlotWidget)
{
	return RemoveChildSlot(Children, *SlotWidget);
}

void SWrapBox::ClearChildren()
{
	ClearChildSlots(Children);
}

void SWrapBox::SetInnerSlotPadding(const FVector2D& In)
{
	SetAndInvalidate(InnerSlotPadding, In, EInvalidateWidgetReason::Layout);
}

void SWrapBox::SetWrapSize(float InWrapSize)
{
	SetAndInvalidate(PreferredSize, InWrapSize, EInvalidateWidgetReason::Layout);
}

void SWrapBox::SetUseAllottedSize(bool bIn)
{
	SetAndInvalidate(bUseAllottedSize, bIn, EInvalidateWidgetReason::Layout);
}

void SWrapBox::SetHorizontalAlignment(EHorizontalAlignment InHAlign)
{
	SetAndInvalidate(HAlign, InHAlign, EInvalidateWidgetReason::Layout);
}

// Flows the slots into lines no wider than Width and returns one rectangle per child, padding
// included. Collapsed children keep an empty rectangle, so the result can be indexed like
// Children.
TArray<FSlateRect> SWrapBox::LayoutSlots(float Width, float AlignWidth) const
{
	TArray<FSlateRect> Rects(size_t(Children.Num()), FSlateRect(0, 0, 0, 0));
	float X = 0.f, Y = 0.f, LineHeight = 0.f;
	int32 LineStart = 0;
	auto FinishLine = [&](int32 End) {
		// The last slot of a line may fill what is left of it.
		bool bFilled = false;
		// Searches backwards for the last slot of the line that takes part. Collapsed ones are
		// skipped, and only that one slot may fill.
		for (int32 J = End - 1; J >= LineStart; --J)
		{
			if (Children[J].GetWidget()->GetVisibility().IsCollapsed())
			{
				continue;
			}
			if (Children[J].bFillEmptySpace)
			{
				// The maximum keeps a slot that is already wider than the line from being cut
				// down.
				Rects[size_t(J)].Right = FMath::Max(Rects[size_t(J)].Right, Width);
				bFilled = true;
			}
			break;
		}
		// A line that does not fill the width moves right (or to the middle) within AlignWidth.
		const float Room = AlignWidth - X;
		// With an AlignWidth of 300 and a line ending at 220, right alignment shifts by 80 and
		// centering by 40. A filled line has no room left to move in.
		const float Shift = bFilled || Room <= 0.f ? 0.f : HAlign == HAlign_Right ? Room : HAlign == HAlign_Center ? Room * 0.5f : 0.f;
		for (int32 J = LineStart; Shift > 0.f && J < End; ++J)
		{
			Rects[size_t(J)].Left += Shift;
			Rects[size_t(J)].Right += Shift;
		}
	};
	for (int32 I = 0; I < Children.Num(); ++I)
	{
		const FSlot& S = Children[I];
		if (S.GetWidget()->GetVisibility().IsCollapsed())
		{
			continue;
		}
		const FVector2D D = S.GetWidget()->GetDesiredSize() + S.GetPadding().GetDesiredSize();
		const bool bFirstOnLine = X == 0.f;
		const float Gap = bFirstOnLine ? 0.f : float(InnerSlotPadding.X);
		// At a width of 100 with gaps of 5, slots of 40, 40 and 30 break before the third: 85 + 5
		// + 30 = 120. The small tolerance keeps rounding from breaking a line that fits exactly.
		// The first slot of a line does not wrap, so one that is too wide still gets a place.
		if (!bFirstOnLine && (S.bForceNewLine || X + Gap + float(D.X) > Width + 1e-3f))
		{
			// Must run before the resets below, as it reads X and LineStart of the line being
			// closed.
			FinishLine(I);
			Y += LineHeight + float(InnerSlotPadding.Y);
			X = 0.f;
			LineHeight = 0.f;
			LineStart = I;
		}
		// Computed again here and not taken from Gap, because the break above may have set X back
		// to the start of a line.
		const float Left = X == 0.f ? 0.f : X + float(InnerSlotPadding.X);
		Rects[size_t(I)] = FSlateRect(Left, Y, Left + float(D.X), Y + float(D.Y));
		X = Left + float(D.X);
		LineHeight = FMath::Max(LineHeight, float(D.Y));
	}
	// The last line has no slot after it to close it, so it is aligned here.
	FinishLine(Children.Num());
	return Rects;
}

FVector2D SWrapBox::ComputeDesiredSize(float) const
{
	// The width to be allotted is not known while measuring, so the last known one is used, or the
	// preferred size before there is any.
	const float Width = bUseAllottedSize && GetCachedGeometry().GetLocalSize().X > 0.0 ? float(GetCachedGeometry().GetLocalSize().X) : PreferredSize;
	// Kept so that OnPaint can tell whether the wrapping was measured at the width the box finally
	// got.
	MeasuredWidth = Width;
	FVector2D Max = FVector2D::ZeroVector;
	const TArray<FSlateRect> Rects = LayoutSlots(Width);
	for (int32 I = 0; I < Children.Num(); ++I)
	{
		if (!Children[I].GetWidget()->GetVisibility().IsCollapsed())
		{
			Max = FVector2D::Max(Max, Rects[size_t(I)].GetBottomRight());
		}
	}
	return Max;
}

void SWrapBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const float Width = bUseAllottedSize ? float(AllottedGeometry.GetLocalSize().X) : PreferredSize;
	const TArray<FSlateRect> Rects = LayoutSlots(Width, float(AllottedGeometry.GetLocalSize().X));
	for (int32 I = 0; I < Children.Num(); ++I)
	{
		const FSlot& S = Children[I];
		const EVisibility Vis = S.GetWidget()->GetVisibility();
		if (Vis.IsCollapsed())
		{
			continue;
		}
		const FSlateRect& R = Rects[size_t(I)];
		const FVector2D D = S.GetWidget()->GetDesiredSize();
		// The rectangle is the slot's cell with its padding; the alignment places the child inside
		// it.
		const AlignmentArrangeResult X = AlignChildHorizontal(float(R.GetSize().X), float(D.X), S.GetPadding(), S.GetHorizontalAlignment());
		const AlignmentArrangeResult Y = AlignChildVertical(float(R.GetSize().Y), float(D.Y), S.GetPadding(), S.GetVerticalAlignment());
		ArrangedChildren.AddWidget(Vis, FArrangedWidget(S.GetWidget(),
			AllottedGeometry.MakeChild(FVector2D(R.Left + X.Offset, R.Top + Y.Offset), FVector2D(X.Size, Y.Size))));
	}
}

int32 SWrapBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	if (bUseAllottedSize && float(AllottedGeometry.GetLocalSize().X) != MeasuredWidth)
	{
		// Measured at another width than it got: the next prepass wraps at this one.
		const_cast<SWrapBox*>(this)->Invalidate(EInvalidateWidgetReason::Layout);
	}
	return SPanel::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

// --- SGridPanel ---

void SGridPanel::Construct(const FArguments& InArgs) { TakeSlots(Children, InArgs._Slots); }

// Negative cells are moved to 0, because row and column are later used as array indices. The
// returned slot is owned by the panel.
SGridPanel::FSlot& SGridPanel::AddSlot(int32 Column, int32 Row)
{
	FSlot& S = Children.Add(std::make_unique<FSlot>());
	S.Column = FMath::Max(0, Column);
	S.Row = FMath::Max(0, Row);
	Invalidate(EInvalidateWidgetReason::ChildOrder);
	return S;
}

int32 SGridPanel::RemoveSlot(const TSharedRef<SWidget>& SlotWidget)
{
	return RemoveChildSlot(Children, *SlotWidget);
}

void SGridPanel::ClearChildren()
{
	ClearChildSlots(Children);
}

void SGridPanel::SetColumnFill(int32 ColumnId, float Coefficient)
{
	if (ColumnId < 0)
	{
		return;
	}
	if (size_t(ColumnId) >= ColumnFill.size())
	{
		// New entries in between get weight 0, which means sized by content.
		ColumnFill.resize(size_t(ColumnId) + 1, 0.f);
	}
	ColumnFill[size_t(ColumnId)] = FMath::Max(0.f, Coefficient);
	Invalidate(EInvalidateWidgetReason::Layout);
}

void SGridPanel::SetRowFill(int32 RowId, float Coefficient)
{
	if (RowId < 0)
	{
		return;
	}
	if (size_t(RowId) >= RowFill.size())
	{
		RowFill.resize(size_t(RowId) + 1, 0.f);
	}
	RowFill[size_t(RowId)] = FMath::Max(0.f, Coefficient);
	Invalidate(EInvalidateWidgetReason::Layout);
}

// Finds the content size of each column and row. The arrays reach as far as the furthest cell in
// use by a child that is not collapsed; cells without a child in them stay 0.
void SGridPanel::ComputeSizes(TArray<float>& Columns, TArray<float>& Rows) const
{
	// A spanning child shares its size evenly over the cells it spans.
	for (int32 I = 0; I < Children.Num(); ++I)
	{
		const FSlot& S = Children[I];
		if (S.GetWidget()->GetVisibility().IsCollapsed())
		{
			continue;
		}
		const FVector2D D = S.GetWidget()->GetDesiredSize() + S.GetPadding().GetDesiredSize();
		const size_t ColEnd = size_t(S.Column + S.ColumnSpanValue), RowEnd = size_t(S.Row + S.RowSpanValue);
		Columns.resize(FMath::Max(Columns.size(), ColEnd), 0.f);
		Rows.resize(FMath::Max(Rows.size(), RowEnd), 0.f);
		for (size_t C = size_t(S.Column); C < ColEnd; ++C)
		{
			// A child 90 wide over three columns asks for at least 30 in each; a column takes the
			// largest such demand.
			Columns[C] = FMath::Max(Columns[C], float(D.X) / float(S.ColumnSpanValue));
		}
		for (size_t R = size_t(S.Row); R < RowEnd; ++R)
		{
			Rows[R] = FMath::Max(Rows[R], float(D.Y) / float(S.RowSpanValue));
		}
	}
}

FVector2D SGridPanel::ComputeDesiredSize(float) const
{
	TArray<float> Columns, Rows;
	ComputeSizes(Columns, Rows);
	// Fill weights play no part here: the grid asks for what its content needs and shares out
	// spare room only when arranged.
	return FVector2D(std::accumulate(Columns.begin(), Columns.end(), 0.0), std::accumulate(Rows.begin(), Rows.end(), 0.0));
}

void SGridPanel::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	TArray<float> Columns, Rows;
	ComputeSizes(Columns, Rows);
	// Filled columns (rows) share what the others leave by weight; a filled one ignores its content size.
	auto Distribute = [](TArray<float>& Sizes, const TArray<float>& Fill, float Allotted) {
		float Fixed = 0.f, Weights = 0.f;
		for (size_t I = 0; I < Sizes.size(); ++I)
		{
			const float W = I < Fill.size() ? Fill[I] : 0.f;
			(W > 0.f ? Weights : Fixed) += W > 0.f ? W : Sizes[I];
		}
		// With 300 allotted, one content column of 60 and weights 1 and 3, Free is 240 and the
		// filled columns get 60 and 180. If the content alone is too large, filled ones shrink to
		// 0.
		const float Free = FMath::Max(0.f, Allotted - Fixed);
		for (size_t I = 0; I < Sizes.size(); ++I)
		{
			const float W = I < Fill.size() ? Fill[I] : 0.f;
			if (W > 0.f)
			{
				// Weights cannot be zero here, since this column's own positive weight was added
				// to it.
				Sizes[I] = Free * W / Weights;
			}
		}
	};
	Distribute(Columns, ColumnFill, float(AllottedGeometry.GetLocalSize().X));
	Distribute(Rows, RowFill, float(AllottedGeometry.GetLocalSize().Y));
	// One entry more than there are columns, so that Column + Span is a valid index even for a
	// child in the last one. The difference of two entries is the width of the spanned cells.
	TArray<float> ColStart(Columns.size() + 1, 0.f), RowStart(Rows.size() + 1, 0.f);
	std::partial_sum(Columns.begin(), Columns.end(), ColStart.begin() + 1);
	std::partial_sum(Rows.begin(), Rows.end(), RowStart.begin() + 1);

	TArray<int32> Order(size_t(Children.Num()));
	std::iota(Order.begin(), Order.end(), 0);
	// Children are added from the lowest layer up. The stable sort keeps those on the same layer
	// in the order of their slots.
	std::stable_sort(Order.begin(), Order.end(), [this](int32 A, int32 B) { return Children[A].LayerValue < Children[B].LayerValue; });
	for (const int32 I : Order)
	{
		const FSlot& S = Children[I];
		const EVisibility Vis = S.GetWidget()->GetVisibility();
		if (Vis.IsCollapsed())
		{
			continue;
		}
		const float X0 = ColStart[size_t(S.Column)], X1 = ColStart[size_t(S.Column + S.ColumnSpanValue)];
		const float Y0 = RowStart[size_t(S.Row)], Y1 = RowStart[size_t(S.Row + S.RowSpanValue)];
		const FVector2D D = S.GetWidget()->GetDesiredSize();
		const AlignmentArrangeResult X = AlignChildHorizontal(X1 - X0, float(D.X), S.GetPadding(), S.GetHorizontalAlignment());
		const AlignmentArrangeResult Y = AlignChildVertical(Y1 - Y0, float(D.Y), S.GetPadding(), S.GetVerticalAlignment());
		ArrangedChildren.AddWidget(Vis, FArrangedWidget(S.GetWidget(), AllottedGeometry.MakeChild(FVector2D(X0 + X.Offset, Y0 + Y.Offset), FVector2D(X.Size, Y.Size))));
	}
}

// --- SScaleBox ---

void SScaleBox::Construct(const FArguments& InArgs)
{
	Stretch = InArgs._Stretch;
	StretchDirection = InArgs._StretchDirection;
	UserSpecifiedScale = InArgs._UserSpecifiedScale;
	ChildSlot.SetHorizontalAlignment(InArgs._HAlign);
	ChildSlot.SetVerticalAlignment(InArgs._VAlign);
	if (InArgs._Content)
	{
		ChildSlot.AttachWidget(InArgs._Content);
	}
}

void SScaleBox::SetStretch(EStretch In)
{
	SetAndInvalidate(Stretch, In, EInvalidateWidgetReason::Layout);
}

void SScaleBox::SetStretchDirection(EStretchDirection In)
{
	SetAndInvalidate(StretchDirection, In, EInvalidateWidgetReason::Layout);
}

void SScaleBox::SetUserSpecifiedScale(float In)
{
	SetAndInvalidate(UserSpecifiedScale, In, EInvalidateWidgetReason::Layout);
}

// Picks the factor by which the child is drawn. A child of 200 x 100 in an area of 400 x 300 has
// ratios 2 and 3: fitting takes 2, filling takes 3. StretchDirection then limits the result, so
// DownOnly turns both into 1.
float SScaleBox::ComputeContentScale(const FVector2D& Area) const
{
	const FVector2D D = ChildSlot.GetWidget()->GetDesiredSize();
	// A child without width or height gives no ratio to divide by and is left unscaled.
	if (D.X <= 0.0 || D.Y <= 0.0)
	{
		return 1.f;
	}
	const float SX = float(Area.X / D.X), SY = float(Area.Y / D.Y);
	float Scale = 1.f;
	switch (Stretch)
	{
	case EStretch::ScaleToFit: Scale = FMath::Min(SX, SY); break;
	case EStretch::ScaleToFitX: Scale = SX; break;
	case EStretch::ScaleToFitY: Scale = SY; break;
	case EStretch::ScaleToFill: Scale = FMath::Max(SX, SY); break;
	case EStretch::UserSpecified: Scale = UserSpecifiedScale; break;
	default: Scale = 1.f; break;
	}
	if (StretchDirection == EStretchDirection::DownOnly)
	{
		Scale = FMath::Min(Scale, 1.f);
	}
	else if (StretchDirection == EStretchDirection::UpOnly)
	{
		Scale = FMath::Max(Scale, 1.f);
	}
	return Scale;
}

FVector2D SScaleBox::ComputeDesiredSize(float) const
{
	const FVector2D D = ChildSlot.GetWidget()->GetDesiredSize();
	// The fitting modes depend on the area, which is not known while measuring, so they ask for
	// the child's own size. Only a fixed scale can be counted in beforehand.
	return Stretch == EStretch::UserSpecified ? D * UserSpecifiedScale : D;
}

void SScaleBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const EVisibility Vis = Child->GetVisibility();
	if (Vis.IsCollapsed())
	{
		return;
	}
	const FVector2D Area = AllottedGeometry.GetLocalSize();
	// This mode gives the child the whole area as its size and does not scale it.
	if (Stretch == EStretch::Fill)
	{
		ArrangedChildren.AddWidget(Vis, FArrangedWidget(Child, AllottedGeometry.MakeChild(FVector2D::ZeroVector, Area)));
		return;
	}
	const float Scale = ComputeContentScale(Area);
	const FVector2D D = Child->GetDesiredSize();
	const FVector2D Scaled = D * Scale;
	const AlignmentArrangeResult X = AlignChildHorizontal(float(Area.X), float(Scaled.X), FMargin(), ChildSlot.GetHorizontalAlignment(), false);
	const AlignmentArrangeResult Y = AlignChildVertical(float(Area.Y), float(Scaled.Y), FMargin(), ChildSlot.GetVerticalAlignment(), false);
	// The child keeps its desired size in its own units and is drawn scaled.
	const FVector2D Offset(ChildSlot.GetHorizontalAlignment() == HAlign_Fill ? (Area.X - Scaled.X) * 0.5 : X.Offset,
		ChildSlot.GetVerticalAlignment() == VAlign_Fill ? (Area.Y - Scaled.Y) * 0.5 : Y.Offset);
	ArrangedChildren.AddWidget(Vis, FArrangedWidget(Child, AllottedGeometry.MakeChild(Offset, D, Scale)));
}

// --- SSafeZone ---

namespace
{
TAutoConsoleVariable<float> CVarSafeZoneScale(TEXT("SafeZone.Scale"), 1.0f, TEXT("Scale of the platform's safe-zone margins once set."));
} // namespace

void SSafeZone::Construct(const FArguments& InArgs)
{
	SetSidesToPad(InArgs._PadLeft, InArgs._PadRight, InArgs._PadTop, InArgs._PadBottom);
	if (InArgs._Content)
	{
		ChildSlot.AttachWidget(InArgs._Content);
	}
	// Taken before polling begins, so that the first poll causes a layout only if the ratios have
	// changed since.
	LastRatios = GetSafeZoneRatios();
	RegisterActiveTimer(0.f, FWidgetActiveTimerDelegate::CreateSP(std::static_pointer_cast<SSafeZone>(AsShared()), &SSafeZone::PollSafeZoneRatios));
}

// Runs on every tick because the ratios are read from console variables, which can change at any
// time. A layout follows only when a value differs from the last one seen.
EActiveTimerReturnType SSafeZone::PollSafeZoneRatios(double, float)
{
	SetAndInvalidate(LastRatios, GetSafeZoneRatios(), EInvalidateWidgetReason::Layout);
	return EActiveTimerReturnType::Continue;
}

void SSafeZone::SetSidesToPad(bool InLeft, bool InRight, bool InTop, bool InBottom)
{
	bPadLeft = InLeft;
	bPadRight = InRight;
	bPadTop = InTop;
	bPadBottom = InBottom;
	Invalidate(EInvalidateWidgetReason::Layout);
}

// Gives the padding of each side as a share of the area, or none while the overrides are off. A
// variable that does not exist pads nothing.
FMargin SSafeZone::GetSafeZoneRatios()
{
	IConsoleManager& Console = IConsoleManager::Get();
	const IConsoleVariable* Enable = Console.FindConsoleVariable(TEXT("SafeZone.EnableOverrides"));
	if (!Enable || Enable->GetInt() == 0)
	{
		return FMargin();
	}
	// Each ratio is the share of the screen the safe area keeps along that axis, so a side pads half of the rest.
	auto Ratio = [&Console](const TCHAR* Name) {
		const IConsoleVariable* V = Console.FindConsoleVariable(Name);
		// A ratio of 0.9 gives (1 - 0.9) * 0.5 = 0.05, which PaddingFor turns into 96 units on a
		// width of 1920. Values outside 0 to 1 are clamped, so the padding cannot be negative.
		return V ? (1.f - FMath::Clamp(V->GetFloat(), 0.f, 1.f)) * 0.5f : 0.f;
	};
	return FMargin(Ratio(TEXT("SafeZone.Ratio.Left")), Ratio(TEXT("SafeZone.Ratio.Top")), Ratio(TEXT("SafeZone.Ratio.Right")),
		Ratio(TEXT("SafeZone.Ratio.Bottom")));
}

TOptional<float> SSafeZone::GetGlobalSafeZoneScale()
{
	const IConsoleVariable* Scale = IConsoleManager::Get().FindConsoleVariable(TEXT("SafeZone.Scale"));
	// A value still carrying the flag of its registration was not set by anyone, so the result is
	// empty and the caller can tell this from a deliberate 1.0.
	if (!Scale || (Scale->GetFlags() & ECVF_SetByMask) == ECVF_SetByConstructor)
	{
		return {};
	}
	return Scale->GetFloat();
}

// Left and right scale with the width, top and bottom with the height; sides switched off get 0.
// The ratios are read afresh here, and LastRatios serves only to detect a change.
FMargin SSafeZone::PaddingFor(const FVector2D& Area) const
{
	const FMargin R = GetSafeZoneRatios();
	return FMargin(bPadLeft ? R.Left * float(Area.X) : 0.f, bPadTop ? R.Top * float(Area.Y) : 0.f, bPadRight ? R.Right * float(Area.X) : 0.f,
		bPadBottom ? R.Bottom * float(Area.Y) : 0.f);
}

// The safe margins are shares of the area received, which is unknown at this point, so they are
// not part of the desired size.
FVector2D SSafeZone::ComputeDesiredSize(float Scale) const { return SBox::ComputeDesiredSize(Scale); }

void SSafeZone::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FMargin Pad = PaddingFor(AllottedGeometry.GetLocalSize());
	// Margins larger than the area leave an empty inner box and not one of negative size.
	const FVector2D Inner = FVector2D::Max(FVector2D::ZeroVector, AllottedGeometry.GetLocalSize() - Pad.GetDesiredSize());
	// The base class arranges its content in a smaller child geometry, so its own padding and
	// alignment apply inside the safe margins.
	SBox::OnArrangeChildren(AllottedGeometry.MakeChild(Pad.GetTopLeft(), Inner), ArrangedChildren);
}

// --- SWidgetSwitcher ---

void SWidgetSwitcher::Construct(const FArguments& InArgs)
{
	TakeSlots(Children, InArgs._Slots);
	WidgetIndex = InArgs._WidgetIndex;
}

SWidgetSwitcher::FSlot& SWidgetSwitcher::AddSlot(int32 SlotIndex)
{
	return InsertChildSlot(Children, SlotIndex);
}

int32 SWidgetSwitcher::RemoveSlot(const TSharedRef<SWidget>& WidgetToRemove)
{
	return RemoveChildSlot(Children, *WidgetToRemove);
}

void SWidgetSwitcher::SetActiveWidgetIndex(int32 Index)
{
	// The index is not checked here. One outside the slots is allowed and shows nothing:
	// GetActiveWidget then gives null, the desired size is zero and nothing is arranged.
	SetAndInvalidate(WidgetIndex, Index, EInvalidateWidgetReason::ChildOrder);
}

void SWidgetSwitcher::SetActiveWidget(const TSharedRef<SWidget>& Widget)
{
	const int32 Index = Children.Find(*Widget);
	// A widget that holds no slot here leaves the current choice as it is.
	if (Index != INDEX_NONE)
	{
		SetActiveWidgetIndex(Index);
	}
}

TSharedPtr<SWidget> SWidgetSwitcher::GetActiveWidget() const { return GetWidget(WidgetIndex); }

TSharedPtr<SWidget> SWidgetSwitcher::GetWidget(int32 SlotIndex) const
{
	return SlotIndex >= 0 && SlotIndex < Children.Num() ? TSharedPtr<SWidget>(Children[SlotIndex].GetWidget()) : nullptr;
}

FVector2D SWidgetSwitcher::ComputeDesiredSize(float) const
{
	const TSharedPtr<SWidget> Active = GetActiveWidget();
	// Only the active slot counts, so switching can change the size of the panel. Indexing
	// Children is valid at this point because a widget was found under the same index.
	return Active && !Active->GetVisibility().IsCollapsed() ? Active->GetDesiredSize() + Children[WidgetIndex].GetPadding().GetDesiredSize()
														   : FVector2D::ZeroVector;
}

void SWidgetSwitcher::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	// Hidden slots are not arranged at all, so only the active child reaches painting and hit
	// testing through this arrangement.
	if (WidgetIndex >= 0 && WidgetIndex < Children.Num())
	{
		ArrangeSingleChild(AllottedGeometry, ArrangedChildren, Children[WidgetIndex]);
	}
}
