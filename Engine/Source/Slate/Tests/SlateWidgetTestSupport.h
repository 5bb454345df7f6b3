/*
 * Event handlers of the test widget write "Name:Event" entries into one static list shared by all
 * instances, so a test can check the order of events across several widgets. The fixture creates
 * the application and empties the list before each test, and shuts the application down
 * afterwards. A test makes widgets with Test, puts them in a window with Show, sends events built
 * by Mouse and Key, and reads the log with TakeEvents.
 */
#pragma once
// A focusable test widget that logs every event it gets, and a fixture that
// runs Slate with one 400x300 window.

#include "Framework/Application/SlateApplication.h"
#include "Widgets/SBoxWidgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Tests steer the replies through the public fields; an event is logged whether or not it is then
// reported as handled.
class STestWidget : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STestWidget) : _Size(FVector2D(50, 20)), _Focusable(true) {}
		SLATE_ARGUMENT(FVector2D, Size)
		SLATE_ARGUMENT(bool, Focusable)
		SLATE_ARGUMENT(FString, Name)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		Size = InArgs._Size;
		bFocusable = InArgs._Focusable;
		Name = InArgs._Name;
	}
	bool SupportsKeyboardFocus() const override { return bFocusable; }

	// While HandlePreviewKey is left default-built, an event for a real key is logged but stays
	// unhandled.
	FReply OnPreviewKeyDown(const FGeometry&, const FKeyEvent& E) override { return Log("PreviewKey", E.GetKey() == HandlePreviewKey); }
	FReply OnKeyDown(const FGeometry&, const FKeyEvent& E) override { return Log("Key", E.GetKey() == HandleKey); }
	FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent&) override
	{
		FReply R = Log("Down", bHandlePointer);
		// Capture is only requested on the reply here; it takes effect when the reply is
		// processed, after this handler returns.
		if (bCaptureOnDown)
		{
			R.CaptureMouse(AsShared());
		}
		return R;
	}
	FReply OnMouseButtonUp(const FGeometry&, const FPointerEvent&) override
	{
		FReply R = Log("Up", bHandlePointer);
		if (bCaptureOnDown)
		{
			R.ReleaseMouseCapture();
		}
		return R;
	}
	FReply OnMouseMove(const FGeometry&, const FPointerEvent&) override { return Log("Move", bHandlePointer); }
	FReply OnTouchStarted(const FGeometry&, const FPointerEvent&) override { return Log("TouchStart", bHandleTouch); }
	// This event has no reply, so the one Log returns is dropped and the false has no effect.
	void OnMouseEnter(const FGeometry&, const FPointerEvent&) override { Log("Enter", false); }
	void OnMouseLeave(const FPointerEvent&) override { Log("Leave", false); }
	void OnMouseCaptureLost(const FCaptureLostEvent&) override { Log("CaptureLost", false); }
	// Focus gained by navigation gets its own entry, so a test can tell it from focus gained in
	// other ways.
	FReply OnFocusReceived(const FGeometry&, const FFocusEvent& E) override { return Log(E.GetCause() == EFocusCause::Navigation ? "FocusNav" : "Focus", false); }
	void OnFocusLost(const FFocusEvent&) override { Log("FocusLost", false); }

	FKey HandleKey;
	FKey HandlePreviewKey;
	bool bHandlePointer = false;
	bool bHandleTouch = false;
	bool bCaptureOnDown = false;
	// Static, hence shared by all widgets and kept between tests unless cleared.
	static inline TArray<FString> Events;
	FString Name;

protected:
	FVector2D ComputeDesiredSize(float) const override { return Size; }
	int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId, const FWidgetStyle&,
		bool) const override
	{
		// Nothing is drawn, so no layer is used up.
		return LayerId;
	}

private:
	FReply Log(const char* What, bool bHandled)
	{
		Events.push_back(Name + ":" + What);
		return bHandled ? FReply::Handled() : FReply::Unhandled();
	}
	FVector2D Size;
	bool bFocusable = true;
};

class SlateWidgetTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FSlateApplication::Create();
		STestWidget::Events.clear();
	}
	void TearDown() override
	{
		// Shut down before clearing, so that events logged while the widgets go away do not reach
		// the next test.
		FSlateApplication::Shutdown();
		STestWidget::Events.clear();
	}
	TSharedRef<SWindow> Show(const TSharedRef<SWidget>& Content, FVector2D Size = FVector2D(400, 300))
	{
		return FSlateApplication::Get().AddWindow(SNew(SWindow).ClientSize(Size)[Content]);
	}
	static TSharedRef<STestWidget> Test(const char* Name, FVector2D Size = FVector2D(50, 20), bool bFocusable = true)
	{
		return SNew(STestWidget).Name(Name).Size(Size).Focusable(bFocusable);
	}
	static FPointerEvent Mouse(FVector2D At, uint32 User = 0, FKey Button = EKeys::LeftMouseButton)
	{
		// The current and last positions are equal, which makes the cursor delta zero.
		return FPointerEvent(User, 0, At, At, TSet<FKey>{Button}, Button, 0.f, FModifierKeysState());
	}
	static FKeyEvent Key(FKey K, uint32 User = 0) { return FKeyEvent(K, FModifierKeysState(), User, false, 0, 0); }
	static TArray<FString> TakeEvents()
	{
		TArray<FString> Out = std::move(STestWidget::Events);
		// Leaves the list empty whatever state the move left it in, so the next call returns only
		// newer events.
		STestWidget::Events.clear();
		return Out;
	}
};
