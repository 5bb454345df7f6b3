// The world under the UI in the game window: boxes land where the engine's
// projection puts them and hide what lies behind them, whatever order they
// were made in; the camera's field of view, the screen percentage, the
// display gamma and split-screen views act on the picture; the UI over it
// keeps its own sharpness and colours.

#include "Camera/CameraActor.h"
#include "Camera/PlayerCameraManager.h"
#include "Components/CameraComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "HAL/PlatformMisc.h"
#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "RendererTestSupport.h"
#include "TestSupport/ScopedTestProject.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
// MakeMaterial sets the default under this name and the recolouring test overrides it on an
// instance; both must use the same name for the override to replace the default.
const FName Colour("Colour");

// Runs the engine loop with a real renderer and a 320 x 180 view, seen from a camera at the origin
// that looks along +X with a 90 degree field of view. That makes positions easy to work out: the
// centre is (160, 90), and a point Y to the side at distance D lands 160 * Y / D pixels from it.
// Tests spawn boxes, call Frame, then read pixels.
class WorldPictureTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The Slate application gets its renderer before the engine loop starts, and TearDown goes
		// the other way: loop, application, then the fixture's own reference to the renderer.
		FSlateApplication::Create();
		Renderer = FSlateCairoRenderer::Create();
		ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
		FSlateApplication::Get().SetRenderer(Renderer);
		ASSERT_TRUE(Loop.Init());
		World = Loop.GetWorld();
		GEngine->GameViewport->SetViewportSize(FVector2D(320.0, 180.0));
		Controller = World->GetFirstPlayerController();
		ASSERT_NE(Controller, nullptr);
		Camera = SpawnCamera(Controller, FVector::ZeroVector, FRotator::ZeroRotator, 90.f);
		// Draws one picture of the empty world, so a test can read the sky and floor colours
		// before it spawns anything.
		Frame();
		ASSERT_EQ(Renderer->GetWidth(), 320);
		ASSERT_EQ(Renderer->GetHeight(), 180);
	}
	void TearDown() override
	{
		Loop.Exit();
		FSlateApplication::Shutdown();
		Renderer.reset();
	}

	// Makes the new camera the player's view target, replacing the one before; the picture shows
	// it from the next Frame on.
	ACameraActor* SpawnCamera(APlayerController* Player, const FVector& Location, const FRotator& Rotation, float FOV)
	{
		ACameraActor* NewCamera = World->SpawnActor<ACameraActor>(Location, Rotation);
		NewCamera->GetCameraComponent()->SetFieldOfView(FOV);
		Player->PlayerCameraManager->SetViewTarget(NewCamera);
		return NewCamera;
	}
	// Each call makes a separate material. Boxes share a colour source only when the test passes
	// the same pointer to both.
	UMaterial* MakeMaterial(const FLinearColor& Base)
	{
		UMaterial* Material = NewObject<UMaterial>(World);
		Material->SetVectorParameterDefault(Colour, Base);
		return Material;
	}
	// HalfExtent is measured from the centre: a box at x 300 with 20 spans 280 to 320, so tests
	// look for its front face at 280. Each box has its own mesh with the material in slot 0.
	AStaticMeshActor* SpawnBox(const FVector& Center, const FVector& HalfExtent, UMaterialInterface* Material)
	{
		UStaticMesh* Mesh = NewObject<UStaticMesh>(World);
		Mesh->SetBoxExtent(HalfExtent);
		Mesh->AddMaterial(Material);
		AStaticMeshActor* Box = World->SpawnActor<AStaticMeshActor>(Center, FRotator::ZeroRotator);
		Box->GetStaticMeshComponent()->SetStaticMesh(Mesh);
		return Box;
	}
	void Frame() { Loop.RunFrames(1, 1.0 / 60.0); }
	FColor Pixel(int32 X, int32 Y) const { return Renderer->GetPixel(X, Y); }
	// Takes the position from the engine's projection and the colour from the renderer, so a check
	// passes only if the two agree. The camera must not have moved since the last Frame, or the
	// projection and the picture differ.
	FColor PixelAt(const FVector& WorldPoint, APlayerController* Player = nullptr) const
	{
		FVector2D Screen;
		EXPECT_TRUE(UGameplayStatics::ProjectWorldToScreen(Player ? Player : Controller, WorldPoint, Screen)) << WorldPoint.ToString();
		return Pixel(int32(Screen.X), int32(Screen.Y));
	}
	// The wanted channel must be above zero and the other two exactly zero, so shading may darken
	// a face but a blend with sky or floor fails. For channel 0, (180, 0, 0) passes, while (180,
	// 1, 0) and black do not.
	static bool IsPure(const FColor& C, int32 Channel)
	{
		const int32 V[3] = {C.R, C.G, C.B};
		for (int32 I = 0; I < 3; ++I)
		{
			if ((I == Channel) != (V[I] > 0))
			{
				return false;
			}
		}
		return true;
	}
	static bool IsRed(const FColor& C) { return IsPure(C, 0); }
	static bool IsGreen(const FColor& C) { return IsPure(C, 1); }
	static bool IsBlue(const FColor& C) { return IsPure(C, 2); }
	// Writes a picture only when the environment variable names a folder; the result of saving has
	// no effect on the test.
	void Keep(const char* Name) const
	{
		const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
		if (!Kept.IsEmpty())
		{
			Renderer->SaveScreenshot(Kept + "/world-" + Name + ".png");
		}
	}
	// Sets the value at console priority. The test that uses it ends by unsetting that same
	// priority, so its last percentage does not carry over.
	static void SetScreenPercentage(float Value)
	{
		IConsoleManager::Get().FindConsoleVariable(TEXT("r.ScreenPercentage"))->Set(Value, ECVF_SetByConsole);
	}

	TSharedPtr<FSlateCairoRenderer> Renderer;
	// Declared before Loop, so the project is set up before the loop is constructed and outlives
	// it on destruction.
	const FScopedTestProject Project;
	FEngineLoop Loop;
	UWorld* World = nullptr;
	APlayerController* Controller = nullptr;
	ACameraActor* Camera = nullptr;
};
} // namespace

