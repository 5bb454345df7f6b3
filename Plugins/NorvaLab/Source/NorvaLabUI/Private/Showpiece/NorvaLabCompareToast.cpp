/*
 * Shows what a setting changed from and to, as a full panel with description and hint or as a
 * compact strip. Both forms live in one overlay and visibility picks between them. The owner sets
 * texts, view size, hint state and obstacle rectangles and then calls Layout, which sets wrap
 * widths, fits the description, measures both forms and converts the obstacles to local space.
 * Place then picks one of five positions from those numbers alone, and Layout applies it as slot
 * padding. Until the overlay has a size, the full form waits at the top right.
 */
#include "Showpiece/NorvaLabCompareToast.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Dock/NorvaLabKeyHint.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "NorvaLabTextFitting.h"
#include "Showpiece/NorvaLabChangeCard.h"
#include "Widgets/NorvaSettingsCoreUIShadow.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "NorvaLabShowpieceWidgets.h"

using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;

using NorvaLabShowpiece::BoldLabelFont;
using NorvaLabShowpiece::SetBoxPadding;

namespace
{
constexpr float ArrowSize = 16.f;
/** The full toast shows at most this many text lines. */
constexpr int32 TextLines = 4;

void SetShown(UWidget* Widget, bool bShown)
{
	if (Widget)
	{
		Widget->SetVisibility(bShown ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
	}
}

// Hidden counts as shown here, since a hidden widget still takes up layout space; collapsed does
// not.
bool IsShown(const UWidget* Widget) { return Widget && Widget->GetVisibility() != ESlateVisibility::Collapsed; }

// Edges that merely touch do not overlap: a rectangle ending at 100 is clear of one starting at
// 100.
bool Overlaps(const FSlateRect& A, const FSlateRect& B) { return A.Left < B.Right && A.Right > B.Left && A.Top < B.Bottom && A.Bottom > B.Top; }

FSlateRect MovedDown(const FSlateRect& R, float Offset) { return FSlateRect(R.Left, R.Top + Offset, R.Right, R.Bottom + Offset); }

/**
 * The desired size of a box's content. A collapsed box measures nothing, so
 * its content is measured by itself: the form not on show must still be
 * compared, or the two forms would take turns frame by frame.
 */
FVector2D MeasureContent(const UWidget* Box, UWidget* Content)
{
	if (IsShown(Box) || !Content)
	{
		return Box ? Box->GetDesiredSize() : FVector2D::ZeroVector;
	}
	// Regular layout passes skip the content of a collapsed box, so its desired size has to be
	// computed on the spot.
	Content->ForceLayoutPrepass();
	return Content->GetDesiredSize();
}
} // namespace

#define LOCTEXT_NAMESPACE "NorvaLabCompareToast"

UNorvaLabCompareToast::UNorvaLabCompareToast() { SetVisibility(ESlateVisibility::SelfHitTestInvisible); }

// Builds both forms once, side by side in ToastArea. Paddings that depend on the theme are left to
// ApplyTheme and positions to Layout.
void UNorvaLabCompareToast::BuildDefaultWidgetTree()
{
	const auto MakeText = [this](const TCHAR* Name) { return WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(Name)); };
	const auto MakeArrow = [this](const TCHAR* Name) {
		UNorvaSettingsCoreUIIcon* Icon = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), FName(Name));
		Icon->SetIcon(ENorvaSettingsCoreUIIcon::ArrowRight);
		Icon->SetSize(ArrowSize);
		return Icon;
	};
	const auto MakeShadow = [this](const TCHAR* Name) {
		UNorvaSettingsCoreUIShadow* Shadow = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIShadow>(UNorvaSettingsCoreUIShadow::StaticClass(), FName(Name));
		Shadow->SetElevation(3);
		return Shadow;
	};
	// The null test matters for the safe zone, whose slot comes through a cast that can fail.
	const auto Place = [](UPaddedPanelSlot* Slot, EHorizontalAlignment H, EVerticalAlignment V) {
		if (Slot)
		{
			Slot->SetPadding(FMargin(0.f));
			Slot->SetHorizontalAlignment(H);
			Slot->SetVerticalAlignment(V);
		}
	};

	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), TEXT("Root"));
	Root->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	WidgetTree->RootWidget = Root;
	// ToastArea sits inside the safe zone, so positions computed in its local space already
	// respect the screen's unsafe edges.
	USafeZone* SafeZone = WidgetTree->ConstructWidget<USafeZone>(USafeZone::StaticClass(), TEXT("SafeZone"));
	SafeZone->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	Place(Root->AddChildToOverlay(SafeZone), HAlign_Fill, VAlign_Fill);
	ToastArea = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), TEXT("ToastArea"));
	ToastArea->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	Place(Cast<UPaddedPanelSlot>(SafeZone->AddChild(ToastArea)), HAlign_Fill, VAlign_Fill);

	// The full form.
	ToastBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), TEXT("ToastBox"));
	Place(ToastArea->AddChildToOverlay(ToastBox), HAlign_Right, VAlign_Top);
	// Layout finds this shadow and CompactShadow by name to measure a collapsed form, so a new
	// name has to be changed there too.
	UNorvaSettingsCoreUIShadow* PanelShadow = MakeShadow(TEXT("PanelShadow"));
	ToastBox->AddChild(PanelShadow);
	Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), TEXT("Panel"));
	// The panel takes the pointer, while the layers around it let clicks through to the screen
	// below.
	Panel->SetVisibility(ESlateVisibility::Visible);
	PanelShadow->SetContent(Panel);
	UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), TEXT("Row"));
	Panel->SetContent(Row);
	StatusIcon = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), TEXT("StatusIcon"));
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, StatusIcon, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Top);
	UVerticalBox* Lines = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("Lines"));
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, Lines, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);

	ChangeLine = WidgetTree->ConstructWidget<UWrapBox>(UWrapBox::StaticClass(), TEXT("ChangeLine"));
	// The wrap width is set by Layout instead of following the allotted space, which keeps it in
	// step with the line count estimated in FitLook.
	ChangeLine->SetExplicitWrapSize(true);
	ChangeText = MakeText(TEXT("ChangeText"));
	// Arrow and new value form one child of the wrap box, so they move to the next line together.
	NowGroup = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), TEXT("NowGroup"));
	ChangeLine->AddChildToWrapBox(ChangeText);
	if (UWrapBoxSlot* Slot = ChangeLine->AddChildToWrapBox(NowGroup))
	{
		Slot->SetVerticalAlignment(VAlign_Center);
	}
	Arrow = MakeArrow(TEXT("Arrow"));
	NowText = MakeText(TEXT("NowText"));
	NorvaSettingsCoreUI::AddToHorizontalBox(NowGroup, Arrow, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	NorvaSettingsCoreUI::AddToHorizontalBox(NowGroup, NowText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);

	LookBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), TEXT("LookBox"));
	UNorvaSettingsCoreUIText* Look = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), TEXT("LookText"));
	Look->SetRoles(ETextRole::Body, ERole::Text);
	Look->SetTextOverflowPolicy(ETextOverflowPolicy::MultilineEllipsis);
	Look->SetClipping(EWidgetClipping::OnDemand);
	LookBox->AddChild(Look);
	LookText = Look;

	CompareHint = WidgetTree->ConstructWidget<UNorvaLabKeyHint>(UNorvaLabKeyHint::StaticClass(), TEXT("CompareHint"));
	CompareHint->SetKey(ENorvaLabHintKey::Lab, LOCTEXT("HoldToCompare", "Hold to compare"));
	// Filling the row and wrapping lets a long translation of the hint grow downwards instead of
	// past the panel.
	if (UTextBlock* Label = CompareHint->LabelText)
	{
		Label->SetAutoWrapText(true);
		if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(Label->Slot))
		{
			Slot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
		}
	}
	// Starts from bShowHint, which may have been set before the tree was built.
	SetShown(CompareHint, bShowHint);
	for (UWidget* Child : {static_cast<UWidget*>(ChangeLine.Get()), static_cast<UWidget*>(LookBox.Get()), static_cast<UWidget*>(CompareHint.Get())})
	{
		NorvaSettingsCoreUI::AddToVerticalBox(Lines, Child, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	}

	// The compact form.
	CompactBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), TEXT("CompactBox"));
	Place(ToastArea->AddChildToOverlay(CompactBox), HAlign_Left, VAlign_Top);
	CompactBox->SetVisibility(ESlateVisibility::Collapsed);
	UNorvaSettingsCoreUIShadow* CompactShadow = MakeShadow(TEXT("CompactShadow"));
	CompactBox->AddChild(CompactShadow);
	CompactPanel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), TEXT("CompactPanel"));
	CompactPanel->SetVisibility(ESlateVisibility::Visible);
	CompactShadow->SetContent(CompactPanel);
	// A grid lets LayoutCompact move the hint from beside the values to below them by changing row
	// and column, without rebuilding anything.
	UGridPanel* Grid = WidgetTree->ConstructWidget<UGridPanel>(UGridPanel::StaticClass(), TEXT("CompactGrid"));
	CompactPanel->SetContent(Grid);
	UHorizontalBox* Values = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), TEXT("CompactValues"));
	Place(Grid->AddChildToGrid(Values, 0, 0), HAlign_Left, VAlign_Center);
	CompactBeforeText = MakeText(TEXT("CompactBeforeText"));
	CompactArrow = MakeArrow(TEXT("CompactArrow"));
	CompactNowText = MakeText(TEXT("CompactNowText"));
	for (UWidget* Child : {static_cast<UWidget*>(CompactBeforeText.Get()), static_cast<UWidget*>(CompactArrow.Get()), static_cast<UWidget*>(CompactNowText.Get())})
	{
		NorvaSettingsCoreUI::AddToHorizontalBox(Values, Child, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	}
	CompactHint = WidgetTree->ConstructWidget<UNorvaLabKeyHint>(UNorvaLabKeyHint::StaticClass(), TEXT("CompactHint"));
	CompactHint->SetKey(ENorvaLabHintKey::Lab, LOCTEXT("Compare", "Compare"));
	Place(Grid->AddChildToGrid(CompactHint, 0, 1), HAlign_Left, VAlign_Center);
	SetShown(CompactHint, bShowHint);
}

