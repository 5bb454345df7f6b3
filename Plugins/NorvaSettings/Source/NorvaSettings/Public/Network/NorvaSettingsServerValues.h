#pragma once
// The values a server keeps for one player's network-shared settings, on
// that player's player state: the owner's copy holds every shared setting's
// kept value with the request and the policy's reason; everyone else's copy
// holds the kept values of the settings shared with all players. The client
// submits its values with ServerSubmitValues; the server settings subsystem
// decides and stores them here.

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Delegates/Delegate.h"
#include "GameplayTagContainer.h"
#include "Net/Serialization/FastArraySerializer.h"
#include "NorvaSettingsServerValues.generated.h"

class APlayerState;
class UNorvaSetting;
class UNorvaSettingsServerValuesComponent;

/** One value a client submits. */
USTRUCT(BlueprintType)
struct FNorvaSettingsNetValue
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly)
	FGameplayTag Tag;

	/** The value text as the client has it. */
	UPROPERTY(BlueprintReadOnly)
	FString Value;
};

/** One value the server keeps. */
USTRUCT(BlueprintType)
struct FNorvaSettingsServerValue : public FFastArraySerializerItem
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly)
	FGameplayTag Tag;

	UPROPERTY(BlueprintReadOnly)
	FString Value;

	/** The client's request after normalisation; empty until the client asks. */
	UPROPERTY(BlueprintReadOnly)
	FString Requested;

	/** Why Value differs from Requested, as the policy gave it; empty when they are equal. */
	UPROPERTY(BlueprintReadOnly)
	FText Reason;

	void PostReplicatedAdd(const struct FNorvaSettingsServerValueList& InArraySerializer);
	void PostReplicatedChange(const struct FNorvaSettingsServerValueList& InArraySerializer);
};

/** Kept values, replicated item by item; items are only added or changed. */
USTRUCT(BlueprintType)
struct FNorvaSettingsServerValueList : public FFastArraySerializer
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly)
	TArray<FNorvaSettingsServerValue> Items;

	/** The component holding the list (not sent). */
	UNorvaSettingsServerValuesComponent* Owner = nullptr;

	/** Null when no item has the tag. */
	const FNorvaSettingsServerValue* FindItem(const FGameplayTag& Tag) const;
	/** Adds or overwrites the tag's item unless it holds exactly these texts already; true when it changed. */
	bool SetItem(const FGameplayTag& Tag, const FString& Value, const FString& Requested, const FText& Reason);

	bool NetDeltaSerialize(FNetDeltaSerializeInfo& DeltaParms)
	{
		return FFastArraySerializer::FastArrayDeltaSerialize<FNorvaSettingsServerValue, FNorvaSettingsServerValueList>(Items, DeltaParms, *this);
	}
};

template <>
struct TStructOpsTypeTraits<FNorvaSettingsServerValueList> : public TStructOpsTypeTraitsBase2<FNorvaSettingsServerValueList>
{
	enum
	{
		WithNetDeltaSerializer = true,
	};
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FNorvaSettingsOnServerValueChanged, FGameplayTag, SettingTag, const FString&, Value);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNorvaSettingsOnOwnerValuesArrived);

UCLASS()
class UNorvaSettingsServerValuesComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UNorvaSettingsServerValuesComponent();

	/** A kept value appeared or changed. */
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsOnServerValueChanged OnServerValueChanged;

	/** The server answered this player for the first time. */
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsOnOwnerValuesArrived OnOwnerValuesArrived;

	DECLARE_MULTICAST_DELEGATE(FOnChangedNative);
	/** Any change of the values, the answer count or the first-answer flag, for native listeners. */
	FOnChangedNative OnChangedNative;

	/** The player state's component; null when there is none or no player state. */
	UFUNCTION(BlueprintPure)
	static UNorvaSettingsServerValuesComponent* FindForPlayerState(APlayerState* PlayerState);

	/** The kept value (the owner's list first, then the public one), else the setting's default, else empty. */
	UFUNCTION(BlueprintPure)
	FString GetServerValue(FGameplayTag SettingTag) const;
	/** GetServerValue read as a bool; false when it does not read. */
	UFUNCTION(BlueprintPure)
	bool GetServerBoolValue(FGameplayTag SettingTag) const;
	/** GetServerValue read as a number; 0 when it does not read. */
	UFUNCTION(BlueprintPure)
	float GetServerFloatValue(FGameplayTag SettingTag) const;
	/** GetServerValue as a name; None when empty. */
	UFUNCTION(BlueprintPure)
	FName GetServerOptionValue(FGameplayTag SettingTag) const;
	UFUNCTION(BlueprintPure)
	bool HasOwnerValues() const { return bHasOwnerValues; }

	/** The client's values, for the server's settings subsystem; more than 256 fail validation. */
	UFUNCTION(Server, Reliable, WithValidation)
	void ServerSubmitValues(const TArray<FNorvaSettingsNetValue>& Values);
	void ServerSubmitValues_Implementation(const TArray<FNorvaSettingsNetValue>& Values);
	bool ServerSubmitValues_Validate(const TArray<FNorvaSettingsNetValue>& Values);

	/** The item of the tag, the owner's list first; null when none. */
	const FNorvaSettingsServerValue* FindItem(const FGameplayTag& SettingTag) const;
	int32 GetAnswerCount() const { return AnswerCount; }
	const FNorvaSettingsServerValueList& GetOwnerValues() const { return OwnerValues; }
	const FNorvaSettingsServerValueList& GetPublicValues() const { return PublicValues; }

	/** Server: keeps Value for the setting (with the request and the reason); settings shared with all players are published. */
	void SetServerValue(const UNorvaSetting* Setting, const FString& Requested, const FString& Value, const FText& Reason);
	/** Server: one more submission is answered. */
	void RecordAnswer();

	UFUNCTION()
	void OnRep_AnswerCount();
	UFUNCTION()
	void OnRep_HasOwnerValues();

	void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

private:
	friend struct FNorvaSettingsServerValue;
	/** An item arrived or changed on this machine. */
	void HandleReplicatedItem(const FNorvaSettingsServerValue& Item);

	UPROPERTY(Replicated)
	FNorvaSettingsServerValueList OwnerValues;
	UPROPERTY(Replicated)
	FNorvaSettingsServerValueList PublicValues;
	UPROPERTY(ReplicatedUsing = OnRep_AnswerCount)
	int32 AnswerCount = 0;
	UPROPERTY(ReplicatedUsing = OnRep_HasOwnerValues)
	bool bHasOwnerValues = false;
};
