/*
 * Lays out a centred card over a full-size backdrop, with a title, title actions, a content column
 * and a prompt bar, and leaves what goes in them to hooks such as GetPanelTitle and
 * BuildPanelContent. OnShown builds the content on the first showing and the prompts on each one.
 * ApplyTheme colours the parts and then, for the tree built here, derives sizes step by step:
 * panel width, inner width, fitted title, place of the actions, card height and gaps. Prompt
 * clicks arrive in HandlePromptClicked, which keeps Back for itself and passes the rest on.
 */
#include "Screens/NorvaLabPanelScreen.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/Overlay.h"
#include "Components/OverlaySlot.h"
#include "Components/SizeBox.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "NorvaLabTextFitting.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaLabPanelScreen"

using ERole = ENorvaSettingsCoreUIColorRole;

namespace
{
template <class T>
T* Construct(UWidgetTree* Tree, const TCHAR* Name)
{
	// The name matters beyond debugging: ApplyTheme finds CardBox again by it.
	return Tree->ConstructWidget<T>(T::StaticClass(), FName(Name));
}

/** Below this area height the panel is short and packs its spacing tighter. */
constexpr float ShortAreaHeight = 800.f;
} // namespace

void UNorvaLabPanelScreen::BuildDefaultWidgetTree()
{
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass());
	WidgetTree->RootWidget = Root;

	Backdrop = Construct<UBorder>(WidgetTree, TEXT("Backdrop"));
	// Visible makes the backdrop hit-testable, so a press beside the card lands on it and not on
	// what lies behind.
	Backdrop->SetVisibility(ESlateVisibility::Visible);
	if (UOverlaySlot* Slot = Root->AddChildToOverlay(Backdrop))
	{
		Slot->SetHorizontalAlignment(HAlign_Fill);
		Slot->SetVerticalAlignment(VAlign_Fill);
	}

	USizeBox* CardBox = Construct<USizeBox>(WidgetTree, TEXT("CardBox"));
	// Only a starting width; ApplyTheme replaces it with GetPanelWidth.
	CardBox->SetWidthOverride(880.f);
	if (UOverlaySlot* Slot = Root->AddChildToOverlay(CardBox))
	{
		Slot->SetHorizontalAlignment(HAlign_Center);
		Slot->SetVerticalAlignment(VAlign_Center);
	}
	Card = Construct<UBorder>(WidgetTree, TEXT("Card"));
	CardBox->SetContent(Card);
	UVerticalBox* Column = Construct<UVerticalBox>(WidgetTree, TEXT("Column"));
	Card->SetContent(Column);

	TitleLine = Construct<USizeBox>(WidgetTree, TEXT("TitleLine"));
	NorvaSettingsCoreUI::AddToVerticalBox(Column, TitleLine, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	UHorizontalBox* TitleRow = Construct<UHorizontalBox>(WidgetTree, TEXT("TitleRow"));
	TitleLine->SetContent(TitleRow);
	TitleText = Construct<UNorvaSettingsCoreUIText>(WidgetTree, TEXT("TitleText"));
	NorvaSettingsCoreUI::AddToHorizontalBox(TitleRow, TitleText, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	// The title actions have two possible homes, this box beside the title and TitleActionsUnder
	// below it. They start here, and PlaceTitleActions moves them when the width demands it.
	TitleActionsBeside = Construct<USizeBox>(WidgetTree, TEXT("TitleActionsBeside"));
	NorvaSettingsCoreUI::AddToHorizontalBox(TitleRow, TitleActionsBeside, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
	TitleActions = Construct<UHorizontalBox>(WidgetTree, TEXT("TitleActions"));
	TitleActionsBeside->SetContent(TitleActions);

	TitleActionsUnder = Construct<USizeBox>(WidgetTree, TEXT("TitleActionsUnder"));
	TitleActionsUnder->SetVisibility(ESlateVisibility::Collapsed);
	NorvaSettingsCoreUI::AddToVerticalBox(Column, TitleActionsUnder, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Fill);

	Content = Construct<UVerticalBox>(WidgetTree, TEXT("Content"));
	// Fill gives the content the height left over by the title and prompts, so it is the part that
	// yields when the card reaches its maximum height.
	NorvaSettingsCoreUI::AddToVerticalBox(Column, Content, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill);

	PromptBar = Construct<UNorvaSettingsCoreUIPromptBar>(WidgetTree, TEXT("PromptBar"));
	NorvaSettingsCoreUI::AddToVerticalBox(Column, PromptBar, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Fill);
}

void UNorvaLabPanelScreen::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	Super::ApplyTheme(View);
	NorvaSettingsCoreUI::StyleBorder(Backdrop, View, ENorvaSettingsCoreUIRadius::None, View.GetColor(ERole::Scrim), FLinearColor::Transparent, 0.f);
	NorvaSettingsCoreUI::StyleBorder(Card, View, ENorvaSettingsCoreUIRadius::Large, View.GetColor(ERole::SurfaceRaised),
		View.bHighContrast ? View.GetColor(ERole::Outline) : FLinearColor::Transparent, View.bHighContrast ? 2.f : 0.f);
	NorvaSettingsCoreUI::StyleText(TitleText, View, ENorvaSettingsCoreUITextRole::Title, ERole::Text, 1.f);
	// A designed tree keeps its own sizes.
	if (!bTreeBuilt)
	{
		return;
	}
	const float D = View.DensityScale;
	const float AreaHeight = float(AreaSize.Y);
	// A height of zero means the area is not known yet and counts as roomy. A height of 720 is
	// short, while exactly 800 is not.
	const bool bShort = AreaHeight > 0.f && AreaHeight < ShortAreaHeight;
	const float Gap = (bShort ? View.GetSizes().Space3 : View.GetSizes().Space5) * D;
	const float Padding = (bShort ? View.GetSizes().Space4 : 40.f) * D;
	const float Width = GetPanelWidth(View);
	if (Card)
	{
		Card->SetPadding(FMargin(Padding));
	}
	// Padding is taken off both sides: a width of 880 with the roomy padding of 40 at density 1
	// leaves 800.
	const float Inner = Width - 2.f * Padding;
	// Must come before PlaceTitleActions, which measures the title with the font that this call
	// restyles.
	FitPanelTitle(Inner);
	PlaceTitleActions(View, Inner);
	if (USizeBox* CardBox = Cast<USizeBox>(WidgetTree->FindWidget(FName("CardBox"))))
	{
		CardBox->SetWidthOverride(Width);
		if (AreaHeight > 0.f)
		{
			// Leaves one gap above and one below: an area of 1000 with a gap of 20 allows 960. The
			// clamp keeps a tiny area from giving a negative height.
			CardBox->SetMaxDesiredHeight(FMath::Max(AreaHeight - 2.f * Gap, 0.f));
		}
		else
		{
			// Lifts the limit an earlier pass with a known height may have set.
			CardBox->ClearMaxDesiredHeight();
		}
	}
	for (UWidget* Spaced : {static_cast<UWidget*>(Content), static_cast<UWidget*>(PromptBar)})
	{
		if (UVerticalBoxSlot* Slot = Spaced ? Cast<UVerticalBoxSlot>(Spaced->Slot) : nullptr)
		{
			Slot->SetPadding(FMargin(0.f, Gap, 0.f, 0.f));
		}
	}
}

// Shortens the title to at most two lines of the inner width. FitTextToLines tries strings through
// the callback, which measures with the block's own font and transform, since an upper-case
// transform changes the width.
void UNorvaLabPanelScreen::FitPanelTitle(float InnerWidth)
{
	if (!TitleText || InnerWidth <= 0.f)
	{
		return;
	}
	if (UNorvaSettingsCoreUIText* Themed = Cast<UNorvaSettingsCoreUIText>(TitleText))
	{
		// The font is measured as the text block will draw it, with this pass's density.
		Themed->Restyle();
	}
	// Starts from the full title and not from the text on display, so a title cut at a narrow
	// width comes back whole when there is room again.
	const FText Title = GetPanelTitle();
	const FSlateFontInfo Font = TitleText->Font;
	const ETextTransformPolicy Transform = TitleText->TextTransformPolicy;
	const FString Fitted = NorvaLabUI::FitTextToLines(Title.ToString(), InnerWidth, 2, [&Font, Transform](const FString& Line) {
		return NorvaSettingsCoreUI::MeasureTextWidth(FText::FromString(Line), Font, Transform);
	});
	TitleText->SetWrapTextAt(InnerWidth);
	// An uncut title keeps its localised text.
	TitleText->SetText(Fitted.Equals(Title.ToString(), ESearchCase::CaseSensitive) ? Title : FText::FromString(Fitted));
}

void UNorvaLabPanelScreen::PlaceTitleActions(const FNorvaSettingsCoreUIThemeView& View, float InnerWidth)
{
	if (!TitleText || !TitleActions || !TitleActionsBeside || !TitleActionsUnder)
	{
		return;
	}
	const float D = View.DensityScale;
	const float Spacing = View.GetSizes().Space4 * D;
	const float Actions = GetTitleActionsWidth(View, InnerWidth);
	const float TitleWidth = NorvaSettingsCoreUI::MeasureTextWidth(GetPanelTitle(), TitleText->Font, TitleText->TextTransformPolicy);
	// Compares the uncut title on one line. With an inner width of 800, a title of 500 and a
	// spacing of 16, actions of 300 make 816 and go under, while 280 makes 796 and stays beside.
	// The half unit absorbs rounding.
	const bool bUnder = Actions > 0.f && InnerWidth > 0.f && TitleWidth + Spacing + Actions > InnerWidth + 0.5f;
	bTitleActionsUnder = bUnder;
	USizeBox* Target = bUnder ? TitleActionsUnder : TitleActionsBeside;
	USizeBox* Other = bUnder ? TitleActionsBeside : TitleActionsUnder;
	// A widget has one parent, so the row leaves the other box before it enters the target. When
	// it is already in place nothing is touched, which spares a theme pass needless rebuilding.
	if (Target->GetContent() != TitleActions)
	{
		if (Other->GetContent() == TitleActions)
		{
			Other->RemoveChild(TitleActions);
		}
		Target->SetContent(TitleActions);
	}
	// The box itself lets the pointer through, while the actions inside it can still be pressed.
	TitleActionsUnder->SetVisibility(bUnder ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
	if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(TitleActionsBeside->Slot))
	{
		// Without actions beside it, the title gets the spacing back.
		Slot->SetPadding(FMargin(Actions > 0.f && !bUnder ? Spacing : 0.f, 0.f, 0.f, 0.f));
	}
	if (UVerticalBoxSlot* Slot = Cast<UVerticalBoxSlot>(TitleActionsUnder->Slot))
	{
		Slot->SetPadding(FMargin(0.f, View.GetSizes().Space2 * D, 0.f, 0.f));
	}
}

void UNorvaLabPanelScreen::OnShown()
{
	Super::OnShown();
	if (!bPanelBuilt)
	{
		bPanelBuilt = true;
		if (TitleText)
		{
			TitleText->SetText(GetPanelTitle());
		}
		if (Content)
		{
			BuildPanelContent(Content);
		}
		if (PromptBar)
		{
			PromptBar->SetOwningPlayerIndex(OwningPlayerIndex);
			// Bound inside the first-showing block: binding on each showing would handle one click
			// several times.
			PromptBar->OnPromptClickedNative.AddWeakLambda(this, [this](FName PromptId) { HandlePromptClicked(PromptId); });
		}
		// The content has only just been created and still needs its styling.
		RefreshTheme();
	}
	if (PromptBar)
	{
		TArray<FNorvaSettingsCoreUIPromptEntry> Prompts;
		// Collected anew on each showing, so a panel can offer different prompts from one time to
		// the next. Back is appended afterwards and so comes last.
		AddPanelPrompts(Prompts);
		FNorvaSettingsCoreUIPromptEntry& Back = Prompts.AddDefaulted_GetRef();
		Back.Id = FName("Back");
		// The engine is asked for the key because the button that means back differs between
		// platforms.
		Back.GamepadKey = EKeys::GetGamepadBackKey();
		Back.KeyboardKey = EKeys::Escape;
		Back.Label = LOCTEXT("Back", "Back");
		Back.bEnabled = true;
		PromptBar->SetPrompts(Prompts);
	}
}

void UNorvaLabPanelScreen::HandlePromptClicked(FName PromptId)
{
	// The id Back is reserved: a panel prompt that used it would not reach HandlePanelPrompt.
	if (PromptId == FName("Back"))
	{
		HandleBack();
		return;
	}
	HandlePanelPrompt(PromptId);
}

#undef LOCTEXT_NAMESPACE
