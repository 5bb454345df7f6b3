// The category screen's description column (what the focused row is, its
// facts, its preview, its cut-off value) and the header's restart notice.

#include "Screens/Category/NorvaSettingsCoreUICategoryScreen.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Image.h"
#include "Components/Panels.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Theme/NorvaSettingsCoreUIThemeResolver.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"
#include "Widgets/NorvaSettingsCoreUIInlineText.h"
#include "Widgets/NorvaSettingsCoreUIPortal.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;
using EForm = ENorvaSettingsCoreUIDetailForm;

namespace
{
const FName ShortenedValueKey("ShortenedValue");

// A shown widget lets the pointer pass through it and its children, and one that is not shown
// takes no room. Null is ignored, so callers can pass widgets the layout may lack.
void Show(UWidget* Widget, bool bShown)
{
	if (Widget)
	{
		Widget->SetVisibility(bShown ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	}
}

/** The facts marked lead first, then the others, each group in list order. */
TArray<const FNorvaSettingsCoreUIDetailFact*> InLeadOrder(const TArray<FNorvaSettingsCoreUIDetailFact>& Facts)
{
	TArray<const FNorvaSettingsCoreUIDetailFact*> Ordered;
	// Two passes keep the list order inside each group: facts A, B (lead), C come out as B, A, C.
	for (const bool bLead : {true, false})
	{
		for (const FNorvaSettingsCoreUIDetailFact& Fact : Facts)
		{
			if (Fact.bLead == bLead)
			{
				Ordered.Add(&Fact);
			}
		}
	}
	return Ordered;
}

// Empty texts are skipped before the separator is added, so "A", "" and "B" give "A B" with a
// single space. No facts give an empty text.
FText JoinFacts(const TArray<const FNorvaSettingsCoreUIDetailFact*>& Ordered)
{
	FString Joined;
	for (const FNorvaSettingsCoreUIDetailFact* Fact : Ordered)
	{
		if (Fact->Text.IsEmpty())
		{
			continue;
		}
		if (!Joined.IsEmpty())
		{
			Joined += TEXT(" ");
		}
		Joined += Fact->Text.ToString();
	}
	return FText::FromString(Joined);
}
} // namespace

// Styles the column for the current form and theme, and ends with RefreshDescription because the
// form also decides which of these widgets show and what they hold.
void UNorvaSettingsCoreUICategoryScreen::UpdateDetailColumn(const FNorvaSettingsCoreUIThemeView& View)
{
	const EForm Form = Traits.DetailForm;
	const bool bPanel = Form == EForm::Panel;
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	if (DescriptionPanel)
	{
		// High contrast draws a 2-unit outline in each form. Otherwise only the panel has one, at
		// the theme's hairline width.
		const float Outline = View.bHighContrast ? 2.f : bPanel ? View.GetShape().HairlineWidth : 0.f;
		NorvaSettingsCoreUI::StyleBorder(DescriptionPanel, View, Form == EForm::Strip ? ENorvaSettingsCoreUIRadius::Small : ENorvaSettingsCoreUIRadius::Large,
			View.GetColor(bPanel ? ERole::Surface : ERole::SurfaceRaised), View.GetColor(ERole::Outline), Outline);
		if (bTreeBuilt)
		{
			DescriptionPanel->SetPadding(bPanel ? FMargin(32.f * D, 30.f * D) : FMargin(24.f * D, 16.f * D));
		}
	}
	NorvaSettingsCoreUI::StyleText(DescriptionTitle, View, ETextRole::Title, ERole::Text);
	NorvaSettingsCoreUI::StyleText(DescriptionText, View, ETextRole::Body, ERole::TextMuted);
	if (DescriptionLine)
	{
		DescriptionLine->SetMaxLines(Traits.DetailLines);
	}
	if (bTreeBuilt)
	{
		const float Gap = (bPanel ? S.Space4 : S.Space1) * D;
		NorvaSettingsCoreUI::SetSlotPadding(DescriptionText, FMargin(0.f, Gap, 0.f, 0.f));
		NorvaSettingsCoreUI::SetSlotPadding(DescriptionStatus, FMargin(0.f, Gap, 0.f, 0.f));
		// Only the band has its title in a separate widget above this line, so only there is a gap
		// needed. MeasureDetailHeight adds the same Space1, so change both together.
		NorvaSettingsCoreUI::SetSlotPadding(DescriptionLine, FMargin(0.f, Form == EForm::Band ? S.Space1 * D : 0.f, 0.f, 0.f));
		if (UWidget* Spacer = WidgetTree ? WidgetTree->FindWidget(FName("DetailSpacer")) : nullptr)
		{
			Spacer->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
		}
		// The panel may grow with its text. The other forms get a height worked out from theme and
		// traits alone, so it stays the same whichever row is described.
		if (DetailHeightBox)
		{
			if (bPanel)
			{
				DetailHeightBox->ClearHeightOverride();
			}
			else
			{
				DetailHeightBox->SetHeightOverride(MeasureDetailHeight(View));
			}
		}
	}
	RefreshDescription();
}

// Adds up the parts RefreshDescription can show outside the panel: text lines, the band's title
// and the facts line. The current texts play no part, and the border's own padding is not
// included.
float UNorvaSettingsCoreUICategoryScreen::MeasureDetailHeight(const FNorvaSettingsCoreUIThemeView& View) const
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	const int32 N = FMath::Max(Traits.DetailLines, 1);
	const float H = NorvaSettingsCoreUI::GetLineHeight(View.GetFont(ETextRole::Body), 1.f);
	const float L = View.GetTextStyle(ETextRole::Body).LineHeight;
	// H is the font's plain line height and L the style's line height factor. With H = 20, L = 1.5
	// and two lines, the result is max(25, 22.5) + 30 = 55 with facts and 20 + 30 = 50 without.
	// The 0.75 branch wins only once L is above 5/3.
	float Height = Traits.bDetailFacts ? FMath::Max(1.25f * H, 0.75f * H * L) + (N - 1) * H * L : H + (N - 1) * H * L;
	if (Traits.DetailForm == EForm::Band)
	{
		Height += NorvaSettingsCoreUI::GetLineHeight(View.GetFont(ETextRole::Title), 1.f) + D * S.Space1;
	}
	if (Traits.bDetailFacts)
	{
		// The facts line is as high as the icon box in MakeFactWidget: the caption's line or 20
		// scaled units, whichever is more. The Space1 is the gap UpdateDetailColumn puts above
		// DescriptionStatus.
		Height += D * S.Space1 + FMath::Max(NorvaSettingsCoreUI::GetLineHeight(View.GetFont(ETextRole::Caption), 1.f), 20.f * D);
	}
	return FMath::CeilToFloat(Height);
}

