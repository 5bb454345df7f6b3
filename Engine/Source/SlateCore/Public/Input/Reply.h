#pragma once
// What a widget answers to an event: handled or not, plus requests the
// application carries out afterwards (capture or release the mouse, move a
// user's focus). FNavigationReply answers a navigation request.

#include "CoreMinimal.h"
#include "Types/SlateEnums.h"

class SWidget;

class FReply
{
public:
	static FReply Handled() { return FReply(true); }
	static FReply Unhandled() { return FReply(false); }

	bool IsEventHandled() const { return bIsHandled; }

	FReply& CaptureMouse(TSharedRef<SWidget> InMouseCaptor)
	{
		MouseCaptor = InMouseCaptor;
		return *this;
	}
	FReply& ReleaseMouseCapture()
	{
		MouseCaptor.reset();
		bReleaseMouseCapture = true;
		return *this;
	}
	/** Keeps the cursor inside the widget's rectangle. */
	FReply& LockMouseToWidget(TSharedRef<SWidget> InWidget)
	{
		MouseLockWidget = InWidget;
		bReleaseMouseLock = false;
		return *this;
	}
	FReply& ReleaseMouseLock()
	{
		MouseLockWidget.reset();
		bReleaseMouseLock = true;
		return *this;
	}
	/** Moves focus for the event's user, or for every user. */
	FReply& SetUserFocus(TSharedRef<SWidget> GiveMeFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly,
		bool bInAllUsers = false)
	{
		FocusRecipient = GiveMeFocus;
		FocusChangeReason = ReasonFocusIsChanging;
		bReleaseUserFocus = false;
		bSetUserFocus = true;
		bAllUsers = bInAllUsers;
		return *this;
	}
	FReply& ClearUserFocus(EFocusCause ReasonFocusIsChanging = EFocusCause::Cleared, bool bInAllUsers = false)
	{
		FocusRecipient.reset();
		FocusChangeReason = ReasonFocusIsChanging;
		bReleaseUserFocus = true;
		bSetUserFocus = false;
		bAllUsers = bInAllUsers;
		return *this;
	}
	FReply& SetNavigation(EUINavigation InNavigationType, ENavigationGenesis InGenesis = ENavigationGenesis::User)
	{
		NavigationType = InNavigationType;
		NavigationGenesis = InGenesis;
		return *this;
	}

	const TSharedPtr<SWidget>& GetMouseCaptor() const { return MouseCaptor; }
	bool ShouldReleaseMouse() const { return bReleaseMouseCapture; }
	const TSharedPtr<SWidget>& GetMouseLockWidget() const { return MouseLockWidget; }
	bool ShouldReleaseMouseLock() const { return bReleaseMouseLock; }
	const TSharedPtr<SWidget>& GetUserFocusRecipient() const { return FocusRecipient; }
	bool ShouldSetUserFocus() const { return bSetUserFocus; }
	bool ShouldReleaseUserFocus() const { return bReleaseUserFocus; }
	bool AffectsAllUsers() const { return bAllUsers; }
	EFocusCause GetFocusCause() const { return FocusChangeReason; }
	EUINavigation GetNavigationType() const { return NavigationType; }
	ENavigationGenesis GetNavigationGenesis() const { return NavigationGenesis; }

private:
	explicit FReply(bool bInHandled) : bIsHandled(bInHandled) {}
	bool bIsHandled = false;
	TSharedPtr<SWidget> MouseCaptor;
	bool bReleaseMouseCapture = false;
	TSharedPtr<SWidget> MouseLockWidget;
	bool bReleaseMouseLock = false;
	TSharedPtr<SWidget> FocusRecipient;
	EFocusCause FocusChangeReason = EFocusCause::SetDirectly;
	bool bSetUserFocus = false;
	bool bReleaseUserFocus = false;
	bool bAllUsers = false;
	EUINavigation NavigationType = EUINavigation::Invalid;
	ENavigationGenesis NavigationGenesis = ENavigationGenesis::User;
};

/** Escape lets the parent (and at last the spatial search) decide; Explicit names the next widget; Stop ends it here. */

DECLARE_DELEGATE_RetVal_OneParam(TSharedPtr<SWidget>, FNavigationDelegate, EUINavigation);

class FNavigationReply
{
public:
	static FNavigationReply Escape() { return FNavigationReply(EUINavigationRule::Escape); }
	static FNavigationReply Stop() { return FNavigationReply(EUINavigationRule::Stop); }
	static FNavigationReply Explicit(TSharedPtr<SWidget> InFocusRecipient)
	{
		FNavigationReply R(EUINavigationRule::Explicit);
		R.FocusRecipient = InFocusRecipient;
		return R;
	}
	/** The delegate names the widget to go to. */
	static FNavigationReply Custom(const FNavigationDelegate& InFocusDelegate)
	{
		FNavigationReply R(EUINavigationRule::Custom);
		R.FocusDelegate = InFocusDelegate;
		return R;
	}
	/** Wraps around inside this widget: the search continues from the far edge. */
	static FNavigationReply Wrap() { return FNavigationReply(EUINavigationRule::Wrap); }

	EUINavigationRule GetBoundaryRule() const { return BoundaryRule; }
	const TSharedPtr<SWidget>& GetFocusRecipient() const { return FocusRecipient; }
	const FNavigationDelegate& GetFocusDelegate() const { return FocusDelegate; }
	/** The widget whose boundary the rule applies to (set by the router). */
	const TSharedPtr<SWidget>& GetHandler() const { return EventHandler; }
	FNavigationReply& SetHandler(const TSharedPtr<SWidget>& InHandler)
	{
		EventHandler = InHandler;
		return *this;
	}

private:
	explicit FNavigationReply(EUINavigationRule InRule) : BoundaryRule(InRule) {}
	EUINavigationRule BoundaryRule = EUINavigationRule::Escape;
	TSharedPtr<SWidget> FocusRecipient;
	FNavigationDelegate FocusDelegate;
	TSharedPtr<SWidget> EventHandler;
};
