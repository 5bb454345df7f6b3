// The showcase's server policy caps the field of view that clients ask for in
// networked play at 110 and never refuses; the framework's own normalisation
// refuses what no number of the setting's range is.

#include "Marker/NorvaLabSettingsMarker.h"
#include "NorvaLabSettingsTestTypes.h"

#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Definitions/NorvaSettingsTags.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Network/NorvaSettingsServerSubsystem.h"
#include "Network/NorvaSettingsServerValues.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/Internal/SoftObject.h"

#include <gtest/gtest.h>

namespace
{
// The wording is compared character by character, degree sign included, so a change to the
// policy's text has to be made here as well.
const FString CapReason = TEXT("This server caps the field of view at 110°.");
} // namespace

/** A collection that shares the field of view (60 to 120) with the server, and the engine started standalone. */
class NorvaLabSettingsServerPolicyTest : public ::testing::Test
{
protected:
	// The collection, its asset path and the policy class are all set in the defaults before
	// Loop.Init starts the engine with them. First launch is off, so the tests begin with the
	// plain defaults.
	void SetUp() override
	{
		EngineTestState::Reset();
		Project = MakeUnique<FScopedTestProject>();
		Defaults = MakeUnique<FNorvaLabSettingsScopedDefaults>();
		Defaults->Settings->FirstLaunchMode = ENorvaSettingsFirstLaunchMode::Off;
		UNorvaSettingsCollection* Collection = NewObject<UNorvaSettingsCollection>(GetTransientPackage());
		Collection->Categories.AddDefaulted();
		Collection->Categories[0].DisplayName = INVTEXT("Camera");
		Collection->Categories[0].Tag = NorvaSettingsTags::Category_Camera;
		Fov = NewObject<UNorvaSettingSlider>(Collection);
		Fov->Tag = NorvaSettingsTags::Gameplay_FieldOfView;
		Fov->MinValue = 60.f;
		Fov->MaxValue = 120.f;
		Fov->Step = 1.f;
		Fov->DefaultValue = 90.f;
		Fov->NetworkShare = ENorvaSettingNetworkShare::AllPlayers;
		Fov->SetBinding(NewObject<UNorvaSettingStoredBinding>(Fov));
		Collection->Categories[0].Settings.Add(Fov);
		// The collection is made in the transient package, so this strong pointer keeps it from
		// garbage collection for the length of the test. Fov is a plain pointer to the slider
		// listed in it and relies on the same hold.
		Held = TStrongObjectPtr<UNorvaSettingsCollection>(Collection);
		// A package of its own each time: a registered collection keeps its name after the test.
		static int32 Serial = 0;
		// With Serial at 1 the package is /Game/LabPolicyTests/LabPolicyCollection1 and the soft
		// path is that package, a point and LabPolicyCollection1 again. The path is kept in a
		// member because TearDown unregisters by it.
		const FString Name = FString::Printf(TEXT("LabPolicyCollection%d"), ++Serial);
		PackagePath = "/Game/LabPolicyTests/" + Name;
		ASSERT_TRUE(FAssetStore::Get().Register(*PackagePath, Collection));
		Defaults->Settings->Collection = TSoftObjectPtr<UNorvaSettingsCollection>(FSoftObjectPath(PackagePath + "." + Name));
		Defaults->Settings->ServerPolicyClass = TSoftClassPtr<UNorvaSettingsServerPolicy>(UNorvaLabSettingsServerPolicy::StaticClass());
		ASSERT_TRUE(Loop.Init());
	}
	// The engine stops first, while the collection is still registered and held. Only then is the
	// asset unregistered and the strong pointer dropped.
	void TearDown() override
	{
		Loop.Exit();
		FAssetStore::Get().Unregister(*PackagePath);
		Held.Reset();
		Defaults.Reset();
		Project.Reset();
		EngineTestState::Reset();
	}
	UWorld* World() const { return Loop.GetGameInstance()->GetWorld(); }
	// Null when there is no local player controller, which for the policy would mean a request
	// without a player.
	APlayerState* HostState() const
	{
		APlayerController* PC = Loop.GetGameInstance()->GetFirstLocalPlayerController();
		return PC ? PC->GetPlayerState<APlayerState>() : nullptr;
	}

	TUniquePtr<FScopedTestProject> Project;
	TUniquePtr<FNorvaLabSettingsScopedDefaults> Defaults;
	TStrongObjectPtr<UNorvaSettingsCollection> Held;
	FString PackagePath;
	UNorvaSettingSlider* Fov = nullptr;
	FEngineLoop Loop;
};

