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
