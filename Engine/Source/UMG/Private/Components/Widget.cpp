/*
 * Ties UMG widgets to the Slate widgets they build, and keeps the child lists of panels.
 * TakeWidget builds on demand through RebuildWidget, then SynchronizeProperties pushes the stored
 * properties; setters store first and forward only while a Slate widget lives. Panels link slot,
 * parent and content both ways, and pass additions and removals to their Slate side through
 * OnSlotAdded and OnSlotRemoved. Releasing drops the Slate references but keeps the stored
 * properties, so a later TakeWidget can build again.
 */
#include "Components/Widget.h"

#include "Blueprint/GameViewportSubsystem.h"
#include "Blueprint/UserWidget.h"
#include "Components/PanelWidget.h"
#include "Components/SlotBase.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "Widgets/SBoxWidgets.h"

EVisibility UWidgetConvert::ConvertVisibility(ESlateVisibility Visibility)
{
	switch (Visibility)
	{
	case ESlateVisibility::Collapsed: return EVisibility::Collapsed;
	case ESlateVisibility::Hidden: return EVisibility::Hidden;
	case ESlateVisibility::HitTestInvisible: return EVisibility::HitTestInvisible;
	case ESlateVisibility::SelfHitTestInvisible: return EVisibility::SelfHitTestInvisible;
	default: return EVisibility::Visible;
	}
}

// A value that matches none of the four comparisons comes back as Visible.
ESlateVisibility UWidgetConvert::ConvertVisibility(EVisibility Visibility)
{
	if (Visibility == EVisibility::Collapsed) return ESlateVisibility::Collapsed;
	if (Visibility == EVisibility::Hidden) return ESlateVisibility::Hidden;
	if (Visibility == EVisibility::HitTestInvisible) return ESlateVisibility::HitTestInvisible;
	if (Visibility == EVisibility::SelfHitTestInvisible) return ESlateVisibility::SelfHitTestInvisible;
	return ESlateVisibility::Visible;
}

void UVisual::ReleaseSlateResources(bool) {}

void UVisual::BeginDestroy()
{
	// False releases only this object's own Slate references and leaves the content of panel slots
	// alone.
	ReleaseSlateResources(false);
	Super::BeginDestroy();
}

namespace
{
/** Nesting of TakeWidget calls that build: 1 in the outermost build of a pass. */
int32 GBuildDepth = 0;

// Visits a parent before its children. A user widget is not a panel, so the walk goes on through
// its root widget instead.
void ForWidgetAndBelow(UWidget* Widget, const TFunction<void(UWidget*)>& Visit)
{
	Visit(Widget);
	if (const UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
	{
		for (int32 Index = 0; Index < Panel->GetChildrenCount(); ++Index)
		{
			if (UWidget* Child = Panel->GetChildAt(Index))
			{
				ForWidgetAndBelow(Child, Visit);
			}
		}
	}
	else if (const UUserWidget* User = Cast<UUserWidget>(Widget))
	{
		if (UWidget* Root = User->GetRootWidget())
		{
			ForWidgetAndBelow(Root, Visit);
		}
	}
}
} // namespace

// MyWidget does not keep the Slate widget alive: the caller has to hold the returned reference,
// and once the last holder lets go the next call builds again.
TSharedRef<SWidget> UWidget::TakeWidget()
{
	TSharedPtr<SWidget> Existing = MyWidget.lock();
	if (!Existing)
	{
		++GBuildDepth;
		Existing = RebuildWidget();
		// Must be set before SynchronizeProperties, which returns early when MyWidget is empty.
		MyWidget = Existing;
		SynchronizeProperties();
		--GBuildDepth;
		// A panel with two rows builds at depth 1 and each row at depth 2. Only the panel brings
		// the count back to 0, so the walk runs once for the whole pass.
		if (GBuildDepth == 0)
		{
			// An explicit rule may name a widget that the same pass builds later (the next row of a list):
			// once the whole subtree stands, its rules find their targets' new Slate widgets.
			ForWidgetAndBelow(this, [](UWidget* Built) {
				const TSharedPtr<SWidget> Slate = Built->MyWidget.lock();
				if (Built->bHasNavigation && Slate)
				{
					Built->ApplyNavigation(*Slate);
				}
			});
		}
		// Runs on a fresh build only. For a nested widget that is before the outermost build
		// applies the navigation rules again.
		OnWidgetRebuilt();
	}
	return Existing;
}

TSharedRef<SWidget> UWidget::RebuildWidget() { return SNew(SSpacer); }

void UWidget::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	// The next TakeWidget builds a new Slate widget even if something still holds the old one.
	MyWidget.reset();
}