// Restyles both forms. Fonts and density change every measured width, so it ends with a fresh
// Layout; paddings and that layout need the finished tree.
void UNorvaLabCompareToast::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	Super::ApplyTheme(View);
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	for (UTextBlock* Text : {ChangeText.Get(), NowText.Get(), CompactBeforeText.Get(), CompactNowText.Get()})
	{
		if (Text)
		{
			NorvaSettingsCoreUI::StyleText(Text, View, ETextRole::Label, ERole::Text);
			Text->SetFont(BoldLabelFont(View));
		}
	}
	NorvaSettingsCoreUI::StyleText(LookText, View, ETextRole::Body, ERole::Text);
	for (UNorvaSettingsCoreUIIcon* Icon : {Arrow.Get(), CompactArrow.Get()})
	{
		if (Icon)
		{
			Icon->SetColorRole(ERole::Text);
		}
	}
	if (CompactPanel)
	{
		// High contrast adds an outline of width 2; otherwise the outline has no width and no
		// colour.
		NorvaSettingsCoreUI::StyleBorder(CompactPanel, View, ENorvaSettingsCoreUIRadius::Large, View.GetColor(ERole::SurfaceRaised),
			View.bHighContrast ? View.GetColor(ERole::Outline) : FLinearColor::Transparent, View.bHighContrast ? 2.f : 0.f);
	}
	if (!bTreeBuilt)
	{
		return;
	}
	SetBoxPadding(Arrow, FMargin(Sizes.Space2 * D, 0.f));
	SetBoxPadding(CompactArrow, FMargin(Sizes.Space2 * D, 0.f));
	SetBoxPadding(CompareHint, FMargin(0.f, Sizes.Space2 * D, 0.f, 0.f));
	if (CompactPanel)
	{
		// LayoutCompact counts this side padding in its width estimate, so the two have to change
		// together.
		CompactPanel->SetPadding(FMargin(16.f * D, 8.f * D, 16.f * D, 8.f * D));
	}
	for (UNorvaLabKeyHint* Hint : {CompareHint.Get(), CompactHint.Get()})
	{
		if (Hint)
		{
			Hint->SetOwningPlayerIndex(OwningPlayerIndex);
		}
	}
	Layout();
}

