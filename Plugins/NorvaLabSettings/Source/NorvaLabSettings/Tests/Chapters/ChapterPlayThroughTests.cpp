// The settings tour's chapters played by the guide's autoplay on the keyboard
// key set, in the showroom with the real framework, guide, menus and screens:
// every step is reached except those skipped by design on a machine without
// a controller. A chapter that waits for a relaunch goes on after the test
// game is started again with the same save games and settings file.

#include "Chapters/NorvaLabSettingsChapters.h"
#include "Marker/NorvaLabSettingsMarker.h"
#include "NorvaLabSettingsProduct.h"
#include "Showroom/NorvaLabSettingsShowroom.h"
#include "NorvaLabSettingsTestTypes.h"

#include "Autoplay/NorvaLabGuideAutoplay.h"
#include "CoreGlobals.h"
#include "EnhancedInputDeveloperSettings.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "Game/NorvaLabCharacter.h"
#include "Game/NorvaLabGameMode.h"
#include "Game/NorvaLabPlayerController.h"
#include "GameWindowFacts.h"
#include "HAL/PlatformTime.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Input/NorvaLabInputPlayer.h"
#include "PlayAll/NorvaLabPlayAll.h"
#include "PlayAll/NorvaLabPlayAllWidgets.h"
#include "Menus/NorvaLabMenuSubsystem.h"
#include "Misc/CommandLine.h"
#include "Misc/FileHelper.h"
#include "Modules/ModuleManager.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Internal/SoftObject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
/** One frame of the test game: fixed, so a play takes the same frames on any machine. */
constexpr double FrameSeconds = 1.0 / 30.0;

/** A chapter's steps as the guide left them: "Done" or "Skipped" (or what else), by step number. */
FString DescribeStates(const UNorvaLabGuideSubsystem& Guide, const UNorvaLabGuideChapter& Chapter)
{
	FString Text;
	for (int32 Index = 0; Index < Chapter.Steps.Num(); ++Index)
	{
		const ENorvaLabStepState State = Guide.GetStepState(Chapter.ChapterId, Index);
		const TCHAR* Name = State == ENorvaLabStepState::Done ? TEXT("Done")
			: State == ENorvaLabStepState::Skipped			  ? TEXT("Skipped")
			: State == ENorvaLabStepState::Current			  ? TEXT("Current")
															  : TEXT("ToDo");
		Text += FString::Printf(TEXT("%s%d %s"), Text.IsEmpty() ? TEXT("") : TEXT(", "), Index + 1, Name);
		// Why a step was skipped, so that a skip that is not by design says what it missed.
		FText Reason;
		const UNorvaLabGuideStep* Step = Chapter.Steps[Index];
		if (State == ENorvaLabStepState::Skipped && Step && Step->Condition && !Step->Condition->IsAvailable(Guide.GetConditionContext(), Reason))
		{
			Text += FString::Printf(TEXT(" (%s)"), *Reason.ToString());
		}
	}
	return Text;
}
} // namespace

