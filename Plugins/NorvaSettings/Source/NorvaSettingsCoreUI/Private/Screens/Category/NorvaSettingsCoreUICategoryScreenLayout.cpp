// The category screen's built tree, its template and the layout pass that
// moves, sizes and styles the parts for the template's traits.

#include "Screens/Category/NorvaSettingsCoreUICategoryScreen.h"
#include "Screens/NorvaSettingsCoreUIArea.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Image.h"
#include "Components/NamedSlot.h"
#include "Components/Panels.h"
#include "Components/Spacer.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Navigation/NorvaSettingsCoreUIRail.h"
#include "Navigation/NorvaSettingsCoreUISwitcher.h"
#include "Navigation/NorvaSettingsCoreUITabStrip.h"
#include "Navigation/NorvaSettingsCoreUITiles.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Templates/UnrealTemplate.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/Keyboard/NorvaSettingsCoreUIKeyboard.h"
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"
#include "Widgets/NorvaSettingsCoreUIBrushes.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIInlineText.h"
#include "Widgets/NorvaSettingsCoreUIList.h"
#include "Widgets/NorvaSettingsCoreUIPlayerBadge.h"
#include "Widgets/NorvaSettingsCoreUIPortal.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "Widgets/NorvaSettingsCoreUIShelf.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUITextField.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;
using EHeader = ENorvaSettingsCoreUIHeaderStyle;
using EWidth = ENorvaSettingsCoreUIWidthClass;
using EHeight = ENorvaSettingsCoreUIHeightClass;

namespace
{
// These are the slots a template may offer. CreateTemplate looks each one up in the new template
// and gives it a portal, so a name that FindSlotPortal is asked for must also be listed here, or
// the lookup yields null.
const FName SlotNames[] = {FName("Backdrop"), FName("Header"), FName("Navigation"), FName("Content"), FName("Detail"), FName("Footer"), FName("Preview"),
	FName("Keyboard")};

// Judges the widget's own setting alone, not that of its parents. The hit-test-invisible states
// count as shown, since they still draw. The widget must not be null.
bool IsOut(const UWidget* Widget)
{
	const ESlateVisibility Visibility = Widget->GetVisibility();
	return Visibility == ESlateVisibility::Collapsed || Visibility == ESlateVisibility::Hidden;
}

/** The widget and everything it is shown inside is visible; a part on a shelf counts through the portal that shows it. */
bool IsShownOnScreen(const UWidget* Widget, const UWidget* Root)
{
	while (Widget && Widget != Root)
	{
		if (IsOut(Widget))
		{
			return false;
		}
		// This test has to come before the parent test. A shown part still has the shelf as its
		// parent, so going by the parent first would report it as not shown.
		if (const UNorvaSettingsCoreUIPortal* Portal = UNorvaSettingsCoreUIPortal::FindPortalOf(Widget))
		{
			Widget = Portal;
			continue;
		}
		const UPanelWidget* Parent = Widget->GetParent();
		// A part on the shelf that no portal shows is merely parked there, whatever its own
		// visibility says.
		if (Parent && Parent->IsA<UNorvaSettingsCoreUIShelf>())
		{
			return false;
		}
		if (Parent)
		{
			Widget = Parent;
			continue;
		}
		// The root of a user widget's tree: go on with the user widget.
		const UUserWidget* Owner = Widget->GetTypedOuterUserWidget();
		// With no user widget further out the climb ends on null, and the last line then answers
		// false.
		Widget = Owner != Widget ? Owner : nullptr;
	}
	// True only if the climb reached Root. A widget that belongs to another tree runs out of
	// parents first and counts as not shown.
	return Widget == Root;
}

// UpdateHeader draws the title with this role and MeasureTitleLine measures it with the same one.
// Both must go through here, or the fit on the title line is worked out for the wrong font.
ETextRole TitleRole(EHeader Header)
{
	switch (Header)
	{
	case EHeader::Title:
	case EHeader::CompactPage: return ETextRole::Title;
	case EHeader::Overline: return ETextRole::Caption;
	default: return ETextRole::Display;
	}
}

// The prepass brings the desired size up to date with changes made earlier in the same layout
// pass. Otherwise the width would be the one from the last time Slate laid the widget out. A null
// widget counts as 0 wide.
float DesiredWidth(UWidget* Widget)
{
	if (!Widget)
	{
		return 0.f;
	}
	if (Widget->GetCachedWidget())
	{
		Widget->ForceLayoutPrepass();
	}
	return float(Widget->GetDesiredSize().X);
}

// Hiding collapses the widget, so it gives up its room as well. The default shown state lets the
// pointer pass through the widget itself while its children can still be hit, which suits boxes
// and portals. Buttons and fields need Visible passed in. Null is accepted, so callers need not
// test for optional parts.
void SetShown(UWidget* Widget, bool bShown, ESlateVisibility Shown = ESlateVisibility::SelfHitTestInvisible)
{
	if (Widget)
	{
		Widget->SetVisibility(bShown ? Shown : ESlateVisibility::Collapsed);
	}
}
} // namespace

namespace NorvaSettingsCoreUI
{
// Returns null if either widget is missing or the scroll box gives no slot of its own type, so the
// result needs a test before use.
UScrollBoxSlot* AddToScrollBox(UScrollBox* ScrollBox, UWidget* Child, const FMargin& Margin)
{
	if (!ScrollBox || !Child)
	{
		return nullptr;
	}
	UScrollBoxSlot* Slot = Cast<UScrollBoxSlot>(ScrollBox->AddChild(Child));
	if (Slot)
	{
		Slot->SetPadding(Margin);
		Slot->SetHorizontalAlignment(HAlign_Fill);
	}
	return Slot;
}
} // namespace NorvaSettingsCoreUI

