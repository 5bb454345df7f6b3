/*
 * Lowers t.MaxFPS while the game is in the background or in a menu, and gives the variable back
 * afterwards. Each game instance works out its own cap in Recompute, which runs on focus changes,
 * setter calls and a slow poll, and publishes a changed cap to the module-wide state. ApplyMaxFPS
 * then takes the variable over, rewrites it or releases it. While it is held, a change callback
 * watches for outside writes and a one-shot ticker restores the value. The game's own limit goes
 * through SetFrameRateLimit, so that it is remembered while a cap is in force.
 */
#include "Performance/NorvaSettingsFrameRateSubsystem.h"

#include "Algo/AllOf.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "Misc/StringUtils.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "Module/NorvaSettingsModuleState.h"
#include "Display/NorvaSettingsScreenState.h"
#include "Subsystems/NorvaSettingsSubsystemRules.h"


namespace
{
const FString MaxFPSName = TEXT("t.MaxFPS");
constexpr float MenuPollSeconds = 0.25f;
// Caps are compared as doubles within this tolerance, so that an unchanged value does not cause
// another write.
constexpr double CapTolerance = 1e-8;

FNorvaSettingsFrameRateState& FrameRateState()
{
	return FNorvaSettingsModuleState::Get().FrameRate;
}

/** Of two limits the smaller, except that 0 (no limit) never wins over a real one. */
float CombineLimits(float A, float B)
{
	// Negative limits count as 0. So 60 and 30 give 30, 0 and 30 give 30, and 0 and 0 give 0,
	// which stays "no limit".
	A = FMath::Max(A, 0.0f);
	B = FMath::Max(B, 0.0f);
	return A > 0.0f && B > 0.0f ? FMath::Min(A, B) : FMath::Max(A, B);
}

/** Marks the framework's own writes, so that the change callback does not take them for outside changes. */
class FScopedMaxFPSWrite
{
public:
	// The earlier flag is kept and put back, so a nested scope does not end the outer one's
	// protection too soon.
	FScopedMaxFPSWrite() : bPrevious(FrameRateState().bWritingMaxFPS) { FrameRateState().bWritingMaxFPS = true; }
	~FScopedMaxFPSWrite() { FrameRateState().bWritingMaxFPS = bPrevious; }
	FScopedMaxFPSWrite(const FScopedMaxFPSWrite&) = delete;
	FScopedMaxFPSWrite& operator=(const FScopedMaxFPSWrite&) = delete;

private:
	bool bPrevious;
};

// Writes the smaller of the base limit and the published cap. The base is the limit set through
// SetFrameRateLimit or, if there was none, the value found at takeover: a saved 144 with a cap of
// 30 writes 30, and a game limit of 20 with the same cap writes 20.
void WriteHeldMaxFPS()
{
	FNorvaSettingsFrameRateState& State = FrameRateState();
	const float Base = State.GameFrameRateLimit.Get(State.SavedMaxFPS);
	const float Value = CombineLimits(Base, State.PublishedCap);
	{
		FScopedMaxFPSWrite Writing;
		NorvaSettings::SetConsoleVariable(MaxFPSName, StringUtils::SanitizeFloat(Value, 1));
	}
	// Remembered so that OnMaxFPSChanged can tell a real change from a write of the same value.
	State.AppliedMaxFPS = Value;
	State.bHoldingMaxFPS = true;
}

void CancelReassert()
{
	FNorvaSettingsFrameRateState& State = FrameRateState();
	if (State.ReassertHandle.IsValid())
	{
		FTSTicker::RemoveTicker(State.ReassertHandle);
		State.ReassertHandle.Reset();
	}
}

bool RunReassert(float)
{
	FNorvaSettingsFrameRateState& State = FrameRateState();
	// Returning false ends this ticker, so its handle is cleared first; a handle left valid would
	// stop OnMaxFPSChanged from scheduling another one.
	State.ReassertHandle.Reset();
	// The variable may have been released between the change and this tick, and must then be left
	// alone.
	if (State.bHoldingMaxFPS)
	{
		WriteHeldMaxFPS();
	}
	return false;
}

/**
 * A change of t.MaxFPS by someone else. A change at a higher layer (the
 * console, the command line) is respected; one at the framework's own layer
 * (the engine's frame-rate setter writes at the layer in effect) is undone on
 * the next tick, never inside the callback.
 */
void OnMaxFPSChanged(IConsoleVariable* Variable)
{
	FNorvaSettingsFrameRateState& State = FrameRateState();
	if (State.bWritingMaxFPS || !State.bHoldingMaxFPS || !Variable)
	{
		return;
	}
	if ((Variable->GetFlags() & ECVF_SetByMask) != NorvaSettings::FrameworkConsoleVariableLayer)
	{
		return;
	}
	// A valid handle means a restore is already waiting, so several changes before the next tick
	// lead to one write.
	if (FMath::Abs(double(Variable->GetFloat()) - double(State.AppliedMaxFPS)) <= CapTolerance || State.ReassertHandle.IsValid())
	{
		return;
	}
	State.ReassertHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsMaxFPSReassert"), 0.0f, &RunReassert);
}

void InstallChangeCallback(IConsoleVariable* Variable)
{
	FNorvaSettingsFrameRateState& State = FrameRateState();
	// A valid handle means the callback is in place; a second one would be left behind, since just
	// one handle is stored.
	if (!Variable || State.MaxFPSChangedHandle.IsValid())
	{
		return;
	}
	State.WatchedMaxFPS = Variable;
	State.MaxFPSChangedHandle = Variable->OnChangedDelegate().AddStatic(&OnMaxFPSChanged);
}

void RemoveChangeCallback()
{
	FNorvaSettingsFrameRateState& State = FrameRateState();
	if (State.WatchedMaxFPS && State.MaxFPSChangedHandle.IsValid())
	{
		State.WatchedMaxFPS->OnChangedDelegate().Remove(State.MaxFPSChangedHandle);
	}
	State.MaxFPSChangedHandle.Reset();
	State.WatchedMaxFPS = nullptr;
}

/** Takes t.MaxFPS over while a cap is published, and hands it back when none is. */
void ApplyMaxFPS()
{
	FNorvaSettingsFrameRateState& State = FrameRateState();
	if (State.PublishedCap > 0.0f)
	{
		// The saved value is read on takeover alone. On later calls the variable already contains
		// the capped value, and saving that would lose the original limit.
		if (!State.bHoldingMaxFPS)
		{
			IConsoleVariable* Variable = NorvaSettings::FindConsoleVariable(MaxFPSName);
			State.SavedMaxFPS = Variable ? FMath::Max(Variable->GetFloat(), 0.0f) : 0.0f;
			InstallChangeCallback(Variable);
		}
		WriteHeldMaxFPS();
		return;
	}
	if (!State.bHoldingMaxFPS)
	{
		return;
	}
	// Cleared before anything else, and the ticker and callback go before the variable is unset,
	// so that the release is not taken for an outside change and undone.
	State.bHoldingMaxFPS = false;
	CancelReassert();
	RemoveChangeCallback();
	{
		// The next lower layer (the game's settings, the project's configuration) applies again.
		FScopedMaxFPSWrite Writing;
		NorvaSettings::UnsetConsoleVariable(MaxFPSName);
	}
	// Done after the unset, so that a limit the game chose while the cap was held is not written
	// to the layer being removed.
	if (GEngine && State.GameFrameRateLimit)
	{
		GEngine->SetMaxFPS(*State.GameFrameRateLimit);
	}
}

} // namespace

