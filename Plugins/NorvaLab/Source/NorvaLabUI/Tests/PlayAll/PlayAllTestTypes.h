#pragma once
// An autoplay that only records what the run asks of it and reports when a
// test says so; a screen that stays open on Back and counts it; a step that
// waits for the program to be started again.

#include "Autoplay/NorvaLabGuideAutoplay.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "PlayAllTestTypes.generated.h"

UCLASS()
class UPlayAllTestAutoplay : public UNorvaLabGuideAutoplay
{
	GENERATED_BODY()

public:
	bool PlayChapter(FName InChapterId, ULocalPlayer* InPlayer, bool bInGamepad, FNorvaLabOnAutoplayFinished InOnFinished,
		int32 InStopBeforeStep = -1) override
	{
		Calls.Add(FString::Printf(TEXT("PlayChapter %s gamepad=%d stop=%d"), *InChapterId.ToString(), int32(bInGamepad), InStopBeforeStep));
		Player = InPlayer;
		if (bAccept)
		{
			Pending = MoveTemp(InOnFinished);
		}
		return bAccept;
	}
	bool PlayActiveChapter(ULocalPlayer* InPlayer, bool bInGamepad, FNorvaLabOnAutoplayFinished InOnFinished) override
	{
		Calls.Add(FString::Printf(TEXT("PlayActiveChapter gamepad=%d"), int32(bInGamepad)));
		Player = InPlayer;
		if (bAccept)
		{
			Pending = MoveTemp(InOnFinished);
		}
		return bAccept;
	}
	void Stop() override
	{
		++Stops;
		Pending.Unbind();
	}
	/** Tells the run the chapter ended, as the autoplay does once. */
	void Report(bool bSucceeded, const FString& Message)
	{
		FNorvaLabOnAutoplayFinished Finished = MoveTemp(Pending);
		Pending.Unbind();
		Finished.ExecuteIfBound(bSucceeded, Message);
	}

	TArray<FString> Calls;
	bool bAccept = true;
	int32 Stops = 0;
	FNorvaLabOnAutoplayFinished Pending;
	TWeakObjectPtr<ULocalPlayer> Player;
};

UCLASS()
class UPlayAllTestBlockingScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	bool HandleBack() override
	{
		++Backs;
		return true;
	}
	int32 Backs = 0;
};

UCLASS()
class UPlayAllTestRelaunchCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	bool WaitsForRelaunch() const override { return true; }
};