// Builds every part once, as part of this screen's own tree. Most large parts are parked on
// PartsShelf and shown through portals, so a change of template points new portals at the same
// widgets and their state survives. Spacing and most styling are left to ApplyTheme and
// ApplyLayout, because they depend on the theme and on the template's traits.
void UNorvaSettingsCoreUICategoryScreen::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	const ESlateSizeRule Auto = ESlateSizeRule::Automatic, Fill = ESlateSizeRule::Fill;
	const FMargin None(0.f);
	auto Make = [this](UClass* Class, const char* Name) { return WidgetTree->ConstructWidgetOfClass(Class, FName(Name)); };
	auto Shelve = [this](UWidget* Widget) { EnsureChild(PartsShelf, Widget); };
	auto MakeText = [&](const char* Name) { return Cast<UNorvaSettingsCoreUIText>(Make(UNorvaSettingsCoreUIText::StaticClass(), Name)); };
	auto MakePortal = [&](const char* Name) { return Cast<UNorvaSettingsCoreUIPortal>(Make(UNorvaSettingsCoreUIPortal::StaticClass(), Name)); };

	TemplateHost = Cast<UOverlay>(Make(UOverlay::StaticClass(), "TemplateHost"));
	WidgetTree->RootWidget = TemplateHost;
	PartsShelf = Cast<UNorvaSettingsCoreUIShelf>(Make(UNorvaSettingsCoreUIShelf::StaticClass(), "PartsShelf"));
	// The shelf goes into the overlay first. Templates are added after it by CreateTemplate and so
	// lie above it.
	UOverlaySlot* ShelfSlot = TemplateHost->AddChildToOverlay(PartsShelf);
	ShelfSlot->SetHorizontalAlignment(HAlign_Fill);
	ShelfSlot->SetVerticalAlignment(VAlign_Fill);

	Backdrop = Make(UNorvaSettingsCoreUIBackdrop::StaticClass(), "Backdrop");
	Shelve(Backdrop);

	// Header: back button, the title line, and the lines under it.
	HeaderBar = Cast<UVerticalBox>(Make(UVerticalBox::StaticClass(), "HeaderBar"));
	Shelve(HeaderBar);
	TouchBackButton = Cast<UNorvaSettingsCoreUIButton>(Make(UNorvaSettingsCoreUIButton::StaticClass(), "TouchBackButton"));
	TouchBackButton->SetVariant(ENorvaSettingsCoreUIButtonVariant::Quiet);
	TouchBackButton->SetVisibility(ESlateVisibility::Collapsed);
	AddToVerticalBox(HeaderBar, TouchBackButton, None, Auto, HAlign_Left, VAlign_Fill);
	UHorizontalBox* HeaderRow = Cast<UHorizontalBox>(Make(UHorizontalBox::StaticClass(), "HeaderRow"));
	AddToVerticalBox(HeaderBar, HeaderRow, None, Auto, HAlign_Fill, VAlign_Fill);
	UNorvaSettingsCoreUIText* Title = MakeText("TitleText");
	Title->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	Title->SetClipping(EWidgetClipping::OnDemand);
	TitleText = Title;
	AddToHorizontalBox(HeaderRow, Title, None, Fill, HAlign_Fill, VAlign_Bottom);
	USpacer* HeaderSpacer = Cast<USpacer>(Make(USpacer::StaticClass(), "HeaderSpacer"));
	HeaderSpacer->SetSize(FVector2D(0.0, 0.0));
	if (UHorizontalBoxSlot* SpacerSlot = AddToHorizontalBox(HeaderRow, HeaderSpacer, None, Fill, HAlign_Fill, VAlign_Center))
	{
		FSlateChildSize Weight(ESlateSizeRule::Fill);
		// The spacer matters when the title is collapsed: it is then the one filling child and
		// pushes the parts after it to the right edge. Beside a title of weight 1 it takes 0.001 /
		// 1.001 of the free width, about 1 unit in 1000, so the title loses next to nothing.
		Weight.Value = 0.001f;
		SpacerSlot->SetSize(Weight);
	}
	NoticeIcon = Cast<UNorvaSettingsCoreUIIcon>(Make(UNorvaSettingsCoreUIIcon::StaticClass(), "NoticeIcon"));
	NoticeIcon->SetIcon(ENorvaSettingsCoreUIIcon::Restart);
	NoticeIcon->SetColorRole(ERole::Warning);
	NoticeIcon->SetVisibility(ESlateVisibility::Collapsed);
	AddToHorizontalBox(HeaderRow, NoticeIcon, None, Auto, HAlign_Right, VAlign_Center);
	NoticeText = MakeText("NoticeText");
	NoticeText->SetVisibility(ESlateVisibility::Collapsed);
	AddToHorizontalBox(HeaderRow, NoticeText, None, Auto, HAlign_Right, VAlign_Center);
	// Actions and navigation each have two places in the header: a portal on the title row, and a
	// line of their own in HeaderBar below. ArrangeTitleLine chooses between them and empties the
	// place that is not used.
	HeaderActionsPortal = MakePortal("HeaderActionsPortal");
	AddToHorizontalBox(HeaderRow, HeaderActionsPortal, None, Auto, HAlign_Right, VAlign_Center);
	HeaderNavigationPortal = MakePortal("HeaderNavigationPortal");
	AddToHorizontalBox(HeaderRow, HeaderNavigationPortal, None, Auto, HAlign_Right, VAlign_Center);
	HeaderBadgePortal = MakePortal("HeaderBadge");
	AddToHorizontalBox(HeaderRow, HeaderBadgePortal, None, Auto, HAlign_Right, VAlign_Center);
	HeaderNavigationLine = MakePortal("HeaderNavigationLine");
	HeaderNavigationLine->SetVisibility(ESlateVisibility::Collapsed);
	AddToVerticalBox(HeaderBar, HeaderNavigationLine, None, Auto, HAlign_Right, VAlign_Fill);
	HeaderActionsLine = MakePortal("HeaderActionsLine");
	HeaderActionsLine->SetVisibility(ESlateVisibility::Collapsed);
	AddToVerticalBox(HeaderBar, HeaderActionsLine, None, Auto, HAlign_Left, VAlign_Fill);

	// The actions are shelved as one box so that the search field box and the search button move
	// together, whichever portal shows them.
	HeaderActions = Cast<UHorizontalBox>(Make(UHorizontalBox::StaticClass(), "HeaderActions"));
	Shelve(HeaderActions);
	HeaderActionsPortal->SetTarget(HeaderActions);
	// Used when the header has no title: the navigation and the actions then share this one row
	// inside the template's navigation slot.
	NavigationLine = Cast<UHorizontalBox>(Make(UHorizontalBox::StaticClass(), "NavigationLine"));
	Shelve(NavigationLine);
	NavigationLineContent = MakePortal("NavigationLineContent");
	AddToHorizontalBox(NavigationLine, NavigationLineContent, None, Fill, HAlign_Fill, VAlign_Center);
	NavigationLineActions = MakePortal("NavigationLineActions");
	AddToHorizontalBox(NavigationLine, NavigationLineActions, None, Auto, HAlign_Right, VAlign_Center);
	PlayerBadge = Cast<UNorvaSettingsCoreUIPlayerBadge>(Make(UNorvaSettingsCoreUIPlayerBadge::StaticClass(), "PlayerBadge"));
	PlayerBadge->SetVisibility(ESlateVisibility::Collapsed);
	Shelve(PlayerBadge);
	HeaderBadgePortal->SetTarget(PlayerBadge);

	// Content: the category's title over the list panel.
	ContentRegion = Cast<UVerticalBox>(Make(UVerticalBox::StaticClass(), "ContentRegion"));
	Shelve(ContentRegion);
	UNorvaSettingsCoreUIText* Heading = MakeText("CategoryTitle");
	Heading->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	Heading->SetClipping(EWidgetClipping::OnDemand);
	CategoryTitle = Heading;
	AddToVerticalBox(ContentRegion, Heading, None, Auto, HAlign_Fill, VAlign_Fill);
	ListPanel = Cast<UBorder>(Make(UBorder::StaticClass(), "ListPanel"));
	AddToVerticalBox(ContentRegion, ListPanel, None, Fill, HAlign_Fill, VAlign_Fill);
	ContentList = Cast<UScrollBox>(WidgetTree->ConstructWidgetOfClass(UNorvaSettingsCoreUIList::StaticClass(), GetListName()));
	ListPanel->SetContent(ContentList);

	// Description column.
	DescriptionPanel = Cast<UBorder>(Make(UBorder::StaticClass(), "DescriptionPanel"));
	// Clipping keeps a long description from drawing outside a column that the layout has made
	// lower than its content.
	DescriptionPanel->SetClipping(EWidgetClipping::ClipToBounds);
	Shelve(DescriptionPanel);
	DetailHeightBox = Cast<USizeBox>(Make(USizeBox::StaticClass(), "DescriptionHeight"));
	DescriptionPanel->SetContent(DetailHeightBox);
	UVerticalBox* Column = Cast<UVerticalBox>(Make(UVerticalBox::StaticClass(), "DescriptionColumn"));
	DetailHeightBox->SetContent(Column);
	UNorvaSettingsCoreUIText* DetailTitle = MakeText("DescriptionTitle");
	DetailTitle->SetAutoWrapText(true);
	DescriptionTitle = DetailTitle;
	AddToVerticalBox(Column, DetailTitle, None, Auto, HAlign_Fill, VAlign_Fill);
	UNorvaSettingsCoreUIText* DetailText = MakeText("DescriptionText");
	DetailText->SetAutoWrapText(true);
	DetailText->SetTextOverflowPolicy(ETextOverflowPolicy::MultilineEllipsis);
	DescriptionText = DetailText;
	AddToVerticalBox(Column, DetailText, None, Auto, HAlign_Fill, VAlign_Fill);
	DescriptionLine = Cast<UNorvaSettingsCoreUIInlineText>(Make(UNorvaSettingsCoreUIInlineText::StaticClass(), "DescriptionLine"));
	AddToVerticalBox(Column, DescriptionLine, None, Auto, HAlign_Fill, VAlign_Fill);
	DetailPreviewPortal = MakePortal("DetailPreview");
	AddToVerticalBox(Column, DetailPreviewPortal, None, Auto, HAlign_Fill, VAlign_Fill);
	// The filling spacer takes up the spare height and so keeps the status lines at the bottom of
	// the column.
	AddToVerticalBox(Column, Make(USpacer::StaticClass(), "DetailSpacer"), None, Fill, HAlign_Fill, VAlign_Fill);
	DescriptionStatus = Cast<UVerticalBox>(Make(UVerticalBox::StaticClass(), "DescriptionStatus"));
	AddToVerticalBox(Column, DescriptionStatus, None, Auto, HAlign_Fill, VAlign_Fill);
	// The preview starts out in the description column. ApplyLayout points the template's preview
	// slot at it instead when the traits ask for a separate column.
	PreviewBox = Cast<USizeBox>(Make(USizeBox::StaticClass(), "PreviewBox"));
	PreviewBox->SetVisibility(ESlateVisibility::Collapsed);
	Shelve(PreviewBox);
	DescriptionPreview = Cast<UImage>(Make(UImage::StaticClass(), "DescriptionPreview"));
	PreviewBox->SetContent(DescriptionPreview);
	DetailPreviewPortal->SetTarget(PreviewBox);

	// Footer: badge, pending counter, prompts.
	FooterBar = Cast<UHorizontalBox>(Make(UHorizontalBox::StaticClass(), "FooterBar"));
	Shelve(FooterBar);
	FooterBadgePortal = MakePortal("FooterBadge");
	AddToHorizontalBox(FooterBar, FooterBadgePortal, None, Auto, HAlign_Left, VAlign_Center);
	UHorizontalBox* Counter = Cast<UHorizontalBox>(Make(UHorizontalBox::StaticClass(), "PendingCounter"));
	PendingCounter = Counter;
	// Shown by the counter's refresh once there is something pending.
	Counter->SetVisibility(ESlateVisibility::Collapsed);
	AddToHorizontalBox(FooterBar, Counter, None, Auto, HAlign_Left, VAlign_Center);
	UNorvaSettingsCoreUIIcon* Dot = Cast<UNorvaSettingsCoreUIIcon>(Make(UNorvaSettingsCoreUIIcon::StaticClass(), "PendingCounterDot"));
	Dot->SetIcon(ENorvaSettingsCoreUIIcon::Dot);
	Dot->SetColorRole(ERole::Pending);
	Dot->SetSize(8.f);
	AddToHorizontalBox(Counter, Dot, None, Auto, HAlign_Left, VAlign_Center);
	PendingCounterWidth = Cast<USizeBox>(Make(USizeBox::StaticClass(), "PendingCounterWidth"));
	AddToHorizontalBox(Counter, PendingCounterWidth, None, Auto, HAlign_Left, VAlign_Center);
	PendingCounterText = MakeText("PendingCounterText");
	PendingCounterWidth->SetContent(PendingCounterText);
	PromptBar = Cast<UNorvaSettingsCoreUIPromptBar>(Make(UNorvaSettingsCoreUIPromptBar::StaticClass(), "PromptBar"));
	AddToHorizontalBox(FooterBar, PromptBar, None, Fill, HAlign_Fill, VAlign_Center);

	// Search parts and the keyboard; the search code places the texts in the list.
	HeaderFieldBox = Cast<USizeBox>(Make(USizeBox::StaticClass(), "SearchFieldBox"));
	AddToHorizontalBox(HeaderActions, HeaderFieldBox, None, Auto, HAlign_Right, VAlign_Center);
	HeaderFieldPortal = MakePortal("HeaderSearchField");
	HeaderFieldBox->SetContent(HeaderFieldPortal);
	SearchEntry = Cast<UNorvaSettingsCoreUIButton>(Make(UNorvaSettingsCoreUIButton::StaticClass(), "SearchEntry"));
	SearchEntry->SetVisibility(ESlateVisibility::Collapsed);
	AddToHorizontalBox(HeaderActions, SearchEntry, None, Auto, HAlign_Right, VAlign_Center);
	SearchField = Cast<UNorvaSettingsCoreUITextField>(Make(UNorvaSettingsCoreUITextField::StaticClass(), "SearchField"));
	Shelve(SearchField);
	// This place for the field is a line of the header bar. ArrangeSearchEntry shows it for the
	// rail item form alone.
	RailFieldPortal = MakePortal("RailSearchField");
	RailFieldPortal->SetVisibility(ESlateVisibility::Collapsed);
	AddToVerticalBox(HeaderBar, RailFieldPortal, None, Auto, HAlign_Fill, VAlign_Fill);
	SearchCount = MakeText("SearchCount");
	SearchMessage = MakeText("SearchMessage");
	SearchRule = MakeText("SearchRule");
	SearchHint = MakeText("SearchHint");
	SearchLimitLine = MakeText("SearchLimit");
	Keyboard = Cast<UNorvaSettingsCoreUIKeyboard>(Make(UNorvaSettingsCoreUIKeyboard::StaticClass(), "Keyboard"));
	Shelve(Keyboard);
	// Stands in for templates that have no keyboard slot of their own: the keyboard then opens
	// under the list.
	ContentKeyboardPortal = MakePortal("ContentKeyboard");
	ContentKeyboardPortal->SetVisibility(ESlateVisibility::Collapsed);
	AddToVerticalBox(ContentRegion, ContentKeyboardPortal, None, Auto, HAlign_Center, VAlign_Fill);

	// This has to come last. CreateTemplate points the template's portals at the parts made above,
	// and any part still missing would be handed over as null.
	CreateTemplate(GetThemeView().Layout);
}

