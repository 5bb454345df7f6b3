// The setting showcase in a running showcase on a fake clock: the live view
// moves of the Drawer layout, holds of the Lab key, the snapshot and the tour
// of changes after Settings closes, the tour's pre-processor, and the yaw that
// frames a subject.

#include "Camera/CameraActor.h"
#include "Components/CameraComponent.h"
#include "Dock/DockTestFixture.h"
#include "EngineUtils.h"
#include "EnhancedInputSubsystems.h"
#include "Engine/StaticMeshActor.h"
#include "GameplayTagsManager.h"
#include "HAL/PlatformTime.h"
#include "InputAction.h"
#include "Look/NorvaLabLookSubsystem.h"
#include "Showpiece/NorvaLabShowpieceSubsystem.h"
#include "Showpiece/ShowpieceTestTypes.h"

namespace
{
/** A step of the fake clock that adds up exactly. */
constexpr double Step = 0.125;

// The position in this list is the setting's index throughout: Tags, the product's settings and
// the cameras follow the same order.
const TCHAR* const Names[] = {TEXT("Alpha"), TEXT("Beta"), TEXT("Gamma"), TEXT("Delta"), TEXT("Epsilon"), TEXT("Zeta")};

// Runs the real subsystem against a product whose settings, focus and open flag live in
// FShowpieceTestState. A test writes to that state with Focus, SetValue and OpenSettings, then
// calls Run so that the frames pick the change up; without a frame nothing has been noticed yet.
class NorvaLabShowpieceTest : public FDockTest
{
protected:
	void SetUp() override
	{
		FDockTest::SetUp();
		// The state is shared by all tests in the process, so it is reset here and again in
		// TearDown; otherwise settings and recorded calls would pile up.
		FShowpieceTestState::Get() = FShowpieceTestState();
		for (const TCHAR* Name : Names)
		{
			Tags.Add(UGameplayTagsManager::Get().AddNativeGameplayTag(FName(FString::Printf(TEXT("Showpiece.Test.%s"), Name))));
		}
		Clock = MakeUnique<FScopedTestClock>();
	}
	void TearDown() override
	{
		// The base goes down first, while the fake clock and the tags still exist, so whatever
		// runs during the shutdown still finds them.
		FDockTest::TearDown();
		Clock.Reset();
		for (const FGameplayTag& Tag : Tags)
		{
			UGameplayTagsManager::Get().RemoveNativeGameplayTag(Tag.GetTagName());
		}
		FShowpieceTestState::Get() = FShowpieceTestState();
	}

	/**
	 * In play with the test product and a camera per setting: setting i is
	 * tagged Showpiece.Test.<name>, shows at the camera "C_<name>" and starts
	 * at "Low"; the last one has no area.
	 */
	void StartShowcase(FName Layout, bool bShowcaseView = true)
	{
		// The only product, so the showcase starts in play rather than at the hub.
		Register(UShowpieceTestProduct::StaticClass());
		ASSERT_TRUE(Start());
		Frames(1);
		Stack()->CloseAllScreens();
		// The tests need the player in play with no screen open. A showcase still in the menu or
		// on its way into play would make the later checks fail for the wrong reason.
		ASSERT_FALSE(Controller()->IsInMenu());
		ASSERT_FALSE(Controller()->IsEnteringPlay());
		Look()->Layout = Layout;
		Look()->bShowcaseView = bShowcaseView;
		UWorld* World = Player()->GetWorld();
		for (int32 Index = 0; Index < Tags.Num(); ++Index)
		{
			FNorvaLabFocusedSetting Setting;
			Setting.Tag = Tags[Index];
			Setting.Name = FText::FromString(Names[Index]);
			Setting.Value = TEXT("Low");
			Setting.ValueText = INVTEXT("Low");
			Setting.bCanCompare = true;
			Setting.Showpiece.Id = Names[Index];
			Setting.Showpiece.Line = FText::FromString(FString::Printf(TEXT("Watch %s."), Names[Index]));
			// True for indexes 0 to 4. Zeta, at 5, gets neither an area nor a camera, which the
			// tour test uses for a change that has nowhere to go.
			if (Index + 1 < Tags.Num())
			{
				Setting.Showpiece.Area = FName(FString::Printf(TEXT("C_%s"), Names[Index]));
				ACameraActor* Camera = World->SpawnActor<ACameraActor>(FVector(-500.0, 100.0 * Index, 200.0), FRotator(0.0, 0.0, 0.0));
				// The area's name is also the camera's first actor tag, so ViewTag can be compared
				// with Area to tell which setting has the view.
				Camera->Tags.Add(Setting.Showpiece.Area);
			}
			State().Settings.Add(Setting);
		}
	}

