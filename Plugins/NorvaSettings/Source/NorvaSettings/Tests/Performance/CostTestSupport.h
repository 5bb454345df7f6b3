#pragma once
// A cost record as a binding would give it, for the tests of the cost texts
// and of the widgets that show them.

#include "Definitions/NorvaSetting.h"

inline FNorvaSettingCostInfo MakeCost(
	ENorvaSettingCostKind Kind, const char* Label, ENorvaSettingsCostLevel Processor, ENorvaSettingsCostLevel GraphicsCard, ENorvaSettingsCostLevel VideoMemory)
{
	FNorvaSettingCostInfo Info;
	Info.Kind = Kind;
	Info.Label = FText::FromString(Label);
	Info.Cost.Processor = Processor;
	Info.Cost.GraphicsCard = GraphicsCard;
	Info.Cost.VideoMemory = VideoMemory;
	return Info;
}
