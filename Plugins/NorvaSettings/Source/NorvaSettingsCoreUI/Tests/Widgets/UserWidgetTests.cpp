// The themed user-widget base: its tree built in code only without a
// designed one, the theme applied on pre-construction and again only on a
// real change, the owning player's input method with a preview standing in,
// focus for the player and how it came, clicks from a press and a release
// inside with the mouse captured, hover, the hover-focus rule, sounds and
// narration texts; and the box, text-metric and styling functions.

#include "Theme/ThemeTestTypes.h"
#include "Widgets/UserWidgetTestTypes.h"
#include "Widgets/WidgetTestSupport.h"

#include "Components/Border.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreInputMethodTracker.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/SBoxWidgets.h"

namespace
{
using namespace ThemeTesting;
using EMethod = ENorvaSettingsCoreInputMethod;
using EFamily = ENorvaSettingsCoreGamepadFamily;

/** Widgets of the player or the game instance, shown at (50, 50) at their desired size in a 400 x 300 window. */
class FUserWidgetTest : public WidgetTesting::FWidgetTest
{
protected:
	// Without an owner the widget belongs to the game instance, which is how a widget ends up with
	// the first local player. The cast gives both branches of the conditional the same pointer
	// type.
	template <class T = UTestBaseWidget>
	T* Create(UObject* Owner = nullptr)
	{
		return CreateWidget<T>(Owner ? Owner : static_cast<UObject*>(Loop.GetGameInstance()));
	}
	// Left and top alignment keeps the box at its desired size instead of stretching it over the
	// window. A 200 x 60 widget therefore covers x 50 to 250 and y 50 to 110, and the mouse
	// positions in the tests rely on that.
	void Place(UWidget* Widget)
	{
		Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top).Padding(FMargin(50.f))[Widget->TakeWidget()], FVector2D(400.0, 300.0));
	}
	// Builds a mouse event whose last position is At - Delta, so its cursor delta is exactly
	// Delta. By default that is zero, an event without movement. With bDown the button is also in
	// the set of pressed buttons, as it is during a press or a drag.
	static FPointerEvent Mouse(FVector2D At, const FKey& Button = EKeys::LeftMouseButton, bool bDown = true, FVector2D Delta = FVector2D(0, 0))
	{
		return FPointerEvent(0u, 0u, At, At - Delta, bDown ? TSet<FKey>{Button} : TSet<FKey>(), Button, 0.f, FModifierKeysState());
	}
	UNorvaSettingsCoreInputDeviceSubsystem* Devices() const { return UNorvaSettingsCoreInputDeviceSubsystem::Get(Loop.GetFirstLocalPlayer()); }
	APlayerController* Player() const { return Loop.GetGameInstance()->GetFirstLocalPlayerController(); }
};
} // namespace

TEST_F(FUserWidgetTest, TheTreeIsBuiltInCodeOnlyWhenTheClassHasNoDesignedOne)
{
	UTestBaseWidget* Plain = Create();
	EXPECT_EQ(Plain->BuildCalls, 1);
	EXPECT_TRUE(Plain->bTreeBuilt);
	EXPECT_EQ(Plain->GetRootWidget(), Plain->Box);
	EXPECT_FALSE(Plain->bHasScriptImplementedTick);
	EXPECT_FALSE(Plain->bHasScriptImplementedPaint);
	// CreateWidget has already initialized the widget, so a second call must return false and
	// leave the build count at 1. A second build would replace the tree and leave outside pointers
	// to the old texts.
	EXPECT_FALSE(Plain->Initialize()) << "once only";
	EXPECT_EQ(Plain->BuildCalls, 1);

	// The designed tree is registered for the class, not for one widget, so it is taken away again
	// right after the creation. Left in place, it would reach every later widget of this class.
	UUserWidget::SetDesignerTreeForClass(UTestDesignedWidget::StaticClass(), [](UWidgetTree& Tree) {
		Tree.RootWidget = Tree.ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("NameText"));
	});
	UTestDesignedWidget* Designed = Create<UTestDesignedWidget>();
	UUserWidget::SetDesignerTreeForClass(UTestDesignedWidget::StaticClass(), nullptr);
	EXPECT_EQ(Designed->BuildCalls, 0);
	EXPECT_FALSE(Designed->bTreeBuilt);
	EXPECT_TRUE(Cast<UTextBlock>(Designed->GetRootWidget()));
}

