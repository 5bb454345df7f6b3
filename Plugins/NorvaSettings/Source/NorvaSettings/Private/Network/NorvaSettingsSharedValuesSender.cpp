/*
 * Sends a local player's network-shared setting values to the server through a component found
 * from the player state, and passes on what the server made of them. Events from the view set a
 * dirty flag and start a ticker. A step looks up the component, rebinds if it changed, checks a
 * pending answer for arrival or timeout, and then submits values that differ from those last sent.
 * Answers come back through the component's change callback, which compares requested with kept
 * values. The ticker ends once a component is bound, nothing is dirty and no answer is awaited.
 */
#include "Network/NorvaSettingsSharedValuesSender.h"

#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "HAL/PlatformTime.h"
#include "Network/NorvaSettingsServerValues.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Model/NorvaSettingsModel.h"
#include "Model/NorvaSettingsPlayerView.h"

namespace
{
constexpr float SendInterval = 0.25f;
constexpr double AnswerTimeout = 2.0;
constexpr int32 MaxRetries = 3;
// Marks FirstExpectedAnswer as dealt with for the bound component; Rebind sets it back to -1.
constexpr int32 Reported = MAX_int32;
} // namespace

FNorvaSettingsSharedValuesSender::FNorvaSettingsSharedValuesSender(ULocalPlayer* InLocalPlayer, FNorvaSettingsPlayerView& InView)
	: LocalPlayer(InLocalPlayer)
	, View(InView)
	, Clock([] { return FPlatformTime::Seconds(); })
{
	const FNorvaSettingsModel* Shared = View.GetSharedModel();
	const UNorvaSettingsCollection* SettingsCollection = Shared ? Shared->GetCollection() : nullptr;
	if (SettingsCollection)
	{
		for (UNorvaSetting* Setting : SettingsCollection->GetNetworkSharedSettings())
		{
			// A setting that neither model holds has no value to read, so it is left out here for
			// good.
			if (ModelOf(Setting))
			{
				SharedSettings.Emplace(Setting);
			}
		}
	}
	// With nothing to share there are no subscriptions and no ticker, and the empty list also
	// makes Schedule and PlayerControllerChanged return early.
	if (SharedSettings.IsEmpty())
	{
		return;
	}
	SettingChangedHandle = View.OnSettingChanged.AddLambda([this](UNorvaSetting* Setting, const FString&) {
		if (Setting && Setting->IsNetworkShared())
		{
			MarkDirty();
		}
	});
	// These two events mark everything dirty whatever their argument says; Submit compares with
	// SentValues, so unchanged values are still not sent again.
	AppliedHandle = View.OnSettingsApplied.AddLambda([this](bool) { MarkDirty(); });
	ConfirmationEndedHandle = View.OnConfirmationEnded.AddLambda([this](ENorvaSettingsConfirmationResult) { MarkDirty(); });
	// Starts ticking before any change happens, because the component may only turn up later and
	// is looked for on each tick.
	Schedule();
}

FNorvaSettingsSharedValuesSender::~FNorvaSettingsSharedValuesSender()
{
	// The ticker, the component and the view all hold callbacks to this object, so each one has to
	// be detached before it goes away.
	if (bTicking)
	{
		FTSTicker::RemoveTicker(TickHandle);
	}
	if (UNorvaSettingsServerValuesComponent* Bound = Component.Get())
	{
		Bound->OnChangedNative.Remove(ComponentChangedHandle);
	}
	View.OnSettingChanged.Remove(SettingChangedHandle);
	View.OnSettingsApplied.Remove(AppliedHandle);
	View.OnConfirmationEnded.Remove(ConfirmationEndedHandle);
}

UNorvaSettingsServerValuesComponent* FNorvaSettingsSharedValuesSender::GetComponent() const { return Component.Get(); }

// The player model wins over the shared model when both hold the setting; null means neither does.
FNorvaSettingsModel* FNorvaSettingsSharedValuesSender::ModelOf(const UNorvaSetting* Setting) const
{
	if (FNorvaSettingsModel* Player = View.GetPlayerModel(); Player && Player->HoldsSetting(Setting))
	{
		return Player;
	}
	FNorvaSettingsModel* Shared = View.GetSharedModel();
	return Shared && Shared->HoldsSetting(Setting) ? Shared : nullptr;
}

void FNorvaSettingsSharedValuesSender::MarkDirty()
{
	bDirty = true;
	Schedule();
}

void FNorvaSettingsSharedValuesSender::Schedule()
{
	// At most one ticker runs at a time. A MarkDirty raised while SendStep runs finds bTicking
	// still set, and Tick then sees the dirty flag.
	if (bTicking || SharedSettings.IsEmpty())
	{
		return;
	}
	bTicking = true;
	TickHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsSharedValuesSender"), SendInterval, [this](float DeltaTime) { return Tick(DeltaTime); });
}