void UWidget::SynchronizeProperties()
{
	const TSharedPtr<SWidget> Widget = MyWidget.lock();
	if (!Widget)
	{
		return;
	}
	Widget->SetVisibility(UWidgetConvert::ConvertVisibility(Visibility));
	Widget->SetEnabled(bIsEnabled);
	Widget->SetRenderOpacity(RenderOpacity);
	Widget->SetClipping(Clipping);
	Widget->SetRenderTransformPivot(RenderTransformPivot);
	// An identity transform is sent as an unset optional, so Slate has no render transform to
	// apply.
	Widget->SetRenderTransform(RenderTransform.IsIdentity() ? TOptional<FSlateRenderTransform>()
															: TOptional<FSlateRenderTransform>(RenderTransform.ToSlateRenderTransform()));
	if (bHasNavigation)
	{
		ApplyNavigation(*Widget);
	}
}

void UWidget::SetVisibility(ESlateVisibility InVisibility)
{
	Visibility = InVisibility;
	if (const TSharedPtr<SWidget> Widget = MyWidget.lock())
	{
		Widget->SetVisibility(UWidgetConvert::ConvertVisibility(Visibility));
	}
}

void UWidget::SetIsEnabled(bool bInIsEnabled)
{
	bIsEnabled = bInIsEnabled;
	if (const TSharedPtr<SWidget> Widget = MyWidget.lock())
	{
		Widget->SetEnabled(bIsEnabled);
	}
}

void UWidget::SetClipping(EWidgetClipping InClipping)
{
	Clipping = InClipping;
	if (const TSharedPtr<SWidget> Widget = MyWidget.lock())
	{
		Widget->SetClipping(Clipping);
	}
}

void UWidget::SetRenderOpacity(float InOpacity)
{
	RenderOpacity = InOpacity;
	if (const TSharedPtr<SWidget> Widget = MyWidget.lock())
	{
		Widget->SetRenderOpacity(InOpacity);
	}
}

void UWidget::SetRenderTransform(const FWidgetTransform& InTransform)
{
	RenderTransform = InTransform;
	if (const TSharedPtr<SWidget> Widget = MyWidget.lock())
	{
		Widget->SetRenderTransform(RenderTransform.IsIdentity() ? TOptional<FSlateRenderTransform>()
																: TOptional<FSlateRenderTransform>(RenderTransform.ToSlateRenderTransform()));
	}
}

void UWidget::SetRenderScale(FVector2D Scale)
{
	// Changing a copy keeps the other parts: with an angle of 30 set, a new scale leaves the angle
	// at 30. SetRenderTransform then stores and forwards the whole.
	FWidgetTransform T = RenderTransform;
	T.Scale = Scale;
	SetRenderTransform(T);
}

void UWidget::SetRenderTranslation(FVector2D Translation)
{
	FWidgetTransform T = RenderTransform;
	T.Translation = Translation;
	SetRenderTransform(T);
}

void UWidget::SetRenderTransformAngle(float Angle)
{
	FWidgetTransform T = RenderTransform;
	T.Angle = Angle;
	SetRenderTransform(T);
}

void UWidget::SetRenderTransformPivot(FVector2D Pivot)
{
	RenderTransformPivot = Pivot;
	if (const TSharedPtr<SWidget> Widget = MyWidget.lock())
	{
		Widget->SetRenderTransformPivot(Pivot);
	}
}

FVector2D UWidget::GetDesiredSize() const
{
	const TSharedPtr<SWidget> Widget = MyWidget.lock();
	// Slate computes this size in its prepass, so it can be stale until the next one;
	// ForceLayoutPrepass runs one at once.
	return Widget ? Widget->GetDesiredSize() : FVector2D::ZeroVector;
}

void UWidget::ForceLayoutPrepass()
{
	if (const TSharedPtr<SWidget> Widget = MyWidget.lock())
	{
		Widget->SlatePrepass();
	}
}

const FGeometry& UWidget::GetCachedGeometry() const
{
	// Static because the method returns a reference, which a local geometry would not outlive.
	static const FGeometry Empty;
	const TSharedPtr<SWidget> Widget = MyWidget.lock();
	return Widget ? Widget->GetCachedGeometry() : Empty;
}

