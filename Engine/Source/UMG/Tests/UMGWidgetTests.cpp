// The UMG widgets over Slate: button, canvas panel, widget switcher, scale
// box, named slot and editable text, each in a window of its own.
#include "UMGWidgetTestTypes.h"

#include "Components/Button.h"
#include "Components/CanvasPanel.h"
#include "Components/Image.h"
#include "Components/NamedSlot.h"
#include "Components/Panels.h"
#include "Components/ScaleBox.h"
#include "Components/Spacer.h"
#include "Components/WidgetSwitcher.h"
#include "Framework/Application/SlateApplication.h"
#include "UObject/Package.h"
#include "Widgets/Input/SButton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
// Runs widgets on a fresh Slate application for each test, without an engine loop: time moves only
// when Show or Frame ticks Slate. Objects from Make stay rooted until the test ends, so tests can
// hold raw pointers.
class UMGWidgetTest : public ::testing::Test
{
protected:
	void SetUp() override { FSlateApplication::Create(); }
	void TearDown() override
	{
		// Slate goes first, so its windows let go of their content while the UObjects behind it
		// are still rooted.
		FSlateApplication::Shutdown();
		for (UObject* Object : Kept)
		{
			Object->RemoveFromRoot();
		}
	}
	template <class T>
	T* Make()
	{
		// Without the root a widget made here would have no owner that keeps it; Kept lists what
		// TearDown has to release.
		T* Object = NewObject<T>(GetTransientPackage());
		Object->AddToRoot();
		Kept.push_back(Object);
		return Object;
	}
	USpacer* Spacer(FVector2D Size)
	{
		USpacer* S = Make<USpacer>();
		S->SetSize(Size);
		return S;
	}
	/** Shows the widget in a 400 x 300 window and lays it out. */
	void Show(UWidget* Widget)
	{
		// TakeWidget builds the Slate tree, and the tick after it fills the cached geometry. A
		// test can therefore read positions right after Show.
		FSlateApplication::Get().AddWindow(SNew(SWindow).ClientSize(FVector2D(400, 300))[Widget->TakeWidget()]);
		FSlateApplication::Get().Tick(0.f);
	}
	static void Frame() { FSlateApplication::Get().Tick(0.f); }
	// The left button is the acting button in each event; bDown says whether it is among the
	// buttons held. Presses pass true, while moves and releases pass false.
	static FPointerEvent Mouse(FVector2D At, bool bDown = true)
	{
		return FPointerEvent(0u, 0u, At, At, bDown ? TSet<FKey>{EKeys::LeftMouseButton} : TSet<FKey>(), EKeys::LeftMouseButton, 0.f,
			FModifierKeysState());
	}
	// Absolute coordinates, which include scaling by a parent such as a scale box.
	static FSlateRect Rect(const UWidget* W)
	{
		const FGeometry& G = W->GetCachedGeometry();
		return FSlateRect(G.GetAbsolutePosition(), G.GetAbsolutePosition() + G.GetAbsoluteSize());
	}

	TArray<UObject*> Kept;
};

