/*
 * Runs a docked panel that shows the event graph, an optional value card beside it and guide
 * buttons in its title line. BuildPanelContent creates the widgets, subscribes to the event and
 * guide subsystems and does the first refresh; from then on their notifications drive
 * RefreshValueCard and RefreshTitleButtons. ApplyTheme recomputes the layout and pushes it into
 * the widgets. The title buttons and TitleSignature are built together and must stay in step,
 * since lookup by Id relies on matching indices.
 */
#include "Panel/NorvaLabDockPanelScreen.h"

#include "Blueprint/WidgetTree.h"
#include "Chapters/NorvaLabChaptersScreen.h"
#include "Components/Panels.h"
#include "Engine/LocalPlayer.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Panel/NorvaLabEventGraph.h"
#include "Panel/NorvaLabNodeCard.h"
#include "Screens/NorvaSettingsCoreUIArea.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIList.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaLabDockPanelScreen"

namespace
{
// The first two ids belong to this screen's own buttons; Next is looked for among the guide's
// choices.
const FName StartGuideId("StartGuide");
const FName ChaptersId("Chapters");
const FName NextId("Next");

bool IsShown(const UWidget* Widget)
{
	return Widget && Widget->GetVisibility() != ESlateVisibility::Collapsed && Widget->GetVisibility() != ESlateVisibility::Hidden;
}

// A widget can be visible itself and still be hidden by a collapsed parent, so every ancestor is
// checked. Null is not shown.
bool IsShownInTree(const UWidget* Widget)
{
	for (const UWidget* Walk = Widget; Walk; Walk = Walk->GetParent())
	{
		if (!IsShown(Walk))
		{
			return false;
		}
	}
	return Widget != nullptr;
}
} // namespace

// Works out the panel width, inner margin and form from the area. At density 1 with padding 40, a
// 1400 wide panel has 1320 for content and takes form 2; a 900 wide one has 820 and takes form 1.
// Below 776 the form is 0.
FNorvaLabPanelScreenLayout UNorvaLabDockPanelScreen::ComputeLayout(const FVector2D& InAreaSize, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	FNorvaLabPanelScreenLayout Result;
	Result.Width = 1400.f * D;
	const FNorvaSettingsCoreUIArea Area = NorvaSettingsCoreUI::MakeArea(InAreaSize, Sizes.MaxLayoutAspect, 0.f);
	// Until the area has a size, the full 1400 scaled units are used.
	if (Area.Size.X > 0.0 && Area.Size.Y > 0.0)
	{
		using EWidth = ENorvaSettingsCoreUIWidthClass;
		using EHeight = ENorvaSettingsCoreUIHeightClass;
		// The smallest class in either direction decides first. The full margin needs a tall area
		// that is neither narrow nor tiny.
		const FMargin& Margin = Area.Width == EWidth::Tiny || Area.Height == EHeight::Tiny                   ? Sizes.TinyScreenMargin
								: Area.Height != EHeight::Tall || Area.Width == EWidth::Narrow ? Sizes.CompactScreenMargin
																								: Sizes.ScreenMargin;
		Result.Width = FMath::Max(FMath::Min(float(Area.LayoutSize.X) - Margin.Left - Margin.Right, Result.Width), 0.f);
	}
	// Areas under 800 high get the smaller padding; an unknown height of zero gets 40.
	const float Pad = InAreaSize.Y > 0.0 && InAreaSize.Y < 800.0 ? Sizes.Space4 : 40.f;
	Result.Margin = Pad * D;
	Result.ContentWidth = FMath::Max(0.f, Result.Width - 2.f * Pad * D);
	Result.Form = Result.ContentWidth >= 1092.f * D ? 2 : Result.ContentWidth >= 776.f * D ? 1 : 0;
	return Result;
}

FText UNorvaLabDockPanelScreen::GetPanelTitle() const { return LOCTEXT("Title", "Panel"); }

float UNorvaLabDockPanelScreen::GetPanelWidth(const FNorvaSettingsCoreUIThemeView& View) const { return ComputeLayout(AreaSize, View).Width; }

