/*
 * Runs the control bindings against a simulated player and checks the values, facts, support and
 * setup problems they report. A shared fixture starts the engine, registers itself as the first
 * local player's input source and hands the controls to the bindings, which read and change keys
 * through them. The tests add mapping contexts and then connect the controls, since several
 * answers differ before and after that step. Each binding family has its own fixture or test on
 * top, while the setup checks need no engine and look at freshly made settings alone.
 */
#include "Bindings/NorvaSettingControlBindings.h"
#include "Controls/ControlsTestFixture.h"
#include "Controls/ControlsTestUserSettings.h"
#include "Controls/NorvaSettingsPlayerInput.h"
#include "EnhancedInputDeveloperSettings.h"
#include "Definitions/NorvaSettingKinds.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "Model/NorvaSettingsModel.h"
#include "Storage/NorvaSettingsStorage.h"
#include "Bindings/ScriptedTestBinding.h"

namespace
{
constexpr ENorvaSettingsKeyColumn KB = ENorvaSettingsKeyColumn::KeyboardMouse;
constexpr ENorvaSettingsKeyColumn Pad = ENorvaSettingsKeyColumn::Gamepad;
// The identifier Enhanced Input gives its default key profile. The preset tests expect it as the
// id of the standard preset, so it has to match the engine's spelling.
const char* const DefaultProfile = "InputUserSettings.Profiles.Default";

FNorvaSettingsControlPreset Preset(const char* Id, const char* Name, const char* Description = "")
{
	FNorvaSettingsControlPreset Out;
	Out.ProfileId = Id;
	Out.DisplayName = FText::FromString(Name);
	Out.Description = FText::FromString(Description);
	return Out;
}

// Nothing refers to the new object yet, so the caller has to keep it alive if garbage collection
// may run.
template <class T>
T* New()
{
	return NewObject<T>(GetTransientPackage());
}

// Warnings get a prefix and other facts stay as they are, so one string comparison covers both
// style and text.
TArray<FString> FactTexts(const TArray<FNorvaSettingFact>& Facts)
{
	TArray<FString> Out;
	for (const FNorvaSettingFact& Fact : Facts)
	{
		Out.Add(FString(Fact.Style == ENorvaSettingFactStyle::Warning ? "warning: " : "") + Fact.Text.ToString());
	}
	return Out;
}
} // namespace

/** The controls fixture as a player's input source, registered for the first local player. */
class FControlBindingsTest : public FControlsTest, public INorvaSettingsPlayerInput
{
protected:
	// The source is unregistered while the local player still exists, so before the base teardown.
	// The user settings switch lives on a class default object that later tests share, so it is
	// turned back on for them.
	void TearDown() override
	{
		UTestGamePlayerSettingsSubsystem::SetTestPlayerInput(Loop.GetFirstLocalPlayer(), nullptr);
		GetMutableDefault<UEnhancedInputDeveloperSettings>()->bEnableUserSettings = true;
		FControlsTest::TearDown();
	}

	ULocalPlayer* GetPlayerInputOwner() const override { return Loop.GetFirstLocalPlayer(); }
	// Clearing bHasControls imitates a player whose controls do not exist yet, without destroying
	// the fixture's own. Tests flip it halfway through.
	FNorvaSettingsControls* GetPlayerControls() const override { return bHasControls ? Controls.Get() : nullptr; }

	/** Starts the engine, registers the source and fills the context for the first player. */
	void StartPlayer()
	{
		// The engine has to start first, because the local player used in the next two lines comes
		// from it. The fixture registers a plain pointer to itself, which TearDown clears again.
		Start();
		UTestGamePlayerSettingsSubsystem::SetTestPlayerInput(Loop.GetFirstLocalPlayer(), this);
		Context.LocalPlayer = Loop.GetFirstLocalPlayer();
	}

	// Builds a setting with its binding outside any collection. The binding has the setting as its
	// outer, and Keep holds the setting so that both survive garbage collection for the whole
	// test.
	template <class TBinding, class TSetting = UNorvaSettingToggle>
	TBinding* MakeBinding(ENorvaSettingScope Scope = ENorvaSettingScope::PerPlayer)
	{
		TSetting* Setting = NewObject<TSetting>(GetTransientPackage());
		Setting->Scope = Scope;
		Setting->DisplayName = FText::FromString("Row");
		TBinding* Binding = NewObject<TBinding>(Setting);
		Setting->SetBinding(Binding);
		Keep.Emplace(Setting);
		return Binding;
	}

