/*
 * Places boxes and a character at known spots in a world and checks line traces and overlap tests
 * against results worked out by hand. What a query finds depends on the channel or object type it
 * asks for, the response of each primitive, the query's own responses and the actors it ignores.
 * The tests change these settings step by step on the same actors, so later checks build on
 * earlier changes and can't be moved freely.
 */
#include "WorldTestTypes.h"

#include "PhysicalMaterials/PhysicalMaterial.h"

#include <gtest/gtest.h>

using WorldTest::FWorldFixture;
using WorldTest::SpawnBox;

TEST(WorldCollisionTest, LineTracesReportTheFirstBlockingHit)
{
	FWorldFixture Fixture;
	UWorld* World = Fixture.World;
	ASSERT_NE(World, nullptr);
	UPhysicalMaterial* Stone = NewObject<UPhysicalMaterial>(World, UPhysicalMaterial::StaticClass(), FName("Stone"));
	// The second vector is half the box's size: centred at x = 200 with 50 on each side, the box
	// spans 150 to 250, so a trace along X from the origin enters at 150.
	AStaticMeshActor* Near = SpawnBox(World, FVector(200, 0, 0), FVector(50.0), FRotator::ZeroRotator, Stone);
	AStaticMeshActor* Far = SpawnBox(World, FVector(600, 0, 0), FVector(50.0));
	// A slab turned 30 degrees about Y: its top faces up and back.
	AStaticMeshActor* Slope = SpawnBox(World, FVector(0, 500, 0), FVector(200, 200, 10), FRotator(30, 0, 0));

	FHitResult Hit;
	FCollisionQueryParams WithMaterial(FName("Test"), false);
	WithMaterial.bReturnPhysicalMaterial = true;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 0), FVector(1000, 0, 0), ECC_Visibility, WithMaterial));
	EXPECT_TRUE(Hit.bBlockingHit);
	EXPECT_FALSE(Hit.bStartPenetrating);
	EXPECT_EQ(Hit.GetActor(), Near);
	EXPECT_EQ(Hit.GetComponent(), Near->GetStaticMeshComponent());
	EXPECT_TRUE(Hit.ImpactPoint.Equals(FVector(150, 0, 0), 1e-6)) << Hit.ImpactPoint.ToString();
	// Location is where the traced shape stops and ImpactPoint is where it touches. A line has no
	// thickness, so the two coincide.
	EXPECT_TRUE(Hit.Location.Equals(Hit.ImpactPoint, 1e-9));
	EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(-1, 0, 0), 1e-9));
	// Time is the fraction of the trace that was covered and Distance the length: 150 of 1000
	// units gives 0.15.
	EXPECT_NEAR(Hit.Time, 0.15f, 1e-6);
	EXPECT_NEAR(Hit.Distance, 150.f, 1e-4);
	EXPECT_EQ(Hit.PhysMaterial.Get(), Stone);
	World->LineTraceSingleByChannel(Hit, FVector(0, 0, 0), FVector(1000, 0, 0), ECC_Visibility);
	EXPECT_EQ(Hit.PhysMaterial.Get(), nullptr) << "only when asked for";

	// Ignored actors are passed through; a primitive that ignores or overlaps the channel does not stop it.
	FCollisionQueryParams IgnoreNear(FName("Test"), false, Near);
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 0), FVector(1000, 0, 0), ECC_Visibility, IgnoreNear));
	EXPECT_EQ(Hit.GetActor(), Far);
	Near->GetStaticMeshComponent()->SetCollisionResponseToChannel(ECC_Visibility, ECR_Ignore);
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 0), FVector(1000, 0, 0), ECC_Visibility));
	EXPECT_EQ(Hit.GetActor(), Far);
	// Near already ignores this channel, so once Far only overlaps it nothing is left to block.
	// Hit still holds the previous result, and the failed trace has to clear its bBlockingHit.
	Far->GetStaticMeshComponent()->SetCollisionResponseToChannel(ECC_Visibility, ECR_Overlap);
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 0), FVector(1000, 0, 0), ECC_Visibility));
	EXPECT_FALSE(Hit.bBlockingHit);
	EXPECT_TRUE(World->LineTraceTestByChannel(FVector(0, 0, 0), FVector(1000, 0, 0), ECC_Camera)) << "other channels still block";
	// The query's own responses count too: a trace that ignores static objects goes through.
	FCollisionResponseParams IgnoresStatic;
	// A block needs both sides. The boxes still block the camera channel, as the trace just above
	// shows, but this query ignores their object type and so passes through.
	IgnoresStatic.CollisionResponse.SetResponse(ECC_WorldStatic, ECR_Ignore);
	EXPECT_FALSE(World->LineTraceTestByChannel(FVector(0, 0, 0), FVector(1000, 0, 0), ECC_Camera, FCollisionQueryParams(), IgnoresStatic));
	// Collision switched off: nothing sees it.
	Near->GetStaticMeshComponent()->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Far->GetStaticMeshComponent()->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	EXPECT_FALSE(World->LineTraceTestByChannel(FVector(0, 0, 0), FVector(1000, 0, 0), ECC_Camera));

	// The slope's normal, straight down onto it.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, 500, 500), FVector(0, 500, -500), ECC_Visibility));
	EXPECT_EQ(Hit.GetActor(), Slope);
	const double Angle = FMath::DegreesToRadians(30.0);
	// A pitch of 30 degrees turns the up vector (0, 0, 1) into (-sin 30, 0, cos 30), which is
	// about (-0.5, 0, 0.866).
	EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(-FMath::Sin(Angle), 0, FMath::Cos(Angle)), 1e-9)) << Hit.ImpactNormal.ToString();
	// The top face lies 10 units from the slab's centre along its normal. Measured straight up
	// that becomes 10 / cos 30, about 11.547.
	EXPECT_NEAR(Hit.ImpactPoint.Z, 10.0 / FMath::Cos(Angle), 1e-6);

	// A trace that starts inside a box hits it at once.
	SpawnBox(World, FVector(0, -500, 0), FVector(50.0));
	// The trace starts at the box's centre, so there is no entry point to report: the hit comes at
	// time 0 with bStartPenetrating set.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, -500, 0), FVector(0, -500, 500), ECC_Visibility));
	EXPECT_TRUE(Hit.bStartPenetrating);
	EXPECT_EQ(Hit.Time, 0.f);
}