TEST_F(FUserWidgetTest, TheThemeIsAppliedOnPreConstructionAndOnceForEachRealChange)
{
	// The child is made together with the owner's tree, so it exists before anything is on screen
	// and its log can be checked from the start.
	UTestOwnerWidget* Owner = Create<UTestOwnerWidget>();
	UTestBaseWidget* Child = Owner->Child;
	ASSERT_NE(Child, nullptr);
	EXPECT_TRUE(Owner->Log.IsEmpty()) << "nothing before the widget is built";
	Place(Owner);
	EXPECT_EQ(Owner->Log, TArray<FString>({"Theme"}));
	// The binding keeps the generation that the widget was styled for, which must be the current
	// one once it is shown.
	EXPECT_EQ(Owner->ThemeBinding.Generation, Theme->GetGeneration());
	// Showing the widget has already logged entries in both, so the counts below start from zero.
	Owner->Log.Empty();
	Child->Log.Empty();

	UNorvaSettingsCoreUITheme* Asset = NewTheme();
	// The child is reached in two ways, through the owner's ApplyTheme and through its own
	// binding. A single entry in its log proves that the second one sees it is already up to date.
	Theme->SetTheme(Asset);
	EXPECT_EQ(Owner->Log, TArray<FString>({"Theme"}));
	EXPECT_EQ(Owner->LastTheme, Asset);
	EXPECT_EQ(Child->Log, TArray<FString>({"Theme"})) << "restyled by its owner, not a second time by its own binding";
	EXPECT_EQ(Child->LastTheme, Asset);

	// Neither call changes anything: the asset is the active one and Auto is the density already
	// set. The count stays at 1, and the real change to Large makes it 2.
	Theme->SetTheme(Asset);
	Theme->SetDensity(ENorvaSettingsCoreUIDensity::Auto);
	EXPECT_EQ(Owner->Log.Num(), 1) << "no change, no restyle";
	Theme->SetDensity(ENorvaSettingsCoreUIDensity::Large);
	EXPECT_EQ(Owner->Log.Num(), 2);
	EXPECT_EQ(Child->Log.Num(), 2);

	// Off screen the widget does not follow; shown again it is brought up to date at once.
	Owner->ReleaseSlateResources(true);
	Theme->SetTheme(nullptr);
	EXPECT_EQ(Owner->Log.Num(), 2);
	EXPECT_EQ(Child->Log.Num(), 2);
	// Showing it again builds the Slate widget anew, and pre-construction applies the theme that
	// was missed. That is one entry for the whole time off screen, so the count goes from 2 to 3.
	Place(Owner);
	EXPECT_EQ(Owner->Log.Num(), 3);
	EXPECT_EQ(Owner->LastTheme, UNorvaSettingsCoreUIThemeSubsystem::GetActiveTheme());
	Theme->SetDensity(ENorvaSettingsCoreUIDensity::Compact);
	EXPECT_EQ(Owner->Log.Num(), 4) << "bound again";
}

TEST_F(FUserWidgetTest, TheInputMethodIsTheOwningPlayersAndAPreviewStandsInForIt)
{
	// The transient package leads to no player and no game instance, so the getters have to answer
	// with their defaults.
	UTestBaseWidget* Unowned = Create(GetTransientPackage());
	EXPECT_EQ(Unowned->GetInputMethod(), EMethod::KeyboardMouse) << "no player";
	EXPECT_EQ(Unowned->GetGamepadFamily(), EFamily::Generic);
	EXPECT_FALSE(Unowned->IsUsingGamepad());

	UTestBaseWidget* Widget = Create(Player());
	ASSERT_NE(Devices(), nullptr);
	Devices()->GetTracker()->SetInputMethod(EMethod::Gamepad, INPUTDEVICEID_NONE, false);
	Devices()->SetGamepadFamilyOverride(EFamily::PlayStation);
	EXPECT_EQ(Widget->GetInputMethod(), EMethod::Gamepad);
	EXPECT_EQ(Widget->GetGamepadFamily(), EFamily::PlayStation);
	EXPECT_TRUE(Widget->IsUsingGamepad());
	EXPECT_FALSE(Widget->IsUsingTouch());
	Place(Widget);
	EXPECT_EQ(Widget->Log, TArray<FString>({"Theme"})) << "outside a preview the real method is the widget's own to follow";

	// A preview on an outer of the widget: its method and family, told once per change.
	FNorvaSettingsCoreUIThemePreview Preview;
	Preview.InputMethod = EMethod::Touch;
	Preview.GamepadFamily = EFamily::Nintendo;
	// The log starts with the Theme entry from being shown. Setting the preview then restyles the
	// widget first and reports the input method afterwards, written as its enum value, which is 2
	// for Touch.
	Theme->SetPreview(Widget, Preview);
	EXPECT_EQ(Widget->GetInputMethod(), EMethod::Touch);
	EXPECT_EQ(Widget->GetGamepadFamily(), EFamily::Nintendo);
	EXPECT_TRUE(Widget->IsUsingTouch());
	EXPECT_EQ(Widget->Log, TArray<FString>({"Theme", "Theme", "Input:2"}));
	// This adds a Theme entry but no Input entry, so the log grows from 3 to 4 and ends with
	// Theme.
	Widget->RefreshTheme();
	EXPECT_EQ(Widget->Log.Num(), 4) << "the same method again is no change";
	Preview.GamepadFamily = EFamily::Xbox;
	Theme->SetPreview(Widget, Preview);
	// The text is the same as for the earlier change, but the last entry was Theme before this
	// preview was set, so Input:2 at the end has to be a new report.
	EXPECT_EQ(Widget->Log.Last(), "Input:2") << "a new family alone is a change";
	EXPECT_EQ(Widget->CachedGamepadFamily, EFamily::Xbox);
	Theme->ClearPreview(Widget);
	EXPECT_EQ(Widget->GetInputMethod(), EMethod::Gamepad);
}

