/*
 * Covers the ways keys move without the player choosing each one: switching control presets,
 * swapping the gamepad's sticks or shoulder buttons, and matching the keyboard layout.
 * FKeyMovesTest adds short readers for a row's current key, and two derived fixtures build the
 * mappings for the swap and layout tests. Profiles, presets and project contexts are prepared
 * before Connect, because the first refresh already picks the starting preset and moves the
 * defaults to the current layout. Later steps compare current keys, customized flags and state
 * texts, so that a moved key is not mistaken for one the player chose.
 */
#include "Controls/ControlsTestFixture.h"

#include "Kismet/GameplayStatics.h"
#include "NorvaSettingsCoreKeyboardLayout.h"

namespace
{
constexpr ENorvaSettingsKeyColumn KB = ENorvaSettingsKeyColumn::KeyboardMouse;
constexpr ENorvaSettingsKeyColumn Pad = ENorvaSettingsKeyColumn::Gamepad;

// Joins id and name into one text, such as "Southpaw=Lefty", so that one comparison covers order,
// ids and names.
TArray<FString> PresetIds(const TArray<FNorvaSettingsControlPreset>& Presets)
{
	TArray<FString> Out;
	for (const FNorvaSettingsControlPreset& Preset : Presets)
	{
		Out.Add(Preset.ProfileId + "=" + Preset.DisplayName.ToString());
	}
	return Out;
}

FNorvaSettingsControlPreset Preset(const char* Id, const char* Name = "")
{
	FNorvaSettingsControlPreset Out;
	Out.ProfileId = Id;
	Out.DisplayName = FText::FromString(Name);
	return Out;
}
} // namespace

class FKeyMovesTest : public FControlsTest
{
protected:
	void CreateProfile(const char* Id)
	{
		FPlayerMappableKeyProfileCreationArgs Args;
		Args.ProfileIdentifier = Id;
		Args.bSetAsCurrentProfile = false;
		ASSERT_NE(Settings()->CreateNewKeyProfile(Args), nullptr);
	}
	FKey PadKey(const char* Name) const { return Row(Name).Gamepad.CurrentKey; }
	FKey KeyboardKey(const char* Name) const { return Row(Name).KeyboardMouse.CurrentKey; }
};

TEST_F(FKeyMovesTest, OfferedPresetsPutTheProjectsFirstThenTheDefaultAtTheFrontThenTheRest)
{
	Start();
	EXPECT_TRUE(NorvaSettings::GetOfferedControlPresets(nullptr).IsEmpty());
	EXPECT_EQ(NorvaSettings::GetDefaultKeyProfileId(nullptr), "InputUserSettings.Profiles.Default");
	CreateProfile("Southpaw");
	CreateProfile("zeta");
	CreateProfile("Alpha");
	// Missing has no profile and is dropped. The two Southpaw entries differ just in case, so they
	// count as one: the first keeps its spelling, and its empty display name is replaced by the
	// id, giving southpaw=southpaw.
	GetMutableDefault<UNorvaSettingsProjectSettings>()->ControlPresets = {Preset("Missing", "Gone"), Preset("southpaw"),
		Preset("Southpaw", "Again")};
	// The unlisted default goes to the front under the name Standard. Profiles the project did not
	// list follow in alphabetical order, though zeta was created before Alpha.
	EXPECT_EQ(PresetIds(NorvaSettings::GetOfferedControlPresets(Settings())),
		(TArray<FString>{"InputUserSettings.Profiles.Default=Standard", "southpaw=southpaw", "Alpha=Alpha", "zeta=zeta"}));
	EXPECT_EQ(NorvaSettings::GetDefaultControlPresetId(Settings()), "InputUserSettings.Profiles.Default");

	// Listed by the project, the default keeps the project's place.
	GetMutableDefault<UNorvaSettingsProjectSettings>()->ControlPresets = {Preset("Southpaw", "Lefty"),
		Preset("InputUserSettings.Profiles.Default", "Classic")};
	EXPECT_EQ(PresetIds(NorvaSettings::GetOfferedControlPresets(Settings())),
		(TArray<FString>{"Southpaw=Lefty", "InputUserSettings.Profiles.Default=Classic", "Alpha=Alpha", "zeta=zeta"}));
	// The default preset is the first one offered, so the project's order decides it.
	EXPECT_EQ(NorvaSettings::GetDefaultControlPresetId(Settings()), "Southpaw");
}

