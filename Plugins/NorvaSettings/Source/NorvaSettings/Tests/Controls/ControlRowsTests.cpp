/*
 * Checks how input mapping contexts become the rows of a controls screen, and how keys, conflicts,
 * saving and problem reports follow from them. A typical test calls Start, builds contexts and
 * actions in memory, lists them in the project settings and then calls Connect, which registers
 * them. Contexts registered straight with the user settings after that stand for those of other
 * systems. Results are read back through Controls, while Capture holds the reported problems and
 * Saves counts the writes.
 */
#include "Controls/ControlsTestFixture.h"

#include "Algo/Count.h"
#include "GameFramework/PlayerController.h"

// Start without Connect leaves Controls unready. Queries then answer empty, and that state is not
// reported as a problem.
TEST_F(FControlsTest, NotReadyAnswersNothing)
{
	Start();
	EXPECT_FALSE(Controls->IsReady());
	EXPECT_TRUE(Controls->GetControlRows(true).IsEmpty());
	FNorvaSettingsControlRow Untouched;
	Untouched.MappingName = "Kept";
	// A failed lookup must leave the caller's row as it was, which the preset name makes visible.
	EXPECT_FALSE(Controls->FindControlRow("Jump", Untouched));
	EXPECT_EQ(Untouched.MappingName, FName("Kept"));
	EXPECT_EQ(Controls->GetActiveProfileId(), "");
	EXPECT_EQ(Controls->CountCustomizedKeys(), 0);
	EXPECT_FALSE(Controls->SaveKeySettings());
	// The save refused above must not turn into a write on a flush while Controls is still
	// unready.
	Controls->FlushPendingSave();
	EXPECT_EQ(Saves.GetSaveCount(), 0);
	EXPECT_TRUE(Capture.Problems.IsEmpty());
}

TEST_F(FControlsTest, RowsFollowTheMappingsOfTheContexts)
{
	Start();
	UInputMappingContext* OnFoot = MakeContext("IMC_OnFoot");
	UInputAction* Jump = MakeAction("IA_Jump", "Jump", "Jump", "Moving");
	// A two-axis action on a stick: it gets a row, but its key cannot be changed by the player.
	UInputAction* Look = MakeAction("IA_Look", "Look", "Look", "Camera", "", EInputActionValueType::Axis2D);
	UInputAction* Use = MakeAction("IA_Use", "Use", "", "moving", "Use things");
	UInputAction* Wave = MakeAction("IA_Wave", "Wave", "", "");
	UInputAction* Move = MakeAction("IA_Move", "Move", "Move", "Moving", "", EInputActionValueType::Axis2D);
	UInputAction* Chat = MakeAction("IA_Chat", "Chat", "Chat", "General");
	OnFoot->MapKey(Jump, EKeys::SpaceBar);
	OnFoot->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
	OnFoot->MapKey(Look, EKeys::Gamepad_Right2D);
	OnFoot->MapKey(Use, EKeys::E);
	OnFoot->MapKey(Wave, EKeys::G);
	// Four keys of one kind on one action form a composite. The row can show only one key per
	// column, so the column becomes read-only and a problem is reported.
	for (const FKey& Key : {EKeys::W, EKeys::A, EKeys::S, EKeys::D})
	{
		OnFoot->MapKey(Move, Key);
	}
	OnFoot->MapKey(Chat, EKeys::T);
	// A touch key fits neither column. It must not disturb Jump's two keys or add to the three
	// problems counted below.
	OnFoot->MapKey(Jump, EKeys::Touch1);
	AddProjectContext(OnFoot);
	Connect();

	const TArray<FNorvaSettingsControlRow> Rows = Controls->GetControlRows(true);
	TArray<FString> Names;
	TArray<FString> Categories;
	for (const FNorvaSettingsControlRow& Row : Rows)
	{
		Names.Add(Row.MappingName.ToString());
		Categories.Add(Row.DisplayCategory.ToString());
	}
	// Grouped by category in order of first occurrence; "moving" is "Moving"; no category is
	// its own group headed "General", apart from the category named "General".
	EXPECT_EQ(Names, (TArray<FString>{"Jump", "Use", "Move", "Look", "Wave", "Chat"}));
	// Grouping ignores case, but each row keeps its own spelling of the category, hence "moving"
	// between two rows with "Moving".
	EXPECT_EQ(Categories, (TArray<FString>{"Moving", "moving", "Moving", "Camera", "General", "General"}));

	const FNorvaSettingsControlRow JumpRow = Row("Jump");
	EXPECT_EQ(JumpRow.Action, Jump);
	EXPECT_TRUE(JumpRow.KeyboardMouse.bAvailable);
	EXPECT_FALSE(JumpRow.KeyboardMouse.bReadOnly);
	EXPECT_EQ(JumpRow.KeyboardMouse.CurrentKey, EKeys::SpaceBar);
	EXPECT_EQ(JumpRow.Gamepad.CurrentKey, EKeys::Gamepad_FaceButton_Bottom);
	EXPECT_FALSE(JumpRow.Gamepad.bCustomized);

	// Display names: the action's description, else the mapping name.
	EXPECT_EQ(Row("Use").DisplayName.ToString(), "Use things");
	EXPECT_EQ(Row("Wave").DisplayName.ToString(), "Wave");
	// Composite keys and analog keys are read-only; a column without keys is not available.
	EXPECT_TRUE(Row("Move").KeyboardMouse.bReadOnly);
	EXPECT_TRUE(Row("Look").Gamepad.bReadOnly);
	EXPECT_FALSE(Row("Look").KeyboardMouse.bAvailable);
	EXPECT_FALSE(Row("Look").KeyboardMouse.bReadOnly);

	const TArray<FString> Problems = ProblemMessages();
	// Counts the messages that contain both texts. Case matters, so that a name such as "Use" does
	// not match the ordinary word "use" in a message.
	auto Mentions = [&](const char* Id, const char* Name) {
		return Algo::CountIf(Problems, [&](const FString& M) {
			return M.Find(Id, ESearchCase::CaseSensitive) != INDEX_NONE && M.Find(Name, ESearchCase::CaseSensitive) != INDEX_NONE;
		});
	};
	EXPECT_EQ(Mentions("several keys of one kind", "Move"), 1);
	EXPECT_EQ(Mentions("has no Display Name", "Use"), 1);
	EXPECT_EQ(Mentions("has no Display Name", "Wave"), 1);
	// The total rules out further reports, such as a second one for the same mapping.
	EXPECT_EQ(Problems.Num(), 3);

	// Without the flag nothing is reported.
	Capture.Problems.Empty();
	Capture.Seen.Empty();
	Controls->GetControlRows(false);
	EXPECT_TRUE(Capture.Problems.IsEmpty());
}