// Takes over new texts and restarts the countdown. The message in the options is one sentence such
// as "Shadows: Low to High." followed by the full look text; the visible lines are set separately.
void UNorvaLabCompareToast::SetTexts(const FNorvaLabChangeTexts& InTexts)
{
	Texts = InTexts;
	FNorvaSettingsCoreUIToastOptions Options;
	Options.Message = FText::Format(LOCTEXT("Message", "{0}: {1} to {2}. {3}"), Texts.Name, Texts.Before, Texts.Now, Texts.Look);
	Options.Kind = ENorvaSettingsCoreUIToastKind::Info;
	SetOptions(Options);
	if (ChangeText)
	{
		ChangeText->SetText(FText::Format(LOCTEXT("Change", "{0}: {1}"), Texts.Name, Texts.Before));
	}
	if (NowText)
	{
		NowText->SetText(Texts.Now);
	}
	// FitLook reads the strings back from ChangeText and NowText, so both must be set before this
	// point.
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	FitLook(View);
	LayoutCompact(View);
	RemainingSeconds = GetDisplaySeconds();
}

// Theme width, cut down so that a margin of Space5 stays free on both sides. With a width of 400,
// margins of 24 and a view of 380 it gives 332. An unknown view size leaves the theme width as it
// is, and the result is at least 1.
float UNorvaLabCompareToast::GetToastWidth(const FNorvaSettingsCoreUIThemeView& View) const
{
	const float D = View.DensityScale;
	float Width = View.GetSizes().ToastWidth * D;
	if (ViewSize.X > 0.0)
	{
		Width = FMath::Min(Width, float(ViewSize.X) - 2.f * View.GetSizes().Space5 * D);
	}
	return FMath::Max(Width, 1.f);
}

