/*
 * Implements the base widget with its measuring, cached arrangement, painting, invalidation and
 * timers, and the slots that tie widgets to their parents. A change goes through Invalidate, which
 * moves global serials and, when layout is touched, marks the widget and its ancestors.
 * SlatePrepass then measures children before parents, GetRecordedArrangement rebuilds dropped
 * arrangements, and Paint draws from them. The serials, registries and counters are plain globals
 * without locks, so widgets have to be used from one thread at a time. Parent links are weak and
 * need an owner already held by a shared pointer.
 */
#include "Widgets/SWidget.h"

#include "Application/SlateApplicationBase.h"
#include "Layout/LayoutUtils.h"

namespace
{
// Moves on every invalidation whatever its reason, so an unchanged value means that no widget
// reported a change.
uint64 GInvalidationSerial = 1;
// Moves only for changes to layout, render transforms, clipping or the set of widgets with bound
// state; a plain repaint leaves it alone.
uint64 GLayoutSerial = 1;
/** Moves when every measure and arrangement is stale at once (font service, application scale). */
uint64 GLayoutEpoch = 1;
// Kept in step by ForceVolatile and the destructor.
int32 GNumVolatileWidgets = 0;
// A depth rather than a flag, so that scopes can nest. While it is above zero, a valid recorded
// arrangement is not overwritten.
int32 GTransientArrangementScopes = 0;
/**
 * Widgets whose visibility, enabled state or render transform is bound, and widgets with active timers. Made on
 * first use and never destroyed, so that widgets made or dropped while statics start or end find them.
 */
TArray<SWidget*>& BoundStateWidgets()
{
	static TArray<SWidget*>* const Registry = new TArray<SWidget*>();
	return *Registry;
}
TArray<SWidget*>& TimerWidgets()
{
	static TArray<SWidget*>* const Registry = new TArray<SWidget*>();
	return *Registry;
}
bool GUpdatingBoundStates = false;

void RemoveFromRegistry(TArray<SWidget*>& Registry, SWidget* Widget)
{
	std::erase(Registry, Widget);
}

/** Puts the widget in or out of a registry as bIn says, keeping its flag; true when that changed anything. */
bool SetInRegistry(TArray<SWidget*>& Registry, SWidget* Widget, bool& bFlag, bool bIn)
{
	// The flag mirrors membership. It prevents double entries and saves a search of the registry
	// when nothing changes.
	if (bIn == bFlag)
	{
		return false;
	}
	bFlag = bIn;
	if (bIn)
	{
		Registry.push_back(Widget);
	}
	else
	{
		RemoveFromRegistry(Registry, Widget);
	}
	return true;
}

/** The widget that fills empty slots. */
class SNullWidgetContent : public SLeafWidget
{
public:
	FName GetType() const override { return FName("SNullWidget"); }

protected:
	FVector2D ComputeDesiredSize(float) const override { return FVector2D::ZeroVector; }
	int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId,
		const FWidgetStyle&, bool) const override
	{
		return LayerId;
	}
};
} // namespace

// One instance fills all empty slots, so it can have no single parent. That is why the slot code
// compares against it before touching parent links.
TSharedRef<SWidget> SNullWidget::NullWidget = [] {
	TSharedRef<SWidget> W = std::make_shared<SNullWidgetContent>();
	W->SetVisibility(EVisibility::SelfHitTestInvisible);
	return W;
}();

FSlateApplicationBase* FSlateApplicationBase::CurrentBaseApplication = nullptr;

void FSlateApplicationBase::SetRenderer(TSharedPtr<FSlateRenderer> InRenderer)
{
	// A null renderer is replaced by a plain one, so Renderer is never null after this call.
	Renderer = InRenderer ? InRenderer : std::make_shared<FSlateRenderer>();
	// Text sizes change with the font service: every layout is stale.
	SWidget::InvalidateAllLayout();
}

void FSlateApplicationBase::SetApplicationScale(float InScale)
{
	// Zero, negative and NaN scales all fail the first test. SWindow divides by this scale, so it
	// must stay above zero.
	if (InScale > 0.f && InScale != Scale)
	{
		Scale = InScale;
		// Every window lays out anew at the new scale.
		SWidget::InvalidateAllLayout();
	}
}

// Adds up frame time until the period is reached and returns whether the timer goes on. With a
// period of 0.1 and frames of 0.04, the third frame fires with an elapsed time of 0.12; the count
// restarts at zero and the extra 0.02 is not carried over.
bool FActiveTimerHandle::Execute(double CurrentTime, float DeltaTime)
{
	Accumulated += DeltaTime;
	// The small tolerance lets frames whose sum falls just short of the period through rounding
	// still fire.
	if (Accumulated + 1e-6f < Period)
	{
		return true;
	}
	const float Elapsed = Accumulated;
	Accumulated = 0.f;
	// An unbound delegate counts as Stop. The timer only marks itself here; ExecuteActiveTimers
	// takes it out of the widget's list afterwards.
	if (!Delegate.IsBound() || Delegate.Execute(CurrentTime, Elapsed) == EActiveTimerReturnType::Stop)
	{
		bPendingRemoval = true;
		return false;
	}
	return true;
}