TEST_F(FUserWidgetTest, FocusGoesToTheOwningPlayerAndRecordsHowItCame)
{
	UTestBaseWidget* Widget = Create();
	UTestBaseWidget* Other = Create();
	// The widget has no Slate widget yet, so the call must do nothing, and it must not create one
	// or keep the request for later.
	Widget->FocusForPlayer();
	EXPECT_FALSE(FSlateApplication::Get().GetKeyboardFocusedWidget()) << "not on screen: nothing";
	Place(Widget);
	Place(Other);
	const TSharedPtr<SWidget> Slate = Widget->GetCachedWidget();

	const struct
	{
		EFocusCause Cause;
		bool bByUser;
		bool bByMouse;
	} Cases[] = {
		{EFocusCause::Mouse, true, true},
		{EFocusCause::Navigation, true, false},
		{EFocusCause::SetDirectly, false, false},
		{EFocusCause::WindowActivate, false, false},
	};
	for (const auto& Case : Cases)
	{
		// Moves the focus away first, so that every case starts with a real change of focus.
		// Otherwise the later cases would ask for a focus the widget already has, and the flags
		// could be left over from the case before.
		Other->FocusForPlayer();
		// With a null target the widget focuses itself. The cause decides the two flags: Mouse and
		// Navigation count as the user's doing, and only Mouse sets the mouse flag as well.
		Widget->FocusForPlayer(nullptr, Case.Cause);
		EXPECT_EQ(FSlateApplication::Get().GetUserFocusedWidget(0), Slate) << int32(Case.Cause);
		EXPECT_EQ(Widget->bFocusedByUser, Case.bByUser) << int32(Case.Cause);
		EXPECT_EQ(Widget->bFocusedByMouse, Case.bByMouse) << int32(Case.Cause);
		EXPECT_EQ(NorvaSettingsCoreUI::IsUserFocusCause(Case.Cause), Case.bByUser);
	}

	// Another player's widget focuses for that player's Slate user, a target too.
	Widget->SetOwningPlayerIndex(1);
	// The index comes from the widget that is asked and not from the target. Other still belongs
	// to player 0 but receives the focus of user 1.
	Widget->FocusForPlayer(Other, EFocusCause::Navigation);
	EXPECT_EQ(FSlateApplication::Get().GetUserFocusedWidget(1), Other->GetCachedWidget());
	EXPECT_EQ(FSlateApplication::Get().GetUserFocusedWidget(0), Slate) << "player 0 keeps its focus";
	// A negative index is raised to 0, so it stays usable as a Slate user index.
	Widget->SetOwningPlayerIndex(-1);
	EXPECT_EQ(Widget->OwningPlayerIndex, 0);

	// A preview never takes focus unless it is interactive.
	FNorvaSettingsCoreUIThemePreview Preview;
	// The preview is left at its defaults, which are not interactive. Player 0's focus has to stay
	// on the first widget even though Mouse is a user's cause.
	Theme->SetPreview(Other, Preview);
	Other->FocusForPlayer(nullptr, EFocusCause::Mouse);
	EXPECT_EQ(FSlateApplication::Get().GetUserFocusedWidget(0), Slate);
	Preview.bInteractive = true;
	Theme->SetPreview(Other, Preview);
	Other->FocusForPlayer(nullptr, EFocusCause::Mouse);
	EXPECT_EQ(FSlateApplication::Get().GetUserFocusedWidget(0), Other->GetCachedWidget());
}

