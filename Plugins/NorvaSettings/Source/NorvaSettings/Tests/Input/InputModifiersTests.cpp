/*
 * Tests how analog input is shaped by a player's settings, from the plain stick arithmetic up to
 * modifiers running inside the player's mappings. The fixture puts sliders, a toggle and a choice
 * into the collection, and the modifiers refer to them by tag. ModifyRaw finds the player's
 * settings through the input object it is given and keeps what it read until a settings change is
 * reported. The last test covers the reader, which walks mapping contexts and collects the tags
 * and sticks that their modifiers use.
 */
#include "Input/InputSettingsTestFixture.h"

#include "Input/NorvaSettingsInputModifiers.h"
#include "Input/NorvaSettingsModifierSettingReader.h"
#include "Definitions/NorvaSettingKinds.h"

#include <cmath>
#include <limits>

namespace
{
FNorvaSettingsStickShape Shape(float Inner, float Outer, float Exponent)
{
	FNorvaSettingsStickShape Result;
	Result.InnerDeadZone = Inner;
	Result.OuterDeadZone = Outer;
	Result.CurveExponent = Exponent;
	return Result;
}

// The type is compared exactly because a modifier has to return the kind of value it was given.
// The components get a small tolerance, since the settings are floats.
void ExpectValue(const FInputActionValue& Value, EInputActionValueType Type, const FVector& Expected)
{
	EXPECT_EQ(Value.GetValueType(), Type);
	EXPECT_NEAR(Value.GetAxis3D().X, Expected.X, 1e-5);
	EXPECT_NEAR(Value.GetAxis3D().Y, Expected.Y, 1e-5);
	EXPECT_NEAR(Value.GetAxis3D().Z, Expected.Z, 1e-5);
}

/** A player's settings without a view: what a player has before its settings are ready. */
class FNoPlayerSettings : public INorvaSettingsPlayerSettingsSource
{
public:
	FNorvaSettingsPlayerView* GetPlayerView() const override { return nullptr; }
	int32 GetSettingsChangeCount() const override { return 0; }
};
} // namespace

// ---------------------------------------------------------------------------
// Stick shaping

TEST(StickShapingTest, MagnitudesFollowTheDeadZonesAndTheCurve)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	struct FCase
	{
		float Inner, Outer, Exponent, Magnitude, Expected;
	};
	// Between the zones the result is ((magnitude - inner) / (1 - outer - inner)) raised to the
	// exponent. With inner 0.2 and outer 0, 0.6 gives 0.4 / 0.8 = 0.5, and exponent 3 makes that
	// 0.125. With outer 0.1, 0.55 gives 0.35 / 0.7 = 0.5, squared 0.25. When the zones overlap
	// there is no range left to divide by, so the result jumps from 0 to 1.
	const FCase Cases[] = {
		{0.2f, 0.0f, 1.0f, 0.1f, 0.0f},   // inside the inner zone
		{0.2f, 0.0f, 1.0f, 0.6f, 0.5f},
		{0.2f, 0.0f, 1.0f, 1.0f, 1.0f},
		{0.2f, 0.0f, 1.0f, -0.6f, 0.5f},  // the magnitude's sign does not count
		{0.2f, 0.0f, 1.0f, 3.0f, 1.0f},   // past full travel
		{0.2f, 0.1f, 2.0f, 0.55f, 0.25f}, // Medium curve
		{0.2f, 0.1f, 2.0f, 0.95f, 1.0f},  // inside the outer zone
		{0.2f, 0.0f, 3.0f, 0.6f, 0.125f},
		{0.5f, 0.6f, 1.0f, 0.5f, 1.0f},   // overlapping zones switch at the inner edge
		{0.5f, 0.6f, 1.0f, 0.49f, 0.0f},
		{0.0f, 1.0f, 1.0f, 0.0f, 0.0f},   // overlapping at 0: no input is still 0
		{0.0f, 0.0f, 0.0f, 0.25f, FMath::Pow(0.25f, 0.01f)}, // the exponent is at least 0.01
		{0.0f, 0.0f, -2.0f, 0.25f, FMath::Pow(0.25f, 0.01f)},
		{-1.0f, -1.0f, 1.0f, 0.4f, 0.4f}, // zones clamp to 0..1
		{0.2f, 0.0f, 1.0f, NaN, 0.0f},    // a NaN stick is at rest
		{NaN, NaN, 1.0f, 0.5f, 1.0f},     // NaN zones: inner 0 and limit 0 overlap
	};
	for (const FCase& Case : Cases)
	{
		const float Result = NorvaSettings::ShapeMagnitude(Case.Magnitude, Shape(Case.Inner, Case.Outer, Case.Exponent));
		EXPECT_NEAR(Result, Case.Expected, 1e-5f) << "inner " << Case.Inner << " outer " << Case.Outer << " exponent " << Case.Exponent
												  << " at " << Case.Magnitude;
	}
}

