/*
 * Sends setting values to the component on a player state and checks what it keeps, answers and
 * logs. A send over the rate or size limit gets no answer; otherwise each value is checked by
 * itself, shown to the policy if there is one, and stored with the request and a reason. The
 * answer count grows by one for a send that was processed, even if its values were refused.
 * Sharing modes and the policy class are set before Start, and the tests move Clock by hand to
 * refill a sender's allowance.
 */
#include "Network/ServerValuesTestFixture.h"

#include "Engine/NetDriver.h"

#include <gtest/gtest.h>

namespace
{
int32 Count(const FRecordingOutputDevice& Log, const FString& Fragment) { return Log.Count(Fragment); }
} // namespace

TEST_F(FServerValuesTest, EveryPlayerStateGetsTheDefaultsOfTheSharedSettings)
{
	Start(false);
	// The order counts in this comparison. Local is absent because it is not shared.
	EXPECT_EQ(Server()->GetSharedSettings(), (TArray<UNorvaSetting*>{Fov, Crosshair, Color, Aim}));
	UNorvaSettingsServerValuesComponent* Host = HostComponent();
	ASSERT_NE(Host, nullptr);
	EXPECT_EQ(Host->GetFName(), FName("NorvaSettingsServerValues"));
	EXPECT_EQ(Host->GetOwner()->GetInstanceComponents(), (TArray<UActorComponent*>{Host}));
	EXPECT_TRUE(Host->IsRegistered());
	// The defaults already fill the owner values, yet this flag is still false; the burst test
	// below finds it true once sends have been answered.
	EXPECT_FALSE(Host->HasOwnerValues());
	EXPECT_EQ(Host->GetAnswerCount(), 0);

	ASSERT_EQ(Host->GetOwnerValues().Items.Num(), 4);
	for (const FNorvaSettingsServerValue& Item : Host->GetOwnerValues().Items)
	{
		EXPECT_TRUE(Item.Requested.IsEmpty()) << Item.Tag.ToString();
		EXPECT_TRUE(Item.Reason.IsEmpty()) << Item.Tag.ToString();
	}
	// Only the setting shared with every player is published.
	ASSERT_EQ(Host->GetPublicValues().Items.Num(), 1);
	EXPECT_EQ(Host->GetPublicValues().Items[0].Tag, Fov->Tag);
	EXPECT_EQ(Host->GetServerValue(Fov->Tag), "90");
	EXPECT_FLOAT_EQ(Host->GetServerFloatValue(Fov->Tag), 90.0f);
	EXPECT_FALSE(Host->GetServerBoolValue(Crosshair->Tag));
	EXPECT_EQ(Host->GetServerOptionValue(Color->Tag), FName("Red"));
	// Asking for a setting that is not shared is allowed and gives empty text, or no name for an
	// option.
	EXPECT_EQ(Host->GetServerValue(Local->Tag), "");
	EXPECT_EQ(Host->GetServerOptionValue(Local->Tag), NAME_None);

	// A player who joins later gets a component too, once.
	FString Error;
	// The last argument asks for a player controller, which the next lines need to reach the
	// player state.
	ULocalPlayer* Second = GameInstance()->CreateLocalPlayer(-1, Error, true);
	ASSERT_NE(Second, nullptr) << Error;
	APlayerState* SecondState = StateOf(Second->PlayerController.Get());
	EXPECT_NE(UNorvaSettingsServerValuesComponent::FindForPlayerState(SecondState), nullptr);
	EXPECT_EQ(SecondState->GetInstanceComponents().Num(), 1);
	EXPECT_EQ(UNorvaSettingsServerValuesComponent::FindForPlayerState(nullptr), nullptr);
}

