/*
 * Checks scene components, actors, movement and cameras in a small world that each test builds
 * with its own FWorldFixture. Attachment comes first, then bounds, spawning and teleporting
 * against blocking boxes, then component initialisation and ticking, and last the view and control
 * rotation of a possessed character. Steps within a test build on each other: an expected place
 * often follows from where an earlier step left the actor, so reordering them changes the numbers.
 * Places that come out of transforms are compared with a small tolerance.
 */
#include "WorldTestTypes.h"

#include "Camera/CameraActor.h"
#include "Components/CameraComponent.h"
#include "EngineTestTypes.h"
#include "EngineUtils.h"
#include "GameFramework/Controller.h"
#include "Misc/OutputDevice.h"

#include <gtest/gtest.h>

using WorldTest::FWorldFixture;
using WorldTest::SpawnBox;

TEST(SceneComponentTest, ChildrenFollowTheirParentsAndKeepWhatTheRuleSays)
{
	FWorldFixture Fixture;
	ASSERT_NE(Fixture.World, nullptr);
	AStaticMeshActor* Owner = SpawnBox(Fixture.World, FVector(100, 0, 0), FVector(10.0), FRotator(0, 90, 0));
	USceneComponent* Root = Owner->GetRootComponent();
	USceneComponent* Child = NewObject<USceneComponent>(Owner, USceneComponent::StaticClass(), FName("Child"));
	Child->SetupAttachment(Root);
	Child->SetRelativeLocation(FVector(50, 0, 0));
	Child->RegisterComponent();
	// A yaw of 90 turns +X into +Y, so the offset (50, 0, 0) becomes (0, 50, 0); added to the
	// parent's (100, 0, 0) that gives (100, 50, 0).
	EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(100, 50, 0), 1e-6)) << "relative to a parent turned 90 degrees";
	EXPECT_TRUE(Child->GetForwardVector().Equals(FVector(0, 1, 0), 1e-9));

	Owner->SetActorLocationAndRotation(FVector(0, 0, 200), FRotator(0, 0, 0));
	// The parent's yaw is 0 again, so the offset is added unturned: (0, 0, 200) + (50, 0, 0).
	EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(50, 0, 200), 1e-6)) << "the child moved with its parent";
	EXPECT_TRUE(Child->GetRelativeLocation().Equals(FVector(50, 0, 0), 1e-9));

	// Attaching elsewhere keeps the world place, or the relative one, as asked.
	USceneComponent* Other = NewObject<USceneComponent>(Owner, USceneComponent::StaticClass(), FName("Other"));
	Other->SetWorldLocation(FVector(0, 0, 1000));
	Other->RegisterComponent();
	EXPECT_TRUE(Child->AttachToComponent(Other, FAttachmentTransformRules::KeepWorldTransform));
	EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(50, 0, 200), 1e-6));
	// To stay at height 200 under a parent at height 1000, the relative Z has to become 200 - 1000
	// = -800.
	EXPECT_TRUE(Child->GetRelativeLocation().Equals(FVector(50, 0, -800), 1e-6));
	EXPECT_TRUE(Child->AttachToComponent(Root, FAttachmentTransformRules::SnapToTargetNotIncludingScale));
	// Snapping drops the relative offset, so the child lands exactly on the root.
	EXPECT_TRUE(Child->GetComponentLocation().Equals(Root->GetComponentLocation(), 1e-6));
	// Attaching to a new parent also takes the child off the old parent's list.
	EXPECT_EQ(Other->GetAttachChildren().size(), 0u);
	// Child hangs under Root at this point, so this attachment would close a loop.
	EXPECT_FALSE(Root->AttachToComponent(Child, FAttachmentTransformRules::KeepWorldTransform)) << "no cycles";
	EXPECT_FALSE(Child->AttachToComponent(nullptr, FAttachmentTransformRules::KeepWorldTransform));

	Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	EXPECT_EQ(Child->GetAttachParent(), nullptr);
	// The child was snapped to the root at (0, 0, 200) and keeps that place without a parent.
	EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(0, 0, 200), 1e-6));
}

