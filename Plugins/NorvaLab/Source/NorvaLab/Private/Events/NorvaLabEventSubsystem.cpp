/*
 * Listens to the events of objects tied to local players and keeps the latest firings per player
 * for the showcase. Watch makes one listener per assignable event; a firing comes back through
 * RecordEvent, which stamps it, counts repeats, stores it per player and announces it. Record
 * lists are tied to the player and not to its index, since indices shift when a player leaves.
 * When the products change, the card sources are dropped at once and the players' objects are
 * gathered again on the next tick.
 */
#include "Events/NorvaLabEventSubsystem.h"

#include "Events/NorvaLabEventListener.h"
#include "NorvaLabFunctions.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Products/NorvaLabProduct.h"
#include "Products/NorvaLabProductSubsystem.h"

#include "CoreGlobals.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformTime.h"
#include "Logging/MessageLog.h"
#include "UObject/UnrealType.h"

namespace
{
/** Firings of one event within this many seconds count as a run of repeats. */
constexpr double RepeatWindowSeconds = 10.0;
/** A run this long is noted. */
constexpr int32 RepeatsNoted = 5;
} // namespace

UNorvaLabEventSubsystem* UNorvaLabEventSubsystem::Get(const UObject* WorldContextObject)
{
	const UGameInstance* GameInstance = NorvaLab::FindGameInstance(WorldContextObject);
	return GameInstance ? GameInstance->GetSubsystem<UNorvaLabEventSubsystem>() : nullptr;
}

void UNorvaLabEventSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// Brings up the product subsystem first: AddPlayerObjects below builds the card sources from
	// its products, and without it they would not be built until the products change.
	Collection.InitializeDependency<UNorvaLabProductSubsystem>();
	ProductsChangedHandle = NorvaLab::OnProductsChanged().AddUObject(this, &UNorvaLabEventSubsystem::HandleProductsChanged);
	if (UGameInstance* GameInstance = GetGameInstance())
	{
		PlayerAddedHandle = GameInstance->OnLocalPlayerAddedEvent.AddUObject(this, &UNorvaLabEventSubsystem::HandleLocalPlayerAdded);
		PlayerRemovedHandle = GameInstance->OnLocalPlayerRemovedEvent.AddUObject(this, &UNorvaLabEventSubsystem::HandleLocalPlayerRemoved);
		// Players who joined before this subsystem started raise no added event for it, so they
		// are taken in here.
		for (ULocalPlayer* Player : GameInstance->GetLocalPlayers())
		{
			AddPlayerObjects(Player);
		}
	}
}

void UNorvaLabEventSubsystem::Deinitialize()
{
	if (PendingTicker.IsValid())
	{
		FTSTicker::GetCoreTicker().RemoveTicker(PendingTicker);
		PendingTicker.Reset();
	}
	NorvaLab::OnProductsChanged().Remove(ProductsChangedHandle);
	ProductsChangedHandle.Reset();
	if (UGameInstance* GameInstance = GetGameInstance())
	{
		GameInstance->OnLocalPlayerAddedEvent.Remove(PlayerAddedHandle);
		GameInstance->OnLocalPlayerRemovedEvent.Remove(PlayerRemovedHandle);
	}
	PlayerAddedHandle.Reset();
	PlayerRemovedHandle.Reset();
	// Unbound before the sources stop, so whatever the watched events fire during the stopping is
	// not recorded.
	for (UNorvaLabEventListener* Listener : Listeners)
	{
		if (Listener)
		{
			Listener->Unbind();
		}
	}
	Listeners.Reset();
	StopCardSources();
	PlayerRecords.Reset();
	Super::Deinitialize();
}

// ---------------------------------------------------------------------------
// Records

ULocalPlayer* UNorvaLabEventSubsystem::GetPlayerAt(int32 LocalPlayerIndex) const
{
	const UGameInstance* GameInstance = GetGameInstance();
	return GameInstance && LocalPlayerIndex >= 0 ? GameInstance->GetLocalPlayerByIndex(LocalPlayerIndex) : nullptr;
}

