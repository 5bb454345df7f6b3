/*
 * Shows a question with one or two buttons and an optional countdown, and reports one result.
 * SetOptions fills in texts and the countdown length, OnShown starts the clock, and a ticker then
 * refreshes the display until time runs out or an answer comes. Buttons, the back action and the
 * timeout meet in Answer, which leaves the screen before it reports; a close from outside is
 * reported by OnClosed. bAnswered is shared by these paths and keeps a second result from going
 * out. Opening lines, button focus and countdown reminders are also sent to narration.
 */
#include "Screens/NorvaSettingsCoreUIDialog.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "HAL/PlatformTime.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "Screens/NorvaSettingsCoreUIModalPanel.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIProgressBar.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUIDialog"

using EDialogResult = ENorvaSettingsCoreUIDialogResult;

namespace
{
/**
 * Seconds as the countdown can use them: a value that is not a number, infinite or not above 0
 * counts as 0, and no countdown is longer than a billion seconds (whole seconds stay an int32).
 */
float UsableSeconds(float Seconds) { return FMath::IsFinite(Seconds) && Seconds > 0.f ? FMath::Min(Seconds, 1e9f) : 0.f; }
/**
 * A filled button (Primary or Danger) looks plain while the other button has the focus: the
 * focused one is then the only one that stands out.
 */
ENorvaSettingsCoreUIButtonVariant ShownVariant(ENorvaSettingsCoreUIButtonVariant Variant, const UNorvaSettingsCoreUIButton* Other)
{
	const bool bFilled = Variant == ENorvaSettingsCoreUIButtonVariant::Primary || Variant == ENorvaSettingsCoreUIButtonVariant::Danger;
	// The other button must be visible too: a collapsed one must not make the remaining button
	// look plain. With Cancel focused, a Primary confirm button is shown as Secondary.
	const bool bOtherFocused = Other && Other->bHasFocus && Other->GetVisibility() == ESlateVisibility::Visible;
	return bFilled && bOtherFocused ? ENorvaSettingsCoreUIButtonVariant::Secondary : Variant;
}
} // namespace

UNorvaSettingsCoreUIDialog::UNorvaSettingsCoreUIDialog()
{
	bKeepScreenBelowVisible = true;
	// EndTime is set from this clock and compared with it, so a replacement must be in place
	// before the countdown starts and must count in seconds.
	Clock = [] { return FPlatformTime::Seconds(); };
}

// --- Tree and look ---

bool UNorvaSettingsCoreUIDialog::Initialize()
{
	if (!Super::Initialize())
	{
		return false;
	}
	// A designed tree brings its own parts; they are found by name.
	if (!bTreeBuilt)
	{
		// A part that is absent or of another type becomes null, which is why later code tests the
		// parts before use. PanelBox is not looked up, so a designed tree keeps its own panel
		// width.
		Backdrop = Cast<UBorder>(GetWidgetFromName(FName("Backdrop")));
		Panel = Cast<UBorder>(GetWidgetFromName(FName("Panel")));
		TitleText = Cast<UTextBlock>(GetWidgetFromName(FName("TitleText")));
		MessageText = Cast<UTextBlock>(GetWidgetFromName(FName("MessageText")));
		CountdownText = Cast<UTextBlock>(GetWidgetFromName(FName("CountdownText")));
		CountdownBar = Cast<UNorvaSettingsCoreUIProgressBar>(GetWidgetFromName(FName("CountdownBar")));
		ConfirmButton = Cast<UNorvaSettingsCoreUIButton>(GetWidgetFromName(FName("ConfirmButton")));
		CancelButton = Cast<UNorvaSettingsCoreUIButton>(GetWidgetFromName(FName("CancelButton")));
	}
	return true;
}

