// The asset registry over the asset store: what it knows of an asset before
// and after loading, and of classes the program does not have.
#include "CoreUObjectTestTypes.h"

#include "AssetRegistry/IAssetRegistry.h"

#include <gtest/gtest.h>

namespace
{
// The asset store outlives a single test, so each path registered by these tests must also be
// listed in TearDown, or later tests would still find it.
class AssetRegistry : public ::testing::Test
{
protected:
	void TearDown() override
	{
		// No test registers all three paths, so Unregister also runs for paths without an entry.
		for (const char* Path : {"/CoreUObjectTests/Registry/Kept", "/CoreUObjectTests/Registry/Made", "/CoreUObjectTests/Registry/Gone"})
		{
			FAssetStore::Get().Unregister(Path);
		}
		// Runs after the entries are removed, so the store itself no longer keeps a test's objects
		// reachable.
		CollectGarbage();
	}
	static FAssetData Find(const char* ObjectPath, bool bOnlyOnDisk = false)
	{
		// With bOnlyOnDisk left false, an object that exists only in memory is found too.
		return IAssetRegistry::GetChecked().GetAssetByObjectPath(FSoftObjectPath(ObjectPath), bOnlyOnDisk);
	}
};
} // namespace

TEST(TopLevelAssetPath, ReadsPackageAndNameAndRefusesAnythingElse)
{
	const FTopLevelAssetPath Class("/Script/CoreUObject.Object");
	EXPECT_EQ(Class.GetPackageName(), FName("/Script/CoreUObject"));
	EXPECT_EQ(Class.GetAssetName(), FName("Object"));
	EXPECT_EQ(Class.ToString(), "/Script/CoreUObject.Object");
	// The class prefix and quotes of the export form are dropped, leaving package /Game/A and
	// asset B.
	EXPECT_EQ(FTopLevelAssetPath("Class'/Game/A.B'"), FTopLevelAssetPath(FName("/Game/A"), FName("B")));
	// A missing package, a missing or empty asset name, a subobject part or a second dot leaves
	// the whole path null, not half filled.
	for (const char* Bad : {"", "Object", "/Game/A", "/Game/A.", "/Game/A.B:Sub", "/Game/A.B.C"})
	{
		EXPECT_TRUE(FTopLevelAssetPath(Bad).IsNull()) << Bad;
		EXPECT_EQ(FTopLevelAssetPath(Bad).ToString(), "") << Bad;
	}
}

TEST_F(AssetRegistry, KnowsTheClassOfAnAssetBeforeItIsLoaded)
{
	const FString NodeClass = UTestNode::StaticClass()->GetPathName();
	int32 Made = 0;
	// The loader counts its runs through a reference to a local, so it must not run once the test
	// body has ended. The class path passed last lets the registry name the class without running
	// it.
	ASSERT_TRUE(FAssetStore::Get().Register("/CoreUObjectTests/Registry/Made", [&Made](UPackage* Package, FName Name) -> UObject* {
		++Made;
		return NewObject<UTestNode>(Package, Name);
	}, NodeClass));
	const FAssetData Before = Find("/CoreUObjectTests/Registry/Made.Made");
	ASSERT_TRUE(Before.IsValid());
	EXPECT_EQ(Made, 0) << "asking loads nothing";
	EXPECT_FALSE(Before.IsAssetLoaded());
	EXPECT_EQ(Before.PackageName, FName("/CoreUObjectTests/Registry/Made"));
	EXPECT_EQ(Before.AssetClassPath.ToString(), NodeClass);
	EXPECT_EQ(Before.GetClass(), UTestNode::StaticClass());
	EXPECT_EQ(Before.GetObjectPathString(), "/CoreUObjectTests/Registry/Made.Made");
	// This call runs the loader, taking Made from 0 to 1.
	EXPECT_NE(Before.GetAsset(), nullptr);
	EXPECT_EQ(Made, 1);
	EXPECT_TRUE(Find("/CoreUObjectTests/Registry/Made.Made").IsAssetLoaded());
	EXPECT_FALSE(Find("/CoreUObjectTests/Registry/Made.Other").IsValid()) << "a store package holds one asset, of its own name";

	UTestNode* Kept = NewObject<UTestNode>();
	// No class path is passed here, so the registry has to take it from the object.
	ASSERT_TRUE(FAssetStore::Get().Register("/CoreUObjectTests/Registry/Kept", Kept));
	EXPECT_EQ(Find("/CoreUObjectTests/Registry/Kept.Kept").AssetClassPath.ToString(), NodeClass) << "a registered object tells its class";
}

TEST_F(AssetRegistry, AClassTheProgramLacksIsReportedAsTheRegistryKnowsIt)
{
	ASSERT_TRUE(FAssetStore::Get().Register("/CoreUObjectTests/Registry/Gone", [](UPackage*, FName) -> UObject* { return nullptr; },
		"/Script/RemovedPlugin.RemovedClass"));
	// The package path alone, without ".Gone", is enough to find the entry.
	const FAssetData Gone = Find("/CoreUObjectTests/Registry/Gone");
	ASSERT_TRUE(Gone.IsValid());
	EXPECT_EQ(Gone.AssetClassPath.ToString(), "/Script/RemovedPlugin.RemovedClass");
	EXPECT_EQ(Gone.GetClass(), nullptr);
	EXPECT_EQ(Gone.GetAsset(), nullptr);
	EXPECT_EQ(FAssetStore::Get().GetAssetClassPath("/CoreUObjectTests/Registry/Gone"), "/Script/RemovedPlugin.RemovedClass");

	// An object made in code, in a package of no store entry, is known only while it is loaded and only as in memory.
	UPackage* Package = CreatePackage("/CoreUObjectTests/Registry/InMemory");
	NewObject<UTestNode>(Package, FName("InMemory"));
	EXPECT_TRUE(Find("/CoreUObjectTests/Registry/InMemory.InMemory").IsValid());
	EXPECT_FALSE(Find("/CoreUObjectTests/Registry/InMemory.InMemory", true).IsValid());
	EXPECT_FALSE(Find("/CoreUObjectTests/Registry/Nowhere.Nowhere").IsValid());
	EXPECT_FALSE(Find("").IsValid());
}
