/*
 * Keeps one local player's stack of screens, with the top one last in the list, and the host
 * widget that carries screens and toasts. Pushes and closes change the list first and then call
 * RefreshStack, which settles visibility, input, pause, focus and the opened and closed events
 * from the list as it stands. CloseDepth holds that refresh back while a group of changes runs, so
 * it happens once at the end. Callbacks may push or close screens themselves, so the code looks up
 * the top or an index again after calling them. A host adapter decides where the host is placed.
 */
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"

#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreInputMethodTracker.h"
#include "NorvaSettingsCorePlatform.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Screens/NorvaSettingsCoreUICommonUI.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Screens/NorvaSettingsCoreUIHost.h"
#include "Screens/NorvaSettingsCoreUIInputGate.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUISharedSubsystem.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Templates/UnrealTemplate.h"
#include "UnrealClient.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsCoreUIStackSubsystem"

// Gives the narration subsystem its access to stacks through plain functions. They capture nothing
// and look up the player's stack on each call, so they cannot hold on to a stack that is gone.
void UNorvaSettingsCoreUIStackSubsystem::InstallNarrationHooks()
{
	FNorvaSettingsCoreUINarrationScreenHooks Hooks;
	Hooks.GetStackUserIndex = [](const ULocalPlayer& Player) -> TOptional<int32> {
		const UNorvaSettingsCoreUIStackSubsystem* Stack = Get(&Player);
		// An unset result tells a player without a stack apart from one whose user index is 0.
		return Stack ? TOptional<int32>(Stack->GetUserIndex()) : TOptional<int32>();
	};
	Hooks.HasTopScreen = [](const ULocalPlayer& Player) {
		const UNorvaSettingsCoreUIStackSubsystem* Stack = Get(&Player);
		return Stack && Stack->GetTopScreen() != nullptr;
	};
	Hooks.NarrateFocusFull = [](ULocalPlayer& Player) {
		const UNorvaSettingsCoreUIStackSubsystem* Stack = Get(&Player);
		if (UNorvaSettingsCoreUIScreen* Top = Stack ? Stack->GetTopScreen() : nullptr)
		{
			Top->NarrateFocusFull();
		}
	};
	UNorvaSettingsCoreUINarrationSubsystem::SetScreenHooks(Hooks);
}

UNorvaSettingsCoreUIStackSubsystem* UNorvaSettingsCoreUIStackSubsystem::Get(const ULocalPlayer* LocalPlayer)
{
	return LocalPlayer ? LocalPlayer->GetSubsystem<UNorvaSettingsCoreUIStackSubsystem>() : nullptr;
}

bool UNorvaSettingsCoreUIStackSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const ULocalPlayer* Player = Cast<ULocalPlayer>(Outer);
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	if (GameInstance && GameInstance->IsDedicatedServerInstance())
	{
		return false;
	}
	return Player && !NorvaSettingsCore::HasConcreteSubclass(GetClass());
}

// --- Lifecycle ---


void UNorvaSettingsCoreUIStackSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	ULocalPlayer* Player = GetLocalPlayer();
	// Must be decided before MakeDefaultAdapter, which reads it to choose the adapter.
	bCommonUIMode = FNorvaSettingsCoreUICommonUIBridge::IsAvailable(Player ? Player->GetGameInstance() : nullptr) &&
		FNorvaSettingsCoreUICommonUIBridge::HasRequiredNames();
	HostAdapter = MakeDefaultAdapter();

	PreLoadMapHandle = FCoreUObjectDelegates::PreLoadMapWithContext.AddUObject(this, &UNorvaSettingsCoreUIStackSubsystem::HandlePreLoadMap);
	ViewportResizedHandle = FViewport::ViewportResizedEvent.AddWeakLambda(this, [this](FViewport*, uint32) { HandleAreaEvent(); });
	if (Player && Player->ViewportClient)
	{
		// Remembered so that Deinitialize unbinds from the same client that the handles came from.
		ViewportClient = Player->ViewportClient;
		PlayerAddedHandle = Player->ViewportClient->OnPlayerAdded().AddWeakLambda(this, [this](int32) { HandleAreaEvent(); });
		PlayerRemovedHandle = Player->ViewportClient->OnPlayerRemoved().AddWeakLambda(this, [this](int32) { HandleAreaEvent(); });
	}
	if (FSlateApplication::IsInitialized())
	{
		ActivationHandle = FSlateApplication::Get().OnApplicationActivationStateChanged().AddUObject(this, &UNorvaSettingsCoreUIStackSubsystem::HandleActivation);
	}

	// Makes sure the device subsystem is initialized before the lookup below, whatever order the
	// collection would have used.
	Collection.InitializeDependency<UNorvaSettingsCoreInputDeviceSubsystem>();
	if (UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(Player))
	{
		InputStateHandle = Devices->OnInputStateChanged.AddWeakLambda(this, [this]() {
			if (Screens.Num() > 0)
			{
				ApplyStackInputState();
			}
		});
		if (bCommonUIMode && Devices->GetTracker())
		{
			// Common UI moves the cursor onto the focused widget on a gamepad; that jump is no mouse use.
			Devices->GetTracker()->SetMouseMoveFilter([](const FVector2D& Position, int32 UserIndex) {
				if (!FSlateApplication::IsInitialized())
				{
					return false;
				}
				const TSharedPtr<SWidget> Focused = FSlateApplication::Get().GetUserFocusedWidget(uint32(UserIndex));
				if (!Focused)
				{
					return false;
				}
				const FGeometry& Geometry = Focused->GetCachedGeometry();
				const FVector2D Centre = Geometry.GetAccumulatedLayoutTransform().TransformPoint(Geometry.GetLocalSize() * 0.5);
				// Both axes must be within 1.5 units of the centre. For a centre at (200, 120), a
				// move to (201, 119) counts as the jump, while (202, 120) does not. Without a
				// focused widget no move does.
				return FMath::Abs(Position.X - Centre.X) <= 1.5 && FMath::Abs(Position.Y - Centre.Y) <= 1.5;
			});
		}
	}
}

