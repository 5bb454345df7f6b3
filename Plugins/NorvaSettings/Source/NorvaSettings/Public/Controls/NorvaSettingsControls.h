#pragma once
// A local player's controls: the framework's view of the player's
// rebindable keys. The keys live in Enhanced Input (the player's user
// settings and their key profiles); the controls read the mapping contexts
// registered there and turn them into control rows, one per
// player-mappable mapping name. Nothing is cached: every query rebuilds
// from Enhanced Input, so the rows always show its current state.

#include "Controls/NorvaSettingsControlTypes.h"
#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Profiles/NorvaSettingsProfiles.h"
#include "UserSettings/EnhancedInputUserSettings.h"

class UInputMappingContext;
class ULocalPlayer;

/** One customized key of one key profile, as the settings file keeps it. */
struct FNorvaSettingsStoredKey
{
	FString ProfileId;
	FName MappingName;
	/** The Enhanced Input key slot. */
	uint8 Slot = 0;
	/** None when the mapping has none. */
	FName HardwareDeviceId;
	FKey Key;
};

/** A player's keys as the settings file keeps them with a settings profile. */
struct FNorvaSettingsStoredKeyMappings
{
	FString ActiveProfileId;
	/** Every customized key of every saved key profile, by profile id, mapping name, slot. */
	TArray<FNorvaSettingsStoredKey> Keys;
	FString SwapText;

	/** Ids and the swap text ignoring case; keys element by element, in order. */
	bool operator==(const FNorvaSettingsStoredKeyMappings& Other) const;
	bool operator!=(const FNorvaSettingsStoredKeyMappings& Other) const { return !(*this == Other); }
	/** Puts Keys in their order. */
	void SortKeys();
};
struct FNorvaSettingsMappingSummary;
struct FNorvaSettingsContextUse;

class FNorvaSettingsControls : public INorvaSettingsProfileKeyMappings
{
public:
	explicit FNorvaSettingsControls(ULocalPlayer* InLocalPlayer);

	// What a settings profile keeps of the keys (its ".Meta" section) --------------
	bool AreControlsReady() const override { return IsReady(); }
	bool WriteMappingsToSection(TMap<FName, FString>& Section) override;
	bool ApplyMappingsFromSection(const TMap<FName, FString>& Section) override;

	// Readiness and upkeep ----------------------------------------------------
	/** Whether the player's user settings are known and alive. */
	bool IsReady() const;
	/** Remembers the user settings and registers the project's mapping contexts with them. */
	void RegisterMappingContexts(UEnhancedInputUserSettings* InUserSettings);
	/** One-time preparation, keyboard-layout and swap upkeep; saves when something changed. */
	void Refresh();
	/** Back to not ready; the one-time preparation may run again. */
	void Reset();
	/** Broadcasts OnChanged now, or at the end of the open change batch. */
	void NotifyChanged();
	/** Retries a save that could not be made (no player input then). */
	void FlushPendingSave();
	/** Saves the player's Enhanced Input key settings; false when that is not possible now (retried later). */
	bool SaveKeySettings();

	// Queries -----------------------------------------------------------------
	/** The active key profile id; empty when not ready. */
	FString GetActiveProfileId() const;
	/** The rows in display order; with bReportProblems the setup problems of the contexts are reported. */
	TArray<FNorvaSettingsControlRow> GetControlRows(bool bReportProblems) const;
	/** The row of a mapping name; false (OutRow untouched) when there is none. */
	bool FindControlRow(FName MappingName, FNorvaSettingsControlRow& OutRow) const;
	/** The keys the player would press for the action in one column. */
	TArray<FKey> GetKeysForAction(const UInputAction* Action, ENorvaSettingsKeyColumn Column) const;
	/** Slots (both columns of all rows) that are available, not read-only and customized. */
	int32 CountCustomizedKeys() const;

