#pragma once
// How full the graphics card is, and what the pending graphics changes
// would do to the texture pool, as amounts, fractions and the texts of the
// video-memory meter. The operating system's per-process budget is used
// where the graphics interface offers it; otherwise the engine's texture
// statistics. Game thread only.

#include "CoreMinimal.h"
#include "Internationalization/Text.h"

class FNorvaSettingsPlayerView;

enum class ENorvaSettingsVideoMemorySource : uint8
{
	/** Nothing known. */
	None = 0,
	/** The adapter's budget and usage for this process. */
	Measured = 1,
	/** The engine's texture and render-target statistics only. */
	TextureStats = 2,
};

struct FNorvaSettingsVideoMemoryInfo
{
	ENorvaSettingsVideoMemorySource Source = ENorvaSettingsVideoMemorySource::None;
	/** Bytes in use. */
	int64 Used = 0;
	/** Bytes the operating system grants this process (Measured only). */
	int64 Budget = 0;
	/** Bytes of the card's memory. */
	int64 Total = 0;
};

struct FNorvaSettingsVideoMemoryProjection
{
	/** A pending change alters the texture pool. */
	bool bPoolAffected = false;
	int64 ProjectedBytes = 0;
	bool bHasProjection = false;
	/** Other pending changes whose effect cannot be projected. */
	bool bOtherChanges = false;
};

struct FNorvaSettingsVideoMemoryMeter
{
	bool bKnown = false;
	FText Title;
	FText AmountText;
	FText DetailText;
	bool bOverBudget = false;
	FText EditorNote;
	float UsedFraction = 0.0f;
	float OtherFraction = 0.0f;
	float ProjectedFraction = 0.0f;
	bool bHasProjectedFraction = false;
	/** The sentence for narration. */
	FText FactText;
	/** Always equal to bOverBudget. */
	bool bWarning = false;
};

/** The adapter found for the engine's adapter, searched for once per query object. */
struct FNorvaSettingsVideoMemoryQuery;

struct FNorvaSettingsVideoMemory
{
	/** Video memory now, from the shared query object (made on first use). */
	static FNorvaSettingsVideoMemoryInfo Get();
	/** What the view's pending changes would do to the texture pool. */
	static FNorvaSettingsVideoMemoryProjection EstimateTexturePool(const FNorvaSettingsPlayerView& View, const FNorvaSettingsVideoMemoryInfo& Info);
	static FNorvaSettingsVideoMemoryMeter MakeMeter(const FNorvaSettingsVideoMemoryInfo& Info, const FNorvaSettingsVideoMemoryProjection& Projection,
		bool bSettling, bool bInEditor);
	/** Gigabytes with exactly one fractional digit in the current culture; negative counts as 0. */
	static FText FormatGigabytes(int64 Bytes);
	/** The texture pool of a texture quality level in bytes; none when the scalability configuration has none. */
	static TOptional<int64> PoolSizeForTextureLevel(int32 Level);
	/** Module stop: releases the shared query object. */
	static void ShutdownModule();
};
