// The subtitle queue and subsystem: timing by reading speed, replacement,
// the two-line limit, fades, stopping and pruning, stepped through time;
// holders held weakly; and the project's timing settings.

#include "Subtitles/NorvaSettingsSubtitleSubsystem.h"
#include "Subtitles/NorvaSettingsSubtitleQueue.h"

#include "Engine/GameInstance.h"
#include "EngineLoop.h"
#include "HAL/PlatformTime.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
FNorvaSettingsSubtitleCue MakeCue(const FString& Text)
{
	FNorvaSettingsSubtitleCue Cue;
	Cue.Text = FText::FromString(Text);
	return Cue;
}

/** "id@line" per line in queue order, "r" for a replacing line, "~end" when timed. */
FString Describe(const FNorvaSettingsSubtitleQueue& Queue)
{
	FString Out;
	for (const FNorvaSettingsQueuedSubtitle& Line : Queue.GetLines())
	{
		Out += FString::Printf(TEXT("%s%d@%d%s"), Out.IsEmpty() ? "" : " ", Line.CueId, Line.LineNumber, Line.bReplaced ? "r" : "");
		if (Line.bHasEnd)
		{
			// %g leaves out trailing zeros, so an end of 2.0 reads "~2" and one of 3.95 reads
			// "~3.95". The expected texts below depend on this.
			Out += FString::Printf(TEXT("~%g"), Line.EndTime);
		}
	}
	return Out;
}

// The two texts fall on either side of the minimum reading time. At 17 characters per second ten
// characters need about 0.59 s, so the minimum of 1.5 s applies, while 51 characters need 3 s.
const FString TenCharacters = "0123456789";
const FString FiftyOneCharacters(51, 'x');
} // namespace

TEST(SubtitleQueueTest, TimeSteppedScripts)
{
	enum class EOp
	{
		Add,
		Stop,
		Prune,
	};
	struct FStep
	{
		EOp Op;
		// Counted from the start of the script, not from the step before.
		double Time;
		/** Add: the duration; Stop: the cue id; Prune: the count expected. */
		double Arg;
		FString Text;
		FString Expected;
	};
	struct FScript
	{
		const char* Name;
		TArray<FStep> Steps;
	};
	// An end is the time from the cue to the longer of its duration and its reading time: added at
	// 2.05 for 1 s, ten characters end at 2.05 + 1.5 = 3.55. The line then fades for 0.1 s.
	// Replacement looks at the requested end, not the lengthened one: a 51-character line stopped
	// at 1.0 stays until 3, yet a cue at 1.0 takes its place. A duration of zero or less means
	// untimed.
	const TArray<FScript> Scripts = {
		{"a cue 0.05 s before the requested end replaces the line",
			{{EOp::Add, 0.0, 2.0, TenCharacters, "1@1~2"}, {EOp::Add, 1.95, 2.0, TenCharacters, "2@1r~3.95"}}},
		{"a cue after the end but during the fade-out still replaces",
			{{EOp::Add, 0.0, 2.0, TenCharacters, "1@1~2"}, {EOp::Add, 2.05, 1.0, TenCharacters, "2@1r~3.55"}}},
		{"a cue once the fade-out is over starts a new line",
			{{EOp::Add, 0.0, 2.0, TenCharacters, "1@1~2"}, {EOp::Add, 2.1, 1.0, TenCharacters, "1@1~2 2@2~3.6"}}},
		{"a cue well before the requested end starts a second line",
			{{EOp::Add, 0.0, 2.0, TenCharacters, "1@1~2"}, {EOp::Add, 1.89, 2.0, TenCharacters, "1@1~2 2@2~3.89"}}},
		{"three untimed cues leave the last two",
			{{EOp::Add, 0.0, 0.0, "a", "1@1"}, {EOp::Add, 0.5, 0.0, "b", "1@1 2@2"}, {EOp::Add, 1.0, -1.0, "c", "2@2 3@3"}}},
		{"an untimed line is never replaced",
			{{EOp::Add, 0.0, 0.0, "a", "1@1"}, {EOp::Add, 5.0, 1.0, "b", "1@1 2@2~6.5"}}},
		{"a short duration lasts the reading time; pruned once faded",
			{{EOp::Add, 0.0, 0.2, TenCharacters, "1@1~1.5"}, {EOp::Prune, 1.59, 0, "", "1@1~1.5"}, {EOp::Prune, 1.6, 1, "", ""}}},
		{"a long cue stopped early stays for its reading time",
			{{EOp::Add, 0.0, 0.0, FiftyOneCharacters, "1@1"}, {EOp::Stop, 1.0, 1, "", "1@1~3"}, {EOp::Prune, 3.05, 0, "", "1@1~3"},
				{EOp::Prune, 3.1, 1, "", ""}}},
		{"stopping after the reading time ends at once; an earlier end is kept",
			{{EOp::Add, 0.0, 4.0, TenCharacters, "1@1~4"}, {EOp::Stop, 2.0, 1, "", "1@1~2"}, {EOp::Stop, 3.0, 1, "", "1@1~2"}}},
		{"a stopped line is continued by the next cue",
			{{EOp::Add, 0.0, 0.0, FiftyOneCharacters, "1@1"}, {EOp::Stop, 1.0, 1, "", "1@1~3"}, {EOp::Add, 1.0, 1.0, "b", "2@1r~2.5"}}},
	};

	for (const FScript& Script : Scripts)
	{
		// Each script gets a new queue, so cue ids and line numbers start at 1 again, as the
		// expected texts and the ids given to Stop assume.
		FNorvaSettingsSubtitleQueue Queue;
		int32 StepIndex = 0;
		for (const FStep& Step : Script.Steps)
		{
			switch (Step.Op)
			{
				case EOp::Add:
					Queue.Add(MakeCue(Step.Text), Step.Arg, Step.Time);
					break;
				case EOp::Stop:
					// Stopping a cue that has already ended still succeeds while its line is in
					// the queue. One script stops the same cue at 2.0 and again at 3.0.
					EXPECT_TRUE(Queue.StopCue(int32(Step.Arg), Step.Time)) << Script.Name;
					break;
				case EOp::Prune:
					EXPECT_EQ(Queue.Prune(Step.Time), int32(Step.Arg)) << Script.Name << ", step " << StepIndex;
					break;
			}
			EXPECT_EQ(Describe(Queue), Step.Expected) << Script.Name << ", step " << StepIndex;
			++StepIndex;
		}
	}
}