TEST_F(UMGWidgetTest, AButtonsEventsReachItsBoundFunctionsAndItsStyleItsSlateButton)
{
	UTestWidgetEventListener* Listener = Make<UTestWidgetEventListener>();
	UButton* Button = Make<UButton>();
	USpacer* Content = Spacer(FVector2D(100, 40));
	UButtonSlot* ContentSlot = Cast<UButtonSlot>(Button->SetContent(Content));
	ASSERT_TRUE(ContentSlot);
	Button->OnClicked.AddUniqueDynamic(Listener, &UTestWidgetEventListener::HandleClicked);
	// Bound a second time on purpose: AddUniqueDynamic ignores the repeat, so a click is logged
	// once.
	Button->OnClicked.AddUniqueDynamic(Listener, &UTestWidgetEventListener::HandleClicked);
	Button->OnPressed.AddDynamic(Listener, &UTestWidgetEventListener::HandlePressed);
	Button->OnReleased.AddDynamic(Listener, &UTestWidgetEventListener::HandleReleased);
	Button->OnHovered.AddDynamic(Listener, &UTestWidgetEventListener::HandleHovered);
	Button->OnUnhovered.AddDynamic(Listener, &UTestWidgetEventListener::HandleUnhovered);
	FButtonStyle Style = FButtonStyle::GetDefault();
	// The two objects only stand as distinct sound resources, so that the played sounds can be
	// told apart.
	Style.SetPressedSound(FSlateSound(Listener)).SetHoveredSound(FSlateSound(Content));
	Button->SetStyle(Style);

	UCanvasPanel* Canvas = Make<UCanvasPanel>();
	UCanvasPanelSlot* ButtonSlot = Canvas->AddChildToCanvas(Button);
	// Lets the button take its desired size, so that paddings show up in its geometry.
	ButtonSlot->SetAutoSize(true);
	ButtonSlot->SetPosition(FVector2D(50, 50));
	Show(Canvas);
	// Width 100 + 2 x 4 + 2 x 2 = 112, height 40 + 2 x 2 + 2 x 2 = 48.
	EXPECT_EQ(Button->GetCachedGeometry().GetLocalSize(), FVector2D(112, 48)) << "content, slot padding (4, 2), style padding (2)";

	FSlateApplication& App = FSlateApplication::Get();
	// Within the button, which spans 50 to 162 by 50 to 98.
	const FVector2D Inside(100, 70);
	App.ProcessMouseMoveEvent(Mouse(Inside, false));
	App.ProcessMouseButtonDownEvent(Mouse(Inside));
	EXPECT_TRUE(Button->IsPressed());
	App.ProcessMouseButtonUpEvent(Mouse(Inside, false));
	// Leaves the button for an empty part of the canvas, which brings the last event, Unhovered.
	App.ProcessMouseMoveEvent(Mouse(FVector2D(390, 290), false));
	EXPECT_THAT(Listener->Take(), ElementsAre("Hovered", "Pressed", "Released", "Clicked", "Unhovered")) << "one binding per function";
	ASSERT_EQ(App.GetPlayedSounds().size(), 2u);
	// Sounds are listed in the order played: the hover comes before the press.
	EXPECT_EQ(App.GetPlayedSounds()[0].Sound, Style.HoveredSlateSound);
	EXPECT_EQ(App.GetPlayedSounds()[1].Sound, Style.PressedSlateSound);

	// The slot's layout and the button's colours reach the Slate button live.
	ContentSlot->SetPadding(FMargin(10.f));
	ContentSlot->SetHorizontalAlignment(HAlign_Left);
	Frame();
	// The slot padding is now 10 on each side: 100 + 20 + 4 = 124 and 40 + 20 + 4 = 64.
	EXPECT_EQ(Button->GetCachedGeometry().GetLocalSize(), FVector2D(124, 64));
	// Button at 50, style padding 2 and slot padding 10 give 62 on both axes.
	EXPECT_EQ(Content->GetCachedGeometry().GetAbsolutePosition(), FVector2D(62, 62));
	Button->SetBackgroundColor(FLinearColor::Red);
	const TSharedPtr<SButton> Slate = std::static_pointer_cast<SButton>(Button->GetCachedWidget());
	EXPECT_EQ(Slate->GetBorderBackgroundColor(), FSlateColor(FLinearColor::Red));

	// Disabled: nothing is pressed or clicked.
	Button->SetIsEnabled(false);
	App.ProcessMouseButtonDownEvent(Mouse(Inside));
	App.ProcessMouseButtonUpEvent(Mouse(Inside, false));
	// The pointer was last outside the button, so the press at Inside is what brings it back over
	// it and causes this line.
	EXPECT_THAT(Listener->Take(), ElementsAre("Hovered")) << "hover is still told";
	EXPECT_FALSE(Button->IsPressed());

	// The focusable option is read when the Slate button is built.
	UButton* PointerOnly = Make<UButton>();
	// Has to be set before TakeWidget, since the Slate button takes the option when it is built.
	PointerOnly->IsFocusable = false;
	EXPECT_FALSE(PointerOnly->TakeWidget()->SupportsKeyboardFocus());
	EXPECT_TRUE(Make<UButton>()->TakeWidget()->SupportsKeyboardFocus());
}

