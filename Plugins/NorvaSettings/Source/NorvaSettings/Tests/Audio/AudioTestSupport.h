#pragma once
// Waiting for the audio thread in tests.

#include "AudioThread.h"
#include "Misc/CoreFrame.h"

namespace NorvaSettingsTest
{
/** Lets the audio thread finish its commands, then runs what they posted to the game thread. */
inline void SettleAudioThread()
{
	FAudioCommandFence Fence;
	Fence.BeginFence();
	Fence.Wait();
	FCoreFrame::BeginFrame(0.0);
	FCoreFrame::EndFrame();
}
} // namespace NorvaSettingsTest
