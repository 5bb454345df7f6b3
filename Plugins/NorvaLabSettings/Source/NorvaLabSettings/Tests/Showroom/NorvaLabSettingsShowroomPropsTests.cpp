// The showroom's props: the announcement post's timed reading through the
// subtitle subsystem, recorded for the engine panel and withdrawn when the
// post is used again, and the turning mesh's angle from world time.

#include "Showroom/NorvaLabSettingsShowroomProps.h"

#include "Components/AudioComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "GameFramework/DefaultPawn.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Sound/SoundWave.h"
#include "Subtitles/NorvaSettingsSubtitleSubsystem.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
FNorvaLabSettingsVoiceCue MakeCue(const char* Text, float Start, float Duration)
{
	FNorvaLabSettingsVoiceCue Cue;
	Cue.Text = FText::FromString(Text);
	Cue.StartSeconds = Start;
	Cue.DurationSeconds = Duration;
	return Cue;
}
} // namespace

class NorvaLabSettingsShowroomPropsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EngineTestState::Reset();
		Project = MakeUnique<FScopedTestProject>();
		ASSERT_TRUE(Loop.Init());
		Events = UNorvaLabEventSubsystem::Get(Loop.GetGameInstance());
		Subtitles = Loop.GetGameInstance()->GetSubsystem<UNorvaSettingsSubtitleSubsystem>();
		ASSERT_TRUE(Events && Subtitles);
		RecordHandle = Events->OnEventRecorded.AddLambda([this](const FNorvaLabEventRecord& Record) {
			if (Record.Member == FName(TEXT("QueueSubtitle")))
			{
				Recorded.Add(Record);
				// The queue keeps only the lines on screen: what each line said is noted as it comes.
				const FNorvaLabPin* Id = Record.FindPin(FName(TEXT("ReturnValue")));
				const FNorvaSettingsQueuedSubtitle* Queued = Id ? FindLine(FCString::Atoi(*Id->Value)) : nullptr;
				Shown.Add(Queued ? Queued->Speaker.ToString() + ": " + Queued->Text.ToString() : FString("<not queued>"));
			}
		});
		Line.Reset(NewObject<UNorvaLabSettingsVoiceLine>());
		Line->Speaker = INVTEXT("Harbour Master");
		USoundWave* Sound = NewObject<USoundWave>(Line.Get());
		Sound->Duration = 6.f;
		Line->Sound = Sound;
		Line->Cues = {MakeCue("Welcome aboard.", 0.f, 3.f), MakeCue("Mind the gap.", 1.f, 2.f), MakeCue("And the step.", 1.f, 2.5f),
			MakeCue("Enjoy the crossing.", 2.5f, 3.f)};
		FActorSpawnParameters Params;
		Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
		Post = World()->SpawnActor<ANorvaLabSettingsAnnouncementPost>(FVector::ZeroVector, FRotator::ZeroRotator, Params);
		ASSERT_NE(Post, nullptr);
		Post->VoiceLine = Line.Get();
		// The first player's pawn, the user of the post.
		APlayerController* PC = Loop.GetGameInstance()->GetFirstLocalPlayerController();
		ASSERT_NE(PC, nullptr);
		if (!PC->GetPawn())
		{
			PC->Possess(World()->SpawnActor<ADefaultPawn>(FVector(-300.0, 0.0, 100.0), FRotator::ZeroRotator, Params));
		}
		ASSERT_NE(PC->GetPawn(), nullptr);
	}
	void TearDown() override
	{
		if (Events)
		{
			Events->OnEventRecorded.Remove(RecordHandle);
		}
		Loop.Exit();
		Line.Reset();
		Project.Reset();
		EngineTestState::Reset();
	}
	UWorld* World() const { return Loop.GetGameInstance()->GetWorld(); }
	APawn* Pawn() const { return Loop.GetGameInstance()->GetFirstLocalPlayerController()->GetPawn(); }
	/** Frames of the world: the timer follows world time. */
	void Run(double Seconds) { Loop.RunFrames(int32(Seconds * 20.0 + 0.5), 0.05); }
	/** The queued lines as "speaker: text", oldest first. */
	TArray<FString> Lines() const
	{
		TArray<FString> Out;
		for (const FNorvaSettingsQueuedSubtitle& Queued : Subtitles->GetLines())
		{
			Out.Add(Queued.Speaker.ToString() + ": " + Queued.Text.ToString());
		}
		return Out;
	}
	const FNorvaSettingsQueuedSubtitle* FindLine(int32 CueId) const
	{
		return Subtitles->GetLines().FindByPredicate([CueId](const FNorvaSettingsQueuedSubtitle& Queued) { return Queued.CueId == CueId; });
	}

	FScopedTestClock Clock;
	TUniquePtr<FScopedTestProject> Project;
	FEngineLoop Loop;
	UNorvaLabEventSubsystem* Events = nullptr;
	UNorvaSettingsSubtitleSubsystem* Subtitles = nullptr;
	FDelegateHandle RecordHandle;
	TArray<FNorvaLabEventRecord> Recorded;
	TArray<FString> Shown;
	TStrongObjectPtr<UNorvaLabSettingsVoiceLine> Line;
	ANorvaLabSettingsAnnouncementPost* Post = nullptr;
};

