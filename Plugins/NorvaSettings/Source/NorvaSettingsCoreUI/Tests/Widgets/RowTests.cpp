// The row base: touch taps within the slop and not beyond it, clicks on an
// unavailable row, Left and Right stepping the value with a refused step
// letting focus move on, Accept, and the state visuals (lock, notices,
// pending dot, caption height, stacked value) and the room the value column
// leaves the name.

#include "Widgets/ControlTestSupport.h"
#include "Widgets/ControlTestTypes.h"

#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Widgets/NorvaSettingsCoreUIFocusFrame.h"

namespace
{
using namespace ControlTesting;
using ERole = ENorvaSettingsCoreUIColorRole;

class FRowTest : public FControlTest
{
protected:
	UTestRow* Row(const char* Name)
	{
		UTestRow* Made = Create<UTestRow>();
		Made->Name = FText::FromString(Name);
		// Name is a plain field; Refresh is what brings it to the row's text.
		Made->Refresh();
		return Made;
	}
	/** Rows side by side, so that Left and Right can leave a row. */
	void ShowSideBySide(UWidget* Left, UWidget* Right)
	{
		Show(SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[SNew(SBox).WidthOverride(500.f)[Left->TakeWidget()]]
				+ SHorizontalBox::Slot().AutoWidth()[SNew(SBox).WidthOverride(500.f)[Right->TakeWidget()]],
			FVector2D(1000.0, 200.0));
	}
	// Reads the geometry of the last layout, so the widget must have been shown first.
	static FVector2D Centre(UWidget* Widget) { return Widget->GetCachedGeometry().GetAbsolutePositionAtCoordinates(FVector2D(0.5, 0.5)); }
	// Slate takes the movement of a pointer event as At less Last. A start or end event passes the
	// same point twice, and a move passes the point it came from.
	static FPointerEvent Touch(const FVector2D& At, const FVector2D& Last) { return FPointerEvent(0u, 1u, At, Last, 1.f, true); }
};
} // namespace

TEST_F(FRowTest, ATouchTapsOnlyWithinTheSlopOfTwelveUnits)
{
	UTestRow* Volume = Row("Volume");
	ShowColumn({Volume});
	FSlateApplication& App = FSlateApplication::Get();
	struct FCase
	{
		double Moved;
		int32 Taps;
	};
	// 15 units are beyond the slop of 12 and 10 are within it. The refused touch comes first, so
	// the second case also shows that it left nothing behind to block the next tap.
	for (const FCase& Case : {FCase{15.0, 0}, FCase{10.0, 1}})
	{
		SCOPED_TRACE(Case.Moved);
		// The row is shared by both cases, so its counter starts again for each.
		Volume->Taps = 0;
		const FVector2D At = Centre(Volume);
		const FVector2D To = At + FVector2D(Case.Moved, 0.0);
		App.ProcessTouchStartedEvent(Touch(At, At));
		App.ProcessTouchMovedEvent(Touch(To, At));
		App.ProcessTouchEndedEvent(Touch(To, To));
		EXPECT_EQ(Volume->Taps, Case.Taps);
		EXPECT_EQ(Volume->Clicks, 0) << "a touch taps, it does not click";
		EXPECT_FALSE(Volume->bRowPressPending);
	}
	EXPECT_TRUE(Volume->bHadTapGeometry) << "the tap's geometry is the row's during the call";
	EXPECT_FALSE(Volume->GetTapGeometry().IsSet()) << "and only then";
	EXPECT_EQ(Focused(), Volume->GetCachedWidget()) << "a tap focuses the row";
}