TEST_F(FUserWidgetTest, AClickIsALeftPressAndReleaseInsideWithTheMouseCapturedBetween)
{
	UTestBaseWidget* Widget = Create();
	Widget->bClickable = true;
	Place(Widget);
	FSlateApplication& App = FSlateApplication::Get();
	const TSharedPtr<SWidget> Slate = Widget->GetCachedWidget();
	// The box covers x 50 to 250 and y 50 to 110. Inside falls within it, Outside misses it but is
	// still in the 400 x 300 window, and OffWindow lies past the window's edge.
	const FVector2D Inside(100, 70), Outside(300, 250), OffWindow(600, 500);
	Widget->Log.Empty();

	App.ProcessMouseMoveEvent(Mouse(Inside, EKeys::LeftMouseButton, false));
	EXPECT_EQ(Widget->Log, TArray<FString>({"Hover"}));
	EXPECT_TRUE(Widget->bHovered);
	App.ProcessMouseButtonDownEvent(Mouse(Inside));
	EXPECT_TRUE(Widget->bPressed);
	EXPECT_TRUE(App.DoesWidgetHaveMouseCapture(Slate));
	App.ProcessMouseButtonUpEvent(Mouse(Inside, EKeys::LeftMouseButton, false));
	// The restyle to the released look comes before Click, so a click handler finds the widget no
	// longer pressed. The order of the entries is part of what is tested.
	EXPECT_EQ(Widget->Log, TArray<FString>({"Hover", "Theme:Pressed", "Theme", "Click"})) << "restyled pressed, then released";
	EXPECT_FALSE(App.DoesWidgetHaveMouseCapture(Slate));

	// Dragged off (past the window's edge, too) and released there: no click, the pressed look gone.
	for (const FVector2D& Release : {Outside, OffWindow})
	{
		Widget->Log.Empty();
		App.ProcessMouseButtonDownEvent(Mouse(Inside));
		// The button is still held during this move. The captor gets the event wherever the
		// pointer is, which is why the later release reaches the widget even from outside the
		// window.
		App.ProcessMouseMoveEvent(Mouse(Release, EKeys::LeftMouseButton, true));
		EXPECT_TRUE(Widget->bPressed) << "the captor keeps the press";
		App.ProcessMouseButtonUpEvent(Mouse(Release, EKeys::LeftMouseButton, false));
		EXPECT_FALSE(Widget->Log.Contains("Click"));
		EXPECT_FALSE(Widget->bPressed);
		EXPECT_EQ(Widget->Log.Last(), "Theme");
		EXPECT_FALSE(App.DoesWidgetHaveMouseCapture(Slate));
		// Brings the pointer back over the widget, so that the next round also starts with a press
		// on a hovered widget.
		App.ProcessMouseMoveEvent(Mouse(Inside, EKeys::LeftMouseButton, false));
	}

	// A capture lost while pressed (the window lost the system's focus) clears the press.
	Widget->Log.Empty();
	App.ProcessMouseButtonDownEvent(Mouse(Inside));
	// Deactivating the application takes the capture away without any button release. The widget
	// has to drop its press here, or it would stay pressed and take the next release for a click.
	App.OnApplicationActivationChanged(false);
	EXPECT_FALSE(Widget->bPressed);
	EXPECT_EQ(Widget->Log, TArray<FString>({"Theme:Pressed", "Theme"}));
	App.OnApplicationActivationChanged(true);
	App.ProcessMouseButtonUpEvent(Mouse(Inside, EKeys::LeftMouseButton, false));
	EXPECT_FALSE(Widget->Log.Contains("Click")) << "a release without its press";

	Widget->Log.Empty();
	App.ProcessMouseMoveEvent(Mouse(Outside, EKeys::LeftMouseButton, false, FVector2D(1, 1)));
	EXPECT_EQ(Widget->Log, TArray<FString>({"Unhover"}));
	EXPECT_FALSE(Widget->bHovered);

	// Other buttons, and widgets that are not clickable, are left to the engine (here the game's viewport takes them).
	App.ProcessMouseMoveEvent(Mouse(Inside, EKeys::LeftMouseButton, false, FVector2D(1, 1)));
	Widget->Log.Empty();
	App.ProcessMouseButtonDownEvent(Mouse(Inside, EKeys::RightMouseButton));
	EXPECT_FALSE(Widget->bPressed);
	EXPECT_FALSE(App.DoesWidgetHaveMouseCapture(Slate));
	App.ProcessMouseButtonUpEvent(Mouse(Inside, EKeys::RightMouseButton, false));
	// Switched off while the widget is on screen, so the flag has to be looked at when a press
	// arrives and not just when the widget is built.
	Widget->bClickable = false;
	App.ProcessMouseButtonDownEvent(Mouse(Inside));
	EXPECT_FALSE(Widget->bPressed);
	EXPECT_FALSE(App.DoesWidgetHaveMouseCapture(Slate));
	App.ProcessMouseButtonUpEvent(Mouse(Inside, EKeys::LeftMouseButton, false));
	EXPECT_FALSE(Widget->Log.Contains("Click"));
	EXPECT_FALSE(Widget->Log.Contains("Theme:Pressed"));
}

