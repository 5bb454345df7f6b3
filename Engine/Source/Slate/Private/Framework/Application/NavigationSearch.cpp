#include "Framework/Application/NavigationSearch.h"

#include "Widgets/Layout/SLayoutWidgets.h"

#include <algorithm>
#include <limits>

namespace SlateNavigation
{
namespace
{
bool ClipsChildren(const SWidget& W)
{
	const EWidgetClipping C = W.GetClipping();
	return C == EWidgetClipping::ClipToBounds || C == EWidgetClipping::ClipToBoundsAlways || C == EWidgetClipping::ClipToBoundsWithoutIntersecting;
}

/** Overlap along one axis: a real overlap for an extent, touching is enough for a zero extent. */
bool OverlapsAxis(float Min, float Max, float ClipMin, float ClipMax)
{
	return Max > Min ? (Min < ClipMax && Max > ClipMin) : (Min <= ClipMax && Max >= ClipMin);
}

bool IsSeenThrough(const FSlateRect& Rect, const FSlateRect& Clip)
{
	return OverlapsAxis(Rect.Left, Rect.Right, Clip.Left, Clip.Right) && OverlapsAxis(Rect.Top, Rect.Bottom, Clip.Top, Clip.Bottom);
}

struct FGatherer
{
	const SWidget* Root = nullptr;
	const SWidget* Focused = nullptr;
	bool bRevealRootContent = false;
	/** Sweeps the rows scroll boxes leave out of their arrangements too (to find the focused one among them). */
	bool bWhole = false;
	TArray<FCandidate> Out;
	int32 FocusedIndex = INDEX_NONE;

	TSharedRef<const TArray<FArrangedWidget>> ChildrenOf(const FArrangedWidget& A) const
	{
		// The root that reveals its content shows all of it.
		return bWhole || (bRevealRootContent && A.Widget.get() == Root) ? A.Widget->GetWholeArrangement(A.Geometry)
																		 : A.Widget->GetRecordedArrangement(A.Geometry);
	}

	void Visit(const FArrangedWidget& A, const FSlateRect& Clip, bool bParentEnabled)
	{
		const bool bEnabled = bParentEnabled && A.Widget->IsEnabled();
		const FSlateRect Rect = A.Geometry.GetRenderBoundingRect();
		const bool bSeen = IsSeenThrough(Rect, Clip);
		if (A.Widget.get() != Root)
		{
			if (A.Widget.get() == Focused)
			{
				FocusedIndex = int32(Out.size());
				Out.push_back({A.Widget, Rect, Rect.IntersectionWith(Clip)});
			}
			else if (bSeen && bEnabled && A.Widget->SupportsKeyboardFocus())
			{
				Out.push_back({A.Widget, Rect, Rect.IntersectionWith(Clip)});
			}
		}
		const bool bClipsHere = ClipsChildren(*A.Widget) && !(bRevealRootContent && A.Widget.get() == Root);
		const FSlateRect ChildClip = bClipsHere ? Clip.IntersectionWith(Rect) : Clip;
		// Nothing below a widget clipped away can be seen, except the focused widget, which is looked for there too.
		const bool bChildrenSeen = !bClipsHere || (bSeen && ChildClip.Right > ChildClip.Left && ChildClip.Bottom > ChildClip.Top);
		if (!bChildrenSeen && FocusedIndex != INDEX_NONE)
		{
			return;
		}
		const TSharedRef<const TArray<FArrangedWidget>> Children = ChildrenOf(A);
		for (const FArrangedWidget& Child : *Children)
		{
			if (bChildrenSeen)
			{
				Visit(Child, ChildClip, bEnabled);
			}
			else
			{
				VisitForFocusedOnly(Child);
			}
		}
	}

