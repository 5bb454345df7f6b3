// The input tester: its rows from the player's mappings (keys in WASD
// order, one key as a glyph, mouse movement as "Mouse", the first gamepad
// key only, no touch keys, names as the engine shows them), each row's
// state and value, the scroll pacing, the trigger bars, the mouse cross and
// the tester action condition.

#include "Tester/NorvaLabInputTester.h"

#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Dock/NorvaLabDockSubsystem.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "Game/NorvaLabGameSettings.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "Menus/MenuTestFixture.h"
#include "Panel/NorvaLabPinIcon.h"
#include "Widgets/NorvaSettingsCoreUIProgressBar.h"
#include "Widgets/SWindow.h"
#include "Widgets/WidgetTestSupport.h"

namespace
{
// Fixture for the tests that need a player. StartPlayer comes first, since Map and the injected
// input go through the Input pointer it sets. Actions from MakeAction are then mapped with Map,
// and ShowTester builds the tester in a real window, so mappings a test wants to see as rows must
// be in place before that call. Tests then drive the tester by hand through UpdateRows, Update or
// ScrollRowIntoView instead of waiting for it to refresh. Held, Outer and Window keep the objects
// alive until TearDown.
class FInputTesterTest : public FMenuTest
{
protected:
	void StartPlayer()
	{
		ASSERT_TRUE(Start());
		Frames();
		Input = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player());
		ASSERT_TRUE(Input);
	}
	// The name must be unused within the test, because all its actions share one outer and a
	// second object of the same name there would clash with the first.
	UInputAction* MakeAction(const TCHAR* Name, EInputActionValueType Type)
	{
		// Each test's actions live in an outer of their own, so their names are free.
		if (!Outer)
		{
			Outer.Reset(NewObject<UInputMappingContext>());
		}
		UInputAction* Action = NewObject<UInputAction>(Outer.Get(), FName(Name));
		Action->ValueType = Type;
		// Nothing else here is sure to reference the new action, so without this strong pointer
		// garbage collection during Frames could take it.
		Held.Emplace(Action);
		return Action;
	}
	/** Only this context's mappings reach the player. */
	void Map(const TArray<TPair<UInputAction*, FKey>>& Mappings)
	{
		UInputMappingContext* Context = NewObject<UInputMappingContext>();
		Held.Emplace(Context);
		for (const TPair<UInputAction*, FKey>& Mapping : Mappings)
		{
			Context->MapKey(Mapping.Key, Mapping.Value);
		}
		// Clearing first drops the mappings the player started with, which would otherwise add
		// rows of their own. Forcing the change rebuilds the mappings at once, so a tester created
		// right after Map already sees them without a frame in between.
		Input->ClearAllMappings();
		FModifyContextOptions Now;
		Now.bForceImmediately = true;
		Input->AddMappingContext(Context, 0, Now);
	}
	UNorvaLabInputTester* ShowTester(const FVector2D& Size = FVector2D(1280.0, 720.0))
	{
		UNorvaLabInputTester* Tester = CreateWidget<UNorvaLabInputTester>(Controller());
		Held.Emplace(Tester);
		Window = SNew(SWindow).ClientSize(Size)[Tester->TakeWidget()];
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
		// One Slate tick lays the window out and paints it; before that the cached geometry the
		// tests read has no size.
		FSlateApplication::Get().Tick(0.f);
		return Tester;
	}
	UEnhancedPlayerInput* PlayerInput() const { return Cast<UEnhancedPlayerInput>(Controller()->PlayerInput); }

	void TearDown() override
	{
		if (Window)
		{
			// The window goes first because it holds the tester's Slate widget, then the strong
			// pointers are dropped, and only then does the base fixture tear down the player they
			// belonged to.
			FSlateApplication::Get().RequestDestroyWindow(Window.ToSharedRef());
			Window.Reset();
		}
		Held.Empty();
		Outer.Reset();
		FMenuTest::TearDown();
	}

	UEnhancedInputLocalPlayerSubsystem* Input = nullptr;
	TStrongObjectPtr<UObject> Outer;
	TArray<TStrongObjectPtr<UObject>> Held;
	TSharedPtr<SWindow> Window;
};

