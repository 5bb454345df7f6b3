// The engine's subtitle sources feeding the queue: the legacy subtitle
// manager, the five subtitle hooks (also called from another thread), the
// sounds the audio thread plays, and the keep-alive of playing waves.

#include "Subtitles/NorvaSettingsSubtitleSubsystem.h"
#include "Subtitles/NorvaSettingsSpeakerComponent.h"
#include "Subtitles/NorvaSettingsSubtitleAudioSubsystem.h"
#include "Subsystems/SharedSubsystemTestTypes.h"

#include "AudioDevice.h"
#include "AudioThread.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "Features/IModularFeatures.h"
#include "GameFramework/Actor.h"
#include "HAL/PlatformTime.h"
#include "Misc/CoreFrame.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Sound/DialogueSoundWaveProxy.h"
#include "Sound/SoundWave.h"
#include "SubtitleManager.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using FHooks = FSubtitlesAndClosedCaptionsDelegates;

FSubtitleAssetData MakeData(const FString& Text, ESubtitleDurationType DurationType = ESubtitleDurationType::UseSoundDuration, float Duration = 3.0f,
	float StartOffset = 0.0f, ESubtitleType Type = ESubtitleType::Subtitle)
{
	FSubtitleAssetData Data;
	Data.Text = FText::FromString(Text);
	Data.DurationType = DurationType;
	Data.Duration = Duration;
	Data.StartOffset = StartOffset;
	Data.SubtitleType = Type;
	return Data;
}

FQueueSubtitleParameters MakeParameters(const FSubtitleAssetData& Data)
{
	FQueueSubtitleParameters Parameters;
	Parameters.Subtitle = Data;
	return Parameters;
}

TArray<FString> TextsOf(const UNorvaSettingsSubtitleSubsystem& Subsystem)
{
	TArray<FString> Texts;
	for (const FNorvaSettingsQueuedSubtitle& Line : Subsystem.GetLines())
	{
		Texts.Add(Line.Text.ToString());
	}
	return Texts;
}

void UnbindAllHooks()
{
	FHooks::QueueSubtitle.Unbind();
	{
		std::lock_guard Guard(FHooks::SoundWavePlaybackLock);
		FHooks::OnSoundWavePlayback.Unbind();
	}
	FHooks::IsSubtitleActive.Unbind();
	FHooks::StopSubtitle.Unbind();
	FHooks::StopAllSubtitles.Unbind();
}

class FOtherSubtitleSystem : public ISubtitlesAndClosedCaptionsModularFeature
{
};
} // namespace

class SubtitleSourcesTest : public ::testing::Test
{
protected:
	// The sources are driven by hand: no player settings start to add their own lines or problems.
	FScopedNoSettingsSubsystems NoSettingsSubsystems;

	void SetUp() override
	{
		Settings = GetMutableDefault<UNorvaSettingsProjectSettings>();
		SavedDisplay = Settings->SubtitleDisplay;
	}

	void TearDown() override
	{
		Loop.Reset();
		Settings->SubtitleDisplay = SavedDisplay;
		UnbindAllHooks();
		EngineTestState::Reset();
	}

	UNorvaSettingsSubtitleSubsystem* Start()
	{
		Loop = MakeUnique<FEngineLoop>();
		EXPECT_TRUE(Loop->Init());
		Subsystem = UGameInstance::GetSubsystem<UNorvaSettingsSubtitleSubsystem>(Loop->GetGameInstance());
		if (Subsystem)
		{
			Subsystem->OnSubtitlesChanged.AddLambda([this] { ++Changes; });
		}
		return Subsystem;
	}

	FAudioDevice* Device() const { return Loop->GetWorld()->GetAudioDevice().GetAudioDevice(); }

	/** One frame of Seconds on the clock and the engine, then the audio thread catches up. */
	void Frame(double Seconds)
	{
		Clock.Advance(Seconds);
		Loop->Tick(Seconds);
		FAudioCommandFence Fence;
		Fence.BeginFence();
		Fence.Wait();
	}

