#pragma once
// The base of every widget in the retained tree. Layout runs in two passes:
// SlatePrepass computes desired sizes bottom-up (ComputeDesiredSize, with
// children's sizes cached), then parents place children top-down
// (OnArrangeChildren). Paint records draw elements (OnPaint). Render
// transforms and opacity change paint and hit-testing, never layout.
//
// Invalidate counts every invalidation on the widget and bumps a global
// serial, so the application repaints only after something changed. A change
// of layout (size, visibility, child order, render transform) marks the widget
// and its ancestors: the next prepass measures only marked widgets (and those
// asked at another scale), and each widget records the children it arranged
// for a geometry, so paint, hit tests and path lookups reuse that arrangement
// until the widget is marked or placed elsewhere.

#include "CoreMinimal.h"
#include "Input/CursorReply.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/ArrangedWidget.h"
#include "Layout/Children.h"
#include "Layout/Geometry.h"
#include "Layout/Visibility.h"
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"
#include "Types/Attribute.h"
#include "Types/SlateEnums.h"
#include "Widgets/DeclarativeSyntaxSupport.h"

class FPaintArgs
{
public:
	FPaintArgs() = default;
	FPaintArgs(double InCurrentTime, float InDeltaTime) : CurrentTime(InCurrentTime), DeltaTime(InDeltaTime) {}
	double GetCurrentTime() const { return CurrentTime; }
	float GetDeltaTime() const { return DeltaTime; }

private:
	double CurrentTime = 0.0;
	float DeltaTime = 0.f;
};

/** Handle of a registered active timer; the widget keeps it until the timer stops. */
DECLARE_DELEGATE_RetVal_TwoParams(EActiveTimerReturnType, FWidgetActiveTimerDelegate, double /*InCurrentTime*/, float /*InDeltaTime*/);

class FActiveTimerHandle
{
public:
	FActiveTimerHandle(float InPeriod, FWidgetActiveTimerDelegate InDelegate) : Period(InPeriod), Delegate(std::move(InDelegate)) {}
	/** Runs when due; false when the timer stopped. */
	bool Execute(double CurrentTime, float DeltaTime);
	bool IsPendingRemoval() const { return bPendingRemoval; }
	void MarkPendingRemoval() { bPendingRemoval = true; }
	float GetPeriod() const { return Period; }

private:
	float Period;
	float Accumulated = 0.f;
	FWidgetActiveTimerDelegate Delegate;
	bool bPendingRemoval = false;
};

/** Explicit navigation per direction, as widgets set it (UMG's navigation rules land here). */
struct FNavigationMetaData
{
	struct FNavigationRule
	{
		EUINavigationRule BoundaryRule = EUINavigationRule::Escape;
		TWeakPtr<SWidget> FocusRecipient;
		FNavigationDelegate FocusDelegate;
	};
	FNavigationRule Rules[size_t(EUINavigation::Num)];
};

class SWidget : public std::enable_shared_from_this<SWidget>
{
public:
	SWidget();
	virtual ~SWidget();
	SWidget(const SWidget&) = delete;
	SWidget& operator=(const SWidget&) = delete;

	/** Applies the arguments every widget takes (SNew calls it before Construct). */
	template <class Args>
	void SWidgetConstruct(const TSlateBaseNamedArgs<Args>& InArgs)
	{
		Visibility = InArgs._Visibility;
		EnabledState = InArgs._IsEnabled;
		RenderTransform = InArgs._RenderTransform;
		RenderTransformPivot = InArgs._RenderTransformPivot;
		RenderOpacity = InArgs._RenderOpacity;
		Tag = InArgs._Tag;
		Clipping = InArgs._Clipping;
		UpdateBoundState();
	}

