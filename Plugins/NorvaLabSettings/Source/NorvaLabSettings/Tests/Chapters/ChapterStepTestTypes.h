/*
 * Compares a built guide chapter, step by step, with a table of expected rows. ExpectSteps walks
 * both in parallel and turns each target into one line through DescribeTarget, so a mismatch
 * prints as readable text. ConditionOf then gives typed access to condition fields the table has
 * no column for. It indexes Steps without a range check, so call it after ExpectSteps has compared
 * the step count.
 */
#pragma once
// Expected steps of a chapter as a table: line, hint, condition class, card,
// target and how many variant scripts, checked against a built chapter.

#include "ChapterTestText.h"
#include "Guide/NorvaLabGameConditions.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabWidgetPathTarget.h"
#include "Look/NorvaLabLookCondition.h"
#include "Targets/NorvaLabSettingsPathTarget.h"

#include <gtest/gtest.h>

struct FExpectedStep
{
	const char* Line;
	const char* Hint;
	UClass* Condition;
	/** "Owner/Member", or "/" for no card. */
	const char* Card;
	const char* Target;
	int32 Variants;
};

inline std::string DescribeTarget(const UNorvaLabGuideTarget* Target)
{
	if (const UNorvaLabSettingsPathTarget* Path = Cast<UNorvaLabSettingsPathTarget>(Target))
	{
		return ChapterTestText::Describe(Path->Parts);
	}
	if (const UNorvaLabActorTarget* Actor = Cast<UNorvaLabActorTarget>(Target))
	{
		// An unset tag prints as None and an unset class as "-", so the two ways to name an actor
		// stay apart in the text.
		return std::string("Actor ") + *Actor->ActorTag.ToString() + (Actor->ActorClass.IsNull() ? " -" : " class") + " '" + *Actor->Label.ToString() + "'";
	}
	if (const UNorvaLabLookTarget* Look = Cast<UNorvaLabLookTarget>(Target))
	{
		return std::string("Look ") + *Look->ScreenEntry.ToString();
	}
	if (const UNorvaLabWidgetPathTarget* Widgets = Cast<UNorvaLabWidgetPathTarget>(Target))
	{
		return "Widgets " + std::to_string(Widgets->Parts.Num());
	}
	return Target ? "other" : "none";
}

inline void ExpectSteps(const UNorvaLabGuideChapter* Chapter, std::initializer_list<FExpectedStep> Expected)
{
	// ASSERT returns from this function only; the calling test carries on after it.
	ASSERT_NE(Chapter, nullptr);
	ASSERT_EQ(Chapter->Steps.Num(), static_cast<int32>(Expected.size()));
	int32 Index = 0;
	for (const FExpectedStep& Want : Expected)
	{
		const UNorvaLabGuideStep* Step = Chapter->Steps[Index++];
		// Index was already raised above, so the trace counts steps from 1, as ConditionOf does.
		SCOPED_TRACE(testing::Message() << *Chapter->ChapterId.ToString() << " step " << Index);
		ASSERT_NE(Step, nullptr);
		EXPECT_EQ(Step->GetOuter(), Chapter);
		EXPECT_EQ(std::string(*Step->Line.ToString()), Want.Line);
		EXPECT_EQ(std::string(*Step->Hint.ToString()), Want.Hint);
		ASSERT_NE(Step->Condition, nullptr);
		EXPECT_EQ(Step->Condition->GetClass(), Want.Condition);
		EXPECT_EQ(Step->Condition->GetOuter(), Step);
		// Two unset names print as "None/None", which is what "/" in the table is turned into.
		EXPECT_EQ(std::string(*Step->CardOwner.ToString()) + "/" + *Step->CardMember.ToString(), std::string(Want.Card) == "/" ? "None/None" : Want.Card);
		ASSERT_NE(Step->Target, nullptr);
		EXPECT_EQ(Step->Target->GetOuter(), Step);
		EXPECT_EQ(DescribeTarget(Step->Target), Want.Target);
		EXPECT_FALSE(Step->KeyboardScript.Steps.IsEmpty());
		EXPECT_FALSE(Step->GamepadScript.Steps.IsEmpty());
		EXPECT_EQ(Step->KeyboardVariantScripts.Num(), Want.Variants);
		EXPECT_EQ(Step->GamepadVariantScripts.Num(), Want.Variants);
	}
}

template <typename T>
const T* ConditionOf(const UNorvaLabGuideChapter* Chapter, int32 StepNumber)
{
	const T* Condition = Cast<T>(Chapter->Steps[StepNumber - 1]->Condition);
	// A failed cast is reported with its step number, and null is still returned.
	EXPECT_NE(Condition, nullptr) << "step " << StepNumber;
	return Condition;
}