	/** A wave under /Game/Sounds with subtitle user data. */
	USoundWave* MakeWave(const FString& Name, float Duration, const TArray<FSubtitleAssetData>& Subtitles)
	{
		USoundWave* Wave = NewObject<USoundWave>(CreatePackage("/Game/Sounds/" + Name), FName(Name));
		Wave->Duration = Duration;
		USubtitleAssetUserData* UserData = NewObject<USubtitleAssetUserData>(Wave);
		UserData->Subtitles = Subtitles;
		Wave->AddAssetUserData(UserData);
		Kept.Emplace(Wave);
		return Wave;
	}

	FScopedTestProject Project;
	FScopedTestClock Clock{100.0};
	UNorvaSettingsProjectSettings* Settings = nullptr;
	ENorvaSettingsSubtitleDisplayMode SavedDisplay = ENorvaSettingsSubtitleDisplayMode::Norva;
	TUniquePtr<FEngineLoop> Loop;
	UNorvaSettingsSubtitleSubsystem* Subsystem = nullptr;
	TArray<TStrongObjectPtr<UObject>> Kept;
	int32 Changes = 0;
};

TEST_F(SubtitleSourcesTest, LegacyTextIsOneLineUntilTheNextIgnoringCase)
{
	FSubtitleManager* Manager = FSubtitleManager::GetSubtitleManager();
	// Something else already draws the legacy subtitles: one warning, and the framework listens anyway.
	const FDelegateHandle Other = Manager->OnSetSubtitleText().AddLambda([](const FText&) {});
	FNorvaSettingsCoreSetupProblemCapture Capture;
	Capture.Begin();
	ASSERT_NE(Start(), nullptr);
	Capture.End();
	Manager->OnSetSubtitleText().Remove(Other);
	ASSERT_EQ(Capture.Problems.Num(), 1);
	EXPECT_EQ(Capture.Problems[0].Severity, 3);
	EXPECT_TRUE(Capture.Problems[0].Message.ToString().Contains("each line shows twice", ESearchCase::CaseSensitive));

	Manager->SetSubtitleText(FText::FromString("Hello there"));
	Manager->SetSubtitleText(FText::FromString("HELLO THERE"));
	ASSERT_EQ(Subsystem->GetLines().Num(), 1);
	EXPECT_FALSE(Subsystem->GetLines()[0].bHasEnd) << "a legacy line stays until the next text";
	EXPECT_EQ(Changes, 1);

	Clock.Advance(0.5);
	Manager->SetSubtitleText(FText::GetEmpty());
	ASSERT_EQ(Subsystem->GetLines().Num(), 1);
	EXPECT_TRUE(Subsystem->GetLines()[0].bHasEnd);
	EXPECT_DOUBLE_EQ(Subsystem->GetLines()[0].EndTime, 101.5) << "stopped, it still keeps its reading time";
	EXPECT_EQ(Changes, 2);
	Manager->SetSubtitleText(FText::GetEmpty());
	EXPECT_EQ(Changes, 2) << "an empty text equals no text";

	// The stopped line's requested end has come, so the next text takes its place at once.
	const int32 LineNumber = Subsystem->GetLines()[0].LineNumber;
	Manager->SetSubtitleText(FText::FromString("Next"));
	ASSERT_EQ(TextsOf(*Subsystem), (TArray<FString>{"Next"}));
	EXPECT_EQ(Subsystem->GetLines()[0].LineNumber, LineNumber);

	// A second engine run has no other listener: no warning.
	Loop.Reset();
	FNorvaSettingsCoreSetupProblemCapture Second;
	Second.Begin();
	ASSERT_NE(Start(), nullptr);
	Second.End();
	EXPECT_TRUE(Second.Problems.IsEmpty());
	Loop.Reset();
	EXPECT_FALSE(Manager->OnSetSubtitleText().IsBound()) << "the listener goes with the subsystem";
}

