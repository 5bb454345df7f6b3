/*
 * Runs user widgets from creation to removal from the screen. CreateWidget makes the object and
 * initialises it, filling its tree from a builder registered for its class; RebuildWidget later
 * wraps the tree's Slate content in an SObjectWidget, which forwards Slate events to the Native
 * hooks. The viewport subsystem shows a widget inside a canvas of its own and, on removal,
 * releases its Slate widgets, which destructs it. The wrapper and the user widget point at each
 * other, so a release must cut the wrapper's pointer. The bInitialized and bConstructed flags
 * decide which hooks an extension still has to receive.
 */
#include "Blueprint/UserWidget.h"

#include "Blueprint/GameViewportSubsystem.h"
#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "UObject/UnrealType.h"
#include "Slate/SObjectWidget.h"

DEFINE_LOG_CATEGORY_STATIC(LogUMG, Log, All);

namespace
{
// Builders are keyed by exact class, so a subclass does not inherit its parent's layout. The map
// is created on first use, which makes registration from another file's static initialiser work.
std::unordered_map<const UClass*, TFunction<void(UWidgetTree&)>>& DesignerTrees()
{
	static std::unordered_map<const UClass*, TFunction<void(UWidgetTree&)>> Trees;
	return Trees;
}
} // namespace

// --- Widget tree ---

UWidget* UWidgetTree::ConstructWidgetOfClass(UClass* WidgetClass, FName WidgetName)
{
	if (!WidgetClass || !WidgetClass->IsChildOf(UWidget::StaticClass()) || WidgetClass->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogUMG, Warning, "ConstructWidget: %s is not a concrete widget class.", WidgetClass ? WidgetClass->GetName().c_str() : "null");
		return nullptr;
	}
	// A user widget needs more than NewObject: CreateWidget also runs Initialize. This tree
	// becomes its outer, which is how GetOwningPlayer later finds the enclosing widget.
	if (WidgetClass->IsChildOf(UUserWidget::StaticClass()))
	{
		return CreateWidget(this, WidgetClass, WidgetName);
	}
	return NewObject<UWidget>(this, WidgetClass, WidgetName, RF_Transactional);
}

// Visits descendants depth first, each parent before its children, and leaves Widget itself to the
// caller. For a panel holding B (a panel with C) and D, the order is B, C, D. Anything that is not
// a panel ends the descent.
void UWidgetTree::ForWidgetAndChildren(UWidget* Widget, const TFunction<void(UWidget*)>& Predicate)
{
	if (UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
	{
		for (UWidget* Child : Panel->GetAllChildren())
		{
			Predicate(Child);
			ForWidgetAndChildren(Child, Predicate);
		}
	}
}

void UWidgetTree::ForEachWidget(const TFunction<void(UWidget*)>& Predicate) const
{
	if (RootWidget)
	{
		Predicate(RootWidget);
		ForWidgetAndChildren(RootWidget, Predicate);
	}
}

void UWidgetTree::GetAllWidgets(TArray<UWidget*>& Widgets) const
{
	ForEachWidget([&Widgets](UWidget* W) { Widgets.push_back(W); });
}

UWidget* UWidgetTree::FindWidget(const FName& Name) const
{
	UWidget* Found = nullptr;
	// The walk cannot stop early, so the Found check keeps the first match in visiting order if a
	// name occurs twice.
	ForEachWidget([&](UWidget* W) {
		if (!Found && W->GetFName() == Name)
		{
			Found = W;
		}
	});
	return Found;
}

// --- User widget ---

namespace
{
/**
 * As a widget blueprint's variables: each object property of the widget's class named like a widget of
 * its designer layout, of a class that widget is, refers to that widget.
 */
void BindDesignedWidgets(UUserWidget& Owner)
{
	Owner.WidgetTree->ForEachWidget([&Owner](UWidget* Widget) {
		// The cast gives null both when no property has the widget's name and when the property is
		// not an object reference.
		const FObjectProperty* Property = Widget ? CastField<FObjectProperty>(Owner.GetClass()->FindPropertyByName(Widget->GetFName())) : nullptr;
		// The class check keeps a property from pointing at a widget of an unrelated type; on a
		// mismatch the property keeps its old value.
		if (Property && Property->PropertyClass && Widget->IsA(Property->PropertyClass))
		{
			Property->SetObjectPropertyValue_InContainer(&Owner, Widget);
		}
	});
}
} // namespace

UUserWidget::UUserWidget() = default;

// A second builder for a class replaces the first, and an empty one removes the registration.
// Widgets already initialised keep their trees, because Initialize reads the map only once per
// widget.
void UUserWidget::SetDesignerTreeForClass(UClass* Class, TFunction<void(UWidgetTree&)> Builder)
{
	if (!Class)
	{
		return;
	}
	if (Builder)
	{
		DesignerTrees()[Class] = std::move(Builder);
	}
	else
	{
		DesignerTrees().erase(Class);
	}
}

bool UUserWidget::Initialize()
{
	if (bInitialized)
	{
		return false;
	}
	// Set before the builder and the hooks run, so a nested call returns false instead of building
	// the tree twice.
	bInitialized = true;
	if (!WidgetTree)
	{
		WidgetTree = NewObject<UWidgetTree>(this, FName("WidgetTree"), RF_Transient);
	}
	const auto It = DesignerTrees().find(GetClass());
	// A tree that already has a root is kept; the registered builder only fills an empty one.
	if (It != DesignerTrees().end() && !WidgetTree->RootWidget)
	{
		It->second(*WidgetTree);
		// Binding follows the builder, which creates the widgets, and precedes
		// NativeOnInitialized, so that hook can already use the bound properties.
		BindDesignedWidgets(*this);
	}
	// An extension added from one of these hooks is initialised by AddExtension, as bInitialized
	// is already true. Looping over a copy keeps it from being initialised a second time.
	for (UUserWidgetExtension* Extension : TArray<UUserWidgetExtension*>(Extensions))
	{
		if (Extension)
		{
			Extension->Initialize();
		}
	}
	NativeOnInitialized();
	return true;
}

UUserWidgetExtension* UUserWidget::AddExtension(TSubclassOf<UUserWidgetExtension> InExtensionType)
{
	UClass* ExtensionClass = InExtensionType.Get();
	if (!ExtensionClass || ExtensionClass->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogUMG, Warning, "AddExtension: %s is not a concrete extension class.", *GetNameSafe(ExtensionClass));
		return nullptr;
	}
	UUserWidgetExtension* Extension = NewObject<UUserWidgetExtension>(this, ExtensionClass);
	if (!Extension)
	{
		return nullptr;
	}
	Extensions.Add(Extension);
	// A late extension catches up with its owner: before initialisation it is only listed, after
	// it Initialize runs at once, and on a constructed widget Construct follows.
	if (bInitialized)
	{
		Extension->Initialize();
	}
	if (bConstructed)
	{
		Extension->Construct();
	}
	return Extension;
}

