// The settings storage on real files in a temporary folder: what the file
// looks like, what survives flushes, and what happens when the file changes
// under the storage, is newer, or cannot be written.

#include "Storage/NorvaSettingsStorage.h"

#include "Algo/Sort.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Math/RandomStream.h"
#include "Misc/Paths.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using FValues = TMap<FName, FString>;

FNorvaSettingsStorageKey SharedKey()
{
	return FNorvaSettingsStorageKey();
}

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

/** A platform file that fails what a test asks (as a full disk, a locked-out reader or a busy writer would) and counts reads and looks. */
class FFaultyPlatformFile : public FForwardingPlatformFile
{
public:
	FFaultyPlatformFile() : FForwardingPlatformFile(FPlatformFileManager::Get().GetPlatformFile()) {}

	FFileStatData GetStatData(const FString& Path) override
	{
		++Looks.FindOrAdd(FPaths::GetCleanFilename(Path));
		return FForwardingPlatformFile::GetStatData(Path);
	}

	bool MoveFile(const FString& To, const FString& From) override { return !bFailRenames && FForwardingPlatformFile::MoveFile(To, From); }

	TUniquePtr<IFileHandle> OpenRead(const FString& Filename) override
	{
		++Reads;
		return bFailReads ? nullptr : FForwardingPlatformFile::OpenRead(Filename);
	}

	TUniquePtr<IFileLock> LockFile(const FString& LockFilename, double TimeoutSeconds, FFileLockError* OutError = nullptr) override
	{
		if (bFailLocks)
		{
			if (OutError)
			{
				OutError->Kind = EFileLockError::Busy;
			}
			return nullptr;
		}
		return FForwardingPlatformFile::LockFile(LockFilename, TimeoutSeconds, OutError);
	}

	bool bFailRenames = false;
	bool bFailReads = false;
	bool bFailLocks = false;
	int32 Reads = 0;
	/** Stat lookups by file name. */
	TMap<FString, int32> Looks;
};

/** Runs Work(0) here and Work(1) in a child process at the same time; false when either returned false. */
bool RunInTwoProcesses(const TFunction<bool(int32)>& Work)
{
	const pid_t Child = ::fork();
	if (Child < 0)
	{
		return false;
	}
	if (Child == 0)
	{
		::_exit(Work(1) ? 0 : 1);
	}
	const bool bHere = Work(0);
	int Status = 0;
	const bool bChild = ::waitpid(Child, &Status, 0) == Child && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
	EXPECT_TRUE(bChild) << "the child's work failed";
	return bHere && bChild;
}

/** How many of this process's open files are the file at Path. */
int32 OpenFilesAt(const FString& Path)
{
	TArray<FString> Descriptors;
	IFileManager::Get().FindFiles(Descriptors, TEXT("/proc/self/fd/*"), true, false);
	int32 Count = 0;
	for (const FString& Descriptor : Descriptors)
	{
		char Target[4096];
		const ssize_t Length = ::readlink(*(TEXT("/proc/self/fd/") + Descriptor), Target, sizeof(Target));
		Count += Length > 0 && FString(Target, size_t(Length)) == Path ? 1 : 0;
	}
	return Count;
}

class NorvaSettingsStorageTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Project.Emplace();
		Root = Project->GetRoot();
		Root.LeftChopInline(1);
		Capture.Begin();
	}

	void TearDown() override
	{
		Capture.End();
		Project.Reset();
	}

	TStrongObjectPtr<UNorvaSettingsIniStorage> MakeStorage()
	{
		return TStrongObjectPtr<UNorvaSettingsIniStorage>(NewObject<UNorvaSettingsIniStorage>());
	}

	FString FilePath() const { return FConfigCacheIni::GetDestIniFilename(TEXT("NorvaSettings")); }

	FString ReadFileText() const
	{
		FString Text;
		FFileHelper::LoadFileToString(Text, FilePath());
		return Text;
	}

	/** Writes the file in place, as an editor does: the file keeps its identity, so only its time and size tell. */
	void WriteFileText(const FString& Text) const
	{
		IFileManager::Get().MakeDirectory(FPaths::GetPath(FilePath()), true);
		std::ofstream Out(*FilePath(), std::ios::binary | std::ios::trunc);
		Out.write(*Text, Text.Len());
	}

	/** The folder the file is in. */
	FString Folder() const { return FPaths::GetPath(FilePath()); }

	/** The file as the engine's reader sees it. */
	FConfigFile ReadFile() const
	{
		FConfigFile File;
		File.Read(FilePath());
		return File;
	}

	static FValues SectionOf(const FConfigFile& File, const char* Name)
	{
		FValues Values;
		if (const FConfigSection* Section = File.FindSection(Name))
		{
			for (const auto& Entry : *Section)
			{
				Values.Add(FName(Entry.Key), Entry.Value.GetValue());
			}
		}
		return Values;
	}

	static bool HasSection(UNorvaSettingsStorage& Storage, const FNorvaSettingsStorageKey& Key)
	{
		FValues Values;
		return Storage.ReadSection(Key, Values);
	}

	static FValues Read(UNorvaSettingsStorage& Storage, const FNorvaSettingsStorageKey& Key)
	{
		FValues Values;
		Storage.ReadSection(Key, Values);
		return Values;
	}

	TOptional<FScopedTestProject> Project;
	/** The project's temporary folder, without a trailing '/'. */
	FString Root;
	FNorvaSettingsCoreSetupProblemCapture Capture;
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
	EXPECT_EQ(Key.GetKeyText(), "Player.-3");

	// A profile name wins over the player; ToMeta clears the unconfirmed flag.
	Key.ProfileName = FName("2");
	EXPECT_EQ(Key.ToUnconfirmed().GetSectionName(), "NorvaSettings.Profile.2.Unconfirmed");
	EXPECT_EQ(Key.ToUnconfirmed().ToMeta().GetKeyText(), "Profile.2.Meta");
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
		EXPECT_FALSE(HasSection(*Storage, SharedKey()));
		Storage->WriteSection(SharedKey(), Shared);
		Storage->WriteSection(PlayerKey(1), Player);
		// Reads see writes at once; nothing is on disk before the flush.
		EXPECT_EQ(Read(*Storage, SharedKey()), Shared);
		EXPECT_FALSE(FPaths::FileExists(FilePath()));
		Storage->Flush();
		EXPECT_EQ(Storage->GetFilePath(), FilePath());
	}

	const FString Text = ReadFileText();
	const int32 Master = Text.Find(TEXT("Norva.Settings.Audio.Master="), ESearchCase::CaseSensitive);
	const int32 Music = Text.Find(TEXT("Norva.Settings.Audio.Music="), ESearchCase::CaseSensitive);
	const int32 Effects = Text.Find(TEXT("Norva.Settings.Audio.Effects="), ESearchCase::CaseSensitive);
	const int32 Hdr = Text.Find(TEXT("Norva.Settings.Display.HDR="), ESearchCase::CaseSensitive);
	for (const int32 At : {Master, Music, Effects, Hdr})
	{
		ASSERT_NE(At, INDEX_NONE) << Text;
	}
	EXPECT_LT(Effects, Master);
	EXPECT_LT(Master, Music);
	EXPECT_LT(Music, Hdr);
	EXPECT_EQ(SectionOf(ReadFile(), "NorvaSettings"), (FValues{{FName("FormatVersion"), "1"}}));

	auto Reloaded = MakeStorage();
	EXPECT_EQ(Read(*Reloaded, SharedKey()), Shared);
	EXPECT_EQ(Read(*Reloaded, PlayerKey(1)), Player);
	EXPECT_FALSE(HasSection(*Reloaded, PlayerKey(0)));
	EXPECT_TRUE(Capture.Problems.IsEmpty());
}

