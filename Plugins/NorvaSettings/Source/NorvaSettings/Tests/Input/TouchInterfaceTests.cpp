/*
 * Checks how a player's touch values reach the on-screen controls. The TouchValuesTest cases call
 * static functions on plain structs and need no engine. The fixture cases drive
 * FNorvaSettingsTouchInterface against a live controller and keep three things apart: the source
 * interface, the scaled copy made from it, and what the controller and its joystick currently
 * show.
 */
#include "Input/NorvaSettingsTouchInterface.h"
#include "Input/TouchAndVibrationTestFixture.h"
#include "Misc/ConfigCacheIni.h"
#include "Widgets/Input/SVirtualJoystick.h"

namespace
{
using EValue = ENorvaSettingsTouchValue;
}

// Size has a floor of 0.05 and look sensitivity a floor of 0, while opacity is held between 0 and
// 1. A toggle is on only above one half: 0.6 stores true, exactly 0.5 stores false.
TEST(TouchValuesTest, StoredValuesAreClampedAndTextsReadByKind)
{
	struct FCase
	{
		EValue Kind;
		float Value;
		float Stored;
	};
	const FCase Cases[] = {
		{EValue::Size, 0.01f, 0.05f},
		{EValue::Size, 0.05f, 0.05f},
		{EValue::Size, 1.5f, 1.5f},
		{EValue::Opacity, 1.5f, 1.0f},
		{EValue::Opacity, -0.5f, 0.0f},
		{EValue::Opacity, 0.3f, 0.3f},
		{EValue::LeftHanded, 0.6f, 1.0f},
		{EValue::LeftHanded, 0.5f, 0.0f},
		{EValue::LookSensitivity, -2.0f, 0.0f},
		{EValue::LookSensitivity, 2.5f, 2.5f},
	};
	for (const FCase& Case : Cases)
	{
		FNorvaSettingsTouchValues Values;
		FNorvaSettingsTouchInterface::SetTouchValue(Values, Case.Kind, Case.Value);
		// Reads back the one field this kind writes, with the toggle turned into 1 or 0 so that a
		// single table serves all kinds.
		const float Stored = Case.Kind == EValue::Opacity ? Values.Opacity
			: Case.Kind == EValue::Size                  ? Values.Size
			: Case.Kind == EValue::LeftHanded            ? (Values.bLeftHanded ? 1.0f : 0.0f)
														 : Values.LookSensitivity;
		EXPECT_FLOAT_EQ(Stored, Case.Stored) << "kind " << int(Case.Kind) << ", value " << Case.Value;
	}

	// No successful parse here yields -1, so a call that returned true without writing the value
	// would be noticed.
	float Value = -1.0f;
	EXPECT_TRUE(FNorvaSettingsTouchInterface::ParseTouchValue(EValue::LeftHanded, "true", Value));
	EXPECT_EQ(Value, 1.0f);
	EXPECT_TRUE(FNorvaSettingsTouchInterface::ParseTouchValue(EValue::LeftHanded, "false", Value));
	EXPECT_EQ(Value, 0.0f);
	EXPECT_FALSE(FNorvaSettingsTouchInterface::ParseTouchValue(EValue::LeftHanded, "0.7", Value)) << "a toggle reads toggle texts only";
	EXPECT_TRUE(FNorvaSettingsTouchInterface::ParseTouchValue(EValue::Size, "0.7", Value));
	EXPECT_FLOAT_EQ(Value, 0.7f);
	// Set back to -1 because the parse before left 0.7, and the failed read below must be seen to
	// change nothing.
	Value = -1.0f;
	EXPECT_FALSE(FNorvaSettingsTouchInterface::ParseTouchValue(EValue::Opacity, "half", Value));
	EXPECT_EQ(Value, -1.0f) << "an unreadable text leaves the value alone";
}