// The part of the toast width left for text. For a width of 332, an icon of 20 and a Space3 of 12
// at density 1 that is 332 - 40 - 20 - 12 = 260.
float UNorvaLabCompareToast::GetTextWidth(const FNorvaSettingsCoreUIThemeView& View) const
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	return FMath::Max(GetToastWidth(View) - 40.f * D - Sizes.IconSize * D - Sizes.Space3 * D, 1.f);
}

// Shares TextLines between the change line and the description: the change takes the lines it
// needs, and the look text gets the rest, shortened to fit. The hint is not counted.
void UNorvaLabCompareToast::FitLook(const FNorvaSettingsCoreUIThemeView& View)
{
	// Without the tree nothing can be measured, so the text goes in uncut.
	if (!bTreeBuilt || !LookBox || !LookText)
	{
		if (LookText)
		{
			LookText->SetText(Texts.Look);
		}
		return;
	}
	const float D = View.DensityScale;
	// Slightly narrower than the real wrap width, so text that just fits by this measure does not
	// wrap into an extra line on screen.
	const float E = FMath::Max(GetTextWidth(View) - 2.f, 1.f);
	const FSlateFontInfo Bold = BoldLabelFont(View);
	const FSlateFontInfo Body = View.GetFont(ETextRole::Body);
	const FNorvaLabMeasure InBold = [Bold](const FString& S) { return NorvaLabUI::MeasureStringWidth(S, Bold); };
	const FNorvaLabMeasure InBody = [Body](const FString& S) { return NorvaLabUI::MeasureStringWidth(S, Body); };
	// Arrow plus its padding on both sides, the same amount that Layout takes off the wrap width
	// of NowText. With a Space2 of 8 at density 1 it is 16 + 16 = 32.
	const float ArrowRoom = 2.f * View.GetSizes().Space2 * D + ArrowSize * D;

	const FString Change = ChangeText ? ChangeText->GetText().ToString() : FString();
	const FString Now = NowText ? NowText->GetText().ToString() : FString();
	const TArray<FString> ChangeLines = NorvaLabUI::WrapWords(Change, E, InBold);
	const TArray<FString> NowLines = NorvaLabUI::WrapWords(Now, FMath::Max(E - ArrowRoom, 1.f), InBold);
	float Widest = 0.f;
	for (const FString& Line : ChangeLines)
	{
		Widest = FMath::Max(Widest, InBold(Line));
	}
	int32 Used = 0;
	// Estimates whether the wrap box breaks before the arrow. With E 258, a change line of 150 and
	// arrow room of 32, a new value of 60 needs 242 and stays on the line, leaving three lines for
	// the look. A value of 90 needs 272, so two lines are used and two are left.
	if (NowLines.Num() > 1 || E < Widest + ArrowRoom + InBold(Now))
	{
		// The new value goes on lines of its own.
		Used = ChangeLines.Num() + NowLines.Num();
	}
	else
	{
		// An empty change text still costs one line, because the new value is shown on it.
		Used = FMath::Max(ChangeLines.Num(), 1);
	}
	// Zero when the change alone fills all lines; the description is then emptied and its box
	// collapsed.
	LookLines = FMath::Max(TextLines - Used, 0);
	SetShown(LookBox, LookLines > 0);
	if (LookLines <= 0)
	{
		LookText->SetText(FText::GetEmpty());
		return;
	}
	const FString Look = Texts.Look.ToString();
	const FString Fitted = NorvaLabUI::FitTextToLines(Look, E, LookLines, InBody);
	// An uncut text keeps its original FText, and with it the link to its translation; a shortened
	// one can only be a plain string.
	LookText->SetText(Fitted.Equals(Look, ESearchCase::IgnoreCase) ? Texts.Look : FText::FromString(Fitted));
	// Caps the box at the lines granted, so a text that wraps differently on screen cannot push
	// the toast higher.
	LookBox->SetMaxDesiredHeight(NorvaSettingsCoreUI::GetLinesHeight(Body, View.GetTextStyle(ETextRole::Body).LineHeight, LookLines));
}

