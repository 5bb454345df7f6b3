// The screen condition (open or closed at Begin and on stack events, a screen
// under another counting as open) and the widget-path target: the fallback
// order of a path with its hints, the look-ups by kind, a row scrolled out of
// view with its scroll box and the focused row's content rectangles.

#include "Guide/NorvaLabScreenCondition.h"
#include "Guide/NorvaLabWidgetPathTarget.h"
#include "Guide/PathTestTypes.h"

#include "Blueprint/WidgetTree.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "GameWindowFacts.h"
#include "Navigation/NorvaSettingsCoreUICategoryNav.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Theme/ThemeTestSupport.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/NorvaSettingsCoreUIPrompt.h"

#include <gtest/gtest.h>

namespace
{
class FWidgetPathTest : public ThemeTesting::FThemeEngineTest
{
protected:
	void SetUp() override
	{
		FThemeEngineTest::SetUp();
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(1920.0, 1080.0));
		FSlateApplication::Create();
		ASSERT_TRUE(Loop.Init());
		Player = Loop.GetGameInstance()->GetFirstGamePlayer();
		Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
		ASSERT_NE(Stack, nullptr);
	}
	void TearDown() override
	{
		if (Condition)
		{
			Condition->End();
			Condition.Reset();
		}
		FThemeEngineTest::TearDown();
		FSlateApplication::Shutdown();
	}

	template <class T>
	T* Push()
	{
		T* Screen = Cast<T>(Stack->PushScreen(T::StaticClass()));
		Tick();
		return Screen;
	}
	void Tick(int32 Frames = 3)
	{
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			Loop.Tick(0.0);
		}
	}
	/** Begins a condition the way the guide does. */
	UNorvaLabScreenCondition* Begin(UClass* ScreenClass, bool bWhenClosed)
	{
		if (Condition)
		{
			Condition->End();
		}
		Condition.Reset(NewObject<UNorvaLabScreenCondition>());
		Condition->Screen = ScreenClass;
		Condition->bWhenClosed = bWhenClosed;
		Condition->bBegun = true;
		FNorvaLabConditionContext Context;
		Context.Player = Player;
		Condition->Begin(Context);
		return Condition.Get();
	}
	static FNorvaLabWidgetPart Part(UClass* Screen, ENorvaLabWidgetPartKind Kind, const char* Name, const char* Hint = "", bool bDim = false)
	{
		FNorvaLabWidgetPart Made;
		Made.Screen = Screen;
		Made.Kind = Kind;
		Made.Name = FName(Name);
		Made.Hint = FText::FromString(Hint);
		Made.bDim = bDim;
		return Made;
	}
	bool Resolve(const TArray<FNorvaLabWidgetPart>& Parts, FNorvaLabTargetPlacement& Placement) const
	{
		return UNorvaLabWidgetPathTarget::ResolveParts(Parts, Player, Placement);
	}
	static FSlateRect RectOf(const UWidget* Widget)
	{
		FSlateRect Rect;
		EXPECT_TRUE(GetAbsoluteRect(Widget, Rect));
		return Rect;
	}
	static void ExpectRect(const FSlateRect& Actual, const FSlateRect& Expected, const char* What)
	{
		EXPECT_NEAR(Actual.Left, Expected.Left, 0.01) << What;
		EXPECT_NEAR(Actual.Top, Expected.Top, 0.01) << What;
		EXPECT_NEAR(Actual.Right, Expected.Right, 0.01) << What;
		EXPECT_NEAR(Actual.Bottom, Expected.Bottom, 0.01) << What;
	}

	ULocalPlayer* Player = nullptr;
	UNorvaSettingsCoreUIStackSubsystem* Stack = nullptr;
	TStrongObjectPtr<UNorvaLabScreenCondition> Condition;
};

