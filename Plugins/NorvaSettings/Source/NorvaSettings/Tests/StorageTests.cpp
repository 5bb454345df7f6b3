// The settings storage on real files in a temporary folder: what the file
// looks like, what survives flushes, and what happens when the file changes
// under the storage, is newer, or cannot be written.

#include "NorvaSettingsStorage.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
using FValues = TMap<FName, FString>;

// A default-constructed key already names the shared section, so no field is set here.
// KeyTextsAndSectionNames checks that default.
FNorvaSettingsStorageKey SharedKey()
{
	return FNorvaSettingsStorageKey();
}

// The index goes into the section name as it stands: PlayerKey(0) stands for
// [NorvaSettings.Player.0], the name the hand-written files in these tests use.
FNorvaSettingsStorageKey PlayerKey(int32 Index)
{
	FNorvaSettingsStorageKey Key;
	Key.bPerPlayer = true;
	Key.PlayerIndex = Index;
	return Key;
}

FNorvaSettingsStorageKey ProfileListKey()
{
	FNorvaSettingsStorageKey Key;
	Key.bProfileList = true;
	return Key;
}

/** A platform file that can fail the rename that replaces the settings file, as a full disk does. */
class FFaultyPlatformFile : public FForwardingPlatformFile
{
public:
	// Wraps the platform file that is current at construction. It must therefore be built before
	// it is installed itself, or it would forward to itself.
	FFaultyPlatformFile() : FForwardingPlatformFile(FPlatformFileManager::Get().GetPlatformFile()) {}

	// While the flag is set, the short circuit skips the real move. The target file stays as it
	// was and the caller sees a plain failure. All other file operations still reach the real
	// disk.
	bool MoveFile(const FString& To, const FString& From) override { return !bFailRenames && FForwardingPlatformFile::MoveFile(To, From); }

	bool bFailRenames = false;
};

// Gives each test its own folder, an empty command line and a config system rooted in that folder.
// Google Test builds a new fixture object per test, so captured problems and the rename fault
// start fresh as well.
class NorvaSettingsStorageTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		static int32 Counter = 0;
		// The process id keeps test processes that run side by side apart, and the counter does
		// the same for tests within one process: the first folder ends in "<pid>-1". Process ids
		// are reused, so a leftover folder of that name is removed first.
		Root = (std::filesystem::temp_directory_path() /
			("norva-storage-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter)))
				   .string();
		std::filesystem::remove_all(Root);
		std::filesystem::create_directories(Root + "/Project/Config");
		FCommandLine::Set(TEXT(""));
		FConfigCacheIni::InitializeForTest(Root + "/Project/", Root + "/Saved/");
		// Begins last, so that the problems a test counts come from its own body and not from the
		// setup above.
		Capture.Begin();
	}

	void TearDown() override
	{
		Capture.End();
		FCommandLine::Set(TEXT(""));
		// The project directory is reset before the folder goes, so that no later code resolves
		// paths into a deleted folder.
		FPaths::SetProjectDirForTest("");
		std::filesystem::remove_all(Root);
	}

	// Each call makes a separate storage that has loaded nothing yet, so a second one shows what
	// really reached the disk. The strong pointer keeps the object from being garbage collected
	// while the test holds it.
	TStrongObjectPtr<UNorvaSettingsIniStorage> MakeStorage()
	{
		return TStrongObjectPtr<UNorvaSettingsIniStorage>(NewObject<UNorvaSettingsIniStorage>());
	}

	// Asks the config system rather than the storage, so tests can check the storage's own path
	// against it. It is the default location and does not follow the command-line switch.
	FString FilePath() const { return FConfigCacheIni::GetDestIniFilename(TEXT("NorvaSettings")); }

	// Binary mode returns the exact bytes, which the "file was not touched" checks compare. A
	// missing file gives an empty string.
	FString ReadFileText() const
	{
		std::ifstream In(FilePath(), std::ios::binary);
		std::stringstream Text;
		Text << In.rdbuf();
		return Text.str();
	}

	// Replaces the whole file behind the storage's back, as a hand edit or another process would.
	// The folder is created here because a test may write before any flush has run.
	void WriteFileText(const FString& Text) const
	{
		std::filesystem::create_directories(std::filesystem::path(FilePath()).parent_path());
		std::ofstream Out(FilePath(), std::ios::binary | std::ios::trunc);
		Out << Text;
	}

	/** The file as the engine's reader sees it. */
	FConfigFile ReadFile() const
	{
		FConfigFile File;
		File.Read(FilePath());
		return File;
	}

	// A missing section gives an empty map, so use DoesSectionExist where absence matters. A
	// repeated key keeps only its last value, so array entries such as +Items need FindAll
	// instead.
	static FValues SectionOf(const FConfigFile& File, const char* Name)
	{
		FValues Values;
		if (const FConfigSection* Section = File.FindSection(Name))
		{
			for (const auto& Entry : *Section)
			{
				Values.insert_or_assign(FName(Entry.Key), Entry.Value.GetValue());
			}
		}
		return Values;
	}

	static bool HasSection(UNorvaSettingsStorage& Storage, const FNorvaSettingsStorageKey& Key)
	{
		FValues Values;
		return Storage.ReadSection(Key, Values);
	}

	// Drops the found flag, so an absent section and an empty one look alike here. HasSection
	// tells them apart.
	static FValues Read(UNorvaSettingsStorage& Storage, const FNorvaSettingsStorageKey& Key)
	{
		FValues Values;
		Storage.ReadSection(Key, Values);
		return Values;
	}

	FString Root;
	FNorvaSettingsCoreSetupProblemCapture Capture;
	// Must stay above UseFaults: members are built in order and destroyed in reverse, so the
	// faulty file exists for as long as the scope refers to it.
	FFaultyPlatformFile Faults;
	FScopedPlatformFile UseFaults{Faults};
};