TEST_F(FKeyMovesTest, APlayerNeverSavedStartsOnTheDefaultPresetAndSwitchesSaveOnce)
{
	Start();
	UInputMappingContext* OnFoot = MakeContext("IMC_Presets");
	UInputAction* Jump = MakeAction("IA_PJump", "Jump", "Jump");
	OnFoot->MapKey(Jump, EKeys::SpaceBar);
	// The override gives the Southpaw profile its own key for Jump, Enter in place of SpaceBar, so
	// the key read later shows which profile is active.
	FInputMappingContextMappingData Southpaw;
	Southpaw.Mappings.Emplace(Jump, EKeys::Enter);
	OnFoot->MappingProfileOverrides.Add("Southpaw", Southpaw);
	AddProjectContext(OnFoot);
	CreateProfile("Southpaw");
	GetMutableDefault<UNorvaSettingsProjectSettings>()->ControlPresets = {Preset("Southpaw"), Preset("InputUserSettings.Profiles.Default")};
	Connect();
	EXPECT_EQ(Controls->GetActiveProfileId(), "Southpaw");
	EXPECT_EQ(KeyboardKey("Jump"), EKeys::Enter);

	EXPECT_FALSE(Controls->SetActiveProfile("Missing"));
	const int32 SavesBefore = Saves.GetSaveCount();
	// Ids match regardless of case, and asking for the profile that is already active succeeds
	// without a save.
	EXPECT_TRUE(Controls->SetActiveProfile("southpaw"));
	EXPECT_EQ(Saves.GetSaveCount(), SavesBefore) << "already active";
	const int32 ChangesBefore = ChangedCount;
	EXPECT_TRUE(Controls->SetActiveProfile("InputUserSettings.Profiles.Default"));
	EXPECT_EQ(Saves.GetSaveCount(), SavesBefore + 1) << "saves wait for the end of the switch, then save once";
	EXPECT_EQ(ChangedCount, ChangesBefore + 1);
	EXPECT_EQ(KeyboardKey("Jump"), EKeys::SpaceBar);
	EXPECT_EQ(Texts(Controls->GetProfileDifferences("InputUserSettings.Profiles.Default", "Southpaw")), TArray<FString>{"Jump"});
	EXPECT_TRUE(Controls->GetProfileDifferences("Southpaw", "Southpaw").IsEmpty());
}

TEST_F(FKeyMovesTest, AnEarlierSaveKeepsTheActiveProfile)
{
	Start();
	ASSERT_NE(Subsystem()->GetPlayerInput(), nullptr);
	// This save is what sets the player apart from the one in the test above: with it, the current
	// profile stays active although the project lists Southpaw first.
	Settings()->SaveSettings();
	CreateProfile("Southpaw");
	GetMutableDefault<UNorvaSettingsProjectSettings>()->ControlPresets = {Preset("Southpaw"), Preset("InputUserSettings.Profiles.Default")};
	Connect();
	EXPECT_EQ(Controls->GetActiveProfileId(), "InputUserSettings.Profiles.Default");
}

class FKeySwapTest : public FKeyMovesTest
{
protected:
	void SetUp() override
	{
		FKeyMovesTest::SetUp();
		Start();
		OnFoot = MakeContext("IMC_Swaps");
		Later = MakeContext("IMC_SwapsLater");
		UInputAction* Move = MakeAction("IA_SMove", "Move", "Move", "", "", EInputActionValueType::Axis2D);
		UInputAction* Look = MakeAction("IA_SLook", "Look", "Look", "", "", EInputActionValueType::Axis2D);
		UInputAction* Jump = MakeAction("IA_SJump", "Jump", "Jump");
		UInputAction* Crouch = MakeAction("IA_SCrouch", "Crouch", "Crouch");
		UInputAction* Aim = MakeAction("IA_SAim", "Aim", "Aim");
		UInputAction* Fire = MakeAction("IA_SFire", "Fire", "Fire");
		UInputAction* Sprint = MakeAction("IA_SSprint", "Sprint", "Sprint");
		OnFoot->MapKey(Move, EKeys::Gamepad_Left2D);
		OnFoot->MapKey(Look, EKeys::Gamepad_Right2D);
		OnFoot->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
		OnFoot->MapKey(Crouch, EKeys::Gamepad_LeftThumbstick);
		OnFoot->MapKey(Aim, EKeys::Gamepad_LeftTrigger);
		OnFoot->MapKey(Fire, EKeys::Gamepad_RightTrigger);
		// Later is not added to the project, so Connect does not bring in Sprint; the stick swap
		// test registers the context itself.
		Later->MapKey(Sprint, EKeys::Gamepad_LeftStick_Up);
		AddProjectContext(OnFoot);
		Connect();
	}