TEST(SubtitleQueueTest, OpacityFadesInAndOutOverATenthOfASecond)
{
	FNorvaSettingsSubtitleQueue Queue;
	Queue.Add(MakeCue(TenCharacters), 0.2, 0.0);
	// A copy, because the cue added further down replaces this line in the queue.
	const FNorvaSettingsQueuedSubtitle Line = Queue.GetLines()[0];
	// The requested 0.2 s is lengthened to the reading time of 1.5 s, so the fade-out runs from
	// 1.5 to 1.6. At 1.55 half of it is left: (1.6 - 1.55) / 0.1 = 0.5.
	const TPair<double, float> Expected[] = {
		{-1.0, 0.0f}, {0.0, 0.0f}, {0.05, 0.5f}, {0.1, 1.0f}, {1.0, 1.0f}, {1.5, 1.0f}, {1.55, 0.5f}, {1.6, 0.0f}, {9.0, 0.0f}};
	for (const auto& [Time, Opacity] : Expected)
	{
		EXPECT_NEAR(Line.GetOpacity(Time), Opacity, 1e-5) << Time;
	}

	// A replacing line shows at full opacity at once; an untimed one never fades out.
	Queue.Add(MakeCue("next"), 0.0, 0.15);
	const FNorvaSettingsQueuedSubtitle& Replacing = Queue.GetLines().Last();
	// The cue at 0.15 comes 0.05 s before the requested end of 0.2, which is close enough to
	// replace the line although that would have shown until 1.5.
	ASSERT_TRUE(Replacing.bReplaced);
	EXPECT_EQ(Replacing.GetOpacity(0.15), 1.0f);
	EXPECT_EQ(Replacing.GetOpacity(1000.0), 1.0f);
}