// Builds a backdrop with a centred panel over it: title, message, countdown text, bar and button
// row from top to bottom. The widget names match those Initialize looks for in a designed tree,
// and ApplyTheme finds the row again by its name.
void UNorvaSettingsCoreUIDialog::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("DialogRoot"));
	WidgetTree->RootWidget = Root;
	// The backdrop takes the pointer, so nothing below the dialog can be clicked.
	Backdrop = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Backdrop"));
	Backdrop->SetVisibility(ESlateVisibility::Visible);
	UOverlaySlot* BackdropSlot = Root->AddChildToOverlay(Backdrop);
	BackdropSlot->SetHorizontalAlignment(HAlign_Fill);
	BackdropSlot->SetVerticalAlignment(VAlign_Fill);

	PanelBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("PanelBox"));
	UOverlaySlot* BoxSlot = Root->AddChildToOverlay(PanelBox);
	BoxSlot->SetHorizontalAlignment(HAlign_Center);
	BoxSlot->SetVerticalAlignment(VAlign_Center);
	Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Panel"));
	PanelBox->SetContent(Panel);
	UVerticalBox* Lines = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("DialogLines"));
	Panel->SetContent(Lines);

	const auto AddText = [this, Lines](FName Name, bool bWrap) {
		UNorvaSettingsCoreUIText* Text = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), Name);
		Text->SetAutoWrapText(bWrap);
		AddToVerticalBox(Lines, Text, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Top);
		return Text;
	};
	TitleText = AddText(FName("TitleText"), true);
	MessageText = AddText(FName("MessageText"), true);
	CountdownText = AddText(FName("CountdownText"), false);
	CountdownBar = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIProgressBar>(UNorvaSettingsCoreUIProgressBar::StaticClass(), FName("CountdownBar"));
	AddToVerticalBox(Lines, CountdownBar, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Top);

	UWrapBox* Row = WidgetTree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), FName("ButtonRow"));
	// A wrap box lets the buttons move onto a second line when long labels do not fit side by
	// side.
	Row->SetHorizontalAlignment(HAlign_Right);
	AddToVerticalBox(Lines, Row, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Top);
	CancelButton = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIButton>(UNorvaSettingsCoreUIButton::StaticClass(), FName("CancelButton"));
	Row->AddChildToWrapBox(CancelButton);
	ConfirmButton = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIButton>(UNorvaSettingsCoreUIButton::StaticClass(), FName("ConfirmButton"));
	Row->AddChildToWrapBox(ConfirmButton);

	// Runs last because binding and refreshing skip parts that are still null.
	BindButtons();
	RefreshTexts();
	RefreshCountdown();
}

void UNorvaSettingsCoreUIDialog::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	using ERole = ENorvaSettingsCoreUIColorRole;
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	NorvaSettingsCoreUI::StyleModalPanel(Backdrop, Panel, View);
	if (PanelBox)
	{
		PanelBox->SetMaxDesiredWidth(720.f * D);
	}
	NorvaSettingsCoreUI::StyleText(TitleText, View, ENorvaSettingsCoreUITextRole::Title, ERole::Text);
	NorvaSettingsCoreUI::StyleText(MessageText, View, ENorvaSettingsCoreUITextRole::Body, ERole::TextMuted);
	NorvaSettingsCoreUI::StyleText(CountdownText, View, ENorvaSettingsCoreUITextRole::Caption, ERole::Accent);
	// Spacing is set for the built tree only; a designed tree keeps the padding of its designer.
	if (bTreeBuilt)
	{
		const auto SetTopPadding = [](UWidget* Part, float Top) {
			if (UVerticalBoxSlot* Slot = Part ? Cast<UVerticalBoxSlot>(Part->Slot) : nullptr)
			{
				Slot->SetPadding(FMargin(0.f, Top, 0.f, 0.f));
			}
		};
		SetTopPadding(MessageText, Sizes.Space3 * D);
		SetTopPadding(CountdownText, Sizes.Space5 * D);
		SetTopPadding(CountdownBar, Sizes.Space2 * D);
		if (UWrapBox* Row = Cast<UWrapBox>(GetWidgetFromName(FName("ButtonRow"))))
		{
			SetTopPadding(Row, Sizes.Space6 * D);
			Row->SetInnerSlotPadding(FVector2D(Sizes.Space3 * D, Sizes.Space3 * D));
		}
	}
	// The panel width depends on the density scale as well as the area, so it is worked out again
	// after a theme change. This may replace the maximum width set above.
	OnAreaChanged();
}