	// Key checks --------------------------------------------------------------
	/** Whether the key may go on the row's column, and why not (swap detection on, no row ignored). */
	FNorvaSettingsKeyCheckResult CheckKey(FName MappingName, ENorvaSettingsKeyColumn Column, const FKey& Key) const;
	/** Every key used by several rows of one conflict group, keyboard conflicts first. */
	TArray<FNorvaSettingsKeyConflict> FindKeyConflicts() const;
	// Rebinding -----------------------------------------------------------------
	/**
	 * Puts the key on the row's column after the key check; with
	 * bSwapWhenTaken a row that holds the key and can exchange gets this
	 * row's key (undone when the second change fails).
	 */
	FNorvaSettingsKeyCheckResult RebindKey(FName MappingName, ENorvaSettingsKeyColumn Column, const FKey& Key, bool bSwapWhenTaken);
	/** Both columns of the row back to their defaults, then the wanted swaps and layout again; false when there is no row. */
	bool ResetControlRow(FName MappingName);
	/** The whole active key profile back to its defaults, then the wanted swaps and layout again. */
	bool ResetAllControls();

	// Presets, swaps and keyboard layouts ---------------------------------------
	/** Makes a saved key profile the active one; false when not ready or there is no such profile. */
	bool SetActiveProfile(const FString& ProfileId);
	/** Display names of the mappings whose keys the contexts define differently for the two profiles, in row order. */
	TArray<FText> GetProfileDifferences(const FString& ProfileIdA, const FString& ProfileIdB) const;
	/** Wants the swap on or off and applies it to the active profile. */
	void SetKeySwap(ENorvaSettingsKeySwap Swap, bool bOn);
	/** Whether a player-mappable mapping uses a key of the swap (and, for the sticks, no fixed mapping does). */
	bool CanSwapKeys(ENorvaSettingsKeySwap Swap) const;
	/** Gamepad keys the swap moves while other rows or actions share them. */
	TArray<FNorvaSettingsSwapConflict> GetSwapConflicts(ENorvaSettingsKeySwap Swap) const;
	/** Moves the keyboard keys the player did not choose to the current layout; true when a key changed. */
	bool MatchKeyboardLayout();
	/** Whether the current layout differs from the stored one and matching would move a key. */
	bool CanMatchKeyboardLayout() const;

	/** The swap state of a profile id (ignoring case); null when there is none. */
	FNorvaSettingsProfileSwapState* FindSwapState(const FString& ProfileId);
	FNorvaSettingsProfileSwapState& FindOrAddSwapState(const FString& ProfileId);

	/** A reserved key, or the key of a fixed mapping in a context of one of the groups (its action in OutAction). */
	bool IsKeyTakenByFixedMapping(const TArray<FName>& ConflictGroups, const FKey& Key, const UInputAction** OutAction = nullptr) const;

	ULocalPlayer* GetLocalPlayer() const { return LocalPlayer.Get(); }
	UEnhancedInputUserSettings* GetUserSettings() const { return UserSettings.Get(); }

	/** The rows changed. */
	DECLARE_MULTICAST_DELEGATE(FOnControlsChanged);
	FOnControlsChanged OnChanged;

	/** Persists the stored keyboard layout and the swap text (installed by the player's settings subsystem). */
	TFunction<void(const FString& LayoutId, const FString& SwapText)> OnStateChanged;

	/** Which key swaps the player wants, by ENorvaSettingsKeySwap. */
	bool DesiredSwaps[2] = {false, false};
	/** The keyboard layout the keys were last matched to. */
	FString StoredKeyboardLayout;
	/** The swaps applied to each key profile, by profile id (compared ignoring case). */
	TMap<FString, FNorvaSettingsProfileSwapState> SwapState;

	/** Reports the stored layout and the swap text through OnStateChanged. */
	void NotifyStateChanged();
	/** The swap text of SwapState: "id:mask:names" per profile with swaps, sorted, joined with "|". */
	FString WriteSwapText() const;
	/** Replaces SwapState by what the text holds; malformed entries are skipped. */
	void ReadSwapText(const FString& Text);

