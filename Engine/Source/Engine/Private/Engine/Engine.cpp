/*
 * Defines the global engine pointer and the engine's console variables, and runs the engine
 * object's life. Init picks the configurable classes and applies the saved video settings,
 * CreateGameInstance builds a game instance with its world context and viewport, Start hands over
 * to that instance, Tick drives travel and worlds each frame, and PreExit takes it all down.
 * WorldList is the shared state behind this: it owns the world contexts, while game instances and
 * callers hold raw pointers to them, so a context must be detached from its game instance before
 * it is erased. Garbage collection runs from ConditionalCollectGarbage, on a timer or on request.
 */
#include "Engine/Engine.h"
#include "StereoRendering.h"

#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameUserSettings.h"
#include "GameWindowFacts.h"
#include "HAL/IConsoleManager.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/OnScreenDebugMessages.h"
#include "Misc/Parse.h"

#include <algorithm>

UEngine* GEngine = nullptr;

// The engine's own console variables live beside the engine object, so that
// every program that links the engine registers them. Code finds them by
// name, so that an unregistered one counts as missing.
namespace
{
// GetTimeBetweenGarbageCollectionPasses reads this afresh at each check, so a change counts from
// the next one. At 60 frames per second the default of 61.1 seconds is about 3666 frames between
// collections.
TAutoConsoleVariable<float> CVarTimeBetweenPurgingPendingKillObjects(TEXT("gc.TimeBetweenPurgingPendingKillObjects"), 61.1f,
	TEXT("Seconds of frame time between two garbage collections that the engine loop schedules."));
// UEngine::SetMaxFPS and GetMaxFPS reach this variable by its name, so renaming it turns the
// setter into a no-op and makes the getter report 0.
TAutoConsoleVariable<float> CVarMaxFPS(TEXT("t.MaxFPS"), 0.0f,
	TEXT("Caps the frame rate to this many frames per second; 0 is no limit."), ECVF_Default);

// ECVF_Scalability marks a variable that quality levels may set. ECVF_RenderThreadSafe makes a new
// value reach the render thread in order with its other commands, not in the middle of a frame it
// is already drawing.
TAutoConsoleVariable<int32> CVarVSync(TEXT("r.VSync"), 0,
	TEXT("0: no vertical sync, 1: the frame waits for the display's vertical blank."), ECVF_Scalability | ECVF_RenderThreadSafe);

TAutoConsoleVariable<float> CVarScreenPercentage(TEXT("r.ScreenPercentage"), 100.0f,
	TEXT("Percent of the output resolution the scene renders at."), ECVF_Scalability | ECVF_RenderThreadSafe);

TAutoConsoleVariable<int32> CVarHDROutputEnabled(TEXT("r.HDR.EnableHDROutput"), 0,
	TEXT("1: the picture is sent to the display in HDR."), ECVF_RenderThreadSafe);

// HDR picture levels; settings front ends write them at the Code layer.
TAutoConsoleVariable<float> CVarHDRPaperWhite(TEXT("r.HDR.PaperWhite"), 0.0f,
	TEXT("Luminance of interface white in HDR output, in nits; 0 or less: the renderer's standard level."), ECVF_RenderThreadSafe);
TAutoConsoleVariable<float> CVarHDRUILevel(TEXT("r.HDR.UI.Level"), 1.0f,
	TEXT("Brightness of the interface in HDR output, as a factor of its standard level."), ECVF_RenderThreadSafe);
TAutoConsoleVariable<int32> CVarHDROverrideOSMaxLuminance(TEXT("r.HDR.Display.OverrideOSMaxLuminance"), 0,
	TEXT("1: HDR output is made for the game user settings' output nits instead of the peak the system reports."),
	ECVF_RenderThreadSafe);

// For example, 1920x1080wf asks for windowed full screen and 1280x720w for a window.
TAutoConsoleVariable<FString> CVarSetRes(TEXT("r.SetRes"), TEXT(""),
	TEXT("The resolution and window mode to switch to: WIDTHxHEIGHT followed by f (full screen), wf (windowed full screen) or w (windowed)."),
	ECVF_Default);

TAutoConsoleVariable<int32> CVarStreamingPoolSize(TEXT("r.Streaming.PoolSize"), 1000,
	TEXT("Size of the texture streaming pool in megabytes; the texture quality levels set it."), ECVF_Scalability);

TAutoConsoleVariable<int32> CVarUseLegacyMaintainYFOV(TEXT("r.UseLegacyMaintainYFOVViewMatrix"), 0,
	TEXT("1: views that keep the vertical field of view build their matrix the old way, ignoring the view's aspect ratio."),
	ECVF_Default);

// The renderer's anti-aliasing, upscaling and texture filtering.
TAutoConsoleVariable<int32> CVarAntiAliasingMethod(TEXT("r.AntiAliasingMethod"), 4,
	TEXT("Anti-aliasing on desktop feature levels: 0 off, 1 FXAA, 2 TAA, 3 MSAA, 4 TSR, 5 SMAA."), ECVF_Scalability | ECVF_RenderThreadSafe);
TAutoConsoleVariable<int32> CVarMobileAntiAliasing(TEXT("r.Mobile.AntiAliasing"), 1,
	TEXT("Anti-aliasing on the mobile feature level: 0 off, 1 FXAA, 2 TAA, 3 MSAA, 4 TSR, 5 SMAA."), ECVF_Scalability | ECVF_RenderThreadSafe);
TAutoConsoleVariable<int32> CVarTemporalAAUpscaler(TEXT("r.TemporalAA.Upscaler"), 1,
	TEXT("1: a plug-in's temporal upscaler replaces the engine's in the temporal anti-aliasing slot; 0: the engine's own."), ECVF_RenderThreadSafe);
TAutoConsoleVariable<int32> CVarTemporalAAUpsampling(TEXT("r.TemporalAA.Upsampling"), 1,
	TEXT("1: the temporal pass upscales the scene to the output resolution."), ECVF_RenderThreadSafe);
TAutoConsoleVariable<int32> CVarMaxAnisotropy(TEXT("r.MaxAnisotropy"), 4,
	TEXT("Highest anisotropic filtering level of textures (0 or 1 off, up to 16); the texture quality levels set it."),
	ECVF_Scalability | ECVF_RenderThreadSafe);

// The post-process effects' quality switches, which the effect settings write (0 turns an effect off).
TAutoConsoleVariable<int32> CVarMotionBlurQuality(TEXT("r.MotionBlurQuality"), 4,
	TEXT("Motion blur quality, 0 off to 4."), ECVF_Scalability | ECVF_RenderThreadSafe);
TAutoConsoleVariable<int32> CVarDepthOfFieldQuality(TEXT("r.DepthOfFieldQuality"), 2,
	TEXT("Depth of field quality, 0 off to 4."), ECVF_Scalability | ECVF_RenderThreadSafe);
TAutoConsoleVariable<int32> CVarBloomQuality(TEXT("r.BloomQuality"), 5,
	TEXT("Bloom quality, 0 off to 5."), ECVF_Scalability | ECVF_RenderThreadSafe);
TAutoConsoleVariable<int32> CVarLensFlareQuality(TEXT("r.LensFlareQuality"), 2,
	TEXT("Lens flare quality, 0 off to 3; needs bloom."), ECVF_Scalability | ECVF_RenderThreadSafe);
TAutoConsoleVariable<int32> CVarSceneColorFringeQuality(TEXT("r.SceneColorFringeQuality"), 1,
	TEXT("Chromatic aberration: 0 off, 1 on."), ECVF_Scalability | ECVF_RenderThreadSafe);
TAutoConsoleVariable<int32> CVarTonemapperQuality(TEXT("r.Tonemapper.Quality"), 5,
	TEXT("Tone mapper quality, 0 to 5: film grain needs 4 or more, vignette 2 or more."), ECVF_Scalability | ECVF_RenderThreadSafe);
TAutoConsoleVariable<int32> CVarFilmGrain(TEXT("r.FilmGrain"), 1,
	TEXT("Film grain: 0 off, 1 on."), ECVF_Scalability | ECVF_RenderThreadSafe);
} // namespace

