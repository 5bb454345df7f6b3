/*
 * Implements a settings row: name and caption on one side, a value widget beside or below them,
 * plus a status icon, a pending dot and a focus frame. Refresh pulls texts and value into the
 * widgets, ApplyTheme sets sizes and spacing, and RefreshStateVisuals repaints for focus, hover,
 * notices and availability. Keyboard, gamepad, mouse and touch input end in Activate, Step,
 * OnRowClicked or OnRowTapped, each reached after an IsInteractive check. An unavailable row
 * answers such input with an error sound.
 */
#include "Widgets/NorvaSettingsCoreUIRow.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"
#include "Widgets/NorvaSettingsCoreUIFocusFrame.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

using ERole = ENorvaSettingsCoreUIColorRole;
using ENotice = ENorvaSettingsCoreUIRowNotice;

namespace
{
/** The shown "ValueText" block of the row's tree; null when it is missing or not shown. */
const UTextBlock* ShownValueText(const UUserWidget& Row)
{
	static const FName ValueTextName("ValueText");
	const UTextBlock* Text = Cast<UTextBlock>(Row.GetWidgetFromName(ValueTextName));
	if (!Text)
	{
		return nullptr;
	}
	const ESlateVisibility Visibility = Text->GetVisibility();
	return Visibility == ESlateVisibility::Collapsed || Visibility == ESlateVisibility::Hidden ? nullptr : Text;
}

/** Whether a value widget takes room: a box or overlay whose children are all collapsed takes none. */
bool ShowsAnything(const UWidget* Widget)
{
	// Hidden is not tested because a hidden widget still takes its room in the layout.
	if (!Widget || Widget->GetVisibility() == ESlateVisibility::Collapsed)
	{
		return false;
	}
	// Only these three containers are searched; another kind of widget counts as taking room
	// without a look at its children.
	if (!Widget->IsA<UHorizontalBox>() && !Widget->IsA<UVerticalBox>() && !Widget->IsA<UOverlay>())
	{
		return true;
	}
	for (const UWidget* Child : static_cast<const UPanelWidget*>(Widget)->GetAllChildren())
	{
		if (ShowsAnything(Child))
		{
			return true;
		}
	}
	return false;
}
} // namespace

UNorvaSettingsCoreUIRow::UNorvaSettingsCoreUIRow()
{
	bIsFocusable = true;
	Visibility = ESlateVisibility::Visible;
}

ENorvaSettingsCoreUINarrationRole UNorvaSettingsCoreUIRow::GetNarrationRole() const
{
	// A row without an action label is not announced as a button.
	return GetActionLabel().IsEmpty() ? ENorvaSettingsCoreUINarrationRole::None : ENorvaSettingsCoreUINarrationRole::Button;
}

// Reads the block named "ValueText" in the row's tree, so text that is not on show is not reported
// as the value.
FText UNorvaSettingsCoreUIRow::GetValueText() const
{
	const UTextBlock* Text = ShownValueText(*this);
	return Text ? Text->GetText() : FText::GetEmpty();
}

void UNorvaSettingsCoreUIRow::AppendNarrationHints(TArray<FText>& Hints) const
{
	const FText Hint = GetRowHint();
	if (!Hint.IsEmpty())
	{
		Hints.Add(Hint);
	}
}

// Returns the full value text when an ellipsis cuts it off on screen, otherwise empty text.
FText UNorvaSettingsCoreUIRow::GetOverflowText() const
{
	UTextBlock* Text = const_cast<UTextBlock*>(ShownValueText(*this));
	// A single-line ellipsis is the one policy checked, and without a built Slate widget there is
	// no size to compare.
	if (!Text || Text->TextOverflowPolicy != ETextOverflowPolicy::Ellipsis || !Text->GetCachedWidget())
	{
		return FText::GetEmpty();
	}
	// Brings the desired size up to date with the current text before it is compared with the
	// arranged width.
	Text->ForceLayoutPrepass();
	const double Arranged = Text->GetCachedGeometry().GetLocalSize().X;
	// One unit of slack absorbs rounding: in 180 units, text wanting 180.5 counts as whole and
	// text wanting 181.5 as cut. An arranged width of zero means it has not been laid out.
	return Arranged > 0.0 && Text->GetDesiredSize().X > Arranged + 1.0 ? Text->GetText() : FText::GetEmpty();
}

