/*
 * Provides the value part of the settings rows for toggles, choices, sliders, actions and single
 * key bindings. Each row builds its widgets in BuildValueWidget, fills them from the current value
 * in RefreshValue and applies theme, focus and interactivity in RefreshValueVisuals. Toggle,
 * choice and slider input ends in CommitValue with the value as text, and the display is worked
 * out again from GetValueString; the action row calls ExecuteAction on the player view instead.
 * Some state passes between the steps: the choice row caches its option index and count for the
 * visuals, and the slider row raises flags that hold for a single call.
 */
#include "Rows/NorvaSettingsKindRows.h"

#include "Bindings/NorvaSettingAccessibilityBindings.h"
#include "Bindings/NorvaSettingCalibrationBindings.h"
#include "Bindings/NorvaSettingControlBindings.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Button.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Templates/UnrealTemplate.h"
#include "Widgets/NorvaSettingsCoreUIDots.h"
#include "Widgets/NorvaSettingsCoreUIPointerButton.h"
#include "Widgets/NorvaSettingsCoreUISlider.h"
#include "Widgets/NorvaSettingsCoreUISwitch.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;

namespace
{
template <class T>
T* Construct(UWidgetTree* Tree, const TCHAR* Name = nullptr)
{
	// Without a name the widget gets NAME_None, and the engine then generates a unique one. Named
	// widgets must not repeat a name within one tree.
	return Tree->ConstructWidget<T>(T::StaticClass(), Name ? FName(Name) : NAME_None);
}

/** The text slot's padding in a horizontal box, when the text sits in one. */
void SetHorizontalPadding(UWidget* Widget, const FMargin& Padding)
{
	if (UHorizontalBoxSlot* Slot = Widget ? Cast<UHorizontalBoxSlot>(Widget->Slot) : nullptr)
	{
		Slot->SetPadding(Padding);
	}
}
} // namespace

// ---------------------------------------------------------------------------
// Toggle

#define LOCTEXT_NAMESPACE "NorvaSettingsToggleRow"

bool UNorvaSettingsToggleRow::IsOn() const
{
	bool bOn = false;
	// Text that cannot be parsed as a bool counts as off, so Flip on such a value commits on.
	return NorvaSettings::ParseBoolText(GetValueString(), bOn) && bOn;
}

FText UNorvaSettingsToggleRow::GetActionLabel() const { return LOCTEXT("Toggle", "Toggle"); }

void UNorvaSettingsToggleRow::AppendAcceptLabels(const UNorvaSetting*, const FNorvaSettingsPlayerView*, TArray<FText>& OutLabels) const
{
	OutLabels.Add(GetActionLabel());
}