/** The showroom with the settings product, started as the showcase starts it. */
class FChapterPlayThroughTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EngineTestState::Reset();
		Project = MakeUnique<FScopedTestProject>(TArray<TPair<FString, FString>>{
			{"Project/Config/DefaultInput.ini", "[/Script/Engine.InputSettings]\n"
												"DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"
												"DefaultInputComponentClass=/Script/EnhancedInput.EnhancedInputComponent\n"
												"[/Script/EnhancedInput.EnhancedInputDeveloperSettings]\n"
												"bEnableUserSettings=True\n"}});
		// Enhanced Input reads its developer settings once, when an earlier test of this program may
		// have made them under a project of its own: read this project's again, and put them back after.
		UEnhancedInputDeveloperSettings* Developer = GetMutableDefault<UEnhancedInputDeveloperSettings>();
		bUserSettingsBefore = Developer->bEnableUserSettings;
		Developer->LoadConfig();
		Defaults = MakeUnique<FNorvaLabSettingsScopedDefaults>();
		IPlatformFeaturesModule::Get().SetSaveGameSystem(&Saves);
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1280.0, 720.0));
		FSlateApplication::Create();
		FModuleManager& Modules = FModuleManager::Get();
		if (Modules.ModuleExists(TEXT("NorvaSettingsUI")))
		{
			Modules.LoadModule("NorvaSettingsUI");
		}
		// The product's module start registers it and points the framework at the showroom's collection.
		bLoadedProduct = !Modules.IsModuleLoaded("NorvaLabSettings");
		ASSERT_NE(Modules.LoadModule("NorvaLabSettings"), nullptr);
		// What the module's start fills in, also when another test had started it with other defaults.
		Defaults->Settings->Collection = TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath(NorvaLabSettings::CollectionPath));
		Defaults->Settings->bEnableProfiles = true;
		Defaults->Settings->ServerPolicyClass = TSoftClassPtr<UNorvaSettingsServerPolicy>(UNorvaLabSettingsServerPolicy::StaticClass());
		Defaults->Settings->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Off;
	}
	void TearDown() override
	{
		Autoplay.Reset();
		Loop.Exit();
		NorvaCore::ResetEngineExitRequest();
		FModuleManager& Modules = FModuleManager::Get();
		if (bLoadedProduct)
		{
			Modules.UnloadModule("NorvaLabSettings");
		}
		Modules.UnloadModule("NorvaSettingsUI");
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Shutdown();
		}
		IPlatformFeaturesModule::Get().SetSaveGameSystem(nullptr);
		Defaults.Reset();
		Project.Reset();
		GetMutableDefault<UEnhancedInputDeveloperSettings>()->bEnableUserSettings = bUserSettingsBefore;
		EngineTestState::Reset();
	}

	/** Starts the game in the showroom and runs its start-up (the menus' start runs a tick after the controller arrives). */
	bool Start()
	{
		FEngineLoop::FInitOptions Options;
		Options.Map = FPackageName::ObjectPathToPackageName(NorvaLabSettings::BackdropPath);
		Options.GameModeClass = ANorvaLabGameMode::StaticClass();
		if (!Loop.Init(Options))
		{
			return false;
		}
		Frames(10);
		if (!Player() || !Controller() || !Pawn())
		{
			return false;
		}
		// The Controls chapter rebinds keys: without the player's key bindings its swap is not offered.
		const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player());
		if (!Settings || !Settings->AreControlsReady())
		{
			ADD_FAILURE() << "the player's key bindings are not ready: Enhanced Input's user settings are off";
			return false;
		}
		return true;
	}
	/** Quits the game as a player would have and starts it again: save games and the settings file stay. */
	bool Restart()
	{
		Autoplay.Reset();
		Loop.Exit();
		NorvaCore::ResetEngineExitRequest();
		return Start();
	}
	/** One frame; the platform clock moves with it, so what the game paces in seconds keeps pace with its frames. */
	void Tick()
	{
		PlatformClock.Advance(FrameSeconds);
		Loop.Tick(FrameSeconds);
	}
	void Frames(int32 Count)
	{
		for (int32 Frame = 0; Frame < Count && !IsEngineExitRequested(); ++Frame)
		{
			Tick();
		}
	}

	ULocalPlayer* Player() const { return Loop.GetGameInstance() ? Loop.GetGameInstance()->GetFirstGamePlayer() : nullptr; }
	ANorvaLabPlayerController* Controller() const
	{
		return Player() ? Cast<ANorvaLabPlayerController>(Player()->GetPlayerController(nullptr)) : nullptr;
	}
	ANorvaLabCharacter* Pawn() const { return Controller() ? Cast<ANorvaLabCharacter>(Controller()->GetPawn()) : nullptr; }
	UNorvaLabGuideSubsystem* Guide() const { return UNorvaLabGuideSubsystem::Get(Loop.GetGameInstance()); }
	double ViewPitch() const { return FRotator::NormalizeAxis(Controller()->GetControlRotation().Pitch); }

	/** Plays a script for the player to its end. */
	bool PlayScript(const FNorvaLabInputScript& Script, int32 MaxFrames)
	{
		TStrongObjectPtr<UNorvaLabInputPlayer> Input(NewObject<UNorvaLabInputPlayer>());
		bool bEnded = false;
		bool bPlayed = false;
		if (!Input->PlayScript(Script, Player(), FNorvaLabOnScriptFinished::CreateLambda([&](bool bResult) {
				bEnded = true;
				bPlayed = bResult;
			})))
		{
			return false;
		}
		for (int32 Frame = 0; Frame < MaxFrames && !bEnded; ++Frame)
		{
			Frames(1);
		}
		return bEnded && bPlayed;
	}

	/** How a play of the autoplay ended. */
	struct FPlay
	{
		bool bEnded = false;
		bool bSucceeded = false;
		FString Message;
	};
	/** A new autoplay with the play-through's widget finder and namer, as the unattended run gives them. */
	UNorvaLabGuideAutoplay* MakeAutoplay()
	{
		Autoplay.Reset(NewObject<UNorvaLabGuideAutoplay>());
		TWeakObjectPtr<ULocalPlayer> WeakPlayer(Player());
		Autoplay->SetFindWidgetHook([WeakPlayer](FName Name) { return FindNamedWidget(WeakPlayer, Name); });
		Autoplay->SetNameWidgetHook([](const TSharedRef<SWidget>& Widget) { return LabelSlateWidget(Widget); });
		return Autoplay.Get();
	}
	FNorvaLabOnAutoplayFinished Report(FPlay& Play)
	{
		return FNorvaLabOnAutoplayFinished::CreateLambda([&Play](bool bSucceeded, const FString& Message) {
			Play.bEnded = true;
			Play.bSucceeded = bSucceeded;
			Play.Message = Message;
		});
	}
	/** Runs frames until the play ends, the game quits or the frames run out. */
	void RunPlay(const FPlay& Play, int32 MaxFrames)
	{
		for (int32 Frame = 0; Frame < MaxFrames && !Play.bEnded && !IsEngineExitRequested(); ++Frame)
		{
			Tick();
		}
	}
	/** Plays a chapter from its start on the keyboard key set; the guide's step states after it. */
	FString PlayChapter(FName ChapterId, FPlay& Play, int32 StopBeforeStep = -1, int32 MaxFrames = 4000)
	{
		if (!MakeAutoplay()->PlayChapter(ChapterId, Player(), false, Report(Play), StopBeforeStep))
		{
			return TEXT("the autoplay did not bind");
		}
		RunPlay(Play, MaxFrames);
		return States(ChapterId);
	}
	FString States(FName ChapterId) const
	{
		const UNorvaLabGuideChapter* Chapter = Guide() ? Guide()->FindChapter(ChapterId) : nullptr;
		return Chapter ? DescribeStates(*Guide(), *Chapter) : FString(TEXT("no chapter"));
	}

	TUniquePtr<FScopedTestProject> Project;
	TUniquePtr<FNorvaLabSettingsScopedDefaults> Defaults;
	FMemorySaveGameSystem Saves;
	FScopedTestClock PlatformClock;
	FEngineLoop Loop;
	TStrongObjectPtr<UNorvaLabGuideAutoplay> Autoplay;
	bool bLoadedProduct = false;
	bool bUserSettingsBefore = false;
};