TEST(NorvaSettingsStorageKey, KeyTextsAndSectionNames)
{
	FNorvaSettingsStorageKey Key;
	EXPECT_EQ(Key.GetKeyText(), "Shared");
	EXPECT_EQ(Key.GetSectionName(), "NorvaSettings.Shared");
	EXPECT_EQ(Key.ToMeta().GetSectionName(), "NorvaSettings.Shared.Meta");

	Key.bPerPlayer = true;
	Key.PlayerIndex = 0;
	EXPECT_EQ(Key.ToMeta().GetSectionName(), "NorvaSettings.Player.0.Meta");
	Key.PlayerIndex = -3;
	// A negative index is neither clamped nor refused. The text has no ".Meta" although ToMeta was
	// called on this key before, so the conversions return a changed copy and leave the key alone.
	EXPECT_EQ(Key.GetKeyText(), "Player.-3");

	// A profile name wins over the player; ToMeta clears the unconfirmed flag.
	Key.ProfileName = FName("2");
	EXPECT_EQ(Key.ToUnconfirmed().GetSectionName(), "NorvaSettings.Profile.2.Unconfirmed");
	EXPECT_EQ(Key.ToUnconfirmed().ToMeta().GetKeyText(), "Profile.2.Meta");
	// Set directly, both flags count and Unconfirmed comes before Meta. Only ToMeta drops the
	// first.
	Key.bUnconfirmed = true;
	Key.bMeta = true;
	EXPECT_EQ(Key.GetKeyText(), "Profile.2.Unconfirmed.Meta");

	// The profile list ignores every other field.
	Key.bProfileList = true;
	EXPECT_EQ(Key.GetSectionName(), "NorvaSettings.Profiles");
}

