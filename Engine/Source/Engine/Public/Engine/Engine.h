#pragma once
// The engine object (GEngine): world contexts, the game instance, engine
// subsystems and the game half of each frame. FEngineLoop (EngineLoop.h)
// makes it and runs its frames.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Templates/SubclassOf.h"
#include "Engine/EngineTypes.h"
#include "Subsystems/EngineSubsystem.h"
#include "Math/Color.h"
#include "Math/Vector2D.h"
#include "UnrealEngine.h"

#include <memory>
#include "Engine.generated.h"

class UGameInstance;
class UGameUserSettings;
class UGameViewportClient;
class ULocalPlayer;
class APlayerController;
class AGameModeBase;
class UNetDriver;

/** One world the engine runs, with the game instance and view that belong to it. */
struct FWorldContext
{
	EWorldType::Type WorldType = EWorldType::None;
	FName ContextHandle;
	UGameInstance* OwningGameInstance = nullptr;
	UGameViewportClient* GameViewport = nullptr;
	/** The game instance runs as a dedicated server. */
	bool RunAsDedicated = false;
	int32 PIEInstance = INDEX_NONE;

	UWorld* World() const { return ThisCurrentWorld; }
	void SetCurrentWorld(UWorld* World) { ThisCurrentWorld = World; }

	/** The travel the engine makes at the start of the next frame ("Map?Options"); empty: none. */
	FString TravelURL;
	ETravelType TravelType = TRAVEL_Absolute;
	/** A seamless travel waiting for the next frame ("Map?Options"); empty: none. */
	FString SeamlessTravelURL;
	/** The URL of the map the context's world was loaded from ("Map?Options"); empty for a world made in code. */
	FString LastURL;

private:
	UWorld* ThisCurrentWorld = nullptr;
};

enum class EGetWorldErrorMode
{
	ReturnNull,
	LogAndReturnNull,
	Assert,
};

UCLASS(Config = Engine)
class UEngine : public UObject
{
	GENERATED_BODY()

public:
	UEngine();

	/** The head-mounted display's stereo rendering; empty while none is in use. */
	TSharedPtr<class IStereoRendering> StereoRenderingDevice;
	/** A stereo device renders in stereo now. */
	bool IsStereoscopic3D() const;

	// Life ---------------------------------------------------------------------
	/**
	 * Reads the framework classes from the engine config (game instance, game
	 * mode, local player and viewport client classes) and creates the engine
	 * subsystems.
	 */
	virtual void Init();
	/** Starts the game instance (StartGameInstance). */
	virtual void Start();
	/** Ticks every world that has begun play, then the UI (OnUITick). */
	virtual void Tick(float DeltaSeconds, bool bIdleMode);

	// Garbage collection -------------------------------------------------------
	/**
	 * The engine loop's collection, once per frame after the worlds ticked:
	 * collects when gc.TimeBetweenPurgingPendingKillObjects seconds of frame
	 * time have passed since the last one, or when one was asked for.
	 */
	void ConditionalCollectGarbage();
	/** Asks for a collection at the end of this frame (world changes ask for one). */
	void ForceGarbageCollection(bool bFullPurge = false);
	/** The seconds between two scheduled collections (gc.TimeBetweenPurgingPendingKillObjects). */
	float GetTimeBetweenGarbageCollectionPasses() const;
	/**
	 * Shuts the game down: the worlds' actors end play, the game instances
	 * shut down (local players removed, subsystems deinitialised), the worlds
	 * are cleaned up and destroyed, then the engine subsystems deinitialise.
	 */
	virtual void PreExit();
	bool IsInitialized() const { return bIsInitialized; }

	/**
	 * Makes the game instance (Class, else the configured one) with its world
	 * context and world, initialises it and, unless it is a dedicated server,
	 * gives it a viewport client.
	 */
	UGameInstance* CreateGameInstance(TSubclassOf<UGameInstance> Class = nullptr, bool bRunAsDedicated = false);