TEST_F(FWidgetPathTest, ScreenConditionIsJudgedAtBeginAndOnEveryStackEvent)
{
	// Open at Begin, the wanted state at once.
	UPathTestScreen* Screen = Push<UPathTestScreen>();
	EXPECT_TRUE(Begin(UPathTestScreen::StaticClass(), false)->bReached);
	EXPECT_FALSE(Begin(UPathTestScreen::StaticClass(), true)->bReached) << "open while waiting for it to close";
	EXPECT_TRUE(Condition->GetStatusText().EndsWith(" is open, waiting for it to close")) << *Condition->GetStatusText();

	// Covered by another screen it is still open: waiting for it to close goes on.
	Push<UPathTestOtherScreen>();
	EXPECT_FALSE(Condition->bReached);
	EXPECT_TRUE(Begin(UPathTestScreen::StaticClass(), false)->bReached) << "a screen under another counts as open";

	// Waiting for it to close: reached when it leaves, on the closed event.
	Begin(UPathTestScreen::StaticClass(), true);
	Screen->RemoveFromStack();
	Tick();
	EXPECT_TRUE(Condition->bReached);

	// Closed at Begin: waiting for it to open is reached by the opened event, and only while bound.
	EXPECT_TRUE(Begin(UPathTestScreen::StaticClass(), true)->bReached) << "not open at Begin";
	Begin(UPathTestScreen::StaticClass(), false);
	EXPECT_FALSE(Condition->bReached);
	Condition->End();
	Push<UPathTestScreen>();
	EXPECT_FALSE(Condition->bReached) << "ended: the stack's events are no longer heard";
	Stack->CloseAllScreens();
	Tick();
	Begin(UPathTestScreen::StaticClass(), false);
	Push<UPathTestScreen>();
	EXPECT_TRUE(Condition->bReached);

	// An unset screen never is, either way, and shows an empty path.
	EXPECT_FALSE(Begin(nullptr, true)->bReached);
	EXPECT_EQ(Condition->GetStatusText(), FString(" is closed, waiting for it to close"));
}

TEST_F(FWidgetPathTest, PathFallsBackToTheDeepestPartOnScreenWithItsHint)
{
	const TArray<FNorvaLabWidgetPart> Path = {Part(UPathTestMenu::StaticClass(), ENorvaLabWidgetPartKind::MenuEntry, "Look", "Open Look."),
		Part(UPathTestScreen::StaticClass(), ENorvaLabWidgetPartKind::Part, "ListBox", "Last hint")};

	// Nothing open: no target, the first part's hint.
	FNorvaLabTargetPlacement Placement;
	EXPECT_FALSE(Resolve(Path, Placement));
	EXPECT_EQ(Placement.Kind, ENorvaLabTargetKind::None);
	EXPECT_EQ(Placement.Hint.ToString(), FString("Open Look."));

	// The menu only: its entry, labelled by the entry, with the hint towards the next part.
	UPathTestMenu* Menu = Push<UPathTestMenu>();
	Placement = FNorvaLabTargetPlacement();
	EXPECT_TRUE(Resolve(Path, Placement));
	EXPECT_EQ(Placement.Kind, ENorvaLabTargetKind::Interface);
	ExpectRect(Placement.InterfacePlacement.Rect, RectOf(Menu->GetEntryWidgets()[0]), "the entry");
	EXPECT_EQ(Placement.Label.ToString(), FString("Look Entry"));
	EXPECT_EQ(Placement.Hint.ToString(), FString("Open Look."));

	// The screen of the last part on top (the menu is hidden under it): the last part, no hint.
	UPathTestScreen* Screen = Push<UPathTestScreen>();
	Placement = FNorvaLabTargetPlacement();
	EXPECT_TRUE(Resolve(Path, Placement));
	ExpectRect(Placement.InterfacePlacement.Rect, RectOf(Screen->WidgetTree->FindWidget(FName("ListBox"))), "the last part");
	EXPECT_TRUE(Placement.Hint.IsEmpty());
	EXPECT_TRUE(Placement.Label.IsEmpty()) << "a plain widget has no label of its own";
	EXPECT_FALSE(Placement.InterfacePlacement.bDim);

	// Dimmed: the screen's own rectangle is the region.
	TArray<FNorvaLabWidgetPart> Dimmed = Path;
	Dimmed[1].bDim = true;
	Dimmed[1].Label = FText::FromString("The list");
	EXPECT_TRUE(Resolve(Dimmed, Placement));
	EXPECT_TRUE(Placement.InterfacePlacement.bDim);
	ExpectRect(Placement.InterfacePlacement.DimRect, RectOf(Screen), "the screen");
	EXPECT_EQ(Placement.Label.ToString(), FString("The list"));

	// No parts, or no player: false, the placement untouched.
	FNorvaLabTargetPlacement Untouched;
	Untouched.Hint = FText::FromString("kept");
	EXPECT_FALSE(Resolve({}, Untouched));
	EXPECT_FALSE(UNorvaLabWidgetPathTarget::ResolveParts(Path, nullptr, Untouched));
	EXPECT_EQ(Untouched.Hint.ToString(), FString("kept"));
}