void UUserWidget::RemoveExtension(UUserWidgetExtension* InExtension)
{
	// Removal comes before the bConstructed test, so the extension leaves the list in either state
	// but is destructed only if the widget is constructed. Null or an extension of another widget
	// does nothing.
	if (InExtension && Extensions.RemoveSingle(InExtension) > 0 && bConstructed)
	{
		InExtension->Destruct();
	}
}

void UUserWidget::RemoveExtensions(TSubclassOf<UUserWidgetExtension> InExtensionType)
{
	// GetExtensions returns a separate array, so RemoveExtension can shrink the member list during
	// this loop.
	for (UUserWidgetExtension* Extension : GetExtensions(InExtensionType))
	{
		RemoveExtension(Extension);
	}
}

// Returns the earliest match in list order. Subclasses of the type match too, while a null type
// matches nothing.
UUserWidgetExtension* UUserWidget::GetExtension(TSubclassOf<UUserWidgetExtension> ExtensionType) const
{
	for (UUserWidgetExtension* Extension : Extensions)
	{
		if (Extension && ExtensionType.Get() && Extension->IsA(ExtensionType.Get()))
		{
			return Extension;
		}
	}
	return nullptr;
}

TArray<UUserWidgetExtension*> UUserWidget::GetExtensions(TSubclassOf<UUserWidgetExtension> ExtensionType) const
{
	TArray<UUserWidgetExtension*> Found;
	for (UUserWidgetExtension* Extension : Extensions)
	{
		if (Extension && ExtensionType.Get() && Extension->IsA(ExtensionType.Get()))
		{
			Found.Add(Extension);
		}
	}
	return Found;
}

// A copy of the list: an extension may add or remove extensions from its hook.
void UUserWidget::NativePreConstruct()
{
	for (UUserWidgetExtension* Extension : TArray<UUserWidgetExtension*>(Extensions))
	{
		if (Extension)
		{
			Extension->PreConstruct(false);
		}
	}
}

void UUserWidget::NativeConstruct()
{
	// bConstructed is already true when OnWidgetRebuilt calls this, so AddExtension constructs an
	// extension added from a hook, and the copy avoids constructing it twice. An override that
	// skips this base version leaves the extensions unconstructed.
	for (UUserWidgetExtension* Extension : TArray<UUserWidgetExtension*>(Extensions))
	{
		if (Extension)
		{
			Extension->Construct();
		}
	}
}