float UNorvaSettingsCoreUIRow::GetRowHeight(const FNorvaSettingsCoreUIThemeView& View) const
{
	const float Height = View.GetSizes().RowHeight * View.DensityScale;
	// A caption needs a second line, so the row gets at least 72 units before density. With
	// RowHeight 56 and density 1.25 it is 70 without a caption and 90 with one.
	return GetCaption().IsEmpty() ? Height : FMath::Max(Height, 72.f * View.DensityScale);
}

// Builds background, height box and an overlay with three layers: the text lines, the pending dot
// and the focus frame. Paddings that depend on the theme stay zero until ApplyTheme.
void UNorvaSettingsCoreUIRow::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	// Each row of a long list names the same parts: the names are looked up once.
	static const FName BackgroundName("Background");
	static const FName RowContentName("RowContent");
	static const FName NameLineName("NameLine");
	static const FName NameColumnName("NameColumn");
	static const FName CaptionTextName("CaptionText");
	static const FName NameTextName("NameText");
	static const FName StatusIconName("StatusIcon");
	static const FName ValueBoxName("ValueBox");
	static const FName PendingDotName("PendingDot");
	static const FName FocusFrameName("FocusFrame");
	Background = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), BackgroundName);
	Background->SetPadding(FMargin(0.f));
	HeightBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
	Background->SetContent(HeightBox);
	UOverlay* Layers = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass());
	HeightBox->SetContent(Layers);

	Lines = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), RowContentName);
	UOverlaySlot* LinesSlot = Layers->AddChildToOverlay(Lines);
	LinesSlot->SetHorizontalAlignment(HAlign_Fill);
	LinesSlot->SetVerticalAlignment(VAlign_Center);
	LinesSlot->SetPadding(FMargin(0.f));
	NameLine = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), NameLineName);
	AddToVerticalBox(Lines, NameLine, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	UVerticalBox* NameColumn = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), NameColumnName);
	AddToHorizontalBox(NameLine, NameColumn, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	NameBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
	AddToVerticalBox(NameColumn, NameBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	CaptionText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), CaptionTextName);
	CaptionText->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	CaptionText->SetClipping(EWidgetClipping::OnDemand);
	// Stays collapsed until Refresh or SetCaption finds text, so rows without a caption keep no
	// room for it.
	CaptionText->SetVisibility(ESlateVisibility::Collapsed);
	AddToVerticalBox(NameColumn, CaptionText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	NameText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), NameTextName);
	NameText->SetAutoWrapText(true);
	// Works together with the height limit that ApplyTheme puts on NameBox: the name wraps and is
	// cut off after two lines.
	NameText->SetTextOverflowPolicy(ETextOverflowPolicy::MultilineEllipsis);
	NameText->SetClipping(EWidgetClipping::OnDemand);
	NameBox->SetContent(NameText);
	StatusIcon = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), StatusIconName);
	// The theme's icon size: at 16 the lock of an unavailable row drew only a few pixels.
	StatusIcon->SetSize(0.f);
	AddToHorizontalBox(NameLine, StatusIcon, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);

	ValueBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), ValueBoxName);
	// Supplied by the concrete row; with null the box simply stays empty.
	if (UWidget* Value = BuildValueWidget())
	{
		if (UPaddedPanelSlot* ValueSlot = Cast<UPaddedPanelSlot>(ValueBox->SetContent(Value)))
		{
			ValueSlot->SetHorizontalAlignment(GetValueAlignment());
			ValueSlot->SetVerticalAlignment(VAlign_Fill);
		}
	}

	// The dot is a layer of its own rather than part of the name line, so showing it does not push
	// the name aside.
	PendingDot = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), PendingDotName);
	PendingDot->SetIcon(ENorvaSettingsCoreUIIcon::Dot);
	PendingDot->SetColorRole(ERole::Pending);
	PendingDot->SetSize(8.f);
	UOverlaySlot* DotSlot = Layers->AddChildToOverlay(PendingDot);
	DotSlot->SetHorizontalAlignment(HAlign_Left);
	DotSlot->SetVerticalAlignment(VAlign_Center);
	DotSlot->SetPadding(FMargin(0.f));
	FocusFrame = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIFocusFrame>(UNorvaSettingsCoreUIFocusFrame::StaticClass(), FocusFrameName);
	FocusFrame->SetRadius(ENorvaSettingsCoreUIRadius::Medium);
	// Added last so that the frame is painted above the row's content.
	Layers->AddChildToOverlay(FocusFrame)->SetPadding(FMargin(0.f));
	WidgetTree->RootWidget = Background;
	// The value box has no place yet; bTreeBuilt is set after this returns, so place it directly.
	bTreeBuilt = true;
	PlaceValueBox();
}

