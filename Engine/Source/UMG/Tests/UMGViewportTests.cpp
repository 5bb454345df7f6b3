// Widgets on the game viewport: their slots (anchors, offsets, alignment,
// Z order) in the viewport's DPI-scaled units at 720p, 1080p and 2160p,
// slot changes, removal with their world or their player, and the
// viewport's player events.
#include "UMGEngineTestFixture.h"

#include "Blueprint/GameViewportSubsystem.h"
#include "Blueprint/WidgetLayoutLibrary.h"
#include "Components/Image.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/UserInterfaceSettings.h"
#include "Engine/World.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{
// Adds to the engine fixture the viewport subsystem and images that stay alive for the whole test.
// Tests place images with Slot, run a frame and compare Rect with numbers worked out from the
// view's size.
class UMGViewportTest : public FUMGEngineTest
{
protected:
	void SetUp() override
	{
		FUMGEngineTest::SetUp();
		Viewport = UGameViewportSubsystem::Get();
		// A fatal failure in SetUp makes googletest skip the test body, so the tests can use
		// Viewport without checking it.
		ASSERT_TRUE(Viewport);
	}
	void TearDown() override
	{
		// The images are unrooted while the engine is still up, so its teardown is free to collect
		// them.
		for (UObject* Object : Kept)
		{
			Object->RemoveFromRoot();
		}
		FUMGEngineTest::TearDown();
	}
	// The outer decides which world the image belongs to; by default it is the game instance,
	// which does not leave with a world. Rooting keeps the raw pointers valid in tests that remove
	// the image from the viewport, and Kept records what has to be unrooted later.
	UImage* MakeImage(UObject* Outer = nullptr)
	{
		UImage* Image = NewObject<UImage>(Outer ? Outer : static_cast<UObject*>(GEngine->GameInstance.Get()));
		Image->AddToRoot();
		Kept.push_back(Image);
		return Image;
	}
	// The frame after the size change lays the widgets out again; without it Rect would return the
	// geometry of the old size.
	void Resize(FVector2D Size)
	{
		GEngine->GameViewport->SetViewportSize(Size);
		Loop.RunFrames(1, 0.016);
	}
	// Returns absolute coordinates, that is pixels with the DPI scale applied, unlike
	// GetLocalSize, which is in units.
	static FSlateRect Rect(const UWidget* W)
	{
		const FGeometry& G = W->GetCachedGeometry();
		return FSlateRect(G.GetAbsolutePosition(), G.GetAbsolutePosition() + G.GetAbsoluteSize());
	}
	// How Offsets is read depends on the anchors. On an axis where both anchors coincide, left and
	// top are a position and right and bottom a size; where they differ, the values are insets
	// from the anchored edges.
	static FGameViewportWidgetSlot Slot(FAnchors Anchors, FMargin Offsets, FVector2D Alignment, int32 ZOrder = 0)
	{
		FGameViewportWidgetSlot S;
		S.Anchors = Anchors;
		S.Offsets = Offsets;
		S.Alignment = Alignment;
		S.ZOrder = ZOrder;
		return S;
	}
	// Allows half a pixel on each side, since scales such as 0.666 give edges that are not whole
	// pixels.
	static void ExpectRectNear(const FSlateRect& Actual, const FSlateRect& Expected, const FString& What)
	{
		EXPECT_NEAR(Actual.Left, Expected.Left, 0.5) << What;
		EXPECT_NEAR(Actual.Top, Expected.Top, 0.5) << What;
		EXPECT_NEAR(Actual.Right, Expected.Right, 0.5) << What;
		EXPECT_NEAR(Actual.Bottom, Expected.Bottom, 0.5) << What;
	}

	UGameViewportSubsystem* Viewport = nullptr;
	TArray<UObject*> Kept;
};