TEST_F(FRowTest, AClickOnAnUnavailableRowFocusesItAndPlaysErrorWithoutClicking)
{
	UTestRow* Locked = Row("Ray tracing");
	Locked->bInteractive = false;
	UTestRow* Other = Row("Shadows");
	ShowColumn({Locked, Other});
	// Focus starts on the other row, so finding it on the locked one afterwards shows that the
	// press moved it there.
	Other->FocusForPlayer();
	TakeSounds();
	WidgetTesting::Press(Centre(Locked));
	WidgetTesting::Release(Centre(Locked));
	EXPECT_EQ(Focused(), Locked->GetCachedWidget());
	EXPECT_EQ(Locked->Clicks, 0);
	// Looks for Error among the sounds and does not compare the whole list, so a sound from the
	// focus move does not matter.
	EXPECT_TRUE(TakeSounds().Contains("Error"));

	// An available row clicks; a press dragged beyond the slop does not.
	WidgetTesting::Press(Centre(Other));
	WidgetTesting::Release(Centre(Other));
	EXPECT_EQ(Other->Clicks, 1);
	WidgetTesting::Press(Centre(Other));
	WidgetTesting::Drag(Centre(Other) + FVector2D(20.0, 0.0));
	WidgetTesting::Release(Centre(Other) + FVector2D(20.0, 0.0));
	// The count is still 1 from the plain click above, so the dragged press added nothing.
	EXPECT_EQ(Other->Clicks, 1);
}

TEST_F(FRowTest, LeftAndRightStepTheValueAndARefusedStepLetsFocusMoveOn)
{
	UTestRow* Left = Row("Subtitles");
	UTestRow* Quality = Row("Quality");
	ShowSideBySide(Left, Quality);
	Quality->FocusForPlayer();
	TakeSounds();
	int32 Changes = 0;
	Quality->OnValueChangedNative.AddLambda([&Changes](UNorvaSettingsCoreUIRow*) { ++Changes; });

	// The row starts at option 1, Medium, so Left takes it to option 0, Low. One accepted step
	// gives one change call and one Change sound.
	Key(EKeys::Left);
	EXPECT_EQ(Quality->Option, 0);
	EXPECT_EQ(Quality->GetValueText().ToString(), "Low");
	EXPECT_EQ(Changes, 1);
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Change"}));
	EXPECT_EQ(Focused(), Quality->GetCachedWidget()) << "a step keeps focus";

	// At option 0 there is nothing lower. The refused step leaves the key unhandled, so Slate uses
	// it to move focus to the row on the left.
	Key(EKeys::Left);
	EXPECT_EQ(Quality->Option, 0) << "the first option: the row refuses";
	EXPECT_EQ(Focused(), Left->GetCachedWidget()) << "so focus moves to the neighbour";

	// An unavailable row neither steps nor lets focus go.
	Left->bInteractive = false;
	// The row still has a higher option and a neighbour on its right. The key must lead to
	// neither, so the option stays 1 and focus stays here.
	Key(EKeys::Right);
	EXPECT_EQ(Focused(), Left->GetCachedWidget());
	EXPECT_EQ(Left->Option, 1);
	// The sounds were last taken after the first step, so this list also covers the refused step
	// and its focus move. Taking them here lets the next check compare the exact list.
	EXPECT_TRUE(TakeSounds().Contains("Error"));
	Key(EKeys::Enter);
	EXPECT_EQ(Left->Activations, 0);
	EXPECT_EQ(TakeSounds(), TArray<FString>({"Error"}));
	Left->bInteractive = true;
	Key(EKeys::Enter);
	EXPECT_EQ(Left->Activations, 1);
	EXPECT_TRUE(Left->TryStep(1));
	Left->bInteractive = false;
	// True means handled, so the key does not go on to move focus. It does not mean that the value
	// changed: the option stays at 2, where the step before had put it.
	EXPECT_TRUE(Left->TryStep(1)) << "an unavailable row reports the step handled";
	EXPECT_EQ(Left->Option, 2);
}

