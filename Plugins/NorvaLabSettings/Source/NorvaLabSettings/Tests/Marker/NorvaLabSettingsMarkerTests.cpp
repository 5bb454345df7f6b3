// The Marker Colour setting paints the floor marks of its game instance's
// worlds, the swatch row shows the colour beside the value, and the server
// policy caps the field of view clients ask for.

#include "Marker/NorvaLabSettingsMarker.h"
#include "Marker/NorvaLabSettingsMarkerSubsystem.h"
#include "NorvaLabSettingsProduct.h"
#include "NorvaLabSettingsTestTypes.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/CodeMap.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "EngineUtils.h"
#include "Framework/Application/SlateApplication.h"
#include "GameWindowFacts.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

namespace
{
const FString MarksMap = TEXT("/Game/LabMarkerTests/Marks");
const FName Colour(TEXT("Colour"));
const FLinearColor Grey(0.5f, 0.5f, 0.5f);

UMaterial* GetMarkMaterial()
{
	static UMaterial* Material = [] {
		UMaterial* Made = NewObject<UMaterial>(GetTransientPackage(), UMaterial::StaticClass(), FName(TEXT("LabMarkerTestMaterial")));
		Made->SetVectorParameterDefault(FName(TEXT("Colour")), FLinearColor(0.5f, 0.5f, 0.5f));
		Made->AddToRoot();
		return Made;
	}();
	return Material;
}

AStaticMeshActor* SpawnMark(UWorld& World, const TCHAR* Name, TArray<FName> Tags, bool bMesh, bool bMaterial)
{
	FActorSpawnParameters Params;
	Params.Name = FName(Name);
	Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	AStaticMeshActor* Actor = World.SpawnActor<AStaticMeshActor>(FVector::ZeroVector, FRotator::ZeroRotator, Params);
	if (!Actor)
	{
		return nullptr;
	}
	Actor->Tags = Tags;
	if (bMesh)
	{
		UStaticMesh* Mesh = NewObject<UStaticMesh>(Actor);
		Mesh->SetBoxExtent(FVector(50.0, 50.0, 1.0));
		if (bMaterial)
		{
			Mesh->AddMaterial(GetMarkMaterial());
		}
		Actor->GetStaticMeshComponent()->SetStaticMesh(Mesh);
	}
	return Actor;
}

/** Marks of every kind the painter meets: plain, tagged twice, without a mesh, without a material, and an actor that is no mark. */
void BuildMarks(UWorld& World)
{
	SpawnMark(World, TEXT("Plain"), {FName(TEXT("M8"))}, true, true);
	SpawnMark(World, TEXT("Twice"), {FName(TEXT("M1")), FName(TEXT("M2"))}, true, true);
	SpawnMark(World, TEXT("NoMesh"), {FName(TEXT("M3"))}, false, false);
	SpawnMark(World, TEXT("NoMaterial"), {FName(TEXT("M4"))}, true, false);
	SpawnMark(World, TEXT("Other"), {FName(TEXT("M9"))}, true, true);
}

AActor* FindActor(UWorld* World, const TCHAR* Name)
{
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		if (It->GetFName() == FName(Name))
		{
			return *It;
		}
	}
	return nullptr;
}

/** The colour slot 0 shows; grey for a mark left alone, "none" without a material. */
FString ColourOf(UWorld* World, const TCHAR* Name)
{
	AActor* Actor = FindActor(World, Name);
	UStaticMeshComponent* Mesh = Actor ? Actor->FindComponentByClass<UStaticMeshComponent>() : nullptr;
	UMaterialInterface* Material = Mesh && Mesh->GetNumMaterials() > 0 ? Mesh->GetMaterial(0) : nullptr;
	FLinearColor Value;
	if (!Material || !Material->GetVectorParameterValue(FName(TEXT("Colour")), Value))
	{
		return TEXT("none");
	}
	if (Value.Equals(NorvaLabSettings::GetMarkerColour(FName(TEXT("Cyan"))), 1e-4f))
	{
		return TEXT("cyan");
	}
	if (Value.Equals(NorvaLabSettings::GetMarkerColour(FName(TEXT("White"))), 1e-4f))
	{
		return TEXT("white");
	}
	if (Value.Equals(NorvaLabSettings::GetMarkerColour(FName(TEXT("Orange"))), 1e-4f))
	{
		return TEXT("orange");
	}
	return Value.Equals(FLinearColor(0.5f, 0.5f, 0.5f), 1e-4f) ? TEXT("grey") : Value.ToString();
}
} // namespace

TEST(NorvaLabSettingsMarkerColours, TableDecodesFromSRGB)
{
	struct FCase
	{
		const char* Id;
		FColor SRGB;
	};
	const FCase Cases[] = {{"White", FColor(0xF0, 0xEF, 0xF2)}, {"Cyan", FColor(0x5C, 0xE1, 0xE6)}, {"Orange", FColor(0xFF, 0x60, 0x00)},
		{"Purple", FColor(0xFF, 0x60, 0x00)}, {"", FColor(0xFF, 0x60, 0x00)}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Id);
		const FLinearColor Colour = NorvaLabSettings::GetMarkerColour(*Case.Id ? FName(Case.Id) : NAME_None);
		const FLinearColor Expected = FLinearColor::FromSRGBColor(Case.SRGB);
		EXPECT_TRUE(Colour.Equals(Expected, 1e-6f)) << Colour.ToString();
		EXPECT_EQ(Colour.A, 1.f);
	}
	// sRGB decoding, not a plain division: the cyan's red channel 0x5C is about 0.107 in linear light.
	EXPECT_NEAR(NorvaLabSettings::GetMarkerColour(FName(TEXT("Cyan"))).R, 0.107f, 0.002f);
}