SWidget::SWidget() = default;
// The registries hold raw pointers, so a dying widget must take itself out or they would dangle. A
// widget still forced volatile gives its count back as well.
SWidget::~SWidget()
{
	GNumVolatileWidgets -= bForceVolatile ? 1 : 0;
	if (bHasBoundState)
	{
		RemoveFromRegistry(BoundStateWidgets(), this);
	}
	if (bInTimerRegistry)
	{
		RemoveFromRegistry(TimerWidgets(), this);
	}
}

uint64 SWidget::GetGlobalInvalidationSerial() { return GInvalidationSerial; }
uint64 SWidget::GetGlobalLayoutSerial() { return GLayoutSerial; }
uint64 SWidget::GetLayoutEpoch() { return GLayoutEpoch; }
int32 SWidget::GetNumVolatileWidgets() { return GNumVolatileWidgets; }
int32 SWidget::GetNumWidgetsWithBoundState() { return int32(BoundStateWidgets().size()); }

// No tree is walked. Measures and arrangements remember the epoch they were made in, so moving it
// makes them all fail their next check.
void SWidget::InvalidateAllLayout()
{
	++GInvalidationSerial;
	++GLayoutSerial;
	++GLayoutEpoch;
}

SWidget::FTransientArrangementScope::FTransientArrangementScope() { ++GTransientArrangementScopes; }
SWidget::FTransientArrangementScope::~FTransientArrangementScope() { --GTransientArrangementScopes; }

// Bound attributes can change without a setter being called. This polls them, compares each with
// the value last seen and turns a difference into an ordinary invalidation.
void SWidget::UpdateBoundStates()
{
	// A bound getter that looks a path up comes back here: one reading at a time.
	if (GUpdatingBoundStates)
	{
		return;
	}
	GUpdatingBoundStates = true;
	// Held: reading a bound value runs outside code, which may make or drop widgets.
	TArray<TSharedRef<SWidget>> Bound;
	for (SWidget* W : BoundStateWidgets())
	{
		// The lock fails for a widget no shared pointer owns yet, or one already being destroyed;
		// such a widget is passed over.
		if (TSharedPtr<SWidget> Alive = W->weak_from_this().lock())
		{
			Bound.push_back(Alive);
		}
	}
	for (const TSharedRef<SWidget>& W : Bound)
	{
		// A getter read earlier in this loop may have replaced this widget's bindings with plain
		// values.
		if (!W->bHasBoundState)
		{
			continue;
		}
		const EVisibility Vis = W->Visibility.Get();
		if (Vis != W->LastBoundVisibility)
		{
			W->LastBoundVisibility = Vis;
			W->Invalidate(EInvalidateWidgetReason::Visibility);
		}
		const bool bEnabled = W->EnabledState.Get();
		if (bEnabled != W->bLastBoundEnabled)
		{
			W->bLastBoundEnabled = bEnabled;
			W->Invalidate(EInvalidateWidgetReason::Paint);
		}
		TOptional<FSlateRenderTransform> Transform = W->RenderTransform.Get();
		if (Transform != W->LastBoundTransform)
		{
			W->LastBoundTransform = std::move(Transform);
			W->Invalidate(EInvalidateWidgetReason::RenderTransform);
		}
	}
	GUpdatingBoundStates = false;
}

// Hands out owning references, so a timer that drops widgets cannot leave the caller with a
// dangling pointer.
TArray<TSharedRef<SWidget>> SWidget::GetWidgetsWithActiveTimers()
{
	TArray<TSharedRef<SWidget>> Out;
	for (SWidget* W : TimerWidgets())
	{
		if (TSharedPtr<SWidget> Alive = W->weak_from_this().lock())
		{
			Out.push_back(Alive);
		}
	}
	return Out;
}

void SWidget::SetInTimerRegistry(bool bIn) { SetInRegistry(TimerWidgets(), this, bInTimerRegistry, bIn); }

void SWidget::MarkLayoutDirty()
{
	// The whole chain up: a parent's size and arrangement follow its children's.
	auto Mark = [](SWidget& W) {
		W.bNeedsPrepass = true;
		// A counter and not a flag, so GetRecordedArrangement can tell that a mark came in while
		// it was arranging, even on a widget marked before.
		++W.LayoutMarks;
		for (FArrangementRecord& Record : W.Arrangements)
		{
			// Only this reference is released. A caller still walking the shared list keeps it
			// alive.
			Record.Children.reset();
			Record.SubtreeBounds.Reset();
		}
	};
	Mark(*this);
	// Null tells the widget that the change began with itself. Each ancestor instead gets the
	// direct child through which the mark came up. The walk does not stop at ancestors that are
	// already marked.
	OnLayoutMarked(nullptr);
	const SWidget* Via = this;
	for (TSharedPtr<SWidget> Parent = GetParentWidget(); Parent; Parent = Parent->GetParentWidget())
	{
		Mark(*Parent);
		Parent->OnLayoutMarked(Via);
		Via = Parent.get();
	}
}

// The global count moves only on a real change. Without the test, forcing twice and releasing once
// would leave the count too high.
void SWidget::ForceVolatile(bool bForce)
{
	if (bForce != bForceVolatile)
	{
		bForceVolatile = bForce;
		GNumVolatileWidgets += bForce ? 1 : -1;
		++GInvalidationSerial;
	}
}