	/** Below a clipped-away widget only the focused one counts (as the place to start from). */
	void VisitForFocusedOnly(const FArrangedWidget& A)
	{
		if (FocusedIndex != INDEX_NONE)
		{
			return;
		}
		if (A.Widget.get() == Focused)
		{
			const FSlateRect Rect = A.Geometry.GetRenderBoundingRect();
			FocusedIndex = int32(Out.size());
			Out.push_back({A.Widget, Rect, FSlateRect(0.f, 0.f, 0.f, 0.f)});
			return;
		}
		const TSharedRef<const TArray<FArrangedWidget>> Children = ChildrenOf(A);
		for (const FArrangedWidget& Child : *Children)
		{
			VisitForFocusedOnly(Child);
		}
	}
};

/** The distance from From to R along the direction (below -0.5: R lies behind) and their overlap across it. */
void MeasureFrom(const FSlateRect& From, const FSlateRect& R, EUINavigation Direction, double& Primary, double& Overlap)
{
	const bool bVertical = Direction == EUINavigation::Down || Direction == EUINavigation::Up;
	Overlap = bVertical ? double(FMath::Min(From.Right, R.Right) - FMath::Max(From.Left, R.Left))
						: double(FMath::Min(From.Bottom, R.Bottom) - FMath::Max(From.Top, R.Top));
	switch (Direction)
	{
	case EUINavigation::Down: Primary = R.Top - From.Bottom; break;
	case EUINavigation::Up: Primary = From.Top - R.Bottom; break;
	case EUINavigation::Right: Primary = R.Left - From.Right; break;
	default: Primary = From.Left - R.Right; break;
	}
}

/** How the best candidate so far stands: one overlapping across the direction beats any that does not, then the lowest score wins; a tie keeps the earlier. */
struct FStanding
{
	bool bAny = false;
	bool bOverlaps = false;
	double Score = 0.0;

	/** A candidate ahead (primary distance at least -0.5); true when it becomes the best. */
	bool Offer(double Primary, double Overlap)
	{
		const bool bOffered = Overlap > 0.0;
		const double OfferedScore = Primary + (bOffered ? 0.0 : -Overlap);
		if (bAny && !(bOffered && !bOverlaps) && !(bOffered == bOverlaps && OfferedScore < Score))
		{
			return false;
		}
		bAny = true;
		bOverlaps = bOffered;
		Score = OfferedScore;
		return true;
	}
};

/**
 * The gatherer's sweep of a scroll box's content, leaving out subtrees that cannot hold a widget nearer than the
 * best found so far. A scroll moves every row, so rows out of view are recorded at another place: such a subtree is
 * judged by its recorded bounds moved along and arranged only when it may hold a better widget. Nearer rows are
 * tried first; what is found keeps its place in tree order, so the nearest is chosen exactly as from the full sweep.
 */
struct FContentSearch
{
	const SWidget* Root = nullptr;
	/** The root as a scroll box whose rows can be walked outward from the focused one; null to sweep them all. */
	const SScrollBox* Box = nullptr;
	const SWidget* Focused = nullptr;
	EUINavigation Direction = EUINavigation::Down;
	FSlateRect From;
	/** Where each widget found lies in tree order: the child indices from the root down. */
	struct FFound
	{
		TArray<int32> Order;
		FCandidate Candidate;
	};
	TArray<FFound> Found;
	TArray<int32> Order;
	FStanding Best;
	int32 FocusedSlot = INDEX_NONE;