// Two project contexts have conflict groups of their own and two later ones have none. Keys count
// as shared only between contexts of the same group, and having no group counts as one group.
TEST_F(FControlsTest, ContextOrderDefaultsAndSharedKeysFollowTheConflictGroups)
{
	Start();
	UInputMappingContext* Vehicle = MakeContext("IMC_Vehicle");
	UInputMappingContext* OnFoot = MakeContext("IMC_OnFoot2");
	UInputMappingContext* Other = MakeContext("IMC_AAA_Other");
	UInputMappingContext* Menu = MakeContext("IMC_Menu");
	UInputAction* Horn = MakeAction("IA_Horn", "Horn", "Horn");
	UInputAction* Jump = MakeAction("IA_Jump2", "Jump", "Jump");
	UInputAction* Crouch = MakeAction("IA_Crouch", "Crouch", "Crouch");
	// Without a mapping name this action is fixed: it gets no row, yet its key can still conflict
	// with that of a row.
	UInputAction* Pause = MakeAction("IA_Pause", nullptr, nullptr, "", "Pause");
	UInputAction* Emote = MakeAction("IA_Emote", "Emote", "Emote");
	UInputAction* Back = MakeAction("IA_Back", "Back", "Back");
	OnFoot->MapKey(Jump, EKeys::SpaceBar);
	OnFoot->MapKey(Crouch, EKeys::C);
	OnFoot->MapKey(Pause, EKeys::P);
	Vehicle->MapKey(Horn, EKeys::SpaceBar);
	// Jump is mapped a second time with another default key, which sets up the report about
	// differing defaults and the odd current key at the end.
	Vehicle->MapKey(Jump, EKeys::J);
	Other->MapKey(Emote, EKeys::C);
	Menu->MapKey(Back, EKeys::C);
	AddProjectContext(OnFoot, "OnFoot");
	AddProjectContext(Vehicle, "Vehicle");
	Connect();
	// Registered by another system, after the project's contexts: they follow them in path order.
	Settings()->RegisterInputMappingContext(Menu);
	// Registered after Menu but listed before it, since IMC_AAA_Other sorts first by path. Emote
	// therefore comes ahead of Back.
	Settings()->RegisterInputMappingContext(Other);

	TArray<FString> Names;
	for (const FNorvaSettingsControlRow& Row : Controls->GetControlRows(true))
	{
		Names.Add(Row.MappingName.ToString());
	}
	// Jump appears once, at its place in the first context, although two contexts map it.
	EXPECT_EQ(Names, (TArray<FString>{"Jump", "Crouch", "Horn", "Emote", "Back"}));

	// Space in two groups is no sharing; C is shared by the two group-less contexts only.
	EXPECT_TRUE(Row("Horn").KeyboardMouse.SharedWith.IsEmpty());
	// Crouch also defaults to C, but its context belongs to the OnFoot group, so Emote and Back do
	// not count.
	EXPECT_TRUE(Row("Crouch").KeyboardMouse.SharedWith.IsEmpty());
	EXPECT_EQ(Texts(Row("Emote").KeyboardMouse.SharedWith), TArray<FString>{"Back"});
	EXPECT_EQ(Texts(Row("Back").KeyboardMouse.SharedWith), TArray<FString>{"Emote"});

	// The Jump row's contexts give different first keys: reported, the first context's key is the default.
	EXPECT_EQ(Row("Jump").KeyboardMouse.DefaultKey, EKeys::SpaceBar);
	const TArray<FString> Problems = ProblemMessages();
	EXPECT_EQ(Algo::CountIf(Problems,
				  [](const FString& M) {
					  return M.Contains("different default keys", ESearchCase::CaseSensitive) && M.Contains("Jump", ESearchCase::CaseSensitive);
				  }),
		1);

	// A fixed mapping in the row's group is named by its action's description.
	SetPlayerKey("Crouch", EKeys::C, EKeys::P);
	EXPECT_EQ(Texts(Row("Crouch").KeyboardMouse.SharedWith), TArray<FString>{"Pause"});
	EXPECT_TRUE(Row("Crouch").KeyboardMouse.bCustomized);
	// Enhanced Input gave Jump the default of the context registered last (J), which the row,
	// going by the first context, sees as the player's choice: the reason for the problem above.
	EXPECT_EQ(Row("Jump").KeyboardMouse.CurrentKey, EKeys::J);
	// One is Crouch, moved from C to P, and the other is Jump, whose current J differs from the
	// row's default Space.
	EXPECT_EQ(Controls->CountCustomizedKeys(), 2);
}