// One registry serves three attributes, so a widget leaves it only when none of them is bound. It
// reads the stored attributes and must therefore run after they are set.
void SWidget::UpdateBoundState()
{
	const bool bBound = Visibility.IsBound() || EnabledState.IsBound() || RenderTransform.IsBound();
	if (SetInRegistry(BoundStateWidgets(), this, bHasBoundState, bBound))
	{
		++GLayoutSerial;
	}
}

// Measures the subtree from the bottom up and caches the result in DesiredSize. The cache is good
// only while the widget is unmarked and both the scale and the epoch are those of the last
// measure.
void SWidget::SlatePrepass(float InLayoutScaleMultiplier)
{
	if (GetVisibility().IsCollapsed())
	{
		// The children of a collapsed widget are not visited at all.
		DesiredSize = FVector2D::ZeroVector;
		// Measured again once shown: what changed inside meanwhile was not looked at.
		bNeedsPrepass = true;
		return;
	}
	if (!bNeedsPrepass && PrepassLayoutScale == InLayoutScaleMultiplier && PrepassEpoch == GLayoutEpoch)
	{
		return;
	}
	// Cleared first: a widget that finds itself changed while measuring (a bound text) stays marked.
	bNeedsPrepass = false;
	PrepassLayoutScale = InLayoutScaleMultiplier;
	PrepassEpoch = GLayoutEpoch;
	// Must come before ComputeDesiredSize, which reads the sizes the children have cached.
	PrepassChildren(InLayoutScaleMultiplier);
	DesiredSize = ComputeDesiredSize(InLayoutScaleMultiplier);
}

// Scales multiply on the way down: a multiplier of 1.5 and a relative scale of 2 measure the child
// at 3.
void SWidget::PrepassChildren(float InLayoutScaleMultiplier)
{
	FChildren* MyChildren = GetChildren();
	for (int32 I = 0; I < MyChildren->Num(); ++I)
	{
		// The copied reference keeps the child alive even if measuring it changes the list of
		// children.
		const TSharedRef<SWidget> Child = MyChildren->GetChildAt(I);
		Child->SlatePrepass(InLayoutScaleMultiplier * GetRelativeLayoutScale(I, InLayoutScaleMultiplier));
	}
}

// Returns the arrangement for this geometry, running OnArrangeChildren only when the record does
// not fit. There are two records, one for all children and one for visible children only, and each
// remembers a single geometry. Callers share the list, which is why it is handed out as const.
TSharedRef<const TArray<FArrangedWidget>> SWidget::GetRecordedArrangement(const FGeometry& AllottedGeometry, bool bVisibleOnly) const
{
	FArrangementRecord& Record = Arrangements[bVisibleOnly ? 1 : 0];
	if (Record.Children && Record.Epoch == GLayoutEpoch && Record.Geometry == AllottedGeometry)
	{
		return Record.Children.ToSharedRef();
	}
	// OnArrangeChildren may invalidate this widget. A different count afterwards means the fresh
	// result must not be recorded.
	const uint32 MarksBefore = LayoutMarks;
	// An arrangement for an imagined place is not recorded over the real one.
	const bool bReplaces = !Record.Children || Record.Epoch != GLayoutEpoch || GTransientArrangementScopes == 0;
	FArrangedChildren Fresh(bVisibleOnly ? EVisibility::Visible : EVisibility::All);
	// A record about to be replaced that nobody else holds lends its storage to the new arrangement.
	if (bReplaces && Record.Children && Record.Children.use_count() == 1)
	{
		// The count of one matters: taking the storage from a list somebody is walking would empty
		// it under them. Clearing keeps the capacity, so the array need not grow again.
		Fresh.GetInternalArray() = std::move(*Record.Children);
		Fresh.GetInternalArray().clear();
		// Dropped before arranging, or a nested call with the same geometry would accept the
		// emptied list as a valid record.
		Record.Children.reset();
	}
	OnArrangeChildren(AllottedGeometry, Fresh);
	const TSharedRef<TArray<FArrangedWidget>> Arranged = std::make_shared<TArray<FArrangedWidget>>(std::move(Fresh.GetInternalArray()));
	// One made while the widget was marked is stale already.
	if (bReplaces && MarksBefore == LayoutMarks)
	{
		Record.Geometry = AllottedGeometry;
		Record.Children = Arranged;
		Record.Epoch = GLayoutEpoch;
		// The bounds belonged to the previous children and are worked out again on demand.
		Record.SubtreeBounds.Reset();
	}
	return Arranged;
}

// Joins the render bounds of this widget with those of its visible descendants, recursively. The
// result is kept beside the arrangement it came from and is dropped together with it.
FSlateRect SWidget::GetSubtreeBounds(const FGeometry& AllottedGeometry) const
{
	const TSharedRef<const TArray<FArrangedWidget>> Arranged = GetRecordedArrangement(AllottedGeometry);
	FArrangementRecord& Record = Arrangements[1];
	// The pointers differ when the arrangement was made but not recorded. Its bounds must then be
	// neither read from nor written to the record.
	const bool bRecorded = Record.Children == Arranged;
	if (bRecorded && Record.SubtreeBounds)
	{
		return *Record.SubtreeBounds;
	}
	// Grown a little: a point on an edge that the inverse transform puts inside must stay inside.
	const FSlateRect Own = AllottedGeometry.GetRenderBoundingRect();
	FSlateRect Bounds(Own.Left - 1.f, Own.Top - 1.f, Own.Right + 1.f, Own.Bottom + 1.f);
	for (const FArrangedWidget& Child : *Arranged)
	{
		const FSlateRect C = Child.Widget->GetSubtreeBounds(Child.Geometry);
		Bounds = FSlateRect(FMath::Min(Bounds.Left, C.Left), FMath::Min(Bounds.Top, C.Top), FMath::Max(Bounds.Right, C.Right),
			FMath::Max(Bounds.Bottom, C.Bottom));
	}
	// Checked again, because the recursion may have marked this widget or replaced its record in
	// the meantime.
	if (bRecorded && Record.Children == Arranged)
	{
		Record.SubtreeBounds = Bounds;
	}
	return Bounds;
}