// The look step comes after the Controls chapter turned Invert Vertical Look on: the Look that each
// key set sends there raises the view through the settings product's mapping. (A mouse moved up is a
// positive MouseY and a stick pushed up a positive RightY; inverted, both look down.)
TEST_F(FChapterPlayThroughTest, EachKeySetsLookLooksUpWithVerticalLookInverted)
{
	ASSERT_TRUE(Start());
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player());
	ASSERT_TRUE(Settings && Settings->GetPlayerView());
	FNorvaSettingsPlayerView& View = *Settings->GetPlayerView();
	for (const bool bInverted : {false, true})
	{
		ASSERT_TRUE(View.SetValue(View.FindSetting(NorvaSettingsTags::Controls_InvertLookY), bInverted ? TEXT("true") : TEXT("false")));
		for (const FNorvaLabSettingsTourKeys* K : {&FNorvaLabSettingsTourKeys::MakeKeyboard(), &FNorvaLabSettingsTourKeys::MakeGamepad()})
		{
			SCOPED_TRACE(K->Look.ToString() + (bInverted ? " inverted" : ""));
			Controller()->SetControlRotation(FRotator::ZeroRotator);
			Frames(2);
			FNorvaLabInputScript Script;
			Script.Steps.Add(FNorvaLabInputStep::Analog(K->Look, K->LookValue, 4));
			ASSERT_TRUE(PlayScript(Script, 30));
			if (bInverted)
			{
				EXPECT_GT(ViewPitch(), 3.0) << "the sprint-and-look step waits for the view to rise";
			}
			else
			{
				EXPECT_LT(ViewPitch(), -3.0) << "not inverted, the same Look lowers the view";
			}
		}
	}
}

