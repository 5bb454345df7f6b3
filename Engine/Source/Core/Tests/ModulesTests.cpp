/*
 * Exercises the module manager and the modular feature registry, both process-wide singletons,
 * through small test modules and features defined here. Modules append to a shared event list as
 * they start and stop, which lets a test compare the full order in one assertion. The feature test
 * records registry delegates in the same way. Because the singletons keep their state between
 * tests, each test undoes what it loaded or registered.
 */
#include "Features/IModularFeatures.h"
#include "Misc/App.h"
#include "Misc/OutputDevice.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Shared by the modules below and never emptied by them, so a test must clear it before loading
// anything.
std::vector<std::string> GModuleEvents;

class FNorvaTestModuleA : public IModuleInterface
{
public:
	void StartupModule() override { GModuleEvents.push_back("start A"); }
	void ShutdownModule() override { GModuleEvents.push_back("stop A"); }
	// Read through the typed reference to show that the manager hands back the real module object.
	int32 Value = 11;
};

class FNorvaTestModuleB : public IModuleInterface
{
public:
	// A dependency loaded from start-up starts first and stops last.
	void StartupModule() override
	{
		// Loading C before recording B puts "start C" ahead of "start B". The nested call also
		// means the manager must cope with a load while another module is still starting.
		FModuleManager::Get().LoadModule("NorvaTestModuleC");
		GModuleEvents.push_back("start B");
	}
	void ShutdownModule() override { GModuleEvents.push_back("stop B"); }
};

class FNorvaTestModuleC : public IModuleInterface
{
public:
	void StartupModule() override { GModuleEvents.push_back("start C"); }
	void ShutdownModule() override { GModuleEvents.push_back("stop C"); }
};

class FNorvaTestGame : public FDefaultGameModuleImpl
{
};
} // namespace

// These macros make the classes known by name without starting them, so ModuleExists is true below
// while IsModuleLoaded is still false. The primary game macro also supplies the project name.
IMPLEMENT_MODULE(FNorvaTestModuleA, NorvaTestModuleA)
IMPLEMENT_MODULE(FNorvaTestModuleB, NorvaTestModuleB)
IMPLEMENT_GAME_MODULE(FNorvaTestModuleC, NorvaTestModuleC)
IMPLEMENT_PRIMARY_GAME_MODULE(FNorvaTestGame, NorvaTestGame, "NorvaTestGame")

TEST(FModuleManagerTest, StartsInLoadOrderAndStopsInReverse)
{
	GModuleEvents.clear();
	FModuleManager& Manager = FModuleManager::Get();
	EXPECT_TRUE(Manager.ModuleExists("NorvaTestModuleA"));
	EXPECT_FALSE(Manager.IsModuleLoaded("NorvaTestModuleA"));

	FNorvaTestModuleA& A = FModuleManager::LoadModuleChecked<FNorvaTestModuleA>("NorvaTestModuleA");
	EXPECT_EQ(A.Value, 11);
	EXPECT_NE(Manager.LoadModule("NorvaTestModuleB"), nullptr);
	// A second load returns the same instance, and the event list shows no second "start A".
	EXPECT_EQ(Manager.LoadModule("NorvaTestModuleA"), &A); // loaded once
	EXPECT_EQ(FModuleManager::GetModulePtr<FNorvaTestModuleA>("NorvaTestModuleA"), &A);
	EXPECT_TRUE(Manager.IsModuleLoaded("NorvaTestModuleC"));
	// C precedes B although B was requested first, because C finished starting inside B's
	// start-up.
	EXPECT_EQ(Manager.GetLoadedModuleNames(),
		(TArray<FName>{"NorvaTestModuleA", "NorvaTestModuleC", "NorvaTestModuleB"}));

	// Modules stop in reverse order, so B can still rely on C during its own shutdown.
	Manager.ShutdownAll();
	EXPECT_EQ(GModuleEvents, (std::vector<std::string>{"start A", "start C", "start B", "stop B", "stop C", "stop A"}));
	EXPECT_FALSE(Manager.IsModuleLoaded("NorvaTestModuleA"));
	EXPECT_EQ(FModuleManager::GetModulePtr<FNorvaTestModuleA>("NorvaTestModuleA"), nullptr);
	// Unloading a module that is no longer loaded reports false.
	EXPECT_FALSE(Manager.UnloadModule("NorvaTestModuleA"));
}

TEST(FModuleManagerTest, UnknownModuleIsAWarningAndNull)
{
	FScopedOutputDeviceCapture Log;
	EXPECT_EQ(FModuleManager::Get().LoadModule("NoSuchModule"), nullptr);
	// A failed load must leave exactly one line naming the module, so the null result can be
	// traced in the log.
	EXPECT_EQ(Log.Count("NoSuchModule"), 1);
	EXPECT_FALSE(FModuleManager::Get().ModuleExists("NoSuchModule"));
}