TEST_F(FServerValuesTest, AGameThatSharesNothingAddsNoComponent)
{
	Fov->NetworkShare = ENorvaSettingNetworkShare::Off;
	Crosshair->NetworkShare = ENorvaSettingNetworkShare::Off;
	Color->NetworkShare = ENorvaSettingNetworkShare::Off;
	Aim->NetworkShare = ENorvaSettingNetworkShare::Off;
	ProjectSettings->ServerPolicyClass = UTestServerPolicy::StaticClass();
	Start(false);
	EXPECT_TRUE(Server()->GetSharedSettings().IsEmpty());
	EXPECT_EQ(HostComponent(), nullptr);
	// The policy is looked for only when something is shared.
	EXPECT_EQ(Server()->GetServerPolicy(), nullptr);
}

TEST_F(FServerValuesTest, EightSubmissionsAtOnceThenFourASecond)
{
	Start(false);
	UNorvaSettingsServerValuesComponent* Host = HostComponent();
	ASSERT_NE(Host, nullptr);
	FScopedOutputDeviceCapture Log;
	const TArray<FNorvaSettingsNetValue> Batch = Values({{"Test.Net.Crosshair", "true"}});
	// The clock stands still during the loop, so nothing refills and the ninth send finds the
	// bucket empty.
	for (int32 I = 0; I < 9; ++I)
	{
		Host->ServerSubmitValues(Batch);
	}
	EXPECT_EQ(Host->GetAnswerCount(), 8);
	// The host has no name in this test, which is why nothing stands between "from" and the colon.
	EXPECT_EQ(Count(Log, "Dropped a send of shared settings from : more than 8 sends in a burst."), 1);
	// At four sends a second, a quarter of a second earns exactly one, so the first send below is
	// answered and the next is dropped.
	Clock.Advance(0.25);
	Host->ServerSubmitValues(Batch);
	EXPECT_EQ(Host->GetAnswerCount(), 9);
	Host->ServerSubmitValues(Batch);
	EXPECT_EQ(Host->GetAnswerCount(), 9);
	// A second later four more go, and no more than the burst ever gathers.
	Clock.Advance(1.0);
	for (int32 I = 0; I < 5; ++I)
	{
		Host->ServerSubmitValues(Batch);
	}
	// One second earned four sends, so the fifth was dropped: 9 + 4 = 13.
	EXPECT_EQ(Host->GetAnswerCount(), 13);
	Clock.Advance(100.0);
	for (int32 I = 0; I < 9; ++I)
	{
		Host->ServerSubmitValues(Batch);
	}
	// 100 seconds would earn 400 sends, but the bucket holds 8 at most: 13 + 8 = 21.
	EXPECT_EQ(Host->GetAnswerCount(), 21);
	EXPECT_TRUE(Host->HasOwnerValues());
}

TEST_F(FServerValuesTest, SplitScreenPlayersOfOneMachineShareOneBucket)
{
	ULocalPlayer* Second = nullptr;
	FInProcessNetClient* Client = JoinWithTwoPlayers(Second);
	ASSERT_TRUE(Client && Second);
	UNorvaSettingsServerValuesComponent* First = ClientComponentOf(Client->GetLocalPlayer());
	UNorvaSettingsServerValuesComponent* Other = ClientComponentOf(Second);
	ASSERT_TRUE(First && Other);
	const TArray<FNorvaSettingsNetValue> Batch = Values({{"Test.Net.Aim", "0.25"}});
	// Ten sends in all, five from each player. With a bucket each, all ten would be answered;
	// sharing one leaves eight.
	for (int32 I = 0; I < 5; ++I)
	{
		First->ServerSubmitValues(Batch);
		Other->ServerSubmitValues(Batch);
	}
	// Calls made on a client only reach the server, and answers only come back, when the network
	// runs, so the counts must be read after this.
	Frames(1);
	UNorvaSettingsServerValuesComponent* FirstOnServer = ServerComponentOf(Client->GetConnectionOnServer());
	// The second split-screen player has no connection of its own at the top level; it hangs as a
	// child under the first player's.
	UNorvaSettingsServerValuesComponent* OtherOnServer = ServerComponentOf(Client->GetConnectionOnServer()->Children[0]);
	// Only the sum is checked, not how the eight answers divide between the two players.
	EXPECT_EQ(FirstOnServer->GetAnswerCount() + OtherOnServer->GetAnswerCount(), 8);
	// The host is a sender of its own.
	for (int32 I = 0; I < 8; ++I)
	{
		// The client has just emptied its bucket, so eight answers here show that the host does
		// not draw on it.
		HostComponent()->ServerSubmitValues(Batch);
	}
	EXPECT_EQ(HostComponent()->GetAnswerCount(), 8);
	// The answers reach each owner.
	EXPECT_EQ(First->GetAnswerCount(), FirstOnServer->GetAnswerCount());
	EXPECT_EQ(Other->GetAnswerCount(), OtherOnServer->GetAnswerCount());
	EXPECT_EQ(OwnerValue(Other, Aim), "0.25");
}

