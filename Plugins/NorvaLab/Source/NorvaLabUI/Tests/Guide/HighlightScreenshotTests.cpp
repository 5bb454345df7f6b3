// The tour's highlights and the input tester in the game window at
// 1920 x 1080 and 1280 x 720: a pause-menu entry outlined with the screen
// dimmed around it, a box in the level framed with its distance, and the
// tester while keys are held. Set NORVA_SCREENSHOT_DIR to keep the pictures.

#include "Guide/HighlightTestTypes.h"
#include "Guide/NorvaLabGameConditions.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Guide/NorvaLabHighlightLayer.h"
#include "Menus/MenuTestFixture.h"
#include "Tester/NorvaLabInputTester.h"

#include "Blueprint/WidgetTree.h"
#include "EnhancedInputSubsystems.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "Camera/CameraActor.h"
#include "Camera/PlayerCameraManager.h"
#include "Components/CameraComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "HAL/PlatformMisc.h"
#include "Materials/Material.h"
#include "SlateCairoRenderer.h"
#include "Widgets/ScreenshotTestSupport.h"

namespace
{
using ScreenshotTesting::FShot;

// Each test runs once per window size and is drawn by a real software renderer, so pixels can be
// read back and pictures saved. The usual order is StartWithTarget(), then the scene, AddLayer(),
// Shoot(), and last the checks on the layer's CurrentState.
class FHighlightShot : public FMenuTest, public ::testing::WithParamInterface<FShot>
{
protected:
	void SetUp() override
	{
		FMenuTest::SetUp();
		// Written to the settings' default object, and like the window size below set before a
		// test calls Start(), so the game begins in play rather than in the menu.
		GetMutableDefault<UNorvaLabGameSettings>()->bStartInMenu = false;
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(GetParam().Width, GetParam().Height));
		Renderer = FSlateCairoRenderer::Create();
		ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
		FSlateApplication::Get().SetRenderer(Renderer);
	}
	// Widgets and chapter are let go before the base class takes the engine down. The renderer
	// goes last, as Slate was given it in SetUp().
	void TearDown() override
	{
		Held.Empty();
		Chapter.Reset();
		FMenuTest::TearDown();
		Renderer.reset();
	}

	/** The engine in play with a running chapter whose one step points at Target. */
	void StartWithTarget(UNorvaLabGuideTarget* (*MakeTarget)(UObject* Outer))
	{
		Chapter.Reset(NewObject<UNorvaLabGuideChapter>());
		Chapter->ChapterId = "Shots";
		UNorvaLabGuideStep* Step = NewObject<UNorvaLabGuideStep>(Chapter.Get());
		Step->Line = INVTEXT("Look here.");
		Step->Target = MakeTarget(Step);
		Chapter->Steps.Add(Step);
		// The chapter is listed before Start() and can then be started by its id.
		FMenuTestLog::Get().Chapters = {Chapter.Get()};
		Register(UMenuTestProductAlpha::StaticClass());
		ASSERT_TRUE(Start());
		Frames(2);
		ASSERT_TRUE(UNorvaLabGuideSubsystem::Get(Player())->StartChapter("Shots", Player(), false));
	}
	// Needs a started engine for the controller. The layer lies at 20, above the menus at 1, and
	// lets the mouse through. A failed add is only an EXPECT, because ASSERT cannot be used in a
	// function that returns a value.
	UNorvaLabHighlightLayer* AddLayer()
	{
		UNorvaLabHighlightLayer* Layer = CreateWidget<UNorvaLabHighlightLayer>(Controller());
		Held.Emplace(Layer);
		Layer->SetVisibility(ESlateVisibility::HitTestInvisible);
		EXPECT_TRUE(Layer->AddToPlayerScreen(20));
		return Layer;
	}
	void Shoot(const TCHAR* Name)
	{
		// The frames run whether or not a picture is kept: they let the layer compute its
		// highlight and finish fading in, which the checks after the call rely on.
		Frames(10);
		const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
		if (!Kept.IsEmpty())
		{
			// Gives names such as highlight-menu-entry-1920x1080.png, so the two sizes don't
			// overwrite each other.
			EXPECT_TRUE(Renderer->SaveScreenshot(FString::Printf("%s/%s-%dx%d.png", *Kept, Name, GetParam().Width, GetParam().Height)));
		}
	}

	TSharedPtr<FSlateCairoRenderer> Renderer;
	TStrongObjectPtr<UNorvaLabGuideChapter> Chapter;
	TArray<TStrongObjectPtr<UObject>> Held;
};

