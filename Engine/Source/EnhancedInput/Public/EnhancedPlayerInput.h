#pragma once
// The player input of Enhanced Input. Each frame it evaluates the mappings
// the player's subsystem built from the applied contexts: a key's value,
// the mapping's and the action's modifiers, then the triggers (their own
// copies per mapping); the mapping with the strongest value gives the
// action's value, the highest trigger state its state, and the change from
// last frame's state its trigger event. Injected values take part like one
// more mapping, for one frame. Then the Enhanced Input components of the
// controller's input stack run their bindings of the frame's events (while
// paused only those of actions that trigger when paused). A mapping whose
// key was held when its context came in with "ignore pressed keys" gives
// nothing until that key is released.

#include "CoreMinimal.h"
#include "EnhancedActionKeyMapping.h"
#include "GameFramework/PlayerInput.h"
#include "InputActionValue.h"
#include "InputTriggers.h"
#include "EnhancedPlayerInput.generated.h"

class UInputAction;
class UInputModifier;
class UInputTrigger;

/** What one action did this frame. */
USTRUCT(BlueprintType)
struct FInputActionInstance
{
	GENERATED_BODY()

	FInputActionInstance() = default;
	explicit FInputActionInstance(const UInputAction* InAction);

	const UInputAction* GetSourceAction() const { return SourceAction.Get(); }
	/** The event of this frame: Triggered, Started, Ongoing, Canceled, Completed or None. */
	ETriggerEvent GetTriggerEvent() const { return TriggerEvent; }
	/** Whether the event happened this frame (a press that triggers at once is Started and Triggered). */
	bool HasTriggerEvent(ETriggerEvent Event) const { return (TriggerEvents & uint8(Event)) != 0; }
	ETriggerState GetTriggerState() const { return LastTriggerState; }
	const FInputActionValue& GetValue() const { return Value; }
	/** Seconds the action has been Ongoing or Triggered without a break. */
	float GetElapsedTime() const { return ElapsedTime; }
	/** Seconds the action has been Triggered without a break. */
	float GetTriggeredTime() const { return TriggeredTime; }

	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UInputAction> SourceAction;
	ETriggerEvent TriggerEvent = ETriggerEvent::None;
	uint8 TriggerEvents = 0;
	ETriggerState LastTriggerState = ETriggerState::None;
	FInputActionValue Value;
	float ElapsedTime = 0.0f;
	float TriggeredTime = 0.0f;
};

UCLASS(Config = Input)
class UEnhancedPlayerInput : public UPlayerInput
{
	GENERATED_BODY()

public:
	/** The mappings in effect, highest-priority context first, keys as the player chose them. */
	const TArray<FEnhancedActionKeyMapping>& GetEnhancedActionMappings() const { return EnhancedActionMappings; }
	/**
	 * Replaces the mappings (the subsystem does, when contexts or keys change,
	 * after handing the new triggers the state of the ones they replace).
	 */
	void SetEnhancedActionMappings(TArray<FEnhancedActionKeyMapping> InMappings);

	/**
	 * The input debug text of this player: a line per mapping in effect with
	 * its action, key, the action's state of the last evaluated frame and
	 * each trigger's class and debug state, as in
	 * "IA_Aim RightMouseButton: Ongoing; InputTriggerPressed, MyHoldTrigger 0.35/1.00".
	 */
	FString GetDebugText() const;

	/** The action's value of the last evaluated frame; a zero value of its type when it had none. */
	FInputActionValue GetActionValue(const UInputAction* ForAction) const;
	/** The action's last evaluated frame; null for an action never evaluated. */
	const FInputActionInstance* FindActionInstanceData(const UInputAction* ForAction) const;

	/** Feeds a value to the action for the next evaluated frame, through these modifiers and triggers. */
	UFUNCTION(BlueprintCallable)
	virtual void InjectInputForAction(const UInputAction* Action, FInputActionValue RawValue,
		const TArray<UInputModifier*>& Modifiers, const TArray<UInputTrigger*>& Triggers);

	/**
	 * The save-game slot of the player's input user settings: the developer
	 * settings' name. Games override it (for example per local player).
	 */
	virtual FString GetUserSettingsSaveSlotName() const;

	/** Fired after every evaluated frame. */
	DECLARE_MULTICAST_DELEGATE(FOnInputEvaluated);
	FOnInputEvaluated OnInputEvaluated;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

protected:
	void EvaluateInputDelegates(const TArray<UInputComponent*>& InputComponentStack, const float DeltaTime, const bool bGamePaused) override;

private:
	struct FInjectedInput
	{
		TWeakObjectPtr<UInputAction> Action;
		FInputActionValue RawValue;
		TArray<UInputModifier*> Modifiers;
		TArray<UInputTrigger*> Triggers;
	};

	/** The actuated value of a key this frame (a press released within the frame still counts). */
	FVector GetKeyValueThisFrame(const FKey& Key) const;

	UPROPERTY(Transient)
	TArray<FEnhancedActionKeyMapping> EnhancedActionMappings;
	TArray<FInjectedInput> InjectedInputs;
	std::unordered_map<const UInputAction*, FInputActionInstance> ActionInstanceData;
};