TEST(StickShapingTest, SticksKeepTheirDirectionAndRestAtExactlyZero)
{
	// The length is shaped, not each axis. 0.5 becomes 0.3 / 0.8 = 0.375, so both axes are scaled
	// by 0.75. Shaping the axes one by one would give 0.125 and 0.25 and turn the direction.
	const FVector2D Shaped = NorvaSettings::ShapeStick(FVector2D(0.3, 0.4), Shape(0.2f, 0.0f, 1.0f));
	EXPECT_NEAR(Shaped.X, 0.225, 1e-5);
	EXPECT_NEAR(Shaped.Y, 0.3, 1e-5);
	// No dead zone is set here, so only the rule for tiny lengths can make this zero. The
	// comparison is exact because a stick at rest must not leave a remainder.
	const FVector2D Rest = NorvaSettings::ShapeStick(FVector2D(0.0000004, -0.0000004), Shape(0.0f, 0.0f, 1.0f));
	EXPECT_EQ(Rest.X, 0.0);
	EXPECT_EQ(Rest.Y, 0.0);
}

TEST(StickShapingTest, CurveNamesIgnoreCaseAndBlanks)
{
	const TPair<const char*, float> Cases[] = {{"Low", 1.5f}, {" medium ", 2.0f}, {"HIGH", 3.0f}, {"Linear", 1.0f}, {"", 1.0f}};
	for (const auto& [Text, Exponent] : Cases)
	{
		EXPECT_EQ(NorvaSettings::CurveExponentOf(Text), Exponent) << Text;
	}
}

// ---------------------------------------------------------------------------
// Modifiers reading a player's settings

class FInputModifiersTest : public FInputSettingsTest
{
protected:
	// Adds the settings but leaves Start to each test, so a test can still prepare something
	// first, such as a tag that is not in the collection.
	void SetUp() override
	{
		FInputSettingsTest::SetUp();
		Sensitivity = Collection.AddSlider("Test.Input.Sensitivity", ENorvaSettingApplyMode::Immediate, 1.0f);
		// Leaves room for the 2, 2.5 and 3 that the tests set.
		Sensitivity->MaxValue = 4.0f;
		Vertical = Collection.AddSlider("Test.Input.Vertical", ENorvaSettingApplyMode::Immediate, 1.0f);
		Aim = Collection.AddSlider("Test.Input.Aim", ENorvaSettingApplyMode::Immediate, 1.0f);
		InvertY = Collection.AddToggle("Test.Input.InvertY");
		DeadZone = Collection.AddSlider("Test.Input.DeadZone", ENorvaSettingApplyMode::Immediate, 0.2f);
		Outer = Collection.AddSlider("Test.Input.Outer", ENorvaSettingApplyMode::Immediate, 0.0f);
		Curve = Collection.AddChoice("Test.Input.Curve", {"Linear", "Low", "Medium", "High"});
	}