TEST_F(UMGWidgetTest, CanvasSlotsPlaceTheirChildrenByAnchorsOffsetsAndAlignment)
{
	struct FCase
	{
		const char* Name;
		FAnchors Anchors;
		FMargin Offsets;
		FVector2D Alignment;
		bool bAutoSize;
		FSlateRect Expected;
	};
	// Expected edges in the 400 x 300 window. Bottom right: the pivot is at (390, 290), and a size
	// of 50 x 20 leads back to (340, 270). Stretched: the four offsets are insets and the
	// alignment plays no part. Bottom strip: stretched across, but a position and size vertically,
	// so it starts at 300 - 30 = 270 and is 30 high. Its own size: the 999s are ignored, and the
	// 33 x 44 child ends at 7 + 33 = 40 and 8 + 44 = 52.
	const FCase Cases[] = {
		{"top left", FAnchors(0, 0), FMargin(10, 20, 100, 30), FVector2D(0, 0), false, FSlateRect(10, 20, 110, 50)},
		{"bottom right, pivot at its corner", FAnchors(1, 1), FMargin(-10, -10, 50, 20), FVector2D(1, 1), false, FSlateRect(340, 270, 390, 290)},
		{"centred", FAnchors(0.5f, 0.5f), FMargin(0, 0, 80, 40), FVector2D(0.5, 0.5), false, FSlateRect(160, 130, 240, 170)},
		{"stretched, inset", FAnchors(0, 0, 1, 1), FMargin(5), FVector2D(0.5, 0.5), false, FSlateRect(5, 5, 395, 295)},
		{"bottom strip", FAnchors(0, 1, 1, 1), FMargin(0, -30, 0, 30), FVector2D(0, 0), false, FSlateRect(0, 270, 400, 300)},
		{"its own size", FAnchors(0, 0), FMargin(7, 8, 999, 999), FVector2D(0, 0), true, FSlateRect(7, 8, 40, 52)},
	};
	UCanvasPanel* Canvas = Make<UCanvasPanel>();
	TArray<UWidget*> Children;
	for (const FCase& C : Cases)
	{
		// The spacer's size matters only for the auto-sized case; the other slots set their
		// child's size themselves.
		USpacer* Child = Spacer(FVector2D(33, 44));
		UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Child);
		FAnchorData Layout;
		Layout.Anchors = C.Anchors;
		Layout.Offsets = C.Offsets;
		Layout.Alignment = C.Alignment;
		Slot->SetLayout(Layout);
		Slot->SetAutoSize(C.bAutoSize);
		// Children keeps the order of Cases, so one index serves both below.
		Children.push_back(Child);
	}
	Show(Canvas);
	for (size_t I = 0; I < Children.size(); ++I)
	{
		EXPECT_EQ(Rect(Children[I]), Cases[I].Expected) << Cases[I].Name;
	}

	// Live changes, and the layout kept across a rebuild.
	UCanvasPanelSlot* First = Cast<UCanvasPanelSlot>(Children[0]->Slot);
	// With point anchors, position and size set the two halves of the offsets: 30 + 60 = 90 and 40
	// + 10 = 50.
	First->SetPosition(FVector2D(30, 40));
	First->SetSize(FVector2D(60, 10));
	Frame();
	EXPECT_EQ(Rect(Children[0]), FSlateRect(30, 40, 90, 50));
	Canvas->ReleaseSlateResources(true);
	// The window still holds the old Slate canvas, so the newly built one has to be put in its
	// place.
	FSlateApplication::Get().GetTopLevelWindows()[0]->SetContent(Canvas->TakeWidget());
	Frame();
	EXPECT_EQ(Rect(Children[0]), FSlateRect(30, 40, 90, 50));
	EXPECT_EQ(Rect(Children[2]), Cases[2].Expected);
	EXPECT_TRUE(Canvas->RemoveChild(Children[1]));
	// Six cases were added and one child removed.
	EXPECT_EQ(Canvas->GetCanvasWidget()->NumSlots(), 5);
}

