#pragma once
// The footer line of key prompts: one prompt widget per entry Id, kept on a
// shelf and shown through portals in a wrap box, so relayout and input
// changes never rebuild them. Picks the gamepad or keyboard keys by the
// owning player's input method, fits the prompts into at most MaxLines
// lines of the available width by dropping the least important ones, and
// reports clicks by Id.

#include "CoreMinimal.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsCoreUIPromptBar.generated.h"

class UNorvaSettingsCoreInputDeviceSubsystem;
class UNorvaSettingsCoreUIPortal;
class UNorvaSettingsCoreUIPrompt;
class UNorvaSettingsCoreUIShelf;
class UPanelWidget;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNorvaSettingsCoreUIOnPromptClicked, FName, PromptId);
DECLARE_MULTICAST_DELEGATE_OneParam(FNorvaSettingsCoreUIPromptClickedNative, FName /*PromptId*/);

UCLASS()
class UNorvaSettingsCoreUIPromptBar : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIPromptBar();

	/** Takes the entries, keeps one prompt widget per Id (reusing those whose Id stays) and lays them out. */
	UFUNCTION(BlueprintCallable)
	void SetPrompts(const TArray<FNorvaSettingsCoreUIPromptEntry>& InPrompts);
	/** At least 1. */
	UFUNCTION(BlueprintCallable)
	void SetMaxLines(int32 InMaxLines);
	/** At least 0 (0: no limit); a move of 0.5 or less is no change. */
	UFUNCTION(BlueprintCallable)
	void SetAvailableWidth(float InWidth);
	/** The widget of the Id, also while it is hidden or dropped; none for an unknown Id. */
	UFUNCTION(BlueprintPure)
	UNorvaSettingsCoreUIPrompt* FindPrompt(FName PromptId) const;
	/** The Id has a widget, its label is not empty and it was not dropped for room. */
	UFUNCTION(BlueprintPure)
	bool IsPromptShown(FName PromptId) const;

	/** The lines the shown prompts need in the width (1 for a width of 0 or less). */
	int32 CountLines(float Width);
	/** Sets keys, labels, families and states of every prompt for the player's input method, then lays them out. */
	void RebuildPrompts();
	/** Which prompts show, and which are dropped so that the lines fit. */
	void LayoutLines();
	/** The room between prompts: Space5 less the prompts' own background padding (none on touch). */
	float GetPromptGap(const FNorvaSettingsCoreUIThemeView& View) const;

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override { LayoutLines(); }
	void OnInputMethodChanged() override { RebuildPrompts(); }

	const TArray<FNorvaSettingsCoreUIPromptEntry>& GetEntries() const { return Entries; }
	const TArray<UNorvaSettingsCoreUIPrompt*>& GetPromptWidgets() const { return Prompts; }
	const TArray<UNorvaSettingsCoreUIPortal*>& GetPromptPortals() const { return PromptPortals; }
	const TArray<FName>& GetHiddenPromptIds() const { return HiddenPromptIds; }
	int32 GetMaxLines() const { return MaxLines; }
	float GetAvailableWidth() const { return AvailableWidth; }

	/** The class of the prompt widgets; the framework's prompt when none. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TSubclassOf<UNorvaSettingsCoreUIPrompt> PromptClass;
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsCoreUIOnPromptClicked OnPromptClickedDynamic;
	/** The panel the prompts show in (a wrap box in the default tree). */
	UPROPERTY(BlueprintReadOnly)
	UPanelWidget* PromptPanel = nullptr;

	FNorvaSettingsCoreUIPromptClickedNative OnPromptClickedNative;
	bool bReservePlaces = true;

protected:
	void NativeConstruct() override;
	void NativeDestruct() override;

private:
	/** The native event (listeners last to first), then the Blueprint event. */
	void HandlePromptClicked(FName PromptId);
	/** One prompt widget per entry Id and one portal per prompt. */
	void SyncPromptWidgets();
	/** The entry counts: its label shows, or it keeps an invisible place. */
	bool IsEntryShown(int32 Index) const;
	void Subscribe();
	void Unsubscribe();

	UPROPERTY(Transient)
	TArray<UNorvaSettingsCoreUIPrompt*> Prompts;
	UPROPERTY(Transient)
	TArray<UNorvaSettingsCoreUIPortal*> PromptPortals;
	UPROPERTY(Transient)
	UNorvaSettingsCoreUIShelf* PromptShelf = nullptr;
	/** Widgets of Ids that went away, off the shelf and without Slate widgets, one per Id, for when the Id comes back. */
	UPROPERTY(Transient)
	TArray<UNorvaSettingsCoreUIPrompt*> ParkedPrompts;
	TArray<FName> ParkedIds;

	TArray<FNorvaSettingsCoreUIPromptEntry> Entries;
	TArray<FName> PromptIds;
	TArray<FName> HiddenPromptIds;
	float AvailableWidth = 0.f;
	int32 MaxLines = 2;
	TWeakObjectPtr<UNorvaSettingsCoreInputDeviceSubsystem> Devices;
	FDelegateHandle DevicesHandle;
};