// Makes the template for a layout and connects its slots to the parts. If no class or widget comes
// of it, the function returns before Template, LayoutName and SlotPortals change. It does not
// remove the template it replaces; SwitchLayout does that afterwards.
void UNorvaSettingsCoreUICategoryScreen::CreateTemplate(FName LayoutId)
{
	// Either condition is enough to go on. BuildDefaultWidgetTree has set TemplateHost by the time
	// it calls this, so that first call passes whatever bTreeBuilt holds.
	if (!bTreeBuilt && !TemplateHost)
	{
		return;
	}
	// The wish to pause is read before the first template exists. From then on UpdateLayout
	// overwrites bPauseGame with what the layout allows, so a later read would mistake a layout's
	// refusal for the screen's own wish.
	if (!Template && LayoutName.IsNone())
	{
		bWantsPause = bPauseGame;
	}
	UClass* Class = NorvaSettingsCoreUI::ResolveTemplateClass(LayoutId).Get();
	UNorvaSettingsCoreUITemplate* Made = Class ? CreateWidget<UNorvaSettingsCoreUITemplate>(WidgetTree, Class) : nullptr;
	if (!Made)
	{
		return;
	}
	// An index below zero, meaning no player was set, is passed on as player 0.
	Made->SetOwningPlayerIndex(FMath::Max(OwningPlayerIndex, 0));
	UOverlaySlot* MadeSlot = TemplateHost->AddChildToOverlay(Made);
	MadeSlot->SetHorizontalAlignment(HAlign_Fill);
	MadeSlot->SetVerticalAlignment(VAlign_Fill);
	Template = Made;
	LayoutName = LayoutId;
	// The new template's navigation portal is empty. UpdateLayout hands over the navigation when
	// it differs from ActiveNavigation, so without this reset a widget kept from the old layout
	// would look as if it were already placed.
	ActiveNavigation = nullptr;

	// The map holds entries for the slots of the current template and no others. A slot the
	// template lacks is left out, which is how the rest of the screen learns that the place does
	// not exist.
	SlotPortals.Empty();
	for (const FName& Name : SlotNames)
	{
		UNamedSlot* Slot = Made->HasNamedSlot(Name) && Made->WidgetTree ? Cast<UNamedSlot>(Made->WidgetTree->FindWidget(Name)) : nullptr;
		if (!Slot)
		{
			continue;
		}
		UNorvaSettingsCoreUIPortal* Portal = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPortal>(UNorvaSettingsCoreUIPortal::StaticClass());
		SlotPortals.Add(Name, Portal);
		Slot->SetContent(Portal);
	}
	// These parts have a fixed slot in every template that offers it. Navigation and Preview are
	// missing here because what they show depends on the traits; ArrangeTitleLine and ApplyLayout
	// fill them.
	const TPair<const char*, UWidget*> Shown[] = {{"Backdrop", Backdrop}, {"Header", HeaderBar}, {"Content", ContentRegion}, {"Detail", DescriptionPanel},
		{"Footer", FooterBar}, {"Keyboard", Keyboard}};
	for (const TPair<const char*, UWidget*>& Entry : Shown)
	{
		if (UNorvaSettingsCoreUIPortal* Portal = FindSlotPortal(FName(Entry.Key)))
		{
			Portal->SetTarget(Entry.Value);
		}
	}
}