// Keys go in the order of names: text ignoring ASCII case (bytes beyond ASCII
// as the name comparison takes them), a shorter text first, then the number.
TEST_F(NorvaSettingsStorageTest, KeysAreWrittenInTheOrderOfNames)
{
	const TArray<FName> Names = {FName("b"), FName("A"), FName("a_10"), FName("a_2"), FName("a_0"), FName("ab"),
		FName("Ab_1"), FName("Grüße"), FName("Grun"), FName("Gr"), FName("_x"), FName("Z9"), FName("z10"),
		FName("\xC3\xA9t\xC3\xA9"), FName("e"), FName("~"), FName("Key.Sub"), FName("Key_Sub"), FName("KEYA")};
	FValues Section;
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		Section.Add(Names[Index], FString::FromInt(Index));
	}
	{
		auto Storage = MakeStorage();
		Storage->WriteSection(SharedKey(), Section);
		Storage->Flush();
	}
	TArray<FName> Expected = Names;
	Algo::Sort(Expected, [](const FName& A, const FName& B) { return A.Compare(B) < 0; });
	const FConfigFile File = ReadFile();
	const FConfigSection* Written = File.FindSection("NorvaSettings.Shared");
	ASSERT_NE(Written, nullptr);
	TArray<FName> Order;
	for (const auto& Entry : *Written)
	{
		Order.Add(FName(Entry.Key));
	}
	EXPECT_EQ(Order, Expected);

	// A change after the load keeps the order too.
	auto Reloaded = MakeStorage();
	Reloaded->WriteKeys(SharedKey(), {{FName("Aa"), "new"}}, {});
	Reloaded->Flush();
	Expected.Insert(FName("Aa"), Expected.IndexOfByKey(FName("ab")));
	Order.Reset();
	const FConfigFile After = ReadFile();
	ASSERT_NE(After.FindSection("NorvaSettings.Shared"), nullptr);
	for (const auto& Entry : *After.FindSection("NorvaSettings.Shared"))
	{
		Order.Add(FName(Entry.Key));
	}
	EXPECT_EQ(Order, Expected);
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
	EXPECT_TRUE(HasSection(*Storage, SharedKey()));
	Storage->Flush();
	const FConfigFile File = ReadFile();
	EXPECT_FALSE(File.DoesSectionExist("NorvaSettings.Shared"));
	EXPECT_FALSE(File.DoesSectionExist("NorvaSettings"));

	// An empty map for a section that does not exist marks nothing: no write at all.
	IFileManager::Get().Delete(FilePath());
	Storage->WriteSection(PlayerKey(3), {});
	EXPECT_FALSE(HasSection(*Storage, PlayerKey(3)));
	Storage->Flush();
	EXPECT_FALSE(FPaths::FileExists(FilePath()));
}

TEST_F(NorvaSettingsStorageTest, ForeignSectionsAreKeptAcrossFlushes)
{
	WriteFileText(
		"[Other]\nKey=Value\n+Items=One\n+Items=Two\n\n"
		"[norvasettings.Shared]\nForeign=Kept\n\n"
		"[NorvaSettings.Shared]\nMine=1\n");
	auto Storage = MakeStorage();
	// A prefix spelt otherwise is someone else's section: not loaded.
	EXPECT_EQ(Read(*Storage, SharedKey()), (FValues{{FName("Mine"), "1"}}));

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
	EXPECT_EQ(Read(*Storage, PlayerKey(0)), (FValues{{FName("B"), "1"}}));

	WriteFileText(
		"[NorvaSettings]\nFormatVersion=1\n[NorvaSettings.Shared]\nA=hand\n[NorvaSettings.Player.0]\nB=hand\nC=hand\n"
		"[Added]\nX=1\n");
	Storage->WriteSection(SharedKey(), {{FName("A"), "mine"}});
	Storage->Flush();

	const FConfigFile File = ReadFile();
	EXPECT_EQ(SectionOf(File, "NorvaSettings.Shared"), (FValues{{FName("A"), "mine"}}));
	EXPECT_EQ(SectionOf(File, "NorvaSettings.Player.0"), (FValues{{FName("B"), "hand"}, {FName("C"), "hand"}}));
	EXPECT_EQ(SectionOf(File, "Added"), (FValues{{FName("X"), "1"}}));

	// An edit between two flushes is seen too, though the storage wrote the file last: same size, new content.
	FString Edited = ReadFileText();
	Edited.ReplaceInline(TEXT("X=1"), TEXT("X=2"), ESearchCase::CaseSensitive);
	WriteFileText(Edited);
	Storage->WriteSection(SharedKey(), {{FName("A"), "again"}});
	Storage->Flush();
	EXPECT_EQ(SectionOf(ReadFile(), "Added"), (FValues{{FName("X"), "2"}}));
	EXPECT_EQ(SectionOf(ReadFile(), "NorvaSettings.Shared"), (FValues{{FName("A"), "again"}}));
}

