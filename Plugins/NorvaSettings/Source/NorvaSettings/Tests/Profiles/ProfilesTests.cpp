// Profiles: name cleaning, reading the list from a hand-edited file, several
// local players sharing the list, switching with waiting changes applied or
// discarded, values kept elsewhere, deleting, refusals while a confirmation
// is open, and the key mappings a profile carries.

#include "Support/SettingsModelTestFixture.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Profiles/NorvaSettingsProfiles.h"

#include <climits>

namespace
{
using EWaiting = ENorvaSettingsProfileWaiting;
constexpr ENorvaSettingScope PerPlayer = ENorvaSettingScope::PerPlayer;
constexpr ENorvaSettingApplyMode OnApply = ENorvaSettingApplyMode::OnApply;

/** Controls whose readiness a test decides; they record what the store asked of them. */
struct FTestKeyMappings : INorvaSettingsProfileKeyMappings
{
	// False at first, so a player starts with controls that cannot take or give mappings until the
	// test says so.
	bool bReady = false;
	/** What WriteMappingsToSection stores under "Keys". */
	FString CurrentKeys = TEXT("Jump:Space");
	// One entry for each apply call, including calls made while the controls are not ready.
	TArray<FString> Applied;

	bool AreControlsReady() const override { return bReady; }
	// Refuses without touching the section while not ready; otherwise adds its two entries beside
	// whatever the caller has put there.
	bool WriteMappingsToSection(TMap<FName, FString>& Section) override
	{
		if (!bReady)
		{
			return false;
		}
		Section.Add(FName("KeysSaved"), TEXT("true"));
		Section.Add(FName("Keys"), CurrentKeys);
		return true;
	}
	bool ApplyMappingsFromSection(const TMap<FName, FString>& Section) override
	{
		auto* Found = Section.Find(FName("Keys"));
		Applied.Add(!Found ? FString("<none>") : *Found);
		return bReady;
	}
};

// Must keep its address: the store gets a pointer to Keys and the change handler captures the
// whole struct by reference. Store is declared after Keys, so it is also destroyed before it.
struct FProfilePlayer
{
	ULocalPlayer* Player = nullptr;
	TSharedPtr<FNorvaSettingsModel> Model;
	TUniquePtr<FNorvaSettingsPlayerView> View;
	FTestKeyMappings Keys;
	TUniquePtr<FNorvaSettingsProfileStore> Store;
	int32 ChangedEvents = 0;
};
} // namespace

class FProfilesTest : public FSettingsModelTest
{
protected:
	void SetUp() override
	{
		FSettingsModelTest::SetUp();
		GameInstance.Reset(NewObject<UGameInstance>());
		// One setting for each way a value can behave in a switch: Volume waits for Apply, Invert
		// takes effect at once, and Graphics is saved elsewhere, so profiles must not carry it.
		Volume = Collection.AddSlider("Test.Profiles.Volume", OnApply, 0.5f, PerPlayer);
		Invert = Collection.AddToggle("Test.Profiles.Invert", ENorvaSettingApplyMode::Immediate, false, PerPlayer);
		Graphics = Collection.AddChoice("Test.Profiles.Graphics", {"Low", "High"}, OnApply, PerPlayer);
		B(Graphics)->bSavedElsewhere = true;
		B(Graphics)->EngineValue = FString("Low");
	}

	void TearDown() override
	{
		// Stops from the last player to the first, as StopPlayer removes by index. Names and the
		// game instance are released only afterwards, because running stores still use them.
		while (!Players.IsEmpty())
		{
			StopPlayer(Players.Num() - 1);
		}
		Names.Reset();
		GameInstance.Reset();
		FSettingsModelTest::TearDown();
	}

	void MakeNames(int32 MaxProfiles = 8, int32 NameLength = 24)
	{
		// The list keeps a plain pointer to the current storage and is read once, by Load. A test
		// that replaces MemoryStorage or writes a list by hand must therefore call MakeNames
		// afterwards.
		Names = MakeShared<FNorvaSettingsProfileNames>(MemoryStorage.Get(), FNorvaSettingsProfileLimits{MaxProfiles, NameLength});
		Names->Load();
	}

