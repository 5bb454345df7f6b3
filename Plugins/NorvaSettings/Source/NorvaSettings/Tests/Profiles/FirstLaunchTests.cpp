// First launch: the finished-version record in the shared storage (read,
// written, reset without writing when absent) and which pages and settings
// are worth showing a player.

#include "Support/SettingsModelTestFixture.h"

#include "Support/CountingTestStorage.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Profiles/NorvaSettingsFirstLaunch.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Module/NorvaSettingsProjectSettings.h"

namespace
{
// FName comparison ignores case, so this finds the entry however its letters were spelt when it
// was stored.
const FName VersionKey("FirstLaunchVersion");

// A default key addresses the section shared by all players, and ToMeta turns it into the
// companion section "NorvaSettings.Shared.Meta", apart from the settings' own values.
FNorvaSettingsStorageKey SharedMeta()
{
	return FNorvaSettingsStorageKey().ToMeta();
}

/** Sets the project's first-launch version for the scope of a test. */
struct FScopedFirstLaunchVersion
{
	// The old version is copied in the initializer list, before the body overwrites it. The class
	// default object is shared by the whole process, so a version left behind would leak into
	// later tests.
	explicit FScopedFirstLaunchVersion(int32 Version)
		: Saved(GetMutableDefault<UNorvaSettingsProjectSettings>()->FirstLaunchVersion)
	{
		GetMutableDefault<UNorvaSettingsProjectSettings>()->FirstLaunchVersion = Version;
	}
	// Scopes may nest because locals are destroyed in reverse order: with 2 and then 3 set, the
	// inner one puts back 2 and the outer one the project's own value.
	~FScopedFirstLaunchVersion() { GetMutableDefault<UNorvaSettingsProjectSettings>()->FirstLaunchVersion = Saved; }
	int32 Saved;
};
} // namespace

TEST(FirstLaunchRecordTest, ReadsOnlyWholeNonNegativeIntegers)
{
	struct FCase
	{
		const char* Label;
		TOptional<FString> Stored; // unset: no key
		int32 Expected;
	};
	// The prefix picks the base: "0x10" reads as 16 and "010" as 8. A text that is not entirely a
	// whole number from 0 up to the int32 maximum counts as 0, the same answer as no record;
	// 4294967296 is 2^32 and so out of range.
	const TArray<FCase> Cases = {
		{"no key", {}, 0},
		{"decimal", FString("2"), 2},
		{"hexadecimal", FString("0x10"), 16},
		{"octal", FString("010"), 8},
		{"negative", FString("-3"), 0},
		{"not a number", FString("done"), 0},
		{"trailing text", FString("2a"), 0},
		{"white space", FString(" 2"), 0},
		{"fraction", FString("2.5"), 0},
		{"past the integer range", FString("4294967296"), 0},
	};
	TStrongObjectPtr<UCountingTestStorage> Storage(NewObject<UCountingTestStorage>());
	EXPECT_EQ(FNorvaSettingsFirstLaunchRecord::ReadVersion(Storage.Get()), 0) << "no section";
	EXPECT_EQ(FNorvaSettingsFirstLaunchRecord::ReadVersion(nullptr), 0);
	for (const FCase& Case : Cases)
	{
		// The unrelated entry makes the section exist in the "no key" case too, which separates a
		// missing key from the missing section checked before the loop.
		TMap<FName, FString> Section = {{FName("Other"), "x"}};
		if (Case.Stored)
		{
			Section.Add(FName("firstlaunchVERSION"), *Case.Stored);
		}
		Storage->WriteSection(SharedMeta(), Section);
		EXPECT_EQ(FNorvaSettingsFirstLaunchRecord::ReadVersion(Storage.Get()), Case.Expected) << Case.Label;
	}
}

