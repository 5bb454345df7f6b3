/*
 * An extension's user widget is its outer, or null for other outers.
 */
#include "Extensions/UserWidgetExtension.h"

#include "Blueprint/UserWidget.h"

UUserWidget* UUserWidgetExtension::GetUserWidget() const { return Cast<UUserWidget>(GetOuter()); }