// ---------------------------------------------------------------------------
// Per game instance

UNorvaSettingsFrameRateSubsystem* UNorvaSettingsFrameRateSubsystem::Get(const UGameInstance* GameInstance)
{
	return GameInstance ? GameInstance->GetSubsystem<UNorvaSettingsFrameRateSubsystem>() : nullptr;
}

bool UNorvaSettingsFrameRateSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	return NorvaSettings::IsPlayedGameInstance(Outer);
}

void UNorvaSettingsFrameRateSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// Slate may not be running, for example without a user interface; activation is then not
	// watched, and IsInBackground reports false.
	if (FSlateApplication::IsInitialized())
	{
		// The weak pointer keeps a late broadcast from reaching a destroyed subsystem.
		ActivationChangedHandle = FSlateApplication::Get().OnApplicationActivationStateChanged().AddLambda(
			[WeakThis = TWeakObjectPtr<UNorvaSettingsFrameRateSubsystem>(this)](bool bIsActive) {
				if (UNorvaSettingsFrameRateSubsystem* Self = WeakThis.Get())
				{
					Self->OnApplicationActivationChanged(bIsActive);
				}
			});
	}
}

void UNorvaSettingsFrameRateSubsystem::Deinitialize()
{
	if (ActivationChangedHandle.IsValid())
	{
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().OnApplicationActivationStateChanged().Remove(ActivationChangedHandle);
		}
		ActivationChangedHandle.Reset();
	}
	if (MenuPollHandle.IsValid())
	{
		FTSTicker::RemoveTicker(MenuPollHandle);
		MenuPollHandle.Reset();
	}
	// Withdraws the cap directly instead of recomputing it, because the focus or menu state may
	// still ask for one. An instance without an active cap leaves the shared state untouched.
	if (ActiveCap > 0.0f)
	{
		ActiveCap = 0.0f;
		FrameRateState().PublishedCap = 0.0f;
		ApplyMaxFPS();
	}
	MenuHolders.Empty();
	Super::Deinitialize();
}

