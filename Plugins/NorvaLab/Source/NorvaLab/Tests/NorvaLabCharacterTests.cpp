// The character and its footsteps on the test level: stride timing, sound
// picks, landing, 2D and placed steps, the set of the loaded level's product;
// look limits, sprint and crouch, the saved-move flag, the aim zoom, the
// eye height across crouching and the focus trace; the keys the tour's
// scripts press, through Slate and the default mapping context.

#include "Footsteps/NorvaLabFootsteps.h"
#include "Game/NorvaLabCameraEffects.h"
#include "Game/NorvaLabCharacter.h"
#include "Game/NorvaLabCharacterMovement.h"
#include "NorvaLabCharacterTestTypes.h"
#include "NorvaLabGameTestFixture.h"
#include "NorvaLabTestTypes.h"
#include "Products/NorvaLabProductSubsystem.h"

#include "AudioDevice.h"
#include "AudioDeviceManager.h"
#include "Camera/CameraModifier_CameraShake.h"
#include "Camera/PlayerCameraManager.h"
#include "Components/CameraComponent.h"
#include "Components/CapsuleComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/HitResult.h"
#include "EngineLoop.h"
#include "EnhancedInputComponent.h"
#include "Framework/Application/SlateApplication.h"
#include "Game/NorvaLabPlayerController.h"
#include "Logging/MessageLog.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "InputActionValue.h"
#include "Sound/SoundWave.h"
#include "TestLevel/TestLevel.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
// Runs a real engine loop with the test level in its world. SetUp only prepares; a case calls
// Start, or Loop.Init with its own options, so it can still change flags, products or settings
// before the world exists.
class NorvaLabCharacterTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The audio device manager gives the world its device when the world starts; it is made on first
		// use, and nothing else in this program may have used it (an optimised link leaves it out then).
		FAudioDeviceManager::Get();
		// Some cases start in the test level's map, which exists once registered.
		NorvaTestLevel::Register();
		// Added before the loop starts because the world is created during Init. The flag is read
		// when a world appears, not here, so a case can still clear it in its body.
		PlaceLevel = FWorldDelegates::OnPostWorldInitialization.AddLambda(
			[this](UWorld* World, const UWorld::InitializationValues) {
				if (bPlaceLevel)
				{
					Actors = NorvaTestLevel::SpawnTestLevel(*World);
				}
			});
		// Three sounds are the fewest that let a pick avoid the last two. Strong pointers keep
		// them from garbage collection while no played or stored reference does.
		for (int32 Index = 0; Index < 3; ++Index)
		{
			Sounds.Add(TStrongObjectPtr<USoundWave>(NewObject<USoundWave>(GetTransientPackage())));
		}
		Set.Reset(NewObject<UNorvaLabFootstepSet>());
		// The fallback serves ground that no surface entry matches. With one sound in it, a pick
		// has a single possible result until a case adds more.
		Set->Fallback.Name = "Fallback";
		Set->Fallback.Steps.Add(Sounds[0].Get());
	}
	void TearDown() override
	{
		// The engine exits first, so its world is gone before the hook and the products are taken
		// away. Some cases have already called Exit themselves, so a second call has to be
		// accepted.
		Loop.Exit();
		FWorldDelegates::OnPostWorldInitialization.Remove(PlaceLevel);
		for (UClass* Class : Registered)
		{
			NorvaLab::UnregisterProduct(Class);
		}
		// The struct is static, so paths and sets left in it would reach the next case.
		FNorvaLabTestFootstepProducts::Get() = FNorvaLabTestFootstepProducts();
	}
	// Gives false when the engine does not start or when no character of the expected class is
	// possessed after two frames. Callers assert on it, since the helpers below dereference the
	// player.
	bool Start()
	{
		FEngineLoop::FInitOptions Options;
		Options.GameModeClass = ANorvaLabTestGameMode::StaticClass();
		if (!Loop.Init(Options))
		{
			return false;
		}
		Frames(2, 0.05);
		return Player() != nullptr;
	}
	APlayerController* Controller() const
	{
		ULocalPlayer* Local = Loop.GetGameInstance()->GetLocalPlayerByIndex(0);
		return Local ? Local->GetPlayerController(nullptr) : nullptr;
	}
	ANorvaLabCharacter* Player() const { return Controller() ? Cast<ANorvaLabCharacter>(Controller()->GetPawn()) : nullptr; }
	// Needs a player: the pawn is dereferenced without a check, so call it only after Start has
	// succeeded.
	UNorvaLabCharacterMovement* Movement() const { return Cast<UNorvaLabCharacterMovement>(Player()->GetCharacterMovement()); }
	void Frames(int32 Count, double Seconds = 0.05)
	{
		for (int32 Frame = 0; Frame < Count; ++Frame)
		{
			// The step is passed in, so simulated time is exactly Count times Seconds whatever the
			// machine's speed; the fade, blend and focus cases rely on that.
			Loop.Tick(Seconds);
		}
	}
	/** A character no controller owns (another player's, for the footsteps), standing on the stone floor. */
	ANorvaLabCharacter* SpawnOther()
	{
		ANorvaLabCharacter* Other = Loop.GetWorld()->SpawnActor<ANorvaLabCharacter>(NorvaTestLevel::StoneFloorPoint + FVector(0.0, 0.0, 92.0), FRotator::ZeroRotator);
		Frames(1);
		return Other;
	}
	FAudioDevice* Device() const { return Loop.GetWorld()->GetAudioDevice().GetAudioDevice(); }
	void Register(UClass* Class)
	{
		Registered.Add(Class);
		NorvaLab::RegisterProduct(Class);
	}
	/** Ticks only the footsteps while the character's movement reports that speed (the world does not move it). */
	static void Travel(UNorvaLabFootsteps& Steps, UCharacterMovementComponent& Movement, float Speed, float Units)
	{
		// The tick lasts Units / Speed seconds, so that speed times time gives the distance asked
		// for: 98 units at 360 take about 0.272 s. At speed 0 Units is ignored and a fixed 0.05 s
		// avoids a division by zero.
		Movement.Velocity = FVector(Speed, 0.0, 0.0);
		Steps.TickComponent(Speed > 0.f ? Units / Speed : 0.05f, LEVELTICK_All, nullptr);
	}

	// Selects the Enhanced Input classes for the player. Declared before the loop, so the file
	// exists before the engine can start and is removed after the loop is destroyed.
	FScopedTestProject Project{{"Project/Config/DefaultInput.ini", "[/Script/Engine.InputSettings]\n"
																	 "DefaultPlayerInputClass=/Script/EnhancedInput.EnhancedPlayerInput\n"
																	 "DefaultInputComponentClass=/Script/EnhancedInput.EnhancedInputComponent\n"}};
	FScopedGameSettings Settings;
	NorvaTestLevel::FTestLevelActors Actors;
	/** Off when the test opens the test map itself. */
	bool bPlaceLevel = true;
	FDelegateHandle PlaceLevel;
	FEngineLoop Loop;
	TArray<UClass*> Registered;
	TArray<TStrongObjectPtr<USoundWave>> Sounds;
	TStrongObjectPtr<UNorvaLabFootstepSet> Set;
};
} // namespace

