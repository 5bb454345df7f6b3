// The demo's default run is the showcase: the settings product, started by its
// own module, in its showroom, which is the project's main-menu level too. On a
// fresh saved folder the first player gets the framework's first-launch setup
// over the main menu; once it is over (or on a later run) the main menu.

#include "DemoTerminal.h"
#include "DemoTestRun.h"
#include "DemoWelcomePanel.h"

#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "HAL/FileManager.h"
#include "HAL/IConsoleManager.h"
#include "Misc/CoreDelegates.h"
#include "Dock/NorvaLabDock.h"
#include "Dock/NorvaLabDockSubsystem.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Misc/FileHelper.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Products/NorvaLabProduct.h"
#include "Products/NorvaLabProductSubsystem.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"

#include <gtest/gtest.h>

namespace
{
/** What the first player had at the end of one frame. */
struct FShowcaseFrame
{
	FString World;
	TArray<FString> Products;
	/** The class names of the player's screens, bottom first. */
	TArray<FString> Screens;
};

/**
 * Runs the showcase for Frames fixed frames in the saved folder, recording every frame's end; at
 * EscapeAtFrame, Escape is pressed as demo.key presses it, and a frame later the main menu's Settings is
 * picked with the keyboard (three rows down, Enter).
 */
TArray<FShowcaseFrame> RunShowcase(const FString& Saved, int32 Frames, int32 EscapeAtFrame = -1)
{
	static TArray<FShowcaseFrame> Seen;
	static FDelegateHandle Watching;
	static int32 EscapeAt;
	Seen.Reset();
	EscapeAt = EscapeAtFrame;
	FAutoConsoleCommand Watch(TEXT("demotest.showcase"), TEXT("Records the first player's world, products and screens every frame"),
		FConsoleCommandDelegate::CreateLambda([] {
			Watching = FCoreDelegates::OnEndFrame.AddLambda([] {
				UWorld* World = NorvaDemo::GetConsoleWorld();
				UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
				ULocalPlayer* Player = GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
				FShowcaseFrame& Frame = Seen.AddDefaulted_GetRef();
				Frame.World = World ? World->GetPathName() : FString();
				if (const UNorvaLabProductSubsystem* Products = UNorvaLabProductSubsystem::Get(GameInstance))
				{
					for (const UNorvaLabProduct* Product : Products->GetProducts())
					{
						Frame.Products.Add(Product->GetProductId().ToString());
					}
				}
				if (const UNorvaSettingsCoreUIStackSubsystem* Stack = Player ? UNorvaSettingsCoreUIStackSubsystem::Get(Player) : nullptr)
				{
					for (const UNorvaSettingsCoreUIScreen* Screen : Stack->GetScreens())
					{
						Frame.Screens.Add(Screen ? Screen->GetClass()->GetName() : FString("None"));
					}
				}
				if (Seen.Num() == EscapeAt)
				{
					IConsoleManager::Get().ProcessUserConsoleInput(TEXT("demo.key Escape"), NorvaDemo::GetTerminal(), World);
				}
				if (EscapeAt > 0 && Seen.Num() == EscapeAt + 1)
				{
					for (const TCHAR* Key : {TEXT("Down"), TEXT("Down"), TEXT("Down"), TEXT("Enter")})
					{
						IConsoleManager::Get().ProcessUserConsoleInput(*(FString("demo.key ") + Key), NorvaDemo::GetTerminal(), World);
					}
				}
			});
		}));
	EXPECT_EQ(DemoTest::RunDemo({"-Frames=" + FString::FromInt(Frames), "-FixedDeltaTime=0.05", "-ExecCmds=demotest.showcase", "-SavedDir=" + Saved}), 0);
	FCoreDelegates::OnEndFrame.Remove(Watching);
	return Seen;
}

FString Describe(const FShowcaseFrame& Frame) { return FString::Join(Frame.Screens, TEXT(" < ")); }
} // namespace

