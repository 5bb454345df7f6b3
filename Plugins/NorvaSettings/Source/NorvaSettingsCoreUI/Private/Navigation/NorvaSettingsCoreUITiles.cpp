/*
 * Shows the categories as a grid of tiles, or as a one-column list, inside a scroll area. A tile
 * reports focus and clicks through its delegates; the grid looks up the sender's index, selects it
 * and broadcasts its own category event. Arrow navigation goes the other way round: the tile asks
 * the grid's FindNeighbour through a callback. Tile size is fixed while summaries show, so the
 * summary is composed to fit that width and a line count worked out from the height. Several
 * paddings and line factors are therefore repeated between ApplyTheme and the measuring code and
 * must agree.
 */
#include "Navigation/NorvaSettingsCoreUITiles.h"


#include "Blueprint/WidgetTree.h"
#include "Components/GridPanel.h"
#include "Components/Panels.h"
#include "Components/Spacer.h"
#include "Components/TextBlock.h"
#include "Framework/Application/SlateApplication.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Navigation/NorvaSettingsCoreUINavigationEntry.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"
#include "Widgets/NorvaSettingsCoreUIFocusFrame.h"
#include "Widgets/NorvaSettingsCoreUIList.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;

namespace
{
// Fonts can be measured just when Slate runs with a renderer. Without one, the code below falls
// back to estimates from the font size.
bool HasFontMeasure() { return FSlateApplication::IsInitialized() && FSlateApplication::Get().GetRenderer(); }

/** The Caption role's font at the tile summary's size. */
FSlateFontInfo SummaryFont(const FNorvaSettingsCoreUIThemeView& View)
{
	FSlateFontInfo Font = View.GetFont(ETextRole::Caption);
	// Has to match the size ApplyTheme gives SummaryText, or parts would be measured at a
	// different width from the one they are drawn at.
	Font.Size = View.DensityScale * View.GetSizes().TileSummarySize;
	return Font;
}

/** The summary's line height h and its first line A. */
void SummaryLineHeights(const FNorvaSettingsCoreUIThemeView& View, float& OutLine, float& OutFirst)
{
	const float Size = View.DensityScale * View.GetSizes().TileSummarySize;
	if (HasFontMeasure())
	{
		// The 1.25 is the line factor ApplyTheme passes to SetSizeOverrides.
		OutLine = 1.25f * NorvaSettingsCoreUI::GetLineHeight(SummaryFont(View), 1.f);
		OutFirst = OutLine;
	}
	else
	{
		// Estimates for when nothing can be measured. Both products come to about 1.95 times the
		// size, so a size of 10 gives roughly 19.5 for each.
		OutLine = 1.25f * 1.56f * Size;
		OutFirst = 1.25f * 1.3333334f * 1.17f * Size;
	}
}
} // namespace