// Null means that the current template has no such slot. Callers use that to fall back to another
// place, so it is a normal answer and must be tested for.
UNorvaSettingsCoreUIPortal* UNorvaSettingsCoreUICategoryScreen::FindSlotPortal(FName Name) const
{
	UNorvaSettingsCoreUIPortal* const* Found = SlotPortals.Find(Name);
	return Found ? *Found : nullptr;
}

// Swaps the template while the screen is in use. The focused row is remembered before anything
// moves, the parts are let go, and the new template is made and laid out. Focus and scrolling come
// last, because both need the rows in their new places.
void UNorvaSettingsCoreUICategoryScreen::SwitchLayout(FName LayoutId)
{
	RememberFocusedRow();
	UNorvaSettingsCoreUITemplate* Old = Template;
	// The parts leave the old template's portals before it goes.
	for (const TPair<FName, UNorvaSettingsCoreUIPortal*>& Entry : SlotPortals)
	{
		if (Entry.Value)
		{
			Entry.Value->SetTarget(nullptr);
		}
	}
	CreateTemplate(LayoutId);
	// If no new template could be made, Template still points at the old one, which must then stay
	// in the host.
	if (Old && Old != Template)
	{
		Old->RemoveFromParent();
	}
	for (UNorvaSettingsCoreUICategoryNav* Nav : GetNavigationWidgets())
	{
		Nav->SetCategories(Categories);
	}
	SetNavigationSelection();
	UpdateLayout();
	FocusedRow = FindFocusTarget();
	// A screen that is covered by another one must not pull the focus to itself, so it just
	// remembers its row.
	if (IsTopScreen())
	{
		FocusDesiredTarget();
	}
	// The second argument turns the scroll animation off: the list is to stand at the row at once
	// after the switch.
	if (ContentList && FocusedRow.IsValid())
	{
		ContentList->ScrollWidgetIntoView(FocusedRow.Get(), false);
	}
	RefreshDescription();
	RefreshPendingCounter();
}

// Gathers what a template needs to choose its traits: the area, the state of the screen and the
// player's share of the viewport. A theme preview, where there is one, replaces the real players,
// so that a split screen can be tried without having one.
FNorvaSettingsCoreUITemplateContext UNorvaSettingsCoreUICategoryScreen::BuildTemplateContext() const
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const float MaxAspect = View.GetSizes().MaxLayoutAspect;
	const FNorvaSettingsCoreUIThemePreview* Preview = UNorvaSettingsCoreUIThemeSubsystem::FindPreview(this);
	const ULocalPlayer* Player = GetOwningLocalPlayer();
	// A split-screen view shorter than the viewport lays out as for the full height.
	float FullHeight = 0.f;
	// The player's size is a fraction of the viewport. With a view 540 high and a share of 0.5 the
	// full height is 540 / 0.5 = 1080. A share of 0.99 or more counts as unsplit and leaves the
	// height at 0.
	if (!Preview && Player && Player->Size.Y > 0.0 && Player->Size.Y < 0.99)
	{
		FullHeight = float(AreaSize.Y / Player->Size.Y);
	}
	FNorvaSettingsCoreUITemplateContext Context;
	Context.Area = NorvaSettingsCoreUI::MakeArea(AreaSize, MaxAspect, FullHeight);
	Context.bCategoryLevel = bAtCategories;
	Context.bHasPreview = bListHasPreview;
	Context.bTouch = IsUsingTouch();
	// Search is on in every state but 0, while typing is state 1 alone. In state 2 the template
	// therefore sees a search without typing.
	Context.bSearch = SearchState != 0;
	Context.bTyping = SearchState == 1;
	Context.bKeyboard = bKeyboardShown;
	const UNorvaSettingsCoreUISettings* Settings = UNorvaSettingsCoreUISettings::Get();
	Context.DockSide = Settings ? Settings->DrawerSide : ENorvaSettingsCoreUIDrawerSide::Right;
	if (Preview)
	{
		Context.PlayerCount = FMath::Clamp(Preview->PlayerCount, 1, 4);
		// A preview with more than one player is treated as half of the height: an area 540 high
		// is classed as 1080. This replaces the area worked out above, where previews had been
		// left out of the split test.
		if (Context.PlayerCount > 1)
		{
			Context.Area = NorvaSettingsCoreUI::MakeArea(AreaSize, MaxAspect, float(AreaSize.Y * 2.0));
		}
		// With two previewed players the views count as full width, so the side from the settings
		// stays. From three on they stand side by side: slots 0 and 2 dock left, 1 and 3 dock
		// right.
		if (Context.PlayerCount > 2)
		{
			Context.DockSide = Preview->PlayerSlot % 2 == 0 ? ENorvaSettingsCoreUIDrawerSide::Left : ENorvaSettingsCoreUIDrawerSide::Right;
		}
	}
	else
	{
		const UGameInstance* Game = Player ? Player->GetGameInstance() : nullptr;
		Context.PlayerCount = FMath::Max(Game ? Game->GetNumLocalPlayers() : 1, 1);
		// In a view narrower than the viewport the drawer docks on the outer side, judged by the
		// centre of the view. Origin 0 and size 0.5 give 0.25, so left; origin 0.5 and size 0.5
		// give 0.75, so right.
		if (Player && Player->Size.X < 0.99)
		{
			Context.DockSide =
				Player->Origin.X + Player->Size.X / 2.0 < 0.5 ? ENorvaSettingsCoreUIDrawerSide::Left : ENorvaSettingsCoreUIDrawerSide::Right;
		}
	}
	return Context;
}

// The full pass: the context yields the traits, the traits choose the navigation widget, and
// ApplyLayout then moves and sizes the parts. Call it whenever something that BuildTemplateContext
// reads has changed. A call made from within a running pass returns at once, which keeps the pass
// from recursing.
void UNorvaSettingsCoreUICategoryScreen::UpdateLayout()
{
	if (bInLayout)
	{
		return;
	}
	// Clears the flag again on each way out, the early return below included.
	TGuardValue<bool> Guard(bInLayout, true);
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	// A screen without a template has one level and default traits. It asks for the category
	// prompt if there is no tab strip to change category with.
	if (!Template)
	{
		Traits = FNorvaSettingsCoreUITemplateTraits();
		Traits.bCategoryPrompt = TabStrip == nullptr;
		bAtCategories = false;
		ApplyLayout(View);
		return;
	}
	FNorvaSettingsCoreUITemplateContext Context = BuildTemplateContext();
	Traits = Template->GetTraits(Context);
	// The layout may have lost its category level since the last pass, for instance after a
	// resize. The screen then leaves that level and asks for the traits a second time, because the
	// first answer was given for a level that no longer applies.
	if (bAtCategories && !Traits.bTwoLevels)
	{
		bAtCategories = false;
		Context.bCategoryLevel = false;
		Traits = Template->GetTraits(Context);
	}
	UNorvaSettingsCoreUICategoryNav* Nav = GetOrCreateNavigation(Traits.Navigation);
	if (Nav != ActiveNavigation)
	{
		ActiveNavigation = Nav;
		if (Nav)
		{
			// The widget may have been out of use while the selection changed, so it is brought up
			// to date before it is shown.
			Nav->SetSelectedCategory(SelectedCategory);
		}
		if (UNorvaSettingsCoreUIPortal* Portal = FindSlotPortal(FName("Navigation")))
		{
			Portal->SetTarget(Nav);
		}
	}
	// The context must be stored before ApplyLayout runs: UpdateHeader and ArrangeSearchEntry read
	// the player count and the area back from the template.
	Template->SetContext(Context);
	ApplyLayout(View);
	UpdateFocusHighlight();
	// The game pauses if both the screen and the layout want it. Because bWantsPause keeps the
	// screen's own wish, going back to a layout that pauses turns the pause on again.
	const bool bPause = bWantsPause && Traits.bPausesGame;
	if (bPause != bPauseGame)
	{
		bPauseGame = bPause;
		UNorvaSettingsCoreUIStackSubsystem* Owner = GetStack();
		// The stack has to work out its pause anew only if this screen is on it.
		if (Owner && Owner->GetScreens().Contains(this))
		{
			Owner->RefreshPause();
		}
	}
}

