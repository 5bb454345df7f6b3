/*
 * Tests putting a chosen key on a row, exchanging keys between two rows, and the capture that
 * waits for the player's key. FNorvaSettingsKeyRebind works on top of the controls: Begin opens a
 * capture for a row, Finish checks and binds the key, and a conflict that can be exchanged waits
 * for ConfirmSwap or Cancel. The player's settings are of the test class that can refuse one
 * mapping name, so a failure inside Enhanced Input can be provoked after the key check has passed.
 */
#include "Controls/ControlsTestFixture.h"
#include "Controls/ControlsTestUserSettings.h"

namespace
{
using ECheck = ENorvaSettingsKeyCheck;
constexpr ENorvaSettingsKeyColumn KB = ENorvaSettingsKeyColumn::KeyboardMouse;
} // namespace

class FKeyRebindTest : public FControlsTest
{
protected:
	void SetUp() override
	{
		FControlsTest::SetUp();
		Start();
		UInputMappingContext* OnFoot = MakeContext("IMC_Rebind");
		UInputAction* Jump = MakeAction("IA_RJump", "Jump", "Jump");
		UInputAction* Crouch = MakeAction("IA_RCrouch", "Crouch", "Crouch");
		UInputAction* Move = MakeAction("IA_RMove", "Move", "Move", "", "", EInputActionValueType::Axis2D);
		OnFoot->MapKey(Jump, EKeys::SpaceBar);
		OnFoot->MapKey(Crouch, EKeys::C);
		OnFoot->MapKey(Move, EKeys::W);
		OnFoot->MapKey(Move, EKeys::S);
		AddProjectContext(OnFoot);
		Connect();
		Rebind = MakeUnique<FNorvaSettingsKeyRebind>(*Controls);
		Rebind->OnRebindStateChanged.AddLambda([this] { ++StateChanges; });
	}
	void TearDown() override
	{
		// Rebind was built on *Controls, so it goes before the base fixture is taken down.
		Rebind.Reset();
		FControlsTest::TearDown();
	}

	UNorvaSettingsTestUserSettings* TestSettings() const { return Cast<UNorvaSettingsTestUserSettings>(Settings()); }
	FKey Key(const char* Name) const { return Row(Name).KeyboardMouse.CurrentKey; }

	TUniquePtr<FNorvaSettingsKeyRebind> Rebind;
	int32 StateChanges = 0;
};

TEST_F(FKeyRebindTest, RebindPutsTheKeyOnTheRowAndSaves)
{
	ASSERT_NE(TestSettings(), nullptr);
	const int32 SavesBefore = Saves.GetSaveCount();
	const FNorvaSettingsKeyCheckResult Result = Controls->RebindKey("Jump", KB, EKeys::J, false);
	EXPECT_EQ(Result.Result, ECheck::Accepted);
	EXPECT_EQ(Key("Jump"), EKeys::J);
	EXPECT_TRUE(Row("Jump").KeyboardMouse.bCustomized);
	EXPECT_EQ(Saves.GetSaveCount(), SavesBefore + 1);

	// A conflict without exchange changes nothing.
	EXPECT_EQ(Controls->RebindKey("Jump", KB, EKeys::C, false).Result, ECheck::Conflict);
	EXPECT_EQ(Key("Jump"), EKeys::J);
	EXPECT_EQ(Key("Crouch"), EKeys::C);

	// Enhanced Input refusing the key: the row keeps its key.
	TestSettings()->RefusedMappingName = "Jump";
	// K is free, so the key check passes and the refusal comes from MapPlayerKey. The caller gets
	// the same result as for a read-only slot, and J stays.
	const FNorvaSettingsKeyCheckResult Refused = Controls->RebindKey("Jump", KB, EKeys::K, false);
	EXPECT_EQ(Refused.Result, ECheck::NotRebindable);
	EXPECT_EQ(Refused.Reason.ToString(), "This key cannot be changed.");
	EXPECT_EQ(Key("Jump"), EKeys::J);
}

TEST_F(FKeyRebindTest, AnExchangeSwapsBothKeysOrLeavesBothWhenTheSecondChangeFails)
{
	FNorvaSettingsKeyCheckResult Result = Controls->RebindKey("Jump", KB, EKeys::C, true);
	EXPECT_EQ(Result.Result, ECheck::Accepted);
	// An accepted exchange still reports bCanSwap and Crouch, so the caller can tell which row
	// gave up the key.
	EXPECT_TRUE(Result.bCanSwap);
	EXPECT_EQ(Result.ConflictingRows, TArray<FName>{"Crouch"});
	EXPECT_EQ(Key("Jump"), EKeys::C);
	EXPECT_EQ(Key("Crouch"), EKeys::SpaceBar);

	// Crouch takes Jump's key, Jump then refuses: Crouch gets its key back.
	TestSettings()->RefusedMappingName = "Jump";
	// Just Jump is refused, so Crouch can both take C and be put back on SpaceBar. A half-done
	// exchange would leave both rows on C.
	Result = Controls->RebindKey("Jump", KB, EKeys::SpaceBar, true);
	EXPECT_EQ(Result.Result, ECheck::NotRebindable);
	EXPECT_EQ(Result.Reason.ToString(), "The keys could not be swapped.");
	EXPECT_TRUE(Result.bCanSwap);
	EXPECT_EQ(Key("Jump"), EKeys::C);
	EXPECT_EQ(Key("Crouch"), EKeys::SpaceBar);
}

