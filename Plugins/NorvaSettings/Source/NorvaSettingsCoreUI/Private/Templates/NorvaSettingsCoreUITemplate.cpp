/*
 * The base for the layout templates: it owns the named slots, the root tree and the steps shared
 * by each arrangement. A derived class builds its tree with the helpers here, starting with
 * BuildBody, and overrides MakeDefaultTraits and ArrangeParts. SetContext stores the context and
 * ApplyTheme brings a new theme view; both lead to Arrange, which calls ArrangeParts, places the
 * keyboard and may hide the detail while the user types. Slots that change place are parked on a
 * shelf and shown through portals. The margin and padding helpers at the end are used by the
 * layouts as well.
 */
#include "Templates/NorvaSettingsCoreUITemplate.h"

#include "Blueprint/WidgetTree.h"
#include "Components/NamedSlot.h"
#include "Components/Panels.h"
#include "Components/SafeZone.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"
#include "Widgets/NorvaSettingsCoreUIPortal.h"
#include "Widgets/NorvaSettingsCoreUIRegion.h"
#include "Widgets/NorvaSettingsCoreUIShelf.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

namespace
{
// The order must match the field list in FindSlotField, which pairs the two by index. A new slot
// needs an entry in both and a higher loop bound there.
const FName SlotNames[] = {FName("Backdrop"), FName("Header"), FName("Navigation"), FName("Content"), FName("Detail"), FName("Footer"),
	FName("Preview"), FName("Keyboard")};

void FillOverlay(UOverlaySlot* Slot)
{
	if (Slot)
	{
		Slot->SetPadding(FMargin(0.f));
		Slot->SetHorizontalAlignment(HAlign_Fill);
		Slot->SetVerticalAlignment(VAlign_Fill);
	}
}
} // namespace

UNorvaSettingsCoreUITemplate::UNorvaSettingsCoreUITemplate()
{
	// The template itself takes no pointer input, so empty areas let it through, while child
	// widgets can still be hit.
	Visibility = ESlateVisibility::SelfHitTestInvisible;
}

FName UNorvaSettingsCoreUITemplate::GetLayoutId() const
{
	return NAME_None;
}

bool UNorvaSettingsCoreUITemplate::Initialize()
{
	const bool bResult = Super::Initialize();
	// A designed tree names its slots; the fields follow the names so both kinds of tree work the same.
	if (bResult && WidgetTree)
	{
		for (const FName& Name : SlotNames)
		{
			UNamedSlot** Field = FindSlotField(Name);
			if (Field && !*Field)
			{
				*Field = WidgetTree->FindWidget<UNamedSlot>(Name);
			}
		}
	}
	return bResult;
}

// Returns the address of the field, so Initialize and MakeSlot can fill it as well as read it. An
// unknown name gives null, which callers have to check.
UNamedSlot** UNorvaSettingsCoreUITemplate::FindSlotField(FName Name)
{
	UNamedSlot** Fields[] = {&BackdropSlot, &HeaderSlot, &NavigationSlot, &ContentSlot, &DetailSlot, &FooterSlot, &PreviewSlot, &KeyboardSlot};
	for (int32 Index = 0; Index < 8; ++Index)
	{
		if (SlotNames[Index] == Name)
		{
			return Fields[Index];
		}
	}
	return nullptr;
}

// The class defaults are computed first and passed to ReceiveGetTraits, whose result is final for
// callers of this method.
FNorvaSettingsCoreUITemplateTraits UNorvaSettingsCoreUITemplate::GetTraits(const FNorvaSettingsCoreUITemplateContext& InContext) const
{
	return ReceiveGetTraits(InContext, MakeDefaultTraits(InContext));
}

void UNorvaSettingsCoreUITemplate::SetContext(const FNorvaSettingsCoreUITemplateContext& InContext)
{
	// Stored before anything else, because Arrange and ApplyBackdrop read the member and not the
	// argument.
	Context = InContext;
	if (bTreeBuilt || (WidgetTree && WidgetTree->RootWidget))
	{
		Arrange(GetThemeView());
	}
	ApplyBackdrop();
	// Comes last so that the event sees the finished arrangement. It also runs when there is no
	// tree to arrange.
	ReceiveArrange(Context);
}

// Arranges again with the last context and the given view. Unlike SetContext it does not raise
// ReceiveArrange.
void UNorvaSettingsCoreUITemplate::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	if (bTreeBuilt || (WidgetTree && WidgetTree->RootWidget))
	{
		Arrange(View);
	}
	ApplyBackdrop();
}

