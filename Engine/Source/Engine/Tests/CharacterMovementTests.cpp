/*
 * Runs characters through a small world of boxes and floors, frame by frame at 60 frames a second,
 * and checks the speed, position and movement mode that come out. Most tests spawn a character on
 * a floor, feed it input and then compare its recorded callbacks, which show both what happened
 * and in which order. Expected numbers come from the movement's own figures, such as a top speed
 * of 600 or a jump speed of 420. The last test runs no frames and looks at the saved moves used
 * for network prediction.
 */
#include "WorldTestTypes.h"

#include "GameFramework/PlayerController.h"

#include <gtest/gtest.h>

using WorldTest::FWorldFixture;
using WorldTest::SpawnBox;
using WorldTest::SpawnFloor;

namespace
{
constexpr float Frame = 1.f / 60.f;
// Standing on a floor whose top is at 0, the capsule's centre is its half height and the hover gap above it.
constexpr double StandingZ = 88.0 + 2.15;

/** Pushes the character's movement input forward for Frames frames. */
void WalkForward(FWorldFixture& Fixture, ACharacter* Character, int32 Frames, const FVector& Direction = FVector::ForwardVector)
{
	// Input has to be added again before each frame, because the movement component consumes it
	// during its update. One call would push for a single frame.
	for (int32 I = 0; I < Frames; ++I)
	{
		Character->AddMovementInput(Direction);
		Fixture.Step(1, Frame);
	}
}

// The recorded text names the mode left and the mode entered, where 1 is walking and 3 is falling.
// The first string is therefore logged when a character leaves the ground and the second when it
// touches down.
const FString Walking = "Mode:1>3";
const FString Landing = "Mode:3>1";
} // namespace

TEST(CharacterMovementTest, WalksUpToTopSpeedAndBrakesToAStop)
{
	FWorldFixture Fixture;
	ASSERT_NE(Fixture.World, nullptr);
	SpawnFloor(Fixture.World, 0, 0, 0, 5000);
	ATestCharacter* Character = WorldTest::SpawnCharacterOnFloor(Fixture.World, 0, 0, 0);
	ASSERT_NE(Character, nullptr);
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	EXPECT_TRUE(Movement->IsMovingOnGround());
	EXPECT_EQ(Character->Calls, (TArray<FString>{"Mode:0>1"})) << "begins walking on its floor";
	EXPECT_TRUE(Movement->CurrentFloor.IsWalkableFloor());

	// 2048 per second squared reaches 600 in about 0.3 seconds, and no faster.
	WalkForward(Fixture, Character, 12);
	EXPECT_GT(Movement->Velocity.X, 300.0);
	EXPECT_LT(Movement->Velocity.X, 500.0);
	WalkForward(Fixture, Character, 48);
	EXPECT_NEAR(Movement->Velocity.X, 600.0, 1e-3);
	EXPECT_NEAR(Movement->Velocity.Size(), 600.0, 1e-3) << "all of it along the ground";
	EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, 0.3);
	EXPECT_TRUE(Character->GetPendingMovementInputVector().IsZero()) << "the movement took the input";
	EXPECT_TRUE(Character->GetLastMovementInputVector().Equals(FVector::ForwardVector));

	// Without input friction and braking stop it within a few frames (about 16 units at 60 frames a second), and it stays.
	const double BrakeStart = Character->GetActorLocation().X;
	Fixture.Step(60, Frame);
	EXPECT_EQ(Movement->Velocity, FVector::ZeroVector);
	const double Braked = Character->GetActorLocation().X - BrakeStart;
	EXPECT_GT(Braked, 10.0);
	EXPECT_LT(Braked, 30.0);
	// The distance is compared again after ten more frames to show that the character really rests
	// and does not creep on at a tiny speed.
	Fixture.Step(10, Frame);
	EXPECT_DOUBLE_EQ(Character->GetActorLocation().X - BrakeStart, Braked);
	// The single entry is the initial change into walking. A brief fall while moving or braking
	// would have added more.
	EXPECT_EQ(Character->Calls.size(), 1u) << "walking all along";

	// Input the controller ignores moves nothing.
	APlayerController* Controller = Fixture.World->GetFirstPlayerController();
	Character->PossessedBy(Controller);
	// The character asks its controller whether to accept movement input, so it has to be
	// possessed before the ignore setting can have an effect.
	Controller->SetIgnoreMoveInput(true);
	WalkForward(Fixture, Character, 10);
	EXPECT_EQ(Movement->Velocity, FVector::ZeroVector);
	Controller->ResetIgnoreMoveInput();
	Character->AddMovementInput(FVector::ForwardVector, 0.5f);
	EXPECT_TRUE(Character->GetPendingMovementInputVector().Equals(FVector(0.5, 0, 0)));
	// Half the input asks for half the top speed.
	WalkForward(Fixture, Character, 60, FVector(0.5, 0, 0));
	EXPECT_NEAR(Movement->Velocity.Size(), 300.0, 1e-3);
}

