#pragma once
// One player's progress through the tour, in the save slot "NorvaLabGuide".

#include "CoreMinimal.h"
#include "GameFramework/SaveGame.h"
#include "Guide/NorvaLabGuideTypes.h"
#include "NorvaLabGuideSave.generated.h"

UCLASS()
class UNorvaLabGuideSave : public USaveGame
{
	GENERATED_BODY()

public:
	/** The chapter running when the save was written. */
	UPROPERTY(SaveGame)
	FName ActiveChapter;

	UPROPERTY(SaveGame)
	int32 ActiveStep = -1;

	UPROPERTY(SaveGame)
	bool bWaitingForRelaunch = false;

	/** The player hid the guide's in-play user interface. */
	UPROPERTY(SaveGame)
	bool bHidden = false;

	/** In the order chapters were first touched. */
	UPROPERTY(SaveGame)
	TArray<FNorvaLabChapterProgress> Chapters;

	/**
	 * The chapter's entry, appended when missing; an entry whose step count no
	 * longer matches is reset to all ToDo and not done (its seconds stay).
	 */
	FNorvaLabChapterProgress& FindOrAddProgress(FName ChapterId, int32 StepCount);
	/** The chapter's entry, or null. */
	const FNorvaLabChapterProgress* FindProgress(FName ChapterId) const;
};
