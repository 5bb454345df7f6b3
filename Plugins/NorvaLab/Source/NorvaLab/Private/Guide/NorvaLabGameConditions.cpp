/*
 * Implements the conditions a guide waits for, and a target that finds an actor in the world to
 * point at. Some conditions subscribe in Begin and call MarkReached from the callback, some answer
 * IsReachedNow from the present state of the world, and others react to a choice or to the context
 * they begin with. The subscribing ones call End at the start of Begin and again in BeginDestroy,
 * so neither a restart nor destruction leaves a binding behind.
 */
#include "Guide/NorvaLabGameConditions.h"

#include "Events/NorvaLabEventRecord.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "Game/NorvaLabCharacter.h"
#include "Game/NorvaLabCharacterMovement.h"
#include "Game/NorvaLabGameSettings.h"
#include "NorvaLabFunctions.h"

#include "Components/SceneComponent.h"
#include "EngineUtils.h"
#include "EnhancedInputSubsystems.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"
#include "InputAction.h"

#define LOCTEXT_NAMESPACE "NorvaLabGuideConditions"

namespace
{
// Shared by the conditions that offer a Next button. The id must stay the same as the one their
// HandleChoice compares with.
FNorvaLabGuideChoice MakeNextChoice()
{
	FNorvaLabGuideChoice Choice;
	Choice.Id = "Next";
	Choice.Label = LOCTEXT("Next", "Next");
	Choice.bPrimary = true;
	return Choice;
}

// Gives null once the player or its world is gone, so callers test the result instead of the steps
// in between.
APlayerController* GetPlayerController(const FNorvaLabConditionContext& Context)
{
	const ULocalPlayer* Player = Context.Player.Get();
	UWorld* World = Player ? Player->GetWorld() : nullptr;
	return World ? Player->GetPlayerController(World) : nullptr;
}
} // namespace

// Acknowledge ------------------------------------------------------------------------

void UNorvaLabAcknowledgeCondition::GetChoices(TArray<FNorvaLabGuideChoice>& OutChoices) const { OutChoices.Add(MakeNextChoice()); }

// Ids other than the one MakeNextChoice gives are ignored.
void UNorvaLabAcknowledgeCondition::HandleChoice(FName ChoiceId)
{
	if (ChoiceId == FName("Next"))
	{
		MarkReached();
	}
}

// Console value -----------------------------------------------------------------------

bool UNorvaLabConsoleValueCondition::IsAvailable(const FNorvaLabConditionContext&, FText& OutReason) const
{
	// The reason is written only when the variable is missing; on success OutReason is left as it
	// came.
	if (IConsoleManager::Get().FindConsoleVariable(*Variable))
	{
		return true;
	}
	OutReason = FText::Format(LOCTEXT("NoVariable", "{0} does not exist in this build"), FText::FromString(Variable));
	return false;
}

// Listens for changes of the variable and also checks it once straight away. A variable that does
// not exist leaves the condition waiting.
void UNorvaLabConsoleValueCondition::Begin(const FNorvaLabConditionContext&)
{
	End();
	IConsoleVariable* Found = IConsoleManager::Get().FindConsoleVariable(*Variable);
	if (!Found)
	{
		return;
	}
	// The weak lambda is not called once this object has been destroyed, which makes the captured
	// this valid whenever it runs.
	ChangedHandle = Found->OnChangedDelegate().AddWeakLambda(this, [this](IConsoleVariable*) { Check(); });
	// The variable may hold the wanted value already, in which case no change would come to report
	// it.
	Check();
}

void UNorvaLabConsoleValueCondition::Check()
{
	// Looked up by name each time, so no pointer is kept to a variable that may be unregistered in
	// the meantime.
	IConsoleVariable* Found = IConsoleManager::Get().FindConsoleVariable(*Variable);
	if (!Found)
	{
		return;
	}
	bool bMatch = false;
	double Wanted = 0.0;
	// A wanted value that reads as a number is compared as a number, so "1.0" matches a variable
	// set to 1. Other text is compared as text, without regard to case.
	if (LexTryParseString(Wanted, *Value))
	{
		if (Found->IsVariableFloat())
		{
			// A float variable holds the wanted value only to float precision (0.3 is 0.30000001): compare as floats.
			bMatch = Found->GetFloat() == float(Wanted);
		}
		else
		{
			// For variables of other types, a wanted 1.5 does not match an integer 1, because the
			// difference of 0.5 is far above the tolerance.
			bMatch = FMath::Abs(double(Found->GetFloat()) - Wanted) <= 1e-8;
		}
	}
	else
	{
		bMatch = Found->GetString().Equals(Value, ESearchCase::IgnoreCase);
	}
	if (bMatch)
	{
		MarkReached();
	}
}