// Applies the current traits to the parts. UpdateLayout calls it after computing new traits;
// ApplyTheme calls it to restyle with the traits already held.
void UNorvaSettingsCoreUICategoryScreen::ApplyLayout(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	// The header goes first because it sets the title's text and the badge's visibility, and the
	// title line is measured from both further down.
	UpdateHeader(View);

	if (TabStrip)
	{
		TabStrip->SetCompact(Traits.bCompactTabs);
	}
	if (RailList)
	{
		RailList->SetCompact(Traits.bCompactNavigation);
	}
	if (CategorySwitcher)
	{
		CategorySwitcher->SetSwitcherStyle(Traits.SwitcherStyle);
		CategorySwitcher->SetCompact(Traits.bCompactNavigation);
	}
	if (HubTiles)
	{
		HubTiles->SetTileColumns(Traits.TileColumns, Traits.TileColumns < 1);
		HubTiles->SetShowSummaries(Traits.bTileSummaries);
	}

	if (ListPanel)
	{
		if (Traits.bListPanel)
		{
			NorvaSettingsCoreUI::StyleBorder(ListPanel, View, ENorvaSettingsCoreUIRadius::Large, View.GetColor(ERole::Surface), View.GetColor(ERole::Outline),
				View.bHighContrast ? 2.f : View.GetShape().HairlineWidth);
		}
		else
		{
			ListPanel->SetBrush(NorvaSettingsCoreUI::MakeNoBrush());
			ListPanel->SetBrushColor(FLinearColor::White);
		}
		// The padding is set in the tree built here; a tree that came from elsewhere keeps its
		// own.
		if (bTreeBuilt)
		{
			ListPanel->SetPadding(FMargin(Traits.bListPanel ? 10.f * D : 0.f));
		}
	}
	if (UNorvaSettingsCoreUIList* List = Cast<UNorvaSettingsCoreUIList>(ContentList))
	{
		// Restyling is done once, when the role really changes, and not on each pass.
		if (List->FadeRole != ERole::Surface)
		{
			List->FadeRole = ERole::Surface;
			List->Restyle();
		}
	}

	UpdateDetailColumn(View);

	if (bTreeBuilt && PreviewBox && DetailPreviewPortal)
	{
		// The separate column needs both the trait and a template with a preview slot. If either
		// is missing, the preview goes into the description column.
		UNorvaSettingsCoreUIPortal* Column = Traits.bPreviewColumn ? FindSlotPortal(FName("Preview")) : nullptr;
		// In the description column the width is what remains after 32 units on each side. At
		// density 1 a DetailWidth of 464 gives 464 - 64 = 400, and the height follows as 400 *
		// 0.5625 = 225, a 16:9 picture. The lower limit of 0 below catches columns narrower than
		// their margins.
		const float Width = Column ? Traits.PreviewWidth : D * S.DetailWidth - 2.f * 32.f * D;
		(Column ? Column : DetailPreviewPortal)->SetTarget(PreviewBox);
		PreviewBox->SetWidthOverride(FMath::Max(Width, 0.f));
		PreviewBox->SetHeightOverride(FMath::Max(Width, 0.f) * 0.5625f);
		if (Cast<UVerticalBoxSlot>(DetailPreviewPortal->Slot))
		{
			// The gap above the preview goes away when the preview is shown elsewhere, so that the
			// empty portal leaves no hole in the column.
			NorvaSettingsCoreUI::SetSlotPadding(DetailPreviewPortal, FMargin(0.f, Column ? 0.f : D * S.Space5, 0.f, 0.f));
		}
	}

	if (bKeyboardShown && Keyboard && Template && Template->IsKeyboardBeside() && Traits.RowWidth > 0.f)
	{
		Traits.RowWidth = FMath::Max(Traits.RowWidth - DesiredWidth(Keyboard) - D * S.Space5, 0.f);
	}
	for (UNorvaSettingsCoreUIRow* Row : ListRows)
	{
		ApplyRowLayout(Row);
	}
	ArrangeSearchEntry(View);
	FitFooter();
}

void UNorvaSettingsCoreUICategoryScreen::ApplyRowLayout(UNorvaSettingsCoreUIRow* Row)
{
	if (!Row)
	{
		return;
	}
	// A row narrower than 640 units stacks its value under its name.
	const float R = Traits.RowWidth;
	// A width of 0 means that the template gave none: the row is then not stacked and gets no
	// value width. At 600 the row stacks; at 800 with a share of 0.4 the value gets 320. Exactly
	// 640 does not stack.
	Row->SetValueLayout(R > 0.f && R < 640.f, R > 0.f && Traits.ValueShare > 0.f ? Traits.ValueShare * R : 0.f);
	if (Row->bTemplateOptionDots != Traits.bOptionDots)
	{
		// The row's theme is refreshed only when the flag changes, which spares the other rows the
		// work on each layout pass.
		Row->bTemplateOptionDots = Traits.bOptionDots;
		Row->RefreshTheme();
	}
}

void UNorvaSettingsCoreUICategoryScreen::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	using NorvaSettingsCoreUI::StyleText;
	// The theme may name another layout than the one in use. The switch comes first, so that the
	// styling below meets the new template. CreateTemplate stores the new name, so the next call
	// with the same theme does not switch again.
	if (bTreeBuilt && Template && bBuilt && View.Layout != LayoutName)
	{
		SwitchLayout(View.Layout);
	}
	if (UBorder* Border = Cast<UBorder>(Backdrop))
	{
		NorvaSettingsCoreUI::StyleBorder(Border, View, ENorvaSettingsCoreUIRadius::None, View.GetColor(ERole::Backdrop), FLinearColor::Transparent, 0.f);
	}
	StyleText(NoticeText, View, ETextRole::Caption, ERole::Warning);
	StyleText(CategoryTitle, View, ETextRole::Title, ERole::Text);
	StyleText(PendingCounterText, View, ETextRole::Caption, ERole::Text);
	if (bTreeBuilt)
	{
		const float D = View.DensityScale;
		const FNorvaSettingsCoreUISizes& S = View.GetSizes();
		NorvaSettingsCoreUI::SetSlotPadding(NoticeText, FMargin(D * S.Space2, 0.f, 0.f, 0.f));
		NorvaSettingsCoreUI::SetSlotPadding(CategoryTitle, FMargin(0.f, 0.f, 0.f, D * S.Space5));
		if (PendingCounterWidth)
		{
			NorvaSettingsCoreUI::SetSlotPadding(PendingCounterWidth, FMargin(D * S.Space2, 0.f, D * S.Space5, 0.f));
			// The counter keeps one width as the count changes.
			const float Widest = NorvaSettingsCoreUI::MeasureTextWidth(GetPendingCounterText(88), View.GetFont(ETextRole::Caption));
			// The width is measured for a count of 88 and rounded up, 96.3 to 97 for instance. It
			// is a minimum: shorter texts leave the prompts where they are, and a longer one can
			// still widen the box.
			PendingCounterWidth->SetMinDesiredWidth(FMath::CeilToFloat(Widest));
		}
	}
	ApplyLayout(View);
}