// A size above 1 means pixels and one up to 1 a share of the screen, so scaling must not cross
// that line. 120 x 0.001 gives 0.12, which would turn pixels into a 12% share, so it stops at
// 1.0001. 0.2 x 10 gives 2, which would turn a share into two pixels, so it stops at 1.
TEST(TouchValuesTest, SizesScaleWithinTheirUnitAndLeftHandedMirrorsTheCentre)
{
	struct FCase
	{
		double Size;
		float Scale;
		double Expected;
	};
	// Pixels stay pixels (at least 1.0001), shares of the screen stay shares (at most 1).
	const FCase Cases[] = {
		{120.0, 0.5f, 60.0},
		{120.0, 0.001f, 1.0001},
		{0.2, 10.0f, 1.0},
		{0.2, 0.5f, 0.1},
		{1.0, 1.5f, 1.0},
		{2.0, 0.25f, 1.0001},
	};
	for (const FCase& Case : Cases)
	{
		FTouchInputControl Control;
		Control.VisualSize = FVector2D(Case.Size, Case.Size);
		// One component is left at zero to show that zero stays zero and is not lifted to the
		// pixel minimum.
		Control.ThumbSize = FVector2D(Case.Size, 0.0);
		Control.InteractionSize = FVector2D(0.0, Case.Size);
		FNorvaSettingsTouchValues Values;
		Values.Size = Case.Scale;
		FNorvaSettingsTouchInterface::ApplyTouchValuesToControl(Control, 0, Values);
		EXPECT_NEAR(Control.VisualSize.X, Case.Expected, 1e-6) << Case.Size << " x " << Case.Scale;
		EXPECT_NEAR(Control.VisualSize.Y, Case.Expected, 1e-6);
		EXPECT_NEAR(Control.ThumbSize.X, Case.Expected, 1e-6);
		EXPECT_NEAR(Control.InteractionSize.Y, Case.Expected, 1e-6);
		EXPECT_EQ(Control.ThumbSize.Y, 0.0);
	}

	FNorvaSettingsTouchValues LeftHanded;
	LeftHanded.bLeftHanded = true;
	// A negative centre counts from the far edge, so mirroring is a change of sign: 0.25 from the
	// left becomes 0.25 from the right. Zero has no opposite sign, so the left edge maps to 1.0,
	// the right edge.
	for (const auto& [Center, Mirrored] : {TPair<double, double>{0.25, -0.25}, TPair<double, double>{0.0, 1.0}, TPair<double, double>{-0.1, 0.1}})
	{
		FTouchInputControl Control;
		Control.Center = FVector2D(Center, 0.8);
		FNorvaSettingsTouchInterface::ApplyTouchValuesToControl(Control, 0, LeftHanded);
		EXPECT_EQ(Control.Center.X, Mirrored) << Center;
		EXPECT_EQ(Control.Center.Y, 0.8);
	}
}

// Keys decide first: either key on the right stick makes a look control, and a left stick is none
// even at index 1. Only a keyless control goes by its position, the second one being the look
// stick. A button is never one, whatever its key or index.
TEST(TouchValuesTest, OnlyLookControlsTakeTheLookSensitivity)
{
	struct FCase
	{
		const char* What;
		FKey Main;
		FKey Alt;
		bool bButton;
		int32 Index;
		bool bLook;
	};
	const FCase Cases[] = {
		{"keyless first control", FKey(), FKey(), false, 0, false},
		{"keyless second control", FKey(), FKey(), false, 1, true},
		{"right stick X", EKeys::Gamepad_RightX, FKey(), false, 0, true},
		{"right stick Y as the alternative key", EKeys::Gamepad_LeftX, EKeys::Gamepad_RightY, false, 0, true},
		{"left stick", EKeys::Gamepad_LeftX, EKeys::Gamepad_LeftY, false, 1, false},
		{"right stick treated as a button", EKeys::Gamepad_RightX, FKey(), true, 1, false},
		{"keyless button", FKey(), FKey(), true, 2, false},
	};
	FNorvaSettingsTouchValues Values;
	Values.LookSensitivity = 2.0f;
	for (const FCase& Case : Cases)
	{
		FTouchInputControl Control;
		Control.MainInputKey = Case.Main;
		Control.AltInputKey = Case.Alt;
		Control.bTreatAsButton = Case.bButton;
		// The axes start out different to show that each is multiplied on its own: with a
		// sensitivity of 2, 1.5 becomes 3.0 and 0.5 becomes 1.0.
		Control.InputScale = FVector2D(1.5, 0.5);
		EXPECT_EQ(FNorvaSettingsTouchInterface::IsLookControl(Control, Case.Index), Case.bLook) << Case.What;
		FNorvaSettingsTouchInterface::ApplyTouchValuesToControl(Control, Case.Index, Values);
		EXPECT_EQ(Control.InputScale.X, Case.bLook ? 3.0 : 1.5) << Case.What;
		EXPECT_EQ(Control.InputScale.Y, Case.bLook ? 1.0 : 0.5) << Case.What;
	}
}