// Three actions, each answerable by a different source: Jump has a row, Fire has no mapping name
// but sits in an applied context, and Map is found only in the project's list.
TEST_F(FControlsTest, KeysForAnActionComeFromRowsThenEnhancedInputThenTheContexts)
{
	Start();
	UInputMappingContext* OnFoot = MakeContext("IMC_Keys");
	UInputMappingContext* Unregistered = MakeContext("IMC_Unregistered");
	UInputAction* Jump = MakeAction("IA_JumpKeys", "Jump", "Jump");
	UInputAction* Fire = MakeAction("IA_Fire");
	UInputAction* Map = MakeAction("IA_Map");
	OnFoot->MapKey(Jump, EKeys::SpaceBar);
	OnFoot->MapKey(Fire, EKeys::LeftMouseButton);
	Unregistered->MapKey(Map, EKeys::M);
	Unregistered->MapKey(Map, EKeys::Gamepad_Special_Left);
	AddProjectContext(OnFoot);
	Connect();
	// Applying the context to the player is what lets Enhanced Input answer for Fire.
	Subsystem()->AddMappingContext(OnFoot, 0);
	// An entry without a context must be skipped when the list is searched.
	GetMutableDefault<UNorvaSettingsProjectSettings>()->MappingContexts.Add({});

	SetPlayerKey("Jump", EKeys::SpaceBar, EKeys::J);
	// The row comes first, so the player's J is returned and not the Space that the context still
	// holds.
	EXPECT_EQ(Controls->GetKeysForAction(Jump, ENorvaSettingsKeyColumn::KeyboardMouse), TArray<FKey>{EKeys::J});
	EXPECT_EQ(Controls->GetKeysForAction(Fire, ENorvaSettingsKeyColumn::KeyboardMouse), TArray<FKey>{EKeys::LeftMouseButton});
	EXPECT_TRUE(Controls->GetKeysForAction(Fire, ENorvaSettingsKeyColumn::Gamepad).IsEmpty());
	// Not applied, not registered: only the project's list knows the context.
	FNorvaSettingsMappingContextEntry Entry;
	Entry.Context = Unregistered;
	GetMutableDefault<UNorvaSettingsProjectSettings>()->MappingContexts.Add(Entry);
	EXPECT_EQ(Controls->GetKeysForAction(Map, ENorvaSettingsKeyColumn::Gamepad), TArray<FKey>{EKeys::Gamepad_Special_Left});
	EXPECT_TRUE(Controls->GetKeysForAction(nullptr, ENorvaSettingsKeyColumn::Gamepad).IsEmpty());

	FKey Default;
	EXPECT_TRUE(NorvaSettings::FindMappingDefaultKey("Jump", ENorvaSettingsKeyColumn::KeyboardMouse, Default));
	// The default comes from the contexts, so the player's change to J does not show here.
	EXPECT_EQ(Default, EKeys::SpaceBar);
	EXPECT_FALSE(NorvaSettings::FindMappingDefaultKey("Jump", ENorvaSettingsKeyColumn::Gamepad, Default));
}

