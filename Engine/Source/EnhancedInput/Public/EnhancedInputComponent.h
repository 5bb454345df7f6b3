#pragma once
// The input component of Enhanced Input: bindings of an action's trigger
// event to a handler (no argument, the action's value, or its whole
// instance). Each frame the player's input runs the bindings whose event the
// action had that frame, component by component from the top of the
// controller's input stack, each component's bindings in the order they
// were made. A binding bound to an object that has died does nothing.

#include "Components/InputComponent.h"
#include "EnhancedPlayerInput.h"
#include "InputAction.h"
#include "InputActionValue.h"
#include "InputTriggers.h"

#include <type_traits>
#include "EnhancedInputComponent.generated.h"

/** One binding; its handle is unique in the process (never 0) and names it for removal. */
class FEnhancedInputActionEventBinding
{
public:
	FEnhancedInputActionEventBinding(const UInputAction* InAction, ETriggerEvent InTriggerEvent, TFunction<void(const FInputActionInstance&)> InHandler,
		const UObject* InBoundObject);

	const UInputAction* GetAction() const { return Action.Get(); }
	ETriggerEvent GetTriggerEvent() const { return TriggerEvent; }
	uint32 GetHandle() const { return Handle; }
	/** The object a member handler belongs to, while it lives (null for a lambda). */
	const UObject* GetBoundObject() const { return BoundObject.Get(); }
	/** Whether the handler is a member of that object (living or not). */
	bool IsBoundToObject(const void* Object) const { return bBoundToObject && Object == BoundObjectAddress; }
	/** Runs the handler unless its object died. */
	void Execute(const FInputActionInstance& ActionData) const;

private:
	TWeakObjectPtr<const UInputAction> Action;
	ETriggerEvent TriggerEvent;
	TFunction<void(const FInputActionInstance&)> Handler;
	TWeakObjectPtr<const UObject> BoundObject;
	const void* BoundObjectAddress = nullptr;
	bool bBoundToObject = false;
	uint32 Handle;
};

UCLASS(Transient)
class UEnhancedInputComponent : public UInputComponent
{
	GENERATED_BODY()

public:
	template <class UserClass>
	FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object, void (UserClass::*Func)())
	{
		return AddBinding(Action, TriggerEvent, [Object, Func](const FInputActionInstance&) { (Object->*Func)(); }, ObjectOf(Object));
	}
	template <class UserClass>
	FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object,
		void (UserClass::*Func)(const FInputActionValue&))
	{
		return AddBinding(Action, TriggerEvent, [Object, Func](const FInputActionInstance& Instance) { (Object->*Func)(Instance.GetValue()); },
			ObjectOf(Object));
	}
	template <class UserClass>
	FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object,
		void (UserClass::*Func)(const FInputActionInstance&))
	{
		return AddBinding(Action, TriggerEvent, [Object, Func](const FInputActionInstance& Instance) { (Object->*Func)(Instance); }, ObjectOf(Object));
	}
	FEnhancedInputActionEventBinding& BindActionValueLambda(const UInputAction* Action, ETriggerEvent TriggerEvent,
		TFunction<void(const FInputActionValue&)> Handler);
	FEnhancedInputActionEventBinding& BindActionInstanceLambda(const UInputAction* Action, ETriggerEvent TriggerEvent,
		TFunction<void(const FInputActionInstance&)> Handler);

	/** The bindings in the order they were made. */
	const TArray<TUniquePtr<FEnhancedInputActionEventBinding>>& GetActionEventBindings() const { return EnhancedActionEventBindings; }
	/** Removes the binding with that handle; false when this component has none. */
	bool RemoveBindingByHandle(const uint32 Handle);
	/** Removes the binding at that index; false for an index out of range. */
	bool RemoveActionEventBinding(const int32 BindingIndex);
	void ClearActionEventBindings() { EnhancedActionEventBindings.Reset(); }
	/** Removes every binding of a handler of that object. */
	void ClearBindingsForObject(UObject* InOwner);

	bool HasBindings() const override { return !EnhancedActionEventBindings.IsEmpty(); }

private:
	template <class UserClass>
	static const UObject* ObjectOf(UserClass* Object)
	{
		if constexpr (std::is_base_of_v<UObject, UserClass>)
		{
			return Object;
		}
		else
		{
			return nullptr;
		}
	}
	FEnhancedInputActionEventBinding& AddBinding(const UInputAction* Action, ETriggerEvent TriggerEvent,
		TFunction<void(const FInputActionInstance&)> Handler, const UObject* BoundObject);

	TArray<TUniquePtr<FEnhancedInputActionEventBinding>> EnhancedActionEventBindings;
};
