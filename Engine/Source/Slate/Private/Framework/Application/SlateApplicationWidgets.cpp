// The widget half of the Slate application: windows, users, focus,
// navigation, pointer and key routing, capture, hover, timers and paint.

#include "Framework/Application/SlateApplication.h"

#include "Framework/Application/NavigationSearch.h"
#include "Internationalization/TextLocalizationManager.h"

#include <algorithm>
#include <unordered_map>

namespace
{
// HitTest asks this to drop a whole subtree when the point misses the widget. With any other
// clipping value, children that stick out of the widget's box can still be hit there.
bool Clips(const SWidget& W)
{
	const EWidgetClipping C = W.GetClipping();
	return C == EWidgetClipping::ClipToBounds || C == EWidgetClipping::ClipToBoundsAlways
		|| C == EWidgetClipping::ClipToBoundsWithoutIntersecting;
}

// Tells whether Widget is one entry of Path, compared by address; it does not compare two paths.
// The entry of a widget that has died locks to null, so a null Widget would match it, and callers
// must rule null out first.
bool SamePath(const TArray<TWeakPtr<SWidget>>& Path, const SWidget* Widget)
{
	for (const TWeakPtr<SWidget>& W : Path)
	{
		if (W.lock().get() == Widget)
		{
			return true;
		}
	}
	return false;
}

/** Root-first path of the widgets under Point, deepest and topmost child first. */
bool HitTest(const FArrangedWidget& A, const FVector2D& Point, TArray<FArrangedWidget>& OutPath)
{
	const EVisibility Vis = A.Widget->GetVisibility();
	if (!Vis.IsVisible())
	{
		return false;
	}
	const bool bInside = A.Geometry.IsUnderLocation(Point);
	// A clipping widget hides what its children draw outside its box, so a point outside ends the
	// search for the whole subtree. Without clipping the search goes on even when bInside is
	// false.
	if (Clips(*A.Widget) && !bInside)
	{
		return false;
	}
	if (Vis.AreChildrenHitTestVisible())
	{
		const TSharedRef<const TArray<FArrangedWidget>> Children = A.Widget->GetRecordedArrangement(A.Geometry);
		// Later children lie over earlier ones, so the list is walked backwards and the first hit
		// is the topmost.
		for (int32 I = int32(Children->size()) - 1; I >= 0; --I)
		{
			const FArrangedWidget& Child = (*Children)[size_t(I)];
			// The bounds of the whole subtree are tested, not the child's own box, since a
			// grandchild may reach beyond its parent.
			if (!Child.Widget->GetSubtreeBounds(Child.Geometry).ContainsPoint(Point))
			{
				continue;
			}
			// Collected apart from OutPath, so a child that fails leaves nothing behind. On
			// success A goes in before Sub, which keeps the path root first.
			TArray<FArrangedWidget> Sub;
			if (HitTest(Child, Point, Sub))
			{
				OutPath.push_back(A);
				OutPath.insert(OutPath.end(), Sub.begin(), Sub.end());
				return true;
			}
		}
	}
	// The widget itself counts only after its children have failed. One that cannot be hit itself
	// is still part of the path when a child of it is hit, through the branch above.
	if (bInside && Vis.IsHitTestVisible())
	{
		OutPath.push_back(A);
		return true;
	}
	return false;
}

/** Visible is the only filter that leaves children out (an invisible filter keeps every child). */
bool OnlyVisible(EVisibility Filter) { return Filter != EVisibility::All && Filter.IsVisible(); }

// Depth-first search from A down to Target. Each widget is pushed before its children are tried
// and popped when none leads to Target, so OutPath holds the root-first path on true and is as it
// was before the call on false.
bool FindPath(const FArrangedWidget& A, const SWidget* Target, EVisibility Filter, TArray<FArrangedWidget>& OutPath)
{
	OutPath.push_back(A);
	if (A.Widget.get() == Target)
	{
		return true;
	}
	const TSharedRef<const TArray<FArrangedWidget>> Children = A.Widget->GetRecordedArrangement(A.Geometry, OnlyVisible(Filter));
	for (const FArrangedWidget& Child : *Children)
	{
		if (FindPath(Child, Target, Filter, OutPath))
		{
			return true;
		}
	}
	OutPath.pop_back();
	return false;
}

/** The widgets paint reaches from A, parents first: shown, and not culled away by a clipping ancestor. */
void CollectPainted(const FArrangedWidget& A, const FSlateRect& ParentCullingRect, TArray<std::pair<TSharedRef<SWidget>, FGeometry>>& Out,
	std::unordered_set<const SWidget*>& OutMembers)
{
	Out.emplace_back(A.Widget, A.Geometry);
	OutMembers.insert(A.Widget.get());
	FSlateRect CullingRect = ParentCullingRect;
	if (A.Widget->ClipsContentAt(A.Geometry.GetLocalSize()))
	{
		// Each clipping ancestor can only narrow the rectangle. It is a copy handed down by value,
		// so siblings of A still test against the rectangle of their own parent.
		CullingRect = CullingRect.IntersectionWith(FSlateClippingZone(A.Geometry).Rect);
	}
	const TSharedRef<const TArray<FArrangedWidget>> Children = A.Widget->GetRecordedArrangement(A.Geometry);
	for (const FArrangedWidget& Child : *Children)
	{
		// A child whose culling rectangle misses the visible area is left out together with all
		// below it. TickWidgets relies on this: what is missing from OutMembers gets no Tick.
		if (FSlateRect::DoRectanglesIntersect(Child.Widget->GetCullingRect(Child.Geometry), CullingRect))
		{
			CollectPainted(Child, CullingRect, Out, OutMembers);
		}
	}
}
} // namespace

bool FSlateUser::IsWidgetInFocusPath(const SWidget* Widget) const { return Widget && SamePath(FocusPath, Widget); }

bool FSlateUser::HasCapture(uint32 PointerIndex) const { return GetCursorCaptor(PointerIndex) != nullptr; }

// The captor is the last, deepest entry of the stored path. Null comes back when nothing is stored
// or when that widget has died, so HasCapture turns false with the widget's death even while the
// map still has its entry.
TSharedPtr<SWidget> FSlateUser::GetCursorCaptor(uint32 PointerIndex) const
{
	const auto It = CaptorPaths.find(PointerIndex);
	return It == CaptorPaths.end() || It->second.empty() ? nullptr : It->second.back().lock();
}

bool FSlateUser::IsWidgetDirectlyUnderCursor(const SWidget* Widget) const
{
	// Hover paths run root first, so only the last entry is directly under the cursor;
	// IsWidgetUnderCursor accepts the ancestors too.
	return Widget && !HoverPath.empty() && HoverPath.back().lock().get() == Widget;
}

bool FSlateUser::IsWidgetUnderCursor(const SWidget* Widget) const { return Widget && SamePath(HoverPath, Widget); }

// --- Windows and paint ---

TSharedRef<SWindow> FSlateApplication::AddWindow(TSharedRef<SWindow> InSlateWindow)
{
	// Adding a window twice changes nothing, not even its place in the list. A new one goes to the
	// back, which LocateWindowUnderMouse treats as the top.
	if (std::find(Windows.begin(), Windows.end(), InSlateWindow) == Windows.end())
	{
		Windows.push_back(InSlateWindow);
		InSlateWindow->Invalidate(EInvalidateWidgetReason::ChildOrder);
	}
	return InSlateWindow;
}