const UNorvaLabEventSubsystem::FRecordsEntry* UNorvaLabEventSubsystem::FindRecords(int32 LocalPlayerIndex) const
{
	// Lists follow their player, not its index: when a player leaves, the players after it keep their own.
	const ULocalPlayer* Player = GetPlayerAt(LocalPlayerIndex);
	// With a player at the index, its own list matches; without one, just a list that was made for
	// this bare index. A list whose player is gone is not explicitly null and so matches neither
	// way.
	return PlayerRecords.FindByPredicate([Player, LocalPlayerIndex](const FRecordsEntry& Entry) {
		return Player ? Entry.Player.Get() == Player : Entry.Player.IsExplicitlyNull() && Entry.UnboundIndex == LocalPlayerIndex;
	});
}

UNorvaLabEventSubsystem::FRecordsEntry& UNorvaLabEventSubsystem::FindOrAddRecords(int32 LocalPlayerIndex)
{
	if (const FRecordsEntry* Found = FindRecords(LocalPlayerIndex))
	{
		return const_cast<FRecordsEntry&>(*Found);
	}
	FRecordsEntry& Added = PlayerRecords.AddDefaulted_GetRef();
	if (ULocalPlayer* Player = GetPlayerAt(LocalPlayerIndex))
	{
		Added.Player = Player;
	}
	else
	{
		Added.UnboundIndex = LocalPlayerIndex;
	}
	return Added;
}

void UNorvaLabEventSubsystem::RecordEvent(const FNorvaLabEventRecord& InRecord)
{
	FNorvaLabEventRecord Record = InRecord;
	if (Record.Time <= 0.0)
	{
		Record.Time = FPlatformTime::Seconds();
	}
	if (Record.FrameNumber == 0)
	{
		Record.FrameNumber = GFrameCounter;
	}
	// Before the record is spread over the players, so an event for everybody counts as one firing
	// and not one per player.
	NoteRepeats(Record);

	TArray<int32> Indices;
	if (Record.PlayerIndex == INDEX_NONE)
	{
		const UGameInstance* GameInstance = GetGameInstance();
		const int32 NumPlayers = GameInstance ? GameInstance->GetNumLocalPlayers() : 0;
		for (int32 Index = 0; Index < NumPlayers; ++Index)
		{
			Indices.Add(Index);
		}
		// With no local player yet, the event is kept under index 0 instead of being lost.
		if (Indices.IsEmpty())
		{
			Indices.Add(0);
		}
	}
	else
	{
		Indices.Add(Record.PlayerIndex);
	}

	// While the world closes, records are still stored but not announced, so OnEventRecorded
	// handlers do not run against a world that is going away.
	const bool bAnnounce = !NorvaLab::IsWorldClosing(GetGameInstance());
	FNorvaLabEventRecord ForList = Record;
	for (const int32 Index : Indices)
	{
		// A record for every player is stored in each list with that list's player, so whoever reads
		// it from a player's list (the panel asking for its notes) explains it for that player.
		ForList.PlayerIndex = Index;
		const FNorvaLabEventRecord& Stored = FindOrAddRecords(Index).Records.Add(ForList);
		if (!bAnnounce)
		{
			continue;
		}
		// A copy, because a handler may record another event, and that can move or merge the
		// stored entry. CurrentRecord points at the copy during the broadcast, and the earlier
		// pointer is put back so that nested recordings unwind in order.
		FNorvaLabEventRecord Announced = Stored;
		const FNorvaLabEventRecord* Previous = CurrentRecord;
		CurrentRecord = &Announced;
		OnEventRecorded.Broadcast(Announced);
		CurrentRecord = Previous;
	}
}

const TArray<FNorvaLabEventRecord>& UNorvaLabEventSubsystem::GetRecords(int32 LocalPlayerIndex) const
{
	static const TArray<FNorvaLabEventRecord> NoRecords;
	const FRecordsEntry* Entry = FindRecords(LocalPlayerIndex);
	return Entry ? Entry->Records.Records : NoRecords;
}

const FNorvaLabEventRecord* UNorvaLabEventSubsystem::GetLatestRecord(int32 LocalPlayerIndex) const
{
	return GetRecords(LocalPlayerIndex).FindByPredicate([](const FNorvaLabEventRecord& Record) { return !Record.IsBackground(); });
}

void UNorvaLabEventSubsystem::BroadcastPlayerEvent(int32 LocalPlayerIndex) { OnPlayerEvent.Broadcast(LocalPlayerIndex); }