// Null, or a widget that is no text block, gives an empty string, so a wrong widget fails the
// comparison with a text instead of crashing the test.
FString TextOf(UWidget* Widget)
{
	const UTextBlock* Text = Cast<UTextBlock>(Widget);
	return Text ? Text->GetText().ToString() : FString();
}
} // namespace

TEST(InputTesterNames, KeysAndActionNamesAsThePlayerReadsThem)
{
	struct FKeysCase
	{
		TArray<FKey> Keys;
		FString Text;
	};
	// W, A, S and D come first in that order and the other keys follow, so E D Q W reads "W D E
	// Q". The two mouse axes merge into one "Mouse". A single ordinary key gives no text, even
	// when it is listed twice, because a row draws it as a glyph instead.
	const FKeysCase KeyCases[] = {
		{{EKeys::D, EKeys::S, EKeys::A, EKeys::W}, "W A S D"},
		{{EKeys::E, EKeys::D, EKeys::Q, EKeys::W}, "W D E Q"},
		{{EKeys::Mouse2D}, "Mouse"},
		{{EKeys::MouseX, EKeys::MouseY, EKeys::Q}, "Mouse Q"},
		{{EKeys::W}, ""},
		{{EKeys::W, EKeys::W}, ""},
	};
	for (const FKeysCase& Case : KeyCases)
	{
		FString Names;
		for (const FKey& Key : Case.Keys)
		{
			Names += Key.ToString() + " ";
		}
		EXPECT_EQ(UNorvaLabInputTester::KeysText(Case.Keys).ToString(), Case.Text) << *Names;
	}

	// In these cases only what follows the last underscore is left, whatever the case of the
	// prefix, and a capital inside the rest starts a new word: "ia_MoveForward" becomes "Move
	// Forward".
	const TPair<const TCHAR*, FString> NameCases[] = {
		{TEXT("IA_Move"), "Move"},
		{TEXT("ia_MoveForward"), "Move Forward"},
		{TEXT("IA_Player_Jump"), "Jump"},
		{TEXT("Crouch"), "Crouch"},
		{TEXT("IA__Sprint"), "Sprint"},
	};
	for (const TPair<const TCHAR*, FString>& Case : NameCases)
	{
		const TStrongObjectPtr<UObject> Outer(NewObject<UInputMappingContext>());
		const TStrongObjectPtr<UInputAction> Action(NewObject<UInputAction>(Outer.Get(), FName(Case.Key)));
		EXPECT_EQ(UNorvaLabInputTester::GetActionDisplayName(Action.Get()), Case.Value) << Case.Key;
	}
}

