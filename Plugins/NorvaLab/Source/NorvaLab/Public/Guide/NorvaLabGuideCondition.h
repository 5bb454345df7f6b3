#pragma once
// What ends a guide step. The guide begins a condition when its step starts
// and ends it when the step stops; in between the condition reports once,
// through MarkReached.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "UObject/Object.h"
#include "Guide/NorvaLabGuideTypes.h"
#include "NorvaLabGuideCondition.generated.h"

DECLARE_DELEGATE(FNorvaLabOnConditionReached);

UCLASS(Abstract, EditInlineNew, DefaultToInstanced, BlueprintType)
class UNorvaLabGuideCondition : public UObject
{
	GENERATED_BODY()

public:
	/** False skips the step at once; the reason goes into the chapter summary. */
	virtual bool IsAvailable(const FNorvaLabConditionContext& Context, FText& OutReason) const;
	/** Settles device-dependent choices before the step begins. */
	virtual void Prepare(const FNorvaLabConditionContext& Context);
	/** Starts watching; may report at once. */
	virtual void Begin(const FNorvaLabConditionContext& Context);
	/** Stops watching; safe when not begun. */
	virtual void End();
	/** Replaces the step's line when not empty. */
	virtual FText GetLine() const;
	/** 1 or more picks that variant of the step's scripts (when it exists). */
	virtual int32 GetScriptVariant() const;
	virtual bool GetCard(FName& OutOwner, FName& OutMember) const;
	/** Appends the choice buttons the step offers. */
	virtual void GetChoices(TArray<FNorvaLabGuideChoice>& OutChoices) const;
	virtual void HandleChoice(FName ChoiceId);
	/** The step is reached only after the program has been started again. */
	virtual bool WaitsForRelaunch() const;
	virtual ENorvaLabConditionStatus GetStatus(FText& OutDetail) const;
	/** A plain line for developers (the unattended run's report). */
	virtual FString GetStatusText() const;

	/** Reports the condition as reached: at most once per Begin, and never while not begun. */
	void MarkReached();

	/** Whether the context's player uses a gamepad now; false without a player or its input-device subsystem. */
	static bool IsGamepadPlayer(const FNorvaLabConditionContext& Context);

	/** Bound by the guide while the step runs. */
	FNorvaLabOnConditionReached OnReached;
	/** Set by MarkReached; cleared by the guide before Begin. */
	bool bReached = false;
	/** Set by the guide before Begin, cleared before End. */
	bool bBegun = false;
};
