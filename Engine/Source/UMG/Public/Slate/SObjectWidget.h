/*
 * Bridges Slate and a UUserWidget: the widget's tree is the content slot, and Slate's focus, key,
 * pointer, touch, tick and paint calls arrive at the overrides here. All of them depend on one
 * pointer, WidgetObject, which Construct receives and ResetWidget gives up. Garbage collection
 * learns of that pointer through the FGCObject base.
 */
#pragma once
// The Slate widget of a user widget: shows its tree and hands events to its
// native hooks. It keeps the user widget alive while it is on screen.

#include "UObject/Object.h"
#include "Widgets/SWidget.h"

class UUserWidget;

class SObjectWidget : public SCompoundWidget, public FGCObject
{
public:
	SLATE_BEGIN_ARGS(SObjectWidget) {}
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	~SObjectWidget() override;
	void Construct(const FArguments& InArgs, UUserWidget* InWidgetObject);
	// Names no user widget, so callers of GetWidgetObject must allow for null, as they must after
	// ResetWidget.
	void Construct(const FArguments& InArgs) { Construct(InArgs, nullptr); }
	FName GetType() const override { return FName("SObjectWidget"); }
	UUserWidget* GetWidgetObject() const { return WidgetObject; }
	/** Lets go of the user widget (its Slate resources were released). */
	void ResetWidget();

	// WidgetObject is a raw pointer held outside any UObject, so the collector sees it only if it
	// is reported here; otherwise the user widget could be collected while Slate still calls into
	// it.
	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return "SObjectWidget"; }

	bool SupportsKeyboardFocus() const override;
	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;
	FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
	void OnFocusLost(const FFocusEvent& InFocusEvent) override;
	// Slate calls this along both the old and the new focus path, so a parent can notice focus
	// entering or leaving a descendant.
	void OnFocusChanging(const TArray<TWeakPtr<SWidget>>& PreviousFocusPath, const TArray<TWeakPtr<SWidget>>& NewWidgetPath,
		const FFocusEvent& InFocusEvent) override;
	FNavigationReply OnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent) override;
	FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent) override;
	// Preview events run from the root down before OnKeyDown bubbles up, so a handled reply here
	// keeps the key from the focused child.
	FReply OnPreviewKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnAnalogValueChanged(const FGeometry& MyGeometry, const FAnalogInputEvent& InAnalogInputEvent) override;
	FReply OnPreviewMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	// Enter and leave return no reply, so neither can be consumed.
	void OnMouseLeave(const FPointerEvent& MouseEvent) override;
	// Capture can end without a button-up, so a press or drag in progress has to be ended here
	// too.
	void OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent) override;
	FReply OnTouchStarted(const FGeometry& MyGeometry, const FPointerEvent& InTouchEvent) override;
	FReply OnTouchMoved(const FGeometry& MyGeometry, const FPointerEvent& InTouchEvent) override;
	FReply OnTouchEnded(const FGeometry& MyGeometry, const FPointerEvent& InTouchEvent) override;

protected:
	// Returns the highest layer drawn on, which lets the caller place later elements above.
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	UUserWidget* WidgetObject = nullptr;
};