TEST_F(NorvaLabCharacterTest, WalkingStepsComeAfterHalfAStrideThenEveryStrideAndNotBelowTheMinimumSpeed)
{
	ASSERT_TRUE(Start());
	ANorvaLabCharacter* Pawn = Player();
	UNorvaLabFootsteps& Steps = *Pawn->Footsteps;
	Steps.SetFootstepSet(Set.Get());
	UCharacterMovementComponent& Move = *Pawn->GetCharacterMovement();
	ASSERT_TRUE(Move.IsMovingOnGround());
	EXPECT_EQ(Steps.GetGait(), ENorvaLabGait::Walking);

	// 360 units per second for 0.55 s: a stride of 198, the first step 99 units in.
	Travel(Steps, Move, 360.f, 98.f);
	EXPECT_EQ(Steps.GetStepCount(), 0);
	// Now 100 units in, past the 99 of the first step.
	Travel(Steps, Move, 360.f, 2.f);
	EXPECT_EQ(Steps.GetStepCount(), 1) << "at 99 units";
	// Now 296 units in, still short of the second step at 99 + 198 = 297; the next 2 units pass
	// it.
	Travel(Steps, Move, 360.f, 196.f);
	EXPECT_EQ(Steps.GetStepCount(), 1);
	Travel(Steps, Move, 360.f, 2.f);
	EXPECT_EQ(Steps.GetStepCount(), 2) << "198 units after the first";

	// Slower than 50 units per second: no steps, and the run ends.
	for (int32 Tick = 0; Tick < 100; ++Tick)
	{
		Travel(Steps, Move, 49.f, 40.f);
	}
	EXPECT_EQ(Steps.GetStepCount(), 2);
	// The two stretches of 98 units would make 196 and pass 99 if the pause did not clear the
	// distance. The 2 units after them then bring the new run to 100 and give the step.
	Travel(Steps, Move, 360.f, 98.f);
	Travel(Steps, Move, 0.f, 0.f);
	Travel(Steps, Move, 360.f, 98.f);
	EXPECT_EQ(Steps.GetStepCount(), 2) << "standing still starts the next run at half a stride again";
	Travel(Steps, Move, 360.f, 2.f);
	EXPECT_EQ(Steps.GetStepCount(), 3);
	EXPECT_FALSE(Steps.LastStep.bLanding);
	EXPECT_EQ(Steps.LastStep.Gait, ENorvaLabGait::Walking);
	EXPECT_NEAR(Steps.LastStep.Decibels, 0.f, Set->VolumeVariation + 1e-4f) << "walking steps play at 0 dB give or take the spread";
	// Decibels become a linear factor by 10^(dB / 20): 0 dB gives 1, and -6 dB gives about 0.5.
	EXPECT_NEAR(Steps.LastStep.Volume, FMath::Pow(10.f, Steps.LastStep.Decibels / 20.f), 1e-4f);
}

TEST_F(NorvaLabCharacterTest, APickNeverRepeatsOneOfTheLastTwoAndASingleSoundAlwaysPlays)
{
	ASSERT_TRUE(Start());
	UNorvaLabFootsteps& Steps = *Player()->Footsteps;
	Steps.SetFootstepSet(Set.Get());
	// Skipping the last two sounds would leave nothing to pick from a list of one, so the skip has
	// to shrink with the list.
	for (int32 Step = 0; Step < 5; ++Step)
	{
		Steps.PlayStep(ENorvaLabGait::Walking, 0.f, false);
		EXPECT_EQ(Steps.LastStep.Sound, Sounds[0].Get()) << "one sound: the skip is limited to 0";
	}
	Set->Fallback.Steps = {Sounds[0].Get(), Sounds[1].Get(), Sounds[2].Get()};
	// The set is handed over again after its list was edited, so the picks start from the new
	// three sounds.
	Steps.SetFootstepSet(Set.Get());
	TArray<USoundBase*> Played;
	for (int32 Step = 0; Step < 60; ++Step)
	{
		Steps.PlayStep(ENorvaLabGait::Walking, 0.f, false);
		Played.Add(Steps.LastStep.Sound);
	}
	// With three sounds and two barred, one choice is left once two have played, so a single wrong
	// pick shows up here. The loop starts at 2 because it looks two entries back.
	for (int32 Index = 2; Index < Played.Num(); ++Index)
	{
		EXPECT_NE(Played[Index], Played[Index - 1]) << Index;
		EXPECT_NE(Played[Index], Played[Index - 2]) << Index;
	}
}

