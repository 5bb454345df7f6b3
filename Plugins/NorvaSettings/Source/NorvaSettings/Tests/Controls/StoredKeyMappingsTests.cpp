/*
 * Checks how customized keys are turned into section text and back, and how a controls object
 * fills such a record from its profiles and applies one to them. The first tests need only the
 * text functions. The fixture adds three mappings and a second key profile, and its tests go
 * through the controls object, directly or through the interface for profiles. Reset comes last in
 * a test, because the controls refuse to write or apply records after it.
 */
#include "Controls/ControlsTestFixture.h"

namespace
{
// Builds one expected or input entry. An empty device becomes NAME_None, which is also what
// reading an empty device field gives, so entries built here compare equal to entries that were
// read.
FNorvaSettingsStoredKey Stored(const char* Profile, const char* Name, uint8 Slot, const FKey& Key, const char* Device = "")
{
	FNorvaSettingsStoredKey Out;
	Out.ProfileId = Profile;
	Out.MappingName = FName(Name);
	Out.Slot = Slot;
	Out.HardwareDeviceId = *Device ? FName(Device) : NAME_None;
	Out.Key = Key;
	return Out;
}

TMap<FName, FString> SectionWithKeys(const FString& Keys)
{
	// The flag has to be there: without KeysSaved the reader rejects the section and Keys would
	// never be parsed.
	return {{"KeysSaved", "true"}, {"Keys", Keys}};
}
} // namespace

TEST(StoredKeyMappingsTextTest, RecordsRoundTripThroughTheSectionWithEscapedIds)
{
	FNorvaSettingsStoredKeyMappings Record;
	// This id contains both separators of the Keys text, ':' between fields and '|' between
	// entries. ControlPreset holds nothing but the id, so there it stays unescaped.
	Record.ActiveProfileId = "Pro:file|1";
	Record.Keys = {Stored("Pro:file|1", "Move,Forward", 0, EKeys::Z), Stored("100%", "Jump", 2, EKeys::Gamepad_FaceButton_Top, "DualSense")};
	Record.SwapText = "Pro%3Afile%7C1:1:Move%2CForward";
	TMap<FName, FString> Section;
	NorvaSettings::WriteStoredMappingsToSection(Record, Section);
	EXPECT_EQ(Section.FindOrAdd("KeysSaved"), "true");
	EXPECT_EQ(Section.FindOrAdd("ControlPreset"), "Pro:file|1");
	// The comma in Move,Forward stays plain here because commas separate nothing in this text.
	// KeySwaps lists names with commas, so there it has to be %2C. The percent sign is escaped
	// too: "100%" becomes "100%25", or it could not be told from an escape.
	EXPECT_EQ(Section.FindOrAdd("Keys"), "Pro%3Afile%7C1:Move,Forward:0::Z|100%25:Jump:2:DualSense:Gamepad_FaceButton_Top");
	EXPECT_EQ(Section.FindOrAdd("KeySwaps"), Record.SwapText);

	FNorvaSettingsStoredKeyMappings Read;
	ASSERT_TRUE(NorvaSettings::ReadStoredMappingsFromSection(Section, Read));
	EXPECT_TRUE(Read == Record);
	EXPECT_EQ(Read.Keys[0].HardwareDeviceId, NAME_None);

	// The flag ignores case, but other words for yes do not count. Read still holds two keys from
	// the last success, so the empty check shows that a failed read also clears its output.
	Section.Add("KeysSaved", "TRUE");
	EXPECT_TRUE(NorvaSettings::ReadStoredMappingsFromSection(Section, Read));
	Section.Add("KeysSaved", "yes");
	EXPECT_FALSE(NorvaSettings::ReadStoredMappingsFromSection(Section, Read));
	EXPECT_TRUE(Read.Keys.IsEmpty());
	EXPECT_FALSE(NorvaSettings::ReadStoredMappingsFromSection({}, Read));
}