TEST_F(NorvaSettingsStorageTest, ADeletedFileGetsOnlyTheDirtySections)
{
	WriteFileText("[NorvaSettings.Shared]\nA=1\n[NorvaSettings.Player.0]\nB=1\n");
	auto Storage = MakeStorage();
	EXPECT_EQ(Read(*Storage, SharedKey()), (FValues{{FName("A"), "1"}}));

	IFileManager::Get().Delete(FilePath());
	Storage->WriteSection(PlayerKey(0), {{FName("B"), "2"}});
	Storage->Flush();

	const FConfigFile File = ReadFile();
	EXPECT_EQ(File.GetSectionNames().Num(), 2);
	EXPECT_EQ(SectionOf(File, "NorvaSettings.Player.0"), (FValues{{FName("B"), "2"}}));
	EXPECT_EQ(SectionOf(File, "NorvaSettings"), (FValues{{FName("FormatVersion"), "1"}}));
	// Still readable in memory.
	EXPECT_EQ(Read(*Storage, SharedKey()), (FValues{{FName("A"), "1"}}));
}

TEST_F(NorvaSettingsStorageTest, ANewerFormatIsReadButNeverWritten)
{
	const FString Newer = "[NorvaSettings]\nFormatVersion=2\n[NorvaSettings.Shared]\nA=1\n[NorvaSettings.Future]\nZ=9\n";
	WriteFileText(Newer);
	auto Storage = MakeStorage();
	EXPECT_EQ(Read(*Storage, SharedKey()), (FValues{{FName("A"), "1"}}));
	EXPECT_EQ(Storage->GetFormatVersion(), 2);
	EXPECT_TRUE(Storage->IsReadOnly());

	Storage->WriteSection(SharedKey(), {{FName("A"), "2"}});
	EXPECT_EQ(Read(*Storage, SharedKey()), (FValues{{FName("A"), "2"}}));
	Storage->Flush();
	Storage->Flush();
	EXPECT_EQ(ReadFileText(), Newer);

	ASSERT_EQ(Capture.Problems.Num(), 1);
	const FNorvaSettingsCoreSetupProblem& Problem = Capture.Problems[0];
	EXPECT_EQ(Problem.Severity, int32(EMessageSeverity::Warning));
	const FString Message = Problem.Message.ToString();
	EXPECT_TRUE(Message.Contains(FilePath(), ESearchCase::CaseSensitive)) << Message;
	EXPECT_TRUE(Message.Contains(TEXT("(format 2; this version writes format 1)"), ESearchCase::CaseSensitive)) << Message;
	EXPECT_EQ(Problem.Fix.ToString(), "Run the newer version of the game, or delete the file to start over with default settings.");
}

TEST_F(NorvaSettingsStorageTest, ANewerFormatWrittenMeanwhileStopsTheFlush)
{
	WriteFileText("[NorvaSettings]\nFormatVersion=1\n[NorvaSettings.Shared]\nA=1\n");
	auto Storage = MakeStorage();
	EXPECT_EQ(Read(*Storage, SharedKey()), (FValues{{FName("A"), "1"}}));

	const FString Newer = "[NorvaSettings]\nFormatVersion=3\n[NorvaSettings.Shared]\nA=newer\n";
	WriteFileText(Newer);
	Storage->WriteSection(SharedKey(), {{FName("A"), "2"}});
	Storage->Flush();
	EXPECT_EQ(ReadFileText(), Newer);
	EXPECT_TRUE(Storage->IsReadOnly());
	EXPECT_EQ(Storage->GetFormatVersion(), 3);
	EXPECT_EQ(Capture.Problems.Num(), 1);

	// Read-only from now on, even when the file is gone.
	IFileManager::Get().Delete(FilePath());
	Storage->WriteSection(SharedKey(), {{FName("A"), "3"}});
	Storage->Flush();
	EXPECT_FALSE(FPaths::FileExists(FilePath()));
}

TEST_F(NorvaSettingsStorageTest, AVersionThatIsNoNumberCountsAsThisFormat)
{
	WriteFileText("[NorvaSettings]\nFormatVersion=banana\n[NorvaSettings.Shared]\nA=1\n");
	auto Storage = MakeStorage();
	EXPECT_EQ(Read(*Storage, SharedKey()), (FValues{{FName("A"), "1"}}));
	EXPECT_FALSE(Storage->IsReadOnly());
	Storage->WriteSection(SharedKey(), {{FName("A"), "2"}});
	Storage->Flush();
	EXPECT_EQ(SectionOf(ReadFile(), "NorvaSettings"), (FValues{{FName("FormatVersion"), "1"}}));
	EXPECT_TRUE(Capture.Problems.IsEmpty());
}

TEST_F(NorvaSettingsStorageTest, AFailedWriteWarnsOnceKeepsTheFileAndIsRetried)
{
	auto Storage = MakeStorage();
	Storage->WriteSection(SharedKey(), {{FName("A"), "1"}});
	Storage->Flush();
	const FString Before = ReadFileText();

	Faults.bFailRenames = true;
	Storage->WriteSection(SharedKey(), {{FName("A"), "2"}});
	Storage->Flush();
	Storage->Flush();
	EXPECT_EQ(ReadFileText(), Before) << "the previous file must stay whole";

	ASSERT_EQ(Capture.Problems.Num(), 1);
	EXPECT_EQ(Capture.Problems[0].Severity, int32(EMessageSeverity::Warning));
	EXPECT_TRUE(Capture.Problems[0].Message.ToString().Contains(FilePath(), ESearchCase::CaseSensitive));
	EXPECT_FALSE(Storage->IsReadOnly());

	// Nothing new was written in between: the next flush still has the section to write.
	Faults.bFailRenames = false;
	Storage->Flush();
	EXPECT_EQ(SectionOf(ReadFile(), "NorvaSettings.Shared"), (FValues{{FName("A"), "2"}}));
	EXPECT_EQ(Capture.Problems.Num(), 1);
}

