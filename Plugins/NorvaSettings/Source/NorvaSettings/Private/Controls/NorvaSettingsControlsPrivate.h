#pragma once
// What the controls build rows from: the mapping contexts they use and one
// summary per mapping name. Rebuilt by every operation that needs them.

#include "Controls/NorvaSettingsControls.h"

class UInputMappingContext;

struct FNorvaSettingsContextUse
{
	UInputMappingContext* Context = nullptr;
	FName ConflictGroup;
};

struct FNorvaSettingsColumnSummary
{
	/** The first key the contexts give the name in this column: the design default. */
	FKey ContextKey;
	TArray<FKey> ContextKeys;
	int32 MaxKeysPerContext = 0;
	bool bAnalog = false;
	bool bDefaultsDiffer = false;
	/** ContextKey after keyboard-layout matching. */
	FKey DisplayKey;
	int32 PlayerMappingCount = 0;
	EPlayerMappableKeySlot Slot = EPlayerMappableKeySlot::First;
	FName HardwareDeviceId;
	FKey CurrentKey;
	TArray<FKey> CurrentKeys;

	/** Changeable: not analog, one key per context, exactly one player mapping. */
	bool IsRebindable() const { return ContextKey.IsValid() && !bAnalog && MaxKeysPerContext <= 1 && PlayerMappingCount == 1; }
	/** The keys the row uses in the column: the player's, and the contexts' when those are not all covered. */
	TArray<FKey> GetUsedKeys() const;
};

struct FNorvaSettingsMappingSummary
{
	FName MappingName;
	FText DisplayName;
	FText DisplayCategory;
	UInputAction* Action = nullptr;
	TArray<FName> ConflictGroups;
	bool bNoDisplayName = false;
	FNorvaSettingsColumnSummary Columns[2];

	FNorvaSettingsColumnSummary& Column(ENorvaSettingsKeyColumn C) { return Columns[int32(C)]; }
	const FNorvaSettingsColumnSummary& Column(ENorvaSettingsKeyColumn C) const { return Columns[int32(C)]; }
	bool SharesGroupWith(const TArray<FName>& Groups) const;
};

namespace NorvaSettings
{
/** Keys that rows and checks consider: valid and neither touch nor gesture. */
inline bool IsRowKey(const FKey& Key) { return Key.IsValid() && !Key.IsTouch() && !Key.IsGesture(); }

/** The index of a summary by name; INDEX_NONE when there is none. */
int32 FindSummary(const TArray<FNorvaSettingsMappingSummary>& Summaries, FName MappingName);
} // namespace NorvaSettings