TEST_F(FTouchAndVibrationTest, RefreshActivatesAScaledCopyAndLeavesTheGamesInterfaceAlone)
{
	// The two controls differ in unit and in role: the first is a move stick sized in pixels, the
	// second a keyless look stick sized as a share of the screen.
	UTouchInterface* Game = MakeInterface({MakeControl(0.25, 120.0, EKeys::Gamepad_LeftX), MakeControl(-0.25, 0.2)});
	Controller()->ActivateTouchInterface(Game);
	FNorvaSettingsTouchInterface Touch(Player());
	EXPECT_EQ(Touch.GetTouchInterface(), Game) << "the controller's interface before any refresh";
	EXPECT_TRUE(Touch.HasLookControl()) << "the keyless second control";

	Touch.SetValue(EValue::Size, 0.5f);
	Touch.SetValue(EValue::Opacity, 0.5f);
	Touch.SetValue(EValue::LeftHanded, 1.0f);
	Touch.SetValue(EValue::LookSensitivity, 3.0f);
	Touch.Refresh();

	UTouchInterface* Copy = Touch.GetActiveCopy();
	ASSERT_NE(Copy, nullptr);
	EXPECT_NE(Copy, Game);
	EXPECT_EQ(Controller()->CurrentTouchInterface.Get(), Copy);
	EXPECT_TRUE(Copy->HasAnyFlags(RF_Transient));
	ASSERT_EQ(Copy->Controls.Num(), 2);
	EXPECT_EQ(Copy->Controls[0].VisualSize.X, 60.0);
	EXPECT_EQ(Copy->Controls[0].Center.X, -0.25);
	EXPECT_EQ(Copy->Controls[0].InputScale.X, 1.0) << "the move stick";
	EXPECT_EQ(Copy->Controls[1].VisualSize.X, 0.1);
	EXPECT_EQ(Copy->Controls[1].Center.X, 0.25);
	EXPECT_EQ(Copy->Controls[1].InputScale.Y, 3.0) << "the look stick";
	// Opacity multiplies both of the interface's own values: 0.8 x 0.5 gives 0.4 and 0.4 x 0.5
	// gives 0.2.
	EXPECT_FLOAT_EQ(Copy->ActiveOpacity, 0.4f);
	EXPECT_FLOAT_EQ(Copy->InactiveOpacity, 0.2f);
	EXPECT_EQ(Copy->TimeUntilReset, 3.0f);
	EXPECT_EQ(Game->Controls[0].VisualSize.X, 120.0) << "the game's asset is never edited";
	EXPECT_EQ(Game->ActiveOpacity, 0.8f);
	EXPECT_EQ(Controller()->VirtualJoystick->GetControls()[0].VisualSize.X, 60.0) << "the joystick shows the copy";
	EXPECT_EQ(Touch.GetTouchInterface(), Game) << "the copy is never the interface in use";

	// Refreshing again scales the source once more, not the copy, and keeps one copy.
	Touch.SetValue(EValue::Size, 1.0f);
	Touch.Refresh();
	EXPECT_EQ(Touch.GetActiveCopy(), Copy);
	// Size 1.0 applied to the source gives 120 again; applied to the copy it would have stayed at
	// 60.
	EXPECT_EQ(Copy->Controls[0].VisualSize.X, 120.0);
	// Unlike the source, the copy is not in Keep, so the test itself does nothing to hold it.
	CollectGarbage();
	EXPECT_EQ(Touch.GetActiveCopy(), Copy) << "the copy is kept alive";
}

TEST_F(FTouchAndVibrationTest, TheGamesOwnInterfaceWinsUntilItIsCleared)
{
	// One control against two: the number of controls in the copy tells which interface it was
	// made from.
	UTouchInterface* Started = MakeInterface({MakeControl(0.25, 0.3)});
	UTouchInterface* Own = MakeInterface({MakeControl(0.25, 0.3), MakeControl(0.75, 0.3, EKeys::Gamepad_RightX)});
	Controller()->ActivateTouchInterface(Started);
	FNorvaSettingsTouchInterface Touch(Player());
	EXPECT_FALSE(Touch.HasLookControl());
	Touch.UseTouchInterface(Own);
	EXPECT_EQ(Touch.GetTouchInterface(), Own);
	EXPECT_TRUE(Touch.HasLookControl());
	// Handing over an interface makes the copy at once, without a call to Refresh.
	EXPECT_EQ(Touch.GetActiveCopy()->Controls.Num(), 2);

	// Something else activates an interface: a handed-over one still wins at the next refresh.
	Controller()->ActivateTouchInterface(Started);
	Touch.Refresh();
	EXPECT_EQ(Touch.GetTouchInterface(), Own);
	EXPECT_EQ(Controller()->CurrentTouchInterface.Get(), Touch.GetActiveCopy());

	// Cleared: nothing is held; the controller's copy is not taken as a source.
	Touch.UseTouchInterface(nullptr);
	EXPECT_EQ(Touch.GetTouchInterface(), nullptr);
	// The last refresh left the controller on the copy, so the game's interface has to be
	// activated again before it can serve as a source.
	Controller()->ActivateTouchInterface(Started);
	Touch.Refresh();
	EXPECT_EQ(Touch.GetTouchInterface(), Started) << "the controller's current interface becomes the source again";
	EXPECT_EQ(Touch.GetActiveCopy()->Controls.Num(), 1);
}

