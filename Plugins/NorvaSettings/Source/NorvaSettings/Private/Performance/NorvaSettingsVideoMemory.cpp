/*
 * Reads how much video memory is used, estimates how a pending texture quality change would alter
 * it, and prepares the texts and bar fractions for a meter. Get measures through the graphics
 * adapter on D3D12 and falls back to the renderer's texture statistics. EstimateTexturePool takes
 * that reading and a player's unapplied settings, and MakeMeter combines both results without
 * reading any state itself. The adapter search is kept in the module state until ShutdownModule.
 */
#include "Performance/NorvaSettingsVideoMemory.h"

#include "GraphicsAdapters.h"
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Definitions/NorvaSetting.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Display/NorvaSettingsDisplay.h"
#include "Bindings/NorvaSettingsEngineServices.h"
#include "Model/NorvaSettingsModel.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "RHI.h"


#define LOCTEXT_NAMESPACE "NorvaSettingsVideoMemory"

struct FNorvaSettingsVideoMemoryQuery
{
	bool bSearched = false;
	TSharedPtr<IGraphicsAdapterMemory> Adapter;
	uint64 DedicatedVideoMemory = 0;

	/** The adapter the engine renders on, looked for once (not finding it is remembered too). */
	void FindAdapter()
	{
		if (bSearched)
		{
			return;
		}
		// Set before the search, so a failed one is not repeated on every reading.
		bSearched = true;
		TArray<TSharedPtr<IGraphicsAdapter>> Adapters;
		if (!IPlatformGraphicsAdapters::Get().EnumAdapters(Adapters))
		{
			return;
		}
		for (const TSharedPtr<IGraphicsAdapter>& Candidate : Adapters)
		{
			if (!Candidate)
			{
				continue;
			}
			const FGraphicsAdapterDesc Desc = Candidate->GetDesc();
			// The adapter is recognised by vendor and device id. Two identical cards cannot be
			// told apart this way, and the first one listed is used.
			if (Desc.VendorId == GRHIVendorId && Desc.DeviceId == GRHIDeviceId)
			{
				Adapter = Candidate->GetMemoryInterface();
				DedicatedVideoMemory = Desc.DedicatedVideoMemory;
				return;
			}
		}
	}

	FNorvaSettingsVideoMemoryInfo Query()
	{
		FNorvaSettingsVideoMemoryInfo Info;
		const ERHIInterfaceType Interface = RHIGetInterfaceType();
		// Nothing is queried for this interface, and Info goes back without a source, which
		// MakeMeter shows as unknown.
		if (Interface == ERHIInterfaceType::Hidden)
		{
			return Info;
		}
		if (Interface == ERHIInterfaceType::D3D12)
		{
			FindAdapter();
			FGraphicsVideoMemoryInfo Memory;
			// A missing adapter, a failed query or a budget of 0 falls through to the texture
			// statistics below.
			if (Adapter && Adapter->QueryVideoMemoryInfo(0, EGraphicsMemorySegmentGroup::Local, Memory) && Memory.Budget != 0)
			{
				Info.Source = ENorvaSettingsVideoMemorySource::Measured;
				Info.Used = int64(Memory.CurrentUsage);
				Info.Budget = int64(Memory.Budget);
				// The budget is what the system currently grants this process and can be below the
				// card's size. With a budget of 7 GB on an 8 GB card Total is 8 GB, and MakeMeter
				// shows the missing 1 GB as used by other programs.
				Info.Total = int64(FMath::Max<uint64>(Memory.Budget, DedicatedVideoMemory));
				return Info;
			}
		}
		FTextureMemoryStats Stats;
		RHIGetTextureMemoryStats(Stats);
		int64 CardMemory = Stats.DedicatedVideoMemory;
		// An integrated GPU may have little or no dedicated memory, so the larger total counts for
		// it.
		if (GRHIDeviceIsIntegrated)
		{
			CardMemory = FMath::Max(CardMemory, Stats.TotalGraphicsMemory);
		}
		if (CardMemory < 1)
		{
			return Info;
		}
		Info.Source = ENorvaSettingsVideoMemorySource::TextureStats;
		// Covers textures alone and leaves Budget unset; MakeMeter reads Budget for measured
		// values only.
		Info.Used = int64(Stats.StreamingMemorySize + Stats.NonStreamingMemorySize);
		Info.Total = CardMemory;
		return Info;
	}
};

namespace
{
constexpr int32 TextureGroup = int32(ENorvaSettingsScalabilityGroup::Texture);
constexpr int64 Megabyte = 1048576;

// Whole must not be 0; MakeMeter makes sure of that by returning early when Total is not positive.
float Fraction(int64 Part, int64 Whole)
{
	return FMath::Clamp(float(double(Part) / double(Whole)), 0.0f, 1.0f);
}
} // namespace

