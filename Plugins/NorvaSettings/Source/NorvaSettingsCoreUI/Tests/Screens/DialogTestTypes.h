#pragma once
// A dialog that keeps the lines of its own line path, a screen that reports
// a content rectangle, and script listeners of a dialog's answer and of the
// async action's two outputs, all writing to one answer log.

#include "CoreMinimal.h"
#include "GameFramework/PlayerController.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Screens/NorvaSettingsCoreUIShowDialogAction.h"
#include "ScreenTestTypes.h"
#include "DialogTestTypes.generated.h"

namespace DialogTesting
{
/** "native Confirmed", "script Cancelled", "action Confirmed" ..., oldest first. */
TArray<FString>& Answers();
FString ResultName(ENorvaSettingsCoreUIDialogResult Result);
} // namespace DialogTesting

UCLASS()
class UTestLineDialog : public UNorvaSettingsCoreUIDialog
{
	GENERATED_BODY()

public:
	struct FLine
	{
		ENorvaSettingsCoreUIDialogLine Kind;
		FString Text;
		ENorvaSettingsCoreUINarrationClass Class;
		bool bHasItem;
	};
	TArray<FLine> Lines;

	void PrepareNarrationLine(ENorvaSettingsCoreUIDialogLine Kind, const FNorvaSettingsCoreUINarrationItem* Item, FNorvaSettingsCoreUINarrationLine& Line) override
	{
		Lines.Add({Kind, Line.Text.ToString(), Line.Class, Item != nullptr});
	}
};

UCLASS(Abstract)
class UTestAbstractDialog : public UNorvaSettingsCoreUIDialog
{
	GENERATED_BODY()
};

/** Answers Confirmed as soon as it is shown, so the answer comes while it is being pushed. */
UCLASS()
class UTestAnsweringDialog : public UNorvaSettingsCoreUIDialog
{
	GENERATED_BODY()

public:
	void OnShown() override
	{
		Super::OnShown();
		Answer(ENorvaSettingsCoreUIDialogResult::Confirmed);
	}
};

UCLASS()
class UTestContentScreen : public UTestScreen
{
	GENERATED_BODY()

public:
	TOptional<FSlateRect> Content;
	TOptional<FSlateRect> GetContentRect() const override { return Content; }
};

/** Listens to a dialog's script event and to an async action's outputs. */
UCLASS()
class UTestAnswerListener : public UObject
{
	GENERATED_BODY()

public:
	void Listen(UNorvaSettingsCoreUIDialog* Dialog) { Dialog->OnDialogResult.AddDynamic(this, &UTestAnswerListener::HandleResult); }
	void Listen(UNorvaSettingsCoreUIShowDialogAction* Action)
	{
		Action->Confirmed.AddDynamic(this, &UTestAnswerListener::HandleConfirmed);
		Action->Cancelled.AddDynamic(this, &UTestAnswerListener::HandleCancelled);
	}

	UFUNCTION()
	void HandleResult(ENorvaSettingsCoreUIDialogResult Result) { DialogTesting::Answers().Add("script " + DialogTesting::ResultName(Result)); }
	UFUNCTION()
	void HandleConfirmed() { DialogTesting::Answers().Add("action Confirmed"); }
	UFUNCTION()
	void HandleCancelled() { DialogTesting::Answers().Add("action Cancelled"); }
};

/** On an async action's Confirmed output, starts a second async dialog for the same controller. */
UCLASS()
class UTestChainingListener : public UObject
{
	GENERATED_BODY()

public:
	TWeakObjectPtr<APlayerController> Controller;
	UPROPERTY()
	TObjectPtr<UNorvaSettingsCoreUIShowDialogAction> Chained;
	UPROPERTY()
	TObjectPtr<UTestAnswerListener> Answers;

	UFUNCTION()
	void HandleConfirmed()
	{
		FNorvaSettingsCoreUIDialogOptions Options;
		Options.Title = FText::FromString(FString("And this too?"));
		Chained = UNorvaSettingsCoreUIShowDialogAction::ShowDialog(Controller.Get(), Options);
		Answers->Listen(Chained);
		Chained->Activate();
	}
};
