// The video-memory query at each failure of the adapter path, the meter's
// amounts and texts, and the projection of pending texture changes.

#include "Support/SettingsModelTestFixture.h"

#include "HAL/IConsoleManager.h"
#include "Internationalization/Internationalization.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Performance/NorvaSettingsVideoMemory.h"
#include "RHIFacts.h"

namespace
{
// Typed as int64 so that products such as 8 * GB do not overflow 32 bits.
constexpr int64 GB = 1073741824;
constexpr int64 MB = 1048576;

FString Str(const FText& Text)
{
	return Text.ToString();
}

/** The engine's adapter: vendor 0x10DE, device 0x2684, 8 GB on the card. */
FSimulatedGraphicsAdapter EngineAdapter(uint64 Budget, uint64 Usage)
{
	FSimulatedGraphicsAdapter Adapter;
	// Both ids must equal the ones ResetFacts gives the engine. Otherwise the adapter search finds
	// no match and the measured cases fall back to texture statistics.
	Adapter.Desc.VendorId = 0x10DE;
	Adapter.Desc.DeviceId = 0x2684;
	Adapter.Desc.DedicatedVideoMemory = 8 * GB;
	Adapter.LocalMemory.Budget = Budget;
	Adapter.LocalMemory.CurrentUsage = Usage;
	return Adapter;
}

class FVideoMemoryTest : public FSettingsModelTest
{
protected:
	void SetUp() override
	{
		FSettingsModelTest::SetUp();
		ResetFacts();
	}

	/** No query object yet, the engine's adapter known, 4 GB of texture statistics with 1.5 GB in use. */
	static void ResetFacts()
	{
		FRHIFacts::ResetToDefaults();
		// Drops the query object, which remembers its adapter; without this a later case would be
		// answered from the adapters of an earlier one.
		FNorvaSettingsVideoMemory::ShutdownModule();
		GRHIVendorId = 0x10DE;
		GRHIDeviceId = 0x2684;
		FTextureMemoryStats Stats;
		// Dedicated memory and the total of 6 GB differ on purpose, so a result shows which one
		// was used: 4 GB for a card, 6 GB for an integrated adapter.
		Stats.DedicatedVideoMemory = 4 * GB;
		Stats.DedicatedSystemMemory = 0;
		Stats.SharedSystemMemory = 0;
		Stats.TotalGraphicsMemory = 6 * GB;
		// Streaming and non-streaming textures add up to the used amount: 1024 + 512 = 1536 MB.
		Stats.StreamingMemorySize = 1 * GB;
		Stats.NonStreamingMemorySize = 512 * MB;
		FRHIFacts::SetTextureMemoryStats(Stats);
	}
	void TearDown() override
	{
		// The query object and the simulated facts are process-wide, so they are cleared before
		// the base fixture goes down.
		FNorvaSettingsVideoMemory::ShutdownModule();
		FRHIFacts::ResetToDefaults();
		if (IConsoleVariable* Pool = IConsoleManager::Get().FindConsoleVariable(TEXT("r.Streaming.PoolSize")))
		{
			// Takes back the value WriteScalabilityConfig sets at console priority, which would
			// otherwise carry over into later tests. For tests that never set it there is nothing
			// to take back.
			Pool->Unset(ECVF_SetByConsole);
		}
		FSettingsModelTest::TearDown();
	}

	/** Texture pools of 100, 200, 300, 3048 and (cinematic) 5000 MB; the current pool is 1000 MB. */
	void WriteScalabilityConfig()
	{
		FString Text;
		const int32 Pools[] = {100, 200, 300, 3048};
		// The number in the section name is the quality level, so level 2, High, gets 300 MB.
		for (int32 Level = 0; Level < 4; ++Level)
		{
			Text += FString::Printf(TEXT("[TextureQuality@%d]\nr.Streaming.PoolSize=%d\n"), Level, Pools[Level]);
		}
		Text += "[TextureQuality@Cine]\nr.Streaming.PoolSize=5000\n";
		ASSERT_TRUE(Project->WriteFile("Project/Config/DefaultScalability.ini", Text));
		// The file is read again here; until then the new sections are not part of the loaded
		// config.
		Project->ReloadConfig();
		// Console priority keeps values set at a lower priority from replacing this one. The
		// projection later subtracts this pool from the used amount.
		IConsoleManager::Get().FindConsoleVariable(TEXT("r.Streaming.PoolSize"))->Set(1000, ECVF_SetByConsole);
	}
};
} // namespace