namespace NorvaSettingsCoreUI
{
// Packs the parts into at most Lines lines and does not break inside a part. With a width of 120,
// a separator of 10 and parts of 60, 50 and 40, the first two fill line one exactly (60 + 10 + 50)
// and the third starts line two.
FText ComposeTileSummary(const TArray<FText>& Parts, const FSlateFontInfo& Font, float Width, int32 Lines)
{
	// Empty parts are dropped first, so no separator ends up with nothing beside it.
	TArray<FText> Kept;
	for (const FText& Part : Parts)
	{
		if (!Part.IsEmpty())
		{
			Kept.Add(Part);
		}
	}
	const FText Separator = NSLOCTEXT("NorvaSettingsCoreUITile", "SummarySeparator", " · ");
	// With no way to measure, or no room given, all parts are joined on one line and the text
	// widget has to wrap or cut them.
	if (!HasFontMeasure() || Width <= 0.f || Lines <= 0)
	{
		FString Joined;
		for (int32 Index = 0; Index < Kept.Num(); ++Index)
		{
			Joined += (Index > 0 ? Separator.ToString() : FString()) + Kept[Index].ToString();
		}
		return FText::FromString(Joined);
	}
	TArray<FString> Made;
	FString Line;
	bool bFull = false;
	for (const FText& Part : Kept)
	{
		// A part too wide for a line by itself is left out, and later, shorter parts still get
		// their chance.
		if (MeasureTextWidth(Part, Font) > Width)
		{
			continue;
		}
		const FString Joined = Line.IsEmpty() ? Part.ToString() : Line + Separator.ToString() + Part.ToString();
		if (MeasureTextWidth(FText::FromString(Joined), Font) <= Width)
		{
			Line = Joined;
			continue;
		}
		// Line cannot be empty here: a part that follows an empty line was already found to fit
		// above. The part that did not fit opens the next line.
		Made.Add(Line);
		if (Made.Num() >= Lines)
		{
			// Line is already stored at this point. The flag keeps it from being added again after
			// the loop, and the remaining parts are dropped.
			bFull = true;
			break;
		}
		Line = Part.ToString();
	}
	if (!bFull && !Line.IsEmpty() && Made.Num() < Lines)
	{
		Made.Add(Line);
	}
	if (Made.IsEmpty())
	{
		// Reached when every part was too wide or there were none. The first part is returned
		// whole, so the widget can cut it with an ellipsis.
		return Kept.IsEmpty() ? FText::GetEmpty() : Kept[0];
	}
	FString Result;
	for (int32 Index = 0; Index < Made.Num(); ++Index)
	{
		Result += (Index > 0 ? TEXT("\n") : TEXT("")) + Made[Index];
	}
	return FText::FromString(Result);
}
} // namespace NorvaSettingsCoreUI

// Unlike a tab, a tile also takes keyboard and gamepad focus.
UNorvaSettingsCoreUITile::UNorvaSettingsCoreUITile()
{
	bClickable = true;
	bIsFocusable = true;
	Visibility = ESlateVisibility::Visible;
}

void UNorvaSettingsCoreUITile::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	SizeBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("SizeBox"));
	WidgetTree->RootWidget = SizeBox;
	UOverlay* Layers = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass());
	SizeBox->SetContent(Layers);
	Background = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Background"));
	Layers->AddChildToOverlay(Background);
	FocusFrame = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIFocusFrame>(UNorvaSettingsCoreUIFocusFrame::StaticClass(), FName("FocusFrame"));
	FocusFrame->SetRadius(ENorvaSettingsCoreUIRadius::Large);
	// Added after Background, so the frame is drawn on top of the tile's fill and content.
	Layers->AddChildToOverlay(FocusFrame);

	UVerticalBox* Content = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("TileContent"));
	Background->SetContent(Content);
	UHorizontalBox* TopLine = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("TopLine"));
	AddToVerticalBox(Content, TopLine, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	IconImage = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), FName("IconImage"));
	IconImage->SetColorRole(ERole::Text);
	AddToHorizontalBox(TopLine, IconImage, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Top);
	AddToHorizontalBox(TopLine, WidgetTree->ConstructWidget<USpacer>(USpacer::StaticClass()), FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill,
		VAlign_Fill);
	PendingBadge = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("PendingBadge"));
	AddToHorizontalBox(TopLine, PendingBadge, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Top);
	UNorvaSettingsCoreUIIcon* Dot = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), FName("PendingDot"));
	Dot->SetIcon(ENorvaSettingsCoreUIIcon::Dot);
	Dot->SetColorRole(ERole::Pending);
	Dot->SetSize(8.f);
	AddToHorizontalBox(PendingBadge, Dot, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	PendingText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("PendingText"));
	AddToHorizontalBox(PendingBadge, PendingText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);

	// The filling gap pushes name and summary to the bottom of a tile with a fixed height.
	AddToVerticalBox(Content, WidgetTree->ConstructWidget<USpacer>(USpacer::StaticClass(), FName("TileGap")), FMargin(0.f), ESlateSizeRule::Fill,
		HAlign_Fill, VAlign_Fill);
	NameText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("NameText"));
	NameText->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	NameText->SetClipping(EWidgetClipping::OnDemand);
	AddToVerticalBox(Content, NameText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	SummaryBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("SummaryBox"));
	AddToVerticalBox(Content, SummaryBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	SummaryText = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("SummaryText"));
	SummaryText->SetAutoWrapText(true);
	// The ellipsis appears where the height cap that ApplyTheme puts on SummaryBox cuts the text.
	SummaryText->SetTextOverflowPolicy(ETextOverflowPolicy::MultilineEllipsis);
	SummaryText->SetClipping(EWidgetClipping::OnDemand);
	SummaryBox->SetContent(SummaryText);
}