// Shifts known bounds to a new place without arranging the subtree there. It answers only when the
// geometry differs from the recorded one by a translation; an empty result means the shortcut does
// not apply, either for lack of a valid record or because the geometry is equal or differs in more
// than position.
TOptional<FSlateRect> SWidget::GetSubtreeBoundsIfMoved(const FGeometry& AllottedGeometry) const
{
	const FArrangementRecord& Record = Arrangements[1];
	if (!Record.Children || Record.Epoch != GLayoutEpoch)
	{
		return {};
	}
	// A copy, since GetSubtreeBounds below can rewrite the record that this geometry comes from.
	const FGeometry At = Record.Geometry;
	if (At == AllottedGeometry)
	{
		return {};
	}
	const FSlateRenderTransform& From = At.GetAccumulatedRenderTransform();
	const FSlateRenderTransform& To = AllottedGeometry.GetAccumulatedRenderTransform();
	for (int32 Row = 0; Row < 2; ++Row)
	{
		for (int32 Col = 0; Col < 2; ++Col)
		{
			// A change of rotation, shear or scale moves each descendant differently, so one shift
			// cannot stand for all. The comparison is exact, and a tiny difference also gives up.
			if (From.GetMatrix(Row, Col) != To.GetMatrix(Row, Col))
			{
				return {};
			}
		}
	}
	// Another size or scale can change how the children are arranged, not just where they end up.
	if (At.Size != AllottedGeometry.Size || At.Scale != AllottedGeometry.Scale)
	{
		return {};
	}
	const FSlateRect B = Record.SubtreeBounds ? *Record.SubtreeBounds : GetSubtreeBounds(At);
	const FVector2D Shift = To.GetTranslation() - From.GetTranslation();
	// Every box inside is a unit inside these bounds already; the slack covers what moving it rounds differently.
	const double Magnitude = FMath::Max(FMath::Max(FMath::Abs(double(B.Left)), FMath::Abs(double(B.Right))),
		FMath::Max(FMath::Abs(double(B.Top)), FMath::Abs(double(B.Bottom)))) + FMath::Max(FMath::Abs(Shift.X), FMath::Abs(Shift.Y));
	// Rounding errors of floats grow with the coordinates, so the slack does too: at a magnitude
	// of 1000 it is 1.01.
	const double Slack = 1.0 + Magnitude * 1e-5;
	return FSlateRect(float(B.Left + Shift.X - Slack), float(B.Top + Shift.Y - Slack), float(B.Right + Shift.X + Slack),
		float(B.Bottom + Shift.Y + Slack));
}

// Appends copies to the caller's list and leaves what it already held in place.
void SWidget::ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	// Visible is the only filter that leaves children out (an invisible filter keeps every child).
	const EVisibility Filter = ArrangedChildren.GetFilter();
	const TSharedRef<const TArray<FArrangedWidget>> Arranged = GetRecordedArrangement(AllottedGeometry, Filter != EVisibility::All && Filter.IsVisible());
	TArray<FArrangedWidget>& Out = ArrangedChildren.GetInternalArray();
	Out.insert(Out.end(), Arranged->begin(), Arranged->end());
}

// The half unit absorbs rounding: a desired width of 100.4 in 100 is not cut on demand, but 101
// is. This relies on DesiredSize from the last prepass.
bool SWidget::ClipsContentAt(const FVector2D& Allotted) const
{
	// On demand: only content that wants more room than it got is cut.
	const bool bOverflows = DesiredSize.X > Allotted.X + 0.5 || DesiredSize.Y > Allotted.Y + 0.5;
	return Clipping == EWidgetClipping::ClipToBounds || Clipping == EWidgetClipping::ClipToBoundsAlways
		|| Clipping == EWidgetClipping::ClipToBoundsWithoutIntersecting || (Clipping == EWidgetClipping::OnDemand && bOverflows);
}

