// A world point on a player's layer: the player's controller projects it
// into the player's part of the viewport, and the viewport's DPI scale
// turns pixels into widget units.

#include "NorvaLabProjection.h"

#include "Camera/CameraActor.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/LocalPlayer.h"
#include "Engine/UserInterfaceSettings.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "GameFramework/PlayerController.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

// One engine loop and one player serve all the cases: each case changes the player's share of the
// viewport and the DPI scale in place, then projects a world point again. The two refusals at the
// end need no camera or viewport.
TEST(NorvaLabProjection, WorldPointsLandInThePlayersPartOfTheViewportInWidgetUnits)
{
	const FScopedTestProject Project;
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	APlayerController* Controller = Loop.GetWorld()->GetFirstPlayerController();
	ASSERT_NE(Controller, nullptr);
	ULocalPlayer* Player = Controller->GetLocalPlayer();
	ASSERT_NE(Player, nullptr);
	// Looking along +X from the origin with a 90-degree field of view, on a 1920 x 1080 view.
	ACameraActor* Camera = Loop.GetWorld()->SpawnActor<ACameraActor>();
	Controller->PlayerCameraManager->SetViewTarget(Camera);
	Loop.RunFrames(1, 0.0);

	UUserInterfaceSettings* Settings = GetMutableDefault<UUserInterfaceSettings>();
	// GetMutableDefault() hands out the settings object shared by the whole process, so the scale
	// is kept here and put back after the cases; otherwise later tests would run at the last
	// case's scale.
	const float Scale = Settings->ApplicationScale;
	struct FCase
	{
		const char* Why;
		FVector2D Origin, Size;
		float ApplicationScale;
		FVector World;
		bool bProjected;
		FVector2D Point;
	};
	// The point (100, 50, 0) lies 50 to the right at depth 100. At 90 degrees the half-width at
	// that depth is 100, so it lands half-way from the centre to the right edge: 960 + 480 = 1440.
	// The lower half is 540 pixels high, so its own middle is 270. A scale of 2 halves both to 720
	// and 135.
	const FCase Cases[] = {
		{"straight ahead", {0.0, 0.0}, {1.0, 1.0}, 1.f, {100.0, 0.0, 0.0}, true, {960.0, 540.0}},
		{"twice the DPI scale halves the units", {0.0, 0.0}, {1.0, 1.0}, 2.f, {100.0, 0.0, 0.0}, true, {480.0, 270.0}},
		{"the lower half of a split screen, from its own top", {0.0, 0.5}, {1.0, 0.5}, 1.f, {100.0, 50.0, 0.0}, true, {1440.0, 270.0}},
		{"split screen at twice the scale", {0.0, 0.5}, {1.0, 0.5}, 2.f, {100.0, 50.0, 0.0}, true, {720.0, 135.0}},
		{"behind the camera", {0.0, 0.0}, {1.0, 1.0}, 1.f, {-100.0, 0.0, 0.0}, false, {-7.0, -7.0}},
	};
	for (const FCase& Case : Cases)
	{
		Player->Origin = Case.Origin;
		Player->Size = Case.Size;
		Settings->ApplicationScale = Case.ApplicationScale;
		// No case expects -7, so a call that returns true without writing the point fails the
		// checks below.
		FVector2D Point(-7.0, -7.0);
		EXPECT_EQ(NorvaLabUI::ProjectWorldToLayer(Player, Case.World, Point), Case.bProjected) << Case.Why;
		if (Case.bProjected)
		{
			EXPECT_NEAR(Point.X, Case.Point.X, 1e-3) << Case.Why;
			EXPECT_NEAR(Point.Y, Case.Point.Y, 1e-3) << Case.Why;
		}
	}
	Settings->ApplicationScale = Scale;
	Player->Origin = FVector2D(0.0, 0.0);
	Player->Size = FVector2D(1.0, 1.0);

	FVector2D Point;
	EXPECT_FALSE(NorvaLabUI::ProjectWorldToLayer(nullptr, FVector(100.0, 0.0, 0.0), Point)) << "no player";
	// Made directly, not by the engine loop, so the player exists but no controller belongs to it:
	// the refusal after the null one.
	ULocalPlayer* Unowned = NewObject<ULocalPlayer>(GetTransientPackage());
	EXPECT_FALSE(NorvaLabUI::ProjectWorldToLayer(Unowned, FVector(100.0, 0.0, 0.0), Point)) << "no controller";
	Loop.Exit();
}