TEST_F(WorldPictureTest, ABoxLandsOnTheProjectedPixelsAndANearerBoxHidesAFartherOne)
{
	// With a level camera the horizon is at row 90. Both colours are read while the world is still
	// empty and serve as the background in the edge checks.
	const FColor Sky = Pixel(160, 10), Floor = Pixel(160, 170);
	EXPECT_NE(Sky, Floor) << "sky above the horizon, floor below";
	EXPECT_EQ(Sky, Pixel(5, 80)) << "above the horizon at the side too";

	// The nearer box is made first: a painter's order would draw the farther one over it.
	SpawnBox(FVector(300.0, 0.0, 0.0), FVector(20.0), MakeMaterial(FLinearColor::Green));
	SpawnBox(FVector(500.0, 0.0, 0.0), FVector(50.0), MakeMaterial(FLinearColor::Red));
	// It spans x -900 to -100. Dividing by its negative depth without clipping would mirror it
	// into the picture.
	SpawnBox(FVector(-500.0, 0.0, 0.0), FVector(400.0, 50.0, 50.0), MakeMaterial(FLinearColor::Blue)); // wholly behind the camera
	Frame();
	Keep("depth");

	EXPECT_TRUE(IsGreen(PixelAt(FVector(280.0, 0.0, 0.0)))) << Pixel(160, 90).ToString();
	// This point lies 160 * 42 / 450 = 15 pixels from the centre both ways, beyond the green face,
	// which ends at 160 * 20 / 280 = 11.4.
	EXPECT_TRUE(IsRed(PixelAt(FVector(450.0, 42.0, 42.0)))) << "the farther box around the nearer one";
	// The red face spans 160 +- 160 * 50 / 450 pixels: its edges, one pixel in and out.
	const double HalfSpan = 160.0 * 50.0 / 450.0;
	// HalfSpan is 17.78, so the right edge is at 177.78: column 176 must be red and 178 sky. On
	// the left, at 142.22, columns 143 and 141 do the same. Row 80 is above the horizon, so the
	// background there is sky.
	EXPECT_TRUE(IsRed(Pixel(int32(160.0 + HalfSpan) - 1, 80)));
	EXPECT_EQ(Pixel(int32(160.0 + HalfSpan) + 1, 80), Sky);
	EXPECT_TRUE(IsRed(Pixel(int32(160.0 - HalfSpan) + 1, 80)));
	EXPECT_EQ(Pixel(int32(160.0 - HalfSpan) - 1, 80), Sky);
	EXPECT_EQ(Pixel(160, int32(90.0 + HalfSpan) + 1), Floor);

	// A box through the camera's plane is cut at the near plane: its part in front shows.
	SpawnBox(FVector(0.0, 0.0, -100.0), FVector(2000.0, 2000.0, 10.0), MakeMaterial(FLinearColor::Blue));
	Frame();
	Keep("near-plane");
	EXPECT_TRUE(IsBlue(Pixel(160, 175))) << "the slab under the camera, right in front";
	EXPECT_TRUE(IsBlue(Pixel(5, 175)));
	EXPECT_TRUE(IsRed(Pixel(172, 80))) << "the red box above it";
	int32 Holes = 0;
	// The slab's top is 90 below the camera and ends 2000 ahead, at row 90 + 160 * 90 / 2000 =
	// 97.2. Starting at row 100 keeps its far edge out of the count.
	for (int32 Y = 100; Y < 180; ++Y)
	{
		for (int32 X = 0; X < 320; ++X)
		{
			Holes += Pixel(X, Y) == Floor ? 1 : 0;
		}
	}
	EXPECT_EQ(Holes, 0) << "the slab covers the floor below the horizon without a gap";
}

