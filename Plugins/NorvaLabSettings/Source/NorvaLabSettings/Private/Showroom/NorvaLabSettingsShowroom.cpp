#include "Showroom/NorvaLabSettingsShowroom.h"

#include "Marker/NorvaLabSettingsMarkerSubsystem.h"
#include "NorvaLabSettingsProduct.h"
#include "Showroom/NorvaLabSettingsShowroomProps.h"

#include "Camera/CameraActor.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/CodeMap.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/PlayerStart.h"
#include "HAL/UnrealMemory.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "PhysicalMaterials/PhysicalMaterial.h"
#include "Sound/SoundWave.h"
#include "UObject/Internal/SoftObject.h"
#include "UObject/Package.h"

#include <cmath>

#define LOCTEXT_NAMESPACE "NorvaLabSettingsShowroom"

namespace NorvaLabSettings
{
const TCHAR* const ShowroomSurfacePath = TEXT("/NorvaLabSettings/Backdrop/M_NorvaLabSettings_Surface.M_NorvaLabSettings_Surface");
} // namespace NorvaLabSettings

namespace
{

const double Pi = 3.14159265358979323846;
const FName MenuCameraTag(TEXT("NorvaLabMenuCamera"));

/** Surface colours (linear), chosen so each place reads at a glance under the picture's one light. */
namespace Colours
{
const FLinearColor TileLight(0.50f, 0.50f, 0.53f);
const FLinearColor TileDark(0.36f, 0.36f, 0.40f);
const FLinearColor TileFarLight(0.62f, 0.58f, 0.50f);
const FLinearColor TileFarDark(0.18f, 0.16f, 0.14f);
const FLinearColor Glossy(0.04f, 0.06f, 0.12f);
const FLinearColor GlossyEdge(0.10f, 0.14f, 0.24f);
const FLinearColor WhiteWall(0.86f, 0.86f, 0.88f);
const FLinearColor WarmWall(0.70f, 0.62f, 0.52f);
const FLinearColor OrangeLight(1.00f, 0.42f, 0.08f);
const FLinearColor Beam(1.00f, 0.95f, 0.70f);
const FLinearColor BoardBacking(0.08f, 0.08f, 0.09f);
const FLinearColor Lattice(0.22f, 0.16f, 0.10f);
const FLinearColor LatticeShadow(0.16f, 0.16f, 0.18f);
const FLinearColor Plinth(0.30f, 0.30f, 0.34f);
const FLinearColor Ring(0.75f, 0.20f, 0.55f);
const FLinearColor Screen(0.85f, 0.95f, 1.00f);
const FLinearColor Cable(0.04f, 0.04f, 0.04f);
const FLinearColor Post(0.20f, 0.24f, 0.30f);
const FLinearColor Boardwalk(0.45f, 0.28f, 0.12f);
const FLinearColor BoardwalkDark(0.38f, 0.23f, 0.10f);
const FLinearColor Water(0.03f, 0.20f, 0.38f);
const FLinearColor LampPost(0.12f, 0.12f, 0.14f);
const FLinearColor Lamp(1.00f, 0.80f, 0.30f);
const FLinearColor Sun(1.00f, 0.92f, 0.60f);
const FLinearColor Cloud(0.92f, 0.94f, 0.98f);
const FLinearColor PavilionLeg(0.82f, 0.80f, 0.74f);
const FLinearColor PavilionRoof(0.16f, 0.34f, 0.30f);
const FLinearColor Shade(0.10f, 0.07f, 0.05f);
const FLinearColor ShadeDetail(0.16f, 0.12f, 0.09f);
} // namespace Colours

UMaterial* GetSurfaceMaterial()
{
	return Cast<UMaterial>(FSoftObjectPath(NorvaLabSettings::ShowroomSurfacePath).TryLoad());
}

UObject* MakeSurfaceMaterial(UPackage* Package, FName AssetName)
{
	UMaterial* Material = NewObject<UMaterial>(Package, UMaterial::StaticClass(), AssetName);
	Material->SetVectorParameterDefault(FName(TEXT("Colour")), FLinearColor(0.5f, 0.5f, 0.5f));
	return Material;
}

/** Builds the actors of one load of the map. */
class FShowroomBuilder
{
public:
	explicit FShowroomBuilder(UWorld& InWorld)
		: World(InWorld), Surface(GetSurfaceMaterial()), Stone(Cast<UPhysicalMaterial>(FSoftObjectPath(NorvaLabSettings::StoneSurfacePath).TryLoad())),
		  Wood(Cast<UPhysicalMaterial>(FSoftObjectPath(NorvaLabSettings::WoodSurfacePath).TryLoad()))
	{
	}

