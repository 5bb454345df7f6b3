/*
 * Shows a local player what a changed setting does in the scene, in two ways. While settings are
 * open over play in the Drawer layout, a ticker pass follows the focused setting, shows a card and
 * moves the view. In other layouts the pass only tracks values, and once the screens close it
 * turns them into a short tour of the changes, or one toast. Both ways share the focused product,
 * the current setting and its before value, so a running compare must stop before those move to
 * another setting.
 */
#include "Showpiece/NorvaLabShowpieceSubsystem.h"

#include "Camera/CameraActor.h"
#include "Components/CameraComponent.h"
#include "Dock/NorvaLabDockSubsystem.h"
#include "EngineUtils.h"
#include "EnhancedPlayerInput.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Framework/Application/IInputProcessor.h"
#include "Framework/Application/SlateApplication.h"
#include "Game/NorvaLabGameSettings.h"
#include "Game/NorvaLabPlayerController.h"
#include "HAL/PlatformTime.h"
#include "InputAction.h"
#include "Look/NorvaLabLookSubsystem.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Products/NorvaLabProduct.h"
#include "Products/NorvaLabProductSubsystem.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Showpiece/NorvaLabChangeCard.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

#define LOCTEXT_NAMESPACE "NorvaLabShowpieceSubsystem"

namespace
{
/** A focus rests this long before the view follows it. */
constexpr double RetargetSeconds = 0.5;
/** Two moves of the view are at least this far apart. */
constexpr double MoveSpacingSeconds = 1.0;
/** A press of the compare key held this long compares; a shorter one is a tap. */
constexpr double HoldSeconds = 0.3;
constexpr float BlendSeconds = 0.7f;
// A tour visits at most this many changes; the rest only add to the count named at the last stop.
constexpr int32 MaxStops = 3;
const FName DrawerLayout(TEXT("Drawer"));

// One counter for the subsystems of all local players. Each of them uses bHoldCounted so that it
// takes back only what it added.
int32& HoldCount()
{
	static int32 Count = 0;
	return Count;
}

// Shared by all local players: the step from 0 to 1 registers the input processor, and the step
// back to 0 removes it.
int32& TourCount()
{
	static int32 Count = 0;
	return Count;
}

/** Stored value texts are equal ignoring ASCII case. */
bool SameValue(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }

/** Accept and Back of the player whose tour of changes runs. */
class FNorvaLabTourProcessor : public IInputProcessor
{
public:
	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override {}
	// Returning true consumes the key before Slate routes it to widgets, so a press is swallowed
	// only when a running tour made use of it.
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override
	{
		// Without this, keeping Accept held down would run through the stops on key repeat.
		if (InKeyEvent.IsRepeat())
		{
			return false;
		}
		const EUINavigationAction Action = SlateApp.GetNavigationActionFromKey(InKeyEvent);
		if (Action != EUINavigationAction::Accept && Action != EUINavigationAction::Back)
		{
			return false;
		}
		// One processor serves all players, so the user index of the event decides whose tour
		// answers.
		UNorvaLabShowpieceSubsystem* Showpiece = UNorvaLabShowpieceSubsystem::Get(NorvaLabUI::FindLocalPlayerForUser(InKeyEvent.GetUserIndex()));
		if (!Showpiece || !Showpiece->IsTourActive())
		{
			return false;
		}
		return Action == EUINavigationAction::Accept ? Showpiece->NextStop() : Showpiece->LeaveTour();
	}
	const TCHAR* GetDebugName() const override { return TEXT("NorvaLabTour"); }
};

TSharedPtr<IInputProcessor>& TourProcessor()
{
	// Never destroyed: players torn down with the program's statics still end their tours.
	static TSharedPtr<IInputProcessor>* Processor = new TSharedPtr<IInputProcessor>();
	return *Processor;
}

/** The centre of the actor's bounds from all its components (child actors not included). */
bool GetBoundsBox(const AActor* Actor, FVector& OutOrigin, FVector& OutExtent)
{
	if (!Actor)
	{
		return false;
	}
	Actor->GetActorBounds(false, OutOrigin, OutExtent, false);
	return true;
}
} // namespace

// Leaves bActive alone: whoever ends a tour lowers that flag and releases the tour count with it.
void FNorvaLabShowpieceSnapshot::Clear()
{
	Values.Empty();
	BeforeTexts.Empty();
	Stops.Empty();
	Pass = 0;
	Index = 0;
	MoreCount = 0;
	bTracking = false;
	bKeepOnReopen = false;
	Product.Reset();
}

// --- Life ---

bool UNorvaLabShowpieceSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const ULocalPlayer* Player = Cast<ULocalPlayer>(Outer);
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	// A local player that has no game instance still gets the subsystem; only the instance of a
	// dedicated server rules it out.
	return Player && !(GameInstance && GameInstance->IsDedicatedServerInstance());
}

void UNorvaLabShowpieceSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// The stack has to be there first, since its delegate is bound below.
	Collection.InitializeDependency<UNorvaSettingsCoreUIStackSubsystem>();
	Collection.InitializeDependency<UNorvaLabDockSubsystem>();
	Presenter = NewObject<UNorvaLabChangePresenter>(this);
	Presenter->LocalPlayer = GetLocalPlayer();
	if (UNorvaSettingsCoreUIStackSubsystem* Stack = GetStack())
	{
		// Remembered so that Deinitialize unbinds from this very stack without looking it up
		// again.
		BoundStack = Stack;
		Stack->OnScreenOpened.AddUniqueDynamic(this, &UNorvaLabShowpieceSubsystem::HandleScreenOpened);
	}
}

// The ticker goes first, so no further pass can bring back what is taken down here. EndTour does
// nothing without a running tour, so a hold or compare of the live showcase is ended by the two
// calls after it.
void UNorvaLabShowpieceSubsystem::Deinitialize()
{
	if (TickerHandle.IsValid())
	{
		FTSTicker::RemoveTicker(TickerHandle);
		TickerHandle.Reset();
	}
	EndTour();
	DropHold();
	StopCompare();
	if (Presenter)
	{
		Presenter->HideCard();
		Presenter->HideToast(false);
	}
	DestroyFramingCameras();
	if (UNorvaSettingsCoreUIStackSubsystem* Stack = BoundStack.Get())
	{
		Stack->OnScreenOpened.RemoveDynamic(this, &UNorvaLabShowpieceSubsystem::HandleScreenOpened);
	}
	BoundStack.Reset();
	Super::Deinitialize();
}