TEST(DemoShowcase, AFreshRunOffersTheFirstLaunchOverTheMainMenuOfTheSettingsProductInItsShowroomThenSettings)
{
	if (GEngine)
	{
		GTEST_SKIP() << "the exit test keeps its engine running until the program ends";
	}
	const FString Saved = FString(NORVA_DEMO_TEST_SAVED_DIR) + "../Showcase/";
	IFileManager::Get().DeleteDirectory(*Saved, false, true);

	// A fresh saved folder: the setup stands over the main menu until Escape skips it; then the main menu,
	// built while the setup covered it, answers the keyboard.
	const TArray<FShowcaseFrame> First = RunShowcase(Saved, 12, 8);
	ASSERT_EQ(First.Num(), 12);
	EXPECT_EQ(First[0].World, "/NorvaLabSettings/Backdrop/Waterfront.Waterfront");
	EXPECT_EQ(First[0].Products, TArray<FString>{"NorvaSettings"}) << "the settings product alone, none of the demo's stand-ins";
	EXPECT_EQ(GetDefault<UNorvaSettingsProjectSettings>()->Collection.ToString(),
		"/NorvaLabSettings/Settings/NorvaLabSettingsCollection.NorvaLabSettingsCollection")
		<< "the product's module filled the framework's empty collection";
	const TArray<FString> Setup = {"NorvaLabMainMenu", "NorvaSettingsFirstLaunchScreen"};
	EXPECT_EQ(First[6].Screens, Setup) << Describe(First[6]);
	EXPECT_EQ(First[8].Screens, TArray<FString>{"NorvaLabMainMenu"}) << "Escape skipped the setup: " << Describe(First[8]);
	const TArray<FString> Settings = {"NorvaLabMainMenu", "NorvaSettingsScreen"};
	EXPECT_EQ(First.Last().Screens, Settings) << "Down, Down, Down, Enter: " << Describe(First.Last());

	// The setup is recorded as done: the next run has the main menu alone from its first frames on.
	const TArray<FShowcaseFrame> Second = RunShowcase(Saved, 6);
	ASSERT_EQ(Second.Num(), 6);
	for (const FShowcaseFrame& Frame : Second)
	{
		EXPECT_FALSE(Frame.Screens.Contains("NorvaSettingsFirstLaunchScreen")) << Describe(Frame);
	}
	EXPECT_EQ(Second.Last().Screens, TArray<FString>{"NorvaLabMainMenu"}) << Describe(Second.Last());
	IFileManager::Get().DeleteDirectory(*Saved, false, true);
}

TEST(DemoShowcase, InTheShowroomThePlayerWalksAndPausesWithTheShowcasesKeys)
{
	if (GEngine)
	{
		GTEST_SKIP() << "the exit test keeps its engine running until the program ends";
	}
	// The settings product brings its own mapping context, which takes the place of the showcase's default
	// one: without the same keys in it the player could neither move nor open the pause menu.
	const FString Saved = FString(NORVA_DEMO_TEST_SAVED_DIR) + "../ShowcaseKeys/";
	IFileManager::Get().DeleteDirectory(*Saved, false, true);
	ASSERT_TRUE(FFileHelper::SaveStringToFile("[NorvaSettings.Shared.Meta]\nFirstLaunchVersion=1\n", Saved + "Config/Windows/NorvaSettings.ini"));
	struct FAt
	{
		int32 Frame;
		const TCHAR* Line;
	};
	// Explore from the main menu, then W once the view has come to the character, then Escape.
	static const FAt Script[] = {{3, TEXT("demo.key Enter")}, {40, TEXT("demo.key W hold=20")}, {66, TEXT("demo.key Escape")}};
	static int32 Frame;
	static FVector Before, After;
	static FString Top;
	Frame = 0;
	Before = After = FVector::ZeroVector;
	Top.Reset();
	static FDelegateHandle Playing;
	FAutoConsoleCommand Play(TEXT("demotest.play"), TEXT("Plays the showroom on foot"), FConsoleCommandDelegate::CreateLambda([] {
		Playing = FCoreDelegates::OnEndFrame.AddLambda([] {
			UWorld* World = NorvaDemo::GetConsoleWorld();
			APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
			const APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
			++Frame;
			if (Frame == 40 && Pawn)
			{
				Before = Pawn->GetActorLocation();
			}
			if (Frame == 65 && Pawn)
			{
				After = Pawn->GetActorLocation();
			}
			if (Frame == 68)
			{
				const UNorvaSettingsCoreUIStackSubsystem* Stack =
					Controller ? UNorvaSettingsCoreUIStackSubsystem::Get(Controller->GetLocalPlayer()) : nullptr;
				const UNorvaSettingsCoreUIScreen* Screen = Stack ? Stack->GetTopScreen() : nullptr;
				Top = Screen ? Screen->GetClass()->GetName() : FString();
			}
			for (const FAt& At : Script)
			{
				if (At.Frame == Frame)
				{
					IConsoleManager::Get().ProcessUserConsoleInput(At.Line, NorvaDemo::GetTerminal(), World);
				}
			}
		});
	}));
	EXPECT_EQ(DemoTest::RunDemo({"-Frames=70", "-FixedDeltaTime=0.05", "-ExecCmds=demotest.play", "-SavedDir=" + Saved}), 0);
	FCoreDelegates::OnEndFrame.Remove(Playing);
	EXPECT_GT(After.X - Before.X, 200.0) << "W walks the character forward, into the hall";
	EXPECT_EQ(Top, "NorvaLabPauseMenu") << "Escape asks for the pause menu";
	IFileManager::Get().DeleteDirectory(*Saved, false, true);
}

