/*
 * Builds a player's panel in code, with an event graph under a header row on the left and a value
 * column on the right, and keeps it in step with two subsystems looked up through the owning local
 * player. BuildDefaultWidgetTree creates the widgets, and ApplyTheme later gives them colours and
 * density-scaled sizes. NativeConstruct subscribes to the subsystems and does a first refresh, and
 * NativeDestruct undoes the subscriptions. The change handlers carry no state of their own: they
 * read the current state from the subsystems again and switch widgets between shown and collapsed.
 */
#include "Panel/NorvaLabPanel.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Dock/NorvaLabKeyHint.h"
#include "Engine/LocalPlayer.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Panel/NorvaLabEventGraph.h"
#include "Panel/NorvaLabNodeCard.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIDivider.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaLabPanel"

namespace
{
using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;

// The name given here is also the key for WidgetTree->FindWidget, so a widget that is looked up
// later must keep its name.
template <class T>
T* Construct(UWidgetTree* Tree, const TCHAR* Name)
{
	return Tree->ConstructWidget<T>(T::StaticClass(), FName(Name));
}
} // namespace

// Null when the widget has no owning local player, so callers check the result before use.
UNorvaLabGuideSubsystem* UNorvaLabPanel::GetGuide() const
{
	const ULocalPlayer* Player = GetOwningLocalPlayer();
	return Player ? UNorvaLabGuideSubsystem::Get(Player) : nullptr;
}

UNorvaLabEventSubsystem* UNorvaLabPanel::GetEvents() const
{
	const ULocalPlayer* Player = GetOwningLocalPlayer();
	return Player ? UNorvaLabEventSubsystem::Get(Player) : nullptr;
}