// Lets go of everything tied to the old controller. The tour is taken apart here without EndTour,
// which would also ask the controller to end its showcase view.
void UNorvaLabShowpieceSubsystem::PlayerControllerChanged(APlayerController* NewPlayerController)
{
	Super::PlayerControllerChanged(NewPlayerController);
	DropHold();
	StopCompare();
	// The count may fall only once for each tour, or the tour of another player would lose the
	// shared input processor.
	if (Snapshot.bActive)
	{
		Snapshot.bActive = false;
		ReleaseTourCount();
	}
	Snapshot.Clear();
	SetDockTourFlag(false);
	bToastOpen = false;
	if (Presenter)
	{
		Presenter->HideCard();
		Presenter->HideToast(false);
		// The new controller gets widgets of its own.
		Presenter->Card = nullptr;
		Presenter->Toast = nullptr;
	}
	DestroyFramingCameras();
	PendingTarget = NextTarget = CurrentTarget = NAME_None;
	RetargetAt.Reset();
	MoveAt.Reset();
	bLiveActive = false;
	bSettingShown = false;
}

// Any screen wakes the ticker. Whether a setting is in focus is found out by the pass, which asks
// the products.
void UNorvaLabShowpieceSubsystem::HandleScreenOpened(UNorvaSettingsCoreUIScreen* Screen) { EnsureTicking(); }

void UNorvaLabShowpieceSubsystem::EnsureTicking()
{
	// A valid handle means a ticker is running already, so repeated calls never add a second one.
	if (TickerHandle.IsValid())
	{
		return;
	}
	// Held weakly, so a ticker that outlives the subsystem returns false and is dropped by the
	// core ticker.
	TWeakObjectPtr<UNorvaLabShowpieceSubsystem> WeakThis(this);
	TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaLabShowpiece"), 0.f, [WeakThis](float) {
		UNorvaLabShowpieceSubsystem* This = WeakThis.Get();
		return This && This->KeepTicking();
	});
}

// Runs one pass and then decides whether another is needed. Waiting stops count as work even with
// no screen open, because a tour may still be waiting for the player to finish entering play.
bool UNorvaLabShowpieceSubsystem::KeepTicking()
{
	Tick(Now());
	const bool bPresenting = Presenter && (Presenter->bCardShown || Presenter->bToastShown);
	if (IsScreenOpen() || bLiveActive || bPresenting || HoldKind != ENorvaLabHoldKind::None || Snapshot.bActive || Snapshot.Stops.Num() > 0)
	{
		return true;
	}
	// Returning false removes the ticker, so the handle has to be cleared as well; otherwise
	// EnsureTicking would take it for a running one.
	TickerHandle.Reset();
	return false;
}

double UNorvaLabShowpieceSubsystem::Now() { return FPlatformTime::Seconds(); }

int32 UNorvaLabShowpieceSubsystem::GetHoldCount() { return HoldCount(); }

int32 UNorvaLabShowpieceSubsystem::GetTourCount() { return TourCount(); }

TSharedPtr<IInputProcessor> UNorvaLabShowpieceSubsystem::GetTourProcessor() { return TourProcessor(); }

// --- Holds and compares ---

bool UNorvaLabShowpieceSubsystem::BeginHold(ENorvaLabHoldKind Kind)
{
	// One hold at a time: a second kind is refused until the first ends. A hold that is accepted
	// only starts the clock here; the compare itself begins in a later pass.
	if (Kind == ENorvaLabHoldKind::None || HoldKind != ENorvaLabHoldKind::None || !CanCompare())
	{
		return false;
	}
	HoldKind = Kind;
	HoldStart = Now();
	++HoldCount();
	bHoldCounted = true;
	EnsureTicking();
	return true;
}

// Gives 0 if no hold of this kind was running, 1 for a tap and 2 for a hold. With HoldSeconds at
// 0.3, a release after 0.2 seconds gives 1 and one after 0.4 seconds gives 2.
uint8 UNorvaLabShowpieceSubsystem::EndHold(ENorvaLabHoldKind Kind)
{
	if (Kind == ENorvaLabHoldKind::None || Kind != HoldKind)
	{
		return 0;
	}
	// Worked out before the two calls below clear the state it reads.
	const uint8 Result = bComparing || Now() - HoldStart >= HoldSeconds ? 2 : 1;
	DropHold();
	StopCompare();
	return Result;
}

// May be called with no hold running. It does not end a compare, which is why callers follow it
// with StopCompare.
void UNorvaLabShowpieceSubsystem::DropHold()
{
	HoldKind = ENorvaLabHoldKind::None;
	if (bHoldCounted)
	{
		bHoldCounted = false;
		HoldCount() = FMath::Max(HoldCount() - 1, 0);
	}
}

bool UNorvaLabShowpieceSubsystem::CanCompare() const
{
	// The values must differ for a compare to make sense, and case does not count: "True" against
	// "true" is no difference.
	return Presenter && Presenter->bCardShown && FocusedProduct.IsValid() && Current.bCanCompare && !Current.bLocked && !SameValue(Current.Value, BeforeValue);
}

void UNorvaLabShowpieceSubsystem::StartCompare()
{
	ULocalPlayer* Player = GetLocalPlayer();
	UNorvaLabProduct* Product = FocusedProduct.Get();
	if (bComparing || !Player || !Product || !CanCompare())
	{
		return;
	}
	// If the product refuses, nothing has changed here, and the next pass tries again for as long
	// as the hold lasts.
	if (!Product->BeginCompare(Player, Current.Tag.GetTagName(), BeforeValue))
	{
		return;
	}
	bComparing = true;
	if (UNorvaLabChangeCard* Card = GetChangeCard())
	{
		Card->Mode = ENorvaLabCardMode::Before;
		Card->Refresh();
	}
}

// Has to run before FocusedProduct or Current is replaced, since both are used to hand the new
// value back to the product that began the compare.
void UNorvaLabShowpieceSubsystem::StopCompare()
{
	if (!bComparing)
	{
		return;
	}
	bComparing = false;
	ULocalPlayer* Player = GetLocalPlayer();
	if (UNorvaLabProduct* Product = FocusedProduct.Get(); Product && Player)
	{
		Product->EndCompare(Player, Current.Tag.GetTagName(), Current.Value);
	}
	if (UNorvaLabChangeCard* Card = GetChangeCard())
	{
		Card->Mode = ENorvaLabCardMode::Now;
		Card->Refresh();
	}
}

UNorvaLabChangeCard* UNorvaLabShowpieceSubsystem::GetChangeCard() const { return Presenter ? Presenter->Card.Get() : nullptr; }

