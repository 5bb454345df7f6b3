// The Controls section of the built-in library: thirty rows in order, each
// the player's own and applied at once, with the binding each row drives, its
// section and texts; the slider ranges and their percentages (Vibration "Off"
// at 0); the options and defaults a model gives; Match Keys to Keyboard only
// on Windows; and two local players whose values, stored sections and engine
// state stay apart.

#include "Library/NorvaSettingsDefaultLibrary.h"

#include "Bindings/NorvaSettingCalibrationBindings.h"
#include "Bindings/NorvaSettingControlBindings.h"
#include "Bindings/NorvaSettingInputUsageBindings.h"
#include "Bindings/ScriptedTestBinding.h"
#include "Engine/GameInstance.h"
#include "Input/TouchAndVibrationTestFixture.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Model/NorvaSettingsModel.h"
#include "Storage/NorvaSettingsStorage.h"
#include "Definitions/NorvaSettingsTags.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
// Zero-based position of Controls in the built library. Adding or moving a category ahead of it
// means changing this number.
constexpr int32 ControlsCategoryIndex = 5;

FString KeyOf(const FText& Text)
{
	return FTextInspector::GetKey(Text).Get("<none>");
}

// Returns null when the collection has too few categories, so callers can assert and not read past
// the end. The pointer leads into the collection's own array and holds only while that array is
// unchanged.
const FNorvaSettingsCategory* ControlsCategory(const UNorvaSettingsCollection* Collection)
{
	if (int32(Collection->Categories.Num()) <= ControlsCategoryIndex)
	{
		return nullptr;
	}
	return &Collection->Categories[ControlsCategoryIndex];
}

// Serves the tests that look only at the definitions. They need no player, storage or model, so a
// freshly built collection per test is enough; tests that set values use the players fixture
// further down.
class FDefaultLibraryControlsTest : public ::testing::Test
{
protected:
	void SetUp() override { Collection.Reset(FNorvaSettingsDefaultLibrary::BuildCollection()); }

	UNorvaSetting* Find(const FGameplayTag& Tag) const { return Collection->FindSetting(Tag); }
	// Null when the setting found is of another kind, so a row that stopped being a slider fails
	// the caller's assertion.
	UNorvaSettingSlider* Slider(const FGameplayTag& Tag) const { return Cast<UNorvaSettingSlider>(Find(Tag)); }

	TStrongObjectPtr<UNorvaSettingsCollection> Collection;
};
} // namespace