	// A failed read gives "(none)", so a test can compare a missing value in the same way as a
	// real one.
	FString Read(UNorvaSettingBinding* Binding)
	{
		FString Value = "(none)";
		return Binding->CallReadValue(Context, Value) ? Value : FString("(none)");
	}
	TArray<FString> Facts(UNorvaSettingBinding* Binding, const FString& Value)
	{
		TArray<FNorvaSettingFact> Out;
		Binding->CallGetFacts(Context, Value, Out);
		return FactTexts(Out);
	}
	void CreateProfile(const char* Id)
	{
		FPlayerMappableKeyProfileCreationArgs Args;
		Args.ProfileIdentifier = Id;
		// The new profile must not become the active one, because tests go on to read the default
		// profile as the player's current preset.
		Args.bSetAsCurrentProfile = false;
		ASSERT_NE(Settings()->CreateNewKeyProfile(Args), nullptr);
	}

	FNorvaSettingContext Context;
	bool bHasControls = true;
};

// Enhanced Input key -------------------------------------------------------------

class FEnhancedInputKeyBindingTest : public FControlBindingsTest
{
protected:
	// Connect is left to the tests, since some of them check the bindings before the controls are
	// ready. Jump and Crouch have keyboard keys only and Move has a gamepad stick only, which
	// gives the support cases an empty column and a read-only slot.
	void SetUp() override
	{
		FControlBindingsTest::SetUp();
		StartPlayer();
		UInputMappingContext* OnFoot = MakeContext("IMC_KeyBinding");
		UInputAction* Jump = MakeAction("IA_KJump", "Jump", "Jump");
		UInputAction* Crouch = MakeAction("IA_KCrouch", "Crouch", "Crouch");
		UInputAction* Move = MakeAction("IA_KMove", "Move", "Move", "", "", EInputActionValueType::Axis2D);
		OnFoot->MapKey(Jump, EKeys::SpaceBar);
		OnFoot->MapKey(Crouch, EKeys::C);
		OnFoot->MapKey(Move, EKeys::Gamepad_Left2D);
		AddProjectContext(OnFoot);
	}

	UNorvaSettingEnhancedInputKeyBinding* Key(const char* MappingName, ENorvaSettingsKeyColumn Column = KB)
	{
		auto* Binding = MakeBinding<UNorvaSettingEnhancedInputKeyBinding, UNorvaSettingKeyBinding>();
		Binding->MappingName = MappingName;
		Binding->Column = Column;
		return Binding;
	}
};

TEST_F(FEnhancedInputKeyBindingTest, SupportFollowsThePlayerTheUserSettingsAndTheSlot)
{
	struct FCase
	{
		const char* Name;
		const char* MappingName;
		ENorvaSettingsKeyColumn Column;
		bool bWithPlayer;
		bool bUserSettingsOn;
		bool bControls;
		bool bConnected;
		bool bSupported;
	};
	// The cases run in order on one set of controls. While controls are missing or not ready the
	// slot cannot be looked up, and Jump still counts as supported. Once they are ready, an
	// unknown row, an empty column or a read-only stick slot makes the binding unsupported.
	const FCase Cases[] = {
		{"no local player", "Jump", KB, false, true, true, true, false},
		{"user settings off", "Jump", KB, true, false, true, true, false},
		{"no controls yet", "Jump", KB, true, true, false, true, true},
		{"controls not ready", "Jump", KB, true, true, true, false, true},
		{"usable slot", "Jump", KB, true, true, true, true, true},
		{"no such row", "Fly", KB, true, true, true, true, false},
		{"column without a key", "Jump", Pad, true, true, true, true, false},
		{"read-only slot", "Move", Pad, true, true, true, true, false},
	};
	UNorvaSettingKeyMappingsBinding* List = MakeBinding<UNorvaSettingKeyMappingsBinding, UNorvaSettingKeyMappings>();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Connects only when the controls are not ready, because the state carries over from the
		// case before. Dropping them for "controls not ready" makes "usable slot" connect again.
		if (Case.bConnected && !Controls->IsReady())
		{
			Connect();
		}
		if (!Case.bConnected)
		{
			Controls->Reset();
			Controls->RegisterMappingContexts(nullptr);
		}
		bHasControls = Case.bControls;
		GetMutableDefault<UEnhancedInputDeveloperSettings>()->bEnableUserSettings = Case.bUserSettingsOn;
		Context.LocalPlayer = Case.bWithPlayer ? Loop.GetFirstLocalPlayer() : nullptr;
		EXPECT_EQ(Key(Case.MappingName, Case.Column)->CallIsSupported(Context), Case.bSupported);
		// The key list looks at the player and the user settings switch alone, so it stays
		// supported even in the cases where a single slot is not.
		EXPECT_EQ(List->CallIsSupported(Context), Case.bWithPlayer && Case.bUserSettingsOn);
	}
}