// Two separate reasons hide the controls, the gamepad being in use and the game asking for it, and
// they show only when neither holds. The test calls UpdateVisibility after each change of input
// method, while SetHidden takes effect by itself.
TEST_F(FTouchAndVibrationTest, AGamepadHidesTheControlsAndBackOnlyTheGameKeepsThemHidden)
{
	Controller()->ActivateTouchInterface(MakeInterface({MakeControl(0.25, 0.3)}));
	FNorvaSettingsTouchInterface Touch(Player());
	Touch.UpdateVisibility();
	Touch.Refresh();
	ASSERT_NE(Controller()->VirtualJoystick, nullptr);
	EXPECT_TRUE(Controller()->VirtualJoystick->IsJoystickVisible());

	SetInputMethod(ENorvaSettingsCoreInputMethod::Gamepad);
	Touch.UpdateVisibility();
	EXPECT_FALSE(Controller()->VirtualJoystick->IsJoystickVisible());
	SetInputMethod(ENorvaSettingsCoreInputMethod::Touch);
	Touch.UpdateVisibility();
	EXPECT_TRUE(Controller()->VirtualJoystick->IsJoystickVisible());

	Touch.SetHidden(true);
	EXPECT_FALSE(Controller()->VirtualJoystick->IsJoystickVisible());
	// Keyboard and mouse do not hide the controls, so from here only the game's request keeps them
	// hidden, and lifting it below is enough to show them.
	SetInputMethod(ENorvaSettingsCoreInputMethod::KeyboardMouse);
	Touch.UpdateVisibility();
	EXPECT_FALSE(Controller()->VirtualJoystick->IsJoystickVisible()) << "the game hid them";
	Touch.Refresh();
	EXPECT_FALSE(Controller()->VirtualJoystick->IsJoystickVisible()) << "a refresh keeps them hidden";
	Touch.SetHidden(false);
	EXPECT_TRUE(Controller()->VirtualJoystick->IsJoystickVisible());
}

// Both conditions are needed: the platform shows touch controls, and an interface is known, either
// from the controller or as the project's default.
TEST_F(FTouchAndVibrationTest, AvailableOnlyWhereTouchIsShownAndSomeInterfaceIsKnown)
{
	FNorvaSettingsTouchInterface Touch(Player());
	EXPECT_FALSE(Touch.IsAvailable()) << "no interface anywhere";
	Touch.Refresh();
	EXPECT_EQ(Touch.GetActiveCopy(), nullptr) << "nothing to copy";

	GConfig->SetString(TEXT("/Script/Engine.InputSettings"), TEXT("DefaultTouchInterface"), TEXT("/Game/Touch/DefaultVirtualJoysticks.DefaultVirtualJoysticks"), GInputIni);
	EXPECT_TRUE(Touch.IsAvailable()) << "the project names a default";
	// The same object changes its answer after each config write, so IsAvailable must not keep an
	// earlier result.
	GConfig->SetString(TEXT("/Script/Engine.InputSettings"), TEXT("DefaultTouchInterface"), TEXT(""), GInputIni);
	EXPECT_FALSE(Touch.IsAvailable());

	Controller()->ActivateTouchInterface(MakeInterface({MakeControl(0.25, 0.3)}));
	EXPECT_TRUE(Touch.IsAvailable()) << "the controller shows one";
	// The controller still has its interface here, so the platform setting alone makes the
	// difference.
	GConfig->SetBool(TEXT("/Script/Engine.InputSettings"), TEXT("bAlwaysShowTouchInterface"), false, GInputIni);
	EXPECT_FALSE(Touch.IsAvailable()) << "this platform shows no touch controls";
	Touch.Refresh();
	EXPECT_EQ(Touch.GetActiveCopy(), nullptr) << "and nothing is activated";
}

// Covers a player that is null and one whose controller has gone. An interface handed over is
// still remembered, though no copy is made from it.
TEST_F(FTouchAndVibrationTest, WithoutAControllerTouchDoesNothing)
{
	UTouchInterface* Own = MakeInterface({MakeControl(0.25, 0.3)});
	FNorvaSettingsTouchInterface Gone(nullptr);
	Gone.UseTouchInterface(Own);
	Gone.SetHidden(true);
	Gone.UpdateVisibility();
	EXPECT_EQ(Gone.GetActiveCopy(), nullptr);
	EXPECT_EQ(Gone.GetTouchInterface(), Own);

	FNorvaSettingsTouchInterface Touch(Player());
	// Touch was built while the controller existed, so it has to cope with losing it later.
	Controller()->Destroy();
	Frames(1, 0.1);
	Touch.UseTouchInterface(Own);
	EXPECT_EQ(Touch.GetActiveCopy(), nullptr);
}
