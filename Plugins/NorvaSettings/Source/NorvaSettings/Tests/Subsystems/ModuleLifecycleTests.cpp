// The settings module's start and stop, and the show flags it holds off.

#include "Subsystems/NorvaSettingsSharedSubsystemPrivate.h"
#include "Subsystems/NorvaSettingsSharedSubsystem.h"

#include "Bindings/NorvaSettingEngineDisplayBindings.h"
#include "Bindings/NorvaSettingFramePacingBindings.h"
#include "Bindings/NorvaSettingGraphicsBindings.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "GameWindowFacts.h"
#include "Modules/ModuleManager.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Support/EngineTestFixture.h"
#include "UObject/StrongObjectPtr.h"

namespace
{
// Each test starts the engine without a window, so that work meant for a game viewport has to
// wait, and then brings the viewport later. The helpers build a second game that stays without a
// viewport client and watch one show flag on the started game's client.
class FModuleLifecycleTest : public FEngineTestFixture
{
protected:
	void TearDown() override
	{
		// The first test unloads the module itself and the second never loads it, but a failed
		// ASSERT leaves a test early with the module still loaded.
		if (FModuleManager::Get().IsModuleLoaded("NorvaSettings"))
		{
			FModuleManager::Get().UnloadModule("NorvaSettings");
		}
		// The second test sets overrides without loading the module, so unloading alone would not
		// clear them for the next test.
		NorvaSettings::ShutdownShowFlagOverrides();
		FEngineTestFixture::TearDown();
	}

	/** A game instance of the engine whose world has no game viewport client yet. */
	UGameInstance* MakeLonelyGame() const
	{
		UGameInstance* Lonely = NewObject<UGameInstance>(GEngine);
		Lonely->InitializeStandalone(FName("LonelyWorld"));
		EXPECT_NE(Lonely->GetWorld(), nullptr);
		EXPECT_EQ(Lonely->GetGameViewportClient(), nullptr);
		return Lonely;
	}

	// A name that is not found gives INDEX_NONE, and the cast turns that -1 into 4294967295. The
	// first test's ASSERT_LT against GetNumFlags catches this before the index is used.
	static uint32 MotionBlur() { return uint32(FEngineShowFlags::FindIndexByName(TEXT("MotionBlur"))); }
	bool FlagOn(uint32 Index) const { return GEngine->GameViewport->EngineShowFlags.GetSingleFlag(Index); }
	void MakeViewport() const
	{
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1600.0, 900.0));
		// A failed ASSERT here returns from this helper only; the calling test goes on.
		ASSERT_TRUE(GEngine->CreateGameViewport(GEngine->GameViewport));
	}
};