void UUserWidget::NativeDestruct()
{
	// ConditionalDestruct has already cleared bConstructed, so RemoveExtension called from a hook
	// does not destruct. The copy still holds the removed extension, which therefore gets its
	// Destruct once, from this loop.
	for (UUserWidgetExtension* Extension : TArray<UUserWidgetExtension*>(Extensions))
	{
		if (Extension)
		{
			Extension->Destruct();
		}
	}
}

UWidget* UUserWidget::GetWidgetFromName(const FName& Name) const { return WidgetTree ? WidgetTree->FindWidget(Name) : nullptr; }

// The found widget is compared by pointer, so a widget from another tree that merely shares a name
// clears the target instead of selecting its namesake.
void UUserWidget::SetDesiredFocusWidget(UWidget* Widget)
{
	// Only a widget of this one's own tree can be its focus target (the engine keeps it by name).
	DesiredFocusWidgetName = Widget && WidgetTree && WidgetTree->FindWidget(Widget->GetFName()) == Widget ? Widget->GetFName() : NAME_None;
}

// The name is stored unchecked and resolved on each GetDesiredFocusWidget call, so it may be set
// before the tree is filled. An unknown name then resolves to null.
void UUserWidget::SetDesiredFocusWidget(FName WidgetName) { DesiredFocusWidgetName = WidgetName; }

UWidget* UUserWidget::GetDesiredFocusWidget() const
{
	return DesiredFocusWidgetName.IsNone() ? nullptr : GetWidgetFromName(DesiredFocusWidgetName);
}

TSharedRef<SWidget> UUserWidget::RebuildWidget()
{
	// Covers a widget that was made without CreateWidget and so has no tree yet.
	if (!bInitialized)
	{
		Initialize();
	}
	// An empty tree still gets a wrapper, around the null widget, so the Native hooks receive
	// events even without content.
	TSharedRef<SWidget> Content = SNullWidget::NullWidget;
	if (UWidget* Root = GetRootWidget())
	{
		Content = Root->TakeWidget();
	}
	TSharedRef<SObjectWidget> Wrapper = std::make_shared<SObjectWidget>();
	SObjectWidget::FArguments Args;
	Args._Content = Content;
	Wrapper->SWidgetConstruct(Args);
	// Gives the wrapper its pointer back to this object, which ReleaseSlateResources has to clear
	// again.
	Wrapper->Construct(Args, this);
	return Wrapper;
}

void UUserWidget::OnWidgetRebuilt()
{
	NativePreConstruct();
	// Set between the two hooks on purpose: an extension added during NativePreConstruct waits for
	// the loop in NativeConstruct, while one added during NativeConstruct is constructed at once
	// by AddExtension.
	bConstructed = true;
	NativeConstruct();
}

void UUserWidget::ConditionalDestruct()
{
	if (bConstructed)
	{
		// Cleared before the hook runs. Both ReleaseSlateResources and the wrapper's destructor
		// come here, and the flag limits them to one NativeDestruct for each construction.
		bConstructed = false;
		NativeDestruct();
	}
}

void UUserWidget::SynchronizeProperties() { Super::SynchronizeProperties(); }

void UUserWidget::ReleaseSlateResources(bool bReleaseChildren)
{
	// MyWidget is a weak pointer, so this strong reference keeps the wrapper alive until its back
	// pointer is reset below.
	const TSharedPtr<SWidget> Wrapper = MyWidget.lock();
	// Runs before anything is released, so NativeDestruct can still reach the Slate widgets.
	ConditionalDestruct();
	Super::ReleaseSlateResources(bReleaseChildren);
	if (UWidget* Root = GetRootWidget())
	{
		Root->ReleaseSlateResources(bReleaseChildren);
	}
	if (Wrapper)
	{
		// The cast relies on RebuildWidget having returned an SObjectWidget; an override has to
		// keep to that. Once reset, a wrapper still held elsewhere forwards nothing, and its
		// destructor cannot destruct a widget that has been rebuilt since.
		std::static_pointer_cast<SObjectWidget>(Wrapper)->ResetWidget();
	}
	MyWidget.reset();
}

void UUserWidget::AddToViewport(int32 ZOrder)
{
	if (UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get())
	{
		// Starts from the slot stored for this widget, so anchors, offsets and alignment set
		// beforehand survive and only the Z order is replaced.
		FGameViewportWidgetSlot Slot = Viewport->GetWidgetSlot(this);
		Slot.ZOrder = ZOrder;
		Viewport->AddWidget(this, Slot);
	}
}

bool UUserWidget::AddToPlayerScreen(int32 ZOrder)
{
	ULocalPlayer* Player = GetOwningLocalPlayerOfWidget();
	UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	if (!Player || !Viewport)
	{
		UE_LOG(LogUMG, Warning, "AddToPlayerScreen: %s has no owning local player.", GetName().c_str());
		return false;
	}
	FGameViewportWidgetSlot Slot = Viewport->GetWidgetSlot(this);
	Slot.ZOrder = ZOrder;
	return Viewport->AddWidgetForPlayer(this, Player, Slot);
}

