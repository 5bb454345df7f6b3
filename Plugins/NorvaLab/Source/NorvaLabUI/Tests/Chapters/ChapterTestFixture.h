#pragma once
// The menu fixture with tour chapters: products Alpha (and Beta) offering
// chapters whose steps are reached or skipped by hand, the guide and the
// guide UI subsystem of the game instance.

#include "Chapters/ChapterTestTypes.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Guide/NorvaLabGuideUISubsystem.h"
#include "Menus/MenuTestFixture.h"

class FChapterTest : public FMenuTest
{
protected:
	void SetUp() override
	{
		FMenuTest::SetUp();
		FChapterTestLog::Chapters().Reset();
	}
	void TearDown() override
	{
		FMenuTest::TearDown();
		FChapterTestLog::Chapters().Reset();
		Kept.Reset();
	}

	/** A chapter of the product with one hand-reached step per line. */
	UChapterTestChapter* AddChapter(FName ProductId, FName ChapterId, const TCHAR* Title, int32 StepCount)
	{
		UChapterTestChapter* Chapter = NewObject<UChapterTestChapter>();
		Kept.Emplace(Chapter);
		Chapter->ChapterId = ChapterId;
		Chapter->Title = FText::FromString(Title);
		Chapter->Summary = FText::FromString(FString(Title) + TEXT(" in a few steps."));
		for (int32 Index = 0; Index < StepCount; ++Index)
		{
			UNorvaLabGuideStep* Step = NewObject<UNorvaLabGuideStep>(Chapter);
			Step->Line = FText::FromString(FString::Printf(TEXT("%s step %d."), Title, Index + 1));
			Step->Hint = FText::FromString(FString::Printf(TEXT("%s hint %d."), Title, Index + 1));
			Step->Condition = NewObject<UMenuTestCondition>(Step);
			Chapter->Steps.Add(Step);
		}
		FChapterTestLog::Chapters().FindOrAdd(ProductId).Add(Chapter);
		return Chapter;
	}
	/** Registers Alpha (and Beta), starts the engine and closes the start screens. */
	void StartShowcase(bool bTwoProducts)
	{
		Register(UChapterTestProductA::StaticClass());
		if (bTwoProducts)
		{
			Register(UChapterTestProductB::StaticClass());
		}
		ASSERT_TRUE(Start());
		Frames(1);
		Stack()->CloseAllScreens();
	}
	UNorvaLabGuideSubsystem* Guide() const { return UNorvaLabGuideSubsystem::Get(Loop.GetGameInstance()); }
	UNorvaLabGuideUISubsystem* GuideUI() const { return UNorvaLabGuideUISubsystem::Get(Loop.GetGameInstance()); }
	/** Reaches the guide's running step. */
	void ReachStep() const
	{
		UNorvaLabGuideStep* Step = Guide()->GetActiveStep();
		ASSERT_TRUE(Step && Step->Condition);
		Step->Condition->MarkReached();
	}
	template <class T>
	T* TopScreen() const
	{
		return Cast<T>(Stack()->GetTopScreen());
	}

	TArray<TStrongObjectPtr<UNorvaLabGuideChapter>> Kept;
};