// Sets the panel width in one of two ways: to match the content of the screen below when the
// dialog is on the stack and such a rectangle is found, or else from the theme's dialog width,
// centred in the whole area.
void UNorvaSettingsCoreUIDialog::OnAreaChanged()
{
	if (!PanelBox)
	{
		return;
	}
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const float D = View.DensityScale;
	const FVector2D Area = GetAreaSize();
	UOverlaySlot* BoxSlot = Cast<UOverlaySlot>(PanelBox->Slot);
	const UNorvaSettingsCoreUIStackSubsystem* Owner = GetStack();
	// The content rectangle is looked up only for a dialog that is on the stack and has a known
	// area size.
	const bool bOnStack = Owner && Owner->GetScreenIndex(this) != INDEX_NONE;
	if (const TOptional<FSlateRect> Content = bOnStack && Area.X > 0.0 && Area.Y > 0.0 ? FindContentRectBelow() : TOptional<FSlateRect>())
	{
		const FSlateRect& Rect = Content.GetValue();
		// Minimum and maximum get the same value, which fixes the width. Content from 100 to 1100
		// gives 1000 - 48 = 952.
		const float Width = FMath::Max(float(Rect.Right - Rect.Left) - 48.f, 0.f);
		PanelBox->SetMaxDesiredWidth(Width);
		PanelBox->SetMinDesiredWidth(Width);
		// The slot is the content rectangle itself, so the centred panel lies over it with 24 on each side.
		if (BoxSlot)
		{
			// Padding turns the rectangle into distances from the area's edges. With an area 1920
			// wide and content from 100 to 1100, left is 100 and right is 820. Negative distances
			// become 0.
			BoxSlot->SetPadding(FMargin(FMath::Max(float(Rect.Left), 0.f), FMath::Max(float(Rect.Top), 0.f),
				FMath::Max(float(Area.X - Rect.Right), 0.f), FMath::Max(float(Area.Y - Rect.Bottom), 0.f)));
		}
		return;
	}
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	float MinWidth = Sizes.DialogWidth * D;
	if (Area.X > 0.0)
	{
		// Keeps a margin on both sides in a small area: a dialog width of 560 with Space5 at 24 in
		// an area 600 wide gives min(560, 552) = 552 at density 1. The lower bound of 480 below
		// still wins over this.
		MinWidth = FMath::Min(MinWidth, float(Area.X) - 2.f * Sizes.Space5 * D);
	}
	PanelBox->SetMaxDesiredWidth(720.f * D);
	PanelBox->SetMinDesiredWidth(FMath::Max(MinWidth, 480.f * D));
	if (BoxSlot)
	{
		// Clears the padding a content rectangle may have left from an earlier pass; otherwise the
		// panel would stay off centre.
		BoxSlot->SetPadding(FMargin(0.f));
	}
}

void UNorvaSettingsCoreUIDialog::PlayEnterAnimation()
{
	NorvaSettingsCoreUI::PlayModalEnterAnimation(Backdrop, Panel, GetThemeView());
}