TEST_F(FUserWidgetTest, HoverMovesFocusOnlyForARealMouseMoveOfAPointerUser)
{
	UTestBaseWidget* Widget = Create(Player());
	const FVector2D At(100, 70), Moved(2, 0);
	EXPECT_TRUE(NorvaSettingsCoreUI::ShouldHoverMoveFocus(Widget, Mouse(At, EKeys::LeftMouseButton, false, Moved)));
	// The direction does not matter and a very small move is enough. Together with the last mouse
	// case, where 0.00005 is refused, this puts the limit between 0.00005 and 0.001 units.
	EXPECT_TRUE(NorvaSettingsCoreUI::ShouldHoverMoveFocus(Widget, Mouse(At, EKeys::LeftMouseButton, false, FVector2D(0, -0.001))));
	EXPECT_FALSE(NorvaSettingsCoreUI::ShouldHoverMoveFocus(Widget, Mouse(At, EKeys::LeftMouseButton, false))) << "no move";
	EXPECT_FALSE(NorvaSettingsCoreUI::ShouldHoverMoveFocus(Widget, Mouse(At, EKeys::LeftMouseButton, false, FVector2D(0.00005, 0))));
	// It moves by the same 2 units as the first mouse event, so it is refused for being a touch
	// and not for a lack of movement.
	const FPointerEvent Touch(0u, 1u, At, At - Moved, 1.f, false);
	EXPECT_FALSE(NorvaSettingsCoreUI::ShouldHoverMoveFocus(Widget, Touch)) << "a touch";
	EXPECT_FALSE(NorvaSettingsCoreUI::ShouldHoverMoveFocus(nullptr, Mouse(At, EKeys::LeftMouseButton, false, Moved)));

	for (const EMethod Method : {EMethod::Gamepad, EMethod::Touch})
	{
		// The event is the one accepted at the start, so the player's input method alone causes
		// the refusal.
		Devices()->GetTracker()->SetInputMethod(Method, INPUTDEVICEID_NONE, false);
		EXPECT_FALSE(NorvaSettingsCoreUI::ShouldHoverMoveFocus(Widget, Mouse(At, EKeys::LeftMouseButton, false, Moved))) << int32(Method);
	}
	// Back to the mouse before the theme is tried, otherwise the touch method from the loop would
	// already give false and the theme's flag would not be tested.
	Devices()->GetTracker()->SetInputMethod(EMethod::KeyboardMouse, INPUTDEVICEID_NONE, true);
	UNorvaSettingsCoreUITheme* Asset = NewTheme();
	Asset->Behaviour.bHoverMovesFocus = false;
	Theme->SetTheme(Asset);
	EXPECT_FALSE(NorvaSettingsCoreUI::ShouldHoverMoveFocus(Widget, Mouse(At, EKeys::LeftMouseButton, false, Moved))) << "the theme says no";
}

TEST_F(FUserWidgetTest, ThemeSoundsPlayForTheOwningPlayer)
{
	UNorvaSettingsCoreUITheme* Asset = NewTheme();
	Asset->Sounds.Accept = FSlateSound(NewObject<UTestSound>());
	Theme->SetTheme(Asset);
	UTestBaseWidget* Widget = Create();
	Widget->SetOwningPlayerIndex(2);
	Widget->PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
	// Only Accept was given a sound. The Back role must be skipped without playing anything, so a
	// single sound is recorded, and it carries the owning player's index of 2.
	Widget->PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
	const TArray<FSlatePlayedSound>& Played = FSlateApplication::Get().GetPlayedSounds();
	ASSERT_EQ(Played.Num(), 1) << "a role without a sound is silent";
	EXPECT_EQ(Played[0].Sound, Asset->Sounds.Accept);
	EXPECT_EQ(Played[0].UserIndex, 2);
}