void FSlateApplication::RequestDestroyWindow(TSharedRef<SWindow> WindowToDestroy)
{
	// The window leaves the list before focus is cleared. A focus handler that runs below and asks
	// for a widget inside it then finds no path there and is refused.
	std::erase(Windows, WindowToDestroy);
	for (TUniquePtr<FSlateUser>& User : Users)
	{
		if (User && SamePath(User->FocusPath, WindowToDestroy.get()))
		{
			ClearUserFocus(uint32(User->UserIndex), EFocusCause::WindowActivate);
		}
	}
	WindowToDestroy->Invalidate(EInvalidateWidgetReason::ChildOrder);
}

void FSlateApplication::UpdateLayout() const
{
	// Texts read their translation when measured: a new language or new translations are measured anew everywhere.
	const uint64 TextRevision = FTextLocalizationManager::Get().GetTextRevision();
	if (TextRevision != MeasuredTextRevision)
	{
		MeasuredTextRevision = TextRevision;
		SWidget::InvalidateAllLayout();
	}
	// This comes before the serial check, so that a layout change it brings about is handled in
	// this same call.
	SWidget::UpdateBoundStates();
	// Most lookups in this class call UpdateLayout first; this early exit is what keeps them cheap
	// while nothing has changed.
	if (ArrangedSerial == SWidget::GetGlobalLayoutSerial())
	{
		return;
	}
	// Only what was marked since the last time is measured and arranged again; the rest keeps its record.
	for (const TSharedRef<SWindow>& Window : TArray<TSharedRef<SWindow>>(Windows))
	{
		// The loop runs over a copy of the list, so adding or removing a window while measuring
		// does not disturb it.
		Window->SlatePrepass(1.f);
	}
	// A new record is built and swapped in rather than the old one being changed. TickWidgets may
	// still be walking the old one, which lives as long as it is held.
	auto Painted = std::make_shared<FPaintedWidgets>();
	for (const TSharedRef<SWindow>& Window : Windows)
	{
		const FGeometry Geometry = Window->GetWindowGeometryInScreen();
		CollectPainted(FArrangedWidget(Window, Geometry), Geometry.GetLayoutBoundingRect(), Painted->Widgets, Painted->Members);
	}
	PaintedWidgets = Painted;
	// Read after the work, so invalidations made by measuring and arranging do not by themselves
	// make the next call start over.
	ArrangedSerial = SWidget::GetGlobalLayoutSerial();
}

void FSlateApplication::PaintWindows()
{
	PaintedSerial = SWidget::GetGlobalInvalidationSerial();
	UpdateLayout();
	// Taken after UpdateLayout, so the comparison at the end sees only layout changes that
	// happened during painting.
	const uint64 LayoutSerialBeforePaint = SWidget::GetGlobalLayoutSerial();
	for (const TSharedRef<SWindow>& Window : TArray<TSharedRef<SWindow>>(Windows))
	{
		FSlateWindowElementList& List = Window->GetElementList();
		List.ResetElementList();
		const FGeometry Geometry = Window->GetWindowGeometryInScreen();
		Window->Paint(FPaintArgs(CurrentTime, LastDeltaTime), Geometry, Geometry.GetLayoutBoundingRect(), List, 0, FWidgetStyle(), true);
		++PaintCount;
		// Without a renderer the element lists are still filled and PaintCount still rises; only
		// the drawing is left out.
		if (Renderer)
		{
			const FVector2D Size = Window->GetSizeInScreen();
			Renderer->DrawWindow(List, FMath::RoundToInt(float(Size.X)), FMath::RoundToInt(float(Size.Y)));
		}
	}
	// Paint itself never counts as a change, except a layout it found out of date (a wrap width
	// learnt while painting): the next frame lays out and paints again.
	PaintedSerial = SWidget::GetGlobalLayoutSerial() == LayoutSerialBeforePaint ? SWidget::GetGlobalInvalidationSerial() : 0;
}

namespace
{
/** The path down the recorded arrangements along the widget's parents; invalid when they do not reach a window or one does not show the next. */
FWidgetPath FindPathAlongParents(const TArray<TSharedRef<SWindow>>& Windows, const TSharedRef<SWidget>& InWidget, EVisibility VisibilityFilter, bool& bOutReachedWindow)
{
	// Up the parents to a window, then down the recorded arrangements: the cost is the depth, not the tree.
	TArray<TSharedRef<SWidget>> Chain{InWidget};
	// Chain runs from the widget up to its topmost ancestor. A widget without a parent is its own
	// top, which is right for a window.
	for (TSharedPtr<SWidget> Parent = InWidget->GetParentWidget(); Parent; Parent = Parent->GetParentWidget())
	{
		Chain.push_back(Parent.ToSharedRef());
	}
	const auto Root = std::find(Windows.begin(), Windows.end(), Chain.back());
	// Tells two kinds of invalid result apart. False means the parents lead to no window and
	// FindPathToWidget may search further; true with an invalid path means a parent does not show
	// the widget, and that answer is final.
	bOutReachedWindow = Root != Windows.end();
	if (!bOutReachedWindow)
	{
		return FWidgetPath();
	}
	TArray<FArrangedWidget> Path{FArrangedWidget(*Root, (*Root)->GetWindowGeometryInScreen())};
	for (int32 I = int32(Chain.size()) - 2; I >= 0; --I)
	{
		// This reference points into Path and may dangle once Path grows, so nothing may read
		// Parent after either push_back below.
		const FArrangedWidget& Parent = Path.back();
		const TSharedRef<const TArray<FArrangedWidget>> Children = Parent.Widget->GetRecordedArrangement(Parent.Geometry, OnlyVisible(VisibilityFilter));
		const SWidget* Next = Chain[size_t(I)].get();
		const auto Found = std::find_if(Children->begin(), Children->end(), [Next](const FArrangedWidget& A) { return A.Widget.get() == Next; });
		if (Found != Children->end())
		{
			Path.push_back(*Found);
			continue;
		}
		// A row a scroll box left out of its arrangement for lying out of view is still where it places it.
		TOptional<FArrangedWidget> OutOfView = Parent.Widget->ArrangeChildLeftOutOfView(Parent.Geometry, *Next, OnlyVisible(VisibilityFilter));
		if (!OutOfView)
		{
			// Its parent does not show it (collapsed, filtered, or not the switcher's active one).
			return FWidgetPath();
		}
		Path.push_back(std::move(*OutOfView));
	}
	return FWidgetPath(*Root, std::move(Path));
}
} // namespace

namespace
{
/**
 * Whether a widget's parents bring it to a window, each arranging the next where paint would (what FindPathAlongParents
 * finds with the visible filter), with its geometry there. Every widget passed on the way is remembered, so the timers
 * of many widgets in the same rows walk each parent once.
 */
class FShownAlongParents
{
public:
	// Keeps a reference to the window list and cached geometries, so an instance must not outlive
	// the list or a layout change. TickWidgets makes a new one when the layout serial moves.
	explicit FShownAlongParents(const TArray<TSharedRef<SWindow>>& InWindows) : Windows(InWindows) {}

