#pragma once
// One local player's window on the settings: the shared model of the game
// instance and the player's own model joined, so that callers ask by setting
// or by tag without knowing the scope. Every question goes to the model that
// holds the setting, the player's model first, then the shared one. The view
// adds what belongs to a player rather than to a model: visibility and
// enabled state, display texts with binding fallbacks, value tests, resets
// over both models, and one merged stream of change, apply and confirmation
// events. Game thread only.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "GameplayTagContainer.h"
#include "Bindings/NorvaSettingBinding.h"
#include "Model/NorvaSettingsModelTypes.h"
#include "Subtitles/NorvaSettingsSubtitleStyle.h"

class FNorvaSettingsModel;
struct FNorvaSettingsStickShape;
class UNorvaSetting;
class UNorvaSettingsCollection;

class FNorvaSettingsPlayerView
{
public:
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnSettingChanged, UNorvaSetting* /*Setting*/, const FString& /*Value*/);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnSettingsApplied, bool /*bRestartRequired*/);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnConfirmationStarted, float /*SecondsRemaining*/);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnConfirmationEnded, ENorvaSettingsConfirmationResult /*Result*/);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnActionExecuted, UNorvaSetting* /*Setting*/);

	/**
	 * Starts listening to both models. The view does not own them: it keeps
	 * weak references, so a model its owner destroyed first is simply absent
	 * (reads answer false or empty, writes do nothing). Either may be null.
	 */
	FNorvaSettingsPlayerView(const TSharedPtr<FNorvaSettingsModel>& InSharedModel, const TSharedPtr<FNorvaSettingsModel>& InPlayerModel,
		FName InPlatformName, FName InDevicePlatformName);
	/** Removes every listener from the models that are still there. */
	~FNorvaSettingsPlayerView();
	FNorvaSettingsPlayerView(const FNorvaSettingsPlayerView&) = delete;
	FNorvaSettingsPlayerView& operator=(const FNorvaSettingsPlayerView&) = delete;

	/** A weak reference to this view: it goes empty when the view is destroyed. */
	TWeakPtr<FNorvaSettingsPlayerView> AsWeak() const { return TSharedPtr<FNorvaSettingsPlayerView>(Lifetime, const_cast<FNorvaSettingsPlayerView*>(this)); }

	/** The models, null once gone. */
	FNorvaSettingsModel* GetSharedModel() const;
	FNorvaSettingsModel* GetPlayerModel() const;

	FName GetPlatformName() const { return PlatformName; }
	/** "SteamDeck" on a Steam Deck, None otherwise. */
	FName GetDevicePlatformName() const { return DevicePlatformName; }
	/** The owner updates it together with the player model. */
	void SetDevicePlatformName(FName InDevicePlatformName) { DevicePlatformName = InDevicePlatformName; }

	/** An apply through this view started a confirmation that has not ended yet for this player. */
	bool IsAwaitingConfirmation() const { return bAwaitingConfirmation; }

	// Lookup -----------------------------------------------------------------------

	/** The player model when it holds the setting, else the shared model when it does, else null. */
	FNorvaSettingsModel* FindModelForSetting(const UNorvaSetting* Setting) const;
	/** The player model's setting with that tag, else the shared model's, else null. */
	UNorvaSetting* FindSetting(const FGameplayTag& SettingTag) const;
	/** The shared model's collection; null without a shared model. */
	UNorvaSettingsCollection* GetCollection() const;

	// Values (false, empty or nothing when no model holds the setting) -------------

	bool GetValue(const UNorvaSetting* Setting, FString& OutValue) const;
	bool SetValue(const UNorvaSetting* Setting, const FString& ValueText);
	bool SetValueLive(const UNorvaSetting* Setting, const FString& ValueText, bool bLiveForImmediate);
	/** The value of the setting with that tag as the kind's number (sliders only). */
	bool GetNumericValue(const FGameplayTag& SettingTag, double& OutValue) const;
	/** The stick shape the player's dead-zone and curve settings give (0.2, 0 and linear for what has no value). */
	FNorvaSettingsStickShape GetStickShape(const FGameplayTag& DeadZoneTag, const FGameplayTag& OuterDeadZoneTag, const FGameplayTag& CurveTag) const;
	FString GetDefaultValue(const UNorvaSetting* Setting) const;
	/** Emptied first. */
	void GetOptions(const UNorvaSetting* Setting, TArray<FNorvaSettingOption>& OutOptions) const;
	bool HasPlatformDefault(const UNorvaSetting* Setting) const;
	bool IsRestartNeeded(const UNorvaSetting* Setting) const;
	FText GetRestartText(const UNorvaSetting* Setting) const;
	/** The text is emptied first. */
	bool GetLockReason(const UNorvaSetting* Setting, FText& OutReason) const;
	/** The value differs from the one in effect (Running for Requires Restart settings, Applied otherwise). */
	bool HasPendingChange(const UNorvaSetting* Setting) const;
	/** An On Apply or Requires Restart setting of either model waits for an apply; Immediate ones never count. */
	bool HasPendingChanges() const;
	/** Both models cancel their live previews and drop pending values, shared ones whoever set them. */
	void DiscardPendingChanges();
	/** Puts the value in effect back into the engine for the listed settings that are being previewed. */
	void CancelLivePreviewsOf(const TArray<UNorvaSetting*>& InSettings);
	/** Both models adopt engine-side values of bindings that keep their value elsewhere. */
	void RefreshFromEngine();

	// Texts ------------------------------------------------------------------------

	/** DisplayName, or the binding's fallback when it is empty. */
	FText GetDisplayName(const UNorvaSetting* Setting) const;
	/** Description, or the binding's fallback when it is empty. */
	FText GetDescription(const UNorvaSetting* Setting) const;
	/** The kind's display text for the current value; empty when there is none. */
	FText GetDisplayValue(const UNorvaSetting* Setting) const;
	/** Appends the binding's facts about the current value (the array is not emptied). */
	void GetFacts(const UNorvaSetting* Setting, TArray<FNorvaSettingFact>& InOutFacts) const;
	FText GetActionStatusText(const UNorvaSetting* Setting) const;

	/**
	 * The player's look of subtitles from the subtitle settings' values
	 * (the default style without a collection); off while the engine forces
	 * subtitles off.
	 */
	FNorvaSettingsSubtitleStyle GetSubtitleStyle() const;

	// State ------------------------------------------------------------------------

	/** On this platform, held by a model, supported by its binding, and every VisibleWhen condition holds. */
	bool IsSettingVisible(const UNorvaSetting* Setting) const;
	/** Every EnabledWhen condition holds and the holding model reports no lock reason. */
	bool IsSettingEnabled(const UNorvaSetting* Setting) const;

	// Player actions -----------------------------------------------------------------

	/** Runs an action setting; OnActionExecuted fires when it ran. */
	bool ExecuteAction(const UNorvaSetting* Setting);
	/** Lets the binding give feedback on a value the player just chose (before it is applied). */
	void PreviewPendingValue(const UNorvaSetting* Setting);
	/** Both outputs are cleared first. */
	void GetValueTest(const UNorvaSetting* Setting, FText& OutLabel, bool& bOutAvailable) const;
	/** Plays the value test of a visible, enabled setting. */
	bool RunValueTest(const UNorvaSetting* Setting);
	/** Resets and applies every setting of both models; true when a confirmation started. */
	bool ResetAllToDefaults();
	/** The same for the settings of one category of the collection; false for an index outside it. */
	bool ResetCategoryToDefaults(int32 CategoryIndex);

	// Apply, confirmation and revert -------------------------------------------------

	/** Applies both models with confirmation, this view as starter; true when either started one. */
	bool ApplySettings();
	/** Applies only the listed settings in both models, without confirmation (first launch, calibration). */
	void ApplySettingsOf(const TArray<UNorvaSetting*>& InSettings);
	/** Confirms the player model's confirmation and the shared one this view started. */
	bool ConfirmSettings();
	/** Reverts them (Reverted). */
	bool RevertSettings();
	/** Reverts them as Cancelled; the owner calls it when it stops. */
	void CancelConfirmations();
	/** The player model waits for an answer, or the shared model does for this view. */
	bool IsConfirmationPending() const;
	/** The larger time left of the confirmations of this player; 0 when none. */
	float GetConfirmationSecondsRemaining() const;
	/** Emptied, then one row per value kept for revert: the player model's, then the shared ones this view started. */
	void GetSettingsAwaitingConfirmation(TArray<FNorvaSettingsAwaitingConfirmation>& OutRows) const;
	/** A Requires Restart value of either model waits for the next start, or a binding says a restart is needed. */
	bool IsRestartRequired() const;

	// Events -------------------------------------------------------------------------

	/** Every value change of either model, also shared changes made by other players. */
	FOnSettingChanged OnSettingChanged;
	/** The end of every apply or reset through this view. */
	FOnSettingsApplied OnSettingsApplied;
	/** Values of this player now wait for keep-or-revert; carries the seconds left. */
	FOnConfirmationStarted OnConfirmationStarted;
	/** The last confirmation of this player ended (Superseded when another player took the shared one over). */
	FOnConfirmationEnded OnConfirmationEnded;
	FOnActionExecuted OnActionExecuted;