	// AimAction stays empty, so the aim setting has no effect until a test assigns an action. The
	// modifier goes into Keep because being in the transient package does not protect an object
	// from garbage collection.
	UNorvaSettingsSensitivityModifier* MakeSensitivity()
	{
		UNorvaSettingsSensitivityModifier* Modifier = NewObject<UNorvaSettingsSensitivityModifier>(GetTransientPackage());
		Keep.Emplace(Modifier);
		Modifier->SettingTag = Sensitivity->Tag;
		Modifier->VerticalSettingTag = Vertical->Tag;
		Modifier->AimSettingTag = Aim->Tag;
		return Modifier;
	}
	// Pass the mapping context as Outer when the modifier is added to one of its mappings. The
	// parameter hides the slider member of the same name, which is why the slider is reached
	// through this.
	UNorvaSettingsStickModifier* MakeStick(ENorvaSettingsStickJob Job = ENorvaSettingsStickJob::Movement, UObject* Outer = nullptr)
	{
		UNorvaSettingsStickModifier* Modifier = NewObject<UNorvaSettingsStickModifier>(Outer ? Outer : GetTransientPackage());
		Keep.Emplace(Modifier);
		Modifier->Job = Job;
		Modifier->DeadZoneTag = DeadZone->Tag;
		Modifier->OuterDeadZoneTag = this->Outer->Tag;
		Modifier->CurveTag = Curve->Tag;
		return Modifier;
	}
	UNorvaSettingsInvertModifier* MakeInvert()
	{
		UNorvaSettingsInvertModifier* Modifier = NewObject<UNorvaSettingsInvertModifier>(GetTransientPackage());
		Keep.Emplace(Modifier);
		Modifier->InvertYTag = InvertY->Tag;
		return Modifier;
	}

	UNorvaSettingSlider* Sensitivity = nullptr;
	UNorvaSettingSlider* Vertical = nullptr;
	UNorvaSettingSlider* Aim = nullptr;
	UNorvaSettingToggle* InvertY = nullptr;
	UNorvaSettingSlider* DeadZone = nullptr;
	UNorvaSettingSlider* Outer = nullptr;
	UNorvaSettingChoice* Curve = nullptr;
};

TEST_F(FInputModifiersTest, SensitivityScalesByOverallVerticalAndAimWhileAiming)
{
	Start();
	UInputAction* AimAction = MakeAction("Aim");
	UInputMappingContext* Context = MakeContext("OnFoot");
	Context->MapKey(AimAction, EKeys::Q);
	Subsystem()->AddMappingContext(Context, 0);
	ASSERT_TRUE(Set(Sensitivity, "2"));
	ASSERT_TRUE(Set(Vertical, "0.5"));
	ASSERT_TRUE(Set(Aim, "0.5"));
	UNorvaSettingsSensitivityModifier* Modifier = MakeSensitivity();
	Modifier->AimAction = AimAction;
	const FInputActionValue Look(FVector2D(1.0, 1.0));

	// Not aiming yet: X is 1 * 2, and Y also takes the vertical factor, 1 * 2 * 0.5 = 1.
	ExpectValue(Modifier->ModifyRaw(Input(), Look, 0.1f), EInputActionValueType::Axis2D, FVector(2.0, 1.0, 0.0));
	Press(EKeys::Q);
	// The key press reaches the action's state only when a frame has run.
	Frame();
	ASSERT_EQ(EventOf(AimAction), ETriggerEvent::Triggered);
	ExpectValue(Modifier->ModifyRaw(Input(), Look, 0.1f), EInputActionValueType::Axis2D, FVector(1.0, 0.5, 0.0));

	Modifier->AxisMultipliers = FVector(1.0, -1.0, 3.0);
	// Overall 2 times aim 0.5 is 1, which leaves the multipliers visible: Y is 0.5 * -1, and Z is
	// 3 because the vertical factor applies to Y alone.
	ExpectValue(Modifier->ModifyRaw(Input(), FInputActionValue(FVector(1.0, 1.0, 1.0)), 0.1f), EInputActionValueType::Axis3D,
		FVector(1.0, -0.5, 3.0));
	ExpectValue(Modifier->ModifyRaw(Input(), FInputActionValue(0.5f), 0.1f), EInputActionValueType::Axis1D, FVector(0.5, 0.0, 0.0));
	// A button value has no size to scale, so it passes as it is.
	ExpectValue(Modifier->ModifyRaw(Input(), FInputActionValue(true), 0.1f), EInputActionValueType::Boolean, FVector(1.0, 0.0, 0.0));

	TArray<FGameplayTag> Used;
	Modifier->GetUsedSettingTags(Used);
	EXPECT_EQ(Used, (TArray<FGameplayTag>{Sensitivity->Tag, Vertical->Tag, Aim->Tag}));
	// Without an aim action the aim slider cannot change anything, so its tag is no longer
	// reported as used.
	Modifier->AimAction = nullptr;
	Used.Empty();
	Modifier->GetUsedSettingTags(Used);
	EXPECT_EQ(Used, (TArray<FGameplayTag>{Sensitivity->Tag, Vertical->Tag}));
}