	UInputMappingContext* OnFoot = nullptr;
	UInputMappingContext* Later = nullptr;
};

TEST_F(FKeySwapTest, TheStickSwapCoversMappingsAddedLaterAndSwitchesEverythingBack)
{
	TArray<TPair<FString, FString>> States;
	Controls->OnStateChanged = [&](const FString& Layout, const FString& Swaps) { States.Add({Layout, Swaps}); };
	EXPECT_TRUE(Controls->CanSwapKeys(ENorvaSettingsKeySwap::Sticks));
	Controls->SetKeySwap(ENorvaSettingsKeySwap::Sticks, true);
	EXPECT_EQ(PadKey("Move"), EKeys::Gamepad_Right2D);
	EXPECT_EQ(PadKey("Look"), EKeys::Gamepad_Left2D);
	// The swap takes in stick clicks and directions as well as the axes: the left click becomes
	// the right click, while Jump's face button stays.
	EXPECT_EQ(PadKey("Crouch"), EKeys::Gamepad_RightThumbstick);
	EXPECT_EQ(PadKey("Jump"), EKeys::Gamepad_FaceButton_Bottom);
	EXPECT_EQ(Row("Move").Gamepad.MovedBy, ENorvaSettingsKeyMove::SwapSticks);
	// A key moved by a swap still counts as uncustomized, which keeps the customized count at 0
	// while the swap is on.
	EXPECT_FALSE(Row("Move").Gamepad.bCustomized);
	EXPECT_EQ(Controls->CountCustomizedKeys(), 0);
	ASSERT_FALSE(States.IsEmpty());
	// The text holds the profile id and the sorted names of the rows the swap covers. Aim, Fire
	// and Jump are in it although their keys did not move, and Sprint is not, because its context
	// is not registered yet.
	EXPECT_EQ(States.Last().Value, "InputUserSettings.Profiles.Default:1:Aim,Crouch,Fire,Jump,Look,Move");

	// A context registered later: its stick key joins the swap, the others are not swapped twice.
	Settings()->RegisterInputMappingContext(Later);
	// The refresh swaps Sprint from left stick up to right stick up. Move must stay on the right
	// stick: a second swap would send it back to its default, Gamepad_Left2D.
	Controls->Refresh();
	EXPECT_EQ(PadKey("Sprint"), EKeys::Gamepad_RightStick_Up);
	EXPECT_EQ(PadKey("Move"), EKeys::Gamepad_Right2D);

	// A row reset gets the design default and then the swap again.
	Controls->RebindKey("Crouch", Pad, EKeys::Gamepad_FaceButton_Top, false);
	// Crouch goes from the chosen face button to its default, the left stick click, and from there
	// to the right stick click. Without the second step the row would disagree with the swap that
	// is still on.
	EXPECT_TRUE(Controls->ResetControlRow("Crouch"));
	EXPECT_EQ(PadKey("Crouch"), EKeys::Gamepad_RightThumbstick);

	// A key the player chose while the swap was on is swapped back too.
	EXPECT_EQ(Controls->RebindKey("Jump", Pad, EKeys::Gamepad_LeftStick_Down, false).Result, ENorvaSettingsKeyCheck::Accepted);
	Controls->SetKeySwap(ENorvaSettingsKeySwap::Sticks, false);
	EXPECT_EQ(PadKey("Move"), EKeys::Gamepad_Left2D);
	EXPECT_EQ(PadKey("Look"), EKeys::Gamepad_Right2D);
	EXPECT_EQ(PadKey("Sprint"), EKeys::Gamepad_LeftStick_Up);
	// Jump was set to left stick down during the swap, so switching the swap off moves it to right
	// stick down, a key it had not held before.
	EXPECT_EQ(PadKey("Jump"), EKeys::Gamepad_RightStick_Down);
	EXPECT_EQ(Controls->WriteSwapText(), "");
}