// Reads the geometry cached by the last layout, so the widget must have been through a frame
// before. Turning both corners into absolute space brings in the DPI scale.
FSlateRect AbsoluteRect(const UWidget* Widget)
{
	const FGeometry& Geometry = Widget->GetCachedGeometry();
	return FSlateRect(Geometry.LocalToAbsolute(FVector2D::ZeroVector), Geometry.LocalToAbsolute(Geometry.GetLocalSize()));
}
} // namespace

TEST_P(FHighlightShot, MenuEntryOutlinedWithTheScreenDimmed)
{
	StartWithTarget([](UObject* Outer) -> UNorvaLabGuideTarget* { return NewObject<UHighlightTestTarget>(Outer); });
	// A menu card of the pause menu's shape over the level.
	UHighlightTestMenu* Menu = CreateWidget<UHighlightTestMenu>(Controller());
	Held.Emplace(Menu);
	ASSERT_TRUE(Menu->AddToPlayerScreen(1));
	// Lets the menu be laid out; without it AbsoluteRect() below would have no arranged geometry
	// to read.
	Frames(2);
	UWidget* Entry = Menu->WidgetTree->FindWidget(FName("Entry1"));
	ASSERT_TRUE(Entry);
	UHighlightTestTarget* Target = Cast<UHighlightTestTarget>(Chapter->Steps[0]->Target.Get());
	Target->Placement.Kind = ENorvaLabTargetKind::Interface;
	// A snapshot in absolute coordinates: it does not follow the entry if the menu moves later.
	Target->Placement.InterfacePlacement.Rect = AbsoluteRect(Entry);
	Target->Placement.InterfacePlacement.bDim = true;
	Target->Placement.InterfacePlacement.DimRect = AbsoluteRect(Menu);
	Target->Placement.Label = INVTEXT("Look");
	UNorvaLabHighlightLayer* Layer = AddLayer();
	Shoot(TEXT("highlight-menu-entry"));
	EXPECT_TRUE(Layer->CurrentState.bFrame);
	EXPECT_TRUE(Layer->CurrentState.bDim);
	EXPECT_EQ(Layer->Phase, 0) << "faded in";
	// Left of the outline the screen is darker than without the dim; inside it the card keeps its colour.
	// The layer's units are the viewport's DPI-scaled ones.
	const FGeometry& Geometry = Layer->GetCachedGeometry();
	// The sample points are worked out while the layer is still on screen, because they come from
	// its state and geometry. One lies 60 units left of the outline at half its height, the other
	// 12 units in from its top right corner.
	const FSlateRect Hole = Layer->CurrentState.FrameRect;
	const FVector2D OutsideAt = Geometry.LocalToAbsolute(FVector2D(Hole.Left - 60.0, (Hole.Top + Hole.Bottom) / 2.0));
	const FVector2D InsideAt = Geometry.LocalToAbsolute(FVector2D(Hole.Right - 12.0, Hole.Top + 12.0));
	const FIntPoint Outside(int32(OutsideAt.X), int32(OutsideAt.Y));
	const FIntPoint Inside(int32(InsideAt.X), int32(InsideAt.Y));
	const FColor DimmedOutside = Renderer->GetPixel(Outside.X, Outside.Y);
	const FColor DimmedInside = Renderer->GetPixel(Inside.X, Inside.Y);
	// The same two pixels are read again without the layer. The frames are needed so that the
	// screen is redrawn before the second reading.
	Layer->RemoveFromParent();
	Frames(2);
	const FColor PlainOutside = Renderer->GetPixel(Outside.X, Outside.Y);
	const FColor PlainInside = Renderer->GetPixel(Inside.X, Inside.Y);
	// Outside, the sum of the channels must fall. Inside, the colour must match exactly, so even a
	// faint dim over the hole would fail.
	EXPECT_LT(DimmedOutside.R + DimmedOutside.G + DimmedOutside.B, PlainOutside.R + PlainOutside.G + PlainOutside.B);
	EXPECT_EQ(DimmedInside, PlainInside);
}