	/** A new local player with its loaded model, view and started store. */
	FProfilePlayer& StartPlayer()
	{
		// Made on first use, so that a test can write a list or choose other limits before its
		// first player starts.
		if (!Names)
		{
			MakeNames();
		}
		// The reference stays valid when later players make the array grow: only the unique
		// pointers move, not the objects they own.
		FProfilePlayer& P = *Players.Emplace_GetRef(MakeUnique<FProfilePlayer>());
		P.Player = NewObject<ULocalPlayer>(GameInstance.Get());
		const int32 Index = GameInstance->AddLocalPlayer(P.Player, Players.Num() - 1);
		FNorvaSettingsModelConfig Config = MakeConfig(MemoryStorage.Get(), PerPlayer);
		// Each player's model reads and writes a section of its own, chosen by the index the game
		// instance returned.
		Config.StorageKey = PlayerKey(Index);
		P.Model = MakeModelWith(Config);
		P.Model->Load();
		P.View = MakeUnique<FNorvaSettingsPlayerView>(nullptr, P.Model, FName("Windows"), NAME_None);
		P.Store = MakeUnique<FNorvaSettingsProfileStore>(P.Player, Names, P.Model, &P.Keys, MemoryStorage.Get());
		// Bound before Start, so that changes made while the store picks its first profile are
		// counted too.
		P.Store->OnProfilesChanged.AddLambda([&P] { ++P.ChangedEvents; });
		P.Store->Start();
		return P;
	}

	/** The per-player subsystem's stop: model first, then the store. */
	void StopPlayer(int32 Index)
	{
		FProfilePlayer& P = *Players[Index];
		// The view goes first because it holds the model. The store is then stopped and freed
		// while its player, model and mappings still exist.
		P.View.Reset();
		P.Model->Shutdown();
		P.Store->Stop();
		P.Store.Reset();
		P.Model.Reset();
		GameInstance->RemoveLocalPlayer(P.Player);
		// Destroys the struct, so P and every reference a test holds to this player end here.
		// Players with higher indexes move down by one.
		Players.RemoveAt(Index);
	}

	TArray<FString> NameList() const
	{
		TArray<FString> List;
		for (const FNorvaSettingsProfileNames::FRecord& Record : Names->GetProfiles())
		{
			List.Add(Record.Id.ToString() + "=" + Record.Name);
		}
		return List;
	}

	// Holds the setting values alone; a profile's key mappings are in the companion section that
	// ToMeta names.
	FValues ProfileSection(const FString& Id) const { return ReadSection(MemoryStorage.Get(), FNorvaSettingsProfileNames::ProfileKey(FName(Id))); }

	static FString ValueOf(const FProfilePlayer& P, const UNorvaSetting* Setting)
	{
		FString Value;
		return P.Model->GetValue(Setting, Value) ? Value : FString("<none>");
	}

	// Writes behind the back of a loaded list, which does not see it until MakeNames loads again.
	void WriteList(const FValues& Values) { MemoryStorage->WriteSection(FNorvaSettingsProfileNames::ListKey(), Values); }

	TStrongObjectPtr<UGameInstance> GameInstance;
	TSharedPtr<FNorvaSettingsProfileNames> Names;
	TArray<TUniquePtr<FProfilePlayer>> Players;
	UNorvaSettingSlider* Volume = nullptr;
	UNorvaSettingToggle* Invert = nullptr;
	UNorvaSettingChoice* Graphics = nullptr;
};

// ---------------------------------------------------------------------------
// Names

TEST(ProfileNamesTest, CleaningCountsCodePoints)
{
	struct FCase
	{
		FString In;
		int32 Max;
		FString Out;
	};
	const FString Smile = "\xF0\x9F\x98\x80"; // one code point, two UTF-16 units
	const FString Replaced = "\xEF\xBF\xBD";   // what an invalid sequence becomes
	// The length counts code points, and the cut comes before the last trim: "Ab  cdef" at 4 gives
	// "Ab  " and then "Ab". A maximum of 0 means no limit. Some literals are split in two because
	// a hex escape would otherwise swallow the following "a" as another digit.
	const TArray<FCase> Cases = {
		{"  Anna  ", 24, "Anna"},
		{"[A]<n>(n){a}\"'`", 24, "Anna"},
		{"Tab\there\x7F\xC2\x85", 24, "Tabhere"},
		{"[]()", 24, ""},
		{"Abcdef", 3, "Abc"},
		{"Ab  cdef", 4, "Ab"},
		{"Ab" + Smile + "cd", 3, "Ab" + Smile},
		{Smile + Smile + Smile, 2, Smile + Smile},
		{"Jos\xC3\xA9 Mar\xC3\xAD" "a", 5, "Jos\xC3\xA9"},
		{"Long name", 0, "Long name"},
		// Invalid UTF-8 is replaced before the cleaning, so no control character is put together from its pieces.
		{"\x03\x02\xC2\xC2\x98\x80", 24, Replaced + Replaced},
		{"Ann\xE2\x80" "a\xFF", 24, "Ann" + Replaced + "a" + Replaced},
		{" \xC0\xAF ", 1, Replaced},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(NorvaSettings::CleanProfileName(Case.In, Case.Max), Case.Out) << Case.In << " / " << Case.Max;
		// A stored name is cleaned again when the list is loaded, so a second cleaning must not
		// change it.
		EXPECT_EQ(NorvaSettings::CleanProfileName(Case.Out, Case.Max), Case.Out) << "cleaning twice is cleaning once: " << Case.In;
	}
	EXPECT_TRUE(NorvaSettings::AreProfileNamesEqual(" ANNA", "anna "));
	EXPECT_FALSE(NorvaSettings::AreProfileNamesEqual("\xC3\x89mile", "\xC3\xA9mile")) << "only ASCII letters fold";
}

