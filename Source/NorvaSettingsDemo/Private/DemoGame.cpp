// The game the demo runs: Slate, the plug-in modules, localisation and the
// engine with its game instance, first local player, controller and world.

#include "DemoChapterShots.h"
#include "DemoProducts.h"
#include "DemoTour.h"
#include "DemoTerminal.h"
#include "DemoWelcomePanel.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/GameViewportClient.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "GameWindowFacts.h"
#include "HAL/IConsoleManager.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "SlateCairoRenderer.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/Text/STextBlock.h"
#include "Internationalization/TextLocalizationManager.h"
#include "Modules/ModuleManager.h"
#include "Engine/World.h"
#include "Net/InProcessNetClient.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "AudioDevice.h"
#include "AudioDeviceManager.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "Sound/SoundWave.h"
#include "Sound/SubtitleAssetUserData.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "TestLevel/TestLevel.h"
#include "GameFramework/PlayerController.h"

namespace NorvaDemo
{
namespace
{
// Plug-in modules in load order; they stop in reverse.
const char* const PluginModules[] = {"NorvaSettingsCore", "NorvaSettingsCoreUI", "NorvaSettings", "NorvaSettingsUI"};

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
// Speaks a line through narration, as a screen does when an item gets focus.
// Demo only: the showcase has no sound assets yet, so the command makes a silent wave carrying one subtitle.
FAutoConsoleCommand PlaySubtitleCommand(
	TEXT("demo.playsubtitle"),
	TEXT("Plays a silent four-second sound whose subtitle is the rest of the line."),
	FConsoleCommandWithArgsDelegate::CreateLambda([](const TArray<FString>& Args) {
		static TArray<TStrongObjectPtr<USoundWave>> Played;
		UWorld* World = GetConsoleWorld();
		FAudioDevice* Device = World ? World->GetAudioDevice().GetAudioDevice() : nullptr;
		const FString Text = FString::Join(Args, TEXT(" "));
		if (!Device || Text.IsEmpty())
		{
			GetTerminal().PrintLine("demo.playsubtitle: needs a running game with audio and a text");
			return;
		}
		const FString Name = FString::Printf(TEXT("DemoSubtitle%d"), Played.Num());
		USoundWave* Wave = NewObject<USoundWave>(CreatePackage("/Game/Demo/" + Name), FName(Name));
		Wave->Duration = 4.0f;
		USubtitleAssetUserData* Subtitles = NewObject<USubtitleAssetUserData>(Wave);
		FSubtitleAssetData Entry;
		Entry.Text = FText::FromString(Text);
		Entry.DurationType = ESubtitleDurationType::UseSoundDuration;
		Subtitles->Subtitles.Add(Entry);
		Wave->AddAssetUserData(Subtitles);
		Played.Emplace(Wave);
		Device->PlaySound(Wave, World);
		GetTerminal().PrintLine("demo.playsubtitle: playing \"" + Text + "\"");
	}));

FAutoConsoleCommand SpeakCommand(
	TEXT("demo.speak"),
	TEXT("Speaks the rest of the line through menu narration (narration must be on: norva.ui.narration 1)."),
	FConsoleCommandWithArgsDelegate::CreateLambda([](const TArray<FString>& Args) {
		UWorld* World = GetConsoleWorld();
		UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::Get(World);
		const FString Text = FString::Join(Args, TEXT(" "));
		if (!Narration || !Narration->IsNarrating())
		{
			GetTerminal().PrintLine("demo.speak: narration is off or has no voice");
			return;
		}
		Narration->Speak(FText::FromString(Text), ENorvaSettingsCoreUINarrationClass::Interrupt, 0);
		GetTerminal().PrintLine("demo.speak: \"" + Text + "\" with " + Narration->GetVoiceInUse().ToString());
	}));
// Looks through the level's menu camera (the actor tagged as the showcase's menu camera), cut at once.
FAutoConsoleCommand MenuCameraCommand(
	TEXT("demo.menucamera"),
	TEXT("Puts the first player's view on the level's menu camera (the actor tagged NorvaLabMenuCamera)."),
	FConsoleCommandDelegate::CreateLambda([] {
		UWorld* World = GetConsoleWorld();
		APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
		AActor* Camera = nullptr;
		for (AActor* Actor : World ? World->GetActorsSnapshot() : TArray<AActor*>())
		{
			if (Actor->ActorHasTag(NorvaTestLevel::MenuCameraTag))
			{
				Camera = Actor;
				break;
			}
		}
		if (!Player || !Camera)
		{
			GetTerminal().PrintLine("demo.menucamera: the level has no menu camera or the game no player");
			return;
		}
		Player->SetViewTarget(Camera);
		GetTerminal().PrintLine("demo.menucamera: looking through " + Camera->GetName());
	}));
// -AudioCapture=file.wav: what the main output plays, written at exit.
FString AudioCaptureFile;
Audio::FDeviceId AudioCaptureDevice = INDEX_NONE_AUDIO_DEVICE;
// -Screenshot=file.png: the renderer that draws every frame, saved at exit.
TSharedPtr<FSlateCairoRenderer> ScreenshotRenderer;
FString ScreenshotFile;
// With -ListenWithClient the game is a listen server and a second machine plays in this process.
TUniquePtr<FInProcessNetClient> NetClient;
// StartGame got to the end: a run took place, so its screenshot is saved.
bool bGameStarted = false;

} // namespace

/**
 * -DPCVars=name=value,name=value: console variables set at start-up, before the engine, as a device
 * profile sets them; false with a reason for a pair without a name or a variable that does not exist.
 */
static bool SetStartupConsoleVariables(const TCHAR* CommandLine, FString& OutError)
{
	FString List;
	if (!FParse::Value(CommandLine, TEXT("-DPCVars="), List, false))
	{
		return true;
	}
	TArray<FString> Pairs;
	List.ParseIntoArray(Pairs, TEXT(","), true);
	for (const FString& Pair : Pairs)
	{
		FString Name, Value;
		IConsoleVariable* Variable = Pair.Split(TEXT("="), &Name, &Value) ? IConsoleManager::Get().FindConsoleVariable(*Name.TrimStartAndEnd()) : nullptr;
		if (!Variable)
		{
			OutError = "-DPCVars: " + Pair + " names no console variable (give name=value pairs separated by commas)";
			return false;
		}
		Variable->Set(*Value.TrimStartAndEnd(), ECVF_SetByDeviceProfile);
	}
	return true;
}

UWorld* GetConsoleWorld() { return GetEngineLoop().IsRunning() ? GetEngineLoop().GetWorld() : nullptr; }

TSharedPtr<FSlateCairoRenderer> GetOrCreateScreenshotRenderer()
{
	if (!ScreenshotRenderer && FSlateApplication::IsInitialized())
	{
		ScreenshotRenderer = FSlateCairoRenderer::Create();
		if (ScreenshotRenderer)
		{
			FSlateApplication::Get().SetRenderer(ScreenshotRenderer);
		}
	}
	return ScreenshotRenderer;
}

bool StartGame()
{
	InitGameTextLocalization();
	FSlateApplication::Create();
	const TCHAR* CommandLine = FCommandLine::Get();
	// The game window (and so the viewport) has the asked resolution, 1920x1080 unless told.
	int32 ResX = 1920, ResY = 1080;
	if (FParse::Value(CommandLine, TEXT("-ResX="), ResX) | FParse::Value(CommandLine, TEXT("-ResY="), ResY))
	{
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(FMath::Clamp(ResX, 1, 16384), FMath::Clamp(ResY, 1, 16384)));
	}
	if (FParse::Value(CommandLine, TEXT("-Screenshot="), ScreenshotFile) && !(ScreenshotFile = FromLaunchDir(ScreenshotFile)).IsEmpty() &&
		!GetOrCreateScreenshotRenderer())
	{
		GetTerminal().PrintLine("NorvaSettingsDemo: no screenshot: the default UI font (fonts-roboto) is missing");
		return false;
	}
	FString ShotsError;
	if (!StartChapterShots(CommandLine, ShotsError))
	{
		GetTerminal().PrintLine("NorvaSettingsDemo: " + ShotsError);
		return false;
	}
	for (const char* Module : PluginModules)
	{
		if (!FModuleManager::Get().LoadModule(Module))
		{
			return false;
		}
	}
	// The game's levels are built in code: the settings product's showroom registers with its plug-in,
	// the test level (where the demo's stand-in products play) here.
	NorvaTestLevel::Register();
	// The showcase's products and the console values the start reads are in place before the first
	// player's controller decides where the player starts.
	FString Error;
	// -DemoTour plays the demo's own tour alone, in place of the products of the other runs.
	if ((!RegisterDemoTour(CommandLine) && !RegisterDemoProducts(CommandLine, Error)) || !SetStartupConsoleVariables(CommandLine, Error))
	{
		GetTerminal().PrintLine("NorvaSettingsDemo: " + Error);
		return false;
	}
	FEngineLoop::FInitOptions Options;
	// -Map= names the level to start in; the game's config names the default one (the showroom), and
	// the demo's stand-in products play in the test level.
	if (!FParse::Value(CommandLine, TEXT("-Map="), Options.Map))
	{
		Options.Map = GetDefaultStartMap(CommandLine);
	}
	if (!GetEngineLoop().Init(Options))
	{
		return false;
	}
	bool bInLevel = false;
	if (UWorld* World = GetEngineLoop().GetWorld())
	{
		const FWorldContext* Context = GEngine->GetWorldContextFromWorld(World);
		bInLevel = Context && !Context->LastURL.IsEmpty();
		GetTerminal().PrintLine(bInLevel ? "NorvaSettingsDemo: playing in " + Context->LastURL : FString("NorvaSettingsDemo: playing in an empty world (no map)"));
	}
	if (GEngine && GEngine->GameViewport)
	{
		// The welcome panel goes under the first player's screens (the player layers lie below the
		// viewport's own widgets), else on the viewport; over a level it leaves the view to the level.
		UGameInstance* GameInstance = GetEngineLoop().GetGameInstance();
		ULocalPlayer* First = GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
		if (!First || !GEngine->GameViewport->AddViewportWidgetForPlayer(First, MakeWelcomePanel(bInLevel, First), -1000))
		{
			GEngine->GameViewport->AddViewportWidgetContent(MakeWelcomePanel(bInLevel), 0);
		}
	}
	if (FParse::Param(CommandLine, TEXT("ListenWithClient")))
	{
		UWorld* World = GetEngineLoop().GetWorld();
		FString Error;
		if (!World || !World->Listen() || !(NetClient = FInProcessNetClient::Join(World, Error)))
		{
			GetTerminal().PrintLine("NorvaSettingsDemo: couldn't run a listen server with a client: " + (Error.IsEmpty() ? FString("the world does not listen") : Error));
			return false;
		}
		GetTerminal().PrintLine("NorvaSettingsDemo: listening; a client in this process joined with one local player");
	}
	if (FParse::Value(CommandLine, TEXT("-AudioCapture="), AudioCaptureFile) && !(AudioCaptureFile = FromLaunchDir(AudioCaptureFile)).IsEmpty())
	{
		UWorld* World = GetEngineLoop().GetWorld();
		FAudioDevice* Device = World ? World->GetAudioDevice().GetAudioDevice() : nullptr;
		if (!Device)
		{
			GetTerminal().PrintLine("NorvaSettingsDemo: no audio capture: the game has no audio device");
			return false;
		}
		Device->StartRecordingOutput();
		AudioCaptureDevice = Device->GetDeviceID();
	}
	bGameStarted = true;
	return true;
}