	// Stored key mappings -----------------------------------------------------
	/** The active profile, every customized key of every saved key profile and the swap text; false when not ready. */
	bool WriteStoredMappings(FNorvaSettingsStoredKeyMappings& OutRecord) const;
	/**
	 * Makes Enhanced Input hold the record: every profile reset, the record's
	 * keys and swaps, its active profile (or the default preset). A record
	 * equal to the current state changes and saves nothing. False when not ready.
	 */
	bool ApplyStoredMappings(const FNorvaSettingsStoredKeyMappings& Record);

protected:
	/** The contexts the controls work on: the project's first, then others in path order. */
	TArray<FNorvaSettingsContextUse> CollectContextUses() const;
	/** One summary per mapping name, grouped by category. */
	TArray<FNorvaSettingsMappingSummary> BuildSummaries() const;
	/** MapPlayerKey for the summary's column; true when the column then has the key. */
	bool ApplyKey(const FNorvaSettingsMappingSummary& Summary, ENorvaSettingsKeyColumn Column, const FKey& Key);
	FNorvaSettingsKeyCheckResult CheckKey(const TArray<FNorvaSettingsMappingSummary>& Summaries, FName MappingName,
		ENorvaSettingsKeyColumn Column, const FKey& Key, FName IgnoredRow, bool bDetectSwap) const;
	FNorvaSettingsControlRow BuildRow(const TArray<FNorvaSettingsMappingSummary>& Summaries, int32 Index) const;
	/** The key of a fixed (not player-mappable) mapping in a context of one of the groups; its action in OutAction. */
	bool FindFixedMapping(const TArray<FName>& ConflictGroups, const FKey& Key, const UInputAction** OutAction) const;
	void EndBatch();
	/** Saves wait while suspended; the last resume saves once when one was asked for. */
	void SuspendSaves();
	void ResumeSaves();

	struct FKeyRecord
	{
		FName MappingName;
		EPlayerMappableKeySlot Slot = EPlayerMappableKeySlot::First;
		FName HardwareDeviceId;
		FKey DefaultKey;
		FKey CurrentKey;
		TArray<FName> ConflictGroups;
	};
	/** The active profile's player key mappings, in row order. */
	TArray<FKeyRecord> CollectKeyRecords(const TArray<FNorvaSettingsMappingSummary>& Summaries) const;
	TArray<FKeyRecord> CollectKeyRecords() const;
	/** The proposed keys of the flagged records that neither a reserved key, a fixed mapping nor another moved key stops. */
	TArray<FKey> ResolveKeyMoves(const TArray<FKeyRecord>& Records, const TArray<FKey>& Proposed, TArray<bool> Moved) const;
	/** MapPlayerKey for each record whose key changes; true when one succeeded. */
	bool ApplyKeyChanges(const TArray<FKeyRecord>& Records, const TArray<FKey>& NewKeys);
	/** The key each record's default has on the layout. */
	TArray<FKey> GetLayoutKeys(const TArray<FKeyRecord>& Records, const FString& LayoutId) const;
	/** The new key of each record for a move from one layout (empty: the design defaults) to another. */
	TArray<FKey> PlanLayoutMove(const TArray<FKeyRecord>& Records, const FString& FromLayout, const FString& ToLayout) const;
	/** The keys the wanted swaps give the records; updates the active profile's swap state. */
	TArray<FKey> ComputeSwapKeys(const TArray<FKeyRecord>& Records);

	/** Refresh's one-time preparation; true when it changed the active key profile. */
	bool PrepareOnce();
	/** Moves keys still at their design default from layout From (empty: the defaults) to layout To. */
	bool ApplyLayoutMoves(const FString& FromLayout, const FString& ToLayout);
	/** Applies the wanted key swaps to the active profile; true when a key changed. */
	bool ReapplySwaps();
	/** Sets the keyboard display keys of rows for the stored keyboard layout. */
	void ApplyLayoutDisplayKeys(TArray<FNorvaSettingsMappingSummary>& Summaries) const;

