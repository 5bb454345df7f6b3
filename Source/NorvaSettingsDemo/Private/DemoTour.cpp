/*
 * Offers a guide product whose two chapters play themselves through scripted input.
 * RegisterDemoTour makes it the sole registered product when the command line has -DemoTour, and
 * UnregisterDemoTour takes it out again. AddChapters pairs each instruction line with an input
 * script and a condition that tells when the step is done. The look-up condition stores the view's
 * pitch in Begin and compares later readings with it, so Begin has to run before IsReachedNow can
 * succeed.
 */
#include "DemoTour.h"

#include "Engine/LocalPlayer.h"
#include "Game/NorvaLabGameSettings.h"
#include "GameFramework/PlayerController.h"
#include "Guide/NorvaLabGameConditions.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Guide/NorvaLabScreenCondition.h"
#include "InputCoreTypes.h"
#include "Look/NorvaLabLookScreen.h"
#include "Menus/NorvaLabMenuListScreen.h"
#include "Misc/Parse.h"
#include "Products/NorvaLabProductSubsystem.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsDemoTour"

namespace
{
bool GTourRegistered = false;

// The step is created inside its chapter and appended to it, so the order of the calls is the
// order of the steps.
UNorvaLabGuideStep* AddStep(UNorvaLabGuideChapter* Chapter, const FText& Line, UNorvaLabGuideCondition* Condition, FNorvaLabInputScript Script)
{
	UNorvaLabGuideStep* Step = NewObject<UNorvaLabGuideStep>(Chapter);
	Step->Line = Line;
	Step->Condition = Condition;
	Step->KeyboardScript = MoveTemp(Script);
	Chapter->Steps.Add(Step);
	return Step;
}

FNorvaLabInputScript MakeScript(std::initializer_list<FNorvaLabInputStep> Steps)
{
	FNorvaLabInputScript Script;
	for (const FNorvaLabInputStep& Step : Steps)
	{
		Script.Steps.Add(Step);
	}
	return Script;
}

UNorvaLabScreenCondition* ScreenOpens(UObject* Outer, UClass* ScreenClass)
{
	UNorvaLabScreenCondition* Condition = NewObject<UNorvaLabScreenCondition>(Outer);
	Condition->Screen = ScreenClass;
	return Condition;
}
} // namespace

FText UDemoTourProduct::GetDisplayName() const { return LOCTEXT("Name", "Demo Tour"); }
FText UDemoTourProduct::GetPitch() const { return LOCTEXT("Pitch", "A short tour of the showcase that plays itself."); }

void UDemoTourProduct::AddChapters(UNorvaLabGuideSubsystem* Guide, TArray<UNorvaLabGuideChapter*>& InOutChapters)
{
	UNorvaLabGuideChapter* Walk = NewObject<UNorvaLabGuideChapter>(Guide);
	Walk->ChapterId = FName("DemoTourWalk");
	Walk->Title = LOCTEXT("WalkTitle", "Walk and Look");
	UNorvaLabInputActionCondition* Moved = NewObject<UNorvaLabInputActionCondition>(Walk);
	// A soft path names the input action here, so building the chapter does not itself load the
	// asset.
	Moved->Action = TSoftObjectPtr<UInputAction>(FSoftObjectPath(UNorvaLabGameSettings::GetInputAssetPath(TEXT("IA_NorvaLab_Move"))));
	AddStep(Walk, LOCTEXT("WalkLine", "Walk forward with W."), Moved, MakeScript({FNorvaLabInputStep::HoldUntilDone(EKeys::W, 40)}));
	// The default mapping takes the mouse's Y as it comes (positive for a mouse moved up) into the view's pitch.
	AddStep(Walk, LOCTEXT("LookLine", "Look up with the mouse."), NewObject<UDemoTourLookUpCondition>(Walk),
		MakeScript({FNorvaLabInputStep::HoldAxisUntilDone(EKeys::MouseY, 1.f, 40)}));
	InOutChapters.Add(Walk);

	UNorvaLabGuideChapter* Pause = NewObject<UNorvaLabGuideChapter>(Guide);
	Pause->ChapterId = FName("DemoTourPause");
	Pause->Title = LOCTEXT("PauseTitle", "The Pause Menu");
	AddStep(Pause, LOCTEXT("PauseLine", "Open the pause menu with Escape."), ScreenOpens(Pause, UNorvaLabPauseMenu::StaticClass()),
		MakeScript({FNorvaLabInputStep::Press(EKeys::Escape), FNorvaLabInputStep::WaitUntilDone(60)}));
	// Depends on the step before it: the entry clicked here belongs to the pause menu which that
	// step opened.
	AddStep(Pause, LOCTEXT("EntryLine", "Choose Layout and Theme."), ScreenOpens(Pause, UNorvaLabLookScreen::StaticClass()),
		MakeScript({FNorvaLabInputStep::Click(FName("Entry.Look")), FNorvaLabInputStep::WaitUntilDone(60)}));
	InOutChapters.Add(Pause);
}

