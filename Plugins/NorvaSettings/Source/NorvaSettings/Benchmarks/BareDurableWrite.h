#pragma once
// The reference the settings file is measured against: the least a durable
// replacement of a file can do on this system (a temporary file beside it,
// write, fsync, close, rename over the file, fsync of the folder). GLib's
// durable save makes the same sequence.

#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace NorvaBenchmark
{
/** Replaces Path durably with Bytes once, through Temp beside it; false when a step failed. */
inline bool WriteDurably(const FString& Path, const FString& Temp, const FString& Folder, const FString& Bytes)
{
	const int Fd = ::open(*Temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	const bool bOk = Fd >= 0 && ::write(Fd, *Bytes, size_t(Bytes.Len())) == ssize_t(Bytes.Len()) && ::fsync(Fd) == 0;
	if (Fd >= 0)
	{
		::close(Fd);
	}
	const int DirFd = ::open(*Folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	const bool bRenamed = bOk && ::rename(*Temp, *Path) == 0 && DirFd >= 0 && ::fsync(DirFd) == 0;
	if (DirFd >= 0)
	{
		::close(DirFd);
	}
	return bRenamed;
}

/** Replaces Path durably with Bytes once per iteration, back to back. */
inline void RunBareDurableWrite(benchmark::State& State, const FString& Path, const FString& Bytes)
{
	const FString Temp = Path + ".bare";
	const FString Folder = FPaths::GetPath(Path);
	for (auto _ : State)
	{
		if (!WriteDurably(Path, Temp, Folder, Bytes))
		{
			State.SkipWithError("the bare write failed");
		}
	}
}
} // namespace NorvaBenchmark