TEST_F(NorvaLabSettingsShowroomPropsTest, TheReadingShowsItsCuesOnTime)
{
	EXPECT_EQ(Post->GetInteractLabel().ToString(), "Play the Reading");
	EXPECT_FALSE(Post->Speaker->bAutoActivate);
	EXPECT_EQ(Post->Speaker->GetAttachParent(), Post->GetRootComponent());

	Post->Interact(Pawn());
	EXPECT_EQ(Post->GetListenerIndex(), 0);
	EXPECT_TRUE(Post->Speaker->IsPlaying());
	// The first cue at once with the speaker's name.
	EXPECT_EQ(Shown, (TArray<FString>{"Harbour Master: Welcome aboard."}));
	EXPECT_EQ(Lines(), Shown);
	EXPECT_TRUE(Post->IsCueTimerActive());
	Run(0.9);
	EXPECT_EQ(Shown.Num(), 1);
	// Two cues of one start come in one step, without a name.
	Run(0.15);
	EXPECT_EQ(Shown, (TArray<FString>{"Harbour Master: Welcome aboard.", ": Mind the gap.", ": And the step."}));
	EXPECT_EQ(Post->GetNextCue(), 3);
	Run(1.5);
	ASSERT_EQ(Post->GetQueuedCueIds().Num(), 4);
	EXPECT_EQ(Shown.Last(), ": Enjoy the crossing.");
	EXPECT_FALSE(Post->IsCueTimerActive()) << "the chain ends after the last cue";

	// Each queued line is recorded as the call it is, for the player who used the post.
	ASSERT_EQ(Recorded.Num(), 4);
	const FNorvaLabEventRecord& First = Recorded[0];
	EXPECT_EQ(First.Owner, FName(TEXT("NorvaSettingsSubtitleSubsystem")));
	EXPECT_EQ(First.Kind, ENorvaLabCardKind::Call);
	EXPECT_EQ(First.PlayerIndex, 0);
	EXPECT_EQ(First.Source.Get(), Subtitles);
	ASSERT_EQ(First.Pins.Num(), 3);
	const FNorvaLabPin& CuePin = First.Pins[0];
	EXPECT_EQ(CuePin.Name, FName(TEXT("Cue")));
	EXPECT_EQ(CuePin.Family, ENorvaLabPinFamily::Struct);
	EXPECT_TRUE(CuePin.bInput);
	EXPECT_EQ(CuePin.Value, "\"Welcome aboard.\"");
	EXPECT_EQ(First.Pins[1].Name, FName(TEXT("Duration")));
	EXPECT_EQ(First.Pins[1].Family, ENorvaLabPinFamily::Float);
	EXPECT_EQ(First.Pins[1].Value, "3.0");
	EXPECT_EQ(Recorded[2].Pins[1].Value, "2.5");
	const FNorvaLabPin& Return = First.Pins[2];
	EXPECT_EQ(Return.Name, FName(TEXT("ReturnValue")));
	EXPECT_EQ(Return.Family, ENorvaLabPinFamily::Integer);
	EXPECT_FALSE(Return.bInput);
	EXPECT_EQ(Return.Value, FString::FromInt(Post->GetQueuedCueIds()[0]));
}