	static FShowpieceTestState& State() { return FShowpieceTestState::Get(); }
	UNorvaLabShowpieceSubsystem* Showpiece() const { return UNorvaLabShowpieceSubsystem::Get(Player()); }
	UNorvaLabLookSubsystem* Look() const { return UNorvaLabLookSubsystem::Get(Loop.GetGameInstance()); }

	/** The product's settings screen opens over whatever is open. */
	void OpenSettings(UClass* ScreenClass = UShowpieceTestScreen::StaticClass())
	{
		// The product reports itself open before the screen is pushed, so both agree by the time
		// anything reacts to the opening.
		State().bOpen = true;
		SettingsScreen = Stack()->PushScreen(ScreenClass);
		ASSERT_NE(SettingsScreen, nullptr);
	}
	// Closes just the settings screen; a screen below it stays open. The pointer is cleared, so a
	// second call does not close it again.
	void CloseSettings()
	{
		State().bOpen = false;
		State().Focused = -1;
		if (SettingsScreen)
		{
			SettingsScreen->CloseScreen();
			SettingsScreen = nullptr;
		}
	}
	void Focus(int32 Index, bool bMouse = false)
	{
		State().Focused = Index;
		State().bMouseFocus = bMouse;
	}
	// The value and its display text change together, since the tests check both. The change
	// counts from the next frame.
	static void SetValue(int32 Index, const TCHAR* Value)
	{
		State().Settings[Index].Value = Value;
		State().Settings[Index].ValueText = FText::FromString(Value);
	}

	/** Frames of one clock step each until Seconds have passed. */
	void Run(double Seconds)
	{
		// The clock moves before each frame, so the frame sees the new time. A length that is no
		// multiple of the step is rounded up: 0.3 s takes three steps, 0.375 s. The small
		// tolerance keeps a rounding error in Seconds from adding a frame.
		for (double Passed = 0.0; Passed < Seconds - 1e-9; Passed += Step)
		{
			Clock->Advance(Step);
			Frames(1);
		}
	}

	/** The tag of the actor the view was lent to; None while the view is the player's. */
	FName ViewTag() const
	{
		const AActor* Target = Controller()->GetShowcaseViewTarget();
		// A target without tags gives None as well, just like no target.
		return Target && Target->Tags.Num() > 0 ? Target->Tags[0] : NAME_None;
	}
	static FName Area(int32 Index) { return FName(FString::Printf(TEXT("C_%s"), Names[Index])); }

	static int32 TourProcessors()
	{
		int32 Count = 0;
		// Counts by debug name instead of stopping at the first match, so a tour registered twice
		// would show up as 2.
		for (const TSharedPtr<IInputProcessor>& Processor : FSlateApplication::Get().GetInputPreProcessors())
		{
			Count += Processor && FString(Processor->GetDebugName()) == TEXT("NorvaLabTour") ? 1 : 0;
		}
		return Count;
	}

	/** Changes the settings in this order, one per pass, with Settings open, then closes every screen. */
	void ChangeAndClose(const TArray<int32>& Order)
	{
		// The frame before the first change lets the subsystem see the old values. One frame per
		// change then gives the changes an order, the last index in the list being the newest. The
		// closing frame is the one in which a tour can start.
		OpenSettings();
		Run(Step);
		for (int32 Index : Order)
		{
			SetValue(Index, TEXT("High"));
			Run(Step);
		}
		CloseSettings();
		Stack()->CloseAllScreens();
		Run(Step);
	}

	TArray<FGameplayTag> Tags;
	TUniquePtr<FScopedTestClock> Clock;
	UNorvaSettingsCoreUIScreen* SettingsScreen = nullptr;
};
} // namespace