// Moves the value box under the name line when stacked, or to its end when not. Stacking needs
// both the requested layout and the row's consent through AllowStackedValue.
void UNorvaSettingsCoreUIRow::PlaceValueBox()
{
	if (!bTreeBuilt || !NameLine || !ValueBox || !Lines)
	{
		return;
	}
	const bool bStack = bStackedValue && AllowStackedValue();
	UPanelWidget* Target = bStack ? static_cast<UPanelWidget*>(Lines) : static_cast<UPanelWidget*>(NameLine);
	// Already in the right panel; removing and adding it again would discard the slot and its
	// padding.
	if (ValueBox->GetParent() == Target)
	{
		return;
	}
	ValueBox->RemoveFromParent();
	if (bStack)
	{
		NorvaSettingsCoreUI::AddToVerticalBox(Lines, ValueBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	}
	else
	{
		NorvaSettingsCoreUI::AddToHorizontalBox(NameLine, ValueBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Fill);
	}
}

void UNorvaSettingsCoreUIRow::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	if (HeightBox)
	{
		// A minimum, not a fixed height, so a stacked value or a two-line name can make the row
		// taller.
		HeightBox->SetMinDesiredHeight(GetRowHeight(View));
	}
	FitValueColumn(View);
	if (bTreeBuilt)
	{
		if (UPaddedPanelSlot* LinesSlot = Lines ? Cast<UPaddedPanelSlot>(Lines->Slot) : nullptr)
		{
			LinesSlot->SetPadding(FMargin(Sizes.Space5 * D, Sizes.Space2 * D, Sizes.Space4 * D, Sizes.Space2 * D));
		}
		// The slot's type tells where the box sits: this cast succeeds only while it is stacked
		// below the name. Beside the name, FitValueColumn sets the padding.
		if (UVerticalBoxSlot* Stacked = ValueBox ? Cast<UVerticalBoxSlot>(ValueBox->Slot) : nullptr)
		{
			Stacked->SetPadding(FMargin(0.f, Sizes.Space1 * D, 0.f, 0.f));
		}
		if (UHorizontalBoxSlot* IconSlot = StatusIcon ? Cast<UHorizontalBoxSlot>(StatusIcon->Slot) : nullptr)
		{
			IconSlot->SetPadding(FMargin(Sizes.Space2 * D, 0.f, 0.f, 0.f));
		}
		if (UOverlaySlot* DotSlot = PendingDot ? Cast<UOverlaySlot>(PendingDot->Slot) : nullptr)
		{
			// Centres the dot, 8 units wide, in the row's left margin: with Space5 at 24 and
			// density 1 it runs from 8 to 16.
			DotSlot->SetPadding(FMargin((Sizes.Space5 - 8.f) * D * 0.5f, 0.f, 0.f, 0.f));
		}
		if (NameBox)
		{
			const FNorvaSettingsCoreUITextStyle& Label = View.GetTextStyle(ENorvaSettingsCoreUITextRole::Label);
			NameBox->SetMaxDesiredHeight(NorvaSettingsCoreUI::GetLinesHeight(View.GetFont(ENorvaSettingsCoreUITextRole::Label), Label.LineHeight, 2));
		}
	}
	// Runs last and covers colours and icons, which also change on focus without a new theme pass.
	RefreshStateVisuals(View);
}

