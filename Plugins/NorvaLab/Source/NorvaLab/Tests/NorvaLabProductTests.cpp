/*
 * Checks the product registry, the subsystem that keeps one instance per registered class, and the
 * module's shared helper functions. The registry and norva.lab.forcehub outlive a single test, so
 * the fixture notes what it registers and undoes it in TearDown. Tests that need instances,
 * players or a world call Start, which runs an engine loop; the registry alone works without one.
 * A real change of the registry or the variable fires OnProductsChanged, which the fixture counts
 * in Fired, and the subsystem's instances follow it.
 */
#include "NorvaLabFunctions.h"
#include "NorvaLabTestTypes.h"
#include "Products/NorvaLabProduct.h"
#include "Products/NorvaLabProductSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "HAL/IConsoleManager.h"
#include "Misc/OutputDevice.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
// FindConsoleVariable gives null for an unknown name, so norva.lab.forcehub must already be
// registered when this is called.
IConsoleVariable& ForceHub() { return *IConsoleManager::Get().FindConsoleVariable(TEXT("norva.lab.forcehub")); }

/** The registry as the test left it is cleaned up; norva.lab.forcehub back to its default. */
class NorvaLabProductTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The lambda holds this, so the handle is kept for TearDown. Left bound, it would write to
		// a fixture that is gone.
		Changes = NorvaLab::OnProductsChanged().AddLambda([this] { ++Fired; });
	}
	void TearDown() override
	{
		NorvaLab::OnProductsChanged().Remove(Changes);
		for (UClass* Class : Registered)
		{
			NorvaLab::UnregisterProduct(Class);
		}
		ForceHub().Unset(ECVF_SetByCode);
		// A test that exits the loop itself clears bStarted, so the loop isn't exited twice.
		if (bStarted)
		{
			Loop.Exit();
		}
	}
	void Register(UClass* Class)
	{
		// Noted before the registry decides, so refused and repeated classes are listed too.
		// Unregistering a class that isn't there changes nothing.
		Registered.Add(Class);
		NorvaLab::RegisterProduct(Class);
	}
	UNorvaLabProductSubsystem* Start()
	{
		FEngineLoop::FInitOptions Options;
		// Gives the game instance the first local player, which the test of the shared functions
		// takes as GetLocalPlayers()[0].
		Options.bCreateInitialPlayer = true;
		// ASSERT_TRUE can't be used in a function that returns a value, so a failed Init is
		// recorded here and the function goes on.
		EXPECT_TRUE(Loop.Init(Options));
		bStarted = true;
		return UNorvaLabProductSubsystem::Get(Loop.GetGameInstance());
	}
	static TArray<FName> Ids(const TArray<UNorvaLabProduct*>& Products)
	{
		TArray<FName> Result;
		for (const UNorvaLabProduct* Product : Products)
		{
			Result.Add(Product->GetProductId());
		}
		return Result;
	}

	FEngineLoop Loop;
	bool bStarted = false;
	TArray<UClass*> Registered;
	FDelegateHandle Changes;
	int32 Fired = 0;
};
} // namespace

