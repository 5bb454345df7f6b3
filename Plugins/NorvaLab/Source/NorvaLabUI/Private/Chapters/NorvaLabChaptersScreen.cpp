/*
 * Shows the guide's chapters as a list beside a detail of the selected one, and starts, restarts,
 * skips or stops them. BuildDefaultWidgetTree makes the fixed frame, and OnShown then has
 * RebuildList fill it. Focusing a chapter's row stores it in SelectedRow, fills the detail through
 * ShowDetail and refreshes the prompts, in that order, because the prompts copy the start button's
 * label. Rows and RowChapters are parallel arrays, and ShownChapter is what the detail's buttons
 * and the restart key act on. Spacing that follows the theme is set in ApplyTheme, once the
 * widgets exist.
 */
#include "Chapters/NorvaLabChaptersScreen.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/Overlay.h"
#include "Components/OverlaySlot.h"
#include "Components/ScrollBox.h"
#include "Components/SizeBox.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Engine/LocalPlayer.h"
#include "Game/NorvaLabPlayerController.h"
#include "Guide/NorvaLabGuideChapter.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Guide/NorvaLabStepPips.h"
#include "Menus/NorvaLabMenuRow.h"
#include "Menus/NorvaLabMenuSubsystem.h"
#include "Menus/NorvaLabMenuTypes.h"
#include "Products/NorvaLabProduct.h"
#include "Products/NorvaLabProductSubsystem.h"
#include "Screens/NorvaSettingsCoreUIKeySets.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaLabChaptersScreen"

using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;

namespace
{
// Shares the RowId field with the chapter ids, so no chapter may use this id: IsChapterSelected
// would take its row for the stop row.
const FName StopRowId("StopGuide");

template <class T>
T* Construct(UWidgetTree* Tree, const TCHAR* Name)
{
	return Tree->ConstructWidget<T>(T::StaticClass(), FName(Name));
}

UNorvaSettingsCoreUIText* MakeText(UWidgetTree* Tree, const TCHAR* Name, ETextRole TextRole, ERole ColorRole)
{
	// A null name leaves the naming to the engine, which suits texts made again and again, such as
	// headings and step lines. Fixed names are for the texts built once with the tree.
	UNorvaSettingsCoreUIText* Text =
		Tree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), Name ? FName(Name) : NAME_None);
	Text->SetRoles(TextRole, ColorRole);
	return Text;
}

/** Sets the padding of the widget's slot, in a vertical or a horizontal box. */
void SetSlotPadding(UWidget* Widget, const FMargin& Padding)
{
	if (!Widget)
	{
		return;
	}
	// The slot's class comes from the parent panel, so padding can only be set after the widget
	// was added to a box. A widget in another kind of panel is left as it is.
	if (UVerticalBoxSlot* Vertical = Cast<UVerticalBoxSlot>(Widget->Slot))
	{
		Vertical->SetPadding(Padding);
	}
	else if (UHorizontalBoxSlot* Horizontal = Cast<UHorizontalBoxSlot>(Widget->Slot))
	{
		Horizontal->SetPadding(Padding);
	}
}

UNorvaLabGuideSubsystem* GuideOf(const UNorvaLabChaptersScreen& Screen) { return UNorvaLabGuideSubsystem::Get(Screen.GetOwningLocalPlayer()); }

FNorvaSettingsCoreUIPromptEntry MakePrompt(FName Id, const FKey& GamepadKey, const FKey& KeyboardKey, const FText& Label)
{
	FNorvaSettingsCoreUIPromptEntry Prompt;
	Prompt.Id = Id;
	Prompt.GamepadKey = GamepadKey;
	Prompt.KeyboardKey = KeyboardKey;
	Prompt.Label = Label;
	Prompt.bEnabled = true;
	return Prompt;
}

FText StartLabel() { return LOCTEXT("Start", "Start"); }
FText ContinueLabel() { return LOCTEXT("Continue", "Continue"); }
} // namespace

UNorvaLabChaptersScreen::UNorvaLabChaptersScreen() { bPauseGame = true; }

