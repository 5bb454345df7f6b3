/*
 * Checks how long a registered async action survives garbage collection, holding it by weak
 * pointer so that the test itself does not keep it alive.
 */
#include "EngineLoop.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

TEST(BlueprintAsyncActionTest, TheGameInstanceHoldsARegisteredActionUntilItIsReadyToDestroy)
{
	const FScopedTestProject Project;
	FEngineLoop Loop;
	ASSERT_TRUE(Loop.Init());
	APlayerController* Controller = Loop.GetGameInstance()->GetFirstLocalPlayerController();
	ASSERT_TRUE(Controller);

	TWeakObjectPtr<UBlueprintAsyncActionBase> Held = NewObject<UBlueprintAsyncActionBase>(GetTransientPackage());
	// Registering twice is deliberate: the single SetReadyToDestroy below must still release the
	// action, so a duplicate registration may not leave a second hold behind.
	Held->RegisterWithGameInstance(Controller);
	Held->RegisterWithGameInstance(Controller);
	TWeakObjectPtr<UBlueprintAsyncActionBase> Loose = NewObject<UBlueprintAsyncActionBase>(GetTransientPackage());
	Loose->RegisterWithGameInstance(static_cast<const UObject*>(nullptr));
	CollectGarbage();
	EXPECT_TRUE(Held.IsValid());
	EXPECT_FALSE(Loose.IsValid()) << "no context, no game instance to hold it";

	Held->SetReadyToDestroy();
	CollectGarbage();
	EXPECT_FALSE(Held.IsValid());
	Loop.Exit();
}
