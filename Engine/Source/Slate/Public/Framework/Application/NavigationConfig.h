#pragma once
// Which keys move focus and which confirm or go back.

#include "CoreMinimal.h"
#include "Input/Events.h"

class FNavigationConfig
{
public:
	virtual ~FNavigationConfig() = default;
	/** Arrows, the d-pad and the left stick move; Tab is Next (Previous with Shift). */
	virtual EUINavigation GetNavigationDirectionFromKey(const FKeyEvent& InKeyEvent) const;
	/** Enter, Space and the bottom face button accept; Escape and the right face button go back. */
	virtual EUINavigationAction GetNavigationActionFromKey(const FKeyEvent& InKeyEvent) const;
	/** Stick and d-pad directions count as navigation keys only when set. */
	bool bAnalogNavigation = true;
	bool bKeyNavigation = true;
	bool bTabNavigation = true;
};