// Fills the compact form and decides whether the hint fits beside the values or has to go below
// them.
void UNorvaLabCompareToast::LayoutCompact(const FNorvaSettingsCoreUIThemeView& View)
{
	if (!bTreeBuilt || !CompactBeforeText || !CompactNowText || !CompactHint)
	{
		return;
	}
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	CompactBeforeText->SetText(Texts.Before);
	CompactNowText->SetText(Texts.Now);
	// Uses the hint's last computed desired size; the 16 is the same gap that the slot gets below
	// when the hint stays in the row.
	const float HintWidth = bShowHint ? 16.f * D + float(CompactHint->GetDesiredSize().X) : 0.f;
	// The area's own width stands in for an unknown view size. If that is zero too, the form stays
	// on one row.
	const float Available = ViewSize.X > 0.0 ? float(ViewSize.X) : (ToastArea ? float(ToastArea->GetCachedGeometry().GetLocalSize().X) : 0.f);
	const FSlateFontInfo Bold = BoldLabelFont(View);
	const float Values = NorvaLabUI::MeasureStringWidth(Texts.Before.ToString(), Bold) + NorvaLabUI::MeasureStringWidth(Texts.Now.ToString(), Bold);
	// With values of 120, a hint of 100 and its gap of 16, a Space2 of 8, a Space5 of 24 and
	// density 1, the row needs 120 + 48 + 116 + 16 = 300. A width of 360 offers 312.5 and keeps
	// one row; 340 offers 292.5 and moves the hint down. The half unit absorbs rounding.
	bCompactNarrow = Available > 0.f && Values + 48.f * D + HintWidth + 2.f * Sizes.Space2 * D > Available - 2.f * Sizes.Space5 * D + 0.5f;
	if (UGridSlot* Slot = Cast<UGridSlot>(CompactHint->Slot))
	{
		if (bCompactNarrow)
		{
			Slot->SetRow(1);
			Slot->SetColumn(0);
			Slot->SetPadding(FMargin(0.f, Sizes.Space2 * D, 0.f, 0.f));
		}
		else
		{
			Slot->SetRow(0);
			Slot->SetColumn(1);
			Slot->SetPadding(FMargin(16.f * D, 0.f, 0.f, 0.f));
		}
	}
}