TEST_F(NorvaSettingsStorageTest, RoundTripWithSortedKeysAndHeader)
{
	const FValues Shared = {
		{FName("Norva.Settings.Display.HDR"), "true"},
		{FName("Norva.Settings.Audio.Music"), "0.5"},
		{FName("Norva.Settings.Audio.Master"), "1"},
		{FName("Norva.Settings.Audio.Effects"), ""},
	};
	// Values the writer has to quote or escape, and one beyond ASCII.
	const FValues Player = {
		{FName("Padded"), "  two sides  "},
		{FName("Quoted"), "say \"hi\"; = [x]"},
		{FName("Lines"), "first\nsecond\\third"},
		{FName("Umlaut"), "Grüße"},
	};
	{
		auto Storage = MakeStorage();
		// With no file on disk, a section is simply absent, and the last check of this test shows
		// that no problem is reported for it.
		EXPECT_FALSE(HasSection(*Storage, SharedKey()));
		Storage->WriteSection(SharedKey(), Shared);
		Storage->WriteSection(PlayerKey(1), Player);
		// Reads see writes at once; nothing is on disk before the flush.
		EXPECT_EQ(Read(*Storage, SharedKey()), Shared);
		EXPECT_FALSE(FPaths::FileExists(FilePath()));
		// The flush is explicit and the storage goes out of scope right after it, so the reads
		// further down cannot be answered from its memory.
		Storage->Flush();
		EXPECT_EQ(Storage->GetFilePath(), FilePath());
	}

	const FString Text = ReadFileText();
	const size_t Master = Text.find("Norva.Settings.Audio.Master=");
	const size_t Music = Text.find("Norva.Settings.Audio.Music=");
	const size_t Effects = Text.find("Norva.Settings.Audio.Effects=");
	const size_t Hdr = Text.find("Norva.Settings.Display.HDR=");
	// find returns npos, the largest size_t, for a missing key. With Hdr known to be found, the
	// chain Effects < Master < Music < Hdr proves that the other three were found too, and that
	// the keys are sorted although the map listed them in another order.
	ASSERT_NE(Hdr, FString::npos) << Text;
	EXPECT_LT(Effects, Master);
	EXPECT_LT(Master, Music);
	EXPECT_LT(Music, Hdr);
	EXPECT_EQ(SectionOf(ReadFile(), "NorvaSettings"), (FValues{{FName("FormatVersion"), "1"}}));

	// A new storage has to parse the file, so equality here covers writing and reading together:
	// padding, quotes, line breaks, backslashes and the empty value all come back unchanged.
	auto Reloaded = MakeStorage();
	EXPECT_EQ(Read(*Reloaded, SharedKey()), Shared);
	EXPECT_EQ(Read(*Reloaded, PlayerKey(1)), Player);
	EXPECT_FALSE(HasSection(*Reloaded, PlayerKey(0)));
	EXPECT_TRUE(Capture.Problems.empty());
}

TEST_F(NorvaSettingsStorageTest, HeaderOnlyWhileSomeSectionHoldsData)
{
	WriteFileText("[NorvaSettings]\nFormatVersion=1\nWrittenBy=Someone\n\n[NorvaSettings.Shared]\nA=1\n");
	auto Storage = MakeStorage();
	EXPECT_EQ(Read(*Storage, SharedKey()), (FValues{{FName("A"), "1"}}));

	// Extra header entries are dropped at the next flush.
	Storage->WriteSection(SharedKey(), {{FName("A"), "2"}});
	Storage->Flush();
	EXPECT_EQ(SectionOf(ReadFile(), "NorvaSettings"), (FValues{{FName("FormatVersion"), "1"}}));

	// An empty map removes the section, and with the last data goes the header.
	Storage->WriteSection(SharedKey(), {});
	// Emptied is not the same as absent in memory: the section still reads as present until the
	// flush takes it out of the file.
	EXPECT_TRUE(HasSection(*Storage, SharedKey()));
	Storage->Flush();
	const FConfigFile File = ReadFile();
	EXPECT_FALSE(File.DoesSectionExist("NorvaSettings.Shared"));
	EXPECT_FALSE(File.DoesSectionExist("NorvaSettings"));

	// An empty map for a section that does not exist marks nothing: no write at all.
	std::filesystem::remove(FilePath());
	// The file was deleted first so that any write, even one of just a header, would show up as a
	// file that exists again.
	Storage->WriteSection(PlayerKey(3), {});
	EXPECT_FALSE(HasSection(*Storage, PlayerKey(3)));
	Storage->Flush();
	EXPECT_FALSE(FPaths::FileExists(FilePath()));
}