void UNorvaSettingsCoreUIStackSubsystem::Deinitialize()
{
	// Screens close first, while the host, the adapter and the shared objects still exist for
	// their callbacks and for the final refresh.
	CloseScreensDownTo(0);
	ULocalPlayer* Player = GetLocalPlayer();
	if (UNorvaSettingsCoreUISharedSubsystem* Shared = UNorvaSettingsCoreUISharedSubsystem::Get(Player ? Player->GetGameInstance() : nullptr))
	{
		if (FNorvaSettingsCoreUIInputGate* Gate = Shared->GetInputGate())
		{
			Gate->RemovePlayer(Player);
		}
		if (FNorvaSettingsCoreUIPauseKeeper* Keeper = Shared->GetPauseKeeper())
		{
			Keeper->RemovePauseRequest(this);
		}
	}
	if (UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(Player))
	{
		Devices->OnInputStateChanged.Remove(InputStateHandle);
	}
	FCoreUObjectDelegates::PreLoadMapWithContext.Remove(PreLoadMapHandle);
	FViewport::ViewportResizedEvent.Remove(ViewportResizedHandle);
	if (UGameViewportClient* Client = ViewportClient.Get())
	{
		Client->OnPlayerAdded().Remove(PlayerAddedHandle);
		Client->OnPlayerRemoved().Remove(PlayerRemovedHandle);
	}
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().OnApplicationActivationStateChanged().Remove(ActivationHandle);
	}
	ViewportClient.Reset();
	OnAllScreensClosing.Clear();
	OnGameInputBlockedChanged.Clear();
	// Closing the screens leaves the host up if toasts are showing, so it is released here. This
	// has to come before the adapter is reset, because the adapter is what takes the host down.
	ReleaseHost();
	HostAdapter.Reset();
	Super::Deinitialize();
}

TSharedPtr<FNorvaSettingsCoreUIHostAdapter> UNorvaSettingsCoreUIStackSubsystem::MakeDefaultAdapter() const
{
	if (bCommonUIMode)
	{
		return MakeShared<FNorvaSettingsCoreUICommonUIHostAdapter>();
	}
	return MakeShared<FNorvaSettingsCoreUIViewportHostAdapter>();
}

void UNorvaSettingsCoreUIStackSubsystem::HandlePreLoadMap(const FWorldContext& Context, const FString& /*MapName*/)
{
	const ULocalPlayer* Player = GetLocalPlayer();
	if (Player && Context.OwningGameInstance == Player->GetGameInstance())
	{
		CloseAllScreensAndNotify(false);
	}
}

void UNorvaSettingsCoreUIStackSubsystem::HandleAreaEvent()
{
	if (Screens.Num() > 0)
	{
		RefreshAreaSize();
	}
}

void UNorvaSettingsCoreUIStackSubsystem::HandleActivation(bool bActive)
{
	if (bActive)
	{
		// Slate focus may have moved while the application was in the background, so the top
		// screen takes it back on return.
		FocusTop();
	}
}

void UNorvaSettingsCoreUIStackSubsystem::FocusTop()
{
	if (UNorvaSettingsCoreUIScreen* Top = GetTopScreen())
	{
		Top->FocusForPlayer(Top->GetFocusTarget(), EFocusCause::SetDirectly);
	}
}

// --- Queries ---

UNorvaSettingsCoreUIScreen* UNorvaSettingsCoreUIStackSubsystem::GetTopScreen() const { return Screens.Num() > 0 ? Screens.Last().Get() : nullptr; }

TArray<UNorvaSettingsCoreUIScreen*> UNorvaSettingsCoreUIStackSubsystem::GetScreens() const
{
	TArray<UNorvaSettingsCoreUIScreen*> Result;
	for (UNorvaSettingsCoreUIScreen* Screen : Screens)
	{
		Result.Add(Screen);
	}
	return Result;
}