// Applies four values in a row and reads the key back after each one. Only the first can take
// effect, so J has to survive the three that follow.
TEST_F(FEnhancedInputKeyBindingTest, TheValueIsTheKeyInEffectEvenWhenARebindIsRefused)
{
	UNorvaSettingEnhancedInputKeyBinding* Jump = Key("Jump");
	// Before the player has controls the design default still comes from the project's contexts.
	bHasControls = false;
	FString Default;
	EXPECT_TRUE(Jump->CallGetDefaultValue(Context, Default));
	EXPECT_EQ(Default, "SpaceBar");
	// With no controls there is a default but no current key, so the read fails instead of falling
	// back to the default.
	EXPECT_EQ(Read(Jump), "(none)");
	bHasControls = true;
	Connect();
	EXPECT_FALSE(Key("Fly")->CallGetDefaultValue(Context, Default));

	struct FCase
	{
		const char* Name;
		const char* Value;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"a free key", "J", "J"},
		{"an unreadable key name", "NoSuchKey", "J"},
		{"a key another row holds is not taken from it", "C", "J"},
		{"a key Enhanced Input refuses", "K", "J"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The refusal is switched on for K alone and cleared for the other values, so each case
		// fails for the reason its name gives.
		Cast<UNorvaSettingsTestUserSettings>(Settings())->RefusedMappingName = FString(Case.Value) == "K" ? FName("Jump") : NAME_None;
		Jump->CallApplyValue(Context, Case.Value);
		EXPECT_EQ(Read(Jump), Case.Expected);
		// Crouch is checked after each value. It matters most for "C", where taking the key over
		// would leave Crouch without it.
		EXPECT_EQ(Row("Crouch").KeyboardMouse.CurrentKey, EKeys::C);
	}
	// The default still comes from the mapping context and does not follow the rebind to J.
	EXPECT_TRUE(Jump->CallGetDefaultValue(Context, Default));
	EXPECT_EQ(Default, "SpaceBar");
	EXPECT_TRUE(Jump->IsSavedElsewhere());
	EXPECT_FALSE(Jump->CanKeepValueForNextStart());

	// The key list's reset puts every key back.
	MakeBinding<UNorvaSettingKeyMappingsBinding, UNorvaSettingKeyMappings>()->CallResetValues(Context);
	// The reset went through another binding, yet this one reads SpaceBar again, because both work
	// on the same controls and neither holds a copy of the key.
	EXPECT_EQ(Read(Jump), "SpaceBar");
}

// Runs the same rule through a real model, which keeps values of its own. After a refused key the
// model has to take over what the binding reads back.
TEST_F(FEnhancedInputKeyBindingTest, AKeyRowOfTheModelNeverShowsAKeyThatIsNotInEffect)
{
	Connect();
	FScriptedTestCollection Collection;
	UNorvaSettingKeyBinding* Setting = Collection.Add<UNorvaSettingKeyBinding>(
		"Test.Controls.BoundJump", ENorvaSettingApplyMode::Immediate, ENorvaSettingScope::PerPlayer, 0, false);
	auto* Binding = NewObject<UNorvaSettingEnhancedInputKeyBinding>(Setting);
	Binding->MappingName = "Jump";
	Setting->SetBinding(Binding);
	FScriptedContextProvider Provider;
	Provider.LocalPlayer = Loop.GetFirstLocalPlayer();
	// The config holds a plain pointer, so the strong pointer keeps the storage alive. Locals are
	// destroyed in reverse order, so the model goes before the storage and the provider it was
	// given.
	TStrongObjectPtr<UNorvaSettingsMemoryStorage> Storage(NewObject<UNorvaSettingsMemoryStorage>());
	FNorvaSettingsModelConfig Config;
	Config.Scope = ENorvaSettingScope::PerPlayer;
	Config.StorageKey.bPerPlayer = true;
	Config.Storage = Storage.Get();
	Config.PlatformName = FName("Linux");
	FNorvaSettingsModel Model(Collection.Get(), &Provider, Config);
	Model.Load();
	FString Value;
	ASSERT_TRUE(Model.GetValue(Setting, Value));
	EXPECT_EQ(Value, "SpaceBar");

	EXPECT_TRUE(Model.SetValue(Setting, "J"));
	ASSERT_TRUE(Model.GetValue(Setting, Value));
	EXPECT_EQ(Value, "J");
	Cast<UNorvaSettingsTestUserSettings>(Settings())->RefusedMappingName = "Jump";
	// The result is not checked, because the rule concerns what the model shows afterwards.
	Model.SetValue(Setting, "K");
	ASSERT_TRUE(Model.GetValue(Setting, Value));
	EXPECT_EQ(Value, "J");
	// Both the current and the applied value must be J. If K were left in either, the row would
	// show a key that does nothing.
	ASSERT_TRUE(Model.GetAppliedValue(Setting, Value));
	EXPECT_EQ(Value, "J");
	Model.Shutdown();
}

