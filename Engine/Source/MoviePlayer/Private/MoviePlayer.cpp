/*
 * Puts a prepared widget over the game viewport during a map load and takes it away when the load
 * and the minimum time are over. The map-load events drive it: the first marks a load as running,
 * lets listeners set up a screen and plays it, the second marks the load as done. From then on
 * either that second event or a per-frame ticker ends the screen, whichever first finds
 * ShouldFinish true. StopMovie is the single way out, so removal, clearing the setup and the
 * finished event stay together.
 */
#include "MoviePlayer.h"

#include "Containers/Ticker.h"
#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Templates/UnrealTemplate.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/SWidget.h"

#include <climits>

namespace
{
// Above every widget the game puts on its viewport.
constexpr int32 LoadingScreenZOrder = INT_MAX;

class FGameMoviePlayerStandIn final : public IGameMoviePlayer
{
public:
	FGameMoviePlayerStandIn()
	{
		// The lambdas hold a bare this and their handles are not kept, which works because
		// GetMoviePlayer never destroys the player.
		FCoreUObjectDelegates::PreLoadMapWithContext.AddLambda([this](const FWorldContext&, const FString&) { OnPreLoadMap(); });
		FCoreUObjectDelegates::PostLoadMapWithWorld.AddLambda([this](UWorld*) { WaitForMovieToFinish(); });
	}

	void SetupLoadingScreen(const FLoadingScreenAttributes& InAttributes) override
	{
		// Invalid attributes leave an earlier setup in place; they do not clear it.
		if (InAttributes.IsValid())
		{
			Attributes = InAttributes;
		}
	}

	bool PlayMovie() override
	{
		if (bPlaying || !LoadingScreenIsPrepared() || !IsMoviePlayerEnabled())
		{
			return false;
		}
		// Widget and viewport are remembered apart from Attributes, so StopMovie removes what was
		// really added even if SetupLoadingScreen is called while the screen shows.
		Shown = Attributes.WidgetLoadingScreen;
		Viewport = GEngine ? GEngine->GameViewport.Get() : nullptr;
		if (Shown && Viewport.IsValid())
		{
			Viewport->AddViewportWidgetContent(Shown.ToSharedRef(), LoadingScreenZOrder);
		}
		// The movie counts as playing even with no widget or viewport to draw, so the finished
		// event still comes.
		bPlaying = true;
		StartTime = FApp::GetCurrentTime();
		// The screen's end is looked at once per frame, so every frame until then draws it.
		Ticker = FTSTicker::GetCoreTicker().AddTicker(TEXT("LoadingScreen"), 0.0f, [this](float) {
			// Tells StopMovie that it runs inside this callback and must leave the ticker's
			// removal to the return value.
			TGuardValue<bool> InTicker(bInTicker, true);
			if (bPlaying && ShouldFinish())
			{
				StopMovie();
			}
			return bPlaying;
		});
		return true;
	}

	void StopMovie() override
	{
		if (!bPlaying)
		{
			return;
		}
		// Cleared first, so a StopMovie call from a finished listener returns at once.
		bPlaying = false;
		if (Shown && Viewport.IsValid())
		{
			Viewport->RemoveViewportWidgetContent(Shown.ToSharedRef());
		}
		Shown.Reset();
		Viewport.Reset();
		// From its own callback the ticker goes by returning false.
		if (!bInTicker)
		{
			FTSTicker::RemoveTicker(Ticker);
		}
		Ticker.Reset();
		// A setup is for one load.
		Attributes = FLoadingScreenAttributes();
		// Sent last, after the setup is wiped, so a listener can set up a new screen here and keep
		// it.
		MoviePlaybackFinished.Broadcast();
	}

	void WaitForMovieToFinish(bool = false) override
	{
		// This does not block. If the minimum time is still running the screen stays, and the
		// ticker ends it in a later frame.
		bLoading = false;
		if (bPlaying && ShouldFinish())
		{
			StopMovie();
		}
	}

	bool IsLoadingFinished() const override { return !bLoading; }
	bool IsMovieCurrentlyPlaying() const override { return bPlaying; }
	bool LoadingScreenIsPrepared() const override { return Attributes.IsValid(); }
	void SetViewportDPIScale(float InViewportDPIScale) override { ViewportDPIScale = InViewportDPIScale; }
	float GetViewportDPIScale() const override { return ViewportDPIScale; }
	FOnPrepareLoadingScreen& OnPrepareLoadingScreen() override { return PrepareLoadingScreen; }
	FOnMoviePlaybackFinished& OnMoviePlaybackFinished() override { return MoviePlaybackFinished; }

private:
	void OnPreLoadMap()
	{
		if (!IsMoviePlayerEnabled())
		{
			return;
		}
		// Set before PlayMovie, so the ticker cannot end the screen while the load runs, even with
		// no minimum time.
		bLoading = true;
		PrepareLoadingScreen.Broadcast();
		PlayMovie();
	}

	bool ShouldFinish() const
	{
		if (bLoading || Attributes.bWaitForManualStop)
		{
			return false;
		}
		// With a minimum of 0.5 and a start at 100.0, the screen may go from 100.5 on. The default
		// of -1 is met at once.
		const double Elapsed = FApp::GetCurrentTime() - StartTime;
		return Elapsed >= double(Attributes.MinimumLoadingScreenDisplayTime);
	}

	FLoadingScreenAttributes Attributes;
	TSharedPtr<SWidget> Shown;
	// Weak, because the viewport may be destroyed while the screen shows; StopMovie then skips the
	// removal.
	TWeakObjectPtr<UGameViewportClient> Viewport;
	FTSTicker::FDelegateHandle Ticker;
	FOnPrepareLoadingScreen PrepareLoadingScreen;
	FOnMoviePlaybackFinished MoviePlaybackFinished;
	double StartTime = 0.0;
	float ViewportDPIScale = 1.0f;
	bool bPlaying = false;
	bool bLoading = false;
	bool bInTicker = false;
};

/** The player listens from the program's start, so every map load reaches it. */
IGameMoviePlayer* const GMoviePlayerAtStart = GetMoviePlayer();
} // namespace

IGameMoviePlayer* GetMoviePlayer()
{
	// Never destroyed: map loads may come while the program's statics go.
	static FGameMoviePlayerStandIn* const Player = new FGameMoviePlayerStandIn();
	return Player;
}

// Worked out anew at each call, so a changed command line counts from the next load.
bool IsMoviePlayerEnabled() { return !IsRunningCommandlet() && !FParse::Param(FCommandLine::Get(), TEXT("NoLoadingScreen")); }