TEST_F(NorvaSettingsStorageTest, AChangeOfLetterCaseIsWrittenAndSameValuesAreNot)
{
	auto Storage = MakeStorage();
	Storage->WriteSection(ProfileListKey(), {{FName("LastId"), "1"}, {FName("1"), "alice"}});
	Storage->Flush();

	Storage->WriteSection(ProfileListKey(), {{FName("LastId"), "1"}, {FName("1"), "Alice"}});
	Storage->Flush();
	EXPECT_EQ(SectionOf(ReadFile(), "NorvaSettings.Profiles").FindChecked(FName("1")), "Alice");
	EXPECT_EQ(Read(*MakeStorage(), ProfileListKey()).FindChecked(FName("1")), "Alice");

	// The same values again mark nothing dirty, so the flush writes no file.
	IFileManager::Get().Delete(FilePath());
	Storage->WriteSection(ProfileListKey(), {{FName("lastid"), "1"}, {FName("1"), "Alice"}});
	Storage->Flush();
	EXPECT_FALSE(FPaths::FileExists(FilePath()));

	// A different key set is a change even when the count matches.
	Storage->WriteSection(ProfileListKey(), {{FName("LastId"), "1"}, {FName("2"), "Alice"}});
	Storage->Flush();
	EXPECT_EQ(SectionOf(ReadFile(), "NorvaSettings.Profiles"), (FValues{{FName("LastId"), "1"}, {FName("2"), "Alice"}}));
}

