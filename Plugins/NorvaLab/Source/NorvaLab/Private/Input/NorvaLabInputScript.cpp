/*
 * Builds the steps of an input script, one factory per use. Each sets the kind and the fields it
 * takes as arguments and leaves the others at the struct's defaults. Frame and repeat counts are
 * raised to at least 1.
 */
#include "NorvaLabInputScript.h"

namespace
{
FNorvaLabInputStep MakeStep(ENorvaLabInputStepKind Kind, const FKey& Key)
{
	FNorvaLabInputStep Step;
	Step.Kind = Kind;
	Step.Key = Key;
	return Step;
}
} // namespace

// InFrames is how long the key stays down before the player releases it.
FNorvaLabInputStep FNorvaLabInputStep::Press(const FKey& InKey, int32 InFrames)
{
	FNorvaLabInputStep Step = MakeStep(ENorvaLabInputStepKind::Press, InKey);
	Step.Frames = FMath::Max(1, InFrames);
	return Step;
}

FNorvaLabInputStep FNorvaLabInputStep::PressRepeated(const FKey& InKey, int32 Count)
{
	FNorvaLabInputStep Step = MakeStep(ENorvaLabInputStepKind::Press, InKey);
	Step.Repeats = FMath::Max(1, Count);
	return Step;
}

// Count is the most presses allowed. The player tests the condition before each one, so a
// condition that already holds costs no press.
FNorvaLabInputStep FNorvaLabInputStep::PressUntil(const FKey& InKey, ENorvaLabInputUntil InUntil, FName InTarget, int32 Count)
{
	FNorvaLabInputStep Step = MakeStep(ENorvaLabInputStepKind::PressUntil, InKey);
	Step.Until = InUntil;
	Step.Target = InTarget;
	Step.Repeats = FMath::Max(1, Count);
	return Step;
}

FNorvaLabInputStep FNorvaLabInputStep::PressUntilDone(const FKey& InKey, int32 Count)
{
	// StepDone is answered by a callback and never looks up a widget, so no target is needed.
	return PressUntil(InKey, ENorvaLabInputUntil::StepDone, NAME_None, Count);
}

FNorvaLabInputStep FNorvaLabInputStep::PressIfShown(const FKey& InKey, FName InTarget)
{
	FNorvaLabInputStep Step = MakeStep(ENorvaLabInputStepKind::PressIfShown, InKey);
	Step.Target = InTarget;
	return Step;
}

// InFrames is the longest hold; the key comes up sooner when the step is done.
FNorvaLabInputStep FNorvaLabInputStep::HoldUntilDone(const FKey& InKey, int32 InFrames)
{
	FNorvaLabInputStep Step = MakeStep(ENorvaLabInputStepKind::HoldUntil, InKey);
	Step.Until = ENorvaLabInputUntil::StepDone;
	Step.Frames = FMath::Max(1, InFrames);
	return Step;
}

// InValue only matters for an analog key. The player holds any other key as a plain key down.
FNorvaLabInputStep FNorvaLabInputStep::HoldAxisUntilDone(const FKey& AxisKey, float InValue, int32 InFrames)
{
	FNorvaLabInputStep Step = HoldUntilDone(AxisKey, InFrames);
	Step.Value = InValue;
	return Step;
}

FNorvaLabInputStep FNorvaLabInputStep::WaitUntilDone(int32 InFrames)
{
	// An invalid key makes the hold send nothing, which leaves only the waiting.
	return HoldUntilDone(FKey(), InFrames);
}

// The axis is not centred after InFrames. It keeps its value until an Analog step with 0 or the
// end of the script.
FNorvaLabInputStep FNorvaLabInputStep::Analog(const FKey& AxisKey, float InValue, int32 InFrames)
{
	FNorvaLabInputStep Step = MakeStep(ENorvaLabInputStepKind::Analog, AxisKey);
	Step.Value = InValue;
	Step.Frames = FMath::Max(1, InFrames);
	return Step;
}

FNorvaLabInputStep FNorvaLabInputStep::Click(FName InTarget)
{
	FNorvaLabInputStep Step = MakeStep(ENorvaLabInputStepKind::Click, FKey());
	Step.Target = InTarget;
	return Step;
}

FNorvaLabInputStep FNorvaLabInputStep::Type(const FString& InText)
{
	FNorvaLabInputStep Step = MakeStep(ENorvaLabInputStepKind::Type, FKey());
	Step.Text = InText;
	return Step;
}

FNorvaLabInputStep FNorvaLabInputStep::Wait(int32 InFrames)
{
	FNorvaLabInputStep Step = MakeStep(ENorvaLabInputStepKind::Wait, FKey());
	Step.Frames = FMath::Max(1, InFrames);
	return Step;
}