bool UEngine::IsStereoscopic3D() const
{
	// Both parts are needed: with no device, or with one whose stereo is switched off, the picture
	// counts as flat.
	return StereoRenderingDevice && StereoRenderingDevice->IsStereoEnabled();
}

namespace
{
// A class named by path in the engine config; Default when the key is missing or names no class of Base.
UClass* ReadConfigClass(const char* Section, const char* Key, UClass* Base, UClass* Default)
{
	// A missing config, a missing key, an empty path and the word None are ordinary cases, so they
	// give the default without a log line.
	FString Path;
	if (!GConfig || !GConfig->GetString(Section, Key, Path, GEngineIni) || Path.empty() || Path == "None")
	{
		return Default;
	}
	// A class already in memory is found by its path first; only an unknown path goes on to a
	// load, which is quiet because the error below reports the failure with the config key.
	UClass* Class = FindObject<UClass>(nullptr, Path);
	if (!Class)
	{
		Class = StaticLoadClass(Base, nullptr, Path, nullptr, LOAD_Quiet);
	}
	// IsChildOf also accepts Base itself. The check guards the callers, which later create objects
	// of the class and use them through the Base type.
	if (!Class || !Class->IsChildOf(Base))
	{
		UE_LOG(LogEngine, Error, "[%s] %s=%s in the engine config is not a %s class; using %s.", Section, Key, Path.c_str(),
			Base->GetName().c_str(), GetNameSafe(Default).c_str());
		return Default;
	}
	return Class;
}
} // namespace

