#pragma once
// Small pieces the chapter builders share: goals, variants, single path parts,
// base scripts for both key sets and the step prompt.

#include "Chapters/NorvaLabSettingsChapters.h"
#include "Conditions/NorvaLabSettingsValueCondition.h"
#include "Guide/NorvaLabGameConditions.h"

class UInputAction;

namespace NorvaLabSettings::ChapterParts
{
inline FNorvaLabSettingsGoal Goal(const FGameplayTag& Setting, ENorvaLabSettingsGoalKind Kind, const TCHAR* Value = TEXT(""), float Amount = 0.f)
{
	FNorvaLabSettingsGoal Result;
	Result.Setting = Setting;
	Result.Kind = Kind;
	Result.Value = Value;
	Result.Amount = Amount;
	return Result;
}

inline FNorvaLabSettingsVariant Variant(const TCHAR* Value, const FText& Line)
{
	FNorvaLabSettingsVariant Result;
	Result.Value = Value;
	Result.Line = Line;
	return Result;
}

inline FNorvaLabSettingsPathPart Part(ENorvaLabSettingsPathPartKind Kind, const TCHAR* Name)
{
	FNorvaLabSettingsPathPart Result;
	Result.Kind = Kind;
	Result.Name = FName(Name);
	return Result;
}

inline FNorvaLabSettingsPathPart PartWithRows(ENorvaLabSettingsPathPartKind Kind, TArray<FGameplayTag>&& Rows)
{
	FNorvaLabSettingsPathPart Result;
	Result.Kind = Kind;
	Result.Rows = MoveTemp(Rows);
	return Result;
}

/** A path target on one category's rows. */
inline void CategoryRows(UNorvaLabGuideStep* Step, const FGameplayTag& Category, TArray<FGameplayTag>&& Rows)
{
	NewPathTarget(Step, MakeCategoryPath(Category, {MakeRowPart(MoveTemp(Rows))}));
}

/** The step's keyboard and gamepad base scripts, both built by Phrase. */
inline void BaseScripts(UNorvaLabGuideStep* Step, const FTourPhrase& Phrase)
{
	Phrase(Step->KeyboardScript, FNorvaLabSettingsTourKeys::MakeKeyboard());
	Phrase(Step->GamepadScript, FNorvaLabSettingsTourKeys::MakeGamepad());
}

inline void SetCard(UNorvaLabGuideStep* Step, const TCHAR* Owner, const TCHAR* Member)
{
	Step->CardOwner = FName(Owner);
	Step->CardMember = FName(Member);
}

inline void SetPrompt(UNorvaLabGuideStep* Step, const TSoftObjectPtr<UInputAction>& Action, const FKey& KeyboardKey, const FKey& GamepadKey, const FText& Label)
{
	Step->PromptAction = Action;
	Step->PromptKeyboardKey = KeyboardKey;
	Step->PromptGamepadKey = GamepadKey;
	Step->PromptLabel = Label;
}

inline TSoftClassPtr<UUserWidget> ScreenClass(UClass* Class) { return TSoftClassPtr<UUserWidget>(Class); }

/** A step reached on the floor mark of the tag, which it points at; its script leaves Settings and walks there. */
inline UNorvaLabGuideStep* NewWalkToMarkStep(UNorvaLabGuideChapter* Chapter, const FText& Line, const FText& Hint, const TCHAR* MarkTag, bool bForward)
{
	UNorvaLabGuideStep* Step = NewStep(Chapter, Line, Hint);
	UNorvaLabNearActorCondition* Near = NewStepCondition<UNorvaLabNearActorCondition>(Step);
	Near->ActorTag = FName(MarkTag);
	Near->Radius = 100.f;
	UNorvaLabActorTarget* Mark = NewStepTarget<UNorvaLabActorTarget>(Step);
	Mark->ActorTag = FName(MarkTag);
	Mark->Label = NSLOCTEXT("NorvaLabSettingsChapters", "FloorMark", "Floor Mark");
	BaseScripts(Step, [bForward](FNorvaLabInputScript& S, const FNorvaLabSettingsTourKeys& K) {
		AddLeaveSettings(S, K);
		AddWalk(S, K, bForward);
	});
	return Step;
}
} // namespace NorvaLabSettings::ChapterParts