TEST(WorldCollisionTest, ObjectQueriesAndCapsules)
{
	FWorldFixture Fixture;
	UWorld* World = Fixture.World;
	ASSERT_NE(World, nullptr);
	// With these half sizes the wall spans x from 290 to 310 and z from 0 to 200. The overlap
	// cases below are built from these faces.
	AStaticMeshActor* Wall = SpawnBox(World, FVector(300, 0, 100), FVector(10, 200, 100));
	Wall->GetStaticMeshComponent()->SetCollisionObjectType(ECC_WorldDynamic);
	ATestCharacter* Pawn = World->SpawnActor<ATestCharacter>(FVector(150, 0, 100), FRotator::ZeroRotator);
	ASSERT_NE(Pawn, nullptr);
	// Keeps gravity and walking from moving the pawn, since the numbers below depend on its centre
	// staying at (150, 0, 100).
	Pawn->GetCharacterMovement()->SetComponentTickEnabled(false);

	FHitResult Hit;
	const FVector Start(0, 0, 100), End(1000, 0, 100);
	// Visibility passes pawns by default; the pawn channel and a pawn object query stop at the capsule.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility));
	EXPECT_EQ(Hit.GetActor(), Wall);
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Pawn));
	EXPECT_EQ(Hit.GetActor(), Pawn);
	// The pawn's capsule has a radius of 34, so its near side is at x = 116.
	EXPECT_TRUE(Hit.ImpactPoint.Equals(FVector(150 - 34, 0, 100), 1e-6)) << Hit.ImpactPoint.ToString();
	EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(-1, 0, 0), 1e-9));
	ASSERT_TRUE(World->LineTraceSingleByObjectType(Hit, Start, End, FCollisionObjectQueryParams(ECC_Pawn)));
	EXPECT_EQ(Hit.GetActor(), Pawn);
	// The pawn is nearer, but it is of neither type, so the trace passes it and stops at the wall,
	// which was made WorldDynamic above.
	ASSERT_TRUE(World->LineTraceSingleByObjectType(Hit, Start, End, FCollisionObjectQueryParams({ECC_WorldStatic, ECC_WorldDynamic})));
	EXPECT_EQ(Hit.GetActor(), Wall);
	EXPECT_FALSE(World->LineTraceSingleByObjectType(Hit, Start, End, FCollisionObjectQueryParams(ECC_WorldStatic)));
	// Onto the capsule's round top.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(150, 0, 400), FVector(150, 0, -400), ECC_Pawn));
	// The capsule reaches 88 above its centre at z = 100, which puts its top at 188.
	EXPECT_TRUE(Hit.ImpactPoint.Equals(FVector(150, 0, 188), 1e-6)) << Hit.ImpactPoint.ToString();
	EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(0, 0, 1), 1e-9));

	// Overlaps of an upright capsule: against the wall, against the pawn's capsule, and touching only.
	const FCollisionShape Capsule = FCollisionShape::MakeCapsule(30.f, 60.f);
	// The query capsule has a radius of 30 and a half height of 60. At x = 261 its side reaches
	// 291, one unit past the wall's face at 290; at 260 it just touches and doesn't count.
	struct FCase
	{
		FVector Where;
		ECollisionChannel Channel;
		bool bBlocked;
		const char* What;
	} Cases[] = {
		{FVector(300 - 10 - 29, 0, 100), ECC_Pawn, true, "one unit into the wall"},
		{FVector(300 - 10 - 31, 0, 100), ECC_Pawn, false, "one unit short of the wall"},
		{FVector(300 - 10 - 30, 0, 100), ECC_Pawn, false, "touching is not overlapping"},
		{FVector(300, 0, 200 + 60 - 1), ECC_Pawn, true, "its bottom just in the wall's top"},
		{FVector(150 + 34 + 29, 0, 100), ECC_Pawn, true, "into the pawn's side"},
		{FVector(150 + 34 + 29, 0, 100), ECC_Visibility, false, "the pawn ignores visibility"},
		{FVector(150, 0, 188 + 59), ECC_Pawn, true, "its bottom on the pawn's head"},
		{FVector(150 + 40, 40, 188 + 59), ECC_Pawn, false, "beside the rounded head"},
	};
	// The two cases at the pawn's head are decided between the rounded ends, whose radii add up to
	// 34 + 30 = 64. Their centres are at z = 154 and 217, 63 apart when aligned, so they overlap.
	// Moved by 40 in both x and y the distance is about 84.7, and they don't.
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(World->OverlapBlockingTestByChannel(C.Where, FQuat::Identity, C.Channel, Capsule), C.bBlocked) << C.What;
	}
	FCollisionQueryParams IgnorePawn(FName("Test"), false, Pawn);
	// The capsule sits right on the pawn and reaches only to x = 180, well short of the wall, so
	// nothing blocks once the pawn is ignored.
	EXPECT_FALSE(World->OverlapBlockingTestByChannel(FVector(150, 0, 100), FQuat::Identity, ECC_Pawn, Capsule, IgnorePawn));
	Wall->GetStaticMeshComponent()->SetCollisionResponseToChannel(ECC_Pawn, ECR_Overlap);
	EXPECT_FALSE(World->OverlapBlockingTestByChannel(FVector(300, 0, 100), FQuat::Identity, ECC_Pawn, Capsule)) << "overlapping is not blocking";
	EXPECT_TRUE(World->OverlapAnyTestByChannel(FVector(300, 0, 100), FQuat::Identity, ECC_Pawn, Capsule));
	EXPECT_TRUE(World->OverlapBlockingTestByChannel(FVector(300, 0, 100), FQuat::Identity, ECC_Pawn, FCollisionShape::MakeBox(FVector(50.0)), IgnorePawn)
		== false);
	// An object query goes by the type of the primitive, so the wall is still found although it
	// now only overlaps the pawn channel.
	EXPECT_TRUE(World->OverlapAnyTestByObjectType(FVector(300, 0, 100), FQuat::Identity, FCollisionObjectQueryParams(ECC_WorldDynamic),
		FCollisionShape::MakeBox(FVector(50.0))));

	// A destroyed pawn's capsule is gone from the queries.
	Pawn->Destroy();
	// Asked once straight after Destroy and again after a frame: the capsule has to leave the
	// queries at once and must not come back when the world has ticked.
	EXPECT_FALSE(World->LineTraceSingleByObjectType(Hit, Start, End, FCollisionObjectQueryParams(ECC_Pawn)));
	Fixture.Loop.RunFrames(1, 0.1);
	EXPECT_FALSE(World->LineTraceSingleByObjectType(Hit, Start, End, FCollisionObjectQueryParams(ECC_Pawn)));
}
