/*
 * Holds a chapter's plain answers; an empty unavailable reason is what the guide subsystem reads
 * as available.
 */
#include "Guide/NorvaLabGuideChapter.h"

#include "Guide/NorvaLabGuideStep.h"

FText UNorvaLabGuideChapter::GetUnavailableReason() const { return FText(); }

bool UNorvaLabGuideChapter::HidesStepProgress() const { return false; }

// The second argument is ignored, so the header stays the same through the chapter.
FText UNorvaLabGuideChapter::GetStepHeader(int32 ChapterNumber, int32) const
{
	return FText::Format(NSLOCTEXT("NorvaLabGuideChapter", "StepHeader", "Chapter {0} · {1}"), FText::AsNumber(ChapterNumber), Title);
}

bool UNorvaLabGuideChapter::GetStatusOverride(FText&, bool&) const { return false; }

UClass* UNorvaLabGuideChapter::GetEndScreenClass() const { return nullptr; }
