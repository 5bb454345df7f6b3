#pragma once
// Net modes, tick kinds and the tick settings of actors and components;
// how the game viewport captures and locks the mouse; the pause callback.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "EngineBaseTypes.generated.h"

/** What a world is in a networked game; a world without a net driver is Standalone. */
enum ENetMode
{
	NM_Standalone,
	NM_DedicatedServer,
	NM_ListenServer,
	NM_Client,
	NM_MAX,
};

/** What a world tick does: everything, or (paused) only what ticks when paused. */
enum ELevelTick
{
	LEVELTICK_TimeOnly = 0,
	LEVELTICK_ViewportsOnly = 1,
	LEVELTICK_All = 2,
	LEVELTICK_PauseTick = 3,
};

/** How a travel's URL relates to the current one. */
enum ETravelType
{
	/** A new URL: nothing of the current one is kept. */
	TRAVEL_Absolute,
	TRAVEL_Partial,
	/** Relative to the current URL. */
	TRAVEL_Relative,
	TRAVEL_MAX,
};

/** Why a travel failed (UEngine::OnTravelFailure). */
namespace ETravelFailure
{
enum Type
{
	/** No level found in the loaded package. */
	NoLevel,
	/** The map could not be loaded. */
	LoadMapFailure,
	InvalidURL,
	/** No package of the map's name exists. */
	PackageMissing,
	PackageVersion,
	NoDownload,
	TravelFailure,
	CheatCommands,
	PendingNetGameCreateFailure,
	CloudSaveFailure,
	ServerTravelFailure,
	ClientTravelFailure,
};
inline const TCHAR* ToString(Type FailureType)
{
	switch (FailureType)
	{
	case NoLevel: return TEXT("NoLevel");
	case LoadMapFailure: return TEXT("LoadMapFailure");
	case InvalidURL: return TEXT("InvalidURL");
	case PackageMissing: return TEXT("PackageMissing");
	case PackageVersion: return TEXT("PackageVersion");
	case NoDownload: return TEXT("NoDownload");
	case TravelFailure: return TEXT("TravelFailure");
	case CheatCommands: return TEXT("CheatCommands");
	case PendingNetGameCreateFailure: return TEXT("PendingNetGameCreateFailure");
	case CloudSaveFailure: return TEXT("CloudSaveFailure");
	case ServerTravelFailure: return TEXT("ServerTravelFailure");
	case ClientTravelFailure: return TEXT("ClientTravelFailure");
	}
	return TEXT("Unknown ETravelFailure error occurred.");
}
} // namespace ETravelFailure

/** Why a network game failed (UEngine::OnNetworkFailure). */
namespace ENetworkFailure
{
enum Type
{
	NetDriverAlreadyExists,
	NetDriverCreateFailure,
	NetDriverListenFailure,
	/** The connection to the other end was lost. */
	ConnectionLost,
	ConnectionTimeout,
	/** The other end closed the connection with a reason. */
	FailureReceived,
	OutdatedClient,
	OutdatedServer,
	PendingConnectionFailure,
	NetGuidMismatch,
	NetChecksumMismatch,
};
} // namespace ENetworkFailure

/** Whether and how an actor or component ticks. */
struct FTickFunction
{
	/** Never ticks when false. */
	bool bCanEverTick = false;
	/** Ticks from BeginPlay on (when it can tick at all). */
	bool bStartWithTickEnabled = true;
	/** Also ticks while the world is paused. */
	bool bTickEvenWhenPaused = false;

	void SetTickFunctionEnable(bool bInEnabled) { bEnabled = bInEnabled; }
	bool IsTickFunctionEnabled() const { return bEnabled; }

private:
	friend class AActor;
	friend class UActorComponent;
	bool bEnabled = false;
};

struct FActorTickFunction : FTickFunction
{
};

struct FActorComponentTickFunction : FTickFunction
{
};

/** What happened to a key in one input event. */
enum EInputEvent : int
{
	IE_Pressed = 0,
	IE_Released = 1,
	IE_Repeat = 2,
	IE_DoubleClick = 3,
	IE_Axis = 4,
	IE_MAX = 5,
};

/** When the game viewport takes the mouse (captures it) on a click. */
UENUM()
enum class EMouseCaptureMode : uint8
{
	/** Never: the mouse stays with the widgets and the system. */
	NoCapture,
	/** For good on the first click, which itself is not passed to the game. */
	CapturePermanently,
	/** For good on the first click, which the game also gets. */
	CapturePermanently_IncludingInitialMouseDown,
	/** While any mouse button is held. */
	CaptureDuringMouseDown,
	/** While the right mouse button is held. */
	CaptureDuringRightMouseDown,
};

/** When the cursor is kept inside the game viewport. */
UENUM()
enum class EMouseLockMode : uint8
{
	DoNotLock,
	/** While the viewport holds the mouse capture. */
	LockOnCapture,
	LockAlways,
	/** While the viewport is in exclusive full screen. */
	LockInFullscreen,
};

/** Asked whether a pause may end; false keeps the game paused. */
DECLARE_DELEGATE_RetVal(bool, FCanUnpause);