	// Climbs until it meets a remembered widget or the top, then comes down working out each
	// geometry. If a text in a row was asked about first, the text, its row and all above are
	// remembered. A second text in that row stops climbing at the row and needs only its own place
	// there.
	bool IsShown(const TSharedRef<SWidget>& Widget)
	{
		// Up to the first widget already known, or to the top.
		TArray<TSharedRef<SWidget>> Chain{Widget};
		TOptional<FGeometry> Known;
		// The widget whose geometry Known is: the parent of the chain's last one.
		TSharedPtr<SWidget> KnownWidget;
		// Kept apart from Known, because a remembered widget may have no geometry: that means it
		// is known not to be shown, and climbing on would be wasted.
		bool bFoundKnown = false;
		for (;;)
		{
			const auto It = Geometries.find(Chain.back().get());
			// Only while that widget lives (another may since have been made where it was).
			if (It != Geometries.end() && It->second.first.lock() == Chain.back())
			{
				Known = It->second.second;
				KnownWidget = Chain.back();
				bFoundKnown = true;
				// The known widget leaves the chain, which then holds only what is still to be
				// worked out. If Widget itself was known the chain is now empty, the loop below
				// does not run and the stored answer is returned.
				Chain.pop_back();
				break;
			}
			TSharedPtr<SWidget> Parent = Chain.back()->GetParentWidget();
			if (!Parent)
			{
				break;
			}
			Chain.push_back(Parent.ToSharedRef());
		}
		if (!bFoundKnown)
		{
			// The top of the chain: a window shows itself, anything else is outside the tree.
			const TSharedRef<SWidget> Top = Chain.back();
			Chain.pop_back();
			const auto Window = std::find(Windows.begin(), Windows.end(), Top);
			if (Window != Windows.end())
			{
				Known = (*Window)->GetWindowGeometryInScreen();
			}
			// A top that is no window is remembered without a geometry, so all widgets below it
			// are answered as not shown.
			Remember(Top, Known);
			KnownWidget = Top;
		}
		// Down again, each parent showing the next or not.
		for (int32 I = int32(Chain.size()) - 1; I >= 0; --I)
		{
			const TSharedRef<SWidget>& Child = Chain[size_t(I)];
			// The parent is the next entry up the chain; the highest one has none there, so
			// KnownWidget stands in.
			const SWidget* Parent = I + 1 < int32(Chain.size()) ? Chain[size_t(I) + 1].get() : KnownWidget.get();
			TOptional<FGeometry> Next;
			// Once one widget on the way down has no geometry, Next stays unset for all below it,
			// and each of them is remembered as not shown.
			if (Known && Parent)
			{
				const TSharedRef<const TArray<FArrangedWidget>> Children = Parent->GetRecordedArrangement(*Known);
				const auto Found = std::find_if(Children->begin(), Children->end(), [&Child](const FArrangedWidget& A) { return A.Widget == Child; });
				if (Found != Children->end())
				{
					Next = Found->Geometry;
				}
				else if (const TOptional<FArrangedWidget> OutOfView = Parent->ArrangeChildLeftOutOfView(*Known, *Child))
				{
					Next = OutOfView->Geometry;
				}
			}
			Known = Next;
			Remember(Child, Known);
		}
		return Known.IsSet();
	}

private:
	void Remember(const TSharedRef<SWidget>& Widget, const TOptional<FGeometry>& Geometry)
	{
		// Replaces an older entry, which matters when a new widget sits at the address of a dead
		// one. The weak pointer lets IsShown notice that case without keeping widgets alive.
		Geometries.insert_or_assign(Widget.get(), std::make_pair(TWeakPtr<SWidget>(Widget), Geometry));
	}

	const TArray<TSharedRef<SWindow>>& Windows;
	std::unordered_map<const SWidget*, std::pair<TWeakPtr<SWidget>, TOptional<FGeometry>>> Geometries;
};
} // namespace

// Works in two passes. Widgets that paint reaches run their timers and then tick; after that,
// widgets with timers that are shown but culled run their timers only. A widget that is not shown
// gets neither.
void FSlateApplication::TickWidgets(float DeltaTime)
{
	UpdateLayout();
	// Held: timers and ticks may change the tree, and so replace the record.
	const TSharedRef<const FPaintedWidgets> Painted = PaintedWidgets;
	// The record holds strong references, so a widget taken out of the tree by an earlier timer
	// stays alive for this loop. G is the geometry from the start of the tick, even if the layout
	// has changed since.
	for (const auto& [W, G] : Painted->Widgets)
	{
		if (W->HasActiveTimers())
		{
			W->ExecuteActiveTimers(CurrentTime, DeltaTime);
		}
		// Asked after the timers have run, so a timer can switch ticking on or off for this same
		// tick.
		if (W->GetCanTick())
		{
			W->Tick(G, CurrentTime, DeltaTime);
		}
	}
	// Timers of shown widgets that paint culls away (a row scrolled out of view) still run: a bound value stays current.
	TOptional<FShownAlongParents> Shown;
	// Holds no meaning until Shown is set; the test below checks Shown first.
	uint64 ShownSerial = 0;
	for (const TSharedRef<SWidget>& W : SWidget::GetWidgetsWithActiveTimers())
	{
		// Members were served in the first pass, and skipping them keeps a timer from running
		// twice in one tick. The second test covers timers that have ended in the meantime.
		if (Painted->Members.contains(W.get()) || !W->HasActiveTimers())
		{
			continue;
		}
		// Along its parents only: a widget they do not bring to a window (one of a closed screen, not yet
		// collected) is not shown, and searching every window for it would cost the whole tree each time.
		UpdateLayout();
		// What is known holds until a timer changes the layout.
		if (!Shown || ShownSerial != SWidget::GetGlobalLayoutSerial())
		{
			Shown.Emplace(Windows);
			ShownSerial = SWidget::GetGlobalLayoutSerial();
		}
		if (Shown->IsShown(W))
		{
			W->ExecuteActiveTimers(CurrentTime, DeltaTime);
		}
	}
}

FWidgetPath FSlateApplication::FindPathToWidget(const TSharedRef<SWidget>& InWidget, EVisibility VisibilityFilter) const
{
	UpdateLayout();
	bool bReachedWindow = false;
	FWidgetPath Path = FindPathAlongParents(Windows, InWidget, VisibilityFilter, bReachedWindow);
	// Decided by whether a window was reached, not by whether the path is valid. A hidden widget
	// gives an invalid path at once and does not cost a search of every window.
	if (bReachedWindow)
	{
		return Path;
	}
	// Not below a window by its parents (a widget outside the tree, or one held outside any slot): search every window.
	for (const TSharedRef<SWindow>& Window : Windows)
	{
		TArray<FArrangedWidget> Found;
		if (FindPath(FArrangedWidget(Window, Window->GetWindowGeometryInScreen()), InWidget.get(), VisibilityFilter, Found))
		{
			return FWidgetPath(Window, std::move(Found));
		}
	}
	return FWidgetPath();
}


FWidgetPath FSlateApplication::LocateWindowUnderMouse(const FVector2D& Point) const
{
	UpdateLayout();
	// From the last added window to the first, so where windows overlap the newest takes the
	// point. A window that refuses the hit lets the point fall through to the one behind it.
	for (auto It = Windows.rbegin(); It != Windows.rend(); ++It)
	{
		const TSharedRef<SWindow>& Window = *It;
		TArray<FArrangedWidget> Path;
		if (HitTest(FArrangedWidget(Window, Window->GetWindowGeometryInScreen()), Point, Path))
		{
			return FWidgetPath(Window, std::move(Path));
		}
	}
	return FWidgetPath();
}

// --- Users and focus ---

FSlateUser& FSlateApplication::GetOrCreateUser(int32 UserIndex)
{
	// A negative index is taken as user 0; cast to size_t unchanged it would become a huge number.
	UserIndex = FMath::Max(0, UserIndex);
	if (size_t(UserIndex) >= Users.size())
	{
		// Growing may leave empty slots: with one user present, asking for index 3 makes the size
		// 4 and leaves 1 and 2 null. Loops over Users therefore test each entry.
		Users.resize(size_t(UserIndex) + 1);
	}
	if (!Users[size_t(UserIndex)])
	{
		Users[size_t(UserIndex)] = std::make_unique<FSlateUser>(UserIndex);
	}
	// The reference stays good when Users grows later, since the vector holds pointers and the
	// user itself does not move.
	return *Users[size_t(UserIndex)];
}