TEST_F(FModuleLifecycleTest, StopLeavesNoSubscriptionAndRunsNoDeferredWork)
{
	ASSERT_NE(FModuleManager::Get().LoadModule("NorvaSettings"), nullptr);
	EXPECT_TRUE(FNorvaSettingsModuleState::Get().bCameraFeatureRegistered);

	// Set before StartEngine, so the game starts without a viewport and the work handed over below
	// stays waiting.
	FGameWindowFacts::SetNoWindow();
	StartEngine();
	ASSERT_LT(MotionBlur(), FEngineShowFlags::GetNumFlags());
	TStrongObjectPtr<UGameInstance> Lonely(MakeLonelyGame());
	NorvaSettings::SetShowFlagOverride(Lonely.Get(), MotionBlur(), true);
	bool bDeferredRan = false;
	NorvaSettings::DeferUntilViewport(GameInstance(), nullptr, [&] { bDeferredRan = true; });
	bool bReapplied = false;
	NorvaSettings::DeferReapply(GameInstance(), nullptr, [&] { bReapplied = true; });
	// This reference is read again after the unload, which works only while the module state
	// object outlives the module.
	const FNorvaSettingsDeferredReapplyState& Reapplies = FNorvaSettingsModuleState::Get().DeferredReapply;
	FNorvaSettingContext Context;
	Context.GameInstance = GameInstance();
	Context.RecordSessionStartValue(NewObject<UNorvaSettingToggle>(), "true");
	UNorvaSettingsFrameRateSubsystem* FrameRate = UNorvaSettingsFrameRateSubsystem::Get(GameInstance());
	ASSERT_NE(FrameRate, nullptr);
	FrameRate->SetMenuCap(30.0f);
	FrameRate->SetMenuOpen(GameInstance()->GetFirstGamePlayer(), FName("Game"), true);
	TStrongObjectPtr<UNorvaSettingScreenMarginsBinding> Margins(NewObject<UNorvaSettingScreenMarginsBinding>());
	Margins->ApplyValue(Context, "0.05");

	// These must all hold before the unload, or the matching checks after it would pass without
	// proving that anything was cleared.
	ASSERT_TRUE(NorvaSettings::IsShowFlagOverrideWaiting());
	ASSERT_TRUE(NorvaSettings::IsDeferredViewportWorkWaiting());
	ASSERT_TRUE(Reapplies.TickerHandle.IsValid());
	ASSERT_TRUE(UNorvaSettingsFrameRateSubsystem::IsHoldingMaxFPS());
	ASSERT_TRUE(UNorvaSettingScreenMarginsBinding::IsWatchingViewport());

	ASSERT_TRUE(FModuleManager::Get().UnloadModule("NorvaSettings"));
	EXPECT_FALSE(FNorvaSettingsModuleState::Get().bCameraFeatureRegistered);
	EXPECT_FALSE(NorvaSettings::IsShowFlagOverrideWaiting());
	EXPECT_FALSE(NorvaSettings::HasShowFlagOverride(Lonely.Get(), MotionBlur()));
	EXPECT_FALSE(NorvaSettings::IsDeferredViewportWorkWaiting());
	EXPECT_FALSE(Reapplies.TickerHandle.IsValid());
	EXPECT_TRUE(Reapplies.Entries.IsEmpty());
	EXPECT_EQ(NorvaSettings::CountSessionStartValues(), 0);
	EXPECT_FALSE(UNorvaSettingsFrameRateSubsystem::IsHoldingMaxFPS());
	EXPECT_FALSE(UNorvaSettingScreenMarginsBinding::IsWatchingViewport());
	EXPECT_FALSE(UNorvaSettingGameUserSettingsBinding::IsApplyCallbackRegistered());

	UGameViewportClient* LateClient = NewObject<UGameViewportClient>(GEngine);
	// The flag is turned on by hand, so an override that survived the unload would show by turning
	// it off when the viewport is created.
	LateClient->EngineShowFlags.SetSingleFlag(MotionBlur(), true);
	Lonely->GetWorldContext()->GameViewport = LateClient;
	MakeViewport();
	EXPECT_FALSE(bDeferredRan);
	EXPECT_TRUE(LateClient->EngineShowFlags.GetSingleFlag(MotionBlur())) << "the held flag is no longer forced";
	Lonely->GetWorldContext()->GameViewport = nullptr;
	// One frame gives a reapply left on the ticker its chance to run, now that the started game
	// has a viewport.
	Loop->Tick(1.0 / 60.0);
	EXPECT_FALSE(bReapplied) << "the game has its viewport now, and the module is gone";
}

TEST_F(FModuleLifecycleTest, EachGameGetsItsFlagsWhenItsViewportComesAndAGoneGameIsDropped)
{
	FGameWindowFacts::SetNoWindow();
	StartEngine();
	const uint32 Flag = MotionBlur();
	UGameInstance* Lonely = MakeLonelyGame();
	// Turned on first so that forcing it off can be seen; this is also the value that must come
	// back when the override is released.
	GEngine->GameViewport->EngineShowFlags.SetSingleFlag(Flag, true);
	// Passing true holds the flag off, and passing false, as at the end of this test, releases it.
	NorvaSettings::SetShowFlagOverride(GameInstance(), Flag, true);
	NorvaSettings::SetShowFlagOverride(Lonely, Flag, true);
	EXPECT_TRUE(FlagOn(Flag)) << "no viewport yet";
	EXPECT_TRUE(NorvaSettings::IsShowFlagOverrideWaiting());

	MakeViewport();
	EXPECT_FALSE(FlagOn(Flag)) << "the game whose viewport came is forced at once";
	EXPECT_TRUE(NorvaSettings::IsShowFlagOverrideWaiting()) << "the other game still waits";

	// The world is fetched first because it still has to be destroyed after its game instance has
	// shut down.
	UWorld* LonelyWorld = Lonely->GetWorld();
	Lonely->Shutdown();
	LonelyWorld->DestroyWorld(true);
	Lonely->MarkAsGarbage();
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	// Sent by hand, as no further viewport is made: the notice is what makes the waiting overrides
	// be looked through and the collected game dropped.
	UGameViewportClient::OnViewportCreated().Broadcast();
	EXPECT_FALSE(NorvaSettings::IsShowFlagOverrideWaiting()) << "a gone game is dropped and nothing waits";

	NorvaSettings::SetShowFlagOverride(GameInstance(), Flag, false);
	EXPECT_TRUE(FlagOn(Flag)) << "the earlier value comes back";
	EXPECT_FALSE(NorvaSettings::HasShowFlagOverride(GameInstance(), Flag));
}
} // namespace