TEST_F(NorvaLabCharacterTest, LandingStepsAndTheShakeStartAtTheirDrops)
{
	ASSERT_TRUE(Start());
	ANorvaLabCharacter* Pawn = Player();
	UNorvaLabFootsteps& Steps = *Pawn->Footsteps;
	Steps.SetFootstepSet(Set.Get());
	// The limit itself counts: a drop of 49 is silent and one of 50 plays.
	Steps.PlayLandingStep(49.f);
	EXPECT_EQ(Steps.GetStepCount(), 0);
	Steps.PlayLandingStep(50.f);
	ASSERT_EQ(Steps.GetStepCount(), 1);
	EXPECT_TRUE(Steps.LastStep.bLanding);
	EXPECT_NEAR(Steps.LastStep.Decibels, Set->LandingVolume, Set->VolumeVariation + 1e-4f);

	UCameraModifier_CameraShake* Shakes = Controller()->PlayerCameraManager->CachedCameraShakeMod;
	ASSERT_TRUE(Shakes);
	for (const float Drop : {49.f, 50.f})
	{
		// Clears the shake of the drop before, so the count below belongs to this drop alone.
		Shakes->RemoveAllCameraShakes();
		// Entering the falling mode marks where the fall begins. The pawn is then moved down by
		// hand, and since Landed gets an empty hit, the drop has to come from the height lost
		// since that mark.
		Pawn->GetCharacterMovement()->SetMovementMode(MOVE_Falling);
		Pawn->SetActorLocation(Pawn->GetActorLocation() - FVector(0.0, 0.0, Drop));
		Pawn->Landed(FHitResult());
		TArray<FActiveCameraShakeInfo> Active;
		Shakes->GetActiveCameraShakes(Active);
		EXPECT_EQ(Active.Num(), Drop >= 50.f ? 1 : 0) << Drop;
		// Back on the ground, so that the next round enters falling afresh and measures from its
		// own height, not from the first fall's.
		Pawn->GetCharacterMovement()->SetMovementMode(MOVE_Walking);
	}
}

TEST_F(NorvaLabCharacterTest, TheLocalPlayerHearsItsStepsIn2DAndOthersArePlacedAtTheirFeet)
{
	ASSERT_TRUE(Start());
	FNorvaLabFootstepSurface Stone;
	Stone.Name = "Stone";
	// The surface is told by the physical material of the floor below; the fallback's sound would
	// play if this did not match.
	Stone.PhysicalMaterial = NorvaTestLevel::GetStoneMaterial();
	Stone.Steps.Add(Sounds[1].Get());
	Set->Surfaces.Add(Stone);
	UNorvaLabFootsteps& Mine = *Player()->Footsteps;
	Mine.SetFootstepSet(Set.Get());
	// Sounds from the starting frames are dropped, so that entries 0 and 1 below are the two steps
	// played here.
	Device()->ClearPlayedSounds();
	Mine.PlayStep(ENorvaLabGait::Walking, 0.f, false);
	EXPECT_FALSE(Mine.LastStep.bSpatial);
	// A 2D sound has no place in the world, so the location stays at zero instead of holding the
	// feet.
	EXPECT_EQ(Mine.LastStep.Location, FVector::ZeroVector);
	EXPECT_EQ(Mine.LastStep.Surface, FName("Stone")) << "the starts stand on stone";

	ANorvaLabCharacter* Other = SpawnOther();
	ASSERT_TRUE(Other);
	UNorvaLabFootsteps& Theirs = *Other->Footsteps;
	Theirs.SetFootstepSet(Set.Get());
	Theirs.PlayStep(ENorvaLabGait::Walking, 0.f, false);
	EXPECT_TRUE(Theirs.LastStep.bSpatial);
	// An actor's location is the centre of its capsule, so the feet lie one scaled half height
	// below it.
	const FVector Feet = Other->GetActorLocation() - FVector(0.0, 0.0, Other->GetCapsuleComponent()->GetScaledCapsuleHalfHeight());
	EXPECT_NEAR(Theirs.LastStep.Location.Z, Feet.Z, 0.01);
	EXPECT_NEAR(Theirs.LastStep.Location.X, Feet.X, 0.01);

	const TArray<FAudioDevice::FPlayedSound>& Played = Device()->GetPlayedSounds();
	ASSERT_EQ(Played.Num(), 2);
	EXPECT_TRUE(Played[0].bIs2D);
	EXPECT_NEAR(Played[0].VolumeMultiplier, Mine.LastStep.Volume, 1e-5f);
	EXPECT_FALSE(Played[1].bIs2D);
	EXPECT_NEAR(Played[1].Location.Z, Feet.Z, 0.01);
	ASSERT_TRUE(Theirs.OtherPlayersAttenuation);
	// Full volume reaches 100 units and the falloff covers the next 1900, so it ends 2000 units
	// from the feet.
	EXPECT_EQ(Theirs.OtherPlayersAttenuation->Attenuation.AttenuationShapeExtents.X, 100.0);
	EXPECT_EQ(Theirs.OtherPlayersAttenuation->Attenuation.FalloffDistance, 1900.f);
}