// Adds up the buttons and the gaps between them: widths of 100 and 120 at density 1 give 236. The
// gap of 16 must match the slot padding set in ApplyTheme.
float UNorvaLabDockPanelScreen::GetTitleActionsWidth(const FNorvaSettingsCoreUIThemeView& View, float /*InnerWidth*/) const
{
	float Width = 0.f;
	for (int32 Index = 0; Index < TitleButtons.Num(); ++Index)
	{
		UNorvaSettingsCoreUIButton* Button = TitleButtons[Index];
		if (!Button)
		{
			continue;
		}
		// The desired size is only current after the theme is applied and a prepass has run.
		Button->RefreshTheme();
		Button->ForceLayoutPrepass();
		Width += float(Button->GetDesiredSize().X) + (Index > 0 ? 16.f * View.DensityScale : 0.f);
	}
	return Width;
}

void UNorvaLabDockPanelScreen::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	Layout = ComputeLayout(AreaSize, View);
	Super::ApplyTheme(View);
	// The layout above is stored in any case, but the widgets below exist only once the tree is
	// built.
	if (!bTreeBuilt)
	{
		return;
	}
	const float D = View.DensityScale;
	if (USizeBox* TitleLine = Cast<USizeBox>(WidgetTree->FindWidget(FName("TitleLine"))))
	{
		TitleLine->SetMinDesiredHeight(48.f * D);
	}
	// Starts at the second button, as the gap belongs between buttons and not before the first.
	for (int32 Index = 1; Index < TitleButtons.Num(); ++Index)
	{
		if (UHorizontalBoxSlot* Slot = TitleButtons[Index] ? Cast<UHorizontalBoxSlot>(TitleButtons[Index]->Slot) : nullptr)
		{
			Slot->SetPadding(FMargin(16.f * D, 0.f, 0.f, 0.f));
		}
	}
	if (UVerticalBoxSlot* Slot = Scroll ? Cast<UVerticalBoxSlot>(Scroll->Slot) : nullptr)
	{
		// The list reaches past the content's right edge so its scroll bar does not cover the graph.
		Slot->SetPadding(FMargin(0.f, 0.f, -(View.GetSizes().Space2 * D + 4.f * D), 0.f));
	}
	if (GraphBox)
	{
		GraphBox->SetWidthOverride(Layout.ContentWidth);
	}
	if (Graph)
	{
		Graph->SetPanelLayout(Layout.Form, Layout.ContentWidth);
	}
}

// Creates the scroll list, the graph inside it and the value card. The card gets no parent here;
// RefreshValueCard hands it to the graph when there is a value to show.
void UNorvaLabDockPanelScreen::BuildPanelContent(UVerticalBox* InContent)
{
	using namespace NorvaSettingsCoreUI;
	if (!InContent)
	{
		return;
	}
	Scroll = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIList>(UNorvaSettingsCoreUIList::StaticClass(), FName("PanelScroll"));
	Scroll->FadeRole = ENorvaSettingsCoreUIColorRole::SurfaceRaised;
	AddToVerticalBox(InContent, Scroll, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill);
	GraphBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("GraphBox"));
	if (UScrollBoxSlot* Slot = Cast<UScrollBoxSlot>(Scroll->AddChild(GraphBox)))
	{
		Slot->SetHorizontalAlignment(HAlign_Left);
	}
	Graph = WidgetTree->ConstructWidget<UNorvaLabEventGraph>(UNorvaLabEventGraph::StaticClass(), FName("Graph"));
	GraphBox->SetContent(Graph);
	ValueCard = WidgetTree->ConstructWidget<UNorvaLabNodeCard>(UNorvaLabNodeCard::StaticClass(), FName("ValueCard"));
	ValueCard->bValueCard = true;
	ValueCard->Rebuild();
	ValueCard->SetAllowGrow(true);
	ValueCard->SetIsFocusable(false);
	Graph->SetOwningPlayerIndex(OwningPlayerIndex);
	ValueCard->SetOwningPlayerIndex(OwningPlayerIndex);
	Graph->SetCompact(false);

	ULocalPlayer* Player = GetOwningLocalPlayer();
	if (UNorvaLabEventSubsystem* Events = Player ? UNorvaLabEventSubsystem::Get(Player) : nullptr)
	{
		// A valid handle means the screen is already subscribed, so building again does not bind a
		// second time.
		if (!CardsChangedHandle.IsValid())
		{
			CardsChangedHandle = Events->OnCardsChanged.AddUObject(this, &UNorvaLabDockPanelScreen::RefreshValueCard);
		}
		if (!RecordedHandle.IsValid())
		{
			RecordedHandle = Events->OnEventRecorded.AddUObject(this, &UNorvaLabDockPanelScreen::HandleEventRecorded);
		}
	}
	if (UNorvaLabGuideSubsystem* Guide = Player ? UNorvaLabGuideSubsystem::Get(Player) : nullptr; Guide && !GuideChangedHandle.IsValid())
	{
		GuideChangedHandle = Guide->OnChanged.AddUObject(this, &UNorvaLabDockPanelScreen::RefreshTitleButtons);
	}
	// Both refreshes come last because they need the graph: one sets its side card, the other
	// links its copy button.
	RefreshValueCard();
	RefreshTitleButtons();
}