TEST_F(FProfilesTest, ListLoadKeepsOnlyCanonicalKeysInNumberOrder)
{
	// Only plain decimal numbers from 1 up count as profiles, so "01", "+2", "0", "-4" and "x" are
	// dropped. Number 2 is dropped as well, because its name has nothing left after cleaning.
	WriteList({{FName("3"), "Carla"},
		{FName("1"), "Anna"},
		{FName("01"), "Leading zero"},
		{FName("+2"), "Signed"},
		{FName("0"), "Zero"},
		{FName("-4"), "Negative"},
		{FName("x"), "Word"},
		{FName("2"), " [()] "},
		{FName("5"), "anna"},
		{FName("6"), "Anna 2"},
		{FName("LastId"), "7"}});
	MakeNames();
	// 5 repeats 1's name; 6's own name is then taken by 5's, so it gets a number too.
	EXPECT_EQ(NameList(), TArray<FString>({"1=Anna", "3=Carla", "5=anna 2", "6=Anna 2 2"}));
	// The stored counter, not the highest profile number 6, decides the next number, which is 8.
	EXPECT_EQ(Names->GetLastId(), 7);
	EXPECT_EQ(Names->Add("New"), FName("8"));
}

TEST_F(FProfilesTest, ListLoadLimitsAndRepairsHandEditedCounters)
{
	struct FCase
	{
		const char* Label;
		FValues List;
		int32 MaxProfiles;
		int32 NameLength;
		TArray<FString> Expected;
		FString NextId;
	};
	// With a maximum of 2, profile 9 is dropped but its number still counts, so the next is 10.
	// 2147483647 is the largest int32 and has no successor, so the search restarts at the smallest
	// free number. At length 6 "abcdef" is cut to four letters to make room for " 2".
	const TArray<FCase> Cases = {
		{"the maximum count takes the lowest numbers", {{FName("4"), "D"}, {FName("2"), "B"}, {FName("9"), "I"}}, 2, 24, {"2=B", "4=D"}, "10"},
		{"a LastId past every profile", {{FName("1"), "A"}, {FName("LastId"), "7"}}, 8, 24, {"1=A"}, "8"},
		{"a LastId that is no number", {{FName("2"), "A"}, {FName("LastId"), "many"}}, 8, 24, {"2=A"}, "3"},
		{"a spent counter reuses the smallest free number", {{FName("1"), "A"}, {FName("LastId"), "2147483647"}}, 8, 24, {"1=A"}, "2"},
		{"a profile at the top number", {{FName("2147483647"), "Top"}}, 8, 24, {"2147483647=Top"}, "1"},
		{"a repeated name stays within the name length", {{FName("1"), "Abcdef"}, {FName("2"), "abcdef"}}, 8, 6, {"1=Abcdef", "2=abcd 2"}, "3"},
	};
	for (const FCase& Case : Cases)
	{
		// Every case gets an empty storage, so no list or counter carries over from the one
		// before.
		MemoryStorage.Reset(NewObject<UNorvaSettingsMemoryStorage>());
		WriteList(Case.List);
		MakeNames(Case.MaxProfiles, Case.NameLength);
		EXPECT_EQ(NameList(), Case.Expected) << Case.Label;
		EXPECT_EQ(Names->Add("New").ToString(), Case.NextId) << Case.Label;
		// Add has already written the list to the storage; no separate save is needed.
		EXPECT_EQ(ReadSection(MemoryStorage.Get(), FNorvaSettingsProfileNames::ListKey()).Contains(FName(Case.NextId)), 1u) << Case.Label;
	}
}

