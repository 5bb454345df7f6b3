// Soft references, the asset store and package names.
#include "CoreUObjectTestTypes.h"

#include "Misc/OutputDevice.h"

#include <gtest/gtest.h>

namespace
{
// TearDown unregisters every path these tests use, whichever test ran. The collection comes
// afterwards because an object registered with the store is kept alive until its entry is gone.
class SoftReferences : public ::testing::Test
{
protected:
	void TearDown() override
	{
		for (const char* Path : {"/CoreUObjectTests/Assets/Made", "/CoreUObjectTests/Assets/Kept", "/CoreUObjectTests/Assets/Empty"})
		{
			FAssetStore::Get().Unregister(Path);
		}
		CollectGarbage();
	}
};
} // namespace

TEST_F(SoftReferences, AssetsLoadFromTheStoreAndComeBackAfterCollection)
{
	int32 Made = 0;
	// The factory captures the local counter by reference, so it must not run once the test body
	// has ended; TearDown removes the entry.
	ASSERT_TRUE(FAssetStore::Get().Register("/CoreUObjectTests/Assets/Made", [&Made](UPackage* Package, FName AssetName) -> UObject* {
		++Made;
		UTestNode* Node = NewObject<UTestNode>(Package, AssetName);
		// The inner object exists only once the factory has run, and gives the test something to
		// reach through a sub-object path.
		NewObject<UTestNode>(Node, FName("Part"));
		return Node;
	}));
	EXPECT_TRUE(FPackageName::DoesPackageExist("/CoreUObjectTests/Assets/Made"));
	// The check ignores case and accepts a full object path as well as a package path.
	EXPECT_TRUE(FPackageName::DoesPackageExist("/coreuobjecttests/assets/made.made"));
	EXPECT_FALSE(FPackageName::DoesPackageExist("/CoreUObjectTests/Assets/Missing"));

	TSoftObjectPtr<UTestNode> Soft(FSoftObjectPath("/CoreUObjectTests/Assets/Made.Made"));
	EXPECT_FALSE(Soft.IsNull());
	EXPECT_TRUE(Soft.IsPending());
	EXPECT_EQ(Soft.Get(), nullptr) << "Get never loads";
	EXPECT_EQ(Made, 0);
	UTestNode* Loaded = Soft.LoadSynchronous();
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Made, 1);
	EXPECT_EQ(Loaded->GetPathName(), "/CoreUObjectTests/Assets/Made.Made");
	EXPECT_EQ(Soft.Get(), Loaded);
	EXPECT_FALSE(Soft.IsPending());
	EXPECT_EQ(Soft.ToString(), "/CoreUObjectTests/Assets/Made.Made");
	EXPECT_EQ(Soft.GetAssetName(), "Made");
	EXPECT_EQ(Soft.GetLongPackageName(), "/CoreUObjectTests/Assets/Made");
	EXPECT_EQ(LoadObject<UTestNode>(nullptr, "/CoreUObjectTests/Assets/Made"), Loaded) << "a package path names its asset";
	EXPECT_EQ(LoadObject<UTestNode>(nullptr, "/CoreUObjectTests/Assets/Made.Made:Part")->GetOuter(), Loaded);
	// Both loads above found the existing object, so the factory was not run again.
	EXPECT_EQ(Made, 1);
	EXPECT_EQ(TSoftObjectPtr<UTestNode>(Loaded), Soft);

	// Nothing refers to it: it goes, and the next load makes it again.
	CollectGarbage();
	// A soft reference does not keep its target alive. Loaded points at a collected object from
	// here on and must not be used.
	EXPECT_TRUE(Soft.IsPending());
	EXPECT_NE(Soft.LoadSynchronous(), nullptr);
	EXPECT_EQ(Made, 2);
	EXPECT_EQ(TSoftObjectPtr<UTestCalc>(Soft.ToSoftObjectPath()).LoadSynchronous(), nullptr) << "a path to another class";
}

TEST_F(SoftReferences, MissingAssetsLoadAsNull)
{
	FScopedOutputDeviceCapture Log;
	EXPECT_EQ(LoadObject<UTestNode>(nullptr, "/CoreUObjectTests/Assets/Missing.Missing"), nullptr);
	EXPECT_EQ(Log.Count("Failed to find object"), 1);
	EXPECT_EQ(LoadObject<UTestNode>(nullptr, "not even a path"), nullptr);
	EXPECT_EQ(LoadObject<UTestNode>(nullptr, ""), nullptr);
	// The quiet flag asks for a failed load without a warning.
	EXPECT_EQ(StaticLoadObject(UTestNode::StaticClass(), nullptr, "/Nope.Nope", nullptr, LOAD_Quiet), nullptr);
	EXPECT_EQ(TSoftObjectPtr<UTestNode>(FSoftObjectPath("/CoreUObjectTests/Assets/Missing.Missing")).LoadSynchronous(), nullptr);
	EXPECT_TRUE(TSoftObjectPtr<UTestNode>().IsNull());
	EXPECT_EQ(TSoftObjectPtr<UTestNode>().LoadSynchronous(), nullptr);

	// Registering does not run the factory, so it succeeds; the null result only shows when the
	// asset is loaded.
	ASSERT_TRUE(FAssetStore::Get().Register("/CoreUObjectTests/Assets/Empty", [](UPackage*, FName) -> UObject* { return nullptr; }));
	EXPECT_EQ(LoadObject<UTestNode>(nullptr, "/CoreUObjectTests/Assets/Empty.Empty", nullptr, LOAD_Quiet), nullptr);
	// A path needs a leading slash and something after its root name; these two registrations fail
	// for lacking one or the other.
	EXPECT_FALSE(FAssetStore::Get().Register("no-slash", [](UPackage*, FName) -> UObject* { return nullptr; }));
	EXPECT_FALSE(FAssetStore::Get().Register("/OnlyRoot", [](UPackage*, FName) -> UObject* { return nullptr; }));
}

