#pragma once
// The test level: a small room built in code, registered as a map. Its floor
// is of two physical materials (stone on the -X half, wood on the +X half), a
// ramp on the wood half climbs along +X to a ledge in the +X +Y corner, a low
// ceiling hangs over the -X -Y corner, four player starts stand on the stone
// half facing +X, and a camera tagged as the showcase's menu camera looks into
// the room from the -X +Y corner. The map names no game mode: the config's
// (or a test's) is used.
//
// Engine units and axes (X forward, Y right, Z up): the floor's top is at
// Z 0, the room runs from X -1000 to 1000 and Y -800 to 800, its walls 400 high.

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

class ACameraActor;
class AStaticMeshActor;
class APlayerStart;
class UMaterial;
class UPhysicalMaterial;
class UWorld;

namespace NorvaTestLevel
{
/** The map's package path (what OpenLevel and the maps settings take). */
inline const FString MapPackage = TEXT("/Game/Maps/TestLevel");
/** The map's world as an object path (what a soft reference to the level holds). */
inline const FString MapObjectPath = TEXT("/Game/Maps/TestLevel.TestLevel");
/** The floors' physical materials, registered in the asset store. */
inline const FString StoneMaterialPath = TEXT("/Game/Maps/TestLevel_Stone.TestLevel_Stone");
inline const FString WoodMaterialPath = TEXT("/Game/Maps/TestLevel_Wood.TestLevel_Wood");
/** The surfaces' material: each surface has a dynamic instance of it with its own "Colour". */
inline const FString SurfaceMaterialPath = TEXT("/Game/Maps/TestLevel_Surface.TestLevel_Surface");
/** The tag of the menu camera (the showcase's default menu camera tag). */
inline const FName MenuCameraTag = FName(TEXT("NorvaLabMenuCamera"));

// Named places.
/** A point on the stone floor (-X half), away from the low ceiling and the starts. */
inline const FVector StoneFloorPoint(-300.0, 300.0, 0.0);
/** A point on the wood floor (+X half), in the open. */
inline const FVector WoodFloorPoint(500.0, -300.0, 0.0);
/** The ramp's foot and head on its centre line: it rises along +X from the wood floor to the ledge. */
inline const FVector RampBottom(200.0, 500.0, 0.0);
inline const FVector RampTop(600.0, 500.0, 100.0);
/** The ramp's slope in degrees (about 14, walkable). */
inline const double RampAngleDegrees = 14.036243467926479;
/** The middle of the ledge's top: X 600 to 1000, Y 350 to 800, 100 above the floor. */
inline const FVector LedgeTop(800.0, 575.0, 100.0);
/** A point on the ledge's open -Y edge: walking on in -Y drops 100 to the wood floor. */
inline const FVector LedgeEdge(800.0, 350.0, 100.0);
inline const double LedgeHeight = 100.0;
/** A point on the floor under the low ceiling (X -900 to -500, Y -800 to -400). */
inline const FVector UnderLowCeiling(-700.0, -600.0, 0.0);
/** The height of the low ceiling's underside: too low to stand under (a standing character is 176), enough to crouch. */
inline const double LowCeilingHeight = 130.0;
/** Wall height. */
inline const double WallHeight = 400.0;
/** The player starts (one per split-screen player), all facing +X. */
inline constexpr int32 NumPlayerStarts = 4;
FVector GetPlayerStartLocation(int32 Index);
inline const FRotator PlayerStartRotation(0.0, 0.0, 0.0);
/** Where the menu camera stands and how it is turned. */
inline const FVector MenuCameraLocation(-950.0, 700.0, 320.0);
FRotator GetMenuCameraRotation();

/** The surfaces' colours (linear), each surface told apart at a glance. */
inline const FLinearColor StoneFloorColour(0.30f, 0.29f, 0.27f);
inline const FLinearColor WoodFloorColour(0.45f, 0.25f, 0.10f);
inline const FLinearColor WallColour(0.55f, 0.60f, 0.68f);
inline const FLinearColor RampColour(0.12f, 0.45f, 0.18f);
inline const FLinearColor LedgeColour(0.85f, 0.45f, 0.08f);
inline const FLinearColor LowCeilingColour(0.55f, 0.10f, 0.14f);

/** What SpawnTestLevel made. */
struct FTestLevelActors
{
	AStaticMeshActor* StoneFloor = nullptr;
	AStaticMeshActor* WoodFloor = nullptr;
	AStaticMeshActor* Ramp = nullptr;
	AStaticMeshActor* Ledge = nullptr;
	AStaticMeshActor* LowCeiling = nullptr;
	/** At +Y, -Y, +X and -X. */
	TArray<AStaticMeshActor*> Walls;
	TArray<APlayerStart*> PlayerStarts;
	ACameraActor* MenuCamera = nullptr;
};

/** Registers the map and the physical materials in the asset store; later calls do nothing. */
void Register();
/** Spawns the level's actors into a world (a test's own world; the map does the same when it loads). Registers first. */
FTestLevelActors SpawnTestLevel(UWorld& World);
/** The floors' physical materials (registered on first use). */
UPhysicalMaterial* GetStoneMaterial();
UPhysicalMaterial* GetWoodMaterial();
/** The surfaces' material (registered on first use). */
UMaterial* GetSurfaceMaterial();
} // namespace NorvaTestLevel