	UPROPERTY(Transient)
	TObjectPtr<UGameInstance> GameInstance;
	UPROPERTY(Transient)
	TObjectPtr<UGameViewportClient> GameViewport;

	/** Classes the framework makes; read from config by Init, changeable before the objects are made. */
	UPROPERTY(Transient)
	TSubclassOf<UGameInstance> GameInstanceClass;
	UPROPERTY(Transient)
	TSubclassOf<AGameModeBase> DefaultGameModeClass;
	UPROPERTY(Transient)
	TSubclassOf<ULocalPlayer> LocalPlayerClass;
	UPROPERTY(Transient)
	TSubclassOf<UGameViewportClient> GameViewportClientClass;
	UPROPERTY(Transient)
	TSubclassOf<UGameUserSettings> GameUserSettingsClass;

	/**
	 * Gives the viewport client its game viewport, sized like the game window
	 * (FGameWindowFacts), and broadcasts UGameViewportClient::OnViewportCreated.
	 * False (nothing made) without a client or without a game window.
	 */
	bool CreateGameViewport(UGameViewportClient* GameViewportClient);

	// Settings -------------------------------------------------------------------------
	/**
	 * The player's video settings, made (of the configured class) and loaded
	 * on first use; Init makes them and applies their non-resolution half.
	 */
	UGameUserSettings* GetGameUserSettings();
	const UGameUserSettings* GetGameUserSettings() const;

	/**
	 * Sets t.MaxFPS (frames per second, 0 for no limit) at the set-by layer
	 * the variable has now, so a value from a higher layer is replaced in place
	 * and a lower layer never overrides it.
	 */
	void SetMaxFPS(const float MaxFPS);
	/** The value of t.MaxFPS; 0 when the variable does not exist. */
	float GetMaxFPS() const;

	/** The gamma the picture is shown with. */
	UPROPERTY(Config)
	float DisplayGamma = 2.2f;
	/** Whether the engine draws subtitles. */
	UPROPERTY(GlobalConfig)
	bool bSubtitlesEnabled = true;
	/** Subtitles are off whatever bSubtitlesEnabled says (set by the game). */
	UPROPERTY(GlobalConfig)
	bool bSubtitlesForcedOff = false;

	// Worlds -------------------------------------------------------------------
	FWorldContext& CreateNewWorldContext(EWorldType::Type WorldType);
	/** Removes the world's context (the world itself is not touched). */
	void DestroyWorldContext(UWorld* InWorld);
	FWorldContext* GetWorldContextFromWorld(const UWorld* InWorld) const;
	TArray<FWorldContext*> GetWorldContexts() const;
	/** The object's world; null (logged unless ReturnNull) when it has none. */
	UWorld* GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const;
	/** Local players of the game instance of InWorld. */
	TArray<ULocalPlayer*> GetGamePlayers(const UWorld* InWorld) const;
	ULocalPlayer* GetFirstGamePlayer(const UWorld* InWorld) const;
	APlayerController* GetFirstLocalPlayerController(const UWorld* InWorld) const;

	// Maps and travel -----------------------------------------------------------
	/**
	 * Travels the world's context to NextURL ("Map?Option?Option") at the
	 * start of the next frame: TickWorldTravel loads the map (LoadMap).
	 * A later call before that frame replaces the travel.
	 */
	void SetClientTravel(UWorld* InWorld, const TCHAR* NextURL, ETravelType InTravelType);
	/** A pending travel or seamless travel of the context runs now (the frame's start calls it). */
	void TickWorldTravel(FWorldContext& WorldContext, float DeltaSeconds);
	/**
	 * Replaces the context's world by the map of URL ("Map?Options"; a short
	 * name or a package path): PreLoadMapWithContext, the old world's actors
	 * end play and the world goes (its local players let their controllers
	 * go), the map's world is made, initialised, given its game mode
	 * (OnWorldInitializedActors), the local players log in, play begins,
	 * PostLoadMapWithWorld. An unknown map changes nothing: the travel
	 * failure event fires with PackageMissing and Error tells why (false).
	 */
	bool LoadMap(FWorldContext& WorldContext, const FString& URL, FString& Error);
	/**
	 * Turns a short map name ("TestLevel") into the package path of the map
	 * registered under it, and checks that a long name names a map. False
	 * when no map of that name is registered.
	 */
	bool MakeSureMapNameIsValid(FString& InOutMapName) const;