// Copies the options into the widgets. It also runs on a change of button focus, because the
// variant shown for one button depends on the focus of the other.
void UNorvaSettingsCoreUIDialog::RefreshTexts()
{
	if (TitleText)
	{
		TitleText->SetText(Options.Title);
	}
	if (MessageText)
	{
		MessageText->SetText(Options.Message);
		// An empty message is collapsed so that it takes no room, and a shown one lets the pointer
		// pass through.
		MessageText->SetVisibility(Options.Message.IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
	}
	if (ConfirmButton)
	{
		ConfirmButton->SetLabel(Options.ConfirmText.IsEmpty() ? LOCTEXT("OK", "OK") : Options.ConfirmText);
		ConfirmButton->SetVariant(ShownVariant(Options.ConfirmVariant, CancelButton));
	}
	if (CancelButton)
	{
		CancelButton->SetLabel(Options.CancelText.IsEmpty() ? LOCTEXT("Cancel", "Cancel") : Options.CancelText);
		CancelButton->SetVariant(ShownVariant(Options.CancelVariant, ConfirmButton));
		// With bConfirmOnly the cancel button still exists but is collapsed, so the back action
		// can still cancel.
		CancelButton->SetVisibility(Options.bConfirmOnly ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
	}
}

// --- Options and countdown ---

void UNorvaSettingsCoreUIDialog::SetOptions(const FNorvaSettingsCoreUIDialogOptions& InOptions)
{
	Options = InOptions;
	CountdownTotal = UsableSeconds(Options.CountdownSeconds);
	// The bar length only grows here: after 10 seconds, options with 15 make it 15, and options
	// with 5 leave it at 15. SetCountdownLength is the way to make it shorter. EndTime is not
	// touched, so a countdown already running keeps its deadline.
	BarLength = FMath::Max(BarLength, CountdownTotal);
	BindButtons();
	RefreshTexts();
	RefreshCountdown();
}

// Lets an outside function supply the seconds left. The dialog then displays them but does not
// time out by itself, so whoever owns the source must close or answer it.
void UNorvaSettingsCoreUIDialog::SetSecondsSource(TFunction<float()> InSecondsSource)
{
	SecondsSource = InSecondsSource;
	if (SecondsSource)
	{
		// The first reading may come late in a countdown, so the longer of it and the total from
		// the options is kept.
		CountdownTotal = FMath::Max(UsableSeconds(SecondsSource()), CountdownTotal);
		BarLength = FMath::Max(BarLength, CountdownTotal);
	}
	RefreshCountdown();
}

// Sets what a full bar stands for, apart from the time left. With a length of 15 and 6 seconds
// remaining, the bar shows 6 / 15 = 0.4.
void UNorvaSettingsCoreUIDialog::SetCountdownLength(float Seconds)
{
	BarLength = UsableSeconds(Seconds);
	RefreshCountdown();
}

// An outside source wins over the dialog's own deadline. An EndTime of 0 means the countdown has
// not started, which gives 0 here; GetShownSeconds covers that case for display.
float UNorvaSettingsCoreUIDialog::GetSecondsRemaining() const
{
	if (SecondsSource)
	{
		return UsableSeconds(SecondsSource());
	}
	if (EndTime <= 0.0)
	{
		return 0.f;
	}
	return FMath::Max(float(EndTime - Clock()), 0.f);
}

bool UNorvaSettingsCoreUIDialog::HasCountdown() const { return bool(SecondsSource) || CountdownTotal > 0.f; }

float UNorvaSettingsCoreUIDialog::GetShownSeconds() const
{
	// Before OnShown sets the deadline, the full length is shown instead of 0, so the dialog does
	// not open with an empty bar.
	return EndTime <= 0.0 && !SecondsSource ? CountdownTotal : GetSecondsRemaining();
}

FText UNorvaSettingsCoreUIDialog::GetSpokenCountdown(int32 Seconds) const
{
	// A custom format may use the {Seconds} argument; without a format the standard narration
	// phrase is used.
	if (Options.CountdownSpokenFormat.IsEmpty())
	{
		return NorvaSettingsCoreUINarrationPhrases::SecondsLeft(Seconds);
	}
	FFormatNamedArguments Arguments;
	Arguments.Add(TEXT("Seconds"), Seconds);
	return FText::Format(Options.CountdownSpokenFormat, Arguments);
}

// Brings text, bar and spoken reminders in line with the time left. It is called on each tick as
// well as after changes, so speech is limited to moments when the whole second changes.
void UNorvaSettingsCoreUIDialog::RefreshCountdown()
{
	const bool bShown = HasCountdown();
	const float Shown = GetShownSeconds();
	for (UWidget* Part : {static_cast<UWidget*>(CountdownText.Get()), static_cast<UWidget*>(CountdownBar.Get())})
	{
		if (Part)
		{
			Part->SetVisibility(bShown ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
		}
	}
	if (CountdownBar)
	{
		const float Fraction = BarLength > 0.f ? Shown / BarLength : 0.f;
		// The time left can exceed BarLength after SetCountdownLength, so the fraction is kept
		// within 0 to 1.
		CountdownBar->SetFraction(Fraction > 0.f ? FMath::Min(Fraction, 1.f) : 0.f);
	}
	if (!bShown)
	{
		return;
	}
	// Rounding up keeps 0 for the moment when time has run out: 4.2 seconds left reads 5, and 0.1
	// reads 1.
	const int32 Seconds = FMath::CeilToInt(Shown);
	if (CountdownText)
	{
		FFormatNamedArguments Arguments;
		Arguments.Add(TEXT("Seconds"), Seconds);
		CountdownText->SetText(FText::Format(Options.CountdownFormat.IsEmpty() ? LOCTEXT("SecondsLeft", "{Seconds} s left") : Options.CountdownFormat, Arguments));
	}
	// The ticker runs about ten times a second, so most calls within one second end here and the
	// same number is not spoken twice.
	if (Seconds == LastSpokenSeconds)
	{
		return;
	}
	// The first value is what the dialog says when it opens; only changes are reminded.
	const int32 Previous = LastSpokenSeconds;
	LastSpokenSeconds = Seconds;
	// -1 stands for no value so far. LastSpokenSeconds is updated before this test, so it follows
	// the countdown even while narration is off, and switching narration on does not replay an old
	// second.
	if (Previous == -1 || Seconds <= 0 || !UNorvaSettingsCoreUINarrationSubsystem::IsNarratingFor(this))
	{
		return;
	}
	// A reminder cuts in: one that waited for the opening line (or for quiet) would come too late or never.
	if (Seconds <= 5)
	{
		SpeakLine(FText::AsNumber(Seconds), ENorvaSettingsCoreUINarrationClass::Interrupt, ENorvaSettingsCoreUIDialogLine::CountdownReminder, nullptr);
	}
	else if (Seconds % 5 == 0)
	{
		SpeakLine(GetSpokenCountdown(Seconds), ENorvaSettingsCoreUINarrationClass::Interrupt, ENorvaSettingsCoreUIDialogLine::CountdownReminder, nullptr);
	}
}

void UNorvaSettingsCoreUIDialog::OnShown()
{
	// The clock starts when the dialog is shown, not when its options are set. An EndTime above 0
	// is kept, so being shown again does not grant more time.
	if (CountdownTotal > 0.f && EndTime <= 0.0 && !SecondsSource)
	{
		EndTime = Clock() + CountdownTotal;
	}
	// The handle test prevents a second ticker when OnShown runs again, and an answered dialog
	// gets none.
	if ((EndTime > 0.0 || SecondsSource) && !CountdownTicker.IsValid() && !bAnswered)
	{
		TWeakObjectPtr<UNorvaSettingsCoreUIDialog> WeakThis(this);
		// The core ticker does not keep the dialog alive. Through the weak pointer a destroyed
		// dialog returns false, which ends the ticker.
		CountdownTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsCoreUIDialogCountdown"), 0.1f, [WeakThis](float) {
			UNorvaSettingsCoreUIDialog* Dialog = WeakThis.Get();
			return Dialog && Dialog->TickCountdown();
		});
	}
	RefreshCountdown();
}

bool UNorvaSettingsCoreUIDialog::TickCountdown()
{
	if (bAnswered)
	{
		// Returning false removes the ticker, so clearing the handle is enough here.
		CountdownTicker.Reset();
		return false;
	}
	// Refreshes before the deadline is tested, so that the display reaches 0 before the timeout
	// result goes out.
	RefreshCountdown();
	// Only the dialog's own deadline answers here. With a seconds source, reaching 0 changes the
	// display and nothing else.
	if (!SecondsSource && EndTime > 0.0 && Clock() >= EndTime)
	{
		Answer(Options.TimeoutResult);
	}
	// Answering removed the ticker already.
	return !bAnswered;
}

void UNorvaSettingsCoreUIDialog::StopCountdownTicker()
{
	if (CountdownTicker.IsValid())
	{
		FTSTicker::RemoveTicker(CountdownTicker);
		CountdownTicker.Reset();
	}
}

// --- Answers ---

void UNorvaSettingsCoreUIDialog::BindButtons()
{
	if (bButtonsBound)
	{
		return;
	}
	bButtonsBound = true;
	TWeakObjectPtr<UNorvaSettingsCoreUIDialog> WeakThis(this);
	const auto Bind = [WeakThis](UNorvaSettingsCoreUIButton* Button, EDialogResult Result) {
		if (!Button)
		{
			return;
		}
		// The lambda is tied to the button's lifetime and reaches the dialog through a weak
		// pointer, so neither object has to outlive the other.
		Button->OnClickedNative.AddWeakLambda(Button, [WeakThis, Result] {
			if (UNorvaSettingsCoreUIDialog* Dialog = WeakThis.Get())
			{
				Dialog->HandleButton(Result);
			}
		});
		TWeakObjectPtr<UNorvaSettingsCoreUIButton> WeakButton(Button);
		Button->OnFocusedNative.AddWeakLambda(Button, [WeakThis, WeakButton] {
			UNorvaSettingsCoreUIDialog* Dialog = WeakThis.Get();
			if (Dialog && WeakButton.Get())
			{
				Dialog->HandleButtonFocused(WeakButton.Get());
			}
		});
	};
	Bind(ConfirmButton, EDialogResult::Confirmed);
	Bind(CancelButton, EDialogResult::Cancelled);
	// Navigation follows the order of the button row: cancel first, then confirm.
	UNorvaSettingsCoreUIButton::LinkNavigation({CancelButton, ConfirmButton}, 0);
}

void UNorvaSettingsCoreUIDialog::HandleButton(ENorvaSettingsCoreUIDialogResult Result) { Answer(Result); }

void UNorvaSettingsCoreUIDialog::Report(ENorvaSettingsCoreUIDialogResult Result)
{
	// Set before the broadcasts, so a listener that answers or closes this dialog again does not
	// cause a second result.
	bAnswered = true;
	StopCountdownTicker();
	OnDialogResultNative.Broadcast(Result);
	OnDialogResult.Broadcast(Result);
}

// The single way out for a button, the back action and a timeout. The first answer wins; later
// ones return at once.
void UNorvaSettingsCoreUIDialog::Answer(ENorvaSettingsCoreUIDialogResult Result)
{
	if (bAnswered)
	{
		return;
	}
	// Off the stack first: a listener may open a follow-up screen or dialog, which must stay.
	bAnswered = true;
	StopCountdownTicker();
	// Marks the stretch in which the dialog is leaving with its result still to be reported.
	// OnClosed stays silent during it because bAnswered is already true.
	bLeavingToReport = true;
	Leave();
	bLeavingToReport = false;
	Report(Result);
}

// Back counts as Cancelled, also for a dialog that shows just the confirm button.
bool UNorvaSettingsCoreUIDialog::HandleBack()
{
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
	Answer(EDialogResult::Cancelled);
	return true;
}

// Closes without telling the listeners: setting bAnswered first keeps OnClosed from reporting
// Cancelled.
void UNorvaSettingsCoreUIDialog::Dismiss()
{
	bAnswered = true;
	StopCountdownTicker();
	Leave();
}

void UNorvaSettingsCoreUIDialog::Leave()
{
	// A dialog made for a stack but never pushed (or whose push failed) is off the stack too.
	UNorvaSettingsCoreUIStackSubsystem* Owner = GetStack();
	const int32 Index = Owner ? Owner->GetScreenIndex(this) : INDEX_NONE;
	if (Index != INDEX_NONE)
	{
		Owner->CloseScreensDownTo(Index);
		return;
	}
	RemoveFromParent();
}

void UNorvaSettingsCoreUIDialog::OnClosed()
{
	StopCountdownTicker();
	// Reached without an answer when something other than Answer or Dismiss closes the dialog.
	// Listeners then get Cancelled instead of waiting for a result.
	if (!bAnswered)
	{
		Report(EDialogResult::Cancelled);
	}
}

// --- Focus and narration ---

UWidget* UNorvaSettingsCoreUIDialog::GetFocusTarget() const
{
	// Cancel gets the focus by default, so a quick press does not confirm by accident. Confirm is
	// chosen when the options ask for it or when it is the only button shown.
	UWidget* First = Options.bFocusConfirm || Options.bConfirmOnly ? ConfirmButton.Get() : CancelButton.Get();
	if (First)
	{
		return First;
	}
	UWidget* Desired = GetDesiredFocusWidget();
	return Desired ? Desired : const_cast<UNorvaSettingsCoreUIDialog*>(this);
}

// Describes the button that has the focus, or the one GetFocusTarget would pick when neither has
// it yet. That lets the opening line name a button before focus arrives. Returns false when there
// is no button to describe.
bool UNorvaSettingsCoreUIDialog::DescribeFocus(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	const UNorvaSettingsCoreUIButton* Button = Cast<UNorvaSettingsCoreUIButton>(GetFocusTarget());
	for (const UNorvaSettingsCoreUIButton* Candidate : {CancelButton.Get(), ConfirmButton.Get()})
	{
		if (Candidate && Candidate->bHasFocus)
		{
			Button = Candidate;
		}
	}
	if (!Button)
	{
		return false;
	}
	Button->DescribeForNarration(OutItem);
	const auto IsShown = [](const UNorvaSettingsCoreUIButton* Candidate) {
		const ESlateVisibility Visibility = Candidate->GetVisibility();
		return Visibility != ESlateVisibility::Collapsed && Visibility != ESlateVisibility::Hidden;
	};
	// The position set by the button itself is replaced by its place among the visible buttons.
	// Confirm is 2 of 2 beside a visible cancel button and 1 of 1 without it; a hidden button
	// keeps 0 of 0.
	OutItem.PositionIndex = 0;
	OutItem.PositionCount = 0;
	if (IsShown(Button))
	{
		for (const UNorvaSettingsCoreUIButton* Candidate : {CancelButton.Get(), ConfirmButton.Get()})
		{
			if (Candidate && IsShown(Candidate))
			{
				++OutItem.PositionCount;
				if (Candidate == Button)
				{
					OutItem.PositionIndex = OutItem.PositionCount;
				}
			}
		}
	}
	return true;
}

int32 UNorvaSettingsCoreUIDialog::GetLocalPlayerIndex() const
{
	const ULocalPlayer* Player = GetOwningLocalPlayer();
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	// Gives INDEX_NONE without a player or game instance, and also when the player is not in the
	// instance's list.
	return GameInstance ? GameInstance->GetLocalPlayers().Find(const_cast<ULocalPlayer*>(Player)) : INDEX_NONE;
}

// Speaks title, message, time left and button as one joined line, so that the parts cannot
// interrupt one another. It calls Speak directly and therefore adds the player prefix itself
// instead of passing through PrepareNarrationLine.
void UNorvaSettingsCoreUIDialog::NarrateScreen()
{
	UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::GetForWidget(this);
	if (!Narration || !Narration->IsNarrating())
	{
		return;
	}
	TArray<FText> Parts{NorvaSettingsCoreUINarrationPhrases::DialogTitle(Options.Title), Options.Message};
	if (HasCountdown())
	{
		Parts.Add(GetSpokenCountdown(FMath::CeilToInt(GetShownSeconds())));
	}
	FNorvaSettingsCoreUINarrationItem Item;
	if (DescribeFocus(Item))
	{
		Parts.Add(NorvaSettingsCoreUINarrationPhrases::ComposeLine(Item, Narration->IsBrief()));
	}
	const int32 PlayerIndex = GetLocalPlayerIndex();
	Narration->Speak(Narration->AddPlayerPrefix(NorvaSettingsCoreUINarrationPhrases::JoinSentences(Parts), PlayerIndex),
		ENorvaSettingsCoreUINarrationClass::Interrupt, PlayerIndex);
}

void UNorvaSettingsCoreUIDialog::HandleButtonFocused(UNorvaSettingsCoreUIButton* Button)
{
	// The look is refreshed for every focus change, before the narration tests, so that the
	// variants follow the focus without narration too.
	RefreshTexts();
	UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::GetForWidget(this);
	// Focus that the user did not move stays silent; otherwise the focus set on opening could cut
	// off the opening line.
	if (!Button->bFocusedByUser || !Narration || !Narration->IsNarrating())
	{
		return;
	}
	FNorvaSettingsCoreUINarrationItem Item;
	if (DescribeFocus(Item))
	{
		SpeakLine(NorvaSettingsCoreUINarrationPhrases::ComposeLine(Item, Narration->IsBrief()), ENorvaSettingsCoreUINarrationClass::Interrupt,
			ENorvaSettingsCoreUIDialogLine::FocusedButton, &Item);
	}
}

// The shared path for button lines and countdown reminders. Item describes the focused button and
// is null for reminders, so PrepareNarrationLine must accept null.
void UNorvaSettingsCoreUIDialog::SpeakLine(const FText& Text, ENorvaSettingsCoreUINarrationClass Class, ENorvaSettingsCoreUIDialogLine Kind,
	const FNorvaSettingsCoreUINarrationItem* Item)
{
	FNorvaSettingsCoreUINarrationLine Line;
	Line.Text = Text;
	Line.Class = Class;
	Line.PlayerIndex = GetLocalPlayerIndex();
	// Runs once text, class and player are filled in, and before the line is handed to the
	// narration subsystem.
	PrepareNarrationLine(Kind, Item, Line);
	if (UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::GetForWidget(this))
	{
		Narration->SpeakLine(Line);
	}
}

#undef LOCTEXT_NAMESPACE