TEST(SubtitleQueueTest, ReadingTimeCountsCharactersNotBytesAndRetimingFollowsIt)
{
	FNorvaSettingsSubtitleQueue Queue;
	// With no minimum and 10 characters per second, the reading time is simply the number of
	// characters divided by ten.
	Queue.SetTiming(0.0, 10.0);
	// 20 characters in 40 bytes: 2 s, not 4 s.
	FString Umlauts;
	for (int32 Index = 0; Index < 20; ++Index)
	{
		Umlauts += "\xC3\xBC";
	}
	const int32 Id = Queue.Add(MakeCue(Umlauts), 0.0, 10.0);
	EXPECT_DOUBLE_EQ(Queue.FindLine(Id)->NaturalEnd, 12.0);

	// The new duration counts from the time passed in, not from when the cue was queued: 11.0 +
	// 0.5 = 11.5.
	ASSERT_TRUE(Queue.SetEnd(Id, 0.5, 11.0));
	EXPECT_DOUBLE_EQ(Queue.FindLine(Id)->RequestedEnd, 11.5);
	EXPECT_DOUBLE_EQ(Queue.FindLine(Id)->EndTime, 12.0) << "not before the reading time";
	// A duration of zero makes the line untimed again, so both the actual and the requested end
	// are cleared.
	ASSERT_TRUE(Queue.SetEnd(Id, 0.0, 11.0));
	EXPECT_FALSE(Queue.FindLine(Id)->bHasEnd);
	EXPECT_FALSE(Queue.FindLine(Id)->bHasRequestedEnd);
	EXPECT_FALSE(Queue.SetEnd(Id + 1, 1.0, 11.0));
	EXPECT_FALSE(Queue.StopCue(Id + 1, 11.0));
}

class SubtitleSubsystemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Settings = GetMutableDefault<UNorvaSettingsProjectSettings>();
		SavedMinimum = Settings->SubtitleMinimumSeconds;
		SavedSpeed = Settings->SubtitleCharactersPerSecond;
	}

	void TearDown() override
	{
		// The engine goes first, so its subsystems are gone before the settings and the global
		// test state are put back.
		Loop.Reset();
		Settings->SubtitleMinimumSeconds = SavedMinimum;
		Settings->SubtitleCharactersPerSecond = SavedSpeed;
		EngineTestState::Reset();
	}

	UNorvaSettingsSubtitleSubsystem* Start()
	{
		// The old engine must be gone before the new one is made. The assignment alone would build
		// the new loop first and have two alive for a moment.
		Loop.Reset();
		Loop = MakeUnique<FEngineLoop>();
		// The ASSERT macros cannot be used in a function that returns a value, so callers check
		// the returned pointer instead.
		EXPECT_TRUE(Loop->Init());
		UNorvaSettingsSubtitleSubsystem* Subsystem = UGameInstance::GetSubsystem<UNorvaSettingsSubtitleSubsystem>(Loop->GetGameInstance());
		if (Subsystem)
		{
			Subsystem->OnSubtitlesChanged.AddLambda([this] { ++Changes; });
		}
		return Subsystem;
	}

	FScopedTestProject Project;
	// Time stands still at 100 s unless a test advances it, which allows exact comparisons of end
	// times.
	FScopedTestClock Clock{100.0};
	UNorvaSettingsProjectSettings* Settings = nullptr;
	float SavedMinimum = 0.0f;
	float SavedSpeed = 0.0f;
	TUniquePtr<FEngineLoop> Loop;
	int32 Changes = 0;
};

TEST_F(SubtitleSubsystemTest, QueueStopAndUpdateTellTheDisplayOnlyOfChanges)
{
	UNorvaSettingsSubtitleSubsystem* Subsystem = Start();
	ASSERT_NE(Subsystem, nullptr);

	// A cue without text is refused with id 0 and uses up no id, so the next cue still gets 1.
	EXPECT_EQ(Subsystem->QueueSubtitle(MakeCue(""), 2.0f), 0);
	EXPECT_EQ(Changes, 0);

	const int32 Id = Subsystem->QueueSubtitle(MakeCue(TenCharacters), 0.2f);
	EXPECT_EQ(Id, 1);
	EXPECT_EQ(Changes, 1);
	EXPECT_DOUBLE_EQ(Subsystem->GetLines()[0].QueuedTime, 100.0);

	Clock.Advance(1.0);
	// The line lasts its reading time, until 101.5, and fades until 101.6. At 101.0 it stays, and
	// at 101.7 the second update removes it.
	Subsystem->Update();
	EXPECT_EQ(Changes, 1) << "nothing left the queue";
	Clock.Advance(0.7);
	Subsystem->Update();
	EXPECT_EQ(Changes, 2);
	EXPECT_TRUE(Subsystem->GetLines().IsEmpty());
	EXPECT_FALSE(Subsystem->StopSubtitle(Id)) << "faded out and pruned";
	EXPECT_EQ(Changes, 2);

	const int32 Untimed = Subsystem->QueueSubtitle(MakeCue("a"), 0.0f);
	Subsystem->QueueSubtitle(MakeCue("b"), 0.0f);
	EXPECT_TRUE(Subsystem->StopSubtitle(Untimed));
	Subsystem->StopAllSubtitles();
	// Four more changes since the last check: two cues queued, one stopped, and one for stopping
	// all.
	EXPECT_EQ(Changes, 6);
	for (const FNorvaSettingsQueuedSubtitle& Line : Subsystem->GetLines())
	{
		EXPECT_TRUE(Line.bHasEnd);
		// Both cues were queued and stopped at the same moment, so each still has its full reading
		// time of 1.5 s ahead.
		EXPECT_DOUBLE_EQ(Line.EndTime, Clock.Now() + 1.5);
	}
	EXPECT_TRUE(Subsystem->RetimeSubtitle(Untimed, 0.0f));
	EXPECT_FALSE(Subsystem->GetLines()[0].bHasEnd);
}