TEST_F(FRowTest, StateVisualsShowLockNoticesPendingDotAndFocus)
{
	UTestRow* Setting = Row("Resolution");
	ShowColumn({Setting});
	const FNorvaSettingsCoreUIThemeView View = Setting->GetThemeView();
	struct FCase
	{
		bool bInteractive;
		ENorvaSettingsCoreUIRowNotice Notice;
		ENorvaSettingsCoreUIIcon Icon;
		ERole Role;
	};
	using ENotice = ENorvaSettingsCoreUIRowNotice;
	using EIcon = ENorvaSettingsCoreUIIcon;
	// The icon and its colour role are chosen together. The last case has an error on an
	// unavailable row and expects the lock, so being unavailable outranks the notice. With no
	// notice the icon is collapsed.
	for (const FCase& Case : {FCase{true, ENotice::None, EIcon::None, ERole::TextDisabled}, FCase{true, ENotice::Error, EIcon::Warning, ERole::Danger},
			 FCase{true, ENotice::Restart, EIcon::Restart, ERole::Warning}, FCase{true, ENotice::Server, EIcon::Server, ERole::Accent},
			 FCase{false, ENotice::Error, EIcon::Lock, ERole::TextDisabled}})
	{
		// Names the failing case by the number of its notice, with 10 added when the row is
		// unavailable.
		SCOPED_TRACE(int32(Case.Notice) + (Case.bInteractive ? 0 : 10));
		Setting->bInteractive = Case.bInteractive;
		Setting->Notice = Case.Notice;
		Setting->Refresh();
		EXPECT_EQ(Setting->StatusIcon->Icon, Case.Icon);
		EXPECT_EQ(Setting->StatusIcon->ColorRole, Case.Role);
		EXPECT_EQ(Setting->StatusIcon->GetVisibility(), Case.Icon == EIcon::None ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
		// The colour of the name depends on availability alone: an error or a restart notice
		// leaves it as normal text.
		EXPECT_EQ(Setting->NameText->ColorAndOpacity.GetSpecifiedColor(), View.GetColor(Case.bInteractive ? ERole::Text : ERole::TextDisabled));
	}

	Setting->bChanged = true;
	Setting->Refresh();
	EXPECT_EQ(Setting->PendingDot->GetVisibility(), ESlateVisibility::HitTestInvisible);
	Setting->bChanged = false;
	Setting->Refresh();
	EXPECT_EQ(Setting->PendingDot->GetVisibility(), ESlateVisibility::Hidden) << "the dot keeps its place";

	// The last case of the loop left the row unavailable, so it is made available again before the
	// focus visuals are checked.
	Setting->bInteractive = true;
	Setting->FocusForPlayer();
	EXPECT_TRUE(Setting->FocusFrame->IsFocusShown());
	EXPECT_EQ(Setting->Background->Background.TintColor.GetSpecifiedColor(), View.GetColor(View.GetFocusedFillRole()));
}

TEST_F(FRowTest, ACaptionMakesTheRowTallAndAStackedValueMovesUnderTheName)
{
	Asset->Sizes.RowHeight = 56.f;
	UTestRow* Setting = Row("Field of view");
	ShowColumn({Setting});
	EXPECT_NEAR(Setting->GetCachedGeometry().GetLocalSize().Y, 56.0, 1e-3);
	Setting->SetCaption(FText::FromString("Wider shows more"));
	FSlateApplication::Get().Tick(0.f);
	// A lower bound, because the exact height depends on the font of the caption.
	EXPECT_GE(Setting->GetCachedGeometry().GetLocalSize().Y, 72.0 - 1e-3);
	EXPECT_EQ(Setting->CaptionText->GetVisibility(), ESlateVisibility::HitTestInvisible);

	EXPECT_EQ(Setting->ValueBox->GetParent()->GetFName(), FName("NameLine"));
	EXPECT_TRUE(Setting->ValueBox->bOverride_WidthOverride);
	// Stacking takes the value box out of the name's line and puts it under Lines. Its width
	// override goes with it, so the value is no longer held to a column width.
	Setting->SetValueLayout(true, 0.f);
	EXPECT_EQ(Setting->ValueBox->GetParent(), Setting->Lines);
	EXPECT_FALSE(Setting->ValueBox->bOverride_WidthOverride);
	// Going back must undo both changes: the old parent again, and a width override, here the 200
	// passed in.
	Setting->SetValueLayout(false, 200.f);
	EXPECT_EQ(Setting->ValueBox->GetParent()->GetFName(), FName("NameLine"));
	EXPECT_EQ(Setting->ValueBox->WidthOverride, 200.f);
}

TEST_F(FRowTest, TheNameTakesTheRoomThatItsValueLeaves)
{
	// In a row of 520 the theme's value column of 380 leaves the name too little for a long name.
	Asset->Sizes.ValueWidth = 380.f;
	// The auto pointer keeps the concrete row class, so one helper serves both row types and
	// returns the type it was given.
	const auto Made = [](auto* Row) {
		Row->Name = FText::FromString("Subtitle Speaker Names");
		Row->Refresh();
		return Row;
	};
	UTestRow* Filling = Made(Create<UTestRow>());
	UTestSideValueRow* Beside = Made(Create<UTestSideValueRow>());
	UTestSideValueRow* Empty = Create<UTestSideValueRow>();
	// Set before Made runs, because its Refresh is what applies the flag.
	Empty->bValueShown = false;
	Made(Empty);
	UTestRow* Short = Row("Volume");
	TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
	for (UTestRow* Each : TArray<UTestRow*>{Filling, Beside, Empty, Short})
	{
		Column->AddSlot().SetAutoHeight();
		// The slot just added is the last one. The box around the row fixes its width at 520, the
		// number the sums below rest on.
		Column->GetSlot(Column->NumSlots() - 1)[SNew(SBox).WidthOverride(520.f)[Each->TakeWidget()]];
	}
	Show(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Column], FVector2D(600.0, 600.0));
	FSlateApplication::Get().Tick(0.f);
	// A short name that surely stays on one line gives the height to compare the others with.
	const double OneLine = Short->NameText->GetDesiredSize().Y;
	const auto Width = [](UWidget* Widget) { return Widget->GetCachedGeometry().GetLocalSize().X; };

	// A value that fills its column keeps the whole column, so the name wraps beside it.
	EXPECT_NEAR(Width(Filling->ValueBox), 380.0, 0.5);
	// Of 520, the side paddings take 40 and the value 380, so at most 80 are left, too few for
	// this name. More than one line's height shows that it wrapped.
	EXPECT_GT(Filling->NameText->GetDesiredSize().Y, OneLine + 1.0);
	// One at the column's side takes its own width, and the name that fits beside it stays on one line.
	EXPECT_NEAR(Width(Beside->ValueBox), Beside->ValueText->GetDesiredSize().X, 0.5);
	EXPECT_NEAR(Beside->NameText->GetDesiredSize().Y, OneLine, 0.5);
	// Without a value the name has the whole row.
	EXPECT_NEAR(Width(Empty->ValueBox), 0.0, 0.5);
	// With the value gone its gap goes too, so the name gets 520 - 40 = 480.
	EXPECT_NEAR(Width(Empty->NameText), Width(Empty) - 40.0, 0.5) << "the row's side paddings of 24 and 16 only";
	EXPECT_NEAR(Empty->NameText->GetDesiredSize().Y, OneLine, 0.5);

	// The value comes back with a refresh, and with it the gap before the name.
	Empty->bValueShown = true;
	// Changing the flag alone does nothing to the row; Refresh brings the value back.
	Empty->Refresh();
	FSlateApplication::Get().Tick(0.f);
	EXPECT_NEAR(Width(Empty->ValueBox), Empty->ValueText->GetDesiredSize().X, 0.5);
	// Now the gap of 24 counts again: the name gets 520 - 40 - 24 = 456 less the value's own
	// width.
	EXPECT_NEAR(Width(Empty->NameText), Width(Empty) - 40.0 - 24.0 - Width(Empty->ValueBox), 0.5);
}