TEST_F(SubtitleSourcesTest, HooksAreTakenOnlyWhenFreeAndOnlyOwnOnesAreReleased)
{
	TStrongObjectPtr<UObject> Other(NewObject<USoundWave>());
	auto BindOtherQueue = [&] { FHooks::QueueSubtitle.BindWeakLambda(Other.Get(), [](const FQueueSubtitleParameters&, ESubtitleTiming) {}); };

	// Free: all five are the subsystem's.
	ASSERT_NE(Start(), nullptr);
	EXPECT_TRUE(Subsystem->AreEngineHooksBound());
	EXPECT_TRUE(FHooks::QueueSubtitle.IsBoundToObject(Subsystem));
	EXPECT_TRUE(FHooks::OnSoundWavePlayback.IsBoundToObject(Subsystem));
	EXPECT_TRUE(FHooks::IsSubtitleActive.IsBoundToObject(Subsystem));
	EXPECT_TRUE(FHooks::StopSubtitle.IsBoundToObject(Subsystem));
	EXPECT_TRUE(FHooks::StopAllSubtitles.IsBoundToObject(Subsystem));
	EXPECT_NE(Device()->GetSubsystem<UNorvaSettingsSubtitleAudioSubsystem>(), nullptr);

	// Another system takes the stop hook over meanwhile: unbinding leaves it with that system.
	FHooks::StopSubtitle.BindWeakLambda(Other.Get(), [](const FSubtitleAssetData&) {});
	Loop.Reset();
	EXPECT_FALSE(FHooks::QueueSubtitle.IsBound());
	EXPECT_FALSE(FHooks::OnSoundWavePlayback.IsBound());
	EXPECT_FALSE(FHooks::IsSubtitleActive.IsBound());
	EXPECT_FALSE(FHooks::StopAllSubtitles.IsBound());
	EXPECT_TRUE(FHooks::StopSubtitle.IsBoundToObject(Other.Get()));
	UnbindAllHooks();

	// The queue hook held by another live object: none are taken.
	BindOtherQueue();
	ASSERT_NE(Start(), nullptr);
	EXPECT_FALSE(Subsystem->AreEngineHooksBound());
	EXPECT_FALSE(FHooks::StopAllSubtitles.IsBound());
	Loop.Reset();
	EXPECT_TRUE(FHooks::QueueSubtitle.IsBoundToObject(Other.Get()));
	UnbindAllHooks();

	// Another subtitle system registered: no hooks and no audio subsystem, but the legacy text still shows.
	FOtherSubtitleSystem Feature;
	IModularFeatures::Get().RegisterModularFeature(ISubtitlesAndClosedCaptionsModularFeature::GetModularFeatureName(), &Feature);
	ASSERT_NE(Start(), nullptr);
	EXPECT_FALSE(FHooks::QueueSubtitle.IsBound());
	EXPECT_EQ(Device()->GetSubsystem<UNorvaSettingsSubtitleAudioSubsystem>(), nullptr);
	FSubtitleManager::GetSubtitleManager()->SetSubtitleText(FText::FromString("Legacy"));
	EXPECT_EQ(Subsystem->GetLines().Num(), 1);
	FSubtitleManager::GetSubtitleManager()->SetSubtitleText(FText::GetEmpty());
	Loop.Reset();
	IModularFeatures::Get().UnregisterModularFeature(ISubtitlesAndClosedCaptionsModularFeature::GetModularFeatureName(), &Feature);

	// The engine's own display: no listener, no hooks, no audio subsystem.
	Settings->SubtitleDisplay = ENorvaSettingsSubtitleDisplayMode::Engine;
	ASSERT_NE(Start(), nullptr);
	EXPECT_FALSE(FHooks::QueueSubtitle.IsBound());
	EXPECT_FALSE(FSubtitleManager::GetSubtitleManager()->OnSetSubtitleText().IsBound());
	EXPECT_EQ(Device()->GetSubsystem<UNorvaSettingsSubtitleAudioSubsystem>(), nullptr);
}

