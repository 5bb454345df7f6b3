/*
 * Turns a chained expression into a constructed widget. The macros generate an FArguments struct
 * whose setters each store one argument and return the struct, and SNew feeds the finished struct
 * to TSlateDecl through <<=. That operator binds more loosely than the dot, brackets and +, so the
 * whole chain is applied to the arguments before the widget sees them. Children are therefore
 * complete before their parent's Construct runs. Panel slots are uniquely owned and mutable, so
 * Construct can move them out although it receives const arguments.
 */
#pragma once
// Building widgets in code, as in the engine:
//   SNew(SBox).WidthOverride(100.f)[ SNew(STextBlock).Text(Label) ]
//   SAssignNew(MyBox, SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[ ... ]
// A widget declares its arguments between SLATE_BEGIN_ARGS and SLATE_END_ARGS
// and receives them in Construct(const FArguments&).

#include "CoreMinimal.h"
#include "Layout/Children.h"
#include "Layout/Visibility.h"
#include "Rendering/SlateRenderTransform.h"
#include "Types/Attribute.h"

// A forward declaration is enough here, because the slot macros only store shared pointers to
// SWidget.
class SWidget;

/** Arguments every widget takes. */
template <class WidgetArgsType>
struct TSlateBaseNamedArgs
{
	// Attributes given a value here count as set, while _RenderTransform starts unset and reads as
	// an empty optional.
	TAttribute<EVisibility> _Visibility = EVisibility::Visible;
	TAttribute<bool> _IsEnabled = true;
	TAttribute<TOptional<FSlateRenderTransform>> _RenderTransform;
	FVector2D _RenderTransformPivot = FVector2D::ZeroVector;
	float _RenderOpacity = 1.f;
	FName _Tag;
	EWidgetClipping _Clipping = EWidgetClipping::Inherit;

	WidgetArgsType& Visibility(const TAttribute<EVisibility>& In) { _Visibility = In; return Me(); }
	WidgetArgsType& IsEnabled(const TAttribute<bool>& In) { _IsEnabled = In; return Me(); }
	WidgetArgsType& RenderTransform(const TOptional<FSlateRenderTransform>& In) { _RenderTransform = In; return Me(); }
	WidgetArgsType& RenderTransformPivot(const FVector2D& In) { _RenderTransformPivot = In; return Me(); }
	WidgetArgsType& RenderOpacity(float In) { _RenderOpacity = In; return Me(); }
	WidgetArgsType& Tag(const FName& In) { _Tag = In; return Me(); }
	WidgetArgsType& Clipping(EWidgetClipping In) { _Clipping = In; return Me(); }

protected:
	// The cast is valid only because WidgetArgsType derives from this very template instance, as
	// SLATE_BEGIN_ARGS arranges. Returning the derived type lets a chain go from a common argument
	// such as Visibility to one of the widget's own.
	WidgetArgsType& Me() { return *static_cast<WidgetArgsType*>(this); }
};

// Ends in the head of the constructor, so the text after the macro must supply an optional
// initialiser list and a body, even if that is only {}. WidgetArgsType names the type that the
// argument macros return. The public: stays in force after the struct closes.
#define SLATE_BEGIN_ARGS(WidgetType)                                                 \
public:                                                                              \
	struct FArguments : public TSlateBaseNamedArgs<FArguments>                \
	{                                                                                \
		using WidgetArgsType = FArguments;                                           \
		FArguments()

// Closes the struct that SLATE_BEGIN_ARGS opened, so the two must be used as a pair.
#define SLATE_END_ARGS() \
	}                    \
	;

// The {} value-initialises the field, so an argument nobody passes is zero, null or empty. An
// entry in the constructor's initialiser list takes precedence over it.
#define SLATE_ARGUMENT(ArgType, ArgName)                       \
	ArgType _##ArgName{};                                      \
	WidgetArgsType& ArgName(ArgType InArg)                     \
	{                                                          \
		_##ArgName = std::move(InArg);                         \
		return *this;                                          \
	}

// Has no {} initialiser: the constructor list must name the field, or a scalar such as a float or
// a pointer holds an indeterminate value.
#define SLATE_ARGUMENT_DEFAULT(ArgType, ArgName) \
	ArgType _##ArgName;                          \
	WidgetArgsType& ArgName(ArgType InArg)       \
	{                                            \
		_##ArgName = std::move(InArg);           \
		return *this;                            \
	}

// Gives three ways to pass the argument: an existing attribute, a value convertible to AttrType,
// or a function through the _Lambda form. For WidthOverride(100.f) the template overload first
// makes an FOptionalSize of 100 and then wraps it in an attribute that counts as set.
#define SLATE_ATTRIBUTE(AttrType, AttrName)                                 \
	TAttribute<AttrType> _##AttrName;                                       \
	WidgetArgsType& AttrName(const TAttribute<AttrType>& InAttribute)       \
	{                                                                       \
		_##AttrName = InAttribute;                                          \
		return *this;                                                       \
	}                                                                       \
	template <class U, class = std::enable_if_t<std::is_convertible_v<U, AttrType>>> \
	WidgetArgsType& AttrName(const U& InValue)                              \
	{                                                                       \
		_##AttrName = TAttribute<AttrType>(AttrType(InValue));             \
		return *this;                                                       \
	}                                                                       \
	WidgetArgsType& AttrName##_Lambda(TFunction<AttrType()> InFunctor)      \
	{                                                                       \
		_##AttrName = TAttribute<AttrType>::CreateLambda(std::move(InFunctor)); \
		return *this;                                                       \
	}

