/*
 * Looks up the device notification subsystem, or null while no engine exists.
 */
#include "AudioDeviceNotificationSubsystem.h"

#include "Engine/Engine.h"

UAudioDeviceNotificationSubsystem* UAudioDeviceNotificationSubsystem::Get()
{
	return GEngine ? GEngine->GetEngineSubsystem<UAudioDeviceNotificationSubsystem>() : nullptr;
}
