#pragma once
// One step of a chapter: a line, what ends it, what it points at, and the
// input the autoplay sends for it.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "NorvaLabInputScript.h"
#include "NorvaLabGuideStep.generated.h"

class UInputAction;
class UNorvaLabGuideCondition;
class UNorvaLabGuideTarget;

UCLASS(EditInlineNew, DefaultToInstanced, BlueprintType)
class UNorvaLabGuideStep : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Line;

	/** Shown only once the step has been open for 30 seconds. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Hint;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
	TObjectPtr<UNorvaLabGuideTarget> Target;

	/** Empty: the step stays open until it is skipped. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
	TObjectPtr<UNorvaLabGuideCondition> Condition;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName CardOwner;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName CardMember;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bOpensPanel = false;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Note;

	/** Whose mapped key is shown as the step's prompt. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TSoftObjectPtr<UInputAction> PromptAction;

	/** Used when the action has no keyboard or mouse mapping. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FKey PromptKeyboardKey;

	/** Used when the action has no gamepad mapping. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FKey PromptGamepadKey;

	/** Empty hides the prompt. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText PromptLabel;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaLabInputScript KeyboardScript;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FNorvaLabInputScript GamepadScript;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaLabInputScript> KeyboardVariantScripts;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaLabInputScript> GamepadVariantScripts;

	/** The condition's line when it has one, else Line. */
	FText GetLine() const;
	/** The card the step highlights; false when it names no member. */
	bool GetCard(FName& OutOwner, FName& OutMember) const;
	/** The script the autoplay sends: the condition's variant when it exists for the device, else the device's base script. */
	const FNorvaLabInputScript& GetScript(bool bGamepad) const;
};