TEST(ActorTest, RootTransformBoundsAndSpawnPlacement)
{
	FWorldFixture Fixture;
	UWorld* World = Fixture.World;
	ASSERT_NE(World, nullptr);
	AStaticMeshActor* Box = SpawnBox(World, FVector(0, 0, 50), FVector(100, 50, 50), FRotator(0, 90, 0));
	EXPECT_TRUE(Box->GetActorLocation().Equals(FVector(0, 0, 50), 1e-9));
	EXPECT_NEAR(Box->GetActorRotation().Yaw, 90.0, 1e-9);
	EXPECT_TRUE(Box->GetActorForwardVector().Equals(FVector(0, 1, 0), 1e-9));
	const FBox Bounds = Box->GetComponentsBoundingBox();
	ASSERT_TRUE(Bounds.IsValid);
	// SpawnBox takes half sizes. The yaw of 90 swaps X and Y, so (100, 50, 50) reaches 50 along X
	// and 100 along Y; around a centre at height 50, Z runs from 0 to 100.
	EXPECT_TRUE(Bounds.Min.Equals(FVector(-50, -100, 0), 1e-6)) << Bounds.ToString();
	EXPECT_TRUE(Bounds.Max.Equals(FVector(50, 100, 100), 1e-6)) << Bounds.ToString();

	// Non-colliding primitives count only when asked for.
	Box->GetStaticMeshComponent()->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	EXPECT_FALSE(Box->GetComponentsBoundingBox().IsValid);
	EXPECT_TRUE(Box->GetComponentsBoundingBox(true).IsValid);
	FVector Origin, Extent;
	// False asks for all primitives, not just colliding ones, so the box still counts with its
	// collision off. Extent is again half the size.
	Box->GetActorBounds(false, Origin, Extent);
	EXPECT_TRUE(Extent.Equals(FVector(50, 100, 50), 1e-6));
	EXPECT_FALSE(NewObject<ATestActor>(World)->GetComponentsBoundingBox(true).IsValid) << "an actor without primitives has no box";

	// Spawning into a wall: placed anyway, moved out, or refused, by the spawn's handling.
	Box->GetStaticMeshComponent()->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
	// Inside the box, which fills heights 0 to 100.
	const FVector InWall(0, 0, 60);
	FActorSpawnParameters Always;
	Always.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	ATestCharacter* Stuck = World->SpawnActor<ATestCharacter>(InWall, FRotator::ZeroRotator, Always);
	ASSERT_NE(Stuck, nullptr);
	EXPECT_TRUE(Stuck->GetActorLocation().Equals(InWall, 1e-9));
	// Removed so that it neither blocks the next spawns nor turns up in the search for leftover
	// characters at the end.
	Stuck->Destroy();

	FActorSpawnParameters Adjust;
	Adjust.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButDontSpawnIfColliding;
	// With a capsule half height of 88, the bottom would be at 150 - 88 = 62, inside the box.
	// Standing clear on its top at 100 needs a height of at least 188.
	ATestCharacter* Moved = World->SpawnActor<ATestCharacter>(FVector(0, 0, 150), FRotator::ZeroRotator, Adjust);
	ASSERT_NE(Moved, nullptr);
	EXPECT_GE(Moved->GetActorLocation().Z, 100.0 + 88.0) << "out on top of the box: " << Moved->GetActorLocation().ToString();
	EXPECT_FALSE(World->EncroachingBlockingGeometry(Moved, Moved->GetActorLocation(), Moved->GetActorRotation()));
	Moved->Destroy();

	FActorSpawnParameters Refuse;
	Refuse.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding;
	FScopedOutputDeviceCapture Log;
	EXPECT_EQ(World->SpawnActor<ATestCharacter>(InWall, FRotator::ZeroRotator, Refuse), nullptr);
	EXPECT_EQ(Log.Count("SpawnActor failed because of collision"), 1);
	// Both earlier characters were destroyed, so the loop body runs only if the refused spawn left
	// one behind.
	for (ATestCharacter* Left : TActorRange<ATestCharacter>(World))
	{
		ADD_FAILURE() << "no character is left: " << Left->GetName();
	}
}