	// Layout
	/** Desired sizes of this widget and its descendants, children first. */
	void SlatePrepass(float InLayoutScaleMultiplier = 1.f);
	/** The size cached by the last prepass; zero when collapsed. */
	const FVector2D& GetDesiredSize() const { return DesiredSize; }
	/** Children's geometries for this geometry, filtered by visibility (the recorded arrangement when it still holds). */
	void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const;
	/**
	 * The children arranged for this geometry, visible ones only or all: recorded, and arranged again only after the
	 * widget (or a descendant) was marked or when the geometry differs. Shared, so a walk over it survives a new one.
	 */
	TSharedRef<const TArray<FArrangedWidget>> GetRecordedArrangement(const FGeometry& AllottedGeometry, bool bVisibleOnly = true) const;
	/**
	 * A window-space box holding the widget and every visible descendant as arranged from this geometry (a little
	 * larger): a hit test skips what cannot hold its point. Recorded with the arrangement.
	 */
	FSlateRect GetSubtreeBounds(const FGeometry& AllottedGeometry) const;
	/**
	 * GetSubtreeBounds for a geometry that differs from the recorded one only in where it lies (same size, scale and
	 * transform but for the translation, as a row a scroll box moved), from the record and without arranging: an
	 * arrangement follows the allotted size and scale, never the place, so the recorded subtree moves along whole.
	 * Grown a little more for rounding. Unset when nothing is recorded, when the record is at this very geometry, or
	 * when the geometry differs otherwise.
	 */
	TOptional<FSlateRect> GetSubtreeBoundsIfMoved(const FGeometry& AllottedGeometry) const;
	/**
	 * Every child placed at this geometry in child order, also those a panel leaves out of its recorded arrangement
	 * for lying out of its view (a scroll box's rows scrolled away): for a sweep that must see them. By default the
	 * recorded arrangement; what a panel adds is not recorded.
	 */
	virtual TSharedRef<const TArray<FArrangedWidget>> GetWholeArrangement(const FGeometry& AllottedGeometry, bool bVisibleOnly = true) const
	{
		return GetRecordedArrangement(AllottedGeometry, bVisibleOnly);
	}
	/**
	 * Where a child that the recorded arrangement leaves out for lying out of view would be arranged at this geometry;
	 * unset when the widget does not place it there (not its child, collapsed, filtered out) or records every child.
	 */
	virtual TOptional<FArrangedWidget> ArrangeChildLeftOutOfView(const FGeometry& /*AllottedGeometry*/, const SWidget& /*Child*/,
		bool /*bVisibleOnly*/ = true) const
	{
		return {};
	}
	/** Whether paint cuts this widget's content to its bounds at that size (on demand: only content larger than it). */
	bool ClipsContentAt(const FVector2D& AllottedSize) const;
	virtual FChildren* GetChildren() = 0;
	const FChildren* GetChildren() const { return const_cast<SWidget*>(this)->GetChildren(); }
	/** Extra layout scale for a child (a scale box or the application's DPI). */
	virtual float GetRelativeLayoutScale(int32 /*ChildIndex*/, float /*LayoutScaleMultiplier*/) const { return 1.f; }

	// Paint
	int32 Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const;
	/** Per-frame work with the geometry of the last paint; only called while GetCanTick() answers true. */
	virtual void Tick(const FGeometry& /*AllottedGeometry*/, const double /*InCurrentTime*/, const float /*InDeltaTime*/) {}
	/** Widgets that do all their work in layout, paint and events switch ticking off (active timers still run). */
	void SetCanTick(bool bInCanTick) { bCanTick = bInCanTick; }
	bool GetCanTick() const { return bCanTick; }
	/** The geometry of the last paint (zero size before). */
	const FGeometry& GetCachedGeometry() const { return PersistentGeometry; }
	const FGeometry& GetTickSpaceGeometry() const { return PersistentGeometry; }
	const FGeometry& GetPaintSpaceGeometry() const { return PersistentGeometry; }
	/** How often this widget was painted. */
	int32 GetPaintCount() const { return PaintCount; }

	// Invalidation
	void Invalidate(EInvalidateWidgetReason InvalidateReason);
	/** Every invalidation of this widget since it was made. */
	int32 GetInvalidationCount() const { return InvalidationCount; }
	int32 GetLayoutInvalidationCount() const { return LayoutInvalidationCount; }
	/** Changes whenever any widget is invalidated. */
	static uint64 GetGlobalInvalidationSerial();
	/** Changes whenever the layout of any widget may have changed (size, visibility, child order, render transform). */
	static uint64 GetGlobalLayoutSerial();
	/** Marks every layout stale (a new font service or scale). */
	static void InvalidateAllLayout();
	/** Moves whenever InvalidateAllLayout made every measure and arrangement stale. */
	static uint64 GetLayoutEpoch();
	/**
	 * Reads the bound visibility, enabled state and render transform of every widget that has one, and
	 * invalidates those whose value changed (nothing else tells when a bound value changes).
	 */
	static void UpdateBoundStates();
	/** Every living widget with active timers, in the order they first registered one. */
	static TArray<TSharedRef<SWidget>> GetWidgetsWithActiveTimers();
	/**
	 * While one lives, arranging a widget at another geometry than its recorded one leaves the record alone: for
	 * a widget that lays out its content at an imagined place (a scroll box finding a row as if unscrolled), or a
	 * one-off sweep over a whole tree (the navigation search).
	 */
	struct FTransientArrangementScope
	{
		FTransientArrangementScope();
		~FTransientArrangementScope();
		FTransientArrangementScope(const FTransientArrangementScope&) = delete;
		FTransientArrangementScope& operator=(const FTransientArrangementScope&) = delete;
	};
	/** A volatile widget is painted every frame (bound attributes, animation). */
	bool IsVolatile() const { return bForceVolatile; }
	void ForceVolatile(bool bForce);
	/** Living widgets that are volatile: while any is, every frame paints. */
	static int32 GetNumVolatileWidgets();
	/** Living widgets whose visibility, enabled state or render transform is bound to a function (read by UpdateBoundStates). */
	static int32 GetNumWidgetsWithBoundState();