TEST_F(FDefaultLibraryControlsTest, ThirtyPlayerRowsInOrderEachWithItsBindingSectionAndTexts)
{
	using namespace NorvaSettingsTags;
	const FNorvaSettingsCategory* Category = ControlsCategory(Collection.Get());
	ASSERT_NE(Category, nullptr);
	EXPECT_EQ(Category->Tag, Category_Controls.GetTag());
	EXPECT_EQ(Category->Icon, FName("Controls"));
	EXPECT_EQ(KeyOf(Category->DisplayName), "ControlsCategory");
	EXPECT_EQ(Category->DisplayName.ToString(), "Controls");

	// One expected row. The order of the table is checked as well, since row and setting are
	// matched by index and not looked up by tag.
	struct FRow
	{
		const char* Name;
		FGameplayTag Tag;
		UClass* Kind;
		UClass* Binding;
		const char* Section; // key of the section text, null for none
		const char* DisplayName;
	};
	// These short names keep the table readable. Slider hides the fixture method of the same name
	// inside this test, so settings are looked up through Find here.
	UClass* const Choice = UNorvaSettingChoice::StaticClass();
	UClass* const Slider = UNorvaSettingSlider::StaticClass();
	UClass* const Toggle = UNorvaSettingToggle::StaticClass();
	UClass* const Action = UNorvaSettingAction::StaticClass();
	UClass* const Modifier = UNorvaSettingInputModifierBinding::StaticClass();
	UClass* const HoldMode = UNorvaSettingHoldOrToggleBinding::StaticClass();
	UClass* const Swap = UNorvaSettingKeySwapBinding::StaticClass();
	UClass* const Touch = UNorvaSettingTouchBinding::StaticClass();
	const FRow Rows[] = {
		{"ControlPreset", Controls_ControlPreset, Choice, UNorvaSettingControlPresetBinding::StaticClass(), nullptr, "Control Preset"},
		{"MatchKeyboard", Controls_MatchKeyboard, Action, UNorvaSettingMatchKeyboardBinding::StaticClass(), nullptr, "Match Keys to Keyboard"},
		{"KeyMappings", Controls_KeyMappings, UNorvaSettingKeyMappings::StaticClass(), UNorvaSettingKeyMappingsBinding::StaticClass(), nullptr,
			"Key Bindings"},
		{"SprintMode", Controls_SprintMode, Choice, HoldMode, "HoldOrToggleSection", "Sprint Mode"},
		{"CrouchMode", Controls_CrouchMode, Choice, HoldMode, "HoldOrToggleSection", "Crouch Mode"},
		{"AimMode", Controls_AimMode, Choice, HoldMode, "HoldOrToggleSection", "Aim Mode"},
		{"MouseSensitivity", Controls_MouseSensitivity, Slider, Modifier, "LookSection", "Mouse Sensitivity"},
		{"MouseVerticalSensitivity", Controls_MouseVerticalSensitivity, Slider, Modifier, "LookSection", "Mouse Vertical Sensitivity"},
		{"MouseAimSensitivity", Controls_MouseAimSensitivity, Slider, Modifier, "LookSection", "Mouse Aim Sensitivity"},
		{"GamepadSensitivity", Controls_GamepadSensitivity, Slider, Modifier, "LookSection", "Gamepad Sensitivity"},
		{"GamepadVerticalSensitivity", Controls_GamepadVerticalSensitivity, Slider, Modifier, "LookSection", "Gamepad Vertical Sensitivity"},
		{"GamepadAimSensitivity", Controls_GamepadAimSensitivity, Slider, Modifier, "LookSection", "Gamepad Aim Sensitivity"},
		{"InvertLookY", Controls_InvertLookY, Toggle, Modifier, "LookSection", "Invert Vertical Look"},
		{"InvertLookX", Controls_InvertLookX, Toggle, Modifier, "LookSection", "Invert Horizontal Look"},
		{"MoveDeadZone", Controls_MoveDeadZone, Slider, Modifier, "SticksSection", "Movement Stick Dead Zone"},
		{"MoveOuterDeadZone", Controls_MoveOuterDeadZone, Slider, Modifier, "SticksSection", "Movement Stick Outer Dead Zone"},
		{"CameraDeadZone", Controls_CameraDeadZone, Slider, Modifier, "SticksSection", "Camera Stick Dead Zone"},
		{"CameraOuterDeadZone", Controls_CameraOuterDeadZone, Slider, Modifier, "SticksSection", "Camera Stick Outer Dead Zone"},
		{"CameraResponseCurve", Controls_CameraResponseCurve, Choice, Modifier, "SticksSection", "Camera Stick Response Curve"},
		{"InvertMoveY", Controls_InvertMoveY, Toggle, Modifier, "SticksSection", "Invert Vertical Movement"},
		{"InvertMoveX", Controls_InvertMoveX, Toggle, Modifier, "SticksSection", "Invert Horizontal Movement"},
		{"SwapSticks", Controls_SwapSticks, Toggle, Swap, "SticksSection", "Swap Sticks"},
		{"TestSticks", Controls_TestSticks, Action, UNorvaSettingStickTestBinding::StaticClass(), "SticksSection", "Test Sticks"},
		{"SwapShoulders", Controls_SwapShoulders, Toggle, Swap, "ControllerSection", "Swap Shoulder Buttons"},
		{"Vibration", Controls_Vibration, Slider, UNorvaSettingVibrationBinding::StaticClass(), "ControllerSection", "Vibration"},
		{"ControllerPrompts", Controls_ControllerPrompts, Choice, UNorvaSettingControllerPromptsBinding::StaticClass(), "ControllerSection",
			"Controller Prompts"},
		{"TouchOpacity", Controls_TouchOpacity, Slider, Touch, "TouchSection", "Touch Control Opacity"},
		{"TouchSize", Controls_TouchSize, Slider, Touch, "TouchSection", "Touch Control Size"},
		{"TouchLeftHanded", Controls_TouchLeftHanded, Toggle, Touch, "TouchSection", "Left-Handed Touch Controls"},
		{"TouchLookSensitivity", Controls_TouchLookSensitivity, Slider, Touch, "TouchSection", "Touch Look Sensitivity"},
	};
	// Must be fatal: the loop indexes the settings by the table's length, so a shorter category
	// would be read past its end. A new row in the library needs a row at the same place in the
	// table.
	ASSERT_EQ(Category->Settings.Num(), int32(UE_ARRAY_COUNT(Rows)));
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Rows)); ++Index)
	{
		const FRow& Row = Rows[Index];
		const UNorvaSetting* Setting = Category->Settings[Index];
		ASSERT_NE(Setting, nullptr);
		SCOPED_TRACE(Row.Name);
		EXPECT_EQ(Setting->GetName(), Row.Name);
		EXPECT_EQ(Setting->Tag, Row.Tag);
		EXPECT_EQ(Setting->GetClass(), Row.Kind);
		// Checked first because the lines below call through the binding, and a null one would
		// crash the test run and hide the remaining rows.
		ASSERT_NE(Setting->GetBinding(), nullptr);
		EXPECT_EQ(Setting->GetBinding()->GetClass(), Row.Binding);
		EXPECT_EQ(Setting->Scope, ENorvaSettingScope::PerPlayer);
		EXPECT_EQ(Setting->ApplyMode, ENorvaSettingApplyMode::Immediate);
		EXPECT_FALSE(Setting->bNeedsConfirmation);
		EXPECT_TRUE(Setting->VisibleWhen.IsEmpty());
		EXPECT_TRUE(Setting->EnabledWhen.IsEmpty());
		// Tests both directions at once: a row without an expected section must have an empty
		// text, and a row with one must not. The key itself is compared only when one is expected.
		EXPECT_EQ(Setting->Section.IsEmpty(), Row.Section == nullptr);
		if (Row.Section)
		{
			EXPECT_EQ(KeyOf(Setting->Section), Row.Section);
		}
		EXPECT_EQ(Setting->DisplayName.ToString(), Row.DisplayName);
		// The text keys follow from the object name: SprintMode must use "SprintModeName" and
		// "SprintModeDescription". Renaming a setting therefore means renaming its keys as well.
		EXPECT_EQ(KeyOf(Setting->DisplayName), FString(Row.Name) + "Name");
		EXPECT_EQ(KeyOf(Setting->Description), FString(Row.Name) + "Description");
		EXPECT_EQ(FTextInspector::GetNamespace(Setting->Description).Get(""), "NorvaSettingsDefaultLibrary");

		// The kind and the binding both accept the row as built.
		TArray<FNorvaSettingsCoreSetupProblem> Problems;
		// Both validators add to the same list, and any entry fails the test. Each problem is
		// reported with its own message, so several faults in one row show up in a single run.
		Setting->ValidateDefinition(Setting->DisplayName, Problems);
		Setting->GetBinding()->ValidateSetup(Setting, Setting->DisplayName, Problems);
		for (const FNorvaSettingsCoreSetupProblem& Problem : Problems)
		{
			ADD_FAILURE() << Problem.Message.ToString();
		}
	}

	// The fields a binding reads to know what it drives.
	EXPECT_EQ(CastChecked<UNorvaSettingKeySwapBinding>(Find(Controls_SwapSticks)->GetBinding())->Swap, ENorvaSettingsKeySwap::Sticks);
	EXPECT_EQ(CastChecked<UNorvaSettingKeySwapBinding>(Find(Controls_SwapShoulders)->GetBinding())->Swap, ENorvaSettingsKeySwap::ShoulderButtons);
	// A soft path names the widget class by text, so the comparison needs no loaded class and no
	// include from the UI module.
	const FSoftClassPath TouchPreview(TEXT("/Script/NorvaSettingsUI.NorvaSettingsTouchPreview"));
	const TPair<FGameplayTag, ENorvaSettingsTouchValue> TouchRows[] = {{Controls_TouchOpacity, ENorvaSettingsTouchValue::Opacity},
		{Controls_TouchSize, ENorvaSettingsTouchValue::Size}, {Controls_TouchLeftHanded, ENorvaSettingsTouchValue::LeftHanded},
		{Controls_TouchLookSensitivity, ENorvaSettingsTouchValue::LookSensitivity}};
	// Each touch row uses the same binding class, so the class check above cannot tell them apart.
	// Only the Value field decides which touch setting a row drives, and two rows with swapped
	// fields would be caught here.
	for (const auto& [Tag, Value] : TouchRows)
	{
		const UNorvaSetting* Setting = Find(Tag);
		EXPECT_EQ(CastChecked<UNorvaSettingTouchBinding>(Setting->GetBinding())->Value, Value) << Tag.ToString();
		// The look sensitivity changes nothing the preview shows.
		EXPECT_EQ(Setting->PreviewWidget, Tag == Controls_TouchLookSensitivity ? FSoftClassPath() : TouchPreview) << Tag.ToString();
	}
	// CastChecked stops the run if the row is no action. The kind was already compared in the loop
	// above, so a wrong one is reported there first.
	EXPECT_EQ(CastChecked<UNorvaSettingAction>(Find(Controls_MatchKeyboard))->ButtonText.ToString(), "Match");
	EXPECT_EQ(CastChecked<UNorvaSettingAction>(Find(Controls_TestSticks))->ButtonText.ToString(), "Start");
	EXPECT_EQ(Find(Controls_MouseSensitivity)->Keywords.ToString(), "aim speed, look speed");
	EXPECT_EQ(Find(Controls_GamepadSensitivity)->Keywords.ToString(), "aim speed, look speed");
	EXPECT_EQ(Find(Controls_Vibration)->Keywords.ToString(), "rumble, haptics");
}