TEST_F(NorvaLabSettingsServerPolicyTest, CapsTheFieldOfViewInNetworkedPlayOnly)
{
	struct FCase
	{
		const char* Name;
		bool bPlayer;
		bool bNetworked;
		FGameplayTag Tag;
		const char* Requested;
		const char* Value;
		bool bReason;
	};
	const FGameplayTag FieldOfView = NorvaSettingsTags::Gameplay_FieldOfView;
	// Only a plain decimal above 110 is changed: 120 and +110.01 become 110 with the reason, while
	// 109.5 and 110 come back as they were. The policy does not enforce the lower end of the
	// range, so -500 passes through. 1e3 would be 1000 if the exponent were read, yet it is
	// expected back untouched, like the other texts that are no plain number.
	const FCase Cases[] = {
		{"standalone", true, false, FieldOfView, "150", "150", false},
		{"no player state", false, true, FieldOfView, "150", "150", false},
		{"another setting", true, true, NorvaSettingsTags::Camera_Shake, "150", "150", false},
		{"just under", true, true, FieldOfView, "109.5", "109.5", false},
		{"at the cap", true, true, FieldOfView, "110", "110", false},
		{"above", true, true, FieldOfView, "120", "110", true},
		{"signed", true, true, FieldOfView, "+110.01", "110", true},
		{"negative", true, true, FieldOfView, "-500", "-500", false},
		{"not a number", true, true, FieldOfView, "wide", "wide", false},
		{"exponent", true, true, FieldOfView, "1e3", "1e3", false},
		{"infinite", true, true, FieldOfView, "inf", "inf", false},
		{"two points", true, true, FieldOfView, "1.2.3", "1.2.3", false},
		{"a point alone", true, true, FieldOfView, ".", ".", false},
	};
	UNorvaLabSettingsServerPolicy* Policy = NewObject<UNorvaLabSettingsServerPolicy>();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		World()->SetNetMode(Case.bNetworked ? NM_ListenServer : NM_Standalone);
		// Value starts as the request, so a policy that leaves it alone yields the request again.
		// Reason is new in each round, so the text of a capped case cannot leak into the next.
		FString Value = Case.Requested;
		FText Reason;
		EXPECT_TRUE(Policy->ReviewValue(Case.bPlayer ? HostState() : nullptr, Case.Tag, Case.Requested, Value, Reason));
		EXPECT_EQ(Value, Case.Value);
		EXPECT_EQ(Reason.ToString(), Case.bReason ? CapReason : FString());
	}
	World()->SetNetMode(NM_Standalone);
}

TEST_F(NorvaLabSettingsServerPolicyTest, TheServerKeepsTheCapAndRefusesWhatTheSettingCannotHave)
{
	// Listening comes first: the server subsystem and the host's values component are looked up in
	// a world that already acts as a server.
	ASSERT_TRUE(World()->Listen());
	UNorvaSettingsServerSubsystem* Server = UNorvaSettingsServerSubsystem::Get(World());
	ASSERT_NE(Server, nullptr);
	UNorvaSettingsServerValuesComponent* Host = UNorvaSettingsServerValuesComponent::FindForPlayerState(HostState());
	ASSERT_NE(Host, nullptr);
	// Shows that the class named in the defaults is the one the server made its policy from.
	ASSERT_NE(Cast<UNorvaLabSettingsServerPolicy>(Server->GetServerPolicy()), nullptr);
	// Sends one value the way a client would and reads back what the server kept, as value, bar
	// and reason. An accepted 100 reads "100 | " with nothing after the bar.
	const auto Submit = [Host](const FString& Value) {
		FNorvaSettingsNetValue Entry;
		Entry.Tag = NorvaSettingsTags::Gameplay_FieldOfView;
		Entry.Value = Value;
		Host->ServerSubmitValues({Entry});
		const FNorvaSettingsServerValue* Item = Host->GetOwnerValues().FindItem(NorvaSettingsTags::Gameplay_FieldOfView);
		return Item ? Item->Value + " | " + Item->Reason.ToString() : FString("<none>");
	};
	EXPECT_EQ(Submit("100"), "100 | ");
	EXPECT_EQ(Submit("120"), "110 | " + CapReason);
	// The empty reason shows that the one from the capped 120 is gone. This 105 is also the value
	// the two refusals below must leave in place; the policy by itself would have let both texts
	// through unchanged.
	EXPECT_EQ(Submit("105"), "105 | ");
	// What is no number of the setting is refused before the policy is asked: the kept value stays.
	EXPECT_EQ(Submit("1e3"), "105 | ");
	EXPECT_EQ(Submit("inf"), "105 | ");
}