	// State
	EVisibility GetVisibility() const { return Visibility.Get(); }
	void SetVisibility(TAttribute<EVisibility> InVisibility);
	bool IsEnabled() const { return EnabledState.Get(); }
	void SetEnabled(TAttribute<bool> InEnabledState);
	const TOptional<FSlateRenderTransform> GetRenderTransform() const { return RenderTransform.Get(); }
	void SetRenderTransform(TAttribute<TOptional<FSlateRenderTransform>> InTransform);
	const FVector2D& GetRenderTransformPivot() const { return RenderTransformPivot; }
	void SetRenderTransformPivot(const FVector2D& InPivot);
	float GetRenderOpacity() const { return RenderOpacity; }
	void SetRenderOpacity(float InOpacity);
	EWidgetClipping GetClipping() const { return Clipping; }
	void SetClipping(EWidgetClipping InClipping);
	/** How far past its bounds the widget draws (a text's low glyphs): paint culling keeps it while that larger box is in view. */
	void SetCullingBoundsExtension(const FMargin& InCullingBoundsExtension);
	const FMargin& GetCullingBoundsExtension() const { return CullingBoundsExtension; }
	/** The box paint culling tests for the widget at a geometry: its bounds grown by the culling extension. */
	FSlateRect GetCullingRect(const FGeometry& AllottedGeometry) const;
	FName GetTag() const { return Tag; }
	void SetTag(FName InTag) { Tag = InTag; }
	/** The class name ("SBox"); set by each widget. */
	virtual FName GetType() const { return FName("SWidget"); }
	FString GetTypeAsString() const { return GetType().ToString(); }

	// Tree
	TSharedPtr<SWidget> GetParentWidget() const { return ParentWidgetPtr.lock(); }
	bool IsParentValid() const { return !ParentWidgetPtr.expired(); }
	void AssignParentWidget(const TSharedPtr<SWidget>& InParent) { ParentWidgetPtr = InParent; }
	void ConditionallyDetatchParentWidget(SWidget* InExpectedParent);
	TSharedRef<SWidget> AsShared() { return shared_from_this(); }
	TSharedRef<const SWidget> AsShared() const { return shared_from_this(); }

	// Focus and hover
	virtual bool SupportsKeyboardFocus() const { return false; }
	bool HasKeyboardFocus() const;
	/** The cause when the user's focus is this widget. */
	TOptional<EFocusCause> HasUserFocus(int32 UserIndex) const;
	TOptional<EFocusCause> HasAnyUserFocus() const;
	bool HasFocusedDescendants() const;
	bool HasUserFocusedDescendants(int32 UserIndex) const;
	bool HasAnyUserFocusOrFocusedDescendants() const;
	/** The pointer is over this widget or one of its descendants. */
	virtual bool IsHovered() const { return bIsHovered; }
	bool IsDirectlyHovered() const;
	void SetHovered(bool bInHovered) { bIsHovered = bInHovered; }

	/**
	 * Asked along the new focus path, deepest widget first, whenever focus moves: the first answer
	 * decides whether the focused widget shows its focus brush (unanswered: only focus from navigation).
	 */
	virtual TOptional<bool> OnQueryShowFocus(const EFocusCause /*InFocusCause*/) const { return {}; }
	/** Drawn over the widget while it has focus that is shown; null draws nothing. */
	virtual const FSlateBrush* GetFocusBrush() const;

	// Accessibility
	/** Whether the widgets below this one are open to the platform's accessibility tree (a screen reader). */
	void SetCanChildrenBeAccessible(bool bInCanChildrenBeAccessible) { bCanChildrenBeAccessible = bInCanChildrenBeAccessible; }
	bool CanChildrenBeAccessible() const { return bCanChildrenBeAccessible; }
	/** A screen reader sees the widget: no ancestor closed its children to accessibility. */
	bool IsAccessible() const;