TEST_F(NorvaLabShowpieceTest, AMouseFocusMovesTheViewOnlyOnceTheValueChanges)
{
	StartShowcase("Drawer");
	OpenSettings();
	Focus(0, true);
	// Far longer than the half second after which a focus that is not the mouse's would move the
	// view.
	Run(2.0);
	EXPECT_EQ(ViewTag(), NAME_None) << "a row under the mouse does not move the view";
	EXPECT_FALSE(Showpiece()->Presenter->bCardShown);

	SetValue(0, TEXT("High"));
	// A single frame is enough: a change does not wait for the focus to rest, and with no earlier
	// move there is no second to keep between two.
	Run(Step);
	EXPECT_EQ(ViewTag(), Area(0)) << "its change does, at once when the view never moved";
	EXPECT_TRUE(Showpiece()->Presenter->bCardShown);
	EXPECT_EQ(Showpiece()->Presenter->Texts.Before.ToString(), TEXT("Low"));
	EXPECT_EQ(Showpiece()->Presenter->Texts.Now.ToString(), TEXT("High"));
	EXPECT_TRUE(Showpiece()->CanCompare());

	CloseSettings();
	Run(Step);
	EXPECT_EQ(ViewTag(), NAME_None) << "the view goes back with Settings";
	EXPECT_FALSE(Showpiece()->bLiveActive);
	EXPECT_FALSE(Showpiece()->IsTourActive()) << "the Drawer layout showed the change already";
}

TEST_F(NorvaLabShowpieceTest, AFocusRestsHalfASecondAndTwoMovesAreASecondApart)
{
	StartShowcase("Drawer");
	OpenSettings();
	Run(Step);
	Focus(0);
	// The rest is counted from the first frame that sees the focus, which is this one. Three more
	// frames make 0.375 s, and the fourth reaches 0.5 s.
	Run(Step);
	Run(0.375);
	EXPECT_EQ(ViewTag(), NAME_None) << "before the focus rested 0.5 s";
	Run(Step);
	EXPECT_EQ(ViewTag(), Area(0));
	const double Moved = Showpiece()->LastMoveAt.Get(0.0);
	EXPECT_DOUBLE_EQ(Moved, UNorvaLabShowpieceSubsystem::Now());

	// Passing over a row on the way to the next: it never gets the view.
	Focus(1);
	// Counted from the first move: row 1 is seen at 0.125 s and left after 0.25 s. Row 2 is seen
	// at 0.375 s, has rested 0.5 s at 0.875 s, and gets the view at 1.0 s, when the second between
	// two moves is over.
	Run(0.25);
	Focus(2);
	Run(0.5);
	EXPECT_EQ(ViewTag(), Area(0)) << "the row before rested only 0.375 s so far";
	Run(Step);
	EXPECT_EQ(ViewTag(), Area(0)) << "rested 0.5 s, but the last move was 0.875 s ago";
	Run(Step);
	EXPECT_EQ(ViewTag(), Area(2)) << "a second after the first move, straight to the row that rested";
	EXPECT_DOUBLE_EQ(Showpiece()->LastMoveAt.Get(0.0), Moved + 1.0);
}

TEST_F(NorvaLabShowpieceTest, ATapOfTheLabKeyRunsTheDockActionAndAHoldComparesWithoutIt)
{
	StartShowcase("Drawer");
	OpenSettings();
	Focus(0);
	Run(0.5);
	// The focus was seen only 0.375 s ago, so the view has not moved by itself yet. The change is
	// what makes the setting comparable.
	SetValue(0, TEXT("High"));
	Run(Step);
	ASSERT_TRUE(Showpiece()->CanCompare());
	ASSERT_FALSE(Dock()->bPanelRequested);

	ASSERT_TRUE(KeyDown(KeyEvent(EKeys::F6)));
	EXPECT_EQ(Showpiece()->HoldKind, ENorvaLabHoldKind::LabKey);
	EXPECT_EQ(UNorvaLabShowpieceSubsystem::GetHoldCount(), 1);
	// With steps of 0.125 s the test brackets the limit: 0.25 s is still a tap, 0.375 s is a hold.
	Run(0.25);
	EXPECT_FALSE(Showpiece()->bComparing);
	ASSERT_TRUE(KeyUp(KeyEvent(EKeys::F6)));
	EXPECT_TRUE(Dock()->bPanelRequested) << "a tap is the dock's Lab action";
	EXPECT_EQ(UNorvaLabShowpieceSubsystem::GetHoldCount(), 0);
	EXPECT_EQ(State().Calls.Num(), 0);

	ASSERT_TRUE(KeyDown(KeyEvent(EKeys::F6)));
	Run(0.375);
	EXPECT_TRUE(Showpiece()->bComparing);
	const FString Tag = Tags[0].GetTagName().ToString();
	// The comparison goes through the product: one Begin with the old value, later one End with
	// the new one. The tap before it left no call.
	ASSERT_EQ(State().Calls.Num(), 1);
	EXPECT_EQ(State().Calls[0], TEXT("Begin ") + Tag + TEXT(" Low")) << "the old value shows";
	// The product now reports the old value: that is no change of the setting.
	SetValue(0, TEXT("Low"));
	// While comparing, the value read from the product is the one being shown for comparison.
	// Taking it for a change would replace the new value that End has to bring back.
	Run(Step);
	EXPECT_EQ(Showpiece()->Current.Value, TEXT("High"));
	SetValue(0, TEXT("High"));
	ASSERT_TRUE(KeyUp(KeyEvent(EKeys::F6)));
	EXPECT_TRUE(Dock()->bPanelRequested) << "the release of a hold is no tap";
	EXPECT_FALSE(Showpiece()->bComparing);
	ASSERT_EQ(State().Calls.Num(), 2);
	EXPECT_EQ(State().Calls[1], TEXT("End ") + Tag + TEXT(" High")) << "the new value comes back";
}