const FSlateUser* FSlateApplication::GetUser(int32 UserIndex) const
{
	// Unlike GetOrCreateUser this never makes a user: a negative index, one past the end or an
	// empty slot gives null, which callers must handle.
	return UserIndex >= 0 && size_t(UserIndex) < Users.size() ? Users[size_t(UserIndex)].get() : nullptr;
}

TSharedPtr<SWidget> FSlateApplication::GetUserFocusedWidget(uint32 UserIndex) const
{
	const FSlateUser* User = GetUser(int32(UserIndex));
	return User ? User->GetFocusedWidget() : nullptr;
}

// A null widget means clear the focus and counts as success, even when nothing was focused. False
// means that the widget takes no keyboard focus or that no path to it was found; the old focus
// then stays as it was.
bool FSlateApplication::SetUserFocus(uint32 InUserIndex, const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause Cause)
{
	if (!WidgetToFocus)
	{
		ClearUserFocus(InUserIndex, Cause);
		return true;
	}
	if (!WidgetToFocus->SupportsKeyboardFocus())
	{
		return false;
	}
	const FWidgetPath Path = FindPathToWidget(WidgetToFocus);
	if (!Path.IsValid())
	{
		return false;
	}
	return SetUserFocusPath(GetOrCreateUser(int32(InUserIndex)), Path, Cause);
}

void FSlateApplication::SetAllUserFocus(const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause Cause)
{
	// Runs at least once, so that user 0 can be created and focused before any input has come.
	// Empty slots below the size are filled in the same way when the focus is accepted.
	for (size_t I = 0; I < FMath::Max<size_t>(Users.size(), 1); ++I)
	{
		SetUserFocus(uint32(I), WidgetToFocus, Cause);
	}
}

void FSlateApplication::ClearUserFocus(uint32 InUserIndex, EFocusCause Cause)
{
	// Looks the slot up without creating a user, since one that does not exist has no focus to
	// clear.
	FSlateUser* User = size_t(InUserIndex) < Users.size() ? Users[InUserIndex].get() : nullptr;
	if (User && !User->FocusPath.empty())
	{
		SetUserFocusPath(*User, FWidgetPath(), Cause);
	}
}

void FSlateApplication::ClearAllUserFocus(EFocusCause Cause)
{
	for (size_t I = 0; I < Users.size(); ++I)
	{
		ClearUserFocus(uint32(I), Cause);
	}
}

// Every change of focus ends here; an empty NewPath clears it. The order is fixed: repaint
// requests, the delegate, storing the new path, OnFocusLost, OnFocusChanging along both paths, and
// last OnFocusReceived, whose reply may pass the focus on.
bool FSlateApplication::SetUserFocusPath(FSlateUser& User, const FWidgetPath& NewPath, EFocusCause Cause)
{
	const TSharedPtr<SWidget> OldFocus = User.GetFocusedWidget();
	const TSharedPtr<SWidget> NewFocus = NewPath.IsValid() ? TSharedPtr<SWidget>(NewPath.GetLastWidget().Widget) : nullptr;
	// A copy, because User.FocusPath is overwritten below while the old path is still needed for
	// the notices.
	const TArray<TWeakPtr<SWidget>> OldPath = User.FocusPath;
	const TArray<TWeakPtr<SWidget>> NewWeak = NewPath.ToWeakPath();
	// The new path answers, deepest first, whether its focus is shown; unanswered, focus from navigation is.
	bool bShowFocus = Cause == EFocusCause::Navigation;
	for (auto It = NewPath.GetWidgets().rbegin(); It != NewPath.GetWidgets().rend(); ++It)
	{
		if (const TOptional<bool> Answer = It->Widget->OnQueryShowFocus(Cause))
		{
			bShowFocus = *Answer;
			break;
		}
	}
	bShowFocus = bShowFocus && NewFocus;
	// The old widget is repainted only if it was drawn as focused and that ends now, because focus
	// moves on or is no longer to be shown. The next test is its mirror for the new widget.
	if (User.bShowFocus && OldFocus && (OldFocus != NewFocus || !bShowFocus))
	{
		OldFocus->Invalidate(EInvalidateWidgetReason::Paint);
	}
	if (bShowFocus && (OldFocus != NewFocus || !User.bShowFocus))
	{
		NewFocus->Invalidate(EInvalidateWidgetReason::Paint);
	}
	User.bShowFocus = bShowFocus;
	// The same widget at the same depth counts as no change: only the cause is updated and nobody
	// is told. If the focused widget has died, both are null when clearing, but the lengths
	// differ, say 3 and 0, so the leftover path is still removed.
	if (OldFocus == NewFocus && OldPath.size() == NewWeak.size())
	{
		User.FocusCause = Cause;
		return true;
	}
	const FFocusEvent Event(Cause, uint32(User.UserIndex));
	// Sent before FocusPath is replaced, so a listener that asks this class who has focus still
	// gets the old widget.
	FocusChangingDelegate.Broadcast(Event, FWeakWidgetPath(OldPath), OldFocus, NewPath, NewFocus);
	// Stored before any widget is told, so handlers that ask for the focus see the new state.
	User.FocusPath = NewWeak;
	User.FocusCause = Cause;
	if (OldFocus)
	{
		OldFocus->OnFocusLost(Event);
	}
	// Everyone on either path hears once, outermost first.
	TArray<TSharedPtr<SWidget>> Told;
	for (const TArray<TWeakPtr<SWidget>>* P : {&OldPath, &NewWeak})
	{
		for (const TWeakPtr<SWidget>& Weak : *P)
		{
			const TSharedPtr<SWidget> W = Weak.lock();
			if (W && std::find(Told.begin(), Told.end(), W) == Told.end())
			{
				Told.push_back(W);
				W->OnFocusChanging(OldPath, NewWeak, Event);
			}
		}
	}
	// A handler above may already have moved the focus elsewhere; the widget is then not told that
	// it received it.
	if (NewFocus && User.GetFocusedWidget() == NewFocus)
	{
		const FReply Reply = NewFocus->OnFocusReceived(NewPath.GetLastWidget().Geometry, Event);
		// Only a reply that hands the focus to another widget is processed. Any other request,
		// such as a capture in a reply that leaves the focus alone, has no effect here.
		if (Reply.IsEventHandled() && Reply.ShouldSetUserFocus() && Reply.GetUserFocusRecipient() != NewFocus)
		{
			ProcessReply(Reply, NewPath, uint32(User.UserIndex), 0);
		}
	}
	return true;
}

// Matches the focused widget itself, not its ancestors, and answers with the cause of the focus.
// Unset means not focused.
TOptional<EFocusCause> FSlateApplication::HasUserFocus(const SWidget* Widget, int32 UserIndex) const
{
	const FSlateUser* User = GetUser(UserIndex);
	if (User && Widget && User->GetFocusedWidget().get() == Widget)
	{
		return User->FocusCause;
	}
	return {};
}

TOptional<EFocusCause> FSlateApplication::HasAnyUserFocus(const SWidget* Widget) const
{
	// If several users focus the same widget, the cause of the one with the lowest index is
	// returned.
	for (const TUniquePtr<FSlateUser>& User : Users)
	{
		if (User && Widget && User->GetFocusedWidget().get() == Widget)
		{
			return User->FocusCause;
		}
	}
	return {};
}