	void Build()
	{
		BuildHall();
		BuildWaterfront();
		BuildCameras();
		// One start, where the tour's walks begin: more players are placed next to it.
		FActorSpawnParameters Params = Free(TEXT("PlayerStart"));
		World.SpawnActor<APlayerStart>(NorvaLabSettings::ShowroomStartLocation, FRotator::ZeroRotator, Params);
	}

private:
	FActorSpawnParameters Free(const TCHAR* Name) const
	{
		FActorSpawnParameters Params;
		Params.Name = FName(Name);
		Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
		return Params;
	}

	/** Gives an actor a box of HalfExtent in its colour, and the floor's physical material when it is one. */
	void Dress(AStaticMeshActor& Actor, const FVector& HalfExtent, const FLinearColor& Colour, UPhysicalMaterial* Floor)
	{
		UStaticMesh* Mesh = NewObject<UStaticMesh>(&Actor, UStaticMesh::StaticClass(), FName(Actor.GetName() + TEXT("_Mesh")));
		Mesh->SetBoxExtent(HalfExtent);
		if (Surface)
		{
			Mesh->AddMaterial(Surface, FName(TEXT("Surface")));
		}
		UStaticMeshComponent* Component = Actor.GetStaticMeshComponent();
		Component->SetStaticMesh(Mesh);
		if (Surface)
		{
			if (UMaterialInstanceDynamic* Instance = Component->CreateDynamicMaterialInstance(0))
			{
				Instance->SetVectorParameterValue(FName(TEXT("Colour")), Colour);
			}
		}
		if (Floor)
		{
			Component->BodyInstance.SetPhysMaterialOverride(Floor);
		}
	}

	template <class T = AStaticMeshActor>
	T* Box(const FString& Name, const FVector& Centre, const FVector& HalfExtent, const FLinearColor& Colour, TArray<FName> Tags = {},
		const FRotator& Rotation = FRotator::ZeroRotator, UPhysicalMaterial* Floor = nullptr)
	{
		FActorSpawnParameters Params = Free(*Name);
		T* Actor = World.SpawnActor<T>(Centre, Rotation, Params);
		if (!Actor)
		{
			return nullptr;
		}
		Actor->Tags = Tags;
		Dress(*Actor, HalfExtent, Colour, Floor);
		return Actor;
	}

	/** A box standing on the floor: Base is the middle of its footprint. */
	AStaticMeshActor* Standing(const FString& Name, const FVector& Base, const FVector& HalfExtent, const FLinearColor& Colour, TArray<FName> Tags = {})
	{
		return Box(Name, Base + FVector(0.0, 0.0, HalfExtent.Z), HalfExtent, Colour, Tags);
	}

	void Camera(const TCHAR* Tag, const FVector& Location, const FVector& LookAt)
	{
		FActorSpawnParameters Params = Free(*(FString(TEXT("Camera_")) + Tag));
		if (ACameraActor* Camera = World.SpawnActor<ACameraActor>(Location, (LookAt - Location).Rotation(), Params))
		{
			Camera->Tags.Add(FName(Tag));
		}
	}

