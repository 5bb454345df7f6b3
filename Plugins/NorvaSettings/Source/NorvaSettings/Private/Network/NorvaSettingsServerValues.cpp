/*
 * Stores the server's value for each shared setting on a player state and replicates it. The
 * owner's list also carries the request and the reason, while the public list carries just the
 * values of settings shared with all players. The server writes through SetServerValue and closes
 * each reviewed submission with RecordAnswer. Clients submit through ServerSubmitValues and hear
 * of results through the replication callbacks, which raise the same events as the server's own
 * writes.
 */
#include "Network/NorvaSettingsServerValues.h"

#include "Engine/World.h"
#include "GameFramework/PlayerState.h"
#include "Net/UnrealNetwork.h"
#include "Network/NorvaSettingsServerSubsystem.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingsValueText.h"

namespace
{
// More values than this in one submission break the protocol.
constexpr int32 MaxSubmittedValues = 256;
} // namespace

void FNorvaSettingsServerValue::PostReplicatedAdd(const FNorvaSettingsServerValueList& InArraySerializer)
{
	if (InArraySerializer.Owner)
	{
		InArraySerializer.Owner->HandleReplicatedItem(*this);
	}
}

void FNorvaSettingsServerValue::PostReplicatedChange(const FNorvaSettingsServerValueList& InArraySerializer)
{
	if (InArraySerializer.Owner)
	{
		InArraySerializer.Owner->HandleReplicatedItem(*this);
	}
}

const FNorvaSettingsServerValue* FNorvaSettingsServerValueList::FindItem(const FGameplayTag& Tag) const
{
	return Items.FindByPredicate([&Tag](const FNorvaSettingsServerValue& Item) { return Item.Tag == Tag; });
}

// Returns false and sends nothing when the stored item already matches. Reasons are compared by
// text identity, not by displayed wording.
bool FNorvaSettingsServerValueList::SetItem(const FGameplayTag& Tag, const FString& Value, const FString& Requested, const FText& Reason)
{
	FNorvaSettingsServerValue* Found = Items.FindByPredicate([&Tag](const FNorvaSettingsServerValue& Item) { return Item.Tag == Tag; });
	if (Found && Found->Value == Value && Found->Requested == Requested && Found->Reason.IdenticalTo(Reason))
	{
		return false;
	}
	if (!Found)
	{
		Found = &Items.AddDefaulted_GetRef();
		Found->Tag = Tag;
	}
	Found->Value = Value;
	Found->Requested = Requested;
	Found->Reason = Reason;
	// Fast array replication skips an edited item unless it is marked, so clients would keep the
	// old value without this.
	MarkItemDirty(*Found);
	return true;
}

UNorvaSettingsServerValuesComponent::UNorvaSettingsServerValuesComponent()
{
	SetIsReplicatedByDefault(true);
	// The item callbacks reach the component through Owner; while it is null, replicated changes
	// raise no event.
	OwnerValues.Owner = this;
	PublicValues.Owner = this;
}

void UNorvaSettingsServerValuesComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	// The owner gets the full list and everyone else the public one, so no connection receives
	// both.
	DOREPLIFETIME_CONDITION(UNorvaSettingsServerValuesComponent, OwnerValues, COND_OwnerOnly);
	DOREPLIFETIME_CONDITION(UNorvaSettingsServerValuesComponent, PublicValues, COND_SkipOwner);
	DOREPLIFETIME_CONDITION(UNorvaSettingsServerValuesComponent, AnswerCount, COND_OwnerOnly);
	DOREPLIFETIME(UNorvaSettingsServerValuesComponent, bHasOwnerValues);
}

UNorvaSettingsServerValuesComponent* UNorvaSettingsServerValuesComponent::FindForPlayerState(APlayerState* PlayerState)
{
	return PlayerState ? PlayerState->FindComponentByClass<UNorvaSettingsServerValuesComponent>() : nullptr;
}

// The owner list comes first. On other players' machines it is empty, so the public list answers
// there.
const FNorvaSettingsServerValue* UNorvaSettingsServerValuesComponent::FindItem(const FGameplayTag& SettingTag) const
{
	const FNorvaSettingsServerValue* Item = OwnerValues.FindItem(SettingTag);
	return Item ? Item : PublicValues.FindItem(SettingTag);
}

