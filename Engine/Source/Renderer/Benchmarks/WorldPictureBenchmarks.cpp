// The world part of one 1920 x 1080 frame: a room of 300 boxes (floor, walls,
// pillars, crates) seen from a player's eyes, gathered from the world and
// drawn through the depth buffer, at full resolution and at half the screen
// percentage. Beside it the reference: the UI's own screenshot of a settings
// screen (a blurred backdrop, a card of rows with labels and values, prompts),
// drawn by the same renderer at the same size.

#include "Camera/CameraActor.h"
#include "Camera/PlayerCameraManager.h"
#include "Components/CameraComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"
#include "Materials/Material.h"
#include "SlateCairoRenderer.h"
#include "Styling/CoreStyle.h"
#include "TestSupport/ScopedTestProject.h"
#include "Widgets/Layout/SBackgroundBlur.h"
#include "Widgets/Layout/SLayoutWidgets.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"
#include "WorldPicture.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int32 Width = 1920;
constexpr int32 Height = 1080;

UMaterial* MakeMaterial(UWorld* World, const FLinearColor& Colour)
{
	UMaterial* Material = NewObject<UMaterial>(World);
	Material->SetVectorParameterDefault("Colour", Colour);
	return Material;
}

// Center is the middle of the box and HalfExtent reaches from there to each face, so a half extent
// of 25 is a box 50 thick. Each box gets a mesh of its own, because the extent is set on the mesh
// and not on the actor.
void SpawnBox(UWorld* World, const FVector& Center, const FVector& HalfExtent, UMaterialInterface* Material, const FRotator& Rotation = FRotator::ZeroRotator)
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>(World);
	Mesh->SetBoxExtent(HalfExtent);
	Mesh->AddMaterial(Material);
	AStaticMeshActor* Box = World->SpawnActor<AStaticMeshActor>(Center, Rotation);
	Box->GetStaticMeshComponent()->SetStaticMesh(Mesh);
}

/** A room 4000 square: floor, four walls, 16 x 12 pillars and crates between them; 300 boxes. */
int32 BuildRoom(UWorld* World)
{
	UMaterial* Floor = MakeMaterial(World, FLinearColor(0.35f, 0.33f, 0.3f));
	UMaterial* Wall = MakeMaterial(World, FLinearColor(0.6f, 0.58f, 0.55f));
	UMaterial* Pillar = MakeMaterial(World, FLinearColor(0.2f, 0.3f, 0.5f));
	UMaterial* Crate = MakeMaterial(World, FLinearColor(0.6f, 0.4f, 0.15f));
	int32 Boxes = 0;
	// The centre at -25 plus the half height of 25 puts the floor's top at Z = 0, which the
	// heights of the other boxes build on. The comma keeps the count in step with the spawn.
	SpawnBox(World, FVector(0, 0, -25), FVector(2000, 2000, 25), Floor), ++Boxes;
	for (int32 Side = 0; Side < 4; ++Side, ++Boxes)
	{
		// Sides 0 and 1 run along X at Y = -2025 and 2025, sides 2 and 3 along Y at X = -2025 and
		// 2025. With a half thickness of 25 the inner faces stand at 2000, flush with the floor's
		// edge, and the half length of 2050 closes the corners.
		const bool bAlongX = Side < 2;
		const double Offset = (Side % 2 == 0 ? -1.0 : 1.0) * 2025.0;
		SpawnBox(World, bAlongX ? FVector(0, Offset, 200) : FVector(Offset, 0, 200), bAlongX ? FVector(2050, 25, 200) : FVector(25, 2050, 200), Wall);
	}
	// 12 rows of 16 make 192 pillars, from -1800 to 1800 in X and from -1650 to 1650 in Y. With
	// the floor and the walls that is 197 boxes.
	for (int32 Row = 0; Row < 12; ++Row)
	{
		for (int32 Column = 0; Column < 16; ++Column, ++Boxes)
		{
			SpawnBox(World, FVector(-1800 + Column * 240, -1650 + Row * 300, 150), FVector(20, 20, 150), Pillar);
		}
	}
	// Crates make up the rest to 300, so 103 of them here; a change to the pillar grid changes the
	// number of crates and not the total.
	for (int32 I = 0; Boxes < 300; ++I, ++Boxes)
	{
		// The remainders scatter the crates without a random source, so each run draws the same
		// room. Crate 10 lands at X = -1700 + 3730 % 3400 = -1370 and Y = -1500 + 5710 % 3000 =
		// 1210, turned by 370 % 90 = 10 degrees. A centre at 30 with a half extent of 30 rests it
		// on the floor.
		SpawnBox(World, FVector(-1700 + (I * 373) % 3400, -1500 + (I * 571) % 3000, 30), FVector(30), Crate, FRotator(0, (I * 37) % 90, 0));
	}
	return Boxes;
}

