/*
 * Picks the text, card and input script of a step, asking its condition first and falling back to
 * the step's own fields.
 */
#include "Guide/NorvaLabGuideStep.h"

#include "Guide/NorvaLabGuideCondition.h"
#include "Guide/NorvaLabGuideTarget.h"
#include "InputAction.h"

FText UNorvaLabGuideStep::GetLine() const
{
	if (Condition)
	{
		FText ConditionLine = Condition->GetLine();
		if (!ConditionLine.IsEmpty())
		{
			return ConditionLine;
		}
	}
	return Line;
}

bool UNorvaLabGuideStep::GetCard(FName& OutOwner, FName& OutMember) const
{
	if (Condition && Condition->GetCard(OutOwner, OutMember))
	{
		// A condition that answers true with no member hides the card; the step's own card is not
		// used then.
		return !OutMember.IsNone();
	}
	OutOwner = CardOwner;
	OutMember = CardMember;
	return !CardMember.IsNone();
}

const FNorvaLabInputScript& UNorvaLabGuideStep::GetScript(bool bGamepad) const
{
	const int32 Variant = Condition ? Condition->GetScriptVariant() : 0;
	// Variants count from 1: variant 2 reads index 1, while 0 or a missing entry gives the base
	// script.
	const TArray<FNorvaLabInputScript>& Variants = bGamepad ? GamepadVariantScripts : KeyboardVariantScripts;
	if (Variant >= 1 && Variants.IsValidIndex(Variant - 1))
	{
		return Variants[Variant - 1];
	}
	return bGamepad ? GamepadScript : KeyboardScript;
}