// Setup checks ---------------------------------------------------------------------

class FControlBindingSetupTest : public ::testing::Test
{
};

// Each case names the exact problems in order, so an extra message fails as surely as a missing
// one. An empty list means the setup is accepted.
TEST_F(FControlBindingSetupTest, EachBindingChecksKindScopeAndItsOwnFields)
{
	using FMake = TFunction<UNorvaSetting*()>;
	// Per-player scope is the default because these bindings belong to one player. Cases that test
	// the scope pass Shared themselves.
	auto Make = [](UNorvaSetting* Setting, UNorvaSettingBinding* Binding, ENorvaSettingScope Scope = ENorvaSettingScope::PerPlayer) {
		Setting->Scope = Scope;
		Setting->SetBinding(Binding);
		return Setting;
	};
	auto KeyBinding = [](const char* MappingName) {
		auto* Binding = New<UNorvaSettingEnhancedInputKeyBinding>();
		Binding->MappingName = MappingName;
		return Binding;
	};
	auto Choice = [](bool bFromBinding) {
		auto* Setting = New<UNorvaSettingChoice>();
		Setting->bOptionsFromBinding = bFromBinding;
		return Setting;
	};
	struct FCase
	{
		const char* Name;
		FMake MakeSetting;
		TArray<FString> Expected;
	};
	// The cases hold functions rather than finished settings, so each setting is made inside the
	// loop and kept from that moment on. The functions use the helper lambdas by reference, which
	// outlive them in this test.
	const FCase Cases[] = {
		{"key list on its kind", [&] { return Make(New<UNorvaSettingKeyMappings>(), New<UNorvaSettingKeyMappingsBinding>()); }, {}},
		{"key list on a shared toggle",
			[&] {
				// Two mistakes in one setting must both be reported, the kind before the scope.
				return Make(New<UNorvaSettingToggle>(), New<UNorvaSettingKeyMappingsBinding>(), ENorvaSettingScope::Shared);
			},
			{"E: Row is a Toggle, but the Key Mappings binding works with a Key Mappings setting.",
				"E: Row uses the Key Mappings binding, which belongs to one player, but its Scope is Shared."}},
		{"key on its kind", [&] { return Make(New<UNorvaSettingKeyBinding>(), KeyBinding("Jump")); }, {}},
		{"key without a mapping name", [&] { return Make(New<UNorvaSettingKeyBinding>(), KeyBinding("")); },
			{"E: Row uses an Enhanced Input Key binding without a mapping name."}},
		{"key confirmed on apply",
			[&] {
				UNorvaSetting* Setting = Make(New<UNorvaSettingKeyBinding>(), KeyBinding("Jump"));
				Setting->bNeedsConfirmation = true;
				Setting->ApplyMode = ENorvaSettingApplyMode::OnApply;
				return Setting;
			},
			{"E: Row needs confirmation, but its Enhanced Input Key binding saves the key the moment it changes, so after a crash during "
			 "the countdown the previous key could not be put back."}},
		{"key confirmed at once",
			[&] {
				// The same confirmation flag without OnApply is accepted, which shows that the
				// error above needs both together.
				UNorvaSetting* Setting = Make(New<UNorvaSettingKeyBinding>(), KeyBinding("Jump"));
				Setting->bNeedsConfirmation = true;
				return Setting;
			},
			{}},
		{"key with its own default",
			[&] {
				auto* Setting = New<UNorvaSettingKeyBinding>();
				Setting->DefaultKey = EKeys::J;
				return Make(Setting, KeyBinding("Jump"));
			},
			{"W: Row has a Default Key or Platform Defaults, but its Enhanced Input Key binding takes the default from the mapping "
			 "context, so they are not used."}},
		{"key on a slider with platform defaults",
			[&] {
				UNorvaSetting* Setting = Make(New<UNorvaSettingSlider>(), KeyBinding("Jump"));
				// The platform default is reported even though the kind is already wrong, so the
				// kind error does not end the checks.
				Setting->PlatformDefaults.Add(FName("Linux"), "1");
				return Setting;
			},
			{"E: Row is a Slider, but the Enhanced Input Key binding works with a Key Binding setting.",
				"W: Row has a Default Key or Platform Defaults, but its Enhanced Input Key binding takes the default from the mapping "
				"context, so they are not used."}},
		{"prompts with binding options", [&] { return Make(Choice(true), New<UNorvaSettingControllerPromptsBinding>()); }, {}},
		{"prompts with listed options", [&] { return Make(Choice(false), New<UNorvaSettingControllerPromptsBinding>()); },
			{"W: Row: the Controller Prompts binding supplies the options itself, but Options From Binding is not ticked, so the listed "
			 "options are used."}},
		{"preset with listed options", [&] { return Make(Choice(false), New<UNorvaSettingControlPresetBinding>()); },
			{"W: Row: the Control Preset binding offers the presets that exist, but Options From Binding is not ticked, so the listed "
			 "options are used."}},
		{"preset on a toggle", [&] { return Make(New<UNorvaSettingToggle>(), New<UNorvaSettingControlPresetBinding>()); },
			{"E: Row is a Toggle, but the Control Preset binding works with a Choice setting."}},
		{"swap on its kind", [&] { return Make(New<UNorvaSettingToggle>(), New<UNorvaSettingKeySwapBinding>()); }, {}},
		{"swap on a choice", [&] { return Make(Choice(true), New<UNorvaSettingKeySwapBinding>()); },
			{"E: Row is a Choice, but the Key Swap binding works with a Toggle setting."}},
		{"match on a shared action",
			[&] {
				return Make(New<UNorvaSettingAction>(), New<UNorvaSettingMatchKeyboardBinding>(), ENorvaSettingScope::Shared);
			},
			{"E: Row uses the Match Keys to Keyboard binding, which belongs to one player, but its Scope is Shared."}},
	};
	TArray<TStrongObjectPtr<UObject>> Keep;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UNorvaSetting* Setting = Case.MakeSetting();
		Keep.Emplace(Setting);
		TArray<FNorvaSettingsCoreSetupProblem> Problems;
		Setting->GetBinding()->ValidateSetup(Setting, FText::FromString("Row"), Problems);
		TArray<FString> Messages;
		for (const FNorvaSettingsCoreSetupProblem& Problem : Problems)
		{
			// Beyond the text, each problem has to point at the setting that caused it and offer a
			// fix.
			EXPECT_EQ(Problem.Context.Get(), Setting);
			EXPECT_FALSE(Problem.Fix.IsEmpty());
			// The prefix marks errors with E and any other severity with W.
			Messages.Add(FString(Problem.Severity == EMessageSeverity::Error ? "E: " : "W: ") + Problem.Message.ToString());
		}
		EXPECT_EQ(Messages, Case.Expected);
	}
}