TEST_F(UMGViewportTest, SlotsPlaceWidgetsInUnitsThatScaleWithTheViewportsHeight)
{
	UImage* Corner = MakeImage();
	UImage* Centre = MakeImage();
	UImage* Full = MakeImage();
	// 200 x 100 units, 20 in from the top right corner; 300 x 100 centred; the whole view.
	ASSERT_TRUE(Viewport->AddWidget(Corner, Slot(FAnchors(1, 0), FMargin(-20, 20, 200, 100), FVector2D(1, 0))));
	ASSERT_TRUE(Viewport->AddWidget(Centre, Slot(FAnchors(0.5f, 0.5f), FMargin(0, 0, 300, 100), FVector2D(0.5, 0.5))));
	// A default slot covers the whole view.
	ASSERT_TRUE(Viewport->AddWidget(Full, FGameViewportWidgetSlot()));
	struct FCase
	{
		FVector2D Size;
		float Scale;
	};
	// Height alone sets these scales: the views share one aspect ratio, so the same units cover
	// the same part of each.
	for (const FCase& C : {FCase{{1280, 720}, 0.666f}, FCase{{1920, 1080}, 1.f}, FCase{{3840, 2160}, 2.f}})
	{
		Resize(C.Size);
		const FString At = C.Size.ToString();
		EXPECT_NEAR(UWidgetLayoutLibrary::GetViewportScale(Loop.GetWorld()), C.Scale, 1e-4) << At;
		const double S = C.Scale, W = C.Size.X, H = C.Size.Y;
		// The pivot (1, 0) sits 20 units left of the right edge, and the width of 200 extends left
		// from it, hence 220 and 20. At 1280 x 720 with scale 0.666 the left edge is 1280 - 146.52
		// = 1133.48 and the right edge 1266.68.
		ExpectRectNear(Rect(Corner), FSlateRect(float(W - 220 * S), float(20 * S), float(W - 20 * S), float(120 * S)), "corner at " + At);
		// The pivot is the widget's middle, so half of 300 x 100 lies on either side of the view's
		// centre.
		ExpectRectNear(Rect(Centre), FSlateRect(float(W / 2 - 150 * S), float(H / 2 - 50 * S), float(W / 2 + 150 * S), float(H / 2 + 50 * S)),
			"centre at " + At);
		ExpectRectNear(Rect(Full), FSlateRect(0, 0, float(W), float(H)), "full at " + At);
		// The height in units stays close to 1080: 720 / 0.666 is about 1081, and 2160 / 2 is
		// 1080.
		EXPECT_NEAR(Full->GetCachedGeometry().GetLocalSize().Y, H / S, 0.5) << "the whole view is " << H / S << " units high at " << At;
	}

	// The player's interface size multiplies the scale.
	GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.5f;
	// The size equals that of an earlier case, where the curve gave 1, so the whole factor of 1.5
	// comes from ApplicationScale. The corner's 220, 20 and 120 units become 330, 30 and 180
	// pixels.
	Resize(FVector2D(1920, 1080));
	EXPECT_FLOAT_EQ(UWidgetLayoutLibrary::GetViewportScale(Loop.GetWorld()), 1.5f);
	ExpectRectNear(Rect(Corner), FSlateRect(1920 - 330, 30, 1920 - 30, 180), "corner at 150 %");
	// Without a world the result is a plain 1, not the 1.5 in force at this point.
	EXPECT_FLOAT_EQ(UWidgetLayoutLibrary::GetViewportScale(static_cast<const UObject*>(nullptr)), 1.f) << "no world";
}