int32 UNorvaSettingsCoreUIStackSubsystem::GetScreenIndex(const UNorvaSettingsCoreUIScreen* Screen) const
{
	// Also serves as the test for membership: INDEX_NONE means the screen is not on the stack.
	return Screens.IndexOfByPredicate([Screen](const TObjectPtr<UNorvaSettingsCoreUIScreen>& Entry) { return Entry.Get() == Screen; });
}

int32 UNorvaSettingsCoreUIStackSubsystem::GetUserIndex() const
{
	const ULocalPlayer* Player = GetLocalPlayer();
	if (!Player || !FSlateApplication::IsInitialized())
	{
		return 0;
	}
	// Maps the controller id to a Slate user index; the two can differ. An unmapped controller
	// gives 0, as does a missing player.
	return FSlateApplication::Get().GetUserIndexForController(Player->GetControllerId()).Get(0);
}

FString UNorvaSettingsCoreUIStackSubsystem::GetRememberedSearch(FName ScreenName) const
{
	const FString* Found = RememberedSearches.Find(ScreenName);
	return Found ? *Found : FString();
}

void UNorvaSettingsCoreUIStackSubsystem::RememberSearch(FName ScreenName, const FString& SearchText)
{
	// Empty text removes the entry, so a cleared search and one never made look the same to
	// GetRememberedSearch.
	if (SearchText.IsEmpty())
	{
		RememberedSearches.Remove(ScreenName);
		return;
	}
	RememberedSearches.Add(ScreenName, SearchText);
}

void UNorvaSettingsCoreUIStackSubsystem::ForgetSearch(FName ScreenName) { RememberedSearches.Remove(ScreenName); }

// --- Creating and pushing ---

UNorvaSettingsCoreUIScreen* UNorvaSettingsCoreUIStackSubsystem::CreateScreen(TSubclassOf<UNorvaSettingsCoreUIScreen> ScreenClass)
{
	ULocalPlayer* Player = GetLocalPlayer();
	UClass* Class = ScreenClass.Get();
	if (!Player || !Class || !Class->IsChildOf(UNorvaSettingsCoreUIScreen::StaticClass()))
	{
		return nullptr;
	}
	if (Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated | CLASS_NewerVersionExists))
	{
		NorvaSettingsCore::ReportSetupProblem(Class, EMessageSeverity::Error,
			FText::Format(LOCTEXT("AbstractScreen", "{0} cannot be opened as a screen: the class is abstract or out of date."), FText::FromString(Class->GetName())),
			LOCTEXT("AbstractScreenFix", "Open a Blueprint subclass of it (or another class that is not abstract) instead."));
		return nullptr;
	}
	UNorvaSettingsCoreUIScreen* Screen = Cast<UNorvaSettingsCoreUIScreen>(NorvaSettingsCoreUI::CreateWidgetForPlayer(Class, Player));
	if (!Screen)
	{
		return nullptr;
	}
	PrepareForStack(Screen);
	return Screen;
}

// Runs again on each push, not only at creation. That gives screens made elsewhere their stack,
// and clears bClosed on a reused screen so that its next MarkClosed takes effect.
void UNorvaSettingsCoreUIStackSubsystem::PrepareForStack(UNorvaSettingsCoreUIScreen* Screen)
{
	Screen->Stack = this;
	Screen->bClosed = false;
	Screen->SetOwningPlayerIndex(GetUserIndex());
}

bool UNorvaSettingsCoreUIStackSubsystem::HasAboveGameWish() const
{
	// One such screen anywhere on the stack, even a covered one, is enough, because all screens
	// share a single host.
	return Screens.ContainsByPredicate([](const TObjectPtr<UNorvaSettingsCoreUIScreen>& Screen) { return Screen->bShowAboveGameWidgets; });
}

void UNorvaSettingsCoreUIStackSubsystem::AddScreenToLayer(UNorvaSettingsCoreUIScreen* Screen)
{
	UOverlay* Layer = Host ? Host->GetScreenLayer() : nullptr;
	if (!Layer)
	{
		return;
	}
	if (UOverlaySlot* Slot = Layer->AddChildToOverlay(Screen))
	{
		Slot->SetHorizontalAlignment(HAlign_Fill);
		Slot->SetVerticalAlignment(VAlign_Fill);
		Slot->SetPadding(FMargin(0.f));
	}
}

void UNorvaSettingsCoreUIStackSubsystem::TakeOffLayer(UNorvaSettingsCoreUIScreen* Screen)
{
	if (Host)
	{
		Host->RemoveScreen(Screen);
	}
}

