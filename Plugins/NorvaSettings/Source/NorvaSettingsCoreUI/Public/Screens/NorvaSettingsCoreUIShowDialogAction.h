#pragma once
// The Blueprint async node that shows a dialog for a player and leaves by
// one of two outputs, Confirmed or Cancelled, once the dialog is answered;
// Cancelled at once when no dialog can be shown. Game thread.

#include "CoreMinimal.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "NorvaSettingsCoreUITypes.h"
#include "NorvaSettingsCoreUIShowDialogAction.generated.h"

class APlayerController;
class UNorvaSettingsCoreUIDialog;
class UNorvaSettingsCoreUIScreen;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNorvaSettingsCoreUIDialogAnswerPin);

UCLASS()
class UNorvaSettingsCoreUIShowDialogAction : public UBlueprintAsyncActionBase
{
	GENERATED_BODY()

public:
	/** The node: keeps the controller weakly and the options; the player's game instance holds the action while it runs. */
	UFUNCTION(BlueprintCallable, meta = (BlueprintInternalUseOnly = "true"))
	static UNorvaSettingsCoreUIShowDialogAction* ShowDialog(APlayerController* PlayerController, FNorvaSettingsCoreUIDialogOptions Options);

	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsCoreUIDialogAnswerPin Confirmed;
	UPROPERTY(BlueprintAssignable)
	FNorvaSettingsCoreUIDialogAnswerPin Cancelled;

	/** Shows the dialog on the player's stack; without a player, stack or dialog, Cancelled at once. */
	void Activate() override;

private:
	void Finish(ENorvaSettingsCoreUIDialogResult Result);
	UFUNCTION()
	void HandleScreenClosed(UNorvaSettingsCoreUIScreen* Screen);

	TWeakObjectPtr<APlayerController> PlayerController;
	FNorvaSettingsCoreUIDialogOptions Options;
	TWeakObjectPtr<UNorvaSettingsCoreUIDialog> ShownDialog;
	bool bFinished = false;
};
