/*
 * Runs user widgets through a live engine loop and compares what reaches their hooks, geometry,
 * focus and Slate widgets. NativeOnInitialized gives the logging widget a small tree whose sizes
 * the layout checks rely on. The hooks append to one static log shared by the instances, so the
 * fixture clears it around each test and TakeLog empties it between steps. Layout and cached
 * geometry come from running frames on Loop, which therefore happens before positions are read.
 * Designer trees are registered per class, not per instance, and are withdrawn as soon as the
 * widget under test exists.
 */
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
#include "Widgets/Layout/SLayoutWidgets.h"
#include "Widgets/Text/STextBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using ::testing::ElementsAre;

// Runs during CreateWidget, before MakeWidget assigns the tag, so its log line carries the default
// "W" whatever tag the caller asked for.
void UTestLoggingWidget::NativeOnInitialized()
{
	Log.push_back(Tag + ":Initialized");
	// A root is already there when a designer tree was built for the class. Returning here leaves
	// Box, Title and Value as the name binding set them, or null where nothing matched.
	if (WidgetTree->RootWidget)
	{
		return;
	}
	// The names TitleText and ValueText differ from the property names on purpose of lookup:
	// GetWidgetFromName needs the widget's name, not the member's.
	Box = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Box"));
	Title = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("TitleText"));
	Value = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("ValueText"));
	Title->SetText(FText::FromString("Audio"));
	// With the fixed test metrics a font of size 20 gives 10 units per character and a 30 unit
	// line, so "Audio" measures 50 x 30 and "On" 20 x 30. The expected sizes in the tests follow
	// from this.
	Title->SetFont(FSlateFontInfo(nullptr, 20.f));
	Value->SetText(FText::FromString("On"));
	Value->SetFont(FSlateFontInfo(nullptr, 20.f));
	WidgetTree->RootWidget = Box;
	// The 10 units under the title put the value's top at 30 + 10 = 40.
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
		// The log is static and outlives a widget and a test, so it is emptied once the engine is
		// up.
		FUMGEngineTest::SetUp();
		UTestLoggingWidget::Log.clear();
	}
	void TearDown() override
	{
		// The base fixture goes first: hooks that fire while it takes the engine down still write
		// to the log, and the clear then removes those lines too.
		FUMGEngineTest::TearDown();
		UTestLoggingWidget::Log.clear();
	}
	APlayerController* FirstController() const { return GEngine->GameInstance->GetFirstLocalPlayerController(); }
	// Returns a widget that nothing roots. Until it is shown or otherwise referenced, a garbage
	// collection may take it.
	UTestLoggingWidget* MakeWidget(APlayerController* Owner, const char* Tag = "W")
	{
		UTestLoggingWidget* W = CreateWidget<UTestLoggingWidget>(Owner, UTestLoggingWidget::StaticClass());
		W->Tag = Tag;
		return W;
	}
	// Swaps an empty array in and returns the old lines, so each comparison covers just the hooks
	// since the previous call.
	static TArray<FString> TakeLog() { return std::exchange(UTestLoggingWidget::Log, {}); }
};
} // namespace