// Sets the texts, the back button and the player badge from the traits. It must run before
// ArrangeSearchEntry, whose measuring uses the title and the badge as they are left here.
void UNorvaSettingsCoreUICategoryScreen::UpdateHeader(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	const FText SearchTitle = NSLOCTEXT("NorvaSettingsCoreUICategoryScreen", "SearchTitle", "Search");
	// The selection may be out of range, for example while there are no categories; the name is
	// then empty.
	const FText CategoryName = Categories.IsValidIndex(SelectedCategory) ? Categories[SelectedCategory].Name : FText::GetEmpty();
	// Both page styles name the open category in the title, or the search while one is on. The
	// other styles show the screen's own title there.
	const bool bPage = Traits.Header == EHeader::Page || Traits.Header == EHeader::CompactPage;
	if (TitleText)
	{
		TitleText->SetText(bPage ? (SearchState != 0 ? SearchTitle : CategoryName) : ScreenTitle);
		const bool bMuted = Traits.Header == EHeader::Overline;
		NorvaSettingsCoreUI::StyleText(TitleText, View, TitleRole(Traits.Header), bMuted ? ERole::TextMuted : ERole::Text);
		TitleText->SetJustification(bMuted ? ETextJustify::Center : ETextJustify::Left);
		SetShown(TitleText, Traits.bShowTitle, ESlateVisibility::HitTestInvisible);
	}
	RefreshRestartNotice();
	if (CategoryTitle)
	{
		CategoryTitle->SetText(SearchState != 0 ? SearchTitle : CategoryName);
		SetShown(CategoryTitle, Traits.bCategoryTitle, ESlateVisibility::HitTestInvisible);
	}
	if (TouchBackButton)
	{
		// A compact page gets the button under touch alone, while a full page has it for every
		// kind of input.
		SetShown(TouchBackButton, Traits.Header == EHeader::Page || IsUsingTouch(), ESlateVisibility::Visible);
		TouchBackButton->SetLabel(GetBackLabel());
		TouchBackButton->SetIcon(bPage ? ENorvaSettingsCoreUIIcon::ChevronLeft : ENorvaSettingsCoreUIIcon::BackArrow);
		// The button is for pointer and touch. Keeping it out of focus stops directional
		// navigation from landing on it.
		TouchBackButton->SetIsFocusable(false);
		if (Cast<UVerticalBoxSlot>(TouchBackButton->Slot))
		{
			// It hangs into the margin so that its arrow lines up with the title.
			NorvaSettingsCoreUI::SetSlotPadding(TouchBackButton, FMargin(-D * S.Space5, 0.f, 0.f, 0.f));
		}
	}
	if (PlayerBadge)
	{
		const FNorvaSettingsCoreUIThemePreview* Preview = UNorvaSettingsCoreUIThemeSubsystem::FindPreview(this);
		int32 Number = 1;
		if (Preview)
		{
			Number = Preview->PlayerSlot + 1;
		}
		else if (const ULocalPlayer* Player = GetOwningLocalPlayer())
		{
			const UGameInstance* Game = Player->GetGameInstance();
			// Find gives -1 for a player that is not in the list, which the lower limit turns into
			// 0 and so into player 1. Index 1 becomes player 2.
			Number = Game ? FMath::Max(Game->GetLocalPlayers().Find(const_cast<ULocalPlayer*>(Player)), 0) + 1 : 1;
		}
		PlayerBadge->SetPlayerNumber(Number);
		// With a template this is the context stored by the running pass; without one it has to be
		// worked out here.
		const FNorvaSettingsCoreUITemplateContext Context = Template ? Template->GetContext() : BuildTemplateContext();
		const bool bBadge = Context.PlayerCount >= 2;
		SetShown(PlayerBadge, bBadge, ESlateVisibility::HitTestInvisible);
		if (bTreeBuilt && HeaderBadgePortal && FooterBadgePortal)
		{
			// The gap lies on the side facing the neighbouring parts: to the right in the footer,
			// to the left in the header. It drops to 0 with the badge hidden, and the unused
			// portal loses its padding so that it takes up no room.
			UNorvaSettingsCoreUIPortal* Used = Traits.bBadgeInFooter ? FooterBadgePortal : HeaderBadgePortal;
			UNorvaSettingsCoreUIPortal* Other = Used == FooterBadgePortal ? HeaderBadgePortal : FooterBadgePortal;
			Used->SetTarget(PlayerBadge);
			const float Gap = bBadge ? D * S.Space5 : 0.f;
			NorvaSettingsCoreUI::SetSlotPadding(Used, Used == FooterBadgePortal ? FMargin(0.f, 0.f, Gap, 0.f) : FMargin(Gap, 0.f, 0.f, 0.f));
			NorvaSettingsCoreUI::SetSlotPadding(Other, FMargin(0.f));
		}
	}
}