TEST_F(SubtitleSubsystemTest, TimingSettingsAreReadAtStartWithTheirFloors)
{
	// The expected time is the larger of the minimum and ten characters divided by the speed. The
	// first case gives 1.5 because 10 / 17 is only 0.59, and the second gives 10 / 5 = 2.
	struct FCase
	{
		float Minimum;
		float Speed;
		double ExpectedNaturalSeconds; // for ten characters
	} Cases[] = {
		{1.5f, 17.0f, 1.5},
		{0.0f, 5.0f, 2.0},
		{-3.0f, 0.5f, 10.0}, // floors: 0 seconds and 1 character per second
		{4.0f, 100.0f, 4.0},
	};
	for (const FCase& Case : Cases)
	{
		Settings->SubtitleMinimumSeconds = Case.Minimum;
		Settings->SubtitleCharactersPerSecond = Case.Speed;
		// A new engine for each case, since changed timing settings reach the queue only at
		// start-up.
		UNorvaSettingsSubtitleSubsystem* Subsystem = Start();
		ASSERT_NE(Subsystem, nullptr);
		Subsystem->QueueSubtitle(MakeCue(TenCharacters), 0.0f);
		const FNorvaSettingsQueuedSubtitle& Line = Subsystem->GetLines().Last();
		EXPECT_NEAR(Line.NaturalEnd - Line.QueuedTime, Case.ExpectedNaturalSeconds, 1e-9) << Case.Minimum << " / " << Case.Speed;
	}
}

TEST_F(SubtitleSubsystemTest, HoldersAreHeldWeakly)
{
	UNorvaSettingsSubtitleSubsystem* Subsystem = Start();
	ASSERT_NE(Subsystem, nullptr);
	TStrongObjectPtr<UObject> Menu(NewObject<UObject>());
	// No strong pointer holds this one, unlike the menu, so the collection below removes it.
	UObject* Doomed = NewObject<UObject>();

	Subsystem->HoldSubtitlesHidden(nullptr);
	EXPECT_FALSE(Subsystem->AreSubtitlesHeldHidden());
	EXPECT_EQ(Changes, 0);

	Subsystem->HoldSubtitlesHidden(Doomed);
	Subsystem->HoldSubtitlesHidden(Doomed);
	EXPECT_EQ(Changes, 1) << "a holder already held changes nothing";
	EXPECT_TRUE(Subsystem->AreSubtitlesHeldHidden());

	// Nothing keeps the holder alive: once collected it no longer holds, without a release.
	CollectGarbage();
	EXPECT_FALSE(Subsystem->AreSubtitlesHeldHidden());

	Subsystem->HoldSubtitlesHidden(Menu.Get());
	EXPECT_TRUE(Subsystem->AreSubtitlesHeldHidden());
	Subsystem->ReleaseSubtitlesHidden(Menu.Get());
	EXPECT_FALSE(Subsystem->AreSubtitlesHeldHidden());
	// One change each for holding the doomed object, holding the menu and releasing it. The
	// collected holder dropped out without a notice.
	EXPECT_EQ(Changes, 3);
	Subsystem->ReleaseSubtitlesHidden(Menu.Get());
	Subsystem->ReleaseSubtitlesHidden(nullptr);
	EXPECT_EQ(Changes, 3) << "nothing was removed";
}