void UNorvaSettingsCoreUITemplate::Arrange(const FNorvaSettingsCoreUIThemeView& View)
{
	// A part hidden for typing is restored before ArrangeParts runs, so the layout's own choice of
	// visibility wins. Without this step, a part whose visibility the layout never sets would stay
	// collapsed after typing ends.
	if (UWidget* Hidden = CollapsedWidget.Get())
	{
		Hidden->SetVisibility(CollapsedVisibility);
	}
	CollapsedWidget.Reset();

	if (RegionBox)
	{
		// An aspect of zero or less in the area means that none was given, and the theme's limit
		// applies.
		RegionBox->SetMaxAspect(Context.Area.RegionAspect > 0.f ? Context.Area.RegionAspect : View.GetSizes().MaxLayoutAspect);
		RegionBox->SetFloorSize(FVector2D(640.0, 360.0));
	}
	ArrangeParts(Context, View);
	PlaceKeyboard(View);

	if (Context.bTyping && DetailSlot)
	{
		// While typing the search, the detail part gives its room to the results.
		UWidget* ToHide = DetailSlot;
		// When the detail is shown through a portal, its holder is collapsed instead of the slot,
		// which also removes the holder's width override and padding. A slot placed directly in
		// the layout is collapsed itself.
		if (UNorvaSettingsCoreUIPortal* Portal = UNorvaSettingsCoreUIPortal::FindPortalOf(DetailSlot))
		{
			if (UWidget* Holder = Portal->GetParent())
			{
				ToHide = Holder;
			}
		}
		// A part that is already collapsed is not recorded, so the next pass has nothing to
		// restore for it.
		if (ToHide->GetVisibility() != ESlateVisibility::Collapsed)
		{
			CollapsedWidget = ToHide;
			CollapsedVisibility = ToHide->GetVisibility();
			ToHide->SetVisibility(ESlateVisibility::Collapsed);
		}
	}
}