// The new state passed in is ignored; Recompute asks Slate again through IsInBackground.
void UNorvaSettingsFrameRateSubsystem::OnApplicationActivationChanged(bool)
{
	Recompute();
	UpdateMenuPoll();
}

float UNorvaSettingsFrameRateSubsystem::GetContextCap() const
{
	return ComputeActiveCap();
}

bool UNorvaSettingsFrameRateSubsystem::IsInBackground() const
{
	return FSlateApplication::IsInitialized() && !FSlateApplication::Get().IsActive();
}

// True when the world is paused, when a sole local player has Norva screens open, or when every
// local player has at least one open reason. In split screen one player in a menu is not enough,
// since the cap would slow the game for the other.
bool UNorvaSettingsFrameRateSubsystem::IsInMenu() const
{
	const UGameInstance* GameInstance = GetGameInstance();
	if (!GameInstance)
	{
		return false;
	}
	if (const UWorld* World = GameInstance->GetWorld(); World && World->IsPaused())
	{
		return true;
	}
	const TArray<ULocalPlayer*>& Players = GameInstance->GetLocalPlayers();
	if (Players.Num() == 1 && NorvaSettings::AreNorvaScreensOpen(GameInstance))
	{
		return true;
	}
	// AllOf is true for an empty list, so without this check a game without local players would
	// count as being in a menu.
	if (Players.IsEmpty())
	{
		return false;
	}
	return Algo::AllOf(Players, [this](const ULocalPlayer* Player) {
		const FMenuHolder* Holder = FindHolder(Player);
		return Holder && !Holder->Reasons.IsEmpty();
	});
}

void UNorvaSettingsFrameRateSubsystem::SetMenuCap(float FramesPerSecond)
{
	MenuCap = FMath::Max(FramesPerSecond, 0.0f);
	Recompute();
	UpdateMenuPoll();
}

void UNorvaSettingsFrameRateSubsystem::SetBackgroundCap(float FramesPerSecond)
{
	BackgroundCap = FMath::Max(FramesPerSecond, 0.0f);
	Recompute();
	UpdateMenuPoll();
}

// A player stays in a menu as long as one reason remains, so a caller has to close with the same
// reason it opened with. Closing a reason for a player without a holder changes nothing.
void UNorvaSettingsFrameRateSubsystem::SetMenuOpen(ULocalPlayer* LocalPlayer, FName Reason, bool bOpen)
{
	if (!LocalPlayer)
	{
		return;
	}
	if (bOpen)
	{
		FMenuHolder* Holder = FindHolder(LocalPlayer);
		if (!Holder)
		{
			Holder = &MenuHolders.Add_GetRef(FMenuHolder{LocalPlayer, {}});
		}
		Holder->Reasons.Add(Reason);
	}
	else if (FMenuHolder* Holder = FindHolder(LocalPlayer))
	{
		Holder->Reasons.Remove(Reason);
		if (Holder->Reasons.IsEmpty())
		{
			// The holder points into the array, so its distance from the first element is its
			// index. The pointer must not be used after the removal.
			MenuHolders.RemoveAt(int32(Holder - MenuHolders.GetData()));
		}
	}
	Recompute();
	UpdateMenuPoll();
}

