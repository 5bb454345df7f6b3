/*
 * Runs a shared-values sender against an in-process server and checks what reaches the server and
 * what the player hears back. A test starts the engine first, because both the policy and the
 * player come from it, then may choose a policy and presets before it calls MakeSender. Values go
 * from the view through the sender to the player's component, and the policy reviews them on the
 * server. The policy's record, the component's owner values and KeptReports show the outcome.
 * Frames moves time on, so intervals and re-sends are measured in frames.
 */
#include "Network/ServerValuesTestFixture.h"

#include "Network/NorvaSettingsSharedValuesSender.h"
#include "Model/NorvaSettingsModel.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Storage/NorvaSettingsStorage.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
// A player's settings on the shared collection (one shared model on memory storage), with a sender.
class FSenderTest : public FServerValuesTest
{
protected:
	void TearDown() override
	{
		// The sender was built on the view and the view on the model, so they go in reverse order,
		// before the base class drops the clients and the engine loop.
		Sender.Reset();
		View.Reset();
		Model.Reset();
		FServerValuesTest::TearDown();
	}

	void MakeSender(ULocalPlayer* Player)
	{
		// The strong pointer keeps the storage object from being garbage collected while the test
		// runs frames.
		Storage.Reset(NewObject<UNorvaSettingsMemoryStorage>());
		FNorvaSettingsModelConfig Config;
		Config.Storage = Storage.Get();
		Config.PlatformName = FName("Windows");
		Model = MakeShared<FNorvaSettingsModel>(Settings.Get(), &Provider, Config);
		Model->Load();
		View = MakeUnique<FNorvaSettingsPlayerView>(Model, nullptr, FName("Windows"), NAME_None);
		for (const auto& [Setting, Value] : Preset)
		{
			// Presets are written before the sender exists, so they belong to its first submission
			// instead of counting as later changes.
			View->SetValue(Setting, Value);
		}
		Sender = MakeUnique<FNorvaSettingsSharedValuesSender>(Player, *View);
		Sender->OnServerKeptValues.AddLambda([this](const TArray<UNorvaSetting*>& Kept) { KeptReports.Add(Kept); });
	}

	/** A policy that keeps the field of view at 75 at most. */
	UTestServerPolicy* CapFov()
	{
		UTestServerPolicy* Policy = UsePolicy();
		Policy->bAnswerValue = true;
		// The answer is 75 whatever was requested, so a test sees an override by asking for
		// another value, such as 110.
		Policy->AnswerValue = "75";
		Policy->AnswerReason = FText::FromString("Capped by the server");
		// Without this tag the policy would answer 75 for the other shared settings too, and they
		// would no longer be kept as asked.
		Policy->OnlyTag = Fov->Tag;
		return Policy;
	}

	FScriptedContextProvider Provider;
	TStrongObjectPtr<UNorvaSettingsMemoryStorage> Storage;
	TSharedPtr<FNorvaSettingsModel> Model;
	TUniquePtr<FNorvaSettingsPlayerView> View;
	TUniquePtr<FNorvaSettingsSharedValuesSender> Sender;
	TArray<TPair<UNorvaSetting*, FString>> Preset;
	TArray<TArray<UNorvaSetting*>> KeptReports;
};
} // namespace

TEST_F(FSenderTest, SendsOnlyWhatChangedAtMostEveryQuarterSecond)
{
	Start(false);
	UTestServerPolicy* Policy = UsePolicy();
	MakeSender(GameInstance()->GetFirstGamePlayer());
	EXPECT_FALSE(Sender->IsIdle());
	// Six frames of 0.05 s make 0.3 s, just over one send interval.
	Frames(6);
	EXPECT_EQ(Sender->GetComponent(), HostComponent());
	// The first submission carries every shared value.
	EXPECT_EQ(Policy->Reviewed, (TArray<FString>{"Test.Net.Fov=90", "Test.Net.Crosshair=false", "Test.Net.Color=Red", "Test.Net.Aim=0.5"}));
	Policy->Reviewed.Empty();

	// Ten changes within a second: a submission at most every 0.25 s, each with the value of that moment.
	TArray<FString> Set;
	for (const char* Value : {"0.05", "0.1", "0.15", "0.2", "0.25", "0.3", "0.35", "0.4", "0.45", "0.55"})
	{
		View->SetValue(Aim, Value);
		// Written in the form the policy records, so that reviews can be looked up in this list
		// directly.
		Set.Add(FString("Test.Net.Aim=") + Value);
		Frames(1, 0.1);
	}
	Frames(5, 0.1);
	// With frames of 0.1 s, an interval of 0.25 s ends on the third frame, so ten changes give
	// about four submissions; the range leaves room for where the first and last fall.
	EXPECT_GE(Policy->Reviewed.Num(), 3);
	EXPECT_LE(Policy->Reviewed.Num(), 5);
	for (const FString& Review : Policy->Reviewed)
	{
		EXPECT_TRUE(Set.Contains(Review)) << Review;
	}
	// Values in between may be skipped, but the last one set must still arrive.
	EXPECT_EQ(Policy->Reviewed.Last(), Set.Last());
	EXPECT_EQ(OwnerValue(HostComponent(), Aim), "0.55");
	// Settled: nothing more goes.
	Policy->Reviewed.Empty();
	Frames(20, 0.1);
	EXPECT_TRUE(Policy->Reviewed.IsEmpty());
	// A setting that is not shared sends nothing.
	View->SetValue(Local, "true");
	Frames(5, 0.1);
	EXPECT_TRUE(Policy->Reviewed.IsEmpty());
}