	void BuildHall()
	{
		// The floor: tiles of 200 in a checker, the far end in a finer contrast of its own (the far floor grid), a glossy patch.
		for (int32 IX = 0; IX < 12; ++IX)
		{
			for (int32 IY = 0; IY < 12; ++IY)
			{
				const FVector Centre(100.0 + 200.0 * IX, -1100.0 + 200.0 * IY, -10.0);
				const bool bOdd = (IX + IY) % 2 == 1;
				const bool bFar = IX >= 9;
				const bool bGlossy = IX >= 5 && IX <= 7 && IY <= 2;
				FLinearColor Colour = bOdd ? Colours::TileDark : Colours::TileLight;
				if (bFar)
				{
					Colour = bOdd ? Colours::TileFarDark : Colours::TileFarLight;
				}
				if (bGlossy)
				{
					Colour = bOdd ? Colours::GlossyEdge : Colours::Glossy;
				}
				TArray<FName> Tags;
				if (bFar && IX == 11 && IY == 6)
				{
					Tags.Add(FName(TEXT("S_FloorGridFar")));
				}
				if (bGlossy && IX == 6 && IY == 1)
				{
					Tags.Add(FName(TEXT("S_GlossyFloor")));
				}
				Box(FString::Printf(TEXT("HallTile_%d_%d"), IX, IY), Centre, FVector(100.0, 100.0, 10.0), Colour, Tags, FRotator::ZeroRotator, Stone);
			}
		}

		// Walls 500 high; the -X wall has the door to the boardwalk (Y -200 to 200).
		const double H = 250.0;
		Box(TEXT("WallPlusY"), FVector(1200.0, 1210.0, H), FVector(1220.0, 10.0, H), Colours::WhiteWall);
		Box(TEXT("WallMinusY"), FVector(1200.0, -1210.0, H), FVector(1220.0, 10.0, H), Colours::WhiteWall, {FName(TEXT("S_WhiteWall"))});
		Box(TEXT("WallPlusX"), FVector(2410.0, 0.0, H), FVector(10.0, 1200.0, H), Colours::WarmWall);
		Box(TEXT("WallMinusXLeft"), FVector(-10.0, -700.0, H), FVector(10.0, 500.0, H), Colours::WarmWall);
		Box(TEXT("WallMinusXRight"), FVector(-10.0, 700.0, H), FVector(10.0, 500.0, H), Colours::WarmWall);
		Box(TEXT("DoorLintel"), FVector(-10.0, 0.0, 450.0), FVector(10.0, 200.0, 50.0), Colours::WarmWall);

		// The orange light whose bounce the white walls show: a glowing panel facing the -Y wall.
		Standing(TEXT("OrangeLight"), FVector(860.0, -1040.0, 0.0), FVector(110.0, 15.0, 120.0), Colours::OrangeLight);

		// The skylight's beam: a pale shaft from above.
		Box(TEXT("SkylightBeam"), FVector(1650.0, -150.0, 260.0), FVector(60.0, 60.0, 240.0), Colours::Beam, {FName(TEXT("S_SkylightBeam"))},
			FRotator(0.0, 20.0, 8.0));

		// The colour board beside the mark at it, just inside on the +Y wall, and the light panels' steps of brightness.
		Box(TEXT("ColourBoard"), FVector(900.0, 1190.0, 220.0), FVector(160.0, 5.0, 110.0), Colours::BoardBacking, {FName(TEXT("S_ColourBoard"))});
		const FLinearColor Swatches[] = {FLinearColor(0.80f, 0.05f, 0.05f), FLinearColor(0.05f, 0.65f, 0.10f), FLinearColor(0.05f, 0.15f, 0.85f),
			FLinearColor(0.95f, 0.85f, 0.05f), FLinearColor(0.80f, 0.10f, 0.70f), FLinearColor(0.05f, 0.75f, 0.80f)};
		for (int32 Index = 0; Index < 6; ++Index)
		{
			const FVector Centre(800.0 + 100.0 * (Index % 3), 1182.0, 270.0 - 100.0 * (Index / 3));
			Box(FString::Printf(TEXT("ColourSwatch_%d"), Index), Centre, FVector(42.0, 3.0, 42.0), Swatches[Index]);
		}
		Box(TEXT("LightPanelsBacking"), FVector(1350.0, 1190.0, 250.0), FVector(200.0, 5.0, 60.0), Colours::BoardBacking,
			{FName(TEXT("S_LightPanels"))});
		for (int32 Step = 0; Step < 5; ++Step)
		{
			const float Level = 0.2f + 0.2f * Step;
			Box(FString::Printf(TEXT("LightPanel_%d"), Step), FVector(1190.0 + 80.0 * Step, 1182.0, 250.0), FVector(34.0, 3.0, 48.0),
				FLinearColor(Level, Level, Level * 0.97f));
		}

		// The lattice overhead and the stripes it lays on the floor.
		for (int32 Index = 0; Index < 6; ++Index)
		{
			Box(FString::Printf(TEXT("LatticeBeam_%d"), Index), FVector(1850.0 + 90.0 * Index, 750.0, 380.0), FVector(12.0, 380.0, 12.0),
				Colours::Lattice);
			Box(FString::Printf(TEXT("LatticeShadow_%d"), Index), FVector(1870.0 + 90.0 * Index, 780.0, 0.5), FVector(16.0, 360.0, 0.5),
				Colours::LatticeShadow, Index == 2 ? TArray<FName>{FName(TEXT("S_LatticeShadow"))} : TArray<FName>{});
		}
		for (const double Y : {380.0, 1120.0})
		{
			Box(FString::Printf(TEXT("LatticeRail_%d"), int32(Y)), FVector(2075.0, Y, 380.0), FVector(260.0, 12.0, 12.0), Colours::Lattice);
		}
		for (const FVector Leg : {FVector(1830.0, 390.0, 0.0), FVector(2320.0, 390.0, 0.0), FVector(1830.0, 1110.0, 0.0), FVector(2320.0, 1110.0, 0.0)})
		{
			Standing(FString::Printf(TEXT("LatticeLeg_%d_%d"), int32(Leg.X), int32(Leg.Y)), Leg, FVector(10.0, 10.0, 185.0), Colours::Lattice);
		}

		// The sculpture: bars that turn at their own speeds above a plinth.
		Standing(TEXT("SculpturePlinth"), FVector(2000.0, -700.0, 0.0), FVector(70.0, 70.0, 50.0), Colours::Plinth);
		const TPair<double, float> Rings[] = {{160.0, 40.f}, {230.0, -65.f}, {300.0, 90.f}};
		for (int32 Index = 0; Index < 3; ++Index)
		{
			ANorvaLabSettingsTurningMesh* Ring = Box<ANorvaLabSettingsTurningMesh>(FString::Printf(TEXT("Ring_%d"), Index),
				FVector(2000.0, -700.0, Rings[Index].Key), FVector(150.0 - 25.0 * Index, 10.0, 10.0), Colours::Ring,
				Index == 1 ? TArray<FName>{FName(TEXT("S_Rings"))} : TArray<FName>{}, FRotator(0.0, 30.0 * Index, 0.0));
			if (Ring)
			{
				Ring->DegreesPerSecond = Rings[Index].Value;
			}
		}

		// The cable screen: a bright screen with thin cables across it, so their edges show.
		Box(TEXT("CableScreen"), FVector(500.0, -1188.0, 230.0), FVector(200.0, 4.0, 120.0), Colours::Screen, {FName(TEXT("S_CableScreen"))});
		for (int32 Index = 0; Index < 5; ++Index)
		{
			Box(FString::Printf(TEXT("Cable_%d"), Index), FVector(500.0, -1160.0, 230.0 + 45.0 * (Index - 2)), FVector(230.0, 1.0, 1.0),
				Colours::Cable, {}, FRotator(12.0, 0.0, 0.0));
		}

		// The speaker posts with the mark between them, one in each ear of a player on the mark.
		for (const double Y : {-250.0, 250.0})
		{
			Box(FString::Printf(TEXT("SpeakerPost_%s"), Y < 0.0 ? TEXT("Left") : TEXT("Right")),
				NorvaLabSettings::ShowroomPostsMark + FVector(0.0, Y, 90.0), FVector(15.0, 15.0, 90.0), Colours::Post);
		}
		// The reading post straight ahead of the mark, within reach of a player who walked up to it: using
		// a thing means facing it.
		if (ANorvaLabSettingsAnnouncementPost* Post = Box<ANorvaLabSettingsAnnouncementPost>(TEXT("ReadingPost"),
				NorvaLabSettings::ShowroomPostsMark + FVector(150.0, 0.0, 90.0), FVector(15.0, 15.0, 90.0), Colours::Post))
		{
			Post->VoiceLine = NorvaLabSettings::GetShowroomReading();
		}

		// The floor marks, which the Marker Colour setting paints.
		const TPair<const TCHAR*, FVector> Marks[] = {{TEXT("M1"), FVector(1400.0, -900.0, 0.0)}, {TEXT("M2"), FVector(2000.0, 800.0, 0.0)},
			{TEXT("M3"), NorvaLabSettings::ShowroomBoardMark}, {TEXT("M4"), FVector(1500.0, 0.0, 0.0)}, {TEXT("M5"), FVector(1950.0, -350.0, 0.0)},
			{TEXT("M6"), FVector(500.0, -850.0, 0.0)}, {TEXT("M7"), NorvaLabSettings::ShowroomPostsMark}, {TEXT("M8"), FVector(2200.0, 0.0, 0.0)}};
		const FLinearColor Orange = NorvaLabSettings::GetMarkerColour(FName(TEXT("Orange")));
		for (const TPair<const TCHAR*, FVector>& Mark : Marks)
		{
			TArray<FName> Tags = {FName(Mark.Key)};
			if (FName(Mark.Key) == FName(TEXT("M4")))
			{
				Tags.Add(FName(TEXT("S_FloorMarks")));
			}
			Box(FString::Printf(TEXT("FloorMark_%s"), Mark.Key), Mark.Value + FVector(0.0, 0.0, 1.0), FVector(45.0, 45.0, 1.0), Orange, Tags);
		}
	}

