// The look condition: other themes tried counted once each and never the
// starting one, the other density asked when the player already has the
// density, a screen opened after the look, defaults reached at Begin; and
// the look target following the goal of its step's condition from the pause
// menu's Look entry to the screen's rows.

#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Look/LookTestFixture.h"
#include "Look/NorvaLabLookCondition.h"
#include "Menus/NorvaLabMenuRow.h"

namespace
{
class FLookConditionTest : public FLookTest
{
protected:
	void TearDown() override
	{
		if (Condition)
		{
			Condition->End();
			Condition.Reset();
		}
		FLookTest::TearDown();
	}

	UNorvaLabLookCondition* Make()
	{
		if (Condition)
		{
			Condition->End();
		}
		Reached = 0;
		Condition.Reset(NewObject<UNorvaLabLookCondition>());
		Condition->OnReached.BindLambda([this]() { ++Reached; });
		return Condition.Get();
	}
	/** Begins the condition the way the guide does. */
	void Begin()
	{
		Condition->bBegun = true;
		Condition->bReached = false;
		Condition->Begin(Context());
	}
	FNorvaLabConditionContext Context() const
	{
		FNorvaLabConditionContext Result;
		Result.Player = Player();
		return Result;
	}
	/** What the look screen does after an accepted theme change. */
	void ChangeTheme(const TCHAR* Theme)
	{
		Look()->Theme = FName(Theme);
		Look()->OnLookChanged.Broadcast();
	}

	TStrongObjectPtr<UNorvaLabLookCondition> Condition;
	int32 Reached = 0;
};

class FLookTargetTest : public FLookTest
{
protected:
	void BeforeStart() override
	{
		Chapter.Reset(NewObject<UNorvaLabGuideChapter>());
		Chapter->ChapterId = "Looks";
		Chapter->Title = INVTEXT("Looks");
		UNorvaLabGuideStep* Step = NewObject<UNorvaLabGuideStep>(Chapter.Get());
		Step->Line = INVTEXT("Try two themes.");
		UNorvaLabLookCondition* Condition = NewObject<UNorvaLabLookCondition>(Step);
		Condition->ThemesToTry = 2;
		Step->Condition = Condition;
		UNorvaLabLookTarget* StepTarget = NewObject<UNorvaLabLookTarget>(Step);
		StepTarget->ScreenEntry = "Chapters";
		Step->Target = StepTarget;
		Chapter->Steps.Add(Step);
		FMenuTestLog::Get().Chapters = {Chapter.Get()};
		Register(UMenuTestProductAlpha::StaticClass());
	}
	UNorvaLabLookCondition* StepCondition() const { return Cast<UNorvaLabLookCondition>(Chapter->Steps[0]->Condition.Get()); }
	UNorvaLabLookTarget* StepTarget() const { return Cast<UNorvaLabLookTarget>(Chapter->Steps[0]->Target.Get()); }
	FNorvaLabConditionContext Context() const
	{
		FNorvaLabConditionContext Result;
		Result.Player = Player();
		return Result;
	}

	TStrongObjectPtr<UNorvaLabGuideChapter> Chapter;
};
} // namespace

TEST_F(FLookConditionTest, OtherThemesCountOnceEachAndTheStartingThemeNever)
{
	UNorvaLabLookCondition* Look2 = Make();
	Look2->ThemesToTry = 2;
	Begin();
	EXPECT_EQ(Reached, 0);
	ChangeTheme(TEXT("Paper"));
	ChangeTheme(TEXT("Ember"));
	ChangeTheme(TEXT("Paper"));
	EXPECT_EQ(Look2->GetThemesTried(), 1);
	EXPECT_EQ(Look2->GetGoal(), ENorvaLabLookGoal::Themes);
	EXPECT_EQ(Reached, 0);
	EXPECT_EQ(Look2->GetStatusText(),
		"layout Drawer (started Drawer), 1 of 2 other themes tried, density Auto (asked none), look not set, waiting for nothing more");
	ChangeTheme(TEXT("Neon"));
	EXPECT_EQ(Reached, 1);

	// Ended: later changes reach nothing.
	Look2->End();
	Begin();
	Look2->End();
	ChangeTheme(TEXT("Glass"));
	ChangeTheme(TEXT("Tactical"));
	EXPECT_EQ(Reached, 1);
}

