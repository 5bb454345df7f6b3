/*
 * Lays out a calibration screen with a header, a pattern, a setting row and a prompt bar over a
 * full-size field. BuildDefaultWidgetTree creates the widgets, Initialize has BuildPattern fill
 * the pattern box, and LayoutForArea then sets widths, gaps and grid cells for the measured area.
 * The grid either stacks the row under the pattern or, in the tiniest height class, puts them side
 * by side.
 */
#include "Calibration/NorvaSettingsPatternCalibrationScreen.h"

#include "Blueprint/WidgetTree.h"
#include "Calibration/NorvaSettingsCalibrationField.h"
#include "Calibration/NorvaSettingsCalibrationLayout.h"
#include "Components/GridPanel.h"
#include "Components/Panels.h"
#include "Components/SafeZone.h"
#include "Components/Spacer.h"
#include "Components/TextBlock.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPlayerBadge.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIRegion.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

using namespace NorvaSettingsUI::CalibrationLayout;

bool UNorvaSettingsPatternCalibrationScreen::Initialize()
{
	if (!Super::Initialize())
	{
		return false;
	}
	// A pattern box that already has a child is kept as it is.
	if (Pattern && Pattern->GetChildrenCount() == 0)
	{
		BuildPattern(Pattern);
	}
	return true;
}

void UNorvaSettingsPatternCalibrationScreen::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("CalibrationRoot"));
	WidgetTree->RootWidget = Root;

	Field = WidgetTree->ConstructWidget<UNorvaSettingsCalibrationField>(UNorvaSettingsCalibrationField::StaticClass(), FName("Field"));
	Place(Root->AddChildToOverlay(Field), FMargin(0.f), HAlign_Fill, VAlign_Fill);

	const FSafeContent Parts = AddSafeContent(*WidgetTree, *Root, "Calibration");
	Region = Parts.Region;
	ContentFrame = Parts.Content;

	UVerticalBox* Layout = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("CalibrationLayout"));
	// Must join ContentFrame before the back button does, because LayoutForArea puts the screen
	// margin on the frame's child 0.
	Place(ContentFrame->AddChildToOverlay(Layout), FMargin(0.f), HAlign_Fill, VAlign_Fill);
	// This filler and the one after ColumnBox share the spare height equally, which centres the
	// column above the prompt bar.
	AddToVerticalBox(Layout, WidgetTree->ConstructWidget<USpacer>(USpacer::StaticClass()), FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill,
		VAlign_Fill);
	ColumnBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("CalibrationColumn"));
	AddToVerticalBox(Layout, ColumnBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Top);
	AddToVerticalBox(Layout, WidgetTree->ConstructWidget<USpacer>(USpacer::StaticClass()), FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill,
		VAlign_Fill);
	PromptBar = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPromptBar>(UNorvaSettingsCoreUIPromptBar::StaticClass(), FName("PromptBar"));
	AddToVerticalBox(Layout, PromptBar, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Bottom);

	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
	ColumnBox->SetContent(Column);
	BuildHeader(Column);
	Body = WidgetTree->ConstructWidget<UGridPanel>(UGridPanel::StaticClass(), FName("CalibrationBody"));
	AddToVerticalBox(Column, Body, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);

	USizeBox* PatternBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("Pattern"));
	Pattern = PatternBox;
	Body->AddChildToGrid(PatternBox, 0, 0);
	Body->AddChildToGrid(BuildRowSlot(), 1, 0);

	Place(ContentFrame->AddChildToOverlay(BuildTouchBackButton()), FMargin(0.f), HAlign_Left, VAlign_Top);
}