bool FNorvaSettingsSharedValuesSender::Tick(float)
{
	SendStep();
	// Keeps polling while no component is bound, a change is unsent or an answer is awaited. The
	// return value decides whether the ticker stays registered, so bTicking must match it.
	const bool bKeep = !SharedSettings.IsEmpty() && (!Component.IsValid() || bDirty || ExpectedAnswer != -1);
	bTicking = bKeep;
	return bKeep;
}

void FNorvaSettingsSharedValuesSender::PlayerControllerChanged()
{
	if (SharedSettings.IsEmpty())
	{
		return;
	}
	Schedule();
	// Steps at once so that the new controller's component is bound without waiting for the next
	// tick; the send interval still applies.
	SendStep();
}

UNorvaSettingsServerValuesComponent* FNorvaSettingsSharedValuesSender::FindPlayerComponent() const
{
	ULocalPlayer* Player = LocalPlayer.Get();
	APlayerController* PC = Player ? Player->PlayerController.Get() : nullptr;
	return UNorvaSettingsServerValuesComponent::FindForPlayerState(IsValid(PC) ? PC->GetPlayerState<APlayerState>() : nullptr);
}

// Moves the change callback to the new component, which may be null, and forgets all that was sent
// to the old one. The old callback must be removed before its handle is overwritten.
void FNorvaSettingsSharedValuesSender::Rebind(UNorvaSettingsServerValuesComponent* NewComponent)
{
	if (UNorvaSettingsServerValuesComponent* Old = Component.Get())
	{
		Old->OnChangedNative.Remove(ComponentChangedHandle);
	}
	ComponentChangedHandle.Reset();
	Component = NewComponent;
	if (NewComponent)
	{
		ComponentChangedHandle = NewComponent->OnChangedNative.AddRaw(this, &FNorvaSettingsSharedValuesSender::HandleComponentChanged);
	}
	// The new component has received nothing yet, so every shared value has to go out again and
	// earlier answer numbers no longer apply.
	SentValues.Empty();
	bDirty = true;
	ExpectedAnswer = -1;
	FirstExpectedAnswer = -1;
	Retries = 0;
	// Broadcast last, so that listeners who call FindServerOverride already read from the new
	// component.
	OnServerValuesChanged.Broadcast();
}

void FNorvaSettingsSharedValuesSender::SendStep()
{
	UNorvaSettingsServerValuesComponent* Found = FindPlayerComponent();
	if (Found != Component.Get())
	{
		Rebind(Found);
	}
	UNorvaSettingsServerValuesComponent* Bound = Component.Get();
	const double Now = Clock();
	if (Bound && ExpectedAnswer != -1)
	{
		// Answers are counted, not matched to batches: reaching the expected number means all
		// batches sent so far were answered.
		if (Bound->GetAnswerCount() >= ExpectedAnswer)
		{
			ExpectedAnswer = -1;
			Retries = 0;
		}
		else if (Now - LastSendTime >= AnswerTimeout)
		{
			ExpectedAnswer = -1;
			if (Retries >= MaxRetries)
			{
				// Given up until the player changes something again.
				Retries = 0;
			}
			else
			{
				// Forgetting the sent values makes the next batch a full one. As the timeout is
				// longer than SendInterval, it goes out in this same step. After the first send
				// there are at most three such retries before the wait is given up.
				++Retries;
				SentValues.Empty();
				bDirty = true;
			}
		}
	}
	// A negative LastSendTime means nothing was sent yet, so the first batch need not wait for the
	// interval.
	if (Bound && bDirty && (LastSendTime < 0.0 || Now - LastSendTime >= SendInterval))
	{
		Submit();
	}
}