TEST_F(FRowTest, OverflowTextIsTheFullValueOnlyWhenAnEllipsisCutsIt)
{
	UTestRow* Device = Row("Output device");
	Device->SetValueLayout(false, 60.f);
	Device->Option = 2;
	// Option was written directly and not through a step, so the value text has to be refreshed by
	// hand.
	Device->RefreshValue();
	ShowColumn({Device});
	EXPECT_TRUE(Device->GetOverflowText().IsEmpty()) << "a clipped text has no ellipsis";
	// From here on the text ends in an ellipsis when it is cut, which is the condition for
	// reporting overflow. The column is 60 units wide, far too narrow for the device name set
	// next.
	Device->ValueText->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	Device->ValueText->SetText(FText::FromString("Speakers (High Definition Audio Device)"));
	FSlateApplication::Get().Tick(0.f);
	EXPECT_EQ(Device->GetOverflowText().ToString(), "Speakers (High Definition Audio Device)");
	// The policy is still Ellipsis, so the policy alone is not enough: the text must really be
	// cut.
	Device->ValueText->SetText(FText::FromString("TV"));
	FSlateApplication::Get().Tick(0.f);
	EXPECT_TRUE(Device->GetOverflowText().IsEmpty()) << "it fits";
}

TEST_F(FRowTest, NarrationReadsNameValueCaptionThenStatesInOrderAndTheHint)
{
	UTestRow* Quality = Row("Texture quality");
	Quality->SetCaption(FText::FromString("More detail up close"));
	Quality->Hint = FText::FromString("Needs more video memory.");
	FNorvaSettingsCoreUINarrationItem Plain;
	Quality->DescribeForNarration(Plain);
	EXPECT_EQ(Plain.Name.ToString(), "Texture quality");
	EXPECT_EQ(Plain.Role, ENorvaSettingsCoreUINarrationRole::None);
	EXPECT_EQ(Plain.Value.ToString(), "Medium");
	EXPECT_EQ(Plain.Caption.ToString(), "More detail up close");
	EXPECT_TRUE(Plain.States.IsEmpty());
	ASSERT_EQ(Plain.Hints.Num(), 1);
	EXPECT_EQ(Plain.Hints[0].ToString(), "Needs more video memory.");

	struct FCase
	{
		bool bInteractive, bChanged;
		ENorvaSettingsCoreUIRowNotice Notice;
		const char* Reason;
		TArray<FString> States;
	};
	using ENotice = ENorvaSettingsCoreUIRowNotice;
	// States come in a fixed order: unavailable with its reason, then changed, then the notice. A
	// server notice adds no state. An empty reason leaves the bare word, and a given one loses its
	// final period, as in the last case.
	const FCase Cases[] = {
		{true, true, ENotice::Restart, "", {"changed", "restart needed"}},
		{true, false, ENotice::Error, "", {"error"}},
		{true, true, ENotice::Server, "", {"changed"}},
		{false, false, ENotice::None, "", {"unavailable"}},
		{false, true, ENotice::Error, "Needs a newer graphics card.", {"unavailable, Needs a newer graphics card", "changed", "error"}},
	};
	for (const FCase& Case : Cases)
	{
		Quality->bInteractive = Case.bInteractive;
		Quality->bChanged = Case.bChanged;
		Quality->Notice = Case.Notice;
		Quality->Reason = FText::FromString(Case.Reason);
		// A new item for each case, so states from the case before cannot mix with these.
		FNorvaSettingsCoreUINarrationItem Item;
		Quality->DescribeForNarration(Item);
		TArray<FString> States;
		for (const FText& State : Item.States)
		{
			States.Add(State.ToString());
		}
		EXPECT_EQ(States, Case.States);
	}
}

