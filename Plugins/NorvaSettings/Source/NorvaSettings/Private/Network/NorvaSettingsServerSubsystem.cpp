/*
 * Runs the server side of shared settings for one world. It gives each player's state a values
 * component seeded with defaults, then takes the submissions that arrive through that component. A
 * submission passes a per-sender rate limit and a size check, and each entry is then normalized,
 * offered to the policy and written back to the component. Player states are picked up at begin
 * play, on spawn and after login, since any one of these moments can be too early or too late. The
 * shared list is refreshed before use because the collection behind it can go away.
 */
#include "Network/NorvaSettingsServerSubsystem.h"

#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "HAL/PlatformTime.h"
#include "Network/NorvaSettingsServerPolicy.h"
#include "Network/NorvaSettingsServerValues.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Subsystems/NorvaSettingsSharedSubsystem.h"

DEFINE_LOG_CATEGORY_STATIC(LogNorvaSettingsServer, Log, All)

namespace
{
const FName ComponentName("NorvaSettingsServerValues");

// All players of one machine count as one sender: its connection (a split-screen
// player's parent connection), else the controller, else the player state.
UObject* SenderIdentity(APlayerState* PlayerState)
{
	APlayerController* PC = PlayerState ? PlayerState->GetPlayerController() : nullptr;
	if (UNetConnection* Connection = PC ? PC->GetNetConnection() : nullptr)
	{
		// Split-screen players have child connections; using the parent makes them share one
		// bucket and one message count.
		UNetConnection* Parent = Connection->GetParentConnection();
		return Parent ? Parent : Connection;
	}
	if (PC)
	{
		return PC;
	}
	return PlayerState;
}
} // namespace

UNorvaSettingsServerSubsystem* UNorvaSettingsServerSubsystem::Get(const UWorld* World)
{
	return World ? World->GetSubsystem<UNorvaSettingsServerSubsystem>() : nullptr;
}

bool UNorvaSettingsServerSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
	// Editor and preview worlds get no instance, so Get returns null for them.
	return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}

void UNorvaSettingsServerSubsystem::Initialize(FSubsystemCollectionBase& InCollection)
{
	Super::Initialize(InCollection);
	// TakeToken reads the time through this function, so replacing it changes how fast buckets
	// refill.
	Clock = [] { return FPlatformTime::Seconds(); };
	if (UWorld* World = GetWorld())
	{
		ActorSpawnedHandle = World->AddOnActorSpawnedHandler(UWorld::FOnActorSpawned::FDelegate::CreateUObject(this, &UNorvaSettingsServerSubsystem::HandleActorSpawned));
	}
	// This event is shared by all worlds in the process, so HandlePostLogin compares worlds, and
	// Deinitialize has to remove the handler.
	PostLoginHandle = FGameModeEvents::GameModePostLoginEvent.AddUObject(this, &UNorvaSettingsServerSubsystem::HandlePostLogin);
}

void UNorvaSettingsServerSubsystem::Deinitialize()
{
	if (UWorld* World = GetWorld())
	{
		World->RemoveOnActorSpawnedHandler(ActorSpawnedHandle);
	}
	FGameModeEvents::GameModePostLoginEvent.Remove(PostLoginHandle);
	ActorSpawnedHandle.Reset();
	PostLoginHandle.Reset();
	FloodBuckets.Empty();
	Super::Deinitialize();
}

void UNorvaSettingsServerSubsystem::OnWorldBeginPlay(UWorld& InWorld)
{
	Super::OnWorldBeginPlay(InWorld);
	// Clients receive their values by replication and need neither the shared list nor a policy.
	if (InWorld.GetNetMode() == NM_Client)
	{
		return;
	}
	BuildSharedList();
	if (!SharedSettings.IsEmpty())
	{
		ResolvePolicy();
	}
	// HandleActorSpawned ignores spawns before begin play, so player states that already exist are
	// picked up here.
	for (AActor* Actor : InWorld.GetActorsSnapshot())
	{
		VisitPlayerState(Cast<APlayerState>(Actor));
	}
}