TEST_F(NorvaSettingsStorageTest, ForeignSectionsAreKeptAcrossFlushes)
{
	// The second section differs from the storage's own only in letter case, so this also checks
	// that the two are not merged. The two +Items lines have to survive as two values of one key.
	WriteFileText(
		"[Other]\nKey=Value\n+Items=One\n+Items=Two\n\n"
		"[norvasettings.Shared]\nForeign=Kept\n\n"
		"[NorvaSettings.Shared]\nMine=1\n");
	auto Storage = MakeStorage();
	// A prefix spelt otherwise is someone else's section: not loaded.
	EXPECT_EQ(Read(*Storage, SharedKey()), (FValues{{FName("Mine"), "1"}}));

	// Two rounds, because the second flush works on the file the first one wrote. An array entry
	// lost or doubled in rewriting would show there.
	for (const char* Value : {"2", "3"})
	{
		Storage->WriteSection(SharedKey(), {{FName("Mine"), Value}});
		Storage->Flush();
		const FConfigFile File = ReadFile();
		EXPECT_EQ(SectionOf(File, "NorvaSettings.Shared"), (FValues{{FName("Mine"), Value}}));
		EXPECT_EQ(SectionOf(File, "norvasettings.Shared"), (FValues{{FName("Foreign"), "Kept"}}));
		ASSERT_NE(File.FindSection("Other"), nullptr);
		EXPECT_EQ(File.FindSection("Other")->FindAll("Items"), (TArray<FString>{"One", "Two"}));
		EXPECT_EQ(File.FindSection("Other")->FindAll("Key"), (TArray<FString>{"Value"}));
	}
}

TEST_F(NorvaSettingsStorageTest, AHandEditBetweenLoadAndFlushSurvivesWhereTheStorageWroteNothing)
{
	WriteFileText("[NorvaSettings]\nFormatVersion=1\n[NorvaSettings.Shared]\nA=1\n[NorvaSettings.Player.0]\nB=1\n");
	auto Storage = MakeStorage();
	// This read makes the storage load the file before the edit below. Without it, the storage
	// might first load the edited file and the test would prove nothing about merging.
	EXPECT_EQ(Read(*Storage, PlayerKey(0)), (FValues{{FName("B"), "1"}}));

	WriteFileText(
		"[NorvaSettings]\nFormatVersion=1\n[NorvaSettings.Shared]\nA=hand\n[NorvaSettings.Player.0]\nB=hand\nC=hand\n"
		"[Added]\nX=1\n");
	Storage->WriteSection(SharedKey(), {{FName("A"), "mine"}});
	Storage->Flush();

	const FConfigFile File = ReadFile();
	// Shared was written through the storage, so its whole section replaces the hand edit: "mine"
	// wins over "hand". Player.0 was only read, so the file's text wins over the B=1 in memory,
	// and the new key C and the section Added stay.
	EXPECT_EQ(SectionOf(File, "NorvaSettings.Shared"), (FValues{{FName("A"), "mine"}}));
	EXPECT_EQ(SectionOf(File, "NorvaSettings.Player.0"), (FValues{{FName("B"), "hand"}, {FName("C"), "hand"}}));
	EXPECT_EQ(SectionOf(File, "Added"), (FValues{{FName("X"), "1"}}));
}

TEST_F(NorvaSettingsStorageTest, ADeletedFileGetsOnlyTheDirtySections)
{
	WriteFileText("[NorvaSettings.Shared]\nA=1\n[NorvaSettings.Player.0]\nB=1\n");
	auto Storage = MakeStorage();
	// Loads both sections before the file disappears.
	EXPECT_EQ(Read(*Storage, SharedKey()), (FValues{{FName("A"), "1"}}));

	std::filesystem::remove(FilePath());
	Storage->WriteSection(PlayerKey(0), {{FName("B"), "2"}});
	Storage->Flush();

	const FConfigFile File = ReadFile();
	// The two are the header and Player.0. Shared was loaded but never changed, so the flush does
	// not bring it back to disk.
	EXPECT_EQ(File.GetSectionNames().size(), 2u);
	EXPECT_EQ(SectionOf(File, "NorvaSettings.Player.0"), (FValues{{FName("B"), "2"}}));
	EXPECT_EQ(SectionOf(File, "NorvaSettings"), (FValues{{FName("FormatVersion"), "1"}}));
	// Still readable in memory.
	EXPECT_EQ(Read(*Storage, SharedKey()), (FValues{{FName("A"), "1"}}));
}