TEST_F(WorldPictureTest, ADynamicMaterialInstanceRecoloursItsBoxAlone)
{
	UMaterial* Shared = MakeMaterial(FLinearColor::Red);
	AStaticMeshActor* Left = SpawnBox(FVector(500.0, -100.0, 0.0), FVector(40.0), Shared);
	SpawnBox(FVector(500.0, 100.0, 0.0), FVector(40.0), Shared);
	Frame();
	EXPECT_TRUE(IsRed(PixelAt(FVector(460.0, -100.0, 0.0))));
	// The instance takes over slot 0 of the left component only. Shared itself is not changed,
	// which is why the right box must stay red.
	UMaterialInstanceDynamic* Instance = Left->GetStaticMeshComponent()->CreateDynamicMaterialInstance(0);
	ASSERT_NE(Instance, nullptr);
	Instance->SetVectorParameterValue(Colour, FLinearColor::Green);
	Frame();
	EXPECT_TRUE(IsGreen(PixelAt(FVector(460.0, -100.0, 0.0))));
	EXPECT_TRUE(IsRed(PixelAt(FVector(460.0, 100.0, 0.0)))) << "the other box keeps the shared material's colour";
}

TEST_F(WorldPictureTest, AWiderFieldOfViewShowsMoreOfARowOfBoxes)
{
	// Boxes 60 wide stand 100 apart. The row goes on past the widest view tested, so the field of
	// view limits the count and not the number of boxes.
	for (int32 I = -12; I <= 12; ++I)
	{
		SpawnBox(FVector(700.0, 100.0 * I, 0.0), FVector(5.0, 30.0, 30.0), MakeMaterial(FLinearColor::Red));
	}
	auto BoxesSeen = [this](float FOV) {
		Camera->GetCameraComponent()->SetFieldOfView(FOV);
		Frame();
		EXPECT_FLOAT_EQ(Controller->PlayerCameraManager->GetFOVAngle(), FOV);
		int32 Runs = 0;
		bool bInside = false;
		for (int32 X = 0; X < 320; ++X)
		{
			const bool bRed = IsRed(Pixel(X, 90));
			// Counts a box where red begins, so one cut off by the picture's edge still counts.
			// Neighbours must not touch: at 110 degrees the narrowest visible gap, between the
			// ninth and tenth box from the middle, is about 4 pixels.
			Runs += bRed && !bInside ? 1 : 0;
			bInside = bRed;
		}
		return Runs;
	};
	const int32 Narrow = BoxesSeen(70.f);
	Keep("fov-70");
	const int32 Wide = BoxesSeen(110.f);
	Keep("fov-110");
	// A box shows while its inner back edge, (100 |I| - 30) / 705 across per unit ahead, is
	// inside tan(35) = 0.70 or tan(55) = 1.43: up to |I| = 5 and 10.
	EXPECT_EQ(Narrow, 11);
	// Ten boxes on each side and the middle one: 2 x 10 + 1 = 21, as 2 x 5 + 1 gives the 11 above.
	EXPECT_EQ(Wide, 21);
}

