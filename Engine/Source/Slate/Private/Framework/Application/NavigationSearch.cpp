#include "Framework/Application/NavigationSearch.h"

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
	TArray<FCandidate> Out;
	int32 FocusedIndex = INDEX_NONE;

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
		const TSharedRef<const TArray<FArrangedWidget>> Children = A.Widget->GetRecordedArrangement(A.Geometry);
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
		const TSharedRef<const TArray<FArrangedWidget>> Children = A.Widget->GetRecordedArrangement(A.Geometry);
		for (const FArrangedWidget& Child : *Children)
		{
			VisitForFocusedOnly(Child);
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
	const bool bVertical = Direction == EUINavigation::Down || Direction == EUINavigation::Up;
	// Primary distance along the direction and overlap across it: overlapping rows or columns win, then the nearest.
	auto Measure = [&](const FSlateRect& R, double& Primary, double& Overlap) {
		Overlap = bVertical ? double(FMath::Min(From.Right, R.Right) - FMath::Max(From.Left, R.Left))
							: double(FMath::Min(From.Bottom, R.Bottom) - FMath::Max(From.Top, R.Top));
		switch (Direction)
		{
		case EUINavigation::Down: Primary = R.Top - From.Bottom; break;
		case EUINavigation::Up: Primary = From.Top - R.Bottom; break;
		case EUINavigation::Right: Primary = R.Left - From.Right; break;
		default: Primary = From.Left - R.Right; break;
		}
	};
	const FCandidate* Best = nullptr;
	bool bBestOverlaps = false;
	double BestScore = 0.0;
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
		Measure(C.Rect, Primary, Overlap);
		const bool bOverlaps = Overlap > 0.0;
		if (Primary >= -0.5)
		{
			const double Score = Primary + (bOverlaps ? 0.0 : -Overlap);
			if (!Best || (bOverlaps && !bBestOverlaps) || (bOverlaps == bBestOverlaps && Score < BestScore))
			{
				Best = &C;
				bBestOverlaps = bOverlaps;
				BestScore = Score;
			}
		}
		else if (bOverlaps && (!Farthest || Primary < FarthestPrimary))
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
	const TArray<FCandidate> Candidates = GatherCandidates(ScrollBox, Focused, true, FocusedIndex);
	const FCandidate* Next = FindNearest(Candidates, FocusedIndex, Direction, false);
	return Next ? TOptional<FCandidate>(*Next) : TOptional<FCandidate>();
}
} // namespace SlateNavigation