UEngine::UEngine() = default;

// Reports to the garbage collector what the engine holds outside ordinary properties: its
// subsystems, and the world, game instance and viewport client of each context. The contexts are
// plain structs that the collector can't walk by itself.
void UEngine::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	UEngine* This = static_cast<UEngine*>(InThis);
	This->EngineSubsystemCollection.AddReferencedObjects(InThis, Collector);
	for (const std::unique_ptr<FWorldContext>& Context : This->WorldList)
	{
		// The world is passed as a local copy because the context exposes it through a getter. The
		// collector may null the reference it is given, and that result has to be carried back by
		// hand.
		UWorld* World = Context->World();
		Collector.AddReferencedObject(World, InThis);
		Collector.AddReferencedObject(Context->OwningGameInstance, InThis);
		Collector.AddReferencedObject(Context->GameViewport, InThis);
		if (!World)
		{
			// Without this the context would go on pointing at a world that the collector is about
			// to free.
			Context->SetCurrentWorld(nullptr);
		}
	}
}

// Prepares the engine once; later calls return at the top. Each class is read from the config only
// if nothing has set it yet, so a program can choose its own class before calling Init and keep
// it.
void UEngine::Init()
{
	if (bIsInitialized)
	{
		return;
	}
	static const char* const MapsSection = "/Script/EngineSettings.GameMapsSettings";
	static const char* const EngineSection = "/Script/Engine.Engine";
	if (!GameInstanceClass.Get())
	{
		GameInstanceClass = ReadConfigClass(MapsSection, "GameInstanceClass", UGameInstance::StaticClass(), UGameInstance::StaticClass());
	}
	if (!DefaultGameModeClass.Get())
	{
		DefaultGameModeClass = ReadConfigClass(MapsSection, "GlobalDefaultGameMode", AGameModeBase::StaticClass(), AGameModeBase::StaticClass());
	}
	if (!LocalPlayerClass.Get())
	{
		LocalPlayerClass = ReadConfigClass(EngineSection, "LocalPlayerClassName", ULocalPlayer::StaticClass(), ULocalPlayer::StaticClass());
	}
	if (!GameViewportClientClass.Get())
	{
		GameViewportClientClass = ReadConfigClass(EngineSection, "GameViewportClientClassName", UGameViewportClient::StaticClass(),
			UGameViewportClient::StaticClass());
	}
	if (!GameUserSettingsClass.Get())
	{
		GameUserSettingsClass = ReadConfigClass(EngineSection, "GameUserSettingsClassName", UGameUserSettings::StaticClass(),
			UGameUserSettings::StaticClass());
	}
	// Set before the subsystems start, so that a subsystem calling Init again returns at once
	// instead of starting the collection twice.
	bIsInitialized = true;
	EngineSubsystemCollection.Initialize(this);

	// The player's saved video settings take effect before the game starts;
	// the resolution follows with the game window.
	if (UGameUserSettings* Settings = GetGameUserSettings())
	{
		Settings->ApplyNonResolutionSettings();
	}
}