void UNorvaSettingsCoreUIStackSubsystem::PushScreenInstance(UNorvaSettingsCoreUIScreen* Screen)
{
	// A null screen or one already on the stack is ignored, so callers can pass on a failed
	// CreateScreen unchecked.
	if (!Screen || GetScreenIndex(Screen) != INDEX_NONE)
	{
		return;
	}
	// The new screen's own wish is added because it is not in the list yet. Having the host before
	// touching the list means a failure leaves the stack as it was.
	if (!EnsureHost(Screen->bShowAboveGameWidgets || HasAboveGameWish()))
	{
		return;
	}
	// Has to be read before the new screen is added, or the screen would count as covering itself.
	UNorvaSettingsCoreUIScreen* Covered = GetTopScreen();
	PrepareForStack(Screen);
	Screens.Add(Screen);
	AddScreenToLayer(Screen);
	if (Covered)
	{
		Covered->OnCovered();
		Covered->ReceiveCovered();
	}
	if (UNorvaSettingsCoreUIThemeSubsystem* Theme = UNorvaSettingsCoreUIThemeSubsystem::Get())
	{
		Theme->PlayRoleSound(ENorvaSettingsCoreUISoundRole::Open, GetUserIndex(), nullptr);
	}
	OnScreenOpened.Broadcast(Screen);
	RefreshStack();
}

UNorvaSettingsCoreUIScreen* UNorvaSettingsCoreUIStackSubsystem::PushScreen(TSubclassOf<UNorvaSettingsCoreUIScreen> ScreenClass)
{
	UNorvaSettingsCoreUIScreen* Screen = CreateScreen(ScreenClass);
	PushScreenInstance(Screen);
	// The index is checked because the push may have been refused, or a callback may already have
	// closed the screen. Either way the caller gets null.
	return (Screen && GetScreenIndex(Screen) != INDEX_NONE) ? Screen : nullptr;
}

UNorvaSettingsCoreUIScreen* UNorvaSettingsCoreUIStackSubsystem::ReplaceTopScreen(TSubclassOf<UNorvaSettingsCoreUIScreen> ScreenClass)
{
	UNorvaSettingsCoreUIScreen* Screen = CreateScreen(ScreenClass);
	if (!Screen)
	{
		return nullptr;
	}
	// Raised by one so that the push below does not refresh while old and new are both on the
	// stack. From 0 it goes to 1 and is put back to 0 before the single refresh. Inside an outer
	// closing pass it stays above 0, and that pass refreshes instead.
	const int32 PreviousDepth = CloseDepth++;
	UNorvaSettingsCoreUIScreen* OldTop = GetTopScreen();
	// The new screen goes on before the old one comes off, so a refused push leaves the old top in
	// place.
	PushScreenInstance(Screen);
	if (OldTop && GetScreenIndex(Screen) != INDEX_NONE)
	{
		// Looked up afresh, since callbacks during the push may have closed the old top or moved
		// its place.
		const int32 OldIndex = GetScreenIndex(OldTop);
		if (OldIndex != INDEX_NONE)
		{
			Screens.RemoveAt(OldIndex);
			TakeOffLayer(OldTop);
			OldTop->MarkClosed();
			OnScreenClosed.Broadcast(OldTop);
		}
	}
	CloseDepth = PreviousDepth;
	RefreshStack();
	return GetScreenIndex(Screen) != INDEX_NONE ? Screen : nullptr;
}

// --- Closing ---

void UNorvaSettingsCoreUIStackSubsystem::CloseScreensDownTo(int32 Index)
{
	// An empty stack always ends here, so closing nothing causes no refresh and no events.
	if (Index < 0 || Index >= Screens.Num())
	{
		return;
	}
	// Exactly the screens at or above the index when the pass starts close: a
	// screen a listener pushes meanwhile stays, and such pushes cannot loop.
	TArray<TWeakObjectPtr<UNorvaSettingsCoreUIScreen>> ToClose;
	// Collected from the top down: with A, B, C, D and index 1 the order is D, C, B, and A stays.
	for (int32 Place = Screens.Num() - 1; Place >= Index; --Place)
	{
		ToClose.Add(Screens[Place].Get());
	}
	const int32 PreviousDepth = CloseDepth++;
	for (const TWeakObjectPtr<UNorvaSettingsCoreUIScreen>& Weak : ToClose)
	{
		UNorvaSettingsCoreUIScreen* Screen = Weak.Get();
		const int32 Place = GetScreenIndex(Screen);
		// Listeners may have closed or destroyed a later entry during this pass, so each is
		// checked again and skipped if gone.
		if (!Screen || Place == INDEX_NONE)
		{
			continue;
		}
		// Taken off the list before MarkClosed and the broadcast, so listeners see a stack without
		// it and a nested close of the same screen finds no index.
		Screens.RemoveAt(Place);
		TakeOffLayer(Screen);
		Screen->MarkClosed();
		OnScreenClosed.Broadcast(Screen);
	}
	CloseDepth = PreviousDepth;
	RefreshStack();
}

void UNorvaSettingsCoreUIStackSubsystem::CloseAllScreens() { CloseScreensDownTo(0); }

bool UNorvaSettingsCoreUIStackSubsystem::PopScreen()
{
	if (Screens.Num() == 0)
	{
		return false;
	}
	CloseScreensDownTo(Screens.Num() - 1);
	return true;
}

bool UNorvaSettingsCoreUIStackSubsystem::CloseScreen(UNorvaSettingsCoreUIScreen* Screen)
{
	const int32 Index = Screen ? GetScreenIndex(Screen) : INDEX_NONE;
	if (Index == INDEX_NONE)
	{
		return false;
	}
	CloseScreensDownTo(Index);
	return true;
}