TEST_F(FProfilesTest, UniqueNamesKeepTheirNumberWithinTheLength)
{
	WriteList({{FName("1"), "Profile 1"}, {FName("2"), "Profile 2"}, {FName("3"), "Pro 3"}});
	MakeNames(8, 5);
	// "Profile 1" and "Profile 2" both shorten to "Profi". The second then gives up more letters
	// so that its number fits in five: "Pro 2".
	EXPECT_EQ(NameList(), TArray<FString>({"1=Profi", "2=Pro 2", "3=Pro 3"}));
	EXPECT_EQ(Names->MakeUniqueName("Profile {0}", 1), "Pro 1");
	// "Pro 3" is taken, so the count goes on from the given number to 4.
	EXPECT_EQ(Names->MakeUniqueName("Pro {0}", 3), "Pro 4");
	EXPECT_EQ(Names->MakeUniqueName("X{0}", -5), "X1") << "the first number is at least 1";
}

TEST_F(FProfilesTest, AUniqueNameIsNeverTakenInTheFormItIsStored)
{
	WriteList({{FName("1"), "Anna 1"}});
	MakeNames();
	// "(Anna) 1" looks free as text but would be stored as "Anna 1", which is taken.
	EXPECT_EQ(Names->MakeUniqueName("(Anna) {0}", 1), "Anna 2") << "checked as it is stored, cleaned";
	EXPECT_EQ(Names->MakeUniqueName("  Bo {0}  ", 1), "Bo 1");

	// A length that leaves no room to tell the numbers apart gives no name rather than a taken one.
	FValues Digits;
	// With a length of 1 the number fills the whole name. "1" to "9" are taken here and "10" no
	// longer fits, while the maximum of 20 profiles keeps the count limit out of it.
	for (int32 Number = 1; Number <= 9; ++Number)
	{
		Digits.Add(FName(FString::FromInt(Number)), FString::FromInt(Number));
	}
	MemoryStorage.Reset(NewObject<UNorvaSettingsMemoryStorage>());
	WriteList(Digits);
	MakeNames(20, 1);
	EXPECT_EQ(Names->MakeUniqueName("Profile {0}", 1), "");
	// Add refuses the empty name, so a caller can pass the result on without checking it first.
	EXPECT_EQ(Names->Add(Names->MakeUniqueName("Profile {0}", 1)), NAME_None);
}

// ---------------------------------------------------------------------------
// Players

TEST_F(FProfilesTest, EachPlayerStartsOnAProfileOfItsOwn)
{
	FProfilePlayer& First = StartPlayer();
	FProfilePlayer& Second = StartPlayer();
	EXPECT_EQ(NameList(), TArray<FString>({"1=Player 1", "2=Player 2"}));
	EXPECT_EQ(First.Store->GetActiveProfileId(), FName("1"));
	EXPECT_EQ(Second.Store->GetActiveProfileId(), FName("2"));
	// The active profile's number is kept in the player's own companion section, where the next
	// start finds it.
	EXPECT_EQ(ReadSection(MemoryStorage.Get(), PlayerKey(1).ToMeta()).FindChecked(FName("Profile")), "2");
	EXPECT_GE(First.ChangedEvents, 1);

	TArray<FNorvaSettingsProfileInfo> Rows;
	First.Store->GetProfiles(Rows);
	ASSERT_EQ(Rows.Num(), 2);
	EXPECT_TRUE(Rows[0].bActive);
	// InUseByPlayer counts players from 1 and is 0 on the asking player's own row; the second
	// player, index 1, shows as 2.
	EXPECT_EQ(Rows[0].InUseByPlayer, 0);
	EXPECT_FALSE(Rows[1].bActive);
	EXPECT_EQ(Rows[1].InUseByPlayer, 2);
	EXPECT_EQ(First.Store->GetActiveProfile().Name.ToString(), "Player 1");

	EXPECT_FALSE(First.Store->Switch(FName("2"), EWaiting::Apply)) << "in use by the second player";
	EXPECT_FALSE(First.Store->Switch(FName("1"), EWaiting::Apply)) << "already active";
	EXPECT_FALSE(First.Store->Switch(FName("9"), EWaiting::Apply)) << "unknown";
	EXPECT_FALSE(First.Store->Rename(FName("2"), "Mine"));
	EXPECT_FALSE(First.Store->CanDelete(FName("2")));

	// A player that is gone frees its profile without giving it back.
	Second.Player->MarkAsGarbage();
	EXPECT_TRUE(First.Store->Switch(FName("2"), EWaiting::Apply));
	StopPlayer(1);
}

