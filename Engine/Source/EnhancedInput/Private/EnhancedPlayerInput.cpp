/*
 * Evaluates input actions for a frame and calls the handlers bound to them. Key mappings and
 * injected inputs pass through modifiers and then triggers, and the results are merged into one
 * value and one state per action. Comparing that state with the one kept in ActionInstanceData
 * gives the action's events; matching bindings are queued from the component stack and then run.
 * Triggers keep their own timing and the action instances keep the last state and times, so both
 * have to persist from frame to frame.
 */
#include "EnhancedPlayerInput.h"

#include "EnhancedInputComponent.h"

#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "InputAction.h"
#include "InputModifiers.h"

// The value takes the action's type at zero, so it can be read before any input arrives. A null
// action gives a boolean zero.
FInputActionInstance::FInputActionInstance(const UInputAction* InAction)
	: SourceAction(const_cast<UInputAction*>(InAction)),
	  Value(InAction ? InAction->ValueType : EInputActionValueType::Boolean, FVector::ZeroVector)
{
}

void UEnhancedPlayerInput::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	UEnhancedPlayerInput* This = static_cast<UEnhancedPlayerInput*>(InThis);
	for (FInjectedInput& Injected : This->InjectedInputs)
	{
		for (UInputModifier*& Modifier : Injected.Modifiers)
		{
			Collector.AddReferencedObject(Modifier, This);
		}
		for (UInputTrigger*& Trigger : Injected.Triggers)
		{
			Collector.AddReferencedObject(Trigger, This);
		}
	}
	// The map's key is a plain pointer, so the action is reported through SourceAction. An entry
	// whose SourceAction is null counts as absent and is erased in the next evaluation.
	for (auto& [Action, Instance] : This->ActionInstanceData)
	{
		Collector.AddReferencedObject(Instance.SourceAction, This);
	}
}

void UEnhancedPlayerInput::SetEnhancedActionMappings(TArray<FEnhancedActionKeyMapping> InMappings)
{
	EnhancedActionMappings = std::move(InMappings);
}

FString UEnhancedPlayerInput::GetDebugText() const
{
	FString Text;
	for (const FEnhancedActionKeyMapping& Mapping : EnhancedActionMappings)
	{
		const UInputAction* Action = Mapping.Action.Get();
		if (!Action)
		{
			continue;
		}
		const FInputActionInstance* Instance = FindActionInstanceData(Action);
		// The state belongs to the action, not the key, so two keys of one action show the same
		// word. Trigger names follow, after "; " for the first and ", " for the rest.
		const ETriggerState State = Instance ? Instance->GetTriggerState() : ETriggerState::None;
		Text += Action->GetName() + " " + Mapping.Key.ToString() + ": "
			+ (State == ETriggerState::Triggered ? "Triggered" : State == ETriggerState::Ongoing ? "Ongoing" : "None");
		const char* Separator = "; ";
		for (const TObjectPtr<UInputTrigger>& Trigger : Mapping.Triggers)
		{
			if (Trigger)
			{
				const FString Shown = Trigger->GetDebugState();
				Text += Separator + Trigger->GetClass()->GetName() + (Shown.empty() ? FString() : " " + Shown);
				Separator = ", ";
			}
		}
		Text += "\n";
	}
	return Text;
}

FInputActionValue UEnhancedPlayerInput::GetActionValue(const UInputAction* ForAction) const
{
	if (const FInputActionInstance* Instance = FindActionInstanceData(ForAction))
	{
		return Instance->GetValue();
	}
	// An action that was not evaluated yet reads as zero in its own value type.
	return FInputActionValue(ForAction ? ForAction->ValueType : EInputActionValueType::Boolean, FVector::ZeroVector);
}

const FInputActionInstance* UEnhancedPlayerInput::FindActionInstanceData(const UInputAction* ForAction) const
{
	const auto Found = ActionInstanceData.find(ForAction);
	return Found == ActionInstanceData.end() || !Found->second.SourceAction ? nullptr : &Found->second;
}

void UEnhancedPlayerInput::InjectInputForAction(const UInputAction* Action, FInputActionValue RawValue,
	const TArray<UInputModifier*>& Modifiers, const TArray<UInputTrigger*>& Triggers)
{
	if (Action)
	{
		// Queued for the next evaluation and used up by it, so a caller that wants to hold an
		// action injects again for each frame.
		InjectedInputs.push_back({const_cast<UInputAction*>(Action), RawValue, Modifiers, Triggers});
	}
}

