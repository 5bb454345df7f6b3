#include "UMGEngineTestFixture.h"
#include "UMGTestWidgets.h"

#include "Blueprint/GameViewportSubsystem.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "GameWindowFacts.h"
#include "TestSupport/EngineTestState.h"
#include "TestSupport/ScopedTestProject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using ::testing::ElementsAre;

void UTestLoggingWidget::NativeOnInitialized()
{
	Log.push_back(Tag + ":Initialized");
	if (WidgetTree->RootWidget)
	{
		return;
	}
	Box = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Box"));
	Title = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("TitleText"));
	Value = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("ValueText"));
	Title->SetText(FText::FromString("Audio"));
	Title->SetFont(FSlateFontInfo(nullptr, 20.f));
	Value->SetText(FText::FromString("On"));
	Value->SetFont(FSlateFontInfo(nullptr, 20.f));
	WidgetTree->RootWidget = Box;
	Box->AddChildToVerticalBox(Title)->SetPadding(FMargin(0.f, 0.f, 0.f, 10.f));
	UVerticalBoxSlot* ValueSlot = Box->AddChildToVerticalBox(Value);
	ValueSlot->SetHorizontalAlignment(HAlign_Right);
	ValueSlot->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
}

namespace
{
class UMGTest : public FUMGEngineTest
{
protected:
	void SetUp() override
	{
		FUMGEngineTest::SetUp();
		UTestLoggingWidget::Log.clear();
	}
	void TearDown() override
	{
		FUMGEngineTest::TearDown();
		UTestLoggingWidget::Log.clear();
	}
	APlayerController* FirstController() const { return GEngine->GameInstance->GetFirstLocalPlayerController(); }
	UTestLoggingWidget* MakeWidget(APlayerController* Owner, const char* Tag = "W")
	{
		UTestLoggingWidget* W = CreateWidget<UTestLoggingWidget>(Owner, UTestLoggingWidget::StaticClass());
		W->Tag = Tag;
		return W;
	}
	static TArray<FString> TakeLog() { return std::exchange(UTestLoggingWidget::Log, {}); }
};
} // namespace

TEST_F(UMGTest, ViewportWidgetLivesConstructsAndDestructsWithTheScreen)
{
	TWeakObjectPtr<UTestLoggingWidget> Weak;
	{
		UTestLoggingWidget* W = MakeWidget(FirstController());
		Weak = W;
		EXPECT_THAT(TakeLog(), ElementsAre("W:Initialized")) << "the tag is set after CreateWidget initialised it";
		W->AddToViewport(3);
		EXPECT_TRUE(W->IsInViewport());
		EXPECT_THAT(TakeLog(), ElementsAre("W:PreConstruct", "W:Construct"));
	}
	GEngine->ForceGarbageCollection();
	Loop.RunFrames(2, 0.016);
	ASSERT_TRUE(Weak.IsValid()) << "on screen, the collector keeps it";
	EXPECT_EQ(Weak->Value->GetCachedGeometry().GetLocalSize(), FVector2D(20, 30)) << "fixed metrics: two characters of size 20";
	EXPECT_EQ(Weak->GetWidgetFromName(FName("ValueText")), Weak->Value);

	Weak->RemoveFromParent();
	EXPECT_FALSE(Weak->IsInViewport());
	EXPECT_THAT(TakeLog(), ElementsAre("W:Destruct"));
	GEngine->ForceGarbageCollection();
	Loop.RunFrames(1, 0.016);
	EXPECT_FALSE(Weak.IsValid()) << "off screen and unreferenced, it is collected";
}

TEST_F(UMGTest, SlotPropertiesReachSlateLayoutLiveAndOnRebuild)
{
	UTestLoggingWidget* W = MakeWidget(FirstController());
	W->AddToViewport();
	Loop.RunFrames(1, 0.016);
	const FGeometry& Value = W->Value->GetCachedGeometry();
	EXPECT_EQ(Value.GetAbsolutePosition(), FVector2D(1900, 40)) << "right aligned below the padded title";
	Cast<UVerticalBoxSlot>(W->Title->Slot)->SetPadding(FMargin(0.f, 0.f, 0.f, 50.f));
	W->Value->SetVisibility(ESlateVisibility::Collapsed);
	W->Title->SetRenderOpacity(0.5f);
	Loop.RunFrames(1, 0.016);
	EXPECT_EQ(W->Box->GetDesiredSize(), FVector2D(50, 80)) << "collapsed takes no space";

	W->ReleaseSlateResources(true);
	W->Value->SetVisibility(ESlateVisibility::Visible);
	const TSharedRef<SWidget> Rebuilt = W->TakeWidget();
	Rebuilt->SlatePrepass();
	EXPECT_EQ(W->Box->GetDesiredSize(), FVector2D(50, 110)) << "the rebuilt tree keeps the slot's padding";
	EXPECT_FLOAT_EQ(W->Title->GetCachedWidget()->GetRenderOpacity(), 0.5f);
}