void UNorvaSettingsCoreUIStackSubsystem::CloseAllScreensAndNotify(bool bHostLost)
{
	// Sent while the screens are still on the stack, so listeners can look at what is about to
	// close. The flag is true when the host was destructed and false before a map load.
	OnAllScreensClosing.Broadcast(bHostLost);
	CloseScreensDownTo(0);
}

bool UNorvaSettingsCoreUIStackSubsystem::HandleBack()
{
	UNorvaSettingsCoreUIScreen* Top = GetTopScreen();
	return Top && Top->HandleBack();
}

void UNorvaSettingsCoreUIStackSubsystem::SetHostAdapter(TSharedPtr<FNorvaSettingsCoreUIHostAdapter> Adapter)
{
	// The screens live in the old adapter's host, so they have to close before it is swapped.
	CloseScreensDownTo(0);
	// The host that the old adapter placed goes with it.
	ReleaseHost();
	HostAdapter = Adapter ? Adapter : MakeDefaultAdapter();
}

void UNorvaSettingsCoreUIStackSubsystem::SetHostPanel(UPanelWidget* Panel)
{
	// A null panel becomes a null adapter, which SetHostAdapter turns into the default one.
	SetHostAdapter(Panel ? TSharedPtr<FNorvaSettingsCoreUIHostAdapter>(MakeShared<FNorvaSettingsCoreUIPanelHostAdapter>(Panel)) : nullptr);
}

// --- Refreshing ---