TEST_F(NorvaSettingsStorageTest, ANewerFormatIsReadButNeverWritten)
{
	// Kept as text so that the file can be compared byte for byte afterwards, including the
	// unknown section.
	const FString Newer = "[NorvaSettings]\nFormatVersion=2\n[NorvaSettings.Shared]\nA=1\n[NorvaSettings.Future]\nZ=9\n";
	WriteFileText(Newer);
	auto Storage = MakeStorage();
	EXPECT_EQ(Read(*Storage, SharedKey()), (FValues{{FName("A"), "1"}}));
	EXPECT_EQ(Storage->GetFormatVersion(), 2);
	EXPECT_TRUE(Storage->IsReadOnly());

	// Read-only concerns the disk alone: the write is accepted and later reads in this run see it.
	Storage->WriteSection(SharedKey(), {{FName("A"), "2"}});
	EXPECT_EQ(Read(*Storage, SharedKey()), (FValues{{FName("A"), "2"}}));
	Storage->Flush();
	// The second flush checks that the warning is not repeated; the problem count below stays at
	// one.
	Storage->Flush();
	EXPECT_EQ(ReadFileText(), Newer);

	ASSERT_EQ(Capture.Problems.size(), 1u);
	const FNorvaSettingsCoreSetupProblem& Problem = Capture.Problems[0];
	EXPECT_EQ(Problem.Severity, int32(EMessageSeverity::Warning));
	const FString Message = Problem.Message.ToString();
	EXPECT_NE(Message.find(FilePath()), FString::npos) << Message;
	EXPECT_NE(Message.find("(format 2; this version writes format 1)"), FString::npos) << Message;
	EXPECT_EQ(Problem.Fix.ToString(), "Run the newer version of the game, or delete the file to start over with default settings.");
}

TEST_F(NorvaSettingsStorageTest, ANewerFormatWrittenMeanwhileStopsTheFlush)
{
	WriteFileText("[NorvaSettings]\nFormatVersion=1\n[NorvaSettings.Shared]\nA=1\n");
	auto Storage = MakeStorage();
	// Loads while the file is still format 1, so the storage is writable up to the flush.
	EXPECT_EQ(Read(*Storage, SharedKey()), (FValues{{FName("A"), "1"}}));

	const FString Newer = "[NorvaSettings]\nFormatVersion=3\n[NorvaSettings.Shared]\nA=newer\n";
	WriteFileText(Newer);
	Storage->WriteSection(SharedKey(), {{FName("A"), "2"}});
	// The flush looks at the file again before writing and finds format 3, above the 1 it writes.
	// It leaves the file alone, takes over the 3 as its version and turns read-only.
	Storage->Flush();
	EXPECT_EQ(ReadFileText(), Newer);
	EXPECT_TRUE(Storage->IsReadOnly());
	EXPECT_EQ(Storage->GetFormatVersion(), 3);
	EXPECT_EQ(Capture.Problems.size(), 1u);

	// Read-only from now on, even when the file is gone.
	std::filesystem::remove(FilePath());
	Storage->WriteSection(SharedKey(), {{FName("A"), "3"}});
	Storage->Flush();
	EXPECT_FALSE(FPaths::FileExists(FilePath()));
}

TEST_F(NorvaSettingsStorageTest, AVersionThatIsNoNumberCountsAsThisFormat)
{
	WriteFileText("[NorvaSettings]\nFormatVersion=banana\n[NorvaSettings.Shared]\nA=1\n");
	auto Storage = MakeStorage();
	// "banana" counts as format 1, so the section loads and stays writable, and the next flush
	// puts a proper version in its place.
	EXPECT_EQ(Read(*Storage, SharedKey()), (FValues{{FName("A"), "1"}}));
	EXPECT_FALSE(Storage->IsReadOnly());
	Storage->WriteSection(SharedKey(), {{FName("A"), "2"}});
	Storage->Flush();
	EXPECT_EQ(SectionOf(ReadFile(), "NorvaSettings"), (FValues{{FName("FormatVersion"), "1"}}));
	EXPECT_TRUE(Capture.Problems.empty());
}

TEST_F(NorvaSettingsStorageTest, AFailedWriteWarnsOnceKeepsTheFileAndIsRetried)
{
	auto Storage = MakeStorage();
	Storage->WriteSection(SharedKey(), {{FName("A"), "1"}});
	Storage->Flush();
	const FString Before = ReadFileText();

	// Only the rename fails from here on. The old contents can stay whole because the new text is
	// written elsewhere first and moved over the file as the last step.
	Faults.bFailRenames = true;
	Storage->WriteSection(SharedKey(), {{FName("A"), "2"}});
	Storage->Flush();
	// The section is still waiting after the first failure, so this flush tries and fails again,
	// but the problem count stays at one.
	Storage->Flush();
	EXPECT_EQ(ReadFileText(), Before) << "the previous file must stay whole";

	ASSERT_EQ(Capture.Problems.size(), 1u);
	EXPECT_EQ(Capture.Problems[0].Severity, int32(EMessageSeverity::Warning));
	EXPECT_NE(Capture.Problems[0].Message.ToString().find(FilePath()), FString::npos);
	// A failed write is treated as passing trouble, unlike a newer format: the storage stays
	// writable, or the retry below could not work.
	EXPECT_FALSE(Storage->IsReadOnly());

	// Nothing new was written in between: the next flush still has the section to write.
	Faults.bFailRenames = false;
	Storage->Flush();
	EXPECT_EQ(SectionOf(ReadFile(), "NorvaSettings.Shared"), (FValues{{FName("A"), "2"}}));
	EXPECT_EQ(Capture.Problems.size(), 1u);
}

