/*
 * Turns the cost of a setting into text, either to read or to be spoken. MakeCostText and
 * MakeCostSpokenText differ in the format patterns they pass to MakeFact, which picks the heading,
 * collects the resources that cost something and joins one part for each. The remaining functions
 * are lookups without state that also serve callers needing a single word or level.
 */
#include "Performance/NorvaSettingsCostTexts.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCost"

namespace
{
/** The per-form words of a fact: how one resource and its level join, how parts join, the whole. */
struct FCostFactForm
{
	// Part takes {0} resource and {1} level; Fact takes {0} heading and {1} the joined parts;
	// NoCost takes the heading alone. A translation has to keep these placeholders.
	FText Part;
	FText Separator;
	FText Fact;
	FText NoCost;
};

// A slider with processor Low, graphics card High and video memory None gives "Cost of higher
// values: processor low, graphics card high." The spoken form of the same cost is "Cost of higher
// values: processor, low; graphics card, high."
FText MakeFact(const FNorvaSettingCostInfo& ValueCost, const FCostFactForm& Form)
{
	const FText Heading = NorvaSettings::GetCostHeading(ValueCost);
	const TArray<ENorvaSettingsCostResource> Resources = NorvaSettings::GetCostedResources(ValueCost.Cost);
	if (Resources.IsEmpty())
	{
		return FText::Format(Form.NoCost, Heading);
	}
	// The parts are flattened into a plain string in the current language, so a finished fact has
	// to be made again after a language switch.
	FString Joined;
	for (const ENorvaSettingsCostResource Resource : Resources)
	{
		if (!Joined.IsEmpty())
		{
			Joined += Form.Separator.ToString();
		}
		Joined += FText::Format(Form.Part, NorvaSettings::GetCostResourceText(Resource, true),
			NorvaSettings::GetCostLevelText(NorvaSettings::GetCostLevel(ValueCost.Cost, Resource), true))
					  .ToString();
	}
	return FText::Format(Form.Fact, Heading, FText::FromString(Joined));
}
} // namespace

ENorvaSettingsCostLevel NorvaSettings::GetCostLevel(const FNorvaSettingsCost& Cost, ENorvaSettingsCostResource Resource)
{
	switch (Resource)
	{
	case ENorvaSettingsCostResource::Processor: return Cost.Processor;
	case ENorvaSettingsCostResource::GraphicsCard: return Cost.GraphicsCard;
	// Video memory doubles as the default, so a resource added to the enum would silently read
	// that field until it gets a case of its own.
	default: return Cost.VideoMemory;
	}
}

TArray<ENorvaSettingsCostResource> NorvaSettings::GetCostedResources(const FNorvaSettingsCost& Cost)
{
	TArray<ENorvaSettingsCostResource> Resources;
	// The order of this list is the order in which resources appear in the finished text.
	for (const ENorvaSettingsCostResource Resource :
		{ENorvaSettingsCostResource::Processor, ENorvaSettingsCostResource::GraphicsCard, ENorvaSettingsCostResource::VideoMemory})
	{
		if (GetCostLevel(Cost, Resource) != ENorvaSettingsCostLevel::None)
		{
			Resources.Add(Resource);
		}
	}
	return Resources;
}

FText NorvaSettings::GetCostHeading(const FNorvaSettingCostInfo& ValueCost)
{
	switch (ValueCost.Kind)
	{
	// Label is used for this kind alone; the other headings ignore it.
	case ENorvaSettingCostKind::Option: return FText::Format(LOCTEXT("CostAtOption", "Cost at {0}"), ValueCost.Label);
	case ENorvaSettingCostKind::Toggle: return LOCTEXT("CostWhenOn", "Cost when on");
	case ENorvaSettingCostKind::Slider: return LOCTEXT("CostOfHigherValues", "Cost of higher values");
	default: return LOCTEXT("PerformanceCost", "Performance cost");
	}
}

FText NorvaSettings::GetNoCostText()
{
	return LOCTEXT("NoCost", "No noticeable cost.");
}

FText NorvaSettings::GetCostLevelText(ENorvaSettingsCostLevel Level, bool bInline)
{
	switch (Level)
	{
	case ENorvaSettingsCostLevel::Low: return bInline ? LOCTEXT("LowInline", "low") : LOCTEXT("Low", "Low");
	case ENorvaSettingsCostLevel::Medium: return bInline ? LOCTEXT("MediumInline", "medium") : LOCTEXT("Medium", "Medium");
	case ENorvaSettingsCostLevel::High: return bInline ? LOCTEXT("HighInline", "high") : LOCTEXT("High", "High");
	// None has no word. MakeFact does not get here with it, because GetCostedResources has already
	// left such resources out.
	default: return FText::GetEmpty();
	}
}

FText NorvaSettings::GetCostResourceText(ENorvaSettingsCostResource Resource, bool bInline)
{
	switch (Resource)
	{
	case ENorvaSettingsCostResource::Processor: return bInline ? LOCTEXT("ProcessorInline", "processor") : LOCTEXT("Processor", "Processor");
	case ENorvaSettingsCostResource::GraphicsCard:
		return bInline ? LOCTEXT("GraphicsCardInline", "graphics card") : LOCTEXT("GraphicsCard", "Graphics card");
	default: return bInline ? LOCTEXT("VideoMemoryInline", "video memory") : LOCTEXT("VideoMemory", "Video memory");
	}
}

FText NorvaSettings::MakeCostText(const FNorvaSettingCostInfo& ValueCost)
{
	return MakeFact(ValueCost, {LOCTEXT("FactPart", "{0} {1}"), LOCTEXT("FactSeparator", ", "), LOCTEXT("Fact", "{0}: {1}."),
								   LOCTEXT("FactNoCost", "{0}: no noticeable cost.")});
}

FText NorvaSettings::MakeCostSpokenText(const FNorvaSettingCostInfo& ValueCost)
{
	// The spoken patterns have their own keys even where the English matches the written ones, so
	// that a translator can punctuate them differently.
	return MakeFact(ValueCost, {LOCTEXT("SpokenPart", "{0}, {1}"), LOCTEXT("SpokenSeparator", "; "), LOCTEXT("Spoken", "{0}: {1}."),
								   LOCTEXT("SpokenNoCost", "{0}: no noticeable cost.")});
}

#undef LOCTEXT_NAMESPACE