TEST_F(UMGWidgetTest, AHigherCanvasZOrderDrawsAndHitsAbove)
{
	UCanvasPanel* Canvas = Make<UCanvasPanel>();
	UImage* Below = Make<UImage>();
	UImage* Above = Make<UImage>();
	Below->SetColorAndOpacity(FLinearColor::Red);
	Above->SetColorAndOpacity(FLinearColor::Blue);
	// Above is added first, so at equal Z order it starts out underneath; its name describes the
	// end of the test.
	UCanvasPanelSlot* AboveSlot = Canvas->AddChildToCanvas(Above);
	Canvas->AddChildToCanvas(Below);
	Show(Canvas);
	auto TopAt = [](FVector2D At) { return FSlateApplication::Get().LocateWindowUnderMouse(At).GetLastWidget().Widget; };
	EXPECT_EQ(TopAt(FVector2D(20, 10)), Below->GetCachedWidget()) << "same Z order: the later child is on top";
	AboveSlot->SetZOrder(1);
	// The probe reads the arrangement of the last frame, so the new order needs a frame to take
	// effect.
	Frame();
	EXPECT_EQ(TopAt(FVector2D(20, 10)), Above->GetCachedWidget());
	EXPECT_EQ(Cast<UCanvasPanelSlot>(Above->Slot)->GetZOrder(), 1);
}

TEST_F(UMGWidgetTest, ARemovedChildReleasesTheSlateWidgetsOfItsWholeSubtreeAndBuildsAnewWhenAddedAgain)
{
	UOverlay* Root = Make<UOverlay>();
	UVerticalBox* Column = Make<UVerticalBox>();
	USpacer* Leaf = Spacer(FVector2D(10, 10));
	Column->AddChild(Leaf);
	Root->AddChild(Column);
	Show(Root);
	// Weak pointers, because shared ones held by the test would themselves keep the Slate widgets
	// alive and defeat the checks.
	const TWeakPtr<SWidget> ColumnSlate = Column->GetCachedWidget();
	const TWeakPtr<SWidget> LeafSlate = Leaf->GetCachedWidget();
	ASSERT_TRUE(ColumnSlate.IsValid() && LeafSlate.IsValid());

	ASSERT_TRUE(Root->RemoveChild(Column));
	Frame();
	EXPECT_FALSE(ColumnSlate.IsValid()) << "the removed child keeps no Slate widget";
	EXPECT_FALSE(LeafSlate.IsValid()) << "nor do the widgets inside it";
	// The leaf was never removed from Column, so its release shows that the subtree is walked.
	EXPECT_EQ(Leaf->GetCachedWidget(), nullptr);

	// Root is still on screen, so adding the child is enough to have its Slate widgets built by
	// the next frame.
	Root->AddChild(Column);
	Frame();
	ASSERT_NE(Leaf->GetCachedWidget(), nullptr);
	EXPECT_EQ(Column->GetDesiredSize(), FVector2D(10, 10)) << "built and shown again";
}

TEST_F(UMGWidgetTest, ExplicitNavigationFindsAWidgetBuiltLaterInTheSamePassAndAgainAfterARebuild)
{
	UOverlay* Root = Make<UOverlay>();
	UVerticalBox* Column = Make<UVerticalBox>();
	USpacer* Rows[] = {Spacer(FVector2D(10, 10)), Spacer(FVector2D(10, 10)), Spacer(FVector2D(10, 10))};
	for (USpacer* Row : Rows)
	{
		Column->AddChild(Row);
	}
	// Set before any Slate widget exists, as a list does that builds its rows first: each row names the next.
	for (int32 Index = 0; Index < 3; ++Index)
	{
		// The clamping makes the ends point at themselves: the first row leads up to row 0 and the
		// last down to row 2. Going down, each earlier row names one whose Slate widget is built
		// after its own.
		Rows[Index]->SetNavigationRuleExplicit(EUINavigation::Up, Rows[FMath::Max(Index - 1, 0)]);
		Rows[Index]->SetNavigationRuleExplicit(EUINavigation::Down, Rows[FMath::Min(Index + 1, 2)]);
	}
	Root->AddChild(Column);
	// Compares each rule's recipient with the Slate widget the row has now. After a rebuild, a
	// link left on an old widget would fail here.
	const auto ExpectLinked = [&Rows](const char* When) {
		for (int32 Index = 0; Index < 3; ++Index)
		{
			const TSharedPtr<SWidget> Slate = Rows[Index]->GetCachedWidget();
			// Inside the lambda this ends only the lambda, not the test; it guards the use of
			// Slate below.
			ASSERT_TRUE(Slate) << When;
			const FNavigationMetaData& Navigation = Slate->GetNavigationMetaData();
			EXPECT_EQ(Navigation.Rules[size_t(EUINavigation::Down)].BoundaryRule, EUINavigationRule::Explicit) << When;
			EXPECT_EQ(Navigation.Rules[size_t(EUINavigation::Down)].FocusRecipient.Pin(), Rows[FMath::Min(Index + 1, 2)]->GetCachedWidget())
				<< When << ": row " << Index << " leads down to the next row's Slate widget";
			EXPECT_EQ(Navigation.Rules[size_t(EUINavigation::Up)].FocusRecipient.Pin(), Rows[FMath::Max(Index - 1, 0)]->GetCachedWidget())
				<< When << ": row " << Index;
		}
	};
	Show(Root);
	ExpectLinked("first build");

	// Taken off and put back (a screen covered and shown again): every row is built anew.
	ASSERT_TRUE(Root->RemoveChild(Column));
	// A frame between removal and return lets the first set of Slate widgets go before the second
	// is built.
	Frame();
	Root->AddChild(Column);
	Frame();
	ExpectLinked("rebuilt");
}