TEST_F(FWidgetPathTest, PartsAreFoundByTheirKindOnlyWhileShown)
{
	UPathTestCategoryScreen* Settings = Push<UPathTestCategoryScreen>();
	ASSERT_TRUE(Settings->ActiveNavigation);
	UClass* Category = UPathTestCategoryScreen::StaticClass();

	// A category: its navigation item at the category's index, labelled with the category's name.
	const FNorvaLabWidgetPart Video = Part(Category, ENorvaLabWidgetPartKind::Category, "Video");
	UWidget* Item = FindPartWidget(Video, Player);
	ASSERT_NE(Item, nullptr);
	EXPECT_NE(Item, FindPartWidget(Part(Category, ENorvaLabWidgetPartKind::Category, "Audio"), Player));
	EXPECT_EQ(GetPartLabel(Video, Player, Item).ToString(), FString("Video Settings"));
	EXPECT_EQ(FindPartWidget(Part(Category, ENorvaLabWidgetPartKind::Category, "Gameplay"), Player), nullptr);

	// A row of the shown category, labelled with its name; a row of another category is not listed.
	const FNorvaLabWidgetPart Row = Part(Category, ENorvaLabWidgetPartKind::Row, "Audio.1");
	UWidget* RowWidget = FindPartWidget(Row, Player);
	ASSERT_NE(RowWidget, nullptr);
	EXPECT_EQ(RowWidget, Settings->FindRow(FName("Audio.1")));
	EXPECT_EQ(GetPartLabel(Row, Player, RowWidget).ToString(), FString("Audio.1"));
	EXPECT_EQ(FindPartWidget(Part(Category, ENorvaLabWidgetPartKind::Row, "Video.1"), Player), nullptr);

	// A category screen dims the parts of its layout.
	FSlateRect Dim;
	EXPECT_TRUE(GetPartDimRect(Row, Player, Dim));
	EXPECT_GT(Dim.Right - Dim.Left, 0.f);

	// On a plain screen: rows by row id, prompts by prompt id, parts by widget name.
	UPathTestScreen* Screen = Push<UPathTestScreen>();
	UClass* Plain = UPathTestScreen::StaticClass();
	EXPECT_EQ(FindPartWidget(Part(Plain, ENorvaLabWidgetPartKind::Row, "Row1"), Player), Screen->Rows[1]);
	EXPECT_EQ(FindPartWidget(Part(Plain, ENorvaLabWidgetPartKind::Prompt, "Apply"), Player), Screen->Prompts->FindPrompt(FName("Apply")));
	EXPECT_EQ(FindPartWidget(Part(Plain, ENorvaLabWidgetPartKind::Prompt, "Back"), Player), nullptr);
	EXPECT_EQ(FindPartWidget(Part(Plain, ENorvaLabWidgetPartKind::Part, "Prompts"), Player), Screen->Prompts);
	EXPECT_EQ(FindPartWidget(Part(Plain, ENorvaLabWidgetPartKind::MenuEntry, "Look"), Player), nullptr) << "not a menu";

	// The category screen under it is hidden now: nothing of it is found, though it is open.
	EXPECT_EQ(FindPartWidget(Video, Player), nullptr);

	// A collapsed widget is not shown.
	Screen->Prompts->SetVisibility(ESlateVisibility::Collapsed);
	Tick();
	EXPECT_EQ(FindPartWidget(Part(Plain, ENorvaLabWidgetPartKind::Prompt, "Apply"), Player), nullptr);
}