bool FSlateApplication::HasUserFocusedDescendants(const SWidget* Widget, int32 UserIndex) const
{
	const FSlateUser* User = GetUser(UserIndex);
	// The focus path contains the focused widget too, so the last test is needed to count only
	// widgets below this one.
	return User && User->IsWidgetInFocusPath(Widget) && User->GetFocusedWidget().get() != Widget;
}

bool FSlateApplication::HasFocusedDescendants(const SWidget* Widget) const
{
	for (size_t I = 0; I < Users.size(); ++I)
	{
		if (HasUserFocusedDescendants(Widget, int32(I)))
		{
			return true;
		}
	}
	return false;
}

bool FSlateApplication::ShowUserFocus(const SWidget* Widget) const
{
	for (const TUniquePtr<FSlateUser>& User : Users)
	{
		if (User && User->ShouldShowFocus(Widget))
		{
			return true;
		}
	}
	return false;
}

bool FSlateApplication::IsWidgetDirectlyHovered(const SWidget* Widget) const
{
	for (const TUniquePtr<FSlateUser>& User : Users)
	{
		if (User && User->IsWidgetDirectlyUnderCursor(Widget))
		{
			return true;
		}
	}
	return false;
}

// --- Navigation ---

EUINavigation FNavigationConfig::GetNavigationDirectionFromKey(const FKeyEvent& InKeyEvent) const
{
	const FKey Key = InKeyEvent.GetKey();
	// Tab has its own switch and is not in the table below, so with bTabNavigation off it ends as
	// Invalid.
	if (bTabNavigation && Key == EKeys::Tab)
	{
		return InKeyEvent.IsShiftDown() ? EUINavigation::Previous : EUINavigation::Next;
	}
	struct FMap
	{
		const FKey* Key;
		EUINavigation Dir;
		bool bAnalog;
	};
	static const FMap Keys[] = {{&EKeys::Up, EUINavigation::Up, false}, {&EKeys::Down, EUINavigation::Down, false},
		{&EKeys::Left, EUINavigation::Left, false}, {&EKeys::Right, EUINavigation::Right, false},
		{&EKeys::Gamepad_DPad_Up, EUINavigation::Up, false}, {&EKeys::Gamepad_DPad_Down, EUINavigation::Down, false},
		{&EKeys::Gamepad_DPad_Left, EUINavigation::Left, false}, {&EKeys::Gamepad_DPad_Right, EUINavigation::Right, false},
		{&EKeys::Gamepad_LeftStick_Up, EUINavigation::Up, true}, {&EKeys::Gamepad_LeftStick_Down, EUINavigation::Down, true},
		{&EKeys::Gamepad_LeftStick_Left, EUINavigation::Left, true}, {&EKeys::Gamepad_LeftStick_Right, EUINavigation::Right, true}};
	for (const FMap& M : Keys)
	{
		// Stick directions obey bAnalogNavigation, the arrow keys and the directional pad
		// bKeyNavigation. A key whose switch is off matches nothing and falls through to Invalid.
		if (*M.Key == Key && (M.bAnalog ? bAnalogNavigation : bKeyNavigation))
		{
			return M.Dir;
		}
	}
	return EUINavigation::Invalid;
}

// The navigation switches are not consulted here, so accept and back keep working when moving by
// keys is turned off.
EUINavigationAction FNavigationConfig::GetNavigationActionFromKey(const FKeyEvent& InKeyEvent) const
{
	const FKey Key = InKeyEvent.GetKey();
	if (Key == EKeys::Enter || Key == EKeys::SpaceBar || Key == EKeys::Virtual_Accept || Key == EKeys::Gamepad_FaceButton_Bottom)
	{
		return EUINavigationAction::Accept;
	}
	if (Key == EKeys::Escape || Key == EKeys::Virtual_Back || Key == EKeys::Gamepad_FaceButton_Right)
	{
		return EUINavigationAction::Back;
	}
	return EUINavigationAction::Invalid;
}

EUINavigation FSlateApplication::GetNavigationDirectionFromKey(const FKeyEvent& InKeyEvent) const
{
	return NavigationConfig->GetNavigationDirectionFromKey(InKeyEvent);
}

EUINavigationAction FSlateApplication::GetNavigationActionFromKey(const FKeyEvent& InKeyEvent) const
{
	return NavigationConfig->GetNavigationActionFromKey(InKeyEvent);
}

bool FSlateApplication::NavigateFromWidget(uint32 UserIndex, EUINavigation NavigationType, ENavigationGenesis Genesis)
{
	return AttemptNavigation(GetOrCreateUser(int32(UserIndex)), FNavigationEvent(FModifierKeysState(), UserIndex, NavigationType, Genesis));
}

// Asks the widgets on the focus path for a rule, finds a target by that rule and focuses it. True
// means the direction was used up, which is not the same as the focus having moved.
bool FSlateApplication::AttemptNavigation(FSlateUser& User, const FNavigationEvent& Event)
{
	const TSharedPtr<SWidget> Focused = User.GetFocusedWidget();
	const EUINavigation Direction = Event.GetNavigationType();
	if (!Focused || Direction >= EUINavigation::Num)
	{
		return false;
	}
	const FWidgetPath Path = FindPathToWidget(Focused);
	if (!Path.IsValid())
	{
		return false;
	}
	// The first widget up the focus path that does not let navigation escape decides.
	FNavigationReply Reply = FNavigationReply::Escape();
	// Starts as the window at the root, so if every widget lets navigation escape, the whole
	// window is the search area. The pointer refers into Path, which must stay unchanged until the
	// search below.
	const FArrangedWidget* Handler = &Path.GetWidgets().front();
	for (auto It = Path.GetWidgets().rbegin(); It != Path.GetWidgets().rend(); ++It)
	{
		FNavigationReply R = It->Widget->OnNavigation(It->Geometry, Event);
		if (R.GetBoundaryRule() != EUINavigationRule::Escape)
		{
			Reply = R.SetHandler(It->Widget);
			Handler = &*It;
			break;
		}
	}
	TSharedPtr<SWidget> Target;
	switch (Reply.GetBoundaryRule())
	{
	case EUINavigationRule::Explicit: Target = Reply.GetFocusRecipient(); break;
	case EUINavigationRule::Custom:
	case EUINavigationRule::CustomBoundary:
		// An unbound delegate gives no target. The focus then stays put, and the call still
		// returns true because the rule is not Escape.
		Target = Reply.GetFocusDelegate().IsBound() ? Reply.GetFocusDelegate().Execute(Direction) : nullptr;
		break;
	default:
		// All remaining rules search inside the box of the widget that decided, and only Wrap lets
		// the search carry on from the opposite side.
		Target = FindNextFocusable(Path, Direction, Handler->Geometry.GetRenderBoundingRect(), Reply.GetBoundaryRule() == EUINavigationRule::Wrap);
		break;
	}
	if (Target && Target != Focused && SetUserFocus(uint32(User.UserIndex), Target, EFocusCause::Navigation))
	{
		return true;
	}
	// A widget that claimed the direction without a target still consumes it. Only an escape that
	// moved nothing returns false, so the key can be reported as unhandled.
	return Reply.GetBoundaryRule() != EUINavigationRule::Escape;
}