// Wraps OnPaint with what applies to every widget: opacity, clipping and the focus frame. It
// returns the highest layer that OnPaint reports.
int32 SWidget::Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	// Remembers where the widget was last painted, as given by the parent and before any clipping.
	PersistentGeometry = AllottedGeometry;
	++PaintCount;
	// Blended into a copy, so the opacity reaches this widget and its content but not its
	// siblings.
	FWidgetStyle ContentStyle = InWidgetStyle;
	ContentStyle.BlendOpacity(RenderOpacity);

	const bool bClips = ClipsContentAt(AllottedGeometry.GetLocalSize());
	FSlateRect CullingRect = MyCullingRect;
	if (bClips)
	{
		const FSlateClippingZone Zone(AllottedGeometry);
		// Each push needs the matching pop below, so there must be no return between them.
		OutDrawElements.PushClip(Zone);
		// The culling rectangle shrinks along with the clip, so children wholly outside it are
		// skipped instead of painted and then cut away.
		CullingRect = MyCullingRect.IntersectionWith(Zone.Rect);
	}
	const int32 NewLayer = OnPaint(Args, AllottedGeometry, CullingRect, OutDrawElements, LayerId, ContentStyle, bParentEnabled);
	// The frame is added after the content on its top layer, and before the clip is popped, so a
	// clipping widget cuts its own focus frame too. Its tint uses the incoming style, which leaves
	// out this widget's RenderOpacity.
	if (SupportsKeyboardFocus() && FSlateApplicationBase::IsInitialized() && FSlateApplicationBase::Get().ShowUserFocus(this))
	{
		if (const FSlateBrush* FocusBrush = GetFocusBrush())
		{
			FSlateDrawElement::MakeBox(OutDrawElements, NewLayer, AllottedGeometry.ToPaintGeometry(), FocusBrush, ESlateDrawEffect::None,
				FocusBrush->GetTint(InWidgetStyle));
		}
	}
	if (bClips)
	{
		OutDrawElements.PopClip();
	}
	return NewLayer;
}

// Paint alone moves just the general serial and the counter. Layout, Visibility, ChildOrder and
// RenderTransform also mark the ancestors, so the next prepass and arrangement start over for
// them.
void SWidget::Invalidate(EInvalidateWidgetReason InvalidateReason)
{
	if (InvalidateReason == EInvalidateWidgetReason::None)
	{
		return;
	}
	++InvalidationCount;
	if (EnumHasAnyFlags(InvalidateReason, EInvalidateWidgetReason::Layout | EInvalidateWidgetReason::Visibility
			| EInvalidateWidgetReason::ChildOrder))
	{
		// A render transform is not counted here, although it marks the layout below.
		++LayoutInvalidationCount;
	}
	// A render transform moves what hit tests find, so the arranged geometry is stale too.
	if (EnumHasAnyFlags(InvalidateReason, EInvalidateWidgetReason::Layout | EInvalidateWidgetReason::Visibility
			| EInvalidateWidgetReason::ChildOrder | EInvalidateWidgetReason::RenderTransform))
	{
		++GLayoutSerial;
		MarkLayoutDirty();
	}
	++GInvalidationSerial;
}

void SWidget::SetVisibility(TAttribute<EVisibility> InVisibility)
{
	SetAttribute(Visibility, InVisibility, EInvalidateWidgetReason::Visibility);
	// Follows the assignment, because it asks the stored attribute whether it is bound. The
	// setters for enabled state and render transform keep the same order.
	UpdateBoundState();
}

void SWidget::SetEnabled(TAttribute<bool> InEnabledState)
{
	SetAttribute(EnabledState, InEnabledState, EInvalidateWidgetReason::Paint);
	UpdateBoundState();
}

void SWidget::SetRenderTransform(TAttribute<TOptional<FSlateRenderTransform>> InTransform)
{
	SetAttribute(RenderTransform, InTransform, EInvalidateWidgetReason::RenderTransform);
	UpdateBoundState();
}

void SWidget::SetRenderTransformPivot(const FVector2D& InPivot)
{
	SetAndInvalidate(RenderTransformPivot, InPivot, EInvalidateWidgetReason::RenderTransform);
}

void SWidget::SetRenderOpacity(float InOpacity)
{
	SetAndInvalidate(RenderOpacity, InOpacity, EInvalidateWidgetReason::Paint);
}

void SWidget::SetClipping(EWidgetClipping InClipping)
{
	if (SetAndInvalidate(Clipping, InClipping, EInvalidateWidgetReason::Paint))
	{
		// What paint culls, and so what ticks, follows the clipping.
		++GLayoutSerial;
	}
}

void SWidget::SetCullingBoundsExtension(const FMargin& InCullingBoundsExtension)
{
	SetAndInvalidate(CullingBoundsExtension, InCullingBoundsExtension, EInvalidateWidgetReason::Layout);
}

// The parents shown here test this rectangle before they paint a child. The extension is added
// after the render transform, so it is not scaled with the widget; positive margins let content
// drawn outside the bounds still count.
FSlateRect SWidget::GetCullingRect(const FGeometry& AllottedGeometry) const
{
	const FSlateRect R = AllottedGeometry.GetRenderBoundingRect();
	const FMargin& E = CullingBoundsExtension;
	return FSlateRect(R.Left - E.Left, R.Top - E.Top, R.Right + E.Right, R.Bottom + E.Bottom);
}

// A widget may join a new parent before its old slot lets go. Comparing with the expected parent
// keeps that late release from wiping out the new link.
void SWidget::ConditionallyDetatchParentWidget(SWidget* InExpectedParent)
{
	if (ParentWidgetPtr.lock().get() == InExpectedParent)
	{
		ParentWidgetPtr.reset();
	}
}

// The brush is a function static, so the returned pointer stays valid after the call and all
// widgets share it.
const FSlateBrush* SWidget::GetFocusBrush() const
{
	// A thin light frame, as the engine's default focus rectangle (a border brush one unit wide).
	static const FSlateBrush DefaultFocusBrush = [] {
		FSlateBrush Brush;
		Brush.DrawAs = ESlateBrushDrawType::Border;
		Brush.ImageSize = FVector2D(4.0, 4.0);
		Brush.Margin = FMargin(0.25f);
		Brush.TintColor = FLinearColor(1.f, 1.f, 1.f, 0.6f);
		return Brush;
	}();
	return &DefaultFocusBrush;
}

