#pragma once
// Process-wide engine state: the frame counter, the game thread, exit requests.

#include "CoreTypes.h"
#include "Containers/Aliases.h"

/** Whether this process is the editor; always false here (the layer runs game builds only). */
extern bool GIsEditor;

/** Frames completed since start; FCoreFrame::EndFrame adds one. Game thread only. */
extern uint64 GFrameCounter;

/**
 * Cycles (FPlatformTime) the game thread and the render thread worked in
 * the last frame. The engine loop measures the game thread; with no
 * renderer the render thread's figure is whatever was assigned (0).
 */
extern uint32 GGameThreadTime;
extern uint32 GRenderThreadTime;

/** Operating-system id of the game thread: the main thread unless FCoreFrame::InitGameThread named another. */
extern uint32 GGameThreadId;

/** Whether the caller runs on the game thread. */
bool IsInGameThread();

/** Asks the engine loop to stop after the current frame; the reason goes to the log. */
void RequestEngineExit(const TCHAR* ReasonString);
void RequestEngineExit(const FString& ReasonString);
bool IsEngineExitRequested();

/** Whether this process runs a commandlet (a tool run without a game); false unless a test says so. */
bool IsRunningCommandlet();

namespace NorvaCore
{
/** Operating-system id of the calling thread (the value GGameThreadId holds for the game thread). */
uint32 GetCurrentThreadId();
/** Clears an exit request (and its status), so that a test can run the loop again. */
void ResetEngineExitRequest();

/** The exit asked for through FPlatformMisc::RequestExitWithStatus: its status, forced flag and call site. */
struct FRequestedExit
{
	uint8 ReturnCode = 0;
	bool bForce = false;
	FString CallSite;
};
/** The first exit with a status asked for since the last reset; unset when none was. */
TOptional<FRequestedExit> GetRequestedExit();

/** Makes IsRunningCommandlet answer as a tool run would. */
void SetRunningCommandlet(bool bRunning);
} // namespace NorvaCore