	void BuildWaterfront()
	{
		// The boardwalk outside the door, in planks of two shades, and the promenade that runs on along +Y.
		for (int32 Index = 0; Index < 15; ++Index)
		{
			Box(FString::Printf(TEXT("Boardwalk_%d"), Index), FVector(-750.0, -1400.0 + 200.0 * Index, -10.0), FVector(750.0, 100.0, 10.0),
				Index % 2 ? Colours::BoardwalkDark : Colours::Boardwalk, {}, FRotator::ZeroRotator, Wood);
		}
		Box(TEXT("Promenade"), FVector(-1000.0, 6000.0, -10.0), FVector(500.0, 4500.0, 10.0), Colours::Boardwalk, {}, FRotator::ZeroRotator, Wood);
		// The water beyond, a little below the boards.
		Box(TEXT("Water"), FVector(-5000.0, 3000.0, -60.0), FVector(12000.0, 16000.0, 20.0), Colours::Water);

		// Street lights along the promenade, the farthest the one to watch.
		for (int32 Index = 0; Index < 14; ++Index)
		{
			const FVector Base(-1420.0, 1600.0 + 600.0 * Index, 0.0);
			Standing(FString::Printf(TEXT("LampPost_%d"), Index), Base, FVector(6.0, 6.0, 200.0), Colours::LampPost);
			Box(FString::Printf(TEXT("Lamp_%d"), Index), Base + FVector(0.0, 0.0, 415.0), FVector(22.0, 22.0, 15.0), Colours::Lamp,
				Index == 12 ? TArray<FName>{FName(TEXT("S_FarStreetLights"))} : TArray<FName>{});
		}

		// The sun low over the promenade's far end, and clouds over the water.
		Box(TEXT("Sun"), FVector(-4000.0, 30000.0, 5000.0), FVector(900.0, 900.0, 900.0), Colours::Sun, {FName(TEXT("S_Sun"))});
		const FVector Clouds[] = {FVector(-6000.0, -1500.0, 2600.0), FVector(-7000.0, 1500.0, 3000.0), FVector(-5200.0, 3800.0, 2400.0),
			FVector(-8000.0, -4000.0, 3300.0)};
		for (int32 Index = 0; Index < 4; ++Index)
		{
			Box(FString::Printf(TEXT("Cloud_%d"), Index), Clouds[Index], FVector(900.0 - 100.0 * Index, 500.0, 120.0), Colours::Cloud,
				Index == 1 ? TArray<FName>{FName(TEXT("S_Clouds"))} : TArray<FName>{});
		}

		// The pavilion on the boardwalk, its shade and what lies in it.
		const FVector Pavilion(-900.0, -950.0, 0.0);
		int32 LegIndex = 0;
		for (const FVector Corner : {FVector(-280.0, -280.0, 0.0), FVector(280.0, -280.0, 0.0), FVector(-280.0, 280.0, 0.0), FVector(280.0, 280.0, 0.0)})
		{
			Standing(FString::Printf(TEXT("PavilionLeg_%d"), LegIndex), Pavilion + Corner, FVector(14.0, 14.0, 175.0), Colours::PavilionLeg,
				LegIndex == 1 ? TArray<FName>{FName(TEXT("S_LegBackground"))} : TArray<FName>{});
			++LegIndex;
		}
		Box(TEXT("PavilionRoof"), Pavilion + FVector(0.0, 0.0, 365.0), FVector(330.0, 330.0, 15.0), Colours::PavilionRoof);
		Box(TEXT("PavilionShade"), Pavilion + FVector(0.0, 0.0, 0.5), FVector(270.0, 270.0, 0.5), Colours::Shade, {FName(TEXT("S_PavilionShade"))});
		Standing(TEXT("PavilionBench"), Pavilion + FVector(-100.0, 120.0, 0.0), FVector(110.0, 25.0, 22.0), Colours::ShadeDetail);
		Standing(TEXT("PavilionCrate"), Pavilion + FVector(120.0, -110.0, 0.0), FVector(35.0, 35.0, 35.0), Colours::ShadeDetail);
	}