TEST_F(FSenderTest, WithoutNetworkingNoOverrideIsReported)
{
	Start(false);
	CapFov();
	Preset = {{Fov, "110"}};
	MakeSender(GameInstance()->GetFirstGamePlayer());
	Frames(10);
	// The policy did replace 110 with 75, so the missing report below is not for want of an
	// override: a standalone host is simply not told.
	EXPECT_EQ(OwnerValue(HostComponent(), Fov), "75");
	FString Value;
	FText Reason;
	EXPECT_FALSE(Sender->FindServerOverride(Fov, Value, Reason));
	EXPECT_TRUE(KeptReports.IsEmpty());
}

TEST_F(FSenderTest, AfterTheFirstAnswerTheClientHearsWhatTheServerKept)
{
	Start(true);
	FInProcessNetClient* Client = Join();
	CapFov();
	Preset = {{Fov, "110"}, {Crosshair, "true"}};
	MakeSender(Client->GetLocalPlayer());
	Frames(10);
	UNorvaSettingsServerValuesComponent* Copy = ClientComponentOf(Client->GetLocalPlayer());
	ASSERT_NE(Copy, nullptr);
	EXPECT_EQ(Sender->GetComponent(), Copy);
	ASSERT_EQ(KeptReports.Num(), 1);
	// The crosshair was submitted as well but accepted as asked, so the report names the field of
	// view alone.
	EXPECT_EQ(KeptReports[0], (TArray<UNorvaSetting*>{Fov}));
	FString Value;
	FText Reason;
	ASSERT_TRUE(Sender->FindServerOverride(Fov, Value, Reason));
	EXPECT_EQ(Value, "75");
	EXPECT_EQ(Reason.ToString(), "Capped by the server");
	EXPECT_FALSE(Sender->FindServerOverride(Crosshair, Value, Reason));
	EXPECT_FALSE(Sender->FindServerOverride(Local, Value, Reason));

	// Later answers on the same connection say nothing more.
	View->SetValue(Fov, "115");
	Frames(10);
	// The request for 115 is another value the policy replaces, yet the count stays at the one
	// report of the first answer.
	EXPECT_EQ(KeptReports.Num(), 1);
}

