// The Waterfront showroom: the map the product names carries every camera
// and subject of the setting showcase, the floor marks, the props, the menu
// camera and the floors of the footstep surfaces, laid out for the tour's
// walks; and pictures of it from every camera before and after the marks
// turn cyan.

#include "Marker/NorvaLabSettingsMarkerSubsystem.h"
#include "NorvaLabSettingsProduct.h"
#include "NorvaLabSettingsTestTypes.h"
#include "Showroom/NorvaLabSettingsShowroom.h"
#include "Showroom/NorvaLabSettingsShowroomProps.h"

#include "Camera/CameraActor.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/CodeMap.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "EngineUtils.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "GameWindowFacts.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformTime.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "AudioDevice.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/MaterialInterface.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "PhysicalMaterials/PhysicalMaterial.h"
#include "SlateCairoRenderer.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Subtitles/NorvaSettingsSubtitleDisplaySubsystem.h"
#include "Sound/SoundWave.h"
#include "Sound/SoundWaveProcedural.h"
#include "Subtitles/NorvaSettingsSubtitleSubsystem.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Internal/SoftObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

/** The places of the setting showcase: each area's camera, and for each thing to watch its closer camera and its subject. */
const TCHAR* const AreaCameras[] = {TEXT("C1_Hero"), TEXT("C2_Waterfront"), TEXT("C3_RoomFloor"), TEXT("C4_Board"), TEXT("C5_Viewpoint"),
	TEXT("C6_Cables"), TEXT("C7_Promenade"), TEXT("C11_Room"), TEXT("C12_Shadows"), TEXT("C13_Sculpture")};
const TCHAR* const Targets[] = {TEXT("WhiteWall"), TEXT("GlossyFloor"), TEXT("LatticeShadow"), TEXT("SkylightBeam"), TEXT("FarStreetLights"),
	TEXT("Sun"), TEXT("CableScreen"), TEXT("FloorGridFar"), TEXT("Rings"), TEXT("Clouds"), TEXT("LegBackground"), TEXT("LightPanels"),
	TEXT("ColourBoard"), TEXT("PavilionShade"), TEXT("FloorMarks")};

TArray<AActor*> Tagged(UWorld* World, FName Tag)
{
	TArray<AActor*> Found;
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		if (It->ActorHasTag(Tag))
		{
			Found.Add(*It);
		}
	}
	return Found;
}

/** Every camera to look through: the menu's, the areas', the closer ones. */
TArray<FString> AllCameraTags()
{
	TArray<FString> Tags = {TEXT("NorvaLabMenuCamera")};
	for (const TCHAR* Area : AreaCameras)
	{
		Tags.Add(Area);
	}
	for (const TCHAR* Target : Targets)
	{
		Tags.Add(FString(TEXT("D_")) + Target);
	}
	return Tags;
}
} // namespace

/** The engine started in the showroom. */
class NorvaLabSettingsShowroomTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EngineTestState::Reset();
		Project = MakeUnique<FScopedTestProject>();
		Defaults = MakeUnique<FNorvaLabSettingsScopedDefaults>();
		Defaults->Settings->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Off;
		Defaults->Settings->Collection = TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath(NorvaLabSettings::CollectionPath));
	}
	void TearDown() override
	{
		Loop.Exit();
		Defaults.Reset();
		Project.Reset();
		EngineTestState::Reset();
	}
	bool Start()
	{
		FEngineLoop::FInitOptions Options;
		Options.Map = FPackageName::ObjectPathToPackageName(NorvaLabSettings::BackdropPath);
		return Loop.Init(Options);
	}
	UWorld* World() const { return Loop.GetGameInstance()->GetWorld(); }

	TUniquePtr<FScopedTestProject> Project;
	TUniquePtr<FNorvaLabSettingsScopedDefaults> Defaults;
	FEngineLoop Loop;
};

