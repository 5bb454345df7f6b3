/*
 * Holds a component's action bindings, each tying an action and a trigger event to a handler. The
 * lambda binders bring their callable to one form, taking an action instance, and store it through
 * AddBinding. The player input finds bindings by handle and runs them with Execute.
 */
#include "EnhancedInputComponent.h"

#include <atomic>

namespace
{
uint32 NextBindingHandle()
{
	// One atomic counter serves all components, so a handle repeats only after 32 bits wrap
	// around.
	static std::atomic<uint32> Next{0};
	uint32 Handle = ++Next;
	if (Handle == 0)
	{
		Handle = ++Next; // 0 means "no binding"
	}
	return Handle;
}
} // namespace

FEnhancedInputActionEventBinding::FEnhancedInputActionEventBinding(const UInputAction* InAction, ETriggerEvent InTriggerEvent,
	TFunction<void(const FInputActionInstance&)> InHandler, const UObject* InBoundObject)
	: Action(InAction), TriggerEvent(InTriggerEvent), Handler(std::move(InHandler)), BoundObject(InBoundObject),
	  BoundObjectAddress(InBoundObject), bBoundToObject(InBoundObject != nullptr), Handle(NextBindingHandle())
{
}

void FEnhancedInputActionEventBinding::Execute(const FInputActionInstance& ActionData) const
{
	// The flag tells a binding that never had an object, which may run, from one whose object is
	// gone, which must not. The weak pointer is null in both cases.
	if (Handler && (!bBoundToObject || BoundObject.IsValid()))
	{
		Handler(ActionData);
	}
}

FEnhancedInputActionEventBinding& UEnhancedInputComponent::AddBinding(const UInputAction* Action, ETriggerEvent TriggerEvent,
	TFunction<void(const FInputActionInstance&)> Handler, const UObject* BoundObject)
{
	// Bindings sit behind unique pointers, so the returned reference survives growth of the array
	// and ends when the binding is removed.
	EnhancedActionEventBindings.push_back(MakeUnique<FEnhancedInputActionEventBinding>(Action, TriggerEvent, std::move(Handler), BoundObject));
	return *EnhancedActionEventBindings.back();
}

FEnhancedInputActionEventBinding& UEnhancedInputComponent::BindActionValueLambda(const UInputAction* Action, ETriggerEvent TriggerEvent,
	TFunction<void(const FInputActionValue&)> Handler)
{
	return AddBinding(Action, TriggerEvent, [Handler = std::move(Handler)](const FInputActionInstance& Instance) {
		if (Handler)
		{
			Handler(Instance.GetValue());
		}
	}, nullptr);
}

FEnhancedInputActionEventBinding& UEnhancedInputComponent::BindActionInstanceLambda(const UInputAction* Action, ETriggerEvent TriggerEvent,
	TFunction<void(const FInputActionInstance&)> Handler)
{
	return AddBinding(Action, TriggerEvent, std::move(Handler), nullptr);
}

bool UEnhancedInputComponent::RemoveBindingByHandle(const uint32 Handle)
{
	for (int32 Index = 0; Index < EnhancedActionEventBindings.Num(); ++Index)
	{
		if (EnhancedActionEventBindings[Index]->GetHandle() == Handle)
		{
			EnhancedActionEventBindings.erase(EnhancedActionEventBindings.begin() + Index);
			return true;
		}
	}
	return false;
}

bool UEnhancedInputComponent::RemoveActionEventBinding(const int32 BindingIndex)
{
	if (!EnhancedActionEventBindings.IsValidIndex(BindingIndex))
	{
		return false;
	}
	// Later bindings move down one place: after removing index 0, the former index 1 is index 0.
	// Handles do not shift.
	EnhancedActionEventBindings.erase(EnhancedActionEventBindings.begin() + BindingIndex);
	return true;
}

void UEnhancedInputComponent::ClearBindingsForObject(UObject* InOwner)
{
	std::erase_if(EnhancedActionEventBindings, [InOwner](const TUniquePtr<FEnhancedInputActionEventBinding>& Binding) {
		// A null owner removes nothing, which keeps bindings made without an object.
		return InOwner && Binding->IsBoundToObject(InOwner);
	});
}
