#pragma once
// The demo's terminal and the game it runs: the log, the message log and
// on-screen messages are printed; Run drives the engine through
// StartGame/TickFrame/StopGame.

#include "CoreMinimal.h"
#include "Misc/OutputDevice.h"

class UWorld;

class FSlateCairoRenderer;

namespace NorvaDemo
{
class FTerminal : public FOutputDevice
{
public:
	/** Starts printing the log, message-log entries and on-screen messages. */
	void Attach();
	void Detach();
	void PrintLine(const FString& Line);
	void Serialize(const char* Text, ELogVerbosity::Type Verbosity, const FName& Category) override;

private:
	FDelegateHandle MessageLogHandle;
	FDelegateHandle OnScreenHandle;
	bool bAttached = false;
};

FTerminal& GetTerminal();

/** The world console commands run in; null while no game runs. */
UWorld* GetConsoleWorld();
/** The renderer that draws every frame for screenshots: made and given to Slate on first use; null without the UI font. */
TSharedPtr<FSlateCairoRenderer> GetOrCreateScreenshotRenderer();
/** Saves a screenshot still waiting for its frame now, so that the next console line cannot change what it shows. */
void FlushPendingScreenshot();

/** A path of the command line or the console as a full path; a relative one is taken from the folder the run started in. */
FString FromLaunchDir(const FString& Path);

/** The showcase from its command line to its exit code; the game is stopped when it returns. */
int Run(int ArgC, char** ArgV);

bool StartGame();
void TickFrame(double DeltaSeconds);
/** Stops what StartGame started, also when it failed part of the way. */
void StopGame();
/** Lets go of the keys demo.key still holds, as a player's hands leave the keyboard when the game stops. */
void ReleaseHeldKeys();
/** With -AudioCapture: speech is still being made or a sound still plays, so the file would end too soon. */
bool IsCapturedAudioPending();
} // namespace NorvaDemo