TEST_F(FDefaultLibraryControlsTest, SliderRangesTheirScaleAndTheirPercentages)
{
	using namespace NorvaSettingsTags;
	// The limits are raw slider values, while the three shown texts are what the player reads for
	// the minimum, the default and the maximum.
	struct FCase
	{
		FGameplayTag Tag;
		float Min, Max, Step, Default;
		bool bLogarithmic;
		const char* ShownAtMin;
		const char* ShownAtDefault;
		const char* ShownAtMax;
	};
	// Three sensitivities run from 0.1 to 5 with the default at 1. On a linear track the default
	// would sit about 18 % along, (1 - 0.1) / (5 - 0.1), and these are the rows expected to use
	// the logarithmic scale.
	const FCase Cases[] = {
		{Controls_MouseSensitivity, 0.1f, 5.0f, 0.05f, 1.0f, true, "10 %", "100 %", "500 %"},
		{Controls_GamepadSensitivity, 0.1f, 5.0f, 0.05f, 1.0f, true, "10 %", "100 %", "500 %"},
		{Controls_TouchLookSensitivity, 0.1f, 5.0f, 0.05f, 1.0f, true, "10 %", "100 %", "500 %"},
		{Controls_MouseVerticalSensitivity, 0.25f, 2.0f, 0.05f, 1.0f, false, "25 %", "100 %", "200 %"},
		{Controls_MouseAimSensitivity, 0.25f, 2.0f, 0.05f, 1.0f, false, "25 %", "100 %", "200 %"},
		{Controls_GamepadVerticalSensitivity, 0.25f, 2.0f, 0.05f, 1.0f, false, "25 %", "100 %", "200 %"},
		{Controls_GamepadAimSensitivity, 0.25f, 2.0f, 0.05f, 1.0f, false, "25 %", "100 %", "200 %"},
		{Controls_MoveDeadZone, 0.0f, 0.4f, 0.01f, 0.2f, false, "0 %", "20 %", "40 %"},
		{Controls_CameraDeadZone, 0.0f, 0.4f, 0.01f, 0.2f, false, "0 %", "20 %", "40 %"},
		{Controls_MoveOuterDeadZone, 0.0f, 0.4f, 0.01f, 0.0f, false, "0 %", "0 %", "40 %"},
		{Controls_CameraOuterDeadZone, 0.0f, 0.4f, 0.01f, 0.0f, false, "0 %", "0 %", "40 %"},
		{Controls_Vibration, 0.0f, 1.0f, 0.1f, 1.0f, false, "Off", "100 %", "100 %"},
		{Controls_TouchOpacity, 0.1f, 1.0f, 0.1f, 1.0f, false, "10 %", "100 %", "100 %"},
		{Controls_TouchSize, 0.5f, 1.5f, 0.1f, 1.0f, false, "50 %", "100 %", "150 %"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Tag.ToString());
		const UNorvaSettingSlider* Setting = Slider(Case.Tag);
		// Fatal, since the checks below read the slider's fields directly.
		ASSERT_NE(Setting, nullptr);
		EXPECT_FLOAT_EQ(Setting->MinValue, Case.Min);
		EXPECT_FLOAT_EQ(Setting->MaxValue, Case.Max);
		EXPECT_FLOAT_EQ(Setting->Step, Case.Step);
		EXPECT_FLOAT_EQ(Setting->DefaultValue, Case.Default);
		EXPECT_EQ(Setting->bLogarithmicScale, Case.bLogarithmic);
		// The number is formatted as a stored value first and then turned into shown text, the
		// same form a model's value has. For example 0.1 reads "10 %", a dead zone of 0.2 reads
		// "20 %" and a sensitivity of 5 reads "500 %".
		EXPECT_EQ(Setting->GetValueDisplayText(Setting->FormatValue(Case.Min), {}).ToString(), Case.ShownAtMin);
		EXPECT_EQ(Setting->GetValueDisplayText(Setting->FormatValue(Case.Default), {}).ToString(), Case.ShownAtDefault);
		EXPECT_EQ(Setting->GetValueDisplayText(Setting->FormatValue(Case.Max), {}).ToString(), Case.ShownAtMax);
	}
	// Only the lowest vibration reads "Off".
	EXPECT_EQ(Slider(Controls_Vibration)->GetValueDisplayText("0.1", {}).ToString(), "10 %");
}

