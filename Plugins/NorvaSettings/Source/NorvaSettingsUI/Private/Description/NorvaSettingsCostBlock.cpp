/*
 * Shows what a setting costs in hardware resources, either as stacked lines under a heading or as
 * one row beside it. The setters store their input and call Refresh, which throws away the
 * generated widgets and rebuilds them from the stored cost, so nothing is patched in place. For
 * each costed resource AddCostLine builds an icon, three level marks and a caption in whichever
 * container the current form uses. The marks paint themselves from a level that must be set before
 * their paint setup runs. The theme pass comes last, after the new widgets are in place.
 */
#include "Description/NorvaSettingsCostBlock.h"

#include "Blueprint/WidgetTree.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/SizeBox.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Description/NorvaSettingsDescriptionPaint.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

namespace
{
using ERole = ENorvaSettingsCoreUIColorRole;

/** A mark's size and spacing before density. */
constexpr float MarkWidth = 20.f;
constexpr float MarkHeight = 8.f;
constexpr float MarkGap = 4.f;
/** Space before each resource in the single-line form, before density. */
constexpr float InlineLead = 24.f;

// Processor and GraphicsCard are matched by name and anything else falls through to the video
// memory icon, so a new resource needs its own case or it silently shows that one.
ENorvaSettingsCoreUIIcon ResourceIcon(ENorvaSettingsCostResource Resource)
{
	switch (Resource)
	{
	case ENorvaSettingsCostResource::Processor:
		return ENorvaSettingsCoreUIIcon::Processor;
	case ENorvaSettingsCostResource::GraphicsCard:
		return ENorvaSettingsCoreUIIcon::GraphicsCard;
	default:
		return ENorvaSettingsCoreUIIcon::VideoMemory;
	}
}

// Sets the text and colour roles on the widget itself, because these captions have no member
// through which ApplyTheme could style them. NAME_None lets the engine pick a unique name, so one
// tree can hold many of them.
UNorvaSettingsCoreUIText* MakeCaption(UWidgetTree& Tree, const FText& Text)
{
	UNorvaSettingsCoreUIText* Caption = Tree.ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), NAME_None);
	Caption->SetRoles(ENorvaSettingsCoreUITextRole::Caption, ERole::Text);
	Caption->SetText(Text);
	return Caption;
}
} // namespace

UNorvaSettingsCostMarks::UNorvaSettingsCostMarks() { SetVisibility(ESlateVisibility::HitTestInvisible); }

// Reads the level and the theme once and hands copies to the paint callback. A level changed later
// shows only after this has run again.
void UNorvaSettingsCostMarks::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const float W = MarkWidth * D;
	const float H = MarkHeight * D;
	const float Gap = MarkGap * D;
	// Three marks and the two gaps between them: 3 * 20 + 2 * 4 = 68 wide and 8 high at density 1,
	// or 102 by 12 at density 1.5.
	InCanvas.SetDesiredSize(FVector2D((3.f * MarkWidth + 2.f * MarkGap) * D, H));
	const FLinearColor Filled = View.GetColor(ERole::Control);
	const FLinearColor Empty = NorvaSettingsUI::GetSunkenOnSurfaceColor(View);
	const FLinearColor Outline = View.GetColor(ERole::OutlineStrong);
	// Never thinner than one unit, so a density below 1 does not make the outline fade out.
	const float OutlineWidth = FMath::Max(D, 1.f);
	// Keeps the count within the three marks that exist. A level of 2 fills indexes 0 and 1 and
	// leaves index 2 as an outlined empty box.
	const int32 FilledCount = FMath::Clamp(int32(Level), 0, 3);
	// Captured by value because the callback runs after this function's locals are gone.
	InCanvas.SetOnPaint([W, H, Gap, Filled, Empty, Outline, OutlineWidth, FilledCount](const FGeometry& Geometry,
							FSlateWindowElementList& Elements, int32 Layer, const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FLinearColor& Tint = Style.GetColorAndOpacityTint();
		// Centres the marks in the height they were given: with 20 units of height and marks of 8,
		// they start at 6.
		const double Y = (Geometry.GetLocalSize().Y - H) / 2.0;
		for (int32 Index = 0; Index < 3; ++Index)
		{
			// At density 1 the marks start at 0, 24 and 48, and the last one ends at 68, the
			// desired width.
			const FPaintGeometry Box = Geometry.ToPaintGeometry(FVector2D(Index * (W + Gap), Y), FVector2D(W, H));
			if (Index < FilledCount)
			{
				NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer, Box, Filled, 0.f, false, Tint, Effects);
			}
			else
			{
				NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer, Box, Empty, 0.f, false, Tint, Effects, Outline, OutlineWidth);
			}
		}
	});
}