TEST_F(FRowTest, ATapTellsWhichHalfOfTheValueItHit)
{
	UTestRow* Speed = Row("Game speed");
	Speed->SetValueLayout(false, 200.f);
	ShowColumn({Speed});
	FSlateApplication& App = FSlateApplication::Get();
	const FGeometry& Value = Speed->ValueBox->GetCachedGeometry();
	struct FCase
	{
		FVector2D At;
		bool bOnValue, bLeft;
	};
	// In a value box of 200 the points lie at 50 and 150, either side of the middle at 100. The
	// third point is on the name, where neither flag may be set, so a flag left over from an
	// earlier tap would show.
	for (const FCase& Case : {FCase{Value.GetAbsolutePositionAtCoordinates(FVector2D(0.25, 0.5)), true, true},
			 FCase{Value.GetAbsolutePositionAtCoordinates(FVector2D(0.75, 0.5)), true, false},
			 FCase{Speed->NameText->GetCachedGeometry().GetAbsolutePositionAtCoordinates(FVector2D(0.5, 0.5)), false, false}})
	{
		App.ProcessTouchStartedEvent(Touch(Case.At, Case.At));
		App.ProcessTouchEndedEvent(Touch(Case.At, Case.At));
		EXPECT_EQ(Speed->bTapOnValue, Case.bOnValue);
		EXPECT_EQ(Speed->bTapOnLeftHalf, Case.bLeft);
	}
	// Starts as true so that the last check shows a miss writing false to it and not leaving it
	// alone.
	bool bLeft = true;
	EXPECT_FALSE(Speed->HitTestValue(FVector2D(-50.0, -50.0), bLeft));
	EXPECT_FALSE(bLeft);
}
