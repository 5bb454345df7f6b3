/*
 * Checks how long toasts stay, where they sit, how many show at once, how they are spoken and
 * which class they get. The first two tests call the static calculations directly; the others show
 * toasts through a player's stack and tick the loop to let time pass. The toast layer belongs to
 * the stack's host, and the host lives only while a screen or a toast needs it. Tests that outlast
 * the host therefore keep their own pointer to the layer.
 */
#include "Framework/Application/SlateApplication.h"
#include "GenericPlatform/GenericAccessibleInterfaces.h"
#include "HAL/IConsoleManager.h"
#include "ScreenTestSupport.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "Templates/UnrealTemplate.h"

using namespace ScreenTesting;

namespace
{
FNorvaSettingsCoreUIToastOptions Toast(const FString& Message, ENorvaSettingsCoreUIToastKind Kind = ENorvaSettingsCoreUIToastKind::Info)
{
	FNorvaSettingsCoreUIToastOptions Options;
	Options.Message = FText::FromString(Message);
	Options.Kind = Kind;
	return Options;
}

// Flags of 0 make a part that does not push the toasts down, however low it reaches.
FNorvaSettingsCoreUIScreenPartRect Part(float Left, float Top, float Right, float Bottom, uint8 Flags = 1)
{
	FNorvaSettingsCoreUIScreenPartRect Rect;
	Rect.Rect = FSlateRect(Left, Top, Right, Bottom);
	Rect.Flags = Flags;
	return Rect;
}
} // namespace

TEST(ToastRulesTest, LifetimeGrowsWithTheTextAboveTheThemesMinimum)
{
	struct FCase
	{
		FString Message;
		float Minimum;
		float Seconds;
	};
	// The cases fit 2 seconds plus 1 second for every 15 characters, with the minimum as a floor.
	// 30 characters give 2 + 2 = 4; 15 give 3, so a minimum of 6 wins; an empty text gives 2,
	// which beats a minimum of 1.
	const FCase Cases[] = {
		{FString::ChrN(30, 'x'), 3.f, 4.f},
		{"", 3.f, 3.f},
		{"", 1.f, 2.f},
		{FString::ChrN(15, 'x'), 6.f, 6.f},
		{FString::ChrN(150, 'x'), 6.f, 12.f},
		// A surrogate pair is one character.
		{FString(TEXT("\U0001F600")) + FString::ChrN(14, 'x'), 0.f, 3.f},
	};
	for (const FCase& Case : Cases)
	{
		// The tolerance is tight enough to catch a surrogate pair counted twice: 16 units would
		// give about 3.067 seconds instead of 3.
		EXPECT_NEAR(UNorvaSettingsCoreUIToast::ComputeDisplaySeconds(FText::FromString(Case.Message), Case.Minimum), Case.Seconds, 1e-4)
			<< *Case.Message;
	}
}