void UNorvaSettingsCoreUITemplate::PlaceKeyboard(const FNorvaSettingsCoreUIThemeView& View)
{
	if (!KeyboardSlot)
	{
		return;
	}
	const FNorvaSettingsCoreUIArea& Area = Context.Area;
	// Beside the content is used when the area is below Tall but at least Regular in width, where
	// height is scarcer than width. Everything else, including a layout without a beside holder,
	// uses the place underneath.
	const bool bBeside = Context.bKeyboard && KeyboardBesideHolder && Area.Height != ENorvaSettingsCoreUIHeightClass::Tall
		&& (Area.Width == ENorvaSettingsCoreUIWidthClass::Wide || Area.Width == ENorvaSettingsCoreUIWidthClass::Regular);
	// With no keyboard requested the slot goes to the lower portal, whose holder is collapsed
	// below, so it does not show.
	if (UNorvaSettingsCoreUIPortal* Portal = bBeside ? KeyboardBesidePortal : KeyboardUnderPortal)
	{
		Portal->SetTarget(KeyboardSlot);
	}
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	if (KeyboardUnderHolder)
	{
		KeyboardUnderHolder->SetVisibility(
			Context.bKeyboard && !bBeside ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
		NorvaSettingsCoreUI::SetSlotPadding(KeyboardUnderHolder, FMargin(0.f, D * (IsTinyArea(Area) ? Sizes.Space2 : Sizes.Space3), 0.f, 0.f));
	}
	if (KeyboardBesideHolder)
	{
		KeyboardBesideHolder->SetVisibility(bBeside ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
		NorvaSettingsCoreUI::SetSlotPadding(KeyboardBesideHolder, FMargin(D * Sizes.Space5, 0.f, 0.f, 0.f));
	}
}

void UNorvaSettingsCoreUITemplate::ApplyBackdrop()
{
	UNorvaSettingsCoreUIBackdrop* Backdrop = Cast<UNorvaSettingsCoreUIBackdrop>(FindSlotContent(FName("Backdrop")));
	if (!Backdrop)
	{
		return;
	}
	// Uses GetTraits, so the backdrop does follow changes made by ReceiveGetTraits, unlike the
	// layouts that arrange from their defaults.
	const FNorvaSettingsCoreUITemplateTraits Traits = GetTraits(Context);
	Backdrop->SetMode(Traits.Backdrop);
	// A negative extent is raised to zero.
	Backdrop->SetEdge(Context.DockSide, FMath::Max(Traits.BackdropEdgeExtent, 0.f));
}

// Looks the slot up by name and sees through a portal placed in it, so callers get the real
// widget. The result is null when the slot is absent or empty.
UWidget* UNorvaSettingsCoreUITemplate::FindSlotContent(FName Name) const
{
	UNamedSlot* Slot = WidgetTree ? WidgetTree->FindWidget<UNamedSlot>(Name) : nullptr;
	UWidget* Content = Slot ? Slot->GetContent() : nullptr;
	if (UNorvaSettingsCoreUIPortal* Portal = Cast<UNorvaSettingsCoreUIPortal>(Content))
	{
		return Portal->GetTarget();
	}
	return Content;
}

bool UNorvaSettingsCoreUITemplate::HasNamedSlot(FName Name) const
{
	return WidgetTree && WidgetTree->FindWidget<UNamedSlot>(Name);
}

// Reads the visibility left by the last PlaceKeyboard. The holder is created collapsed, so the
// answer is false before the first arrangement.
bool UNorvaSettingsCoreUITemplate::IsKeyboardBeside() const
{
	return KeyboardBesideHolder && KeyboardBesideHolder->GetVisibility() != ESlateVisibility::Collapsed;
}

void UNorvaSettingsCoreUITemplate::PlayEnterAnimation()
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const FNorvaSettingsCoreUIMotion& Motion = View.GetMotion();
	FNorvaSettingsCoreUITweens::TweenOpacity(this, 0.f, 1.f, Motion.DurationStandard, Motion.EaseEnter);
	// Positive Y is downwards, so the template rises into place: a distance of 16 at density 1.5
	// starts 24 below.
	FNorvaSettingsCoreUITweens::TweenTranslation(this, FVector2D(0.0, View.DensityScale * Motion.EnterDistance), FVector2D(0.0, 0.0),
		Motion.DurationStandard, Motion.EaseEnter);
}

UNamedSlot* UNorvaSettingsCoreUITemplate::MakeSlot(FName Name)
{
	UNamedSlot** Field = FindSlotField(Name);
	// Asking twice for a known slot returns the same widget. AddKeyboardUnder and
	// AddKeyboardBeside depend on this, as both request the keyboard slot.
	if (Field && *Field)
	{
		return *Field;
	}
	UNamedSlot* Slot = WidgetTree->ConstructWidget<UNamedSlot>(UNamedSlot::StaticClass(), Name);
	Slot->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	if (Field)
	{
		*Field = Slot;
	}
	return Slot;
}

// Needs the shelf, so BuildRootTree has to have run before.
UNamedSlot* UNorvaSettingsCoreUITemplate::ShelveSlot(FName Name)
{
	UNamedSlot* Slot = MakeSlot(Name);
	NorvaSettingsCoreUI::EnsureChild(SlotShelf, Slot);
	return Slot;
}

// The portal is built without a fixed name, since one tree holds several. A null target leaves it
// empty until SetTarget is called during arrangement.
UNorvaSettingsCoreUIPortal* UNorvaSettingsCoreUITemplate::MakePortal(USizeBox* Holder, UWidget* Target)
{
	UNorvaSettingsCoreUIPortal* Portal = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPortal>(UNorvaSettingsCoreUIPortal::StaticClass());
	if (Holder)
	{
		Holder->SetContent(Portal);
	}
	if (Target)
	{
		Portal->SetTarget(Target);
	}
	return Portal;
}

UNorvaSettingsCoreUIRegion* UNorvaSettingsCoreUITemplate::BuildRootTree()
{
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("TemplateRoot"));
	WidgetTree->RootWidget = Root;
	// Added first and outside the safe zone, so the backdrop lies behind everything and can reach
	// the screen edges, while the layout in the region stays within the safe area.
	FillOverlay(Root->AddChildToOverlay(MakeSlot(FName("Backdrop"))));
	SafeZone = WidgetTree->ConstructWidget<USafeZone>(USafeZone::StaticClass(), FName("TemplateSafeZone"));
	SafeZone->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	FillOverlay(Root->AddChildToOverlay(SafeZone));
	RegionBox = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIRegion>(UNorvaSettingsCoreUIRegion::StaticClass(), FName("TemplateRegion"));
	SafeZone->SetContent(RegionBox);
	if (UPaddedPanelSlot* RegionSlot = Cast<UPaddedPanelSlot>(RegionBox->Slot))
	{
		RegionSlot->SetPadding(FMargin(0.f));
		RegionSlot->SetHorizontalAlignment(HAlign_Fill);
		RegionSlot->SetVerticalAlignment(VAlign_Fill);
	}
	SlotShelf = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIShelf>(UNorvaSettingsCoreUIShelf::StaticClass(), FName("SlotShelf"));
	FillOverlay(Root->AddChildToOverlay(SlotShelf));
	return RegionBox;
}

UOverlay* UNorvaSettingsCoreUITemplate::BuildBody(FName BodyName)
{
	UNorvaSettingsCoreUIRegion* Region = BuildRootTree();
	UOverlay* Body = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), BodyName);
	Region->SetContent(Body);
	return Body;
}

