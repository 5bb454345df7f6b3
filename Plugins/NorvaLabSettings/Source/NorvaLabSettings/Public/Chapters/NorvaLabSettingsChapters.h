#pragma once
// The settings product's guided tour, built in code: nine chapters of steps,
// each step with its condition, target, card, prompt and the autoplay scripts
// that play it on keyboard and on gamepad. Nothing here keeps state: every
// call builds new objects.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideStep.h"
#include "InputCoreTypes.h"
#include "NorvaLabInputScript.h"
#include "Targets/NorvaLabSettingsPathTarget.h"
#include "Containers/Aliases.h"
#include "UObject/Object.h"

class UNorvaLabEventCondition;
class UNorvaLabSettingsValueCondition;
struct FNorvaLabSettingsGoal;
struct FNorvaLabSettingsVariant;

/** The keys a tour script presses for one input method. */
struct FNorvaLabSettingsTourKeys
{
	bool bGamepad = false;
	FKey Menu;
	FKey Up;
	FKey Down;
	FKey Left;
	FKey Right;
	FKey Accept;
	FKey Back;
	FKey Apply;
	FKey NextCategory;
	FKey Profiles;
	/** The tour's Next choice: the key its key hint shows. */
	FKey Next;
	/** Opens the engine panel. */
	FKey Lab;
	FKey Interact;
	FKey Sprint;
	FKey Crouch;
	FKey MoveForward;
	FKey MoveRight;
	/** Vertical look. */
	FKey Look;
	/** Sent on Look to look up. */
	float LookValue = 0.f;

	/** Built once, on first use, and kept until exit. */
	static const FNorvaLabSettingsTourKeys& MakeKeyboard();
	static const FNorvaLabSettingsTourKeys& MakeGamepad();
};

namespace NorvaLabSettings
{
/** Appends one script phrase's input steps, built with a key set. */
using FTourPhrase = TFunction<void(FNorvaLabInputScript&, const FNorvaLabSettingsTourKeys&)>;

/** Appends the nine chapters in tour order, new objects made in Outer on every call. */
void BuildChapters(UObject* Outer, TArray<UNorvaLabGuideChapter*>& Chapters);

UNorvaLabGuideChapter* BuildFirstStepsChapter(UObject* Outer);
UNorvaLabGuideChapter* BuildKeepOrRevertChapter(UObject* Outer);
UNorvaLabGuideChapter* BuildSavedChapter(UObject* Outer);
UNorvaLabGuideChapter* BuildGraphicsAndComfortChapter(UObject* Outer);
UNorvaLabGuideChapter* BuildAudioAndLanguageChapter(UObject* Outer);
UNorvaLabGuideChapter* BuildControlsChapter(UObject* Outer);
UNorvaLabGuideChapter* BuildAccessibilityChapter(UObject* Outer);
UNorvaLabGuideChapter* BuildMakeItYoursChapter(UObject* Outer);
UNorvaLabGuideChapter* BuildForDevelopersChapter(UObject* Outer);

/** The chapter ids, made once at module load. */
extern const FName FirstStepsChapterId;
extern const FName KeepOrRevertChapterId;
extern const FName SavedChapterId;
extern const FName GraphicsAndComfortChapterId;
extern const FName AudioAndLanguageChapterId;
extern const FName ControlsChapterId;
extern const FName AccessibilityChapterId;
extern const FName MakeItYoursChapterId;
extern const FName ForDevelopersChapterId;

UNorvaLabGuideChapter* NewChapter(UObject* Outer, FName ChapterId, const FText& Title, const FText& Summary, const FText& Duration);
/** The new step, already appended to the chapter's steps; null without a chapter. */
UNorvaLabGuideStep* NewStep(UNorvaLabGuideChapter* Chapter, const FText& Line, const FText& Hint);

/** A new condition made inside the step and stored as its condition; null without a step. */
template <typename ConditionType>
ConditionType* NewStepCondition(UNorvaLabGuideStep* Step)
{
	if (!Step)
	{
		return nullptr;
	}
	ConditionType* Condition = NewObject<ConditionType>(Step);
	Step->Condition = Condition;
	return Condition;
}

/** An event condition on Owner's Event; the step's card becomes the same pair. */
UNorvaLabEventCondition* NewEventCondition(UNorvaLabGuideStep* Step, FName OwnerClassName, FName EventName);
/** A value condition holding Goals and Variants; the step's card becomes the subsystem's OnSettingChanged. */
UNorvaLabSettingsValueCondition* NewValueCondition(UNorvaLabGuideStep* Step, TArray<FNorvaLabSettingsGoal>&& Goals, TArray<FNorvaLabSettingsVariant>&& Variants);

/** A new target made inside the step and stored as its target; null without a step. */
template <typename TargetType>
TargetType* NewStepTarget(UNorvaLabGuideStep* Step)
{
	if (!Step)
	{
		return nullptr;
	}
	TargetType* Target = NewObject<TargetType>(Step);
	Step->Target = Target;
	return Target;
}

UNorvaLabSettingsPathTarget* NewPathTarget(UNorvaLabGuideStep* Step, TArray<FNorvaLabSettingsPathPart>&& Parts);

/** The Settings entry of the pause menu, then the category tab, then ExtraParts. */
TArray<FNorvaLabSettingsPathPart> MakeCategoryPath(const FGameplayTag& CategoryTag, TArray<FNorvaLabSettingsPathPart>&& ExtraParts = {});
FNorvaLabSettingsPathPart MakeRowPart(TArray<FGameplayTag>&& Rows);

/** One more variant script per input method, each filled by Phrase with that method's key set. */
void AddVariantScripts(UNorvaLabGuideStep* Step, const FTourPhrase& Phrase);

// Script phrases shared by the chapters. Entry and row arguments are the names
// the widgets bear without their "Entry." or "Row." prefix.
void AddFocusEntry(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K, FName EntryWidget, bool bUpFirst);
void AddOpenSettings(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K);
void AddOpenPauseEntry(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K, FName Entry);
void AddBackToSettings(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K);
void AddGoToRow(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K, const FGameplayTag& Tag, bool bFromBottom);
/** A row named by something other than a setting tag, such as an input mapping. */
void AddGoToRow(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K, FName RowItem, bool bFromBottom);
void AddWiggle(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K, int32 Count);
void AddApply(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K);
void AddLeaveSettings(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K);
void AddConfirmDialog(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K);
void AddWalk(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K, bool bForward);
void AddAcknowledgeNext(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K);
void AddSwapJumpKey(FNorvaLabInputScript& Script, const FNorvaLabSettingsTourKeys& K, bool bStepRight);

/** The widget names the autoplay looks up: "Entry." and "Row." followed by the name. */
FName EntryWidgetName(FName Entry);
FName RowWidgetName(FName RowItem);
} // namespace NorvaLabSettings