UNorvaSettingsFrameRateSubsystem::FMenuHolder* UNorvaSettingsFrameRateSubsystem::FindHolder(const ULocalPlayer* LocalPlayer)
{
	return const_cast<FMenuHolder*>(static_cast<const UNorvaSettingsFrameRateSubsystem*>(this)->FindHolder(LocalPlayer));
}

const UNorvaSettingsFrameRateSubsystem::FMenuHolder* UNorvaSettingsFrameRateSubsystem::FindHolder(const ULocalPlayer* LocalPlayer) const
{
	// Without this check a null argument would match a holder whose Player yields null.
	if (!LocalPlayer)
	{
		return nullptr;
	}
	for (const FMenuHolder& Holder : MenuHolders)
	{
		if (Holder.Player.Get() == LocalPlayer)
		{
			return &Holder;
		}
	}
	return nullptr;
}

// A cap of 0 is off, and its state is then not even queried. With a background cap of 10 and a
// menu cap of 60 both in force, the result is 10.
float UNorvaSettingsFrameRateSubsystem::ComputeActiveCap() const
{
	const float Background = BackgroundCap > 0.0f && IsInBackground() ? BackgroundCap : 0.0f;
	const float Menu = MenuCap > 0.0f && IsInMenu() ? MenuCap : 0.0f;
	return CombineLimits(Background, Menu);
}

void UNorvaSettingsFrameRateSubsystem::Recompute()
{
	const float Cap = ComputeActiveCap();
	// The poll calls this several times a second, so the console variable is touched just when the
	// cap has really changed.
	if (FMath::Abs(double(Cap) - double(ActiveCap)) > CapTolerance)
	{
		ActiveCap = Cap;
		FrameRateState().PublishedCap = FMath::Max(Cap, 0.0f);
		ApplyMaxFPS();
	}
}

// Starts or stops the poll to match MenuCap. It is not needed for the background cap, which
// follows the activation event. A pause can go unnoticed for about a quarter of a second.
void UNorvaSettingsFrameRateSubsystem::UpdateMenuPoll()
{
	if (MenuCap <= 0.0f)
	{
		if (MenuPollHandle.IsValid())
		{
			FTSTicker::RemoveTicker(MenuPollHandle);
			MenuPollHandle.Reset();
		}
		return;
	}
	if (!MenuPollHandle.IsValid())
	{
		// Pause and open screens have no event; they are noticed by this poll.
		TWeakObjectPtr<UNorvaSettingsFrameRateSubsystem> WeakThis(this);
		MenuPollHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsFrameRateMenuPoll"), MenuPollSeconds, [WeakThis](float) {
			if (UNorvaSettingsFrameRateSubsystem* Self = WeakThis.Get())
			{
				Self->Recompute();
				return true;
			}
			return false;
		});
	}
}

// ---------------------------------------------------------------------------
// Module-wide

void UNorvaSettingsFrameRateSubsystem::SetFrameRateLimit(float FramesPerSecond)
{
	FNorvaSettingsFrameRateState& State = FrameRateState();
	// Once set, this replaces SavedMaxFPS as the base, even when it is 0. With a cap of 30 held, a
	// limit of 120 leaves the variable at 30 and takes effect on release.
	State.GameFrameRateLimit = FMath::Max(FramesPerSecond, 0.0f);
	if (State.bHoldingMaxFPS)
	{
		WriteHeldMaxFPS();
	}
	else if (GEngine)
	{
		GEngine->SetMaxFPS(*State.GameFrameRateLimit);
	}
}

// ApplyMaxFPS returns early when nothing is held, so the ticker and the callback are removed here
// in any case. Both point to functions of this module and must not outlive it.
void UNorvaSettingsFrameRateSubsystem::ShutdownModule()
{
	FrameRateState().PublishedCap = 0.0f;
	ApplyMaxFPS();
	CancelReassert();
	RemoveChangeCallback();
}

bool UNorvaSettingsFrameRateSubsystem::IsHoldingMaxFPS()
{
	return FrameRateState().bHoldingMaxFPS;
}
