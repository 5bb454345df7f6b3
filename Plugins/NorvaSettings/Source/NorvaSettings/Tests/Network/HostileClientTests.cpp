#include "Network/ServerValuesTestFixture.h"

#include <gtest/gtest.h>

// A client that floods the server with submissions it must refuse, then
// breaks the protocol, while another client keeps playing honestly.
TEST_F(FServerValuesTest, AHostileClientGetsNothingPastThePolicyAndTheHonestOneIsServed)
{
	Start(true);
	FInProcessNetClient* Hostile = Join();
	FInProcessNetClient* Honest = Join();
	Frames(1);
	UTestServerPolicy* Policy = UsePolicy();
	StateOf(Hostile->GetConnectionOnServer()->PlayerController.Get())->SetPlayerName("Mallory");
	StateOf(Honest->GetConnectionOnServer()->PlayerController.Get())->SetPlayerName("Olive");
	UNorvaSettingsServerValuesComponent* HostileCopy = ClientComponentOf(Hostile->GetLocalPlayer());
	UNorvaSettingsServerValuesComponent* HonestCopy = ClientComponentOf(Honest->GetLocalPlayer());
	ASSERT_TRUE(HostileCopy && HonestCopy);
	UNorvaSettingsServerValuesComponent* HostileOnServer = ServerComponentOf(Hostile->GetConnectionOnServer());
	UNorvaSettingsServerValuesComponent* HonestOnServer = ServerComponentOf(Honest->GetConnectionOnServer());

	const FString Long = FString::ChrN(65, 'x');
	const TArray<TArray<FNorvaSettingsNetValue>> Junk = {
		Values({{"Test.Net.Fov", Long}, {"Test.Net.Aim", Long + "0.5"}}),
		Values({{"Test.Net.Local", "true"}, {"Norva.Settings.Audio.Master", "1"}}),
		Values({{"Test.Net.Fov", "nan"}, {"Test.Net.Aim", "1e999"}, {"Test.Net.Crosshair", "yes"}, {"Test.Net.Color", "None"}}),
		Values({{"Test.Net.Color", "Red\nGreen"}, {"Test.Net.Fov", "(90)"}, {"Test.Net.Aim", ""}, {"Test.Net.Crosshair", "\"true\""}}),
		Values({{"Test.Net.Fov", "100"}, {"Test.Net.Fov", "100"}, {"Test.Net.Fov", "100"}, {"Test.Net.Fov", "100"}, {"Test.Net.Fov", "100"}}),
	};
	FScopedOutputDeviceCapture Log;
	int32 HonestSent = 0;
	const char* const HonestAim[] = {"0.1", "0.2", "0.3", "0.4", "0.6"};
	for (int32 Frame = 0; Frame < 40; ++Frame)
	{
		for (int32 Burst = 0; Burst < 10; ++Burst)
		{
			HostileCopy->ServerSubmitValues(Junk[(Frame + Burst) % Junk.Num()]);
		}
		if (Frame % 8 == 0)
		{
			HonestCopy->ServerSubmitValues(Values({{"Test.Net.Aim", HonestAim[HonestSent % 5]}, {"Test.Net.Fov", "100"}}));
			++HonestSent;
		}
		Frames(1);
	}
	// Then it breaks the protocol.
	TArray<FNorvaSettingsNetValue> Oversized(300, Values({{"Test.Net.Fov", "100"}})[0]);
	HostileCopy->ServerSubmitValues(Oversized);
	Frames(1);

	// Nothing of the hostile client was kept, reviewed or answered beyond its bucket.
	EXPECT_EQ(OwnerValue(HostileOnServer, Fov), "90");
	EXPECT_EQ(OwnerValue(HostileOnServer, Aim), "0.5");
	EXPECT_EQ(OwnerValue(HostileOnServer, Crosshair), "false");
	EXPECT_EQ(OwnerValue(HostileOnServer, Color), "Red");
	for (const FString& Review : Policy->Reviewed)
	{
		EXPECT_TRUE(Review == "Test.Net.Fov=100" || Review.StartsWith("Test.Net.Aim=0.", ESearchCase::CaseSensitive)) << Review;
	}
	EXPECT_EQ(Policy->Reviewed.Num(), HonestSent * 2);
	EXPECT_LE(HostileOnServer->GetAnswerCount(), 8 + 4 * 2 + 1);
	EXPECT_TRUE(Hostile->GetServerConnection()->IsClosed());
	// Its flood of refusals left a handful of log lines.
	EXPECT_LE(Log.Count("from Mallory"), 12);

	// The honest client was answered every time and sees what it asked for.
	EXPECT_FALSE(Honest->GetServerConnection()->IsClosed());
	EXPECT_EQ(HonestOnServer->GetAnswerCount(), HonestSent);
	EXPECT_EQ(HonestCopy->GetAnswerCount(), HonestSent);
	EXPECT_EQ(OwnerValue(HonestCopy, Aim), HonestAim[(HonestSent - 1) % 5]);
	EXPECT_EQ(OwnerValue(HonestCopy, Fov), "100");
	EXPECT_EQ(Log.Count("from Olive"), 0);
	// And is served after the hostile one left.
	Clock.Advance(1.0);
	HonestCopy->ServerSubmitValues(Values({{"Test.Net.Crosshair", "true"}}));
	Frames(1);
	EXPECT_EQ(HonestCopy->GetAnswerCount(), HonestSent + 1);
	EXPECT_TRUE(HonestCopy->GetServerBoolValue(Crosshair->Tag));
}