FText UNorvaLabChaptersScreen::GetScreenTitle() const { return LOCTEXT("Title", "Chapters"); }

UNorvaLabGuideChapter* UNorvaLabChaptersScreen::GetShownChapter() const { return ShownChapter.Get(); }

UWidget* UNorvaLabChaptersScreen::GetFocusTarget() const
{
	// The weak pointer is empty once the row has been destroyed, and the first row then takes
	// over.
	if (UNorvaSettingsCoreUIRow* Selected = SelectedRow.Get())
	{
		return Selected;
	}
	return Rows.Num() > 0 && Rows[0] ? Rows[0] : Super::GetFocusTarget();
}

void UNorvaLabChaptersScreen::BuildDefaultWidgetTree()
{
	// ShowDetail and ApplyTheme find Body, Detail and Actions again by the names given here, so a
	// rename must be made in both places.
	UOverlay* Root = Construct<UOverlay>(WidgetTree, TEXT("Root"));
	WidgetTree->RootWidget = Root;

	Backdrop = Construct<UBorder>(WidgetTree, TEXT("Backdrop"));
	// Visible lets the backdrop take the pointer over the whole area, so clicks beside the card do
	// not reach what lies beneath.
	Backdrop->SetVisibility(ESlateVisibility::Visible);
	if (UOverlaySlot* Slot = Root->AddChildToOverlay(Backdrop))
	{
		Slot->SetHorizontalAlignment(HAlign_Fill);
		Slot->SetVerticalAlignment(VAlign_Fill);
	}
	CardBox = Construct<USizeBox>(WidgetTree, TEXT("CardBox"));
	if (UOverlaySlot* Slot = Root->AddChildToOverlay(CardBox))
	{
		Slot->SetHorizontalAlignment(HAlign_Center);
		Slot->SetVerticalAlignment(VAlign_Center);
	}
	Card = Construct<UBorder>(WidgetTree, TEXT("Card"));
	CardBox->SetContent(Card);
	UVerticalBox* Column = Construct<UVerticalBox>(WidgetTree, TEXT("Column"));
	Card->SetContent(Column);

	TitleText = MakeText(WidgetTree, TEXT("TitleText"), ETextRole::Title, ERole::Text);
	TitleText->SetText(GetScreenTitle());
	NorvaSettingsCoreUI::AddToVerticalBox(Column, TitleText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);

	UHorizontalBox* Body = Construct<UHorizontalBox>(WidgetTree, TEXT("Body"));
	// The one filling slot of the column: title and prompt bar take the height they need and the
	// body gets the rest, which gives the scroll box a bounded height to scroll in.
	NorvaSettingsCoreUI::AddToVerticalBox(Column, Body, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill);

	USizeBox* ListBox = Construct<USizeBox>(WidgetTree, TEXT("ListBox"));
	ListBox->SetWidthOverride(560.f);
	NorvaSettingsCoreUI::AddToHorizontalBox(Body, ListBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	UScrollBox* ListScroll = Construct<UScrollBox>(WidgetTree, TEXT("ListScroll"));
	// Keys and gamepad can move focus to a row outside the visible part, and this brings it into
	// view at once.
	ListScroll->SetScrollWhenFocusChanges(EScrollWhenFocusChanges::InstantScroll);
	ListBox->SetContent(ListScroll);
	List = Construct<UVerticalBox>(WidgetTree, TEXT("List"));
	ListScroll->AddChild(List);

	UVerticalBox* Detail = Construct<UVerticalBox>(WidgetTree, TEXT("Detail"));
	NorvaSettingsCoreUI::AddToHorizontalBox(Body, Detail, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Top);
	DetailTitle = MakeText(WidgetTree, TEXT("DetailTitle"), ETextRole::Title, ERole::Text);
	NorvaSettingsCoreUI::AddToVerticalBox(Detail, DetailTitle, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	DetailSummary = MakeText(WidgetTree, TEXT("DetailSummary"), ETextRole::Body, ERole::TextMuted);
	DetailSummary->SetAutoWrapText(true);
	NorvaSettingsCoreUI::AddToVerticalBox(Detail, DetailSummary, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	DetailSteps = Construct<UVerticalBox>(WidgetTree, TEXT("DetailSteps"));
	NorvaSettingsCoreUI::AddToVerticalBox(Detail, DetailSteps, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	UHorizontalBox* Actions = Construct<UHorizontalBox>(WidgetTree, TEXT("Actions"));
	NorvaSettingsCoreUI::AddToVerticalBox(Detail, Actions, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);

	const auto MakeButton = [this, Actions](const TCHAR* Name, ENorvaSettingsCoreUIButtonVariant Variant, const FText& Label) {
		UNorvaSettingsCoreUIButton* Button =
			CreateWidget<UNorvaSettingsCoreUIButton>(WidgetTree, UNorvaSettingsCoreUIButton::StaticClass(), FName(Name));
		Button->SetVariant(Variant);
		Button->SetLabel(Label);
		NorvaSettingsCoreUI::AddToHorizontalBox(Actions, Button, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
		return Button;
	};
	StartButton = MakeButton(TEXT("StartButton"), ENorvaSettingsCoreUIButtonVariant::Primary, StartLabel());
	RestartButton = MakeButton(TEXT("RestartButton"), ENorvaSettingsCoreUIButtonVariant::Secondary, LOCTEXT("Restart", "Restart"));
	SkipButton = MakeButton(TEXT("SkipButton"), ENorvaSettingsCoreUIButtonVariant::Quiet, LOCTEXT("SkipChapter", "Skip Chapter"));

	PromptBar = Construct<UNorvaSettingsCoreUIPromptBar>(WidgetTree, TEXT("PromptBar"));
	NorvaSettingsCoreUI::AddToVerticalBox(Column, PromptBar, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Fill);

	// The handlers are bound once with the tree, so they read ShownChapter at the time of the
	// click and do not capture a chapter. A click after the screen's end does nothing.
	TWeakObjectPtr<UNorvaLabChaptersScreen> WeakThis(this);
	StartButton->OnClickedNative.AddLambda([WeakThis]() {
		if (UNorvaLabChaptersScreen* Screen = WeakThis.Get())
		{
			Screen->LaunchChapter(Screen->ShownChapter.Get(), false);
		}
	});
	RestartButton->OnClickedNative.AddLambda([WeakThis]() {
		if (UNorvaLabChaptersScreen* Screen = WeakThis.Get())
		{
			Screen->LaunchChapter(Screen->ShownChapter.Get(), true);
		}
	});
	SkipButton->OnClickedNative.AddLambda([WeakThis]() {
		if (UNorvaLabChaptersScreen* Screen = WeakThis.Get())
		{
			Screen->HandleSkip();
		}
	});
}

void UNorvaLabChaptersScreen::OnShown()
{
	Super::OnShown();
	// The buttons and the prompt bar are kept between shows, so they are set up on the first one
	// only. Binding again on a second show would handle each prompt click twice.
	if (!bShownOnce)
	{
		bShownOnce = true;
		for (UNorvaSettingsCoreUIUserWidget* Widget : {static_cast<UNorvaSettingsCoreUIUserWidget*>(StartButton),
				 static_cast<UNorvaSettingsCoreUIUserWidget*>(RestartButton), static_cast<UNorvaSettingsCoreUIUserWidget*>(SkipButton),
				 static_cast<UNorvaSettingsCoreUIUserWidget*>(PromptBar)})
		{
			if (Widget)
			{
				Widget->SetOwningPlayerIndex(OwningPlayerIndex);
			}
		}
		if (PromptBar)
		{
			PromptBar->OnPromptClickedNative.AddWeakLambda(this, [this](FName PromptId) { HandlePromptClicked(PromptId); });
		}
	}
	// Done on every show, as the active chapter and the step states may have changed while the
	// screen was away. The prompts follow because they depend on the row selected here.
	RebuildList();
	UpdatePrompts();
}

UNorvaLabMenuRow* UNorvaLabChaptersScreen::MakeRow(FName RowId, const FText& Label)
{
	UNorvaLabMenuRow* Row = CreateWidget<UNorvaLabMenuRow>(WidgetTree, UNorvaLabMenuRow::StaticClass());
	if (!Row)
	{
		return nullptr;
	}
	Row->SetOwningPlayerIndex(OwningPlayerIndex);
	FNorvaLabMenuEntry Entry;
	Entry.Label = Label;
	Row->SetEntry(RowId, Entry);
	return Row;
}

void UNorvaLabChaptersScreen::RebuildList()
{
	UNorvaLabGuideSubsystem* Guide = GuideOf(*this);
	if (!List || !Guide)
	{
		return;
	}
	// The id is read before the old rows are dropped. The new rows are different widgets, so only
	// the id can carry the selection over.
	const UNorvaLabMenuRow* Previous = Cast<UNorvaLabMenuRow>(SelectedRow.Get());
	const FName RememberedId = Previous ? Previous->RowId : NAME_None;
	List->ClearChildren();
	Rows.Reset();
	RowChapters.Reset();

	const TArray<UNorvaLabGuideChapter*> ProductChapters = Guide->GetChapters();
	const TArray<UNorvaLabGuideChapter*> SectionChapters = Guide->GetSectionChapters();
	const UNorvaLabProductSubsystem* Products = UNorvaLabProductSubsystem::Get(GetOwningLocalPlayer());
	// True only when Products is set, which is why the loop below can use the pointer without
	// another check.
	const bool bProductHeadings = Products && Products->GetProducts().Num() > 1;

	const auto AddHeading = [this](const FText& Text) {
		UNorvaSettingsCoreUIText* Heading = MakeText(WidgetTree, nullptr, ETextRole::Heading, ERole::TextMuted);
		Heading->SetText(Text);
		NorvaSettingsCoreUI::AddToVerticalBox(List, Heading, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	};
	TWeakObjectPtr<UNorvaLabChaptersScreen> WeakThis(this);
	FName PreviousProduct = NAME_None;
	FString PreviousReason;
	// One loop runs over both arrays, product chapters first. With three product chapters and two
	// section chapters, index 2 is the last product chapter and index 3 reads SectionChapters[0].
	const int32 Total = ProductChapters.Num() + SectionChapters.Num();
	for (int32 Index = 0; Index < Total; ++Index)
	{
		const bool bSection = Index >= ProductChapters.Num();
		UNorvaLabGuideChapter* Chapter = bSection ? SectionChapters[Index - ProductChapters.Num()] : ProductChapters[Index];
		if (!Chapter)
		{
			continue;
		}
		// A heading is added where the product differs from the one before, so a product's
		// chapters have to be adjacent: A, A, B gives two headings, but A, B, A would give three.
		if (!bSection && bProductHeadings && Chapter->ProductId != PreviousProduct)
		{
			const UNorvaLabProduct* Product = Products->FindProduct(Chapter->ProductId);
			AddHeading(Product ? Product->GetDisplayName() : FText::FromName(Chapter->ProductId));
		}
		if (!bSection)
		{
			PreviousProduct = Chapter->ProductId;
		}
		if (bSection)
		{
			const FText Reason = Chapter->GetUnavailableReason();
			// Section chapters are grouped in the same way, by the reason they are unavailable.
			// PreviousReason starts empty, so a first chapter with an empty reason gets no
			// heading.
			if (!Reason.ToString().Equals(PreviousReason, ESearchCase::CaseSensitive))
			{
				AddHeading(Reason);
			}
			PreviousReason = Reason.ToString();
		}
		UNorvaLabMenuRow* Row = MakeRow(Chapter->ChapterId,
			FText::Format(LOCTEXT("RowName", "{0}  {1}"), FText::AsNumber(Guide->GetChapterNumber(Chapter->ChapterId)), Chapter->Title));
		if (!Row)
		{
			continue;
		}
		FText Override;
		bool bEmphasis = false;
		// The call has to stand on the left, because it fills bEmphasis. An override without
		// emphasis leaves the row without a notice.
		const bool bEmphasised = Chapter->GetStatusOverride(Override, bEmphasis) && bEmphasis;
		Row->Notice = bEmphasised ? ENorvaSettingsCoreUIRowNotice::Error : ENorvaSettingsCoreUIRowNotice::None;
		Row->SetCaption(Guide->GetChapterStatusText(Chapter->ChapterId));
		TWeakObjectPtr<UNorvaLabGuideChapter> WeakChapter(Chapter);
		// The chapter is held weakly too: if it is gone when the row is activated, LaunchChapter
		// gets null and returns.
		Row->OnActivate.BindLambda([WeakThis, WeakChapter]() {
			if (UNorvaLabChaptersScreen* Screen = WeakThis.Get())
			{
				Screen->LaunchChapter(WeakChapter.Get(), false);
			}
		});
		Row->OnRowFocusedNative.AddLambda([WeakThis, WeakChapter](UNorvaSettingsCoreUIRow* Focused) {
			if (UNorvaLabChaptersScreen* Screen = WeakThis.Get())
			{
				Screen->SelectedRow = Focused;
				// Must come before UpdatePrompts, since it sets the start button's label that the
				// prompt copies.
				Screen->ShowDetail(WeakChapter.Get());
				Screen->UpdatePrompts();
			}
		});
		NorvaSettingsCoreUI::AddToVerticalBox(List, Row, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
		// Both arrays grow together so that one index finds the row and its chapter. Chapters
		// skipped above enter neither.
		Rows.Add(Row);
		RowChapters.Add(WeakChapter);
	}

	if (Guide->GetActiveChapter())
	{
		if (UNorvaLabMenuRow* Stop = MakeRow(StopRowId, LOCTEXT("StopGuide", "Stop the Guide")))
		{
			Stop->OnActivate.BindLambda([WeakThis]() {
				UNorvaLabChaptersScreen* Screen = WeakThis.Get();
				UNorvaLabGuideSubsystem* StopGuide = Screen ? GuideOf(*Screen) : nullptr;
				if (!StopGuide)
				{
					return;
				}
				StopGuide->StopChapter();
				// With the selection cleared, the rebuild remembers no id and picks the active
				// chapter's row or the first one, instead of searching for the stop row that was
				// just used.
				Screen->SelectedRow.Reset();
				Screen->RebuildList();
			});
			Stop->OnRowFocusedNative.AddLambda([WeakThis](UNorvaSettingsCoreUIRow* Focused) {
				if (UNorvaLabChaptersScreen* Screen = WeakThis.Get())
				{
					// This row has no chapter of its own, so focusing it leaves the detail on the
					// chapter shown before.
					Screen->SelectedRow = Focused;
					Screen->UpdatePrompts();
				}
			});
			NorvaSettingsCoreUI::AddToVerticalBox(List, Stop, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
			Rows.Add(Stop);
			// The null entry keeps the indexes in step with Rows.
			RowChapters.Add(nullptr);
		}
	}

	const int32 Count = Rows.Num();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// The ends link to themselves, so Up and Down stay inside the list: with three rows, Up on
		// row 0 stays on 0 and Down on row 2 stays on 2.
		Rows[Index]->SetNavigationRuleExplicit(EUINavigation::Up, Rows[FMath::Max(Index - 1, 0)]);
		Rows[Index]->SetNavigationRuleExplicit(EUINavigation::Down, Rows[FMath::Min(Index + 1, Count - 1)]);
		Rows[Index]->SetNavigationRuleExplicit(EUINavigation::Right, StartButton);
	}

	int32 Selected = INDEX_NONE;
	if (!RememberedId.IsNone())
	{
		// A remembered row wins over the active chapter. If its id is no longer in the list, the
		// first row is chosen, because the active chapter is looked at only when nothing was
		// remembered.
		Selected = Rows.IndexOfByPredicate([RememberedId](const UNorvaLabMenuRow* Row) { return Row->RowId == RememberedId; });
	}
	else if (const UNorvaLabGuideChapter* Active = Guide->GetActiveChapter())
	{
		Selected = RowChapters.IndexOfByPredicate([Active](const TWeakObjectPtr<UNorvaLabGuideChapter>& Chapter) { return Chapter.Get() == Active; });
	}
	if (Selected == INDEX_NONE && Count > 0)
	{
		Selected = 0;
	}
	if (Selected != INDEX_NONE)
	{
		SelectedRow = Rows[Selected];
		// For the stop row the chapter is null, which collapses the detail.
		ShowDetail(RowChapters[Selected].Get());
	}
	else
	{
		SelectedRow.Reset();
	}
	// A rebuild beneath another screen must not pull the focus away from it.
	if (IsTopScreen())
	{
		FocusDesiredTarget();
	}
	// The new rows were added without padding, and ApplyTheme gives them their gap.
	RefreshTheme();
}

void UNorvaLabChaptersScreen::ShowDetail(UNorvaLabGuideChapter* Chapter)
{
	// Set before the early return, so with a null chapter the buttons and the restart key have
	// nothing left to act on.
	ShownChapter = Chapter;
	UNorvaLabGuideSubsystem* Guide = GuideOf(*this);
	if (UWidget* Detail = WidgetTree ? WidgetTree->FindWidget(FName("Detail")) : nullptr)
	{
		// SelfHitTestInvisible shows the column without its empty space taking the pointer, while
		// the buttons inside still do.
		Detail->SetVisibility(Chapter && Guide ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
	}
	if (!Chapter || !Guide || !DetailSteps)
	{
		return;
	}
	if (DetailTitle)
	{
		DetailTitle->SetText(Chapter->Title);
	}
	if (DetailSummary)
	{
		DetailSummary->SetText(Chapter->Summary);
	}
	DetailSteps->ClearChildren();
	for (int32 Index = 0; Index < Chapter->Steps.Num(); ++Index)
	{
		const UNorvaLabGuideStep* Step = Chapter->Steps[Index];
		UHorizontalBox* Line = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
		UNorvaLabStepPips* Pip = WidgetTree->ConstructWidget<UNorvaLabStepPips>(UNorvaLabStepPips::StaticClass());
		Pip->SetStates({Guide->GetStepState(Chapter->ChapterId, Index)});
		NorvaSettingsCoreUI::AddToHorizontalBox(Line, Pip, FMargin(0.f, 0.f, 12.f, 0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
		UNorvaSettingsCoreUIText* Text = MakeText(WidgetTree, nullptr, ETextRole::Body, ERole::Text);
		// A null step still gets a line with empty text, so line and step indexes stay equal.
		Text->SetText(Step ? Step->GetLine() : FText::GetEmpty());
		// A step's line is a sentence: it wraps inside the detail rather than running past the card.
		Text->SetAutoWrapText(true);
		NorvaSettingsCoreUI::AddToHorizontalBox(Line, Text, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
		NorvaSettingsCoreUI::AddToVerticalBox(DetailSteps, Line, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	}
	const bool bActive = Guide->GetActiveChapter() == Chapter;
	const bool bStarted = Guide->CountStepsInState(Chapter->ChapterId, ENorvaLabStepState::ToDo) < Chapter->Steps.Num();
	if (StartButton)
	{
		// The active chapter reads Continue, and so does one that is started but not done. A
		// finished chapter that is not active goes back to Start.
		StartButton->SetLabel(bActive || (bStarted && !Guide->IsChapterDone(Chapter->ChapterId)) ? ContinueLabel() : StartLabel());
	}
	if (SkipButton)
	{
		// SkipChapter takes no chapter id, so the button is shown only while the detail shows the
		// active chapter.
		SkipButton->SetVisibility(bActive ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	}
	RefreshTheme();
}

bool UNorvaLabChaptersScreen::IsChapterSelected() const
{
	const UNorvaLabMenuRow* Row = Cast<UNorvaLabMenuRow>(SelectedRow.Get());
	// A valid ShownChapter is not enough, because it stays set while the stop row has the focus.
	// The row's id tells the two apart.
	return ShownChapter.IsValid() && Row && Row->RowId != StopRowId;
}

void UNorvaLabChaptersScreen::UpdatePrompts()
{
	if (!PromptBar)
	{
		return;
	}
	const bool bChapter = IsChapterSelected();
	TArray<FNorvaSettingsCoreUIPromptEntry> Prompts;
	FText StartText = LOCTEXT("Select", "Select");
	if (bChapter && StartButton)
	{
		// Repeats the button's Start or Continue, so prompt and button agree. The stop row keeps
		// the plain Select.
		StartText = StartButton->Label;
	}
	Prompts.Add(MakePrompt("Start", EKeys::GetGamepadAcceptKey(), EKeys::Enter, StartText));
	if (bChapter)
	{
		FKey PadKey;
		FKey BoardKey;
		// The first gamepad key and the first other key of the set go into the prompt. A set of R,
		// T and Gamepad_FaceButton_Top gives R for the keyboard and the face button for the pad. A
		// kind that has no key in the set keeps an invalid key.
		for (const FKey& Key : NorvaSettingsCoreUI::ResolveKeySet(NorvaSettingsCoreUI::DefaultResetKeys()))
		{
			FKey& Slot = Key.IsGamepadKey() ? PadKey : BoardKey;
			if (!Slot.IsValid())
			{
				Slot = Key;
			}
		}
		Prompts.Add(MakePrompt("Restart", PadKey, BoardKey, LOCTEXT("Restart", "Restart")));
	}
	Prompts.Add(MakePrompt("Back", EKeys::GetGamepadBackKey(), EKeys::Escape, LOCTEXT("Back", "Back")));
	PromptBar->SetPrompts(Prompts);
}

void UNorvaLabChaptersScreen::HandlePromptClicked(FName PromptId)
{
	if (PromptId == FName("Back"))
	{
		HandleBack();
	}
	else if (PromptId == FName("Restart"))
	{
		LaunchChapter(ShownChapter.Get(), true);
	}
	else if (UNorvaLabMenuRow* Row = Cast<UNorvaLabMenuRow>(SelectedRow.Get()))
	{
		// The Start prompt ends up here. It activates the selected row and does not launch
		// ShownChapter itself, so the same prompt also works on the stop row.
		Row->TryActivate();
	}
}

FReply UNorvaLabChaptersScreen::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	// Repeats are left out so that holding the key restarts the chapter once. They go on to the
	// base class like other keys.
	if (!InKeyEvent.IsRepeat() && ShownChapter.IsValid() &&
		NorvaSettingsCoreUI::ResolveKeySet(NorvaSettingsCoreUI::DefaultResetKeys()).Contains(InKeyEvent.GetKey()))
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
		LaunchChapter(ShownChapter.Get(), true);
		return FReply::Handled();
	}
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

void UNorvaLabChaptersScreen::LaunchChapter(UNorvaLabGuideChapter* Chapter, bool bRestart)
{
	ULocalPlayer* Player = GetOwningLocalPlayer();
	UNorvaLabGuideSubsystem* Guide = GuideOf(*this);
	if (!Chapter || !Player || !Guide)
	{
		return;
	}
	// The id is read first: closing the screens may let the chapter list change.
	const FName ChapterId = Chapter->ChapterId;
	if (UNorvaLabMenuSubsystem* Menus = UNorvaLabMenuSubsystem::Get(Player))
	{
		// In the menu, leaving is handed to the menu subsystem; elsewhere this screen's own stack
		// is closed. Both come before StartChapter, so the chapter does not begin beneath these
		// screens.
		const ANorvaLabPlayerController* Controller = Cast<ANorvaLabPlayerController>(Player->GetPlayerController(GetWorld()));
		if (Controller && Controller->IsInMenu())
		{
			Menus->Explore();
		}
		else if (UNorvaSettingsCoreUIStackSubsystem* OwnStack = GetStack())
		{
			OwnStack->CloseAllScreens();
		}
	}
	Guide->StartChapter(ChapterId, Player, bRestart);
}

void UNorvaLabChaptersScreen::HandleSkip()
{
	if (UNorvaLabGuideSubsystem* Guide = GuideOf(*this))
	{
		Guide->SkipChapter();
		// The skip may change the captions, the step states and whether there is a stop row, so
		// the whole list is built again.
		RebuildList();
	}
}

void UNorvaLabChaptersScreen::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	Super::ApplyTheme(View);
	NorvaSettingsCoreUI::StyleBorder(Backdrop, View, ENorvaSettingsCoreUIRadius::None, View.GetColor(ERole::Scrim), FLinearColor::Transparent, 0.f);
	// The outline is drawn only in high contrast. Otherwise the raised surface colour alone sets
	// the card off.
	NorvaSettingsCoreUI::StyleBorder(Card, View, ENorvaSettingsCoreUIRadius::Large, View.GetColor(ERole::SurfaceRaised),
		View.bHighContrast ? View.GetColor(ERole::Outline) : FLinearColor::Transparent, View.bHighContrast ? 2.f : 0.f);
	// A designed tree keeps its own sizes.
	if (!bTreeBuilt)
	{
		return;
	}
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	// A width or height of zero counts as unknown, and the limits below then use fixed fallbacks.
	const float W = float(AreaSize.X);
	const float H = float(AreaSize.Y);
	const float Margin = 2.f * Sizes.Space6 * D;
	if (CardBox)
	{
		// The margin covers both sides together. With Space6 at 24 and density 1 it is 48, so an
		// area 1920 wide gives a card of 1280 and one 1200 wide gives 1152.
		CardBox->SetWidthOverride(W > 0.f ? FMath::Min(W - Margin, 1280.f * D) : 1280.f * D);
		CardBox->SetMaxDesiredHeight(H > 0.f ? H - Margin : 10000.f);
	}
	if (Card)
	{
		// A low area saves space with the smaller padding: a height of 720 uses Space4, while 800
		// and more, or an unknown height, uses 40. Both are scaled by density.
		Card->SetPadding(FMargin((H > 0.f && H < 800.f ? Sizes.Space4 : 40.f) * D));
	}
	const auto Top = [](float Value) { return FMargin(0.f, Value, 0.f, 0.f); };
	SetSlotPadding(WidgetTree->FindWidget(FName("Body")), Top(Sizes.Space5 * D));
	SetSlotPadding(WidgetTree->FindWidget(FName("Detail")), FMargin(Sizes.Space6 * D, 0.f, 0.f, 0.f));
	SetSlotPadding(DetailSummary, Top(Sizes.Space2 * D));
	SetSlotPadding(DetailSteps, Top(Sizes.Space4 * D));
	SetSlotPadding(WidgetTree->FindWidget(FName("Actions")), Top(Sizes.Space5 * D));
	SetSlotPadding(RestartButton, FMargin(Sizes.Space2 * D, 0.f, 0.f, 0.f));
	SetSlotPadding(SkipButton, FMargin(Sizes.Space2 * D, 0.f, 0.f, 0.f));
	SetSlotPadding(PromptBar, Top(Sizes.Space5 * D));
	if (DetailSteps)
	{
		// ShowDetail and RebuildList replace the step lines and rows with unpadded ones, so their
		// gaps are set in each theme pass and both methods end by asking for one.
		for (int32 Index = 0; Index < DetailSteps->GetChildrenCount(); ++Index)
		{
			SetSlotPadding(DetailSteps->GetChildAt(Index), FMargin(0.f, 0.f, 0.f, Sizes.Space2 * D));
		}
	}
	for (UNorvaLabMenuRow* Row : Rows)
	{
		SetSlotPadding(Row, FMargin(0.f, 0.f, 0.f, Sizes.RowGap * D));
	}
}

#undef LOCTEXT_NAMESPACE