TEST(FirstLaunchRecordTest, DueUntilTheProjectVersionIsWritten)
{
	TStrongObjectPtr<UCountingTestStorage> Storage(NewObject<UCountingTestStorage>());
	// A neighbour in the same section: writing or resetting the version has to change its own key
	// and hand the rest back, since WriteSection takes the whole section.
	Storage->WriteSection(SharedMeta(), {{FName("KeepMe"), "1"}});
	{
		// Nothing is recorded yet, so the stored version counts as 0, which is behind 1. The block
		// ends this scope before version 2 is set.
		FScopedFirstLaunchVersion Version(1);
		EXPECT_TRUE(FNorvaSettingsFirstLaunchRecord::IsDue(Storage.Get()));
	}
	FScopedFirstLaunchVersion Version(2);
	FNorvaSettingsFirstLaunchRecord::WriteVersion(Storage.Get(), 2);
	EXPECT_FALSE(FNorvaSettingsFirstLaunchRecord::IsDue(Storage.Get()));
	// The one flush comes from WriteVersion itself; callers need not flush for the record to reach
	// the disk.
	EXPECT_EQ(Storage->Flushes, 1);
	TMap<FName, FString> Section;
	ASSERT_TRUE(Storage->ReadSection(SharedMeta(), Section));
	EXPECT_EQ(Section.FindChecked(VersionKey), "2");
	EXPECT_EQ(Section.FindChecked(FName("KeepMe")), "1");

	// A raised project version makes it due again.
	FScopedFirstLaunchVersion Raised(3);
	EXPECT_TRUE(FNorvaSettingsFirstLaunchRecord::IsDue(Storage.Get()));
}

TEST(FirstLaunchRecordTest, ResetWritesOnlyWhenThereIsARecord)
{
	TStrongObjectPtr<UCountingTestStorage> Storage(NewObject<UCountingTestStorage>());
	FNorvaSettingsFirstLaunchRecord::Reset(Storage.Get());
	FNorvaSettingsFirstLaunchRecord::Reset(nullptr);
	Storage->WriteSection(SharedMeta(), {{FName("KeepMe"), "1"}});
	// The setup's own WriteSection was counted, so only writes are zeroed. Flushes were never
	// zeroed, so the check below covers all three resets: without a section, without a storage and
	// without a version key.
	Storage->Writes = 0;
	FNorvaSettingsFirstLaunchRecord::Reset(Storage.Get());
	EXPECT_EQ(Storage->Writes, 0);
	EXPECT_EQ(Storage->Flushes, 0);

	FNorvaSettingsFirstLaunchRecord::WriteVersion(Storage.Get(), 4);
	// Forgets the write and flush WriteVersion made, leaving exactly those of the reset to count.
	Storage->Writes = Storage->Flushes = 0;
	FNorvaSettingsFirstLaunchRecord::Reset(Storage.Get());
	EXPECT_EQ(Storage->Writes, 1);
	EXPECT_EQ(Storage->Flushes, 1);
	TMap<FName, FString> Section;
	ASSERT_TRUE(Storage->ReadSection(SharedMeta(), Section));
	// The key is removed, not set to 0. Contains gives a count, hence the comparison with an
	// unsigned zero.
	EXPECT_EQ(Section.Contains(VersionKey), 0u);
	EXPECT_EQ(Section.FindChecked(FName("KeepMe")), "1");
	EXPECT_EQ(FNorvaSettingsFirstLaunchRecord::ReadVersion(Storage.Get()), 0);
}

class FFirstLaunchStepsTest : public FSettingsModelTest
{
};

