/*
 * Starts, steps and shuts down the engine object held in the global GEngine. Init brings up
 * config, plug-ins and the RHI, then makes the engine, its game instance and, when asked, a first
 * local player. Tick runs one frame in a fixed order, RunFrames repeats it, and Exit takes the
 * engine down again. bRunning gates Tick and Exit, while the getters at the end go through GEngine
 * and return null when there is none.
 */
#include "EngineLoop.h"
#include "Interfaces/IPluginManager.h"

#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "EngineTesting.h"
#include "GameFramework/GameModeBase.h"
#include "HAL/IConsoleManager.h"
#include "RHI.h"
#include "HAL/PlatformTime.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/CoreDelegates.h"
#include "CoreGlobals.h"
#include "Misc/CoreFrame.h"

FEngineLoop::~FEngineLoop()
{
	Exit();
}

bool FEngineLoop::Init(const FInitOptions& Options)
{
	// GEngine is tested as well because it is global: another loop object may have set it.
	if (bRunning || GEngine)
	{
		UE_LOG(LogEngine, Error, "FEngineLoop::Init: an engine is already running.");
		return false;
	}
	if (!GConfig)
	{
		FConfigCacheIni::InitializeConfigSystem();
	}
	// The plug-ins the project enables start before the engine object, as their modules load first.
	IPluginManager::Get().MountProjectPlugins();
	RHIInit();
	// This value is only a target for GetBool; when the config has no such key, nothing is passed
	// on.
	bool bExclusiveFullscreen = true;
	if (GConfig->GetBool("Displays", "ExclusiveFullscreen", bExclusiveFullscreen, GEngineIni))
	{
		EngineTesting::SetExclusiveFullscreenSupported(bExclusiveFullscreen);
	}

	UClass* EngineClass = Options.EngineClass.Get() ? Options.EngineClass.Get() : UEngine::StaticClass();
	UEngine* Engine = NewObject<UEngine>(GetTransientPackage(), EngineClass);
	if (!Engine)
	{
		UE_LOG(LogEngine, Error, "FEngineLoop::Init: couldn't make an engine of class %s.", EngineClass->GetName().c_str());
		return false;
	}
	// The root set keeps the engine alive through garbage collection until Exit removes it.
	Engine->AddToRoot();
	GEngine = Engine;
	// Set before the steps that can fail, because Exit returns at once while this is false and the
	// failure path below relies on it.
	bRunning = true;

	if (Options.GameInstanceClass.Get())
	{
		Engine->GameInstanceClass = Options.GameInstanceClass;
	}
	if (Options.GameModeClass.Get())
	{
		Engine->DefaultGameModeClass = Options.GameModeClass;
	}
	Engine->Init();
	FCoreDelegates::OnPostEngineInit.Broadcast();

	UGameInstance* GameInstance = Engine->CreateGameInstance(nullptr, Options.bDedicatedServer);
	if (!GameInstance || !GameInstance->GetWorld())
	{
		UE_LOG(LogEngine, Error, "FEngineLoop::Init: the game instance could not be started.");
		Exit();
		return false;
	}
	if (Options.bCreateInitialPlayer && !Options.bDedicatedServer)
	{
		FString Error;
		if (!GameInstance->CreateInitialPlayer(Error))
		{
			// A missing player is only logged: Init goes on and still returns true.
			UE_LOG(LogEngine, Error, "FEngineLoop::Init: couldn't create the first local player: %s", Error.c_str());
		}
	}
	if (!Options.Map.IsEmpty() && GameInstance->GetWorldContext())
	{
		GameInstance->GetWorldContext()->TravelURL = Options.Map;
	}
	Engine->Start();
	FCoreDelegates::OnFEngineLoopInitComplete.Broadcast();
	return true;
}

void FEngineLoop::Tick(double DeltaSeconds)
{
	if (!bRunning || !GEngine)
	{
		return;
	}
	// A negative or NaN delta fails the comparison and becomes a frame of zero seconds.
	const double Delta = DeltaSeconds > 0.0 ? DeltaSeconds : 0.0;
	const uint64 StartCycles = FPlatformTime::Cycles64();
	FCoreFrame::BeginFrame(Delta);
	IConsoleManager::Get().CallAllConsoleVariableSinks();
	GEngine->Tick(float(Delta), false);
	// Split screen follows the players and the layout settings of this frame.
	if (GEngine->GameViewport)
	{
		GEngine->GameViewport->LayoutPlayers();
	}
	// Slate: input pre-processors, widget timers and ticks, then layout and paint of what changed.
	if (FSlateApplication::IsInitialized())
	{
		if (GEngine->GameViewport)
		{
			GEngine->GameViewport->UpdateSlateWindow();
		}
		FSlateApplication::Get().Tick(float(Delta));
	}
	GEngine->ConditionalCollectGarbage();
	// The game thread's work of this frame, ready for end-of-frame listeners.
	GGameThreadTime = uint32(FPlatformTime::Cycles64() - StartCycles);
	FCoreFrame::EndFrame();
}

int32 FEngineLoop::RunFrames(int32 Count, double DeltaSeconds)
{
	int32 Frames = 0;
	// The conditions are tested between frames, so an exit requested during a frame lets that
	// frame finish, and the result can be lower than Count.
	while (Frames < Count && bRunning && !IsEngineExitRequested())
	{
		if (FScopedTestClock* Clock = FScopedTestClock::GetActive())
		{
			// The test clock moves first, so that the frame already sees the new time.
			Clock->Advance(DeltaSeconds);
		}
		Tick(DeltaSeconds);
		++Frames;
	}
	return Frames;
}

void FEngineLoop::Exit()
{
	if (!bRunning)
	{
		return;
	}
	// Cleared first, so that a listener below that calls Exit again returns at once.
	bRunning = false;
	if (UEngine* Engine = GEngine)
	{
		Engine->PreExit();
	}
	FCoreDelegates::OnPreExit.Broadcast();
	FCoreDelegates::OnExit.Broadcast();
	// GEngine is read again, as the callbacks above may have changed it.
	if (UEngine* Engine = GEngine)
	{
		Engine->RemoveFromRoot();
		GEngine = nullptr;
	}
	// The engine is unrooted and GEngine is null by now, so this pass can collect it before the
	// plug-ins are unmounted.
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	IPluginManager::Get().UnmountAllPlugins();
}

UGameInstance* FEngineLoop::GetGameInstance() const { return GEngine ? GEngine->GameInstance.Get() : nullptr; }

UWorld* FEngineLoop::GetWorld() const
{
	UGameInstance* GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetWorld() : nullptr;
}

ULocalPlayer* FEngineLoop::GetFirstLocalPlayer() const
{
	UGameInstance* GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
}