TEST_F(FInputTesterTest, ARowPerMappedActionWithItsKeysStateAndValue)
{
	StartPlayer();
	UInputAction* Move = MakeAction(TEXT("IA_Move"), EInputActionValueType::Axis2D);
	UInputAction* Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean);
	UInputAction* Look = MakeAction(TEXT("IA_Look"), EInputActionValueType::Axis2D);
	UInputAction* Zoom = MakeAction(TEXT("IA_Zoom"), EInputActionValueType::Axis1D);
	// The order is mixed on purpose: Move's keys arrive as D, S, A, W with Jump's between them,
	// and Jump's first mapping is a touch key. Rows must still come out as Move, Jump, Look, Zoom,
	// with one row for each action.
	Map({{Move, EKeys::D}, {Jump, EKeys::Touch1}, {Jump, EKeys::Gamepad_FaceButton_Bottom}, {Move, EKeys::S}, {Move, EKeys::A},
		{Move, EKeys::W}, {Jump, EKeys::SpaceBar}, {Jump, EKeys::Gamepad_FaceButton_Right}, {Look, EKeys::Mouse2D},
		{Zoom, EKeys::Gamepad_Right2D}});
	UNorvaLabInputTester* Tester = ShowTester();

	ASSERT_EQ(Tester->Rows.Num(), 4);
	const FNorvaLabTesterRow& MoveRow = Tester->Rows[0];
	const FNorvaLabTesterRow& JumpRow = Tester->Rows[1];
	const FNorvaLabTesterRow& LookRow = Tester->Rows[2];
	const FNorvaLabTesterRow& ZoomRow = Tester->Rows[3];
	EXPECT_EQ(MoveRow.Action.Get(), Move) << "in order of first appearance";
	EXPECT_EQ(JumpRow.Action.Get(), Jump);
	EXPECT_EQ(TextOf(MoveRow.NameText), "Move");

	// Several keys as words, one key as its glyph, then the first gamepad key only; touch keys never show.
	ASSERT_EQ(MoveRow.KeyBox->GetChildrenCount(), 1);
	EXPECT_EQ(TextOf(MoveRow.KeyBox->GetChildAt(0)), "W A S D");
	ASSERT_EQ(JumpRow.KeyBox->GetChildrenCount(), 2);
	const UNorvaSettingsCoreUIGlyph* JumpKey = Cast<UNorvaSettingsCoreUIGlyph>(JumpRow.KeyBox->GetChildAt(0));
	const UNorvaSettingsCoreUIGlyph* JumpPad = Cast<UNorvaSettingsCoreUIGlyph>(JumpRow.KeyBox->GetChildAt(1));
	ASSERT_TRUE(JumpKey && JumpPad);
	EXPECT_EQ(JumpKey->Key, EKeys::SpaceBar);
	EXPECT_EQ(JumpPad->Key, EKeys::Gamepad_FaceButton_Bottom);
	// The gap of 8 separates the pad glyph from the keyboard part before it; Zoom below has no
	// keyboard part, so its glyph starts at 0.
	EXPECT_EQ(Cast<UHorizontalBoxSlot>(JumpRow.KeyBox->GetChildAt(1)->Slot)->Padding.Left, 8.f);
	EXPECT_EQ(TextOf(LookRow.KeyBox->GetChildAt(0)), "Mouse");
	ASSERT_EQ(ZoomRow.KeyBox->GetChildrenCount(), 1);
	EXPECT_EQ(Cast<UHorizontalBoxSlot>(ZoomRow.KeyBox->GetChildAt(0)->Slot)->Padding.Left, 0.f) << "a pad key alone";

	// A value line only for actions that are not bools; at rest every value is 0.
	EXPECT_EQ(JumpRow.ValueText, nullptr);
	ASSERT_TRUE(MoveRow.ValueText && ZoomRow.ValueText);
	EXPECT_EQ(TextOf(MoveRow.ValueText), "0.00, 0.00");
	EXPECT_EQ(TextOf(ZoomRow.ValueText), "0.00");
	// Move, Look and Zoom have a value line and Jump, a bool, has none: 24 + 6 = 30 widgets.
	EXPECT_EQ(Tester->RowWidgets.Num(), 4 * 6 + 3 * 2) << "six widgets a row, two more with a value line";
	EXPECT_EQ(TextOf(MoveRow.StateText), "");
	EXPECT_EQ(MoveRow.Pin->Shape, ENorvaLabCardShape::IdleRing);

	// Active while the action triggers: "On", the value (a tiny component shows as 0.00), the active dot.
	Input->InjectInputForAction(Move, FInputActionValue(FVector2D(0.004, -0.5)), {}, {});
	Input->InjectInputForAction(Zoom, FInputActionValue(0.25f), {}, {});
	// The injected values reach the actions only when the player's input is processed, so a frame
	// has to pass before UpdateRows can read them.
	Frames(1);
	Tester->UpdateRows();
	EXPECT_TRUE(Tester->Rows[0].bActive);
	EXPECT_FALSE(Tester->Rows[1].bActive);
	EXPECT_EQ(TextOf(Tester->Rows[0].StateText), "On");
	EXPECT_EQ(TextOf(Tester->Rows[0].ValueStateText), "On");
	EXPECT_EQ(TextOf(Tester->Rows[0].ValueText), "0.00, -0.50");
	EXPECT_EQ(TextOf(Tester->Rows[3].ValueText), "0.25");
	EXPECT_EQ(Tester->Rows[0].Pin->Shape, ENorvaLabCardShape::ActiveDot);
	// An injection lasts for one frame. After the next one, with nothing injected, the row must
	// fall back to its resting texts.
	Frames(1);
	Tester->UpdateRows();
	EXPECT_FALSE(Tester->Rows[0].bActive);
	EXPECT_EQ(TextOf(Tester->Rows[0].ValueText), "0.00, 0.00");
	EXPECT_EQ(TextOf(Tester->Rows[0].StateText), "");
	EXPECT_EQ(TextOf(Tester->DeviceText), "Keyboard and mouse");
}