TEST_F(FProfilesTest, PlayersWhoseDefaultNamesShortenAlikeGetNamesOfTheirOwn)
{
	// "Player 1" cut to six letters and trimmed is "Player". For the second player that name is
	// taken, so the numbered "Profile" name is used, cut to "Prof 1" to keep its number.
	MakeNames(8, 6);
	StartPlayer();
	StartPlayer();
	EXPECT_EQ(NameList(), TArray<FString>({"1=Player", "2=Prof 1"})) << "\"Player 1\" and \"Player 2\" both keep six letters";
}

TEST_F(FProfilesTest, StartTakesTheStoredThenTheNamedThenAFreeProfile)
{
	// The first player's profile named for the second player: the second takes a new one.
	FProfilePlayer& First = StartPlayer();
	ASSERT_TRUE(First.Store->Rename(FName("1"), "Player 2"));
	FProfilePlayer& Second = StartPlayer();
	// "Player 2" is the second player's default name, but that profile is in use and the name
	// taken, so the new profile falls back to "Profile 1".
	EXPECT_EQ(NameList(), TArray<FString>({"1=Player 2", "2=Profile 1"}));
	EXPECT_EQ(Second.Store->GetActiveProfileId(), FName("2"));
	StopPlayer(1);
	StopPlayer(0);

	// The stored profile wins at the next start; its values are already in the player's section.
	FProfilePlayer& Again = StartPlayer();
	EXPECT_EQ(Again.Store->GetActiveProfileId(), FName("1"));
	StopPlayer(0);

	// With the list full and nothing named for the player, the first free profile is taken and loaded.
	MemoryStorage.Reset(NewObject<UNorvaSettingsMemoryStorage>());
	WriteList({{FName("1"), "Anna"}, {FName("2"), "Bert"}});
	// Differs from the default 0.5, which proves that the profile's values were loaded and not
	// just its number taken.
	MemoryStorage->WriteSection(FNorvaSettingsProfileNames::ProfileKey(FName("1")), {{Volume->Tag.GetTagName(), "0.9"}});
	MakeNames(2);
	FProfilePlayer& Full = StartPlayer();
	EXPECT_EQ(Full.Store->GetActiveProfileId(), FName("1"));
	EXPECT_EQ(ValueOf(Full, Volume), "0.9");
	FProfilePlayer& Other = StartPlayer();
	EXPECT_EQ(Other.Store->GetActiveProfileId(), FName("2"));
	FProfilePlayer& Third = StartPlayer();
	EXPECT_TRUE(Third.Store->GetActiveProfileId().IsNone()) << "every profile taken and the limit reached";
	EXPECT_EQ(Third.Store->Create("Mine", EWaiting::Apply), NAME_None);
}

// ---------------------------------------------------------------------------
// Switching