TEST_F(NorvaLabSettingsShowroomTest, TheBackdropCarriesEveryPlaceOfTheShowcase)
{
	ASSERT_TRUE(NorvaMaps::IsMapPackage(NorvaLabSettings::BackdropPath));
	ASSERT_TRUE(Start());
	ASSERT_TRUE(World()->GetPackage()->GetName() == FPackageName::ObjectPathToPackageName(NorvaLabSettings::BackdropPath));
	for (const FString& Tag : AllCameraTags())
	{
		const TArray<AActor*> Cameras = Tagged(World(), FName(*Tag));
		ASSERT_EQ(Cameras.Num(), 1) << *Tag;
		EXPECT_TRUE(Cameras[0]->IsA<ACameraActor>()) << *Tag;
	}
	for (const TCHAR* Target : Targets)
	{
		const FString Subject = FString(TEXT("S_")) + Target;
		const TArray<AActor*> Subjects = Tagged(World(), FName(*Subject));
		ASSERT_EQ(Subjects.Num(), 1) << *Subject;
		EXPECT_NE(Subjects[0]->FindComponentByClass<UStaticMeshComponent>(), nullptr) << *Subject << " is something to see";
	}
	// Eight marks, one per tag, each with the colour parameter the marker setting paints, orange to start with.
	for (const FName& Tag : NorvaLabSettings::GetMarkerTags())
	{
		const TArray<AActor*> Marks = Tagged(World(), Tag);
		ASSERT_EQ(Marks.Num(), 1) << Tag.ToString();
		const UStaticMeshComponent* Mesh = Marks[0]->FindComponentByClass<UStaticMeshComponent>();
		ASSERT_TRUE(Mesh && Mesh->GetNumMaterials() > 0 && Mesh->GetMaterial(0)) << Tag.ToString();
		FLinearColor Colour;
		ASSERT_TRUE(Mesh->GetMaterial(0)->GetVectorParameterValue(NorvaLabSettings::MarkerColourParameter, Colour));
		EXPECT_TRUE(Colour.Equals(NorvaLabSettings::GetMarkerColour(FName(TEXT("Orange"))), 1e-4f));
	}
	// The props: a post that reads, a sculpture that turns.
	int32 Posts = 0;
	int32 Turning = 0;
	for (TActorIterator<AActor> It(World()); It; ++It)
	{
		if (const ANorvaLabSettingsAnnouncementPost* Post = Cast<ANorvaLabSettingsAnnouncementPost>(*It))
		{
			++Posts;
			ASSERT_NE(Post->VoiceLine, nullptr);
			EXPECT_NE(Post->VoiceLine->Sound, nullptr);
			EXPECT_GE(Post->VoiceLine->Cues.Num(), 2);
		}
		if (const ANorvaLabSettingsTurningMesh* Mesh = Cast<ANorvaLabSettingsTurningMesh>(*It))
		{
			Turning += Mesh->DegreesPerSecond != 0.f ? 1 : 0;
		}
	}
	EXPECT_EQ(Posts, 1);
	EXPECT_GE(Turning, 1);
}