// An unset cost is valid input: Refresh then collapses the whole block.
void UNorvaSettingsCostBlock::SetCost(const TOptional<FNorvaSettingCostInfo>& InCost)
{
	Cost = InCost;
	Refresh();
}

// Rebuilds only on a real change, since a refresh recreates every generated widget.
void UNorvaSettingsCostBlock::SetSingleLine(bool bInSingleLine)
{
	if (bSingleLine != bInSingleLine)
	{
		bSingleLine = bInSingleLine;
		Refresh();
	}
}

void UNorvaSettingsCostBlock::BuildDefaultWidgetTree()
{
	UVerticalBox* Root = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("CostRoot"));
	WidgetTree->RootWidget = Root;
	RowLine = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("CostRow"));
	NorvaSettingsCoreUI::AddToVerticalBox(Root, RowLine, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	HeadingText = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("HeadingText"));
	// The heading has to be the first child of the row: Refresh keeps child 0 and removes whatever
	// follows it.
	NorvaSettingsCoreUI::AddToHorizontalBox(RowLine, HeadingText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	Lines = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Lines"));
	NorvaSettingsCoreUI::AddToVerticalBox(Root, Lines, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	NoCostText = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("NoCostText"));
	NoCostText->SetAutoWrapText(true);
	NorvaSettingsCoreUI::AddToVerticalBox(Root, NoCostText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
}

// Styles only the fixed widgets; generated captions and icons carry their own colour roles from
// when they were built.
void UNorvaSettingsCostBlock::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	NorvaSettingsCoreUI::StyleText(HeadingText, View, ENorvaSettingsCoreUITextRole::Caption, ERole::TextMuted);
	NorvaSettingsCoreUI::StyleText(NoCostText, View, ENorvaSettingsCoreUITextRole::Caption, ERole::Text);
	const float Above = View.GetSizes().Space2 * View.DensityScale;
	NorvaSettingsUI::PadAboveInVerticalBox(Lines, Above);
	NorvaSettingsUI::PadAboveInVerticalBox(NoCostText, Above);
}