TEST_F(FSenderTest, TheReportWaitsForTheFirstAnswerWhateverChangesCameBefore)
{
	ULocalPlayer* Second = nullptr;
	FInProcessNetClient* Client = JoinWithTwoPlayers(Second);
	ASSERT_TRUE(Client && Second);
	CapFov();
	Preset = {{Fov, "110"}};
	UNorvaSettingsServerValuesComponent* Copy = ClientComponentOf(Client->GetLocalPlayer());
	UNorvaSettingsServerValuesComponent* SecondCopy = ClientComponentOf(Second);
	UNorvaSettingsServerValuesComponent* OnServer = ServerComponentOf(Client->GetConnectionOnServer());
	ASSERT_TRUE(Copy && SecondCopy && OnServer);
	MakeSender(Client->GetLocalPlayer());
	// The other player of the machine keeps the shared bucket empty for a second, so the first submission goes unanswered...
	for (int32 Frame = 0; Frame < 20; ++Frame)
	{
		// Eight calls in each of 20 frames of 0.05 s make 160 calls within the second, all from
		// the second player over the same client connection.
		for (int32 I = 0; I < 8; ++I)
		{
			SecondCopy->ServerSubmitValues(Values({{"Test.Net.Local", "true"}}));
		}
		// ...while the server changes another of the player's values.
		if (Frame == 10)
		{
			// This reaches the client as a changed value without being an answer, which is the
			// case a sender could mistake for its first answer.
			OnServer->SetServerValue(Crosshair, FString(), "true", FText());
		}
		Frames(1);
	}
	EXPECT_EQ(Copy->GetServerValue(Crosshair->Tag), "true");
	EXPECT_EQ(Copy->GetAnswerCount(), 0);
	EXPECT_TRUE(KeptReports.IsEmpty());
	// The re-send is answered: that first answer tells what was kept.
	Frames(60);
	EXPECT_EQ(Copy->GetAnswerCount(), 1);
	EXPECT_EQ(OwnerValue(Copy, Fov), "75");
	ASSERT_EQ(KeptReports.Num(), 1);
	EXPECT_EQ(KeptReports[0], (TArray<UNorvaSetting*>{Fov}));
}

TEST_F(FSenderTest, AServerThatNeverAnswersGetsThreeResends)
{
	Start(true);
	FInProcessNetClient* Client = Join();
	MakeSender(Client->GetLocalPlayer());
	Frames(10);
	ASSERT_NE(Sender->GetComponent(), nullptr);
	// From now on nothing the client sends arrives.
	Client->GetConnectionOnServer()->Close();
	FScopedOutputDeviceCapture Log;
	View->SetValue(Aim, "0.25");
	Frames(10, 0.1);
	// Each attempted submission logs this line once, so its count is the number of sends: one for
	// the change itself.
	EXPECT_EQ(Log.Count("No owning connection"), 1);
	Frames(100, 0.1);
	// Ten more seconds add the three re-sends, 1 + 3 = 4, and no further ones.
	EXPECT_EQ(Log.Count("No owning connection"), 4);
	// Given up until the next change.
	View->SetValue(Aim, "0.3");
	Frames(5, 0.1);
	EXPECT_EQ(Log.Count("No owning connection"), 5);
}

TEST_F(FSenderTest, ANewPlayerStateIsBoundAndGetsEverythingAgain)
{
	Start(false);
	UTestServerPolicy* Policy = UsePolicy();
	ULocalPlayer* Player = GameInstance()->GetFirstGamePlayer();
	MakeSender(Player);
	int32 Changed = 0;
	Sender->OnServerValuesChanged.AddLambda([&Changed] { ++Changed; });
	Frames(6);
	UNorvaSettingsServerValuesComponent* First = Sender->GetComponent();
	ASSERT_NE(First, nullptr);
	EXPECT_GT(Changed, 0);
	Policy->Reviewed.Empty();

	// The player gets a new controller with a new player state.
	APlayerController* Old = Player->PlayerController.Get();
	World()->DestroyActor(Old);
	FString Error;
	ASSERT_TRUE(Player->SpawnPlayActor(FString(), Error, World())) << Error;
	// The test reports the new controller by hand; the checks below run before any frame, so the
	// sender must bind to the new component within this call.
	Sender->PlayerControllerChanged();
	EXPECT_NE(Sender->GetComponent(), First);
	EXPECT_EQ(Sender->GetComponent(), ComponentOf(Player->PlayerController.Get()));
	Frames(12);
	EXPECT_EQ(Sender->GetComponent()->GetAnswerCount(), 1);
	// No setting changed, yet all four shared values are reviewed again, because the new component
	// starts with none of them.
	EXPECT_EQ(Policy->Reviewed.Num(), 4);
}

TEST_F(FSenderTest, NothingSharedLeavesTheSenderIdle)
{
	// Sharing is turned off before the sender is made, so it finds nothing to send from the start
	// and never binds a component.
	Fov->NetworkShare = ENorvaSettingNetworkShare::Off;
	Crosshair->NetworkShare = ENorvaSettingNetworkShare::Off;
	Color->NetworkShare = ENorvaSettingNetworkShare::Off;
	Aim->NetworkShare = ENorvaSettingNetworkShare::Off;
	Start(false);
	MakeSender(GameInstance()->GetFirstGamePlayer());
	EXPECT_TRUE(Sender->IsIdle());
	Frames(10);
	EXPECT_EQ(Sender->GetComponent(), nullptr);
}