// The reading's voice: syllables at speaking pitch, every seventh a pause, as a recorded wave (every play of the
// reading starts from its first sample, where a queued wave is used up by its first play), each sample within
// one step of the voice's formula.
TEST(NorvaLabSettingsShowroomReading, TheReadingIsTheSyllableVoiceFromItsFirstSampleOnEveryPlay)
{
	const UNorvaLabSettingsVoiceLine* Line = NorvaLabSettings::GetShowroomReading();
	ASSERT_NE(Line, nullptr);
	const USoundWave* Wave = Cast<USoundWave>(Line->Sound);
	ASSERT_NE(Wave, nullptr);
	EXPECT_EQ(Cast<USoundWaveProcedural>(Line->Sound), nullptr);
	const int32 Rate = Wave->GetSampleRateForCurrentPlatform();
	ASSERT_EQ(Rate, 48000);
	EXPECT_EQ(Wave->NumChannels, 1);
	const int32 Count = int32(7.5 * Rate);
	ASSERT_NE(Wave->RawPCMData, nullptr);
	ASSERT_EQ(Wave->RawPCMDataSize, Count * 2);
	const double Pi = 3.14159265358979323846;
	int32 Worst = 0;
	int32 Loudest = 0;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const double T = double(Index) / Rate;
		const int32 Number = int32(T / 0.22);
		const double Phase = (T - Number * 0.22) / 0.22;
		const double Envelope = Number % 7 == 6 ? 0.0 : FMath::Sin(Pi * Phase) * FMath::Sin(Pi * Phase);
		const double Pitch = 150.0 + 30.0 * FMath::Sin(Number * 1.7) + 12.0 * Phase;
		const double Voice = 0.55 * FMath::Sin(2.0 * Pi * Pitch * T) + 0.3 * FMath::Sin(4.0 * Pi * Pitch * T) + 0.15 * FMath::Sin(6.0 * Pi * Pitch * T);
		const int32 Expected = int16(FMath::Clamp(Voice * Envelope * 0.5, -1.0, 1.0) * 32767.0);
		const int32 Made = int16(uint16(Wave->RawPCMData[Index * 2]) | uint16(Wave->RawPCMData[Index * 2 + 1]) << 8);
		Worst = FMath::Max(Worst, FMath::Abs(Made - Expected));
		Loudest = FMath::Max(Loudest, FMath::Abs(Made));
	}
	EXPECT_LE(Worst, 1);
	EXPECT_GT(Loudest, 8000);
}

TEST_F(NorvaLabSettingsShowroomTest, TheToursWalksAndTheFootstepSurfacesAreWhereTheyAreNeeded)
{
	ASSERT_TRUE(Start());
	APlayerController* PC = Loop.GetGameInstance()->GetFirstLocalPlayerController();
	ASSERT_NE(PC, nullptr);
	// One start, facing +X: walking forward reaches the mark between the posts.
	TArray<APlayerStart*> Starts;
	for (TActorIterator<APlayerStart> It(World()); It; ++It)
	{
		Starts.Add(*It);
	}
	ASSERT_EQ(Starts.Num(), 1);
	const FVector Start = Starts[0]->GetActorLocation();
	EXPECT_NEAR(Starts[0]->GetActorRotation().Yaw, 0.0, 1e-6);
	const FVector Posts = Tagged(World(), FName(TEXT("M7")))[0]->GetActorLocation();
	EXPECT_NEAR(Posts.Y, Start.Y, 1.0);
	EXPECT_GT(Posts.X, Start.X + 300.0);
	// From where that walk stops (100 short of the mark), walking right (+Y) passes the board's mark within reach.
	const FVector Board = Tagged(World(), FName(TEXT("M3")))[0]->GetActorLocation();
	EXPECT_LT(FMath::Abs(Board.X - (Posts.X - 100.0)), 50.0);
	EXPECT_GT(Board.Y, Posts.Y + 200.0);
	// Where that walk stops, and on the mark itself, Interact's look straight on (300 cm) meets the reading post.
	for (const double Short : {100.0, 0.0})
	{
		const FVector Eye(Posts.X - Short, Posts.Y, 160.0);
		FHitResult Ahead;
		ASSERT_TRUE(World()->LineTraceSingleByChannel(Ahead, Eye, Eye + FVector(300.0, 0.0, 0.0), ECC_Visibility, FCollisionQueryParams()))
			<< Short << " short of the mark";
		EXPECT_TRUE(Cast<ANorvaLabSettingsAnnouncementPost>(Ahead.GetActor())) << Short << " short of the mark";
	}
	for (const AActor* Post : Tagged(World(), FName(TEXT("S_ColourBoard"))))
	{
		EXPECT_LT(FVector::Dist2D(Post->GetActorLocation(), Board), 800.0) << "the colour board is beside its mark";
	}

	// The hall's floor is stone, the boardwalk's wood: what a step traced down hits.
	const auto SurfaceAt = [this](const FVector& Where, const TCHAR* Path) {
		FHitResult Hit;
		FCollisionQueryParams Params;
		Params.bReturnPhysicalMaterial = true;
		const bool bHit = World()->LineTraceSingleByChannel(Hit, Where + FVector(0.0, 0.0, 50.0), Where - FVector(0.0, 0.0, 50.0), ECC_Visibility, Params);
		EXPECT_TRUE(bHit) << "a floor under " << *Where.ToString();
		EXPECT_NEAR(Hit.ImpactPoint.Z, 0.0, 1.5);
		const UPhysicalMaterial* Surface = Cast<UPhysicalMaterial>(FSoftObjectPath(Path).TryLoad());
		ASSERT_NE(Surface, nullptr) << Path;
		EXPECT_EQ(Hit.PhysMaterial.Get(), Surface) << *Where.ToString();
	};
	SurfaceAt(Start - FVector(0.0, 0.0, 100.0), NorvaLabSettings::StoneSurfacePath);
	SurfaceAt(Tagged(World(), FName(TEXT("M2")))[0]->GetActorLocation() + FVector(0.0, 200.0, -2.0), NorvaLabSettings::StoneSurfacePath);
	SurfaceAt(FVector(-600.0, 0.0, 0.0), NorvaLabSettings::WoodSurfacePath);
	SurfaceAt(FVector(-1000.0, 5000.0, 0.0), NorvaLabSettings::WoodSurfacePath);
}