TEST_F(NorvaLabShowpieceTest, ReopeningSettingsBeforeTheTourKeepsTheBeforeValues)
{
	StartShowcase("Tabs");
	// This screen stands in for the pause menu and stays open when Settings closes. That holds the
	// tour back while the recorded stop waits in the snapshot.
	Stack()->PushScreen(UShowpieceTestScreen::StaticClass());
	OpenSettings();
	Run(Step);
	SetValue(0, TEXT("High"));
	Run(Step);
	CloseSettings();
	Run(0.5);
	EXPECT_FALSE(Showpiece()->IsTourActive()) << "the pause menu is still open";
	ASSERT_EQ(Showpiece()->Snapshot.Stops.Num(), 1);

	OpenSettings();
	Run(Step);
	// Setting 0 goes from Low to High to Medium over two openings. Its stop must still tell Low as
	// the old value, not the High it had when Settings opened again.
	SetValue(0, TEXT("Medium"));
	SetValue(1, TEXT("High"));
	Run(Step);
	CloseSettings();
	Stack()->CloseAllScreens();
	Run(Step);
	ASSERT_TRUE(Showpiece()->IsTourActive());
	const TArray<FNorvaLabShowpieceStop>& Stops = Showpiece()->Snapshot.Stops;
	ASSERT_EQ(Stops.Num(), 2);
	EXPECT_EQ(Stops[0].Setting.Tag, Tags[0]);
	EXPECT_EQ(Stops[0].BeforeValue, TEXT("Low")) << "the value from before the first opening";
	EXPECT_EQ(Stops[0].BeforeText.ToString(), TEXT("Low"));
	EXPECT_EQ(Stops[1].Setting.Tag, Tags[1]);
}

TEST_F(NorvaLabShowpieceTest, TheTourKeepsTheThreeNewestChangesAndTellsOfTheRest)
{
	StartShowcase("Tabs");
	// Five with an area, then the one without: it is neither a stop nor counted.
	ChangeAndClose({0, 1, 2, 3, 4, 5});
	UNorvaLabShowpieceSubsystem* S = Showpiece();
	ASSERT_TRUE(S->IsTourActive());
	// Of the changes 0 to 5, Zeta drops out for want of an area. The three newest of the rest are
	// 4, 3 and 2, and the two left over, 0 and 1, are only counted.
	ASSERT_EQ(S->Snapshot.Stops.Num(), 3);
	EXPECT_EQ(S->Snapshot.Stops[0].Setting.Tag, Tags[4]) << "newest first";
	EXPECT_EQ(S->Snapshot.Stops[1].Setting.Tag, Tags[3]);
	EXPECT_EQ(S->Snapshot.Stops[2].Setting.Tag, Tags[2]);
	EXPECT_EQ(S->Snapshot.MoreCount, 2);
	EXPECT_TRUE(Dock()->bTourActive);
	EXPECT_EQ(ViewTag(), Area(4));
	EXPECT_EQ(TourProcessors(), 1);
	EXPECT_EQ(S->MakeLookText().ToString(), TEXT("Watch Epsilon.")) << "only the last stop tells of the rest";

	ASSERT_TRUE(S->NextStop());
	ASSERT_TRUE(S->NextStop());
	EXPECT_EQ(S->Current.Tag, Tags[2]);
	EXPECT_EQ(ViewTag(), Area(2));
	EXPECT_EQ(S->MakeLookText().ToString(), TEXT("Watch Gamma. 2 more in Settings."));

	// On the last stop NextStop still returns true, but it ends the tour: the view goes back, the
	// pre-processor goes and the snapshot is emptied.
	ASSERT_TRUE(S->NextStop()) << "Done";
	EXPECT_FALSE(S->IsTourActive());
	EXPECT_FALSE(Dock()->bTourActive);
	EXPECT_EQ(ViewTag(), NAME_None);
	EXPECT_EQ(TourProcessors(), 0);
	EXPECT_EQ(S->Snapshot.Stops.Num(), 0);
}