FString UEnhancedPlayerInput::GetUserSettingsSaveSlotName() const
{
	return GetDefault<UEnhancedInputDeveloperSettings>()->InputSettingsSaveSlotName;
}

FVector UEnhancedPlayerInput::GetKeyValueThisFrame(const FKey& Key) const
{
	const FKeyState* State = GetKeyState(Key);
	if (!State)
	{
		return FVector::ZeroVector;
	}
	if (Key.IsAnalog())
	{
		return State->RawValue;
	}
	// Counting presses keeps a quick tap: a key pressed and released between two frames is no
	// longer down but still reads 1 for this frame.
	return FVector(State->bDown || State->PressesThisFrame > 0 ? 1.0 : 0.0, 0.0, 0.0);
}

namespace
{
// Explicit triggers: one is enough; implicit ones: all must trigger; a
// triggering blocker stops the action. No trigger: actuated means triggered.
ETriggerState EvaluateTriggers(const TArray<UInputTrigger*>& Triggers, const UEnhancedPlayerInput* Input,
	const FInputActionValue& Value, float DeltaTime)
{
	bool bAnyTrigger = false;
	bool bAnyExplicit = false;
	bool bExplicitTriggered = false;
	bool bImplicitAll = true;
	bool bBlocked = false;
	bool bAnyOngoing = false;
	for (UInputTrigger* Trigger : Triggers)
	{
		if (!Trigger)
		{
			continue;
		}
		bAnyTrigger = true;
		// Each non-null trigger is updated even when a blocker has already fired, since triggers
		// may keep time across frames. LastValue is stored after the update, so UpdateState still
		// sees the previous value there.
		const ETriggerState State = Trigger->UpdateState(Input, Value, DeltaTime);
		Trigger->LastValue = Value;
		bAnyOngoing |= State == ETriggerState::Ongoing;
		switch (Trigger->GetTriggerType())
		{
		case ETriggerType::Explicit:
			bAnyExplicit = true;
			bExplicitTriggered |= State == ETriggerState::Triggered;
			break;
		case ETriggerType::Implicit:
			bImplicitAll &= State == ETriggerState::Triggered;
			break;
		case ETriggerType::Blocker:
			bBlocked |= State == ETriggerState::Triggered;
			break;
		}
	}
	if (!bAnyTrigger)
	{
		return Value.IsNonZero() ? ETriggerState::Triggered : ETriggerState::None;
	}
	if (bBlocked)
	{
		return ETriggerState::None;
	}
	// With one explicit trigger Triggered, another Ongoing and an implicit one at None, the
	// implicit rule fails and the result is Ongoing, not Triggered.
	if ((!bAnyExplicit || bExplicitTriggered) && bImplicitAll)
	{
		return ETriggerState::Triggered;
	}
	return bAnyOngoing ? ETriggerState::Ongoing : ETriggerState::None;
}

FInputActionValue ApplyModifiers(const TArray<UInputModifier*>& Modifiers, const UEnhancedPlayerInput* Input,
	FInputActionValue Value, float DeltaTime)
{
	for (UInputModifier* Modifier : Modifiers)
	{
		if (Modifier)
		{
			// Each modifier works on the result of the one before it, so their order matters.
			Value = Modifier->ModifyRaw(Input, Value, DeltaTime);
		}
	}
	return Value;
}

template <class T>
TArray<T*> Raw(const TArray<TObjectPtr<T>>& In)
{
	TArray<T*> Out;
	for (const TObjectPtr<T>& P : In)
	{
		// Null entries are kept; ApplyModifiers and EvaluateTriggers skip them.
		Out.push_back(P.Get());
	}
	return Out;
}

// The event of a state change from one frame to the next.
uint8 EventsFor(ETriggerState Last, ETriggerState Now)
{
	using E = ETriggerEvent;
	auto Bit = [](E Event) { return uint8(Event); };
	switch (Last)
	{
	// An action that triggers in its first frame reports Started and Triggered together, so a
	// Started binding is not missed.
	case ETriggerState::None:
		return Now == ETriggerState::Ongoing ? Bit(E::Started)
			: Now == ETriggerState::Triggered ? uint8(Bit(E::Started) | Bit(E::Triggered)) : 0;
	case ETriggerState::Ongoing:
		return Now == ETriggerState::Ongoing ? Bit(E::Ongoing)
			: Now == ETriggerState::Triggered ? Bit(E::Triggered) : Bit(E::Canceled);
	// Dropping from Triggered to Ongoing reports only Ongoing. If the action then falls to None,
	// it ends as Canceled, because only the last state is compared.
	case ETriggerState::Triggered:
		return Now == ETriggerState::Triggered ? Bit(E::Triggered)
			: Now == ETriggerState::Ongoing ? Bit(E::Ongoing) : Bit(E::Completed);
	}
	return 0;
}

// Picks one event when several bits are set, by this ranking: Started with Triggered gives
// Triggered.
ETriggerEvent MainEvent(uint8 Events)
{
	for (ETriggerEvent Event : {ETriggerEvent::Triggered, ETriggerEvent::Completed, ETriggerEvent::Canceled,
			 ETriggerEvent::Started, ETriggerEvent::Ongoing})
	{
		if (Events & uint8(Event))
		{
			return Event;
		}
	}
	return ETriggerEvent::None;
}
} // namespace