TEST_F(SubtitleSourcesTest, QueueHookRetimesRepeatsWaitsForOffsetsAndStops)
{
	ASSERT_NE(Start(), nullptr);
	const FSubtitleAssetData Line = MakeData("Line", ESubtitleDurationType::UseDurationProperty, 2.0f);
	FHooks::QueueSubtitle.Execute(MakeParameters(Line), ESubtitleTiming::InternallyTimed);
	ASSERT_EQ(Subsystem->GetLines().Num(), 1);
	EXPECT_DOUBLE_EQ(Subsystem->GetLines()[0].EndTime, 102.0);
	Clock.Advance(1.0);
	FHooks::QueueSubtitle.Execute(MakeParameters(Line), ESubtitleTiming::InternallyTimed);
	ASSERT_EQ(Subsystem->GetLines().Num(), 1) << "the same entry while it shows re-times its line";
	EXPECT_DOUBLE_EQ(Subsystem->GetLines()[0].EndTime, 103.0);
	EXPECT_TRUE(FHooks::IsSubtitleActive.Execute(MakeData("LINE")));

	// External timing stays until stopped; the duration override wins over the data.
	FHooks::QueueSubtitle.Execute(MakeParameters(MakeData("Held")), ESubtitleTiming::ExternallyTimed);
	EXPECT_FALSE(Subsystem->GetLines().Last().bHasEnd);
	FQueueSubtitleParameters Override = MakeParameters(MakeData("Short", ESubtitleDurationType::UseDurationProperty, 9.0f));
	Override.Duration = 0.01f;
	FHooks::QueueSubtitle.Execute(Override, ESubtitleTiming::InternallyTimed);
	EXPECT_DOUBLE_EQ(Subsystem->GetLines().Last().RequestedEnd, Clock.Now() + double(0.05f)) << "at least 0.05 s";

	// An entry with a 2 s start offset waits, with the per-frame ticker, and shows when due.
	// One settled frame first: one-shot tickers of the engine's start count for nothing here.
	Frame(0.0);
	const int32 TickersBefore = FTSTicker::GetCoreTicker().GetNumTickers();
	FHooks::QueueSubtitle.Execute(MakeParameters(MakeData("Later", ESubtitleDurationType::UseDurationProperty, 1.0f, 2.0f)), ESubtitleTiming::InternallyTimed);
	EXPECT_EQ(Subsystem->GetPendingEntries().Num(), 1);
	EXPECT_EQ(FTSTicker::GetCoreTicker().GetNumTickers(), TickersBefore + 1);
	Frame(1.0);
	EXPECT_NE(TextsOf(*Subsystem).Last(), "Later");
	Frame(1.0);
	EXPECT_EQ(TextsOf(*Subsystem).Last(), "Later");
	EXPECT_TRUE(Subsystem->GetPendingEntries().IsEmpty());
	EXPECT_EQ(FTSTicker::GetCoreTicker().GetNumTickers(), TickersBefore) << "the ticker goes with the last pending entry";

	// Stopping an entry before it is due drops it; stopping a shown one ends it.
	FHooks::QueueSubtitle.Execute(MakeParameters(MakeData("Never", ESubtitleDurationType::UseSoundDuration, 0.0f, 2.0f)), ESubtitleTiming::ExternallyTimed);
	FHooks::StopSubtitle.Execute(MakeData("never"));
	EXPECT_TRUE(Subsystem->GetPendingEntries().IsEmpty());
	FHooks::StopSubtitle.Execute(MakeData("Later"));
	EXPECT_TRUE(Subsystem->GetLines().Last().bHasEnd);
	EXPECT_FALSE(FHooks::IsSubtitleActive.Execute(MakeData("Later"))) << "its record is gone";

	// Audio descriptions and empty texts never show.
	const int32 Before = Subsystem->GetLines().Num();
	FHooks::QueueSubtitle.Execute(
		MakeParameters(MakeData("Described", ESubtitleDurationType::UseSoundDuration, 0.0f, 0.0f, ESubtitleType::AudioDescription)), ESubtitleTiming::ExternallyTimed);
	FHooks::QueueSubtitle.Execute(MakeParameters(MakeData("")), ESubtitleTiming::ExternallyTimed);
	EXPECT_EQ(Subsystem->GetLines().Num(), Before);
	EXPECT_NE(TextsOf(*Subsystem).Last(), "Described");

	FHooks::StopAllSubtitles.Execute();
	EXPECT_TRUE(Subsystem->GetSourceRecords().IsEmpty());
}

