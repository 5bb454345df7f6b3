/*
 * Creates input actions and mapping contexts in the transient package for tests. Callers get raw
 * pointers, while the strong pointers added to Keep protect the objects from garbage collection.
 */
#include "TestSupport/InputTestObjects.h"

#include "PlayerMappableKeySettings.h"

namespace InputTesting
{
UInputAction* MakeAction(TArray<TStrongObjectPtr<UObject>>& Keep, const char* Name, EInputActionValueType Type,
	const char* MappingName, const char* Description)
{
	UInputAction* Action = NewObject<UInputAction>(GetTransientPackage(), FName(Name));
	Action->ValueType = Type;
	Action->ActionDescription = FText::FromString(Description);
	// A null MappingName leaves the action without key settings, so tests can cover both kinds.
	if (MappingName)
	{
		Action->PlayerMappableKeySettings = NewObject<UPlayerMappableKeySettings>(Action);
		Action->PlayerMappableKeySettings->Name = FName(MappingName);
		Action->PlayerMappableKeySettings->DisplayName = FText::FromString(MappingName);
	}
	// The returned pointer is good for as long as Keep holds this entry.
	Keep.emplace_back(Action);
	return Action;
}

UInputMappingContext* MakeContext(TArray<TStrongObjectPtr<UObject>>& Keep, const char* Name)
{
	UInputMappingContext* Context = NewObject<UInputMappingContext>(GetTransientPackage(), FName(Name));
	Keep.emplace_back(Context);
	return Context;
}
} // namespace InputTesting