// Name and badge text are written at once. Icon and summary are left to ApplyTheme, because they
// depend on theme sizes.
void UNorvaSettingsCoreUITile::SetCategory(const FNorvaSettingsCoreUICategory& InCategory)
{
	Category = InCategory;
	if (NameText)
	{
		NameText->SetText(Category.Name);
	}
	if (PendingText)
	{
		// A count of 1 reads "1 change" and 3 reads "3 changes". Zero is formatted too, but
		// ApplyTheme hides the badge.
		PendingText->SetText(FText::Format(NSLOCTEXT("NorvaSettingsCoreUITile", "PendingChanges", "{0} {0}|plural(one=change,other=changes)"),
			Category.PendingCount));
	}
	RefreshTheme();
}

void UNorvaSettingsCoreUITile::SetShowSummary(bool bInShowSummary)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bShowSummary, bInShowSummary))
	{
		RefreshTheme();
	}
}

void UNorvaSettingsCoreUITile::SetListForm(bool bInList)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bList, bInList))
	{
		RefreshTheme();
		// List tiles do not grow, so a focused tile has to drop its larger scale when the form
		// changes, and regain it on the way back.
		UpdateFocusGrow(false);
	}
}

// A highlighted tile looks focused without holding focus. With touch neither is shown.
bool UNorvaSettingsCoreUITile::ShouldShowFocus() const
{
	return (bFocused || bHighlighted) && !IsUsingTouch();
}

void UNorvaSettingsCoreUITile::UpdateFocusGrow(bool bAnimated)
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	if (View.MotionScale <= 0.f)
	{
		// With motion off the running tween is stopped first, since it could otherwise overwrite
		// the scale set next. The tile then stays at normal size even with focus.
		FNorvaSettingsCoreUITweens::Stop(this, FName("RenderScale"), false);
		SetRenderScale(FVector2D(1.0, 1.0));
		return;
	}
	const float Target = ShouldShowFocus() && !bList ? 1.03f : 1.f;
	// Starting from the present scale lets an interrupted animation turn round without a jump.
	const float Current = float(RenderTransform.Scale.X);
	const FNorvaSettingsCoreUIMotion& Motion = View.GetMotion();
	// The overshoot is for growing only; shrinking uses the plain move ease.
	const ENorvaSettingsCoreUIEase Ease = Target > Current && Motion.bOvershoot ? ENorvaSettingsCoreUIEase::BackOut : Motion.EaseMove;
	FNorvaSettingsCoreUITweens::TweenScale(this, Current, Target, bAnimated ? Motion.DurationFast : 0.f, Ease);
}