	/** A travel failed (world, failure, error text). */
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnTravelFailure, UWorld*, ETravelFailure::Type, const FString&);
	FOnTravelFailure& OnTravelFailure() { return TravelFailureEvent; }
	void BroadcastTravelFailure(UWorld* InWorld, ETravelFailure::Type FailureType, const FString& ErrorString = FString());
	/** A network game failed (world, its net driver, failure, error text). */
	DECLARE_MULTICAST_DELEGATE_FourParams(FOnNetworkFailure, UWorld*, UNetDriver*, ENetworkFailure::Type, const FString&);
	FOnNetworkFailure& OnNetworkFailure() { return NetworkFailureEvent; }
	void BroadcastNetworkFailure(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type FailureType, const FString& ErrorString = FString());

	// On-screen messages ---------------------------------------------------------
	/** Shows a message (headless: records it); a key other than (uint64)-1 replaces that key's message. */
	void AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
		bool bNewerOnTop = true, const FVector2D& TextScale = FVector2D(1.0, 1.0));
	/** -1: a message without a key. */
	void AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
		bool bNewerOnTop = true, const FVector2D& TextScale = FVector2D(1.0, 1.0));
	bool OnScreenDebugMessageExists(uint64 Key) const;
	void RemoveOnScreenDebugMessage(uint64 Key);
	void ClearOnScreenDebugMessages();

	// Engine subsystems ------------------------------------------------------------
	template <class TSubsystemClass>
	TSubsystemClass* GetEngineSubsystem() const
	{
		return EngineSubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}
	UEngineSubsystem* GetEngineSubsystemBase(TSubclassOf<UEngineSubsystem> SubsystemClass) const
	{
		return EngineSubsystemCollection.GetSubsystem<UEngineSubsystem>(SubsystemClass);
	}
	template <class TSubsystemClass>
	TArray<TSubsystemClass*> GetEngineSubsystemArray() const
	{
		return EngineSubsystemCollection.GetSubsystemArray<TSubsystemClass>(TSubsystemClass::StaticClass());
	}

	/** The UI's turn in each frame (Slate tick and paint), after the worlds ticked; argument: the frame's delta. */
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnUITick, float);
	FOnUITick OnUITick;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	void CreateGameUserSettings();

	UPROPERTY(Transient)
	TObjectPtr<UGameUserSettings> GameUserSettings;

	/** The seamless part of TickWorldTravel: OnSeamlessTravelStart was told when it was asked for. */
	bool FinishSeamlessTravel(FWorldContext& WorldContext, const FString& URL, FString& Error);
	bool LoadMapInternal(FWorldContext& WorldContext, const FString& URL, FString& Error, bool bSeamless);

	FOnTravelFailure TravelFailureEvent;
	FOnNetworkFailure NetworkFailureEvent;
	FSubsystemCollection<UEngineSubsystem> EngineSubsystemCollection;
	TArray<std::unique_ptr<FWorldContext>> WorldList;
	int32 NextWorldContextHandle = 0;
	float TimeSinceLastPendingKillPurge = 0.f;
	bool bFullPurgeTriggered = false;
	bool bIsInitialized = false;
	bool bHasExited = false;
};

/** The engine object; null before FEngineLoop::Init and after Exit. */
extern UEngine* GEngine;