	// Navigation rules
	void SetNavigationRule(EUINavigation Direction, EUINavigationRule Rule, TSharedPtr<SWidget> Explicit = nullptr,
		FNavigationDelegate Custom = FNavigationDelegate());
	const FNavigationMetaData& GetNavigationMetaData() const { return Navigation; }

	// Active timers
	TSharedRef<FActiveTimerHandle> RegisterActiveTimer(float TickPeriod, FWidgetActiveTimerDelegate TickFunction);
	void UnRegisterActiveTimer(const TSharedRef<FActiveTimerHandle>& ActiveTimerHandle);
	/** Runs due timers (the application calls it each frame); true when any timer is registered. */
	bool ExecuteActiveTimers(double CurrentTime, float DeltaTime);
	bool HasActiveTimers() const { return !ActiveTimers.empty(); }

	// Events. Pointer and key events bubble from the leaf to the root unless handled;
	// the Preview ones tunnel from the root down first.
	virtual FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent);
	virtual void OnFocusLost(const FFocusEvent& InFocusEvent);
	/** Every widget on the old or the new focus path hears about a change. */
	virtual void OnFocusChanging(const TArray<TWeakPtr<SWidget>>& PreviousFocusPath,
		const TArray<TWeakPtr<SWidget>>& NewWidgetPath, const FFocusEvent& InFocusEvent);
	virtual FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent);
	virtual FReply OnPreviewKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply OnAnalogValueChanged(const FGeometry& MyGeometry, const FAnalogInputEvent& InAnalogInputEvent);
	virtual FReply OnPreviewMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual void OnMouseLeave(const FPointerEvent& MouseEvent);
	virtual void OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent);
	virtual FReply OnTouchStarted(const FGeometry& MyGeometry, const FPointerEvent& InTouchEvent);
	virtual FReply OnTouchMoved(const FGeometry& MyGeometry, const FPointerEvent& InTouchEvent);
	virtual FReply OnTouchEnded(const FGeometry& MyGeometry, const FPointerEvent& InTouchEvent);
	/** Default: the rule set with SetNavigationRule for the direction, else Escape. */
	virtual FNavigationReply OnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent);

	// Cursor
	/** The cursor over this widget: the one set with SetCursor, else no opinion (the parent decides). */
	virtual FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const;
	void SetCursor(const TAttribute<TOptional<EMouseCursor::Type>>& InCursor) { Cursor = InCursor; }
	TOptional<EMouseCursor::Type> GetCursor() const { return Cursor.Get(); }

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const = 0;
	/** The prepass of the children, before ComputeDesiredSize: every child by default. */
	virtual void PrepassChildren(float InLayoutScaleMultiplier);
	/**
	 * Told whenever this widget is marked for layout: by its own change (ViaChild null) or through the child whose
	 * subtree changed. A panel that measures only what changed keeps note of it.
	 */
	virtual void OnLayoutMarked(const SWidget* /*ViaChild*/) {}
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const = 0;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const = 0;
	/** Draw effects for content under a possibly disabled parent. */
	ESlateDrawEffect GetDrawEffects(bool bParentEnabled) const
	{
		return (bParentEnabled && IsEnabled()) ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
	}
	/** Stores a value and invalidates only when it changed. */
	template <class T>
	bool SetAndInvalidate(T& Member, const T& Value, EInvalidateWidgetReason Reason)
	{
		if (Member == Value)
		{
			return false;
		}
		Member = Value;
		Invalidate(Reason);
		return true;
	}
	/** Sets an attribute and invalidates only when it changed. */
	template <class T>
	bool SetAttribute(TAttribute<T>& Target, const TAttribute<T>& NewValue, EInvalidateWidgetReason Reason)
	{
		if (Target.IdenticalTo(NewValue))
		{
			return false;
		}
		Target = NewValue;
		Invalidate(Reason);
		return true;
	}