// Sets the width of the value box and its distance from the name. It depends on what the value
// currently shows, so Refresh calls it as well as ApplyTheme.
void UNorvaSettingsCoreUIRow::FitValueColumn(const FNorvaSettingsCoreUIThemeView& View)
{
	if (!ValueBox)
	{
		return;
	}
	if (bStackedValue && AllowStackedValue() && bTreeBuilt)
	{
		// A stacked value spans the full line, so limits left over from the side-by-side layout
		// have to go.
		ValueBox->ClearWidthOverride();
		ValueBox->ClearMaxDesiredWidth();
		return;
	}
	// A width given through SetValueLayout is used as it is, while the theme's width is multiplied
	// by density.
	const float Column = ValueColumnWidth > 0.f ? ValueColumnWidth : View.GetSizes().ValueWidth * View.DensityScale;
	UHorizontalBoxSlot* Beside = bTreeBuilt ? Cast<UHorizontalBoxSlot>(ValueBox->Slot) : nullptr;
	// A value that fills its column (a slider, a choice) keeps the whole column, so such values line up row under row. One
	// that sits at the column's side (a switch, a key, a state) needs only its own width, and a row that shows no value
	// none: the name takes what they leave instead of wrapping beside empty room.
	const bool bFitsItsValue = Beside && GetValueAlignment() != HAlign_Fill;
	if (bFitsItsValue)
	{
		ValueBox->ClearWidthOverride();
		// The column width still acts as an upper limit, so a long value cannot squeeze out the
		// name.
		ValueBox->SetMaxDesiredWidth(Column);
	}
	else
	{
		// A fixed width replaces the limit; each branch clears the setting of the other, because
		// the box keeps both between calls.
		ValueBox->SetWidthOverride(Column);
		ValueBox->ClearMaxDesiredWidth();
	}
	if (Beside)
	{
		const bool bShowsValue = !bFitsItsValue || ShowsAnything(ValueBox->GetContent());
		// With no value on show the spacing goes too, leaving the name the whole line.
		Beside->SetPadding(FMargin(bShowsValue ? View.GetSizes().Space5 * View.DensityScale : 0.f, 0.f, 0.f, 0.f));
	}
}

// Touch shows no focus, even when the row holds it.
bool UNorvaSettingsCoreUIRow::ShouldShowFocus() const { return (bHasFocus || bHighlighted) && !IsUsingTouch(); }

ENorvaSettingsCoreUIColorRole UNorvaSettingsCoreUIRow::GetTextColorRole() const
{
	// Being unavailable outranks focus, as it does for the name and caption colours.
	if (!IsInteractive())
	{
		return ERole::TextDisabled;
	}
	return ShouldShowFocus() ? GetThemeView().GetFocusedTextRole(ERole::Text) : ERole::Text;
}

