// The words of a setting's performance cost: the display and spoken facts for
// each kind of value, the fixed order of the resources, and the single words.

#include "CostTestSupport.h"
#include "Performance/NorvaSettingsCostTexts.h"

#include <gtest/gtest.h>

namespace
{
using ELevel = ENorvaSettingsCostLevel;

} // namespace

// Compares whole sentences, so a change to wording, punctuation or resource order fails here.
TEST(CostTextsTest, FactsForEachKindOfValue)
{
	struct FCase
	{
		FNorvaSettingCostInfo Cost;
		const char* Display;
		const char* Spoken;
	};
	// Resources at None are left out, and if none remain both forms say there is no noticeable
	// cost. The spoken form puts a comma between resource and level, so it parts the resources
	// with semicolons. Only the option row shows its label; the one given to Other is dropped. The
	// kind cast from 9 reads like Other.
	const TArray<FCase> Cases = {
		{MakeCost(ENorvaSettingCostKind::Option, "Ultra", ELevel::None, ELevel::Medium, ELevel::Low),
			"Cost at Ultra: graphics card medium, video memory low.", "Cost at Ultra: graphics card, medium; video memory, low."},
		{MakeCost(ENorvaSettingCostKind::Toggle, "", ELevel::None, ELevel::None, ELevel::None), "Cost when on: no noticeable cost.",
			"Cost when on: no noticeable cost."},
		{MakeCost(ENorvaSettingCostKind::Slider, "", ELevel::High, ELevel::None, ELevel::None), "Cost of higher values: processor high.",
			"Cost of higher values: processor, high."},
		{MakeCost(ENorvaSettingCostKind::Other, "ignored", ELevel::Low, ELevel::High, ELevel::Medium),
			"Performance cost: processor low, graphics card high, video memory medium.",
			"Performance cost: processor, low; graphics card, high; video memory, medium."},
		{MakeCost(ENorvaSettingCostKind(9), "", ELevel::None, ELevel::None, ELevel::High), "Performance cost: video memory high.",
			"Performance cost: video memory, high."},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(NorvaSettings::MakeCostText(Case.Cost).ToString(), Case.Display);
		EXPECT_EQ(NorvaSettings::MakeCostSpokenText(Case.Cost).ToString(), Case.Spoken);
	}
}

TEST(CostTextsTest, ResourcesKeepTheirOrderAndWordsHaveTwoForms)
{
	FNorvaSettingsCost Cost;
	// Video memory is set first on purpose: the list below must still begin with the processor,
	// and it skips the graphics card, which stays at None.
	Cost.VideoMemory = ELevel::High;
	Cost.Processor = ELevel::Medium;
	EXPECT_EQ(NorvaSettings::GetCostedResources(Cost),
		(TArray<ENorvaSettingsCostResource>{ENorvaSettingsCostResource::Processor, ENorvaSettingsCostResource::VideoMemory}));
	EXPECT_EQ(NorvaSettings::GetCostLevel(Cost, ENorvaSettingsCostResource(7)), ELevel::High) << "past the graphics card is video memory";

	// The flag picks the lower-case form that the sentences above use after their opening words.
	EXPECT_EQ(NorvaSettings::GetCostLevelText(ELevel::Medium, false).ToString(), "Medium");
	EXPECT_EQ(NorvaSettings::GetCostLevelText(ELevel::Medium, true).ToString(), "medium");
	// None has no word of its own, so a caller must handle an empty text.
	EXPECT_TRUE(NorvaSettings::GetCostLevelText(ELevel::None, false).IsEmpty());
	EXPECT_EQ(NorvaSettings::GetCostResourceText(ENorvaSettingsCostResource::GraphicsCard, false).ToString(), "Graphics card");
	// A resource value of 5 falls through to video memory, as 7 does for the level above.
	EXPECT_EQ(NorvaSettings::GetCostResourceText(ENorvaSettingsCostResource(5), true).ToString(), "video memory");
	EXPECT_EQ(NorvaSettings::GetNoCostText().ToString(), "No noticeable cost.");
}
