#include "Subtitles/NorvaSettingsSubtitleQueue.h"

#include "Misc/StringUtils.h"

#include <algorithm>

IMPLEMENT_STRUCT(FNorvaSettingsSubtitleCue)
{
	constexpr EPropertyFlags EditReadWrite = CPF_Edit | CPF_BlueprintVisible;
	UPROPERTY_REG(Text, EditReadWrite);
	UPROPERTY_REG(Speaker, EditReadWrite);
	UPROPERTY_REG(SpeakerColor, EditReadWrite);
}

namespace
{
double Clamp01(double Value)
{
	return std::min(std::max(Value, 0.0), 1.0);
}
} // namespace

float FNorvaSettingsQueuedSubtitle::GetOpacity(double Time) const
{
	const double Rate = 1.0 / FNorvaSettingsSubtitleQueue::FadeSeconds;
	const double FadeIn = bReplaced ? 1.0 : Clamp01((Time - QueuedTime) * Rate);
	if (!bHasEnd)
	{
		return float(std::min(1.0, FadeIn));
	}
	const double FadeOut = Clamp01((EndTime + FNorvaSettingsSubtitleQueue::FadeSeconds - Time) * Rate);
	return float(std::min(FadeIn, FadeOut));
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
	Line.NaturalEnd = Now + std::max(MinimumSeconds, Characters / CharactersPerSecond);
	if (Duration > 0.0)
	{
		Line.RequestedEnd = Now + Duration;
		Line.bHasRequestedEnd = true;
		Line.EndTime = std::max(Line.RequestedEnd, Line.NaturalEnd);
		Line.bHasEnd = true;
	}

	// A cue arriving just before (or after) the previous timed line's requested end continues it on the same line.
	const FNorvaSettingsQueuedSubtitle* Last = Lines.empty() ? nullptr : &Lines.back();
	const bool bReplaces = Last && Last->bHasRequestedEnd && Now >= Last->RequestedEnd - FadeSeconds &&
						   (!Last->bHasEnd || Now < Last->EndTime + FadeSeconds);
	if (bReplaces)
	{
		Line.LineNumber = Last->LineNumber;
		Line.bReplaced = true;
		Lines.pop_back();
	}
	else
	{
		Line.LineNumber = NextLineNumber++;
		// With the new line, at most two show.
		if (Lines.size() > 1)
		{
			Lines.erase(Lines.begin(), Lines.end() - 1);
		}
	}
	Lines.push_back(std::move(Line));
	return Lines.back().CueId;
}

int32 FNorvaSettingsSubtitleQueue::Prune(double Now)
{
	const size_t Before = Lines.size();
	Lines.erase(std::remove_if(Lines.begin(), Lines.end(),
					[Now](const FNorvaSettingsQueuedSubtitle& Line) { return Line.bHasEnd && Line.EndTime + FadeSeconds <= Now; }),
		Lines.end());
	return int32(Before - Lines.size());
}

void FNorvaSettingsSubtitleQueue::Stop(FNorvaSettingsQueuedSubtitle& Line, double Now)
{
	Line.RequestedEnd = Line.bHasRequestedEnd ? std::min(Line.RequestedEnd, Now) : Now;
	// The line stays for its reading time; one that already ended keeps its earlier end.
	const double ReadEnd = std::max(Now, Line.NaturalEnd);
	Line.EndTime = Line.bHasEnd ? std::min(Line.EndTime, ReadEnd) : ReadEnd;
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
		Line->EndTime = std::max(Line->RequestedEnd, Line->NaturalEnd);
		Line->bHasRequestedEnd = true;
		Line->bHasEnd = true;
	}
	else
	{
		Line->bHasRequestedEnd = false;
		Line->bHasEnd = false;
	}
	return true;
}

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