TSharedPtr<SWidget> FSlateApplication::FindNextFocusable(const FWidgetPath& FocusPath, EUINavigation Direction, const FSlateRect& Boundary,
	bool bWrap) const
{
	// Only what can be seen is a target: a widget its clipping ancestors hide (a row a scroll box scrolled
	// away) is not, since the scroll box itself moves focus through its content.
	const SWidget* Focused = FocusPath.GetLastWidget().Widget.get();
	int32 FocusedIndex = INDEX_NONE;
	TArray<SlateNavigation::FCandidate> All = SlateNavigation::GatherCandidates(
		FArrangedWidget(FocusPath.GetWindow(), FocusPath.GetWindow()->GetWindowGeometryInScreen()), Focused, false, FocusedIndex);
	// If the focused widget is not among the candidates there is no place to search from, and the
	// focus stays.
	if (FocusedIndex == INDEX_NONE)
	{
		return nullptr;
	}
	TArray<SlateNavigation::FCandidate> Candidates;
	int32 FocusedOrder = INDEX_NONE;
	for (int32 I = 0; I < int32(All.size()); ++I)
	{
		if (I == FocusedIndex)
		{
			// The focused widget is kept even if it lies outside Boundary, as the search needs its
			// start. Its index shifts when others drop out: with five gathered, the focus at 3 and
			// only number 1 outside, four remain and FocusedOrder is 2.
			FocusedOrder = int32(Candidates.size());
			Candidates.push_back(All[size_t(I)]);
		}
		else if (Boundary.ContainsPoint(All[size_t(I)].VisibleRect.GetCenter()))
		{
			// The centre of the visible part decides, so a widget that sticks out of the boundary
			// a little is still a target.
			Candidates.push_back(All[size_t(I)]);
		}
	}
	const int32 Count = int32(Candidates.size());
	if (Direction == EUINavigation::Next || Direction == EUINavigation::Previous)
	{
		// One candidate is the focused widget alone, and stepping would only lead back to it.
		if (Count < 2)
		{
			return nullptr;
		}
		const int32 Step = Direction == EUINavigation::Next ? 1 : -1;
		// Adding Count keeps the left side of the modulo from going negative. With four
		// candidates, Previous from 0 gives (0 - 1 + 4) % 4 = 3 and Next from 3 gives (3 + 1 + 4)
		// % 4 = 0. These two directions go round whatever bWrap says.
		return Candidates[size_t((FocusedOrder + Step + Count) % Count)].Widget;
	}
	const SlateNavigation::FCandidate* Nearest = SlateNavigation::FindNearest(Candidates, FocusedOrder, Direction, bWrap);
	return Nearest ? TSharedPtr<SWidget>(Nearest->Widget) : nullptr;
}

// --- Routing ---

void FSlateApplication::ProcessReply(const FWidgetPath& CurrentEventPath, const FReply& TheReply, const FWidgetPath*,
	const FPointerEvent* InMouseEvent, const uint32 UserIndex)
{
	ProcessReply(TheReply, CurrentEventPath, UserIndex, InMouseEvent ? InMouseEvent->GetPointerIndex() : 0);
}

// Carries out the requests of a reply in a fixed order: capture, cursor lock, focus, navigation.
// Navigation comes last and so starts from the focus that the same reply has just set. Where a
// reply both sets and releases one of these, setting wins.
void FSlateApplication::ProcessReply(const FReply& Reply, const FWidgetPath& Path, uint32 UserIndex, uint32 PointerIndex)
{
	FSlateUser& User = GetOrCreateUser(int32(UserIndex));
	if (const TSharedPtr<SWidget>& Captor = Reply.GetMouseCaptor())
	{
		const TSharedPtr<SWidget> Old = User.GetCursorCaptor(PointerIndex);
		// Asking again for a capture the widget already holds does nothing; otherwise it would be
		// told that it lost it.
		if (Old != Captor)
		{
			if (Old)
			{
				// The old captor is let go first, so it hears of the loss before the new path is
				// stored.
				ReleaseCapture(User, PointerIndex);
			}
			FWidgetPath CaptorPath = FindPathToWidget(Captor, EVisibility::All);
			// A captor without a path is stored as a single entry, so the lookups still find it.
			// The next pointer event searches for its path again and ends the capture if there is
			// still none.
			User.CaptorPaths[PointerIndex] = CaptorPath.IsValid() ? CaptorPath.ToWeakPath() : TArray<TWeakPtr<SWidget>>{Captor};
			bQueryCursorRequested = true;
		}
	}
	else if (Reply.ShouldReleaseMouse())
	{
		ReleaseCapture(User, PointerIndex);
	}
	if (const TSharedPtr<SWidget>& LockTarget = Reply.GetMouseLockWidget())
	{
		LockCursor(LockTarget);
	}
	else if (Reply.ShouldReleaseMouseLock())
	{
		LockCursor(nullptr);
	}
	if (Reply.ShouldSetUserFocus() || Reply.ShouldReleaseUserFocus())
	{
		const size_t First = Reply.AffectsAllUsers() ? 0 : UserIndex;
		// Last is included in the loop. A reply of user 2 for itself alone gives First = Last = 2,
		// one round; one for all of three users gives 0 to 2.
		const size_t Last = Reply.AffectsAllUsers() ? FMath::Max<size_t>(Users.size(), 1) - 1 : UserIndex;
		for (size_t I = First; I <= Last; ++I)
		{
			if (Reply.ShouldSetUserFocus())
			{
				SetUserFocus(uint32(I), Reply.GetUserFocusRecipient(), Reply.GetFocusCause());
			}
			else
			{
				ClearUserFocus(uint32(I), Reply.GetFocusCause());
			}
		}
	}
	if (Reply.GetNavigationType() != EUINavigation::Invalid)
	{
		AttemptNavigation(User, FNavigationEvent(FModifierKeysState(), UserIndex, Reply.GetNavigationType(), Reply.GetNavigationGenesis()));
	}
	(void)Path;
}

void FSlateApplication::ReleaseCapture(FSlateUser& User, uint32 PointerIndex)
{
	const auto It = User.CaptorPaths.find(PointerIndex);
	if (It == User.CaptorPaths.end())
	{
		return;
	}
	const TSharedPtr<SWidget> Captor = It->second.empty() ? nullptr : It->second.back().lock();
	// Erased before the widget is told, so its handler sees the capture as gone and may start
	// another. Captor was locked above, because the iterator is no longer usable after this.
	User.CaptorPaths.erase(It);
	bQueryCursorRequested = true;
	if (Captor)
	{
		Captor->OnMouseCaptureLost(FCaptureLostEvent(uint32(User.UserIndex), PointerIndex));
	}
}

bool FSlateApplication::HasUserMouseCapture(int32 UserIndex) const
{
	const FSlateUser* User = GetUser(UserIndex);
	// Looks at pointer 0 only; a capture held by another pointer does not count here, whereas
	// DoesWidgetHaveMouseCapture checks all pointers of all users.
	return User && User->HasCapture(0);
}

bool FSlateApplication::DoesWidgetHaveMouseCapture(const TSharedPtr<const SWidget>& Widget) const
{
	for (const TUniquePtr<FSlateUser>& User : Users)
	{
		if (!User || !Widget)
		{
			continue;
		}
		for (const auto& [Pointer, Path] : User->CaptorPaths)
		{
			if (!Path.empty() && Path.back().lock() == Widget)
			{
				return true;
			}
		}
	}
	return false;
}

TSharedPtr<SWidget> FSlateApplication::GetMouseCaptor() const
{
	const FSlateUser* User = GetUser(0);
	return User ? User->GetCursorCaptor(0) : nullptr;
}

void FSlateApplication::ReleaseAllPointerCapture()
{
	for (size_t I = 0; I < Users.size(); ++I)
	{
		ReleaseAllPointerCapture(int32(I));
	}
}

