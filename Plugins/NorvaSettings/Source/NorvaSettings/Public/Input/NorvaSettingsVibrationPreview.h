#pragma once
// A short rumble when the player changes the vibration strength, so the new
// strength can be felt, without flooding the controller while a slider is
// dragged: pulses start at least 0.15 s apart, and a change within that time
// waits as the one pending pulse, at the latest strength. The per-player
// settings owner makes one per local player; game thread only.

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "GameFramework/ForceFeedbackEffect.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

class APlayerController;
class ULocalPlayer;

class FNorvaSettingsVibrationPreview
{
public:
	using FClock = TFunction<double()>;

	/** The tag every preview pulse plays under. */
	static const FName PulseTag;
	/** Seconds between the starts of two pulses. */
	static constexpr double MinPulseInterval = 0.15;
	/** Seconds one pulse lasts. */
	static constexpr float PulseLength = 0.3f;

	/** Clock: seconds; empty is the platform's clock. */
	explicit FNorvaSettingsVibrationPreview(ULocalPlayer* InLocalPlayer, FClock InClock = FClock());
	/** Stops waiting; a pulse already playing runs out. */
	~FNorvaSettingsVibrationPreview();
	FNorvaSettingsVibrationPreview(const FNorvaSettingsVibrationPreview&) = delete;
	FNorvaSettingsVibrationPreview& operator=(const FNorvaSettingsVibrationPreview&) = delete;

	/**
	 * The player's vibration strength: clamped to 0..1, the controller's
	 * force-feedback scale becomes Strength times its class default's; force
	 * feedback stays on only where the class default has it on and Strength
	 * is above 0; at 0 the controller's haptics are turned off, and back on
	 * at a later Strength above 0. Nothing for a null controller.
	 */
	static void ApplyStrength(APlayerController* Controller, float Strength);

	/**
	 * A pulse felt at Strength (0 to 1 of the controller's full strength):
	 * now when the last one started 0.15 s ago or more, else as the pending
	 * pulse. 0 or less cancels the pending pulse.
	 */
	void Play(float Strength);

	bool IsPending() const { return bPending; }
	float GetPendingStrength() const { return PendingStrength; }
	/** The pulse effect; null before the first pulse. */
	UForceFeedbackEffect* GetEffect() const { return Effect.Get(); }

private:
	void PlayNow(float Strength);
	void CancelPending();
	bool TickPending();
	bool IsIntervalOver() const;

	TWeakObjectPtr<ULocalPlayer> LocalPlayer;
	TStrongObjectPtr<UForceFeedbackEffect> Effect;
	FClock Clock;
	double LastPlayTime = -1000000000.0;
	float PendingStrength = 0.0f;
	bool bPending = false;
	FTSTicker::FDelegateHandle TickerHandle;
};