TEST(ActorTest, TeleportFindsAFreeSpotOrRefuses)
{
	FWorldFixture Fixture;
	UWorld* World = Fixture.World;
	ASSERT_NE(World, nullptr);
	WorldTest::SpawnFloor(World, 0, 0, 0, 1000);
	ATestCharacter* Character = WorldTest::SpawnCharacterOnFloor(World, 0, 0, 0);
	ASSERT_NE(Character, nullptr);

	// Into the floor a little: lifted out of it.
	EXPECT_TRUE(Character->TeleportTo(FVector(300, 0, 80), FRotator(0, 45, 0)));
	// The target height of 80 puts the capsule's bottom 8 below the floor's top at 0, so the
	// character has to come up to 88 or more, while X and yaw stay as asked.
	EXPECT_GE(Character->GetActorLocation().Z, 88.0);
	EXPECT_NEAR(Character->GetActorLocation().X, 300.0, 1e-6);
	EXPECT_NEAR(Character->GetActorRotation().Yaw, 45.0, 1e-6);

	// In a slot narrower than the capsule there is no free spot near by: refused, and the character stays.
	const FVector Before = Character->GetActorLocation();
	// The boxes reach 1000 to each side of their centres at X = 990 and X = 3010, so their faces
	// are at 1990 and 2010: a gap of 20 around X = 2000.
	SpawnBox(World, FVector(2000 - 10 - 1000, 0, 500), FVector(1000.0));
	SpawnBox(World, FVector(2000 + 10 + 1000, 0, 500), FVector(1000.0));
	EXPECT_FALSE(Character->TeleportTo(FVector(2000, 0, 500), FRotator::ZeroRotator));
	EXPECT_TRUE(Character->GetActorLocation().Equals(Before, 1e-9));
	// The third argument only tests the move, the fourth skips the collision check. With the check
	// skipped, the spot refused above is taken exactly as given.
	EXPECT_TRUE(Character->TeleportTo(FVector(2000, 0, 500), FRotator::ZeroRotator, false, true)) << "no check when asked";
	EXPECT_TRUE(Character->GetActorLocation().Equals(FVector(2000, 0, 500), 1e-9));
	EXPECT_TRUE(Character->TeleportTo(Before, FRotator::ZeroRotator, true));
	EXPECT_TRUE(Character->GetActorLocation().Equals(FVector(2000, 0, 500), 1e-9)) << "a test only finds out";
}


TEST(ActorComponentTest, InitializeBeforeBeginPlayAndTickSwitch)
{
	FWorldFixture Fixture;
	UWorld* World = Fixture.World;
	ASSERT_NE(World, nullptr);
	ATestCharacter* Character = World->SpawnActor<ATestCharacter>(FVector(0, 0, 500), FRotator::ZeroRotator);
	ASSERT_NE(Character, nullptr);
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	// No frame has run yet: spawning into a world in play initialises the component and begins its
	// play before SpawnActor returns.
	EXPECT_TRUE(Movement->bWantsInitializeComponent);
	EXPECT_TRUE(Movement->HasBeenInitialized());
	EXPECT_TRUE(Movement->HasBegunPlay());
	EXPECT_EQ(Movement->UpdatedComponent, Character->GetCapsuleComponent());
	EXPECT_EQ(Movement->GetPawnOwner(), Character);

	// Ticking switched off: the movement stands still; on again: it falls.
	EXPECT_TRUE(Movement->IsComponentTickEnabled());
	Movement->SetComponentTickEnabled(false);
	Fixture.Step(10);
	// Compared with no tolerance of its own, since nothing should have touched the height; after
	// the switch below, any drop will do.
	EXPECT_DOUBLE_EQ(Character->GetActorLocation().Z, 500.0);
	Movement->SetComponentTickEnabled(true);
	Fixture.Step(10);
	EXPECT_LT(Character->GetActorLocation().Z, 500.0);

	// A component registered later initialises when it registers.
	UCharacterMovementComponent* Late = NewObject<UCharacterMovementComponent>(Character, UCharacterMovementComponent::StaticClass(), FName("Late"));
	// Creating the object is not enough: registering initialises it, and unregistering takes that
	// back.
	EXPECT_FALSE(Late->HasBeenInitialized());
	Late->RegisterComponent();
	EXPECT_TRUE(Late->HasBeenInitialized());
	Late->UnregisterComponent();
	EXPECT_FALSE(Late->HasBeenInitialized());
}

