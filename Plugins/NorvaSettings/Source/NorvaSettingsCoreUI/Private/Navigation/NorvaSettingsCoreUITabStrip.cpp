/*
 * Shows the categories as a row of text tabs that scrolls sideways, with step-key glyphs at both
 * ends. RebuildItems makes a tab per category, and clicks and next or previous steps all go
 * through SelectTab, which broadcasts when ChooseWrapped accepts the target. RefreshSelection
 * marks the chosen tab and scrolls it into view. While bSearching is set no tab is marked and the
 * glyphs are hidden, but Selected is kept. Each tab holds its own label and state and draws them
 * in ApplyTheme.
 */
#include "Navigation/NorvaSettingsCoreUITabStrip.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Navigation/NorvaSettingsCoreUISwitcher.h"
#include "Screens/NorvaSettingsCoreUIKeySets.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"
#include "Widgets/NorvaSettingsCoreUIEdgeFade.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"
#include "Widgets/SBoxPanel.h"

using ERole = ENorvaSettingsCoreUIColorRole;

// The tab itself must be hit-testable to receive hover and clicks.
UNorvaSettingsCoreUITab::UNorvaSettingsCoreUITab()
{
	bClickable = true;
	Visibility = ESlateVisibility::Visible;
}

// Label and underline are layers of one overlay, so the line at the bottom does not push the label
// off centre.
void UNorvaSettingsCoreUITab::BuildDefaultWidgetTree()
{
	HeightBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("HeightBox"));
	WidgetTree->RootWidget = HeightBox;
	UOverlay* Layers = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass());
	HeightBox->SetContent(Layers);
	LabelText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("LabelText"));
	LabelText->SetJustification(ETextJustify::Center);
	UOverlaySlot* LabelSlot = Layers->AddChildToOverlay(LabelText);
	LabelSlot->SetHorizontalAlignment(HAlign_Center);
	LabelSlot->SetVerticalAlignment(VAlign_Center);
	Underline = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Underline"));
	UOverlaySlot* LineSlot = Layers->AddChildToOverlay(Underline);
	LineSlot->SetHorizontalAlignment(HAlign_Fill);
	LineSlot->SetVerticalAlignment(VAlign_Bottom);
}

// The text reaches the widget in ApplyTheme, so a label can be stored before LabelText exists.
void UNorvaSettingsCoreUITab::SetLabel(const FText& InLabel)
{
	Label = InLabel;
	RefreshTheme();
}

void UNorvaSettingsCoreUITab::SetSelected(bool bInSelected)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bSelected, bInSelected))
	{
		RefreshTheme();
	}
}

void UNorvaSettingsCoreUITab::SetCompact(bool bInCompact)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bCompact, bInCompact))
	{
		RefreshTheme();
	}
}

void UNorvaSettingsCoreUITab::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	if (HeightBox)
	{
		HeightBox->SetHeightOverride(bCompact ? 40.f * D : D * View.GetSizes().ControlHeight);
	}
	NorvaSettingsCoreUI::SetSlotPadding(LabelText, FMargin(18.f * D, 0.f, 18.f * D, 0.f));
	// Hovering lends a tab the selected text colour, while the underline stays reserved for the
	// selected one.
	NorvaSettingsCoreUI::StyleText(LabelText, View, ENorvaSettingsCoreUITextRole::Tab, bSelected || bHovered ? ERole::Text : ERole::TextMuted, 1.f);
	if (LabelText)
	{
		LabelText->SetText(Label);
	}
	if (Underline)
	{
		// An unselected tab keeps its underline in the layout and paints it transparent, so
		// selecting a tab moves nothing.
		Underline->SetBrush(NorvaSettingsCoreUI::MakeThemeBoxBrush(View, ENorvaSettingsCoreUIRadius::Pill,
			bSelected ? View.GetColor(ERole::Accent) : FLinearColor::Transparent, FLinearColor::Transparent, 0.f));
		Underline->SetBrushColor(FLinearColor::White);
		// The border has no content, so its padding is its thickness: 1.5 above and below make 3
		// units at density 1. The side inset of 12 against the label's 18 lets the line reach 6
		// units past the text on both sides.
		Underline->SetPadding(FMargin(0.f, 1.5f * D, 0.f, 1.5f * D));
		NorvaSettingsCoreUI::SetSlotPadding(Underline, FMargin(12.f * D, 0.f, 12.f * D, 0.f));
	}
}

// The strip keeps its own key lists beside the base class ones. RefreshStepGlyphs copies them over
// the base lists again, so a change to the base lists alone does not last.
UNorvaSettingsCoreUITabStrip::UNorvaSettingsCoreUITabStrip()
{
	PreviousTabKeys = NorvaSettingsCoreUI::DefaultPreviousTabKeys();
	NextTabKeys = NorvaSettingsCoreUI::DefaultNextTabKeys();
	PreviousKeys = PreviousTabKeys;
	NextKeys = NextTabKeys;
}