TEST_F(FWidgetPathTest, RowScrolledOutOfViewPointsAtItsScrollBox)
{
	UPathTestScreen* Screen = Push<UPathTestScreen>();
	ASSERT_GT(Screen->Rows[0]->GetDesiredSize().Y * 10.0, 300.0) << "the rows must not fit the list";
	Screen->Rows[1]->SetFocus();
	Tick();
	ASSERT_TRUE(Screen->Rows[1]->bHasFocus);

	// Below the visible part: clipped below, the scroll box's rectangle, no dim even when asked.
	const TArray<FNorvaLabWidgetPart> Last = {Part(UPathTestScreen::StaticClass(), ENorvaLabWidgetPartKind::Row, "Row9", "", true)};
	FNorvaLabTargetPlacement Placement;
	EXPECT_TRUE(Resolve(Last, Placement));
	const FNorvaLabInterfacePlacement& Interface = Placement.InterfacePlacement;
	EXPECT_EQ(Placement.Kind, ENorvaLabTargetKind::Interface);
	EXPECT_TRUE(Interface.bClipped);
	EXPECT_TRUE(Interface.bBelow);
	EXPECT_FALSE(Interface.bDim);
	ExpectRect(Interface.ScrollRect, RectOf(Screen->List), "the scroll box");
	EXPECT_EQ(Interface.Rect.Left, -1.f) << "a clipped target has no rectangle";

	// The focused row and the rectangles of its texts: centred and right-justified texts only as wide as the text.
	EXPECT_TRUE(Interface.bHasFocusedRow);
	ExpectRect(Interface.FocusedRowRect, RectOf(Screen->Rows[1]), "the focused row");
	for (const char* Name : {"Centred", "Right"})
	{
		const UWidget* Text = Screen->Rows[1]->WidgetTree->FindWidget(FName(Name));
		const FSlateRect Box = RectOf(Text);
		const float Width = float(Text->GetDesiredSize().X);
		ASSERT_GT(Box.Right - Box.Left, Width + 10.f) << "the text must be narrower than its widget";
		const float Left = FString(Name) == "Centred" ? Box.Left + (Box.Right - Box.Left - Width) * 0.5f : Box.Right - Width;
		const FSlateRect Expected(Left, Box.Top, Left + Width, Box.Bottom);
		const bool bListed = Interface.ContentRects.ContainsByPredicate([&Expected](const FSlateRect& Rect) {
			return FMath::Abs(Rect.Left - Expected.Left) < 0.01f && FMath::Abs(Rect.Right - Expected.Right) < 0.01f
				&& FMath::Abs(Rect.Top - Expected.Top) < 0.01f && FMath::Abs(Rect.Bottom - Expected.Bottom) < 0.01f;
		});
		EXPECT_TRUE(bListed) << Name;
	}

	// Scrolled to the end: the first row lies above; a row in view gets its own rectangle.
	Screen->List->SetScrollOffset(Screen->List->GetScrollOffsetOfEnd());
	Tick();
	const TArray<FNorvaLabWidgetPart> First = {Part(UPathTestScreen::StaticClass(), ENorvaLabWidgetPartKind::Row, "Row0")};
	Placement = FNorvaLabTargetPlacement();
	EXPECT_TRUE(Resolve(First, Placement));
	EXPECT_TRUE(Placement.InterfacePlacement.bClipped);
	EXPECT_FALSE(Placement.InterfacePlacement.bBelow);
	Placement = FNorvaLabTargetPlacement();
	EXPECT_TRUE(Resolve(Last, Placement));
	EXPECT_FALSE(Placement.InterfacePlacement.bClipped);
	ExpectRect(Placement.InterfacePlacement.Rect, RectOf(Screen->Rows[9]), "the last row in view");
	EXPECT_TRUE(Placement.InterfacePlacement.bDim);
}
} // namespace