TEST_F(UMGTest, ViewportWidgetLivesConstructsAndDestructsWithTheScreen)
{
	// The raw pointer is confined to the inner block and the weak one does not keep the object
	// alive, so from here on survival depends on the viewport alone.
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
	// These frames also lay the widget out, which fills the cached geometry read below.
	Loop.RunFrames(2, 0.016);
	ASSERT_TRUE(Weak.IsValid()) << "on screen, the collector keeps it";
	EXPECT_EQ(Weak->Value->GetCachedGeometry().GetLocalSize(), FVector2D(20, 30)) << "fixed metrics: two characters of size 20";
	EXPECT_EQ(Weak->GetWidgetFromName(FName("ValueText")), Weak->Value);

	Weak->RemoveFromParent();
	EXPECT_FALSE(Weak->IsInViewport());
	// No frame has run since the removal, so this also shows that NativeDestruct is called within
	// RemoveFromParent itself.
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
	// The value is 20 wide, so its left edge is 1920 - 20 = 1900; the title's 30 plus 10 of
	// padding give 40.
	EXPECT_EQ(Value.GetAbsolutePosition(), FVector2D(1900, 40)) << "right aligned below the padded title";
	Cast<UVerticalBoxSlot>(W->Title->Slot)->SetPadding(FMargin(0.f, 0.f, 0.f, 50.f));
	W->Value->SetVisibility(ESlateVisibility::Collapsed);
	W->Title->SetRenderOpacity(0.5f);
	Loop.RunFrames(1, 0.016);
	// The title alone counts: 50 wide, and 30 high plus the new padding of 50 gives 80.
	EXPECT_EQ(W->Box->GetDesiredSize(), FVector2D(50, 80)) << "collapsed takes no space";

	W->ReleaseSlateResources(true);
	// Set while no Slate widget exists, so the rebuild has to take the visibility from the
	// UWidget.
	W->Value->SetVisibility(ESlateVisibility::Visible);
	const TSharedRef<SWidget> Rebuilt = W->TakeWidget();
	// The prepass computes desired sizes directly, so no frame is needed before the check.
	Rebuilt->SlatePrepass();
	// Title 30, padding 50 and the value's 30 add up to 110; the width stays that of the wider
	// title.
	EXPECT_EQ(W->Box->GetDesiredSize(), FVector2D(50, 110)) << "the rebuilt tree keeps the slot's padding";
	EXPECT_FLOAT_EQ(W->Title->GetCachedWidget()->GetRenderOpacity(), 0.5f);
}

TEST_F(UMGTest, FocusHooksFollowTheFocusPath)
{
	UTestLoggingWidget* Outer = MakeWidget(FirstController(), "Outer");
	// Created with Outer's widget tree as owner, which makes Inner part of Outer's tree and not a
	// widget of the player directly.
	UTestLoggingWidget* Inner = CreateWidget<UTestLoggingWidget>(Outer->WidgetTree, UTestLoggingWidget::StaticClass());
	Inner->Tag = "Inner";
	Inner->SetIsFocusable(true);
	Outer->Box->AddChildToVerticalBox(Inner);
	Outer->AddToViewport();
	// Drops the lines from creation and construction, so the next check sees focus hooks alone.
	TakeLog();

	Inner->SetUserFocus(FirstController());
	EXPECT_TRUE(Inner->HasUserFocus(FirstController()));
	EXPECT_TRUE(Outer->HasFocusedDescendants());
	// The path is told from the outermost widget inwards, and the focused widget receives focus
	// last.
	EXPECT_THAT(TakeLog(), ElementsAre("Outer:AddedToFocusPath", "Inner:AddedToFocusPath", "Inner:FocusReceived"));
	EXPECT_TRUE(FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(EKeys::Enter, FModifierKeysState(), 0, false, 0, 0)));
	// Outer has the same key handler but logs nothing, because Inner answers Handled and the event
	// stops there.
	EXPECT_THAT(TakeLog(), ElementsAre("Inner:Key:Enter")) << "the focused widget hears keys first";
	FSlateApplication::Get().ClearUserFocus(0);
	EXPECT_THAT(TakeLog(), ElementsAre("Outer:RemovedFromFocusPath", "Inner:RemovedFromFocusPath"));
	EXPECT_FALSE(Outer->HasFocusedDescendants());
}

TEST_F(UMGTest, PlayerScreensSplitTheViewAndFollowTheirPlayer)
{
	FString Error;
	// The last argument asks for a player controller too; the widget for the second player needs
	// one as its owner.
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
	// The 1080 high view is split in two, so the second half starts at 540.
	EXPECT_EQ(Two->GetCachedGeometry().GetAbsolutePosition(), FVector2D(0, 540)) << "the second player has the lower half";
	EXPECT_EQ(Two->GetCachedGeometry().GetLocalSize(), FVector2D(1920, 540));

	// Owned by the game instance instead of a controller, so there is no player whose screen it
	// could join.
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
	// The registration holds for the class, so it is withdrawn at once; otherwise later widgets of
	// this class would get the designed tree as well.
	UUserWidget::SetDesignerTreeForClass(UTestLoggingWidget::StaticClass(), nullptr);
	EXPECT_EQ(W->GetRootWidget()->GetFName(), FName("Designed"));
	// "Designed" matches no property, and NativeOnInitialized returned early because a root
	// existed.
	EXPECT_EQ(W->Box, nullptr);
	EXPECT_FALSE(W->Initialize()) << "only once";
}