// --- The pass ---

void UNorvaLabShowpieceSubsystem::Tick(double Time)
{
	// One pass. A running tour takes the whole pass for itself; otherwise the first product with a
	// focused setting decides whether the live showcase runs, values are merely tracked, or the
	// changes are shown after closing.
	ULocalPlayer* Player = GetLocalPlayer();
	ANorvaLabPlayerController* Controller = GetController();
	if (Snapshot.bActive)
	{
		const bool bHold = HoldKind != ENorvaLabHoldKind::None;
		// The tour lasts only while the player is out of the menu, has no screen open and does not
		// steer. A held compare key outranks steering, so looking around during a compare does not
		// end the tour.
		if (Player && Controller && !Controller->IsInMenu() && !IsScreenOpen() && (bHold || !IsMovementInput()))
		{
			Presenter->Update(MakePresenterState(Time));
			if (bHold && !bComparing && Time - HoldStart >= HoldSeconds)
			{
				StartCompare();
			}
		}
		else
		{
			LeaveTour();
		}
		// LeaveTour may just have ended the tour; the pass then goes on like any other.
		if (Snapshot.bActive)
		{
			return;
		}
	}

	UNorvaLabProduct* Winner = nullptr;
	FNorvaLabFocusedSetting Setting;
	if (UNorvaLabProductSubsystem* Products = Player ? UNorvaLabProductSubsystem::Get(Player->GetGameInstance()) : nullptr)
	{
		for (UNorvaLabProduct* Product : Products->GetProducts())
		{
			FNorvaLabFocusedSetting Candidate;
			if (Product && Product->GetFocusedSetting(Player, Candidate))
			{
				Winner = Product;
				Setting = Candidate;
				// The first product that reports a focus wins, so the order of GetProducts settles
				// any tie.
				break;
			}
		}
	}

	// Comes before the layout is looked at, so values are tracked in every layout. In the first
	// pass without a winner it builds the stops that StartTour reads further down.
	UpdateSnapshot(Player, Winner);

	const UNorvaLabLookSubsystem* Look = Player ? UNorvaLabLookSubsystem::Get(Player->GetGameInstance()) : nullptr;
	const bool bDrawer = Look && Look->Layout == DrawerLayout;
	if (Winner && Controller && !Controller->IsInMenu() && !Controller->IsEnteringPlay() && bDrawer)
	{
		StepLive(Winner, Setting, Time);
		return;
	}
	if (Winner)
	{
		// Settings open over the world: the toast of an earlier change goes with the live showcase.
		bToastOpen = false;
		StopLive();
		return;
	}
	// In this order, because StopLive hides the card and ends the showcase view, which would undo
	// the first stop that StartTour puts up.
	StopLive();
	StartTour(Time);
	// With no setting in focus nothing else updates the presenter, so the toast gets its updates
	// here until it is gone.
	if (bToastOpen)
	{
		Presenter->Update(MakePresenterState(Time));
		bToastOpen = Presenter->bToastShown;
	}
}

// Follows the focused setting through two times. A new focus sets RetargetAt, which becomes MoveAt
// once the rest is over; a changed value sets MoveAt directly. MoveAt is put off where needed to
// keep two moves MoveSpacingSeconds apart.
void UNorvaLabShowpieceSubsystem::StepLive(UNorvaLabProduct* Product, const FNorvaLabFocusedSetting& Setting, double Time)
{
	if (!bLiveActive)
	{
		bLiveActive = true;
		bSettingShown = false;
	}
	// Both tag and product have to match. Anything else is a new focus, whose value becomes the
	// new before value.
	if (bSettingShown && Setting.Tag == Current.Tag && Product == FocusedProduct.Get())
	{
		// While a compare shows the old value the setting reports it: the new one is kept.
		if (!bComparing)
		{
			const bool bChanged = !SameValue(Setting.Value, Current.Value);
			Current = Setting;
			if (bChanged)
			{
				NextTarget = ResolveTarget(Setting);
				RetargetAt.Reset();
				// With the last move at 10.0, a change at 10.4 moves the view at 11.0, while a
				// change at 12.0 moves it in this same pass.
				MoveAt = LastMoveAt.IsSet() ? FMath::Max(LastMoveAt.GetValue() + MoveSpacingSeconds, Time) : Time;
				if (!Setting.Showpiece.Area.IsNone())
				{
					Presenter->ShowCard(MakeChangeTexts(), GetSubjectBox(), MakePresenterState(Time));
				}
			}
		}
	}
	else
	{
		// Needs the old Current and FocusedProduct, so it comes before they are replaced.
		StopCompare();
		Presenter->HideCard();
		FocusedProduct = Product;
		Current = Setting;
		// The value found on focus stays the before side until another row is focused: a setting
		// taken from 1 to 2 to 3 is shown as 1 against 3.
		BeforeText = Setting.ValueText;
		BeforeValue = Setting.Value;
		bSettingShown = true;
		if (Setting.Tag.IsValid())
		{
			PendingTarget = ResolveTarget(Setting);
			RetargetAt.Reset();
			// A row the mouse passes over does not move the view; a change to it does.
			if (!Setting.bMouseFocus)
			{
				RetargetAt = Time + RetargetSeconds;
			}
		}
	}

	Presenter->Update(MakePresenterState(Time));

	const UNorvaLabLookSubsystem* Look = UNorvaLabLookSubsystem::Get(GetLocalPlayer()->GetGameInstance());
	if (Look && Look->bShowcaseView)
	{
		if (RetargetAt.IsSet() && Time >= RetargetAt.GetValue())
		{
			// The due time is kept rather than the time of this pass. A focus at 5.0 is due at
			// 5.5; with the last move at 4.8, spacing puts the view's move at 5.8.
			const double At = RetargetAt.GetValue();
			RetargetAt.Reset();
			NextTarget = PendingTarget;
			MoveAt = LastMoveAt.IsSet() ? FMath::Max(LastMoveAt.GetValue() + MoveSpacingSeconds, At) : At;
		}
		if (MoveAt.IsSet() && Time >= MoveAt.GetValue())
		{
			MoveAt.Reset();
			// Several settings can share one target. The view then stays where it is, and
			// LastMoveAt is left alone so the next real move is not delayed.
			if (NextTarget != CurrentTarget)
			{
				CurrentTarget = NextTarget;
				LastMoveAt = Time;
				MoveViewTo(CurrentTarget);
			}
		}
	}
	else
	{
		// With Showcase View off the card still works but the view goes back. Clearing the targets
		// makes the next focus count as a move once the view is turned on again, even to the same
		// place.
		EndViewIfShowcase();
		PendingTarget = NextTarget = CurrentTarget = NAME_None;
		RetargetAt.Reset();
		MoveAt.Reset();
	}

	if (HoldKind != ENorvaLabHoldKind::None && !bComparing && Time - HoldStart >= HoldSeconds)
	{
		StartCompare();
	}
}