TEST_F(FInputModifiersTest, InvertFlipsTheAxesWhoseToggleIsOn)
{
	Start();
	UNorvaSettingsInvertModifier* Modifier = MakeInvert();
	const FInputActionValue Look(FVector2D(0.2, 0.3));
	ExpectValue(Modifier->ModifyRaw(Input(), Look, 0.1f), EInputActionValueType::Axis2D, FVector(0.2, 0.3, 0.0));
	ASSERT_TRUE(Set(InvertY, "true"));
	ExpectValue(Modifier->ModifyRaw(Input(), Look, 0.1f), EInputActionValueType::Axis2D, FVector(0.2, -0.3, 0.0));
	// A one-axis value lies in X, so inverting Y leaves it alone.
	ExpectValue(Modifier->ModifyRaw(Input(), FInputActionValue(0.7f), 0.1f), EInputActionValueType::Axis1D, FVector(0.7, 0.0, 0.0));
	ExpectValue(Modifier->ModifyRaw(Input(), FInputActionValue(true), 0.1f), EInputActionValueType::Boolean, FVector(1.0, 0.0, 0.0));
	// The tags left empty by default are not reported as read.
	TArray<FGameplayTag> Used;
	Modifier->GetUsedSettingTags(Used);
	EXPECT_EQ(Used, TArray<FGameplayTag>{InvertY->Tag});
}

TEST_F(FInputModifiersTest, StickShapesThroughThePlayersMappingsAndFollowsChanges)
{
	Start();
	UInputAction* Move = MakeAction("MoveX", EInputActionValueType::Axis1D);
	UInputMappingContext* Context = MakeContext("OnFoot");
	Context->MapKey(Move, EKeys::Gamepad_LeftX).Modifiers.Add(MakeStick(ENorvaSettingsStickJob::Movement, Context));
	Subsystem()->AddMappingContext(Context, 0);

	// Magnitude 0.6 shapes to 0.5 and the sign is put back afterwards.
	Axis(EKeys::Gamepad_LeftX, -0.6f);
	Frame();
	EXPECT_NEAR(Input()->GetActionValue(Move).GetAxis1D(), -0.5f, 1e-5f);
	// The settings change while the mapping is live. The next frame has to use them without the
	// context being added again: 0.45 would be the limit of travel left at 0.9 - 0.45, and 0.35 /
	// 0.7 squared is 0.25.
	ASSERT_TRUE(Set(Outer, "0.1"));
	ASSERT_TRUE(Set(Curve, "Medium"));
	Axis(EKeys::Gamepad_LeftX, -0.55f);
	Frame();
	EXPECT_NEAR(Input()->GetActionValue(Move).GetAxis1D(), -0.25f, 1e-5f);

	UNorvaSettingsStickModifier* Stick = MakeStick();
	ExpectValue(Stick->ModifyRaw(Input(), FInputActionValue(FVector(0.0, 0.55, 0.0)), 0.1f), EInputActionValueType::Axis3D,
		FVector(0.0, 0.25, 0.0));
	ExpectValue(Stick->ModifyRaw(Input(), FInputActionValue(FVector2D(0.0000001, 0.0)), 0.1f), EInputActionValueType::Axis2D,
		FVector::ZeroVector);
	EXPECT_EQ(Stick->ModifyRaw(Input(), FInputActionValue(true), 0.1f), FInputActionValue(true));

	const FNorvaSettingsStickShape FromView = View->GetStickShape(DeadZone->Tag, Outer->Tag, Curve->Tag);
	EXPECT_FLOAT_EQ(FromView.InnerDeadZone, 0.2f);
	EXPECT_FLOAT_EQ(FromView.OuterDeadZone, 0.1f);
	EXPECT_FLOAT_EQ(FromView.CurveExponent, 2.0f);
	// Empty tags give the fallback shape, although the outer zone and curve settings have just
	// been changed to 0.1 and Medium.
	const FNorvaSettingsStickShape Unknown = View->GetStickShape(FGameplayTag(), FGameplayTag(), FGameplayTag());
	EXPECT_EQ(Unknown.InnerDeadZone, 0.2f);
	EXPECT_EQ(Unknown.OuterDeadZone, 0.0f);
	EXPECT_EQ(Unknown.CurveExponent, 1.0f);
}