// Builds the description anew from the focused row and pushes it into the widgets. It also runs
// with no focused row; DescribeItem then gets null and the overflow text is empty.
void UNorvaSettingsCoreUICategoryScreen::RefreshDescription()
{
	CurrentDescription = FNorvaSettingsCoreUIItemDescription();
	UNorvaSettingsCoreUIRow* Row = FocusedRow.Get();
	// Search results can belong to different categories, so the category comes from the row then
	// and not from the selection.
	const int32 CategoryIndex = SearchState != 0 ? GetSearchResultCategory(Row) : SelectedCategory;
	DescribeItem(Row, CategoryIndex, CurrentDescription);

	ShortenedValueText = Row ? Row->GetOverflowText() : FText::GetEmpty();
	if (!ShortenedValueText.IsEmpty())
	{
		FNorvaSettingsCoreUIDetailFact Current;
		Current.Icon = ENorvaSettingsCoreUIIcon::None;
		Current.IconColor = ERole::TextMuted;
		Current.Text = FText::Format(NSLOCTEXT("NorvaSettingsCoreUICategoryScreen", "CurrentValue", "Current: {0}."), ShortenedValueText);
		Current.TextColor = ERole::Text;
		// This must come before InLeadOrder, which keeps pointers into Facts. Growing the array
		// afterwards could move its elements and leave those pointers dangling.
		CurrentDescription.Facts.Insert(Current, 0);
	}
	// The room a value has is only known after layout: look again once it settled.
	TWeakObjectPtr<UNorvaSettingsCoreUICategoryScreen> Weak(this);
	FNorvaSettingsCoreUITweens::Tween(this, ShortenedValueKey, 0.25f,
		[Weak]()
		{
			UNorvaSettingsCoreUICategoryScreen* Screen = Weak.Get();
			if (!Screen)
			{
				return;
			}
			const UNorvaSettingsCoreUIRow* Focused = Screen->FocusedRow.Get();
			const FText Overflow = Focused ? Focused->GetOverflowText() : FText::GetEmpty();
			// Refreshing only on a difference ends the cycle: each refresh starts another look,
			// and the first one that finds the same text does nothing. The weak pointer covers a
			// screen destroyed during the wait.
			if (!Overflow.EqualTo(Screen->ShortenedValueText))
			{
				Screen->RefreshDescription();
			}
		});

	const EForm Form = Traits.DetailForm;
	const bool bPanel = Form == EForm::Panel;
	// Outside the panel, a row without a description puts its facts in the description's place.
	// bShowFacts is then false, so they do not appear twice.
	const bool bInline = !bPanel && CurrentDescription.Text.IsEmpty();
	const FNorvaSettingsCoreUIItemDescription& Shown = CurrentDescription;
	const TArray<const FNorvaSettingsCoreUIDetailFact*> Ordered = InLeadOrder(Shown.Facts);
	const FText Joined = JoinFacts(Ordered);

	if (DescriptionTitle)
	{
		DescriptionTitle->SetText(Shown.Title);
		Show(DescriptionTitle, Form != EForm::Strip);
	}
	if (DescriptionText)
	{
		DescriptionText->SetText(Shown.Text);
		Show(DescriptionText, bPanel && !Shown.Text.IsEmpty());
	}
	if (DescriptionLine)
	{
		// The band leaves the title part empty because DescriptionTitle shows it. The strip hides
		// that widget and carries the title here.
		DescriptionLine->SetTexts(Form == EForm::Band ? FText::GetEmpty() : Shown.Title, bInline ? Joined : Shown.Text);
		Show(DescriptionLine, !bPanel);
	}

	const bool bShowFacts = Shown.Facts.Num() > 0 && (bPanel || (Traits.bDetailFacts && !bInline));
	if (DescriptionStatus)
	{
		const FNorvaSettingsCoreUIThemeView View = GetThemeView();
		DescriptionStatus->ClearChildren();
		if (bPanel)
		{
			for (int32 Index = 0; Index < Shown.Facts.Num(); ++Index)
			{
				// The panel gives each fact its own wrapped line, in the list's order. The lead
				// order is used only for the joined text.
				UWidget* Fact = MakeFactWidget(Shown.Facts[Index], Shown.Facts[Index].Text, true, View);
				DescriptionStatus->AddChild(Fact);
				// The first fact gets no gap above it, as DescriptionStatus already has its own
				// top padding.
				if (Index > 0 && Cast<UVerticalBoxSlot>(Fact->Slot))
				{
					NorvaSettingsCoreUI::SetSlotPadding(Fact, FMargin(0.f, View.GetSizes().Space2 * View.DensityScale, 0.f, 0.f));
				}
			}
		}
		else if (Ordered.Num() > 0)
		{
			// One line stands for all facts: the icon and colours come from the first in lead
			// order, the words from all of them.
			DescriptionStatus->AddChild(MakeFactWidget(*Ordered[0], Joined, false, View));
		}
		Show(DescriptionStatus, bShowFacts);
	}

	// A preview that is not loaded yet is loaded now when its package exists.
	UObject* Preview = Shown.Preview.Get();
	// The package check keeps a path to a missing asset from starting a load. The load itself
	// blocks until the asset is there.
	if (!Preview && !Shown.Preview.IsNull() && NorvaSettingsCoreUI::DoesAssetPackageExist(Shown.Preview.ToSoftObjectPath()))
	{
		Preview = Shown.Preview.LoadSynchronous();
	}
	if (DescriptionPreview)
	{
		// Changing a copy of the brush keeps its other settings, such as size and tint. A null
		// preview clears the old picture.
		FSlateBrush Brush = DescriptionPreview->Brush;
		if (Brush.GetResourceObject() != Preview)
		{
			Brush.SetResourceObject(Preview);
			DescriptionPreview->SetBrush(Brush);
		}
	}
	const bool bPreview = Preview && (bPanel || Traits.bPreviewColumn);
	// The image is switched directly only when no box surrounds it.
	Show(PreviewBox ? static_cast<UWidget*>(PreviewBox) : static_cast<UWidget*>(DescriptionPreview), bPreview);
	Show(DetailPreviewPortal, bPreview && !Traits.bPreviewColumn);
}