TEST_F(SubtitleSourcesTest, HookCallsFromAnotherThreadRunOnTheGameThreadWhileTheSubsystemLives)
{
	ASSERT_NE(Start(), nullptr);
	FHooks::QueueSubtitle.Execute(MakeParameters(MakeData("Shown")), ESubtitleTiming::ExternallyTimed);

	bool bShownAnswer = false;
	bool bMissingAnswer = true;
	std::thread Audio([&] {
		// The is-active hook answers at once from the snapshot; the others post to the game thread.
		bShownAnswer = FHooks::IsSubtitleActive.Execute(MakeData("shown"));
		bMissingAnswer = FHooks::IsSubtitleActive.Execute(MakeData("Missing"));
		FHooks::QueueSubtitle.Execute(MakeParameters(MakeData("From audio")), ESubtitleTiming::ExternallyTimed);
		FHooks::StopSubtitle.Execute(MakeData("Shown"));
	});
	Audio.join();
	EXPECT_TRUE(bShownAnswer);
	EXPECT_FALSE(bMissingAnswer);
	EXPECT_EQ(TextsOf(*Subsystem), (TArray<FString>{"Shown"}));
	EXPECT_FALSE(Subsystem->GetLines()[0].bHasEnd) << "nothing ran off the game thread";
	Frame(0.0);
	EXPECT_EQ(TextsOf(*Subsystem), (TArray<FString>{"Shown", "From audio"}));
	EXPECT_TRUE(Subsystem->GetLines()[0].bHasEnd);

	// A call posted after the subsystem went does nothing when it runs.
	const TWeakObjectPtr<UNorvaSettingsSubtitleSubsystem> Weak(Subsystem);
	std::thread Late([Hook = FHooks::StopAllSubtitles] { Hook.Execute(); });
	Late.join();
	Loop.Reset();
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid());
	FCoreFrame::BeginFrame(0.0); // runs the posted call
	FCoreFrame::EndFrame();
}

TEST_F(SubtitleSourcesTest, PlayedSoundsQueueTheirEntriesWithTheSpeakerAndEndWithTheSound)
{
	ASSERT_NE(Start(), nullptr);
	USoundWave* Wave = MakeWave("Greeting", 5.0f,
		{MakeData("Follows the sound"), MakeData("One second", ESubtitleDurationType::UseDurationProperty, 1.0f),
			MakeData("Described", ESubtitleDurationType::UseSoundDuration, 0.0f, 0.0f, ESubtitleType::AudioDescription)});
	AActor* Speaker = Loop->GetWorld()->SpawnActor<AActor>();
	UNorvaSettingsSpeakerComponent* Component = NewObject<UNorvaSettingsSpeakerComponent>(Speaker);
	Component->SpeakerName = FText::FromString("Ada");
	Component->SpeakerColor = FLinearColor(1.0f, 0.5f, 0.0f, 1.0f);
	Component->RegisterComponent();

	Device()->PlaySound(Wave, Loop->GetWorld(), Component);
	Frame(0.0);
	Frame(0.0);
	ASSERT_EQ(TextsOf(*Subsystem), (TArray<FString>{"Follows the sound", "One second"})) << "each entry once; no audio description";
	EXPECT_EQ(Subsystem->GetLines()[0].Speaker.ToString(), "Ada");
	EXPECT_FLOAT_EQ(Subsystem->GetLines()[0].SpeakerColor.G, 0.5f);
	EXPECT_FALSE(Subsystem->GetLines()[0].bHasEnd);

	for (int32 Step = 0; Step < 51; ++Step)
	{
		Frame(0.1);
	}
	Frame(0.0);
	EXPECT_EQ(Device()->GetNumActiveSounds(), 0);
	ASSERT_EQ(TextsOf(*Subsystem), (TArray<FString>{"Follows the sound"})) << "the timed line ran out after its natural end";
	EXPECT_TRUE(Subsystem->GetLines()[0].bHasEnd) << "the sound ended, so its line was stopped";
	EXPECT_TRUE(Subsystem->GetSourceRecords().IsEmpty());

	// A dialogue proxy's own text shows for the sound's length, once, unless the sound handles no subtitles.
	UDialogueSoundWaveProxy* Proxy = NewObject<UDialogueSoundWaveProxy>();
	Kept.Emplace(Proxy);
	Proxy->SubtitleText = FText::FromString("Proxy line");
	Proxy->Duration = 4.0f;
	Device()->PlaySound(Proxy, Loop->GetWorld(), nullptr, false);
	Frame(0.0);
	Frame(0.0);
	EXPECT_NE(TextsOf(*Subsystem).Last(), "Proxy line");
	Device()->PlaySound(Proxy, Loop->GetWorld());
	Frame(0.0);
	Frame(0.0);
	EXPECT_EQ(TextsOf(*Subsystem).Last(), "Proxy line");
	EXPECT_EQ(Subsystem->GetSourceRecords().Num(), 1);
	EXPECT_DOUBLE_EQ(Subsystem->GetLines().Last().RequestedEnd, Clock.Now() + 4.0);
}