// Decides whether the fixed tile height has room for two summary lines or one. In list form or
// without summaries the summary is collapsed, so the 2 returned there has no visible effect.
int32 UNorvaSettingsCoreUITile::GetSummaryLines(const FNorvaSettingsCoreUIThemeView& View) const
{
	if (bList || !bShowSummary)
	{
		return 2;
	}
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	float Line = 0.f, First = 0.f;
	SummaryLineHeights(View, Line, First);
	const FSlateFontInfo TitleFont = View.GetFont(ETextRole::Title);
	const float T = HasFontMeasure() ? NorvaSettingsCoreUI::GetLineHeight(TitleFont, 1.f) : 1.56f * TitleFont.Size;
	// K is the height taken by everything except the summary: extra height, spacing, the title
	// line and, if there is one, the icon.
	const float K = GetExtraHeight() + (S.Space1 + 8.f) * D
		+ FMath::Max(1.25f * T, 0.75f * T * View.GetTextStyle(ETextRole::Title).LineHeight)
		+ (Category.Icon != ENorvaSettingsCoreUIIcon::None ? D * S.IconSizeLarge : 0.f);
	// The 24 and 32 are the top and bottom padding from ApplyTheme, and the half unit absorbs
	// rounding. At density 1 a tile 200 high leaves 144.5; with lines of 20 the summary needs 40,
	// so two lines fit as long as K is at most 104.5.
	const float Room = D * float(S.TileSize.Y) - 24.f * D - 32.f * D + 0.5f;
	return Room >= FMath::Max(First, 0.75f * Line) + Line + K ? 2 : 1;
}