// Control presets -------------------------------------------------------------------

class FControlPresetBindingTest : public FControlBindingsTest
{
protected:
	void SetUp() override
	{
		FControlBindingsTest::SetUp();
		StartPlayer();
		Binding = MakeBinding<UNorvaSettingControlPresetBinding, UNorvaSettingChoice>();
	}

	TArray<FString> Options()
	{
		TArray<FNorvaSettingOption> Out;
		// The helper expects a list to exist. The case without controls therefore calls the
		// binding itself instead.
		EXPECT_TRUE(Binding->CallGetOptions(Context, Out));
		TArray<FString> Texts;
		for (const FNorvaSettingOption& Option : Out)
		{
			Texts.Add(Option.Id.ToString() + "=" + Option.DisplayName.ToString());
		}
		return Texts;
	}
	FString Default()
	{
		FString Value;
		EXPECT_TRUE(Binding->CallGetDefaultValue(Context, Value));
		return Value;
	}

	UNorvaSettingControlPresetBinding* Binding = nullptr;
};

// Goes from a single preset to four and then to none. A single preset still gives an option, but
// the binding counts as unsupported since there is nothing to choose between.
TEST_F(FControlPresetBindingTest, OfferedPresetsStartWithTheStandardOneThenTheProjectsThenThePlayers)
{
	// Only the default profile: one preset, so there is nothing to choose.
	Connect();
	EXPECT_EQ(Options(), TArray<FString>{FString(DefaultProfile) + "=Standard"});
	EXPECT_FALSE(Binding->CallIsSupported(Context));

	GetMutableDefault<UNorvaSettingsProjectSettings>()->ControlPresets = {Preset("Classic", "Classic Layout"), Preset("Lefty", "Left-Handed")};
	// The profile is created as "lefty" while the project lists "Lefty", so the two have to be
	// matched without regard to case. It is also created before Classic, yet the offered order
	// follows the project's list. Custom is not in that list and comes last under its own id.
	CreateProfile("lefty");
	CreateProfile("Classic");
	CreateProfile("Custom");
	EXPECT_EQ(Options(), (TArray<FString>{FString(DefaultProfile) + "=Standard", "Classic=Classic Layout", "Lefty=Left-Handed", "Custom=Custom"}));
	EXPECT_EQ(Default(), DefaultProfile);
	EXPECT_TRUE(Binding->CallIsSupported(Context));
	EXPECT_EQ(Read(Binding), DefaultProfile);

	Binding->CallApplyValue(Context, "Classic");
	EXPECT_EQ(Read(Binding), "Classic");
	// An unknown profile is ignored and the active preset stays Classic.
	Binding->CallApplyValue(Context, "NoSuchProfile");
	EXPECT_EQ(Read(Binding), "Classic");
	EXPECT_TRUE(Binding->IsKeptOnReset());
	EXPECT_TRUE(Binding->IsSavedElsewhere());
	EXPECT_FALSE(Binding->CanKeepValueForNextStart());

	// Without user settings there is no list, but still a default.
	bHasControls = false;
	TArray<FNorvaSettingOption> None;
	EXPECT_FALSE(Binding->CallGetOptions(Context, None));
	EXPECT_TRUE(None.IsEmpty());
	EXPECT_EQ(Default(), DefaultProfile);
	EXPECT_EQ(Read(Binding), "(none)");
}

