#pragma once
// Named threads. The engine layer has two kinds: the game thread (a queue
// drained at the start of each frame) and the thread pool (everything else).

#include "CoreTypes.h"

namespace ENamedThreads
{
enum Type : int32
{
	UnusedAnchor = -1,
	RHIThread = 0,
	GameThread = 1,
	ActualRenderingThread = 2,
	AnyThread = 0xff,

	GameThread_Local = GameThread,

	AnyHiPriThreadNormalTask = 0x100 | AnyThread,
	AnyHiPriThreadHiPriTask = 0x200 | AnyThread,
	AnyNormalThreadNormalTask = 0x300 | AnyThread,
	AnyNormalThreadHiPriTask = 0x400 | AnyThread,
	AnyBackgroundThreadNormalTask = 0x500 | AnyThread,
	AnyBackgroundHiPriTask = 0x600 | AnyThread,
};

/** Whether work for this thread runs on the game thread's queue (the render threads have none here, so they map to it). */
inline bool RunsOnGameThread(Type Thread)
{
	return Thread == GameThread || Thread == ActualRenderingThread || Thread == RHIThread;
}
} // namespace ENamedThreads
