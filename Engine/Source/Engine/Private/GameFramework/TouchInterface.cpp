/*
 * Turns a touch layout into live joystick controls: each entry is copied over as one control, and
 * the opacity and timing values shared by them are set last.
 */
#include "GameFramework/TouchInterface.h"

#include "Widgets/Input/SVirtualJoystick.h"

void UTouchInterface::Activate(const TSharedPtr<SVirtualJoystick>& VirtualJoystick) const
{
	if (!VirtualJoystick)
	{
		return;
	}
	// Without this, activating a second layout would add its controls to those of the first.
	VirtualJoystick->ClearControls();
	for (const FTouchInputControl& Control : Controls)
	{
		SVirtualJoystick::FControlInfo Info;
		Info.Center = Control.Center;
		Info.VisualSize = Control.VisualSize;
		Info.ThumbSize = Control.ThumbSize;
		Info.InteractionSize = Control.InteractionSize;
		Info.InputScale = Control.InputScale;
		Info.MainInputKey = Control.MainInputKey;
		Info.AltInputKey = Control.AltInputKey;
		VirtualJoystick->AddControl(Info);
	}
	VirtualJoystick->SetGlobalParameters(ActiveOpacity, InactiveOpacity, TimeUntilDeactive, TimeUntilReset, ActivationDelay, bPreventRecenter, StartupDelay);
}