namespace
{
/** One chapter that plays through on the keyboard, with the steps it skips by design here. */
struct FChapterCase
{
	const char* ChapterId;
	const char* States;
	/** The tour plays it after Audio and Language, whose walk ends at the posts' mark: it starts there. */
	bool bFromThePosts = false;
	/** Its server-checked values need a networked game: the test game listens, as a host does. */
	bool bListen = false;
	/** The step (1-based) the play stops before: its input cannot do it here (the case says why); 0 plays to the end. */
	int32 StopBefore = 0;
};
class FChapterPlayThroughCase : public FChapterPlayThroughTest, public ::testing::WithParamInterface<FChapterCase>
{
};
} // namespace

TEST_P(FChapterPlayThroughCase, EveryStepIsReachedButThoseThisMachineSkips)
{
	const FChapterCase Case = GetParam();
	ASSERT_TRUE(Start());
	if (Case.bFromThePosts)
	{
		// Where that walk stops: within reach of the mark, short of it, still facing into the hall.
		ASSERT_TRUE(Pawn()->TeleportTo(NorvaLabSettings::ShowroomPostsMark + FVector(-100.0, 0.0, NorvaLabSettings::ShowroomStartLocation.Z),
			FRotator::ZeroRotator));
		Controller()->SetControlRotation(FRotator::ZeroRotator);
		Frames(2);
	}
	if (Case.bListen)
	{
		ASSERT_TRUE(Loop.GetWorld()->Listen());
		Frames(2);
	}
	FPlay Play;
	const FString States = PlayChapter(FName(Case.ChapterId), Play, Case.StopBefore - 1);
	const UNorvaLabGuideStep* Waiting = Guide()->GetActiveStep();
	EXPECT_TRUE(Play.bEnded && Play.bSucceeded) << *Play.Message << " / still waiting: "
												<< (Waiting && Waiting->Condition ? *Waiting->Condition->GetStatusText() : TEXT("-"));
	EXPECT_EQ(States, FString(Case.States)) << *States;
}