TEST_F(NorvaLabCharacterTest, TheSetOfTheProductWhoseBackdropIsLoadedWinsOverTheFirstProductsSet)
{
	// These rounds open the test map itself, so the hook must not place the level a second time.
	bPlaceLevel = false;
	TStrongObjectPtr<UNorvaLabFootstepSet> SetB(NewObject<UNorvaLabFootstepSet>());
	struct FCase
	{
		bool bBackdropB;
		bool bExpectB;
		bool bMissingA;
	};
	// In the first round B's backdrop is the open map, so B wins although it sorts second. In the
	// second neither backdrop matches and A, the first product, supplies the set. In the third A's
	// set cannot be loaded, so the choice moves on to B.
	for (const FCase Case : {FCase{true, true, false}, FCase{false, false, false}, FCase{false, true, true}})
	{
		FNorvaLabTestFootstepProducts& Products = FNorvaLabTestFootstepProducts::Get();
		Products.SetA = Case.bMissingA ? TSoftObjectPtr<UNorvaLabFootstepSet>(FSoftObjectPath(TEXT("/Game/Audio/Gone.Gone"))) : TSoftObjectPtr<UNorvaLabFootstepSet>(Set.Get());
		// A's backdrop never matches the open map, so A can win only by its place in the order.
		Products.BackdropA = TSoftObjectPtr<UWorld>(FSoftObjectPath(TEXT("/Game/Maps/Elsewhere.Elsewhere")));
		Products.SetB = SetB.Get();
		Products.BackdropB = TSoftObjectPtr<UWorld>(FSoftObjectPath(Case.bBackdropB ? NorvaTestLevel::MapObjectPath : FString(TEXT("/Game/Maps/Other.Other"))));
		// Both classes are registered again in each round and stay registered in between, so
		// registering has to accept a class it already knows.
		Register(UNorvaLabTestFootstepProductA::StaticClass());
		Register(UNorvaLabTestFootstepProductB::StaticClass());
		FEngineLoop::FInitOptions Options;
		Options.GameModeClass = ANorvaLabTestGameMode::StaticClass();
		Options.Map = NorvaTestLevel::MapPackage;
		FNorvaSettingsCoreSetupProblemCapture Problems;
		// Capturing starts before Init because the set is chosen while the player comes up, and
		// ends after one frame to include what that frame reports.
		Problems.Begin();
		ASSERT_TRUE(Loop.Init(Options));
		Frames(1);
		Problems.End();
		ASSERT_TRUE(Player());
		EXPECT_EQ(Player()->Footsteps->FootstepSet.Get(), Case.bExpectB ? SetB.Get() : Set.Get()) << Case.bBackdropB;
		bool bReported = false;
		for (const FNorvaSettingsCoreSetupProblem& Problem : Problems.Problems)
		{
			// Other problems may be captured as well, so the loop looks for this exact warning
			// instead of counting entries.
			bReported = bReported
				|| (Problem.Severity == EMessageSeverity::Warning
					&& Problem.Message.ToString()
						   == "Norva Showcase: the footstep set /Game/Audio/Gone.Gone cannot be loaded, so the players' steps are silent.");
		}
		EXPECT_EQ(bReported, Case.bMissingA) << "a set that does not load is a warning, and the next product's set is used";
		EXPECT_TRUE(Player()->Footsteps->IsComponentTickEnabled());
		// The next round needs a new world and player, as the set is looked up while they start.
		Loop.Exit();
	}
}

TEST_F(NorvaLabCharacterTest, LookStopsAtTheLimitAndYawWrapsInsideTheHalfTurn)
{
	ASSERT_TRUE(Start());
	ANorvaLabCharacter* Pawn = Player();
	APlayerController* PC = Controller();
	struct FCase
	{
		FRotator From;
		FVector2D Input;
		double Pitch;
		double Yaw;
	};
	// Pitch 80 + 10 would be 90 and stops at 85; yaw 179 + 2 is 181 and wraps to -179. The last
	// case has no input and still tidies the rotation: pitch 350 reads as -10 and the roll of 5 is
	// removed.
	for (const FCase Case : {FCase{FRotator(80.0, 0.0, 0.0), FVector2D(0.0, 10.0), 85.0, 0.0},
			 FCase{FRotator(-80.0, 0.0, 0.0), FVector2D(0.0, -10.0), -85.0, 0.0}, FCase{FRotator(0.0, 179.0, 0.0), FVector2D(2.0, 0.0), 0.0, -179.0},
			 FCase{FRotator(0.0, -179.0, 0.0), FVector2D(-2.0, 0.0), 0.0, 179.0}, FCase{FRotator(350.0, 10.0, 5.0), FVector2D(0.0, 0.0), -10.0, 10.0}})
	{
		PC->SetControlRotation(Case.From);
		Pawn->Look(FInputActionValue(Case.Input));
		EXPECT_NEAR(PC->GetControlRotation().Pitch, Case.Pitch, 1e-6) << Case.From.Pitch << " " << Case.Input.Y;
		EXPECT_NEAR(PC->GetControlRotation().Yaw, Case.Yaw, 1e-6) << Case.From.Yaw << " " << Case.Input.X;
		EXPECT_EQ(PC->GetControlRotation().Roll, 0.0);
	}
}