TEST_F(FLookConditionTest, APlayerWhoHasTheDensityAlreadyIsAskedTheOtherOne)
{
	Look()->Density = ENorvaSettingsCoreUIDensity::Compact;
	UNorvaLabLookCondition* Dense = Make();
	Dense->bNeedsDensity = true;
	Dense->Density = ENorvaSettingsCoreUIDensity::Compact;
	Dense->bOtherDensity = true;
	Dense->OtherLine = INVTEXT("Now try Standard.");
	Dense->Prepare(Context());
	EXPECT_EQ(Dense->GetLine().ToString(), "Now try Standard.");
	EXPECT_EQ(Dense->GetScriptVariant(), 1);
	Begin();
	EXPECT_EQ(Reached, 0) << "Compact is what the player has, Standard is asked";
	EXPECT_EQ(Dense->GetGoal(), ENorvaLabLookGoal::Density);
	Look()->Density = ENorvaSettingsCoreUIDensity::Standard;
	Look()->OnLookChanged.Broadcast();
	EXPECT_EQ(Reached, 1);

	// Without the density in force the step keeps its own line and asks Density.
	Look()->Density = ENorvaSettingsCoreUIDensity::Auto;
	Dense->Prepare(Context());
	EXPECT_TRUE(Dense->GetLine().IsEmpty());
	EXPECT_EQ(Dense->GetScriptVariant(), 0);
}

TEST_F(FLookConditionTest, DefaultsAreReachedAtBeginUnlessAScreenMustOpenAfter)
{
	Make();
	Begin();
	EXPECT_EQ(Reached, 1);

	UNorvaLabLookCondition* After = Make();
	After->ScreenAfter = UNorvaLabLookScreen::StaticClass();
	Begin();
	EXPECT_EQ(Reached, 0);
	EXPECT_EQ(After->GetGoal(), ENorvaLabLookGoal::Screen);
	Menus()->OpenPauseMenu();
	Frames(1);
	EXPECT_EQ(Reached, 0) << "another screen class";
	Menus()->OpenLook();
	Frames(1);
	EXPECT_EQ(Reached, 1);
}

TEST_F(FLookTargetTest, TheTargetFollowsTheStepFromTheLookEntryToTheThemeRow)
{
	UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(Player());
	ASSERT_TRUE(Guide && Guide->StartChapter("Looks", Player(), false));
	Frames(1);
	ASSERT_EQ(Guide->GetActiveStep(), Chapter->Steps[0].Get());
	EXPECT_EQ(StepTarget()->GetGoal(Context()), ENorvaLabLookGoal::Themes);

	// A look target that is not the step's points at the layout.
	TStrongObjectPtr<UNorvaLabLookTarget> Other(NewObject<UNorvaLabLookTarget>());
	EXPECT_EQ(Other->GetGoal(Context()), ENorvaLabLookGoal::Layout);

	Menus()->OpenPauseMenu();
	Frames(2);
	FNorvaLabTargetPlacement Placement;
	StepTarget()->Resolve(Context(), Placement);
	EXPECT_EQ(Placement.Hint.ToString(), "Open Layout and Theme to continue.");

	UNorvaLabLookScreen* Screen = Menus()->OpenLook();
	ASSERT_TRUE(Screen);
	Frames(2);
	Placement = FNorvaLabTargetPlacement();
	EXPECT_TRUE(StepTarget()->Resolve(Context(), Placement));
	EXPECT_EQ(Placement.Kind, ENorvaLabTargetKind::Interface);
	EXPECT_EQ(Placement.Label.ToString(), "Theme") << "the Theme row";
	EXPECT_TRUE(Placement.Hint.IsEmpty());

	// The themes tried: the step is reached and the goal is done.
	Screen->GetThemeRow()->Step(1);
	Screen->GetThemeRow()->Step(1);
	EXPECT_NE(Guide->GetActiveStep(), Chapter->Steps[0].Get());
	EXPECT_EQ(StepCondition()->GetThemesTried(), 2);
}

TEST_F(FLookConditionTest, WithoutALookTheConditionStaysUnreachedAndSaysSo)
{
	UNorvaLabLookCondition* Lone = Make();
	Lone->bBegun = true;
	Lone->Begin(FNorvaLabConditionContext());
	EXPECT_EQ(Reached, 0);
	EXPECT_EQ(Lone->GetStatusText(), "no showcase look for the guide's player");
	EXPECT_EQ(Lone->GetGoal(), ENorvaLabLookGoal::None);
}