TEST(StoredKeyMappingsTextTest, SlotsAreClampedAndMalformedKeysSkipped)
{
	struct FCase
	{
		const char* Keys;
		TArray<int32> Slots;
	};
	// An empty or negative slot reads as 0, and 300 stops at 255, the largest uint8, instead of
	// wrapping to 44. Slot text is unescaped first, so %31 is 1, and " 7x" gives its leading
	// number. An entry needs exactly five fields and a known key: in the sixth row the first four
	// entries fail this and only the one with slot 4 remains.
	const TArray<FCase> Cases = {
		{"P:Jump:0::A", {0}},
		{"P:Jump:-3::A", {0}},
		{"P:Jump:::A", {0}},
		{"P:Jump:300::A", {255}},
		{"P:Jump: 7x::A", {7}},
		{"P:Jump:1::NoSuchKey|P:Jump:1::|P:Jump:1:A|P:Jump:1:::A|P:Jump:4::B", {4}},
		{"||P:Jump:%31::C||", {1}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Keys);
		FNorvaSettingsStoredKeyMappings Read;
		// A bad entry is dropped by itself; the read as a whole still succeeds.
		ASSERT_TRUE(NorvaSettings::ReadStoredMappingsFromSection(SectionWithKeys(Case.Keys), Read));
		TArray<int32> Slots;
		for (const FNorvaSettingsStoredKey& Key : Read.Keys)
		{
			Slots.Add(Key.Slot);
		}
		EXPECT_EQ(Slots, Case.Slots);
	}
}

class FStoredKeyMappingsTest : public FControlsTest
{
protected:
	// Connect runs after the context and the second profile are set up, so the controls start with
	// both in place. The names "Move,Forward" and "Lefty:1" contain separators on purpose, which
	// takes these tests through the escaping.
	void SetUp() override
	{
		FControlsTest::SetUp();
		Start();
		UInputMappingContext* OnFoot = MakeContext("IMC_Stored");
		OnFoot->MapKey(MakeAction("IA_TJump", "Jump", "Jump"), EKeys::SpaceBar);
		OnFoot->MapKey(MakeAction("IA_TMove", "Move,Forward", "Forward"), EKeys::W);
		OnFoot->MapKey(MakeAction("IA_TLook", "Look", "Look", "", "", EInputActionValueType::Axis2D), EKeys::Gamepad_Right2D);
		AddProjectContext(OnFoot);
		FPlayerMappableKeyProfileCreationArgs Args;
		Args.ProfileIdentifier = "Lefty:1";
		// The default profile stays the active one; later checks on the active profile and on Row
		// start from that.
		Args.bSetAsCurrentProfile = false;
		Settings()->CreateNewKeyProfile(Args);
		Connect();
	}
};