// Only the pointer is stored, so the style must still exist when Construct reads it. Null means
// that no style was passed.
#define SLATE_STYLE_ARGUMENT(ArgType, ArgName)     \
	const ArgType* _##ArgName = nullptr;           \
	WidgetArgsType& ArgName(const ArgType* InArg)  \
	{                                              \
		_##ArgName = InArg;                        \
		return *this;                              \
	}

// The _Lambda form wraps any functor that DelegateName::CreateLambda accepts, which saves the
// caller from naming the delegate type.
#define SLATE_EVENT(DelegateName, EventName)                                 \
	DelegateName _##EventName;                                                \
	WidgetArgsType& EventName(const DelegateName& InDelegate)                \
	{                                                                         \
		_##EventName = InDelegate;                                            \
		return *this;                                                         \
	}                                                                         \
	template <class F>                                                        \
	WidgetArgsType& EventName##_Lambda(F&& InFunctor)                         \
	{                                                                         \
		_##EventName = DelegateName::CreateLambda(std::forward<F>(InFunctor)); \
		return *this;                                                         \
	}

/** The content slot: Args[ SNew(...) ]. */
#define SLATE_DEFAULT_SLOT(DeclarationType, SlotName)                 \
	TSharedPtr<SWidget> _##SlotName;                                   \
	DeclarationType& operator[](const TSharedRef<SWidget>& InChild)   \
	{                                                                  \
		_##SlotName = InChild;                                         \
		return *this;                                                  \
	}                                                                  \
	DeclarationType& SlotName(const TSharedRef<SWidget>& InChild)     \
	{                                                                  \
		_##SlotName = InChild;                                         \
		return *this;                                                  \
	}

// Has no operator[], so one widget can declare several of these beside its default slot. The
// pointer stays null when the slot is not filled, and filling it twice keeps the last child.
#define SLATE_NAMED_SLOT(DeclarationType, SlotName)               \
	TSharedPtr<SWidget> _##SlotName;                               \
	DeclarationType& SlotName(const TSharedRef<SWidget>& InChild) \
	{                                                              \
		_##SlotName = InChild;                                     \
		return *this;                                              \
	}

/** Panel slots: Args + SPanel::Slot()... */
#define SLATE_SLOT_ARGUMENT(SlotType, SlotName)                               \
	mutable TArray<TUniquePtr<SlotType>> _##SlotName;                         \
	WidgetArgsType& operator+(typename SlotType::FSlotArguments& InSlot)      \
	{                                                                         \
		_##SlotName.push_back(InSlot.StealSlot());                            \
		return *this;                                                         \
	}                                                                         \
	WidgetArgsType& operator+(typename SlotType::FSlotArguments&& InSlot)     \
	{                                                                         \
		_##SlotName.push_back(InSlot.StealSlot());                            \
		return *this;                                                         \
	}

/** Makes the widget, then constructs it with the arguments on the right of <<=. */
template <class WidgetType>
class TSlateDecl
{
public:
	// The widget is only default-constructed at this point; its arguments arrive in operator<<=.
	// It is already owned by a shared pointer when Construct runs.
	TSlateDecl() : Widget(std::make_shared<WidgetType>()) {}
	// Keeps the address of the caller's variable and writes to it later, so that variable must
	// outlive the expression.
	explicit TSlateDecl(TSharedPtr<WidgetType>& OutAssign) : TSlateDecl() { Assign = &OutAssign; }
	// The variable may point to another type that the widget's pointer converts to, such as a base
	// class. The lambda keeps ExposeType out of the class's own template parameters.
	template <class ExposeType>
	explicit TSlateDecl(TSharedRef<ExposeType>& OutAssign) : TSlateDecl() { AssignRef = [&OutAssign](const TSharedRef<WidgetType>& W) { OutAssign = W; }; }

	TSharedRef<WidgetType> operator<<=(typename WidgetType::FArguments& InArgs)
	{
		// The common arguments go in before the widget's own Construct, so Construct can rely on
		// them and override them.
		Widget->SWidgetConstruct(InArgs);
		Widget->Construct(InArgs);
		// The caller's variable is filled only after Construct returns. Code that runs during
		// Construct still sees its previous value.
		if (Assign)
		{
			*Assign = Widget;
		}
		if (AssignRef)
		{
			AssignRef(Widget);
		}
		return Widget;
	}
	// Takes the bare FArguments() of an SNew without any chained call. InArgs has a name and so is
	// an lvalue here, which selects the overload above rather than this one again.
	TSharedRef<WidgetType> operator<<=(typename WidgetType::FArguments&& InArgs) { return *this <<= InArgs; }

private:
	TSharedRef<WidgetType> Widget;
	TSharedPtr<WidgetType>* Assign = nullptr;
	TFunction<void(const TSharedRef<WidgetType>&)> AssignRef;
};

// Left without outer parentheses on purpose: the calls written after SNew(...) must attach to
// FArguments(), not to the finished widget.
#define SNew(WidgetType) TSlateDecl<WidgetType>() <<= typename WidgetType::FArguments()
#define SAssignNew(ExposeAs, WidgetType) TSlateDecl<WidgetType>(ExposeAs) <<= typename WidgetType::FArguments()