TEST_F(NorvaSettingsStorageTest, AChangeOfLetterCaseIsWrittenAndSameValuesAreNot)
{
	auto Storage = MakeStorage();
	Storage->WriteSection(ProfileListKey(), {{FName("LastId"), "1"}, {FName("1"), "alice"}});
	Storage->Flush();

	// Only the case of a value changes, from "alice" to "Alice". Comparing values without regard
	// to case would find no difference and lose the rename.
	Storage->WriteSection(ProfileListKey(), {{FName("LastId"), "1"}, {FName("1"), "Alice"}});
	Storage->Flush();
	EXPECT_EQ(SectionOf(ReadFile(), "NorvaSettings.Profiles").at(FName("1")), "Alice");
	EXPECT_EQ(Read(*MakeStorage(), ProfileListKey()).at(FName("1")), "Alice");

	// The same values again mark nothing dirty, so the flush writes no file.
	std::filesystem::remove(FilePath());
	// "lastid" equals "LastId" because names compare without case. Keys therefore match in any
	// spelling, while values must match exactly.
	Storage->WriteSection(ProfileListKey(), {{FName("lastid"), "1"}, {FName("1"), "Alice"}});
	Storage->Flush();
	EXPECT_FALSE(FPaths::FileExists(FilePath()));

	// A different key set is a change even when the count matches.
	Storage->WriteSection(ProfileListKey(), {{FName("LastId"), "1"}, {FName("2"), "Alice"}});
	// Both maps hold two entries, but "1" gave way to "2", so each key has to be looked up and not
	// just counted.
	Storage->Flush();
	EXPECT_EQ(SectionOf(ReadFile(), "NorvaSettings.Profiles"), (FValues{{FName("LastId"), "1"}, {FName("2"), "Alice"}}));
}

TEST_F(NorvaSettingsStorageTest, TheCommandLineSwitchMovesTheFile)
{
	const FString Custom = Root + "/Elsewhere/My Settings.ini";
	// The switch is set before the storage exists, since the path is worked out only once. The
	// quotes keep the space in the file name from ending the value.
	FCommandLine::Set(("-NorvaSettingsINI=\"" + Custom + "\"").c_str());
	auto Storage = MakeStorage();
	FString Expected = Custom;
	FPaths::MakeStandardFilename(Expected);
	EXPECT_EQ(Storage->GetFilePath(), Expected);

	Storage->WriteSection(SharedKey(), {{FName("A"), "1"}});
	Storage->Flush();
	// Nothing in the test creates the Elsewhere folder, so the flush has to.
	EXPECT_TRUE(FPaths::FileExists(Expected));

	// Computed once: a later change of the command line does not move this storage's file.
	FCommandLine::Set(TEXT(""));
	EXPECT_EQ(Storage->GetFilePath(), Expected);
}

