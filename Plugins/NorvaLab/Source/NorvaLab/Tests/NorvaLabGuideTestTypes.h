#pragma once
// A product, chapters and a condition for the guide subsystem's tests.

#include "CoreMinimal.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "Products/NorvaLabProduct.h"
#include "NorvaLabGuideTestTypes.generated.h"

/** What the guide test product supplies and what it was told, shared by every instance. */
struct FNorvaLabGuideTestLog
{
	FName ProductId = "Lab";
	TArray<UNorvaLabGuideChapter*> Chapters;
	TArray<FText> Changes;
	/** Chapter ids HandleChapterStarted was called with, in order. */
	TArray<FName> Started;
	static FNorvaLabGuideTestLog& Get()
	{
		static FNorvaLabGuideTestLog Log;
		return Log;
	}
};

UCLASS()
class UNorvaLabGuideTestProduct : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return FNorvaLabGuideTestLog::Get().ProductId; }
	void AddChapters(UNorvaLabGuideSubsystem*, TArray<UNorvaLabGuideChapter*>& Chapters) override { Chapters.Append(FNorvaLabGuideTestLog::Get().Chapters); }
	void HandleChapterStarted(ULocalPlayer*, FName ChapterId) override { FNorvaLabGuideTestLog::Get().Started.Add(ChapterId); }
	void GetChapterChanges(ULocalPlayer*, FName, TArray<FText>& Changes) override { Changes.Append(FNorvaLabGuideTestLog::Get().Changes); }
};

/** A chapter that is unavailable for the reason it holds. */
UCLASS()
class UNorvaLabGuideTestSectionChapter : public UNorvaLabGuideChapter
{
	GENERATED_BODY()

public:
	FText GetUnavailableReason() const override { return Reason; }
	bool GetStatusOverride(FText& OutStatus, bool& bOutEmphasis) const override
	{
		OutStatus = StatusOverride;
		bOutEmphasis = false;
		return !StatusOverride.IsEmpty();
	}

	FText Reason;
	FText StatusOverride;
};

/** A condition the test reaches by hand, that tells how the guide called it. */
UCLASS()
class UNorvaLabGuideTestCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	bool IsAvailable(const FNorvaLabConditionContext&, FText& OutReason) const override
	{
		OutReason = UnavailableReason;
		return UnavailableReason.IsEmpty();
	}
	void Begin(const FNorvaLabConditionContext& Context) override
	{
		End();
		++Begins;
		bBegunRelaunched = Context.bRelaunched;
		if (bReachAtBegin || (bReachWhenRelaunched && Context.bRelaunched))
		{
			MarkReached();
		}
	}
	void End() override { ++Ends; }
	bool WaitsForRelaunch() const override { return bWaitsForRelaunch; }
	void GetChoices(TArray<FNorvaLabGuideChoice>& OutChoices) const override { OutChoices.Append(Choices); }
	void HandleChoice(FName ChoiceId) override { LastChoice = ChoiceId; }

	FText UnavailableReason;
	bool bReachAtBegin = false;
	bool bWaitsForRelaunch = false;
	bool bReachWhenRelaunched = false;
	TArray<FNorvaLabGuideChoice> Choices;
	FName LastChoice;
	int32 Begins = 0;
	int32 Ends = 0;
	bool bBegunRelaunched = false;
};