// Decides where the search field stands, then which widget may use the navigation's place, and
// lastly how the keyboard shares the screen. Visibility is settled before ArrangeTitleLine is
// called, because that function measures the header's parts.
void UNorvaSettingsCoreUICategoryScreen::ArrangeSearchEntry(const FNorvaSettingsCoreUIThemeView& View)
{
	using NorvaSettingsCoreUI::StyleText;
	using EForm = ENorvaSettingsCoreUISearchEntryForm;
	for (UTextBlock* Text : {SearchCount, SearchRule, SearchHint, SearchLimitLine})
	{
		StyleText(Text, View, ETextRole::Caption, ERole::TextMuted);
	}
	StyleText(SearchMessage, View, ETextRole::Body, ERole::Text);
	const bool bSearching = SearchState != 0;
	// A tree that was not built here has its parts in fixed places, so there is nothing to move,
	// just to show or hide.
	if (!bTreeBuilt)
	{
		SetShown(SearchField, bSearchAvailable, ESlateVisibility::Visible);
		SetShown(SearchEntry, bSearchAvailable && !bSearching, ESlateVisibility::Visible);
		return;
	}
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	const EForm Form = Traits.SearchEntryForm;
	UNorvaSettingsCoreUIPortal* NavPortal = FindSlotPortal(FName("Navigation"));
	UNorvaSettingsCoreUIPortal* Place = nullptr;
	bool bOffTitleLine = false;
	if (bSearchAvailable && SearchField)
	{
		// The rail item keeps its place under the header throughout. The button form has no field
		// until a search starts, and then the field takes the navigation's place. The other forms
		// keep the field in the header, except during a search without a title, when it also takes
		// the navigation's place.
		switch (Form)
		{
		case EForm::RailItem: Place = RailFieldPortal; break;
		case EForm::Button: Place = bSearching ? NavPortal : nullptr; break;
		default:
			if (!bSearching || Traits.bShowTitle)
			{
				Place = HeaderFieldPortal;
				// A switcher leaves the title line during a search, as the field stands there
				// instead.
				bOffTitleLine = bSearching && Traits.Navigation == ENorvaSettingsCoreUINavigationKind::Switcher;
			}
			else
			{
				Place = NavPortal;
			}
			break;
		}
	}
	if (Place)
	{
		Place->SetTarget(SearchField);
	}
	else if (UNorvaSettingsCoreUIPortal* Showing = UNorvaSettingsCoreUIPortal::FindPortalOf(SearchField))
	{
		Showing->SetTarget(nullptr);
	}
	// Place is tested as well as compared: with no place chosen and a missing portal, two nulls
	// would otherwise count as a match.
	const bool bInHeader = Place && Place == HeaderFieldPortal;
	// This has to come before ArrangeTitleLine, which counts and measures the actions by what is
	// visible in them.
	SetShown(HeaderFieldBox, bInHeader);
	SetShown(RailFieldPortal, Place && Place == RailFieldPortal);
	SetShown(SearchEntry, bSearchAvailable && Form == EForm::Button && !bSearching, ESlateVisibility::Visible);
	if (HeaderFieldBox)
	{
		const EWidth Width = Template ? Template->GetContext().Area.Width : EWidth::Wide;
		// At density 1.25 the field is 350 wide on narrow and tiny areas and 500 on the others.
		HeaderFieldBox->SetWidthOverride((Width == EWidth::Narrow || Width == EWidth::Tiny ? 280.f : 400.f) * D);
		NorvaSettingsCoreUI::SetSlotPadding(HeaderFieldBox, FMargin(D * S.Space4, 0.f, 0.f, 0.f));
	}
	NorvaSettingsCoreUI::SetSlotPadding(RailFieldPortal, FMargin(0.f, D * S.Space4, 0.f, 0.f));

	// ArrangeTitleLine sets the navigation portal's target itself. When the field has taken that
	// place it must be passed in here, or it would be replaced by the navigation again.
	UWidget* Line = ActiveNavigation;
	if (Place && Place == NavPortal)
	{
		Line = SearchField;
	}
	else if (bOffTitleLine)
	{
		Line = nullptr;
	}
	ArrangeTitleLine(Line, View);

	const bool bTiles = Traits.Navigation == ENorvaSettingsCoreUINavigationKind::Tiles;
	if (SearchField)
	{
		// The field takes focus where it stands among focusable entries, above the rail or the
		// tiles. In the other layouts directional navigation passes it by.
		SearchField->SetFocusable(Form == EForm::RailItem || bTiles);
		SearchField->SetSelected(SearchState == 2 && Form == EForm::RailItem);
	}
	if (SearchEntry)
	{
		SearchEntry->SetIsFocusable(bTiles);
	}
	if (RailList)
	{
		// Null takes the link away again, so that the rail does not lead to a field that is no
		// longer there.
		RailList->SetTopNeighbour(bSearchAvailable && Form == EForm::RailItem ? SearchField : nullptr);
	}
	if (HubTiles)
	{
		// The tiles lead up to whichever search part the form shows: the button in the button
		// form, the field in the others.
		UWidget* Top = Form == EForm::Button ? static_cast<UWidget*>(SearchEntry) : static_cast<UWidget*>(SearchField);
		HubTiles->SetTopNeighbour(bSearchAvailable && bTiles ? Top : nullptr);
	}

	const FNorvaSettingsCoreUIArea Area = Template ? Template->GetContext().Area : FNorvaSettingsCoreUIArea();
	if (Keyboard)
	{
		Keyboard->SetAvailableWidth(Traits.FooterWidth);
		Keyboard->SetCompact(Area.Height == EHeight::Tiny);
	}
	if (ContentKeyboardPortal)
	{
		// A template with its own keyboard slot got the keyboard in CreateTemplate, so this portal
		// must then stay empty.
		const bool bInContent = Keyboard && bKeyboardShown && !(Template && Template->HasNamedSlot(FName("Keyboard")));
		ContentKeyboardPortal->SetTarget(bInContent ? Keyboard : nullptr);
		SetShown(ContentKeyboardPortal, bInContent);
	}
	// Small screens give the open keyboard the footer's room, and the list's on the smallest.
	const bool bTinyHeight = Area.Height == EHeight::Tiny;
	SetShown(FooterBar, !(bKeyboardShown && (bTinyHeight || (Area.Height != EHeight::Tall && Area.Width == EWidth::Narrow))));
	// The panel is shown as Visible, not with the default, so that it can be hit by the pointer
	// itself.
	SetShown(ListPanel, !(bKeyboardShown && bTinyHeight), ESlateVisibility::Visible);
}

// Measures what a title line holding these parts would need, without moving anything. OutWidth is
// the room there is, and 0 means unknown. OutParts covers the actions, the navigation and the
// badge with their gaps; OutTitleAndParts adds the title. The notice is given apart, so that
// callers can weigh the line with and without it.
void UNorvaSettingsCoreUICategoryScreen::MeasureTitleLine(UWidget* Navigation, bool bWithActions, const FNorvaSettingsCoreUIThemeView& View,
	float& OutWidth, float& OutNotice, float& OutTitleAndParts, float& OutParts) const
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	// Templates that give no header width are measured by the width of the footer.
	OutWidth = TitleText ? (Traits.HeaderWidth > 0.f ? Traits.HeaderWidth : Traits.FooterWidth) : 0.f;
	OutParts = 0.f;
	if (bWithActions && HeaderActions)
	{
		OutParts += DesiredWidth(HeaderActions) + D * S.Space4;
	}
	if (Navigation)
	{
		OutParts += DesiredWidth(Navigation) + D * S.Space4;
	}
	// A badge that is hidden or shown in the footer takes no room on this line.
	if (PlayerBadge && !Traits.bBadgeInFooter && !IsOut(PlayerBadge))
	{
		OutParts += DesiredWidth(PlayerBadge) + D * S.Space5;
	}
	float Title = 0.f;
	if (TitleText)
	{
		const FSlateFontInfo Font = View.GetFont(TitleRole(Traits.Header));
		Title = NorvaSettingsCoreUI::MeasureTextWidth(TitleText->GetText(), Font);
		if (Navigation)
		{
			// A page title shows the category's name: room for the longest.
			for (const FNorvaSettingsCoreUICategory& Category : Categories)
			{
				// Measuring the longest name keeps the navigation in one place while the player
				// pages through the categories. With names 120 and 310 wide, 310 is used for both.
				Title = FMath::Max(Title, NorvaSettingsCoreUI::MeasureTextWidth(Category.Name, Font));
			}
		}
	}
	OutTitleAndParts = Title + OutParts;
	OutNotice = 0.f;
	// The notice is measured whether or not it is showing, as long as a restart may be needed at
	// all. Otherwise its width is 0.
	if (MayNeedRestart() && NoticeText && NoticeIcon)
	{
		OutNotice = NorvaSettingsCoreUI::MeasureTextWidth(NoticeText->GetText(), View.GetFont(ETextRole::Caption)) + DesiredWidth(NoticeIcon)
			+ D * (S.Space4 + S.Space2);
	}
}