void UNorvaSettingsCoreUITabStrip::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("Row"));
	WidgetTree->RootWidget = Row;
	PreviousTabGlyph = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIGlyph>(UNorvaSettingsCoreUIGlyph::StaticClass(), FName("PreviousTabGlyph"));
	AddToHorizontalBox(Row, PreviousTabGlyph, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	TabFade = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIEdgeFade>(UNorvaSettingsCoreUIEdgeFade::StaticClass(), FName("TabFade"));
	// RefreshSelection uses the same 48 as scroll padding, which keeps a tab it scrolls to clear
	// of the faded edge. Change them together.
	TabFade->SetFade(ERole::Backdrop, 48.f);
	AddToHorizontalBox(Row, TabFade, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Fill);
	NextTabGlyph = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIGlyph>(UNorvaSettingsCoreUIGlyph::StaticClass(), FName("NextTabGlyph"));
	AddToHorizontalBox(Row, NextTabGlyph, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);

	TabScroll = WidgetTree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName("TabScroll"));
	TabScroll->SetOrientation(Orient_Horizontal);
	TabScroll->SetScrollBarVisibility(ESlateVisibility::Collapsed);
	// The strip leaves the mouse wheel to whatever lies around it, and the scroll box takes no
	// focus of its own.
	TabScroll->SetConsumeMouseWheel(EConsumeMouseWheel::Never);
	TabScroll->SetAllowOverscroll(false);
	TabScroll->SetIsFocusable(false);
	TabFade->AddChild(TabScroll);
	TabBar = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("TabBar"));
	TabScroll->AddChild(TabBar);
}

// Existing tabs are updated here. Tabs made later read bCompact in RebuildItems.
void UNorvaSettingsCoreUITabStrip::SetCompact(bool bInCompact)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bCompact, bInCompact))
	{
		for (UNorvaSettingsCoreUITab* Tab : Tabs)
		{
			Tab->SetCompact(bCompact);
		}
	}
}

void UNorvaSettingsCoreUITabStrip::SetStepKeys(const TArray<FKey>& InPreviousKeys, const TArray<FKey>& InNextKeys)
{
	// Stored before the base call, so a glyph refresh made during it already sees the new keys.
	PreviousTabKeys = InPreviousKeys;
	NextTabKeys = InNextKeys;
	Super::SetStepKeys(InPreviousKeys, InNextKeys);
}

// Turns plain labels into categories with just a name, so tabs share the base class's selection
// handling.
void UNorvaSettingsCoreUITabStrip::SetTabs(const TArray<FText>& Labels)
{
	TArray<FNorvaSettingsCoreUICategory> Made;
	for (const FText& Label : Labels)
	{
		FNorvaSettingsCoreUICategory Category;
		Category.Name = Label;
		Made.Add(Category);
	}
	SetCategories(Made);
}

void UNorvaSettingsCoreUITabStrip::SelectNextTab()
{
	SelectTab(Selected + 1);
}

void UNorvaSettingsCoreUITabStrip::SelectPreviousTab()
{
	SelectTab(Selected - 1);
}

// Target may lie outside the list, as the next and previous steps do not check it. Listeners
// therefore receive Selected, the index that resulted, and not Target.
void UNorvaSettingsCoreUITabStrip::SelectTab(int32 Target)
{
	if (ChooseWrapped(Target))
	{
		OnTabSelected.Broadcast(Selected);
		OnTabSelectedDynamic.Broadcast(Selected);
	}
}

void UNorvaSettingsCoreUITabStrip::RebuildItems()
{
	// Cleared before the TabBar check, so Tabs holds no old widgets when there is no bar to fill.
	Tabs.Empty();
	if (!TabBar)
	{
		return;
	}
	TabBar->ClearChildren();
	// The tabs' click handlers hold the strip weakly, so a handler that outlives it does nothing.
	TWeakObjectPtr<UNorvaSettingsCoreUITabStrip> WeakThis(this);
	for (int32 Index = 0; Index < Categories.Num(); ++Index)
	{
		UNorvaSettingsCoreUITab* Tab =
			CreateWidget<UNorvaSettingsCoreUITab>(WidgetTree, TabClass ? TabClass.Get() : UNorvaSettingsCoreUITab::StaticClass());
		if (!Tab)
		{
			// Stopping instead of skipping keeps every entry of Tabs at the index of its category.
			break;
		}
		Tab->SetOwningPlayerIndex(FMath::Max(OwningPlayerIndex, 0));
		// Written straight to the field because SetLabel refreshes the theme right after.
		Tab->bCompact = bCompact;
		Tab->SetLabel(Categories[Index].Name);
		Tab->OnTabClicked.AddLambda([WeakThis, Index](UNorvaSettingsCoreUITab*) {
			if (UNorvaSettingsCoreUITabStrip* Strip = WeakThis.Get())
			{
				Strip->SelectTab(Index);
			}
		});
		TabBar->AddChild(Tab);
		Tabs.Add(Tab);
	}
}

