#pragma once
// Displays for the tests of HDR and display facts, described once for every
// seam that reports displays (FRHIFacts::SetDisplays).

#include "RHIFacts.h"

/** A display at Rect, HDR-capable or not, whose output reports MaxLuminance nits (0: none). */
inline FSimulatedDisplay MakeHDRTestDisplay(const FIntRect& Rect, bool bHDR, float MaxLuminance)
{
	FSimulatedDisplay Display;
	Display.DesktopRect = Rect;
	Display.bHDRSupported = bHDR;
	Display.MaxLuminance = MaxLuminance;
	return Display;
}
