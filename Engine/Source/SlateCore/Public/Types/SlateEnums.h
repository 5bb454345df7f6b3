#pragma once
// Enumerations shared by widgets, layout and input routing.

#include "CoreTypes.h"
#include "SlateEnums.generated.h"

UENUM()
enum EHorizontalAlignment : uint8
{
	HAlign_Fill,
	HAlign_Left,
	HAlign_Center,
	HAlign_Right,
};

UENUM()
enum EVerticalAlignment : uint8
{
	VAlign_Fill,
	VAlign_Top,
	VAlign_Center,
	VAlign_Bottom,
};

UENUM()
enum EOrientation : uint8
{
	Orient_Horizontal,
	Orient_Vertical,
};

/** A direction of navigation between widgets. */
enum class EUINavigation : uint8
{
	Left,
	Right,
	Up,
	Down,
	Next,
	Previous,
	Num,
	Invalid,
};

/** What a key means to menus besides moving: confirm or go back. */
enum class EUINavigationAction : uint8
{
	Accept,
	Back,
	Num,
	Invalid,
};

/** How a widget answers a navigation request in one direction. */
enum class EUINavigationRule : uint8
{
	Escape,
	Explicit,
	Wrap,
	Stop,
	Custom,
	CustomBoundary,
	Invisible,
};

/** Where navigation may search when a widget lets it escape. */
enum class ENavigationGenesis : uint8
{
	Keyboard,
	Controller,
	User,
};

enum class ENavigationSource : uint8
{
	FocusedWidget,
	WidgetUnderCursor,
};

/** Why a widget got or lost focus. */
enum class EFocusCause : uint8
{
	Mouse,
	Navigation,
	SetDirectly,
	Cleared,
	OtherWidgetLostFocus,
	WindowActivate,
};

UENUM()
enum class ETextJustify : uint8
{
	Left,
	Center,
	Right,
};

UENUM()
enum class ETextCommit : uint8
{
	Default,
	OnEnter,
	OnUserMovedFocus,
	OnCleared,
};

/** How a scale box fits its content. */
UENUM()
enum class EStretch : uint8
{
	None,
	Fill,
	ScaleToFit,
	ScaleToFitX,
	ScaleToFitY,
	ScaleToFill,
	UserSpecified,
};

UENUM()
enum class EStretchDirection : uint8
{
	Both,
	DownOnly,
	UpOnly,
};

/** When a button clicks for the mouse. */
UENUM()
namespace EButtonClickMethod
{
	enum Type : int32
	{
		/** Pressed and released over the button (it captures the mouse in between). */
		DownAndUp,
		MouseDown,
		/** Released over the button, wherever it was pressed. */
		MouseUp,
		/** Pressed and released without moving: a drag cancels it. */
		PreciseClick,
	};
}

/** When a button clicks for a touch. */
UENUM()
namespace EButtonTouchMethod
{
	enum Type : int32
	{
		DownAndUp,
		Down,
		PreciseTap,
	};
}

/** When a button clicks for the Accept key. */
UENUM()
namespace EButtonPressMethod
{
	enum Type : int32
	{
		DownAndUp,
		ButtonPress,
		ButtonRelease,
	};
}

/** What changed about a widget: it needs a new layout, or only a new paint. */
enum class EInvalidateWidgetReason : uint8
{
	None = 0,
	Layout = 1 << 0,
	Paint = 1 << 1,
	Volatility = 1 << 2,
	ChildOrder = 1 << 3,
	RenderTransform = 1 << 4,
	Visibility = 1 << 5,
};
constexpr EInvalidateWidgetReason operator|(EInvalidateWidgetReason A, EInvalidateWidgetReason B)
{
	return EInvalidateWidgetReason(uint8(A) | uint8(B));
}
constexpr bool EnumHasAnyFlags(EInvalidateWidgetReason A, EInvalidateWidgetReason B) { return (uint8(A) & uint8(B)) != 0; }

enum class EActiveTimerReturnType : uint8
{
	Stop,
	Continue,
};

/** Whether a widget cuts what it and its children draw at its bounds. */
UENUM()
enum class EWidgetClipping : uint8
{
	Inherit,
	ClipToBounds,
	ClipToBoundsWithoutIntersecting,
	ClipToBoundsAlways,
	OnDemand,
};

/** How to draw an element: as it is, or greyed for a disabled widget. */
enum class ESlateDrawEffect : uint8
{
	None = 0,
	NoBlending = 1 << 0,
	PreMultipliedAlpha = 1 << 1,
	NoGamma = 1 << 2,
	InvertAlpha = 1 << 3,
	DisabledEffect = 1 << 4,
};
constexpr ESlateDrawEffect operator|(ESlateDrawEffect A, ESlateDrawEffect B) { return ESlateDrawEffect(uint8(A) | uint8(B)); }
constexpr bool EnumHasAnyFlags(ESlateDrawEffect A, ESlateDrawEffect B) { return (uint8(A) & uint8(B)) != 0; }

enum class EScrollDirection : uint8
{
	Scroll_Down,
	Scroll_Up,
};

/** Where a scrolled-into-view widget ends up. */
UENUM()
enum class EDescendantScrollDestination : uint8
{
	IntoView,
	TopOrLeft,
	Center,
	BottomOrRight,
};

/** Whether a scroll box brings a newly focused descendant into view, and how. */
UENUM()
enum class EScrollWhenFocusChanges : uint8
{
	NoScroll,
	InstantScroll,
	AnimatedScroll,
};

/** When a scroll box takes the mouse wheel for itself. */
UENUM()
enum class EConsumeMouseWheel : uint8
{
	/** Only while it can still scroll in the wheel's direction. */
	WhenScrollingPossible,
	Always,
	/** The wheel always goes on to the widgets below (and the game). */
	Never,
};

/** Case mapping applied to text before it is measured and drawn. */
UENUM()
enum class ETextTransformPolicy : uint8
{
	None,
	ToLower,
	ToUpper,
};

/** What text does when it is wider (or taller) than its widget. */
UENUM()
enum class ETextOverflowPolicy : uint8
{
	/** Drawn as it is; clipping, if any, cuts it. */
	Clip,
	/** A line wider than the widget ends in an ellipsis at the edge. */
	Ellipsis,
	/** As Ellipsis, and when the lines are taller than the widget the last line that fits ends in an ellipsis. */
	MultilineEllipsis,
};
