#include "HAL/PlatformProcess.h"

#include <chrono>
#include <thread>

void FPlatformProcess::Sleep(float Seconds)
{
	if (Seconds > 0.f)
	{
		std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
	}
	else
	{
		std::this_thread::yield();
	}
}

void FPlatformProcess::YieldThread()
{
	std::this_thread::yield();
}