TEST(FModuleManagerTest, PrimaryGameModuleNamesTheProject)
{
	// The name is available before the game module has been loaded.
	EXPECT_STREQ(FApp::GetProjectName(), "NorvaTestGame");
	IModuleInterface* Game = FModuleManager::Get().LoadModule("NorvaTestGame");
	ASSERT_NE(Game, nullptr);
	EXPECT_TRUE(Game->IsGameModule());
	// Unloading here keeps the module from staying loaded in the shared manager.
	EXPECT_TRUE(FModuleManager::Get().UnloadModule("NorvaTestGame"));
}

namespace
{
struct FTestFeature : IModularFeature
{
	explicit FTestFeature(int32 InId) : Id(InId) {}
	int32 Id;
};
} // namespace

TEST(IModularFeaturesTest, ListsInRegistrationOrderAndAnnouncesChanges)
{
	IModularFeatures& Features = IModularFeatures::Get();
	const FName Type("NorvaTestFeature");
	// The registry hands back these very addresses, so the stack objects must be unregistered
	// before the test returns.
	FTestFeature First(1), Second(2), Elsewhere(3);
	std::vector<std::string> Events;
	// Casting to FTestFeature is valid because this test registers no other type. The null
	// registration below must raise no event, or the lambda would read Id through a null pointer.
	const FDelegateHandle OnAdd = Features.OnModularFeatureRegistered().AddLambda(
		[&](const FName& T, IModularFeature* F) { Events.push_back("+" + T.ToString() + std::to_string(static_cast<FTestFeature*>(F)->Id)); });
	const FDelegateHandle OnRemove = Features.OnModularFeatureUnregistered().AddLambda(
		[&](const FName& T, IModularFeature* F) { Events.push_back("-" + T.ToString() + std::to_string(static_cast<FTestFeature*>(F)->Id)); });

	EXPECT_FALSE(Features.IsModularFeatureAvailable(Type));
	// Second goes in first so that the expected {2, 1} proves registration order rather than order
	// by Id.
	Features.RegisterModularFeature(Type, &Second);
	Features.RegisterModularFeature(Type, &First);
	Features.RegisterModularFeature(Type, &Second); // already there
	Features.RegisterModularFeature("NorvaOtherFeature", &Elsewhere);
	Features.RegisterModularFeature(Type, nullptr);

	// Queries the registry afresh on each call, so it can be used before and after changes.
	const auto Ids = [&] {
		std::vector<int32> Out;
		for (FTestFeature* F : Features.GetModularFeatureImplementations<FTestFeature>(Type))
		{
			Out.push_back(F->Id);
		}
		return Out;
	};
	EXPECT_EQ(Ids(), (std::vector<int32>{2, 1}));
	EXPECT_EQ(Features.GetModularFeatureImplementationCount(Type), 2);
	{
		// An index means something only while the list cannot change, so the lookups by index hold
		// the list lock.
		FScopedLockModularFeatureList Lock;
		EXPECT_EQ(Features.GetModularFeatureImplementation(Type, 1), &First);
		// Two entries make 0 and 1 the valid indexes; 2 and -1 give null.
		EXPECT_EQ(Features.GetModularFeatureImplementation(Type, 2), nullptr);
		EXPECT_EQ(Features.GetModularFeatureImplementation(Type, -1), nullptr);
	}
	// Without an index, the earliest registration wins.
	EXPECT_EQ(&Features.GetModularFeature<FTestFeature>(Type), &Second);

	Features.UnregisterModularFeature(Type, &Second);
	Features.UnregisterModularFeature(Type, &Second); // gone: no event
	EXPECT_EQ(Ids(), (std::vector<int32>{1}));
	Features.UnregisterModularFeature(Type, &First);
	Features.UnregisterModularFeature("NorvaOtherFeature", &Elsewhere);
	EXPECT_FALSE(Features.IsModularFeatureAvailable(Type));
	// Six events from nine calls: the duplicate, the null and the repeated removal leave no trace.
	EXPECT_EQ(Events, (std::vector<std::string>{"+NorvaTestFeature2", "+NorvaTestFeature1", "+NorvaOtherFeature3",
						  "-NorvaTestFeature2", "-NorvaTestFeature1", "-NorvaOtherFeature3"}));

	// Both lambdas capture locals by reference, so they must be detached before Events goes out of
	// scope.
	Features.OnModularFeatureRegistered().Remove(OnAdd);
	Features.OnModularFeatureUnregistered().Remove(OnRemove);
}