// Builds three layouts from one context: the default, Lefty with all five keys moved and Classic
// with two moved. The facts compare a preset with the default and name what differs.
TEST_F(FControlPresetBindingTest, FactsNameTheDescriptionTheDifferencesAndTheChangedKeys)
{
	UInputMappingContext* OnFoot = MakeContext("IMC_PresetFacts");
	const char* Names[] = {"Jump", "Crouch", "Sprint", "Use", "Reload"};
	const FKey Keys[] = {EKeys::SpaceBar, EKeys::C, EKeys::LeftShift, EKeys::E, EKeys::R};
	const FKey Moved[] = {EKeys::J, EKeys::K, EKeys::L, EKeys::U, EKeys::I};
	FInputMappingContextMappingData Lefty;
	FInputMappingContextMappingData Classic;
	for (int32 Index = 0; Index < 5; ++Index)
	{
		UInputAction* Action = MakeAction(*(FString("IA_F") + Names[Index]), Names[Index], Names[Index]);
		OnFoot->MapKey(Action, Keys[Index]);
		Lefty.Mappings.Emplace(Action, Moved[Index]);
		// Only indexes 0 and 1 get a moved key, so Classic differs in Jump and Crouch and repeats
		// the default keys for the other three.
		Classic.Mappings.Emplace(Action, Index < 2 ? Moved[Index] : Keys[Index]);
	}
	OnFoot->MappingProfileOverrides.Add("Lefty", Lefty);
	OnFoot->MappingProfileOverrides.Add("Classic", Classic);
	AddProjectContext(OnFoot);
	CreateProfile("Lefty");
	CreateProfile("Classic");
	GetMutableDefault<UNorvaSettingsProjectSettings>()->ControlPresets = {
		// Listing the default profile here gives it the name "Default", which the facts then use
		// in "Differs from Default".
		Preset(DefaultProfile, "Default"), Preset("Lefty", "Left-Handed", "For the left hand."), Preset("Classic", "Classic")};
	Connect();

	// Lefty differs in five rows. Three are named and the rest are counted, 5 - 3 = 2 more.
	EXPECT_EQ(Facts(Binding, "Lefty"), (TArray<FString>{"For the left hand.", "Differs from Default: Jump, Crouch, Sprint and 2 more."}));
	// The id is matched without regard to case. Classic has no description, so the difference is
	// its only fact.
	EXPECT_EQ(Facts(Binding, "classic"), TArray<FString>{"Differs from Default: Jump and Crouch."});
	EXPECT_TRUE(Facts(Binding, DefaultProfile).IsEmpty());
	EXPECT_TRUE(Facts(Binding, "Unknown").IsEmpty());

	// Keys the player changed count for the active preset only.
	ASSERT_EQ(Controls->RebindKey("Jump", KB, EKeys::G, false).Result, ENorvaSettingsKeyCheck::Accepted);
	EXPECT_EQ(Facts(Binding, DefaultProfile), TArray<FString>{"1 key changed in this preset."});
	ASSERT_EQ(Controls->RebindKey("Use", KB, EKeys::H, false).Result, ENorvaSettingsKeyCheck::Accepted);
	EXPECT_EQ(Facts(Binding, DefaultProfile), TArray<FString>{"2 keys changed in this preset."});
	// Use is now H in the default profile and E in Classic, yet it is not named. The comparison
	// therefore works on the designed layouts and leaves the player's own changes out.
	EXPECT_EQ(Facts(Binding, "Classic"), TArray<FString>{"Differs from Default: Jump and Crouch."});
}