// Widths come first, then the texts, because both decide the heights measured for Place. A shown
// form reports the desired size of its last layout pass, so a new height may reach the placement
// on a later call.
void UNorvaLabCompareToast::Layout()
{
	if (!bTreeBuilt || !ToastArea || !CompactBox || !ToastBox)
	{
		return;
	}
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	const float TW = GetToastWidth(View);
	ToastBox->SetWidthOverride(TW);
	const float T = GetTextWidth(View);
	if (ChangeLine)
	{
		ChangeLine->SetWrapSize(T);
	}
	if (ChangeText)
	{
		ChangeText->SetWrapTextAt(T);
	}
	if (NowText)
	{
		NowText->SetWrapTextAt(FMath::Max(T - (2.f * Sizes.Space2 * D + ArrowSize * D), 1.f));
	}
	if (LookText)
	{
		LookText->SetWrapTextAt(T);
	}
	FitLook(View);
	LayoutCompact(View);

	const float M = Sizes.Space5 * D;
	const FGeometry& Area = ToastArea->GetCachedGeometry();
	// Without a Slate widget the size counts as zero, which leads to the provisional placement
	// below.
	const FVector2D AreaSize = ToastArea->GetCachedWidget() ? Area.GetLocalSize() : FVector2D::ZeroVector;
	const float W = float(AreaSize.X);
	const float H = float(AreaSize.Y);
	if (W > 0.f && H > 0.f)
	{
		// Obstacles arrive in absolute coordinates, while slot padding is local to ToastArea, so
		// both corners are converted.
		const auto ToLocal = [&Area](const FSlateRect& R) {
			return FSlateRect(Area.AbsoluteToLocal(FVector2D(R.Left, R.Top)), Area.AbsoluteToLocal(FVector2D(R.Right, R.Bottom)));
		};
		FNorvaLabToastPlaceInput Input;
		Input.Width = W;
		Input.Height = H;
		// Only the height is measured. A collapsed form is measured outside ToastBox and misses
		// its width override, so the width comes from TW.
		Input.FullSize = FVector2D(TW, MeasureContent(ToastBox, WidgetTree->FindWidget(FName("PanelShadow"))).Y);
		Input.CompactSize = MeasureContent(CompactBox, WidgetTree->FindWidget(FName("CompactShadow")));
		Input.Margin = M;
		Input.Gap = 8.f * D;
		for (const FNorvaSettingsCoreUIScreenPartRect& Part : ScreenParts)
		{
			FNorvaSettingsCoreUIScreenPartRect Local = Part;
			Local.Rect = ToLocal(Part.Rect);
			Input.Parts.Add(Local);
		}
		if (FocusRect.IsSet())
		{
			Input.FocusRect = ToLocal(FocusRect.GetValue());
		}
		if (PromptRect.IsSet())
		{
			// The compact form sits above the prompts, so their top edge is all that Place needs.
			Input.PromptTop = ToLocal(PromptRect.GetValue()).Top;
		}
		for (const FSlateRect& Rect : ToastRects)
		{
			Input.ToastRects.Add(ToLocal(Rect));
		}
		Placement = Place(Input);
	}
	else
	{
		// Provisional: form 0 keeps the full toast visible so that it can be measured in the
		// coming pass.
		Placement.Form = 0;
		Placement.Rect = FSlateRect(0.f, M, TW, M + 1.f);
	}
	// Forms 0 to 2 are places for the full toast, 3 and 4 for the compact one.
	const bool bCompact = Placement.Form >= 3;
	SetShown(ToastBox, !bCompact);
	SetShown(CompactBox, bCompact);
	if (UOverlaySlot* Slot = Cast<UOverlaySlot>(ToastBox->Slot))
	{
		if (W > 0.f)
		{
			// With left alignment the padding acts as a plain offset from the area's top left
			// corner, matching Placement.Rect.
			Slot->SetHorizontalAlignment(HAlign_Left);
			Slot->SetPadding(FMargin(Placement.Rect.Left, Placement.Rect.Top, 0.f, 0.f));
		}
		else
		{
			// Not laid out yet: top right, inside the margins.
			Slot->SetHorizontalAlignment(HAlign_Right);
			Slot->SetPadding(FMargin(0.f, M, M, 0.f));
		}
	}
	if (UOverlaySlot* Slot = Cast<UOverlaySlot>(CompactBox->Slot))
	{
		Slot->SetPadding(bCompact ? FMargin(Placement.Rect.Left, Placement.Rect.Top, 0.f, 0.f) : FMargin(0.f));
	}
}