void UNorvaSettingsCoreUITile::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	const bool bFocus = ShouldShowFocus();
	if (SizeBox)
	{
		if (bList)
		{
			// A tile can change form at run time, so each branch clears the overrides the other
			// one sets.
			SizeBox->ClearWidthOverride();
			SizeBox->ClearHeightOverride();
			SizeBox->SetMinDesiredHeight(D * S.RowHeight);
		}
		else
		{
			SizeBox->ClearMinDesiredHeight();
			SizeBox->SetWidthOverride(D * float(S.TileSize.X));
			if (bShowSummary)
			{
				SizeBox->SetHeightOverride(D * float(S.TileSize.Y));
			}
			else
			{
				// Without a summary the tile is as high as its content.
				SizeBox->ClearHeightOverride();
			}
		}
	}
	if (Background)
	{
		// Focus wins over hover, and hover is ignored with touch.
		ERole Fill = ERole::Surface;
		if (bFocus)
		{
			Fill = View.GetFocusedFillRole();
		}
		else if (bHovered && !IsUsingTouch())
		{
			Fill = ERole::HoverFill;
		}
		NorvaSettingsCoreUI::StyleBorder(Background, View, ENorvaSettingsCoreUIRadius::Large, View.GetColor(Fill), View.GetColor(ERole::Outline),
			View.bHighContrast ? 2.f : View.GetShape().HairlineWidth);
		// The grid padding is counted elsewhere: the two sides make the 48 taken off the summary
		// width, and 24 and 32 come off the height in GetSummaryLines. Change them together.
		Background->SetPadding(bList ? FMargin(D * S.Space5, D * S.Space3, D * S.Space5, D * S.Space3) : FMargin(24.f * D, 24.f * D, 24.f * D, 32.f * D));
	}
	if (FocusFrame)
	{
		FocusFrame->SetFocusShown(bFocus);
	}
	// The focused fill can differ from the normal surface, so the text and icon roles are chosen
	// to go with it.
	const ERole NameRole = bFocus ? View.GetFocusedTextRole(ERole::Text) : ERole::Text;
	const ERole SummaryRole = bFocus ? View.GetFocusedTextRole(ERole::TextMuted) : ERole::TextMuted;
	NorvaSettingsCoreUI::StyleText(NameText, View, ETextRole::Title, NameRole, 1.f);
	NorvaSettingsCoreUI::StyleText(PendingText, View, ETextRole::Caption, NameRole, 1.f);
	if (UNorvaSettingsCoreUIText* Themed = Cast<UNorvaSettingsCoreUIText>(SummaryText))
	{
		Themed->SetSizeOverrides(S.TileSummarySize, 1.25f);
	}
	NorvaSettingsCoreUI::StyleText(SummaryText, View, ETextRole::Caption, SummaryRole, 1.f);
	if (IconImage)
	{
		IconImage->SetIcon(Category.Icon);
		IconImage->SetSize(S.IconSizeLarge);
		IconImage->SetColorRole(NameRole);
		IconImage->SetVisibility(Category.Icon == ENorvaSettingsCoreUIIcon::None || bList ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
	}
	if (PendingBadge)
	{
		PendingBadge->SetVisibility(Category.PendingCount < 1 ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
	}

	const int32 Lines = GetSummaryLines(View);
	// A ready-made summary wins over the parts. For composing, a tile 320 wide at density 1 leaves
	// 272 units per line.
	const FText Summary = Category.Summary.IsEmpty() && !Category.SummaryParts.IsEmpty()
		? NorvaSettingsCoreUI::ComposeTileSummary(Category.SummaryParts, SummaryFont(View), D * float(S.TileSize.X) - 48.f * D, Lines)
		: Category.Summary;
	if (SummaryText)
	{
		SummaryText->SetText(Summary);
		// The tile's width is fixed, so the summary wraps there from the first layout on.
		SummaryText->SetWrapTextAt(bList ? 0.f : D * float(S.TileSize.X) - 48.f * D);
	}
	if (SummaryBox)
	{
		SummaryBox->SetVisibility(bShowSummary && !bList && !Summary.IsEmpty() ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
		float Line = 0.f, First = 0.f;
		SummaryLineHeights(View, Line, First);
		// Uses the same first-line rule as GetSummaryLines, so the cap matches the room worked out
		// there. With both heights at 20 it is 20 for one line and 40 for two.
		SummaryBox->SetMaxDesiredHeight(FMath::Max(First, 0.75f * Line) + Line * float(Lines - 1));
	}
	if (bTreeBuilt)
	{
		// With no fixed height TileGap shrinks to nothing, so this padding takes over the job of
		// keeping the name off the top line.
		NorvaSettingsCoreUI::SetSlotPadding(NameText, FMargin(0.f, !bList && !bShowSummary ? D * S.Space5 : 0.f, 0.f, 0.f));
		NorvaSettingsCoreUI::SetSlotPadding(SummaryBox, FMargin(0.f, D * S.Space1, 0.f, 0.f));
		NorvaSettingsCoreUI::SetSlotPadding(PendingText, FMargin(D * S.Space2, 0.f, 0.f, 0.f));
	}
}

void UNorvaSettingsCoreUITile::OnThemeChanged()
{
	Super::OnThemeChanged();
	// A focused tile is left alone, so a theme change during its grow animation does not jump it
	// to the end.
	if (!bFocused)
	{
		UpdateFocusGrow(false);
	}
}

void UNorvaSettingsCoreUITile::NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnAddedToFocusPath(InFocusEvent);
	// GainEntryFocus receives bFocused and decides whether this counts as gaining focus. Only then
	// does the tile grow and tell the grid, which selects it.
	if (NorvaSettingsCoreUI::GainEntryFocus(*this, bFocused, InFocusEvent))
	{
		UpdateFocusGrow(true);
		OnTileFocused.Broadcast(this);
	}
}

void UNorvaSettingsCoreUITile::NativeOnRemovedFromFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnRemovedFromFocusPath(InFocusEvent);
	// Cleared before the two calls below, because both read it through ShouldShowFocus.
	bFocused = false;
	RefreshTheme();
	UpdateFocusGrow(true);
}

FReply UNorvaSettingsCoreUITile::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	// An accepted key acts like a click and is consumed. Any other key goes on to the base class.
	if (NorvaSettingsCoreUI::AcceptEntryKey(*this, InKeyEvent))
	{
		OnTileClicked.Broadcast(this);
		return FReply::Handled();
	}
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

void UNorvaSettingsCoreUITile::HandleClicked()
{
	// Focus is taken before the click is announced, so listeners to the click find the focus
	// already requested for this tile.
	FocusForPlayer(nullptr, EFocusCause::Mouse);
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
	OnTileClicked.Broadcast(this);
}

