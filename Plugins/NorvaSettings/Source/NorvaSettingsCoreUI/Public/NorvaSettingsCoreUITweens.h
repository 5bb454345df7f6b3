#pragma once
// The one process-wide list of UI tweens: each animates one channel (a key)
// of one widget from 0 to 1 with an easing curve, or waits and calls back.
// Durations follow the target's motion scale: scaled by it, and with reduced
// motion a movement jumps to its end while a fade runs at most 0.1 s; a
// delay is never scaled. Starting a tween on a channel that runs replaces
// it. Ticked by the core ticker only while it holds tweens. Game thread.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "UObject/Object.h"

class UWidget;

enum class ENorvaSettingsCoreUITweenKind : uint8
{
	/** An appearance change: still runs with reduced motion, for at most 0.1 s. */
	Fade = 0,
	/** A change of place or size: jumps to its end with reduced motion. */
	Movement = 1,
	/** No intermediate values; after its (unscaled) time the callback gets 1. */
	Delay = 2,
};

namespace NorvaSettingsCoreUI
{
/** The eased value of a progress (clamped to 0..1); a value that is no curve behaves as Linear. */
float Ease(ENorvaSettingsCoreUIEase Curve, float Progress);
} // namespace NorvaSettingsCoreUI

class FNorvaSettingsCoreUITweens
{
public:
	/** Made on first use, for the life of the process. */
	static FNorvaSettingsCoreUITweens& Get();

	/**
	 * Starts a tween of Target's channel Key; Apply gets the eased progress.
	 * A tween that would take no time applies 1 at once and is not kept;
	 * otherwise a fade or a movement applies 0 at once.
	 */
	static void Play(UObject* Target, FName Key, ENorvaSettingsCoreUITweenKind Kind, float Duration, ENorvaSettingsCoreUIEase Curve,
		TFunction<void(float)> Apply);
	/** A fade of the widget's render opacity on the key "RenderOpacity". */
	static void TweenOpacity(UWidget* Widget, float From, float To, float Duration, ENorvaSettingsCoreUIEase Curve);
	/** A movement of the widget's render translation on the key "RenderTranslation". */
	static void TweenTranslation(UWidget* Widget, const FVector2D& From, const FVector2D& To, float Duration, ENorvaSettingsCoreUIEase Curve);
	/** A movement of the widget's uniform render scale on the key "RenderScale". */
	static void TweenScale(UWidget* Widget, float From, float To, float Duration, ENorvaSettingsCoreUIEase Curve);
	/**
	 * Calls Callback once after Seconds (never scaled; at once for 0 or less) while Target lives.
	 * Replacing or stopping the tween, or the target going, cancels the call.
	 */
	static void Tween(UObject* Target, FName Key, float Seconds, TFunction<void()> Callback);
	/** Ends the tween of Target and Key; with bSnapToEnd a fade or movement of a live target applies 1 first. */
	static void Stop(const UObject* Target, FName Key, bool bSnapToEnd);
	/** Stop for every tween of Target, the last started first. */
	static void StopAll(const UObject* Target, bool bSnapToEnd);
	/** The index of the live tween of Target and Key; INDEX_NONE when none. */
	static int32 Find(const UObject* Target, FName Key);

	/** Advances every tween; run by the ticker. */
	void Tick(float DeltaSeconds);
	/** The ticker's callback: ticks, and stays registered while the list's handle is set. */
	bool HandleTicker(float DeltaSeconds);
	/** Empties the list without calling any tween and removes the ticker (the module's shutdown). */
	void Clear();

	int32 Num() const { return Entries.Num(); }
	bool IsTicking() const { return TickerHandle.IsValid(); }

private:
	struct FEntry
	{
		TWeakObjectPtr<UObject> Target;
		FName Key;
		float Duration = 0.f;
		float Elapsed = 0.f;
		ENorvaSettingsCoreUITweenKind Kind = ENorvaSettingsCoreUITweenKind::Fade;
		ENorvaSettingsCoreUIEase Curve = ENorvaSettingsCoreUIEase::Linear;
		TFunction<void(float)> Apply;
		/** Tells this entry from a later one of the same target and key. */
		uint32 Serial = 0;
	};

	int32 FindEntry(const UObject* Target, FName Key) const;
	int32 FindSerial(uint32 Serial) const;
	/** Removes the entry, then (with bSnapToEnd, a live target and no delay) applies 1. */
	void StopEntry(int32 Index, bool bSnapToEnd);
	/** Moves the last entry into the freed place. */
	void RemoveAt(int32 Index);
	void UpdateTicker();

	TArray<FEntry> Entries;
	uint32 NextSerial = 0;
	FTSTicker::FDelegateHandle TickerHandle;
};