void FSlateApplication::ReleaseAllPointerCapture(int32 UserIndex)
{
	if (UserIndex < 0 || size_t(UserIndex) >= Users.size() || !Users[size_t(UserIndex)])
	{
		return;
	}
	FSlateUser& User = *Users[size_t(UserIndex)];
	// The indices are copied first, because ReleaseCapture erases from CaptorPaths and would
	// invalidate a loop running over it.
	TArray<uint32> Pointers;
	for (const auto& [Pointer, Path] : User.CaptorPaths)
	{
		Pointers.push_back(Pointer);
	}
	for (const uint32 Pointer : Pointers)
	{
		ReleaseCapture(User, Pointer);
	}
}

FVector2D FSlateApplication::GetCursorPos() const
{
	const FSlateUser* User = GetUser(0);
	// This is the position from the last routed pointer event of user 0, not one asked from the
	// platform. Before that user exists it is the zero vector.
	return User ? User->CursorPosition : FVector2D::ZeroVector;
}

void FSlateApplication::LockCursor(const TSharedPtr<SWidget>& Widget)
{
	CursorLockWidget = Widget;
	const TSharedPtr<ICursor>& Cursor = PlatformApplication->Cursor;
	const FWidgetPath Path = Widget ? FindPathToWidget(TSharedRef<SWidget>(Widget), EVisibility::All) : FWidgetPath();
	if (!Path.IsValid())
	{
		// A null widget and one that cannot be found both end here, so asking to lock to a widget
		// outside the tree releases any lock already held.
		CursorLockWidget.reset();
		if (Cursor)
		{
			Cursor->Lock(nullptr);
		}
		return;
	}
	if (Cursor)
	{
		// The bounds are those of this moment, in whole pixels: an edge at 10.4 becomes 10, one at
		// 210.6 becomes 211. Nothing here follows the widget if it moves later.
		const FSlateRect Bounds = Path.GetLastWidget().Geometry.GetRenderBoundingRect();
		RECT Clip;
		Clip.left = FMath::RoundToInt(Bounds.Left);
		Clip.top = FMath::RoundToInt(Bounds.Top);
		Clip.right = FMath::RoundToInt(Bounds.Right);
		Clip.bottom = FMath::RoundToInt(Bounds.Bottom);
		Cursor->Lock(&Clip);
	}
}

void FSlateApplication::QueryCursor()
{
	// Cleared before the widgets are asked, so a request raised while they answer is kept for
	// another round.
	bQueryCursorRequested = false;
	const TSharedPtr<ICursor>& Cursor = PlatformApplication->Cursor;
	// A cursor of type Custom is left alone; setting a type below would replace it.
	if (!Cursor || Cursor->GetType() == EMouseCursor::Custom)
	{
		return;
	}
	// The mouse's captor decides while it holds the mouse; else what is under the cursor.
	FWidgetPath Path;
	if (const FSlateUser* User = GetUser(0))
	{
		for (const auto& [Pointer, CaptorPath] : User->CaptorPaths)
		{
			// An entry whose captor has died is passed over, so the search goes on to the next
			// pointer or falls back to what is under the cursor.
			if (const TSharedPtr<SWidget> Captor = CaptorPath.empty() ? nullptr : CaptorPath.back().lock())
			{
				Path = FindPathToWidget(TSharedRef<SWidget>(Captor), EVisibility::All);
				break;
			}
		}
	}
	const FVector2D Position = GetCursorPos();
	if (!Path.IsValid())
	{
		Path = LocateWindowUnderMouse(Position);
	}
	const FPointerEvent CursorEvent(0u, 0u, Position, Position, TSet<FKey>(), FKey(), 0.f, FModifierKeysState());
	FCursorReply Reply = FCursorReply::Unhandled();
	// The deepest widget is asked first and the first handled answer wins. With no path or no
	// answer the cursor goes back to the default.
	for (auto It = Path.GetWidgets().rbegin(); It != Path.GetWidgets().rend() && !Reply.IsEventHandled(); ++It)
	{
		Reply = It->Widget->OnCursorQuery(It->Geometry, CursorEvent);
	}
	Cursor->SetType(Reply.IsEventHandled() ? Reply.Get() : EMouseCursor::Default);
}

void FSlateApplication::UpdateHover(FSlateUser& User, const FWidgetPath& NewPath, const FPointerEvent& Event)
{
	const TArray<TWeakPtr<SWidget>> Old = User.HoverPath;
	// Replaced before any handler runs, so hover questions asked from within OnMouseLeave or
	// OnMouseEnter see the new path.
	User.HoverPath = NewPath.ToWeakPath();
	// Leaving goes from the deepest widget outwards, entering from the outermost inwards. Moving
	// from one button to another in the same panel tells only the two buttons; the panel and the
	// window are on both paths and hear nothing.
	for (auto It = Old.rbegin(); It != Old.rend(); ++It)
	{
		const TSharedPtr<SWidget> W = It->lock();
		if (W && !NewPath.ContainsWidget(W.get()))
		{
			W->SetHovered(false);
			W->OnMouseLeave(Event);
		}
	}
	for (const FArrangedWidget& A : NewPath.GetWidgets())
	{
		if (!SamePath(Old, A.Widget.get()))
		{
			A.Widget->SetHovered(true);
			A.Widget->OnMouseEnter(A.Geometry, Event);
		}
	}
}