FNorvaSettingsVideoMemoryInfo FNorvaSettingsVideoMemory::Get()
{
	// A reference to the shared pointer, so the query created here stays in the module state and
	// its adapter search is reused.
	TSharedPtr<FNorvaSettingsVideoMemoryQuery>& Query = FNorvaSettingsModuleState::Get().VideoMemoryQuery;
	if (!Query)
	{
		Query = MakeShared<FNorvaSettingsVideoMemoryQuery>();
	}
	return Query->Query();
}

void FNorvaSettingsVideoMemory::ShutdownModule()
{
	FNorvaSettingsModuleState::Get().VideoMemoryQuery.Reset();
}

// Uses units of 1024 cubed with exactly one decimal, in the number format of the current culture:
// 1610612736 bytes becomes 1.5 in English. Negative amounts show as 0.
FText FNorvaSettingsVideoMemory::FormatGigabytes(int64 Bytes)
{
	FNumberFormattingOptions Options;
	Options.SetMinimumFractionalDigits(1).SetMaximumFractionalDigits(1);
	return FText::AsNumber(double(FMath::Max<int64>(Bytes, 0)) / 1073741824.0, &Options);
}

// Looks up the streaming pool that the scalability configuration assigns to a texture level, in
// bytes. The result is unset when there is no configuration, no entry, or a value below 1.
TOptional<int64> FNorvaSettingsVideoMemory::PoolSizeForTextureLevel(int32 Level)
{
	if (!GConfig)
	{
		return {};
	}
	const int32 Count = FMath::Max(NorvaSettings::GetScalabilityLevelCount(TextureGroup), 1);
	Level = FMath::Clamp(Level, 0, Count - 1);
	// The highest level has a named section instead of a numbered one. With 5 levels, 3 reads
	// "TextureQuality@3", 4 reads "TextureQuality@Cine", and 9 is first clamped to 4.
	const FString Section = Level == Count - 1 ? FString("TextureQuality@Cine") : "TextureQuality@" + FString::FromInt(Level);
	int32 PoolMegabytes = 0;
	if (!GConfig->GetInt(Section, "r.Streaming.PoolSize", PoolMegabytes, GScalabilityIni) || PoolMegabytes < 1)
	{
		return {};
	}
	return int64(PoolMegabytes) * Megabyte;
}

// Looks at settings with a pending change and sorts them into those that alter the texture pool
// and those whose cost cannot be estimated. Bytes are projected only if a new level, its pool
// size, the current pool size and a memory reading are all known; otherwise just the flags tell
// the meter that something is waiting.
FNorvaSettingsVideoMemoryProjection FNorvaSettingsVideoMemory::EstimateTexturePool(const FNorvaSettingsPlayerView& View, const FNorvaSettingsVideoMemoryInfo& Info)
{
	FNorvaSettingsVideoMemoryProjection Projection;
	const UNorvaSettingsCollection* Collection = View.GetCollection();
	if (!Collection)
	{
		return Projection;
	}
	TOptional<int32> TextureLevel;
	TOptional<int32> OverallLevel;
	for (UNorvaSetting* Setting : Collection->GetAllSettings())
	{
		if (!Setting || !View.HasPendingChange(Setting))
		{
			continue;
		}
		FString Value;
		if (Setting->HasValue())
		{
			if (const FNorvaSettingsModel* Model = View.FindModelForSetting(Setting))
			{
				Model->GetValue(Setting, Value);
			}
		}
		const UNorvaSettingBinding* Binding = Setting->GetBinding();
		int32 Level = 0;
		if (const UNorvaSettingScalabilityGroupBinding* Group = Cast<UNorvaSettingScalabilityGroupBinding>(Binding);
			Group && Group->Group == ENorvaSettingsScalabilityGroup::Texture)
		{
			// Set even if the value cannot be parsed, so that the meter still mentions a waiting
			// change.
			Projection.bPoolAffected = true;
			if (NorvaSettings::ParseQualityLevel(Value, Level))
			{
				TextureLevel = Level;
			}
		}
		else if (Cast<UNorvaSettingOverallQualityBinding>(Binding))
		{
			if (NorvaSettings::ParseQualityLevel(Value, Level))
			{
				OverallLevel = Level;
				Projection.bPoolAffected = true;
			}
			// Overall quality reaches beyond textures, so it counts as an other change besides its
			// effect on the pool.
			Projection.bOtherChanges = true;
		}
		else
		{
			// No binding, or one whose cost cannot be projected.
			Projection.bOtherChanges = true;
		}
	}
	// A texture level chosen directly beats the one implied by overall quality, whichever setting
	// came first in the collection.
	const TOptional<int32> Level = TextureLevel ? TextureLevel : OverallLevel;
	const TOptional<int64> NewPool = Level ? PoolSizeForTextureLevel(*Level) : TOptional<int64>();
	TOptional<int64> CurrentPool;
	if (IConsoleVariable* PoolSize = IConsoleManager::Get().FindConsoleVariable(TEXT("r.Streaming.PoolSize")); PoolSize && PoolSize->GetInt() > 0)
	{
		CurrentPool = int64(PoolSize->GetInt()) * Megabyte;
	}
	if (Projection.bPoolAffected && Info.Source != ENorvaSettingsVideoMemorySource::None && NewPool && CurrentPool)
	{
		// Assumes that usage moves by the full difference between the pools: 6000 MB used with the
		// pool going from 3000 to 2000 MB gives 5000 MB. It stops at 0, since the current pool may
		// be larger than the memory in use.
		Projection.ProjectedBytes = FMath::Max<int64>(Info.Used - *CurrentPool + *NewPool, 0);
		Projection.bHasProjection = true;
	}
	return Projection;
}

