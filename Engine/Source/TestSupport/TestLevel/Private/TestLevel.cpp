#include "TestLevel/TestLevel.h"

#include "Camera/CameraActor.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/CodeMap.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/PlayerStart.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "PhysicalMaterials/PhysicalMaterial.h"
#include "UObject/Internal/SoftObject.h"
#include "UObject/Package.h"

#include <cmath>

namespace NorvaTestLevel
{
namespace
{
UPhysicalMaterial* MakeMaterial(const FString& ObjectPath, float Friction)
{
	UPhysicalMaterial* Material = NewObject<UPhysicalMaterial>(GetTransientPackage(), UPhysicalMaterial::StaticClass(),
		FName(FPackageName::ObjectPathToObjectName(ObjectPath)));
	Material->Friction = Friction;
	// The store keeps it for the program's life, so every load of the level hits the same materials.
	FAssetStore::Get().Register(FPackageName::ObjectPathToPackageName(ObjectPath), Material);
	return Material;
}

const FName ColourParameter(TEXT("Colour"));

AStaticMeshActor* SpawnBox(UWorld& World, const FString& Name, const FVector& Center, const FVector& HalfExtent, const FRotator& Rotation,
	UPhysicalMaterial* Surface, const FLinearColor& Colour)
{
	FActorSpawnParameters Params;
	Params.Name = FName(Name);
	Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	AStaticMeshActor* Box = World.SpawnActor<AStaticMeshActor>(Center, Rotation, Params);
	if (!Box)
	{
		return nullptr;
	}
	UStaticMesh* Mesh = NewObject<UStaticMesh>(Box, UStaticMesh::StaticClass(), FName(Name + TEXT("_Mesh")));
	Mesh->SetBoxExtent(HalfExtent);
	Mesh->AddMaterial(GetSurfaceMaterial(), FName(TEXT("Surface")));
	Box->GetStaticMeshComponent()->SetStaticMesh(Mesh);
	if (UMaterialInstanceDynamic* Instance = Box->GetStaticMeshComponent()->CreateDynamicMaterialInstance(0))
	{
		Instance->SetVectorParameterValue(ColourParameter, Colour);
	}
	if (Surface)
	{
		Box->GetStaticMeshComponent()->BodyInstance.SetPhysMaterialOverride(Surface);
	}
	return Box;
}
} // namespace

void Register()
{
	static bool bRegistered = false;
	if (bRegistered)
	{
		return;
	}
	bRegistered = true;
	MakeMaterial(StoneMaterialPath, 0.8f);
	MakeMaterial(WoodMaterialPath, 0.6f);
	UMaterial* Surface = NewObject<UMaterial>(GetTransientPackage(), UMaterial::StaticClass(), FName(FPackageName::ObjectPathToObjectName(SurfaceMaterialPath)));
	Surface->SetVectorParameterDefault(ColourParameter, FLinearColor(0.5f, 0.5f, 0.5f));
	FAssetStore::Get().Register(FPackageName::ObjectPathToPackageName(SurfaceMaterialPath), Surface);
	NorvaMaps::RegisterMap(MapPackage, [](UWorld& World) { SpawnTestLevel(World); });
}

UPhysicalMaterial* GetStoneMaterial()
{
	Register();
	return Cast<UPhysicalMaterial>(FAssetStore::Get().LoadAsset(StoneMaterialPath));
}

UPhysicalMaterial* GetWoodMaterial()
{
	Register();
	return Cast<UPhysicalMaterial>(FAssetStore::Get().LoadAsset(WoodMaterialPath));
}

UMaterial* GetSurfaceMaterial()
{
	Register();
	return Cast<UMaterial>(FAssetStore::Get().LoadAsset(SurfaceMaterialPath));
}

FVector GetPlayerStartLocation(int32 Index)
{
	// A row across the stone half, 150 apart; each start's capsule (92 half high) rests just above the floor.
	const int32 Clamped = Index < 0 ? 0 : (Index >= NumPlayerStarts ? NumPlayerStarts - 1 : Index);
	return FVector(-700.0, -225.0 + 150.0 * Clamped, 100.0);
}

FRotator GetMenuCameraRotation()
{
	// Across the room towards the far corner's floor, with the ramp, the ledge and the starts in view.
	const FVector Target(250.0, -150.0, 30.0);
	return (Target - MenuCameraLocation).Rotation();
}

FTestLevelActors SpawnTestLevel(UWorld& World)
{
	Register();
	UPhysicalMaterial* Stone = GetStoneMaterial();
	UPhysicalMaterial* Wood = GetWoodMaterial();
	FTestLevelActors Level;
	const FRotator Flat = FRotator::ZeroRotator;

	// The floor: two slabs 20 thick whose tops meet at X 0.
	Level.StoneFloor = SpawnBox(World, TEXT("StoneFloor"), FVector(-500.0, 0.0, -10.0), FVector(500.0, 800.0, 10.0), Flat, Stone, StoneFloorColour);
	Level.WoodFloor = SpawnBox(World, TEXT("WoodFloor"), FVector(500.0, 0.0, -10.0), FVector(500.0, 800.0, 10.0), Flat, Wood, WoodFloorColour);

	// Walls outside the floor's edges.
	const double HalfWall = WallHeight / 2.0;
	Level.Walls.Add(SpawnBox(World, TEXT("WallPlusY"), FVector(0.0, 810.0, HalfWall), FVector(1020.0, 10.0, HalfWall), Flat, Stone, WallColour));
	Level.Walls.Add(SpawnBox(World, TEXT("WallMinusY"), FVector(0.0, -810.0, HalfWall), FVector(1020.0, 10.0, HalfWall), Flat, Stone, WallColour));
	Level.Walls.Add(SpawnBox(World, TEXT("WallPlusX"), FVector(1010.0, 0.0, HalfWall), FVector(10.0, 800.0, HalfWall), Flat, Stone, WallColour));
	Level.Walls.Add(SpawnBox(World, TEXT("WallMinusX"), FVector(-1010.0, 0.0, HalfWall), FVector(10.0, 800.0, HalfWall), Flat, Stone, WallColour));

	// The ramp: a slab 20 thick and 300 wide pitched up along +X, its top running from the foot to the head.
	const FVector Rise = RampTop - RampBottom;
	const double Length = Rise.Size();
	const double Pitch = RampAngleDegrees;
	const double Radians = Pitch * 3.14159265358979323846 / 180.0;
	const FVector TopMiddle = (RampBottom + RampTop) * 0.5;
	const FVector Up(-std::sin(Radians), 0.0, std::cos(Radians));
	Level.Ramp = SpawnBox(World, TEXT("Ramp"), TopMiddle - Up * 10.0, FVector(Length / 2.0, 150.0, 10.0), FRotator(Pitch, 0.0, 0.0), Wood, RampColour);

	// The ledge the ramp leads to, against the +X and +Y walls.
	Level.Ledge = SpawnBox(World, TEXT("Ledge"), FVector(800.0, 575.0, LedgeHeight / 2.0), FVector(200.0, 225.0, LedgeHeight / 2.0), Flat, Wood, LedgeColour);

	// The low ceiling: a slab 20 thick whose underside is LowCeilingHeight above the floor.
	Level.LowCeiling = SpawnBox(World, TEXT("LowCeiling"), FVector(-700.0, -600.0, LowCeilingHeight + 10.0), FVector(200.0, 200.0, 10.0), Flat, Stone, LowCeilingColour);

	FActorSpawnParameters Free;
	Free.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	for (int32 Index = 0; Index < NumPlayerStarts; ++Index)
	{
		Free.Name = FName(FString::Printf(TEXT("PlayerStart_%d"), Index));
		Level.PlayerStarts.Add(World.SpawnActor<APlayerStart>(GetPlayerStartLocation(Index), PlayerStartRotation, Free));
	}

	Free.Name = FName(TEXT("MenuCamera"));
	Level.MenuCamera = World.SpawnActor<ACameraActor>(MenuCameraLocation, GetMenuCameraRotation(), Free);
	if (Level.MenuCamera)
	{
		Level.MenuCamera->Tags.Add(MenuCameraTag);
	}
	return Level;
}
} // namespace NorvaTestLevel