TEST_F(FDefaultLibraryControlsTest, MatchKeysToKeyboardExistsOnlyOnWindows)
{
	// Device is null where the platform name alone is given; the loop turns that into NAME_None.
	struct FCase
	{
		const char* Platform;
		const char* Device;
		bool bExists;
	};
	// The lowercase "windows" row shows that letter case does not matter. The Linux row carries a
	// device name as well, to show that a named device does not bring the setting back.
	const FCase Cases[] = {
		{"Windows", nullptr, true}, {"windows", nullptr, true}, {"Linux", "SteamDeck", false}, {"Mac", nullptr, false}, {"Android", nullptr, false},
		{"PS5", nullptr, false}};
	const UNorvaSetting* MatchKeyboard = Find(NorvaSettingsTags::Controls_MatchKeyboard);
	const FNorvaSettingsCategory* Category = ControlsCategory(Collection.Get());
	ASSERT_NE(Category, nullptr);
	for (const FCase& Case : Cases)
	{
		const FName Device = Case.Device ? FName(Case.Device) : NAME_None;
		EXPECT_EQ(MatchKeyboard->ExistsOnPlatform(FName(Case.Platform), Device), Case.bExists) << Case.Platform;
		// The platform limit must belong to this one row. All other Controls settings are checked
		// against the same platforms, so a restriction put on the wrong row fails with its name
		// and platform.
		for (const UNorvaSetting* Setting : Category->Settings)
		{
			if (Setting != MatchKeyboard)
			{
				EXPECT_TRUE(Setting->ExistsOnPlatform(FName(Case.Platform), Device)) << Setting->GetName() << " on " << Case.Platform;
			}
		}
	}
}