TEST_F(FFirstLaunchStepsTest, ShowsOnlySettingsAPlayerCanUse)
{
	// The only per-player setting here; it is found through the player model, the others through
	// the shared one, so the view has to look in both.
	UNorvaSettingToggle* Narration = Collection.AddToggle("Test.FirstLaunch.Narration", ENorvaSettingApplyMode::Immediate, false, ENorvaSettingScope::PerPlayer);
	UNorvaSettingSlider* Size = Collection.AddSlider("Test.FirstLaunch.Size");
	UNorvaSettingAction* Reset = Collection.AddAction("Test.FirstLaunch.Reset");
	UNorvaSettingToggle* ConsoleOnly = Collection.AddToggle("Test.FirstLaunch.ConsoleOnly");
	// The view below is made for "Windows", so this platform list rules the setting out.
	ConsoleOnly->Platforms = {FName("PS5")};
	UNorvaSettingToggle* Unsupported = Collection.AddToggle("Test.FirstLaunch.Unsupported");
	B(Unsupported)->bSupported = false;
	UNorvaSettingToggle* Setup = Collection.Add<UNorvaSettingToggle>("Test.FirstLaunch.Setup", ENorvaSettingApplyMode::Immediate,
		ENorvaSettingScope::Shared, 0, false);
	// A setting with this binding is left out of the steps: alone it does not make a step worth
	// showing, and among others it is skipped.
	Setup->SetBinding(NewObject<UNorvaSettingAccessibilitySetupBinding>(Setup));
	const FGameplayTag Unknown = MakeTestTag("Test.FirstLaunch.NotInCollection");

	TSharedPtr<FNorvaSettingsModel> Shared = MakeModel();
	TSharedPtr<FNorvaSettingsModel> Player = MakeModel(nullptr, ENorvaSettingScope::PerPlayer);
	Shared->Load();
	Player->Load();
	FNorvaSettingsPlayerView View(Shared, Player, FName("Windows"), NAME_None);

	auto StepOf = [](const TArray<FGameplayTag>& Tags) {
		FNorvaSettingsFirstLaunchStep Step;
		for (const FGameplayTag& Tag : Tags)
		{
			Step.Rows.Emplace(Tag, 0.0f);
		}
		return Step;
	};
	// Step 0 holds five rows that each fail for another reason: an empty tag, a tag without a
	// setting, an action, another platform, an unsupported setting. Step 1 has just the setup
	// setting. Step 2 has two usable settings, one of them listed twice.
	const TArray<FNorvaSettingsFirstLaunchStep> Steps = {
		StepOf({FGameplayTag(), Unknown, Reset->Tag, ConsoleOnly->Tag, Unsupported->Tag}),
		StepOf({Setup->Tag}),
		StepOf({Size->Tag, Narration->Tag, Size->Tag, Setup->Tag}),
	};
	// The result holds indexes into the given array, not the steps themselves.
	EXPECT_EQ(NorvaSettings::GetFirstLaunchStepsToShow(View, Steps), TArray<int32>({2}));

	// Starts with Narration already in the array. The call must append without clearing and skip
	// what is there, so the rows Size, Narration, Size, Setup add Size alone.
	TArray<UNorvaSetting*> Shown = {Narration};
	FNorvaSettingsFirstLaunchStep::GetSettingsToShow(Steps[2], View, Shown);
	EXPECT_EQ(Shown, TArray<UNorvaSetting*>({Narration, Size})) << "appended once each";

	UNorvaSettingsProjectSettings* Project = GetMutableDefault<UNorvaSettingsProjectSettings>();
	// Restored by hand below. Only EXPECT checks may stand in between: a failing ASSERT would
	// return early and leave the test's steps in the project settings.
	const TArray<FNorvaSettingsFirstLaunchStep> SavedSteps = Project->FirstLaunchSteps;
	// The overload without a list reads these project steps. The usable step now stands at 1 and
	// 3, so those indexes come back, and a repeated step is not merged.
	Project->FirstLaunchSteps = {Steps[1], Steps[2], Steps[0], Steps[2]};
	EXPECT_EQ(NorvaSettings::GetFirstLaunchStepsToShow(View), TArray<int32>({1, 3}));
	Project->FirstLaunchSteps = SavedSteps;

	Player->Shutdown();
	Shared->Shutdown();
}