void UNorvaLabConsoleValueCondition::End()
{
	// Without a valid handle nothing was bound, so the lookup is skipped.
	if (ChangedHandle.IsValid())
	{
		if (IConsoleVariable* Found = IConsoleManager::Get().FindConsoleVariable(*Variable))
		{
			Found->OnChangedDelegate().Remove(ChangedHandle);
		}
	}
	ChangedHandle.Reset();
}

void UNorvaLabConsoleValueCondition::BeginDestroy()
{
	End();
	Super::BeginDestroy();
}

// Event ------------------------------------------------------------------------------------

void UNorvaLabEventCondition::Begin(const FNorvaLabConditionContext& Context)
{
	End();
	UNorvaLabEventSubsystem* Subsystem = UNorvaLabEventSubsystem::Get(Context.Player.Get());
	if (!Subsystem)
	{
		return;
	}
	// The index is kept for comparing with each record. It is -1 when there is no valid player.
	PlayerIndex = Context.Player.IsValid() ? NorvaLab::GetLocalPlayerIndex(Context.Player) : -1;
	Events = Subsystem;
	RecordedHandle = Subsystem->OnEventRecorded.AddUObject(this, &UNorvaLabEventCondition::HandleRecord);
}

// Reached by the first record of the right player and event. The owner counts only if one is set,
// and the value only if FirstPinValue is filled in.
void UNorvaLabEventCondition::HandleRecord(const FNorvaLabEventRecord& Record)
{
	if (Record.PlayerIndex != PlayerIndex || Record.Member != Event || (!Owner.IsNone() && Owner != Record.Owner))
	{
		return;
	}
	// Only the first pin is compared. A record without pins gives an empty string, which cannot
	// match a wanted value that is not empty.
	const FString First = Record.Pins.Num() > 0 ? Record.Pins[0].Value : FString();
	if (FirstPinValue.IsEmpty() || FirstPinValue.Equals(First, ESearchCase::IgnoreCase))
	{
		MarkReached();
	}
}

void UNorvaLabEventCondition::End()
{
	// The subsystem is held weakly, so it may already be gone, and its delegate with it.
	if (UNorvaLabEventSubsystem* Subsystem = Events.Get())
	{
		Subsystem->OnEventRecorded.Remove(RecordedHandle);
	}
	RecordedHandle.Reset();
	Events.Reset();
}

FString UNorvaLabEventCondition::GetStatusText() const
{
	// The value is mentioned only when one is wanted, for example " with Red".
	const FString With = FirstPinValue.IsEmpty() ? FString() : FString::Printf(TEXT(" with %s"), *FirstPinValue);
	return FString::Printf(TEXT("waiting for %s.%s%s for player %d"), *Owner.ToString(), *Event.ToString(), *With, PlayerIndex);
}

void UNorvaLabEventCondition::BeginDestroy()
{
	End();
	Super::BeginDestroy();
}

// Input action ------------------------------------------------------------------------------

bool UNorvaLabInputActionCondition::IsAvailable(const FNorvaLabConditionContext&, FText& OutReason) const
{
	// Only asks whether an action is set. Loading it is left to Begin.
	if (!Action.IsNull())
	{
		return true;
	}
	OutReason = LOCTEXT("NoAction", "no input action");
	return false;
}

// Binds to the player's input component. If the action does not load or there is no enhanced input
// component, nothing is bound and the condition goes on waiting.
void UNorvaLabInputActionCondition::Begin(const FNorvaLabConditionContext& Context)
{
	End();
	BoundPlayer = Context.Player;
	const UInputAction* Loaded = Action.IsNull() ? nullptr : Action.LoadSynchronous();
	APlayerController* PC = GetPlayerController(Context);
	UEnhancedInputComponent* Input = PC ? Cast<UEnhancedInputComponent>(PC->InputComponent) : nullptr;
	if (!Loaded || !Input)
	{
		return;
	}
	// The handle is kept so that End removes just this binding and leaves the others on the
	// component alone.
	BindingHandle = Input->BindAction(Loaded, TriggerEvent, this, &UNorvaLabInputActionCondition::HandleAction).GetHandle();
	BoundComponent = Input;
}