TEST_F(WorldPictureTest, HalfTheScreenPercentageBlursTheWorldButNotTheUI)
{
	// The front face is 340 away and reaches 160 * 60 / 340 = 28 pixels from the centre. Row 70
	// therefore crosses both side edges, while the corner read by Capture holds just sky and
	// label.
	SpawnBox(FVector(400.0, 0.0, 0.0), FVector(60.0), MakeMaterial(FLinearColor::Red));
	TSharedRef<STextBlock> Label = SNew(STextBlock).Text(FText::FromString("Sharp")).Font(FSlateFontInfo(nullptr, 28.f));
	GEngine->GameViewport->AddViewportWidgetContent(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(8.f)[Label]);
	// Pixels along a row across the box's edges that are neither the box's nor the sky's colour.
	auto Blended = [this](const FColor& Sky, const FColor& Box) {
		int32 Count = 0;
		for (int32 X = 0; X < 320; ++X)
		{
			const FColor C = Pixel(X, 70);
			Count += C != Sky && C != Box ? 1 : 0;
		}
		return Count;
	};
	auto Capture = [this](TArray<FColor>& Out) {
		Out.Reset();
		for (int32 Y = 0; Y < 40; ++Y)
		{
			for (int32 X = 0; X < 120; ++X)
			{
				Out.Add(Pixel(X, Y));
			}
		}
	};
	Frame();
	Keep("percentage-100");
	// These colours from the full-resolution frame are the reference for the later percentages, so
	// flat areas must come through scaling unchanged.
	const FColor Sky = Pixel(300, 10), Box = Pixel(160, 70);
	ASSERT_TRUE(IsRed(Box));
	EXPECT_EQ(Blended(Sky, Box), 0) << "at full resolution an edge is one step";
	TArray<FColor> SharpUI;
	Capture(SharpUI);
	int32 Ink = 0;
	for (const FColor& C : SharpUI)
	{
		Ink += C != Sky ? 1 : 0;
	}
	EXPECT_GT(Ink, 30) << "the label is drawn over the sky";

	SetScreenPercentage(50.f);
	Frame();
	Keep("percentage-50");
	EXPECT_EQ(Pixel(300, 10), Sky);
	EXPECT_EQ(Pixel(160, 70), Box);
	EXPECT_GT(Blended(Sky, Box), 0) << "drawn at half the size and scaled up, the edges blend";
	TArray<FColor> UIAtHalf;
	Capture(UIAtHalf);
	EXPECT_EQ(UIAtHalf, SharpUI) << "the UI is drawn at full resolution over it";

	// Above 100 the world is drawn larger and scaled down to the view.
	SetScreenPercentage(200.f);
	// Only flat areas are compared here, because scaling down can blend the edges as well.
	Frame();
	EXPECT_EQ(Pixel(300, 10), Sky);
	EXPECT_EQ(Pixel(160, 70), Box);
	IConsoleManager::Get().FindConsoleVariable(TEXT("r.ScreenPercentage"))->Unset(ECVF_SetByConsole);
}