// Puts the given widget in one of three places: the template's navigation slot, the title line, or
// a line of its own below the title. The other places are emptied. It also places the actions and
// decides whether room for the restart notice can be kept. The widget may be the search field, or
// null for none.
void UNorvaSettingsCoreUICategoryScreen::ArrangeTitleLine(UWidget* Navigation, const FNorvaSettingsCoreUIThemeView& View)
{
	UNorvaSettingsCoreUIPortal* NavPortal = FindSlotPortal(FName("Navigation"));
	// Without the parts for a title line the navigation can go to the template's slot and nowhere
	// else.
	if (!NavigationLine || !NavigationLineContent || !NavigationLineActions || !HeaderActionsPortal || !HeaderActions)
	{
		if (NavPortal && NavPortal->GetTarget() != Navigation)
		{
			NavPortal->SetTarget(Navigation);
		}
		return;
	}
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& S = View.GetSizes();
	bool bActions = false;
	for (UWidget* Child : HeaderActions->GetAllChildren())
	{
		bActions = bActions || (Child && Child->GetVisibility() != ESlateVisibility::Collapsed);
	}
	// Beside a rail the actions get their own line in the header, so they are left out of the
	// title line's width below.
	const bool bActionsLine = Traits.Navigation == ENorvaSettingsCoreUINavigationKind::Rail && HeaderActionsLine;
	auto EmptyLine = [](UNorvaSettingsCoreUIPortal* Portal)
	{
		if (Portal)
		{
			Portal->SetTarget(nullptr);
			Portal->SetVisibility(ESlateVisibility::Collapsed);
		}
	};

	// No title, actions and a navigation widget: they share the navigation's place.
	if (!Traits.bShowTitle && bActions && !bActionsLine && Navigation && Navigation != SearchField && NavPortal)
	{
		// The search field is kept out of this case: when it holds the navigation's place it has
		// the slot to itself.
		NavPortal->SetTarget(NavigationLine);
		NavigationLineContent->SetTarget(Navigation);
		NavigationLineActions->SetTarget(HeaderActions);
		NorvaSettingsCoreUI::SetSlotPadding(NavigationLineActions, FMargin(D * S.Space4, 0.f, 0.f, 0.f));
		if (HeaderNavigationPortal)
		{
			HeaderNavigationPortal->SetTarget(nullptr);
		}
		EmptyLine(HeaderNavigationLine);
		EmptyLine(HeaderActionsLine);
		return;
	}

	enum class EPlace : uint8
	{
		None,
		Slot,
		TitleLine,
		LineBelow,
	};
	EPlace Place = EPlace::None;
	// Starts from the current value, because a title line without navigation, or without a line
	// below it, is not measured and must leave the setting as it is.
	bool bReserve = bReserveNoticeSpace;
	float W = 0.f, Notice = 0.f, TitleAndParts = 0.f, Parts = 0.f;
	if (Traits.bNavigationOnTitleLine && Traits.bShowTitle && HeaderNavigationPortal)
	{
		if (Navigation && HeaderNavigationLine)
		{
			MeasureTitleLine(Navigation, bActions, View, W, Notice, TitleAndParts, Parts);
			bool bFits = true;
			bReserve = true;
			if (W > 0.f)
			{
				// A compact page lets its title be cut short, so just the other parts have to fit.
				// The other styles need the whole title.
				const float Needed = Traits.Header == EHeader::CompactPage ? Parts : TitleAndParts;
				// Half a unit is allowed for rounding. Take 1200 of room, parts of 750, a title of
				// 300 and a notice of 200: 1050 fits, but with the notice showing 1250 does not,
				// and the navigation moves below. On a compact page 950 still fits.
				bFits = W + 0.5f >= (bRestartNoticeShown ? Notice : 0.f) + Needed;
				// Unlike the test above, this one counts the notice even while it is hidden: it
				// asks whether the notice could appear without pushing anything away.
				bReserve = W + 0.5f >= Notice + TitleAndParts;
			}
			Place = bFits ? EPlace::TitleLine : EPlace::LineBelow;
		}
		else if (Navigation)
		{
			Place = EPlace::TitleLine;
		}
	}
	else
	{
		Place = Navigation ? EPlace::Slot : EPlace::None;
		bReserve = true;
		if (MayNeedRestart())
		{
			MeasureTitleLine(nullptr, bActions && !bActionsLine, View, W, Notice, TitleAndParts, Parts);
			// An unknown width counts as enough room.
			bReserve = W <= 0.f || W + 0.5f >= Notice + TitleAndParts;
		}
	}
	if (bReserve != bReserveNoticeSpace)
	{
		bReserveNoticeSpace = bReserve;
		RefreshNoticeVisibility();
	}

	// An earlier pass may have put the navigation in the shared row. It is released here before
	// one of the other places takes it.
	NavigationLineContent->SetTarget(nullptr);
	if (HeaderNavigationPortal)
	{
		HeaderNavigationPortal->SetTarget(Place == EPlace::TitleLine ? Navigation : nullptr);
		NorvaSettingsCoreUI::SetSlotPadding(HeaderNavigationPortal, FMargin(Place == EPlace::TitleLine ? D * S.Space4 : 0.f, 0.f, 0.f, 0.f));
	}
	if (HeaderNavigationLine)
	{
		const bool bBelow = Place == EPlace::LineBelow;
		HeaderNavigationLine->SetTarget(bBelow ? Navigation : nullptr);
		SetShown(HeaderNavigationLine, bBelow);
		// The right margin keeps the line clear of the preview column: its width plus one gap, or
		// 0 without that column.
		NorvaSettingsCoreUI::SetSlotPadding(
			HeaderNavigationLine, FMargin(0.f, D * S.Space2, Traits.bPreviewColumn ? D * S.Space5 + Traits.PreviewWidth : 0.f, 0.f));
	}
	if (bActionsLine)
	{
		HeaderActionsLine->SetTarget(HeaderActions);
		SetShown(HeaderActionsLine, true);
		// The gap above is needed only between a title and actions that really show; otherwise the
		// line would leave empty space.
		NorvaSettingsCoreUI::SetSlotPadding(HeaderActionsLine, FMargin(0.f, bActions && Traits.bShowTitle ? D * S.Space4 : 0.f, 0.f, 0.f));
	}
	else
	{
		EmptyLine(HeaderActionsLine);
		// Brings the actions back to the title row when an earlier layout had them on their own
		// line or in the shared row.
		HeaderActionsPortal->SetTarget(HeaderActions);
	}
	if (NavPortal)
	{
		NavPortal->SetTarget(Place == EPlace::Slot ? Navigation : nullptr);
	}
}

// Reports where the visible parts lie, in absolute coordinates. It reads the geometry of the last
// layout, so parts that Slate has not built or sized yet are left out.
void UNorvaSettingsCoreUICategoryScreen::CollectPartRects(TArray<FNorvaSettingsCoreUIScreenPartRect>& OutRects) const
{
	auto Add = [&](UWidget* Widget, uint8 Flag, bool bTextWidth)
	{
		if (!Widget || !Widget->GetCachedWidget() || !IsShownOnScreen(Widget, this))
		{
			return;
		}
		const FGeometry& Geometry = Widget->GetCachedGeometry();
		const FVector2D TopLeft = Geometry.GetAbsolutePosition();
		FVector2D Size = Geometry.GetAbsoluteSize();
		if (bTextWidth)
		{
			// Only the part that holds letters.
			const double Local = Geometry.GetLocalSize().X;
			// The desired width is in local units and the rectangle in absolute ones. A text 800
			// wide locally and 1200 absolutely has scale 1.5, so letters 200 wide count as 300. A
			// local width of 0 would divide by zero, hence the 1.
			const double Scale = Local > 0.0 ? Size.X / Local : 1.0;
			Size.X = FMath::Min(Size.X, Widget->GetDesiredSize().X * Scale);
		}
		if (Size.X <= 0.0 || Size.Y <= 0.0)
		{
			return;
		}
		FNorvaSettingsCoreUIScreenPartRect Part;
		Part.Rect = FSlateRect(TopLeft, TopLeft + Size);
		Part.Flags = Flag;
		OutRects.Add(Part);
	};
	Add(TouchBackButton, 1, false);
	Add(TitleText, 1, true);
	Add(NoticeIcon, 1, false);
	Add(NoticeText, 1, true);
	Add(HeaderActions, 1, false);
	Add(SearchField, 1, false);
	// In the footer the badge lies inside the footer bar's rectangle, so it is listed on its own
	// in the header alone.
	if (PlayerBadge && HeaderBadgePortal && HeaderBadgePortal->GetTarget() == PlayerBadge)
	{
		Add(PlayerBadge, 1, false);
	}
	// The tiles get flag 0, like the template's own parts below; any other navigation gets the
	// flag of the header's parts.
	Add(ActiveNavigation, ActiveNavigation && ActiveNavigation == HubTiles ? 0 : 1, false);
	Add(FooterBar, FNorvaSettingsCoreUIScreenPartRect::FooterFlag, false);
	if (Template)
	{
		TArray<UWidget*> Widgets;
		Template->CollectPartWidgets(Widgets);
		for (UWidget* Widget : Widgets)
		{
			Add(Widget, 0, false);
		}
	}
}

TOptional<FSlateRect> UNorvaSettingsCoreUICategoryScreen::GetContentRect() const
{
	// Without a template the result is unset, which callers must tell apart from an empty
	// rectangle.
	return Template ? Template->GetContentRect() : TOptional<FSlateRect>();
}

void UNorvaSettingsCoreUICategoryScreen::PlayEnterAnimation()
{
	if (Template)
	{
		// The template's animation replaces the base class's; the two do not run together.
		Template->PlayEnterAnimation();
		return;
	}
	Super::PlayEnterAnimation();
}
