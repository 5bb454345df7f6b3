#pragma once
// The rows of the settings screens. UNorvaSettingsRow adds to the framework
// row what every settings row needs: the owning player's settings
// subsystem, the key-capture request, spoken hints from the screen, the
// heading of its list section and the two live-edit flags. The setting row
// shows one setting and answers every question of the framework row from
// the settings model, through the player's view, as text; the kind rows
// build the value widgets. A row keeps no copy of a value: every refresh
// reads the model again. Game thread only.

#include "Controls/NorvaSettingsControlTypes.h"
#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Screens/NorvaSettingsCoreUIFact.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "NorvaSettingsRow.generated.h"

class FNorvaSettingsPlayerView;
class UNorvaSetting;
class UNorvaSettingsRow;
class UNorvaSettingsSubsystem;
struct FNorvaSettingCostInfo;

/** What the screen that makes rows gives each of them. */
struct FNorvaSettingsRowContext
{
	UNorvaSettingsSubsystem* PlayerSettings = nullptr;
	/** The owning local player; negative counts as 0. */
	int32 PlayerIndex = 0;
	bool bEditLive = false;
	/** Only honoured together with bEditLive. */
	bool bApplyLive = false;
};

DECLARE_MULTICAST_DELEGATE_TwoParams(FNorvaSettingsOnKeyChangeRequested, UNorvaSettingsRow* /*Row*/, ENorvaSettingsKeyColumn /*Column*/);
DECLARE_DELEGATE_RetVal_OneParam(TArray<FText>, FNorvaSettingsRowExtraHints, const UNorvaSettingsRow* /*Row*/);

UCLASS(Abstract)
class UNorvaSettingsRow : public UNorvaSettingsCoreUIRow
{
	GENERATED_BODY()

public:
	/** Stores the subsystem and the flags, sets the owning player and refreshes. */
	void InitRow(const FNorvaSettingsRowContext& Context);
	/** The Accept sound, then OnKeyChangeRequested. */
	void RequestKeyChange(ENorvaSettingsKeyColumn Column);

	/** The facts the description panel lists for the row. */
	virtual void CollectFacts(TArray<FNorvaSettingsCoreUIFact>& /*OutFacts*/) const {}

	UNorvaSettingsSubsystem* GetPlayerSettings() const { return PlayerSettings; }
	void SetPlayerSettings(UNorvaSettingsSubsystem* InPlayerSettings) { PlayerSettings = InPlayerSettings; }
	/** The player's view; null without a subsystem or while its settings are not ready. */
	FNorvaSettingsPlayerView* GetPlayerView() const;
	/** The player's gamepad family from the subsystem; Generic without one. */
	ENorvaSettingsCoreGamepadFamily GetPlayerGamepadFamily() const;

	void DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const override;

	/** The screen opens key capture for the row's key in the column. */
	FNorvaSettingsOnKeyChangeRequested OnKeyChangeRequested;
	/** Spoken hints the screen adds (previews, the video memory line). */
	FNorvaSettingsRowExtraHints ExtraHints;
	/** Heading of the list section the row stands in; spoken before the row. */
	FText SectionText;
	/** The row edits live: a calibration screen applies or discards its settings as a whole. */
	bool bEditLive = false;
	/** A live row hands this to the live path: Immediate settings reach the engine at once and stay pending. */
	bool bApplyLive = false;

private:
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsSubsystem> PlayerSettings;
};

UCLASS(Abstract)
class UNorvaSettingsSettingRow : public UNorvaSettingsRow
{
	GENERATED_BODY()

public:
	UNorvaSetting* GetShownSetting() const { return ShownSetting; }
	/** Set once, before the row is initialised. */
	void SetShownSetting(UNorvaSetting* InSetting) { ShownSetting = InSetting; }

	/** The current value text; empty without a view or setting. */
	FString GetValueString() const;
	/** The display text of the current value. */
	FText MakeValueText() const;
	/**
	 * Writes a new value text through the view (the live path on a live row);
	 * false when it equals the current value, when the view refuses, or
	 * without a view or setting. On success: Change sound, value-changed event,
	 * and the binding may preview the edited value.
	 */
	bool CommitValue(const FString& NewValue);
	/** The cost at the current value; unset without a setting or cost. */
	TOptional<FNorvaSettingCostInfo> GetCostInfo() const;

	/** What the Accept prompt reads for a setting of this row's kind; called on the class default object. */
	virtual void AppendAcceptLabels(const UNorvaSetting* Setting, const FNorvaSettingsPlayerView* View, TArray<FText>& OutLabels) const;
	/** The kind's display text of a value, with the options the view resolves. */
	virtual FText GetValueDisplayText(const FString& Value) const;

	FName GetRowItem() const override;
	FText GetRowName() const override;
	FText GetRowHint() const override;
	FText GetActionLabel() const override;
	/** True without a value test, else the test's availability (the Accept prompt reads it). */
	bool ShowsAcceptHint() const override;
	bool IsInteractive() const override;
	bool IsRowVisible() const override;
	bool IsChanged() const override;
	ENorvaSettingsCoreUIRowNotice GetNotice() const override;
	ENorvaSettingsCoreUINarrationRole GetNarrationRole() const override;
	FText GetValueText() const override;
	FText GetSpokenValue() const override;
	FText GetUnavailableReason() const override;
	void AppendNarrationHints(TArray<FText>& Hints) const override;
	void Activate() override;
	void CollectFacts(TArray<FNorvaSettingsCoreUIFact>& OutFacts) const override;
	void DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const override;

protected:
	/** The view when the row has a subsystem, a view and a setting; else null. */
	FNorvaSettingsPlayerView* GetReadyView() const;
	/** The server's kept value and reason, on a row that does not edit live. */
	bool FindServerOverride(FString& OutValue, FText& OutReason) const;
	/** Facts 5-9: the restart rule, confirmation, the binding's facts, network sharing and the default. */
	void CollectSettingFacts(const FNorvaSettingsPlayerView& View, TArray<FNorvaSettingsCoreUIFact>& OutFacts) const;

	FNavigationReply NativeOnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent,
		const FNavigationReply& InDefaultReply) override;

private:
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSetting> ShownSetting;
};

namespace NorvaSettingsUI
{
/** A fact line for the description panel. */
FNorvaSettingsCoreUIFact MakeFact(ENorvaSettingsCoreUIIcon Icon, ENorvaSettingsCoreUIColorRole IconColor, const FText& Text,
	ENorvaSettingsCoreUIColorRole TextColor, bool bLead = false);
/**
 * Two value texts are equal when both are empty or they match ignoring the
 * case of the ASCII letters.
 */
bool AreValueTextsEqual(const FString& A, const FString& B);
/** The setting's value differs from what the last apply settled; an applied restart setting is not pending. */
bool HasPendingChange(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting);
/** The setting's new value waits for a restart, or its binding says a restart is needed. */
bool HasUnconfirmedChange(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting);
} // namespace NorvaSettingsUI
