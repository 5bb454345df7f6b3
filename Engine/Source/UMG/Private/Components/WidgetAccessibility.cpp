/*
 * Gives out custom accessible text only while a Slate widget exists.
 */
#include "Components/Widget.h"

FText UWidget::GetAccessibleText() const
{
	if (!GetCachedWidget() || AccessibleBehavior != ESlateAccessibleBehavior::Custom)
	{
		return FText::GetEmpty();
	}
	return AccessibleText;
}