void UNorvaSettingsPatternCalibrationScreen::LayoutForArea(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	// An area not yet measured counts as stacked and tall, so it gets the roomier gaps.
	const bool bMeasured = IsMeasured(Area);
	bSideBySide = bMeasured && Area.Height == ENorvaSettingsCoreUIHeightClass::Tiny;
	const bool bNotTall = bMeasured && Area.Height != ENorvaSettingsCoreUIHeightClass::Tall;
	LayoutPattern(Area, View);

	const FMargin Margin = GetScreenMargin(Area, View);
	const float Available = GetContentWidth(Area, Margin);
	const float PatternWidth = GetPatternWidth(Area, View);
	// At least a card wide and wider if the pattern needs it, but never beyond the screen. A card
	// of 600, a pattern of 800 and 700 available give 700.
	const float ColumnWidth = FMath::Min(FMath::Max(Sizes.CardWidth * D, PatternWidth), Available);
	// Side by side, the row gets what the pattern and the gap leave: a column of 900 with a
	// pattern of 400 and a gap of 24 leaves 476, which is below the 640 limit used next.
	const float RowWidth = bSideBySide ? ColumnWidth - PatternWidth - Sizes.Space5 * D : ColumnWidth;
	if (UNorvaSettingsCoreUIRow* ShownRow = GetRowWidget())
	{
		ShownRow->SetValueLayout(RowWidth > 0.f && RowWidth < 640.f, 0.f);
	}
	if (PromptBar)
	{
		PromptBar->SetAvailableWidth(Available);
	}
	// The row and the prompt bar are sized in either case; the steps below apply only when
	// bTreeBuilt is set.
	if (!bTreeBuilt)
	{
		return;
	}

	if (ContentFrame && ContentFrame->GetChildrenCount() > 0)
	{
		SetPadding(ContentFrame->GetChildAt(0), Margin);
	}
	SetPadding(TouchBackButton, FMargin(Margin.Left - Sizes.Space5 * D, Margin.Top, 0.f, 0.f));
	LayoutRegion(Region, Area, View);
	if (ColumnBox)
	{
		ColumnBox->SetWidthOverride(ColumnWidth);
	}

	// Texts in the lead row keep their place; the rest of the column gets its top gaps.
	const UWidget* Lead = GetLeadRow();
	// True when the title does not share its parent with the step text. Only then does it need a
	// gap above it.
	const bool bTitleOwnLine = TitleText && (!StepText || TitleText->GetParent() != StepText->GetParent());
	SetTopGap(TitleText, Lead, bTitleOwnLine ? Sizes.Space2 * D : 0.f);
	SetTopGap(InstructionText, Lead, bSideBySide ? 0.f : Sizes.Space4 * D);
	SetTopGap(TipText, Lead, Sizes.Space2 * D);
	SetTopGap(Body, Lead, (bSideBySide || bNotTall) ? Sizes.Space4 * D : Sizes.Space8 * D);

	if (Body)
	{
		// A fill of 0 sizes a grid column to its content, so the other column takes the remaining
		// width.
		Body->SetColumnFill(0, bSideBySide ? 0.f : 1.f);
		Body->SetColumnFill(1, bSideBySide ? 1.f : 0.f);
	}
	if (UGridSlot* PatternSlot = Pattern ? Cast<UGridSlot>(Pattern->Slot) : nullptr)
	{
		PatternSlot->SetHorizontalAlignment(bSideBySide ? HAlign_Left : HAlign_Center);
		PatternSlot->SetVerticalAlignment(VAlign_Top);
	}
	if (UGridSlot* RowGrid = RowSlot ? Cast<UGridSlot>(RowSlot->Slot) : nullptr)
	{
		// The row moves between cell (1, 0) below the pattern and cell (0, 1) beside it. Its gap
		// moves along, from the top to the left, where it equals the Space5 taken off RowWidth
		// above.
		RowGrid->SetRow(bSideBySide ? 0 : 1);
		RowGrid->SetColumn(bSideBySide ? 1 : 0);
		RowGrid->SetHorizontalAlignment(HAlign_Fill);
		RowGrid->SetVerticalAlignment(VAlign_Top);
		RowGrid->SetPadding(bSideBySide ? FMargin(Sizes.Space5 * D, 0.f, 0.f, 0.f)
										: FMargin(0.f, (bNotTall ? Sizes.Space5 : Sizes.Space8) * D, 0.f, 0.f));
	}
	SetPadding(PromptBar, FMargin(0.f, Sizes.Space4 * D, 0.f, 0.f));
	// With nothing shown above the instruction, its gap would only push the column down. This has
	// to follow the SetTopGap calls, which would set the gap again.
	if (IsCollapsedOrMissing(TitleText) && IsCollapsedOrMissing(StepText) && IsCollapsedOrMissing(PlayerBadge))
	{
		SetPadding(InstructionText, FMargin(0.f));
	}
}