// A writer hands back the section it read, changed or rebuilt in any order:
// whatever the order, the storage keeps and writes exactly the map handed over.
TEST_F(NorvaSettingsStorageTest, AHandedBackSectionIsStoredAsHandedOverWhateverItsOrder)
{
	const FName A("A"), B("B"), C("C"), D("D"), E("E");
	const FValues Stored = {{A, "1"}, {B, "2"}, {C, "3"}, {D, "4"}};
	struct FCase
	{
		const char* Name;
		TFunction<void(FValues&)> Change;
		bool bWrites;
	};
	const TArray<FCase> Cases = {
		{"one value changed", [&](FValues& V) { V.Add(C, "30"); }, true},
		{"only the letter case of a key", [&](FValues& V) { V.Remove(B); V.Add(FName("b"), "2"); }, false},
		{"the same map built in reverse", [&](FValues& V) { V = {{D, "4"}, {C, "3"}, {B, "20"}, {A, "1"}}; }, true},
		{"a key swapped for another", [&](FValues& V) { V.Remove(B); V.Add(E, "2"); }, true},
		{"a key swapped, the values in step", [&](FValues& V) { V = {{A, "1"}, {E, "2"}, {C, "3"}, {D, "4"}}; }, true},
		{"a key added", [&](FValues& V) { V.Add(E, "5"); }, true},
		{"a key removed", [&](FValues& V) { V.Remove(D); }, true},
		{"a key removed and given back", [&](FValues& V) { V.Remove(A); V.Add(A, "1"); }, false},
		{"unchanged", [](FValues&) {}, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		IFileManager::Get().Delete(FilePath());
		{
			auto Writer = MakeStorage();
			Writer->WriteSection(SharedKey(), Stored);
			Writer->Flush();
		}
		auto Storage = MakeStorage();
		FValues Handed = Read(*Storage, SharedKey());
		Case.Change(Handed);
		const FString Before = ReadFileText();
		Storage->WriteSection(SharedKey(), Handed);
		EXPECT_EQ(Read(*Storage, SharedKey()), Handed);
		Storage->Flush();
		EXPECT_EQ(ReadFileText() != Before, Case.bWrites);
		EXPECT_EQ(Read(*MakeStorage(), SharedKey()), Handed);
	}
	EXPECT_TRUE(Capture.Problems.IsEmpty());
}

TEST_F(NorvaSettingsStorageTest, TheCommandLineSwitchMovesTheFile)
{
	const FString Custom = Root + "/Elsewhere/My Settings.ini";
	FCommandLine::Set(*(TEXT("-NorvaSettingsINI=\"") + Custom + TEXT("\"")));
	auto Storage = MakeStorage();
	FString Expected = Custom;
	FPaths::MakeStandardFilename(Expected);
	EXPECT_EQ(Storage->GetFilePath(), Expected);

	Storage->WriteSection(SharedKey(), {{FName("A"), "1"}});
	Storage->Flush();
	EXPECT_TRUE(FPaths::FileExists(Expected));

	// Computed once: a later change of the command line does not move this storage's file.
	FCommandLine::Set(TEXT(""));
	EXPECT_EQ(Storage->GetFilePath(), Expected);
}

TEST_F(NorvaSettingsStorageTest, BadInputIsReadAsTheReaderReadsItAndNothingIsLost)
{
	const FString Big(100 * 1024, 'v');
	const FString Bytes = "\xff\xfe\xc3(\x80 raw";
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
	EXPECT_EQ(Shared.FindChecked(FName("Norva.Settings.Audio.Master")), "0.75");
	EXPECT_EQ(Shared.FindChecked(FName("Norva.Settings.Audio.Music")), "");
	// The storage keeps value texts as they are; refusing "1e999" is the slider's business.
	EXPECT_EQ(Shared.FindChecked(FName("Norva.Settings.Audio.Slider")), "1e999");
	EXPECT_EQ(Shared.FindChecked(FName("Norva.Settings.Big")), Big);
	EXPECT_EQ(Shared.FindChecked(FName("Norva.Settings.Bytes")), Bytes);

	// Writing another section keeps every value of this one through the flush.
	Storage->WriteSection(PlayerKey(0), {{FName("Norva.Settings.Controls.Key"), "Enter"}});
	Storage->Flush();
	auto Reloaded = MakeStorage();
	EXPECT_EQ(Read(*Reloaded, SharedKey()), Shared);
	EXPECT_EQ(Read(*Reloaded, PlayerKey(0)).FindChecked(FName("Norva.Settings.Controls.Key")), "Enter");

	// And values like these survive being written by the storage itself.
	Reloaded->WriteSection(SharedKey(), Shared);
	Reloaded->WriteSection(PlayerKey(2), {{FName("Big"), Big}, {FName("Bytes"), Bytes}, {FName("Empty"), ""}});
	Reloaded->Flush();
	EXPECT_EQ(Read(*MakeStorage(), PlayerKey(2)), (FValues{{FName("Big"), Big}, {FName("Bytes"), Bytes}, {FName("Empty"), ""}}));
	EXPECT_TRUE(Capture.Problems.IsEmpty());
}

TEST_F(NorvaSettingsStorageTest, AnUnchangedFileIsNotReadAgainAndAnotherWritersSectionsAreKept)
{
	auto Mine = MakeStorage();
	auto Theirs = MakeStorage();
	EXPECT_FALSE(HasSection(*Mine, SharedKey()));
	EXPECT_FALSE(HasSection(*Theirs, PlayerKey(1)));

	for (int32 Round = 0; Round < 3; ++Round)
	{
		const FString Value = FString::FromInt(Round);
		const int32 ReadsBefore = Faults.Reads;
		Mine->WriteSection(SharedKey(), {{FName("Mine"), Value}});
		Mine->Flush();
		Mine->WriteSection(SharedKey(), {{FName("Mine"), Value + "b"}});
		Mine->Flush();
		// Each writer reads the file once per round, only because the other wrote it.
		Theirs->WriteSection(PlayerKey(1), {{FName("Theirs"), Value}});
		Theirs->Flush();
		EXPECT_EQ(Faults.Reads - ReadsBefore, Round == 0 ? 1 : 2) << "round " << Round;

		const FConfigFile File = ReadFile();
		EXPECT_EQ(SectionOf(File, "NorvaSettings.Shared"), (FValues{{FName("Mine"), Value + "b"}}));
		EXPECT_EQ(SectionOf(File, "NorvaSettings.Player.1"), (FValues{{FName("Theirs"), Value}}));
	}
	EXPECT_TRUE(Capture.Problems.IsEmpty());
}

TEST_F(NorvaSettingsStorageTest, SectionsThatAreNotOursAreWrittenBackLineForLine)
{
	const FString Preamble = "; written by hand\n\n";
	const FString Other = "[Other]\n+Items=One\n-Items=Two\n.Items=Three\n!Cleared=x\n; a comment\n  Spaced = 1  \n\n";
	const FString Theirs = "[norvasettings.Shared]\n+Arr=1\n\n";
	const FString Ours = "[NorvaSettings.Player.0]\n; hand note in a section this run does not write\nB=1\n\n";
	WriteFileText(Preamble + Other + Theirs + Ours + "[NorvaSettings.Shared]\nA=1\n");
	auto Storage = MakeStorage();
	for (const char* Value : {"2", "3"})
	{
		Storage->WriteSection(SharedKey(), {{FName("A"), Value}});
		Storage->Flush();
		const FString Text = ReadFileText();
		EXPECT_TRUE(Text.StartsWith(Preamble + Other + Theirs + Ours, ESearchCase::CaseSensitive)) << Text;
		EXPECT_EQ(SectionOf(ReadFile(), "NorvaSettings.Shared"), (FValues{{FName("A"), Value}}));
	}
}

TEST_F(NorvaSettingsStorageTest, FilesThatCannotBeReadOrWrittenAreReportedAndNothingIsLost)
{
	struct FCase
	{
		const char* Name;
		TFunction<void()> Break;
		TFunction<void()> Mend;
		const char* ProblemAtLoad; // a text the load's problem holds, or null
		const char* ProblemAtFlush;
	};
	const TArray<FCase> Cases = {
		{"a folder in the file's place",
			[this] { IFileManager::Get().MakeDirectory(FilePath(), true); },
			[this] { IFileManager::Get().DeleteDirectory(FilePath()); }, "could not be read", "could not be written"},
		{"a file the game may not read",
			[this] { WriteFileText("[Other]\nX=1\n"); Faults.bFailReads = true; },
			[this] { Faults.bFailReads = false; }, "could not be read", "could not be written"},
		{"a read-only file",
			[this] {
				WriteFileText("[Other]\nX=1\n");
				FPlatformFileManager::Get().GetPlatformFile().SetReadOnly(FilePath(), true);
			},
			[this] {
				FPlatformFileManager::Get().GetPlatformFile().SetReadOnly(FilePath(), false);
			},
			nullptr, "could not be written"},
		{"a lock another program holds",
			[this] { WriteFileText("[Other]\nX=1\n"); Faults.bFailLocks = true; },
			[this] { Faults.bFailLocks = false; }, nullptr, "being saved by another program"},
		// The saved folder named by a path that is a file: no other program is to blame.
		{"a file in the folder's place",
			[this] { FFileHelper::SaveStringToFile(TEXT("not a folder"), Folder()); },
			[this] { IFileManager::Get().Delete(Folder()); }, nullptr,
			"the lock file beside it could not be made or opened (Not a directory)"},
		{"a folder in the lock file's place",
			[this] { IFileManager::Get().MakeDirectory(FilePath() + TEXT(".lock"), true); },
			[this] { IFileManager::Get().DeleteDirectory(FilePath() + TEXT(".lock")); }, nullptr,
			"the lock file beside it could not be made or opened (Is a directory)"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		IFileManager::Get().DeleteDirectory(Folder(), false, true);
		Capture.Problems.Reset();
		Case.Break();
		auto Storage = MakeStorage();
		Storage->WriteSection(SharedKey(), {{FName("A"), "1"}});
		ASSERT_EQ(Capture.Problems.Num(), Case.ProblemAtLoad ? 1 : 0);
		if (Case.ProblemAtLoad)
		{
			EXPECT_TRUE(Capture.Problems[0].Message.ToString().Contains(Case.ProblemAtLoad, ESearchCase::CaseSensitive));
			EXPECT_TRUE(Capture.Problems[0].Message.ToString().Contains(FilePath(), ESearchCase::CaseSensitive));
		}
		Storage->Flush();
		ASSERT_EQ(Capture.Problems.Num(), Case.ProblemAtLoad ? 2 : 1);
		EXPECT_TRUE(Capture.Problems.Last().Message.ToString().Contains(Case.ProblemAtFlush, ESearchCase::CaseSensitive));
		EXPECT_TRUE(Capture.Problems.Last().Message.ToString().Contains(FilePath(), ESearchCase::CaseSensitive));

		// Once mended, the next flush writes what was kept, beside what the file had.
		Case.Mend();
		Storage->Flush();
		const FConfigFile File = ReadFile();
		EXPECT_EQ(SectionOf(File, "NorvaSettings.Shared"), (FValues{{FName("A"), "1"}}));
		if (File.GetSectionNames().Num() == 3)
		{
			EXPECT_EQ(SectionOf(File, "Other"), (FValues{{FName("X"), "1"}}));
		}
	}
}

TEST_F(NorvaSettingsStorageTest, StaleTemporaryFilesGoAndUnwritableKeysAreReported)
{
	IFileManager::Get().MakeDirectory(Folder(), true);
	for (const char* Name : {"NorvaSettings.ini.tmp4242_0", "NorvaSettings.ini.tmp1_17", "NorvaSettings.ini.tmpnote", "Other.ini.tmp5_5"})
	{
		FFileHelper::SaveStringToFile(TEXT("partial"), FPaths::Combine(Folder(), Name));
	}
	auto Storage = MakeStorage();
	Storage->WriteSection(SharedKey(), {{FName("Good"), "1"}, {FName("Bad=Key"), "2"}, {FName("[Bad"), "3"}});
	Storage->Flush();

	TArray<FString> Left;
	IFileManager::Get().FindFiles(Left, FPaths::Combine(Folder(), TEXT("*")), true, false);
	Algo::Sort(Left);
	EXPECT_EQ(Left, (TArray<FString>{"NorvaSettings.ini", "NorvaSettings.ini.lock", "NorvaSettings.ini.tmpnote", "Other.ini.tmp5_5"}));

	EXPECT_EQ(SectionOf(ReadFile(), "NorvaSettings.Shared"), (FValues{{FName("Good"), "1"}}));
	ASSERT_EQ(Capture.Problems.Num(), 1);
	const FString Message = Capture.Problems[0].Message.ToString();
	EXPECT_TRUE(Message.Contains(TEXT("\"Bad=Key\""), ESearchCase::CaseSensitive)) << Message;
	EXPECT_TRUE(Message.Contains(TEXT("\"[Bad\""), ESearchCase::CaseSensitive)) << Message;
}

// Two processes flush their own sections of one file in a loop: every last
// value of both is in the file, because each reads and keeps what the other
// wrote while it holds the lock.
TEST_F(NorvaSettingsStorageTest, TwoProcessesKeepEachOthersSections)
{
	constexpr int32 Rounds = 30;
	EXPECT_TRUE(RunInTwoProcesses([&](int32 Player) {
		auto Storage = MakeStorage();
		for (int32 Round = 1; Round <= Rounds; ++Round)
		{
			Storage->WriteSection(PlayerKey(Player), {{FName("Round"), FString::FromInt(Round)}, {FName("Player"), FString::FromInt(Player)}});
			Storage->Flush();
		}
		return Capture.Problems.IsEmpty();
	}));

	const FConfigFile File = ReadFile();
	EXPECT_EQ(SectionOf(File, "NorvaSettings.Player.0"), (FValues{{FName("Round"), "30"}, {FName("Player"), "0"}}));
	EXPECT_EQ(SectionOf(File, "NorvaSettings.Player.1"), (FValues{{FName("Round"), "30"}, {FName("Player"), "1"}}));
}

// Two processes change different keys of one section in a loop, each
// handing over the section as it knows it, or only its key: neither ever
// loses a value of the other, because a flush writes this process's changed
// keys over the section as the file has it under the lock.
TEST_F(NorvaSettingsStorageTest, TwoProcessesChangingOneSectionLoseNoValue)
{
	WriteFileText("[NorvaSettings.Shared]\nCommon=kept\n");
	constexpr int32 Rounds = 40;
	EXPECT_TRUE(RunInTwoProcesses([&](int32 Process) {
		auto Storage = MakeStorage();
		FValues Known = Read(*Storage, SharedKey());
		const FName Mine(FString::Printf(TEXT("Process%d"), Process));
		const FName Theirs(FString::Printf(TEXT("Process%d"), 1 - Process));
		int32 TheirsSeen = 0;
		for (int32 Round = 1; Round <= Rounds; ++Round)
		{
			Known.Add(Mine, FString::FromInt(Round));
			if (Round % 2 == 0)
			{
				Storage->WriteSection(SharedKey(), Known);
			}
			else
			{
				Storage->WriteKeys(SharedKey(), {{Mine, FString::FromInt(Round)}}, {});
			}
			Storage->Flush();
			// The file has this round's value, and the other's never goes back.
			const FValues Now = Read(*MakeStorage(), SharedKey());
			const int32 Other = FCString::Atoi(*Now.FindRef(Theirs));
			if (Now.FindRef(Mine) != FString::FromInt(Round) || Now.FindRef(FName("Common")) != "kept" || Other < TheirsSeen)
			{
				return false;
			}
			TheirsSeen = Other;
		}
		return Capture.Problems.IsEmpty();
	}));
	EXPECT_EQ(SectionOf(ReadFile(), "NorvaSettings.Shared"),
		(FValues{{FName("Common"), "kept"}, {FName("Process0"), "40"}, {FName("Process1"), "40"}}));
}

// A change of one key is a change of its line: the flush writes the text it
// wrote before with that line replaced, looks at the file once and reads
// nothing.
TEST_F(NorvaSettingsStorageTest, OneChangedKeyIsOneChangedLine)
{
	WriteFileText("; by hand\n[Other]\nX=1\n");
	FValues Section;
	for (int32 Index = 0; Index < 50; ++Index)
	{
		Section.Add(FName(FString::Printf(TEXT("Norva.Settings.Key%02d"), Index)), FString::Printf(TEXT("value %d"), Index));
	}
	auto Storage = MakeStorage();
	Storage->WriteSection(SharedKey(), Section);
	Storage->WriteSection(PlayerKey(0), {{FName("P"), "1"}});
	Storage->Flush();
	const FString Before = ReadFileText();

	struct FCase
	{
		const char* Key;
		const char* Value;
		const char* OldLine;
		const char* NewLine;
	};
	const FCase Cases[] = {
		{"Norva.Settings.Key07", "changed", "Norva.Settings.Key07=value 7\n", "Norva.Settings.Key07=changed\n"},
		{"Norva.Settings.Key49", " needs \"quotes\" ", "Norva.Settings.Key49=value 49\n", "Norva.Settings.Key49=\" needs \\\"quotes\\\" \"\n"},
		{"Norva.Settings.Key00", "", "Norva.Settings.Key00=value 0\n", "Norva.Settings.Key00=\n"},
	};
	FString Expected = Before;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Key);
		Faults.Looks.Reset();
		const int32 ReadsBefore = Faults.Reads;
		Storage->WriteKeys(SharedKey(), {{FName(Case.Key), Case.Value}}, {});
		Storage->Flush();
		EXPECT_EQ(Faults.Looks.FindRef(TEXT("NorvaSettings.ini")), 1) << "one look for a change by another writer, none around the save";
		EXPECT_EQ(Faults.Reads, ReadsBefore);
		ASSERT_EQ(Expected.ReplaceInline(Case.OldLine, Case.NewLine, ESearchCase::CaseSensitive), 1);
		EXPECT_EQ(ReadFileText(), Expected);
		EXPECT_EQ(Read(*MakeStorage(), SharedKey()).FindChecked(FName(Case.Key)), Case.Value);
	}
	EXPECT_TRUE(Capture.Problems.IsEmpty());
}