void UNorvaSettingsCostBlock::Refresh()
{
	// Every refresh starts from nothing: the marks of earlier lines go with their lines.
	Marks.Empty();
	if (Lines)
	{
		Lines->ClearChildren();
	}
	if (RowLine)
	{
		// Removes from the end until only the heading is left. After two resources in the
		// single-line form the row holds 1 + 2 * 3 = 7 children, so six go.
		while (RowLine->GetChildrenCount() > 1)
		{
			RowLine->RemoveChildAt(RowLine->GetChildrenCount() - 1);
		}
	}
	SetVisibility(Cost.IsSet() ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	// Must come after the clearing above, so no old lines survive, and before GetValue, which
	// requires a set value.
	if (!Cost.IsSet())
	{
		return;
	}
	const FNorvaSettingCostInfo& Shown = Cost.GetValue();
	if (HeadingText)
	{
		HeadingText->SetText(NorvaSettings::GetCostHeading(Shown));
	}
	if (NoCostText)
	{
		NoCostText->SetText(NorvaSettings::GetNoCostText());
	}
	const TArray<ENorvaSettingsCostResource> Costed = NorvaSettings::GetCostedResources(Shown.Cost);
	if (NoCostText)
	{
		// In the stacked form either this text or the lines are visible, depending on whether any
		// resource is costed. In the single-line form both collapse and the row carries
		// everything.
		NoCostText->SetVisibility(Costed.Num() == 0 && !bSingleLine ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	}
	if (Lines)
	{
		Lines->SetVisibility(Costed.Num() > 0 && !bSingleLine ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	}
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	// The no-cost text sits below the row, so the single-line form needs its own caption inside
	// the row.
	if (bSingleLine && Costed.Num() == 0 && RowLine)
	{
		NorvaSettingsCoreUI::AddToHorizontalBox(RowLine, MakeCaption(*WidgetTree, NorvaSettings::GetNoCostText()),
			FMargin(InlineLead * View.DensityScale, 0.f, 0.f, 0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	}
	for (const ENorvaSettingsCostResource Resource : Costed)
	{
		AddCostLine(Resource, NorvaSettings::GetCostLevel(Shown.Cost, Resource), View);
	}
	RefreshTheme();
}

// Adds one resource to the container of the current form. Refresh must have cleared that container
// first, as this only appends.
void UNorvaSettingsCostBlock::AddCostLine(ENorvaSettingsCostResource Resource, ENorvaSettingsCostLevel Level, const FNorvaSettingsCoreUIThemeView& View)
{
	// Checks just the container this form writes to; the cast gives both branches of the
	// conditional one pointer type.
	if (!(bSingleLine ? static_cast<UPanelWidget*>(RowLine.Get()) : Lines.Get()))
	{
		return;
	}
	const float D = View.DensityScale;
	const float Space = View.GetSizes().Space2 * D;
	UNorvaSettingsCoreUIIcon* Icon = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), NAME_None);
	Icon->SetIcon(ResourceIcon(Resource));
	Icon->SetColorRole(ERole::Text);
	Icon->SetSize(20.f);
	UNorvaSettingsCostMarks* LevelMarks = WidgetTree->ConstructWidget<UNorvaSettingsCostMarks>(UNorvaSettingsCostMarks::StaticClass(), NAME_None);
	// Set before the marks join a panel, so the level is already there when SetupPaint copies it.
	LevelMarks->Level = Level;
	Marks.Add(LevelMarks);
	UNorvaSettingsCoreUIText* LevelText = MakeCaption(*WidgetTree, NorvaSettings::GetCostLevelText(Level, false));

	if (bSingleLine)
	{
		// The three widgets go straight into the row without the resource's name. The wide lead on
		// the icon (24 at density 1) separates one resource from the next.
		NorvaSettingsCoreUI::AddToHorizontalBox(RowLine, Icon, FMargin(InlineLead * D, 0.f, Space, 0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
		NorvaSettingsCoreUI::AddToHorizontalBox(RowLine, LevelMarks, FMargin(0.f, 0.f, Space, 0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
		NorvaSettingsCoreUI::AddToHorizontalBox(RowLine, LevelText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
		return;
	}
	// A minimum rather than a fixed height, so a taller caption can still stretch the line.
	USizeBox* Line = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), NAME_None);
	Line->SetMinDesiredHeight(32.f * D);
	UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), NAME_None);
	Line->AddChild(Row);
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, Icon, FMargin(0.f, 0.f, Space, 0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	// The name takes the leftover width, which pushes the marks and the level text to the right
	// edge.
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, MakeCaption(*WidgetTree, NorvaSettings::GetCostResourceText(Resource, false)), FMargin(0.f),
		ESlateSizeRule::Fill, HAlign_Left, VAlign_Center);
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, LevelMarks, FMargin(Space, 0.f, Space, 0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
	// A fixed width for the level text keeps the marks of successive lines in one column, however
	// long each level's word is.
	USizeBox* LevelBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), NAME_None);
	LevelBox->SetWidthOverride(72.f * D);
	LevelBox->AddChild(LevelText);
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, LevelBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	Lines->AddChild(Line);
}