TEST_F(FControlsTest, AContextThatDoesNotLoadIsAnErrorAndTheRestIsRegistered)
{
	Start();
	UInputMappingContext* OnFoot = MakeContext("IMC_Loads");
	UInputAction* Jump = MakeAction("IA_JumpLoads", "Jump", "Jump");
	OnFoot->MapKey(Jump, EKeys::SpaceBar);
	FNorvaSettingsMappingContextEntry Missing;
	Missing.Context = TSoftObjectPtr<UInputMappingContext>(FSoftObjectPath("/Game/Input/IMC_Gone.IMC_Gone"));
	// The broken entry stands ahead of the good one, which proves that a failed load does not end
	// the registration.
	GetMutableDefault<UNorvaSettingsProjectSettings>()->MappingContexts.Add(Missing);
	AddProjectContext(OnFoot);
	Connect();
	ASSERT_EQ(Capture.Problems.Num(), 1);
	EXPECT_EQ(Capture.Problems[0].Severity, int32(EMessageSeverity::Error));
	EXPECT_NE(Capture.Problems[0].Message.ToString().Find("/Game/Input/IMC_Gone.IMC_Gone", ESearchCase::CaseSensitive), INDEX_NONE);
	EXPECT_TRUE(Settings()->IsMappingContextRegistered(OnFoot));
	EXPECT_EQ(Controls->GetControlRows(false).Num(), 1);
}

// A save that finds no player input stays pending, and a later flush carries it out exactly once.
TEST_F(FControlsTest, ASaveWithoutAPlayerInputIsRetriedLater)
{
	Start();
	APlayerController* Controller = Loop.GetFirstLocalPlayer()->PlayerController.Get();
	UPlayerInput* PlayerInput = Controller->PlayerInput.Get();
	// Taken away before Connect and put back after the refused save, so that the first flush is
	// the first chance to write.
	Controller->PlayerInput = nullptr;
	Connect();
	EXPECT_FALSE(Controls->SaveKeySettings());
	EXPECT_EQ(Saves.GetSaveCount(), 0);
	Controller->PlayerInput = PlayerInput;
	Controls->FlushPendingSave();
	EXPECT_EQ(Saves.GetSaveCount(), 1);
	Controls->FlushPendingSave();
	EXPECT_EQ(Saves.GetSaveCount(), 1) << "nothing pending any more";
}

// An empty list has two separate causes with a message for each: no context at all, or contexts
// with nothing the player can remap.
TEST_F(FControlsTest, EmptyListsSayWhyWhenAsked)
{
	Start();
	Connect();
	EXPECT_TRUE(Controls->GetControlRows(true).IsEmpty());
	ASSERT_EQ(Capture.Problems.Num(), 1);
	EXPECT_NE(Capture.Problems[0].Message.ToString().Find("no mapping context is registered", ESearchCase::CaseSensitive), INDEX_NONE);
	EXPECT_EQ(Capture.Problems[0].Context.Get(), UNorvaSettingsProjectSettings::Get());

	UInputMappingContext* Fixed = MakeContext("IMC_OnlyFixed");
	Fixed->MapKey(MakeAction("IA_Fixed", nullptr, nullptr, "", "Pause"), EKeys::P);
	// Registered without another Connect, so the next query has to look at the contexts afresh.
	Settings()->RegisterInputMappingContext(Fixed);
	EXPECT_TRUE(Controls->GetControlRows(true).IsEmpty());
	// Capture keeps the first problem, so the new one is at index 1.
	ASSERT_EQ(Capture.Problems.Num(), 2);
	EXPECT_NE(Capture.Problems[1].Message.ToString().Find("have no player-mappable key", ESearchCase::CaseSensitive), INDEX_NONE);
	EXPECT_EQ(Capture.Problems[1].Severity, int32(EMessageSeverity::Warning));
}