// Makes a new settings object and loads its saved values. A second call replaces the object held
// so far, which is why both getters call it only while there is none.
void UEngine::CreateGameUserSettings()
{
	UClass* SettingsClass = GameUserSettingsClass.Get() ? GameUserSettingsClass.Get() : UGameUserSettings::StaticClass();
	GameUserSettings = NewObject<UGameUserSettings>(GetTransientPackage(), SettingsClass);
	if (GameUserSettings)
	{
		GameUserSettings->LoadSettings();
	}
}

UGameUserSettings* UEngine::GetGameUserSettings()
{
	if (!GameUserSettings)
	{
		CreateGameUserSettings();
	}
	return GameUserSettings;
}

// Creates the settings on first use even through a const engine, hence the const_cast. Callers of
// either overload get the same object.
const UGameUserSettings* UEngine::GetGameUserSettings() const
{
	if (!GameUserSettings)
	{
		const_cast<UEngine*>(this)->CreateGameUserSettings();
	}
	return GameUserSettings;
}

void UEngine::SetMaxFPS(const float MaxFPS)
{
	if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(TEXT("t.MaxFPS")))
	{
		// Writes at the priority the variable already has. A console variable ignores a write of
		// lower priority than its last one, so a fixed low priority would be lost once the console
		// had set the limit.
		Variable->Set(MaxFPS, Variable->GetFlags() & ECVF_SetByMask);
	}
}

float UEngine::GetMaxFPS() const
{
	const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(TEXT("t.MaxFPS"));
	return Variable ? Variable->GetFloat() : 0.0f;
}

// Gives the viewport client a viewport the size of the real game window. Returns false and changes
// nothing when there is no client or no window, as in a run without a display.
bool UEngine::CreateGameViewport(UGameViewportClient* GameViewportClient)
{
	if (!GameViewportClient || !FGameWindowFacts::HasWindow())
	{
		return false;
	}
	const FVector2D WindowSize = FGameWindowFacts::GetSizeInScreen();
	// Adding 0.5 before the cast rounds to the nearest pixel, since the cast alone cuts the
	// fraction off: 1279.6 becomes 1280, not 1279.
	const FIntPoint Size(int32(WindowSize.X + 0.5), int32(WindowSize.Y + 0.5));
	// The window is what the engine runs with from now on, in the window mode
	// the player's settings ask for (its size is the window's, as tests and
	// the demo set it).
	GSystemResolution.ResX = Size.X;
	GSystemResolution.ResY = Size.Y;
	// Tests the member instead of calling the getter, so settings that were never made are not
	// created here; the window mode then stays as it was.
	if (GameUserSettings)
	{
		GSystemResolution.WindowMode = GameUserSettings->GetFullscreenMode();
		// A window sized by -ResX=/-ResY= is what runs: the settings report it
		// rather than the saved size the player does not see.
		const TCHAR* CommandLine = FCommandLine::Get();
		int32 Ignored = 0;
		// Either switch alone is enough. The parsed number is dropped because the window's
		// measured size is what gets recorded.
		if (FParse::Value(CommandLine, TEXT("ResX="), Ignored) || FParse::Value(CommandLine, TEXT("ResY="), Ignored))
		{
			GameUserSettings->SetScreenResolution(Size);
		}
	}
	// The client takes ownership of the viewport. It is attached before the event goes out, so
	// listeners already find it there.
	GameViewportClient->SetViewport(std::make_unique<FViewport>(GameViewportClient, Size, GSystemResolution.WindowMode));
	UGameViewportClient::OnViewportCreated().Broadcast();
	return true;
}

