#pragma once
// Four network-shared settings (a field of view shared with every player, a
// crosshair toggle, a colour choice and an aim slider) and one that is not,
// in a collection the project names, so that every game world's server
// subsystem uses it. Clients join the engine's world when a test asks.

#include "Subsystems/SharedSubsystemTestTypes.h"
#include "Bindings/ScriptedTestBinding.h"
#include "Engine/NetConnection.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Misc/OutputDevice.h"
#include "Net/InProcessNetClient.h"
#include "Network/NorvaSettingsServerSubsystem.h"
#include "Network/NorvaSettingsServerValues.h"
#include "Network/ServerValuesTestTypes.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Support/EngineTestFixture.h"
#include "HAL/PlatformTime.h"

class FServerValuesTest : public FEngineTestFixture
{
protected:
	// The pieces are driven by hand here: no player's settings start on their own.
	FScopedNoSettingsSubsystems NoSettingsSubsystems;
	static constexpr const char* CollectionPackage = "/Game/NorvaSettingsTests/NetCollection";

	void SetUp() override
	{
		FEngineTestFixture::SetUp();
		Fov = Settings.AddSlider("Test.Net.Fov", ENorvaSettingApplyMode::Immediate, 90.0f);
		Fov->MinValue = 60.0f;
		Fov->MaxValue = 120.0f;
		Fov->Step = 1.0f;
		Fov->NetworkShare = ENorvaSettingNetworkShare::AllPlayers;
		Crosshair = Settings.AddToggle("Test.Net.Crosshair");
		Crosshair->NetworkShare = ENorvaSettingNetworkShare::Server;
		Color = Settings.AddChoice("Test.Net.Color", {"Red", "Green", "Blue"});
		Color->NetworkShare = ENorvaSettingNetworkShare::Server;
		Aim = Settings.AddSlider("Test.Net.Aim");
		Aim->NetworkShare = ENorvaSettingNetworkShare::Server;
		Local = Settings.AddToggle("Test.Net.Local");
		ASSERT_TRUE(FAssetStore::Get().Register(CollectionPackage, Settings.Get()));
		ProjectSettings = GetMutableDefault<UNorvaSettingsProjectSettings>();
		SavedCollection = ProjectSettings->Collection;
		SavedPolicyClass = ProjectSettings->ServerPolicyClass;
		ProjectSettings->Collection = TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath("/Game/NorvaSettingsTests/NetCollection.NetCollection"));
	}

	void TearDown() override
	{
		Clients.Empty();
		Loop = nullptr;
		ProjectSettings->Collection = SavedCollection;
		ProjectSettings->ServerPolicyClass = SavedPolicyClass;
		FAssetStore::Get().Unregister(CollectionPackage);
		// The next test registers its own collection under the same name.
		Settings.Get()->Rename(nullptr, GetTransientPackage());
		FEngineTestFixture::TearDown();
	}

	/** The engine with its world listening (a listen server) or standalone. */
	void Start(bool bListen)
	{
		StartEngine();
		if (bListen)
		{
			ASSERT_TRUE(World()->Listen());
		}
	}

	FInProcessNetClient* Join()
	{
		FString Error;
		TUniquePtr<FInProcessNetClient> Client = FInProcessNetClient::Join(World(), Error);
		EXPECT_TRUE(Client) << Error;
		Clients.Add(MoveTemp(Client));
		return Clients.Last().Get();
	}

	/** A listen server with one client machine of two players; Second is the machine's second player. */
	FInProcessNetClient* JoinWithTwoPlayers(ULocalPlayer*& OutSecond)
	{
		Start(true);
		FInProcessNetClient* Client = Join();
		FString Error;
		OutSecond = Client ? Client->AddLocalPlayer(Error) : nullptr;
		EXPECT_NE(OutSecond, nullptr) << Error;
		Frames(1);
		return Client;
	}

	/** A fresh standalone engine, so that the host is a new sender; its component. */
	UNorvaSettingsServerValuesComponent* RestartWithHost(const FString& PlayerName)
	{
		StopEngine();
		Start(false);
		StateOf(GameInstance()->GetFirstLocalPlayerController())->SetPlayerName(PlayerName);
		return HostComponent();
	}

	UNorvaSettingsServerSubsystem* Server() const { return UNorvaSettingsServerSubsystem::Get(World()); }

	static APlayerState* StateOf(APlayerController* PC) { return PC ? PC->GetPlayerState<APlayerState>() : nullptr; }
	static UNorvaSettingsServerValuesComponent* ComponentOf(APlayerController* PC)
	{
		return UNorvaSettingsServerValuesComponent::FindForPlayerState(StateOf(PC));
	}
	UNorvaSettingsServerValuesComponent* HostComponent() const { return ComponentOf(GameInstance()->GetFirstLocalPlayerController()); }
	/** The server's component of a client's player (its connection's controller). */
	static UNorvaSettingsServerValuesComponent* ServerComponentOf(UNetConnection* ConnectionOnServer)
	{
		return ConnectionOnServer ? ComponentOf(ConnectionOnServer->PlayerController.Get()) : nullptr;
	}
	/** The client's own copy of its player's component. */
	static UNorvaSettingsServerValuesComponent* ClientComponentOf(ULocalPlayer* Player)
	{
		return Player ? ComponentOf(Player->PlayerController.Get()) : nullptr;
	}

	static TArray<FNorvaSettingsNetValue> Values(std::initializer_list<TPair<FString, FString>> List)
	{
		TArray<FNorvaSettingsNetValue> Out;
		for (const auto& [Tag, Value] : List)
		{
			FNorvaSettingsNetValue Entry;
			Entry.Tag = MakeTestTag(Tag);
			Entry.Value = Value;
			Out.Add(Entry);
		}
		return Out;
	}

	static FString OwnerValue(const UNorvaSettingsServerValuesComponent* Component, const UNorvaSetting* Setting)
	{
		const FNorvaSettingsServerValue* Item = Component ? Component->GetOwnerValues().FindItem(Setting->Tag) : nullptr;
		return Item ? Item->Value : FString("<none>");
	}

	void Frames(int32 Count, double Delta = 0.05) { Loop->RunFrames(Count, Delta); }

	UTestServerPolicy* UsePolicy()
	{
		UTestServerPolicy* Policy = NewObject<UTestServerPolicy>(Server());
		Server()->SetServerPolicy(Policy);
		return Policy;
	}

	FScopedTestClock Clock;
	FScriptedTestCollection Settings;
	UNorvaSettingSlider* Fov = nullptr;
	UNorvaSettingToggle* Crosshair = nullptr;
	UNorvaSettingChoice* Color = nullptr;
	UNorvaSettingSlider* Aim = nullptr;
	UNorvaSettingToggle* Local = nullptr;
	UNorvaSettingsProjectSettings* ProjectSettings = nullptr;
	TSoftObjectPtr<UNorvaSettingsCollection> SavedCollection;
	TSoftClassPtr<UNorvaSettingsServerPolicy> SavedPolicyClass;
	TArray<TUniquePtr<FInProcessNetClient>> Clients;
};