FNavigationReply UNorvaSettingsCoreUITile::NativeOnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent,
	const FNavigationReply& InDefaultReply)
{
	// The four arrow directions are decided by the grid. Others, such as next and previous, keep
	// the default handling.
	const EUINavigation Direction = InNavigationEvent.GetNavigationType();
	if (Direction != EUINavigation::Left && Direction != EUINavigation::Right && Direction != EUINavigation::Up && Direction != EUINavigation::Down)
	{
		return Super::NativeOnNavigation(MyGeometry, InNavigationEvent, InDefaultReply);
	}
	UWidget* Target = Neighbour ? Neighbour(Direction) : nullptr;
	const TSharedPtr<SWidget> Slate = Target ? Target->GetCachedWidget() : nullptr;
	// With no neighbour, or one that has no Slate widget yet, the move is stopped, so Slate does
	// not search for a target by itself.
	return Slate ? FNavigationReply::Explicit(Slate) : FNavigationReply::Stop();
}

void UNorvaSettingsCoreUITiles::BuildDefaultWidgetTree()
{
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("TileRoot"));
	// The root takes no hits itself, so empty areas let the pointer through while the tiles still
	// respond.
	Root->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	WidgetTree->RootWidget = Root;
	TileScroll = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIList>(UNorvaSettingsCoreUIList::StaticClass(), FName("TileScroll"));
	TileScroll->FadeRole = ERole::Backdrop;
	Root->AddChildToOverlay(TileScroll);
	TileGrid = WidgetTree->ConstructWidget<UGridPanel>(UGridPanel::StaticClass(), FName("TileGrid"));
	TileScroll->AddChild(TileGrid);
	if (UScrollBoxSlot* GridSlot = Cast<UScrollBoxSlot>(TileGrid->Slot))
	{
		GridSlot->SetHorizontalAlignment(HAlign_Center);
	}
}

void UNorvaSettingsCoreUITiles::SetTileColumns(int32 InColumns, bool bInList)
{
	// A list has one column whatever was asked for, and a count below 1 becomes 1.
	const int32 Count = bInList || InColumns < 1 ? 1 : InColumns;
	if (Count == Columns && bInList == bList)
	{
		return;
	}
	Columns = Count;
	bList = bInList;
	for (UNorvaSettingsCoreUITile* Tile : Tiles)
	{
		Tile->SetListForm(bList);
	}
	// The existing tiles are moved to their new cells and not rebuilt, so focus and handlers
	// survive a column change.
	LayoutGrid(GetThemeView());
}

// The slots do not depend on whether summaries show, so no new layout is needed. Tiles made later
// read the stored flag.
void UNorvaSettingsCoreUITiles::SetShowSummaries(bool bInShow)
{
	bShowSummaries = bInShow;
	for (UNorvaSettingsCoreUITile* Tile : Tiles)
	{
		Tile->SetShowSummary(bInShow);
	}
}

// Gives the space left on either side of Count columns centred in Width. For a width of 1200,
// three tiles of 320 and gaps of 24 at density 1, the grid takes 1008 and the margin is 96. A grid
// wider than Width gives 0.
float UNorvaSettingsCoreUITiles::GetGridSideMargin(float Width, int32 Count, const FNorvaSettingsCoreUIThemeView& View)
{
	if (Count < 1)
	{
		return 0.f;
	}
	const float D = View.DensityScale;
	const float Gap = D * View.GetSizes().Space5;
	return FMath::Max(0.f, (Width - (Gap * float(Count - 1) + D * float(View.GetSizes().TileSize.X) * float(Count))) / 2.f);
}