TEST_F(FInputModifiersTest, MissingOrWrongKindSettingsLetInputThroughAndAreReported)
{
	const FGameplayTag Unknown = MakeTestTag("Test.Input.NotInCollection");
	Start();
	// Only the overall tag is replaced. Vertical is still 1, so an unchanged value means that the
	// unreadable setting counted as factor 1.
	UNorvaSettingsSensitivityModifier* Missing = MakeSensitivity();
	Missing->SettingTag = Unknown;
	UNorvaSettingsSensitivityModifier* WrongKind = MakeSensitivity();
	WrongKind->SettingTag = InvertY->Tag; // a toggle where a slider is needed
	const FInputActionValue Look(FVector2D(0.4, -0.2));
	// Several calls, yet one report for each modifier is expected below: the problem must not be
	// logged again on every frame.
	for (int32 FrameIndex = 0; FrameIndex < 5; ++FrameIndex)
	{
		EXPECT_EQ(Missing->ModifyRaw(Input(), Look, 0.1f), Look);
		EXPECT_EQ(WrongKind->ModifyRaw(Input(), Look, 0.1f), Look);
	}
	EXPECT_EQ(CountProblems("reads the setting Test.Input.NotInCollection, but the collection in use has no Slider"), 1);
	EXPECT_EQ(CountProblems("reads the setting Test.Input.InvertY, but the collection in use has no Slider"), 1);

	// Defaults of a stick whose settings are missing: inner 0.2, outer 0, linear.
	UNorvaSettingsStickModifier* Stick = MakeStick();
	Stick->DeadZoneTag = Unknown;
	Stick->OuterDeadZoneTag = Unknown;
	Stick->CurveTag = Unknown;
	ExpectValue(Stick->ModifyRaw(Input(), FInputActionValue(0.6f), 0.1f), EInputActionValueType::Axis1D, FVector(0.5, 0.0, 0.0));

	// Without settings for the player (or without a player input) everything passes unchanged.
	UTestGamePlayerSettingsSubsystem::SetTestPlayerSettings(Player(), MakeShared<FNoPlayerSettings>());
	// A new modifier has nothing cached, so it has to ask the source without a view. The slider is
	// set to 3 to make any scaling show.
	UNorvaSettingsSensitivityModifier* Fresh = MakeSensitivity();
	ASSERT_TRUE(Set(Sensitivity, "3"));
	EXPECT_EQ(Fresh->ModifyRaw(Input(), Look, 0.1f), Look);
	EXPECT_EQ(Fresh->ModifyRaw(nullptr, Look, 0.1f), Look);
	UTestGamePlayerSettingsSubsystem::SetTestPlayerSettings(Player(), Settings);
	// The same modifier works once the settings are back, so the earlier miss was not kept: 0.4 *
	// 3 = 1.2 and -0.2 * 3 = -0.6.
	ExpectValue(Fresh->ModifyRaw(Input(), Look, 0.1f), EInputActionValueType::Axis2D, FVector(1.2, -0.6, 0.0));
}

TEST_F(FInputModifiersTest, CachedReadsRefreshOnlyAfterASettingsChange)
{
	Start();
	UNorvaSettingsSensitivityModifier* Modifier = MakeSensitivity();
	const FInputActionValue Look(1.0f);
	// This first call fills the cache that the next check depends on.
	ExpectValue(Modifier->ModifyRaw(Input(), Look, 0.1f), EInputActionValueType::Axis1D, FVector(1.0, 0.0, 0.0));
	// A change the player's settings did not report is not seen: the cache answers.
	Settings->View = nullptr;
	ExpectValue(Modifier->ModifyRaw(Input(), Look, 0.1f), EInputActionValueType::Axis1D, FVector(1.0, 0.0, 0.0));
	// The view has to be back before the change, because the reported change makes the modifier
	// read again.
	Settings->View = View.Get();
	ASSERT_TRUE(Set(Sensitivity, "2.5"));
	ExpectValue(Modifier->ModifyRaw(Input(), Look, 0.1f), EInputActionValueType::Axis1D, FVector(2.5, 0.0, 0.0));
}

// ---------------------------------------------------------------------------
// The reader of a player's mapping contexts