// Also runs on passes where no live showcase was up, so it cannot assume that there is a card, a
// hold or a view to end.
void UNorvaLabShowpieceSubsystem::StopLive()
{
	// The note held back by MoveViewTo is shown now that it no longer competes with the toast of
	// the live showcase.
	if (bNotePending)
	{
		bNotePending = false;
		ShowNote(LOCTEXT("FirstMove", "The view moves to what the focused setting changes. Turn this off in Layout and Theme."));
	}
	DropHold();
	StopCompare();
	if (Presenter)
	{
		if (Presenter->bCardShown)
		{
			Presenter->HideCard();
		}
		// A toast put up by StartTour is meant to outlast settings; only one left over from the
		// live showcase is hidden.
		if (!bToastOpen)
		{
			Presenter->HideToast(true);
		}
	}
	if (bLiveActive)
	{
		PendingTarget = NextTarget = CurrentTarget = NAME_None;
		RetargetAt.Reset();
		MoveAt.Reset();
		bLiveActive = false;
		bSettingShown = false;
	}
	EndViewIfShowcase();
}

// --- Snapshot and tour ---

void UNorvaLabShowpieceSubsystem::UpdateSnapshot(ULocalPlayer* Player, UNorvaLabProduct* Product)
{
	// The stops of a running tour must not change under it. Otherwise a pass with a product
	// records values, and the first pass without one turns them into stops.
	if (Snapshot.bActive)
	{
		return;
	}
	if (Product)
	{
		TMap<FName, FString> Values;
		Product->SaveValues(Player, Values);
		const bool bSameProduct = Product == Snapshot.Product.Get();
		if (bSameProduct && Snapshot.bTracking)
		{
			UpdateValues(Values);
		}
		else if (bSameProduct && Snapshot.bKeepOnReopen)
		{
			// Settings reopened before the tour could start: the old values stay the before values.
			Snapshot.Stops.Empty();
			Snapshot.MoreCount = 0;
			Snapshot.bTracking = true;
			UpdateValues(Values);
		}
		else
		{
			// Another product, or the first focus since the snapshot was cleared: the values held
			// now become the before side.
			Snapshot.Stops.Empty();
			Snapshot.MoreCount = 0;
			Snapshot.Product = Product;
			Snapshot.Values.Empty();
			for (const TPair<FName, FString>& Pair : Values)
			{
				FNorvaLabShowpieceValue& Value = Snapshot.Values.AddDefaulted_GetRef();
				Value.Tag = Pair.Key;
				Value.Before = Value.Now = Pair.Value;
			}
			Snapshot.bTracking = true;
			// Stays set until Clear. If settings are reopened while stops are still waiting, the
			// branch above keeps the old before values because of it.
			Snapshot.bKeepOnReopen = true;
			Snapshot.BeforeTexts.Empty();
			TArray<FNorvaLabFocusedSetting> Settings;
			Product->GetShowcaseSettings(Player, Settings);
			for (const FNorvaLabFocusedSetting& Setting : Settings)
			{
				// Display texts are kept apart from the raw values. BuildStops looks the old text
				// up by tag and leaves it empty if there is none.
				Snapshot.BeforeTexts.Add(Setting.Tag.GetTagName(), Setting.ValueText);
			}
		}
		return;
	}
	if (Snapshot.bTracking)
	{
		BuildStops(Player);
	}
}

// Each call is one pass, and a value that changed is stamped with the number of that pass, which
// later sorts the changes. Before is not touched for a known tag.
void UNorvaLabShowpieceSubsystem::UpdateValues(const TMap<FName, FString>& Values)
{
	++Snapshot.Pass;
	for (const TPair<FName, FString>& Pair : Values)
	{
		FNorvaLabShowpieceValue* Entry = Snapshot.Values.FindByPredicate([&](const FNorvaLabShowpieceValue& Value) { return Value.Tag == Pair.Key; });
		if (!Entry)
		{
			// A tag first seen midway starts with equal before and now, so turning up late is not
			// taken for a change.
			FNorvaLabShowpieceValue& Value = Snapshot.Values.AddDefaulted_GetRef();
			Value.Tag = Pair.Key;
			Value.Before = Value.Now = Pair.Value;
		}
		else if (!SameValue(Entry->Now, Pair.Value))
		{
			Entry->Now = Pair.Value;
			Entry->Serial = Snapshot.Pass;
		}
	}
}

// Turns the tracked values into stops. Without the product neither its values nor its settings can
// be read, so the snapshot is dropped.
void UNorvaLabShowpieceSubsystem::BuildStops(ULocalPlayer* Player)
{
	UNorvaLabProduct* Product = Snapshot.Product.Get();
	if (!Product)
	{
		Snapshot.Clear();
		return;
	}
	TMap<FName, FString> Values;
	// Read once more, or a change made after the last tracked pass would be missed.
	Product->SaveValues(Player, Values);
	UpdateValues(Values);
	// Lowered so that later passes leave the finished stops alone while they wait for the tour.
	Snapshot.bTracking = false;

	TArray<FNorvaLabShowpieceValue> Changed;
	for (const FNorvaLabShowpieceValue& Value : Snapshot.Values)
	{
		// Measured against the first value, not the last one: a setting moved from 1 to 2 and back
		// to 1 is no change.
		if (!SameValue(Value.Now, Value.Before))
		{
			Changed.Add(Value);
		}
	}
	// The most recent change first; changes of one pass keep their order.
	Changed.StableSort([](const FNorvaLabShowpieceValue& A, const FNorvaLabShowpieceValue& B) { return A.Serial > B.Serial; });

	TArray<FNorvaLabFocusedSetting> Settings;
	Product->GetShowcaseSettings(Player, Settings);
	Snapshot.Stops.Empty();
	for (const FNorvaLabShowpieceValue& Value : Changed)
	{
		const FNorvaLabFocusedSetting* Setting =
			Settings.FindByPredicate([&](const FNorvaLabFocusedSetting& Candidate) { return Candidate.Tag.GetTagName() == Value.Tag; });
		// A setting without an area has nowhere to send the view. It is left out of the stops, and
		// so of MoreCount too.
		if (!Setting || Setting->Showpiece.Area.IsNone())
		{
			continue;
		}
		FNorvaLabShowpieceStop& Stop = Snapshot.Stops.AddDefaulted_GetRef();
		Stop.Product = Product;
		Stop.Setting = *Setting;
		Stop.BeforeValue = Value.Before;
		if (const FText* Text = Snapshot.BeforeTexts.Find(Value.Tag))
		{
			Stop.BeforeText = *Text;
		}
	}
	// Counted before the list is cut: five stops give 2 here and then shrink to the three latest.
	Snapshot.MoreCount = FMath::Max(Snapshot.Stops.Num() - MaxStops, 0);
	if (Snapshot.Stops.Num() > MaxStops)
	{
		Snapshot.Stops.SetNum(MaxStops);
	}
	if (Snapshot.Stops.Num() == 0)
	{
		// With nothing to show, bKeepOnReopen must fall as well, so that the next opening starts
		// from fresh before values.
		Snapshot.Clear();
	}
}