void UNorvaSettingsCoreUIRow::RefreshStateVisuals(const FNorvaSettingsCoreUIThemeView& View)
{
	const bool bInteractive = IsInteractive();
	const bool bFocus = ShouldShowFocus();
	FLinearColor Fill = FLinearColor::Transparent;
	// Focus outranks hover, and an unavailable row can show focus but no hover fill.
	if (bFocus)
	{
		Fill = View.GetColor(View.GetFocusedFillRole());
	}
	else if (bInteractive && bHovered && !IsUsingTouch())
	{
		Fill = View.GetColor(ERole::HoverFill);
	}
	if (Background)
	{
		Background->SetBrush(NorvaSettingsCoreUI::MakeThemeBoxBrush(View, ENorvaSettingsCoreUIRadius::Medium, Fill, FLinearColor::Transparent, 0.f));
		Background->SetBrushColor(FLinearColor::White);
	}
	if (FocusFrame)
	{
		FocusFrame->SetFocusShown(bFocus);
	}
	if (PendingDot)
	{
		PendingDot->SetVisibility(IsChanged() ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Hidden);
	}
	if (StatusIcon)
	{
		ENorvaSettingsCoreUIIcon Icon = ENorvaSettingsCoreUIIcon::None;
		ERole Role = ERole::TextDisabled;
		const ENotice Notice = GetNotice();
		// The first match wins: the lock of an unavailable row hides any notice, so one icon is
		// shown at a time.
		if (!bInteractive)
		{
			Icon = ENorvaSettingsCoreUIIcon::Lock;
		}
		else if (Notice == ENotice::Error)
		{
			Icon = ENorvaSettingsCoreUIIcon::Warning;
			Role = ERole::Danger;
		}
		else if (Notice == ENotice::Restart)
		{
			Icon = ENorvaSettingsCoreUIIcon::Restart;
			Role = ERole::Warning;
		}
		else if (Notice == ENotice::Server)
		{
			Icon = ENorvaSettingsCoreUIIcon::Server;
			Role = bFocus ? View.GetFocusedTextRole(ERole::Accent) : ERole::Accent;
		}
		StatusIcon->SetIcon(Icon);
		StatusIcon->SetColorRole(Role);
		// Collapsing the icon gives its room back to the name.
		StatusIcon->SetVisibility(Icon != ENorvaSettingsCoreUIIcon::None ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	}
	const auto TextRole = [&](ERole Role) { return !bInteractive ? ERole::TextDisabled : bFocus ? View.GetFocusedTextRole(Role) : Role; };
	NorvaSettingsCoreUI::StyleText(NameText, View, ENorvaSettingsCoreUITextRole::Label, TextRole(ERole::Text), 1.f);
	NorvaSettingsCoreUI::StyleText(CaptionText, View, ENorvaSettingsCoreUITextRole::Caption, TextRole(ERole::TextMuted), 1.f);
	// Comes after the shared parts, so the concrete row styles its value against the same state.
	RefreshValueVisuals(View);
}

// Reads everything the row shows again. The value is refreshed before the column is fitted, and
// colours come last because they depend on the same state.
void UNorvaSettingsCoreUIRow::Refresh()
{
	SetVisibility(IsRowVisible() ? GetRowVisibility() : ESlateVisibility::Collapsed);
	if (NameText)
	{
		NameText->SetText(GetRowName());
	}
	if (CaptionText)
	{
		const FText Shown = GetCaption();
		CaptionText->SetText(Shown);
		CaptionText->SetVisibility(Shown.IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
	}
	RefreshValue();
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	// The value may have come or gone with its refresh.
	FitValueColumn(View);
	RefreshStateVisuals(View);
}

void UNorvaSettingsCoreUIRow::SetCaption(const FText& InCaption)
{
	Caption = InCaption;
	if (CaptionText)
	{
		const FText Shown = GetCaption();
		CaptionText->SetText(Shown);
		CaptionText->SetVisibility(Shown.IsEmpty() ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
	}
	// A caption that appears or goes changes the row's height, which ApplyTheme works out.
	RefreshTheme();
}

void UNorvaSettingsCoreUIRow::SetValueLayout(bool bStacked, float Width)
{
	const float Clamped = FMath::Max(Width, 0.f);
	if (bStacked == bStackedValue && FMath::Abs(Clamped - ValueColumnWidth) <= 1e-8f)
	{
		return;
	}
	bStackedValue = bStacked;
	ValueColumnWidth = Clamped;
	// The box has to be in its new panel first, since the theme pass sets padding on the slot it
	// finds there.
	PlaceValueBox();
	RefreshTheme();
}

void UNorvaSettingsCoreUIRow::TryActivate()
{
	if (IsInteractive())
	{
		Activate();
	}
	else
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
	}
}

// Returns whether the step was used up. An unavailable row returns true after its error sound, so
// the caller does not treat the input as unused.
bool UNorvaSettingsCoreUIRow::TryStep(int32 Direction)
{
	if (IsInteractive())
	{
		return Step(Direction);
	}
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
	return true;
}

void UNorvaSettingsCoreUIRow::NotifyValueChanged()
{
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Change);
	OnValueChangedNative.Broadcast(this);
}

// Tells whether a screen position lies on the value box and, if so, in which half. OutLeftHalf is
// false whenever the method returns false.
bool UNorvaSettingsCoreUIRow::HitTestValue(const FVector2D& ScreenPosition, bool& OutLeftHalf) const
{
	OutLeftHalf = false;
	if (!ValueBox || !ValueBox->GetCachedWidget())
	{
		return false;
	}
	FGeometry Geometry = ValueBox->GetCachedGeometry();
	// During a tap the value box is found where it lies in the row as the tap saw the row.
	if (TapGeometry.IsSet() && GetCachedWidget())
	{
		const FGeometry& Row = GetCachedGeometry();
		// The offset is taken in the row's local units, so it can be applied to the tap's geometry
		// even if that one has another position or scale.
		const FVector2D Offset = Row.AbsoluteToLocal(Geometry.LocalToAbsolute(FVector2D::ZeroVector));
		Geometry = TapGeometry.GetValue().MakeChild(Offset, Geometry.GetLocalSize());
	}
	if (!Geometry.IsUnderLocation(ScreenPosition))
	{
		return false;
	}
	// In a box 200 wide, a position at 80 is in the left half and one at exactly 100 in the right.
	OutLeftHalf = Geometry.AbsoluteToLocal(ScreenPosition).X < Geometry.GetLocalSize().X * 0.5;
	return true;
}

void UNorvaSettingsCoreUIRow::DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	namespace Phrases = NorvaSettingsCoreUINarrationPhrases;
	OutItem.Name = GetRowName();
	OutItem.Role = GetNarrationRole();
	OutItem.Value = GetValueText();
	OutItem.Caption = GetCaption();
	// States are added in a fixed order: unavailable, changed, then notice. Unlike the status
	// icon, an unavailable row still reports its restart or error notice here.
	if (!IsInteractive())
	{
		OutItem.States.Add(Phrases::UnavailableState(GetUnavailableReason()));
	}
	if (IsChanged())
	{
		OutItem.States.Add(Phrases::Changed());
	}
	const ENotice Notice = GetNotice();
	if (Notice == ENotice::Restart)
	{
		OutItem.States.Add(Phrases::RestartNeeded());
	}
	else if (Notice == ENotice::Error)
	{
		OutItem.States.Add(Phrases::ErrorState(FText::GetEmpty()));
	}
	AppendNarrationHints(OutItem.Hints);
}

