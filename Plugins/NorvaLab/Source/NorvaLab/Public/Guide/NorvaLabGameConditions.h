#pragma once
// The ready-made guide conditions of the showcase game and the actor target:
// a "Next" choice, a console value, a recorded engine event, an input action,
// standing near a tagged actor, a copied code line, a restart of the
// program, and a hands-free sprint with a look upwards.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "EnhancedInputComponent.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "Guide/NorvaLabGuideTarget.h"
#include "Guide/NorvaLabPolledCondition.h"
#include "Misc/Optional.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabGameConditions.generated.h"

class UInputAction;
class UNorvaLabEventSubsystem;
struct FInputActionInstance;
struct FNorvaLabEventRecord;

UCLASS()
class UNorvaLabAcknowledgeCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	void GetChoices(TArray<FNorvaLabGuideChoice>& OutChoices) const override;
	void HandleChoice(FName ChoiceId) override;
};

UCLASS()
class UNorvaLabConsoleValueCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	bool IsAvailable(const FNorvaLabConditionContext& Context, FText& OutReason) const override;
	void Begin(const FNorvaLabConditionContext& Context) override;
	void End() override;
	void BeginDestroy() override;

	/** The console variable's name. */
	UPROPERTY(EditAnywhere)
	FString Variable;
	/** The wanted value: a number, or a word compared ignoring case. */
	UPROPERTY(EditAnywhere)
	FString Value;

private:
	void Check();
	FDelegateHandle ChangedHandle;
};

UCLASS()
class UNorvaLabEventCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	void Begin(const FNorvaLabConditionContext& Context) override;
	void End() override;
	FString GetStatusText() const override;
	void BeginDestroy() override;

	/** None: any owner. */
	UPROPERTY(EditAnywhere)
	FName Owner;
	UPROPERTY(EditAnywhere)
	FName Event;
	/** Empty: any; otherwise the record's first pin value, ignoring case. */
	UPROPERTY(EditAnywhere)
	FString FirstPinValue;

protected:
	void HandleRecord(const FNorvaLabEventRecord& Record);

	TWeakObjectPtr<UNorvaLabEventSubsystem> Events;
	FDelegateHandle RecordedHandle;
	int32 PlayerIndex = -1;
};

UCLASS()
class UNorvaLabInputActionCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	bool IsAvailable(const FNorvaLabConditionContext& Context, FText& OutReason) const override;
	void Begin(const FNorvaLabConditionContext& Context) override;
	void End() override;
	void BeginDestroy() override;
	/** Whether this input of the action counts; every one does here. */
	virtual bool AcceptsAction(const FInputActionInstance& Instance) const;

	UPROPERTY(EditAnywhere)
	TSoftObjectPtr<UInputAction> Action;
	UPROPERTY(EditAnywhere)
	ETriggerEvent TriggerEvent = ETriggerEvent::Triggered;

protected:
	void HandleAction(const FInputActionInstance& Instance);

	TWeakObjectPtr<UEnhancedInputComponent> BoundComponent;
	TWeakObjectPtr<ULocalPlayer> BoundPlayer;
	uint32 BindingHandle = 0;
};

UCLASS()
class UNorvaLabPanelCopyCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	void Prepare(const FNorvaLabConditionContext& Context) override;
	void Begin(const FNorvaLabConditionContext& Context) override;
	void End() override;
	FText GetLine() const override;
	int32 GetScriptVariant() const override;
	void GetChoices(TArray<FNorvaLabGuideChoice>& OutChoices) const override;
	void HandleChoice(FName ChoiceId) override;
	FString GetStatusText() const override;
	void BeginDestroy() override;

	/** The step's line on a gamepad, where nothing can be copied. */
	UPROPERTY(EditAnywhere)
	FText GamepadLine;

	bool bGamepad = false;

protected:
	void HandlePlayerEvent(int32 LocalPlayerIndex);

	TWeakObjectPtr<UNorvaLabEventSubsystem> Events;
	FDelegateHandle PlayerEventHandle;
	int32 PlayerIndex = -1;
};

UCLASS()
class UNorvaLabRelaunchCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	bool WaitsForRelaunch() const override;
	void Begin(const FNorvaLabConditionContext& Context) override;
};

UCLASS()
class UNorvaLabNearActorCondition : public UNorvaLabPolledCondition
{
	GENERATED_BODY()

public:
	bool IsReachedNow(const FNorvaLabConditionContext& Context) override;
	FString GetStatusText() const override;

	UPROPERTY(EditAnywhere)
	FName ActorTag;
	/** Centimetres, in the horizontal plane. */
	UPROPERTY(EditAnywhere)
	float Radius = 100.0f;

	/** The horizontal distance from the player's pawn to the first tagged actor; unset without either. */
	TOptional<float> GetDistance(const FNorvaLabConditionContext& Context) const;
};

UCLASS()
class UNorvaLabSprintLookCondition : public UNorvaLabPolledCondition
{
	GENERATED_BODY()

public:
	void Begin(const FNorvaLabConditionContext& Context) override;
	bool IsReachedNow(const FNorvaLabConditionContext& Context) override;
	FString GetStatusText() const override;

	/** How long the sprint must go on with its keys up. */
	UPROPERTY(EditAnywhere)
	float Seconds = 1.0f;
	/** How far above its start the view must rise. */
	UPROPERTY(EditAnywhere)
	float PitchDegrees = 3.0f;

	double SprintStart = -1.0;
	double SecondsHeld = 0.0;
	bool bLookedUp = false;
	bool bKept = false;
	TOptional<float> StartPitch;
	float HighestPitch = 0.f;

private:
	static TOptional<float> GetViewPitch(const FNorvaLabConditionContext& Context);
	static bool IsSprintingHandsFree(const FNorvaLabConditionContext& Context);
};

UCLASS()
class UNorvaLabActorTarget : public UNorvaLabGuideTarget
{
	GENERATED_BODY()

public:
	bool Resolve(const FNorvaLabConditionContext& Context, FNorvaLabTargetPlacement& OutPlacement) const override;

	/** None: the first actor of ActorClass. */
	UPROPERTY(EditAnywhere)
	FName ActorTag;
	/** Only used when it is already loaded. */
	UPROPERTY(EditAnywhere)
	TSoftClassPtr<AActor> ActorClass;
	UPROPERTY(EditAnywhere)
	FText Label;
};