// Tick calls this on passes with no setting in focus. The stops stay untouched until the last
// screen is closed and play has begun; then they are dropped, toured or shown as one toast.
void UNorvaLabShowpieceSubsystem::StartTour(double Time)
{
	if (Snapshot.bActive || Snapshot.Stops.Num() == 0)
	{
		return;
	}
	ANorvaLabPlayerController* Controller = GetController();
	if (!Controller || Controller->IsInMenu())
	{
		// In the menu the changes are dropped, not saved up for when play starts.
		Snapshot.Clear();
		return;
	}
	if (IsScreenOpen() || Controller->IsEnteringPlay())
	{
		// Settings opened from the pause menu: the tour waits for the last screen to close.
		return;
	}
	ULocalPlayer* Player = GetLocalPlayer();
	const UNorvaLabLookSubsystem* Look = UNorvaLabLookSubsystem::Get(Player->GetGameInstance());
	if (Look && Look->Layout == DrawerLayout)
	{
		// The live showcase showed these changes already.
		Snapshot.Clear();
		return;
	}
	// Without a look subsystem Showcase View counts as on.
	if (!Look || Look->bShowcaseView)
	{
		Snapshot.bActive = true;
		Snapshot.bInputArmed = false;
		Snapshot.Index = 0;
		// The count rises even when Slate is not up, so that the end of each tour can lower it
		// again. Only the first tour registers the processor.
		if (++TourCount() == 1 && FSlateApplication::IsInitialized())
		{
			TourProcessor() = MakeShared<FNorvaLabTourProcessor>();
			FSlateApplication::Get().RegisterInputPreProcessor(TourProcessor());
		}
		SetDockTourFlag(true);
		ShowStop(Time);
		// The flag is shared with MoveViewTo: whichever moves the view first explains it, and the
		// other stays silent.
		if (!bNoteShown)
		{
			bNoteShown = true;
			bNotePending = false;
			ShowNote(LOCTEXT("TourFirstMove", "Closing Settings shows what you changed. Turn this off in Layout and Theme."));
		}
		return;
	}

	// Showcase View off: the latest change in one toast, and no tour.
	const FNorvaLabShowpieceStop& Stop = Snapshot.Stops[Snapshot.Index];
	// Stop refers into the snapshot, so its texts are gathered here and the snapshot is cleared
	// last.
	FNorvaLabChangeTexts Texts;
	Texts.Name = Stop.Setting.Name;
	Texts.Before = Stop.BeforeText;
	Texts.Now = Stop.Setting.ValueText;
	Texts.Look = NorvaLabUI::MakeSettingLookText(Stop.Setting);
	// Filled by hand, since MakePresenterState takes its text from Current, which need not be the
	// setting of this stop.
	FNorvaLabPresenterState State;
	State.Time = Time;
	State.FreeArea = GetFreeArea();
	State.LookText = Texts.Look;
	Presenter->HideCard();
	Presenter->Texts = Texts;
	Presenter->ShowCompareToast(State);
	// Read back from the presenter instead of assumed; while it is true, Tick goes on updating the
	// toast.
	bToastOpen = Presenter->bToastShown;
	Snapshot.Clear();
}

// Makes the stop the current setting, so that holds, compares and texts work in a tour just as
// they do in the live showcase.
void UNorvaLabShowpieceSubsystem::ShowStop(double Time)
{
	// A compare of the previous stop has to end while Current still describes it.
	DropHold();
	StopCompare();
	if (!Snapshot.Stops.IsValidIndex(Snapshot.Index))
	{
		return;
	}
	const FNorvaLabShowpieceStop& Stop = Snapshot.Stops[Snapshot.Index];
	FocusedProduct = Stop.Product;
	Current = Stop.Setting;
	BeforeValue = Stop.BeforeValue;
	BeforeText = Stop.BeforeText;
	bSettingShown = true;
	Presenter->ShowCard(MakeChangeTexts(), GetSubjectBox(), MakePresenterState(Time));
	if (UNorvaLabChangeCard* Card = GetChangeCard())
	{
		Card->Count = Snapshot.Stops.Num();
		// Stops are numbered from 1: index 0 of three gives Number 1 and Count 3.
		Card->Number = FMath::Max(FMath::Min(Snapshot.Index + 1, Card->Count), 1);
		Card->Refresh();
	}
	// A stop shows the whole area: no closer camera and no framing.
	if (ANorvaLabPlayerController* Controller = GetController())
	{
		Controller->BeginShowcaseView(FindTaggedActor(Current.Showpiece.Area), GetBlendSeconds());
	}
}

// Returns false if no tour was running. The dock flag is left to the caller, which lowers it only
// when a tour really ended.
bool UNorvaLabShowpieceSubsystem::EndTour()
{
	if (!Snapshot.bActive)
	{
		return false;
	}
	DropHold();
	StopCompare();
	Snapshot.bActive = false;
	ReleaseTourCount();
	// Besides freeing the values, this removes the stops; left in place, they would let StartTour
	// begin the same tour again on the next pass.
	Snapshot.Clear();
	if (UNorvaLabChangeCard* Card = GetChangeCard())
	{
		Card->Number = 0;
		Card->Count = 0;
		Card->Refresh();
	}
	if (Presenter)
	{
		Presenter->HideCard();
	}
	Current = FNorvaLabFocusedSetting();
	FocusedProduct.Reset();
	bSettingShown = false;
	EndViewIfShowcase();
	return true;
}

