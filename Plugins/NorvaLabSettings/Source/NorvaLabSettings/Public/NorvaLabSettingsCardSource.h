#pragma once
// How the settings product tells the showcase's engine panel what the
// settings framework did: it has the event subsystem watch the framework's
// objects, keeps per player a short history of what changed at which frame
// (applies, key moves, settings awaiting confirmation), follows the setting
// row each local player focuses, and builds the notes and value nodes the
// panel shows. Game thread.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Controls/NorvaSettingsControlTypes.h"
#include "Events/NorvaLabCardSource.h"
#include "GameplayTagContainer.h"
#include "InputCoreTypes.h"
#include "CoreGlobals.h"
#include "Model/NorvaSettingsModelTypes.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabSettingsCardSource.generated.h"

class UGameInstance;
class UNorvaLabEventSubsystem;
class UNorvaSetting;
class UNorvaSettingsCalibrationScreen;
class UNorvaSettingsCoreUIScreen;
class UNorvaSettingsCoreUIStackSubsystem;
class UNorvaSettingsSubsystem;

struct FNorvaLabSettingsTagChange
{
	uint64 Frame = 0;
	FGameplayTag Tag;
};

struct FNorvaLabSettingsApplyBatch
{
	uint64 Frame = 0;
	TArray<FGameplayTag> Tags;
};

struct FNorvaLabSettingsKeyChange
{
	FText DisplayName;
	/** The key now in the slot. */
	FKey Key;
};

struct FNorvaLabSettingsKeyBatch
{
	uint64 Frame = 0;
	TArray<FNorvaLabSettingsKeyChange> Changes;
};

struct FNorvaLabSettingsAwaitingSnapshot
{
	uint64 Frame = 0;
	TArray<FNorvaSettingsAwaitingConfirmation> Entries;
};

struct FNorvaLabSettingsCalibrationEntry
{
	TWeakObjectPtr<UNorvaSettingsCalibrationScreen> Screen;
	/** May be empty. */
	FText Title;
	/** The settings the screen works on. */
	TArray<FGameplayTag> Tags;
};

struct FNorvaLabSettingsFocusEntry
{
	TWeakObjectPtr<ULocalPlayer> LocalPlayer;
	/** The setting last focused; kept when focus leaves the settings screen. */
	FGameplayTag Tag;
	/** A setting row has focus now. */
	bool bLive = false;
};

/** What one per-player settings subsystem changed, stamped by frame. */
struct FNorvaLabSettingsPlayerTrack
{
	static constexpr int32 MaxTagChanges = 256;
	static constexpr int32 MaxBatches = 8;

	TWeakObjectPtr<UNorvaSettingsSubsystem> Subsystem;
	FDelegateHandle ValueChangedHandle;
	FDelegateHandle AppliedHandle;
	FDelegateHandle ControlsChangedHandle;
	FDelegateHandle ConfirmationStartedHandle;
	/** Settings changed and not applied yet; no duplicates. */
	TArray<FGameplayTag> PendingTags;
	/** Settings whose value changed with no pending change left, oldest first. */
	TArray<FNorvaLabSettingsTagChange> TagChanges;
	TArray<FNorvaLabSettingsApplyBatch> ApplyBatches;
	/** A batch was recorded by a note lookup before the view's applied notice came. */
	bool bApplyBatchTaken = false;
	/** The player's control rows as last seen. */
	TArray<FNorvaSettingsControlRow> ControlRows;
	TArray<FNorvaLabSettingsKeyBatch> KeyBatches;
	bool bKeyBatchTaken = false;
	/** The settings awaiting confirmation when each confirmation started. */
	TArray<FNorvaLabSettingsAwaitingSnapshot> AwaitingSnapshots;
};

UCLASS()
class UNorvaLabSettingsCardSource : public UNorvaLabCardSource
{
	GENERATED_BODY()

public:
	static constexpr int32 MaxCalibrationScreens = 8;

	void Start() override;
	void Stop() override;
	void AddPlayerObjects(ULocalPlayer* Player, TArray<UObject*>& OutObjects) override;
	void AddCards(TArray<FNorvaLabCard>& Catalog) override;
	bool GetEventNotes(const FNorvaLabEventRecord& Record, FNorvaLabCardNotes& OutNotes) const override;
	bool IsValueChangeEvent(const FNorvaLabEventRecord& Record) const override;
	bool GetValueNode(ULocalPlayer* Player, FNorvaLabValueNode& OutNode) const override;
	FText GetEventsHint() const override;
	FText GetValueHint() const override;