// Key swaps ----------------------------------------------------------------------------

class FKeySwapBindingTest : public FControlBindingsTest
{
protected:
	// The map holds both sticks, a left stick click and a left trigger, so stick and shoulder
	// swaps each have something to move. Jump starts on a face button, away from the swapped keys,
	// until a test moves it onto one.
	void SetUp() override
	{
		FControlBindingsTest::SetUp();
		StartPlayer();
		UInputMappingContext* OnFoot = MakeContext("IMC_SwapFacts");
		OnFoot->MapKey(MakeAction("IA_WMove", "Move", "Move", "", "", EInputActionValueType::Axis2D), EKeys::Gamepad_Left2D);
		OnFoot->MapKey(MakeAction("IA_WLook", "Look", "Look", "", "", EInputActionValueType::Axis2D), EKeys::Gamepad_Right2D);
		OnFoot->MapKey(MakeAction("IA_WJump", "Jump", "Jump"), EKeys::Gamepad_FaceButton_Bottom);
		OnFoot->MapKey(MakeAction("IA_WCrouch", "Crouch", "Crouch"), EKeys::Gamepad_LeftThumbstick);
		OnFoot->MapKey(MakeAction("IA_WAim", "Aim", "Aim"), EKeys::Gamepad_LeftTrigger);
		AddProjectContext(OnFoot);
	}

	UNorvaSettingKeySwapBinding* Swap(ENorvaSettingsKeySwap Which)
	{
		auto* Binding = MakeBinding<UNorvaSettingKeySwapBinding>();
		Binding->Swap = Which;
		return Binding;
	}
};

TEST_F(FKeySwapBindingTest, FactsForAnOnSwapAndAWarningPerSharedKey)
{
	UNorvaSettingKeySwapBinding* Sticks = Swap(ENorvaSettingsKeySwap::Sticks);
	UNorvaSettingKeySwapBinding* Shoulders = Swap(ENorvaSettingsKeySwap::ShoulderButtons);
	// Unlike the single key binding, a swap is unsupported until the controls are ready.
	EXPECT_FALSE(Sticks->CallIsSupported(Context)) << "not ready";
	Connect();
	EXPECT_TRUE(Sticks->CallIsSupported(Context));
	EXPECT_TRUE(Shoulders->CallIsSupported(Context));

	const FString SticksFact = "Camera Stick settings apply to the left stick and Movement Stick settings to the right.";
	EXPECT_TRUE(Facts(Sticks, "false").IsEmpty());
	// Text that is neither true nor false gives no facts, the same as an off swap.
	EXPECT_TRUE(Facts(Sticks, "maybe").IsEmpty());
	// The facts follow the value passed in. The swap itself has not been applied at this point, so
	// a player can read them beforehand.
	EXPECT_EQ(Facts(Sticks, "true"), TArray<FString>{SticksFact});
	// Only the count is checked, because the wording names buttons and depends on the gamepad
	// family.
	EXPECT_EQ(Facts(Shoulders, "true").Num(), 1);

	// Moves Jump onto the left stick click that Crouch already uses. This shared key is what adds
	// the warning.
	SetPlayerKey("Jump", EKeys::Gamepad_FaceButton_Bottom, EKeys::Gamepad_LeftThumbstick);
	const TArray<FString> WithShared = Facts(Sticks, "true");
	ASSERT_EQ(WithShared.Num(), 2);
	EXPECT_EQ(WithShared[0], SticksFact);
	// The start and the end are checked apart, which leaves out the key's name in between.
	EXPECT_TRUE(WithShared[1].StartsWith("warning: ", ESearchCase::CaseSensitive)) << WithShared[1];
	EXPECT_TRUE(WithShared[1].EndsWith(" is now used by Jump and Crouch. Change one in the key list.", ESearchCase::CaseSensitive)) << WithShared[1];

	// The swap itself, and an unreadable value changing nothing.
	Sticks->CallApplyValue(Context, "true");
	EXPECT_EQ(Row("Move").Gamepad.MovedBy, ENorvaSettingsKeyMove::SwapSticks);
	Sticks->CallApplyValue(Context, "perhaps");
	// The swap is on when the unreadable value arrives, so this would fail if such text were taken
	// as false.
	EXPECT_EQ(Row("Move").Gamepad.MovedBy, ENorvaSettingsKeyMove::SwapSticks);
	Sticks->CallApplyValue(Context, "false");
	EXPECT_EQ(Row("Move").Gamepad.MovedBy, ENorvaSettingsKeyMove::None);
}