/** Two local players, each with its own touch interface, vibration preview and modifier reader, and each with a per-player model. */
class FDefaultLibraryControlsPlayersTest : public FTouchAndVibrationTest
{
protected:
	void SetUp() override
	{
		// The base fixture goes first because Player(), used below to reach the game instance,
		// comes from it.
		FTouchAndVibrationTest::SetUp();
		Collection.Reset(FNorvaSettingsDefaultLibrary::BuildCollection());
		Storage.Reset(NewObject<UNorvaSettingsMemoryStorage>());
		RegisterPlayerObjects();
		FString Error;
		Second = Player()->GetGameInstance()->CreateLocalPlayer(1, Error, true);
		// A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
		// Second and its controller without checking them again.
		ASSERT_NE(Second, nullptr) << Error;
		// The controller is needed as well as the player: MakeModel puts it into the context, and
		// the vibration checks read the force feedback scale from it.
		ASSERT_NE(Second->PlayerController, nullptr);
		SecondObjects = MakeUnique<FTestPlayerObjects>(Second);
	}
	void TearDown() override
	{
		// Taken down from user to used. The models hold raw pointers to the contexts, the
		// collection and the storage, so they go first. The second player's objects go while that
		// player still exists, before the base fixture ends.
		Models.Reset();
		Contexts.Reset();
		SecondObjects.Reset();
		Collection.Reset();
		Storage.Reset();
		FTouchAndVibrationTest::TearDown();
	}