TEST_F(UMGViewportTest, TheDPIRuleReadsTheConfiguredSideThroughTheCurve)
{
	// GetDefault and GetMutableDefault return the same object, so changes made through Mutable
	// below are visible through Settings.
	const UUserInterfaceSettings* Settings = GetDefault<UUserInterfaceSettings>();
	struct FCase
	{
		FIntPoint Size;
		float Scale;
	};
	// The default rule takes the shorter side, so 2160 x 3840 scales like 3840 x 2160. A side of
	// 900 lies halfway between 720 and 1080 and gets (0.666 + 1) / 2 = 0.833. Sides of 200 and 0
	// give the same 0.444, as the curve is flat at its low end.
	for (const FCase& C : {FCase{{1280, 720}, 0.666f}, FCase{{1920, 1080}, 1.f}, FCase{{3840, 2160}, 2.f}, FCase{{2160, 3840}, 2.f},
			 FCase{{2560, 1080}, 1.f}, FCase{{1600, 900}, 0.833f}, FCase{{320, 200}, 0.444f}, FCase{{0, 0}, 0.444f}})
	{
		EXPECT_NEAR(Settings->GetDPIScaleBasedOnSize(C.Size), C.Scale, 1e-4) << "the shortest side of " << C.Size.ToString();
	}
	UUserInterfaceSettings* Mutable = GetMutableDefault<UUserInterfaceSettings>();
	Mutable->UIScaleRule = EUIScalingRule::Horizontal;
	// Only the width of 1080 counts under this rule; the height of 5000 has no effect.
	EXPECT_NEAR(Mutable->GetDPIScaleBasedOnSize(FIntPoint(1080, 5000)), 1.f, 1e-4);
	Mutable->UIScaleRule = EUIScalingRule::ScaleToFit;
	// Consistent with a 1920 x 1080 design size: the smaller of 2560 / 1920 and 1080 / 1080 is 1.
	// In the next case 960 / 1920 = 0.5 is the smaller.
	EXPECT_NEAR(Mutable->GetDPIScaleBasedOnSize(FIntPoint(2560, 1080)), 1.f, 1e-4) << "the height limits a wide view";
	EXPECT_NEAR(Mutable->GetDPIScaleBasedOnSize(FIntPoint(960, 1080)), 0.5f, 1e-4);
	Mutable->ApplicationScale = 0.f;
	// The fit alone would be 1 here, and times 0 that is 0; the result is held at 0.01.
	EXPECT_FLOAT_EQ(Mutable->GetDPIScaleBasedOnSize(FIntPoint(1920, 1080)), 0.01f) << "never zero";

	// The project sets the rule and the scale in its engine configuration.
	EngineTestState::Reset();
	// The steps must keep this order: the file is written, the configuration is read from it, and
	// only then does the settings object take its values from the configuration.
	Project->WriteFile("Project/Config/DefaultEngine.ini", "[/Script/Engine.UserInterfaceSettings]\nUIScaleRule=LongestSide\nApplicationScale=1.25\n");
	Project->ReloadConfig();
	Mutable->ReloadConfig();
	// The longer side, 1080, gives 1 and the configured 1.25 multiplies it. The shorter side would
	// have given about 0.83, so the check tells the two rules apart.
	EXPECT_NEAR(Settings->GetDPIScaleBasedOnSize(FIntPoint(1080, 720)), 1.25f, 1e-4);
}

TEST_F(UMGViewportTest, SlotChangesMoveAShownWidgetAndAreKeptForOneNotShown)
{
	UImage* Below = MakeImage();
	UImage* Above = MakeImage();
	// Both images get this same square from 100 to 300, so only their order decides which one the
	// pointer finds.
	const FGameViewportWidgetSlot Box = Slot(FAnchors(0, 0), FMargin(100, 100, 200, 200), FVector2D(0, 0));
	ASSERT_TRUE(Viewport->AddWidget(Below, Box));
	ASSERT_TRUE(Viewport->AddWidget(Above, Box));
	Loop.RunFrames(1, 0.016);
	// Takes the innermost widget of the path under the point, which is the one that would get the
	// pointer first.
	auto TopAt = [](FVector2D At) { return FSlateApplication::Get().LocateWindowUnderMouse(At).GetLastWidget().Widget; };
	EXPECT_EQ(TopAt(FVector2D(150, 150)), Above->GetCachedWidget()) << "same Z order: the later one is on top";

	FGameViewportWidgetSlot Moved = Box;
	Moved.ZOrder = 5;
	Moved.Offsets = FMargin(120, 100, 200, 200);
	// The point (150, 150) stays inside the moved square, 120 to 320, so the changed result below
	// comes from the Z order and not from the move.
	Viewport->SetWidgetSlot(Below, Moved);
	Loop.RunFrames(1, 0.016);
	EXPECT_EQ(TopAt(FVector2D(150, 150)), Below->GetCachedWidget()) << "a higher Z order goes on top";
	EXPECT_EQ(Rect(Below), FSlateRect(120, 100, 320, 300));
	EXPECT_EQ(Viewport->GetWidgetSlot(Below).ZOrder, 5);
	EXPECT_EQ(Viewport->GetWidgetSlot(Below).Offsets, Moved.Offsets);

	// A slot given before the widget shows is used when it shows; AddToViewport keeps it with its own Z order.
	UImage* Later = MakeImage();
	// Kept for an image that is not in the viewport yet; being asked for its slot does not make it
	// count as added.
	Viewport->SetWidgetSlot(Later, Slot(FAnchors(0.5f, 0.5f), FMargin(0, 0, 10, 10), FVector2D(0.5, 0.5), 3));
	EXPECT_FALSE(Viewport->IsWidgetAdded(Later));
	EXPECT_EQ(Viewport->GetWidgetSlot(Later).ZOrder, 3);
	ASSERT_TRUE(Viewport->AddWidget(Later, Viewport->GetWidgetSlot(Later)));
	Loop.RunFrames(1, 0.016);
	// A 10 x 10 square around the centre of the view, (960, 540), reaches 5 to each side.
	EXPECT_EQ(Rect(Later), FSlateRect(955, 535, 965, 545));
	Viewport->RemoveWidget(Later);
	EXPECT_FALSE(Viewport->IsWidgetAdded(Later));
	// The stored slot had Z order 3, so 0 means a default slot is returned again.
	EXPECT_EQ(Viewport->GetWidgetSlot(Later).ZOrder, 0) << "removal forgets the slot";
	EXPECT_FALSE(Viewport->AddWidget(Above, Box)) << "shown already";
}