TEST_F(FServerValuesTest, SubmissionsAndValuesTheGameCannotTakeAreRefused)
{
	struct FCase
	{
		const char* Name;
		TArray<FNorvaSettingsNetValue> Submitted;
		// 1 where the send is processed and its value refused, 0 where the whole send is dropped.
		int32 Answers; // added to the answer count
		const char* Message;
	};
	const FString Long65(65, '1');
	// Each value is fine by itself, so only their number, five against four shared settings, can
	// be the cause of the drop.
	TArray<FNorvaSettingsNetValue> Five = Values({{"Test.Net.Fov", "100"}, {"Test.Net.Crosshair", "true"}, {"Test.Net.Color", "Blue"},
		{"Test.Net.Aim", "1"}, {"Test.Net.Fov", "101"}});
	// 257 values already fail the validation of the remote call, so the log shows that message and
	// not the one about the number of shared settings.
	TArray<FNorvaSettingsNetValue> Many(257, Values({{"Test.Net.Crosshair", "true"}})[0]);
	const FCase Cases[] = {
		{"more values than the game shares", Five, 0, "Dropped a send of 5 shared settings from Ann: the game shares 4."},
		{"more than the protocol allows", Many, 0, "failed its validation"},
		{"a tag the game does not share", Values({{"Test.Net.Local", "true"}}), 1, "Refused Test.Net.Local from Ann: the game does not share that setting."},
		{"65 characters", Values({{"Test.Net.Fov", Long65}}), 1, "Refused the value of Test.Net.Fov from Ann: not a value the setting can have."},
		{"not a number", Values({{"Test.Net.Aim", "half"}}), 1, "Refused the value of Test.Net.Aim from Ann: not a value the setting can have."},
		{"not an option", Values({{"Test.Net.Color", "Purple"}}), 1, "Refused the value of Test.Net.Color from Ann: not a value the setting can have."},
		{"not a bool", Values({{"Test.Net.Crosshair", "maybe"}}), 1, "Refused the value of Test.Net.Crosshair from Ann: not a value the setting can have."},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each case is a first message of its sender (later ones are throttled).
		UNorvaSettingsServerValuesComponent* Host = RestartWithHost("Ann");
		FScopedOutputDeviceCapture Log;
		const int32 Before = Host->GetAnswerCount();
		Host->ServerSubmitValues(Case.Submitted);
		EXPECT_EQ(Host->GetAnswerCount(), Before + Case.Answers);
		EXPECT_EQ(Count(Log, Case.Message), 1);
		// All four must still hold their defaults. For the five-value send this proves that none
		// of its good values slipped in before the drop.
		EXPECT_EQ(OwnerValue(Host, Fov), "90");
		EXPECT_EQ(OwnerValue(Host, Crosshair), "false");
		EXPECT_EQ(OwnerValue(Host, Color), "Red");
		EXPECT_EQ(OwnerValue(Host, Aim), "0.5");
	}
	// The good values of a submission go on past a refused one, normalised.
	UNorvaSettingsServerValuesComponent* Host = HostComponent();
	Clock.Advance(10.0);
	// Four values are still within the limit. The unshared one comes first, so the rest prove that
	// a refusal does not end the loop. " 95.4 " becomes "95", and "blue" takes the option's own
	// spelling.
	Host->ServerSubmitValues(Values({{"Test.Net.Local", "true"}, {"Test.Net.Fov", " 95.4 "}, {"Test.Net.Crosshair", "TRUE"}, {"Test.Net.Color", "blue"}}));
	EXPECT_EQ(OwnerValue(Host, Fov), "95");
	// The request is stored in its normalised form too, not as the raw text that was sent.
	EXPECT_EQ(Host->GetOwnerValues().FindItem(Fov->Tag)->Requested, "95");
	EXPECT_EQ(OwnerValue(Host, Crosshair), "true");
	EXPECT_EQ(OwnerValue(Host, Color), "Blue");
	EXPECT_EQ(Host->GetPublicValues().FindItem(Fov->Tag)->Value, "95");
}