TEST(ToastRulesTest, PlacementTakesTheWidestGapOrGoesBelowTheLowestFlaggedPart)
{
	// 1920 wide, a = 24, toasts 420 wide: the column starts at 1452; the band is 24..124.
	const auto Place = [](const TArray<FNorvaSettingsCoreUIScreenPartRect>& Rects) {
		// The column start of 1452 is 1920 - 24 - 420 - 24, the toast's left edge with another 24
		// kept free beside it. A part that ends exactly at the band's top of 24 counts as outside.
		return FNorvaSettingsCoreUIToastPlacement::Compute(Rects, 1920.f, 124.f, 24.f, 420.f, 1.f);
	};
	const FNorvaSettingsCoreUIToastPlacement Default = Place({});
	EXPECT_EQ(Default.Margin, FMargin(0.f, 24.f, 24.f, 0.f));
	EXPECT_FALSE(Default.bInGap);
	// Parts outside the column or above / below the band leave the default.
	EXPECT_EQ(Place({Part(0, 30, 1400, 90), Part(1500, 130, 1900, 200), Part(1500, 0, 1900, 24)}), Default);

	// A title on the left and actions on the right: the gap between them (600..1700) wins.
	const FNorvaSettingsCoreUIToastPlacement Gap = Place({Part(1700, 30, 1920, 90), Part(0, 30, 600, 90), Part(580, 40, 590, 60, 0)});
	EXPECT_TRUE(Gap.bInGap);
	// Left is 600 + 24 = 624 and right is 1920 - 1700 + 24 = 244, so the margins keep 24 free on
	// both sides of the gap.
	EXPECT_EQ(Gap.Margin, FMargin(624.f, 24.f, 244.f, 0.f));

	// Gaps of 287 at most (< 240 + 2a): below the lowest flagged part in the column; unflagged ones do not count.
	const FNorvaSettingsCoreUIToastPlacement Below = Place({Part(0, 30, 500, 90), Part(787, 30, 1100, 100), Part(1387, 30, 1920, 80),
		Part(1500, 40, 1600, 300, 0), Part(100, 40, 200, 400)});
	// The free stretches are 500..787 and 1100..1387, each 287 wide and one short of the 240 + 48
	// = 288 needed.
	EXPECT_FALSE(Below.bInGap);
	// The top is 80 + 24 = 104. The flagged part that reaches down to 400 lies left of the column,
	// and the one that reaches 300 inside it is unflagged.
	EXPECT_EQ(Below.Margin, FMargin(0.f, 104.f, 24.f, 0.f));
	// Exactly 240 + 2a is wide enough.
	EXPECT_TRUE(Place({Part(0, 30, 500, 90), Part(788, 30, 1920, 90)}).bInGap);
}

class ToastTest : public FScreenTest
{
protected:
	// Looked up anew on each call, and null while the stack has no host.
	UNorvaSettingsCoreUIToastLayer* Layer() const { return Stack->GetHost() ? Stack->GetHost()->GetToastLayer() : nullptr; }
	void Run(double Seconds, double Step = 0.1)
	{
		// The slack absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0, and
		// without it Run(1.0) would tick an eleventh time.
		for (double Done = 0.0; Done < Seconds - 1e-6; Done += Step)
		{
			Loop.Tick(Step);
		}
	}
};

TEST_F(ToastTest, AFourthToastDismissesTheOldestLiveOneAndHoverPausesTheCountdown)
{
	Start();
	UNorvaSettingsCoreUIToast* First = Stack->ShowToast(Toast("one"));
	ASSERT_TRUE(First);
	ASSERT_TRUE(Layer());
	UNorvaSettingsCoreUIToast* Second = Stack->ShowToast(Toast("two"));
	UNorvaSettingsCoreUIToast* Third = Stack->ShowToast(Toast("three"));
	const float Full = Layer()->GetLifetime(Third);
	EXPECT_GT(Full, 0.f);
	UNorvaSettingsCoreUIToast* Fourth = Stack->ShowToast(Toast("four"));
	ASSERT_TRUE(Fourth);
	EXPECT_EQ(Layer()->GetToasts().Num(), 4) << "the dismissed one keeps its place while it fades";
	// A negative lifetime marks a toast that has been dismissed but is still fading in the list.
	EXPECT_LT(Layer()->GetLifetime(First), 0.f);
	EXPECT_GT(Layer()->GetLifetime(Second), 0.f);
	// The newest toast comes first.
	EXPECT_EQ(Layer()->GetToasts()[0], Fourth);
	Run(1.0);
	EXPECT_EQ(Layer()->GetToasts(), (TArray<TObjectPtr<UNorvaSettingsCoreUIToast>>{Fourth, Third, Second})) << "the faded one is removed";

	Third->bHovered = true;
	const float Held = Layer()->GetLifetime(Third);
	const float Running = Layer()->GetLifetime(Second);
	Run(1.0);
	EXPECT_FLOAT_EQ(Layer()->GetLifetime(Third), Held);
	EXPECT_NEAR(Layer()->GetLifetime(Second), Running - 1.f, 0.01f);
	Third->bHovered = false;
	Run(1.0);
	// The countdown goes on from the held value and does not start over.
	EXPECT_NEAR(Layer()->GetLifetime(Third), Held - 1.f, 0.01f);
}

