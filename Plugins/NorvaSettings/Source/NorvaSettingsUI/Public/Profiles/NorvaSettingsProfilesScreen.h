#pragma once
// The panel screen where a player manages profiles: one row per profile
// and a "New Profile" row while the limit allows another. Choosing a row
// opens the profile's menu (use, rename, delete) or names a new profile.
// Switching or creating while changes wait for Apply first asks whether to
// apply or discard them; using or creating a profile closes the screen and
// says which profile is now in use. The list follows the settings
// subsystem's profile events while the screen is on the stack. Game thread.

#include "CoreMinimal.h"
#include "Profiles/NorvaSettingsPanelScreen.h"
#include "Profiles/NorvaSettingsProfiles.h"
#include "NorvaSettingsProfilesScreen.generated.h"

class UNorvaSettingsCoreUIPromptBar;
class UNorvaSettingsCoreUIStackSubsystem;
class UNorvaSettingsProfileRow;
class UNorvaSettingsSubsystem;
class UScrollBox;

UCLASS()
class UNorvaSettingsProfilesScreen : public UNorvaSettingsPanelScreen
{
	GENERATED_BODY()

public:
	/** Rebuilds the list from the player's profiles; focus stays on the row it was on. */
	UFUNCTION()
	void HandleProfilesChanged();

	/** The error for a cleaned profile name, empty when it is acceptable; ExceptId's own name does not count. */
	FText ValidateProfileName(const FString& Name, FName ExceptId) const;
	/** What the panel's message says: the categories whose settings a profile keeps. */
	FText MakeExplainer() const;

	void BuildPanelBody(UVerticalBox* InColumn) override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	bool HandleBack() override;
	UWidget* GetFocusTarget() const override;
	bool DescribeFocus(FNorvaSettingsCoreUINarrationItem& OutItem) const override;
	void OnShown() override;
	void OnClosed() override;
	void OnAreaChanged() override;

	UPROPERTY(BlueprintReadOnly) TObjectPtr<UScrollBox> ProfileList;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UTextBlock> LimitText;
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UNorvaSettingsCoreUIPromptBar> PromptBar;
	UPROPERTY(Transient) TArray<TObjectPtr<UNorvaSettingsProfileRow>> Rows;

	TWeakObjectPtr<UNorvaSettingsSubsystem> SettingsSubsystem;
	FName LastChosenProfile;
	bool bPromptsBound = false;
	bool bListBuilt = false;

private:
	UNorvaSettingsSubsystem* FindSettings() const;
	/** The listed profile with that Id; false when it is gone. */
	bool FindProfile(FName Id, FNorvaSettingsProfileInfo& OutProfile) const;
	void SetPrompts();
	void HandlePromptClicked(FName PromptId);
	void HandleRowActivated(UNorvaSettingsProfileRow* Row);
	void OpenProfileMenu(FName Id);
	void StartSwitching(FName Id);
	void StartCreating();
	void StartRenaming(FName Id);
	void StartDeleting(FName Id);
	/** Runs Then with Discard at once without waiting changes; otherwise after the apply-first question (never on Cancel). */
	void AskWaitingChanges(const FText& TargetName, TFunction<void(ENorvaSettingsProfileWaiting)> Then);
	void SwitchTo(FName Id, const FText& Name, ENorvaSettingsProfileWaiting Waiting);
	void CreateNamed(const FString& Name, ENorvaSettingsProfileWaiting Waiting);
	/** Leaves the stack, then shows "Now using" on it: the stack is taken first, since a screen off its stack has none. */
	void CloseAndShowNowUsing(const FText& Name);
	static void ShowNowUsing(UNorvaSettingsCoreUIStackSubsystem* OnStack, const FText& Name);
};
