/*
 * Checks how the controls judge a key before it is bound, how they list keys that rows already
 * share, and the free functions that sort keys into columns. The fixture builds two mapping
 * contexts in separate conflict groups, with mappings that provoke the different refusals. The
 * order matters: actions and mappings are made first, the contexts are added to the project next,
 * and Connect comes last so that its refresh finds them all. The predicate tests at the end use no
 * fixture and call the NorvaSettings functions directly.
 */
#include "Controls/ControlsTestFixture.h"

#include "Misc/ConfigCacheIni.h"
#include "NorvaSettingsCoreKeyNames.h"

namespace
{
using ECheck = ENorvaSettingsKeyCheck;
constexpr ENorvaSettingsKeyColumn KB = ENorvaSettingsKeyColumn::KeyboardMouse;
constexpr ENorvaSettingsKeyColumn Pad = ENorvaSettingsKeyColumn::Gamepad;
} // namespace

class FKeyChecksTest : public FControlsTest
{
protected:
	void SetUp() override
	{
		FControlsTest::SetUp();
		Start();
		// Enter is reserved and is also Chat's default below, which lets a case show that a row's
		// own key is compared before the reserved list.
		GetMutableDefault<UNorvaSettingsProjectSettings>()->ReservedKeys = {EKeys::Escape, EKeys::Enter};
		UInputMappingContext* OnFoot = MakeContext("IMC_Checks");
		UInputMappingContext* Vehicle = MakeContext("IMC_ChecksVehicle");
		UInputAction* Jump = MakeAction("IA_CJump", "Jump", "Jump");
		UInputAction* Crouch = MakeAction("IA_CCrouch", "Crouch", "Crouch");
		UInputAction* Move = MakeAction("IA_CMove", "Move", "Move", "", "", EInputActionValueType::Axis2D);
		UInputAction* Look = MakeAction("IA_CLook", "Look", "Look", "", "", EInputActionValueType::Axis2D);
		UInputAction* Dance = MakeAction("IA_CDance", "Dance", "Dance");
		UInputAction* Emote = MakeAction("IA_CEmote", "Emote", "Emote");
		UInputAction* Chat = MakeAction("IA_CChat", "Chat", "Chat");
		UInputAction* Inventory = MakeAction("IA_CInventory", "Inventory", "Inventory");
		Inventory->bReserveAllMappings = true;
		// No mapping name makes the action fixed, so it gets no row. Its description, Pause, is
		// what the refusal message shows instead of a row name.
		UInputAction* Pause = MakeAction("IA_CPause", nullptr, nullptr, "", "Pause");
		UInputAction* Map = MakeAction("IA_CMap", nullptr, nullptr, "", "Map");
		Map->bReserveAllMappings = true;
		UInputAction* Horn = MakeAction("IA_CHorn", "Horn", "Horn");
		OnFoot->MapKey(Jump, EKeys::SpaceBar);
		OnFoot->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
		OnFoot->MapKey(Crouch, EKeys::C);
		OnFoot->MapKey(Crouch, EKeys::Gamepad_FaceButton_Right);
		// Four keys of one action land in Move's keyboard slot, and the cases below expect that
		// slot to be read-only: X is refused for it, and taking W from it offers no exchange.
		for (const FKey& Key : {EKeys::W, EKeys::A, EKeys::S, EKeys::D})
		{
			OnFoot->MapKey(Move, Key);
		}
		OnFoot->MapKey(Look, EKeys::Gamepad_Right2D);
		OnFoot->MapKey(Dance, EKeys::G);
		// Dance shares this button with Crouch, and G with Emote on the next line. These are the
		// two conflicts the listing test expects, so another key shared within this group would
		// change its count.
		OnFoot->MapKey(Dance, EKeys::Gamepad_FaceButton_Right);
		OnFoot->MapKey(Emote, EKeys::G);
		OnFoot->MapKey(Chat, EKeys::Enter);
		OnFoot->MapKey(Inventory, EKeys::I);
		OnFoot->MapKey(Pause, EKeys::P);
		OnFoot->MapKey(Map, EKeys::M);
		Vehicle->MapKey(Horn, EKeys::H);
		AddProjectContext(OnFoot, "OnFoot");
		AddProjectContext(Vehicle, "Vehicle");
		Connect();
	}

	FString Name(const FKey& Key) const { return NorvaSettingsCore::GetKeyDisplayNameForPlayer(Key, Loop.GetFirstLocalPlayer()).ToString(); }
};