// Centred across and stretched down: the width comes from the override that ArrangeParts sets, the
// height from the body.
USizeBox* UNorvaSettingsCoreUITemplate::AddCentredBox(UOverlay* Body, FName BoxName)
{
	USizeBox* Box = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), BoxName);
	UOverlaySlot* Slot = Body->AddChildToOverlay(Box);
	Slot->SetHorizontalAlignment(HAlign_Center);
	Slot->SetVerticalAlignment(VAlign_Fill);
	return Box;
}

void UNorvaSettingsCoreUITemplate::AddKeyboardUnder(UVerticalBox* Column)
{
	ShelveSlot(FName("Keyboard"));
	KeyboardUnderHolder = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("KeyboardUnder"));
	// Starts collapsed, so no space is taken before PlaceKeyboard has run.
	KeyboardUnderHolder->SetVisibility(ESlateVisibility::Collapsed);
	NorvaSettingsCoreUI::AddToVerticalBox(Column, KeyboardUnderHolder, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Fill);
	KeyboardUnderPortal = MakePortal(KeyboardUnderHolder, nullptr);
}

void UNorvaSettingsCoreUITemplate::AddKeyboardBeside(UHorizontalBox* Row)
{
	ShelveSlot(FName("Keyboard"));
	KeyboardBesideHolder = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("KeyboardBeside"));
	KeyboardBesideHolder->SetVisibility(ESlateVisibility::Collapsed);
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, KeyboardBesideHolder, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Center);
	KeyboardBesidePortal = MakePortal(KeyboardBesideHolder, nullptr);
}

// Both dimensions must be above zero. Layouts treat an unmeasured area as a wide one.
bool UNorvaSettingsCoreUITemplate::IsMeasured(const FNorvaSettingsCoreUIArea& Area)
{
	return Area.Size.X > 0.0 && Area.Size.Y > 0.0;
}

bool UNorvaSettingsCoreUITemplate::IsTinyArea(const FNorvaSettingsCoreUIArea& Area)
{
	return Area.Width == ENorvaSettingsCoreUIWidthClass::Tiny || Area.Height == ENorvaSettingsCoreUIHeightClass::Tiny;
}

// The smallest class is tested first, so a tiny width with a short height gets the tiny margin and
// not the compact one. The theme's margins are returned as they are, without density scaling.
FMargin UNorvaSettingsCoreUITemplate::GetScreenMargin(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View)
{
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	if (IsTinyArea(Area))
	{
		return Sizes.TinyScreenMargin;
	}
	if (Area.Height == ENorvaSettingsCoreUIHeightClass::Short || Area.Width == ENorvaSettingsCoreUIWidthClass::Narrow)
	{
		return Sizes.CompactScreenMargin;
	}
	return Sizes.ScreenMargin;
}

namespace NorvaSettingsCoreUI
{
void SetSlotPadding(UWidget* Widget, const FMargin& Padding)
{
	if (!Widget)
	{
		return;
	}
	// Padding is applied for vertical box, horizontal box and overlay parents and ignored for
	// others. With the null check above, layouts can pass optional slots, or slots a designer
	// placed elsewhere, without testing them.
	if (UPaddedPanelSlot* Slot = Cast<UPaddedPanelSlot>(Widget->Slot);
		Slot && (Slot->IsA<UVerticalBoxSlot>() || Slot->IsA<UHorizontalBoxSlot>() || Slot->IsA<UOverlaySlot>()))
	{
		Slot->SetPadding(Padding);
	}
}

// Names compare without regard to case, so "hub" also matches. An id not listed here is shown as
// its own text, untranslated.
FText GetLayoutDisplayName(FName LayoutId)
{
	if (LayoutId == FName("Tabs"))
	{
		return NSLOCTEXT("NorvaSettingsCoreUILayouts", "TabsName", "Tabs");
	}
	if (LayoutId == FName("Rail"))
	{
		return NSLOCTEXT("NorvaSettingsCoreUILayouts", "RailName", "Side Rail");
	}
	if (LayoutId == FName("Panel"))
	{
		return NSLOCTEXT("NorvaSettingsCoreUILayouts", "PanelName", "Centered Panel");
	}
	if (LayoutId == FName("Hub"))
	{
		return NSLOCTEXT("NorvaSettingsCoreUILayouts", "HubName", "Couch Hub");
	}
	if (LayoutId == FName("Drawer"))
	{
		return NSLOCTEXT("NorvaSettingsCoreUILayouts", "DrawerName", "Side Drawer");
	}
	return FText::FromName(LayoutId);
}
} // namespace NorvaSettingsCoreUI
