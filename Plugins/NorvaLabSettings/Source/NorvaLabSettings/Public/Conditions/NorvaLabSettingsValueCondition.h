#pragma once
// A tour step that asks the player to bring settings to given values: each
// goal is judged against the value its setting had when the step began, and
// stays met once met. The first goal may offer variants (another target value
// with its own line), a gamepad player may get goals of their own, and a step
// may wait for the focus to leave the last goal's row.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "GameplayTagContainer.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabSettingsValueCondition.generated.h"

class UNorvaLabEventSubsystem;
class UNorvaSettingsSubsystem;
struct FNorvaLabEventRecord;

UENUM(BlueprintType)
enum class ENorvaLabSettingsGoalKind : uint8
{
	Equals = 0,
	AtLeast = 1,
	Changed = 2,
	/** By Amount above the value at Begin, capped at a slider's maximum. */
	Raised = 3,
	Above = 4,
	NotEquals = 5,
};

USTRUCT(BlueprintType)
struct FNorvaLabSettingsGoal
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere)
	FGameplayTag Setting;

	UPROPERTY(EditAnywhere)
	ENorvaLabSettingsGoalKind Kind = ENorvaLabSettingsGoalKind::Equals;

	/** A value text as the settings model writes it. */
	UPROPERTY(EditAnywhere)
	FString Value;

	UPROPERTY(EditAnywhere)
	float Amount = 0.f;
};

USTRUCT(BlueprintType)
struct FNorvaLabSettingsVariant
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere)
	FString Value;

	UPROPERTY(EditAnywhere)
	FText Line;
};

UCLASS()
class UNorvaLabSettingsValueCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	/** The goals, unless the player uses a gamepad and GamepadGoals is not empty. */
	UPROPERTY(EditAnywhere)
	TArray<FNorvaLabSettingsGoal> Goals;

	/** Goals must be met one after the other. */
	UPROPERTY(EditAnywhere)
	bool bInOrder = false;

	/** Other target values for the first goal, each with its own line. */
	UPROPERTY(EditAnywhere)
	TArray<FNorvaLabSettingsVariant> Variants;

	UPROPERTY(EditAnywhere)
	TArray<FNorvaLabSettingsGoal> GamepadGoals;

	/** Shown while GamepadGoals are used. */
	UPROPERTY(EditAnywhere)
	FText GamepadLine;

	UPROPERTY(EditAnywhere)
	bool bNeedsGamepad = false;

	/** After the goals, the focus must leave the last goal's row. */
	UPROPERTY(EditAnywhere)
	bool bThenFocusAway = false;

	bool IsAvailable(const FNorvaLabConditionContext& Context, FText& OutReason) const override;
	void Prepare(const FNorvaLabConditionContext& Context) override;
	void Begin(const FNorvaLabConditionContext& Context) override;
	void End() override;
	FText GetLine() const override;
	int32 GetScriptVariant() const override;
	FString GetStatusText() const override;

	void HandleEventRecorded(const FNorvaLabEventRecord& Record);
	void Evaluate();
	bool IsGoalMet(int32 Index, const UNorvaSettingsSubsystem* SettingsSubsystem) const;
	bool HasFocusLeftLastGoal() const;

	/** GamepadGoals while they are used, else Goals. */
	const TArray<FNorvaLabSettingsGoal>& GetActiveGoals() const { return bUseGamepadGoals ? GamepadGoals : Goals; }
	/** Whether the active goal has been met since Begin; false before Begin. */
	bool IsGoalReached(int32 Index) const { return ReachedFlags.IsValidIndex(Index) && ReachedFlags[Index] != 0; }
	/** Whether the active goal has a reached flag (Begin ran for it). */
	bool HasGoalFlag(int32 Index) const { return ReachedFlags.IsValidIndex(Index); }

private:
	TWeakObjectPtr<UNorvaSettingsSubsystem> SettingsSubsystem;
	TWeakObjectPtr<UNorvaLabEventSubsystem> EventSubsystem;
	FDelegateHandle RecordHandle;
	FDelegateHandle CardsHandle;
	int32 PlayerIndex = -1;
	bool bUseGamepadGoals = false;
	TArray<FString> StartValues;
	TArray<FString> TargetValues;
	TArray<uint8> ReachedFlags;
	int32 VariantIndex = -1;
};