TEST_F(NorvaLabCharacterTest, SprintingIsBlockedWhileCrouchedAndResumesOnStanding)
{
	ASSERT_TRUE(Start());
	ANorvaLabCharacter* Pawn = Player();
	UNorvaLabCharacterMovement* Move = Movement();
	ASSERT_TRUE(Move);
	EXPECT_EQ(Move->MaxWalkSpeed, 360.f);
	EXPECT_EQ(Move->GetMaxSpeed(), 360.f);
	Pawn->SetSprinting(true);
	EXPECT_TRUE(Move->IsSprinting());
	EXPECT_EQ(Move->GetMaxSpeed(), 600.f);
	EXPECT_EQ(Pawn->Footsteps->GetGait(), ENorvaLabGait::Sprinting);
	// Crouch only asks for it; the movement component carries it out while ticking, so frames have
	// to pass before bIsCrouched is read. The same holds for UnCrouch.
	Pawn->Crouch();
	Frames(2);
	ASSERT_TRUE(Pawn->bIsCrouched);
	// The wish to sprint and the state are separate: crouching suppresses the state but leaves the
	// wish, so standing up returns to 600 without another SetSprinting call.
	EXPECT_FALSE(Move->IsSprinting()) << "the sprint is still held";
	EXPECT_EQ(Move->GetMaxSpeed(), 180.f);
	EXPECT_EQ(Pawn->Footsteps->GetGait(), ENorvaLabGait::Crouched);
	Pawn->UnCrouch();
	Frames(2);
	ASSERT_FALSE(Pawn->bIsCrouched);
	EXPECT_TRUE(Move->IsSprinting());
	EXPECT_EQ(Move->GetMaxSpeed(), 600.f);
	Pawn->SetSprinting(false);
	EXPECT_FALSE(Move->IsSprinting());
}

TEST_F(NorvaLabCharacterTest, TheSprintTravelsInTheFirstCustomFlagOfTheSavedMoves)
{
	ASSERT_TRUE(Start());
	ANorvaLabCharacter* Pawn = Player();
	UNorvaLabCharacterMovement* Move = Movement();
	FNetworkPredictionData_Client_Character* Data = Move->GetPredictionData_Client_Character();
	ASSERT_TRUE(Data);
	const FSavedMovePtr Sprinting = Data->CreateSavedMove();
	const FSavedMovePtr Walking = Data->CreateSavedMove();
	ASSERT_TRUE(static_cast<FNorvaLabSavedMove*>(Sprinting.Get()));

	// SetMoveFor copies the wish at the moment of the call, so switching it between the two calls
	// gives one move with the flag and one without.
	Move->bWantsToSprint = true;
	Sprinting->SetMoveFor(Pawn, 0.016f, FVector::ZeroVector, *Data);
	Move->bWantsToSprint = false;
	Walking->SetMoveFor(Pawn, 0.016f, FVector::ZeroVector, *Data);
	EXPECT_EQ(Sprinting->GetCompressedFlags() & FSavedMove_Character::FLAG_Custom_0, FSavedMove_Character::FLAG_Custom_0);
	EXPECT_EQ(Walking->GetCompressedFlags() & FSavedMove_Character::FLAG_Custom_0, 0);
	// Merging a sprinting move with a walking one would replay part of the way at the wrong speed,
	// so it is refused in both directions.
	EXPECT_FALSE(Sprinting->CanCombineWith(Walking, Pawn, 1.f));
	EXPECT_FALSE(Walking->CanCombineWith(Sprinting, Pawn, 1.f));
	const FSavedMovePtr Again = Data->CreateSavedMove();
	Again->SetMoveFor(Pawn, 0.016f, FVector::ZeroVector, *Data);
	// The qualified call runs the engine's own rule without virtual dispatch, and the override has
	// to agree with it when the sprint flags are equal.
	EXPECT_EQ(Walking->CanCombineWith(Again, Pawn, 1.f), Walking->FSavedMove_Character::CanCombineWith(Again, Pawn, 1.f))
		<< "equal flags leave it to the engine";

	// This is the receiving side: the server reads the flag back into the movement component
	// before it simulates the move.
	Move->UpdateFromCompressedFlags(Sprinting->GetCompressedFlags());
	EXPECT_TRUE(Move->bWantsToSprint);
	Move->UpdateFromCompressedFlags(Walking->GetCompressedFlags());
	EXPECT_FALSE(Move->bWantsToSprint);
	// Before a replay the saved wish is put back into the component, which the line above had left
	// without a sprint.
	Sprinting->PrepMoveFor(Pawn);
	EXPECT_TRUE(Move->bWantsToSprint);
	// Saved moves are reused, so a flag left after Clear would turn up in an unrelated later move.
	Sprinting->Clear();
	EXPECT_EQ(Sprinting->GetCompressedFlags() & FSavedMove_Character::FLAG_Custom_0, 0);
}

TEST_F(NorvaLabCharacterTest, AimingNarrowsTheFieldOfViewToSeventyPercentAndBack)
{
	ASSERT_TRUE(Start());
	ANorvaLabCharacter* Pawn = Player();
	APlayerCameraManager* Camera = Controller()->PlayerCameraManager;
	Frames(1);
	EXPECT_NEAR(Camera->GetFOVAngle(), 90.f, 1e-3f);
	Pawn->SetAiming(true);
	EXPECT_TRUE(Pawn->IsAiming());
	Frames(1, 0.06);
	// After 0.06 s of 0.12 s the weight is 0.5, so the 30 percent cut counts half: 90 * 0.85 =
	// 76.5 degrees.
	EXPECT_NEAR(Camera->GetFOVAngle(), 90.f * (1.f - 0.3f * 0.5f), 1e-2f) << "half way through the 0.12 s fade";
	// Another 0.12 s takes the fade past its end, where the full cut leaves 90 * 0.7 = 63 degrees.
	Frames(2, 0.06);
	EXPECT_NEAR(Camera->GetFOVAngle(), 63.f, 1e-3f);
	Pawn->SetAiming(false);
	Frames(3, 0.06);
	EXPECT_NEAR(Camera->GetFOVAngle(), 90.f, 1e-3f);
	// The modifier stays in the camera manager's list when its fade ends, disabled, so aiming
	// again can enable it instead of adding a second one.
	UCameraModifier* Modifier = Camera->FindCameraModifierByClass(UNorvaLabAimModifier::StaticClass());
	ASSERT_TRUE(Modifier);
	EXPECT_TRUE(Modifier->IsDisabled()) << "faded out and switched off";
	Pawn->SetAiming(true);
	Frames(3, 0.06);
	EXPECT_NEAR(Camera->GetFOVAngle(), 63.f, 1e-3f) << "the same modifier again";
}