TEST_F(WorldPictureTest, AHigherDisplayGammaBrightensTheWorldAndLeavesTheUI)
{
	// All three channels lie between 0 and 1, so each has room to rise; a pure red would leave
	// green and blue at zero and fail the comparisons.
	SpawnBox(FVector(400.0, 0.0, 0.0), FVector(60.0), MakeMaterial(FLinearColor(0.6f, 0.4f, 0.2f)));
	static const FSlateColorBrush Grey(FLinearColor(0.2f, 0.2f, 0.2f));
	GEngine->GameViewport->AddViewportWidgetContent(
		SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[SNew(SBox).WidthOverride(20.f).HeightOverride(20.f)[SNew(SBorder).BorderImage(&Grey)]]);
	const float StartGamma = GEngine->DisplayGamma;
	Frame();
	const FColor Face = Pixel(160, 90), Sky = Pixel(300, 10), UI = Pixel(4, 4);
	GEngine->DisplayGamma = 3.0f;
	Frame();
	Keep("gamma-3");
	const FColor BrighterFace = Pixel(160, 90), BrighterSky = Pixel(300, 10);
	// Restored as soon as the pixels are read. The picture still shows gamma 3 until the next
	// Frame.
	GEngine->DisplayGamma = StartGamma;
	for (const auto& [Before, After] : {std::make_pair(Face, BrighterFace), std::make_pair(Sky, BrighterSky)})
	{
		EXPECT_GT(After.R, Before.R);
		EXPECT_GT(After.G, Before.G);
		EXPECT_GT(After.B, Before.B);
	}
	// Must stay before the Frame below: it reads the picture drawn at gamma 3, and after another
	// frame it would prove nothing about the UI.
	EXPECT_EQ(Pixel(4, 4), UI) << "the UI keeps its colours";
	EXPECT_EQ(UI, FLinearColor(0.2f, 0.2f, 0.2f).ToFColorSRGB());
	Frame();
	EXPECT_EQ(Pixel(160, 90), Face) << "back to the start";
}

TEST_F(WorldPictureTest, TheColourVisionFilterActsOnTheWorldToo)
{
	SpawnBox(FVector(400.0, 0.0, 0.0), FVector(60.0), MakeMaterial(FLinearColor::Red));
	Frame();
	ASSERT_TRUE(IsRed(Pixel(160, 90)));
	Renderer->SetColorVisionDeficiencyType(EColorVisionDeficiency::Protanope, 10, false, true);
	Frame();
	// The face had no green at all before the filter, as IsRed asserted, so any green here comes
	// from the filter.
	const FColor Seen = Pixel(160, 90);
	Renderer->SetColorVisionDeficiencyType(EColorVisionDeficiency::NormalVision, 0, false, false);
	EXPECT_GT(Seen.G, 0) << "a protanope sees the red box shifted towards yellow: " << Seen.ToString();
}

TEST_F(WorldPictureTest, SplitScreenPlayersSeeTheirOwnViewsInTheirRectangles)
{
	FString Error;
	ULocalPlayer* Second = Loop.GetGameInstance()->CreateLocalPlayer(FPlatformUserId::CreateFromInternalId(1), Error, true);
	ASSERT_NE(Second, nullptr) << Error;
	APlayerController* SecondController = Second->PlayerController;
	ASSERT_NE(SecondController, nullptr);
	// The first player looks along +X at a red box, the second along +Y at a green one.
	SpawnBox(FVector(400.0, 0.0, 0.0), FVector(50.0), MakeMaterial(FLinearColor::Red));
	SpawnBox(FVector(0.0, 400.0, 0.0), FVector(50.0), MakeMaterial(FLinearColor::Green));
	SpawnCamera(SecondController, FVector::ZeroVector, FRotator(0.0, 90.0, 0.0), 90.f);
	Frame();
	Keep("split-screen");
	// The origin is a fraction of the window: 0.5 of 180 puts the second view at rows 90 to 179,
	// with its centre at row 135.
	ASSERT_EQ(Second->Origin, FVector2D(0.0, 0.5)) << "the two players one above the other";
	EXPECT_TRUE(IsRed(Pixel(160, 45))) << "the top half's centre";
	EXPECT_TRUE(IsGreen(Pixel(160, 135))) << "the bottom half's centre";
	EXPECT_TRUE(IsRed(PixelAt(FVector(350.0, 40.0, 40.0))));
	// Facing +Y, this player has -X on the right, so the point is right of and below the centre,
	// near (178, 153). The projection has to include the view's offset of 90 rows, since Pixel
	// reads the whole window.
	EXPECT_TRUE(IsGreen(PixelAt(FVector(-40.0, 350.0, -40.0), SecondController)));
	// The red face, 160 * 50 / 350 pixels each side of the centre, is square in a view four times as wide as high.
	int32 Tall = 0, Wide = 0;
	// Stops at row 90 to stay in the first player's view. Both counts should be near 45.7; a
	// full-window picture squashed into the half would make Tall about half of that.
	for (int32 I = 0; I < 90; ++I)
	{
		Tall += IsRed(Pixel(160, I)) ? 1 : 0;
	}
	for (int32 I = 0; I < 320; ++I)
	{
		Wide += IsRed(Pixel(I, 45)) ? 1 : 0;
	}
	EXPECT_NEAR(Tall, 2.0 * 160.0 * 50.0 / 350.0, 2.0);
	EXPECT_NEAR(Wide, 2.0 * 160.0 * 50.0 / 350.0, 2.0);
}