TEST_F(FUserWidgetTest, NarrationNamesTheWidgetByItsShownTextsElseItsAccessibleText)
{
	UTestBaseWidget* Widget = Create();
	// Starts with a new item on each call, so no name or value is carried over from the call
	// before. The result reads as name, bar, value, and an empty name leaves the bar in front.
	const auto Describe = [Widget] {
		FNorvaSettingsCoreUINarrationItem Item;
		Widget->DescribeForNarration(Item);
		return Item.Name.ToString() + "|" + Item.Value.ToString();
	};
	Widget->NameText->SetText(FText::FromString("Brightness"));
	Widget->TitleText->SetText(FText::FromString("Picture"));
	Widget->ValueText->SetText(FText::FromString("50"));
	// The accessible text is set from the start but must not win while a name text is shown. It is
	// the last choice, after the name and the title.
	Widget->AccessibleBehavior = ESlateAccessibleBehavior::Custom;
	Widget->SetAccessibleText(FText::FromString("Brightness slider"));
	EXPECT_EQ(Describe(), "Brightness|50");
	Widget->NameText->SetVisibility(ESlateVisibility::Collapsed);
	EXPECT_EQ(Describe(), "Picture|50") << "a hidden name gives way to the title";
	Widget->TitleText->SetVisibility(ESlateVisibility::Hidden);
	// HitTestInvisible only stops the pointer and the text is still visible, so the value is still
	// read. Collapsed and Hidden both take a text out of the narration.
	Widget->ValueText->SetVisibility(ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Describe(), "|50") << "no accessible text before the widget is on screen";
	Place(Widget);
	EXPECT_EQ(Describe(), "Brightness slider|50");
	// A widget that is marked as not accessible offers no accessible text, so the name is empty
	// again while the value text is still read.
	Widget->AccessibleBehavior = ESlateAccessibleBehavior::NotAccessible;
	EXPECT_EQ(Describe(), "|50");
}

TEST(NorvaSettingsCoreUIWidgetFunctions, BoxHelpersSetTheWholeSlot)
{
	UHorizontalBox* Row = NewObject<UHorizontalBox>();
	UVerticalBox* Column = NewObject<UVerticalBox>();
	UTextBlock* Text = NewObject<UTextBlock>();
	// The four paddings differ from each other, and so do the two alignments, so a mixed-up
	// argument would show. Nothing here has a Slate widget: the helpers work on the slot objects
	// alone.
	UHorizontalBoxSlot* Slot = NorvaSettingsCoreUI::AddToHorizontalBox(Row, Text, FMargin(1, 2, 3, 4), ESlateSizeRule::Fill, HAlign_Right, VAlign_Center);
	ASSERT_NE(Slot, nullptr);
	EXPECT_EQ(Slot->Content, Text);
	EXPECT_EQ(Slot->Padding, FMargin(1, 2, 3, 4));
	EXPECT_EQ(Slot->Size.SizeRule, ESlateSizeRule::Fill);
	// A Fill slot gets a weight of 1, so several such slots share the free room equally.
	EXPECT_FLOAT_EQ(Slot->Size.Value, 1.f);
	EXPECT_EQ(Slot->HorizontalAlignment, HAlign_Right);
	EXPECT_EQ(Slot->VerticalAlignment, VAlign_Center);
	UVerticalBoxSlot* Line = NorvaSettingsCoreUI::AddToVerticalBox(Column, NewObject<UTextBlock>(), FMargin(5), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Bottom);
	ASSERT_NE(Line, nullptr);
	EXPECT_EQ(Line->Size.SizeRule, ESlateSizeRule::Automatic);
	EXPECT_EQ(Line->VerticalAlignment, VAlign_Bottom);
	// A missing box or a missing child gives null instead of a slot, so callers have to check the
	// result before they use it.
	EXPECT_EQ(NorvaSettingsCoreUI::AddToHorizontalBox(nullptr, Text, FMargin(), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill), nullptr);
	EXPECT_EQ(NorvaSettingsCoreUI::AddToVerticalBox(Column, nullptr, FMargin(), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill), nullptr);
}