	TWeakObjectPtr<ULocalPlayer> LocalPlayer;
	TWeakObjectPtr<UEnhancedInputUserSettings> UserSettings;
	bool bRefreshing = false;
	bool bPrepared = false;
	bool bSavePending = false;
	int32 BatchDepth = 0;
	bool bNotifyPending = false;
	int32 SaveSuspendCount = 0;
	bool bSaveDeferred = false;
};

/**
 * The key-capture flow of one player: begin capturing for a row and column,
 * finish with the key the player pressed, confirm an offered exchange, or
 * cancel. Idle → capturing (Begin) → awaiting a confirmation (Finish with an
 * exchangeable conflict) → idle (ConfirmSwap, Cancel, a final Finish, a new Begin).
 */
class FNorvaSettingsKeyRebind
{
public:
	explicit FNorvaSettingsKeyRebind(FNorvaSettingsControls& InControls) : Controls(InControls) {}

	/** Ends a running capture, then starts one when the row's slot is available and not read-only. */
	bool Begin(FName InMappingName, ENorvaSettingsKeyColumn InColumn);
	FNorvaSettingsKeyCheckResult Finish(const FKey& Key);
	bool ConfirmSwap();
	void Cancel();

	bool IsActive() const { return bActive; }
	bool IsAwaitingSwap() const { return bAwaitingSwap; }
	FName GetMappingName() const { return MappingName; }
	ENorvaSettingsKeyColumn GetColumn() const { return Column; }
	const FKey& GetPendingKey() const { return PendingKey; }
	const FNorvaSettingsKeyCheckResult& GetLastResult() const { return LastResult; }

	/** A capture began, started waiting for a confirmation, or ended. */
	DECLARE_MULTICAST_DELEGATE(FOnRebindStateChanged);
	FOnRebindStateChanged OnRebindStateChanged;

private:
	void End();

	FNorvaSettingsControls& Controls;
	FName MappingName;
	ENorvaSettingsKeyColumn Column = ENorvaSettingsKeyColumn::KeyboardMouse;
	FKey PendingKey;
	FNorvaSettingsKeyCheckResult LastResult;
	bool bActive = false;
	bool bAwaitingSwap = false;
};

namespace NorvaSettings
{
/**
 * The design default key of a mapping in a column, from the project's
 * mapping contexts (loaded when needed); false when none gives one.
 */
bool FindMappingDefaultKey(FName MappingName, ENorvaSettingsKeyColumn Column, FKey& OutKey);
/** The project's reserved keys, then F11 when the engine toggles full screen with it. */
TArray<FKey> GetReservedKeys();

/** The control presets the player can choose: the project's, the default profile, the player's other profiles. */
TArray<FNorvaSettingsControlPreset> GetOfferedControlPresets(const UEnhancedInputUserSettings* UserSettings);
/** The id of the profile Enhanced Input keeps as its default; "InputUserSettings.Profiles.Default" without one. */
FString GetDefaultKeyProfileId(const UEnhancedInputUserSettings* UserSettings);
/** The first offered preset's profile id, else the default key profile id. */
FString GetDefaultControlPresetId(const UEnhancedInputUserSettings* UserSettings);

/** Gives the controls the keyboard layout and swap text kept with the player's own section. */
void ReadKeyMapText(FNorvaSettingsControls& Controls, const FString& KeyboardLayoutId, const FString& SwapText);
/** "KeysSaved", "ControlPreset", "Keys" and "KeySwaps" of a record. */
void WriteStoredMappingsToSection(const FNorvaSettingsStoredKeyMappings& Record, TMap<FName, FString>& Section);
/** The record of a section; false (record empty) when the section holds none. Malformed keys are skipped. */
bool ReadStoredMappingsFromSection(const TMap<FName, FString>& Section, FNorvaSettingsStoredKeyMappings& OutRecord);
} // namespace NorvaSettings