TEST_F(FStoredKeyMappingsTest, SwapTextsRoundTripAndMalformedEntriesAreSkipped)
{
	Controls->ReadSwapText("Lefty%3A1:3:Move%2CForward,Look|InputUserSettings.Profiles.Default:2:");
	// Profile ids are found whatever their case.
	ASSERT_NE(Controls->FindSwapState("lefty:1"), nullptr);
	EXPECT_EQ(Controls->FindSwapState("Lefty:1")->SwapMask, 3);
	EXPECT_EQ(Controls->FindSwapState("Lefty:1")->CoveredMappings, (TSet<FName>{"Move,Forward", "Look"}));
	// Profiles and mapping names come out in alphabetical order, not in the order read, so equal
	// states give equal texts.
	EXPECT_EQ(Controls->WriteSwapText(), "InputUserSettings.Profiles.Default:2:|Lefty%3A1:3:Look,Move%2CForward");

	struct FCase
	{
		const char* Text;
		FString Written;
	};
	// Masks 0, 4 and -1 are refused, while 1 to 3 are kept. An empty profile id or a wrong number
	// of fields drops the entry, and an empty name between commas is ignored. For ids that differ
	// only in case, the first spelling stays, the names are joined and the later mask replaces the
	// earlier one: 1 then 2 gives 2, not 3.
	const TArray<FCase> Cases = {
		{"A:0:X|B:4:Y|C:-1:Z", ""},
		{"A:3:", "A:3:"},
		{"A: +2:X,,Y", "A:2:X,Y"},
		{":1:X|A:1|A:1:X:Y", ""},
		{"A:1:X|a:2:Y", "A:2:X,Y"},
		{"%25%7C:1:", "%25%7C:1:"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		Controls->ReadSwapText(Case.Text);
		EXPECT_EQ(Controls->WriteSwapText(), Case.Written);
	}
	// The round trip above would also pass if nothing were ever unescaped; finding the state by
	// its plain id rules that out.
	Controls->ReadSwapText("%25%7C:1:");
	EXPECT_NE(Controls->FindSwapState("%|"), nullptr);
}

TEST_F(FStoredKeyMappingsTest, TheRecordHoldsCustomizedKeysOfEveryProfile)
{
	Controls->RebindKey("Jump", ENorvaSettingsKeyColumn::KeyboardMouse, EKeys::J, false);
	FMapPlayerKeyArgs Args;
	Args.MappingName = "Move,Forward";
	Args.NewKey = EKeys::Up;
	Args.ProfileIdString = "Lefty:1";
	FGameplayTagContainer Failure;
	// This goes past the controls to a profile that is not active, so the record has to look
	// beyond the active profile.
	Settings()->MapPlayerKey(Args, Failure);
	ASSERT_TRUE(Failure.IsEmpty());

	FNorvaSettingsStoredKeyMappings Record;
	ASSERT_TRUE(Controls->WriteStoredMappings(Record));
	EXPECT_EQ(Record.ActiveProfileId, "InputUserSettings.Profiles.Default");
	// Mappings still on their default key, such as Look, give no entry.
	ASSERT_EQ(Record.Keys.Num(), 2);
	EXPECT_EQ(Record.Keys[0].ProfileId, "InputUserSettings.Profiles.Default");
	EXPECT_EQ(Record.Keys[0].Key, EKeys::J);
	EXPECT_EQ(Record.Keys[1].ProfileId, "Lefty:1");
	EXPECT_EQ(Record.Keys[1].MappingName, FName("Move,Forward"));

	Controls->Reset();
	EXPECT_FALSE(Controls->WriteStoredMappings(Record));
	EXPECT_TRUE(Record.Keys.IsEmpty());
}

TEST_F(FStoredKeyMappingsTest, ApplyingARecordSetsKeysSwapsAndProfileAndAnEqualOneDoesNothing)
{
	TArray<FString> SwapTexts;
	Controls->OnStateChanged = [&](const FString&, const FString& Swaps) { SwapTexts.Add(Swaps); };
	FNorvaSettingsStoredKeyMappings Current;
	Controls->WriteStoredMappings(Current);
	const int32 SavesBefore = Saves.GetSaveCount();
	const int32 ChangesBefore = ChangedCount;
	// True means that the controls now match the record, not that something changed: an equal
	// record causes no save and no notification.
	EXPECT_TRUE(Controls->ApplyStoredMappings(Current));
	EXPECT_EQ(Saves.GetSaveCount(), SavesBefore);
	EXPECT_EQ(ChangedCount, ChangesBefore);
	EXPECT_TRUE(SwapTexts.IsEmpty());

	FNorvaSettingsStoredKeyMappings Record;
	Record.ActiveProfileId = "lefty:1";
	// No profile is called Gone. Its entry is passed over and the rest of the record is still
	// applied.
	Record.Keys = {Stored("Lefty:1", "Jump", 0, EKeys::K), Stored("Gone", "Jump", 0, EKeys::L)};
	Record.SwapText = "Lefty%3A1:1:Jump,Look,Move%2CForward";
	Controls->DesiredSwaps[int32(ENorvaSettingsKeySwap::Sticks)] = true;
	EXPECT_TRUE(Controls->ApplyStoredMappings(Record));
	EXPECT_EQ(Controls->GetActiveProfileId(), "Lefty:1");
	EXPECT_EQ(Row("Jump").KeyboardMouse.CurrentKey, EKeys::K);
	// The swap was applied already (the record says so): the stick stays where the record put it.
	EXPECT_EQ(Row("Look").Gamepad.CurrentKey, EKeys::Gamepad_Right2D);
	// Profile, keys and swaps together cost one save and one change notification.
	EXPECT_EQ(Saves.GetSaveCount(), SavesBefore + 1);
	EXPECT_EQ(ChangedCount, ChangesBefore + 1);
	ASSERT_FALSE(SwapTexts.IsEmpty());
	EXPECT_EQ(SwapTexts.Last(), "Lefty%3A1:1:Jump,Look,Move%2CForward");

	// An empty active profile goes to the default control preset; the old keys are reset.
	Controls->DesiredSwaps[int32(ENorvaSettingsKeySwap::Sticks)] = false;
	EXPECT_TRUE(Controls->ApplyStoredMappings(FNorvaSettingsStoredKeyMappings()));
	EXPECT_EQ(Controls->GetActiveProfileId(), "InputUserSettings.Profiles.Default");
	EXPECT_EQ(Row("Jump").KeyboardMouse.CurrentKey, EKeys::SpaceBar);
	// Jump had its custom key in this profile, which was not active at the end of the last apply.
	// Switching to it shows that the reset reaches inactive profiles too.
	Controls->SetActiveProfile("Lefty:1");
	EXPECT_EQ(Row("Jump").KeyboardMouse.CurrentKey, EKeys::SpaceBar);

	Controls->Reset();
	EXPECT_FALSE(Controls->ApplyStoredMappings(Record));
}

TEST_F(FStoredKeyMappingsTest, TheKeyMapTextGivesTheStoredLayoutAndSwaps)
{
	NorvaSettings::ReadKeyMapText(*Controls, "40C040C", "InputUserSettings.Profiles.Default:1:");
	EXPECT_EQ(Controls->StoredKeyboardLayout, "40C040C");
	ASSERT_NE(Controls->FindSwapState("InputUserSettings.Profiles.Default"), nullptr);
	EXPECT_EQ(Controls->FindSwapState("InputUserSettings.Profiles.Default")->SwapMask, 1);
}

TEST_F(FStoredKeyMappingsTest, AProfileSectionCarriesTheKeysBothWays)
{
	INorvaSettingsProfileKeyMappings& ForProfiles = *Controls;
	EXPECT_TRUE(ForProfiles.AreControlsReady());
	Controls->RebindKey("Jump", ENorvaSettingsKeyColumn::KeyboardMouse, EKeys::J, false);
	// The unrelated entry shows that writing adds to a section and does not replace it.
	TMap<FName, FString> Meta = {{"Other", "kept"}};
	ASSERT_TRUE(ForProfiles.WriteMappingsToSection(Meta));
	EXPECT_EQ(Meta.FindOrAdd("Other"), "kept");
	EXPECT_EQ(Meta.FindOrAdd("KeysSaved"), "true");
	EXPECT_EQ(Meta.FindOrAdd("Keys"), "InputUserSettings.Profiles.Default:Jump:0::J");

	Controls->ResetAllControls();
	EXPECT_EQ(Row("Jump").KeyboardMouse.CurrentKey, EKeys::SpaceBar);
	EXPECT_TRUE(ForProfiles.ApplyMappingsFromSection(Meta));
	EXPECT_EQ(Row("Jump").KeyboardMouse.CurrentKey, EKeys::J);
	// A section without KeysSaved means that nothing was stored, so the keys stay. This differs
	// from applying an empty record, which resets them.
	EXPECT_TRUE(ForProfiles.ApplyMappingsFromSection({}));
	EXPECT_EQ(Row("Jump").KeyboardMouse.CurrentKey, EKeys::J) << "nothing stored: nothing changes";

	Controls->Reset();
	EXPECT_FALSE(ForProfiles.AreControlsReady());
	EXPECT_FALSE(ForProfiles.WriteMappingsToSection(Meta));
	EXPECT_FALSE(ForProfiles.ApplyMappingsFromSection(Meta));
}