void UNorvaLabShowpieceSubsystem::ReleaseTourCount()
{
	// The one way down for the tour count: a tour ended any way lets go of the
	// pre-processor with the last one, so a later tour registers it exactly once.
	TourCount() = FMath::Max(TourCount() - 1, 0);
	if (TourCount() == 0)
	{
		// At shutdown Slate may be gone before the last tour ends; the pointer is then simply
		// released.
		if (TourProcessor() && FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().UnregisterInputPreProcessor(TourProcessor());
		}
		TourProcessor().Reset();
	}
}

bool UNorvaLabShowpieceSubsystem::NextStop()
{
	if (!Snapshot.bActive)
	{
		return false;
	}
	// On the last stop Accept ends the tour. With three stops, the third press comes at index 2,
	// finds no index 3 and still counts as handled.
	if (Snapshot.Index + 1 >= Snapshot.Stops.Num())
	{
		if (EndTour())
		{
			SetDockTourFlag(false);
		}
		return true;
	}
	++Snapshot.Index;
	ShowStop(Now());
	return true;
}

bool UNorvaLabShowpieceSubsystem::LeaveTour()
{
	if (!EndTour())
	{
		return false;
	}
	SetDockTourFlag(false);
	return true;
}

void UNorvaLabShowpieceSubsystem::SetDockTourFlag(bool bActive)
{
	UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(GetLocalPlayer());
	// Compared first, so the dock refreshes only when the flag really turns.
	if (Dock && Dock->bTourActive != bActive)
	{
		Dock->bTourActive = bActive;
		Dock->Refresh();
	}
}

// Not a plain query: until bInputArmed is set, a call may set it. Tick asks once per pass, and not
// at all during a hold.
bool UNorvaLabShowpieceSubsystem::IsMovementInput()
{
	bool bInput = false;
	const ANorvaLabPlayerController* Controller = GetController();
	if (const UEnhancedPlayerInput* Input = Controller ? Cast<UEnhancedPlayerInput>(Controller->PlayerInput) : nullptr)
	{
		const UNorvaLabGameSettings* Settings = UNorvaLabGameSettings::Get();
		for (const TSoftObjectPtr<UInputAction>* Reference : {&Settings->MoveAction, &Settings->LookAction})
		{
			// Get does not load anything; an action that is not in memory counts as idle.
			const UInputAction* Action = Cast<UInputAction>(Reference->Get());
			const FInputActionInstance* Instance = Action ? Input->FindActionInstanceData(Action) : nullptr;
			if (Instance && Instance->GetTriggerEvent() == ETriggerEvent::Triggered && Instance->GetValue().GetMagnitude() > 0.0)
			{
				bInput = true;
			}
		}
	}
	// A stick still held when the tour starts does not end it: only input after an idle pass counts.
	if (!Snapshot.bInputArmed)
	{
		// A stick held over the first ten passes is ignored for all ten. The pass that finds it
		// released arms the check, and the next push ends the tour.
		if (!bInput)
		{
			Snapshot.bInputArmed = true;
		}
		return false;
	}
	return bInput;
}

// --- The view ---

FName UNorvaLabShowpieceSubsystem::ResolveTarget(const FNorvaLabFocusedSetting& Setting)
{
	// Chooses the tag the view goes to: the detail tag if an actor in the world carries it,
	// otherwise the area. None stands for no showcase view at all.
	const FNorvaLabShowpiece& Piece = Setting.Showpiece;
	if (Piece.Area.IsNone())
	{
		return NAME_None;
	}
	if (!Piece.DetailTag.IsNone() && FindTaggedActor(Piece.DetailTag))
	{
		// MoveViewTo runs later and is given only the tag, so the subject to frame is remembered
		// under it. An area gets no entry here.
		SubjectByTarget.Add(Piece.DetailTag, Piece.SubjectTag);
		return Piece.DetailTag;
	}
	return Piece.Area;
}

void UNorvaLabShowpieceSubsystem::MoveViewTo(FName Tag)
{
	ANorvaLabPlayerController* Controller = GetController();
	if (!Controller)
	{
		return;
	}
	// None is a target like any other: focusing a setting without an area sends the view back.
	if (Tag.IsNone())
	{
		Controller->EndShowcaseView(GetBlendSeconds());
		return;
	}
	AActor* Camera = FindTaggedActor(Tag);
	if (!Camera)
	{
		return;
	}
	// If no framing camera can be had, the tagged camera itself is used.
	if (const FName* Subject = SubjectByTarget.Find(Tag))
	{
		if (AActor* Framing = GetFramingCamera(Camera, *Subject))
		{
			Camera = Framing;
		}
	}
	Controller->BeginShowcaseView(Camera, GetBlendSeconds());
	if (!bNoteShown)
	{
		bNoteShown = true;
		if (CardFitsFreeArea())
		{
			ShowNote(LOCTEXT("FirstMove", "The view moves to what the focused setting changes. Turn this off in Layout and Theme."));
		}
		else
		{
			// The toast would cover the compare toast standing in for the card: it waits for Settings to close.
			bNotePending = true;
		}
	}
}

// Looks for a camera that shows the subject in the middle of the part of the view left free by
// screens. F is that place as a share of the view's width, and stays at the centre when nothing is
// free.
AActor* UNorvaLabShowpieceSubsystem::GetFramingCamera(AActor* Camera, FName SubjectTag)
{
	AActor* Subject = FindTaggedActor(SubjectTag);
	const UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(GetLocalPlayer());
	const double Width = Dock && Dock->WidgetHost ? Dock->WidgetHost->GetViewSize(GetLocalPlayer()).X : 0.0;
	if (!Subject || Width <= 0.0)
	{
		return nullptr;
	}
	const FSlateRect Area = GetFreeArea();
	double F = 0.5;
	if (Area.Right > Area.Left)
	{
		// With a width of 1920 and a free area from 640 to 1920, the middle is 1280 and F is
		// 0.667. The clamp keeps the subject away from the very edge.
		F = FMath::Clamp((double(Area.Left) + double(Area.Right)) * 0.5 / Width, 0.05, 0.95);
	}
	const ANorvaLabPlayerController* Controller = GetController();
	return NorvaLabUI::PlaceFramingCamera(FramingCameras, Camera, Subject, F, Controller ? Controller->GetShowcaseViewTarget() : nullptr);
}

void UNorvaLabShowpieceSubsystem::DestroyFramingCameras()
{
	for (TWeakObjectPtr<AActor>& Slot : FramingCameras)
	{
		if (AActor* Camera = Slot.Get())
		{
			Camera->Destroy();
		}
		Slot.Reset();
	}
}