TEST_F(UMGWidgetTest, TheSwitcherShowsItsActiveChildOnly)
{
	UWidgetSwitcher* Switcher = Make<UWidgetSwitcher>();
	USpacer* A = Spacer(FVector2D(10, 10));
	USpacer* B = Spacer(FVector2D(20, 20));
	USpacer* C = Spacer(FVector2D(30, 30));
	// The casts give the braced list one element type, which the loop needs.
	for (UWidget* W : {static_cast<UWidget*>(A), static_cast<UWidget*>(B), static_cast<UWidget*>(C)})
	{
		Switcher->AddChild(W);
	}
	// Set before the Slate switcher exists, so the index must be kept until Show builds it.
	Switcher->SetActiveWidgetIndex(1);
	Show(Switcher);
	EXPECT_EQ(Switcher->GetActiveWidget(), B);
	// Only the active child counts for the size; the largest child would have given 30 x 30.
	EXPECT_EQ(Switcher->GetDesiredSize(), FVector2D(20, 20));
	Switcher->SetActiveWidget(C);
	EXPECT_EQ(Switcher->GetActiveWidgetIndex(), 2);
	Switcher->SetActiveWidget(Spacer(FVector2D(1, 1)));
	EXPECT_EQ(Switcher->GetActiveWidgetIndex(), 2) << "not a child: nothing changes";
	Switcher->SetActiveWidgetIndex(7);
	// Three children are present, so 7 ends up as the last index, 2.
	EXPECT_EQ(Switcher->GetActiveWidget(), C) << "an index past the end shows the last child";
	Switcher->RemoveChild(C);
	// With C gone two children remain, and index 1 is the last one left.
	EXPECT_EQ(Switcher->GetActiveWidget(), B) << "the shown child left: the one before shows";
	EXPECT_EQ(Switcher->GetNumWidgets(), 2);
	EXPECT_EQ(Switcher->GetWidgetAtIndex(0), A);
}

TEST_F(UMGWidgetTest, TheScaleBoxScalesItsContentAsItsStretchSays)
{
	struct FCase
	{
		EStretch Stretch;
		EStretchDirection Direction;
		float UserScale;
		FVector2D DrawnSize;
	};
	// The content is 100 x 50 in a 400 x 300 window, so the ratios are 4 across and 6 down. Fit
	// takes the smaller, giving 400 x 200; fill takes the larger, giving 600 x 300, wider than the
	// window. DownOnly never enlarges, so the factor 4 becomes 1.
	const FCase Cases[] = {
		{EStretch::ScaleToFit, EStretchDirection::Both, 1.f, FVector2D(400, 200)},
		{EStretch::ScaleToFill, EStretchDirection::Both, 1.f, FVector2D(600, 300)},
		{EStretch::ScaleToFit, EStretchDirection::DownOnly, 1.f, FVector2D(100, 50)},
		{EStretch::UserSpecified, EStretchDirection::Both, 0.5f, FVector2D(50, 25)},
		{EStretch::None, EStretchDirection::Both, 1.f, FVector2D(100, 50)},
	};
	UScaleBox* Box = Make<UScaleBox>();
	USpacer* Content = Spacer(FVector2D(100, 50));
	EXPECT_TRUE(Cast<UScaleBoxSlot>(Box->SetContent(Content)));
	Show(Box);
	for (const FCase& C : Cases)
	{
		// One box goes through the cases in turn, so all three settings are assigned each time and
		// nothing carries over.
		Box->SetStretch(C.Stretch);
		Box->SetStretchDirection(C.Direction);
		Box->SetUserSpecifiedScale(C.UserScale);
		Frame();
		const FSlateRect R = Rect(Content);
		EXPECT_EQ(R.GetSize(), C.DrawnSize) << "stretch " << int(C.Stretch);
		// The centre holds even for the fill case, which spills 100 over on the left and on the
		// right.
		EXPECT_EQ(R.GetCenter(), FVector2D(200, 150)) << "centred by the slot";
	}
}

