#pragma once
// The words for a setting's performance cost, as the settings screens show
// and speak them: a heading saying which value the cost belongs to, a
// one-line fact ("Cost at Ultra: graphics card high, video memory medium."),
// its spoken form for narration, and the single words of the cost marks.
// Texts are localised under "NorvaSettingsCost".

#include "CoreMinimal.h"
#include "Definitions/NorvaSetting.h"
#include "NorvaSettingsCostTexts.generated.h"

/** The three resources a cost is given for, in the order they are always listed. */
UENUM(BlueprintType)
enum class ENorvaSettingsCostResource : uint8
{
	Processor = 0,
	GraphicsCard = 1,
	VideoMemory = 2,
};

namespace NorvaSettings
{
/** The level of one resource; any value past GraphicsCard reads the video memory. */
ENorvaSettingsCostLevel GetCostLevel(const FNorvaSettingsCost& Cost, ENorvaSettingsCostResource Resource);
/** The resources whose level is not None, processor, graphics card, video memory. */
TArray<ENorvaSettingsCostResource> GetCostedResources(const FNorvaSettingsCost& Cost);
/** "Cost at {Option}", "Cost when on", "Cost of higher values" or "Performance cost". */
FText GetCostHeading(const FNorvaSettingCostInfo& ValueCost);
/** "No noticeable cost." */
FText GetNoCostText();
/** "Low" / "low" and so on (heading or inline form); empty for None. */
FText GetCostLevelText(ENorvaSettingsCostLevel Level, bool bInline);
/** "Processor" / "processor" and so on; any value past GraphicsCard counts as video memory. */
FText GetCostResourceText(ENorvaSettingsCostResource Resource, bool bInline);
/** "{Heading}: graphics card high, video memory low." or "{Heading}: no noticeable cost." */
FText MakeCostText(const FNorvaSettingCostInfo& ValueCost);
/** "{Heading}: graphics card, high; video memory, low." for narration. */
FText MakeCostSpokenText(const FNorvaSettingCostInfo& ValueCost);
} // namespace NorvaSettings