// Builds the meter from its arguments. The detail line shows one message, in this order of
// precedence: a projection, other waiting changes, textures still loading, then the plain split of
// the memory.
FNorvaSettingsVideoMemoryMeter FNorvaSettingsVideoMemory::MakeMeter(const FNorvaSettingsVideoMemoryInfo& Info,
	const FNorvaSettingsVideoMemoryProjection& Projection, bool bSettling, bool bInEditor)
{
	FNorvaSettingsVideoMemoryMeter Meter;
	if (Info.Source == ENorvaSettingsVideoMemorySource::None || Info.Total <= 0)
	{
		return Meter;
	}
	const bool bMeasured = Info.Source == ENorvaSettingsVideoMemorySource::Measured;
	Meter.bKnown = true;
	const FText Used = FormatGigabytes(Info.Used);
	const FText Total = FormatGigabytes(Info.Total);
	Meter.Title = bMeasured ? LOCTEXT("VideoMemory", "Video memory") : LOCTEXT("TextureMemory", "Texture memory");
	Meter.AmountText = FText::Format(LOCTEXT("Amount", "{0} of {1} GB"), Used, Total);
	Meter.UsedFraction = Fraction(Info.Used, Info.Total);
	// What the system holds back from this process is counted as other programs' use. Texture
	// statistics say nothing about that, so it is 0 there.
	const int64 Other = bMeasured ? FMath::Max<int64>(Info.Total - Info.Budget, 0) : 0;
	// Limited to the space left over, so that the two parts of the bar together do not exceed 1.
	Meter.OtherFraction = FMath::Min(1.0f - Meter.UsedFraction, Fraction(Other, Info.Total));
	Meter.FactText = bMeasured ? FText::Format(LOCTEXT("MeasuredFact", "Video memory: {0} of {1} GB."), Used, Total)
							   : FText::Format(LOCTEXT("PartialFact", "Texture memory: {0} of {1} GB."), Used, Total);
	if (bInEditor)
	{
		Meter.EditorNote = LOCTEXT("InEditor", "In the editor this includes the editor's own memory.");
	}
	if (Projection.bHasProjection)
	{
		const FText Projected = FormatGigabytes(Projection.ProjectedBytes);
		Meter.ProjectedFraction = Fraction(Projection.ProjectedBytes, Info.Total);
		Meter.bHasProjectedFraction = true;
		// Compared with the card's total and not with the current budget, which matches the
		// wording of the message.
		Meter.bOverBudget = Meter.bWarning = Projection.ProjectedBytes > Info.Total;
		Meter.DetailText = Meter.bOverBudget
			? FText::Format(LOCTEXT("ProjectedOver", "About {0} GB after you apply: more than the card has. Expect stutter and blurry textures."), Projected)
			: FText::Format(LOCTEXT("Projected", "About {0} GB after you apply (textures only)."), Projected);
		// Replaces the fact about current use set above, so that the text describes the state
		// after Apply.
		Meter.FactText = bMeasured
			? FText::Format(LOCTEXT("ProjectedMeasuredFact", "Video memory: about {0} of {1} GB after you apply."), Projected, Total)
			: FText::Format(LOCTEXT("ProjectedPartialFact", "Texture memory: about {0} of {1} GB after you apply."), Projected, Total);
	}
	else if (Projection.bPoolAffected || Projection.bOtherChanges)
	{
		Meter.DetailText = LOCTEXT("OtherChanges", "Changes waiting for Apply count once applied.");
	}
	else if (bSettling)
	{
		Meter.DetailText = LOCTEXT("Settling", "Updating while textures load.");
	}
	else if (bMeasured)
	{
		Meter.DetailText = FText::Format(LOCTEXT("Measured", "This game: {0} GB. Other programs: {1} GB."), Used, FormatGigabytes(Other));
	}
	else
	{
		Meter.DetailText = LOCTEXT("Partial", "Textures and screen buffers only. The game uses more.");
	}
	return Meter;
}

#undef LOCTEXT_NAMESPACE
