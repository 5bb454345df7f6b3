#pragma once
// The demo's terminal and the game it runs: the log, the message log and
// on-screen messages are printed; StartGame/TickFrame/StopGame drive the
// engine.

#include "CoreMinimal.h"
#include "Misc/OutputDevice.h"

class UWorld;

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

bool StartGame();
void TickFrame(double DeltaSeconds);
void StopGame();
} // namespace NorvaDemo