TEST_F(FKeyChecksTest, ChecksRunInTheirOrder)
{
	struct FCase
	{
		const char* Row;
		ENorvaSettingsKeyColumn Column;
		FKey Key;
		ECheck Result;
		TArray<FName> Rows;
		bool bCanSwap;
		FString Reason;
	};
	const FString G = Name(EKeys::G);
	// Several cases would fit two answers and so fix the order. Touch1 belongs to neither column
	// yet must give NotBindable before WrongColumn, and M is held by an action that is both fixed
	// and reserving yet must give TakenByReservedAction. An exchange is offered for C alone, where
	// one other row holds the key in a slot that can change; G has two holders.
	const TArray<FCase> Cases = {
		{"Jump", KB, EKeys::SpaceBar, ECheck::Unchanged, {}, false, ""},
		// The row's own key is unchanged even when it is reserved.
		{"Chat", KB, EKeys::Enter, ECheck::Unchanged, {}, false, ""},
		{"Jump", KB, EKeys::Escape, ECheck::Reserved, {}, false, Name(EKeys::Escape) + " is reserved."},
		{"Jump", Pad, EKeys::Gamepad_LeftX, ECheck::NotBindable, {}, false, Name(EKeys::Gamepad_LeftX) + " cannot be bound."},
		{"Jump", KB, EKeys::Touch1, ECheck::NotBindable, {}, false, Name(EKeys::Touch1) + " cannot be bound."},
		{"Jump", Pad, EKeys::SpaceBar, ECheck::WrongColumn, {}, false, Name(EKeys::SpaceBar) + " is not a gamepad button."},
		{"Jump", KB, EKeys::Gamepad_FaceButton_Top, ECheck::WrongColumn, {}, false,
			Name(EKeys::Gamepad_FaceButton_Top) + " is not a keyboard key or mouse button."},
		{"Jump", KB, EKeys::P, ECheck::TakenByFixedMapping, {}, false, Name(EKeys::P) + " is used by Pause, which cannot be changed."},
		{"Jump", KB, EKeys::M, ECheck::TakenByReservedAction, {}, false, Name(EKeys::M) + " is used by Map, which cannot be changed."},
		{"Jump", KB, EKeys::I, ECheck::TakenByReservedAction, {"Inventory"}, false, Name(EKeys::I) + " is reserved for Inventory."},
		{"Jump", KB, EKeys::G, ECheck::Conflict, {"Dance", "Emote"}, false, G + " is already used by Dance, Emote."},
		{"Jump", KB, EKeys::C, ECheck::Conflict, {"Crouch"}, true, Name(EKeys::C) + " is already used by Crouch."},
		// One other row, but its slot is read-only: no exchange.
		{"Jump", KB, EKeys::W, ECheck::Conflict, {"Move"}, false, Name(EKeys::W) + " is already used by Move."},
		// The vehicle's key is in another conflict group.
		{"Jump", KB, EKeys::H, ECheck::Accepted, {}, false, ""},
		{"Jump", KB, EKeys::LeftMouseButton, ECheck::Accepted, {}, false, ""},
		{"Move", KB, EKeys::X, ECheck::NotRebindable, {}, false, "This key cannot be changed."},
		{"Look", Pad, EKeys::Gamepad_FaceButton_Top, ECheck::NotRebindable, {}, false, "This key cannot be changed."},
		{"Look", KB, EKeys::X, ECheck::NotRebindable, {}, false, "This key cannot be changed."},
		{"Nobody", KB, EKeys::X, ECheck::NotRebindable, {}, false, "This key cannot be changed."},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(FString(Case.Row) + " " + Case.Key.ToString());
		const FNorvaSettingsKeyCheckResult Result = Controls->CheckKey(Case.Row, Case.Column, Case.Key);
		EXPECT_EQ(Result.Result, Case.Result);
		EXPECT_EQ(Result.ConflictingRows, Case.Rows);
		EXPECT_EQ(Result.bCanSwap, Case.bCanSwap);
		EXPECT_EQ(Result.Reason.ToString(), Case.Reason);
	}

	// H was accepted for Jump above, so NotReady can come only from the reset. It runs last
	// because the cases need connected controls.
	Controls->Reset();
	const FNorvaSettingsKeyCheckResult NotReady = Controls->CheckKey("Jump", KB, EKeys::H);
	EXPECT_EQ(NotReady.Result, ECheck::NotReady);
	EXPECT_EQ(NotReady.Reason.ToString(), "The controls are not available yet.");
}

