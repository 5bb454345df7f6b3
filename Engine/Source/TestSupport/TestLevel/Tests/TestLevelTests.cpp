/*
 * Checks the built room by tracing lines into it and comparing what they hit with the header's
 * named places, sizes, materials and colours. The fixture spawns the level into a new world for
 * each test and destroys it afterwards, so a test can change its actors without touching the next
 * one. The physical materials sit in the asset store and outlast those worlds. The last test takes
 * the other route: a temporary project names the level as its default map and the engine loop
 * loads it.
 */
#include "TestLevel/TestLevel.h"

#include "Camera/CameraActor.h"
#include "CollisionQueryParams.h"
#include "Engine/Engine.h"
#include "Engine/HitResult.h"
#include "Engine/LocalPlayer.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerStart.h"
#include "Components/StaticMeshComponent.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "PhysicalMaterials/PhysicalMaterial.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Internal/SoftObject.h"

#include <gtest/gtest.h>

namespace
{
// A world of the test's own with the level's actors in it.
class TestLevelWorld : public ::testing::Test
{
protected:
	void SetUp() override
	{
		World = UWorld::CreateWorld(EWorldType::Game, false);
		Level = NorvaTestLevel::SpawnTestLevel(*World);
	}
	void TearDown() override
	{
		// The world goes first, so that the collection after it can free the actors, meshes and
		// material instances it held.
		World->DestroyWorld(false);
		CollectGarbage();
	}

	// Traces the vertical line between two heights given relative to Point and returns the first
	// blocking hit. With the defaults a point at Z 100 is traced from Z 150 down to 50. The
	// trace's own result is dropped, so a miss shows as bBlockingHit false.
	FHitResult TraceDown(const FVector& Point, double From = 50.0, double To = -50.0) const
	{
		FHitResult Hit;
		FCollisionQueryParams Params(FName(TEXT("TestLevelTrace")), false);
		// Without this the hit carries no physical material and the floors could not be told apart
		// by it.
		Params.bReturnPhysicalMaterial = true;
		World->LineTraceSingleByChannel(Hit, Point + FVector(0.0, 0.0, From), Point + FVector(0.0, 0.0, To), ECC_Visibility, Params);
		return Hit;
	}

	UWorld* World = nullptr;
	NorvaTestLevel::FTestLevelActors Level;
};
} // namespace