TEST_F(FServerValuesTest, ThePolicyDecidesWhatIsKept)
{
	struct FCase
	{
		const char* Name;
		bool bAccept;
		// Whether the policy gives a value of its own; Answer is that value.
		bool bAnswer;
		const char* Answer;
		const char* Reason;
		const char* Kept;
		const char* KeptReason;
		// Null where no "Kept" line may be logged at all.
		const char* Message;
	};
	// An empty answer counts as accepting the request, and so does "110.2", which normalises to
	// the requested 110; both drop the reason. "200x" is no number, so the earlier 80 stays, but
	// the policy's reason is still passed on.
	const FCase Cases[] = {
		{"accepts as asked", true, false, "", "", "110", "", nullptr},
		{"accepts with an empty value", true, true, "", "ignored", "110", "", nullptr},
		{"changes it with a reason", true, true, "75", "Capped by the server", "75", "Capped by the server", nullptr},
		{"changes it to what was asked", true, true, "110.2", "same", "110", "", nullptr},
		{"answers what the setting cannot have", true, true, "200x", "no", "80", "no",
			"Kept Test.Net.Fov for Ann at 80: the server policy answered 200x, which the setting cannot have."},
		{"refuses", false, false, "", "Not in ranked games", "80", "Not in ranked games", "Kept Test.Net.Fov for Ann at 80: the server policy refused 110."},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A fresh sender each time: its first message is the one logged.
		UNorvaSettingsServerValuesComponent* Host = RestartWithHost("Ann");
		// 80 differs from both the default 90 and the requested 110, so the result shows which
		// value was kept.
		Host->SetServerValue(Fov, FString(), "80", FText());
		UTestServerPolicy* Policy = UsePolicy();
		EXPECT_EQ(Server()->GetServerPolicy(), Policy);
		Policy->bAccept = Case.bAccept;
		Policy->bAnswerValue = Case.bAnswer;
		Policy->AnswerValue = Case.Answer;
		Policy->AnswerReason = FText::FromString(Case.Reason);
		FScopedOutputDeviceCapture Log;
		Host->ServerSubmitValues(Values({{"Test.Net.Fov", "110"}}));
		EXPECT_EQ(Policy->Reviewed, (TArray<FString>{"Test.Net.Fov=110"}));
		const FNorvaSettingsServerValue* Item = Host->GetOwnerValues().FindItem(Fov->Tag);
		EXPECT_EQ(Item->Value, Case.Kept);
		// The owner can see what was asked for whatever the policy decided, so a changed or
		// refused value can be told from the request.
		EXPECT_EQ(Item->Requested, "110");
		EXPECT_EQ(Item->Reason.ToString(), Case.KeptReason);
		// Others see the kept value alone.
		const FNorvaSettingsServerValue* Public = Host->GetPublicValues().FindItem(Fov->Tag);
		EXPECT_EQ(Public->Value, Case.Kept);
		EXPECT_TRUE(Public->Requested.IsEmpty());
		EXPECT_TRUE(Public->Reason.IsEmpty());
		EXPECT_EQ(Log.Count("Kept Test.Net.Fov"), Case.Message ? 1 : 0);
		if (Case.Message)
		{
			EXPECT_EQ(Log.Count(Case.Message), 1);
		}
	}
	// Only well-formed requests reach the policy; without one, values are kept as asked.
	UNorvaSettingsServerValuesComponent* Host = HostComponent();
	UTestServerPolicy* Policy = Cast<UTestServerPolicy>(Server()->GetServerPolicy());
	// This is still the policy of the last case, with its review of 110 on record; clearing it
	// leaves only what the next send adds.
	Policy->Reviewed.Empty();
	Clock.Advance(10.0);
	Host->ServerSubmitValues(Values({{"Test.Net.Fov", "wide"}, {"Test.Net.Local", "true"}, {"Test.Net.Color", "green"}}));
	// "wide" is no number and Local is not shared, so neither is shown to the policy. Color
	// arrives normalised, as "Green".
	EXPECT_EQ(Policy->Reviewed, (TArray<FString>{"Test.Net.Color=Green"}));
	Server()->SetServerPolicy(nullptr);
	Clock.Advance(10.0);
	Host->ServerSubmitValues(Values({{"Test.Net.Fov", "110"}}));
	EXPECT_EQ(OwnerValue(Host, Fov), "110");
	// The refusing case left its reason on this setting, so an empty one shows that keeping a
	// value as asked clears it.
	EXPECT_TRUE(Host->GetOwnerValues().FindItem(Fov->Tag)->Reason.IsEmpty());
}