// Left and right change the value instead of moving focus; other directions take the default
// route.
FNavigationReply UNorvaSettingsCoreUIRow::NativeOnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent,
	const FNavigationReply& InDefaultReply)
{
	const EUINavigation Direction = InNavigationEvent.GetNavigationType();
	if (Direction != EUINavigation::Left && Direction != EUINavigation::Right)
	{
		return Super::NativeOnNavigation(MyGeometry, InNavigationEvent, InDefaultReply);
	}
	if (!IsInteractive())
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
		// Stops here so that a sideways press on an unavailable row does not carry focus away.
		return FNavigationReply::Stop();
	}
	// A step the row refuses (the first or last option) lets focus move on.
	if (Step(Direction == EUINavigation::Left ? -1 : 1))
	{
		return FNavigationReply::Stop();
	}
	return Super::NativeOnNavigation(MyGeometry, InNavigationEvent, InDefaultReply);
}

FReply UNorvaSettingsCoreUIRow::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	// Repeats are excluded, so holding the key down activates the row once.
	if (!InKeyEvent.IsRepeat() && NorvaSettingsCoreUI::GetNavigationAction(InKeyEvent) == EUINavigationAction::Accept)
	{
		TryActivate();
		return FReply::Handled();
	}
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

void UNorvaSettingsCoreUIRow::NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnAddedToFocusPath(InFocusEvent);
	// Listeners are told and the row is repainted only if this helper accepts the event as a real
	// entry.
	if (!NorvaSettingsCoreUI::EnterFocusPath(*this, bHasFocus, InFocusEvent.GetCause()))
	{
		return;
	}
	RefreshStateVisuals(GetThemeView());
	OnRowFocusedNative.Broadcast(this);
}