// Finds events that seem to fire by themselves and notes them in the message log. A run ends with
// another event that is not background, a value change, input newer than its last firing, or the
// same event for another player. Firings at 100, 102, 104, 106 and 108 reach five and are noted;
// with three seconds between them, 100 has left the ten-second window by 112, so four remain.
void UNorvaLabEventSubsystem::NoteRepeats(const FNorvaLabEventRecord& Record)
{
	if (Record.Kind != ENorvaLabCardKind::Event || Record.IsBackground())
	{
		return;
	}
	// Reads CardSources directly, so counting a firing does not create the sources.
	for (const UNorvaLabCardSource* Source : CardSources)
	{
		if (Source && Source->IsValueChangeEvent(Record))
		{
			// A value change is a player's doing: it ends any run of repeats.
			RepeatKey.Reset();
			RepeatTimes.Reset();
			return;
		}
	}

	const FString Dotted = Record.Owner.ToString() + TEXT(".") + Record.Member.ToString();
	// Runs are counted per player by the player's identity, so that an index shift never joins two players' runs.
	FString Key;
	if (const ULocalPlayer* Player = GetPlayerAt(Record.PlayerIndex))
	{
		Key = FString::Printf(TEXT("%s/player %d"), *Dotted, Player->GetUniqueID());
	}
	else
	{
		Key = FString::Printf(TEXT("%s/%d"), *Dotted, Record.PlayerIndex);
	}
	// Without Slate the time stays 0, so input does not end a run.
	const double LastInteraction = FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetLastUserInteractionTime() : 0.0;
	double NewestRepeat = 0.0;
	for (const double Time : RepeatTimes)
	{
		NewestRepeat = FMath::Max(NewestRepeat, Time);
	}
	if (!Key.Equals(RepeatKey, ESearchCase::IgnoreCase) || (!RepeatTimes.IsEmpty() && LastInteraction > NewestRepeat))
	{
		RepeatKey = Key;
		RepeatTimes.Reset();
	}
	RepeatTimes.Add(Record.Time);
	RepeatTimes.RemoveAll([&Record](double Time) { return Record.Time - Time > RepeatWindowSeconds; });
	// A run is noted when it reaches this length, so older times add nothing; an event that fires
	// every frame must not grow the list (and the cost of each record) without end.
	if (RepeatTimes.Num() > RepeatsNoted)
	{
		RepeatTimes.RemoveAt(0, RepeatTimes.Num() - RepeatsNoted);
	}

	// Dotted holds no player, so an event is noted once, whichever player's run reaches the length
	// first.
	if (RepeatTimes.Num() < RepeatsNoted || NotedRepeats.Contains(Dotted))
	{
		return;
	}
	NotedRepeats.Add(Dotted);
	const FText Message = FText::Format(NSLOCTEXT("NorvaLabEventSubsystem", "Repeats",
											"Norva Showcase: {0} fired {1} times within {2} seconds for one player with no other event, no input and no "
											"value change between. If it fires without a player's action, the panel shows it in place of the events "
											"players cause. Add +Background={3} under [Events] in the showcase plugin's Config/DefaultNorvaLab.ini to "
											"keep it out of the panel."),
		FText::FromString(Dotted), FText::AsNumber(RepeatTimes.Num()), FText::AsNumber(int32(RepeatWindowSeconds)), FText::FromName(Record.Member));
	FMessageLog(NorvaSettingsCore::GetMessageLogName()).Info(Message);
}

// ---------------------------------------------------------------------------
// Watching

