/*
 * Stores the joystick's tuning values and visibility flag exactly as passed, without clamping or
 * range checks, each call overwriting the earlier values.
 */
#include "Widgets/Input/SVirtualJoystick.h"

void SVirtualJoystick::SetGlobalParameters(float InActiveOpacity, float InInactiveOpacity, float InTimeUntilDeactive, float InTimeUntilReset,
	float InActivationDelay, bool InbPreventReCenter, float InStartupDelay)
{
	ActiveOpacity = InActiveOpacity;
	InactiveOpacity = InInactiveOpacity;
	TimeUntilDeactive = InTimeUntilDeactive;
	TimeUntilReset = InTimeUntilReset;
	ActivationDelay = InActivationDelay;
	bPreventReCenter = InbPreventReCenter;
	StartupDelay = InStartupDelay;
}

void SVirtualJoystick::SetJoystickVisibility(const bool bInVisible, const bool /*bInFade*/)
{
	// Only this flag changes; the opacities and delays keep their last values.
	bVisible = bInVisible;
}