// Builds a game instance in a fixed order: world context and empty world, viewport client, the
// instance's own Init, then the viewport on the window. The class falls back from the argument to
// the engine's configured class, then to UGameInstance. The world does not begin play here; that
// is left to Start.
UGameInstance* UEngine::CreateGameInstance(TSubclassOf<UGameInstance> Class, bool bRunAsDedicated)
{
	UClass* InstanceClass = Class.Get() ? Class.Get() : GameInstanceClass.Get();
	if (!InstanceClass)
	{
		InstanceClass = UGameInstance::StaticClass();
	}
	UGameInstance* NewInstance = NewObject<UGameInstance>(this, InstanceClass);
	if (!NewInstance)
	{
		UE_LOG(LogEngine, Error, "Couldn't make a game instance of class %s.", InstanceClass->GetName().c_str());
		return nullptr;
	}
	// The first instance becomes the one that Start runs. Further instances are set up and
	// returned in full, but the caller must start them.
	if (!GameInstance)
	{
		GameInstance = NewInstance;
	}
	NewInstance->InitializeStandalone(NAME_None, bRunAsDedicated);
	FWorldContext* Context = NewInstance->GetWorldContext();
	// A dedicated instance gets no viewport client, so the window step at the end is skipped for
	// it too. The context must exist by now because the client is initialized from it.
	if (Context && !bRunAsDedicated)
	{
		UClass* ViewportClass = GameViewportClientClass.Get() ? GameViewportClientClass.Get() : UGameViewportClient::StaticClass();
		if (UGameViewportClient* Viewport = NewObject<UGameViewportClient>(this, ViewportClass))
		{
			Viewport->Init(*Context, NewInstance);
			if (!GameViewport)
			{
				GameViewport = Viewport;
			}
		}
	}
	NewInstance->Init();
	// As on the engine, the game viewport comes after the game instance's
	// subsystems started, so work they defer until it exists runs on its
	// creation event.
	if (Context && Context->GameViewport)
	{
		CreateGameViewport(Context->GameViewport);
	}
	return NewInstance;
}

void UEngine::Start()
{
	if (GameInstance)
	{
		GameInstance->StartGameInstance();
	}
}

// Advances one frame. Input registration, the pending resolution change and travel come first, so
// the worlds tick in the state they will be drawn in, and the interface hears of the frame last.
void UEngine::Tick(float DeltaSeconds, bool)
{
	if (GameViewport)
	{
		GameViewport->RegisterSlateInput();
	}
	FSystemResolution::ApplyPendingResolutionChange();
	// Travels asked for during the last frame replace their worlds before anything ticks.
	for (FWorldContext* Context : GetWorldContexts())
	{
		TickWorldTravel(*Context, DeltaSeconds);
	}
	// The list is taken anew because travel may have changed it. It is a copy, so a world that
	// adds a context while ticking does not disturb the loop; the new context first ticks in the
	// next frame.
	for (FWorldContext* Context : GetWorldContexts())
	{
		UWorld* World = Context->World();
		// A world that has been made but not started is passed over until its BeginPlay has run.
		if (IsValid(World) && World->HasBegunPlay())
		{
			World->Tick(LEVELTICK_All, DeltaSeconds);
		}
	}
	OnUITick.Broadcast(DeltaSeconds);
}

