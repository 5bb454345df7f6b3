#pragma once
// Stand-in of the engine's optional text-to-speech plug-in ("TextToSpeech"),
// off until the project enables it ([Plugins] +EnabledPlugins=TextToSpeech)
// or a test mounts it. Mounted, its engine subsystem class is found at
// /Script/TextToSpeech.TextToSpeechEngineSubsystem and an engine started
// afterwards makes its instance. Speech goes through named channels: a
// line is synthesised with the platform's voices on the thread pool and
// played on the main audio device; a newer line or a stop on the channel
// drops a result still in flight.

#include "CoreMinimal.h"

namespace NorvaTextToSpeechStandIn
{
/** The plug-in's name. */
inline constexpr const TCHAR* PluginName = TEXT("TextToSpeech");

/** Every channel function called on the subsystem, as "Function(Channel[, Argument])", oldest first. */
const TArray<FString>& GetCalls();
void ResetCalls();
} // namespace NorvaTextToSpeechStandIn