TEST_P(FHighlightShot, BoxInTheLevelFramedWithItsDistance)
{
	// Here the target finds its actor by tag instead of being handed a placement. The crate is
	// spawned only after the chapter has started, so the target has to be resolved while the step
	// runs.
	StartWithTarget([](UObject* Outer) -> UNorvaLabGuideTarget* {
		UNorvaLabActorTarget* Target = NewObject<UNorvaLabActorTarget>(Outer);
		Target->ActorTag = "ShotCrate";
		Target->Label = INVTEXT("Crate");
		return Target;
	});
	UWorld* World = Player()->GetWorld();
	ACameraActor* Camera = World->SpawnActor<ACameraActor>(FVector(-700.0, 0.0, 170.0), FRotator(-5.0, 0.0, 0.0));
	Camera->GetCameraComponent()->SetFieldOfView(90.f);
	Controller()->PlayerCameraManager->SetViewTarget(Camera);
	UMaterial* Material = NewObject<UMaterial>(World);
	Material->SetVectorParameterDefault("Colour", FLinearColor(0.55f, 0.3f, 0.12f));
	UStaticMesh* Mesh = NewObject<UStaticMesh>(World);
	// Half sizes, so the crate is 100 units wide; with its centre at a height of 50 it stands on
	// height 0.
	Mesh->SetBoxExtent(FVector(50.0, 50.0, 50.0));
	Mesh->AddMaterial(Material);
	AStaticMeshActor* Crate = World->SpawnActor<AStaticMeshActor>(FVector(550.0, 150.0, 50.0), FRotator::ZeroRotator);
	Crate->GetStaticMeshComponent()->SetStaticMesh(Mesh);
	// Must equal the target's ActorTag, or no frame appears.
	Crate->Tags.Add("ShotCrate");
	UNorvaLabHighlightLayer* Layer = AddLayer();
	Shoot(TEXT("highlight-world-frame"));
	ASSERT_TRUE(Layer->CurrentState.bWorldFrame);
	// From (-700, 0, 170) to (550, 150, 50) is 1250, 150 and -120 along the axes, about 1265 units
	// or 12.6 m, which rounds to 13.
	EXPECT_EQ(Layer->CurrentState.DistanceText.ToString(), "13 m") << "about 12.6 m from the camera";
}

TEST_P(FHighlightShot, PointersAtAScrollBoxEdgeAndAtTheScreenEdge)
{
	StartWithTarget([](UObject* Outer) -> UNorvaLabGuideTarget* { return NewObject<UHighlightTestTarget>(Outer); });
	UHighlightTestMenu* Menu = CreateWidget<UHighlightTestMenu>(Controller());
	Held.Emplace(Menu);
	ASSERT_TRUE(Menu->AddToPlayerScreen(1));
	Frames(2);
	// The target lies below the card's visible part.
	UHighlightTestTarget* Target = Cast<UHighlightTestTarget>(Chapter->Steps[0]->Target.Get());
	// A clipped target is described by its scroll box and the side it lies on, so no Rect is set.
	// The menu's card serves as the scroll box.
	Target->Placement.Kind = ENorvaLabTargetKind::Interface;
	Target->Placement.InterfacePlacement.bClipped = true;
	Target->Placement.InterfacePlacement.bBelow = true;
	Target->Placement.InterfacePlacement.ScrollRect = AbsoluteRect(Menu->Card);
	Target->Placement.Label = INVTEXT("Theme");
	UNorvaLabHighlightLayer* Layer = AddLayer();
	Shoot(TEXT("highlight-scroll-pointer"));
	EXPECT_TRUE(Layer->CurrentState.bScrollPointer);
	EXPECT_TRUE(Layer->CurrentState.bPointDown);

	// A thing behind the camera: the arrow on the edge opposite its mirror image.
	Menu->RemoveFromParent();
	// From here the same layer and target go on with another kind of placement, so the next
	// Shoot() also covers the change from one highlight to the other.
	UWorld* World = Player()->GetWorld();
	ACameraActor* Camera = World->SpawnActor<ACameraActor>(FVector(0.0, 0.0, 170.0), FRotator::ZeroRotator);
	Controller()->PlayerCameraManager->SetViewTarget(Camera);
	// Starts from an empty placement so that bClipped, bBelow and ScrollRect from the first half
	// don't linger.
	Target->Placement = FNorvaLabTargetPlacement();
	Target->Placement.Kind = ENorvaLabTargetKind::World;
	// The centre is (-550, 300, 50). The camera at the origin looks along +X with +Y to its right,
	// so the box is behind it and to the right, and the pointer belongs in the right half.
	Target->Placement.WorldBox = FBox(FVector(-600.0, 250.0, 0.0), FVector(-500.0, 350.0, 100.0));
	Target->Placement.Label = INVTEXT("Crate");
	Shoot(TEXT("highlight-edge-pointer"));
	ASSERT_TRUE(Layer->CurrentState.bEdgePointer);
	EXPECT_GT(Layer->CurrentState.EdgePointer.X, Layer->CurrentState.Bounds.Right / 2.f) << "behind on the right: its mirror image lies ahead on the left";
}