TEST_F(NorvaLabProductTest, RegistrationIgnoresWhatIsNoProductAndRepeatsAndAnnouncesRealChanges)
{
	struct FCase
	{
		const char* Name;
		UClass* Class;
		bool bRegister;
		// The count is a running total over the rows, while ExpectedFired is for its own row only,
		// since Fired is cleared before each. Registering Alpha twice gives 1 and 1, then 1 and 0.
		int32 ExpectedCount;
		int32 ExpectedFired;
	};
	// Runs in order: each row starts from the registry the rows above left.
	const FCase Cases[] = {
		{"null", nullptr, true, 0, 0},
		{"foreign", UNorvaLabTestCondition::StaticClass(), true, 0, 0},
		{"abstract", UNorvaLabTestAbstractProduct::StaticClass(), true, 0, 0},
		{"the base itself", UNorvaLabProduct::StaticClass(), true, 0, 0},
		{"a product", UNorvaLabTestProductAlpha::StaticClass(), true, 1, 1},
		{"the same again", UNorvaLabTestProductAlpha::StaticClass(), true, 1, 0},
		{"another", UNorvaLabTestProductBeta::StaticClass(), true, 2, 1},
		{"one never registered", UNorvaLabTestProductLate::StaticClass(), false, 2, 0},
		{"a registered one", UNorvaLabTestProductAlpha::StaticClass(), false, 1, 1},
	};
	for (const FCase& Case : Cases)
	{
		Fired = 0;
		if (Case.bRegister)
		{
			Register(Case.Class);
		}
		else
		{
			NorvaLab::UnregisterProduct(Case.Class);
		}
		EXPECT_EQ(NorvaLab::GetRegisteredProducts().Num(), Case.ExpectedCount) << Case.Name;
		EXPECT_EQ(Fired, Case.ExpectedFired) << Case.Name;
	}
	ASSERT_EQ(NorvaLab::GetRegisteredProducts().Num(), 1);
	EXPECT_EQ(NorvaLab::GetRegisteredProducts()[0].Get(), UNorvaLabTestProductBeta::StaticClass());

	// At process shutdown any unregistration empties the registry, silently.
	Register(UNorvaLabTestProductLate::StaticClass());
	// Registering Late has just fired the event, so the count starts over here.
	Fired = 0;
	{
		// The braces limit the pretended shutdown to the one call. Alpha was already unregistered
		// above, yet the call still drops the two that remain, Beta and Late.
		NorvaUObject::FScopedObjectSystemExitForTesting Exit;
		NorvaLab::UnregisterProduct(UNorvaLabTestProductAlpha::StaticClass());
	}
	EXPECT_EQ(NorvaLab::GetRegisteredProducts().Num(), 0);
	EXPECT_EQ(Fired, 0);
}

TEST_F(NorvaLabProductTest, ProductsSortByOrderThenIdAndTheHubFollowsTheCountAndForceHubAtOnce)
{
	// Started while the registry is empty, so each case below has to reach a subsystem that is
	// already running.
	UNorvaLabProductSubsystem* Products = Start();
	ASSERT_TRUE(Products);

	struct FCase
	{
		const char* Name;
		TArray<UClass*> Classes;
		TArray<FName> Visible;
		TArray<FName> Forced;
	};
	// Late has order 5 and comes after alpha's 0, although its id Aardvark would come first. Alpha
	// and Beta both have order 0, so there the id decides.
	const FCase Cases[] = {
		{"none", {}, {}, {}},
		{"one", {UNorvaLabTestProductBeta::StaticClass()}, {"Beta"}, {"Beta"}},
		{"one and a test product", {UNorvaLabTestProductHidden::StaticClass(), UNorvaLabTestProductBeta::StaticClass()}, {"Beta"}, {"Beta", "Hidden"}},
		{"two", {UNorvaLabTestProductLate::StaticClass(), UNorvaLabTestProductAlpha::StaticClass()}, {"alpha", "Aardvark"}, {"alpha", "Aardvark"}},
		{"equal orders by id", {UNorvaLabTestProductBeta::StaticClass(), UNorvaLabTestProductAlpha::StaticClass()}, {"alpha", "Beta"}, {"alpha", "Beta"}},
	};
	for (const FCase& Case : Cases)
	{
		for (UClass* Class : Registered)
		{
			NorvaLab::UnregisterProduct(Class);
		}
		Registered.Reset();
		for (UClass* Class : Case.Classes)
		{
			Register(Class);
		}
		for (const bool bForce : {false, true})
		{
			ForceHub().Set(bForce, ECVF_SetByCode);
			const TArray<FName>& Expected = bForce ? Case.Forced : Case.Visible;
			EXPECT_EQ(Ids(Products->GetProducts()), Expected) << Case.Name << " force " << bForce;
			// Only listed products count: Beta with Hidden lists one of two and shows no hub.
			// Forcing shows it even with no products at all.
			EXPECT_EQ(Products->ShouldShowHub(), bForce || Expected.Num() > 1) << Case.Name << " force " << bForce;
			// A hidden product has its instance too: unforced, Beta and Hidden list one product
			// but hold two instances.
			EXPECT_EQ(Products->Products.Num(), Case.Classes.Num()) << "one instance per class: " << Case.Name;
			// FindProduct sees only what GetProducts lists, so Hidden is found only while the hub
			// is forced.
			const bool bHiddenFound = Products->FindProduct("Hidden") != nullptr;
			EXPECT_EQ(bHiddenFound, Expected.Contains(FName("Hidden"))) << Case.Name << " force " << bForce;
		}
		// Back to false, so that the next case changes the registry with the hub not forced.
		ForceHub().Set(false, ECVF_SetByCode);
	}
	EXPECT_EQ(Products->FindProduct("alpha"), Products->GetProducts()[0]);
	EXPECT_EQ(Products->FindProduct("nobody"), nullptr);
}