namespace
{
struct FShot
{
	int32 Width, Height;
};
class NorvaLabSettingsShowroomScreenshot : public NorvaLabSettingsShowroomTest, public ::testing::WithParamInterface<FShot>
{
};
} // namespace

// The showroom from every camera, then again after the marker colour is set to Cyan: the
// marks under the floor-marks camera turn from orange to cyan. Set NORVA_SCREENSHOT_DIR to keep the pictures.
TEST_P(NorvaLabSettingsShowroomScreenshot, EveryCameraSeesItsPlaceAndTheMarksTurnCyan)
{
	const FShot Shot = GetParam();
	FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(Shot.Width, Shot.Height));
	FSlateApplication::Create();
	TSharedPtr<FSlateCairoRenderer> Renderer = FSlateCairoRenderer::Create();
	ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
	FSlateApplication::Get().SetRenderer(Renderer);
	ASSERT_TRUE(Start());
	APlayerController* PC = Loop.GetGameInstance()->GetFirstLocalPlayerController();
	ASSERT_NE(PC, nullptr);
	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));

	/** The picture through each camera; the colour at the middle of the floor-marks view. */
	const auto Pictures = [&](const TCHAR* Phase) {
		FColor MarksCentre;
		for (const FString& Tag : AllCameraTags())
		{
			AActor* Camera = Tagged(World(), FName(*Tag))[0];
			PC->SetViewTarget(Camera);
			Loop.RunFrames(2, 1.0 / 60.0);
			if (!Kept.IsEmpty())
			{
				EXPECT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/showroom-%s-%s-%dx%d.png"), *Kept, *Tag, Phase, Shot.Width, Shot.Height)));
			}
			if (Tag == TEXT("D_FloorMarks"))
			{
				MarksCentre = Renderer->GetPixel(Shot.Width / 2, Shot.Height / 2);
			}
		}
		return MarksCentre;
	};
	const FColor Before = Pictures(TEXT("before"));
	EXPECT_GT(Before.R, Before.B + 60) << "orange";
	// As the console's norva.settings.set does (the demo shows that road): the value through the player's view.
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Loop.GetGameInstance()->GetFirstGamePlayer());
	ASSERT_TRUE(Settings && Settings->GetPlayerView());
	FNorvaSettingsPlayerView& View = *Settings->GetPlayerView();
	ASSERT_TRUE(View.SetValue(View.FindSetting(NorvaLabSettings::GetMarkerColourTag()), TEXT("Cyan")));
	const FColor After = Pictures(TEXT("after"));
	EXPECT_GT(After.B, After.R + 60) << "cyan";
	EXPECT_GT(After.G, After.R + 60) << "cyan";
	Loop.Exit();
	FSlateApplication::Get().SetRenderer(nullptr);
	FSlateApplication::Shutdown();
}

