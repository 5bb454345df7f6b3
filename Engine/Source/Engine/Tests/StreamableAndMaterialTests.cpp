// Asynchronous loads through the asset manager's streamable manager: they
// finish at the next frame, a cancelled one never calls back, a released
// one still does; and a material names itself as the material behind it.

#include "Engine/AssetManager.h"
#include "Engine/Texture2D.h"
#include "Materials/Material.h"
#include "Misc/CoreFrame.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
class FStreamableTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(FAssetStore::Get().Register("/EngineTests/Streamed/Picture", [this](UPackage*, FName) -> UObject* {
			++Made;
			return UTexture2D::CreateTransient(4, 4);
		}));
	}
	void TearDown() override
	{
		FCoreFrame::BeginFrame(0.0);
		FCoreFrame::EndFrame();
		// What a test loaded goes, so that the next one starts with nothing loaded.
		if (UObject* Loaded = FSoftObjectPath("/EngineTests/Streamed/Picture.Picture").ResolveObject())
		{
			Loaded->MarkAsGarbage();
		}
		CollectGarbage();
		FAssetStore::Get().Unregister("/EngineTests/Streamed/Picture");
		// The loaded picture goes, so the next test loads it afresh whatever ran before.
		CollectGarbage();
	}
	static void Frame()
	{
		FCoreFrame::BeginFrame(1.0 / 60.0);
		FCoreFrame::EndFrame();
	}
	int32 Made = 0;
};
} // namespace

TEST_F(FStreamableTest, ALoadFinishesAtTheNextFrameAndCallsBack)
{
	FStreamableManager& Manager = UAssetManager::GetStreamableManager();
	int32 Calls = 0;
	const FSoftObjectPath Path("/EngineTests/Streamed/Picture.Picture");
	TSharedPtr<FStreamableHandle> Handle = Manager.RequestAsyncLoad(Path, FStreamableDelegate::CreateLambda([&Calls, &Path] {
		++Calls;
		EXPECT_NE(Path.ResolveObject(), nullptr) << "loaded when the delegate runs";
	}));
	ASSERT_TRUE(Handle.IsValid());
	EXPECT_EQ(Made, 0) << "nothing loads while the request is made";
	EXPECT_EQ(Manager.GetNumPendingRequests(), 1);
	Frame();
	EXPECT_EQ(Calls, 1);
	EXPECT_EQ(Made, 1);
	EXPECT_EQ(Manager.GetNumPendingRequests(), 0);
	Frame();
	EXPECT_EQ(Calls, 1) << "once";

	// A path with nothing behind it still completes.
	TSharedPtr<FStreamableHandle> Missing =
		Manager.RequestAsyncLoad(FSoftObjectPath("/EngineTests/Streamed/Nothing.Nothing"), FStreamableDelegate::CreateLambda([&Calls] { ++Calls; }));
	Frame();
	EXPECT_EQ(Calls, 2);
	EXPECT_FALSE(Manager.RequestAsyncLoad(FSoftObjectPath()).IsValid()) << "a null path is no request";
}

TEST_F(FStreamableTest, CancelStopsTheCallbackWhileADroppedHandleLetsTheLoadFinish)
{
	FStreamableManager& Manager = UAssetManager::GetStreamableManager();
	int32 Cancelled = 0, Dropped = 0;
	const FSoftObjectPath Path("/EngineTests/Streamed/Picture.Picture");
	TSharedPtr<FStreamableHandle> A = Manager.RequestAsyncLoad(Path, FStreamableDelegate::CreateLambda([&Cancelled] { ++Cancelled; }));
	TSharedPtr<FStreamableHandle> B = Manager.RequestAsyncLoad(Path, FStreamableDelegate::CreateLambda([&Dropped] { ++Dropped; }));
	A->CancelHandle();
	EXPECT_TRUE(A->WasCanceled());
	EXPECT_EQ(Manager.GetNumPendingRequests(), 1);
	B.Reset();
	Frame();
	EXPECT_EQ(Cancelled, 0);
	EXPECT_EQ(Dropped, 1) << "the manager keeps a request until it finished";
}

TEST(Material, AMaterialIsTheMaterialBehindItselfWithItsDomain)
{
	TStrongObjectPtr<UMaterial> Material(NewObject<UMaterial>());
	EXPECT_EQ(Material->MaterialDomain, MD_Surface);
	const UMaterialInterface* Interface = Material.Get();
	EXPECT_EQ(Interface->GetMaterial(), Material.Get());
	Material->MaterialDomain = MD_UI;
	EXPECT_EQ(Cast<UMaterialInterface>(Material.Get())->GetMaterial()->MaterialDomain, MD_UI);
}