bool UNorvaLabInputActionCondition::AcceptsAction(const FInputActionInstance&) const { return true; }

// AcceptsAction has the last word on whether an event counts; the version above accepts each one.
void UNorvaLabInputActionCondition::HandleAction(const FInputActionInstance& Instance)
{
	if (AcceptsAction(Instance))
	{
		MarkReached();
	}
}

void UNorvaLabInputActionCondition::End()
{
	UEnhancedInputComponent* Input = BoundComponent.Get();
	// A handle of 0 means that nothing is bound.
	if (Input && BindingHandle != 0)
	{
		Input->RemoveBindingByHandle(BindingHandle);
	}
	BoundComponent.Reset();
	BoundPlayer.Reset();
	BindingHandle = 0;
}

void UNorvaLabInputActionCondition::BeginDestroy()
{
	End();
	Super::BeginDestroy();
}

// Panel copy -----------------------------------------------------------------------------------

void UNorvaLabPanelCopyCondition::Prepare(const FNorvaLabConditionContext& Context) { bGamepad = IsGamepadPlayer(Context); }

// Waits for an event of the player, whichever device is in use. With a gamepad the Next choice is
// a second way to reach it.
void UNorvaLabPanelCopyCondition::Begin(const FNorvaLabConditionContext& Context)
{
	End();
	// Settles bGamepad anew, since the line, the script variant, the choices and the status text
	// all depend on it.
	Prepare(Context);
	PlayerIndex = Context.Player.IsValid() ? NorvaLab::GetLocalPlayerIndex(Context.Player) : -1;
	UNorvaLabEventSubsystem* Subsystem = UNorvaLabEventSubsystem::Get(Context.Player.Get());
	if (!Subsystem)
	{
		return;
	}
	Events = Subsystem;
	PlayerEventHandle = Subsystem->OnPlayerEvent.AddUObject(this, &UNorvaLabPanelCopyCondition::HandlePlayerEvent);
}

void UNorvaLabPanelCopyCondition::HandlePlayerEvent(int32 LocalPlayerIndex)
{
	// The subsystem reports events for all its players, so those of another player are passed
	// over.
	if (LocalPlayerIndex == PlayerIndex)
	{
		MarkReached();
	}
}

void UNorvaLabPanelCopyCondition::End()
{
	if (UNorvaLabEventSubsystem* Subsystem = Events.Get())
	{
		Subsystem->OnPlayerEvent.Remove(PlayerEventHandle);
	}
	PlayerEventHandle.Reset();
	Events.Reset();
}

// Without a gamepad the text is empty.
FText UNorvaLabPanelCopyCondition::GetLine() const { return bGamepad ? GamepadLine : FText(); }

// Variant 1 goes with a gamepad, 0 with other input, in step with the line above.
int32 UNorvaLabPanelCopyCondition::GetScriptVariant() const { return bGamepad ? 1 : 0; }

void UNorvaLabPanelCopyCondition::GetChoices(TArray<FNorvaLabGuideChoice>& OutChoices) const
{
	if (bGamepad)
	{
		OutChoices.Add(MakeNextChoice());
	}
}

void UNorvaLabPanelCopyCondition::HandleChoice(FName ChoiceId)
{
	// The gamepad is tested here too, so Next counts only for a player who was offered it.
	if (bGamepad && ChoiceId == FName("Next"))
	{
		MarkReached();
	}
}

FString UNorvaLabPanelCopyCondition::GetStatusText() const
{
	return bGamepad ? FString(TEXT("waiting for Next (gamepad)")) : FString::Printf(TEXT("waiting for a copied C++ line of player %d"), PlayerIndex);
}

void UNorvaLabPanelCopyCondition::BeginDestroy()
{
	End();
	Super::BeginDestroy();
}

// Relaunch -------------------------------------------------------------------------------------------

bool UNorvaLabRelaunchCondition::WaitsForRelaunch() const { return true; }

// There is nothing to listen for: the context says whether the program was relaunched. If it was
// not, the condition stays unreached.
void UNorvaLabRelaunchCondition::Begin(const FNorvaLabConditionContext& Context)
{
	if (Context.bRelaunched)
	{
		MarkReached();
	}
}

// Near actor -------------------------------------------------------------------------------------------