TEST_F(FProfilesTest, SwitchAppliesOrDiscardsWaitingChanges)
{
	FProfilePlayer& P = StartPlayer();
	// Create also makes the new profile the active one, so the changes below belong to profile 2.
	const FName Second = P.Store->Create("Second", EWaiting::Apply);
	ASSERT_EQ(Second, FName("2"));
	EXPECT_EQ(P.Store->GetActiveProfileId(), Second);

	ASSERT_TRUE(P.Model->SetValue(Volume, "0.8"));
	ASSERT_TRUE(P.Model->SetValue(Invert, "true"));
	EXPECT_EQ(P.Store->CountWaitingChanges(), 1) << "the Immediate toggle is already in effect";
	// The waiting 0.8 is applied and saved into profile 2 before profile 1 is loaded. Profile 1
	// has stored neither value, so both settings go back to their defaults.
	ASSERT_TRUE(P.Store->Switch(FName("1"), EWaiting::Apply));
	EXPECT_EQ(ValueOf(P, Volume), "0.5");
	EXPECT_EQ(ValueOf(P, Invert), "false");
	EXPECT_EQ(ProfileSection("2").FindChecked(Volume->Tag.GetTagName()), "0.8");
	EXPECT_EQ(ProfileSection("2").FindChecked(Invert->Tag.GetTagName()), "true");
	EXPECT_EQ(B(Volume)->EngineValue, FString("0.5")) << "the profile's value reached the engine";

	ASSERT_TRUE(P.Model->SetValue(Volume, "0.2"));
	ASSERT_TRUE(P.Store->Switch(Second, EWaiting::Discard));
	EXPECT_EQ(ProfileSection("1").Contains(Volume->Tag.GetTagName()), 0u) << "the discarded value is lost";
	EXPECT_EQ(ValueOf(P, Volume), "0.8");
	EXPECT_EQ(ValueOf(P, Invert), "true");
	EXPECT_EQ(P.Store->CountWaitingChanges(), 0);
	// The player's own section follows the active profile, so a later start finds the values
	// there.
	EXPECT_EQ(ReadSection(MemoryStorage.Get(), PlayerKey(0)).FindChecked(Volume->Tag.GetTagName()), "0.8");

	// Stopping keeps the latest values in the active profile.
	ASSERT_TRUE(P.Model->SetValue(Volume, "0.3"));
	// Applied before the stop, so that 0.3 is a value in effect and no longer a waiting change.
	P.Model->Apply({}, nullptr, false);
	StopPlayer(0);
	EXPECT_EQ(ProfileSection("2").FindChecked(Volume->Tag.GetTagName()), "0.3");
}

TEST_F(FProfilesTest, ValuesKeptElsewhereStayAcrossSwitches)
{
	FProfilePlayer& P = StartPlayer();
	ASSERT_TRUE(P.Model->SetValue(Graphics, "High"));
	P.Model->Apply({}, nullptr, false);
	ASSERT_NE(P.Store->Create("Second", EWaiting::Apply), NAME_None);
	EXPECT_EQ(ValueOf(P, Graphics), "High");
	// Forgets the calls made by the apply above; the count below then covers the switch alone.
	B(Graphics)->ClearCalls();
	ASSERT_TRUE(P.Store->Switch(FName("1"), EWaiting::Apply));
	EXPECT_EQ(ValueOf(P, Graphics), "High");
	EXPECT_EQ(B(Graphics)->EngineValue, FString("High"));
	EXPECT_EQ(B(Graphics)->CountCalls("ApplyValue"), 0) << "a profile never carries it";
	EXPECT_EQ(ProfileSection("2").Contains(Graphics->Tag.GetTagName()), 0u);
}

TEST_F(FProfilesTest, DeletingTheActiveProfileSwitchesFirst)
{
	FProfilePlayer& P = StartPlayer();
	EXPECT_FALSE(P.Store->CanDelete(FName("1"))) << "the only profile";
	EXPECT_FALSE(P.Store->DeleteProfile(P.View.Get(), FName("1")));

	ASSERT_EQ(P.Store->Create("Second", EWaiting::Apply), FName("2"));
	ASSERT_TRUE(P.Model->SetValue(Volume, "0.7"));
	// Profile 2 is active, so the store first switches to profile 1, dropping the waiting 0.7, and
	// then removes the list entry and the values of profile 2.
	ASSERT_TRUE(P.Store->DeleteProfile(P.View.Get(), FName("2")));
	EXPECT_EQ(P.Store->GetActiveProfileId(), FName("1"));
	EXPECT_EQ(ValueOf(P, Volume), "0.5") << "waiting changes are discarded";
	EXPECT_EQ(NameList(), TArray<FString>({"1=Player 1"}));
	EXPECT_TRUE(ProfileSection("2").IsEmpty());
	EXPECT_FALSE(P.Store->Switch(FName("2"), EWaiting::Apply));
	EXPECT_EQ(P.Store->Create("Third", EWaiting::Apply), FName("3")) << "numbers are never reused";
}