TEST(CharacterMovementTest, AGameMovementClassReplacesTheDefaultAndItsTopSpeedCounts)
{
	FWorldFixture Fixture;
	ASSERT_NE(Fixture.World, nullptr);
	SpawnFloor(Fixture.World, 0, 0, 0, 5000);
	ATestSprintCharacter* Character = WorldTest::SpawnCharacterOnFloor<ATestSprintCharacter>(Fixture.World, 0, 0, 0);
	ASSERT_NE(Character, nullptr);
	UTestSprintMovement* Movement = Character->GetCharacterMovement<UTestSprintMovement>();
	ASSERT_NE(Movement, nullptr) << "made of the class the subclass asked for";
	// The replacement class is created under the default movement component's name. It takes the
	// place of the default one, so the count below stays at two components.
	EXPECT_EQ(Movement->GetFName(), ACharacter::CharacterMovementComponentName);
	EXPECT_EQ(Character->GetMovementComponent(), Movement);
	EXPECT_EQ(Character->GetComponents().size(), 2u) << "one capsule and one movement, no extra";

	Movement->bSprinting = true;
	// Ninety frames are 1.5 s, while reaching 1200 at 2048 per second squared takes about 0.6 s.
	// The speed has settled before it is compared.
	WalkForward(Fixture, Character, 90);
	EXPECT_NEAR(Movement->Velocity.Size(), 1200.0, 1e-3);
	// The input stays at full strength here. The speed falls because the top speed dropped, and it
	// must settle at 600 and not brake to a stop.
	Movement->bSprinting = false;
	WalkForward(Fixture, Character, 90);
	EXPECT_NEAR(Movement->Velocity.Size(), 600.0, 1e-3) << "braking back to the walking speed";

	// Crouched, the crouched walking speed applies.
	Character->Crouch();
	WalkForward(Fixture, Character, 120);
	EXPECT_TRUE(Character->bIsCrouched);
	EXPECT_NEAR(Movement->Velocity.Size(), Movement->MaxWalkSpeedCrouched, 1e-3);
}

TEST(CharacterMovementTest, RunsOffALedgeFallsAndLandsWithItsCallbacksInOrder)
{
	FWorldFixture Fixture;
	UWorld* World = Fixture.World;
	ASSERT_NE(World, nullptr);
	SpawnFloor(World, 0, 0, 0, 200);
	// The lower floor reaches from x = 300 to 1100, so its near edge lies 100 units beyond the
	// upper floor's edge at 200, and 300 units below it.
	SpawnFloor(World, 700, 0, -300, 400);
	ATestCharacter* Character = WorldTest::SpawnCharacterOnFloor(World, 0, 0, 0);
	ASSERT_NE(Character, nullptr);
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	Character->Calls.clear();

	double FallStartX = 0.0;
	int32 FallFrames = 0;
	// Three callbacks make up the whole sequence, so the loop ends as soon as the landing is
	// complete. The limit of 180 frames keeps a character that never lands from hanging the test.
	for (int32 I = 0; I < 180 && Character->Calls.size() < 3; ++I)
	{
		Character->AddMovementInput(FVector::ForwardVector);
		Fixture.Step(1, Frame);
		if (Movement->IsFalling())
		{
			// Zero means not yet set, so the position is taken from the first falling frame and
			// kept from then on.
			FallStartX = FallStartX == 0.0 ? Character->GetActorLocation().X : FallStartX;
			++FallFrames;
			EXPECT_LE(Movement->Velocity.Z, 0.0);
		}
	}
	// The Landed callback comes before the mode changes back to walking, so a handler for it still
	// sees the character as falling.
	EXPECT_EQ(Character->Calls, (TArray<FString>{Walking, "Landed", Landing}));
	EXPECT_GT(FallStartX, 200.0 - 5.0) << "the floor under its centre ran out at the edge";
	EXPECT_LT(FallStartX, 200.0 + 15.0);
	// 300 units of fall take about 0.78 seconds.
	EXPECT_NEAR(FallFrames * Frame, 0.78, 0.1);
	EXPECT_TRUE(Movement->IsMovingOnGround());
	EXPECT_TRUE(Character->LastLandedHit.IsValidBlockingHit());
	EXPECT_TRUE(Character->LastLandedHit.ImpactNormal.Equals(FVector::UpVector, 1e-6));
	Fixture.Step(2, Frame);
	EXPECT_NEAR(Character->GetActorLocation().Z, -300.0 + StandingZ, 0.3) << "back at its hover gap above the new floor";
	EXPECT_EQ(Movement->Velocity.Z, 0.0);

	// A character that may not walk off ledges stops at the edge instead.
	ATestCharacter* Careful = WorldTest::SpawnCharacterOnFloor(World, 0, 100, 0);
	Careful->GetCharacterMovement()->bCanWalkOffLedges = false;
	Careful->Calls.clear();
	WalkForward(Fixture, Careful, 120);
	EXPECT_TRUE(Careful->GetCharacterMovement()->IsMovingOnGround());
	EXPECT_TRUE(Careful->Calls.empty());
	EXPECT_LE(Careful->GetActorLocation().X, 200.0);
	EXPECT_GT(Careful->GetActorLocation().X, 180.0);
}