// Marks the policy as resolved even when InPolicy is null. Null therefore means that requests are
// only normalized, and the project's policy class is not loaded afterwards.
void UNorvaSettingsServerSubsystem::SetServerPolicy(UNorvaSettingsServerPolicy* InPolicy)
{
	Policy = InPolicy;
	bPolicyResolved = true;
}

UNorvaSetting* UNorvaSettingsServerSubsystem::FindSharedSetting(const FGameplayTag& SettingTag) const
{
	UNorvaSetting* const* Found = SharedSettings.FindByPredicate([&](const UNorvaSetting* S) { return S && S->Tag == SettingTag; });
	return Found ? *Found : nullptr;
}

void UNorvaSettingsServerSubsystem::BuildSharedList()
{
	if (bSharedListBuilt)
	{
		return;
	}
	// The game instance's shared settings hold the collection its players use; without them the
	// server loads its own from the project's choice.
	const UWorld* World = GetWorld();
	const UNorvaSettingsSharedSubsystem* Shared = UNorvaSettingsSharedSubsystem::Get(World ? World->GetGameInstance() : nullptr);
	UNorvaSettingsCollection* Source = Shared ? Shared->GetSettingsCollection() : nullptr;
	if (!Source)
	{
		const UNorvaSettingsProjectSettings* Settings = UNorvaSettingsProjectSettings::Get();
		if (!OwnCollection)
		{
			bool bBuiltIn = false;
			OwnCollection = FNorvaSettingsCollectionSource::GetCollection(Settings->Collection, this, Settings, bBuiltIn);
		}
		Source = OwnCollection.Get();
	}
	// With no source this stays unset, so RefreshSharedList tries again on its next call instead
	// of settling for an empty list.
	Collection = Source;
	SharedSettings = Source ? Source->GetNetworkSharedSettings() : TArray<UNorvaSetting*>();
	bSharedListBuilt = true;
}

// Rebuilds the list once its collection is gone, since the setting pointers came from that
// collection. OwnCollection must be cleared as well, or BuildSharedList would skip loading a new
// one.
void UNorvaSettingsServerSubsystem::RefreshSharedList()
{
	if (bSharedListBuilt && !Collection.IsValid())
	{
		SharedSettings.Empty();
		OwnCollection = nullptr;
		bSharedListBuilt = false;
	}
	BuildSharedList();
}

void UNorvaSettingsServerSubsystem::ResolvePolicy()
{
	if (bPolicyResolved)
	{
		return;
	}
	// Set before the load, so a missing or unsuitable class is not looked up again.
	bPolicyResolved = true;
	UClass* PolicyClass = UNorvaSettingsProjectSettings::Get()->ServerPolicyClass.LoadSynchronous();
	if (PolicyClass && PolicyClass->IsChildOf(UNorvaSettingsServerPolicy::StaticClass()) && !PolicyClass->HasAnyClassFlags(CLASS_Abstract))
	{
		Policy = NewObject<UNorvaSettingsServerPolicy>(this, PolicyClass);
	}
}

void UNorvaSettingsServerSubsystem::HandleActorSpawned(AActor* Actor)
{
	UWorld* World = GetWorld();
	if (World && World->HasBegunPlay() && World->GetNetMode() != NM_Client)
	{
		VisitPlayerState(Cast<APlayerState>(Actor));
	}
}

// A player state can spawn before its controller is linked to it, in which case VisitPlayerState
// turned it away. Login offers it a second time.
void UNorvaSettingsServerSubsystem::HandlePostLogin(AGameModeBase* GameMode, APlayerController* NewPlayer)
{
	(void)GameMode;
	UWorld* World = GetWorld();
	if (NewPlayer && NewPlayer->GetWorld() == World && World->HasBegunPlay() && World->GetNetMode() != NM_Client)
	{
		VisitPlayerState(NewPlayer->GetPlayerState<APlayerState>());
	}
}