void UDemoTourLookUpCondition::Begin(const FNorvaLabConditionContext& Context)
{
	const ULocalPlayer* Player = Context.Player.Get();
	const APlayerController* Controller = Player ? Player->GetPlayerController(nullptr) : nullptr;
	// Cleared first, so that a run without a controller reads as having no start instead of
	// measuring from an earlier run's pitch.
	StartPitch.Reset();
	if (Controller)
	{
		// Normalizing maps the angle into -180 to 180, so a view slightly below the horizon reads
		// -10 and not 350, and crossing the horizon causes no jump.
		StartPitch = FRotator::NormalizeAxis(Controller->GetControlRotation().Pitch);
		LastPitch = *StartPitch;
	}
	Super::Begin(Context);
}

bool UDemoTourLookUpCondition::IsReachedNow(const FNorvaLabConditionContext& Context)
{
	const ULocalPlayer* Player = Context.Player.Get();
	const APlayerController* Controller = Player ? Player->GetPlayerController(nullptr) : nullptr;
	if (!Controller || !StartPitch.IsSet())
	{
		return false;
	}
	LastPitch = FRotator::NormalizeAxis(Controller->GetControlRotation().Pitch);
	// The difference is signed: from a start of -10, a view at 5 has risen 15 degrees, while
	// looking down gives a negative value and does not count.
	return LastPitch - *StartPitch >= PitchDegrees;
}

FString UDemoTourLookUpCondition::GetStatusText() const
{
	return StartPitch.IsSet() ? FString::Printf(TEXT("the view at pitch %.1f, waiting for %.1f"), LastPitch, *StartPitch + PitchDegrees)
							  : FString(TEXT("no view to watch"));
}

bool NorvaDemo::RegisterDemoTour(const TCHAR* CommandLine)
{
	if (!FParse::Param(CommandLine, TEXT("DemoTour")))
	{
		return false;
	}
	// Alone: the products of the other runs (the settings product's module registers its own) stay out.
	const TArray<TSubclassOf<UNorvaLabProduct>> Others = NorvaLab::GetRegisteredProducts();
	// Walks a local copy, because unregistering changes the set of registered products during the
	// loop.
	for (const TSubclassOf<UNorvaLabProduct>& Class : Others)
	{
		NorvaLab::UnregisterProduct(Class);
	}
	NorvaLab::RegisterProduct(UDemoTourProduct::StaticClass());
	GTourRegistered = true;
	return true;
}

void NorvaDemo::UnregisterDemoTour()
{
	// The flag makes this harmless when the tour was not requested or is already gone. The
	// products that RegisterDemoTour removed are not registered again here.
	if (GTourRegistered)
	{
		NorvaLab::UnregisterProduct(UDemoTourProduct::StaticClass());
		GTourRegistered = false;
	}
}

#undef LOCTEXT_NAMESPACE