TEST_F(SubtitleSourcesTest, SoundEntriesPostedAfterTheWorldWentDoNothing)
{
	ASSERT_NE(Start(), nullptr);
	USoundWave* Wave = MakeWave("Late", 0.0f, {MakeData("Too late")});
	Device()->PlaySound(Wave, Loop->GetWorld());
	FAudioCommandFence Fence;
	Fence.BeginFence();
	Fence.Wait();
	// The entries are posted, but the world and its subsystems go before the game thread runs them.
	Loop.Reset();
	CollectGarbage();
	FCoreFrame::BeginFrame(0.0);
	FCoreFrame::EndFrame();
	SUCCEED();
}

TEST_F(SubtitleSourcesTest, PlaybackReportsKeepUntimedLinesAliveWithinTheirWindows)
{
	ASSERT_NE(Start(), nullptr);
	USoundWave* Wave = MakeWave("Ambient", 0.0f,
		{MakeData("Hum"), MakeData("Window", ESubtitleDurationType::UseDurationProperty, 0.3f, 0.5f),
			MakeData("Described", ESubtitleDurationType::UseSoundDuration, 0.0f, 0.0f, ESubtitleType::AudioDescription)});
	const FName Package("/Game/Sounds/Ambient");
	const FName Asset("Ambient");
	auto Report = [&] { Subsystem->HandleSoundPlaybackHook(Package, Asset, 0.0f); };
	auto LineOf = [&](const FString& Text) -> const FNorvaSettingsQueuedSubtitle* {
		for (const FNorvaSettingsQueuedSubtitle& Line : Subsystem->GetLines())
		{
			if (Line.Text.ToString() == Text)
			{
				return &Line;
			}
		}
		return nullptr;
	};

	Report(); // elapsed 0.1: only the hum
	EXPECT_EQ(TextsOf(*Subsystem), (TArray<FString>{"Hum"}));
	for (int32 Step = 0; Step < 3; ++Step)
	{
		Clock.Advance(0.1);
		Report();
	}
	EXPECT_EQ(LineOf("Window"), nullptr) << "elapsed 0.4: before the window [0.5, 0.8)";
	Clock.Advance(0.2);
	Report();
	// Elapsed 0.6: queued for what is left of its window.
	ASSERT_NE(LineOf("Window"), nullptr);
	EXPECT_NEAR(LineOf("Window")->RequestedEnd, Clock.Now() + 0.2, 1e-6);
	ASSERT_EQ(Subsystem->GetLines().Num(), 2) << "the hum was re-timed, not queued again";

	for (int32 Step = 0; Step < 20; ++Step)
	{
		Clock.Advance(0.1);
		Report();
	}
	const double LastReport = Clock.Now();
	ASSERT_NE(LineOf("Hum"), nullptr);
	EXPECT_NEAR(LineOf("Hum")->EndTime, LastReport + 0.25, 1e-6) << "0.25 s after the last report, once past its reading time";
	EXPECT_EQ(LineOf("Window"), nullptr) << "one line per window: it is not queued again after it closed";

	// Reports that come back after a pause start the sound's time over.
	Clock.Advance(1.0);
	Subsystem->Update();
	Report();
	EXPECT_NE(LineOf("Hum"), nullptr);
	EXPECT_EQ(LineOf("Window"), nullptr);
	EXPECT_EQ(LineOf("Described"), nullptr);

	// A path that names no loaded sound wave is ignored.
	Subsystem->HandleSoundPlaybackHook(FName("/Game/Sounds/Missing"), FName("Missing"), 0.0f);
	(void)Wave;
}