TEST_F(UMGViewportTest, TheCanvasThatPlacesAWidgetLetsThePointerThroughToWhatLiesBelow)
{
	const auto TopAt = [](FVector2D At) { return FSlateApplication::Get().LocateWindowUnderMouse(At).GetLastWidget().Widget; };
	// Makes an image that is drawn but takes no pointer, so whatever stops the pointer over it
	// could only be the canvas that places it.
	const auto DrawOnly = [this]() {
		UImage* Image = MakeImage();
		Image->SetVisibility(ESlateVisibility::HitTestInvisible);
		return Image;
	};
	// Z order 10 puts this above the images added with the default of 0, so the pointer has to
	// pass through it to find them.
	const FGameViewportWidgetSlot Whole = Slot(FAnchors(0, 0, 1, 1), FMargin(0), FVector2D(0, 0), 10);
	// On the viewport's own layer, and on a player's, a layer over the whole view that only draws.
	UImage* Below = MakeImage();
	ASSERT_TRUE(Viewport->AddWidget(Below, Slot(FAnchors(0, 0), FMargin(100, 100, 200, 200), FVector2D(0, 0))));
	ASSERT_TRUE(Viewport->AddWidget(DrawOnly(), Whole));
	ULocalPlayer* First = GEngine->GameInstance->GetFirstGamePlayer();
	ASSERT_NE(First, nullptr);
	UImage* PlayerBelow = MakeImage();
	// Placed at 500 to 700 across, clear of the other image at 100 to 300, so each probe point
	// below has one image that can answer.
	ASSERT_TRUE(Viewport->AddWidgetForPlayer(PlayerBelow, First, Slot(FAnchors(0, 0), FMargin(500, 100, 200, 200), FVector2D(0, 0))));
	ASSERT_TRUE(Viewport->AddWidgetForPlayer(DrawOnly(), First, Whole));
	Loop.RunFrames(1, 0.016);
	EXPECT_EQ(TopAt(FVector2D(150, 150)), Below->GetCachedWidget()) << "neither the widget that only draws nor the canvas placing it takes the pointer";
	EXPECT_EQ(TopAt(FVector2D(550, 150)), PlayerBelow->GetCachedWidget()) << "the same on a player's layer";
}

// Each widget's canvas spans the view but only places the widget: where a later widget draws nothing,
// the pointer reaches what lies below it, on the same player's layer and through the whole-view layer.
TEST_F(UMGViewportTest, APointerGoesThroughAWidgetsCanvasWhereTheWidgetIsNot)
{
	ULocalPlayer* Player = GEngine->GameInstance->GetFirstGamePlayer();
	ASSERT_TRUE(Player);
	UImage* Below = MakeImage();
	UImage* Later = MakeImage();
	UImage* Whole = MakeImage();
	// Z order 10 here and 20 for the next widget puts the later one's canvas over this image,
	// although the two widgets do not overlap.
	ASSERT_TRUE(Viewport->AddWidgetForPlayer(Below, Player, Slot(FAnchors(0, 0), FMargin(100, 100, 200, 200), FVector2D(0, 0), 10)));
	// The pivot is the lower right corner, 100 in from the view's corner at (1820, 980), so the
	// image covers 1620 to 1820 by 780 to 980. The point (1720, 880) is its middle.
	ASSERT_TRUE(Viewport->AddWidgetForPlayer(Later, Player, Slot(FAnchors(1, 1), FMargin(-100, -100, 200, 200), FVector2D(1, 1), 20)));
	// Goes on the whole-view layer and covers 910 to 1010 by 490 to 590, which neither player
	// widget touches.
	ASSERT_TRUE(Viewport->AddWidget(Whole, Slot(FAnchors(0.5f, 0.5f), FMargin(0, 0, 100, 100), FVector2D(0.5, 0.5))));
	Loop.RunFrames(1, 0.016);
	auto TopAt = [](FVector2D At) { return FSlateApplication::Get().LocateWindowUnderMouse(At).GetLastWidget().Widget; };
	EXPECT_EQ(TopAt(FVector2D(150, 150)), Below->GetCachedWidget()) << "neither later canvas takes the pointer where its widget is not";
	EXPECT_EQ(TopAt(FVector2D(1720, 880)), Later->GetCachedWidget());
	EXPECT_EQ(TopAt(FVector2D(960, 540)), Whole->GetCachedWidget());
}

