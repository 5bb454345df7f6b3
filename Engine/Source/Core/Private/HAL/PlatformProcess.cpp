/*
 * Covers sleeping, yielding, process and thread ids, a test for a running process and the
 * executable's path, using the standard library and Linux calls. The path is read once for the
 * process and the thread id once per thread.
 */
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTLS.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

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

uint32 FPlatformProcess::GetCurrentProcessId()
{
	return uint32(::getpid());
}

bool FPlatformProcess::IsApplicationRunning(uint32 ProcessId)
{
	// 0 and ids past pid_t would address process groups or nothing at all.
	if (ProcessId == 0 || ProcessId > uint32(INT_MAX))
	{
		return false;
	}
	// A process of another user cannot be signalled but exists.
	return ::kill(pid_t(ProcessId), 0) == 0 || errno == EPERM;
}

const FString& FPlatformProcess::ExecutablePath()
{
	static const FString Path = [] {
		char Buffer[4096];
		const ssize_t Length = ::readlink("/proc/self/exe", Buffer, sizeof(Buffer) - 1);
		// readlink adds no terminator, so Length sets the end. A failure gives an empty path,
		// which is then kept as well.
		return Length > 0 ? FString(Buffer, size_t(Length)) : FString();
	}();
	return Path;
}

uint32 FPlatformTLS::GetCurrentThreadId()
{
	static thread_local const uint32 ThreadId = uint32(::syscall(SYS_gettid));
	return ThreadId;
}
