#include "Screens/NorvaSettingsCoreUIShowDialogAction.h"

#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"

UNorvaSettingsCoreUIShowDialogAction* UNorvaSettingsCoreUIShowDialogAction::ShowDialog(
	APlayerController* PlayerController, FNorvaSettingsCoreUIDialogOptions Options)
{
	UNorvaSettingsCoreUIShowDialogAction* Action = NewObject<UNorvaSettingsCoreUIShowDialogAction>(GetTransientPackage());
	Action->PlayerController = PlayerController;
	Action->Options = Options;
	if (PlayerController)
	{
		Action->RegisterWithGameInstance(PlayerController);
	}
	return Action;
}

void UNorvaSettingsCoreUIShowDialogAction::Activate()
{
	APlayerController* Controller = PlayerController.Get();
	UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Controller ? Controller->GetLocalPlayer() : nullptr);
	UNorvaSettingsCoreUIDialog* Dialog = Stack ? Stack->ShowDialog(Options) : nullptr;
	if (!Dialog)
	{
		Finish(ENorvaSettingsCoreUIDialogResult::Cancelled);
		return;
	}
	Dialog->OnDialogResultNative.AddWeakLambda(this, [this](ENorvaSettingsCoreUIDialogResult Result) { Finish(Result); });
}

void UNorvaSettingsCoreUIShowDialogAction::Finish(ENorvaSettingsCoreUIDialogResult Result)
{
	if (bFinished)
	{
		return;
	}
	bFinished = true;
	(Result == ENorvaSettingsCoreUIDialogResult::Confirmed ? Confirmed : Cancelled).Broadcast();
	SetReadyToDestroy();
}