// Only ancestors are asked, starting at the parent; a single one that refuses hides everything
// below it.
bool SWidget::IsAccessible() const
{
	for (TSharedPtr<SWidget> Parent = GetParentWidget(); Parent; Parent = Parent->GetParentWidget())
	{
		if (!Parent->CanChildrenBeAccessible())
		{
			return false;
		}
	}
	return true;
}

// Keyboard focus is taken to be the focus of user 0.
bool SWidget::HasKeyboardFocus() const { return HasUserFocus(0).has_value(); }

// Focus is kept by the application, not by the widget. Without an application this and the queries
// below report no focus, so they can be called before one exists.
TOptional<EFocusCause> SWidget::HasUserFocus(int32 UserIndex) const
{
	return FSlateApplicationBase::IsInitialized() ? FSlateApplicationBase::Get().HasUserFocus(this, UserIndex) : TOptional<EFocusCause>();
}

TOptional<EFocusCause> SWidget::HasAnyUserFocus() const
{
	return FSlateApplicationBase::IsInitialized() ? FSlateApplicationBase::Get().HasAnyUserFocus(this) : TOptional<EFocusCause>();
}

bool SWidget::HasFocusedDescendants() const
{
	return FSlateApplicationBase::IsInitialized() && FSlateApplicationBase::Get().HasFocusedDescendants(this);
}

bool SWidget::HasUserFocusedDescendants(int32 UserIndex) const
{
	return FSlateApplicationBase::IsInitialized() && FSlateApplicationBase::Get().HasUserFocusedDescendants(this, UserIndex);
}

bool SWidget::HasAnyUserFocusOrFocusedDescendants() const { return HasAnyUserFocus().has_value() || HasFocusedDescendants(); }

bool SWidget::IsDirectlyHovered() const
{
	return FSlateApplicationBase::IsInitialized() && FSlateApplicationBase::Get().IsWidgetDirectlyHovered(this);
}

void SWidget::SetNavigationRule(EUINavigation Direction, EUINavigationRule Rule, TSharedPtr<SWidget> Explicit, FNavigationDelegate Custom)
{
	// Num bounds the rule array, so values from there on must not be used as an index.
	if (Direction >= EUINavigation::Num)
	{
		return;
	}
	FNavigationMetaData::FNavigationRule& R = Navigation.Rules[size_t(Direction)];
	R.BoundaryRule = Rule;
	// Held weakly: a rule does not keep its target alive, and OnNavigation locks it when the rule
	// is used.
	R.FocusRecipient = Explicit;
	R.FocusDelegate = std::move(Custom);
}

// The widget shares ownership of the handle, so the caller may ignore the returned one and the
// timer still runs.
TSharedRef<FActiveTimerHandle> SWidget::RegisterActiveTimer(float TickPeriod, FWidgetActiveTimerDelegate TickFunction)
{
	TSharedRef<FActiveTimerHandle> Handle = std::make_shared<FActiveTimerHandle>(TickPeriod, std::move(TickFunction));
	ActiveTimers.push_back(Handle);
	SetInTimerRegistry(true);
	Invalidate(EInvalidateWidgetReason::Paint);
	return Handle;
}

// The mark comes first because ExecuteActiveTimers may be walking a copy that still contains this
// timer; the mark makes it skip the timer there.
void SWidget::UnRegisterActiveTimer(const TSharedRef<FActiveTimerHandle>& ActiveTimerHandle)
{
	ActiveTimerHandle->MarkPendingRemoval();
	std::erase(ActiveTimers, ActiveTimerHandle);
	SetInTimerRegistry(!ActiveTimers.empty());
}

bool SWidget::ExecuteActiveTimers(double CurrentTime, float DeltaTime)
{
	// A timer may register or remove timers while it runs: walk a copy.
	const TArray<TSharedRef<FActiveTimerHandle>> Timers = ActiveTimers;
	// Timers registered during this loop are not in the copy and wait for the next call.
	for (const TSharedRef<FActiveTimerHandle>& Timer : Timers)
	{
		if (!Timer->IsPendingRemoval())
		{
			Timer->Execute(CurrentTime, DeltaTime);
		}
	}
	// Covers timers that stopped by themselves and those cancelled during the loop. The registry
	// flag and the return value then both say whether any are left.
	std::erase_if(ActiveTimers, [](const TSharedRef<FActiveTimerHandle>& T) { return T->IsPendingRemoval(); });
	SetInTimerRegistry(!ActiveTimers.empty());
	return !ActiveTimers.empty();
}