TEST_F(FKeySwapTest, TheShoulderSwapAndWhatEachSwapIsOfferedFor)
{
	Controls->SetKeySwap(ENorvaSettingsKeySwap::ShoulderButtons, true);
	EXPECT_EQ(PadKey("Aim"), EKeys::Gamepad_RightTrigger);
	EXPECT_EQ(PadKey("Fire"), EKeys::Gamepad_LeftTrigger);
	EXPECT_EQ(Row("Aim").Gamepad.MovedBy, ENorvaSettingsKeyMove::SwapShoulderButtons);

	// Fixed mappings: on a stick they stop the stick swap, on a shoulder button they do not.
	UInputAction* Camera = MakeAction("IA_SCamera", nullptr, nullptr, "", "Camera");
	OnFoot->MapKey(Camera, EKeys::Gamepad_RightShoulder);
	EXPECT_TRUE(Controls->CanSwapKeys(ENorvaSettingsKeySwap::ShoulderButtons));
	EXPECT_TRUE(Controls->CanSwapKeys(ENorvaSettingsKeySwap::Sticks));
	OnFoot->MapKey(Camera, EKeys::Gamepad_RightX);
	// Camera got this stick axis after Connect with no refresh in between, so the answer must come
	// from the contexts as they are now.
	EXPECT_FALSE(Controls->CanSwapKeys(ENorvaSettingsKeySwap::Sticks));

	// Keys that rows share and a swap would move are listed once, with every name.
	EXPECT_TRUE(Controls->GetSwapConflicts(ENorvaSettingsKeySwap::ShoulderButtons).IsEmpty());
	// Set straight in Enhanced Input because RebindKey would answer the second row with a
	// conflict, and the test needs both rows on the left shoulder button.
	SetPlayerKey("Jump", EKeys::Gamepad_FaceButton_Bottom, EKeys::Gamepad_LeftShoulder);
	SetPlayerKey("Crouch", EKeys::Gamepad_LeftThumbstick, EKeys::Gamepad_LeftShoulder);
	const TArray<FNorvaSettingsSwapConflict> Conflicts = Controls->GetSwapConflicts(ENorvaSettingsKeySwap::ShoulderButtons);
	ASSERT_EQ(Conflicts.Num(), 1);
	EXPECT_EQ(Conflicts[0].Key, EKeys::Gamepad_LeftShoulder);
	EXPECT_EQ(Texts(Conflicts[0].Names), (TArray<FString>{"Jump", "Crouch"}));
	EXPECT_TRUE(Controls->GetSwapConflicts(ENorvaSettingsKeySwap::Sticks).IsEmpty());
}

// Stops short of Connect so that each test can choose the keyboard layout the first refresh sees.
class FLayoutMatchTest : public FKeyMovesTest
{
protected:
	void SetUp() override
	{
		FKeyMovesTest::SetUp();
		Start();
		UInputMappingContext* OnFoot = MakeContext("IMC_Layout");
		const TArray<TPair<const char*, FKey>> Rows = {{"Forward", EKeys::W}, {"Left", EKeys::A}, {"Use", EKeys::E},
			{"Map", EKeys::M}, {"Chosen", EKeys::Q}, {"Fire", EKeys::LeftMouseButton}, {"Zoom", EKeys::MouseScrollUp}};
		for (const auto& [Name, Key] : Rows)
		{
			OnFoot->MapKey(MakeAction(*(FString("IA_L") + Name), Name, Name), Key);
		}
		OnFoot->MapKey(MakeAction("IA_LJump", "Jump", "Jump"), EKeys::Gamepad_FaceButton_Bottom);
		// A fixed mapping on the key M moves to on a French keyboard.
		OnFoot->MapKey(MakeAction("IA_LChat", nullptr, nullptr, "", "Chat"), EKeys::Comma);
		AddProjectContext(OnFoot);
		Controls->OnStateChanged = [this](const FString& Layout, const FString&) { Layouts.Add(Layout); };
	}

	TArray<FString> Layouts;
};