void UNorvaLabPanel::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	// The panel itself takes no pointer hits but its children still can. Background is set to
	// Visible below, so it is the surface that catches the pointer across the panel.
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);

	HeightBox = Construct<USizeBox>(WidgetTree, TEXT("PanelHeight"));
	WidgetTree->RootWidget = HeightBox;
	UVerticalBox* Frame = Construct<UVerticalBox>(WidgetTree, TEXT("PanelFrame"));
	HeightBox->SetContent(Frame);
	AddToVerticalBox(Frame, Construct<UNorvaSettingsCoreUIDivider>(WidgetTree, TEXT("PanelHairline")), FMargin(0.f), ESlateSizeRule::Automatic,
		HAlign_Fill, VAlign_Fill);
	Background = Construct<UBorder>(WidgetTree, TEXT("PanelBackground"));
	Background->SetVisibility(ESlateVisibility::Visible);
	// The panel height is fixed by HeightBox, so content taller than that is cut off here instead
	// of drawing outside the panel.
	Background->SetClipping(EWidgetClipping::ClipToBounds);
	AddToVerticalBox(Frame, Background, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill);

	UHorizontalBox* Columns = Construct<UHorizontalBox>(WidgetTree, TEXT("PanelColumns"));
	Background->SetContent(Columns);
	UVerticalBox* EventColumn = Construct<UVerticalBox>(WidgetTree, TEXT("EventColumn"));
	// Fill gives this column whatever width is left once the Automatic value column has taken its
	// fixed width.
	AddToHorizontalBox(Columns, EventColumn, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Top);
	ValueBox = Construct<USizeBox>(WidgetTree, TEXT("PanelValueBox"));
	AddToHorizontalBox(Columns, ValueBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Top);

	HeaderRow = Construct<UHorizontalBox>(WidgetTree, TEXT("PanelHeaderRow"));
	AddToVerticalBox(EventColumn, HeaderRow, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	Graph = Construct<UNorvaLabEventGraph>(WidgetTree, TEXT("PanelGraph"));
	AddToVerticalBox(EventColumn, Graph, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);

	UNorvaSettingsCoreUIText* Header = Construct<UNorvaSettingsCoreUIText>(WidgetTree, TEXT("PanelHeaderText"));
	Header->SetRoles(ETextRole::Caption, ERole::TextMuted);
	// The header text has the only Fill slot in its row, so it is the part that shrinks, ending in
	// an ellipsis, when the button and the key hint need the room.
	Header->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	Header->SetClipping(EWidgetClipping::OnDemand);
	Header->SetText(LOCTEXT("LastEvent", "Last event"));
	HeaderText = Header;
	AddToHorizontalBox(HeaderRow, HeaderText, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	// Not kept in a member: ApplyTheme and UpdateGuideButton find this box by its name, so a
	// rename has to be made in all three places.
	USizeBox* GuideBox = Construct<USizeBox>(WidgetTree, TEXT("PanelGuideBox"));
	AddToHorizontalBox(HeaderRow, GuideBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
	GuideButton = Construct<UNorvaSettingsCoreUIButton>(WidgetTree, TEXT("PanelGuideButton"));
	GuideButton->SetVariant(ENorvaSettingsCoreUIButtonVariant::Quiet);
	// A click on the button leaves keyboard focus where it was.
	GuideButton->SetIsFocusable(false);
	GuideButton->OnClickedNative.AddUObject(this, &UNorvaLabPanel::HandleGuideButtonClicked);
	GuideBox->SetContent(GuideButton);
	CloseHint = Construct<UNorvaLabKeyHint>(WidgetTree, TEXT("PanelCloseHint"));
	CloseHint->SetKey(ENorvaLabHintKey::Lab, LOCTEXT("Close", "Close"));
	AddToHorizontalBox(HeaderRow, CloseHint, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);

	UVerticalBox* ValueColumn = Construct<UVerticalBox>(WidgetTree, TEXT("PanelValueColumn"));
	ValueBox->SetContent(ValueColumn);
	ValueCard = Construct<UNorvaLabNodeCard>(WidgetTree, TEXT("PanelValueCard"));
	// Set before Rebuild so that the card is rebuilt with the flag already in place.
	ValueCard->bValueCard = true;
	ValueCard->Rebuild();
	ValueCard->SetIsFocusable(false);
	AddToVerticalBox(ValueColumn, ValueCard, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	// Shares the column with ValueCard; RefreshValueCard collapses one of the two and shows the
	// other.
	UNorvaSettingsCoreUIText* Empty = Construct<UNorvaSettingsCoreUIText>(WidgetTree, TEXT("PanelValueEmpty"));
	Empty->SetRoles(ETextRole::Caption, ERole::TextMuted);
	Empty->SetAutoWrapText(true);
	ValueEmpty = Empty;
	AddToVerticalBox(ValueColumn, ValueEmpty, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
}

void UNorvaLabPanel::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	using namespace NorvaSettingsCoreUI;
	StyleBorder(Background, View, ENorvaSettingsCoreUIRadius::None, View.GetColorWithOpacity(ERole::Backdrop, 0.97f), FLinearColor::Transparent, 0.f);
	StyleText(HeaderText, View, ETextRole::Caption, ERole::TextMuted, 1.f);
	// The code below uses HeaderRow, CloseHint, ValueBox and ValueEmpty without null checks, so it
	// must not run before the tree is built.
	if (!bTreeBuilt || !HeightBox)
	{
		return;
	}
	const float D = View.DensityScale;
	// The dock gives the height in view units: density must not change it.
	HeightBox->SetHeightOverride(PanelHeight);
	// Padding scales although the height does not, so a higher density leaves less room for
	// content: top and bottom take 32 units together at density 1 and 48 at 1.5.
	Background->SetPadding(FMargin(48.f * D, 16.f * D));
	if (UVerticalBoxSlot* Slot = Cast<UVerticalBoxSlot>(HeaderRow->Slot))
	{
		Slot->SetPadding(FMargin(0.f, 0.f, 0.f, View.GetSizes().Space1 * D));
	}
	if (USizeBox* GuideBox = Cast<USizeBox>(WidgetTree->FindWidget(FName("PanelGuideBox"))))
	{
		GuideBox->SetHeightOverride(28.f * D);
		if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(GuideBox->Slot))
		{
			Slot->SetPadding(FMargin(24.f * D, 0.f, 0.f, 0.f));
		}
	}
	if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(CloseHint->Slot))
	{
		Slot->SetPadding(FMargin(24.f * D, 0.f, 0.f, 0.f));
	}
	ValueBox->SetWidthOverride(300.f * D);
	if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(ValueBox->Slot))
	{
		Slot->SetPadding(FMargin(16.f * D, 0.f, 0.f, 0.f));
	}
	// Same width as ValueBox, 450 units at density 1.5, so the hint wraps at the column edge. The
	// 16-unit slot padding lies outside the box and is not subtracted.
	ValueEmpty->SetWrapTextAt(300.f * D);
}

