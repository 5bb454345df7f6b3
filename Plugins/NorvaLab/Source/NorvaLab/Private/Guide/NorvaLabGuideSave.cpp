#include "Guide/NorvaLabGuideSave.h"

FNorvaLabChapterProgress& UNorvaLabGuideSave::FindOrAddProgress(FName ChapterId, int32 StepCount)
{
	const int32 Count = FMath::Max(StepCount, 0);
	for (FNorvaLabChapterProgress& Progress : Chapters)
	{
		if (Progress.ChapterId == ChapterId)
		{
			if (Progress.Steps.Num() != Count)
			{
				// The chapter changed since the save was written: its states no longer line up with its steps.
				Progress.Steps.Init(ENorvaLabStepState::ToDo, Count);
				Progress.bDone = false;
			}
			return Progress;
		}
	}
	FNorvaLabChapterProgress& Added = Chapters.AddDefaulted_GetRef();
	Added.ChapterId = ChapterId;
	Added.Steps.Init(ENorvaLabStepState::ToDo, Count);
	return Added;
}

const FNorvaLabChapterProgress* UNorvaLabGuideSave::FindProgress(FName ChapterId) const
{
	return Chapters.FindByPredicate([ChapterId](const FNorvaLabChapterProgress& Progress) { return Progress.ChapterId == ChapterId; });
}