void BM_WorldPicture(benchmark::State& State)
{
	FScopedTestProject Project;
	FSlateApplication::Create();
	TSharedPtr<FSlateCairoRenderer> Renderer = FSlateCairoRenderer::Create();
	{
		// The block ends the loop's life before the Slate application is shut down below.
		FEngineLoop Loop;
		// The renderer is tested first, so the engine is not started when there is nothing to draw
		// with.
		if (!Renderer || !Loop.Init())
		{
			State.SkipWithError("the engine or the renderer did not start");
			FSlateApplication::Shutdown();
			return;
		}
		UWorld* World = Loop.GetWorld();
		GEngine->GameViewport->SetViewportSize(FVector2D(Width, Height));
		const int32 Boxes = BuildRoom(World);
		// The eyes stand near one corner of the room and look across it, slightly down, so that
		// the long diagonal with its pillars and crates lies ahead.
		ACameraActor* Eyes = World->SpawnActor<ACameraActor>(FVector(-1900, -1900, 170), FRotator(-5, 40, 0));
		Eyes->GetCameraComponent()->SetFieldOfView(90.f);
		APlayerController* Controller = World->GetFirstPlayerController();
		Controller->PlayerCameraManager->SetViewTarget(Eyes);
		// The benchmark's argument is the screen percentage. It is a process-wide setting, so it
		// is unset after the timed loop and does not reach the next run.
		IConsoleManager::Get().FindConsoleVariable(TEXT("r.ScreenPercentage"))->Set(float(State.range(0)), ECVF_SetByConsole);
		// The engine ticks once, outside the timed loop. The loop then draws this one state again
		// and again, so game time is no part of the result.
		Loop.RunFrames(1, 1.0 / 60.0);

		// Four bytes a pixel with no padding between rows: a row is 7680 bytes and the whole
		// picture 8294400. The buffer is made once, so its allocation is not timed.
		TArray<uint8> Pixels(size_t(Width) * size_t(Height) * 4);
		const NorvaWorldPicture::FTarget Target{Pixels.data(), Width, Height, Width * 4};
		// One painter serves all iterations, as the renderer also keeps one from frame to frame.
		NorvaWorldPicture::FPainter Painter;
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(Painter.DrawViewport(*GEngine->GameViewport, Target));
			// Makes the compiler treat the pixels as read, so that it cannot drop writes to a
			// buffer nobody looks at.
			benchmark::ClobberMemory();
		}
		State.counters["boxes"] = double(Boxes);
		IConsoleManager::Get().FindConsoleVariable(TEXT("r.ScreenPercentage"))->Unset(ECVF_SetByConsole);
		Loop.Exit();
	}
	FSlateApplication::Shutdown();
}
BENCHMARK(BM_WorldPicture)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

TSharedRef<STextBlock> Label(const FString& Text, const char* Typeface, float Size, const FLinearColor& Colour = FLinearColor::White)
{
	return SNew(STextBlock).Text(FText::FromString(Text)).Font(FCoreStyle::GetDefaultFontStyle(FName(Typeface), Size)).ColorAndOpacity(Colour);
}

/** A settings screen as the framework draws one over the game: backdrop blur, a card of rows, a prompt bar. */
struct FSettingsScreen
{
	// Build gives the widgets the addresses of these brushes, so the struct has to outlive the
	// window made from it.
	FSlateColorBrush Backdrop{FLinearColor(0.1f, 0.2f, 0.35f)};
	FSlateColorBrush Wash{FLinearColor(0.f, 0.f, 0.02f, 0.45f)};
	FSlateRoundedBoxBrush Card{FLinearColor(0.035f, 0.04f, 0.05f, 0.92f), 16.f, FLinearColor(1.f, 1.f, 1.f, 0.12f), 1.f};
	FSlateRoundedBoxBrush Focused{FLinearColor(0.9f, 0.45f, 0.1f, 0.35f), 8.f, FLinearColor(1.f, 0.6f, 0.2f, 1.f), 2.f};
	FSlateRoundedBoxBrush Value{FLinearColor(0.f, 0.f, 0.f, 0.5f), 8.f, FLinearColor(1.f, 1.f, 1.f, 0.3f), 1.f};
	const FLinearColor Muted{0.6f, 0.62f, 0.66f, 1.f};