	// History lookups of the note builders -----------------------------------------
	/** The tags of the apply batch in effect at the frame. */
	TArray<FGameplayTag> GetAppliedTags(const UNorvaSettingsSubsystem* Subsystem, uint64 Frame) const;
	/** The key changes of the key batch in effect at the frame. */
	TArray<FNorvaLabSettingsKeyChange> GetKeyChanges(const UNorvaSettingsSubsystem* Subsystem, uint64 Frame) const;
	/** The settings that awaited confirmation when the confirmation in effect at the frame started. */
	TArray<FNorvaSettingsAwaitingConfirmation> GetAwaitingAt(const UNorvaSettingsSubsystem* Subsystem, uint64 Frame) const;
	/** The settings that awaited confirmation when a confirmation started exactly at the frame; empty when none did. */
	TArray<FNorvaSettingsAwaitingConfirmation> GetAwaitingStartedAt(const UNorvaSettingsSubsystem* Subsystem, uint64 Frame) const;
	/** Distinct settings whose change is stamped exactly at the frame. */
	int32 CountChangedAt(const UNorvaSettingsSubsystem* Subsystem, uint64 Frame) const;
	const FNorvaLabSettingsCalibrationEntry* FindCalibrationEntry(const UObject* Screen) const;

	/** The setting of a row with a value that the player's open settings screen focuses; null for none. */
	static UNorvaSetting* GetFocusedSetting(const ULocalPlayer* Player);

	// Inspection -------------------------------------------------------------------
	const FNorvaLabSettingsPlayerTrack* FindTrack(const UNorvaSettingsSubsystem* Subsystem) const;
	const TArray<FNorvaLabSettingsCalibrationEntry>& GetCalibrationScreens() const { return CalibrationScreens; }
	const TArray<FNorvaLabSettingsFocusEntry>& GetFocus() const { return Focus; }
	bool IsRefreshScheduled() const { return RefreshTicker.IsValid(); }
	/** The stamp every history entry gets. */
	uint64 GetFrame() const { return FrameSource ? FrameSource() : GFrameCounter; }
	/** Runs the focus refresh as the scheduled tick would. */
	void ScheduleRefresh();

private:
	UFUNCTION()
	void HandleScreenEvent(UNorvaSettingsCoreUIScreen* Screen);
	UFUNCTION()
	void HandleScreenOpened(UNorvaSettingsCoreUIScreen* Screen);
	UFUNCTION()
	void HandleServerValuesChanged();

	UGameInstance* GetGameInstance() const;
	UNorvaLabEventSubsystem* GetEventSubsystem() const;
	void AddPlayer(ULocalPlayer* Player);
	/** A settings subsystem whose view or controls came after its player gets its track with its next record. */
	void HandleEventRecorded(const FNorvaLabEventRecord& Record);
	void WatchObject(UObject* Object, int32 PlayerIndex, UClass* Class);
	void WatchServerValues();
	/** The subsystem's track, made when its settings view has appeared since. */
	FNorvaLabSettingsPlayerTrack* EnsureTrack(UNorvaSettingsSubsystem* Subsystem) const;
	FNorvaLabSettingsPlayerTrack* FindTrackMutable(const UNorvaSettingsSubsystem* Subsystem) const;
	/** Binds the controls once they exist. */
	void EnsureControlsBinding(FNorvaLabSettingsPlayerTrack& Track) const;
	void RecordApplyBatch(FNorvaLabSettingsPlayerTrack& Track, uint64 Frame) const;
	void RecordKeyBatch(FNorvaLabSettingsPlayerTrack& Track, uint64 Frame) const;
	void RememberCalibrationScreen(UNorvaSettingsCalibrationScreen* Screen);
	bool RefreshFocus();
	void UnbindTrack(FNorvaLabSettingsPlayerTrack& Track);

	// Histories grow while notes are asked for, so the lookups may fill them on a const source.
	mutable TArray<TUniquePtr<FNorvaLabSettingsPlayerTrack>> Tracks;
	TArray<FNorvaLabSettingsCalibrationEntry> CalibrationScreens;
	TFunction<uint64()> FrameSource;
	TArray<FNorvaLabSettingsFocusEntry> Focus;
	TArray<TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem>> ScreenStacks;
	TArray<TWeakObjectPtr<UNorvaSettingsSubsystem>> SettingsSubsystems;
	TArray<TWeakObjectPtr<UObject>> WatchedObjects;
	FDelegateHandle FocusChangingHandle;
	FDelegateHandle LocalPlayerAddedHandle;
	FDelegateHandle EventRecordedHandle;
	FTSTicker::FDelegateHandle RefreshTicker;
};