TEST_F(UMGWidgetTest, ANamedSlotShowsWhatFillsIt)
{
	UNamedSlot* Slot = Make<UNamedSlot>();
	Show(Slot);
	EXPECT_EQ(Slot->GetDesiredSize(), FVector2D(0, 0)) << "empty";
	USpacer* Part = Spacer(FVector2D(40, 30));
	// Set while the slot is already shown, so the part must appear without a rebuild of the
	// window.
	Slot->SetContent(Part);
	Frame();
	EXPECT_EQ(Slot->GetContent(), Part);
	EXPECT_EQ(Slot->GetDesiredSize(), FVector2D(40, 30));
	// The desired size is still 40 x 30; the default slot alignment stretches the part over the
	// window.
	EXPECT_EQ(Rect(Part).GetSize(), FVector2D(400, 300)) << "the part fills the slot";
	USpacer* Other = Spacer(FVector2D(10, 10));
	Slot->SetContent(Other);
	Frame();
	// Setting new content detaches the old part rather than adding beside it.
	EXPECT_FALSE(Part->GetParent());
	EXPECT_EQ(Slot->GetDesiredSize(), FVector2D(10, 10));
	Slot->ClearChildren();
	Frame();
	EXPECT_EQ(Slot->GetDesiredSize(), FVector2D(0, 0));
}

TEST_F(UMGWidgetTest, EditableTextPassesTextAndEventsThrough)
{
	UTestWidgetEventListener* Listener = Make<UTestWidgetEventListener>();
	UEditableText* Edit = Make<UEditableText>();
	Edit->SetText(FText::FromString("ab"));
	Edit->SetHintText(FText::FromString("Name"));
	Edit->OnTextChanged.AddDynamic(Listener, &UTestWidgetEventListener::HandleTextChanged);
	Edit->OnTextCommitted.AddDynamic(Listener, &UTestWidgetEventListener::HandleTextCommitted);
	EXPECT_EQ(Edit->GetText().ToString(), "ab") << "kept before the Slate widget exists";
	Show(Edit);
	FSlateApplication& App = FSlateApplication::Get();
	// Key and character events go to the focused widget, so without this step the typing below
	// would not reach the field.
	ASSERT_TRUE(App.SetUserFocus(0, Edit->GetCachedWidget()));
	App.ProcessKeyCharEvent(FCharacterEvent('c', FModifierKeysState(), 0, false));
	App.ProcessKeyDownEvent(FKeyEvent(EKeys::Enter, FModifierKeysState(), 0, false, 0, 0));
	// The character is appended to "ab" and reported at once; Enter then commits the text without
	// another change event.
	EXPECT_THAT(Listener->Take(), ElementsAre("Changed:abc", "Committed:abc@Enter"));
	EXPECT_EQ(Edit->Text.ToString(), "abc");

	Edit->SetIsReadOnly(true);
	App.ProcessKeyCharEvent(FCharacterEvent('d', FModifierKeysState(), 0, false));
	EXPECT_THAT(Listener->Take(), IsEmpty()) << "read only";
	// Read only stops typing, not SetText from code.
	Edit->SetText(FText::FromString("set"));
	EXPECT_EQ(Edit->GetText().ToString(), "set");
	Edit->ReleaseSlateResources(true);
	EXPECT_EQ(Edit->GetText().ToString(), "set") << "the stored text outlives the Slate widget";
}
} // namespace