// Can be called repeatedly for the same player state, because one that already has the component
// is left alone. States without a player controller, such as those of bots, get none.
void UNorvaSettingsServerSubsystem::VisitPlayerState(APlayerState* PlayerState)
{
	if (!IsValid(PlayerState) || !PlayerState->HasAuthority() || PlayerState->IsActorBeingDestroyed() || !PlayerState->GetPlayerController()
		|| UNorvaSettingsServerValuesComponent::FindForPlayerState(PlayerState))
	{
		return;
	}
	RefreshSharedList();
	if (SharedSettings.IsEmpty())
	{
		return;
	}
	UNorvaSettingsServerValuesComponent* Component =
		NewObject<UNorvaSettingsServerValuesComponent>(PlayerState, UNorvaSettingsServerValuesComponent::StaticClass(), ComponentName);
	if (!Component)
	{
		return;
	}
	PlayerState->AddInstanceComponent(Component);
	Component->RegisterComponent();
	// Seeds each setting with its default, an empty request and no reason. RecordAnswer is not
	// called, so the owner can tell these defaults from an answer to a submission.
	for (const UNorvaSetting* Setting : SharedSettings)
	{
		if (Setting)
		{
			Component->SetServerValue(Setting, FString(), Setting->GetDefaultValueText(), FText());
		}
	}
}

// Token bucket: each send costs one token, and time refills the bucket up to its capacity. With a
// refill of 2 per second, a sender holding 0.25 tokens who waits 0.5 seconds has 1.25, so the send
// passes and leaves 0.25. Below one token the send is refused and nothing is deducted.
bool UNorvaSettingsServerSubsystem::TakeToken(UObject* Identity)
{
	auto* Found = FloodBuckets.Find(Identity);
	if (Found && (*Found).Identity.Get() != Identity)
	{
		// The address belongs to another object now: that sender is gone.
		FloodBuckets.Remove(Identity);
		Found = nullptr;
	}
	if (!Found)
	{
		// Dead senders are cleared only when a new bucket is needed, which spares known senders
		// the scan. It comes before Add, so the pointer taken from Add stays valid.
		for (auto It = FloodBuckets.CreateIterator(); It; ++It)
		{
			if (!It.Value().Identity.IsValid())
			{
				It.RemoveCurrent();
			}
		}
		for (auto It = MessageCounts.CreateIterator(); It; ++It)
		{
			if (!It.Value().Identity.IsValid())
			{
				It.RemoveCurrent();
			}
		}
		FFloodBucket Bucket;
		Bucket.Identity = Identity;
		Found = &FloodBuckets.Add(Identity, Bucket);
	}
	FFloodBucket& Bucket = *Found;
	const double Now = Clock ? Clock() : FPlatformTime::Seconds();
	// A negative LastTime marks a bucket not used yet, which has no elapsed time to refill from.
	if (Bucket.LastTime >= 0.0 && Now > Bucket.LastTime)
	{
		Bucket.Tokens = FMath::Min(Bucket.Capacity, Bucket.Tokens + (Now - Bucket.LastTime) * Bucket.RefillPerSecond);
	}
	// Time never moves backwards in the bucket, so a clock that jumps back cannot earn the same
	// seconds twice.
	Bucket.LastTime = FMath::Max(Now, Bucket.LastTime);
	if (Bucket.Tokens < 1.0)
	{
		return false;
	}
	Bucket.Tokens -= 1.0;
	return true;
}

void UNorvaSettingsServerSubsystem::ReceiveSharedSettings(UNorvaSettingsServerValuesComponent* Component, const TArray<FNorvaSettingsNetValue>& Values)
{
	APlayerState* Player = Component ? Cast<APlayerState>(Component->GetOwner()) : nullptr;
	if (!Player || !Player->HasAuthority())
	{
		return;
	}
	RefreshSharedList();
	UObject* Identity = SenderIdentity(Player);
	const FString PlayerName = Player->GetPlayerName();
	// Charged before the entries are looked at, so oversized and invalid sends use up tokens too.
	if (!TakeToken(Identity))
	{
		Report(Identity, FString::Printf(TEXT("Dropped a send of shared settings from %s: more than %.0f sends in a burst."), *PlayerName,
							 FloodBuckets.FindOrAdd(Identity).Capacity));
		return;
	}
	// One entry per shared setting is the most a send can need. With 5 shared settings, 5 entries
	// go on to review, while 6 drop the whole send without an answer.
	if (Values.Num() > SharedSettings.Num())
	{
		Report(Identity,
			FString::Printf(TEXT("Dropped a send of %d shared settings from %s: the game shares %d."), Values.Num(), *PlayerName, SharedSettings.Num()));
		return;
	}
	for (const FNorvaSettingsNetValue& Submitted : Values)
	{
		const FString TagText = Submitted.Tag.ToString();
		const UNorvaSetting* Setting = FindSharedSetting(Submitted.Tag);
		if (!Setting)
		{
			Report(Identity, FString::Printf(TEXT("Refused %s from %s: the game does not share that setting."), *TagText, *PlayerName));
			continue;
		}
		// Read from the component for each entry, so if a tag appears twice, the second entry is
		// judged against the result of the first.
		const FNorvaSettingsServerValue* Item = Component->FindItem(Setting->Tag);
		const FString Current = Item ? Item->Value : Setting->GetDefaultValueText();
		FString Normal;
		FString Kept;
		FText Reason;
		if (!ReviewRequest(Player, Identity, Setting, Submitted.Value, Current, Normal, Kept, Reason))
		{
			Report(Identity, FString::Printf(TEXT("Refused the value of %s from %s: not a value the setting can have."), *TagText, *PlayerName));
			continue;
		}
		Component->SetServerValue(Setting, Normal, Kept, Reason);
	}
	// Counted once per reviewed send, even if every entry was refused, so the owner learns that
	// the server has dealt with it.
	Component->RecordAnswer();
}