TEST_F(UMGTest, FocusHooksFollowTheFocusPath)
{
	UTestLoggingWidget* Outer = MakeWidget(FirstController(), "Outer");
	UTestLoggingWidget* Inner = CreateWidget<UTestLoggingWidget>(Outer->WidgetTree, UTestLoggingWidget::StaticClass());
	Inner->Tag = "Inner";
	Inner->SetIsFocusable(true);
	Outer->Box->AddChildToVerticalBox(Inner);
	Outer->AddToViewport();
	TakeLog();

	Inner->SetUserFocus(FirstController());
	EXPECT_TRUE(Inner->HasUserFocus(FirstController()));
	EXPECT_TRUE(Outer->HasFocusedDescendants());
	EXPECT_THAT(TakeLog(), ElementsAre("Outer:AddedToFocusPath", "Inner:AddedToFocusPath", "Inner:FocusReceived"));
	EXPECT_TRUE(FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(EKeys::Enter, FModifierKeysState(), 0, false, 0, 0)));
	EXPECT_THAT(TakeLog(), ElementsAre("Inner:Key:Enter")) << "the focused widget hears keys first";
	FSlateApplication::Get().ClearUserFocus(0);
	EXPECT_THAT(TakeLog(), ElementsAre("Outer:RemovedFromFocusPath", "Inner:RemovedFromFocusPath"));
	EXPECT_FALSE(Outer->HasFocusedDescendants());
}

TEST_F(UMGTest, PlayerScreensSplitTheViewAndFollowTheirPlayer)
{
	FString Error;
	ULocalPlayer* Second = GEngine->GameInstance->CreateLocalPlayer(1, Error, true);
	ASSERT_TRUE(Second) << Error;
	UTestLoggingWidget* One = MakeWidget(FirstController(), "One");
	UTestLoggingWidget* Two = MakeWidget(Second->GetPlayerController(nullptr), "Two");
	EXPECT_TRUE(One->AddToPlayerScreen());
	EXPECT_TRUE(Two->AddToPlayerScreen());
	UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	EXPECT_EQ(Viewport->GetWidgetPlayer(Two), Second);
	Loop.RunFrames(1, 0.016);
	EXPECT_EQ(One->GetCachedGeometry().GetAbsolutePosition(), FVector2D(0, 0));
	EXPECT_EQ(Two->GetCachedGeometry().GetAbsolutePosition(), FVector2D(0, 540)) << "the second player has the lower half";
	EXPECT_EQ(Two->GetCachedGeometry().GetLocalSize(), FVector2D(1920, 540));

	UTestLoggingWidget* Orphan = CreateWidget<UTestLoggingWidget>(GEngine->GameInstance, UTestLoggingWidget::StaticClass());
	EXPECT_FALSE(Orphan->AddToPlayerScreen()) << "no owning player";
	EXPECT_FALSE(Viewport->AddWidget(One, FGameViewportWidgetSlot())) << "already shown";
	EXPECT_EQ(CreateWidget(GEngine->GameInstance, UUserWidget::StaticClass()), nullptr) << "abstract";
}

TEST_F(UMGTest, DesignerTreeReplacesTheCodeTree)
{
	UUserWidget::SetDesignerTreeForClass(UTestLoggingWidget::StaticClass(), [](UWidgetTree& Tree) {
		Tree.RootWidget = Tree.ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("Designed"));
	});
	UTestLoggingWidget* W = MakeWidget(FirstController());
	UUserWidget::SetDesignerTreeForClass(UTestLoggingWidget::StaticClass(), nullptr);
	EXPECT_EQ(W->GetRootWidget()->GetFName(), FName("Designed"));
	EXPECT_EQ(W->Box, nullptr);
	EXPECT_FALSE(W->Initialize()) << "only once";
}