TEST_F(NorvaLabProductTest, AChangeOfForceHubRebuildsTheInstancesAtOnce)
{
	// Registered before Start, the other way round from the sorting test: the subsystem has to
	// pick up classes that were there first.
	Register(UNorvaLabTestProductAlpha::StaticClass());
	UNorvaLabProductSubsystem* Products = Start();
	ASSERT_TRUE(Products);
	// Held weakly, so the test doesn't keep the old instance alive. If it has been collected, Get
	// gives null, which still differs from the new instance.
	const TWeakObjectPtr<UNorvaLabProduct> Before = Products->GetProducts()[0];
	Fired = 0;
	ForceHub().Set(true, ECVF_SetByCode);
	EXPECT_EQ(Fired, 1);
	ASSERT_EQ(Products->Products.Num(), 1);
	EXPECT_NE(Products->Products[0].Get(), Before.Get()) << "instances are replaced";
	EXPECT_TRUE(Products->ShouldShowHub());

	// The game instance is gone after this, and Products with it, so only the registry's event is
	// checked from here on.
	Loop.Exit();
	bStarted = false;
	Fired = 0;
	ForceHub().Set(false, ECVF_SetByCode);
	EXPECT_EQ(Fired, 1) << "the registry's event fires without a game instance too";
}

TEST_F(NorvaLabProductTest, TheBasesDefaultsAndForgottenOverridesAreReportedAndAnswerNothing)
{
	UNorvaLabProductSubsystem* Products = Start();
	ASSERT_TRUE(Products);
	FScopedOutputDeviceCapture Log;
	const TStrongObjectPtr<UNorvaLabTestProductBare> Product(NewObject<UNorvaLabTestProductBare>());
	EXPECT_TRUE(Product->GetProductId().IsNone());
	EXPECT_TRUE(Product->GetDisplayName().IsEmpty());
	const TStrongObjectPtr<UNorvaLabTestExtensionBare> Extension(NewObject<UNorvaLabTestExtensionBare>());
	EXPECT_TRUE(Extension->GetExtensionId().IsNone());
	// Counted before the bare product is registered below, because Ids asks it for its id again
	// and would add to the log.
	EXPECT_EQ(Log.Count("Pure virtual not implemented (UNorvaLabProduct::GetProductId)"), 1);
	EXPECT_EQ(Log.Count("Pure virtual not implemented (UNorvaLabProduct::GetDisplayName)"), 1);
	EXPECT_EQ(Log.Count("Pure virtual not implemented (UNorvaLabExtension::GetExtensionId)"), 1);

	bool bRan = false;
	// False comes with the callback left unrun, so a caller has to go on by itself; after a false,
	// the callback won't come.
	EXPECT_FALSE(Product->RunFirstLaunch(nullptr, FNorvaLabOnFirstLaunchDone::CreateLambda([&bRan] { bRan = true; })));
	EXPECT_FALSE(bRan);
	TArray<FNorvaLabProductEntry> Entries;
	// One entry is put in first, so an override that cleared the list would show as 0.
	Entries.AddDefaulted();
	Product->AddMenuEntries(Entries);
	EXPECT_EQ(Entries.Num(), 1) << "appends, never clears";
	EXPECT_EQ(Product->GetSortOrder(), 0);
	EXPECT_FALSE(Product->IsTestProduct());
	EXPECT_TRUE(Product->GetBackdrop().IsNull());
	EXPECT_TRUE(Product->GetProgressText(Loop.GetGameInstance()).IsEmpty());

	// A product without an id still takes part: registered, made and sorted, and the program goes on.
	Register(UNorvaLabTestProductBare::StaticClass());
	Register(UNorvaLabTestProductAlpha::StaticClass());
	EXPECT_EQ(Ids(Products->GetProducts()), (TArray<FName>{"alpha", NAME_None})) << "None sorts as its text";
	EXPECT_EQ(Products->FindExtension("any"), nullptr);
}

