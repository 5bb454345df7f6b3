#pragma once
// Triggers decide, every frame, whether an action's (modified) value makes
// it fire. Explicit triggers: any one triggering is enough; implicit: all
// must trigger; blockers: one triggering stops the action. An action with
// no trigger fires while its value is actuated.

#include "CoreMinimal.h"
#include "InputActionValue.h"
#include "UObject/Object.h"
#include "InputTriggers.generated.h"

class UEnhancedPlayerInput;

/** What one trigger (or a mapping's triggers together) says this frame. */
UENUM(BlueprintType)
enum class ETriggerState : uint8
{
	None,
	/** Working towards triggering (a hold not yet long enough). */
	Ongoing,
	Triggered,
};

/** The event an action's state change produces; bits, so a frame's events can be kept together. */
UENUM(BlueprintType)
enum class ETriggerEvent : uint8
{
	None = 0,
	Triggered = 1 << 0,
	Started = 1 << 1,
	Ongoing = 1 << 2,
	Canceled = 1 << 3,
	Completed = 1 << 4,
};

UENUM(BlueprintType)
enum class ETriggerType : uint8
{
	Explicit,
	Implicit,
	Blocker,
};

UCLASS(Abstract)
class UInputTrigger : public UObject
{
	GENERATED_BODY()

public:
	/** A value at or above this magnitude counts as actuated. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float ActuationThreshold = 0.5f;

	/** The value of the previous update; triggers that watch edges compare with it. */
	UPROPERTY(BlueprintReadOnly, Transient)
	FInputActionValue LastValue;

	virtual ETriggerType GetTriggerType() const { return ETriggerType::Explicit; }
	/** This frame's state for the value; the caller stores the value in LastValue afterwards. */
	virtual ETriggerState UpdateState(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime);
	/**
	 * Takes the run-time state of Other, an instance of the same class. When
	 * a player's mappings are rebuilt, each new trigger of a mapping that was
	 * there before takes the state of the one it replaces, so that a press or
	 * a timed hold in progress goes on. Overrides add their own state.
	 */
	virtual void CopyStateFrom(const UInputTrigger* Other);
	/** The trigger's state as the input debug text shows it; empty when there is nothing to show. */
	virtual FString GetDebugState() const { return FString(); }
	bool IsActuated(const FInputActionValue& ForValue) const
	{
		return ForValue.GetMagnitudeSq() >= double(ActuationThreshold) * double(ActuationThreshold);
	}
};

/** Triggered every frame the value is actuated. */
UCLASS(NotBlueprintable)
class UInputTriggerDown : public UInputTrigger
{
	GENERATED_BODY()
public:
	ETriggerState UpdateState(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime) override;
};

/** Triggered once, in the frame the value becomes actuated. */
UCLASS(NotBlueprintable)
class UInputTriggerPressed : public UInputTrigger
{
	GENERATED_BODY()
public:
	ETriggerState UpdateState(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime) override;
};

/** Ongoing while actuated, triggered once in the frame the value stops being actuated. */
UCLASS(NotBlueprintable)
class UInputTriggerReleased : public UInputTrigger
{
	GENERATED_BODY()
public:
	ETriggerState UpdateState(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime) override;
};

/** Base of triggers that time how long the value has been actuated. */
UCLASS(Abstract)
class UInputTriggerTimedBase : public UInputTrigger
{
	GENERATED_BODY()
public:
	/** Seconds the value has been actuated without a break. */
	UPROPERTY(BlueprintReadWrite, Transient)
	float HeldDuration = 0.0f;

	ETriggerState UpdateState(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime) override;
	void CopyStateFrom(const UInputTrigger* Other) override;
};

/** Ongoing while held, triggered once the value was held for HoldTimeThreshold (each frame after, unless one-shot). */
UCLASS(NotBlueprintable)
class UInputTriggerHold : public UInputTriggerTimedBase
{
	GENERATED_BODY()
public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float HoldTimeThreshold = 1.0f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bIsOneShot = false;

	ETriggerState UpdateState(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime) override;
	void CopyStateFrom(const UInputTrigger* Other) override;

private:
	bool bTriggered = false;
};