void FNorvaSettingsSharedValuesSender::Submit()
{
	// Cleared before the values are read, so a change reported from here on marks the sender dirty
	// again.
	bDirty = false;
	UNorvaSettingsServerValuesComponent* Bound = Component.Get();
	if (!Bound)
	{
		return;
	}
	TArray<FNorvaSettingsNetValue> Batch;
	for (const TWeakObjectPtr<UNorvaSetting>& Weak : SharedSettings)
	{
		const UNorvaSetting* Setting = Weak.Get();
		FNorvaSettingsModel* Model = Setting ? ModelOf(Setting) : nullptr;
		if (!Model || !Setting->HasValue())
		{
			continue;
		}
		// A change that waits for a confirmation goes only once it is kept.
		FString Value;
		// A setting that needs a restart is sent with its applied value, since its running value
		// may lag behind until then.
		const bool bRead = Setting->ApplyMode == ENorvaSettingApplyMode::RequiresRestart ? Model->GetAppliedValue(Setting, Value) : Model->GetRunningValue(Setting, Value);
		if (!bRead)
		{
			continue;
		}
		const FName Key = Setting->Tag.GetTagName();
		auto* Sent = SentValues.Find(Key);
		if (Sent && *Sent == Value)
		{
			continue;
		}
		FNorvaSettingsNetValue Entry;
		Entry.Tag = Setting->Tag;
		Entry.Value = Value;
		Batch.Add(Entry);
		SentValues.Add(Key, Value);
	}
	// Returns before an answer is expected, because without a batch none would come.
	if (Batch.IsEmpty())
	{
		return;
	}
	LastSendTime = Clock();
	// Counts on from the later of received and pending answers. With 4 answers received and none
	// pending this gives 5; a second batch sent before that answer gives 6.
	ExpectedAnswer = FMath::Max(Bound->GetAnswerCount(), ExpectedAnswer) + 1;
	if (FirstExpectedAnswer == -1)
	{
		FirstExpectedAnswer = ExpectedAnswer;
	}
	// Called last, so that an answer arriving during the call already finds the expected numbers
	// set.
	Bound->ServerSubmitValues(Batch);
}

bool FNorvaSettingsSharedValuesSender::IsNetworked() const
{
	ULocalPlayer* Player = LocalPlayer.Get();
	APlayerController* PC = Player ? Player->PlayerController.Get() : nullptr;
	UWorld* World = IsValid(PC) ? PC->GetWorld() : (Player ? Player->GetWorld() : nullptr);
	return World && World->GetNetMode() != NM_Standalone;
}

// Gives an object that identifies the current connection. Where the controller has no net
// connection, as for the host of a listen server, the world's net driver stands in for it.
UObject* FNorvaSettingsSharedValuesSender::CurrentConnection() const
{
	ULocalPlayer* Player = LocalPlayer.Get();
	APlayerController* PC = Player ? Player->PlayerController.Get() : nullptr;
	if (UNetConnection* Connection = IsValid(PC) ? PC->GetNetConnection() : nullptr)
	{
		return Connection;
	}
	UWorld* World = IsValid(PC) ? PC->GetWorld() : (Player ? Player->GetWorld() : nullptr);
	return World ? World->GetNetDriver() : nullptr;
}

void FNorvaSettingsSharedValuesSender::HandleComponentChanged()
{
	UNorvaSettingsServerValuesComponent* Bound = Component.Get();
	// Only the first answer on a connection tells what the server kept: the
	// starting values and other changes that arrive before it say nothing yet.
	if (Bound && FirstExpectedAnswer != -1 && FirstExpectedAnswer != Reported && Bound->GetAnswerCount() >= FirstExpectedAnswer)
	{
		FirstExpectedAnswer = Reported;
		UObject* Connection = CurrentConnection();
		// The report is made once per connection: a component replaced on the same connection
		// resets FirstExpectedAnswer but does not report again.
		if (IsNetworked() && Connection != ReportedConnection.Get())
		{
			ReportedConnection = Connection;
			TArray<UNorvaSetting*> Kept;
			for (const TWeakObjectPtr<UNorvaSetting>& Weak : SharedSettings)
			{
				UNorvaSetting* Setting = Weak.Get();
				const FNorvaSettingsServerValue* Item = Setting ? Bound->GetOwnerValues().FindItem(Setting->Tag) : nullptr;
				// A setting counts as kept by the server when a value was requested and another
				// holds: requested "3" with value "2" is listed, an empty request is not.
				if (Item && !Item->Requested.IsEmpty() && Item->Requested != Item->Value)
				{
					Kept.Add(Setting);
				}
			}
			if (!Kept.IsEmpty())
			{
				OnServerKeptValues.Broadcast(Kept);
			}
		}
	}
	OnServerValuesChanged.Broadcast();
}

// Returns true with the server's value and reason only if it differs from a non-empty request in a
// networked game. Otherwise both out parameters stay untouched.
bool FNorvaSettingsSharedValuesSender::FindServerOverride(const UNorvaSetting* Setting, FString& OutValue, FText& OutReason) const
{
	const UNorvaSettingsServerValuesComponent* Bound = Component.Get();
	if (!Setting || !Bound || !IsNetworked() || !Setting->IsNetworkShared())
	{
		return false;
	}
	const FNorvaSettingsServerValue* Item = Bound->GetOwnerValues().FindItem(Setting->Tag);
	if (!Item || Item->Requested.IsEmpty() || Item->Value == Item->Requested)
	{
		return false;
	}
	OutValue = Item->Value;
	OutReason = Item->Reason;
	return true;
}