// Sends one pointer event through the tree: note the position, choose the route (the captor's
// path, or else what lies under the point), update hover, offer the event to the route, carry out
// the reply, and on a press settle the focus. Returns whether a widget handled it.
bool FSlateApplication::RoutePointerEvent(EPointerKind Kind, const FPointerEvent& Event, bool bTouch)
{
	if (!IsInitialized() || &Get() != this)
	{
		return false;
	}
	// A handler may give up the last outside reference to the application; this one keeps it alive
	// until the routing is done.
	const TSharedPtr<FSlateApplication> KeepAlive = shared_from_this();
	FSlateUser& User = GetOrCreateUser(int32(Event.GetUserIndex()));
	const uint32 Pointer = Event.GetPointerIndex();
	User.CursorPosition = Event.GetScreenSpacePosition();
	bQueryCursorRequested = true;

	const FWidgetPath UnderCursor = LocateWindowUnderMouse(Event.GetScreenSpacePosition());
	FWidgetPath Route = UnderCursor;
	if (const TSharedPtr<SWidget> Captor = User.GetCursorCaptor(Pointer))
	{
		FWidgetPath CaptorPath = FindPathToWidget(Captor, EVisibility::All);
		if (!CaptorPath.IsValid())
		{
			// The captor left the tree: the capture ends.
			ReleaseCapture(User, Pointer);
		}
		else
		{
			Route = CaptorPath;
		}
	}
	// Only moves and presses change the hover here; a wheel turn or a double click leaves it as it
	// was.
	if (Kind == EPointerKind::Move || Kind == EPointerKind::Down)
	{
		FWidgetPath HoverPath = UnderCursor;
		if (User.HasCapture(Pointer))
		{
			// While captured, only the captor's path can be hovered.
			std::erase_if(HoverPath.Widgets, [&Route](const FArrangedWidget& A) { return !Route.ContainsWidget(A.Widget.get()); });
		}
		UpdateHover(User, HoverPath, Event);
	}
	// Checked after the hover update, so a pointer that moves off all windows still makes the old
	// widgets hear that it left.
	if (!Route.IsValid())
	{
		return false;
	}

	FReply Reply = FReply::Unhandled();
	const TArray<FArrangedWidget>& Widgets = Route.GetWidgets();
	// The preview goes from the window inwards, so an ancestor can take the press before the
	// widget under it. If one does, the normal round below is skipped. Touch presses get no
	// preview.
	if (Kind == EPointerKind::Down && !bTouch)
	{
		for (const FArrangedWidget& A : Widgets)
		{
			Reply = A.Widget->OnPreviewMouseButtonDown(A.Geometry, Event);
			if (Reply.IsEventHandled())
			{
				break;
			}
		}
	}
	if (!Reply.IsEventHandled())
	{
		for (auto It = Widgets.rbegin(); It != Widgets.rend(); ++It)
		{
			const FArrangedWidget& A = *It;
			switch (Kind)
			{
			case EPointerKind::Down:
				// A widget that ignores the touch is offered the same event as a mouse press
				// before its parent is asked, so mouse-only widgets also work by touch. Up and
				// Move below do likewise.
				Reply = bTouch ? A.Widget->OnTouchStarted(A.Geometry, Event) : FReply::Unhandled();
				if (!Reply.IsEventHandled())
				{
					Reply = A.Widget->OnMouseButtonDown(A.Geometry, Event);
				}
				break;
			case EPointerKind::Up:
				Reply = bTouch ? A.Widget->OnTouchEnded(A.Geometry, Event) : FReply::Unhandled();
				if (!Reply.IsEventHandled())
				{
					Reply = A.Widget->OnMouseButtonUp(A.Geometry, Event);
				}
				break;
			case EPointerKind::Move:
				Reply = bTouch ? A.Widget->OnTouchMoved(A.Geometry, Event) : FReply::Unhandled();
				if (!Reply.IsEventHandled())
				{
					Reply = A.Widget->OnMouseMove(A.Geometry, Event);
				}
				break;
			case EPointerKind::DoubleClick: Reply = A.Widget->OnMouseButtonDoubleClick(A.Geometry, Event); break;
			case EPointerKind::Wheel: Reply = A.Widget->OnMouseWheel(A.Geometry, Event); break;
			}
			if (Reply.IsEventHandled())
			{
				break;
			}
		}
	}
	if (Reply.IsEventHandled())
	{
		ProcessReply(Reply, Route, Event.GetUserIndex(), Pointer);
	}
	// Happens whether or not the press was handled, unless the reply already made a decision about
	// the focus.
	if (Kind == EPointerKind::Down && !Reply.ShouldSetUserFocus() && !Reply.ShouldReleaseUserFocus())
	{
		// A press focuses the deepest focusable widget under the pointer.
		for (auto It = UnderCursor.GetWidgets().rbegin(); It != UnderCursor.GetWidgets().rend(); ++It)
		{
			// Disabled and unfocusable widgets are passed over, so a press on a plain label can
			// focus the panel around it. The path under the pointer is used, not the captor's.
			if (It->Widget->SupportsKeyboardFocus() && It->Widget->IsEnabled())
			{
				SetUserFocus(Event.GetUserIndex(), It->Widget, EFocusCause::Mouse);
				break;
			}
		}
	}
	if (bTouch && Kind == EPointerKind::Up)
	{
		// A lifted finger hovers nothing.
		UpdateHover(User, FWidgetPath(), Event);
	}
	// Focus given by the press alone does not make the event handled.
	return Reply.IsEventHandled();
}

// Offers the key to the focus path, first inwards as a preview for a key going down, then
// outwards. A key going down that nobody takes may still navigate. Without a focused widget that
// can be found, nothing happens at all, navigation included.
bool FSlateApplication::RouteKeyEvent(const FKeyEvent& Event, bool bDown)
{
	if (!IsInitialized() || &Get() != this)
	{
		return false;
	}
	const TSharedPtr<FSlateApplication> KeepAlive = shared_from_this();
	FSlateUser& User = GetOrCreateUser(int32(Event.GetUserIndex()));
	const TSharedPtr<SWidget> Focused = User.GetFocusedWidget();
	const FWidgetPath Path = Focused ? FindPathToWidget(Focused) : FWidgetPath();
	if (!Path.IsValid())
	{
		return false;
	}
	FReply Reply = FReply::Unhandled();
	const TArray<FArrangedWidget>& Widgets = Path.GetWidgets();
	if (bDown)
	{
		for (const FArrangedWidget& A : Widgets)
		{
			Reply = A.Widget->OnPreviewKeyDown(A.Geometry, Event);
			if (Reply.IsEventHandled())
			{
				break;
			}
		}
	}
	if (!Reply.IsEventHandled())
	{
		for (auto It = Widgets.rbegin(); It != Widgets.rend(); ++It)
		{
			Reply = bDown ? It->Widget->OnKeyDown(It->Geometry, Event) : It->Widget->OnKeyUp(It->Geometry, Event);
			if (Reply.IsEventHandled())
			{
				break;
			}
		}
	}
	if (Reply.IsEventHandled())
	{
		// Keys have no pointer of their own, so a capture asked for in the reply is stored under
		// pointer 0.
		ProcessReply(Reply, Path, Event.GetUserIndex(), 0);
		return true;
	}
	if (bDown)
	{
		const EUINavigation Direction = GetNavigationDirectionFromKey(Event);
		if (Direction != EUINavigation::Invalid)
		{
			const ENavigationGenesis Genesis = Event.GetKey().IsGamepadKey() ? ENavigationGenesis::Controller : ENavigationGenesis::Keyboard;
			// The return value follows AttemptNavigation, so a direction key can count as handled
			// although the focus did not move.
			return AttemptNavigation(User, FNavigationEvent(Event.GetModifierKeys(), Event.GetUserIndex(), Direction, Genesis));
		}
	}
	return false;
}

// Offers an event to the focused widget and then to its ancestors until one handles it, and
// carries out that reply for pointer 0. Unlike RouteKeyEvent it has no preview and no fallback to
// navigation. With no focus the path is empty and the result is false.
template <class F>
bool FSlateApplication::BubbleAlongFocusPath(uint32 UserIndex, F&& Handler)
{
	const TSharedPtr<FSlateApplication> KeepAlive = shared_from_this();
	FSlateUser& User = GetOrCreateUser(int32(UserIndex));
	const TSharedPtr<SWidget> Focused = User.GetFocusedWidget();
	const FWidgetPath Path = Focused ? FindPathToWidget(Focused) : FWidgetPath();
	for (auto It = Path.GetWidgets().rbegin(); It != Path.GetWidgets().rend(); ++It)
	{
		const FReply Reply = Handler(*It);
		if (Reply.IsEventHandled())
		{
			ProcessReply(Reply, Path, UserIndex, 0);
			return true;
		}
	}
	return false;
}

bool FSlateApplication::RouteAnalogEvent(const FAnalogInputEvent& Event)
{
	return BubbleAlongFocusPath(Event.GetUserIndex(), [&Event](const FArrangedWidget& A) { return A.Widget->OnAnalogValueChanged(A.Geometry, Event); });
}

bool FSlateApplication::ProcessKeyCharEvent(const FCharacterEvent& InCharacterEvent)
{
	return BubbleAlongFocusPath(InCharacterEvent.GetUserIndex(),
		[&InCharacterEvent](const FArrangedWidget& A) { return A.Widget->OnKeyChar(A.Geometry, InCharacterEvent); });
}

void FSlateApplication::PlaySound(const FSlateSound& SoundToPlay, int32 UserIndex)
{
	// Only notes the request in PlayedSounds, in the order of the calls; nothing is played at this
	// point.
	PlayedSounds.push_back({SoundToPlay, UserIndex});
}