// Also true for a widget on a player's screen, since the subsystem does not distinguish the two
// here.
bool UUserWidget::IsInViewport() const
{
	const UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	return Viewport && Viewport->IsWidgetAdded(this);
}

void UUserWidget::RemoveFromParent()
{
	UGameViewportSubsystem* Viewport = UGameViewportSubsystem::Get();
	// A widget shown by the subsystem sits in a canvas rather than a panel, so it leaves through
	// RemoveWidget, which also releases its Slate widgets.
	if (Viewport && Viewport->IsWidgetAdded(this))
	{
		Viewport->RemoveWidget(this);
		return;
	}
	Super::RemoveFromParent();
}

// Records the local player beside the controller, so GetOwningPlayer can still find a controller
// through it once this one is gone. Null clears both and leaves ownership to the enclosing widget.
void UUserWidget::SetOwningPlayer(APlayerController* LocalPlayerController)
{
	OwningPlayer = LocalPlayerController;
	OwningLocalPlayer = LocalPlayerController ? LocalPlayerController->GetLocalPlayer() : nullptr;
}

APlayerController* UUserWidget::GetOwningPlayer() const
{
	if (APlayerController* PC = OwningPlayer.Get())
	{
		return PC;
	}
	if (ULocalPlayer* Player = OwningLocalPlayer.Get())
	{
		return Player->GetPlayerController(nullptr);
	}
	// A widget inside another user widget's tree belongs to that widget's player.
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (const UUserWidget* Parent = Cast<UUserWidget>(Outer))
		{
			// Only the nearest enclosing user widget is asked. It repeats the same search, so the
			// question climbs through nested widgets until one has an owner.
			return Parent->GetOwningPlayer();
		}
	}
	return nullptr;
}

void UUserWidget::SetOwningLocalPlayer(ULocalPlayer* LocalPlayer)
{
	OwningLocalPlayer = LocalPlayer;
	// The local player may have no controller yet; OwningPlayer is then null and GetOwningPlayer
	// asks the local player again on each call.
	OwningPlayer = LocalPlayer ? LocalPlayer->GetPlayerController(nullptr) : nullptr;
}

ULocalPlayer* UUserWidget::GetOwningLocalPlayerOfWidget() const
{
	if (ULocalPlayer* Player = OwningLocalPlayer.Get())
	{
		return Player;
	}
	// Reached when no local player is recorded; GetOwningPlayer may still find one through an
	// enclosing widget.
	const APlayerController* PC = GetOwningPlayer();
	return PC ? PC->GetLocalPlayer() : nullptr;
}

int32 UUserWidget::NativePaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId,
	const FWidgetStyle&, bool) const
{
	// Drawing nothing, it hands back the layer it was given. An override returns the highest layer
	// it used, so that later content lands above it.
	return LayerId;
}

