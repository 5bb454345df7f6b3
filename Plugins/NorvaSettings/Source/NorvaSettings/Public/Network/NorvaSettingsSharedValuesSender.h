#pragma once
// The client's side of network-shared settings, one per local player (the
// per-player settings subsystem owns it): it watches the player's settings,
// submits what changed to the server-values component of the player's
// player state (at most every 0.25 s, only values not sent yet), re-sends
// everything when no answer comes within 2 s (three times per change), and
// after the first answer on a connection tells which settings the server
// kept at another value. Idle for good when no setting is network-shared.
// Game thread only.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Delegates/Delegate.h"
#include "GameplayTagContainer.h"
#include "UObject/WeakObjectPtr.h"

class FNorvaSettingsPlayerView;
class FNorvaSettingsModel;
class ULocalPlayer;
class UNetConnection;
class UNorvaSetting;
class UNorvaSettingsServerValuesComponent;
class UObject;

class FNorvaSettingsSharedValuesSender
{
public:
	DECLARE_MULTICAST_DELEGATE(FOnServerValuesChanged);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnServerKeptValues, const TArray<UNorvaSetting*>& /*Settings*/);

	/** Watches InView's settings for InLocalPlayer; the view must outlive the sender. */
	FNorvaSettingsSharedValuesSender(ULocalPlayer* InLocalPlayer, FNorvaSettingsPlayerView& InView);
	~FNorvaSettingsSharedValuesSender();
	FNorvaSettingsSharedValuesSender(const FNorvaSettingsSharedValuesSender&) = delete;
	FNorvaSettingsSharedValuesSender& operator=(const FNorvaSettingsSharedValuesSender&) = delete;

	/** The local player got another player controller: look for the component and send everything again. */
	void PlayerControllerChanged();

	/**
	 * In a networked game, whether the server keeps another value than the
	 * player asked for the setting; then the kept value and the policy's reason.
	 */
	bool FindServerOverride(const UNorvaSetting* Setting, FString& OutValue, FText& OutReason) const;

	/** No setting of the player is network-shared: the sender never sends. */
	bool IsIdle() const { return SharedSettings.IsEmpty(); }
	UNorvaSettingsServerValuesComponent* GetComponent() const;

	/** The component changed or another one was bound. */
	FOnServerValuesChanged OnServerValuesChanged;
	/** After the first answer on a connection: the settings the server kept at another value than requested. */
	FOnServerKeptValues OnServerKeptValues;

private:
	void MarkDirty();
	void Schedule();
	bool Tick(float DeltaTime);
	void SendStep();
	void Submit();
	void Rebind(UNorvaSettingsServerValuesComponent* NewComponent);
	void HandleComponentChanged();
	UNorvaSettingsServerValuesComponent* FindPlayerComponent() const;
	FNorvaSettingsModel* ModelOf(const UNorvaSetting* Setting) const;
	bool IsNetworked() const;
	UObject* CurrentConnection() const;

	TWeakObjectPtr<ULocalPlayer> LocalPlayer;
	FNorvaSettingsPlayerView& View;
	TArray<TWeakObjectPtr<UNorvaSetting>> SharedSettings;
	TWeakObjectPtr<UNorvaSettingsServerValuesComponent> Component;
	TMap<FName, FString> SentValues;
	double LastSendTime = -1.0;
	bool bDirty = true;
	int32 ExpectedAnswer = -1;
	int32 Retries = 0;
	int32 FirstExpectedAnswer = -1;
	TWeakObjectPtr<UObject> ReportedConnection;
	TFunction<double()> Clock;

	FTSTicker::FDelegateHandle TickHandle;
	bool bTicking = false;
	FDelegateHandle ComponentChangedHandle;
	FDelegateHandle SettingChangedHandle;
	FDelegateHandle AppliedHandle;
	FDelegateHandle ConfirmationEndedHandle;
};