TEST_F(NorvaLabCharacterTest, TheEyeHeightDoesNotJumpWhenCrouchingAndStanding)
{
	// A blend time of zero is its own case: the eye has to arrive at once, and nothing may divide
	// by the zero.
	for (const float BlendSeconds : {0.15f, 0.f})
	{
		ASSERT_TRUE(Start());
		ANorvaLabCharacter* Pawn = Player();
		Pawn->CrouchBlendSeconds = BlendSeconds;
		EXPECT_NEAR(Pawn->GetEyeHeightAboveFloor(), 165.f, 1e-3f);
		Pawn->Crouch();
		// With a blend, one frame of a millisecond shows its very start: at an even pace 0.001 /
		// 0.15 of the 65 units is about 0.4, within the tolerance of 1.
		Frames(BlendSeconds > 0.f ? 1 : 2, 0.001);
		ASSERT_TRUE(Pawn->bIsCrouched);
		if (BlendSeconds > 0.f)
		{
			EXPECT_NEAR(Pawn->GetEyeHeightAboveFloor(), 165.f, 1.f) << "the blend starts where the eye was";
			EXPECT_TRUE(Pawn->IsActorTickEnabled());
			// A quarter of a second outlasts the 0.15 s blend, so the height below is the final
			// one.
			Frames(5, 0.05);
		}
		EXPECT_NEAR(Pawn->GetEyeHeightAboveFloor(), 100.f, 1e-3f) << BlendSeconds;
		// The actor ticks only while a blend runs and has to switch its tick off when the blend is
		// done.
		EXPECT_FALSE(Pawn->IsActorTickEnabled()) << BlendSeconds;
		Pawn->UnCrouch();
		Frames(BlendSeconds > 0.f ? 1 : 2, 0.001);
		ASSERT_FALSE(Pawn->bIsCrouched);
		if (BlendSeconds > 0.f)
		{
			EXPECT_NEAR(Pawn->GetEyeHeightAboveFloor(), 100.f, 1.f);
			Frames(5, 0.05);
		}
		EXPECT_NEAR(Pawn->GetEyeHeightAboveFloor(), 165.f, 1e-3f) << BlendSeconds;
		EXPECT_FALSE(Pawn->IsActorTickEnabled());
		Loop.Exit();
	}
}

TEST_F(NorvaLabCharacterTest, TheFocusFindsAndLosesAnInteractableWithinATenthOfASecondForTheLocalPawnOnly)
{
	ASSERT_TRUE(Start());
	ANorvaLabCharacter* Pawn = Player();
	APlayerController* PC = Controller();
	// Looking along +X puts the box, spawned 200 units along X from the eye, in the middle of the
	// view.
	PC->SetControlRotation(FRotator::ZeroRotator);
	Frames(1);
	const FVector Eye = Pawn->Camera->GetComponentLocation();
	ANorvaLabTestInteractable* Box = Loop.GetWorld()->SpawnActor<ANorvaLabTestInteractable>(Eye + FVector(200.0, 0.0, 0.0), FRotator::ZeroRotator);
	UStaticMesh* Mesh = NewObject<UStaticMesh>(Box);
	// A mesh with an extent gives the box something for the focus trace to hit.
	Mesh->SetBoxExtent(FVector(20.0, 20.0, 20.0));
	Box->GetStaticMeshComponent()->SetStaticMesh(Mesh);
	TStrongObjectPtr<UNorvaLabTestFocusListener> Changes(NewObject<UNorvaLabTestFocusListener>());
	Pawn->OnInteractableChanged.AddDynamic(Changes.Get(), &UNorvaLabTestFocusListener::Changed);

	// Three frames make 0.12 s, just over the tenth of a second within which the focus has to
	// follow.
	Frames(3, 0.04);
	EXPECT_EQ(Pawn->GetFocusedInteractable(), Box) << "within 0.12 s";
	EXPECT_EQ(Changes->Calls, 1);
	EXPECT_EQ(Changes->Last, Box);
	// Another 0.2 s leaves room for further traces, which find the same box and must not announce
	// it again.
	Frames(5, 0.04);
	EXPECT_EQ(Changes->Calls, 1) << "no news while the focus stays";
	Pawn->InteractWithFocus();
	EXPECT_EQ(Box->Uses, 1);
	EXPECT_EQ(Box->LastUser, Pawn);

	PC->SetControlRotation(FRotator(0.0, 180.0, 0.0));
	Frames(3, 0.04);
	EXPECT_EQ(Pawn->GetFocusedInteractable(), nullptr);
	EXPECT_EQ(Changes->Calls, 2);
	EXPECT_EQ(Changes->Last, nullptr) << "a lost focus is announced as null";

	// A character no local controller owns never traces.
	ANorvaLabCharacter* Other = Loop.GetWorld()->SpawnActor<ANorvaLabCharacter>(Box->GetActorLocation() - FVector(200.0, 0.0, 77.0) + FVector(0.0, 100.0, 0.0), FRotator::ZeroRotator);
	ASSERT_TRUE(Other);
	// The box is put straight ahead of the other character's camera, so a missing focus cannot be
	// blamed on its position.
	Box->SetActorLocation(Other->Camera->GetComponentLocation() + FVector(150.0, 0.0, 0.0));
	Frames(5, 0.04);
	EXPECT_EQ(Other->GetFocusedInteractable(), nullptr);
	// Calling the trace directly finds the box, which shows that the null above comes from the
	// missing local controller and not from the geometry.
	Other->UpdateFocus();
	EXPECT_EQ(Other->GetFocusedInteractable(), Box) << "the trace itself would find it";
}