private:
	void UpdateBoundState();
	/** Marks this widget and its ancestors for measuring and arranging again. */
	void MarkLayoutDirty();
	void SetInTimerRegistry(bool bIn);

	/** The children arranged at a geometry: visible ones [1] or all [0]. */
	struct FArrangementRecord
	{
		FGeometry Geometry;
		TSharedPtr<TArray<FArrangedWidget>> Children;
		uint64 Epoch = 0;
		TOptional<FSlateRect> SubtreeBounds;
	};

	TAttribute<EVisibility> Visibility = EVisibility::Visible;
	TAttribute<bool> EnabledState = true;
	TAttribute<TOptional<FSlateRenderTransform>> RenderTransform;
	FVector2D RenderTransformPivot = FVector2D::ZeroVector;
	float RenderOpacity = 1.f;
	EWidgetClipping Clipping = EWidgetClipping::Inherit;
	FMargin CullingBoundsExtension;
	FName Tag;
	TWeakPtr<SWidget> ParentWidgetPtr;
	FVector2D DesiredSize = FVector2D::ZeroVector;
	mutable FGeometry PersistentGeometry;
	mutable int32 PaintCount = 0;
	int32 InvalidationCount = 0;
	int32 LayoutInvalidationCount = 0;
	bool bIsHovered = false;
	bool bForceVolatile = false;
	bool bHasBoundState = false;
	bool bInTimerRegistry = false;
	bool bNeedsPrepass = true;
	float PrepassLayoutScale = 0.f;
	uint64 PrepassEpoch = 0;
	/** Bumped whenever the widget is marked, so an arrangement made meanwhile is not recorded as current. */
	uint32 LayoutMarks = 0;
	mutable FArrangementRecord Arrangements[2];
	/** The bound values as last read by UpdateBoundStates. */
	EVisibility LastBoundVisibility = EVisibility::Visible;
	bool bLastBoundEnabled = true;
	TOptional<FSlateRenderTransform> LastBoundTransform;
	bool bCanTick = true;
	bool bCanChildrenBeAccessible = true;
	FNavigationMetaData Navigation;
	TArray<TSharedRef<FActiveTimerHandle>> ActiveTimers;
	TAttribute<TOptional<EMouseCursor::Type>> Cursor;
};

/** A widget without children. */
class SLeafWidget : public SWidget
{
public:
	FChildren* GetChildren() override { return &NoChildren; }

protected:
	void OnArrangeChildren(const FGeometry&, FArrangedChildren&) const override {}

private:
	FNoChildren NoChildren{this};
};

/** The widget that is nothing: an empty slot holds it. Desired size zero, draws nothing. */
class SNullWidget
{
public:
	static TSharedRef<SWidget> NullWidget;
};

/** A widget made of one child slot (padding and alignment, content colour and scale). */
class SCompoundWidget : public SWidget
{
public:
	FChildren* GetChildren() override { return &ChildSlot; }
	const FLinearColor& GetColorAndOpacity() const { return ColorAndOpacity; }
	void SetColorAndOpacity(const FLinearColor& InColor);
	void SetForegroundColor(const FSlateColor& InColor);
	/** The content slot (its padding and alignment). */
	FSlotBase& GetChildSlot() { return ChildSlot; }
	FVector2D GetContentScale() const { return ContentScale; }
	void SetContentScale(const FVector2D& InScale)
	{
		ContentScale = InScale;
		Invalidate(EInvalidateWidgetReason::Layout);
	}

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

	FSimpleSlotChildren ChildSlot{this};
	FLinearColor ColorAndOpacity = FLinearColor::White;
	TOptional<FSlateColor> ForegroundColor;
	FVector2D ContentScale = FVector2D::UnitVector;
};

/** A widget with many children; paints them in order, each above the previous. */
class SPanel : public SWidget
{
protected:
	/** Inserts a new slot (at the end for INDEX_NONE); the child order changed. */
	template <class SlotType>
	SlotType& InsertChildSlot(TPanelChildren<SlotType>& Children, int32 Index = INDEX_NONE)
	{
		Invalidate(EInvalidateWidgetReason::ChildOrder);
		return Children.Insert(std::make_unique<SlotType>(), Index == INDEX_NONE ? Children.Num() : Index);
	}
	/** Removes the slot holding the widget; its index, or INDEX_NONE when none holds it. */
	template <class SlotType>
	int32 RemoveChildSlot(TPanelChildren<SlotType>& Children, const SWidget& Widget)
	{
		const int32 Index = Children.Find(Widget);
		if (Index != INDEX_NONE)
		{
			Children.RemoveAt(Index);
			Invalidate(EInvalidateWidgetReason::ChildOrder);
		}
		return Index;
	}
	template <class SlotType>
	void ClearChildSlots(TPanelChildren<SlotType>& Children)
	{
		if (Children.Num() > 0)
		{
			Children.Empty();
			Invalidate(EInvalidateWidgetReason::ChildOrder);
		}
	}

	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;
	/** Paints arranged children, skipping those outside the culling rect. */
	int32 PaintArrangedChildren(const FPaintArgs& Args, const FArrangedChildren& ArrangedChildren, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const;
	int32 PaintArrangedChildren(const FPaintArgs& Args, const TArray<FArrangedWidget>& ArrangedChildren, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const;
};