bool IsCapturedAudioPending()
{
	if (AudioCaptureDevice == INDEX_NONE_AUDIO_DEVICE || !GetEngineLoop().IsRunning())
	{
		return false;
	}
	const UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::Get(GetEngineLoop().GetWorld());
	const FAudioDevice* Device = FAudioDeviceManager::Get()->GetAudioDeviceRaw(AudioCaptureDevice);
	// A line waits in the queue between two others while neither is being made nor played.
	const bool bSpeech = Narration && (Narration->IsSpeaking() || Narration->GetState().Queue.Num() > 0);
	return bSpeech || (Device && Device->GetNumActiveSounds() > 0);
}

// One engine frame: game-thread tasks and the core ticker, console variable
// sinks, world timers and ticks, garbage collection.
void TickFrame(double DeltaSeconds) { GetEngineLoop().Tick(DeltaSeconds); }

// The game instance shuts down first (its subsystems deinitialise in order),
// then the plug-in modules, then Slate. Safe after a start that failed part
// of the way: what never started is left alone.
void StopGame()
{
	if (ScreenshotRenderer && bGameStarted && !ScreenshotFile.IsEmpty())
	{
		if (ScreenshotRenderer->GetFrameCount() == 0)
		{
			FSlateApplication::Get().PaintWindows();
		}
		const bool bSaved = ScreenshotRenderer->SaveScreenshot(ScreenshotFile);
		GetTerminal().PrintLine(bSaved ? "NorvaSettingsDemo: screenshot saved to " + ScreenshotFile
									   : "NorvaSettingsDemo: couldn't save the screenshot to " + ScreenshotFile);
	}
	StopChapterShots();
	ScreenshotRenderer.Reset();
	if (AudioCaptureDevice != INDEX_NONE_AUDIO_DEVICE)
	{
		FAudioDevice* Device = FAudioDeviceManager::Get()->GetAudioDeviceRaw(AudioCaptureDevice);
		const bool bSaved = Device && Device->StopRecordingOutput(AudioCaptureFile);
		GetTerminal().PrintLine(bSaved ? "NorvaSettingsDemo: audio saved to " + AudioCaptureFile
									   : "NorvaSettingsDemo: couldn't save the audio to " + AudioCaptureFile);
		AudioCaptureDevice = INDEX_NONE_AUDIO_DEVICE;
	}
	bGameStarted = false;
	ReleaseHeldKeys();
	// The client leaves while the server's world still runs.
	NetClient.Reset();
	GetEngineLoop().Exit();
	UnregisterDemoProducts();
	UnregisterDemoTour();
	FModuleManager::Get().ShutdownAll();
	FSlateApplication::Shutdown();
}
} // namespace NorvaDemo
