// Runs that end without the model's shutdown, as a killed process would:
// a confirmation left open is undone at the next start, and Immediate
// changes reach the settings file within a second, however fast they come.

#include "Support/SettingsModelTestFixture.h"
#include "Model/ModelCrashRecoveryTestTypes.h"

#include "Misc/CoreFrame.h"
#include "Definitions/NorvaSettingKinds.h"

namespace
{
const TArray<FString> Quality = {"Low", "Medium", "High"};
} // namespace

class FModelCrashRecoveryTest : public FSettingsModelTest
{
protected:
	/** Ends a model the way a killed process does: no shutdown, nothing written on the way out. */
	static void Kill(TUniquePtr<FNorvaSettingsModelWatcher>& Watcher, TUniquePtr<FNorvaSettingsModel>& Model)
	{
		Watcher.Reset();
		Model.Reset();
	}
};

TEST_F(FModelCrashRecoveryTest, ConfirmationOpenAtACrashIsUndoneAtTheNextStart)
{
	UNorvaSettingChoice* Framework = Collection.AddChoice("Test.Crash.Framework", Quality, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingChoice* Elsewhere = Collection.AddChoice("Test.Crash.Elsewhere", Quality, ENorvaSettingApplyMode::OnApply);
	UNorvaSettingChoice* Untouched = Collection.AddChoice("Test.Crash.Untouched", Quality, ENorvaSettingApplyMode::Immediate);
	Framework->bNeedsConfirmation = true;
	Elsewhere->bNeedsConfirmation = true;
	// The engine keeps this one in a file of its own, so its new value survives the crash there.
	B(Elsewhere)->bSavedElsewhere = true;
	B(Elsewhere)->EngineValue = FString("Low");
	{
		TStrongObjectPtr<UNorvaSettingsIniStorage> Seed = MakeIniStorage();
		Seed->WriteSection(SharedKey(), {{Framework->Tag.GetTagName(), "Medium"}, {Untouched->Tag.GetTagName(), "High"}});
		Seed->WriteSection(SharedKey().ToUnconfirmed(), {{FName("Game.Other.Unconfirmed"), "1"}});
		Seed->Flush();
	}

	{
		TStrongObjectPtr<UNorvaSettingsIniStorage> Storage = MakeIniStorage();
		TUniquePtr<FNorvaSettingsModel> Model = MakeModel(Storage.Get());
		Model->Load();
		TUniquePtr<FNorvaSettingsModelWatcher> Watcher = MakeUnique<FNorvaSettingsModelWatcher>(*Model);
		Model->SetValue(Framework, "High");
		Model->SetValue(Elsewhere, "High");
		ASSERT_TRUE(Model->Apply({}, nullptr, true));
		ASSERT_EQ(*B(Elsewhere)->EngineValue, "High");
		Kill(Watcher, Model);
	}

	B(Framework)->ClearCalls();
	B(Elsewhere)->ClearCalls();
	TStrongObjectPtr<UNorvaSettingsIniStorage> Storage = MakeIniStorage();
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel(Storage.Get());
	Model->Load();

	EXPECT_EQ(B(Elsewhere)->ValuesOf("ApplyValue"), TArray<FString>{"Low"});
	EXPECT_EQ(*B(Elsewhere)->EngineValue, "Low");
	EXPECT_EQ(EntryOf(*Model, Elsewhere).Value, "Low");
	EXPECT_EQ(B(Framework)->ValuesOf("ApplyValue"), TArray<FString>{"Medium"});
	EXPECT_EQ(EntryOf(*Model, Framework).Value, "Medium");
	EXPECT_EQ(EntryOf(*Model, Untouched).Value, "High");
	EXPECT_FALSE(Model->IsConfirmationPending());
	// The values kept for revert are gone from the file; a foreign key there stays.
	EXPECT_EQ(ReadFileSection(SharedKey().ToUnconfirmed()), (FValues{{FName("Game.Other.Unconfirmed"), "1"}}));
	EXPECT_EQ(ReadFileSection(SharedKey()), (FValues{{Framework->Tag.GetTagName(), "Medium"}, {Untouched->Tag.GetTagName(), "High"}}));

	// A third start finds nothing to undo.
	Model.Reset();
	B(Elsewhere)->ClearCalls();
	TStrongObjectPtr<UNorvaSettingsIniStorage> Again = MakeIniStorage();
	TUniquePtr<FNorvaSettingsModel> Third = MakeModel(Again.Get());
	Third->Load();
	EXPECT_EQ(B(Elsewhere)->CountCalls("ApplyValue"), 0);
	EXPECT_EQ(EntryOf(*Third, Elsewhere).Value, "Low");
}

TEST_F(FModelCrashRecoveryTest, ImmediateChangesAreInTheFileAfterAKill)
{
	UNorvaSettingSlider* Volume = Collection.AddSlider("Test.Crash.Volume", ENorvaSettingApplyMode::Immediate, 0.5f);
	UNorvaSettingToggle* Subtitles = Collection.AddToggle("Test.Crash.Subtitles", ENorvaSettingApplyMode::Immediate, false);
	{
		TStrongObjectPtr<UNorvaSettingsIniStorage> Storage = MakeIniStorage();
		TUniquePtr<FNorvaSettingsModel> Model = MakeModel(Storage.Get());
		Model->Load();
		TUniquePtr<FNorvaSettingsModelWatcher> Watcher = MakeUnique<FNorvaSettingsModelWatcher>(*Model);
		Model->SetValue(Volume, "0.8");
		Model->SetValue(Subtitles, "true");
		// Coalesced: not written in the same frame...
		EXPECT_TRUE(ReadFileSection(SharedKey()).IsEmpty());
		EXPECT_TRUE(Model->IsImmediateFlushPending());
		// ...but well within a second.
		FCoreFrame::RunFrames(10, 1.0 / 30.0);
		EXPECT_FALSE(Model->IsImmediateFlushPending());
		EXPECT_EQ(FTSTicker::GetCoreTicker().CountTickersNamed(TEXT("NorvaSettingsModelFlush")), 0);
		Kill(Watcher, Model);
	}
	EXPECT_EQ(ReadFileSection(SharedKey()), (FValues{{Volume->Tag.GetTagName(), "0.8"}, {Subtitles->Tag.GetTagName(), "true"}}));

	TStrongObjectPtr<UNorvaSettingsIniStorage> Storage = MakeIniStorage();
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel(Storage.Get());
	Model->Load();
	EXPECT_EQ(EntryOf(*Model, Volume).Value, "0.8");
	EXPECT_EQ(EntryOf(*Model, Subtitles).Value, "true");
}

TEST_F(FModelCrashRecoveryTest, DraggedSliderIsFlushedAtMostOnceASecondAndNeverLagsMore)
{
	UNorvaSettingSlider* Volume = Collection.AddSlider("Test.Crash.Drag", ENorvaSettingApplyMode::Immediate, 0.5f);
	Volume->Step = 0.0f;
	TStrongObjectPtr<UFlushRecordingStorage> Storage(NewObject<UFlushRecordingStorage>());
	TUniquePtr<FNorvaSettingsModel> Model = MakeModel(Storage.Get());
	Model->Load();
	const int32 FlushesAfterLoad = Storage->FlushCount;

	// Three seconds of dragging at 60 frames a second, a new value every frame.
	const double Frame = 1.0 / 60.0;
	TArray<TPair<double, FString>> Set;
	for (int32 Index = 0; Index < 180; ++Index)
	{
		const FString Value = "0." + FString::FromInt(100 + Index);
		ASSERT_TRUE(Model->SetValue(Volume, Value));
		Set.Emplace(Clock.Now(), EntryOf(*Model, Volume).Value);
		FCoreFrame::RunFrames(1, Frame);

		// What a kill now would keep: a value set no more than a second ago.
		const FString Durable = ValueIn(Storage->Durable.FindOrAdd("Shared"), Volume);
		const int32 Found = Set.IndexOfByPredicate([&](const TPair<double, FString>& Entry) { return Entry.Value == Durable; });
		if (Clock.Now() - Set[0].Key > FNorvaSettingsModel::ImmediateFlushMaxDelaySeconds + 1e-6)
		{
			ASSERT_NE(Found, INDEX_NONE) << "nothing durable after " << Clock.Now() - Set[0].Key << " s";
			const double OldestLost = Found + 1 == Set.Num() ? Clock.Now() : Set[Found + 1].Key;
			EXPECT_LE(Clock.Now() - OldestLost, FNorvaSettingsModel::ImmediateFlushMaxDelaySeconds + Frame + 1e-6)
				<< "durable " << Durable << " at frame " << Index;
		}
	}
	EXPECT_LE(Storage->FlushCount - FlushesAfterLoad, 3);
	EXPECT_GE(Storage->FlushCount - FlushesAfterLoad, 2);

	// Letting go: the last value follows after the quiet time.
	FCoreFrame::RunFrames(30, Frame);
	EXPECT_EQ(ValueIn(Storage->Durable.FindOrAdd("Shared"), Volume), EntryOf(*Model, Volume).Value);
	EXPECT_FALSE(Model->IsImmediateFlushPending());
}