TEST_F(FLayoutMatchTest, FromUsToFrenchMovesUnchangedKeysToTheirPlaceAndKeepsChosenOnes)
{
	Connect();
	const FString Us = NorvaSettingsCore::GetKeyboardLayoutId();
	EXPECT_EQ(Controls->StoredKeyboardLayout, Us);
	EXPECT_EQ(Layouts, TArray<FString>{Us});
	EXPECT_FALSE(Controls->MatchKeyboardLayout()) << "the layout is the stored one";
	// Done before the layout changes, so Chosen holds a player's choice when the keys move. It
	// also leaves Q free for Left to move to.
	EXPECT_EQ(Controls->RebindKey("Chosen", KB, EKeys::K, false).Result, ENorvaSettingsKeyCheck::Accepted);

	UseLayout("fr");
	const FString French = NorvaSettingsCore::GetKeyboardLayoutId();
	EXPECT_TRUE(Controls->CanMatchKeyboardLayout());
	EXPECT_TRUE(Controls->MatchKeyboardLayout());
	EXPECT_EQ(Controls->StoredKeyboardLayout, French);
	EXPECT_EQ(Layouts.Last(), French);
	// Keys follow their place on the keyboard: W becomes Z and A becomes Q on a French layout,
	// while E keeps its place. M would go to the comma key, which the fixed Chat mapping holds, so
	// Map stays.
	EXPECT_EQ(KeyboardKey("Forward"), EKeys::Z);
	EXPECT_EQ(KeyboardKey("Left"), EKeys::Q);
	EXPECT_EQ(KeyboardKey("Use"), EKeys::E);
	EXPECT_EQ(KeyboardKey("Map"), EKeys::M) << "its place holds a fixed mapping";
	EXPECT_EQ(KeyboardKey("Chosen"), EKeys::K);
	EXPECT_EQ(KeyboardKey("Fire"), EKeys::LeftMouseButton);
	EXPECT_EQ(KeyboardKey("Zoom"), EKeys::MouseScrollUp);
	EXPECT_EQ(PadKey("Jump"), EKeys::Gamepad_FaceButton_Bottom);

	const FNorvaSettingsControlRow ForwardRow = Row("Forward");
	// The default moves along with the key, so Forward on Z equals its default and is not
	// customized. Chosen on K is the one customized key counted.
	EXPECT_EQ(ForwardRow.KeyboardMouse.DefaultKey, EKeys::Z);
	EXPECT_EQ(ForwardRow.KeyboardMouse.MovedBy, ENorvaSettingsKeyMove::KeyboardLayout);
	EXPECT_FALSE(ForwardRow.KeyboardMouse.bCustomized);
	EXPECT_TRUE(Row("Chosen").KeyboardMouse.bCustomized);
	EXPECT_EQ(Controls->CountCustomizedKeys(), 1);
	EXPECT_FALSE(Controls->CanMatchKeyboardLayout());
	EXPECT_FALSE(Row("Forward").KeyboardMouse.bNotOnKeyboard);

	// A chosen key the French keyboard cannot type is flagged.
	FKey Missing;
	// Looks for a key the layout lacks instead of naming one, so the test does not depend on which
	// of these is missing.
	for (const FKey& Candidate : {EKeys::Tilde, EKeys::LeftBracket, EKeys::RightBracket, EKeys::Semicolon, EKeys::Apostrophe, EKeys::Slash})
	{
		if (!NorvaSettingsCore::IsKeyOnCurrentLayout(Candidate))
		{
			Missing = Candidate;
			break;
		}
	}
	ASSERT_TRUE(Missing.IsValid());
	ASSERT_EQ(Controls->RebindKey("Use", KB, Missing, false).Result, ENorvaSettingsKeyCheck::Accepted);
	EXPECT_TRUE(Row("Use").KeyboardMouse.bNotOnKeyboard);
	Controls->ResetControlRow("Use");

	// Back to US: the moved keys return.
	UseLayout("us");
	EXPECT_TRUE(Controls->MatchKeyboardLayout());
	EXPECT_EQ(KeyboardKey("Forward"), EKeys::W);
	EXPECT_EQ(KeyboardKey("Left"), EKeys::A);
	EXPECT_EQ(KeyboardKey("Chosen"), EKeys::K);
}

TEST_F(FLayoutMatchTest, AFirstRefreshOnAFrenchKeyboardMovesTheDesignDefaults)
{
	UseLayout("fr");
	Connect();
	EXPECT_EQ(Controls->StoredKeyboardLayout, NorvaSettingsCore::GetKeyboardLayoutId());
	EXPECT_EQ(KeyboardKey("Forward"), EKeys::Z);
	// Nothing was chosen before this refresh, so Chosen's default moves too, from Q to A. In the
	// test above the row keeps K because the player had picked it.
	EXPECT_EQ(KeyboardKey("Chosen"), EKeys::A);
	EXPECT_FALSE(Controls->MatchKeyboardLayout());
	EXPECT_FALSE(Controls->CanMatchKeyboardLayout());
}