	void BuildCameras()
	{
		// The overview of the hall that the menus show.
		FActorSpawnParameters Params = Free(TEXT("MenuCamera"));
		const FVector MenuLocation(120.0, 1080.0, 470.0);
		if (ACameraActor* Menu = World.SpawnActor<ACameraActor>(MenuLocation, (FVector(1500.0, -300.0, 0.0) - MenuLocation).Rotation(), Params))
		{
			Menu->Tags.Add(MenuCameraTag);
		}
		// The places of the setting showcase and the closer views of what to watch there.
		Camera(TEXT("C1_Hero"), FVector(-200.0, -1350.0, 320.0), FVector(-5000.0, 600.0, 1400.0));
		Camera(TEXT("C2_Waterfront"), FVector(-250.0, 300.0, 280.0), FVector(-900.0, -950.0, 120.0));
		Camera(TEXT("C3_RoomFloor"), FVector(700.0, -150.0, 260.0), FVector(1300.0, -900.0, 0.0));
		Camera(TEXT("C4_Board"), FVector(1100.0, 250.0, 230.0), FVector(1100.0, 1200.0, 230.0));
		Camera(TEXT("C5_Viewpoint"), FVector(-200.0, -300.0, 200.0), FVector(-900.0, -950.0, 150.0));
		Camera(TEXT("C6_Cables"), FVector(500.0, -500.0, 230.0), FVector(500.0, -1200.0, 230.0));
		Camera(TEXT("C7_Promenade"), FVector(-1000.0, 1000.0, 220.0), FVector(-1200.0, 9000.0, 500.0));
		Camera(TEXT("C11_Room"), FVector(150.0, 0.0, 300.0), FVector(1600.0, -300.0, 80.0));
		Camera(TEXT("C12_Shadows"), FVector(1500.0, 250.0, 320.0), FVector(2100.0, 800.0, 0.0));
		Camera(TEXT("C13_Sculpture"), FVector(1450.0, -300.0, 250.0), FVector(2000.0, -700.0, 220.0));

		Camera(TEXT("D_WhiteWall"), FVector(1000.0, -550.0, 260.0), FVector(760.0, -1200.0, 160.0));
		Camera(TEXT("D_GlossyFloor"), FVector(1000.0, -500.0, 180.0), FVector(1300.0, -900.0, 0.0));
		Camera(TEXT("D_LatticeShadow"), FVector(1800.0, 500.0, 250.0), FVector(2080.0, 780.0, 0.0));
		Camera(TEXT("D_SkylightBeam"), FVector(1150.0, 250.0, 200.0), FVector(1650.0, -150.0, 250.0));
		Camera(TEXT("D_FarStreetLights"), FVector(-1300.0, 3000.0, 300.0), FVector(-1420.0, 8800.0, 420.0));
		Camera(TEXT("D_Sun"), FVector(-1000.0, 2000.0, 200.0), FVector(-4000.0, 30000.0, 5000.0));
		Camera(TEXT("D_CableScreen"), FVector(520.0, -900.0, 230.0), FVector(500.0, -1190.0, 230.0));
		Camera(TEXT("D_FloorGridFar"), FVector(1200.0, 0.0, 160.0), FVector(2300.0, 100.0, 0.0));
		Camera(TEXT("D_Rings"), FVector(1700.0, -500.0, 240.0), FVector(2000.0, -700.0, 230.0));
		Camera(TEXT("D_Clouds"), FVector(-1400.0, -600.0, 200.0), FVector(-7000.0, 1500.0, 3000.0));
		Camera(TEXT("D_LegBackground"), FVector(-450.0, -1100.0, 160.0), FVector(-620.0, -1230.0, 150.0));
		Camera(TEXT("D_LightPanels"), FVector(1350.0, 800.0, 250.0), FVector(1350.0, 1190.0, 250.0));
		Camera(TEXT("D_ColourBoard"), FVector(900.0, 800.0, 220.0), FVector(900.0, 1190.0, 220.0));
		Camera(TEXT("D_PavilionShade"), FVector(-450.0, -600.0, 160.0), FVector(-900.0, -950.0, 20.0));
		Camera(TEXT("D_FloorMarks"), FVector(1100.0, 300.0, 350.0), FVector(1500.0, 0.0, 0.0));
	}