TEST_F(NorvaSettingsStorageTest, BadInputIsReadAsTheReaderReadsItAndNothingIsLost)
{
	const FString Big(100 * 1024, 'v');
	// These bytes are not valid UTF-8. They have to come back unchanged, so neither the reader nor
	// the writer may replace or drop them.
	const FString Bytes = "\xff\xfe\xc3(\x80 raw";
	// Mixes lines the reader cannot use with valid ones. The broken lines before and between the
	// sections must not keep the entries after them from loading.
	WriteFileText(
		"garbage line without equals\n"
		"=value without key\n"
		"[NorvaSettings.Shared]\n"
		"Norva.Settings.Audio.Master=0.25\n"
		"Norva.Settings.Audio.Master=0.75\n" // a key given twice: the later value wins
		"Norva.Settings.Audio.Music=\n"
		"Norva.Settings.Audio.Slider=1e999\n"
		"Norva.Settings.Big=" + Big + "\n"
		"Norva.Settings.Bytes=" + Bytes + "\n"
		"[[[not a section\n"
		"[NorvaSettings.Player.0]\n"
		"Norva.Settings.Controls.Key=SpaceBar\n");

	auto Storage = MakeStorage();
	const FValues Shared = Read(*Storage, SharedKey());
	EXPECT_EQ(Shared.at(FName("Norva.Settings.Audio.Master")), "0.75");
	EXPECT_EQ(Shared.at(FName("Norva.Settings.Audio.Music")), "");
	// The storage keeps value texts as they are; refusing "1e999" is the slider's business.
	EXPECT_EQ(Shared.at(FName("Norva.Settings.Audio.Slider")), "1e999");
	EXPECT_EQ(Shared.at(FName("Norva.Settings.Big")), Big);
	EXPECT_EQ(Shared.at(FName("Norva.Settings.Bytes")), Bytes);

	// Writing another section keeps every value of this one through the flush.
	Storage->WriteSection(PlayerKey(0), {{FName("Norva.Settings.Controls.Key"), "Enter"}});
	Storage->Flush();
	auto Reloaded = MakeStorage();
	EXPECT_EQ(Read(*Reloaded, SharedKey()), Shared);
	EXPECT_EQ(Read(*Reloaded, PlayerKey(0)).at(FName("Norva.Settings.Controls.Key")), "Enter");

	// And values like these survive being written by the storage itself.
	Reloaded->WriteSection(SharedKey(), FValues(Shared.begin(), Shared.end()));
	// A section that did not exist before, so its values come from the caller's map and go through
	// the storage's own writer rather than from text already in the file.
	Reloaded->WriteSection(PlayerKey(2), {{FName("Big"), Big}, {FName("Bytes"), Bytes}, {FName("Empty"), ""}});
	Reloaded->Flush();
	EXPECT_EQ(Read(*MakeStorage(), PlayerKey(2)), (FValues{{FName("Big"), Big}, {FName("Bytes"), Bytes}, {FName("Empty"), ""}}));
	EXPECT_TRUE(Capture.Problems.empty());
}

TEST(NorvaSettingsMemoryStorage, ReturnsExactlyTheLastMapWritten)
{
	TStrongObjectPtr<UNorvaSettingsMemoryStorage> Storage(NewObject<UNorvaSettingsMemoryStorage>());
	FValues Values;
	EXPECT_FALSE(Storage->ReadSection(FNorvaSettingsStorageKey(), Values));

	Storage->WriteSection(FNorvaSettingsStorageKey(), {{FName("A"), "x"}});
	// Differs from the previous write only in the case of the value. The later "X" has to win.
	Storage->WriteSection(FNorvaSettingsStorageKey(), {{FName("A"), "X"}});
	Storage->Flush();
	EXPECT_TRUE(Storage->ReadSection(FNorvaSettingsStorageKey(), Values));
	EXPECT_EQ(Values, (FValues{{FName("A"), "X"}}));

	// Sections are separate by key text, companions included.
	EXPECT_FALSE(Storage->ReadSection(FNorvaSettingsStorageKey().ToMeta(), Values));
	Storage->WriteSection(FNorvaSettingsStorageKey(), {});
	// Writing an empty map leaves a section that exists but holds nothing: the read succeeds and
	// no trace of A=X remains.
	EXPECT_TRUE(Storage->ReadSection(FNorvaSettingsStorageKey(), Values));
	EXPECT_TRUE(Values.empty());
}

TEST(NorvaSettingsStorageBase, TheBaseKeepsNothing)
{
	EXPECT_TRUE(UNorvaSettingsStorage::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_TRUE(UNorvaSettingsIniStorage::StaticClass()->IsChildOf(UNorvaSettingsStorage::StaticClass()));
	// Unreal leaves the U prefix out of the path. Anything that names the class by this path stops
	// finding it when the class or module is renamed.
	EXPECT_EQ(UNorvaSettingsIniStorage::StaticClass()->GetPathName(), "/Script/NorvaSettings.NorvaSettingsIniStorage");
	// The base is abstract, so creating one gives null.
	EXPECT_EQ(NewObject<UNorvaSettingsStorage>(), nullptr);
}
} // namespace