// The prompts binding and the shoulder swap meet in the player's gamepad family: one sets it, the
// other reads it when it builds its fact. The fact has to be asked for again after each change.
TEST_F(FKeySwapBindingTest, TheShoulderFactNamesTheButtonsOfThePlayersGamepad)
{
	Connect();
	UNorvaSettingKeySwapBinding* Shoulders = Swap(ENorvaSettingsKeySwap::ShoulderButtons);
	UNorvaSettingControllerPromptsBinding* Prompts = MakeBinding<UNorvaSettingControllerPromptsBinding, UNorvaSettingChoice>();
	TArray<FNorvaSettingOption> Options;
	EXPECT_TRUE(Prompts->CallGetOptions(Context, Options));
	TArray<FString> Ids;
	for (const FNorvaSettingOption& Option : Options)
	{
		Ids.Add(Option.Id.ToString() + "=" + Option.DisplayName.ToString());
	}
	EXPECT_EQ(Ids, (TArray<FString>{"Auto=Auto", "Xbox=Xbox", "PlayStation=PlayStation", "Nintendo=Nintendo", "Generic=Generic"}));

	Prompts->CallApplyValue(Context, "PlayStation");
	EXPECT_EQ(GetGamepadFamily(), ENorvaSettingsCoreGamepadFamily::PlayStation);
	EXPECT_EQ(Facts(Shoulders, "true"), TArray<FString>{"L1 and R1 swap, and L2 and R2."});
	Prompts->CallApplyValue(Context, "Xbox");
	EXPECT_EQ(Facts(Shoulders, "true"), TArray<FString>{"LB and RB swap, and LT and RT."});
	Prompts->CallApplyValue(Context, "Auto");
	// Auto drops the chosen family and returns to the detected one. The expected value is read
	// from the device subsystem, since it depends on what was detected.
	EXPECT_EQ(GetGamepadFamily(), UNorvaSettingsCoreInputDeviceSubsystem::Get(Loop.GetFirstLocalPlayer())->GetDetectedGamepadFamily());
}

// Keyboard layout ----------------------------------------------------------------------

TEST_F(FControlBindingsTest, MatchingTheKeyboardIsOfferedOnlyWhileTheLayoutDiffers)
{
	// Support goes off, on and off again: not connected, connected with matching keys, a French
	// layout, and then matched.
	StartPlayer();
	UInputMappingContext* OnFoot = MakeContext("IMC_MatchFacts");
	OnFoot->MapKey(MakeAction("IA_MForward", "Forward", "Forward"), EKeys::W);
	AddProjectContext(OnFoot);
	UNorvaSettingMatchKeyboardBinding* Match = MakeBinding<UNorvaSettingMatchKeyboardBinding, UNorvaSettingAction>();
	EXPECT_FALSE(Match->CallIsSupported(Context));
	Connect();
	EXPECT_FALSE(Match->CallIsSupported(Context));
	UseLayout("fr");
	EXPECT_TRUE(Match->CallIsSupported(Context));
	Match->CallApplyValue(Context, FString());
	// On a French keyboard the key in the position of W types Z, so matching keeps Forward in the
	// same place under the finger.
	EXPECT_EQ(Row("Forward").KeyboardMouse.CurrentKey, EKeys::Z);
	EXPECT_FALSE(Match->CallIsSupported(Context));
	// The status text is still given while the action is unsupported, and it explains why there is
	// nothing left to do.
	EXPECT_EQ(Match->CallGetActionStatusText(Context).ToString(), "Keys match this keyboard.");
}
