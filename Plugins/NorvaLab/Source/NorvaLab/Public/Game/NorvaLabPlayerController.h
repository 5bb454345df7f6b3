#pragma once
// The showcase's player controller: the camera side of its flow. It decides
// once whether the first player starts on the level's menu camera or in play,
// moves the view between the menu camera and the pawn, lends it to the
// setting showcase, adds the products' mapping contexts and turns the pause
// action into OnPauseRequested for the menus.

#include "CoreMinimal.h"
#include "GameFramework/PlayerController.h"
#include "NorvaLabPlayerController.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNorvaLabOnPauseRequested);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNorvaLabOnEnteredPlay);

UCLASS(Config = Game)
class ANorvaLabPlayerController : public APlayerController
{
	GENERATED_BODY()

public:
	ANorvaLabPlayerController();

	/** The player pressed the pause action. */
	UPROPERTY(BlueprintAssignable)
	FNorvaLabOnPauseRequested OnPauseRequested;

	/** The view arrived at the pawn after EnterPlay. */
	UPROPERTY(BlueprintAssignable)
	FNorvaLabOnEnteredPlay OnEnteredPlay;

	/** Leaves the menu: the view moves (or cuts, with a short fade from black) to the pawn. */
	UFUNCTION(BlueprintCallable)
	void EnterPlay(bool bCut);

	/** Back to the menu camera; nothing without one. */
	UFUNCTION(BlueprintCallable)
	void ReturnToMenu(bool bCut);

	/** The first actor of the world carrying the game settings' menu camera tag. */
	UFUNCTION(BlueprintPure)
	AActor* FindMenuCamera() const;

	/** The menu is on, this is the game's first local player and the level has a menu camera. */
	UFUNCTION(BlueprintPure)
	bool IsShowcaseStart() const;

	UFUNCTION(BlueprintPure)
	bool IsInMenu() const { return bInMenu; }

	UFUNCTION(BlueprintPure)
	bool IsEnteringPlay() const { return bEnteringPlay; }

	/** The blend time of the last EnterPlay; 0 after a cut. */
	UFUNCTION(BlueprintPure)
	float GetLastEnterPlaySeconds() const { return LastEnterPlaySeconds; }

	/** Lends the view to an actor of the setting showcase (blended over Seconds when above 0). */
	void BeginShowcaseView(AActor* ViewActor, float Seconds);
	/** Takes the view back from the setting showcase. */
	void EndShowcaseView(float Seconds);
	bool IsInShowcaseView() const { return bShowcaseView; }
	/** The actor the setting showcase lent the view to; null while it has none. */
	AActor* GetShowcaseViewTarget() const { return bShowcaseView ? ShowcaseViewTarget.Get() : nullptr; }

	void ReceivedPlayer() override;
	void SetupInputComponent() override;
	bool IsMoveInputIgnored() const override;
	bool IsLookInputIgnored() const override;
	void SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams = FViewTargetTransitionParams()) override;
	void AutoManageActiveCameraTarget(AActor* SuggestedTarget) override;
	void AcknowledgePossession(APawn* P) override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

protected:
	void OnPossess(APawn* InPawn) override;

private:
	void DecideStart();
	void AddInputContexts();
	void HandlePause();
	void FinishEnterPlay();
	void RemoveBlendBinding();
	/** The view on the actor with no transition, past this controller's own view-target rule. */
	void PutViewAtOnce(AActor* Target);
	void BlendViewTo(AActor* Target, float Seconds);
	void FadeFromBlack();
	void MoveShowcaseView(AActor* Target, float Seconds);

	FDelegateHandle BlendCompleteHandle;
	float LastEnterPlaySeconds = 0.f;
	bool bInMenu = false;
	bool bEnteringPlay = false;
	bool bStartDecided = false;
	bool bShowcaseView = false;
	TWeakObjectPtr<AActor> ShowcaseViewTarget;
};
