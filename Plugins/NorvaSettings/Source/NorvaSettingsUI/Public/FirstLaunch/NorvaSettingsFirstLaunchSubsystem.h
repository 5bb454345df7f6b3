#pragma once
// Decides whether the first-launch accessibility setup is still due, shows
// it, records in the settings file that it was completed, remembers where an
// interrupted setup stood and tells the game through OnFirstLaunchDone when
// boot flows may go on. The async action wraps it for a boot flow.
// Game thread.

#include "CoreMinimal.h"
#include "FirstLaunch/NorvaSettingsFirstLaunchScreen.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaSettingsFirstLaunchSubsystem.generated.h"

class ULocalPlayer;
class UNorvaSettingsCoreUIScreen;
class UNorvaSettingsCoreUIStackSubsystem;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNorvaSettingsOnFirstLaunchDone);

UCLASS()
class UNorvaSettingsFirstLaunchSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	static UNorvaSettingsFirstLaunchSubsystem* Get(const UGameInstance* GameInstance);

	/** The setup is over: Done, Skip, or the settings screen that More Settings opened closed. */
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsOnFirstLaunchDone OnFirstLaunchDone;

	UFUNCTION(BlueprintPure)
	bool IsFirstLaunchPending() const;
	/** The live setup screen, else shows it for the first local player; the request stays open when none can show yet. */
	UFUNCTION(BlueprintCallable)
	UNorvaSettingsFirstLaunchScreen* ShowFirstLaunch();
	UFUNCTION()
	void HandleScreenClosed(UNorvaSettingsCoreUIScreen* ClosedScreen);

	bool ShouldShowAutomatically() const;
	/** Creates, sets up and pushes the setup screen; null when it does not stand on top afterwards. */
	UNorvaSettingsFirstLaunchScreen* ShowScreen(ULocalPlayer* LocalPlayer, bool bFromSettings);
	bool IsInEditor() const;
	/** Opens the settings at the accessibility category after More Settings. */
	void OpenAccessibilitySettings(ULocalPlayer* LocalPlayer);

	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Deinitialize() override;

	/** A setup screen that is set, not closed and not ended. */
	bool HasLiveScreen() const;
	UNorvaSettingsFirstLaunchScreen* GetScreen() const { return Screen.Get(); }
	bool IsDoneThisSession() const { return bDoneThisSession; }
	bool IsInterrupted() const { return bInterrupted; }
	int32 GetResumeStep() const { return ResumeStep; }

private:
	void HandleScreenEnded(bool bDone);
	void BindStack(UNorvaSettingsCoreUIStackSubsystem* Stack);
	void UnbindScreen();

	TWeakObjectPtr<UNorvaSettingsFirstLaunchScreen> Screen;
	TWeakObjectPtr<UNorvaSettingsCoreUIScreen> MoreSettingsScreen;
	/** Stacks whose OnScreenClosed carries HandleScreenClosed: bound once each. */
	TArray<TWeakObjectPtr<UNorvaSettingsCoreUIStackSubsystem>> BoundStacks;
	FDelegateHandle ScreenEndedHandle;
	TArray<int32> SavedStepFocus;
	int32 ResumeStep = -1;
	bool bDoneThisSession = false;
	bool bInterrupted = false;
	bool bOpeningMoreSettings = false;
	bool bShowRequested = false;
};

UCLASS()
class UNorvaSettingsShowFirstLaunchAction : public UBlueprintAsyncActionBase
{
	GENERATED_BODY()

public:
	/** Shows the first-launch setup when it is due; Done when it is over, or on the next tick when there is nothing to show. */
	UFUNCTION(BlueprintCallable, meta = (BlueprintInternalUseOnly = "true", WorldContext = "WorldContextObject"))
	static UNorvaSettingsShowFirstLaunchAction* ShowFirstLaunch(UObject* WorldContextObject);

	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsOnFirstLaunchDone Done;

	void Activate() override;
	UFUNCTION()
	void HandleDone();

	bool IsFinished() const { return bFinished; }

private:
	/** HandleDone on the next tick of the core ticker. */
	void FinishNextTick();

	TWeakObjectPtr<UObject> WorldContext;
	bool bFinished = false;
	bool bWaiting = false;
};