// The default handlers from here on leave events unhandled, so Slate offers them to the next
// widget along the route; an override returns a handled reply to consume one.
FReply UUserWidget::NativeOnFocusReceived(const FGeometry&, const FFocusEvent&) { return FReply::Unhandled(); }
void UUserWidget::NativeOnFocusLost(const FFocusEvent&) {}
void UUserWidget::NativeOnAddedToFocusPath(const FFocusEvent&) {}
void UUserWidget::NativeOnRemovedFromFocusPath(const FFocusEvent&) {}
FNavigationReply UUserWidget::NativeOnNavigation(const FGeometry&, const FNavigationEvent&, const FNavigationReply& InDefaultReply)
{
	return InDefaultReply;
}
FReply UUserWidget::NativeOnKeyChar(const FGeometry&, const FCharacterEvent&) { return FReply::Unhandled(); }
FReply UUserWidget::NativeOnPreviewKeyDown(const FGeometry&, const FKeyEvent&) { return FReply::Unhandled(); }
FReply UUserWidget::NativeOnKeyDown(const FGeometry&, const FKeyEvent&) { return FReply::Unhandled(); }
FReply UUserWidget::NativeOnKeyUp(const FGeometry&, const FKeyEvent&) { return FReply::Unhandled(); }
FReply UUserWidget::NativeOnAnalogValueChanged(const FGeometry&, const FAnalogInputEvent&) { return FReply::Unhandled(); }
FReply UUserWidget::NativeOnPreviewMouseButtonDown(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply UUserWidget::NativeOnMouseButtonDown(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply UUserWidget::NativeOnMouseButtonUp(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply UUserWidget::NativeOnMouseMove(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply UUserWidget::NativeOnMouseButtonDoubleClick(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply UUserWidget::NativeOnMouseWheel(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
void UUserWidget::NativeOnMouseEnter(const FGeometry&, const FPointerEvent&) {}
void UUserWidget::NativeOnMouseLeave(const FPointerEvent&) {}
void UUserWidget::NativeOnMouseCaptureLost(const FCaptureLostEvent&) {}
FReply UUserWidget::NativeOnTouchStarted(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply UUserWidget::NativeOnTouchMoved(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply UUserWidget::NativeOnTouchEnded(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }

UUserWidget* CreateWidget(UObject* OwningObject, UClass* UserWidgetClass, FName WidgetName)
{
	if (!UserWidgetClass || !UserWidgetClass->IsChildOf(UUserWidget::StaticClass()) || UserWidgetClass->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogUMG, Error, "CreateWidget: %s is not a concrete user widget class.",
			UserWidgetClass ? UserWidgetClass->GetName().c_str() : "null");
		return nullptr;
	}
	UObject* Outer = OwningObject;
	APlayerController* Player = Cast<APlayerController>(OwningObject);
	// A world is swapped for its game instance where there is one, so the widget's outer is not
	// the world itself. Other owners, including a player controller, become the outer directly.
	if (UWorld* World = Cast<UWorld>(OwningObject))
	{
		Outer = World->GetGameInstance() ? static_cast<UObject*>(World->GetGameInstance()) : static_cast<UObject*>(World);
	}
	if (!Outer)
	{
		Outer = GetTransientPackage();
	}
	UUserWidget* Widget = NewObject<UUserWidget>(Outer, UserWidgetClass, WidgetName, RF_Transactional);
	if (!Widget)
	{
		return nullptr;
	}
	// The owner is set before Initialize, so the initialisation hooks and widgets built in the
	// tree can already ask for their player.
	if (Player)
	{
		Widget->SetOwningPlayer(Player);
	}
	Widget->Initialize();
	return Widget;
}

// --- SObjectWidget ---

SObjectWidget::~SObjectWidget()
{
	// Destructs a widget whose wrapper is dropped without ReleaseSlateResources. After ResetWidget
	// the pointer is null and nothing happens here.
	if (WidgetObject && IsValid(WidgetObject))
	{
		WidgetObject->ConditionalDestruct();
	}
}

void SObjectWidget::Construct(const FArguments& InArgs, UUserWidget* InWidgetObject)
{
	WidgetObject = InWidgetObject;
	if (InArgs._Content)
	{
		ChildSlot.AttachWidget(InArgs._Content);
	}
}

void SObjectWidget::ResetWidget() { WidgetObject = nullptr; }

// The garbage collector does not see pointers held by Slate objects, so the wrapper reports this
// one. It keeps the user widget alive until the wrapper is destroyed or reset.
void SObjectWidget::AddReferencedObjects(FReferenceCollector& Collector) { Collector.AddReferencedObject(WidgetObject); }

bool SObjectWidget::SupportsKeyboardFocus() const { return WidgetObject && WidgetObject->NativeSupportsKeyboardFocus(); }

void SObjectWidget::Tick(const FGeometry& AllottedGeometry, const double, const float InDeltaTime)
{
	if (WidgetObject)
	{
		WidgetObject->NativeTick(AllottedGeometry, InDeltaTime);
	}
}

int32 SObjectWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	// The content paints first and the user widget one layer above it. If the content reaches
	// layer 7, NativePaint receives 8; the default returns 8, and so does this function.
	const int32 MaxLayer = SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	return WidgetObject ? FMath::Max(MaxLayer,
							  WidgetObject->NativePaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, MaxLayer + 1, InWidgetStyle,
								  bParentEnabled && IsEnabled()))
						: MaxLayer;
}

FReply SObjectWidget::OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent)
{
	return WidgetObject ? WidgetObject->NativeOnFocusReceived(MyGeometry, InFocusEvent) : FReply::Unhandled();
}

void SObjectWidget::OnFocusLost(const FFocusEvent& InFocusEvent)
{
	if (WidgetObject)
	{
		WidgetObject->NativeOnFocusLost(InFocusEvent);
	}
}

void SObjectWidget::OnFocusChanging(const TArray<TWeakPtr<SWidget>>& PreviousFocusPath, const TArray<TWeakPtr<SWidget>>& NewWidgetPath,
	const FFocusEvent& InFocusEvent)
{
	if (!WidgetObject)
	{
		return;
	}
	// Matches by identity. An expired path entry locks to null and so cannot match.
	auto Contains = [this](const TArray<TWeakPtr<SWidget>>& Path) {
		for (const TWeakPtr<SWidget>& W : Path)
		{
			if (W.lock().get() == this)
			{
				return true;
			}
		}
		return false;
	};
	// Only entering or leaving the path is reported. When focus moves between two children of this
	// widget, it is in both paths and neither hook runs.
	const bool bWas = Contains(PreviousFocusPath), bIs = Contains(NewWidgetPath);
	if (!bWas && bIs)
	{
		WidgetObject->NativeOnAddedToFocusPath(InFocusEvent);
	}
	else if (bWas && !bIs)
	{
		WidgetObject->NativeOnRemovedFromFocusPath(InFocusEvent);
	}
}

FNavigationReply SObjectWidget::OnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent)
{
	// Slate's own answer is worked out first and handed to the hook, which can return it unchanged
	// or replace it.
	const FNavigationReply Default = SCompoundWidget::OnNavigation(MyGeometry, InNavigationEvent);
	return WidgetObject ? WidgetObject->NativeOnNavigation(MyGeometry, InNavigationEvent, Default) : Default;
}

// Defines one handler that passes its geometry and event to the matching Native hook, or answers
// unhandled once the wrapper has been reset. Handlers without a reply are written out separately.
#define NORVA_FORWARD_REPLY(Event, Native, EventType)                                   \
	FReply SObjectWidget::Event(const FGeometry& MyGeometry, const EventType& InEvent) \
	{                                                                                  \
		return WidgetObject ? WidgetObject->Native(MyGeometry, InEvent) : FReply::Unhandled(); \
	}
NORVA_FORWARD_REPLY(OnKeyChar, NativeOnKeyChar, FCharacterEvent)
NORVA_FORWARD_REPLY(OnPreviewKeyDown, NativeOnPreviewKeyDown, FKeyEvent)
NORVA_FORWARD_REPLY(OnKeyDown, NativeOnKeyDown, FKeyEvent)
NORVA_FORWARD_REPLY(OnKeyUp, NativeOnKeyUp, FKeyEvent)
NORVA_FORWARD_REPLY(OnAnalogValueChanged, NativeOnAnalogValueChanged, FAnalogInputEvent)
NORVA_FORWARD_REPLY(OnPreviewMouseButtonDown, NativeOnPreviewMouseButtonDown, FPointerEvent)
NORVA_FORWARD_REPLY(OnMouseButtonDown, NativeOnMouseButtonDown, FPointerEvent)
NORVA_FORWARD_REPLY(OnMouseButtonUp, NativeOnMouseButtonUp, FPointerEvent)
NORVA_FORWARD_REPLY(OnMouseMove, NativeOnMouseMove, FPointerEvent)
NORVA_FORWARD_REPLY(OnMouseButtonDoubleClick, NativeOnMouseButtonDoubleClick, FPointerEvent)
NORVA_FORWARD_REPLY(OnMouseWheel, NativeOnMouseWheel, FPointerEvent)
NORVA_FORWARD_REPLY(OnTouchStarted, NativeOnTouchStarted, FPointerEvent)
NORVA_FORWARD_REPLY(OnTouchMoved, NativeOnTouchMoved, FPointerEvent)
NORVA_FORWARD_REPLY(OnTouchEnded, NativeOnTouchEnded, FPointerEvent)
#undef NORVA_FORWARD_REPLY

void SObjectWidget::OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (WidgetObject)
	{
		WidgetObject->NativeOnMouseEnter(MyGeometry, MouseEvent);
	}
}

void SObjectWidget::OnMouseLeave(const FPointerEvent& MouseEvent)
{
	if (WidgetObject)
	{
		WidgetObject->NativeOnMouseLeave(MouseEvent);
	}
}

void SObjectWidget::OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent)
{
	if (WidgetObject)
	{
		WidgetObject->NativeOnMouseCaptureLost(CaptureLostEvent);
	}
}

// --- Viewport subsystem ---

UGameViewportSubsystem* UGameViewportSubsystem::Get() { return GEngine ? GEngine->GetEngineSubsystem<UGameViewportSubsystem>() : nullptr; }

namespace
{
UGameViewportClient* GameViewport() { return GEngine ? GEngine->GameViewport : nullptr; }

// Z order is left out because it places the whole canvas among the viewport's content;
// AttachCanvas applies it.
void ApplySlot(SConstraintCanvas::FSlot& CanvasSlot, const FGameViewportWidgetSlot& Slot)
{
	CanvasSlot.SetAnchors(Slot.Anchors);
	CanvasSlot.SetOffset(Slot.Offsets);
	CanvasSlot.SetAlignment(Slot.Alignment);
}

// Whole-view widgets go above the viewport's built-in content (the on-screen controls).
constexpr int32 ViewportZOrderOffset = 10;
} // namespace

void UGameViewportSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	WorldCleanupHandle = FWorldDelegates::OnWorldCleanup.AddUObject(this, &UGameViewportSubsystem::HandleWorldCleanup);
}

