#pragma once
// The movie player stand-in: the loading screen a game sets up while a map
// loads. There is no loading thread and no movie decoding: when a map load
// begins (the pre-load-map event) the player asks the game to prepare its
// screen (OnPrepareLoadingScreen), and a screen that was set up is put over
// the game viewport at once, so the frames around the load show it. Once
// the map has loaded (the post-load-map event) the screen stays until its
// minimum display time (frame time since it appeared) has passed, then goes
// (OnMoviePlaybackFinished) unless it waits for StopMovie. Each setup is
// for one load.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"

class SWidget;

enum EMoviePlaybackType
{
	MT_Normal = 0,
	MT_Looped,
	MT_LoadingLoop,
	MT_MAX
};

struct FLoadingScreenAttributes
{
	/** The widget shown while the map loads. */
	TSharedPtr<SWidget> WidgetLoadingScreen;
	/** Movies to play (none play here: the widget is what shows). */
	TArray<FString> MoviePaths;
	/** The screen ends once the load is done (and the minimum time has passed). */
	bool bAutoCompleteWhenLoadingCompletes = true;
	bool bMoviesAreSkippable = true;
	/** The screen stays until StopMovie. */
	bool bWaitForManualStop = false;
	bool bAllowInEarlyStartup = false;
	bool bAllowEngineTick = false;
	/** Seconds the screen shows at least; 0 or less: no minimum. */
	float MinimumLoadingScreenDisplayTime = -1.0f;
	EMoviePlaybackType PlaybackType = MT_Normal;

	/** A widget or a movie to show. */
	bool IsValid() const { return WidgetLoadingScreen.IsValid() || MoviePaths.Num() > 0; }
};

class IGameMoviePlayer
{
public:
	virtual ~IGameMoviePlayer() = default;

	/** The screen for the next load (or for PlayMovie); invalid attributes are ignored. */
	virtual void SetupLoadingScreen(const FLoadingScreenAttributes& InLoadingScreenAttributes) = 0;
	/** Shows the screen set up; false when none is, or one already shows. */
	virtual bool PlayMovie() = 0;
	/** Ends the screen now. */
	virtual void StopMovie() = 0;
	/** The load is over: the screen goes as its attributes say (the engine's map loading calls this after the map loaded). */
	virtual void WaitForMovieToFinish(bool bAllowEngineTick = false) = 0;
	/** No load is in progress. */
	virtual bool IsLoadingFinished() const = 0;
	/** A loading screen shows. */
	virtual bool IsMovieCurrentlyPlaying() const = 0;
	/** A screen is set up for the next load. */
	virtual bool LoadingScreenIsPrepared() const = 0;
	/** The scale the screen's widget is laid out with (the game viewport's DPI scale). */
	virtual void SetViewportDPIScale(float InViewportDPIScale) = 0;
	virtual float GetViewportDPIScale() const = 0;

	/** A load begins: the game sets up its screen now. */
	DECLARE_EVENT(IGameMoviePlayer, FOnPrepareLoadingScreen)
	virtual FOnPrepareLoadingScreen& OnPrepareLoadingScreen() = 0;
	/** A screen that showed has gone. */
	DECLARE_EVENT(IGameMoviePlayer, FOnMoviePlaybackFinished)
	virtual FOnMoviePlaybackFinished& OnMoviePlaybackFinished() = 0;
};

/** The movie player; made on first use (the program's start) and never destroyed. */
IGameMoviePlayer* GetMoviePlayer();
/** The movie player shows loading screens: not with -NoLoadingScreen on the command line, nor in a commandlet. */
bool IsMoviePlayerEnabled();