bool UWidget::IsHovered() const
{
	const TSharedPtr<SWidget> Widget = MyWidget.lock();
	return Widget && Widget->IsHovered();
}

// Tries the given controller, then the owning one, and only without either the owning local
// player. No local player gives index 0, and so does a negative controller id such as -1.
int32 UWidget::SlateUserIndexFor(APlayerController* PlayerController) const
{
	if (!PlayerController)
	{
		PlayerController = GetOwningPlayer();
	}
	const ULocalPlayer* Player = PlayerController ? PlayerController->GetLocalPlayer() : GetOwningLocalPlayer();
	return Player ? FMath::Max(0, Player->GetControllerId()) : 0;
}

void UWidget::SetFocus() { SetUserFocus(nullptr); }

void UWidget::SetUserFocus(APlayerController* PlayerController)
{
	// A user widget hands the focus on to its desired focus target (which may hand it on again).
	const UWidget* Target = this;
	// The limit ends the search when user widgets name each other in a circle. A null target or
	// the widget itself ends it sooner.
	for (int32 Hop = 0; Hop < 16; ++Hop)
	{
		const UUserWidget* AsUserWidget = Cast<UUserWidget>(Target);
		UWidget* Next = AsUserWidget ? AsUserWidget->NativeGetDesiredFocusTarget() : nullptr;
		if (!Next || Next == Target)
		{
			break;
		}
		Target = Next;
	}
	const TSharedPtr<SWidget> Widget = Target->MyWidget.lock();
	if (Widget && FSlateApplication::IsInitialized())
	{
		// The user index comes from this widget's owner, not from the target the chain ended at.
		FSlateApplication::Get().SetUserFocus(uint32(SlateUserIndexFor(PlayerController)), Widget, EFocusCause::SetDirectly);
	}
}

bool UWidget::HasKeyboardFocus() const
{
	const TSharedPtr<SWidget> Widget = MyWidget.lock();
	return Widget && Widget->HasKeyboardFocus();
}

bool UWidget::HasUserFocus(APlayerController* PlayerController) const
{
	const TSharedPtr<SWidget> Widget = MyWidget.lock();
	return Widget && Widget->HasUserFocus(SlateUserIndexFor(PlayerController)).has_value();
}

bool UWidget::HasAnyUserFocus() const
{
	const TSharedPtr<SWidget> Widget = MyWidget.lock();
	return Widget && Widget->HasAnyUserFocus().has_value();
}

bool UWidget::HasFocusedDescendants() const
{
	const TSharedPtr<SWidget> Widget = MyWidget.lock();
	return Widget && Widget->HasFocusedDescendants();
}

bool UWidget::HasUserFocusedDescendants(APlayerController* PlayerController) const
{
	const TSharedPtr<SWidget> Widget = MyWidget.lock();
	return Widget && Widget->HasUserFocusedDescendants(SlateUserIndexFor(PlayerController));
}

void UWidget::SetNavigationRuleExplicit(EUINavigation Direction, UWidget* InWidget)
{
	// The direction indexes both rule arrays, so Num and anything above it is ignored.
	if (Direction >= EUINavigation::Num)
	{
		return;
	}
	NavigationRules[size_t(Direction)] = EUINavigationRule::Explicit;
	// A null widget still leaves the rule Explicit, and ApplyNavigation then passes it without a
	// target.
	ExplicitNavigation[size_t(Direction)] = InWidget;
	bHasNavigation = true;
	if (const TSharedPtr<SWidget> Widget = MyWidget.lock())
	{
		ApplyNavigation(*Widget);
	}
}

void UWidget::SetNavigationRuleBase(EUINavigation Direction, EUINavigationRule Rule)
{
	if (Direction >= EUINavigation::Num)
	{
		return;
	}
	NavigationRules[size_t(Direction)] = Rule;
	// Clears the target of an earlier explicit rule, which ApplyNavigation would otherwise pass
	// along with the new one.
	ExplicitNavigation[size_t(Direction)] = nullptr;
	bHasNavigation = true;
	if (const TSharedPtr<SWidget> Widget = MyWidget.lock())
	{
		ApplyNavigation(*Widget);
	}
}

// Writes every direction each time, so it can be repeated freely. An explicit target that has no
// Slate widget yet is passed as null, which is why TakeWidget calls this again after the outermost
// build.
void UWidget::ApplyNavigation(SWidget& Widget)
{
	for (size_t I = 0; I < size_t(EUINavigation::Num); ++I)
	{
		TSharedPtr<SWidget> Target;
		if (UWidget* Explicit = ExplicitNavigation[I].Get())
		{
			Target = Explicit->GetCachedWidget();
		}
		Widget.SetNavigationRule(EUINavigation(I), NavigationRules[I], Target);
	}
}