// Updates labels without making new widgets. The smaller of the two counts guards against lists
// that differ in length.
void UNorvaSettingsCoreUITabStrip::RefreshItems()
{
	for (int32 Index = 0; Index < FMath::Min(Tabs.Num(), Categories.Num()); ++Index)
	{
		Tabs[Index]->SetLabel(Categories[Index].Name);
	}
}

void UNorvaSettingsCoreUITabStrip::RefreshSelection()
{
	for (int32 Index = 0; Index < Tabs.Num(); ++Index)
	{
		Tabs[Index]->SetSelected(Index == Selected && !bSearching);
	}
	if (Tabs.IsValidIndex(Selected) && TabScroll)
	{
		// Jumps there without animation. This also happens during a search, although no tab is
		// marked then.
		TabScroll->ScrollWidgetIntoView(Tabs[Selected], false, EDescendantScrollDestination::IntoView, 48.f * GetThemeView().DensityScale);
	}
}

void UNorvaSettingsCoreUITabStrip::RefreshStepGlyphs()
{
	PreviousKeys = PreviousTabKeys;
	NextKeys = NextTabKeys;
	const bool bShown = Tabs.Num() >= 2 && !IsUsingTouch() && !bSearching;
	const TPair<UNorvaSettingsCoreUIGlyph*, const TArray<FKey>*> Glyphs[] = {{PreviousTabGlyph, &PreviousTabKeys}, {NextTabGlyph, &NextTabKeys}};
	for (const auto& Entry : Glyphs)
	{
		const bool bValid = NorvaSettingsCoreUI::SetStepGlyph(*this, Entry.Key, *Entry.Value);
		if (Entry.Key)
		{
			Entry.Key->SetVisibility(bValid && bShown ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
		}
	}
}

void UNorvaSettingsCoreUITabStrip::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	if (!bTreeBuilt)
	{
		return;
	}
	const float Gap = View.DensityScale * View.GetSizes().Space2;
	NorvaSettingsCoreUI::SetSlotPadding(PreviousTabGlyph, FMargin(0.f, 0.f, Gap, 0.f));
	NorvaSettingsCoreUI::SetSlotPadding(NextTabGlyph, FMargin(Gap, 0.f, 0.f, 0.f));
	// The glyphs' labels sit on the tab labels' baseline.
	const float Down = NorvaSettingsCoreUI::GetBaselineDifference(View.GetFont(ENorvaSettingsCoreUITextRole::Tab), View.GetFont(ENorvaSettingsCoreUITextRole::KeyCap));
	for (UNorvaSettingsCoreUIGlyph* Glyph : {PreviousTabGlyph, NextTabGlyph})
	{
		if (Glyph)
		{
			// A render translation shifts what is drawn without taking part in layout, so the row
			// keeps its height.
			Glyph->SetRenderTranslation(FVector2D(0.0, Down));
		}
	}
}

void UNorvaSettingsCoreUITabStrip::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	// The sizing sits on the Slate slot, which the base call may have written from the widget's
	// own properties, so it is set again afterwards.
	SizeTabFade();
}

void UNorvaSettingsCoreUITabStrip::OnWidgetRebuilt()
{
	Super::OnWidgetRebuilt();
	SizeTabFade();
}

// Climbs from TabScroll to the widget placed directly in a horizontal box: in the default tree
// TabScroll's parent is TabFade, whose parent is Row, so it stops at TabFade. A tree with no such
// box, or one without Slate slots yet, is left as it is.
void UNorvaSettingsCoreUITabStrip::SizeTabFade()
{
	UWidget* Child = TabScroll;
	while (Child && Child->GetParent() && !Child->GetParent()->IsA<UHorizontalBox>())
	{
		Child = Child->GetParent();
	}
	UHorizontalBoxSlot* Slot = Child ? Cast<UHorizontalBoxSlot>(Child->Slot) : nullptr;
	if (SBoxPanel::FSlot* SlateSlot = Slot ? static_cast<SBoxPanel::FSlot*>(Slot->SlateSlot) : nullptr)
	{
		// No growth but full shrinking: the tabs take their content's width while there is room,
		// and in a narrow row the area gets smaller and scrolls instead of pushing the next glyph
		// out.
		SlateSlot->SetSizeToContent(0.f, 1.f);
	}
}