// However the keys change (values, new keys anywhere in the order, removed
// keys, several sections at once), the text changed line by line is the text
// a fresh write of the same values gives.
TEST_F(NorvaSettingsStorageTest, ChangedLinesGiveTheTextAFreshWriteGives)
{
	const FString Foreign = "[Other]\n+Items=One\n\n";
	WriteFileText(Foreign);
	auto Storage = MakeStorage();
	TMap<FString, FValues> Expected;
	const FNorvaSettingsStorageKey Keys[] = {SharedKey(), PlayerKey(0), PlayerKey(1)};
	for (const FNorvaSettingsStorageKey& Key : Keys)
	{
		FValues Section;
		for (int32 Index = 0; Index < 20; Index += 2)
		{
			Section.Add(FName(FString::Printf(TEXT("K%02d"), Index)), FString::FromInt(Index));
		}
		Storage->WriteSection(Key, Section);
		Expected.Add(Key.GetSectionName(), Section);
	}
	Storage->Flush();

	FRandomStream Random(20241219);
	for (int32 Round = 0; Round < 60; ++Round)
	{
		for (int32 Change = Random.RandRange(1, 12); Change > 0; --Change)
		{
			const FNorvaSettingsStorageKey& Key = Keys[Random.RandRange(0, 2)];
			FValues& Section = Expected.FindChecked(Key.GetSectionName());
			const FName Name(FString::Printf(TEXT("K%02d"), Random.RandRange(0, 21)));
			// Keep one key, so that the section stays in the file.
			if (Random.RandRange(0, 3) == 0 && Section.Num() > 1)
			{
				Section.Remove(Name);
				Storage->WriteKeys(Key, {}, {Name});
			}
			else
			{
				const FString Value = Random.RandRange(0, 4) == 0 ? FString(" padded ") : FString::FromInt(Random.RandRange(0, 999999));
				Section.Add(Name, Value);
				Storage->WriteKeys(Key, {{Name, Value}}, {});
			}
		}
		Storage->Flush();
	}
	const FString Patched = ReadFileText();

	IFileManager::Get().Delete(FilePath());
	WriteFileText(Foreign);
	auto Fresh = MakeStorage();
	for (const FNorvaSettingsStorageKey& Key : Keys)
	{
		Fresh->WriteSection(Key, Expected.FindChecked(Key.GetSectionName()));
	}
	Fresh->Flush();
	EXPECT_EQ(Patched, ReadFileText());
	for (const FNorvaSettingsStorageKey& Key : Keys)
	{
		EXPECT_EQ(Read(*MakeStorage(), Key), Expected.FindChecked(Key.GetSectionName())) << Key.GetKeyText();
	}
}

