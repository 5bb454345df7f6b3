/*
 * Records widget events as text lines in the order they arrive, so that a test can compare a whole
 * sequence at once; Take hands the lines over and empties the log for the next step.
 */
#pragma once
// A listener whose reflected functions the widget tests bind to the
// widgets' dynamic events.

#include "Components/EditableText.h"
#include "UObject/Object.h"
#include "UMGWidgetTestTypes.generated.h"

UCLASS()
class UTestWidgetEventListener : public UObject
{
	GENERATED_BODY()

public:
	TArray<FString> Log;

	UFUNCTION()
	void HandleClicked() { Log.push_back("Clicked"); }
	UFUNCTION()
	void HandlePressed() { Log.push_back("Pressed"); }
	UFUNCTION()
	void HandleReleased() { Log.push_back("Released"); }
	UFUNCTION()
	void HandleHovered() { Log.push_back("Hovered"); }
	UFUNCTION()
	void HandleUnhovered() { Log.push_back("Unhovered"); }
	UFUNCTION()
	void HandleTextChanged(const FText& Text) { Log.push_back("Changed:" + Text.ToString()); }
	// Keeps Enter apart from other ways of committing, so "abc" by Enter reads
	// "Committed:abc@Enter".
	UFUNCTION()
	void HandleTextCommitted(const FText& Text, ETextCommit CommitMethod)
	{
		Log.push_back("Committed:" + Text.ToString() + (CommitMethod == ETextCommit::OnEnter ? "@Enter" : "@Other"));
	}
	TArray<FString> Take() { return std::exchange(Log, {}); }
};