TEST_F(NorvaLabShowpieceTest, TheDrawerLayoutNeverToursAndWithoutShowcaseViewOneToastTellsTheLatest)
{
	StartShowcase("Drawer");
	ChangeAndClose({0, 1});
	EXPECT_FALSE(Showpiece()->IsTourActive());
	EXPECT_EQ(Showpiece()->Snapshot.Stops.Num(), 0);
	EXPECT_FALSE(Showpiece()->Presenter->bToastShown);

	Look()->Layout = "Tabs";
	Look()->bShowcaseView = false;
	// Other indexes than before, because 0 and 1 are already at High and setting them again would
	// be no change. Delta, at 3, is changed last and is the one the toast tells of.
	ChangeAndClose({2, 3});
	UNorvaLabShowpieceSubsystem* S = Showpiece();
	EXPECT_FALSE(S->IsTourActive());
	EXPECT_EQ(ViewTag(), NAME_None) << "the view never moves";
	EXPECT_TRUE(S->Presenter->bToastShown);
	EXPECT_TRUE(S->bToastOpen);
	EXPECT_FALSE(S->Presenter->bCardShown);
	EXPECT_EQ(S->Presenter->Texts.Name.ToString(), TEXT("Delta")) << "the latest change";
	EXPECT_EQ(S->Presenter->Texts.Before.ToString(), TEXT("Low"));
	EXPECT_EQ(S->Presenter->Texts.Now.ToString(), TEXT("High"));
	EXPECT_EQ(S->Snapshot.Stops.Num(), 0) << "no second toast follows";
}

TEST_F(NorvaLabShowpieceTest, AStickHeldAsTheTourStartsDoesNotEndItTheNextMoveDoes)
{
	UNorvaLabGameSettings* Settings = GetMutableDefault<UNorvaLabGameSettings>();
	struct FPutBack
	{
		UNorvaLabGameSettings* Settings;
		// Takes the old action before the test replaces it. The settings are the class's default
		// object and outlive the test, so the destructor puts the action back even when an ASSERT
		// returns early.
		TSoftObjectPtr<UInputAction> Move = Settings->MoveAction;
		~FPutBack() { Settings->MoveAction = Move; }
	} PutBack{Settings};
	// The settings hold the action through a soft pointer, which does not keep it alive; this
	// strong pointer does until the test ends.
	const TStrongObjectPtr<UInputAction> Move(NewObject<UInputAction>(GetTransientPackage(), TEXT("ShowpieceTestMove")));
	Move->ValueType = EInputActionValueType::Axis2D;
	Settings->MoveAction = Move.Get();
	StartShowcase("Tabs");
	UEnhancedInputLocalPlayerSubsystem* Input = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player());
	const auto Hold = [&](int32 Count) {
		for (int32 Frame = 0; Frame < Count; ++Frame)
		{
			// An injected input lasts for one frame, so holding the stick means injecting it
			// before each one. Running frames without Hold is letting go.
			Input->InjectInputForAction(Move.Get(), FInputActionValue(FVector2D(1.0, 0.0)), {}, {});
			Run(Step);
		}
	};

	OpenSettings();
	Run(Step);
	SetValue(0, TEXT("High"));
	Run(Step);
	CloseSettings();
	// Settings has closed and the stick is already pushed in the first frame after it, so the tour
	// starts under a held stick.
	Hold(2);
	ASSERT_TRUE(Showpiece()->IsTourActive());
	Hold(6);
	EXPECT_TRUE(Showpiece()->IsTourActive()) << "the stick held since before the tour";
	// The release is what arms the check: input held since before the tour is ignored until it has
	// gone back to rest once.
	Run(Step * 2);
	EXPECT_TRUE(Showpiece()->IsTourActive()) << "let go";
	Hold(3);
	EXPECT_FALSE(Showpiece()->IsTourActive()) << "moved again";
	EXPECT_FALSE(Dock()->bTourActive);
}