TEST_F(UMGViewportTest, WidgetsLeaveWithTheirWorldUnlessTheirSlotKeepsThem)
{
	UWorld* Other = UWorld::CreateWorld(EWorldType::Game, false, FName("OtherWorld"));
	// Having the world as outer ties the image to it. As the image is rooted, the pointer can
	// still be used after the world is destroyed.
	UImage* Leaves = MakeImage(Other);
	UImage* Stays = MakeImage(Other);
	UImage* Unrelated = MakeImage();
	FGameViewportWidgetSlot Keep;
	// The one difference between Stays and Leaves, which share the same world.
	Keep.bAutoRemoveOnWorldRemoved = false;
	ASSERT_TRUE(Viewport->AddWidget(Leaves, FGameViewportWidgetSlot()));
	ASSERT_TRUE(Viewport->AddWidget(Stays, Keep));
	ASSERT_TRUE(Viewport->AddWidget(Unrelated, FGameViewportWidgetSlot()));
	Other->DestroyWorld(false);
	EXPECT_FALSE(Viewport->IsWidgetAdded(Leaves));
	EXPECT_FALSE(Leaves->IsConstructed()) << "its Slate widget is let go";
	EXPECT_TRUE(Viewport->IsWidgetAdded(Stays));
	EXPECT_TRUE(Viewport->IsWidgetAdded(Unrelated));
}

TEST_F(UMGViewportTest, PlayersComeAndGoWithTheirShareOfTheViewAndTheirWidgets)
{
	UGameViewportClient* Client = GEngine->GameViewport;
	TArray<FString> Events;
	// The lambdas hold a reference to the local Events, so the handles are kept and both are
	// removed before the test returns.
	const FDelegateHandle Added = Client->OnPlayerAdded().AddLambda([&](int32 Index) { Events.push_back("Added:" + std::to_string(Index)); });
	const FDelegateHandle Removed =
		Client->OnPlayerRemoved().AddLambda([&](int32 Index) { Events.push_back("Removed:" + std::to_string(Index)); });
	FString Error;
	ULocalPlayer* First = GEngine->GameInstance->GetFirstGamePlayer();
	ULocalPlayer* Second = GEngine->GameInstance->CreateLocalPlayer(1, Error, true);
	ASSERT_TRUE(Second) << Error;
	// Origin and Size are fractions of the view: 0.5 of 1080 starts the second player at pixel
	// 540. The first player shrinks to the upper half at the same time.
	EXPECT_EQ(Second->Origin, FVector2D(0.0, 0.5));
	EXPECT_EQ(Second->Size, FVector2D(1.0, 0.5));
	EXPECT_EQ(First->Size, FVector2D(1.0, 0.5));

	UImage* Mine = MakeImage();
	ASSERT_TRUE(Viewport->AddWidgetForPlayer(Mine, Second, Slot(FAnchors(0, 0, 1, 1), FMargin(10), FVector2D(0, 0))));
	Loop.RunFrames(1, 0.016);
	// The margin applies inside the player's share: 540 + 10 = 550 at the top and 1080 - 10 = 1070
	// at the bottom.
	EXPECT_EQ(Rect(Mine), FSlateRect(10, 550, 1910, 1070)) << "inside the lower half, 10 units in";
	EXPECT_EQ(Viewport->GetWidgetPlayer(Mine), Second);

	GEngine->GameInstance->RemoveLocalPlayer(Second);
	// The image is rooted by MakeImage, so it outlives its player and can still be asked about.
	EXPECT_FALSE(Viewport->IsWidgetAdded(Mine)) << "a player's widgets leave with the player";
	EXPECT_EQ(First->Size, FVector2D(1.0, 1.0)) << "the view is whole again";
	EXPECT_THAT(Events, ElementsAre("Added:1", "Removed:1"));
	Client->OnPlayerAdded().Remove(Added);
	Client->OnPlayerRemoved().Remove(Removed);
	// A null player is refused rather than treated as the whole view.
	EXPECT_FALSE(Viewport->AddWidgetForPlayer(MakeImage(), nullptr, FGameViewportWidgetSlot()));
}
} // namespace