TEST(DemoShowcase, TheWelcomePanelGivesWayToTheStartNoteInItsCorner)
{
	if (GEngine)
	{
		GTEST_SKIP() << "the exit test keeps its engine running until the program ends";
	}
	// A first start in play shows the start note at the top left, where the welcome panel sits.
	const FString Saved = FString(NORVA_DEMO_TEST_SAVED_DIR) + "../ShowcaseNote/";
	IFileManager::Get().DeleteDirectory(*Saved, false, true);
	ASSERT_TRUE(FFileHelper::SaveStringToFile("[NorvaSettings.Shared.Meta]\nFirstLaunchVersion=1\n", Saved + "Config/Windows/NorvaSettings.ini"));
	static int32 Frame;
	static int32 NoteFrames, BothFrames, PanelFrames;
	Frame = NoteFrames = BothFrames = PanelFrames = 0;
	static FDelegateHandle Watching;
	FAutoConsoleCommand Watch(TEXT("demotest.note"), TEXT("Explores, then watches the start note and the welcome panel"),
		FConsoleCommandDelegate::CreateLambda([] {
			Watching = FCoreDelegates::OnEndFrame.AddLambda([] {
				UWorld* World = NorvaDemo::GetConsoleWorld();
				UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
				const ULocalPlayer* Player = GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
				const UNorvaLabDockSubsystem* Docks = Player ? UNorvaLabDockSubsystem::Get(Player) : nullptr;
				const bool bNote = Docks && Docks->DockWidget && Docks->DockWidget->bStartNoteShown;
				const bool bPanel = NorvaDemo::IsWelcomePanelShown();
				NoteFrames += bNote;
				PanelFrames += bPanel;
				BothFrames += bNote && bPanel;
				// Explore from the main menu; later the pause menu, which puts the note away for good, and back.
				++Frame;
				const TCHAR* Key = Frame == 3 ? TEXT("demo.key Enter") : Frame == 30 || Frame == 34 ? TEXT("demo.key Escape") : nullptr;
				if (Key)
				{
					IConsoleManager::Get().ProcessUserConsoleInput(Key, NorvaDemo::GetTerminal(), World);
				}
			});
		}));
	EXPECT_EQ(DemoTest::RunDemo({"-Frames=60", "-FixedDeltaTime=0.05", "-ExecCmds=demotest.note", "-SavedDir=" + Saved}), 0);
	FCoreDelegates::OnEndFrame.Remove(Watching);
	EXPECT_GT(NoteFrames, 0) << "a first start in play shows the start note";
	EXPECT_GT(PanelFrames, 0) << "the welcome panel comes back once the note and the pause menu are gone";
	EXPECT_EQ(BothFrames, 0) << "the panel and the note never share the corner";
	IFileManager::Get().DeleteDirectory(*Saved, false, true);
}