TEST_F(FInputTesterTest, RowsScrollIntoViewAtMostTwiceASecond)
{
	StartPlayer();
	TArray<TPair<UInputAction*, FKey>> Mappings;
	const FKey Keys[] = {EKeys::A, EKeys::B, EKeys::C, EKeys::D, EKeys::E, EKeys::F, EKeys::G, EKeys::H, EKeys::I, EKeys::J, EKeys::K,
		EKeys::L, EKeys::M, EKeys::N, EKeys::O, EKeys::P, EKeys::Q, EKeys::R, EKeys::S, EKeys::T};
	for (int32 Index = 0; Index < UE_ARRAY_COUNT(Keys); ++Index)
	{
		Mappings.Add({MakeAction(*FString::Printf("IA_Action%d", Index), EInputActionValueType::Boolean), Keys[Index]});
	}
	Map(Mappings);
	UNorvaLabInputTester* Tester = ShowTester(FVector2D(1280.0, 720.0));
	ASSERT_EQ(Tester->Rows.Num(), 20);
	double Now = 10.0;
	// The clock is read through a reference to Now, so assigning Now below moves the tester's time
	// without waiting.
	Tester->TimeSource = [&Now] { return Now; };
	FSlateApplication::Get().Tick(0.f);
	const float Viewport = float(Tester->RowScroll->GetCachedGeometry().GetLocalSize().Y);
	ASSERT_GT(Viewport, 0.f);
	// Twenty rows of 44 are 880 units high, so the last ones start out of view and there is
	// something to scroll to.
	ASSERT_LT(Viewport, 20.f * 44.f) << "the rows do not all fit";

	// A request for a row already in view neither scrolls nor starts the half second pause, so the
	// request after it is still served.
	Tester->ScrollRowIntoView(Tester->Rows[0].Root);
	EXPECT_FALSE(Tester->bHasScrolled) << "the first row is in view";
	Tester->ScrollRowIntoView(Tester->Rows[15].Root);
	EXPECT_TRUE(Tester->bHasScrolled);
	EXPECT_EQ(Tester->LastScrollSeconds, 10.0);
	Now = 10.3;
	Tester->ScrollRowIntoView(Tester->Rows[19].Root);
	EXPECT_EQ(Tester->LastScrollSeconds, 10.0) << "not again within half a second";
	// Ten ticks of 0.05 s give the scroll time to settle before its offset is read.
	for (int32 Frame = 0; Frame < 10; ++Frame)
	{
		FSlateApplication::Get().Tick(0.05f);
		Frames(1);
	}
	// Row index 15 ends at 16 * 44 = 704. With a density of 1 and a list 600 high, the offset is
	// 704 - (600 - 24) = 128, which leaves 24 units below the row. Reaching this offset also shows
	// that the request for row 19 was dropped and not merely delayed.
	const float D = Tester->GetThemeView().DensityScale;
	EXPECT_NEAR(Tester->RowScroll->GetScrollOffset(), 16.f * 44.f * D - (Viewport - 24.f * D), 1.f)
		<< "the 16th row's bottom a margin above the list's bottom edge";
	// 0.6 s after the last scroll the pause is over, and the first row is now out of view, so this
	// request scrolls.
	Now = 10.6;
	Tester->ScrollRowIntoView(Tester->Rows[0].Root);
	EXPECT_EQ(Tester->LastScrollSeconds, 10.6);
}