TEST(NorvaSettingsCoreUIWidgetFunctions, TextMetricsFollowSlatesFontMeasureAndFallBackWithoutIt)
{
	using namespace NorvaSettingsCoreUI;
	const FSlateFontInfo Large(nullptr, 20.f), Small(nullptr, 10.f), NoFont(nullptr, 0.f);
	const FText Label = FText::FromString("Apply");

	// No Slate: sizes from the font size, nothing measured.
	EXPECT_FLOAT_EQ(GetLineHeight(Large, 0.5f), 20.f * 1.56f * 0.5f);
	// Without a measure a line counts as 1.56 x the font size, here 31.2. A single line is never
	// lower than 1.25 of those, which makes 39.
	EXPECT_FLOAT_EQ(GetLinesHeight(Large, 1.f, 1), 1.25f * 20.f * 1.56f);
	EXPECT_FLOAT_EQ(GetBaselineDifference(Large, Small), 0.f);
	EXPECT_FLOAT_EQ(MeasureTextWidth(Label, Large), 0.f);
	EXPECT_EQ(GetNavigationAction(FKeyEvent(EKeys::Enter, FModifierKeysState(), 0, false, 0, 0)), EUINavigationAction::Invalid);

	// Fixed metrics: a line is 1.5 x the size, the baseline -0.3 x, capitals 0.7 x high.
	FScopedSlate Slate;
	EXPECT_FLOAT_EQ(GetLineHeight(Large, 1.f), 30.f);
	// The first line takes the larger of 1.25 unscaled lines and 0.75 scaled ones, and each
	// further line adds a full scaled one. For a multiplier of 1.2 and 3 lines that is max(37.5,
	// 27) + 2 x 36 = 109.5. A count of 0 or less has no height.
	const struct
	{
		float Multiplier;
		int32 Lines;
		float Height;
	} Heights[] = {
		{1.f, 0, 0.f},
		{1.f, -2, 0.f},
		{0.5f, 1, 37.5f},   // never below 1.25 unscaled lines
		{2.f, 1, 45.f},     // 0.75 x 60
		{1.2f, 3, 37.5f + 2.f * 36.f},
	};
	for (const auto& Case : Heights)
	{
		EXPECT_FLOAT_EQ(GetLinesHeight(Large, Case.Multiplier, Case.Lines), Case.Height) << Case.Multiplier << " x " << Case.Lines;
	}
	// In a 30 unit line the baseline lies 6 above the bottom, at 24. Capitals are 14 high, so
	// their middle is at 24 - 7 = 17, which is 2 below the line's middle at 15.
	EXPECT_FLOAT_EQ(GetCapCenterOffset(Large), 24.f - 7.f - 15.f);
	// The capitals' middle is 2 below the line's middle for size 20 and 12 - 3.5 - 7.5 = 1 for
	// size 10. The difference of 1 is what lines the two up when both are centred. A font of size
	// 0 gives 0.
	EXPECT_FLOAT_EQ(GetBaselineDifference(Large, Small), 1.f);
	EXPECT_FLOAT_EQ(GetBaselineDifference(Large, NoFont), 0.f);
	EXPECT_EQ(GetNavigationAction(FKeyEvent(EKeys::Enter, FModifierKeysState(), 0, false, 0, 0)), EUINavigationAction::Accept);

	// Widths are the renderer's measure of the text as it is shown.
	const TSharedPtr<FSlateFontMeasure> FreeType = FSlateFontMeasure::CreateFreeType();
	ASSERT_TRUE(FreeType) << "the shipped fonts are missing";
	// From here on the application measures with real fonts instead of the fixed metrics, so the
	// expected values are taken from the same measure and not written as numbers.
	FSlateApplication::Get().SetRenderer(MakeShared<FSlateRenderer>(FreeType.ToSharedRef()));
	const FSlateFontMeasure& Measure = *FSlateApplication::Get().GetRenderer()->GetFontMeasureService();
	EXPECT_FLOAT_EQ(MeasureTextWidth(Label, Large), float(Measure.Measure(FString("Apply"), Large).X));
	// The case is applied before measuring. A width taken from the stored text would be too small
	// for a label shown in capitals, as the comparison further down confirms.
	EXPECT_FLOAT_EQ(MeasureTextWidth(Label, Large, ETextTransformPolicy::ToUpper), float(Measure.Measure(FString("APPLY"), Large).X));
	EXPECT_FLOAT_EQ(MeasureTextWidth(Label, Large, ETextTransformPolicy::ToLower), float(Measure.Measure(FString("apply"), Large).X));
	EXPECT_GT(MeasureTextWidth(Label, Large, ETextTransformPolicy::ToUpper), MeasureTextWidth(Label, Large));
	EXPECT_FLOAT_EQ(MeasureTextWidth(FText::GetEmpty(), Large), 0.f);
	EXPECT_FLOAT_EQ(GetLineHeight(Large, 1.f), float(Measure.GetMaxCharacterHeight(Large)));
	FSlateApplication::Get().SetRenderer(nullptr);
}