float UNorvaLabShowpieceSubsystem::GetBlendSeconds() const
{
	const ULocalPlayer* Player = GetLocalPlayer();
	// A theme that scales motion down to zero gets a blend time of zero.
	return Player && UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Player).MotionScale <= 0.f ? 0.f : BlendSeconds;
}

// The part of the player's view that the top screen leaves free, in the units of the view size
// given by the widget host. It starts as the whole view less the inset at the bottom, and is then
// cut from the side where the content stands.
FSlateRect UNorvaLabShowpieceSubsystem::GetFreeArea() const
{
	ULocalPlayer* Player = GetLocalPlayer();
	const UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(Player);
	FVector2D View(0.0, 0.0);
	float Inset = 0.f;
	if (Dock)
	{
		View = Dock->WidgetHost ? Dock->WidgetHost->GetViewSize(Player) : FVector2D(0.0, 0.0);
		Inset = Dock->Layout.ScreenInset;
	}
	const float W = float(View.X);
	FSlateRect Area(0.f, 0.f, W, FMath::Max(float(View.Y) - Inset, 0.f));

	bool bLeft = false;
	// A player with the full width takes the side from the settings. In a split view the player's
	// own half decides: origin 0.5 and size 0.5 have their middle at 0.75, which means the right.
	// The result only matters when no content rect is known.
	if (Player && Player->Size.X >= 0.99)
	{
		bLeft = GetDefault<UNorvaSettingsCoreUISettings>()->DrawerSide == ENorvaSettingsCoreUIDrawerSide::Left;
	}
	else if (Player)
	{
		bLeft = Player->Origin.X + Player->Size.X * 0.5 < 0.5;
	}

	const UNorvaSettingsCoreUIStackSubsystem* Stack = GetStack();
	const UNorvaSettingsCoreUIScreen* Top = Stack ? Stack->GetTopScreen() : nullptr;
	if (!Top)
	{
		return Area;
	}
	TOptional<FSlateRect> Content = Top->GetContentRect();
	if (!Content.IsSet())
	{
		Content = Top->FindContentRectBelow();
	}
	if (Content.IsSet() && W > 0.f)
	{
		const FSlateRect& Rect = Content.GetValue();
		// Content from 0 to 600 in a width of 1920 has its middle at 300, left of 960, so the free
		// area begins at 600.
		if (W * 0.5f > (Rect.Left + Rect.Right) * 0.5f)
		{
			Area.Left = FMath::Min(Rect.Right, W);
		}
		else
		{
			Area.Right = FMath::Max(Rect.Left, 0.f);
		}
	}
	else if (!Content.IsSet() && W > 0.f && Top->GetCachedGeometry().GetLocalSize().X > 0.0)
	{
		// The screen has a size but no content rect, so nothing counts as free: the area shrinks
		// to a strip without width at the edge opposite the drawer. Before the first layout the
		// size is 0 and the area stays whole.
		Area.Left = Area.Right = bLeft ? W : 0.f;
	}
	return Area;
}

bool UNorvaLabShowpieceSubsystem::CardFitsFreeArea() const
{
	const ULocalPlayer* Player = GetLocalPlayer();
	const float D = Player ? UNorvaSettingsCoreUIThemeSubsystem::ResolveThemeView(Player).DensityScale : 1.f;
	const FSlateRect Area = GetFreeArea();
	if (Area.Top >= Area.Bottom)
	{
		return true;
	}
	// At density 1 a free width of 312 leaves exactly 240 and fits, while 300 leaves 228 and does
	// not.
	return FMath::Min(Area.Right - Area.Left - 72.f * D, 440.f * D) >= 240.f * D;
}

AActor* UNorvaLabShowpieceSubsystem::FindTaggedActor(FName Tag) const
{
	const ULocalPlayer* Player = GetLocalPlayer();
	UWorld* World = Player ? Player->GetWorld() : nullptr;
	if (Tag.IsNone() || !World)
	{
		return nullptr;
	}
	// Walks the actors of the world until one matches, so if several share a tag, the first one
	// met is taken.
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		if (*It && It->ActorHasTag(Tag))
		{
			return *It;
		}
	}
	return nullptr;
}

void UNorvaLabShowpieceSubsystem::EndViewIfShowcase()
{
	ANorvaLabPlayerController* Controller = GetController();
	// Asked first, so that a view which is not the showcase is left alone.
	if (Controller && Controller->IsInShowcaseView())
	{
		Controller->EndShowcaseView(GetBlendSeconds());
	}
}

// --- Texts ---

FText UNorvaLabShowpieceSubsystem::MakeLookText() const
{
	const FText Base = NorvaLabUI::MakeSettingLookText(Current);
	// Only the last stop mentions the changes left out: with five showable changes, the third stop
	// adds "2 more in Settings."
	if (Snapshot.bActive && Snapshot.Index + 1 == Snapshot.Stops.Num() && Snapshot.MoreCount > 0)
	{
		return FText::Format(LOCTEXT("LookAndMore", "{0} {1}"), Base, FText::Format(LOCTEXT("More", "{0} more in Settings."), FText::AsNumber(Snapshot.MoreCount)));
	}
	return Base;
}

FNorvaLabChangeTexts UNorvaLabShowpieceSubsystem::MakeChangeTexts() const
{
	FNorvaLabChangeTexts Texts;
	Texts.Name = Current.Name;
	Texts.Before = BeforeText;
	Texts.Now = Current.ValueText;
	Texts.Look = MakeLookText();
	return Texts;
}

FNorvaLabPresenterState UNorvaLabShowpieceSubsystem::MakePresenterState(double Time) const
{
	FNorvaLabPresenterState State;
	State.Time = Time;
	State.FreeArea = GetFreeArea();
	State.LookText = MakeLookText();
	State.bCanCompare = CanCompare();
	State.bComparing = bComparing;
	return State;
}

FNorvaLabSubjectBox UNorvaLabShowpieceSubsystem::GetSubjectBox() const
{
	FNorvaLabSubjectBox Box;
	FVector Origin, Extent;
	if (GetBoundsBox(FindTaggedActor(Current.Showpiece.SubjectTag), Origin, Extent))
	{
		// The extent is half the size of the box: an origin at height 100 with an extent of 40
		// spans 60 to 140.
		Box.Min = Origin - Extent;
		Box.Max = Origin + Extent;
		Box.bValid = true;
	}
	return Box;
}

void UNorvaLabShowpieceSubsystem::ShowNote(const FText& Text) const
{
	if (UNorvaSettingsCoreUIStackSubsystem* Stack = GetStack())
	{
		FNorvaSettingsCoreUIToastOptions Options;
		Options.Message = Text;
		Options.Kind = ENorvaSettingsCoreUIToastKind::Info;
		Stack->ShowToast(Options);
	}
}