TEST_F(FInputTesterTest, TriggerBarsShowOnceATriggerIsPressedAndTheCrossIsClamped)
{
	StartPlayer();
	UNorvaLabInputTester* Tester = ShowTester();
	UNorvaLabTriggersAndMouse* Block = Tester->TriggersAndMouse;
	ASSERT_TRUE(Block);
	ASSERT_EQ(Block->TriggerBars.Num(), 2);
	Block->Update(0.016f);
	EXPECT_EQ(Block->TriggerValues[0]->GetVisibility(), ESlateVisibility::Collapsed) << "no pad, no press";
	EXPECT_EQ(Block->TriggerBars[1]->Fraction, 0.f);
	EXPECT_FALSE(Block->TriggerLabels[0]->GetText().IsEmpty());

	UPlayerInput* Raw = Controller()->PlayerInput;
	// The axis value goes straight into the player input and Update reads it with no frame
	// between. Index 1 is the right trigger.
	Raw->InputKey(FInputKeyParams(EKeys::Gamepad_RightTriggerAxis, IE_Axis, 0.75));
	Block->Update(0.016f);
	EXPECT_TRUE(Block->bTriggersSeen);
	EXPECT_FLOAT_EQ(Block->TriggerBars[1]->Fraction, 0.75f);
	EXPECT_EQ(TextOf(Block->TriggerValues[1]), "0.75");
	// One flag serves both sides: pressing the right trigger reveals the left one's value too.
	EXPECT_EQ(Block->TriggerValues[0]->GetVisibility(), ESlateVisibility::HitTestInvisible);
	Raw->InputKey(FInputKeyParams(EKeys::Gamepad_RightTriggerAxis, IE_Axis, 0.0));
	Block->Update(0.016f);
	EXPECT_EQ(Block->TriggerValues[1]->GetVisibility(), ESlateVisibility::HitTestInvisible) << "seen once, shown until rebuilt";
	EXPECT_EQ(TextOf(Block->TriggerValues[1]), "0.00");

	// The cross: cut to length 1, repainted only on a move of more than 0.001.
	UNorvaLabMouseCross* Cross = Block->MouseCross;
	// (3, 4) has length 5, so it is divided by 5 to (0.6, 0.8), which keeps its direction.
	Cross->SetDelta(FVector2D(3.0, 4.0));
	EXPECT_NEAR(Cross->Delta.X, 0.6, 1e-9);
	EXPECT_NEAR(Cross->Delta.Y, 0.8, 1e-9);
	// Cut to length 1 this is about (0.6003, 0.7998), roughly 0.0004 from the stored delta, so the
	// old value must stay exactly as it was.
	Cross->SetDelta(FVector2D(0.6005, 0.8));
	EXPECT_NEAR(Cross->Delta.X, 0.6, 1e-9) << "too small a move";
	// Paints the new delta; the draw elements examined below come from this tick.
	FSlateApplication::Get().Tick(0.f);
	const FGeometry& Geometry = Cross->GetCachedGeometry();
	const float D = Cross->GetCachedWidget() ? Tester->GetThemeView().DensityScale : 1.f;
	EXPECT_NEAR(Geometry.GetLocalSize().X, 64.0 * D, 1e-3);
	const FSlateRect Area = Geometry.GetRenderBoundingRect();
	int32 Strokes = 0;
	for (const FSlateDrawElement& Element : Window->GetElementList().GetDrawElements())
	{
		const TArray<FVector2D>& Points = Element.GetPoints();
		// The window's list holds the drawing of the whole tester. Only lines of two points that
		// start inside the cross's own rectangle are counted.
		if (Element.GetElementType() != EElementType::ET_Lines || Points.Num() != 2)
		{
			continue;
		}
		const FVector2D Start = Geometry.LocalToAbsolute(Points[0]);
		if (!Area.ContainsPoint(Start))
		{
			continue;
		}
		++Strokes;
		// Thickness tells the movement stroke from the two thin axes. It runs 32 units, half the
		// cross, for a delta of 1: at a density of 1 that is (19.2, -25.6), with Y negated because
		// Slate's Y grows downwards.
		if (Element.GetThickness() > 2.f * D)
		{
			EXPECT_NEAR(Points[1].X - Points[0].X, 0.6 * 32.0 * D, 1e-3) << "right";
			EXPECT_NEAR(Points[1].Y - Points[0].Y, -0.8 * 32.0 * D, 1e-3) << "up";
		}
	}
	// The count also guards the checks inside the loop, which would be skipped without a failure
	// if no thick stroke were drawn.
	EXPECT_EQ(Strokes, 3) << "two axes and the movement";
}

