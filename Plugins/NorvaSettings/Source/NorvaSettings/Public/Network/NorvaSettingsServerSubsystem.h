#pragma once
// The server's side of network-shared settings, one per game world: it gives
// every player state a server-values component with each shared setting's
// default, receives the clients' submissions, limits each sending machine
// (8 submissions at once, then 4 a second), refuses what the game does not
// share or the setting cannot have, asks the policy, keeps the outcome and
// answers. Diagnostics go to the log, the first and then every hundredth per
// sender. Game thread only.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "GameplayTagContainer.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaSettingsServerSubsystem.generated.h"

class AActor;
class AGameModeBase;
class APlayerController;
class APlayerState;
class UNorvaSetting;
class UNorvaSettingsCollection;
class UNorvaSettingsServerPolicy;
class UNorvaSettingsServerValuesComponent;
struct FNorvaSettingsNetValue;

UCLASS()
class UNorvaSettingsServerSubsystem : public UWorldSubsystem
{
	GENERATED_BODY()

public:
	/** The world's server subsystem; null without a world or in a world without one. */
	static UNorvaSettingsServerSubsystem* Get(const UWorld* World);

	/** The policy in use; null until it is resolved or set, and when there is none. */
	UFUNCTION(BlueprintCallable)
	UNorvaSettingsServerPolicy* GetServerPolicy() const { return Policy; }
	/** Uses InPolicy from now on (null: no reviewing); the project's class is no longer looked at. */
	UFUNCTION(BlueprintCallable)
	void SetServerPolicy(UNorvaSettingsServerPolicy* InPolicy);

	/** A client's submission arriving at its component (the component's server call hands it here). */
	void ReceiveSharedSettings(UNorvaSettingsServerValuesComponent* Component, const TArray<FNorvaSettingsNetValue>& Values);

	/** The network-shared settings of the collection in use (empty on a client and before play). */
	const TArray<UNorvaSetting*>& GetSharedSettings() const { return SharedSettings; }
	/** The shared setting with that tag; null when the game does not share it. */
	UNorvaSetting* FindSharedSetting(const FGameplayTag& SettingTag) const;

	bool DoesSupportWorldType(const EWorldType::Type WorldType) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	void OnWorldBeginPlay(UWorld& InWorld) override;

private:
	struct FFloodBucket
	{
		TWeakObjectPtr<UObject> Identity;
		double Capacity = 8.0;
		double RefillPerSecond = 4.0;
		double Tokens = 8.0;
		double LastTime = -1.0;
	};
	struct FMessageCount
	{
		TWeakObjectPtr<UObject> Identity;
		int32 Count = 0;
	};

	void BuildSharedList();
	void RefreshSharedList();
	void ResolvePolicy();
	void VisitPlayerState(APlayerState* PlayerState);
	void HandleActorSpawned(AActor* Actor);
	void HandlePostLogin(AGameModeBase* GameMode, APlayerController* NewPlayer);
	/** Whether a token was there to take (the bucket of the sender refilled first). */
	bool TakeToken(UObject* Identity);
	/** Reviews one request; false when the request is not a value the setting can have. */
	bool ReviewRequest(APlayerState* Player, UObject* Identity, const UNorvaSetting* Setting, const FString& Request, const FString& Current,
		FString& OutNormal, FString& OutValue, FText& OutReason);
	void Report(UObject* Identity, const FString& Message);

	/** The collection loaded here when the game instance shares none. */
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCollection> OwnCollection;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsServerPolicy> Policy;
	UPROPERTY(Transient)
	TArray<UNorvaSetting*> SharedSettings;
	bool bPolicyResolved = false;
	bool bSharedListBuilt = false;
	TWeakObjectPtr<UNorvaSettingsCollection> Collection;
	TMap<const UObject*, FFloodBucket> FloodBuckets;
	TMap<const UObject*, FMessageCount> MessageCounts;
	TFunction<double()> Clock;
	FDelegateHandle ActorSpawnedHandle;
	FDelegateHandle PostLoginHandle;
};