TEST_F(FServerValuesTest, TheProjectNamesThePolicyClass)
{
	struct FCase
	{
		UClass* Class;
		bool bPolicy;
	};
	// A class that is no policy is treated like none at all: the server runs without a policy.
	const FCase Cases[] = {{UTestServerPolicy::StaticClass(), true}, {UNorvaSettingsCollection::StaticClass(), false}, {nullptr, false}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(GetNameSafe(Case.Class));
		ProjectSettings->ServerPolicyClass = Case.Class;
		Start(false);
		UNorvaSettingsServerPolicy* Policy = Server()->GetServerPolicy();
		EXPECT_EQ(Policy != nullptr, Case.bPolicy);
		if (Policy)
		{
			EXPECT_EQ(Policy->GetClass(), Case.Class);
			// The subsystem is the policy's outer, so the policy belongs to this server run.
			EXPECT_EQ(Policy->GetOuter(), Server());
		}
		// Each case needs its own Start, because the class is read from the project settings that
		// were changed just before it.
		StopEngine();
	}
}

TEST_F(FServerValuesTest, DiagnosticsOfOneSenderAreThrottled)
{
	Start(false);
	UNorvaSettingsServerValuesComponent* Host = HostComponent();
	FScopedOutputDeviceCapture Log;
	// 4 refusals a submission, 63 submissions: messages 1 to 252 of this sender.
	for (int32 I = 0; I < 63; ++I)
	{
		// A second earns four sends and each round uses one, so the rate limit drops nothing and
		// all 63 sends are answered.
		Clock.Advance(1.0);
		// Four values just fit the limit of four shared settings, so the send is processed, and
		// the repeated tag is refused once for each value.
		Host->ServerSubmitValues(
			Values({{"Test.Net.Local", "1"}, {"Test.Net.Local", "2"}, {"Test.Net.Local", "3"}, {"Test.Net.Local", "4"}}));
	}
	EXPECT_EQ(Host->GetAnswerCount(), 63);
	// 63 x 4 = 252 refusals leave three log lines; the throttle holds back messages, not answers.
	EXPECT_EQ(Count(Log, "Refused Test.Net.Local"), 3);
}