// True when the rectangle keeps the margin to focus and screen parts sideways; above and below,
// edges may touch. With a margin of 24, a right edge at 600 meets a part starting at 620 if their
// heights overlap. Framework toasts are not tested, since Place has already moved the rectangle
// for them.
bool UNorvaLabCompareToast::IsFree(const FSlateRect& R, const FNorvaLabToastPlaceInput& Input)
{
	const float M = Input.Margin;
	const auto Meets = [&R, M](const FSlateRect& P) { return R.Left - M < P.Right && R.Right + M > P.Left && R.Top < P.Bottom && R.Bottom > P.Top; };
	if (Input.FocusRect.IsSet() && Meets(Input.FocusRect.GetValue()))
	{
		return false;
	}
	for (const FNorvaSettingsCoreUIScreenPartRect& Part : Input.Parts)
	{
		if (Meets(Part.Rect))
		{
			return false;
		}
	}
	return true;
}

// Returns start and end of the widest stretch not covered within a horizontal band, or zero for
// both if there is none. In a width of 1000 with 0 to 200, 150 to 300 and 700 to 1000 covered, it
// returns 300 and 700.
FVector2D UNorvaLabCompareToast::FindGap(float Width, float BandTop, float BandBottom, const FNorvaLabToastPlaceInput& Input)
{
	TArray<FVector2D> Covered;
	const auto AddIfInBand = [&](const FSlateRect& P) {
		if (BandBottom > P.Top && BandTop < P.Bottom)
		{
			// Clamping keeps parts that stick out of the area from creating gaps beyond its edges.
			Covered.Add(FVector2D(FMath::Clamp(P.Left, 0.f, Width), FMath::Clamp(P.Right, 0.f, Width)));
		}
	};
	for (const FNorvaSettingsCoreUIScreenPartRect& Part : Input.Parts)
	{
		AddIfInBand(Part.Rect);
	}
	if (Input.FocusRect.IsSet())
	{
		AddIfInBand(Input.FocusRect.GetValue());
	}
	// The sweep below needs the intervals ordered by their left edge.
	Covered.StableSort([](const FVector2D& A, const FVector2D& B) { return A.X < B.X; });
	FVector2D Best = FVector2D::ZeroVector;
	double Reached = 0.0;
	for (const FVector2D& Interval : Covered)
	{
		// Strictly wider, so of two equal gaps the left one wins.
		if (Interval.X - Reached > Best.Y - Best.X)
		{
			Best = FVector2D(Reached, Interval.X);
		}
		// An interval can end inside an earlier, longer one, so the reached edge must not move
		// back.
		Reached = FMath::Max(Reached, Interval.Y);
	}
	// The stretch after the last interval has no interval to close it and is compared here.
	if (Width - Reached > Best.Y - Best.X)
	{
		Best = FVector2D(Reached, Width);
	}
	return Best;
}