TEST_F(NorvaLabCharacterTest, AnInputComponentOfAnotherKindOrAnActionThatDoesNotLoadIsReported)
{
	ASSERT_TRUE(Start());
	ANorvaLabCharacter* Pawn = Player();
	FNorvaSettingsCoreSetupProblemCapture Problems;
	Problems.Begin();
	UInputComponent* Plain = NewObject<UInputComponent>(Pawn);
	// The wrong kind of component gives one error and no bindings, instead of one error for every
	// action.
	Pawn->SetupPlayerInputComponent(Plain);
	Settings->MoveAction = TSoftObjectPtr<UInputAction>(FSoftObjectPath(TEXT("/NorvaLab/Input/Gone.Gone")));
	UEnhancedInputComponent* Enhanced = NewObject<UEnhancedInputComponent>(Pawn);
	Pawn->SetupPlayerInputComponent(Enhanced);
	Problems.End();
	// Exactly two, in call order: one for the plain component and one for the single action whose
	// path leads nowhere.
	ASSERT_EQ(Problems.Problems.Num(), 2);
	EXPECT_EQ(Problems.Problems[0].Severity, EMessageSeverity::Error);
	EXPECT_EQ(Problems.Problems[0].Message.ToString(),
		"Norva Showcase: the player's input component is not an Enhanced Input component, so the player cannot move.");
	EXPECT_EQ(Problems.Problems[1].Severity, EMessageSeverity::Error);
	EXPECT_EQ(Problems.Problems[1].Message.ToString(),
		"Norva Showcase: the input action /NorvaLab/Input/Gone.Gone cannot be loaded, so the player does not respond to it.");
	EXPECT_GT(Enhanced->GetActionEventBindings().Num(), 0) << "the other actions are still bound";
	// The message log store is shared by the whole program, so the errors raised on purpose are
	// removed for later cases.
	FMessageLogStore::Get().Clear(NorvaSettingsCore::GetMessageLogName());
}