// Whatever the file holds, a load gives each data section as the engine's
// reader reads the file: its sections by name ignoring case, in the order the
// reader lists them, a later entry of a key winning.
TEST_F(NorvaSettingsStorageTest, ALoadReadsWhatTheReaderReads)
{
	const char* const Texts[] = {
		"[NorvaSettings.Shared]\nA=1\nB=two words\nC=\n\n[NorvaSettings]\nFormatVersion=1\n",
		"; by hand\n  [NorvaSettings.Shared]  \r\n  A = 1 \r\nb=2\r\nB=3\n=4\nno equals\n\n# note\n[Other]\nA=9\n",
		"[NorvaSettings.Shared]\nA=1\n[NorvaSettings.shared]\nA=2\n[NorvaSettings.Shared]\nA=3\nKey_2=x\nkey_2=y\n",
		"[NorvaSettings.Shared]\n+A=1\n+A=2\n.B=1\n.B=2\n-A=2\n!C\nC=5\n",
		"[NorvaSettings.Shared]\nQ=\"  padded \\\"quoted\\\"  \"\nR=\"half\n",
		"\xEF\xBB\xBF[NorvaSettings.Shared]\nA=1\n[NorvaSettings.Player.0]\nP=1\n",
		"[NorvaSettings.Shared]\nA=1\n[Broken\nB=2\n[NorvaSettings.Player.0]\n[NorvaSettings.Player.0]x\nP=1\n",
		"[NorvaSettings.Shared]\nA=1\n\t[NorvaSettings.Player.0]\nP=1\nA=1\r",
	};
	for (const char* Text : Texts)
	{
		SCOPED_TRACE(Text);
		WriteFileText(Text);
		// The reader's view, merged as the storage keeps sections.
		TMap<FString, FValues, FDefaultSetAllocator, TIgnoreCaseStringMapKeyFuncs<FString, FValues>> Expected;
		FConfigFile File;
		File.ProcessInputFileContents(Text);
		for (const auto& Section : File)
		{
			if (!Section.Key.StartsWith(TEXT("NorvaSettings."), ESearchCase::CaseSensitive))
			{
				continue;
			}
			FValues& Values = Expected.FindOrAdd(Section.Key);
			for (const auto& Entry : Section.Value)
			{
				Values.Add(FName(Entry.Key), Entry.Value.GetValue());
			}
		}
		auto Storage = MakeStorage();
		for (const FNorvaSettingsStorageKey& Key : {SharedKey(), PlayerKey(0)})
		{
			const FValues* Want = Expected.Find(Key.GetSectionName());
			FValues Got;
			EXPECT_EQ(Storage->ReadSection(Key, Got), Want != nullptr) << Key.GetKeyText();
			EXPECT_EQ(Got, Want ? *Want : FValues()) << Key.GetKeyText();
		}
	}
	EXPECT_TRUE(Capture.Problems.IsEmpty());
}