private:
	using FModelPtr = TSharedPtr<FNorvaSettingsModel>;

	/** Pinned for the duration of a call, so a model cannot vanish under it. */
	FModelPtr PinPlayer() const { return PlayerModel.Pin(); }
	FModelPtr PinShared() const { return SharedModel.Pin(); }
	FModelPtr PinModelFor(const UNorvaSetting* Setting) const;
	bool IsSharedConfirmationMine(const FNorvaSettingsModel* Shared) const;

	bool ConditionsHold(const UNorvaSetting* Owner, const TArray<FNorvaSettingCondition>& Conditions) const;
	bool ConditionHolds(const UNorvaSetting* Owner, const FNorvaSettingCondition& Condition) const;
	/** Finishes an apply or reset of both models with their results. */
	bool FinishApply(bool bPlayerStarted, bool bSharedStarted);
	void HandleConfirmationEnded(ENorvaSettingsConfirmationResult Result);
	void HandleSharedConfirmationStarted(FNorvaSettingsPlayerView* Starter);

	TWeakPtr<FNorvaSettingsModel> SharedModel;
	TWeakPtr<FNorvaSettingsModel> PlayerModel;
	/** Owned by this view alone; the references AsWeak gives share it, so they die with the view. */
	TSharedPtr<bool> Lifetime = MakeShared<bool>(true);
	FName PlatformName;
	FName DevicePlatformName;
	bool bAwaitingConfirmation = false;

	FDelegateHandle SharedChangedHandle;
	FDelegateHandle PlayerChangedHandle;
	FDelegateHandle SharedEndedHandle;
	FDelegateHandle PlayerEndedHandle;
	FDelegateHandle SharedStartedHandle;
};