void UEnhancedPlayerInput::EvaluateInputDelegates(const TArray<UInputComponent*>& InputComponentStack, const float DeltaTime, const bool bGamePaused)
{
	Super::EvaluateInputDelegates(InputComponentStack, DeltaTime, bGamePaused);
	if (APlayerController* Controller = GetOuterAPlayerController())
	{
		if (ULocalPlayer* Player = Controller->GetLocalPlayer())
		{
			if (UEnhancedInputLocalPlayerSubsystem* Subsystem = Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>())
			{
				// Has to come before the loop over EnhancedActionMappings, because a rebuild
				// replaces that list.
				Subsystem->RebuildControlMappingsIfPending();
			}
		}
	}

	struct FFrame
	{
		ETriggerState State = ETriggerState::None;
		FInputActionValue Value;
		bool bHasValue = false;
	};
	std::unordered_map<const UInputAction*, FFrame> Frames;
	auto Contribute = [&](const UInputAction* Action, const FInputActionValue& Value, ETriggerState State) {
		FFrame& Frame = Frames[Action];
		// The largest magnitude gives the value, with ties going to the first, and the most
		// advanced state wins on its own. A key at 1.0 Ongoing and a stick at 0.3 Triggered merge
		// to 1.0 Triggered. The maximum relies on the states being ordered None, Ongoing,
		// Triggered.
		if (!Frame.bHasValue || Value.GetMagnitudeSq() > Frame.Value.GetMagnitudeSq())
		{
			Frame.Value = Value;
			Frame.bHasValue = true;
		}
		Frame.State = std::max(Frame.State, State);
	};

	for (FEnhancedActionKeyMapping& Mapping : EnhancedActionMappings)
	{
		const UInputAction* Action = Mapping.Action.Get();
		if (!Action)
		{
			continue;
		}
		if (Mapping.bShouldBeIgnored)
		{
			const FKeyState* State = GetKeyState(Mapping.Key);
			if (State && (State->bDown || State->PressesThisFrame > 0))
			{
				// Contributes nothing while the key is held, so an action with no other input
				// settles to None below.
				continue;
			}
			Mapping.bShouldBeIgnored = false; // released: from the next press on it counts
		}
		// The mapping's modifiers run before the action's, and the triggers judge the value after
		// both.
		FInputActionValue Value(Action->ValueType, GetKeyValueThisFrame(Mapping.Key));
		Value = ApplyModifiers(Raw(Mapping.Modifiers), this, Value, DeltaTime);
		Value = ApplyModifiers(Raw(Action->Modifiers), this, Value, DeltaTime);
		Contribute(Action, Value, EvaluateTriggers(Raw(Mapping.Triggers), this, Value, DeltaTime));
	}
	// The queue is emptied before it is processed, so an injection made from here on waits for the
	// next evaluation.
	const TArray<FInjectedInput> Injected = std::move(InjectedInputs);
	InjectedInputs.clear();
	for (const FInjectedInput& Input : Injected)
	{
		const UInputAction* Action = Input.Action.Get();
		if (!Action)
		{
			continue;
		}
		FInputActionValue Value(Action->ValueType, Input.RawValue.GetAxis3D());
		Value = ApplyModifiers(Input.Modifiers, this, Value, DeltaTime);
		Value = ApplyModifiers(Raw(Action->Modifiers), this, Value, DeltaTime);
		Contribute(Action, Value, EvaluateTriggers(Input.Triggers, this, Value, DeltaTime));
	}

	// Actions without input this frame settle to None (completing or cancelling).
	for (auto& [Action, Instance] : ActionInstanceData)
	{
		if (!Frames.count(Action) && Instance.SourceAction)
		{
			// If a triggered action loses its mapping, this entry takes it from Triggered to None
			// and its Completed event still fires.
			Frames[Action] = FFrame{ETriggerState::None, FInputActionValue(Instance.SourceAction->ValueType, FVector::ZeroVector), true};
		}
	}
	for (const auto& [Action, Frame] : Frames)
	{
		// An existing instance is kept as it is; a new one is made only for an action seen for the
		// first time.
		auto [It, bNew] = ActionInstanceData.try_emplace(Action, FInputActionInstance(Action));
		FInputActionInstance& Instance = It->second;
		// Must read LastTriggerState before it is overwritten below, or no change would be seen.
		Instance.TriggerEvents = EventsFor(Instance.LastTriggerState, Frame.State);
		Instance.TriggerEvent = MainEvent(Instance.TriggerEvents);
		// Both times include this frame. With steps of 0.1, the states Ongoing, Ongoing, Triggered
		// give 0.3 elapsed and 0.1 triggered. Returning to None clears both, so a Completed
		// handler reads zero.
		Instance.ElapsedTime = Frame.State == ETriggerState::None ? 0.0f : Instance.ElapsedTime + DeltaTime;
		Instance.TriggeredTime = Frame.State == ETriggerState::Triggered ? Instance.TriggeredTime + DeltaTime : 0.0f;
		Instance.LastTriggerState = Frame.State;
		Instance.Value = Frame.Value;
	}
	std::erase_if(ActionInstanceData, [](const auto& Entry) { return !Entry.second.SourceAction; });

	// The bindings of this frame's events, from the top of the stack down; run after all are found,
	// so a handler that changes bindings changes them for the next frame.
	struct FQueued
	{
		// A weak pointer and a handle rather than direct pointers, because an earlier handler may
		// destroy the component or remove the binding.
		TWeakObjectPtr<UEnhancedInputComponent> Component;
		uint32 Handle;
		const UInputAction* Action;
	};
	TArray<FQueued> Queued;
	for (int32 Index = InputComponentStack.Num() - 1; Index >= 0; --Index)
	{
		UEnhancedInputComponent* Component = Cast<UEnhancedInputComponent>(InputComponentStack[Index]);
		if (Component)
		{
			for (const TUniquePtr<FEnhancedInputActionEventBinding>& Binding : Component->GetActionEventBindings())
			{
				const UInputAction* Action = Binding->GetAction();
				const FInputActionInstance* Instance = Action ? FindActionInstanceData(Action) : nullptr;
				// While the game is paused, only actions marked for it reach their handlers; their
				// states and times were still updated above.
				if (Instance && Instance->HasTriggerEvent(Binding->GetTriggerEvent()) && (!bGamePaused || Action->bTriggerWhenPaused))
				{
					Queued.push_back(FQueued{Component, Binding->GetHandle(), Action});
				}
			}
		}
		// The blocking component's own bindings are already queued; only those below it are cut
		// off. A component of another input class can block too.
		if (InputComponentStack[Index] && InputComponentStack[Index]->bBlockInput)
		{
			break;
		}
	}
	for (const FQueued& Entry : Queued)
	{
		UEnhancedInputComponent* Component = Entry.Component.Get();
		if (!Component)
		{
			continue;
		}
		// Looked up again by handle: a binding removed by an earlier handler is not found and does
		// not run, and one just added is not in the queue.
		const TUniquePtr<FEnhancedInputActionEventBinding>* Binding = Component->GetActionEventBindings().FindByPredicate(
			[&Entry](const TUniquePtr<FEnhancedInputActionEventBinding>& Candidate) { return Candidate->GetHandle() == Entry.Handle; });
		const FInputActionInstance* Instance = FindActionInstanceData(Entry.Action);
		if (Binding && Instance)
		{
			// A copy: the handler may change what the player input holds.
			const FInputActionInstance Data = *Instance;
			(*Binding)->Execute(Data);
		}
	}
	// Sent after the handlers, so listeners see what they changed.
	OnInputEvaluated.Broadcast();
}