// Ends the subscriptions made in BuildPanelContent. The handles are reset even when no subsystem
// is found, so that a later build can subscribe again.
void UNorvaLabDockPanelScreen::NativeDestruct()
{
	ULocalPlayer* Player = GetOwningLocalPlayer();
	if (UNorvaLabEventSubsystem* Events = Player ? UNorvaLabEventSubsystem::Get(Player) : nullptr)
	{
		Events->OnCardsChanged.Remove(CardsChangedHandle);
		Events->OnEventRecorded.Remove(RecordedHandle);
	}
	if (UNorvaLabGuideSubsystem* Guide = Player ? UNorvaLabGuideSubsystem::Get(Player) : nullptr)
	{
		Guide->OnChanged.Remove(GuideChangedHandle);
	}
	CardsChangedHandle.Reset();
	RecordedHandle.Reset();
	GuideChangedHandle.Reset();
	Super::NativeDestruct();
}

void UNorvaLabDockPanelScreen::HandleEventRecorded(const FNorvaLabEventRecord& /*Record*/) { RefreshValueCard(); }

// Fetches the current value node and shows it in the card, or collapses the card and clears the
// graph's side when there is none.
void UNorvaLabDockPanelScreen::RefreshValueCard()
{
	ULocalPlayer* Player = GetOwningLocalPlayer();
	UNorvaLabEventSubsystem* Events = Player ? UNorvaLabEventSubsystem::Get(Player) : nullptr;
	FNorvaLabValueNode Node;
	const bool bNode = Events && Events->GetValueNode(Player, Node);
	if (ValueCard)
	{
		if (bNode)
		{
			ValueCard->SetValueNode(Node, Events->FindCard(Node.Owner, Node.Member));
		}
		// HitTestInvisible shows the card but lets pointer input pass through it.
		ValueCard->SetVisibility(bNode ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	}
	if (Graph)
	{
		Graph->SetSide(bNode ? ValueCard : nullptr);
	}
}

// Chooses the title buttons from the guide's state and rebuilds them only if they differ. With no
// active chapter it offers start or continue, plus the chapter list. During a chapter it offers
// just Next, and only if the guide has no player or belongs to this one. Otherwise the title has
// no buttons.
void UNorvaLabDockPanelScreen::RefreshTitleButtons()
{
	ULocalPlayer* Player = GetOwningLocalPlayer();
	UNorvaLabGuideSubsystem* Guide = Player ? UNorvaLabGuideSubsystem::Get(Player) : nullptr;
	TArray<FNorvaLabGuideChoice> Entries;
	if (Guide && !Guide->GetActiveChapter() && Guide->GetChapters().Num() > 0)
	{
		FNorvaLabGuideChoice& Start = Entries.AddDefaulted_GetRef();
		Start.Id = StartGuideId;
		Start.Label = Guide->CanContinue() ? LOCTEXT("ContinueGuide", "Continue Guide") : LOCTEXT("StartGuide", "Start Guide");
		Start.bPrimary = true;
		FNorvaLabGuideChoice& Chapters = Entries.AddDefaulted_GetRef();
		Chapters.Id = ChaptersId;
		Chapters.Label = LOCTEXT("Chapters", "Chapters");
	}
	else if (Guide && Guide->GetActiveChapter() && (!Guide->GetGuidePlayer() || Guide->GetGuidePlayer() == Player))
	{
		for (const FNorvaLabGuideChoice& Choice : Guide->GetChoices())
		{
			if (Choice.Id == NextId)
			{
				FNorvaLabGuideChoice& Next = Entries.Add_GetRef(Choice);
				Next.bPrimary = true;
			}
		}
	}

	// Ids and label texts identify the set, so a change from Start Guide to Continue Guide also
	// causes a rebuild.
	TArray<TPair<FName, FString>> Signature;
	for (const FNorvaLabGuideChoice& Entry : Entries)
	{
		Signature.Add(TPair<FName, FString>(Entry.Id, Entry.Label.ToString()));
	}
	// Leaving an unchanged set alone keeps the existing buttons, and with them any focus they
	// hold.
	if (Signature == TitleSignature && Entries.Num() == TitleButtons.Num())
	{
		return;
	}
	// Must be read before the old buttons are removed, as the focus may be on one of them.
	const bool bHadFocus = HasFocusedDescendants();
	TitleSignature = Signature;
	if (TitleActions)
	{
		TitleActions->ClearChildren();
	}
	TitleButtons.Reset();
	for (const FNorvaLabGuideChoice& Entry : Entries)
	{
		UNorvaSettingsCoreUIButton* Button = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIButton>(UNorvaSettingsCoreUIButton::StaticClass());
		Button->SetOwningPlayerIndex(OwningPlayerIndex);
		Button->SetVariant(Entry.bPrimary ? ENorvaSettingsCoreUIButtonVariant::Primary : ENorvaSettingsCoreUIButtonVariant::Quiet);
		Button->SetLabel(Entry.Label);
		const FName Id = Entry.Id;
		// Id is captured by value because Entry ends with the loop. The weak binding does not fire
		// once the screen is gone.
		Button->OnClickedNative.AddWeakLambda(this, [this, Id]() { HandleTitleButtonClicked(Id); });
		if (TitleActions)
		{
			NorvaSettingsCoreUI::AddToHorizontalBox(TitleActions, Button, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
		}
		TitleButtons.Add(Button);
	}
	RefreshTheme();

	// The copy button's Up rule may still point to a button that was just replaced.
	LinkNavigation();
	// Focus returns only if it was here before and no other screen is on top, so a background
	// refresh does not steal it.
	if (bHadFocus && IsTopScreen())
	{
		FocusDesiredTarget();
	}
}

// Down from any title button leads to the graph's copy button, and Up from there leads to the
// first title button.
void UNorvaLabDockPanelScreen::LinkNavigation()
{
	UNorvaSettingsCoreUIButton* Copy = Graph ? Graph->CopyButton : nullptr;
	if (!Copy)
	{
		return;
	}
	for (UNorvaSettingsCoreUIButton* Button : TitleButtons)
	{
		Button->SetNavigationRuleExplicit(EUINavigation::Down, Copy);
	}
	if (TitleButtons.Num() > 0)
	{
		Copy->SetNavigationRuleExplicit(EUINavigation::Up, TitleButtons[0]);
	}
	else
	{
		// Without title buttons the explicit rule is replaced, so Up can leave the widget again.
		Copy->SetNavigationRuleBase(EUINavigation::Up, EUINavigationRule::Escape);
	}
}

// Returns null for a button not offered at present, such as Chapters while a chapter is active.
UNorvaSettingsCoreUIButton* UNorvaLabDockPanelScreen::FindTitleButton(FName Id) const
{
	// The signature is built together with the buttons, one entry per button.
	for (int32 Index = 0; Index < TitleSignature.Num() && Index < TitleButtons.Num(); ++Index)
	{
		if (TitleSignature[Index].Key == Id)
		{
			return TitleButtons[Index];
		}
	}
	return nullptr;
}

// Start closes all screens and then continues the guide, Chapters pushes the chapter list, and any
// other id goes to the guide as a choice.
void UNorvaLabDockPanelScreen::HandleTitleButtonClicked(FName Id)
{
	ULocalPlayer* Player = GetOwningLocalPlayer();
	UNorvaLabGuideSubsystem* Guide = Player ? UNorvaLabGuideSubsystem::Get(Player) : nullptr;
	if (!Guide)
	{
		return;
	}
	UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
	if (Id == StartGuideId)
	{
		if (Stack)
		{
			// Player and Guide are already held in locals, so the call to Continue does not look
			// anything up through this screen after it is closed.
			Stack->CloseAllScreens();
		}
		Guide->Continue(Player);
	}
	else if (Id == ChaptersId)
	{
		if (Stack)
		{
			Stack->PushScreen(UNorvaLabChaptersScreen::StaticClass());
		}
	}
	else
	{
		Guide->HandleChoice(Id);
	}
}

// Prefers the first visible title button, then the copy button if none of its parents hides it,
// then the base class's choice.
UWidget* UNorvaLabDockPanelScreen::GetFocusTarget() const
{
	for (UNorvaSettingsCoreUIButton* Button : TitleButtons)
	{
		if (IsShown(Button))
		{
			return Button;
		}
	}
	if (Graph && Graph->CopyButton && IsShownInTree(Graph->CopyButton))
	{
		return Graph->CopyButton;
	}
	return Super::GetFocusTarget();
}

#undef LOCTEXT_NAMESPACE