	// Names one player's section of the storage. The tests read sections back with the same key
	// that MakeModel writes under, so the two cannot drift apart.
	static FNorvaSettingsStorageKey PlayerKey(int32 Index)
	{
		FNorvaSettingsStorageKey Key;
		Key.bPerPlayer = true;
		Key.PlayerIndex = Index;
		return Key;
	}

	// Builds and loads a model for a player in either scope. All models share one collection and
	// one storage, as in a game with several local players, so only the key and the context keep
	// their values apart.
	FNorvaSettingsModel& MakeModel(ULocalPlayer* LocalPlayer, ENorvaSettingScope Scope, int32 Index)
	{
		// The reference is to the context itself and not to the array slot, so it stays valid when
		// later calls make the array grow. The model keeps using this address, which is why the
		// fixture owns the context.
		FScriptedContextProvider& Context = *Contexts.Emplace_GetRef(MakeUnique<FScriptedContextProvider>());
		Context.GameInstance = LocalPlayer->GetGameInstance();
		Context.LocalPlayer = LocalPlayer;
		Context.PlayerController = LocalPlayer->PlayerController;
		FNorvaSettingsModelConfig Config;
		Config.Scope = Scope;
		Config.StorageKey = PlayerKey(Index);
		// PlayerKey sets the per-player flag, so it is put right here for a shared model. Without
		// this a shared model for index 0 would use the first player's section.
		Config.StorageKey.bPerPlayer = Scope == ENorvaSettingScope::PerPlayer;
		Config.Storage = Storage.Get();
		// Fixed to Windows, whatever machine runs the tests, because Match Keys to Keyboard exists
		// only there and the test below expects a player model to hold it.
		Config.PlatformName = FName("Windows");
		Models.Add(MakeUnique<FNorvaSettingsModel>(Collection.Get(), &Context, Config));
		Models.Last()->Load();
		return *Models.Last();
	}

	/** A value of the setting other than its default: the toggle flipped, the slider's top, else the last option. */
	static FString OtherValue(FNorvaSettingsModel& Model, const UNorvaSetting* Setting)
	{
		const FString Default = Model.GetDefaultValue(Setting);
		if (Setting->IsToggle())
		{
			return Default == "true" ? "false" : "true";
		}
		if (const UNorvaSettingSlider* Slider = Cast<UNorvaSettingSlider>(Setting))
		{
			// A slider whose default is already its top takes its bottom instead. Vibration (0 to
			// 1, default 1) gives 0, while touch size (0.5 to 1.5, default 1) gives 1.5.
			return Slider->FormatValue(Slider->MaxValue == Slider->DefaultValue ? Slider->MinValue : Slider->MaxValue);
		}
		TArray<FNorvaSettingOption> Options;
		Model.GetOptions(Setting, Options);
		// Sprint mode gives "Toggle" and the response curve gives "High". With no options the
		// result is empty, and the last option may also be the default, so the caller has to rule
		// out both.
		return Options.IsEmpty() ? FString() : Options.Last().Id.ToString();
	}

	TStrongObjectPtr<UNorvaSettingsCollection> Collection;
	TStrongObjectPtr<UNorvaSettingsMemoryStorage> Storage;
	// Held as a plain pointer, since the game instance that created the player also manages its
	// life.
	ULocalPlayer* Second = nullptr;
	TUniquePtr<FTestPlayerObjects> SecondObjects;
	TArray<TUniquePtr<FScriptedContextProvider>> Contexts;
	TArray<TUniquePtr<FNorvaSettingsModel>> Models;
};