// Text is passed apart from the fact because the one-line form shows the joined words with the
// first fact's icon. The caller has to add the returned line to a parent.
UWidget* UNorvaSettingsCoreUICategoryScreen::MakeFactWidget(
	const FNorvaSettingsCoreUIDetailFact& Fact, const FText& Text, bool bWrap, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	UHorizontalBox* Line = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
	if (Fact.Icon != ENorvaSettingsCoreUIIcon::None)
	{
		UNorvaSettingsCoreUIIcon* Icon = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass());
		Icon->SetIcon(Fact.Icon);
		Icon->SetColorRole(Fact.IconColor);
		// A dot is smaller but sits centred in a box of the same width, so the words after either
		// kind of icon start at the same place.
		Icon->SetSize(Fact.Icon == ENorvaSettingsCoreUIIcon::Dot ? 8.f : 20.f);
		USizeBox* IconBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
		IconBox->SetWidthOverride(20.f * D);
		// As high as the caption's first line, so that a small icon sits in its middle.
		IconBox->SetHeightOverride(FMath::Max(NorvaSettingsCoreUI::GetLineHeight(View.GetFont(ETextRole::Caption), 1.f), 20.f * D));
		IconBox->SetContent(Icon);
		NorvaSettingsCoreUI::AddToHorizontalBox(Line, IconBox, FMargin(0.f, 0.f, D * View.GetSizes().Space2, 0.f), ESlateSizeRule::Automatic, HAlign_Center,
			VAlign_Top);
	}
	UNorvaSettingsCoreUIText* Words = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass());
	Words->SetAutoWrapText(bWrap);
	// Text that may not wrap is cut to its width and ends in an ellipsis.
	if (!bWrap)
	{
		Words->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
		Words->SetClipping(EWidgetClipping::OnDemand);
	}
	Words->SetRoles(ETextRole::Caption, Fact.TextColor);
	Words->SetText(Text);
	NorvaSettingsCoreUI::AddToHorizontalBox(Line, Words, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Top);
	return Line;
}