UPanelWidget* UWidget::GetParent() const { return Slot ? Slot->Parent : nullptr; }

void UWidget::RemoveFromParent()
{
	// A widget in a panel leaves only that panel; the viewport is asked only when there is no
	// parent.
	if (UPanelWidget* Parent = GetParent())
	{
		Parent->RemoveChild(this);
		return;
	}
	if (UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get())
	{
		Viewport->RemoveWidget(this);
	}
}

UUserWidget* UWidget::GetTypedOuterUserWidget() const
{
	// The search starts at this widget, so a user widget finds itself.
	for (UObject* Outer = const_cast<UWidget*>(this); Outer; Outer = Outer->GetOuter())
	{
		if (UUserWidget* User = Cast<UUserWidget>(Outer))
		{
			return User;
		}
	}
	return nullptr;
}

APlayerController* UWidget::GetOwningPlayer() const
{
	const UUserWidget* User = GetTypedOuterUserWidget();
	// GetOwningPlayer is virtual: without the check against this, a user widget would call itself
	// again.
	return User && User != this ? User->GetOwningPlayer() : nullptr;
}

ULocalPlayer* UWidget::GetOwningLocalPlayer() const
{
	const UUserWidget* User = GetTypedOuterUserWidget();
	return User ? User->GetOwningLocalPlayerOfWidget() : nullptr;
}

// --- Slots and panels ---

void UPanelSlot::ReleaseSlateResources(bool bReleaseChildren)
{
	if (bReleaseChildren && Content)
	{
		Content->ReleaseSlateResources(true);
	}
}

void UPaddedPanelSlot::SetPadding(FMargin InPadding)
{
	Padding = InPadding;
	if (SlateSlot)
	{
		SlateSlot->SetPadding(Padding);
	}
}

void UPaddedPanelSlot::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
	HorizontalAlignment = InHorizontalAlignment;
	if (SlateSlot)
	{
		SlateSlot->SetHorizontalAlignment(HorizontalAlignment);
	}
}

void UPaddedPanelSlot::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)
{
	VerticalAlignment = InVerticalAlignment;
	if (SlateSlot)
	{
		SlateSlot->SetVerticalAlignment(VerticalAlignment);
	}
}

void UPaddedPanelSlot::SynchronizeProperties()
{
	if (SlateSlot)
	{
		// Padding and alignments go first, then SynchronizeSlot.
		SlateSlot->SetPadding(Padding);
		SlateSlot->SetHorizontalAlignment(HorizontalAlignment);
		SlateSlot->SetVerticalAlignment(VerticalAlignment);
		SynchronizeSlot();
	}
}

void UPaddedPanelSlot::ReleaseSlateResources(bool bReleaseChildren)
{
	// This raw pointer leads into the Slate panel, so it is dropped before anything it points to
	// can go.
	SlateSlot = nullptr;
	Super::ReleaseSlateResources(bReleaseChildren);
}

UClass* UPanelWidget::GetSlotClass() const { return UPanelSlot::StaticClass(); }

UPanelSlot* UPanelWidget::AddChild(UWidget* Content)
{
	// Checked before the content leaves its old parent, so a refusal changes nothing. A
	// single-child panel also refuses the child it already holds.
	if (!Content || Content == this || (!bCanHaveMultipleChildren && !Slots.empty()))
	{
		return nullptr;
	}
	// A child of this same panel is taken out first and ends up last.
	Content->RemoveFromParent();
	UPanelSlot* NewSlot = NewObject<UPanelSlot>(this, GetSlotClass());
	if (!NewSlot)
	{
		return nullptr;
	}
	// The links must stand before OnSlotAdded, whose slot helpers read Content to build the child.
	NewSlot->Content = Content;
	NewSlot->Parent = this;
	Content->Slot = NewSlot;
	Slots.push_back(NewSlot);
	// The panel adds the Slate slot when its Slate widget exists.
	OnSlotAdded(NewSlot);
	if (IsConstructed())
	{
		// Comes after OnSlotAdded, which sets the Slate slot that receives the padding and
		// alignments.
		NewSlot->SynchronizeProperties();
	}
	return NewSlot;
}

