#pragma once
// Where every engine happening the showcase explains is written down: the
// events of watched objects, and calls and value reads that code records.
// Keeps the newest records per local player and announces each one.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Delegates/Delegate.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Events/NorvaLabCardSource.h"
#include "Events/NorvaLabEventRecord.h"
#include "NorvaLabEventSubsystem.generated.h"

class ULocalPlayer;
class UNorvaLabEventListener;

DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaLabOnEventRecorded, const FNorvaLabEventRecord&);
DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaLabOnPlayerEvent, int32);

UCLASS()
class UNorvaLabEventSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	/** The subsystem of the object's game instance (through its world, or the object as a game instance or local player). */
	static UNorvaLabEventSubsystem* Get(const UObject* WorldContextObject);

	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	// Records ------------------------------------------------------------------
	/** Stores the record for its player (for -1: in every local player's list, with that player's index) and announces it. */
	void RecordEvent(const FNorvaLabEventRecord& Record);
	/** The list of the player at this index now, newest first; valid until the next record or the player's leaving. */
	const TArray<FNorvaLabEventRecord>& GetRecords(int32 LocalPlayerIndex) const;
	/** The player's newest record that is not a background event; null when none. */
	const FNorvaLabEventRecord* GetLatestRecord(int32 LocalPlayerIndex) const;
	/** The record being announced while OnEventRecorded runs; null otherwise. */
	const FNorvaLabEventRecord* GetCurrentRecord() const { return CurrentRecord; }
	void BroadcastPlayerEvent(int32 LocalPlayerIndex);

	// Watching -------------------------------------------------------------------
	/**
	 * Binds a listener to every Blueprint-assignable event of the object (only
	 * those declared in OwnerClassFilter or below, when given); returns how
	 * many. 0 for null or an object already watched.
	 */
	int32 Watch(UObject* Object, int32 LocalPlayerIndex, UClass* OwnerClassFilter = nullptr);
	/** Removes the object's listeners and those whose object is gone. */
	void Unwatch(UObject* Object);
	bool IsWatched(const UObject* Object) const;

	// Card sources ---------------------------------------------------------------
	/** Makes the products' card sources once per set of products. */
	void EnsureCardSources();
	const TArray<TObjectPtr<UNorvaLabCardSource>>& GetCardSources();
	/** Watches what the sources name for the player. */
	void AddPlayerObjects(ULocalPlayer* LocalPlayer);
	void StopCardSources();
	const FNorvaLabCard* FindCard(FName Owner, FName Member);
	/** The catalog card's title, else the member's display form. */
	FText GetRecordTitle(const FNorvaLabEventRecord& Record);
	bool GetEventNotes(const FNorvaLabEventRecord& Record, FNorvaLabCardNotes& OutNotes);
	bool GetValueNode(ULocalPlayer* LocalPlayer, FNorvaLabValueNode& OutNode);
	FText GetEventsHint();
	FText GetValueHint();

	/** Once per local player a record was stored for, with that player's index. */
	FNorvaLabOnEventRecorded OnEventRecorded;
	/** Relays every card source's OnCardsChanged. */
	FNorvaLabOnCardsChanged OnCardsChanged;
	FNorvaLabOnPlayerEvent OnPlayerEvent;

private:
	/** One list of records: a local player's, kept by the player's identity, or an index's without a player. */
	struct FRecordsEntry
	{
		TWeakObjectPtr<ULocalPlayer> Player;
		int32 UnboundIndex = INDEX_NONE;
		FNorvaLabPlayerRecords Records;
	};

	ULocalPlayer* GetPlayerAt(int32 LocalPlayerIndex) const;
	const FRecordsEntry* FindRecords(int32 LocalPlayerIndex) const;
	FRecordsEntry& FindOrAddRecords(int32 LocalPlayerIndex);
	/** Notes once in the message log an event that keeps firing by itself. */
	void NoteRepeats(const FNorvaLabEventRecord& Record);
	void RemoveListenersOf(const UObject* Object);
	void HandleProductsChanged();
	void HandleLocalPlayerAdded(ULocalPlayer* LocalPlayer);
	void HandleLocalPlayerRemoved(ULocalPlayer* LocalPlayer);

	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaLabEventListener>> Listeners;

	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaLabCardSource>> CardSources;

	TArray<FNorvaLabCard> Catalog;
	bool bCardSourcesCreated = false;
	TArray<FRecordsEntry> PlayerRecords;
	const FNorvaLabEventRecord* CurrentRecord = nullptr;

	FString RepeatKey;
	TArray<double> RepeatTimes;
	TSet<FString> NotedRepeats;

	FDelegateHandle ProductsChangedHandle;
	FDelegateHandle PlayerAddedHandle;
	FDelegateHandle PlayerRemovedHandle;
	FTSTicker::FDelegateHandle PendingTicker;
};