// The first flush of a storage object that has only read the file: a file
// as the storage writes it has just the changed lines changed; any other
// file becomes what a fresh write of the same values gives.
TEST_F(NorvaSettingsStorageTest, TheFirstFlushAfterALoadWritesWhatAFreshWriteGives)
{
	// Spelled once here, so that every key below is its own name's spelling.
	const FName Names[] = {FName("Alpha"), FName("Beta"), FName("Beta_3"), FName("Gamma")};
	const FString Writers = "[NorvaSettings.Player.0]\nP=1\n\n[NorvaSettings.Shared]\nAlpha=1\nBeta=2\nBeta_3=3\nGamma=4\n\n"
							"[NorvaSettings]\nFormatVersion=1\n";
	struct FCase
	{
		const char* Name;
		FString Text;
		bool bWriters;
	};
	const TArray<FCase> Cases = {
		{"the writer's own", Writers, true},
		{"blanks around '='", "[NorvaSettings.Shared]\nAlpha = 1\nBeta=2\nBeta_3=3\nGamma=4\n\n[NorvaSettings]\nFormatVersion=1\n", false},
		{"keys out of order", "[NorvaSettings.Shared]\nBeta=2\nAlpha=1\nBeta_3=3\nGamma=4\n\n[NorvaSettings]\nFormatVersion=1\n", false},
		{"another spelling", "[NorvaSettings.Shared]\nalpha=1\nBeta=2\nBeta_3=3\nGamma=4\n\n[NorvaSettings]\nFormatVersion=1\n", false},
		{"a comment inside", "[NorvaSettings.Shared]\nAlpha=1\n; mine\nBeta=2\nBeta_3=3\nGamma=4\n\n[NorvaSettings]\nFormatVersion=1\n", false},
		{"the header first", "[NorvaSettings]\nFormatVersion=1\n\n[NorvaSettings.Shared]\nAlpha=1\nBeta=2\nBeta_3=3\nGamma=4\n", false},
		{"an extra header entry", "[NorvaSettings.Shared]\nAlpha=1\nBeta=2\nBeta_3=3\nGamma=4\n\n[NorvaSettings]\nFormatVersion=1\nOld=1\n", false},
		{"no header", "[NorvaSettings.Shared]\nAlpha=1\nBeta=2\nBeta_3=3\nGamma=4\n", false},
		{"split in two", "[NorvaSettings.Shared]\nAlpha=1\nBeta=2\n\n[NorvaSettings.shared]\nBeta_3=3\nGamma=4\n\n[NorvaSettings]\nFormatVersion=1\n", false},
	};
	// A changed value, a new key between two, a removed one.
	const FValues Changes = {{Names[1], "20"}, {FName("Beta_1"), "new"}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		IFileManager::Get().Delete(FilePath());
		WriteFileText(Case.Text);
		auto Storage = MakeStorage();
		FValues Shared = Read(*Storage, SharedKey());
		ASSERT_EQ(Shared.Num(), 4);
		Storage->WriteKeys(SharedKey(), Changes, {Names[3]});
		Storage->Flush();
		Shared.Append(Changes);
		Shared.Remove(Names[3]);
		EXPECT_EQ(Read(*MakeStorage(), SharedKey()), Shared);

		if (Case.bWriters)
		{
			FString Expected = Case.Text;
			Expected.ReplaceInline(TEXT("Beta=2\n"), TEXT("Beta=20\nBeta_1=new\n"), ESearchCase::CaseSensitive);
			Expected.ReplaceInline(TEXT("Gamma=4\n"), TEXT(""), ESearchCase::CaseSensitive);
			EXPECT_EQ(ReadFileText(), Expected);
			// Changed in place again by the same object.
			Storage->WriteKeys(SharedKey(), {{Names[0], "10"}}, {});
			Storage->Flush();
			Expected.ReplaceInline(TEXT("Alpha=1\n"), TEXT("Alpha=10\n"), ESearchCase::CaseSensitive);
			EXPECT_EQ(ReadFileText(), Expected);
			continue;
		}
		const FString Written = ReadFileText();
		IFileManager::Get().Delete(FilePath());
		auto Fresh = MakeStorage();
		Fresh->WriteSection(SharedKey(), Shared);
		Fresh->Flush();
		EXPECT_EQ(Written, ReadFileText());
	}
	EXPECT_TRUE(Capture.Problems.IsEmpty());
}

// The lock file is opened once per storage object, not at every flush.
TEST_F(NorvaSettingsStorageTest, TheLockFileStaysOpenBetweenFlushes)
{
	FScopedPlatformFile Physical(FPlatformFileManager::GetPhysicalPlatformFile());
	const FString LockPath = FilePath() + TEXT(".lock");
	{
		auto Storage = MakeStorage();
		for (int32 Round = 0; Round < 3; ++Round)
		{
			Storage->WriteKeys(SharedKey(), {{FName("A"), FString::FromInt(Round)}}, {});
			Storage->Flush();
			EXPECT_EQ(OpenFilesAt(LockPath), 1) << Round;
		}
		// Another object locks its own: both exclude each other as before.
		auto Other = MakeStorage();
		Other->WriteKeys(PlayerKey(0), {{FName("B"), "1"}}, {});
		Other->Flush();
		EXPECT_EQ(OpenFilesAt(LockPath), 2);
		EXPECT_EQ(SectionOf(ReadFile(), "NorvaSettings.Shared"), (FValues{{FName("A"), "2"}}));
	}
	CollectGarbage();
	EXPECT_EQ(OpenFilesAt(LockPath), 0) << "closed with its storage";
}

TEST(NorvaSettingsMemoryStorage, ReturnsExactlyTheLastMapWritten)
{
	TStrongObjectPtr<UNorvaSettingsMemoryStorage> Storage(NewObject<UNorvaSettingsMemoryStorage>());
	FValues Values;
	EXPECT_FALSE(Storage->ReadSection(FNorvaSettingsStorageKey(), Values));

	Storage->WriteSection(FNorvaSettingsStorageKey(), {{FName("A"), "x"}});
	Storage->WriteSection(FNorvaSettingsStorageKey(), {{FName("A"), "X"}});
	Storage->Flush();
	EXPECT_TRUE(Storage->ReadSection(FNorvaSettingsStorageKey(), Values));
	EXPECT_EQ(Values, (FValues{{FName("A"), "X"}}));

	// Sections are separate by key text, companions included.
	EXPECT_FALSE(Storage->ReadSection(FNorvaSettingsStorageKey().ToMeta(), Values));
	Storage->WriteSection(FNorvaSettingsStorageKey(), {});
	EXPECT_TRUE(Storage->ReadSection(FNorvaSettingsStorageKey(), Values));
	EXPECT_TRUE(Values.IsEmpty());
}

TEST(NorvaSettingsStorageBase, TheBaseKeepsNothing)
{
	EXPECT_TRUE(UNorvaSettingsStorage::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_TRUE(UNorvaSettingsIniStorage::StaticClass()->IsChildOf(UNorvaSettingsStorage::StaticClass()));
	EXPECT_EQ(UNorvaSettingsIniStorage::StaticClass()->GetPathName(), "/Script/NorvaSettings.NorvaSettingsIniStorage");
	EXPECT_EQ(NewObject<UNorvaSettingsStorage>(), nullptr);
}
} // namespace
