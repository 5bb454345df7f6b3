// The game the demo runs: Slate, the plug-in modules, localisation and the
// engine with its game instance, first local player, controller and world.

#include "DemoTerminal.h"

#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "Internationalization/TextLocalizationManager.h"
#include "Modules/ModuleManager.h"
#include "NorvaSettingsCoreSetupProblem.h"

namespace NorvaDemo
{
namespace
{
// Plug-in modules in load order; they stop in reverse.
const char* const PluginModules[] = {"NorvaSettingsCore"};

FEngineLoop& GetEngineLoop()
{
	static FEngineLoop Loop;
	return Loop;
}

// Shows the setup-problem path end to end: the first report reaches the
// output log, the message log and the screen; a repeat is dropped.
FAutoConsoleCommand SampleProblemCommand(
	TEXT("demo.setupproblem"),
	TEXT("Reports a sample setup problem through the core services; repeats in one run are dropped."),
	FConsoleCommandDelegate::CreateLambda([] {
		const bool bDelivered = NorvaSettingsCore::ReportSetupProblem(nullptr, 3,
			NSLOCTEXT("NorvaSettingsDemo", "SampleProblem", "The demo reports this sample problem on request."),
			NSLOCTEXT("NorvaSettingsDemo", "SampleProblemFix", "Nothing to fix: it only shows how problems are reported."));
		GetTerminal().PrintLine(bDelivered ? "demo.setupproblem: delivered" : "demo.setupproblem: dropped as a repeat");
	}));
} // namespace

UWorld* GetConsoleWorld() { return GetEngineLoop().IsRunning() ? GetEngineLoop().GetWorld() : nullptr; }

bool StartGame()
{
	InitGameTextLocalization();
	FSlateApplication::Create();
	for (const char* Module : PluginModules)
	{
		if (!FModuleManager::Get().LoadModule(Module))
		{
			return false;
		}
	}
	return GetEngineLoop().Init();
}

// One engine frame: game-thread tasks and the core ticker, console variable
// sinks, world timers and ticks, garbage collection.
void TickFrame(double DeltaSeconds) { GetEngineLoop().Tick(DeltaSeconds); }

// The game instance shuts down first (its subsystems deinitialise in order),
// then the plug-in modules, then Slate.
void StopGame()
{
	GetEngineLoop().Exit();
	FModuleManager::Get().ShutdownAll();
	FSlateApplication::Shutdown();
}
} // namespace NorvaDemo