// --- Lookups ---

ANorvaLabPlayerController* UNorvaLabShowpieceSubsystem::GetController() const
{
	const ULocalPlayer* Player = GetLocalPlayer();
	// Also null when the player has a controller of another class, so callers have to check the
	// result.
	return Player ? Cast<ANorvaLabPlayerController>(Player->GetPlayerController(nullptr)) : nullptr;
}

UNorvaSettingsCoreUIStackSubsystem* UNorvaLabShowpieceSubsystem::GetStack() const
{
	ULocalPlayer* Player = GetLocalPlayer();
	return Player ? UNorvaSettingsCoreUIStackSubsystem::Get(Player) : nullptr;
}

bool UNorvaLabShowpieceSubsystem::IsScreenOpen() const
{
	const UNorvaSettingsCoreUIStackSubsystem* Stack = GetStack();
	return Stack && Stack->GetTopScreen() != nullptr;
}

// --- Helpers ---

TOptional<double> NorvaLabUI::SolveFramingYaw(const FVector& C, double Pitch, double FieldOfView, const FVector& P, double F)
{
	// Finds the yaw at which a camera at C, with its pitch and field of view fixed, sees P at the
	// share F of the view's width, where 0 is the left edge and 1 the right.
	const FVector D = P - C;
	const double H = FMath::Sqrt(D.X * D.X + D.Y * D.Y);
	// A point straight above or below the camera has no bearing to turn to, and the tangent below
	// needs a half angle under 90 degrees.
	if (H < 0.0001 || FieldOfView <= 0.0 || FieldOfView >= 180.0)
	{
		return {};
	}
	// K is the sideways offset of P divided by its depth: 0 at the centre, and 0.5 for a field of
	// view of 90 degrees with F at 0.75.
	const double K = FMath::Tan(FMath::DegreesToRadians(FieldOfView * 0.5)) * (2.0 * F - 1.0);
	const double S = FMath::Sin(FMath::DegreesToRadians(Pitch));
	const double Co = FMath::Cos(FMath::DegreesToRadians(Pitch));
	// With A as the turn away from the bearing of P, "offset equals K times depth" becomes H sin A
	// + M cos A = -O, which is G sin(A + Phi) = -O. If O is larger than G, no yaw can satisfy it.
	const double O = K * D.Z * S;
	const double M = K * H * Co;
	const double G = FMath::Sqrt(M * M + H * H);
	if (FMath::Abs(O) > G)
	{
		return {};
	}
	// T stands for A + Phi. G is at least H, so the division never meets zero. At pitch 0, O is 0
	// and T is 0, so K at 0.5 turns the camera 26.6 degrees left of P and puts P to the right.
	const double T = FMath::Asin(FMath::Clamp(-O / G, -1.0, 1.0));
	const double Phi = FMath::Atan2(M, H);
	// Of the two turns that put P on that line of the view, only the one with P in front counts.
	if (FMath::Cos(T - Phi) * H * Co + S * D.Z <= 0.0)
	{
		return {};
	}
	return FRotator::NormalizeAxis(FMath::RadiansToDegrees(T - Phi + FMath::Atan2(D.Y, D.X)));
}

AActor* NorvaLabUI::PlaceFramingCamera(TWeakObjectPtr<AActor> (&FramingCameras)[2], AActor* Camera, AActor* Subject, double F, const AActor* CurrentTarget)
{
	ACameraActor* Source = Cast<ACameraActor>(Camera);
	UWorld* World = Source ? Source->GetWorld() : nullptr;
	FVector Origin, Extent;
	if (!World || !Source->GetCameraComponent() || !GetBoundsBox(Subject, Origin, Extent))
	{
		return nullptr;
	}
	const FVector C = Source->GetActorLocation();
	const FRotator R = Source->GetActorRotation();
	const float FieldOfView = Source->GetCameraComponent()->FieldOfView;
	const TOptional<double> Yaw = SolveFramingYaw(C, R.Pitch, FieldOfView, Origin, F);
	if (!Yaw.IsSet())
	{
		return nullptr;
	}
	// The difference is normalized, so yaws of 359.8 and 0.1 count as 0.3 apart and need no second
	// camera.
	if (FMath::Abs(FRotator::NormalizeAxis(Yaw.GetValue() - R.Yaw)) < 0.5)
	{
		return Camera;
	}
	// Never the camera on view now, so the blend always runs between two actors.
	TWeakObjectPtr<AActor>& Slot = FramingCameras[FramingCameras[0].Get() == CurrentTarget && CurrentTarget ? 1 : 0];
	// A slot's camera is used again unless it is gone or belongs to another world.
	if (!Slot.IsValid() || Slot->GetWorld() != World)
	{
		FActorSpawnParameters Parameters;
		Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
		Parameters.ObjectFlags = RF_Transient;
		Slot = World->SpawnActor<ACameraActor>(C, R, Parameters);
	}
	ACameraActor* Framing = Cast<ACameraActor>(Slot.Get());
	if (!Framing || !Framing->GetCameraComponent())
	{
		return nullptr;
	}
	// A reused camera still has the pose and field of view of an earlier target, so all of them
	// are set each time.
	Framing->SetActorLocationAndRotation(C, FRotator(R.Pitch, Yaw.GetValue(), R.Roll));
	Framing->GetCameraComponent()->SetFieldOfView(FieldOfView);
	// F is measured over the full width of the view, which black bars from a fixed aspect ratio
	// would narrow.
	Framing->GetCameraComponent()->SetConstraintAspectRatio(false);
	return Framing;
}

FText NorvaLabUI::MakeSettingLookText(const FNorvaLabFocusedSetting& Setting)
{
	FText Text;
	// A locked setting gets the restart text in place of its line and note. The hint to apply is
	// added in either case.
	if (Setting.bLocked)
	{
		Text = LOCTEXT("Restart", "Takes effect after a restart.");
	}
	else
	{
		Text = Setting.Showpiece.Line;
		if (!Setting.Showpiece.Note.IsEmpty())
		{
			Text = FText::Format(LOCTEXT("LookAndNote", "{0} {1}"), Text, Setting.Showpiece.Note);
		}
	}
	if (Setting.bPendingApply)
	{
		Text = FText::Format(LOCTEXT("LookAndApply", "{0} {1}"), Text, LOCTEXT("Apply", "Apply to see it."));
	}
	return Text;
}

#undef LOCTEXT_NAMESPACE