// The null test matters: an entry whose widget has been destroyed also yields null and would
// otherwise match. The result points into Widgets, so do not keep it across an addition or
// removal.
UGameViewportSubsystem::FEntry* UGameViewportSubsystem::FindEntry(const UWidget* Widget)
{
	for (FEntry& E : Widgets)
	{
		if (Widget && E.Widget.Get() == Widget)
		{
			return &E;
		}
	}
	return nullptr;
}

const UGameViewportSubsystem::FEntry* UGameViewportSubsystem::FindEntry(const UWidget* Widget) const
{
	return const_cast<UGameViewportSubsystem*>(this)->FindEntry(Widget);
}

bool UGameViewportSubsystem::AttachCanvas(UGameViewportClient& Viewport, const FEntry& Entry)
{
	const TSharedRef<SWidget> Canvas(Entry.Canvas);
	// The flag decides, not the weak Player pointer, which becomes null when the player goes and
	// would make the entry look like a whole-view one.
	if (Entry.bForPlayer)
	{
		ULocalPlayer* Player = Entry.Player.Get();
		return Player && Viewport.AddViewportWidgetForPlayer(Player, Canvas, Entry.Slot.ZOrder);
	}
	// With the offset of 10, a slot Z order of 0 is placed at 10 and one of 5 at 15. Player
	// widgets above use their Z order unshifted.
	Viewport.AddViewportWidgetContent(Canvas, Entry.Slot.ZOrder + ViewportZOrderOffset);
	return Viewport.GetWindow() != nullptr;
}