TEST_F(TestLevelWorld, ADownwardTraceTellsTheTwoFloorsApart)
{
	UPhysicalMaterial* Stone = NorvaTestLevel::GetStoneMaterial();
	UPhysicalMaterial* Wood = NorvaTestLevel::GetWoodMaterial();
	ASSERT_NE(Stone, nullptr);
	ASSERT_NE(Wood, nullptr);
	EXPECT_NE(Stone, Wood);
	EXPECT_EQ(Stone->GetPathName(), NorvaTestLevel::StoneMaterialPath);

	struct FCase
	{
		const char* Name;
		FVector Point;
		AActor* Actor;
		UPhysicalMaterial* Material;
		double Z;
	};
	// The start height matters in the last row: 50 above the floor is still below the ceiling's
	// underside at 130, so the line reaches the stone. The ramp's middle is (400, 500, 50),
	// halfway up its rise of 100.
	const FCase Cases[] = {
		{"stone floor", NorvaTestLevel::StoneFloorPoint, Level.StoneFloor, Stone, 0.0},
		{"wood floor", NorvaTestLevel::WoodFloorPoint, Level.WoodFloor, Wood, 0.0},
		{"ledge", NorvaTestLevel::LedgeTop, Level.Ledge, Wood, NorvaTestLevel::LedgeHeight},
		{"ramp's middle", (NorvaTestLevel::RampBottom + NorvaTestLevel::RampTop) * 0.5, Level.Ramp, Wood, 50.0},
		{"under the low ceiling, from below it", NorvaTestLevel::UnderLowCeiling, Level.StoneFloor, Stone, 0.0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FHitResult Hit = TraceDown(Case.Point);
		ASSERT_TRUE(Hit.bBlockingHit);
		EXPECT_EQ(Hit.GetActor(), Case.Actor);
		EXPECT_EQ(Hit.PhysMaterial.Get(), Case.Material);
		EXPECT_NEAR(Hit.ImpactPoint.Z, Case.Z, 0.01);
	}
	// Either side of the seam at X 0.
	EXPECT_EQ(TraceDown(FVector(-1.0, 0.0, 0.0)).PhysMaterial.Get(), Stone);
	EXPECT_EQ(TraceDown(FVector(1.0, 0.0, 0.0)).PhysMaterial.Get(), Wood);
}

TEST_F(TestLevelWorld, TheShapesAreWhereTheHeaderSays)
{
	// The ramp's slope is walkable and as steep as its angle.
	const FHitResult RampHit = TraceDown((NorvaTestLevel::RampBottom + NorvaTestLevel::RampTop) * 0.5);
	ASSERT_TRUE(RampHit.bBlockingHit);
	// The Z of a tilted surface's unit normal is the cosine of its slope: 400 along and 100 up
	// give 400 / 412.3, about 0.970.
	EXPECT_NEAR(RampHit.ImpactNormal.Z, FMath::Cos(NorvaTestLevel::RampAngleDegrees * PI / 180.0), 1e-4);
	// The low ceiling stops a line going up at its underside; the ledge ends at its edge.
	FHitResult Up;
	// Runs from Z 10 to Z 300, starting clear of the floor and ending beyond the slab, which fills
	// Z 130 to 150.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Up, NorvaTestLevel::UnderLowCeiling + FVector(0, 0, 10), NorvaTestLevel::UnderLowCeiling + FVector(0, 0, 300), ECC_Visibility));
	EXPECT_EQ(Up.GetActor(), Level.LowCeiling);
	EXPECT_NEAR(Up.ImpactPoint.Z, NorvaTestLevel::LowCeilingHeight, 0.01);
	// One unit inside the edge, at Y 351, the ledge is hit; one unit outside, at Y 349, the line
	// falls past it to the floor. It has to end at Z -50, because the default end, Z 50 here,
	// would stop short of the wood.
	EXPECT_EQ(TraceDown(NorvaTestLevel::LedgeEdge + FVector(0, 1, 0), 50, -150).GetActor(), Level.Ledge);
	EXPECT_EQ(TraceDown(NorvaTestLevel::LedgeEdge - FVector(0, 1, 0), 50, -150).GetActor(), Level.WoodFloor);
	// Walls close the room.
	FHitResult Wall;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Wall, FVector(0, 0, 200), FVector(2000, 0, 200), ECC_Visibility));
	// The wall's centre is at X 1010 and it is 10 thick to either side, so its inner face is at
	// 1000.
	EXPECT_NEAR(Wall.ImpactPoint.X, 1000.0, 0.01);

	// Player starts over the stone floor, and one tagged camera looking into the room.
	ASSERT_EQ(Level.PlayerStarts.Num(), NorvaTestLevel::NumPlayerStarts);
	for (int32 Index = 0; Index < Level.PlayerStarts.Num(); ++Index)
	{
		const FVector Location = Level.PlayerStarts[Index]->GetActorLocation();
		EXPECT_EQ(Location, NorvaTestLevel::GetPlayerStartLocation(Index));
		// The start itself is at Z 100, so the line runs from there to Z -100 through the floor's
		// top.
		EXPECT_EQ(TraceDown(Location, 0.0, -200.0).PhysMaterial.Get(), NorvaTestLevel::GetStoneMaterial());
	}
	ASSERT_NE(Level.MenuCamera, nullptr);
	EXPECT_TRUE(Level.MenuCamera->ActorHasTag(NorvaTestLevel::MenuCameraTag));
	FHitResult Seen;
	const FVector From = Level.MenuCamera->GetActorLocation();
	// From (-950, 700, 320) the view passes its target at Z 30 and meets the floor near X 374, Y
	// -238, about 1650 away, well within the 5000 traced.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Seen, From, From + Level.MenuCamera->GetActorForwardVector() * 5000.0, ECC_Visibility));
	EXPECT_TRUE(Seen.GetActor() == Level.WoodFloor || Seen.GetActor() == Level.StoneFloor) << GetNameSafe(Seen.GetActor());
}