	/** The focused widget's place and rectangle, down the recorded arrangements along its parents; false when it is not there. */
	bool FindFocused(const FArrangedWidget& RootArranged)
	{
		TArray<const SWidget*> Chain;
		for (const SWidget* W = Focused; W != Root; W = W->GetParentWidget().get())
		{
			if (!W)
			{
				return false;
			}
			Chain.push_back(W);
		}
		if (Chain.empty())
		{
			return false;
		}
		FArrangedWidget At = RootArranged;
		TArray<int32> Path;
		for (auto It = Chain.rbegin(); It != Chain.rend(); ++It)
		{
			if (Box && It == Chain.rbegin())
			{
				// The row by its slot, wherever it lies.
				const int32 Slot = Box->FindContentSlot(**It);
				TOptional<FArrangedWidget> Row = Box->ArrangeContentSlot(At.Geometry, Slot);
				if (!Row)
				{
					return false;
				}
				FocusedSlot = Slot;
				Path.push_back(Slot);
				At = std::move(*Row);
				continue;
			}
			const TSharedRef<const TArray<FArrangedWidget>> Children = At.Widget->GetRecordedArrangement(At.Geometry);
			const auto Child = std::find_if(Children->begin(), Children->end(), [&](const FArrangedWidget& C) { return C.Widget.get() == *It; });
			if (Child != Children->end())
			{
				Path.push_back(int32(Child - Children->begin()));
				At = *Child;
				continue;
			}
			// Out of the view of a scroll box inside: placed after everything that box arranges.
			TOptional<FArrangedWidget> OutOfView = At.Widget->ArrangeChildLeftOutOfView(At.Geometry, **It);
			if (!OutOfView)
			{
				return false;
			}
			Path.push_back(int32(Children->size()));
			At = std::move(*OutOfView);
		}
		From = At.Geometry.GetRenderBoundingRect();
		// Only its rectangle counts: the search starts from it and never chooses it.
		Found.push_back({std::move(Path), {At.Widget, From, From}});
		return true;
	}

	void Consider(const FCandidate& C)
	{
		double Primary = 0.0, Overlap = 0.0;
		MeasureFrom(From, C.Rect, Direction, Primary, Overlap);
		if (Primary >= -0.5)
		{
			Best.Offer(Primary, Overlap);
		}
	}

	/** No widget inside Bounds can be chosen: all lie behind, or every one scores worse than the best found. */
	bool CannotHoldBetter(const FSlateRect& Bounds) const
	{
		// Inside the bounds the primary distance is at least the bounds' own and the overlap at most theirs.
		double PrimaryMin = 0.0, OverlapMax = 0.0;
		MeasureFrom(From, Bounds, Direction, PrimaryMin, OverlapMax);
		double PrimaryMax = 0.0;
		switch (Direction)
		{
		case EUINavigation::Down: PrimaryMax = Bounds.Bottom - From.Bottom; break;
		case EUINavigation::Up: PrimaryMax = From.Top - Bounds.Top; break;
		case EUINavigation::Right: PrimaryMax = Bounds.Right - From.Right; break;
		default: PrimaryMax = From.Left - Bounds.Left; break;
		}
		if (PrimaryMax < -0.5)
		{
			return true;
		}
		// A score never falls below the primary distance; an overlapping widget beats any that does not overlap.
		return Best.bAny && PrimaryMin > Best.Score && (Best.bOverlaps || OverlapMax <= 0.0);
	}

	void Visit(const FArrangedWidget& A, const FSlateRect& Clip, bool bParentEnabled)
	{
		const bool bEnabled = bParentEnabled && A.Widget->IsEnabled();
		const FSlateRect Rect = A.Geometry.GetRenderBoundingRect();
		const bool bSeen = IsSeenThrough(Rect, Clip);
		if (A.Widget.get() != Root && A.Widget.get() != Focused && bSeen && bEnabled && A.Widget->SupportsKeyboardFocus())
		{
			Found.push_back({Order, {A.Widget, Rect, Rect.IntersectionWith(Clip)}});
			Consider(Found.back().Candidate);
		}
		// The root reveals its content (it scrolls it into view).
		const bool bClipsHere = ClipsChildren(*A.Widget) && A.Widget.get() != Root;
		const FSlateRect ChildClip = bClipsHere ? Clip.IntersectionWith(Rect) : Clip;
		if (bClipsHere && !(bSeen && ChildClip.Right > ChildClip.Left && ChildClip.Bottom > ChildClip.Top))
		{
			return;
		}
		if (A.Widget.get() == Root && Box)
		{
			WalkRows(A, ChildClip, bEnabled);
			return;
		}
		// The root's rows out of view count too.
		const TSharedRef<const TArray<FArrangedWidget>> Children =
			A.Widget.get() == Root ? A.Widget->GetWholeArrangement(A.Geometry) : A.Widget->GetRecordedArrangement(A.Geometry);
		const int32 Num = int32(Children->size());
		const bool bBackward = Direction == EUINavigation::Up || Direction == EUINavigation::Left;
		for (int32 Step = 0; Step < Num; ++Step)
		{
			const int32 I = bBackward ? Num - 1 - Step : Step;
			VisitChild((*Children)[size_t(I)], I, ChildClip, bEnabled);
		}
	}