INSTANTIATE_TEST_SUITE_P(Chapters, FChapterPlayThroughCase,
	::testing::Values(FChapterCase{"NorvaSettings.FirstSteps", "1 Done, 2 Done, 3 Done, 4 Done"},
		FChapterCase{"NorvaSettings.KeepOrRevert", "1 Done, 2 Done, 3 Done, 4 Done"},
		FChapterCase{"NorvaSettings.GraphicsAndComfort", "1 Done, 2 Done, 3 Done, 4 Done, 5 Done"},
		FChapterCase{"NorvaSettings.Controls", "1 Done, 2 Done, 3 Done, 4 Done, 5 Done, 6 Skipped (no controller), 7 Skipped (no controller)"},
		FChapterCase{"NorvaSettings.Accessibility", "1 Done, 2 Done, 3 Done, 4 Done, 5 Done, 6 Skipped (not shown on this machine)", true},
		FChapterCase{"NorvaSettings.AudioAndLanguage", "1 Done, 2 Done, 3 Done, 4 Done, 5 Done, 6 Skipped (one language in this build)"},
		FChapterCase{"NorvaSettings.MakeItYours", "1 Done, 2 Done, 3 Done, 4 Done, 5 Done"},
		FChapterCase{"NorvaSettings.ForDevelopers", "1 Done, 2 Done, 3 Done, 4 Done", false, true}),
	[](const ::testing::TestParamInfo<FChapterCase>& Info) { return FString(Info.param.ChapterId).Replace(TEXT("NorvaSettings."), TEXT("")); });

// Saved asks the player to quit and start again: the play stops at the quit, the test game starts
// again with the same save games and settings file, the menus resume the chapter, and the autoplay
// plays on from the step the guide resumed at.
TEST_F(FChapterPlayThroughTest, SavedGoesOnAfterTheGameStartsAgain)
{
	const FName Saved(TEXT("NorvaSettings.Saved"));
	ASSERT_TRUE(Start());
	FPlay BeforeQuit;
	PlayChapter(Saved, BeforeQuit);
	ASSERT_TRUE(IsEngineExitRequested()) << "the quit dialog's answer ends the game; " << *BeforeQuit.Message;
	EXPECT_FALSE(BeforeQuit.bEnded) << "a step waiting for a relaunch neither fails nor finishes the play: " << *BeforeQuit.Message;
	EXPECT_EQ(Guide()->GetActiveStepIndex(), 2);
	EXPECT_TRUE(Guide()->IsWaitingForRelaunch());
	const FString Bloom = [this] {
		FString Value;
		UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player());
		Settings->GetPlayerView()->GetValue(Settings->GetPlayerView()->FindSetting(NorvaSettingsTags::Graphics_Bloom), Value);
		return Value;
	}();

	ASSERT_TRUE(Restart());
	ASSERT_NE(Guide()->GetActiveStep(), nullptr) << "the menus resume the chapter that waits for the relaunch";
	EXPECT_EQ(Guide()->GetActiveStepIndex(), 3) << "the relaunch step is reached on the new start";
	FString BloomNow;
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player());
	Settings->GetPlayerView()->GetValue(Settings->GetPlayerView()->FindSetting(NorvaSettingsTags::Graphics_Bloom), BloomNow);
	EXPECT_EQ(BloomNow, Bloom) << "the changed setting was kept";
	FPlay AfterStart;
	ASSERT_TRUE(MakeAutoplay()->PlayActiveChapter(Player(), false, Report(AfterStart)));
	RunPlay(AfterStart, 4000);
	EXPECT_TRUE(AfterStart.bEnded && AfterStart.bSucceeded) << *AfterStart.Message;
	EXPECT_EQ(States(Saved), FString("1 Done, 2 Done, 3 Done, 4 Done, 5 Done"));
}

/** The unattended run as the program starts it (the switch and a report file), with a clock and an exit of the test's own. */
class FChapterUnattendedRunTest : public FChapterPlayThroughTest
{
protected:
	void SetUp() override
	{
		FChapterPlayThroughTest::SetUp();
		NorvaLabPlayAll::SetClock([this]() { return Clock; });
		NorvaLabPlayAll::SetExitProcess([this](uint8 Code) { ExitCodes.Add(Code); });
		FCommandLine::Set(*("-NorvaLabPlayAll -NorvaLabPlayAllReport=" + ReportPath()));
	}
	void TearDown() override
	{
		FChapterPlayThroughTest::TearDown();
		FCommandLine::Set(TEXT(""));
		NorvaLabPlayAll::SetClock(nullptr);
		NorvaLabPlayAll::SetExitProcess(nullptr);
	}
	FString ReportPath() const { return Project->GetRoot() + "Saved/PlayAll.txt"; }
	TArray<FString> ReportLines() const
	{
		TArray<FString> Lines;
		FFileHelper::LoadFileToStringArray(Lines, ReportPath());
		return Lines;
	}
	/** Frames of the game, the run's clock keeping pace, until the run ends the process or the frames run out. */
	void RunUntilExit(int32 MaxFrames)
	{
		for (int32 Frame = 0; Frame < MaxFrames && ExitCodes.IsEmpty() && !IsEngineExitRequested(); ++Frame)
		{
			Clock += FrameSeconds;
			Tick();
		}
	}

