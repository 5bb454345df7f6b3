#pragma once
// The widgets of a user widget: a root and everything under it, made in the
// tree (their outer) so that names are unique within it.

#include "Components/Widget.h"

UCLASS()
class UWidgetTree : public UObject
{
	UCLASS_BODY(UWidgetTree, UObject, "UMG")

public:
	UPROPERTY()
	UWidget* RootWidget = nullptr;

	/** Makes a widget of the class (a UWidget subclass) in this tree; user widgets get the tree's owning player. */
	template <class T>
	T* ConstructWidget(UClass* WidgetClass = T::StaticClass(), FName WidgetName = NAME_None)
	{
		return Cast<T>(ConstructWidgetOfClass(WidgetClass ? WidgetClass : T::StaticClass(), WidgetName));
	}
	UWidget* ConstructWidgetOfClass(UClass* WidgetClass, FName WidgetName);
	/** The widget with the name, searched from the root down; null when none. */
	UWidget* FindWidget(const FName& Name) const;
	template <class T>
	T* FindWidget(const FName& Name) const
	{
		return Cast<T>(FindWidget(Name));
	}
	/** Every widget under the root, the root first, parents before children. */
	void GetAllWidgets(TArray<UWidget*>& Widgets) const;
	void ForEachWidget(const TFunction<void(UWidget*)>& Predicate) const;
	/** Every widget under a widget (not counting it). */
	static void ForWidgetAndChildren(UWidget* Widget, const TFunction<void(UWidget*)>& Predicate);
};