TEST_F(FInputTesterTest, TheTesterConditionCountsOnlyWhileTheTesterIsShownInPlay)
{
	StartPlayer();
	UInputAction* Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean);
	const TStrongObjectPtr<UNorvaLabTesterActionCondition> Condition(NewObject<UNorvaLabTesterActionCondition>());
	Condition->Action = Jump;
	FNorvaLabConditionContext Context;
	Context.Player = Player();
	Condition->Begin(Context);
	UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(Player());
	ASSERT_TRUE(Dock);
	EXPECT_FALSE(Condition->AcceptsAction(FInputActionInstance(Jump))) << "the tester is hidden";
	EXPECT_EQ(Condition->GetStatusText(),
		FString::Printf("the input tester is not shown, waiting for %s while it shows", *TSoftObjectPtr<UInputAction>(Jump).ToSoftObjectPath().ToString()));
	Dock->bInputTesterShown = true;
	// The test does not choose the dock's form, so it compares the two answers: accepted in the
	// play form, refused in another one.
	EXPECT_EQ(Dock->GetForm() == ENorvaLabDockForm::Play, Condition->AcceptsAction(FInputActionInstance(Jump))) << "shown, but only in play";
	Dock->bInputTesterShown = false;

	// Pressed while the tester is hidden the step stays open; a plain action condition on the same press is reached.
	const TStrongObjectPtr<UNorvaLabInputActionCondition> Plain(NewObject<UNorvaLabInputActionCondition>());
	Plain->Action = Jump;
	Plain->Begin(Context);
	// The conditions were begun directly, so the flag that marks them as begun is set by hand as
	// well.
	Condition->bBegun = Plain->bBegun = true;
	Input->InjectInputForAction(Jump, FInputActionValue(true), {}, {});
	Frames(1);
	// The plain condition proves that the press arrived, so the other one stayed open because the
	// tester was hidden.
	EXPECT_TRUE(Plain->bReached);
	EXPECT_FALSE(Condition->bReached);
	Plain->End();
	Condition->End();
}

TEST_F(FInputTesterTest, TheCrossFollowsTheLookActionWhileTheMouseMoves)
{
	StartPlayer();
	UInputAction* Look = MakeAction(TEXT("IA_Look"), EInputActionValueType::Axis2D);
	Map({{Look, EKeys::Mouse2D}});
	// This is the settings class's default object, shared by the whole process, so the old action
	// is kept and put back at the end for the tests that follow.
	TSoftObjectPtr<UInputAction>& Setting = GetMutableDefault<UNorvaLabGameSettings>()->LookAction;
	const TSoftObjectPtr<UInputAction> Saved = Setting;
	Setting = Look;
	UNorvaLabInputTester* Tester = ShowTester();
	UNorvaLabTriggersAndMouse* Block = Tester->TriggersAndMouse;
	UPlayerInput* Raw = Controller()->PlayerInput;

	// 0.9 units right and 1.8 up in a frame of 0.01 s: (0.5, 1.0) of the cross, cut to length 1.
	Raw->InputKey(FInputKeyParams(EKeys::MouseX, IE_Axis, 0.9));
	Input->InjectInputForAction(Look, FInputActionValue(FVector2D(0.9, 1.8)), {}, {});
	Frames(1);
	// Sent again after the frame so that the mouse is still moving when Update looks; the first
	// movement went into the frame that evaluated the look action.
	Raw->InputKey(FInputKeyParams(EKeys::MouseX, IE_Axis, 0.9));
	Block->Update(0.01f);
	// MouseDelta keeps the action's value as it is; only the cross gets the scaled and shortened
	// one, here (0.5, 1.0) / 1.118, about (0.447, 0.894).
	EXPECT_NEAR(Block->MouseDelta.X, 0.9, 1e-6);
	EXPECT_NEAR(Block->MouseDelta.Y, 1.8, 1e-6);
	EXPECT_NEAR(Block->MouseCross->Delta.X, 0.5 / FMath::Sqrt(1.25), 1e-6);
	EXPECT_NEAR(Block->MouseCross->Delta.Y, 1.0 / FMath::Sqrt(1.25), 1e-6);
	// The speed is movement divided by frame time, so a time of zero has no speed to show and the
	// cross keeps its last delta.
	Block->Update(0.f);
	EXPECT_NEAR(Block->MouseCross->Delta.X, 0.5 / FMath::Sqrt(1.25), 1e-6) << "a frame of no time changes nothing";
	Setting = Saved;
}