int32 UNorvaSettingsCoreUITiles::IndexOfTile(const UNorvaSettingsCoreUITile* Tile) const
{
	for (int32 Index = 0; Index < Tiles.Num(); ++Index)
	{
		if (Tiles[Index] == Tile)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

// Changes the selection without a broadcast of its own; the tile handlers send the event that
// fits, entered or focused.
void UNorvaSettingsCoreUITiles::SelectFromTile(int32 Index)
{
	Selected = WrapIndex(Index);
	RefreshSelection();
}

void UNorvaSettingsCoreUITiles::RebuildItems()
{
	Tiles.Empty();
	if (!TileGrid)
	{
		return;
	}
	TileGrid->ClearChildren();
	TWeakObjectPtr<UNorvaSettingsCoreUITiles> WeakThis(this);
	for (int32 Index = 0; Index < Categories.Num(); ++Index)
	{
		UNorvaSettingsCoreUITile* Tile =
			CreateWidget<UNorvaSettingsCoreUITile>(WidgetTree, TileClass ? TileClass.Get() : UNorvaSettingsCoreUITile::StaticClass());
		if (!Tile)
		{
			// Stopping here keeps every entry of Tiles at the index of its category.
			break;
		}
		Tile->SetOwningPlayerIndex(FMath::Max(OwningPlayerIndex, 0));
		// Both fields are written directly because SetCategory refreshes the theme once for all of
		// them.
		Tile->bShowSummary = bShowSummaries;
		Tile->bList = bList;
		Tile->SetCategory(Categories[Index]);
		Tile->OnTileClicked.AddLambda([WeakThis](UNorvaSettingsCoreUITile* Source) {
			UNorvaSettingsCoreUITiles* Grid = WeakThis.Get();
			// Looks the sender up instead of trusting a stored index, so a tile that is no longer
			// in the grid is ignored. The selection is set before the broadcast, and listeners
			// already see it.
			if (const int32 At = Grid ? Grid->IndexOfTile(Source) : INDEX_NONE; At != INDEX_NONE)
			{
				Grid->SelectFromTile(At);
				Grid->OnCategoryEntered.Broadcast(At);
			}
		});
		Tile->OnTileFocused.AddLambda([WeakThis](UNorvaSettingsCoreUITile* Source) {
			UNorvaSettingsCoreUITiles* Grid = WeakThis.Get();
			if (const int32 At = Grid ? Grid->IndexOfTile(Source) : INDEX_NONE; At != INDEX_NONE)
			{
				Grid->SelectFromTile(At);
				Grid->OnCategoryFocused.Broadcast(At);
			}
		});
		// The captured index matches the tile's place in Tiles, since tiles are added in this
		// order and the array is refilled as a whole.
		Tile->Neighbour = [WeakThis, Index](EUINavigation Direction) -> UWidget* {
			UNorvaSettingsCoreUITiles* Grid = WeakThis.Get();
			return Grid ? Grid->FindNeighbour(Direction, Index) : nullptr;
		};
		TileGrid->AddChildToGrid(Tile, Index / FMath::Max(Columns, 1), Index % FMath::Max(Columns, 1));
		Tiles.Add(Tile);
	}
	// Placing the tiles above gave just row and column; gaps and alignment come from this call.
	LayoutGrid(GetThemeView());
}

void UNorvaSettingsCoreUITiles::RefreshItems()
{
	for (int32 Index = 0; Index < FMath::Min(Tiles.Num(), Categories.Num()); ++Index)
	{
		Tiles[Index]->SetCategory(Categories[Index]);
	}
}

void UNorvaSettingsCoreUITiles::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	LayoutGrid(View);
}

void UNorvaSettingsCoreUITiles::LayoutGrid(const FNorvaSettingsCoreUIThemeView& View)
{
	if (!TileGrid)
	{
		return;
	}
	const int32 C = FMath::Max(Columns, 1);
	const int32 Count = Tiles.Num();
	// Rounds up, so 7 tiles in 3 columns take 3 rows.
	const int32 Rows = (Count + C - 1) / C;
	const float D = View.DensityScale;
	const float Gap = D * View.GetSizes().Space5;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		UGridSlot* Slot = Cast<UGridSlot>(Tiles[Index]->Slot);
		if (!Slot)
		{
			continue;
		}
		const int32 Row = Index / C, Column = Index % C;
		Slot->SetRow(Row);
		Slot->SetColumn(Column);
		Slot->SetHorizontalAlignment(bList ? HAlign_Fill : HAlign_Left);
		Slot->SetVerticalAlignment(VAlign_Top);
		// Gaps go to the right of and below a tile, but not in the last column or row, so no
		// trailing gap pushes the grid off centre.
		const float Right = Column == C - 1 ? 0.f : Gap;
		const float Bottom = Row == Rows - 1 ? 0.f : (bList ? D * View.GetSizes().RowGap : Gap);
		Slot->SetPadding(FMargin(0.f, 0.f, Right, Bottom));
	}
	// In list form the one column takes the full width. In grid form it goes back to the tile's
	// own width.
	TileGrid->SetColumnFill(0, bList ? 1.f : 0.f);
	// The padding inside the scroll area gives a focused tile room to grow before it is clipped.
	// The equal negative padding on the scroll area itself cancels the shift. List tiles do not
	// grow and need neither.
	const float Edge = bList ? 0.f : D * View.GetSizes().Space2;
	if (UScrollBoxSlot* GridSlot = Cast<UScrollBoxSlot>(TileGrid->Slot))
	{
		GridSlot->SetHorizontalAlignment(bList ? HAlign_Fill : HAlign_Center);
		GridSlot->SetPadding(FMargin(Edge));
	}
	NorvaSettingsCoreUI::SetSlotPadding(TileScroll, FMargin(-Edge));
}