TEST(NorvaSettingsCoreUIWidgetFunctions, StyleTextAndStyleBorderTakeTheirLookFromTheView)
{
	UNorvaSettingsCoreUITheme* Asset = NewTheme();
	// The style is fetched as a copy, so the changes only count once SetStyle has written it back
	// to the asset.
	FNorvaSettingsCoreUITextStyle Style = Asset->TextRoles.GetStyle(ENorvaSettingsCoreUITextRole::Button);
	Style.Case = ENorvaSettingsCoreUITextCase::Upper;
	Style.LineHeight = 1.2f;
	Asset->TextRoles.SetStyle(ENorvaSettingsCoreUITextRole::Button, Style);
	// The view is put together by hand, so the styling functions are tested without the theme
	// subsystem and take everything from what they are given.
	FNorvaSettingsCoreUIThemeView View;
	View.Theme = Asset;
	View.DensityScale = 1.3f;
	using ERole = ENorvaSettingsCoreUIColorRole;

	UTextBlock* Plain = NewObject<UTextBlock>();
	// The offset is set before the styling, while the shadow colour keeps its invisible default.
	// StyleText has to set the offset back to zero, as it would otherwise still take up room
	// beside the text.
	Plain->SetShadowOffset(FVector2D(2.0, 2.0));
	NorvaSettingsCoreUI::StyleText(Plain, View, ENorvaSettingsCoreUITextRole::Button, ERole::Accent, 0.5f);
	EXPECT_EQ(Plain->Font, View.GetFont(ENorvaSettingsCoreUITextRole::Button));
	EXPECT_EQ(Plain->ColorAndOpacity.GetSpecifiedColor(), View.GetColorWithOpacity(ERole::Accent, 0.5f));
	EXPECT_EQ(Plain->GetTextTransformPolicy(), ETextTransformPolicy::ToUpper) << "the role's case";
	EXPECT_FLOAT_EQ(Plain->LineHeightPercentage, 1.2f);
	EXPECT_FALSE(Plain->ApplyLineHeightToBottomLine);
	EXPECT_EQ(Plain->GetShadowOffset(), FVector2D(0.0, 0.0)) << "no shadow colour: no offset";
	// The same block is styled a second time with a role that has no case. ToUpper from the first
	// role must not remain, and an opacity of 3 counts as 1.
	NorvaSettingsCoreUI::StyleText(Plain, View, ENorvaSettingsCoreUITextRole::Body, ERole::Text, 3.f);
	EXPECT_EQ(Plain->ColorAndOpacity.GetSpecifiedColor(), View.GetColor(ERole::Text)) << "opacity at most 1";
	EXPECT_EQ(Plain->GetTextTransformPolicy(), ETextTransformPolicy::None);

	UTextBlock* Shadowed = NewObject<UTextBlock>();
	Shadowed->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.5f));
	Shadowed->SetShadowOffset(FVector2D(2.0, 2.0));
	NorvaSettingsCoreUI::StyleText(Shadowed, View, ENorvaSettingsCoreUITextRole::Body, ERole::Text, 1.f);
	EXPECT_EQ(Shadowed->GetShadowOffset(), FVector2D(2.0, 2.0)) << "a shadow that shows keeps its offset";

	UNorvaSettingsCoreUIText* Themed = NewObject<UNorvaSettingsCoreUIText>();
	// A themed text styles itself from its roles, so it is given the roles and not finished values
	// that its next restyle would overwrite. The opacity of -1 is raised to 0.
	NorvaSettingsCoreUI::StyleText(Themed, View, ENorvaSettingsCoreUITextRole::Caption, ERole::TextMuted, -1.f);
	EXPECT_EQ(Themed->GetTextRole(), ENorvaSettingsCoreUITextRole::Caption) << "a themed text takes the roles";
	EXPECT_EQ(Themed->GetColorRole(), ERole::TextMuted);
	EXPECT_FLOAT_EQ(Themed->GetColorOpacity(), 0.f);
	// Nothing is compared here: the call passes if a null text is simply ignored. The null border
	// at the end works the same way.
	NorvaSettingsCoreUI::StyleText(nullptr, View, ENorvaSettingsCoreUITextRole::Body, ERole::Text, 1.f);

	UBorder* Border = NewObject<UBorder>();
	// A border multiplies its brush by this colour. If the red stayed, it would tint both the fill
	// and the outline, so StyleBorder has to set it back to white.
	Border->SetBrushColor(FLinearColor::Red);
	const FLinearColor Fill = View.GetColor(ERole::Surface), Outline = View.GetColor(ERole::Outline);
	NorvaSettingsCoreUI::StyleBorder(Border, View, ENorvaSettingsCoreUIRadius::Medium, Fill, Outline, 2.f);
	EXPECT_EQ(Border->Background, NorvaSettingsCoreUI::MakeThemeBoxBrush(View, ENorvaSettingsCoreUIRadius::Medium, Fill, Outline, 2.f));
	EXPECT_EQ(Border->BrushColor, FLinearColor::White) << "the brush's own colours show";
	NorvaSettingsCoreUI::StyleBorder(nullptr, View, ENorvaSettingsCoreUIRadius::Medium, Fill, Outline, 2.f);
}