/** The showcase's collection and a map of marks, with the engine started in it. */
class NorvaLabSettingsMarkerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EngineTestState::Reset();
		Project = MakeUnique<FScopedTestProject>();
		Defaults = MakeUnique<FNorvaLabSettingsScopedDefaults>();
		Defaults->Settings->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Off;
		Defaults->Settings->Collection = TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath(NorvaLabSettings::CollectionPath));
		if (!NorvaMaps::IsMapPackage(MarksMap))
		{
			NorvaMaps::RegisterMap(MarksMap, &BuildMarks);
		}
		FEngineLoop::FInitOptions Options;
		Options.Map = MarksMap;
		ASSERT_TRUE(Loop.Init(Options));
		Markers = Loop.GetGameInstance()->GetSubsystem<UNorvaLabSettingsMarkerSubsystem>();
		ASSERT_NE(Markers, nullptr);
	}
	void TearDown() override
	{
		Loop.Exit();
		Defaults.Reset();
		Project.Reset();
		EngineTestState::Reset();
	}
	UWorld* World() const { return Loop.GetGameInstance()->GetWorld(); }
	FNorvaSettingsPlayerView* View() const
	{
		UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Loop.GetGameInstance()->GetFirstGamePlayer());
		return Settings ? Settings->GetPlayerView() : nullptr;
	}
	TArray<FString> Colours(UWorld* InWorld) const
	{
		TArray<FString> Out;
		for (const TCHAR* Name : {TEXT("Plain"), TEXT("Twice"), TEXT("NoMesh"), TEXT("NoMaterial"), TEXT("Other")})
		{
			Out.Add(ColourOf(InWorld, Name));
		}
		return Out;
	}

	TUniquePtr<FScopedTestProject> Project;
	TUniquePtr<FNorvaLabSettingsScopedDefaults> Defaults;
	FEngineLoop Loop;
	UNorvaLabSettingsMarkerSubsystem* Markers = nullptr;
};

TEST_F(NorvaLabSettingsMarkerTest, ApplyingPaintsEveryMarkOfTheGameInstanceWorldsOnce)
{
	// The map's marks start orange as the world initialises its actors; what is no mark keeps its own colour.
	EXPECT_EQ(Markers->GetCurrentColour(), FName(TEXT("Orange")));
	EXPECT_EQ(Colours(World()), (TArray<FString>{"orange", "orange", "none", "none", "grey"}));

	// Through the framework: the setting is the collection's, shared and immediate, and its binding paints at once.
	FNorvaSettingsPlayerView* PlayerView = View();
	ASSERT_NE(PlayerView, nullptr);
	UNorvaSetting* Marker = PlayerView->FindSetting(NorvaLabSettings::GetMarkerColourTag());
	ASSERT_NE(Marker, nullptr);
	ASSERT_TRUE(PlayerView->SetValue(Marker, TEXT("Cyan")));
	EXPECT_EQ(Markers->GetCurrentColour(), FName(TEXT("Cyan")));
	EXPECT_EQ(Colours(World()), (TArray<FString>{"cyan", "cyan", "none", "none", "grey"}));
	// Each mark is listed once, the one with two tags too; those without a mesh or material are skipped.
	EXPECT_EQ(Markers->PaintMarks(*World()), 2);

	// A value that is no option paints orange.
	FNorvaSettingContext Context;
	Context.GameInstance = Loop.GetGameInstance();
	Marker->GetBinding()->ApplyValue(Context, TEXT("Purple"));
	EXPECT_EQ(Colours(World()), (TArray<FString>{"orange", "orange", "none", "none", "grey"}));

	// A level loaded later starts in the colour last applied.
	Marker->GetBinding()->ApplyValue(Context, TEXT("White"));
	UGameplayStatics::OpenLevel(World(), FName(MarksMap));
	const UWorld* Before = World();
	Loop.RunFrames(2, 1.0 / 60.0);
	ASSERT_NE(World(), Before);
	EXPECT_EQ(Colours(World()), (TArray<FString>{"white", "white", "none", "none", "grey"}));

	// Another game instance's world is its own subsystem's business.
	UGameInstance* Other = NewObject<UGameInstance>(GetTransientPackage());
	UWorld* OtherWorld = UWorld::CreateWorld(EWorldType::Game, false);
	OtherWorld->SetGameInstance(Other);
	BuildMarks(*OtherWorld);
	FWorldDelegates::OnWorldInitializedActors.Broadcast(OtherWorld);
	EXPECT_EQ(Colours(OtherWorld), (TArray<FString>{"grey", "grey", "none", "none", "grey"}));
	OtherWorld->DestroyWorld(false);
}

TEST_F(NorvaLabSettingsMarkerTest, WithoutItsSubsystemApplyingChangesNothing)
{
	FNorvaSettingContext Context;
	UNorvaLabSettingsMarkerBinding* Binding = NewObject<UNorvaLabSettingsMarkerBinding>();
	Binding->ApplyValue(Context, TEXT("Cyan"));
	EXPECT_EQ(Markers->GetCurrentColour(), FName(TEXT("Orange")));
	EXPECT_EQ(Colours(World()), (TArray<FString>{"orange", "orange", "none", "none", "grey"}));
}