// Needs no chapter or highlight layer, so it starts the engine itself instead of calling
// StartWithTarget().
TEST_P(FHighlightShot, InputTesterWhileKeysAreHeld)
{
	Register(UMenuTestProductAlpha::StaticClass());
	ASSERT_TRUE(Start());
	Frames(2);
	// The showcase's own mappings: move, look, jump, sprint, crouch, interact.
	UInputMappingContext* Context = NewObject<UInputMappingContext>();
	Held.Emplace(Context);
	const auto Action = [&](const TCHAR* Name, EInputActionValueType Type) {
		UInputAction* Made = NewObject<UInputAction>(Context, FName(Name));
		Made->ValueType = Type;
		return Made;
	};
	UInputAction* Move = Action(TEXT("IA_Move"), EInputActionValueType::Axis2D);
	UInputAction* Look = Action(TEXT("IA_Look"), EInputActionValueType::Axis2D);
	UInputAction* Jump = Action(TEXT("IA_Jump"), EInputActionValueType::Boolean);
	UInputAction* Sprint = Action(TEXT("IA_Sprint"), EInputActionValueType::Boolean);
	UInputAction* Crouch = Action(TEXT("IA_Crouch"), EInputActionValueType::Boolean);
	UInputAction* Interact = Action(TEXT("IA_Interact"), EInputActionValueType::Boolean);
	// Five keys feed one action, so W and D held together still make a single active row.
	for (const FKey& Key : {EKeys::W, EKeys::A, EKeys::S, EKeys::D, EKeys::Gamepad_Left2D})
	{
		Context->MapKey(Move, Key);
	}
	Context->MapKey(Look, EKeys::Mouse2D);
	Context->MapKey(Look, EKeys::Gamepad_Right2D);
	Context->MapKey(Jump, EKeys::SpaceBar);
	Context->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
	Context->MapKey(Sprint, EKeys::LeftShift);
	Context->MapKey(Sprint, EKeys::Gamepad_LeftThumbstick);
	Context->MapKey(Crouch, EKeys::C);
	Context->MapKey(Crouch, EKeys::Gamepad_FaceButton_Right);
	Context->MapKey(Interact, EKeys::E);
	Context->MapKey(Interact, EKeys::Gamepad_FaceButton_Left);
	UEnhancedInputLocalPlayerSubsystem* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player());
	ASSERT_TRUE(Subsystem);
	// Clears what is mapped already, so that the tester's rows come from this context alone.
	Subsystem->ClearAllMappings();
	FModifyContextOptions Now;
	// Without this the mappings would be rebuilt later rather than during the call.
	Now.bForceImmediately = true;
	Subsystem->AddMappingContext(Context, 0, Now);
	UNorvaLabInputTester* Tester = CreateWidget<UNorvaLabInputTester>(Controller());
	Held.Emplace(Tester);
	ASSERT_TRUE(Tester->AddToPlayerScreen(5));
	Frames(2);
	UPlayerInput* Input = Controller()->PlayerInput;
	// Pressed and never released, so the keys are still held when the picture is taken.
	for (const FKey& Key : {EKeys::W, EKeys::D, EKeys::LeftShift})
	{
		Input->InputKey(FInputKeyParams(Key, IE_Pressed, 1.0));
	}
	// The trigger is mapped to no action here, so it adds no row to those counted below.
	Input->InputKey(FInputKeyParams(EKeys::Gamepad_RightTriggerAxis, IE_Axis, 0.6));
	Frames(3);
	Shoot(TEXT("input-tester"));
	int32 Active = 0;
	for (const FNorvaLabTesterRow& Row : Tester->Rows)
	{
		Active += Row.bActive ? 1 : 0;
	}
	// One row per action, not per key: fifteen mappings make six rows. W and D light Move, and
	// left shift lights Sprint.
	EXPECT_EQ(Tester->Rows.Num(), 6);
	EXPECT_EQ(Active, 2) << "moving and sprinting";
}

// Four tests at two sizes make eight runs, with ShotName supplying the suffix that tells the sizes
// apart.
INSTANTIATE_TEST_SUITE_P(NorvaLabUI, FHighlightShot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
