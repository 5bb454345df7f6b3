// Save games in the generic system's files: a round trip, files that are
// damaged or not a save game loading as nothing with the reason logged, and
// a write that fails leaving the slot's last game whole.

#include "SaveGameTestTypes.h"

#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDevice.h"
#include "Misc/Paths.h"
#include "PlatformFeatures/SaveGameSystem.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

namespace
{
// Every field gets a value other than its default, so a load that handed back a fresh object would
// fail the comparisons. The name holds quotes and a line break because the file stores one value
// per line: written raw, the break would split the name in two.
UTestProgressSaveGame* MakeProgress()
{
	auto* Game = Cast<UTestProgressSaveGame>(UGameplayStatics::CreateSaveGameObject(UTestProgressSaveGame::StaticClass()));
	Game->PlayerName = "Ada \"the first\"\nLovelace";
	Game->Chapter = 4;
	Game->Visited = {FName("Dock"), FName("Tower")};
	// Not a SaveGame property. 0.25 differs from the default 1.0, so reading 1.0 after a load
	// shows the value was left out of the file.
	Game->Volume = 0.25f;
	return Game;
}

FString SlotFile(const char* Slot, int32 User) { return FGenericSaveGameSystem::GetSaveGamePath(Slot, User); }

/** Fails every rename onto a save file, as a full or failing disk would. */
class FFailingRename : public FForwardingPlatformFile
{
public:
	using FForwardingPlatformFile::FForwardingPlatformFile;
	// Only the target's ending decides; moves to other names still reach the wrapped platform
	// file.
	bool MoveFile(const FString& To, const FString& From) override { return To.EndsWith(".sav") ? false : FForwardingPlatformFile::MoveFile(To, From); }
};
} // namespace

TEST(SaveGameTest, AGameComesBackFromItsSlotWithItsSaveGameValues)
{
	const FScopedTestProject Project;
	// Saved for user 1, so that asking for user 0 below shows the two do not share a slot.
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(MakeProgress(), "Progress", 1));
	EXPECT_TRUE(UGameplayStatics::DoesSaveGameExist("Progress", 1));
	EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist("Progress", 0)) << "slots are per user";
	EXPECT_TRUE(FPaths::FileExists(SlotFile("Progress", 1)));

	auto* Loaded = Cast<UTestProgressSaveGame>(UGameplayStatics::LoadGameFromSlot("Progress", 1));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->PlayerName, "Ada \"the first\"\nLovelace");
	EXPECT_EQ(Loaded->Chapter, 4);
	EXPECT_EQ(Loaded->Visited, (TArray<FName>{FName("Dock"), FName("Tower")}));
	EXPECT_FLOAT_EQ(Loaded->Volume, 1.0f) << "only SaveGame values are kept";

	EXPECT_TRUE(UGameplayStatics::DeleteGameInSlot("Progress", 1));
	EXPECT_EQ(UGameplayStatics::LoadGameFromSlot("Progress", 1), nullptr);
	EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(nullptr, "Progress", 1));
}

TEST(SaveGameTest, DamagedOrForeignFilesLoadAsNothingAndSayWhy)
{
	const FScopedTestProject Project;
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(MakeProgress(), "Good", 0));
	FString Good;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Good, *SlotFile("Good", 0)));
	// The first line with its line break, taken from a real save. Cases built on it get past the
	// class check and fail, or load, on the value lines after it.
	const FString ClassLine = Good.Left(Good.Find("\n") + 1);

	struct FCase
	{
		const char* Name;
		FString Content;
		const char* Reason;
	};
	// Each reason is a piece of the expected warning. The Binary case passes its length, 10 (six
	// characters of "Class=", three control bytes and the line break), because a string built from
	// the bare literal would end at the zero byte.
	const FCase Cases[] = {
		{"Empty", "", "does not start with its class"},
		{"Text", "just some notes\n", "does not start with its class"},
		{"Cut", Good.Left(Good.Len() - 5), "cut short"},
		{"Binary", FString("Class=\0\x01\x02\n", 10), "binary data"},
		{"UnknownClass", "Class=/Script/Nowhere.GoneSaveGame\nChapter=1\n", "does not exist"},
		{"NotASaveGame", "Class=/Script/Engine.Actor\n", "is no save game"},
		{"AbstractBase", "Class=/Script/Engine.SaveGame\n", "is no save game"},
		{"NoValue", ClassLine + "Chapter\n", "holds no value"},
		{"BadValue", ClassLine + "Chapter=many\n", "does not read"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Content, *SlotFile(Case.Name, 0)));
		// Starts after the file is written, so that only lines logged from the load onwards are
		// counted.
		FScopedOutputDeviceCapture Log;
		EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(Case.Name, 0), nullptr);
		const TArray<FRecordingOutputDevice::FLine> Lines =
			Log.GetLines().FilterByPredicate([](const FRecordingOutputDevice::FLine& Line) { return Line.Category == FName("LogSaveGame"); });
		// An assert, not an expect: it leaves the test when there is no line, before Lines[0] is
		// read.
		ASSERT_EQ(Lines.Num(), 1);
		EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Warning);
		EXPECT_NE(Lines[0].Text.find(Case.Name), std::string::npos) << "the slot is named: " << Lines[0].Text;
		EXPECT_NE(Lines[0].Text.find(Case.Reason), std::string::npos) << Lines[0].Text;
	}

	// A value the class no longer has is left out; the rest loads.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(ClassLine + "Retired=1\nChapter=7\n", *SlotFile("Older", 0)));
	auto* Older = Cast<UTestProgressSaveGame>(UGameplayStatics::LoadGameFromSlot("Older", 0));
	ASSERT_NE(Older, nullptr);
	// Chapter stands after the unknown line, so 7 also shows that reading goes on past it.
	EXPECT_EQ(Older->Chapter, 7);
}

TEST(SaveGameTest, AFailedWriteKeepsTheSlotsLastGameWhole)
{
	const FScopedTestProject Project;
	ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(MakeProgress(), "Progress", 0));
	UTestProgressSaveGame* Newer = MakeProgress();
	// The saved game has chapter 4, so the chapter loaded at the end tells which of the two the
	// slot holds.
	Newer->Chapter = 5;
	{
		// Failing is declared before Installed and so outlives it. The block ends before the load,
		// which therefore does not run while the wrapper is in scope.
		FFailingRename Failing(FPlatformFileManager::Get().GetPlatformFile());
		const FScopedPlatformFile Installed(Failing);
		EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(Newer, "Progress", 0));
	}
	auto* Loaded = Cast<UTestProgressSaveGame>(UGameplayStatics::LoadGameFromSlot("Progress", 0));
	ASSERT_NE(Loaded, nullptr) << "the old file is still a whole save game";
	EXPECT_EQ(Loaded->Chapter, 4);
	TArray<FString> Left;
	IFileManager::Get().FindFiles(Left, FPaths::ProjectSavedDir() + "SaveGames/", FString());
	// The whole list is compared, so an extra file fails the test just as a missing save would.
	EXPECT_EQ(Left, (TArray<FString>{"Progress.sav"})) << "no temporary file stays behind";
}
