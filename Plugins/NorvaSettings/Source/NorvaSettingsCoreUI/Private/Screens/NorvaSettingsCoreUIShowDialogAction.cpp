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
	UNorvaSettingsCoreUIDialog* Dialog = Stack ? Stack->CreateDialog(Options) : nullptr;
	if (!Dialog)
	{
		Finish(ENorvaSettingsCoreUIDialogResult::Cancelled);
		return;
	}
	// Listening before the push: a dialog may be answered while it is being shown.
	Dialog->OnDialogResultNative.AddWeakLambda(this, [this](ENorvaSettingsCoreUIDialogResult Result) { Finish(Result); });
	ShownDialog = Dialog;
	Stack->OnScreenClosed.AddDynamic(this, &UNorvaSettingsCoreUIShowDialogAction::HandleScreenClosed);
	Stack->PushScreenInstance(Dialog);
	if (Stack->GetScreenIndex(Dialog) == INDEX_NONE && !Dialog->IsAnswered())
	{
		// Refused; an answer given during the push has already ended the node by its output.
		Finish(ENorvaSettingsCoreUIDialogResult::Cancelled);
	}
}

void UNorvaSettingsCoreUIShowDialogAction::HandleScreenClosed(UNorvaSettingsCoreUIScreen* Screen)
{
	// A dialog that leaves without an answer (dismissed) still ends the node, by Cancelled. An answered
	// dialog leaves the stack before it reports, and its answer ends the node.
	if (Screen && Screen == ShownDialog.Get() && !ShownDialog->IsLeavingToReport())
	{
		Finish(ENorvaSettingsCoreUIDialogResult::Cancelled);
	}
}

void UNorvaSettingsCoreUIShowDialogAction::Finish(ENorvaSettingsCoreUIDialogResult Result)
{
	if (bFinished)
	{
		return;
	}
	bFinished = true;
	APlayerController* Controller = PlayerController.Get();
	if (UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Controller ? Controller->GetLocalPlayer() : nullptr))
	{
		Stack->OnScreenClosed.RemoveDynamic(this, &UNorvaSettingsCoreUIShowDialogAction::HandleScreenClosed);
	}
	ShownDialog.Reset();
	(Result == ENorvaSettingsCoreUIDialogResult::Confirmed ? Confirmed : Cancelled).Broadcast();
	SetReadyToDestroy();
}
