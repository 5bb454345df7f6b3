#pragma once
// Plays an input script frame by frame into Slate as a player would: keys,
// sticks, characters, clicks and touches take the application's own input
// processing and focus routing, so the tour sees them as a person's input.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "NorvaLabInputScript.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabInputPlayer.generated.h"

class SWidget;
class ULocalPlayer;

DECLARE_DELEGATE_OneParam(FNorvaLabOnScriptFinished, bool /*bPlayed*/);

/** A step that used up its tries. */
struct FNorvaLabRanOutNote
{
	/** Zero-based. */
	int32 StepIndex = 0;
	FNorvaLabInputStep Step;
	/** Presses or frames used. */
	int32 Count = 0;
	/** Where the player's focus was at that moment. */
	FString FocusText;
};

UCLASS(Transient)
class UNorvaLabInputPlayer : public UObject
{
	GENERATED_BODY()

public:
	/**
	 * Ends a script already playing (as not played), then starts this one. False at once, without
	 * calling InOnFinished, when Slate is not running.
	 */
	bool PlayScript(const FNorvaLabInputScript& Script, ULocalPlayer* InPlayer, FNorvaLabOnScriptFinished InOnFinished);
	/** Ends a playing script as not played; nothing when idle. */
	void Stop();
	bool IsPlaying() const { return TickerHandle.IsValid(); }

	void BeginDestroy() override;

	/** "script step 3 (press Enter until the step is done) ran out after 2 presses, focus on ..." */
	static FString FormatRanOutNote(const FNorvaLabRanOutNote& Note);

	/** Widget finder: a name to a widget; unset finds nothing. */
	TFunction<TSharedPtr<SWidget>(FName)> FindWidget;
	/** Step-done hook for StepDone; unset is never done. */
	TFunction<bool()> IsStepDone;
	/** Names a widget in focus descriptions. */
	TFunction<FString(const TSharedRef<SWidget>&)> NameWidget;

	/** Kept after the end until the next PlayScript, so an owner can explain a failure from OnFinished. */
	TArray<FNorvaLabRanOutNote> RanOutNotes;
	ENorvaLabPointerResult PointerResult = ENorvaLabPointerResult::Sent;
	FName PointerTarget;

private:
	bool TickFrame();
	/** False fails the script. */
	bool ApplyStep(const FNorvaLabInputStep& Step);
	void ApplyRepeatedPress(const FNorvaLabInputStep& Step);
	void ApplyHold(const FNorvaLabInputStep& Step);
	bool ApplyPointer(const FNorvaLabInputStep& Step);
	bool IsUntilMet(const FNorvaLabInputStep& Step) const;
	void StayOnStep() { --StepIndex; }
	void AddRanOutNote(const FNorvaLabInputStep& Step, int32 Count);
	FString DescribePlayerFocus() const;
	void Finish(bool bPlayed);
	void CancelTicker();

	void SendKey(const FKey& Key, bool bDown) const;
	void SendAnalog(const FKey& Key, float InValue) const;
	void PressKey(const FKey& Key);
	void ReleaseKey(const FKey& Key);
	int32 GetUserIndex() const;
	FInputDeviceId GetDevice() const;

	TArray<FNorvaLabInputStep> Steps;
	TWeakObjectPtr<ULocalPlayer> Player;
	FNorvaLabOnScriptFinished OnFinished;
	FTSTicker::FDelegateHandle TickerHandle;
	TArray<FKey> HeldKeys;
	TArray<FKey> HeldAxes;
	int32 StepIndex = 0;
	int32 FramesToWait = 0;
	int32 PointerRetries = 0;
	int32 PressCount = 0;
	int32 HoldFrames = 0;
	FKey KeyToRelease;
	int32 LastUserIndex = 0;
	FInputDeviceId LastDevice;
};

namespace NorvaLab
{
/** Clicks or taps the widget's centre as a pointer of the player's Slate user would (see the player's pointer steps). */
ENorvaLabPointerResult SendPointerClick(const TSharedRef<SWidget>& Widget, const ULocalPlayer* Player, bool bTouch);
/** The Slate user index of the player's input (0 when the player or a mapping is missing). */
int32 GetSlateUserIndex(const ULocalPlayer* Player);
/** Names the widget that holds the player's focus; "no Slate" or "nothing" when there is none. */
FString DescribeFocus(const ULocalPlayer* Player, const TFunction<FString(const TSharedRef<SWidget>&)>& NameWidget);
} // namespace NorvaLab