TEST_F(FDefaultLibraryControlsPlayersTest, TwoLocalPlayersKeepEveryControlsSettingApart)
{
	// The shared model and the first player's model both use index 0 and differ only in scope, so
	// the checks below show that scope decides which of them holds a row.
	FNorvaSettingsModel& Shared = MakeModel(Player(), ENorvaSettingScope::Shared, 0);
	FNorvaSettingsModel& First = MakeModel(Player(), ENorvaSettingScope::PerPlayer, 0);
	FNorvaSettingsModel& SecondModel = MakeModel(Second, ENorvaSettingScope::PerPlayer, 1);
	const FNorvaSettingsCategory* Category = ControlsCategory(Collection.Get());
	ASSERT_NE(Category, nullptr);

	// Every Controls row belongs to the player models, none to the shared one.
	int32 Changed = 0;
	// Remembers what was set, by tag name, which is also the key of the stored section. Rows
	// missing here were skipped, and the later passes leave them out too.
	TMap<FName, FString> FirstValues;
	for (const UNorvaSetting* Setting : Category->Settings)
	{
		SCOPED_TRACE(Setting->GetName());
		EXPECT_FALSE(Shared.HoldsSetting(Setting));
		EXPECT_TRUE(First.HoldsSetting(Setting));
		EXPECT_TRUE(SecondModel.HoldsSetting(Setting));
		FString Value;
		if (!First.GetValue(Setting, Value))
		{
			continue; // actions and the key list hold no value
		}
		// Taken from the model and not from a table, so a new Controls row is covered without
		// touching this loop; only the expected count changes.
		const FString Other = OtherValue(First, Setting);
		if (Other.IsEmpty() || Other == First.GetDefaultValue(Setting))
		{
			continue; // the control preset offers nothing without Enhanced Input's user settings
		}
		ASSERT_TRUE(First.SetValue(Setting, Other)) << Other;
		FirstValues.Add(Setting->Tag.GetTagName(), Other);
		// Of the thirty rows four are left out: the two actions and the key list, which hold no
		// value, and the control preset, which offers no option here. That leaves the 26 expected
		// below.
		++Changed;
	}
	// The hold modes, look, stick, controller and touch rows took a value.
	EXPECT_EQ(Changed, 26);

	// A second pass, run once all changes are made. Checking right after each change would miss a
	// later row that overwrites an earlier one, or one that reaches the second player.
	for (const UNorvaSetting* Setting : Category->Settings)
	{
		auto* Found = FirstValues.Find(Setting->Tag.GetTagName());
		if (!Found)
		{
			continue;
		}
		SCOPED_TRACE(Setting->GetName());
		FString Value;
		ASSERT_TRUE(First.GetValue(Setting, Value));
		EXPECT_EQ(Value, *Found);
		// The default is asked of the second player's own model, so the comparison also holds for
		// a row whose default depends on the context.
		ASSERT_TRUE(SecondModel.GetValue(Setting, Value));
		EXPECT_EQ(Value, SecondModel.GetDefaultValue(Setting)) << "the second player's value stays at its default";
	}

	// Each player's section holds only that player's changes.
	TMap<FName, FString> Section;
	Storage->ReadSection(PlayerKey(0), Section);
	for (const auto& [Tag, Value] : FirstValues)
	{
		// A value that was never stored reads as an empty string here and fails with its tag,
		// since no empty value was put into FirstValues.
		EXPECT_EQ(Section.FindOrAdd(Tag), Value) << Tag.ToString();
	}
	// Emptied so that the first player's entries cannot be mistaken for the second player's. The
	// section must then stay empty: loading a model and reading its defaults must store nothing.
	Section.Empty();
	Storage->ReadSection(PlayerKey(1), Section);
	EXPECT_TRUE(Section.IsEmpty());

	// The engine state behind the rows is the first player's alone.
	EXPECT_FLOAT_EQ(Player()->PlayerController->ForceFeedbackScale, 0.0f);
	// The first player's vibration went from its default of 1 down to 0, because its default is
	// also its maximum. The second controller must still have the full scale of 1.
	EXPECT_FLOAT_EQ(Second->PlayerController->ForceFeedbackScale, 1.0f);
	const FNorvaSettingsTouchValues& FirstTouch = Objects->Touch->GetValues();
	const FNorvaSettingsTouchValues& SecondTouch = SecondObjects->Touch->GetValues();
	// These are the values OtherValue picked: opacity has its default at the top and so went down
	// to 0.1, while size and look sensitivity went up to 1.5 and 5, and the toggle flipped to
	// true.
	EXPECT_FLOAT_EQ(FirstTouch.Opacity, 0.1f);
	EXPECT_FLOAT_EQ(FirstTouch.Size, 1.5f);
	EXPECT_TRUE(FirstTouch.bLeftHanded);
	EXPECT_FLOAT_EQ(FirstTouch.LookSensitivity, 5.0f);
	EXPECT_FLOAT_EQ(SecondTouch.Opacity, 1.0f);
	EXPECT_FLOAT_EQ(SecondTouch.Size, 1.0f);
	EXPECT_FALSE(SecondTouch.bLeftHanded);
	EXPECT_FLOAT_EQ(SecondTouch.LookSensitivity, 1.0f);

	// The second player's own change reaches only their controller.
	ASSERT_TRUE(SecondModel.SetValue(Collection->FindSetting(NorvaSettingsTags::Controls_Vibration), "0.5"));
	// Checked in the other direction as well: the second controller moves to 0.5 while the first
	// keeps the 0 set earlier.
	EXPECT_FLOAT_EQ(Second->PlayerController->ForceFeedbackScale, 0.5f);
	EXPECT_FLOAT_EQ(Player()->PlayerController->ForceFeedbackScale, 0.0f);
}