TEST_F(FProfilesTest, NothingMovesWhileAConfirmationIsOpen)
{
	Volume->bNeedsConfirmation = true;
	FProfilePlayer& P = StartPlayer();
	ASSERT_EQ(P.Store->Create("Second", EWaiting::Apply), FName("2"));
	ASSERT_TRUE(P.Model->SetValue(Volume, "0.9"));
	// Applying through the view opens the confirmation, which stays pending until it is answered
	// below.
	ASSERT_TRUE(P.View->ApplySettings());
	ASSERT_TRUE(P.View->IsConfirmationPending());

	EXPECT_EQ(P.Store->CreateProfile(P.View.Get(), "Third", EWaiting::Apply), NAME_None);
	EXPECT_FALSE(P.Store->SwitchProfile(P.View.Get(), FName("1"), EWaiting::Apply));
	EXPECT_FALSE(P.Store->DeleteProfile(P.View.Get(), FName("2")));
	// CanDelete gets no view and refuses all the same, so a pending confirmation is known to the
	// store without one.
	EXPECT_FALSE(P.Store->CanDelete(FName("2")));
	EXPECT_EQ(NameList().Num(), 2);
	EXPECT_EQ(P.Store->GetActiveProfileId(), FName("2"));

	ASSERT_TRUE(P.View->ConfirmSettings());
	// The same call as above now succeeds, so the open confirmation was the only obstacle. The
	// number 3 shows that the refused attempt used none up.
	EXPECT_EQ(P.Store->CreateProfile(P.View.Get(), "Third", EWaiting::Apply), FName("3"));
}

TEST_F(FProfilesTest, CreateAndRenameRefuseBadNames)
{
	FProfilePlayer& P = StartPlayer();
	EXPECT_EQ(P.Store->Create("  player 1 ", EWaiting::Apply), NAME_None) << "taken, ignoring case and spaces";
	// Nothing is left of this name after cleaning, and an empty name is refused.
	EXPECT_EQ(P.Store->Create("<>", EWaiting::Apply), NAME_None);
	EXPECT_EQ(P.Store->Create(" Anna ", EWaiting::Apply), FName("2"));
	EXPECT_FALSE(P.Store->Rename(FName("2"), "PLAYER 1"));
	EXPECT_FALSE(P.Store->Rename(FName("2"), "``"));
	EXPECT_TRUE(P.Store->Rename(FName("2"), "anna")) << "its own name in another case";
	EXPECT_TRUE(Names->IsNameTaken("ANNA"));
	// The second argument leaves one profile out of the search, which is what lets a profile
	// change just the letter case of its own name.
	EXPECT_FALSE(Names->IsNameTaken("anna", FName("2")));
	EXPECT_EQ(NameList(), TArray<FString>({"1=Player 1", "2=anna"}));
	EXPECT_EQ(ReadSection(MemoryStorage.Get(), FNorvaSettingsProfileNames::ListKey()).FindChecked(FName("2")), "anna");
}

// ---------------------------------------------------------------------------
// Key mappings

TEST_F(FProfilesTest, KeyMappingsWaitForTheControlsAndTravelWithTheProfile)
{
	FProfilePlayer& P = StartPlayer();
	ASSERT_EQ(P.Store->Create("Second", EWaiting::Apply), FName("2"));
	EXPECT_TRUE(P.Store->IsMappingsPending()) << "a new profile holds default keys, not applied yet";
	EXPECT_TRUE(P.Keys.Applied.IsEmpty());

	P.Keys.bReady = true;
	P.Store->SyncStoredMappings();
	EXPECT_FALSE(P.Store->IsMappingsPending());
	EXPECT_EQ(P.Keys.Applied, TArray<FString>({""}));

	// Profile 1 has no record yet: leaving 2 records 2's keys, entering 1 leaves the keys as they are.
	P.Keys.CurrentKeys = "Jump:Enter";
	ASSERT_TRUE(P.Store->Switch(FName("1"), EWaiting::Apply));
	EXPECT_EQ(ReadSection(MemoryStorage.Get(), FNorvaSettingsProfileNames::ProfileKey(FName("2")).ToMeta()).FindChecked(FName("Keys")), "Jump:Enter");
	// Still the one call from the sync above: a switch to a profile without recorded keys applies
	// nothing.
	EXPECT_EQ(P.Keys.Applied.Num(), 1);
	P.Store->SyncStoredMappings();
	EXPECT_EQ(ReadSection(MemoryStorage.Get(), FNorvaSettingsProfileNames::ProfileKey(FName("1")).ToMeta()).FindChecked(FName("Keys")), "Jump:Enter")
		<< "the first sync records the keys of a profile that has none";

	// Profile 2 has recorded keys and the controls are ready, so this switch applies them at once,
	// without a sync.
	ASSERT_TRUE(P.Store->Switch(FName("2"), EWaiting::Apply));
	EXPECT_EQ(P.Keys.Applied.Last(), "Jump:Enter");
}