TOptional<float> UNorvaLabNearActorCondition::GetDistance(const FNorvaLabConditionContext& Context) const
{
	// Returns no value, and not a distance of 0, when there is no pawn or tagged actor; 0 would
	// count as having arrived.
	const ULocalPlayer* Player = Context.Player.Get();
	UWorld* World = Player ? Player->GetWorld() : nullptr;
	APlayerController* PC = GetPlayerController(Context);
	const APawn* Pawn = PC ? PC->GetPawn() : nullptr;
	if (!World || !Pawn)
	{
		return TOptional<float>();
	}
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		const AActor* Actor = *It;
		// The first tagged actor decides, not the nearest, so the tag should be on one actor only.
		if (Actor && Actor->ActorHasTag(ActorTag))
		{
			const FVector From = Pawn->GetRootComponent() ? Pawn->GetRootComponent()->GetComponentLocation() : FVector::ZeroVector;
			const FVector To = Actor->GetRootComponent() ? Actor->GetRootComponent()->GetComponentLocation() : FVector::ZeroVector;
			// Height is left out: a pawn at (0, 0, 90) is 500 from an actor at (300, 400, 0).
			return float(FVector::Dist2D(From, To));
		}
	}
	return TOptional<float>();
}

bool UNorvaLabNearActorCondition::IsReachedNow(const FNorvaLabConditionContext& Context)
{
	const TOptional<float> Distance = GetDistance(Context);
	// The radius itself still counts as near, and an unset distance never does.
	return Distance.IsSet() && Distance.GetValue() <= Radius;
}

FString UNorvaLabNearActorCondition::GetStatusText() const
{
	// Measured anew from the polled context, because this call is given none.
	const TOptional<float> Distance = GetDistance(PolledContext);
	if (Distance.IsSet())
	{
		return FString::Printf(TEXT("%.0f cm from %s, waiting for %.0f"), Distance.GetValue(), *ActorTag.ToString(), Radius);
	}
	return FString::Printf(TEXT("no pawn or no object tagged %s"), *ActorTag.ToString());
}

// Sprint and look ------------------------------------------------------------------------------------

TOptional<float> UNorvaLabSprintLookCondition::GetViewPitch(const FNorvaLabConditionContext& Context)
{
	const APlayerController* PC = GetPlayerController(Context);
	if (!PC)
	{
		return TOptional<float>();
	}
	// Brings the pitch into the range above -180 up to 180, so that looking up is always the
	// larger number. A pitch of 350 becomes -10, and so does -10, by way of 350. Without this,
	// crossing the horizon would look like a jump of 360 degrees.
	double Pitch = FMath::Fmod(PC->GetControlRotation().Pitch, 360.0);
	if (Pitch < 0.0)
	{
		Pitch += 360.0;
	}
	return float(Pitch > 180.0 ? Pitch - 360.0 : Pitch);
}

// True while the character sprints with none of the sprint keys held, as happens when sprint is a
// toggle.
bool UNorvaLabSprintLookCondition::IsSprintingHandsFree(const FNorvaLabConditionContext& Context)
{
	APlayerController* PC = GetPlayerController(Context);
	const ANorvaLabCharacter* Character = PC ? Cast<ANorvaLabCharacter>(PC->GetPawn()) : nullptr;
	const UNorvaLabCharacterMovement* Movement = Character ? Cast<UNorvaLabCharacterMovement>(Character->GetCharacterMovement()) : nullptr;
	if (!Movement || !Movement->IsSprinting())
	{
		return false;
	}
	const UEnhancedInputLocalPlayerSubsystem* Input = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Context.Player.Get());
	// Only an action already loaded counts: the check runs every frame and must not load.
	const UInputAction* Sprint = UNorvaLabGameSettings::Get()->SprintAction.Get();
	// With no input subsystem or no loaded action there are no keys to test, so sprinting alone is
	// enough.
	if (!Input || !Sprint)
	{
		return true;
	}
	for (const FKey& Key : Input->QueryKeysMappedToAction(Sprint))
	{
		// One held key is enough to say no, whichever of the mapped keys it is.
		if (PC->IsInputKeyDown(Key))
		{
			return false;
		}
	}
	return true;
}

// Clears what an earlier run left behind. The reset comes before Super::Begin, so the base class
// starts from fresh values.
void UNorvaLabSprintLookCondition::Begin(const FNorvaLabConditionContext& Context)
{
	SecondsHeld = 0.0;
	SprintStart = -1.0;
	bLookedUp = false;
	bKept = false;
	StartPitch = GetViewPitch(Context);
	HighestPitch = StartPitch.Get(0.f);
	Super::Begin(Context);
}

