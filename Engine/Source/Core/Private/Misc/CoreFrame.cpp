/*
 * Runs the engine frame on the game thread. BeginFrame publishes the delta and the advanced time
 * first, then runs begin-frame listeners, queued tasks and the core ticker, which can thus read
 * the new time.
 */
#include "Misc/CoreFrame.h"

#include "Async/GameThreadTaskQueue.h"
#include "Containers/Ticker.h"
#include "CoreGlobals.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Misc/AssertionMacros.h"
#include "Misc/CoreDelegates.h"
#include "Misc/OnScreenDebugMessages.h"

namespace
{
bool GIsInFrame = false;
} // namespace

void FCoreFrame::InitGameThread()
{
	GGameThreadId = NorvaCore::GetCurrentThreadId();
}

void FCoreFrame::BeginFrame(double DeltaSeconds)
{
	ensureMsgf(IsInGameThread(), "FCoreFrame::BeginFrame off the game thread");
	// A negative or NaN delta becomes 0, so application time is not moved backwards.
	const double Delta = DeltaSeconds > 0.0 ? DeltaSeconds : 0.0;
	GIsInFrame = true;
	FApp::SetDeltaTime(Delta);
	FApp::SetCurrentTime(FApp::GetCurrentTime() + Delta);
	FCoreDelegates::OnBeginFrame.Broadcast();
	FGameThreadTaskQueue::Get().ProcessTasks();
	FTSTicker::GetCoreTicker().Tick(float(Delta));
}

void FCoreFrame::EndFrame()
{
	ensureMsgf(IsInGameThread(), "FCoreFrame::EndFrame off the game thread");
	FCoreDelegates::OnEndFrame.Broadcast();
	// Ages by the delta held in FApp, which BeginFrame has already clamped.
	FOnScreenDebugMessages::Get().Age(FApp::GetDeltaTime());
	++GFrameCounter;
	GIsInFrame = false;
}

void FCoreFrame::RunFrames(int32 Count, double DeltaSeconds)
{
	for (int32 I = 0; I < Count; ++I)
	{
		// Looked up again for each frame, because callbacks run between iterations.
		if (FScopedTestClock* Clock = FScopedTestClock::GetActive())
		{
			Clock->Advance(DeltaSeconds);
		}
		BeginFrame(DeltaSeconds);
		EndFrame();
	}
}

bool FCoreFrame::IsInFrame()
{
	return GIsInFrame;
}