	UWorld& World;
	UMaterial* Surface;
	/** The floors' physical materials, which the footstep set tells apart. */
	UPhysicalMaterial* Stone;
	UPhysicalMaterial* Wood;
};

/**
 * A voice of syllables at speaking pitch: Count samples of 16-bit mono PCM into Pcm. Each sample is
 *   envelope sin^2(pi p) (none in every seventh syllable, a pause between phrases) times
 *   0.55 sin(w) + 0.3 sin(2w) + 0.15 sin(3w), w = 2 pi (150 + 30 sin(1.7 n) + 12 p) t,
 * n the syllable and p the place in it (0..1). Within a syllable p moves by a fixed step and w
 * is quadratic in the sample, so both are turned on as rotations from exact values at the
 * syllable's first sample: a few multiplications a sample where a library sine each would
 * cost the map's load tens of milliseconds.
 */
void MakeReadingVoice(uint8* Pcm, int32 Count, int32 SampleRate)
{
	const double Syllable = 0.22;
	const auto Write = [Pcm](int32 Index, double Value) {
		const int16 Sample = int16(FMath::Clamp(Value * 0.5, -1.0, 1.0) * 32767.0);
		Pcm[Index * 2] = uint8(Sample & 0xFF);
		Pcm[Index * 2 + 1] = uint8((Sample >> 8) & 0xFF);
	};
	// A rotation by an angle: (cos, sin), and one turned on by another.
	struct FTurn
	{
		double Cos;
		double Sin;
		static FTurn Of(double Angle) { return {FMath::Cos(Angle), FMath::Sin(Angle)}; }
		FTurn By(const FTurn& Other) const { return {Cos * Other.Cos - Sin * Other.Sin, Sin * Other.Cos + Cos * Other.Sin}; }
	};
	const auto SyllableOf = [SampleRate, Syllable](int32 At) { return int32((double(At) / SampleRate) / Syllable); };
	int32 Index = 0;
	while (Index < Count)
	{
		const int32 Number = SyllableOf(Index);
		// The syllable's samples: those whose time still falls in it (found from its computed end, which
		// rounding may put a sample off).
		int32 End = FMath::Clamp(FMath::CeilToInt((Number + 1) * Syllable * SampleRate), Index + 1, Count);
		while (End > Index + 1 && SyllableOf(End - 1) != Number)
		{
			--End;
		}
		while (End < Count && SyllableOf(End) == Number)
		{
			++End;
		}
		if (Number % 7 == 6)
		{
			for (; Index < End; ++Index)
			{
				Write(Index, 0.0);
			}
			continue;
		}
		const double Base = 150.0 + 30.0 * FMath::Sin(Number * 1.7);
		const auto PlaceAt = [&](int32 At) { return (double(At) / SampleRate - Number * Syllable) / Syllable; };
		const auto AngleAt = [&](int32 At) { return 2.0 * Pi * (Base + 12.0 * PlaceAt(At)) * (double(At) / SampleRate); };
		FTurn Envelope = FTurn::Of(Pi * PlaceAt(Index));
		const FTurn EnvelopeStep = FTurn::Of(Pi / (Syllable * SampleRate));
		FTurn Wave = FTurn::Of(AngleAt(Index));
		// The angle's step grows by the same amount every sample (its second difference).
		FTurn WaveStep = FTurn::Of(AngleAt(Index + 1) - AngleAt(Index));
		const FTurn StepGrowth = FTurn::Of(2.0 * 2.0 * Pi * 12.0 / (Syllable * double(SampleRate) * double(SampleRate)));
		for (; Index < End; ++Index)
		{
			const double S = Wave.Sin;
			const double Voice = 0.55 * S + 0.3 * (2.0 * S * Wave.Cos) + 0.15 * (3.0 * S - 4.0 * S * S * S);
			Write(Index, Voice * Envelope.Sin * Envelope.Sin);
			Envelope = Envelope.By(EnvelopeStep);
			Wave = Wave.By(WaveStep);
			WaveStep = WaveStep.By(StepGrowth);
		}
	}
}

FNorvaLabSettingsVoiceCue MakeCue(const FText& Text, float Start, float Duration)
{
	FNorvaLabSettingsVoiceCue Cue;
	Cue.Text = Text;
	Cue.StartSeconds = Start;
	Cue.DurationSeconds = Duration;
	return Cue;
}

struct FShowroomRegistration
{
	FShowroomRegistration()
	{
		FAssetStore::Get().Register(FPackageName::ObjectPathToPackageName(NorvaLabSettings::ShowroomSurfacePath), &MakeSurfaceMaterial,
			"/Script/Engine.Material");
		NorvaMaps::RegisterMap(NorvaLabSettings::BackdropPath, &NorvaLabSettings::BuildShowroom);
	}
};
const FShowroomRegistration ShowroomRegistration;
} // namespace

