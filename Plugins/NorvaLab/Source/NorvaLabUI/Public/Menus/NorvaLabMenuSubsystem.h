#pragma once
// One local player's front door to the showcase: opens every showcase screen
// on the player's screen stack, turns the controller's pause request into the
// pause menu, runs the start-up after each controller change (the products'
// first-launch flows, then the start menu or a resumed tour chapter), runs
// menu entries and answers norva.lab.open.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Menus/NorvaLabMenuTypes.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "UObject/SoftObjectPath.h"
#include "NorvaLabMenuSubsystem.generated.h"

class ANorvaLabPlayerController;
class APlayerController;
class UNorvaLabGuideSubsystem;
class UNorvaLabHub;
class UNorvaLabLookScreen;
class UNorvaLabMainMenu;
class UNorvaLabMenuDefinition;
class UNorvaLabPauseMenu;
class UNorvaLabPlayersScreen;
class UNorvaLabProduct;
class UNorvaSettingsCoreUIScreen;
class UNorvaSettingsCoreUIStackSubsystem;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FNorvaLabOnMenuEntrySelected, FName, EntryId);

UCLASS()
class UNorvaLabMenuSubsystem : public ULocalPlayerSubsystem
{
	GENERATED_BODY()

public:
	static UNorvaLabMenuSubsystem* Get(const ULocalPlayer* LocalPlayer);

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	void PlayerControllerChanged(APlayerController* NewPlayerController) override;

	/** Fired when an entry whose action has no built-in behaviour is run. */
	UPROPERTY(BlueprintAssignable)
	FNorvaLabOnMenuEntrySelected OnMenuEntrySelected;

	/** The hub when it should show, else the main menu. */
	UFUNCTION(BlueprintCallable)
	UNorvaSettingsCoreUIScreen* OpenStartMenu();

	UFUNCTION(BlueprintCallable, meta = (DisplayName = "Open Main Menu"))
	UNorvaLabMainMenu* K2_OpenMainMenu();

	UFUNCTION(BlueprintCallable)
	UNorvaLabHub* OpenHub();

	UFUNCTION(BlueprintCallable)
	UNorvaLabPauseMenu* OpenPauseMenu();

	UFUNCTION(BlueprintCallable)
	UNorvaLabLookScreen* OpenLook();

	UFUNCTION(BlueprintCallable)
	UNorvaLabPlayersScreen* OpenPlayers();

	/** Opens the pause menu when no screen is open (true when it opened), else closes every screen (false). */
	UFUNCTION(BlueprintCallable)
	bool TogglePauseMenu();

	/** Closes every screen and enters play. */
	UFUNCTION(BlueprintCallable)
	void Explore();

	/** Runs the entry, asking first when it should. */
	UFUNCTION(BlueprintCallable)
	void RunMenuEntry(const FNorvaLabMenuEntry& Entry);

	/**
	 * The main menu for Product (null: all products), opened from the hub or
	 * not, Back entering play; null when it is not on the stack afterwards.
	 */
	UNorvaLabMainMenu* OpenMainMenu(UNorvaLabProduct* Product, bool bFromHub, bool bBackExplores);

	/** The in-menu level's way back: the controller returns to the menu and the start menu opens. */
	void ReturnToMainMenu();

	bool IsStartupDone() const { return bStartupDone; }

	/** The definition in use, resolved again when the project setting changed. */
	UNorvaLabMenuDefinition* GetMenuDefinition();

	/** The definition the project setting names; the built-in one when unset or (reported) not loadable. */
	static UNorvaLabMenuDefinition* LoadMenuDefinition();

	/** Performs the entry's action at once. */
	void ExecuteMenuEntry(const FNorvaLabMenuEntry& Entry);

	/** The entries a menu (0 main, 1 pause) shows for Product (null: all products), in order. */
	TArray<FNorvaLabMenuEntry> BuildMenuEntries(const TArray<FNorvaLabMenuEntry>& SourceEntries, int32 MenuPlacement, UNorvaLabProduct* Product);

	bool IsEntryShown(const FNorvaLabMenuEntry& Entry);

	/** Closes player 1's screens and opens the named screen (norva.lab.open). */
	static void HandleOpenCommand(const TArray<FString>& Arguments, UWorld* World);

private:
	UFUNCTION()
	void HandlePauseRequested();

	void HandleGuideChanged();
	void OpenMenuInMenuLevel();
	void RunStartup();
	void HandleFirstLaunchDone(int32 Serial);
	void FinishStartup();
	void UnbindController();
	bool IsMenuOrHubOpen() const;

	UNorvaSettingsCoreUIStackSubsystem* GetStack() const;
	ANorvaLabPlayerController* GetShowcaseController() const;
	bool IsReducedMotion() const;
	void CloseScreens();

	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabMenuDefinition> MenuDefinition;

	FSoftObjectPath CachedDefinitionPath;
	TWeakObjectPtr<APlayerController> BoundController;
	TWeakObjectPtr<APlayerController> StartedController;
	TWeakObjectPtr<UNorvaLabGuideSubsystem> GuideSubsystem;
	FDelegateHandle GuideChangedHandle;
	int32 PendingFirstLaunch = 0;
	int32 StartSerial = 0;
	bool bStartupDone = false;
	/** The start-up loop of the current run is still calling products. */
	bool bInStartupLoop = false;
};