void UEngine::ConditionalCollectGarbage()
{
	// A collection visits every object, so it runs on a timer and on request,
	// never as a cost of every frame.
	TimeSinceLastPendingKillPurge += float(FApp::GetDeltaTime());
	// Goes on when either condition holds: a request was made, or the summed frame time has
	// reached the interval. An interval of 0 would therefore collect on every call.
	if (!bFullPurgeTriggered && TimeSinceLastPendingKillPurge < GetTimeBetweenGarbageCollectionPasses())
	{
		return;
	}
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	// Timer and request are cleared together, so a requested collection also pushes the next timed
	// one a full interval away.
	TimeSinceLastPendingKillPurge = 0.f;
	bFullPurgeTriggered = false;
}

// Only leaves a request. The collection itself runs in the next ConditionalCollectGarbage, so
// objects the caller still uses stay alive until then.
void UEngine::ForceGarbageCollection(bool /*bFullPurge*/)
{
	bFullPurgeTriggered = true; // every collection here is a full purge
}

float UEngine::GetTimeBetweenGarbageCollectionPasses() const
{
	return CVarTimeBetweenPurgingPendingKillObjects.GetValueOnGameThread();
}

// Ends the game once, from the inside out: actors, game instance, world, then contexts and engine
// subsystems. Each stage can still use the ones that go after it.
void UEngine::PreExit()
{
	if (bHasExited)
	{
		return;
	}
	// Set first, so that shutdown code which asks to exit again returns at once.
	bHasExited = true;
	for (FWorldContext* Context : GetWorldContexts())
	{
		UWorld* World = Context->World();
		if (!IsValid(World))
		{
			continue;
		}
		// Works on a snapshot, because end-of-play code may destroy or spawn actors and so change
		// the world's own list.
		for (AActor* Actor : World->GetActorsSnapshot())
		{
			Actor->RouteEndPlay(EEndPlayReason::Quit);
		}
		if (UGameInstance* Owner = Context->OwningGameInstance)
		{
			Owner->Shutdown();
		}
		World->DestroyWorld(false);
	}
	for (FWorldContext* Context : GetWorldContexts())
	{
		// Game instances whose world was gone still shut down.
		if (UGameInstance* Owner = Context->OwningGameInstance; Owner && Owner->IsInitialized())
		{
			Owner->Shutdown();
		}
		if (Context->OwningGameInstance)
		{
			// An instance may outlive its context, which is freed when WorldList is cleared. With
			// the pointer nulled, the instance's GetWorld returns null instead of reading freed
			// memory.
			Context->OwningGameInstance->WorldContext = nullptr;
		}
	}
	WorldList.clear();
	GameInstance = nullptr;
	GameViewport = nullptr;
	EngineSubsystemCollection.Deinitialize();
}

// Adds an empty context and returns a reference to it. Each context is a separate heap object, so
// the reference stays good while the list grows and ends only when that context is erased.
FWorldContext& UEngine::CreateNewWorldContext(EWorldType::Type WorldType)
{
	auto Context = std::make_unique<FWorldContext>();
	Context->WorldType = WorldType;
	// The counter only goes up, so a handle is not given out again after its context is destroyed:
	// at 3 the name is Context_3, and the next is Context_4.
	Context->ContextHandle = FName("Context_" + std::to_string(NextWorldContextHandle++));
	WorldList.push_back(std::move(Context));
	return *WorldList.back();
}

void UEngine::DestroyWorldContext(UWorld* InWorld)
{
	// A null world must stop here: contexts without a world also hold null, and the first of them
	// would match and be erased.
	if (!InWorld)
	{
		return;
	}
	for (auto It = WorldList.begin(); It != WorldList.end(); ++It)
	{
		if ((*It)->World() == InWorld)
		{
			// The back pointer is cleared only if it refers to this very context, so an instance
			// that has moved to another one keeps it.
			if (UGameInstance* Owner = (*It)->OwningGameInstance; Owner && Owner->WorldContext == It->get())
			{
				Owner->WorldContext = nullptr;
			}
			WorldList.erase(It);
			// Returns at once because erase has invalidated the iterator. At most one context is
			// removed per call.
			return;
		}
	}
}