void UGameViewportSubsystem::DetachCanvas(UGameViewportClient& Viewport, const FEntry& Entry)
{
	const TSharedRef<SWidget> Canvas(Entry.Canvas);
	if (Entry.bForPlayer)
	{
		// A player already gone took its layer, and this canvas, with it.
		if (ULocalPlayer* Player = Entry.Player.Get())
		{
			Viewport.RemoveViewportWidgetForPlayer(Player, Canvas);
		}
	}
	else
	{
		Viewport.RemoveViewportWidgetContent(Canvas);
	}
}

bool UGameViewportSubsystem::AddToScreen(UWidget* Widget, ULocalPlayer* Player, const FGameViewportWidgetSlot& Slot)
{
	UGameViewportClient* Viewport = GameViewport();
	if (!Widget || !Viewport || IsWidgetAdded(Widget) || Widget->GetParent())
	{
		return false;
	}
	// Drops entries of destroyed widgets and a slot-only entry left by SetWidgetSlot, so the
	// widget ends up with a single entry. Slot refers to the caller's copy, so erasing the stored
	// one does not affect it.
	std::erase_if(Widgets, [Widget](const FEntry& E) { return !E.Widget.IsValid() || E.Widget.Get() == Widget; });
	FEntry Entry;
	Entry.Widget = Widget;
	Entry.Player = Player;
	Entry.bForPlayer = Player != nullptr;
	Entry.Slot = Slot;
	// The full-view canvas only places the widget: the pointer goes through it where the widget draws nothing.
	Entry.Canvas = SNew(SConstraintCanvas).Visibility(EVisibility::SelfHitTestInvisible);
	SConstraintCanvas::FSlot& CanvasSlot = Entry.Canvas->AddSlot();
	CanvasSlot.AttachWidget(Widget->TakeWidget());
	ApplySlot(CanvasSlot, Slot);
	if (!AttachCanvas(*Viewport, Entry))
	{
		return false;
	}
	// The removal event is bound once per viewport, with the first player widget. If the game
	// viewport has changed, the old binding is removed first, leaving one handle to manage.
	if (Player && PlayerEventsViewport.Get() != Viewport)
	{
		if (UGameViewportClient* Old = PlayerEventsViewport.Get())
		{
			Old->OnPlayerRemoved().Remove(PlayerRemovedHandle);
		}
		PlayerEventsViewport = Viewport;
		PlayerRemovedHandle = Viewport->OnPlayerRemoved().AddUObject(this, &UGameViewportSubsystem::HandlePlayerRemoved);
	}
	Widgets.push_back(std::move(Entry));
	return true;
}

bool UGameViewportSubsystem::AddWidget(UWidget* Widget, FGameViewportWidgetSlot Slot) { return AddToScreen(Widget, nullptr, Slot); }

bool UGameViewportSubsystem::AddWidgetForPlayer(UWidget* Widget, ULocalPlayer* Player, FGameViewportWidgetSlot Slot)
{
	// Null is refused here because AddToScreen takes a null player to mean the whole view.
	return Player && AddToScreen(Widget, Player, Slot);
}