TEST_F(NorvaLabSettingsShowroomPropsTest, ASecondUseRestartsTheReading)
{
	Post->Interact(Pawn());
	Run(1.05);
	const TArray<int32> FirstIds = Post->GetQueuedCueIds();
	ASSERT_EQ(FirstIds.Num(), 3);
	// The lines still in the queue (it keeps those on screen) run to the ends the reading gave them.
	TArray<int32> Kept;
	for (const int32 Id : FirstIds)
	{
		if (const FNorvaSettingsQueuedSubtitle* Queued = FindLine(Id))
		{
			Kept.Add(Id);
			EXPECT_GT(Queued->RequestedEnd, UNorvaSettingsSubtitleSubsystem::GetNow());
		}
	}
	ASSERT_FALSE(Kept.IsEmpty());

	Post->Interact(nullptr);
	EXPECT_EQ(Post->GetListenerIndex(), -1) << "no player used it";
	// The first reading's lines are withdrawn, its sound restarted, and the new reading begins with its first cue.
	// (A withdrawn line stays for its reading time unless the new one takes its place, but never to its old end.)
	int32 Checked = 0;
	for (const int32 Id : Kept)
	{
		if (const FNorvaSettingsQueuedSubtitle* Old = FindLine(Id))
		{
			++Checked;
			EXPECT_LE(Old->RequestedEnd, UNorvaSettingsSubtitleSubsystem::GetNow());
		}
	}
	EXPECT_GT(Checked, 0);
	ASSERT_EQ(Post->GetQueuedCueIds().Num(), 1);
	EXPECT_FALSE(FirstIds.Contains(Post->GetQueuedCueIds()[0]));
	EXPECT_EQ(Post->GetNextCue(), 1);
	EXPECT_TRUE(Post->Speaker->IsPlaying());

	// Taken out of play, it stops everything.
	Post->Destroy();
	EXPECT_FALSE(Post->Speaker->IsPlaying());
	EXPECT_EQ(Post->GetQueuedCueIds().Num(), 0);
	EXPECT_EQ(Post->GetNextCue(), 0);
}

TEST_F(NorvaLabSettingsShowroomPropsTest, WithoutSoundOrCuesTheOtherHalfStillRuns)
{
	Line->Sound = nullptr;
	Post->Interact(Pawn());
	EXPECT_FALSE(Post->Speaker->IsPlaying());
	EXPECT_EQ(Post->GetQueuedCueIds().Num(), 1);
	Post->Stop();
	Line->Sound = NewObject<USoundWave>(Line.Get());
	Line->Cues.Empty();
	Post->Interact(Pawn());
	EXPECT_TRUE(Post->Speaker->IsPlaying());
	EXPECT_EQ(Post->GetQueuedCueIds().Num(), 0);
	EXPECT_FALSE(Post->IsCueTimerActive());
	Post->VoiceLine = nullptr;
	Post->Interact(Pawn());
	EXPECT_FALSE(Post->Speaker->IsPlaying()) << "without a reading the last one stops";
}

TEST_F(NorvaLabSettingsShowroomPropsTest, TheMeshTurnsWithWorldTimeAboutTheUpAxis)
{
	struct FCase
	{
		float DegreesPerSecond;
		double Seconds;
		double ExpectedYaw; // added to the placed yaw of 30
	};
	const FCase Cases[] = {{0.f, 2.0, 0.0}, {45.f, 2.0, 90.0}, {90.f, 5.0, 90.0}, {-45.f, 2.0, -90.0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.DegreesPerSecond);
		FActorSpawnParameters Params;
		Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
		ANorvaLabSettingsTurningMesh* Mesh =
			World()->SpawnActor<ANorvaLabSettingsTurningMesh>(FVector(0.0, 0.0, 100.0), FRotator(10.0, 30.0, 0.0), Params);
		ASSERT_NE(Mesh, nullptr);
		EXPECT_TRUE(Mesh->IsActorTickEnabled());
		EXPECT_EQ(Mesh->GetRootComponent()->Mobility, EComponentMobility::Movable);
		Mesh->DegreesPerSecond = Case.DegreesPerSecond;
		Run(Case.Seconds);
		// The turn is about the world's up axis, after the placed rotation: pitch stays, yaw moves.
		const FQuat Expected = FQuat(FVector(0.0, 0.0, 1.0), (Case.ExpectedYaw) * 3.14159265358979323846 / 180.0) * FRotator(10.0, 30.0, 0.0).Quaternion();
		EXPECT_TRUE(Mesh->GetActorQuat().Equals(Expected, 1e-3))
			<< Mesh->GetActorRotation().ToString();
		Mesh->Destroy();
	}
	// A paused world stands still.
	FActorSpawnParameters Params;
	Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	ANorvaLabSettingsTurningMesh* Mesh = World()->SpawnActor<ANorvaLabSettingsTurningMesh>(FVector::ZeroVector, FRotator::ZeroRotator, Params);
	Mesh->DegreesPerSecond = 30.f;
	Run(1.0);
	const FRotator Before = Mesh->GetActorRotation();
	World()->SetPaused(true);
	Run(1.0);
	EXPECT_TRUE(Mesh->GetActorRotation().Equals(Before, 1e-3));
	World()->SetPaused(false);
}