TEST_F(FInputModifiersTest, ReaderListsUsedTagsAndSticksInContextOrder)
{
	Start();
	UInputAction* Move = MakeAction("Move", EInputActionValueType::Axis2D, "Move");
	UInputAction* Look = MakeAction("Look", EInputActionValueType::Axis2D);
	UNorvaSettingsSensitivityModifier* LookSensitivity = MakeSensitivity();
	Look->Modifiers.Add(LookSensitivity);
	Look->Modifiers.Add(MakeInvert());

	UInputMappingContext* First = MakeContext("First");
	FEnhancedActionKeyMapping& LookMapping = First->MapKey(Look, EKeys::Gamepad_RightX);
	LookMapping.Modifiers.Add(MakeStick(ENorvaSettingsStickJob::Camera, First));
	First->MapKey(Move, EKeys::Gamepad_Left2D).Modifiers.Add(MakeStick(ENorvaSettingsStickJob::Movement, First));
	UInputMappingContext* Second = MakeContext("Second");
	UNorvaSettingsStickModifier* LaterCamera = MakeStick(ENorvaSettingsStickJob::Camera, Second);
	// Makes this stick the only user of the Aim tag, since the sensitivity modifier has no aim
	// action yet. Dropping the second context can then be seen in the used tags.
	LaterCamera->DeadZoneTag = Aim->Tag;
	Second->MapKey(Look, EKeys::Gamepad_Right2D).Modifiers.Add(LaterCamera);

	FNorvaSettingsModifierSettingReader Reader;
	// A null context is skipped and the others keep their order. The result tells whether the
	// collected data changed, not whether the rebuild worked.
	EXPECT_TRUE(Reader.Rebuild({First, nullptr, Second}));
	EXPECT_EQ(Reader.UsedTags, (TSet<FGameplayTag>{Sensitivity->Tag, Vertical->Tag, InvertY->Tag, DeadZone->Tag, Outer->Tag, Curve->Tag, Aim->Tag}));
	ASSERT_EQ(Reader.StickEntries.Num(), 3);
	const FNorvaSettingsStickEntry* Camera = Reader.FindStickEntry(ENorvaSettingsStickJob::Camera);
	ASSERT_NE(Camera, nullptr);
	// Two camera sticks exist, and the one from the earlier context wins.
	EXPECT_EQ(Camera, &Reader.StickEntries[0]);
	EXPECT_EQ(Camera->DeadZoneTag, DeadZone->Tag);
	EXPECT_EQ(Camera->InvertYTag, InvertY->Tag); // from the action's invert modifier
	EXPECT_FALSE(Camera->InvertXTag.IsValid());
	// Depends on the key of the mapping: Gamepad_RightX and Gamepad_Right2D count as right stick,
	// Gamepad_Left2D does not.
	EXPECT_TRUE(Camera->bRightStickKey);
	// Look was made without a mapping name, unlike Move below.
	EXPECT_EQ(Camera->MappingName, NAME_None);
	const FNorvaSettingsStickEntry* Movement = Reader.FindStickEntry(ENorvaSettingsStickJob::Movement);
	ASSERT_NE(Movement, nullptr);
	EXPECT_FALSE(Movement->bRightStickKey);
	EXPECT_EQ(Movement->MappingName, FName("Move"));
	EXPECT_FALSE(Movement->InvertYTag.IsValid());
	EXPECT_TRUE(Reader.StickEntries[2].bRightStickKey);

	// The same contexts again change nothing; dropping the only reader of a tag does.
	EXPECT_FALSE(Reader.Rebuild({First, Second}));
	EXPECT_TRUE(Reader.Rebuild({First}));
	EXPECT_FALSE(Reader.IsTagUsed(Aim->Tag));
	// The context list stays the same, but the sensitivity modifier now uses its aim tag. Rebuild
	// must therefore compare what it collected and not just the contexts.
	LookSensitivity->AimAction = Look;
	EXPECT_TRUE(Reader.Rebuild({First}));
	EXPECT_TRUE(Reader.IsTagUsed(Aim->Tag));
	EXPECT_TRUE(Reader.Rebuild({}));
	EXPECT_TRUE(Reader.UsedTags.IsEmpty());
	EXPECT_EQ(Reader.FindStickEntry(ENorvaSettingsStickJob::Camera), nullptr);
}
