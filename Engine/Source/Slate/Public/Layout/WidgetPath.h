#pragma once
// A route through the tree, from the window down to one widget, with each
// widget's geometry: how pointer events and focus travel.

#include "CoreMinimal.h"
#include "Layout/ArrangedWidget.h"
#include "Widgets/SWindow.h"

class FWidgetPath
{
public:
	FWidgetPath() = default;
	FWidgetPath(TSharedPtr<SWindow> InWindow, TArray<FArrangedWidget> InWidgets) : TopLevelWindow(std::move(InWindow)), Widgets(std::move(InWidgets)) {}

	bool IsValid() const { return !Widgets.empty(); }
	const TArray<FArrangedWidget>& GetWidgets() const { return Widgets; }
	const FArrangedWidget& GetLastWidget() const { return Widgets.back(); }
	TSharedPtr<SWindow> GetWindow() const { return TopLevelWindow; }
	bool ContainsWidget(const SWidget* Widget) const
	{
		for (const FArrangedWidget& A : Widgets)
		{
			if (A.Widget.get() == Widget)
			{
				return true;
			}
		}
		return false;
	}
	/** The path as weak pointers (root first). */
	TArray<TWeakPtr<SWidget>> ToWeakPath() const
	{
		TArray<TWeakPtr<SWidget>> Out;
		for (const FArrangedWidget& A : Widgets)
		{
			Out.push_back(A.Widget);
		}
		return Out;
	}

	TSharedPtr<SWindow> TopLevelWindow;
	TArray<FArrangedWidget> Widgets;
};

/** A widget path that keeps no widget alive: what focus was on before it moved. */
class FWeakWidgetPath
{
public:
	FWeakWidgetPath() = default;
	explicit FWeakWidgetPath(TArray<TWeakPtr<SWidget>> InWidgets, TWeakPtr<SWindow> InWindow = TWeakPtr<SWindow>())
		: Widgets(std::move(InWidgets)), Window(std::move(InWindow))
	{
	}
	explicit FWeakWidgetPath(const FWidgetPath& Path) : Widgets(Path.ToWeakPath()), Window(Path.GetWindow()) {}

	bool IsValid() const { return !Widgets.empty(); }
	/** The deepest widget; null when the path is empty or the widget is gone. */
	TWeakPtr<SWidget> GetLastWidget() const { return Widgets.empty() ? TWeakPtr<SWidget>() : Widgets.back(); }

	TArray<TWeakPtr<SWidget>> Widgets;
	TWeakPtr<SWindow> Window;
};
