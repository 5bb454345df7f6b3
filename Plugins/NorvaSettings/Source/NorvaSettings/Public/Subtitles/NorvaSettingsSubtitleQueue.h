#pragma once
// The subtitle lines on screen or fading, with the rules for how long a line
// stays (reading speed), when a new line takes the place of the previous one
// and how many lines show at once. Plain data on the game thread; the
// subtitle subsystem owns one queue and supplies the time.

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "UObject/Object.h"

/** One subtitle a caller asks to show. */
USTRUCT(BlueprintType)
struct FNorvaSettingsSubtitleCue
{
	USTRUCT_BODY(FNorvaSettingsSubtitleCue, "NorvaSettings")

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FText Text;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FText Speaker;

	/** Alpha 0 or less: the speaker has no colour of its own. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FLinearColor SpeakerColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
};

/** One line of the queue. Times are the subsystem's seconds. */
struct FNorvaSettingsQueuedSubtitle
{
	int32 CueId = 0;
	FText Text;
	FText Speaker;
	FLinearColor SpeakerColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
	double QueuedTime = 0.0;
	/** Without an end the line stays until it is stopped. */
	double EndTime = 0.0;
	bool bHasEnd = false;
	/** Queued time plus the reading time of the text. */
	double NaturalEnd = 0.0;
	/** Queued time plus the duration the caller asked for. */
	double RequestedEnd = 0.0;
	bool bHasRequestedEnd = false;
	/** The on-screen line; a replacing line keeps the number of the one it replaced. */
	int32 LineNumber = 0;
	/** Took the previous line's place, so it shows at once without a fade-in. */
	bool bReplaced = false;

	/** 0.1 s fade-in (none when replaced) and 0.1 s fade-out from the end. */
	float GetOpacity(double Time) const;
	/** The cue this line was made from. */
	FNorvaSettingsSubtitleCue GetCue() const;
};

class FNorvaSettingsSubtitleQueue
{
public:
	/** Fade length, and the window around a timed line's requested end in which a new cue replaces it. */
	static constexpr double FadeSeconds = 0.1;

	/** Queues the cue at Now; Duration 0 or less keeps it until stopped. Returns the cue id. */
	int32 Add(const FNorvaSettingsSubtitleCue& Cue, double Duration, double Now);
	/** Removes lines whose fade-out is over; returns how many. */
	int32 Prune(double Now);
	/** Ends the line at Now, but not before its reading time; false when no line has the id. */
	bool StopCue(int32 CueId, double Now);
	/** Ends every line as StopCue does. */
	void StopAll(double Now);
	/** Re-times a line: Duration > 0 from Now (not before its reading time), else until stopped. */
	bool SetEnd(int32 CueId, double Duration, double Now);

	const TArray<FNorvaSettingsQueuedSubtitle>& GetLines() const { return Lines; }
	const FNorvaSettingsQueuedSubtitle* FindLine(int32 CueId) const;

	/** Applied at Initialize; reading time is max(MinimumSeconds, characters / CharactersPerSecond). */
	void SetTiming(double InMinimumSeconds, double InCharactersPerSecond);
	double GetMinimumSeconds() const { return MinimumSeconds; }
	double GetCharactersPerSecond() const { return CharactersPerSecond; }

private:
	FNorvaSettingsQueuedSubtitle* FindMutable(int32 CueId);
	static void Stop(FNorvaSettingsQueuedSubtitle& Line, double Now);

	TArray<FNorvaSettingsQueuedSubtitle> Lines;
	int32 NextCueId = 1;
	int32 NextLineNumber = 1;
	double MinimumSeconds = 1.5;
	double CharactersPerSecond = 17.0;
};