TEST_F(FKeyRebindTest, CaptureMovesBetweenIdleCapturingAndAwaitingAConfirmation)
{
	using S = ENorvaSettingsKeyCheck;
	// A read-only slot never starts a capture.
	EXPECT_FALSE(Rebind->Begin("Move", KB));
	EXPECT_FALSE(Rebind->IsActive());
	EXPECT_EQ(Rebind->Finish(EKeys::J).Result, S::NotRebindable) << "no capture running";

	ASSERT_TRUE(Rebind->Begin("Jump", KB));
	EXPECT_EQ(StateChanges, 1);
	// Keys the player may not take leave the capture open for another key.
	EXPECT_EQ(Rebind->Finish(EKeys::Escape).Result, S::Reserved);
	EXPECT_EQ(Rebind->Finish(EKeys::Gamepad_FaceButton_Top).Result, S::WrongColumn);
	EXPECT_TRUE(Rebind->IsActive());
	EXPECT_EQ(Rebind->Finish(EKeys::J).Result, S::Accepted);
	EXPECT_FALSE(Rebind->IsActive());
	EXPECT_EQ(Key("Jump"), EKeys::J);

	ASSERT_TRUE(Rebind->Begin("Jump", KB));
	// An unchanged key ends the capture as an accepted one does, whereas the reserved and
	// wrong-column keys above left it open.
	EXPECT_EQ(Rebind->Finish(EKeys::J).Result, S::Unchanged);
	EXPECT_FALSE(Rebind->IsActive());

	// An exchangeable conflict waits; Finish is refused meanwhile; Cancel changes nothing.
	ASSERT_TRUE(Rebind->Begin("Jump", KB));
	const int32 Before = StateChanges;
	EXPECT_EQ(Rebind->Finish(EKeys::C).Result, S::Conflict);
	EXPECT_TRUE(Rebind->IsAwaitingSwap());
	EXPECT_EQ(Rebind->GetPendingKey(), EKeys::C);
	EXPECT_EQ(StateChanges, Before + 1);
	// K is held by no row, yet the pending C is kept until the player confirms or cancels. The
	// empty reason sets this apart from refusals that carry a message.
	const FNorvaSettingsKeyCheckResult Refused = Rebind->Finish(EKeys::K);
	EXPECT_EQ(Refused.Result, S::NotRebindable);
	EXPECT_TRUE(Refused.Reason.IsEmpty());
	EXPECT_TRUE(Rebind->IsAwaitingSwap());
	Rebind->Cancel();
	EXPECT_FALSE(Rebind->IsActive());
	EXPECT_FALSE(Rebind->IsAwaitingSwap());
	EXPECT_EQ(Rebind->GetMappingName(), NAME_None);
	EXPECT_EQ(Key("Jump"), EKeys::J);
	EXPECT_EQ(Key("Crouch"), EKeys::C);

	// Confirming exchanges the keys.
	ASSERT_TRUE(Rebind->Begin("Jump", KB));
	// Jump holds J and Crouch holds C at this point, so confirming leaves Jump on C and Crouch on
	// J.
	Rebind->Finish(EKeys::C);
	EXPECT_TRUE(Rebind->ConfirmSwap());
	EXPECT_FALSE(Rebind->IsActive());
	EXPECT_EQ(Rebind->GetLastResult().Result, S::Accepted);
	EXPECT_EQ(Key("Jump"), EKeys::C);
	EXPECT_EQ(Key("Crouch"), EKeys::J);
	EXPECT_FALSE(Rebind->ConfirmSwap()) << "nothing to confirm";

	// A new Begin ends a running capture, even when the new one cannot start.
	ASSERT_TRUE(Rebind->Begin("Jump", KB));
	EXPECT_FALSE(Rebind->Begin("Move", KB));
	EXPECT_FALSE(Rebind->IsActive());
}

TEST_F(FKeyRebindTest, ResetsBringBackTheDesignDefaults)
{
	Controls->RebindKey("Jump", KB, EKeys::J, false);
	Controls->RebindKey("Crouch", KB, EKeys::K, false);
	EXPECT_EQ(Controls->CountCustomizedKeys(), 2);
	EXPECT_TRUE(Controls->ResetControlRow("Jump"));
	EXPECT_EQ(Key("Jump"), EKeys::SpaceBar);
	// A row reset touches just the named row, so Crouch keeps K until ResetAllControls brings the
	// count from 1 to 0.
	EXPECT_EQ(Key("Crouch"), EKeys::K);
	EXPECT_FALSE(Controls->ResetControlRow("Nobody"));
	EXPECT_TRUE(Controls->ResetAllControls());
	EXPECT_EQ(Controls->CountCustomizedKeys(), 0);
	// From here the controls have no settings to work on: the full reset returns false and
	// rebinding gives NotReady.
	Controls->Reset();
	EXPECT_FALSE(Controls->ResetAllControls());
	EXPECT_EQ(Controls->RebindKey("Jump", KB, EKeys::J, false).Result, ECheck::NotReady);
}
