/*
 * Keeps the subtitle lines on show and works out when each one ends and how opaque it is. Adding a
 * cue gives it a reading time from its length, then either continues the last line or starts a new
 * one and drops the oldest. Stopping or retiming moves a line's end, and pruning removes it once
 * its fade is over. Callers pass in the current time, so one clock must serve every call.
 */
#include "Subtitles/NorvaSettingsSubtitleQueue.h"

#include "Misc/StringUtils.h"

namespace
{
double Clamp01(double Value)
{
	return FMath::Min(FMath::Max(Value, 0.0), 1.0);
}
} // namespace

float FNorvaSettingsQueuedSubtitle::GetOpacity(double Time) const
{
	const double Rate = 1.0 / FNorvaSettingsSubtitleQueue::FadeSeconds;
	// A replacing line takes over a place already on screen, so it starts at full opacity.
	const double FadeIn = bReplaced ? 1.0 : Clamp01((Time - QueuedTime) * Rate);
	if (!bHasEnd)
	{
		return float(FMath::Min(1.0, FadeIn));
	}
	// Full until EndTime, then falls to 0 over FadeSeconds; halfway through the fade it gives 0.5.
	const double FadeOut = Clamp01((EndTime + FNorvaSettingsSubtitleQueue::FadeSeconds - Time) * Rate);
	return float(FMath::Min(FadeIn, FadeOut));
}

FNorvaSettingsSubtitleCue FNorvaSettingsQueuedSubtitle::GetCue() const
{
	FNorvaSettingsSubtitleCue Cue;
	Cue.Text = Text;
	Cue.Speaker = Speaker;
	Cue.SpeakerColor = SpeakerColor;
	return Cue;
}

void FNorvaSettingsSubtitleQueue::SetTiming(double InMinimumSeconds, double InCharactersPerSecond)
{
	MinimumSeconds = InMinimumSeconds;
	CharactersPerSecond = InCharactersPerSecond;
}

int32 FNorvaSettingsSubtitleQueue::Add(const FNorvaSettingsSubtitleCue& Cue, double Duration, double Now)
{
	FNorvaSettingsQueuedSubtitle Line;
	Line.CueId = NextCueId++;
	Line.Text = Cue.Text;
	Line.Speaker = Cue.Speaker;
	Line.SpeakerColor = Cue.SpeakerColor;
	Line.QueuedTime = Now;
	const double Characters = double(StringUtils::CodePointCount(Cue.Text.ToString()));
	// With a minimum of 1 second and 20 characters per second, 60 characters get 3 seconds.
	// CharactersPerSecond is a divisor and must be above 0.
	Line.NaturalEnd = Now + FMath::Max(MinimumSeconds, Characters / CharactersPerSecond);
	// A duration of 0 or less leaves the line open until it is stopped or given an end.
	if (Duration > 0.0)
	{
		Line.RequestedEnd = Now + Duration;
		Line.bHasRequestedEnd = true;
		Line.EndTime = FMath::Max(Line.RequestedEnd, Line.NaturalEnd);
		Line.bHasEnd = true;
	}

	// A cue arriving just before (or after) the previous timed line's requested end continues it on the same line.
	const FNorvaSettingsQueuedSubtitle* Last = Lines.IsEmpty() ? nullptr : &Lines.Last();
	const bool bReplaces = Last && Last->bHasRequestedEnd && Now >= Last->RequestedEnd - FadeSeconds &&
						   (!Last->bHasEnd || Now < Last->EndTime + FadeSeconds);
	if (bReplaces)
	{
		// Copied before Pop, which leaves Last dangling.
		Line.LineNumber = Last->LineNumber;
		Line.bReplaced = true;
		Lines.Pop();
	}
	else
	{
		Line.LineNumber = NextLineNumber++;
		// With the new line, at most two show.
		if (Lines.Num() > 1)
		{
			Lines.RemoveAt(0, Lines.Num() - 1);
		}
	}
	return Lines.Add_GetRef(MoveTemp(Line)).CueId;
}

int32 FNorvaSettingsSubtitleQueue::Prune(double Now)
{
	// The fade counts as showing time, so a line goes when its opacity reaches 0.
	return Lines.RemoveAll([Now](const FNorvaSettingsQueuedSubtitle& Line) { return Line.bHasEnd && Line.EndTime + FadeSeconds <= Now; });
}

void FNorvaSettingsSubtitleQueue::Stop(FNorvaSettingsQueuedSubtitle& Line, double Now)
{
	Line.RequestedEnd = Line.bHasRequestedEnd ? FMath::Min(Line.RequestedEnd, Now) : Now;
	// The line stays for its reading time; one that already ended keeps its earlier end.
	const double ReadEnd = FMath::Max(Now, Line.NaturalEnd);
	// A line queued at 0 with a natural end of 3 and stopped at 1 stays until 3; stopped at 5, it
	// ends at 5.
	Line.EndTime = Line.bHasEnd ? FMath::Min(Line.EndTime, ReadEnd) : ReadEnd;
	Line.bHasRequestedEnd = true;
	Line.bHasEnd = true;
}

bool FNorvaSettingsSubtitleQueue::StopCue(int32 CueId, double Now)
{
	FNorvaSettingsQueuedSubtitle* Line = FindMutable(CueId);
	if (!Line)
	{
		return false;
	}
	Stop(*Line, Now);
	return true;
}

void FNorvaSettingsSubtitleQueue::StopAll(double Now)
{
	for (FNorvaSettingsQueuedSubtitle& Line : Lines)
	{
		Stop(Line, Now);
	}
}

bool FNorvaSettingsSubtitleQueue::SetEnd(int32 CueId, double Duration, double Now)
{
	FNorvaSettingsQueuedSubtitle* Line = FindMutable(CueId);
	if (!Line)
	{
		return false;
	}
	if (Duration > 0.0)
	{
		Line->RequestedEnd = Now + Duration;
		Line->EndTime = FMath::Max(Line->RequestedEnd, Line->NaturalEnd);
		Line->bHasRequestedEnd = true;
		Line->bHasEnd = true;
	}
	else
	{
		// No duration reopens the line, even one that was already fading.
		Line->bHasRequestedEnd = false;
		Line->bHasEnd = false;
	}
	return true;
}

// The pointer is good until Lines next changes.
const FNorvaSettingsQueuedSubtitle* FNorvaSettingsSubtitleQueue::FindLine(int32 CueId) const
{
	for (const FNorvaSettingsQueuedSubtitle& Line : Lines)
	{
		if (Line.CueId == CueId)
		{
			return &Line;
		}
	}
	return nullptr;
}

FNorvaSettingsQueuedSubtitle* FNorvaSettingsSubtitleQueue::FindMutable(int32 CueId)
{
	return const_cast<FNorvaSettingsQueuedSubtitle*>(FindLine(CueId));
}
