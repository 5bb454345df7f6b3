#pragma once
// The game's view as a widget: the game window's content, under the
// game's UI layers. It takes focus (the game has it when no widget does),
// captures the mouse for the game, and asks its viewport which cursor
// shows over the game. While it has a user's focus, that user's keys go to
// the game before navigation may move the focus; otherwise input reaches
// the viewport through the application once no widget handled it.

#include "Slate/SlateViewport.h"
#include "Widgets/SWidget.h"

class SViewport : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SViewport) {}
		SLATE_ARGUMENT(TSharedPtr<ISlateViewport>, ViewportInterface)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SViewport"); }
	void SetViewportInterface(const TSharedRef<ISlateViewport>& InViewportInterface) { ViewportInterface = InViewportInterface; }
	TWeakPtr<ISlateViewport> GetViewportInterface() const { return ViewportInterface; }
	void SetContent(const TSharedPtr<SWidget>& InContent);

	/** The game takes focus while its viewport lives. */
	bool SupportsKeyboardFocus() const override { return !ViewportInterface.expired(); }
	/** The game's view never shows Slate's focus frame, however focus came to it. */
	TOptional<bool> OnQueryShowFocus(const EFocusCause) const override { return false; }
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const override;
	void OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent) override;

private:
	/** The game's answer to a key aimed at the viewport itself (not one bubbling up from a focused widget inside). */
	template <class F>
	FReply ForwardKey(const FKeyEvent& InKeyEvent, F&& Handler);
	TWeakPtr<ISlateViewport> ViewportInterface;
};