void UNorvaSettingsCoreUICategoryScreen::RefreshRestartNotice()
{
	const bool bNeeds = NeedsRestart();
	const FText Notice = NSLOCTEXT("NorvaSettingsCoreUICategoryScreen", "RestartNotice", "Restart the game to use all of your changes.");
	const bool bChanged = bNeeds != bRestartNoticeShown;
	// Spoken only on the change to needed, so repeated refreshes stay silent. The flag is updated
	// after this test and before RefreshNoticeVisibility, which reads it.
	if (bNeeds && !bRestartNoticeShown)
	{
		SpeakNotice(Notice);
	}
	if (NoticeText)
	{
		NoticeText->SetText(Notice);
	}
	bRestartNoticeShown = bNeeds;
	RefreshNoticeVisibility();
	// The notice takes room on the title line.
	if (bChanged && Traits.bNavigationOnTitleLine && SearchField)
	{
		ArrangeSearchEntry(GetThemeView());
	}
}

void UNorvaSettingsCoreUICategoryScreen::RefreshNoticeVisibility()
{
	ESlateVisibility Visibility = ESlateVisibility::Collapsed;
	if (bRestartNoticeShown)
	{
		Visibility = ESlateVisibility::HitTestInvisible;
	}
	else if (MayNeedRestart() && Traits.bShowTitle && Traits.Header != ENorvaSettingsCoreUIHeaderStyle::Overline && bReserveNoticeSpace)
	{
		// Hidden, unlike Collapsed, still takes its room, so the header does not shift when the
		// notice appears later.
		Visibility = ESlateVisibility::Hidden;
	}
	for (UWidget* Part : {static_cast<UWidget*>(NoticeText), static_cast<UWidget*>(NoticeIcon)})
	{
		if (Part)
		{
			Part->SetVisibility(Visibility);
		}
	}
}