TEST(DemoShowcase, TheWelcomePanelGivesWayToTheStepCardTheInputTesterAndAFrameworkScreen)
{
	if (GEngine)
	{
		GTEST_SKIP() << "the exit test keeps its engine running until the program ends";
	}
	// In play the tour's step card sits in the panel's corner; over a framework screen its toasts and the
	// setting showcase's change card take the free part of the view, that corner among it.
	const FString Saved = FString(NORVA_DEMO_TEST_SAVED_DIR) + "../ShowcaseCorner/";
	IFileManager::Get().DeleteDirectory(*Saved, false, true);
	ASSERT_TRUE(FFileHelper::SaveStringToFile("[NorvaSettings.Shared.Meta]\nFirstLaunchVersion=1\n", Saved + "Config/Windows/NorvaSettings.ini"));
	static int32 Frame;
	static int32 PanelFrames, CardFrames, CardAndPanelFrames, TesterFrames, TesterAndPanelFrames, SettingsFrames, SettingsAndPanelFrames;
	Frame = PanelFrames = CardFrames = CardAndPanelFrames = TesterFrames = TesterAndPanelFrames = SettingsFrames = SettingsAndPanelFrames = 0;
	static FDelegateHandle Watching;
	FAutoConsoleCommand Watch(TEXT("demotest.corner"), TEXT("Explores, starts a chapter, opens Settings and watches the welcome panel"),
		FConsoleCommandDelegate::CreateLambda([] {
			Watching = FCoreDelegates::OnEndFrame.AddLambda([] {
				UWorld* World = NorvaDemo::GetConsoleWorld();
				UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
				ULocalPlayer* Player = GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
				UNorvaLabDockSubsystem* Docks = Player ? UNorvaLabDockSubsystem::Get(Player) : nullptr;
				const UNorvaSettingsCoreUIStackSubsystem* Stack = Player ? UNorvaSettingsCoreUIStackSubsystem::Get(Player) : nullptr;
				const UNorvaSettingsCoreUIScreen* Top = Stack ? Stack->GetTopScreen() : nullptr;
				const bool bCard = Docks && Docks->Layout.bShowStepCard;
				const bool bTester = Docks && Docks->bShowTester && !Top;
				const bool bSettings = Top && Top->GetClass()->GetName() == TEXT("NorvaSettingsScreen");
				const bool bPanel = NorvaDemo::IsWelcomePanelShown();
				PanelFrames += bPanel;
				CardFrames += bCard;
				CardAndPanelFrames += bCard && bPanel;
				TesterFrames += bTester;
				TesterAndPanelFrames += bTester && bPanel;
				SettingsFrames += bSettings;
				SettingsAndPanelFrames += bSettings && bPanel;
				// Explore from the main menu; the pause menu and back put the start note away; the input tester,
				// switched on as the pause menu's entry does; then the first chapter, whose first step is played on
				// the card; then Settings.
				++Frame;
				const TCHAR* Line = Frame == 3 ? TEXT("demo.key Enter") : Frame == 30 || Frame == 34 ? TEXT("demo.key Escape") : Frame == 60 ? TEXT("demo.settings") : nullptr;
				if (Line)
				{
					IConsoleManager::Get().ProcessUserConsoleInput(Line, NorvaDemo::GetTerminal(), World);
				}
				if ((Frame == 38 || Frame == 42) && Docks)
				{
					Docks->bShowTester = Frame == 38;
					Docks->Refresh();
				}
				UNorvaLabGuideSubsystem* Guide = Player ? UNorvaLabGuideSubsystem::Get(Player) : nullptr;
				if (Frame == 45 && Guide)
				{
					Guide->StartChapter(FName(TEXT("NorvaSettings.FirstSteps")), Player, true);
				}
			});
		}));
	EXPECT_EQ(DemoTest::RunDemo({"-Frames=75", "-FixedDeltaTime=0.05", "-ExecCmds=demotest.corner", "-SavedDir=" + Saved}), 0);
	FCoreDelegates::OnEndFrame.Remove(Watching);
	EXPECT_GT(PanelFrames, 0) << "in play, with nothing in its corner, the panel shows";
	EXPECT_GT(CardFrames, 0) << "the chapter's step shows on the card";
	EXPECT_GT(SettingsFrames, 0) << "demo.settings opens the settings screen";
	EXPECT_GT(TesterFrames, 0) << "the input tester shows in play";
	EXPECT_EQ(CardAndPanelFrames, 0) << "the panel gives way to the step card";
	EXPECT_EQ(TesterAndPanelFrames, 0) << "the panel gives way to the input tester";
	EXPECT_EQ(SettingsAndPanelFrames, 0) << "the panel gives way to the settings screen";
	IFileManager::Get().DeleteDirectory(*Saved, false, true);
}
