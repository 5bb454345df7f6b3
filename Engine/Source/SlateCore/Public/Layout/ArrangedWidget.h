#pragma once
// A widget with the geometry its parent gave it, and lists of them.

#include "CoreMinimal.h"
#include "Layout/Geometry.h"
#include "Layout/Visibility.h"

class SWidget;

class FArrangedWidget
{
public:
	FArrangedWidget(TSharedRef<SWidget> InWidget, const FGeometry& InGeometry) : Geometry(InGeometry), Widget(std::move(InWidget)) {}
	SWidget* GetWidgetPtr() const { return Widget.get(); }
	bool operator==(const FArrangedWidget& Other) const { return Widget == Other.Widget; }

	FGeometry Geometry;
	TSharedRef<SWidget> Widget;
};

class FArrangedChildren
{
public:
	/** Keeps only children whose visibility passes the filter (Visible: drawn ones; All: every one). */
	explicit FArrangedChildren(EVisibility InVisibilityFilter) : VisibilityFilter(InVisibilityFilter) {}

	bool Accepts(EVisibility InVisibility) const
	{
		return VisibilityFilter == EVisibility::All || (VisibilityFilter.IsVisible() ? InVisibility.IsVisible() : true);
	}
	/** Adds the child when its visibility passes; its render transform is applied to the geometry here. */
	void AddWidget(EVisibility VisibilityOverride, const FArrangedWidget& InWidgetGeometry);
	void AddWidget(const FArrangedWidget& InWidgetGeometry);

	int32 Num() const { return int32(Array.size()); }
	const FArrangedWidget& operator[](int32 Index) const { return Array[size_t(Index)]; }
	FArrangedWidget& operator[](int32 Index) { return Array[size_t(Index)]; }
	const TArray<FArrangedWidget>& GetInternalArray() const { return Array; }
	TArray<FArrangedWidget>& GetInternalArray() { return Array; }
	TArray<FArrangedWidget>::const_iterator begin() const { return Array.begin(); }
	TArray<FArrangedWidget>::const_iterator end() const { return Array.end(); }
	EVisibility GetFilter() const { return VisibilityFilter; }

private:
	EVisibility VisibilityFilter;
	TArray<FArrangedWidget> Array;
};