TEST(CameraComponentTest, FollowsThePawnsControlRotationWhenAsked)
{
	FWorldFixture Fixture;
	UWorld* World = Fixture.World;
	ASSERT_NE(World, nullptr);
	ATestCharacter* Character = World->SpawnActor<ATestCharacter>(FVector(0, 0, 500), FRotator::ZeroRotator);
	UCameraComponent* Camera = NewObject<UCameraComponent>(Character, UCameraComponent::StaticClass(), FName("Camera"));
	Camera->SetupAttachment(Character->GetCapsuleComponent());
	Camera->SetRelativeLocation(FVector(0, 0, 77));
	Camera->FieldOfView = 75.f;
	Camera->RegisterComponent();

	FMinimalViewInfo View;
	Character->CalcCamera(0.f, View);
	// The capsule's height of 500 plus the camera's offset of 77.
	EXPECT_TRUE(View.Location.Equals(FVector(0, 0, 577), 1e-6));
	EXPECT_FLOAT_EQ(View.FOV, 75.f);

	APlayerController* Controller = World->GetFirstPlayerController();
	ASSERT_NE(Controller, nullptr);
	Controller->SetControlRotation(FRotator(-20, 30, 0));
	Character->PossessedBy(Controller);
	EXPECT_EQ(Character->GetController(), Controller);
	EXPECT_TRUE(Character->IsLocallyControlled());
	Character->CalcCamera(0.f, View);
	// The control rotation is already (-20, 30, 0), but the camera still takes its rotation from
	// the unturned capsule.
	EXPECT_TRUE(View.Rotation.Equals(FRotator(0, 0, 0), 1e-6)) << "not following until asked";
	Camera->bUsePawnControlRotation = true;
	Character->CalcCamera(0.f, View);
	EXPECT_TRUE(View.Rotation.Equals(FRotator(-20, 30, 0), 1e-6)) << View.Rotation.ToString();

	// Eyes: location raised by the eye height, looking along the control rotation.
	FVector Eyes;
	FRotator Looking;
	Character->GetActorEyesViewPoint(Eyes, Looking);
	// Measured from the actor's own location; the camera's offset of 77 plays no part here.
	EXPECT_TRUE(Eyes.Equals(FVector(0, 0, 500 + Character->BaseEyeHeight), 1e-6));
	EXPECT_TRUE(Looking.Equals(FRotator(-20, 30, 0), 1e-6));

	// Turning input goes to the local player's control rotation, unless look input is ignored.
	Character->AddControllerYawInput(10.f);
	Character->AddControllerPitchInput(-5.f);
	// Input is added at once, without a frame: pitch -20 - 5 = -25 and yaw 30 + 10 = 40.
	EXPECT_TRUE(Character->GetControlRotation().Equals(FRotator(-25, 40, 0), 1e-6));
	Controller->SetIgnoreLookInput(true);
	Character->AddControllerYawInput(10.f);
	// Still 40, not 50: the ignored input is dropped.
	EXPECT_NEAR(Character->GetControlRotation().Yaw, 40.0, 1e-6);
	Controller->ResetIgnoreLookInput();

	Character->UnPossessed();
	EXPECT_EQ(Character->GetController(), nullptr);
	// The pawn remembers who last held it, although its current controller is already cleared.
	EXPECT_EQ(Character->GetPreviousController(), Controller);
	EXPECT_FALSE(Character->IsLocallyControlled());
}