TEST(CharacterMovementTest, JumpsOnceToTheHeightItsSpeedGives)
{
	FWorldFixture Fixture;
	ASSERT_NE(Fixture.World, nullptr);
	SpawnFloor(Fixture.World, 0, 0, 0, 2000);
	ATestCharacter* Character = WorldTest::SpawnCharacterOnFloor(Fixture.World, 0, 0, 0);
	ASSERT_NE(Character, nullptr);
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	Character->Calls.clear();
	const double StartZ = Character->GetActorLocation().Z;

	EXPECT_TRUE(Character->CanJump());
	// StopJumping is not called, so the jump input stays held for all 120 frames. The flight lasts
	// 2 * 420 / 980 = 0.86 s, about 51 frames, which leaves more than a second on the ground in
	// which a held key could wrongly jump again.
	Character->Jump();
	double Peak = StartZ;
	for (int32 I = 0; I < 120; ++I)
	{
		Fixture.Step(1, Frame);
		Peak = FMath::Max(Peak, Character->GetActorLocation().Z);
		if (I == 0)
		{
			EXPECT_TRUE(Movement->IsFalling());
			EXPECT_FALSE(Character->CanJump()) << "one jump in the air at most";
		}
	}
	// v^2 / 2g = 420^2 / 1960 = 90 units.
	EXPECT_NEAR(Peak - StartZ, 90.0, 2.0);
	EXPECT_EQ(Character->Calls, (TArray<FString>{Walking, "Landed", Landing})) << "the held jump input jumps only once";
	EXPECT_NEAR(Character->GetActorLocation().Z, StartZ, 0.3);
	EXPECT_EQ(Character->JumpCurrentCount, 0) << "landing gives the jump back";

	// Crouched, no jump.
	Character->Crouch();
	// The crouch takes effect in the movement's update, so it needs a frame of its own before the
	// jump is asked for.
	Fixture.Step(1, Frame);
	Character->Jump();
	Fixture.Step(1, Frame);
	EXPECT_TRUE(Movement->IsMovingOnGround());
}

TEST(CharacterMovementTest, WalksASlopeJustBelowTheWalkableAngleAndNotOneJustAbove)
{
	// The two angles lie one degree to either side of the 55 degree limit set below.
	struct FCase
	{
		double Degrees;
		bool bWalked;
	} Cases[] = {{54.0, true}, {56.0, false}};
	for (const FCase& C : Cases)
	{
		FWorldFixture Fixture;
		UWorld* World = Fixture.World;
		ASSERT_NE(World, nullptr);
		SpawnFloor(World, 0, 0, 0, 2000);
		// A slab whose top rises from the floor at x = 300 at the case's angle.
		const double Angle = FMath::DegreesToRadians(C.Degrees);
		const double HalfLength = 1000.0;
		// Up is the slab's surface normal and Along its uphill direction, at right angles to each
		// other. The lower edge of the top starts at x = 300, one unit below the floor, so there
		// is no lip to step over. The box is placed by its centre, which is why it is moved down
		// by its half thickness of 10.
		const FVector Up(-FMath::Sin(Angle), 0.0, FMath::Cos(Angle));
		const FVector Along(FMath::Cos(Angle), 0.0, FMath::Sin(Angle));
		const FVector TopCentre = FVector(300.0, 0.0, -1.0) + Along * HalfLength;
		SpawnBox(World, TopCentre - Up * 10.0, FVector(HalfLength, 300.0, 10.0), FRotator(C.Degrees, 0.0, 0.0));

		ATestCharacter* Character = WorldTest::SpawnCharacterOnFloor(World, 0, 0, 0);
		ASSERT_NE(Character, nullptr);
		Character->GetCharacterMovement()->SetWalkableFloorAngle(55.f);
		EXPECT_NEAR(Character->GetCharacterMovement()->GetWalkableFloorZ(), FMath::Cos(FMath::DegreesToRadians(55.0)), 1e-6);
		WalkForward(Fixture, Character, 120);
		const double Climbed = Character->GetActorLocation().Z - StandingZ;
		if (C.bWalked)
		{
			EXPECT_GT(Climbed, 150.0) << C.Degrees << " degrees: " << Character->GetActorLocation().ToString();
			EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
			// A floor is walkable when its normal's Z is at least the cosine of the limit.
			// cos(54°) = 0.588 passes against cos(55°) = 0.574, and cos(56°) = 0.559 does not.
			EXPECT_NEAR(Character->GetCharacterMovement()->CurrentFloor.HitResult.ImpactNormal.Z, FMath::Cos(Angle), 1e-6);
		}
		else
		{
			EXPECT_LT(Climbed, 50.0) << C.Degrees << " degrees: " << Character->GetActorLocation().ToString();
			EXPECT_LT(Character->GetActorLocation().X, 300.0 + 60.0);
		}
	}
}