TEST_F(NorvaLabShowpieceTest, AControllerChangeDuringATourLetsGoOfTheTourPreProcessor)
{
	StartShowcase("Tabs");
	ChangeAndClose({0});
	ASSERT_TRUE(Showpiece()->IsTourActive());
	EXPECT_EQ(UNorvaLabShowpieceSubsystem::GetTourCount(), 1);
	EXPECT_EQ(TourProcessors(), 1);

	// The same controller is passed in again, and the tour ends all the same, so the reset does
	// not depend on the controller being a different one.
	Showpiece()->PlayerControllerChanged(Controller());
	EXPECT_FALSE(Showpiece()->IsTourActive());
	EXPECT_FALSE(Dock()->bTourActive);
	EXPECT_EQ(UNorvaLabShowpieceSubsystem::GetTourCount(), 0);
	EXPECT_EQ(TourProcessors(), 0) << "no tour, no pre-processor";
	EXPECT_FALSE(UNorvaLabShowpieceSubsystem::GetTourProcessor().IsValid());

	// Setting 0 is still at High from the first tour, so the next one needs others. Three stops
	// leave one to go on to when Accept is pressed.
	ChangeAndClose({1, 2, 3});
	ASSERT_TRUE(Showpiece()->IsTourActive());
	EXPECT_EQ(TourProcessors(), 1) << "registered once for the next tour";
	ASSERT_EQ(Showpiece()->Snapshot.Index, 0);
	// Sent through Slate rather than to a widget, so the key passes the pre-processors first. True
	// means that one of them, or a widget, handled it.
	EXPECT_TRUE(FSlateApplication::Get().ProcessKeyDownEvent(KeyEvent(EKeys::Enter)));
	EXPECT_EQ(Showpiece()->Snapshot.Index, 1) << "Accept goes one stop on";
	EXPECT_TRUE(FSlateApplication::Get().ProcessKeyDownEvent(KeyEvent(EKeys::Escape)));
	EXPECT_FALSE(Showpiece()->IsTourActive()) << "Back ends the tour";
	EXPECT_EQ(TourProcessors(), 0);
}

TEST_F(NorvaLabShowpieceTest, ACloserCameraIsTurnedSoTheSubjectLandsInTheMiddleOfTheFreeArea)
{
	StartShowcase("Drawer");
	UWorld* World = Player()->GetWorld();
	AActor* Subject = nullptr;
	for (TActorIterator<AStaticMeshActor> It(World); It && !Subject; ++It)
	{
		Subject = *It;
	}
	ASSERT_NE(Subject, nullptr);
	Subject->Tags.Add("S_Subject");
	FVector Origin, Extent;
	Subject->GetActorBounds(false, Origin, Extent, false);
	// Behind the subject's middle, above it and looking down a little, turned off to one side.
	ACameraActor* Detail = World->SpawnActor<ACameraActor>(Origin + FVector(-800.0, 0.0, 200.0), FRotator(-15.0, 10.0, 0.0));
	Detail->Tags.Add("D_Subject");
	State().Settings[0].Showpiece.DetailTag = "D_Subject";
	State().Settings[0].Showpiece.SubjectTag = "S_Subject";

	// This screen leaves 0 to 1280 of a 1920 wide view free. The middle is 640, a third of the
	// view, so the subject has to appear left of the view's own middle.
	OpenSettings(UShowpieceTestDrawer::StaticClass());
	const FSlateRect Free = Showpiece()->GetFreeArea();
	ASSERT_NEAR(Free.Left, 0.f, 0.01f);
	ASSERT_NEAR(Free.Right, 1280.f, 0.01f) << "the drawer takes the right third";
	Focus(0);
	// One frame to see the focus and 0.5 s for it to rest.
	Run(0.625);
	const ACameraActor* Framing = Cast<ACameraActor>(Controller()->GetShowcaseViewTarget());
	ASSERT_NE(Framing, nullptr);
	EXPECT_NE(Framing, Detail) << "a framing camera stands in for the closer one";
	EXPECT_EQ(Framing->GetActorLocation(), Detail->GetActorLocation());
	// Place and pitch are those of the closer camera; just the yaw is solved anew, and the 10
	// degrees it was turned off by do not carry over.
	EXPECT_NEAR(Framing->GetActorRotation().Pitch, -15.0, 1e-6);

	// In the camera's own axes X points forward and Y to the right. Y / (X * Tan) runs from -1 at
	// the left edge of the view to 1 at the right, and half of it plus 0.5 is the fraction of the
	// width; a third means -1/3 here.
	const FVector Local = Framing->GetActorRotation().UnrotateVector(Origin - Framing->GetActorLocation());
	const double Tan = FMath::Tan(FMath::DegreesToRadians(double(Framing->GetCameraComponent()->FieldOfView) * 0.5));
	EXPECT_NEAR(0.5 + 0.5 * Local.Y / (Local.X * Tan), 640.0 / 1920.0, 1e-6) << "the middle of the free area";

	CloseSettings();
	Run(Step);
	Showpiece()->PlayerControllerChanged(Controller());
	EXPECT_FALSE(IsValid(Framing)) << "the framing cameras go with the controller";
}