void UNorvaLabPanel::NativeConstruct()
{
	Super::NativeConstruct();
	// The children get the player index before the refreshes at the end of this method.
	for (UNorvaSettingsCoreUIUserWidget* Child : TArray<UNorvaSettingsCoreUIUserWidget*>{Graph, ValueCard, CloseHint})
	{
		if (Child)
		{
			Child->SetOwningPlayerIndex(OwningPlayerIndex);
		}
	}
	if (GuideButton)
	{
		GuideButton->SetOwningPlayerIndex(OwningPlayerIndex);
	}
	if (Graph)
	{
		Graph->SetCompact(true);
	}
	// A widget can be constructed again after being removed, so the handle check keeps a repeated
	// call from binding twice.
	if (UNorvaLabGuideSubsystem* Guide = GetGuide(); Guide && !GuideChangedHandle.IsValid())
	{
		GuideChangedHandle = Guide->OnChanged.AddUObject(this, &UNorvaLabPanel::UpdateGuideButton);
	}
	if (UNorvaLabEventSubsystem* Events = GetEvents())
	{
		if (!CardsChangedHandle.IsValid())
		{
			CardsChangedHandle = Events->OnCardsChanged.AddUObject(this, &UNorvaLabPanel::RefreshValueCard);
		}
		if (!RecordedHandle.IsValid())
		{
			RecordedHandle = Events->OnEventRecorded.AddUObject(this, &UNorvaLabPanel::HandleEventRecorded);
		}
	}
	// The delegates report only later changes, so the current state is pulled once here.
	UpdateGuideButton();
	RefreshValueCard();
	if (Graph)
	{
		Graph->Refresh();
	}
}

void UNorvaLabPanel::NativeDestruct()
{
	if (UNorvaLabGuideSubsystem* Guide = GetGuide())
	{
		Guide->OnChanged.Remove(GuideChangedHandle);
	}
	if (UNorvaLabEventSubsystem* Events = GetEvents())
	{
		Events->OnCardsChanged.Remove(CardsChangedHandle);
		Events->OnEventRecorded.Remove(RecordedHandle);
	}
	// Without these resets the validity checks in NativeConstruct would skip binding the next time
	// the panel is constructed.
	GuideChangedHandle.Reset();
	CardsChangedHandle.Reset();
	RecordedHandle.Reset();
	Super::NativeDestruct();
}

void UNorvaLabPanel::HandleEventRecorded(const FNorvaLabEventRecord& /*Record*/) { RefreshValueCard(); }

void UNorvaLabPanel::UpdateGuideButton()
{
	UNorvaLabGuideSubsystem* Guide = GetGuide();
	if (GuideButton && Guide)
	{
		GuideButton->SetLabel(Guide->CanContinue() ? LOCTEXT("ContinueGuide", "Continue Guide") : LOCTEXT("StartGuide", "Start Guide"));
	}
	if (UWidget* GuideBox = WidgetTree ? WidgetTree->FindWidget(FName("PanelGuideBox")) : nullptr)
	{
		// Offered only while no chapter is active and at least one exists: with three chapters and
		// none active the box shows, and once one is active it collapses and gives its width back
		// to the header text.
		const bool bShown = Guide && !Guide->GetActiveChapter() && Guide->GetChapters().Num() > 0;
		GuideBox->SetVisibility(bShown ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
	}
}

void UNorvaLabPanel::RefreshValueCard()
{
	UNorvaLabEventSubsystem* Events = GetEvents();
	FNorvaLabValueNode Node;
	// Node is read only when this is true; a missing subsystem counts as having no node.
	const bool bNode = Events && Events->GetValueNode(GetOwningLocalPlayer(), Node);
	if (ValueCard)
	{
		if (bNode)
		{
			ValueCard->SetValueNode(Node, Events->FindCard(Node.Owner, Node.Member));
		}
		ValueCard->SetVisibility(bNode ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	}
	if (ValueEmpty)
	{
		ValueEmpty->SetText(Events ? Events->GetValueHint() : FText());
		ValueEmpty->SetVisibility(bNode ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
	}
}

void UNorvaLabPanel::HandleGuideButtonClicked()
{
	// Fetched here rather than through GetGuide because Continue needs the player too. The label
	// is not touched: it follows through OnChanged.
	ULocalPlayer* Player = GetOwningLocalPlayer();
	if (UNorvaLabGuideSubsystem* Guide = Player ? UNorvaLabGuideSubsystem::Get(Player) : nullptr)
	{
		Guide->Continue(Player);
	}
}

#undef LOCTEXT_NAMESPACE