TEST_F(ToastTest, TheHostStaysForToastsAndGoesWhenTheLastOneIsRemoved)
{
	Start();
	Push("A");
	ASSERT_TRUE(Stack->ShowToast(Toast("Saved")));
	UNorvaSettingsCoreUIHost* Host = Stack->GetHost();
	UNorvaSettingsCoreUIToastLayer* ToastLayer = Layer();
	// Counts the broadcasts, to show that the layer reports running empty once and not on every
	// tick.
	int32 Emptied = 0;
	ToastLayer->OnToastsEmpty.AddLambda([&Emptied] { ++Emptied; });
	Stack->CloseAllScreens();
	EXPECT_EQ(Stack->GetHost(), Host) << "a toast still shows";
	EXPECT_TRUE(ToastLayer->IsTicking());

	// Ten seconds outlast both the display time and the fade of this short message.
	Run(10.0);
	EXPECT_EQ(Emptied, 1);
	// Read through the saved pointer, since Layer() returns null once the host is gone.
	EXPECT_EQ(ToastLayer->GetToasts().Num(), 0);
	EXPECT_FALSE(ToastLayer->IsTicking());
	EXPECT_FALSE(Stack->GetHost());

	// With a screen open the host stays after the toasts.
	Push("B");
	ASSERT_TRUE(Stack->ShowToast(Toast("Again")));
	Run(10.0);
	EXPECT_TRUE(Stack->GetHost());
	Stack->CloseAllScreens();
	EXPECT_FALSE(Stack->GetHost());
}

TEST_F(ToastTest, AHostMadeForAToastThatCouldNotBeMadeIsReleased)
{
	Start();
	// An abstract class passes loading but cannot be instantiated, so the failure comes after the
	// stack has begun to show the toast. The guard puts ToastClass back, which the fixture does
	// not save.
	TGuardValue<TSoftClassPtr<UNorvaSettingsCoreUIToast>> Configured(
		Config()->ToastClass, TSoftClassPtr<UNorvaSettingsCoreUIToast>(UTestAbstractToast::StaticClass()));
	EXPECT_FALSE(Stack->ShowToast(Toast("Saved")));
	EXPECT_FALSE(Stack->GetHost()) << "no screen and no toast: nothing holds the host";

	Push("A");
	UNorvaSettingsCoreUIHost* Host = Stack->GetHost();
	ASSERT_TRUE(Host);
	EXPECT_FALSE(Stack->ShowToast(Toast("Saved")));
	EXPECT_EQ(Stack->GetHost(), Host) << "the open screen keeps its host";
}

TEST_F(ToastTest, AWarningToastIsSpokenWithTheWarningWordFirstOnlyWhileNarrationIsOn)
{
	Start();
	GenericAccessibleMessageHandler& Handler = *FSlateApplication::Get().GetAccessibleMessageHandler();
	// Accessibility is switched on first, so the silence checked below can only come from the
	// narration variable.
	Handler.SetActive(true);
	const auto Heard = [&Handler] { return FString::Join(Handler.GetAnnouncementsForTest(), TEXT("|")); };
	Stack->ShowToast(Toast("Quiet"));
	Run(0.5);
	EXPECT_EQ(Heard(), "") << "narration is off";

	IConsoleManager::Get().FindConsoleVariable(TEXT("norva.ui.narration"), false)->Set(TEXT("1"), ECVF_SetByConsole);
	Stack->ShowToast(Toast("The server sets this value", ENorvaSettingsCoreUIToastKind::Warning));
	Run(0.5);
	// The kind's word comes first as its own sentence, and the message gains a closing full stop.
	EXPECT_EQ(Heard(), "Warning. The server sets this value.") << *Heard();
	// Console variables outlive the test, so the value is taken back at the same priority it was
	// set with.
	IConsoleManager::Get().FindConsoleVariable(TEXT("norva.ui.narration"), false)->Unset(ECVF_SetByConsole);
}

