#pragma once
// A chapter of the guided tour: an ordered list of steps.

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "Templates/SubclassOf.h"
#include "NorvaLabGuideChapter.generated.h"

class UNorvaLabGuideStep;

UCLASS(BlueprintType)
class UNorvaLabGuideChapter : public UDataAsset
{
	GENERATED_BODY()

public:
	/** Chapters with the id None are ignored. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName ChapterId;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Title;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Summary;

	/** Expected length, shown while no step has begun. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Duration;

	/** Empty: the chapter cannot start. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
	TArray<TObjectPtr<UNorvaLabGuideStep>> Steps;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bOffersLookDefaults = false;

	/** Stamped by the guide: the product that supplied the chapter. */
	UPROPERTY(Transient, BlueprintReadWrite)
	FName ProductId;

	/** Not empty: the chapter is unavailable for this reason. */
	virtual FText GetUnavailableReason() const;
	virtual bool HidesStepProgress() const;
	/** "Chapter {0} · {1}" with the number and the title. */
	virtual FText GetStepHeader(int32 ChapterNumber, int32 StepIndex) const;
	/** True replaces the chapter's status caption with OutStatus. */
	virtual bool GetStatusOverride(FText& OutStatus, bool& bOutEmphasis) const;
	/** A chapter end screen class to show instead of the default one; null for the default. */
	virtual UClass* GetEndScreenClass() const;
};