FString UNorvaSettingsServerValuesComponent::GetServerValue(FGameplayTag SettingTag) const
{
	if (const FNorvaSettingsServerValue* Item = FindItem(SettingTag))
	{
		return Item->Value;
	}
	// Falls back to the setting's default. Clients do not build the shared list at begin play, so
	// there a tag that has not arrived gives an empty string.
	const UNorvaSettingsServerSubsystem* Subsystem = UNorvaSettingsServerSubsystem::Get(GetWorld());
	const UNorvaSetting* Setting = Subsystem ? Subsystem->FindSharedSetting(SettingTag) : nullptr;
	return Setting ? Setting->GetDefaultValueText() : FString();
}

bool UNorvaSettingsServerValuesComponent::GetServerBoolValue(FGameplayTag SettingTag) const
{
	bool bValue = false;
	// False can mean either a stored false or text that is not a boolean.
	return NorvaSettings::ParseBoolText(GetServerValue(SettingTag), bValue) && bValue;
}

float UNorvaSettingsServerValuesComponent::GetServerFloatValue(FGameplayTag SettingTag) const
{
	double Value = 0.0;
	return NorvaSettings::ParseNumberText(GetServerValue(SettingTag), Value) ? float(Value) : 0.0f;
}

FName UNorvaSettingsServerValuesComponent::GetServerOptionValue(FGameplayTag SettingTag) const
{
	const FString Value = GetServerValue(SettingTag);
	return Value.IsEmpty() ? NAME_None : FName(Value);
}

bool UNorvaSettingsServerValuesComponent::ServerSubmitValues_Validate(const TArray<FNorvaSettingsNetValue>& Values)
{
	// Returning false makes the engine close the connection, so 256 entries pass and 257
	// disconnect the sender. The check against the number of shared settings, which merely drops
	// the send, comes later in ReceiveSharedSettings.
	return Values.Num() <= MaxSubmittedValues;
}

void UNorvaSettingsServerValuesComponent::ServerSubmitValues_Implementation(const TArray<FNorvaSettingsNetValue>& Values)
{
	if (UNorvaSettingsServerSubsystem* Subsystem = UNorvaSettingsServerSubsystem::Get(GetWorld()))
	{
		Subsystem->ReceiveSharedSettings(this, Values);
	}
}

void UNorvaSettingsServerValuesComponent::SetServerValue(const UNorvaSetting* Setting, const FString& Requested, const FString& Value, const FText& Reason)
{
	if (!Setting)
	{
		return;
	}
	// Both are read before the write. GetServerValue already reports the default for a missing
	// item, so comparing values alone would miss a first write that equals the default.
	const bool bHadItem = FindItem(Setting->Tag) != nullptr;
	const FString Before = GetServerValue(Setting->Tag);
	OwnerValues.SetItem(Setting->Tag, Value, Requested, Reason);
	if (Setting->NetworkShare == ENorvaSettingNetworkShare::AllPlayers)
	{
		// The request and the reason are left empty, so other players see only the resulting
		// value.
		PublicValues.SetItem(Setting->Tag, Value, FString(), FText());
	}
	if (!bHadItem || Before != Value)
	{
		OnServerValueChanged.Broadcast(Setting->Tag, Value);
	}
	OnChangedNative.Broadcast();
}

void UNorvaSettingsServerValuesComponent::RecordAnswer()
{
	// Changes with every answer, so the owner is notified even when no value changed.
	++AnswerCount;
	if (!bHasOwnerValues)
	{
		bHasOwnerValues = true;
		OnOwnerValuesArrived.Broadcast();
	}
	if (AActor* Owner = GetOwner())
	{
		// Asks for an early update of the player state, which otherwise waits for its normal
		// replication turn.
		Owner->ForceNetUpdate();
	}
	OnChangedNative.Broadcast();
}

void UNorvaSettingsServerValuesComponent::OnRep_AnswerCount() { OnChangedNative.Broadcast(); }

void UNorvaSettingsServerValuesComponent::OnRep_HasOwnerValues()
{
	// Guards against announcing arrival when the flag replicates as false.
	if (bHasOwnerValues)
	{
		OnOwnerValuesArrived.Broadcast();
	}
	OnChangedNative.Broadcast();
}

// Reached from both lists, for added and changed items alike, and passes on the replicated value
// without comparing it to an earlier one.
void UNorvaSettingsServerValuesComponent::HandleReplicatedItem(const FNorvaSettingsServerValue& Item)
{
	OnServerValueChanged.Broadcast(Item.Tag, Item.Value);
	OnChangedNative.Broadcast();
}