void UNorvaSettingsCoreUIStackSubsystem::RefreshStack()
{
	// Inside a group of changes the list is only half settled. The outermost pass restores the
	// depth to 0 and then refreshes once.
	if (CloseDepth > 0)
	{
		return;
	}
	RefreshHostLayer();
	RefreshAreaSize();

	// Walks down from the top while each screen wants the one below kept visible. With A, B, C
	// where only C asks for that, it stops at B: B and C are drawn and A is collapsed.
	int32 Lowest = Screens.Num() - 1;
	while (Lowest > 0 && Screens[Lowest]->bKeepScreenBelowVisible)
	{
		--Lowest;
	}
	// An empty stack starts at -1 and is raised to 0; the loop below then has nothing to visit.
	Lowest = FMath::Max(Lowest, 0);
	bool bBlockingDrawn = false;
	for (int32 Index = 0; Index < Screens.Num(); ++Index)
	{
		UNorvaSettingsCoreUIScreen* Screen = Screens[Index];
		const bool bDrawn = Index >= Lowest;
		// SelfHitTestInvisible lets the screen's children take the pointer while its empty areas
		// let it through to whatever lies behind.
		Screen->SetVisibility(bDrawn ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
		// Only drawn screens count for the blocker. ApplyStackInputState also counts covered ones.
		bBlockingDrawn |= bDrawn && Screen->InputMode == ENorvaSettingsCoreUIScreenInput::Menu;
	}
	if (Host)
	{
		Host->bBlocking = bBlockingDrawn;
		if (UBorder* Blocker = Host->GetInputBlocker())
		{
			Blocker->SetVisibility(bBlockingDrawn ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
		}
	}
	ApplyStackInputState();
	RefreshPause();

	if (UNorvaSettingsCoreUIScreen* Top = GetTopScreen())
	{
		// A refresh that leaves the same screen on top skips the shown callbacks, the narration
		// and the focus change.
		if (Top != LastShownScreen.Get())
		{
			ShowTop(Top);
			if (GetTopScreen() != Top)
			{
				// Its shown callbacks closed it or opened another; that pass already refreshed the stack.
				return;
			}
		}
		if (!bStackOpen)
		{
			// Set before the broadcast, so a listener that pushes another screen does not announce
			// the opening twice.
			bStackOpen = true;
			OnStackOpened.Broadcast();
		}
		return;
	}
	// Forgetting the screen lets the same instance be shown properly if it is pushed again onto
	// the empty stack.
	LastShownScreen.Reset();
	ReleaseHostUnlessToasts();
	if (bStackOpen)
	{
		bStackOpen = false;
		// Comes before the broadcast, so a listener that opens a new screen already gets the
		// default adapter.
		EndCommonUIPanelHosting();
		OnStackClosed.Broadcast();
	}
}

// Brings a new top screen to life: player index, entrance, callbacks, narration, then focus. Each
// callback may close the screen or cover it, and the method stops as soon as it is no longer on
// top. LastShownScreen is set first, so a nested refresh does not show the same screen again.
void UNorvaSettingsCoreUIStackSubsystem::ShowTop(UNorvaSettingsCoreUIScreen* Top)
{
	LastShownScreen = Top;
	const int32 PlayerIndex = Top->OwningPlayerIndex;
	Top->SetOwningPlayerIndex(PlayerIndex);
	if (Top->WidgetTree)
	{
		// Themed widgets inside the screen need the index as well, and some may have joined the
		// tree since the screen was created.
		Top->WidgetTree->ForEachWidget([PlayerIndex](UWidget* Widget) {
			if (UNorvaSettingsCoreUIUserWidget* Themed = Cast<UNorvaSettingsCoreUIUserWidget>(Widget))
			{
				Themed->SetOwningPlayerIndex(PlayerIndex);
			}
		});
	}
	// Plays once per opening. A screen uncovered by a close above it appears without the entrance,
	// because MarkClosed is what clears the flag.
	if (!Top->bEnterAnimationStarted)
	{
		Top->bEnterAnimationStarted = true;
		Top->PlayEnterAnimation();
	}
	Top->OnShown();
	if (GetTopScreen() != Top)
	{
		return;
	}
	Top->ReceiveShown();
	if (GetTopScreen() != Top)
	{
		return;
	}
	// The first showing speaks the title and the focused control; coming back to the screen speaks
	// only the control.
	if (Top->bNarrated)
	{
		Top->NarrateFocus();
	}
	else
	{
		Top->bNarrated = true;
		Top->NarrateScreen();
	}
	if (GetTopScreen() == Top)
	{
		Top->FocusForPlayer(Top->GetFocusTarget(), EFocusCause::SetDirectly);
	}
}

// Ends hosting in a panel that sits inside a Common UI activatable widget: the widget is
// deactivated and later screens use the default adapter. In other cases the adapter set by the
// caller stays.
void UNorvaSettingsCoreUIStackSubsystem::EndCommonUIPanelHosting()
{
	UPanelWidget* Panel = (bCommonUIMode && HostAdapter) ? HostAdapter->GetHostPanel() : nullptr;
	UUserWidget* Activatable = Panel ? FNorvaSettingsCoreUICommonUIBridge::GetActivatableWidget(Panel) : nullptr;
	if (!Activatable)
	{
		return;
	}
	FNorvaSettingsCoreUICommonUIBridge::SetWidgetActive(Activatable, false);
	ReleaseHost();
	HostAdapter = MakeDefaultAdapter();
}

void UNorvaSettingsCoreUIStackSubsystem::ApplyStackInputState()
{
	ULocalPlayer* Player = GetLocalPlayer();
	FNorvaSettingsCoreUIStackInputState State;
	State.bAnyOpen = Screens.Num() > 0;
	// Covered screens count too, so game input stays blocked when a Menu screen lies under one
	// with another input mode. The cursor follows the top screen alone.
	State.bBlocking = Screens.ContainsByPredicate(
		[](const TObjectPtr<UNorvaSettingsCoreUIScreen>& Screen) { return Screen->InputMode == ENorvaSettingsCoreUIScreenInput::Menu; });
	State.bShowCursor = GetTopScreen() && GetTopScreen()->bShowMouseCursor;
	const UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(Player);
	State.bGamepad = Devices && Devices->GetInputMethod() == ENorvaSettingsCoreInputMethod::Gamepad;
	if (UNorvaSettingsCoreUISharedSubsystem* Shared = UNorvaSettingsCoreUISharedSubsystem::Get(Player ? Player->GetGameInstance() : nullptr))
	{
		if (FNorvaSettingsCoreUIInputGate* Gate = Shared->GetInputGate())
		{
			Gate->SetPlayerState(Player, State);
		}
	}
	if (State.bBlocking != bLastBlocking)
	{
		// Stored before the broadcast, so a listener that changes the stack compares against the
		// new value. Listeners hear only real changes, not each refresh.
		bLastBlocking = State.bBlocking;
		OnGameInputBlockedChanged.Broadcast(State.bBlocking);
	}
}

void UNorvaSettingsCoreUIStackSubsystem::RefreshPause()
{
	ULocalPlayer* Player = GetLocalPlayer();
	UNorvaSettingsCoreUISharedSubsystem* Shared = UNorvaSettingsCoreUISharedSubsystem::Get(Player ? Player->GetGameInstance() : nullptr);
	FNorvaSettingsCoreUIPauseKeeper* Keeper = Shared ? Shared->GetPauseKeeper() : nullptr;
	if (!Keeper)
	{
		return;
	}
	// Covered screens keep their pause wish, so a dialog without one does not resume the game over
	// a pausing screen.
	const bool bWantsPause = Screens.ContainsByPredicate([](const TObjectPtr<UNorvaSettingsCoreUIScreen>& Screen) { return Screen->bPauseGame; });
	APlayerController* Controller = Player ? Player->GetPlayerController(Player->GetWorld()) : nullptr;
	if (bWantsPause && Controller)
	{
		Keeper->AddPauseRequest(this, Controller);
	}
	else
	{
		// Also reached when there is no player controller, so a request is not left standing
		// without someone to pause for.
		Keeper->RemovePauseRequest(this);
	}
}

void UNorvaSettingsCoreUIStackSubsystem::RefreshAreaSize()
{
	ULocalPlayer* Player = GetLocalPlayer();
	if (!Player || !Host || !HostAdapter)
	{
		return;
	}
	// Placement is updated first, because the area size is read from the placed host.
	HostAdapter->UpdatePlacement(Host, Player);
	const FVector2D Area = HostAdapter->GetAreaSize(Host, Player);
	// GetScreens returns a copy of the list, so the callbacks may open or close screens without
	// disturbing the loop.
	for (UNorvaSettingsCoreUIScreen* Screen : GetScreens())
	{
		// Changes of up to half a unit are ignored. A width going from 1920 to 1920.4 stays
		// silent, while 1921 is stored and reported.
		if (FMath::Abs(Screen->AreaSize.X - Area.X) > 0.5 || FMath::Abs(Screen->AreaSize.Y - Area.Y) > 0.5)
		{
			Screen->AreaSize = Area;
			Screen->OnAreaChanged();
			Screen->ReceiveAreaChanged(Area);
		}
	}
}

// --- The host ---

bool UNorvaSettingsCoreUIStackSubsystem::EnsureHost(bool bAboveGame)
{
	ULocalPlayer* Player = GetLocalPlayer();
	if (!Player || !HostAdapter)
	{
		return false;
	}
	// A host still on show is kept as it is, even if bAboveGame asks for the other layer;
	// RefreshHostLayer moves it later.
	if (Host && HostAdapter->IsHostShown(Host))
	{
		return true;
	}
	if (Host)
	{
		// The old host is no longer shown. Its handles are removed before it is dropped, so that
		// its later destruction cannot close screens on the new host.
		StopListeningToHost();
		Host = nullptr;
	}
	UNorvaSettingsCoreUIHost* NewHost = Cast<UNorvaSettingsCoreUIHost>(NorvaSettingsCoreUI::CreateWidgetForPlayer(UNorvaSettingsCoreUIHost::StaticClass(), Player));
	if (!NewHost)
	{
		return false;
	}
	NewHost->Stack = this;
	NewHost->SetOwningPlayerIndex(GetUserIndex());
	NewHost->bAboveGame = bAboveGame;
	// AddHost succeeding is not enough; the host must also be on show before the stack adopts and
	// listens to it.
	if (HostAdapter->AddHost(NewHost, Player) && HostAdapter->IsHostShown(NewHost))
	{
		Host = NewHost;
		HostDestructedHandle = NewHost->OnHostDestructed.AddUObject(this, &UNorvaSettingsCoreUIStackSubsystem::HandleHostDestructed);
		if (UNorvaSettingsCoreUIToastLayer* Layer = NewHost->GetToastLayer())
		{
			ToastsEmptyHandle = Layer->OnToastsEmpty.AddUObject(this, &UNorvaSettingsCoreUIStackSubsystem::HandleToastsEmpty);
		}
		return true;
	}
	TGuardValue<bool> Detaching(bDetaching, true);
	// Undoes a placement that was only partly successful, so the rejected host does not stay
	// behind.
	HostAdapter->RemoveHost(NewHost);
	return false;
}

void UNorvaSettingsCoreUIStackSubsystem::StopListeningToHost()
{
	if (Host)
	{
		Host->OnHostDestructed.Remove(HostDestructedHandle);
		if (UNorvaSettingsCoreUIToastLayer* Layer = Host->GetToastLayer())
		{
			Layer->OnToastsEmpty.Remove(ToastsEmptyHandle);
		}
	}
	HostDestructedHandle.Reset();
	ToastsEmptyHandle.Reset();
}

void UNorvaSettingsCoreUIStackSubsystem::ReleaseHost()
{
	if (!Host)
	{
		return;
	}
	UNorvaSettingsCoreUIHost* Released = Host;
	StopListeningToHost();
	// Cleared before the adapter runs, so code called during the removal sees no host and cannot
	// release it twice.
	Host = nullptr;
	if (HostAdapter)
	{
		TGuardValue<bool> Detaching(bDetaching, true);
		HostAdapter->RemoveHost(Released);
	}
}

// Toasts may outlast the screens. The host then stays until HandleToastsEmpty releases it.
void UNorvaSettingsCoreUIStackSubsystem::ReleaseHostUnlessToasts()
{
	const UNorvaSettingsCoreUIToastLayer* Layer = Host ? Host->GetToastLayer() : nullptr;
	if (!Layer || Layer->GetToasts().Num() == 0)
	{
		ReleaseHost();
	}
}

void UNorvaSettingsCoreUIStackSubsystem::HandleToastsEmpty()
{
	// The list can be empty for a moment in the middle of a closing pass. The depth check leaves
	// the decision to the refresh that ends the pass.
	if (Screens.Num() == 0 && CloseDepth == 0)
	{
		ReleaseHost();
	}
}

UNorvaSettingsCoreUIToast* UNorvaSettingsCoreUIStackSubsystem::ShowToast(const FNorvaSettingsCoreUIToastOptions& Options)
{
	// A toast needs no open screen: the host is created here if necessary, and null is returned
	// when it cannot be placed.
	if (!EnsureHost(HasAboveGameWish()))
	{
		return nullptr;
	}
	UNorvaSettingsCoreUIToastLayer* Layer = Host->GetToastLayer();
	UNorvaSettingsCoreUIToast* Toast = Layer ? Layer->AddToast(Options) : nullptr;
	if (!Toast && Screens.Num() == 0 && CloseDepth == 0)
	{
		// A host made for this toast alone has nothing to show and no toast whose end would take it down.
		ReleaseHostUnlessToasts();
	}
	ULocalPlayer* Player = GetLocalPlayer();
	UNorvaSettingsCoreUINarrationSubsystem* Narration = Player ? UNorvaSettingsCoreUINarrationSubsystem::Get(Player) : nullptr;
	// Narration is optional, so the toast is returned without it when nothing can speak.
	if (!Toast || !Narration || !Narration->IsNarrating())
	{
		return Toast;
	}
	const FText Line = Options.Kind == ENorvaSettingsCoreUIToastKind::Warning
		? NorvaSettingsCoreUINarrationPhrases::JoinSentences({NorvaSettingsCoreUINarrationPhrases::Warning(), Options.Message})
		: NorvaSettingsCoreUINarrationPhrases::Sentence(Options.Message);
	UGameInstance* GameInstance = Player->GetGameInstance();
	const int32 PlayerIndex = GameInstance ? GameInstance->GetLocalPlayers().Find(Player) : INDEX_NONE;
	Narration->Speak(Narration->AddPlayerPrefix(Line, PlayerIndex), ENorvaSettingsCoreUINarrationClass::Notice, PlayerIndex);
	return Toast;
}

UNorvaSettingsCoreUIDialog* UNorvaSettingsCoreUIStackSubsystem::CreateDialog(const FNorvaSettingsCoreUIDialogOptions& Options)
{
	UClass* DialogClass = UNorvaSettingsCoreUIDialog::StaticClass();
	const UNorvaSettingsCoreUISettings* Settings = UNorvaSettingsCoreUISettings::Get();
	// A project may name its own dialog class. If that fails to load, the problem is reported and
	// the built-in dialog is used, so the question can still be asked.
	if (!Settings->DialogClass.IsNull())
	{
		if (UClass* Loaded = Settings->DialogClass.LoadSynchronous())
		{
			DialogClass = Loaded;
		}
		else
		{
			NorvaSettingsCoreUI::ReportMissingClass(Settings, Settings->DialogClass.ToString(),
				LOCTEXT("DialogClassField", "Plugins > Norva Settings Core UI > Dialog Class"));
		}
	}
	UNorvaSettingsCoreUIDialog* Dialog = Cast<UNorvaSettingsCoreUIDialog>(CreateScreen(DialogClass));
	if (Dialog)
	{
		// Options are set before the dialog is pushed, so they are in place when its shown
		// callbacks run.
		Dialog->SetOptions(Options);
	}
	return Dialog;
}

UNorvaSettingsCoreUIDialog* UNorvaSettingsCoreUIStackSubsystem::ShowDialog(const FNorvaSettingsCoreUIDialogOptions& Options)
{
	UNorvaSettingsCoreUIDialog* Dialog = CreateDialog(Options);
	PushScreenInstance(Dialog);
	// Null means the dialog was not created, was refused, or has already closed during the push.
	return Dialog && GetScreenIndex(Dialog) != INDEX_NONE ? Dialog : nullptr;
}

void UNorvaSettingsCoreUIStackSubsystem::HandleHostDestructed()
{
	// True while this class itself takes a host down or moves it, which must not be mistaken for
	// losing the host.
	if (bDetaching)
	{
		return;
	}
	StopListeningToHost();
	// Cleared before the screens close, so that closing them does not reach into the destructed
	// host.
	Host = nullptr;
	CloseAllScreensAndNotify(true);
}

// Moves the host to the layer the remaining screens ask for, for example back down once the last
// screen with bShowAboveGameWidgets has closed. It does nothing when the layer already fits.
void UNorvaSettingsCoreUIStackSubsystem::RefreshHostLayer()
{
	ULocalPlayer* Player = GetLocalPlayer();
	const bool bWish = HasAboveGameWish();
	if (!Host || !Player || !HostAdapter || Host->bAboveGame == bWish)
	{
		return;
	}
	// Updated before the host is added again, so the adapter sees the new wish when it places the
	// host.
	Host->bAboveGame = bWish;
	{
		// The host's Slate widgets stay alive while it changes layer.
		const TSharedPtr<SWidget> KeepAlive = Host->GetCachedWidget();
		// The stack is still listening to this host. Without the guard, a destruct event during
		// the move would reach HandleHostDestructed and close all screens.
		TGuardValue<bool> Detaching(bDetaching, true);
		HostAdapter->RemoveHost(Host);
		HostAdapter->AddHost(Host, Player);
	}
	// Taking the host out of its layer can drop keyboard focus from the widgets inside, so the top
	// screen gets it back.
	FocusTop();
}

#undef LOCTEXT_NAMESPACE