// Tries the places in order of preference and returns the first that works: full at the top right,
// in the widest top gap, then below the header, and last the compact form, which is accepted
// without a test of the screen parts.
FNorvaLabToastPlacement UNorvaLabCompareToast::Place(const FNorvaLabToastPlaceInput& Input)
{
	const float W = Input.Width;
	const float H = Input.Height;
	const float M = Input.Margin;
	const float G = Input.Gap;
	const float TW = float(Input.FullSize.X);
	// A height not measured yet still gives a rectangle that can collide.
	const float C = FMath::Max(float(Input.FullSize.Y), 1.f);
	// Shifts a candidate down past the framework toasts. The tests below look at the shifted
	// rectangle, since that is where the toast would end up.
	const auto Pushed = [&Input, G](const FSlateRect& R) { return MovedDown(R, UNorvaLabChangeCard::PushDown(R, Input.ToastRects, G)); };
	FNorvaLabToastPlacement Result;

	// Top right.
	const FSlateRect R0 = Pushed(FSlateRect(W - M - TW, M, W - M, M + C));
	if (IsFree(R0, Input))
	{
		Result.Form = 0;
		Result.Rect = R0;
		return Result;
	}
	// The widest gap of the top band.
	const FVector2D Gap = FindGap(W, M, M + C, Input);
	// The gap must hold the toast plus a margin on each side. A gap from 300 to 700 with margins
	// of 24 takes up to 352; a toast of 340 is centred on 500 and runs from 330 to 670.
	if (TW <= float(Gap.Y - Gap.X) - 2.f * M)
	{
		const float Left = float(Gap.X + Gap.Y) / 2.f - TW / 2.f;
		const FSlateRect R1 = Pushed(FSlateRect(Left, M, Left + TW, M + C));
		if (IsFree(R1, Input))
		{
			Result.Form = 1;
			Result.Rect = R1;
			return Result;
		}
	}
	// Below the header parts that reach into the right column.
	float Lowest = 0.f;
	for (const FNorvaSettingsCoreUIScreenPartRect& Part : Input.Parts)
	{
		const bool bHeader = (Part.Flags & FNorvaSettingsCoreUIScreenPartRect::HeaderFlag) != 0;
		// The right column includes a margin on both sides of the toast. With a width of 1000,
		// margins of 24 and a toast of 340 it starts at 612, so a header part ending at 650
		// counts.
		if (bHeader && Part.Rect.Left < W && W - M - TW - M < Part.Rect.Right)
		{
			Lowest = FMath::Max(Lowest, Part.Rect.Bottom);
		}
	}
	const float Top = FMath::Max(Lowest + M, M);
	const FSlateRect R2 = Pushed(FSlateRect(W - M - TW, Top, W - M, Top + C));
	// Looser than IsFree: screen parts may be covered here, but the focus may not, and the toast
	// has to end within the area.
	if (!(Input.FocusRect.IsSet() && Overlaps(R2, Input.FocusRect.GetValue())) && R2.Bottom <= H)
	{
		Result.Form = 2;
		Result.Rect = R2;
		return Result;
	}
	// Compact, at the bottom right, or at the top right when the bottom covers more of the focus.
	const float U = FMath::Min(float(Input.CompactSize.X), W);
	const float CH = float(Input.CompactSize.Y);
	// A strip too wide for its margin starts at the left edge instead of outside the area.
	const float Left = FMath::Max(W - M - U, 0.f);
	// Stays a gap above the prompts when their position is known, otherwise a margin above the
	// bottom edge.
	const float Bottom = Input.PromptTop.IsSet() ? Input.PromptTop.GetValue() - G : H - M;
	const FSlateRect R3(Left, Bottom - CH, Left + U, Bottom);
	Result.Form = 3;
	Result.Rect = R3;
	if (!Input.FocusRect.IsSet())
	{
		return Result;
	}
	const FSlateRect R4(Left, M, Left + U, M + CH);
	const FSlateRect& Focus = Input.FocusRect.GetValue();
	// Height of the focus that a rectangle covers, or zero when it lies beside it. Both candidates
	// share left edge and width, so comparing heights is enough.
	const auto Covers = [&Focus](const FSlateRect& R) {
		if (!(R.Left < Focus.Right && R.Right > Focus.Left))
		{
			return 0.f;
		}
		return FMath::Max(FMath::Min(R.Bottom, Focus.Bottom) - FMath::Max(R.Top, Focus.Top), 0.f);
	};
	// With a height of 600, a strip of 50 and a margin of 24, the bottom place runs from 526 to
	// 576. A focus from 540 to 580 loses 36 there and nothing at the top, so the strip moves up. A
	// tie stays at the bottom.
	if (Covers(R3) > Covers(R4))
	{
		Result.Form = 4;
		Result.Rect = R4;
	}
	return Result;
}

#undef LOCTEXT_NAMESPACE
