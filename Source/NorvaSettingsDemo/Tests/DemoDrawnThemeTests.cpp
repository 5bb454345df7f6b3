// The welcome panel as drawn: the theme in force (the showcase's look, which
// it keeps over the framework's own theme) and the shared contrast
// preference repaint its surface in the theme's colour, read from the
// frame's pixels.

#include "DemoTerminal.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "HAL/IConsoleManager.h"
#include "Look/NorvaLabLookSubsystem.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/CoreFrame.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "MoviePlayer.h"
#include "SlateCairoRenderer.h"

#include <gtest/gtest.h>

TEST(DemoDrawnTheme, TheWelcomePanelIsPaintedInTheThemeInForce)
{
	if (GEngine)
	{
		GTEST_SKIP() << "the exit test keeps its engine running until the program ends";
	}
	const FString Saved = FString(NORVA_DEMO_TEST_SAVED_DIR) + "../DrawnTheme/";
	IFileManager::Get().DeleteDirectory(*Saved, false, true);
	// The first-launch setup behind it and in play with the demo's product (no start menu), so that nothing covers the panel.
	ASSERT_TRUE(FFileHelper::SaveStringToFile("[NorvaSettings.Shared.Meta]\nFirstLaunchVersion=1\n", Saved + "Config/Windows/NorvaSettings.ini"));
	FCommandLine::Set(*("-ResX=1920 -ResY=1080 -DemoProducts=1 -Screenshot=" + Saved + "Panel.png"));
	FCoreFrame::InitGameThread();
	FPaths::SetProjectDir(NORVA_DEMO_PROJECT_DIR);
	FPaths::SetProjectSavedDir(Saved);
	FConfigCacheIni::InitializeConfigSystem();
	ASSERT_TRUE(NorvaDemo::StartGame());
	const TSharedPtr<FSlateCairoRenderer> Renderer = NorvaDemo::GetOrCreateScreenshotRenderer();
	ASSERT_TRUE(Renderer);
	// The start's loading screen covers everything for its minimum time first.
	for (int32 Frame = 0; Frame < 50 && GetMoviePlayer()->IsMovieCurrentlyPlaying(); ++Frame)
	{
		NorvaDemo::TickFrame(0.1);
	}
	ASSERT_FALSE(GetMoviePlayer()->IsMovieCurrentlyPlaying());
	// A first start in play shows the start note in the panel's corner, and the panel gives way to it: the
	// pause menu, opened and closed, puts the note away for good.
	for (const TCHAR* Line : {TEXT("norva.lab.open Pause"), TEXT("demo.key Escape")})
	{
		IConsoleManager::Get().ProcessUserConsoleInput(Line, NorvaDemo::GetTerminal(), NorvaDemo::GetConsoleWorld());
		for (int32 Frame = 0; Frame < 10; ++Frame)
		{
			NorvaDemo::TickFrame(0.1);
		}
	}

	// A point of the panel's surface inside its padding, clear of its rounded corner and its texts.
	const auto SurfaceAfter = [&Renderer](const TCHAR* Name, const TCHAR* Value) {
		if (Name && FString(Name) == TEXT("Theme"))
		{
			UNorvaLabLookSubsystem* Look = UNorvaLabLookSubsystem::Get(GEngine->GameInstance.Get());
			if (Look)
			{
				Look->Theme = FName(Value);
				Look->ApplyLook();
			}
		}
		else if (Name)
		{
			IConsoleManager::Get().FindConsoleVariable(Name, false)->Set(Value, ECVF_SetByConsole);
		}
		NorvaDemo::TickFrame(0.1);
		FSlateApplication::Get().PaintWindows();
		return Renderer->GetPixel(100, 72);
	};
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Value;
		FColor Surface;
	};
	const FCase Cases[] = {
		{nullptr, nullptr, FColor(0x17, 0x18, 0x1B)},
		{TEXT("Theme"), TEXT("Paper"), FColor(0xFF, 0xFD, 0xF8)},
		{TEXT("norva.ui.contrast"), TEXT("1"), FColor(0x00, 0x00, 0x00)},
	};
	for (const FCase& Case : Cases)
	{
		const FColor Drawn = SurfaceAfter(Case.Name, Case.Value);
		const FString Label = Case.Name ? FString(Case.Name) + " " + Case.Value : FString("start");
		EXPECT_NEAR(Drawn.R, Case.Surface.R, 2) << *Label;
		EXPECT_NEAR(Drawn.G, Case.Surface.G, 2) << *Label;
		EXPECT_NEAR(Drawn.B, Case.Surface.B, 2) << *Label;
	}
	NorvaDemo::StopGame();
	for (const TCHAR* Name : {TEXT("norva.ui.theme"), TEXT("norva.ui.contrast")})
	{
		IConsoleManager::Get().FindConsoleVariable(Name, false)->Unset(ECVF_SetByConsole);
	}
	IFileManager::Get().DeleteDirectory(*Saved, false, true);
}