FWorldContext* UEngine::GetWorldContextFromWorld(const UWorld* InWorld) const
{
	// Null would otherwise match the first context that has no world.
	if (!InWorld)
	{
		return nullptr;
	}
	for (const std::unique_ptr<FWorldContext>& Context : WorldList)
	{
		if (Context->World() == InWorld)
		{
			return Context.get();
		}
	}
	return nullptr;
}

// Returns a fresh array of pointers, so callers may add contexts while looping. The pointers are
// not owning: destroying a context during the loop leaves its entry dangling.
TArray<FWorldContext*> UEngine::GetWorldContexts() const
{
	TArray<FWorldContext*> Result;
	for (const std::unique_ptr<FWorldContext>& Context : WorldList)
	{
		Result.push_back(Context.get());
	}
	return Result;
}

// An invalid object is handled like one without a world. What follows depends on the mode:
// ReturnNull stays silent, the others log a warning, and Assert also stops at the check.
UWorld* UEngine::GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const
{
	UWorld* World = IsValid(Object) ? Object->GetWorld() : nullptr;
	if (!World && ErrorMode != EGetWorldErrorMode::ReturnNull)
	{
		UE_LOG(LogEngine, Warning, "No world was found for object (%s) passed in to UEngine::GetWorldFromContextObject().",
			GetPathNameSafe(Object).c_str());
	}
	if (!World && ErrorMode == EGetWorldErrorMode::Assert)
	{
		checkNoEntry();
	}
	return World;
}

TArray<ULocalPlayer*> UEngine::GetGamePlayers(const UWorld* InWorld) const
{
	UGameInstance* Owner = InWorld ? InWorld->GetGameInstance() : nullptr;
	return Owner ? Owner->GetLocalPlayers() : TArray<ULocalPlayer*>();
}

ULocalPlayer* UEngine::GetFirstGamePlayer(const UWorld* InWorld) const
{
	UGameInstance* Owner = InWorld ? InWorld->GetGameInstance() : nullptr;
	return Owner ? Owner->GetFirstGamePlayer() : nullptr;
}

// The world serves twice: it leads to the game instance, and it limits the search to controllers
// that live in it.
APlayerController* UEngine::GetFirstLocalPlayerController(const UWorld* InWorld) const
{
	UGameInstance* Owner = InWorld ? InWorld->GetGameInstance() : nullptr;
	return Owner ? Owner->GetFirstLocalPlayerController(InWorld) : nullptr;
}

// The order flag and the text scale are accepted for the callers' sake but have no effect here.
void UEngine::AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool, const FVector2D&)
{
	FOnScreenDebugMessages::Get().AddMessage(Key, TimeToDisplay, DisplayColor, DebugMessage);
}

// Folds every negative key into one value. Cast directly, -5 would become 18446744073709551611, an
// ordinary key of its own; here -5 and -1 both give 18446744073709551615.
void UEngine::AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop, const FVector2D& TextScale)
{
	// Negative keys (INDEX_NONE) are messages without a key.
	AddOnScreenDebugMessage(Key < 0 ? uint64(-1) : uint64(Key), TimeToDisplay, DisplayColor, DebugMessage, bNewerOnTop, TextScale);
}

bool UEngine::OnScreenDebugMessageExists(uint64 Key) const { return FOnScreenDebugMessages::Get().FindMessage(Key).has_value(); }

void UEngine::RemoveOnScreenDebugMessage(uint64 Key) { FOnScreenDebugMessages::Get().RemoveMessage(Key); }

void UEngine::ClearOnScreenDebugMessages() { FOnScreenDebugMessages::Get().Clear(); }