namespace
{
// The window size in pixels for one run of the room test; it also forms the run's name.
struct FRoomShot
{
	int32 Width, Height;
};

class WorldRoomShot : public WorldPictureTest, public ::testing::WithParamInterface<FRoomShot>
{
};
} // namespace

// A closed room seen from inside: every pixel is some face of it, so a pixel of the sky
// or floor colour is a hole between faces. A card of text over it stays crisp.
TEST_P(WorldRoomShot, AClosedRoomLeavesNoHolesUnderACrispCard)
{
	const FRoomShot Shot = GetParam();
	// SetUp has already drawn at 320 x 180, so the new size needs a frame of its own before the
	// width, sky and floor are read.
	GEngine->GameViewport->SetViewportSize(FVector2D(Shot.Width, Shot.Height));
	Frame();
	ASSERT_EQ(Renderer->GetWidth(), Shot.Width);
	// Read before the room exists. The hole count compares every pixel with these two colours, so
	// a material that shades to exactly one of them would be counted as a hole.
	const FColor Sky = Pixel(Shot.Width / 2, 2), Floor = Pixel(Shot.Width / 2, Shot.Height - 2);

	// The inside measures x -600 to 600, y -450 to 450 and z 0 to 320. Floor and ceiling reach 20
	// further, under and over the walls, which are 20 thick.
	const FVector Half(600.0, 450.0, 160.0);
	SpawnBox(FVector(0.0, 0.0, -10.0), FVector(Half.X + 20.0, Half.Y + 20.0, 10.0), MakeMaterial(FLinearColor(0.3f, 0.28f, 0.25f)));
	SpawnBox(FVector(0.0, 0.0, 2.0 * Half.Z + 10.0), FVector(Half.X + 20.0, Half.Y + 20.0, 10.0), MakeMaterial(FLinearColor(0.7f, 0.7f, 0.7f)));
	UMaterial* Wall = MakeMaterial(FLinearColor(0.55f, 0.5f, 0.42f));
	// These two walls run to y 470 either way and cover the ends of the other two, which stop at x
	// 600, so the corners close without overlap.
	SpawnBox(FVector(Half.X + 10.0, 0.0, Half.Z), FVector(10.0, Half.Y + 20.0, Half.Z), Wall);
	SpawnBox(FVector(-Half.X - 10.0, 0.0, Half.Z), FVector(10.0, Half.Y + 20.0, Half.Z), Wall);
	SpawnBox(FVector(0.0, Half.Y + 10.0, Half.Z), FVector(Half.X, 10.0, Half.Z), MakeMaterial(FLinearColor(0.35f, 0.45f, 0.6f)));
	SpawnBox(FVector(0.0, -Half.Y - 10.0, Half.Z), FVector(Half.X, 10.0, Half.Z), MakeMaterial(FLinearColor(0.35f, 0.45f, 0.6f)));
	const FLinearColor Crates[] = {FLinearColor(0.8f, 0.3f, 0.1f), FLinearColor(0.2f, 0.6f, 0.2f), FLinearColor(0.7f, 0.6f, 0.1f)};
	for (int32 I = 0; I < 9; ++I)
	{
		// Half sizes of 30, 40 and 50 in turn. The same value is the centre's height, which puts
		// each crate exactly on the floor; the turns of 17 degrees give slanted edges where gaps
		// could show.
		const double Size = 30.0 + 10.0 * (I % 3);
		UStaticMeshComponent* Crate = SpawnBox(FVector(-300.0 + 100.0 * I, -250.0 + 170.0 * (I % 4), Size), FVector(Size), MakeMaterial(Crates[I % 3]))
										  ->GetStaticMeshComponent();
		Crate->SetWorldRotation(FRotator(0.0, 17.0 * I, 0.0));
	}
	// A ramp up to a ledge along the right wall, and a pillar.
	SpawnBox(FVector(300.0, 330.0, 40.0), FVector(160.0, 80.0, 10.0), MakeMaterial(FLinearColor(0.5f, 0.5f, 0.55f)))
		->GetStaticMeshComponent()->SetWorldRotation(FRotator(15.0, 0.0, 0.0));
	SpawnBox(FVector(520.0, 330.0, 40.0), FVector(80.0, 80.0, 40.0), MakeMaterial(FLinearColor(0.45f, 0.45f, 0.5f)));
	SpawnBox(FVector(0.0, 0.0, Half.Z), FVector(25.0, 25.0, Half.Z), MakeMaterial(FLinearColor(0.25f, 0.25f, 0.3f)));
	// The camera has to stay inside the room, here 40 and 50 units from the nearest walls; from
	// outside, sky and floor would show and count as holes.
	Camera->SetActorLocationAndRotation(FVector(-560.0, -400.0, 170.0), FRotator(-12.0, 35.0, 0.0));

	static const FSlateRoundedBoxBrush CardBrush(FLinearColor(0.03f, 0.035f, 0.045f, 0.85f), 12.f);
	GEngine->GameViewport->AddViewportWidgetContent(SNew(SBox).HAlign(HAlign_Right).VAlign(VAlign_Top).Padding(48.f)
		[SNew(SBorder).BorderImage(&CardBrush).Padding(FMargin(28.f, 20.f))[SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight()[SNew(STextBlock).Text(FText::FromString("Field of View")).Font(FSlateFontInfo(nullptr, 30.f))]
			+ SVerticalBox::Slot().AutoHeight()[SNew(STextBlock).Text(FText::FromString("90 degrees  -  Brightness 2.2"))
				.Font(FSlateFontInfo(nullptr, 20.f)).ColorAndOpacity(FLinearColor(0.6f, 0.62f, 0.66f))]]]);
	Frame();
	// The file name carries the size, so the two runs do not overwrite each other's picture.
	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	if (!Kept.IsEmpty())
	{
		Renderer->SaveScreenshot(FString::Printf("%s/world-room-%dx%d.png", *Kept, Shot.Width, Shot.Height));
	}

	int32 Holes = 0;
	for (int32 Y = 0; Y < Shot.Height; ++Y)
	{
		for (int32 X = 0; X < Shot.Width; ++X)
		{
			const FColor C = Pixel(X, Y);
			Holes += C == Sky || C == Floor ? 1 : 0;
		}
	}
	EXPECT_EQ(Holes, 0);
	// The card's text is drawn at the window's resolution over the world: its ink reaches full white.
	int32 White = 0;
	for (int32 Y = 0; Y < Shot.Height / 4; ++Y)
	{
		// The card is aligned to the top right, so only that part is searched. The second line is
		// grey, which leaves the title to supply the white pixels.
		for (int32 X = Shot.Width / 2; X < Shot.Width; ++X)
		{
			White += Pixel(X, Y) == FColor(255, 255, 255, 255) ? 1 : 0;
		}
	}
	EXPECT_GT(White, 100);
}

// The generator names the runs 1920x1080 and 1280x720. GoogleTest needs these names unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Renderer, WorldRoomShot, ::testing::Values(FRoomShot{1920, 1080}, FRoomShot{1280, 720}),
	[](const ::testing::TestParamInfo<FRoomShot>& Info) { return std::to_string(Info.param.Width) + "x" + std::to_string(Info.param.Height); });