TEST_F(FDefaultLibraryControlsPlayersTest, ChoiceOptionsAndDefaultsThroughAPlayerModel)
{
	using namespace NorvaSettingsTags;
	FNorvaSettingsModel& Model = MakeModel(Player(), ENorvaSettingScope::PerPlayer, 0);
	// Joins the options as "Id=Name" with commas, in the order the model gives them, so one string
	// comparison covers ids, shown names, order and count: "Hold=Hold,Toggle=Toggle".
	const auto OptionIds = [&Model](const UNorvaSetting* Setting)
	{
		TArray<FNorvaSettingOption> Options;
		Model.GetOptions(Setting, Options);
		FString Ids;
		for (const FNorvaSettingOption& Option : Options)
		{
			Ids += (Ids.IsEmpty() ? "" : ",") + Option.Id.ToString() + "=" + Option.DisplayName.ToString();
		}
		return Ids;
	};
	// Options is null where the full list is not compared. The controller prompts row uses that,
	// and only the start of its list is checked after the loop.
	struct FCase
	{
		FGameplayTag Tag;
		const char* Default;
		const char* Options;
	};
	const FCase Cases[] = {
		{Controls_SprintMode, "Hold", "Hold=Hold,Toggle=Toggle"},
		{Controls_CrouchMode, "Hold", "Hold=Hold,Toggle=Toggle"},
		{Controls_AimMode, "Hold", "Hold=Hold,Toggle=Toggle"},
		{Controls_CameraResponseCurve, "Linear", "Linear=Linear,Low=Low,Medium=Medium,High=High"},
		{Controls_ControllerPrompts, "Auto", nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Tag.ToString());
		const UNorvaSetting* Setting = Collection->FindSetting(Case.Tag);
		// The default is asked for separately from the current value. Comparing both shows that a
		// model loaded from an empty storage falls back to the default.
		EXPECT_EQ(Model.GetDefaultValue(Setting), Case.Default);
		FString Value;
		ASSERT_TRUE(Model.GetValue(Setting, Value));
		EXPECT_EQ(Value, Case.Default) << "an unsaved setting starts at its default";
		if (Case.Options)
		{
			EXPECT_EQ(OptionIds(Setting), Case.Options);
		}
	}
	// The prompt families come from the binding, Auto first.
	EXPECT_TRUE(OptionIds(Collection->FindSetting(Controls_ControllerPrompts)).StartsWith("Auto=", ESearchCase::CaseSensitive));
	// Defaults are compared in their stored form: a toggle is "false", and full vibration is "1",
	// not the "100 %" that the player sees.
	EXPECT_EQ(Model.GetDefaultValue(Collection->FindSetting(Controls_InvertLookY)), "false");
	EXPECT_EQ(Model.GetDefaultValue(Collection->FindSetting(Controls_SwapSticks)), "false");
	EXPECT_EQ(Model.GetDefaultValue(Collection->FindSetting(Controls_Vibration)), "1");
}