TEST(CharacterMovementTest, CrouchesUnderALowCeilingAndStandsOnlyWhenThereIsRoom)
{
	FWorldFixture Fixture;
	UWorld* World = Fixture.World;
	ASSERT_NE(World, nullptr);
	SpawnFloor(World, 0, 0, 0, 3000);
	// A ceiling 120 above the floor from x = 200 to 600.
	SpawnBox(World, FVector(400, 0, 170), FVector(200, 400, 50));
	ATestCharacter* Character = WorldTest::SpawnCharacterOnFloor(World, 0, 0, 0);
	ASSERT_NE(Character, nullptr);
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	UCapsuleComponent* Capsule = Character->GetCapsuleComponent();
	Character->Calls.clear();

	// The crouch happens at the movement's next update: the capsule shrinks and the feet stay.
	Character->Crouch();
	EXPECT_FALSE(Character->bIsCrouched);
	Fixture.Step(1, Frame);
	EXPECT_TRUE(Character->bIsCrouched);
	EXPECT_FLOAT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), Movement->GetCrouchedHalfHeight());
	// The half height shrinks from 88 to 40. The centre has to drop by the same 48 to keep the
	// feet on the floor.
	EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ - 48.0, 0.01);
	ASSERT_EQ(Character->Calls.size(), 1u);
	// Only the start of the text is compared, which leaves out the decimals of the height. The 42
	// is the actor's height after the move, 90.15 - 48 = 42.15.
	EXPECT_EQ(Character->Calls[0].substr(0, 20), "StartCrouch:48:48:42") << "positive adjustments, after the actor moved: " << Character->Calls[0];
	EXPECT_FLOAT_EQ(Character->BaseEyeHeight, Character->CrouchedEyeHeight);

	// Under the ceiling, standing up is refused while there is no room, and happens once there is.
	WalkForward(Fixture, Character, 90);
	// With a radius of 34, a centre between 250 and 550 puts the whole capsule under the ceiling,
	// which spans 200 to 600. The gap of 120 fits the crouched height of 80 but not the standing
	// height of 176.
	ASSERT_GT(Character->GetActorLocation().X, 250.0);
	ASSERT_LT(Character->GetActorLocation().X, 550.0);
	Character->UnCrouch();
	Fixture.Step(5, Frame);
	EXPECT_TRUE(Character->bIsCrouched) << "blocked by the ceiling";
	EXPECT_EQ(Character->Calls.size(), 1u);
	// UnCrouch is not called again. The earlier request stays in force while it is blocked and is
	// met once the capsule has cleared the ceiling.
	WalkForward(Fixture, Character, 120);
	EXPECT_GT(Character->GetActorLocation().X, 600.0 + 34.0);
	EXPECT_FALSE(Character->bIsCrouched) << "stood up once clear of the ceiling";
	ASSERT_EQ(Character->Calls.size(), 2u);
	// The 9 is the first digit of the standing height of about 90, so this also checks that the
	// actor had moved up before the callback ran.
	EXPECT_EQ(Character->Calls[1].substr(0, 17), "EndCrouch:48:48:9") << Character->Calls[1];
	EXPECT_FLOAT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), 88.f);
	EXPECT_FLOAT_EQ(Character->BaseEyeHeight, 64.f);
	Fixture.Step(2, Frame);
	EXPECT_NEAR(Character->GetActorLocation().Z, StandingZ, 0.3);

	// Without the ability to crouch, asking does nothing.
	Movement->NavAgentProps.bCanCrouch = false;
	Character->Crouch();
	Fixture.Step(1, Frame);
	EXPECT_FALSE(Character->bIsCrouched);
}

