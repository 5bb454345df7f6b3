#pragma once
// Engine-wide events with the engine's names. FCoreFrame broadcasts the
// frame events; the engine loop broadcasts the start-up and exit ones.

#include "CoreTypes.h"
#include "Delegates/Delegate.h"

using FSimpleDelegate = TDelegate<void()>;
using FSimpleMulticastDelegate = TMulticastDelegate<void()>;

class FCoreDelegates
{
public:
	using FApplicationLifetimeDelegate = FSimpleMulticastDelegate;

	/** Before the engine starts shutting down (modules are still loaded). */
	inline static FSimpleMulticastDelegate OnPreExit;
	/** While the engine shuts down, after OnPreExit. */
	inline static FSimpleMulticastDelegate OnExit;
	/** The operating system is about to end the application. */
	inline static FApplicationLifetimeDelegate ApplicationWillTerminateDelegate;
	/** Start of a frame, before the game-thread tasks and the core ticker. */
	inline static FSimpleMulticastDelegate OnBeginFrame;
	/** End of a frame, before the frame counter moves on. */
	inline static FSimpleMulticastDelegate OnEndFrame;
	/** The engine object exists and has initialised. */
	inline static FSimpleMulticastDelegate OnPostEngineInit;
	/** The engine loop's start-up is complete. */
	inline static FSimpleMulticastDelegate OnFEngineLoopInitComplete;
	/** The application came back to the foreground. */
	inline static FApplicationLifetimeDelegate ApplicationHasEnteredForegroundDelegate;
	/** The application is about to go to the background. */
	inline static FApplicationLifetimeDelegate ApplicationWillEnterBackgroundDelegate;
	/** The title-safe area of the display changed. */
	inline static FSimpleMulticastDelegate OnSafeFrameChangedEvent;
	/** The system resolution changed (the new width and height). */
	inline static TMulticastDelegate<void(uint32, uint32)> OnSystemResolutionChanged;
};