	double Clock = 1000.0;
	TArray<uint8> ExitCodes;
};

// The product's own tour with one step's keyboard script broken in the test: its key is taken by no
// screen, so the step is never done. The run plays the first chapter, goes on to the second through its
// end screen and ends there, failed, naming the chapter, the step and why.
TEST_F(FChapterUnattendedRunTest, AChapterWithABrokenStepFailsTheRunWithThatStepsReasonAndExitStatusOne)
{
	ASSERT_TRUE(Start());
	UNorvaLabPlayAllSubsystem* Subsystem = Loop.GetGameInstance()->GetSubsystem<UNorvaLabPlayAllSubsystem>();
	ASSERT_TRUE(Subsystem && Subsystem->Run && Subsystem->Run->IsRunning()) << "the switch starts the run";
	ASSERT_EQ(Subsystem->Run->Phase, ENorvaLabPlayAllPhase::StartOfGame) << "the break comes before any chapter plays";
	UNorvaLabGuideChapter* KeepOrRevert = Guide()->FindChapter(NorvaLabSettings::KeepOrRevertChapterId);
	ASSERT_TRUE(KeepOrRevert && KeepOrRevert->Steps.Num() > 0 && KeepOrRevert->Steps[0]);
	ASSERT_EQ(Guide()->GetChapters(NAME_None).Find(KeepOrRevert), 1) << "the second chapter of the product's tour";
	FNorvaLabInputScript Broken;
	Broken.Steps.Add(FNorvaLabInputStep::PressUntilDone(EKeys::ScrollLock, 3));
	KeepOrRevert->Steps[0]->KeyboardScript = Broken;
	KeepOrRevert->Steps[0]->KeyboardVariantScripts.Reset();

	RunUntilExit(4000);
	ASSERT_EQ(ExitCodes, TArray<uint8>{1}) << *FString::Join(ReportLines(), TEXT("\n"));
	EXPECT_FALSE(Subsystem->Run->IsRunning());
	const FString Focus = NorvaLab::DescribeFocus(Player(), [](const TSharedRef<SWidget>& Widget) { return LabelSlateWidget(Widget); });
	const TArray<FString> Lines = ReportLines();
	ASSERT_GE(Lines.Num(), 3) << *FString::Join(Lines, TEXT("\n"));
	EXPECT_TRUE(Lines[0].StartsWith("Norva showcase unattended run, ")) << *Lines[0];
	EXPECT_TRUE(Lines[Lines.Num() - 2].StartsWith("Chapter 1, First Steps (NorvaSettings.FirstSteps): done in ")) << *Lines[Lines.Num() - 2];
	EXPECT_TRUE(Lines[Lines.Num() - 2].EndsWith(" s, 4 step(s) done")) << *Lines[Lines.Num() - 2];
	EXPECT_EQ(Lines.Last(), "Result: failed, Chapter 2, Keep or Revert (NorvaSettings.KeepOrRevert) stopped: step 1 was not done after its input: "
							"script step 1 (press ScrollLock until the step is done) ran out after 3 presses, focus on " +
								Focus + "; focus now on " + Focus + "; no settings screen, waiting for Norva.Settings.Category.Display");
	EXPECT_EQ(Guide()->GetStepState(NorvaLabSettings::KeepOrRevertChapterId, 0), ENorvaLabStepState::Current) << "the run leaves the guide where it stopped";
}