TEST_F(ToastTest, TheLayerMovesItsToastsClearOfTheHeaderPartsTheScreensReport)
{
	Start();
	UTestScreen* Screen = Push("A");
	ASSERT_TRUE(Stack->ShowToast(Toast("Saved")));
	Run(0.2);
	EXPECT_EQ(Layer()->GetPlacement().Margin, FMargin(0.f, 24.f, 24.f, 0.f));

	// A header across the whole width: the toasts go below it.
	Screen->Parts = {Part(0, 0, 1920, 150)};
	Run(0.2);
	EXPECT_FALSE(Layer()->GetPlacement().bInGap);
	// 150 + 24 = 174: the header leaves no gap, so its lower edge decides the top.
	EXPECT_EQ(Layer()->GetPlacement().Margin, FMargin(0.f, 174.f, 24.f, 0.f));

	// Actions on the right and a free middle: centred in the gap.
	Screen->Parts = {Part(0, 0, 400, 100), Part(1600, 0, 1920, 100)};
	// The layer picks up the changed parts while ticking, so no new toast or push is needed to
	// move the ones on show.
	Run(0.2);
	EXPECT_TRUE(Layer()->GetPlacement().bInGap);
	// Left is 400 + 24 = 424 and right is 1920 - 1600 + 24 = 344.
	EXPECT_EQ(Layer()->GetPlacement().Margin, FMargin(424.f, 24.f, 344.f, 0.f));
}

TEST_F(ToastTest, TheConfiguredToastClassIsUsedAndOneThatCannotLoadFallsBackWithAProblem)
{
	Start();
	{
		TGuardValue<TSoftClassPtr<UNorvaSettingsCoreUIToast>> Configured(Config()->ToastClass, TSoftClassPtr<UNorvaSettingsCoreUIToast>(UTestToast::StaticClass()));
		// The scope around this check ends the guard, so the cases below start from the original
		// setting.
		EXPECT_EQ(Stack->ShowToast(Toast("Own"))->GetClass(), UTestToast::StaticClass());
	}
	struct FCase
	{
		FString Path;
		FString Why;
	};
	// The first path leads to no class at all; the second leads to a real class of the wrong type.
	// Both must end in the same fallback.
	const FCase Cases[] = {
		{"/Game/UI/WBP_GoneToast.WBP_GoneToast_C", "renamed or deleted"},
		{UTestScreen::StaticClass()->GetPathName(), "a class that is no toast"},
	};
	for (const FCase& Case : Cases)
	{
		// A new collector for each case, so the count of one below belongs to this case alone.
		ThemeTesting::FProblems Problems;
		TGuardValue<TSoftClassPtr<UNorvaSettingsCoreUIToast>> Configured(Config()->ToastClass, TSoftClassPtr<UNorvaSettingsCoreUIToast>(FSoftObjectPath(Case.Path)));
		UNorvaSettingsCoreUIToast* Shown = Stack->ShowToast(Toast("Saved"));
		ASSERT_TRUE(Shown) << *Case.Why;
		EXPECT_EQ(Shown->GetClass(), UNorvaSettingsCoreUIToast::StaticClass()) << *Case.Why;
		ASSERT_EQ(Problems.Num(), 1) << *Case.Why;
		EXPECT_EQ(Problems.Message(0), "The class " + Case.Path + " in Project Settings > Plugins > Norva Settings Core UI > Toast Class cannot be loaded, so the built-in one is used.");
		EXPECT_EQ(Problems.Fix(0), "Pick the class again (the Blueprint may have been renamed or deleted), or clear the field.");
	}
}