UWidget* UNorvaSettingsCoreUITiles::FindNeighbour(EUINavigation Direction, int32 Index)
{
	const int32 C = FMath::Max(Columns, 1);
	const int32 Count = Tiles.Num();
	int32 Target = INDEX_NONE;
	switch (Direction)
	{
	// Moves do not wrap to another row. With 7 tiles in 3 columns, right from tile 6 gives 7,
	// which the index check at the end turns into no target.
	case EUINavigation::Left: Target = Index % C == 0 ? INDEX_NONE : Index - 1; break;
	case EUINavigation::Right: Target = Index % C == C - 1 ? INDEX_NONE : Index + 1; break;
	case EUINavigation::Up:
		// Leaving the top row goes to the widget set as TopNeighbour, if it still exists, and
		// ReturnIndex records the tile that was left.
		if (Index < C)
		{
			if (UWidget* Above = TopNeighbour.Get())
			{
				ReturnIndex = Index;
				return Above;
			}
			return nullptr;
		}
		Target = Index - C;
		break;
	case EUINavigation::Down:
		// With 7 tiles in 3 columns, down from 3 goes to 6. From 4 the cell below is empty but a
		// lower row exists, so the move lands on 6 too. From 6 there is no target.
		if (Index + C < Count)
		{
			Target = Index + C;
		}
		else if (Index / C < (Count - 1) / C)
		{
			// A shorter last row: the last tile stands in for the one below.
			Target = Count - 1;
		}
		break;
	default: break;
	}
	return Tiles.IsValidIndex(Target) ? Tiles[Target] : nullptr;
}

void UNorvaSettingsCoreUITiles::RefreshSelection()
{
	if (Tiles.IsValidIndex(Selected) && TileScroll)
	{
		const FNorvaSettingsCoreUIThemeView View = GetThemeView();
		// The scroll padding equals the Edge used in LayoutGrid, so the room for growing comes
		// into view along with the tile.
		TileScroll->ScrollWidgetIntoView(Tiles[Selected], false, EDescendantScrollDestination::IntoView,
			bList ? 0.f : View.DensityScale * View.GetSizes().Space2);
	}
}

UWidget* UNorvaSettingsCoreUITiles::GetSelectedItem() const
{
	return Tiles.IsValidIndex(Selected) ? Tiles[Selected] : nullptr;
}