TEST(CharacterMovementTest, CharactersBlockEachOther)
{
	FWorldFixture Fixture;
	ASSERT_NE(Fixture.World, nullptr);
	SpawnFloor(Fixture.World, 0, 0, 0, 2000);
	ATestCharacter* Walker = WorldTest::SpawnCharacterOnFloor(Fixture.World, 0, 0, 0);
	ATestCharacter* Standing = WorldTest::SpawnCharacterOnFloor(Fixture.World, 300, 0, 0);
	ASSERT_NE(Standing, nullptr);
	WalkForward(Fixture, Walker, 120);
	const double Gap = Standing->GetActorLocation().X - Walker->GetActorLocation().X;
	// Two radii of 34 make 68, and the 0.01 allows for rounding at contact. The upper bound shows
	// that the walker did reach the other character.
	EXPECT_GE(Gap, 68.0 - 0.01) << "capsules of radius 34 touch at most";
	EXPECT_LT(Gap, 69.0);
	EXPECT_NEAR(Standing->GetActorLocation().X, 300.0, 1e-9) << "no pushing";
}

TEST(CharacterMovementTest, SavedMovesCarryTheInputFlags)
{
	FWorldFixture Fixture;
	ASSERT_NE(Fixture.World, nullptr);
	ATestCharacter* Character = Fixture.World->SpawnActor<ATestCharacter>(FVector(0, 0, 500), FRotator::ZeroRotator);
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	FNetworkPredictionData_Client_Character* Data = Movement->GetPredictionData_Client_Character();
	ASSERT_NE(Data, nullptr);
	EXPECT_EQ(Movement->GetPredictionData_Client(), Data) << "made once";
	EXPECT_FALSE(Data->bUpdatePosition);
	EXPECT_FALSE(Character->bClientUpdating);

	FSavedMovePtr Jumping = Data->CreateSavedMove();
	Character->Jump();
	Movement->bWantsToCrouch = true;
	// SetMoveFor records the character's input at the moment of the call. The jump and crouch
	// wishes therefore have to be set before it, and later changes do not alter this move.
	Jumping->SetMoveFor(Character, 0.016f, FVector(100, 0, 0), *Data);
	EXPECT_EQ(Jumping->GetCompressedFlags(), FSavedMove_Character::FLAG_JumpPressed | FSavedMove_Character::FLAG_WantsToCrouch);

	FSavedMovePtr Same = Data->CreateSavedMove();
	Same->SetMoveFor(Character, 0.016f, FVector(90, 5, 0), *Data);
	// The accelerations differ by about 3 degrees, which still counts as the same direction.
	// Together the moves last 0.032 s, which fits a limit of 0.1 but not one of 0.03.
	EXPECT_TRUE(Jumping->CanCombineWith(Same, Character, 0.1f));
	EXPECT_FALSE(Jumping->CanCombineWith(Same, Character, 0.03f)) << "together too long";
	Character->StopJumping();
	FSavedMovePtr Released = Data->CreateSavedMove();
	Released->SetMoveFor(Character, 0.016f, FVector(100, 0, 0), *Data);
	EXPECT_FALSE(Jumping->CanCombineWith(Released, Character, 0.1f)) << "other flags";
	FSavedMovePtr Turned = Data->CreateSavedMove();
	// Jump is pressed again so that the flags match those of the first move. The direction, now at
	// a right angle, is then the difference that prevents combining.
	Character->Jump();
	Turned->SetMoveFor(Character, 0.016f, FVector(0, 100, 0), *Data);
	EXPECT_FALSE(Jumping->CanCombineWith(Turned, Character, 0.1f)) << "another direction";

	// Flags put back on a character.
	Character->StopJumping();
	Movement->bWantsToCrouch = false;
	Movement->UpdateFromCompressedFlags(FSavedMove_Character::FLAG_JumpPressed | FSavedMove_Character::FLAG_WantsToCrouch);
	EXPECT_TRUE(Character->bPressedJump);
	EXPECT_TRUE(Movement->bWantsToCrouch);
	Jumping->Clear();
	EXPECT_EQ(Jumping->GetCompressedFlags(), 0);
	// The flags just applied left jump pressed. Released was recorded without it, so preparing
	// that move has to clear the jump on the character.
	Released->PrepMoveFor(Character);
	EXPECT_FALSE(Character->bPressedJump);
}