	TSharedRef<SWidget> Build() const
	{
		const char* const Rows[][2] = {{"Window Mode", "Fullscreen"}, {"Resolution", "1920 x 1080"}, {"Frame Rate Limit", "60"},
			{"Vertical Sync", "On"}, {"Field of View", "90"}, {"Brightness", "2.2"}, {"Screen Percentage", "100 %"},
			{"Overall Quality", "High"}, {"Shadows", "High"}, {"Textures", "Epic"}, {"Effects", "Medium"}, {"Subtitles", "On"},
			{"Subtitle Size", "Large"}, {"Colour Vision", "Off"}};
		TSharedRef<SVerticalBox> List = SNew(SVerticalBox);
		// The bound has to match the number of pairs in Rows, which is 14.
		for (int32 I = 0; I < 14; ++I)
		{
			// Row 4, Field of View, is drawn as the focused one; the others pass no brush. The
			// fixed width of 260 lines up the value boxes whatever their text.
			List->AddSlot().AutoHeight().Padding(0, 3)[SNew(SBorder).Padding(FMargin(16, 8)).BorderImage(I == 4 ? &Focused : nullptr)
				[SNew(SHorizontalBox) + SHorizontalBox::Slot().FillWidth(1.f).VAlign(VAlign_Center)[Label(Rows[I][0], "Regular", 22)]
					+ SHorizontalBox::Slot().AutoWidth()[SNew(SBox).WidthOverride(260.f)[SNew(SBorder).Padding(FMargin(12, 4)).BorderImage(&Value)
						.HAlign(HAlign_Center)[Label(Rows[I][1], "Bold", 20)]]]]];
		}
		TSharedRef<SHorizontalBox> Prompts = SNew(SHorizontalBox);
		for (const char* Prompt : {"Enter  Select", "Esc  Back", "F  Apply", "R  Reset"})
		{
			Prompts->AddSlot().AutoWidth().Padding(0, 0, 32, 0)[Label(Prompt, "Medium", 18, Muted)];
		}
		// Slots are painted in this order, and the blur works on what is already drawn, so the
		// backdrop has to come first and the card last. Inside the card the list fills the height
		// left over, which keeps the prompts at the bottom.
		return SNew(SOverlay)
			+ SOverlay::Slot()[SNew(SBorder).BorderImage(&Backdrop)]
			+ SOverlay::Slot()[SNew(SBackgroundBlur).BlurStrength(14.f)[SNew(SBorder).BorderImage(&Wash)]]
			+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)[SNew(SBox).WidthOverride(1000.f).HeightOverride(900.f)
				[SNew(SBorder).Padding(FMargin(40, 32)).BorderImage(&Card)[SNew(SVerticalBox)
					+ SVerticalBox::Slot().AutoHeight()[Label("Video", "Bold", 36)]
					+ SVerticalBox::Slot().AutoHeight().Padding(0, 4, 0, 16)[Label("How the game is shown on this screen.", "Regular", 18, Muted)]
					+ SVerticalBox::Slot().FillHeight(1.f)[List]
					+ SVerticalBox::Slot().AutoHeight()[Prompts]]]];
	}
};

void BM_SettingsScreenScreenshot(benchmark::State& State)
{
	FSlateApplication::Create();
	TSharedPtr<FSlateCairoRenderer> Renderer = FSlateCairoRenderer::Create();
	if (!Renderer)
	{
		State.SkipWithError("the default UI font is missing");
		FSlateApplication::Shutdown();
		return;
	}
	FSlateApplication::Get().SetRenderer(Renderer);
	{
		// Declared before the window, so it is destroyed after it and the brushes stay valid as
		// long as widgets point at them.
		const FSettingsScreen Screen;
		TSharedRef<SWindow> Window = SNew(SWindow).ClientSize(FVector2D(Width, Height))[Screen.Build()];
		FSlateApplication::Get().AddWindow(Window);
		// One tick lays out and paints the window into its element list. The timed loop draws that
		// same list each time, so it measures the renderer without layout.
		FSlateApplication::Get().Tick(0.f);
		for (auto _ : State)
		{
			Renderer->DrawWindow(Window->GetElementList(), Width, Height);
		}
	}
	FSlateApplication::Shutdown();
}
BENCHMARK(BM_SettingsScreenScreenshot)->Unit(benchmark::kMillisecond);
} // namespace
