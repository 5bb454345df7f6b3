#pragma once
// Runs the engine: makes GEngine with its game instance, first local player,
// controller and world; steps frames; shuts everything down.
//
// One frame (Tick): FCoreFrame::BeginFrame (game-thread tasks, core ticker),
// console variable sinks, GEngine->Tick (world timers and ticks, then the UI
// hook), GEngine->ConditionalCollectGarbage (on a timer, at world changes or
// when asked), FCoreFrame::EndFrame.
//
// Exit: GEngine->PreExit (game instance shut down, subsystems deinitialised),
// FCoreDelegates::OnPreExit, FCoreDelegates::OnExit, then the engine object is
// let go and collected.

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"

class UEngine;
class UGameInstance;
class ULocalPlayer;
class UWorld;
class AGameModeBase;

class FEngineLoop
{
public:
	struct FInitOptions
	{
		/** Classes to use instead of the configured ones (none: config, then the engine's own). */
		TSubclassOf<UEngine> EngineClass;
		TSubclassOf<UGameInstance> GameInstanceClass;
		TSubclassOf<AGameModeBase> GameModeClass;
		/** Run the game instance as a dedicated server (no viewport, no local player). */
		bool bDedicatedServer = false;
		/** Make the first local player (controller id 0) and its controller. */
		bool bCreateInitialPlayer = true;
		/** The map to start in ("Map?Options", a short name or a package path); empty: GameDefaultMap of the maps settings. */
		FString Map;
	};

	FEngineLoop() = default;
	~FEngineLoop();
	FEngineLoop(const FEngineLoop&) = delete;
	FEngineLoop& operator=(const FEngineLoop&) = delete;

	/**
	 * Loads the config system when it is not loaded, makes GEngine and its
	 * game, and begins play. False (logged) when an engine already runs or a
	 * class cannot be made.
	 */
	bool Init(const FInitOptions& Options);
	bool Init() { return Init(FInitOptions()); }
	/** One frame of DeltaSeconds (negative counts as 0). */
	void Tick(double DeltaSeconds);
	/**
	 * Up to Count frames of DeltaSeconds, stopping early once an exit was
	 * requested; an active FScopedTestClock moves by DeltaSeconds before each
	 * frame. Returns the frames run.
	 */
	int32 RunFrames(int32 Count, double DeltaSeconds);
	/** Shuts down (once); the destructor calls it. */
	void Exit();
	bool IsRunning() const { return bRunning; }

	UGameInstance* GetGameInstance() const;
	UWorld* GetWorld() const;
	ULocalPlayer* GetFirstLocalPlayer() const;

private:
	bool bRunning = false;
};