void UGameViewportSubsystem::RemoveWidget(UWidget* Widget)
{
	for (size_t I = 0; I < Widgets.size(); ++I)
	{
		if (Widgets[I].Widget.Get() != Widget)
		{
			continue;
		}
		// Taken out of the array before anything else runs: releasing the widget calls its
		// destruct hooks, and those may add or remove widgets themselves.
		FEntry Entry = std::move(Widgets[I]);
		Widgets.erase(Widgets.begin() + I);
		// A slot-only entry has nothing on screen, so forgetting it is enough.
		if (!Entry.Canvas)
		{
			return;
		}
		if (UGameViewportClient* Viewport = GameViewport())
		{
			DetachCanvas(*Viewport, Entry);
		}
		// Off screen, the widget lets go of its Slate widgets and destructs.
		Entry.Canvas.reset();
		// Null if the entry's widget is already destroyed, as can happen from HandlePlayerRemoved;
		// only the entry and its canvas go then.
		if (Widget)
		{
			Widget->ReleaseSlateResources(true);
		}
		return;
	}
}

bool UGameViewportSubsystem::IsWidgetAdded(const UWidget* Widget) const
{
	const FEntry* Entry = FindEntry(Widget);
	// An entry alone does not mean the widget is shown, since SetWidgetSlot also keeps slots for
	// widgets not yet added. The canvas marks the shown ones.
	return Entry && Entry->Canvas;
}

FGameViewportWidgetSlot UGameViewportSubsystem::GetWidgetSlot(const UWidget* Widget) const
{
	const FEntry* Entry = FindEntry(Widget);
	return Entry ? Entry->Slot : FGameViewportWidgetSlot();
}

void UGameViewportSubsystem::SetWidgetSlot(UWidget* Widget, FGameViewportWidgetSlot Slot)
{
	if (!Widget)
	{
		return;
	}
	FEntry* Entry = FindEntry(Widget);
	if (!Entry)
	{
		std::erase_if(Widgets, [](const FEntry& E) { return !E.Widget.IsValid(); });
		// Remembers the slot, without a canvas, for a widget that is not on screen yet.
		// AddToViewport and AddToPlayerScreen read it back through GetWidgetSlot.
		FEntry& Kept = Widgets.emplace_back();
		Kept.Widget = Widget;
		Kept.Slot = Slot;
		return;
	}
	// Compared before the stored slot is overwritten; AttachCanvas below then reads the new order
	// from the entry.
	const bool bNewZOrder = Entry->Slot.ZOrder != Slot.ZOrder;
	Entry->Slot = Slot;
	if (!Entry->Canvas)
	{
		return;
	}
	// AddToScreen gives each canvas exactly one slot, hence index 0.
	ApplySlot(Entry->Canvas->GetSlot(0), Slot);
	UGameViewportClient* Viewport = GameViewport();
	if (bNewZOrder && Viewport)
	{
		// Z order is the place among the viewport's content: the canvas moves there.
		DetachCanvas(*Viewport, *Entry);
		AttachCanvas(*Viewport, *Entry);
	}
}

ULocalPlayer* UGameViewportSubsystem::GetWidgetPlayer(const UWidget* Widget) const
{
	const FEntry* Entry = FindEntry(Widget);
	// Null for a whole-view widget, for one not on screen and for one whose player is gone.
	return Entry && Entry->Canvas ? Entry->Player.Get() : nullptr;
}

void UGameViewportSubsystem::HandleWorldCleanup(UWorld* World, bool, bool)
{
	// Collected first, because RemoveWidget erases from Widgets and would upset a loop over it.
	TArray<UWidget*> Leaving;
	for (const FEntry& E : Widgets)
	{
		UWidget* Widget = E.Widget.Get();
		if (Widget && E.Canvas && E.Slot.bAutoRemoveOnWorldRemoved && Widget->GetWorld() == World)
		{
			Leaving.push_back(Widget);
		}
	}
	for (UWidget* Widget : Leaving)
	{
		RemoveWidget(Widget);
	}
}

void UGameViewportSubsystem::HandlePlayerRemoved(int32)
{
	// The viewport dropped the player's layer with its content: those widgets are off screen.
	TArray<UWidget*> Leaving;
	for (const FEntry& E : Widgets)
	{
		const ULocalPlayer* Player = E.Player.Get();
		// A removed player can still exist as an object, so one without a valid index counts as
		// gone too.
		if (E.Canvas && E.bForPlayer && (!Player || Player->GetLocalPlayerIndex() == INDEX_NONE))
		{
			Leaving.push_back(E.Widget.Get());
		}
	}
	for (UWidget* Widget : Leaving)
	{
		RemoveWidget(Widget);
	}
}

void UGameViewportSubsystem::Deinitialize()
{
	// Both delegates are unbound before the entries go, so neither handler is called on a
	// subsystem that has shut down.
	FWorldDelegates::OnWorldCleanup.Remove(WorldCleanupHandle);
	if (UGameViewportClient* Viewport = PlayerEventsViewport.Get())
	{
		Viewport->OnPlayerRemoved().Remove(PlayerRemovedHandle);
	}
	Widgets.clear();
	Super::Deinitialize();
}