TEST_F(NorvaLabCharacterTest, TheKeysTheToursScriptsPressDriveTheCharacterThroughTheDefaultMapping)
{
	// Keys and axes reach the game as a keyboard's and a pad's do: through Slate to the game viewport.
	FSlateApplication::Create();
	// Ends the engine before Slate, on which its viewport input depends. Being a destructor, it
	// also runs when an assert returns early; TearDown's own Exit then comes second.
	struct FSlateGoesAfterTheEngine
	{
		FEngineLoop& Loop;
		~FSlateGoesAfterTheEngine()
		{
			Loop.Exit();
			FSlateApplication::Shutdown();
		}
	} Slate{Loop};
	ASSERT_TRUE(Start());
	ANorvaLabCharacter* Pawn = Player();
	ANorvaLabPlayerController* PC = Cast<ANorvaLabPlayerController>(Controller());
	ASSERT_TRUE(PC);
	ASSERT_FALSE(PC->IsInMenu());
	const TStrongObjectPtr<UNorvaLabTestEventCounter> Pauses(NewObject<UNorvaLabTestEventCounter>());
	PC->OnPauseRequested.AddDynamic(Pauses.Get(), &UNorvaLabTestEventCounter::Count);
	// Spawned in the first round, once the pawn has settled and its camera's position is known,
	// then kept for the others.
	ANorvaLabTestInteractable* Box = nullptr;

	/** A key held (Value 0) or an axis set to Value, with a second key held alongside (sprint with a walk). */
	struct FInput
	{
		FKey Key;
		float Value = 0.f;
	};
	// The value picks the route: anything but zero is sent as an axis reading, zero as a key
	// press.
	const auto Down = [](const FInput& Input) {
		if (Input.Value != 0.f)
		{
			FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(Input.Key, FModifierKeysState(), 0, false, 0, 0, Input.Value));
		}
		else
		{
			FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Input.Key, FModifierKeysState(), 0, false, 0, 0));
		}
	};
	const auto Up = [](const FInput& Input) {
		if (Input.Value != 0.f)
		{
			// An axis has no release event; sending it back to zero is what ends the input.
			FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(Input.Key, FModifierKeysState(), 0, false, 0, 0, 0.f));
		}
		else
		{
			FSlateApplication::Get().ProcessKeyUpEvent(FKeyEvent(Input.Key, FModifierKeysState(), 0, false, 0, 0));
		}
	};
	enum class EEffect
	{
		Forward,
		Right,
		LookUp,
		Sprint,
		Crouch,
		Jump,
		Interact,
		Pause
	};
	// With is optional. Left out, its key is default-made and invalid, which the loop below takes
	// as no second key.
	struct FCase
	{
		FInput Input;
		EEffect Effect;
		FInput With;
	};
	// The keyboard's and the pad's keys of the tour's key sets; Look is sent as the mouse or the right stick moving up.
	const FCase Cases[] = {
		{{EKeys::W}, EEffect::Forward},
		{{EKeys::Gamepad_LeftY, 1.f}, EEffect::Forward},
		{{EKeys::D}, EEffect::Right},
		{{EKeys::Gamepad_LeftX, 1.f}, EEffect::Right},
		{{EKeys::MouseY, 4.f}, EEffect::LookUp},
		{{EKeys::Gamepad_RightY, 1.f}, EEffect::LookUp},
		{{EKeys::LeftShift}, EEffect::Sprint, {EKeys::W}},
		{{EKeys::Gamepad_LeftThumbstick}, EEffect::Sprint, {EKeys::Gamepad_LeftY, 1.f}},
		{{EKeys::C}, EEffect::Crouch},
		{{EKeys::Gamepad_FaceButton_Right}, EEffect::Crouch},
		{{EKeys::SpaceBar}, EEffect::Jump},
		{{EKeys::Gamepad_FaceButton_Bottom}, EEffect::Jump},
		{{EKeys::E}, EEffect::Interact},
		{{EKeys::Gamepad_FaceButton_Left}, EEffect::Interact},
		{{EKeys::Escape}, EEffect::Pause},
		{{EKeys::Gamepad_Special_Right}, EEffect::Pause},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Input.Key.ToString());
		// Each case starts standing still at the start, level, with an interactable in view.
		Pawn->TeleportTo(NorvaTestLevel::GetPlayerStartLocation(0) + FVector(0.0, 0.0, 2.0), FRotator::ZeroRotator);
		// Teleporting does not stop the character, so speed left from the case before would spoil
		// the distance measured here.
		Pawn->GetCharacterMovement()->Velocity = FVector::ZeroVector;
		PC->SetControlRotation(FRotator::ZeroRotator);
		// Gives the pawn 0.3 s to drop the 2 units it was placed above the start and to stand
		// before positions are taken.
		Frames(6);
		if (!Box)
		{
			Box = Loop.GetWorld()->SpawnActor<ANorvaLabTestInteractable>(Pawn->Camera->GetComponentLocation() + FVector(250.0, 0.0, 0.0), FRotator::ZeroRotator);
			UStaticMesh* Mesh = NewObject<UStaticMesh>(Box);
			Mesh->SetBoxExtent(FVector(10.0, 10.0, 10.0));
			Box->GetStaticMeshComponent()->SetStaticMesh(Mesh);
		}
		const FVector From = Pawn->GetActorLocation();
		// The box and the counter live through all rounds, so the checks compare against these
		// readings and not against zero.
		const int32 Uses = Box->Uses, PausesBefore = Pauses->Calls;
		bool bSprinted = false, bCrouched = false, bFell = false;
		// The companion key goes down first and comes up last, so the character is already asked
		// to walk when sprint is pressed.
		if (Case.With.Key.IsValid())
		{
			Down(Case.With);
		}
		Down(Case.Input);
		// The states are gathered over 0.3 s because a jump or a crouch may begin a frame after
		// the press or be over before the last frame.
		for (int32 Frame = 0; Frame < 6; ++Frame)
		{
			Frames(1);
			bSprinted |= Movement()->IsSprinting();
			bCrouched |= Pawn->bIsCrouched;
			bFell |= Movement()->IsFalling();
		}
		// Taken before the keys are released, so that it covers just the six frames of input.
		const FVector Moved = Pawn->GetActorLocation() - From;
		// A control rotation may hold a pitch as 0 to 360 degrees; normalised, a view turned down
		// reads as negative and cannot pass for one turned up.
		const double Pitch = FRotator::NormalizeAxis(PC->GetControlRotation().Pitch);
		Up(Case.Input);
		if (Case.With.Key.IsValid())
		{
			Up(Case.With);
		}
		switch (Case.Effect)
		{
		case EEffect::Forward:
			// The pawn faces yaw 0, so forward is +X and right is +Y. At 360 units per second, 0.3
			// s gives at most 108 units, and 50 leaves room for speeding up.
			EXPECT_GT(Moved.X, 50.0);
			EXPECT_NEAR(Moved.Y, 0.0, 1.0);
			break;
		case EEffect::Right:
			EXPECT_GT(Moved.Y, 50.0);
			EXPECT_NEAR(Moved.X, 0.0, 1.0);
			break;
		case EEffect::LookUp: EXPECT_GT(Pitch, 3.0) << "the view turns up"; break;
		case EEffect::Sprint: EXPECT_TRUE(bSprinted); break;
		case EEffect::Crouch: EXPECT_TRUE(bCrouched); break;
		case EEffect::Jump: EXPECT_TRUE(bFell); break;
		// Exactly one more use: the key stays down for six frames and must not trigger again while
		// held. The pause below follows the same rule.
		case EEffect::Interact: EXPECT_EQ(Box->Uses, Uses + 1); break;
		case EEffect::Pause: EXPECT_EQ(Pauses->Calls, PausesBefore + 1); break;
		}
		// Forward, right and sprint are left out because they walk. The distance is taken in the
		// plane, so the height of a jump or a crouch does not count.
		if (Case.Effect != EEffect::Forward && Case.Effect != EEffect::Right && Case.Effect != EEffect::Sprint)
		{
			EXPECT_LT(Moved.Size2D(), 1.0) << "only the move keys move the character";
		}
		// Half a second for a jump to land and for the released keys to take effect before the
		// next round places the pawn again.
		Frames(10);
	}
}