// Returns false only when the request is not a value the setting can have. A refusal by the policy
// still returns true: OutNormal holds what was asked, OutValue the current value that stays, and
// OutReason the policy's explanation.
bool UNorvaSettingsServerSubsystem::ReviewRequest(APlayerState* Player, UObject* Identity, const UNorvaSetting* Setting, const FString& Request,
	const FString& Current, FString& OutNormal, FString& OutValue, FText& OutReason)
{
	if (!Setting->NormalizeSharedValue(Request, OutNormal))
	{
		return false;
	}
	OutValue = OutNormal;
	OutReason = FText();
	if (!Policy)
	{
		return true;
	}
	FString PolicyValue = OutNormal;
	FText PolicyReason;
	const bool bAccepted = Policy->ReviewValue(Player, Setting->Tag, OutNormal, PolicyValue, PolicyReason);
	// An empty answer is read as no change to the request.
	if (PolicyValue.IsEmpty())
	{
		PolicyValue = OutNormal;
	}
	OutReason = PolicyReason;
	FString PolicyNormal;
	// The policy's own value is normalized too, so an answer the setting cannot have keeps the
	// current value even though the policy accepted.
	if (bAccepted && Setting->NormalizeSharedValue(PolicyValue, PolicyNormal))
	{
		OutValue = PolicyNormal;
	}
	else
	{
		OutValue = Current;
		const FString TagText = Setting->Tag.ToString();
		const FString PlayerName = Player->GetPlayerName();
		Report(Identity, bAccepted ? FString::Printf(TEXT("Kept %s for %s at %s: the server policy answered %s, which the setting cannot have."), *TagText,
										 *PlayerName, *Current, *PolicyValue)
								   : FString::Printf(TEXT("Kept %s for %s at %s: the server policy refused %s."), *TagText, *PlayerName, *Current,
										 *OutNormal));
	}
	// A reason is kept only when the player did not get what was asked. If 0.8 is requested and
	// the policy answers 0.5, the reason stays; if it refuses 0.8 while 0.8 is already current,
	// the reason is dropped.
	if (OutValue == OutNormal)
	{
		OutReason = FText();
	}
	return true;
}

void UNorvaSettingsServerSubsystem::Report(UObject* Identity, const FString& Message)
{
	auto* Found = MessageCounts.Find(Identity);
	// A new object can reuse a dead sender's address, so a mismatch starts a fresh count.
	if (!Found || (*Found).Identity.Get() != Identity)
	{
		FMessageCount Fresh;
		Fresh.Identity = Identity;
		Found = &MessageCounts.Add(Identity, Fresh);
	}
	// Messages 1, 100, 200 and so on reach the log. The count covers all messages of a sender,
	// whatever their text.
	const int32 Number = ++(*Found).Count;
	// A flooding sender must not flood the log too.
	if (Number == 1 || Number % 100 == 0)
	{
		UE_LOG(LogNorvaSettingsServer, Warning, "%s", *Message);
	}
}