TEST_F(NorvaLabProductTest, SharedFunctionsAnswerForPlayersWorldsAndTimers)
{
	Start();
	UGameInstance* GameInstance = Loop.GetGameInstance();
	ULocalPlayer* First = GameInstance->GetLocalPlayers()[0];
	FString Error;
	ULocalPlayer* Second = GameInstance->CreateLocalPlayer(-1, Error, false);
	ASSERT_TRUE(Second);
	EXPECT_EQ(NorvaLab::GetLocalPlayerIndex(First), 0);
	EXPECT_EQ(NorvaLab::GetLocalPlayerIndex(Second), 1);
	EXPECT_EQ(NorvaLab::GetPlatformUser(Second), IPlatformInputDeviceMapper::Get().GetPlatformUserForUserIndex(Second->GetControllerId()));
	EXPECT_EQ(NorvaLab::GetPlatformUser(nullptr), PLATFORMUSERID_NONE);
	// Taken before the player is removed. After the collection Second may point at freed memory,
	// while the weak pointer turns null and is answered with INDEX_NONE.
	const TWeakObjectPtr<ULocalPlayer> Gone(Second);
	GameInstance->RemoveLocalPlayer(Second);
	CollectGarbage();
	EXPECT_EQ(NorvaLab::GetLocalPlayerIndex(Gone), INDEX_NONE);

	const TStrongObjectPtr<UNorvaLabTestProductAlpha> Loose(NewObject<UNorvaLabTestProductAlpha>());
	EXPECT_FALSE(NorvaLab::IsWorldClosing(Loose.Get())) << "no world";
	EXPECT_FALSE(NorvaLab::IsWorldClosing(nullptr));
	EXPECT_FALSE(NorvaLab::IsWorldClosing(GameInstance->GetWorld()));

	// A timer on an object that is gone fires and calls nothing.
	FTimerManager& Timers = GameInstance->GetWorld()->GetTimerManager();
	UNorvaLabTestCondition* Condition = NewObject<UNorvaLabTestCondition>();
	UNorvaLabTestCondition* Kept = NewObject<UNorvaLabTestCondition>();
	// The timer doesn't keep its object alive, so without the root the collection below would take
	// Kept as well.
	Kept->AddToRoot();
	FTimerHandle GoneHandle;
	FTimerHandle KeptHandle;
	// End is named through the base class but is virtual, so each firing runs the test class's
	// override and raises Ends.
	NorvaLab::SetObjectTimer<UNorvaLabGuideCondition>(Timers, GoneHandle, Condition, &UNorvaLabGuideCondition::End, 0.1f, true);
	NorvaLab::SetObjectTimer<UNorvaLabGuideCondition>(Timers, KeptHandle, Kept, &UNorvaLabGuideCondition::End, 0.1f, true);
	Condition->MarkAsGarbage();
	CollectGarbage();
	// One tick covers the firings at 0.1 and 0.2 s; the third is due only at 0.3 s.
	Loop.Tick(0.25);
	EXPECT_EQ(Kept->Ends, 2) << "a looping 0.1 s timer over 0.25 s";
	EXPECT_TRUE(Timers.IsTimerActive(GoneHandle)) << "the timer stays; it only does nothing";
	Timers.ClearTimer(GoneHandle);
	Timers.ClearTimer(KeptHandle);
	Kept->RemoveFromRoot();
}