TEST_F(SoftReferences, RegisteredObjectsMoveIntoTheirPackageAndStay)
{
	UTestNode* Node = NewObject<UTestNode>();
	ASSERT_TRUE(FAssetStore::Get().Register("/CoreUObjectTests/Assets/Kept", Node));
	// Registering an existing object moves it into the package and renames it after the last part
	// of the path.
	EXPECT_EQ(Node->GetPathName(), "/CoreUObjectTests/Assets/Kept.Kept");
	// The node was never rooted, so only the store's hold brings it through this collection.
	CollectGarbage();
	// The path names just the package, and Get resolves it to the asset without loading.
	EXPECT_EQ(TSoftObjectPtr<UTestNode>(FSoftObjectPath("/CoreUObjectTests/Assets/Kept")).Get(), Node);
	// The exact list also relies on the other tests having removed their own entries.
	EXPECT_EQ(FAssetStore::Get().GetPackagePaths("/CoreUObjectTests/"), (TArray<FString>{"/CoreUObjectTests/Assets/Kept"}));
	FAssetStore::Get().Unregister("/CoreUObjectTests/Assets/Kept");
	const TWeakObjectPtr<UTestNode> Weak = Node;
	CollectGarbage();
	// With the entry gone nothing holds the node, and the weak pointer reports that without
	// keeping it alive.
	EXPECT_FALSE(Weak.IsValid());
}

TEST_F(SoftReferences, ClassPathsAndObjectPaths)
{
	TSoftClassPtr<UTestAbstractBase> SoftClass(FSoftObjectPath("/Script/CoreUObjectTests.TestDerivedA"));
	EXPECT_EQ(SoftClass.Get(), UTestDerivedA::StaticClass());
	EXPECT_EQ(SoftClass.LoadSynchronous(), UTestDerivedA::StaticClass());
	// TestNode exists but does not derive from UTestAbstractBase, so the typed reference reads as
	// null.
	EXPECT_EQ(TSoftClassPtr<UTestAbstractBase>(FSoftObjectPath("/Script/CoreUObjectTests.TestNode")).Get(), nullptr);
	EXPECT_EQ(FSoftClassPath(UTestNode::StaticClass()).ToString(), "/Script/CoreUObjectTests.TestNode");
	EXPECT_TRUE(FPackageName::DoesPackageExist("/Script/CoreUObjectTests"));

	UPackage* Package = CreatePackage("/Game/SoftTests/Asset");
	UTestNode* Asset = NewObject<UTestNode>(Package, FName("Asset"));
	UTestNode* Sub = NewObject<UTestNode>(Asset, FName("Sub"));
	Asset->AddToRoot();
	const FSoftObjectPath SubPath(Sub);
	// The path splits at the colon: the asset comes before it, the object inside the asset after
	// it.
	EXPECT_EQ(SubPath.GetAssetPathString(), "/Game/SoftTests/Asset.Asset");
	EXPECT_EQ(SubPath.GetSubPathString(), "Sub");
	EXPECT_EQ(SubPath.ToString(), "/Game/SoftTests/Asset.Asset:Sub");
	EXPECT_EQ(SubPath.ResolveObject(), Sub);
	EXPECT_EQ(FSoftObjectPath("Class'/Game/SoftTests/Asset.Asset'"), FSoftObjectPath(Asset));
	EXPECT_TRUE(FSoftObjectPath("None").IsNull());
	// A package name ending in a blank before an empty sub-path: the stored path is the one that reads back.
	const FSoftObjectPath Blank("/Game/A\f:");
	// The empty sub-path is dropped and the missing asset name is taken from the package name
	// without its trailing blank, so "/Game/A\f:" is stored as "/Game/A\f.A".
	EXPECT_EQ(Blank.ToString(), "/Game/A\f.A");
	EXPECT_EQ(FSoftObjectPath(Blank.ToString()), Blank);
	EXPECT_EQ(FPackageName::GetShortName("/Game/A/B.C"), "B");
	EXPECT_EQ(FPackageName::ObjectPathToObjectName("/Game/A/B.C"), "C");
	EXPECT_EQ(FPackageName::GetLongPackagePath("/Game/A/B"), "/Game/A");
	// Balances the AddToRoot above so that the collection in TearDown can take the asset.
	Asset->RemoveFromRoot();
}