TEST_F(UMGTest, ADesignerTreesWidgetsAreBoundToThePropertiesOfTheirNamesAndClasses)
{
	UUserWidget::SetDesignerTreeForClass(UTestLoggingWidget::StaticClass(), [](UWidgetTree& Tree) {
		UVerticalBox* Root = Tree.ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Box"));
		Tree.RootWidget = Root;
		Root->AddChildToVerticalBox(Tree.ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("Title")));
		// Named like a property of another class: left unbound.
		Root->AddChildToVerticalBox(Tree.ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Value")));
	});
	UTestLoggingWidget* W = MakeWidget(FirstController());
	UUserWidget::SetDesignerTreeForClass(UTestLoggingWidget::StaticClass(), nullptr);
	// Box and Title match a property in both name and class. The code tree would have named the
	// title TitleText, so the name checked below proves it came from the designer tree.
	EXPECT_EQ(W->Box, W->GetRootWidget());
	ASSERT_NE(W->Title, nullptr);
	EXPECT_EQ(W->Title->GetFName(), FName("Title"));
	EXPECT_EQ(W->Value, nullptr);
}

TEST_F(UMGTest, UserWidgetHandsFocusToItsDesiredFocusWidget)
{
	UTestLoggingWidget* Outer = MakeWidget(FirstController(), "Outer");
	Outer->SetIsFocusable(true);
	UTestLoggingWidget* Inner = CreateWidget<UTestLoggingWidget>(Outer->WidgetTree, UTestLoggingWidget::StaticClass(), FName("InnerWidget"));
	Inner->SetIsFocusable(true);
	Outer->Box->AddChildToVerticalBox(Inner);
	// Has an owner and a tree of its own but is never added under Outer, which is what makes it an
	// invalid choice below.
	UTestLoggingWidget* Stranger = MakeWidget(FirstController(), "Stranger");
	Outer->AddToViewport();

	Outer->SetFocus();
	EXPECT_TRUE(Outer->HasUserFocus(FirstController())) << "no desired focus widget: the widget itself";
	Outer->SetDesiredFocusWidget(Inner);
	EXPECT_EQ(Outer->GetDesiredFocusWidget(), Inner);
	EXPECT_EQ(Outer->GetDesiredFocusWidgetName(), FName("InnerWidget"));
	Outer->SetFocus();
	EXPECT_TRUE(Inner->HasUserFocus(FirstController())) << "SetFocus on the widget goes on to its desired focus widget";

	Outer->SetDesiredFocusWidget(Stranger);
	EXPECT_EQ(Outer->GetDesiredFocusWidget(), nullptr) << "only a widget of its own tree";
	Outer->SetDesiredFocusWidget(FName("InnerWidget"));
	EXPECT_EQ(Outer->GetDesiredFocusWidget(), Inner) << "or by name";
	// Clears the desired widget, so that only the override can lead focus to Inner in the last
	// check.
	Outer->SetDesiredFocusWidget(nullptr);
	Outer->FocusTargetOverride = Inner;
	// Inner still holds focus from the earlier step. Without clearing it the final expectation
	// would pass even if the override were ignored.
	FSlateApplication::Get().ClearUserFocus(0);
	Outer->SetUserFocus(FirstController());
	EXPECT_TRUE(Inner->HasUserFocus(FirstController())) << "a subclass's own focus target";
	Outer->FocusTargetOverride = nullptr;
}

