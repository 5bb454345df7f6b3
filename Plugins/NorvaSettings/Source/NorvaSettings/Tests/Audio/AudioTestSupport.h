#pragma once
// Waiting for the audio thread in tests, and the background volume's
// starting state.

#include "AudioThread.h"
#include "Misc/App.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/CoreFrame.h"
#include "Module/NorvaSettingsModuleState.h"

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

/**
 * A background-volume case from the start: no base multiplier read yet, the
 * engine's multiplier, and the engine configuration's entry (none when unset).
 */
inline void ResetBackgroundVolume(float EngineMultiplier, const TOptional<FString>& Entry)
{
	FNorvaSettingsModuleState::Get().BackgroundVolume = FNorvaSettingsBackgroundVolumeState();
	FApp::SetUnfocusedVolumeMultiplier(EngineMultiplier);
	GConfig->RemoveKey("Audio", "UnfocusedVolumeMultiplier", GEngineIni);
	if (Entry)
	{
		GConfig->SetString("Audio", "UnfocusedVolumeMultiplier", *Entry, GEngineIni);
	}
}
} // namespace NorvaSettingsTest
