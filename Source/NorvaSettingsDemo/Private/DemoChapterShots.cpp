// -DemoChapterShots=<folder>: the moment of each chapter's screenshot, chosen
// from what the first player's dock and highlight layer painted last.

#include "DemoChapterShots.h"

#include "DemoTerminal.h"

#include "Chapters/NorvaLabSettingsChapters.h"
#include "Components/Panels.h"
#include "Dock/NorvaLabDock.h"
#include "Dock/NorvaLabDockSubsystem.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Guide/NorvaLabGuideUISubsystem.h"
#include "Guide/NorvaLabHighlightLayer.h"
#include "Guide/NorvaLabStepCard.h"
#include "HAL/FileManager.h"
#include "Misc/CoreDelegates.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "SlateCairoRenderer.h"

namespace NorvaDemo
{
FChapterShotMoments::FChapterShotMoments(TArray<FChapterShotChoice> InChoices, int32 InSettleFrames)
	: Choices(MoveTemp(InChoices)), SettleFrames(FMath::Max(InSettleFrames, 2))
{
	Done.Init(false, Choices.Num());
}

int32 FChapterShotMoments::FindChoice(FName ChapterId, int32 StepIndex) const
{
	for (int32 Index = 0; Index < Choices.Num(); ++Index)
	{
		if (!Done[Index] && !ChapterId.IsNone() && Choices[Index].ChapterId == ChapterId && Choices[Index].StepIndex == StepIndex)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

FChapterShotDecision FChapterShotMoments::Observe(const FChapterShotView& View)
{
	const int32 Running = FindChoice(View.ChapterId, View.StepIndex);
	// The step watched ended (the frame still counts for the next choice, which cannot save on its first frame).
	const FChapterShotDecision Ended = Watched != INDEX_NONE && Running != Watched ? EndWatching() : FChapterShotDecision();
	Watched = Running;
	if (Running == INDEX_NONE || !View.bHighlightShown || View.HighlightKey.IsEmpty())
	{
		SettledFrames = 0;
		return Ended;
	}
	// A highlight that moves (to another part of the step's path, or with a scrolled list) starts the count
	// again. The count goes on while the card still shows the done moment of the step before: a quick step
	// shows on the card for a frame or two only, once that moment is over.
	SettledFrames = View.HighlightKey == SettledKey ? SettledFrames + 1 : 1;
	SettledKey = View.HighlightKey;
	if (SettledFrames < SettleFrames || !View.bCardShowsStep)
	{
		return Ended;
	}
	FChapterShotDecision Save;
	Save.Choice = Running;
	Save.bSave = true;
	bWatchedSaved = true;
	if (Choices[Running].At == EChapterShotAt::FirstSettled)
	{
		Save.bFinished = true;
		Done[Running] = true;
		Watched = INDEX_NONE;
		SettledFrames = 0;
		bWatchedSaved = false;
	}
	return Save;
}

FChapterShotDecision FChapterShotMoments::EndWatching()
{
	if (Watched == INDEX_NONE)
	{
		return {};
	}
	// The last frame saved is its shot, if there is one.
	FChapterShotDecision Ended;
	Ended.Choice = Watched;
	Ended.bFinished = true;
	Ended.bMissed = !bWatchedSaved;
	Done[Watched] = true;
	Watched = INDEX_NONE;
	SettledFrames = 0;
	bWatchedSaved = false;
	return Ended;
}

const TArray<FChapterShotChoice>& GetChapterShotChoices()
{
	// Each names a step whose card points at a thing in the showroom or a widget of a screen, and whose
	// script leaves the card on it long enough to settle (most steps are over within the done moment of the
	// step before). A path of widgets is taken once its highlight reached its last part; a thing in the level
	// at its first settled frame, before the player moves on; a target a dialog comes to cover, before it.
	using EAt = EChapterShotAt;
	static const TArray<FChapterShotChoice> Choices = {
		{NorvaLabSettings::FirstStepsChapterId, 2, EAt::LastSettled},         // Set Shadows to Low: the Shadows row
		{NorvaLabSettings::KeepOrRevertChapterId, 0, EAt::LastSettled},       // Go to Display in Settings
		{NorvaLabSettings::SavedChapterId, 2, EAt::LastSettled},              // Quit Game, to start again
		{NorvaLabSettings::GraphicsAndComfortChapterId, 3, EAt::LastSettled}, // Camera Shake, after Field of View
		{NorvaLabSettings::AudioAndLanguageChapterId, 3, EAt::FirstSettled},  // The reading post in the showroom
		{NorvaLabSettings::ControlsChapterId, 3, EAt::LastSettled},           // Sprint Mode, hold or toggle
		{NorvaLabSettings::AccessibilityChapterId, 3, EAt::LastSettled},      // High Contrast Interface
		{NorvaLabSettings::MakeItYoursChapterId, 3, EAt::LastSettled},        // The custom row, in the new layout
		{NorvaLabSettings::ForDevelopersChapterId, 1, EAt::FirstSettled},     // New Profile, before its name dialog
	};
	return Choices;
}

FString MakeChapterShotFile(const FString& Folder, int32 ChapterNumber, FName ChapterId)
{
	return FPaths::Combine(Folder, FString::Printf(TEXT("%02d-%s.png"), ChapterNumber, *ChapterId.ToString()));
}

namespace
{
/** The highlight stands still for this many painted frames after it is fully faded in. */
constexpr int32 ChapterShotSettleFrames = 3;

struct FChapterShots
{
	FString Folder;
	TUniquePtr<FChapterShotMoments> Moments;
	TWeakPtr<FSlateCairoRenderer> Renderer;
	int32 FramesSeen = 0;
	/** The frames saved for the step being watched, and whether a save failed. */
	int32 SavedFrames = 0;
	bool bSaveFailed = false;
	FDelegateHandle EndFrameHandle;
};
FChapterShots& ChapterShots()
{
	static FChapterShots Shots;
	return Shots;
}

ULocalPlayer* GetFirstPlayer()
{
	UWorld* World = GetConsoleWorld();
	UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	return GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
}

void Carry(const FChapterShotDecision& Decision, UNorvaLabGuideSubsystem* Guide, FSlateCairoRenderer* Renderer);

/** What the first player's dock shows of the guide in the frame just painted. */
FChapterShotView SeeFirstPlayer(UNorvaLabGuideSubsystem*& OutGuide)
{
	FChapterShotView View;
	ULocalPlayer* Player = GetFirstPlayer();
	UNorvaLabGuideSubsystem* Guide = Player ? UNorvaLabGuideSubsystem::Get(Player) : nullptr;
	OutGuide = Guide;
	const UNorvaLabGuideChapter* Chapter = Guide ? Guide->GetActiveChapter() : nullptr;
	if (!Chapter || Guide->GetGuidePlayer() != Player)
	{
		return View;
	}
	View.ChapterId = Chapter->ChapterId;
	View.StepIndex = Guide->GetActiveStepIndex();
	const UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(Player);
	const UNorvaLabGuideUISubsystem* GuideUI = UNorvaLabGuideUISubsystem::Get(Player);
	const bool bDoneMoment = GuideUI && GuideUI->GetDoneStepIndex() != -1;
	// The step card fades in after a done moment; the strip over a screen shows at once.
	const UNorvaLabStepCard* Card = Dock && Dock->DockWidget ? Dock->DockWidget->PlayStepCard.Get() : nullptr;
	const bool bCardIn = Card && Card->Card && Card->Card->GetRenderOpacity() >= 1.f;
	View.bCardShowsStep = Dock && !bDoneMoment && (Dock->Layout.bShowStrip || (Dock->Layout.bShowStepCard && bCardIn));
	// The layer keeps what it painted last: its state, and whether the fade-in has ended.
	const UNorvaLabHighlightLayer* Layer = Dock ? Dock->HighlightWidget.Get() : nullptr;
	if (Layer && Layer->CurrentState.ShowsSomething())
	{
		const FNorvaLabHighlightState& State = Layer->CurrentState;
		View.bHighlightShown = Layer->Phase == 0 && Layer->Alpha >= 1.f;
		// A widget's outline or scroll pointer settles where it stops; a thing in the level moves with the view.
		View.HighlightKey = State.Key;
		if (State.bFrame)
		{
			View.HighlightKey += FString::Printf(TEXT("|%.0f,%.0f,%.0f,%.0f"), State.FrameRect.Left, State.FrameRect.Top, State.FrameRect.Right, State.FrameRect.Bottom);
		}
		if (State.bScrollPointer)
		{
			View.HighlightKey += FString::Printf(TEXT("|%.0f,%.0f"), State.ScrollPointer.X, State.ScrollPointer.Y);
		}
	}
	return View;
}

void WatchPaintedFrame()
{
	FChapterShots& Shots = ChapterShots();
	const TSharedPtr<FSlateCairoRenderer> Renderer = Shots.Renderer.Pin();
	// Only a painted frame shows anything new.
	if (!Renderer || !Shots.Moments || Renderer->GetFrameCount() == Shots.FramesSeen)
	{
		return;
	}
	Shots.FramesSeen = Renderer->GetFrameCount();
	UNorvaLabGuideSubsystem* Guide = nullptr;
	const FChapterShotView View = SeeFirstPlayer(Guide);
	Carry(Shots.Moments->Observe(View), Guide, Renderer.Get());
}

/** Saves and prints what the decision asks for. */
void Carry(const FChapterShotDecision& Decision, UNorvaLabGuideSubsystem* Guide, FSlateCairoRenderer* Renderer)
{
	FChapterShots& Shots = ChapterShots();
	if (Decision.Choice == INDEX_NONE || !Shots.Moments)
	{
		return;
	}
	const FChapterShotChoice& Choice = Shots.Moments->GetChoices()[Decision.Choice];
	const int32 Number = Guide ? Guide->GetChapterNumber(Choice.ChapterId) : 0;
	const FString File = MakeChapterShotFile(Shots.Folder, Number, Choice.ChapterId);
	if (Decision.bSave && Renderer)
	{
		// A later settled frame of the same step replaces it.
		Shots.bSaveFailed |= !Renderer->SaveScreenshot(File);
		++Shots.SavedFrames;
	}
	if (!Decision.bFinished)
	{
		return;
	}
	const UNorvaLabGuideChapter* Chapter = Guide ? Guide->FindChapter(Choice.ChapterId) : nullptr;
	const UNorvaLabGuideStep* Step = Chapter && Chapter->Steps.IsValidIndex(Choice.StepIndex) ? Chapter->Steps[Choice.StepIndex].Get() : nullptr;
	const FString Described = FString::Printf(TEXT("chapter %d, %s step %d"), Number, *Choice.ChapterId.ToString(), Choice.StepIndex + 1)
		+ (Step ? ", \"" + Step->GetLine().ToString() + "\"" : FString());
	if (Decision.bMissed)
	{
		GetTerminal().PrintLine("demo.chaptershots: no shot of " + Described + ": the step ended before its highlight settled with the card showing it");
	}
	else
	{
		const FString Which = Choice.At == EChapterShotAt::FirstSettled ? FString(TEXT("the first settled frame"))
																		: FString::Printf(TEXT("the last of %d settled frame(s)"), Shots.SavedFrames);
		GetTerminal().PrintLine(FString::Printf(TEXT("demo.chaptershots: %s %s (%s; %s)"), Shots.bSaveFailed ? TEXT("couldn't save") : TEXT("saved"), *File,
			*Described, *Which));
	}
	Shots.SavedFrames = 0;
	Shots.bSaveFailed = false;
}
} // namespace

bool StartChapterShots(const TCHAR* CommandLine, FString& OutError)
{
	FString Folder;
	if (!FParse::Value(CommandLine, TEXT("-DemoChapterShots="), Folder, false))
	{
		return true;
	}
	Folder = FromLaunchDir(Folder);
	if (Folder.IsEmpty() || !IFileManager::Get().MakeDirectory(Folder, true))
	{
		OutError = "-DemoChapterShots: couldn't make the folder " + Folder;
		return false;
	}
	const TSharedPtr<FSlateCairoRenderer> Renderer = GetOrCreateScreenshotRenderer();
	if (!Renderer)
	{
		OutError = "-DemoChapterShots: no renderer: the default UI font (fonts-roboto) is missing";
		return false;
	}
	FChapterShots& Shots = ChapterShots();
	Shots.Folder = Folder;
	Shots.Moments = MakeUnique<FChapterShotMoments>(GetChapterShotChoices(), ChapterShotSettleFrames);
	Shots.Renderer = Renderer;
	Shots.FramesSeen = Renderer->GetFrameCount();
	if (!Shots.EndFrameHandle.IsValid())
	{
		Shots.EndFrameHandle = FCoreDelegates::OnEndFrame.AddLambda([] { WatchPaintedFrame(); });
	}
	return true;
}

void StopChapterShots()
{
	FChapterShots& Shots = ChapterShots();
	if (Shots.Moments)
	{
		// A step that ends the game (Quit) is over with it.
		ULocalPlayer* Player = GetFirstPlayer();
		Carry(Shots.Moments->EndWatching(), Player ? UNorvaLabGuideSubsystem::Get(Player) : nullptr, nullptr);
	}
	FCoreDelegates::OnEndFrame.Remove(Shots.EndFrameHandle);
	Shots.EndFrameHandle.Reset();
	Shots = FChapterShots();
}
} // namespace NorvaDemo