	void VisitChild(const FArrangedWidget& Child, int32 Index, const FSlateRect& Clip, bool bEnabled)
	{
		const TOptional<FSlateRect> Moved = Child.Widget->GetSubtreeBoundsIfMoved(Child.Geometry);
		if (Moved && CannotHoldBetter(*Moved))
		{
			return;
		}
		Order.push_back(Index);
		Visit(Child, Clip, bEnabled);
		Order.pop_back();
	}

	/**
	 * The scroll box's rows outward from the focused one's, each placed by its slot: ahead in the direction until a row
	 * starts too far to hold anything nearer than the best (no row's subtree reaches further before its slot than the
	 * box's reach), back while a row's subtree may still reach past the focused one. Rows that may lie anywhere (a
	 * transform of their own) are always looked at.
	 */
	void WalkRows(const FArrangedWidget& A, const FSlateRect& Clip, bool bEnabled)
	{
		const int32 Num = Box->NumContentSlots();
		double Before = 0.0, After = 0.0;
		Box->GetContentReach(A.Geometry, Before, After);
		const bool bForward = Direction == EUINavigation::Down || Direction == EUINavigation::Right;
		const bool bVertical = Direction == EUINavigation::Down || Direction == EUINavigation::Up;
		const double FromStart = bVertical ? From.Top : From.Left;
		const double FromEnd = bVertical ? From.Bottom : From.Right;
		auto VisitRow = [&](int32 I) {
			if (TOptional<FArrangedWidget> Row = Box->ArrangeContentSlot(A.Geometry, I))
			{
				VisitChild(*Row, I, Clip, bEnabled);
			}
		};
		// The nearest rows first: the best found early leaves out more.
		VisitRow(FocusedSlot);
		for (int32 I = FocusedSlot + (bForward ? 1 : -1); I >= 0 && I < Num; I += bForward ? 1 : -1)
		{
			if (Box->IsContentSlotIrregular(I))
			{
				continue;
			}
			double Start = 0.0, End = 0.0;
			Box->GetContentSlotSpan(A.Geometry, I, Start, End);
			// The least distance along the direction anything of this row, or of any row beyond, can have.
			const double Least = bForward ? Start - Before - FromEnd : FromStart - (End + After);
			if (Best.bAny && Best.bOverlaps && Least > Best.Score)
			{
				break;
			}
			VisitRow(I);
		}
		for (int32 I = FocusedSlot + (bForward ? -1 : 1); I >= 0 && I < Num; I += bForward ? -1 : 1)
		{
			if (Box->IsContentSlotIrregular(I))
			{
				continue;
			}
			double Start = 0.0, End = 0.0;
			Box->GetContentSlotSpan(A.Geometry, I, Start, End);
			// The farthest along the direction anything of this row, or of any row behind it, can reach.
			const double Most = bForward ? End + After - FromEnd : FromStart - (Start - Before);
			if (Most < -0.5)
			{
				break;
			}
			VisitRow(I);
		}
		for (const int32 I : Box->GetIrregularContentSlots())
		{
			if (I != FocusedSlot)
			{
				VisitRow(I);
			}
		}
		if (TOptional<FArrangedWidget> Bar = Box->ArrangeScrollBar(A.Geometry))
		{
			VisitChild(*Bar, Num, Clip, bEnabled);
		}
	}
};
} // namespace

TArray<FCandidate> GatherCandidates(const FArrangedWidget& Root, const SWidget* Focused, bool bRevealRootContent, int32& OutFocusedIndex)
{
	// A sweep over everything, rows scrolled away included: what it arranges anew is not worth recording.
	const SWidget::FTransientArrangementScope Transient;
	FGatherer Gatherer;
	Gatherer.Root = Root.Widget.get();
	Gatherer.Focused = Focused;
	Gatherer.bRevealRootContent = bRevealRootContent;
	constexpr float Far = std::numeric_limits<float>::max();
	Gatherer.Visit(Root, FSlateRect(-Far, -Far, Far, Far), true);
	if (Focused && Gatherer.FocusedIndex == INDEX_NONE)
	{
		// The focused widget lies in a row a scroll box keeps out of its arrangement: sweep those rows too.
		Gatherer.Out.clear();
		Gatherer.bWhole = true;
		Gatherer.Visit(Root, FSlateRect(-Far, -Far, Far, Far), true);
	}
	OutFocusedIndex = Gatherer.FocusedIndex;
	return std::move(Gatherer.Out);
}

const FCandidate* FindNearest(const TArray<FCandidate>& Candidates, int32 FocusedIndex, EUINavigation Direction, bool bWrap)
{
	if (FocusedIndex < 0 || FocusedIndex >= int32(Candidates.size()))
	{
		return nullptr;
	}
	const FSlateRect From = Candidates[size_t(FocusedIndex)].Rect;
	const FCandidate* Best = nullptr;
	FStanding Standing;
	const FCandidate* Farthest = nullptr;
	double FarthestPrimary = 0.0;
	for (int32 I = 0; I < int32(Candidates.size()); ++I)
	{
		if (I == FocusedIndex)
		{
			continue;
		}
		const FCandidate& C = Candidates[size_t(I)];
		double Primary = 0.0, Overlap = 0.0;
		MeasureFrom(From, C.Rect, Direction, Primary, Overlap);
		if (Primary >= -0.5)
		{
			Best = Standing.Offer(Primary, Overlap) ? &C : Best;
		}
		else if (Overlap > 0.0 && (!Farthest || Primary < FarthestPrimary))
		{
			Farthest = &C;
			FarthestPrimary = Primary;
		}
	}
	return Best ? Best : bWrap ? Farthest : nullptr;
}

TOptional<FCandidate> FindNextInContent(const FArrangedWidget& ScrollBox, const SWidget* Focused, EUINavigation Direction)
{
	int32 FocusedIndex = INDEX_NONE;
	TArray<FCandidate> Candidates;
	{
		// Rows scrolled away are arranged anew where they are now: not worth recording.
		const SWidget::FTransientArrangementScope Transient;
		FContentSearch Search;
		Search.Root = ScrollBox.Widget.get();
		Search.Focused = Focused;
		Search.Direction = Direction;
		const SScrollBox* Box = dynamic_cast<const SScrollBox*>(ScrollBox.Widget.get());
		const bool bAlongBox = Box
			&& (Box->GetOrientation() == Orient_Vertical ? (Direction == EUINavigation::Up || Direction == EUINavigation::Down)
														  : (Direction == EUINavigation::Left || Direction == EUINavigation::Right));
		Search.Box = bAlongBox && Box->CanWalkContent(ScrollBox.Geometry) ? Box : nullptr;
		if (Focused && Search.FindFocused(ScrollBox))
		{
			constexpr float Far = std::numeric_limits<float>::max();
			Search.Visit(ScrollBox, FSlateRect(-Far, -Far, Far, Far), true);
			std::sort(Search.Found.begin(), Search.Found.end(), [](const FContentSearch::FFound& A, const FContentSearch::FFound& B) { return A.Order < B.Order; });
			for (FContentSearch::FFound& F : Search.Found)
			{
				FocusedIndex = F.Candidate.Widget.get() == Focused ? int32(Candidates.size()) : FocusedIndex;
				Candidates.push_back(std::move(F.Candidate));
			}
		}
	}
	if (FocusedIndex == INDEX_NONE)
	{
		// Not reached along its parents: the full sweep looks for it everywhere.
		Candidates = GatherCandidates(ScrollBox, Focused, true, FocusedIndex);
	}
	const FCandidate* Next = FindNearest(Candidates, FocusedIndex, Direction, false);
	return Next ? TOptional<FCandidate>(*Next) : TOptional<FCandidate>();
}
} // namespace SlateNavigation