int32 UNorvaLabEventSubsystem::Watch(UObject* Object, int32 LocalPlayerIndex, UClass* OwnerClassFilter)
{
	// Listeners whose object is gone are dropped here, so the list does not grow as watched
	// objects come and go.
	Listeners.RemoveAll([](const TObjectPtr<UNorvaLabEventListener>& Listener) { return !Listener || !Listener->HasTarget(); });
	// A second call for a watched object adds nothing, even with another filter or player, until
	// Unwatch.
	if (!Object || IsWatched(Object))
	{
		return 0;
	}
	ULocalPlayer* Player = GetPlayerAt(LocalPlayerIndex);
	int32 Made = 0;
	for (TFieldIterator<FMulticastDelegateProperty> It(Object->GetClass()); It; ++It)
	{
		FMulticastDelegateProperty* Event = *It;
		if (!Event->HasAnyPropertyFlags(CPF_BlueprintAssignable))
		{
			continue;
		}
		// The iterator also visits inherited events; the filter keeps those declared in the given
		// class or below it.
		if (OwnerClassFilter && !(Event->GetOwnerClass() && Event->GetOwnerClass()->IsChildOf(OwnerClassFilter)))
		{
			continue;
		}
		UNorvaLabEventListener* Listener = NewObject<UNorvaLabEventListener>(this);
		if (Listener->Bind(Object, Event, LocalPlayerIndex, Player, FNorvaLabOnListenerFired::CreateUObject(this, &UNorvaLabEventSubsystem::RecordEvent)))
		{
			Listeners.Add(Listener);
			++Made;
		}
	}
	return Made;
}

void UNorvaLabEventSubsystem::RemoveListenersOf(const UObject* Object)
{
	// Backwards, so that RemoveAt does not shift entries still to be visited. Listeners without a
	// target go too, whatever Object is.
	for (int32 Index = Listeners.Num() - 1; Index >= 0; --Index)
	{
		UNorvaLabEventListener* Listener = Listeners[Index];
		if (Listener && Listener->HasTarget() && Listener->GetTarget() != Object)
		{
			continue;
		}
		if (Listener)
		{
			Listener->Unbind();
		}
		Listeners.RemoveAt(Index);
	}
}

void UNorvaLabEventSubsystem::Unwatch(UObject* Object) { RemoveListenersOf(Object); }

bool UNorvaLabEventSubsystem::IsWatched(const UObject* Object) const
{
	return Object && Listeners.ContainsByPredicate([Object](const TObjectPtr<UNorvaLabEventListener>& Listener) {
		return Listener && Listener->GetTarget() == Object;
	});
}

// ---------------------------------------------------------------------------
// Players and products

void UNorvaLabEventSubsystem::HandleLocalPlayerAdded(ULocalPlayer* LocalPlayer)
{
	if (LocalPlayer)
	{
		AddPlayerObjects(LocalPlayer);
	}
}

void UNorvaLabEventSubsystem::HandleLocalPlayerRemoved(ULocalPlayer* LocalPlayer)
{
	// The player's own objects (its subsystems, for example) and whatever was watched for it go with it.
	TArray<UObject*> Leaving;
	// Gathered first and removed afterwards, since RemoveListenersOf changes the list being
	// walked.
	for (const UNorvaLabEventListener* Listener : Listeners)
	{
		UObject* Target = Listener ? Listener->GetTarget() : nullptr;
		if (!Target)
		{
			continue;
		}
		const bool bPlayers = Target == LocalPlayer || Target->GetTypedOuter<ULocalPlayer>() == LocalPlayer || Listener->IsForPlayer(LocalPlayer);
		if (bPlayers && !Leaving.Contains(Target))
		{
			Leaving.Add(Target);
		}
	}
	for (UObject* Object : Leaving)
	{
		RemoveListenersOf(Object);
	}
	// Lists of players already destroyed go as well; those kept for a bare index have no player
	// and stay.
	PlayerRecords.RemoveAll([LocalPlayer](const FRecordsEntry& Entry) { return !Entry.Player.IsExplicitlyNull() && (!Entry.Player.IsValid() || Entry.Player.Get() == LocalPlayer); });
}

void UNorvaLabEventSubsystem::HandleProductsChanged()
{
	StopCardSources();
	Catalog.Reset();
	// Cleared after StopCardSources: until then it keeps a stopping source's query from creating
	// new sources.
	bCardSourcesCreated = false;
	// Several changes before the tick share one rebuild.
	if (PendingTicker.IsValid())
	{
		return;
	}
	// Next tick, so that every product subsystem has rebuilt its products first.
	PendingTicker = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateWeakLambda(this, [this](float) {
		// Cleared first, so a products change raised during the gathering can schedule a new tick.
		PendingTicker.Reset();
		if (const UGameInstance* GameInstance = GetGameInstance())
		{
			const TArray<ULocalPlayer*> Players = GameInstance->GetLocalPlayers();
			for (ULocalPlayer* Player : Players)
			{
				AddPlayerObjects(Player);
			}
		}
		return false;
	}));
}