UPanelSlot* UPanelWidget::InsertChildAt(int32 Index, UWidget* Content)
{
	// The child is appended, then moved, so an index out of range is clamped rather than refused.
	UPanelSlot* NewSlot = AddChild(Content);
	if (NewSlot)
	{
		ShiftChild(Index, Content);
	}
	return NewSlot;
}

void UPanelWidget::ShiftChild(int32 Index, UWidget* Child)
{
	const int32 From = GetChildIndex(Child);
	if (From == INDEX_NONE)
	{
		return;
	}
	// The index is the final position. In A, B, C, shifting A to 2 erases it to leave B, C and
	// inserts at 2, giving B, C, A; an index of 9 also clamps to 2.
	const int32 To = FMath::Clamp(Index, 0, GetChildrenCount() - 1);
	if (From == To)
	{
		return;
	}
	UPanelSlot* Moved = Slots[From];
	Slots.erase(Slots.begin() + From);
	Slots.insert(Slots.begin() + To, Moved);
	if (IsConstructed())
	{
		// Slate panels only append: the live slots are laid down again in the new order.
		for (UPanelSlot* Each : Slots)
		{
			// All slots leave before the first returns, or the appended ones would land behind
			// those still waiting.
			OnSlotRemoved(Each);
		}
		for (UPanelSlot* Each : Slots)
		{
			OnSlotAdded(Each);
			// OnSlotAdded makes a fresh Slate slot, so its layout properties have to be pushed
			// again.
			Each->SynchronizeProperties();
		}
	}
}

bool UPanelWidget::RemoveChildAt(int32 Index)
{
	if (Index < 0 || Index >= GetChildrenCount())
	{
		return false;
	}
	UPanelSlot* OldSlot = Slots[size_t(Index)];
	// Erased before OnSlotRemoved, so a panel that asks for its child count there gets the
	// remaining number.
	Slots.erase(Slots.begin() + Index);
	if (IsConstructed())
	{
		// Needs the content still linked and unreleased, because RemovePanelSlot finds the Slate
		// child through the content's cached widget.
		OnSlotRemoved(OldSlot);
	}
	// The removed content lets go of its Slate widgets, as on the engine: kept, they would keep the user
	// widgets inside alive through their object widgets, and those the content, so neither could go.
	OldSlot->ReleaseSlateResources(true);
	if (OldSlot->Content)
	{
		OldSlot->Content->Slot = nullptr;
	}
	OldSlot->Parent = nullptr;
	OldSlot->Content = nullptr;
	return true;
}

// A widget that is not a child gives INDEX_NONE, which RemoveChildAt turns down with false.
bool UPanelWidget::RemoveChild(UWidget* Content) { return RemoveChildAt(GetChildIndex(Content)); }

void UPanelWidget::ClearChildren()
{
	while (!Slots.empty())
	{
		RemoveChildAt(GetChildrenCount() - 1);
	}
}

UWidget* UPanelWidget::GetChildAt(int32 Index) const
{
	return Index >= 0 && Index < GetChildrenCount() ? Slots[size_t(Index)]->Content : nullptr;
}

int32 UPanelWidget::GetChildIndex(const UWidget* Content) const
{
	// A null content skips the loop, so it never matches an empty slot.
	for (int32 I = 0; Content && I < GetChildrenCount(); ++I)
	{
		if (Slots[size_t(I)]->Content == Content)
		{
			return I;
		}
	}
	return INDEX_NONE;
}

TArray<UWidget*> UPanelWidget::GetAllChildren() const
{
	TArray<UWidget*> Out;
	for (UPanelSlot* S : Slots)
	{
		// Empty slots are left out, so positions here can differ from those GetChildAt takes.
		if (S && S->Content)
		{
			Out.push_back(S->Content);
		}
	}
	return Out;
}

void UPanelWidget::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	for (UPanelSlot* S : Slots)
	{
		if (S)
		{
			S->SynchronizeProperties();
		}
	}
}

void UPanelWidget::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	for (UPanelSlot* S : Slots)
	{
		if (S)
		{
			// Slots are told even when the children are kept, because padded slots must drop their
			// Slate pointers either way.
			S->ReleaseSlateResources(bReleaseChildren);
		}
	}
}

UPanelSlot* UContentWidget::SetContent(UWidget* Content)
{
	// Makes room first, since a single-child panel refuses a second child. Null content therefore
	// empties the widget and returns null.
	ClearChildren();
	return AddChild(Content);
}