void UNorvaSettingsCoreUIRow::NativeOnRemovedFromFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnRemovedFromFocusPath(InFocusEvent);
	// Cleared before the repaint, because ShouldShowFocus reads it.
	bHasFocus = false;
	RefreshStateVisuals(GetThemeView());
}

bool UNorvaSettingsCoreUIRow::IsBeyondSlop(const FGeometry& InGeometry, const FVector2D& ScreenPosition) const
{
	// The tolerance grows with the row's scale: 12 units at a scale of 1.5 are 18 on screen.
	return FVector2D::Distance(ScreenPosition, PressPosition) > 12.0 * InGeometry.Scale;
}

// Records where and how the press began; the action waits for the release. A mouse press takes
// focus at once, while a touch does so on release, so a swipe starting on the row does not move
// focus.
FReply UNorvaSettingsCoreUIRow::HandlePress(const FPointerEvent& Event)
{
	bRowPressPending = true;
	bPressWasTouch = Event.IsTouchEvent();
	PressPosition = Event.GetScreenSpacePosition();
	if (!bPressWasTouch)
	{
		FocusForPlayer(nullptr, EFocusCause::Mouse);
	}
	return FReply::Handled();
}

FReply UNorvaSettingsCoreUIRow::HandleRelease(const FGeometry& InGeometry, const FPointerEvent& Event)
{
	bRowPressPending = false;
	const FVector2D At = Event.GetScreenSpacePosition();
	// A release too far from the press, or outside the row, is swallowed without any action.
	if (IsBeyondSlop(InGeometry, At) || !InGeometry.IsUnderLocation(At))
	{
		return FReply::Handled();
	}
	if (bPressWasTouch)
	{
		FocusForPlayer(nullptr, EFocusCause::Mouse);
	}
	if (!IsInteractive())
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
	}
	else if (bPressWasTouch)
	{
		// HitTestValue uses this geometry while the tap is handled. Restoring the earlier value
		// ends that, and also keeps an outer tap intact should handling one lead to another.
		const TOptional<FGeometry> Previous = TapGeometry;
		TapGeometry = InGeometry;
		OnRowTapped(InGeometry, At);
		TapGeometry = Previous;
	}
	else
	{
		OnRowClicked();
	}
	return FReply::Handled();
}

FReply UNorvaSettingsCoreUIRow::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	if (InMouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return Super::NativeOnMouseButtonDown(InGeometry, InMouseEvent);
	}
	return HandlePress(InMouseEvent);
}

FReply UNorvaSettingsCoreUIRow::NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	// A release whose press began elsewhere or was cancelled is not a click on this row.
	if (!bRowPressPending || InMouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return Super::NativeOnMouseButtonUp(InGeometry, InMouseEvent);
	}
	return HandleRelease(InGeometry, InMouseEvent);
}

FReply UNorvaSettingsCoreUIRow::NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	// Dragging past the tolerance cancels the press for good; coming back to the starting point
	// does not revive it.
	if (bRowPressPending && IsBeyondSlop(InGeometry, InMouseEvent.GetScreenSpacePosition()))
	{
		bRowPressPending = false;
	}
	// A row that already has focus is skipped, so moving the pointer within it does not request
	// focus again.
	if (!bHasFocus && ShouldHoverMoveFocus(this, InMouseEvent))
	{
		FocusForPlayer(nullptr, EFocusCause::Mouse);
	}
	return Super::NativeOnMouseMove(InGeometry, InMouseEvent);
}

void UNorvaSettingsCoreUIRow::NativeOnMouseLeave(const FPointerEvent& InMouseEvent)
{
	// Leaving the row cancels the press, so coming back with the button held and letting go does
	// nothing.
	bRowPressPending = false;
	Super::NativeOnMouseLeave(InMouseEvent);
}
