#include "AudioDeviceNotificationSubsystem.h"

#include "Engine/Engine.h"

IMPLEMENT_CLASS(UAudioDeviceNotificationSubsystem)
{
}

UAudioDeviceNotificationSubsystem* UAudioDeviceNotificationSubsystem::Get()
{
	return GEngine ? GEngine->GetEngineSubsystem<UAudioDeviceNotificationSubsystem>() : nullptr;
}
