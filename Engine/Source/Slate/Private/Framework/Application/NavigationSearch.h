#pragma once
// The spatial search behind navigation: which focusable widgets can be seen,
// and which of them is the nearest in a direction. The application searches
// a window; a scroll box searches its own content, where what it has
// scrolled out of view still counts because it can scroll it back in.

#include "Layout/ArrangedWidget.h"
#include "Layout/SlateRect.h"
#include "Widgets/SWidget.h"

namespace SlateNavigation
{
struct FCandidate
{
	TSharedRef<SWidget> Widget;
	/** Where it is arranged, and the part of that its clipping ancestors let through. */
	FSlateRect Rect;
	FSlateRect VisibleRect;
};

/**
 * The enabled, focusable widgets below Root in tree order that can be seen: part of them lies inside
 * every clipping ancestor. With bRevealRootContent, Root's own clipping does not hide anything (Root
 * scrolls its content into view). The focused widget is always among them, at OutFocusedIndex
 * (INDEX_NONE when it is not below Root). Root itself is never a candidate.
 */
TArray<FCandidate> GatherCandidates(const FArrangedWidget& Root, const SWidget* Focused, bool bRevealRootContent, int32& OutFocusedIndex);

/**
 * The nearest candidate in Direction from the focused one: those overlapping it across the direction
 * first, then the closest along it. With bWrap and none ahead, the farthest overlapping one behind.
 */
const FCandidate* FindNearest(const TArray<FCandidate>& Candidates, int32 FocusedIndex, EUINavigation Direction, bool bWrap);

/**
 * The nearest focusable widget in Direction within a scroll box's content, in view or not, with where it is arranged now:
 * what FindNearest would choose from GatherCandidates revealing the content, without arranging again the rows a scroll
 * moved that cannot hold anything nearer.
 */
TOptional<FCandidate> FindNextInContent(const FArrangedWidget& ScrollBox, const SWidget* Focused, EUINavigation Direction);
} // namespace SlateNavigation