// Asks for two things: the view raised by PitchDegrees above its start, and a sprint kept up
// hands-free for Seconds. Each is remembered once done, so they may happen in either order or
// together.
bool UNorvaLabSprintLookCondition::IsReachedNow(const FNorvaLabConditionContext& Context)
{
	const ULocalPlayer* Player = Context.Player.Get();
	const UWorld* World = Player ? Player->GetWorld() : nullptr;
	const TOptional<float> Pitch = GetViewPitch(Context);
	if (!World || !Pitch.IsSet())
	{
		return false;
	}
	// The view could not be read in Begin, so the first reading that works becomes the start.
	if (!StartPitch.IsSet())
	{
		StartPitch = Pitch.GetValue();
		HighestPitch = Pitch.GetValue();
	}
	HighestPitch = FMath::Max(HighestPitch, Pitch.GetValue());
	// With a start of -10 and a PitchDegrees of 30, the view must reach 20. The highest pitch is
	// kept, so looking down again does not undo it.
	bLookedUp = bLookedUp || HighestPitch >= PitchDegrees + StartPitch.GetValue();
	if (IsSprintingHandsFree(Context))
	{
		const double Now = World->GetTimeSeconds();
		// -1 marks that no sprint is being timed. The exact comparison works because that very
		// value is stored.
		if (SprintStart == -1.0)
		{
			SprintStart = Now;
		}
		// This is world time, which stands still while the game is paused. A sprint begun at 12.0
		// with Seconds at 3 is long enough at 15.0.
		SecondsHeld = Now - SprintStart;
		bKept = bKept || SecondsHeld >= double(Seconds);
	}
	else
	{
		// A break starts the timing over, but a bKept already earned stays.
		SecondsHeld = 0.0;
		SprintStart = -1.0;
	}
	return bLookedUp && bKept;
}

FString UNorvaLabSprintLookCondition::GetStatusText() const
{
	// Until a start pitch is known the rise is shown as 0.
	const float Rise = StartPitch.IsSet() ? HighestPitch - StartPitch.GetValue() : 0.f;
	return FString::Printf(TEXT("sprinting with its keys up for %.2f s (kept: %s), the view %.1f degrees above its start (looked up: %s), waiting for %.2f s "
								"and %.1f degrees"),
		SecondsHeld, bKept ? TEXT("yes") : TEXT("no"), Rise, bLookedUp ? TEXT("yes") : TEXT("no"), Seconds, PitchDegrees);
}

// Actor target -----------------------------------------------------------------------------------------

bool UNorvaLabActorTarget::Resolve(const FNorvaLabConditionContext& Context, FNorvaLabTargetPlacement& OutPlacement) const
{
	const ULocalPlayer* Player = Context.Player.Get();
	UWorld* World = Player ? Player->GetWorld() : nullptr;
	// A tag takes precedence: the class is looked at only when no tag is set.
	const UClass* Class = ActorTag.IsNone() ? ActorClass.Get() : nullptr;
	// Without a tag there must be an actor class; otherwise there is nothing to search for.
	if (!World || (ActorTag.IsNone() && (!Class || !Class->IsChildOf(AActor::StaticClass()))))
	{
		return false;
	}
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		AActor* Actor = *It;
		// The first match in the world is used, so with several matching actors the world's order
		// decides.
		if (!Actor || (ActorTag.IsNone() ? !Actor->IsA(Class) : !Actor->ActorHasTag(ActorTag)))
		{
			continue;
		}
		OutPlacement.Kind = ENorvaLabTargetKind::World;
		// The arguments count components without collision too, and leave out child actors.
		OutPlacement.WorldBox = Actor->GetComponentsBoundingBox(true, false);
		if (!OutPlacement.WorldBox.IsValid)
		{
			// Nothing with bounds: a metre cube around the actor, so the highlight still has a place.
			const FVector Center = Actor->GetRootComponent() ? Actor->GetRootComponent()->GetComponentLocation() : FVector::ZeroVector;
			// 50 units each way give a box 100 on a side, a metre in the engine's centimetres.
			OutPlacement.WorldBox = FBox(Center - FVector(50.0), Center + FVector(50.0));
		}
		OutPlacement.Label = Label;
		return true;
	}
	// Nothing matched, and OutPlacement has not been touched.
	return false;
}

#undef LOCTEXT_NAMESPACE