// A speaker post's reading in the showroom: its first line on the subtitle display and its voice in the main output, kept
// as a WAV file (what the demo's -AudioCapture writes). Set NORVA_SCREENSHOT_DIR to keep the picture and the sound.
TEST_P(NorvaLabSettingsShowroomScreenshot, APostsReadingIsShownAndHeard)
{
	// The subtitles keep the platform's time: it moves with the frames, however slowly they are drawn.
	FScopedTestClock Clock;
	const FShot Shot = GetParam();
	FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(Shot.Width, Shot.Height));
	FSlateApplication::Create();
	if (FModuleManager::Get().ModuleExists(TEXT("NorvaSettingsUI")))
	{
		FModuleManager::Get().LoadModule("NorvaSettingsUI");
	}
	TSharedPtr<FSlateCairoRenderer> Renderer = FSlateCairoRenderer::Create();
	ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
	FSlateApplication::Get().SetRenderer(Renderer);
	ASSERT_TRUE(Start());
	APlayerController* PC = Loop.GetGameInstance()->GetFirstLocalPlayerController();
	ASSERT_NE(PC, nullptr);
	PC->SetViewTarget(Tagged(World(), FName(TEXT("D_FloorMarks")))[0]);
	ANorvaLabSettingsAnnouncementPost* Post = nullptr;
	for (TActorIterator<ANorvaLabSettingsAnnouncementPost> It(World()); It && !Post; ++It)
	{
		Post = *It;
	}
	ASSERT_NE(Post, nullptr);
	FAudioDevice* Device = World()->GetAudioDevice().GetAudioDevice();
	ASSERT_NE(Device, nullptr);
	Device->StartRecordingOutput();
	Post->Interact(nullptr);
	Loop.RunFrames(60, 1.0 / 30.0);

	const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
	if (!Kept.IsEmpty())
	{
		EXPECT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/showroom-reading-%dx%d.png"), *Kept, Shot.Width, Shot.Height)));
	}
	UNorvaSettingsSubtitleSubsystem* Subtitles = Loop.GetGameInstance()->GetSubsystem<UNorvaSettingsSubtitleSubsystem>();
	ASSERT_NE(Subtitles, nullptr);
	ASSERT_FALSE(Subtitles->GetLines().IsEmpty());
	EXPECT_EQ(Subtitles->GetLines()[0].Text.ToString(), Post->VoiceLine->Cues[0].Text.ToString());
	EXPECT_EQ(Subtitles->GetLines()[0].Speaker.ToString(), Post->VoiceLine->Speaker.ToString());
	UNorvaSettingsSubtitleDisplaySubsystem* Display = Loop.GetGameInstance()->GetSubsystem<UNorvaSettingsSubtitleDisplaySubsystem>();
	ASSERT_NE(Display, nullptr);
	EXPECT_TRUE(Display->IsDisplayShown());

	// Two seconds of the voice: it is no silence.
	const FString Wave = (Kept.IsEmpty() ? FPaths::ProjectSavedDir() : Kept + TEXT("/")) + FString::Printf(TEXT("showroom-reading-%dx%d.wav"), Shot.Width, Shot.Height);
	ASSERT_TRUE(Device->StopRecordingOutput(Wave));
	TArray<uint8> Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, Wave));
	ASSERT_GT(Bytes.Num(), 44 + 48000 * 2 * 2);
	int32 Loudest = 0;
	for (int32 Index = 44; Index + 1 < Bytes.Num(); Index += 2)
	{
		Loudest = FMath::Max(Loudest, FMath::Abs(int32(int16(uint16(Bytes[Index]) | (uint16(Bytes[Index + 1]) << 8)))));
	}
	EXPECT_GT(Loudest, 2000);
	Loop.Exit();
	FModuleManager::Get().UnloadModule("NorvaSettingsUI");
	FSlateApplication::Get().SetRenderer(nullptr);
	FSlateApplication::Shutdown();
}

INSTANTIATE_TEST_SUITE_P(NorvaLabSettings, NorvaLabSettingsShowroomScreenshot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}),
	[](const ::testing::TestParamInfo<FShot>& Info) { return std::to_string(Info.param.Width) + "x" + std::to_string(Info.param.Height); });