TEST(NorvaLabShowpieceFraming, TheYawPutsThePointAtTheFractionInFrontOrThereIsNone)
{
	struct FCase
	{
		FVector C;
		double Pitch;
		double Fov;
		FVector P;
		double F;
		bool bSolved;
	};
	// In the second case the fraction 0.25 needs Y / X = -0.5, a yaw of about 26.6 degrees to the
	// right. For the point (-200, 300, -800) under a pitch of -60 the ratio reaches about 0.54 at
	// best, a fraction of about 0.77: 0.7 can be solved, 0.95 cannot.
	const FCase Cases[] = {
		{FVector(0, 0, 0), 0.0, 90.0, FVector(1000, 0, 0), 0.5, true},
		{FVector(0, 0, 0), 0.0, 90.0, FVector(1000, 0, 0), 0.25, true},
		{FVector(10, -20, 50), -20.0, 70.0, FVector(-300, 400, -100), 0.8, true},
		{FVector(0, 0, 0), 30.0, 100.0, FVector(0, -500, 300), 0.05, true},
		{FVector(0, 0, 0), -60.0, 90.0, FVector(-200, 300, -800), 0.7, true},
		// Far below a steep view: no turn brings it that far out to the side.
		{FVector(0, 0, 0), -60.0, 90.0, FVector(-200, 300, -800), 0.95, false},
		// Looking steeply down at a point high above: only behind the camera.
		{FVector(0, 0, 0), -60.0, 90.0, FVector(100, 0, 1000), 0.5, false},
		// Straight above: no direction to turn to.
		{FVector(0, 0, 0), 0.0, 90.0, FVector(0.00001, 0, 500), 0.5, false},
		// Field-of-view bounds.
		{FVector(0, 0, 0), 0.0, 0.0, FVector(1000, 0, 0), 0.5, false},
		{FVector(0, 0, 0), 0.0, 180.0, FVector(1000, 0, 0), 0.5, false},
		{FVector(0, 0, 0), 0.0, 179.0, FVector(1000, 0, 0), 0.9, true},
		{FVector(0, 0, 0), 0.0, 0.5, FVector(1000, 300, 0), 0.1, true},
	};
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		const FCase& Case = Cases[Index];
		const TOptional<double> Yaw = NorvaLabUI::SolveFramingYaw(Case.C, Case.Pitch, Case.Fov, Case.P, Case.F);
		// An ASSERT, so that past the next check a yaw exists and was expected.
		ASSERT_EQ(Yaw.IsSet(), Case.bSolved) << "case " << Index;
		if (!Yaw.IsSet())
		{
			continue;
		}
		EXPECT_GE(Yaw.GetValue(), -180.0) << "case " << Index;
		EXPECT_LE(Yaw.GetValue(), 180.0) << "case " << Index;
		const FVector Local = FRotator(Case.Pitch, Yaw.GetValue(), 0.0).UnrotateVector(Case.P - Case.C);
		// The fraction alone would not notice a point behind the camera: with both signs turned
		// round, Y / X stays the same.
		EXPECT_GT(Local.X, 0.0) << "in front, case " << Index;
		const double Tan = FMath::Tan(FMath::DegreesToRadians(Case.Fov * 0.5));
		EXPECT_NEAR(0.5 + 0.5 * Local.Y / (Local.X * Tan), Case.F, 1e-6) << "case " << Index;
	}
}
