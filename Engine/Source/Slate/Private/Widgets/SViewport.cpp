/*
 * Hosts one child widget and passes cursor queries, capture loss and key events on to a viewport
 * interface. The interface is held weakly and locked for each event, so once it is gone events
 * count as unhandled or are dropped.
 */
#include "Widgets/SViewport.h"

#include "Framework/Application/SlateApplication.h"

void SViewport::Construct(const FArguments& InArgs)
{
	ViewportInterface = InArgs._ViewportInterface;
	SetContent(InArgs._Content);
}

void SViewport::SetContent(const TSharedPtr<SWidget>& InContent)
{
	// The slot gets the null widget in place of a null pointer.
	ChildSlot.AttachWidget(InContent ? TSharedRef<SWidget>(InContent) : SNullWidget::NullWidget);
}

FCursorReply SViewport::OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const
{
	const FCursorReply Own = SCompoundWidget::OnCursorQuery(MyGeometry, CursorEvent);
	// The widget's own cursor answer comes before the interface's.
	if (Own.IsEventHandled())
	{
		return Own;
	}
	const TSharedPtr<ISlateViewport> Interface = ViewportInterface.lock();
	return Interface ? Interface->OnCursorQuery(MyGeometry, CursorEvent) : FCursorReply::Unhandled();
}

void SViewport::OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent)
{
	SCompoundWidget::OnMouseCaptureLost(CaptureLostEvent);
	if (const TSharedPtr<ISlateViewport> Interface = ViewportInterface.lock())
	{
		Interface->OnMouseCaptureLost();
	}
}

// Keys are forwarded only while this very widget has the user's focus, so one bubbling up from a
// focused child is left alone. Handler runs last and decides whether the key counts as handled.
template <class F>
FReply SViewport::ForwardKey(const FKeyEvent& InKeyEvent, F&& Handler)
{
	const TSharedPtr<ISlateViewport> Interface = ViewportInterface.lock();
	const bool bFocused = FSlateApplication::IsInitialized()
		&& FSlateApplication::Get().GetUserFocusedWidget(InKeyEvent.GetUserIndex()).get() == this;
	return Interface && bFocused && Handler(*Interface) ? FReply::Handled() : FReply::Unhandled();
}

FReply SViewport::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	return ForwardKey(InKeyEvent, [&](ISlateViewport& Interface) { return Interface.OnKeyDown(InKeyEvent); });
}

FReply SViewport::OnKeyUp(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	return ForwardKey(InKeyEvent, [&](ISlateViewport& Interface) { return Interface.OnKeyUp(InKeyEvent); });
}