namespace NorvaLabSettings
{
void BuildShowroom(UWorld& World)
{
	FShowroomBuilder(World).Build();
}

UNorvaLabSettingsVoiceLine* GetShowroomReading()
{
	static UNorvaLabSettingsVoiceLine* Reading = [] {
		UNorvaLabSettingsVoiceLine* Line = NewObject<UNorvaLabSettingsVoiceLine>(GetTransientPackage(), UNorvaLabSettingsVoiceLine::StaticClass(),
			FName(TEXT("DA_NorvaLabSettings_Reading")));
		Line->Speaker = LOCTEXT("ReadingSpeaker", "Harbour Guide");
		Line->Cues = {MakeCue(LOCTEXT("ReadingLine1", "Welcome to the Waterfront showroom."), 0.f, 2.6f),
			MakeCue(LOCTEXT("ReadingLine2", "Every setting you change shows up somewhere in here."), 2.4f, 3.f),
			MakeCue(LOCTEXT("ReadingLine3", "Follow the floor marks to find it."), 5.2f, 2.6f)};
		const int32 SampleRate = 48000;
		// A recorded wave, so that every play of the reading starts from its first sample.
		USoundWave* Voice = NewObject<USoundWave>(Line, USoundWave::StaticClass(), FName(TEXT("ReadingVoice")));
		Voice->SetSampleRate(SampleRate);
		Voice->NumChannels = 1;
		Voice->SoundGroup = SOUNDGROUP_Voice;
		const float Seconds = 7.5f;
		Voice->Duration = Seconds;
		const int32 Count = int32(Seconds * SampleRate);
		Voice->RawPCMDataSize = Count * 2;
		Voice->RawPCMData = static_cast<uint8*>(FMemory::Malloc(Voice->RawPCMDataSize));
		MakeReadingVoice(Voice->RawPCMData, Count, SampleRate);
		Line->Sound = Voice;
		Line->AddToRoot();
		return Line;
	}();
	return Reading;
}
} // namespace NorvaLabSettings

#undef LOCTEXT_NAMESPACE