// The default handlers decline their events. An unhandled reply leaves an event open to other
// widgets, so a subclass overrides just what it wants to handle.
FReply SWidget::OnFocusReceived(const FGeometry&, const FFocusEvent&) { return FReply::Unhandled(); }
void SWidget::OnFocusLost(const FFocusEvent&) {}
void SWidget::OnFocusChanging(const TArray<TWeakPtr<SWidget>>&, const TArray<TWeakPtr<SWidget>>&, const FFocusEvent&) {}
FReply SWidget::OnKeyChar(const FGeometry&, const FCharacterEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnPreviewKeyDown(const FGeometry&, const FKeyEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnKeyDown(const FGeometry&, const FKeyEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnKeyUp(const FGeometry&, const FKeyEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnAnalogValueChanged(const FGeometry&, const FAnalogInputEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnPreviewMouseButtonDown(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnMouseButtonDown(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnMouseButtonUp(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnMouseMove(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// As in the engine: an unhandled double click is a second press.
	return OnMouseButtonDown(MyGeometry, MouseEvent);
}
FReply SWidget::OnMouseWheel(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
// Enter and leave keep bIsHovered, so an override that skips the base version leaves the flag
// unchanged.
void SWidget::OnMouseEnter(const FGeometry&, const FPointerEvent&) { bIsHovered = true; }
void SWidget::OnMouseLeave(const FPointerEvent&) { bIsHovered = false; }
void SWidget::OnMouseCaptureLost(const FCaptureLostEvent&) {}

// An unset cursor is reported as unhandled instead of as a default shape, which leaves the choice
// to others.
FCursorReply SWidget::OnCursorQuery(const FGeometry&, const FPointerEvent&) const
{
	const TOptional<EMouseCursor::Type> TheCursor = Cursor.Get();
	return TheCursor ? FCursorReply::Cursor(*TheCursor) : FCursorReply::Unhandled();
}
FReply SWidget::OnTouchStarted(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnTouchMoved(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnTouchEnded(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }

// Turns the rule stored for this direction into a reply. Kinds without a case of their own, as
// well as out-of-range directions, become Escape.
FNavigationReply SWidget::OnNavigation(const FGeometry&, const FNavigationEvent& InNavigationEvent)
{
	const EUINavigation Type = InNavigationEvent.GetNavigationType();
	if (Type >= EUINavigation::Num)
	{
		return FNavigationReply::Escape();
	}
	const FNavigationMetaData::FNavigationRule& Rule = Navigation.Rules[size_t(Type)];
	switch (Rule.BoundaryRule)
	{
	// The recipient may have been destroyed since the rule was set; the reply then carries null.
	case EUINavigationRule::Explicit: return FNavigationReply::Explicit(Rule.FocusRecipient.lock());
	case EUINavigationRule::Custom:
	case EUINavigationRule::CustomBoundary: return FNavigationReply::Custom(Rule.FocusDelegate);
	case EUINavigationRule::Stop: return FNavigationReply::Stop();
	case EUINavigationRule::Wrap: return FNavigationReply::Wrap();
	default: return FNavigationReply::Escape();
	}
}

// --- SCompoundWidget, SPanel ---

void SCompoundWidget::SetColorAndOpacity(const FLinearColor& InColor)
{
	SetAndInvalidate(ColorAndOpacity, InColor, EInvalidateWidgetReason::Paint);
}

void SCompoundWidget::SetForegroundColor(const FSlateColor& InColor)
{
	// An unset colour differs from any given one, so the first call takes effect even if the
	// colour equals the inherited one.
	if (!ForegroundColor || *ForegroundColor != InColor)
	{
		ForegroundColor = InColor;
		Invalidate(EInvalidateWidgetReason::Paint);
	}
}

// ContentScale applies to the child but not to the padding: a child of 100 at 0.5 with 20 of
// padding gives 70. Around a collapsed child the padding still remains, unlike in SBox.
FVector2D SCompoundWidget::ComputeDesiredSize(float) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	if (Child->GetVisibility().IsCollapsed())
	{
		return ChildSlot.GetPadding().GetDesiredSize();
	}
	return Child->GetDesiredSize() * ContentScale + ChildSlot.GetPadding().GetDesiredSize();
}

void SCompoundWidget::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	ArrangeSingleChild(AllottedGeometry, ArrangedChildren, ChildSlot, ContentScale);
}

// Paints the single child one layer up, which leaves LayerId free for a subclass to draw behind
// it, as SBorder does.
int32 SCompoundWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const TSharedRef<const TArray<FArrangedWidget>> ArrangedRef = GetRecordedArrangement(AllottedGeometry);
	const TArray<FArrangedWidget>& Arranged = *ArrangedRef;
	// No child passed the visible filter, for example because it is collapsed.
	if (Arranged.empty())
	{
		return LayerId;
	}
	// The tint and foreground go into a copy handed to the child, so the caller's style stays as
	// it was.
	FWidgetStyle ContentStyle = InWidgetStyle;
	ContentStyle.BlendColorAndOpacityTint(ColorAndOpacity);
	if (ForegroundColor)
	{
		ContentStyle.SetForegroundColor(*ForegroundColor);
	}
	const FArrangedWidget& Child = Arranged[0];
	if (!FSlateRect::DoRectanglesIntersect(Child.Widget->GetCullingRect(Child.Geometry), MyCullingRect))
	{
		return LayerId;
	}
	// Disabling passes downwards: a child counts as enabled only if this widget and its ancestors
	// are.
	return Child.Widget->Paint(Args, Child.Geometry, MyCullingRect, OutDrawElements, LayerId + 1, ContentStyle,
		bParentEnabled && IsEnabled());
}

int32 SPanel::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const TSharedRef<const TArray<FArrangedWidget>> Arranged = GetRecordedArrangement(AllottedGeometry);
	return PaintArrangedChildren(Args, *Arranged, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

int32 SPanel::PaintArrangedChildren(const FPaintArgs& Args, const FArrangedChildren& ArrangedChildren, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	return PaintArrangedChildren(Args, ArrangedChildren.GetInternalArray(), MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

// Children share the same starting layer, unlike in SOverlay, which suits children that do not
// overlap. From layer 3, children that reach 4 and 6 give 6; culled children add nothing.
int32 SPanel::PaintArrangedChildren(const FPaintArgs& Args, const TArray<FArrangedWidget>& ArrangedChildren, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	int32 MaxLayer = LayerId;
	const bool bEnabled = bParentEnabled && IsEnabled();
	for (const FArrangedWidget& Child : ArrangedChildren)
	{
		if (!FSlateRect::DoRectanglesIntersect(Child.Widget->GetCullingRect(Child.Geometry), MyCullingRect))
		{
			continue;
		}
		MaxLayer = FMath::Max(MaxLayer,
			Child.Widget->Paint(Args, Child.Geometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bEnabled));
	}
	return MaxLayer;
}

// --- Slots ---

FSlotBase::FSlotBase() : Widget(SNullWidget::NullWidget) {}
// Starts out on the null widget so that AttachWidget has a valid previous widget to compare with.
FSlotBase::FSlotBase(const TSharedRef<SWidget>& InWidget) : Widget(SNullWidget::NullWidget) { AttachWidget(InWidget); }
// Takes back the parent link, since the child may live on through other references.
FSlotBase::~FSlotBase()
{
	if (Owner && Widget != SNullWidget::NullWidget)
	{
		Widget->ConditionallyDetatchParentWidget(Owner);
	}
}

// Content attached before the slot had an owner gets its parent link here. The owner must already
// be held by a shared pointer, otherwise the lock yields null and the content is left without a
// parent.
void FSlotBase::SetOwner(SWidget* InOwner)
{
	Owner = InOwner;
	if (Owner && Widget != SNullWidget::NullWidget)
	{
		Widget->AssignParentWidget(Owner->weak_from_this().lock());
	}
}

// The old widget is released before the new one is linked. With the same widget passed again, the
// reverse order would clear the link just made. Null empties the slot, and the owner is
// invalidated in each case.
void FSlotBase::AttachWidget(const TSharedRef<SWidget>& InWidget)
{
	if (Owner && Widget != SNullWidget::NullWidget)
	{
		Widget->ConditionallyDetatchParentWidget(Owner);
	}
	Widget = InWidget ? InWidget : SNullWidget::NullWidget;
	if (Owner && Widget != SNullWidget::NullWidget)
	{
		Widget->AssignParentWidget(Owner->weak_from_this().lock());
	}
	InvalidateOwner(EInvalidateWidgetReason::ChildOrder);
}

// The local reference keeps the widget alive once the slot lets go, and hands it to the caller. An
// empty slot returns the null widget.
TSharedRef<SWidget> FSlotBase::DetachWidget()
{
	TSharedRef<SWidget> Old = Widget;
	if (Owner && Old != SNullWidget::NullWidget)
	{
		Old->ConditionallyDetatchParentWidget(Owner);
	}
	Widget = SNullWidget::NullWidget;
	InvalidateOwner(EInvalidateWidgetReason::ChildOrder);
	return Old;
}

// Padding and both alignments take effect in layout, so they invalidate only on a real change.
void FSlotBase::SetPadding(const FMargin& InPadding)
{
	if (SlotPadding != InPadding)
	{
		SlotPadding = InPadding;
		InvalidateOwner(EInvalidateWidgetReason::Layout);
	}
}

void FSlotBase::SetHorizontalAlignment(EHorizontalAlignment InAlignment)
{
	if (HAlignment != InAlignment)
	{
		HAlignment = InAlignment;
		InvalidateOwner(EInvalidateWidgetReason::Layout);
	}
}

void FSlotBase::SetVerticalAlignment(EVerticalAlignment InAlignment)
{
	if (VAlignment != InAlignment)
	{
		VAlignment = InAlignment;
		InvalidateOwner(EInvalidateWidgetReason::Layout);
	}
}

void FSlotBase::InvalidateOwner(EInvalidateWidgetReason Reason) const
{
	// A slot still being set up has no owner and changes silently.
	if (Owner)
	{
		Owner->Invalidate(Reason);
	}
}

// Gives a valid widget for any index, so callers need no null test.
TSharedRef<SWidget> FNoChildren::GetChildAt(int32) const { return SNullWidget::NullWidget; }

// Sets just the parent link. Callers report the change separately through Changed, which lets
// several changes share one invalidation.
void NorvaSlotlessChildren::Attach(SWidget* Owner, const TSharedRef<SWidget>& Child)
{
	if (Owner && Child != SNullWidget::NullWidget)
	{
		Child->AssignParentWidget(Owner->weak_from_this().lock());
	}
}

// Leaves the link alone if the child has already moved to another parent.
void NorvaSlotlessChildren::Detach(SWidget* Owner, const TSharedRef<SWidget>& Child)
{
	if (Owner && Child != SNullWidget::NullWidget)
	{
		Child->ConditionallyDetatchParentWidget(Owner);
	}
}

// True makes the owner measure and arrange again; false only asks for a repaint and leaves
// recorded arrangements in place.
void NorvaSlotlessChildren::Changed(SWidget* Owner, bool bInvalidatePrepass)
{
	if (Owner)
	{
		Owner->Invalidate(bInvalidatePrepass ? EInvalidateWidgetReason::ChildOrder : EInvalidateWidgetReason::Paint);
	}
}