TEST_F(FVideoMemoryTest, GigabytesHaveOneFractionalDigit)
{
	EXPECT_EQ(Str(FNorvaSettingsVideoMemory::FormatGigabytes(1610612736)), "1.5");
	// A negative amount is shown as zero, without a minus sign.
	EXPECT_EQ(Str(FNorvaSettingsVideoMemory::FormatGigabytes(-5)), "0.0");
	EXPECT_EQ(Str(FNorvaSettingsVideoMemory::FormatGigabytes(3 * GB)), "3.0");
}

TEST_F(FVideoMemoryTest, EveryFailureOfTheAdapterPathFallsBackToTextureStatistics)
{
	using ESource = ENorvaSettingsVideoMemorySource;
	struct FCase
	{
		const char* Name;
		// Runs right after ResetFacts, so it states just what differs from the normal setup.
		TFunction<void()> Arrange;
		ESource Source;
		int64 Used;
		int64 Budget;
		int64 Total;
	};
	// A measured total is the larger of the card and the budget: 8 GB with a budget of 7, but 9 GB
	// with a budget of 9. Most fallbacks report 1536 MB used of 4 GB and a budget of 0, which
	// means no budget is known.
	const TArray<FCase> Cases = {
		{"measured", [] { FRHIFacts::SetGraphicsAdapters({EngineAdapter(7 * GB, 3 * GB)}); }, ESource::Measured, 3 * GB, 7 * GB, 8 * GB},
		{"budget above the card", [] { FRHIFacts::SetGraphicsAdapters({EngineAdapter(9 * GB, 3 * GB)}); }, ESource::Measured, 3 * GB, 9 * GB, 9 * GB},
		{"no factory", [] {
			 // The adapter itself would match, so the unavailable factory is the sole cause of the
			 // fallback.
			 FRHIFacts::SetGraphicsAdapters({EngineAdapter(7 * GB, 3 * GB)});
			 FRHIFacts::SetGraphicsAdaptersAvailable(false);
		 }, ESource::TextureStats, 1536 * MB, 0, 4 * GB},
		{"no matching adapter", [] {
			 // The vendor still matches; a different device id is enough to reject the adapter.
			 FSimulatedGraphicsAdapter Other = EngineAdapter(7 * GB, 3 * GB);
			 Other.Desc.DeviceId = 0x1111;
			 FRHIFacts::SetGraphicsAdapters({Other});
		 }, ESource::TextureStats, 1536 * MB, 0, 4 * GB},
		{"no version-3 interface", [] {
			 FSimulatedGraphicsAdapter Adapter = EngineAdapter(7 * GB, 3 * GB);
			 Adapter.bHasMemoryInterface = false;
			 FRHIFacts::SetGraphicsAdapters({Adapter});
		 }, ESource::TextureStats, 1536 * MB, 0, 4 * GB},
		{"failed query", [] {
			 FSimulatedGraphicsAdapter Adapter = EngineAdapter(7 * GB, 3 * GB);
			 Adapter.bMemoryQueryFails = true;
			 FRHIFacts::SetGraphicsAdapters({Adapter});
		 }, ESource::TextureStats, 1536 * MB, 0, 4 * GB},
		{"zero budget", [] { FRHIFacts::SetGraphicsAdapters({EngineAdapter(0, 3 * GB)}); }, ESource::TextureStats, 1536 * MB, 0, 4 * GB},
		{"not Direct3D 12", [] {
			 // The adapter is complete and matching, so the interface type alone decides here.
			 FRHIFacts::SetGraphicsAdapters({EngineAdapter(7 * GB, 3 * GB)});
			 FRHIFacts::SetInterfaceType(ERHIInterfaceType::Vulkan);
		 }, ESource::TextureStats, 1536 * MB, 0, 4 * GB},
		{"integrated adapter", [] {
			 // An integrated adapter takes its total from the 6 GB of total graphics memory
			 // instead of the dedicated amount.
			 FRHIFacts::SetGraphicsAdaptersAvailable(false);
			 GRHIDeviceIsIntegrated = true;
		 }, ESource::TextureStats, 1536 * MB, 0, 6 * GB},
		{"no card memory", [] {
			 // With the adapter path closed and no card size in the statistics, no source is left,
			 // and the used amount is 0 as well.
			 FRHIFacts::SetGraphicsAdaptersAvailable(false);
			 FTextureMemoryStats Unknown;
			 FRHIFacts::SetTextureMemoryStats(Unknown);
		 }, ESource::None, 0, 0, 0},
		{"no graphics back end", [] { GIsRHIInitialized = false; }, ESource::None, 0, 0, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The cases change process-wide globals such as GRHIDeviceIsIntegrated and the factory
		// switch, so each one must start from a reset.
		ResetFacts();
		Case.Arrange();
		const FNorvaSettingsVideoMemoryInfo Info = FNorvaSettingsVideoMemory::Get();
		EXPECT_EQ(Info.Source, Case.Source);
		EXPECT_EQ(Info.Used, Case.Used);
		EXPECT_EQ(Info.Budget, Case.Budget);
		EXPECT_EQ(Info.Total, Case.Total);
	}
}

TEST_F(FVideoMemoryTest, TheAdapterIsSearchedOnceAndLaterQueriesSeeNewFigures)
{
	FRHIFacts::SetGraphicsAdapters({EngineAdapter(7 * GB, 3 * GB)});
	// The first Get creates the query object and searches the adapters. The second reuses that
	// object but reads the figures again, so usage goes from 3 to 5 GB while the enumeration count
	// stays at 1.
	EXPECT_EQ(FNorvaSettingsVideoMemory::Get().Used, 3 * GB);
	FGraphicsVideoMemoryInfo Later;
	Later.Budget = 7 * GB;
	Later.CurrentUsage = 5 * GB;
	ASSERT_TRUE(FRHIFacts::SetAdapterVideoMemory(0, EGraphicsMemorySegmentGroup::Local, Later));
	EXPECT_EQ(FNorvaSettingsVideoMemory::Get().Used, 5 * GB);
	EXPECT_EQ(FRHIFacts::GetAdapterEnumerationCount(), 1);

	// Clears the pointer in the module state, so the next Get has to build a new object.
	FNorvaSettingsVideoMemory::ShutdownModule();
	EXPECT_EQ(FNorvaSettingsModuleState::Get().VideoMemoryQuery, nullptr);
	FNorvaSettingsVideoMemory::Get();
	EXPECT_EQ(FRHIFacts::GetAdapterEnumerationCount(), 2) << "a new query object searches again";
}

TEST_F(FVideoMemoryTest, MeterAmountsAndTexts)
{
	using ESource = ENorvaSettingsVideoMemorySource;
	const FNorvaSettingsVideoMemoryInfo Measured{ESource::Measured, 3 * GB, 7 * GB, 8 * GB};
	const FNorvaSettingsVideoMemoryInfo Partial{ESource::TextureStats, 2 * GB, 0, 8 * GB};
	FNorvaSettingsVideoMemoryProjection Over;
	Over.bPoolAffected = Over.bHasProjection = true;
	Over.ProjectedBytes = 9 * GB;
	// Copies the flags of Over and changes just the amount, to 6 GB, which fits on the card of 8.
	FNorvaSettingsVideoMemoryProjection Under = Over;
	Under.ProjectedBytes = 6 * GB;
	FNorvaSettingsVideoMemoryProjection Other;
	Other.bOtherChanges = true;

	// The third argument says that textures are still loading, the fourth that the game runs in
	// the editor; the checks below show the text that goes with each.
	FNorvaSettingsVideoMemoryMeter Meter = FNorvaSettingsVideoMemory::MakeMeter(Measured, {}, false, false);
	EXPECT_TRUE(Meter.bKnown);
	EXPECT_EQ(Str(Meter.Title), "Video memory");
	EXPECT_EQ(Str(Meter.AmountText), "3.0 of 8.0 GB");
	// 3 / 8 = 0.375 is this game's share. The budget leaves out 8 - 7 = 1 GB of the card, which is
	// counted as other programs: 1 / 8 = 0.125.
	EXPECT_FLOAT_EQ(Meter.UsedFraction, 0.375f);
	EXPECT_FLOAT_EQ(Meter.OtherFraction, 0.125f);
	EXPECT_EQ(Str(Meter.DetailText), "This game: 3.0 GB. Other programs: 1.0 GB.");
	EXPECT_EQ(Str(Meter.FactText), "Video memory: 3.0 of 8.0 GB.");
	EXPECT_TRUE(Meter.EditorNote.IsEmpty());
	EXPECT_FALSE(Meter.bWarning);

	// Texture statistics have no budget, so the share of other programs is unknown and stays at 0.
	Meter = FNorvaSettingsVideoMemory::MakeMeter(Partial, {}, false, true);
	EXPECT_EQ(Str(Meter.Title), "Texture memory");
	EXPECT_EQ(Str(Meter.FactText), "Texture memory: 2.0 of 8.0 GB.");
	EXPECT_EQ(Str(Meter.DetailText), "Textures and screen buffers only. The game uses more.");
	EXPECT_FLOAT_EQ(Meter.OtherFraction, 0.0f);
	EXPECT_EQ(Str(Meter.EditorNote), "In the editor this includes the editor's own memory.");

	// 9 of 8 GB would be 1.125, so the fraction is capped at 1. The projection text also wins over
	// the loading text, although textures are still loading.
	Meter = FNorvaSettingsVideoMemory::MakeMeter(Measured, Over, true, false);
	EXPECT_TRUE(Meter.bOverBudget);
	EXPECT_TRUE(Meter.bWarning);
	EXPECT_TRUE(Meter.bHasProjectedFraction);
	EXPECT_FLOAT_EQ(Meter.ProjectedFraction, 1.0f);
	EXPECT_EQ(Str(Meter.DetailText), "About 9.0 GB after you apply: more than the card has. Expect stutter and blurry textures.");
	EXPECT_EQ(Str(Meter.FactText), "Video memory: about 9.0 of 8.0 GB after you apply.");

	Meter = FNorvaSettingsVideoMemory::MakeMeter(Partial, Under, false, false);
	EXPECT_FALSE(Meter.bOverBudget);
	// 6 / 8 = 0.75; the detail text adds that texture statistics cover textures only.
	EXPECT_FLOAT_EQ(Meter.ProjectedFraction, 0.75f);
	EXPECT_EQ(Str(Meter.DetailText), "About 6.0 GB after you apply (textures only).");
	EXPECT_EQ(Str(Meter.FactText), "Texture memory: about 6.0 of 8.0 GB after you apply.");

	// Changes that cannot be projected come before the loading text, which appears when nothing is
	// pending.
	EXPECT_EQ(Str(FNorvaSettingsVideoMemory::MakeMeter(Measured, Other, true, false).DetailText), "Changes waiting for Apply count once applied.");
	EXPECT_EQ(Str(FNorvaSettingsVideoMemory::MakeMeter(Measured, {}, true, false).DetailText), "Updating while textures load.");
	// A projection does not make a meter known when the info has no source. A total of 0 is
	// unknown too, since no fraction can be formed from it.
	EXPECT_FALSE(FNorvaSettingsVideoMemory::MakeMeter({}, Over, false, false).bKnown);
	EXPECT_FALSE(FNorvaSettingsVideoMemory::MakeMeter({ESource::Measured, 1, 1, 0}, {}, false, false).bKnown);
}

TEST_F(FVideoMemoryTest, PendingTextureChangesAreProjectedOntoThePool)
{
	WriteScalabilityConfig();
	// The first five names are levels 0 to 4. Level9 is a level above the top one, and Bogus is no
	// level at all.
	const TArray<FString> Levels = {"Low", "Medium", "High", "Epic", "Cinematic", "Level9", "Bogus"};
	// OnApply keeps a new value pending until it is applied, and pending values are what the
	// estimate looks at.
	UNorvaSettingChoice* Texture = Collection.AddChoice("Test.VideoMemory.Texture", Levels, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingChoice* Overall = Collection.AddChoice("Test.VideoMemory.Overall", Levels, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingChoice* Unbound = Collection.AddChoice("Test.VideoMemory.Unbound", Levels, ENorvaSettingApplyMode::OnApply);
	TSharedPtr<FNorvaSettingsModel> Shared = MakeModel();
	Shared->Load();
	UNorvaSettingScalabilityGroupBinding* TextureBinding = NewObject<UNorvaSettingScalabilityGroupBinding>(Texture);
	TextureBinding->Group = ENorvaSettingsScalabilityGroup::Texture;
	Texture->SetBinding(TextureBinding);
	Overall->SetBinding(NewObject<UNorvaSettingOverallQualityBinding>(Overall));
	Unbound->SetBinding(nullptr);
	FNorvaSettingsPlayerView View(Shared, nullptr, FName("Windows"), NAME_None);
	// 7 of 8 GB are in use, so a pool that grows by more than 1 GB goes over the card.
	const FNorvaSettingsVideoMemoryInfo Info{ENorvaSettingsVideoMemorySource::Measured, 7 * GB, 7 * GB, 8 * GB};

	FNorvaSettingsVideoMemoryProjection Projection = FNorvaSettingsVideoMemory::EstimateTexturePool(View, Info);
	EXPECT_FALSE(Projection.bPoolAffected || Projection.bOtherChanges || Projection.bHasProjection) << "nothing pending";

	ASSERT_TRUE(Shared->SetValue(Texture, "Epic"));
	Projection = FNorvaSettingsVideoMemory::EstimateTexturePool(View, Info);
	EXPECT_TRUE(Projection.bPoolAffected);
	EXPECT_FALSE(Projection.bOtherChanges);
	ASSERT_TRUE(Projection.bHasProjection);
	// The new pool replaces the current one instead of being added to it: 7168 - 1000 + 3048 =
	// 9216 MB, exactly 9 GB.
	EXPECT_EQ(Projection.ProjectedBytes, 7 * GB - 1000 * MB + 3048 * MB);
	EXPECT_EQ(Str(FNorvaSettingsVideoMemory::MakeMeter(Info, Projection, false, false).DetailText),
		"About 9.0 GB after you apply: more than the card has. Expect stutter and blurry textures.");

	// The texture level wins over the overall level; above the top level reads the cinematic pool.
	ASSERT_TRUE(Shared->SetValue(Overall, "Medium"));
	ASSERT_TRUE(Shared->SetValue(Texture, "Level9"));
	Projection = FNorvaSettingsVideoMemory::EstimateTexturePool(View, Info);
	// The overall change is still pending but does not decide the pool, so it is reported as
	// another change.
	EXPECT_TRUE(Projection.bOtherChanges);
	// 7168 - 1000 + 5000 = 11168 MB. Had the overall level Medium decided, its pool of 200 MB
	// would give 6368 MB.
	EXPECT_EQ(Projection.ProjectedBytes, 7 * GB - 1000 * MB + 5000 * MB);
	// Without a known used amount there is nothing to add the pool difference to.
	EXPECT_FALSE(FNorvaSettingsVideoMemory::EstimateTexturePool(View, {}).bHasProjection) << "nothing known";

	// An overall level that is no level name, and a setting without a binding, cannot be projected.
	Shared->DiscardPendingChanges();
	// The pending texture level has been discarded, so just the overall level could still decide
	// the pool, and Bogus names none.
	ASSERT_TRUE(Shared->SetValue(Overall, "Bogus"));
	ASSERT_TRUE(Shared->SetValue(Unbound, "High"));
	Projection = FNorvaSettingsVideoMemory::EstimateTexturePool(View, Info);
	EXPECT_FALSE(Projection.bPoolAffected);
	EXPECT_TRUE(Projection.bOtherChanges);
	EXPECT_FALSE(Projection.bHasProjection);
	EXPECT_EQ(Str(FNorvaSettingsVideoMemory::MakeMeter(Info, Projection, false, false).DetailText), "Changes waiting for Apply count once applied.");

	// A level below zero is read as level 0, the pool of 100 MB.
	EXPECT_EQ(FNorvaSettingsVideoMemory::PoolSizeForTextureLevel(-3), TOptional<int64>(100 * MB));
}