TEST_F(TestLevelWorld, EachSurfaceHasAColourOfItsOwn)
{
	struct FCase
	{
		AStaticMeshActor* Surface;
		FLinearColor Colour;
	};
	const FCase Cases[] = {{Level.StoneFloor, NorvaTestLevel::StoneFloorColour}, {Level.WoodFloor, NorvaTestLevel::WoodFloorColour},
		{Level.Walls[0], NorvaTestLevel::WallColour}, {Level.Walls[3], NorvaTestLevel::WallColour}, {Level.Ramp, NorvaTestLevel::RampColour},
		{Level.Ledge, NorvaTestLevel::LedgeColour}, {Level.LowCeiling, NorvaTestLevel::LowCeilingColour}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Surface->GetName());
		UMaterialInterface* Material = Case.Surface->GetStaticMeshComponent()->GetMaterial(0);
		// The shared material would answer with its default grey, so a colour of its own needs a
		// dynamic instance in slot 0.
		ASSERT_NE(Cast<UMaterialInstanceDynamic>(Material), nullptr);
		FLinearColor Colour;
		ASSERT_TRUE(Material->GetVectorParameterValue(FName(TEXT("Colour")), Colour));
		EXPECT_EQ(Colour, Case.Colour);
	}
	// Each surface has an instance of its own: recolouring one leaves the others.
	Cast<UMaterialInstanceDynamic>(Level.Walls[0]->GetStaticMeshComponent()->GetMaterial(0))
		->SetVectorParameterValue(FName(TEXT("Colour")), FLinearColor(1.f, 0.f, 0.f));
	FLinearColor Other;
	// This wall started with the same colour as the recoloured one, so a shared instance would
	// show up here as red.
	ASSERT_TRUE(Level.Walls[1]->GetStaticMeshComponent()->GetMaterial(0)->GetVectorParameterValue(FName(TEXT("Colour")), Other));
	EXPECT_EQ(Other, NorvaTestLevel::WallColour);
}

TEST(TestLevelMap, LoadsAsAMapWithPlayersAtItsStarts)
{
	// Comes before the engine starts, since Init loads the default map and needs it registered by
	// then.
	NorvaTestLevel::Register();
	EXPECT_TRUE(FPackageName::DoesPackageExist(std::string_view(NorvaTestLevel::MapPackage)));
	// Declared before Loop and so destroyed after it: the project's paths and config last as long
	// as the engine that uses them.
	const FScopedTestProject Project(
		{{"Project/Config/DefaultEngine.ini", "[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=" + NorvaTestLevel::MapObjectPath + "\n"}});
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	UWorld* World = Loop.GetWorld();
	EXPECT_EQ(World->GetPathName(), NorvaTestLevel::MapObjectPath);
	int32 Starts = 0, Cameras = 0;
	for (TActorIterator<APlayerStart> It(World); It; ++It)
	{
		++Starts;
	}
	for (TActorIterator<ACameraActor> It(World); It; ++It)
	{
		Cameras += It->ActorHasTag(NorvaTestLevel::MenuCameraTag) ? 1 : 0;
	}
	EXPECT_EQ(Starts, NorvaTestLevel::NumPlayerStarts);
	EXPECT_EQ(Cameras, 1);
	EXPECT_NE(Loop.GetFirstLocalPlayer()->PlayerController.Get(), nullptr);
	Loop.RunFrames(2, 1.0 / 60.0);
	Loop.Exit();
	// Starting the engine changes process-wide state, which would otherwise carry over into later
	// tests of this program.
	EngineTestState::Reset();
}