UWidget* UNorvaSettingsToggleRow::BuildValueWidget()
{
	UHorizontalBox* Box = Construct<UHorizontalBox>(WidgetTree);
	UNorvaSettingsCoreUIText* Text = Construct<UNorvaSettingsCoreUIText>(WidgetTree, TEXT("ValueText"));
	Text->SetJustification(ETextJustify::Right);
	ValueText = Text;
	Switch = Construct<UNorvaSettingsCoreUISwitch>(WidgetTree, TEXT("Switch"));
	NorvaSettingsCoreUI::AddToHorizontalBox(Box, ValueText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
	NorvaSettingsCoreUI::AddToHorizontalBox(Box, Switch, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
	return Box;
}

void UNorvaSettingsToggleRow::RefreshValue()
{
	if (ValueText)
	{
		ValueText->SetText(MakeValueText());
	}
	const bool bOn = IsOn();
	if (Switch)
	{
		// The second argument is true only when an earlier refresh showed the opposite state. The
		// first refresh passes false, so a row that starts switched on is not treated as a change.
		Switch->SetOn(bOn, bHasShownValue && bOn != bShownOn);
	}
	// Must follow the SetOn call, which compares against the state shown before.
	bShownOn = bOn;
	bHasShownValue = true;
}

void UNorvaSettingsToggleRow::RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View)
{
	NorvaSettingsCoreUI::StyleText(ValueText, View, ETextRole::Value, GetTextColorRole());
	SetHorizontalPadding(ValueText, FMargin(0.f, 0.f, View.GetSizes().Space4 * View.DensityScale, 0.f));
	if (Switch)
	{
		Switch->SetInteractive(IsInteractive());
	}
}

bool UNorvaSettingsToggleRow::Step(int32 Direction)
{
	// A positive direction means on and anything else off. Stepping towards the state the toggle
	// already has commits nothing but still returns true.
	const bool bTarget = Direction > 0;
	if (IsOn() != bTarget)
	{
		CommitValue(NorvaSettings::BoolToText(bTarget));
	}
	return true;
}

void UNorvaSettingsToggleRow::Flip() { CommitValue(NorvaSettings::BoolToText(!IsOn())); }
void UNorvaSettingsToggleRow::Activate() { Flip(); }
void UNorvaSettingsToggleRow::OnRowClicked() { Flip(); }

#undef LOCTEXT_NAMESPACE

// ---------------------------------------------------------------------------
// Choice

#define LOCTEXT_NAMESPACE "NorvaSettingsChoiceRow"

// Fills OutOptions and returns the current option's index. INDEX_NONE has two meanings: with an
// empty array there is no ready view or there are no options, and with a filled array the current
// value matches none of them.
int32 UNorvaSettingsChoiceRow::FindCurrentOption(TArray<FNorvaSettingOption>& OutOptions) const
{
	OutOptions.Reset();
	const FNorvaSettingsPlayerView* View = GetReadyView();
	if (!View)
	{
		return INDEX_NONE;
	}
	View->GetOptions(GetShownSetting(), OutOptions);
	// Ids are compared as FName, which ignores case.
	const FName Current(*GetValueString());
	return OutOptions.IndexOfByPredicate([&](const FNorvaSettingOption& Option) { return Option.Id == Current; });
}

bool UNorvaSettingsChoiceRow::StepOption(int32 Delta, bool bWrap)
{
	TArray<FNorvaSettingOption> Options;
	const int32 Index = FindCurrentOption(Options);
	const int32 Count = Options.Num();
	if (Count == 0)
	{
		return false;
	}
	// With an unknown current value there is nothing to count from, so either direction lands on
	// the first option.
	int32 Target = Index == INDEX_NONE ? 0 : Index + Delta;
	if (bWrap)
	{
		// The remainder of a negative number is negative in C++, hence the added Count. With 3
		// options, index 2 plus 1 gives 3 and wraps to 0, while index 0 minus 1 gives -1 and wraps
		// to 2.
		Target = ((Target % Count) + Count) % Count;
	}
	// Target equals Index when a single option wraps onto itself; nothing is committed then.
	if (Target < 0 || Target >= Count || Target == Index)
	{
		return false;
	}
	return CommitValue(Options[Target].Id.ToString());
}

FText UNorvaSettingsChoiceRow::GetActionLabel() const { return LOCTEXT("Next", "Next Option"); }

void UNorvaSettingsChoiceRow::AppendAcceptLabels(const UNorvaSetting*, const FNorvaSettingsPlayerView*, TArray<FText>& OutLabels) const
{
	OutLabels.Add(GetActionLabel());
}

UWidget* UNorvaSettingsChoiceRow::BuildValueWidget()
{
	UHorizontalBox* Box = Construct<UHorizontalBox>(WidgetTree);
	// Returns the button and hands its icon back separately, because the visuals recolour the icon
	// and style the button on their own.
	const auto MakeArrow = [&](const TCHAR* Name, ENorvaSettingsCoreUIIcon Icon, UNorvaSettingsCoreUIIcon*& OutArrow) {
		UNorvaSettingsCoreUIPointerButton* Button = Construct<UNorvaSettingsCoreUIPointerButton>(WidgetTree, Name);
		OutArrow = Construct<UNorvaSettingsCoreUIIcon>(WidgetTree);
		OutArrow->SetIcon(Icon);
		OutArrow->SetColorRole(ERole::Control);
		Button->SetContent(OutArrow);
		return Button;
	};
	PreviousButton = MakeArrow(TEXT("PreviousButton"), ENorvaSettingsCoreUIIcon::ChevronLeft, PreviousArrow);
	NextButton = MakeArrow(TEXT("NextButton"), ENorvaSettingsCoreUIIcon::ChevronRight, NextArrow);

	UVerticalBox* Middle = Construct<UVerticalBox>(WidgetTree);
	UNorvaSettingsCoreUIText* Text = Construct<UNorvaSettingsCoreUIText>(WidgetTree, TEXT("ValueText"));
	Text->SetJustification(ETextJustify::Center);
	// A long option name is cut with an ellipsis, so it cannot push the arrows out of the row.
	Text->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	Text->SetClipping(EWidgetClipping::OnDemand);
	ValueText = Text;
	OptionDots = Construct<UNorvaSettingsCoreUIDots>(WidgetTree, TEXT("OptionDots"));
	OptionDots->SetVisibility(ESlateVisibility::Collapsed);
	NorvaSettingsCoreUI::AddToVerticalBox(Middle, ValueText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
	NorvaSettingsCoreUI::AddToVerticalBox(Middle, OptionDots, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Center);

	NorvaSettingsCoreUI::AddToHorizontalBox(Box, PreviousButton, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	NorvaSettingsCoreUI::AddToHorizontalBox(Box, Middle, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	NorvaSettingsCoreUI::AddToHorizontalBox(Box, NextButton, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
	BindArrows();
	return Box;
}

void UNorvaSettingsChoiceRow::NativeConstruct()
{
	Super::NativeConstruct();
	// BuildValueWidget binds the arrows too. The unique binding keeps the second call from adding
	// a handler again, which would move two options per click.
	BindArrows();
}

void UNorvaSettingsChoiceRow::BindArrows()
{
	if (PreviousButton)
	{
		PreviousButton->OnClicked.AddUniqueDynamic(this, &UNorvaSettingsChoiceRow::HandlePreviousClicked);
	}
	if (NextButton)
	{
		NextButton->OnClicked.AddUniqueDynamic(this, &UNorvaSettingsChoiceRow::HandleNextClicked);
	}
}

void UNorvaSettingsChoiceRow::RefreshValue()
{
	TArray<FNorvaSettingOption> Options;
	// Index and count are cached for RefreshValueVisuals, which does not look up the options
	// itself. It therefore has to run after this method to show the right arrows and dots.
	OptionIndex = FindCurrentOption(Options);
	OptionCount = Options.Num();
	if (ValueText)
	{
		ValueText->SetText(MakeValueText());
	}
}

void UNorvaSettingsChoiceRow::RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	NorvaSettingsCoreUI::StyleText(ValueText, View, ETextRole::Value, GetTextColorRole());
	const bool bInteractive = IsInteractive();
	// An unknown value has index -1, which turns the previous arrow off and leaves the next arrow
	// on as long as there are options. That fits StepOption, which goes to the first option in
	// this case.
	const bool bCanPrevious = bInteractive && OptionIndex > 0;
	const bool bCanNext = bInteractive && OptionCount > 0 && OptionIndex < OptionCount - 1;
	// Pads the icon to a 40 unit square: an icon size of 24 gives (40 - 24) / 2 = 8 on each side,
	// and icons above 40 get no negative padding.
	const float Pad = FMath::Max((40.f - View.GetSizes().IconSize) * 0.5f, 0.f);
	for (const TPair<UButton*, bool>& Arrow : {TPair<UButton*, bool>{PreviousButton, bCanPrevious}, TPair<UButton*, bool>{NextButton, bCanNext}})
	{
		if (UNorvaSettingsCoreUIPointerButton* Pointer = Cast<UNorvaSettingsCoreUIPointerButton>(Arrow.Key))
		{
			Pointer->SetContentPadding(FMargin(Pad));
			// The hover fill is more than decoration: StepFromArrow reads it back to learn whether
			// this arrow has an option to go to.
			Pointer->SetHoverFill(Arrow.Value);
			Pointer->Restyle();
		}
		if (Arrow.Key)
		{
			// Hidden, unlike Collapsed, keeps the arrows' space, so the value text does not shift
			// when the row stops being interactive.
			Arrow.Key->SetVisibility(bInteractive ? ESlateVisibility::Visible : ESlateVisibility::Hidden);
		}
	}
	if (PreviousArrow)
	{
		PreviousArrow->SetColorRole(bCanPrevious ? ERole::Control : ERole::TextDisabled);
	}
	if (NextArrow)
	{
		NextArrow->SetColorRole(bCanNext ? ERole::Control : ERole::TextDisabled);
	}
	if (OptionDots)
	{
		// One option needs no dots, and more than seven are not shown as dots at all.
		const bool bDots = View.ShouldShowOptionDots(bTemplateOptionDots) && OptionCount >= 2 && OptionCount <= 7;
		OptionDots->SetVisibility(bDots ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
		OptionDots->SetDots(OptionCount, OptionIndex);
		OptionDots->SetActiveRole(ERole::Control);
		if (UVerticalBoxSlot* DotSlot = Cast<UVerticalBoxSlot>(OptionDots->Slot))
		{
			DotSlot->SetPadding(FMargin(0.f, View.GetSizes().Space1 * D, 0.f, 0.f));
		}
	}
}

bool UNorvaSettingsChoiceRow::Step(int32 Direction)
{
	// Steps stop at either end of the list, while Activate and a row click wrap from the last
	// option to the first. The result is true even at an end.
	StepOption(Direction, false);
	return true;
}

void UNorvaSettingsChoiceRow::Activate() { StepOption(1, true); }
void UNorvaSettingsChoiceRow::OnRowClicked() { StepOption(1, true); }

void UNorvaSettingsChoiceRow::OnRowTapped(const FGeometry&, const FVector2D& TapPosition)
{
	bool bLeftHalf = false;
	// A tap on the value moves back in its left half and forward in its right half, without
	// wrapping. A tap elsewhere on the row acts like a click, which wraps.
	if (HitTestValue(TapPosition, bLeftHalf))
	{
		StepOption(bLeftHalf ? -1 : 1, false);
		return;
	}
	OnRowClicked();
}

void UNorvaSettingsChoiceRow::StepFromArrow(UButton* Button, int32 Delta)
{
	// Focus moves to the row first, so clicking an arrow that leads nowhere still selects the row.
	FocusForPlayer();
	if (!IsInteractive())
	{
		return;
	}
	// The row turns the hover fill off where there is no option to go to.
	if (const UNorvaSettingsCoreUIPointerButton* Pointer = Cast<UNorvaSettingsCoreUIPointerButton>(Button); Pointer && !Pointer->HasHoverFill())
	{
		return;
	}
	StepOption(Delta, false);
}

void UNorvaSettingsChoiceRow::HandlePreviousClicked() { StepFromArrow(PreviousButton, -1); }
void UNorvaSettingsChoiceRow::HandleNextClicked() { StepFromArrow(NextButton, 1); }

#undef LOCTEXT_NAMESPACE

// ---------------------------------------------------------------------------
// Slider

UWidget* UNorvaSettingsSliderRow::BuildValueWidget()
{
	UHorizontalBox* Box = Construct<UHorizontalBox>(WidgetTree);
	Slider = Construct<UNorvaSettingsCoreUISlider>(WidgetTree, TEXT("Slider"));
	UNorvaSettingsCoreUIText* Text = Construct<UNorvaSettingsCoreUIText>(WidgetTree, TEXT("ValueText"));
	Text->SetJustification(ETextJustify::Right);
	ValueText = Text;
	// The size box keeps the number's column from jumping as its width changes.
	USizeBox* TextBox = Construct<USizeBox>(WidgetTree);
	TextBox->SetContent(ValueText);
	NorvaSettingsCoreUI::AddToHorizontalBox(Box, Slider, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill);
	NorvaSettingsCoreUI::AddToHorizontalBox(Box, TextBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
	BindSlider();
	return Box;
}

void UNorvaSettingsSliderRow::NativeConstruct()
{
	Super::NativeConstruct();
	BindSlider();
}

void UNorvaSettingsSliderRow::BindSlider()
{
	// Lambdas have no unique binding like the one the buttons use, so this flag does that job.
	// BuildValueWidget and NativeConstruct both call here, and a second set of handlers would
	// commit each drag twice.
	if (bSliderEventsBound || !Slider)
	{
		return;
	}
	bSliderEventsBound = true;
	// The slider's delegates hold the row weakly, so a handler that runs after the row is gone
	// does nothing.
	TWeakObjectPtr<UNorvaSettingsSliderRow> WeakThis(this);
	Slider->OnPointerPressed.AddLambda([WeakThis] {
		if (UNorvaSettingsSliderRow* Row = WeakThis.Get())
		{
			Row->FocusForPlayer(nullptr, EFocusCause::Mouse);
		}
	});
	Slider->OnPointerDragged.AddLambda([WeakThis](float Fraction) {
		if (UNorvaSettingsSliderRow* Row = WeakThis.Get())
		{
			Row->HandleSliderMoved(Fraction);
		}
	});
}

double UNorvaSettingsSliderRow::GetCurrentNumber() const
{
	double Number = 0.0;
	const UNorvaSetting* Setting = GetShownSetting();
	// A missing setting or a value without a number reads as 0, even when 0 lies outside the
	// slider's range.
	if (!Setting || !Setting->GetNumericValue(GetValueString(), Number))
	{
		return 0.0;
	}
	return Number;
}

void UNorvaSettingsSliderRow::RefreshValue()
{
	if (ValueText)
	{
		ValueText->SetText(MakeValueText());
	}
	const UNorvaSettingSlider* Setting = Cast<UNorvaSettingSlider>(GetShownSetting());
	const FString Current = GetValueString();
	if (Setting && Slider)
	{
		// When the range crosses zero, the origin sits at zero's place on the track, otherwise at
		// the start. A range from -10 to 10 gets its origin at zero's position, while 0 to 10
		// keeps it at 0 because the minimum is not below zero.
		const bool bSpansZero = Setting->MinValue < 0.f && Setting->MaxValue > 0.f;
		Slider->SetOrigin(bSpansZero ? Setting->ValueToTrackPosition(0.f) : 0.f);
		// Animates only a real change from outside. The first refresh has nothing to compare with,
		// and during a drag the handle should follow the pointer without lagging behind it.
		const bool bAnimate = !bChangingFromSlider && LastShownValue.IsSet() && !NorvaSettingsUI::AreValueTextsEqual(Current, LastShownValue.GetValue());
		Slider->SetValue(Setting->ValueToTrackPosition(float(GetCurrentNumber())), bAnimate);
	}
	// Recorded even when there is no slider to move, so the next refresh compares with the latest
	// value.
	LastShownValue = Current;
}

void UNorvaSettingsSliderRow::RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	NorvaSettingsCoreUI::StyleText(ValueText, View, ETextRole::Value, GetTextColorRole());
	// BuildValueWidget wraps the text in a size box, and then it is the box that has the
	// horizontal box slot, so the padding goes there. Text without that parent is padded directly.
	if (USizeBox* TextBox = ValueText ? Cast<USizeBox>(ValueText->GetParent()) : nullptr)
	{
		TextBox->SetMinDesiredWidth(84.f * D);
		SetHorizontalPadding(TextBox, FMargin(View.GetSizes().Space4 * D, 0.f, 0.f, 0.f));
	}
	else
	{
		SetHorizontalPadding(ValueText, FMargin(View.GetSizes().Space4 * D, 0.f, 0.f, 0.f));
	}
	if (Slider)
	{
		Slider->SetInteractive(IsInteractive());
		Slider->SetFocused(bHasFocus);
	}
}

FNavigationReply UNorvaSettingsSliderRow::NativeOnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent,
	const FNavigationReply& InDefaultReply)
{
	// Holding Shift makes steps coarse for this one navigation event. The guard restores the old
	// value on return, so a later Step from elsewhere is not coarse by accident.
	TGuardValue<bool> Coarse(bCoarseStep, InNavigationEvent.IsShiftDown());
	return Super::NativeOnNavigation(MyGeometry, InNavigationEvent, InDefaultReply);
}

bool UNorvaSettingsSliderRow::Step(int32 Direction)
{
	const UNorvaSettingSlider* Setting = Cast<UNorvaSettingSlider>(GetShownSetting());
	if (!Setting)
	{
		return false;
	}
	// Without a step of its own the slider moves by 5% of its range: 0 to 200 gives 10. The limits
	// are widened to double before the subtraction to keep precision.
	const double StepSize = Setting->Step > 0.f ? double(Setting->Step) : (double(Setting->MaxValue) - double(Setting->MinValue)) * 0.05;
	const double Current = GetCurrentNumber();
	double Goal = 0.0;
	if (bCoarseStep)
	{
		// A coarse step moves a tenth of the track whatever the scale, and the clamp stops it at
		// the ends: 0.95 plus 0.1 becomes 1.
		const float Position = FMath::Clamp(Setting->ValueToTrackPosition(float(Current)) + Direction * 0.1f, 0.f, 1.f);
		Goal = Setting->TrackPositionToValue(Position);
	}
	else
	{
		Goal = Current + Direction * StepSize;
		if (Setting->UsesLogarithmicScale())
		{
			// A log track moves by its position, so small values take small steps; a step that
			// would not move half a step falls back to the plain step.
			const double Fine = Setting->SnapValue(Setting->TrackPositionToValue(Setting->ValueToTrackPosition(float(Current)) + Direction * 0.025f));
			// With a step of 1, a Fine that snaps back onto the current value has moved 0, less
			// than 0.5, so the goal stays one plain step away and the slider cannot get stuck. A
			// setting without a step takes Fine in every case.
			if (Setting->Step <= 0.f || FMath::Abs(Fine - Current) >= 0.5 * StepSize)
			{
				Goal = Fine;
			}
		}
	}
	// The goal is snapped before it is formatted, so key steps and pointer drags store values in
	// the same form.
	CommitValue(Setting->FormatValue(Setting->SnapValue(Goal)));
	return true;
}

void UNorvaSettingsSliderRow::HandleSliderMoved(float Fraction)
{
	const UNorvaSettingSlider* Setting = Cast<UNorvaSettingSlider>(GetShownSetting());
	if (!Setting || !IsInteractive())
	{
		return;
	}
	// The flag is up while CommitValue runs, and a RefreshValue in that time places the handle
	// without animation. It drops again when the method returns.
	TGuardValue<bool> FromSlider(bChangingFromSlider, true);
	// Order matters: the clamped fraction becomes a value on the setting's scale, which is then
	// snapped and turned into text.
	CommitValue(Setting->FormatValue(Setting->SnapValue(Setting->TrackPositionToValue(FMath::Clamp(Fraction, 0.f, 1.f)))));
}

// ---------------------------------------------------------------------------
// Action

#define LOCTEXT_NAMESPACE "NorvaSettingsActionRow"

namespace
{
/** The action opens a screen of its own (a calibration, the accessibility setup). */
bool OpensFollowUpScreen(const UNorvaSetting* Setting)
{
	// A missing setting or binding gives false, because Cast accepts null.
	const UNorvaSettingBinding* Binding = Setting ? Setting->GetBinding() : nullptr;
	return Cast<UNorvaSettingCalibrationBinding>(Binding) || Cast<UNorvaSettingAccessibilitySetupBinding>(Binding);
}
} // namespace

FText UNorvaSettingsActionRow::GetButtonLabel() const
{
	const UNorvaSettingAction* Action = Cast<UNorvaSettingAction>(GetShownSetting());
	return Action && !Action->ButtonText.IsEmpty() ? Action->ButtonText : LOCTEXT("Run", "Run");
}

FText UNorvaSettingsActionRow::GetActionLabel() const { return GetButtonLabel(); }

void UNorvaSettingsActionRow::AppendAcceptLabels(const UNorvaSetting* Setting, const FNorvaSettingsPlayerView*, TArray<FText>& OutLabels) const
{
	// Works on the setting passed in, not on the shown one, so it does not call GetButtonLabel
	// although the fallback to "Run" is the same.
	const UNorvaSettingAction* Action = Cast<UNorvaSettingAction>(Setting);
	OutLabels.Add(Action && !Action->ButtonText.IsEmpty() ? Action->ButtonText : LOCTEXT("Run", "Run"));
}

UWidget* UNorvaSettingsActionRow::BuildValueWidget()
{
	ActionButton = Construct<UBorder>(WidgetTree, TEXT("ActionButton"));
	ActionButton->SetHorizontalAlignment(HAlign_Center);
	ActionButton->SetVerticalAlignment(VAlign_Center);
	ActionText = Construct<UNorvaSettingsCoreUIText>(WidgetTree, TEXT("ActionText"));
	ActionButton->SetContent(ActionText);
	return ActionButton;
}

void UNorvaSettingsActionRow::RefreshValue()
{
	if (ActionText)
	{
		ActionText->SetText(GetButtonLabel());
	}
}

void UNorvaSettingsActionRow::RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	if (ActionButton)
	{
		// The border has no fill, so the outline alone tells an interactive action from one that
		// is not.
		NorvaSettingsCoreUI::StyleBorder(ActionButton, View, ENorvaSettingsCoreUIRadius::Small, FLinearColor::Transparent,
			View.GetColor(IsInteractive() ? ERole::OutlineStrong : ERole::Outline), View.GetShape().ControlOutlineWidth);
		ActionButton->SetPadding(FMargin(Sizes.Space5 * D, Sizes.Space2 * D));
	}
	NorvaSettingsCoreUI::StyleText(ActionText, View, ETextRole::Button, GetTextColorRole());
}

void UNorvaSettingsActionRow::RunAction()
{
	FNorvaSettingsPlayerView* View = GetReadyView();
	if (!View)
	{
		return;
	}
	// Read before the action runs, so the toast carries the text as it stood then, whatever the
	// action changes.
	const FText Status = View->GetActionStatusText(GetShownSetting());
	UNorvaSettingsCoreUIStackSubsystem* Stack = GetPlayerSettings() ? UNorvaSettingsCoreUIStackSubsystem::Get(GetPlayerSettings()->GetLocalPlayer()) : nullptr;
	const bool bFollowUp = OpensFollowUpScreen(GetShownSetting());
	// Remembered only to be compared by address afterwards. A different top screen is the sign
	// that the follow-up opened.
	const UNorvaSettingsCoreUIScreen* TopBefore = Stack ? Stack->GetTopScreen() : nullptr;
	if (!View->ExecuteAction(GetShownSetting()))
	{
		return;
	}
	// Screens open while the action's event runs; a follow-up screen that did
	// not come up must not look like success.
	if (bFollowUp && (!Stack || Stack->GetTopScreen() == TopBefore))
	{
		// Having no stack counts as a failure too, but then there is nowhere to show a toast and
		// the sound is the only feedback.
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
		if (Stack)
		{
			FNorvaSettingsCoreUIToastOptions Toast;
			Toast.Message = FText::Format(LOCTEXT("FollowUpFailed", "{0} did not open: its screen is not available for this player right now."), GetRowName());
			Toast.Kind = ENorvaSettingsCoreUIToastKind::Warning;
			Stack->ShowToast(Toast);
		}
		return;
	}
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
	// An action without status text still gets the accept sound, just no toast.
	if (!Status.IsEmpty() && Stack)
	{
		FNorvaSettingsCoreUIToastOptions Toast;
		Toast.Message = Status;
		Toast.Kind = ENorvaSettingsCoreUIToastKind::Success;
		Stack->ShowToast(Toast);
	}
	// Reached only on success; a refused action or a follow-up that did not open returns earlier
	// without notifying.
	NotifyValueChanged();
}

void UNorvaSettingsActionRow::CollectFacts(TArray<FNorvaSettingsCoreUIFact>& OutFacts) const
{
	Super::CollectFacts(OutFacts);
	const FNorvaSettingsPlayerView* View = GetReadyView();
	// The view is tested first because the shown setting is used right after without a test of its
	// own, so a ready view has to imply a shown setting. Calibrations and actions with a status
	// text do not get the note about Apply.
	if (!View || Cast<UNorvaSettingCalibrationBinding>(GetShownSetting()->GetBinding()) || !View->GetActionStatusText(GetShownSetting()).IsEmpty())
	{
		return;
	}
	FNorvaSettingsCoreUIFact Fact;
	Fact.Icon = ENorvaSettingsCoreUIIcon::Info;
	Fact.IconColor = ERole::TextMuted;
	Fact.Text = LOCTEXT("ActionFact", "The values it picks wait for Apply, like your own changes.");
	Fact.TextColor = ERole::TextMuted;
	OutFacts.Add(Fact);
}

#undef LOCTEXT_NAMESPACE

// ---------------------------------------------------------------------------
// Key binding

#define LOCTEXT_NAMESPACE "NorvaSettingsKeyBindingRow"

ENorvaSettingsKeyColumn UNorvaSettingsKeyBindingRow::GetKeyColumn() const
{
	const UNorvaSetting* Setting = GetShownSetting();
	// A binding that names its column decides. Otherwise the input method in use does, and without
	// player settings the answer is keyboard and mouse.
	if (const UNorvaSettingEnhancedInputKeyBinding* Binding = Setting ? Cast<UNorvaSettingEnhancedInputKeyBinding>(Setting->GetBinding()) : nullptr)
	{
		return Binding->Column;
	}
	const bool bGamepad = GetPlayerSettings() && GetPlayerSettings()->GetInputMethod() == ENorvaSettingsCoreInputMethod::Gamepad;
	return bGamepad ? ENorvaSettingsKeyColumn::Gamepad : ENorvaSettingsKeyColumn::KeyboardMouse;
}

FText UNorvaSettingsKeyBindingRow::GetActionLabel() const { return LOCTEXT("ChangeKey", "Change Key"); }

void UNorvaSettingsKeyBindingRow::AppendAcceptLabels(const UNorvaSetting*, const FNorvaSettingsPlayerView*, TArray<FText>& OutLabels) const
{
	OutLabels.Add(GetActionLabel());
}

FText UNorvaSettingsKeyBindingRow::GetValueDisplayText(const FString& Value) const
{
	FKey Key;
	// Text that does not parse, or parses to an invalid key, falls back to the base class's text.
	if (NorvaSettings::ParseKeyText(Value, Key) && Key.IsValid())
	{
		return NorvaSettingsCore::GetKeyDisplayName(Key, GetPlayerGamepadFamily());
	}
	return Super::GetValueDisplayText(Value);
}

UWidget* UNorvaSettingsKeyBindingRow::BuildValueWidget()
{
	KeyGlyph = Construct<UNorvaSettingsCoreUIGlyph>(WidgetTree, TEXT("KeyGlyph"));
	KeyGlyph->SetOutlined(true);
	return KeyGlyph;
}

void UNorvaSettingsKeyBindingRow::RefreshValue()
{
	if (!KeyGlyph)
	{
		return;
	}
	FKey Key;
	if (!NorvaSettings::ParseKeyText(GetValueString(), Key))
	{
		// Resets the key after a failed parse, so the glyph gets an empty key and not whatever the
		// parse may have left behind.
		Key = FKey();
	}
	KeyGlyph->SetKeyForGamepad(Key, GetPlayerGamepadFamily());
}

void UNorvaSettingsKeyBindingRow::RefreshValueVisuals(const FNorvaSettingsCoreUIThemeView&)
{
	if (KeyGlyph)
	{
		const bool bInteractive = IsInteractive();
		KeyGlyph->SetDimmed(!bInteractive);
		// Focus alone is not enough: a row that cannot be changed is dimmed and never looks
		// picked.
		KeyGlyph->SetPicked(bInteractive && bHasFocus);
	}
}

#undef LOCTEXT_NAMESPACE
