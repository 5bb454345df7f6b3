#pragma once
// The input a guide step's autoplay sends: a list of steps played frame by
// frame by the input player (Input/NorvaLabInputPlayer.h). The guide only
// stores scripts; tour code builds them with the step builders below.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/Object.h"
#include "NorvaLabInputScript.generated.h"

/** What one script step does. */
UENUM(BlueprintType)
enum class ENorvaLabInputStepKind : uint8
{
	/** Key down; the key stays held. */
	KeyDown = 0,
	KeyUp = 1,
	/** Key down, released after Frames frames; with Repeats above 1, that many presses. */
	Press = 2,
	/** Sets an axis to Value (held until set to 0 or the script ends). */
	Analog = 3,
	/** A mouse click on the widget named Target. */
	Click = 4,
	/** A touch tap on the widget named Target. */
	Touch = 5,
	/** Nothing for Frames frames. */
	Wait = 6,
	/** Presses until Until holds, at most Repeats presses. */
	PressUntil = 7,
	/** Holds the key (or the axis at Value) until Until holds, at most Frames frames. */
	HoldUntil = 8,
	/** Presses only when the widget named Target exists. */
	PressIfShown = 9,
	/** Sends the characters of Text. */
	Type = 10,
};

/** The stop condition of PressUntil and HoldUntil. */
UENUM(BlueprintType)
enum class ENorvaLabInputUntil : uint8
{
	/** The player's step-done hook answers true. */
	StepDone = 0,
	/** The widget named Target is found. */
	Shown = 1,
	/** The widget named Target is found and holds the player's focus itself or through a widget inside it. */
	Focused = 2,
	/** The widget named Target is not found. */
	Gone = 3,
};

/** The outcome of a click or touch. */
UENUM(BlueprintType)
enum class ENorvaLabPointerResult : uint8
{
	Sent = 0,
	/** The widget was not found, has no path in a window, or has no area. */
	NotShown = 1,
	/** Another widget is on top of its centre. */
	Covered = 2,
};

USTRUCT(BlueprintType)
struct FNorvaLabInputStep
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ENorvaLabInputStepKind Kind = ENorvaLabInputStepKind::Press;

	/** Key or axis; none for waits and text. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FKey Key;

	/** Characters for Type. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString Text;

	/** Axis value for Analog and an axis HoldUntil. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float Value = 0.f;

	/** Frames to hold or wait; values below 1 count as 1. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 Frames = 2;

	/** Widget name looked up through the player's widget finder. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FName Target;

	/** Press count for Press and PressUntil; values below 1 count as 1. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 Repeats = 1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ENorvaLabInputUntil Until = ENorvaLabInputUntil::StepDone;

	// Builders: every field not named keeps its default; counts below 1 become 1.
	static FNorvaLabInputStep Press(const FKey& InKey, int32 InFrames = 2);
	static FNorvaLabInputStep PressRepeated(const FKey& InKey, int32 Count);
	static FNorvaLabInputStep PressUntil(const FKey& InKey, ENorvaLabInputUntil InUntil, FName InTarget, int32 Count);
	static FNorvaLabInputStep PressUntilDone(const FKey& InKey, int32 Count);
	static FNorvaLabInputStep PressIfShown(const FKey& InKey, FName InTarget);
	static FNorvaLabInputStep HoldUntilDone(const FKey& InKey, int32 InFrames);
	static FNorvaLabInputStep HoldAxisUntilDone(const FKey& AxisKey, float InValue, int32 InFrames);
	/** Waits, frame by frame, at most Frames frames for the step-done hook. */
	static FNorvaLabInputStep WaitUntilDone(int32 InFrames);
	static FNorvaLabInputStep Analog(const FKey& AxisKey, float InValue, int32 InFrames = 2);
	static FNorvaLabInputStep Click(FName InTarget);
	static FNorvaLabInputStep Type(const FString& InText);
	static FNorvaLabInputStep Wait(int32 InFrames);
};

USTRUCT(BlueprintType)
struct FNorvaLabInputScript
{
	GENERATED_BODY()

	/** Played in order. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<FNorvaLabInputStep> Steps;
};