TEST_F(FKeyChecksTest, F11IsReservedWhileTheEngineTogglesFullScreenWithIt)
{
	EXPECT_EQ(Controls->CheckKey("Jump", KB, EKeys::F11).Result, ECheck::Accepted);
	// No refresh follows the change, so the second check passes only if the setting is read at the
	// time of the check.
	GConfig->SetBool("/Script/Engine.InputSettings", "bF11TogglesFullscreen", true, GInputIni);
	EXPECT_EQ(Controls->CheckKey("Jump", KB, EKeys::F11).Result, ECheck::Reserved);
	EXPECT_EQ(NorvaSettings::GetReservedKeys(), (TArray<FKey>{EKeys::Escape, EKeys::Enter, EKeys::F11}));
	// F11 counts as taken even with an empty list of conflict groups, whereas P below is taken in
	// OnFoot and free in Vehicle.
	EXPECT_TRUE(Controls->IsKeyTakenByFixedMapping({}, EKeys::F11));
	const UInputAction* Action = nullptr;
	EXPECT_TRUE(Controls->IsKeyTakenByFixedMapping({"OnFoot"}, EKeys::P, &Action));
	ASSERT_NE(Action, nullptr);
	EXPECT_EQ(Action->ActionDescription.ToString(), "Pause");
	EXPECT_FALSE(Controls->IsKeyTakenByFixedMapping({"Vehicle"}, EKeys::P));
}

TEST_F(FKeyChecksTest, ConflictsListEachSharedKeyOncePerColumnKeyboardFirst)
{
	const TArray<FNorvaSettingsKeyConflict> Conflicts = Controls->FindKeyConflicts();
	ASSERT_EQ(Conflicts.Num(), 2);
	EXPECT_EQ(Conflicts[0].Key, EKeys::G);
	EXPECT_EQ(Conflicts[0].Column, KB);
	EXPECT_EQ(Conflicts[0].Rows, (TArray<FName>{"Dance", "Emote"}));
	EXPECT_EQ(Conflicts[1].Key, EKeys::Gamepad_FaceButton_Right);
	EXPECT_EQ(Conflicts[1].Column, Pad);
	EXPECT_EQ(Conflicts[1].Rows, (TArray<FName>{"Crouch", "Dance"}));
}

TEST(KeyPredicatesTest, KeysForBindingColumnsAndTheRightStick)
{
	struct FCase
	{
		FKey Key;
		bool bBindable;
		bool bKeyboardColumn;
		bool bPadColumn;
		bool bRightStick;
	};
	// Fitting a column and being bindable are separate answers: MouseX fits the keyboard column
	// but cannot be bound. The right-stick answer covers the stick's axes, not its directions used
	// as buttons, so Gamepad_RightY is true and Gamepad_RightStick_Up is false.
	const TArray<FCase> Cases = {
		{EKeys::A, true, true, false, false},
		{EKeys::LeftMouseButton, true, true, false, false},
		{EKeys::MouseScrollUp, true, true, false, false},
		{EKeys::MouseX, false, true, false, false},
		{EKeys::Gamepad_FaceButton_Bottom, true, false, true, false},
		{EKeys::Gamepad_LeftTriggerAxis, false, false, true, false},
		{EKeys::Gamepad_Right2D, false, false, true, true},
		{EKeys::Gamepad_RightY, false, false, true, true},
		{EKeys::Gamepad_RightStick_Up, true, false, true, false},
		{EKeys::Touch1, false, false, false, false},
		{EKeys::Gesture_Pinch, false, false, false, false},
		{EKeys::AnyKey, false, true, false, false},
		{EKeys::Virtual_Accept, false, true, false, false},
		{FKey(), false, false, false, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Key.ToString());
		EXPECT_EQ(NorvaSettings::IsBindableKey(Case.Key), Case.bBindable);
		EXPECT_EQ(NorvaSettings::IsKeyForColumn(Case.Key, KB), Case.bKeyboardColumn);
		EXPECT_EQ(NorvaSettings::IsKeyForColumn(Case.Key, Pad), Case.bPadColumn);
		EXPECT_EQ(NorvaSettings::IsRightStickKey(Case.Key), Case.bRightStick);
	}
}

TEST(KeyPredicatesTest, NameListsJoinTheLastNameWithAnd)
{
	auto List = [](TArray<const char*> Names) {
		TArray<FText> Texts;
		for (const char* Name : Names)
		{
			Texts.Add(FText::FromString(Name));
		}
		return NorvaSettings::FormatNameList(Texts).ToString();
	};
	// An empty list gives an empty text, and the comma appears from three names on. Conflict
	// messages use another form, with commas alone, as in "Dance, Emote".
	EXPECT_EQ(List({}), "");
	EXPECT_EQ(List({"Jump"}), "Jump");
	EXPECT_EQ(List({"Jump", "Crouch"}), "Jump and Crouch");
	EXPECT_EQ(List({"Jump", "Crouch", "Dance"}), "Jump, Crouch and Dance");
}