TEST_F(UMGTest, TextBlockPoliciesShadowAndBindingsReachSlate)
{
	UTestLoggingWidget* W = MakeWidget(FirstController());
	// These setters run before the widget is shown, so the values must be stored and applied when
	// the Slate text block is built.
	W->Title->SetTextTransformPolicy(ETextTransformPolicy::ToUpper);
	W->Title->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	W->Title->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.5f));
	W->Title->SetApplyLineHeightToBottomLine(false);
	W->AddToViewport();
	Loop.RunFrames(1, 0.016);
	const TSharedPtr<STextBlock> Slate = std::static_pointer_cast<STextBlock>(W->Title->GetCachedWidget());
	ASSERT_TRUE(Slate);
	EXPECT_EQ(Slate->GetTransformPolicy(), ETextTransformPolicy::ToUpper);
	EXPECT_EQ(Slate->GetOverflowPolicy(), ETextOverflowPolicy::Ellipsis);
	EXPECT_EQ(Slate->GetShadowOffset(), FVector2D(1.0, 1.0)) << "the engine's default offset";
	EXPECT_EQ(Slate->GetShadowColorAndOpacity(), FLinearColor(0.f, 0.f, 0.f, 0.5f));
	// The transform applies to the drawn lines only; the widget's own text keeps its case, as the
	// next check shows.
	EXPECT_THAT(Slate->GetWrappedLinesForTest(), ElementsAre("AUDIO"));
	EXPECT_EQ(W->Title->GetText().ToString(), "Audio");

	W->BoundTitle = FText::FromString("Bound");
	W->Title->TextDelegate.BindUFunction(W, FName("GetBoundTitle"));
	// The Slate text block exists already, so the new binding is pushed to it by hand.
	W->Title->SynchronizeProperties();
	Loop.RunFrames(1, 0.016);
	EXPECT_EQ(W->Title->GetText().ToString(), "Bound");
	W->BoundTitle = FText::FromString("Again");
	Loop.RunFrames(1, 0.016);
	// Only BoundTitle changed, with no further synchronising, and the upper case policy still
	// applies to bound text.
	EXPECT_THAT(Slate->GetWrappedLinesForTest(), ElementsAre("AGAIN")) << "the binding is read every frame";
	W->Title->SetText(FText::FromString("Plain"));
	EXPECT_FALSE(W->Title->TextDelegate.IsBound()) << "setting a text drops the binding";
	// Changed after the binding was dropped: if it were still read, this text would replace
	// "Plain".
	W->BoundTitle = FText::FromString("Ignored");
	Loop.RunFrames(1, 0.016);
	EXPECT_EQ(W->Title->GetText().ToString(), "Plain");
}

TEST_F(UMGTest, ScrollBoxSettingsReachSlateBeforeAndAfterItIsBuilt)
{
	UScrollBox* Scroll = NewObject<UScrollBox>(GetTransientPackage());
	Scroll->SetScrollBarVisibility(ESlateVisibility::Collapsed);
	Scroll->SetScrollWhenFocusChanges(EScrollWhenFocusChanges::InstantScroll);
	Scroll->SetConsumeMouseWheel(EConsumeMouseWheel::Never);
	Scroll->SetIsFocusable(false);
	// TakeWidget builds the Slate box, so the four settings above must have been stored until now.
	const TSharedRef<SScrollBox> Slate = std::static_pointer_cast<SScrollBox>(Scroll->TakeWidget());
	EXPECT_EQ(Slate->GetScrollWhenFocusChanges(), EScrollWhenFocusChanges::InstantScroll);
	EXPECT_FALSE(Slate->SupportsKeyboardFocus());
	EXPECT_EQ(Slate->GetScrollBar()->GetUserVisibility(), EVisibility::Collapsed);
	EXPECT_EQ(Slate->GetClipping(), EWidgetClipping::ClipToBounds) << "the widget's own clipping, pushed over the Slate default, keeps it";
	// From here the setters act on the same Slate box, which is checked without a rebuild or a
	// frame.
	Scroll->SetScrollBarVisibility(ESlateVisibility::Visible);
	Scroll->SetScrollbarThickness(FVector2D(4.0, 4.0));
	Scroll->SetAllowOverscroll(false);
	EXPECT_EQ(Slate->GetScrollBar()->GetUserVisibility(), EVisibility::Visible);
	EXPECT_EQ(Slate->GetScrollBar()->GetThickness(), FVector2D(4.0, 4.0));
	EXPECT_EQ(Slate->GetAllowOverscroll(), EAllowOverscroll::No);
}
